#pragma once

#include <QSqlQuery>
#include <QString>
#include <memory>
#include <vector>

#include "core/carrier/CarrierQueue.h"

class RegistryStore;

// The transfer queue kept on disk (an SQLite file through Qt SQL), so quitting, a crash or a
// kill loses no item. Each save writes what changed since the last one in one transaction.
// Passwords are never written: an item keeps the site book key it came from and gets the
// site's password back on load, when the site still names the same host and user.
class TQueueStore {
 public:
  // What a load found, in the queue's order.
  struct Loaded {
    // Unfinished items (queued, running or waiting when stored), to be queued again; the
    // ones a carrier had started ask for a resume where the transfer type allows one.
    std::vector<std::unique_ptr<TFTPCarryItem>> Queued;
    std::vector<TCarrierQueue::FailRow> Failed;
    std::vector<TCarrierQueue::SuccessRow> Succeeded;
  };

  explicit TQueueStore(QString filePath);
  ~TQueueStore();
  TQueueStore(const TQueueStore&) = delete;
  TQueueStore& operator=(const TQueueStore&) = delete;

  // "queue.sqlite" beside the settings file when VORNALO_CONFIG_HOME is set (tests and
  // screenshot runs never touch the user's queue), else in the user's data folder.
  static QString DefaultFilePath();

  QString FilePath() const { return m_filePath; }
  // Opens the file, creating it (0600) and its tables. A file that is not a readable queue
  // is renamed aside and a new, empty one started; Message() says so. False only when no
  // database could be opened at all (then saves do nothing).
  bool Open();
  bool IsOpen() const { return m_open; }
  // What went wrong with the latest save or load, else what Open had to do (a file set
  // aside); empty when nothing did.
  QString Message() const { return m_message.isEmpty() ? m_openMessage : m_message; }

  // Reads the stored items; passwords come from the site book entries in `sites`.
  Loaded Load(RegistryStore& sites);
  // Writes the queue's lists as they are now. False (with Message) when the write failed;
  // the next save tries again with everything that is still different.
  bool Save(const TCarrierQueue& queue);

 private:
  enum class State : quint8 { Unfinished = 0, Failed = 1 };

  bool OpenFile();
  bool CreateTables();
  // Version 1 kept each field in a column: its rows become records, in one transaction.
  bool UpgradeFromVersion1();
  void SetAside(const QString& why);
  bool Exec(const QString& sql);
  bool SaveItem(TFTPCarryItem& item, State state, const QString& error, const QString& progress,
                bool running);
  bool InsertPending();
  bool SaveSuccess(const TCarrierQueue& queue);
  // Deletes the rows of items no list holds any more; `known` is how many of the `rowsBefore`
  // rows the save met again.
  bool DeleteGone(size_t rowsBefore, size_t known);
  quint32& RowMark(qint64 id);

  QString m_filePath;
  QString m_connection;
  QString m_message;
  QString m_openMessage;
  bool m_open = false;
  bool m_resync = false;  // a save failed: the next one writes everything again
  // Rows of items just queued, not yet inserted: they go many to a statement.
  struct TPendingRow {
    qint64 Id;
    QByteArray Record;
  };
  static constexpr int kRowsPerInsert = 64;
  std::vector<TPendingRow> m_pending;
  std::unique_ptr<QSqlQuery> m_insertMany;  // prepared for kRowsPerInsert rows
  qint64 m_lastSeq = 0;  // the highest id or seq in the file: new rows are numbered past it
  quint64 m_epoch = 0;   // changes when the file no longer holds what the items' notes say
  quint32 m_generation = 1;
  size_t m_known = 0;  // rows met by the current save
  // By row id (SQLite numbers rows densely): the save that last met the row, 0 for no row.
  std::vector<quint32> m_rows;
  size_t m_rowCount = 0;
  std::vector<qint64> m_successIds;  // the success rows in order
};
