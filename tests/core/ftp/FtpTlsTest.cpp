// TLS in the engine: vsftpd with a self-signed certificate (explicit and implicit, data
// connections that must resume the control connection's session), and the scripted server
// for servers that refuse AUTH TLS and for EPSV.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>

#include "core/ftp/EngineRecorder.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"
#include "support/VsftpdServer.h"

using enginetest::EngineRecorder;
using testsupport::ScriptedFtpServer;
using testsupport::VsftpdServer;

namespace {

// Starts one asynchronous engine request and waits until the recorder has logged one more
// completion than it had before the call. It returns -1 if that does not happen within timeoutMs,
// or else the error code of the newest completion, where 0 means success. Counting from the size
// taken before the call keeps an earlier completion from being taken for this one.
int RunRequest(EngineRecorder& r, void (TCustomFtpClientEx::*op)(), int timeoutMs = 15000) {
  const int before = static_cast<int>(r.done.size());
  (r.engine.*op)();
  if (!r.WaitDone(before + 1, timeoutMs)) return -1;
  return r.done.last().error;
}

// These are the lines the recorder displayed with the "> " prefix, that is, the commands the
// engine sent.
QStringList CommandsSent(const EngineRecorder& r) {
  return r.DisplayWithPrefix(QStringLiteral("> "));
}

// Each test runs once per TLS mode listed in INSTANTIATE_TEST_SUITE_P below. SetUp starts vsftpd
// in that mode and writes in.bin into its root for the downloads.
class FtpTlsVsftpd : public ::testing::TestWithParam<VsftpdServer::Options::Tls> {
 protected:
  void SetUp() override {
    VsftpdServer::Options options;
    options.tls = GetParam();
    QString error;
    ASSERT_TRUE(server.Start(options, &error)) << error.toStdString();
    // The certificate callback in Prepare accepts only this fingerprint, read from the running
    // server. A test can overwrite it before connecting to make the callback refuse.
    fingerprint = server.CertificateFingerprint();
    ASSERT_FALSE(fingerprint.isEmpty());
    ASSERT_TRUE(testsupport::WriteFile(QDir(server.RootPath()).filePath(QStringLiteral("in.bin")),
                                       Payload()));
  }
  void TearDown() override { server.Stop(); }

  // Builds the same 700000 bytes on every call, with byte i equal to i*7 mod 251, so a download
  // can be compared with a fresh call. For example, i=40 gives 280 mod 251 = 29.
  static QByteArray Payload() {
    QByteArray bytes;
    for (int i = 0; i < 700000; ++i) bytes += static_cast<char>(i * 7 % 251);
    return bytes;
  }

  void Prepare(EngineRecorder& r) {
    auto& e = r.engine;
    e.HostName = QStringLiteral("127.0.0.1");
    e.Port = QString::number(server.Port());
    e.UserName = VsftpdServer::User();
    e.PassWord = VsftpdServer::Password();
    // Only the Implicit parameter selects implicit encryption; the Explicit parameter selects the
    // engine's explicit mode.
    e.Encryption = GetParam() == VsftpdServer::Options::Tls::Implicit ? ftpEncryptionImplicit
                                                                      : ftpEncryptionExplicit;
    e.InactivityTimeout = 20;
    // Counts each certificate question and keeps the last one, so tests can check how often the
    // engine asked and what it showed. The callback accepts only when the offered fingerprint
    // equals the stored one.
    e.OnCertificateCheck = [this](TCustomFtpClientEx*, const TCertificateInfo& info) {
      ++questions;
      asked = info;
      return info.Fingerprint == fingerprint;
    };
  }

  VsftpdServer server;
  QString fingerprint;
  int questions = 0;
  TCertificateInfo asked;
};

// Login, listing, download and upload all encrypted, passive and active; vsftpd refuses any
// data connection that does not resume the control connection's session.
TEST_P(FtpTlsVsftpd, TransfersEncryptedBothWays) {
  EngineRecorder r;
  Prepare(r);
  auto& e = r.engine;
  // Joins the engine's display lines with the server's own log, so a failed step shows both sides
  // of the conversation.
  const auto log = [&r, this] {
    return (r.display.join(QLatin1Char('\n')) + QStringLiteral("\n-- server:\n") + server.LogText())
        .toStdString();
  };
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::ConnectAsync), 0) << log();
  EXPECT_TRUE(e.Secured());
  EXPECT_TRUE(e.DataProtected());
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(asked.Subject, QStringLiteral("CN=localhost"));
  EXPECT_EQ(asked.Host, QStringLiteral("127.0.0.1"));
  // The certificate is self-signed, so its check reports errors; the callback still accepts it
  // because it matches by fingerprint alone.
  EXPECT_FALSE(asked.Errors.isEmpty());
  EXPECT_TRUE(asked.ValidTo > asked.ValidFrom);
  EXPECT_EQ(r.DisplayWithPrefix(QStringLiteral("~ TLS connection established")).size(), 1);
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::TypeBinaryAsync), 0) << log();

  // One login serves both passive and active data connections. The single question counted after
  // the loop shows that no data connection asked again.
  for (const bool passive : {true, false}) {
    SCOPED_TRACE(passive ? "passive" : "active");
    e.SetPassive(passive);
    QBuffer listing;
    listing.open(QIODevice::ReadWrite);
    // With HostFileName cleared, DIR lists the current directory rather than a named path.
    e.HostFileName.clear();
    e.SetLocalStream(&listing);
    ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::DirAsync), 0) << log();
    EXPECT_TRUE(listing.data().contains("in.bin")) << listing.data().constData();

    QBuffer download;
    download.open(QIODevice::ReadWrite);
    e.HostFileName = QStringLiteral("in.bin");
    e.SetLocalStream(&download);
    ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::GetAsync), 0) << log();
    EXPECT_EQ(download.data(), Payload());

    QBuffer upload;
    // A one-byte suffix per mode gives the two uploads different content, so each comparison can
    // only pass on its own file.
    upload.setData(Payload() + QByteArray(passive ? "p" : "a"));
    upload.open(QIODevice::ReadOnly);
    e.HostFileName = passive ? QStringLiteral("up-p.bin") : QStringLiteral("up-a.bin");
    e.SetLocalStream(&upload);
    ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::PutAsync), 0) << log();
    // Detaches the upload buffer before it goes out of scope at the end of this pass.
    e.SetLocalStream(nullptr);
    EXPECT_EQ(testsupport::ReadFile(QDir(server.RootPath()).filePath(e.HostFileName)),
              upload.data());
  }
  EXPECT_EQ(questions, 1) << "data connections with the same certificate ask nothing";
  EXPECT_EQ(RunRequest(r, &TCustomFtpClientEx::QuitAsync), 0) << log();
}

// An untrusted certificate that nobody accepts ends the open step before USER is sent.
TEST_P(FtpTlsVsftpd, RefusedCertificateSendsNoLogin) {
  EngineRecorder r;
  Prepare(r);
  fingerprint = QStringLiteral("SHA256:") + QString(64, QLatin1Char('0'));
  // The callback's refusal must end ConnectAsync with an error and set TlsFailure, after exactly
  // one question that carried the real certificate's fingerprint.
  const int error = RunRequest(r, &TCustomFtpClientEx::ConnectAsync);
  EXPECT_EQ(error, 20102);
  EXPECT_TRUE(r.engine.TlsFailure);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(asked.Fingerprint, server.CertificateFingerprint());
  // No USER or PASS may appear among the sent commands, because the login must not start once the
  // certificate was refused.
  for (const QString& line : CommandsSent(r)) {
    EXPECT_FALSE(line.startsWith(QStringLiteral("> USER"))) << line.toStdString();
    EXPECT_FALSE(line.startsWith(QStringLiteral("> PASS"))) << line.toStdString();
  }
  EXPECT_FALSE(r.engine.Connected);
}

INSTANTIATE_TEST_SUITE_P(Modes, FtpTlsVsftpd,
                         ::testing::Values(VsftpdServer::Options::Tls::Explicit,
                                           VsftpdServer::Options::Tls::Implicit));

// Servers that do not offer TLS: "required" stops before the login, "if available" goes on in
// plain and says so.
TEST(FtpTlsScripted, AuthRefused) {
  // Each mode gets a fresh server and engine, so no script step from one pass can answer the
  // other.
  for (const TFtpEncryption mode : {ftpEncryptionExplicit, ftpEncryptionIfAvailable}) {
    SCOPED_TRACE(static_cast<int>(mode));
    ScriptedFtpServer server;
    server.Expect(QStringLiteral("AUTH TLS"), "500 AUTH not understood.\r\n");
    // After the refused AUTH TLS, the script answers USER and PASS, which only the if-available
    // mode reaches.
    server.AnswerLogins();
    EngineRecorder r;
    auto& e = r.engine;
    e.HostName = QStringLiteral("127.0.0.1");
    e.Port = QString::number(server.Port());
    e.UserName = QStringLiteral("alice");
    e.PassWord = QStringLiteral("pw");
    e.Encryption = mode;
    const int error = RunRequest(r, &TCustomFtpClientEx::ConnectAsync, 5000);
    const QStringList received = server.Received();
    if (mode == ftpEncryptionExplicit) {
      // In explicit mode, the code of the AUTH reply becomes the request's error and its text
      // becomes ErrorMessage; nothing after AUTH TLS is sent.
      EXPECT_EQ(error, 500);
      EXPECT_EQ(received, QStringList{QStringLiteral("AUTH TLS")});
      EXPECT_TRUE(e.TlsFailure);
      EXPECT_FALSE(e.Connected);
      EXPECT_EQ(e.ErrorMessage(), QStringLiteral("500 AUTH not understood."));
    } else {
      EXPECT_EQ(error, 0);
      EXPECT_EQ(received, (QStringList{QStringLiteral("AUTH TLS"), QStringLiteral("USER alice"),
                                       QStringLiteral("PASS pw")}));
      EXPECT_FALSE(e.Secured());
      EXPECT_EQ(r.DisplayWithPrefix(QStringLiteral("! The server does not offer TLS")).size(), 1);
    }
  }
}

// EPSV first; a server that refuses it gets PASV, then only PASV on that connection.
TEST(FtpTlsScripted, EpsvFallsBackToPasvOnce) {
  ScriptedFtpServer server;
  server.Expect(QStringLiteral("EPSV"), "229 Entering Extended Passive Mode (|||{EPSV}|)\r\n");
  server.Expect(QStringLiteral("LIST"), testsupport::ScriptedReply("150 Here it comes.\r\n")
                                            .DataSend("-rw-r--r-- 1 a b 5 Jan 01 2020 x\r\n")
                                            .Send("226 Done.\r\n"));
  // The second listing's EPSV is refused, and the engine must send PASV for that same listing
  // rather than fail it.
  server.Expect(QStringLiteral("EPSV"), "500 EPSV not understood.\r\n");
  server.Expect(QStringLiteral("PASV"), "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect(QStringLiteral("LIST"), testsupport::ScriptedReply("150 Here it comes.\r\n")
                                            .DataSend("listing two\r\n")
                                            .Send("226 Done.\r\n"));
  // No EPSV is scripted before this PASV, so a third EPSV attempt would be recorded as unexpected
  // and would leave expectations pending.
  server.Expect(QStringLiteral("PASV"), "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect(QStringLiteral("LIST"), testsupport::ScriptedReply("150 Here it comes.\r\n")
                                            .DataSend("listing three\r\n")
                                            .Send("226 Done.\r\n"));
  EngineRecorder r;
  ASSERT_TRUE(r.Open(server.Port()));
  auto& e = r.engine;
  e.UseEpsv = true;
  e.SetPassive(true);
  // "a b 5" is a piece of the first script's listing line.
  for (const char* expected : {"a b 5", "listing two", "listing three"}) {
    QBuffer listing;
    listing.open(QIODevice::ReadWrite);
    e.SetLocalStream(&listing);
    ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::DirAsync, 5000), 0)
        << r.display.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(listing.data().contains(expected)) << listing.data().constData();
  }
  // Together, an empty unexpected list and no pending expectations prove the exact EPSV/PASV
  // order.
  EXPECT_TRUE(server.Unexpected().isEmpty())
      << server.Unexpected().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(server.PendingExpectations(), 0);
}

}  // namespace
