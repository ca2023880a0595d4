#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <vector>

// Palettes of the kind desktops hand the program, to check colours under each: a light one, a
// dark one, and a dark one whose base is a lighter grey (where the fixed colours failed worst).
struct TDesktopPalette {
  const char* Name;
  QPalette Palette;
};

inline QPalette MakeDesktopPalette(QColor window, QColor base, QColor text, QColor highlight,
                                   QColor highlightedText) {
  QPalette palette(text, window, window.lighter(130), window.darker(160), window.darker(120), text,
                   text, base, window);
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::HighlightedText, highlightedText);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, text);
  return palette;
}

inline std::vector<TDesktopPalette> DesktopPalettes() {
  return {
      {"light", MakeDesktopPalette(QColor(0xef, 0xf0, 0xf1), QColor(0xff, 0xff, 0xff),
                                   QColor(0x23, 0x26, 0x29), QColor(0x3d, 0xae, 0xe9),
                                   QColor(0xff, 0xff, 0xff))},
      {"dark", MakeDesktopPalette(QColor(0x2a, 0x2e, 0x32), QColor(0x1b, 0x1e, 0x20),
                                  QColor(0xfc, 0xfc, 0xfc), QColor(0x3d, 0xae, 0xe9),
                                  QColor(0xfc, 0xfc, 0xfc))},
      {"dark grey", MakeDesktopPalette(QColor(0x35, 0x35, 0x35), QColor(0x3f, 0x3f, 0x3f),
                                       QColor(0xee, 0xee, 0xee), QColor(0x2a, 0x82, 0xda),
                                       QColor(0xff, 0xff, 0xff))},
  };
}

// Sets an application palette for the life of the object, then puts the previous one back.
class TScopedAppPalette {
 public:
  explicit TScopedAppPalette(const QPalette& palette) : m_previous(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~TScopedAppPalette() { QApplication::setPalette(m_previous); }
  TScopedAppPalette(const TScopedAppPalette&) = delete;
  TScopedAppPalette& operator=(const TScopedAppPalette&) = delete;

 private:
  QPalette m_previous;
};
