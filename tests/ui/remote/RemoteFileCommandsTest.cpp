// The remote explorer's file commands driven through the real window: actions found
// by name, dialogs and message boxes answered as a user would, results checked in the panes,
// in the log of what was sent and on the server's disk.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <functional>
#include <memory>

#include "RemoteWindowFixture.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/ftp/FTPListItems.h"
#include "core/settings/GlobalOptions.h"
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
#include "ui/remote/RemoteFileCommands.h"
#include "ui/remote/RemoteFolderBrowser.h"
#include "ui/remote/RemotePathNavigator.h"
#include "ui/remote/RemoteStatusBar.h"
#include "ui/remotedialogs/ChangePermForm.h"
#include "ui/remotedialogs/FtpRawListForm.h"
#include "ui/remotedialogs/RemotePropertiesForm.h"
#include "ui/remotedialogs/ServerInfoForm.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/InputForm.h"
#include "ui/widgets/MainBarTabs.h"
#include "ui/widgets/MessageBar.h"
#include "ui/widgets/PaneTitleBar.h"
#include "ui/widgets/QrvLogDisp.h"

using testsupport::PyFtpdServer;
using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;
using testsupport::VsftpdServer;

namespace {

using namespace remotewindow;

// The mode bits of a file on disk.
int ModeOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
  return int(info.st_mode & 07777);
}

void SetMode(const QString& path, int mode) {
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

// vsftpd works as the user "ftp": what it may change must belong to that user.
void GiveToFtpUser(const QString& path) {
  const passwd* user = ::getpwnam("ftp");
  ASSERT_NE(user, nullptr);
  ASSERT_EQ(::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid), 0);
}

// Answers the message boxes that come one after the other with `buttons`, recording their
// texts and icons. The record is shared with the pending answers, so a test that stops early
// leaves nothing dangling behind.
class TBoxAnswers {
 public:
  const QStringList& Texts() const { return m_seen->texts; }
  const QStringList& Captions() const { return m_seen->captions; }
  const QList<QMessageBox::Icon>& Icons() const { return m_seen->icons; }

  void Answer(QList<QMessageBox::StandardButton> buttons) { Answer(m_seen, std::move(buttons)); }

 private:
  struct TSeen {
    QStringList texts;
    QStringList captions;
    QList<QMessageBox::Icon> icons;
  };

  static void Answer(std::shared_ptr<TSeen> seen, QList<QMessageBox::StandardButton> buttons) {
    if (buttons.isEmpty()) return;
    const QMessageBox::StandardButton button = buttons.takeFirst();
    WhenModal<QMessageBox>([seen, button, buttons](QMessageBox* box) {
      seen->texts << box->text();
      seen->captions << box->windowTitle();
      seen->icons << box->icon();
      Answer(seen, buttons);
      if (QAbstractButton* b = box->button(button)) {
        b->click();
      } else {
        box->reject();
      }
    });
  }

  std::shared_ptr<TSeen> m_seen = std::make_shared<TSeen>();
};

class RemoteFileCommandsTest : public RemoteWindowTest {
 protected:
  void SetUp() override {
    RemoteWindowTest::SetUp();
    MainBarTabs().Add = [](const QString&, TRemoteExplorer*) {};
    MainBarTabs().Remove = [](TRemoteExplorer*) {};
    MainBarTabs().Select = [](TRemoteExplorer*) {};
  }
  void TearDown() override {
    RemoteWindowTest::TearDown();
    MainBarTabs() = TMainBarTabs();
  }

  void StartPyFtpd() {
    QString error;
    ASSERT_TRUE(pyftpd.Start(&error)) << error.toStdString();
    const QString root = pyftpd.RootPath();
    WriteFile(root + "/pub/a.txt", 1000);
    WriteFile(root + "/pub/b.log", 2048);
    WriteFile(root + "/pub/c.bin", 5000);
    WriteFile(root + "/pub/releases/v1.tar", 10);
    QDir().mkpath(root + "/docs");
    WriteFile(root + "/readme.txt", 10);
    ASSERT_TRUE(QFile::link(QStringLiteral("pub"), root + "/latest"));
    ASSERT_TRUE(QFile::link(QStringLiteral("a.txt"), root + "/pub/a-link.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("releases"), root + "/pub/current"));
  }

  // A window logged in and showing its login folder, active, so keys and focus work.
  TRemoteExpForm* Connect(TSiteProperties* site) {
    TRemoteExpForm* form = Open(site);
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    if (!PumpUntil([form] { return Listed(form); }, kWait)) {
      ADD_FAILURE() << "the window did not log in and list its folder";
      return nullptr;
    }
    return form;
  }
  TRemoteExpForm* ConnectPyFtpd() {
    return Connect(QuickSite(pyftpd.Port(), PyFtpdServer::User(), PyFtpdServer::Password()));
  }
  // pyftpdlib's test tree in a window that shows /pub, with the list in use.
  void ShowPubInList(TRemoteExpForm*& form, TFolderTreeNode*& pub) {
    ASSERT_NO_FATAL_FAILURE(StartPyFtpd());
    form = ConnectPyFtpd();
    ASSERT_NE(form, nullptr);
    pub = Show(form, "/pub");
    ASSERT_NE(pub, nullptr);
    ASSERT_NO_FATAL_FAILURE(UseList(form));
  }

  static bool Idle(TRemoteExpForm* form) { return !form->Client()->Busy; }

  static void WaitIdle(TRemoteExpForm* form) { WAIT_UNTIL(Idle(form), kWait); }

  // Gives a pane the focus, as a click would (the window active first: a modal dialog that
  // has just closed may have left it inactive).
  static void Focus(TRemoteExpForm* form, QWidget* pane, bool tree) {
    if (!form->isActiveWindow()) {
      form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    pane->setFocus(Qt::MouseFocusReason);
    WAIT_UNTIL(tree ? form->FolderTreeActive() : form->FileListActive(), 2000);
  }
  static void UseList(TRemoteExpForm* form) { Focus(form, form->FileList->View(), false); }
  static void UseTree(TRemoteExpForm* form) { Focus(form, form->FolderTreeView, true); }

  static QStringList ListNames(TRemoteExpForm* form) {
    QStringList names;
    for (int row = 0; row < form->Files->rowCount(); ++row) {
      names << form->Files->EntryAt(row)->Name;
    }
    return names;
  }
  static QStringList ChildNames(const TFolderTreeNode* node) {
    QStringList names;
    for (int i = 0; i < node->ChildCount(); ++i) names << node->Child(i)->Text();
    return names;
  }
  static QStringList ListingNames(const TFolderTreeNode* node) {
    QStringList names;
    const TFTPListItems* listing = node->Data().Listing.get();
    for (int i = 0; listing != nullptr && i < listing->Count(); ++i) {
      names << listing->Items(i)->Name;
    }
    return names;
  }
  // The command lines the window sent, in order.
  static QStringList Sent(TRemoteExpForm* form) {
    QStringList lines = LogLines(form, QStringLiteral("> "));
    for (QString& line : lines) line.remove(0, 2);
    return lines;
  }
  static bool Enabled(TRemoteExpForm* form, QAction* action) {
    return form->Actions->IsEnabled(action);
  }
  static QString PermissionShown(TRemoteExpForm* form, const QString& name) {
    const int row = RowOf(form, name);
    if (row < 0) return QStringLiteral("<no row>");
    return form->Files->index(row, TFileListModel::PermissionColumn).data().toString();
  }
  int ErrorSounds() const { return int(sounds.count(kErrorWav)); }

  // Starts renaming through the command, types `text` and presses Enter.
  static void RenameInPlace(TRemoteExpForm* form, const QString& text) {
    ASSERT_TRUE(Run(form, form->Commands->FileRenameAction));
    QLineEdit* editor = form->FileCommands->Editor();
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    WAIT_UNTIL(!form->FileCommands->Editing(), 2000);
    // The rename is posted once the editor has closed.
    QCoreApplication::processEvents();
  }

  // Pastes `text` into the widget that has the focus with the key a user presses; what was
  // selected there goes.
  static void Paste(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
  }

  // What the next input dialog did with a text the window refuses.
  struct TRefusal {
    QStringList Messages;
    QStringList Captions;
    bool KeptText = false;  // still open with the text after the message
  };
  // Pastes `text` into the next input dialog's field (which must have the focus) and presses
  // Enter; records the message that comes and whether the dialog stayed open with the text,
  // then cancels it with Escape.
  static std::shared_ptr<TRefusal> RefuseInput(const QString& text) {
    auto refusal = std::make_shared<TRefusal>();
    WhenModal<TInputForm>([text, refusal](TInputForm* dialog) {
      [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        PumpUntil([dialog] { return QApplication::focusWidget() == dialog->InputEdit; }, 2000);
        ASSERT_EQ(QApplication::focusWidget(), dialog->InputEdit);
        dialog->InputEdit->selectAll();
        ASSERT_NO_FATAL_FAILURE(Paste(text));
        ASSERT_EQ(dialog->InputEdit->text(), text);
        WhenModal<QMessageBox>([refusal](QMessageBox* box) {
          refusal->Messages << box->text();
          refusal->Captions << box->windowTitle();
          box->button(QMessageBox::Ok)->click();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        refusal->KeptText = dialog->isVisible() && dialog->InputEdit->text() == text;
        // (Offscreen, no window manager gives the dialog back its activation after the message.)
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        PumpUntil([dialog] { return QApplication::focusWidget() == dialog->InputEdit; }, 2000);
        ASSERT_EQ(QApplication::focusWidget(), dialog->InputEdit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      }();
      if (dialog->isVisible()) dialog->reject();  // a failed step must not hang the test
    });
    return refusal;
  }
  static void RunRefused(TRemoteExpForm* form, QAction* action, const QString& text,
                         const QString& message) {
    const std::shared_ptr<TRefusal> refusal = RefuseInput(text);
    ASSERT_TRUE(Run(form, action));
    EXPECT_EQ(refusal->Messages, QStringList{message});
    EXPECT_EQ(refusal->Captions, QStringList{QStringLiteral("Remote Explorer")});
    EXPECT_TRUE(refusal->KeptText);
    EXPECT_TRUE(Idle(form));
  }

  // Starts renaming through the command, pastes `text` over the name in the edit field that has
  // the focus and presses Enter: the window must refuse it with `message` and go on editing
  // with the text, which Escape then ends.
  static void RefuseRenameInPlace(TRemoteExpForm* form, const QString& text,
                                  const QString& message) {
    ASSERT_TRUE(Run(form, form->Commands->FileRenameAction));
    QLineEdit* editor = form->FileCommands->Editor();
    ASSERT_NE(editor, nullptr);
    WAIT_UNTIL(QApplication::focusWidget() == editor, 2000);
    editor->selectAll();
    ASSERT_NO_FATAL_FAILURE(Paste(text));
    ASSERT_EQ(editor->text(), text);
    TBoxAnswers answers;
    answers.Answer({QMessageBox::Ok});
    QTest::keyClick(editor, Qt::Key_Return);
    WAIT_UNTIL(answers.Texts().size() == 1, 3000);
    EXPECT_EQ(answers.Texts().first(), message);
    // Editing goes on with the text typed, for the user to mend.
    // (Offscreen, no window manager gives the window back its activation after the message.)
    WAIT_UNTIL(form->FileCommands->Editing(), 3000);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    WAIT_UNTIL(form->FileCommands->Editing() &&
                   QApplication::focusWidget() == form->FileCommands->Editor(),
               3000);
    EXPECT_EQ(form->FileCommands->Editor()->text(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    WAIT_UNTIL(!form->FileCommands->Editing(), 2000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Idle(form));
  }

  // Types `text` into the next input dialog and confirms it.
  static void AnswerInput(const QString& text) {
    WhenModal<TInputForm>([text](TInputForm* dialog) {
      dialog->InputEdit->setText(text);
      dialog->OkButton->click();
    });
  }
  // Runs `action`, whose dialog asks for `text`, and waits for its request.
  static void RunWithInput(TRemoteExpForm* form, QAction* action, const QString& text) {
    AnswerInput(text);
    ASSERT_TRUE(Run(form, action));
    ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  }

  // Change Permission on what is selected, the dialog set by `fill` and confirmed; waits for the
  // requests.
  static void ChangePermission(TRemoteExpForm* form,
                               const std::function<void(TChangePermForm*)>& fill) {
    WhenModal<TChangePermForm>([fill](TChangePermForm* dialog) {
      fill(dialog);
      dialog->OkButton->click();
    });
    ASSERT_TRUE(Run(form, form->Commands->FileChangePermAction));
    ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  }
  static std::function<void(TChangePermForm*)> StringMode(const QString& mode) {
    return [mode](TChangePermForm* dialog) {
      dialog->StringCheckBox->click();
      dialog->StringEdit->setText(mode);
    };
  }

  // What the properties dialog of the command target showed.
  struct TShownProperties {
    QString Name, Path, Size, LinkTo;
  };
  static TShownProperties ShowProperties(TRemoteExpForm* form) {
    auto shown = std::make_shared<TShownProperties>();
    WhenModal<TRemotePropertiesForm>([shown](TRemotePropertiesForm* dialog) {
      *shown = {dialog->NameLabel->text(), dialog->PathValue->text(), dialog->SizeValue->text(),
                dialog->LinkToValue->text()};
      dialog->accept();
    });
    EXPECT_TRUE(Run(form, form->Commands->FilePropertiesAction));
    return *shown;
  }

  // Standing answers of a server that logs in, stands in the folder `pwdReply` names and lists
  // `listing` in every folder. Answers added before these win over them.
  static void ScriptBrowsing(ScriptedFtpServer& server, const char* pwdReply,
                             const QByteArray& listing) {
    server.AnswerLogins();
    server.Always("PWD", pwdReply);
    server.Always("CWD", "250 Ok.\r\n");
    server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
    server.Always("LIST",
                  ScriptedReply("150 Listing.\r\n").DataSend(listing).Send("226 Done.\r\n"));
    server.Always("QUIT", "221 Bye.\r\n");
  }
  TRemoteExpForm* ConnectScripted(const ScriptedFtpServer& server) {
    TSiteProperties* site = QuickSite(server.Port(), QStringLiteral("u"), QStringLiteral("p"));
    site->ListOption.clear();
    return Connect(site);
  }

  PyFtpdServer pyftpd;
};

// Two files and a folder, as a scripted server lists them.
const QByteArray kThreeItems =
    "-rw-r--r--   1 u g   1000 Jan 01  2024 a.txt\r\n"
    "-rw-r--r--   1 u g   2000 Jan 01  2024 b.txt\r\n"
    "drwxr-xr-x   2 u g      0 Jan 01  2024 sub\r\n";

// ---- Enable rules, menus and the command target

TEST_F(RemoteFileCommandsTest, RulesFollowThePaneTheSelectionAndTheClient) {
  StartPyFtpd();
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  TRemoteExpActions* c = form->Commands;
  // Server information is always there; the raw list as soon as a folder is selected.
  EXPECT_TRUE(Enabled(form, c->ViewServerInfoAction));
  EXPECT_TRUE(Enabled(form, c->ViewFtpRawListAction));
  EXPECT_FALSE(Enabled(form, c->EditCutAction));
  EXPECT_FALSE(Enabled(form, c->EditCopyAction));
  EXPECT_FALSE(Enabled(form, c->EditPasteAction));

  // Tree: the selected node is the root, which cannot be deleted, renamed or changed.
  ASSERT_NO_FATAL_FAILURE(UseTree(form));
  EXPECT_TRUE(Enabled(form, c->FileNewFolderAction));
  for (QAction* a : {c->FileDeleteAction, c->FileRenameAction, c->FileChangePermAction,
                     c->FilePropertiesAction, c->EditCopyURLAction}) {
    EXPECT_FALSE(Enabled(form, a)) << a->objectName().toStdString();
  }
  // Highlighting another node makes it the target.
  TFolderTreeNode* docs = form->FolderTree->Root()->FindChild("docs");
  form->FileCommands->SetHighlightedNode(docs);
  EXPECT_EQ(form->FileCommands->TreeTarget(), docs);
  for (QAction* a : {c->FileDeleteAction, c->FileRenameAction, c->FileChangePermAction,
                     c->FilePropertiesAction, c->EditCopyURLAction}) {
    EXPECT_TRUE(Enabled(form, a)) << a->objectName().toStdString();
  }
  form->FileCommands->ClearHighlight();

  // List: one item selected, then two, then none.
  ASSERT_NO_FATAL_FAILURE(UseList(form));
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"readme.txt"}));
  for (QAction* a : {c->FileNewFolderAction, c->FileDeleteAction, c->FileRenameAction,
                     c->FileChangePermAction, c->FilePropertiesAction, c->EditCopyURLAction}) {
    EXPECT_TRUE(Enabled(form, a)) << a->objectName().toStdString();
  }
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"readme.txt", "docs"}));
  EXPECT_TRUE(Enabled(form, c->FileDeleteAction));
  EXPECT_TRUE(Enabled(form, c->FileChangePermAction));
  EXPECT_FALSE(Enabled(form, c->FileRenameAction));
  EXPECT_FALSE(Enabled(form, c->FilePropertiesAction));
  EXPECT_FALSE(Enabled(form, c->EditCopyURLAction));
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {}));
  EXPECT_TRUE(Enabled(form, c->FileNewFolderAction));
  EXPECT_FALSE(Enabled(form, c->FileDeleteAction));
  EXPECT_FALSE(Enabled(form, c->FileChangePermAction));

  // Busy: nothing that posts a request, and triggering one from code does nothing.
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"readme.txt"}));
  form->Client()->LocalFileName = QStringLiteral("NOOP");
  form->Client()->Quote();
  ASSERT_TRUE(form->Client()->Busy);
  for (QAction* a : {c->FileNewFolderAction, c->FileDeleteAction, c->FileRenameAction,
                     c->FileChangePermAction, c->ViewRefreshAction}) {
    EXPECT_FALSE(Enabled(form, a)) << a->objectName().toStdString();
  }
  EXPECT_TRUE(Enabled(form, c->FilePropertiesAction));
  EXPECT_TRUE(Enabled(form, c->EditCopyURLAction));
  c->FileDeleteAction->trigger();  // no question, no request
  EXPECT_FALSE(Run(form, c->FileDeleteAction));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_FALSE(Sent(form).join('|').contains(QStringLiteral("DELE")));
  EXPECT_EQ(RowOf(form, "readme.txt") >= 0, true);
}

TEST_F(RemoteFileCommandsTest, MenusPopUpsAndKeysAreThoseOfThePart) {
  StartPyFtpd();
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  const auto texts = [](QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) {
      out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return out;
  };
  TRemoteExpActions* c = form->Commands;
  EXPECT_EQ(texts(c->FileListItemsPopupMenu),
            QStringList({"Down&load", "Download &to...", "Download in &Queue", "-", "&Open...",
                         "Online &Edit...", "&Print...", "-", "&Copy", "&Paste", "Copy &URL", "-",
                         "&Delete", "Rena&me", "Change Per&mission...", "P&roperties..."}));
  EXPECT_EQ(texts(c->FileListPopupMenu),
            QStringList({"Lar&ge Icons", "S&mall Icons", "&List", "&Details", "-", "Arrange &Icons",
                         "-", "&Paste", "-", "&Up One Level", "New &Folder...", "C&hange Folder...",
                         "-", "&Filtering...", "-", "&Refresh"}));
  EXPECT_EQ(texts(c->FolderTreePopupMenu),
            QStringList({"Down&load", "Download &to...", "Download in &Queue", "-", "&Copy",
                         "&Paste", "Copy &URL", "-", "&Delete", "Rena&me", "Change Per&mission...",
                         "P&roperties...", "-", "New &Folder..."}));
  EXPECT_EQ(texts(c->EditMenu),
            QStringList({"&Copy", "&Paste", "Copy &URL", "-", "Select &All", "&Invert Selection"}));
  EXPECT_EQ(c->FileNewFolderAction->shortcut(), QKeySequence(Qt::Key_F11));
  EXPECT_EQ(c->FileRenameAction->shortcut(), QKeySequence(Qt::Key_F2));
  EXPECT_EQ(c->EditCopyURLAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
  EXPECT_EQ(c->FileChangePermAction->toolTip(), QStringLiteral("Permission..."));
  EXPECT_EQ(c->FileChangePermAction->statusTip(),
            QStringLiteral("Change Permissions of Selected Items..."));
  // Cut has no menu place; its shortcut is all there is.
  for (QMenu* menu :
       {c->FileMenu, c->EditMenu, c->FileListItemsPopupMenu, c->FolderTreePopupMenu}) {
    EXPECT_FALSE(menu->actions().contains(c->EditCutAction));
  }

  // Keys in the list: Delete asks, Backspace goes up.
  TFolderTreeNode* pub = Show(form, "/pub");
  ASSERT_NE(pub, nullptr);
  ASSERT_NO_FATAL_FAILURE(UseList(form));
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"a.txt"}));
  TBoxAnswers answers;
  answers.Answer({QMessageBox::No});
  QTest::keyClick(form->FileList->View(), Qt::Key_Delete);
  WAIT_UNTIL((answers.Texts().size()) == (1), 3000);
  EXPECT_EQ(answers.Texts().first(), QStringLiteral("Are you sure to delete [a.txt]?"));
  QTest::keyClick(form->FileList->View(), Qt::Key_Backspace);
  WAIT_UNTIL(form->SelectedNode() == form->FolderTree->Root(), kWait);
}

TEST_F(RemoteFileCommandsTest, RightPressHighlightsATargetWithoutSelectingIt) {
  StartPyFtpd();
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  TFolderTreeNode* root = form->FolderTree->Root();
  TFolderTreeNode* docs = root->FindChild("docs");
  form->FolderTreeView->expandAll();
  const QRect rect = form->FolderTreeView->visualRect(form->FolderTree->IndexOf(docs));
  QTest::mousePress(form->FolderTreeView->viewport(), Qt::RightButton, {}, rect.center());
  QTest::mouseRelease(form->FolderTreeView->viewport(), Qt::RightButton, {}, rect.center());
  EXPECT_EQ(form->FileCommands->HighlightedNode(), docs);
  EXPECT_EQ(form->SelectedNode(), root);  // nothing listed, nothing selected
  EXPECT_TRUE(form->FolderTreeActive());
  // A right press on the selected node removes the highlight.
  const QRect rootRect = form->FolderTreeView->visualRect(form->FolderTree->IndexOf(root));
  QTest::mousePress(form->FolderTreeView->viewport(), Qt::RightButton, {}, rootRect.center());
  EXPECT_EQ(form->FileCommands->HighlightedNode(), nullptr);
  // Losing the focus to another pane removes it too.
  QTest::mousePress(form->FolderTreeView->viewport(), Qt::RightButton, {}, rect.center());
  EXPECT_EQ(form->FileCommands->HighlightedNode(), docs);
  ASSERT_NO_FATAL_FAILURE(UseList(form));
  EXPECT_EQ(form->FileCommands->HighlightedNode(), nullptr);
}

// ---- New Folder

TEST_F(RemoteFileCommandsTest, NewFolderGoesIntoTheRightClickedFolderElseIntoTheSelectedOne) {
  StartPyFtpd();
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  TFolderTreeNode* root = form->FolderTree->Root();
  TFolderTreeNode* docs = root->FindChild("docs");
  TFolderTreeNode* pub = root->FindChild("pub");
  form->FolderTreeView->expandAll();
  ASSERT_NO_FATAL_FAILURE(UseTree(form));
  const auto pointAt = [form](TFolderTreeNode* node) {
    return form->FolderTreeView->visualRect(form->FolderTree->IndexOf(node)).center();
  };
  // Right-click docs and pick New Folder from the tree's pop-up menu.
  QTest::mousePress(form->FolderTreeView->viewport(), Qt::RightButton, {}, pointAt(docs));
  WhenModal<TInputForm>([](TInputForm* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Folder"));
    EXPECT_EQ(dialog->PromptLabel->text(), QStringLiteral("Folder Name:"));
    dialog->InputEdit->setText(QStringLiteral("made-in-docs"));
    dialog->OkButton->click();
  });
  QMenu* menu = form->Commands->FolderTreePopupMenu;
  QTimer::singleShot(200, menu, [menu, form] {
    menu->setActiveAction(form->Commands->FileNewFolderAction);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  Q_EMIT form->FolderTreeView->customContextMenuRequested(pointAt(docs));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  WAIT_UNTIL(docs->FindChild("made-in-docs") != nullptr, kWait);
  EXPECT_TRUE(QFileInfo(pyftpd.RootPath() + "/docs/made-in-docs").isDir());
  EXPECT_EQ(form->SelectedNode(), root);  // the selection never moved
  WAIT_UNTIL(form->FileCommands->HighlightedNode() == nullptr, 2000);
  // docs was never listed: its new child has no entry until it is.
  EXPECT_EQ(docs->FindChild("made-in-docs")->Data().Entry, nullptr);
  EXPECT_TRUE(form->FolderTreeView->isExpanded(form->FolderTree->IndexOf(docs)));

  // Right-click pub, Escape on the menu, F11: the folder goes into the selected root.
  QTest::mousePress(form->FolderTreeView->viewport(), Qt::RightButton, {}, pointAt(pub));
  QTimer::singleShot(200, menu, [menu] { QTest::keyClick(menu, Qt::Key_Escape); });
  Q_EMIT form->FolderTreeView->customContextMenuRequested(pointAt(pub));
  WAIT_UNTIL(form->FileCommands->HighlightedNode() == nullptr, 2000);
  AnswerInput(QStringLiteral("made-at-root"));
  ASSERT_NO_FATAL_FAILURE(UseTree(form));
  EXPECT_EQ(form->FileCommands->HighlightedNode(), nullptr);
  QTest::keyClick(form->FolderTreeView, Qt::Key_F11);
  WAIT_UNTIL(!Idle(form) || root->FindChild("made-at-root") != nullptr, kWait);
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  WAIT_UNTIL(root->FindChild("made-at-root") != nullptr, kWait);
  EXPECT_TRUE(QFileInfo(pyftpd.RootPath() + "/made-at-root").isDir());
  EXPECT_EQ(pub->FindChild("made-at-root"), nullptr);
  // The root is shown: its new entry is in its listing and selected in the list, placed last.
  TFolderTreeNode* made = root->FindChild("made-at-root");
  ASSERT_NE(made->Data().Entry, nullptr);
  EXPECT_EQ(made->Data().Entry->Data, made);
  EXPECT_EQ(form->Files->EntryAt(form->Files->rowCount() - 1), made->Data().Entry);
  EXPECT_EQ(form->FileList->SelectedRows(), std::vector<int>{form->Files->rowCount() - 1});
  EXPECT_EQ(made->Data().Entry->DateText(), QString());
  EXPECT_EQ(made->Data().Entry->Size, -1);
  EXPECT_EQ(form->Files->index(form->Files->rowCount() - 1, TFileListModel::PermissionColumn)
                .data()
                .toString(),
            QString());
  EXPECT_EQ(ErrorSounds(), 0);
}

TEST_F(RemoteFileCommandsTest, NewFolderFromTheListAndBadNamesRefusedBeforeSending) {
  TRemoteExpForm* form = nullptr;
  TFolderTreeNode* pub = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowPubInList(form, pub));
  const int sentBefore = int(Sent(form).size());
  // Each refused with its reason; the dialog stays open with the text until cancelled.
  const std::pair<QString, QString> bad[] = {
      {QStringLiteral("."), QStringLiteral("the name is \".\"")},
      {QStringLiteral(".."), QStringLiteral("the name is \"..\"")},
      {QStringLiteral("a/b"), QStringLiteral("the name contains \"/\"")},
      {QStringLiteral("a\r\nDELE b.log"), QStringLiteral("the name contains a line break")},
  };
  for (const auto& [name, reason] : bad) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_NO_FATAL_FAILURE(
        RunRefused(form, form->Commands->FileNewFolderAction, name,
                   QStringLiteral("The folder name cannot be used: ") + reason));
  }
  EXPECT_EQ(Sent(form).size(), sentBefore);  // nothing went to the server
  EXPECT_TRUE(QFileInfo::exists(pyftpd.RootPath() + "/pub/b.log"));

  ASSERT_NO_FATAL_FAILURE(
      RunWithInput(form, form->Commands->FileNewFolderAction, QStringLiteral("fresh")));
  EXPECT_TRUE(Sent(form).contains(QStringLiteral("MKD /pub/fresh")));
  EXPECT_TRUE(QFileInfo(pyftpd.RootPath() + "/pub/fresh").isDir());
  ASSERT_NE(pub->FindChild("fresh"), nullptr);
  const int row = RowOf(form, "fresh");
  ASSERT_EQ(row, form->Files->rowCount() - 1);
  EXPECT_EQ(form->FileList->SelectedRows(), std::vector<int>{row});
  EXPECT_EQ(PermissionShown(form, "fresh"), QString());
  EXPECT_TRUE(form->FileListActive());
  EXPECT_TRUE(ListingNames(pub).contains("fresh"));

  // The server refuses an existing name: the error sound, nothing changes.
  const int rows = form->Files->rowCount();
  ASSERT_NO_FATAL_FAILURE(
      RunWithInput(form, form->Commands->FileNewFolderAction, QStringLiteral("releases")));
  EXPECT_EQ(ErrorSounds(), 1);
  EXPECT_EQ(form->Files->rowCount(), rows);
}

// The status panels follow every change of the list; a Refresh (a listing made afresh) shows
// the same.
TEST_F(RemoteFileCommandsTest, CountsStayCurrentAfterNewFolderAndDelete) {
  TRemoteExpForm* form = nullptr;
  TFolderTreeNode* pub = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowPubInList(form, pub));
  const auto refreshed = [form] {
    QTest::keyClick(form->FileList->View(), Qt::Key_F5);
    WaitIdle(form);
    return form->FileStatusPanel1->text();
  };
  const int folders = form->Files->ShownFolders();
  const int files = form->Files->ShownFiles();
  const qint64 size = form->Files->ShownSize();
  ASSERT_EQ(refreshed().toStdString(), form->FileStatusPanel1->text().toStdString());

  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"b.log"}));
  EXPECT_EQ(form->FileStatusPanel2->text(), QStringLiteral("0 folders, 1 file selected, 2.0 KB"));
  ASSERT_NO_FATAL_FAILURE(
      RunWithInput(form, form->Commands->FileNewFolderAction, QStringLiteral("fresh")));
  ASSERT_GE(RowOf(form, "fresh"), 0);
  EXPECT_EQ(form->Files->ShownFolders(), folders + 1);
  const QString afterNew = form->FileStatusPanel1->text();
  EXPECT_TRUE(afterNew.startsWith(QStringLiteral("%1 folders, ").arg(folders + 1)))
      << afterNew.toStdString();
  // The new folder is the selection now.
  EXPECT_EQ(form->FileStatusPanel2->text(), QStringLiteral("1 folder, 0 files selected, 0.0 KB"));
  // Its date is not known yet: blank, never "? ?".
  const QString modified =
      form->Files->index(RowOf(form, "fresh"), TFileListModel::ModifiedColumn).data().toString();
  EXPECT_TRUE(modified.trimmed().isEmpty()) << modified.toStdString();
  EXPECT_EQ(refreshed().toStdString(), afterNew.toStdString());

  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"b.log", "c.bin", "fresh"}));
  EXPECT_EQ(form->FileStatusPanel2->text(), QStringLiteral("1 folder, 2 files selected, 6.9 KB"));
  TBoxAnswers answers;
  answers.Answer({QMessageBox::Yes});
  ASSERT_TRUE(Run(form, form->Commands->FileDeleteAction));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  ASSERT_EQ(RowOf(form, "b.log"), -1);
  EXPECT_EQ(form->Files->ShownFolders(), folders);
  EXPECT_EQ(form->Files->ShownFiles(), files - 2);
  EXPECT_EQ(form->Files->ShownSize(), size - 2048 - 5000);
  // What was selected went with the rows.
  EXPECT_EQ(form->FileStatusPanel2->text(), QString());
  const QString afterDelete = form->FileStatusPanel1->text();
  EXPECT_NE(afterDelete.toStdString(), afterNew.toStdString());
  EXPECT_EQ(refreshed().toStdString(), afterDelete.toStdString());
  EXPECT_EQ(ErrorSounds(), 0);
}

// Names that share a long beginning are told apart in every style: whole in the list styles,
// in the tool tip where the large icons cut them; the details fit their columns.
TEST_F(RemoteFileCommandsTest, NamesSharingALongBeginningAreToldApart) {
  ASSERT_NO_FATAL_FAILURE(StartPyFtpd());
  const QStringList names = {
      "big100k",
      "big20k",
      "file with spaces and a long tail, the first one.txt",
      "file with spaces and a long tail, the second one.txt",
      "file with spaces and a long tail, the third one.txt",
      "file with spaces and a long tail, the fourth one.txt",
  };
  for (const QString& name : names) WriteFile(pyftpd.RootPath() + "/names/" + name, 10);
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  ASSERT_NE(Show(form, "/names"), nullptr);
  QListView* list = form->FileList->IconView();
  const auto rectOf = [&](const QString& name) {
    return list->visualRect(form->Files->index(RowOf(form, name), 0));
  };
  // The tool tip a pause over the item's middle shows (empty: none).
  const auto tipOver = [&](QAbstractItemView* view, const QModelIndex& index) {
    QToolTip::hideText();
    const QPoint at = view->visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };

  for (const int style : {int(TFileListView::vsList), int(TFileListView::vsSmallIcon)}) {
    SCOPED_TRACE(style);
    form->SetViewStyle(style);
    QApplication::processEvents();
    for (const QString& name : names) {
      SCOPED_TRACE(name.toStdString());
      const QRect rect = rectOf(name);
      // Room for the icon and the whole name, even in bold.
      QFont bold = list->font();
      bold.setBold(true);
      EXPECT_GE(rect.width(),
                list->iconSize().width() + QFontMetrics(bold).horizontalAdvance(name));
      EXPECT_EQ(tipOver(list, form->Files->index(RowOf(form, name), 0)), QString());
    }
    // Side by side or one below the other, no two names share their place.
    for (const QString& a : names) {
      for (const QString& b : names) {
        if (a != b) {
          EXPECT_FALSE(rectOf(a).intersects(rectOf(b))) << a.toStdString();
        }
      }
    }
  }

  form->SetViewStyle(TFileListView::vsIcon);
  QApplication::processEvents();
  EXPECT_EQ(tipOver(list, form->Files->index(RowOf(form, "big100k"), 0)), QString());
  for (const QString& name : names.mid(2)) {
    EXPECT_EQ(tipOver(list, form->Files->index(RowOf(form, name), 0)), name);
  }

  // The details as first shown: no column narrower than what it holds.
  form->SetViewStyle(TFileListView::vsReport);
  QApplication::processEvents();
  QTreeView* details = form->FileList->DetailsView();
  for (int c = 0; c < TFileListModel::ColumnCount; ++c) {
    SCOPED_TRACE(c);
    EXPECT_GE(details->columnWidth(c),
              static_cast<QAbstractItemView*>(details)->sizeHintForColumn(c));
    EXPECT_GE(details->columnWidth(c), details->header()->sectionSizeHint(c));
  }
  // A width the user sets stays through the next folder's listing.
  form->FileList->SetColumnWidth(TFileListModel::TypeColumn, 40);
  ASSERT_NE(Show(form, "/pub"), nullptr);
  EXPECT_EQ(details->columnWidth(TFileListModel::TypeColumn), 40);
  EXPECT_TRUE(form->FileList->ColumnWidthSet(TFileListModel::TypeColumn));
  EXPECT_FALSE(form->FileList->ColumnWidthSet(TFileListModel::ModifiedColumn));
}

// ---- Delete

// The question names one item and counts several, with the folders among them in the number
// they come in; answered No, nothing goes.
TEST_F(RemoteFileCommandsTest, DeleteQuestionSaysHowManyFoldersGoWithTheirContents) {
  ASSERT_NO_FATAL_FAILURE(StartPyFtpd());
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  ASSERT_NO_FATAL_FAILURE(UseList(form));
  const struct {
    QStringList Names;
    QString Question;
  } cases[] = {
      {{"readme.txt"}, "Are you sure to delete [readme.txt]?"},
      {{"docs"},
       "Are you sure to delete the folder [docs]?\n\nEverything in it is deleted with it."},
      {{"docs", "readme.txt"},
       "Are you sure to delete 2 selected items?\n\n1 of them is a folder: everything in it is "
       "deleted with it."},
      {{"docs", "pub", "readme.txt"},
       "Are you sure to delete 3 selected items?\n\n2 of them are folders: everything in them is "
       "deleted with them."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Names.join(QStringLiteral(", ")).toStdString());
    ASSERT_NO_FATAL_FAILURE(SelectItems(form, c.Names));
    TBoxAnswers answers;
    answers.Answer({QMessageBox::No});
    ASSERT_TRUE(Run(form, form->Commands->FileDeleteAction));
    EXPECT_EQ(answers.Texts(), QStringList{c.Question});
  }
  EXPECT_TRUE(QFileInfo::exists(pyftpd.RootPath() + "/readme.txt"));
  EXPECT_TRUE(QFileInfo::exists(pyftpd.RootPath() + "/docs"));
  EXPECT_TRUE(QFileInfo::exists(pyftpd.RootPath() + "/pub"));
}

TEST_F(RemoteFileCommandsTest, DeleteFromTheListRemovesFilesFoldersAndFileLinks) {
  TRemoteExpForm* form = nullptr;
  TFolderTreeNode* pub = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowPubInList(form, pub));
  ASSERT_NE(pub->FindChild("releases"), nullptr);
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"a-link.txt", "b.log", "releases"}));
  TBoxAnswers answers;
  answers.Answer({QMessageBox::Yes});
  ASSERT_TRUE(Run(form, form->Commands->FileDeleteAction));
  // The folder among them goes with all it holds: the question says so.
  ASSERT_EQ(answers.Texts(),
            QStringList{"Are you sure to delete 3 selected items?\n\n1 of them is a folder: "
                        "everything in it is deleted with it."});
  EXPECT_EQ(answers.Icons().first(), QMessageBox::Question);
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_EQ(ErrorSounds(), 0);
  EXPECT_FALSE(QFileInfo::exists(pyftpd.RootPath() + "/pub/b.log"));
  EXPECT_FALSE(QFileInfo(pyftpd.RootPath() + "/pub/a-link.txt").isSymLink());
  EXPECT_TRUE(QFileInfo::exists(pyftpd.RootPath() + "/pub/a.txt"));  // the link went, not its file
  EXPECT_FALSE(QFileInfo::exists(pyftpd.RootPath() + "/pub/releases"));
  EXPECT_EQ(RowOf(form, "b.log"), -1);
  EXPECT_EQ(RowOf(form, "a-link.txt"), -1);
  EXPECT_EQ(RowOf(form, "releases"), -1);
  EXPECT_EQ(pub->FindChild("releases"), nullptr);
  EXPECT_FALSE(ListingNames(pub).contains("b.log"));
  EXPECT_FALSE(ListingNames(pub).contains("releases"));
  EXPECT_TRUE(form->FileCommands->PendingItems().empty());
}

TEST_F(RemoteFileCommandsTest, AFolderLinkInTheSelectionCancelsTheWholeDeletion) {
  TRemoteExpForm* form = nullptr;
  TFolderTreeNode* pub = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowPubInList(form, pub));
  ASSERT_TRUE(form->Files->EntryAt(RowOf(form, "current"))->IsLink);
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"c.bin", "current"}));
  TBoxAnswers answers;
  answers.Answer({QMessageBox::Yes, QMessageBox::Ok});
  const int sentBefore = int(Sent(form).size());
  ASSERT_TRUE(Run(form, form->Commands->FileDeleteAction));
  ASSERT_EQ(answers.Texts().size(), 2);
  EXPECT_EQ(answers.Texts().at(1), QStringLiteral("Cannot delete folder link."));
  EXPECT_EQ(answers.Icons().at(1), QMessageBox::Critical);
  EXPECT_EQ(answers.Captions().at(1), QStringLiteral("Remote Explorer"));
  EXPECT_TRUE(Idle(form));
  EXPECT_EQ(Sent(form).size(), sentBefore);
  EXPECT_TRUE(form->Client()->HostFileNames.IsEmpty());
  EXPECT_TRUE(form->FileCommands->PendingItems().empty());

  // The next Delete sends only its own name.
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"b.log"}));
  answers.Answer({QMessageBox::Yes});
  ASSERT_TRUE(Run(form, form->Commands->FileDeleteAction));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  const QStringList sent = Sent(form).mid(sentBefore);
  EXPECT_EQ(sent.filter(QStringLiteral("DELE")), QStringList{"DELE b.log"});
  EXPECT_TRUE(QFileInfo::exists(pyftpd.RootPath() + "/pub/c.bin"));
  EXPECT_FALSE(QFileInfo::exists(pyftpd.RootPath() + "/pub/b.log"));

  // The tree refuses a folder link the same way, before asking.
  ASSERT_NO_FATAL_FAILURE(UseTree(form));
  TFolderTreeNode* latest = form->FolderTree->Root()->FindChild("latest");
  ASSERT_NE(latest, nullptr);
  form->FileCommands->SetHighlightedNode(latest);
  answers = TBoxAnswers();
  answers.Answer({QMessageBox::Ok});
  ASSERT_TRUE(Run(form, form->Commands->FileDeleteAction));
  EXPECT_EQ(answers.Texts(), QStringList{"Cannot delete folder link."});
  EXPECT_TRUE(QFileInfo(pyftpd.RootPath() + "/latest").isSymLink());
}

TEST_F(RemoteFileCommandsTest, DeleteFromTheTreeRemovesNodeEntryRowAndHistory) {
  StartPyFtpd();
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  TFolderTreeNode* root = form->FolderTree->Root();
  TFolderTreeNode* pub = Show(form, "/pub");
  ASSERT_NE(pub, nullptr);
  ASSERT_NE(Show(form, "/pub/releases"), nullptr);
  ASSERT_EQ(form->HistoryBox->count(), 3);
  // Back at the root, delete pub through the highlight: its row, entry, node and the history
  // entries of its subtree go; the root stays shown.
  form->Browser->HistoryPicked(0);
  ASSERT_EQ(form->SelectedNode(), root);
  ASSERT_NO_FATAL_FAILURE(UseTree(form));
  form->FileCommands->SetHighlightedNode(pub);
  TBoxAnswers answers;
  answers.Answer({QMessageBox::Yes});
  ASSERT_TRUE(Run(form, form->Commands->FileDeleteAction));
  EXPECT_EQ(answers.Texts(), QStringList{"Are you sure to delete the folder [pub]?\n\n"
                                         "Everything in it is deleted with it."});
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_EQ(ErrorSounds(), 0);
  EXPECT_FALSE(QFileInfo::exists(pyftpd.RootPath() + "/pub"));
  EXPECT_EQ(root->FindChild("pub"), nullptr);
  EXPECT_EQ(RowOf(form, "pub"), -1);
  EXPECT_FALSE(ListingNames(root).contains("pub"));
  EXPECT_EQ(form->HistoryBox->count(), 1);
  EXPECT_EQ(form->SelectedNode(), root);

  // Deleting the selected folder shows its parent.
  TFolderTreeNode* docs = Show(form, "/docs");
  ASSERT_NE(docs, nullptr);
  ASSERT_NO_FATAL_FAILURE(UseTree(form));
  answers = TBoxAnswers();
  answers.Answer({QMessageBox::Yes});
  ASSERT_TRUE(Run(form, form->Commands->FileDeleteAction));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_EQ(root->FindChild("docs"), nullptr);
  WAIT_UNTIL(form->SelectedNode() == root, kWait);
  EXPECT_EQ(RowOf(form, "docs"), -1);
  EXPECT_EQ(RowOf(form, "readme.txt") >= 0, true);

  // A folder link: the message, nothing sent.
  const int sentBefore = int(Sent(form).size());
  form->FileCommands->SetHighlightedNode(root->FindChild("latest"));
  ASSERT_NE(form->FileCommands->HighlightedNode(), nullptr);
  answers = TBoxAnswers();
  answers.Answer({QMessageBox::Ok});  // the link message, then nothing
  ASSERT_TRUE(Run(form, form->Commands->FileDeleteAction));
  EXPECT_EQ(Sent(form).size(), sentBefore);
}

// Two files and a folder whose removal the server refuses, in both orders: exactly the folder
// stays, and the error sound plays only when the folder was the last name tried.
class DeleteOrderTest : public RemoteFileCommandsTest {
 protected:
  void StartScripted() {
    scripted.Always("CWD /d/sub", "550 Permission denied.\r\n");
    scripted.Always("CWD sub", "550 Permission denied.\r\n");
    ScriptBrowsing(scripted, "257 \"/d\" is the current directory.\r\n", kThreeItems);
    scripted.Always("DELE", "250 Deleted.\r\n");
  }

  // Deletes all three items with the list sorted by `sortColumn`; returns the names sent.
  void DeleteAll(int sortColumn, TRemoteExpForm*& out, QStringList& sent) {
    TRemoteExpForm* form = ConnectScripted(scripted);
    ASSERT_NE(form, nullptr);
    out = form;
    form->SetSortColumn(sortColumn);
    ASSERT_NO_FATAL_FAILURE(UseList(form));
    ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"a.txt", "b.txt", "sub"}));
    TBoxAnswers answers;
    answers.Answer({QMessageBox::Yes});
    const int before = int(scripted.Received().size());
    EXPECT_TRUE(Run(form, form->Commands->FileDeleteAction));
    ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
    sent = scripted.Received().mid(before);
  }

  ScriptedFtpServer scripted;
};

TEST_F(DeleteOrderTest, FilesThenAFailingFolderLeaveTheFolderAndSound) {
  StartScripted();
  TRemoteExpForm* form = nullptr;
  QStringList sent;
  ASSERT_NO_FATAL_FAILURE(DeleteAll(-1, form, sent));  // descending: b.txt, a.txt, sub
  EXPECT_EQ(sent.filter(QStringLiteral("DELE")), QStringList({"DELE b.txt", "DELE a.txt"}));
  EXPECT_EQ(ListNames(form), QStringList{"sub"});
  EXPECT_EQ(ListingNames(form->SelectedNode()), QStringList{"sub"});
  EXPECT_NE(form->SelectedNode()->FindChild("sub"), nullptr);
  EXPECT_EQ(ErrorSounds(), 1);
  EXPECT_TRUE(scripted.Unexpected().isEmpty()) << scripted.Unexpected().join('|').toStdString();
}

TEST_F(DeleteOrderTest, AFailingFolderThenFilesLeaveTheFolderWithoutSound) {
  StartScripted();
  TRemoteExpForm* form = nullptr;
  QStringList sent;
  ASSERT_NO_FATAL_FAILURE(DeleteAll(1, form, sent));  // ascending: sub, a.txt, b.txt
  EXPECT_EQ(sent.filter(QStringLiteral("DELE")), QStringList({"DELE a.txt", "DELE b.txt"}));
  EXPECT_EQ(ListNames(form), QStringList{"sub"});
  EXPECT_EQ(ListingNames(form->SelectedNode()), QStringList{"sub"});
  EXPECT_NE(form->SelectedNode()->FindChild("sub"), nullptr);
  EXPECT_EQ(ErrorSounds(), 0);
}

// ---- Rename

TEST_F(RemoteFileCommandsTest, RenameInTheListAcceptedRefusedAndRefusedLocally) {
  TRemoteExpForm* form = nullptr;
  TFolderTreeNode* pub = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowPubInList(form, pub));

  // A file.
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"a.txt"}));
  ASSERT_NO_FATAL_FAILURE(RenameInPlace(form, QStringLiteral("alpha.txt")));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_TRUE(Sent(form).contains(QStringLiteral("RNFR /pub/a.txt")));
  EXPECT_TRUE(Sent(form).contains(QStringLiteral("RNTO /pub/alpha.txt")));
  EXPECT_TRUE(QFileInfo::exists(pyftpd.RootPath() + "/pub/alpha.txt"));
  EXPECT_GE(RowOf(form, "alpha.txt"), 0);
  EXPECT_EQ(RowOf(form, "a.txt"), -1);
  EXPECT_TRUE(ListingNames(pub).contains("alpha.txt"));
  EXPECT_TRUE(form->FileCommands->PendingItems().empty());

  // A folder: its tree node and history entry follow.
  ASSERT_NE(Show(form, "/pub/releases"), nullptr);
  ASSERT_NE(Show(form, "/pub"), nullptr);
  ASSERT_NO_FATAL_FAILURE(UseList(form));
  TFolderTreeNode* releases = pub->FindChild("releases");
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"releases"}));
  ASSERT_NO_FATAL_FAILURE(RenameInPlace(form, QStringLiteral("old-releases")));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_TRUE(QFileInfo(pyftpd.RootPath() + "/pub/old-releases").isDir());
  EXPECT_EQ(releases->Text(), QStringLiteral("old-releases"));
  EXPECT_EQ(form->HistoryBox->itemText(form->HistoryBox->EntryOf(releases)),
            QStringLiteral("old-releases"));
  EXPECT_EQ(TFolderTreeModel::FolderPath(releases), QStringLiteral("/pub/old-releases"));

  // Refused by the server (the file went behind the window's back): nothing changes.
  QFile::remove(pyftpd.RootPath() + "/pub/c.bin");
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"c.bin"}));
  ASSERT_NO_FATAL_FAILURE(RenameInPlace(form, QStringLiteral("d.bin")));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_EQ(ErrorSounds(), 1);
  EXPECT_GE(RowOf(form, "c.bin"), 0);
  EXPECT_EQ(RowOf(form, "d.bin"), -1);

  // Refused locally: a message with the reason, editing goes on with the text, nothing is
  // sent; the same name sends nothing either.
  const int sentBefore = int(Sent(form).size());
  const std::pair<QString, QString> bad[] = {
      {QStringLiteral(""), QStringLiteral("the name is empty")},
      {QStringLiteral(".."), QStringLiteral("the name is \"..\"")},
      {QStringLiteral("x/y"), QStringLiteral("the name contains \"/\"")},
      {QStringLiteral("x\nDELE a.txt"), QStringLiteral("the name contains a line break")},
  };
  for (const auto& [name, reason] : bad) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"b.log"}));
    ASSERT_NO_FATAL_FAILURE(
        RefuseRenameInPlace(form, name, QStringLiteral("The new name cannot be used: ") + reason));
  }
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"b.log"}));
  ASSERT_NO_FATAL_FAILURE(RenameInPlace(form, QStringLiteral("b.log")));
  QTest::qWait(50);
  EXPECT_EQ(Sent(form).size(), sentBefore);
  EXPECT_GE(RowOf(form, "b.log"), 0);
  EXPECT_EQ(ErrorSounds(), 1);
}

TEST_F(RemoteFileCommandsTest, RenameInTheTreeFollowsThroughEntryHistoryAndPaths) {
  StartPyFtpd();
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  TFolderTreeNode* root = form->FolderTree->Root();
  TFolderTreeNode* pub = Show(form, "/pub");
  ASSERT_NE(pub, nullptr);
  TFolderTreeNode* releases = Show(form, "/pub/releases");
  ASSERT_NE(releases, nullptr);
  form->Browser->HistoryPicked(0);  // the root is shown; pub's row is in the list
  ASSERT_EQ(form->SelectedNode(), root);
  ASSERT_NO_FATAL_FAILURE(UseTree(form));
  form->FileCommands->SetHighlightedNode(pub);
  ASSERT_TRUE(Run(form, form->Commands->FileRenameAction));
  QLineEdit* editor = form->FileCommands->Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("pub"));
  EXPECT_TRUE(Enabled(form, form->Commands->EditCopyAction));  // to the edit field
  editor->setText(QStringLiteral("public"));
  QTest::keyClick(editor, Qt::Key_Return);
  WAIT_UNTIL(!form->FileCommands->Editing(), 2000);
  QCoreApplication::processEvents();  // the rename is posted once the editor has closed
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_TRUE(Sent(form).contains(QStringLiteral("RNFR /pub")));
  EXPECT_TRUE(Sent(form).contains(QStringLiteral("RNTO /public")));
  EXPECT_TRUE(QFileInfo(pyftpd.RootPath() + "/public").isDir());
  EXPECT_EQ(pub->Text(), QStringLiteral("public"));
  EXPECT_EQ(pub->Data().Entry->Name, QStringLiteral("public"));
  EXPECT_EQ(form->HistoryBox->itemText(form->HistoryBox->EntryOf(pub)), QStringLiteral("public"));
  EXPECT_EQ(TFolderTreeModel::FolderPath(releases), QStringLiteral("/public/releases"));
  EXPECT_EQ(form->SelectedNode(), root);  // the highlight never selected it
  // The folder below renamed it too: listing it again works under the new path.
  ASSERT_TRUE(form->Browser->SelectNode(releases));
  WAIT_UNTIL(Listed(form) && form->SelectedNode() == releases, kWait);
  ASSERT_NO_FATAL_FAILURE(UseList(form));
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"v1.tar"}));
  ASSERT_NO_FATAL_FAILURE(RenameInPlace(form, QStringLiteral("v2.tar")));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_TRUE(QFileInfo::exists(pyftpd.RootPath() + "/public/releases/v2.tar"));

  // A name the server refuses: the old name stays everywhere.
  ASSERT_NE(Show(form, "/public"), nullptr);
  QDir(pyftpd.RootPath() + "/public/releases").removeRecursively();
  ASSERT_NO_FATAL_FAILURE(UseTree(form));
  form->FileCommands->SetHighlightedNode(releases);
  ASSERT_NO_FATAL_FAILURE(RenameInPlace(form, QStringLiteral("gone")));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_EQ(ErrorSounds(), 1);
  EXPECT_EQ(releases->Text(), QStringLiteral("releases"));
  EXPECT_EQ(releases->Data().Entry->Name, QStringLiteral("releases"));

  // Refused locally.
  form->FileCommands->SetHighlightedNode(releases);
  ASSERT_NO_FATAL_FAILURE(
      RefuseRenameInPlace(form, QStringLiteral(".."),
                          QStringLiteral("The new name cannot be used: the name is \"..\"")));
  EXPECT_EQ(releases->Text(), QStringLiteral("releases"));
}

TEST_F(RemoteFileCommandsTest, InPlaceEditingTakesCutCopyPasteAndStopsThePaneKeys) {
  TRemoteExpForm* form = nullptr;
  TFolderTreeNode* pub = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowPubInList(form, pub));
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"b.log"}));
  ASSERT_TRUE(Run(form, form->Commands->FileRenameAction));
  QLineEdit* editor = form->FileCommands->Editor();
  ASSERT_NE(editor, nullptr);
  TRemoteExpActions* c = form->Commands;
  EXPECT_TRUE(Enabled(form, c->EditCutAction));
  EXPECT_TRUE(Enabled(form, c->EditCopyAction));
  EXPECT_TRUE(Enabled(form, c->EditPasteAction));
  editor->setText(QStringLiteral("b.log"));
  editor->setSelection(0, 1);
  ASSERT_TRUE(Run(form, c->EditCopyAction));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("b"));
  editor->setSelection(2, 3);
  ASSERT_TRUE(Run(form, c->EditCutAction));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("log"));
  EXPECT_EQ(editor->text(), QStringLiteral("b."));
  ASSERT_TRUE(Run(form, c->EditPasteAction));
  EXPECT_EQ(editor->text(), QStringLiteral("b.log"));
  // Rename again while editing starts nothing new.
  ASSERT_TRUE(Run(form, c->FileRenameAction));
  EXPECT_EQ(form->FileCommands->Editor(), editor);
  // Keys reaching the list from the edit field run nothing (no delete question, no Up).
  QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(form->FileList->View(), &backspace);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(form->FileList->View(), &del);
  EXPECT_EQ(form->SelectedNode(), pub);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Select All ends the edit (accepting the text) before it selects.
  editor->setText(QStringLiteral("b2.log"));
  ASSERT_TRUE(Run(form, c->EditSelectAllAction));
  EXPECT_FALSE(form->FileCommands->Editing());
  EXPECT_EQ(form->FileList->SelectedCount(), form->Files->rowCount());
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  WAIT_UNTIL(RowOf(form, "b2.log") >= 0, kWait);
  EXPECT_TRUE(QFileInfo::exists(pyftpd.RootPath() + "/pub/b2.log"));
  // Outside the edit, Copy copies the selected items; Paste wants files or remote items on the
  // clipboard, which holds text.
  EXPECT_TRUE(Enabled(form, c->EditCopyAction));
  EXPECT_FALSE(Enabled(form, c->EditPasteAction));
}

// ---- Change Permission

TEST_F(RemoteFileCommandsTest, ChangePermissionByDigitsBoxesAndStringOnDisk) {
  StartPyFtpd();
  const QString root = pyftpd.RootPath();
  SetMode(root + "/pub/a.txt", 0600);
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  TFolderTreeNode* pub = Show(form, "/pub");
  ASSERT_NE(pub, nullptr);
  ASSERT_NO_FATAL_FAILURE(UseList(form));

  // Digits: the dialog starts from the file's permission text.
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"a.txt"}));
  ASSERT_EQ(PermissionShown(form, "a.txt"), QStringLiteral("-rw-------"));
  ASSERT_NO_FATAL_FAILURE(ChangePermission(form, [](TChangePermForm* dialog) {
    EXPECT_EQ(dialog->ModeText(), QStringLiteral("600"));
    dialog->DigitUpDowns[1]->setValue(4);
    dialog->DigitUpDowns[2]->setValue(4);
    // The digits cannot leave 0 to 7.
    dialog->DigitUpDowns[0]->setValue(9);
    EXPECT_EQ(dialog->DigitUpDowns[0]->value(), 7);
    dialog->DigitUpDowns[0]->setValue(6);
  }));
  EXPECT_TRUE(Sent(form).contains(QStringLiteral("SITE CHMOD 644 a.txt")));
  EXPECT_EQ(ModeOf(root + "/pub/a.txt"), 0644);
  EXPECT_EQ(PermissionShown(form, "a.txt"), QStringLiteral("-rw-r--r--"));

  // Boxes, on a file and a folder at once: the folder shows "d" first.
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"b.log", "releases"}));
  ASSERT_NO_FATAL_FAILURE(ChangePermission(form, [](TChangePermForm* dialog) {
    EXPECT_EQ(dialog->ModeText(), QStringLiteral("000"));  // two items: nothing preset
    for (int box : {0, 1, 2, 3, 5}) dialog->PermCheckBoxes[size_t(box)]->setChecked(true);
  }));
  EXPECT_EQ(ModeOf(root + "/pub/b.log"), 0750);
  EXPECT_EQ(ModeOf(root + "/pub/releases"), 0750);
  EXPECT_EQ(PermissionShown(form, "b.log"), QStringLiteral("-rwxr-x---"));
  EXPECT_EQ(PermissionShown(form, "releases"), QStringLiteral("drwxr-x---"));
  EXPECT_TRUE(form->FileCommands->PendingItems().empty());

  // Recursive, from the tree: the folder and what is inside.
  SetMode(root + "/pub/releases/v1.tar", 0600);
  ASSERT_NO_FATAL_FAILURE(UseTree(form));
  form->FileCommands->SetHighlightedNode(pub->FindChild("releases"));
  ASSERT_NO_FATAL_FAILURE(ChangePermission(form, [](TChangePermForm* dialog) {
    EXPECT_EQ(dialog->ModeText(), QStringLiteral("750"));  // preset from the folder's entry
    dialog->DigitUpDowns[0]->setValue(7);
    dialog->DigitUpDowns[1]->setValue(5);
    dialog->DigitUpDowns[2]->setValue(5);
    dialog->RecursiveCheckBox->setChecked(true);
  }));
  EXPECT_EQ(ModeOf(root + "/pub/releases"), 0755);
  EXPECT_EQ(ModeOf(root + "/pub/releases/v1.tar"), 0755);
  EXPECT_EQ(PermissionShown(form, "releases"), QStringLiteral("drwxr-xr-x"));
  EXPECT_EQ(ErrorSounds(), 0);

  // String mode: pyftpdlib takes octal modes only and refuses "a+r"; the text stays.
  ASSERT_NO_FATAL_FAILURE(UseList(form));
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"a.txt"}));
  ASSERT_NO_FATAL_FAILURE(ChangePermission(form, StringMode(QStringLiteral("a+r"))));
  EXPECT_TRUE(Sent(form).contains(QStringLiteral("SITE CHMOD a+r a.txt")));
  EXPECT_EQ(ErrorSounds(), 1);
  EXPECT_EQ(PermissionShown(form, "a.txt"), QStringLiteral("-rw-r--r--"));
  EXPECT_EQ(ModeOf(root + "/pub/a.txt"), 0644);

  // Links keep their text; Cancel sends nothing.
  const int sentBefore = int(Sent(form).size());
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"a-link.txt"}));
  WhenModal<TChangePermForm>([](TChangePermForm* dialog) { dialog->CancelButton->click(); });
  ASSERT_TRUE(Run(form, form->Commands->FileChangePermAction));
  EXPECT_EQ(Sent(form).size(), sentBefore);
}

// A server that takes symbolic modes: the list shows nine question marks, "d" first for a
// folder, and a partial failure changes exactly the names that succeeded.
TEST_F(RemoteFileCommandsTest, StringModeShowsQuestionMarksAndAPartialFailureKeepsTheRest) {
  ScriptedFtpServer scripted;
  ScriptBrowsing(scripted, "257 \"/d\"\r\n", kThreeItems);
  scripted.Always("SITE CHMOD a+r a.txt", "200 Ok.\r\n");
  scripted.Always("SITE CHMOD a+r sub", "200 Ok.\r\n");
  scripted.Always("SITE CHMOD 700 a.txt", "200 Ok.\r\n");
  scripted.Always("SITE CHMOD 700 b.txt", "550 Not allowed.\r\n");
  TRemoteExpForm* form = ConnectScripted(scripted);
  ASSERT_NE(form, nullptr);
  ASSERT_NO_FATAL_FAILURE(UseList(form));
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"a.txt", "sub"}));
  ASSERT_NO_FATAL_FAILURE(ChangePermission(form, StringMode(QStringLiteral("a+r"))));
  EXPECT_EQ(PermissionShown(form, "a.txt"), QStringLiteral("?????????"));
  EXPECT_EQ(PermissionShown(form, "sub"), QStringLiteral("d????????"));
  EXPECT_EQ(PermissionShown(form, "b.txt"), QStringLiteral("-rw-r--r--"));
  EXPECT_EQ(ErrorSounds(), 0);

  // a.txt, then b.txt refused: a.txt changes, b.txt keeps its text, the sound plays.
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"a.txt", "b.txt"}));
  ASSERT_NO_FATAL_FAILURE(ChangePermission(
      form, [](TChangePermForm* dialog) { dialog->DigitUpDowns[0]->setValue(7); }));
  EXPECT_EQ(PermissionShown(form, "a.txt"), QStringLiteral("-rwx------"));
  EXPECT_EQ(PermissionShown(form, "b.txt"), QStringLiteral("-rw-r--r--"));
  EXPECT_EQ(ErrorSounds(), 1);
  EXPECT_TRUE(scripted.Unexpected().isEmpty()) << scripted.Unexpected().join('|').toStdString();
}

// ---- Change Folder, Refresh, Copy URL, dialogs

TEST_F(RemoteFileCommandsTest, ChangeFolderToAChildAndToANameTheServerRefuses) {
  StartPyFtpd();
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  TFolderTreeNode* root = form->FolderTree->Root();
  const int children = root->ChildCount();
  WhenModal<TInputForm>([](TInputForm* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Change Folder"));
    dialog->InputEdit->setText(QStringLiteral("docs"));
    dialog->OkButton->click();
  });
  ASSERT_TRUE(Run(form, form->Commands->FileChangeFolderAction));
  WAIT_UNTIL(Listed(form) && form->SelectedNode() == root->FindChild("docs"), kWait);
  EXPECT_EQ(root->ChildCount(), children);  // the existing child, no new node

  form->Browser->HistoryPicked(0);
  ASSERT_NO_FATAL_FAILURE(
      RunWithInput(form, form->Commands->FileChangeFolderAction, QStringLiteral("nowhere")));
  WAIT_UNTIL(form->SelectedNode() == root, kWait);
  EXPECT_EQ(root->FindChild("nowhere"), nullptr);
  EXPECT_FALSE(ListingNames(root).contains("nowhere"));
  EXPECT_EQ(RowOf(form, "nowhere"), -1);
  EXPECT_EQ(ErrorSounds(), 1);
  EXPECT_TRUE(form->MessageBar->Text().startsWith(
      QStringLiteral("Cannot open the folder \"/nowhere\": 550")))
      << form->MessageBar->Text().toStdString();
}

// ---- Typed paths

TEST(RemotePathNavigatorTest, ResolvesTypedPathsFromTheFolderShown) {
  const QStringList sub{QStringLiteral("home"), QStringLiteral("ann")};
  const struct {
    QStringList Current;
    const char* Typed;
    QStringList Expected;
  } cases[] = {
      {sub, "/pub/docs", {"pub", "docs"}},
      {sub, "docs/old", {"home", "ann", "docs", "old"}},
      {sub, "..", {"home"}},
      {sub, "../../..", {}},  // no higher than the root
      {{}, "..", {}},
      {sub, "/", {}},
      {sub, "//pub///docs/", {"pub", "docs"}},
      {sub, "./a/./b/..", {"home", "ann", "a"}},
      {sub, "...", {"home", "ann", "..."}},  // a name like any other
      {{}, " a  b /c ", {" a  b ", "c "}},   // blanks are part of the names
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    EXPECT_EQ(TRemotePathNavigator::Resolve(c.Current, QString::fromUtf8(c.Typed)), c.Expected);
  }
}

class RemotePathTest : public RemoteFileCommandsTest {
 protected:
  // Ctrl+L at the widget that has the focus, the path typed over what the bar holds, Enter.
  static void TypePath(TRemoteExpForm* form, const QString& path) {
    if (!form->isActiveWindow()) {
      form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    WAIT_UNTIL(QApplication::focusWidget() == form->PathEdit, 2000);
    ASSERT_EQ(form->PathEdit->selectedText(), form->PathEdit->text());
    QTest::keyClicks(QApplication::focusWidget(), path);
    ASSERT_EQ(form->PathEdit->text(), path);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  static QString ShownPath(TRemoteExpForm* form) {
    return TFolderTreeModel::FolderPath(form->SelectedNode());
  }
  static void WaitShown(TRemoteExpForm* form, const QString& path) {
    WAIT_UNTIL(Listed(form) && ShownPath(form) == path, kWait);
  }
};

TEST_F(RemotePathTest, ThePathBarGoesToAbsoluteAndRelativePathsAndKeepsAMissingOneToMend) {
  ASSERT_NO_FATAL_FAILURE(StartPyFtpd());
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->PathEdit->text(), QStringLiteral("/"));
  EXPECT_EQ(form->Commands->FileGoToPathAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
  TFolderTreeNode* pub = NodeAt(form, "/pub");
  ASSERT_NE(pub, nullptr);
  ASSERT_FALSE(pub->Data().Listing);

  // A folder below one not listed yet: its node is added on the way, ghosted, and only it is
  // listed.
  const int sent = int(Sent(form).size());
  ASSERT_NO_FATAL_FAILURE(TypePath(form, QStringLiteral("/pub/releases")));
  ASSERT_NO_FATAL_FAILURE(WaitShown(form, QStringLiteral("/pub/releases")));
  TFolderTreeNode* releases = form->SelectedNode();
  EXPECT_EQ(Sent(form).mid(sent).filter(QStringLiteral("CWD")),
            QStringList{QStringLiteral("CWD /pub/releases")});
  EXPECT_FALSE(pub->Data().Listing);
  EXPECT_TRUE(
      form->FolderTree->data(form->FolderTree->IndexOf(releases), TFolderTreeModel::GhostedRole)
          .toBool());
  EXPECT_GE(RowOf(form, "v1.tar"), 0);
  EXPECT_EQ(form->PathEdit->text(), QStringLiteral("/pub/releases"));
  EXPECT_EQ(QApplication::focusWidget(), form->FileList->View());

  // ".." lists its parent, which then shows the typed-in folder as one of its own.
  ASSERT_NO_FATAL_FAILURE(TypePath(form, QStringLiteral("..")));
  ASSERT_NO_FATAL_FAILURE(WaitShown(form, QStringLiteral("/pub")));
  EXPECT_EQ(form->SelectedNode(), pub);
  EXPECT_EQ(pub->FindChild(QStringLiteral("releases")), releases);  // no second node
  EXPECT_EQ(ChildNames(pub), QStringList({"current", "releases"}));
  EXPECT_FALSE(
      form->FolderTree->data(form->FolderTree->IndexOf(releases), TFolderTreeModel::GhostedRole)
          .toBool());

  // Relative paths with ".", ".." and repeated or trailing "/"; a folder listed before is shown
  // without a new listing.
  const struct {
    const char* Typed;
    const char* Shown;
  } cases[] = {
      {"releases/../../docs", "/docs"},
      {"//pub///", "/pub"},
      {"./releases/.", "/pub/releases"},
      {"/", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    ASSERT_NO_FATAL_FAILURE(TypePath(form, QString::fromUtf8(c.Typed)));
    ASSERT_NO_FATAL_FAILURE(WaitShown(form, QString::fromUtf8(c.Shown)));
    EXPECT_EQ(form->PathEdit->text(), QString::fromUtf8(c.Shown));
  }
  ASSERT_NO_FATAL_FAILURE(Show(form, "/pub"));
  const QStringList rows = ListNames(form);
  const QStringList pubChildren = ChildNames(pub);
  EXPECT_EQ(ErrorSounds(), 0);

  // A folder the server refuses: said above the panes, nothing of it left in the tree or the
  // list, the window where it was and the typed path in the bar, with the focus, to be mended.
  const QString missing = QStringLiteral("nowhere/deeper");
  ASSERT_NO_FATAL_FAILURE(TypePath(form, missing));
  WAIT_UNTIL(!form->MessageBar->Text().isEmpty(), kWait);
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_TRUE(form->MessageBar->Text().startsWith(
      QStringLiteral("Cannot open the folder \"/pub/nowhere/deeper\": 550")))
      << form->MessageBar->Text().toStdString();
  EXPECT_EQ(form->MessageBar->MessageKind(), TMessageBar::Kind::Error);
  EXPECT_EQ(ErrorSounds(), 1);
  EXPECT_EQ(form->SelectedNode(), pub);
  EXPECT_EQ(NodeAt(form, "/pub/nowhere"), nullptr);
  EXPECT_EQ(ChildNames(pub), pubChildren);
  EXPECT_EQ(ListNames(form), rows);
  EXPECT_FALSE(ListingNames(pub).contains("nowhere"));
  EXPECT_EQ(form->PathEdit->text(), missing);
  EXPECT_EQ(QApplication::focusWidget(), form->PathEdit);

  // Mended in place (the last part replaced), it goes there and the message goes.
  for (int i = 0; i < int(QStringLiteral("/deeper").size()); ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("/../releases"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_NO_FATAL_FAILURE(WaitShown(form, QStringLiteral("/pub/releases")));
  EXPECT_TRUE(form->MessageBar->Text().isEmpty());

  // Escape gives the typed text up.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
  WAIT_UNTIL(QApplication::focusWidget() == form->PathEdit, 2000);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("/elsewhere"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(form->PathEdit->text(), QStringLiteral("/pub/releases"));
  EXPECT_EQ(QApplication::focusWidget(), form->FileList->View());
}

TEST_F(RemotePathTest, APastedLineBreakOrABusyWindowIsRefusedBeforeAnythingIsSent) {
  ASSERT_NO_FATAL_FAILURE(StartPyFtpd());
  WriteFile(pyftpd.RootPath() + "/big.bin", qint64(2000) * 1024 * 1024);
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  int sent = int(Sent(form).size());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
  WAIT_UNTIL(QApplication::focusWidget() == form->PathEdit, 2000);
  ASSERT_NO_FATAL_FAILURE(Paste(QStringLiteral("/pub\r\nDELE readme.txt")));
  ASSERT_TRUE(form->PathEdit->text().contains(QLatin1Char('\n')));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(form->MessageBar->Text(),
            QStringLiteral("The path cannot be used: the name contains a line break"));
  EXPECT_EQ(ErrorSounds(), 1);
  QTest::qWait(100);
  EXPECT_EQ(Sent(form).size(), sent);
  EXPECT_TRUE(QFileInfo::exists(pyftpd.RootPath() + "/readme.txt"));
  EXPECT_EQ(TFolderTreeModel::FolderPath(form->SelectedNode()), QStringLiteral("/"));
  EXPECT_EQ(form->PathEdit->text(), QStringLiteral("/pub\r\nDELE readme.txt"));

  // While a download runs: said at once, nothing typed in stays in the tree.
  ASSERT_NO_FATAL_FAILURE(StartLongDownload(form, QStringLiteral("/big.bin")));
  sent = int(Sent(form).size());
  ASSERT_NO_FATAL_FAILURE(TypePath(form, QStringLiteral("/new/folder")));
  EXPECT_EQ(form->MessageBar->Text(),
            QStringLiteral("Cannot go to \"/new/folder\" now: the window is busy with another "
                           "request."));
  EXPECT_EQ(ErrorSounds(), 2);
  EXPECT_EQ(NodeAt(form, "/new"), nullptr);
  EXPECT_EQ(TFolderTreeModel::FolderPath(form->SelectedNode()), QStringLiteral("/"));
  EXPECT_EQ(Sent(form).mid(sent).filter(QStringLiteral("CWD")), QStringList());
  form->Client()->Abort();
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
}

TEST_F(RemotePathTest, ChangeFolderTakesAPathTypedInItsDialog) {
  ASSERT_NO_FATAL_FAILURE(StartPyFtpd());
  ASSERT_TRUE(QDir().mkpath(pyftpd.RootPath() + "/tree/sub"));
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  bool typed = false;
  WhenModal<TInputForm>([&typed](TInputForm* dialog) {
    PumpUntil([dialog] { return QApplication::focusWidget() == dialog->InputEdit; }, 2000);
    if (QApplication::focusWidget() == dialog->InputEdit) {
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("/tree/sub"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      typed = true;
    }
    if (dialog->isVisible()) dialog->reject();  // a failed step must not hang the test
  });
  ASSERT_TRUE(Run(form, form->Commands->FileChangeFolderAction));
  ASSERT_TRUE(typed);
  WAIT_UNTIL(Listed(form) && ShownPath(form) == QStringLiteral("/tree/sub"), kWait);
  EXPECT_EQ(form->PathEdit->text(), QStringLiteral("/tree/sub"));
  EXPECT_EQ(ErrorSounds(), 0);
}

TEST_F(RemoteFileCommandsTest, RefreshDropsVanishedFoldersAddsNewOnesAndKeepsTheOrder) {
  StartPyFtpd();
  TRemoteExpForm* form = ConnectPyFtpd();
  ASSERT_NE(form, nullptr);
  TFolderTreeNode* root = form->FolderTree->Root();
  ASSERT_NE(root->FindChild("docs"), nullptr);
  QDir(pyftpd.RootPath() + "/docs").removeRecursively();
  QDir().mkpath(pyftpd.RootPath() + "/Zeta");
  QDir().mkpath(pyftpd.RootPath() + "/alpha");
  WriteFile(pyftpd.RootPath() + "/new.txt", 5);
  const int listings = int(Sent(form).filter(QStringLiteral("LIST")).size());
  QTest::keyClick(form->FileList->View(), Qt::Key_F5);
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_EQ(Sent(form).filter(QStringLiteral("LIST")).size(), listings + 1);
  EXPECT_EQ(root->FindChild("docs"), nullptr);
  EXPECT_EQ(ChildNames(root), QStringList({"alpha", "latest", "pub", "Zeta"}));
  EXPECT_GE(RowOf(form, "new.txt"), 0);
  EXPECT_EQ(RowOf(form, "docs"), -1);
  EXPECT_TRUE(root->Bold());
  // Nodes keep pointing at their entries of the new listing.
  for (int i = 0; i < root->ChildCount(); ++i) {
    ASSERT_NE(root->Child(i)->Data().Entry, nullptr);
    EXPECT_EQ(root->Child(i)->Data().Entry->Data, root->Child(i));
  }

  // A failed refresh keeps everything.
  const QStringList shown = ListNames(form);
  pyftpd.Stop();
  ASSERT_TRUE(Run(form, form->Commands->ViewRefreshAction));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_GE(ErrorSounds(), 1);
  EXPECT_EQ(ListNames(form), shown);
  EXPECT_EQ(ChildNames(root), QStringList({"alpha", "latest", "pub", "Zeta"}));
}

TEST_F(RemoteFileCommandsTest, CopyURLHasThePortAndEncodedNamesButNeverThePassword) {
  StartPyFtpd();
  const QString tokyo = QString::fromUtf8("東京 タワー.jpg");
  WriteFile(pyftpd.RootPath() + QString::fromUtf8("/日本/") + tokyo, 10);
  TRemoteExpForm* named = ConnectPyFtpd();
  ASSERT_NE(named, nullptr);
  const QString server = QStringLiteral("ftp://vornalo@127.0.0.1:%1").arg(pyftpd.Port());
  const auto copied = [](TRemoteExpForm* form) {
    EXPECT_TRUE(Run(form, form->Commands->EditCopyURLAction));
    return QApplication::clipboard()->text().toStdString();
  };
  ASSERT_NE(Show(named, "/pub"), nullptr);
  ASSERT_NO_FATAL_FAILURE(UseList(named));
  ASSERT_NO_FATAL_FAILURE(SelectItems(named, {"a.txt"}));
  EXPECT_EQ(copied(named), (server + "/pub/a.txt").toStdString());
  EXPECT_FALSE(QApplication::clipboard()->text().contains(PyFtpdServer::Password()));
  ASSERT_NO_FATAL_FAILURE(SelectItems(named, {"releases"}));
  EXPECT_EQ(copied(named),
            (server + "/pub/releases/").toStdString());  // a folder, listed by other programs
  ASSERT_NO_FATAL_FAILURE(UseTree(named));
  EXPECT_EQ(copied(named), (server + "/pub/").toStdString());

  ASSERT_NE(Show(named, QString::fromUtf8("/日本")), nullptr);
  ASSERT_NO_FATAL_FAILURE(UseList(named));
  ASSERT_NO_FATAL_FAILURE(SelectItems(named, {tokyo}));
  EXPECT_EQ(copied(named), (server + "/%E6%97%A5%E6%9C%AC/"
                                     "%E6%9D%B1%E4%BA%AC%20%E3%82%BF%E3%83%AF%E3%83%BC.jpg")
                               .toStdString());
  named->close();

  TRemoteExpForm* anonymous = Connect(
      QuickSite(pyftpd.Port(), QStringLiteral("anonymous"), QStringLiteral("guest@example.com")));
  ASSERT_NE(anonymous, nullptr);
  ASSERT_NE(Show(anonymous, "/pub"), nullptr);
  ASSERT_NO_FATAL_FAILURE(UseList(anonymous));
  ASSERT_NO_FATAL_FAILURE(SelectItems(anonymous, {"b.log"}));
  EXPECT_EQ(copied(anonymous),
            QStringLiteral("ftp://127.0.0.1:%1/pub/b.log").arg(pyftpd.Port()).toStdString());
}

TEST_F(RemoteFileCommandsTest, PropertiesServerInformationAndRawListShowWhatTheWindowHas) {
  TRemoteExpForm* form = nullptr;
  TFolderTreeNode* pub = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowPubInList(form, pub));
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"b.log"}));
  TShownProperties shown = ShowProperties(form);
  EXPECT_EQ(shown.Name, QStringLiteral("b.log"));
  EXPECT_EQ(shown.Path, QStringLiteral("/pub/"));
  EXPECT_EQ(shown.Size, QStringLiteral("2.0 KB (2048)"));
  EXPECT_EQ(shown.LinkTo, QStringLiteral("Not a link"));

  // A tree node without entry: the login folder's ancestors have none; here the root's child
  // pub has one, its link to the releases folder too.
  ASSERT_NO_FATAL_FAILURE(UseTree(form));
  form->FileCommands->SetHighlightedNode(pub->FindChild("current"));
  shown = ShowProperties(form);
  EXPECT_EQ(shown.Name, QStringLiteral("current"));
  EXPECT_EQ(shown.Path, QStringLiteral("/pub/"));
  EXPECT_EQ(shown.LinkTo, QStringLiteral("releases"));

  QString host, port, address;
  WhenModal<TServerInfoForm>([&](TServerInfoForm* dialog) {
    host = dialog->HostNameEdit->text();
    port = dialog->PortEdit->text();
    address = dialog->IPAddressEdit->text();
    dialog->accept();
  });
  ASSERT_TRUE(Run(form, form->Commands->ViewServerInfoAction));
  EXPECT_EQ(host, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(port, QString::number(pyftpd.Port()));
  EXPECT_EQ(address, QStringLiteral("127.0.0.1"));

  QString raw;
  WhenModal<TFtpRawListForm>([&](TFtpRawListForm* dialog) {
    raw = dialog->RawListMemo->toPlainText();
    dialog->accept();
  });
  ASSERT_TRUE(Run(form, form->Commands->ViewFtpRawListAction));
  EXPECT_TRUE(raw.contains(QStringLiteral("b.log")));
  EXPECT_TRUE(raw.contains(QStringLiteral("current -> releases")) ||
              raw.contains(QStringLiteral("current")));
}

TEST_F(RemoteFileCommandsTest, QuoteCommandWhileBusySendsNothingAndALineBreakNeverGoes) {
  ScriptedFtpServer scripted;
  ScriptBrowsing(scripted, "257 \"/\"\r\n", QByteArray());
  scripted.Always("NOOP", ScriptedReply().Delay(1500).Send("200 Slowly.\r\n"));
  scripted.Always("HELP", "214 Help.\r\n");
  TRemoteExpForm* form = ConnectScripted(scripted);
  ASSERT_NE(form, nullptr);
  form->Actions->Execute(form->Commands->ViewQuoteCmdPanelAction);
  QLineEdit* edit = form->LogPane->QuoteCommandEdit;
  edit->setText(QStringLiteral("NOOP"));
  QTest::keyClick(edit, Qt::Key_Return);
  ASSERT_TRUE(form->Client()->Busy);
  edit->setText(QStringLiteral("HELP"));
  QTest::keyClick(edit, Qt::Key_Return);  // busy: nothing
  EXPECT_EQ(edit->text(), QStringLiteral("HELP"));
  EXPECT_EQ(form->Client()->LocalFileName, QStringLiteral("NOOP"));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  QTest::qWait(200);
  EXPECT_FALSE(scripted.Received().contains(QStringLiteral("HELP")));
  // A pasted text of two lines would smuggle a second command: refused with the reason in the
  // log, the edit keeps it to mend, nothing is sent.
  edit->setFocus();
  WAIT_UNTIL(QApplication::focusWidget() == edit, 2000);
  const QStringList pasted{QStringLiteral("NOOP\nDELE x"), QStringLiteral("NOOP\rDELE x"),
                           QStringLiteral("NOOP") + QChar(0) + QStringLiteral("DELE x")};
  for (const QString& text : pasted) {
    edit->selectAll();
    ASSERT_NO_FATAL_FAILURE(Paste(text));
    ASSERT_EQ(edit->text(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(edit->text(), text);
    EXPECT_TRUE(Idle(form));
  }
  EXPECT_EQ(
      LogLines(form, QStringLiteral("! The command cannot be sent: ")),
      (QStringList{QStringLiteral("! The command cannot be sent: the name contains a line break"),
                   QStringLiteral("! The command cannot be sent: the name contains a line break"),
                   QStringLiteral("! The command cannot be sent: the name contains a NUL byte")}));
  edit->setText(QStringLiteral("HELP"));
  QTest::keyClick(edit, Qt::Key_Return);
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  WAIT_UNTIL(scripted.Received().contains(QStringLiteral("HELP")), kWait);
  EXPECT_FALSE(scripted.Received().join('|').contains(QStringLiteral("DELE")));
  EXPECT_EQ(scripted.Received().count(QStringLiteral("NOOP")), 1);
}

// ---- Hostile text: typed by the user, sent by the server

// Every name typed in the window is checked where it is typed: a line break or NUL (which a
// paste puts into a line edit) is refused with the reason, the input keeps the text, and the
// server never sees a command of it.
TEST_F(RemoteFileCommandsTest, TypedLineBreaksAreRefusedWhereTypedAndNothingReachesTheServer) {
  ScriptedFtpServer scripted;
  ScriptBrowsing(scripted, "257 \"/\"\r\n", kThreeItems);
  TRemoteExpForm* form = ConnectScripted(scripted);
  ASSERT_NE(form, nullptr);
  TFolderTreeNode* root = form->FolderTree->Root();
  const QStringList childrenBefore = ChildNames(root);
  const QString lf = QStringLiteral("x\nDELE a.txt");
  const QString cr = QStringLiteral("x\rDELE a.txt");
  const QString nul = QStringLiteral("x") + QChar(0) + QStringLiteral("DELE a.txt");
  const QString lineBreak = QStringLiteral("the name contains a line break");
  const QString nulByte = QStringLiteral("the name contains a NUL byte");

  ASSERT_NO_FATAL_FAILURE(UseList(form));
  const struct {
    QAction* Action;
    QString Text;
    QString Reason;
  } dialogs[] = {
      {form->Commands->FileNewFolderAction, lf, lineBreak},
      {form->Commands->FileNewFolderAction, nul, nulByte},
      {form->Commands->FileChangeFolderAction, cr, lineBreak},
      {form->Commands->FileChangeFolderAction, nul, nulByte},
  };
  for (const auto& c : dialogs) {
    SCOPED_TRACE(c.Action->objectName().toStdString() + " " + c.Text.toStdString());
    ASSERT_NO_FATAL_FAILURE(RunRefused(
        form, c.Action, c.Text, QStringLiteral("The folder name cannot be used: ") + c.Reason));
  }

  ASSERT_NO_FATAL_FAILURE(UseList(form));
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"a.txt"}));
  ASSERT_NO_FATAL_FAILURE(
      RefuseRenameInPlace(form, lf, QStringLiteral("The new name cannot be used: ") + lineBreak));
  ASSERT_NO_FATAL_FAILURE(UseTree(form));
  form->FileCommands->SetHighlightedNode(root->FindChild(QStringLiteral("sub")));
  ASSERT_NO_FATAL_FAILURE(
      RefuseRenameInPlace(form, nul, QStringLiteral("The new name cannot be used: ") + nulByte));

  QTest::qWait(100);
  for (const QString& line : scripted.Received()) {
    EXPECT_FALSE(line.startsWith(QLatin1String("MKD")) || line.startsWith(QLatin1String("RNFR")) ||
                 line.startsWith(QLatin1String("RNTO")) || line.contains(QLatin1String("DELE")))
        << line.toStdString();
  }
  EXPECT_EQ(ChildNames(root), childrenBefore);  // no folder typed in
  // Stopped in the window, before the engine's last guard had to.
  EXPECT_TRUE(LogLines(form, QStringLiteral("! 501 Not sent")).isEmpty());
}

// Names a server lists with escape sequences and other control characters: the list, the tree,
// the history box, the pane titles, the log and the status show them escaped, while the
// commands (and an in-place rename) use the real name.
TEST_F(RemoteFileCommandsTest, ServerControlCharactersShowEscapedWhileCommandsUseTheRealName) {
  const QString file = QStringLiteral("evil\x1b]0;owned\a.txt");
  const QString fileShown = QString::fromUtf8("evil\\x1b]0;owned\\x07.txt");
  const QString folder = QStringLiteral("dir\x1b[2J");
  const QString folderShown = QString::fromUtf8("dir\\x1b[2J");
  ScriptedFtpServer scripted;
  scripted.Always("DELE", "250 Deleted.\r\n");
  ScriptBrowsing(scripted, "257 \"/\"\r\n",
                 "-rw-r--r--   1 u g     10 Jan 01  2024 evil\x1b]0;owned\a.txt\r\n"
                 "drwxr-xr-x   2 u g      0 Jan 01  2024 dir\x1b[2J\r\n");
  TRemoteExpForm* form = ConnectScripted(scripted);
  ASSERT_NE(form, nullptr);
  TFolderTreeNode* root = form->FolderTree->Root();

  const int row = RowOf(form, file);
  ASSERT_GE(row, 0);
  EXPECT_EQ(form->Files->index(row, TFileListModel::NameColumn).data().toString(), fileShown);
  TFolderTreeNode* dir = root->FindChild(folder);
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(form->FolderTree->IndexOf(dir).data().toString(), folderShown);

  ASSERT_EQ(Show(form, QLatin1Char('/') + folder), dir);
  EXPECT_EQ(form->HistoryBox->itemText(form->HistoryBox->EntryOf(dir)), folderShown);
  EXPECT_EQ(form->FolderTitle->text(), QStringLiteral("  Folders [%1]").arg(folderShown));
  EXPECT_TRUE(form->FileTitle->text().contains(folderShown));
  EXPECT_EQ(form->FolderTitle->toolTip(), QLatin1Char('/') + folderShown);
  EXPECT_EQ(form->ConnectionLabel(),
            QStringLiteral("[u@127.0.0.1:%1/%2]").arg(scripted.Port()).arg(folderShown));
  EXPECT_TRUE(form->windowTitle().endsWith(form->ConnectionLabel()));
  EXPECT_EQ(form->FileTitle->toolTip(), QLatin1Char('/') + folderShown);
  EXPECT_TRUE(Sent(form).contains(QStringLiteral("CWD /") + folderShown));
  // A status line and a reply holding a line break: the status panel shows them escaped, the reply
  // stays one line of the log.
  const int lines = form->LogPane->LogDisp->LineCount();
  form->Client()->OnDisplay(form->Client(), QStringLiteral("% Receiving a\x1b[2J"));
  form->Client()->OnDisplay(form->Client(), QStringLiteral("< 226 Done.\r\n> DELE forged"));
  EXPECT_EQ(form->WindowStatusBar->StatusPanel()->Text(), QString::fromUtf8("Receiving a\\x1b[2J"));
  ASSERT_EQ(form->LogPane->LogDisp->LineCount(), lines + 1);
  EXPECT_EQ(form->LogPane->LogDisp->Line(lines),
            QString::fromUtf8("< 226 Done.\\x0d\\x0a> DELE forged"));
  for (int i = 0; i < form->LogPane->LogDisp->LineCount(); ++i) {
    EXPECT_FALSE(HasControls(form->LogPane->LogDisp->Line(i)));
  }

  // Renaming starts from the real name; Delete sends it; Copy URL encodes what would act on a
  // terminal the address is pasted into.
  ASSERT_EQ(Show(form, QStringLiteral("/")), root);
  ASSERT_NO_FATAL_FAILURE(UseList(form));
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {file}));
  ASSERT_TRUE(Run(form, form->Commands->EditCopyURLAction));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ftp://u@127.0.0.1:") +
                                                   QString::number(scripted.Port()) +
                                                   QStringLiteral("/evil%1B%5D0%3Bowned%07.txt"));
  ASSERT_TRUE(Run(form, form->Commands->FileRenameAction));
  ASSERT_NE(form->FileCommands->Editor(), nullptr);
  EXPECT_EQ(form->FileCommands->Editor()->text(), file);
  QTest::keyClick(form->FileCommands->Editor(), Qt::Key_Escape);
  WAIT_UNTIL(!form->FileCommands->Editing(), 2000);
  TBoxAnswers answers;
  answers.Answer({QMessageBox::Yes});
  ASSERT_TRUE(Run(form, form->Commands->FileDeleteAction));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  const QByteArray sentName = QByteArrayLiteral("evil\x1b]0;owned\a.txt");
  bool deleted = false;
  for (const QByteArray& line : scripted.ReceivedRaw()) {
    deleted = deleted || (line.startsWith("DELE ") && line.endsWith(sentName));
  }
  EXPECT_TRUE(deleted);
  EXPECT_EQ(RowOf(form, file), -1);
}

// ---- The same on vsftpd, whose refusals come from the file system

TEST_F(RemoteFileCommandsTest, FileActionsOnVsftpd) {
  VsftpdServer vsftpd;
  QString error;
  ASSERT_TRUE(vsftpd.Start(&error)) << error.toStdString();
  const QString root = vsftpd.RootPath();
  QDir().mkpath(root + "/work/old");
  WriteFile(root + "/work/one.txt", 100);
  WriteFile(root + "/work/two.txt", 200);
  WriteFile(root + "/work/locked/inside.txt", 10);  // root's folder: "ftp" cannot empty it
  QDir().mkpath(root + "/work/.hidden");
  for (const QString& path : {root + "/work", root + "/work/old", root + "/work/one.txt",
                              root + "/work/two.txt", root + "/work/.hidden"}) {
    GiveToFtpUser(path);
  }
  SetMode(root + "/work/locked", 0755);
  TSiteProperties* site = QuickSite(vsftpd.Port(), VsftpdServer::User(), VsftpdServer::Password());
  site->ListOption.clear();  // vsftpd then hides dot folders
  TRemoteExpForm* form = Connect(site);
  ASSERT_NE(form, nullptr);
  TFolderTreeNode* work = Show(form, "/work");
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(work->FindChild(".hidden"), nullptr);
  ASSERT_NO_FATAL_FAILURE(UseList(form));

  // New folder and rename.
  ASSERT_NO_FATAL_FAILURE(
      RunWithInput(form, form->Commands->FileNewFolderAction, QStringLiteral("new")));
  EXPECT_TRUE(QFileInfo(root + "/work/new").isDir());
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"one.txt"}));
  ASSERT_NO_FATAL_FAILURE(RenameInPlace(form, QStringLiteral("uno.txt")));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_TRUE(QFileInfo::exists(root + "/work/uno.txt"));
  EXPECT_GE(RowOf(form, "uno.txt"), 0);

  // Octal permission.
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"two.txt"}));
  ASSERT_NO_FATAL_FAILURE(ChangePermission(form, [](TChangePermForm* dialog) {
    dialog->DigitUpDowns[0]->setValue(6);
    dialog->DigitUpDowns[1]->setValue(0);
    dialog->DigitUpDowns[2]->setValue(0);
  }));
  EXPECT_EQ(ModeOf(root + "/work/two.txt"), 0600);
  EXPECT_EQ(PermissionShown(form, "two.txt"), QStringLiteral("-rw-------"));
  EXPECT_EQ(ErrorSounds(), 0);

  // String mode. Server quirk: vsftpd reads the mode of SITE CHMOD as octal digits only, so
  // "a+r" comes out as mode 0, answered "200 SITE CHMOD command ok."; the window can only show
  // that it does not know the result.
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"two.txt"}));
  ASSERT_NO_FATAL_FAILURE(ChangePermission(form, StringMode(QStringLiteral("a+r"))));
  EXPECT_TRUE(Sent(form).contains(QStringLiteral("SITE CHMOD a+r two.txt")));
  EXPECT_EQ(PermissionShown(form, "two.txt"), QStringLiteral("?????????"));
  EXPECT_EQ(ErrorSounds(), 0);

  // Delete a file, a folder and the folder the server cannot empty: only that one stays.
  ASSERT_NO_FATAL_FAILURE(SelectItems(form, {"uno.txt", "old", "locked"}));
  TBoxAnswers answers;
  answers.Answer({QMessageBox::Yes});
  ASSERT_TRUE(Run(form, form->Commands->FileDeleteAction));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_FALSE(QFileInfo::exists(root + "/work/uno.txt"));
  EXPECT_FALSE(QFileInfo::exists(root + "/work/old"));
  EXPECT_TRUE(QFileInfo::exists(root + "/work/locked/inside.txt"));
  EXPECT_EQ(RowOf(form, "uno.txt"), -1);
  EXPECT_EQ(RowOf(form, "old"), -1);
  EXPECT_GE(RowOf(form, "locked"), 0);
  EXPECT_EQ(work->FindChild("old"), nullptr);
  EXPECT_NE(work->FindChild("locked"), nullptr);

  // Change Folder to a folder the listing does not show: a ghosted node that is listed and
  // survives a refresh of its parent.
  AnswerInput(QStringLiteral(".hidden"));
  ASSERT_TRUE(Run(form, form->Commands->FileChangeFolderAction));
  WAIT_UNTIL(Listed(form) && form->SelectedNode()->Text() == ".hidden", kWait);
  TFolderTreeNode* hidden = form->SelectedNode();
  EXPECT_TRUE(hidden->Data().Unlisted);
  ASSERT_TRUE(form->Browser->SelectNode(work));
  WAIT_UNTIL(form->SelectedNode() == work, kWait);
  ASSERT_TRUE(Run(form, form->Commands->ViewRefreshAction));
  ASSERT_NO_FATAL_FAILURE(WaitIdle(form));
  EXPECT_EQ(work->FindChild(".hidden"), hidden);
  EXPECT_EQ(ListNames(form).count(".hidden"), 1);
  EXPECT_EQ(ListingNames(work).count(".hidden"), 1);
  EXPECT_EQ(work->FindChild("new") != nullptr, true);
}

}  // namespace
