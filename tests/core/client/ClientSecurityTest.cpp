// What the background client tells its owner about the connection's protection: encrypted or
// not, with what, whether "TLS if available" fell back to plain and whether a password went
// out in plain text; handed over before the done event and again when the connection is lost
// or reopened.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "ClientHarness.h"
#include "support/PyFtpdServer.h"
#include "support/ScriptedFtpServer.h"
#include "support/VsftpdServer.h"

using testsupport::PyFtpdServer;
using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;
using testsupport::VsftpdServer;

namespace {

// Records the facts of every OnSecurityChanged and where the done events fall between them.
struct SecurityLog {
  explicit SecurityLog(ClientHarness& h) : client(*h.client) {
    h.client->OnSecurityChanged = [this](TThreadedFTPClient* client) {
      changes << client->Security();
      order << QStringLiteral("security");
    };
    for (auto event : TThreadedFTPClient::DoneEvents()) {
      (*h.client).*event = [this, &h](TThreadedFTPClient*) {
        ++h.doneCount;
        order << QStringLiteral("done");
      };
    }
  }
  // The harness outlives the log and ends its worker later, which is told too.
  ~SecurityLog() {
    client.OnSecurityChanged = nullptr;
    for (auto event : TThreadedFTPClient::DoneEvents()) client.*event = nullptr;
  }
  TThreadedFTPClient& client;
  QList<TConnectionSecurity> changes;
  QStringList order;
};

TEST(ClientSecurity, PlainFallbackIsToldAndALostConnectionAndItsReconnectAreHandedOver) {
  ScriptedFtpServer server;
  server.Always("AUTH", "502 Not implemented.\r\n");
  server.AnswerLogins();
  server.Expect("USER", "230 Anonymous access granted.\r\n");  // the first login needs no PASS
  server.Expect("PWD", "257 \"/\" is the current folder.\r\n");
  server.Expect("PWD", ScriptedReply().HangUp());
  server.Expect("PWD", "257 \"/\" is the current folder.\r\n");
  ClientHarness h;
  SecurityLog log(h);
  h.PointAt(server.Port());
  h.client->Endpoint.Encryption = ftpEncryptionIfAvailable;

  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
  EXPECT_FALSE(h.lines.contains("> PASS [Objq dlk kto vzpvjet nz?]"));
  TConnectionSecurity first = h.client->Security();
  EXPECT_TRUE(first.Connected);
  EXPECT_FALSE(first.ControlEncrypted);
  EXPECT_FALSE(first.DataEncrypted);
  EXPECT_TRUE(first.Protocol.isEmpty());
  EXPECT_TRUE(first.FellBackToPlain);
  EXPECT_FALSE(first.PasswordSentInPlain) << "no PASS went out";
  EXPECT_EQ(log.order, QStringList({"security", "done"}));

  // The same connection again: nothing changed, nothing told.
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetFolder));
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
  EXPECT_EQ(log.changes.size(), 1);

  // The server goes away during a request: the facts say so with that request's end.
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetFolder));
  EXPECT_NE(h.client->LastResult, ftpResultOk);
  ASSERT_EQ(log.changes.size(), 2);
  EXPECT_FALSE(h.client->Security().Connected);
  EXPECT_FALSE(h.client->Security().FellBackToPlain);

  // The next request reconnects: a new connection, and this login sent its password in plain.
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetFolder));
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
  ASSERT_EQ(log.changes.size(), 3);
  const TConnectionSecurity second = h.client->Security();
  EXPECT_TRUE(second.Connected);
  EXPECT_TRUE(second.FellBackToPlain);
  EXPECT_TRUE(second.PasswordSentInPlain);
  EXPECT_GT(second.Connection, first.Connection);
  EXPECT_EQ(log.order,
            QStringList({"security", "done", "done", "security", "done", "security", "done"}));

  // The worker ends with the connection still open on the server's side: told as closed.
  h.client->StopThread();
  ASSERT_TRUE(ClientHarness::Pump([&] { return h.ended; }, 5000));
  ASSERT_EQ(log.changes.size(), 4);
  EXPECT_FALSE(h.client->Security().Connected);

  // A new worker's first connection is not taken for the old worker's first one.
  h.ended = false;
  h.client->StartThread();
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
  EXPECT_TRUE(h.client->Security().Connected);
  EXPECT_NE(h.client->Security().Connection, first.Connection);
  EXPECT_NE(h.client->Security().Connection, second.Connection);
}

TEST(ClientSecurityRealServer, PyFtpdTlsNamesProtocolAndCipherAndPlainSaysThePasswordWentInClear) {
  PyFtpdServer tlsServer;
  PyFtpdServer::Options options;
  options.tls = true;
  QString error;
  ASSERT_TRUE(tlsServer.Start(options, &error)) << error.toStdString();
  {
    ClientHarness h;
    SecurityLog log(h);
    h.PointAt(tlsServer.Port());
    h.client->Endpoint.User = PyFtpdServer::User();
    h.client->Endpoint.Password = PyFtpdServer::Password();
    h.client->Endpoint.Encryption = ftpEncryptionIfAvailable;
    h.client->TrustedFingerprints = QStringList{tlsServer.CertificateFingerprint()};
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 20000));
    ASSERT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
    const TConnectionSecurity s = h.client->Security();
    EXPECT_TRUE(s.Connected);
    EXPECT_TRUE(s.ControlEncrypted);
    EXPECT_TRUE(QRegularExpression("^TLS 1\\.[23]$").match(s.Protocol).hasMatch())
        << s.Protocol.toStdString();
    EXPECT_FALSE(s.Cipher.isEmpty());
    EXPECT_TRUE(s.DataEncrypted);
    EXPECT_FALSE(s.FellBackToPlain);
    EXPECT_FALSE(s.PasswordSentInPlain);
    EXPECT_EQ(log.order, QStringList({"security", "done"}));

    // Quitting closes the connection: told with the quit's end.
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Quit, 20000));
    EXPECT_FALSE(h.client->Security().Connected);
    EXPECT_FALSE(h.client->Security().ControlEncrypted);
    EXPECT_TRUE(h.client->Security().Protocol.isEmpty());
    EXPECT_EQ(log.changes.size(), 2);
  }

  PyFtpdServer plain;
  ASSERT_TRUE(plain.Start(&error)) << error.toStdString();
  ClientHarness h;
  h.PointAt(plain.Port());
  h.client->Endpoint.User = PyFtpdServer::User();
  h.client->Endpoint.Password = PyFtpdServer::Password();
  h.client->Endpoint.Encryption = ftpEncryptionNone;
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 20000));
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
  const TConnectionSecurity s = h.client->Security();
  EXPECT_TRUE(s.Connected);
  EXPECT_FALSE(s.ControlEncrypted);
  EXPECT_FALSE(s.FellBackToPlain) << "plain was asked for, nothing fell back";
  EXPECT_TRUE(s.PasswordSentInPlain);
}

TEST(ClientSecurityRealServer, VsftpdImplicitTlsProtectsControlAndData) {
  VsftpdServer server;
  VsftpdServer::Options options;
  options.tls = VsftpdServer::Options::Tls::Implicit;
  QString error;
  ASSERT_TRUE(server.Start(options, &error)) << error.toStdString();
  ClientHarness h;
  h.PointAt(server.Port());
  h.client->Endpoint.User = VsftpdServer::User();
  h.client->Endpoint.Password = VsftpdServer::Password();
  h.client->Endpoint.Encryption = ftpEncryptionImplicit;
  h.client->TrustedFingerprints = QStringList{server.CertificateFingerprint()};
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 20000));
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
  const TConnectionSecurity s = h.client->Security();
  EXPECT_TRUE(s.ControlEncrypted);
  EXPECT_TRUE(s.Protocol.startsWith("TLS 1.")) << s.Protocol.toStdString();
  EXPECT_FALSE(s.Cipher.isEmpty());
  EXPECT_TRUE(s.DataEncrypted);
  EXPECT_FALSE(s.FellBackToPlain);
  EXPECT_FALSE(s.PasswordSentInPlain);
}

}  // namespace
