#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <memory>

#include <QTreeWidget>
#include "RemoteWindowFixture.h"
#include "core/carrier/FTPCarryItem.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/common/ShellIcons.h"
#include "core/common/TemporaryDownloads.h"
#include "core/ftp/FTPListItem.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryKey.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SiteProperties.h"
#include "support/PyFtpdServer.h"
#include "support/TestPaths.h"
#include "support/VsftpdServer.h"
#include "ui/TargetQuestionSpy.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/editor/OnlineEditorForm.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/LogPane.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/remote/RemoteExpForm.h"
#include "ui/remote/RemoteFolderBrowser.h"
#include "ui/remote/RemoteStatusBar.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/LocalExplorerLink.h"
#include "ui/widgets/QrvLogDisp.h"
#include "ui/widgets/RemoteExplorerFactory.h"
#include "ui/widgets/ShExeThread.h"

using testsupport::PyFtpdServer;
using testsupport::ReadFile;
using testsupport::VsftpdServer;

namespace {

using namespace remotewindow;

const QString kDone = QStringLiteral("test-done.wav");

// Every file below `root` with its bytes, by relative path.
QMap<QString, QByteArray> Tree(const QString& root) {
  QMap<QString, QByteArray> files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files.insert(QDir(root).relativeFilePath(path), ReadFile(path));
  }
  return files;
}

// A remote explorer on a real server, with the local explorer's folder, the sounds, the desktop
// verbs and a carrier window of its own.
class RemoteTransfersTest : public RemoteWindowTest {
 protected:
  void SetUp() override {
    RemoteWindowTest::SetUp();
    unrecordedSounds << kLoggedinWav;
    temp = testsupport::MakeTempDir(QStringLiteral("transfers"));
    local = temp->filePath(QStringLiteral("local"));
    QDir().mkpath(local);
    QDir().mkpath(temp->filePath(QStringLiteral("tmp")));
    saved = GlobalOptions().TempDownloadFolder;
    GlobalOptions().TempDownloadFolder = temp->filePath(QStringLiteral("tmp")) + QLatin1Char('/');
    GlobalOptions().TransferDoneWav = kDone;
    // The verb thread calls in from its own thread.
    DesktopServices::SetShellVerbRunner([this](const QString& verb, const QString& file) {
      const QByteArray bytes = ReadFile(file);
      const bool uiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
      QMutexLocker lock(&verbsMutex);
      verbs << Verb{verb, file, bytes, uiThread};
      return true;
    });
    LocalExplorerLink().DownloadFolder = [this] { return local; };
    carrier = std::make_unique<TCarrierForm>(store);
  }

  void TearDown() override {
    RemoteWindowTest::TearDown();
    carrier->Queue().ClearQueue();
    carrier->StopCarriers(5000);
    carrier.reset();
    DesktopServices::SetShellVerbRunner({});
    LocalExplorerLink() = TLocalExplorerLink();
    TemporaryDownloads().RemoveAll();
    GlobalOptions().TempDownloadFolder = saved;
  }

  using RemoteWindowTest::Open;

  TServerLogin StartPyFtpd() { return StartServer(pyftpd); }
  TServerLogin StartVsftpd() { return StartServer(vsftpd); }

  TRemoteExpForm* Open(const TServerLogin& server) {
    TSiteProperties* site = QuickSite(server.Port, server.User, server.Password);
    site->TransferType = ftpTypeBinary;
    return RemoteWindowTest::Open(site);
  }

  struct Verb {
    QString Name;
    QString File;
    QByteArray Bytes;
    bool OnUiThread = false;
  };
  QList<Verb> Verbs() {
    QMutexLocker lock(&verbsMutex);
    return verbs;
  }

  // The six transfer commands' states as letters: D(ownload), T(o), Q(ueue), O(pen),
  // E(dit), P(rint); "-" for a disabled one.
  static QString Enabled(TRemoteExpForm* form) {
    TRemoteExpActions* c = form->Commands;
    const std::pair<QAction*, char> commands[] = {
        {c->FileDownloadAction, 'D'},        {c->FileDownloadtoAction, 'T'},
        {c->FileDownloadinQueueAction, 'Q'}, {c->FileOpenAction, 'O'},
        {c->FileOnlineEditAction, 'E'},      {c->FilePrintAction, 'P'}};
    QString states;
    for (const auto& [action, letter] : commands) {
      states += form->Actions->IsEnabled(action) ? QLatin1Char(letter) : QLatin1Char('-');
    }
    return states;
  }

  // A folder chosen in the tree comes down whole into a subfolder of its name; a list selection
  // comes down item by item, folders with everything inside.
  void DownloadTreeAndSelection(const TServerLogin& server) {
    TRemoteExpForm* form = Open(server);
    Show(form, QStringLiteral("/pub"));
    ActivateTree(form);
    ASSERT_TRUE(Run(form, form->Commands->FileDownloadAction));
    WAIT_UNTIL(!form->Client()->Busy && sounds.size() == 1, kWait);
    EXPECT_EQ(sounds, QStringList{kDone});
    EXPECT_EQ(Tree(local + QStringLiteral("/pub")), Tree(server.Root + QStringLiteral("/pub")));
    EXPECT_TRUE(Tree(local + QStringLiteral("/pub")).contains(QStringLiteral("releases/r1.bin")));

    Show(form, QStringLiteral("/"));
    ActivateList(form);
    SelectItems(form, {QStringLiteral("readme.txt"), QStringLiteral("docs")});
    ASSERT_TRUE(Run(form, form->Commands->FileDownloadAction));
    WAIT_UNTIL(!form->Client()->Busy && sounds.size() == 2, kWait);
    EXPECT_EQ(sounds.last(), kDone);
    EXPECT_EQ(ReadFile(local + QStringLiteral("/readme.txt")),
              ReadFile(server.Root + QStringLiteral("/readme.txt")));
    EXPECT_EQ(Tree(local + QStringLiteral("/docs")), Tree(server.Root + QStringLiteral("/docs")));
    EXPECT_FALSE(QFileInfo::exists(local + QStringLiteral("/c.bin")));  // not selected
  }

  std::unique_ptr<QTemporaryDir> temp;
  QString local;
  QString saved;
  RegistryStore store;
  std::unique_ptr<TCarrierForm> carrier;
  PyFtpdServer pyftpd;
  VsftpdServer vsftpd;
  QMutex verbsMutex;
  QList<Verb> verbs;
};

void FillServer(const QString& root) {
  Put(root + "/pub/a.txt", Pattern(1000, 1));
  Put(root + "/pub/b.log", Pattern(2048, 2));
  Put(root + "/pub/c.bin", Pattern(70000, 3));
  Put(root + "/pub/releases/r1.bin", Pattern(3000, 4));
  Put(root + "/pub/releases/deep/r2.txt", Pattern(12, 5));
  Put(root + "/docs/d.txt", Pattern(300, 6));
  Put(root + "/readme.txt", Pattern(10, 7));
  Put(root + "/c.bin", Pattern(5, 8));
}

TEST_F(RemoteTransfersTest, DownloadsATreeFolderAndAListSelectionFromPyftpdlib) {
  const TServerLogin server = StartPyFtpd();
  FillServer(server.Root);
  DownloadTreeAndSelection(server);
}

TEST_F(RemoteTransfersTest, DownloadsATreeFolderAndAListSelectionFromVsftpd) {
  const TServerLogin server = StartVsftpd();
  FillServer(server.Root);
  DownloadTreeAndSelection(server);
}

// The enable rules of the six commands follow the pane, the selection, the local folder and
// the client; Download to while busy offers the queue instead.
TEST_F(RemoteTransfersTest, RulesAndDownloadToWhileBusy) {
  const TServerLogin server = StartPyFtpd();
  FillServer(server.Root);
  WriteFile(server.Root + "/big.bin", qint64(40) * 1024 * 1024 * 1024);
  carrier->Queue().SetResumeService(false);  // queued items stay where the test sees them
  TRemoteExpForm* form = Open(server);
  Show(form, QStringLiteral("/"));

  ActivateTree(form);
  EXPECT_EQ(Enabled(form), QStringLiteral("------"));  // the root is no target
  Show(form, QStringLiteral("/pub"));
  EXPECT_EQ(Enabled(form), QStringLiteral("DTQ---"));
  ActivateList(form);
  EXPECT_EQ(Enabled(form), QStringLiteral("------"));  // nothing selected
  SelectItems(form, {QStringLiteral("a.txt")});
  EXPECT_EQ(Enabled(form), QStringLiteral("DTQOEP"));
  SelectItems(form, {QStringLiteral("releases")});
  EXPECT_EQ(Enabled(form), QStringLiteral("DTQO--"));
  SelectItems(form, {QStringLiteral("a.txt"), QStringLiteral("b.log")});
  EXPECT_EQ(Enabled(form), QStringLiteral("DTQ---"));
  SelectItems(form, {QStringLiteral("a.txt")});
  LocalExplorerLink().DownloadFolder = [this] { return local + QStringLiteral("/gone"); };
  EXPECT_EQ(Enabled(form), QStringLiteral("-T-OEP"));
  LocalExplorerLink().DownloadFolder = [] { return QString(); };  // no file-system folder
  EXPECT_EQ(Enabled(form), QStringLiteral("---OEP"));
  LocalExplorerLink().DownloadFolder = [this] { return local; };

  // A long download keeps the client busy.
  ASSERT_NO_FATAL_FAILURE(StartLongDownload(form, QStringLiteral("/big.bin")));
  TThreadedFTPClient* client = form->Client();
  EXPECT_EQ(Enabled(form), QStringLiteral("-TQ---"));

  const QString target = temp->filePath(QStringLiteral("chosen"));
  QDir().mkpath(target);
  TMessageBoxSpy question;
  QString startFolder;
  const auto chooseTarget = [&](QMessageBox::StandardButton answer) {
    WhenModal<QFileDialog>([&, answer](QFileDialog* dialog) {
      EXPECT_EQ(dialog->windowTitle(),
                QStringLiteral("Download the selected item(s) to the folder:"));
      startFolder = dialog->directory().absolutePath();
      question.AnswerNext(answer);
      dialog->setDirectory(target);
      QMetaObject::invokeMethod(dialog, "accept");
    });
  };
  chooseTarget(QMessageBox::No);
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadtoAction));
  EXPECT_EQ(startFolder, QDir::currentPath());  // nothing stored yet for a Quick Connect
  EXPECT_EQ(question.Count, 1);
  EXPECT_EQ(question.Caption, QStringLiteral("Remote Explorer"));
  EXPECT_EQ(question.Text, QStringLiteral("Busy on processing. Do you want to download the "
                                          "selected item(s) in Queue?"));
  EXPECT_EQ(question.Icon, QMessageBox::Question);
  EXPECT_TRUE(carrier->Queue().Queue().empty());
  EXPECT_TRUE(QDir(target).isEmpty());
  EXPECT_TRUE(client->Busy);  // the running download goes on

  chooseTarget(QMessageBox::Yes);
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadtoAction));
  EXPECT_EQ(startFolder, QFileInfo(target).absoluteFilePath());  // the last folder chosen
  EXPECT_EQ(question.Count, 2);
  ASSERT_EQ(carrier->Queue().Queue().size(), 1u);
  const TFTPCarryItem& queued = *carrier->Queue().Queue().front();
  EXPECT_EQ(queued.FileName, QStringLiteral("a.txt"));
  EXPECT_EQ(queued.DestPath, QDir::toNativeSeparators(target) + QDir::separator());
  EXPECT_TRUE(carrier->isVisible());

  ASSERT_TRUE(Run(form, form->Commands->ToolAbortAction));
  WAIT_UNTIL(!client->Busy, kWait);
  EXPECT_EQ(sounds, QStringList{});  // a single download has no sound of the batch kind

  // Not busy: Download to downloads at once, without a question.
  SelectItems(form, {QStringLiteral("a.txt"), QStringLiteral("releases")});
  chooseTarget(QMessageBox::Yes);
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadtoAction));
  WAIT_UNTIL(!client->Busy && sounds.size() == 1, kWait);
  EXPECT_EQ(question.Count, 2);
  EXPECT_EQ(sounds, QStringList{kDone});
  EXPECT_EQ(ReadFile(target + "/a.txt"), Pattern(1000, 1));
  EXPECT_EQ(Tree(target + "/releases"), Tree(server.Root + "/pub/releases"));
  WAIT_UNTIL(QApplication::activeModalWidget() == nullptr, kWait);
}

// Download to from the folder tree's pop-up menu works on the folder that was right-clicked,
// although the dialog takes the window's activation, and with it the highlight, away.
TEST_F(RemoteTransfersTest, TreeMenuDownloadToTakesTheRightClickedFolder) {
  const TServerLogin server = StartPyFtpd();
  FillServer(server.Root);
  TRemoteExpForm* form = Open(server);
  Show(form, QStringLiteral("/docs"));
  ActivateTree(form);
  form->activateWindow();
  WAIT_UNTIL(form->isActiveWindow(), kWait);
  TFolderTreeNode* pub = form->FolderTree->Root()->FindChild(QStringLiteral("pub"));
  ASSERT_NE(pub, nullptr);
  const QPoint at = form->FolderTreeView->visualRect(form->FolderTree->IndexOf(pub)).center();
  const QString target = temp->filePath(QStringLiteral("chosen"));
  QDir().mkpath(target);
  bool windowActiveDuringDialog = true;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    // What a window manager does with a new dialog.
    dialog->activateWindow();
    PumpUntil([&] { return !form->isActiveWindow(); }, 2000);
    windowActiveDuringDialog = form->isActiveWindow();
    dialog->setDirectory(target);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  QTimer::singleShot(50, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(menu, form->Commands->FolderTreePopupMenu);
    QTest::keyClick(menu, Qt::Key_T);  // "Download &to..."
  });
  // A right press highlights the node; the menu that follows works on it.
  QTest::mousePress(form->FolderTreeView->viewport(), Qt::RightButton, {}, at);
  QTest::mouseRelease(form->FolderTreeView->viewport(), Qt::RightButton, {}, at);
  Q_EMIT form->FolderTreeView->customContextMenuRequested(
      form->FolderTreeView->viewport()->mapFromParent(at));
  WAIT_UNTIL(!form->Client()->Busy && !sounds.isEmpty(), kWait);
  EXPECT_FALSE(windowActiveDuringDialog);
  EXPECT_EQ(sounds, QStringList{kDone});
  EXPECT_EQ(Tree(target + "/pub"), Tree(server.Root + "/pub"));
  EXPECT_FALSE(QFileInfo::exists(target + "/docs"));
  EXPECT_EQ(TFolderTreeModel::FolderPath(form->SelectedNode()), QStringLiteral("/docs"));
}

// The folder chosen in Download to is kept in the site's key and offered again by the next
// window of the site.
TEST_F(RemoteTransfersTest, DownloadToFolderIsStoredWithTheSite) {
  const TServerLogin server = StartPyFtpd();
  FillServer(server.Root);
  RegistryStore sites;
  const QString key = AddBookSite(sites, server.Port, server.User, server.Password,
                                  [](TSiteProperties& site) { site.TransferType = ftpTypeBinary; });
  TSiteBookForm book(sites);
  RemoteExplorerFactory::SetCreator([this, &sites](QWidget*, TSiteProperties* record) {
    return static_cast<TRemoteExplorer*>(Open(record, sites));
  });
  const QList<QTreeWidgetItem*> found = book.SiteBookTreeView->findItems(
      QStringLiteral("Local"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(found.size(), 1);
  book.SiteBookTreeView->setCurrentItem(found.first());

  const QString target = temp->filePath(QStringLiteral("kept"));
  QDir().mkpath(target);
  QStringList startFolders;
  const auto choose = [&](bool accept) {
    WhenModal<QFileDialog>([&, accept](QFileDialog* dialog) {
      startFolders << dialog->directory().absolutePath();
      dialog->setDirectory(target);
      QMetaObject::invokeMethod(dialog, accept ? "accept" : "reject");
    });
  };
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(book.Actions->Execute(book.FileConnectAction));
    QPointer<TRemoteExpForm> form = forms.last();
    Show(form, QStringLiteral("/pub"));
    ActivateList(form);
    SelectItems(form, {QStringLiteral("a.txt")});
    choose(round == 0);
    ASSERT_TRUE(Run(form, form->Commands->FileDownloadtoAction));
    WAIT_UNTIL(!form->Client()->Busy, kWait);
    form->close();
    WAIT_UNTIL(form.isNull(), kWait);
  }
  RemoteExplorerFactory::SetCreator({});
  EXPECT_EQ(startFolders, (QStringList{QDir::currentPath(), QFileInfo(target).absoluteFilePath()}));
  EXPECT_EQ(ReadFile(target + "/a.txt"), Pattern(1000, 1));
  RegistryKey k(sites);
  ASSERT_TRUE(k.OpenKey(key, false));
  QString stored;
  EXPECT_TRUE(k.ReadString(QStringLiteral("DownloadtoFolderPath"), stored));
  EXPECT_EQ(QFileInfo(stored).absoluteFilePath(), QFileInfo(target).absoluteFilePath());
  k.CloseKey();
}

// Queue items carry the client's login, type, resume and encryption, the entry's full size and
// its icon, in list order; the tree's folder becomes one folder item.
TEST_F(RemoteTransfersTest, DownloadInQueueFillsTheItemsInListOrder) {
  const TServerLogin server = StartPyFtpd();
  FillServer(server.Root);
  const qint64 huge = qint64(5) * 1024 * 1024 * 1024 + 7;  // the low 32 bits alone say 7 + 1 GiB
  WriteFile(server.Root + "/pub/huge.iso", huge);
  carrier->Queue().SetResumeService(false);
  TRemoteExpForm* form = Open(server);
  Show(form, QStringLiteral("/pub"));
  TThreadedFTPClient* client = form->Client();
  client->TransferType = ftpTypeAuto;
  client->ResumeTransfer = true;
  client->Endpoint.PassiveMode = false;
  client->Endpoint.LsOption = QStringLiteral("-la");
  client->Endpoint.Encryption = ftpEncryptionExplicit;
  form->SetSortColumn(-1);  // by name descending: the files before the folder
  ActivateList(form);
  SelectItems(form,
              {QStringLiteral("releases"), QStringLiteral("a.txt"), QStringLiteral("huge.iso")});
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadinQueueAction));
  EXPECT_TRUE(carrier->isVisible());

  const auto& queue = carrier->Queue().Queue();
  ASSERT_EQ(queue.size(), 3u);
  QStringList names, commands;
  for (const auto& item : queue) {
    names << item->FileName;
    commands << item->CommandText();
  }
  EXPECT_EQ(names, (QStringList{"huge.iso", "a.txt", "releases"}));
  EXPECT_EQ(commands, (QStringList{"Carry", "Carry", "Explore"}));
  const QString dest = QDir::toNativeSeparators(local) + QDir::separator();
  for (const auto& item : queue) {
    const TFTPListItem* entry = form->Files->EntryAt(RowOf(form, item->FileName));
    EXPECT_EQ(item->Direction, carryDownload);
    EXPECT_EQ(item->Source.Host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(item->Source.Port, QString::number(server.Port));
    EXPECT_EQ(item->Source.User, server.User);
    EXPECT_EQ(item->Source.Password, server.Password);
    EXPECT_EQ(item->SrcPath, QStringLiteral("/pub/"));
    EXPECT_EQ(item->Source.LsOption, QStringLiteral("-la"));
    EXPECT_EQ(item->SrcTransferType, ftpTypeAuto);
    EXPECT_EQ(item->Source.Encryption, ftpEncryptionExplicit);
    EXPECT_TRUE(item->ResumeTransfer);
    EXPECT_FALSE(item->Source.PassiveMode);
    EXPECT_EQ(item->DestPath, dest);
    EXPECT_TRUE(item->Destination.Host.isEmpty() && item->Destination.User.isEmpty());
    EXPECT_EQ(item->ImageIndex, entry->IconIndex());
    EXPECT_EQ(item->TypeName, entry->TypeName());
  }
  EXPECT_EQ(queue[0]->FileSize, huge);
  EXPECT_EQ(queue[1]->FileSize, 1000);
  EXPECT_EQ(queue[2]->FileSize, -1);
  EXPECT_EQ(queue[2]->IsFolder, 1);

  // The client is not used: the queue takes items while it is busy.
  carrier->Queue().ClearQueue();
  client->ResumeTransfer = false;
  ASSERT_NO_FATAL_FAILURE(StartLongDownload(form, QStringLiteral("/pub/huge.iso")));
  ActivateTree(form);
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadinQueueAction));
  ASSERT_EQ(queue.size(), 1u);
  const TFTPCarryItem& folder = *queue.front();
  EXPECT_EQ(folder.FileName, QStringLiteral("pub"));
  EXPECT_EQ(folder.SrcPath, QStringLiteral("/"));
  EXPECT_EQ(folder.IsFolder, 1);
  EXPECT_EQ(folder.FileSize, -1);
  EXPECT_EQ(folder.ImageIndex, ShellIcons().FolderIcon());
  EXPECT_EQ(folder.TypeName, ShellIcons().FolderTypeName());
  ASSERT_TRUE(Run(form, form->Commands->ToolAbortAction));
  WAIT_UNTIL(!client->Busy, kWait);
}

// The queue carries the items on its own connections: the first starts at once, the others
// wait their turn in list order, and everything arrives.
TEST_F(RemoteTransfersTest, DownloadInQueueRunsOnTheCarriersOfVsftpd) {
  const TServerLogin server = StartVsftpd();
  FillServer(server.Root);
  carrier->Queue().SetMaxCarrier(1);
  TRemoteExpForm* form = Open(server);
  Show(form, QStringLiteral("/pub"));
  form->SetSortColumn(-1);
  ActivateList(form);
  SelectItems(form, {QStringLiteral("a.txt"), QStringLiteral("c.bin"), QStringLiteral("releases")});
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadinQueueAction));
  const TCarrierQueue& queue = carrier->Queue();
  ASSERT_EQ(queue.Running().size(), 1u);
  EXPECT_EQ(queue.Running().front().Item->FileName, QStringLiteral("c.bin"));
  ASSERT_EQ(queue.Queue().size(), 2u);
  EXPECT_EQ(queue.Queue()[0]->FileName, QStringLiteral("a.txt"));
  EXPECT_EQ(queue.Queue()[1]->FileName, QStringLiteral("releases"));
  WAIT_UNTIL(queue.Running().empty() && queue.Queue().empty(), kWait);
  EXPECT_TRUE(queue.Fail().empty());
  EXPECT_EQ(ReadFile(local + "/a.txt"), Pattern(1000, 1));
  EXPECT_EQ(ReadFile(local + "/c.bin"), Pattern(70000, 3));
  EXPECT_EQ(Tree(local + "/releases"), Tree(server.Root + "/pub/releases"));
  EXPECT_FALSE(form->Client()->Busy);
}

// Open and Print download into the temporary folder and hand the file to the desktop; a
// folder opens in the window; Enter and a double click open, Alt with it edits.
TEST_F(RemoteTransfersTest, OpenAndPrintReachTheDesktopWithTheDownloadedFile) {
  const TServerLogin server = StartPyFtpd();
  FillServer(server.Root);
  TOnlineEditorForm editor(store);
  TRemoteExpForm* form = Open(server);
  Show(form, QStringLiteral("/pub/releases"));
  Show(form, QStringLiteral("/pub"));
  ActivateList(form);

  // A folder already listed: no request at all.
  SelectItems(form, {QStringLiteral("releases")});
  const int lines = form->LogPane->LogDisp->LineCount();
  ASSERT_TRUE(Run(form, form->Commands->FileOpenAction));
  EXPECT_EQ(TFolderTreeModel::FolderPath(form->SelectedNode()), QStringLiteral("/pub/releases"));
  EXPECT_FALSE(form->Client()->Busy);
  EXPECT_EQ(form->LogPane->LogDisp->LineCount(), lines);
  Show(form, QStringLiteral("/pub"));
  ActivateList(form);

  // What the shared temporary folder may hold when another local user prepared it: a link
  // under the file's name, pointing at a file of the user's.
  const QString tmp = GlobalOptions().TempDownloadFolder;
  const QString victim = temp->filePath(QStringLiteral("victim.txt"));
  Put(victim, "the user's own file\n");
  ASSERT_TRUE(QFile::link(victim, tmp + "a.txt"));
  SelectItems(form, {QStringLiteral("a.txt")});
  ASSERT_TRUE(Run(form, form->Commands->FileOpenAction));
  WAIT_UNTIL(Verbs().size() == 1, kWait);
  EXPECT_EQ(Verbs()[0].Name, QStringLiteral("open"));
  EXPECT_EQ(Verbs()[0].Bytes, Pattern(1000, 1));
  EXPECT_FALSE(Verbs()[0].OnUiThread);  // opening never holds up the window
  EXPECT_EQ(ReadFile(victim), "the user's own file\n");
  EXPECT_EQ(QFileInfo(tmp + "a.txt").symLinkTarget(), victim);
  // The copy keeps its name, in a folder of its own inside this run's folder: both private.
  const QFileInfo copy(Verbs()[0].File);
  EXPECT_EQ(copy.fileName(), QStringLiteral("a.txt"));
  const QFileInfo own(copy.absolutePath());
  const QFileInfo run(own.absolutePath());
  EXPECT_TRUE(run.fileName().startsWith(QStringLiteral("vornalo-explorer-")));
  EXPECT_EQ(QDir(run.absolutePath()), QDir(tmp));
  const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  for (const QFileInfo& folder : {own, run}) {
    EXPECT_TRUE(folder.isDir() && !folder.isSymLink()) << folder.filePath().toStdString();
    EXPECT_EQ(folder.permissions() & others, QFileDevice::Permissions())
        << folder.filePath().toStdString();
  }

  // The server's file changed and is shorter: Print replaces the copy, resume or not.
  form->Client()->ResumeTransfer = true;
  Put(server.Root + "/pub/a.txt", Pattern(600, 9));
  WAIT_UNTIL(!form->Client()->Busy, kWait);
  ASSERT_TRUE(Run(form, form->Commands->FilePrintAction));
  WAIT_UNTIL(Verbs().size() == 2, kWait);
  EXPECT_EQ(Verbs()[1].Name, QStringLiteral("print"));
  EXPECT_EQ(Verbs()[1].Bytes, Pattern(600, 9));
  EXPECT_TRUE(Verbs()[1].OnUiThread);
  EXPECT_NE(QFileInfo(Verbs()[1].File).absolutePath(), copy.absolutePath());

  // Enter in the list opens the selected item.
  SelectItems(form, {QStringLiteral("b.log")});
  QTest::keyClick(form->FileList->View(), Qt::Key_Return);
  WAIT_UNTIL(Verbs().size() == 3, kWait);
  EXPECT_EQ(QFileInfo(Verbs()[2].File).fileName(), QStringLiteral("b.log"));
  EXPECT_EQ(Verbs()[2].Bytes, Pattern(2048, 2));
  WAIT_UNTIL(!form->Client()->Busy, kWait);

  // A double click opens; with Alt held it edits online.
  QAbstractItemView* view = form->FileList->View();
  const auto doubleClick = [&](const QString& name, Qt::KeyboardModifiers modifiers) {
    const QPoint at = view->visualRect(form->Files->index(RowOf(form, name), 0)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, modifiers, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, modifiers, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, modifiers, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, modifiers, at);
  };
  doubleClick(QStringLiteral("c.bin"), Qt::NoModifier);
  WAIT_UNTIL(Verbs().size() == 4, kWait);
  EXPECT_EQ(Verbs()[3].Bytes, Pattern(70000, 3));
  WAIT_UNTIL(!form->Client()->Busy, kWait);
  // The key goes through the window system, as a real one would, so the application knows Alt
  // is down.
  QTest::keyPress(form->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
  doubleClick(QStringLiteral("b.log"), Qt::AltModifier);
  QTest::keyRelease(form->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
  WAIT_UNTIL(editor.FileCount() == 1, kWait);
  EXPECT_EQ(editor.File(0)->FileName, QStringLiteral("b.log"));
  EXPECT_EQ(Verbs().size(), 4);
  EXPECT_EQ(sounds, QStringList{});

  // The copies go with the program; the planted link and its target stay as they were.
  TemporaryDownloads().RemoveAll();
  EXPECT_FALSE(QFileInfo::exists(run.absoluteFilePath()));
  EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{QStringLiteral("a.txt")});
  EXPECT_EQ(ReadFile(victim), "the user's own file\n");
}

// A failed Online Edit leaves nothing behind; the next one opens its own file in the editor,
// with what the editor needs to write it back.
TEST_F(RemoteTransfersTest, OnlineEditRoundTripAfterAFailedOne) {
  const TServerLogin server = StartPyFtpd();
  FillServer(server.Root);
  Put(server.Root + "/pub/gone.txt", "soon gone\n");
  Put(server.Root + "/pub/edit.txt", "line one\nline two\n");
  TOnlineEditorForm editor(store);
  TRemoteExpForm* form = Open(server);
  Show(form, QStringLiteral("/pub"));
  ActivateList(form);
  const QString tmp = GlobalOptions().TempDownloadFolder;
  const auto filesLeft = [&tmp] {
    QStringList files;
    QDirIterator it(tmp, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      if (!file.endsWith(QStringLiteral("/.lock"))) files << file;  // the run folder's own
    }
    return files;
  };

  ASSERT_TRUE(QFile::remove(server.Root + "/pub/gone.txt"));
  SelectItems(form, {QStringLiteral("gone.txt")});
  ASSERT_TRUE(Run(form, form->Commands->FileOnlineEditAction));
  WAIT_UNTIL(!form->Client()->Busy && sounds.size() == 1, kWait);
  EXPECT_EQ(sounds, QStringList{kErrorWav});
  EXPECT_EQ(editor.FileCount(), 0);
  EXPECT_EQ(filesLeft(), QStringList{});

  // ASCII would let the server turn the line ends into CR LF, which the editor's exact upload
  // would then write back: the editor's copy comes in binary, whatever the window's type.
  form->Client()->TransferType = ftpTypeASCII;
  SelectItems(form, {QStringLiteral("edit.txt")});
  ASSERT_TRUE(Run(form, form->Commands->FileOnlineEditAction));
  WAIT_UNTIL(editor.FileCount() == 1, kWait);
  const TRemoteEditFile* file = editor.File(0);
  EXPECT_EQ(file->FileName, QStringLiteral("edit.txt"));
  EXPECT_EQ(file->HostDirName, QStringLiteral("/pub/"));
  EXPECT_EQ(file->Endpoint.Host, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(file->Endpoint.Port, QString::number(server.Port));
  EXPECT_EQ(file->Endpoint.User, server.User);
  EXPECT_EQ(file->Endpoint.Password, server.Password);
  EXPECT_EQ(editor.FileBytes(editor.File(0)), QByteArray("line one\nline two\n"));
  EXPECT_EQ(form->Client()->TransferType, ftpTypeASCII);  // the window's choice is back
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(filesLeft(), QStringList{});  // the editor deleted its copy

  // Back to the server through the editor's own connection.
  editor.Editor->setText(QStringLiteral("line one\nchanged\n"));
  ASSERT_TRUE(editor.Actions->Execute(editor.FileUpdateAction));
  WAIT_UNTIL(ReadFile(server.Root + "/pub/edit.txt") == "line one\nchanged\n", kWait);
  WAIT_UNTIL(!editor.FTPClient()->Busy, kWait);
}

// Names that are no single safe local name are never downloaded for Open, Print or Online
// Edit; a folder that cannot be written ends the download with a log line and the error sound.
TEST_F(RemoteTransfersTest, UnsafeNamesAndUnwritableFoldersFailClearly) {
  const TServerLogin server = StartPyFtpd();
  FillServer(server.Root);
  TOnlineEditorForm editor(store);
  TRemoteExpForm* form = Open(server);
  Show(form, QStringLiteral("/pub"));
  ActivateList(form);
  SelectItems(form, {QStringLiteral("a.txt")});
  // What a hostile listing could have named it.
  form->Files->EntryAt(RowOf(form, "a.txt"))->Name = QStringLiteral("..");
  for (QAction* action : {form->Commands->FileOpenAction, form->Commands->FilePrintAction,
                          form->Commands->FileOnlineEditAction}) {
    ASSERT_TRUE(Run(form, action));
    EXPECT_FALSE(form->Client()->Busy);
  }
  EXPECT_EQ(
      LogLines(form, QStringLiteral("! Unsafe file name from the server skipped: [..]")).size(), 3);
  EXPECT_TRUE(LogLines(form, QStringLiteral("> RETR")).isEmpty());
  EXPECT_EQ(sounds, (QStringList{kErrorWav, kErrorWav, kErrorWav}));
  EXPECT_TRUE(Verbs().isEmpty());
  EXPECT_EQ(editor.FileCount(), 0);

  // Download leaves that one out and takes the rest; the batch counts as failed.
  sounds.clear();
  SelectItems(form, {QStringLiteral(".."), QStringLiteral("b.log")});
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadAction));
  WAIT_UNTIL(!form->Client()->Busy && !sounds.isEmpty(), kWait);
  EXPECT_EQ(sounds, QStringList{kErrorWav});
  EXPECT_EQ(LogLines(form, QStringLiteral("! Unsafe file name")).size(), 4);
  EXPECT_EQ(QDir(local).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("b.log")});
  EXPECT_EQ(ReadFile(local + "/b.log"), Pattern(2048, 2));

  // Nobody, root included, creates files in /proc: refused before anything is sent, by
  // Download and by Download in Queue alike.
  sounds.clear();
  const int retrs = LogLines(form, QStringLiteral("> RETR")).size();
  LocalExplorerLink().DownloadFolder = [] { return QStringLiteral("/proc"); };
  SelectItems(form, {QStringLiteral("b.log"), QStringLiteral("c.bin")});
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadAction));
  EXPECT_FALSE(form->Client()->Busy);
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadinQueueAction));
  EXPECT_EQ(sounds, (QStringList{kErrorWav, kErrorWav}));
  EXPECT_EQ(LogLines(form, QStringLiteral("! Cannot download into [/proc]: ")).size(), 2);
  EXPECT_EQ(LogLines(form, QStringLiteral("> RETR")).size(), retrs);
  EXPECT_TRUE(carrier->Queue().Queue().empty() && carrier->Queue().Running().empty());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(Listed(form));
}

// Progress of a resumed download: the position counts from the start of the file, the rate
// only the bytes of this transfer; the panels keep the last report.
TEST_F(RemoteTransfersTest, ProgressPanelsOfAResumedDownload) {
  const TServerLogin server = StartPyFtpd();
  const QByteArray bytes = Pattern(3 * 1024 * 1024, 11);
  Put(server.Root + "/big.dat", bytes);
  const int have = 1024 * 1024;
  Put(local + "/big.dat", bytes.left(have));
  TRemoteExpForm* form = Open(server);
  Show(form, QStringLiteral("/"));
  form->Client()->ResumeTransfer = true;
  struct Report {
    qint64 position, transfered;
  };
  QList<Report> reports;
  TFTPTransferStatusEvent shown = form->Client()->OnTransferStatus;
  form->Client()->OnTransferStatus = [&](TThreadedFTPClient* sender, qint64 position,
                                         qint64 transfered, double elapsed) {
    reports << Report{position, transfered};
    shown(sender, position, transfered, elapsed);
  };
  ActivateList(form);
  SelectItems(form, {QStringLiteral("big.dat")});
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadAction));
  WAIT_UNTIL(!form->Client()->Busy && !sounds.isEmpty(), kWait);
  EXPECT_EQ(sounds, QStringList{kDone});
  EXPECT_EQ(ReadFile(local + "/big.dat"), bytes);
  ASSERT_FALSE(reports.isEmpty());
  for (const Report& r : reports) EXPECT_EQ(r.position - r.transfered, have);
  EXPECT_EQ(reports.last().position, bytes.size());
  TRemoteStatusBar* bar = form->WindowStatusBar;
  EXPECT_EQ(bar->Panel(0)->text(), QString::number(bytes.size()));
  EXPECT_EQ(bar->Panel(1)->text(), QString::number(bytes.size()));
  EXPECT_TRUE(bar->Panel(2)->text().endsWith(QStringLiteral(" KB/s")));
  EXPECT_EQ(bar->Panel(3)->text(), QStringLiteral("00:00:00"));
  EXPECT_EQ(bar->Panel(4)->text(), QStringLiteral("100 %"));
  form->Client()->OnTransferStatus = shown;
}

// Download onto a local file that exists asks first: Skip (the default, on Enter) keeps it,
// Overwrite replaces it; nothing is asked for a file that is not there.
TEST_F(RemoteTransfersTest, DownloadOntoAnExistingFileAsksFirst) {
  const TTargetExistsChoice savedChoice = GlobalOptions().TargetExists;
  GlobalOptions().TargetExists = TTargetExistsChoice::Ask;
  const TServerLogin server = StartPyFtpd();
  Put(server.Root + "/a.txt", "from the server");
  Put(local + "/a.txt", "mine");
  TRemoteExpForm* form = Open(server);
  Show(form, QStringLiteral("/"));
  ActivateList(form);
  SelectItems(form, {QStringLiteral("a.txt")});

  TTargetQuestionSpy spy;
  spy.AnswerNext(Qt::Key_Return);
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadAction));
  WAIT_UNTIL(!form->Client()->Busy && sounds.size() == 1, kWait);
  EXPECT_EQ(spy.Count, 1);
  EXPECT_TRUE(spy.Text.contains(QStringLiteral("/a.txt"))) << spy.Text.toStdString();
  EXPECT_EQ(ReadFile(local + "/a.txt"), "mine");
  EXPECT_EQ(LogLines(form, QStringLiteral("~ Skipped [")).size(), 1);
  EXPECT_TRUE(LogLines(form, QStringLiteral("> RETR")).isEmpty());

  spy.AnswerNext(Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadAction));
  WAIT_UNTIL(!form->Client()->Busy && sounds.size() == 2, kWait);
  EXPECT_EQ(spy.Count, 2);
  EXPECT_EQ(ReadFile(local + "/a.txt"), "from the server");
  EXPECT_EQ(sounds.last(), kDone);

  // The standing option asks nothing.
  GlobalOptions().TargetExists = TTargetExistsChoice::Skip;
  Put(local + "/a.txt", "mine again");
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadAction));
  WAIT_UNTIL(!form->Client()->Busy && sounds.size() == 3, kWait);
  EXPECT_EQ(spy.Count, 2);
  EXPECT_EQ(ReadFile(local + "/a.txt"), "mine again");
  GlobalOptions().TargetExists = savedChoice;
}

// A tree download stops at its first failure and says which file failed and why.
TEST_F(RemoteTransfersTest, AFailedTreeDownloadNamesTheFile) {
  const TServerLogin server = StartPyFtpd();
  Put(server.Root + "/walk/a.txt", "a");
  Put(server.Root + "/walk/b.txt", "b");
  ASSERT_TRUE(QDir().mkpath(local + "/walk/b.txt"));  // a folder where the file should go
  TRemoteExpForm* form = Open(server);
  Show(form, QStringLiteral("/"));
  ActivateList(form);
  SelectItems(form, {QStringLiteral("walk")});
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadAction));
  WAIT_UNTIL(!form->Client()->Busy && sounds.size() == 1, kWait);
  EXPECT_EQ(sounds.last(), kErrorWav);
  const QStringList failed = LogLines(form, QStringLiteral("! Download failed: "));
  ASSERT_EQ(failed.size(), 1);
  EXPECT_TRUE(failed[0].startsWith(QStringLiteral("! Download failed: /walk/b.txt: ")))
      << failed[0].toStdString();
  EXPECT_TRUE(failed[0].contains(local + "/walk/b.txt")) << failed[0].toStdString();
}

TEST(RemoteStatusBarTest, ProgressPanelTexts) {
  TRemoteStatusBar bar;
  struct Case {
    qint64 size, position, transfered;
    double elapsed;
    QStringList panels;
  } cases[] = {
      // Resumed at 600 of 1000: 400 bytes in 2 s.
      {1000, 600, 400, 2.0, {"1000", "600", "0.20 KB/s", "00:00:02", "60 %"}},
      {-1, 500, 500, 1.0, {"", "500", "0.49 KB/s", "", ""}},
      {0, 0, 0, 1.0, {"0", "0", "0.00 KB/s", "00:00:00", "100 %"}},
      {1000, 0, 0, 0.0, {"1000", "0", "0.00 KB/s", "", "0 %"}},
      // Sizes past 4 GiB: hours of the rest at 1 MiB/s.
      {qint64(8) << 30,
       qint64(1) << 30,
       1 << 20,
       1.0,
       {"8589934592", "1073741824", "1024.00 KB/s", "01:59:28", "13 %"}},
  };
  for (const Case& c : cases) {
    bar.ShowTransferStatus(c.size, c.position, c.transfered, c.elapsed);
    QStringList panels;
    for (int i = 0; i < TRemoteStatusBar::kTextPanels; ++i) panels << bar.Panel(i)->text();
    EXPECT_EQ(panels, c.panels) << c.size << " " << c.position;
  }
}

// The tool button steps through the three types, each with its own image, and back.
TEST_F(RemoteTransfersTest, TransferTypeButtonCyclesBackToTheStart) {
  const TServerLogin server = StartPyFtpd();
  TRemoteExpForm* form = Open(server);
  Show(form, QStringLiteral("/"));
  TRemoteExpActions* c = form->Commands;
  const TFTPTransferType start = form->Client()->TransferType;
  QList<qint64> images{c->ToolTransferTypeToolbarButtonAction->icon().cacheKey()};
  QList<int> types{int(start)};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Run(form, c->ToolTransferTypeToolbarButtonAction));
    types << int(form->Client()->TransferType);
    images << c->ToolTransferTypeToolbarButtonAction->icon().cacheKey();
    form->Actions->UpdateActions();
    EXPECT_TRUE(c->TransferTypeAction(types.last())->isChecked());
  }
  EXPECT_EQ(types, (QList<int>{1, 2, 0, 1}));  // the site's binary, then auto, ASCII, binary
  EXPECT_EQ(images.first(), images.last());
  EXPECT_EQ(QSet<qint64>(images.begin(), images.end()).size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(images[i + 1], c->TransferTypeAction(types[i + 1])->icon().cacheKey());
  }
  // The resume switch flips the client's setting.
  const bool resume = form->Client()->ResumeTransfer;
  ASSERT_TRUE(Run(form, c->ToolResumingTransferAction));
  EXPECT_EQ(form->Client()->ResumeTransfer, !resume);
}

// Uploads posted through the window's client (as the local explorer does) end with the sound
// and a refreshed view.
TEST_F(RemoteTransfersTest, UploadsDoneRefreshesTheView) {
  const TServerLogin server = StartPyFtpd();
  FillServer(server.Root);
  TRemoteExpForm* form = Open(server);
  Show(form, QStringLiteral("/pub"));
  Put(local + "/new.txt", Pattern(123, 12));
  TThreadedFTPClient* client = form->Client();
  client->HostFileNames.Clear();
  client->LocalFileNames.Clear();
  client->HostFileNames.Add(QStringLiteral("/pub/new.txt"));
  client->LocalFileNames.Add(local + "/new.txt");
  client->Uploads();
  WAIT_UNTIL(RowOf(form, QStringLiteral("new.txt")) >= 0 && Listed(form), kWait);
  EXPECT_EQ(sounds, QStringList{kDone});
  EXPECT_EQ(ReadFile(server.Root + "/pub/new.txt"), Pattern(123, 12));
}

// The real desktop calls, with stand-ins for xdg-open and lp on the search path: the file
// reaches the opener from the verb thread, the spooler gets "--" before the file name, and a
// spooler that refuses the job or is missing is reported in its own words.
TEST(DesktopVerbsTest, OpenAndPrintStartTheDesktopPrograms) {
  auto dir = testsupport::MakeTempDir(QStringLiteral("verbs"));
  const QString bin = dir->filePath(QStringLiteral("bin"));
  const QString seen = dir->filePath(QStringLiteral("seen"));
  QDir().mkpath(bin);
  const auto script = [&](const QString& name, const QByteArray& body) {
    const QString path = bin + QLatin1Char('/') + name;
    Put(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  };
  script(QStringLiteral("xdg-open"), "printf '%s|' open \"$@\" >> \"" + seen.toUtf8() + "\"\n");
  script(QStringLiteral("lp"), "printf '%s|' print \"$@\" >> \"" + seen.toUtf8() +
                                   "\"\necho 'lp: Error - no default destination available.'\n"
                                   "exit 1\n");
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", bin.toUtf8());
  QStringList reported;
  DesktopServices::ForgetReportedProblems();
  DesktopServices::SetProblemReporter([&](const QString& text) { reported << text; });
  const QString file = dir->filePath(QStringLiteral("my file.txt"));
  Put(file, "x");

  TShExeThread::Start(QStringLiteral("open"), file);
  EXPECT_TRUE(PumpUntil([&] { return ReadFile(seen) == "open|" + file.toUtf8() + "|"; }, kWait))
      << ReadFile(seen).toStdString();
  EXPECT_TRUE(DesktopServices::ShellExecute(QStringLiteral("print"), file));
  EXPECT_TRUE(PumpUntil([&] { return !reported.isEmpty(); }, kWait));
  EXPECT_EQ(ReadFile(seen), "open|" + file.toUtf8() + "|print|--|" + file.toUtf8() + "|");
  EXPECT_EQ(reported,
            QStringList{QStringLiteral(
                "Cannot print my file.txt: lp: Error - no default destination available.")});

  QFile::remove(bin + QStringLiteral("/lp"));
  EXPECT_FALSE(DesktopServices::ShellExecute(QStringLiteral("print"), file));
  EXPECT_EQ(reported.last(),
            QStringLiteral("Cannot print: the print spooler (lp) is not installed."));
  EXPECT_FALSE(DesktopServices::ShellExecute(QStringLiteral("explore"), file));

  qputenv("PATH", path);
  DesktopServices::SetProblemReporter({});
  DesktopServices::ForgetReportedProblems();
}

}  // namespace
