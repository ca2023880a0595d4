#include "ui/widgets/DesktopFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>
#include <optional>

#include "core/settings/GlobalOptions.h"

namespace {

// Held only while an override is on: the font to go back to when it goes off.
std::optional<QFont>& SavedDesktopFont() {
  static std::optional<QFont> font;
  return font;
}

}  // namespace

bool IsFontInstalled(const QString& family) {
  return !family.isEmpty() && QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QFont FontFor(const QString& family, int pointSize, const QFont& base) {
  QFont font = base;
  if (IsFontInstalled(family)) font.setFamily(family);
  if (pointSize > 0) font.setPointSize(pointSize);
  return font;
}

QFont DesktopFont() {
  return SavedDesktopFont().value_or(QApplication::font());
}

QFont OptionsFont() {
  const TGlobalOptions& options = GlobalOptions();
  return FontFor(options.FontName, options.FontSize, DesktopFont());
}

void ApplyOptionsFont(QWidget* widget) {
  std::optional<QFont>& saved = SavedDesktopFont();
  if (GlobalOptions().HasFontOverride()) {
    if (!saved) saved = QApplication::font();
    const QFont wanted = OptionsFont();
    if (QApplication::font() != wanted) QApplication::setFont(wanted);
  } else if (saved) {
    const QFont desktop = *saved;
    saved.reset();
    QApplication::setFont(desktop);
  }
  // A default font resolves nothing of its own: the widget inherits again.
  if (widget != nullptr) widget->setFont(QFont());
}

QFont FixedWidthFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(OptionsFont().pointSizeF());
  return font;
}
