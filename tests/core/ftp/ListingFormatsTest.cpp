#include <gtest/gtest.h>

#include <QTimeZone>
#include <string>

#include "ListingTestSupport.h"
#include "core/common/WireText.h"
#include "core/ftp/DecodeFTPListFile.h"

namespace {

// Parsed as if today were 15 June 2026, with times of UTC-based formats shown one hour east.
const QDate kToday(2026, 6, 15);

void Load(std::string_view listing, TFTPListItems& items) {
  TListingParser parser(kToday, QLocale::c());
  parser.SetTimeZone(QTimeZone(3600));
  parser.Load(QByteArray(listing.data(), qsizetype(listing.size())), items);
}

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
    ASSERT_EQ(items.Count(), 1);
    const TFTPListItem& e = *items[0];
    ExpectEntry(e, DecodeWireText(c.name), c.kind == file, c.kind == link, c.size, c.year, c.month,
                c.day, c.hour, c.minute);
    EXPECT_EQ(e.Permissions.size(), 10);
    EXPECT_EQ(e.Permissions[0], c.kind == folder ? u'd' : c.kind == link ? u'l' : u'-');
  }
}

// A size the listing rounds (units, VMS blocks) is shown but never one a transfer must meet.
TEST(ListingFormats, RoundedSizesAreNotExact) {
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
    EXPECT_EQ(items[0]->ExactSize(), c.exact);
  }
}

// What each form tells of the time: a comparison may call a file newer only within it.
TEST(ListingFormats, TimePrecisionAndZoneOfEachForm) {
  using P = TListedTimePrecision;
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
    EXPECT_EQ(items[0]->Second, c.second);
  }
  TListingParser parser(kToday, QLocale::c());
  parser.SetTimeZone(QTimeZone(3600));
  TFTPListItems mlsd;
  parser.LoadMlsd("type=file;size=5;modify=20240105123045; a.txt\r\ntype=file;size=5; b.txt\r\n",
                  mlsd);
  ASSERT_EQ(mlsd.Count(), 2);
  EXPECT_EQ(mlsd[0]->TimePrecision, P::Second);
  EXPECT_TRUE(mlsd[0]->TimeFromUtc);
  EXPECT_EQ(mlsd[0]->Hour, 13);
  EXPECT_EQ(mlsd[0]->Second, 45);
  EXPECT_EQ(mlsd[1]->TimePrecision, P::None);
}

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
  EXPECT_EQ(items.RawLines().size(), 10);
}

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
    EXPECT_EQ(items.RawLines(), QStringList{DecodeWireText(line)});
  }
}

TEST(ListingFormats, HostilePrefixesOfEveryFormatKeepNamesFromTheLine) {
  const std::string lines[] = {
      "-rw-r--r-- 1 user group 1.5K 2024-01-05 12:30:45.123456789 +0100 full iso.txt",
      "-rw-r--r-- 1 user group 10 12. M\xc3\xa4r 10:12 german.txt",
      "-rw-r--r-- 1 user group 10 2019\xe5\xb9\xb4 3\xe6\x9c\x88 7\xe6\x97\xa5 cjk-year",
      "+i8388621.48594,m825718503,r,s280,up644,\tdjb.html",
      "SUBDIR.DIR;1        1/3         5-MAY-2000 08:30:00  [SYSTEM,OWNER]     (RWE,RWE,RE,RE)",
      "d [R----F--] supervisor            512       Jan 16 18:53    login",
      "01-02-2024  17:05                 1024 iis 24h.txt",
  };
  for (const std::string& line : lines) {
    for (size_t cut = 0; cut <= line.size(); ++cut) {
      TFTPListItems items;
      Load(std::string_view(line).substr(0, cut), items);
      ASSERT_LE(items.Count(), 1);
      if (items.Count() == 1) {
        const QByteArray name = EncodeWireText(items[0]->Name);
        EXPECT_FALSE(name.isEmpty());
        EXPECT_NE(line.find(name.toStdString()), std::string::npos) << cut;
        EXPECT_TRUE(items[0]->IsFile ? items[0]->Size >= 0 : items[0]->Size == -1);
      }
    }
  }
}

}  // namespace
