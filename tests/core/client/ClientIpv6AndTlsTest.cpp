// Real servers on ::1 (EPSV for passive, EPRT for active data connections) and pyftpdlib with
// TLS required: a file goes up and comes back byte for byte, and the folder lists.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ClientHarness.h"
#include "RealServers.h"
#include "core/ftp/FTPListItems.h"
#include "support/PyFtpdServer.h"
#include "support/VsftpdServer.h"

using testsupport::PyFtpdServer;
using testsupport::VsftpdServer;

namespace {

// 300000 bytes whose pattern does not simply repeat every 256 bytes, so a dropped, doubled or
// shifted block shows up as a mismatch. For example, i = 0 gives 0, i = 1 gives 31, and i = 7
// gives (217 + 1) % 256 = 218.
QByteArray Content() {
  QByteArray bytes;
  for (int i = 0; i < 300000; ++i) bytes.append(char((i * 31 + i / 7) % 256));
  return bytes;
}

// Uploads, lists and downloads one file on a connected client; returns the log on failure.
void RoundTrip(ClientHarness& h, const QString& remoteFolder) {
  const std::string log = h.lines.join('\n').toStdString();
  QTemporaryDir local;
  ASSERT_TRUE(local.isValid());
  const QByteArray content = Content();
  {
    QFile file(local.filePath("up.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  TThreadedFTPClient& c = *h.client;
  // Binary type, so the bytes are not rewritten in transit and the byte-for-byte check below
  // holds.
  c.TransferType = ftpTypeBinary;
  // Each round replaces the last one's file.
  c.IfExists = TTargetExistsChoice::Overwrite;
  c.LocalFileName = local.filePath("up.bin");
  c.HostFileName = remoteFolder + "round.bin";
  // Real servers get 20 s per request instead of the harness default of 10 s.
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::UploadFile, 20000));
  ASSERT_EQ(c.LastResult, ftpResultOk) << h.lines.join('\n').toStdString();

  TFTPListItems items;
  c.ListItems = &items;
  c.HostDirName = remoteFolder;
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetListItems, 20000));
  ASSERT_EQ(c.LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
  bool listed = false;
  // Scans the whole listing for the uploaded name; its listed size must equal the 300000 bytes
  // sent.
  for (int i = 0; i < items.Count(); ++i) {
    if (items.Items(i)->Name == "round.bin") {
      listed = true;
      EXPECT_EQ(items.Items(i)->Size, content.size());
    }
  }
  EXPECT_TRUE(listed) << h.lines.join('\n').toStdString();

  c.LocalFileName = local.filePath("down.bin");
  c.HostFileName = remoteFolder + "round.bin";
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::DownloadFile, 20000));
  ASSERT_EQ(c.LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
  QFile down(local.filePath("down.bin"));
  ASSERT_TRUE(down.open(QIODevice::ReadOnly));
  // Compares every byte that came back against the bytes that went up.
  EXPECT_TRUE(down.readAll() == content) << "the file came back changed";
}

// Points the client at a pyftpdlib on 127.0.0.1 with the given encryption.
void PointAt(ClientHarness& h, const PyFtpdServer& server, TFtpEncryption encryption) {
  // Like ClientHarness::PointAt, but it uses pyftpdlib's own credentials and sets the encryption
  // mode.
  h.client->Endpoint.Host = QStringLiteral("127.0.0.1");
  h.client->Endpoint.Port = QString::number(server.Port());
  h.client->Endpoint.User = PyFtpdServer::User();
  h.client->Endpoint.Password = PyFtpdServer::Password();
  h.client->Endpoint.Encryption = encryption;
}

// The harness log shows each command the client sent as a line starting with "> ". This checks
// whether any sent line begins with the given command.
bool Sent(const ClientHarness& h, const QString& command) {
  for (const QString& line : h.lines) {
    if (line.startsWith("> " + command)) return true;
  }
  return false;
}

template <class Server>
class ClientIpv6 : public ::testing::Test {};
// Runs the test once for each server type in RealServers. Each type must provide Options, Start,
// Host, Port, User and Password.
TYPED_TEST_SUITE(ClientIpv6, RealServers, RealServerNames);

TYPED_TEST(ClientIpv6, PassiveAndActiveTransfersOnTheIpv6Loopback) {
  TypeParam server;
  typename TypeParam::Options options;
  options.ipv6 = true;
  QString error;
  ASSERT_TRUE(server.Start(options, &error)) << error.toStdString();
  ASSERT_EQ(server.Host(), "::1");
  // A fresh harness for each mode, so the active run does not reuse the passive run's connection.
  for (bool passive : {true, false}) {
    SCOPED_TRACE(passive ? "passive" : "active");
    ClientHarness h;
    h.client->Endpoint.Host = QStringLiteral("::1");
    h.client->Endpoint.Port = QString::number(server.Port());
    h.client->Endpoint.User = TypeParam::User();
    h.client->Endpoint.Password = TypeParam::Password();
    h.client->Endpoint.Encryption = ftpEncryptionNone;
    h.client->Endpoint.PassiveMode = passive;
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 20000));
    ASSERT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
    RoundTrip(h, "/");
    // On IPv6 the client must use the extended commands: EPSV, or EPRT with protocol family 2
    // (IPv6) and address ::1. The IPv4-only PASV and PORT must never be sent.
    EXPECT_TRUE(Sent(h, passive ? "EPSV" : "EPRT |2|::1|")) << h.lines.join('\n').toStdString();
    EXPECT_FALSE(Sent(h, passive ? "PASV" : "PORT ")) << h.lines.join('\n').toStdString();
  }
}

TEST(ClientPyFtpdTls, TransfersAndListsOverExplicitTls) {
  PyFtpdServer server;
  PyFtpdServer::Options options;
  options.tls = true;
  QString error;
  ASSERT_TRUE(server.Start(options, &error)) << error.toStdString();
  ClientHarness h;
  PointAt(h, server, ftpEncryptionExplicit);
  // Trusts the server's own certificate fingerprint, so explicit TLS can complete against a test
  // certificate.
  h.client->TrustedFingerprints = QStringList{server.CertificateFingerprint()};
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 20000));
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
  EXPECT_TRUE(Sent(h, "AUTH TLS")) << h.lines.join('\n').toStdString();
  EXPECT_TRUE(Sent(h, "PROT P")) << h.lines.join('\n').toStdString();
  RoundTrip(h, "/");
  // The upload must land in the server's root folder on disk, not only look right from the
  // client's side.
  EXPECT_TRUE(QFile::exists(QDir(server.RootPath()).filePath("round.bin")));
}

TEST(ClientPyFtpdTls, PlainLoginsAreRefusedAndRequiredTlsNeverSendsTheUserToAPlainServer) {
  // A TLS-only server refuses a plain login; a plain server is never sent the user name
  // when TLS is required.
  PyFtpdServer tlsServer;
  PyFtpdServer::Options options;
  options.tls = true;
  QString error;
  ASSERT_TRUE(tlsServer.Start(options, &error)) << error.toStdString();
  {
    // Scoped, so this client's thread stops before the second harness starts.
    ClientHarness h;
    PointAt(h, tlsServer, ftpEncryptionNone);
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 20000));
    EXPECT_EQ(h.client->LastResult, ftpResultFailed) << h.lines.join('\n').toStdString();
  }
  PyFtpdServer plain;
  ASSERT_TRUE(plain.Start(&error)) << error.toStdString();
  ClientHarness h;
  PointAt(h, plain, ftpEncryptionExplicit);
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 20000));
  EXPECT_EQ(h.client->LastResult, ftpResultFailed) << h.lines.join('\n').toStdString();
  // When TLS is required but the server is plain, the client gives up before sending any
  // credentials.
  EXPECT_FALSE(Sent(h, "USER")) << h.lines.join('\n').toStdString();
  EXPECT_FALSE(Sent(h, "PASS")) << h.lines.join('\n').toStdString();
}

}  // namespace
