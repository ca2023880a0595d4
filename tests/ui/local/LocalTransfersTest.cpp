/*
 * Tests the local explorer's transfer commands: uploading the selection through the frontmost
 * remote explorer, queueing uploads in the carrier window, and pasting or dropping remote items,
 * which become queued downloads. FakeRemoteExplorer supplies a client run through ClientHarness
 * and a folder the test can change. LocalTransfersTest registers it with RemoteExpList, connects
 * it to a local PyFtpdServer or VsftpdServer, and can build a TCarrierForm whose queue service is
 * held, so that queued items can be inspected before any of them runs. DragDriver sends drag and
 * drop events straight to a view. RemotePayload describes remote entries that are only ever
 * queued, never fetched.
 */
#include <QClipboard>
#include <QDragEnterEvent>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>

#include "../../core/client/ClientHarness.h"
#include "../UiTestHelpers.h"
#include "LocalExplorerFixture.h"
#include "core/carrier/CarrierQueue.h"
#include "core/common/ShellIcons.h"
#include "core/settings/GlobalOptions.h"
#include "support/PyFtpdServer.h"
#include "support/VsftpdServer.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/carrier/CarrierWindow.h"
#include "ui/local/LocalExpActions.h"
#include "ui/widgets/LocalExplorerLink.h"
#include "ui/widgets/RemoteExpList.h"
#include "ui/widgets/RemoteExplorer.h"
#include "ui/widgets/RemoteFilesData.h"

using testsupport::PyFtpdServer;
using testsupport::VsftpdServer;

namespace {

// A remote explorer as far as the local explorer sees one: its client and its folder.
class FakeRemoteExplorer : public TRemoteExplorer {
 public:
  QWidget* Window() override { return &window; }
  QString ConnectionLabel() const override { return QStringLiteral("[fake]"); }
  void ForgetSite(const TSiteProperties*) override {}
  void ApplyOptions() override {}
  // Commands run on the harness's client, so tests wait on harness.doneCount and client->Busy to
  // see an upload finish.
  TThreadedFTPClient* FtpClient() override { return harness.client.get(); }
  // The upload commands target this folder; emptying it disables them.
  QString DestinationFolder() const override { return folder; }
  void FolderChanged(const QString&, const QString&, const QString&, const QString&) override {}

  QWidget window;
  ClientHarness harness;
  // It keeps its trailing slash; queued upload items copy it as their DestPath, and StartServer
  // creates "up" on the server.
  QString folder = QStringLiteral("/up/");
};

// Sends drag events to a widget as the drag-and-drop machinery would.
struct DragDriver {
  QWidget* widget;
  const QMimeData* data;

  // An enter event followed by a move event, both offering copy or move with the left button; the
  // result is read from the move event, and an unaccepted move counts as IgnoreAction.
  Qt::DropAction Over(QPoint p) {
    QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(p, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
  }
  // The drop is read the same way: accepted means the returned drop action, refused means
  // IgnoreAction.
  Qt::DropAction Drop(QPoint p) {
    QDropEvent drop(QPointF(p), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  }
};

class LocalTransfersTest : public LocalExplorerFixture {
 protected:
  // Sizes 1000, 2000 and 300 make each file recognisable on the server; sub is an empty folder to
  // paste or drop into.
  void SetUp() override {
    LocalExplorerFixture::SetUp();
    Write(At("a.txt"), 1000);
    Write(At("b.log"), 2000);
    Write(At("folder/inner/deep.txt"), 300);
    ASSERT_TRUE(QDir().mkpath(At("sub")));
  }
  // The explorer is taken off RemoteExpList while it still exists, and it is destroyed only after
  // the explorer window is torn down; the servers are stopped last.
  void TearDown() override {
    if (explorer) RemoteExpList().RemoveExplorer(explorer.get());
    carrier.reset();
    LocalExplorerFixture::TearDown();
    explorer.reset();
    server.Stop();
    vsftpd.Stop();
  }

  void AddExplorer() {
    explorer = std::make_unique<FakeRemoteExplorer>();
    RemoteExpList().AddExplorer(explorer.get());
    // Moving it to the front makes it the remote explorer the upload commands use.
    RemoteExpList().MoveToFront(explorer.get());
  }
  void StartServer() {
    QString error;
    ASSERT_TRUE(server.Start(&error)) << error.toStdString();
    ASSERT_TRUE(QDir().mkpath(server.RootPath() + "/up"));
    ConnectExplorer(server.Port(), PyFtpdServer::User(), PyFtpdServer::Password());
  }
  void ConnectExplorer(quint16 port, const QString& user, const QString& password) {
    AddExplorer();
    TThreadedFTPClient* client = explorer->harness.client.get();
    client->Endpoint.Host = QStringLiteral("127.0.0.1");
    client->Endpoint.Port = QString::number(port);
    client->Endpoint.User = user;
    client->Endpoint.Password = password;
    // Connect runs through the harness; the result must be ftpResultOk before any command is
    // tried.
    ASSERT_TRUE(explorer->harness.Run(&TThreadedFTPClient::Connect));
    ASSERT_EQ(client->LastResult, ftpResultOk) << client->LastError.toStdString();
  }
  // The queue window, its service suspended so the test sees the items it was handed.
  void MakeCarrier(bool suspended) {
    // The test only passes if CarrierWindow() returns this form, because queue commands reach the
    // queue window through it.
    carrier = std::make_unique<TCarrierForm>(*store);
    ASSERT_EQ(CarrierWindow(), carrier.get());
    carrier->Queue().SetResumeService(!suspended);
  }
  // Raw pointers owned by the queue; they are valid only until the queue is cleared or runs.
  std::vector<const TFTPCarryItem*> Queued() const {
    std::vector<const TFTPCarryItem*> items;
    for (const auto& item : carrier->Queue().Queue()) items.push_back(item.get());
    return items;
  }
  QStringList QueuedDestinations() const {
    QStringList texts;
    for (const TFTPCarryItem* item : Queued()) texts << item->DestinationPath();
    return texts;
  }

  // Three entries: a 5 GiB file, since 5 << 30 is 5368709120 and does not fit in 32 bits, a folder
  // with size -1, and a link to a file. The host in the source is never contacted, because these
  // items are only queued.
  static std::shared_ptr<TFTPFileDataObject> RemotePayload() {
    auto payload = std::make_shared<TFTPFileDataObject>();
    payload->Source.Host = QStringLiteral("ftp.example.org");
    payload->Source.Port = QStringLiteral("2121");
    payload->Source.User = QStringLiteral("anna");
    payload->Source.Password = QStringLiteral("pw");
    payload->ResumeTransfer = true;
    payload->TransferType = ftpTypeASCII;
    payload->SourceFolder = QStringLiteral("/pub/");
    payload->Source.PassiveMode = false;
    payload->Source.LsOption = QStringLiteral("-la");
    auto add = [&](const char* name, bool file, qint64 size, bool link) {
      TFTPListItem entry;
      entry.Name = QString::fromLatin1(name);
      entry.IsFile = file;
      entry.Size = size;
      entry.IsLink = link;
      payload->AddName(entry.Name, entry);
    };
    add("huge.iso", true, qint64(5) << 30, false);
    add("docs", false, -1, false);
    add("latest.txt", true, 10, true);  // a link to a file
    return payload;
  }
  // Qt's clipboard takes ownership of data passed to setMimeData; where the data is not handed to
  // the clipboard, the caller must own it.
  static QMimeData* RemoteData(std::shared_ptr<TFTPFileDataObject> payload = RemotePayload()) {
    auto* data = new QMimeData;
    SetOwnClipboardData(data, std::move(payload));
    return data;
  }

  PyFtpdServer server;
  VsftpdServer vsftpd;
  std::unique_ptr<FakeRemoteExplorer> explorer;
  std::unique_ptr<TCarrierForm> carrier;
};

// Enabling rules: with no remote explorer both commands are off; a busy client blocks the direct
// upload but not queueing; an explorer with an empty folder blocks both.
TEST_F(LocalTransfersTest, UploadCommandsNeedARemoteExplorerAndQualifyingItems) {
  MakeCarrier(true);
  OpenAt(root);
  FocusFiles();
  SelectFiles({"a.txt", "folder"});
  QAction* upload = form->Commands->FileUploadAction;
  QAction* queue = form->Commands->FileUploadinQueueAction;
  EXPECT_FALSE(Enabled(upload));
  EXPECT_FALSE(Enabled(queue));

  AddExplorer();
  EXPECT_TRUE(Enabled(upload));
  EXPECT_TRUE(Enabled(queue));
  explorer->harness.client->Busy = true;  // a request in progress
  EXPECT_FALSE(Enabled(upload));
  EXPECT_TRUE(Enabled(queue));
  EXPECT_FALSE(Run(upload));  // a disabled command never runs
  explorer->harness.client->Busy = false;
  explorer->folder.clear();  // nothing listed there yet
  EXPECT_FALSE(Enabled(upload));
  EXPECT_FALSE(Enabled(queue));
  explorer->folder = QStringLiteral("/up/");

  // The file system's root is never uploaded, from either pane.
  form->FolderTreeView->setCurrentIndex(form->FolderTree->FileSystemIndex());
  FocusFolders();
  EXPECT_FALSE(Enabled(upload));
  EXPECT_FALSE(Enabled(queue));
  form->FolderTreeView->setCurrentIndex(form->FolderTree->ComputerIndex());
  FocusFiles();
  // Waits until the listing of Computer contains "/" before selecting it.
  QTRY_VERIFY_WITH_TIMEOUT(form->FileList->ItemOfPath(QStringLiteral("/")).isValid(), kWait);
  form->FileList->SelectPaths({QStringLiteral("/")});
  EXPECT_FALSE(Enabled(upload));
  EXPECT_FALSE(Enabled(queue));
  ASSERT_TRUE(form->NavigateTo(At("folder")));
  FocusFolders();
  // An ordinary folder chosen in the folder pane enables upload again.
  EXPECT_TRUE(Enabled(upload));
}

TEST_F(LocalTransfersTest, UploadSendsTheItemsThroughTheCurrentRemoteExplorer) {
  StartServer();
  OpenAt(root);
  FocusFiles();
  SelectFiles({"a.txt", "b.log", "folder"});
  TThreadedFTPClient* client = explorer->harness.client.get();
  const int before = explorer->harness.doneCount;
  ASSERT_TRUE(Run(form->Commands->FileUploadAction));
  // Busy right after Run shows the upload runs in the background, so the test pumps events until a
  // new request finishes and the client is idle.
  EXPECT_TRUE(client->Busy);
  ASSERT_TRUE(ClientHarness::Pump(
      [&] { return explorer->harness.doneCount > before && !client->Busy; }, kWait));
  EXPECT_EQ(client->LastResult, ftpResultOk) << client->LastError.toStdString();
  const QString up = server.RootPath() + "/up/";
  EXPECT_EQ(QFileInfo(up + "a.txt").size(), 1000);
  EXPECT_EQ(QFileInfo(up + "b.log").size(), 2000);
  EXPECT_EQ(QFileInfo(up + "folder/inner/deep.txt").size(), 300);
  // The client's HostFileNames is left empty once the upload is done.
  EXPECT_TRUE(client->HostFileNames.IsEmpty());

  // From the folder pane: the target folder goes as a tree into the explorer's folder.
  explorer->folder = QStringLiteral("/");
  ASSERT_TRUE(form->NavigateTo(At("folder/inner")));
  FocusFolders();
  const int again = explorer->harness.doneCount;
  ASSERT_TRUE(Run(form->Commands->FileUploadAction));
  ASSERT_TRUE(ClientHarness::Pump(
      [&] { return explorer->harness.doneCount > again && !client->Busy; }, kWait));
  EXPECT_EQ(QFileInfo(server.RootPath() + "/inner/deep.txt").size(), 300);
}

// Upload onto a file the server has: the client takes the options' choice.
TEST_F(LocalTransfersTest, UploadOntoAnExistingFileTakesTheOptionsChoice) {
  // The server's file starts with the 4 bytes "kept". Skip runs first and leaves 4 bytes;
  // Overwrite then makes it the local 1000 bytes. In the other order, Skip would find 1000 bytes
  // already there.
  StartServer();
  const QString remote = server.RootPath() + "/up/a.txt";
  {
    QFile file(remote);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
  }
  OpenAt(root);
  FocusFiles();
  TThreadedFTPClient* client = explorer->harness.client.get();
  const TTargetExistsChoice saved = GlobalOptions().TargetExists;
  struct Case {
    TTargetExistsChoice choice;
    qint64 size;  // of the server's file afterwards
  } cases[] = {{TTargetExistsChoice::Skip, 4}, {TTargetExistsChoice::Overwrite, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(TargetExistsChoiceWord(c.choice).toStdString());
    GlobalOptions().TargetExists = c.choice;
    SelectFiles({"a.txt"});
    const int before = explorer->harness.doneCount;
    ASSERT_TRUE(Run(form->Commands->FileUploadAction));
    ASSERT_TRUE(ClientHarness::Pump(
        [&] { return explorer->harness.doneCount > before && !client->Busy; }, kWait));
    EXPECT_EQ(client->LastResult, ftpResultOk) << client->LastError.toStdString();
    EXPECT_EQ(QFileInfo(remote).size(), c.size);
  }
  GlobalOptions().TargetExists = saved;
}

// gone.txt is 50 bytes and is queued while the queue is held, then deleted before the queue is
// released, so only its item can fail.
TEST_F(LocalTransfersTest, UploadInQueueCarriesEachItemAndAMissingFileFailsAlone) {
  StartServer();
  Write(At("gone.txt"), 50);
  MakeCarrier(true);
  OpenAt(root);
  FocusFiles();
  SelectFiles({"a.txt", "gone.txt", "folder"});
  ASSERT_TRUE(Run(form->Commands->FileUploadinQueueAction));
  EXPECT_TRUE(carrier->isVisible());
  // In list order: the folder first.
  const std::vector<const TFTPCarryItem*> items = Queued();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->FileName, QStringLiteral("folder"));
  // A folder item has IsFolder 1 and size -1; a file item has its real size, here 1000.
  EXPECT_EQ(items[0]->IsFolder, 1);
  EXPECT_EQ(items[0]->FileSize, -1);
  const TFTPCarryItem& file = *items[1];
  EXPECT_EQ(file.FileName, QStringLiteral("a.txt"));
  EXPECT_EQ(file.Direction, carryUpload);
  EXPECT_EQ(file.IsFolder, 0);
  EXPECT_EQ(file.SrcPath, root + '/');
  EXPECT_EQ(file.DestPath, QStringLiteral("/up/"));
  EXPECT_EQ(file.Destination.Host, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(file.Destination.Port, QString::number(server.Port()));
  EXPECT_EQ(file.Destination.User, PyFtpdServer::User());
  EXPECT_EQ(file.Destination.Password, PyFtpdServer::Password());
  EXPECT_EQ(file.FileSize, 1000);
  EXPECT_EQ(items[2]->FileName, QStringLiteral("gone.txt"));

  // The file goes before the queue reaches it: that item fails, the others go on.
  ASSERT_TRUE(QFile::remove(At("gone.txt")));
  // Releasing the queue starts the transfers; the wait below needs nothing queued or running and
  // at least four recorded outcomes, more than the three items handed over at first.
  carrier->Queue().SetResumeService(true);
  TCarrierQueue& queue = carrier->Queue();
  ASSERT_TRUE(ClientHarness::Pump(
      [&] {
        return queue.Queue().empty() && queue.Running().empty() &&
               queue.Success().size() + queue.Fail().size() >= 4;
      },
      30000))
      << queue.Success().size() << " succeeded, " << queue.Fail().size() << " failed";
  ASSERT_EQ(queue.Fail().size(), 1u);
  EXPECT_EQ(queue.Fail()[0].Item->FileName, QStringLiteral("gone.txt"));
  // The failure message names the local path that went missing.
  EXPECT_TRUE(queue.Fail()[0].ErrorMessage.contains(At("gone.txt")))
      << queue.Fail()[0].ErrorMessage.toStdString();
  const QString up = server.RootPath() + "/up/";
  EXPECT_EQ(QFileInfo(up + "a.txt").size(), 1000);
  EXPECT_FALSE(QFileInfo::exists(up + "gone.txt"));
  QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(up + "folder/inner/deep.txt").size(), 300, 30000);
}

// The queue is not held here, so the queued b.log starts at once, and the test waits for exactly
// one success.
TEST_F(LocalTransfersTest, BothUploadPathsReachVsftpd) {
  QString error;
  ASSERT_TRUE(vsftpd.Start(&error)) << error.toStdString();
  ConnectExplorer(vsftpd.Port(), VsftpdServer::User(), VsftpdServer::Password());
  explorer->folder = QStringLiteral("/");
  MakeCarrier(false);
  OpenAt(root);
  FocusFiles();
  SelectFiles({"a.txt", "folder"});
  TThreadedFTPClient* client = explorer->harness.client.get();
  const int before = explorer->harness.doneCount;
  ASSERT_TRUE(Run(form->Commands->FileUploadAction));
  ASSERT_TRUE(ClientHarness::Pump(
      [&] { return explorer->harness.doneCount > before && !client->Busy; }, kWait));
  EXPECT_EQ(client->LastResult, ftpResultOk) << client->LastError.toStdString();
  EXPECT_EQ(QFileInfo(vsftpd.RootPath() + "/a.txt").size(), 1000);
  EXPECT_EQ(QFileInfo(vsftpd.RootPath() + "/folder/inner/deep.txt").size(), 300);

  SelectFiles({"b.log"});
  ASSERT_TRUE(Run(form->Commands->FileUploadinQueueAction));
  TCarrierQueue& queue = carrier->Queue();
  QTRY_COMPARE_WITH_TIMEOUT(queue.Success().size(), 1u, 30000);
  EXPECT_TRUE(queue.Fail().empty());
  EXPECT_EQ(QFileInfo(vsftpd.RootPath() + "/b.log").size(), 2000);
}

// The clipboard holds remote items, so Paste queues three downloads into the list's folder, root
// plus a trailing slash.
TEST_F(LocalTransfersTest, PastedRemoteItemsAreQueuedAsDownloadsIntoTheTargetFolder) {
  MakeCarrier(true);
  OpenAt(root);
  FocusFiles();
  QApplication::clipboard()->setMimeData(RemoteData());
  ASSERT_TRUE(Run(form->Commands->EditPasteAction));
  std::vector<const TFTPCarryItem*> items = Queued();
  ASSERT_EQ(items.size(), 3u);
  const TFTPCarryItem& huge = *items[0];
  // Every connection detail, the transfer type, the resume flag and the passive flag are copied
  // from the payload into the item.
  EXPECT_EQ(huge.Direction, carryDownload);
  EXPECT_EQ(huge.IsFolder, 0);
  EXPECT_EQ(huge.FileName, QStringLiteral("huge.iso"));
  EXPECT_EQ(huge.FileSize, qint64(5) << 30);  // all 64 bits
  EXPECT_EQ(huge.Source.Host, QStringLiteral("ftp.example.org"));
  EXPECT_EQ(huge.Source.Port, QStringLiteral("2121"));
  EXPECT_EQ(huge.Source.User, QStringLiteral("anna"));
  EXPECT_EQ(huge.Source.Password, QStringLiteral("pw"));
  EXPECT_EQ(huge.SrcPath, QStringLiteral("/pub/"));
  EXPECT_EQ(huge.SrcTransferType, ftpTypeASCII);
  EXPECT_EQ(huge.Source.LsOption, QStringLiteral("-la"));
  EXPECT_TRUE(huge.ResumeTransfer);
  EXPECT_FALSE(huge.Source.PassiveMode);
  EXPECT_EQ(huge.DestPath, root + '/');
  // The entry's type and icon, from its name.
  EXPECT_EQ(huge.ImageIndex, ShellIcons().IconOf(u"huge.iso"));
  EXPECT_EQ(huge.TypeName, ShellIcons().TypeNameOf(u"huge.iso"));
  EXPECT_FALSE(huge.TypeName.isEmpty());
  EXPECT_EQ(items[1]->IsFolder, 1);  // "Explore"
  EXPECT_EQ(items[1]->FileSize, -1);
  EXPECT_EQ(items[2]->IsFolder, 0);  // a link to a file is carried as a file
  EXPECT_TRUE(carrier->isVisible());
  carrier->Queue().ClearQueue();

  // One file selected: nowhere to paste; one folder selected: into it.
  SelectFiles({"a.txt"});
  EXPECT_FALSE(Enabled(form->Commands->EditPasteAction));
  SelectFiles({"sub"});
  ASSERT_TRUE(Run(form->Commands->EditPasteAction));
  EXPECT_EQ(QueuedDestinations().first(), At("sub/huge.iso"));
  carrier->Queue().ClearQueue();

  // Remote items copied in another running copy of the program cannot be had from here.
  auto* foreign = new QMimeData;
  foreign->setData(RemoteFilesFormat(), "4242-feed:1");
  QApplication::clipboard()->setMimeData(foreign);
  // With nothing selected, Paste targets the list's own folder.
  form->FileList->SelectionModel()->clear();
  TMessageBoxSpy box;
  box.AnswerNext(QMessageBox::Ok);
  ASSERT_TRUE(Run(form->Commands->EditPasteAction));
  EXPECT_EQ(box.Text,
            QStringLiteral("The remote items on the clipboard are not available any more."));
  EXPECT_TRUE(Queued().empty());
  // Valid remote data is put back for the folder pane check below.
  QApplication::clipboard()->setMimeData(RemoteData());

  // The folder pane pastes into the target node.
  FocusFolders();
  ASSERT_TRUE(form->NavigateTo(At("folder")));
  ASSERT_TRUE(Run(form->Commands->EditPasteAction));
  EXPECT_EQ(QueuedDestinations().first(), At("folder/huge.iso"));
}

TEST_F(LocalTransfersTest, DroppedRemoteItemsGoWhereThePointerIs) {
  MakeCarrier(true);
  OpenAt(root);
  form->resize(800, 600);
  QApplication::processEvents();
  // Owned here, since it never goes to the clipboard; each DragDriver only borrows it.
  std::unique_ptr<QMimeData> data(RemoteData());
  // Drop targets accept remote items only while remote drop mode is on.
  EXPECT_FALSE(form->FileListDropTarget->Enabled());
  LocalExplorerLink().RemoteDropMode(true);
  EXPECT_TRUE(form->FileListDropTarget->Enabled());
  EXPECT_TRUE(form->FolderTreeDropTarget->Enabled());

  QAbstractItemView* view = form->FileList->View();
  DragDriver list{view->viewport(), data.get()};
  const QPoint onSub = view->visualRect(form->FileList->ItemOfPath(At("sub"))).center();
  EXPECT_EQ(list.Over(onSub), Qt::CopyAction);
  // Hovering over sub highlights it, and the drop clears the highlight again.
  EXPECT_EQ(form->FileList->Delegate()->Highlight(), form->FileList->ItemOfPath(At("sub")));
  EXPECT_EQ(list.Drop(onSub), Qt::CopyAction);
  EXPECT_FALSE(form->FileList->Delegate()->Highlight().isValid());
  // Downloads keep the payload's order and all go into the folder under the pointer.
  EXPECT_EQ(QueuedDestinations(),
            (QStringList{At("sub/huge.iso"), At("sub/docs"), At("sub/latest.txt")}));
  carrier->Queue().ClearQueue();

  // Over a file or empty space: the list's folder.
  const QPoint empty(view->viewport()->width() - 3, view->viewport()->height() - 3);
  ASSERT_FALSE(form->FileList->ItemAt(empty).isValid());
  EXPECT_EQ(list.Over(empty), Qt::CopyAction);
  EXPECT_EQ(list.Drop(empty), Qt::CopyAction);
  EXPECT_EQ(QueuedDestinations().first(), At("huge.iso"));
  carrier->Queue().ClearQueue();
  const QPoint onFile = view->visualRect(form->FileList->ItemOfPath(At("a.txt"))).center();
  EXPECT_EQ(list.Over(onFile), Qt::CopyAction);
  EXPECT_EQ(list.Drop(onFile), Qt::CopyAction);
  EXPECT_EQ(QueuedDestinations().first(), At("huge.iso"));
  carrier->Queue().ClearQueue();

  // On the tree: the node under the pointer.
  QTreeView* tree = form->FolderTreeView;
  tree->expand(tree->currentIndex());
  DragDriver onTree{tree->viewport(), data.get()};
  const QPoint node = tree->visualRect(TreeNode(At("folder"))).center();
  EXPECT_EQ(onTree.Over(node), Qt::CopyAction);
  EXPECT_EQ(onTree.Drop(node), Qt::CopyAction);
  EXPECT_EQ(QueuedDestinations().first(), At("folder/huge.iso"));
  carrier->Queue().ClearQueue();

  // Data that is no remote items, or whose payload is not there, is refused everywhere.
  QMimeData text;
  text.setText(QStringLiteral("/etc/passwd"));
  QMimeData stale;
  stale.setData(RemoteFilesFormat(), "4242-feed:9");
  // The casts give the initializer list one element type, so both objects can be walked in one
  // loop.
  for (const QMimeData* foreign :
       {static_cast<const QMimeData*>(&text), static_cast<const QMimeData*>(&stale)}) {
    DragDriver refusedList{view->viewport(), foreign};
    EXPECT_EQ(refusedList.Over(onSub), Qt::IgnoreAction);
    EXPECT_EQ(refusedList.Drop(onSub), Qt::IgnoreAction);
    DragDriver refusedTree{tree->viewport(), foreign};
    EXPECT_EQ(refusedTree.Over(node), Qt::IgnoreAction);
    EXPECT_EQ(refusedTree.Drop(node), Qt::IgnoreAction);
  }
  EXPECT_TRUE(Queued().empty());

  LocalExplorerLink().RemoteDropMode(false);
  EXPECT_FALSE(form->FileListDropTarget->Enabled());
  // While the window exists, the local download folder is the list's folder; destroying the window
  // clears it.
  EXPECT_EQ(LocalExplorerLink().LocalDownloadFolder(), root);
  form.reset();
  EXPECT_TRUE(LocalExplorerLink().LocalDownloadFolder().isEmpty());  // cleared with the window
}

}  // namespace
