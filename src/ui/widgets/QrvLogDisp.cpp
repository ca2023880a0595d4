/*
 * Keeps the log's lines in one UTF-8 byte buffer with an offset and a colour per line, paints only
 * the rows a paint event exposes below the top line, and scrolls to the end as lines arrive. The
 * vertical bar's value is a line index. UpdateScrollRange must run after anything that changes the
 * line count, font or frame, so that the bar's range and m_topLine stay within the last page. A
 * second measure, in UTF-16 units of the lines joined with LF, feeds the accessibility events; its
 * per-line starts are built lazily.
 */
#include "ui/widgets/QrvLogDisp.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "core/common/ControlChars.h"
#include "core/common/LogLineKind.h"
#include "ui/widgets/DesktopColors.h"
#include "ui/widgets/LogDispAccessible.h"
#include "ui/widgets/ReadableColors.h"

TqrvLogDisp::TqrvLogDisp(QWidget* parent) : QAbstractScrollArea(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setBackgroundRole(QPalette::Base);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // A bar step is one line, since the bar's values are top-line indices.
  verticalScrollBar()->setSingleStep(1);
  resize(200, 150);
  UpdateScrollRange();
  InstallLogDispAccessibility();
  setAccessibleName(tr("Log"));
}

int TqrvLogDisp::LineHeight() const {
  // At least 1, so PageLines and paintEvent never divide by zero.
  return std::max(1, fontMetrics().height());
}

int TqrvLogDisp::PageLines() const {
  // The frame, not the viewport: a hidden control's viewport is laid out only when shown.
  return contentsRect().height() / LineHeight();
}

QString TqrvLogDisp::Line(int index) const {
  const auto i = static_cast<std::size_t>(index);
  const qint64 begin = m_offsets[i];
  // The last line has no next offset and runs to the end of the buffer.
  const qint64 end = i + 1 < m_offsets.size() ? m_offsets[i + 1] : m_text.size();
  return QString::fromUtf8(m_text.constData() + begin, end - begin);
}

int TqrvLogDisp::AddLine(const QString& text, TColor color) {
  // Server text may hold line breaks and escapes: shown escaped, one line stays one line
  // (a server cannot forge lines of its own), on the screen, on the clipboard and for a
  // screen reader.
  const QString shown = EscapedControls(text);
  // Where the new line's text starts in the LF-joined text, before its separating LF is counted.
  // For example, after "ab", adding "cde" gives end 2 and a count of 2 + 1 + 3 = 6, and the screen
  // reader is told of "\ncde" at 2.
  const qint64 end = m_characterCount;
  const bool first = m_colors.empty();
  m_offsets.push_back(m_text.size());
  m_colors.push_back(color);
  m_text.append(shown.toUtf8());
  m_characterCount = end + (first ? 0 : 1) + shown.size();
  NotifyAppended(end, first, shown);
  UpdateScrollRange();
  const int count = LineCount();
  const int page = PageLines();
  if (count - 1 >= page && page > 0) {
    ScrollTo(count - page);
  } else {
    viewport()->update();
  }
  return count - 1;
}

void TqrvLogDisp::Clear() {
  // Reported before the buffers are emptied. CR LF becomes LF so the removed text matches the
  // LF-joined counting used by LineCharacterStart.
  if (QAccessible::isActive() && m_characterCount > 0) {
    QString all = Text();
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QAccessibleTextRemoveEvent event(this, 0, all);
    QAccessible::updateAccessibility(&event);
  }
  m_text.clear();
  m_offsets.clear();
  m_colors.clear();
  // Shrinking returns the memory, which MemoryBytes reports as capacity.
  m_offsets.shrink_to_fit();
  m_colors.shrink_to_fit();
  m_characterCount = 0;
  m_characterStarts = {};
  m_topLine = 0;
  UpdateScrollRange();
  viewport()->update();
}

QString TqrvLogDisp::Text() const {
  QString text;
  // A UTF-8 byte count is never below the UTF-16 length, so this reserves enough, plus two units
  // per line for CR LF.
  text.reserve(static_cast<qsizetype>(m_text.size() + 2 * m_offsets.size()));
  for (int i = 0; i < LineCount(); ++i) {
    if (i > 0) text += QStringLiteral("\r\n");
    text += Line(i);
  }
  return text;
}

QColor TqrvLogDisp::ShownColor(TColor color) const {
  const auto known = m_shownColors.constFind(color);
  if (known != m_shownColors.cend()) return *known;
  const QPalette& colors = palette();
  // Each result is cached per colour until a palette change clears the cache.
  const QColor wanted = color == clBlack ? colors.color(QPalette::Text) : TColorToQColor(color);
  const QColor shown = ReadableColor(wanted, {colors.color(QPalette::Base)});
  m_shownColors.insert(color, shown);
  return shown;
}

qint64 TqrvLogDisp::LineCharacterStart(int index) const {
  if (index <= 0) return 0;
  if (index >= LineCount()) return m_characterCount;
  // Counted once per line, and only for what a screen reader asked.
  while (m_characterStarts.size() <= static_cast<std::size_t>(index)) {
    const std::size_t next = m_characterStarts.size();
    // Each start is the previous start plus that line's length plus one LF. For "ab" and "cde" the
    // starts are 0 and 3.
    m_characterStarts.push_back(
        next == 0 ? 0 : m_characterStarts[next - 1] + Line(static_cast<int>(next) - 1).size() + 1);
  }
  return m_characterStarts[static_cast<std::size_t>(index)];
}

int TqrvLogDisp::LineAtCharacter(qint64 offset) const {
  if (LineCount() == 0 || offset <= 0) return 0;
  if (offset >= m_characterCount) return LineCount() - 1;
  LineCharacterStart(LineCount() - 1);
  const auto after = std::upper_bound(m_characterStarts.begin(), m_characterStarts.end(), offset);
  return static_cast<int>(after - m_characterStarts.begin()) - 1;
}

void TqrvLogDisp::NotifyAppended(qint64 end, bool first, const QString& line) {
  if (!QAccessible::isActive()) return;
  QAccessibleTextInsertEvent event(this, static_cast<int>(end),
                                   first ? line : QStringLiteral("\n") + line);
  QAccessible::updateAccessibility(&event);
}

void TqrvLogDisp::CopyToClipboard() const {
  QApplication::clipboard()->setText(Text());
}

qint64 TqrvLogDisp::MemoryBytes() const {
  // Capacities, not sizes, so memory reserved but unused counts too.
  return m_text.capacity() + static_cast<qint64>(m_offsets.capacity() * sizeof(qint64) +
                                                 m_colors.capacity() * sizeof(TColor) +
                                                 m_characterStarts.capacity() * sizeof(qint64));
}

void TqrvLogDisp::SetBorderStyle(TBorderStyle style) {
  m_borderStyle = style;
  // The frame changes the contents rect and so the page size, hence the range update.
  setFrameStyle(style == TBorderStyle::bsSingle ? (QFrame::StyledPanel | QFrame::Sunken)
                                                : QFrame::NoFrame);
  UpdateScrollRange();
}

void TqrvLogDisp::SetLeftMargin(int margin) {
  m_leftMargin = margin;
  viewport()->update();
}

void TqrvLogDisp::UpdateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  const int count = LineCount();
  const int page = std::max(1, PageLines());
  // The bar's maximum is the last possible first line: (count - 1) - page + 1.
  const int maximum = std::max(0, count - page);
  // Blocked so that setting the range and value does not reach scrollContentsBy and from there
  // ScrollTo.
  const QSignalBlocker block(bar);
  bar->setRange(0, maximum);
  bar->setPageStep(page);
  bar->setEnabled(count > page);
  m_topLine = std::clamp(m_topLine, 0, maximum);
  bar->setValue(m_topLine);
}

void TqrvLogDisp::ScrollTo(int topLine) {
  topLine = std::clamp(topLine, 0, std::max(0, LineCount() - std::max(1, PageLines())));
  if (topLine == m_topLine) {
    viewport()->update();
    return;
  }
  const int old = m_topLine;
  m_topLine = topLine;
  {
    const QSignalBlocker block(verticalScrollBar());
    verticalScrollBar()->setValue(topLine);
  }
  const int distance = old - topLine;
  if (std::abs(distance) < PageLines()) {
    viewport()->scroll(0, distance * LineHeight());
  }
  viewport()->update();
}

void TqrvLogDisp::scrollContentsBy(int, int) {
  // The pixel deltas are ignored; the bar's value is taken as the new top line.
  ScrollTo(verticalScrollBar()->value());
}

void TqrvLogDisp::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

void TqrvLogDisp::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // A new font changes the line height and so the page size.
  if (event->type() == QEvent::FontChange) {
    UpdateScrollRange();
    viewport()->update();
  } else if (event->type() == QEvent::PaletteChange) {
    m_shownColors.clear();
    viewport()->update();
  }
}

void TqrvLogDisp::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const int lineHeight = LineHeight();
  const int ascent = fontMetrics().ascent();
  const int count = LineCount();
  // One line more than the page, so a partly visible last line is drawn too.
  const int first = m_topLine + std::max(0, event->rect().top() / lineHeight);
  const int last = std::min(count - 1, m_topLine + event->rect().bottom() / lineHeight);
  for (int index = first; index <= last; ++index) {
    painter.setPen(ShownColor(LineColor(index)));
    const int y = (index - m_topLine) * lineHeight;
    // y is the top of the row; the text is placed on its baseline.
    painter.drawText(m_leftMargin, y + ascent, Line(index));
  }
}

bool DisplayLogLine(const QString& line, TqrvLogDisp& log,
                    const std::function<void(const QString&)>& setStatusText) {
  // Status lines never reach the log. They are dropped when no status handler is given.
  if (IsStatusLine(line)) {
    if (setStatusText) setStatusText(StatusLineText(line));
    return false;
  }
  log.AddLine(line, LogLineColor(line));
  return true;
}
