#include "core/ftp/DecodeFTPListFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QTime>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "core/common/WireText.h"
#include "core/ftp/ListingFormsIbm.h"

namespace ListedNumbers {

bool ReadClockTime(std::string_view s, int& hour, int& minute) {
  const size_t colon = s.find(':');
  if (colon == s.npos || colon == 0 || colon > 2 || s.size() < colon + 3) return false;
  const std::string_view seconds = s.substr(colon + 3);
  int second = 0;
  if (!seconds.empty() && (seconds.size() != 3 || seconds[0] != ':' ||
                           !ReadDigits(seconds.substr(1), second) || second > 60)) {
    return false;
  }
  return ReadDigits(s.substr(0, colon), hour) && ReadDigits(s.substr(colon + 1, 2), minute) &&
         hour < 24 && minute < 60;
}

}  // namespace ListedNumbers

using namespace ListedNumbers;

namespace {

// The date markers of Korean (년 월 일) and of Chinese and Japanese (年 月 日) listings: code page
// 949, UTF-8, GBK, Big5, Shift-JIS and EUC-JP byte pairs.
using TMarkers = std::string_view[7];
constexpr TMarkers kYearMarkers = {"\xB3\xE2", "\xEB\x85\x84", "\xE5\xB9\xB4", "\xC4\xEA",
                                   "\xA6\x7E", "\x94\x4E",     "\xC7\xAF"};
constexpr TMarkers kMonthMarkers = {"\xBF\xF9", "\xEC\x9B\x94", "\xE6\x9C\x88", "\xD4\xC2",
                                    "\xA4\xEB", "\x8C\x8E",     "\xB7\xEE"};
constexpr TMarkers kDayMarkers = {"\xC0\xCF", "\xEC\x9D\xBC", "\xE6\x97\xA5", "\xC8\xD5",
                                  "\xA4\xE9", "\x93\xFA",     "\xC6\xFC"};

bool HasHighByte(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// Every marker starts with a byte above 0x7F, so plain ASCII columns are passed over quickly.
bool ContainsAny(std::string_view s, const TMarkers& markers) {
  if (!HasHighByte(s)) return false;
  for (std::string_view marker : markers) {
    if (s.find(marker) != s.npos) return true;
  }
  return false;
}

// Drops the marker that ends `s`; false when `s` ends with none.
bool StripTrailingMarker(std::string_view& s, const TMarkers& markers) {
  for (std::string_view marker : markers) {
    if (s.size() >= marker.size() && s.substr(s.size() - marker.size()) == marker) {
      s.remove_suffix(marker.size());
      return true;
    }
  }
  return false;
}

// Where the first of the markers starts, and its length; npos when there is none.
size_t FindMarker(std::string_view s, const TMarkers& markers, size_t& length) {
  size_t best = s.npos;
  for (std::string_view marker : markers) {
    const size_t at = s.find(marker);
    if (at < best) {
      best = at;
      length = marker.size();
    }
  }
  return best;
}

// An optionally signed integer fitting an int.
bool ReadInteger(std::string_view s, int& value) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (!ReadDigits(s, value)) return false;
  if (negative) value = -value;
  return true;
}

// An all-digit size; a value past 63 bits reads as 0 like any other non-number (callers that
// must not take it for a size check IsOversized).
qint64 ReadSize(std::string_view s) {
  qint64 size = 0;
  return ReadExactSize(s, size) ? size : 0;
}

// All digits, but too long for any size: the line is unreadable rather than a 0-byte file.
bool IsOversized(std::string_view s) {
  qint64 size = 0;
  return IsAllDigits(s) && !ReadExactSize(s, size);
}

int NumberOrZero(std::string_view s) {
  int value = 0;
  return ReadDigits(s, value) ? value : 0;
}

QString Decode(std::string_view bytes) {
  return DecodeWireText(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
}

std::string_view TrimLeadingControls(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  return s.substr(i);
}

bool IsDotName(std::string_view name) {
  return name == "." || name == "..";
}

// "-rwSr--r--", "drwxrwxrwT": permissions, but with letters IsPermissionString does not take.
bool LooksLikePermissions(std::string_view line) {
  if (line.size() < 11 || line[10] != ' ' ||
      std::string_view("-dlbcps").find(line[0]) == std::string_view::npos) {
    return false;
  }
  for (char c : line.substr(1, 9)) {
    if (c != '-' && (c < 'a' || c > 'z') && (c < 'A' || c > 'Z')) return false;
  }
  return true;
}

const QString& FilePermissions() {
  static const QString text = QStringLiteral("----------");
  return text;
}
const QString& FolderPermissions() {
  static const QString text = QStringLiteral("d---------");
  return text;
}

}  // namespace

std::string_view NextToken(std::string_view text, size_t& position, std::string_view delimiters) {
  if (delimiters.size() == 1) {
    while (position < text.size() && text[position] == delimiters[0]) ++position;
  } else {
    while (position < text.size() && delimiters.find(text[position]) != delimiters.npos) {
      ++position;
    }
  }
  if (position >= text.size()) return {};
  const size_t start = position;
  if (delimiters.size() == 1) {
    // Columns are short: a plain loop beats a library search here.
    const char delimiter = delimiters[0];
    while (position < text.size() && text[position] != delimiter) ++position;
  } else {
    while (position < text.size() && delimiters.find(text[position]) == delimiters.npos) {
      ++position;
    }
  }
  return text.substr(start, position - start);
}

bool IsAllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsDosDate(std::string_view s) {
  return s.size() == 8 && s[2] == '-' && s[5] == '-' && IsAllDigits(s.substr(0, 2)) &&
         IsAllDigits(s.substr(3, 2)) && IsAllDigits(s.substr(6, 2));
}

bool IsPermissionString(std::string_view s) {
  if (s.size() != 10) return false;
  if (s[0] != '-' && (s[0] < 'a' || s[0] > 'z')) return false;
  // "S" and "T" (set-id or sticky without execute) and "L" (mandatory locking) are capitals.
  for (char c : s.substr(1)) {
    if (c != '-' && (c < 'a' || c > 'z') && (c < 'A' || c > 'Z')) return false;
  }
  return true;
}

namespace {

// Abbreviated month names of the locales listings are written in besides English, lower case
// (a capital ASCII letter matches too), without a final ".": European languages in UTF-8
// and Latin-1, Russian in UTF-8.
struct TMonthName {
  std::string_view name;
  int month;
};
constexpr TMonthName kLocalMonthNames[] = {
    // German, Dutch, Scandinavian, French, Spanish, Italian, Portuguese, Hungarian
    {"jan", 1},
    {"janv", 1},
    {"ene", 1},
    {"gen", 1},
    {"feb", 2},
    {"febr", 2},
    {"fev", 2},
    {"f\xc3\xa9vr", 2},
    {"f\xe9vr", 2},
    {"f\xc3\xa9v", 2},
    {"fevr", 2},
    {"mar", 3},
    {"mars", 3},
    {"m\xc3\xa4r", 3},
    {"m\xe4r", 3},
    {"m\xc3\xa4rz", 3},
    {"mrz", 3},
    {"mrt", 3},
    {"m\xc3\xa1rc", 3},
    {"apr", 4},
    {"avr", 4},
    {"abr", 4},
    {"\xc3\xa1pr", 4},
    {"mai", 5},
    {"may", 5},
    {"mei", 5},
    {"maj", 5},
    {"mag", 5},
    {"m\xc3\xa1j", 5},
    {"jun", 6},
    {"juin", 6},
    {"juni", 6},
    {"giu", 6},
    {"j\xc3\xban", 6},
    {"jul", 7},
    {"juil", 7},
    {"juli", 7},
    {"lug", 7},
    {"j\xc3\xbal", 7},
    {"aug", 8},
    {"ao\xc3\xbbt", 8},
    {"ao\xfbt", 8},
    {"aout", 8},
    {"ago", 8},
    {"sep", 9},
    {"sept", 9},
    {"set", 9},
    {"szept", 9},
    {"okt", 10},
    {"oct", 10},
    {"ott", 10},
    {"out", 10},
    {"nov", 11},
    {"dez", 12},
    {"dec", 12},
    {"d\xc3\xa9"
     "c",
     12},
    {"d\xe9"
     "c",
     12},
    {"dic", 12},
    {"des", 12},
    // Polish, Czech, Finnish, Turkish
    {"sty", 1},
    {"lut", 2},
    {"kwi", 4},
    {"cze", 6},
    {"lip", 7},
    {"sie", 8},
    {"wrz", 9},
    {"pa\xc5\xba", 10},
    {"lis", 11},
    {"gru", 12},
    {"led", 1},
    {"\xc3\xbano", 2},
    {"b\xc5\x99\x65", 3},
    {"dub", 4},
    {"kv\xc4\x9b", 5},
    {"\xc4\x8dvn", 6},
    {"\xc4\x8dvc", 7},
    {"srp", 8},
    {"z\xc3\xa1\xc5\x99", 9},
    {"\xc5\x99\xc3\xadj", 10},
    {"pro", 12},
    {"tammi", 1},
    {"helmi", 2},
    {"maalis", 3},
    {"huhti", 4},
    {"touko", 5},
    {"kes\xc3\xa4", 6},
    {"hein\xc3\xa4", 7},
    {"elo", 8},
    {"syys", 9},
    {"loka", 10},
    {"marras", 11},
    {"joulu", 12},
    {"oca", 1},
    {"\xc5\x9fub", 2},
    {"\xc5\x9eub", 2},
    {"nis", 4},
    {"haz", 6},
    {"tem", 7},
    {"a\xc4\x9fu", 8},
    {"eyl", 9},
    {"eki", 10},
    {"kas", 11},
    {"ara", 12},
    // Russian
    {"\xd1\x8f\xd0\xbd\xd0\xb2", 1},
    {"\xd1\x84\xd0\xb5\xd0\xb2", 2},
    {"\xd0\xbc\xd0\xb0\xd1\x80", 3},
    {"\xd0\xb0\xd0\xbf\xd1\x80", 4},
    {"\xd0\xbc\xd0\xb0\xd0\xb9", 5},
    {"\xd0\xbc\xd0\xb0\xd1\x8f", 5},
    {"\xd0\xb8\xd1\x8e\xd0\xbd", 6},
    {"\xd0\xb8\xd1\x8e\xd0\xbb", 7},
    {"\xd0\xb0\xd0\xb2\xd0\xb3", 8},
    {"\xd1\x81\xd0\xb5\xd0\xbd", 9},
    {"\xd0\xbe\xd0\xba\xd1\x82", 10},
    {"\xd0\xbd\xd0\xbe\xd1\x8f", 11},
    {"\xd0\xb4\xd0\xb5\xd0\xba", 12},
};

bool EqualsFolded(std::string_view s, std::string_view lower) {
  if (s.size() != lower.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

int MonthOfName(std::string_view s) {
  static constexpr std::string_view kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 12; ++i) {
    if (s == kNames[i]) return i + 1;
  }
  if (s.size() < 3 || s.size() > 13) return 0;
  if (s.back() == '.') s.remove_suffix(1);
  for (const TMonthName& name : kLocalMonthNames) {
    if (EqualsFolded(s, name.name)) return name.month;
  }
  return 0;
}

int MonthNumber(std::string_view s) {
  int value = 0;
  if (ReadInteger(s, value) && value >= 1) return value;
  if (ContainsAny(s, kMonthMarkers)) {
    return StripTrailingMarker(s, kMonthMarkers) ? NumberOrZero(s) : 0;
  }
  return MonthOfName(s);
}

int DayNumber(std::string_view s) {
  if (ContainsAny(s, kDayMarkers)) {
    return StripTrailingMarker(s, kDayMarkers) ? NumberOrZero(s) : 0;
  }
  return NumberOrZero(s);
}

TListingParser::TListingParser(QDate today)
    : m_todayYear(today.year()), m_todayMonth(today.month()), m_todayDay(today.day()) {}

const TSharedText& TListingParser::Intern(TTextCache& cache, std::string_view bytes) {
  auto it = cache.find(bytes);
  if (it == cache.end()) it = cache.emplace(std::string(bytes), Decode(bytes)).first;
  return it->second;
}

void TListingParser::SetDateAndTime(TFTPListItem& item) {
  // A form that read a date but did not say how precise it is told the time to the minute.
  if (item.TimePrecision == TListedTimePrecision::None) {
    item.TimePrecision = TListedTimePrecision::Minute;
  }
}

namespace {

// "1.2K", "15M", "1,5G", "3.0KiB": a size as `ls -lh` writes it, in bytes (as near as the
// listing tells); false for anything else, plain numbers included.
bool ReadUnitSize(std::string_view s, qint64& size) {
  size_t i = 0;
  double value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i < 15) value = value * 10 + (s[i++] - '0');
  if (i == 0 || i >= s.size()) return false;
  if (s[i] == '.' || s[i] == ',') {
    const size_t start = ++i;
    double scale = 0.1;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 6) {
      value += (s[i++] - '0') * scale;
      scale /= 10;
    }
    if (i == start || i >= s.size()) return false;
  }
  constexpr std::string_view kUnits = "KMGTPE";
  const size_t unit = kUnits.find(s[i] == 'k' ? 'K' : s[i]);
  if (unit == kUnits.npos) return false;
  const std::string_view rest = s.substr(i + 1);
  if (!rest.empty() && rest != "B" && rest != "iB") return false;
  double bytes = value;
  for (size_t k = 0; k <= unit; ++k) bytes *= 1024;
  if (bytes >= 9.2e18) return false;
  size = qint64(bytes + 0.5);
  return true;
}

bool IsListedSize(std::string_view s) {
  qint64 size = 0;
  return IsAllDigits(s) || ReadUnitSize(s, size);
}

qint64 ListedSize(std::string_view s) {
  qint64 size = 0;
  if (!IsAllDigits(s) && ReadUnitSize(s, size)) return size;
  return ReadSize(s);
}

// "9:05", "12:30", "12:30:45" or "12:30:45.123456789".
bool IsTimeText(std::string_view s) {
  const size_t colon = s.find(':');
  if (colon == 0 || colon > 2 || !IsAllDigits(s.substr(0, colon))) return false;
  if (s.size() < colon + 3 || !IsAllDigits(s.substr(colon + 1, 2))) return false;
  s.remove_prefix(colon + 3);
  if (s.empty()) return true;
  if (s.size() < 3 || s[0] != ':' || !IsAllDigits(s.substr(1, 2))) return false;
  s.remove_prefix(3);
  return s.empty() || (s[0] == '.' && IsAllDigits(s.substr(1)));
}

// "+0100": the zone a full ISO time is written with.
bool IsZoneText(std::string_view s) {
  return s.size() == 5 && (s[0] == '+' || s[0] == '-') && IsAllDigits(s.substr(1));
}

// Splits `token` at `separator` into exactly three non-empty parts.
bool SplitThree(std::string_view token, char separator, std::string_view (&parts)[3]) {
  for (int i = 0; i < 3; ++i) {
    const size_t end = i < 2 ? token.find(separator) : token.npos;
    if (i < 2 && end == token.npos) return false;
    parts[i] = token.substr(0, end);
    if (parts[i].empty()) return false;
    token = end == token.npos ? std::string_view() : token.substr(end + 1);
  }
  return parts[2].find(separator) == std::string_view::npos;
}

// The date and time columns of a UNIX-style line, as read so far.
struct TListedDate {
  int year = 0;  // 0 when the line gives none
  int month = 0;
  int day = 0;
  std::string_view time;  // the time column, "" for midnight
};

// A date of three numbers: year first when it has four digits; else day, month, year when
// written with dots (the European way) or when the first number cannot be a month; else month,
// day, year.
bool ReadNumericDate(const std::string_view (&parts)[3], char separator, TListedDate& date) {
  int a = 0, b = 0, c = 0;
  if (!ReadDigits(parts[0], a) || !ReadDigits(parts[1], b) || !ReadDigits(parts[2], c)) {
    return false;
  }
  if (parts[0].size() == 4) {
    date = {a, b, c, {}};
  } else if (parts[2].size() == 4 || parts[2].size() == 2) {
    const bool dayFirst = separator == '.' || a > 12;
    date = {FullYear(c, parts[2].size()), dayFirst ? b : a, dayFirst ? a : b, {}};
  } else {
    return false;
  }
  return true;
}

// Reads the date and time columns starting with `first` (the column after the size), taking
// more columns from `line` at `position`. Forms: "Jan 5 12:30", "Jan 5 2001", day first
// ("5. Jan", "5 janv."), localized and CJK month names, "09/12", "04/ 3", "2003.09.12",
// "05.01.2024", "01/05/2024", "2024-01-05" (with an optional time and zone after a full date),
// "01-05 12:30", "5-JAN-2024" and the Korean forms. False when the columns are no date: the
// line then gives no entry rather than one with a wrong name. When the line ends after the
// day column, that column is the name (`shortName`).
bool ReadListedDate(std::string_view line, size_t& position, std::string_view first,
                    TListedDate& date, std::string_view& shortName) {
  constexpr std::string_view kBlank = " ";
  std::string_view month = first, day, time, parts[3];
  bool full = false;  // year, month and day known; a time may follow
  const auto nextIsMonthName = [&] {
    size_t ahead = position;
    return MonthOfName(NextToken(line, ahead, kBlank)) != 0;
  };
  if (first.find('/') != first.npos) {
    if (SplitThree(first, '/', parts)) {
      if (!ReadNumericDate(parts, '/', date)) return false;
      full = true;
    } else if (first.back() == '/') {
      month = first.substr(0, first.size() - 1);
      day = NextToken(line, position, kBlank);
    } else {
      size_t part = 0;
      month = NextToken(first, part, "/");
      day = NextToken(first, part, "/");
    }
  } else if (first.find('-') != first.npos && first[0] >= '0' && first[0] <= '9') {
    if (SplitThree(first, '-', parts)) {
      if (const int name = MonthOfName(parts[1]); name != 0) {
        int dayNumber = 0, year = 0;
        if (!ReadDigits(parts[0], dayNumber) || !ReadDigits(parts[2], year)) return false;
        date = {FullYear(year, parts[2].size()), name, dayNumber, {}};
      } else if (!ReadNumericDate(parts, '-', date)) {
        return false;
      }
      full = true;
    } else {
      const size_t dash = first.find('-');
      month = first.substr(0, dash);  // "01-05": month and day of a recent entry
      day = first.substr(dash + 1);
    }
  } else if (first.find('.') != first.npos && MonthOfName(first) == 0) {
    if (first.back() == '.' && IsAllDigits(first.substr(0, first.size() - 1)) &&
        nextIsMonthName()) {
      day = first.substr(0, first.size() - 1);  // "5. Jan"
      month = NextToken(line, position, kBlank);
    } else {
      if (!SplitThree(first, '.', parts) || !ReadNumericDate(parts, '.', date)) return false;
      full = true;
    }
  } else if (ContainsAny(first, kYearMarkers) && !ContainsAny(first, kMonthMarkers)) {
    size_t markerLength = 0;
    if (!ReadDigits(first.substr(0, FindMarker(first, kYearMarkers, markerLength)), date.year)) {
      return false;
    }
    date.month = MonthNumber(NextToken(line, position, kBlank));
    date.day = DayNumber(NextToken(line, position, kBlank));
    full = true;
  } else if (ContainsAny(first, kMonthMarkers) && ContainsAny(first, kDayMarkers)) {
    size_t markerLength = 0;
    const size_t at = FindMarker(first, kMonthMarkers, markerLength);
    day = first.substr(at + markerLength);
    month = first.substr(0, at + markerLength);
  } else if (IsAllDigits(first) && nextIsMonthName()) {
    day = first;  // "5 janv."
    month = NextToken(line, position, kBlank);
  }

  if (full) {
    // A time, and after one with seconds a zone, may follow a full date.
    size_t ahead = position;
    const std::string_view next = NextToken(line, ahead, kBlank);
    if (IsTimeText(next)) {
      date.time = next;
      position = ahead;
      const std::string_view zone = NextToken(line, ahead, kBlank);
      if (next.size() > 5 && IsZoneText(zone)) position = ahead;
    }
    return date.month >= 1 && date.day >= 1;
  }

  date.month = MonthNumber(month);
  if (date.month < 1) return false;
  if (day.empty()) day = NextToken(line, position, kBlank);
  time = NextToken(line, position, kBlank);
  if (time.empty()) {
    shortName = day;
    return true;
  }
  date.day = DayNumber(day);
  if (date.day < 1) return false;
  if (time.find(':') != time.npos) {
    date.time = time;
  } else if (!ReadDigits(time, date.year)) {
    return false;
  }
  return true;
}

// "HH:MM" with optional seconds and fraction: false when the hour or minute is no number.
bool ReadTime(std::string_view time, int& hour, int& minute) {
  if (time.empty()) {
    hour = minute = 0;
    return true;
  }
  const size_t colon = time.find(':');
  std::string_view rest = time.substr(colon + 1);
  const size_t seconds = rest.find(':');
  if (seconds != rest.npos) {
    const std::string_view tail = rest.substr(seconds + 1);
    const size_t dot = tail.find('.');
    if (!IsAllDigits(tail.substr(0, dot)) ||
        (dot != tail.npos && !IsAllDigits(tail.substr(dot + 1)))) {
      return false;
    }
    rest = rest.substr(0, seconds);
  }
  return ReadInteger(time.substr(0, colon), hour) && ReadInteger(rest, minute);
}

}  // namespace

namespace {

// "2002-09-02": the date IIS writes first in its ISO form.
bool IsIsoDate(std::string_view s) {
  return s.size() == 10 && s[4] == '-' && s[7] == '-' && IsAllDigits(s.substr(0, 4)) &&
         IsAllDigits(s.substr(5, 2)) && IsAllDigits(s.substr(8, 2));
}

// "1,234,567" or "1.234.567": groups of three digits after the first, one separator
// throughout. Gives the digits without the separators.
bool UngroupDigits(std::string_view s, std::string& digits) {
  if (s.size() < 5 || s.size() > 27) return false;
  const char separator = s[s.size() - 4];
  if (separator != ',' && separator != '.') return false;
  digits.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    const bool separatorPlace = (s.size() - i) % 4 == 0;
    if (separatorPlace ? s[i] != separator : s[i] < '0' || s[i] > '9') return false;
    if (!separatorPlace) digits.push_back(s[i]);
  }
  return true;
}

}  // namespace

std::unique_ptr<TFTPListItem> TListingParser::ParseDosLine(std::string_view line, bool& failed) {
  auto item = std::make_unique<TFTPListItem>();
  size_t position = 0;
  if (line.size() >= 8 && IsDosDate(line.substr(0, 8))) {
    item->Month = NumberOrZero(line.substr(0, 2));
    item->Day = NumberOrZero(line.substr(3, 2));
    position = 8;
    // IIS writes four-digit years when told to: "12-31-1999".
    if (line.size() >= 10 && IsAllDigits(line.substr(8, 2)) &&
        (line.size() == 10 || line[10] == ' ')) {
      item->Year = NumberOrZero(line.substr(6, 4));
      position = 10;
    } else {
      item->Year = FullYear(NumberOrZero(line.substr(6, 2)), 2);
    }
  } else if (line.size() >= 10 && IsIsoDate(line.substr(0, 10)) &&
             (line.size() == 10 || line[10] == ' ')) {
    item->Year = NumberOrZero(line.substr(0, 4));
    item->Month = NumberOrZero(line.substr(5, 2));
    item->Day = NumberOrZero(line.substr(8, 2));
    position = 10;
  } else {
    return nullptr;
  }

  const std::string_view time = NextToken(line, position, " ");
  // "11:59PM", "11:59 PM" or "23:59": the hour and minute must be numbers, else the line is
  // unreadable.
  if (!ReadInteger(time.substr(0, 2), item->Hour) ||
      !ReadInteger(time.substr(std::min<size_t>(3, time.size()), 2), item->Minute)) {
    failed = true;
    return nullptr;
  }
  std::string_view half = time.substr(std::min<size_t>(5, time.size()), 2);
  if (half.empty()) {
    size_t ahead = position;
    const std::string_view next = NextToken(line, ahead, " ");
    if (next == "AM" || next == "PM") {
      half = next;
      position = ahead;
    }
  }
  if (half == "PM") {
    if (item->Hour >= 1 && item->Hour <= 11) item->Hour += 12;
  } else if (half == "AM") {
    if (item->Hour == 12) item->Hour = 0;
  }
  item->TimePrecision = TListedTimePrecision::Minute;

  const std::string_view size = NextToken(line, position, " ");
  if (size == "<DIR>") {
    item->IsFile = false;
    item->Size = -1;
  } else {
    item->IsFile = true;
    std::string digits;
    const std::string_view sizeDigits = UngroupDigits(size, digits) ? digits : size;
    if (IsOversized(sizeDigits)) {
      failed = true;
      return nullptr;
    }
    // A size column that is no number reads 0, a size no transfer is held to.
    item->SizeExact = ReadExactSize(sizeDigits, item->Size);
    if (!item->SizeExact) item->Size = 0;
  }

  while (position < line.size() && line[position] == ' ') ++position;
  const std::string_view name = position < line.size() ? line.substr(position) : std::string_view();
  if (name.empty()) {
    failed = true;
    return nullptr;
  }
  // An entry naming this folder or its parent would let a later action on it (a recursive
  // delete, say) reach the wrong folder.
  if (IsDotName(name)) return nullptr;
  item->Name = Decode(name);
  item->Permissions = item->IsFile ? FilePermissions() : FolderPermissions();
  SetDateAndTime(*item);
  return item;
}

std::unique_ptr<TFTPListItem> TListingParser::ParseUnixLine(std::string_view line, bool& failed) {
  if (line.size() < 10 || !IsPermissionString(line.substr(0, 10))) return nullptr;
  constexpr std::string_view kBlank = " ";
  size_t position = 10;
  // "+" (an access list), "." (a security context) or "@" (extended attributes) after the
  // permissions belongs to them.
  if (position < line.size() && (line[10] == '+' || line[10] == '.' || line[10] == '@')) {
    ++position;
  }
  const std::string_view t1 = NextToken(line, position, kBlank);
  const size_t afterLinks = position;
  const std::string_view t2 = NextToken(line, position, kBlank);
  std::string_view owner, group, sizeText, first;
  if (t1 == "folder") {
    first = NextToken(line, position, kBlank);
  } else {
    const std::string_view t3 = NextToken(line, position, kBlank);
    const std::string_view t4 = NextToken(line, position, kBlank);
    owner = t2;
    if (IsListedSize(t4)) {
      group = t3;
      sizeText = t4;
      first = NextToken(line, position, kBlank);
    } else {
      sizeText = t3;
      first = t4;
    }
  }
  if (first.empty()) {
    failed = true;  // a line cut short
    return nullptr;
  }
  std::unique_ptr<TFTPListItem> item = MakeListedEntry(
      line, position, first, line[0], line.substr(0, 10), owner, group, sizeText, failed);
  if (item || !failed || !IsAllDigits(t1)) return item;

  // The columns did not read where they usually stand: an owner or group with blanks in it
  // shifts them, or the line has no date at all.
  failed = false;
  bool anchored = false;
  item = ParseUnixLineFromItsDate(line, afterLinks, anchored, failed);
  if (anchored) return item;
  // "-rw-r--r-- 1 user group 1234 name": read only when nothing after the size could start a
  // date, so a broken date never turns into a name.
  failed = true;
  if (group.empty() || !IsAllDigits(sizeText) || (first[0] >= '0' && first[0] <= '9') ||
      MonthNumber(first) != 0) {
    return nullptr;
  }
  // "Foo 5 12:30 name": a month we do not know, not a name.
  size_t ahead = size_t(first.data() - line.data()) + first.size();
  for (int column = 0; column < 2; ++column) {
    const std::string_view next = NextToken(line, ahead, kBlank);
    if (IsTimeText(next) || (next.size() == 4 && IsAllDigits(next))) return nullptr;
  }
  failed = false;
  return MakeListedEntry(line, size_t(first.data() - line.data()) - 1, {}, line[0],
                         line.substr(0, 10), owner, group, sizeText, failed);
}

std::unique_ptr<TFTPListItem> TListingParser::ParseUnixLineFromItsDate(std::string_view line,
                                                                       size_t position,
                                                                       bool& anchored,
                                                                       bool& failed) {
  // "1 Domain Users Domain Admins 1234 Jan  5 12:30 name": the first column pair that reads as
  // a size followed by a date anchors the line; owner and group are everything before it.
  constexpr size_t kMostColumns = 10;
  std::string_view columns[kMostColumns];
  size_t ends[kMostColumns];
  size_t count = 0;
  while (count < kMostColumns) {
    columns[count] = NextToken(line, position, " ");
    if (columns[count].empty()) break;
    ends[count++] = position;
  }
  for (size_t date = 2; date < count; ++date) {
    const std::string_view sizeText = columns[date - 1];
    if (!IsListedSize(sizeText)) continue;
    // Only a whole date anchors: a month and day in range and a name after them.
    TListedDate read;
    std::string_view shortName;
    size_t ahead = ends[date];
    if (!ReadListedDate(line, ahead, columns[date], read, shortName) || !shortName.empty() ||
        read.month > 12 || read.day > 31) {
      continue;
    }
    anchored = true;
    // Owner and group share the columns before the size: halves when they divide evenly.
    const size_t people = date - 1;
    const auto span = [&](size_t from, size_t to) {
      const size_t start = size_t(columns[from].data() - line.data());
      return line.substr(start, ends[to] - start);
    };
    std::string_view owner = span(0, people - 1), group;
    if (people % 2 == 0) {
      owner = span(0, people / 2 - 1);
      group = span(people / 2, people - 1);
    }
    return MakeListedEntry(line, ends[date], columns[date], line[0], line.substr(0, 10), owner,
                           group, sizeText, failed);
  }
  return nullptr;
}

std::unique_ptr<TFTPListItem> TListingParser::MakeListedEntry(
    std::string_view line, size_t position, std::string_view first, char kind,
    std::string_view permissions, std::string_view owner, std::string_view group,
    std::string_view sizeText, bool& failed) {
  // Without a `first` date column the line has no date, and the name follows `position`.
  TListedDate date;
  std::string_view name;
  if (!first.empty() && !ReadListedDate(line, position, first, date, name)) {
    failed = true;
    return nullptr;
  }
  if (name.empty()) {
    // One blank separates the last column from the name; alignment blanks go too.
    name = position + 1 < line.size() ? TrimLeadingControls(line.substr(position + 1))
                                      : std::string_view();
  }
  if (IsDotName(name)) return nullptr;

  qint64 size = 0;
  const bool sizeExact = ReadExactSize(sizeText, size);
  auto item = std::make_unique<TFTPListItem>();
  if (name.empty() || (!sizeExact && IsAllDigits(sizeText)) ||
      !ReadTime(date.time, item->Hour, item->Minute)) {
    failed = true;  // no name, a size past 63 bits, or a time that does not read
    return nullptr;
  }
  item->TimePrecision = first.empty()       ? TListedTimePrecision::None
                        : date.time.empty() ? TListedTimePrecision::Day
                                            : TListedTimePrecision::Minute;
  item->Permissions = Intern(m_permissions, permissions);
  if (!owner.empty()) item->Owner = Intern(m_owners, owner);
  if (!group.empty()) item->Group = Intern(m_owners, group);
  switch (kind) {
    case 'd':
      item->IsFile = false;
      break;
    case 'l':
      item->IsLink = true;
      item->IsFile = false;
      break;
    default:
      item->IsFile = true;
  }
  // Only a link's name column carries a target; a file may well be called "a -> b".
  if (item->IsLink) {
    const size_t arrow = name.find(" -> ");
    if (arrow != name.npos) {
      item->LinkTarget = Decode(name.substr(arrow + 4));
      name = name.substr(0, arrow);
    }
  }
  item->Name = Decode(name);
  item->Size = !item->IsFile ? -1 : sizeExact ? size : ListedSize(sizeText);
  item->SizeExact = sizeExact;
  if (item->TimePrecision != TListedTimePrecision::None) {
    item->Year = date.year;
    item->Month = date.month;
    item->Day = date.day;
    if (item->Year == 0) item->Year = InferredYear(item->Month, item->Day);
    SetDateAndTime(*item);
  }
  return item;
}

int TListingParser::InferredYear(int month, int day) const {
  const bool thisYear = m_todayMonth > month || (m_todayMonth == month && m_todayDay >= day);
  return m_todayYear - (thisYear ? 0 : 1);
}

std::unique_ptr<TFTPListItem> TListingParser::ParseNetWareLine(std::string_view line,
                                                               bool& failed) {
  // "d [RWCEAFMS] owner  512 Jan 16 18:53 name": the kind, the rights in brackets, then as UNIX.
  if (line.size() < 4 || (line[0] != 'd' && line[0] != '-') || line[1] != ' ' || line[2] != '[') {
    return nullptr;
  }
  size_t position = 2;
  const std::string_view rights = NextToken(line, position, " ");
  const std::string_view owner = NextToken(line, position, " ");
  const std::string_view size = NextToken(line, position, " ");
  const std::string_view first = NextToken(line, position, " ");
  if (rights.back() != ']' || !IsAllDigits(size) || first.empty()) {
    failed = true;
    return nullptr;
  }
  return MakeListedEntry(line, position, first, line[0],
                         line[0] == 'd' ? std::string_view("d---------") : "----------", owner, {},
                         size, failed);
}

std::unique_ptr<TFTPListItem> TListingParser::ParseEplfLine(std::string_view line, bool& failed) {
  // "+i8388621.48594,m825718503,r,s280,\tdjb.html": facts up to a tab, then the name.
  if (line.size() < 2 || line[0] != '+') return nullptr;
  const size_t tab = line.find('\t');
  if (tab == line.npos) {
    // Facts without their tab and name; "+OK" or a "+ note" is no entry line at all.
    const size_t comma = line.find(',');
    failed = comma != line.npos && line.substr(0, comma).find(' ') == line.npos;
    return nullptr;
  }
  const std::string_view name = line.substr(tab + 1);
  if (IsDotName(name)) return nullptr;
  bool folder = false, retrievable = false, hasTime = false, hasMode = false, hasSize = false;
  qint64 size = 0, time = 0;
  unsigned mode = 0;
  const std::string_view facts = line.substr(1, tab - 1);
  size_t position = 0;
  for (std::string_view fact = NextToken(facts, position, ","); !fact.empty();
       fact = NextToken(facts, position, ",")) {
    switch (fact[0]) {
      case '/':
        folder = true;
        break;
      case 'r':
        retrievable = true;
        break;
      case 's':
        hasSize = ReadExactSize(fact.substr(1), size);
        if (!hasSize) {
          failed = true;
          return nullptr;
        }
        break;
      case 'm':
        hasTime = IsAllDigits(fact.substr(1)) && fact.size() <= 12;
        if (hasTime) time = ReadSize(fact.substr(1));
        break;
      case 'u':
        if (fact.size() > 2 && fact[1] == 'p') {
          hasMode = true;
          for (char c : fact.substr(2)) {
            if (c < '0' || c > '7') hasMode = false;
            mode = (mode << 3 | unsigned(c - '0')) & 07777;
          }
        }
        break;
      default:
        break;
    }
  }
  if (!folder && !retrievable) return nullptr;  // neither a folder nor a file we can fetch
  if (name.empty()) {
    failed = true;
    return nullptr;
  }
  auto item = std::make_unique<TFTPListItem>();
  item->IsFile = !folder;
  item->Size = folder ? -1 : size;
  item->SizeExact = hasSize;
  char permissions[10];
  UnixModeToPermissions(folder ? 'd' : '-', hasMode ? mode : 0, permissions);
  item->Permissions = Intern(m_permissions, std::string_view(permissions, 10));
  item->Name = Decode(name);
  if (hasTime) {
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(time, Qt::UTC);
    TMlsdFacts when;
    when.hasModify = true;
    when.year = utc.date().year();
    when.month = utc.date().month();
    when.day = utc.date().day();
    when.hour = utc.time().hour();
    when.minute = utc.time().minute();
    when.second = utc.time().second();
    m_utcToLocal.Convert(when, *item);
    SetDateAndTime(*item);
  }
  return item;
}

std::unique_ptr<TFTPListItem> TListingParser::ParseVmsLine(std::string_view line, bool& failed) {
  // "NAME.TXT;3   12/15   13-APR-2001 10:45:12  [GROUP,OWNER]  (RWED,RWED,RE,)"; a folder is
  // "NAME.DIR;1". Sizes are counted in blocks of 512 bytes.
  size_t position = 0;
  std::string_view name = NextToken(line, position, " ");
  const size_t semicolon = name.rfind(';');
  if (line.empty() || line[0] == ' ' || semicolon == name.npos || semicolon == 0 ||
      !IsAllDigits(name.substr(semicolon + 1))) {
    return nullptr;
  }
  // "NAME;3" followed by columns is an entry line from here on: what does not read is
  // unreadable. A name alone waits for its columns on the next line.
  failed = position < line.size();
  name = name.substr(0, semicolon);
  const std::string_view blocks = NextToken(line, position, " ");
  const std::string_view used = blocks.substr(0, blocks.find('/'));
  const std::string_view dateText = NextToken(line, position, " ");
  const std::string_view time = NextToken(line, position, " ");
  std::string_view parts[3];
  int day = 0, year = 0;
  if (!IsAllDigits(used) || !SplitThree(dateText, '-', parts) || !ReadDigits(parts[0], day) ||
      !ReadDigits(parts[2], year) || MonthOfName(parts[1]) == 0 || !IsTimeText(time) ||
      IsOversized(used)) {
    return nullptr;
  }
  auto item = std::make_unique<TFTPListItem>();
  if (!ReadTime(time, item->Hour, item->Minute)) return nullptr;
  item->TimePrecision = TListedTimePrecision::Minute;
  if (name.size() >= 4 && EqualsFolded(name.substr(name.size() - 4), ".dir")) {
    name.remove_suffix(4);
    item->IsFile = false;
    item->Size = -1;
  } else {
    item->IsFile = true;
    const qint64 count = ReadSize(used);
    item->Size = count <= std::numeric_limits<qint64>::max() / 512 ? count * 512 : 0;
    item->SizeExact = false;  // whole blocks: the file may end anywhere in the last one
  }
  if (name.empty()) return nullptr;
  failed = false;
  std::string_view owner = NextToken(line, position, " ");
  if (owner.size() > 2 && owner.front() == '[' && owner.back() == ']') {
    owner = owner.substr(1, owner.size() - 2);
    const size_t comma = owner.find(',');
    if (comma != owner.npos) {
      item->Group = Intern(m_owners, owner.substr(0, comma));
      owner = owner.substr(comma + 1);
    }
    item->Owner = Intern(m_owners, owner);
  }
  item->Name = Decode(name);
  item->Permissions = item->IsFile ? FilePermissions() : FolderPermissions();
  item->Year = FullYear(year, parts[2].size());
  item->Month = MonthOfName(parts[1]);
  item->Day = day;
  SetDateAndTime(*item);
  return item;
}

std::unique_ptr<TFTPListItem> TListingParser::ParseMlsdLine(std::string_view line) {
  bool unreadable = false;
  return ParseMlsdLine(line, unreadable);
}

std::unique_ptr<TFTPListItem> TListingParser::ParseMlsdLine(std::string_view line, bool& failed) {
  TMlsdFacts facts;
  if (!ReadMlsdFacts(line, facts, failed)) return nullptr;
  auto item = std::make_unique<TFTPListItem>();
  char permissions[10];
  UnixModeToPermissions(facts.kind, facts.hasMode ? facts.mode : 0, permissions);
  item->Permissions = Intern(m_permissions, std::string_view(permissions, 10));
  if (!facts.owner.empty()) item->Owner = Intern(m_owners, facts.owner);
  if (!facts.group.empty()) item->Group = Intern(m_owners, facts.group);
  item->IsFile = facts.isFile;
  item->IsLink = facts.isLink;
  item->Name = Decode(facts.name);
  if (!facts.linkTarget.empty()) item->LinkTarget = Decode(facts.linkTarget);
  item->Size = facts.size;
  item->SizeExact = !facts.isFile || facts.sizeKnown;
  if (facts.hasModify) {
    m_utcToLocal.Convert(facts, *item);
    SetDateAndTime(*item);
  }
  return item;
}

void TListingParser::LoadMlsd(const QByteArray& listing, TFTPListItems& items) {
  items.SetRawListing(listing);
  BeginLoad();
  ForEachListingLine(std::string_view(listing.constData(), size_t(listing.size())),
                     [&](std::string_view line) { LoadMlsdLine(line, items); });
}

void TListingParser::Load(const QByteArray& listing, TFTPListItems& items) {
  items.SetRawListing(listing);
  BeginLoad();
  ForEachListingLine(std::string_view(listing.constData(), size_t(listing.size())),
                     [&](std::string_view line) { LoadLine(line, items); });
}

void TListingParser::BeginLoad() {
  m_unreadableLines = 0;
  m_vmsName.clear();
}

void TListingParser::LoadMlsdLine(std::string_view line, TFTPListItems& items) {
  bool failed = false;
  std::unique_ptr<TFTPListItem> item = ParseMlsdLine(line, failed);
  if (failed) ++m_unreadableLines;
  if (!item) return;
  if (item->IsLink) items.HasLinks = true;
  items.Add(std::move(item));
}

void TListingParser::LoadLine(std::string_view line, TFTPListItems& items) {
  if (line.empty()) return;
  bool failed = false;
  std::unique_ptr<TFTPListItem> item;
  const bool joinsVmsName = line[0] == ' ' && !m_vmsName.empty();
  if (!m_vmsName.empty() && !joinsVmsName) ++m_unreadableLines;  // its columns never came
  if (line.size() >= 8 &&
      (IsDosDate(line.substr(0, 8)) || (line.size() >= 10 && IsIsoDate(line.substr(0, 10))))) {
    item = ParseDosLine(line, failed);
  } else if (line.size() >= 10 && IsPermissionString(line.substr(0, 10))) {
    item = ParseUnixLine(line, failed);
  } else if (line[0] == '+') {
    item = ParseEplfLine(line, failed);
  } else if (line.size() > 2 && line[2] == '[') {
    item = ParseNetWareLine(line, failed);
  } else if (joinsVmsName) {
    item = ParseVmsLine(std::string(m_vmsName).append(line), failed);
  } else if (LooksLikePermissions(line)) {
    failed = true;  // an entry line whose permissions we cannot read
  } else {
    TListedColumns columns;
    TLineRead read = TLineRead::NotThisForm;
    if (line[0] == ' ' || (line[0] >= '0' && line[0] <= '9')) {
      read = ReadOs2Line(line, columns);
      if (read == TLineRead::NotThisForm) {
        columns = {};
        read = ReadVxWorksLine(line, columns);
      }
    }
    if (read == TLineRead::NotThisForm && line.find(';') != line.npos) {
      item = ParseVmsLine(line, failed);
      if (!item && !failed && line.find(' ') == line.npos) {
        m_vmsName.assign(line);
        return;
      }
    } else if (read == TLineRead::NotThisForm) {
      read = ReadAs400Line(line, columns);
    }
    if (read == TLineRead::Entry) item = MakeEntry(columns);
    if (read == TLineRead::Unreadable) failed = true;
  }
  m_vmsName.clear();
  // A bad line costs only itself: the entries after it still count.
  if (failed) ++m_unreadableLines;
  if (!item) return;
  if (item->IsLink) items.HasLinks = true;
  items.Add(std::move(item));
}

std::unique_ptr<TFTPListItem> TListingParser::MakeEntry(const TListedColumns& columns) {
  auto item = std::make_unique<TFTPListItem>();
  item->IsFile = !columns.isFolder;
  item->Size = columns.isFolder ? -1 : columns.size;
  item->SizeExact = columns.sizeExact;
  item->Permissions = columns.isFolder ? FolderPermissions() : FilePermissions();
  if (!columns.owner.empty()) item->Owner = Intern(m_owners, columns.owner);
  item->Name = Decode(columns.name);
  item->TimePrecision = columns.precision;
  if (columns.precision != TListedTimePrecision::None) {
    item->Year = columns.year != 0 ? columns.year : InferredYear(columns.month, columns.day);
    item->Month = columns.month;
    item->Day = columns.day;
    item->Hour = columns.hour;
    item->Minute = columns.minute;
    SetDateAndTime(*item);
  }
  return item;
}

void LoadListing(QIODevice& stream, TFTPListItems& items) {
  if (!stream.isSequential()) stream.seek(0);
  LoadListing(stream.readAll(), items);
}

void LoadListing(const QByteArray& listing, TFTPListItems& items) {
  TListingParser parser;
  parser.Load(listing, items);
}
