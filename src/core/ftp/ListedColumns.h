#pragma once

#include <QtGlobal>
#include <limits>
#include <string_view>

#include "core/ftp/FTPListItem.h"

// What the reader of one line form made of a line.
enum class TLineRead : quint8 {
  NotThisForm,  // a line of another form, or of none (a banner, a total)
  Skipped,      // of this form but on purpose no entry ("." and "..")
  Unreadable,   // of this form, but a column that must be read cannot be
  Entry,
};

// The columns of one entry line, as views into the line; the parser turns them into an entry.
struct TListedColumns {
  std::string_view name;
  std::string_view owner;
  bool isFolder = false;
  qint64 size = 0;        // ignored for folders
  bool sizeExact = true;  // false when the line gives no size
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  TListedTimePrecision precision = TListedTimePrecision::None;
};

// Number readers the line forms share; inline, as the common forms read several per line.
namespace ListedNumbers {

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits only, fitting an int.
inline bool ReadDigits(std::string_view s, int& value) {
  if (s.empty() || s.size() > 10) return false;
  qint64 v = 0;
  for (char c : s) {
    if (!IsDigit(c)) return false;
    v = v * 10 + (c - '0');
  }
  if (v > std::numeric_limits<int>::max()) return false;
  value = int(v);
  return true;
}

// Digits only, fitting 63 bits: a longer number is unreadable, never wrapped or cut.
inline bool ReadExactSize(std::string_view s, qint64& size) {
  if (s.empty()) return false;
  quint64 v = 0;
  if (s.size() <= 18) {  // no overflow possible
    for (char c : s) {
      if (!IsDigit(c)) return false;
      v = v * 10 + quint64(c - '0');
    }
  } else {
    for (char c : s) {
      if (!IsDigit(c)) return false;
      if (v > (quint64(std::numeric_limits<qint64>::max()) - quint64(c - '0')) / 10) return false;
      v = v * 10 + quint64(c - '0');
    }
  }
  size = qint64(v);
  return true;
}

// A two-digit year as 1970 to 2069; a longer one as written.
inline int FullYear(int year, size_t digits) {
  return digits <= 2 ? year + (year >= 70 ? 1900 : 2000) : year;
}

// "HH:MM" or "HH:MM:SS", each part in range.
bool ReadClockTime(std::string_view s, int& hour, int& minute);

}  // namespace ListedNumbers
