/*
 * Checks how TThreadedFTPClient reports a connect that fails, and how LoginFailureText turns a
 * TLoginOutcome into the sentence the window shows. MuteServer, RefusingPort and an unresolvable
 * name produce four kinds of failure: refused, silent, hung up and unknown host. Each case runs
 * Connect through ClientHarness with two attempts and a 1 s timeout. It then compares
 * ConnectFailure.Kind, the "! " log lines and the window's sentence. A table test feeds reply
 * texts straight into LoginFailureText. The last test uses a marking translator to show which
 * texts are translated.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

#include "ClientHarness.h"
#include "core/client/LoginFailure.h"
#include "core/ftp/CustomFtpClientEx.h"
#include "support/LoopbackPorts.h"
#include "support/MarkingTranslator.h"

namespace {

using testsupport::RefusingPort;

// Accepts every connection and then never says a word, or hangs up at once.
class MuteServer {
 public:
  explicit MuteServer(bool hangUp) {
    m_server.listen(QHostAddress::LocalHost);
    // One newConnection signal can stand for several sockets, so the loop takes every pending
    // connection. With hangUp each socket is closed at once; otherwise it stays open and silent.
    QObject::connect(&m_server, &QTcpServer::newConnection, [this, hangUp] {
      while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++Connections;
        if (hangUp) socket->close();
      }
    });
  }
  quint16 Port() const { return m_server.serverPort(); }
  int Connections = 0;

 private:
  QTcpServer m_server;
};

// Keeps only the error lines, which start with "! ".
QStringList ErrorLines(const QStringList& lines) {
  QStringList errors;
  for (const QString& line : lines)
    if (line.startsWith(QLatin1String("! "))) errors << line;
  return errors;
}

// Each attempt says why it could not connect, once, and the client publishes the cause; the
// window's line names the server.
TEST(ClientConnectFailure, EveryAttemptLogsItsCause) {
  MuteServer silent(false);
  MuteServer hangingUp(true);
  struct Case {
    const char* what;
    QString host;
    quint16 port;
    TConnectFailure::TKind kind;
    QString line;
    QString text;
  };
  // A port of 0 means no loopback port without a listener could be found.
  const quint16 refusing = RefusingPort();
  ASSERT_NE(refusing, 0);
  const QString at = QStringLiteral("127.0.0.1:");
  const Case cases[] = {
      {"nothing listens", "127.0.0.1", refusing, TConnectFailure::TKind::Refused,
       "! Connection refused", "Connection refused by " + at + QString::number(refusing)},
      {"a server that never greets", "127.0.0.1", silent.Port(), TConnectFailure::TKind::NoReply,
       "! No reply from the server in 1 s",
       "No reply from " + at + QString::number(silent.Port()) + " in 1 s"},
      {"a server that hangs up", "127.0.0.1", hangingUp.Port(), TConnectFailure::TKind::Closed,
       "! The connection was closed by the server",
       "The connection was closed by " + at + QString::number(hangingUp.Port())},
      {"no such host", "nosuch.invalid", 21, TConnectFailure::TKind::HostNotFound,
       "! Host not found", "Host not found: nosuch.invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClientHarness h;
    h.PointAt(c.port);
    h.client->Endpoint.Host = c.host;
    // Two attempts with no delay between them. Each attempt logs its own cause once, so the same
    // error line appears twice.
    h.client->LoginRetry = 2;
    h.client->ReloginDelay = 0;
    // The timeout is counted in seconds, as the "in 1 s" text shows.
    h.client->Timeout = 1;
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 20000));
    EXPECT_EQ(h.client->LastResult, ftpResultFailed);
    // A connection that fails is not a rejected login, so LoginRejected stays false.
    EXPECT_FALSE(h.client->LoginRejected);
    EXPECT_EQ(h.client->ConnectFailure.Kind, c.kind);
    EXPECT_EQ(ErrorLines(h.lines), (QStringList{c.line, c.line}))
        << h.lines.join('\n').toStdString();
    TLoginOutcome outcome;
    outcome.Result = h.client->LastResult;
    outcome.Error = h.client->LastError;
    outcome.Rejected = h.client->LoginRejected;
    outcome.Failure = h.client->ConnectFailure;
    outcome.HostName = c.host;
    outcome.Port = QString::number(c.port);
    EXPECT_EQ(LoginFailureText(outcome), c.text);
  }
  // Two attempts in the silent case and two in the hang-up case mean each mute server was
  // contacted exactly twice.
  EXPECT_EQ(silent.Connections, 2);
  EXPECT_EQ(hangingUp.Connections, 2);
}

// What a refusal or an ended login reads as in the window.
TEST(ClientConnectFailure, TheReasonOfARefusedLogin) {
  // A "530 " with no text gives a bare "Login incorrect". CR and ESC in the reply are shown as
  // \x0d and \x1b. A 331 that mentions TLS still reads as an incorrect login. A 421 that is not a
  // rejection becomes "The login failed:". The two abort texts give "canceled" and "aborted".
  struct Case {
    quint8 result;
    const char* error;
    bool rejected;
    const char* text;
  } cases[] = {
      {ftpResultFailed, "Login failed: 530 Login incorrect.", true,
       "Login incorrect: Login incorrect."},
      {ftpResultFailed, "Login failed: 530 ", true, "Login incorrect"},
      {ftpResultFailed, "Login failed: 530 Bad\rpassword\x1b[2J", true,
       "Login incorrect: Bad\\x0dpassword\\x1b[2J"},
      {ftpResultFailed, "Login failed: 550 SSL/TLS required on the control channel", true,
       "The server requires TLS"},
      {ftpResultFailed, "Login failed: 530 Non-anonymous sessions must use encryption.", true,
       "The server requires TLS"},
      {ftpResultFailed, "421 Sorry, cleartext sessions are not accepted on this server.", false,
       "The server requires TLS"},
      {ftpResultFailed, "Login failed: 530 Sorry, only TLS or SSL users.", true,
       "The server requires TLS"},
      {ftpResultFailed, "Login failed: 331 Secure TLS lines ahead", true,
       "Login incorrect: Secure TLS lines ahead"},
      {ftpResultFailed, "421 Too many connections.", false,
       "The login failed: Too many connections."},
      {ftpResultAborted, "! Login canceled.", false, "Login canceled"},
      {ftpResultAborted, "! Operation aborted.", false, "Login aborted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    TLoginOutcome outcome;
    outcome.Result = c.result;
    outcome.Error = QString::fromUtf8(c.error);
    outcome.Rejected = c.rejected;
    outcome.HostName = QStringLiteral("127.0.0.1");
    outcome.Port = QStringLiteral("2321");
    EXPECT_EQ(LoginFailureText(outcome), QString::fromUtf8(c.text));
  }
}

// The window's sentence goes through the translator with what the server said filled in; the
// engine's transcript (the log and the command line) keeps its English words.
TEST(ClientConnectFailure, TheWindowsReasonIsTranslatedTheTranscriptNot) {
  // While the marking scope lives, translated text comes back wrapped in brackets, so brackets
  // show which sentence went through the translator.
  const testsupport::TMarkingScope marking;
  TLoginOutcome rejected;
  rejected.Result = ftpResultFailed;
  rejected.Error = QStringLiteral("Login failed: 530 Login incorrect.");
  rejected.Rejected = true;
  EXPECT_EQ(LoginFailureText(rejected), QStringLiteral("[Login incorrect: Login incorrect.]"));

  TLoginOutcome refused;
  refused.Result = ftpResultFailed;
  refused.Failure.Kind = TConnectFailure::TKind::Refused;
  // An IPv6 host is written in brackets before the port, inside the marks added by the translator.
  refused.HostName = QStringLiteral("::1");
  refused.Port = QStringLiteral("2121");
  EXPECT_EQ(LoginFailureText(refused), QStringLiteral("[Connection refused by [::1]:2121]"));
  // LogText is the transcript's wording, so it comes back without marks.
  EXPECT_EQ(refused.Failure.LogText(), QStringLiteral("Connection refused"));

  // The refusal the engine writes into the transcript ("501 Not sent: <reason>").
  struct TEngineGuard : TCustomFtpClientEx {
    using TCustomFtpClientEx::UnsafeCommandReason;
  };
  EXPECT_EQ(TEngineGuard::UnsafeCommandReason(QStringLiteral("CWD a\r\nDELE b")),
            QStringLiteral("the name contains a line break"));
}

}  // namespace
