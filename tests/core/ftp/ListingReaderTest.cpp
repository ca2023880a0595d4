// A listing read as it arrives gives what the whole text gives, however the bytes are cut;
// over-long lines and listings too large to keep whole are bounded.
#include <gtest/gtest.h>

#include <QByteArray>

#include "core/ftp/DecodeFTPListFile.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/ListingReader.h"

namespace {

using TFormat = TListingReader::TFormat;

// The entries of `text` fed in pieces of `piece` bytes (0: all at once).
void ReadInPieces(const QByteArray& text, qsizetype piece, TFormat format, TFTPListItems& items,
                  int* longLines = nullptr, int* unreadable = nullptr) {
  TListingReader reader(format, items);
  const qsizetype step = piece > 0 ? piece : qMax<qsizetype>(1, text.size());
  for (qsizetype i = 0; i < text.size(); i += step) {
    const QByteArray part = text.mid(i, step);
    EXPECT_EQ(reader.write(part), part.size());
  }
  reader.Finish();
  if (longLines) *longLines = reader.LongLines();
  if (unreadable) *unreadable = reader.UnreadableLines();
}

void ExpectSameEntries(const TFTPListItems& got, const TFTPListItems& expected) {
  ASSERT_EQ(got.Count(), expected.Count());
  for (int i = 0; i < got.Count(); ++i) {
    SCOPED_TRACE(i);
    const TFTPListItem& a = *got[i];
    const TFTPListItem& b = *expected[i];
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.IsFile, b.IsFile);
    EXPECT_EQ(a.IsLink, b.IsLink);
    EXPECT_EQ(a.LinkTarget, b.LinkTarget);
    EXPECT_EQ(a.Size, b.Size);
    EXPECT_EQ(a.Permissions, b.Permissions);
    EXPECT_EQ(a.Owner, b.Owner);
    EXPECT_EQ(a.DateText(), b.DateText());
    EXPECT_EQ(a.TimeText(), b.TimeText());
  }
  EXPECT_EQ(got.HasLinks, expected.HasLinks);
}

TEST(ListingReader, AnyCutOfTheBytesGivesWhatTheWholeTextGives) {
  // Every line end form (CR LF, LF, CR alone, CR CR LF), blank lines, a VMS name alone on its
  // line, a link, and a last line without its end.
  const QByteArray list =
      "total 12\r\n"
      "-rw-r--r--   1 owner group 1234 Jan  5 12:30 report 2003.txt\r\n"
      "lrwxrwxrwx   1 root  root     7 Jan  5 12:30 bin -> usr/bin\n"
      "\r\n"
      "drwxr-xr-x   2 owner group 4096 Mar 30  2001 old\r"
      "01-15-24  10:20AM       <DIR>          dosdir\r\r\n"
      "VERY_LONG_FILE_NAME_FOR_VMS.TXT;3\r\n"
      "     12/15   13-APR-2001 10:45:12  [GROUP,OWNER]  (RWED,RWED,RE,)\r\n"
      "-rw-r--r--   1 owner group 99 Feb 14 09:05 last line.txt";
  // A line whose time cannot be read is skipped and counted; the lines after it are read.
  const QByteArray failing =
      "-rw-r--r--   1 o g 1 Jan  5 12:30 first\r\n"
      "-rw-r--r--   1 o g 1 Jan  5 1x:30 broken\r\n"
      "-rw-r--r--   1 o g 1 Jan  5 12:30 after\r\n";
  const QByteArray mlsd =
      "type=cdir;modify=20240102030405; .\r\n"
      "type=file;size=1234;modify=20240102030405;UNIX.mode=0644; notes.txt\r\n"
      "type=OS.unix=slink:notes.txt;modify=20240102030405; ln\n"
      "garbage line\r"
      "type=dir;modify=20240102030405; sub dir";
  // The other line forms, an unreadable line, and a VMS name whose columns never come.
  const QByteArray forms =
      "2002-09-02  06:48PM       1,234,567 iis.doc\r\n"
      "   345  A          08-12-99   15:43  os2.txt\r\n"
      "QSYS           77824 02/23/00 15:09:55 *DIR       QSYS.LIB/\r\n"
      "  2048    Jan 12 2019   vx.txt\r\n"
      "-rw-r--r-- 1 Domain Users Domain Admins 5 Jan  5 12:30 shared\r\n"
      "  2048    Jan 32 2019   bad-day\r\n"
      "ORPHAN.DAT;1";
  const QByteArray mlsdBad =
      "type=file;size=1; a\r\n"
      "type=wormhole;size=1; unknown kind\r\n"
      "type=file;size=2; b";
  struct Case {
    const char* name;
    QByteArray text;
    TFormat format;
    int entries;
    int unreadable;
  };
  for (const Case& c :
       {Case{"list", list, TFormat::List, 6, 0}, Case{"failing", failing, TFormat::List, 2, 1},
        Case{"mlsd", mlsd, TFormat::Mlsd, 3, 0}, Case{"forms", forms, TFormat::List, 5, 2},
        Case{"mlsd, bad", mlsdBad, TFormat::Mlsd, 2, 1}}) {
    TFTPListItems whole;
    if (c.format == TFormat::List) {
      LoadListing(c.text, whole);
    } else {
      LoadMlsdListing(c.text, whole);
    }
    ASSERT_EQ(whole.Count(), c.entries) << c.name;
    for (const qsizetype piece : {1, 2, 3, 5, 7, 64, 0}) {
      SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
      TFTPListItems items;
      int unreadable = -1;
      ReadInPieces(c.text, piece, c.format, items, nullptr, &unreadable);
      ExpectSameEntries(items, whole);
      EXPECT_EQ(unreadable, c.unreadable);
      EXPECT_EQ(items.RawListing(), c.text);
      EXPECT_EQ(items.RawLines(), whole.RawLines());
    }
  }
}

TEST(ListingReader, ALineLongerThanTheLimitGivesNoEntryAndTheRestIsRead) {
  const QByteArray good = "-rw-r--r--   1 o g 5 Jan  5 12:30 a.txt\r\n";
  const QByteArray huge =
      "-rw-r--r--   1 o g 5 Jan  5 12:30 " + QByteArray(TListingReader::kMaxLineBytes, 'n');
  // The other line forms, an unreadable line, and a VMS name whose columns never come.
  const QByteArray forms =
      "2002-09-02  06:48PM       1,234,567 iis.doc\r\n"
      "   345  A          08-12-99   15:43  os2.txt\r\n"
      "QSYS           77824 02/23/00 15:09:55 *DIR       QSYS.LIB/\r\n"
      "  2048    Jan 12 2019   vx.txt\r\n"
      "-rw-r--r-- 1 Domain Users Domain Admins 5 Jan  5 12:30 shared\r\n"
      "  2048    Jan 32 2019   bad-day\r\n"
      "ORPHAN.DAT;1";
  const QByteArray mlsdBad =
      "type=file;size=1; a\r\n"
      "type=wormhole;size=1; unknown kind\r\n"
      "type=file;size=2; b";
  struct Case {
    const char* name;
    QByteArray text;
    int entries;
    int longLines;
  };
  for (const Case& c :
       {Case{"in the middle", good + huge + "\r\n" + good, 2, 1},
        Case{"at the end without its end", good + huge, 1, 1},
        Case{"just at the limit", good + huge.left(TListingReader::kMaxLineBytes) + "\n" + good, 3,
             0}}) {
    for (const qsizetype piece : {4096, 0}) {
      SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
      TFTPListItems items;
      int longLines = -1;
      ReadInPieces(c.text, piece, TFormat::List, items, &longLines);
      EXPECT_EQ(longLines, c.longLines);
      ASSERT_EQ(items.Count(), c.entries);
      EXPECT_EQ(items[0]->Name, QStringLiteral("a.txt"));
      // The raw listing keeps the long line's beginning only, and says nothing left out.
      EXPECT_EQ(items.RawBytesLeftOut(), 0);
      EXPECT_LE(items.RawListing().size(), 2 * good.size() + TListingReader::kMaxLineBytes + 2);
    }
  }
}

TEST(ListingReader, ARawListingTooLargeToKeepSaysWhatWasLeftOut) {
  const QByteArray line = "total 0\r\n";  // lines that give no entry
  QByteArray block;
  while (block.size() < 1024 * 1024) block += line;
  const qint64 total = qint64(block.size()) * 20;  // 20 MiB or so, over the raw limit
  TFTPListItems items;
  {
    TListingReader reader(TFormat::List, items);
    for (int i = 0; i < 20; ++i) reader.write(block);
    reader.Finish();
  }
  EXPECT_EQ(items.Count(), 0);
  EXPECT_EQ(items.RawListing().size(), TListingReader::kMaxRawBytes);
  EXPECT_EQ(items.RawBytesLeftOut(), total - TListingReader::kMaxRawBytes);
  const QStringList lines = items.RawLines();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.last(), QStringLiteral("(%1 more bytes of the listing are not kept here)")
                              .arg(total - TListingReader::kMaxRawBytes));
  EXPECT_EQ(lines.first(), QStringLiteral("total 0"));
}

}  // namespace
