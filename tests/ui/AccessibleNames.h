#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>
#include <QWidget>
#include <functional>

// What a screen reader would meet without a name: every visible control of `window` whose role
// needs one (trees, lists, tables, tool bars, buttons, fields, boxes, tabs) and whose accessible
// name is empty. Each entry reads "<role> <object name> (<class>)" so a failure says where.
inline QStringList UnnamedAccessibleControls(QWidget* window) {
  static const QList<QAccessible::Role> kNeedsName = {
      QAccessible::Tree,        QAccessible::List,          QAccessible::Table,
      QAccessible::ToolBar,     QAccessible::PushButton,    QAccessible::CheckBox,
      QAccessible::RadioButton, QAccessible::ComboBox,      QAccessible::EditableText,
      QAccessible::SpinBox,     QAccessible::Slider,        QAccessible::PageTabList,
      QAccessible::ButtonMenu,  QAccessible::ButtonDropDown};
  QStringList unnamed;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    if (node == nullptr || !node->isValid() || node->state().invisible) return;
    if (kNeedsName.contains(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty()) {
      QObject* object = node->object();
      unnamed << QStringLiteral("role %1 %2 (%3)")
                     .arg(int(node->role()))
                     .arg(object != nullptr ? object->objectName() : QStringLiteral("?"),
                          object != nullptr ? QString::fromLatin1(object->metaObject()->className())
                                            : QStringLiteral("?"));
    }
    // Items of views (rows, cells) are named by their texts; only the widgets are checked.
    if (node->role() == QAccessible::Tree || node->role() == QAccessible::List ||
        node->role() == QAccessible::Table)
      return;
    for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
  };
  walk(QAccessible::queryAccessibleInterface(window));
  return unnamed;
}
