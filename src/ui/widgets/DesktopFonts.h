#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The program's font is the desktop's (the application font Qt took from the platform theme)
// unless the options override its face, its size or both. The override is made the
// application's font, so that every window, dialog, menu and message box follows it at once;
// without one the desktop's font stays untouched.

// The desktop's font: the application's font as it was before any override was put on it.
QFont DesktopFont();
// `base` with the options' face (when installed here) and size (when above 0) put over it.
QFont FontFor(const QString& family, int pointSize, const QFont& base = DesktopFont());
bool IsFontInstalled(const QString& family);
// The font the windows draw with now.
QFont OptionsFont();
// Brings the application's font in line with the options (on, changed or off) and lets
// `widget` take it: any font of the widget's own is dropped. Safe to call again.
void ApplyOptionsFont(QWidget* widget = nullptr);
// The desktop's fixed-width face at the size of the windows' font, for text in columns.
QFont FixedWidthFont();
