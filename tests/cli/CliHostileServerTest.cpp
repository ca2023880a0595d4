// The command line against servers that misbehave: no crash, a failure exit, nothing written
// outside the folder named on the command line.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "CliProcess.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

// Every scripted server here accepts the user bob, and the tests send the password "secret".
QString Address(const ScriptedFtpServer& server) {
  return QStringLiteral("ftp://bob@127.0.0.1:%1/").arg(server.Port());
}

TEST(CliHostileServer, HangUpAfterLoginFailsTheDownloadWithoutACrash) {
  ScriptedFtpServer server;
  // Expect answers the first login once. The Always entries below then answer every later attempt.
  server.Expect("USER", "331 Password required.\r\n");
  server.Expect("PASS", ScriptedReply("230 Logged in.\r\n").HangUp());
  // Every later login is refused, so the reconnects fail too.
  server.Always("USER", "331 Password required.\r\n");
  server.Always("PASS", "530 Login incorrect.\r\n");
  auto dir = MakeTempDir("cli-hangup");
  const Result r = RunCli({Address(server), "get", "file.bin", dir->path()}, "secret");
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  // A crash would show the C++ runtime's "terminate called" message on standard error.
  EXPECT_FALSE(r.err.contains("terminate called")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("! FTP component not connected")) << r.err.toStdString();
  // No file is left behind, not even a partial one.
  EXPECT_FALSE(QFile::exists(QDir(dir->path()).filePath("file.bin")));
}

TEST(CliHostileServer, NamesFromAListingStayInsideTheDownloadFolder) {
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always("PWD", "257 \"/\"\r\n");
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("SIZE", "213 5\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  // Only good.txt is a plain name; the other two reach above the download folder and to an
  // absolute path.
  server.Expect("LIST", ScriptedReply("150 Listing.\r\n")
                            .DataSend("-rw-r--r--   1 u g   5 Jan 01  2024 ../escape.bin\r\n"
                                      "-rw-r--r--   1 u g   5 Jan 01  2024 /tmp/abs.bin\r\n"
                                      "-rw-r--r--   1 u g   5 Jan 01  2024 good.txt\r\n")
                            .Send("226 Done.\r\n"));
  server.Always("RETR", ScriptedReply("150 Sending.\r\n").DataSend("hello").Send("226 Sent.\r\n"));
  auto root = MakeTempDir("cli-hostile");
  const QString downloads = QDir(root->path()).filePath("downloads");
  // "evil" is entered as a folder, since every CWD succeeds, so its files land in downloads/evil.
  const Result r = RunCli({Address(server), "get", "evil", downloads}, "secret");
  // One skipped name is enough for exit code 1, even though good.txt arrives.
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Unsafe file name from the server skipped: [../escape.bin]"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("download failed: /evil")) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(QDir(root->path()).filePath("escape.bin")));
  EXPECT_FALSE(QFile::exists(QDir(downloads).filePath("escape.bin")));
  QFile good(QDir(downloads).filePath("evil/good.txt"));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly)) << r.err.toStdString();
  EXPECT_EQ(good.readAll(), "hello");
}

// --verify compares the server's checksum: bytes of the right size but the wrong content fail
// the file and take no one's place; without the option the size alone is checked.
TEST(CliHostileServer, VerifyFailsADownloadWhoseChecksumDiffers) {
  // "hellO" has the same 5 bytes that SIZE reports, so only the checksum, taken from "hello", can
  // tell the two apart.
  const QByteArray sent = "hellO";
  const QByteArray sum = QCryptographicHash::hash("hello", QCryptographicHash::Sha256).toHex();
  for (const bool verify : {true, false}) {
    SCOPED_TRACE(verify ? "--verify" : "size only");
    ScriptedFtpServer server;
    server.Always("USER", "331 Password required.\r\n");
    server.Always("PASS", "230 Logged in.\r\n");
    server.Always("SYST", "215 UNIX Type: L8\r\n");
    server.Always("QUIT", "221 Bye.\r\n");
    server.Always("FEAT", "211-Features:\r\n EPSV\r\n SIZE\r\n XSHA256\r\n211 End\r\n");
    server.Always("PWD", "257 \"/\"\r\n");
    // Refusing the change into /f.bin makes f.bin a file, so it is downloaded rather than listed.
    server.Always("CWD /f.bin", "550 Not a folder.\r\n");
    server.Always("CWD", "250 Ok.\r\n");
    server.Always("TYPE", "200 Ok.\r\n");
    server.Always("REST", "350 Ok.\r\n");
    server.Always("SIZE", "213 5\r\n");
    server.Always("MDTM", "550 No.\r\n");
    server.Always("EPSV", "229 Entering Extended Passive Mode (|||{EPSV}|)\r\n");
    server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
    server.Always("RETR", ScriptedReply("150 Sending.\r\n").DataSend(sent).Send("226 Sent.\r\n"));
    server.Always("XSHA256", "213 " + sum + "\r\n");
    auto dir = MakeTempDir("cli-verify");
    QStringList args{Address(server), "get", "f.bin", dir->path()};
    if (verify) args.prepend("--verify");
    const Result r = RunCli(args, "secret");
    const QString target = QDir(dir->path()).filePath("f.bin");
    if (verify) {
      EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
      EXPECT_TRUE(r.err.contains("Checksum mismatch")) << r.err.toStdString();
      // The file that failed the check is not left at the target path.
      EXPECT_FALSE(QFile::exists(target));
    } else {
      // Without --verify, matching sizes are enough, so the wrong bytes are kept as they arrived.
      EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
      QFile file(target);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), sent);
    }
  }
}

}  // namespace
