#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// The object names Tab visits in `window`, starting at the widget that has the focus now and
// ending before it comes round again (at most `limit` steps). Each Tab goes to the widget
// that really has the focus, as a user's key would.
inline QStringList TabOrder(QWidget* window, int limit = 40) {
  QStringList names;
  QWidget* first = QApplication::focusWidget();
  if (first == nullptr || first->window() != window) return names;
  names << first->objectName();
  for (int i = 0; i < limit; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    if (now == nullptr || now == first) break;
    names << now->objectName();
  }
  return names;
}

// `order` turned to start at `name`, so a cycle compares whatever had the focus first.
inline QStringList StartingAt(QStringList order, const QString& name) {
  const qsizetype at = order.indexOf(name);
  if (at <= 0) return order;
  return order.mid(at) + order.mid(0, at);
}
