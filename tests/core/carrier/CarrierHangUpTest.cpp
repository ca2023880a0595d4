// Carriers against servers that hang up at any point or list hostile names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "CarrierRun.h"
#include "core/carrier/CarrierQueue.h"
#include "core/settings/GlobalOptions.h"
#include "support/ScriptedFtpServer.h"

using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

const QByteArray kPasv = "227 Entering Passive Mode ({PASV}).\r\n";

// Answers every case needs besides its script: the logins, CWD, QUIT, and 550 to SIZE and MDTM.
void StandingAnswers(ScriptedFtpServer& server) {
  server.AnswerLogins();
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
  // No target there yet: a server that cannot tell would make the item wait for an answer.
  server.Always("SIZE", "550 No such file.\r\n");
  server.Always("MDTM", "550 No such file.\r\n");
}

// Both sides point at the one scripted server with the same login; ConnectRetry 2 gives the two
// attempts counted in the greeting case.
void Point(TThreadedFTPCarrier& c, const ScriptedFtpServer& server, const QString& local) {
  c.Source.Host = c.Destination.Host = "127.0.0.1";
  c.Source.Port = c.Destination.Port = QString::number(server.Port());
  c.Source.User = c.Destination.User = "bob";
  c.Source.Password = c.Destination.Password = "secret";
  c.ConnectRetry = 2;
  c.FileName = "f.bin";
  c.SrcPath = "/pub/";
  // Downloads land in a folder of their own: the upload's source must not be their target.
  c.DestPath = local + QDir::separator() + "down" + QDir::separator();
}

// Each case cuts the connection at a different step; the item must end exactly once, failed, with
// an error text.
TEST(CarrierHangUp, EveryCutEndsTheItemOnceAsFailed) {
  struct Case {
    const char* what;
    TCarryRequest request;
    bool greetingHangsUp;
    // greetingHangsUp makes the greeting itself close the connection; script holds the replies
    // given for the listed commands before the standing answers apply.
    std::vector<std::pair<QString, ScriptedReply>> script;
  };
  const std::vector<Case> cases = {
      {"after the greeting", TCarryRequest::CarryDownload, true, {}},
      {"after PASS",
       TCarryRequest::CarryDownload,
       false,
       {{"USER", "331 Password required.\r\n"},
        {"PASS", ScriptedReply("230 Logged in.\r\n").HangUp()}}},
      {"after TYPE",
       TCarryRequest::CarryDownload,
       false,
       {{"USER", "331 Password required.\r\n"},
        {"PASS", "230 Logged in.\r\n"},
        {"TYPE", ScriptedReply("200 Ok.\r\n").HangUp()}}},
      {"after PASV",
       TCarryRequest::CarryDownload,
       false,
       {{"PASV", ScriptedReply(kPasv).HangUp()}}},
      {"after the 150 of RETR",
       TCarryRequest::CarryDownload,
       false,
       {{"PASV", kPasv}, {"RETR", ScriptedReply("150 Opening.\r\n").HangUp()}}},
      {"in the middle of the data",
       TCarryRequest::CarryDownload,
       false,
       {{"PASV", kPasv},
        {"RETR", ScriptedReply("150 Opening.\r\n").DataSend(QByteArray(3000, 'x')).HangUp()}}},
      {"after the 150 of LIST",
       TCarryRequest::ExploreDownload,
       false,
       {{"PASV", kPasv}, {"LIST", ScriptedReply("150 Listing.\r\n").HangUp()}}},
      {"after the 150 of STOR",
       TCarryRequest::CarryUpload,
       false,
       {{"PASV", kPasv}, {"STOR", ScriptedReply("150 Send it.\r\n").HangUp()}}},
  };
  // One folder serves every case: f.bin (4000 bytes) is the upload source, and down/ receives the
  // downloads.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    QFile up(dir.filePath("f.bin"));
    ASSERT_TRUE(up.open(QIODevice::WriteOnly));
    up.write(QByteArray(4000, 'u'));
  }
  ASSERT_TRUE(QDir(dir.path()).mkdir("down"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(dir.filePath("down/f.bin"));  // what an earlier cut may have left
    ScriptedFtpServer server;
    if (c.greetingHangsUp) server.SetGreeting(ScriptedReply("220 Ready.\r\n").HangUp());
    for (const auto& [prefix, reply] : c.script) server.Expect(prefix, reply);
    StandingAnswers(server);
    CarrierRun run;
    int doneCount = 0;
    // Carry and explore share one counter, so a second report from either path is caught.
    run.carrier.OnCarryDone = run.carrier.OnExploreDone = [&] {
      ++doneCount;
      run.done = true;
    };
    Point(run.carrier, server, dir.path());
    // An upload reverses the sides: the local folder is the source and /pub/ the destination.
    if (c.request == TCarryRequest::CarryUpload) {
      run.carrier.SrcPath = dir.path() + QDir::separator();
      run.carrier.DestPath = "/pub/";
    }
    // Run must come back true within the 15000 ms limit.
    ASSERT_TRUE(run.Run(c.request, 15000));
    // The predicate is never true, so this only pumps events for 200 ms, giving a late second done
    // event time to be counted.
    Pump([] { return false; }, 200);  // room for a second done event
    EXPECT_EQ(doneCount, 1);
    EXPECT_EQ(run.carrier.LastResult, 1) << run.Log();
    EXPECT_FALSE(run.carrier.LastError.isEmpty());
    if (c.greetingHangsUp) {
      EXPECT_EQ(server.ConnectionCount(), 2);  // ConnectRetry attempts
    }
  }
}

// The listing offers a name with "../": it must fail on its own while good.txt still downloads
// into evil/.
TEST(CarrierHangUp, HostileNamesBecomeFailedItemsAndNothingLeavesTheFolder) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString downloads = root.filePath("downloads");
  ASSERT_TRUE(QDir().mkpath(downloads));
  ScriptedFtpServer server;
  StandingAnswers(server);
  server.Always("PASV", kPasv);
  // The folder's listing holds one name that climbs out of the folder and one plain name.
  server.Expect("LIST", ScriptedReply("150 Listing.\r\n")
                            .DataSend("-rw-r--r--   1 u g   5 Jan 01  2024 ../escape.bin\r\n"
                                      "-rw-r--r--   1 u g   5 Jan 01  2024 good.txt\r\n")
                            .Send("226 Done.\r\n"));
  server.Always("RETR", ScriptedReply("150 Sending.\r\n").DataSend("hello").Send("226 Sent.\r\n"));
  TGlobalOptions options;
  TCarrierQueue queue([] { return std::make_unique<TThreadedFTPCarrier>(); }, options);
  auto folder = std::make_unique<TFTPCarryItem>();
  folder->IsFolder = 1;
  folder->Direction = carryDownload;
  folder->FileName = "evil";
  folder->Source.Host = "127.0.0.1";
  folder->Source.Port = QString::number(server.Port());
  folder->Source.User = "bob";
  folder->Source.Password = "secret";
  folder->SrcPath = "/";
  folder->DestPath = downloads + QDir::separator();
  queue.AddItem(std::move(folder));
  queue.RunQueue();
  ASSERT_TRUE(Pump([&] { return queue.RunningCount() == 0 && queue.Queue().empty(); }, 20000));
  ASSERT_EQ(queue.Fail().size(), 1u);
  EXPECT_EQ(queue.Fail()[0].Item->FileName, "../escape.bin");
  EXPECT_EQ(queue.Fail()[0].ErrorMessage,
            "Unsafe file name from the server skipped: [../escape.bin]");
  // Two successes: the explore of the folder and the good.txt download.
  EXPECT_EQ(queue.Success().size(), 2u);  // the explore and good.txt
  // Nothing may appear in the root above the downloads folder.
  EXPECT_FALSE(QFile::exists(root.filePath("escape.bin")));
  QFile good(QDir(downloads).filePath("evil/good.txt"));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  EXPECT_EQ(good.readAll(), "hello");
  // Sent again, the refused item fails again without touching the server.
  const int connections = server.ConnectionCount();
  // Resubmitting the refused item must fail it again with no new connection, so the name is
  // refused before any connection is made.
  queue.ResubmitItems({queue.Fail()[0].Item.get()});
  ASSERT_TRUE(Pump([&] { return queue.RunningCount() == 0 && queue.Queue().empty(); }, 10000));
  ASSERT_EQ(queue.Fail().size(), 1u);
  EXPECT_EQ(server.ConnectionCount(), connections);
  EXPECT_FALSE(QFile::exists(root.filePath("escape.bin")));
}

TEST(CarrierHangUp, AQueuedFolderUploadFailsANameWithALineBreakAndCarriesTheRest) {
  QTemporaryDir local;
  ASSERT_TRUE(local.isValid());
  // The name holds CR LF followed by a command; sent raw on the control connection, the server
  // would read a separate DELE.
  const QString evil = "evil\r\nDELE keep.txt";
  for (const QString& name : {QString("a.txt"), evil, QString("sub/b.txt")}) {
    // Makes the parent folder first, so sub/b.txt has its subfolder.
    QDir().mkpath(QFileInfo(local.filePath("up/" + name)).absolutePath());
    QFile file(local.filePath("up/" + name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bytes");
  }
  ScriptedFtpServer server;
  StandingAnswers(server);
  server.Always("PASV", kPasv);
  // DataReceive takes the uploaded bytes before the 226 is sent.
  server.Always("STOR", ScriptedReply("150 Send it.\r\n").DataReceive().Send("226 Ok.\r\n"));
  TGlobalOptions options;
  TCarrierQueue queue([] { return std::make_unique<TThreadedFTPCarrier>(); }, options);
  auto folder = std::make_unique<TFTPCarryItem>();
  folder->IsFolder = 1;
  folder->Direction = carryUpload;
  folder->FileName = "up";
  folder->SrcPath = local.path() + QDir::separator();
  folder->Destination.Host = "127.0.0.1";
  folder->Destination.Port = QString::number(server.Port());
  folder->Destination.User = "bob";
  folder->Destination.Password = "secret";
  folder->DestPath = "/";
  queue.SetMaxCarrier(1);  // the scripted server serves one connection at a time
  QStringList log;
  queue.OnLogLine = [&](const TFTPCarryItem*, const QString& line) { log << line; };
  queue.AddItem(std::move(folder));
  queue.RunQueue();
  ASSERT_TRUE(Pump([&] { return queue.RunningCount() == 0 && queue.Queue().empty(); }, 20000))
      << log.join('\n').toStdString() << server.Received().join('|').toStdString();
  const QStringList received = server.Received();
  // No DELE and exactly two STOR, for a.txt and sub/b.txt: the bad name never went out while the
  // rest were carried.
  EXPECT_TRUE(received.filter("DELE").isEmpty()) << received.join('|').toStdString();
  EXPECT_EQ(received.filter(QRegularExpression("^STOR ")).size(), 2)
      << received.join('|').toStdString();
  ASSERT_EQ(queue.Fail().size(), 1u);
  EXPECT_EQ(queue.Fail()[0].Item->FileName, evil);
  // The error shows the line break escaped as the text \r\n after the local up folder's path.
  EXPECT_EQ(queue.Fail()[0].ErrorMessage,
            local.filePath("up") +
                "/evil\\r\\nDELE keep.txt: the name contains a line break; "
                "not carried");
}

// Upload, download and explore-upload each refuse the name before any connection is opened.
TEST(CarrierHangUp, NamesWithLineBreaksNeverReachTheServer) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString hostile = "a.txt\r\nDELE keep.txt";
  {
    QFile up(dir.filePath(hostile));
    ASSERT_TRUE(up.open(QIODevice::WriteOnly));
    up.write("x");
  }
  for (const TCarryRequest request :
       {TCarryRequest::CarryUpload, TCarryRequest::CarryDownload, TCarryRequest::ExploreUpload}) {
    ScriptedFtpServer server;
    StandingAnswers(server);
    CarrierRun run;
    Point(run.carrier, server, dir.path());
    run.carrier.FileName = hostile;
    // A download keeps the /pub/ source and down/ destination that Point set; the other two read
    // from the local folder.
    if (request != TCarryRequest::CarryDownload) {
      run.carrier.SrcPath = dir.path() + QDir::separator();
      run.carrier.DestPath = "/pub/";
    }
    ASSERT_TRUE(run.Run(request, 10000));
    EXPECT_EQ(run.carrier.LastResult, 1);
    EXPECT_TRUE(run.carrier.LastError.endsWith(
        "a.txt\\r\\nDELE keep.txt: the name contains a line break; not carried"))
        << run.carrier.LastError.toStdString();
    EXPECT_TRUE(server.Received().filter("DELE").isEmpty())
        << server.Received().join('|').toStdString();
    // Zero connections: the name is checked before the carrier dials out.
    EXPECT_EQ(server.ConnectionCount(), 0);
  }
}

}  // namespace

namespace {

// A copy between two servers is silent on both control connections while it runs; once one
// side has finished, the other must answer within the limit.
TEST(CarrierHangUp, ServerToServerGivesUpOnAPeerThatStallsAfterTheOtherFinished) {
  ScriptedFtpServer src;
  ScriptedFtpServer dest;
  for (ScriptedFtpServer* s : {&src, &dest}) StandingAnswers(*s);
  // The source answers PASV and the destination takes PORT, so the file would run between the two
  // servers directly.
  src.Expect("PASV", "227 Entering Passive Mode (127,0,0,1,10,1).\r\n");
  dest.Expect("PORT", "200 Ok.\r\n");
  // After its 150 the destination stays silent for 20000 ms, far past the one-second limit and the
  // run's 10000 ms.
  dest.Expect("STOR", ScriptedReply("150 Receiving.\r\n").Delay(20000).Send("226 Late.\r\n"));
  // The source is silent longer than the limit before it finishes: that alone is no stall.
  src.Expect("RETR", ScriptedReply("150 Sending.\r\n").Delay(1500).Send("226 Sent.\r\n"));
  CarrierRun run;
  TThreadedFTPCarrier& c = run.carrier;
  PointAtTwoServers(c, src.Port(), dest.Port());
  // A one-second limit on silence from a server.
  c.Timeout = 1;
  ASSERT_TRUE(run.Run(TCarryRequest::CarryServerToServer, 10000)) << run.Log();
  EXPECT_EQ(c.LastResult, 1);
  // The item fails with its path and a 421 timeout naming the limit in seconds.
  EXPECT_EQ(c.LastError, "/a/f.bin: 421 Timeout: no data from the server for 1 seconds.");
  EXPECT_TRUE(
      run.lines.contains("! [127.0.0.1]: No data from the server for 1 seconds: connection closed"))
      << run.Log();
  // The source's 226 was logged, so the source had finished and it was the destination that
  // stalled.
  EXPECT_TRUE(run.lines.contains("< [127.0.0.1]: 226 Sent.")) << run.Log();
}

}  // namespace
