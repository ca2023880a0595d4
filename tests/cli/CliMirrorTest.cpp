// vornalo-ftp mirror against pyftpdlib, vsftpd and scripted servers: both directions, --delete,
// --dry-run changing nothing, a second run carrying nothing, the rule's options, hostile names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <map>

#include "CliProcess.h"
#include "CliSiteBookFile.h"
#include "cli/CliArguments.h"
#include "cli/CliBatch.h"
#include "support/PyFtpdServer.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"
#include "support/VsftpdServer.h"

using namespace testsupport;

namespace {

struct Server {
  QString name;
  quint16 port = 0;
  QString root;
  QString user;
  QString password;
  QString Address(const QString& folder = "/") const {
    return QString("ftp://%1@127.0.0.1:%2%3").arg(user).arg(port).arg(folder);
  }
};

// Runs `body` against pyftpdlib, then vsftpd; a server that cannot start fails the test.
void ForEachServer(const std::function<void(const Server&)>& body) {
  {
    PyFtpdServer py;
    QString error;
    ASSERT_TRUE(py.Start(&error)) << error.toStdString();
    SCOPED_TRACE("pyftpdlib");
    body({"pyftpdlib", py.Port(), py.RootPath(), PyFtpdServer::User(), PyFtpdServer::Password()});
  }
  {
    VsftpdServer vs;
    QString error;
    ASSERT_TRUE(vs.Start(&error)) << error.toStdString();
    SCOPED_TRACE("vsftpd");
    body({"vsftpd", vs.Port(), vs.RootPath(), VsftpdServer::User(), VsftpdServer::Password()});
  }
}

// vsftpd writes as another user than the tests: what it must change is open to all.
void Put(const QString& root, const QString& relative, const QByteArray& bytes,
         const QDateTime& time = QDateTime()) {
  const QString path = root + "/" + relative;
  ASSERT_TRUE(WriteFile(path, bytes)) << path.toStdString();
  for (QString dir = QFileInfo(path).path(); dir.startsWith(root) && dir != root;
       dir = QFileInfo(dir).path()) {
    QFile::setPermissions(dir, QFile::Permissions(0x7777));
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  if (time.isValid()) {
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
  }
  file.close();
  QFile::setPermissions(path, QFile::Permissions(0x6666));
}

QDateTime Utc(const char* text) {
  QDateTime time = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
  time.setTimeSpec(Qt::UTC);
  return time;
}

// Every entry below `root`: folders as "d", files by checksum and time, links by target.
std::map<QString, QString> Snapshot(const QString& root) {
  std::map<QString, QString> entries;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    const QString relative = QDir(root).relativeFilePath(info.filePath());
    if (info.isSymLink()) {
      entries[relative] = "link " + info.symLinkTarget();
    } else if (info.isDir()) {
      entries[relative] = "d";
    } else {
      entries[relative] =
          QCryptographicHash::hash(ReadFile(info.filePath()), QCryptographicHash::Sha256).toHex() +
          " " + QString::number(info.lastModified().toSecsSinceEpoch());
    }
  }
  return entries;
}

// The same files and folders with the same contents (times aside).
std::map<QString, QByteArray> Contents(const QString& root) {
  std::map<QString, QByteArray> entries;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    entries[QDir(root).relativeFilePath(info.filePath())] =
        info.isDir() ? QByteArray("folder") : ReadFile(info.filePath());
  }
  return entries;
}

int Count(const QString& out, const QString& verb) {
  int n = 0;
  for (const QString& line : out.split('\n')) n += line.startsWith(verb + " ") ? 1 : 0;
  return n;
}

std::string Show(const Result& r) {
  return ("exit " + QString::number(r.exitCode) + "\nout:\n" + r.out + "\nerr:\n" + r.err)
      .toStdString();
}

// vsftpd lists in UTC (use_localtime=NO): the tool's zone is UTC too, as a site's offset of 0
// means on any other machine.
QProcessEnvironment InUtc() {
  QProcessEnvironment env;
  env.insert("TZ", "UTC");
  return env;
}

Result Mirror(const Server& s, const QStringList& options, const QString& remote,
              const QString& local) {
  return RunCli(
      QStringList{"--no-tls", "-q"} + options + QStringList{s.Address(), "mirror", remote, local},
      s.password, 60000, QString(), InUtc());
}

// A remote tree of files in two folders, one of them deeper, with older and newer times.
void PutTree(const QString& root) {
  Put(root, "site/index.html", "<html>home</html>", Utc("2023-01-02T03:04:05"));
  Put(root, "site/style.css", "body{}", Utc("2015-06-07T08:09:10"));
  Put(root, "site/img/logo.png", QByteArray(5000, 'p'), Utc("2024-02-03T04:05:06"));
  Put(root, "site/img/deep/x.bin", QByteArray(10, 'x'));
}

}  // namespace

// Download: the dry run makes nothing, the run makes the tree with the server's times, the
// second run carries nothing, a changed file is carried alone, --delete removes what the server
// no longer has but never follows a link out of the tree.
TEST(CliMirror, DownloadDryRunSecondRunChangesAndDelete) {
  ForEachServer([](const Server& s) {
    PutTree(s.root);
    auto dir = MakeTempDir("cli-mirror-down");
    const QString local = dir->filePath("copy");

    Result r = Mirror(s, {"--dry-run"}, "/site", local);
    ASSERT_EQ(r.exitCode, 0) << Show(r);
    EXPECT_FALSE(QFileInfo::exists(local));
    EXPECT_EQ(Count(r.out, "download"), 4) << Show(r);
    EXPECT_EQ(Count(r.out, "mkdir"), 3) << Show(r);  // the root, img, img/deep
    EXPECT_TRUE(r.out.contains("download /site/img/deep/x.bin\n")) << Show(r);

    r = Mirror(s, {}, "/site", local);
    ASSERT_EQ(r.exitCode, 0) << Show(r);
    EXPECT_EQ(Contents(local), Contents(s.root + "/site"));
    // Times as the server has them, to the second also where its listing tells only minutes.
    EXPECT_EQ(QFileInfo(local + "/style.css").lastModified().toUTC(), Utc("2015-06-07T08:09:10"));
    EXPECT_EQ(QFileInfo(local + "/img/logo.png").lastModified().toUTC(),
              Utc("2024-02-03T04:05:06"));

    const auto before = Snapshot(local);
    r = Mirror(s, {}, "/site", local);
    ASSERT_EQ(r.exitCode, 0) << Show(r);
    EXPECT_EQ(r.out, "") << Show(r);
    EXPECT_EQ(Snapshot(local), before);

    Put(s.root, "site/img/logo.png", QByteArray(5001, 'q'), Utc("2024-05-06T07:08:09"));
    ASSERT_TRUE(QFile::remove(s.root + "/site/style.css"));
    ASSERT_TRUE(QDir(s.root + "/site/img/deep").removeRecursively());
    ASSERT_TRUE(WriteFile(dir->filePath("outside/keep.txt"), "keep"));
    ASSERT_EQ(::symlink(dir->filePath("outside").toLocal8Bit().constData(),
                        (local + "/img/deep/out").toLocal8Bit().constData()),
              0);
    ASSERT_EQ(::symlink(dir->filePath("outside").toLocal8Bit().constData(),
                        (local + "/link-here").toLocal8Bit().constData()),
              0);
    const auto beforeDelete = Snapshot(dir->path());
    r = Mirror(s, {"--delete", "--dry-run"}, "/site", local);
    ASSERT_EQ(r.exitCode, 0) << Show(r);
    EXPECT_EQ(Count(r.out, "delete"), 2) << Show(r);
    EXPECT_EQ(Snapshot(dir->path()), beforeDelete);

    r = Mirror(s, {"--delete"}, "/site", local);
    ASSERT_EQ(r.exitCode, 0) << Show(r);
    EXPECT_EQ(Count(r.out, "download"), 1) << Show(r);
    EXPECT_TRUE(r.out.contains("download /site/img/logo.png\n")) << Show(r);
    EXPECT_TRUE(r.out.contains("delete " + local + "/style.css\n")) << Show(r);
    EXPECT_TRUE(r.out.contains("delete " + local + "/img/deep\n")) << Show(r);
    EXPECT_EQ(ReadFile(local + "/img/logo.png"), QByteArray(5001, 'q'));
    EXPECT_FALSE(QFileInfo::exists(local + "/style.css"));
    EXPECT_FALSE(QFileInfo::exists(local + "/img/deep"));
    // The link at the top is left alone, and what the deleted folder's link led to stays.
    EXPECT_TRUE(QFileInfo(local + "/link-here").isSymLink());
    EXPECT_EQ(ReadFile(dir->filePath("outside/keep.txt")), "keep");
  });
}

// Upload: pyftpdlib has MFMT, so the second run carries nothing; vsftpd has not, so its copies
// are newer than their sources and only --only-newer leaves them alone. --delete removes the
// server's extras; the dry run changes nothing on the server.
TEST(CliMirror, ReverseWithDeleteAndWhatMfmtChanges) {
  ForEachServer([](const Server& s) {
    auto dir = MakeTempDir("cli-mirror-up");
    const QString local = dir->filePath("src");
    ASSERT_TRUE(WriteFile(local + "/a.txt", "alpha"));
    ASSERT_TRUE(WriteFile(local + "/sub/b.txt", "beta"));
    ASSERT_TRUE(WriteFile(local + "/sub/inner/c.txt", "gamma"));
    // Older than any upload, so a copy that keeps the time of its upload is newer.
    for (const char* name : {"a.txt", "sub/b.txt", "sub/inner/c.txt"}) {
      QFile file(local + "/" + name);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.setFileTime(Utc("2019-04-05T06:07:08"), QFileDevice::FileModificationTime));
    }
    Put(s.root, "pub/extra.txt", "old");
    Put(s.root, "pub/gone/old.txt", "old");
    Put(s.root, "pub/a.txt", "stale content");
    const auto serverBefore = Snapshot(s.root);
    const auto localBefore = Snapshot(local);

    Result r = Mirror(s, {"--reverse", "--delete", "--dry-run"}, "/pub", local);
    ASSERT_EQ(r.exitCode, 0) << Show(r);
    EXPECT_EQ(Count(r.out, "upload"), 3) << Show(r);
    EXPECT_EQ(Count(r.out, "delete"), 2) << Show(r);
    EXPECT_TRUE(r.out.contains("mkdir /pub/sub/inner\n")) << Show(r);
    EXPECT_EQ(Snapshot(s.root), serverBefore);
    EXPECT_EQ(Snapshot(local), localBefore);

    r = Mirror(s, {"--reverse", "--delete"}, "/pub", local);
    ASSERT_EQ(r.exitCode, 0) << Show(r);
    EXPECT_EQ(Contents(s.root + "/pub"), Contents(local));

    r = Mirror(s, {"--reverse"}, "/pub", local);
    ASSERT_EQ(r.exitCode, 0) << Show(r);
    if (s.name == "pyftpdlib") {
      EXPECT_EQ(r.out, "") << Show(r);
    } else {
      EXPECT_EQ(Count(r.out, "upload"), 3) << Show(r);
      r = Mirror(s, {"--reverse", "--only-newer"}, "/pub", local);
      ASSERT_EQ(r.exitCode, 0) << Show(r);
      EXPECT_EQ(r.out, "") << Show(r);
    }
    EXPECT_EQ(Snapshot(local), localBefore);
  });
}

// The rule's options, each against the same local copy of a small remote folder.
TEST(CliMirror, OnlyNewerSizeOnlyMasksAndParallel) {
  PyFtpdServer py;
  QString error;
  ASSERT_TRUE(py.Start(&error)) << error.toStdString();
  const Server s{"pyftpdlib", py.Port(), py.RootPath(), PyFtpdServer::User(),
                 PyFtpdServer::Password()};
  const QDateTime old = Utc("2020-01-01T00:00:00");
  Put(s.root, "r/same-size.txt", "AAAA", old);
  Put(s.root, "r/newer-here.txt", "server", old);
  Put(s.root, "r/notes.md", "md", old);
  Put(s.root, "r/logs/x.log", "log", old);
  Put(s.root, "r/logs/y.txt", "txt", old);
  struct Case {
    const char* what;
    QStringList options;
    QStringList downloads;  // the remote names carried
  };
  const Case cases[] = {
      {"default", {}, {"/r/logs/x.log", "/r/logs/y.txt", "/r/newer-here.txt", "/r/same-size.txt"}},
      {"only newer", {"--only-newer"}, {"/r/logs/x.log", "/r/logs/y.txt", "/r/same-size.txt"}},
      {"size only", {"--size-only"}, {"/r/logs/x.log", "/r/logs/y.txt", "/r/newer-here.txt"}},
      {"include",
       {"--include", "*.txt"},
       {"/r/logs/y.txt", "/r/newer-here.txt", "/r/same-size.txt"}},
      {"include list", {"--include", "*.log;same*"}, {"/r/logs/x.log", "/r/same-size.txt"}},
      {"exclude folder and file",
       {"--exclude", "logs", "--exclude", "newer*"},
       {"/r/same-size.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto dir = MakeTempDir("cli-mirror-rule");
    const QString local = dir->path();
    // notes.md is in step; same-size.txt differs in time only; newer-here.txt is newer here.
    ASSERT_TRUE(WriteFile(local + "/notes.md", "md"));
    ASSERT_TRUE(WriteFile(local + "/same-size.txt", "BBBB"));
    ASSERT_TRUE(WriteFile(local + "/newer-here.txt", "local!!"));
    for (const auto& [name, time] :
         {std::pair{"notes.md", old}, std::pair{"same-size.txt", old.addYears(-1)},
          std::pair{"newer-here.txt", QDateTime::currentDateTimeUtc()}}) {
      QFile file(local + "/" + name);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    const Result r = Mirror(s, c.options, "/r", local);
    ASSERT_EQ(r.exitCode, 0) << Show(r);
    QStringList carried;
    for (const QString& line : r.out.split('\n')) {
      if (line.startsWith("download ")) carried << line.mid(9);
    }
    carried.sort();
    EXPECT_EQ(carried, c.downloads) << Show(r);
    EXPECT_EQ(ReadFile(local + "/newer-here.txt"),
              c.downloads.contains("/r/newer-here.txt") ? "server" : "local!!");
    EXPECT_EQ(ReadFile(local + "/same-size.txt"),
              c.downloads.contains("/r/same-size.txt") ? "AAAA" : "BBBB");
  }

  // Three carriers give the same tree as one.
  auto one = MakeTempDir("cli-mirror-one");
  auto three = MakeTempDir("cli-mirror-three");
  for (int i = 0; i < 12; ++i)
    Put(s.root, QString("r/many/f%1.bin").arg(i), QByteArray(i * 100, char('a' + i)));
  Result r = Mirror(s, {}, "/r", one->path());
  ASSERT_EQ(r.exitCode, 0) << Show(r);
  r = Mirror(s, {"--parallel", "3"}, "/r", three->path());
  ASSERT_EQ(r.exitCode, 0) << Show(r);
  EXPECT_EQ(Count(r.out, "ok    "), 17) << Show(r);
  EXPECT_EQ(Snapshot(one->path()), Snapshot(three->path()));
}

// Names that are no single local name, or that would end a command early, are skipped with a
// message and exit 1; nothing lands outside the target and no command is made of them. A
// folder listed inside itself ends at the depth bound.
TEST(CliMirror, HostileNamesAreSkippedAndSelfListingFoldersEnd) {
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always("PWD", "257 \"/\"\r\n");
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
  server.Always("SIZE", "213 5\r\n");
  server.Always("MDTM", "213 20240101000000\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  // The listing reader ends a line at CR or LF: "a\r\nDELE x" is a file "a" and a line that
  // is no entry. A NUL stays in its name.
  static const char kListing[] =
      "-rw-r--r--   1 u g   5 Jan 01  2024 a\r\nDELE x\r\n"
      "-rw-r--r--   1 u g   5 Jan 01  2024 n\0DELE y\r\n"
      "-rw-r--r--   1 u g   5 Jan 01  2024 ../escape.bin\r\n"
      "-rw-r--r--   1 u g   5 Jan 01  2024 /tmp/abs.bin\r\n"
      "-rw-r--r--   1 u g   5 Jan 01  2024 good.txt\r\n";
  const QByteArray listing(kListing, sizeof(kListing) - 1);
  server.Always("LIST", ScriptedReply("150 Listing.\r\n").DataSend(listing).Send("226 Done.\r\n"));
  server.Always("RETR", ScriptedReply("150 Sending.\r\n").DataSend("hello").Send("226 Sent.\r\n"));
  auto root = MakeTempDir("cli-mirror-hostile");
  const QString local = root->filePath("in");
  const Result r = RunCli(
      {QString("ftp://bob@127.0.0.1:%1/").arg(server.Port()), "mirror", "/evil", local}, "secret");
  EXPECT_EQ(r.exitCode, 1) << Show(r);
  EXPECT_TRUE(r.err.contains("skip /evil/n\\x00DELE y: the name contains a NUL byte")) << Show(r);
  EXPECT_TRUE(r.err.contains("skip /evil/../escape.bin")) << Show(r);
  EXPECT_TRUE(r.err.contains("skip /evil//tmp/abs.bin")) << Show(r);
  EXPECT_EQ(ReadFile(local + "/good.txt"), "hello");
  EXPECT_EQ(QDir(local).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"a", "good.txt"}));
  EXPECT_FALSE(QFileInfo::exists(root->filePath("escape.bin")));
  for (const QString& line : server.Received()) {
    EXPECT_FALSE(line.startsWith("DELE")) << line.toStdString();
    EXPECT_FALSE(line.contains("escape")) << line.toStdString();
  }

  ScriptedFtpServer loop;
  loop.AnswerLogins();
  loop.Always("PWD", "257 \"/\"\r\n");
  loop.Always("CWD", "250 Ok.\r\n");
  loop.Always("QUIT", "221 Bye.\r\n");
  loop.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  loop.Always("LIST", ScriptedReply("150 Listing.\r\n")
                          .DataSend("drwxr-xr-x   2 u g   0 Jan 01  2024 again\r\n")
                          .Send("226 Done.\r\n"));
  const Result looped = RunCli({QString("ftp://bob@127.0.0.1:%1/").arg(loop.Port()), "mirror",
                                "--dry-run", "/l", root->filePath("loop")},
                               "secret");
  EXPECT_EQ(looped.exitCode, 1) << Show(looped);
  EXPECT_TRUE(looped.err.contains("the tree is deeper than 64 folders")) << Show(looped);
  EXPECT_FALSE(QFileInfo::exists(root->filePath("loop")));

  // A local name with a line break is skipped on the way up too.
  ScriptedFtpServer up;
  up.AnswerLogins();
  up.Always("PWD", "257 \"/\"\r\n");
  up.Always("CWD", "250 Ok.\r\n");
  up.Always("QUIT", "221 Bye.\r\n");
  up.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  up.Always("LIST", ScriptedReply("150 Listing.\r\n").DataSend("").Send("226 Done.\r\n"));
  const QString source = root->filePath("source");
  ASSERT_TRUE(WriteFile(source + "/ok.txt", "ok"));
  ASSERT_TRUE(WriteFile(source + "/x\nDELE ok.txt", "bad"));
  const Result upward = RunCli({QString("ftp://bob@127.0.0.1:%1/").arg(up.Port()), "mirror",
                                "--reverse", "--dry-run", "/up", source},
                               "secret");
  EXPECT_EQ(upward.exitCode, 1) << Show(upward);
  EXPECT_TRUE(upward.out.contains("upload " + source + "/ok.txt\n")) << Show(upward);
  EXPECT_TRUE(
      upward.out.contains("skip " + source + "/x\\x0aDELE ok.txt: the name contains a line break"))
      << Show(upward);
  for (const QString& line : up.Received())
    EXPECT_FALSE(line.startsWith("DELE")) << line.toStdString();
}

// LIST times are the server's clock: a saved site's time offset shifts them, an address takes
// them as they are. vsftpd lists recent files to the minute; the first mirror gave the copy the
// exact MDTM time.
TEST(CliMirror, TheSitesServerTimeOffsetShiftsListedTimes) {
  VsftpdServer vs;
  QString error;
  ASSERT_TRUE(vs.Start(&error)) << error.toStdString();
  const Server s{"vsftpd", vs.Port(), vs.RootPath(), VsftpdServer::User(),
                 VsftpdServer::Password()};
  Put(s.root, "t/f.txt", "file", QDateTime::currentDateTimeUtc().addSecs(-3600));
  auto dir = MakeTempDir("cli-mirror-offset");
  Result r = Mirror(s, {}, "/t", dir->path());
  ASSERT_EQ(r.exitCode, 0) << Show(r);
  const struct {
    int offset;
    QStringList options;
    bool downloads;
  } cases[] = {
      {0, {}, false},
      {120, {}, true},                  // the server's clock is two hours behind: its copy is newer
      {-120, {}, true},                 // ahead: the copy here is newer, and is replaced
      {-120, {"--only-newer"}, false},  // unless only newer sources count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    SiteBookFile book;
    TSiteProperties site = Site("127.0.0.1", s.port, s.user, s.password);
    site.ServerTimeOffset = c.offset;
    book.AddSite({"Test", "vs"}, site);
    r = RunCli(QStringList{"--no-tls", "-q", "--site", "Test/vs", "mirror", "--dry-run"} +
                   c.options + QStringList{"/t", dir->path()},
               s.password, 60000, book.Save(), InUtc());
    ASSERT_EQ(r.exitCode, 0) << Show(r);
    EXPECT_EQ(Count(r.out, "download"), c.downloads ? 1 : 0) << Show(r);
  }
}

// Without a site's offset, one file's MDTM time tells how far the server's listed clock is
// from ours: vsftpd lists in UTC, the tool runs five and a half hours east, and a second mirror
// still carries nothing.
TEST(CliMirror, TheServersClockOffsetIsToldFromOneFilesExactTime) {
  VsftpdServer vs;
  QString error;
  ASSERT_TRUE(vs.Start(&error)) << error.toStdString();
  const Server s{"vsftpd", vs.Port(), vs.RootPath(), VsftpdServer::User(),
                 VsftpdServer::Password()};
  Put(s.root, "t/a.txt", "alpha", QDateTime::currentDateTimeUtc().addSecs(-3600));
  Put(s.root, "t/sub/b.txt", "beta", QDateTime::currentDateTimeUtc().addSecs(-7200));
  auto dir = MakeTempDir("cli-mirror-clock");
  QProcessEnvironment east;
  east.insert("TZ", "Asia/Kolkata");
  const auto run = [&](const QStringList& options) {
    return RunCli(
        QStringList{"--no-tls"} + options + QStringList{s.Address(), "mirror", "/t", dir->path()},
        s.password, 60000, QString(), east);
  };
  Result r = run({"-q"});
  ASSERT_EQ(r.exitCode, 0) << Show(r);
  EXPECT_EQ(ReadFile(dir->filePath("sub/b.txt")), "beta");
  r = run({"-v", "--dry-run"});
  ASSERT_EQ(r.exitCode, 0) << Show(r);
  EXPECT_EQ(Count(r.out, "download"), 0) << Show(r);
  EXPECT_TRUE(r.err.contains("MDTM /t/a.txt")) << Show(r);
  EXPECT_TRUE(r.err.contains("330 minutes behind")) << Show(r);
}

TEST(CliMirror, OptionsAreCheckedOnTheCommandLineAndInBatchLines) {
  const struct {
    QStringList args;
    const char* message;
  } usage[] = {
      {{"ftp://h/", "mirror", "/r"}, "wrong number of arguments for mirror"},
      {{"ftp://h/", "get", "--reverse", "a", "b"}, "work with mirror only"},
      {{"ftp://h/", "ls", "--include", "*.txt"}, "work with mirror only"},
      {{"ftp://h/", "ls", "--dry-run"}, "--dry-run works with rm -r and mirror only"},
      {{"ftp://h/", "mirror", "--parallel", "17", "/r", "l"}, "--parallel needs a number"},
      {{"ftp://h/", "mirror", "/r", "l", "--include"}, "--include needs a MASK"},
      {{"ftp://h/", "mirror", "/a\nb", "l"}, "the remote folder name"},
  };
  for (const auto& u : usage) {
    SCOPED_TRACE(u.args.join(' ').toStdString());
    TCliArguments args;
    QString error;
    EXPECT_FALSE(ParseCliArguments(u.args, args, &error));
    EXPECT_TRUE(error.contains(u.message)) << error.toStdString();
  }
  TCliArguments args;
  QString error;
  ASSERT_TRUE(ParseCliArguments(
      {"--parallel", "4", "ftp://h/", "mirror", "--reverse", "--delete", "--include", "*.html",
       "--include", "*.css", "--exclude", "tmp", "/www", "site"},
      args, &error))
      << error.toStdString();
  EXPECT_TRUE(args.Mirror.Reverse && args.Mirror.Delete);
  EXPECT_FALSE(args.Mirror.OnlyNewer || args.Mirror.SizeOnly);
  EXPECT_EQ(args.Mirror.Include, QStringList({"*.html", "*.css"}));
  EXPECT_EQ(args.Mirror.Exclude, QStringList{"tmp"});
  EXPECT_EQ(args.Parallel, 4);
  EXPECT_EQ(args.Args, QStringList({"/www", "site"}));

  QList<TCliBatchLine> lines;
  ASSERT_TRUE(
      ParseBatch("mirror --only-newer --size-only --include=*.txt --exclude 'a b' "
                 "--parallel 3 --dry-run /r 'local dir'\n",
                 "b.txt", lines, &error))
      << error.toStdString();
  ASSERT_EQ(lines.size(), 1);
  const TCliCommand& line = lines.first().Command;
  EXPECT_TRUE(line.Mirror.OnlyNewer && line.Mirror.SizeOnly && line.DryRun);
  EXPECT_EQ(line.Mirror.Include, QStringList{"*.txt"});
  EXPECT_EQ(line.Mirror.Exclude, QStringList{"a b"});
  EXPECT_EQ(line.Mirror.Parallel, 3);
  EXPECT_EQ(line.Args, QStringList({"/r", "local dir"}));
  for (const char* bad : {"mirror --parallel 0 /r l\n", "mirror /r l --include\n",
                          "rm --reverse x\n", "mirror --bogus /r l\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseBatch(bad, "b.txt", lines, &error));
  }
}
