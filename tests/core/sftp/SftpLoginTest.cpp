/*
 * Drives SFTP logins against test servers and checks each result, the log lines and the session's
 * state afterwards. Each test wraps a running SshdServer in a THarness and adjusts its endpoint,
 * options or callbacks. It then logs in with h.Login(), or calls h.Make() and the session's own
 * Login with a policy. The cases cover key, agent, password and keyboard-interactive logins, ssh
 * config aliases and ProxyJump, refused and silent ports, control characters in the endpoint, an
 * FTP server on the port and an encrypted key. Environment variables a test changes
 * (SSH_AUTH_SOCK, PATH) are put back right after the login, before any assertion that could return
 * early.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpServer>
#include <QThread>
#include <thread>
#include <vector>

#include "SftpHarness.h"
#include "core/ftp/FTPListItems.h"
#include "support/LoopbackPorts.h"
#include "support/PyFtpdServer.h"
#include "support/ScriptedFtpServer.h"
#include "support/ServerProcess.h"

using sftptest::Server;
using sftptest::THarness;
using testsupport::SshdServer;

TEST(SftpLogin, AKeyUserLogsInWithTheKeyOfItsSshFolderAndStartsInTheRoot) {
  SshdServer& server = Server();
  THarness h(server);
  ASSERT_EQ(h.Login(), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(h.session->LoggedIn());
  EXPECT_TRUE(h.Log().contains(QLatin1String("~ Authenticated with publickey")))
      << h.Log().toStdString();
  // The connect line carries the address, the port and the start of the server's banner, which
  // SystemType also reports.
  EXPECT_TRUE(
      h.Log().contains(QStringLiteral("~ Connected to 127.0.0.1:%1, OpenSSH_").arg(server.Port())))
      << h.Log().toStdString();
  EXPECT_TRUE(h.session->SystemType().startsWith(QLatin1String("OpenSSH_")));
  // Compared with the canonical path so that a root reached through a symbolic link still matches.
  EXPECT_EQ(h.session->CurrentFolder(), QFileInfo(server.RootPath()).canonicalFilePath());
  EXPECT_EQ(h.session->PeerAddress(), QStringLiteral("127.0.0.1"));
  EXPECT_FALSE(h.session->ThroughProxy());
  // Quit succeeds and leaves the session logged out.
  EXPECT_EQ(h.session->Quit(), ftpResultOk);
  EXPECT_FALSE(h.session->LoggedIn());
}

TEST(SftpLogin, AHostNameIsLookedUpAndTheAddressReachedIsTold) {
  SshdServer& server = Server();
  THarness h(server);
  h.endpoint.Host = QStringLiteral("localhost");
  ASSERT_EQ(h.Login(), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(h.Log().contains(QStringLiteral("~ Connecting to localhost:%1").arg(server.Port())))
      << h.Log().toStdString();
  // The name given was localhost, yet the peer is the numeric address actually reached.
  EXPECT_EQ(h.session->PeerAddress(), QStringLiteral("127.0.0.1"));
  TFTPListItems items;
  // Listing the root proves the session works after a login that began with a name lookup.
  EXPECT_EQ(h.session->ListFolder(QString(), items), ftpResultOk) << h.Log().toStdString();
}

TEST(SftpLogin, AnEndpointGivenLaterAndLinesTaggedWithTheHostForTheQueue) {
  SshdServer& server = Server();
  THarness h(server);
  h.options.TagLinesWithHost = true;
  const TServerEndpoint endpoint = h.endpoint;
  // The session is made with an empty endpoint; UseEndpoint must supply the real one before Login.
  h.endpoint = TServerEndpoint();
  h.Make();
  h.session->UseEndpoint(endpoint);
  ASSERT_EQ(h.session->Login(TSessionLoginPolicy()), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(h.lines.contains(QLatin1String("~ [127.0.0.1]: Authenticated with publickey")))
      << h.Log().toStdString();
  // Every line starts with one marker character such as ~, skipped by mid(1), and then the host
  // tag.
  for (const QString& line : h.lines)
    EXPECT_TRUE(line.mid(1).startsWith(QLatin1String(" [127.0.0.1]: "))) << line.toStdString();
}

TEST(SftpLogin, PasswordsLogInGivenOrAskedAndAWrongOneIsRefusedForGood) {
  SshdServer& server = Server();
  struct Case {
    const char* name;
    QString given;     // the endpoint's password
    QString answered;  // what the prompt answers; null: the user cancels
    quint8 result;
    bool rejected;
    const char* logged;
  };
  const Case cases[] = {
      {"given", SshdServer::Password(), QString(), ftpResultOk, false,
       "~ Authenticated with password"},
      {"asked", QString(), SshdServer::Password(), ftpResultOk, false,
       "~ Authenticated with password"},
      {"wrong", QStringLiteral("not-the-password"), QString(), ftpResultFailed, true,
       "! Login refused for vornalo-sftp-test on 127.0.0.1"},
      {"canceled", QString(), QString(), ftpResultFailed, false, "! Login canceled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THarness h(server);
    // With no usable key, the login has to rest on the password.
    h.UseEmptySshFolder();
    h.endpoint.User = SshdServer::PasswordUser();
    h.endpoint.Password = c.given;
    QStringList asked;
    h.callbacks.Prompt = [&](const TSftpPrompt& prompt, QString& answer) {
      asked << prompt.Question;
      EXPECT_EQ(prompt.User, SshdServer::PasswordUser());
      answer = c.answered;
      // A null answer returns false, which the session takes as the user cancelling.
      return !c.answered.isNull();
    };
    TSessionLoginPolicy policy;
    policy.Attempts = 3;  // a refused login is never tried again
    h.Make();
    EXPECT_EQ(h.session->Login(policy), c.result) << h.Log().toStdString();
    EXPECT_EQ(h.session->LoginRejected(), c.rejected);
    EXPECT_TRUE(h.session->ConnectFailure().IsNull());
    EXPECT_TRUE(h.Log().contains(QLatin1String(c.logged))) << h.Log().toStdString();
    // Exactly one connect in every case despite three attempts: neither a refusal nor a cancel
    // leads to another try.
    EXPECT_EQ(h.Log().count(QLatin1String("~ Connecting to")), 1) << h.Log().toStdString();
    // The prompt runs only when the endpoint has no password, and then asks "Password: " once.
    EXPECT_EQ(asked, c.given.isEmpty() ? QStringList{QStringLiteral("Password: ")} : QStringList());
    // The password, given or answered, never reaches the log.
    EXPECT_FALSE(h.Log().contains(SshdServer::Password()));
    if (c.result == ftpResultOk) {
      // Reconnect never asks again: the answer given is kept.
      h.session->Quit();
      asked.clear();
      // The reconnect must succeed without calling the prompt again.
      EXPECT_EQ(h.session->Reconnect(1, 0), ftpResultOk) << h.Log().toStdString();
      EXPECT_TRUE(asked.isEmpty());
    }
  }
}

TEST(SftpLogin, AKeyHeldByAnAgentStartedForTheTestLogsIn) {
  SshdServer& server = Server();
  THarness h(server);
  h.UseEmptySshFolder();
  const QString socket = h.Local(QStringLiteral("agent.sock"));
  testsupport::ServerProcess agent;
  QString error;
  ASSERT_TRUE(agent.Start(QStringLiteral("ssh-agent"),
                          {QStringLiteral("-D"), QStringLiteral("-a"), socket},
                          h.Local(QStringLiteral("agent.log")), &error))
      << error.toStdString();
  // Waits up to 100 × 50 ms, about 5 s, for the agent to create its socket.
  for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i) QThread::msleep(50);
  ASSERT_TRUE(QFileInfo::exists(socket)) << agent.LogText().toStdString();
  // Points both ssh-add and the login at this agent.
  qputenv("SSH_AUTH_SOCK", QFile::encodeName(socket));
  const bool added =
      testsupport::RunTool(QStringLiteral("ssh-add"), {server.ClientKeyPath()}, &error);
  // The result is kept so SSH_AUTH_SOCK is unset before the ASSERT below can end the test.
  const quint8 result = added ? h.Login() : quint8(ftpResultFailed);
  qunsetenv("SSH_AUTH_SOCK");
  ASSERT_TRUE(added) << error.toStdString();
  EXPECT_EQ(result, ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(h.Log().contains(QLatin1String("~ Authenticated with publickey")));
  agent.Stop();
}

TEST(SftpLogin, KeyboardInteractiveAnswersThePasswordQuestionOrAsksTheUser) {
  SshdServer& server = Server(true);
  for (const bool given : {true, false}) {
    SCOPED_TRACE(given ? "password given" : "password asked");
    THarness h(server);
    h.UseEmptySshFolder();
    h.endpoint.User = SshdServer::PasswordUser();
    if (given) h.endpoint.Password = SshdServer::Password();
    QList<TSftpPrompt> asked;
    h.callbacks.Prompt = [&](const TSftpPrompt& prompt, QString& answer) {
      asked << prompt;
      answer = SshdServer::Password();
      return true;
    };
    ASSERT_EQ(h.Login(), ftpResultOk) << h.Log().toStdString() << server.LogText().toStdString();
    EXPECT_TRUE(h.Log().contains(QLatin1String("~ Authenticated with keyboard-interactive")))
        << h.Log().toStdString();
    if (given) {
      // A password on the endpoint answers the keyboard-interactive question without calling the
      // prompt.
      EXPECT_TRUE(asked.isEmpty());
    } else {
      ASSERT_EQ(asked.size(), 1);
      EXPECT_EQ(asked[0].Kind, TSftpPrompt::TKind::KeyboardInteractive);
      // "assword" matches the question whether it starts with a capital or not.
      EXPECT_TRUE(asked[0].Question.contains(QLatin1String("assword")));
      // Echo is false: the answer is not shown as it is typed.
      EXPECT_FALSE(asked[0].Echo);
    }
  }
}

TEST(SftpLogin, AClosedPortIsAConnectFailureTriedAgainByThePolicy) {
  THarness h(Server());
  // No server listens on this port, so the connect is refused rather than timing out.
  h.endpoint.Port = QString::number(testsupport::RefusingPort());
  TSessionLoginPolicy policy;
  policy.Attempts = 2;
  h.Make();
  EXPECT_EQ(h.session->Login(policy), ftpResultFailed);
  EXPECT_FALSE(h.session->LoginRejected());
  EXPECT_EQ(h.session->ConnectFailure().Kind, TConnectFailure::TKind::Refused)
      << h.Log().toStdString();
  // Two attempts, each logged as a connect, with the retry line naming a delay of 0 s.
  EXPECT_EQ(h.Log().count(QLatin1String("~ Connecting to")), 2) << h.Log().toStdString();
  EXPECT_TRUE(h.Log().contains(QLatin1String("Retrying in 0 s (attempt 2 of 2)")));
  EXPECT_FALSE(h.session->LoggedIn());
}

TEST(SftpLogin, ControlCharactersInTheEndpointStopBeforeConnecting) {
  struct Case {
    QString host, user, port;
    const char* error;
  };
  const Case cases[] = {
      {QStringLiteral("127.0.0.1\nevil"), QStringLiteral("u"), QString(),
       "The host name cannot be used: the name contains a line break"},
      {QStringLiteral("127.0.0.1"), QStringLiteral("u\r"), QString(),
       "The user name cannot be used: the name contains a line break"},
      {QStringLiteral("127.0.0.1"), QStringLiteral("u"), QStringLiteral("22x"),
       "The port 22x is not a port number"},
  };
  for (const Case& c : cases) {
    THarness h(Server());
    h.options.TagLinesWithHost = true;  // the host in the tag cannot forge a line either
    h.endpoint.Host = c.host;
    h.endpoint.User = c.user;
    h.endpoint.Port = c.port;
    EXPECT_EQ(h.Login(), ftpResultFailed);
    // The error gives the exact reason, naming the field or the port text at fault.
    EXPECT_EQ(h.session->Outcome().Error, QLatin1String(c.error));
    // No connect is logged: the endpoint is checked before any network step.
    EXPECT_FALSE(h.Log().contains(QLatin1String("Connecting"))) << h.Log().toStdString();
    // No display line holds a raw newline, so "\nevil" cannot start a line of its own.
    for (const QString& line : h.lines) EXPECT_FALSE(line.contains(QLatin1Char('\n')));
  }
}

TEST(SftpLogin, TheSshConfigGivesAnAliasItsHostPortUserAndIdentity) {
  SshdServer& server = Server();
  THarness h(server);
  // The key lives elsewhere under another name: only the config's IdentityFile finds it.
  const QString folder = h.Local(QStringLiteral("ssh"));
  QDir().mkpath(folder);
  const QString key = h.Local(QStringLiteral("keys/the-key"));
  QDir().mkpath(QFileInfo(key).absolutePath());
  ASSERT_TRUE(QFile::copy(server.ClientKeyPath(), key));
  // The copied key is made readable and writable by its owner only, as a private key file is kept.
  QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_TRUE(testsupport::WriteFile(
      QDir(folder).filePath(QStringLiteral("config")),
      QStringLiteral("Host vornalo-alias\n  HostName 127.0.0.1\n  Port %1\n  User %2\n"
                     "  IdentityFile %3\n")
          .arg(server.Port())
          .arg(SshdServer::KeyUser(), key)
          .toUtf8()));
  h.options.SshFolder = folder;
  h.endpoint.Host = QStringLiteral("vornalo-alias");
  // Port and user are cleared so that only the config can supply them.
  h.endpoint.Port.clear();
  h.endpoint.User.clear();
  EXPECT_EQ(h.Login(), ftpResultOk) << h.Log().toStdString();
  // The address and port reached prove that HostName and Port came from the config.
  EXPECT_TRUE(h.Log().contains(QStringLiteral("~ Connected to 127.0.0.1:%1").arg(server.Port())))
      << h.Log().toStdString();
}

// libssh hands ProxyJump to OpenSSH's client as "ssh -W": that client reads the user's own
// setup, which a wrapper first on PATH points at the test's files.
TEST(SftpLogin, AProxyJumpInTheSshConfigReachesTheServerThroughTheJumpHost) {
  SshdServer& target = Server();
  // A second server, started only for this test, serves as the jump host.
  SshdServer jump;
  QString error;
  // The jump host forwards to the target; the target is reached through it only when asked.
  ASSERT_TRUE(jump.Start(&error)) << error.toStdString();
  THarness h(target);
  h.UseOwnSshFolder(target);
  const QString folder = h.options.SshFolder;
  // Both fixtures accept their own client key: the jump host gets its key named in the config.
  const QString jumpKey = QDir(folder).filePath(QStringLiteral("jump_key"));
  ASSERT_TRUE(QFile::copy(jump.ClientKeyPath(), jumpKey));
  QFile::setPermissions(jumpKey, QFile::ReadOwner | QFile::WriteOwner);
  const QString jumpKnown = QDir(folder).filePath(QStringLiteral("jump_known_hosts"));
  // The jump host's key line, so the wrapped ssh can check the host it reaches.
  ASSERT_TRUE(testsupport::WriteFile(jumpKnown, jump.KnownHostsLine().toUtf8() + '\n'));
  ASSERT_TRUE(testsupport::WriteFile(
      QDir(folder).filePath(QStringLiteral("config")),
      QStringLiteral("Host through-jump\n  HostName 127.0.0.1\n  Port %1\n  User %2\n"
                     "  ProxyJump %2@127.0.0.1:%3\n")
          .arg(target.Port())
          .arg(SshdServer::KeyUser())
          .arg(jump.Port())
          .toUtf8()));
  const QString bin = h.Local(QStringLiteral("bin"));
  // The wrapper ignores the user's config (-F /dev/null), offers the jump key, checks against
  // jump_known_hosts and, with BatchMode, fails instead of prompting.
  ASSERT_TRUE(testsupport::WriteFile(
      QDir(bin).filePath(QStringLiteral("ssh")),
      QStringLiteral("#!/bin/sh\nexec /usr/bin/ssh -F /dev/null -i %1 -o UserKnownHostsFile=%2 "
                     "-o BatchMode=yes \"$@\"\n")
          .arg(jumpKey, jumpKnown)
          .toUtf8()));
  // Executable by its owner, so a lookup through PATH can run it.
  QFile::setPermissions(QDir(bin).filePath(QStringLiteral("ssh")),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  // The wrapper's folder goes first on PATH, ahead of the system's ssh.
  qputenv("PATH", QFile::encodeName(bin) + ':' + path);
  h.endpoint.Host = QStringLiteral("through-jump");
  h.endpoint.Port.clear();
  const quint8 result = h.Login();
  // PATH is restored right after the login, before any check.
  qputenv("PATH", path);
  EXPECT_EQ(result, ftpResultOk) << h.Log().toStdString() << jump.LogText().toStdString();
  // The jump host's log shows an accepted key, proving the route went through it.
  EXPECT_TRUE(jump.LogText().contains(QLatin1String("Accepted publickey for ")))
      << jump.LogText().toStdString();
  // The jump host's pipe has no address of the server's to tell.
  EXPECT_TRUE(h.session->ThroughProxy());
  EXPECT_TRUE(h.session->PeerAddress().isEmpty()) << h.session->PeerAddress().toStdString();
  TFTPListItems items;
  EXPECT_EQ(h.session->ListFolder(QString(), items), ftpResultOk);
}

TEST(SftpLogin, AServerThatNeverGreetsIsNoReplyAndAnAbortEndsTheWait) {
  // The kernel accepts the connection; nobody ever sends a banner.
  QTcpServer silent;
  // The listener is never read from, so the connection opens but no banner ever arrives.
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  {
    THarness h(Server());
    h.endpoint.Port = QString::number(silent.serverPort());
    // With a 1 s time-out, the missing banner is reported as NoReply.
    h.options.TimeoutSeconds = 1;
    EXPECT_EQ(h.Login(), ftpResultFailed);
    EXPECT_EQ(h.session->ConnectFailure().Kind, TConnectFailure::TKind::NoReply)
        << h.Log().toStdString();
    EXPECT_FALSE(h.session->LoginRejected());
  }
  {
    THarness h(Server());
    h.endpoint.Port = QString::number(silent.serverPort());
    h.options.TimeoutSeconds = 120;  // the abort, not the time-out, must end it
    // Sets the abort flag after 300 ms while Login waits on the main thread.
    std::thread aborter([&h] {
      QThread::msleep(300);
      h.abort = true;
    });
    const quint8 result = h.Login();
    // Joined before the checks, so the flag is set and the thread is done.
    aborter.join();
    EXPECT_EQ(result, ftpResultAborted) << h.Log().toStdString();
    EXPECT_FALSE(h.session->LoggedIn());
  }
  {
    SCOPED_TRACE("no time-out");
    // 0 waits without limit, as FTP's time-out does: only the abort ends the wait.
    THarness h(Server());
    h.endpoint.Port = QString::number(silent.serverPort());
    h.options.TimeoutSeconds = 0;
    std::atomic<bool> ended{false};
    quint8 result = 255;
    h.Make();
    std::thread login([&] {
      result = h.session->Login(TSessionLoginPolicy());
      ended = true;
    });
    // After 2.5 s the login must still be waiting, since no time-out applies.
    QThread::msleep(2500);
    const bool endedEarly = ended.load();
    // Only now does the abort end the wait; the join then returns.
    h.abort = true;
    login.join();
    EXPECT_FALSE(endedEarly) << h.Log().toStdString();
    EXPECT_EQ(result, ftpResultAborted) << h.Log().toStdString();
  }
}

// A listener whose queue of connections waiting to be taken is full: the system drops every
// further connection request, so a connect hangs as with a host that never answers.
class TFullListener {
 public:
  TFullListener() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // If bind, listen or getsockname fails, the constructor returns early with m_port still 0,
    // which the test asserts against. Binding port 0 lets the system choose a port, which
    // getsockname then reads back.
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 0) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    m_port = ntohs(address.sin_port);
    // Connections nobody takes fill the queue; the last one hangs itself.
    for (int i = 0; i < 4; ++i) {
      // Non-blocking, so each connect returns at once instead of hanging the constructor.
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
      m_fillers.push_back(fd);
    }
    // Gives the connects time to land in the queue before a test uses the port.
    QThread::msleep(100);
  }
  ~TFullListener() {
    // Closing the fillers and the listener releases the port and its queue.
    for (const int fd : m_fillers) ::close(fd);
    ::close(m_listener);
  }
  quint16 Port() const { return m_port; }

 private:
  // -1 until the socket is created.
  int m_listener = -1;
  // Stays 0 when setup failed.
  quint16 m_port = 0;
  // Kept open for the listener's whole life, so the queue stays full.
  std::vector<int> m_fillers;
};

TEST(SftpLogin, AConnectNobodyTakesIsNoReplyByTheTimeOutAndAnAbortEndsIt) {
  TFullListener full;
  ASSERT_NE(full.Port(), 0);
  {
    THarness h(Server());
    h.endpoint.Port = QString::number(full.Port());
    h.options.TimeoutSeconds = 1;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(h.Login(), ftpResultFailed);
    // Well under 5 s: the 1 s time-out, not the system's connect time-out, ends it.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(h.session->ConnectFailure().Kind, TConnectFailure::TKind::NoReply)
        << h.Log().toStdString();
    EXPECT_TRUE(
        h.Log().contains(QStringLiteral("! No reply from 127.0.0.1:%1 in 1 s").arg(full.Port())))
        << h.Log().toStdString();
  }
  {
    THarness h(Server());
    h.endpoint.Port = QString::number(full.Port());
    h.options.TimeoutSeconds = 0;  // only the abort ends it
    std::thread aborter([&h] {
      // The abort comes after 1.5 s; the elapsed check allows 3 s, so the login must end soon
      // after it.
      QThread::msleep(1500);
      h.abort = true;
    });
    QElapsedTimer clock;
    clock.start();
    const quint8 result = h.Login();
    aborter.join();
    EXPECT_EQ(result, ftpResultAborted) << h.Log().toStdString();
    EXPECT_LT(clock.elapsed(), 3000);
  }
}

TEST(SftpLogin, AnFtpServersGreetingFailsTheLoginAtOnceAndNamesIt) {
  // An FTP server waits for the client after its greeting; libssh would pass over the line
  // and wait the whole time-out.
  testsupport::PyFtpdServer py;
  QString error;
  ASSERT_TRUE(py.Start(&error)) << error.toStdString();
  {
    SCOPED_TRACE("pyftpdlib");
    THarness h(Server());
    h.endpoint.Port = QString::number(py.Port());
    // The 20 s time-out is far above the 5 s limit below: the greeting itself must end the login.
    h.options.TimeoutSeconds = 20;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(h.Login(), ftpResultFailed);
    EXPECT_LT(clock.elapsed(), 5000) << h.Log().toStdString();
    // The error names the address and port and quotes the start of the reply, its code 220.
    EXPECT_TRUE(h.session->Outcome().Error.startsWith(
        QStringLiteral("The server at 127.0.0.1:%1 answers like an FTP server, not SSH: 220")
            .arg(py.Port())))
        << h.session->Outcome().Error.toStdString();
    // Not a failure to reach the server: nothing to try again.
    EXPECT_TRUE(h.session->ConnectFailure().IsNull());
    EXPECT_FALSE(h.session->LoggedIn());
  }
  {
    SCOPED_TRACE("a busy server's line, with an escape in it");
    testsupport::ScriptedFtpServer busy;
    busy.SetGreeting("421-Too \x1b[31mmany\r\n421 Try later.\r\n");
    THarness h(Server());
    h.endpoint.Port = QString::number(busy.Port());
    EXPECT_EQ(h.Login(), ftpResultFailed);
    // Only the first line is quoted, and the escape byte appears as the text \x1b.
    EXPECT_EQ(h.session->Outcome().Error,
              QStringLiteral("The server at 127.0.0.1:%1 answers like an FTP server, not SSH: "
                             "421-Too \\x1b[31mmany")
                  .arg(busy.Port()));
    // No display line carries the raw escape byte.
    for (const QString& line : h.lines) EXPECT_FALSE(line.contains(QChar(0x1b)));
  }
}

TEST(SftpLogin, AnEncryptedKeyAsksForItsPassphrase) {
  SshdServer& server = Server();
  for (const bool answered : {true, false}) {
    SCOPED_TRACE(answered ? "answered" : "canceled");
    THarness h(server);
    h.UseOwnSshFolder(server);
    QString error;
    // ssh-keygen -p rewrites the key in the folder, changing its passphrase from empty (-P) to
    // "the phrase" (-N).
    ASSERT_TRUE(testsupport::RunTool(
        QStringLiteral("ssh-keygen"),
        {QStringLiteral("-q"), QStringLiteral("-p"), QStringLiteral("-P"), QString(),
         QStringLiteral("-N"), QStringLiteral("the phrase"), QStringLiteral("-f"),
         QDir(h.options.SshFolder).filePath(QStringLiteral("id_ed25519"))},
        &error))
        << error.toStdString();
    QList<TSftpPrompt> asked;
    h.callbacks.Prompt = [&](const TSftpPrompt& prompt, QString& answer) {
      asked << prompt;
      answer = QStringLiteral("the phrase");
      // In the canceled round every prompt returns false, including the password prompt asked
      // after the key.
      return answered && prompt.Kind == TSftpPrompt::TKind::Passphrase;
    };
    const quint8 result = h.Login();
    // The first prompt must be the one for the passphrase.
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked[0].Kind, TSftpPrompt::TKind::Passphrase);
    if (answered) {
      EXPECT_EQ(result, ftpResultOk) << h.Log().toStdString();
      EXPECT_TRUE(h.Log().contains(QLatin1String("~ Authenticated with publickey")));
    } else {
      // The key was not unlocked; the password the login asks next is canceled too.
      EXPECT_EQ(result, ftpResultFailed);
      EXPECT_FALSE(h.Log().contains(QLatin1String("Authenticated")));
    }
  }
}
