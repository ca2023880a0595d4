// The remote explorer on an SFTP site, against OpenSSH's sshd on loopback: the host key asked
// over the window, the server's own login questions, every file command, the editor's round
// trip and what the window says of the connection.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "RemoteWindowFixture.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/common/TemporaryDownloads.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/SiteProperties.h"
#include "support/PyFtpdServer.h"
#include "support/SshdServer.h"
#include "support/TestPaths.h"
#include "ui/editor/OnlineEditorForm.h"
#include "ui/editor/RemoteEditFile.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/remote/RemoteExpForm.h"
#include "ui/remote/RemoteFileCommands.h"
#include "ui/remote/RemoteStatusBar.h"
#include "ui/remote/SecurityIndicator.h"
#include "ui/remotedialogs/ChangePermForm.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/ClientQuestions.h"
#include "ui/widgets/HostKeyQuestion.h"
#include "ui/widgets/InputForm.h"
#include "ui/widgets/LocalExplorerLink.h"
#include "ui/widgets/LoginQuestionForm.h"
#include "ui/widgets/MessageBar.h"

using testsupport::PyFtpdServer;
using testsupport::ReadFile;
using testsupport::SshdServer;

namespace {

using namespace remotewindow;

// One sshd for the key user for the whole program; a key in the caller's agent must not log
// the tests in.
SshdServer& KeyServer() {
  static SshdServer server;
  if (server.Port() == 0) {
    qunsetenv("SSH_AUTH_SOCK");
    QString error;
    EXPECT_TRUE(server.Start(&error)) << error.toStdString();
  }
  return server;
}

int ModeOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
  return int(info.st_mode & 07777);
}

// Runs `act` on the next modal window of type T once it is active, waiting as long as a login
// may take to ask; a question that never comes fails the test instead of hanging it.
template <typename T>
void WhenAsked(std::function<void(T*)> act, QObject* owner = nullptr, int timeoutMs = kWait) {
  // Owned by the test when given, so a watch that saw nothing ends with its test.
  auto* timer = new QTimer(owner);
  timer->setInterval(10);
  auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
  QObject::connect(timer, &QTimer::timeout, [timer, deadline, act] {
    auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
    if (widget == nullptr && !deadline->hasExpired()) return;
    timer->stop();
    timer->deleteLater();
    if (widget == nullptr) return;
    // A step that did not answer must fail the test, not hang it.
    QTimer::singleShot(5000, widget, [widget] { widget->done(-1); });
    widget->activateWindow();
    if (!QTest::qWaitForWindowActive(widget)) ADD_FAILURE() << "the question is not active";
    act(widget);
  });
  timer->start();
}

// Keys go where the user's would: to the widget that has the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  PumpUntil([] { return QApplication::focusWidget() != nullptr; }, 2000);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, key, modifiers);
}

// What a host key question showed and how it was asked.
struct TAsked {
  int Count = 0;
  QString Title;
  QString Fingerprint;
  bool HadTrustOnce = false;
  bool WindowModalOverTheWindow = false;
};

class RemoteExpSftpTest : public RemoteWindowTest {
 protected:
  void SetUp() override {
    RemoteWindowTest::SetUp();
    unrecordedSounds << kLoggedinWav;
    ASSERT_NE(KeyServer().Port(), 0);
    home = testsupport::MakeTempDir(QStringLiteral("sftp-window-home"));
    sshFolder = QDir(home->path()).filePath(QStringLiteral(".ssh"));
    configFolder = QDir(home->path()).filePath(QStringLiteral("config"));
    ASSERT_TRUE(KeyServer().WriteClientSshFolder(sshFolder));
    // The window learns the key from the user: nothing known yet.
    QFile::remove(QDir(sshFolder).filePath(QStringLiteral("known_hosts")));
    ASSERT_TRUE(QDir().mkpath(configFolder));
    savedHome = qgetenv("HOME");
    savedConfig = qgetenv("VORNALO_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home->path()));
    qputenv("VORNALO_CONFIG_HOME", QFile::encodeName(configFolder));
    root = QFileInfo(KeyServer().RootPath()).canonicalFilePath();
    local = QDir(home->path()).filePath(QStringLiteral("local"));
    ASSERT_TRUE(QDir().mkpath(local));
    LocalExplorerLink().DownloadFolder = [this] { return local; };
    GlobalOptions().TransferDoneWav = QStringLiteral("test-done.wav");
    unrecordedSounds << GlobalOptions().TransferDoneWav;
  }
  void TearDown() override {
    watchers.reset();
    RemoteWindowTest::TearDown();
    LocalExplorerLink() = TLocalExplorerLink();
    qputenv("HOME", savedHome);
    qputenv("VORNALO_CONFIG_HOME", savedConfig);
  }

  TSiteProperties* SftpSite(const QString& user, const QString& password = QString(),
                            quint16 port = 0) {
    TSiteProperties* site =
        QuickSite(port != 0 ? port : KeyServer().Port(), user, password, kPlain);
    site->Protocol = TRemoteProtocol::Sftp;
    return site;
  }
  TRemoteExpForm* OpenKeyUser() { return Open(SftpSite(SshdServer::KeyUser())); }

  // A folder of the test's own on the server, filled by `files` (name, bytes).
  QString Area(const QString& name, const QList<std::pair<QString, QByteArray>>& files = {}) {
    const QString area = QDir(root).filePath(name);
    QDir(area).removeRecursively();
    EXPECT_TRUE(QDir().mkpath(area));
    for (const auto& [file, bytes] : files) Put(QDir(area).filePath(file), bytes);
    return area;
  }

  // Answers the next host key question with `keys` and records what it showed.
  std::shared_ptr<TAsked> AnswerHostKey(std::function<void()> keys,
                                        TRemoteExpForm** over = nullptr) {
    auto asked = std::make_shared<TAsked>();
    WhenAsked<THostKeyQuestion>(
        [asked, keys, over](THostKeyQuestion* question) {
          ++asked->Count;
          asked->Title = question->windowTitle();
          asked->Fingerprint = question->FingerprintLabel->text();
          asked->HadTrustOnce = question->TrustOnceButton != nullptr;
          asked->WindowModalOverTheWindow =
              question->windowModality() == Qt::WindowModal && over != nullptr &&
              question->parentWidget() != nullptr && question->parentWidget()->window() == *over;
          PumpUntil([question] { return QApplication::focusWidget() == question->CancelButton; },
                    2000);
          keys();
        },
        watchers.get());
    return asked;
  }

  bool WaitFailure(TRemoteExpForm* form) {
    QPointer<TRemoteExpForm> guard(form);
    return PumpUntil(
               [&] {
                 return guard.isNull() || (!form->MessageBar->isHidden() && !form->Client()->Busy);
               },
               kWait) &&
           !guard.isNull();
  }

  QString OwnKnownHosts() const {
    return QDir(configFolder).filePath(QStringLiteral("known_hosts"));
  }
  QString LogText(TRemoteExpForm* form) const { return LogLines(form, QString()).join('\n'); }

  std::unique_ptr<QTemporaryDir> home;
  QString sshFolder;
  QString configFolder;
  QString root;
  QString local;
  QByteArray savedHome;
  QByteArray savedConfig;
  RegistryStore store;
  std::unique_ptr<QObject> watchers = std::make_unique<QObject>();
};

// ---- Host keys

TEST_F(RemoteExpSftpTest, AnUnknownHostKeyIsAskedOverTheWindowOnceAlwaysOrCanceled) {
  const QString fingerprint = KeyServer().HostKeyFingerprint();
  // Cancel (Escape): no login, the window stays and says why, nothing trusted.
  TRemoteExpForm* form = nullptr;
  std::shared_ptr<TAsked> asked = AnswerHostKey([] { Press(Qt::Key_Escape); }, &form);
  form = OpenKeyUser();
  ASSERT_TRUE(WaitFailure(form)) << LogText(form).toStdString();
  EXPECT_EQ(asked->Count, 1);
  EXPECT_EQ(asked->Title, QStringLiteral("Unknown Host Key"));
  EXPECT_EQ(asked->Fingerprint, fingerprint);
  EXPECT_TRUE(asked->HadTrustOnce);
  EXPECT_TRUE(asked->WindowModalOverTheWindow);
  EXPECT_TRUE(form->MessageBar->Text().contains(fingerprint))
      << form->MessageBar->Text().toStdString();
  EXPECT_EQ(form->FolderTree->Root(), nullptr);
  EXPECT_TRUE(sounds.contains(kErrorWav));
  EXPECT_FALSE(form->Client()->TrustedFingerprints.contains(fingerprint));
  EXPECT_FALSE(ClientQuestions::TrustedOnceThisRun().contains(fingerprint));
  EXPECT_FALSE(QFile::exists(OwnKnownHosts()));
  EXPECT_FALSE(form->Client()->Security().Connected);

  // Trust once (Alt+O), in the same window through Reconnect: it lists, and the key is
  // trusted for this window's connections and the queue's, never stored.
  asked = AnswerHostKey([] { Press(Qt::Key_O, Qt::AltModifier); }, &form);
  ASSERT_TRUE(Run(form, form->Commands->ToolReconnectAction));
  ASSERT_TRUE(PumpUntil([&] { return Listed(form); }, kWait)) << LogText(form).toStdString();
  EXPECT_EQ(asked->Count, 1);
  EXPECT_TRUE(form->Client()->TrustedFingerprints.contains(fingerprint));
  EXPECT_TRUE(ClientQuestions::TrustedOnceThisRun().contains(fingerprint));
  EXPECT_FALSE(QFile::exists(OwnKnownHosts()));
  form->close();
  WAIT_UNTIL(forms.last().isNull(), kWait);

  // Trust always (Alt+A) in a new window: stored in the program's own file, and the next
  // window asks nothing.
  asked = AnswerHostKey([] { Press(Qt::Key_A, Qt::AltModifier); }, &form);
  form = OpenKeyUser();
  ASSERT_TRUE(PumpUntil([&] { return Listed(form); }, kWait)) << LogText(form).toStdString();
  EXPECT_EQ(asked->Count, 1);
  EXPECT_TRUE(
      ReadFile(OwnKnownHosts())
          .contains(
              QStringLiteral("[127.0.0.1]:%1 ssh-ed25519 ").arg(KeyServer().Port()).toUtf8()));
  form->close();
  WAIT_UNTIL(forms.last().isNull(), kWait);
  asked = AnswerHostKey([] { Press(Qt::Key_Escape); });
  form = OpenKeyUser();
  WAIT_UNTIL(Listed(form), kWait);
  QTest::qWait(50);
  EXPECT_EQ(asked->Count, 0);
}

// A key that is not the one known for the server is refused with a warning: no trust-once way
// round it, and canceling leaves the known key as it was.
TEST_F(RemoteExpSftpTest, AChangedHostKeyIsRefusedUnlessReplaced) {
  // Another valid key (the client's) stands as the one known for the server.
  const QByteArray other = ReadFile(KeyServer().ClientKeyPath() + QStringLiteral(".pub"));
  ASSERT_TRUE(other.startsWith("ssh-ed25519 "));
  const QByteArray known = QStringLiteral("[127.0.0.1]:%1 ").arg(KeyServer().Port()).toUtf8() +
                           other.split(' ').mid(0, 2).join(' ') + '\n';
  Put(OwnKnownHosts(), known);

  TRemoteExpForm* form = nullptr;
  // Escape refuses; there is no trust-once button to reach.
  std::shared_ptr<TAsked> asked = AnswerHostKey([] { Press(Qt::Key_Escape); }, &form);
  form = OpenKeyUser();
  ASSERT_TRUE(WaitFailure(form)) << LogText(form).toStdString();
  EXPECT_EQ(asked->Count, 1);
  EXPECT_EQ(asked->Title, QStringLiteral("Host Key Changed"));
  EXPECT_FALSE(asked->HadTrustOnce);
  EXPECT_EQ(asked->Fingerprint, KeyServer().HostKeyFingerprint());
  EXPECT_TRUE(form->MessageBar->Text().contains(QStringLiteral("CHANGED")))
      << form->MessageBar->Text().toStdString();
  EXPECT_EQ(form->FolderTree->Root(), nullptr);
  EXPECT_EQ(ReadFile(OwnKnownHosts()), known);
  EXPECT_FALSE(form->Client()->TrustedFingerprints.contains(KeyServer().HostKeyFingerprint()));

  // Replacing it (Alt+R) is the one way in; the next login asks nothing.
  asked = AnswerHostKey([] { Press(Qt::Key_R, Qt::AltModifier); }, &form);
  ASSERT_TRUE(Run(form, form->Commands->ToolReconnectAction));
  WAIT_UNTIL(Listed(form), kWait);
  EXPECT_EQ(asked->Count, 1);
  EXPECT_NE(ReadFile(OwnKnownHosts()), known);
}

// ---- What the window says of the connection and what it offers

TEST_F(RemoteExpSftpTest, TheWindowTellsSshSecurityAndAddressesAndTurnsOffFtpOnlyCommands) {
  ASSERT_TRUE(KeyServer().WriteClientSshFolder(sshFolder));  // the key known: no question
  const QString area = Area(QStringLiteral("facts"), {{QStringLiteral("a b.txt"), "x"}});
  TRemoteExpForm* form = OpenKeyUser();
  TFolderTreeNode* node = Show(form, area);
  ASSERT_NE(node, nullptr);
  const QString port = QString::number(KeyServer().Port());

  const TConnectionSecurity security = form->Client()->Security();
  EXPECT_TRUE(security.Connected);
  EXPECT_TRUE(security.Ssh);
  EXPECT_NE(security.Connection, 0u);
  TSecurityIndicator* lock = form->WindowStatusBar->SecurityIndicator();
  EXPECT_EQ(lock->accessibleName(), QStringLiteral("Encrypted connection"));
  EXPECT_TRUE(lock->toolTip().startsWith(QStringLiteral("Encrypted by SSH")))
      << lock->toolTip().toStdString();
  EXPECT_TRUE(lock->toolTip().contains(QStringLiteral("Host key: ssh-ed25519 ") +
                                       KeyServer().HostKeyFingerprint()))
      << lock->toolTip().toStdString();
  EXPECT_FALSE(lock->pixmap().isNull());
  // The port is said where it is not SFTP's own.
  EXPECT_TRUE(form->ConnectionLabel().startsWith(
      QStringLiteral("[%1@127.0.0.1:%2/").arg(SshdServer::KeyUser(), port)))
      << form->ConnectionLabel().toStdString();

  // Copy URL says sftp://, the port, and the path percent-encoded.
  ActivateList(form);
  SelectItems(form, {QStringLiteral("a b.txt")});
  ASSERT_TRUE(Run(form, form->Commands->EditCopyURLAction));
  EXPECT_EQ(
      QApplication::clipboard()->text(),
      QStringLiteral("sftp://%1@127.0.0.1:%2%3/a%20b.txt").arg(SshdServer::KeyUser(), port, area));

  // SFTP sends no raw commands and has no text mode: those commands are off and say why.
  TRemoteExpActions* c = form->Commands;
  for (QAction* action :
       {c->ViewQuoteCmdPanelAction, c->ToolTransferTypeASCIIAction, c->ToolTransferTypeBinaryAction,
        c->ToolTransferTypeAutoAction, c->ToolTransferTypeToolbarButtonAction}) {
    SCOPED_TRACE(action->objectName().toStdString());
    EXPECT_FALSE(form->Actions->IsEnabled(action));
    EXPECT_TRUE(action->toolTip().startsWith(QStringLiteral("This server's protocol")))
        << action->toolTip().toStdString();
  }
  EXPECT_FALSE(form->LogPane->QuoteCommandPanelVisible());
  EXPECT_FALSE(form->Client()->Offers(TSessionFeature::RawCommand));

  // An FTP window beside it keeps them, and its connection is told apart from the SFTP one.
  PyFtpdServer ftp;
  const TServerLogin ftpLogin = StartServer(ftp);
  TRemoteExpForm* ftpForm = Open(QuickSite(ftpLogin.Port, ftpLogin.User, ftpLogin.Password));
  WAIT_UNTIL(Listed(ftpForm), kWait);
  EXPECT_TRUE(ftpForm->Actions->IsEnabled(ftpForm->Commands->ViewQuoteCmdPanelAction));
  EXPECT_TRUE(ftpForm->Actions->IsEnabled(ftpForm->Commands->ToolTransferTypeASCIIAction));
  EXPECT_FALSE(ftpForm->Client()->Security().Ssh);
  EXPECT_NE(ftpForm->Client()->Security().Connection, security.Connection);
  EXPECT_NE(ftpForm->Client()->Security().Connection, 0u);
  // A new SFTP connection is a new one too.
  ASSERT_TRUE(Run(form, c->ToolReconnectAction));
  WAIT_UNTIL(Listed(form) && form->Client()->Security().Connected, kWait);
  EXPECT_NE(form->Client()->Security().Connection, security.Connection);
  EXPECT_NE(form->Client()->Security().Connection, ftpForm->Client()->Security().Connection);
}

// ---- The server's own login questions

TEST_F(RemoteExpSftpTest, AKeyboardInteractiveQuestionIsAskedInTheServersWordsWithEchoOff) {
  SshdServer pam;
  SshdServer::Options options;
  options.pam = true;
  QString error;
  ASSERT_TRUE(pam.Start(options, &error)) << error.toStdString();
  // Neither a key nor a known host: the host key first, then the server's question.
  for (const char* name : {"id_ed25519", "id_ed25519.pub"})
    QFile::remove(QDir(sshFolder).filePath(QLatin1String(name)));
  Put(QDir(sshFolder).filePath(QStringLiteral("known_hosts")),
      pam.KnownHostsLine().toUtf8() + '\n');

  auto prompt = std::make_shared<QString>();
  auto echo = std::make_shared<QLineEdit::EchoMode>(QLineEdit::Normal);
  auto server = std::make_shared<QString>();
  const auto answer = [prompt, echo, server](const QString& text) {
    WhenAsked<TLoginQuestionForm>([prompt, echo, server, text](TLoginQuestionForm* form) {
      *prompt = form->PromptLabel->text();
      *echo = form->AnswerEdit->echoMode();
      *server = form->ServerLabel->text();
      PumpUntil([form] { return QApplication::focusWidget() == form->AnswerEdit; }, 2000);
      ASSERT_EQ(QApplication::focusWidget(), form->AnswerEdit);
      QTest::keyClicks(QApplication::focusWidget(), text);
      Press(Qt::Key_Return);
    });
  };
  // A wrong answer is refused by the server; the window says so and stays.
  answer(QStringLiteral("wrong"));
  TRemoteExpForm* form = Open(SftpSite(SshdServer::PasswordUser(), QString(), pam.Port()));
  ASSERT_TRUE(WaitFailure(form)) << LogText(form).toStdString();
  EXPECT_TRUE(prompt->contains(QStringLiteral("assword"))) << prompt->toStdString();
  EXPECT_EQ(*echo, QLineEdit::Password);
  EXPECT_TRUE(server->contains(SshdServer::PasswordUser() + QStringLiteral("@127.0.0.1")))
      << server->toStdString();

  // The right one logs in and is kept for the window's later logins.
  answer(SshdServer::Password());
  ASSERT_TRUE(Run(form, form->Commands->ToolReconnectAction));
  WAIT_UNTIL(Listed(form), kWait);
  EXPECT_EQ(form->Client()->Endpoint.Password, SshdServer::Password());
}

// A key with a passphrase is asked for by name of what it is; the answer opens it.
TEST_F(RemoteExpSftpTest, AKeysPassphraseIsAskedAndOpensTheKey) {
  ASSERT_TRUE(KeyServer().WriteClientSshFolder(sshFolder));
  const QString key = QDir(sshFolder).filePath(QStringLiteral("id_ed25519"));
  QString error;
  ASSERT_TRUE(testsupport::RunTool(
      QStringLiteral("ssh-keygen"),
      {QStringLiteral("-q"), QStringLiteral("-p"), QStringLiteral("-P"), QString(),
       QStringLiteral("-N"), QStringLiteral("open sesame"), QStringLiteral("-f"), key},
      &error))
      << error.toStdString();
  auto title = std::make_shared<QString>();
  auto named = std::make_shared<QString>();
  auto echo = std::make_shared<QLineEdit::EchoMode>(QLineEdit::Normal);
  WhenAsked<TLoginQuestionForm>([title, named, echo](TLoginQuestionForm* form) {
    PumpUntil([form] { return QApplication::focusWidget() == form->AnswerEdit; }, 2000);
    *title = form->windowTitle();
    *named = form->ServerLabel->text();
    *echo = form->AnswerEdit->echoMode();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("open sesame"));
    Press(Qt::Key_Return);
  });
  TRemoteExpForm* form = OpenKeyUser();
  WAIT_UNTIL(Listed(form), kWait);
  EXPECT_EQ(*title, QStringLiteral("Key Passphrase"));
  EXPECT_EQ(*named, QStringLiteral("Passphrase for key %1, to log in as %2@127.0.0.1")
                        .arg(key, SshdServer::KeyUser()));
  EXPECT_EQ(*echo, QLineEdit::Password);
  EXPECT_TRUE(LogText(form).contains(QStringLiteral("Authenticated with publickey")))
      << LogText(form).toStdString();
}

// ---- Browsing and file commands

class RemoteExpSftpCommandsTest : public RemoteExpSftpTest {
 protected:
  void SetUp() override {
    RemoteExpSftpTest::SetUp();
    ASSERT_TRUE(KeyServer().WriteClientSshFolder(sshFolder));
  }
  static bool Idle(TRemoteExpForm* form) { return !form->Client()->Busy; }
  static QStringList ListNames(TRemoteExpForm* form) {
    QStringList names;
    for (int row = 0; row < form->Files->rowCount(); ++row)
      names << form->Files->EntryAt(row)->Name;
    names.sort();
    return names;
  }
  static void AnswerInput(const QString& text) {
    WhenModal<TInputForm>([text](TInputForm* dialog) {
      PumpUntil([dialog] { return QApplication::focusWidget() == dialog->InputEdit; }, 2000);
      ASSERT_EQ(QApplication::focusWidget(), dialog->InputEdit);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(QApplication::focusWidget(), text);
      Press(Qt::Key_Return);
    });
  }
};

TEST_F(RemoteExpSftpCommandsTest, ListNavigateMakeRenameChmodDeleteAndDownload) {
  const QString area =
      Area(QStringLiteral("commands"),
           {{QStringLiteral("a.txt"), "alpha\n"}, {QStringLiteral("sub/deep.txt"), "deep\n"}});
  TRemoteExpForm* form = OpenKeyUser();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  ASSERT_NE(Show(form, area), nullptr);
  EXPECT_EQ(ListNames(form), (QStringList{QStringLiteral("a.txt"), QStringLiteral("sub")}));
  EXPECT_EQ(form->Files->EntryAt(RowOf(form, QStringLiteral("a.txt")))->Size, 6);

  // The path bar: Ctrl+L, a path typed, Enter.
  Press(Qt::Key_L, Qt::ControlModifier);
  WAIT_UNTIL(QApplication::focusWidget() == form->PathEdit, 2000);
  QTest::keyClicks(QApplication::focusWidget(), area + QStringLiteral("/sub"));
  Press(Qt::Key_Return);
  WAIT_UNTIL(Listed(form) && TFolderTreeModel::FolderPath(form->SelectedNode()) == area + "/sub",
             kWait);
  EXPECT_EQ(ListNames(form), QStringList{QStringLiteral("deep.txt")});
  ASSERT_NE(Show(form, area), nullptr);

  // New Folder.
  form->FileList->View()->setFocus(Qt::MouseFocusReason);
  WAIT_UNTIL(form->FileListActive(), 2000);
  AnswerInput(QStringLiteral("fresh"));
  ASSERT_TRUE(Run(form, form->Commands->FileNewFolderAction));
  WAIT_UNTIL(Idle(form) && RowOf(form, QStringLiteral("fresh")) >= 0, kWait);
  EXPECT_TRUE(QFileInfo(area + "/fresh").isDir());

  // Rename in place (the window active again after the dialog).
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  SelectItems(form, {QStringLiteral("a.txt")});
  ASSERT_TRUE(Run(form, form->Commands->FileRenameAction));
  QLineEdit* editor = form->FileCommands->Editor();
  ASSERT_NE(editor, nullptr);
  WAIT_UNTIL(QApplication::focusWidget() == editor, 2000);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("renamed.txt"));
  Press(Qt::Key_Return);
  WAIT_UNTIL(Idle(form) && RowOf(form, QStringLiteral("renamed.txt")) >= 0, kWait);
  EXPECT_FALSE(QFile::exists(area + "/a.txt"));
  EXPECT_EQ(ReadFile(area + "/renamed.txt"), "alpha\n");

  // Change permissions.
  SelectItems(form, {QStringLiteral("renamed.txt")});
  WhenModal<TChangePermForm>([](TChangePermForm* dialog) {
    dialog->StringCheckBox->click();
    dialog->StringEdit->setText(QStringLiteral("600"));
    dialog->OkButton->click();
  });
  ASSERT_TRUE(Run(form, form->Commands->FileChangePermAction));
  WAIT_UNTIL(Idle(form) && ModeOf(area + "/renamed.txt") == 0600, kWait);

  // Download, by the window's own connection.
  ASSERT_TRUE(Run(form, form->Commands->FileDownloadAction));
  WAIT_UNTIL(Idle(form) && QFile::exists(local + "/renamed.txt"), kWait);
  EXPECT_EQ(ReadFile(local + "/renamed.txt"), "alpha\n");

  // Delete the folder and the file, each asked first.
  SelectItems(form, {QStringLiteral("fresh"), QStringLiteral("renamed.txt")});
  WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
  ASSERT_TRUE(Run(form, form->Commands->FileDeleteAction));
  WAIT_UNTIL(Idle(form) && RowOf(form, QStringLiteral("fresh")) < 0 &&
                 RowOf(form, QStringLiteral("renamed.txt")) < 0,
             kWait);
  EXPECT_FALSE(QFileInfo::exists(area + "/fresh"));
  EXPECT_FALSE(QFileInfo::exists(area + "/renamed.txt"));
  EXPECT_EQ(ListNames(form), QStringList{QStringLiteral("sub")});
  EXPECT_FALSE(sounds.contains(kErrorWav)) << LogText(form).toStdString();
}

// The editor writes a file back through a connection of its own; a key the user trusted once
// in the window holds there too, so the update asks nothing and the server gets exactly the
// text, line ends as typed.
TEST_F(RemoteExpSftpTest, TheEditorRoundTripUsesTheKeyTrustedOnceInTheWindow) {
  const QString area =
      Area(QStringLiteral("edit"), {{QStringLiteral("edit.txt"), "line one\nline two\n"}});
  const QString tmp = QDir(home->path()).filePath(QStringLiteral("tmp"));
  ASSERT_TRUE(QDir().mkpath(tmp));
  const QString savedTemp = GlobalOptions().TempDownloadFolder;
  GlobalOptions().TempDownloadFolder = tmp + QLatin1Char('/');
  TOnlineEditorForm editor(store);
  TRemoteExpForm* form = nullptr;
  std::shared_ptr<TAsked> asked = AnswerHostKey([] { Press(Qt::Key_O, Qt::AltModifier); }, &form);
  form = OpenKeyUser();
  ASSERT_NE(Show(form, area), nullptr);
  EXPECT_EQ(asked->Count, 1);
  ActivateList(form);
  SelectItems(form, {QStringLiteral("edit.txt")});
  ASSERT_TRUE(Run(form, form->Commands->FileOnlineEditAction));
  WAIT_UNTIL(editor.FileCount() == 1, kWait);
  const TRemoteEditFile* file = editor.File(0);
  EXPECT_EQ(file->Endpoint.Protocol, TRemoteProtocol::Sftp);
  EXPECT_TRUE(file->TrustedFingerprints.contains(KeyServer().HostKeyFingerprint()));
  EXPECT_EQ(editor.FileBytes(editor.File(0)), QByteArray("line one\nline two\n"));

  editor.Editor->setText(QStringLiteral("line one\nchanged\n"));
  ASSERT_TRUE(editor.Actions->Execute(editor.FileUpdateAction));
  WAIT_UNTIL(ReadFile(area + "/edit.txt") == "line one\nchanged\n", kWait);
  WAIT_UNTIL(!editor.FTPClient()->Busy, kWait);
  EXPECT_EQ(ReadFile(area + "/edit.txt"), QByteArray("line one\nchanged\n"));
  EXPECT_EQ(asked->Count, 1);  // the editor's connection asked nothing
  GlobalOptions().TempDownloadFolder = savedTemp;
  TemporaryDownloads().RemoveAll();
}

}  // namespace
