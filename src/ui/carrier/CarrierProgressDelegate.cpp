/*
 * Paints the running list's Done cell as a progress bar. Cells with a valid ProgressRole value get
 * the item background first, with selection and focus, then a 0-to-100 bar carrying the cell's own
 * display text. Every other cell falls back to the stock painting.
 */
#include "ui/carrier/CarrierProgressDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include "ui/carrier/CarrierListModel.h"

void TCarrierProgressDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  const QVariant progress = index.data(TCarrierListModel::ProgressRole);
  if (!progress.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // The row's selection stays visible behind the bar.
  QStyleOptionViewItem background = option;
  initStyleOption(&background, index);
  // The text is cleared so it is drawn once, on the bar, and not also underneath it.
  background.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

  QStyleOptionProgressBar bar;
  bar.initFrom(widget);
  bar.rect = option.rect.adjusted(1, 1, -1, -1);
  bar.minimum = 0;
  bar.maximum = 100;
  bar.progress = progress.toInt();
  bar.text = index.data(Qt::DisplayRole).toString();
  bar.textVisible = true;
  bar.textAlignment = Qt::AlignCenter;
  bar.state = option.state | QStyle::State_Horizontal;
  style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
}
