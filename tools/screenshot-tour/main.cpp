// The screenshot tour: the whole program, started as usual, which once its windows are up
// pictures them into $VORNALO_SCREENSHOT_DIR and then ends it (scripts/screenshot).
#include <QApplication>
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

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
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
