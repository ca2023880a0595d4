#pragma once

// What the tests that open real remote explorer windows share: a Quick Connect record for a
// test server on 127.0.0.1, the windows a test opened (closed again when it ends), the sounds
// the program asked for, and the ways to reach a folder, a row or a log line.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QPointer>
#include <QStringList>
#include <QTreeView>
#include <functional>

#include "../UiTestHelpers.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SiteProperties.h"
#include "support/TestPaths.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/LogPane.h"
#include "ui/remote/RemoteExpForm.h"
#include "ui/remote/RemoteFolderBrowser.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/QrvLogDisp.h"

namespace remotewindow {

// A login and a listing on a loaded machine fit in it.
constexpr int kWait = 20000;

// TSiteProperties::Encryption of plain FTP: no refused AUTH TLS before each login on the plain
// test servers.
constexpr qint32 kPlain = 3;

inline const QString kErrorWav = QStringLiteral("test-error.wav");
inline const QString kLoggedinWav = QStringLiteral("test-loggedin.wav");

// A file of `size` bytes, sparse (gigabytes cost nothing), its folders made first.
inline void WriteFile(const QString& path, qint64 size) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_TRUE(file.resize(size)) << path.toStdString();
}

inline void Put(const QString& path, const QByteArray& bytes) {
  ASSERT_TRUE(testsupport::WriteFile(path, bytes)) << path.toStdString();
}

// Bytes that differ from file to file and from offset to offset, so a misplaced block shows.
inline QByteArray Pattern(int size, int seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (int i = 0; i < size; ++i) bytes[i] = char((i * 31 + seed * 7 + i / 251) & 0xff);
  return bytes;
}

// Where a started test server listens and keeps its files.
struct TServerLogin {
  quint16 Port = 0;
  QString User;
  QString Password;
  QString Root;
};

// Starts a PyFtpdServer or VsftpdServer; a server that cannot start fails the test.
template <typename TServer>
TServerLogin StartServer(TServer& server) {
  QString error;
  EXPECT_TRUE(server.Start(&error)) << error.toStdString();
  return {server.Port(), TServer::User(), TServer::Password(), server.RootPath()};
}

// A Quick Connect record (the window frees it) with a single login try.
inline TSiteProperties* QuickSite(quint16 port, const QString& user, const QString& password,
                                  qint32 encryption = kPlain) {
  auto* site = new TSiteProperties;
  site->QuickConnect = true;
  site->HostName = QStringLiteral("127.0.0.1");
  site->Port = port;
  site->UserName = user;
  site->Password = password;
  site->LoginRetry = 1;
  site->ReloginDelay = 0;
  site->Encryption = encryption;
  return site;
}

// Stores the site "Local" in the site book of `store` for a server on 127.0.0.1, with a single
// login try and what `adjust` changes; its key.
inline QString AddBookSite(RegistryStore& store, quint16 port, const QString& user,
                           const QString& password,
                           const std::function<void(TSiteProperties&)>& adjust = {}) {
  const QString key = RegistryPaths::SiteBookTreeKey() + QStringLiteral("\\Local");
  store.CreateKey(key);
  store.WriteString(key, QString(), QStringLiteral("Site"));
  TSiteProperties site;
  site.HostName = QStringLiteral("127.0.0.1");
  site.Port = port;
  site.UserName = user;
  site.Password = password;
  site.PasswordPlace = TPasswordPlace::SettingsFile;  // no keyring in these tests
  site.LoginRetry = 1;
  site.ReloginDelay = 0;
  if (adjust) adjust(site);
  WriteSiteProperties(site, key, store);
  return key;
}

// The selected folder is listed and the client free for the next request.
inline bool Listed(TRemoteExpForm* form) {
  return form->SelectedNode() != nullptr && form->SelectedNode()->Data().Listing &&
         !form->Client()->Busy;
}

inline TFolderTreeNode* Child(TFolderTreeNode* node, const QString& name) {
  return node->FindChild(name);
}

// The tree node of `path` ("/a/b"), or null.
inline TFolderTreeNode* NodeAt(TRemoteExpForm* form, const QString& path) {
  TFolderTreeNode* node = form->FolderTree->Root();
  for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (node == nullptr) return nullptr;
    node = node->FindChild(part);
  }
  return node;
}

// Shows `path` ("/" or "/a/b"), listing each folder on the way; its node, or null with a
// failure when a folder is missing or its listing does not come.
inline TFolderTreeNode* Show(TRemoteExpForm* form, const QString& path) {
  const auto select = [form](TFolderTreeNode* node) {
    if (node != form->SelectedNode() && !form->Browser->SelectNode(node)) return false;
    return PumpUntil([&] { return Listed(form) && form->SelectedNode() == node; }, kWait);
  };
  if (!PumpUntil([form] { return Listed(form); }, kWait)) {
    ADD_FAILURE() << "the window shows no listed folder";
    return nullptr;
  }
  TFolderTreeNode* node = form->FolderTree->Root();
  for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    node = node->FindChild(part);
    if (node == nullptr || !select(node)) {
      ADD_FAILURE() << "cannot show " << part.toStdString() << " of " << path.toStdString();
      return nullptr;
    }
  }
  if (!select(node)) {
    ADD_FAILURE() << "cannot show " << path.toStdString();
    return nullptr;
  }
  return node;
}

// The pane that had the focus last decides what the commands work on.
inline void Activate(QWidget* pane) {
  QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
  QApplication::sendEvent(pane, &focus);
}
inline void ActivateTree(TRemoteExpForm* form) {
  Activate(form->FolderTreeView);
  ASSERT_TRUE(form->FolderTreeActive());
}
inline void ActivateList(TRemoteExpForm* form) {
  Activate(form->FileList->View());
  ASSERT_TRUE(form->FileListActive());
}

inline int RowOf(TRemoteExpForm* form, const QString& name) {
  for (int row = 0; row < form->Files->rowCount(); ++row) {
    if (form->Files->EntryAt(row)->Name == name) return row;
  }
  return -1;
}

// Selects exactly the items named, in whatever order the list shows them.
inline void SelectItems(TRemoteExpForm* form, const QStringList& names) {
  QItemSelectionModel* selection = form->FileList->SelectionModel();
  selection->clearSelection();
  for (const QString& name : names) {
    const int row = RowOf(form, name);
    ASSERT_GE(row, 0) << name.toStdString();
    selection->select(form->Files->index(row, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  ASSERT_EQ(form->FileList->SelectedCount(), names.size());
}

inline QStringList LogLines(TRemoteExpForm* form, const QString& prefix) {
  QStringList lines;
  const TqrvLogDisp* log = form->LogPane->LogDisp;
  for (int i = 0; i < log->LineCount(); ++i) {
    if (log->Line(i).startsWith(prefix)) lines << log->Line(i);
  }
  return lines;
}

// Keeps the client busy with a download that takes far longer than any test.
inline void StartLongDownload(TRemoteExpForm* form, const QString& hostFile,
                              const QString& localFile = QStringLiteral("/dev/null")) {
  TThreadedFTPClient* client = form->Client();
  client->HostFileName = hostFile;
  client->LocalFileName = localFile;
  client->DownloadFile();
  ASSERT_TRUE(client->Busy);
}

// Records the sounds asked for and closes, at the end, every window the test opened.
class RemoteWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalOptions().ErrorWav = kErrorWav;
    GlobalOptions().LoggedinWav = kLoggedinWav;
    DesktopServices::SetSoundPlayer([this](const QString& name) {
      if (!unrecordedSounds.contains(name)) sounds << name;
    });
  }
  void TearDown() override {
    CloseWindows();
    DesktopServices::SetSoundPlayer({});
  }

  TRemoteExpForm* Open(TSiteProperties* site, RegistryStore& store = RegistryStore::Current()) {
    auto* form = new TRemoteExpForm(site, store);
    forms << form;
    form->show();
    return form;
  }

  // A member: testing::Test::Run would hide a free function of that name.
  static bool Run(TRemoteExpForm* form, QAction* action) { return form->Actions->Execute(action); }

  // A window waits for its worker before it goes.
  void CloseWindows() {
    for (const QPointer<TRemoteExpForm>& form : forms) {
      if (!form.isNull()) {
        form->close();
        WAIT_UNTIL(form.isNull(), kWait);
      }
    }
  }

  QList<QPointer<TRemoteExpForm>> forms;
  QStringList sounds;
  QStringList unrecordedSounds;
};

}  // namespace remotewindow
