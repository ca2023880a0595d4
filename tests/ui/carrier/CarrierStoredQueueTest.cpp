// The carrier window over a stored queue, and the folders its items land in.
#include <gtest/gtest.h>

#include <QInputDialog>
#include <QLabel>
#include <QTemporaryDir>

#include "CarrierTestSupport.h"
#include "core/carrier/QueueStore.h"
#include "core/settings/GlobalOptions.h"
#include "support/TestPaths.h"
#include "ui/carrier/LandedFolders.h"

namespace {

// A carrier window on hand-finished carriers whose queue is kept in `file`.
struct StoredWindow {
  StoredWindow(RegistryStore& sites, const QString& file)
      : form(
            sites, nullptr, [this] { return std::make_unique<HandCarrier>(board); },
            std::make_unique<TQueueStore>(file)) {}
  HandCarrier::Board board;
  TCarrierForm form;
  CarrierWindowParts ui{form};

  QLabel* Notice() const { return form.findChild<QLabel*>(QStringLiteral("StoreNotice")); }
};

std::unique_ptr<TFTPCarryItem> UploadItem(const QString& name, const QString& folder) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->Direction = carryUpload;
  item->FileName = name;
  item->SrcPath = QStringLiteral("/home/u/");
  item->Destination.Host = QStringLiteral("ftp.example.com");
  item->Destination.Port = QStringLiteral("21");
  item->Destination.User = QStringLiteral("u");
  item->Destination.Password = QStringLiteral("p");
  item->DestPath = folder;
  item->FileSize = 10;
  return item;
}

}  // namespace

// Quitting with one item running and two queued: the next start shows all three queued, in
// their order, says so above the lists and starts nothing until the user resumes the queue.
TEST(CarrierStoredQueue, TheNextStartShowsWhatWasLeftAndWaitsForTheUser) {
  auto dir = testsupport::MakeTempDir(QStringLiteral("storedwindow"));
  const QString file = dir->filePath(QStringLiteral("queue.sqlite"));
  RegistryStore sites;
  {
    StoredWindow first(sites, file);
    EXPECT_FALSE(first.Notice()->isVisibleTo(&first.form));  // nothing stored yet
    for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
      first.form.AddItem(DownloadItem(QLatin1String(name)));
    }
    first.form.Queue().SetMaxCarrier(1);
    first.form.RunQueue();
    ASSERT_TRUE(PumpUntil([&] { return first.board.live.size() == 1; }));
    EXPECT_EQ(first.form.Queue().KeptForNextStart(), 3);
    first.form.StopCarriers(2000);  // as the program's end does
  }

  StoredWindow next(sites, file);
  EXPECT_EQ(next.ui.Column("QueueListView", 0), (QStringList{"a.bin", "b.bin", "c.bin"}));
  EXPECT_FALSE(next.ui.Checked("ServiceResumeAction"));
  Settle();
  EXPECT_EQ(next.board.made, 0);
  ASSERT_TRUE(next.Notice()->isVisibleTo(&next.form));
  EXPECT_TRUE(next.Notice()->text().startsWith(
      QStringLiteral("3 unfinished items from the last session are back in the queue.")))
      << next.Notice()->text().toStdString();

  next.ui.Trigger("ServiceResumeAction");
  EXPECT_FALSE(next.Notice()->isVisibleTo(&next.form));
  ASSERT_TRUE(PumpUntil([&] { return !next.board.live.empty(); }));
  EXPECT_EQ(next.board.live.front()->Name, "a.bin");
}

// A store that cannot be written says so above the lists, and the queue still works.
TEST(CarrierStoredQueue, AStoreThatCannotBeOpenedIsSaidAndTheQueueStillRuns) {
  auto dir = testsupport::MakeTempDir(QStringLiteral("storedwindow"));
  // A folder where the file should be: nothing can open it as a database.
  const QString file = dir->filePath(QStringLiteral("queue.sqlite"));
  ASSERT_TRUE(QDir().mkpath(file));
  RegistryStore sites;
  StoredWindow window(sites, file);
  ASSERT_TRUE(window.Notice()->isVisibleTo(&window.form));
  EXPECT_FALSE(window.Notice()->text().isEmpty());
  EXPECT_EQ(window.form.Queue().StoreMessage(), window.Notice()->text());
  window.form.AddItem(DownloadItem(QStringLiteral("a.bin")));
  window.form.RunQueue();
  ASSERT_TRUE(PumpUntil([&] { return window.board.live.size() == 1; }));
  window.board.live.front()->Finish(0);
  Settle();
  EXPECT_EQ(window.ui.Rows("SuccessListView"), 1);
}

// Each folder is announced once its batch has landed, not once per file; a batch that goes
// on is announced every few seconds; local and remote folders are told apart.
TEST(CarrierStoredQueue, LandedFoldersAreAnnouncedOncePerBatch) {
  HandCarrier::Board board;
  TCarrierQueue queue([&board] { return std::make_unique<HandCarrier>(board); }, GlobalOptions());
  TLandedFolders landed(queue);
  queue.OnItemLanded = [&landed](const TFTPCarryItem& item) { landed.Landed(item); };
  std::vector<TLandedFolders::TFolder> told;
  landed.OnFolderChanged = [&told](const TLandedFolders::TFolder& f) { told.push_back(f); };
  const auto settle = [] {
    const QDeadlineTimer until(TLandedFolders::kCheckMs * 3);
    while (!until.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
  };

  for (const char* name : {"a", "b", "c"}) queue.AddItem(DownloadItem(QLatin1String(name)));
  queue.AddItem(UploadItem(QStringLiteral("u"), QStringLiteral("/in")));
  queue.SetMaxCarrier(1);
  queue.RunQueue();
  ASSERT_TRUE(PumpUntil([&] { return board.live.size() == 1; }));
  board.live.front()->Finish(0);  // a
  ASSERT_TRUE(PumpUntil([&] { return board.live.size() == 1; }));
  board.live.front()->Finish(2, QStringLiteral("550 refused"));  // b fails: nothing landed
  settle();
  EXPECT_TRUE(told.empty());  // c still goes to the same folder
  ASSERT_TRUE(PumpUntil([&] { return board.live.size() == 1; }));
  board.live.front()->Finish(0);  // c
  settle();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].Local());
  EXPECT_EQ(told[0].Path, "/tmp/down/");
  ASSERT_TRUE(PumpUntil([&] { return board.live.size() == 1; }));
  board.live.front()->Finish(0);  // u
  settle();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_FALSE(told[1].Local());
  EXPECT_EQ(told[1].Host, "ftp.example.com");
  EXPECT_EQ(told[1].User, "u");
  EXPECT_EQ(told[1].Path, "/in/");

  // A long batch: the first file is announced while the rest still go.
  told.clear();
  queue.AddItem(DownloadItem(QStringLiteral("d")));
  queue.AddItem(DownloadItem(QStringLiteral("e")));
  queue.RunQueue();
  ASSERT_TRUE(PumpUntil([&] { return board.live.size() == 1; }));
  board.live.front()->Finish(0);  // d
  ASSERT_TRUE(PumpUntil([&] { return board.live.size() == 1; }));
  settle();
  EXPECT_TRUE(told.empty());
  ASSERT_TRUE(PumpUntil([&] { return told.size() == 1; }, TLandedFolders::kLongBatchMs * 3));
  EXPECT_EQ(told[0].Path, "/tmp/down/");
  board.live.front()->Finish(0);  // e
  ASSERT_TRUE(PumpUntil([&] { return told.size() == 2; }));
}

// Items without a password (restored ones): the first carrier that needs it opens one
// question; another carrier of the same login asking meanwhile waits for the same answer;
// later ones get it without a question. A question left unanswered is not asked again.
TEST(CarrierStoredQueue, AMissingPasswordIsAskedOncePerLogin) {
  RegistryStore sites;
  HandCarrier::Board board;
  TCarrierForm form(sites, nullptr, [&board] { return std::make_unique<HandCarrier>(board); });
  for (const char* name : {"a", "b", "c"}) {
    auto item = DownloadItem(QLatin1String(name));
    item->Source.Password.clear();
    form.AddItem(std::move(item));
  }
  auto other = DownloadItem(QStringLiteral("d"));
  other->Source.Host = QStringLiteral("other.example.com");
  form.AddItem(std::move(other));
  form.Queue().SetMaxCarrier(4);
  form.RunQueue();
  ASSERT_TRUE(PumpUntil([&] { return board.live.size() == 4; }));

  const auto dialogs = [&form] {
    return form.findChildren<QInputDialog*>(QStringLiteral("QueuePasswordDialog"));
  };
  QString gotA, gotB;
  int open = 0;
  QTimer::singleShot(0, &form, [&] { gotB = board.Find(QStringLiteral("b"))->AskPassword(); });
  QTimer::singleShot(100, &form, [&] {
    open = int(dialogs().size());
    ASSERT_EQ(open, 1);
    QInputDialog* dialog = dialogs().front();
    EXPECT_TRUE(dialog->labelText().startsWith(QStringLiteral("u@ftp.example.com:21 asks")));
    dialog->setTextValue(QStringLiteral("s3cret"));
    dialog->accept();
  });
  gotA = board.Find(QStringLiteral("a"))->AskPassword();
  EXPECT_EQ(open, 1);
  EXPECT_EQ(gotA, "s3cret");
  EXPECT_EQ(gotB, "s3cret");
  EXPECT_EQ(board.Find(QStringLiteral("c"))->AskPassword(), "s3cret");
  QApplication::processEvents();
  EXPECT_TRUE(dialogs().isEmpty());

  // Another login: canceled, and not asked again for it.
  QTimer::singleShot(100, &form, [&] {
    ASSERT_EQ(dialogs().size(), 1);
    dialogs().front()->reject();
  });
  EXPECT_EQ(board.Find(QStringLiteral("d"))->AskPassword(), QString());
  QApplication::processEvents();
  EXPECT_EQ(board.Find(QStringLiteral("d"))->AskPassword(), QString());
  EXPECT_TRUE(dialogs().isEmpty());
}

// A stored queue tries a failure that may pass again by itself, as the queue in memory does.
TEST(CarrierStoredQueue, RetriesRunInAStoredQueueToo) {
  auto dir = testsupport::MakeTempDir(QStringLiteral("storedwindow"));
  RegistryStore sites;
  StoredWindow window(sites, dir->filePath(QStringLiteral("queue.sqlite")));
  TRetryPolicy quick;
  quick.PausesMs = {50};
  window.form.Queue().SetRetryPolicy(quick);
  window.form.AddItem(DownloadItem(QStringLiteral("a.bin")));
  window.form.RunQueue();
  ASSERT_TRUE(PumpUntil([&] { return window.board.live.size() == 1; }));
  window.board.live.front()->MayPass = true;
  window.board.live.front()->Finish(1, QStringLiteral("425 Can't open data connection."));
  ASSERT_TRUE(PumpUntil([&] { return window.board.starts[QStringLiteral("a.bin")] == 2; }));
}
