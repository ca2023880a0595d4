/*
 * Runs the carrier queue against its SQLite store and reopens it as a restarted program would, to
 * check what survives: the queued, running, failed and succeeded lists, each in order and each
 * only once, every carried field, answers given to waiting items, and upgrades from the first
 * column-per-field layout. Each test opens queues through the fixture on one temporary file and
 * drops them, often without a shutdown, before opening a new queue on the same file. Other checks
 * look at the disk between writes through Qt's SQLite driver, through a second store, or through a
 * child process killed mid-run.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>
#include <set>

#include "TimedFakeCarrier.h"
#include "core/carrier/CarrierQueue.h"
#include "core/carrier/QueueStore.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SiteProperties.h"
#include "support/TestPaths.h"

namespace {

// A plain item where only the name varies, so tests tell items apart by name. The tests expect
// names ending in -fail to fail and names ending in -hold to keep their carrier.
std::unique_ptr<TFTPCarryItem> Item(const QString& name) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->FileName = name;
  item->Source.Host = QStringLiteral("ftp.example.org");
  item->Source.Port = QStringLiteral("21");
  item->Source.User = QStringLiteral("alice");
  item->SrcPath = QStringLiteral("/pub/");
  item->DestPath = QStringLiteral("/home/alice/");
  item->FileSize = 4096;
  return item;
}

QStringList Names(const std::deque<std::unique_ptr<TFTPCarryItem>>& items) {
  QStringList names;
  for (const auto& item : items) names << item->FileName;
  return names;
}

// Failed rows keep the whole item, while succeeded rows keep only texts with a FileName; the
// requires-expression picks the right field at compile time.
template <typename Rows>
QStringList RowNames(const Rows& rows) {
  QStringList names;
  for (const auto& row : rows) {
    if constexpr (requires { row.Item; }) {
      names << row.Item->FileName;
    } else {
      names << row.FileName;
    }
  }
  return names;
}

// Pumps the event loop in slices of at most 5 ms, since queue and store work run from it, until
// done() holds or ms passes. The last call decides the result, so a condition that turns true
// right at the deadline still counts.
bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  const QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

class QueueStoreTest : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary folder, so no queue file carries over from another test.
  void SetUp() override {
    dir = testsupport::MakeTempDir(QStringLiteral("queue-store"));
    path = dir->filePath(QStringLiteral("queue.sqlite"));
  }
  // Each call acts as a fresh program start on the same file: a new store, a new queue and fake
  // carriers.
  std::unique_ptr<TCarrierQueue> Open() {
    return std::make_unique<TCarrierQueue>([] { return std::make_unique<TimedFakeCarrier>(); },
                                           options, std::make_unique<TQueueStore>(path), sites);
  }
  // The file and its journals, as bytes.
  QByteArray FileBytes() const {
    QByteArray bytes;
    // Recent writes may sit only in a journal file, so all four names are read to cover whichever
    // journal mode the store uses.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      QFile file(path + QLatin1String(suffix));
      if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
    }
    return bytes;
  }

  std::unique_ptr<QTemporaryDir> dir;
  QString path;
  TGlobalOptions options;
  RegistryStore sites{QString()};
};

TEST_F(QueueStoreTest, EveryListSurvivesARestartOnceAndInOrder) {
  {
    auto queue = Open();
    ASSERT_TRUE(queue->StoreMessage().isEmpty()) << queue->StoreMessage().toStdString();
    EXPECT_EQ(queue->RestoredCount(), 0);
    queue->SetMaxCarrier(2);
    queue->SetResumeService(false);
    // The service is stopped while adding, so all four items are queued before any starts, and
    // then the service starts them together.
    for (const char* name : {"a-fail", "b-hold", "c", "d"}) queue->AddItem(Item(name));
    queue->SetResumeService(true);
    // Two successes and one failure leave b-hold as the only running item.
    ASSERT_TRUE(WaitFor([&] { return queue->Success().size() == 2 && queue->Fail().size() == 1; }));
    // Only b holds a carrier now; stop the rest so the queue is mixed at the "crash".
    queue->SetResumeService(false);
    queue->AddItem(Item("g"));
    queue->AddItem(Item("h"));
    // Removes h, the last queued item, so the restored queue must show the deletion as well.
    queue->DeleteQueuedItems({queue->Queue().back().get()});
    ASSERT_EQ(queue->Running().size(), 1u);
  }  // gone without a shutdown, as in a crash after the last change was written

  auto second = Open();
  // The running one comes back first and resumes; nothing starts by itself.
  EXPECT_EQ(Names(second->Queue()), (QStringList{"b-hold", "g"}));
  // Only the queued items restored count here, b-hold and g, not the three finished rows.
  EXPECT_EQ(second->RestoredCount(), 2);
  EXPECT_FALSE(second->ResumeService());
  EXPECT_TRUE(second->Queue().front()->ResumeTransfer);
  EXPECT_FALSE(second->Queue().back()->ResumeTransfer);
  EXPECT_EQ(RowNames(second->Fail()), QStringList{"a-fail"});
  // The failure text is kept word for word in the failed row.
  EXPECT_EQ(second->Fail().front().ErrorMessage, QStringLiteral("a-fail: 550 No."));
  EXPECT_EQ(RowNames(second->Success()), (QStringList{"c", "d"}));
  // A succeeded row keeps its source as host plus folder text.
  EXPECT_EQ(second->Success().front().Source, QStringLiteral("ftp.example.org/pub/"));
  EXPECT_TRUE(second->Running().empty());

  // Changes made after a restart are written too, without duplicating what was loaded.
  second->ClearSuccess();
  // A resubmitted item goes to the end of the queue, behind g, as the third open shows.
  second->ResubmitItems({second->Fail().front().Item.get()});
  second->AddItem(Item("i"));
  ASSERT_TRUE(second->SaveNow());
  second.reset();

  auto third = Open();
  // The empty lists show that ClearSuccess and the resubmit also reached the disk. Rows loaded at
  // start were not written a second time, or names would repeat here.
  EXPECT_EQ(Names(third->Queue()), (QStringList{"b-hold", "g", "a-fail", "i"}));
  EXPECT_TRUE(third->Fail().empty());
  EXPECT_TRUE(third->Success().empty());
}

TEST_F(QueueStoreTest, EveryFieldNeededToCarryAnItemComesBack) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->IsFolder = 1;
  item->Direction = carryServerToServer;
  // The quote, semicolon and SQL keyword in the name must come back as plain text.
  item->FileName = QStringLiteral("r\u00e9sum\u00e9 'quoted'; DROP");
  item->Source.Host = QStringLiteral("src.example");
  item->Source.Port = QStringLiteral("2121");
  item->Source.User = QStringLiteral("su");
  item->SrcPath = QStringLiteral("/a/");
  item->SrcTransferType = ftpTypeASCII;
  item->Source.LsOption = QStringLiteral("-la");
  item->Source.Encryption = ftpEncryptionExplicit;
  item->Destination.Host = QStringLiteral("dst.example");
  item->Destination.Port = QStringLiteral("990");
  item->Destination.User = QStringLiteral("du");
  item->DestPath = QStringLiteral("/b/");
  item->DestTransferType = ftpTypeBinary;
  item->Destination.LsOption = QStringLiteral("-l");
  item->Destination.Encryption = ftpEncryptionImplicit;
  item->ResumeTransfer = true;
  // 5 << 40 needs more than 32 bits.
  item->FileSize = qint64(5) << 40;
  item->ImageIndex = 7;
  item->TypeName = QStringLiteral("Folder");
  item->Source.PassiveMode = false;
  item->IfExists = 3;
  item->WalkDepth = 4;
  item->LinkDepth = 2;
  // A copy taken before the item is moved into the queue, to compare against later.
  const TFTPCarryItem want = *item;
  {
    // This queue is dropped with no SaveNow or Shutdown, yet the item must still be on disk when
    // the next queue opens.
    auto queue = Open();
    queue->SetResumeService(false);
    queue->AddItem(std::move(item));
  }
  auto queue = Open();
  ASSERT_EQ(queue->Queue().size(), 1u);
  const TFTPCarryItem& got = *queue->Queue().front();
  EXPECT_EQ(got.IsFolder, want.IsFolder);
  EXPECT_EQ(got.Direction, want.Direction);
  EXPECT_EQ(got.FileName, want.FileName);
  // Host and path are compared through the display texts that contain them.
  EXPECT_EQ(got.SourceText(), want.SourceText());
  EXPECT_EQ(got.DestinationText(), want.DestinationText());
  EXPECT_EQ(std::tie(got.Source.Port, got.Source.User, got.Source.LsOption),
            std::tie(want.Source.Port, want.Source.User, want.Source.LsOption));
  EXPECT_EQ(std::tie(got.Destination.Port, got.Destination.User, got.Destination.LsOption),
            std::tie(want.Destination.Port, want.Destination.User, want.Destination.LsOption));
  EXPECT_EQ(std::tie(got.SrcTransferType, got.DestTransferType, got.Source.Encryption,
                     got.Destination.Encryption, got.IfExists),
            std::tie(want.SrcTransferType, want.DestTransferType, want.Source.Encryption,
                     want.Destination.Encryption, want.IfExists));
  EXPECT_EQ(std::tie(got.ResumeTransfer, got.Source.PassiveMode, got.Destination.PassiveMode,
                     got.FileSize, got.ImageIndex),
            std::tie(want.ResumeTransfer, want.Source.PassiveMode, want.Destination.PassiveMode,
                     want.FileSize, want.ImageIndex));
  EXPECT_EQ(got.TypeName, want.TypeName);
  EXPECT_EQ(std::tie(got.WalkDepth, got.LinkDepth), std::tie(want.WalkDepth, want.LinkDepth));
  ASSERT_TRUE(got.Operation);  // a restored item gets an operation of its own
}

TEST_F(QueueStoreTest, NoPasswordIsWrittenAndSitesGiveTheirsBack) {
  // A site in the site book whose password is kept in the settings store, for the items that name
  // it.
  const QString siteKey = RegistryPaths::SiteBookKey() + QStringLiteral("\\Sites\\Example");
  TSiteProperties site;
  site.HostName = QStringLiteral("ftp.example.org");
  site.UserName = QStringLiteral("alice");
  site.Password = QStringLiteral("site-Pw-4711");
  site.PasswordPlace = TPasswordPlace::SettingsFile;
  WriteSiteProperties(site, siteKey, sites);

  const QString secret = QStringLiteral("Secr3t-\u00fcPw");
  struct Case {
    const char* name;
    QString key;
    QString user;
    QString restored;
  };
  // Only a site that still exists and names the same user gives its password back; in every other
  // case the restored password is empty.
  const std::vector<Case> cases{
      {"from-site", siteKey, QStringLiteral("alice"), QStringLiteral("site-Pw-4711")},
      // The site now names another user: its password is not for this item.
      {"other-user", siteKey, QStringLiteral("bob"), QString()},
      {"no-site", QString(), QStringLiteral("alice"), QString()},
      {"missing-site", siteKey + QStringLiteral("Gone"), QStringLiteral("alice"), QString()},
  };
  {
    auto queue = Open();
    // A failed item with a password, so the failed list is checked as well as the queue.
    auto failed = Item(QStringLiteral("x-fail"));
    failed->Source.Password = secret;
    queue->AddItem(std::move(failed));
    queue->RunQueue();
    ASSERT_TRUE(WaitFor([&] { return queue->Fail().size() == 1; }));
    queue->SetResumeService(false);
    for (const Case& c : cases) {
      auto item = Item(QString::fromLatin1(c.name));
      item->Source.SiteKey = c.key;
      item->Source.User = c.user;
      item->Source.Password = secret;
      item->Destination.Password = secret + QStringLiteral("-dest");
      queue->AddItem(std::move(item));
    }
    // Still open: what the file and its journal hold now is what a crash would leave.
    ASSERT_TRUE(queue->SaveNow());
    const QByteArray bytes = FileBytes();
    ASSERT_FALSE(bytes.isEmpty());
    // The secret is searched for in UTF-8 and in UTF-16 in the machine's byte order; its non-ASCII
    // letter makes each form differ from a Latin-1 copy.
    EXPECT_FALSE(bytes.contains(secret.toUtf8()));
    EXPECT_FALSE(bytes.contains(
        QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2)));
    // 0x0077 covers Qt's group and others permission bits, so only the owner may have any access.
    EXPECT_EQ(QFile::permissions(path) & 0x0077, QFileDevice::Permissions())
        << "group or others may read the queue";
  }
  {
    // Every column of every row, read with SQLite's own eyes.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    int rows = 0;
    // Every column of both tables is read as text and must not contain the secret's stem, which
    // catches a copy in any column.
    for (const char* table : {"items", "succeeded"}) {
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))));
      while (q.next()) {
        ++rows;
        for (int i = 0; i < q.record().count(); ++i) {
          EXPECT_FALSE(q.value(i).toString().contains(QStringLiteral("Secr3t")))
              << table << "." << q.record().fieldName(i).toStdString();
        }
      }
    }
    // At least one row per case, so the loop really looked at the stored rows.
    EXPECT_GE(rows, int(cases.size()));
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("peek"));

  auto queue = Open();
  ASSERT_EQ(queue->Queue().size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const TFTPCarryItem& item = *queue->Queue()[i];
    EXPECT_EQ(item.FileName, QString::fromLatin1(cases[i].name));
    // Only from-site gets a password back, and it is the site's stored password, not the one the
    // item carried.
    EXPECT_EQ(item.Source.Password, cases[i].restored) << cases[i].name;
    // No case names a destination site, so no destination password comes back.
    EXPECT_TRUE(item.Destination.Password.isEmpty()) << cases[i].name;
  }
  ASSERT_EQ(queue->Fail().size(), 1u);
  EXPECT_TRUE(queue->Fail().front().Item->Source.Password.isEmpty());
}

TEST_F(QueueStoreTest, AnUnreadableFileIsSetAsideAndTheQueueStartsEmpty) {
  // A valid SQLite file whose items table has other columns than the store expects.
  const auto writeOtherSchema = [](const QString& file) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("o"));
      db.setDatabaseName(file);
      db.open();
      QSqlQuery(db).exec(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT)"));
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("o"));
  };
  struct Case {
    const char* name;
    std::function<void(const QString&)> make;
  };
  // Four kinds of unreadable path: filler bytes, a SQLite header followed by unusable bytes, a
  // database with another schema, and a folder.
  const std::vector<Case> cases{
      {"garbage", [](const QString& f) { testsupport::WriteFile(f, QByteArray(5000, '\x5a')); }},
      {"header-only",
       [](const QString& f) {
         testsupport::WriteFile(f, QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\xff'));
       }},
      {"other-columns", writeOtherSchema},
      {"a-folder", [](const QString& f) { QDir().mkpath(f + QStringLiteral("/inside")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is emptied on each pass so that exactly one set-aside copy is expected.
    QDir(dir->path()).removeRecursively();
    QDir().mkpath(dir->path());
    c.make(path);
    {
      auto queue = Open();
      EXPECT_TRUE(queue->Queue().empty());
      EXPECT_TRUE(queue->Fail().empty());
      EXPECT_TRUE(queue->StoreMessage().contains(QStringLiteral("kept as")))
          << queue->StoreMessage().toStdString();
      const QStringList aside =
          QDir(dir->path()).entryList({QStringLiteral("queue.sqlite.unreadable-*")});
      // Exactly one set-aside entry, whether the path held a file or a folder.
      EXPECT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
      // The new file works, and the notice stays for the window to show.
      queue->SetResumeService(false);
      queue->AddItem(Item(QStringLiteral("after")));
      ASSERT_TRUE(queue->SaveNow());
      EXPECT_TRUE(queue->StoreMessage().contains(QStringLiteral("kept as")));
    }
    auto queue = Open();
    EXPECT_EQ(Names(queue->Queue()), QStringList{"after"});
    // Once a readable file opens, the notice is gone.
    EXPECT_TRUE(queue->StoreMessage().isEmpty()) << queue->StoreMessage().toStdString();
  }
}

TEST_F(QueueStoreTest, ABatchIsStoredWholeInOrderOnceBeforeAddItemsReturns) {
  constexpr int kBatch = 2000;
  auto queue = Open();
  queue->SetResumeService(false);
  queue->AddItem(Item(QStringLiteral("first")));
  std::vector<std::unique_ptr<TFTPCarryItem>> batch;
  QStringList expected{QStringLiteral("first")};
  for (int i = 0; i < kBatch; ++i) {
    batch.push_back(Item(QStringLiteral("b%1").arg(i)));
    expected << batch.back()->FileName;
    // The null pointer comes after b1000 in the batch and must be skipped without leaving a row or
    // a gap.
    if (i == kBatch / 2) batch.push_back(nullptr);  // passed over
  }
  // Explored items come with their folder's operation and keep it.
  auto shared = std::make_shared<TCarryOperation>();
  // batch[1] and batch[2] are b1 and b2; once queued behind first, they become items[2] and
  // items[3].
  batch[1]->Operation = shared;
  batch[2]->Operation = shared;
  queue->AddItems(std::move(batch));

  // No pass of the event loop yet: what another process would find on disk now.
  const auto stored = [this] {
    TQueueStore store(path);
    EXPECT_TRUE(store.Open()) << store.Message().toStdString();
    QStringList names;
    for (const auto& item : store.Load(sites).Queued) names << item->FileName;
    return names;
  };
  EXPECT_EQ(stored(), expected);

  const auto& items = queue->Queue();
  ASSERT_EQ(items.size(), size_t(kBatch) + 1);
  EXPECT_EQ(items[2]->Operation, shared);
  EXPECT_EQ(items[3]->Operation, shared);
  // The others are each a user's item of their own: an "apply to all" answer stays with one.
  ASSERT_TRUE(items[1]->Operation && items[4]->Operation);
  // b0, b3 and b4 each get an operation of their own.
  EXPECT_NE(items[1]->Operation, items[4]->Operation);
  EXPECT_NE(items[4]->Operation, items[5]->Operation);

  // Later changes add to the rows; nothing is written twice.
  queue->AddItem(Item(QStringLiteral("last")));
  // An empty batch must write nothing and break nothing.
  queue->AddItems({});
  // 2002 names: first, the 2000 batch items, and last.
  ASSERT_TRUE(WaitFor([&] { return stored().size() == kBatch + 2; }));
  queue.reset();
  auto again = Open();
  EXPECT_EQ(Names(again->Queue()), expected << QStringLiteral("last"));
  EXPECT_EQ(again->RestoredCount(), kBatch + 2);
}

TEST_F(QueueStoreTest, AnAnswerGivenToAWaitingItemOutlivesARestart) {
  {
    auto queue = Open();
    auto asking = Item(QStringLiteral("x-ask"));
    // With Ask, the test waits for the item to reach the waiting list.
    asking->IfExists = quint8(TTargetExistsChoice::Ask);
    auto chosen = Item(QStringLiteral("y"));
    chosen->IfExists = quint8(TTargetExistsChoice::Skip);
    queue->SetResumeService(false);
    queue->AddItem(std::move(asking));
    queue->SetMaxCarrier(1);
    queue->SetResumeService(true);
    ASSERT_TRUE(WaitFor([&] { return queue->Waiting().size() == 1; }));
    queue->SetResumeService(false);
    queue->AnswerItems({queue->Waiting().front().Item.get()},
                       TTargetExistsAnswer{TTargetExistsChoice::Rename, false});
    // Added once the service stopped: a carrier freed by the waiting item must not carry it
    // away before the restart.
    queue->AddItem(std::move(chosen));
    ASSERT_TRUE(queue->SaveNow());
  }
  auto queue = Open();
  ASSERT_EQ(queue->Queue().size(), 2u);
  EXPECT_EQ(queue->Queue()[0]->FileName, QStringLiteral("x-ask"));
  // The stored IfExists now holds the answer, Rename, in place of Ask.
  EXPECT_EQ(queue->Queue()[0]->IfExists, quint8(TTargetExistsChoice::Rename));
  EXPECT_EQ(queue->Queue()[1]->IfExists, quint8(TTargetExistsChoice::Skip));
}

TEST_F(QueueStoreTest, AQueueOfTheFirstVersionIsUpgradedWithEveryItem) {
  {
    // As the first version wrote it: a column per field.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    const QString fields = QStringLiteral(
        "is_folder, direction, file_name, src_host, src_port, src_user, src_site, src_path, "
        "src_type, src_ls, src_encryption, dest_host, dest_port, dest_user, dest_site, "
        "dest_path, dest_type, dest_ls, dest_encryption, resume, file_size, image_index, "
        "type_name, passive, if_exists, refusal, walk_depth, link_depth");
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, seq INTEGER "
                                      "NOT NULL, state INTEGER NOT NULL, started INTEGER NOT "
                                      "NULL, error TEXT, progress TEXT, %1)")
                           .arg(fields)));
    ASSERT_TRUE(q.exec(QStringLiteral(
        "CREATE TABLE succeeded (id INTEGER PRIMARY KEY, file_name TEXT, source TEXT, "
        "destination TEXT, command TEXT, size TEXT, type_name TEXT, image_index INTEGER)")));
    QStringList marks;
    // 6 housekeeping columns plus 28 field columns, one placeholder each.
    for (int i = 0; i < 6 + 28; ++i) marks << QStringLiteral("?");
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO items (id, seq, state, started, error, "
                                         "progress, %1) VALUES (%2)")
                              .arg(fields, marks.join(QStringLiteral(", ")))));
    struct Row {
      int id, seq, state, started;
      const char *error, *name;
      qint64 size;
      int ifExists;
    };
    // Ids and seqs as a queue that ran a while leaves them: not in the same order.
    for (const Row& r : {Row{7, 3, 0, 1, "", "run.bin", qint64(5) << 32, 0},
                         Row{2, 5, 0, 0, "", "r\u00e9sum\u00e9.txt", 10, 6},
                         Row{9, 4, 1, 0, "550 No.", "gone.bin", 20, 0}}) {
      // Values follow the 28 field columns in order. src_encryption 1 is expected back as
      // explicit, the single passive column is false, and image_index is 4.
      const QVariantList values{r.id,
                                r.seq,
                                r.state,
                                r.started,
                                QString::fromUtf8(r.error),
                                QString(),
                                0,
                                carryDownload,
                                QString::fromUtf8(r.name),
                                QStringLiteral("ftp.example.org"),
                                QStringLiteral("2121"),
                                QStringLiteral("alice"),
                                QStringLiteral("Sites\\Example"),
                                QStringLiteral("/pub/"),
                                int(ftpTypeBinary),
                                QStringLiteral("-la"),
                                1,
                                QString(),
                                QString(),
                                QString(),
                                QString(),
                                QStringLiteral("/home/alice/"),
                                int(ftpTypeAuto),
                                QString(),
                                3,
                                false,
                                r.size,
                                4,
                                QStringLiteral("BIN File"),
                                false,
                                r.ifExists,
                                QString(),
                                0,
                                0};
      for (const QVariant& v : values) q.addBindValue(v);
      ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    ASSERT_TRUE(
        q.exec(QStringLiteral("INSERT INTO succeeded VALUES (1, 'done.bin', "
                              "'ftp.example.org/pub/', '/home/alice/', 'Carry', '30', "
                              "'BIN File', 4)")));
    // user_version 1 marks the first layout; opening the file must raise it to 2.
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version=1")));
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("v1"));

  {
    auto queue = Open();
    EXPECT_TRUE(queue->StoreMessage().isEmpty()) << queue->StoreMessage().toStdString();
    // Queued rows (state 0) come back ordered by seq, not by id: run.bin with seq 3 comes before
    // the résumé file with seq 5. gone.bin, with state 1, goes to the failed list.
    ASSERT_EQ(Names(queue->Queue()), (QStringList{"run.bin", "r\u00e9sum\u00e9.txt"}));
    const TFTPCarryItem& run = *queue->Queue()[0];
    EXPECT_TRUE(run.ResumeTransfer);  // a carrier had started it
    EXPECT_EQ(run.FileSize, qint64(5) << 32);
    EXPECT_EQ(run.Source.Port, QStringLiteral("2121"));
    EXPECT_EQ(run.Source.LsOption, QStringLiteral("-la"));
    EXPECT_EQ(run.Source.SiteKey, QStringLiteral("Sites\\Example"));
    EXPECT_EQ(run.Source.Encryption, ftpEncryptionExplicit);
    EXPECT_FALSE(run.Source.PassiveMode);
    // The single passive column, false, sets both sides.
    EXPECT_FALSE(run.Destination.PassiveMode);
    EXPECT_EQ(run.ImageIndex, 4);
    // if_exists 6 comes through unchanged.
    EXPECT_EQ(queue->Queue()[1]->IfExists, 6);
    ASSERT_EQ(RowNames(queue->Fail()), QStringList{"gone.bin"});
    EXPECT_EQ(queue->Fail()[0].ErrorMessage, QStringLiteral("550 No."));
    EXPECT_EQ(RowNames(queue->Success()), QStringList{"done.bin"});
    // New rows are numbered past the old ones.
    queue->AddItem(Item(QStringLiteral("new")));
    ASSERT_TRUE(queue->SaveNow());
  }
  auto queue = Open();
  // new is placed after the upgraded rows.
  EXPECT_EQ(Names(queue->Queue()), (QStringList{"run.bin", "r\u00e9sum\u00e9.txt", "new"}));
  EXPECT_EQ(queue->Fail().size(), 1u);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v2"));
  db.setDatabaseName(path);
  ASSERT_TRUE(db.open());
  QSqlQuery q(db);
  ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
  EXPECT_EQ(q.value(0).toInt(), 2);
  q.finish();
  db.close();
  // The handle must be released before removeDatabase, or Qt reports the connection as still in
  // use.
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("v2"));
}

TEST_F(QueueStoreTest, AnItemWhoseRecordIsDamagedIsLeftOutAndTheRestComesBack) {
  {
    auto queue = Open();
    queue->SetResumeService(false);
    std::vector<std::unique_ptr<TFTPCarryItem>> batch;
    for (const char* name : {"a", "b", "c"}) batch.push_back(Item(name));
    queue->AddItems(std::move(batch));
  }
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hurt"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    // Cuts the record of the second row by seq, which is b, down to its first 10 bytes.
    ASSERT_TRUE(q.exec(QStringLiteral(
        "UPDATE items SET record = substr(record, 1, 10) WHERE id = (SELECT id FROM items "
        "ORDER BY seq LIMIT 1 OFFSET 1)")));
    ASSERT_EQ(q.numRowsAffected(), 1);
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("hurt"));

  auto queue = Open();
  EXPECT_EQ(Names(queue->Queue()), (QStringList{"a", "c"}));
  // The message counts the rows it left out.
  EXPECT_TRUE(
      queue->StoreMessage().startsWith(QStringLiteral("1 of the items in the stored queue")))
      << queue->StoreMessage().toStdString();
  // The queue goes on being stored; the damaged row stays as it was.
  queue->AddItem(Item(QStringLiteral("d")));
  ASSERT_TRUE(queue->SaveNow());
  queue.reset();
  // d lands after c, and b stays out.
  EXPECT_EQ(Names(Open()->Queue()), (QStringList{"a", "c", "d"}));
}

TEST_F(QueueStoreTest, ShutdownKeepsRunningItemsAsIncomplete) {
  auto queue = Open();
  queue->SetResumeService(false);
  for (const char* name : {"a-hold", "b-hold", "c"}) queue->AddItem(Item(name));
  queue->SetMaxCarrier(2);
  queue->SetResumeService(true);
  // Two carriers take a-hold and b-hold, and c stays queued.
  ASSERT_EQ(queue->Running().size(), 2u);
  EXPECT_TRUE(queue->Shutdown(2000));
  queue.reset();

  auto next = Open();
  // Aborted by the quit, not failed: they come back first and resume.
  EXPECT_EQ(Names(next->Queue()), (QStringList{"a-hold", "b-hold", "c"}));
  EXPECT_TRUE(next->Fail().empty());
  EXPECT_TRUE(next->Queue().front()->ResumeTransfer);
}

TEST_F(QueueStoreTest, AProcessKilledMidQueueLosesAndDuplicatesNothing) {
  constexpr int kCount = 1000;
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The child queues kCount items, names every seventh one (i % 7 == 3) with -fail, and prints
  // done lines as items end.
  child.start(QStringLiteral(VORNALO_QUEUE_STORE_CHILD), {path, QString::number(kCount)});
  ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
  int done = 0;
  const QDeadlineTimer deadline(30000);
  // Reads until at least 150 items have ended, the deadline passes, or the child exits.
  while (done < 150 && !deadline.hasExpired() && child.state() == QProcess::Running) {
    child.waitForReadyRead(100);
    while (child.canReadLine()) {
      const QByteArray line = child.readLine().trimmed();
      // Each line holds the running total, so the last one read wins.
      if (line.startsWith("done ")) done = line.mid(5).toInt();
    }
  }
  ASSERT_GE(done, 150) << "exit code " << child.exitCode();
  child.kill();  // SIGKILL, while carriers run and saves follow each other
  ASSERT_TRUE(child.waitForFinished(10000));

  auto queue = Open();
  ASSERT_TRUE(queue->StoreMessage().isEmpty()) << queue->StoreMessage().toStdString();
  std::map<QString, int> seen;
  // seen counts every name across queued, failed and succeeded items.
  for (const auto& item : queue->Queue()) ++seen[item->FileName];
  for (const auto& row : queue->Fail()) {
    ++seen[row.Item->FileName];
    EXPECT_TRUE(row.Item->FileName.endsWith(QStringLiteral("-fail")));
  }
  for (const auto& row : queue->Success()) {
    ++seen[row.FileName];
    EXPECT_FALSE(row.FileName.endsWith(QStringLiteral("-fail")));
  }
  // 1000 distinct names means no item was lost.
  EXPECT_EQ(seen.size(), size_t(kCount));
  for (const auto& [name, times] : seen) EXPECT_EQ(times, 1) << name.toStdString();
  // The child prints a count only after the queue's own write of that change, so at least that
  // many finished items are on disk.
  EXPECT_GE(queue->Success().size() + queue->Fail().size(), size_t(done));
  // The items the carriers held at the kill are queued again, first, to resume.
  int resumed = 0;
  for (const auto& item : queue->Queue()) resumed += item->ResumeTransfer ? 1 : 0;
  EXPECT_GE(resumed, 1);
  // At most 3, the carrier limit the child set.
  EXPECT_LE(resumed, 3);
  ASSERT_FALSE(queue->Queue().empty());
  EXPECT_TRUE(queue->Queue().front()->ResumeTransfer);
}

TEST_F(QueueStoreTest, TheSettingsFolderVariableKeepsTheQueueBesideTheSettings) {
  // The previous value is kept so it can be put back afterwards.
  const QByteArray before = qgetenv("VORNALO_CONFIG_HOME");
  qputenv("VORNALO_CONFIG_HOME", dir->path().toLocal8Bit());
  const QString chosen = TQueueStore::DefaultFilePath();
  qunsetenv("VORNALO_CONFIG_HOME");
  const QString user = TQueueStore::DefaultFilePath();
  // Put back only when it was set; otherwise the variable stays unset.
  if (!before.isEmpty()) qputenv("VORNALO_CONFIG_HOME", before);
  EXPECT_EQ(chosen, QDir(dir->path()).filePath(QStringLiteral("queue.sqlite")));
  // Without the variable, the path is a per-user one outside the test folder.
  EXPECT_FALSE(user.startsWith(dir->path()));
  EXPECT_TRUE(user.endsWith(QStringLiteral("/vornalo-explorer/queue.sqlite")));
}

}  // namespace
