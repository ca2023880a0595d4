// A carrier's request takes its item when it is called and hands its results back only in its
// done hand-over, also when a done handler starts the next request on the same worker.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "CarrierRun.h"
#include "RealServers.h"
#include "core/carrier/ThreadedFTPCarrier.h"
#include "support/PyFtpdServer.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using namespace testsupport;
using namespace carriertest;

namespace {

struct PyPeer {
  PyFtpdServer server;
  Peer peer;
  bool Start() {
    QString error;
    if (!server.Start(&error)) {
      ADD_FAILURE() << error.toStdString();
      return false;
    }
    peer = Peer{"pyftpdlib", server.Port(), server.RootPath(), PyFtpdServer::User(),
                PyFtpdServer::Password()};
    return true;
  }
};

// On the scripted server, so that the thread sanitizer run covers it.
TEST(CarrierRequests, ARequestKeepsTheItemItWasCalledFor) {
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  for (const char* name : {"/d/a.bin", "/d/b.bin", "/e/c.bin"}) {
    const QByteArray path(name);
    server.Always("RETR " + QString::fromLatin1(path),
                  ScriptedReply("150 Sending.\r\n").DataSend(path.right(5)).Send("226 Ok.\r\n"));
  }
  auto here = MakeTempDir("request-here");
  auto elsewhere = MakeTempDir("request-elsewhere");

  CarrierRun run;
  TThreadedFTPCarrier& c = run.carrier;
  run.FromServer(server.Port(), "u", "p");
  c.FileName = "a.bin";
  c.FileSize = 5;
  c.SrcPath = "/d/";
  c.DestPath = Slash(here->path());
  int done = 0;
  QList<int> results;
  c.OnCarryDone = [&] {
    results << c.LastResult;
    if (++done > 1) return;
    // The next item goes to the worker that is still waiting in this hand-over; the carrier is
    // then set up for something else before the worker could start it.
    c.FileName = "b.bin";
    c.CarryDownload();
    c.FileName = "c.bin";
    c.SrcPath = "/e/";
    c.DestPath = Slash(elsewhere->path());
    c.Source.User = "nobody";
    c.Source.Password = "wrong";
  };
  c.CarryDownload();
  ASSERT_TRUE(Pump([&] { return done == 2; }, 20000)) << run.Log();
  EXPECT_EQ(results, QList<int>({0, 0})) << c.LastError.toStdString() << run.Log();
  EXPECT_EQ(ReadFile(here->filePath("a.bin")), "a.bin");
  EXPECT_EQ(ReadFile(here->filePath("b.bin")), "b.bin");
  EXPECT_FALSE(QFileInfo::exists(here->filePath("c.bin")));
  EXPECT_TRUE(QDir(elsewhere->path()).isEmpty());
  // The second item ran on the first one's login, with the logins it was called with.
  const QStringList received = server.Received();
  EXPECT_TRUE(received.contains("RETR /d/b.bin")) << received.join('\n').toStdString();
  EXPECT_FALSE(received.contains("RETR /e/c.bin"));
  EXPECT_EQ(received.count("USER u"), 1);
  EXPECT_FALSE(received.contains("USER nobody"));
}

TEST(CarrierRequests, ResultsArriveOnlyInTheirOwnHandOver) {
  PyPeer py;
  ASSERT_TRUE(py.Start());
  ASSERT_TRUE(py.peer.Put("d/x.txt", "new x"));
  ASSERT_TRUE(py.peer.Put("d/y.txt", "y"));
  ASSERT_TRUE(py.peer.Put("d/sub/z.txt", "z"));
  auto local = MakeTempDir("request-results");
  ASSERT_TRUE(WriteFile(local->filePath("x.txt"), "old"));

  CarrierRun run;
  TThreadedFTPCarrier& c = run.carrier;
  py.peer.Source(c);
  c.FileName = "d";
  c.SrcPath = "/";
  c.DestPath = Slash(local->path());
  struct Seen {
    int result = -1;
    QString error;
    size_t explored = 0;
    QString questionTarget;
    QByteArray target;  // x.txt here, as the hand-over found it
  };
  QList<Seen> seen;
  std::vector<std::unique_ptr<TFTPCarryItem>> walked;
  const auto record = [&] {
    seen << Seen{c.LastResult, c.LastError, c.ExploredItems.size(), c.LastQuestion.Target,
                 ReadFile(local->filePath("x.txt"))};
  };
  bool finished = false;
  c.OnExploreDone = [&] {
    record();
    walked = c.TakeExploredItems();
    // x.txt exists here: the item asks.
    c.FileName = "x.txt";
    c.SrcPath = "/d/";
    c.IfExists = TTargetExistsChoice::Ask;
    c.CarryDownload();
  };
  c.OnCarryDone = [&] {
    record();
    if (seen.size() == 2) {
      c.IfExists = TTargetExistsChoice::Overwrite;
      c.CarryDownload();
      return;
    }
    finished = true;
  };
  c.ExploreDownload();
  // Between the hand-overs the carrier shows the state its request started with.
  bool leaked = false;
  ASSERT_TRUE(Pump(
      [&] {
        if (finished) return true;
        if (c.LastResult != 0 || !c.LastError.isEmpty() || !c.ExploredItems.empty() ||
            !c.LastQuestion.Target.isEmpty())
          leaked = true;
        return false;
      },
      20000))
      << run.Log();
  EXPECT_FALSE(leaked);
  ASSERT_EQ(seen.size(), 3);
  EXPECT_EQ(seen[0].result, 0) << seen[0].error.toStdString();
  EXPECT_EQ(seen[0].explored, 3u);
  EXPECT_EQ(walked.size(), 3u);
  EXPECT_TRUE(c.ExploredItems.empty());
  EXPECT_EQ(seen[1].result, ICarrier::kCarryNeedsAnswer);
  EXPECT_EQ(seen[1].explored, 0u);
  EXPECT_EQ(seen[1].questionTarget, local->filePath("x.txt"));
  EXPECT_EQ(seen[1].target, "old");
  // The answer's request: no question of the one before it.
  EXPECT_EQ(seen[2].result, 0) << seen[2].error.toStdString();
  EXPECT_TRUE(seen[2].questionTarget.isEmpty());
  EXPECT_EQ(seen[2].target, "new x");
}

}  // namespace
