/*
 * Keeps the transfer queue in a SQLite file across runs. Open creates or checks the file and
 * upgrades a version 1 layout; if the file cannot be used, it is renamed aside and the queue
 * starts empty. Load rebuilds the items and writes each row's id and the store's current epoch
 * into the item's Stored note. Save then writes, in one transaction, only what changed since. Each
 * save stamps a per-id mark in m_rows with a new generation, so rows left with an older mark are
 * deleted. New queued items gather in m_pending and are inserted in batches, and a failed save
 * sets m_resync so the next save rewrites everything.
 */
#include "core/carrier/QueueStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QVariant>
#include <atomic>

#include "core/carrier/CarryItemRecord.h"
#include "core/settings/SiteProperties.h"

namespace {

// 2: an item's carry fields in one record (CarryItemRecord) instead of a column each.
constexpr int kSchemaVersion = 2;

// The item columns, in the order Load reads them.
const char* const kItemColumns = "id, seq, state, started, if_exists, error, progress, record";
// if_exists may be null, and Load then keeps the choice held in the record; seq gives the queue
// order and id names the row.
const char* const kCreateItems =
    "CREATE TABLE IF NOT EXISTS items (id INTEGER PRIMARY KEY, seq INTEGER NOT NULL, state "
    "INTEGER NOT NULL, started INTEGER NOT NULL, if_exists INTEGER, error TEXT, progress TEXT, "
    "record BLOB NOT NULL)";

// Version 1 kept an item's fields in columns of their own, in this order.
const char* const kVersion1Fields =
    "is_folder, direction, file_name, src_host, src_port, src_user, src_site, src_path, "
    "src_type, src_ls, src_encryption, dest_host, dest_port, dest_user, dest_site, dest_path, "
    "dest_type, dest_ls, dest_encryption, resume, file_size, image_index, type_name, passive, "
    "if_exists, refusal, walk_depth, link_depth";

// The fields of a version 1 row, from column `c` on.
void ReadVersion1Fields(const QSqlQuery& q, int c, TFTPCarryItem& item) {
  // next reads column c and moves on, so the reads below must keep the order of kVersion1Fields.
  const auto next = [&q, &c] { return q.value(c++); };
  const auto byte = [&next] { return static_cast<quint8>(next().toUInt()); };
  // Bounded as a site's number is: a value beyond 3 reads as plain FTP.
  const auto encryption = [&byte] {
    const quint8 value = byte();
    return value <= ftpEncryptionNone ? TFtpEncryption(value) : ftpEncryptionNone;
  };
  item.IsFolder = byte();
  item.Direction = byte();
  item.FileName = next().toString();
  item.Source.Host = next().toString();
  item.Source.Port = next().toString();
  item.Source.User = next().toString();
  item.Source.SiteKey = next().toString();
  item.SrcPath = next().toString();
  item.SrcTransferType = byte();
  item.Source.LsOption = next().toString();
  item.Source.Encryption = encryption();
  item.Destination.Host = next().toString();
  item.Destination.Port = next().toString();
  item.Destination.User = next().toString();
  item.Destination.SiteKey = next().toString();
  item.DestPath = next().toString();
  item.DestTransferType = byte();
  item.Destination.LsOption = next().toString();
  item.Destination.Encryption = encryption();
  item.ResumeTransfer = next().toBool();
  item.FileSize = next().toLongLong();
  item.ImageIndex = next().toInt();
  item.TypeName = next().toString();
  // Version 1 kept one passive flag, and both sides take it.
  item.Source.PassiveMode = item.Destination.PassiveMode = next().toBool();
  item.IfExists = byte();
  item.Refusal = next().toString();
  item.WalkDepth = next().toInt();
  item.LinkDepth = next().toInt();
}

// Each call gives a number no earlier call in the process gave, starting at 1. A Stored note from
// another store, or from before the latest Load, therefore never matches m_epoch, and neither does
// a note's default of 0.
quint64 NextEpoch() {
  static std::atomic<quint64> counter{0};
  return ++counter;
}

// Qt registers connections by name for the whole process, so each store gets its own name.
QString NextConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("vornalo-queue-%1").arg(++counter);
}

// An error without text still gives the user something to read.
QString SqlText(const QSqlError& error) {
  const QString text = error.text().trimmed();
  return text.isEmpty() ? QCoreApplication::translate("TQueueStore", "unknown database error")
                        : text;
}

// The site's password when the site book entry still names the item's host and user.
QString SitePassword(RegistryStore& sites, const QString& key, const QString& host,
                     const QString& user) {
  // No site key means no site, so the endpoint gets no password.
  if (key.isEmpty()) return QString();
  TSiteProperties site;
  ReadSiteProperties(site, key, sites);
  // The host is compared without case and the user exactly; if the site entry now names another
  // host or user, the item gets no password rather than that site's.
  if (site.HostName.compare(host, Qt::CaseInsensitive) != 0 || site.UserName != user)
    return QString();
  return site.Password;
}

// The item of a row read with kItemColumns; null when its record cannot be read.
std::unique_ptr<TFTPCarryItem> ItemFrom(const QSqlQuery& q, RegistryStore& sites) {
  auto item = std::make_unique<TFTPCarryItem>();
  // Columns are read by their place in kItemColumns: 7 is record and 4 is if_exists.
  if (!ReadCarryItemRecord(q.value(7).toByteArray(), *item)) return nullptr;
  // The column holds an answer given since the item was stored; none: the record's choice.
  if (!q.value(4).isNull()) item->IfExists = static_cast<quint8>(q.value(4).toUInt());
  item->Source.Password =
      SitePassword(sites, item->Source.SiteKey, item->Source.Host, item->Source.User);
  item->Destination.Password = SitePassword(sites, item->Destination.SiteKey,
                                            item->Destination.Host, item->Destination.User);
  return item;
}

}  // namespace

// Nothing is opened here; Open must succeed before Load or Save touch the file.
TQueueStore::TQueueStore(QString filePath)
    : m_filePath(std::move(filePath)), m_connection(NextConnectionName()), m_epoch(NextEpoch()) {}

TQueueStore::~TQueueStore() {
  // The batch statement and the scoped database handle are released before removeDatabase, which
  // expects no query or handle still using the connection.
  m_insertMany.reset();
  {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (db.isValid()) db.close();
  }
  if (QSqlDatabase::contains(m_connection)) QSqlDatabase::removeDatabase(m_connection);
}

QString TQueueStore::DefaultFilePath() {
  // The environment variable, when set, takes the place of the platform's data folder.
  QString folder = qEnvironmentVariable("VORNALO_CONFIG_HOME");
  if (folder.isEmpty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
             QStringLiteral("/vornalo-explorer");
  }
  return QDir(folder).filePath(QStringLiteral("queue.sqlite"));
}

bool TQueueStore::Open() {
  m_message.clear();
  m_openMessage.clear();
  // On failure the file is renamed aside and a fresh one is created under the same path.
  if (OpenFile()) return true;
  // Whatever the file holds, the program starts with an empty queue rather than none.
  SetAside(m_message);
  // m_openMessage keeps the set-aside notice for the user, and m_message is freed to hold the
  // second try's reason.
  m_openMessage = m_message;
  m_message.clear();
  if (!OpenFile()) {
    // Both reasons are joined: why the first file was dropped and why the new one failed too.
    m_openMessage = QCoreApplication::translate("TQueueStore", "%1 The queue is not kept: %2")
                        .arg(m_openMessage, m_message);
    m_message.clear();
    return false;
  }
  m_message.clear();
  return true;
}

bool TQueueStore::OpenFile() {
  // The store counts as closed until every check below passes; a statement prepared on the
  // previous connection is dropped with it.
  m_open = false;
  m_insertMany.reset();
  // An earlier try's connection is removed so addDatabase can reuse the name.
  if (QSqlDatabase::contains(m_connection)) QSqlDatabase::removeDatabase(m_connection);
  const QFileInfo info(m_filePath);
  if (!QDir().mkpath(info.absolutePath())) {
    m_message = QCoreApplication::translate("TQueueStore", "The folder %1 cannot be created.")
                    .arg(info.absolutePath());
    return false;
  }
  QFile file(m_filePath);
  // Created owner-only before SQLite writes a byte; its journal files take the same mode.
  if (!file.open(QIODevice::ReadWrite) ||
      !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    m_message =
        QCoreApplication::translate("TQueueStore", "The stored queue %1 cannot be opened: %2.")
            .arg(m_filePath, file.errorString());
    return false;
  }
  // The file is only created and given its mode here; SQLite opens it on its own.
  file.close();
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
  db.setDatabaseName(m_filePath);
  if (!db.open()) {
    m_message =
        QCoreApplication::translate("TQueueStore", "The stored queue %1 cannot be opened: %2.")
            .arg(m_filePath, SqlText(db.lastError()));
    return false;
  }
  QSqlQuery check(db);
  // quick_check's first row is "ok" for a sound file and otherwise names the first problem, which
  // becomes the message.
  if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next() ||
      check.value(0).toString() != QLatin1String("ok")) {
    m_message =
        QCoreApplication::translate("TQueueStore", "The stored queue %1 cannot be read (%2).")
            .arg(m_filePath, check.lastError().isValid() ? SqlText(check.lastError())
                                                         : check.value(0).toString());
    return false;
  }
  check.finish();
  int version = 0;
  // A new file reads as version 0, and CreateTables stamps it; only version 1 takes the upgrade.
  if (check.exec(QStringLiteral("PRAGMA user_version")) && check.next())
    version = check.value(0).toInt();
  check.finish();
  // A file from a newer schema fails here like any unreadable one, so Open sets it aside too.
  if (version > kSchemaVersion) {
    m_message = QCoreApplication::translate("TQueueStore",
                                            "The stored queue %1 was written by a newer version.")
                    .arg(m_filePath);
    return false;
  }
  // WAL: a commit survives a killed process without waiting for the disk.
  if (!Exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
      !Exec(QStringLiteral("PRAGMA synchronous=NORMAL")) ||
      (version == 1 && !UpgradeFromVersion1()) || !CreateTables()) {
    m_message =
        QCoreApplication::translate("TQueueStore", "The stored queue %1 cannot be read (%2).")
            .arg(m_filePath, m_message);
    return false;
  }
  // A file with the tables but other columns is not ours to read.
  QSqlQuery probe(db);
  // LIMIT 0 reads no rows, so each statement fails only when a table or column is missing.
  if (!probe.exec(
          QStringLiteral("SELECT %1 FROM items LIMIT 0").arg(QLatin1String(kItemColumns))) ||
      !probe.exec(QStringLiteral("SELECT id, file_name, source, destination, command, size, "
                                 "type_name, image_index FROM succeeded LIMIT 0"))) {
    m_message =
        QCoreApplication::translate("TQueueStore", "The stored queue %1 cannot be read (%2).")
            .arg(m_filePath, SqlText(probe.lastError()));
    return false;
  }
  m_open = true;
  return true;
}

bool TQueueStore::CreateTables() {
  // user_version is stamped last, only once both tables exist.
  return Exec(QLatin1String(kCreateItems)) &&
         Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS succeeded (id INTEGER PRIMARY KEY, "
                             "file_name TEXT, source TEXT, destination TEXT, command TEXT, size "
                             "TEXT, type_name TEXT, image_index INTEGER)")) &&
         Exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion));
}

bool TQueueStore::UpgradeFromVersion1() {
  QSqlDatabase db = QSqlDatabase::database(m_connection, false);
  // The whole upgrade is one transaction: any failure rolls back the rename, so the file stays at
  // version 1.
  if (!db.transaction()) {
    m_message = SqlText(db.lastError());
    return false;
  }
  bool ok = Exec(QStringLiteral("ALTER TABLE items RENAME TO items_version1")) &&
            Exec(QLatin1String(kCreateItems));
  if (ok) {
    QSqlQuery old(db);
    // Each old row is read once, in one pass.
    old.setForwardOnly(true);
    QSqlQuery insert(db);
    ok = old.exec(QStringLiteral("SELECT id, seq, state, started, error, progress, %1 FROM "
                                 "items_version1")
                      .arg(QLatin1String(kVersion1Fields))) &&
         insert.prepare(QStringLiteral("INSERT INTO items (id, seq, state, started, error, "
                                       "progress, record) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // The message comes from whichever of the two statements failed.
    if (!ok) m_message = SqlText(old.lastError().isValid() ? old.lastError() : insert.lastError());
    while (ok && old.next()) {
      TFTPCarryItem item;
      // The first six columns (id, seq, state, started, error, progress) are copied unchanged, so
      // ids and queue order survive the upgrade.
      ReadVersion1Fields(old, 6, item);
      for (int column = 0; column < 6; ++column) insert.addBindValue(old.value(column));
      // The rest go into one record; if_exists is left null, so Load takes the choice from the
      // record.
      insert.addBindValue(CarryItemRecord(item));
      ok = insert.exec();
      if (!ok) m_message = SqlText(insert.lastError());
    }
    old.finish();
  }
  // The old table is dropped only once every row has been copied.
  ok = ok && Exec(QStringLiteral("DROP TABLE items_version1"));
  if (ok && db.commit()) return true;
  // When ok is false, m_message already holds the reason; otherwise the commit itself failed.
  if (ok) m_message = SqlText(db.lastError());
  db.rollback();
  return false;
}

void TQueueStore::SetAside(const QString& why) {
  m_insertMany.reset();
  if (QSqlDatabase::contains(m_connection)) {
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
  }
  // The UTC timestamp, down to the millisecond, gives each set-aside file a name of its own.
  const QString aside =
      m_filePath + QStringLiteral(".unreadable-") +
      QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
  // The journal files belong to the set-aside file: a new database must not replay them.
  for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
    // The main file and SQLite's -wal and -shm companions are renamed together under the same new
    // stem.
    if (QFile::exists(m_filePath + suffix)) QFile::rename(m_filePath + suffix, aside + suffix);
  }
  // The main file still being there means its rename failed.
  if (QFile::exists(m_filePath)) {
    m_message = QCoreApplication::translate("TQueueStore",
                                            "%1 It could not be set aside; the queue starts empty.")
                    .arg(why);
    return;
  }
  m_message =
      QCoreApplication::translate("TQueueStore", "%1 It was kept as %2 and the queue starts empty.")
          .arg(why, aside);
}

bool TQueueStore::Exec(const QString& sql) {
  // Statements run on the store's own connection, and a failure leaves its reason in m_message.
  QSqlQuery query(QSqlDatabase::database(m_connection, false));
  if (query.exec(sql)) return true;
  m_message = SqlText(query.lastError());
  return false;
}

TQueueStore::Loaded TQueueStore::Load(RegistryStore& sites) {
  Loaded loaded;
  // All row bookkeeping starts over with a new epoch, so notes held by items from before no longer
  // match, and such items get new rows on the next save.
  m_rows.clear();
  m_rowCount = 0;
  m_epoch = NextEpoch();
  m_successIds.clear();
  m_lastSeq = 0;
  // A store that is not open gives an empty result.
  if (!m_open) return loaded;
  QSqlDatabase db = QSqlDatabase::database(m_connection, false);
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // seq, then id, gives queue order; a failed item sent again carries a higher seq.
  if (!q.exec(QStringLiteral("SELECT %1 FROM items ORDER BY seq, id")
                  .arg(QLatin1String(kItemColumns)))) {
    m_message =
        QCoreApplication::translate("TQueueStore", "The stored queue %1 cannot be read (%2).")
            .arg(m_filePath, SqlText(q.lastError()));
    return loaded;
  }
  int unreadable = 0;
  while (q.next()) {
    // New rows are numbered past every id and seq in the file.
    m_lastSeq = std::max({m_lastSeq, q.value(0).toLongLong(), q.value(1).toLongLong()});
    std::unique_ptr<TFTPCarryItem> item = ItemFrom(q, sites);
    if (!item) {
      // Left in the file as it is, for whoever wants to look; the rest still comes back.
      ++unreadable;
      continue;
    }
    TFTPCarryItem::TStoredRow& stored = item->Stored;
    stored.Id = q.value(0).toLongLong();
    stored.Epoch = m_epoch;
    // Any state but Failed loads as Unfinished.
    stored.State = q.value(2).toInt() == int(State::Failed) ? quint8(State::Failed)
                                                            : quint8(State::Unfinished);
    stored.Started = q.value(3).toBool();
    stored.Error = q.value(5).toString();
    stored.Progress = q.value(6).toString();
    stored.IfExists = item->IfExists;
    // The mark records that the row exists in the file; a save stamps it again when it meets the
    // item.
    RowMark(stored.Id) = m_generation;
    ++m_rowCount;
    // Failed items come back in the failed list with their stored error instead of being queued.
    if (stored.State == quint8(State::Failed)) {
      QString error = stored.Error;
      loaded.Failed.push_back(TCarrierQueue::FailRow{std::move(item), error});
      continue;
    }
    // A transfer cut short goes on where it stopped; text transfers change line ends, so
    // their sizes say nothing and they start again.
    const quint8 type =
        item->Direction == carryUpload ? item->DestTransferType : item->SrcTransferType;
    // Folders and server-to-server items are never set to resume here; a started Binary download
    // resumes, while a started ASCII one starts again.
    if (stored.Started && item->IsFolder == 0 && item->Direction != carryServerToServer &&
        type != ftpTypeASCII)
      item->ResumeTransfer = true;
    loaded.Queued.push_back(std::move(item));
  }
  q.finish();
  if (unreadable > 0) {
    // Said until the program ends, like a file set aside.
    if (!m_openMessage.isEmpty()) m_openMessage += QLatin1Char(' ');
    m_openMessage +=
        QCoreApplication::translate("TQueueStore",
                                    "%1 of the items in the stored queue %2 could not be read "
                                    "and were left out.")
            .arg(unreadable)
            .arg(m_filePath);
  }
  // Success rows come back in id order, and their ids tell SaveSuccess how many rows the file
  // already holds.
  if (!q.exec(QStringLiteral("SELECT id, file_name, source, destination, command, size, "
                             "type_name, image_index FROM succeeded ORDER BY id"))) {
    m_message =
        QCoreApplication::translate("TQueueStore", "The stored queue %1 cannot be read (%2).")
            .arg(m_filePath, SqlText(q.lastError()));
    // The items read above are still returned when this list cannot be read.
    return loaded;
  }
  while (q.next()) {
    m_successIds.push_back(q.value(0).toLongLong());
    loaded.Succeeded.push_back(TCarrierQueue::SuccessRow{
        q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
        q.value(5).toString(), q.value(6).toString(), q.value(7).toInt()});
  }
  return loaded;
}

bool TQueueStore::Save(const TCarrierQueue& queue) {
  // A store that is not open writes nothing and sets no message.
  if (!m_open) return false;
  QSqlDatabase db = QSqlDatabase::database(m_connection, false);
  if (!db.transaction()) {
    m_message = QCoreApplication::translate("TQueueStore", "The queue could not be stored: %1.")
                    .arg(SqlText(db.lastError()));
    return false;
  }
  // SaveItem stamps each row it meets with this generation, so any row still holding an older
  // nonzero mark afterwards is no longer in the queue.
  ++m_generation;
  // m_known counts the existing rows met again in this save.
  m_known = 0;
  bool ok = true;
  if (m_resync) {
    // The file lost the last failed save: write everything again.
    ok = Exec(QStringLiteral("DELETE FROM items")) && Exec(QStringLiteral("DELETE FROM succeeded"));
    m_rows.clear();
    m_rowCount = 0;
    m_successIds.clear();
    m_epoch = NextEpoch();
  }
  // DeleteGone compares rowsBefore with m_known: with 10 rows before and 9 met again, one row is
  // gone and must be looked for.
  const size_t rowsBefore = m_rowCount;
  // New rows are numbered in this order: the running and waiting items left the queue's front.
  for (const auto& row : queue.Running()) {
    // Running items are saved as started, with their position as progress; after a failure, the
    // remaining SaveItem calls are skipped.
    ok = ok && SaveItem(*row.Item, State::Unfinished, QString(), row.Status.Position, true);
  }
  for (const auto& row : queue.Waiting()) {
    ok = ok && SaveItem(*row.Item, State::Unfinished, QString(), QString(), false);
  }
  for (const auto& item : queue.Queue()) {
    ok = ok && SaveItem(*item, State::Unfinished, QString(), QString(), false);
  }
  for (const auto& row : queue.Fail()) {
    ok = ok && SaveItem(*row.Item, State::Failed, row.ErrorMessage, QString(), false);
  }
  // Batched rows still waiting are inserted before success rows are written and missing rows
  // deleted.
  ok = ok && InsertPending() && SaveSuccess(queue) && DeleteGone(rowsBefore, m_known);
  // Pending rows are dropped even on failure: the rollback loses them, and m_resync rewrites
  // everything next time.
  m_pending.clear();
  if (ok && db.commit()) {
    m_resync = false;
    m_message.clear();
    return true;
  }
  // ok still being true means the commit itself failed.
  const QString why = ok ? SqlText(db.lastError()) : m_message;
  db.rollback();
  // After the rollback, the Stored notes and m_rows may describe rows the file lacks, so the next
  // save deletes everything and writes every row again under a new epoch.
  m_resync = true;
  m_message =
      QCoreApplication::translate("TQueueStore", "The queue could not be stored: %1.").arg(why);
  return false;
}

bool TQueueStore::SaveItem(TFTPCarryItem& item, State state, const QString& error,
                           const QString& progress, bool running) {
  TFTPCarryItem::TStoredRow& stored = item.Stored;
  // An item met twice in one save is a copy that kept its original's note: it gets a row of
  // its own.
  if (stored.Id == 0 || stored.Epoch != m_epoch || RowMark(stored.Id) == 0 ||
      RowMark(stored.Id) == m_generation) {
    // Every new row takes its number from the queue's order, as id and as seq: numbers
    // SQLite picked itself could meet those of rows still waiting in m_pending.
    const qint64 id = ++m_lastSeq;
    stored = TFTPCarryItem::TStoredRow{id,    m_epoch, quint8(state), running, item.IfExists,
                                       error, progress};
    RowMark(id) = m_generation;
    ++m_rowCount;
    // Only a plain queued item can be batched, since the batch writes no error, progress or
    // started flag.
    if (state == State::Unfinished && !running && error.isEmpty() && progress.isEmpty()) {
      // An item just queued, the common case by far: written many to a statement.
      m_pending.push_back(TPendingRow{id, CarryItemRecord(item)});
      // The batch goes out once it reaches kRowsPerInsert rows; a smaller remainder waits for
      // InsertPending at the end of Save.
      return m_pending.size() < size_t(kRowsPerInsert) || InsertPending();
    }
    QSqlQuery insert(QSqlDatabase::database(m_connection, false));
    insert.prepare(
        QStringLiteral("INSERT INTO items (id, seq, state, started, error, progress, record) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& value :
         QVariantList{id, id, int(state), running, error, progress, CarryItemRecord(item)})
      insert.addBindValue(value);
    if (!insert.exec()) {
      m_message = SqlText(insert.lastError());
      return false;
    }
    return true;
  }
  // The existing row is stamped as met in this save.
  RowMark(stored.Id) = m_generation;
  ++m_known;
  // Started only ever goes from false to true here.
  const bool started = stored.Started || running;
  // Nothing changed, so nothing is written.
  if (stored.State == quint8(state) && stored.Started == started &&
      stored.IfExists == item.IfExists && stored.Error == error && stored.Progress == progress)
    return true;
  QSqlQuery update(QSqlDatabase::database(m_connection, false));
  // A failed item sent again joins the end of the queue.
  const bool requeued = stored.State == quint8(State::Failed) && state == State::Unfinished;
  update.prepare(
      QStringLiteral("UPDATE items SET state = ?, started = ?, if_exists = ?, error = ?, "
                     "progress = ?%1 WHERE id = ?")
          .arg(requeued ? QStringLiteral(", seq = ?") : QString()));
  update.addBindValue(int(state));
  update.addBindValue(started);
  update.addBindValue(item.IfExists);
  update.addBindValue(error);
  update.addBindValue(progress);
  // The requeued row gets a fresh seq past every other row.
  if (requeued) update.addBindValue(++m_lastSeq);
  update.addBindValue(stored.Id);
  if (!update.exec()) {
    m_message = SqlText(update.lastError());
    return false;
  }
  // The note is updated only after the write has succeeded.
  stored.State = quint8(state);
  stored.Started = started;
  stored.IfExists = item.IfExists;
  stored.Error = error;
  stored.Progress = progress;
  return true;
}

bool TQueueStore::InsertPending() {
  if (m_pending.empty()) return true;
  const int rows = int(m_pending.size());
  std::unique_ptr<QSqlQuery> once;
  // Full batches reuse m_insertMany, prepared once; a smaller final batch gets a one-time
  // statement prepared for its exact size.
  std::unique_ptr<QSqlQuery>& statement = rows == kRowsPerInsert ? m_insertMany : once;
  if (!statement) {
    // Qt binds each value at a cost well above SQLite's for a row: two values a row, the
    // rest written by the statement (id and seq are the same number for a new row; the
    // record holds the item's IfExists until an answer changes it).
    QString values = QStringLiteral("(?, ?)");
    // Three rows, for example, give "(?, ?), (?, ?), (?, ?)".
    for (int i = 1; i < rows; ++i) values += QStringLiteral(", (?, ?)");
    statement = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
    // column1 and column2 are SQLite's names for the columns of a VALUES list; state and started
    // are written as 0, since every pending row is an unfinished item that has not started.
    if (!statement->prepare(QStringLiteral("INSERT INTO items (id, seq, state, started, record) "
                                           "SELECT column1, column1, 0, 0, column2 FROM "
                                           "(VALUES %1)")
                                .arg(values))) {
      m_message = SqlText(statement->lastError());
      statement.reset();
      return false;
    }
  }
  for (const TPendingRow& row : m_pending) {
    statement->addBindValue(row.Id);
    statement->addBindValue(row.Record);
  }
  // The batch is emptied before the statement runs, whatever its outcome.
  m_pending.clear();
  if (statement->exec()) return true;
  m_message = SqlText(statement->lastError());
  return false;
}

bool TQueueStore::SaveSuccess(const TCarrierQueue& queue) {
  const auto& rows = queue.Success();
  // Success rows are only ever appended or cleared together.
  if (rows.size() < m_successIds.size()) {
    if (!Exec(QStringLiteral("DELETE FROM succeeded"))) return false;
    m_successIds.clear();
  }
  // Equal counts mean nothing new was added.
  if (rows.size() == m_successIds.size()) return true;
  QSqlQuery insert(QSqlDatabase::database(m_connection, false));
  insert.prepare(
      QStringLiteral("INSERT INTO succeeded (file_name, source, destination, command, "
                     "size, type_name, image_index) VALUES (?, ?, ?, ?, ?, ?, ?)"));
  // Only rows past those already stored are inserted.
  for (size_t i = m_successIds.size(); i < rows.size(); ++i) {
    const TCarrierQueue::SuccessRow& row = rows[i];
    for (const QVariant& value : QVariantList{row.FileName, row.Source, row.Destination,
                                              row.Command, row.Size, row.TypeName, row.ImageIndex})
      insert.addBindValue(value);
    if (!insert.exec()) {
      m_message = SqlText(insert.lastError());
      return false;
    }
    // The id SQLite assigned is kept so the count matches the file.
    m_successIds.push_back(insert.lastInsertId().toLongLong());
  }
  return true;
}

// m_rows is indexed by row id and grows as needed, with 0 meaning no row; a negative id falls back
// to index 0.
quint32& TQueueStore::RowMark(qint64 id) {
  const size_t index = size_t(std::max<qint64>(id, 0));
  if (index >= m_rows.size()) m_rows.resize(index + 1, 0);
  return m_rows[index];
}

bool TQueueStore::DeleteGone(size_t rowsBefore, size_t known) {
  // Every row met again: nothing was deleted (the common case) and nothing to look for.
  if (known == rowsBefore) return true;
  QSqlQuery remove(QSqlDatabase::database(m_connection, false));
  remove.prepare(QStringLiteral("DELETE FROM items WHERE id = ?"));
  // Every id is scanned: a nonzero mark from another generation is a row this save did not meet,
  // and it is deleted.
  for (size_t id = 0; id < m_rows.size(); ++id) {
    if (m_rows[id] == 0 || m_rows[id] == m_generation) continue;
    remove.addBindValue(qint64(id));
    if (!remove.exec()) {
      m_message = SqlText(remove.lastError());
      return false;
    }
    // The cleared mark keeps the row from being deleted or counted again.
    m_rows[id] = 0;
    --m_rowCount;
  }
  return true;
}
