/*
 * Drives TListingParser over directory listings in many server forms: UNIX ls with its date and
 * size variants, IIS/DOS, EPLF, VMS, NetWare, OS/2, VxWorks, IBM i and MLSD. Each test fixes today
 * at 15 June 2026 so that dates without a year resolve the same way on every run. It loads raw
 * bytes, then checks the entries in TFTPListItems and the parser's UnreadableLines count. Load
 * also sets a zone one hour east, which moves only times a listing gives as UTC. Expected names go
 * through DecodeWireText, and entry checks go through ExpectEntry from the support header.
 */
#include <gtest/gtest.h>

#include <QTimeZone>
#include <limits>
#include <string>
#include <vector>

#include "ListingTestSupport.h"
#include "core/common/WireText.h"
#include "core/ftp/DecodeFTPListFile.h"

namespace {

// Parsed as if today were 15 June 2026, with times of UTC-based formats shown one hour east.
const QDate kToday(2026, 6, 15);

// Parses the bytes as a plain listing with today fixed at kToday and a zone of 3600 seconds east.
// Tests that build their own parser set no zone and check only local times.
void Load(std::string_view listing, TFTPListItems& items) {
  TListingParser parser(kToday);
  parser.SetTimeZone(QTimeZone(3600));
  parser.Load(QByteArray(listing.data(), qsizetype(listing.size())), items);
}

// A link row passes false as the file flag and true as the link flag, and its permission text
// starts with 'l'.
enum TKind { file, folder, link };

struct TFormatCase {
  const char* line;
  const char* name;
  TKind kind;
  qint64 size;
  int year, month, day, hour, minute;
};

// One line per format and variant: the entry's name, kind, size and date.
TEST(ListingFormats, LinesOfEachFormat) {
  // A date without a year takes the latest year that does not put it after kToday. Jan 5 12:30
  // gives 2026, while Jul 10, Oct 7 and Nov 7 give 2025. A year in place of the time gives 00:00.
  // Units multiply by 1024 per step: 1.5K gives 1536, 2,0M gives 2097152 and 3G gives 3221225472.
  // VMS multiplies the first number of "2/4" by 512, so 2 gives 1024. NetPresenz takes the last of
  // its three numbers. Folders get -1 whatever the line says.
  const TFormatCase cases[] = {
      // ISO and numeric dates in place of the month-name date (ls --time-style and others).
      {"-rw-r--r-- 1 user group 1234 2024-01-05 12:30 long-iso.txt", "long-iso.txt", file, 1234,
       2024, 1, 5, 12, 30},
      {"-rw-r--r-- 1 user group 1234 2023-01-05 iso-old.txt", "iso-old.txt", file, 1234, 2023, 1, 5,
       0, 0},
      {"-rw-r--r-- 1 user group 1234 01-05 12:30 iso-recent.txt", "iso-recent.txt", file, 1234,
       2026, 1, 5, 12, 30},
      {"-rw-r--r-- 1 user group 1234 2024-01-05 12:30:45.123456789 +0100 full iso.txt",
       "full iso.txt", file, 1234, 2024, 1, 5, 12, 30},
      {"-rw-r--r-- 1 user group 1234 05.01.2024 12:30 dotted-dmy", "dotted-dmy", file, 1234, 2024,
       1, 5, 12, 30},
      {"-rw-r--r-- 1 user group 1234 01/05/2024 12:30 us-date", "us-date", file, 1234, 2024, 1, 5,
       12, 30},
      {"-rw-r--r-- 1 user group 1234 25/12/24 08:00 day-first-slash", "day-first-slash", file, 1234,
       2024, 12, 25, 8, 0},
      {"-rw-r--r-- 1 user group 1234 2024/03/07 slash-ymd", "slash-ymd", file, 1234, 2024, 3, 7, 0,
       0},
      {"-rw-r--r-- 1 user group 1234 7-MAR-2024 09:15 vms-style-date", "vms-style-date", file, 1234,
       2024, 3, 7, 9, 15},
      // Set-id and sticky bits without execute are capitals.
      {"-rwSr-Sr-- 1 user group 12 Jan  5 12:30 setid-without-x", "setid-without-x", file, 12, 2026,
       1, 5, 12, 30},
      {"drwxrwxrwT 2 user group 4096 Jan  5  2020 sticky", "sticky", folder, -1, 2020, 1, 5, 0, 0},
      // Sizes with units (ls -lh), with and without a group column.
      {"-rw-r--r-- 1 user group 1.5K Jan  5 12:30 half.txt", "half.txt", file, 1536, 2026, 1, 5, 12,
       30},
      {"-rw-r--r-- 1 user group 2,0M Jan  5 12:30 comma.bin", "comma.bin", file, 2097152, 2026, 1,
       5, 12, 30},
      {"-rw-r--r-- 1 user 3G Jan  5 2020 nogroup.iso", "nogroup.iso", file, 3221225472LL, 2020, 1,
       5, 0, 0},
      {"drwxr-xr-x 2 user group 4.0K Jan  5 12:30 units-dir", "units-dir", folder, -1, 2026, 1, 5,
       12, 30},
      // Localized month names, day first where the locale puts it first.
      {"-rw-r--r-- 1 user group 10 12. M\xc3\xa4r 10:12 german.txt", "german.txt", file, 10, 2026,
       3, 12, 10, 12},
      {"-rw-r--r-- 1 user group 10 Okt 12  2019 german-month-first", "german-month-first", file, 10,
       2019, 10, 12, 0, 0},
      {"-rw-r--r-- 1 user group 10 12 f\xc3\xa9vr. 10:12 french.txt", "french.txt", file, 10, 2026,
       2, 12, 10, 12},
      {"-rw-r--r-- 1 user group 10 d\xe9"
       "c 1 2019 french-latin1",
       "french-latin1", file, 10, 2019, 12, 1, 0, 0},
      {"-rw-r--r-- 1 user group 10 ene 7 10:12 spanish", "spanish", file, 10, 2026, 1, 7, 10, 12},
      {"-rw-r--r-- 1 user group 10 mag 7 10:12 italian", "italian", file, 10, 2026, 5, 7, 10, 12},
      {"-rw-r--r-- 1 user group 10 mrt 7 10:12 dutch", "dutch", file, 10, 2026, 3, 7, 10, 12},
      {"-rw-r--r-- 1 user group 10 out 7 10:12 portuguese", "portuguese", file, 10, 2025, 10, 7, 10,
       12},
      {"-rw-r--r-- 1 user group 10 pa\xc5\xba 7 10:12 polish", "polish", file, 10, 2025, 10, 7, 10,
       12},
      {"-rw-r--r-- 1 user group 10 \xd1\x8f\xd0\xbd\xd0\xb2 7 10:12 russian", "russian", file, 10,
       2026, 1, 7, 10, 12},
      // Chinese and Japanese month markers (UTF-8, GBK, Shift-JIS), with and without a day marker.
      {"-rw-r--r-- 1 user group 10 3\xe6\x9c\x88 7 10:12 utf8-cjk", "utf8-cjk", file, 10, 2026, 3,
       7, 10, 12},
      {"-rw-r--r-- 1 user group 10 3\xd4\xc2 7\xc8\xd5 2019 gbk", "gbk", file, 10, 2019, 3, 7, 0,
       0},
      {"-rw-r--r-- 1 user group 10 11\x8c\x8e 7 10:12 sjis", "sjis", file, 10, 2025, 11, 7, 10, 12},
      {"-rw-r--r-- 1 user group 10 2019\xe5\xb9\xb4 3\xe6\x9c\x88 7\xe6\x97\xa5 cjk-year",
       "cjk-year", file, 10, 2019, 3, 7, 0, 0},
      // Marks after the permissions: access list, security context, extended attributes.
      {"-rw-r--r--+ 1 user group 10 Jan  5 12:30 acl", "acl", file, 10, 2026, 1, 5, 12, 30},
      {"drwxr-xr-x. 2 user group 10 Jan  5 12:30 selinux", "selinux", folder, -1, 2026, 1, 5, 12,
       30},
      // Windows FTP service in UNIX mode.
      {"-rwxrwxrwx   1 owner    group         1803128 Jul 10 10:18 ls-lR.Z", "ls-lR.Z", file,
       1803128, 2025, 7, 10, 10, 18},
      {"d---------   1 owner    group               0 May  9  2019 Softlib", "Softlib", folder, -1,
       2019, 5, 9, 0, 0},
      // NetPresenz (Macintosh): resource and data fork sizes, then the total.
      {"-------r--         326  1391972  1392298 Nov 22  1995 MegaPhone.sit", "MegaPhone.sit", file,
       1392298, 1995, 11, 22, 0, 0},
      {"drwxrwxr-x               folder        2 May 10  1996 network", "network", folder, -1, 1996,
       5, 10, 0, 0},
      // IIS with four-digit years and 24-hour times.
      {"12-31-1999  11:59PM       <DIR>          Y2K", "Y2K", folder, -1, 1999, 12, 31, 23, 59},
      {"01-02-2024  17:05                 1024 iis 24h.txt", "iis 24h.txt", file, 1024, 2024, 1, 2,
       17, 5},
      // EPLF: times are UTC seconds (shown one hour east here).
      {"+i8388621.48594,m825718503,r,s280,\tdjb.html", "djb.html", file, 280, 1996, 3, 1, 23, 15},
      {"+i8388621.29609,m824255902,/,\tdev", "dev", folder, -1, 1996, 2, 14, 0, 58},
      {"+r,s5000000000,up644,\tbig name.iso", "big name.iso", file, 5000000000LL, 0, 0, 0, 0, 0},
      // VMS: blocks of 512 bytes; versions and ".DIR" are not part of the name.
      {"FILE.TXT;1          2/4        13-APR-2001 10:45:12  [ANONYMOUS]  (RWED,RWED,RE,)",
       "FILE.TXT", file, 1024, 2001, 4, 13, 10, 45},
      {"SUBDIR.DIR;1        1/3         5-MAY-2000 08:30:00  [SYSTEM,OWNER]     (RWE,RWE,RE,RE)",
       "SUBDIR", folder, -1, 2000, 5, 5, 8, 30},
      {"00README.TXT;12      3 30-DEC-1996 17:44 [SYSTEM] (RWED,RWED,RE,RE)", "00README.TXT", file,
       1536, 1996, 12, 30, 17, 44},
      // NetWare.
      {"d [R----F--] supervisor            512       Jan 16 18:53    login", "login", folder, -1,
       2026, 1, 16, 18, 53},
      {"- [R----F--] rhesus             214059       Oct 20  2019    cx.exe", "cx.exe", file,
       214059, 2019, 10, 20, 0, 0},
  };
  for (const TFormatCase& c : cases) {
    SCOPED_TRACE(c.line);
    TFTPListItems items;
    Load(c.line, items);
    // Each row is a single line and must give exactly one entry.
    ASSERT_EQ(items.Count(), 1);
    const TFTPListItem& e = *items[0];
    // A row gives the name as the raw bytes found in the line; DecodeWireText turns them into the
    // text to compare with.
    ExpectEntry(e, DecodeWireText(c.name), c.kind == file, c.kind == link, c.size, c.year, c.month,
                c.day, c.hour, c.minute);
    // Every form, even those without a UNIX mode column, gets a ten-character permission text
    // whose first character is 'd', 'l' or '-' by kind.
    EXPECT_EQ(e.Permissions.size(), 10);
    EXPECT_EQ(e.Permissions[0], c.kind == folder ? u'd' : c.kind == link ? u'l' : u'-');
  }
}

// A size the listing rounds (units, VMS blocks) is shown but never one a transfer must meet.
TEST(ListingFormats, RoundedSizesAreNotExact) {
  // ExactSize gives a size only when the listing states it to the byte. A unit size, a VMS block
  // count and any folder give -1, while plain counts, IIS sizes and EPLF s-facts pass through,
  // including 5000000000 past 32 bits.
  const struct {
    const char* line;
    qint64 exact;
  } cases[] = {
      {"-rw-r--r-- 1 user group 1234 Jan  5 12:30 plain.txt", 1234},
      {"-rw-r--r-- 1 user group 1.5K Jan  5 12:30 half.txt", -1},
      {"01-02-2024  17:05                 1024 iis.txt", 1024},
      {"FILE.TXT;1          2/4        13-APR-2001 10:45:12  [ANONYMOUS]  (RWED,RWED,RE,)", -1},
      {"+r,s5000000000,up644,\tbig.iso", 5000000000LL},
      {"drwxr-xr-x 2 user group 4096 Jan  5 12:30 folder", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TFTPListItems items;
    Load(c.line, items);
    ASSERT_EQ(items.Count(), 1);
    // -1 means there is no size a finished transfer must match.
    EXPECT_EQ(items[0]->ExactSize(), c.exact);
  }
}

// What each form tells of the time: a comparison may call a file newer only within it.
TEST(ListingFormats, TimePrecisionAndZoneOfEachForm) {
  using P = TListedTimePrecision;
  // A UNIX time of day gives Minute, and a year or a date-only ISO column gives Day. A VMS time
  // with seconds still counts as Minute with Second 0. EPLF gives Second and is marked as UTC, and
  // with no m fact the precision is None.
  const struct {
    const char* line;
    P precision;
    bool fromUtc;
    int second;
  } cases[] = {
      {"-rw-r--r-- 1 user group 1234 Jan  5 12:30 recent.txt", P::Minute, false, 0},
      {"-rw-r--r-- 1 user group 1234 Jan  5  2020 old.txt", P::Day, false, 0},
      {"-rw-r--r-- 1 user group 1234 2023-01-05 iso-old.txt", P::Day, false, 0},
      {"01-02-2024  17:05                 1024 iis.txt", P::Minute, false, 0},
      {"FILE.TXT;1          2/4        13-APR-2001 10:45:12  [ANONYMOUS]  (RWED,RWED,RE,)",
       P::Minute, false, 0},
      {"+i8388621.48594,m825718503,r,s280,\tdjb.html", P::Second, true, 3},
      {"+r,s5000000000,up644,\tno-time.iso", P::None, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TFTPListItems items;
    Load(c.line, items);
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items[0]->TimePrecision, c.precision);
    EXPECT_EQ(items[0]->TimeFromUtc, c.fromUtc);
    // Seconds are kept only where the precision is Second; elsewhere Second stays 0.
    EXPECT_EQ(items[0]->Second, c.second);
  }
  // A parser built here with the same zone as Load, because MLSD goes through LoadMlsd rather than
  // Load.
  TListingParser parser(kToday);
  parser.SetTimeZone(QTimeZone(3600));
  TFTPListItems mlsd;
  // The modify value 20240105123045 is UTC. It reads as second precision and shows as 13:30:45 one
  // hour east, seconds kept; the entry without modify gets None.
  parser.LoadMlsd("type=file;size=5;modify=20240105123045; a.txt\r\ntype=file;size=5; b.txt\r\n",
                  mlsd);
  ASSERT_EQ(mlsd.Count(), 2);
  EXPECT_EQ(mlsd[0]->TimePrecision, P::Second);
  EXPECT_TRUE(mlsd[0]->TimeFromUtc);
  EXPECT_EQ(mlsd[0]->Hour, 13);
  EXPECT_EQ(mlsd[0]->Second, 45);
  EXPECT_EQ(mlsd[1]->TimePrecision, P::None);
}

// Forms without owner or mode columns still fill them. EPLF up755 becomes -rwxr-xr-x. VMS
// [SYSTEM,OWNER] splits into group SYSTEM and owner OWNER, and its rights are not translated, so
// the folder reads d and nine dashes. NetWare gives an owner but no group.
TEST(ListingFormats, OwnersAndPermissionsOfTheOtherFormats) {
  TFTPListItems items;
  Load(
      "+r,s1,up755,\teplf\r\n"
      "SUBDIR.DIR;1        1/3         5-MAY-2000 08:30:00  [SYSTEM,OWNER]     (RWE,RWE,RE,RE)\r\n"
      "d [R----F--] supervisor            512       Jan 16 18:53    login\r\n",
      items);
  ASSERT_EQ(items.Count(), 3);
  EXPECT_EQ(items[0]->Permissions, QStringLiteral("-rwxr-xr-x"));
  EXPECT_EQ(items[1]->Owner, QStringLiteral("OWNER"));
  EXPECT_EQ(items[1]->Group, QStringLiteral("SYSTEM"));
  EXPECT_EQ(items[1]->Permissions, QStringLiteral("d---------"));
  EXPECT_EQ(items[2]->Owner, QStringLiteral("supervisor"));
  EXPECT_TRUE(items[2]->Group.isEmpty());
}

TEST(ListingFormats, VmsListingWithHeaderTotalsAndWrappedNames) {
  TFTPListItems items;
  // The header, blank lines, the %RMS error and the totals give no entries. A name alone on its
  // line joins the columns of the next line, so 5 blocks give 2560 bytes. ORPHAN.DAT, followed by
  // a full line of its own, is dropped.
  Load(
      "Directory DISK$USER:[ANONYMOUS]\r\n"
      "\r\n"
      "A_VERY_LONG_FILE_NAME_INDEED.TEXT;3\r\n"
      "                    5/6        13-APR-2001 10:45:12  [ANONYMOUS]  (RWED,RWED,RE,)\r\n"
      "SHORT.C;1           1/3        13-APR-2001 10:45:12  [ANONYMOUS]  (RWED,RWED,RE,)\r\n"
      "ORPHAN.DAT;1\r\n"
      "SECOND.DAT;2        1/3        13-APR-2001 10:45:12  [ANONYMOUS]  (RWED,RWED,RE,)\r\n"
      "%RMS-E-PRV; insufficient privilege or file protection violation\r\n"
      "\r\n"
      "Total of 3 files, 7/12 blocks.\r\n",
      items);
  ASSERT_EQ(items.Count(), 3);
  EXPECT_EQ(items[0]->Name, QStringLiteral("A_VERY_LONG_FILE_NAME_INDEED.TEXT"));
  EXPECT_EQ(items[0]->Size, 5 * 512);
  EXPECT_EQ(items[1]->Name, QStringLiteral("SHORT.C"));
  EXPECT_EQ(items[2]->Name, QStringLiteral("SECOND.DAT"));  // the orphan joined nothing
  // RawLines keeps all ten lines as received, including those that gave nothing.
  EXPECT_EQ(items.RawLines().size(), 10);
}

// Each line is parsed alone and must give no entry.
TEST(ListingFormats, UnknownLinesAreDroppedNotMisnamed) {
  // Lines that look a little like a known form but are not one: no entry at all.
  const char* lines[] = {
      "+i123,m824255902,\tno-kind",                          // EPLF that is neither file nor folder
      "+i123,m824255902,r,s280,no-tab",                      // EPLF without its tab
      "+r,\t.",                                              // EPLF dot folder
      "NAME.TXT;1  2/4  13-APR-2001",                        // VMS without a time
      "NAME.TXT;X  2/4  13-APR-2001 10:45:12 [A] (R)",       // not a version
      "NAME.TXT;1  2/4  13-XYZ-2001 10:45:12 [A] (R)",       // not a month
      ";1  2/4  13-APR-2001 10:45:12 [A] (R)",               // no name
      ".DIR;1  2/4  13-APR-2001 10:45:12 [A] (R)",           // a folder with no name
      "d [R----F--] supervisor   x512  Jan 16 18:53 login",  // NetWare size not a number
      "d [R----F-- supervisor   512  Jan 16 18:53 login",    // NetWare rights not closed
      "- [RWCEAFMS] owner 512 Foo 16 18:53 login",           // no month
      "-rw-r--r-- 1 user group 1.5X Jan 5 12:30 bad-unit",   // no unit: the columns shift
      "-rw-r--r-- 1 user group 1234 2024-01 name",           // a date cut short
      "-rw-r--r-- 1 user group 1234 05.01 name",
      "-rw-r--r-- 1 user group 1234 12. Foo 10:12 name",
      "Total of 3 files, 7/12 blocks.",
      "Directory DISK$USER:[ANONYMOUS]",
  };
  for (const char* line : lines) {
    TFTPListItems items;
    Load(line, items);
    EXPECT_EQ(items.Count(), 0) << line;
    // A dropped line is still kept verbatim, decoded to text, as the only raw line.
    EXPECT_EQ(items.RawLines(), QStringList{DecodeWireText(line)});
  }
}

// Every prefix of each line, from empty to whole, is parsed. A cut line may give one entry or
// none, never two. Any entry's name must be nonempty and appear in the original line as bytes, so
// a cut cannot make a name out of other columns.
TEST(ListingFormats, HostilePrefixesOfEveryFormatKeepNamesFromTheLine) {
  const std::string lines[] = {
      "-rw-r--r-- 1 user group 1.5K 2024-01-05 12:30:45.123456789 +0100 full iso.txt",
      "-rw-r--r-- 1 user group 10 12. M\xc3\xa4r 10:12 german.txt",
      "-rw-r--r-- 1 user group 10 2019\xe5\xb9\xb4 3\xe6\x9c\x88 7\xe6\x97\xa5 cjk-year",
      "+i8388621.48594,m825718503,r,s280,up644,\tdjb.html",
      "SUBDIR.DIR;1        1/3         5-MAY-2000 08:30:00  [SYSTEM,OWNER]     (RWE,RWE,RE,RE)",
      "d [R----F--] supervisor            512       Jan 16 18:53    login",
      "01-02-2024  17:05                 1024 iis 24h.txt",
      "2002-09-02  06:48 PM          1,234,567 iso iis.doc",
      "-rw-r--r-- 1 Domain Users Domain Admins 1234 Jan  5 12:30 blanks in owner",
      "-rw-r--r-- 1 user group 1234 undated name",
      "   345  A    DIR   08-12-99   15:43  os2 folder",
      "QSYS           77824 02/23/00 15:09:55 *DIR       QSYS.LIB/",
      "OWNER   *MEM  LIB.FILE/MEMBER.MBR",
      "  512     Jan 1 1980    vx folder            <DIR>",
  };
  for (const std::string& line : lines) {
    for (size_t cut = 0; cut <= line.size(); ++cut) {
      TFTPListItems items;
      Load(std::string_view(line).substr(0, cut), items);
      ASSERT_LE(items.Count(), 1);
      if (items.Count() == 1) {
        // The name is turned back into bytes so it can be searched for in the raw line; the
        // failure message gives the prefix length.
        const QByteArray name = EncodeWireText(items[0]->Name);
        EXPECT_FALSE(name.isEmpty());
        EXPECT_NE(line.find(name.toStdString()), std::string::npos) << cut;
        // A file has a size of 0 or more and anything else exactly -1, even when the size column
        // was cut.
        EXPECT_TRUE(items[0]->IsFile ? items[0]->Size >= 0 : items[0]->Size == -1);
      }
    }
  }
}

// One expected entry of a form's table, with how much of its time the line tells.
struct TDatedCase {
  const char* line;
  const char* name;
  TKind kind;
  qint64 size;
  int year, month, day, hour, minute;
  // None here also means the entry must show no date text.
  TListedTimePrecision precision;
};

// No zone is set, so TimeFromUtc must be false and times stay as written. Every row must parse
// with no line counted unreadable.
void ExpectDatedCases(const std::vector<TDatedCase>& cases) {
  for (const TDatedCase& c : cases) {
    SCOPED_TRACE(c.line);
    TListingParser parser(kToday);
    TFTPListItems items;
    parser.Load(QByteArray(c.line), items);
    EXPECT_EQ(parser.UnreadableLines(), 0);
    ASSERT_EQ(items.Count(), 1);
    const TFTPListItem& e = *items[0];
    ExpectEntry(e, DecodeWireText(c.name), c.kind == file, c.kind == link, c.size, c.year, c.month,
                c.day, c.hour, c.minute);
    EXPECT_EQ(e.TimePrecision, c.precision);
    EXPECT_FALSE(e.TimeFromUtc);
    // An entry without a date shows none rather than a made-up one.
    EXPECT_EQ(e.DateText().isEmpty(), c.precision == TListedTimePrecision::None);
    EXPECT_EQ(e.Permissions[0], c.kind == folder ? u'd' : c.kind == link ? u'l' : u'-');
  }
}

// Short names for the precisions used by the row tables below.
constexpr auto kNone = TListedTimePrecision::None;
constexpr auto kDay = TListedTimePrecision::Day;
constexpr auto kMinute = TListedTimePrecision::Minute;

TEST(ListingFormats, IisLinesWithIsoDatesGroupedSizesAndBothClocks) {
  // A 12-hour time reads with or without a space before AM/PM: 06:48PM gives 18:48, 12:05 AM gives
  // 00:05 and 12:05 PM stays 12:05. A two-digit year 02 gives 2002. Sizes grouped with commas or
  // dots read whole, up to the qint64 maximum.
  ExpectDatedCases({
      {"2002-09-02  18:48       <DIR>          Program Files", "Program Files", folder, -1, 2002, 9,
       2, 18, 48, kMinute},
      {"2002-09-02  06:48PM              1,234,567 report.doc", "report.doc", file, 1234567, 2002,
       9, 2, 18, 48, kMinute},
      {"2002-09-02  12:05 AM             1.234.567 dotted.bin", "dotted.bin", file, 1234567, 2002,
       9, 2, 0, 5, kMinute},
      {"09-02-2002  12:05 PM        <DIR>          noon", "noon", folder, -1, 2002, 9, 2, 12, 5,
       kMinute},
      {"09-02-02  01:00AM     9,223,372,036,854,775,807 huge", "huge", file,
       std::numeric_limits<qint64>::max(), 2002, 9, 2, 1, 0, kMinute},
      // Not a grouped number: a size that is no number reads 0 and holds no transfer.
      {"09-02-02  01:00AM           1,23,456 odd groups", "odd groups", file, 0, 2002, 9, 2, 1, 0,
       kMinute},
      {"2002-09-02  18:48                  0  leading blank kept", "leading blank kept", file, 0,
       2002, 9, 2, 18, 48, kMinute},
  });
  // Sizes that are no number are shown as 0 but never demanded of a download.
  TFTPListItems items;
  // The badly grouped size gives ExactSize -1, while a properly grouped 1,234 stays exact.
  Load("09-02-02  01:00AM           1,23,456 odd\r\n2002-09-02  18:48  1,234 exact\r\n", items);
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items[0]->ExactSize(), -1);
  EXPECT_EQ(items[1]->ExactSize(), 1234);
}

TEST(ListingFormats, UnixOwnersAndGroupsWithBlanks) {
  // With two words each, owner and group split into "Domain Users" and "Domain Admins". A group of
  // one word after a two-word owner gives an owner of three words and an empty group.
  const struct {
    const char* line;
    const char* name;
    TKind kind;
    qint64 size;
    int month, day;
    const char* owner;
    const char* group;
  } cases[] = {
      {"-rw-r--r-- 1 Domain Users Domain Admins 1234 Jan  5 12:30 report.txt", "report.txt", file,
       1234, 1, 5, "Domain Users", "Domain Admins"},
      {"drwxr-xr-x 1 Domain Users Domain Admins    0 Feb  6  2020 Shared Docs", "Shared Docs",
       folder, -1, 2, 6, "Domain Users", "Domain Admins"},
      // Three words: where the owner ends cannot be told, so they stay together.
      {"-rw-r--r-- 1 John Smith staff 77 Mar  3  2019 cv.pdf", "cv.pdf", file, 77, 3, 3,
       "John Smith staff", ""},
      {"lrwxrwxrwx 1 NT AUTHORITY SYSTEM 9 Jan  5 12:30 link -> target", "link", link, -1, 1, 5,
       "NT AUTHORITY SYSTEM", ""},
      // A name that itself looks like columns keeps them: the first date anchors the line.
      {"-rw-r--r-- 1 Domain Users Domain Admins 5 Jan  5 12:30 a 6 Feb 7 2020 b",
       "a 6 Feb 7 2020 b", file, 5, 1, 5, "Domain Users", "Domain Admins"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TListingParser parser(kToday);
    TFTPListItems items;
    parser.Load(QByteArray(c.line), items);
    EXPECT_EQ(parser.UnreadableLines(), 0);
    ASSERT_EQ(items.Count(), 1);
    const TFTPListItem& e = *items[0];
    EXPECT_EQ(e.Name, QString::fromUtf8(c.name));
    EXPECT_EQ(e.IsFile, c.kind == file);
    EXPECT_EQ(e.IsLink, c.kind == link);
    EXPECT_EQ(e.Size, c.size);
    EXPECT_EQ(e.Month, c.month);
    EXPECT_EQ(e.Day, c.day);
    EXPECT_EQ(e.Owner, QString::fromUtf8(c.owner));
    EXPECT_EQ(e.Group, QString::fromUtf8(c.group));
    // Only a link line reads a target after " -> "; the others must leave LinkTarget empty.
    EXPECT_EQ(e.LinkTarget, c.kind == link ? QStringLiteral("target") : QString());
  }
}

// The DIR column marks a folder, and attribute letters such as A or RSHA are skipped. Dates are
// month first with two-digit years, so 08-12-99 gives 12 August 1999. A name keeps its inner and
// trailing blanks.
TEST(ListingFormats, Os2Lines) {
  ExpectDatedCases({
      {"     0           DIR   08-12-99   15:43  folder", "folder", folder, -1, 1999, 8, 12, 15, 43,
       kMinute},
      {"   345  A          08-12-99   15:43  file.txt", "file.txt", file, 345, 1999, 8, 12, 15, 43,
       kMinute},
      {"     0  A    DIR   01-31-03   09:05  Two  Blanks ", "Two  Blanks ", folder, -1, 2003, 1, 31,
       9, 5, kMinute},
      {" 7340032  RSHA      12-01-24   23:59  system.ini", "system.ini", file, 7340032, 2024, 12, 1,
       23, 59, kMinute},
      {"5000000000              06-15-26   00:00  big.iso", "big.iso", file, 5000000000LL, 2026, 6,
       15, 0, 0, kMinute},
  });
}

// *DIR, *FILE and *LIB are folders, *STMF is a file and *MEM a file with no size or date. A
// folder's trailing slash is dropped, while inner slashes stay. 02/23/00 is month first,
// 23.02.2000 day first since 23 cannot be a month, and 2019-11-30 is year first.
TEST(ListingFormats, As400Lines) {
  ExpectDatedCases({
      {"QSYS           77824 02/23/00 15:09:55 *DIR       QSYS.LIB/", "QSYS.LIB", folder, -1, 2000,
       2, 23, 15, 9, kMinute},
      {"OWNER          12345 01/12/02 10:42:11 *STMF      file.txt", "file.txt", file, 12345, 2002,
       1, 12, 10, 42, kMinute},
      // Day first when the first part cannot be a month; four-digit years.
      {"QPGMR          36864 23.02.2000 08:00:01 *FILE      QGPL.LIB/QCLSRC.FILE/",
       "QGPL.LIB/QCLSRC.FILE", folder, -1, 2000, 2, 23, 8, 0, kMinute},
      {"QPGMR           4096 2019-11-30 17:45:00 *LIB       MYLIB.LIB", "MYLIB.LIB", folder, -1,
       2019, 11, 30, 17, 45, kMinute},
      // A member has neither size nor date.
      {"QPGMR                                  *MEM       QGPL.LIB/QCLSRC.FILE/HELLO.MBR",
       "QGPL.LIB/QCLSRC.FILE/HELLO.MBR", file, 0, 0, 0, 0, 0, 0, kNone},
      {"OWNER   *MEM  LIB.FILE/MEMBER.MBR", "LIB.FILE/MEMBER.MBR", file, 0, 0, 0, 0, 0, 0, kNone},
  });
  TFTPListItems items;
  // The member's Size reads 0 but ExactSize is -1, and a *STMF name may hold a blank.
  Load("OWNER   *MEM  LIB.FILE/MEMBER.MBR\r\nQSYS  77824 02/23/00 15:09:55 *STMF  a b\r\n", items);
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items[0]->ExactSize(), -1);  // the listing tells no size to check a download by
  EXPECT_EQ(items[0]->Owner, QStringLiteral("OWNER"));
  EXPECT_EQ(items[1]->ExactSize(), 77824);
  EXPECT_EQ(items[1]->Name, QStringLiteral("a b"));
}

// The name ends before a lone <DIR> column, which marks a folder. A year in place of the time
// gives Day, while the JAN-01-1980 form with seconds gives Minute.
TEST(ListingFormats, VxWorksLines) {
  ExpectDatedCases({
      {"  2048    Jan 12 2019   file.txt", "file.txt", file, 2048, 2019, 1, 12, 0, 0, kDay},
      {"  512     Jan 1 1980    folder            <DIR>", "folder", folder, -1, 1980, 1, 1, 0, 0,
       kDay},
      {"  512     Jan 1 1980    two words  <DIR>", "two words", folder, -1, 1980, 1, 1, 0, 0, kDay},
      // "<DIR>" only as a column of its own.
      {"  10      Feb 3 2001    not<DIR>", "not<DIR>", file, 10, 2001, 2, 3, 0, 0, kDay},
      {"  10      Jul 3 10:15   recent.log", "recent.log", file, 10, 2025, 7, 3, 10, 15, kMinute},
      {"    1024    JAN-01-1980  00:00:00    file.txt", "file.txt", file, 1024, 1980, 1, 1, 0, 0,
       kMinute},
      {"     512    MAR-31-2004  13:45:10    DIR1              <DIR>", "DIR1", folder, -1, 2004, 3,
       31, 13, 45, kMinute},
  });
  // The header of that listing is not an entry, nor an unreadable one.
  TListingParser parser(kToday);
  TFTPListItems items;
  // The header and the dashed rule give neither an entry nor an unreadable count; only the DIR1
  // line counts.
  parser.Load(
      "  size          date       time       name\r\n"
      "--------       ------     ------    --------\r\n"
      "     512    JAN-01-1980  00:00:00    DIR1              <DIR>\r\n",
      items);
  EXPECT_EQ(items.Count(), 1);
  EXPECT_EQ(parser.UnreadableLines(), 0);
}

// Only the date columns vary: each line is a ten-byte file named "name x.txt", so a name with a
// blank must still be found after every date form.
TEST(ListingFormats, LocalizedMonthNamesAndDayFirstDates) {
  const struct {
    const char* dateColumns;  // between the size and the name
    int year, month, day, hour, minute;
  } cases[] = {
      // German: day first with a dot, UTF-8 and Latin-1.
      {"5. Jan 12:30", 2026, 1, 5, 12, 30},
      {"5. M\xc3\xa4r 12:30", 2026, 3, 5, 12, 30},
      {"5. M\xe4r  2019", 2019, 3, 5, 0, 0},
      {"17. Okt 2020", 2020, 10, 17, 0, 0},
      {"24. Dez 08:00", 2025, 12, 24, 8, 0},
      {"Dez 24 08:00", 2025, 12, 24, 8, 0},
      // French, day first, with and without the abbreviation's dot.
      {"05 janv. 12:30", 2026, 1, 5, 12, 30},
      {"05 f\xc3\xa9vr. 12:30", 2026, 2, 5, 12, 30},
      {"05 f\xe9vr. 12:30", 2026, 2, 5, 12, 30},
      {"05 mars 12:30", 2026, 3, 5, 12, 30},
      {"05 avr. 2018", 2018, 4, 5, 0, 0},
      {"05 mai 12:30", 2026, 5, 5, 12, 30},
      {"05 juin 12:30", 2026, 6, 5, 12, 30},
      {"05 juil. 12:30", 2025, 7, 5, 12, 30},
      {"05 ao\xc3\xbbt 12:30", 2025, 8, 5, 12, 30},
      {"05 ao\xfbt 12:30", 2025, 8, 5, 12, 30},
      {"05 sept. 12:30", 2025, 9, 5, 12, 30},
      {"05 oct. 12:30", 2025, 10, 5, 12, 30},
      {"05 nov. 12:30", 2025, 11, 5, 12, 30},
      {"05 d\xc3\xa9"
       "c. 12:30",
       2025, 12, 5, 12, 30},
      {"janv. 05 2017", 2017, 1, 5, 0, 0},
      // Spanish.
      {"ene 5 12:30", 2026, 1, 5, 12, 30},
      {"5 abr 12:30", 2026, 4, 5, 12, 30},
      {"ago 5 2016", 2016, 8, 5, 0, 0},
      {"5 dic 12:30", 2025, 12, 5, 12, 30},
      // Japanese and Chinese, UTF-8: month marker alone, with the day marker, year first.
      {"1\xe6\x9c\x88 5 12:30", 2026, 1, 5, 12, 30},
      {"1\xe6\x9c\x88 5\xe6\x97\xa5 2020", 2020, 1, 5, 0, 0},
      {"2020\xe5\xb9\xb4 1\xe6\x9c\x88 5\xe6\x97\xa5", 2020, 1, 5, 0, 0},
      {"2020\xe5\xb9\xb4 1\xe6\x9c\x88 5\xe6\x97\xa5 12:30", 2020, 1, 5, 12, 30},
      // Numeric month and day of a recent entry.
      {"01-05 12:30", 2026, 1, 5, 12, 30},
      {"1/5 12:30", 2026, 1, 5, 12, 30},
      {"12/5 12:30", 2025, 12, 5, 12, 30},
  };
  for (const auto& c : cases) {
    const std::string line =
        std::string("-rw-r--r-- 1 user group 10 ") + c.dateColumns + " name x.txt";
    SCOPED_TRACE(line);
    TListingParser parser(kToday);
    TFTPListItems items;
    parser.Load(QByteArray::fromStdString(line), items);
    EXPECT_EQ(parser.UnreadableLines(), 0);
    ASSERT_EQ(items.Count(), 1);
    ExpectEntry(*items[0], QStringLiteral("name x.txt"), true, false, 10, c.year, c.month, c.day,
                c.hour, c.minute);
    // Rows with no time are written as 00:00, so Day is expected exactly when hour and minute are
    // both 0.
    EXPECT_EQ(items[0]->TimePrecision, c.hour == 0 && c.minute == 0 ? kDay : kMinute);
  }
}

// With no date, a line still gives an entry of precision None when the columns before the name are
// clear. A numeric group like 1000 reads as a group because a size follows it.
TEST(ListingFormats, LinesWithoutAnyDate) {
  ExpectDatedCases({
      {"-rw-r--r-- 1 user group 1234 name.txt", "name.txt", file, 1234, 0, 0, 0, 0, 0, kNone},
      {"drwxr-xr-x 2 user group 4096 sub folder", "sub folder", folder, -1, 0, 0, 0, 0, 0, kNone},
      {"-rw-r--r-- 1 user 1000 77 name", "name", file, 77, 0, 0, 0, 0, 0, kNone},
      {"lrwxrwxrwx 1 user group 7 bin -> usr/bin", "bin", link, -1, 0, 0, 0, 0, 0, kNone},
  });
  // Where the columns leave a doubt the line is skipped, and counted.
  const char* doubtful[] = {
      "-rw-r--r-- 1 user 1234 name",                    // a numeric group, or a size?
      "-rw-r--r-- 1 user group 1234 2024-report name",  // starts with a digit: a broken date?
      "-rw-r--r-- 1 user group 1234 Foo 5 12:30 name",  // a month we do not know
      "-rw-r--r-- 1 user group 1234 Foo 5 2019 name",
      "-rw-r--r-- 1 user group 1.5K name",  // a rounded size
      "-rw-r--r-- 1 user group 12x name",
  };
  // Each doubtful line must give no entry and raise UnreadableLines to exactly 1, so the user
  // hears of the lost line.
  for (const char* line : doubtful) {
    SCOPED_TRACE(line);
    TListingParser parser(kToday);
    TFTPListItems items;
    parser.Load(QByteArray(line), items);
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(parser.UnreadableLines(), 1);
  }
}

// Which lines that give no entry are unreadable entry lines (counted, so the user hears of
// them) and which are simply not entries.
TEST(ListingFormats, UnreadableEntryLinesAreCountedOtherLinesAreNot) {
  // Lines that are no entry give no count: banners, totals, VMS headers, . and .., and an EPLF
  // line with neither a file nor a folder mark. Lines in an entry's form whose columns fail to
  // read count 1: a bad hour, day or month, a size past 64 bits, or no name.
  const struct {
    const char* line;
    bool counted;
  } cases[] = {
      // Not entries.
      {"total 12", false},
      {"Welcome to the server", false},
      {"   ", false},
      {"Directory DISK$USER:[ANONYMOUS]", false},
      {"Total of 3 files, 7/12 blocks.", false},
      {"%RMS-E-PRV; insufficient privilege", false},
      {"+OK ready", false},
      {"123 files", false},
      {"drwxr-xr-x 2 o g 4096 Jan  5 12:30 .", false},
      {"drwxr-xr-x 2 o g 4096 Jan  5 12:30 ..", false},
      {"drwxr-xr-x 2 Domain Users Domain Admins 0 Jan  5 12:30 ..", false},
      {"drwxr-xr-x 2 o g 4096 .", false},
      {"12-31-99  11:59PM       <DIR>          ..", false},
      {"+i1,/,\t.", false},
      {"+i123,m824255902,\tno-kind", false},  // neither file nor folder: nothing to show
      {"     0           DIR   08-12-99   15:43  ..", false},
      // UNIX lines whose columns do not read.
      {"-rw-r--r-- 1 o g 1 Jan 5 ab:30 bad-hour", true},
      {"-rw-r--r-- 1 o g 1 Jan x 12:30 bad-day", true},
      {"-rw-r--r-- 1 o g 1 Foo 5 12:30 no-month", true},
      {"-rw-r--r-- 1 o g 1 1.2.3.4 name", true},
      {"-rw-r--r-- 1 o g 99999999999999999999 Jan 5 12:30 too-big", true},
      {"-rw-r--r-- 1 o g 1 Jan  5 12:30", true},  // no name
      {"drwxr-xr-x 2", true},
      // DOS lines.
      {"12-31-99  ab:59PM  <DIR>  bad-hour", true},
      {"12-31-99  11:59PM       <DIR>          ", true},
      {"2002-09-02  18:48  99999999999999999999 too-big", true},
      // EPLF, VMS, NetWare, OS/2, VxWorks, IBM i.
      {"+i123,m824255902,r,s280,no-tab", true},
      {"+r,s99999999999999999999,\ttoo-big", true},
      {"+r,s280,\t", true},
      {"NAME.TXT;1  2/4  13-APR-2001", true},
      {"NAME.TXT;1  2/4  13-XYZ-2001 10:45:12 [A] (R)", true},
      {".DIR;1  2/4  13-APR-2001 10:45:12 [A] (R)", true},
      {"d [R----F--] supervisor   x512  Jan 16 18:53 login", true},
      {"d [R----F-- supervisor   512  Jan 16 18:53 login", true},
      {"- [RWCEAFMS] owner 512 Foo 16 18:53 login", true},
      {"   345  A          08-12-99   25:43  bad-hour", true},
      {"   345  A          13-12-99   15:43  bad-month", true},
      {"  2048    Jan 32 2019   bad-day", true},
      {"  2048    Jan 12 20x9   bad-year", true},
      {"  2048    JAN-12-2019  25:00:00   bad-hour", true},
      {"  2048    JAN-32-2019  10:00:00   bad-day", true},
      {"QSYS  77824 02/30/00x 15:09:55 *DIR  QSYS.LIB/", true},
      {"QSYS  77824 02/23/00 15:09 *STMF", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TListingParser parser(kToday);
    TFTPListItems items;
    parser.Load(QByteArray(c.line), items);
    EXPECT_EQ(items.Count(), 0);
    // Each case uses a fresh parser, so the count belongs to that one line.
    EXPECT_EQ(parser.UnreadableLines(), c.counted ? 1 : 0);
  }
}

// cdir, pdir, dir entries named . and lines without facts give no count. A fact list with no type,
// an unknown type, no name or a size past 64 bits counts 1.
TEST(ListingFormats, UnreadableMlsdLinesAreCounted) {
  const struct {
    const char* line;
    bool counted;
  } cases[] = {
      {"type=cdir;modify=20240105123045; .", false},
      {"type=pdir; ..", false},
      {"type=dir; .", false},
      {"Welcome", false},
      {"", false},
      {"size=5;modify=20240105123045; no-type", true},
      {"type=wormhole;size=5; unknown-type", true},
      {"type=file;size=5;", true},  // no name
      {"type=file;size=5; ", true},
      {"type=file;size=99999999999999999999; too-big", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TListingParser parser(kToday);
    TFTPListItems items;
    parser.LoadMlsd(QByteArray(c.line), items);
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(parser.UnreadableLines(), c.counted ? 1 : 0);
  }
  // A file whose size fact is missing or no number is listed, but with no size to check.
  TListingParser parser(kToday);
  TFTPListItems items;
  // A missing or non-numeric size fact does not drop the file. It is listed with ExactSize -1, and
  // nothing is counted.
  parser.LoadMlsd("type=file; a\r\ntype=file;size=x; b\r\ntype=file;size=7; c\r\n", items);
  ASSERT_EQ(items.Count(), 3);
  EXPECT_EQ(items[0]->ExactSize(), -1);
  EXPECT_EQ(items[1]->ExactSize(), -1);
  EXPECT_EQ(items[2]->ExactSize(), 7);
  EXPECT_EQ(parser.UnreadableLines(), 0);
}

// A VMS name whose columns never come is an entry lost, and said so.
TEST(ListingFormats, AVmsNameWithoutItsColumnsIsCounted) {
  // A lone name followed by its columns gives one entry. A lone name followed by a complete line,
  // or at the end of the listing, counts once. A name whose columns carry a bad time gives no
  // entry and counts once.
  const struct {
    const char* listing;
    int entries;
    int counted;
  } cases[] = {
      {"LONG_NAME.TXT;1\r\n   1/3  13-APR-2001 10:45:12  [A]  (RWED,RWED,RE,)\r\n", 1, 0},
      {"ORPHAN.DAT;1\r\nSHORT.C;1   1/3  13-APR-2001 10:45:12  [A]  (RWED,RWED,RE,)\r\n", 1, 1},
      {"SHORT.C;1   1/3  13-APR-2001 10:45:12  [A]  (RWED,RWED,RE,)\r\nLAST.DAT;1\r\n", 1, 1},
      {"LONG_NAME.TXT;1\r\n   1/3  13-APR-2001 xx:45:12  [A]  (RWED,RWED,RE,)\r\n", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listing);
    TListingParser parser(kToday);
    TFTPListItems items;
    parser.Load(QByteArray(c.listing), items);
    EXPECT_EQ(items.Count(), c.entries);
    EXPECT_EQ(parser.UnreadableLines(), c.counted);
  }
}

TEST(ListingFormats, HostileNamesInTheNewForms) {
  // The explicit length of 3 keeps the NUL byte inside the string instead of ending it there.
  const std::string nul("a\0b", 3);
  const struct {
    std::string line;
    std::string name;  // the bytes of the name; empty when no entry
  } cases[] = {
      {"2002-09-02  18:48  12 a -> b", "a -> b"},
      {"   345  A          08-12-99   15:43  x -> y", "x -> y"},
      {"OWNER  12 01/12/02 10:42:11 *STMF  " + nul, nul},
      {"  512     Jan 1 1980    " + nul + "  <DIR>", nul},
      {"-rw-r--r-- 1 Domain Users Domain Admins 1 Jan  5 12:30 " + nul, nul},
      {"-rw-r--r-- 1 user group 1 " + nul, nul},
      {"OWNER  12 01/12/02 10:42:11 *DIR  ./", ""},
      {"OWNER  12 01/12/02 10:42:11 *DIR  ../", ""},
      {"  512     Jan 1 1980    ..  <DIR>", ""},
      {"-rw-r--r-- 1 Domain Users Domain Admins 1 Jan  5 12:30 ..", ""},
      {"-rw-r--r-- 1 user group 1 .", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TFTPListItems items;
    // Load takes the string's full length, so bytes after a NUL still reach the parser.
    Load(c.line, items);
    if (c.name.empty()) {
      EXPECT_EQ(items.Count(), 0);
      continue;
    }
    ASSERT_EQ(items.Count(), 1);
    // Names are compared as re-encoded bytes, so the NUL and other raw bytes must survive decoding
    // and encoding unchanged.
    EXPECT_EQ(EncodeWireText(items[0]->Name).toStdString(), c.name);
    EXPECT_TRUE(items[0]->LinkTarget.isEmpty());
  }
  // A CR ends a line wherever it stands: the rest is a line of its own, not part of a name.
  TFTPListItems items;
  Load("2002-09-02  18:48  12 first\rpart\r\n", items);
  ASSERT_EQ(items.Count(), 1);
  // Only the text before the bare CR becomes the name, and "part" on its own line gives no second
  // entry.
  EXPECT_EQ(items[0]->Name, QStringLiteral("first"));
}

}  // namespace
