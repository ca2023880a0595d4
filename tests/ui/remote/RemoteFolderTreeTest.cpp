#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include "RemoteWindowFixture.h"
#include "support/PyFtpdServer.h"
#include "support/ScriptedFtpServer.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/HistoryBox.h"
#include "ui/remote/RemoteExpForm.h"
#include "ui/remote/RemoteFolderBrowser.h"

using testsupport::PyFtpdServer;
using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

using namespace remotewindow;

// The remote folder tree in the user's hands: opening a folder lists it.
class RemoteFolderTreeTest : public RemoteWindowTest {
 protected:
  static QModelIndex IndexOf(TRemoteExpForm* form, TFolderTreeNode* node) {
    return form->FolderTree->IndexOf(node);
  }
  // Whether the view draws an expander beside the node: its branch area is not all one colour.
  static bool ArrowShown(TRemoteExpForm* form, TFolderTreeNode* node) {
    QTreeView* tree = form->FolderTreeView;
    const QRect item = tree->visualRect(IndexOf(form, node));
    if (!item.isValid()) return false;
    const QRect branch(item.left() - tree->indentation(), item.top(), tree->indentation(),
                       item.height());
    const QImage image = tree->viewport()->grab(branch).toImage();
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != image.pixel(0, 0)) return true;
      }
    }
    return false;
  }
  static TFolderListingState StateOf(TFolderTreeNode* node) { return node->Data().ListingState; }
  static bool ListedAndIdle(TRemoteExpForm* form, TFolderTreeNode* node) {
    return node->Data().Listing && StateOf(node) == TFolderListingState::None &&
           !form->Client()->Busy;
  }
  // A left click on the node's expander.
  static void ClickArrow(TRemoteExpForm* form, TFolderTreeNode* node) {
    QTreeView* tree = form->FolderTreeView;
    const QRect item = tree->visualRect(IndexOf(form, node));
    ASSERT_TRUE(item.isValid());
    const QPoint arrow(item.left() - tree->indentation() / 2, item.center().y());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, arrow);
  }
  // The tree gets the focus the way a click on it gives it; keys go to it.
  static void FocusTree(TRemoteExpForm* form) {
    form->activateWindow();
    form->FolderTreeView->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(
        PumpUntil([form] { return QApplication::focusWidget() == form->FolderTreeView; }, kWait));
  }
  int ErrorSounds() const { return int(sounds.count(kErrorWav)); }
};

TEST_F(RemoteFolderTreeTest, OpeningAFolderListsItAndShowsItsSubfoldersWithoutSelectingIt) {
  PyFtpdServer server;
  const TServerLogin login = StartServer(server);
  const QString longName = QStringLiteral("a-folder-name-long-enough-to-need-the-scroll-bar-") +
                           QString(60, QLatin1Char('x'));
  for (const char* folder : {"/pub/releases", "/docs", "/home/ftp/inbox", "/music/rock"}) {
    ASSERT_TRUE(QDir().mkpath(login.Root + folder));
  }
  ASSERT_TRUE(QDir().mkpath(login.Root + "/music/rock/" + longName));
  WriteFile(login.Root + "/pub/a.txt", 10);
  TRemoteExpForm* form = Open(QuickSite(login.Port, login.User, login.Password));
  WAIT_UNTIL(Listed(form), kWait);
  TFolderTreeNode* root = form->FolderTree->Root();
  TFolderTreeNode* pub = Child(root, "pub");
  TFolderTreeNode* docs = Child(root, "docs");
  TFolderTreeNode* home = Child(root, "home");
  ASSERT_TRUE(pub && docs && home);
  // The program opening every folder lists nothing, and no unlisted folder loses its expander
  // (unlisted folders may hold anything).
  form->FolderTreeView->expandAll();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->Client()->Busy);
  const int rootRows = form->Files->rowCount();
  for (TFolderTreeNode* node : {pub, docs, home}) {
    EXPECT_TRUE(ArrowShown(form, node)) << node->Text().toStdString();
    EXPECT_EQ(node->Data().Listing, nullptr);
  }

  // A folder made inside docs (not listed) shows docs open on it; deleted again, docs keeps
  // its expander.
  TFolderTreeNode* made = form->FolderTree->AddChildNode(docs, QStringLiteral("made"));
  form->FolderTreeView->expand(IndexOf(form, docs));
  ASSERT_TRUE(form->FolderTreeView->isExpanded(IndexOf(form, docs)));
  form->FolderTree->DeleteNode(made);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ArrowShown(form, docs));
  EXPECT_EQ(docs->Data().Listing, nullptr);

  // The arrow of pub: pub is listed and opens on its subfolder; the root stays selected and
  // shown, no history entry comes.
  ASSERT_NO_FATAL_FAILURE(ClickArrow(form, pub));
  EXPECT_NE(StateOf(pub), TFolderListingState::None) << "the listing is asked for at once";
  WAIT_UNTIL(ListedAndIdle(form, pub), kWait);
  ASSERT_NE(Child(pub, "releases"), nullptr);
  EXPECT_TRUE(form->FolderTreeView->isExpanded(IndexOf(form, pub)));
  EXPECT_TRUE(pub->Bold());
  EXPECT_EQ(form->SelectedNode(), root);
  EXPECT_EQ(form->Files->rowCount(), rootRows);
  EXPECT_EQ(form->HistoryBox->count(), 1);
  // releases is not listed yet: it keeps its expander after another folder is selected.
  TFolderTreeNode* releases = Child(pub, "releases");
  ASSERT_TRUE(form->Browser->SelectNode(docs));
  WAIT_UNTIL(Listed(form) && form->SelectedNode() == docs, kWait);
  EXPECT_TRUE(ArrowShown(form, releases));
  EXPECT_FALSE(ArrowShown(form, docs)) << "listed without subfolders";
  // pub, listed while opened, gets its history entry when it is first shown.
  ASSERT_TRUE(form->Browser->SelectNode(pub));
  WAIT_UNTIL(Listed(form) && form->SelectedNode() == pub, kWait);
  EXPECT_EQ(form->HistoryBox->count(), 3);
  EXPECT_EQ(form->HistoryBox->NodeAt(form->Browser->HistoryIndex), pub);
  EXPECT_EQ(form->Files->rowCount(), 2);

  // Keys on the focused tree: Right on home while the selection lists it opens it once its
  // listing has come.
  ASSERT_NO_FATAL_FAILURE(FocusTree(form));
  ASSERT_TRUE(form->Browser->SelectNode(home));
  ASSERT_TRUE(form->Client()->Busy);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_TRUE(ArrowShown(form, home)) << "the expander stays while the listing runs";
  WAIT_UNTIL(ListedAndIdle(form, home), kWait);
  TFolderTreeNode* ftp = Child(home, "ftp");
  ASSERT_NE(ftp, nullptr);
  WAIT_UNTIL(form->FolderTreeView->isExpanded(IndexOf(form, home)), kWait);
  // Right again steps to ftp (it selects it, which lists it); Right on ftp opens it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  WAIT_UNTIL(ListedAndIdle(form, ftp), kWait);
  EXPECT_EQ(form->SelectedNode(), ftp);
  ASSERT_NE(Child(ftp, "inbox"), nullptr);
  WAIT_UNTIL(form->FolderTreeView->isExpanded(IndexOf(form, ftp)), kWait);

  // A double-click on music selects it (which lists it) and opens it once listed.
  TFolderTreeNode* music = Child(root, "music");
  ASSERT_NE(music, nullptr);
  // What a real double-click sends: press, release, then the second press as a double-click.
  const QPoint onMusic = form->FolderTreeView->visualRect(IndexOf(form, music)).center();
  QWidget* viewport = form->FolderTreeView->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, onMusic);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, onMusic);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, onMusic);
  WAIT_UNTIL(ListedAndIdle(form, music), kWait);
  EXPECT_EQ(form->SelectedNode(), music);
  TFolderTreeNode* rock = Child(music, "rock");
  ASSERT_NE(rock, nullptr);
  WAIT_UNTIL(form->FolderTreeView->isExpanded(IndexOf(form, music)), kWait);

  // '*' on the root opens every folder the tree knows: the unlisted ones are listed one after
  // the other, none of them selected.
  TFolderTreeNode* inbox = Child(ftp, "inbox");
  ASSERT_TRUE(form->Browser->SelectNode(root));
  WAIT_UNTIL(Listed(form) && form->SelectedNode() == root, kWait);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Asterisk);
  WAIT_UNTIL(
      ListedAndIdle(form, releases) && ListedAndIdle(form, inbox) && ListedAndIdle(form, rock),
      kWait);
  EXPECT_EQ(form->SelectedNode(), root);
  EXPECT_FALSE(ArrowShown(form, inbox));
  EXPECT_FALSE(ArrowShown(form, releases));

  // A long name gets a horizontal scroll bar; Right on a folder without subfolders has nothing
  // to open and leaves the view where it is (a tree view scrolls sideways there).
  TFolderTreeNode* longFolder = Child(rock, longName);
  ASSERT_NE(longFolder, nullptr);
  QScrollBar* across = form->FolderTreeView->horizontalScrollBar();
  ASSERT_TRUE(form->Browser->SelectNode(longFolder));
  WAIT_UNTIL(Listed(form) && form->SelectedNode() == longFolder, kWait);
  EXPECT_GT(across->maximum(), 0);
  EXPECT_EQ(across->value(), 0);
  for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_EQ(across->value(), 0);
  EXPECT_EQ(form->SelectedNode(), longFolder);
  EXPECT_EQ(ErrorSounds(), 0);
}

// A scripted server that answers the listing of /slow late and refuses /bad: the busy state
// shows while it has not answered, an opening asked for meanwhile waits its turn, and a refused
// listing leaves the folder closed with its expander, to be tried again.
TEST_F(RemoteFolderTreeTest, BusyStateWhileListingAndAFailedListingKeepsTheFolderExpandable) {
  ScriptedFtpServer scripted;
  scripted.AnswerLogins();
  scripted.Always("PWD", "257 \"/\"\r\n");
  scripted.Always("CWD /slow", ScriptedReply().Delay(1500).Send("250 Ok.\r\n"));
  scripted.Always("CWD /bad", "550 Permission denied.\r\n");
  scripted.Always("CWD", "250 Ok.\r\n");
  scripted.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  const QByteArray listing =
      "drwxr-xr-x   2 u g      0 Jan 01  2024 slow\r\n"
      "drwxr-xr-x   2 u g      0 Jan 01  2024 bad\r\n"
      "-rw-r--r--   1 u g     10 Jan 01  2024 a.txt\r\n";
  scripted.Always("LIST",
                  ScriptedReply("150 Listing.\r\n").DataSend(listing).Send("226 Done.\r\n"));
  scripted.Always("QUIT", "221 Bye.\r\n");
  TSiteProperties* site = QuickSite(scripted.Port(), QStringLiteral("u"), QStringLiteral("p"));
  site->ListOption.clear();
  TRemoteExpForm* form = Open(site);
  WAIT_UNTIL(Listed(form), kWait);
  TFolderTreeNode* root = form->FolderTree->Root();
  form->FolderTreeView->expand(IndexOf(form, root));
  TFolderTreeNode* slow = Child(root, "slow");
  TFolderTreeNode* bad = Child(root, "bad");
  ASSERT_TRUE(slow && bad);

  ASSERT_NO_FATAL_FAILURE(ClickArrow(form, slow));
  // Nothing has come yet: the folder shows that it is being listed, and keeps its expander.
  EXPECT_FALSE(PumpUntil([&] { return !form->Client()->Busy; }, 300));
  const QModelIndex slowIndex = IndexOf(form, slow);
  EXPECT_EQ(StateOf(slow), TFolderListingState::Running);
  EXPECT_TRUE(slowIndex.data(Qt::ToolTipRole).toString().endsWith(QStringLiteral("Listing...")));
  EXPECT_NE(slowIndex.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
            IndexOf(form, bad).data(Qt::DecorationRole).value<QIcon>().cacheKey());
  EXPECT_TRUE(ArrowShown(form, slow));

  // bad is opened while the connection is busy: it waits, then its listing is refused.
  ASSERT_NO_FATAL_FAILURE(ClickArrow(form, bad));
  EXPECT_EQ(StateOf(bad), TFolderListingState::Waiting);
  EXPECT_TRUE(
      IndexOf(form, bad).data(Qt::ToolTipRole).toString().contains(QStringLiteral("Waiting")));
  WAIT_UNTIL(ListedAndIdle(form, slow), kWait);
  WAIT_UNTIL(StateOf(bad) == TFolderListingState::None && !form->Client()->Busy, kWait);
  EXPECT_EQ(bad->Data().Listing, nullptr);
  EXPECT_FALSE(form->FolderTreeView->isExpanded(IndexOf(form, bad)));
  EXPECT_TRUE(ArrowShown(form, bad));
  EXPECT_EQ(ErrorSounds(), 1);
  EXPECT_EQ(form->SelectedNode(), root);
  EXPECT_EQ(form->Files->rowCount(), 3);
  // slow came and opened on its subfolders.
  EXPECT_TRUE(form->FolderTreeView->isExpanded(IndexOf(form, slow)));
  EXPECT_NE(Child(slow, "bad"), nullptr);

  // It may be tried again.
  ASSERT_NO_FATAL_FAILURE(ClickArrow(form, bad));
  WAIT_UNTIL(ErrorSounds() == 2, kWait);
  WAIT_UNTIL(StateOf(bad) == TFolderListingState::None && !form->Client()->Busy, kWait);
  EXPECT_TRUE(ArrowShown(form, bad));
}

}  // namespace
