#include "core/sync/ServerClock.h"

#include <cmath>

#include "core/ftp/FTPListItems.h"
#include "core/sync/SyncEntry.h"

namespace {

bool IsClockTime(const TFTPListItem& item) {
  return item.IsFile && !item.IsLink && !item.TimeFromUtc &&
         item.TimePrecision == TListedTimePrecision::Minute;
}

}  // namespace

std::optional<int> ServerOffsetFromExactTime(const TFTPListItem& listed, qint64 utcSeconds) {
  if (!IsClockTime(listed)) return std::nullopt;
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
