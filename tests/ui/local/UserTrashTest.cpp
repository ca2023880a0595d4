// The user's trash: where it is, how names are kept apart, and what it refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/TestPaths.h"
#include "ui/local/UserTrash.h"

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

class UserTrashTest : public ::testing::Test {
 protected:
  // The data folder must sit under the temporary folder, so Move and HomeTrash never reach the
  // real trash; the Trash folder itself is not created here, so Move has to make it on first use.
  void SetUp() override {
    savedHome = qgetenv("HOME");
    savedData = qgetenv("XDG_DATA_HOME");
    // qgetenv gives an empty array both for an unset variable and for one set to empty, so whether
    // XDG_DATA_HOME existed is kept apart for TearDown to restore exactly.
    hadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    temp = testsupport::MakeTempDir(QStringLiteral("trash"));
    ASSERT_TRUE(temp->isValid());
    qputenv("HOME", QFile::encodeName(temp->filePath(QStringLiteral("home"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(temp->filePath(QStringLiteral("data"))));
    // XDG_DATA_HOME is absolute here, so this is the trash that HomeTrash should name:
    // <temp>/data/Trash.
    trash = temp->filePath(QStringLiteral("data/Trash"));
  }
  void TearDown() override {
    qputenv("HOME", savedHome);
    if (hadData) {
      qputenv("XDG_DATA_HOME", savedData);
    } else {
      qunsetenv("XDG_DATA_HOME");
    }
  }
  QString At(const QString& relative) const { return temp->filePath(relative); }
  // Reads info/<name>.trashinfo and returns the text after the first "Path=" prefix (5 bytes), or
  // an empty string if no line carries it.
  QString InfoPath(const QString& name) const {
    const QByteArray info = ReadFile(trash + QStringLiteral("/info/") + name + ".trashinfo");
    for (const QByteArray& line : info.split('\n')) {
      if (line.startsWith("Path=")) return QString::fromUtf8(line.mid(5));
    }
    return {};
  }

  std::unique_ptr<QTemporaryDir> temp;
  QString trash;
  QByteArray savedHome, savedData;
  bool hadData = false;
};

// Each case resets both variables in turn; TearDown restores them afterwards.
TEST_F(UserTrashTest, HomeTrashFollowsTheDataFolderRules) {
  struct Case {
    const char* what;
    QByteArray home;
    QByteArray data;  // "-": unset
    // Empty means no home trash can be named, as when HOME is empty or relative and XDG_DATA_HOME
    // gives no usable folder.
    QString expected;
  } cases[] = {
      {"data folder set", "/h", "/d/share", "/d/share/Trash"},
      {"trailing slash", "/h", "/d/share/", "/d/share/Trash"},
      {"unset", "/h", "-", "/h/.local/share/Trash"},
      {"empty", "/h", "", "/h/.local/share/Trash"},
      {"relative is ignored", "/h", "share", "/h/.local/share/Trash"},
      {"no home", "", "-", QString()},
      {"relative home", "h", "-", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qputenv("HOME", c.home);
    if (c.data == "-") {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", c.data);
    }
    EXPECT_EQ(TUserTrash::HomeTrash(), c.expected);
  }
}

// The second n.txt gets the suffix after its extension, so it becomes "n.txt (2)". The orphan m
// has no info file, yet the new m still becomes "m (2)", so a name counts as taken when it is in
// files/ too, not only in info/.
TEST_F(UserTrashTest, SameNamesGetFreeNamesAndEachInfoNamesItsOrigin) {
  ASSERT_TRUE(WriteFile(At("a/n.txt"), "first"));
  ASSERT_TRUE(WriteFile(At("b/n.txt"), "second"));
  ASSERT_TRUE(WriteFile(trash + QStringLiteral("/files/m"), "orphan"));  // no info of its own
  ASSERT_TRUE(WriteFile(At("a/m"), "new m"));
  QString error;
  for (const char* path : {"a/n.txt", "b/n.txt", "a/m"}) {
    EXPECT_EQ(TUserTrash::Move(At(path), error), TUserTrash::TResult::Moved) << path;
    EXPECT_FALSE(QFileInfo::exists(At(path)));
  }
  EXPECT_EQ(ReadFile(trash + QStringLiteral("/files/n.txt")), "first");
  EXPECT_EQ(ReadFile(trash + QStringLiteral("/files/n.txt (2)")), "second");
  EXPECT_EQ(InfoPath(QStringLiteral("n.txt")), At("a/n.txt"));
  EXPECT_EQ(InfoPath(QStringLiteral("n.txt (2)")), At("b/n.txt"));
  EXPECT_EQ(ReadFile(trash + QStringLiteral("/files/m")), "orphan");
  EXPECT_EQ(ReadFile(trash + QStringLiteral("/files/m (2)")), "new m");
  // The orphan gets no info file of its own just because another m arrived beside it.
  EXPECT_FALSE(QFileInfo::exists(trash + QStringLiteral("/info/m.trashinfo")));
}

// data is a symbolic link to elsewhere; the trash must be made and filled inside the link's
// target.
TEST_F(UserTrashTest, ALinkedDataFolderIsFollowed) {
  ASSERT_TRUE(QDir().mkpath(At("elsewhere")));
  ASSERT_TRUE(QFile::link(At("elsewhere"), At("data")));
  ASSERT_TRUE(WriteFile(At("a.txt"), "a"));
  QString error;
  EXPECT_EQ(TUserTrash::Move(At("a.txt"), error), TUserTrash::TResult::Moved)
      << error.toStdString();
  EXPECT_EQ(ReadFile(At("elsewhere/Trash/files/a.txt")), "a");
}

// Moving a link moves the link itself, even a dangling one, and leaves its target untouched.
TEST_F(UserTrashTest, ALinkGoesWithoutItsTarget) {
  ASSERT_TRUE(WriteFile(At("target.txt"), "kept"));
  ASSERT_TRUE(QFile::link(At("target.txt"), At("link")));
  ASSERT_TRUE(QFile::link(At("nowhere"), At("dangling")));
  QString error;
  EXPECT_EQ(TUserTrash::Move(At("link"), error), TUserTrash::TResult::Moved);
  EXPECT_EQ(TUserTrash::Move(At("dangling"), error), TUserTrash::TResult::Moved);
  EXPECT_EQ(ReadFile(At("target.txt")), "kept");
  EXPECT_TRUE(QFileInfo(trash + QStringLiteral("/files/link")).isSymLink());
  EXPECT_TRUE(QFileInfo(trash + QStringLiteral("/files/dangling")).isSymLink());
}

// Every refusal is Failed with an error text set, whether the path is missing, is the trash, or
// holds the trash (data, and the temporary folder above it).
TEST_F(UserTrashTest, RefusalsLeaveEverythingInPlace) {
  ASSERT_TRUE(WriteFile(trash + QStringLiteral("/files/old"), "old"));
  ASSERT_TRUE(WriteFile(At("keep.txt"), "keep"));
  struct Case {
    const char* what;
    QString path;
    TUserTrash::TResult result;
  } cases[] = {
      {"missing", At("missing.txt"), TUserTrash::TResult::Failed},
      {"the trash itself", trash, TUserTrash::TResult::Failed},
      {"a folder holding the trash", At("data"), TUserTrash::TResult::Failed},
      {"the temporary folder", temp->path(), TUserTrash::TResult::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString error;
    EXPECT_EQ(TUserTrash::Move(c.path, error), c.result);
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_EQ(ReadFile(trash + QStringLiteral("/files/old")), "old");
  EXPECT_EQ(ReadFile(At("keep.txt")), "keep");

  // No trash can be named or made: nothing moves, and the caller is told to ask.
  ASSERT_TRUE(WriteFile(At("plain"), "a file"));
  // Two ways to have no trash: a data folder that would lie under the plain file, so it cannot be
  // made; then XDG_DATA_HOME unset and HOME emptied, so none can be named.
  for (const QByteArray& data : {QFile::encodeName(At("plain/share")), QByteArray()}) {
    SCOPED_TRACE(data.toStdString());
    if (data.isEmpty()) {
      qunsetenv("XDG_DATA_HOME");
      qputenv("HOME", "");
    } else {
      qputenv("XDG_DATA_HOME", data);
    }
    QString error;
    // NoTrash differs from Failed; in both cases the file must still be in place.
    EXPECT_EQ(TUserTrash::Move(At("keep.txt"), error), TUserTrash::TResult::NoTrash);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFile(At("keep.txt")), "keep");
  }
}

}  // namespace
