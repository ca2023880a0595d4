/*
 * Tests turn raw listing bytes into entries through TListingParser, pinned to a fixed today, and
 * check what lands in a TFTPListItems collection. Most tests build a listing, load it into a fresh
 * collection through Load, then check the parsed fields, the raw lines kept for display and the
 * parser's count of unreadable lines. Later tests cover the shell type, icon and locale texts of
 * entries, LoadListing reading a stream, and inputs that are cut short, random or very long. The
 * last tests call the token and number helpers and the collection's ownership calls directly.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>
#include <atomic>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ListingTestSupport.h"
#include "core/common/ShellIcons.h"
#include "core/common/WireText.h"
#include "core/ftp/DecodeFTPListFile.h"

namespace {

// Every test parses as if today were 15 June 2026, so year inference is fixed.
const QDate kToday(2026, 6, 15);

// A parser pinned to kToday means a date without a year resolves the same way on every run. The
// byte count comes from the view, not from a terminating zero, so the NUL bytes in the random test
// reach the parser.
void Load(std::string_view listing, TFTPListItems& items) {
  TListingParser parser(kToday);
  parser.Load(QByteArray(listing.data(), qsizetype(listing.size())), items);
}

// Expected fields for one Unix line: a size of -1 marks folders and links in these cases, and an
// empty owner, group or link target means the column is absent.
struct TUnixCase {
  const char* line;
  const char* name;
  bool isFile;
  bool isLink;
  qint64 size;
  int year, month, day, hour, minute;
  const char* owner;
  const char* group;
  const char* linkTarget;
};

// Each case is a single line loaded alone. Month and day are compared with 15 June: September 12
// reads as 2025, April 3 as 2026.
TEST(ListingParser, UnixLineForms) {
  const TUnixCase cases[] = {
      // Name with an inner blank, year inferred (January is before June).
      {"-rw-r--r--   1 owner    group        1234 Jan  5 12:30 report 2003.txt", "report 2003.txt",
       true, false, 1234, 2026, 1, 5, 12, 30, "owner", "group", ""},
      // A year in the time column gives 00:00.
      {"drwxr-xr-x   2 owner    group        4096 Mar 30  2001 old", "old", false, false, -1, 2001,
       3, 30, 0, 0, "owner", "group", ""},
      {"lrwxrwxrwx   1 root     root            7 Jan  5 12:30 bin -> usr/bin", "bin", false, true,
       -1, 2026, 1, 5, 12, 30, "root", "root", "usr/bin"},
      // No group column: the size is the fourth column.
      {"-rw-r--r--   1 owner  5678 Feb 14 09:05 nogroup.txt", "nogroup.txt", true, false, 5678,
       2026, 2, 14, 9, 5, "owner", "", ""},
      // "folder" in the second column: no owner, no group, no size.
      {"drwxrwxr-x folder 12 Mar 30 18:14 Apps", "Apps", false, false, -1, 2026, 3, 30, 18, 14, "",
       "", ""},
      {"-rw-r--r--   1 owner group 42 2003.09.12 dotted.txt", "dotted.txt", true, false, 42, 2003,
       9, 12, 0, 0, "owner", "group", ""},
      {"-rw-r--r--   1 owner group 42 09/12 10:00 slashed.txt", "slashed.txt", true, false, 42,
       2025, 9, 12, 10, 0, "owner", "group", ""},
      {"-rw-r--r--   1 owner group 42 04/ 3 10:00 slash-end.txt", "slash-end.txt", true, false, 42,
       2026, 4, 3, 10, 0, "owner", "group", ""},
      // Korean dates, code page 949 byte pairs: month marker BF F9, day C0 CF, year B3 E2.
      {"-rw-r--r--   1 owner group 7 9\xBF\xF9 12\xC0\xCF 08:15 k1.txt", "k1.txt", true, false, 7,
       2025, 9, 12, 8, 15, "owner", "group", ""},
      {"-rw-r--r--   1 owner group 7 3\xBF\xF9"
       "4\xC0\xCF 08:15 k2.txt",
       "k2.txt", true, false, 7, 2026, 3, 4, 8, 15, "owner", "group", ""},
      {"-rw-r--r--   1 owner group 7 2003\xB3\xE2 9\xBF\xF9 12\xC0\xCF k3.txt", "k3.txt", true,
       false, 7, 2003, 9, 12, 0, 0, "owner", "group", ""},
      // The same in UTF-8.
      {"-rw-r--r--   1 owner group 7 9\xEC\x9B\x94 12\xEC\x9D\xBC 08:15 u1.txt", "u1.txt", true,
       false, 7, 2025, 9, 12, 8, 15, "owner", "group", ""},
      {"-rw-r--r--   1 owner group 7 3\xEC\x9B\x94"
       "4\xEC\x9D\xBC 08:15 u2.txt",
       "u2.txt", true, false, 7, 2026, 3, 4, 8, 15, "owner", "group", ""},
      {"-rw-r--r--   1 owner group 7 2003\xEB\x85\x84 9\xEC\x9B\x94 12\xEC\x9D\xBC u3.txt",
       "u3.txt", true, false, 7, 2003, 9, 12, 0, 0, "owner", "group", ""},
      // Year inference around today (15 June): later months and later days of June are last
      // year's, today is this year's.
      {"-rw-r--r-- 1 o g 1 Dec  1 10:00 dec", "dec", true, false, 1, 2025, 12, 1, 10, 0, "o", "g",
       ""},
      {"-rw-r--r-- 1 o g 1 Jun 16 10:00 jun16", "jun16", true, false, 1, 2025, 6, 16, 10, 0, "o",
       "g", ""},
      {"-rw-r--r-- 1 o g 1 Jun 15 10:00 jun15", "jun15", true, false, 1, 2026, 6, 15, 10, 0, "o",
       "g", ""},
      // Alignment blanks before the name go; a regular file may contain " -> ".
      {"-rw-r--r-- 1 o g 1 Jan  5 12:30    spaced", "spaced", true, false, 1, 2026, 1, 5, 12, 30,
       "o", "g", ""},
      {"-rw-r--r-- 1 o g 1 Jan  5 12:30 a -> b.txt", "a -> b.txt", true, false, 1, 2026, 1, 5, 12,
       30, "o", "g", ""},
      {"-rw-r--r-- 1 o g 1 Jan  5 12:30 arrow->inside", "arrow->inside", true, false, 1, 2026, 1, 5,
       12, 30, "o", "g", ""},
      // A size that needs 64 bits; a size column that is not a number reads 0.
      {"-rw-r--r-- 1 o g 5000000000 Jan 5 12:30 big.iso", "big.iso", true, false, 5000000000LL,
       2026, 1, 5, 12, 30, "o", "g", ""},
      {"-rw-r--r-- 1 owner 12x Jan 5 12:30 odd", "odd", true, false, 0, 2026, 1, 5, 12, 30, "owner",
       "", ""},
  };
  // A fresh collection for each case means HasLinks reflects this one line and not an earlier
  // case.
  for (const TUnixCase& c : cases) {
    SCOPED_TRACE(c.line);
    TFTPListItems items;
    Load(c.line, items);
    ASSERT_EQ(items.Count(), 1);
    const TFTPListItem& e = *items[0];
    ExpectEntry(e, QString::fromUtf8(c.name), c.isFile, c.isLink, c.size, c.year, c.month, c.day,
                c.hour, c.minute);
    EXPECT_EQ(e.Owner, QString::fromUtf8(c.owner));
    EXPECT_EQ(e.Group, QString::fromUtf8(c.group));
    EXPECT_EQ(e.LinkTarget, QString::fromUtf8(c.linkTarget));
    // Every case line starts with a ten-character mode column, and the entry keeps those ten bytes
    // as its permissions.
    EXPECT_EQ(e.Permissions, QString::fromLatin1(c.line, 10));
    EXPECT_EQ(items.HasLinks, c.isLink);
    EXPECT_EQ(e.Data, nullptr);
  }
}

// Summary lines, the . and .. entries, cut-off columns, banners, and columns that fail to read as
// a date all yield no entry.
TEST(ListingParser, LinesThatGiveNoEntry) {
  const char* lines[] = {
      "total 12",
      "drwxr-xr-x   2 owner group 4096 Jan  5 12:30 .",
      "drwxr-xr-x   2 owner group 4096 Jan  5 12:30 ..",
      "-rw-r--r--   1 owner group 1 Jan  5 12:30",   // no name
      "-rw-r--r--   1 owner group 1 Jan  5 12:30 ",  // blank name
      "drwxr-xr-x 2",                                // only some columns
      "-rw-r--r--",                                  // permissions alone
      "12-31-99  11:59PM       <DIR>          .",
      "12-31-99  11:59PM       <DIR>          ..",
      "12-31-99  11:59PM       <DIR>          ",
      "Welcome to the server",
      // Columns that do not read as a date: never an entry named after other columns.
      "-rw-r--r-- 1 o g 12x Jan 5 12:30 shifted",
      "-rw-r--r-- 1 o g 1 Jan 5 abc name",
      "-rw-r--r-- 1 o g 1 Jan x 12:30 name",
      "-rw-r--r-- 1 o g 1 1.2.3.4 name",
  };
  for (const char* line : lines) {
    TFTPListItems items;
    Load(line, items);
    EXPECT_EQ(items.Count(), 0) << line;
    // A skipped line still appears verbatim as the collection's only raw line.
    EXPECT_EQ(items.RawLines(), QStringList{QString::fromLatin1(line)});
  }
}

// Expected fields for one DOS line; owner, group and link target are always empty, so they are not
// listed.
struct TDosCase {
  const char* line;
  const char* name;
  bool isFile;
  qint64 size;
  int year, month, day, hour, minute;
};

// The two-digit years read 99 as 1999, 03 as 2003, 70 as 1970 and 69 as 2069. 12:05AM reads as
// 00:05, 12:05PM as 12:05, 01:00PM as 13:00, and a time without a suffix stays as written. The
// name keeps its inner double blank and its trailing blank. A size of abc reads 0, and the name
// starts after it.
TEST(ListingParser, DosLines) {
  const TDosCase cases[] = {
      {"12-31-99  11:59PM       <DIR>          My Folder", "My Folder", false, -1, 1999, 12, 31, 23,
       59},
      {"01-02-03  12:05AM                 1024 file.bin", "file.bin", true, 1024, 2003, 1, 2, 0, 5},
      {"01-02-03  12:05PM                 1024 noon.bin", "noon.bin", true, 1024, 2003, 1, 2, 12,
       5},
      {"07-04-70  01:00PM           4294967296 big  name .iso ", "big  name .iso ", true,
       4294967296LL, 1970, 7, 4, 13, 0},
      {"07-04-69  09:30                    abc odd size", "odd size", true, 0, 2069, 7, 4, 9, 30},
  };
  for (const TDosCase& c : cases) {
    SCOPED_TRACE(c.line);
    TFTPListItems items;
    Load(c.line, items);
    ASSERT_EQ(items.Count(), 1);
    const TFTPListItem& e = *items[0];
    ExpectEntry(e, QString::fromUtf8(c.name), c.isFile, false, c.size, c.year, c.month, c.day,
                c.hour, c.minute);
    // DOS lines carry no mode column, so the entry gets ten dashes, with d first for a folder.
    EXPECT_EQ(e.Permissions,
              c.isFile ? QStringLiteral("----------") : QStringLiteral("d---------"));
    EXPECT_TRUE(e.Owner.isEmpty() && e.Group.isEmpty() && e.LinkTarget.isEmpty());
  }
}

TEST(ListingParser, AnUnreadableLineIsSkippedAndCountedAndTheRestIsRead) {
  // Good and bad lines of each form; a bad one holds a non-number where the hour or minute
  // must be.
  const std::string dosA = "01-02-03  12:05AM  1 a\r\n";
  const std::string dosB = "01-02-03  12:05PM  <DIR>  b c\r\n";
  const std::string dosBad = "12-31-99  ab:59PM  <DIR>  bad-hour\r\n";
  const std::string unixA = "-rw-r--r-- 1 o g 1 Jan 5 12:30 a\n";
  const std::string unixB = "drwxr-xr-x 1 o g 1 Jan 5 12:30 b c\n";
  const std::string unixBadHour = "-rw-r--r-- 1 o g 1 Jan 5 ab:30 bad-hour\n";
  const std::string unixBadMinute = "-rw-r--r-- 1 o g 1 Jan 5 12: no-minute\n";
  struct Case {
    const char* what;
    std::string listing;
    std::vector<const char*> names;
    // How many lines the parser should report as unreadable after this listing.
    int unreadable;
  };
  const Case cases[] = {
      {"DOS, bad first", dosBad + dosA + dosB, {"a", "b c"}, 1},
      {"DOS, bad in the middle", dosA + dosBad + dosB, {"a", "b c"}, 1},
      {"DOS, bad last", dosA + dosB + dosBad, {"a", "b c"}, 1},
      {"UNIX, bad first", unixBadHour + unixA + unixB, {"a", "b c"}, 1},
      {"UNIX, two bad in the middle", unixA + unixBadHour + unixBadMinute + unixB, {"a", "b c"}, 2},
      {"UNIX, bad last, no line end",
       unixA + unixB + unixBadMinute.substr(0, unixBadMinute.size() - 1),
       {"a", "b c"},
       1},
      {"mixed forms, bad between", unixA + dosBad + dosB + unixBadHour, {"a", "b c"}, 2},
      {"only bad lines", dosBad + unixBadHour + unixBadMinute, {}, 3},
      // Lines of no known form are not entries, nor unreadable ones.
      {"banner and total", "total 2\n" + unixA + "Welcome\n", {"a"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TListingParser parser(kToday);
    TFTPListItems items;
    parser.Load(QByteArray::fromStdString(c.listing), items);
    std::vector<QString> names;
    for (int i = 0; i < items.Count(); ++i) names.push_back(items[i]->Name);
    std::vector<QString> expected;
    for (const char* name : c.names) expected.push_back(QString::fromUtf8(name));
    EXPECT_EQ(names, expected);
    // The count covers the last Load only; lines of no known form, such as total 2 or Welcome, do
    // not raise it.
    EXPECT_EQ(parser.UnreadableLines(), c.unreadable);
    // The raw viewer keeps every line, the bad ones too.
    EXPECT_EQ(items.RawListing(), QByteArray::fromStdString(c.listing));
  }
  // A new load counts afresh.
  TListingParser parser(kToday);
  TFTPListItems first, second;
  parser.Load(QByteArray::fromStdString(unixBadHour), first);
  parser.Load(QByteArray::fromStdString(unixA), second);
  EXPECT_EQ(parser.UnreadableLines(), 0);
  EXPECT_EQ(second.Count(), 1);
}

// A lone CR, a lone LF and CR LF each end a line. In b\r\r\n the first CR ends b and the CR LF
// ends an empty line. That gives five raw lines (total, a, b, empty, c), and the last line counts
// without any terminator.
TEST(ListingParser, SplitsLinesAtCrLfLfAndCr) {
  TFTPListItems items;
  Load(
      "total 3\r\n-rw-r--r-- 1 o g 1 Jan 5 12:30 a\n-rw-r--r-- 1 o g 2 Jan 5 12:30 b\r"
      "\r\n-rw-r--r-- 1 o g 3 Jan 5 12:30 c",
      items);
  ASSERT_EQ(items.Count(), 3);
  EXPECT_EQ(items[0]->Name, QStringLiteral("a"));
  EXPECT_EQ(items[1]->Name, QStringLiteral("b"));
  EXPECT_EQ(items[2]->Name, QStringLiteral("c"));
  EXPECT_EQ(items.RawLines().size(), 5);
  // Index 3 is the empty line between b's CR and the following CR LF.
  EXPECT_EQ(items.RawLines().at(3), QString());
}

TEST(ListingParser, NamesRoundTripToTheServersBytes) {
  // Latin-1 and code page 949 names (one made of the three date markers) are not UTF-8; a
  // UTF-8 name decodes as text.
  const QByteArray names[] = {"caf\xe9 menu.txt", "\xb0\xa1\xb3\xaa.hwp", "caf\xc3\xa9.txt",
                              "bad\xff\xfe tail", "\xb3\xe2\xbf\xf9\xc0\xcf.log"};
  constexpr int kNames = int(std::size(names));
  QByteArray listing;
  for (const QByteArray& name : names) {
    // The owner column also carries bytes that are not UTF-8, so owner decoding goes through the
    // same round trip as names.
    listing +=
        "-rw-r--r-- 1 \xc0\xaf"
        "own grp 10 Jan 5 12:30 " +
        name + "\r\n";
  }
  listing += "lrwxrwxrwx 1 o g 3 Jan 5 12:30 ln\xe9 -> tar\xe9get\r\n";
  TFTPListItems items;
  Load(std::string_view(listing.constData(), size_t(listing.size())), items);
  ASSERT_EQ(items.Count(), kNames + 1);
  for (int i = 0; i < kNames; ++i) {
    // Encoding the decoded name back gives the exact server bytes, even for names that are not
    // valid UTF-8. Commands built from an entry therefore name the same file.
    EXPECT_EQ(EncodeWireText(items[i]->Name), names[i]);
    EXPECT_EQ(EncodeWireText(items[i]->Owner), QByteArray("\xc0\xaf"
                                                          "own"));
  }
  // Only the third name is valid UTF-8, and it decodes to real text rather than to bytes kept
  // aside.
  EXPECT_EQ(items[2]->Name, QString::fromUtf8("café.txt"));
  EXPECT_EQ(EncodeWireText(items[kNames]->Name), QByteArray("ln\xe9"));
  EXPECT_EQ(EncodeWireText(items[kNames]->LinkTarget), QByteArray("tar\xe9get"));
  // The raw lines joined with CR LF, plus the final CR LF, rebuild the whole listing byte for
  // byte.
  EXPECT_EQ(EncodeWireText(items.RawLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")),
            listing);
}

TEST(ListingParser, EntriesTakeTypesFromTheIconCacheAndLocaleTexts) {
  TFTPListItems items;
  Load(
      "-rw-r--r-- 1 o g 1 Jan 5 12:30 notes.txt\n"
      "drwxr-xr-x 2 o g 1 Jan 5 12:30 sub\n"
      "lrwxrwxrwx 1 o g 1 Jan 5 12:30 ln -> notes.txt\n"
      "-rw-r--r-- 1 o g 1 13 5 12:30 month13\n"
      "-rw-r--r-- 1 o g 1 Jan 5 25:61 late\n",
      items);
  ASSERT_EQ(items.Count(), 5);
  EXPECT_EQ(items[0]->IconIndex(), ShellIcons().IconOf(u"notes.txt"));
  EXPECT_EQ(items[0]->TypeName(), ShellIcons().TypeNameOf(u"notes.txt"));
  // The folder (index 1) and the link (index 2) both take the folder icon and type name as loaded.
  for (int i : {1, 2}) {
    EXPECT_EQ(items[i]->IconIndex(), ShellIcons().FolderIcon());
    EXPECT_EQ(items[i]->TypeName(), ShellIcons().FolderTypeName());
  }
  const QLocale c = QLocale::c();
  EXPECT_EQ(items[0]->DateText(c), c.toString(QDate(2026, 1, 5), QLocale::ShortFormat));
  EXPECT_EQ(items[0]->TimeText(c), c.toString(QTime(12, 30), QLocale::ShortFormat));
  EXPECT_FALSE(items[0]->DateText(c).isEmpty());
  // Values the calendar rejects give empty texts, not a failure.
  EXPECT_EQ(items[3]->Month, 13);
  EXPECT_TRUE(items[3]->DateText(c).isEmpty());
  EXPECT_EQ(items[4]->Hour, 25);
  EXPECT_TRUE(items[4]->TimeText(c).isEmpty());
  EXPECT_FALSE(items[4]->DateText(c).isEmpty());

  // The type follows the entry: a link found to be a file, a file renamed.
  items[2]->IsFile = true;
  EXPECT_EQ(items[2]->TypeName(), ShellIcons().TypeNameOf(u"ln"));
  EXPECT_EQ(items[2]->IconIndex(), ShellIcons().GenericFileIcon());
  items[0]->Name = QStringLiteral("notes.png");
  EXPECT_EQ(items[0]->TypeName(), ShellIcons().TypeNameOf(u"x.png"));
  EXPECT_NE(items[0]->TypeName(), ShellIcons().TypeNameOf(u"notes.txt"));
}

// Six threads, two per locale, parse and format fifty times each. Any wrong text lands in an
// atomic counter, since EXPECT inside the threads is avoided.
TEST(ListingParser, DateTextsFollowTheAskedLocaleOnEveryThread) {
  // Texts are shared between threads; a thread asking in another locale must not see the texts
  // of the first one.
  const QByteArray listing = "-rw-r--r-- 1 o g 1 Mar 7 2004 a\n-rw-r--r-- 1 o g 1 Jan 5 18:45 b\n";
  const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                             QLocale(QLocale::English, QLocale::UnitedStates)};
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      const QLocale& locale = locales[t % 3];
      for (int round = 0; round < 50; ++round) {
        TFTPListItems items;
        TListingParser(kToday).Load(listing, items);
        if (items.Count() != 2 ||
            items[0]->DateText(locale) !=
                locale.toString(QDate(2004, 3, 7), QLocale::ShortFormat) ||
            items[1]->TimeText(locale) != locale.toString(QTime(18, 45), QLocale::ShortFormat) ||
            items[0]->TypeName() != ShellIcons().TypeNameOf(u"a")) {
          ++mismatches;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
  // The C and German short dates must differ for this test to prove anything. Otherwise a thread
  // that saw another locale's text would go unnoticed.
  EXPECT_NE(locales[0].toString(QDate(2004, 3, 7), QLocale::ShortFormat),
            locales[1].toString(QDate(2004, 3, 7), QLocale::ShortFormat));
}

// After write the buffer's position sits at the end, yet both entries appear, so LoadListing reads
// the device from its start.
TEST(ListingParser, LoadListingReadsTheStreamFromItsStart) {
  QByteArray data;
  QBuffer buffer(&data);
  ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
  buffer.write("-rw-r--r-- 1 o g 1 Jan 5 12:30 one\r\n-rw-r--r-- 1 o g 2 Jan 5 12:30 two\r\n");
  TFTPListItems items;
  LoadListing(buffer, items);  // the position is at the end after writing
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items[1]->Size, 2);
  // Year inference against the real today: Jan 5 is never in the future by more than a year.
  const QDate today = QDate::currentDate();
  // LoadListing uses the real date: Jan 5 belongs to this year, or to last year only from January
  // 1 to 4.
  EXPECT_EQ(items[0]->Year, today.year() - ((today.month() == 1 && today.day() < 5) ? 1 : 0));
}

// Every prefix of each line is tried, from empty to whole. At most one entry may come out, and its
// name's bytes must occur in the source line, so a name is never taken from outside the line.
TEST(ListingParser, HostileInputNeitherCrashesNorHangs) {
  // Every prefix of well-formed lines (columns cut anywhere), random bytes, and very long lines.
  const std::string wellFormed[] = {
      "-rw-r--r--   1 owner group 1234 Jan  5 12:30 report 2003.txt",
      "lrwxrwxrwx 1 o g 7 2003\xB3\xE2 9\xBF\xF9 12\xC0\xCF bin -> usr/bin",
      "-rw-r--r-- 1 o g 1 2003.09.12 x",
      "-rw-r--r-- 1 o g 1 09/ 3 10:00 x",
      "drwxrwxr-x folder 12 Mar 30 18:14 Apps",
      "12-31-99  11:59PM       <DIR>          My Folder"};
  for (const std::string& line : wellFormed) {
    for (size_t cut = 0; cut <= line.size(); ++cut) {
      TFTPListItems items;
      Load(std::string_view(line).substr(0, cut), items);
      ASSERT_LE(items.Count(), 1);
      if (items.Count() == 1) {
        const QByteArray name = EncodeWireText(items[0]->Name);
        EXPECT_FALSE(name.isEmpty());
        EXPECT_NE(line.find(name.toStdString()), std::string::npos) << cut;
      }
    }
  }

  // The fixed seed makes the 200000 random bytes identical on every run, so a failure can be
  // reproduced.
  QRandomGenerator random(4711);
  std::string garbage(200000, '\0');
  for (char& c : garbage) c = char(random.bounded(256));
  TFTPListItems items;
  Load(garbage, items);
  // Random bytes with a permission-like start now and then: whatever comes out has a name.
  for (int i = 0; i < items.Count(); ++i) EXPECT_FALSE(items[i]->Name.isEmpty());

  // Three one-mebibyte stresses: a very long name, a mode column followed only by blanks, and a
  // run of lone CRs.
  std::string longLine = "-rw-r--r-- 1 o g 1 Jan 5 12:30 " + std::string(1 << 20, 'n');
  std::string longBlanks = "-rw-r--r--" + std::string(1 << 20, ' ');
  TFTPListItems longItems;
  Load(longLine + "\n" + longBlanks + "\n" + std::string(1 << 20, '\r'), longItems);
  ASSERT_EQ(longItems.Count(), 1);
  EXPECT_EQ(longItems[0]->Name.size(), 1 << 20);
  // The long name and the blank line give two raw lines, and each of the 2^20 CRs ends one empty
  // line.
  EXPECT_EQ(longItems.RawLines().size(), 2 + (1 << 20));
}

// NextToken skips leading delimiters and returns the run up to the next delimiter. It leaves the
// position on that delimiter, or at the end: 4 after ab in the first call, 7 after c.
TEST(ListingParser, TokenAndNumberHelpers) {
  size_t position = 0;
  const std::string_view text = "  ab  c";
  EXPECT_EQ(NextToken(text, position, " "), "ab");
  EXPECT_EQ(position, 4u);
  EXPECT_EQ(NextToken(text, position, " "), "c");
  EXPECT_EQ(position, 7u);
  // At the end of the text it returns an empty token and never moves the position back.
  EXPECT_EQ(NextToken(text, position, " "), "");
  EXPECT_GE(position, 7u);
  position = 0;
  EXPECT_EQ(NextToken("..9.12", position, "."), "9");

  EXPECT_TRUE(IsAllDigits("0123"));
  EXPECT_FALSE(IsAllDigits(""));
  EXPECT_FALSE(IsAllDigits("12a"));
  // A DOS date is exactly two digits, a dash, two digits, a dash and two digits. Slashes, a
  // one-digit year or a letter all fail.
  EXPECT_TRUE(IsDosDate("12-31-99"));
  EXPECT_FALSE(IsDosDate("12-31-9"));
  EXPECT_FALSE(IsDosDate("12/31/99"));
  EXPECT_FALSE(IsDosDate("1a-31-99"));
  // A permission string is ten characters with a lower-case kind letter first. A trailing T is
  // accepted, a digit or a nine-character string is not.
  EXPECT_TRUE(IsPermissionString("drwxr-xr-x"));
  EXPECT_TRUE(IsPermissionString("drwxr-xr-T"));
  EXPECT_FALSE(IsPermissionString("Drwxr-xr-x"));  // the kind is a lower-case letter
  EXPECT_FALSE(IsPermissionString("drwxr-xr-1"));
  EXPECT_FALSE(IsPermissionString("drwxr-xr-"));

  // Numeric months pass through unchecked, so 13 and 0 read as written. Three-letter names match
  // in either case, and a full name reads 0. A number followed by the month marker reads as that
  // number, while a marker with a letter or nothing before it reads 0.
  const std::pair<std::string_view, int> months[] = {{"1", 1},
                                                     {"13", 13},
                                                     {"0", 0},
                                                     {"Jan", 1},
                                                     {"Dec", 12},
                                                     {"jan", 1},
                                                     {"January", 0},
                                                     {"9\xBF\xF9", 9},
                                                     {"x\xBF\xF9", 0},
                                                     {"\xBF\xF9"
                                                      "9",
                                                      0},
                                                     {"10\xEC\x9B\x94", 10},
                                                     {"", 0}};
  for (const auto& [text, number] : months) EXPECT_EQ(MonthNumber(text), number) << text;
  // Day numbers accept digits with or without a trailing day marker. A marker alone, a trailing
  // letter, or a digit run too long for the result reads 0.
  const std::pair<std::string_view, int> days[] = {
      {"12", 12},      {"12\xC0\xCF", 12}, {"12\xEC\x9D\xBC", 12},
      {"\xC0\xCF", 0}, {"1x", 0},          {"99999999999", 0}};
  for (const auto& [text, number] : days) EXPECT_EQ(DayNumber(text), number) << text;
}

// Add returns the new entry's index, and IndexOf finds it by pointer.
TEST(ListingParser, CollectionOwnsAndAssignCopiesTheSharedFields) {
  TFTPListItems items;
  auto* a = new TFTPListItem;
  auto* b = new TFTPListItem;
  EXPECT_EQ(items.Add(a), 0);
  EXPECT_EQ(items.Add(b), 1);
  EXPECT_EQ(items.IndexOf(b), 1);
  items.Delete(0);  // not freed: the caller owns it now
  EXPECT_EQ(items.Count(), 1);
  EXPECT_EQ(items.IndexOf(a), -1);
  a->Name = QStringLiteral("kept");
  a->Owner = QStringLiteral("owner");
  a->Group = QStringLiteral("group");
  a->LinkTarget = QStringLiteral("target");
  a->Size = 5000000000LL;
  a->IsLink = true;
  TFTPListItem copy;
  // Assign copies the name, size and link flag, but the test expects owner, group and link target
  // to stay empty in the copy.
  copy.Assign(*a);
  EXPECT_EQ(copy.Name, QStringLiteral("kept"));
  EXPECT_EQ(copy.Size, 5000000000LL);
  EXPECT_TRUE(copy.IsLink);
  EXPECT_TRUE(copy.Owner.isEmpty() && copy.Group.isEmpty() && copy.LinkTarget.isEmpty());
  // The test frees a itself, because Delete handed it back without freeing it.
  delete a;
  items.Clear();
  EXPECT_EQ(items.Count(), 0);
}

}  // namespace
