/*
 * Reads MLSD reply lines, each "fact=value;...; name", into listing entries. ReadMlsdFacts splits
 * a line at its first blank. It reads the type, size, modify, UNIX.mode and owner and group facts
 * into TMlsdFacts, and through `unreadable` it tells whether a skipped line looked like a fact
 * line. DecodeMlsdLine turns those facts into a TFTPListItem: it builds a permission string from
 * the mode, decodes the byte texts with DecodeWireText and moves the UTC modify time into a zone
 * with TUtcToLocal. Both LoadMlsdListing overloads hand the whole reply to
 * TListingParser::LoadMlsd.
 */
#include "core/ftp/DecodeMlsdLine.h"

#include <QDateTime>
#include <QIODevice>
#include <limits>

#include "core/common/WireText.h"
#include "core/ftp/DecodeFTPListFile.h"
#include "core/ftp/FTPListItem.h"
#include "core/ftp/FTPListItems.h"

namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// All digits and fitting 63 bits; otherwise false.
bool ReadSize(std::string_view s, qint64& value) {
  if (!IsAllDigits(s)) return false;
  quint64 v = 0;
  for (char c : s) {
    // Before each step, v must be at most (max - digit) / 10, so that v * 10 + digit stays within
    // the qint64 maximum; a 19-digit size above 9223372036854775807 fails on its last digit.
    if (v > (quint64(std::numeric_limits<qint64>::max()) - quint64(c - '0')) / 10) return false;
    v = v * 10 + quint64(c - '0');
  }
  value = qint64(v);
  return true;
}

bool ReadOctalMode(std::string_view s, unsigned& mode) {
  // pyftpdlib writes the mode as Python prints octal numbers: "0o644".
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'o' || s[1] == 'O')) s.remove_prefix(2);
  // Eleven octal digits fit easily in 64 bits. Only the low 12 bits are kept (permissions plus
  // set-user-id, set-group-id and sticky), so "100644" gives 0644.
  if (s.empty() || s.size() > 11) return false;
  quint64 v = 0;
  for (char c : s) {
    if (c < '0' || c > '7') return false;
    v = v * 8 + unsigned(c - '0');
  }
  mode = unsigned(v & 07777);
  return true;
}

// No check is made here: the callers have already checked that these places hold digits.
int Digits(std::string_view s, size_t at, size_t count) {
  int v = 0;
  for (size_t i = at; i < at + count; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

// "YYYYMMDDHHMMSS" with an optional fraction after a ".".
bool ReadModify(std::string_view s, TMlsdFacts& facts) {
  const size_t dot = s.find('.');
  if (dot != s.npos) {
    if (!IsAllDigits(s.substr(dot + 1))) return false;
    s = s.substr(0, dot);
  }
  // The fraction's digits are checked but then dropped, since entries keep whole seconds.
  if (s.size() != 14 || !IsAllDigits(s)) return false;
  const int year = Digits(s, 0, 4), month = Digits(s, 4, 2), day = Digits(s, 6, 2);
  const int hour = Digits(s, 8, 2), minute = Digits(s, 10, 2);
  int second = Digits(s, 12, 2);
  if (second == 60) second = 59;  // a leap second
  // A month of 13 or a 30 February drops only the modify fact. The caller ignores the result, so
  // the entry simply has no time.
  if (!QDate(year, month, day).isValid() || !QTime(hour, minute, second).isValid()) return false;
  facts.year = year;
  facts.month = month;
  facts.day = day;
  facts.hour = hour;
  facts.minute = minute;
  facts.second = second;
  facts.hasModify = true;
  return true;
}

// The kind a "type" value gives; false for this folder, its parent and unknown types.
bool ReadType(std::string_view value, TMlsdFacts& facts) {
  // These flags are cleared because a later type fact on the same line replaces an earlier one.
  facts.isFile = false;
  facts.isLink = false;
  if (EqualsNoCase(value, "file")) {
    facts.kind = '-';
    facts.isFile = true;
    return true;
  }
  if (EqualsNoCase(value, "dir")) {
    facts.kind = 'd';
    return true;
  }
  constexpr std::string_view kUnix = "OS.unix=";
  if (!StartsWithNoCase(value, kUnix)) return false;  // cdir, pdir and the unknown
  const std::string_view kind = value.substr(kUnix.size());
  if (StartsWithNoCase(kind, "slink") || EqualsNoCase(kind, "symlink")) {
    facts.kind = 'l';
    facts.isLink = true;
    // "OS.unix=slink:/x" keeps "/x" as the target, while "slink" or "symlink" alone gives a link
    // with an empty target.
    if (StartsWithNoCase(kind, "slink:")) facts.linkTarget = kind.substr(6);
    return true;
  }
  // Devices, pipes and sockets are files to us, as in a LIST reply.
  facts.isFile = true;
  if (StartsWithNoCase(kind, "blk")) {
    facts.kind = 'b';
  } else if (StartsWithNoCase(kind, "chr")) {
    facts.kind = 'c';
  } else if (StartsWithNoCase(kind, "fifo") || StartsWithNoCase(kind, "pipe")) {
    facts.kind = 'p';
  } else if (StartsWithNoCase(kind, "sock")) {
    facts.kind = 's';
  } else {
    facts.kind = '-';
  }
  return true;
}

QString Decode(std::string_view bytes) {
  return DecodeWireText(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
}

}  // namespace

// The string views put in `facts` (name, owner, group, link target) point into `line`, so the
// line's bytes must outlive `facts`. The function returns false for every line that gives no
// entry.
bool ReadMlsdFacts(std::string_view line, TMlsdFacts& facts, bool& unreadable) {
  const size_t blank = line.find(' ');
  const std::string_view factText = line.substr(0, blank);
  // "fact=value;": anything else is a line of no entry form.
  const bool factLine =
      factText.size() > 2 && factText.back() == ';' && factText.find('=') != factText.npos;
  if (blank == line.npos) {
    unreadable = factLine;
    return false;
  }
  facts.name = line.substr(blank + 1);
  // "." and ".." give no entry, and `unreadable` is left untouched, so they are never counted.
  if (facts.name == "." || facts.name == "..") return false;
  if (facts.name.empty()) {
    unreadable = factLine;
    return false;
  }

  bool typed = false;
  std::string_view sizeText;
  int ownerRank = 0, groupRank = 0;
  size_t start = 0;
  while (start < factText.size()) {
    size_t end = factText.find(';', start);
    if (end == factText.npos) end = factText.size();
    const std::string_view fact = factText.substr(start, end - start);
    start = end + 1;
    const size_t equals = fact.find('=');
    // A segment without "=", such as the empty one from ";;", is ignored.
    if (equals == fact.npos) continue;
    const std::string_view name = fact.substr(0, equals);
    const std::string_view value = fact.substr(equals + 1);
    if (EqualsNoCase(name, "type")) {
      if (!ReadType(value, facts)) {
        // cdir and pdir (this folder and its parent) are skipped without being counted, while any
        // other unknown type counts as unreadable.
        unreadable = !EqualsNoCase(value, "cdir") && !EqualsNoCase(value, "pdir");
        return false;
      }
      typed = true;
    } else if (EqualsNoCase(name, "size")) {
      sizeText = value;
    } else if (EqualsNoCase(name, "modify")) {
      // An unreadable modify value leaves hasModify false rather than failing the line.
      ReadModify(value, facts);
    } else if (EqualsNoCase(name, "UNIX.mode")) {
      facts.hasMode = ReadOctalMode(value, facts.mode);
    } else if (StartsWithNoCase(name, "UNIX.")) {
      // A name beats a number written as the name, which beats a uid or gid.
      static constexpr struct {
        std::string_view fact;
        bool owner;
        int rank;
      } kNames[] = {{"UNIX.ownername", true, 3},  {"UNIX.owner", true, 2},  {"UNIX.uid", true, 1},
                    {"UNIX.groupname", false, 3}, {"UNIX.group", false, 2}, {"UNIX.gid", false, 1}};
      for (const auto& known : kNames) {
        // With "UNIX.uid=1000;UNIX.ownername=x" in either order, the name wins: rank 1 never
        // replaces rank 3, and at equal rank the first value is kept because the test is strictly
        // less.
        int& rank = known.owner ? ownerRank : groupRank;
        if (EqualsNoCase(name, known.fact) && rank < known.rank) {
          (known.owner ? facts.owner : facts.group) = value;
          rank = known.rank;
        }
      }
    }
  }
  // Only a missing type or an all-digit size past 63 bits fails the line. A size that is not made
  // of digits does not fail it, and the file then gets size 0, marked inexact.
  if (!typed || (IsAllDigits(sizeText) && !ReadSize(sizeText, facts.size))) {
    unreadable = factLine;
    return false;
  }
  if (!facts.isFile) {
    // Folders and links carry size -1.
    facts.size = -1;
  } else if (ReadSize(sizeText, facts.size)) {
    facts.sizeKnown = true;
  } else {
    facts.size = 0;
  }
  return true;
}

// The bit 0400 >> i walks r, w, x for the owner, then the group, then others, and i % 3 picks the
// letter. Places 3, 6 and 9 are the execute places, so 04755 gives "-rwsr-xr-x" and 04644 gives
// "-rwSr--r--".
void UnixModeToPermissions(char kind, unsigned mode, char (&text)[10]) {
  static constexpr char kLetters[] = "rwx";
  text[0] = kind;
  for (int i = 0; i < 9; ++i) text[1 + i] = (mode & (0400u >> i)) ? kLetters[i % 3] : '-';
  // Set-user-id, set-group-id and sticky show in the execute places: lower case over an x.
  const struct {
    unsigned bit;
    int place;
    char letter;
  } kSpecial[] = {{04000, 3, 's'}, {02000, 6, 's'}, {01000, 9, 't'}};
  for (const auto& special : kSpecial) {
    if (mode & special.bit) {
      const bool executable = text[special.place] == 'x';
      text[special.place] = executable ? special.letter : char(special.letter - 'a' + 'A');
    }
  }
}

TUtcToLocal::TUtcToLocal(const QTimeZone& zone) : m_zone(zone) {}

void TUtcToLocal::Convert(const TMlsdFacts& facts, TFTPListItem& item) {
  if (!facts.hasModify) return;
  const QDateTime utc(QDate(facts.year, facts.month, facts.day),
                      QTime(facts.hour, facts.minute, facts.second), Qt::UTC);
  // Offsets change on quarter hours at the finest; asking the zone is slow next to parsing.
  const qint64 quarter = utc.toSecsSinceEpoch() / 900;
  int offset;
  if (m_lastQuarter == quarter) {
    offset = m_lastOffset;
  } else {
    // An invalid zone, which is what a default-constructed QTimeZone is, falls back to the
    // system's local offset.
    offset = m_zone.isValid() ? m_zone.offsetFromUtc(utc) : utc.toLocalTime().offsetFromUtc();
    m_lastQuarter = quarter;
    m_lastOffset = offset;
  }
  // The shifted value is still marked UTC, so date() and time() give the local wall-clock fields
  // without a second zone conversion.
  const QDateTime local = utc.addSecs(offset);
  const QDate date = local.date();
  const QTime time = local.time();
  item.Year = date.year();
  item.Month = date.month();
  item.Day = date.day();
  item.Hour = time.hour();
  item.Minute = time.minute();
  item.Second = time.second();
  item.TimePrecision = TListedTimePrecision::Second;
  item.TimeFromUtc = true;
}

bool DecodeMlsdLine(std::string_view line, TFTPListItem& item, const QTimeZone& zone) {
  TMlsdFacts facts;
  bool unreadable = false;
  if (!ReadMlsdFacts(line, facts, unreadable)) return false;
  char permissions[10];
  // Without a UNIX.mode fact, mode 0 gives the kind followed by nine dashes.
  UnixModeToPermissions(facts.kind, facts.hasMode ? facts.mode : 0, permissions);
  item.Permissions = QString::fromLatin1(permissions, 10);
  item.Owner = Decode(facts.owner);
  item.Group = Decode(facts.group);
  item.IsFile = facts.isFile;
  item.IsLink = facts.isLink;
  item.Name = Decode(facts.name);
  item.LinkTarget = Decode(facts.linkTarget);
  item.Size = facts.size;
  // SizeExact is true for folders and links (size -1) and for files whose size was read.
  item.SizeExact = !facts.isFile || facts.sizeKnown;
  // A fresh converter is made for each line here, so no offset is reused from one call to the
  // next.
  TUtcToLocal(zone).Convert(facts, item);
  return true;
}

void LoadMlsdListing(QIODevice& stream, TFTPListItems& items) {
  // A sequential device cannot seek, so it is read from where it stands.
  if (!stream.isSequential()) stream.seek(0);
  LoadMlsdListing(stream.readAll(), items);
}

void LoadMlsdListing(const QByteArray& listing, TFTPListItems& items) {
  TListingParser parser;
  parser.LoadMlsd(listing, items);
}
