// The background client's certificate question against vsftpd with a self-signed certificate:
// asked once, "Trust always" remembered, a changed certificate asked again with a warning,
// and nothing of the login sent when it is refused.
#include <gtest/gtest.h>

#include "ClientHarness.h"
#include "core/ftp/CertificateInfo.h"
#include "core/settings/CertificateTrust.h"
#include "support/VsftpdServer.h"

using testsupport::VsftpdServer;

namespace {

TEST(ClientTls, TrustAlwaysIsRememberedAndAChangedCertificateIsAskedAgain) {
  VsftpdServer server;
  VsftpdServer::Options options;
  options.tls = VsftpdServer::Options::Tls::Explicit;
  QString error;
  ASSERT_TRUE(server.Start(options, &error)) << error.toStdString();
  const QString key = QStringLiteral("127.0.0.1:%1").arg(server.Port());

  QList<TCertificateInfo> asked;
  TCertificateAnswer answer = TCertificateAnswer::TrustAlways;
  const auto connect = [&](ClientHarness& h) {
    h.PointAt(server.Port());
    h.client->Endpoint.User = VsftpdServer::User();
    h.client->Endpoint.Password = VsftpdServer::Password();
    h.client->Endpoint.Encryption = ftpEncryptionExplicit;
    h.client->OnCertificateQuestion = [&](TThreadedFTPClient*, const TCertificateInfo& info,
                                          TCertificateAnswer& a) {
      asked << info;
      a = answer;
    };
    return h.Run(&TThreadedFTPClient::Connect, 20000);
  };

  {
    ClientHarness h;
    ASSERT_TRUE(connect(h));
    EXPECT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].Fingerprint, server.CertificateFingerprint());
    EXPECT_TRUE(asked[0].PreviousFingerprint.isEmpty());
    EXPECT_EQ(CertificateTrust::TrustedFingerprint(key), server.CertificateFingerprint());
  }
  {
    ClientHarness h;  // stored: no question
    ASSERT_TRUE(connect(h));
    EXPECT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
    EXPECT_EQ(asked.size(), 1);
  }

  // The server now shows another certificate than the one trusted: asked again, with both
  // fingerprints; refusing it ends the connect before the user name goes out.
  const QString older = QStringLiteral("SHA256:") + QString(64, QLatin1Char('7'));
  ASSERT_TRUE(CertificateTrust::TrustAlways(key, older));
  answer = TCertificateAnswer::Cancel;
  ClientHarness h;
  ASSERT_TRUE(connect(h));
  EXPECT_EQ(h.client->LastResult, ftpResultFailed);
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked[1].PreviousFingerprint, older);
  EXPECT_EQ(asked[1].Fingerprint, server.CertificateFingerprint());
  EXPECT_TRUE(h.client->LastError.contains(server.CertificateFingerprint()))
      << h.client->LastError.toStdString();
  EXPECT_TRUE(h.lines.join('\n').contains("CHANGED")) << h.lines.join('\n').toStdString();
  for (const QString& line : h.lines) EXPECT_FALSE(line.startsWith("> USER")) << line.toStdString();
  EXPECT_EQ(CertificateTrust::TrustedFingerprint(key), older) << "a refusal stores nothing";
}

}  // namespace
