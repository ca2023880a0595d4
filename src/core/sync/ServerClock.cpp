/*
 * Finds a server's clock offset from one file's listed minute and its exact MDTM time. Also picks
 * a listed file fit for that, and reads the MDTM time out of a client's dialogue lines.
 */
#include "core/sync/ServerClock.h"

#include <QDateTime>
#include <cmath>

#include "core/ftp/FTPListItems.h"
#include "core/ftp/FtpReplyResults.h"
#include "core/sync/SyncEntry.h"

namespace {

bool IsClockTime(const TFTPListItem& item) {
  return item.IsFile && !item.IsLink && !item.TimeFromUtc &&
         item.TimePrecision == TListedTimePrecision::Minute;
}

}  // namespace

std::optional<int> ServerOffsetFromExactTime(const TFTPListItem& listed, qint64 utcSeconds) {
  if (!IsClockTime(listed)) return std::nullopt;
  // Read with an offset of 0, so the difference to the exact UTC time is the offset itself.
  const TSyncEntry asLocal = SyncEntryOfListing(listed, 0);
  if (!asLocal.HasTime) return std::nullopt;
  // The listing cut the seconds off, so the exact time lies within the listed minute.
  const double minutes = std::floor(double(utcSeconds - asLocal.TimeFrom) / 60.0);
  const int offset = int(std::lround(minutes / 15.0)) * 15;
  if (offset < -24 * 60 || offset > 24 * 60) return std::nullopt;
  return offset;
}

int ClockSampleIndex(const TFTPListItems& items) {
  for (int i = 0; i < items.Count(); ++i) {
    if (IsClockTime(*items[i])) return i;
  }
  return -1;
}

qint64 ExactTimeOfReply(const QStringList& dialogue) {
  for (qsizetype i = dialogue.size() - 1; i >= 0; --i) {
    // The first server line found from the end decides alone, whether it holds a valid time or
    // not.
    if (!dialogue[i].startsWith(QLatin1String("< "))) continue;
    const QDateTime time = ParseMdtmResult(dialogue[i].mid(2));
    return time.isValid() ? time.toSecsSinceEpoch() : -1;
  }
  return -1;
}
