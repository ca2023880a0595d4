// What the command line reads from sftp:// addresses and which options fit them.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "cli/CliArguments.h"
#include "cli/CliBatch.h"
#include "cli/CliProtocolOptions.h"

namespace {

// Builds the OpenSSH form: "SHA256:" followed by the unpadded base64 of the 32-byte SHA-256
// digest, which is 43 digits. Any bytes will do as the key.
QString Fingerprint(const QByteArray& key) {
  return "SHA256:" + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256)
                                             .toBase64(QByteArray::OmitTrailingEquals));
}

// Cases with ok false only check that some error came back. The others check each parsed part of
// the address.
TEST(CliSftpArguments, SftpAddressesTakePort22AndNeverAPassword) {
  const struct {
    QStringList line;
    bool ok;
    const char* user;
    const char* port;
    const char* folder;
  } cases[] = {
      {{"sftp://h", "ls"}, true, "", "22", ""},
      {{"SFTP://bob@h:2222/home/bob/", "ls"}, true, "bob", "2222", "/home/bob"},
      {{"sftp://me%40corp@h/a%20b", "ls"}, true, "me@corp", "22", "/a b"},
      {{"sftp://bob:secret@h/", "ls"}, false, "", "", ""},
      {{"sftp://b%0Aob@h/", "ls"}, false, "", "", ""},
      {{"sftp://h/x%0D%0ADELE", "ls"}, false, "", "", ""},
      {{"sftp://h:0/", "ls"}, false, "", "", ""},
      {{"ssh://h/", "ls"}, false, "", "", ""},
  };
  // Traced on the table: "SFTP" is accepted in capitals, %40 becomes "@" in the user, %20 becomes
  // a space, "/home/bob/" loses its trailing slash, and a missing port becomes "22". A password in
  // the address, a line break decoded from %0A or %0D%0A, port 0, and the ssh scheme are all
  // refused.
  for (const auto& c : cases) {
    const std::string label = c.line.join(' ').toStdString();
    TCliArguments args;
    QString error;
    ASSERT_EQ(ParseCliArguments(c.line, args, &error), c.ok) << label << " " << error.toStdString();
    if (!c.ok) {
      EXPECT_FALSE(error.isEmpty()) << label;
      // A refusal must not repeat the password that was in the address.
      EXPECT_FALSE(error.contains("secret")) << label;
      continue;
    }
    // The port is kept as text, so it is compared with a string.
    EXPECT_EQ(args.Url.Protocol, TRemoteProtocol::Sftp) << label;
    EXPECT_EQ(args.Url.User, c.user) << label;
    EXPECT_EQ(args.Url.Host, "h") << label;
    EXPECT_EQ(args.Url.Port, c.port) << label;
    EXPECT_EQ(args.Url.Folder, c.folder) << label;
  }
  // A copy's destination may be an SFTP server too.
  TCliArguments copy;
  QString error;
  // The copy's destination is parsed into DestUrl with its own protocol, port and folder, separate
  // from the source address.
  ASSERT_TRUE(ParseCliArguments({"ftp://h", "copy", "a", "sftp://bob@other:2022/in"}, copy, &error))
      << error.toStdString();
  EXPECT_EQ(copy.DestUrl.Protocol, TRemoteProtocol::Sftp);
  EXPECT_EQ(copy.DestUrl.Port, "2022");
  EXPECT_EQ(copy.DestUrl.Folder, "/in");
}

TEST(CliSftpArguments, HostKeyFingerprintsHaveOpenSshsForm) {
  // Seven characters of prefix plus 43 base64 digits.
  const QString good = Fingerprint("a host key");
  ASSERT_EQ(good.size(), 7 + 43);
  QString badPadding = good;
  // 43 base64 digits carry 258 bits: the last two must be zero in a 32-byte digest.
  badPadding[badPadding.size() - 1] =
      QStringLiteral("AEIMQUYcgkosw048").contains(good.back()) ? QChar('B') : QChar('A');
  // NormalizeHostKeyFingerprint returns the canonical text, or an empty string to refuse.
  const struct {
    QString text;
    QString normalized;  // empty: refused
  } cases[] = {
      {good, good},
      {"sha256:" + good.mid(7), good},
      {"", ""},
      {"SHA256:", ""},
      {good.chopped(1), ""},
      {good + "A", ""},
      {good + "=", ""},
      {good.chopped(1) + "-", ""},  // URL-safe base64 is not what OpenSSH prints
      {"MD5:" + good.mid(7), ""},
      {"SHA256:" + QString(64, 'a'), ""},  // a certificate's hex form
      {good.mid(7), ""},
      {badPadding, ""},
      {good.left(20) + "\n" + good.mid(21), ""},
  };
  // Only an upper-cased prefix is repaired. A wrong length, "=" padding, URL-safe digits, another
  // hash name, the 64-digit hex form, a missing prefix, nonzero low bits in the last digit, or an
  // embedded newline are all refused.
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeHostKeyFingerprint(c.text), c.normalized) << c.text.toStdString();
  }

  TCliArguments args;
  QString error;
  // The option may be repeated, and each value is kept in the order given.
  ASSERT_TRUE(ParseCliArguments(
      {"--trust-host-key", good, "--trust-host-key", Fingerprint("another key"), "sftp://h", "ls"},
      args, &error))
      << error.toStdString();
  EXPECT_EQ(args.TrustHostKeys, QStringList({good, Fingerprint("another key")}));
  EXPECT_EQ(CliProtocolOptions::TrustedFingerprints(args), args.TrustHostKeys);
  // Bad values, the empty one included, are refused while the arguments are parsed, with a message
  // naming the expected form.
  for (const QString& bad : {QString("SHA256:abc"), badPadding, QString()}) {
    TCliArguments refused;
    EXPECT_FALSE(ParseCliArguments({"--trust-host-key", bad, "sftp://h", "ls"}, refused, &error));
    EXPECT_TRUE(error.contains("--trust-host-key needs SHA256:")) << error.toStdString();
  }
}

// Options of FTP's own either change nothing an SFTP run does (a warning) or would make it do
// other than asked (a usage error); the run's other protocol keeps them.
TEST(CliSftpArguments, FtpOnlyOptionsAreRefusedOrIgnoredWithAWarning) {
  const QString hostKey = Fingerprint("k");
  // Sixty-four hex digits, the form --trust-fingerprint takes, unlike the host key's base64.
  const QString certificate = "SHA256:" + QString(64, 'c');
  const struct {
    QStringList line;
    const char* error;    // nullptr: accepted
    const char* warning;  // nullptr: none
  } cases[] = {
      {{"sftp://h", "get", "a", "."}, nullptr, nullptr},
      {{"--type", "binary", "sftp://h", "get", "a", "."}, nullptr, nullptr},
      {{"--type", "ascii", "sftp://h", "get", "a", "."},
       "--type ascii works with FTP only",
       nullptr},
      {{"--type", "auto", "sftp://h", "put", "a", "/"}, "--type auto works with FTP only", nullptr},
      {{"sftp://h", "quote", "NOOP"}, "quote works with FTP only", nullptr},
      {{"sftp://h", "chmod", "-R", "0755", "a"}, nullptr, nullptr},
      {{"sftp://h", "chmod", "a+r", "a"}, "chmod on sftp:// takes an octal mode", nullptr},
      {{"sftp://h", "chmod", "8", "a"}, "chmod on sftp:// takes an octal mode", nullptr},
      {{"ftp://h", "chmod", "a+r", "a"}, nullptr, nullptr},
      {{"--ftp-proxy", "p:21", "sftp://h", "ls"}, "--ftp-proxy cannot carry SSH", nullptr},
      {{"--socks5", "p:1080", "sftp://h", "ls"}, "SOCKS options do not reach SFTP", nullptr},
      {{"--socks5", "p:1080", "ftp://h", "copy", "a", "sftp://o/"},
       "SOCKS options do not reach SFTP",
       nullptr},
      {{"--no-tls", "sftp://h", "ls"}, "--no-tls goes with ftp://", nullptr},
      {{"--trust-fingerprint", certificate, "sftp://h", "ls"}, "--trust-host-key", nullptr},
      {{"--trust-host-key", hostKey, "ftp://h", "ls"}, "--trust-fingerprint", nullptr},
      {{"--trust-host-key", hostKey, "ftp://h", "copy", "a", "sftp://o/"}, nullptr, nullptr},
      {{"--trust-fingerprint", certificate, "sftp://h", "copy", "a", "ftps://o/"},
       nullptr,
       nullptr},
      {{"--active", "sftp://h", "ls"}, nullptr, "--active is ignored"},
      {{"--active", "sftp://h", "copy", "a", "ftp://o/"}, nullptr, nullptr},
      {{"--verify", "sftp://h", "get", "a", "."}, nullptr, "--verify is ignored"},
      {{"--active", "ftp://h", "ls"}, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const std::string label = c.line.join(' ').toStdString();
    TCliArguments args;
    QString error;
    QStringList warnings;
    // Check runs only if parsing succeeded, with no batch lines. Warnings are collected, not
    // treated as errors.
    const bool parsed = ParseCliArguments(c.line, args, &error) &&
                        CliProtocolOptions::Check(args, {}, &error, &warnings);
    EXPECT_EQ(parsed, c.error == nullptr) << label << ": " << error.toStdString();
    if (c.error != nullptr) {
      EXPECT_TRUE(error.contains(c.error)) << label << ": " << error.toStdString();
    }
    // Each case expects exactly one warning or none.
    EXPECT_EQ(warnings.size(), c.warning != nullptr ? 1 : 0) << label;
    if (c.warning != nullptr && !warnings.isEmpty()) {
      EXPECT_TRUE(warnings.first().contains(c.warning)) << label;
    }
  }
}

TEST(CliSftpArguments, BatchLinesAreCheckedAgainstTheProtocolBeforeAnyConnects) {
  const QByteArray text = "ls\n-quote \"SITE IDLE 60\"\ncopy a ftp://o/\n";
  const QByteArray chmod = "ls\nchmod 644 a\n\nchmod g+w a\n";
  QList<TCliBatchLine> lines;
  QString error;
  ASSERT_TRUE(ParseBatch(text, "jobs.txt", lines, &error)) << error.toStdString();
  TCliArguments args;
  ASSERT_TRUE(ParseCliArguments({"-b", "jobs.txt", "sftp://h"}, args, &error))
      << error.toStdString();
  // Check fails from the parsed lines alone, and the error is prefixed with the file name and line
  // number. No server exists in this test.
  EXPECT_FALSE(CliProtocolOptions::Check(args, lines, &error, nullptr));
  EXPECT_EQ(error, "jobs.txt, line 2: quote works with FTP only: SFTP has no raw commands");
  ASSERT_TRUE(ParseBatch(chmod, "jobs.txt", lines, &error)) << error.toStdString();
  EXPECT_FALSE(CliProtocolOptions::Check(args, lines, &error, nullptr));
  EXPECT_EQ(error,
            "jobs.txt, line 4: chmod on sftp:// takes an octal mode (such as 644), not \"g+w\"");
  // The first text is parsed again for the FTP address checks below.
  ASSERT_TRUE(ParseBatch(text, "jobs.txt", lines, &error)) << error.toStdString();

  // On an FTP address the same file's copy to an SFTP server makes the host key option fit.
  TCliArguments ftp;
  ASSERT_TRUE(ParseCliArguments({"-b", "jobs.txt", "--trust-host-key", Fingerprint("k"), "ftp://h"},
                                ftp, &error))
      << error.toStdString();
  EXPECT_FALSE(CliProtocolOptions::Check(ftp, lines, &error, nullptr));
  EXPECT_TRUE(error.contains("--trust-host-key trusts an SFTP server's host key"))
      << error.toStdString();
  ASSERT_TRUE(ParseBatch("ls\ncopy a sftp://o/\n", "jobs.txt", lines, &error))
      << error.toStdString();
  EXPECT_TRUE(CliProtocolOptions::Check(ftp, lines, &error, nullptr)) << error.toStdString();
}

}  // namespace
