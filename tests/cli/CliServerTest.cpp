/*
 * Runs the command line as a child process against real and scripted FTP servers, and checks its
 * exit codes, its output and the files it leaves behind. A pyftpdlib fixture covers the folder
 * commands, failed logins, and a queued download that must ignore the stored queue speed limit.
 * Two pyftpdlib servers cover copy between servers through the queue. Scripted servers that hold
 * back replies show that --timeout ends both the direct connection and the queue carriers.
 * Passwords always go through RunCli or the environment, never in the address.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include "CliProcess.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryStore.h"
#include "support/FtpFixtures.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

// Adds address and run helpers to the pyftpdlib fixture; the address carries the fixture's user
// but no password, which Run passes separately.
class CliPyFtpd : public PyFtpdFixture {
 protected:
  QString Address(const QString& folder = "") const {
    return QString("ftp://%1@127.0.0.1:%2%3")
        .arg(PyFtpdServer::User())
        .arg(server.Port())
        .arg(folder);
  }
  Result Run(const QStringList& arguments) { return RunCli(arguments, PyFtpdServer::Password()); }
};

TEST_F(CliPyFtpd, FolderCommandsWorkEndToEnd) {
  ASSERT_TRUE(QDir().mkpath(server.RootPath() + "/pub"));
  // -v puts the protocol dialog on standard error, which lets the next checks find the PASS line
  // in the form given and make sure the real password never appears there.
  Result r = Run({Address("/pub"), "pwd", "-v"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "/pub\n");
  EXPECT_TRUE(r.err.contains("> PASS [Objq dlk kto vzpvjet nz?]"));
  EXPECT_FALSE(r.err.contains(PyFtpdServer::Password()));

  r = Run({Address("/pub"), "mkdir", "made"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo(server.RootPath() + "/pub/made").isDir());

  r = Run({Address(), "rename", "/pub/made", "/pub/Renamed"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo(server.RootPath() + "/pub/Renamed").isDir());

  ASSERT_TRUE(WriteFile(server.RootPath() + "/pub/MiXed.TXT", "x"));
  // lower renames MiXed.TXT to mixed.txt, which the following mv moves into the Renamed folder.
  r = Run({Address("/pub"), "lower", "MiXed.TXT"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(server.RootPath() + "/pub/mixed.txt"));

  r = Run({Address("/pub"), "mv", "mixed.txt", "Renamed"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(server.RootPath() + "/pub/Renamed/mixed.txt"));

  r = Run({Address("/pub/Renamed"), "rm", "mixed.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(server.RootPath() + "/pub/Renamed/mixed.txt"));

  // quote sends the word as a raw command; NOOP is accepted, while the server's error reply to
  // BOGUS turns into exit status 1.
  r = Run({Address(), "quote", "NOOP"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  r = Run({Address(), "quote", "BOGUS"});
  EXPECT_EQ(r.exitCode, 1);
}

TEST_F(CliPyFtpd, WrongPasswordAndMissingFilesFail) {
  Result r = RunCli({Address(), "pwd"}, "wrong");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("cannot log in")) << r.err.toStdString();
  r = Run({Address(), "rm", "/no/such/file"});
  EXPECT_EQ(r.exitCode, 1);
  r = Run({"ftp://127.0.0.1:1", "pwd"});  // nothing listens there
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("10061")) << r.err.toStdString();
}

TEST_F(CliPyFtpd, TheQueueSpeedLimitOfTheWindowsDoesNotHoldTheCommandLineBack) {
  // 1 KiB/s in the options would make this download take minutes.
  auto config = MakeTempDir("cli-speed-config");
  {
    // Writes a settings registry into a throwaway folder that is later passed to RunCli as the
    // configuration folder; the inner block ends the store's life once it is saved.
    RegistryStore store(QDir(config->path()).filePath("registry.reg"));
    TGlobalOptions options;
    options.QueueSpeedLimit = 1;
    options.SaveGlobalOptions(store);
    ASSERT_TRUE(store.Save());
  }
  QByteArray big(256 * 1024, 'v');
  // Marks every 997th byte with its block number (big[997] becomes 1, big[1994] becomes 2), so a
  // shifted or reordered block in the copy fails the comparison.
  for (int i = 0; i < big.size(); i += 997) big[i] = char(i / 997);
  ASSERT_TRUE(WriteFile(server.RootPath() + "/pub/big.bin", big));
  auto dir = MakeTempDir("cli-speed");
  // --parallel 2 sends the download through the queue, the part the stored speed limit would
  // throttle; the config folder makes the CLI load that 1 KiB/s setting.
  const Result r = RunCli({"--parallel", "2", Address("/pub"), "get", "big.bin", dir->path()},
                          PyFtpdServer::Password(), 30000, config->path());
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_EQ(ReadFile(dir->filePath("big.bin")), big);
}

TEST(CliCopy, CopiesFilesAndFoldersBetweenServersThroughTheQueue) {
  PyFtpdServer::Options options;
  // Both servers accept data connections from addresses other than their control client, which the
  // server-to-server sessions of copy need.
  options.permitForeignAddresses = true;
  PyFtpdServer source, dest;
  QString error;
  ASSERT_TRUE(source.Start(options, &error)) << error.toStdString();
  ASSERT_TRUE(dest.Start(options, &error)) << error.toStdString();
  ASSERT_TRUE(WriteFile(source.RootPath() + "/one.bin", QByteArray(100000, 'a')));
  ASSERT_TRUE(WriteFile(source.RootPath() + "/two.txt", "two"));
  ASSERT_TRUE(QDir().mkpath(dest.RootPath() + "/in"));
  const QString from =
      QString("ftp://%1@127.0.0.1:%2/").arg(PyFtpdServer::User()).arg(source.Port());
  const QString to = QString("ftp://%1@127.0.0.1:%2/in").arg(PyFtpdServer::User()).arg(dest.Port());
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The source login takes VORNALO_PASSWORD and the destination login takes VORNALO_DEST_PASSWORD;
  // both servers share the fixture's user and password.
  env.insert("VORNALO_PASSWORD", PyFtpdServer::Password());
  env.insert("VORNALO_DEST_PASSWORD", PyFtpdServer::Password());
  auto config = MakeTempDir("cli-config");
  env.insert("VORNALO_CONFIG_HOME", config->path());
  process.setProcessEnvironment(env);
  // One carrier at a time: pyftpdlib is single-threaded, and two concurrent server-to-server
  // sessions between the same two test servers can stall it (it stops reading a control
  // connection while it is busy with the other session's data connection).
  process.start(VORNALO_FTP_EXE, {"--quiet", "--parallel", "1", from, "copy", "one.bin", "two.txt",
                                  "missing.bin", to});
  ASSERT_TRUE(process.waitForFinished(60000));
  const QString out = QString::fromUtf8(process.readAllStandardOutput());
  const QString err = QString::fromUtf8(process.readAllStandardError());
  // missing.bin does not exist on the source, so one of the three queue items fails and the run
  // ends with status 1, while the other two still arrive.
  EXPECT_EQ(process.exitCode(), 1) << out.toStdString() << err.toStdString();  // one failed
  EXPECT_EQ(ReadFile(dest.RootPath() + "/in/one.bin"), QByteArray(100000, 'a'));
  EXPECT_EQ(ReadFile(dest.RootPath() + "/in/two.txt"), QByteArray("two"));
  EXPECT_EQ(out.count("ok     Carry"), 2) << out.toStdString();
  EXPECT_EQ(out.count("FAILED Carry"), 1) << out.toStdString();
  EXPECT_TRUE(err.contains("missing.bin")) << err.toStdString();
}

TEST(CliTimeout, BadValueIsAUsageErrorAndHelpListsIt) {
  // 86401 seconds is refused with status 64, the usage error, rather than the status 1 that an
  // attempt to reach port 1 would give.
  Result r = RunCli({"--timeout", "86401", "ftp://127.0.0.1:1/", "pwd"}, "");
  EXPECT_EQ(r.exitCode, 64);
  EXPECT_TRUE(r.err.contains("--timeout")) << r.err.toStdString();
  r = RunCli({"--help"}, "");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out.contains("--timeout SECONDS")) << r.out.toStdString();
}

void ScriptLogin(ScriptedFtpServer& server) {
  server.AnswerLogins();
}

TEST(CliTimeout, SilentServerEndsTheCommandInsteadOfHanging) {
  ScriptedFtpServer server;
  ScriptLogin(server);
  server.Always("CWD", "250 Changed.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
  // PWD gets an empty reply, so only the limit can end the wait; the test requires both that PWD
  // was received and that the run still ended.
  server.Expect("PWD", ScriptedReply());  // never answered
  QElapsedTimer clock;
  clock.start();
  const Result r =
      RunCli({"--timeout", "1", QString("ftp://u@127.0.0.1:%1/").arg(server.Port()), "pwd"},
             "secret", 20000);
  EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
  EXPECT_LT(clock.elapsed(), 15000) << "the default limit of 30 s would still be waiting";
  EXPECT_TRUE(server.Received().contains("PWD")) << server.Received().join(';').toStdString();
}

TEST(CliTimeout, QueueCarriersGetTheLimitToo) {
  ScriptedFtpServer server;
  ScriptLogin(server);
  // The 550 for the file's own path tells the client that file.bin is not a folder, while every
  // other CWD succeeds.
  server.Always("CWD /pub/file.bin", "550 Not a folder.\r\n");
  server.Always("CWD", "250 Changed.\r\n");
  server.Always("SIZE", "213 5\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
  // RETR is answered with 150 and then nothing, so the carrier stalls inside the transfer;
  // PendingExpectations at the end proves the RETR was sent.
  server.Expect("RETR", "150 Opening, then silence.\r\n");
  auto dir = MakeTempDir("cli-timeout");
  QElapsedTimer clock;
  clock.start();
  const Result r = RunCli(
      {"--timeout", "1", "--parallel", "1", QString("ftp://u@127.0.0.1:%1/pub").arg(server.Port()),
       "get", "file.bin", dir->path()},
      "secret", 20000);
  EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
  EXPECT_LT(clock.elapsed(), 15000) << "the default limit of 30 s would still be waiting";
  EXPECT_TRUE(r.out.contains("FAILED")) << r.out.toStdString();
  // The carrier's timeout shows up in the queue's result line as 421 Timeout.
  EXPECT_TRUE(r.out.contains("421 Timeout")) << r.out.toStdString();
  EXPECT_EQ(server.PendingExpectations(), 0) << server.Received().join(';').toStdString();
}

class CliVsftpd : public VsftpdFixture {};

TEST_F(CliVsftpd, LogsInAndMakesFolders) {
  const QString address =
      QString("ftp://%1@127.0.0.1:%2/").arg(VsftpdServer::User()).arg(server.Port());
  Result r = RunCli({address, "mkdir", "from-cli"}, VsftpdServer::Password());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo(server.RootPath() + "/from-cli").isDir());
  r = RunCli({address, "pwd"}, VsftpdServer::Password());
  EXPECT_EQ(r.out, "/\n");
}

}  // namespace
