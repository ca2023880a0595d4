/*
 * Checks what happens when a transfer target already exists. DecideTarget turns a chosen policy,
 * the source and target facts and a "name taken" callback into an action with a reason or a new
 * name. FreeTargetName finds the first unused " (n)" name. The policy words convert both ways, the
 * captions go through translation, and TTargetExistsMemory holds the answer given for all files.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "core/common/TargetExists.h"
#include "support/MarkingTranslator.h"

namespace {

// Fixed UTC times keep the newer/older comparisons independent of the machine's time zone.
QDateTime At(int hour) {
  return QDateTime(QDate(2026, 5, 1), QTime(hour, 0), Qt::UTC);
}

// Builds a question with fixed source and target paths. The cases use size -1 and a null time for
// an unknown fact; canResume false makes a resume choice fall back to writing the whole file.
TTargetExistsQuestion Question(qint64 srcSize, QDateTime srcTime, qint64 dstSize, QDateTime dstTime,
                               bool canResume = true) {
  TTargetExistsQuestion q;
  q.Source = QStringLiteral("/pub/a.txt");
  q.Target = QStringLiteral("/home/u/a.txt");
  q.SourceFacts = {srcSize, srcTime};
  q.TargetFacts = {dstSize, dstTime};
  q.CanResume = canResume;
  return q;
}

TEST(TargetExists, EachChoiceDecidesFromTheFactsAndNeverGuesses) {
  // Nothing is ever taken, and no case here asks for Rename.
  const auto none = [](const QString&) { return false; };
  struct Case {
    const char* what;
    TTargetExistsChoice choice;
    TTargetExistsQuestion question;
    TTargetAction expected;
  } cases[] = {
      {"overwrite", TTargetExistsChoice::Overwrite, Question(10, At(1), 10, At(1)),
       TTargetAction::Write},
      {"newer source", TTargetExistsChoice::OverwriteIfNewer, Question(10, At(2), 10, At(1)),
       TTargetAction::Write},
      {"older source", TTargetExistsChoice::OverwriteIfNewer, Question(10, At(1), 10, At(2)),
       TTargetAction::Skip},
      {"same time", TTargetExistsChoice::OverwriteIfNewer, Question(10, At(1), 10, At(1)),
       TTargetAction::Skip},
      {"unknown time", TTargetExistsChoice::OverwriteIfNewer, Question(10, {}, 10, At(1)),
       TTargetAction::Skip},
      {"size differs", TTargetExistsChoice::OverwriteIfSizeDiffers, Question(11, {}, 10, {}),
       TTargetAction::Write},
      {"same size", TTargetExistsChoice::OverwriteIfSizeDiffers, Question(10, {}, 10, {}),
       TTargetAction::Skip},
      {"unknown size", TTargetExistsChoice::OverwriteIfSizeDiffers, Question(-1, {}, 10, {}),
       TTargetAction::Skip},
      {"resume shorter", TTargetExistsChoice::Resume, Question(100, {}, 40, {}),
       TTargetAction::Resume},
      {"resume unknown source", TTargetExistsChoice::Resume, Question(-1, {}, 40, {}),
       TTargetAction::Resume},
      {"resume complete", TTargetExistsChoice::Resume, Question(100, {}, 100, {}),
       TTargetAction::Skip},
      {"resume larger", TTargetExistsChoice::Resume, Question(100, {}, 140, {}),
       TTargetAction::Fail},
      {"resume text", TTargetExistsChoice::Resume, Question(100, {}, 40, {}, false),
       TTargetAction::Write},
      {"skip", TTargetExistsChoice::Skip, Question(1, {}, 2, {}), TTargetAction::Skip},
      {"fail", TTargetExistsChoice::Fail, Question(1, {}, 2, {}), TTargetAction::Fail},
      {"cancel", TTargetExistsChoice::Cancel, Question(1, {}, 2, {}), TTargetAction::Cancel},
      {"ask is no decision", TTargetExistsChoice::Ask, Question(1, {}, 2, {}),
       TTargetAction::Cancel},
  };
  for (const Case& c : cases) {
    const TTargetDecision d = DecideTarget(c.choice, c.question, none);
    EXPECT_EQ(d.Action, c.expected) << c.what;
    // Every Skip or Fail must carry a reason the caller can show.
    if (d.Action == TTargetAction::Skip || d.Action == TTargetAction::Fail) {
      EXPECT_FALSE(d.Reason.isEmpty()) << c.what;
    }
  }
}

TEST(TargetExists, RenameFindsTheFirstFreeNameKeepingTheExtension) {
  // The number goes before the last extension. For "/d/a.tar.gz", "/d/a.tar (2).gz" is taken, so
  // the search moves on to (3). Taking "/d/a (2).tar.gz" has no effect on it.
  QSet<QString> used{"/d/a (2).tar.gz", "/d/a.tar (2).gz", "/srv/x (2)"};
  const auto taken = [&](const QString& p) { return used.contains(p); };
  EXPECT_EQ(FreeTargetName("/d/a.tar.gz", taken), "/d/a.tar (3).gz");
  EXPECT_EQ(FreeTargetName("/srv/x", taken), "/srv/x (3)");
  // A leading-dot name has no extension, so ".profile" gets the suffix at the end.
  EXPECT_EQ(FreeTargetName("/home/u/.profile", taken), "/home/u/.profile (2)");
  EXPECT_EQ(FreeTargetName("name.txt", taken), "name (2).txt");
  // The dot in the directory "v.d" is not an extension, so the suffix goes at the end.
  EXPECT_EQ(FreeTargetName("/v.d/noext", taken), "/v.d/noext (2)");
  TTargetExistsQuestion q = Question(1, {}, 1, {});
  q.Target = "/d/a.tar.gz";
  const TTargetDecision d = DecideTarget(TTargetExistsChoice::Rename, q, taken);
  EXPECT_EQ(d.Action, TTargetAction::Rename);
  EXPECT_EQ(d.NewName, "/d/a.tar (3).gz");
  // A side that calls every name taken (it cannot tell) ends the search: Rename fails.
  int asked = 0;
  // Answers "taken" on every call and counts the calls.
  const auto allTaken = [&asked](const QString&) { return ++asked > 0; };
  EXPECT_TRUE(FreeTargetName("/d/a.txt", allTaken).isEmpty());
  // The search gives up after exactly kFreeNameTries probes and returns an empty name.
  EXPECT_EQ(asked, kFreeNameTries);
  const TTargetDecision none = DecideTarget(TTargetExistsChoice::Rename, q, allTaken);
  EXPECT_EQ(none.Action, TTargetAction::Fail);
  EXPECT_EQ(none.Reason, "no free name");
}

// Each word maps to a choice and back to the same word. Unknown words, the empty string and
// "cancel" give no choice, so Cancel has no stored form.
TEST(TargetExists, WordsRoundTripAndUnknownWordsAreRefused) {
  for (const char* word :
       {"ask", "overwrite", "newer", "different", "resume", "rename", "skip", "fail"}) {
    const auto choice = TargetExistsChoiceFromWord(QString::fromLatin1(word));
    ASSERT_TRUE(choice.has_value()) << word;
    EXPECT_EQ(TargetExistsChoiceWord(*choice), QString::fromLatin1(word));
  }
  EXPECT_FALSE(TargetExistsChoiceFromWord("clobber").has_value());
  EXPECT_FALSE(TargetExistsChoiceFromWord("").has_value());
  EXPECT_FALSE(TargetExistsChoiceFromWord("cancel").has_value());
}

TEST(TargetExists, CaptionsAreTranslatedTheWordsNever) {
  EXPECT_EQ(TargetExistsChoiceText(TTargetExistsChoice::OverwriteIfNewer),
            QStringLiteral("Overwrite if newer"));
  // Inside the marking scope, translated captions come back wrapped in brackets; the words checked
  // after it show none, so they are not translated.
  const testsupport::TMarkingScope marking;
  EXPECT_EQ(TargetExistsChoiceText(TTargetExistsChoice::OverwriteIfNewer),
            QStringLiteral("[Overwrite if newer]"));
  EXPECT_EQ(TargetExistsChoiceText(TTargetExistsChoice::Skip), QStringLiteral("[Skip]"));
  // The words are what settings and the command line store and read.
  EXPECT_EQ(TargetExistsChoiceWord(TTargetExistsChoice::OverwriteIfNewer), QStringLiteral("newer"));
  EXPECT_EQ(TargetExistsChoiceFromWord(QStringLiteral("newer")),
            TTargetExistsChoice::OverwriteIfNewer);
}

TEST(TargetExists, MemoryKeepsOnlyApplyToAllAnswers) {
  // Starts from Ask. An answer flagged false leaves the current choice alone, and one flagged true
  // replaces it.
  TTargetExistsMemory memory(TTargetExistsChoice::Ask);
  memory.Remember({TTargetExistsChoice::Overwrite, false});
  EXPECT_EQ(memory.Current(), TTargetExistsChoice::Ask);
  memory.Remember({TTargetExistsChoice::Skip, true});
  EXPECT_EQ(memory.Current(), TTargetExistsChoice::Skip);
  EXPECT_EQ(TTargetExistsMemory(TTargetExistsChoice::Rename).Current(),
            TTargetExistsChoice::Rename);
}

}  // namespace
