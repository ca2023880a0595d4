// vornalo-ftp against a vsftpd that accepts TLS logins only, with a self-signed certificate.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include "CliProcess.h"
#include "cli/CliArguments.h"
#include "core/ftp/FtpUrl.h"
#include "core/settings/CertificateTrust.h"
#include "core/settings/RegistryStore.h"
#include "support/TestPaths.h"
#include "support/VsftpdServer.h"

using namespace testsupport;

namespace {

// Parameterized over the server's TLS mode, so each TEST_P of this fixture runs once with explicit
// and once with implicit TLS.
class CliTls : public ::testing::TestWithParam<VsftpdServer::Options::Tls> {
 protected:
  // Each test gets a fresh server in the parameter's TLS mode with notes.txt in its root; a failed
  // start ends the test with the server's own error text.
  void SetUp() override {
    VsftpdServer::Options options;
    options.tls = GetParam();
    QString error;
    ASSERT_TRUE(server.Start(options, &error)) << error.toStdString();
    ASSERT_TRUE(WriteFile(QDir(server.RootPath()).filePath("notes.txt"), "encrypted notes\n"));
  }
  // Implicit TLS takes the ftps scheme and explicit TLS takes ftpes, so the same test body reaches
  // either mode; the address carries the server's user and port and ends in "/".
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
  // A refusal must name the server's own fingerprint and the option that accepts it, so the user
  // has what is needed to trust it on the next run.
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(server.CertificateFingerprint())) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("--trust-fingerprint")) << r.err.toStdString();
  // No file may be left in the target, not even a partial one, when the certificate was refused.
  EXPECT_FALSE(QFile::exists(QDir(target->path()).filePath("notes.txt")));

  // Another fingerprint is no better than none.
  r = RunCli({"--trust-fingerprint", "SHA256:" + QString(64, 'a'), Address(), "get", "notes.txt",
              target->path()},
             VsftpdServer::Password());
  // A well-formed fingerprint that differs from the certificate's fails in the same way as giving
  // none.
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();

  // The right fingerprint in other letter case is still accepted: toUpper raises the whole text,
  // then replace lowers only the prefix, which gives "sha256:" followed by the rest in upper case,
  // so the match must ignore case; --verbose asks for the TLS message checked below.
  r = RunCli(
      {"--trust-fingerprint", server.CertificateFingerprint().toUpper().replace("SHA256", "sha256"),
       Address(), "get", "notes.txt", target->path(), "--verbose"},
      VsftpdServer::Password());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
  EXPECT_EQ(ReadFile(QDir(target->path()).filePath("notes.txt")), QByteArray("encrypted notes\n"));
  // The message is accepted on either stream, since the test does not fix where verbose output
  // goes.
  EXPECT_TRUE(r.out.contains("TLS connection established") ||
              r.err.contains("TLS connection established"))
      << r.out.toStdString();
}

// The queue's carriers take the same trust as the single connection: the fingerprint given on
// the command line, or the one stored as trusted always.
TEST_P(CliTls, ParallelDownloadsTakeTheSameTrust) {
  // A second file gives the two parallel carriers one item each.
  ASSERT_TRUE(WriteFile(QDir(server.RootPath()).filePath("more.txt"), "more notes\n"));
  // Arguments shared by the three runs below; each run appends its own target folder after the
  // file names.
  const QStringList get{"--parallel", "2", Address(), "get", "notes.txt", "more.txt"};
  auto target = MakeTempDir("cli-tls-parallel");
  Result r = RunCli(get + QStringList{target->path()}, VsftpdServer::Password());
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  // The hint is the whole option followed by the fingerprint, so it can be copied as it stands.
  EXPECT_TRUE(r.err.contains("--trust-fingerprint " + server.CertificateFingerprint()))
      << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(QDir(target->path()).filePath("notes.txt")));

  r = RunCli(QStringList{"--trust-fingerprint", server.CertificateFingerprint()} + get +
                 QStringList{target->path()},
             VsftpdServer::Password());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
  // Each carrier opens a connection of its own, and none may report the certificate as untrusted
  // once the option is given.
  EXPECT_FALSE(r.err.contains("not trusted")) << r.err.toStdString();
  EXPECT_EQ(ReadFile(QDir(target->path()).filePath("notes.txt")), QByteArray("encrypted notes\n"));
  EXPECT_EQ(ReadFile(QDir(target->path()).filePath("more.txt")), QByteArray("more notes\n"));

  // Trusted always in the program: no option needed.
  auto config = MakeTempDir("cli-tls-config");
  {
    // The braces end the store before the program is started on the same folder.
    RegistryStore store(QDir(config->path()).filePath("registry.reg"));
    ASSERT_TRUE(CertificateTrust::TrustAlways(QString("127.0.0.1:%1").arg(server.Port()),
                                              server.CertificateFingerprint(), store));
  }
  auto stored = MakeTempDir("cli-tls-stored");
  // No --trust-fingerprint this time; the fourth argument points the program at the folder holding
  // the stored trust.
  r = RunCli(get + QStringList{stored->path()}, VsftpdServer::Password(), 60000, config->path());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
  EXPECT_EQ(ReadFile(QDir(stored->path()).filePath("more.txt")), QByteArray("more notes\n"));
}

// Server to server between two TLS servers with certificates of their own: each side's
// fingerprint given, the destination's too, which the first connection never sees. A tree of
// folders: listing the source and making the folders needs both logins but no data connection
// between the servers (two TLS servers cannot carry a file to each other without SSCN/CPSV).
TEST_P(CliTls, CopyTakesTheSameTrustOnBothSides) {
  // A second server in the same TLS mode; its certificate must differ, or the test could not tell
  // which side's fingerprint was named.
  VsftpdServer::Options options;
  options.tls = GetParam();
  VsftpdServer dest;
  QString error;
  ASSERT_TRUE(dest.Start(options, &error)) << error.toStdString();
  ASSERT_NE(dest.CertificateFingerprint(), server.CertificateFingerprint());
  // Only folders, no files, so the copy needs both logins but never a data connection between the
  // servers.
  ASSERT_TRUE(QDir().mkpath(QDir(server.RootPath()).filePath("tree/a/b")));
  ASSERT_TRUE(QDir().mkpath(QDir(server.RootPath()).filePath("tree/c")));
  const bool implicit = GetParam() == VsftpdServer::Options::Tls::Implicit;
  const QString destAddress = QString("%1://%2@127.0.0.1:%3/")
                                  .arg(implicit ? "ftps" : "ftpes", VsftpdServer::User())
                                  .arg(dest.Port());
  // The destination's password reaches the program through VORNALO_DEST_PASSWORD in the extra
  // environment.
  QProcessEnvironment env;
  env.insert("VORNALO_DEST_PASSWORD", VsftpdServer::Password());
  const QStringList copy{Address(), "copy", "tree", destAddress};
  // The source trusted, the destination not: the destination's fingerprint is named.
  Result r = RunCli(QStringList{"--trust-fingerprint", server.CertificateFingerprint()} + copy,
                    VsftpdServer::Password(), 60000, QString(), env);
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("--trust-fingerprint " + dest.CertificateFingerprint()))
      << r.err.toStdString();
  // The source's fingerprint was given, so only the destination's may appear in the hint.
  EXPECT_FALSE(r.err.contains("--trust-fingerprint " + server.CertificateFingerprint()))
      << r.err.toStdString();
  // A refused destination must not get even the top folder.
  EXPECT_FALSE(QFileInfo::exists(QDir(dest.RootPath()).filePath("tree")));

  r = RunCli(QStringList{"--trust-fingerprint", server.CertificateFingerprint(),
                         "--trust-fingerprint", dest.CertificateFingerprint()} +
                 copy,
             VsftpdServer::Password(), 60000, QString(), env);
  // With both fingerprints the whole tree, nested folders included, is made on the destination.
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
  EXPECT_TRUE(QFileInfo(QDir(dest.RootPath()).filePath("tree/a/b")).isDir());
  EXPECT_TRUE(QFileInfo(QDir(dest.RootPath()).filePath("tree/c")).isDir());
}

// Runs every CliTls test twice, once per TLS mode.
INSTANTIATE_TEST_SUITE_P(Modes, CliTls,
                         ::testing::Values(VsftpdServer::Options::Tls::Explicit,
                                           VsftpdServer::Options::Tls::Implicit));

TEST(CliTlsArguments, SchemeChoosesEncryptionAndDefaultPort) {
  // Each case gives an address, the encryption its scheme must choose and the port expected.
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
  // FTP's own address type knows no SSH; the command line's does.
  TFtpUrl url;
  // The FTP address parser rejects the sftp scheme outright.
  EXPECT_FALSE(TFtpUrl::Parse("sftp://h/", url, nullptr));
  TCliArguments args;
  // The command-line parser takes the same text, picks SFTP and fills in port 22 as the default.
  ASSERT_TRUE(ParseCliArguments({"sftp://h/", "pwd"}, args, nullptr));
  EXPECT_EQ(args.Url.Protocol, TRemoteProtocol::Sftp);
  EXPECT_EQ(args.Url.Port, "22");
}

TEST(CliTlsArguments, SchemesAndOptions) {
  // --help documents the schemes and the options.
  Result r = RunCli({"--help"}, QString());
  EXPECT_EQ(r.exitCode, 0);
  // Each scheme and option must appear in the help text on standard output.
  for (const char* text : {"ftpes://", "ftps://", "--no-tls", "--trust-fingerprint"})
    EXPECT_TRUE(r.out.contains(text)) << text;
  r = RunCli({"--trust-fingerprint", "SHA256:12", "ftp://h/", "pwd"}, QString());
  // Exit code 64 marks a usage error: a fingerprint this short is refused while the arguments are
  // read.
  EXPECT_EQ(r.exitCode, 64);
  EXPECT_TRUE(r.err.contains("--trust-fingerprint needs")) << r.err.toStdString();
  r = RunCli({"--no-tls", "ftps://h/", "pwd"}, QString());
  // --no-tls together with a TLS scheme is refused in the same way.
  EXPECT_EQ(r.exitCode, 64);
  EXPECT_TRUE(r.err.contains("--no-tls goes with ftp://")) << r.err.toStdString();
}

}  // namespace
