/*
 * Tests what a screen reader reads from TqrvLogDisp through Qt's accessibility interface. It
 * covers the role, the name and the read-only state. The text interface must present the appended
 * lines joined by LF, with control characters escaped as shown. The tests also trace line, word
 * and character boundaries by offset, the reset on Clear, and character rectangles against the
 * painted lines. TextOf, TPiece and At wrap the interface's query calls.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>

#include "core/common/Color.h"
#include "ui/widgets/QrvLogDisp.h"

namespace {

QAccessibleTextInterface* TextOf(TqrvLogDisp& log) {
  // Returns null when the widget has no accessible interface or that interface has no text part.
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&log);
  return node != nullptr ? node->textInterface() : nullptr;
}

struct TPiece {
  QString Text;
  // The offsets start at -2, so a call that leaves them unwritten shows up in a failed comparison.
  int Start = -2;
  int End = -2;
  bool operator==(const TPiece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TPiece& piece) {
  // Printed as a half-open range, matching how End is used below.
  return out << '"' << piece.Text.toStdString() << "\" [" << piece.Start << ", " << piece.End
             << ')';
}

TPiece At(QAccessibleTextInterface* text, int offset, QAccessible::TextBoundaryType type) {
  TPiece piece;
  piece.Text = text->textAtOffset(offset, type, &piece.Start, &piece.End);
  return piece;
}

}  // namespace

// A screen reader finds a read-only text named "Log".
TEST(LogDispAccessible, IsANamedReadOnlyText) {
  TqrvLogDisp log;
  log.show();
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&log);
  ASSERT_NE(node, nullptr);
  // The role is EditableText, while the state marks it read-only.
  EXPECT_EQ(node->role(), QAccessible::EditableText);
  EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Log"));
  EXPECT_TRUE(node->state().readOnly);
  EXPECT_TRUE(node->state().multiLine);
  ASSERT_NE(node->textInterface(), nullptr);
  EXPECT_EQ(node->textInterface()->characterCount(), 0);
  // A range past the end of an empty text gives an empty string.
  EXPECT_EQ(node->textInterface()->text(0, 10), QString());
}

// The lines read as one text joined with LF, counted as QString counts (an emoji is two),
// escapes as shown; lines, words and characters are found around any offset.
TEST(LogDispAccessible, ReadsTheLinesAppended) {
  TqrvLogDisp log;
  // The second line holds accented letters and an emoji that QString counts as two units; the
  // third holds an ESC control character.
  const QStringList lines = {QStringLiteral("> USER anonymous"),
                             QStringLiteral("< 331 Gr\u00fc\u00dfe \U0001F600 ok"),
                             QStringLiteral("~ Listing x\x1b[2J"), QStringLiteral("< 226 Done")};
  for (const QString& line : lines) log.AddLine(line, clBlack);
  QAccessibleTextInterface* text = TextOf(log);
  ASSERT_NE(text, nullptr);

  QStringList shown = lines;
  // The ESC is read as the four characters \x1b, as the display shows it.
  shown[2] = QStringLiteral("~ Listing x\\x1b[2J");
  const QString all = shown.join(QLatin1Char('\n'));
  EXPECT_EQ(text->characterCount(), all.size());
  EXPECT_EQ(text->text(0, text->characterCount()), all);
  // The end offset is exclusive: from 5 to 40 gives 35 characters.
  EXPECT_EQ(text->text(5, 40), all.mid(5, 35));
  // A negative start is read from 0, so -4 to 3 gives the first three characters.
  EXPECT_EQ(text->text(-4, 3), all.left(3));

  // "> USER anonymous" is 16 units long, so with its LF the second line starts at 17.
  const int second = int(shown[0].size()) + 1;
  const int third = second + int(shown[1].size()) + 1;
  const int fourth = third + int(shown[2].size()) + 1;
  EXPECT_EQ(At(text, 0, QAccessible::LineBoundary), (TPiece{shown[0] + "\n", 0, second}));
  EXPECT_EQ(At(text, second + 3, QAccessible::LineBoundary),
            (TPiece{shown[1] + "\n", second, third}));
  // Offset third - 1 is the LF that ends the second line, and it is read as part of that line.
  EXPECT_EQ(At(text, third - 1, QAccessible::LineBoundary),
            (TPiece{shown[1] + "\n", second, third}));  // the LF belongs to its line
  // The offset just past the end finds the last line, which has no trailing LF.
  EXPECT_EQ(At(text, all.size(), QAccessible::LineBoundary),
            (TPiece{shown[3], fourth, int(all.size())}));
  TPiece before;
  before.Text =
      text->textBeforeOffset(third + 2, QAccessible::LineBoundary, &before.Start, &before.End);
  EXPECT_EQ(before, (TPiece{shown[1] + "\n", second, third}));
  TPiece after;
  after.Text = text->textAfterOffset(second, QAccessible::LineBoundary, &after.Start, &after.End);
  EXPECT_EQ(after, (TPiece{shown[2] + "\n", third, fourth}));
  // There is no line after the last one.
  after.Text = text->textAfterOffset(fourth, QAccessible::LineBoundary, &after.Start, &after.End);
  EXPECT_TRUE(after.Text.isEmpty());

  const int word = second + int(shown[1].indexOf(QStringLiteral("Gr")));
  // Offset word + 2 falls inside the word, which is read with its non-ASCII letters whole.
  EXPECT_EQ(At(text, word + 2, QAccessible::WordBoundary).Text, QStringLiteral("Gr\u00fc\u00dfe"));
  EXPECT_EQ(At(text, word, QAccessible::CharBoundary),
            (TPiece{QStringLiteral("G"), word, word + 1}));
  // With no boundary, any offset gives the whole text.
  EXPECT_EQ(At(text, 3, QAccessible::NoBoundary).Text, all);
}

// After Clear the text starts again from nothing; nothing of the old lines is read.
TEST(LogDispAccessible, ClearStartsTheTextAgain) {
  TqrvLogDisp log;
  for (int i = 0; i < 50; ++i)
    log.AddLine(QStringLiteral("a fairly long line number %1").arg(i), clBlue);
  QAccessibleTextInterface* text = TextOf(log);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(At(text, text->characterCount() - 1, QAccessible::LineBoundary).Text,
            QStringLiteral("a fairly long line number 49"));
  // The interface taken before Clear is still used, so it must reflect the cleared log.
  log.Clear();
  EXPECT_EQ(text->characterCount(), 0);
  log.AddLine(QStringLiteral("one"), clBlue);
  log.AddLine(QStringLiteral("two"), clBlue);
  EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("one\ntwo"));
  // In "one\ntwo", "two" starts at 4 and ends at 7, so offset 5 finds it.
  EXPECT_EQ(At(text, 5, QAccessible::LineBoundary), (TPiece{QStringLiteral("two"), 4, 7}));
}

// Characters are placed where they are painted, and a point finds its character again.
TEST(LogDispAccessible, CharacterRectsMatchTheVisibleLines) {
  TqrvLogDisp log;
  // Ten lines in a view four lines high must scroll, so the top visible line is past 0, which the
  // test asserts.
  log.resize(300, 4 * log.LineHeight() + log.frameWidth() * 2);
  for (int i = 0; i < 10; ++i) log.AddLine(QStringLiteral("line %1").arg(i), clBlack);
  log.show();
  QAccessibleTextInterface* text = TextOf(log);
  ASSERT_NE(text, nullptr);
  const int top = log.TopLine();
  ASSERT_GT(top, 0);
  // Line top + 1 is the second visible row, so its characters sit one line height below the top of
  // the viewport, in screen coordinates.
  const int offset = int(log.LineCharacterStart(top + 1)) + 2;
  const QRect rect = text->characterRect(offset);
  ASSERT_TRUE(rect.isValid());
  EXPECT_EQ(rect.top(), log.viewport()->mapToGlobal(QPoint(0, log.LineHeight())).y());
  EXPECT_EQ(text->offsetAtPoint(rect.center()), offset);

  // Asking for offsets 0 to 3 scrolls the first line back to the top.
  text->scrollToSubstring(0, 3);
  EXPECT_EQ(log.TopLine(), 0);
}
