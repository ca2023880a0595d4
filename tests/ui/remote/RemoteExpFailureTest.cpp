#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "RemoteWindowFixture.h"
#include "core/ftp/FtpClientEx.h"
#include "core/settings/GlobalOptions.h"
#include "support/LoopbackPorts.h"
#include "support/PyFtpdServer.h"
#include "support/ScriptedFtpServer.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/sitebook/SiteBookNode.h"
#include "ui/sitebook/SitePropertiesForm.h"
#include "ui/widgets/InputForm.h"
#include "ui/widgets/MessageBar.h"

using testsupport::PyFtpdServer;
using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

using namespace remotewindow;

using testsupport::RefusingPort;

// Accepts connections and never says a word.
class SilentServer {
 public:
  SilentServer() {
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      while (m_server.nextPendingConnection() != nullptr) ++Connections;
    });
  }
  quint16 Port() const { return m_server.serverPort(); }
  int Connections = 0;

 private:
  QTcpServer m_server;
};

class RemoteExpFailureTest : public RemoteWindowTest {
 protected:
  void SetUp() override {
    RemoteWindowTest::SetUp();
    m_timeout = GlobalOptions().Timeout;
  }
  void TearDown() override {
    RemoteWindowTest::TearDown();
    GlobalOptions().Timeout = m_timeout;
  }

  // The window is still there, idle, and its bar says why.
  static bool Failed(const QPointer<TRemoteExpForm>& form) {
    return !form.isNull() && !form->MessageBar->isHidden() && !form->Client()->Busy;
  }
  static QToolButton* BarButton(TRemoteExpForm* form, const char* action) {
    return form->MessageBar->findChild<QToolButton*>(QLatin1String(action) +
                                                     QLatin1String("Button"));
  }
  // Sends `key` to the widget that has the focus in the active window `form`.
  static void PressOnWindow(TRemoteExpForm* form, int key, Qt::KeyboardModifiers modifiers) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : form, Qt::Key(key), modifiers);
  }

 private:
  int m_timeout = 0;
};

// A port where nothing listens and a server that never greets: every attempt logs its cause,
// then the window stays with its log, says why in the bar and plays the error sound.
TEST_F(RemoteExpFailureTest, AFailedConnectionLeavesTheWindowOpenAndSaysWhy) {
  GlobalOptions().Timeout = 1;
  SilentServer silent;
  const quint16 refusing = RefusingPort();
  ASSERT_NE(refusing, 0);
  struct Case {
    const char* what;
    quint16 port;
    QString bar;
    QString line;
  } cases[] = {
      {"nothing listens", refusing,
       QStringLiteral("Connection refused by 127.0.0.1:%1").arg(refusing),
       QStringLiteral("! Connection refused")},
      {"a server that never greets", silent.Port(),
       QStringLiteral("No reply from 127.0.0.1:%1 in 1 s").arg(silent.Port()),
       QStringLiteral("! No reply from the server in 1 s")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sounds.clear();
    TSiteProperties* site = QuickSite(c.port, QStringLiteral("u"), QStringLiteral("p"));
    site->LoginRetry = 2;
    QPointer<TRemoteExpForm> form = Open(site);
    WAIT_UNTIL(form.isNull() || Failed(form), kWait);
    ASSERT_FALSE(form.isNull()) << "the window closed itself";
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->MessageBar->MessageKind(), TMessageBar::Kind::Error);
    EXPECT_EQ(form->MessageBar->Text(), c.bar);
    EXPECT_EQ(LogLines(form, QStringLiteral("! ")), (QStringList{c.line, c.line}));
    EXPECT_EQ(sounds, QStringList{kErrorWav});
    ASSERT_NE(BarButton(form, "ToolReconnectAction"), nullptr);
    // A Quick Connect window has no site to edit.
    EXPECT_EQ(BarButton(form, "ToolSitePropertiesAction"), nullptr);
    EXPECT_FALSE(form->Commands->ToolSitePropertiesAction->isVisible());
    form->close();
    WAIT_UNTIL(form.isNull(), kWait);
  }
  EXPECT_EQ(silent.Connections, 2);
}

// An SFTP site whose port answers with FTP: SSH lets a server send other lines before its
// banner, so the login waits for the time-out, then fails with the bar saying why and
// Reconnect offered; nothing is taken for a login.
TEST_F(RemoteExpFailureTest, AnSftpSiteOnAnFtpPortFailsClearly) {
  PyFtpdServer server;
  QString error;
  ASSERT_TRUE(server.Start(&error)) << error.toStdString();
  TSiteProperties* site = QuickSite(server.Port(), PyFtpdServer::User(), PyFtpdServer::Password());
  site->Protocol = TRemoteProtocol::Sftp;
  QPointer<TRemoteExpForm> form = Open(site);
  ASSERT_FALSE(form.isNull());
  WAIT_UNTIL(Failed(form), 45000);
  EXPECT_EQ(form->MessageBar->MessageKind(), TMessageBar::Kind::Error);
  EXPECT_FALSE(form->MessageBar->Text().isEmpty());
  EXPECT_FALSE(form->Client()->Security().Connected);
  EXPECT_EQ(form->FolderTree->Root(), nullptr);
  EXPECT_NE(BarButton(form, "ToolReconnectAction"), nullptr);
  CloseWindows();
}

// A wrong password is sent once, whatever the retries: the bar says what the server said. The
// password mended in the site's properties (opened from the bar) is what Ctrl+R logs in with,
// in the same window with the same log, and the bar goes.
TEST_F(RemoteExpFailureTest, AWrongPasswordIsMendedInTheSiteAndReconnectLogsIn) {
  PyFtpdServer server;
  QString error;
  ASSERT_TRUE(server.Start(&error)) << error.toStdString();
  std::unique_ptr<TSiteBookNode> node(TSiteBookNode::NewSite(QStringLiteral("Work server")));
  TSiteProperties* site = node->Data.SiteRecord.get();
  site->HostName = QStringLiteral("127.0.0.1");
  site->Port = server.Port();
  site->UserName = PyFtpdServer::User();
  site->Password = QStringLiteral("not-it");
  site->LoginRetry = 5;
  site->ReloginDelay = 0;
  site->Encryption = kPlain;
  QPointer<TRemoteExpForm> form = Open(site);
  WAIT_UNTIL(form.isNull() || Failed(form), kWait);
  ASSERT_FALSE(form.isNull()) << "the window closed itself";
  EXPECT_TRUE(form->MessageBar->Text().startsWith(QLatin1String("Login incorrect")))
      << form->MessageBar->Text().toStdString();
  EXPECT_EQ(LogLines(form, QStringLiteral("> PASS")).size(), 1);
  EXPECT_EQ(sounds, QStringList{kErrorWav});
  const int logLines = form->LogPane->LogDisp->LineCount();

  QToolButton* properties = BarButton(form, "ToolSitePropertiesAction");
  ASSERT_NE(properties, nullptr);
  bool edited = false;
  WhenModal<TSitePropertiesForm>([&edited](TSitePropertiesForm* dialog) {
    edited = dialog->NameEdit->text() == QLatin1String("Work server") &&
             dialog->PasswordEdit->text() == QLatin1String("not-it");
    dialog->PasswordEdit->setText(PyFtpdServer::Password());
    dialog->OkButton->click();
  });
  properties->click();
  EXPECT_TRUE(edited);
  EXPECT_EQ(site->Password, PyFtpdServer::Password());
  EXPECT_FALSE(form->MessageBar->isHidden()) << "OK alone does not log in";

  ASSERT_NO_FATAL_FAILURE(PressOnWindow(form, Qt::Key_R, Qt::ControlModifier));
  WAIT_UNTIL(Listed(form), kWait);
  EXPECT_TRUE(form->MessageBar->isHidden());
  EXPECT_GT(form->LogPane->LogDisp->LineCount(), logLines) << "the same log goes on";
  EXPECT_EQ(LogLines(form, QStringLiteral("! Login failed")).size(), 1) << "the failure stays";
  EXPECT_TRUE(sounds.contains(kLoggedinWav));
  CloseWindows();
}

// A password given at the prompt that the server rejected is asked for again by Reconnect,
// never sent again unasked.
TEST_F(RemoteExpFailureTest, ReconnectAsksAgainForARejectedPromptedPassword) {
  PyFtpdServer server;
  QString error;
  ASSERT_TRUE(server.Start(&error)) << error.toStdString();
  QStringList answers{QStringLiteral("guess"), PyFtpdServer::Password()};
  int asked = 0;
  const auto answer = [&] {
    WhenModal<TInputForm>([&](TInputForm* dialog) {
      dialog->InputEdit->setText(answers.value(asked++));
      dialog->OkButton->click();
    });
  };
  answer();
  QPointer<TRemoteExpForm> form = Open(QuickSite(server.Port(), PyFtpdServer::User(), QString()));
  WAIT_UNTIL(form.isNull() || Failed(form), kWait);
  ASSERT_FALSE(form.isNull()) << "the window closed itself";
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(form->MessageBar->Text().startsWith(QLatin1String("Login incorrect")));

  answer();
  ASSERT_NO_FATAL_FAILURE(PressOnWindow(form, Qt::Key_R, Qt::ControlModifier));
  WAIT_UNTIL(Listed(form), kWait);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(form->MessageBar->isHidden());
  EXPECT_EQ(LogLines(form, QStringLiteral("> PASS")).size(), 2);
  CloseWindows();
}

// Plain FTP to a server that takes only TLS: said as such, after the one refused USER.
TEST_F(RemoteExpFailureTest, PlainFtpToATlsOnlyServerSaysTheServerRequiresTls) {
  PyFtpdServer server;
  PyFtpdServer::Options options;
  options.tls = true;
  QString error;
  ASSERT_TRUE(server.Start(options, &error)) << error.toStdString();
  TSiteProperties* site = QuickSite(server.Port(), PyFtpdServer::User(), PyFtpdServer::Password());
  site->LoginRetry = 3;
  QPointer<TRemoteExpForm> form = Open(site);
  WAIT_UNTIL(form.isNull() || Failed(form), kWait);
  ASSERT_FALSE(form.isNull()) << "the window closed itself";
  EXPECT_EQ(form->MessageBar->Text(), QStringLiteral("The server requires TLS"));
  EXPECT_EQ(LogLines(form, QStringLiteral("> USER")).size(), 1);
  EXPECT_TRUE(LogLines(form, QStringLiteral("> PASS")).isEmpty());
  form->close();
  WAIT_UNTIL(form.isNull(), kWait);
}

// Abort while connecting stops the login and leaves the window; its Reconnect button tries
// again. Closing while a login runs still ends the window without waiting for the server.
TEST_F(RemoteExpFailureTest, AbortWhileConnectingKeepsTheWindowAndCloseStillEndsIt) {
  GlobalOptions().Timeout = 60;
  SilentServer silent;
  QPointer<TRemoteExpForm> form =
      Open(QuickSite(silent.Port(), QStringLiteral("u"), QStringLiteral("p")));
  WAIT_UNTIL(silent.Connections == 1 && form->Client()->Busy, kWait);
  ASSERT_TRUE(Run(form, form->Commands->ToolAbortAction));
  WAIT_UNTIL(form.isNull() || Failed(form), kWait);
  ASSERT_FALSE(form.isNull()) << "the window closed itself";
  EXPECT_EQ(form->MessageBar->Text(), QStringLiteral("Login aborted"));

  QToolButton* reconnect = BarButton(form, "ToolReconnectAction");
  ASSERT_NE(reconnect, nullptr);
  reconnect->click();
  EXPECT_TRUE(form->MessageBar->isHidden());
  WAIT_UNTIL(silent.Connections == 2, kWait);
  EXPECT_TRUE(form->Client()->Busy);
  form->close();
  WAIT_UNTIL(form.isNull(), kWait);
}

// The server goes away while the user browses: opening a folder not listed yet says so in the
// bar (the log has the cause), and Reconnect is offered.
TEST_F(RemoteExpFailureTest, ALostServerIsSaidInTheWindow) {
  auto server = std::make_unique<ScriptedFtpServer>();
  server->AnswerLogins();
  server->Always("PWD", "257 \"/\"\r\n");
  server->Always("CWD", "250 Ok.\r\n");
  server->Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server->Always("LIST", ScriptedReply("150 Listing.\r\n")
                             .DataSend("drwxr-xr-x 2 u g 0 Jan 01 2024 tree\r\n")
                             .Send("226 Done.\r\n"));
  const quint16 port = server->Port();
  TSiteProperties* site = QuickSite(port, QStringLiteral("u"), QStringLiteral("p"));
  site->ListOption.clear();
  QPointer<TRemoteExpForm> form = Open(site);
  TFolderTreeNode* root = Show(form, QStringLiteral("/"));
  ASSERT_NE(root, nullptr);
  TFolderTreeNode* tree = Child(root, QStringLiteral("tree"));
  ASSERT_NE(tree, nullptr);
  ASSERT_FALSE(tree->Data().Listing);
  server.reset();
  WAIT_UNTIL(!form->Client()->Connected(), kWait);
  sounds.clear();

  ASSERT_TRUE(form->Browser->SelectNode(tree));
  WAIT_UNTIL(Failed(form), kWait);
  EXPECT_EQ(
      form->MessageBar->Text(),
      QStringLiteral("The connection to 127.0.0.1:%1 was lost (Connection refused)").arg(port));
  EXPECT_NE(BarButton(form, "ToolReconnectAction"), nullptr);
  EXPECT_EQ(LogLines(form, QStringLiteral("! Connection refused")).size(), 1);
  EXPECT_EQ(sounds, QStringList{kErrorWav});
  EXPECT_EQ(form->SelectedNode(), root);
  CloseWindows();
}

// A listing with lines the parser cannot read shows every readable entry, in order, and the
// log says how many lines were skipped; the raw listing keeps them all.
TEST_F(RemoteExpFailureTest, UnreadableListingLinesAreSkippedAndCountedInTheLog) {
  const QByteArray listing =
      "-rw-r--r-- 1 u g 1 Jan 05 ab:30 bad-first\r\n"
      "-rw-r--r-- 1 u g 3 Jan 05 12:30 one\r\n"
      "01-02-03  1x:05AM  <DIR>  bad-dos\r\n"
      "01-02-03  12:05AM  7 two two\r\n"
      "-rw-r--r-- 1 u g 5 Jan 05 12:30 three\r\n";
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always("PWD", "257 \"/\"\r\n");
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Always("LIST", ScriptedReply("150 Listing.\r\n").DataSend(listing).Send("226 Done.\r\n"));
  TSiteProperties* site = QuickSite(server.Port(), QStringLiteral("u"), QStringLiteral("p"));
  site->ListOption.clear();
  QPointer<TRemoteExpForm> form = Open(site);
  TFolderTreeNode* root = Show(form, QStringLiteral("/"));
  ASSERT_NE(root, nullptr);

  QStringList names;
  for (int row = 0; row < form->Files->rowCount(); ++row) names << form->Files->EntryAt(row)->Name;
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("one"), QStringLiteral("three"),
                                QStringLiteral("two two")}));
  const TFTPListItems* listed = root->Data().Listing.get();
  ASSERT_NE(listed, nullptr);
  ASSERT_EQ(listed->Count(), 3);
  EXPECT_EQ(listed->Items(0)->Name, QStringLiteral("one"));
  EXPECT_EQ(listed->Items(2)->Name, QStringLiteral("three"));
  EXPECT_EQ(listed->RawListing(), listing);
  EXPECT_EQ(LogLines(form, QStringLiteral("~ 2 listing lines")),
            QStringList{QStringLiteral("~ 2 listing lines could not be read; see FTP Raw List")});
  CloseWindows();
}

}  // namespace
