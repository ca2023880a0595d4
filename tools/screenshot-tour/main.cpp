// The screenshot tour: the whole program, started as usual, which once its windows are up
// pictures them into $VORNALO_SCREENSHOT_DIR and then ends it (scripts/screenshot).
#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include "ScreenshotTour.h"
#include "ui/app/Application.h"
#include "ui/app/MainForm.h"
#include "ui/sitebook/SiteBookForm.h"

namespace {

template <typename T>
T* ShownWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<T*>(widget); window != nullptr && window->isVisible())
      return window;
  }
  return nullptr;
}

// A dark desktop as Breeze Dark paints it, to judge the windows under a dark theme.
void UseDarkPalette() {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QPalette dark;
  const QColor window(0x2a, 0x2e, 0x32), base(0x1b, 0x1e, 0x20), text(0xfc, 0xfc, 0xfc);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, window);
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3b));
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
  dark.setColor(QPalette::HighlightedText, text);
  dark.setColor(QPalette::ToolTipBase, base);
  dark.setColor(QPalette::ToolTipText, text);
  dark.setColor(QPalette::Link, QColor(0x1d, 0x99, 0xf3));
  dark.setColor(QPalette::PlaceholderText, QColor(0xa1, 0xa9, 0xb1));
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(QPalette::Disabled, role, QColor(0x6e, 0x71, 0x73));
  dark.setColor(QPalette::Light, QColor(0x40, 0x46, 0x4c));
  dark.setColor(QPalette::Midlight, QColor(0x37, 0x3c, 0x41));
  dark.setColor(QPalette::Mid, QColor(0x25, 0x28, 0x2b));
  dark.setColor(QPalette::Dark, QColor(0x1b, 0x1e, 0x20));
  dark.setColor(QPalette::Shadow, QColor(0x0f, 0x10, 0x11));
  QApplication::setPalette(dark);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (qEnvironmentVariable("VORNALO_SCREENSHOT_PALETTE") == QStringLiteral("dark"))
    UseDarkPalette();
  const QString folder = qEnvironmentVariable("VORNALO_SCREENSHOT_DIR");
  // The program shows the site book once the main bar is first active: the tour starts then.
  QTimer waitForWindows;
  waitForWindows.setInterval(100);
  QObject::connect(&waitForWindows, &QTimer::timeout, [&] {
    TMainForm* mainForm = ShownWindow<TMainForm>();
    TSiteBookForm* siteBook = ShownWindow<TSiteBookForm>();
    if (mainForm == nullptr || siteBook == nullptr) return;
    waitForWindows.stop();
    RunScreenshotTour(mainForm, siteBook, folder);
  });
  if (!folder.isEmpty()) waitForWindows.start();
  return RunVornaloExplorer(app);
}
