/*
 * Tests TCarrierQueue by plugging in a FakeCarrier through the factory, so each test decides when
 * and how each item ends, either by calling Finish by hand or by letting a timer do it. Every fake
 * made by one queue writes into the fixture's shared Log: starts per name, how many run at once,
 * and the proxy, extension list and target-exists choice it was configured with. Finish calls the
 * queue's OnExploreDone or OnCarryDone right away, so the Running, Queue, Success, Fail and
 * Waiting lists can be checked on the next line. The last test checks the progress texts from
 * CarryStatusTexts against a table of sizes, positions and times.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <map>
#include <optional>
#include <set>

#include "core/carrier/CarrierQueue.h"
#include "core/settings/GlobalOptions.h"

namespace {

// A carrier whose outcome the test decides: by hand (Finish) or on a timer (auto mode).
class FakeCarrier : public ICarrier {
 public:
  // Shared by all fakes of one queue; starts counts per file name so a double run shows as a count
  // of 2, and live holds fakes that were started and not yet destroyed, finished or not.
  struct Log {
    std::map<QString, int> starts;
    int running = 0;
    int maxRunning = 0;
    std::vector<FakeCarrier*> live;
    TCarrierConnection lastProxy;
    std::shared_ptr<AsciiExtensionList> lastExts;
    std::map<QString, TTargetExistsChoice> choices;  // by file name, at the latest start
  };

  // With autoFinish the fake ends itself on a timer after Start; without it the test must call
  // Finish.
  explicit FakeCarrier(Log& log, bool autoFinish) : m_log(log), m_auto(autoFinish) {}
  // Removes itself from live so LiveNamed never hands out a freed fake.
  ~FakeCarrier() override { std::erase(m_log.live, this); }

  // Records what the queue configured; choices is overwritten on each Configure, so a restarted
  // item shows the choice of its latest start.
  void Configure(const TFTPCarryItem& item, std::shared_ptr<AsciiExtensionList> exts,
                 const TCarrierConnection& proxy) override {
    m_name = item.FileName;
    m_size = item.FileSize;
    m_log.choices[item.FileName] = static_cast<TTargetExistsChoice>(item.IfExists);
    m_log.lastProxy = proxy;
    // The pointer is kept, not its contents, so a test can check the queue passed the options' own
    // list.
    m_log.lastExts = std::move(exts);
  }
  // running goes up before the comparison, so maxRunning counts this start; with two running, a
  // third start makes both 3.
  void Start(TCarryRequest request) override {
    m_request = request;
    ++m_log.starts[m_name];
    m_log.maxRunning = std::max(m_log.maxRunning, ++m_log.running);
    m_log.live.push_back(this);
    if (m_auto) {
      const bool fail = m_name.endsWith("-fail");
      // Delay is 1 to 4 ms by name length ("item12" has 6 characters: 1 + 6 % 4 = 3 ms), so auto
      // items finish out of start order.
      QTimer::singleShot(1 + m_name.size() % 4, [this, fail] { Finish(fail ? 1 : 0, "failed"); });
    }
  }
  // Result 2 with the text the queue later shows in its Fail row.
  void AbortCarry() override { Finish(2, "! Operation aborted."); }
  // Only sets a flag and calls no callback.
  void StopCarrier() override { m_stopped = true; }
  int CarryResult() const override { return m_result; }
  QString CarryError() const override { return m_error; }
  TTargetExistsQuestion CarryQuestion() const override { return question; }
  qint64 CarryFileSize() const override { return m_size; }
  // Hands the queue whatever the test pushed into explored before Finish.
  std::vector<std::unique_ptr<TFTPCarryItem>> TakeExploredItems() override {
    return std::move(explored);
  }

  // The m_finished guard makes a second call do nothing, so an abort after completion does not
  // lower running twice. Explore requests report through OnExploreDone and all others through
  // OnCarryDone; an unset callback means no report.
  void Finish(int result, const QString& error) {
    if (m_finished) return;
    m_finished = true;
    --m_log.running;
    m_result = result;
    m_error = result == 0 ? QString() : error;
    const bool explore = m_request == TCarryRequest::ExploreDownload ||
                         m_request == TCarryRequest::ExploreUpload ||
                         m_request == TCarryRequest::ExploreServerToServer;
    if (explore && OnExploreDone) {
      OnExploreDone();
    } else if (!explore && OnCarryDone) {
      OnCarryDone();
    }
  }

  bool Finished() const { return m_finished; }

  // Public so a test can fill explored items and a question before ending the fake.
  std::vector<std::unique_ptr<TFTPCarryItem>> explored;
  TTargetExistsQuestion question;
  TCarryRequest m_request = TCarryRequest::CarryDownload;
  QString m_name;

 private:
  Log& m_log;
  bool m_auto;
  qint64 m_size = -1;
  int m_result = 0;
  QString m_error;
  bool m_finished = false;
  bool m_stopped = false;
};

// Size 100 gives a file a known size; a folder test sets -1 itself.
std::unique_ptr<TFTPCarryItem> File(const QString& name, quint8 direction = carryDownload) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->FileName = name;
  item->Direction = direction;
  item->FileSize = 100;
  return item;
}

class CarrierQueueTest : public ::testing::Test {
 protected:
  // The factory captures this, so every fake writes into the same log. Options changed after this
  // call still reach carriers, as the proxy test shows, so they are read when an item starts.
  TCarrierQueue& MakeQueue(bool autoFinish) {
    queue = std::make_unique<TCarrierQueue>(
        [this, autoFinish] { return std::make_unique<FakeCarrier>(log, autoFinish); }, options);
    return *queue;
  }
  // Returns the first unfinished live fake of that name, or nullptr when none runs.
  FakeCarrier* LiveNamed(const QString& name) {
    for (FakeCarrier* c : log.live) {
      if (c->m_name == name && !c->Finished()) return c;
    }
    return nullptr;
  }
  // Runs pending events so deferred work, such as freeing retired carriers or calling
  // OnNeedsAnswer, happens while the queue is still alive.
  void ProcessEvents() { QCoreApplication::processEvents(); }

  TGlobalOptions options;
  FakeCarrier::Log log;
  std::unique_ptr<TCarrierQueue> queue;
};

TEST_F(CarrierQueueTest, StartsUpToMaxCarrierInQueueOrder) {
  TCarrierQueue& q = MakeQueue(false);
  for (int i = 0; i < 10; ++i) q.AddItem(File(QString("f%1").arg(i)));
  EXPECT_EQ(q.RunningCount(), 0);  // adding starts nothing
  EXPECT_EQ(q.StatusText(), "10 items queued");
  q.RunQueue();
  // The default limit is 3, so f0 to f2 start in queue order.
  ASSERT_EQ(q.RunningCount(), 3);
  EXPECT_EQ(q.Running()[0].Item->FileName, "f0");
  EXPECT_EQ(q.Running()[2].Item->FileName, "f2");
  EXPECT_EQ(q.Running()[0].Item->Carrier, static_cast<ICarrier*>(log.live[0]));
  EXPECT_EQ(q.StatusText(), "7 items queued");

  // Finish reports synchronously, and the queue starts f3 before Finish returns.
  LiveNamed("f1")->Finish(0, "");
  EXPECT_EQ(q.RunningCount(), 3);  // the next queued item took its place
  EXPECT_EQ(q.Running().back().Item->FileName, "f3");
  ASSERT_EQ(q.Success().size(), 1u);
  EXPECT_EQ(q.Success()[0].FileName, "f1");

  // Suspend: running ones finish, nothing new starts; resume fills up again.
  q.SetResumeService(false);
  for (const char* name : {"f0", "f2", "f3"}) LiveNamed(name)->Finish(0, "");
  EXPECT_EQ(q.RunningCount(), 0);
  q.SetResumeService(true);
  EXPECT_EQ(q.RunningCount(), 3);

  // Raising the limit starts more at once: f4 and f5 join the three running.
  q.SetMaxCarrier(5);
  EXPECT_EQ(q.RunningCount(), 5);
  q.SetMaxCarrier(1);  // holds back new starts, stops nothing
  EXPECT_EQ(q.RunningCount(), 5);
  // Five run against a limit of 1; after two finish, three remain and no new one starts.
  LiveNamed("f4")->Finish(0, "");
  LiveNamed("f5")->Finish(0, "");
  EXPECT_EQ(q.RunningCount(), 3);
  // The limit is clamped to 1..16.
  q.SetMaxCarrier(99);
  EXPECT_EQ(q.MaxCarrier(), 16);
  q.SetMaxCarrier(0);
  EXPECT_EQ(q.MaxCarrier(), 1);
  ProcessEvents();  // retired carriers are freed after their events
}

TEST_F(CarrierQueueTest, FailuresKeepTheirItemAndCanBeResubmitted) {
  TCarrierQueue& q = MakeQueue(false);
  // Set after MakeQueue; the first start still gets this proxy.
  options.FTPProxyType = 1;
  options.FTPProxyServer = "proxy.example.com";
  options.FTPProxyPort = 8021;
  q.AddItem(File("login-fails", carryUpload));
  q.RunQueue();
  EXPECT_EQ(log.lastProxy.Proxy.Type, ftpProxy);
  EXPECT_EQ(log.lastProxy.Proxy.Host, "proxy.example.com");
  EXPECT_EQ(log.lastProxy.Proxy.Port, "8021");
  EXPECT_EQ(log.lastExts, options.ASCIIExts());  // the shared list, not a copy
  EXPECT_EQ(LiveNamed("login-fails")->m_request, TCarryRequest::CarryUpload);

  LiveNamed("login-fails")->Finish(1, "530 Login incorrect.");
  ASSERT_EQ(q.Fail().size(), 1u);
  EXPECT_EQ(q.Fail()[0].ErrorMessage, "530 Login incorrect.");
  // A finished item no longer points at its carrier.
  EXPECT_EQ(q.Fail()[0].Item->Carrier, nullptr);
  const TFTPCarryItem* failed = q.Fail()[0].Item.get();
  // Resubmitting moves the item out of Fail and starts it at once, so it is started twice.
  q.ResubmitItems({failed});
  EXPECT_TRUE(q.Fail().empty());
  EXPECT_EQ(q.RunningCount(), 1);
  EXPECT_EQ(log.starts["login-fails"], 2);
  ProcessEvents();
}

TEST_F(CarrierQueueTest, ExploredFolderItemsJoinTheEndOfTheQueue) {
  TCarrierQueue& q = MakeQueue(false);
  auto folder = File("dir");
  folder->IsFolder = 1;
  folder->FileSize = -1;
  q.AddItem(std::move(folder));
  q.AddItem(File("later"));
  // Lowering the limit also fills free places, so dir starts here without RunQueue and later
  // waits.
  q.SetMaxCarrier(1);
  FakeCarrier* explorer = LiveNamed("dir");
  ASSERT_NE(explorer, nullptr);
  EXPECT_EQ(explorer->m_request, TCarryRequest::ExploreDownload);
  explorer->explored.push_back(File("a"));
  explorer->explored.push_back(File("b"));
  auto sub = File("sub");
  sub->IsFolder = 1;
  explorer->explored.push_back(std::move(sub));
  // Explored items join the queue's end, after later has already taken the only place.
  explorer->Finish(0, "");
  ASSERT_EQ(q.Success().size(), 1u);
  EXPECT_EQ(q.Success()[0].Command, "Explore");
  // A size of -1 shows as an empty Size column.
  EXPECT_EQ(q.Success()[0].Size, "");
  EXPECT_EQ(q.Running()[0].Item->FileName, "later");
  ASSERT_EQ(q.Queue().size(), 3u);
  EXPECT_EQ(q.Queue()[0]->FileName, "a");
  EXPECT_EQ(q.Queue()[2]->CommandText(), "Explore");
  ProcessEvents();
}

TEST_F(CarrierQueueTest, AbortDeleteAndClear) {
  TCarrierQueue& q = MakeQueue(false);
  for (const char* name : {"a", "b", "c", "d", "e"}) q.AddItem(File(name));
  q.SetMaxCarrier(2);
  // SetMaxCarrier(2) started a and b; aborting a frees its place for c, leaving d and e queued.
  q.AbortItems({q.Running()[0].Item.get()});
  ASSERT_EQ(q.Fail().size(), 1u);
  EXPECT_EQ(q.Fail()[0].ErrorMessage, "! Operation aborted.");
  EXPECT_EQ(q.RunningCount(), 2);  // c took a's place
  q.DeleteQueuedItems({q.Queue()[0].get()});
  ASSERT_EQ(q.Queue().size(), 1u);
  EXPECT_EQ(q.Queue()[0]->FileName, "e");
  q.ClearQueue();
  q.ClearFail();
  EXPECT_TRUE(q.Queue().empty());
  EXPECT_TRUE(q.Fail().empty());
  EXPECT_EQ(q.StatusText(), "0 items queued");
  ProcessEvents();
}

// Auto mode with 50 items, every fifth named "-fail" (item4-fail, item9-fail, ...), so 10 fail and
// 40 succeed.
TEST_F(CarrierQueueTest, FiftyItemsNoneLostNoneRunTwice) {
  TCarrierQueue& q = MakeQueue(true);
  std::set<QString> names;
  for (int i = 0; i < 50; ++i) {
    const QString name = QString("item%1%2").arg(i).arg(i % 5 == 4 ? "-fail" : "");
    names.insert(name);
    q.AddItem(File(name));
  }
  q.RunQueue();
  const QDeadlineTimer deadline(10000);
  // Pumps until nothing is queued or running, giving up after 10 s.
  while ((q.RunningCount() > 0 || !q.Queue().empty()) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_EQ(q.RunningCount(), 0);
  EXPECT_TRUE(q.Queue().empty());
  EXPECT_EQ(q.Success().size(), 40u);
  EXPECT_EQ(q.Fail().size(), 10u);
  EXPECT_LE(log.maxRunning, 3);
  EXPECT_EQ(log.starts.size(), 50u);
  for (const auto& [name, count] : log.starts) {
    EXPECT_EQ(count, 1) << name.toStdString();
    EXPECT_TRUE(names.count(name)) << name.toStdString();
  }
  for (const auto& row : q.Fail()) EXPECT_TRUE(row.Item->FileName.endsWith("-fail"));
  ProcessEvents();
}

// Ends the fake's item as one whose target exists and whose choice was Ask.
void AskAbout(FakeCarrier* carrier, const QString& target) {
  ASSERT_NE(carrier, nullptr);
  carrier->question.Target = target;
  carrier->question.TargetFacts.Size = 7;
  carrier->Finish(ICarrier::kCarryNeedsAnswer, QString());
}

// File names in queue order, for comparing lists in one expectation.
QStringList Names(const std::deque<std::unique_ptr<TFTPCarryItem>>& items) {
  QStringList names;
  for (const auto& item : items) names << item->FileName;
  return names;
}

QStringList Names(const std::vector<TCarrierQueue::WaitingRow>& rows) {
  QStringList names;
  for (const auto& row : rows) names << row.Item->FileName;
  return names;
}

TEST_F(CarrierQueueTest, ItemWhoseTargetExistsWaitsWhileTheOthersGoOn) {
  TCarrierQueue& q = MakeQueue(false);
  std::vector<const TFTPCarryItem*> asked;
  // Records each item the queue asks about and checks its Waiting row already exists.
  q.OnNeedsAnswer = [&](const TFTPCarryItem* item) {
    // The row is there when the handler runs.
    ASSERT_FALSE(q.Waiting().empty());
    EXPECT_EQ(q.Waiting().back().Item.get(), item);
    asked.push_back(item);
  };
  for (const char* name : {"a", "b", "c", "d"}) q.AddItem(File(name));
  // With a limit of 2, a and b start; c and d wait in the queue.
  q.SetMaxCarrier(2);
  EXPECT_EQ(log.choices["a"], TTargetExistsChoice::Ask);
  // a goes to Waiting and c takes its place, leaving d queued.
  AskAbout(LiveNamed("a"), "/tmp/a");
  // Neither failed nor queued nor succeeded; the next item took its carrier's place.
  ASSERT_EQ(q.Waiting().size(), 1u);
  EXPECT_EQ(q.Waiting()[0].Item->FileName, "a");
  EXPECT_EQ(q.Waiting()[0].Question.Target, "/tmp/a");
  EXPECT_EQ(q.Waiting()[0].Question.TargetFacts.Size, 7);
  EXPECT_EQ(q.Waiting()[0].Item->Carrier, nullptr);
  EXPECT_TRUE(q.Fail().empty());
  EXPECT_TRUE(q.Success().empty());
  EXPECT_EQ(q.RunningCount(), 2);
  EXPECT_EQ(Names(q.Queue()), QStringList{"d"});
  EXPECT_EQ(q.StatusText(), "1 item queued, 1 waiting");
  EXPECT_TRUE(asked.empty());  // told from the event loop, not inside the carrier's event
  ProcessEvents();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], q.Waiting()[0].Item.get());
  // Waiting items do not count as running, so the queue drains to zero running while a still
  // waits.
  for (const char* name : {"b", "c", "d"}) LiveNamed(name)->Finish(0, "");
  EXPECT_EQ(q.Success().size(), 3u);
  EXPECT_EQ(q.Waiting().size(), 1u);
  EXPECT_EQ(q.RunningCount(), 0);
  ProcessEvents();
}

TEST_F(CarrierQueueTest, AnswersPutWaitingItemsBackAtTheFront) {
  TCarrierQueue& q = MakeQueue(false);
  for (const char* name : {"a", "b", "c", "q1", "q2"}) q.AddItem(File(name));
  // a, b and c start; each one asking frees a place, first for q1, then for q2.
  q.SetMaxCarrier(3);
  for (const char* name : {"a", "b", "c"}) AskAbout(LiveNamed(name), QString("/t/") + name);
  // q1 and q2 started in their places; hold the queue so the answered items stay visible.
  q.SetResumeService(false);
  LiveNamed("q1")->Finish(0, "");
  LiveNamed("q2")->Finish(0, "");
  ASSERT_EQ(Names(q.Waiting()), (QStringList{"a", "b", "c"}));
  q.AddItem(File("later"));

  // An Ask answer, or one for an item that does not wait, changes nothing.
  q.AnswerItems({q.Waiting()[0].Item.get()}, {TTargetExistsChoice::Ask, true});
  q.AnswerItems({q.Queue()[0].get()}, {TTargetExistsChoice::Overwrite, false});
  EXPECT_EQ(q.Waiting().size(), 3u);
  EXPECT_EQ(Names(q.Queue()), QStringList{"later"});

  // The listed ones only, in their order, before what was queued.
  q.AnswerItems({q.Waiting()[2].Item.get(), q.Waiting()[0].Item.get()},
                {TTargetExistsChoice::Rename, false});
  EXPECT_EQ(Names(q.Waiting()), QStringList{"b"});
  EXPECT_EQ(Names(q.Queue()), (QStringList{"a", "c", "later"}));
  // Answered items carry the chosen answer in IfExists; later, never asked, keeps Ask.
  EXPECT_EQ(q.Queue()[0]->IfExists, quint8(TTargetExistsChoice::Rename));
  EXPECT_EQ(q.Queue()[2]->IfExists, quint8(TTargetExistsChoice::Ask));

  // They start with their answer first.
  q.SetMaxCarrier(1);
  q.SetResumeService(true);
  ASSERT_NE(LiveNamed("a"), nullptr);
  EXPECT_EQ(log.choices["a"], TTargetExistsChoice::Rename);
  EXPECT_EQ(log.starts["a"], 2);
  LiveNamed("a")->Finish(0, "");
  LiveNamed("c")->Finish(0, "");
  EXPECT_EQ(log.choices["c"], TTargetExistsChoice::Rename);
  EXPECT_EQ(q.Running()[0].Item->FileName, "later");

  // Apply to all: every waiting item, whatever was selected.
  AskAbout(LiveNamed("later"), "/t/later");
  ASSERT_EQ(Names(q.Waiting()), (QStringList{"b", "later"}));
  // An empty list with the apply-to-all flag answers every waiting item, b before later; b takes
  // the one place and later goes back to the queue.
  q.AnswerItems({}, {TTargetExistsChoice::Skip, true});
  EXPECT_TRUE(q.Waiting().empty());
  EXPECT_EQ(q.Running()[0].Item->FileName, "b");
  EXPECT_EQ(log.choices["b"], TTargetExistsChoice::Skip);
  EXPECT_EQ(Names(q.Queue()), QStringList{"later"});
  ProcessEvents();
}

TEST_F(CarrierQueueTest, CancelEndsTheWholeOperationAsCanceled) {
  TCarrierQueue& q = MakeQueue(false);
  auto folder = File("tree");
  folder->IsFolder = 1;
  q.AddItem(std::move(folder));
  // With limit 1 tree explores first; its x, y and z queue behind other.
  q.AddItem(File("other"));
  q.SetMaxCarrier(1);
  FakeCarrier* explorer = LiveNamed("tree");
  for (const char* name : {"x", "y", "z"}) explorer->explored.push_back(File(name));
  explorer->Finish(0, "");
  ASSERT_EQ(Names(q.Queue()), (QStringList{"x", "y", "z"}));
  // The explored items belong to the folder's operation, the other item to its own.
  EXPECT_EQ(q.Queue()[0]->Operation, q.Queue()[2]->Operation);
  ASSERT_EQ(q.Running()[0].Item->FileName, "other");
  EXPECT_NE(q.Running()[0].Item->Operation, q.Queue()[0]->Operation);
  // other waits, freeing the place for x; x waits, freeing it for y.
  AskAbout(LiveNamed("other"), "/t/other");
  AskAbout(LiveNamed("x"), "/t/x");
  ASSERT_EQ(Names(q.Waiting()), (QStringList{"other", "x"}));
  q.SetResumeService(false);
  LiveNamed("y")->Finish(0, "");

  // Cancel fails the answered item and every queued item of its operation (z), with a message
  // ending ": canceled"; items of other operations, like other, keep waiting.
  q.AnswerItems({q.Waiting()[1].Item.get()}, {TTargetExistsChoice::Cancel, false});
  // x and the queued z of its operation are canceled; "other" still waits.
  EXPECT_EQ(Names(q.Waiting()), QStringList{"other"});
  EXPECT_TRUE(q.Queue().empty());
  ASSERT_EQ(q.Fail().size(), 2u);
  EXPECT_EQ(q.Fail()[0].Item->FileName, "x");
  EXPECT_EQ(q.Fail()[1].Item->FileName, "z");
  for (const auto& row : q.Fail()) EXPECT_TRUE(row.ErrorMessage.endsWith(": canceled"));
  // Sent again by hand, a canceled item runs (and asks again).
  q.SetResumeService(true);
  // Cancel is not kept as an answer: the resubmitted z is configured with Ask.
  q.ResubmitItems({q.Fail()[1].Item.get()});
  ASSERT_NE(LiveNamed("z"), nullptr);
  EXPECT_EQ(log.choices["z"], TTargetExistsChoice::Ask);
  ProcessEvents();
}

// The table shows the order of precedence: the item's own non-Ask choice first, then Resume when
// ResumeTransfer is set, then the operation's remembered answer, then the queue's standing answer.
TEST_F(CarrierQueueTest, TheChoiceACarrierGets) {
  TCarrierQueue& q = MakeQueue(false);
  EXPECT_EQ(q.StandingAnswer(), TTargetExistsChoice::Ask);
  struct Case {
    const char* name;
    TTargetExistsChoice own;
    bool resume;
    std::optional<TTargetExistsChoice> remembered;
    TTargetExistsChoice standing;
    TTargetExistsChoice expected;
  } cases[] = {
      {"all ask",
       TTargetExistsChoice::Ask,
       false,
       {},
       TTargetExistsChoice::Ask,
       TTargetExistsChoice::Ask},
      {"standing",
       TTargetExistsChoice::Ask,
       false,
       {},
       TTargetExistsChoice::Overwrite,
       TTargetExistsChoice::Overwrite},
      {"own beats all", TTargetExistsChoice::Skip, true, TTargetExistsChoice::Rename,
       TTargetExistsChoice::Overwrite, TTargetExistsChoice::Skip},
      {"resume flag", TTargetExistsChoice::Ask, true, TTargetExistsChoice::Rename,
       TTargetExistsChoice::Overwrite, TTargetExistsChoice::Resume},
      {"apply to all beats standing", TTargetExistsChoice::Ask, false, TTargetExistsChoice::Rename,
       TTargetExistsChoice::Overwrite, TTargetExistsChoice::Rename},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = File(c.name);
    item->IfExists = quint8(c.own);
    item->ResumeTransfer = c.resume;
    // Each case gets its own operation, so one case's remembered answer cannot reach the next.
    item->Operation = std::make_shared<TCarryOperation>();
    item->Operation->Remembered = c.remembered;
    q.SetStandingAnswer(c.standing);
    EXPECT_EQ(q.ChoiceFor(*item), c.expected);
    // The carrier is configured with it; the item keeps its own.
    q.AddItem(std::move(item));
    q.RunQueue();
    EXPECT_EQ(log.choices[c.name], c.expected);
    // The resolved choice goes only to the carrier; the queued item's IfExists stays unchanged.
    EXPECT_EQ(q.Running().back().Item->IfExists, quint8(c.own));
    LiveNamed(c.name)->Finish(0, "");
  }
  ProcessEvents();
}

TEST_F(CarrierQueueTest, ApplyToAllAnswersTheLaterItemsOfTheOperation) {
  TCarrierQueue& q = MakeQueue(false);
  auto folder = File("tree");
  folder->IsFolder = 1;
  q.AddItem(std::move(folder));
  q.SetMaxCarrier(1);
  FakeCarrier* explorer = LiveNamed("tree");
  for (const char* name : {"x", "y"}) explorer->explored.push_back(File(name));
  auto sub = File("sub");
  sub->IsFolder = 1;
  explorer->explored.push_back(std::move(sub));
  explorer->Finish(0, "");
  q.SetResumeService(false);
  AskAbout(LiveNamed("x"), "/t/x");
  // With the apply-to-all flag the answer is remembered on the operation, not just given to x.
  q.AnswerItems({}, {TTargetExistsChoice::OverwriteIfNewer, true});
  q.SetResumeService(true);
  EXPECT_EQ(log.choices["x"], TTargetExistsChoice::OverwriteIfNewer);
  LiveNamed("x")->Finish(0, "");
  // y was queued before the answer, the items of sub are found after it: all get it.
  EXPECT_EQ(log.choices["y"], TTargetExistsChoice::OverwriteIfNewer);
  LiveNamed("y")->Finish(0, "");
  FakeCarrier* subExplorer = LiveNamed("sub");
  subExplorer->explored.push_back(File("deep"));
  subExplorer->Finish(0, "");
  EXPECT_EQ(log.choices["deep"], TTargetExistsChoice::OverwriteIfNewer);
  LiveNamed("deep")->Finish(0, "");
  // Another operation still asks.
  q.AddItem(File("alone"));
  q.RunQueue();
  EXPECT_EQ(log.choices["alone"], TTargetExistsChoice::Ask);
  ProcessEvents();
}

TEST_F(CarrierQueueTest, WaitingItemsGoWithDeleteAndClear) {
  TCarrierQueue& q = MakeQueue(false);
  for (const char* name : {"a", "b", "c"}) q.AddItem(File(name));
  q.RunQueue();
  // Each ask queues a notice to OnNeedsAnswer; the handler is set before ProcessEvents delivers
  // them.
  for (const char* name : {"a", "b", "c"}) AskAbout(LiveNamed(name), name);
  q.DeleteQueuedItems({q.Waiting()[1].Item.get()});
  EXPECT_EQ(Names(q.Waiting()), (QStringList{"a", "c"}));
  bool told = false;
  q.OnNeedsAnswer = [&](const TFTPCarryItem*) { told = true; };
  // Clearing removes the waiting items before their queued notices are delivered.
  q.ClearQueue();
  EXPECT_TRUE(q.Waiting().empty());
  ProcessEvents();
  EXPECT_FALSE(told);  // nothing is asked about an item that went
}

TEST(CarryStatusTexts, ProgressColumns) {
  struct Case {
    qint64 size, position, transfered;
    double elapsed;
    const char *rate, *left, *done;
  } cases[] = {
      {1000, 500, 500, 1.0, "0.49 KB/s", "00:00:01", "50 %"},
      {-1, 500, 500, 1.0, "0.49 KB/s", "", ""},
      {0, 0, 0, 0.0, "", "", ""},
      {1024 + 65 * 1024, 1024, 1024, 1.0, "1.00 KB/s", "00:01:05", "2 %"},
      {qint64(8) << 30, qint64(4) << 30, qint64(4) << 30, 1.0, "4194304.00 KB/s", "00:00:01",
       "50 %"},
      {100, 150, 150, 1.0, "0.15 KB/s", "00:00:00", "150 %"},
  };
  for (const Case& c : cases) {
    const TCarryStatusTexts t = CarryStatusTexts(c.size, c.position, c.transfered, c.elapsed);
    EXPECT_EQ(t.Position, QString::number(c.position));
    EXPECT_EQ(t.TransferRate, c.rate) << c.size << "/" << c.position;
    EXPECT_EQ(t.TimeLeft, c.left) << c.size << "/" << c.position;
    EXPECT_EQ(t.Done, c.done) << c.size << "/" << c.position;
  }
  // Hours do not wrap: 360001 s reads 100:00:01.
  EXPECT_EQ(TimeLeftText(100 * 3600 + 1), "100:00:01");
}

}  // namespace
