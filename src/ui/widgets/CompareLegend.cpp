#include "ui/widgets/CompareLegend.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

#include "ui/widgets/CompareMarks.h"

namespace {

// The marks one list shows: never the other side's only-here mark.
QList<quint8> ShownMarks(bool localSide) {
  QList<quint8> marks;
  for (const quint8 mark : TCompareMarks::kAllMarks) {
    if (mark != (localSide ? TCompareMarks::OnlyRemote : TCompareMarks::OnlyLocal)) marks << mark;
  }
  return marks;
}

}  // namespace

TCompareLegend::TCompareLegend(bool localSide, QWidget* parent)
    : QFrame(parent), m_localSide(localSide) {
  setObjectName(QStringLiteral("CompareLegend"));
  setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 1, 4, 1);
  // One wrapped text: a narrow window gets more lines, never a cut word, and is never widened.
  m_label = new QLabel(this);
  m_label->setObjectName(QStringLiteral("CompareLegendText"));
  m_label->setWordWrap(true);
  m_label->setTextFormat(Qt::RichText);
  m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(m_label);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
  setAccessibleName(tr("Compare legend"));
  Fill();
}

QStringList TCompareLegend::MarkTexts() const {
  QStringList texts;
  for (const quint8 mark : ShownMarks(m_localSide)) {
    texts << QStringLiteral("%1 %2").arg(TCompareMarks::Symbol(mark, m_localSide),
                                         TCompareMarks::Word(mark));
  }
  return texts;
}

void TCompareLegend::Fill() {
  const QColor base = palette().color(QPalette::Base);
  const QColor text = palette().color(QPalette::Text);
  QStringList items;
  const QList<quint8> marks = ShownMarks(m_localSide);
  const QStringList texts = MarkTexts();
  for (qsizetype i = 0; i < marks.size(); ++i) {
    // Each item stays on one line; the breaks fall between the items.
    QString words = texts[i].toHtmlEscaped();
    words.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    items << QStringLiteral("<span style=\"background-color:%1; color:%2\">&nbsp;%3&nbsp;</span>")
                 .arg(TCompareMarks::Tint(marks[i], base).name(), text.name(), words);
  }
  if (!m_note.isEmpty()) items << m_note.toHtmlEscaped();
  m_label->setText(items.join(QStringLiteral(" &nbsp; ")));
  setAccessibleDescription(Text());
  setToolTip(Text().replace(QStringLiteral("; "), QStringLiteral("\n")));
}

void TCompareLegend::SetNote(const QString& text) {
  m_note = text;
  Fill();
}

QString TCompareLegend::Note() const {
  return m_note;
}

QString TCompareLegend::Text() const {
  QStringList parts = MarkTexts();
  if (!m_note.isEmpty()) parts << m_note;
  return parts.join(QStringLiteral("; "));
}

void TCompareLegend::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  // The tints are mixed from the palette and written into the text.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LanguageChange) {
    if (m_label) Fill();
  }
}
