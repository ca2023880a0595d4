/*
 * Reads single listing lines of OS/2, IBM i and VxWorks servers into TListedColumns, splitting
 * columns with NextToken on blanks and sharing the date, name and object-type checks below. Each
 * reader first decides from its leading columns whether the line has its shape and answers
 * NotThisForm; only after that do failed numbers, dates or times give Unreadable. The name is what
 * follows the last column read, after blanks, and NameVerdict judges it, so an empty name is
 * Unreadable and "." or ".." is Skipped.
 */
#include "core/ftp/ListingFormsIbm.h"

#include <algorithm>

#include "core/ftp/DecodeFTPListFile.h"

using namespace ListedNumbers;

namespace {

constexpr std::string_view kBlank = " ";

// Leading blanks are dropped, but inner and trailing ones stay part of the name; a position at or
// past the end gives an empty view.
std::string_view RestAfterBlanks(std::string_view line, size_t position) {
  while (position < line.size() && line[position] == ' ') ++position;
  return position < line.size() ? line.substr(position) : std::string_view();
}

bool IsDotName(std::string_view name) {
  return name == "." || name == "..";
}

// The name column's verdict: an entry needs a name, and "." or ".." is none on purpose.
TLineRead NameVerdict(std::string_view name) {
  if (name.empty()) return TLineRead::Unreadable;
  return IsDotName(name) ? TLineRead::Skipped : TLineRead::Entry;
}

// "A", "R", "HSA": the file attributes OS/2 writes in front of the date.
bool IsOs2Attributes(std::string_view s) {
  // One to four letters from A, R, S and H, in any order, with repeats allowed.
  if (s.empty() || s.size() > 4) return false;
  for (char c : s) {
    if (c != 'A' && c != 'R' && c != 'S' && c != 'H') return false;
  }
  return true;
}

bool ReadDayAndMonth(int month, int day, TListedColumns& columns) {
  // Both are written only when both are in range; on failure columns keeps its month and day.
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  columns.month = month;
  columns.day = day;
  return true;
}

// "*DIR", "*STMF", "*MEM": an IBM i object type.
bool IsObjectType(std::string_view s) {
  // A star followed by one to ten uppercase letters or digits; "*dir" and a lone "*" fail.
  if (s.size() < 2 || s.size() > 11 || s[0] != '*') return false;
  for (char c : s.substr(1)) {
    if ((c < 'A' || c > 'Z') && (c < '0' || c > '9')) return false;
  }
  return true;
}

bool IsContainerType(std::string_view type) {
  return type == "*DIR" || type == "*FILE" || type == "*LIB" || type == "*FLR";
}

// "02/23/00", "23.02.2000", "2000-02-23": year first when it has four digits, else month first
// unless the first part cannot be a month.
bool ReadIbmDate(std::string_view text, TListedColumns& columns) {
  std::string_view parts[3];
  char separator = 0;
  // The last of '/', '.', '-' found wins, so "2000.02-23" is split on '-' and then fails for want
  // of a second '-'.
  for (char c : {'/', '.', '-'}) {
    if (text.find(c) != text.npos) separator = c;
  }
  if (separator == 0) return false;
  for (int i = 0; i < 3; ++i) {
    const size_t end = i < 2 ? text.find(separator) : text.size();
    if (end == text.npos) return false;
    parts[i] = text.substr(0, end);
    // The min keeps substr in range after the third part, whose end is the text's size; any extra
    // separator lands in that part and fails ReadDigits.
    text = text.substr(std::min(end + 1, text.size()));
  }
  int a = 0, b = 0, c = 0;
  if (!ReadDigits(parts[0], a) || !ReadDigits(parts[1], b) || !ReadDigits(parts[2], c)) {
    return false;
  }
  // Year first: "2000-02-23" gives year 2000, month 2, day 23, with no length check on the day
  // part.
  if (parts[0].size() == 4) {
    columns.year = a;
    return ReadDayAndMonth(b, c, columns);
  }
  if (parts[2].size() != 2 && parts[2].size() != 4) return false;
  columns.year = FullYear(c, parts[2].size());
  // "02/23/00" gives month 2, day 23, year 2000; in "23.02.2000" the first part is over 12, so the
  // parts swap and it also gives month 2, day 23.
  return a > 12 ? ReadDayAndMonth(b, a, columns) : ReadDayAndMonth(a, b, columns);
}

}  // namespace

TLineRead ReadOs2Line(std::string_view line, TListedColumns& columns) {
  size_t position = 0;
  const std::string_view size = NextToken(line, position, kBlank);
  if (!IsAllDigits(size)) return TLineRead::NotThisForm;
  std::string_view date;
  // Up to three tokens may come before the date: attribute letters and the DIR marker in any
  // order; any other token means another form.
  for (int column = 0; column < 3 && date.empty(); ++column) {
    const std::string_view token = NextToken(line, position, kBlank);
    if (IsDosDate(token)) {
      date = token;
    } else if (token == "DIR") {
      columns.isFolder = true;
    } else if (!IsOs2Attributes(token)) {
      return TLineRead::NotThisForm;
    }
  }
  if (date.empty()) return TLineRead::NotThisForm;

  int month = 0, day = 0, year = 0;
  // The date is read at fixed offsets 0, 3 and 6, so "08-12-99" gives month 8, day 12 and, through
  // FullYear, 1999.
  if (!ReadDigits(date.substr(0, 2), month) || !ReadDigits(date.substr(3, 2), day) ||
      !ReadDigits(date.substr(6, 2), year) || !ReadDayAndMonth(month, day, columns) ||
      !ReadClockTime(NextToken(line, position, kBlank), columns.hour, columns.minute) ||
      !ReadExactSize(size, columns.size)) {
    return TLineRead::Unreadable;
  }
  columns.year = FullYear(year, 2);
  columns.precision = TListedTimePrecision::Minute;
  columns.name = RestAfterBlanks(line, position);
  return NameVerdict(columns.name);
}

TLineRead ReadVxWorksLine(std::string_view line, TListedColumns& columns) {
  size_t position = 0;
  const std::string_view size = NextToken(line, position, kBlank);
  if (!IsAllDigits(size)) return TLineRead::NotThisForm;
  const std::string_view dateText = NextToken(line, position, kBlank);
  const size_t dash = dateText.find('-');
  // With no dash, substr(0, npos) is the whole token, so "Jan" and "JAN-01-1980" both reach
  // MonthOfName with their month text; month 0 means another form.
  const int month = MonthOfName(dateText.substr(0, dash));
  if (month == 0) return TLineRead::NotThisForm;

  int day = 0;
  if (dash != dateText.npos) {
    // "JAN-01-1980 00:00:00", as the DOS file system's listing writes it.
    const std::string_view rest = dateText.substr(dash + 1);
    const size_t second = rest.find('-');
    // "JAN-01-1980": rest is "01-1980", its dash at 2, day 1, and 7 - 2 - 1 = 4 year digits giving
    // 1980; the time token follows.
    if (second == rest.npos || !ReadDigits(rest.substr(0, second), day) ||
        rest.size() - second - 1 != 4 || !ReadDigits(rest.substr(second + 1), columns.year) ||
        !ReadDayAndMonth(month, day, columns) ||
        !ReadClockTime(NextToken(line, position, kBlank), columns.hour, columns.minute) ||
        !ReadExactSize(size, columns.size)) {
      return TLineRead::Unreadable;
    }
    columns.precision = TListedTimePrecision::Minute;
  } else {
    // "Jan 12 2019", or "Jul 3 10:15" for a recent entry whose year is inferred.
    const std::string_view dayText = NextToken(line, position, kBlank);
    const std::string_view yearOrTime = NextToken(line, position, kBlank);
    if (!ReadDigits(dayText, day) || !ReadDayAndMonth(month, day, columns) ||
        !ReadExactSize(size, columns.size)) {
      return TLineRead::Unreadable;
    }
    // A four-digit token is a year with day precision; otherwise a clock time gives minute
    // precision and leaves the year as columns had it.
    if (yearOrTime.size() == 4 && ReadDigits(yearOrTime, columns.year)) {
      columns.precision = TListedTimePrecision::Day;
    } else if (ReadClockTime(yearOrTime, columns.hour, columns.minute)) {
      columns.precision = TListedTimePrecision::Minute;
    } else {
      return TLineRead::Unreadable;
    }
  }

  std::string_view name = RestAfterBlanks(line, position);
  constexpr std::string_view kFolderMark = "<DIR>";
  // The mark counts only after a blank and with a name before it, so a file called "<DIR>" or
  // "a<DIR>" stays a file.
  if (name.size() > kFolderMark.size() &&
      name.substr(name.size() - kFolderMark.size()) == kFolderMark &&
      name[name.size() - kFolderMark.size() - 1] == ' ') {
    columns.isFolder = true;
    name.remove_suffix(kFolderMark.size());
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);  // alignment
  }
  columns.name = name;
  return NameVerdict(name);
}

TLineRead ReadAs400Line(std::string_view line, TListedColumns& columns) {
  // The owner column starts at the first byte, so a line led by a blank cannot be this form.
  if (line.empty() || line[0] == ' ') return TLineRead::NotThisForm;
  size_t position = 0;
  const std::string_view owner = NextToken(line, position, kBlank);
  const std::string_view second = NextToken(line, position, kBlank);
  std::string_view type;
  // A type right after the owner marks a member, which has no size or date, so its size of 0 is
  // flagged as not exact.
  if (IsObjectType(second)) {
    type = second;  // a member: no size, no date
    columns.sizeExact = false;
  } else {
    if (!IsAllDigits(second)) return TLineRead::NotThisForm;
    const std::string_view date = NextToken(line, position, kBlank);
    const std::string_view time = NextToken(line, position, kBlank);
    type = NextToken(line, position, kBlank);
    // The type is checked before size, date and time are read, so digits without an object type
    // are another form, not an unreadable line.
    if (!IsObjectType(type)) return TLineRead::NotThisForm;
    if (!ReadExactSize(second, columns.size) || !ReadIbmDate(date, columns) ||
        !ReadClockTime(time, columns.hour, columns.minute)) {
      return TLineRead::Unreadable;
    }
    columns.precision = TListedTimePrecision::Minute;
  }
  columns.owner = owner;
  columns.isFolder = IsContainerType(type);
  std::string_view name = RestAfterBlanks(line, position);
  // "QSYS.LIB/" gives the folder "QSYS.LIB"; a name of "/" alone becomes empty and so Unreadable.
  if (!name.empty() && name.back() == '/') {
    name.remove_suffix(1);
    columns.isFolder = true;
  }
  columns.name = name;
  return NameVerdict(name);
}
