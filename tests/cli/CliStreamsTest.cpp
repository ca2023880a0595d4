/*
 * Tests the command line's rm and its get to, and put from, the standard streams ("-"), and how a
 * run ends when the reader goes away, on Ctrl+C, or when a download is short. Before each test the
 * CliRemoveAndStreams fixture builds a small tree on a pyftpd server and runs the program through
 * RunCli with the server's password; TreeIntact checks that the tree's key files are all still
 * there. The second group drives a ScriptedFtpServer set up by ScriptFolders, so that a test can
 * time a signal or cut a download short.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "CliProcess.h"
#include "CliTerminal.h"
#include "support/FtpFixtures.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

class CliRemoveAndStreams : public PyFtpdFixture {
 protected:
  void SetUp() override {
    PyFtpdFixture::SetUp();
    // mkpath creates /t, /t/sub and /t/sub/deep, so the writes below have their folders.
    ASSERT_TRUE(QDir().mkpath(Root("/t/sub/deep")));
    ASSERT_TRUE(WriteFile(Root("/t/a.txt"), "a"));
    ASSERT_TRUE(WriteFile(Root("/t/sub/b.txt"), "b"));
    ASSERT_TRUE(WriteFile(Root("/t/sub/deep/c.txt"), "c"));
    ASSERT_TRUE(WriteFile(Root("/f.txt"), "f"));
  }
  // The URL carries the user but no password; Run passes the password separately.
  QString Address() const {
    return QString("ftp://%1@127.0.0.1:%2/").arg(PyFtpdServer::User()).arg(server.Port());
  }
  // Uses a 60-second timeout, no config folder and the default environment; `input`, when given,
  // is written to the program's standard input.
  Result Run(const QStringList& arguments, const std::optional<QByteArray>& input = std::nullopt) {
    return RunCli(arguments, PyFtpdServer::Password(), 60000, QString(), QProcessEnvironment(),
                  input);
  }
  QString Root(const QString& path) const { return server.RootPath() + path; }
  // Checks the deepest file, a file directly in /t, and /f.txt outside it; removing any of them
  // fails the check.
  bool TreeIntact() const {
    return QFileInfo::exists(Root("/t/sub/deep/c.txt")) && QFileInfo::exists(Root("/t/a.txt")) &&
           QFileInfo::exists(Root("/f.txt"));
  }
};

TEST_F(CliRemoveAndStreams, RmRefusesAFolderWithoutDashRAndDeletesNothing) {
  // f.txt is named before the folder t, yet it must survive. The program has to check every
  // argument before deleting anything.
  Result r = Run({Address(), "rm", "f.txt", "t"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("t is a folder; use rm -r")) << r.err.toStdString();
  EXPECT_TRUE(TreeIntact()) << "the file named beside the folder went too";

  // With -r both go, whichever order they are named in.
  r = Run({Address(), "rm", "-r", "t", "f.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Root("/t")));
  EXPECT_FALSE(QFileInfo::exists(Root("/f.txt")));
}

// A link to a folder is removed as the link: rm -r of it must not empty the folder it names.
TEST_F(CliRemoveAndStreams, RmOfALinkToAFolderRemovesTheLinkOnly) {
  // The link is made on the server's disk, so the server reports /lnk as a link to /t.
  ASSERT_TRUE(QFile::link(Root("/t"), Root("/lnk")));
  // The dry run prints only "/lnk" and nothing under /t, so the link is not followed.
  Result r = Run({Address(), "rm", "-r", "--dry-run", "lnk"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.toStdString(), "/lnk\n");
  r = Run({Address(), "rm", "-r", "lnk"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  // isSymLink false means the link itself is gone; TreeIntact shows that its target kept its
  // files.
  EXPECT_FALSE(QFileInfo(Root("/lnk")).isSymLink());
  EXPECT_TRUE(TreeIntact()) << "the link's target was emptied";
}

TEST_F(CliRemoveAndStreams, DryRunListsEverythingDeepestFirstAndDeletesNothing) {
  const Result r = Run({Address(), "rm", "-r", "--dry-run", "t", "f.txt"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(QSet<QString>(lines.cbegin(), lines.cend()),
            (QSet<QString>{"/t/a.txt", "/t/sub/b.txt", "/t/sub/deep/c.txt", "/t/sub/deep", "/t/sub",
                           "/t", "/f.txt"}))
      << r.out.toStdString();
  EXPECT_EQ(lines.size(), 7);
  // Everything inside a folder comes before it.
  for (qsizetype i = 0; i < lines.size(); ++i) {
    for (qsizetype j = i + 1; j < lines.size(); ++j) {
      // Appending "/" stops "/t" from matching a sibling such as "/tx".
      EXPECT_FALSE(lines[j].startsWith(lines[i] + "/")) << lines[j].toStdString();
    }
  }
  EXPECT_TRUE(TreeIntact());

  // What rm -r would fail on fails the dry run too.
  const Result missing = Run({Address(), "rm", "-r", "--dry-run", "f.txt", "nothing.txt"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out.toStdString(), "/f.txt\n");
  EXPECT_TRUE(missing.err.contains("/nothing.txt: no such file")) << missing.err.toStdString();
}

TEST_F(CliRemoveAndStreams, GetToStandardOutputGivesTheBytesAndNothingElse) {
  QByteArray data;
  // i*7 mod 256 runs through all 256 byte values because 7 and 256 share no factor. The CR, LF and
  // NUL tail catches any line-ending translation or a cut at a NUL.
  for (int i = 0; i < 70000; ++i) data += char(i * 7 % 256);
  // The explicit length of 7 keeps the embedded NUL and the bytes after it.
  data += QByteArray("\r\n\0\r\n\n\r", 7);
  ASSERT_TRUE(WriteFile(Root("/bin.dat"), data));
  // -v makes the dialogue visible; it must go to standard error so that standard output holds only
  // the file's bytes.
  Result r = Run({"-v", Address(), "get", "bin.dat", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.outBytes.size(), data.size());
  EXPECT_TRUE(r.outBytes == data) << "the bytes differ";
  EXPECT_TRUE(r.err.contains("RETR")) << "the dialogue goes to standard error";

  r = Run({Address(), "get", "t", "-"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("/t is a folder")) << r.err.toStdString();
  EXPECT_TRUE(r.outBytes.isEmpty());

  r = Run({Address(), "get", "missing.dat", "-"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.outBytes.isEmpty());
  // "-" means standard output even when the download fails: no file of that name appears in the
  // working folder.
  EXPECT_FALSE(QFileInfo::exists("-")) << "a file named - was made";
}

TEST_F(CliRemoveAndStreams, AReaderThatGoesAwayEndsTheRunWithStatusOne) {
  // 4 MiB is far more than head reads, so the program is still writing when the pipe closes.
  ASSERT_TRUE(WriteFile(Root("/big.dat"), QByteArray(4 * 1024 * 1024, 'x')));
  auto config = MakeTempDir("cli-config");
  QProcess shell;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The program is started by bash here, not by RunCli, so the password and config folder go
  // through the environment by hand.
  env.insert("VORNALO_PASSWORD", PyFtpdServer::Password());
  env.insert("VORNALO_CONFIG_HOME", config->path());
  shell.setProcessEnvironment(env);
  // $0 is the program and $1 the address. head -c 10 exits after ten bytes and closes the pipe.
  // PIPESTATUS[0] is the program's status, not head's.
  shell.start("bash", {"-c",
                       "\"$0\" --retries 1 \"$1\" get big.dat - | head -c 10 >/dev/null; "
                       "echo \"status ${PIPESTATUS[0]}\"",
                       VORNALO_FTP_EXE, Address()});
  ASSERT_TRUE(shell.waitForFinished(60000));
  const QString out = QString::fromUtf8(shell.readAllStandardOutput());
  const QString err = QString::fromUtf8(shell.readAllStandardError());
  EXPECT_EQ(out, "status 1\n") << err.toStdString();
  // A reader that has gone must end the run with status 1 without printing a write error.
  EXPECT_FALSE(err.contains("cannot write")) << err.toStdString();
}

TEST_F(CliRemoveAndStreams, PutFromStandardInputStoresItAndFollowsIfExists) {
  // 14 bytes with CR, LF and NUL inside, followed by 200000 'z', so the upload must be binary and
  // longer than a small buffer.
  QByteArray data("first\r\n\0line\n", 14);
  data += QByteArray(200000, 'z');
  Result r = Run({Address(), "put", "-", "in.dat"}, data);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(ReadFile(Root("/in.dat")) == data);

  // No terminal to ask: a target that exists fails unless --if-exists says otherwise.
  r = Run({Address(), "put", "-", "in.dat"}, QByteArray("other"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(ReadFile(Root("/in.dat")) == data);
  // The option must come before the address; the target is relative to the root, in the existing
  // folder /t.
  r = Run({"--if-exists", "overwrite", Address(), "put", "-", "t/in.dat"}, QByteArray("other"));
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(ReadFile(Root("/t/in.dat")), QByteArray("other"));

  // A failure names the target, not where standard input was kept meanwhile.
  r = Run({Address(), "put", "-", "no-folder/x.dat"}, QByteArray("x"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("/no-folder/x.dat")) << r.err.toStdString();
  // Standard input is held somewhere under the temporary folder during the upload; that path must
  // not show in the error.
  EXPECT_FALSE(r.err.contains(QDir::tempPath())) << r.err.toStdString();

  // "/" is a folder with no file name in it, so the put is refused.
  r = Run({Address(), "put", "-", "/"}, QByteArray("x"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("needs a file name")) << r.err.toStdString();

  // Empty input still stores a file, of zero bytes.
  r = Run({Address(), "put", "-", "empty.dat"}, QByteArray());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo(Root("/empty.dat")).isFile());
  EXPECT_EQ(QFileInfo(Root("/empty.dat")).size(), 0);
}

TEST_F(CliRemoveAndStreams, PutFromATerminalIsRefusedBeforeConnecting) {
  CliOnTerminal cli({"--delay", "0", "-v", Address(), "put", "-", "typed.txt"},
                    PyFtpdServer::Password());
  ASSERT_TRUE(cli.Started());
  ASSERT_TRUE(cli.WaitForExit(30000)) << cli.Shown().toStdString();
  // 64 marks a usage error. No "USER" in the -v output shows that the program never logged in.
  EXPECT_EQ(cli.ExitCode(), 64);
  EXPECT_TRUE(cli.Shown().contains("standard input, which is a terminal"))
      << cli.Shown().toStdString();
  EXPECT_FALSE(cli.Shown().contains("USER")) << "it connected";
  EXPECT_FALSE(QFileInfo::exists(Root("/typed.txt")));
}

}  // namespace

namespace {

// Answers CWD into the two file names with 550, so the program treats them as files, and any other
// CWD with 250. MDTM always fails, so no modification time is ever available.
void ScriptFolders(ScriptedFtpServer& server) {
  server.AnswerLogins();
  server.Always("PWD", "257 \"/\"\r\n");
  server.Always("CWD /big.bin", "550 Not a folder.\r\n");
  server.Always("CWD /short.bin", "550 Not a folder.\r\n");
  server.Always("CWD", "250 Changed.\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Always("MDTM", "550 No time.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
}

// Standard input left open and silent, or a download that takes long: Ctrl+C ends the run
// with 2 and says where it was.
TEST(CliStreamsInterrupted, AnEndlessStandardInputOrABatchLineStopsOnSigint) {
  auto local = MakeTempDir("cli-streams-signal");
  const QString batch = local->filePath("b.txt");
  ASSERT_TRUE(WriteFile(batch, "pwd\nget big.bin " + local->path().toUtf8() + "\nmkdir after\n"));
  const struct {
    QStringList command;
    // Text in the server's received commands that shows the run has reached the step to interrupt.
    const char* awaited;
    const char* interrupted;
  } cases[] = {
      {{"put", "-", "x.dat"}, "CWD /", "interrupted during put"},
      {{"-b", batch}, "RETR", "interrupted during line 2 (get big.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.awaited);
    ScriptedFtpServer server;
    ScriptFolders(server);
    // SIZE and RETR agree on 1000000 bytes, and the data is sent in pieces, so the download is
    // still running when SIGINT arrives.
    server.Always("SIZE", "213 1000000\r\n");
    server.Always("RETR", ScriptedReply("150 Sending (1000000 bytes).\r\n")
                              .DataSendSplit(QByteArray(1000000, 'z'), 2000, 100)
                              .Send("226 Sent.\r\n"));
    // QProcess is used directly so the test can signal the process while it runs.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORNALO_PASSWORD", "secret");
    auto config = MakeTempDir("cli-config");
    env.insert("VORNALO_CONFIG_HOME", config->path());
    process.setProcessEnvironment(env);
    // Standard input is a pipe nobody writes to or closes.
    process.start(
        VORNALO_FTP_EXE,
        QStringList{"--quiet", QString("ftp://u@127.0.0.1:%1/").arg(server.Port())} + c.command);
    ASSERT_TRUE(process.waitForStarted(10000));
    // The signal is sent only after the awaited command arrives, so it lands in the step being
    // tested.
    ASSERT_TRUE(
        server.WaitUntil([&] { return server.Received().join(';').contains(c.awaited); }, 20000))
        << server.Received().join(';').toStdString();
    ::kill(pid_t(process.processId()), SIGINT);
    const bool ended = process.waitForFinished(5000);
    // A process that ignores SIGINT is killed so the loop can go on; the assert waits until
    // standard error has been read, so it shows the message.
    if (!ended) {
      process.kill();
      process.waitForFinished();
    }
    const QString err = QString::fromUtf8(process.readAllStandardError());
    ASSERT_TRUE(ended) << err.toStdString();
    EXPECT_EQ(process.exitCode(), 2) << err.toStdString();
    EXPECT_TRUE(err.contains(c.interrupted)) << err.toStdString();
    // Neither a partial upload from the silent standard input nor a later batch line reached the
    // server.
    EXPECT_FALSE(server.Received().join(';').contains("STOR")) << "a part was stored";
    EXPECT_FALSE(server.Received().join(';').contains("MKD")) << "the batch went on";
  }
}

// The bytes reach standard output only once the file is known to be whole: a server that
// ends the transfer early with 226 leaves standard output empty.
TEST(CliStreamsHostile, AShortDownloadWritesNothingToStandardOutput) {
  ScriptedFtpServer server;
  ScriptFolders(server);
  // SIZE promises 5 bytes but the data connection carries only "hel" (3) before a 226, so the file
  // is known to be short.
  server.Always("SIZE", "213 5\r\n");
  server.Always("RETR", ScriptedReply("150 Sending.\r\n").DataSend("hel").Send("226 Sent.\r\n"));
  const Result r = RunCli(
      {QString("ftp://u@127.0.0.1:%1/").arg(server.Port()), "get", "short.bin", "-"}, "secret");
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  // Nothing of the 3 bytes may reach standard output.
  EXPECT_TRUE(r.outBytes.isEmpty()) << r.outBytes.toStdString();
  EXPECT_TRUE(r.err.contains("short.bin")) << r.err.toStdString();
}

}  // namespace
