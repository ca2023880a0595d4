#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>

#include "core/client/ThreadedFTPClient.h"
#include "core/settings/SiteProperties.h"
#include "ui/app/MainForm.h"
#include "ui/app/ScreenshotTour.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/RemoteExpForm.h"

namespace {

// Calls `done` once `ready` holds, polling; gives up after `tries` polls.
void WaitFor(QObject* context, std::function<bool()> ready, std::function<void()> done,
             int tries = 60) {
  if (ready() || tries <= 0) {
    done();
    return;
  }
  QTimer::singleShot(200, context, [=] { WaitFor(context, ready, done, tries - 1); });
}

}  // namespace

// A remote explorer connected to the tour's local server, in the details and list styles and
// with a taller log pane.
void ShootRemoteExplorer(const TScreenshotContext& c, std::function<void()> next) {
  if (c.ServerPort == 0) {
    next();
    return;
  }
  auto* site = new TSiteProperties;
  site->QuickConnect = true;  // nothing of the tour is saved
  site->HostName = c.ServerHost;
  site->Port = c.ServerPort;
  site->UserName = c.ServerUser;
  site->Password = c.ServerPassword;
  site->InitialFolder.clear();
  QPointer<TRemoteExpForm> form = new TRemoteExpForm(site);
  form->resize(760, 520);
  form->show();
  QObject* context = c.MainForm;
  WaitFor(
      context, [form] { return form.isNull() || form->Files->rowCount() > 0; },
      [=] {
        if (form.isNull()) {
          next();
          return;
        }
        form->raise();
        form->activateWindow();
        form->FolderTreeView->expandAll();
        form->SetViewStyle(TFileListView::vsReport);
        QTimer::singleShot(600, context, [=] {
          if (form.isNull()) return next();
          c.SaveScreen(QStringLiteral("remote-explorer-details.png"), form->frameGeometry());
          form->SetViewStyle(TFileListView::vsList);
          QTimer::singleShot(400, context, [=] {
            if (form.isNull()) return next();
            c.SaveScreen(QStringLiteral("remote-explorer-list.png"), form->frameGeometry());
            const int total = form->LogSplitter->height();
            form->LogSplitter->setSizes({total / 2, total - total / 2});
            // A refused command, so the log shows a red reply among the others.
            form->Client()->LocalFileName = QStringLiteral("CWD /no-such-folder");
            form->Client()->Quote();
            QTimer::singleShot(1000, context, [=] {
              if (form.isNull()) return next();
              c.SaveScreen(QStringLiteral("remote-explorer-log.png"), form->frameGeometry());
              form->close();
              WaitFor(
                  context, [form] { return form.isNull(); }, next, 50);
            });
          });
        });
      });
}
