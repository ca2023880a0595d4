/*
 * Drives the remote explorer window against live pyftpd and vsftpd servers and a scripted FTP
 * server, checking what the window shows, logs, plays, stores and sends. The fixture builds on
 * RemoteWindowTest and also records the main bar's tab calls in `tabs`, so tests can check when
 * tabs come and go. Each test opens windows, waits on conditions while the event loop runs, and
 * acts through the window's actions, browser and signals. A handler for a modal dialog is queued
 * with WhenModal before the step that opens the dialog, because that step blocks until the dialog
 * closes.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "RemoteWindowFixture.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/common/Color.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryKey.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SiteProperties.h"
#include "support/PyFtpdServer.h"
#include "support/ScriptedFtpServer.h"
#include "support/VsftpdServer.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/HistoryBox.h"
#include "ui/remote/LogPane.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/remote/RemoteExpForm.h"
#include "ui/remote/RemoteFolderBrowser.h"
#include "ui/remote/RemoteStatusBar.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/sitebook/SiteBookNode.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/InputForm.h"
#include "ui/widgets/MainBarTabs.h"
#include "ui/widgets/MessageBar.h"
#include "ui/widgets/PaneTitleBar.h"
#include "ui/widgets/QrvLogDisp.h"
#include "ui/widgets/RemoteExpList.h"
#include "ui/widgets/RemoteExplorerFactory.h"

using testsupport::PyFtpdServer;
using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;
using testsupport::VsftpdServer;

namespace {

using namespace remotewindow;

// The main bar's tab calls recorded.
class RemoteExpFormTest : public RemoteWindowTest {
 protected:
  // The base SetUp runs first. The three hooks are then replaced, so every add, remove and select
  // reaches `tabs` as a string in call order.
  void SetUp() override {
    RemoteWindowTest::SetUp();
    MainBarTabs().Add = [this](const QString& host, TRemoteExplorer*) { tabs << "add " + host; };
    MainBarTabs().Remove = [this](TRemoteExplorer*) { tabs << QStringLiteral("remove"); };
    MainBarTabs().Select = [this](TRemoteExplorer* e) {
      // A null explorer is recorded as "select none"; a real one is recorded by its connection
      // label.
      tabs << (e != nullptr ? "select " + e->ConnectionLabel() : QStringLiteral("select none"));
    };
  }
  // The hooks and the factory creator are reset after the base TearDown. They capture `this` or
  // locals of a test, and must not outlive it.
  void TearDown() override {
    RemoteWindowTest::TearDown();
    MainBarTabs() = TMainBarTabs();
    RemoteExplorerFactory::SetCreator({});
  }

  // The tree is sized for the status texts checked below. The root holds pub, docs, home and the
  // link latest, plus readme.txt of 10 bytes: "4 folders, 1 file, 0.0 KB", 5 rows. pub holds
  // releases and 1000 + 2048 + 5000 = 8048 bytes in 3 files, and 8048 / 1024 rounds to 7.9 KB.
  void StartPyFtpd() {
    QString error;
    ASSERT_TRUE(server.Start(&error)) << error.toStdString();
    const QString root = server.RootPath();
    WriteFile(root + "/pub/a.txt", 1000);
    WriteFile(root + "/pub/b.log", 2048);
    WriteFile(root + "/pub/c.bin", 5000);
    QDir().mkpath(root + "/pub/releases");
    QDir().mkpath(root + "/docs");
    QDir().mkpath(root + "/home/ftp/inbox");
    WriteFile(root + "/readme.txt", 10);
    // The link target is relative, so latest resolves to pub inside the server's root wherever
    // that root lives.
    ASSERT_TRUE(QFile::link(QStringLiteral("pub"), root + "/latest"));
  }

  // Started only by StartPyFtpd; tests that use vsftpd or the scripted server leave it unstarted.
  PyFtpdServer server;
  QStringList tabs;
};

// Explorers opened one after another step right and up from the last, so none hides another.
TEST_F(RemoteExpFormTest, NewExplorersCascadeFromTheLastOne) {
  StartPyFtpd();
  TRemoteExpForm* first =
      Open(QuickSite(server.Port(), PyFtpdServer::User(), PyFtpdServer::Password()));
  TRemoteExpForm* second =
      Open(QuickSite(server.Port(), PyFtpdServer::User(), PyFtpdServer::Password()));
  // The check waits until the second window is exposed, so both frame positions come from windows
  // the window system has placed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
  EXPECT_EQ(second->frameGeometry().topLeft(),
            first->frameGeometry().topLeft() +
                QPoint(TRemoteExpForm::kCascadeStep, -TRemoteExpForm::kCascadeStep));
  CloseWindows();
}

// A site from the book gives its name to the main bar's tab; the title still says where.
TEST_F(RemoteExpFormTest, ASiteFromTheBookNamesItsTab) {
  StartPyFtpd();
  std::unique_ptr<TSiteBookNode> node(TSiteBookNode::NewSite(QStringLiteral("Work server")));
  TSiteProperties* site = node->Data.SiteRecord.get();
  site->HostName = QStringLiteral("127.0.0.1");
  site->Port = server.Port();
  site->UserName = PyFtpdServer::User();
  site->Password = PyFtpdServer::Password();
  // One login attempt and no relogin delay.
  site->LoginRetry = 1;
  site->ReloginDelay = 0;
  TRemoteExpForm* form = Open(site);
  // The tab is added when the window opens, before the login ends, and it carries the book's site
  // name.
  ASSERT_FALSE(tabs.isEmpty());
  EXPECT_EQ(tabs.first(), QStringLiteral("add Work server"));
  WAIT_UNTIL(Listed(form), kWait);
  // The label still names user, host, port and folder, even though the tab uses the site name.
  EXPECT_EQ(form->ConnectionLabel(), QStringLiteral("[vornalo@127.0.0.1:%1/]").arg(server.Port()));
  CloseWindows();
}

TEST_F(RemoteExpFormTest, LoginAtTheRootListsLazilyWithHistoryLinksAndLabels) {
  StartPyFtpd();
  TRemoteExpForm* form =
      Open(QuickSite(server.Port(), PyFtpdServer::User(), PyFtpdServer::Password()));
  // The port tells two windows on one host apart; the tab names who is logged in where.
  const QString port = QString::number(server.Port());
  // Before the login the title knows only host and port; after the listing it carries the user and
  // the folder.
  EXPECT_EQ(form->windowTitle(), "Remote Explorer [127.0.0.1:" + port + "]");
  ASSERT_FALSE(tabs.isEmpty());
  EXPECT_EQ(tabs.first(), "add vornalo@127.0.0.1:" + port);
  WAIT_UNTIL(Listed(form), kWait);

  TFolderTreeNode* root = form->FolderTree->Root();
  EXPECT_EQ(form->SelectedNode(), root);
  EXPECT_TRUE(root->Bold());
  ASSERT_NE(Child(root, "pub"), nullptr);
  ASSERT_NE(Child(root, "latest"), nullptr);
  EXPECT_TRUE(Child(root, "latest")->IsLink());             // a link to a folder is a folder
  EXPECT_EQ(Child(root, "docs")->Data().Listing, nullptr);  // not listed before it is opened
  EXPECT_EQ(form->ConnectionLabel(), "[vornalo@127.0.0.1:" + port + "/]");
  EXPECT_EQ(form->windowTitle(), "Remote Explorer [vornalo@127.0.0.1:" + port + "/]");
  EXPECT_EQ(form->HistoryBox->count(), 1);
  EXPECT_EQ(form->FolderTitle->text(), QStringLiteral("  Folders [/]"));
  EXPECT_EQ(form->FileTitle->text(), QStringLiteral("  Files [/][*.*]"));
  EXPECT_EQ(form->FileStatusPanel1->text(), QStringLiteral("4 folders, 1 file, 0.0 KB"));
  // "% Idle" comes just after the listing's done handler.
  WAIT_UNTIL(form->WindowStatusBar->StatusPanel()->Text() == QStringLiteral("Idle"), kWait);

  // Opening pub lists it once; going back by the history box lists nothing.
  TFolderTreeNode* pub = Child(root, "pub");
  // pub is not listed yet, so selecting it sends a listing and the history grows to two entries.
  ASSERT_TRUE(form->Browser->SelectNode(pub));
  WAIT_UNTIL(Listed(form) && form->SelectedNode() == pub, kWait);
  EXPECT_EQ(form->HistoryBox->count(), 2);
  EXPECT_EQ(form->Browser->HistoryIndex, 1);
  EXPECT_EQ(form->FileStatusPanel1->text(), QStringLiteral("1 folder, 3 files, 7.9 KB"));
  EXPECT_EQ(form->ConnectionLabel(), "[vornalo@127.0.0.1:" + port + "/pub]");
  const int linesBefore = form->LogPane->LogDisp->LineCount();
  // The root already has its listing, so going back sends nothing, and the log's line count stays
  // the same.
  form->Browser->HistoryPicked(0);
  EXPECT_EQ(form->SelectedNode(), root);
  EXPECT_EQ(form->Browser->HistoryIndex, 0);
  EXPECT_EQ(form->LogPane->LogDisp->LineCount(), linesBefore);
  EXPECT_EQ(form->Files->rowCount(), 5);
  // At the root this action leaves the selection where it is.
  form->Actions->Execute(form->Commands->FileUpOneLevelAction);  // the root has no parent
  EXPECT_EQ(form->SelectedNode(), root);

  // Log colours: a refused command's reply red, the command blue.
  form->Client()->LocalFileName = QStringLiteral("CWD /no-such-folder");
  // Quote sends the text held in LocalFileName as a raw command. The server refuses the CWD with a
  // 550 reply.
  form->Client()->Quote();
  WAIT_UNTIL(!form->Client()->Busy, kWait);
  TqrvLogDisp* log = form->LogPane->LogDisp;
  int replyLine = -1;
  int commandLine = -1;
  // The scan keeps the last match of each kind.
  for (int i = 0; i < log->LineCount(); ++i) {
    if (log->Line(i).startsWith(QStringLiteral("< 550"))) replyLine = i;
    if (log->Line(i) == QStringLiteral("> CWD /no-such-folder")) commandLine = i;
  }
  ASSERT_GE(replyLine, 0);
  ASSERT_GE(commandLine, 0);
  EXPECT_EQ(log->LineColor(replyLine), clRed);
  EXPECT_EQ(log->LineColor(commandLine), clBlue);
}

TEST_F(RemoteExpFormTest, LoginFolderBelowTheRootBuildsItsPathAndTiesItWhenTheParentIsListed) {
  StartPyFtpd();
  TSiteProperties* site = QuickSite(server.Port(), PyFtpdServer::User(), PyFtpdServer::Password());
  // With these settings the login goes straight to /home/ftp. This creates the home and ftp nodes
  // while home itself has no listing yet.
  site->RememberLastVisitFolder = true;
  site->InitialFolder = QStringLiteral("/home/ftp");
  TRemoteExpForm* form = Open(site);
  WAIT_UNTIL(Listed(form), kWait);
  TFolderTreeNode* home = Child(form->FolderTree->Root(), "home");
  ASSERT_NE(home, nullptr);
  TFolderTreeNode* ftp = Child(home, "ftp");
  ASSERT_EQ(form->SelectedNode(), ftp);
  EXPECT_TRUE(ftp->Bold());
  EXPECT_FALSE(home->Bold());
  // Listing home must tie its entry "ftp" to the node already in the tree instead of adding a
  // second ftp child.
  ASSERT_TRUE(form->Browser->SelectNode(home));
  WAIT_UNTIL(Listed(form) && form->SelectedNode() == home, kWait);
  ASSERT_EQ(home->ChildCount(), 1);
  EXPECT_EQ(home->Child(0), ftp);  // the existing node, with its listing and bold state
  EXPECT_TRUE(ftp->Bold());
  ASSERT_NE(ftp->Data().Entry, nullptr);
  EXPECT_EQ(ftp->Data().Entry->Data, ftp);
  // Up One Level goes to the root.
  form->Actions->Execute(form->Commands->FileUpOneLevelAction);
  // Up One Level from home goes to the root.
  WAIT_UNTIL(Listed(form) && form->SelectedNode() == form->FolderTree->Root(), kWait);
}

TEST_F(RemoteExpFormTest, FilterSortAndSelectionStatusFollowTheCommands) {
  StartPyFtpd();
  TRemoteExpForm* form =
      Open(QuickSite(server.Port(), PyFtpdServer::User(), PyFtpdServer::Password()));
  WAIT_UNTIL(Listed(form), kWait);
  ASSERT_TRUE(form->Browser->SelectNode(Child(form->FolderTree->Root(), "pub")));
  // Four rows: the releases folder and the three files.
  WAIT_UNTIL(Listed(form) && form->Files->rowCount() == 4, kWait);

  // The filter dialog is modal, so its handler is queued before Execute opens it.
  WhenModal<TInputForm>([](TInputForm* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Filtering"));
    EXPECT_EQ(dialog->InputEdit->text(), QStringLiteral("*.*"));
    dialog->InputEdit->setText(QStringLiteral("*.txt;*.log"));
    dialog->OkButton->click();
  });
  form->Actions->Execute(form->Commands->FileFilteringAction);
  // 1000 + 2048 = 3048 bytes, and 3048 / 1024 shows as 3.0 KB.
  EXPECT_EQ(form->Files->rowCount(), 3);  // the folder and two matching files
  EXPECT_EQ(form->FileTitle->text(), QStringLiteral("  Files [/pub][*.txt;*.log]"));
  EXPECT_EQ(form->FileStatusPanel1->text(), QStringLiteral("1 folder, 2 files, 3.0 KB"));

  // Header clicks in the details style: size ascending, then descending.
  form->SetViewStyle(TFileListView::vsReport);
  // If the action is not yet checked, the comma expression runs UpdateActions and then checks
  // again.
  EXPECT_TRUE(form->Commands->ViewDetailsAction->isChecked() ||
              (form->Actions->UpdateActions(), form->Commands->ViewDetailsAction->isChecked()));
  // A click on view column 1 sorts by model column 2, and a second click negates it. Ascending
  // puts releases before a.txt; descending puts b.log, the larger of the two files, first.
  Q_EMIT form->FileList->HeaderClicked(1);
  EXPECT_EQ(form->Files->SortColumn(), 2);
  EXPECT_EQ(form->Files->EntryAt(0)->Name, QStringLiteral("releases"));
  EXPECT_EQ(form->Files->EntryAt(1)->Name, QStringLiteral("a.txt"));
  Q_EMIT form->FileList->HeaderClicked(1);
  EXPECT_EQ(form->Files->SortColumn(), -2);
  EXPECT_EQ(form->Files->EntryAt(0)->Name, QStringLiteral("b.log"));
  form->Actions->Execute(form->Commands->ViewArrangeIconsbyNameAction);
  EXPECT_EQ(form->Files->SortColumn(), 1);
  form->Actions->UpdateActions();
  EXPECT_TRUE(form->Commands->ViewArrangeIconsbyNameAction->isChecked());

  // Two files and the folder selected.
  form->Actions->Execute(form->Commands->EditSelectAllAction);
  // Select All takes all three rows: releases plus the two files, 3.0 KB.
  EXPECT_EQ(form->FileStatusPanel2->text(), QStringLiteral("1 folder, 2 files selected, 3.0 KB"));
  // Inverting a full selection leaves nothing selected, so the panel is empty.
  form->Actions->Execute(form->Commands->EditInvertSelectionAction);
  EXPECT_EQ(form->FileStatusPanel2->text(), QString());
  EXPECT_EQ(form->Browser->Selection().SelectedFiles(), 0);
}

TEST_F(RemoteExpFormTest, LoginPromptAsksForAMissingPasswordAndCancelEndsTheLogin) {
  StartPyFtpd();
  // The password prompt opens during Open, so its handler is queued first.
  WhenModal<TInputForm>([](TInputForm* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Authenticate"));
    EXPECT_EQ(dialog->PromptLabel->text(), QStringLiteral("Password:"));
    EXPECT_EQ(dialog->InputEdit->echoMode(), QLineEdit::Password);
    dialog->InputEdit->setText(PyFtpdServer::Password());
    dialog->OkButton->click();
  });
  TRemoteExpForm* form = Open(QuickSite(server.Port(), PyFtpdServer::User(), QString()));
  WAIT_UNTIL(Listed(form), kWait);

  // The window stays with the reason; Reconnect asks again.
  WhenModal<TInputForm>([](TInputForm* dialog) { dialog->CancelButton->click(); });
  // The guard on isNull keeps the wait from dereferencing a window that closed itself.
  QPointer<TRemoteExpForm> canceled =
      Open(QuickSite(server.Port(), PyFtpdServer::User(), QString()));
  WAIT_UNTIL(canceled.isNull() || !canceled->MessageBar->isHidden(), kWait);
  ASSERT_FALSE(canceled.isNull());
  EXPECT_EQ(canceled->MessageBar->Text(), QStringLiteral("Login canceled"));
  // The first window logged in, so only the canceled login plays the error sound.
  EXPECT_EQ(sounds.count(QStringLiteral("test-error.wav")), 1);
}

// What the window sends at login comes from the site and the login prompt: a remembered folder
// holding a line break is left out (the log says why; the login goes on in the server's own
// folder), and a password pasted with a line break is refused in the prompt, which keeps it
// for the user to mend.
TEST_F(RemoteExpFormTest, LoginInputsWithALineBreakNeverReachTheServer) {
  // Every command gets a fixed reply, and LIST sends an empty listing. The test checks only what
  // the server receives.
  ScriptedFtpServer scripted;
  scripted.AnswerLogins();
  scripted.Always("PWD", "257 \"/\"\r\n");
  scripted.Always("CWD", "250 Ok.\r\n");
  scripted.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  scripted.Always("LIST",
                  ScriptedReply("150 Listing.\r\n").DataSend(QByteArray()).Send("226 Done.\r\n"));
  scripted.Always("QUIT", "221 Bye.\r\n");
  TSiteProperties* site = QuickSite(scripted.Port(), QStringLiteral("u"), QString());
  site->ListOption.clear();
  site->RememberLastVisitFolder = true;
  // If sent as is, this folder would put a DELE command on the wire after the CWD.
  site->InitialFolder = QStringLiteral("/pub\r\nDELE keep.txt");
  const QString pasted = QStringLiteral("p\r\nDELE keep.txt");
  QStringList messages;
  bool kept = false;
  WhenModal<TInputForm>([&](TInputForm* dialog) {
    // The steps run in an inner lambda so that a failed ASSERT leaves only the lambda. The reject
    // below still closes the prompt.
    [&] {
      // The window opening behind the prompt may take the activation first.
      dialog->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      // Focus can reach the input field a little after the dialog becomes active.
      PumpUntil([dialog] { return QApplication::focusWidget() == dialog->InputEdit; }, 2000);
      ASSERT_EQ(QApplication::focusWidget(), dialog->InputEdit);
      // The password containing a line break arrives by Ctrl+V from the clipboard.
      QApplication::clipboard()->setText(pasted);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
      // Return makes the prompt refuse the password in a modal message box, so that box's handler
      // is queued first.
      WhenModal<QMessageBox>([&messages](QMessageBox* box) {
        messages << box->text();
        box->button(QMessageBox::Ok)->click();
      });
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      // The prompt must still be open with the pasted text unchanged.
      kept = dialog->isVisible() && dialog->InputEdit->text() == pasted;
      // A password without a line break then completes the login.
      dialog->InputEdit->setText(QStringLiteral("p"));
      dialog->OkButton->click();
    }();
    if (dialog->isVisible()) dialog->reject();  // a failed step must not hang the test
  });
  QPointer<TRemoteExpForm> form = Open(site);
  WAIT_UNTIL(form.isNull() || Listed(form), kWait);
  ASSERT_FALSE(form.isNull()) << "the login was given up";
  EXPECT_EQ(messages,
            QStringList{QStringLiteral("The password cannot be used: it contains a line break")});
  EXPECT_TRUE(kept);
  EXPECT_TRUE(scripted.Received().contains(QStringLiteral("PASS p")));
  // No received command may carry the injected DELE or the folder from the site.
  for (const QString& line : scripted.Received()) {
    EXPECT_FALSE(line.contains(QLatin1String("DELE")) || line.startsWith(QLatin1String("CWD /pub")))
        << line.toStdString();
  }
  EXPECT_EQ(LogLines(form, QStringLiteral("! The initial folder")),
            QStringList{QStringLiteral(
                "! The initial folder cannot be used: the name contains a line break")});
  EXPECT_EQ(form->SelectedNode(), form->FolderTree->Root());
}

// A failed login leaves the window and its log; the bar says why, the error sound plays, and
// no dialog interrupts. The tabs go with the windows when the user closes them.
TEST_F(RemoteExpFormTest, FailedLoginsKeepTheWindowWithTheReasonAndTheErrorSound) {
  StartPyFtpd();
  QPointer<TRemoteExpForm> wrong =
      Open(QuickSite(server.Port(), PyFtpdServer::User(), QStringLiteral("not-it")));
  // Port 1 on a name under .invalid, a top-level name that never resolves, so the login fails at
  // the lookup.
  TSiteProperties* nowhere = QuickSite(1, QStringLiteral("anonymous"), QString());
  nowhere->HostName = QStringLiteral("no-such-host.invalid");
  QPointer<TRemoteExpForm> unresolved = Open(nowhere);
  // Both logins run at once; the loop waits until each window has a message and is idle.
  for (const QPointer<TRemoteExpForm>& form : {wrong, unresolved}) {
    WAIT_UNTIL(form.isNull() || (!form->MessageBar->isHidden() && !form->Client()->Busy), kWait);
    ASSERT_FALSE(form.isNull()) << "the window closed itself";
  }
  EXPECT_TRUE(wrong->MessageBar->Text().startsWith(QLatin1String("Login incorrect")))
      << wrong->MessageBar->Text().toStdString();
  EXPECT_EQ(unresolved->MessageBar->Text(), QStringLiteral("Host not found: no-such-host.invalid"));
  EXPECT_EQ(LogLines(unresolved, QStringLiteral("! ")),
            QStringList{QStringLiteral("! Host not found")});
  // Exactly one error sound per failed window.
  EXPECT_EQ(sounds,
            (QStringList{QStringLiteral("test-error.wav"), QStringLiteral("test-error.wav")}));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Tabs are removed only when the user closes the windows, not when a login fails.
  EXPECT_EQ(tabs.count(QStringLiteral("remove")), 0);
  CloseWindows();
  EXPECT_EQ(tabs.count(QStringLiteral("remove")), 2);
}

// The download is 2000 MiB so it is still running when the window closes.
TEST_F(RemoteExpFormTest, TheTreeRefusesAnotherFolderWhileBusyAndClosingStopsALongDownload) {
  StartPyFtpd();
  WriteFile(server.RootPath() + "/big.bin", qint64(2000) * 1024 * 1024);
  TRemoteExpForm* form =
      Open(QuickSite(server.Port(), PyFtpdServer::User(), PyFtpdServer::Password()));
  // form is a raw pointer to a window that deletes itself on close; the QPointer tells when that
  // has happened.
  QPointer<TRemoteExpForm> guard = form;
  WAIT_UNTIL(Listed(form), kWait);
  QTemporaryDir local;
  ASSERT_NO_FATAL_FAILURE(StartLongDownload(form, QStringLiteral("/big.bin"),
                                            local.filePath(QStringLiteral("big.bin"))));
  TFolderTreeNode* pub = Child(form->FolderTree->Root(), "pub");
  // While the download runs the browser refuses the selection and keeps the root.
  EXPECT_FALSE(form->Browser->SelectNode(pub));
  EXPECT_EQ(form->SelectedNode(), form->FolderTree->Root());
  form->Actions->UpdateActions();
  EXPECT_FALSE(form->Commands->ViewRefreshAction->isEnabled());
  EXPECT_TRUE(form->Commands->ToolAbortAction->isEnabled());
  // The bytes arrive in a part file beside the target until the file is whole.
  const auto arrived = [&local] {
    // Hidden files are counted too, so the part file's bytes are found whatever its name.
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(local.path()).entryInfoList(QDir::Files | QDir::Hidden))
      bytes += f.size();
    return bytes;
  };
  WAIT_UNTIL(arrived() > 0, kWait);

  form->close();
  // close returns while the worker still runs, so the window still exists at this point.
  EXPECT_FALSE(guard.isNull());  // the window waits for its worker
  EXPECT_FALSE(form->ThreadEnded());
  WAIT_UNTIL(guard.isNull(), kWait);
  // Fewer bytes than the whole file prove the close stopped the download.
  EXPECT_LT(arrived(), qint64(2000) * 1024 * 1024);
  EXPECT_FALSE(QFileInfo::exists(local.filePath(QStringLiteral("big.bin"))))
      << "an interrupted download never takes the target's name";
}

// The site book's Connect opens the window; its layout and the site's last folder are stored
// in the site's key when it closes, and come back with the next window.
TEST_F(RemoteExpFormTest, LayoutRoundTripsThroughTheSiteKeyAndAForgottenSiteWritesNothing) {
  StartPyFtpd();
  RegistryStore store;
  // The book site is written into the store, and its key path is returned for the reads below.
  const QString key =
      AddBookSite(store, server.Port(), PyFtpdServer::User(), PyFtpdServer::Password());
  {
    RegistryKey k(store);
    ASSERT_TRUE(k.OpenKey(key, false));
    k.WriteString(QStringLiteral("ViewStyle"), QStringLiteral("not a number"));  // skipped
    k.CloseKey();
  }
  TSiteBookForm book(store);
  // The book's Connect goes through the fixture's Open with the same store, so the window reads
  // and writes the site's key there.
  RemoteExplorerFactory::SetCreator([this, &store](QWidget*, TSiteProperties* record) {
    TRemoteExpForm* form = Open(record, store);
    return static_cast<TRemoteExplorer*>(form);
  });
  const QList<QTreeWidgetItem*> found = book.SiteBookTreeView->findItems(
      QStringLiteral("Local"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(found.size(), 1);
  book.SiteBookTreeView->setCurrentItem(found.first());
  // The book's Connect must open exactly one window for the selected site.
  ASSERT_TRUE(book.Actions->Execute(book.FileConnectAction));
  ASSERT_EQ(forms.size(), 1);
  QPointer<TRemoteExpForm> form = forms.last();
  EXPECT_EQ(form->ViewStyle(), int(TFileListView::vsList));  // the bad value kept the default
  WAIT_UNTIL(Listed(form), kWait);
  ASSERT_TRUE(form->Browser->SelectNode(Child(form->FolderTree->Root(), "pub")));
  WAIT_UNTIL(Listed(form) && form->SelectedNode()->Text() == "pub", kWait);
  // Each change below is written to the site key when the window closes.
  form->SetViewStyle(TFileListView::vsReport);
  form->SetSortColumn(-2);
  form->FileList->SetColumnWidth(0, 222);
  form->Actions->Execute(form->Commands->ViewQuoteCmdPanelAction);
  form->Actions->Execute(form->Commands->ToolResumingTransferAction);
  form->close();
  WAIT_UNTIL(form.isNull(), kWait);

  RegistryKey k(store);
  ASSERT_TRUE(k.OpenKey(key, false));
  qint32 value = 0;
  // vsReport is stored as 3.
  EXPECT_TRUE(k.ReadInteger(QStringLiteral("ViewStyle"), value) && value == 3);
  EXPECT_TRUE(k.ReadInteger(QStringLiteral("SortColumn"), value) && value == -2);
  EXPECT_TRUE(k.ReadInteger(QStringLiteral("NameColumnWidth"), value) && value == 222);
  bool flag = false;
  EXPECT_TRUE(k.ReadBool(QStringLiteral("QuoteCommandPanelVisible"), flag) && flag);
  QString folder;
  EXPECT_TRUE(k.ReadString(QStringLiteral("InitialFolder"), folder));
  // The last folder visited, pub, becomes the next login folder.
  EXPECT_EQ(folder, QStringLiteral("/pub"));
  EXPECT_TRUE(k.ReadBool(QStringLiteral("ResumeTransfer"), flag) && flag);
  k.CloseKey();

  // The next window starts where the last one ended, with its layout.
  ASSERT_TRUE(book.Actions->Execute(book.FileConnectAction));
  // The second Connect opens a new window, the last one in `forms`.
  form = forms.last();
  EXPECT_EQ(form->ViewStyle(), int(TFileListView::vsReport));
  EXPECT_EQ(form->Files->SortColumn(), -2);
  EXPECT_TRUE(form->LogPane->QuoteCommandPanelVisible());
  WAIT_UNTIL(Listed(form), kWait);
  EXPECT_EQ(TFolderTreeModel::FolderPath(form->SelectedNode()), QStringLiteral("/pub"));

  // The site goes from the book while the window is open: nothing is written any more.
  form->SetSortColumn(3);
  // After the site is forgotten, the sort column of 3 set just above must not reach the key, which
  // keeps -2.
  form->ForgetSite(found.first() ? static_cast<TSiteBookNode*>(found.first())->Data.SiteRecord.get()
                                 : nullptr);
  form->close();
  WAIT_UNTIL(form.isNull(), kWait);
  ASSERT_TRUE(k.OpenKey(key, false));
  EXPECT_TRUE(k.ReadInteger(QStringLiteral("SortColumn"), value) && value == -2);
  k.CloseKey();
}

TEST_F(RemoteExpFormTest, BrowsesAVsftpdServer) {
  VsftpdServer vsftpd;
  QString error;
  ASSERT_TRUE(vsftpd.Start(&error)) << error.toStdString();
  QDir().mkpath(vsftpd.RootPath() + "/incoming/deep");
  WriteFile(vsftpd.RootPath() + "/incoming/notes.txt", 4096);
  TRemoteExpForm* form =
      Open(QuickSite(vsftpd.Port(), VsftpdServer::User(), VsftpdServer::Password()));
  WAIT_UNTIL(Listed(form), kWait);
  TFolderTreeNode* incoming = Child(form->FolderTree->Root(), "incoming");
  ASSERT_NE(incoming, nullptr);
  ASSERT_TRUE(form->Browser->SelectNode(incoming));
  WAIT_UNTIL(Listed(form) && form->SelectedNode() == incoming, kWait);
  EXPECT_NE(Child(incoming, "deep"), nullptr);
  // One folder, deep, and a file of 4096 bytes, shown as 4.0 KB.
  EXPECT_EQ(form->FileStatusPanel1->text(), QStringLiteral("1 folder, 1 file, 4.0 KB"));
}

}  // namespace
