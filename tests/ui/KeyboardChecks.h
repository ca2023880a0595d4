#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <initializer_list>
#include <string>

// What a keyboard and screen reader user meets in a window: the order Tab walks and the names
// the labels give their fields.

// A list of names as a failure message can show it.
inline std::string Joined(const QStringList& list) {
  return list.join(QLatin1String(", ")).toStdString();
}

// What a screen reader says for a label: without the access key's "&" and the closing colon.
inline QString SpokenLabel(QString text) {
  text.remove(QLatin1Char('&'));
  text = text.trimmed();
  if (text.endsWith(QLatin1Char(':'))) text.chop(1);
  return text;
}

// The object name a focus stop is known by: a spin box's or an editable combo box's inner line
// edit stands for its box.
inline QString FocusStopName(const QWidget* widget) {
  if (widget == nullptr) return QStringLiteral("<none>");
  const QWidget* parent = widget->parentWidget();
  if (parent != nullptr && (widget->objectName().startsWith(QLatin1String("qt_spinbox")) ||
                            qobject_cast<const QComboBox*>(parent) != nullptr))
    return parent->objectName();
  return widget->objectName();
}

// Focuses `first`, then presses Tab `stops` times on whatever really has the focus and returns
// the names met, `first` included: `stops` + 1 names, the last one where Tab wrapped to.
inline QStringList TabWalk(QWidget* first, int stops) {
  first->setFocus(Qt::TabFocusReason);
  QStringList names{FocusStopName(QApplication::focusWidget())};
  for (int i = 0; i < stops; ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) break;
    QTest::keyClick(focus, Qt::Key_Tab);
    names << FocusStopName(QApplication::focusWidget());
  }
  return names;
}

// The names Tab visits in `window`, from the widget that has the focus now until it comes round
// again (at most `limit` steps) or the focus leaves the window.
inline QStringList TabCycle(QWidget* window, int limit = 40) {
  QStringList names;
  QWidget* first = QApplication::focusWidget();
  if (first == nullptr || first->window() != window) return names;
  names << FocusStopName(first);
  for (int i = 0; i < limit; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    if (now == nullptr || now == first || now->window() != window) break;
    names << FocusStopName(now);
  }
  return names;
}

// Object names written as a list of literals.
inline QStringList Names(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* name : names) list << QLatin1String(name);
  return list;
}

// The walk from the first stop back round to it.
inline QStringList Round(const QStringList& stops) {
  return stops + QStringList{stops.first()};
}

// `order` turned to start at `name`, so a cycle compares whatever had the focus first.
inline QStringList StartingAt(QStringList order, const QString& name) {
  const qsizetype at = order.indexOf(name);
  if (at <= 0) return order;
  return order.mid(at) + order.mid(0, at);
}

// Shows the window and waits until it is active, so that focus and Tab work as for a user.
inline bool ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  // The platform window may be active before the application has made it its active window,
  // and focus follows only the latter.
  return QTest::qWaitForWindowActive(window) &&
         QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
}

// Every visible label that names a field (its buddy) is the field's label for a screen reader
// and gives it its text as the accessible name (a combo box is the exception on Linux: Qt names
// it by its item and leaves the label to the relation); every label with an access key has a
// field to go to.
inline void ExpectLabelsNameTheirFields(QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(window)) continue;
    QString text = label->text();
    const bool accessKey = text.remove(QLatin1String("&&")).contains(QLatin1Char('&'));
    SCOPED_TRACE(label->text().toStdString());
    if (label->buddy() == nullptr) {
      EXPECT_FALSE(accessKey) << "an access key that goes nowhere";
      continue;
    }
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(label->buddy());
    ASSERT_NE(field, nullptr);
    bool labelled = false;
    for (const auto& [other, relation] : field->relations(QAccessible::Label))
      labelled = labelled || other->object() == label;
    EXPECT_TRUE(labelled) << label->buddy()->objectName().toStdString();
    if (field->role() == QAccessible::ComboBox) continue;
    EXPECT_EQ(SpokenLabel(field->text(QAccessible::Name)), SpokenLabel(label->text()))
        << label->buddy()->objectName().toStdString();
  }
}
