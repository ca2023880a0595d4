/*
 * Tests the CLI's batch mode. SplitShellWords' quoting and ParseBatch's line rules are checked
 * directly. The CliBatch fixture then runs the real program against a PyFtpdFixture server with
 * batch files or standard input. The end-to-end tests cover cd and lcd persisting across lines
 * over one login, the leading "-" that lets a failing line be passed over, refusal of a bad file
 * before anything runs, and reading commands from standard input.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CliProcess.h"
#include "cli/CliBatch.h"
#include "support/FtpFixtures.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

TEST(CliBatchWords, SplitsAsAShellDoesForQuotes) {
  const struct {
    const char* line;
    QStringList words;  // empty with `error`
    const char* error;
  } cases[] = {
      {"get a.txt .", {"get", "a.txt", "."}, nullptr},
      {"  get \t a.txt   . ", {"get", "a.txt", "."}, nullptr},
      {"put 'my file.txt' \"a b\"", {"put", "my file.txt", "a b"}, nullptr},
      {"rm 'it'\\''s'", {"rm", "it's"}, nullptr},
      {"rm \"say \\\"hi\\\" \\\\ \\$x \\n\"", {"rm", "say \"hi\" \\ $x \\n"}, nullptr},
      {"rm a\\ b c\\\\d", {"rm", "a b", "c\\d"}, nullptr},
      {"rm '' x", {"rm", "", "x"}, nullptr},
      {"rm a'b c'd", {"rm", "ab cd"}, nullptr},
      {"rm '$HOME' *.txt ~", {"rm", "$HOME", "*.txt", "~"}, nullptr},  // no expansion
      {"rm 'open", {}, "' quote is not closed"},
      {"rm \"open", {}, "\" quote is not closed"},
      {"rm end\\", {}, "ends with a backslash"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    QStringList words;
    QString error;
    const bool ok = SplitShellWords(QString::fromUtf8(c.line), words, &error);
    ASSERT_EQ(ok, c.error == nullptr) << error.toStdString();
    if (ok)
      EXPECT_EQ(words, c.words);
    else
      EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
  }
}

TEST(CliBatchFile, ParsesLinesAndFindsEveryProblemBeforeAnythingRuns) {
  QList<TCliBatchLine> lines;
  QString error;
  ASSERT_TRUE(
      ParseBatch("# a comment\n\n  cd 'pub lic'\n-rm old.txt\nrm -r --dry-run -- -x\n"
                 "get a -\nchmod -R 644 d\n   # indented comment\nlcd /tmp",
                 "b.txt", lines, &error))
      << error.toStdString();
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0].Number, 3);
  EXPECT_EQ(lines[0].Command.Command, "cd");
  EXPECT_EQ(lines[0].Command.Args, QStringList{"pub lic"});
  EXPECT_FALSE(lines[0].KeepGoing);
  EXPECT_EQ(lines[1].Number, 4);
  EXPECT_TRUE(lines[1].KeepGoing);
  EXPECT_EQ(lines[1].Command.Command, "rm");
  EXPECT_EQ(lines[1].Text, "-rm old.txt");
  EXPECT_TRUE(lines[2].Command.RemoveRecursive);
  EXPECT_TRUE(lines[2].Command.DryRun);
  EXPECT_EQ(lines[2].Command.Args, QStringList{"-x"});
  EXPECT_EQ(lines[3].Command.Args, (QStringList{"a", "-"}));
  EXPECT_TRUE(lines[4].Command.Recursive);
  EXPECT_EQ(lines[5].Number, 9);  // the last line needs no line end

  ASSERT_TRUE(ParseBatch("# nothing to do\n", "b.txt", lines, &error));
  EXPECT_TRUE(lines.isEmpty());
  // Text led by these three bytes still yields pwd as the first command.
  ASSERT_TRUE(ParseBatch("\xEF\xBB\xBFpwd\n", "b.txt", lines, &error)) << error.toStdString();
  EXPECT_EQ(lines.value(0).Command.Command, "pwd");

  // Every problem names its line, and the first case shows the file name leads the message. A CR
  // anywhere, a NUL, invalid UTF-8, options that belong to the whole run, a "-" with no command,
  // and files over kMaxBatchBytes or kMaxBatchLines are all refused.
  const struct {
    QByteArray text;
    const char* error;
  } bad[] = {
      {"pwd\nls\nget only-one\n", "b.txt, line 3: wrong number of arguments for get"},
      {"pwd\r\nls\r\n", "line 1: the line holds a CR"},
      {"pwd\nls a\rb\n", "line 2: the line holds a CR"},
      {QByteArray("pwd\nrm a", 8) + QByteArray(1, '\0') + "b\n", "line 2: the line holds a NUL"},
      {"pwd\nrm \xff\xfe\n", "line 2: the line is not valid UTF-8"},
      {"frobnicate x\n", "line 1: unknown command \"frobnicate\""},
      {"ls --quiet\n", "line 1: unknown option --quiet"},
      {"rm -f x\n", "line 1: unknown option -f"},
      {"ls -r\n", "-r works with rm only"},
      {"rm --dry-run x\n", "--dry-run works with rm -r and mirror only"},
      {"get a b -\n", "get to standard output takes one file"},
      {"put a - dir\n", "put from standard input takes one remote name"},
      {"-\n", "line 1: no command"},
      {"rm 'x\n", "line 1: a ' quote is not closed"},
      {QByteArray(kMaxBatchBytes + 1, '#'), "larger than 1 MiB"},
      {QByteArray("pwd\n").repeated(kMaxBatchLines + 1), "more than 10000 lines"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.error);
    error.clear();
    EXPECT_FALSE(ParseBatch(c.text, "b.txt", lines, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
  }
  // Exactly at the limits is fine.
  EXPECT_TRUE(ParseBatch(QByteArray("pwd\n").repeated(kMaxBatchLines), "b.txt", lines, &error));
}

// Helpers shared by the end-to-end tests. The address carries only the fixture's user, and the
// password goes to RunCli separately.
class CliBatch : public PyFtpdFixture {
 protected:
  QString Address(const QString& folder = "") const {
    return QString("ftp://%1@127.0.0.1:%2%3")
        .arg(PyFtpdServer::User())
        .arg(server.Port())
        .arg(folder);
  }
  QString BatchFile(const QByteArray& text) {
    // The counter gives each batch file of a test its own name in the scratch folder.
    const QString path = m_scratch->filePath(QString("batch%1.txt").arg(++m_files));
    EXPECT_TRUE(WriteFile(path, text));
    return path;
  }
  Result Run(const QStringList& arguments, const std::optional<QByteArray>& input = std::nullopt) {
    return RunCli(arguments, PyFtpdServer::Password(), 60000, QString(), QProcessEnvironment(),
                  input);
  }
  QString Root(const QString& path) const { return server.RootPath() + path; }

  std::unique_ptr<QTemporaryDir> m_scratch = MakeTempDir("cli-batch");
  int m_files = 0;
};

// The -v flag makes the program log the FTP commands to standard error, so counting "> USER "
// proves a single login. The remote and local folders set by cd and lcd hold for later lines: "put
// up.txt .." from /pub/in lands in /pub, and a quoted folder name with a space works with both
// quoting styles.
TEST_F(CliBatch, RunsEveryLineOverOneLoginKeepingTheFoldersOfCdAndLcd) {
  ASSERT_TRUE(QDir().mkpath(Root("/pub/in")));
  ASSERT_TRUE(WriteFile(Root("/pub/in/a.txt"), "remote a"));
  auto local = MakeTempDir("cli-batch-local");
  const QString here = local->filePath("my files");
  ASSERT_TRUE(QDir().mkpath(here));
  ASSERT_TRUE(WriteFile(here + "/up.txt", "local up"));
  const QString batch = BatchFile(QString("# fetch and send\n"
                                          "\n"
                                          "cd pub\n"
                                          "pwd\n"
                                          "lcd \"%1\"\n"
                                          "cd in\n"
                                          "get a.txt .\n"
                                          "put up.txt ..\n"
                                          "mkdir 'new one'\n"
                                          "cd new\\ one\n"
                                          "pwd\n"
                                          "put up.txt .\n"
                                          "cd ..\n"
                                          "ls\n")
                                      .arg(here)
                                      .toUtf8());
  const Result r = Run({"-v", "-b", batch, Address()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith("/pub\n/pub/in/new one\n")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(" a.txt\n")) << r.out.toStdString();
  EXPECT_EQ(ReadFile(here + "/a.txt"), QByteArray("remote a"));
  EXPECT_EQ(ReadFile(Root("/pub/up.txt")), QByteArray("local up"));
  EXPECT_EQ(ReadFile(Root("/pub/in/new one/up.txt")), QByteArray("local up"));
  EXPECT_EQ(r.err.count("> USER "), 1) << "one login for the whole batch";
}

TEST_F(CliBatch, TheFirstFailingLineStopsTheRunUnlessItStartsWithADash) {
  const QString batch = BatchFile(
      "mkdir one\n-rm missing.txt\n- lcd /no/such/local/folder\nmkdir two\n"
      "get missing-too.txt .\nmkdir three\n");
  const Result r = Run({"-b", batch, Address()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains(batch + ", line 2 failed, going on: -rm missing.txt"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("cannot change to the local folder /no/such/local/folder"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(batch + ", line 3 failed, going on")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(batch + ", line 5 failed, stopping: get missing-too.txt ."))
      << r.err.toStdString();
  EXPECT_TRUE(QFileInfo(Root("/one")).isDir());
  EXPECT_TRUE(QFileInfo(Root("/two")).isDir());
  EXPECT_FALSE(QFileInfo::exists(Root("/three")));

  // A marked line that fails leaves the run a success.
  const Result ok = Run({"-b", BatchFile("-rm missing.txt\nmkdir four\n"), Address()});
  EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
  EXPECT_TRUE(QFileInfo(Root("/four")).isDir());
}

// Each file has a fault on a later line, and each must exit with 64 before the login, shown by
// /early never being made. A batch with a command beside it is also 64. A missing batch file exits
// with 1 and names the file.
TEST_F(CliBatch, AProblemInAnyLineIsAUsageErrorBeforeTheLogin) {
  const QByteArray files[] = {
      "mkdir early\nls\nrename only-one\n",
      "mkdir early\r\nls\r\n",
      QByteArray("mkdir early\nrm a", 16) + QByteArray(1, '\0') + "b\n",
      "mkdir early\nls --verbose\n",
  };
  for (const QByteArray& text : files) {
    SCOPED_TRACE(text.toStdString());
    const Result r = Run({"-b", BatchFile(text), Address()});
    EXPECT_EQ(r.exitCode, 64) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(", line ")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Root("/early"))) << "a line ran";
  }
  Result r = Run({"-b", BatchFile("ls\n"), Address(), "pwd"});
  EXPECT_EQ(r.exitCode, 64);
  EXPECT_TRUE(r.err.contains("give no command beside it")) << r.err.toStdString();
  r = Run({"-b", m_scratch->filePath("no-such-batch.txt"), Address()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("no-such-batch.txt")) << r.err.toStdString();
  // A copy line's destination password is checked before the login too.
  QProcessEnvironment destination;
  // A destination password holding a line break is refused before the login, so even the earlier
  // mkdir does not run.
  destination.insert("VORNALO_DEST_PASSWORD", "pw\nDELE x");
  r = RunCli({"-b", BatchFile("mkdir early\ncopy a ftp://bob@127.0.0.1:1/\n"), Address()},
             PyFtpdServer::Password(), 60000, QString(), destination);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("VORNALO_DEST_PASSWORD cannot be used")) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Root("/early"))) << "a line ran";
  // "put -" in a batch read from standard input is refused, since that input is already taken.
  r = Run({"-b", "-", Address()}, QByteArray("put - x\n"));
  EXPECT_EQ(r.exitCode, 64);
  EXPECT_TRUE(r.err.contains("which -b - reads already")) << r.err.toStdString();
}

// "-b -" reads the lines from standard input. On failure the source is named "standard input", and
// the pwd after the failed cd never prints.
TEST_F(CliBatch, ReadsTheCommandsFromStandardInput) {
  const Result r =
      Run({"-b", "-", Address()}, QByteArray("mkdir from-input\ncd from-input\npwd\n"));
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "/from-input\n");
  EXPECT_TRUE(QFileInfo(Root("/from-input")).isDir());

  const Result failed = Run({"-b", "-", Address()}, QByteArray("cd nowhere\npwd\n"));
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_TRUE(failed.err.contains("standard input, line 1 failed, stopping: cd nowhere"))
      << failed.err.toStdString();
  EXPECT_EQ(failed.out, "");
}

}  // namespace
