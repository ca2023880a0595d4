// Real carriers against a scripted server: which failures a carrier reports as passing, and
// how the queue tries them again.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <functional>

#include "CarrierRun.h"
#include "core/carrier/CarrierQueue.h"
#include "core/settings/GlobalOptions.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

// Queues one PASV and then one RETR of /p/name, which sends content and ends with 226; the
// expectations are met in the order they were added.
void Serve(ScriptedFtpServer& server, const QString& name, const QByteArray& content) {
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect("RETR /p/" + name,
                ScriptedReply("150 Sending.\r\n").DataSend(content).Send("226 Done.\r\n"));
}

// Like Serve, but RETR gets reply and no data.
void Refuse(ScriptedFtpServer& server, const QString& name, const char* reply) {
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect("RETR /p/" + name, reply);
}

TEST(CarrierRetry, WhichFailuresTheCarrierReportsAsPassing) {
  struct Case {
    const char* what;
    std::function<void(ScriptedFtpServer&)> script;
    bool mayPass;
    const char* errorHas;  // the failure is the one the case is about
    // When set, DestPath points into a folder that nothing creates, so opening the local file
    // fails.
    bool unwritableTarget = false;
    // Carrier time-out; the silent-server case sets 1 against the 1500 ms delay of its 226.
    int timeout = 30;
  } cases[] = {
      {"425 to RETR", [](ScriptedFtpServer& s) { Refuse(s, "a.bin", "425 No data socket.\r\n"); },
       true, "425 No data socket."},
      {"421 and a hang-up",
       [](ScriptedFtpServer& s) {
         // 421 in answer to PASV, then the control connection closes.
         s.Expect("PASV", ScriptedReply("421 Closing control connection.\r\n").HangUp());
       },
       true, "421 Closing"},
      {"426 after the data connection closed",
       [](ScriptedFtpServer& s) {
         s.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
         // Two of the four bytes, then 426.
         s.Expect("RETR", ScriptedReply("150 Sending.\r\n")
                              .DataSend("fo")
                              .Send("426 Connection closed; transfer aborted.\r\n"));
       },
       true, "426 Connection closed; transfer aborted."},
      {"data connection reset, then 226",
       [](ScriptedFtpServer& s) {
         s.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
         s.Expect("RETR", ScriptedReply("150 Sending.\r\n").DataReset("fo").Send("226 Done.\r\n"));
       },
       // A slow client may see the reset while it still connects: "Unable to establish data
       // connection, error #10061"; either way the failure may pass.
       true, "connection"},
      {"control connection cut during the transfer",
       [](ScriptedFtpServer& s) {
         s.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
         // No data and no reply; the control connection closes after 100 ms, so the expected 426
         // text comes from the carrier itself.
         s.Expect("RETR", ScriptedReply("150 Sending.\r\n").Delay(100).HangUp());
       },
       true, "426 Connection closed by the server."},
      {"server silent past the time-out",
       [](ScriptedFtpServer& s) {
         s.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
         // The 226 arrives 1500 ms later, past this case's time-out of 1.
         s.Expect("RETR", ScriptedReply("150 Sending.\r\n").Delay(1500).Send("226 Done.\r\n"));
       },
       true, "421 Timeout", false, 1},
      {"550 to RETR", [](ScriptedFtpServer& s) { Refuse(s, "a.bin", "550 No such file.\r\n"); },
       false, "550 No such file."},
      {"login rejected", [](ScriptedFtpServer& s) { s.Expect("USER", "530 Not you.\r\n"); }, false,
       "Login failed: 530"},
      {"local file cannot be written", [](ScriptedFtpServer& s) { Serve(s, "a.bin", "four"); },
       false, "Unable to open local file", true},
  };
  // One temp folder for every case; each writes a.bin there.
  auto local = MakeTempDir("retry-kinds");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedFtpServer server;
    server.AnswerLogins();
    c.script(server);
    CarrierRun run;
    run.FromServer(server.Port(), "u", "p");
    run.carrier.FileName = "a.bin";
    run.carrier.SrcPath = "/p/";
    run.carrier.DestPath =
        c.unwritableTarget ? local->path() + "/missing/folder/" : local->path() + QDir::separator();
    // 4 bytes, the length of "four" that the last case serves.
    run.carrier.FileSize = 4;
    run.carrier.ConnectRetry = 1;
    run.carrier.Timeout = c.timeout;
    ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload));
    EXPECT_EQ(run.carrier.LastResult, 1) << run.Log();
    EXPECT_TRUE(run.carrier.LastError.contains(c.errorHas)) << run.carrier.LastError.toStdString();
    EXPECT_EQ(run.carrier.FailureMayPass(), c.mayPass) << run.carrier.LastError.toStdString();
  }
  // A server that is not there: the connection is refused.
  CarrierRun run;
  // FreeLocalPort gives a port with nothing listening on it, so the connect is refused.
  run.FromServer(FreeLocalPort(), "u", "p");
  run.carrier.FileName = "a.bin";
  run.carrier.SrcPath = "/p/";
  run.carrier.DestPath = local->path() + QDir::separator();
  run.carrier.ConnectRetry = 1;
  ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload));
  EXPECT_EQ(run.carrier.LastResult, 1);
  EXPECT_TRUE(run.carrier.LastError.contains("Connection refused"))
      << run.carrier.LastError.toStdString();
  // A refused connection counts as a failure that may pass.
  EXPECT_TRUE(run.carrier.FailureMayPass()) << run.carrier.LastError.toStdString();
  // The log says why, not only that the host was contacted.
  EXPECT_EQ(run.lines.count("! [127.0.0.1]: Connection refused"), 1) << run.Log();
}

// A queue of real carriers, one at a time, with retry pauses chosen by the test.
struct RetryQueue {
  TGlobalOptions options;
  std::unique_ptr<TCarrierQueue> queue;
  // retries becomes QueueRetries; pausesMs are the waits before tries again.
  explicit RetryQueue(std::vector<int> pausesMs, int retries = 3) {
    options.QueueRetries = retries;
    queue = std::make_unique<TCarrierQueue>([] { return std::make_unique<TThreadedFTPCarrier>(); },
                                            options);
    TRetryPolicy policy;
    policy.PausesMs = std::move(pausesMs);
    queue->SetRetryPolicy(policy);
    // One carrier at a time, so the RETR order at the server follows the queue's order.
    queue->SetMaxCarrier(1);
  }
  bool Drain() {
    return Pump([this] { return queue->Queue().empty() && queue->RunningCount() == 0; }, 30000);
  }
};

// Only the RETR lines, in the order the server got them.
QStringList Retrieved(const ScriptedFtpServer& server) {
  return server.Received().filter(QRegularExpression("^RETR "));
}

TEST(CarrierRetry, TwoTimes425ThenServedSucceedsOnTheThirdTryAheadOfLaterItems) {
  ScriptedFtpServer server;
  server.AnswerLogins();
  // Two refusals and then the file for a.dat are queued in that order; each try takes the next.
  Refuse(server, "a.dat", "425 Unable to identify the local data socket.\r\n");
  Refuse(server, "a.dat", "425 Unable to identify the local data socket.\r\n");
  Serve(server, "a.dat", "aaaa");
  Serve(server, "b.dat", "bbbb");
  auto local = MakeTempDir("retry-425");
  // A 0 ms pause, so the retries follow without a wait.
  RetryQueue retry({0});
  TCarrierQueue& queue = *retry.queue;
  queue.AddItem(ScriptedItem(server, "a.dat", local->path()));
  queue.AddItem(ScriptedItem(server, "b.dat", local->path()));
  queue.RunQueue();
  ASSERT_TRUE(retry.Drain());
  for (const auto& row : queue.Fail()) ADD_FAILURE() << row.ErrorMessage.toStdString();
  // Retried in its place: b waited behind it.
  EXPECT_EQ(Retrieved(server),
            (QStringList{"RETR /p/a.dat", "RETR /p/a.dat", "RETR /p/a.dat", "RETR /p/b.dat"}));
  ASSERT_EQ(queue.Success().size(), 2u);
  EXPECT_EQ(queue.Success()[0].FileName, "a.dat");
  // 3 tries: the two 425 refusals and the one that served.
  EXPECT_EQ(queue.Success()[0].Tries, 3);
  EXPECT_EQ(queue.Success()[1].Tries, 1);
  EXPECT_EQ(ReadFile(local->filePath("a.dat")), "aaaa");
  EXPECT_EQ(ReadFile(local->filePath("b.dat")), "bbbb");
  EXPECT_TRUE(server.Unexpected().isEmpty()) << server.Unexpected().join('|').toStdString();
}

TEST(CarrierRetry, ARefusalOrRetriesTurnedOffFailAtOnce) {
  struct Case {
    const char* reply;
    int retries;
  } cases[] = {{"550 No such file.", 3}, {"425 No data socket.", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    ScriptedFtpServer server;
    server.AnswerLogins();
    Refuse(server, "a.dat", (QByteArray(c.reply) + "\r\n").constData());
    Serve(server, "b.dat", "bbbb");
    auto local = MakeTempDir("retry-refused");
    RetryQueue retry({0}, c.retries);
    TCarrierQueue& queue = *retry.queue;
    queue.AddItem(ScriptedItem(server, "a.dat", local->path()));
    queue.AddItem(ScriptedItem(server, "b.dat", local->path()));
    queue.RunQueue();
    ASSERT_TRUE(retry.Drain());
    EXPECT_EQ(Retrieved(server), (QStringList{"RETR /p/a.dat", "RETR /p/b.dat"}));
    ASSERT_EQ(queue.Fail().size(), 1u);
    // The source path, a colon and the server's reply without its CRLF.
    EXPECT_EQ(queue.Fail()[0].ErrorMessage, QString("/p/a.dat: ") + c.reply);
    EXPECT_EQ(queue.Fail()[0].Item->Tries, 1);
    EXPECT_EQ(queue.Success().size(), 1u);
  }
}

TEST(CarrierRetry, ACutDownloadIsTriedAgainAndGoesOnWhereItStopped) {
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  // Half the file, then the server goes away (once the client has had time to read the half:
  // a busy machine may otherwise see the hang-up first and keep nothing to go on from).
  server.Expect("RETR /p/a.dat",
                ScriptedReply("150 Sending.\r\n").DataSend("fo").Delay(300).HangUp());
  // The second connection sends the remaining "ur"; after REST 2 the two parts make "four".
  Serve(server, "a.dat", "ur");
  auto local = MakeTempDir("retry-cut");
  // A pause long enough that only the queue's timer can start the retry.
  RetryQueue retry({50});
  TCarrierQueue& queue = *retry.queue;
  QStringList lines;
  queue.OnLogLine = [&lines](const TFTPCarryItem*, const QString& line) { lines << line; };
  queue.AddItem(ScriptedItem(server, "a.dat", local->path()));
  queue.RunQueue();
  ASSERT_TRUE(retry.Drain()) << lines.join('\n').toStdString();
  for (const auto& row : queue.Fail()) ADD_FAILURE() << row.ErrorMessage.toStdString();
  ASSERT_EQ(queue.Success().size(), 1u);
  EXPECT_EQ(queue.Success()[0].Tries, 2);
  EXPECT_EQ(ReadFile(local->filePath("a.dat")), "four");
  EXPECT_TRUE(server.Received().contains("REST 2")) << server.Received().join('|').toStdString();
  // "retry 1 of 3" counts against RetryQueue's default of 3 retries.
  EXPECT_TRUE(lines.contains("~ /p/a.dat: trying again in 1 s (retry 1 of 3)"))
      << lines.join('\n').toStdString();
  // The hang-up ends the first connection, so the retry logs in again on a second.
  EXPECT_EQ(server.ConnectionCount(), 2);
}

TEST(CarrierRetry, AbortingAnItemWaitingForItsRetryEndsItWhileTheOthersGoOn) {
  ScriptedFtpServer server;
  server.AnswerLogins();
  Refuse(server, "a.dat", "425 No data socket.\r\n");
  Serve(server, "b.dat", "bbbb");
  auto local = MakeTempDir("retry-abort");
  // An hour's pause, so a.dat is still waiting for its retry during the test.
  RetryQueue retry({3600 * 1000});
  TCarrierQueue& queue = *retry.queue;
  queue.AddItem(ScriptedItem(server, "a.dat", local->path()));
  queue.AddItem(ScriptedItem(server, "b.dat", local->path()));
  queue.RunQueue();
  ASSERT_TRUE(
      Pump([&] { return queue.Success().size() == 1 && queue.RunningCount() == 0; }, 20000));
  ASSERT_EQ(queue.Queue().size(), 1u);
  const TFTPCarryItem* waiting = queue.Queue()[0].get();
  EXPECT_TRUE(waiting->RetryPending);
  // The abort ends the waiting item at once; the checks follow with no pump.
  queue.AbortItems({waiting});
  EXPECT_TRUE(queue.Queue().empty());
  ASSERT_EQ(queue.Fail().size(), 1u);
  // The last error keeps its text, with "(retry aborted)" appended.
  EXPECT_EQ(queue.Fail()[0].ErrorMessage, "/p/a.dat: 425 No data socket. (retry aborted)");
  // A single RETR of a.dat: its retry never ran.
  EXPECT_EQ(Retrieved(server), (QStringList{"RETR /p/a.dat", "RETR /p/b.dat"}));
}

}  // namespace
