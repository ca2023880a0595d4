/*
 * Turns listed remote entries and local files into TSyncEntry values whose UTC span is as wide as
 * the source's precision. It also gives an entry an exact one-second span and reads a local
 * folder's entries in name order.
 */
#include "core/sync/SyncEntry.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

TSyncEntry SyncEntryOfListing(const TFTPListItem& item, int serverOffsetMinutes) {
  TSyncEntry entry;
  entry.Name = item.Name;
  entry.IsFolder = !item.IsFile && !item.IsLink;
  entry.IsLink = item.IsLink;
  entry.Size = item.ExactSize();
  // With no time, or with a date or time that does not exist, HasTime stays false, so comparisons
  // give Unknown rather than a wrong order.
  if (item.TimePrecision == TListedTimePrecision::None) return entry;
  const QDate date(item.Year, item.Month, item.Day);
  if (!date.isValid()) return entry;
  // Any precision not handled below keeps the listed hour, minute and second with a one-second
  // span.
  qint64 span = 1;
  QTime time(item.Hour, item.Minute, item.Second);
  switch (item.TimePrecision) {
    case TListedTimePrecision::Day:
      span = 24 * 60 * 60;
      time = QTime(0, 0);
      break;
    case TListedTimePrecision::Minute:
      span = 60;
      // A listed 12:30 becomes [12:30:00, 12:31:00), 60 seconds wide, whatever seconds the item
      // holds.
      time = QTime(item.Hour, item.Minute);
      break;
    default:
      break;
  }
  if (!time.isValid()) return entry;
  // The parser shows UTC times in the local zone, so both kinds start as local wall clocks.
  qint64 from = QDateTime(date, time, Qt::LocalTime).toSecsSinceEpoch();
  // Only clock times move by the offset: an offset of 60 turns a listed 12:30 into 13:30.
  if (!item.TimeFromUtc) from += qint64(serverOffsetMinutes) * 60;
  entry.HasTime = true;
  entry.TimeFrom = from;
  entry.TimeTo = from + span;
  return entry;
}

TSyncEntry SyncEntryOfFile(const QFileInfo& info) {
  TSyncEntry entry;
  entry.Name = info.fileName();
  entry.IsFolder = info.isDir();
  entry.IsLink = info.isSymLink();
  // A folder has no exact size, so it can never make SizeDiffers true.
  entry.Size = entry.IsFolder ? -1 : info.size();
  const QDateTime modified = info.lastModified();
  if (modified.isValid()) SetExactTime(entry, modified.toSecsSinceEpoch());
  return entry;
}

void SetExactTime(TSyncEntry& entry, qint64 utcSeconds) {
  entry.HasTime = true;
  entry.TimeFrom = utcSeconds;
  // The end is exclusive, so exact times compare to the second.
  entry.TimeTo = utcSeconds + 1;
}

bool ReadLocalFolder(const QString& folder, std::vector<TSyncEntry>& entries) {
  const QDir dir(folder);
  if (!dir.exists() || !dir.isReadable()) return false;
  const QFileInfoList found = dir.entryInfoList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  // The caller's entries are replaced only once the folder has proved readable.
  entries.clear();
  entries.reserve(size_t(found.size()));
  for (const QFileInfo& info : found) {
    TSyncEntry entry = SyncEntryOfFile(info);
    // Reading a pipe would wait for a writer; broken links are links too.
    if (!entry.IsFolder && !entry.IsLink && !info.isFile()) entry.IsLink = true;
    entries.push_back(std::move(entry));
  }
  return true;
}
