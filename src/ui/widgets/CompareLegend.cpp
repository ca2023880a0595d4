/*
 * Lays out one tinted label per compare mark, leaving out the other side's only-here mark,
 * followed by a note label that stretches. Each label keeps its mark as a property. Fill derives
 * each label's text and palette from that mark and the frame's palette. Text joins all the labels
 * for the accessible description and the tool tip. changeEvent repeats Fill when the palette or
 * language changes.
 */
#include "ui/widgets/CompareLegend.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

#include "ui/widgets/CompareMarks.h"

TCompareLegend::TCompareLegend(bool localSide, QWidget* parent)
    : QFrame(parent), m_localSide(localSide) {
  setObjectName(QStringLiteral("CompareLegend"));
  setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 1, 4, 1);
  row->setSpacing(6);
  // A narrow window cuts the bar rather than growing to its width; the tool tip has it all.
  row->setSizeConstraint(QLayout::SetNoConstraint);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  for (const quint8 mark : TCompareMarks::kAllMarks) {
    // Both lists never show the other side's only-here mark.
    if (mark == (localSide ? TCompareMarks::OnlyRemote : TCompareMarks::OnlyLocal)) continue;
    auto* label = new QLabel(this);
    // Storing the mark lets Fill rebuild the text and tint later without holding a separate list
    // of marks.
    label->setProperty("CompareMark", mark);
    label->setAutoFillBackground(true);
    label->setContentsMargins(3, 0, 3, 0);
    row->addWidget(label);
    m_marks << label;
  }
  m_note = new QLabel(this);
  m_note->setObjectName(QStringLiteral("CompareNote"));
  // Stretch 1 gives the note the remaining width and keeps the mark labels at their natural size.
  row->addWidget(m_note, 1);
  setAccessibleName(tr("Compare legend"));
  Fill();
}

void TCompareLegend::Fill() {
  for (QLabel* label : m_marks) {
    const auto mark = quint8(label->property("CompareMark").toUInt());
    label->setText(QStringLiteral("%1 %2").arg(TCompareMarks::Symbol(mark, m_localSide),
                                               TCompareMarks::Word(mark)));
    QPalette colors = label->palette();
    // The tint uses the same Tint function as the list cells, mixed into this frame's Base colour,
    // with the Text colour for the words.
    colors.setColor(QPalette::Window, TCompareMarks::Tint(mark, palette().color(QPalette::Base)));
    colors.setColor(QPalette::WindowText, palette().color(QPalette::Text));
    label->setPalette(colors);
  }
  setAccessibleDescription(Text());
  // Each "; " separated part becomes its own line in the tool tip.
  setToolTip(Text().replace(QStringLiteral("; "), QStringLiteral("\n")));
}

void TCompareLegend::SetNote(const QString& text) {
  m_note->setText(text);
  setAccessibleDescription(Text());
  setToolTip(Text().replace(QStringLiteral("; "), QStringLiteral("\n")));
}

QString TCompareLegend::Note() const {
  return m_note->text();
}

QString TCompareLegend::Text() const {
  QStringList parts;
  for (const QLabel* label : m_marks) parts << label->text();
  // An empty note is left out, so the joined text has no trailing separator.
  if (!m_note->text().isEmpty()) parts << m_note->text();
  return parts.join(QStringLiteral("; "));
}

void TCompareLegend::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LanguageChange) {
    // The label palettes are set explicitly and do not follow by themselves.
    if (!m_marks.isEmpty()) Fill();
  }
}
