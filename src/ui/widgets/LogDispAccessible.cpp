/*
 * Exposes the custom-painted log to assistive technology through Qt's accessible text interface. A
 * factory, installed once, gives each TqrvLogDisp a TLogDispAccessible. Its text calls map flat
 * character offsets onto the log's lines through LineAtCharacter and LineCharacterStart, with
 * every line but the last followed by one LF. Piece finds the span of a boundary type around an
 * offset, and the at, before, after and attribute queries build on it. Screen queries go through
 * the log's viewport, top line and line height.
 */
#include "ui/widgets/LogDispAccessible.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <limits>

#include "ui/widgets/QrvLogDisp.h"

namespace {

// The interface counts in int and the log in qint64, so larger values stop at INT_MAX instead of
// wrapping.
int ClampedInt(qint64 value) {
  return static_cast<int>(std::min<qint64>(value, std::numeric_limits<int>::max()));
}

QAccessibleInterface* LogDispFactory(const QString& className, QObject* object) {
  // Matches by class name; returning null for anything else leaves that object to Qt's other
  // factories.
  if (className == QLatin1String("TqrvLogDisp") && object != nullptr && object->isWidgetType()) {
    return new TLogDispAccessible(static_cast<TqrvLogDisp*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallLogDispAccessibility() {
  // The static initialiser runs once however often this is called, so the factory is never
  // registered twice.
  static const bool installed = [] {
    QAccessible::installFactory(LogDispFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

TLogDispAccessible::TLogDispAccessible(TqrvLogDisp* log)
    : QAccessibleWidget(log, QAccessible::EditableText) {}

TqrvLogDisp* TLogDispAccessible::Log() const {
  return static_cast<TqrvLogDisp*>(widget());
}

void* TLogDispAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The text interface is a base of this same object, so the cast returns this.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TLogDispAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  state.multiLine = true;
  state.selectableText = true;
  return state;
}

// There is never a selection, so every index reports the empty range 0..0.
void TLogDispAccessible::selection(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
}

int TLogDispAccessible::characterCount() const {
  return ClampedInt(Log()->CharacterCount());
}

QString TLogDispAccessible::text(int startOffset, int endOffset) const {
  const TqrvLogDisp* log = Log();
  const int count = characterCount();
  // The range is clamped into the text with the end kept at or after the start, e.g. text(-5, 3)
  // of a 10-character log reads 0..3.
  startOffset = std::clamp(startOffset, 0, count);
  endOffset = std::clamp(endOffset, startOffset, count);
  QString result;
  if (startOffset == endOffset) return result;
  result.reserve(endOffset - startOffset);
  // Starts at the line that holds the start offset and walks forward until a line begins at or
  // past the end.
  for (int index = log->LineAtCharacter(startOffset); index < log->LineCount(); ++index) {
    const qint64 lineStart = log->LineCharacterStart(index);
    if (lineStart >= endOffset) break;
    QString line = log->Line(index);
    // Each line but the last carries its LF, so the offsets here match the line starts.
    if (index + 1 < log->LineCount()) line += QLatin1Char('\n');
    // Cuts this line's share of the range: with range 8..15 and a line starting at 5 with 6
    // characters plus LF, from is 3 and to is 7, giving its last three characters and the LF.
    const qint64 from = std::max<qint64>(startOffset - lineStart, 0);
    const qint64 to = std::min<qint64>(endOffset - lineStart, line.size());
    result += QStringView(line).mid(from, to - from);
  }
  return result;
}

std::pair<int, int> TLogDispAccessible::Piece(int offset,
                                              QAccessible::TextBoundaryType type) const {
  const TqrvLogDisp* log = Log();
  const int count = characterCount();
  // An empty log has no piece, so every boundary gives 0..0.
  if (count == 0) return {0, 0};
  offset = std::clamp(offset, 0, count);
  if (type == QAccessible::NoBoundary) return {0, count};
  const int index = log->LineAtCharacter(offset);
  const int lineStart = ClampedInt(log->LineCharacterStart(index));
  // A line's piece runs to the next line's start and so includes its LF; the last line runs to the
  // end of the text.
  const int lineEnd = index + 1 < log->LineCount()
                          ? ClampedInt(log->LineCharacterStart(index + 1))  // after the LF
                          : count;
  if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
    return {lineStart, lineEnd};
  }
  if (type == QAccessible::CharBoundary) {
    // An offset at the end of the text gives the last character: offset 10 of 10 gives 9..10.
    const int end = std::min(offset + 1, count);
    return {std::min(offset, count - 1), end};
  }
  // Words and sentences never run across lines of a log.
  const QString line = log->Line(index);
  const QTextBoundaryFinder::BoundaryType finderType =
      type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence;
  QTextBoundaryFinder finder(finderType, line);
  // An offset on the LF lies past the line's text, so it is held to the line's length.
  const int inLine = std::min(offset - lineStart, static_cast<int>(line.size()));
  finder.setPosition(inLine);
  // An offset on a boundary starts the piece there, otherwise the previous boundary does; the
  // position is set again because the backward search moved it.
  int from = finder.isAtBoundary() ? inLine : finder.toPreviousBoundary();
  finder.setPosition(inLine);
  int to = finder.toNextBoundary();
  // The finder answers -1 when no boundary lies that way; the piece then runs to the line's start
  // or end.
  if (from < 0) from = 0;
  if (to < 0) to = static_cast<int>(line.size());
  return {lineStart + from, lineStart + to};
}

QString TLogDispAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  const auto [from, to] = Piece(offset, boundaryType);
  *startOffset = from;
  *endOffset = to;
  return text(from, to);
}

QString TLogDispAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
  const int at = Piece(offset, boundaryType).first;
  // Nothing lies before the first piece, and the whole text has no neighbour; both answer -1
  // offsets and no text.
  if (at <= 0 || boundaryType == QAccessible::NoBoundary) {
    *startOffset = *endOffset = -1;
    return {};
  }
  // The piece before is the one that holds the character just before this piece's start.
  return textAtOffset(at - 1, boundaryType, startOffset, endOffset);
}

QString TLogDispAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
  const int after = Piece(offset, boundaryType).second;
  // At the end of the text there is no next piece.
  if (after >= characterCount() || boundaryType == QAccessible::NoBoundary) {
    *startOffset = *endOffset = -1;
    return {};
  }
  return textAtOffset(after, boundaryType, startOffset, endOffset);
}

QRect TLogDispAccessible::characterRect(int offset) const {
  const TqrvLogDisp* log = Log();
  // Offsets outside the text, the end included, have no rectangle.
  if (offset < 0 || offset >= characterCount()) return {};
  const int index = log->LineAtCharacter(offset);
  const int column = offset - ClampedInt(log->LineCharacterStart(index));
  const QString line = log->Line(index);
  const QFontMetrics metrics = log->fontMetrics();
  const int x = log->LeftMargin() + metrics.horizontalAdvance(line.left(column));
  // An offset on a line's LF has no glyph, so it gets the average character width.
  const int width = column < line.size() ? metrics.horizontalAdvance(line.mid(column, 1))
                                         : metrics.averageCharWidth();
  // y counts from the first visible line, so a line above it gets a negative y.
  const int y = (index - log->TopLine()) * log->LineHeight();
  const QPoint topLeft = log->viewport()->mapToGlobal(QPoint(x, y));
  return QRect(topLeft, QSize(width, log->LineHeight()));
}

int TLogDispAccessible::offsetAtPoint(const QPoint& point) const {
  const TqrvLogDisp* log = Log();
  const QPoint local = log->viewport()->mapFromGlobal(point);
  // Points outside the viewport, or on an empty log, hit no character.
  if (!log->viewport()->rect().contains(local) || log->LineCount() == 0) return -1;
  const int index = log->TopLine() + local.y() / log->LineHeight();
  if (index >= log->LineCount()) return -1;
  const QString line = log->Line(index);
  const QFontMetrics metrics = log->fontMetrics();
  int x = log->LeftMargin();
  // Adds character widths until they pass the point's x; a point right of the line's last
  // character hits nothing.
  for (int column = 0; column < line.size(); ++column) {
    x += metrics.horizontalAdvance(line.at(column));
    if (local.x() < x) return ClampedInt(log->LineCharacterStart(index) + column);
  }
  return -1;
}

void TLogDispAccessible::scrollToSubstring(int startIndex, int) {
  TqrvLogDisp* log = Log();
  const int index = log->LineAtCharacter(startIndex);
  // Scrolls only when the line lies outside the shown page, so a visible target leaves the view
  // where it is.
  if (index < log->TopLine() || index >= log->TopLine() + log->PageLines()) log->ScrollTo(index);
}

QString TLogDispAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  // One colour a line: the line is the run of equal attributes.
  const auto [from, to] = Piece(offset, QAccessible::LineBoundary);
  *startOffset = from;
  *endOffset = to;
  // The attribute string is empty; only the span is reported.
  return {};
}
