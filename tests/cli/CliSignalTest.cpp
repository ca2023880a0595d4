// SIGINT and SIGTERM end the command line in every phase, soon, with status 2, saying what
// was left incomplete.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <functional>

#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

// Long enough that nothing in these tests ends on its own while it is observed.
constexpr int kSlowMs = 60000;
// What "soon" means here: generous for a loaded machine, far below any server's pace.
constexpr int kEndsWithinMs = 5000;

void ScriptFolders(ScriptedFtpServer& server) {
  server.AnswerLogins();
  server.Always("PWD", "257 \"/\"\r\n");
  server.Always("CWD /pub/big.bin", "550 Not a folder.\r\n");
  server.Always("CWD", "250 Changed.\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
}

// A busy server: 421 may pass, so the login keeps retrying (a 530 would end it at once).
void ScriptSlowLogin(ScriptedFtpServer& server) {
  server.Always("USER", "331 Password required.\r\n");
  server.Always("PASS", "421 Too many connections, try again later.\r\n");
}

// The first login (the command line's own connection) succeeds; every carrier's is put off.
void ScriptSlowCarrierLogin(ScriptedFtpServer& server) {
  server.Expect("USER", "331 Password required.\r\n");
  server.Expect("PASS", "230 Logged in.\r\n");
  server.Always("USER", "331 Password required.\r\n");
  server.Always("PASS", "421 Too many connections, try again later.\r\n");
  server.Always("SYST", "215 UNIX Type: L8\r\n");
  server.Always("TYPE", "200 Type set.\r\n");
  server.Always("REST", "350 Restarting.\r\n");
  server.Always("FEAT", "211 No features.\r\n");
  server.Always("PWD", "257 \"/\"\r\n");
  server.Always("CWD /pub/big.bin", "550 Not a folder.\r\n");
  server.Always("CWD", "250 Changed.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
}

void ScriptSlowListing(ScriptedFtpServer& server) {
  ScriptFolders(server);
  server.Always("LIST", ScriptedReply("150 Listing.\r\n").Delay(kSlowMs).Send("226 Done.\r\n"));
}

void ScriptSlowDownload(ScriptedFtpServer& server) {
  ScriptFolders(server);
  server.Always("SIZE", "213 1000000\r\n");
  server.Always("MDTM", "550 No time.\r\n");
  server.Always("RETR", ScriptedReply("150 Sending (1000000 bytes).\r\n")
                            .DataSendSplit(QByteArray(1000000, 'z'), 2000, 100)
                            .Send("226 Sent.\r\n"));
}

struct SignalCase {
  const char* phase;
  std::function<void(ScriptedFtpServer&)> script;
  QStringList arguments;  // after the options, before the address
  QStringList command;    // after the address; "DIR" stands for the download folder
  const char* awaited;    // the command that shows the phase has begun
  int awaitedCount;       // when received this many times
  int signal;
  bool partial;  // a partial download of big.bin is left and named
};

class CliSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(CliSignal, EndsSoonWithStatusTwo) {
  const SignalCase& c = GetParam();
  ScriptedFtpServer server;
  c.script(server);
  auto local = MakeTempDir("cli-signal");
  QStringList command;
  for (const QString& word : c.command) command << (word == "DIR" ? local->path() : word);
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VORNALO_PASSWORD", "secret");
  auto config = MakeTempDir("cli-config");
  env.insert("VORNALO_CONFIG_HOME", config->path());
  process.setProcessEnvironment(env);
  process.start(VORNALO_FTP_EXE,
                QStringList{"--quiet", "--timeout", "120"} + c.arguments +
                    QStringList{QString("ftp://u@127.0.0.1:%1/pub").arg(server.Port())} + command);
  ASSERT_TRUE(process.waitForStarted(10000));
  ASSERT_TRUE(server.WaitUntil(
      [&] {
        int count = 0;
        for (const QString& line : server.Received()) count += line.startsWith(c.awaited) ? 1 : 0;
        return count >= c.awaitedCount;
      },
      20000))
      << server.Received().join(';').toStdString();
  if (c.partial) {
    // Some of the file has arrived before the signal.
    const QString part = QDir(local->path()).filePath("big.bin.part");
    ASSERT_TRUE(server.WaitUntil([&] { return QFileInfo(part).size() > 0; }, 20000));
  }
  ::kill(pid_t(process.processId()), c.signal);
  const bool ended = process.waitForFinished(kEndsWithinMs);
  if (!ended) {
    process.kill();
    process.waitForFinished();
  }
  const QString err = QString::fromUtf8(process.readAllStandardError());
  ASSERT_TRUE(ended) << "still running " << kEndsWithinMs << " ms after the signal; "
                     << err.toStdString();
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 2) << err.toStdString();
  EXPECT_TRUE(err.contains("interrupted during")) << err.toStdString();
  // What the signal stopped is incomplete, not failed.
  EXPECT_FALSE(err.contains("failed")) << err.toStdString();
  if (c.partial) {
    const QString part = QDir(local->path()).filePath("big.bin.part");
    EXPECT_TRUE(QFileInfo(part).size() > 0);
    EXPECT_TRUE(err.contains(part)) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(local->path()).filePath("big.bin")));
  }
}

// Two signals that arrive together (held back while the process was stopped): the second
// ends the program at once, without the orderly unwinding of the first.
TEST(CliSecondSignal, EndsAtOnce) {
  ScriptedFtpServer server;
  ScriptSlowDownload(server);
  auto local = MakeTempDir("cli-signal");
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VORNALO_PASSWORD", "secret");
  auto config = MakeTempDir("cli-config");
  env.insert("VORNALO_CONFIG_HOME", config->path());
  process.setProcessEnvironment(env);
  process.start(VORNALO_FTP_EXE, {"--quiet", QString("ftp://u@127.0.0.1:%1/pub").arg(server.Port()),
                                  "get", "big.bin", local->path()});
  ASSERT_TRUE(process.waitForStarted(10000));
  ASSERT_TRUE(server.WaitUntil(
      [&] { return !server.Received().filter(QRegularExpression("^RETR ")).isEmpty(); }, 20000))
      << server.Received().join(';').toStdString();
  const pid_t pid = pid_t(process.processId());
  ::kill(pid, SIGSTOP);
  ::kill(pid, SIGINT);
  ::kill(pid, SIGTERM);
  ::kill(pid, SIGCONT);
  const bool ended = process.waitForFinished(kEndsWithinMs);
  if (!ended) {
    process.kill();
    process.waitForFinished();
  }
  const QString err = QString::fromUtf8(process.readAllStandardError());
  ASSERT_TRUE(ended) << err.toStdString();
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 2) << err.toStdString();
  EXPECT_TRUE(err.contains("stopped at once")) << err.toStdString();
}

const SignalCase kCases[] = {
    {"login retries",
     ScriptSlowLogin,
     {"--retries", "5", "--delay", "10"},
     {"pwd"},
     "PASS",
     1,
     SIGTERM,
     false},
    {"login retries, queue",
     ScriptSlowCarrierLogin,
     {"--retries", "5", "--delay", "10", "--parallel", "2"},
     {"get", "big.bin", "DIR"},
     "PASS",
     2,
     SIGINT,
     false},
    {"walk", ScriptSlowListing, {}, {"get", "tree", "DIR"}, "LIST", 1, SIGINT, false},
    {"walk, queue",
     ScriptSlowListing,
     {"--parallel", "2"},
     {"get", "tree", "DIR"},
     "LIST",
     1,
     SIGTERM,
     false},
    {"transfer", ScriptSlowDownload, {}, {"get", "big.bin", "DIR"}, "RETR", 1, SIGTERM, true},
    {"transfer, queue",
     ScriptSlowDownload,
     {"--parallel", "2"},
     {"get", "big.bin", "DIR"},
     "RETR",
     1,
     SIGINT,
     true},
};

INSTANTIATE_TEST_SUITE_P(EveryPhase, CliSignal, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                           QString name = QString::fromLatin1(info.param.phase);
                           name.replace(QRegularExpression("[^A-Za-z]"), "_");
                           return name.toStdString();
                         });

}  // namespace
