/*
 * Drives the carrier window through its widgets, actions and keys, using carriers the tests finish
 * by hand and settings kept in a store in memory. Most tests build a HandWindow, queue items and
 * call RunQueue. They then finish, fail, abort or question carriers through the shared board and
 * read the Queue, Status, Success, Fail and Waiting lists. Settle runs after carrier events so the
 * form has reacted before the lists are read. Some tests show the window and send real keys, so
 * they need focus; others open a second form on the same store or database file to check what was
 * saved.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "CarrierTestSupport.h"
#include "core/carrier/QueueStore.h"
#include "core/settings/RegistryKey.h"
#include "core/settings/RegistryPaths.h"
#include "support/TestPaths.h"
#include "ui/carrier/CarrierTotals.h"
#include "ui/carrier/CarrierWindow.h"
#include "ui/widgets/TargetExistsForm.h"

namespace {

// Column indices shared by all five lists. Their first six columns are the same (File Name to
// Type), so these hold everywhere; columns 6 and above mean something different in each list.
constexpr int kFileName = 0, kSource = 1, kDestination = 2, kCommand = 3, kSize = 4;

// A carrier window on hand-finished carriers and a store in memory.
struct HandWindow {
  // Member order matters: board is built before form so the factory's captured this can reach it,
  // and it is destroyed after form, so no carrier outlives the board it reports to.
  RegistryStore store;
  HandCarrier::Board board;
  // The factory is called each time the form starts an item, so every start makes a fresh
  // HandCarrier on the shared board; the tests count starts per name and the total made through
  // that board.
  TCarrierForm form{store, nullptr, [this] { return std::make_unique<HandCarrier>(board); }};
  // Wraps the form to look up its lists, actions and spin field by object name; it needs the form
  // built first, which the member order gives.
  CarrierWindowParts ui{form};

  // Items are named prefix plus index, e.g. Queue(3, "run") adds run0, run1, run2 in that order,
  // and only adds them: nothing starts until RunQueue.
  void Queue(int count, const QString& prefix = QStringLiteral("f")) {
    for (int i = 0; i < count; ++i) form.AddItem(DownloadItem(prefix + QString::number(i)));
  }
  // A result of 0 is success; any other result, with its error text, sends the item to the Fail
  // list in the tests below.
  void Finish(const QString& name, int result = 0, const QString& error = {}) {
    HandCarrier* carrier = board.Find(name);
    // ASSERT in a void helper returns from Finish only, so a missing carrier leaves the test
    // failed but lets it run on.
    ASSERT_NE(carrier, nullptr) << name.toStdString();
    carrier->Finish(result, error);
    // Settles right away so the form has moved the item to its list and started the next one
    // before the caller checks.
    Settle();
  }
  // Names of the running items, top to bottom, which is the order they started in unless rows
  // above them left.
  QStringList Running() const { return ui.Column("StatusListView", kFileName); }
};

}  // namespace

// Checks the fixed layout: the five tab captions, every list's header titles, the window title,
// the empty status line and the spin field's bounds.
TEST(CarrierForm, ListsHaveTheirColumnsAndTabs) {
  HandWindow w;
  auto* tabs = w.form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
  ASSERT_NE(tabs, nullptr);
  QStringList captions;
  for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
  EXPECT_EQ(captions, (QStringList{"Queue", "Status", "Success", "Fail", "Waiting"}));
  // Reads the header titles straight from the view's model, so a missing or moved column shows up
  // here.
  const auto titles = [&](const char* view) {
    QStringList t;
    const QAbstractItemModel* m = w.ui.View(view)->model();
    for (int c = 0; c < m->columnCount(); ++c) t << m->headerData(c, Qt::Horizontal).toString();
    return t;
  };
  // Every list starts with these six columns; the rest are appended per list, which is why
  // kFileName to kSize work on each list.
  const QStringList common{"File Name", "Source", "Destination", "Command", "Size", "Type"};
  EXPECT_EQ(titles("QueueListView"), common + QStringList({"Transfer Type", "Resuming"}));
  EXPECT_EQ(titles("StatusListView"),
            common + QStringList({"Position", "Transfer Rate", "Time Left", "Done", "Response"}));
  EXPECT_EQ(titles("SuccessListView"), common);
  EXPECT_EQ(titles("FailListView"), common + QStringList({"Error Message"}));
  EXPECT_EQ(titles("WaitingListView"), common + QStringList({"Existing Target", "Status"}));
  EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Carrier"));
  EXPECT_EQ(w.ui.StatusText(), QStringLiteral("0 items queued"));
  EXPECT_EQ(w.ui.MaxCarrierEdit()->toolTip(), QStringLiteral("Max Number of Transfer Threads"));
  // The thread count runs from 1 to 16; later tests rely on the spin field clamping to these
  // bounds.
  EXPECT_EQ(w.ui.MaxCarrierEdit()->minimum(), 1);
  EXPECT_EQ(w.ui.MaxCarrierEdit()->maximum(), 16);
}

// Suspends first so both items stay in the Queue list and their texts can be read from fixed rows.
TEST(CarrierForm, QueueRowsShowTheItemTexts) {
  HandWindow w;
  w.ui.Trigger("ServiceSuspendAction");
  // A size above 32 bits must show in full, 5000000000, with no unit and no rounding.
  w.form.AddItem(DownloadItem(QStringLiteral("big.iso"), 5'000'000'000LL));
  // The third argument marks a folder: its Command reads Explore, its Type Folder, and its unknown
  // size (-1) shows as an empty Size cell.
  auto copy = DownloadItem(QStringLiteral("site"), -1, true);
  // For a copy between servers the Destination column shows the destination host joined to
  // DestPath, like the source column does.
  copy->Direction = carryServerToServer;
  copy->Destination.Host = QStringLiteral("mirror.example.org");
  copy->DestPath = QStringLiteral("/in/");
  copy->DestTransferType = ftpTypeAuto;
  copy->ResumeTransfer = true;
  w.form.AddItem(std::move(copy));
  EXPECT_EQ(w.ui.Rows("QueueListView"), 2);
  // The eight Queue columns in order: the six common ones, then Transfer Type and Resuming.
  const QStringList first{"big.iso",    "ftp.example.com/pub/", "/tmp/down/", "Carry",
                          "5000000000", "Binary file",          "Binary",     "No"};
  const QStringList second{"site",
                           "ftp.example.com/pub/",
                           "mirror.example.org/in/",
                           "Explore",
                           "",
                           "Folder",
                           "Binary Auto",
                           "Yes"};
  for (int c = 0; c < first.size(); ++c) {
    EXPECT_EQ(w.ui.Cell("QueueListView", 0, c), first[c]) << c;
    EXPECT_EQ(w.ui.Cell("QueueListView", 1, c), second[c]) << c;
  }
  EXPECT_EQ(w.ui.StatusText(), QStringLiteral("2 items queued"));
}

// The default limit is 3: RunQueue starts the first three in queue order, and each finish starts
// the next queued item at once.
TEST(CarrierForm, ThreeRunAtOnceAndEachFinishedOneStartsTheNext) {
  HandWindow w;
  w.Queue(10);
  EXPECT_EQ(w.ui.Rows("QueueListView"), 10);
  // Queuing must not start a carrier; only RunQueue or a freed place does.
  EXPECT_TRUE(w.board.live.empty()) << "AddItem starts nothing";
  w.form.RunQueue();
  EXPECT_EQ(w.Running(), (QStringList{"f0", "f1", "f2"}));
  // The status line counts only what is still queued: 10 added minus 3 running gives 7.
  EXPECT_EQ(w.ui.StatusText(), QStringLiteral("7 items queued"));
  EXPECT_EQ(w.ui.Column("QueueListView", kFileName).first(), QStringLiteral("f3"));
  // A fresh status row has its first six columns and nothing live yet.
  EXPECT_EQ(w.ui.Cell("StatusListView", 0, kCommand), QStringLiteral("Carry"));
  EXPECT_EQ(w.ui.Cell("StatusListView", 0, kSize), QStringLiteral("100"));
  // Column 6 is Position, empty until the carrier reports progress.
  EXPECT_EQ(w.ui.Cell("StatusListView", 0, 6), QString());
  w.Finish(QStringLiteral("f1"));
  // f1's row leaves and f3 is appended at the end, so the order is f0, f2, f3 rather than f3
  // taking f1's row.
  EXPECT_EQ(w.Running(), (QStringList{"f0", "f2", "f3"}));
  EXPECT_EQ(w.ui.StatusText(), QStringLiteral("6 items queued"));
  EXPECT_EQ(w.ui.Column("SuccessListView", kFileName), QStringList{"f1"});
  EXPECT_EQ(w.ui.Cell("SuccessListView", 0, kSource), QStringLiteral("ftp.example.com/pub/"));
  EXPECT_EQ(w.ui.Cell("SuccessListView", 0, kDestination), QStringLiteral("/tmp/down/"));
  // Finishes the front carrier each round until no carrier is live; each finish starts the next
  // queued item, so the loop runs all ten.
  while (!w.board.live.empty()) {
    w.board.live.front()->Finish(0);
    Settle();
  }
  EXPECT_EQ(w.ui.Rows("SuccessListView"), 10);
  EXPECT_EQ(w.ui.Rows("StatusListView"), 0);
  EXPECT_EQ(w.ui.StatusText(), QStringLiteral("0 items queued"));
}

// Suspend only stops new starts: the three running carriers finish normally and nothing takes
// their places until Resume.
TEST(CarrierForm, SuspendLetsTheRunningFinishAndResumeStartsAgain) {
  HandWindow w;
  w.Queue(8);
  w.form.RunQueue();
  ASSERT_EQ(w.board.live.size(), 3u);
  // Resume and Suspend act as a pair of checked actions; exactly one of them is checked at a time.
  EXPECT_TRUE(w.ui.Checked("ServiceResumeAction"));
  EXPECT_FALSE(w.ui.Checked("ServiceSuspendAction"));
  w.ui.Trigger("ServiceSuspendAction");
  EXPECT_FALSE(w.ui.Checked("ServiceResumeAction"));
  EXPECT_TRUE(w.ui.Checked("ServiceSuspendAction"));
  // Suspending twice keeps it suspended (a check button clicked again does not flip it).
  w.ui.Trigger("ServiceSuspendAction");
  EXPECT_TRUE(w.ui.Checked("ServiceSuspendAction"));
  // With the service suspended, each finish frees a place but nothing fills it, so the Status list
  // empties while five stay queued.
  w.Finish(QStringLiteral("f0"));
  w.Finish(QStringLiteral("f1"));
  w.Finish(QStringLiteral("f2"));
  EXPECT_EQ(w.ui.Rows("StatusListView"), 0);
  EXPECT_EQ(w.ui.Rows("QueueListView"), 5);
  w.ui.Trigger("ServiceResumeAction");
  EXPECT_TRUE(w.ui.Checked("ServiceResumeAction"));
  // Resume fills all three free places at once from the queue's front.
  EXPECT_EQ(w.Running(), (QStringList{"f3", "f4", "f5"}));
}

// Raising the limit starts items right away; lowering it aborts nothing and only holds back new
// starts until fewer than the limit run.
TEST(CarrierForm, MaxCarrierEditRaisesAndLowersTheLimit) {
  HandWindow w;
  w.Queue(10);
  w.form.RunQueue();
  ASSERT_EQ(w.board.live.size(), 3u);
  w.ui.MaxCarrierEdit()->setValue(5);
  Settle();
  // Going from 3 to 5 fills the two new places with f3 and f4 at once.
  EXPECT_EQ(w.Running(), (QStringList{"f0", "f1", "f2", "f3", "f4"}));
  w.ui.MaxCarrierEdit()->setValue(1);
  Settle();
  EXPECT_EQ(w.ui.Rows("StatusListView"), 5) << "lowering stops nothing";
  for (const char* name : {"f0", "f1", "f2", "f3"}) {
    w.Finish(QString::fromLatin1(name));
    // Limit 1 with five running: each finish removes one and starts nothing, e.g. after f0 four
    // run (5-1-0) and after f3 one runs (5-1-3).
    EXPECT_EQ(w.Running().size(), 5 - 1 - (name[1] - '0'));
  }
  w.Finish(QStringLiteral("f4"));
  // Only once f4 finishes does the count drop below the limit of 1, so f5 starts.
  EXPECT_EQ(w.Running(), QStringList{"f5"});
  w.Finish(QStringLiteral("f5"));
  EXPECT_EQ(w.Running(), QStringList{"f6"});
  // The spin field keeps to its bounds, and typing beyond them changes nothing.
  w.ui.MaxCarrierEdit()->setValue(40);
  // QSpinBox clamps 40 to its maximum 16, and that clamped value reaches the queue.
  EXPECT_EQ(w.form.Queue().MaxCarrier(), 16);
}

// With limit 1 the folder item runs alone; the entries it explores are appended after everything
// already queued, so after.txt starts before them.
TEST(CarrierForm, ExploringAFolderQueuesItsEntriesAtTheEnd) {
  HandWindow w;
  w.ui.MaxCarrierEdit()->setValue(1);
  w.form.AddItem(DownloadItem(QStringLiteral("docs"), -1, true));
  w.form.AddItem(DownloadItem(QStringLiteral("after.txt")));
  w.form.RunQueue();
  HandCarrier* explorer = w.board.Find(QStringLiteral("docs"));
  ASSERT_NE(explorer, nullptr);
  // A folder item is started as an explore request rather than a transfer.
  EXPECT_EQ(explorer->Request, TCarryRequest::ExploreDownload);
  for (const char* name : {"a.txt", "b.txt"}) {
    auto found = DownloadItem(QString::fromLatin1(name));
    found->SrcPath = QStringLiteral("/pub/docs/");
    // Explored entries are handed to the carrier before it finishes, and the form picks them up
    // when the finish is reported.
    explorer->Explored.push_back(std::move(found));
  }
  auto sub = DownloadItem(QStringLiteral("img"), -1, true);
  sub->SrcPath = QStringLiteral("/pub/docs/");
  explorer->Explored.push_back(std::move(sub));
  explorer->Finish(0);
  Settle();
  // The explored folder itself counts as a success, listed with its Explore command.
  EXPECT_EQ(w.ui.Column("SuccessListView", kFileName), QStringList{"docs"});
  EXPECT_EQ(w.ui.Cell("SuccessListView", 0, kCommand), QStringLiteral("Explore"));
  EXPECT_EQ(w.Running(), QStringList{"after.txt"});
  EXPECT_EQ(w.ui.Column("QueueListView", kFileName), (QStringList{"a.txt", "b.txt", "img"}));
  EXPECT_EQ(w.ui.Column("QueueListView", kCommand), (QStringList{"Carry", "Carry", "Explore"}));
  // A found folder keeps the Explore command and shows the host with its own SrcPath, so it is
  // explored in turn when it starts.
  EXPECT_EQ(w.ui.Cell("QueueListView", 2, kSource), QStringLiteral("ftp.example.com/pub/docs/"));
}

// Failed items go to the Fail list with their error; Resubmit needs a selection there and puts the
// selected items back at the front of the queue.
TEST(CarrierForm, FailedItemsAreResubmittedFromTheFailList) {
  HandWindow w;
  w.Queue(2);
  w.form.RunQueue();
  // Nothing has failed yet, so Resubmit is off.
  EXPECT_FALSE(w.ui.Enabled("ServiceResubmitAction"));
  w.Finish(QStringLiteral("f0"), 1, QStringLiteral("530 Login incorrect."));
  EXPECT_EQ(w.ui.Column("FailListView", kFileName), QStringList{"f0"});
  // Column 6 of the Fail list is Error Message and shows the server's reply text.
  EXPECT_EQ(w.ui.Cell("FailListView", 0, 6), QStringLiteral("530 Login incorrect."));
  EXPECT_FALSE(w.ui.Enabled("ServiceResubmitAction")) << "nothing selected";
  // Suspending keeps the resubmitted item queued, so the queue order can be checked before
  // anything starts.
  w.ui.Trigger("ServiceSuspendAction");
  w.ui.Select("FailListView", {0});
  EXPECT_TRUE(w.ui.Enabled("ServiceResubmitAction"));
  w.form.AddItem(DownloadItem(QStringLiteral("later")));
  w.ui.Trigger("ServiceResubmitAction");
  EXPECT_EQ(w.ui.Rows("FailListView"), 0);
  // Sent again by hand it goes first, before what was queued since.
  EXPECT_EQ(w.ui.Column("QueueListView", kFileName), (QStringList{"f0", "later"}));
  EXPECT_FALSE(w.ui.Enabled("ServiceResubmitAction")) << "the selected row went";
  w.ui.Trigger("ServiceResumeAction");
  // f1 kept running; on Resume f0 and later fill the two free places in queue order.
  EXPECT_EQ(w.Running(), (QStringList{"f1", "f0", "later"}));
  // The resubmitted item gets a new carrier: its second start.
  EXPECT_EQ(w.board.starts[QStringLiteral("f0")], 2);
}

// An item waiting for its retry stays in the queue's list; Abort there ends exactly it.
TEST(CarrierForm, AbortOnTheQueuePageEndsTheSelectedItemWaitingForARetry) {
  HandWindow w;
  w.Queue(2);
  // Sets the limit on the queue directly, leaving the spin field alone, so only one carrier runs
  // at a time.
  w.form.Queue().SetMaxCarrier(1);
  w.form.RunQueue();
  HandCarrier* first = w.board.Find(QStringLiteral("f0"));
  ASSERT_NE(first, nullptr);
  // With MayPass set on f0's carrier, the failure below leaves f0 in the Queue list instead of
  // sending it to the Fail list.
  first->MayPass = true;
  w.Finish(QStringLiteral("f0"), 1, QStringLiteral("425 Can't open data connection."));
  EXPECT_EQ(w.ui.Column("QueueListView", kFileName), QStringList{"f0"});
  EXPECT_EQ(w.Running(), QStringList{"f1"});
  // Abort applies to the page shown, so the Queue tab is made current before selecting.
  w.form.findChild<QTabWidget*>(QStringLiteral("PageControl"))
      ->setCurrentWidget(w.ui.View("QueueListView"));
  EXPECT_FALSE(w.ui.Enabled("ServiceAbortAction")) << "nothing selected";
  w.ui.Select("QueueListView", {0});
  ASSERT_TRUE(w.ui.Enabled("ServiceAbortAction"));
  w.ui.Trigger("ServiceAbortAction");
  EXPECT_EQ(w.ui.Rows("QueueListView"), 0);
  // Aborting the waiting item ends it as a failure and never touches the running f1.
  EXPECT_EQ(w.ui.Column("FailListView", kFileName), QStringList{"f0"});
  EXPECT_EQ(w.Running(), QStringList{"f1"});  // the running one goes on
}

// Of four queued items three run; selecting rows 0 and 2 aborts f0 and f2, and f3 takes one of the
// freed places.
TEST(CarrierForm, AbortEndsTheSelectedRunningItemsOnly) {
  HandWindow w;
  w.Queue(4);
  w.form.RunQueue();
  EXPECT_FALSE(w.ui.Enabled("ServiceAbortAction"));
  w.ui.Select("StatusListView", {0, 2});
  EXPECT_TRUE(w.ui.Enabled("ServiceAbortAction"));
  w.ui.Trigger("ServiceAbortAction");
  EXPECT_EQ(w.ui.Column("FailListView", kFileName), (QStringList{"f0", "f2"}));
  // An aborted item gets an error text of its own, not a server reply.
  EXPECT_EQ(w.ui.Cell("FailListView", 0, 6), QStringLiteral("! [host]: Operation aborted."));
  EXPECT_EQ(w.Running(), (QStringList{"f1", "f3"}));
}

// With three running, run0's success starts q0 and run1's failure starts q1, which leaves q2 and
// q3 queued when deleting starts.
TEST(CarrierForm, DeleteAndClearEmptyTheirLists) {
  HandWindow w;
  w.Queue(3, QStringLiteral("run"));
  w.form.RunQueue();
  w.Queue(4, QStringLiteral("q"));
  w.Finish(QStringLiteral("run0"));
  w.Finish(QStringLiteral("run1"), 1, QStringLiteral("550 No such file."));
  ASSERT_EQ(w.ui.Column("QueueListView", kFileName), (QStringList{"q2", "q3"}));
  EXPECT_FALSE(w.ui.Enabled("EditDeleteAction"));
  // Add stays off on every page because there is no dialog for adding items by hand.
  EXPECT_FALSE(w.ui.Enabled("EditAddAction")) << "adding by hand has no dialog";
  w.ui.Select("QueueListView", {1});
  ASSERT_TRUE(w.ui.Enabled("EditDeleteAction"));
  // Row 1 is q3, so only q2 remains and the status line uses the singular item.
  w.ui.Trigger("EditDeleteAction");
  EXPECT_EQ(w.ui.Column("QueueListView", kFileName), QStringList{"q2"});
  EXPECT_EQ(w.ui.StatusText(), QStringLiteral("1 item queued"));

  struct Case {
    const char* action;
    const char* view;
  };
  // Each Clear must be on while its list has rows and empty only that list; the queue goes last.
  for (const Case& c : {Case{"EditClearSuccessAction", "SuccessListView"},
                        Case{"EditClearFailAction", "FailListView"},
                        Case{"EditClearQueueAction", "QueueListView"}}) {
    EXPECT_GT(w.ui.Rows(c.view), 0) << c.view;
    EXPECT_TRUE(w.ui.Enabled(c.action));
    w.ui.Trigger(c.action);
    EXPECT_EQ(w.ui.Rows(c.view), 0) << c.action;
  }
  // run2, q0 and q1 still run: clearing the queue drops only what has not started.
  EXPECT_EQ(w.ui.Rows("StatusListView"), 3) << "clearing never touches running items";
  EXPECT_EQ(w.ui.StatusText(), QStringLiteral("0 items queued"));
  // The Clear commands are in the Edit menu's Clear submenu and in the lists' pop-up.
  auto* clear = w.form.findChild<QMenu*>(QStringLiteral("ClearPopupMenu"));
  ASSERT_NE(clear, nullptr);
  // The Clear submenu holds exactly three actions, the first of them Queue.
  ASSERT_EQ(clear->actions().size(), 3);
  EXPECT_EQ(clear->actions()[0]->text(), QStringLiteral("&Queue"));
  auto* popup = w.form.findChild<QMenu*>(QStringLiteral("ListPopupMenu"));
  ASSERT_NE(popup, nullptr);
  // The lists' pop-up holds the submenu through its menu action, so it is the same menu in both
  // places.
  EXPECT_TRUE(popup->actions().contains(clear->menuAction()));
}

// Progress reports and server replies fill the live Status columns 6 to 10; a size of -1 leaves
// rate, time left and done empty.
TEST(CarrierForm, LiveColumnsFollowTheCarrierEvents) {
  HandWindow w;
  w.form.AddItem(DownloadItem(QStringLiteral("known"), 1024 * 1024));
  w.form.AddItem(DownloadItem(QStringLiteral("unknown"), -1));
  w.form.RunQueue();
  Settle();
  // The spy starts after the rows exist, so it counts only updates caused by the two events below.
  QSignalSpy changed(w.ui.View("StatusListView")->model(), &QAbstractItemModel::dataChanged);
  HandCarrier* known = w.board.Find(QStringLiteral("known"));
  // Half of a known size at 1024 bytes a second, 512 KiB left: 512 seconds.
  known->OnTransferStatus(512 * 1024, 10240, 10.0);
  // The reply line goes to column 10, Response, unchanged.
  known->OnDisplay(QStringLiteral("< [ftp.example.com]: 150 Opening BINARY mode data connection"));
  Settle();
  EXPECT_EQ(changed.count(), 1) << "both events are drawn in one update of the row";
  EXPECT_EQ(w.ui.Cell("StatusListView", 0, 6), QStringLiteral("524288"));
  // 10240 bytes in 10.0 seconds is 1024 bytes a second, shown as 1.00 KB/s.
  EXPECT_EQ(w.ui.Cell("StatusListView", 0, 7), QStringLiteral("1.00 KB/s"));
  // 512 seconds is 8 minutes 32 seconds, written hours:minutes:seconds.
  EXPECT_EQ(w.ui.Cell("StatusListView", 0, 8), QStringLiteral("00:08:32"));
  // 524288 of 1048576 bytes is 50, shown with a space before the percent sign.
  EXPECT_EQ(w.ui.Cell("StatusListView", 0, 9), QStringLiteral("50 %"));
  EXPECT_EQ(w.ui.Cell("StatusListView", 0, 10),
            QStringLiteral("< [ftp.example.com]: 150 Opening BINARY mode data connection"));
  HandCarrier* unknown = w.board.Find(QStringLiteral("unknown"));
  // Without a size there is no total, so only the position column fills, even for a figure above
  // 32 bits.
  unknown->OnTransferStatus(3'000'000'000LL, 3'000'000'000LL, 0.0);
  EXPECT_EQ(w.ui.Cell("StatusListView", 1, 6), QStringLiteral("3000000000"));
  for (int c : {7, 8, 9}) EXPECT_EQ(w.ui.Cell("StatusListView", 1, c), QString()) << c;
  // The first row's texts stay its own when the row before it goes.
  w.form.AddItem(DownloadItem(QStringLiteral("third")));
  // third was queued after the two started, so it starts in known's place and is appended below
  // unknown.
  w.Finish(QStringLiteral("known"));
  EXPECT_EQ(w.Running(), (QStringList{"unknown", "third"}));
  // Row 0 now belongs to unknown and shows unknown's position; the row does not keep known's texts
  // or take third's.
  EXPECT_EQ(w.ui.Cell("StatusListView", 0, 6), QStringLiteral("3000000000"));
  EXPECT_EQ(w.ui.Cell("StatusListView", 1, 6), QString());
}

// Names and replies come from servers: the lists show their control characters escaped
// (display and tool tip), one row per item.
TEST(CarrierForm, ServerTextShowsItsControlCharactersEscaped) {
  HandWindow w;
  // The name holds control characters; the same string must find the carrier, so the board is
  // keyed by the raw name.
  w.form.AddItem(DownloadItem(QStringLiteral("evil\x1b]0;x\a\r\nname")));
  w.form.RunQueue();
  Settle();
  HandCarrier* carrier = w.board.Find(QStringLiteral("evil\x1b]0;x\a\r\nname"));
  ASSERT_NE(carrier, nullptr);
  carrier->OnDisplay(QStringLiteral("< 150 Opening\r\n< 226 forged\x1b[2J"));
  const QAbstractItemModel* model = w.ui.View("StatusListView")->model();
  ASSERT_EQ(model->rowCount(), 1);
  // Each control character shows as a backslash, x and two lowercase hex digits, while printable
  // text stays as it is.
  EXPECT_EQ(w.ui.Cell("StatusListView", 0, kFileName),
            QString::fromUtf8("evil\\x1b]0;x\\x07\\x0d\\x0aname"));
  // The tool tip gets the same escaped text, so hovering shows nothing raw either.
  EXPECT_EQ(model->index(0, kFileName).data(Qt::ToolTipRole).toString(),
            QString::fromUtf8("evil\\x1b]0;x\\x07\\x0d\\x0aname"));
  EXPECT_EQ(w.ui.Cell("StatusListView", 0, 10),
            QString::fromUtf8("< 150 Opening\\x0d\\x0a< 226 forged\\x1b[2J"));
}

// The form writes MaxCarrier and ResumeService to the carrier key when it goes and reads them back
// when the next form opens on the same store.
TEST(CarrierForm, SettingsAreStoredAndReadBack) {
  RegistryStore store;
  HandCarrier::Board board;
  const auto factory = [&board] { return std::make_unique<HandCarrier>(board); };
  {
    TCarrierForm form(store, nullptr, factory);
    CarrierWindowParts ui(form);
    EXPECT_TRUE(form.Queue().ResumeService());
    EXPECT_EQ(ui.MaxCarrierEdit()->value(), 3);
    ui.MaxCarrierEdit()->setValue(7);
    ui.Trigger("ServiceSuspendAction");
  }
  RegistryKey key(store);
  ASSERT_TRUE(key.OpenKey(RegistryPaths::CarrierKey(), false));
  // Starting values opposite to the stored ones, so a read that changes nothing fails the checks.
  bool resume = true;
  qint32 max = 0;
  EXPECT_TRUE(key.ReadBool(QStringLiteral("ResumeService"), resume));
  EXPECT_TRUE(key.ReadInteger(QStringLiteral("MaxCarrier"), max));
  EXPECT_FALSE(resume);
  EXPECT_EQ(max, 7);
  key.CloseKey();
  {
    TCarrierForm form(store, nullptr, factory);
    CarrierWindowParts ui(form);
    EXPECT_FALSE(form.Queue().ResumeService());
    EXPECT_TRUE(ui.Checked("ServiceSuspendAction"));
    EXPECT_EQ(ui.MaxCarrierEdit()->value(), 7);
  }
  // A stored value above 16 is cut to 16; one of the wrong type keeps the default.
  ASSERT_TRUE(key.OpenKey(RegistryPaths::CarrierKey(), false));
  key.WriteInteger(QStringLiteral("MaxCarrier"), 99);
  // A string where a bool belongs is not read, so ResumeService stays at its default true.
  key.WriteString(QStringLiteral("ResumeService"), QStringLiteral("no"));
  key.CloseKey();
  {
    TCarrierForm form(store, nullptr, factory);
    EXPECT_EQ(form.Queue().MaxCarrier(), 16);
    EXPECT_EQ(CarrierWindowParts(form).MaxCarrierEdit()->value(), 16);
    EXPECT_TRUE(form.Queue().ResumeService());
  }
}

// CarrierWindow returns the first form made; a second form while it lives neither replaces it nor
// clears it when that second form goes.
TEST(CarrierForm, MinimizingHidesAndTheAccessPointShowsItAgain) {
  HandWindow w;
  ASSERT_EQ(CarrierWindow(), &w.form) << "the first window made is the program's";
  {
    RegistryStore other;
    TCarrierForm second(other);
    EXPECT_EQ(CarrierWindow(), &w.form);
  }
  EXPECT_EQ(CarrierWindow(), &w.form);
  CarrierWindow()->MakeVisible();
  EXPECT_TRUE(w.form.isVisible());
  w.form.showMinimized();
  // Minimizing hides the window, which may happen only after events are processed, so the test
  // waits up to 2000 for it.
  EXPECT_TRUE(PumpUntil([&] { return !w.form.isVisible(); }, 2000));
  CarrierWindow()->MakeVisible();
  EXPECT_TRUE(w.form.isVisible());
  // MakeVisible shows the window in its normal state, not minimized.
  EXPECT_FALSE(w.form.isMinimized());
  w.ui.Trigger("ServiceHideAction");
  EXPECT_FALSE(w.form.isVisible());
}

// Every window of the tests before it is gone by now, so nothing is registered.
TEST(CarrierForm, AccessPointIsEmptyWithoutAWindow) {
  EXPECT_EQ(CarrierWindow(), nullptr);
}

// Suspended so all 10000 rows stay queued; resuming with a limit of 2 then removes the first two
// rows from above the selection.
TEST(CarrierForm, TenThousandQueuedRowsKeepTheirSelection) {
  HandWindow w;
  w.ui.Trigger("ServiceSuspendAction");
  for (int i = 0; i < 10000; ++i) w.form.AddItem(DownloadItem(QStringLiteral("n%1").arg(i)));
  EXPECT_EQ(w.ui.Rows("QueueListView"), 10000);
  // The count is formatted with the current locale, which may add a group separator.
  EXPECT_EQ(w.ui.StatusText(), QLocale().toString(10000) + QStringLiteral(" items queued"));
  w.ui.Select("QueueListView", {9999});
  w.ui.MaxCarrierEdit()->setValue(2);
  w.ui.Trigger("ServiceResumeAction");
  EXPECT_EQ(w.ui.Rows("QueueListView"), 9998);
  // The same item stays selected, two rows further up.
  const QModelIndexList selected = w.ui.View("QueueListView")->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  // Two rows above it left, so the selection moved from 9999 to 9997 and still holds n9999.
  EXPECT_EQ(selected.first().row(), 9997);
  EXPECT_EQ(w.ui.Cell("QueueListView", 9997, kFileName), QStringLiteral("n9999"));
  // Delete acts on the item now selected, n9999, so the row before it, n9998, becomes the last.
  w.ui.Trigger("EditDeleteAction");
  EXPECT_EQ(w.ui.Rows("QueueListView"), 9997);
  EXPECT_EQ(w.ui.Cell("QueueListView", 9996, kFileName), QStringLiteral("n9998"));
}

// A batch of 10000 goes into a queue backed by a SQLite file; a second form opened on the same
// file must show the same rows in the same order.
TEST(CarrierForm, ABatchOfTenThousandIsShownStoredAndShownAgainAfterARestart) {
  constexpr int kCount = 10000;
  const auto dir = testsupport::MakeTempDir(QStringLiteral("carrier-batch"));
  const QString path = dir->filePath(QStringLiteral("queue.sqlite"));
  RegistryStore sites;
  HandCarrier::Board board;
  // Each form gets its own TQueueStore on the same path, with the service suspended so nothing
  // starts and the file keeps every item.
  const auto open = [&] {
    auto form = std::make_unique<TCarrierForm>(
        sites, nullptr, [&board] { return std::make_unique<HandCarrier>(board); },
        std::make_unique<TQueueStore>(path));
    form->Queue().SetResumeService(false);
    return form;
  };
  {
    auto form = open();
    CarrierWindowParts ui(*form);
    std::vector<std::unique_ptr<TFTPCarryItem>> batch;
    for (int i = 0; i < kCount; ++i) batch.push_back(DownloadItem(QStringLiteral("n%1").arg(i)));
    // AddItems takes the whole batch in one call; the status line counts it before the lists
    // settle.
    form->AddItems(std::move(batch));
    EXPECT_EQ(ui.StatusText(), QLocale().toString(10000) + QStringLiteral(" items queued"));
    Settle();
    EXPECT_EQ(ui.Rows("QueueListView"), kCount);
    EXPECT_EQ(ui.Cell("QueueListView", 0, kFileName), QStringLiteral("n0"));
    EXPECT_EQ(ui.Cell("QueueListView", 5000, kFileName), QStringLiteral("n5000"));
    EXPECT_EQ(ui.Cell("QueueListView", kCount - 1, kFileName), QStringLiteral("n9999"));
    EXPECT_EQ(board.made, 0);  // a batch is queued, not started
  }
  // The first form is gone at this point, so everything this form shows was read back from the
  // file.
  auto form = open();
  CarrierWindowParts ui(*form);
  Settle();
  ASSERT_EQ(ui.Rows("QueueListView"), kCount);
  EXPECT_EQ(ui.Cell("QueueListView", 0, kFileName), QStringLiteral("n0"));
  EXPECT_EQ(ui.Cell("QueueListView", kCount - 1, kFileName), QStringLiteral("n9999"));
  // A row from the middle keeps its source too, not only its name.
  EXPECT_EQ(ui.Cell("QueueListView", 1234, kSource), QStringLiteral("ftp.example.com/pub/"));
}

// StopCarriers aborts every running carrier, sends them to the Fail list, and starts none of the
// two still queued.
TEST(CarrierForm, StopCarriersAbortsTheRunningAndStartsNothing) {
  HandWindow w;
  w.Queue(5);
  w.form.RunQueue();
  ASSERT_EQ(w.board.live.size(), 3u);
  w.form.StopCarriers(2000);
  EXPECT_TRUE(w.board.live.empty());
  EXPECT_EQ(w.ui.Rows("StatusListView"), 0);
  EXPECT_EQ(w.ui.Column("FailListView", kFileName), (QStringList{"f0", "f1", "f2"}));
  EXPECT_EQ(w.ui.Rows("QueueListView"), 2) << "nothing new starts at the end";
  // Only the first three carriers were ever made, so no queued item started while stopping.
  EXPECT_EQ(w.board.made, 3);
}

namespace {

// Shows the window and gives it the focus, so keys go where a user's would.
void Activate(HandWindow& w, const char* view) {
  // Keys go to the focus widget, so the window has to be shown and active before any key press.
  w.form.show();
  w.form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
  auto* tabs = w.form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
  // The list's page must be current or the list could not take the focus.
  tabs->setCurrentWidget(w.ui.View(view));
  w.ui.View(view)->setFocus();
  // Waits until the list really has the focus and, on failure, prints which widget has it instead.
  ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == w.ui.View(view); }))
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                      : std::string("no focus"));
}

// Clicks `choice` in the next target-exists question, with "apply to all" as given, and
// records what it asked.
void AnswerNextQuestion(TTargetExistsChoice choice, bool applyToAll, QString* asked, bool* shown) {
  // Set up before the key that opens the dialog; the captures copy the pointers, so asked and
  // shown must outlive the dialog.
  WhenModal<TTargetExistsForm>([=](TTargetExistsForm* form) {
    *shown = true;
    QStringList texts;
    // Joins all label texts so the test can check which target path the dialog named.
    for (const QLabel* label : form->findChildren<QLabel*>()) texts << label->text();
    *asked = texts.join('\n');
    // The Apply to all box is clicked before the answer, so the choice goes to every waiting item.
    if (applyToAll) QTest::mouseClick(form->ApplyToAllBox(), Qt::LeftButton);
    QTest::mouseClick(form->Button(choice), Qt::LeftButton);
  });
}

}  // namespace

// An item whose target exists waits in the Waiting list and frees its place; answering it starts
// the item again with the chosen answer.
TEST(CarrierForm, WaitingItemIsAnsweredThroughTheDialogAndRunsAgain) {
  HandWindow w;
  w.Queue(4);
  w.form.RunQueue();
  EXPECT_FALSE(w.ui.Enabled("ServiceAnswerAction"));
  // Each carrier asks about its own target path, which the Waiting list shows in column 6,
  // Existing Target.
  w.board.Find("f0")->AskAbout(QStringLiteral("/tmp/down/f0"));
  w.board.Find("f1")->AskAbout(QStringLiteral("/tmp/down/f1"));
  Settle();
  // Both wait in their own list; f3 took a place.
  EXPECT_EQ(w.ui.Column("WaitingListView", kFileName), (QStringList{"f0", "f1"}));
  EXPECT_EQ(w.ui.Cell("WaitingListView", 0, 6), QStringLiteral("/tmp/down/f0"));
  EXPECT_EQ(w.ui.Cell("WaitingListView", 0, 7), QStringLiteral("Needs an answer"));
  // f0 and f1 freed their places, so f3 started beside f2.
  EXPECT_EQ(w.Running(), (QStringList{"f2", "f3"}));
  auto* tabs = w.form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
  // Tab 4's caption counts the waiting items in brackets.
  EXPECT_EQ(tabs->tabText(4), QStringLiteral("Waiting (2)"));
  EXPECT_EQ(w.ui.StatusText(), QStringLiteral("0 items queued, 2 waiting"));
  EXPECT_TRUE(w.ui.Enabled("ServiceAnswerAction"));

  // The selected one, answered by its key and the dialog's Overwrite button.
  w.ui.Select("WaitingListView", {1});
  Activate(w, "WaitingListView");
  bool shown = false;
  QString asked;
  AnswerNextQuestion(TTargetExistsChoice::Overwrite, false, &asked, &shown);
  // Ctrl+Shift+A answers the selected waiting item, so the dialog names f1's path and not f0's.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  Settle();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(asked.contains("/tmp/down/f1")) << asked.toStdString();
  EXPECT_FALSE(asked.contains("/tmp/down/f0")) << asked.toStdString();
  EXPECT_EQ(w.ui.Column("WaitingListView", kFileName), QStringList{"f0"});
  ASSERT_NE(w.board.Find("f1"), nullptr);
  EXPECT_EQ(w.board.Find("f1")->Choice, TTargetExistsChoice::Overwrite);
  // The answered item starts again as a second start, with the choice kept on its new carrier.
  EXPECT_EQ(w.board.starts["f1"], 2);
  EXPECT_EQ(tabs->tabText(4), QStringLiteral("Waiting (1)"));

  // Skip (the default button) for all that wait, with nothing selected.
  w.ui.Select("WaitingListView", {});
  w.Finish("f2");
  // The dialog took the focus with it; the user comes back to the list.
  Activate(w, "WaitingListView");
  shown = false;
  AnswerNextQuestion(TTargetExistsChoice::Skip, true, &asked, &shown);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  Settle();
  ASSERT_TRUE(shown);
  EXPECT_EQ(w.ui.Rows("WaitingListView"), 0);
  ASSERT_NE(w.board.Find("f0"), nullptr);
  EXPECT_EQ(w.board.Find("f0")->Choice, TTargetExistsChoice::Skip);
  // With none waiting the caption drops its count and Answer turns off.
  EXPECT_EQ(tabs->tabText(4), QStringLiteral("Waiting"));
  EXPECT_FALSE(w.ui.Enabled("ServiceAnswerAction"));
}

// Cancel in the dialog fails the selected item with its path and canceled; Delete on the Waiting
// list drops a waiting item without running it.
TEST(CarrierForm, CancelInTheDialogFailsTheItemAndDeleteDropsWaitingOnes) {
  HandWindow w;
  w.Queue(2);
  w.form.RunQueue();
  w.board.Find("f0")->AskAbout(QStringLiteral("/tmp/down/f0"));
  w.board.Find("f1")->AskAbout(QStringLiteral("/tmp/down/f1"));
  Activate(w, "WaitingListView");
  w.ui.Select("WaitingListView", {0});
  bool shown = false;
  QString asked;
  AnswerNextQuestion(TTargetExistsChoice::Cancel, false, &asked, &shown);
  w.ui.Trigger("ServiceAnswerAction");
  ASSERT_TRUE(shown);
  EXPECT_EQ(w.ui.Column("FailListView", kFileName), QStringList{"f0"});
  // The error text is the target path followed by canceled.
  EXPECT_EQ(w.ui.Cell("FailListView", 0, 6), QStringLiteral("/tmp/down/f0: canceled"));
  EXPECT_EQ(w.ui.Column("WaitingListView", kFileName), QStringList{"f1"});
  w.ui.Select("WaitingListView", {0});
  EXPECT_TRUE(w.ui.Enabled("EditDeleteAction"));
  w.ui.Trigger("EditDeleteAction");
  EXPECT_EQ(w.ui.Rows("WaitingListView"), 0);
  // f1 was deleted while waiting and f0 had failed, so no carrier is live.
  EXPECT_TRUE(w.board.live.empty());
}

// The If Exists menu picks a standing answer stored under IfExists; any answer but Ask is given to
// carriers so their items never wait.
TEST(CarrierForm, StandingAnswerIsChosenStoredAndMakesNothingWait) {
  RegistryStore store;
  HandCarrier::Board board;
  const auto factory = [&board] { return std::make_unique<HandCarrier>(board); };
  {
    TCarrierForm form(store, nullptr, factory);
    CarrierWindowParts ui(form);
    EXPECT_TRUE(ui.Checked("IfExistsAskAction"));
    auto* menu = form.findChild<QMenu*>(QStringLiteral("IfExistsMenu"));
    ASSERT_NE(menu, nullptr);
    // The menu has eight entries, each with an object name so settings and tests can find it.
    EXPECT_EQ(menu->actions().size(), 8);
    for (QAction* action : menu->actions()) EXPECT_FALSE(action->objectName().isEmpty());
    ui.Trigger("IfExistsNewerAction");
    EXPECT_TRUE(ui.Checked("IfExistsNewerAction"));
    EXPECT_FALSE(ui.Checked("IfExistsAskAction"));
    EXPECT_EQ(form.Queue().StandingAnswer(), TTargetExistsChoice::OverwriteIfNewer);
    // Items that ask nothing themselves are carried with it.
    form.AddItem(DownloadItem(QStringLiteral("n")));
    form.RunQueue();
    ASSERT_NE(board.Find("n"), nullptr);
    // The item asked nothing, so it was carried with the standing answer.
    EXPECT_EQ(board.Find("n")->Choice, TTargetExistsChoice::OverwriteIfNewer);
    board.Find("n")->Finish(0);
  }
  RegistryKey key(store);
  ASSERT_TRUE(key.OpenKey(RegistryPaths::CarrierKey(), false));
  QString word;
  EXPECT_TRUE(key.ReadString(QStringLiteral("IfExists"), word));
  // The answer is stored as a word, here newer, not as a number.
  EXPECT_EQ(word, QStringLiteral("newer"));
  key.CloseKey();
  {
    TCarrierForm form(store, nullptr, factory);
    EXPECT_EQ(form.Queue().StandingAnswer(), TTargetExistsChoice::OverwriteIfNewer);
    EXPECT_TRUE(CarrierWindowParts(form).Checked("IfExistsNewerAction"));
  }
  // A word that names no answer keeps Ask.
  ASSERT_TRUE(key.OpenKey(RegistryPaths::CarrierKey(), false));
  // cancel is not accepted as a stored standing answer, so the next form falls back to Ask.
  key.WriteString(QStringLiteral("IfExists"), QStringLiteral("cancel"));
  key.CloseKey();
  {
    TCarrierForm form(store, nullptr, factory);
    EXPECT_EQ(form.Queue().StandingAnswer(), TTargetExistsChoice::Ask);
  }
}

// A hidden window shows itself and turns to the Waiting page when an item needs an answer; already
// shown, it leaves the page the user chose.
TEST(CarrierForm, AHiddenWindowShowsItselfWhenAnItemNeedsAnAnswer) {
  HandWindow w;
  w.Queue(2);
  w.form.RunQueue();
  // The window starts hidden because HandWindow never shows it.
  ASSERT_FALSE(w.form.isVisible());
  w.board.Find("f0")->AskAbout(QStringLiteral("/tmp/down/f0"));
  ASSERT_TRUE(PumpUntil([&] { return w.form.isVisible(); }, 2000));
  auto* tabs = w.form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
  EXPECT_EQ(tabs->currentWidget(), w.ui.View("WaitingListView"));
  // Shown already, the window keeps the list the user looks at.
  tabs->setCurrentIndex(0);
  w.board.Find("f1")->AskAbout(QStringLiteral("/tmp/down/f1"));
  Settle();
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(w.ui.Rows("WaitingListView"), 2);
}

namespace {

// Keys default to Ctrl+Shift and go to whatever widget has the focus now, so Activate has to run
// first.
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier | Qt::ShiftModifier) {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// Settles first so the selection has followed any rows that moved.
QStringList SelectedNames(const CarrierWindowParts& ui, const char* view) {
  Settle();
  QStringList names;
  for (const QModelIndex& index : ui.View(view)->selectionModel()->selectedRows()) {
    // index.data() reads the first column, the file name.
    names << index.data().toString();
  }
  return names;
}

}  // namespace

// Rows move up as the items before them finish: the selection stays on its items, and the
// keys act on exactly them, also when the lists have not been redrawn since the rows moved.
TEST(CarrierForm, SelectionFollowsItsItemsAndTheKeysActOnExactlyThem) {
  HandWindow w;
  w.Queue(6);
  w.form.RunQueue();
  ASSERT_EQ(w.Running(), (QStringList{"f0", "f1", "f2"}));
  Activate(w, "StatusListView");
  w.ui.Select("StatusListView", {2});
  w.Finish(QStringLiteral("f0"));
  w.Finish(QStringLiteral("f1"));
  ASSERT_EQ(w.Running(), (QStringList{"f2", "f3", "f4"}));
  EXPECT_EQ(SelectedNames(w.ui, "StatusListView"), QStringList{"f2"});

  // f2 finishes and f3 is selected; the rows move and the key comes before any redraw.
  w.ui.Select("StatusListView", {1});
  ASSERT_EQ(SelectedNames(w.ui, "StatusListView"), QStringList{"f3"});
  ASSERT_TRUE(w.ui.Enabled("ServiceAbortAction"));
  w.board.Find(QStringLiteral("f2"))->Finish(0);
  Key(Qt::Key_X);
  Settle();
  // Only f3 was aborted, not f4, which had moved into row 1.
  EXPECT_EQ(w.ui.Column("FailListView", kFileName), QStringList{"f3"});
  EXPECT_EQ(w.Running(), (QStringList{"f4", "f5"}));
  // f2 finished before the key, so it is a success.
  EXPECT_EQ(w.ui.Column("SuccessListView", kFileName), (QStringList{"f0", "f1", "f2"}));

  // Resubmit by key: only the selected failed item goes back.
  w.board.Find(QStringLiteral("f4"))->Finish(1, QStringLiteral("550 No."));
  Settle();
  ASSERT_EQ(w.ui.Column("FailListView", kFileName), (QStringList{"f3", "f4"}));
  Activate(w, "FailListView");
  w.ui.Select("FailListView", {1});
  ASSERT_TRUE(w.ui.Enabled("ServiceResubmitAction"));
  // Ctrl+Shift+M resubmits; only f4, selected at row 1, goes back, while f3 stays in the Fail
  // list.
  Key(Qt::Key_M);
  Settle();
  EXPECT_EQ(w.ui.Column("FailListView", kFileName), QStringList{"f3"});
  // The service is running, so the resubmitted f4 starts at once in the place it freed.
  EXPECT_EQ(w.Running(), (QStringList{"f5", "f4"}));
  EXPECT_EQ(w.board.starts[QStringLiteral("f4")], 2);
}

// Ctrl+Shift+S suspends, Delete removes queued rows, and Ctrl+Shift+R resumes; every direct action
// with a key must have its own.
TEST(CarrierForm, ServiceAndDeleteCommandsHaveKeys) {
  HandWindow w;
  w.Queue(5);
  Activate(w, "QueueListView");
  Key(Qt::Key_S);
  Settle();
  EXPECT_FALSE(w.form.Queue().ResumeService());
  w.form.RunQueue();
  Settle();
  // RunQueue while suspended starts nothing.
  EXPECT_EQ(w.ui.Rows("StatusListView"), 0) << "suspended: nothing starts";
  w.ui.Select("QueueListView", {3});
  ASSERT_TRUE(w.ui.Enabled("EditDeleteAction"));
  Key(Qt::Key_Delete, Qt::NoModifier);
  Settle();
  // Row 3 was f3, so f3 is removed and f4 moves up.
  EXPECT_EQ(w.ui.Column("QueueListView", kFileName), (QStringList{"f0", "f1", "f2", "f4"}));
  Key(Qt::Key_R);
  Settle();
  EXPECT_TRUE(w.form.Queue().ResumeService());
  // Resume starts up to the limit of 3 from the queue's front.
  EXPECT_EQ(w.Running(), (QStringList{"f0", "f1", "f2"}));

  // Every command is named and its key is its own; the main bar's Shift+F1..F4 stay free.
  QSet<QKeySequence> keys;
  // The window's own commands (Qt's tool bar toggle is not one).
  for (const QAction* action : w.form.findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
    if (action->isSeparator() || action->menu() != nullptr) continue;
    EXPECT_FALSE(action->objectName().isEmpty()) << action->text().toStdString();
    if (action->shortcut().isEmpty()) continue;
    // A key used twice fails here, naming the second action.
    EXPECT_FALSE(keys.contains(action->shortcut())) << action->objectName().toStdString();
    keys.insert(action->shortcut());
    // Checks Shift+F1 through Shift+F4 by adding 0 to 3 to Key_F1.
    for (int f = 0; f < 4; ++f) {
      EXPECT_NE(action->shortcut(), QKeySequence(Qt::SHIFT | (Qt::Key_F1 + f)))
          << action->objectName().toStdString();
    }
  }
  // The six service and delete commands must each have a key.
  for (const char* name : {"ServiceResumeAction", "ServiceSuspendAction", "ServiceAbortAction",
                           "ServiceResubmitAction", "ServiceAnswerAction", "EditDeleteAction"}) {
    EXPECT_FALSE(w.ui.Action(name)->shortcut().isEmpty()) << name;
  }
}

// The totals over all lists, with the rate from the done bytes over time (the clock is fed).
TEST(CarrierTotals, CountItemsAndBytesAndFollowTheRate) {
  // Limit 2 with sizes 1000, 2000, 3000 and 4000, 10000 in all; Update takes the clock in
  // milliseconds from the test.
  HandWindow w;
  w.ui.MaxCarrierEdit()->setValue(2);
  for (int i = 0; i < 4; ++i)
    w.form.AddItem(DownloadItem(QStringLiteral("f%1").arg(i), 1000 * (i + 1)));
  w.form.RunQueue();
  Settle();
  const TCarrierQueue& queue = w.form.Queue();
  w.board.Find("f0")->OnTransferStatus(500, 500, 1.0);
  TCarrierTotals totals;
  // The first sample sets the start point for the rate, so there is no rate or time left yet.
  TCarrierTotals::Figures f = totals.Update(queue, 0);
  EXPECT_EQ(f.ItemsAll, 4);
  EXPECT_EQ(f.ItemsDone, 0);
  EXPECT_EQ(f.BytesDone, 500);
  EXPECT_EQ(f.BytesAll, 10000);
  EXPECT_EQ(f.Rate, 0) << "one sample gives no rate";
  EXPECT_EQ(f.SecondsLeft, -1);

  w.Finish("f0");  // 1000 done, f2 starts
  w.board.Find("f1")->OnTransferStatus(1500, 1500, 1.0);
  // 500 bytes at time 0 and 2500 at 1000 give 2000 bytes in one second; BytesDone is f0's 1000
  // plus f1's 1500.
  f = totals.Update(queue, 1000);
  EXPECT_EQ(f.ItemsDone, 1);
  EXPECT_EQ(f.BytesDone, 2500);
  EXPECT_EQ(f.BytesAll, 10000);
  EXPECT_EQ(f.Rate, 2000);
  // 10000 - 2500 = 7500 left, 7500 / 2000 = 3.75, so 4.
  EXPECT_EQ(f.SecondsLeft, 4) << "7500 bytes at 2000 a second, rounded up";

  // A failed item leaves the bytes; what it carried still counts for the rate.
  w.Finish("f1", 1, QStringLiteral("426 Reset."));
  w.board.Find("f2")->OnTransferStatus(1000, 1000, 1.0);
  f = totals.Update(queue, 2000);
  // f1's 2000 leave BytesAll (10000 - 2000 = 8000); BytesDone is f0's 1000 plus f2's 1000.
  EXPECT_EQ(f.ItemsFailed, 1);
  EXPECT_EQ(f.ItemsAll, 4);
  EXPECT_EQ(f.BytesDone, 2000);
  EXPECT_EQ(f.BytesAll, 8000);
  EXPECT_EQ(f.Rate, 1500) << "f0's last 500 bytes, f1's 1500 and f2's 1000 in 2 s";

  // A transfer that passes a size the server gave counts what it carried.
  w.board.Find("f2")->OnTransferStatus(5000, 5000, 1.0);
  // f2 reports 5000 against its 3000 size, so BytesAll becomes 1000 + 5000 + 4000 = 10000.
  f = totals.Update(queue, 3000);
  EXPECT_EQ(f.BytesAll, 10000);
  // 1000 + 1500 + 5000 carried, minus the 500 of the first sample, is 7000; 7000 / 3 = 2333 with
  // the fraction dropped.
  EXPECT_EQ(f.Rate, 2333) << "7000 bytes in 3 s";
  // Only f3's 4000 bytes are left; 4000 / 2333 is about 1.7, rounded up to 2.
  EXPECT_EQ(f.SecondsLeft, 2) << "f3's 4000 bytes";

  w.Finish("f2");
  w.Finish("f3");
  f = totals.Update(queue, 4000);
  // f1 failed, so three of four are done; the failed item's bytes are not part of BytesAll, so
  // done equals all.
  EXPECT_EQ(f.ItemsDone, 3);
  EXPECT_EQ(f.BytesDone, f.BytesAll);
  EXPECT_EQ(f.Rate, 0) << "nothing runs";
  EXPECT_EQ(f.SecondsLeft, -1);
}

// The Done column carries a percentage for a bar, sizes get a readable tool tip, and the total
// line sums items and bytes over the lists.
TEST(CarrierForm, TotalLineDoneBarAndSizeTips) {
  HandWindow w;
  w.ui.MaxCarrierEdit()->setValue(2);
  w.form.AddItem(DownloadItem(QStringLiteral("big"), 3'000'000'000LL));
  w.form.AddItem(DownloadItem(QStringLiteral("unknown"), -1));
  w.form.AddItem(DownloadItem(QStringLiteral("small"), 1000));
  w.form.RunQueue();
  w.board.Find("big")->OnTransferStatus(750'000'000LL, 750'000'000LL, 10.0);
  w.board.Find("unknown")->OnTransferStatus(4096, 4096, 1.0);
  Settle();
  const QAbstractItemModel* status = w.ui.View("StatusListView")->model();
  const auto progress = [&](int row) {
    return status->index(row, TCarrierListModel::kDoneColumn).data(TCarrierListModel::ProgressRole);
  };
  // 750000000 of 3000000000 is 25 percent.
  EXPECT_EQ(progress(0), QVariant(25));
  EXPECT_FALSE(progress(1).isValid()) << "no size, no bar";
  EXPECT_EQ(w.ui.Cell("StatusListView", 0, kSize), QStringLiteral("3000000000"))
      << "the column keeps the exact figure";
  const QString tip = status->index(0, kSize).data(Qt::ToolTipRole).toString();
  // 3000000000 bytes divided by 1024 three times is about 2.79, shown as 2.8 GB.
  EXPECT_TRUE(tip.contains(QStringLiteral("2.8 GB"))) << tip.toStdString();
  const QAbstractItemModel* queued = w.ui.View("QueueListView")->model();
  // Accepts the count with or without a group separator, since it depends on the locale.
  EXPECT_TRUE(queued->index(0, kSize).data(Qt::ToolTipRole).toString().contains("1000 bytes") ||
              queued->index(0, kSize).data(Qt::ToolTipRole).toString().contains("1,000 bytes"));
  EXPECT_EQ(queued->index(0, kFileName).data(Qt::ToolTipRole).toString(), QStringLiteral("small"));

  const auto total = [&] {
    Settle();
    return w.form.findChild<TElidedLabel*>(QStringLiteral("TotalLabel"))->text();
  };
  // 750000000 + 4096 bytes divided by 1024 twice is about 715.26, so 715.3 MB; the total counts
  // only big and small, 3000001000 bytes, shown as 2.8 GB.
  EXPECT_TRUE(total().startsWith(QStringLiteral("Total: 0 / 3 items done, 715.3 MB / 2.8 GB")))
      << total().toStdString();
  w.Finish("unknown", 1, QStringLiteral("550 Gone."));
  w.Finish("small");
  EXPECT_TRUE(total().startsWith(QStringLiteral("Total: 1 / 3 items done, 1 failed, ")))
      << total().toStdString();
  w.Finish("big");
  // With every item ended there is no time left to show.
  EXPECT_FALSE(total().contains(QStringLiteral("left"))) << "nothing left to carry";
  EXPECT_TRUE(total().contains(QStringLiteral("2.8 GB / 2.8 GB"))) << total().toStdString();

  // The bar is drawn where the figure is: a grab of the running row shows it.
  w.form.AddItem(DownloadItem(QStringLiteral("half"), 1000));
  w.form.RunQueue();
  w.board.Find("half")->OnTransferStatus(500, 500, 1.0);
  // Sized and shown so the Done cell lies in the visible viewport and can be grabbed.
  w.form.resize(1600, 400);
  w.form.show();
  QTreeView* view = w.ui.View("StatusListView");
  w.form.findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentWidget(view);
  Settle();
  // A fixed width of 100 gives a known cell; the bar fills its left half at 50 percent.
  view->setColumnWidth(TCarrierListModel::kDoneColumn, 100);
  const QRect cell = view->visualRect(view->model()->index(0, TCarrierListModel::kDoneColumn));
  ASSERT_TRUE(view->viewport()->rect().contains(cell));
  const QImage image = view->viewport()->grab(cell).toImage();

  // A pixel at one fifth of the width lies in the filled half and one at four fifths in the empty
  // half, so their colours must differ.
  EXPECT_NE(image.pixelColor(cell.width() / 5, cell.height() / 2),
            image.pixelColor(cell.width() * 4 / 5, cell.height() / 2))
      << "the done half and the rest differ";
}

// Between a change of the queue and the lists' next update, a row shows its own item where it
// is now, or nothing once it went: never the item that took its place.
TEST(CarrierForm, RowsKeepTheirItemsUntilTheListsFollow) {
  HandWindow w;
  // Suspended so the four rows stay queued and the list does not update before the checks.
  w.ui.Trigger("ServiceSuspendAction");
  w.Queue(4);
  ASSERT_EQ(w.ui.Column("QueueListView", kFileName), (QStringList{"f0", "f1", "f2", "f3"}));
  const QAbstractItemModel* model = w.ui.View("QueueListView")->model();
  const auto name = [&](int row) { return model->index(row, kFileName).data().toString(); };
  // Made first: rows know their items by address, and f1's may be reused once it is freed.
  auto added = DownloadItem(QStringLiteral("new"));
  // Deletes f1 through the queue directly and adds new; the view's model has not followed yet.
  w.form.Queue().DeleteQueuedItems({w.form.Queue().Queue()[1].get()});
  w.form.AddItem(std::move(added));
  // Still four rows: one left and one came, but the model only catches up later.
  ASSERT_EQ(model->rowCount(), 4) << "the list has not followed yet";
  EXPECT_EQ(name(0), QStringLiteral("f0"));
  // Row 1's item is gone, so the row shows nothing rather than the new item that may sit at the
  // same address.
  EXPECT_EQ(name(1), QString()) << "f1 went";
  EXPECT_EQ(name(2), QStringLiteral("f2"));
  EXPECT_EQ(name(3), QStringLiteral("f3"));
  // Column settles the lists first, and then they show the queue as it is now.
  EXPECT_EQ(w.ui.Column("QueueListView", kFileName), (QStringList{"f0", "f2", "f3", "new"}));
}
