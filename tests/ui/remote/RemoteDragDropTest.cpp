// Drags, drops, Copy and Paste of the remote explorer, driven through the real windows on real
// servers: drag events with real data are sent to the views as the platform would send them,
// and a drag started by the window is delivered by a stand-in for the platform's drag loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <memory>

#include "RemoteWindowFixture.h"
#include "core/carrier/FTPCarryItem.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/common/ShellIcons.h"
#include "core/ftp/FTPListItem.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/SiteProperties.h"
#include "support/PyFtpdServer.h"
#include "support/SshdServer.h"
#include "support/TestPaths.h"
#include "support/VsftpdServer.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/LogPane.h"
#include "ui/remote/RemoteDragDrop.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/remote/RemoteExpForm.h"
#include "ui/remote/RemoteFileCommands.h"
#include "ui/remote/RemoteFolderBrowser.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/LocalExplorerLink.h"
#include "ui/widgets/OLEDropSource.h"
#include "ui/widgets/OLEDropTarget.h"
#include "ui/widgets/QrvLogDisp.h"
#include "ui/widgets/RemoteFilesData.h"

using testsupport::PyFtpdServer;
using testsupport::ReadFile;
using testsupport::SshdServer;
using testsupport::VsftpdServer;

namespace {

using namespace remotewindow;

// Sends the drag events the platform sends to a view's viewport while the pointer moves over
// it, with the modifiers held.
struct TDragTo {
  QWidget* Viewport;
  const QMimeData* Data;
  Qt::KeyboardModifiers Keys = Qt::NoModifier;
  Qt::DropActions Allowed = Qt::CopyAction | Qt::MoveAction;

  bool Enter(QPoint p) {
    QDragEnterEvent e(p, Allowed, Data, Qt::LeftButton, Keys);
    QApplication::sendEvent(Viewport, &e);
    return e.isAccepted();
  }
  Qt::DropAction Over(QPoint p) {
    QDragMoveEvent e(p, Allowed, Data, Qt::LeftButton, Keys);
    QApplication::sendEvent(Viewport, &e);
    return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
  }
  void Leave() {
    QDragLeaveEvent e;
    QApplication::sendEvent(Viewport, &e);
  }
  Qt::DropAction Drop(QPoint p) {
    QDropEvent e(QPointF(p), Allowed, Data, Qt::LeftButton, Keys);
    QApplication::sendEvent(Viewport, &e);
    return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
  }
  // Enter, move to each point, drop at the last one when the last move was accepted (as the
  // platform does); the answers to the moves go to `answers`.
  Qt::DropAction Path(const QList<QPoint>& points, QList<Qt::DropAction>* answers = nullptr) {
    Enter(points.first());
    Qt::DropAction last = Qt::IgnoreAction;
    for (const QPoint& p : points) {
      last = Over(p);
      if (answers != nullptr) *answers << last;
    }
    if (last == Qt::IgnoreAction) {
      Leave();
      return Qt::IgnoreAction;
    }
    return Drop(points.last());
  }
};

void FillServer(const QString& root) {
  Put(root + "/pub/a.txt", Pattern(1000, 1));
  Put(root + "/pub/b.log", Pattern(2048, 2));
  Put(root + "/pub/c.bin", Pattern(700, 3));
  Put(root + "/pub/sub/keep.txt", Pattern(10, 4));
  Put(root + "/pub/sub/deeper/d.txt", Pattern(20, 5));
  Put(root + "/in/old.txt", Pattern(5, 6));
}

class RemoteDragDropTest : public RemoteWindowTest {
 protected:
  void SetUp() override {
    RemoteWindowTest::SetUp();
    temp = testsupport::MakeTempDir(QStringLiteral("dragdrop"));
    LocalExplorerLink().SetRemoteDropMode = [this](bool on) { dropModes << on; };
    carrier = std::make_unique<TCarrierForm>(store);
    // Queued items stay where the test reads them until it lets the queue run.
    carrier->Queue().SetResumeService(false);
    QGuiApplication::clipboard()->clear();
  }

  void TearDown() override {
    TOLEDropSource::SetDragRunner({});
    RemoteWindowTest::TearDown();
    carrier->Queue().ClearQueue();
    carrier->StopCarriers(5000);
    carrier.reset();
    QGuiApplication::clipboard()->clear();
    LocalExplorerLink() = TLocalExplorerLink();
  }

  TServerLogin StartPyFtpd() { return StartServer(pyftpd); }
  TServerLogin StartVsftpd() { return StartServer(vsftpd); }

  // pyftpdlib with the test tree, and a window on it that shows `path`.
  TRemoteExpForm* OpenFilledPyFtpd(const QString& path) {
    py = StartPyFtpd();
    FillServer(py.Root);
    TRemoteExpForm* form = Open(py);
    Show(form, path);
    return form;
  }

  TRemoteExpForm* Open(const TServerLogin& server) {
    TSiteProperties* site = QuickSite(server.Port, server.User, server.Password);
    site->TransferType = ftpTypeBinary;
    TRemoteExpForm* form = RemoteWindowTest::Open(site);
    form->resize(900, 600);
    return form;
  }

  static QWidget* ListViewport(TRemoteExpForm* form) { return form->FileList->View()->viewport(); }
  static QWidget* TreeViewport(TRemoteExpForm* form) { return form->FolderTreeView->viewport(); }

  static QPoint ItemPoint(TRemoteExpForm* form, const QString& name) {
    const int row = RowOf(form, name);
    EXPECT_GE(row, 0) << name.toStdString();
    return form->FileList->View()->visualRect(form->Files->index(row, 0)).center();
  }
  static QPoint EmptyListPoint(TRemoteExpForm* form) {
    QWidget* viewport = ListViewport(form);
    const QPoint p(viewport->width() - 20, viewport->height() - 20);
    EXPECT_FALSE(form->FileList->View()->indexAt(p).isValid());
    return p;
  }
  static QPoint NodePoint(TRemoteExpForm* form, const QString& path) {
    TFolderTreeNode* node = NodeAt(form, path);
    EXPECT_NE(node, nullptr) << path.toStdString();
    form->FolderTreeView->expand(form->FolderTree->IndexOf(node->Parent()));
    return form->FolderTreeView->visualRect(form->FolderTree->IndexOf(node)).center();
  }

  // The next drag a window starts goes along `points` over `viewport`, with `keys` held.
  struct TDragRecord {
    int Runs = 0;
    bool DraggingOutDuring = false;
    QList<bool> DropModesDuring;
    QStringList Names;
    QString SourceFolder;
    QList<Qt::DropAction> Answers;
    Qt::DropAction Result = Qt::IgnoreAction;
  };
  std::shared_ptr<TDragRecord> DeliverNextDrag(TRemoteExpForm* source, QWidget* viewport,
                                               QList<QPoint> points,
                                               Qt::KeyboardModifiers keys = Qt::NoModifier) {
    auto record = std::make_shared<TDragRecord>();
    QPointer<TRemoteExpForm> from(source);
    TOLEDropSource::SetDragRunner([=, this](QDrag& drag, Qt::DropActions allowed) {
      ++record->Runs;
      record->DraggingOutDuring = from->DragDrop->DraggingOut();
      record->DropModesDuring = dropModes;
      if (auto payload = GetOwnClipboardData(drag.mimeData())) {
        for (const auto& name : payload->Names) record->Names << name.Name;
        record->SourceFolder = payload->SourceFolder;
      }
      TDragTo to{viewport, drag.mimeData(), keys, allowed};
      record->Result = to.Path(points, &record->Answers);
      return record->Result;
    });
    return record;
  }

  // Drags the list's selection onto `point` of the same list; `box` answers the refusal.
  void RefusedListDrag(TRemoteExpForm* form, QPoint point, TMessageBoxSpy& box) {
    box.AnswerNext(QMessageBox::Ok);
    DeliverNextDrag(form, ListViewport(form), {point});
    form->DragDrop->StartFileListDrag();
    WAIT_UNTIL(box.Count == 1, kWait);
  }

  const TCarrierQueue& Queue() const { return carrier->Queue(); }

  // Lets the queue carry what it holds and waits until it is through.
  void RunQueueToEnd() {
    // pyftpdlib copying to itself now and then never reads the data its active side was sent
    // (its log shows the RETR end and nothing more on the STOR side). The queue gives such a
    // silent peer up after the time limit and tries again: keep that limit short here. The
    // try again finds what the stalled copy left and asks, as it should; the test answers
    // Overwrite for such a retried item only.
    const qint32 timeout = GlobalOptions().Timeout;
    GlobalOptions().Timeout = 4;
    carrier->Queue().SetResumeService(true);
    const bool through = PumpUntil(
        [this] {
          for (const auto& row : Queue().Waiting()) {
            if (row.Item->Tries == 0) continue;
            TTargetExistsAnswer overwrite;
            overwrite.Choice = TTargetExistsChoice::Overwrite;
            carrier->Queue().AnswerItems({row.Item.get()}, overwrite);
            break;
          }
          return Queue().Queue().empty() && Queue().Running().empty();
        },
        kWait);
    carrier->Queue().SetResumeService(false);
    GlobalOptions().Timeout = timeout;
    if (through) return;
    // Say where it stands: a retry pause, a carrier stuck in a step, or nothing started.
    std::string state;
    for (const auto& item : Queue().Queue()) {
      state += "\n queued " + item->FileName.toStdString() + " tries " +
               std::to_string(item->Tries) + " retry " + item->RetryReason.toStdString();
    }
    for (const auto& row : Queue().Running()) {
      state += "\n running " + row.Item->FileName.toStdString() + ": " + row.Response.toStdString();
    }
    FAIL() << "the queue did not get through" << state << "\npyftpdlib:\n"
           << pyftpd.LogText().right(3000).toStdString();
  }

  std::unique_ptr<QTemporaryDir> temp;
  RegistryStore store;
  std::unique_ptr<TCarrierForm> carrier;
  PyFtpdServer pyftpd;
  VsftpdServer vsftpd;
  QList<bool> dropModes;
  TServerLogin py;
};

}  // namespace

TEST(OLEDropSourceTest, AllowedEffectsAndTheEndOfTheDrag) {
  struct Case {
    TDropEffects set;
    Qt::DropActions allowed;
    Qt::DropAction taken;
    bool isDrop;
    TDropEffect effect;
  } cases[] = {
      {deCopy, Qt::CopyAction, Qt::CopyAction, true, deCopy},
      {deCopy | deMove, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction, true, deMove},
      {deCopy | deMove | deLink, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::LinkAction,
       true, deLink},
      // Cancelled (Escape, the right button) or refused: no drop, and the effect says copy.
      {deCopy | deMove, Qt::CopyAction | Qt::MoveAction, Qt::IgnoreAction, false, deCopy},
  };
  for (const Case& c : cases) {
    TOLEDropSource source;
    source.DropEffectSet = c.set;
    Qt::DropActions seen;
    bool draggingInside = false;
    QPointer<QMimeData> data = new QMimeData;
    TOLEDropSource::SetDragRunner([&](QDrag& drag, Qt::DropActions allowed) {
      seen = allowed;
      draggingInside = source.Dragging();
      EXPECT_EQ(drag.mimeData(), data.data());
      return c.taken;
    });
    int ends = 0;
    source.OnDragEnd = [&](TOLEDropSource* sender, bool isDrop, TDropEffect effect) {
      ++ends;
      EXPECT_EQ(sender, &source);
      EXPECT_EQ(isDrop, c.isDrop);
      EXPECT_EQ(effect, c.effect);
      EXPECT_FALSE(sender->Dragging());
    };
    QWidget widget;
    source.StartDrag(data, &widget);
    EXPECT_EQ(seen, c.allowed);
    EXPECT_TRUE(draggingInside);
    EXPECT_FALSE(source.Dragging());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(data.isNull());  // the drag took the data and let it go
  }
  TOLEDropSource::SetDragRunner({});
}

// Two files dragged from a vsftpd window onto a folder item of a pyftpdlib window: two
// server-to-server items with each side's login, the queue window shown, and the files arrive.
// Both servers run on 127.0.0.1: the port tells them apart, so this is a copy, not a move.
TEST_F(RemoteDragDropTest, FilesDraggedToAnotherServerBecomeServerToServerItems) {
  const TServerLogin vs = StartVsftpd();
  py = StartPyFtpd();
  FillServer(vs.Root);
  Put(vs.Root + "/pub/huge.iso", QByteArray());
  const qint64 huge = qint64(5) * 1024 * 1024 * 1024 + 7;
  ASSERT_TRUE(QFile(vs.Root + "/pub/huge.iso").resize(huge));
  FillServer(py.Root);
  TRemoteExpForm* source = Open(vs);
  TRemoteExpForm* target = Open(py);
  Show(source, "/pub");
  Show(target, "/");
  source->Client()->ResumeTransfer = true;
  source->Client()->Endpoint.LsOption = QStringLiteral("-la");
  target->Client()->ResumeTransfer = false;
  target->Client()->TransferType = ftpTypeAuto;
  ActivateList(source);
  SelectItems(source, {"huge.iso", "a.txt"});
  const QPoint onIn = ItemPoint(target, "in");
  auto drag = DeliverNextDrag(source, ListViewport(target), {EmptyListPoint(target), onIn});
  source->DragDrop->StartFileListDrag();

  EXPECT_EQ(drag->Runs, 1);
  EXPECT_TRUE(drag->DraggingOutDuring);
  EXPECT_EQ(drag->DropModesDuring, QList<bool>{true});
  EXPECT_EQ(drag->SourceFolder, "/pub/");
  EXPECT_EQ(drag->Names, (QStringList{"a.txt", "huge.iso"}));
  // Another window's list takes the drop beside its items too; the other server is a copy.
  EXPECT_EQ(drag->Answers, (QList<Qt::DropAction>{Qt::CopyAction, Qt::CopyAction}));
  EXPECT_EQ(drag->Result, Qt::CopyAction);
  EXPECT_FALSE(source->DragDrop->DraggingOut());
  EXPECT_FALSE(source->DragDrop->DragTracking());
  EXPECT_EQ(dropModes, (QList<bool>{true, false}));
  EXPECT_FALSE(target->DragDrop->ListHighlight().isValid());

  WAIT_UNTIL(Queue().Queue().size() == 2, kWait);
  EXPECT_TRUE(carrier->isVisible());
  const auto& queue = Queue().Queue();
  EXPECT_EQ(queue[0]->FileName, "a.txt");
  EXPECT_EQ(queue[1]->FileName, "huge.iso");
  EXPECT_EQ(queue[0]->FileSize, 1000);
  EXPECT_EQ(queue[1]->FileSize, huge);  // all 64 bits
  for (const auto& item : queue) {
    EXPECT_EQ(item->Direction, carryServerToServer);
    EXPECT_EQ(item->IsFolder, 0);
    EXPECT_EQ(item->Source.Host, "127.0.0.1");
    EXPECT_EQ(item->Source.Port, QString::number(vs.Port));
    EXPECT_EQ(item->Source.User, vs.User);
    EXPECT_EQ(item->Source.Password, vs.Password);
    EXPECT_EQ(item->SrcPath, "/pub/");
    EXPECT_EQ(item->Source.LsOption, "-la");
    EXPECT_EQ(item->SrcTransferType, ftpTypeBinary);
    EXPECT_EQ(item->Source.Encryption, 3);
    EXPECT_EQ(item->Destination.Host, "127.0.0.1");
    EXPECT_EQ(item->Destination.Port, QString::number(py.Port));
    EXPECT_EQ(item->Destination.User, py.User);
    EXPECT_EQ(item->Destination.Password, py.Password);
    EXPECT_EQ(item->DestPath, "/in/");
    EXPECT_EQ(item->DestTransferType, ftpTypeAuto);
    EXPECT_EQ(item->Destination.Encryption, 3);
    EXPECT_TRUE(item->ResumeTransfer);  // either side's
    EXPECT_EQ(item->ImageIndex, ShellIcons().IconOf(item->FileName));
  }
  // Nothing was sent by either window.
  EXPECT_TRUE(LogLines(source, "> RNFR").isEmpty());
  EXPECT_TRUE(LogLines(target, "> RNFR").isEmpty());

  carrier->Queue().ClearQueue();  // the 5 GiB file stays where it is
  ActivateList(source);
  SelectItems(source, {"a.txt", "b.log"});
  DeliverNextDrag(source, ListViewport(target), {onIn});
  source->DragDrop->StartFileListDrag();
  WAIT_UNTIL(Queue().Queue().size() == 2, kWait);
  RunQueueToEnd();
  EXPECT_TRUE(Queue().Fail().empty());
  EXPECT_EQ(ReadFile(py.Root + "/in/a.txt"), Pattern(1000, 1));
  EXPECT_EQ(ReadFile(py.Root + "/in/b.log"), Pattern(2048, 2));
}

// Within one server: a drop on a folder item moves with one Move request and a refresh; with
// Ctrl held it is queued as a copy; beside its own items the drag is refused; a drag that ends
// without a drop does nothing.
TEST_F(RemoteDragDropTest, MovesWithinOneServerAndCopiesWithCtrl) {
  TRemoteExpForm* form = OpenFilledPyFtpd("/pub");
  ActivateList(form);
  SelectItems(form, {"a.txt", "b.log"});
  auto drag =
      DeliverNextDrag(form, ListViewport(form), {ItemPoint(form, "c.bin"), EmptyListPoint(form)});
  form->DragDrop->StartFileListDrag();
  EXPECT_EQ(drag->Answers, (QList<Qt::DropAction>{Qt::IgnoreAction, Qt::IgnoreAction}));
  EXPECT_EQ(drag->Result, Qt::IgnoreAction);
  EXPECT_FALSE(form->DragDrop->DraggingOut());
  QTest::qWait(50);
  EXPECT_TRUE(Queue().Queue().empty());
  EXPECT_TRUE(QFileInfo::exists(py.Root + "/pub/a.txt"));

  drag = DeliverNextDrag(form, ListViewport(form), {EmptyListPoint(form), ItemPoint(form, "sub")});
  form->DragDrop->StartFileListDrag();
  EXPECT_EQ(drag->Answers, (QList<Qt::DropAction>{Qt::IgnoreAction, Qt::MoveAction}));
  EXPECT_EQ(drag->Result, Qt::MoveAction);
  WAIT_UNTIL(RowOf(form, "a.txt") < 0 && Listed(form), kWait);
  EXPECT_EQ(ReadFile(py.Root + "/pub/sub/a.txt"), Pattern(1000, 1));
  EXPECT_EQ(ReadFile(py.Root + "/pub/sub/b.log"), Pattern(2048, 2));
  EXPECT_FALSE(QFileInfo::exists(py.Root + "/pub/a.txt"));
  EXPECT_EQ(LogLines(form, "> RNTO"),
            (QStringList{"> RNTO /pub/sub/a.txt", "> RNTO /pub/sub/b.log"}));
  EXPECT_EQ(RowOf(form, "b.log"), -1);  // the refresh after the move
  EXPECT_GE(RowOf(form, "c.bin"), 0);
  EXPECT_TRUE(Queue().Queue().empty());

  // Another style of the list (whose view resets its drop settings with the mode).
  form->SetViewStyle(TFileListView::vsSmallIcon);
  ActivateList(form);
  SelectItems(form, {"c.bin"});
  drag = DeliverNextDrag(form, ListViewport(form), {ItemPoint(form, "sub")}, Qt::ControlModifier);
  form->DragDrop->StartFileListDrag();
  EXPECT_EQ(drag->Result, Qt::CopyAction);
  WAIT_UNTIL(Queue().Queue().size() == 1, kWait);
  const TFTPCarryItem& copy = *Queue().Queue().front();
  EXPECT_EQ(copy.Direction, carryServerToServer);
  EXPECT_EQ(copy.SrcPath, "/pub/");
  EXPECT_EQ(copy.DestPath, "/pub/sub/");
  EXPECT_EQ(copy.Source.Port, copy.Destination.Port);
  EXPECT_TRUE(QFileInfo::exists(py.Root + "/pub/c.bin"));
  EXPECT_EQ(LogLines(form, "> RNTO").size(), 2);
  RunQueueToEnd();
  EXPECT_TRUE(Queue().Fail().empty());
  EXPECT_EQ(ReadFile(py.Root + "/pub/sub/c.bin"), Pattern(700, 3));
  EXPECT_EQ(ReadFile(py.Root + "/pub/c.bin"), Pattern(700, 3));
}

// A press on an item and a move of more than 4 pixels starts the drag; up to 4 it does not.
TEST_F(RemoteDragDropTest, APressAndAMoveOfMoreThanFourPixelsStartTheDrag) {
  TRemoteExpForm* form = OpenFilledPyFtpd("/pub");
  ActivateList(form);
  SelectItems(form, {"a.txt", "b.log"});
  auto drag = DeliverNextDrag(form, ListViewport(form), {EmptyListPoint(form)});
  QWidget* viewport = ListViewport(form);
  const QPoint start = ItemPoint(form, "b.log");
  const auto mouse = [&](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent e(type, p, viewport->mapToGlobal(p),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
  };
  mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
  EXPECT_TRUE(form->DragDrop->DragTracking());
  EXPECT_EQ(form->FileList->SelectedCount(), 2);  // the press keeps the selection for the drag
  mouse(QEvent::MouseMove, start + QPoint(2, 2), Qt::LeftButton);
  EXPECT_EQ(drag->Runs, 0);
  mouse(QEvent::MouseMove, start + QPoint(3, 2), Qt::LeftButton);
  EXPECT_EQ(drag->Runs, 1);
  EXPECT_EQ(drag->Names, (QStringList{"a.txt", "b.log"}));
  EXPECT_FALSE(form->DragDrop->DragTracking());
  EXPECT_EQ(dropModes, (QList<bool>{true, false}));

  // A press and a release without a drag select just the pressed item.
  mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, start, Qt::NoButton);
  EXPECT_FALSE(form->DragDrop->DragTracking());
  EXPECT_EQ(form->FileList->SelectedRows(), std::vector<int>{RowOf(form, "b.log")});
  EXPECT_EQ(drag->Runs, 1);

  // The tree: a press on the selected node, not the root, drags that folder.
  QWidget* treeViewport = TreeViewport(form);
  auto treeDrag = DeliverNextDrag(form, treeViewport, {QPoint(5, treeViewport->height() - 5)});
  const QPoint node = NodePoint(form, "/pub");
  QMouseEvent press(QEvent::MouseButtonPress, node, treeViewport->mapToGlobal(node), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(treeViewport, &press);
  EXPECT_TRUE(form->DragDrop->DragTracking());
  QMouseEvent move(QEvent::MouseMove, node + QPoint(0, 6), treeViewport->mapToGlobal(node),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(treeViewport, &move);
  EXPECT_EQ(treeDrag->Runs, 1);
  EXPECT_EQ(treeDrag->Names, QStringList{"pub"});
  EXPECT_EQ(treeDrag->SourceFolder, "/");
  EXPECT_FALSE(treeDrag->DraggingOutDuring);      // a tree drag may land beside the list's items
  EXPECT_EQ(treeDrag->Result, Qt::IgnoreAction);  // over no node
}

// Moves into the source folder itself, into a moved folder or below it, and moves while the
// client is busy are refused with their messages; nothing is sent or queued.
TEST_F(RemoteDragDropTest, RefusesMovesIntoThemselvesAndWhileBusy) {
  py = StartPyFtpd();
  FillServer(py.Root);
  Put(py.Root + "/big.bin", QByteArray());
  ASSERT_TRUE(QFile(py.Root + "/big.bin").resize(qint64(8) << 30));
  TRemoteExpForm* form = Open(py);
  Show(form, "/pub");
  form->FileList->SelectionModel()->clearSelection();

  // The selected tree folder onto empty space of the list that shows it.
  TMessageBoxSpy box;
  box.AnswerNext(QMessageBox::Ok);
  auto drag = DeliverNextDrag(form, ListViewport(form), {EmptyListPoint(form)});
  form->DragDrop->StartFolderTreeDrag();
  EXPECT_EQ(drag->Result, Qt::MoveAction);
  WAIT_UNTIL(box.Count == 1, kWait);
  EXPECT_EQ(box.Caption, "Remote Explorer");
  EXPECT_EQ(box.Text, "Destination folder is same with source folder");
  EXPECT_EQ(box.Icon, QMessageBox::Critical);

  // Folder /pub onto its subfolder /pub/sub, in the list and in the tree.
  for (const bool tree : {false, true}) {
    SCOPED_TRACE(tree ? "tree" : "list");
    TMessageBoxSpy sub;
    sub.AnswerNext(QMessageBox::Ok);
    drag = tree ? DeliverNextDrag(form, TreeViewport(form), {NodePoint(form, "/pub/sub")})
                : DeliverNextDrag(form, ListViewport(form), {ItemPoint(form, "sub")});
    form->DragDrop->StartFolderTreeDrag();
    WAIT_UNTIL(sub.Count == 1, kWait);
    EXPECT_EQ(sub.Text, "Destination folder is sub-folder of source folder");
    EXPECT_EQ(sub.Caption, "Remote Explorer");
    EXPECT_EQ(sub.Icon, QMessageBox::Critical);
    EXPECT_EQ(form->FileCommands->HighlightedNode(), nullptr);
  }

  // A folder of the list onto itself: the same message as the source folder.
  ActivateList(form);
  SelectItems(form, {"sub"});
  TMessageBoxSpy self;
  ASSERT_NO_FATAL_FAILURE(RefusedListDrag(form, ItemPoint(form, "sub"), self));
  EXPECT_EQ(self.Text, "Destination folder is same with source folder");

  // Busy: a long download runs.
  ASSERT_NO_FATAL_FAILURE(StartLongDownload(form, QStringLiteral("/big.bin")));
  TThreadedFTPClient* client = form->Client();
  SelectItems(form, {"a.txt"});
  TMessageBoxSpy busy;
  ASSERT_NO_FATAL_FAILURE(RefusedListDrag(form, ItemPoint(form, "sub"), busy));
  EXPECT_EQ(busy.Text, "FTP client is busy on other processing.");
  EXPECT_EQ(busy.Caption, "Remote Explorer");
  client->Abort();
  WAIT_UNTIL(!client->Busy, kWait);

  EXPECT_TRUE(LogLines(form, "> RNFR").isEmpty());
  EXPECT_TRUE(Queue().Queue().empty());
  EXPECT_TRUE(QFileInfo::exists(py.Root + "/pub/a.txt"));
  EXPECT_TRUE(QFileInfo::exists(py.Root + "/pub/sub/keep.txt"));
}

// Files from the desktop (a uri-list) dropped on a tree node become upload items into that
// folder; a path gone by the time the queue reaches it fails alone.
TEST_F(RemoteDragDropTest, DesktopFilesOnTheTreeBecomeUploadItems) {
  TRemoteExpForm* form = OpenFilledPyFtpd("/");
  form->Client()->TransferType = ftpTypeAuto;
  const QString local = temp->filePath(QStringLiteral("desk"));
  Put(local + "/notes.txt", Pattern(3000, 9));
  Put(local + "/photos/p1.jpg", Pattern(400, 10));
  Put(local + "/gone.bin", Pattern(10, 11));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(local + "/notes.txt"), QUrl::fromLocalFile(local + "/photos/"),
                QUrl::fromLocalFile(local + "/gone.bin"),
                QUrl(QStringLiteral("https://example.com/x"))});
  TDragTo drag{TreeViewport(form), &data};
  drag.Allowed = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  ASSERT_TRUE(drag.Enter(NodePoint(form, "/in")));
  EXPECT_EQ(drag.Over(NodePoint(form, "/in")), Qt::CopyAction);
  EXPECT_EQ(form->FileCommands->HighlightedNode(), NodeAt(form, "/in"));
  EXPECT_EQ(drag.Over(QPoint(5, TreeViewport(form)->height() - 5)), Qt::IgnoreAction);
  EXPECT_EQ(form->FileCommands->HighlightedNode(), nullptr);
  EXPECT_EQ(drag.Over(NodePoint(form, "/pub")), Qt::CopyAction);
  EXPECT_EQ(drag.Over(NodePoint(form, "/in")), Qt::CopyAction);
  EXPECT_EQ(drag.Drop(NodePoint(form, "/in")), Qt::CopyAction);
  EXPECT_EQ(form->FileCommands->HighlightedNode(), nullptr);
  WAIT_UNTIL(Queue().Queue().size() == 3, kWait);
  EXPECT_TRUE(carrier->isVisible());

  const auto& queue = Queue().Queue();
  const QString srcPath = QDir::toNativeSeparators(local) + QDir::separator();
  QStringList names;
  for (const auto& item : queue) {
    names << item->FileName;
    EXPECT_EQ(item->Direction, carryUpload);
    EXPECT_EQ(item->SrcPath, srcPath);
    EXPECT_TRUE(item->Source.Host.isEmpty());
    EXPECT_EQ(item->Destination.Host, "127.0.0.1");
    EXPECT_EQ(item->Destination.Port, QString::number(py.Port));
    EXPECT_EQ(item->Destination.User, py.User);
    EXPECT_EQ(item->Destination.Password, py.Password);
    EXPECT_EQ(item->DestPath, "/in/");
    EXPECT_EQ(item->DestTransferType, ftpTypeAuto);
  }
  EXPECT_EQ(names, (QStringList{"notes.txt", "photos", "gone.bin"}));
  EXPECT_EQ(queue[0]->IsFolder, 0);
  EXPECT_EQ(queue[0]->FileSize, 3000);
  EXPECT_EQ(queue[0]->TypeName, ShellIcons().TypeNameOf(QStringLiteral("notes.txt")));
  EXPECT_EQ(queue[1]->IsFolder, 1);
  EXPECT_EQ(queue[1]->FileSize, -1);
  EXPECT_EQ(queue[1]->ImageIndex, ShellIcons().FolderIcon());
  EXPECT_EQ(queue[1]->TypeName, ShellIcons().FolderTypeName());

  ASSERT_TRUE(QFile::remove(local + "/gone.bin"));
  RunQueueToEnd();
  ASSERT_EQ(Queue().Fail().size(), 1u);
  EXPECT_EQ(Queue().Fail().front().Item->FileName, "gone.bin");
  EXPECT_TRUE(Queue().Fail().front().ErrorMessage.contains("gone.bin"))
      << Queue().Fail().front().ErrorMessage.toStdString();
  EXPECT_EQ(ReadFile(py.Root + "/in/notes.txt"), Pattern(3000, 9));
  EXPECT_EQ(ReadFile(py.Root + "/in/photos/p1.jpg"), Pattern(400, 10));
  EXPECT_FALSE(QFileInfo::exists(py.Root + "/in/gone.bin"));
}

// Desktop files dropped beside the items of the shown folder: the items name the window's
// site book entry, and once the queue has carried them the window lists them by itself.
TEST_F(RemoteDragDropTest, QueuedUploadsShowInTheWindowThatShowsTheirFolder) {
  TRemoteExpForm* form = OpenFilledPyFtpd("/in");
  form->Client()->Endpoint.SiteKey = QStringLiteral("Sites\\Work\\py");
  const QString local = temp->filePath(QStringLiteral("desk"));
  Put(local + "/notes.txt", Pattern(3000, 9));
  Put(local + "/more.txt", Pattern(30, 8));
  EXPECT_LT(RowOf(form, "notes.txt"), 0);
  QMimeData data;
  data.setUrls(
      {QUrl::fromLocalFile(local + "/notes.txt"), QUrl::fromLocalFile(local + "/more.txt")});
  TDragTo drag{ListViewport(form), &data};
  ASSERT_TRUE(drag.Enter(EmptyListPoint(form)));
  EXPECT_EQ(drag.Over(EmptyListPoint(form)), Qt::CopyAction);
  EXPECT_EQ(drag.Drop(EmptyListPoint(form)), Qt::CopyAction);
  WAIT_UNTIL(Queue().Queue().size() == 2, kWait);
  for (const auto& item : Queue().Queue()) {
    EXPECT_EQ(item->DestPath, "/in/");
    EXPECT_EQ(item->Destination.SiteKey, "Sites\\Work\\py");
  }
  RunQueueToEnd();
  EXPECT_TRUE(Queue().Fail().empty());
  WAIT_UNTIL(RowOf(form, "notes.txt") >= 0 && RowOf(form, "more.txt") >= 0, kWait);
  EXPECT_EQ(form->Files->EntryAt(RowOf(form, "notes.txt"))->Size, 3000);
  EXPECT_GE(RowOf(form, "old.txt"), 0);
}

// Copy puts only a token on the clipboard; Paste into a folder of the same window queues a
// server-to-server copy; Paste follows its enable rule.
TEST_F(RemoteDragDropTest, CopyAndPasteOfRemoteItems) {
  TRemoteExpForm* form = OpenFilledPyFtpd("/pub");
  form->Client()->Endpoint.LsOption = QStringLiteral("-la");
  TRemoteExpActions* c = form->Commands;
  ActivateList(form);
  form->FileList->SelectionModel()->clearSelection();
  EXPECT_FALSE(form->Actions->IsEnabled(c->EditCopyAction));
  EXPECT_FALSE(form->Actions->IsEnabled(c->EditPasteAction));  // nothing on the clipboard

  SelectItems(form, {"a.txt", "b.log"});
  ASSERT_TRUE(form->Actions->Execute(c->EditCopyAction));
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(clip, nullptr);
  // Every program can read the clipboard: no format there holds the password or a name.
  EXPECT_EQ(clip->formats(), QStringList{RemoteFilesFormat()});
  for (const QString& format : clip->formats()) {
    const QByteArray bytes = clip->data(format);
    EXPECT_FALSE(bytes.contains(py.Password.toUtf8())) << format.toStdString();
    EXPECT_FALSE(bytes.contains("a.txt")) << format.toStdString();
  }
  const auto payload = GetOwnClipboardData(clip);
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(payload->SourceFolder, "/pub/");
  EXPECT_TRUE(payload->Source.LsOption.isEmpty());
  EXPECT_EQ(payload->Source.Password, py.Password);
  ASSERT_EQ(payload->Names.size(), 2u);
  EXPECT_EQ(payload->Names[1].Name, "b.log");
  EXPECT_EQ(payload->Names[1].Entry.Size, 2048);

  // Paste: one file selected disables it; one folder selected takes the items.
  SelectItems(form, {"c.bin"});
  EXPECT_FALSE(form->Actions->IsEnabled(c->EditPasteAction));
  SelectItems(form, {"sub", "c.bin"});
  EXPECT_FALSE(form->Actions->IsEnabled(c->EditPasteAction));
  SelectItems(form, {"sub"});
  ASSERT_TRUE(form->Actions->Execute(c->EditPasteAction));
  ASSERT_EQ(Queue().Queue().size(), 2u);
  EXPECT_TRUE(carrier->isVisible());
  for (const auto& item : Queue().Queue()) {
    EXPECT_EQ(item->Direction, carryServerToServer);
    EXPECT_EQ(item->SrcPath, "/pub/");
    EXPECT_EQ(item->DestPath, "/pub/sub/");
  }
  // Pasted into the folder the items come from: refused, as a move would be.
  form->FileList->SelectionModel()->clearSelection();
  TMessageBoxSpy same;
  same.AnswerNext(QMessageBox::Ok);
  ASSERT_TRUE(form->Actions->Execute(c->EditPasteAction));
  EXPECT_EQ(same.Text, "Destination folder is same with source folder");
  EXPECT_EQ(Queue().Queue().size(), 2u);
  RunQueueToEnd();
  EXPECT_TRUE(Queue().Fail().empty());
  EXPECT_EQ(ReadFile(py.Root + "/pub/sub/a.txt"), Pattern(1000, 1));
  EXPECT_EQ(ReadFile(py.Root + "/pub/sub/b.log"), Pattern(2048, 2));

  // The tree: Copy takes its folder, Paste goes to the right-clicked (highlighted) node.
  ActivateTree(form);
  ASSERT_TRUE(form->Actions->Execute(c->EditCopyAction));
  EXPECT_EQ(GetOwnClipboardData(QGuiApplication::clipboard()->mimeData())->SourceFolder, "/");
  form->FileCommands->SetHighlightedNode(NodeAt(form, "/in"));
  ASSERT_TRUE(form->Actions->Execute(c->EditPasteAction));
  WAIT_UNTIL(Queue().Queue().size() == 1, kWait);
  EXPECT_EQ(Queue().Queue().front()->FileName, "pub");
  EXPECT_EQ(Queue().Queue().front()->IsFolder, 1);
  EXPECT_EQ(Queue().Queue().front()->DestPath, "/in/");

  // Files the desktop copied are pasted as uploads into the one selected folder.
  carrier->Queue().ClearQueue();
  const QString local = temp->filePath(QStringLiteral("copied.txt"));
  Put(local, Pattern(77, 12));
  auto* files = new QMimeData;
  files->setUrls({QUrl::fromLocalFile(local)});
  QGuiApplication::clipboard()->setMimeData(files);
  ActivateList(form);
  SelectItems(form, {"sub"});
  ASSERT_TRUE(form->Actions->Execute(c->EditPasteAction));
  ASSERT_EQ(Queue().Queue().size(), 1u);
  EXPECT_EQ(Queue().Queue().front()->Direction, carryUpload);
  EXPECT_EQ(Queue().Queue().front()->FileName, "copied.txt");
  EXPECT_EQ(Queue().Queue().front()->FileSize, 77);
  EXPECT_EQ(Queue().Queue().front()->DestPath, "/pub/sub/");
}

// Data that is neither local files nor remote items of this process is refused everywhere.
TEST_F(RemoteDragDropTest, ForeignDataIsRefused) {
  TRemoteExpForm* form = OpenFilledPyFtpd("/pub");
  QMimeData text;
  text.setText(QStringLiteral("/pub/a.txt"));
  QMimeData stranger;  // the format, with a token of another running copy
  stranger.setData(RemoteFilesFormat(), "4242-abcdef:1");
  QMimeData web;
  web.setUrls({QUrl(QStringLiteral("https://example.com/a.txt"))});
  for (const QMimeData* data : {&text, &stranger, &web}) {
    SCOPED_TRACE(data->formats().join(',').toStdString());
    TDragTo list{ListViewport(form), data};
    list.Enter(ItemPoint(form, "sub"));
    EXPECT_EQ(list.Over(ItemPoint(form, "sub")), Qt::IgnoreAction);
    EXPECT_EQ(list.Over(EmptyListPoint(form)), Qt::IgnoreAction);
    EXPECT_EQ(list.Drop(ItemPoint(form, "sub")), Qt::IgnoreAction);
    TDragTo tree{TreeViewport(form), data};
    tree.Enter(NodePoint(form, "/in"));
    EXPECT_EQ(tree.Over(NodePoint(form, "/in")), Qt::IgnoreAction);
    EXPECT_EQ(tree.Drop(NodePoint(form, "/in")), Qt::IgnoreAction);
    EXPECT_EQ(form->DragDrop->DropEffectFor(Qt::ControlModifier, data), Qt::IgnoreAction);
  }
  QTest::qWait(50);
  EXPECT_TRUE(Queue().Queue().empty());
  EXPECT_FALSE(carrier->isVisible());
  EXPECT_TRUE(LogLines(form, "> RNFR").isEmpty());
}

// Between an SFTP window and an FTP one both ways (the queue relays each file from one session
// to the other), and from the desktop onto the SFTP window: the bytes arrive unchanged.
TEST_F(RemoteDragDropTest, FilesDraggedBetweenAnSftpAnFtpWindowAndTheDesktopArriveUnchanged) {
  qunsetenv("SSH_AUTH_SOCK");  // a key in the caller's agent must not log the test in
  SshdServer sshd;
  QString error;
  ASSERT_TRUE(sshd.Start(&error)) << error.toStdString();
  // The windows and the carriers read the key and the known host from this home's ~/.ssh.
  const QString home = temp->path() + QStringLiteral("/home");
  ASSERT_TRUE(sshd.WriteClientSshFolder(home + QStringLiteral("/.ssh")));
  ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/config")));
  const QByteArray savedHome = qgetenv("HOME");
  const QByteArray savedConfig = qgetenv("VORNALO_CONFIG_HOME");
  qputenv("HOME", QFile::encodeName(home));
  qputenv("VORNALO_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
  const auto restore = qScopeGuard([&] {
    qputenv("HOME", savedHome);
    qputenv("VORNALO_CONFIG_HOME", savedConfig);
  });

  const QString area = QFileInfo(sshd.RootPath()).canonicalFilePath() + QStringLiteral("/drop");
  ASSERT_TRUE(QDir().mkpath(area + QStringLiteral("/in")));
  Put(area + "/s1.bin", Pattern(70000, 7));
  Put(area + "/s2.txt", QByteArray("line one\nline two\r\n"));
  TSiteProperties* site = QuickSite(sshd.Port(), SshdServer::KeyUser(), QString(), kPlain);
  site->Protocol = TRemoteProtocol::Sftp;
  TRemoteExpForm* sftp = RemoteWindowTest::Open(site);
  sftp->resize(900, 600);
  TRemoteExpForm* ftp = OpenFilledPyFtpd("/");
  ASSERT_NE(Show(sftp, area), nullptr) << LogLines(sftp, QString()).join('\n').toStdString();

  // SFTP to FTP, onto a folder item.
  ActivateList(sftp);
  SelectItems(sftp, {"s1.bin", "s2.txt"});
  auto there = DeliverNextDrag(sftp, ListViewport(ftp), {ItemPoint(ftp, "in")});
  sftp->DragDrop->StartFileListDrag();
  EXPECT_EQ(there->Result, Qt::CopyAction);
  WAIT_UNTIL(Queue().Queue().size() == 2, kWait);
  for (const auto& item : Queue().Queue()) {
    EXPECT_EQ(item->Direction, carryServerToServer);
    EXPECT_EQ(item->Source.Protocol, TRemoteProtocol::Sftp);
    EXPECT_EQ(item->Destination.Protocol, TRemoteProtocol::Ftp);
  }
  RunQueueToEnd();
  EXPECT_TRUE(Queue().Fail().empty());
  EXPECT_EQ(ReadFile(py.Root + "/in/s1.bin"), Pattern(70000, 7));
  EXPECT_EQ(ReadFile(py.Root + "/in/s2.txt"), QByteArray("line one\nline two\r\n"));

  // FTP to SFTP, beside the items of the SFTP window's list.
  ASSERT_NE(Show(ftp, "/pub"), nullptr);
  ActivateList(ftp);
  SelectItems(ftp, {"a.txt", "c.bin"});
  auto back = DeliverNextDrag(ftp, ListViewport(sftp), {EmptyListPoint(sftp)});
  ftp->DragDrop->StartFileListDrag();
  EXPECT_EQ(back->Result, Qt::CopyAction);
  WAIT_UNTIL(Queue().Queue().size() == 2, kWait);
  RunQueueToEnd();
  EXPECT_TRUE(Queue().Fail().empty());
  EXPECT_EQ(ReadFile(area + "/a.txt"), Pattern(1000, 1));
  EXPECT_EQ(ReadFile(area + "/c.bin"), Pattern(700, 3));

  // Desktop files dropped beside the SFTP window's items: uploads through the queue, bytes as
  // they are (CR LF stays), and the window lists them once they landed.
  const QString desk = temp->filePath(QStringLiteral("desk-sftp"));
  Put(desk + "/up.txt", QByteArray("up\r\nhere\n"));
  Put(desk + "/dir/deep.bin", Pattern(5000, 13));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(desk + "/up.txt"), QUrl::fromLocalFile(desk + "/dir/")});
  TDragTo drop{ListViewport(sftp), &data};
  ASSERT_TRUE(drop.Enter(EmptyListPoint(sftp)));
  EXPECT_EQ(drop.Over(EmptyListPoint(sftp)), Qt::CopyAction);
  EXPECT_EQ(drop.Drop(EmptyListPoint(sftp)), Qt::CopyAction);
  WAIT_UNTIL(Queue().Queue().size() == 2, kWait);
  for (const auto& item : Queue().Queue()) {
    EXPECT_EQ(item->Direction, carryUpload);
    EXPECT_EQ(item->Destination.Protocol, TRemoteProtocol::Sftp);
  }
  RunQueueToEnd();
  EXPECT_TRUE(Queue().Fail().empty());
  EXPECT_EQ(ReadFile(area + "/up.txt"), QByteArray("up\r\nhere\n"));
  EXPECT_EQ(ReadFile(area + "/dir/deep.bin"), Pattern(5000, 13));
  WAIT_UNTIL(RowOf(sftp, "up.txt") >= 0 && RowOf(sftp, "dir") >= 0, kWait);
}
