/*
 * Tests that turn local files and parsed FTP listings into sync entries (name, size, kind and a
 * UTC time span), then pair the entries of two sides by name and judge which side is newer. The
 * helpers build entries directly, so most tests never touch a listing or a disk. CompareFolders
 * takes a local and a remote vector and returns one result per name pairing; each result holds an
 * index into the local vector plus its size, kind and newer-side verdicts.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "core/ftp/DecodeFTPListFile.h"
#include "core/sync/FolderComparison.h"

namespace {

constexpr qint64 kNoon = 1767268800;  // 2026-01-01 12:00:00 UTC

// A span of 0 marks an entry with no time, because HasTime follows span > 0; for example,
// File("a", 2, 0, 0) has HasTime false.
TSyncEntry File(const char* name, qint64 size, qint64 from, qint64 span) {
  TSyncEntry e;
  e.Name = QString::fromUtf8(name);
  e.Size = size;
  e.HasTime = span > 0;
  e.TimeFrom = from;
  e.TimeTo = from + span;
  return e;
}

// Size and time keep their defaults, so a folder carries no time span.
TSyncEntry Folder(const char* name) {
  TSyncEntry e;
  e.Name = QString::fromUtf8(name);
  e.IsFolder = true;
  return e;
}

}  // namespace

// Newer only where the spans cannot meet: a listing's minute or day hides the seconds.
TEST(FolderComparison, NewerOnlyWhereThePrecisionTellsIt) {
  // The expected verdicts treat TimeTo as exclusive: local [kNoon+59, kNoon+60) meets remote
  // [kNoon, kNoon+60) and gives Neither, while local [kNoon+60, kNoon+61) starts where the remote
  // span ends and gives Local.
  const struct {
    const char* what;
    TSyncEntry local, remote;
    TNewerSide newer;
    bool sizeDiffers;
  } cases[] = {
      {"same second", File("a", 1, kNoon, 1), File("a", 1, kNoon, 1), TNewerSide::Neither, false},
      {"local a second later", File("a", 1, kNoon + 1, 1), File("a", 1, kNoon, 1),
       TNewerSide::Local, false},
      {"seconds inside the listed minute", File("a", 1, kNoon + 59, 1), File("a", 1, kNoon, 60),
       TNewerSide::Neither, false},
      {"local in the next minute", File("a", 1, kNoon + 60, 1), File("a", 1, kNoon, 60),
       TNewerSide::Local, false},
      {"listed minute after the local second", File("a", 1, kNoon - 1, 1), File("a", 1, kNoon, 60),
       TNewerSide::Remote, false},
      {"inside the listed day", File("a", 1, kNoon + 3600, 1), File("a", 1, kNoon - 43200, 86400),
       TNewerSide::Neither, false},
      {"the day after", File("a", 1, kNoon + 43200, 1), File("a", 1, kNoon - 43200, 86400),
       TNewerSide::Local, false},
      {"no remote time", File("a", 1, kNoon, 1), File("a", 2, 0, 0), TNewerSide::Unknown, true},
      {"rounded remote size", File("a", 1, kNoon, 1), File("a", -1, kNoon, 1), TNewerSide::Neither,
       false},
      {"size and time", File("a", 1, kNoon, 1), File("a", 2, kNoon + 120, 60), TNewerSide::Remote,
       true},
  };
  // Each case pairs one file with one file, so exactly one result is expected and KindDiffers
  // stays false; Differs is expected only for a size difference or a decided Local or Remote side,
  // never for Neither or Unknown.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = CompareFolders({c.local}, {c.remote});
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].Newer, c.newer);
    EXPECT_EQ(result[0].SizeDiffers, c.sizeDiffers);
    EXPECT_FALSE(result[0].KindDiffers);
    EXPECT_EQ(result[0].Differs(),
              c.sizeDiffers || c.newer == TNewerSide::Local || c.newer == TNewerSide::Remote);
  }
}

// Local is an index into the local vector: "A.txt" sits at position 2 there. A file and a folder
// with the same name, "docs", make one result with KindDiffers, not two results. The six results
// are the four local names and the four remote names, less the two shared names "docs" and "same".
// For "same", the sizes match and the local second lies inside the listed minute, so nothing
// differs.
TEST(FolderComparison, PairsByExactNameAndKeepsEveryEntryOnce) {
  const std::vector<TSyncEntry> local = {File("b.txt", 1, kNoon, 1), Folder("docs"),
                                         File("A.txt", 1, kNoon, 1), File("same", 3, kNoon, 1)};
  const std::vector<TSyncEntry> remote = {File("a.txt", 1, kNoon, 60), File("docs", 5, kNoon, 60),
                                          File("same", 3, kNoon, 60), Folder("only-there")};
  const auto result = CompareFolders(local, remote);
  ASSERT_EQ(result.size(), 6u);
  // Name order, case kept apart: "A.txt" and "a.txt" are two files.
  EXPECT_EQ(result[0].Name, "A.txt");
  EXPECT_TRUE(result[0].LocalOnly());
  EXPECT_EQ(result[0].Local, 2);
  EXPECT_EQ(result[1].Name, "a.txt");
  EXPECT_TRUE(result[1].RemoteOnly());
  EXPECT_EQ(result[2].Name, "b.txt");
  EXPECT_TRUE(result[2].LocalOnly());
  EXPECT_EQ(result[3].Name, "docs");
  EXPECT_TRUE(result[3].KindDiffers);
  EXPECT_TRUE(result[3].Differs());
  EXPECT_EQ(result[4].Name, "only-there");
  EXPECT_TRUE(result[4].RemoteOnly());
  EXPECT_EQ(result[5].Name, "same");
  EXPECT_FALSE(result[5].Differs());
  EXPECT_TRUE(result[5].BothFiles(local, remote));
}

// A name listed twice is paired only once: the first remote "x" pairs with the local "x", and the
// second is left over as a remote-only result.
TEST(FolderComparison, EmptyFoldersAndDuplicateListedNames) {
  EXPECT_TRUE(CompareFolders({}, {}).empty());
  const auto result =
      CompareFolders({File("x", 1, kNoon, 1)}, {File("x", 1, kNoon, 1), File("x", 9, kNoon, 1)});
  ASSERT_EQ(result.size(), 2u);
  EXPECT_FALSE(result[0].Differs());
  EXPECT_TRUE(result[1].RemoteOnly());
}

// Listed entries become spans in UTC: exact for MLSD, the server's clock moved by the site's
// offset for LIST, a whole day for an old date, none without a date.
TEST(SyncEntry, ListedTimesBecomeUtcSpans) {
  TListingParser parser(QDate(2026, 6, 15));
  TFTPListItems items;
  parser.LoadMlsd("type=file;size=5;modify=20260101120030; exact.txt\r\n", items);
  parser.Load(
      "-rw-r--r-- 1 u g 7 Jan  2 08:15 minute.txt\r\n"
      "-rw-r--r-- 1 u g 1.5K Jan  2  2020 day.txt\r\n"
      "+r,s9,\tno-time\r\n",
      items);
  ASSERT_EQ(items.Count(), 4);
  // An offset of 90 minutes is passed to show that an MLSD time is taken as UTC and left unmoved.
  const TSyncEntry exact = SyncEntryOfListing(*items[0], 90);
  EXPECT_TRUE(exact.HasTime);
  EXPECT_EQ(exact.TimeFrom, kNoon + 30);  // UTC is UTC: the offset is not applied
  EXPECT_EQ(exact.TimeTo, kNoon + 31);
  EXPECT_EQ(exact.Size, 5);

  // The offset is given in minutes and shifts the listed wall-clock time by offset * 60 seconds;
  // for example, 60 gives wall + 3600 and -330 gives wall - 19800.
  const qint64 wall = QDateTime(QDate(2026, 1, 2), QTime(8, 15), Qt::LocalTime).toSecsSinceEpoch();
  for (int offset : {0, 60, -330}) {
    SCOPED_TRACE(offset);
    const TSyncEntry minute = SyncEntryOfListing(*items[1], offset);
    EXPECT_EQ(minute.TimeFrom, wall + offset * 60);
    EXPECT_EQ(minute.TimeTo - minute.TimeFrom, 60);
  }
  // A date listed with a year and no clock time becomes the whole local day from midnight.
  const TSyncEntry day = SyncEntryOfListing(*items[2], 0);
  EXPECT_EQ(day.TimeFrom,
            QDateTime(QDate(2020, 1, 2), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch());
  EXPECT_EQ(day.TimeTo - day.TimeFrom, 86400);
  EXPECT_EQ(day.Size, -1);  // "1.5K" is no exact size
  EXPECT_FALSE(SyncEntryOfListing(*items[3], 0).HasTime);
}

// A local file gets a one-second span at its modification time and its byte count as size; a
// folder gets -1 as size.
TEST(SyncEntry, LocalFilesHaveExactSizesAndSeconds) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath("f.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("hello");
  // The write is flushed before the time is set, so no buffered data is written at close, which
  // could move the modification time again.
  ASSERT_TRUE(file.flush());
  const QDateTime when = QDateTime::fromSecsSinceEpoch(kNoon, Qt::UTC);
  ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
  file.close();
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  const TSyncEntry f = SyncEntryOfFile(QFileInfo(dir.filePath("f.txt")));
  EXPECT_EQ(f.Name, "f.txt");
  EXPECT_EQ(f.Size, 5);
  EXPECT_FALSE(f.IsFolder);
  EXPECT_EQ(f.TimeFrom, kNoon);
  EXPECT_EQ(f.TimeTo, kNoon + 1);
  const TSyncEntry sub = SyncEntryOfFile(QFileInfo(dir.filePath("sub")));
  EXPECT_TRUE(sub.IsFolder);
  EXPECT_EQ(sub.Size, -1);
}

// A local folder as every comparison reads it: hidden entries in, name order, and a pipe left
// alone as a link (reading it for an upload would wait for a writer that never comes).
TEST(SyncEntry, LocalFoldersHoldHiddenEntriesAndPipesAreLeftAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"b.txt", ".hidden"}) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // mkfifo returns 0 on success; the named pipe is the entry that must come back as a link.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
  std::vector<TSyncEntry> entries;
  ASSERT_TRUE(ReadLocalFolder(dir.path(), entries));
  ASSERT_EQ(entries.size(), 3u);
  // Hidden entries are included, and name order puts ".hidden" before "b.txt" and "pipe".
  EXPECT_EQ(entries[0].Name, ".hidden");
  EXPECT_EQ(entries[1].Name, "b.txt");
  EXPECT_EQ(entries[2].Name, "pipe");
  EXPECT_FALSE(entries[1].IsLink);
  EXPECT_TRUE(entries[2].IsLink);
  // A folder that does not exist makes ReadLocalFolder return false.
  EXPECT_FALSE(ReadLocalFolder(dir.filePath("missing"), entries));
}
