#pragma once

#include <QLabel>

#include "core/common/Color.h"

// The title bar above an explorer pane: bold text on a bar colour that tells which pane has the
// focus; a colour from the theme follows a change of theme. A press asks for the focus to move to
// the pane, a double click for its command.
class TPaneTitleBar : public QLabel {
  Q_OBJECT

 public:
  explicit TPaneTitleBar(const QString& text, QWidget* parent = nullptr);

  void SetBarColor(TColor color);
  TColor BarColor() const { return m_color; }

 Q_SIGNALS:
  void Pressed();
  void DoubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TColor m_color;
  bool m_colouring = false;
};
