/*
 * Takes the local explorer's picture on a throwaway home folder. It builds sample folders and
 * sized files inside a temporary directory, points the explorer there in the details style,
 * selects two files after a delay and grabs the window. Then it hands on to the tour's next step.
 * The temporary directory lives as long as the last timer's lambda holds it, and is removed when
 * that lambda goes.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>

#include "ui/app/MainForm.h"
#include "ui/app/ScreenshotTour.h"
#include "ui/local/LocalExpActions.h"
#include "ui/local/LocalExplorerForm.h"
#include "ui/local/LocalFileListView.h"
#include "ui/widgets/ActionList.h"

namespace {

// A user's folder as it might look: a few folders and files of the usual kinds.
void MakeSampleHome(const QString& home) {
  for (const char* folder :
       {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos", "Projects/website"}) {
    // mkpath also creates missing parents, so "Projects/website" yields both levels.
    QDir().mkpath(home + QLatin1Char('/') + QLatin1String(folder));
  }
  const std::pair<const char*, qint64> files[] = {{"budget-2026.ods", 48'213},
                                                  {"holiday.jpg", 2'481'922},
                                                  {"notes.txt", 1'804},
                                                  {"presentation.pdf", 913'442},
                                                  {"report.docx", 120'556},
                                                  {"site-backup.tar.gz", 18'302'111},
                                                  {"todo.md", 642}};
  for (const auto& [name, size] : files) {
    QFile file(home + QLatin1Char('/') + QLatin1String(name));
    // Resizing the empty file gives it the listed size without writing any content, so the details
    // view shows realistic sizes. A file that cannot be opened is simply absent.
    if (file.open(QIODevice::WriteOnly)) file.resize(size);
  }
}

}  // namespace

// The local explorer on a sample home folder in the details style, two files selected.
void ShootLocalExplorer(const TScreenshotContext& c, std::function<void()> next) {
  TLocalExplorerForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // When several local explorers are open, the last one in the list of top-level windows is
    // used.
    if (auto* local = qobject_cast<TLocalExplorerForm*>(widget)) form = local;
  }
  auto dir = std::make_shared<QTemporaryDir>();
  // Without a local explorer or a usable temporary folder, the picture is skipped and the tour
  // still goes on.
  if (form == nullptr || !dir->isValid()) {
    next();
    return;
  }
  const QString home = dir->filePath(QStringLiteral("home/alex"));
  MakeSampleHome(home);
  form->show();
  form->raise();
  form->resize(720, 420);
  form->NavigateTo(home);
  form->Actions->Execute(form->Commands->ViewDetailsAction);
  // The timers are tied to the main bar and never fire once it is gone. The 1200 ms give the new
  // folder's listing time to appear before files are selected.
  QTimer::singleShot(1200, c.MainForm, [=] {
    form->FileList->SelectPaths(
        {home + QStringLiteral("/notes.txt"), home + QStringLiteral("/report.docx")});
    form->FileList->View()->setFocus();
    form->Actions->UpdateActions();
    QTimer::singleShot(400, c.MainForm, [=] {
      c.Save(form->grab(), QStringLiteral("local-explorer.png"));
      (void)dir;
      next();
    });
  });
}
