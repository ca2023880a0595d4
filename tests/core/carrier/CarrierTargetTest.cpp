// The queue against real servers where targets exist, folder links loop, local folders hold
// hidden and odd entries, and a server sends less than it announced.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <set>

#include "CarrierRun.h"
#include "RealServers.h"
#include "core/carrier/CarrierQueue.h"
#include "core/settings/GlobalOptions.h"
#include "support/ScriptedFtpServer.h"

using namespace testsupport;
using namespace carriertest;

namespace {

// A queue of real carriers that records every line they log.
struct LoggedQueue {
  // Declared before queue, so it is built first and the queue is handed a finished object; a test
  // later sets QueueRetries on it after the queue exists.
  TGlobalOptions options;
  // The factory lambda makes a new threaded carrier on every call, so each carrier the queue
  // starts gets its own object.
  TCarrierQueue queue{[] { return std::make_unique<TThreadedFTPCarrier>(); }, options};
  QStringList lines;
  // Tests pass 1, 2 or 3 here.
  explicit LoggedQueue(int maxCarrier) {
    queue.SetMaxCarrier(maxCarrier);
    // The carry item is ignored; only the text is kept, because the tests look for exact log lines
    // in lines and print them all when an assertion fails.
    queue.OnLogLine = [this](const TFTPCarryItem*, const QString& line) { lines << line; };
  }
  // The destructor body runs before the members are destroyed, so the queue is shut down while
  // lines, which the log callback writes to through this, still exists.
  ~LoggedQueue() { queue.Shutdown(5000); }
  // Runs until nothing is queued or running (waiting items stay).
  bool Drain(int timeoutMs = 30000) {
    // RunQueue only starts the work; the Pump call then waits on the condition below until it
    // holds or timeoutMs runs out, and Drain returns Pump's result.
    queue.RunQueue();
    // Waiting rows are left out on purpose: an item parked on a "target exists" question neither
    // runs nor sits in the queue, so a drain can end while answers are still owed.
    return Pump([this] { return queue.Queue().empty() && queue.RunningCount() == 0; }, timeoutMs);
  }
  std::string Log() const { return lines.join('\n').toStdString(); }
  // One error message per failed row, newline-joined, so an assertion can print them all.
  std::string Failures() const {
    QStringList texts;
    for (const auto& row : queue.Fail()) texts << row.ErrorMessage;
    return texts.join('\n').toStdString();
  }
  // Returns the first waiting item whose FileName matches, or nullptr; the pointer is owned by the
  // queue's row and is what AnswerItems takes.
  const TFTPCarryItem* Waiting(const QString& name) const {
    for (const auto& row : queue.Waiting()) {
      if (row.Item->FileName == name) return row.Item.get();
    }
    return nullptr;
  }
  // Sorted because with several carriers the items finish in no fixed order.
  QStringList SuccessNames() const {
    QStringList names;
    for (const auto& row : queue.Success()) names << row.FileName;
    names.sort();
    return names;
  }
};

// Every file and folder below `root`, as relative paths; folders end in "/".
std::set<QString> TreeOf(const QString& root) {
  // Hidden and system entries are listed and "." and ".." skipped, so dot-files and pipes show up;
  // without a follow-links flag the iterator does not descend into linked folders.
  std::set<QString> entries;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    // For example root/L/a/f2.bin becomes "L/a/f2.bin", and the folder root/L/a becomes "L/a/"
    // below.
    const QString relative = QDir(root).relativeFilePath(info.filePath());
    entries.insert(info.isDir() ? relative + "/" : relative);
  }
  return entries;
}

// The target is stored as written and resolved from the link's own folder, so ".." in L/a/loop
// points at L; returns true only when symlink gives 0.
bool Link(const QString& target, const QString& path) {
  return ::symlink(target.toLocal8Bit().constData(), path.toLocal8Bit().constData()) == 0;
}

TEST(CarrierTargetsRealServers, FolderLinkLoopsAreWalkedOnceWithThreeCarriers) {
  ForEachServer([](const Peer& peer) {
    // Kept so the file carried through the file link can be compared with it.
    const QByteArray f1 = Pattern(3000, 1);
    ASSERT_TRUE(peer.Put("L/f1.bin", f1));
    ASSERT_TRUE(peer.Put("L/a/f2.bin", Pattern(2000, 2)));
    ASSERT_TRUE(peer.Put("L/a/b/f3.bin", Pattern(1000, 3)));
    ASSERT_TRUE(peer.Put("other/o.bin", Pattern(500, 4)));
    // Two links back up the tree, one to a folder beside it, one to a file.
    ASSERT_TRUE(Link("..", peer.root + "/L/a/loop"));
    ASSERT_TRUE(Link("../..", peer.root + "/L/a/b/up"));
    ASSERT_TRUE(Link("../../other", peer.root + "/L/a/ext"));
    ASSERT_TRUE(Link("../../f1.bin", peer.root + "/L/a/b/flink"));
    auto local = MakeTempDir("carrier-loop");

    LoggedQueue q(3);
    q.queue.AddItem(Download(peer, "/", "L", local->path(), -1, true));
    ASSERT_TRUE(q.Drain()) << q.Log();
    EXPECT_TRUE(q.queue.Fail().empty()) << q.Failures();
    EXPECT_TRUE(q.queue.Waiting().empty());
    // Neither loop link appears, ext arrives as a real folder holding o.bin, and flink arrives as
    // an ordinary file.
    const std::set<QString> expected{
        "L/",           "L/f1.bin",    "L/a/",     "L/a/f2.bin",    "L/a/b/",
        "L/a/b/f3.bin", "L/a/b/flink", "L/a/ext/", "L/a/ext/o.bin",
    };
    EXPECT_EQ(TreeOf(local->path()), expected) << q.Log();
    EXPECT_EQ(ReadFile(local->filePath("L/a/b/flink")), f1);
    // Four folders explored, five files carried.
    EXPECT_EQ(q.queue.Success().size(), 9u) << q.Log();
    // Both links resolve to /L itself, so both messages name /L as where they lead.
    for (const char* link : {"/L/a/loop", "/L/a/b/up"}) {
      EXPECT_TRUE(q.lines.contains(
          QString("~ [127.0.0.1]: Folder link [%1] leads to /L, the walk's top or above it; not "
                  "followed.")
              .arg(link)))
          << link << "\n"
          << q.Log();
    }
  });
}

// The cases below expect AboveTop to compare whole path parts: the top and its ancestors count
// ("/srv/" as "/srv"), while "/srv/Lx", "/sr", a deeper path and the empty path do not.
TEST(CarryOperation, TopClaimsAndWhatLiesAbove) {
  TCarryOperation op;
  EXPECT_FALSE(op.AboveTop("/"));  // no top yet
  op.SetTop("/srv/L");
  op.SetTop("/elsewhere");  // the first one stays
  EXPECT_EQ(op.Top(), "/srv/L");
  struct Case {
    const char* path;
    bool above;
  } cases[] = {{"/srv/L", true}, {"/srv", true},          {"/", true},
               {"/srv/", true},  {"/srv/L/a", false},     {"/srv/Lx", false},
               {"/sr", false},   {"/other/srv/L", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(op.AboveTop(c.path), c.above) << c.path;
  // The first Claim of a path succeeds and a second one of the same path fails, which is how each
  // folder is walked once; Walked reports only claimed paths.
  EXPECT_TRUE(op.Claim("/srv/L/a"));
  EXPECT_FALSE(op.Claim("/srv/L/a"));
  EXPECT_TRUE(op.Walked("/srv/L/a"));
  EXPECT_FALSE(op.Walked("/srv/L/b"));
}

TEST(CarrierTargetsRealServers, FoldersDeeperThanTheLimitAreNotExplored) {
  PyFtpdServer py;
  QString error;
  ASSERT_TRUE(py.Start(&error)) << error.toStdString();
  const Peer peer{"pyftpdlib", py.Port(), py.RootPath(), PyFtpdServer::User(),
                  PyFtpdServer::Password()};
  // A file at every level of a chain 70 folders deep below the top.
  QString path = "deep";
  // Levels 0 to 70 give 71 files, each holding its own level number, so a file landing at the
  // wrong depth shows up by its content.
  for (int level = 0; level <= 70; ++level) {
    ASSERT_TRUE(peer.Put(path + "/f.txt", QByteArray::number(level)));
    path += "/d";
  }
  auto local = MakeTempDir("carrier-deep");
  LoggedQueue q(3);
  q.queue.AddItem(Download(peer, "/", "deep", local->path(), -1, true));
  // A longer timeout, since more than 64 folders are listed one after another.
  ASSERT_TRUE(q.Drain(60000)) << q.Log();
  EXPECT_TRUE(q.queue.Fail().empty()) << q.Failures();
  // The top and 64 levels below it are walked, the 65th is not.
  QString levelPath = local->filePath("deep");
  // After the loop, levelPath names the folder one level past kMaxDepth, which must not exist
  // locally.
  for (int level = 0; level <= TCarryOperation::kMaxDepth; ++level) {
    ASSERT_EQ(ReadFile(levelPath + "/f.txt"), QByteArray::number(level)) << level;
    levelPath += "/d";
  }
  EXPECT_FALSE(QFileInfo::exists(levelPath)) << levelPath.toStdString();
  // Exactly one such message is expected: the chain is refused once, at the first folder past the
  // limit, and nothing below it is ever listed.
  EXPECT_EQ(q.lines.filter("folders deep; not followed.").size(), 1) << q.Log();
}

TEST(CarrierTargetsRealServers, ServerToServerWalkStopsAtLoopsAndAsksAboutExistingTargets) {
  PyFtpdServer::Options options;
  // Both servers get this option because a server-to-server copy moves the data between the two
  // servers rather than through the test.
  options.permitForeignAddresses = true;
  PyFtpdServer a, b;
  QString error;
  ASSERT_TRUE(a.Start(options, &error)) << error.toStdString();
  ASSERT_TRUE(b.Start(options, &error)) << error.toStdString();
  const Peer src{"a", a.Port(), a.RootPath(), PyFtpdServer::User(), PyFtpdServer::Password()};
  const Peer dest{"b", b.Port(), b.RootPath(), PyFtpdServer::User(), PyFtpdServer::Password()};
  const QByteArray f1 = Pattern(3000, 31);
  ASSERT_TRUE(src.Put("L/f1.bin", f1));
  ASSERT_TRUE(src.Put("L/a/b/f3.bin", Pattern(1000, 32)));
  ASSERT_TRUE(Link("..", src.root + "/L/a/loop"));
  ASSERT_TRUE(Link("../..", src.root + "/L/a/b/up"));
  // A fresh item is built on each call because AddItem takes ownership of it; the two sides differ
  // only in port, and the item is a folder named L under "/" on both.
  const auto copy = [&] {
    auto item = std::make_unique<TFTPCarryItem>();
    item->IsFolder = 1;
    item->Direction = carryServerToServer;
    item->FileName = "L";
    item->Source.Host = item->Destination.Host = "127.0.0.1";
    item->Source.Port = QString::number(src.port);
    item->Destination.Port = QString::number(dest.port);
    item->Source.User = item->Destination.User = PyFtpdServer::User();
    item->Source.Password = item->Destination.Password = PyFtpdServer::Password();
    item->SrcPath = item->DestPath = "/";
    item->SrcTransferType = item->DestTransferType = ftpTypeBinary;
    return item;
  };
  LoggedQueue q(3);
  q.queue.AddItem(copy());
  ASSERT_TRUE(q.Drain()) << q.Log();
  EXPECT_TRUE(q.queue.Fail().empty()) << q.Failures();
  // The destination gets real folders and files only: the two loop links are not copied.
  EXPECT_EQ(TreeOf(dest.root),
            (std::set<QString>{"L/", "L/f1.bin", "L/a/", "L/a/b/", "L/a/b/f3.bin"}))
      << q.Log();
  EXPECT_TRUE(ReadFile(dest.root + "/L/f1.bin") == f1);
  EXPECT_EQ(q.lines.filter("the walk's top or above it; not followed.").size(), 2) << q.Log();

  // Again onto the copy: both files wait with the destination's facts.
  q.queue.AddItem(copy());
  ASSERT_TRUE(q.Drain()) << q.Log();
  // On the second run both files already exist on b, so both wait instead of failing.
  ASSERT_EQ(q.queue.Waiting().size(), 2u) << q.Failures();
  for (const auto& row : q.queue.Waiting()) {
    // The target is on server b, and its size equals the source's because the first run made an
    // identical copy.
    EXPECT_TRUE(row.Question.TargetIsRemote);
    EXPECT_TRUE(row.Question.Target.startsWith("/L/")) << row.Question.Target.toStdString();
    EXPECT_EQ(row.Question.TargetFacts.Size, row.Question.SourceFacts.Size);
  }
  // f1.bin on b becomes 7 bytes against the source's 3000, while f3.bin keeps its size.
  ASSERT_TRUE(WriteFile(dest.root + "/L/f1.bin", "changed"));
  // An empty item list with apply-to-all set answers every waiting row: f1.bin differs in size and
  // is overwritten, and f3.bin has the same size and is skipped.
  q.queue.AnswerItems({}, {TTargetExistsChoice::OverwriteIfSizeDiffers, true});
  ASSERT_TRUE(q.Drain()) << q.Log();
  EXPECT_TRUE(q.queue.Waiting().empty());
  EXPECT_TRUE(q.queue.Fail().empty()) << q.Failures();
  EXPECT_TRUE(ReadFile(dest.root + "/L/f1.bin") == f1);
  EXPECT_TRUE(
      q.lines.contains("~ [127.0.0.1]: /L/a/b/f3.bin: skipped: target exists (the target "
                       "has the same size)"))
      << q.Log();
}

TEST(CarrierTargetsRealServers, UploadExploreCarriesHiddenEntriesAndNoLocalLinkLoops) {
  ForEachServer([](const Peer& peer) {
    auto local = MakeTempDir("carrier-hidden");
    const QString up = local->filePath("up");
    // Covers a hidden file, a hidden folder holding another hidden file and a deeper folder, and
    // an empty file.
    const std::vector<std::pair<QString, QByteArray>> files = {
        {"plain.txt", "plain"},           {".hidden", Pattern(777, 5)},
        {".hdir/.inner", Pattern(10, 6)}, {".hdir/deeper/x.bin", Pattern(20000, 7)},
        {"sub/y.bin", QByteArray()},
    };
    for (const auto& [path, bytes] : files) ASSERT_TRUE(WriteFile(up + "/" + path, bytes));
    // Written outside "up", so anything from "elsewhere" on the server can only have come through
    // a link.
    ASSERT_TRUE(WriteFile(local->filePath("elsewhere/e.txt"), "elsewhere"));
    // A folder link (even one back into the tree) is not walked; a file link goes as a file.
    ASSERT_TRUE(Link("../elsewhere", up + "/dirlink"));
    ASSERT_TRUE(Link("..", up + "/sub/back"));
    ASSERT_TRUE(Link("../elsewhere/e.txt", up + "/filelink"));
    ASSERT_TRUE(Link("nothing-here", up + "/broken"));
    // mkfifo makes a named pipe; reading it would block, and it is expected to be refused as not a
    // regular file.
    ASSERT_EQ(::mkfifo((up + "/pipe").toLocal8Bit().constData(), 0600), 0);
    // A name that would end its STOR early and send the rest as a command of its own.
    ASSERT_TRUE(WriteFile(up + "/x\r\nDELE plain.txt", "hostile"));
    QDir(peer.root).mkdir("in");
    QFile::setPermissions(peer.root + "/in", QFile::Permissions(0x7777));

    LoggedQueue q(2);
    q.queue.AddItem(Upload(peer, local->path(), "up", "/in/", true));
    ASSERT_TRUE(q.Drain()) << q.Log();
    // Besides the real files, only the folders and filelink are expected; dirlink, sub/back,
    // broken, the pipe and the line-break name must be absent.
    std::set<QString> expected{"up/", "up/.hdir/", "up/.hdir/deeper/", "up/sub/", "up/filelink"};
    for (const auto& [path, bytes] : files) expected.insert("up/" + path);
    EXPECT_EQ(TreeOf(peer.root + "/in"), expected) << q.Log();
    for (const auto& [path, bytes] : files) {
      // Compared byte for byte, including the empty y.bin, which must arrive as an empty file.
      EXPECT_TRUE(ReadFile(peer.root + "/in/up/" + path) == bytes) << path.toStdString();
    }
    EXPECT_EQ(ReadFile(peer.root + "/in/up/filelink"), "elsewhere");
    // The pipe, the broken link and the name with a line break are named as not carried;
    // nothing else failed, and plain.txt is still there.
    QStringList failed;
    for (const auto& row : q.queue.Fail()) failed << row.ErrorMessage;
    failed.sort();
    // The expected message shows the line break as the escaped characters \r\n rather than as a
    // real break; sorting keeps the comparison independent of carrier order.
    EXPECT_EQ(failed,
              (QStringList{Slash(up) + "broken: broken link; not carried",
                           Slash(up) + "pipe: not a regular file; not carried",
                           Slash(up) + "x\\r\\nDELE plain.txt: the name contains a line break; "
                                       "not carried"}));
    // Both folder links are reported with their full local path, the one outside the tree and the
    // one leading back into it alike.
    for (const char* link : {"dirlink", "sub/back"}) {
      EXPECT_TRUE(q.lines.contains(QString("~ [127.0.0.1]: Folder link [%1] not followed: local "
                                           "links go as files only.")
                                       .arg(up + "/" + link)))
          << link << "\n"
          << q.Log();
    }
  });
}

TEST(CarrierTargetsRealServers, ExistingLocalTargetsWaitAndAnswersDoWhatTheySay) {
  ForEachServer([](const Peer& peer) {
    auto local = MakeTempDir("carrier-exists");
    const QStringList names{"a.bin", "b.bin", "c.bin", "d.bin", "e.bin", "f.bin"};
    std::map<QString, QByteArray> remote;
    for (int i = 0; i < names.size(); ++i) {
      // Sizes run from 4000 to 9000 bytes, so every remote file differs from its short local "old"
      // copy.
      remote[names[i]] = Pattern(4000 + i * 1000, 10 + i);
      ASSERT_TRUE(peer.Put("w/" + names[i], remote[names[i]]));
    }
    // All but b.bin exist here, with other bytes.
    for (const QString& name : names) {
      if (name != "b.bin") {
        // Each local copy is "old " plus the name, 4 + 5 = 9 bytes for these names, which the
        // TargetFacts size check below relies on.
        ASSERT_TRUE(WriteFile(local->filePath(name), "old " + name.toUtf8()));
      }
    }

    LoggedQueue q(3);
    for (const QString& name : names) {
      // Each item is given the remote size, so the question can carry the source's facts.
      q.queue.AddItem(Download(peer, "/w/", name, local->path(), remote[name].size()));
    }
    ASSERT_TRUE(q.Drain()) << q.Log();
    // b.bin came; the others wait, untouched, with what the question needs.
    EXPECT_TRUE(q.queue.Fail().empty()) << q.Failures();
    EXPECT_EQ(q.SuccessNames(), QStringList{"b.bin"});
    EXPECT_TRUE(ReadFile(local->filePath("b.bin")) == remote["b.bin"]);
    ASSERT_EQ(q.queue.Waiting().size(), 5u);
    for (const auto& row : q.queue.Waiting()) {
      const QString name = row.Item->FileName;
      SCOPED_TRACE(name.toStdString());
      EXPECT_EQ(row.Question.Target, local->filePath(name));
      // The question names the source as host plus remote path.
      EXPECT_EQ(row.Question.Source, "127.0.0.1/w/" + name);
      EXPECT_FALSE(row.Question.TargetIsRemote);
      EXPECT_TRUE(row.Question.CanResume);
      EXPECT_EQ(row.Question.TargetFacts.Size, 4 + name.size());
      EXPECT_EQ(row.Question.SourceFacts.Size, remote[name].size());
      EXPECT_TRUE(row.Question.TargetFacts.Modified.isValid());
      EXPECT_TRUE(row.Question.SourceFacts.Modified.isValid());
      EXPECT_EQ(ReadFile(local->filePath(name)), "old " + name.toUtf8());
    }

    // Answers the one named item, not all of them unless `all` is set, then runs the queue until
    // the reply has taken effect.
    const auto answer = [&](const QString& name, TTargetExistsChoice choice, bool all = false) {
      q.queue.AnswerItems({q.Waiting(name)}, {choice, all});
      return q.Drain();
    };
    ASSERT_TRUE(answer("a.bin", TTargetExistsChoice::Overwrite)) << q.Log();
    EXPECT_TRUE(ReadFile(local->filePath("a.bin")) == remote["a.bin"]);
    ASSERT_TRUE(answer("c.bin", TTargetExistsChoice::Skip)) << q.Log();
    EXPECT_EQ(ReadFile(local->filePath("c.bin")), "old c.bin");
    EXPECT_TRUE(q.lines.contains(
        QString("~ [127.0.0.1]: %1: skipped: target exists").arg(local->filePath("c.bin"))))
        << q.Log();
    // Rename keeps the old file and writes the download beside it as "d (2).bin".
    ASSERT_TRUE(answer("d.bin", TTargetExistsChoice::Rename)) << q.Log();
    EXPECT_EQ(ReadFile(local->filePath("d.bin")), "old d.bin");
    EXPECT_TRUE(ReadFile(local->filePath("d (2).bin")) == remote["d.bin"]);
    // Apply to all: e.bin and f.bin both, though only e.bin was named.
    ASSERT_TRUE(answer("e.bin", TTargetExistsChoice::Overwrite, true)) << q.Log();
    EXPECT_TRUE(q.queue.Waiting().empty());
    for (const char* name : {"e.bin", "f.bin"}) {
      EXPECT_TRUE(ReadFile(local->filePath(name)) == remote[name]) << name;
    }
    EXPECT_TRUE(q.queue.Fail().empty()) << q.Failures();
    // names is already in alphabetical order, so it matches the sorted success list only when all
    // six items have succeeded.
    EXPECT_EQ(q.SuccessNames(), names);
    // Skip wrote nothing, not even a renamed copy.
    EXPECT_FALSE(QFileInfo::exists(local->filePath("c (2).bin")));
  });
}

TEST(CarrierTargetsRealServers, StandingAnswerMakesNoItemWaitAndUploadsAskAboutRemoteTargets) {
  PyFtpdServer py;
  QString error;
  ASSERT_TRUE(py.Start(&error)) << error.toStdString();
  const Peer peer{"pyftpdlib", py.Port(), py.RootPath(), PyFtpdServer::User(),
                  PyFtpdServer::Password()};
  auto local = MakeTempDir("carrier-standing");
  const QByteArray fresh = Pattern(9000, 20);
  ASSERT_TRUE(peer.Put("s/n.bin", fresh));
  ASSERT_TRUE(peer.Put("s/u.bin", "remote copy"));
  ASSERT_TRUE(WriteFile(local->filePath("n.bin"), "old"));
  const QByteArray upBytes = Pattern(6000, 21);
  ASSERT_TRUE(WriteFile(local->filePath("u.bin"), upBytes));

  LoggedQueue q(2);
  // An upload onto an existing server file asks, with the server's facts.
  q.queue.AddItem(Upload(peer, local->path(), "u.bin", "/s/"));
  ASSERT_TRUE(q.Drain()) << q.Log();
  // Only one row is expected, so a wrong count prints both the failures and the log.
  ASSERT_EQ(q.queue.Waiting().size(), 1u) << q.Failures() << q.Log();
  const TTargetExistsQuestion& asked = q.queue.Waiting()[0].Question;
  EXPECT_TRUE(asked.TargetIsRemote);
  EXPECT_EQ(asked.Target, "/s/u.bin");
  // "remote copy" is 11 bytes, the size the server reports for the existing file.
  EXPECT_EQ(asked.TargetFacts.Size, 11);
  EXPECT_EQ(asked.SourceFacts.Size, upBytes.size());
  EXPECT_EQ(ReadFile(peer.root + "/s/u.bin"), "remote copy");
  // On the server, Rename also leaves the existing file alone and stores the upload as "u
  // (2).bin".
  q.queue.AnswerItems({q.Waiting("u.bin")}, {TTargetExistsChoice::Rename, false});
  ASSERT_TRUE(q.Drain()) << q.Log();
  EXPECT_EQ(ReadFile(peer.root + "/s/u.bin"), "remote copy");
  EXPECT_TRUE(ReadFile(peer.root + "/s/u (2).bin") == upBytes);

  // With a standing answer nothing waits.
  q.queue.SetStandingAnswer(TTargetExistsChoice::Overwrite);
  q.queue.AddItem(Download(peer, "/s/", "n.bin", local->path(), fresh.size()));
  q.queue.AddItem(Upload(peer, local->path(), "u.bin", "/s/"));
  ASSERT_TRUE(q.Drain()) << q.Log();
  EXPECT_TRUE(q.queue.Waiting().empty());
  EXPECT_TRUE(q.queue.Fail().empty()) << q.Failures();
  EXPECT_TRUE(ReadFile(local->filePath("n.bin")) == fresh);
  EXPECT_TRUE(ReadFile(peer.root + "/s/u.bin") == upBytes);
}

TEST(CarrierTargets, ShortTransferFailsTheItemWithTheFileNamed) {
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
  // SIZE announces 1048576 bytes, yet RETR sends 59 and still ends with 226, so the item must be
  // failed by comparing the two counts.
  server.Always("SIZE", "213 1048576\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  // 59 bytes of the 1048576 announced, and a 226 as if all went well.
  server.Always(
      "RETR", ScriptedReply("150 Sending.\r\n").DataSend(QByteArray(59, 'x')).Send("226 Ok.\r\n"));
  auto local = MakeTempDir("carrier-short");
  LoggedQueue q(1);
  // One try: what the failure says, not how the queue retries it (a server that always
  // sends too little would be tried again).
  q.options.QueueRetries = 0;
  // The first try passes -1 as the size and the second passes 100; everything else about the item
  // is the same.
  const auto download = [&local](quint16 port, qint64 size) {
    auto item = std::make_unique<TFTPCarryItem>();
    item->FileName = "c.bin";
    item->Source.Host = "127.0.0.1";
    item->Source.Port = QString::number(port);
    item->Source.User = "u";
    item->Source.Password = "p";
    item->SrcPath = "/multi/b/";
    item->DestPath = Slash(local->path());
    item->SrcTransferType = ftpTypeBinary;
    item->FileSize = size;
    return item;
  };
  q.queue.AddItem(download(server.Port(), -1));
  ASSERT_TRUE(q.Drain()) << q.Log();
  ASSERT_EQ(q.queue.Fail().size(), 1u) << q.Log();
  const QString text = q.queue.Fail()[0].ErrorMessage;
  // The error begins with the full remote path of the file and mentions the 59 bytes that arrived.
  EXPECT_TRUE(text.startsWith("/multi/b/c.bin: ")) << text.toStdString();
  EXPECT_TRUE(text.contains("59")) << text.toStdString();
  // The log's last word on the item names it too.
  EXPECT_TRUE(q.lines.contains("! [127.0.0.1]: " + text)) << q.Log();
  EXPECT_TRUE(q.queue.Success().empty());
  // Nothing under the real name; the partial data waits in the ".part" file.
  EXPECT_FALSE(QFileInfo::exists(local->filePath("c.bin")));
  // The 59 bytes stay in c.bin.part, which the next try picks up.
  EXPECT_EQ(ReadFile(local->filePath("c.bin.part")), QByteArray(59, 'x'));

  // The next try continues it where the server can restart, and only then the name appears.
  ScriptedFtpServer again;
  again.AnswerLogins();
  again.Always("CWD", "250 Ok.\r\n");
  again.Always("QUIT", "221 Bye.\r\n");
  // This server reports 100 bytes and accepts REST; 59 bytes already held plus 41 sent make the
  // 100.
  again.Always("SIZE", "213 100\r\n");
  again.Always("REST", "350 Restarting.\r\n");
  again.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  again.Always("RETR",
               ScriptedReply("150 Sending.\r\n").DataSend(QByteArray(41, 'y')).Send("226 Ok.\r\n"));
  q.queue.AddItem(download(again.Port(), 100));
  ASSERT_TRUE(q.Drain()) << q.Log();
  ASSERT_EQ(q.queue.Success().size(), 1u) << q.Log();
  // REST 59 shows the restart offset was taken from the size of the ".part" file.
  EXPECT_TRUE(again.Received().contains("REST 59")) << q.Log();
  EXPECT_EQ(ReadFile(local->filePath("c.bin")), QByteArray(59, 'x') + QByteArray(41, 'y'));
  // Once the transfer is complete, the data sits under the real name and no ".part" file is left.
  EXPECT_FALSE(QFileInfo::exists(local->filePath("c.bin.part")));
}

// A server that cannot tell whether a file is there (no SIZE, no MDTM) never has it replaced
// without a question; one whose SIZE says "no such file" takes the upload at once.
TEST(CarrierTargets, AnUploadTargetTheServerCannotVouchForIsAskedAbout) {
  auto local = MakeTempDir("carrier-cannot-tell");
  ASSERT_TRUE(WriteFile(local->filePath("u.bin"), "payload"));
  // With both SIZE and MDTM answering 502, the carrier cannot tell whether u.bin exists, so the
  // item waits; a 550 to SIZE means no such file, so the upload goes ahead.
  const struct {
    const char* size;
    bool waits;
  } cases[] = {{"502 Command not implemented.\r\n", true}, {"550 No such file.\r\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    ScriptedFtpServer server;
    server.AnswerLogins();
    server.Always("CWD", "250 Ok.\r\n");
    server.Always("QUIT", "221 Bye.\r\n");
    server.Always("SIZE", c.size);
    server.Always("MDTM", "502 Command not implemented.\r\n");
    server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
    server.Always("STOR", ScriptedReply("150 Send it.\r\n").DataReceive().Send("226 Ok.\r\n"));
    LoggedQueue q(1);
    auto item = std::make_unique<TFTPCarryItem>();
    item->Direction = carryUpload;
    item->FileName = "u.bin";
    item->Destination.Host = "127.0.0.1";
    item->Destination.Port = QString::number(server.Port());
    item->Destination.User = "u";
    item->Destination.Password = "p";
    item->SrcPath = Slash(local->path());
    item->DestPath = "/up/";
    item->DestTransferType = ftpTypeBinary;
    // "payload" is 7 bytes.
    item->FileSize = 7;
    q.queue.AddItem(std::move(item));
    ASSERT_TRUE(q.Drain()) << q.Log();
    // The two checks together require exactly one outcome: either the item waits and no STOR is
    // sent, or STOR is sent and nothing waits.
    EXPECT_EQ(q.Waiting("u.bin") != nullptr, c.waits) << q.Log();
    EXPECT_EQ(server.Received().contains("STOR /up/u.bin"), !c.waits) << q.Log();
    if (!c.waits) {
      // The bytes the server received must be exactly the local file's content.
      EXPECT_EQ(server.ReceivedData(), "payload");
    }
  }
}

}  // namespace
