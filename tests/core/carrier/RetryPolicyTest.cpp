// Which failed carries the queue tries again, and how the queue holds them meanwhile.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <map>

#include "core/carrier/CarrierQueue.h"
#include "core/carrier/RetryPolicy.h"
#include "core/settings/GlobalOptions.h"

namespace {

// Each row pairs an error text with whether MayPass lets the queue try again. The same reply code
// can go either way on its text. A 550 "Unable to establish data connection" passes with #10061 or
// #10054 but not with #11001. "transfer incomplete" passes unless the local file shrank. The empty
// text never passes.
TEST(RetryPolicy, FailuresThatMayPassAgainstRefusals) {
  struct Case {
    const char* error;
    bool mayPass;
  } cases[] = {
      // Server replies: busy, no data connection, a broken transfer.
      {"425 Unable to identify the local data socket: Address already in use", true},
      {"425", true},
      {"421 Too many connections (8) from this IP", true},
      {"421-Closing\r\n421 bye", true},
      {"426 Connection closed; transfer aborted.", true},
      // The engine's own texts for a cut, a reset, a time-out, a refused connection.
      {"426 Connection closed by the server.", true},
      {"421 Timeout: no data from the server for 30 seconds.", true},
      {"426 Data connection failed: Connection reset by peer (error #10054)", true},
      {"426 Error sending data: Software caused connection abort (error #10053)", true},
      {"500 Connection refused (Winsock error #10061)", true},
      {"550 Unable to establish data connection, error #10061", true},
      {"550 Unable to establish data connection, error #10054", true},
      {"550 Unable to establish data connection, error #11001", false},
      {"500 Connection timed out (Winsock error #10060)", true},
      {"500 No route to host (Winsock error #10065)", true},
      {"426 transfer incomplete: 2 of 4 bytes", true},
      {"[127.0.0.1]: the connection closed", true},
      {"[127.0.0.1]: the connection closed during the transfer.", true},
      {"FTP component not connected", true},
      // Refusals: another try would be refused the same way.
      {"550 No such file.", false},
      {"553 Could not create file.", false},
      {"530 Login incorrect.", false},
      {"Login failed: 530 Login incorrect.", false},
      {"450 File busy.", false},
      {"452 Insufficient storage space.", false},
      {"426 Permission denied.", false},
      {"426 Disk quota exceeded.", false},
      {"426 transfer too long: 5 of 4 bytes", false},
      {"426 The listing is larger than 1 MiB; stopped reading", false},
      {"500 Host not found (Winsock error #11001)", false},
      {"500 Permission denied (Winsock error #10013)", false},
      {"500 TLS handshake failed (Winsock error #20101)", false},
      // The local disk.
      {"426 Error writing local file /t/a.part: No space left on device", false},
      {"Unable to open local file /t/a.part: Permission denied", false},
      {"426 Error reading local file /t/a: Input/output error", false},
      {"426 transfer incomplete: 2 of 4 bytes (the local file shrank while it was sent)", false},
      // The item's own decisions and names.
      {"/t/a: target exists", false},
      {"/t/a: canceled", false},
      {"/p/a\\r\\nDELE x: the name contains a line break; not carried", false},
      {"! [h]: The certificate of h:21 is not trusted (fingerprint ab:cd)", false},
      {"", false},
  };
  // The error text is printed with any mismatch, so a failing row names itself.
  for (const Case& c : cases)
    EXPECT_EQ(TRetryPolicy::MayPass(QString::fromUtf8(c.error)), c.mayPass) << c.error;
}

// PauseBefore(n) is the pause in ms before retry n, taken from PausesMs: 2000, 5000, then 15000.
// Past the list's end the last pause repeats, so retries 5 and 10 wait alike. An empty list gives
// 0.
TEST(RetryPolicy, PausesGrowAndTheLastRepeats) {
  const TRetryPolicy policy;
  EXPECT_EQ(policy.PauseBefore(1), 2000);
  EXPECT_EQ(policy.PauseBefore(2), 5000);
  EXPECT_EQ(policy.PauseBefore(3), 15000);
  EXPECT_EQ(policy.PauseBefore(10), policy.PauseBefore(5));
  TRetryPolicy none;
  none.PausesMs.clear();
  EXPECT_EQ(none.PauseBefore(1), 0);
}

// A carrier the test ends by hand, with the outcome it chooses.
class HandCarrier : public ICarrier {
 public:
  // starts counts Start calls per file name. live holds each started carrier until its destructor
  // removes it, finished or not.
  struct Log {
    std::map<QString, int> starts;
    std::vector<HandCarrier*> live;
  };
  explicit HandCarrier(Log& log) : m_log(log) {}
  ~HandCarrier() override { std::erase(m_log.live, this); }

  void Configure(const TFTPCarryItem& item, std::shared_ptr<AsciiExtensionList>,
                 const TCarrierConnection&) override {
    name = item.FileName;
  }
  void Start(TCarryRequest) override {
    ++m_log.starts[name];
    m_log.live.push_back(this);
  }
  // Goes through Finish, so an abort after the carrier already finished changes nothing.
  void AbortCarry() override { Finish(2, "! Operation aborted.", false); }
  void StopCarrier() override {}
  int CarryResult() const override { return m_result; }
  QString CarryError() const override { return m_error; }
  qint64 CarryFileSize() const override { return 100; }
  std::vector<std::unique_ptr<TFTPCarryItem>> TakeExploredItems() override { return {}; }
  bool FailureMayPass() const override { return m_mayPass; }

  // The m_finished guard keeps the first outcome. OnCarryDone is called inside this call when set,
  // so the tests read the queue's new state right after Finish returns.
  void Finish(int result, const QString& error, bool mayPass) {
    if (m_finished) return;
    m_finished = true;
    m_result = result;
    m_error = error;
    m_mayPass = mayPass;
    if (OnCarryDone) OnCarryDone();
  }
  bool Finished() const { return m_finished; }
  QString name;

 private:
  Log& m_log;
  int m_result = 0;
  QString m_error;
  bool m_mayPass = false;
  bool m_finished = false;
};

QStringList Names(const std::deque<std::unique_ptr<TFTPCarryItem>>& items) {
  QStringList names;
  for (const auto& item : items) names << item->FileName;
  return names;
}

class QueueRetryTest : public ::testing::Test {
 protected:
  // Replaces any earlier queue. Each carrier the queue makes writes to the fixture's log, and the
  // pauses given replace the policy's default ones. Every log line the queue emits is kept in
  // lines.
  TCarrierQueue& MakeQueue(std::vector<int> pausesMs) {
    queue = std::make_unique<TCarrierQueue>([this] { return std::make_unique<HandCarrier>(log); },
                                            options);
    TRetryPolicy policy;
    policy.PausesMs = std::move(pausesMs);
    queue->SetRetryPolicy(policy);
    queue->OnLogLine = [this](const TFTPCarryItem*, const QString& line) { lines << line; };
    return *queue;
  }
  void Add(const QString& name) {
    auto item = std::make_unique<TFTPCarryItem>();
    item->FileName = name;
    item->SrcPath = "/p/";
    queue->AddItem(std::move(item));
  }
  // Skips finished carriers, since they stay in log.live until the queue deletes them.
  HandCarrier* Live(const QString& name) {
    for (HandCarrier* c : log.live) {
      if (c->name == name && !c->Finished()) return c;
    }
    return nullptr;
  }
  // Serves the queue's events (its retry timer) until `name` runs again, or 5 s pass.
  HandCarrier* WaitForStart(const QString& name) {
    // Each pass serves events for at most 10 ms, so a 1 ms retry timer fires on one of the first
    // passes.
    const QDeadlineTimer deadline(5000);
    while (Live(name) == nullptr && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return Live(name);
  }
  void TearDown() override {
    // Lets the queue delete the carriers it has retired before the fixture and its log go away.
    if (queue) QCoreApplication::processEvents();  // retired carriers go after their events
  }

  TGlobalOptions options;
  HandCarrier::Log log;
  std::unique_ptr<TCarrierQueue> queue;
  QStringList lines;
};

// One hour in ms: a pause this long never ends during a test, so the retry stays pending.
constexpr int kHour = 3600 * 1000;

TEST_F(QueueRetryTest, WaitsAtTheFrontWhileTheOthersGoOnAndCanBeAbortedOrDeleted) {
  TCarrierQueue& q = MakeQueue({kHour});
  for (const char* name : {"a", "b", "c", "d", "e"}) Add(name);
  // Setting the limit starts the queue, so a runs alone.
  q.SetMaxCarrier(1);
  Live("a")->Finish(1, "/p/a: 425 Can't open data connection.", true);
  // Back where it was, ahead of the later items, and the next one runs meanwhile.
  EXPECT_TRUE(q.Fail().empty());
  // b is absent because it is now running. a is held at the front with one try counted.
  EXPECT_EQ(Names(q.Queue()), (QStringList{"a", "c", "d", "e"}));
  const TFTPCarryItem* a = q.Queue()[0].get();
  EXPECT_TRUE(a->RetryPending);
  EXPECT_EQ(a->Tries, 1);
  EXPECT_EQ(a->RetryReason, "/p/a: 425 Can't open data connection.");
  // 3600 s is kHour / 1000.
  EXPECT_EQ(lines.join('|'), "~ /p/a: trying again in 3600 s (retry 1 of 3)");
  ASSERT_NE(Live("b"), nullptr);
  // A second retry waits behind the first, still ahead of the rest.
  Live("b")->Finish(1, "/p/b: 421 Timeout: no data from the server for 30 seconds.", true);
  // b is queued behind a and ahead of d. c now runs.
  EXPECT_EQ(Names(q.Queue()), (QStringList{"a", "b", "d", "e"}));
  ASSERT_NE(Live("c"), nullptr);

  // Aborting a waiting retry sends it to Fail at once, without another start. "(retry aborted)" is
  // added to the last error, and RetryPending is cleared.
  q.AbortItems({a});
  ASSERT_EQ(q.Fail().size(), 1u);
  EXPECT_EQ(q.Fail()[0].Item->FileName, "a");
  EXPECT_FALSE(q.Fail()[0].Item->RetryPending);
  EXPECT_EQ(q.Fail()[0].ErrorMessage, "/p/a: 425 Can't open data connection. (retry aborted)");
  // Deletes b, which now heads the queue. The start counts show that neither a nor b ran again.
  q.DeleteQueuedItems({q.Queue()[0].get()});
  EXPECT_EQ(Names(q.Queue()), (QStringList{"d", "e"}));
  EXPECT_EQ(log.starts["a"], 1);
  EXPECT_EQ(log.starts["b"], 1);
  // With a limit of 1, each finish starts the next item: c, then d, then e.
  Live("c")->Finish(0, "", false);
  Live("d")->Finish(0, "", false);
  Live("e")->Finish(0, "", false);
  EXPECT_TRUE(q.Queue().empty());
  EXPECT_EQ(q.RunningCount(), 0);
}

TEST_F(QueueRetryTest, TheTimerStartsItWhenDueUntilItsTriesAreUsedUp) {
  options.QueueRetries = 2;
  // The 1 ms pause lets WaitForStart see each retry start. With two retries allowed, the fourth
  // row fails for good.
  TCarrierQueue& q = MakeQueue({1});
  Add("a");
  q.RunQueue();
  Live("a")->Finish(1, "/p/a: 426 Connection closed by the server.", true);
  ASSERT_EQ(Names(q.Queue()), QStringList{"a"});
  // The queue does not start a waiting retry on its own; only the retry timer restarts it.
  EXPECT_EQ(q.RunningCount(), 0);  // nothing runs: only the timer brings it back
  ASSERT_NE(WaitForStart("a"), nullptr);
  // Tries counts finished attempts: 1 here, 2 after the next failure, 3 at the final one.
  EXPECT_EQ(q.Running()[0].Item->Tries, 1);
  EXPECT_FALSE(q.Running()[0].Item->RetryPending);
  Live("a")->Finish(1, "/p/a: 425 No data connection.", true);
  ASSERT_NE(WaitForStart("a"), nullptr);
  Live("a")->Finish(1, "/p/a: 425 No data connection.", true);
  // Two retries were allowed: the third failure is final and says how many tries it took.
  EXPECT_TRUE(q.Queue().empty());
  ASSERT_EQ(q.Fail().size(), 1u);
  EXPECT_EQ(q.Fail()[0].ErrorMessage, "/p/a: 425 No data connection. (after 3 tries)");
  EXPECT_EQ(q.Fail()[0].Item->Tries, 3);
  EXPECT_EQ(log.starts["a"], 3);

  // Resubmitted by hand, it has its retries again.
  q.ResubmitItems({q.Fail()[0].Item.get()});
  // Resubmitting resets Tries to 0. One failure and then a success leave Tries at 2 in Success.
  EXPECT_EQ(q.Running()[0].Item->Tries, 0);
  Live("a")->Finish(1, "/p/a: 425 No data connection.", true);
  ASSERT_NE(WaitForStart("a"), nullptr);
  Live("a")->Finish(0, "", false);
  ASSERT_EQ(q.Success().size(), 1u);
  EXPECT_EQ(q.Success()[0].Tries, 2);
}

TEST_F(QueueRetryTest, CancelingItsOperationEndsAWaitingRetry) {
  TCarrierQueue& q = MakeQueue({kHour});
  // Both items share one operation, so an answer given for one can reach the other.
  const auto operation = std::make_shared<TCarryOperation>();
  for (const char* name : {"a", "b"}) {
    auto item = std::make_unique<TFTPCarryItem>();
    item->FileName = name;
    item->Operation = operation;
    q.AddItem(std::move(item));
  }
  q.RunQueue();
  Live("a")->Finish(1, "a: 425 No data connection.", true);
  // kCarryNeedsAnswer parks b in Waiting, while a sits in the queue for an hour-long retry.
  Live("b")->Finish(ICarrier::kCarryNeedsAnswer, "", false);
  ASSERT_EQ(q.Waiting().size(), 1u);
  // Cancel for b's operation also ends a's pending retry. Both rows end in Fail as canceled, and a
  // never starts again.
  q.AnswerItems({q.Waiting()[0].Item.get()}, {TTargetExistsChoice::Cancel, false});
  EXPECT_TRUE(q.Queue().empty());
  ASSERT_EQ(q.Fail().size(), 2u);
  for (const auto& row : q.Fail()) {
    EXPECT_TRUE(row.ErrorMessage.endsWith(": canceled")) << row.ErrorMessage.toStdString();
    EXPECT_FALSE(row.Item->RetryPending);
  }
  EXPECT_EQ(log.starts["a"], 1);
}

// Each case fails at once, with the error unchanged and no try count added: a refusal (mayPass
// false), retries set to 0, or a result of 2, the value AbortCarry reports, even with mayPass
// true.
TEST_F(QueueRetryTest, RefusalsAbortsAndRetriesOffFailAtOnce) {
  struct Case {
    const char* what;
    int retries;
    int result;
    bool mayPass;
  } cases[] = {
      {"a refusal", 3, 1, false},
      {"retries off", 0, 1, true},
      {"aborted by the user", 3, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    options.QueueRetries = c.retries;
    // The log and the queue are rebuilt per case, so the start counts begin at zero each time.
    log = HandCarrier::Log();
    TCarrierQueue& q = MakeQueue({0});
    Add("a");
    Add("b");
    q.SetMaxCarrier(1);
    Live("a")->Finish(c.result, "/p/a: 550 No such file.", c.mayPass);
    ASSERT_EQ(q.Fail().size(), 1u);
    EXPECT_EQ(q.Fail()[0].ErrorMessage, "/p/a: 550 No such file.");
    EXPECT_EQ(q.Fail()[0].Item->Tries, 1);
    EXPECT_EQ(log.starts["a"], 1);
    EXPECT_TRUE(q.Queue().empty());
    ASSERT_NE(Live("b"), nullptr);
    Live("b")->Finish(0, "", false);
    // Lets the retired carriers of this case's queue go before the next MakeQueue replaces it.
    QCoreApplication::processEvents();
  }
}

}  // namespace
