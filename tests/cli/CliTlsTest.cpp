// vornalo-ftp against a vsftpd that accepts TLS logins only, with a self-signed certificate.
#include <gtest/gtest.h>

#include <QDir>

#include "CliProcess.h"
#include "cli/FtpUrl.h"
#include "support/TestPaths.h"
#include "support/VsftpdServer.h"

using namespace testsupport;

namespace {

class CliTls : public ::testing::TestWithParam<VsftpdServer::Options::Tls> {
 protected:
  void SetUp() override {
    VsftpdServer::Options options;
    options.tls = GetParam();
    QString error;
    ASSERT_TRUE(server.Start(options, &error)) << error.toStdString();
    ASSERT_TRUE(WriteFile(QDir(server.RootPath()).filePath("notes.txt"), "encrypted notes\n"));
  }
  QString Address() const {
    const bool implicit = GetParam() == VsftpdServer::Options::Tls::Implicit;
    return QString("%1://%2@127.0.0.1:%3/")
        .arg(implicit ? "ftps" : "ftpes", VsftpdServer::User())
        .arg(server.Port());
  }
  VsftpdServer server;
};

TEST_P(CliTls, DownloadsOnlyWithTheTrustedFingerprint) {
  auto target = MakeTempDir("cli-tls");
  // Not trusted before: fails, and says which fingerprint to check.
  Result r = RunCli({Address(), "get", "notes.txt", target->path()}, VsftpdServer::Password());
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(server.CertificateFingerprint())) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("--trust-fingerprint")) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(QDir(target->path()).filePath("notes.txt")));

  // Another fingerprint is no better than none.
  r = RunCli({"--trust-fingerprint", "SHA256:" + QString(64, 'a'), Address(), "get", "notes.txt",
              target->path()},
             VsftpdServer::Password());
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();

  r = RunCli(
      {"--trust-fingerprint", server.CertificateFingerprint().toUpper().replace("SHA256", "sha256"),
       Address(), "get", "notes.txt", target->path()},
      VsftpdServer::Password());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
  EXPECT_EQ(ReadFile(QDir(target->path()).filePath("notes.txt")), QByteArray("encrypted notes\n"));
  EXPECT_TRUE(r.out.contains("TLS connection established") ||
              r.err.contains("TLS connection established"))
      << r.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, CliTls,
                         ::testing::Values(VsftpdServer::Options::Tls::Explicit,
                                           VsftpdServer::Options::Tls::Implicit));

TEST(CliTlsArguments, SchemeChoosesEncryptionAndDefaultPort) {
  const struct {
    const char* text;
    TFtpEncryption encryption;
    const char* port;
  } cases[] = {{"ftp://h/", ftpEncryptionIfAvailable, "21"},
               {"FTPES://h/", ftpEncryptionExplicit, "21"},
               {"ftps://h/", ftpEncryptionImplicit, "990"},
               {"ftps://[::1]:2990/", ftpEncryptionImplicit, "2990"}};
  for (const auto& c : cases) {
    TFtpUrl url;
    ASSERT_TRUE(TFtpUrl::Parse(c.text, url, nullptr)) << c.text;
    EXPECT_EQ(url.Encryption, c.encryption) << c.text;
    EXPECT_EQ(url.Port, c.port) << c.text;
  }
  TFtpUrl url;
  EXPECT_FALSE(TFtpUrl::Parse("sftp://h/", url, nullptr));
}

TEST(CliTlsArguments, SchemesAndOptions) {
  // --help documents the schemes and the options.
  Result r = RunCli({"--help"}, QString());
  EXPECT_EQ(r.exitCode, 0);
  for (const char* text : {"ftpes://", "ftps://", "--no-tls", "--trust-fingerprint"})
    EXPECT_TRUE(r.out.contains(text)) << text;
  r = RunCli({"--trust-fingerprint", "SHA256:12", "ftp://h/", "pwd"}, QString());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("--trust-fingerprint needs")) << r.err.toStdString();
  r = RunCli({"--no-tls", "ftps://h/", "pwd"}, QString());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("--no-tls goes with ftp://")) << r.err.toStdString();
}

}  // namespace
