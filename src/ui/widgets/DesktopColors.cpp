/*
 * Turns stored colours into the colours this desktop draws with and back, and names them for the
 * colour pickers. A system colour is looked up through the application palette at every call, so a
 * change of theme shows at the next paint without anything being stored again, while explicit
 * colours map channel for channel. ReadableTextOn keeps a preferred text colour only where it
 * stands out enough, and ColorName searches the same translated list the pickers offer before
 * falling back to a hexadecimal form.
 */
#include "ui/widgets/DesktopColors.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>

namespace {

// The theme's highlight of unfocused views; many themes give it the focused one's colour,
// which would leave nothing to tell the two panes apart, so then it is the highlight faded
// halfway towards the window's background.
QColor InactiveHighlight(const QPalette& palette) {
  const QColor active = palette.color(QPalette::Active, QPalette::Highlight);
  const QColor inactive = palette.color(QPalette::Inactive, QPalette::Highlight);
  if (ContrastRatio(active, inactive) >= 1.3) return inactive;
  return MixedColor(active, palette.color(QPalette::Active, QPalette::Window), 0.5);
}

// Fetches the application palette fresh on each call and maps an index to one of its roles; a role
// named without a group comes from the palette's current colour group, while the captions and the
// disabled texts name their group. Indices with no case here, such as 21, 22 or any above 24, get
// the window colour.
QColor SystemQColor(int index) {
  const QPalette palette = QApplication::palette();
  switch (index) {
    // Some roles serve several indices: 0 and 15 both give the button colour, 1, 12 and 16 the
    // dark colour, 9 and 14 the highlighted text.
    case 0:
      return palette.color(QPalette::Button);  // scroll bar
    case 1:
      return palette.color(QPalette::Dark);  // desktop
    case 2:
      return palette.color(QPalette::Active, QPalette::Highlight);  // active caption
    case 3:
      return InactiveHighlight(palette);  // inactive caption
    case 4:
      return palette.color(QPalette::Window);  // menu
    case 5:
      return palette.color(QPalette::Base);  // window
    case 6:
      return palette.color(QPalette::Shadow);  // window frame
    case 7:
      return palette.color(QPalette::WindowText);  // menu text
    case 8:
      return palette.color(QPalette::Text);  // window text
    case 9:
      return palette.color(QPalette::HighlightedText);  // caption text
    case 10:
      return palette.color(QPalette::Mid);  // active border
    case 11:
      return palette.color(QPalette::Midlight);  // inactive border
    case 12:
      return palette.color(QPalette::Dark);  // app workspace
    case 13:
      return palette.color(QPalette::Highlight);  // highlight
    case 14:
      return palette.color(QPalette::HighlightedText);  // highlight text
    case 15:
      return palette.color(QPalette::Button);  // button face
    case 16:
      return palette.color(QPalette::Dark);  // button shadow
    case 17:
      return palette.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 18:
      return palette.color(QPalette::ButtonText);  // button text
    case 19:
      return palette.color(QPalette::Disabled, QPalette::WindowText);  // inactive caption text
    case 20:
      return palette.color(QPalette::Light);  // button highlight
    case 23:
      return palette.color(QPalette::ToolTipText);  // info text
    case 24:
      return palette.color(QPalette::ToolTipBase);  // info background
    default:
      return palette.color(QPalette::Window);
  }
}

}  // namespace

// `preferred` is kept untouched when it clears kReadableContrast; otherwise it plays no further
// part and black or white is picked by its own ratio on `background`, black winning a tie. The
// result is only the better of the two, so on a mid grey it may still fall short of the threshold.
QColor ReadableTextOn(const QColor& background, const QColor& preferred) {
  if (ContrastRatio(preferred, background) >= kReadableContrast) return preferred;
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

QColor TColorToQColor(TColor color) {
  if (IsSystemColor(color)) return SystemQColor(SystemColorIndex(color));
  return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color));
}

// Only red, green and blue are passed on; the alpha of `color` is dropped.
TColor QColorToTColor(const QColor& color) {
  return RGBToColor(color.red(), color.green(), color.blue());
}

// Built fresh at each call, so the names follow a language loaded after start: 20 explicit
// colours, then 8 system colours by index. For example, the entry named Window stores system index
// 5, which SystemQColor draws with the palette's Base colour. ColorName takes the first entry
// equal to a colour, so the order matters.
std::vector<TNamedColor> NamedColors() {
  return {
      {QCoreApplication::translate("DesktopColors", "Black"), RGBToColor(0, 0, 0)},
      {QCoreApplication::translate("DesktopColors", "Maroon"), RGBToColor(128, 0, 0)},
      {QCoreApplication::translate("DesktopColors", "Green"), RGBToColor(0, 128, 0)},
      {QCoreApplication::translate("DesktopColors", "Olive"), RGBToColor(128, 128, 0)},
      {QCoreApplication::translate("DesktopColors", "Navy"), RGBToColor(0, 0, 128)},
      {QCoreApplication::translate("DesktopColors", "Purple"), RGBToColor(128, 0, 128)},
      {QCoreApplication::translate("DesktopColors", "Teal"), RGBToColor(0, 128, 128)},
      {QCoreApplication::translate("DesktopColors", "Gray"), RGBToColor(128, 128, 128)},
      {QCoreApplication::translate("DesktopColors", "Silver"), RGBToColor(192, 192, 192)},
      {QCoreApplication::translate("DesktopColors", "Red"), RGBToColor(255, 0, 0)},
      {QCoreApplication::translate("DesktopColors", "Lime"), RGBToColor(0, 255, 0)},
      {QCoreApplication::translate("DesktopColors", "Yellow"), RGBToColor(255, 255, 0)},
      {QCoreApplication::translate("DesktopColors", "Blue"), RGBToColor(0, 0, 255)},
      {QCoreApplication::translate("DesktopColors", "Fuchsia"), RGBToColor(255, 0, 255)},
      {QCoreApplication::translate("DesktopColors", "Aqua"), RGBToColor(0, 255, 255)},
      {QCoreApplication::translate("DesktopColors", "White"), RGBToColor(255, 255, 255)},
      {QCoreApplication::translate("DesktopColors", "Money Green"), RGBToColor(192, 220, 192)},
      {QCoreApplication::translate("DesktopColors", "Sky Blue"), RGBToColor(166, 202, 240)},
      {QCoreApplication::translate("DesktopColors", "Cream"), RGBToColor(255, 251, 240)},
      {QCoreApplication::translate("DesktopColors", "Medium Gray"), RGBToColor(160, 160, 164)},
      {QCoreApplication::translate("DesktopColors", "Active Caption"), SystemColor(2)},
      {QCoreApplication::translate("DesktopColors", "Inactive Caption"), SystemColor(3)},
      {QCoreApplication::translate("DesktopColors", "Window"), SystemColor(5)},
      {QCoreApplication::translate("DesktopColors", "Window Text"), SystemColor(8)},
      {QCoreApplication::translate("DesktopColors", "Highlight"), SystemColor(13)},
      {QCoreApplication::translate("DesktopColors", "Button Face"), SystemColor(15)},
      {QCoreApplication::translate("DesktopColors", "Button Shadow"), SystemColor(16)},
      {QCoreApplication::translate("DesktopColors", "Info Background"), SystemColor(24)},
  };
}

// Compares stored values, not drawn colours, so an explicit colour equal to what a system colour
// shows now still gets the hexadecimal form. Red 255, green 8, blue 0 gives "#ff0800" from the
// two-digit, zero-padded base-16 fields, then "#FF0800" after toUpper.
QString ColorName(TColor color) {
  for (const TNamedColor& named : NamedColors()) {
    if (named.Color == color) return named.Name;
  }
  return QStringLiteral("#%1%2%3")
      .arg(ColorRed(color), 2, 16, QLatin1Char('0'))
      .arg(ColorGreen(color), 2, 16, QLatin1Char('0'))
      .arg(ColorBlue(color), 2, 16, QLatin1Char('0'))
      .toUpper();
}
