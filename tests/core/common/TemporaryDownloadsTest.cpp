#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/common/TemporaryDownloads.h"
#include "support/TestPaths.h"

namespace {

int ModeOf(const QString& path) {
  struct stat facts {};
  if (::lstat(QFile::encodeName(path).constData(), &facts) != 0) return -1;
  return int(facts.st_mode & 07777);
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                QDir::System);
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each copy gets a new private folder inside one private folder of the run; Discard takes a
// copy's folder and nothing outside; RemoveAll leaves the parent as it found it.
TEST(TemporaryDownloads, CopiesLiveInPrivateFoldersThatGoWithTheRun) {
  const auto parent = testsupport::MakeTempDir();
  ASSERT_TRUE(parent);
  TTemporaryDownloads downloads;
  QString error;
  const QString first = downloads.NewFolder(parent->path() + QLatin1Char('/'), &error);
  const QString second = downloads.NewFolder(parent->path(), &error);
  ASSERT_FALSE(first.isEmpty()) << error.toStdString();
  ASSERT_FALSE(second.isEmpty()) << error.toStdString();
  EXPECT_NE(first, second);
  const QString run = QFileInfo(first).absolutePath();
  EXPECT_EQ(QFileInfo(second).absolutePath(), run);
  EXPECT_EQ(QFileInfo(run).absolutePath(), QFileInfo(parent->path()).absoluteFilePath());
  EXPECT_TRUE(QFileInfo(run).fileName().startsWith(TTemporaryDownloads::FolderPrefix()));
  for (const QString& folder : {run, first, second}) {
    EXPECT_EQ(ModeOf(folder), 0700) << folder.toStdString();
  }
  EXPECT_TRUE(Entries(first).isEmpty());

  const QString copy = first + QStringLiteral("/report.txt");
  ASSERT_TRUE(Write(copy, "copy"));
  const QString outside = parent->filePath(QStringLiteral("keep.txt"));
  ASSERT_TRUE(Write(outside, "keep"));
  downloads.Discard(outside);
  downloads.Discard(run + QStringLiteral("/.lock"));  // the run's own folder is not a copy's
  EXPECT_TRUE(QFileInfo::exists(outside));
  EXPECT_TRUE(QFileInfo::exists(run));
  downloads.Discard(copy);
  EXPECT_FALSE(QFileInfo::exists(first));
  EXPECT_TRUE(QFileInfo::exists(second));

  downloads.RemoveAll();
  EXPECT_EQ(Entries(parent->path()), QStringList{QStringLiteral("keep.txt")});
  // A later copy makes a new run folder.
  EXPECT_FALSE(downloads.NewFolder(parent->path(), &error).isEmpty());
}

TEST(TemporaryDownloads, AParentThatCannotBeMadeFailsWithTheReason) {
  TTemporaryDownloads downloads;
  QString error;
  EXPECT_TRUE(downloads.NewFolder(QStringLiteral("/proc/no-such-place"), &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
}

// At start, folders of runs that died go; the folder of a running program, other people's
// names and links planted under the run folders' name stay, and nothing is removed through a
// link.
TEST(TemporaryDownloads, StaleRunFoldersGoAndNothingElse) {
  const auto parent = testsupport::MakeTempDir();
  ASSERT_TRUE(parent);
  const QString base = parent->path();

  // A run that was killed: its folder and its lock stay behind.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* dying = new TTemporaryDownloads;
    QString error;
    const QString folder = dying->NewFolder(base, &error);
    const bool written = !folder.isEmpty() && Write(folder + QStringLiteral("/a.txt"), "a");
    ::_exit(written ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  QStringList left = Entries(base);
  ASSERT_EQ(left.size(), 1);
  const QString dead = left.first();

  TTemporaryDownloads running;
  QString error;
  const QString live = running.NewFolder(base, &error);
  ASSERT_FALSE(live.isEmpty()) << error.toStdString();
  const QString liveRun = QFileInfo(QFileInfo(live).absolutePath()).fileName();

  // A link under the prefix's name to a folder of the user's, and an unrelated folder.
  const auto elsewhere = testsupport::MakeTempDir();
  ASSERT_TRUE(Write(elsewhere->filePath(QStringLiteral("precious.txt")), "precious"));
  const QString planted = TTemporaryDownloads::FolderPrefix() + QStringLiteral("planted");
  ASSERT_TRUE(QFile::link(elsewhere->path(), parent->filePath(planted)));
  ASSERT_TRUE(QDir(base).mkdir(QStringLiteral("other-program")));

  EXPECT_EQ(TTemporaryDownloads::RemoveStale(base), 1);
  left = Entries(base);
  left.sort();
  QStringList expected{liveRun, QStringLiteral("other-program"), planted};
  expected.sort();
  EXPECT_EQ(left, expected);
  EXPECT_FALSE(left.contains(dead));
  EXPECT_TRUE(QFileInfo::exists(live));
  EXPECT_TRUE(QFileInfo::exists(elsewhere->filePath(QStringLiteral("precious.txt"))));
  EXPECT_EQ(TTemporaryDownloads::RemoveStale(base), 0);
}

}  // namespace
