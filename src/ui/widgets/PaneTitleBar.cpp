#include "ui/widgets/PaneTitleBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include "ui/widgets/DesktopColors.h"

TPaneTitleBar::TPaneTitleBar(const QString& text, QWidget* parent)
    : QLabel(text, parent), m_color(clInactiveCaption) {
  setAutoFillBackground(true);
  setTextFormat(Qt::PlainText);
  setMargin(2);
  QFont bold;  // only the weight is its own: face and size follow the window
  bold.setBold(true);
  setFont(bold);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  SetBarColor(m_color);
}

void TPaneTitleBar::SetBarColor(TColor color) {
  m_color = color;
  const QScopedValueRollback<bool> colouring(m_colouring, true);
  QPalette p = palette();
  const QColor bar = TColorToQColor(color);
  p.setColor(QPalette::Window, bar);
  // The theme's text on its highlight where readable; a light bar gets dark text.
  p.setColor(QPalette::WindowText, ReadableTextOn(bar, palette().color(QPalette::HighlightedText)));
  setPalette(p);
}

void TPaneTitleBar::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  // A new theme: the system colours are looked up again.
  if (event->type() == QEvent::PaletteChange && !m_colouring) SetBarColor(m_color);
}

void TPaneTitleBar::paintEvent(QPaintEvent* event) {
  // A title wider than its pane (a deep path, a large font) ends in an ellipsis instead of
  // being cut off mid-letter.
  const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
  if (shown == text()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(area, int(alignment()) | Qt::TextSingleLine, shown);
}

void TPaneTitleBar::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) Q_EMIT Pressed();
}

void TPaneTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) Q_EMIT DoubleClicked();
}
