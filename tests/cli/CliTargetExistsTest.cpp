// What the command line does with a target that exists, with and without the queue, and how
// a folder transfer goes on past a file that fails.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <tuple>
#include <utility>

#include "CliProcess.h"
#include "CliTerminal.h"
#include "support/FtpFixtures.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

// Exactly 30 bytes. The "different" case relies on that, since its upper-case target has the same
// size but other bytes.
const QByteArray kNew = "the new content, 30 bytes ok.\n";

// setFileTime works only on an open file, hence the ReadWrite open; the result is false if either
// step fails.
bool SetModified(const QString& path, const QDateTime& when) {
  QFile file(path);
  return file.open(QIODevice::ReadWrite) &&
         file.setFileTime(when, QFileDevice::FileModificationTime);
}

struct PolicyCase {
  const char* word;     // the --if-exists word, an option of its own ("--x"), or nullptr
  QByteArray existing;  // the target's bytes before
  int targetAgeDays;    // the target's age; the source is a day old
  QByteArray expected;  // the target's bytes after
  bool renamed;         // the new copy arrived as "name (2).txt"
  // 1 where the run must fail because the target was left and nobody was asked.
  int exitCode;
};

// For "newer" the source is always 1 day old: a target 10 days old is older and gets replaced, one
// 0 days old is newer and is kept. For "different" an equal size of 30 bytes leaves the target
// alone even though the bytes differ. The resume cases start from an 11-byte target.
const PolicyCase kPolicyCases[] = {
    {"overwrite", "old", 10, kNew, false, 0},
    {"newer", "old", 10, kNew, false, 0},  // the source is newer
    {"newer", "old", 0, "old", false, 0},  // the target is newer: left alone
    {"different", "old", 0, kNew, false, 0},
    {"different", "THE NEW CONTENT, 30 BYTES OK.\n", 10, "THE NEW CONTENT, 30 BYTES OK.\n", false,
     0},  // same size: left alone
    {"resume", "the new con", 0, kNew, false, 0},
    {"--resume", "the new con", 0, kNew, false, 0},
    {"rename", "old", 0, "old", true, 0},
    {"skip", "old", 0, "old", false, 0},
    {"fail", "old", 0, "old", false, 1},
    {nullptr, "old", 0, "old", false, 1},  // no terminal, no option: fails, names the option
};

class CliTargetExists : public PyFtpdFixture {
 protected:
  // The URL holds only the user; the password goes as RunCli's second argument.
  QString Address() const {
    return QString("ftp://%1@127.0.0.1:%2/").arg(PyFtpdServer::User()).arg(server.Port());
  }

  // Each case on its own file: the source is a day old, the target as the case says.
  void RunTable(bool upload, bool parallel) {
    auto local = MakeTempDir("cli-exists");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Each case gets its own f<i>.txt, so no file left by an earlier case can affect a later one.
    int i = 0;
    for (const PolicyCase& c : kPolicyCases) {
      const QString name = QString("f%1.txt").arg(i);
      // i is raised only here, after `name` has used the same value, so f3.txt pairs with "f3
      // (2).txt".
      const QString renamedName = QString("f%1 (2).txt").arg(i++);
      SCOPED_TRACE(QString("%1 %2").arg(c.word ? c.word : "(none)", name).toStdString());
      const QString remotePath = server.RootPath() + "/" + name;
      const QString localPath = QDir(local->path()).filePath(name);
      // An upload swaps the roles: the local file is the source and the server's file the target.
      const QString source = upload ? localPath : remotePath;
      const QString target = upload ? remotePath : localPath;
      ASSERT_TRUE(WriteFile(source, kNew));
      ASSERT_TRUE(WriteFile(target, c.existing));
      ASSERT_TRUE(SetModified(source, now.addDays(-1)));
      // With targetAgeDays 10 the target is 10 days old against the source's 1; with 0 it is newer
      // than the source.
      ASSERT_TRUE(SetModified(target, now.addDays(-c.targetAgeDays)));
      QStringList args{"--quiet"};
      // A word beginning with "--", such as "--resume", is passed as an option of its own; any
      // other word follows --if-exists.
      if (c.word != nullptr && QByteArray(c.word).startsWith("--")) {
        args << c.word;
      } else if (c.word != nullptr) {
        args << "--if-exists" << c.word;
      }
      // "--parallel 1" sends the transfer through the queue, which the queue tests need.
      if (parallel)
        args << "--parallel"
             << "1";
      args << Address();
      if (upload) {
        // An upload goes to the server's root "/"; a download goes into the local folder.
        args << "put" << localPath << "/";
      } else {
        args << "get" << name << local->path();
      }
      const Result r = RunCli(args, PyFtpdServer::Password());
      EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
      EXPECT_EQ(ReadFile(target), c.expected);
      // The source must be unchanged whatever the choice was.
      EXPECT_EQ(ReadFile(source), kNew);
      // The renamed copy is looked for beside the target, on whichever side the target is.
      const QString renamed = QFileInfo(target).dir().filePath(renamedName);
      EXPECT_EQ(QFileInfo::exists(renamed), c.renamed);
      if (c.renamed) {
        EXPECT_EQ(ReadFile(renamed), kNew);
      }
      // A failing run has to name the option that would have decided and the file it stopped at.
      if (c.exitCode != 0) {
        EXPECT_TRUE(r.err.contains("--if-exists")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(name)) << r.err.toStdString();
      }
    }
  }
};

// The four tests cover downloads and uploads, each with and without the queue, over the same
// table.
TEST_F(CliTargetExists, EveryChoiceOnADownload) {
  RunTable(false, false);
}

TEST_F(CliTargetExists, EveryChoiceOnAnUpload) {
  RunTable(true, false);
}

TEST_F(CliTargetExists, EveryChoiceOnADownloadThroughTheQueue) {
  RunTable(false, true);
}

TEST_F(CliTargetExists, EveryChoiceOnAnUploadThroughTheQueue) {
  RunTable(true, true);
}

// Server to server: the destination's file is the target.
TEST(CliTargetExistsCopy, TheDestinationServersFileIsAskedAbout) {
  PyFtpdServer::Options options;
  // In a server-to-server copy one server's data connection goes to the other, so each has to
  // accept an address other than its own client's.
  options.permitForeignAddresses = true;
  PyFtpdServer source, dest;
  QString error;
  ASSERT_TRUE(source.Start(options, &error)) << error.toStdString();
  ASSERT_TRUE(dest.Start(options, &error)) << error.toStdString();
  ASSERT_TRUE(WriteFile(source.RootPath() + "/one.txt", kNew));
  ASSERT_TRUE(WriteFile(dest.RootPath() + "/one.txt", "old"));
  const QString from =
      QString("ftp://%1@127.0.0.1:%2/").arg(PyFtpdServer::User()).arg(source.Port());
  const QString to = QString("ftp://%1@127.0.0.1:%2/").arg(PyFtpdServer::User()).arg(dest.Port());
  // Runs the program directly because the destination needs a password of its own in the
  // environment, next to the source's.
  const auto copy = [&](const QStringList& options) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORNALO_PASSWORD", PyFtpdServer::Password());
    env.insert("VORNALO_DEST_PASSWORD", PyFtpdServer::Password());
    auto config = MakeTempDir("cli-config");
    env.insert("VORNALO_CONFIG_HOME", config->path());
    process.setProcessEnvironment(env);
    process.start(VORNALO_FTP_EXE, QStringList{"--quiet", "--parallel", "1"} + options +
                                       QStringList{from, "copy", "one.txt", to});
    EXPECT_TRUE(process.waitForFinished(60000));
    return std::make_pair(process.exitCode(), QString::fromUtf8(process.readAllStandardError()));
  };
  // With no option the copy fails, names the remote path, and leaves the destination's "old" as it
  // was.
  auto [code, err] = copy({});
  EXPECT_EQ(code, 1) << err.toStdString();
  EXPECT_TRUE(err.contains("remote file /one.txt exists; use --if-exists")) << err.toStdString();
  EXPECT_EQ(ReadFile(dest.RootPath() + "/one.txt"), "old");
  // rename keeps "old" at one.txt and writes the new bytes to "one (2).txt".
  std::tie(code, err) = copy({"--if-exists", "rename"});
  EXPECT_EQ(code, 0) << err.toStdString();
  EXPECT_EQ(ReadFile(dest.RootPath() + "/one.txt"), "old");
  EXPECT_EQ(ReadFile(dest.RootPath() + "/one (2).txt"), kNew);
  // overwrite then replaces one.txt itself.
  std::tie(code, err) = copy({"--if-exists", "overwrite"});
  EXPECT_EQ(code, 0) << err.toStdString();
  EXPECT_EQ(ReadFile(dest.RootPath() + "/one.txt"), kNew);
}

// Every way a file is transferred follows the same choice: batch lines, matched patterns (with
// and without the queue). With no option and nobody to ask, the target is left and the run
// fails naming the option.
TEST_F(CliTargetExists, EveryTransferPathFollowsTheChoice) {
  auto local = MakeTempDir("cli-exists-paths");
  const QString batch = QDir(local->path()).filePath("run.batch");
  const QString in = QDir(local->path()).filePath("in");
  const QString out = QDir(local->path()).filePath("out");
  // in, out and the server's /r are the folders that every path below reads from or writes to.
  ASSERT_TRUE(QDir().mkpath(in) && QDir().mkpath(out) && QDir().mkpath(server.RootPath() + "/r"));
  const struct {
    const char* path;
    QStringList command;  // empty: the batch file's lines
    QByteArray lines;
    bool upload;
  } paths[] = {
      {"get pattern", {"get", "r/*.txt", out}, {}, false},
      {"put pattern", {"put", in + "/*.txt", "r"}, {}, true},
      {"get pattern, queue", {"--parallel", "1", "get", "r/f?.txt", out}, {}, false},
      {"batch get", {}, "get r/f1.txt " + out.toUtf8() + "\n", false},
      {"batch put pattern", {}, "put '" + in.toUtf8() + "/f*.txt' r\n", true},
  };
  // With no option and no terminal the run fails and keeps "old"; skip keeps "old" and succeeds;
  // overwrite replaces it.
  const struct {
    QStringList option;
    QByteArray after;
    int exitCode;
  } choices[] = {
      {{}, "old", 1},
      {{"--if-exists", "skip"}, "old", 0},
      {{"--if-exists", "overwrite"}, kNew, 0},
  };
  for (const auto& p : paths) {
    for (const auto& c : choices) {
      SCOPED_TRACE(QString("%1 %2").arg(p.path, c.option.join(' ')).toStdString());
      // Only f1.txt is in play; it is written again on every round because an earlier overwrite
      // changed the target.
      const QString source = (p.upload ? in : server.RootPath() + "/r") + "/f1.txt";
      const QString target = (p.upload ? server.RootPath() + "/r" : out) + "/f1.txt";
      ASSERT_TRUE(WriteFile(source, kNew));
      ASSERT_TRUE(WriteFile(target, "old"));
      // The option goes before the address, where the command line reads options.
      QStringList args = QStringList{"--quiet"} + c.option + QStringList{Address()};
      if (p.command.isEmpty()) {
        // Rewritten for each path, so every batch round runs exactly that path's line.
        ASSERT_TRUE(WriteFile(batch, p.lines));
        args << "-b" << batch;
      } else {
        args += p.command;
      }
      const Result r = RunCli(args, PyFtpdServer::Password());
      EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
      EXPECT_EQ(ReadFile(target), c.after);
      if (c.exitCode != 0) {
        EXPECT_TRUE(r.err.contains("use --if-exists")) << r.err.toStdString();
      }
    }
  }
}

// A folder where a file is to land is never replaced, whatever the choice: that file fails
// with the reason, the rest of the tree arrives.
TEST_F(CliTargetExists, AFolderInTheWayOfAFileIsLeftAlone) {
  ASSERT_TRUE(WriteFile(server.RootPath() + "/tree/a.txt", kNew));
  ASSERT_TRUE(WriteFile(server.RootPath() + "/tree/b.txt", kNew));
  auto local = MakeTempDir("cli-exists");
  const QDir dir(local->path());
  // This makes tree/a.txt a local folder holding keep.me, so the downloaded a.txt has nowhere to
  // land.
  ASSERT_TRUE(WriteFile(dir.filePath("tree/a.txt/keep.me"), "mine"));
  // Each word would replace or extend a file, yet none may touch the folder.
  for (const char* word : {"overwrite", "rename", "resume"}) {
    for (const QStringList& parallel : {QStringList(), QStringList{"--parallel", "2"}}) {
      SCOPED_TRACE(word + parallel.join(' ').toStdString());
      const Result r = RunCli(QStringList{"--quiet", "--if-exists", word} + parallel +
                                  QStringList{Address(), "get", "tree", dir.path()},
                              PyFtpdServer::Password());
      EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
      EXPECT_EQ(ReadFile(dir.filePath("tree/a.txt/keep.me")), "mine");
      EXPECT_EQ(ReadFile(dir.filePath("tree/b.txt")), kNew);
      // The failure names the remote path and the run goes on to b.txt.
      EXPECT_TRUE(r.err.contains("download failed: /tree/a.txt: ")) << r.err.toStdString();
      // Removing b.txt makes the next round prove that it downloaded b.txt again.
      ASSERT_TRUE(QFile::remove(dir.filePath("tree/b.txt")));
    }
  }
}

// What an interrupted download left in its ".part" file is continued by the next try (no
// question: the target does not exist), with or without the queue; Overwrite starts again.
TEST_F(CliTargetExists, ALeftoverPartFileIsContinuedUnlessTheUserStartsAgain) {
  auto local = MakeTempDir("cli-part");
  const QDir dir(local->path());
  // Upper case, so a continued download is told from one that started again.
  const QByteArray part = "THE NEW CON";
  // "THE NEW CON" (11 bytes) followed by kNew from byte 11 gives "THE NEW CONtent, 30 bytes
  // ok.\n"; a restart would give the lower-case kNew.
  const QByteArray continued = part + kNew.mid(part.size());
  const struct {
    QStringList options;
    QByteArray expected;
  } cases[] = {
      {{}, continued},
      {{"--parallel", "1"}, continued},
      {{"--if-exists", "overwrite"}, kNew},
      {{"--if-exists", "overwrite", "--parallel", "1"}, kNew},
  };
  // p0.txt to p3.txt: each case has its own file and its own .part.
  int i = 0;
  for (const auto& c : cases) {
    const QString name = QString("p%1.txt").arg(i++);
    SCOPED_TRACE((c.options.join(' ') + " " + name).toStdString());
    ASSERT_TRUE(WriteFile(server.RootPath() + "/" + name, kNew));
    ASSERT_TRUE(WriteFile(dir.filePath(name + ".part"), part));
    const Result r =
        RunCli(QStringList{"--quiet"} + c.options + QStringList{Address(), "get", name, dir.path()},
               PyFtpdServer::Password());
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(ReadFile(dir.filePath(name)), c.expected);
    // A finished download leaves no .part behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(name + ".part")));
  }
}

// At a terminal the default is to ask: a key answers one file, a capital letter the rest.
class CliAsks : public PyFtpdFixture, public ::testing::WithParamInterface<bool> {};

// Runs with and without the queue (the parameter adds "--parallel 1").
TEST_P(CliAsks, KeyForOneFileCapitalForTheRest) {
  auto local = MakeTempDir("cli-ask");
  QStringList args{"--quiet"};
  if (GetParam())
    args << "--parallel"
         << "1";
  args << QString("ftp://%1@127.0.0.1:%2/").arg(PyFtpdServer::User()).arg(server.Port()) << "get";
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    ASSERT_TRUE(WriteFile(server.RootPath() + "/" + name, kNew));
    ASSERT_TRUE(WriteFile(QDir(local->path()).filePath(name), "old"));
    args << name;
  }
  args << local->path();
  CliOnTerminal cli(args, PyFtpdServer::Password());
  ASSERT_TRUE(cli.Started());
  ASSERT_TRUE(cli.WaitForShown("[s] ", 1, 20000)) << cli.Shown().toStdString();
  // "old" is 3 bytes, hence "(3 bytes".
  EXPECT_TRUE(cli.Shown().contains("a.txt exists (3 bytes")) << cli.Shown().toStdString();
  cli.Type("e\n");
  ASSERT_TRUE(cli.WaitForShown("[s] ", 2, 20000)) << cli.Shown().toStdString();
  EXPECT_TRUE(cli.Shown().contains("b.txt exists")) << cli.Shown().toStdString();
  // The capital "O" answers for b.txt and for c.txt without asking again, so both are overwritten
  // and only two prompts appear.
  cli.Type("O\n");
  ASSERT_TRUE(cli.WaitForExit(30000)) << cli.Shown().toStdString();
  EXPECT_EQ(cli.ExitCode(), 0) << cli.Shown().toStdString();
  EXPECT_EQ(cli.Shown().count("[s] "), 2) << "c.txt takes the answer for all";
  const QDir dir(local->path());
  EXPECT_EQ(ReadFile(dir.filePath("a.txt")), "old");
  EXPECT_EQ(ReadFile(dir.filePath("a (2).txt")), kNew);
  EXPECT_EQ(ReadFile(dir.filePath("b.txt")), kNew);
  EXPECT_EQ(ReadFile(dir.filePath("c.txt")), kNew);
}

TEST_P(CliAsks, UnclearRepliesAskAgainEnterSkipsAndEndOfInputCancels) {
  auto local = MakeTempDir("cli-ask");
  QStringList args{"--quiet"};
  if (GetParam())
    args << "--parallel"
         << "1";
  args << QString("ftp://%1@127.0.0.1:%2/").arg(PyFtpdServer::User()).arg(server.Port()) << "get";
  for (const char* name : {"a.txt", "b.txt"}) {
    ASSERT_TRUE(WriteFile(server.RootPath() + "/" + name, kNew));
    ASSERT_TRUE(WriteFile(QDir(local->path()).filePath(name), "old"));
    args << name;
  }
  args << local->path();
  CliOnTerminal cli(args, PyFtpdServer::Password());
  ASSERT_TRUE(cli.Started());
  ASSERT_TRUE(cli.WaitForShown("[s] ", 1, 20000)) << cli.Shown().toStdString();
  // An unknown reply makes the prompt appear a second time for the same file.
  cli.Type("yes please\n");
  ASSERT_TRUE(cli.WaitForShown("[s] ", 2, 20000)) << cli.Shown().toStdString();
  EXPECT_TRUE(cli.Shown().contains("\"yes please\" is none of the keys"))
      << cli.Shown().toStdString();
  cli.Type("\n");  // Enter: skip a.txt
  ASSERT_TRUE(cli.WaitForShown("b.txt exists", 1, 20000)) << cli.Shown().toStdString();
  ASSERT_TRUE(cli.WaitForShown("[s] ", 3, 20000)) << cli.Shown().toStdString();
  cli.Type("\x04");  // Ctrl+D at the start of a line: the end of input
  ASSERT_TRUE(cli.WaitForExit(10000)) << cli.Shown().toStdString();
  // The end of input cancels the run with 2, and neither file changes.
  EXPECT_EQ(cli.ExitCode(), 2) << cli.Shown().toStdString();
  EXPECT_TRUE(cli.Shown().contains("canceled")) << cli.Shown().toStdString();
  EXPECT_EQ(ReadFile(QDir(local->path()).filePath("a.txt")), "old");
  EXPECT_EQ(ReadFile(QDir(local->path()).filePath("b.txt")), "old");
}

TEST_P(CliAsks, CtrlCAtTheQuestionStopsAndKeepsTheFile) {
  auto local = MakeTempDir("cli-ask");
  ASSERT_TRUE(WriteFile(server.RootPath() + "/a.txt", kNew));
  const QString target = QDir(local->path()).filePath("a.txt");
  ASSERT_TRUE(WriteFile(target, "old"));
  QStringList args{"--quiet"};
  if (GetParam())
    args << "--parallel"
         << "1";
  args << QString("ftp://%1@127.0.0.1:%2/").arg(PyFtpdServer::User()).arg(server.Port()) << "get"
       << "a.txt" << local->path();
  CliOnTerminal cli(args, PyFtpdServer::Password());
  ASSERT_TRUE(cli.Started());
  ASSERT_TRUE(cli.WaitForShown("[s] ", 1, 20000)) << cli.Shown().toStdString();
  // SIGINT while the question is waiting must end the run within 5 seconds, with 2, leaving "old"
  // in place.
  cli.Signal(SIGINT);
  ASSERT_TRUE(cli.WaitForExit(5000)) << "still asking after Ctrl+C: " << cli.Shown().toStdString();
  EXPECT_EQ(cli.ExitCode(), 2) << cli.Shown().toStdString();
  EXPECT_EQ(ReadFile(target), "old");
}

TEST_P(CliAsks, CtrlCAtThePasswordPromptStops) {
  auto local = MakeTempDir("cli-ask");
  QStringList args{"--quiet"};
  if (GetParam())
    args << "--parallel"
         << "1";
  args << QString("ftp://%1@127.0.0.1:%2/").arg(PyFtpdServer::User()).arg(server.Port()) << "get"
       << "a.txt" << local->path();
  // No password is given, so the program prompts for one on the terminal.
  CliOnTerminal cli(args, QString());
  ASSERT_TRUE(cli.Started());
  ASSERT_TRUE(cli.WaitForShown("Password for", 1, 20000)) << cli.Shown().toStdString();
  cli.Signal(SIGINT);
  ASSERT_TRUE(cli.WaitForExit(5000))
      << "still prompting after Ctrl+C: " << cli.Shown().toStdString();
  EXPECT_EQ(cli.ExitCode(), 2) << cli.Shown().toStdString();
}

// false runs on one connection, true through the queue.
INSTANTIATE_TEST_SUITE_P(OneConnectionAndQueue, CliAsks, ::testing::Bool());

// A folder with one file the server cannot read: the rest arrives, the one is named.
class CliTreeFailure : public VsftpdFixture, public ::testing::WithParamInterface<int> {};

// The parameter is the --parallel count; 0 adds no option.
TEST_P(CliTreeFailure, GoesOnPastTheFileAndListsIt) {
  const QString root = server.RootPath();
  const QByteArray big(100000, 'x');
  ASSERT_TRUE(WriteFile(root + "/multi/a.txt", "a"));
  ASSERT_TRUE(WriteFile(root + "/multi/b/c.bin", big));
  ASSERT_TRUE(WriteFile(root + "/multi/b/d.txt", "d"));
  ASSERT_TRUE(WriteFile(root + "/multi/e/f.txt", "f"));
  // With every permission bit cleared, the server cannot read c.bin.
  ASSERT_TRUE(QFile::setPermissions(root + "/multi/b/c.bin", QFile::Permissions()));
  auto local = MakeTempDir("cli-tree");
  QStringList args{"--quiet"};
  if (GetParam() > 0) args << "--parallel" << QString::number(GetParam());
  args << QString("ftp://%1@127.0.0.1:%2/").arg(VsftpdServer::User()).arg(server.Port()) << "get"
       << "multi" << local->path();
  const Result r = RunCli(args, VsftpdServer::Password());
  EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
  const QDir dir(local->path());
  EXPECT_EQ(ReadFile(dir.filePath("multi/a.txt")), "a");
  EXPECT_EQ(ReadFile(dir.filePath("multi/b/d.txt")), "d");
  EXPECT_EQ(ReadFile(dir.filePath("multi/e/f.txt")), "f");
  // The failed file leaves nothing at its place.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("multi/b/c.bin")));
  EXPECT_TRUE(r.err.contains("download failed: /multi/b/c.bin: ")) << r.err.toStdString();
  // Exactly one file is reported, so the other files did not fail along with it.
  EXPECT_EQ(r.err.count("download failed: "), 1) << r.err.toStdString();
}

// 0 runs without the queue; 3 runs the queue with three parallel transfers.
INSTANTIATE_TEST_SUITE_P(OneConnectionAndThreeCarriers, CliTreeFailure, ::testing::Values(0, 3));

}  // namespace
