/*
 * Paints the local explorer's items with three additions: a forced selected look for one
 * highlighted row, half opacity for rows whose path is in the cut set, and compare marks before
 * the name. The highlight is held as a persistent index of column 0, so every column of that row
 * is drawn selected and the mark follows the row when the model moves it. Changed tells the view
 * to repaint.
 */
#include "ui/local/LocalItemDelegate.h"

#include <QPainter>

#include "ui/widgets/CompareMarks.h"
#include "ui/widgets/ItemTextFit.h"

TLocalItemDelegate::TLocalItemDelegate(TPathOf pathOf, QObject* parent)
    : QStyledItemDelegate(parent), m_pathOf(std::move(pathOf)) {}

void TLocalItemDelegate::SetHighlight(const QModelIndex& index) {
  // Comparing column-0 indexes makes moving to another cell of the same row a no-op, so repeated
  // drag-over calls emit no repaint.
  if (QModelIndex(m_highlight) == index.siblingAtColumn(0)) return;
  m_highlight = index.siblingAtColumn(0);
  Q_EMIT Changed();
}

bool TLocalItemDelegate::IsCut(const QModelIndex& index) const {
  // The empty check skips calling the path function for every painted cell when nothing is cut.
  return !m_cutPaths.isEmpty() && m_cutPaths.contains(m_pathOf(index.siblingAtColumn(0)));
}

void TLocalItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  if (m_highlight.isValid() && index.siblingAtColumn(0) == QModelIndex(m_highlight)) {
    opt.state |= QStyle::State_Selected;
  }
  const bool cut = IsCut(index);
  if (cut) painter->setOpacity(0.5);
  QStyledItemDelegate::paint(painter, opt, index);
  // Opacity is set back so later painting on the same painter is not faded.
  if (cut) painter->setOpacity(1.0);
}

bool TLocalItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
    QStyleOptionViewItem item = option;
    // Filling the option first makes the measured text include the compare marks, as paint draws
    // them.
    initStyleOption(&item, index);
    if (ItemTextFit::ShowWholeText(event, view, item)) return true;
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void TLocalItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // The compare marks before the name, so they show in every view style.
  const QString marks = index.data(kCompareMarkRole).toString();
  // For example, marks "=" and name "a.txt" give "=  a.txt".
  if (!marks.isEmpty()) option->text = marks + QStringLiteral("  ") + option->text;
}
