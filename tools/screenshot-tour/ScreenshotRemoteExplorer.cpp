#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <utility>

#include "ScreenshotTour.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/ftp/FTPListItem.h"
#include "core/settings/SiteProperties.h"
#include "ui/app/MainForm.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/remote/RemoteExpForm.h"
#include "ui/remote/RemoteFolderBrowser.h"
#include "ui/remotedialogs/ChangePermForm.h"
#include "ui/sync/SynchronizeForm.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/HostKeyQuestion.h"
#include "ui/widgets/RemoteFilesData.h"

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

// A remote explorer on the tour's server, once it shows its login folder; `ready` gets none
// when there is no server or the login fails.
void OpenExplorer(const TScreenshotContext& c, std::function<void(TRemoteExpForm*)> ready) {
  if (c.ServerPort == 0) {
    ready(nullptr);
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
  WaitFor(
      c.MainForm, [form] { return form.isNull() || form->Files->rowCount() > 0; },
      [form, ready] { ready(form.data()); });
}

void CloseExplorer(const TScreenshotContext& c, QPointer<TRemoteExpForm> form,
                   std::function<void()> next) {
  if (form.isNull()) return next();
  form->close();
  WaitFor(
      c.MainForm, [form] { return form.isNull(); }, next, 50);
}

// Selects the file list rows of `names`, focusing the list.
void SelectFiles(TRemoteExpForm* form, const QStringList& names) {
  QItemSelectionModel* selection = form->FileList->SelectionModel();
  selection->clearSelection();
  for (int row = 0; row < form->Files->rowCount(); ++row) {
    if (!names.contains(form->Files->EntryAt(row)->Name)) continue;
    selection->select(form->Files->index(row, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(form->Files->index(row, 0), QItemSelectionModel::NoUpdate);
  }
  form->FileList->View()->setFocus(Qt::MouseFocusReason);
}

// Files of another server dragged over the folder "images" of the list: the drop target's
// highlight, as the pointer rests there (the drag cursor is the platform's and not pictured).
void ShootDropHighlight(const TScreenshotContext& c, QPointer<TRemoteExpForm> form,
                        std::function<void()> next) {
  if (form.isNull()) return next();
  form->FileList->SelectionModel()->clearSelection();
  int row = -1;
  for (int r = 0; r < form->Files->rowCount(); ++r) {
    if (form->Files->EntryAt(r)->Name == QLatin1String("images")) row = r;
  }
  if (row < 0) return CloseExplorer(c, form, next);
  auto payload = std::make_shared<TFTPFileDataObject>();
  payload->Source.Host = QStringLiteral("mirror.example.org");
  payload->Source.Port = QStringLiteral("21");
  payload->SourceFolder = QStringLiteral("/pub/");
  TFTPListItem entry;
  entry.Name = QStringLiteral("banner.png");
  entry.IsFile = true;
  entry.Size = 4096;
  payload->AddName(entry.Name, entry);
  auto data = std::make_shared<QMimeData>();
  SetOwnClipboardData(data.get(), payload);
  QAbstractItemView* view = form->FileList->View();
  QWidget* viewport = view->viewport();
  const QPoint at = view->visualRect(form->Files->index(row, 0)).center();
  const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(at, allowed, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, allowed, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QTimer::singleShot(600, c.MainForm, [=] {
    if (form.isNull()) return next();
    c.SaveWindows(QStringLiteral("remote-explorer-drop.png"), {form});
    QDragLeaveEvent leave;
    QApplication::sendEvent(form->FileList->View()->viewport(), &leave);
    data->clear();  // kept alive until the drag has left
    CloseExplorer(c, form, next);
  });
}

}  // namespace

// A remote explorer connected to the tour's local server, in the details and list styles and
// with a taller log pane.
void ShootRemoteExplorer(const TScreenshotContext& c, std::function<void()> next) {
  QObject* context = c.MainForm;
  OpenExplorer(c, [=](TRemoteExpForm* opened) {
    QPointer<TRemoteExpForm> form = opened;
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
      c.SaveWindows(QStringLiteral("remote-explorer-details.png"), {form});
      form->SetViewStyle(TFileListView::vsList);
      QTimer::singleShot(400, context, [=] {
        if (form.isNull()) return next();
        c.SaveWindows(QStringLiteral("remote-explorer-list.png"), {form});
        const int total = form->LogSplitter->height();
        form->LogSplitter->setSizes({total / 2, total - total / 2});
        // A refused command, so the log shows a red reply among the others.
        form->Client()->LocalFileName = QStringLiteral("CWD /no-such-folder");
        form->Client()->Quote();
        QTimer::singleShot(1000, context, [=] {
          if (form.isNull()) return next();
          c.SaveWindows(QStringLiteral("remote-explorer-log.png"), {form});
          form->close();
          WaitFor(
              context, [form] { return form.isNull(); }, next, 50);
        });
      });
    });
  });
}

// The file commands of a remote explorer: the file list's pop-up menu over two selected files,
// and the change permission dialog opened by the window's command on one file.
void ShootChangePermission(const TScreenshotContext& c, std::function<void()> next) {
  QObject* context = c.MainForm;
  OpenExplorer(c, [=](TRemoteExpForm* opened) {
    QPointer<TRemoteExpForm> form = opened;
    if (form.isNull()) return next();
    form->raise();
    form->activateWindow();
    form->SetViewStyle(TFileListView::vsReport);
    TFolderTreeNode* www = form->FolderTree->Root()->FindChild(QStringLiteral("www"));
    if (www != nullptr) form->Browser->SelectNode(www);
    WaitFor(
        context,
        [form, www] {
          return form.isNull() || www == nullptr ||
                 (form->SelectedNode() == www && !form->Client()->Busy &&
                  form->Files->rowCount() > 0);
        },
        [=] {
          if (form.isNull()) return next();
          SelectFiles(form, {QStringLiteral("index.html"), QStringLiteral("style.css")});
          QTimer::singleShot(400, context, [=] {
            if (form.isNull()) return next();
            // The menu opens where the last selected row is, as a right click there would.
            QAbstractItemView* view = form->FileList->View();
            const QRect row = view->visualRect(view->currentIndex());
            const QPoint at = view->viewport()->mapToGlobal(row.center() + QPoint(20, 0));
            QTimer::singleShot(800, context, [=] {
              auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
              if (form.isNull() || menu == nullptr) {
                if (menu != nullptr) menu->close();
                return;
              }
              c.SaveWindows(QStringLiteral("remote-explorer-menus.png"), {form, menu});
              menu->close();
            });
            // Runs the menu until the picture is taken.
            Q_EMIT form->FileList->ContextMenuRequested(at, false);
            QTimer::singleShot(300, context, [=] {
              if (form.isNull()) return next();
              SelectFiles(form, {QStringLiteral("main.cpp")});
              QTimer::singleShot(800, context, [=] {
                auto* dialog = qobject_cast<TChangePermForm*>(QApplication::activeModalWidget());
                if (dialog == nullptr) return;
                c.SaveWindows(QStringLiteral("change-permission.png"), {dialog});
                dialog->reject();
              });
              // The command opens the dialog preset from the file's permissions.
              form->Actions->Execute(form->Commands->FileChangePermAction);
              QTimer::singleShot(300, context, [=] { ShootDropHighlight(c, form, next); });
            });
          });
        });
  });
}

// A remote explorer on the tour's SSH server as a first visit shows it: the host-key question
// over the window, answered "Trust once", then the window on the server's tree.
void ShootSftpExplorer(const TScreenshotContext& c, std::function<void()> next) {
  if (c.SftpPort == 0) return next();
  QObject* context = c.MainForm;
  auto* site = new TSiteProperties;
  site->QuickConnect = true;  // nothing of the tour is saved
  site->Protocol = TRemoteProtocol::Sftp;
  site->HostName = c.ServerHost;
  site->Port = c.SftpPort;
  site->UserName = c.SftpUser;
  site->InitialFolder = c.SftpFolder;
  QPointer<TRemoteExpForm> form = new TRemoteExpForm(site);
  form->resize(760, 520);
  form->show();
  const auto question = [] {
    return qobject_cast<THostKeyQuestion*>(QApplication::activeModalWidget());
  };
  WaitFor(
      context, [form, question] { return form.isNull() || question() != nullptr; },
      [=] {
        THostKeyQuestion* asked = question();
        if (form.isNull() || asked == nullptr) return CloseExplorer(c, form, next);
        // The question runs its own loop: the rest happens once it is answered.
        QTimer::singleShot(600, context, [=] {
          if (QPointer<THostKeyQuestion> shown = question(); !form.isNull() && shown != nullptr) {
            c.SaveWindows(QStringLiteral("sftp-host-key.png"), {form, shown});
            if (!shown.isNull() && shown->TrustOnceButton != nullptr)
              shown->TrustOnceButton->click();
          }
        });
        QTimer::singleShot(900, context, [=] {
          WaitFor(
              context,
              [form] {
                return form.isNull() || (form->Files->rowCount() > 0 && !form->Client()->Busy);
              },
              [=] {
                if (form.isNull()) return next();
                form->raise();
                form->activateWindow();
                form->FolderTreeView->expandAll();
                form->SetViewStyle(TFileListView::vsReport);
                QTimer::singleShot(600, context, [=] {
                  if (!form.isNull()) c.SaveWindows(QStringLiteral("sftp-explorer.png"), {form});
                  CloseExplorer(c, form, next);
                });
              });
        });
      });
}

// A remote explorer paired with the local explorer by Compare (marks and their legend), then
// the Synchronize dialog's preview of the same two folders.
void ShootCompareAndSynchronize(const TScreenshotContext& c, std::function<void()> next) {
  QObject* context = c.MainForm;
  OpenExplorer(c, [=](TRemoteExpForm* opened) {
    QPointer<TRemoteExpForm> form = opened;
    if (form.isNull()) return next();
    form->raise();
    form->activateWindow();
    form->SetViewStyle(TFileListView::vsReport);
    form->Actions->Execute(form->Commands->ViewCompareAction);
    QTimer::singleShot(1500, context, [=] {
      if (form.isNull()) return next();
      c.SaveWindows(QStringLiteral("remote-explorer-compare.png"), {form});
      QTimer::singleShot(1000, context, [=] {
        auto* dialog = qobject_cast<TSynchronizeForm*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        // A small site of the user's own against the server's tree, not the real home folder.
        static QTemporaryDir site;
        const QString root = site.filePath(QStringLiteral("my-site"));
        QDir().mkpath(root + QStringLiteral("/www/img"));
        for (const auto& [name, text] :
             {std::pair{"README.txt", "Read me first, then the rest.\n"},
              std::pair{"notes.md", "# Notes\n"}, std::pair{"www/index.html", "<html></html>\n"},
              std::pair{"www/img/logo.svg", "<svg/>\n"}}) {
          QFile file(root + QLatin1Char('/') + QLatin1String(name));
          if (file.open(QIODevice::WriteOnly)) file.write(text);
        }
        dialog->LocalFolderEdit->setText(root);
        dialog->CompareButton->click();
        QTimer::singleShot(2500, context, [=] {
          if (QApplication::activeModalWidget() != dialog) return;
          c.SaveWindows(QStringLiteral("synchronize.png"), {dialog});
          dialog->reject();
        });
      });
      // The dialog is window-modal: the pictures above are taken while it runs.
      form->Actions->Execute(form->Commands->ToolSynchronizeAction);
      QTimer::singleShot(4500, context, [=] {
        if (form.isNull()) return next();
        form->Actions->Execute(form->Commands->ViewCompareAction);
        CloseExplorer(c, form, next);
      });
    });
  });
}
