#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>

#include "ScreenshotTour.h"
#include "core/settings/RegistryStore.h"
#include "ui/app/MainForm.h"
#include "ui/local/LocalExpActions.h"
#include "ui/local/LocalExplorerForm.h"
#include "ui/local/LocalFileListView.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/LocalExplorerLink.h"

namespace {

// A user's folder as it might look: a few folders and files of the usual kinds.
void MakeSampleHome(const QString& home) {
  for (const char* folder :
       {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos", "Projects/website"}) {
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
    if (file.open(QIODevice::WriteOnly)) file.resize(size);
  }
}

}  // namespace

// The local explorer of a user whose home folder holds the usual things, in the details style
// with two files selected. A window of its own, so the picture shows a home folder rather
// than whatever the machine running the tour keeps in its own.
void ShootLocalExplorer(const TScreenshotContext& c, std::function<void()> next) {
  auto dir = std::make_shared<QTemporaryDir>();
  if (!dir->isValid()) {
    next();
    return;
  }
  const QString home = dir->filePath(QStringLiteral("alex"));
  MakeSampleHome(home);
  auto store = std::make_shared<RegistryStore>(dir->filePath(QStringLiteral("registry.reg")));
  const TLocalExplorerLink savedLink = LocalExplorerLink();
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(home));
  QPointer<TLocalExplorerForm> form = new TLocalExplorerForm(*store);
  qputenv("HOME", savedHome);
  form->resize(720, 420);
  form->move(c.MainForm->frameGeometry().left() + 40, c.MainForm->frameGeometry().bottom() + 40);
  form->show();
  form->raise();
  form->activateWindow();
  form->FolderTreeView->expand(form->FolderTreeView->currentIndex());
  form->Actions->Execute(form->Commands->ViewDetailsAction);
  QTimer::singleShot(1200, c.MainForm, [=] {
    if (form.isNull()) return next();
    form->FileList->SelectPaths(
        {home + QStringLiteral("/notes.txt"), home + QStringLiteral("/report.docx")});
    form->FileList->View()->setFocus();
    form->Actions->UpdateActions();
    QTimer::singleShot(400, c.MainForm, [=] {
      if (!form.isNull()) {
        c.Save(form->grab(), QStringLiteral("local-explorer.png"));
        delete form.data();
      }
      LocalExplorerLink() = savedLink;  // the program's own local explorer again
      (void)store;
      (void)dir;
      next();
    });
  });
}
