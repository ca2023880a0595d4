#include "ui/widgets/PaneTitleBar.h"

#include <QMouseEvent>

#include "ui/widgets/DesktopColors.h"

TPaneTitleBar::TPaneTitleBar(const QString& text, QWidget* parent)
    : QLabel(text, parent), m_color(clInactiveCaption) {
  setAutoFillBackground(true);
  setTextFormat(Qt::PlainText);
  setMargin(2);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  SetBarColor(m_color);
}

void TPaneTitleBar::SetBarColor(TColor color) {
  m_color = color;
  QPalette p = palette();
  p.setColor(QPalette::Window, TColorToQColor(color));
  p.setColor(QPalette::WindowText, Qt::white);
  setPalette(p);
}

void TPaneTitleBar::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) Q_EMIT Pressed();
}

void TPaneTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) Q_EMIT DoubleClicked();
}
