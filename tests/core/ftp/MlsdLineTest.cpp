#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QTimeZone>

#include "ListingTestSupport.h"
#include "core/common/ShellIcons.h"
#include "core/common/WireText.h"
#include "core/ftp/DecodeFTPListFile.h"
#include "core/ftp/DecodeMlsdLine.h"

namespace {

// One hour east of UTC all year, so the table does not depend on the machine's zone.
const QTimeZone kPlusOne(3600);

struct TMlsdCase {
  const char* line;
  const char* name;
  bool isFile;
  bool isLink;
  qint64 size;
  const char* permissions;
  int year, month, day, hour, minute;  // in kPlusOne; all 0 without a readable time
  const char* owner;
  const char* group;
  const char* linkTarget;
};

TEST(MlsdLine, FactLines) {
  const TMlsdCase cases[] = {
      // Blanks and ";" belong to the name; the size needs 64 bits.
      {"type=file;size=5000000000;modify=20240102030405;UNIX.mode=0644;UNIX.owner=alice;"
       "UNIX.group=staff; big file;v2.iso",
       "big file;v2.iso", true, false, 5000000000LL, "-rw-r--r--", 2024, 1, 2, 4, 4, "alice",
       "staff", ""},
      // Fact names in any case; fractions of seconds; the hour shift crosses the year.
      {"Type=dir;Modify=20231231233000.123;UNIX.mode=2755; sub", "sub", false, false, -1,
       "drwxr-sr-x", 2024, 1, 1, 0, 30, "", "", ""},
      {"type=OS.unix=slink:/usr/bin;UNIX.mode=0777;modify=20240615120000; bin", "bin", false, true,
       -1, "lrwxrwxrwx", 2024, 6, 15, 13, 0, "", "", "/usr/bin"},
      {"type=OS.unix=symlink;size=7; ln", "ln", false, true, -1, "l---------", 0, 0, 0, 0, 0, "",
       "", ""},
      {"type=OS.unix=chr-13/29;UNIX.mode=0620; tty0", "tty0", true, false, 0, "crw--w----", 0, 0, 0,
       0, 0, "", "", ""},
      // pyftpdlib writes the mode in Python's octal notation.
      {"modify=20240301000000;size=2;type=file;unix.gid=0;unix.mode=0o640;unix.uid=0; py.txt",
       "py.txt", true, false, 2, "-rw-r-----", 2024, 3, 1, 1, 0, "0", "0", ""},
      // Without UNIX.mode the text is the kind letter only, as for DOS lines.
      {"type=file;size=12;modify=20240301000000; plain.txt", "plain.txt", true, false, 12,
       "----------", 2024, 3, 1, 1, 0, "", "", ""},
      {"type=dir; nomode", "nomode", false, false, -1, "d---------", 0, 0, 0, 0, 0, "", "", ""},
      // Set-id and sticky bits over and without an execute bit.
      {"type=dir;UNIX.mode=1777; tmp", "tmp", false, false, -1, "drwxrwxrwt", 0, 0, 0, 0, 0, "", "",
       ""},
      {"type=file;UNIX.mode=7644; odd", "odd", true, false, 0, "-rwSr-Sr-T", 0, 0, 0, 0, 0, "", "",
       ""},
      {"type=file;UNIX.mode=104755; full-mode", "full-mode", true, false, 0, "-rwsr-xr-x", 0, 0, 0,
       0, 0, "", "", ""},
      // A name beats a number written as the owner, which beats a uid, whatever the order.
      {"type=file;UNIX.uid=7;UNIX.owner=1000;UNIX.ownername=bob;UNIX.gid=9;UNIX.groupname=users; f",
       "f", true, false, 0, "----------", 0, 0, 0, 0, 0, "bob", "users", ""},
      {"type=file;UNIX.uid=1000;UNIX.gid=100; g", "g", true, false, 0, "----------", 0, 0, 0, 0, 0,
       "1000", "100", ""},
      // Unreadable values leave their field alone: a size of 0, no date, default permissions.
      {"type=file;size=12x;modify=2024010203;UNIX.mode=9; bad-values", "bad-values", true, false, 0,
       "----------", 0, 0, 0, 0, 0, "", "", ""},
      // Facts we do not know, and empty ones, are passed over; the name keeps a leading blank.
      {"type=file;;perm=adfrw;unique=803U1A;x.custom=a=b;size=3;  lead", " lead", true, false, 3,
       "----------", 0, 0, 0, 0, 0, "", "", ""},
  };
  for (const TMlsdCase& c : cases) {
    SCOPED_TRACE(c.line);
    TFTPListItem e;
    ASSERT_TRUE(DecodeMlsdLine(c.line, e, kPlusOne));
    ExpectEntry(e, QString::fromUtf8(c.name), c.isFile, c.isLink, c.size, c.year, c.month, c.day,
                c.hour, c.minute);
    EXPECT_EQ(e.Permissions, QString::fromLatin1(c.permissions));
    EXPECT_EQ(e.Owner, QString::fromUtf8(c.owner));
    EXPECT_EQ(e.Group, QString::fromUtf8(c.group));
    EXPECT_EQ(e.LinkTarget, QString::fromUtf8(c.linkTarget));
  }
}

TEST(MlsdLine, LinesThatGiveNoEntry) {
  const char* lines[] = {
      "type=cdir;modify=20240102030405; .",
      "type=pdir;modify=20240102030405; ..",
      "type=cdir; /pub/incoming",  // this folder under its full name
      "type=file;size=1; .",
      "type=file;size=1; ..",
      "type=file;size=1; ",  // no name
      "type=file;size=1;",   // no blank before a name
      "size=1;modify=20240102030405; untyped",
      " bare name without facts",
      "type=weird;size=1; unknown-kind",
      "type=OS.vms=file; other-system",
      "type=file;size=99999999999999999999; too-big",  // never wrapped, never cut to 0
      "",
      "250 End of listing",
  };
  for (const char* line : lines) {
    TFTPListItem e;
    EXPECT_FALSE(DecodeMlsdLine(line, e, kPlusOne)) << line;
  }
}

TEST(MlsdLine, NamesAndOwnersKeepTheServersBytes) {
  const QByteArray names[] = {"caf\xe9 menu.txt", "caf\xc3\xa9.txt", "bad\xff\xfe tail;x=y",
                              "\xb0\xa1\xb3\xaa.hwp"};
  for (const QByteArray& name : names) {
    const QByteArray line = "type=file;size=1;UNIX.ownername=\xe9ric; " + name;
    TFTPListItem e;
    ASSERT_TRUE(DecodeMlsdLine(std::string_view(line.constData(), size_t(line.size())), e));
    EXPECT_EQ(EncodeWireText(e.Name), name);
    EXPECT_EQ(EncodeWireText(e.Owner), QByteArray("\xe9ric"));
  }
  TFTPListItem link;
  ASSERT_TRUE(DecodeMlsdLine("type=OS.unix=slink:t\xe9t; l\xe9", link));
  EXPECT_EQ(EncodeWireText(link.LinkTarget), QByteArray("t\xe9t"));
  EXPECT_EQ(link.Name, DecodeWireText("l\xe9"));
}

TEST(MlsdLine, UtcTimesAreShownInTheZone) {
  // Berlin keeps summer time: one hour in winter, two in summer, and the switch inside a day.
  const QTimeZone berlin("Europe/Berlin");
  ASSERT_TRUE(berlin.isValid());
  const struct {
    const char* modify;
    int day, hour, minute;
  } cases[] = {{"20240115120000", 15, 13, 0}, {"20240715120000", 15, 14, 0},
               {"20240331005900", 31, 1, 59},   // just before the switch to summer time
               {"20240331010000", 31, 3, 0},    // just after it
               {"20241027004500", 27, 2, 45},   // the repeated hour, first time
               {"20241027011500", 27, 2, 15}};  // and the second time
  TListingParser parser(QDate(2026, 6, 15));
  parser.SetTimeZone(berlin);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modify);
    const std::string line = std::string("type=file;modify=") + c.modify + "; f";
    TFTPListItem e;
    ASSERT_TRUE(DecodeMlsdLine(line, e, berlin));
    EXPECT_EQ(e.Day, c.day);
    EXPECT_EQ(e.Hour, c.hour);
    EXPECT_EQ(e.Minute, c.minute);
    // The parser remembers offsets; its answer must be the same as a fresh conversion's.
    const std::unique_ptr<TFTPListItem> parsed = parser.ParseMlsdLine(line);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Day, c.day);
    EXPECT_EQ(parsed->Hour, c.hour);
    EXPECT_EQ(parsed->Minute, c.minute);
  }

  // Without a zone the system's local time is used, whatever it is here.
  TFTPListItem e;
  ASSERT_TRUE(DecodeMlsdLine("type=file;modify=20240715120000; f", e));
  const QDateTime local = QDateTime(QDate(2024, 7, 15), QTime(12, 0), Qt::UTC).toLocalTime();
  EXPECT_EQ(QDateTime(QDate(e.Year, e.Month, e.Day), QTime(e.Hour, e.Minute)),
            QDateTime(local.date(), QTime(local.time().hour(), local.time().minute())));
}

TEST(MlsdLine, LoadingAWholeReply) {
  const QByteArray reply =
      "type=cdir;modify=20240102030405;UNIX.mode=0755; .\r\n"
      "type=pdir;modify=20240102030405;UNIX.mode=0755; ..\r\n"
      "type=file;size=1234;modify=20240102030405;UNIX.mode=0644;UNIX.owner=o;UNIX.group=g; "
      "notes.txt\r\n"
      "type=dir;modify=20240102030405;UNIX.mode=0755;UNIX.owner=o;UNIX.group=g; sub dir\r\n"
      "type=OS.unix=slink:notes.txt;modify=20240102030405; ln\r\n"
      "garbage line\r\n";
  TFTPListItems items;
  TListingParser parser(QDate(2026, 6, 15));
  parser.SetTimeZone(kPlusOne);
  parser.LoadMlsd(reply, items);
  ASSERT_EQ(items.Count(), 3);
  EXPECT_EQ(items.RawListing(), reply);
  EXPECT_EQ(items.RawLines().size(), 6);
  EXPECT_TRUE(items.HasLinks);

  const TFTPListItem& file = *items[0];
  EXPECT_EQ(file.Name, QStringLiteral("notes.txt"));
  EXPECT_EQ(file.Size, 1234);
  EXPECT_EQ(file.Permissions, QStringLiteral("-rw-r--r--"));
  EXPECT_EQ(file.Owner, QStringLiteral("o"));
  EXPECT_EQ(file.IconIndex(), ShellIcons().IconOf(u"notes.txt"));
  EXPECT_EQ(file.TypeName(), ShellIcons().TypeNameOf(u"notes.txt"));
  const QLocale c = QLocale::c();
  EXPECT_EQ(file.DateText(c), c.toString(QDate(2024, 1, 2), QLocale::ShortFormat));
  EXPECT_EQ(file.TimeText(c), c.toString(QTime(4, 4), QLocale::ShortFormat));
  EXPECT_EQ(file.Data, nullptr);

  for (int i : {1, 2}) {
    EXPECT_FALSE(items[i]->IsFile);
    EXPECT_EQ(items[i]->Size, -1);
    EXPECT_EQ(items[i]->IconIndex(), ShellIcons().FolderIcon());
    EXPECT_EQ(items[i]->TypeName(), ShellIcons().FolderTypeName());
  }
  EXPECT_EQ(items[1]->Name, QStringLiteral("sub dir"));
  EXPECT_EQ(items[2]->LinkTarget, QStringLiteral("notes.txt"));

  // The stream form reads from the start, like LoadListing.
  QByteArray data;
  QBuffer buffer(&data);
  ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
  buffer.write(reply);
  TFTPListItems streamed;
  LoadMlsdListing(buffer, streamed);
  ASSERT_EQ(streamed.Count(), 3);
  EXPECT_EQ(streamed[1]->Name, QStringLiteral("sub dir"));
  // An entry without a time has no texts rather than a made-up date.
  TFTPListItems undated;
  LoadMlsdListing(QByteArray("type=file;size=1; x\n"), undated);
  ASSERT_EQ(undated.Count(), 1);
  EXPECT_TRUE(undated[0]->DateText().isEmpty() && undated[0]->TimeText().isEmpty());
}

TEST(MlsdLine, HostileInputNeitherCrashesNorInventsNames) {
  const std::string line =
      "type=OS.unix=slink:/t;size=5;modify=20240102030405.5;UNIX.mode=0755;UNIX.owner=o; n m";
  for (size_t cut = 0; cut <= line.size(); ++cut) {
    const std::string_view part = std::string_view(line).substr(0, cut);
    TFTPListItem e;
    if (DecodeMlsdLine(part, e)) {
      const QByteArray name = EncodeWireText(e.Name);
      EXPECT_FALSE(name.isEmpty());
      EXPECT_TRUE(std::string_view(line).substr(line.find(' ') + 1).find(name.toStdString()) == 0)
          << cut;
    }
  }
}

}  // namespace
