/*
 * Keeps each window command together with its enable rule, its command and an optional checked
 * rule. The rules are evaluated whenever the thread's event dispatcher is about to block, and
 * again by Execute just before a command runs. Clicks on an action reach Execute through
 * Triggered. UpdateEntry is the one place that writes the enabled and checked state back to the
 * QAction. The free helpers build actions whose hint is split into tool tip and status tip, and
 * fill menus or tool bars.
 */
#include "ui/widgets/ActionList.h"

#include <QWidget>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>

TActionList::TActionList(QObject* parent) : QObject(parent) {
  // When the current thread has no dispatcher yet, nothing connects, and rules then run only
  // through UpdateActions, IsEnabled or Execute.
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TActionList::UpdateActions);
  }
}

TActionList::~TActionList() = default;

QAction* TActionList::Add(QAction* action, TRule rule, TExecute execute, TRule checked) {
  m_entries.push_back(Entry{action, std::move(rule), std::move(execute), std::move(checked)});
  connect(action, &QAction::triggered, this, [this, action] { Triggered(action); });
  // Not evaluated here: rules usually read widgets the window creates after its actions.
  return action;
}

// Linear search that returns the first entry for the action. The pointer is valid only until
// m_entries grows, which is why Execute copies the command and looks the entry up again.
TActionList::Entry* TActionList::Find(QAction* action) {
  for (Entry& entry : m_entries) {
    if (entry.action == action) return &entry;
  }
  return nullptr;
}

bool TActionList::UpdateEntry(Entry& entry) {
  // The QPointer becomes null once the action is deleted; its entry stays in the list but is
  // skipped and counts as disabled.
  if (entry.action.isNull()) return false;
  const bool enabled = !entry.rule || entry.rule();
  // Sets the state only when it differs, so an idle pass that changes nothing emits no changed
  // signals.
  if (entry.action->isEnabled() != enabled) entry.action->setEnabled(enabled);
  if (entry.checked) {
    const bool checked = entry.checked();
    if (entry.action->isChecked() != checked) {
      const QSignalBlocker block(entry.action);
      entry.action->setChecked(checked);
    }
  }
  return enabled;
}

void TActionList::UpdateActions() {
  // A rule may process events (a modal dialog, a nested loop); never re-enter.
  if (m_updating) return;
  m_updating = true;
  // Indexed rather than range-for, so entries added by a rule during the pass do not invalidate
  // the loop and are evaluated too.
  for (std::size_t i = 0; i < m_entries.size(); ++i) UpdateEntry(m_entries[i]);
  m_updating = false;
}

bool TActionList::IsEnabled(QAction* action) {
  Entry* entry = Find(action);
  return entry != nullptr && UpdateEntry(*entry);
}

bool TActionList::Execute(QAction* action) {
  Entry* entry = Find(action);
  if (entry == nullptr || !UpdateEntry(*entry)) return false;
  // Copy: the command may add actions and move the entries.
  const TExecute execute = entry->execute;
  if (execute) execute();
  if (Entry* after = Find(action)) UpdateEntry(*after);
  return true;
}

void TActionList::Triggered(QAction* action) {
  Entry* entry = Find(action);
  if (entry == nullptr) return;
  // Qt has already flipped a checkable action before triggered arrives, so this flips it back. For
  // example, an unchecked action that is clicked shows checked, is reset to unchecked, its command
  // runs, and the UpdateEntry in Execute then sets whatever the checked rule returns.
  if (entry->checked) {
    // A check button flips its own state on a click; the rule owns the state.
    const QSignalBlocker block(action);
    action->setChecked(!action->isChecked());
  }
  Execute(action);
}

QAction* NewAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                   const QIcon& icon) {
  auto* action = new QAction(icon, caption, parent);
  action->setObjectName(QLatin1String(name));
  // The hint is split at its first bar: "Copy|Copies the selection" gives the tool tip "Copy" and
  // the status tip "Copies the selection". Without a bar, both get the whole hint.
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  action->setToolTip(bar < 0 ? hint : hint.left(bar));
  action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
  return action;
}

QAction* NewWindowAction(QWidget* window, const char* name, const QString& caption,
                         const QString& hint, const QIcon& icon, const QKeySequence& key) {
  QAction* action = NewAction(window, name, caption, hint, icon);
  if (!key.isEmpty()) action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  window->addAction(action);
  return action;
}

void AddActions(QWidget* menu, std::initializer_list<QAction*> actions) {
  for (QAction* action : actions) {
    // The separator QAction is a child of the menu widget, which therefore owns it.
    if (action == nullptr) {
      auto* separator = new QAction(menu);
      separator->setSeparator(true);
      menu->addAction(separator);
    } else {
      menu->addAction(action);
    }
  }
}
