#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

#include "core/ftp/FTPListItem.h"

class QFileInfo;

// One entry of a folder as a comparison sees it: a local file or a listed remote one. The time
// is a span of UTC seconds [TimeFrom, TimeTo): the instant is somewhere in it, and the span is
// as wide as the source could tell (a second for a local file or MLSD, a minute for "12:30",
// a day for an old UNIX date).
struct TSyncEntry {
  QString Name;
  bool IsFolder = false;
  bool IsLink = false;
  qint64 Size = -1;  // -1 when not known exactly (folders, rounded listing sizes)
  bool HasTime = false;
  qint64 TimeFrom = 0;
  qint64 TimeTo = 0;

  // Known to be before `other` (the spans do not meet); false when either has no time.
  bool OlderThan(const TSyncEntry& other) const {
    return HasTime && other.HasTime && TimeTo <= other.TimeFrom;
  }
  // Both sizes known and different.
  bool SizeDiffers(const TSyncEntry& other) const {
    return Size >= 0 && other.Size >= 0 && Size != other.Size;
  }
};

// A listed remote entry. Times the server gave in UTC are exact; times of its own clock are
// read as the local zone's wall clock after adding `serverOffsetMinutes` (the site's setting:
// how far the server's clock is behind the local one; negative when it is ahead).
TSyncEntry SyncEntryOfListing(const TFTPListItem& item, int serverOffsetMinutes);
// A local file or folder; links are followed for the kind, size and time.
TSyncEntry SyncEntryOfFile(const QFileInfo& info);
// The entries of a local folder, hidden ones too (as "LIST -a" shows the server's), in name
// order. Pipes, sockets and devices count as links, so no plan reads or replaces them. False
// when `folder` is no readable folder.
bool ReadLocalFolder(const QString& folder, std::vector<TSyncEntry>& entries);
// The span of an exact UTC time in seconds since the epoch, as MDTM gives it.
void SetExactTime(TSyncEntry& entry, qint64 utcSeconds);
