#pragma once

#include <QStyledItemDelegate>

// Draws a cell that has a TCarrierListModel::ProgressRole value as a progress bar with the
// cell's text on it; other cells as usual.
class TCarrierProgressDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};
