#pragma once

#include <QtGlobal>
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

// Number readers the line forms share.
namespace ListedNumbers {
// Digits only, fitting an int.
bool ReadDigits(std::string_view s, int& value);
// Digits only, fitting 63 bits: a longer number is unreadable, never wrapped or cut.
bool ReadExactSize(std::string_view s, qint64& size);
// A two-digit year as 1970 to 2069; a longer one as written.
int FullYear(int year, size_t digits);
// "HH:MM" or "HH:MM:SS", each part in range.
bool ReadClockTime(std::string_view s, int& hour, int& minute);
}  // namespace ListedNumbers
