#pragma once

#include <QPersistentModelIndex>
#include <QSet>
#include <QStyledItemDelegate>
#include <functional>

// Draws the local explorer's items with two marks of their own: the highlight of a command
// target or drop target (drawn as a selected item), and the faded look of items cut to the
// clipboard.
class TLocalItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // `pathOf` gives an index's file-system path, for the cut mark.
  using TPathOf = std::function<QString(const QModelIndex&)>;
  TLocalItemDelegate(TPathOf pathOf, QObject* parent = nullptr);

  QModelIndex Highlight() const { return m_highlight; }
  void SetHighlight(const QModelIndex& index);
  void SetCutPaths(const QSet<QString>& paths) { m_cutPaths = paths; }
  bool IsCut(const QModelIndex& index) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // A cell whose text is cut shows the whole text as its tool tip.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 Q_SIGNALS:
  void Changed();

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  TPathOf m_pathOf;
  QPersistentModelIndex m_highlight;
  QSet<QString> m_cutPaths;
};
