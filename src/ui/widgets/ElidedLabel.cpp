/*
 * Draws one line of text, cut at the right with an ellipsis to the width it is given, while the
 * whole text stays in its tool tip and accessible description.
 */
#include "ui/widgets/ElidedLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TElidedLabel::TElidedLabel(QWidget* parent) : QWidget(parent) {
  // An ignored width lets layouts shrink it below its full text width, which is when elision
  // shows; minimumSizeHint allows a width of zero.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TElidedLabel::setText(const QString& text) {
  // An unchanged text skips the relayout and the repaint.
  if (text == m_text) return;
  m_text = text;
  setToolTip(text);
  // Painted by hand: a screen reader reads the whole text from the description.
  setAccessibleDescription(text);
  updateGeometry();
  update();
}

QString TElidedLabel::ShownText() const {
  return fontMetrics().elidedText(m_text, Qt::ElideRight, contentsRect().width());
}

QSize TElidedLabel::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return QSize(metrics.horizontalAdvance(m_text), metrics.height()).grownBy(contentsMargins());
}

QSize TElidedLabel::minimumSizeHint() const {
  return QSize(0, fontMetrics().height()).grownBy(contentsMargins());
}

void TElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  style()->drawItemText(&painter, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, option.palette,
                        isEnabled(), ShownText(), foregroundRole());
}
