#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "CliProcess.h"
#include "CliTerminal.h"
#include "support/FtpFixtures.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

class CliRemoveAndStreams : public PyFtpdFixture {
 protected:
  void SetUp() override {
    PyFtpdFixture::SetUp();
    ASSERT_TRUE(QDir().mkpath(Root("/t/sub/deep")));
    ASSERT_TRUE(WriteFile(Root("/t/a.txt"), "a"));
    ASSERT_TRUE(WriteFile(Root("/t/sub/b.txt"), "b"));
    ASSERT_TRUE(WriteFile(Root("/t/sub/deep/c.txt"), "c"));
    ASSERT_TRUE(WriteFile(Root("/f.txt"), "f"));
  }
  QString Address() const {
    return QString("ftp://%1@127.0.0.1:%2/").arg(PyFtpdServer::User()).arg(server.Port());
  }
  Result Run(const QStringList& arguments, const std::optional<QByteArray>& input = std::nullopt) {
    return RunCli(arguments, PyFtpdServer::Password(), 60000, QString(), QProcessEnvironment(),
                  input);
  }
  QString Root(const QString& path) const { return server.RootPath() + path; }
  bool TreeIntact() const {
    return QFileInfo::exists(Root("/t/sub/deep/c.txt")) && QFileInfo::exists(Root("/t/a.txt")) &&
           QFileInfo::exists(Root("/f.txt"));
  }
};

TEST_F(CliRemoveAndStreams, RmRefusesAFolderWithoutDashRAndDeletesNothing) {
  Result r = Run({Address(), "rm", "f.txt", "t"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("t is a folder; use rm -r")) << r.err.toStdString();
  EXPECT_TRUE(TreeIntact()) << "the file named beside the folder went too";

  r = Run({Address(), "rm", "-r", "t", "f.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Root("/t")));
  EXPECT_FALSE(QFileInfo::exists(Root("/f.txt")));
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
      EXPECT_FALSE(lines[j].startsWith(lines[i] + "/")) << lines[j].toStdString();
    }
  }
  EXPECT_TRUE(TreeIntact());

  // What rm -r would fail on fails the dry run too.
  const Result missing = Run({Address(), "rm", "-r", "--dry-run", "f.txt", "nothing.txt"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "/f.txt\n");
  EXPECT_TRUE(missing.err.contains("/nothing.txt: no such file")) << missing.err.toStdString();
}

TEST_F(CliRemoveAndStreams, GetToStandardOutputGivesTheBytesAndNothingElse) {
  QByteArray data;
  for (int i = 0; i < 70000; ++i) data += char(i * 7 % 256);
  data += QByteArray("\r\n\0\r\n\n\r", 7);
  ASSERT_TRUE(WriteFile(Root("/bin.dat"), data));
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
  EXPECT_FALSE(QFileInfo::exists("-")) << "a file named - was made";
}

TEST_F(CliRemoveAndStreams, AReaderThatGoesAwayEndsTheRunWithStatusOne) {
  ASSERT_TRUE(WriteFile(Root("/big.dat"), QByteArray(4 * 1024 * 1024, 'x')));
  auto config = MakeTempDir("cli-config");
  QProcess shell;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VORNALO_PASSWORD", PyFtpdServer::Password());
  env.insert("VORNALO_CONFIG_HOME", config->path());
  shell.setProcessEnvironment(env);
  shell.start("bash", {"-c",
                       "\"$0\" --retries 1 \"$1\" get big.dat - | head -c 10 >/dev/null; "
                       "echo \"status ${PIPESTATUS[0]}\"",
                       VORNALO_FTP_EXE, Address()});
  ASSERT_TRUE(shell.waitForFinished(60000));
  const QString out = QString::fromUtf8(shell.readAllStandardOutput());
  const QString err = QString::fromUtf8(shell.readAllStandardError());
  EXPECT_EQ(out, "status 1\n") << err.toStdString();
  EXPECT_FALSE(err.contains("cannot write")) << err.toStdString();
}

TEST_F(CliRemoveAndStreams, PutFromStandardInputStoresItAndFollowsIfExists) {
  QByteArray data("first\r\n\0line\n", 14);
  data += QByteArray(200000, 'z');
  Result r = Run({Address(), "put", "-", "in.dat"}, data);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(ReadFile(Root("/in.dat")) == data);

  // No terminal to ask: a target that exists fails unless --if-exists says otherwise.
  r = Run({Address(), "put", "-", "in.dat"}, QByteArray("other"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(ReadFile(Root("/in.dat")) == data);
  r = Run({"--if-exists", "overwrite", Address(), "put", "-", "t/in.dat"}, QByteArray("other"));
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(ReadFile(Root("/t/in.dat")), QByteArray("other"));

  // A failure names the target, not where standard input was kept meanwhile.
  r = Run({Address(), "put", "-", "no-folder/x.dat"}, QByteArray("x"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("/no-folder/x.dat")) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(QDir::tempPath())) << r.err.toStdString();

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
  EXPECT_EQ(cli.ExitCode(), 64);
  EXPECT_TRUE(cli.Shown().contains("standard input, which is a terminal"))
      << cli.Shown().toStdString();
  EXPECT_FALSE(cli.Shown().contains("USER")) << "it connected";
  EXPECT_FALSE(QFileInfo::exists(Root("/typed.txt")));
}

}  // namespace
