// A local copy or move onto a file of the same name: the copy's target rule decides, and
// nothing is replaced before the new copy is whole.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/TestPaths.h"
#include "ui/local/LocalFileOperations.h"

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Lists every entry in the folder, hidden ones included and "." and ".." left out, sorted by name,
// so a leftover hidden part file or an extra "(2)" copy shows up when the whole list is compared.
QStringList Names(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The file is opened read-write because QFile::setFileTime works only on an open file; only the
// modification time is set, and that is the time the OverwriteIfNewer rule is tested against.
void SetTime(const QString& path, const QDateTime& time) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Each row of the table runs in its own fresh temp folder, so no case sees files left by another.
TEST(LocalFileOperationsTargets, EveryChoiceOnAFileOfTheSameName) {
  const QByteArray source = "the source file";
  struct Case {
    const char* what;
    TTargetExistsChoice choice;
    bool move;
    QByteArray target;
    // True makes the source one day old and the target two days old; false swaps the two ages.
    bool sourceNewer;
    QByteArray after;   // the target's content afterwards
    const char* extra;  // another name the copy went to, or null
    bool error;
    // False only where a move actually wrote the target; the "skip" row is a move that wrote
    // nothing, so its source stays.
    bool sourceStays;
  } cases[] = {
      {"rename", TTargetExistsChoice::Rename, false, "old", true, "old", "a (2).txt", false, true},
      {"overwrite", TTargetExistsChoice::Overwrite, false, "old", false, source, nullptr, false,
       true},
      {"overwrite by a move", TTargetExistsChoice::Overwrite, true, "old", false, source, nullptr,
       false, false},
      {"newer: target newer", TTargetExistsChoice::OverwriteIfNewer, false, "old", false, "old",
       nullptr, false, true},
      {"newer: source newer", TTargetExistsChoice::OverwriteIfNewer, false, "old", true, source,
       nullptr, false, true},
      {"different: same size", TTargetExistsChoice::OverwriteIfSizeDiffers, false,
       "the target file", true, "the target file", nullptr, false, true},
      {"resume", TTargetExistsChoice::Resume, false, source.left(4), true, source, nullptr, false,
       true},
      {"resume: larger", TTargetExistsChoice::Resume, false, source + "!", true, source + "!",
       nullptr, true, true},
      {"skip", TTargetExistsChoice::Skip, true, "old", true, "old", nullptr, false, true},
      {"fail", TTargetExistsChoice::Fail, false, "old", true, "old", nullptr, true, true},
  };
  // Worked rows: in "different: same size" both contents are 15 bytes, so nothing is replaced even
  // though the source is newer. In "resume" the target holds the first 4 bytes "the ", and the
  // copy ends as the whole source. In "resume: larger" the target is one byte longer than the
  // source, so an error is reported and the target is left as it was.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto dir = testsupport::MakeTempDir(QStringLiteral("targets"));
    const QString from = dir->filePath(QStringLiteral("from/a.txt"));
    const QString into = dir->filePath(QStringLiteral("into"));
    ASSERT_TRUE(WriteFile(from, source));
    ASSERT_TRUE(WriteFile(into + "/a.txt", c.target));
    // The times are taken relative to the current time in UTC, and the two files are a full day
    // apart.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    SetTime(from, c.sourceNewer ? now.addDays(-1) : now.addDays(-2));
    SetTime(into + "/a.txt", c.sourceNewer ? now.addDays(-2) : now.addDays(-1));
    TLocalFileOperations::TProgress rule;
    rule.IfExists = c.choice;
    QStringList errors;
    // CopyInto returns the paths it wrote and appends its failures to errors rather than throwing,
    // so each case checks both.
    const QStringList made = TLocalFileOperations::CopyInto({from}, into, c.move, errors, rule);
    EXPECT_EQ(ReadFile(into + "/a.txt"), c.after);
    QStringList expected{"a.txt"};
    if (c.extra) expected << c.extra;
    EXPECT_EQ(Names(into), expected) << "no part file stays behind";
    if (c.extra) {
      EXPECT_EQ(ReadFile(into + "/" + c.extra), source);
    }
    EXPECT_EQ(!errors.isEmpty(), c.error) << errors.join('\n').toStdString();
    EXPECT_EQ(QFileInfo::exists(from), c.sourceStays);
    // Example: "overwrite" ends with the source's content, so one path is made; "newer: target
    // newer" keeps "old" and has no extra name, so none is made; "rename" keeps "old" but writes
    // "a (2).txt", so one is made.
    const bool written = c.after == source || c.extra != nullptr;
    EXPECT_EQ(made.size(), written ? 1 : 0);
  }
}

// Three names clash with files already in the target folder; the answer's second field is true, so
// one question decides all three.
TEST(LocalFileOperationsTargets, AsksOnceWithApplyToAllAndCancelStops) {
  const auto dir = testsupport::MakeTempDir(QStringLiteral("ask"));
  const QString into = dir->filePath(QStringLiteral("into"));
  QStringList paths;
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
    paths << dir->filePath(QStringLiteral("from/") + name);
    ASSERT_TRUE(WriteFile(paths.last(), "new"));
    ASSERT_TRUE(WriteFile(into + "/" + name, "old"));
  }
  QList<TTargetExistsQuestion> asked;
  TLocalFileOperations::TProgress rule;
  rule.IfExists = TTargetExistsChoice::Ask;
  rule.Ask = [&asked](const TTargetExistsQuestion& q) {
    asked << q;
    return TTargetExistsAnswer{TTargetExistsChoice::Overwrite, true};
  };
  QStringList errors;
  EXPECT_EQ(TLocalFileOperations::CopyInto(paths, into, false, errors, rule).size(), 3);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].Source, paths[0]);
  EXPECT_EQ(asked[0].Target, into + "/one.txt");
  // Three because the source holds the three bytes "new".
  EXPECT_EQ(asked[0].SourceFacts.Size, 3);
  EXPECT_FALSE(asked[0].TargetIsRemote);
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
    EXPECT_EQ(ReadFile(into + "/" + name), "new");
  }

  // Cancel on the first leaves it and everything after it alone.
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
    ASSERT_TRUE(WriteFile(into + "/" + name, "old"));
  }
  rule.Ask = [](const TTargetExistsQuestion&) {
    return TTargetExistsAnswer{TTargetExistsChoice::Cancel, false};
  };
  // Cancel on the first question writes nothing, so CopyInto returns an empty list and all three
  // targets still read "old".
  EXPECT_TRUE(TLocalFileOperations::CopyInto(paths, into, false, errors, rule).isEmpty());
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
    EXPECT_EQ(ReadFile(into + "/" + name), "old");
  }
}

// into/docs already exists, and a.txt is copied into the folder it already sits in; the test
// expects both copies to be kept under new names with no errors.
TEST(LocalFileOperationsTargets, FoldersAndCopiesIntoTheirOwnFolderKeepBoth) {
  // Even a standing overwrite never replaces a folder, nor a file with itself.
  const auto dir = testsupport::MakeTempDir(QStringLiteral("keep"));
  ASSERT_TRUE(WriteFile(dir->filePath(QStringLiteral("from/docs/x.txt")), "x"));
  ASSERT_TRUE(WriteFile(dir->filePath(QStringLiteral("into/docs/y.txt")), "y"));
  ASSERT_TRUE(WriteFile(dir->filePath(QStringLiteral("into/a.txt")), "a"));
  TLocalFileOperations::TProgress rule;
  rule.IfExists = TTargetExistsChoice::Overwrite;
  QStringList errors;
  const QString into = dir->filePath(QStringLiteral("into"));
  TLocalFileOperations::CopyInto({dir->filePath(QStringLiteral("from/docs")), into + "/a.txt"},
                                 into, false, errors, rule);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(Names(into), (QStringList{"a (2).txt", "a.txt", "docs", "docs (2)"}));
  // The existing folder is not merged: it still holds only y.txt, and x.txt lands in "docs (2)".
  EXPECT_EQ(Names(into + "/docs"), QStringList{"y.txt"});
  EXPECT_EQ(ReadFile(into + "/docs (2)/x.txt"), "x");
  EXPECT_EQ(ReadFile(into + "/a.txt"), "a");
}

}  // namespace

// ---- The window: Paste onto a file of the same name asks over the explorer

#include "LocalExplorerFixture.h"
#include "core/settings/GlobalOptions.h"
#include "ui/TargetQuestionSpy.h"
#include "ui/local/LocalExpActions.h"

namespace {

// Sets the global target rule to Ask for each test and puts the saved value back in TearDown, so
// other tests keep their own setting. a.txt is 100 bytes and sub/a.txt is 5 bytes, so a file's
// size shows which copy it is.
class LocalPasteTargets : public LocalExplorerFixture {
 protected:
  void SetUp() override {
    LocalExplorerFixture::SetUp();
    saved = GlobalOptions().TargetExists;
    GlobalOptions().TargetExists = TTargetExistsChoice::Ask;
    Write(At("a.txt"), 100);
    Write(At("sub/a.txt"), 5);
  }
  void TearDown() override {
    GlobalOptions().TargetExists = saved;
    LocalExplorerFixture::TearDown();
  }
  TTargetExistsChoice saved = TTargetExistsChoice::Ask;
};

// a.txt is copied from the root and pasted into sub, which already holds a 5-byte a.txt, so the
// paste must ask first.
TEST_F(LocalPasteTargets, PasteOntoAFileOfItsNameAsksFirst) {
  OpenAt(root);
  FocusFiles();
  SelectFiles({"a.txt"});
  ASSERT_TRUE(Run(form->Commands->EditCopyAction));
  SelectFiles({"sub"});
  TTargetQuestionSpy spy;
  spy.AnswerNext(Qt::Key_Return);  // Skip, the default
  ASSERT_TRUE(Run(form->Commands->EditPasteAction));
  EXPECT_EQ(spy.Count, 1);
  EXPECT_TRUE(spy.Text.contains(At("sub/a.txt"))) << spy.Text.toStdString();
  // Still 5 bytes after Skip, and no part file or second name is left in sub.
  EXPECT_EQ(QFileInfo(At("sub/a.txt")).size(), 5);
  EXPECT_EQ(QDir(At("sub")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});

  // The clipboard still holds the copied a.txt, so the second paste needs only the folder selected
  // again.
  SelectFiles({"sub"});
  spy.AnswerNext(Qt::Key_O, Qt::AltModifier);  // Overwrite
  ASSERT_TRUE(Run(form->Commands->EditPasteAction));
  EXPECT_EQ(spy.Count, 2);
  // After Overwrite the file holds the 100-byte root copy, and the question count has grown to
  // two.
  EXPECT_EQ(QFileInfo(At("sub/a.txt")).size(), 100);
  EXPECT_EQ(QDir(At("sub")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
}

}  // namespace
