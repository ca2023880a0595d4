/*
 * Configures the two views a file list switches between. ApplyListStyle reshapes the one QListView
 * for styles 0 and 1, or for the list style. SetUpViews gives both views their shared selection,
 * menu and layout settings.
 */
#include "ui/widgets/FileViewStyle.h"

#include <QHeaderView>
#include <QListView>
#include <QStyle>
#include <QTreeView>

namespace FileViewStyle {

void ApplyListStyle(QListView* view, int style) {
  const int small = view->style()->pixelMetric(QStyle::PM_SmallIconSize);
  const int large = view->style()->pixelMetric(QStyle::PM_LargeIconSize);
  // Any value other than 0 or 1, negatives and 3 included, gets the list layout.
  switch (style) {
    case 0:  // large icons
      view->setViewMode(QListView::IconMode);
      view->setFlow(QListView::LeftToRight);
      view->setIconSize(QSize(large, large));
      // Each grid cell is three icons wide and one icon plus two text lines plus 8 pixels tall, so
      // a wrapped name has room for two lines; with 32-pixel icons and 16-pixel lines that is 96
      // by 72.
      view->setGridSize(QSize(large * 3, large + view->fontMetrics().height() * 2 + 8));
      view->setWordWrap(true);
      break;
    case 1:  // small icons
      view->setViewMode(QListView::ListMode);
      view->setFlow(QListView::LeftToRight);
      view->setIconSize(QSize(small, small));
      // An empty QSize clears the grid that large icons left behind, so items size to their own
      // text again.
      view->setGridSize(QSize());
      view->setWordWrap(false);
      break;
    default:  // list
      view->setViewMode(QListView::ListMode);
      view->setFlow(QListView::TopToBottom);
      view->setIconSize(QSize(small, small));
      view->setGridSize(QSize());
      view->setWordWrap(false);
      break;
  }
  // Wrapping is on in every style: with TopToBottom flow the items fill columns, and with
  // LeftToRight flow they fill rows.
  view->setWrapping(true);
  view->setMovement(QListView::Static);
  view->setResizeMode(QListView::Adjust);  // automatic arrangement
  view->setSpacing(style == 0 ? 0 : 1);
}

void SetUpViews(QListView* list, QTreeView* details) {
  for (QAbstractItemView* view :
       {static_cast<QAbstractItemView*>(list), static_cast<QAbstractItemView*>(details)}) {
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
  }
  list->setUniformItemSizes(true);  // large folders lay out in time
  list->setLayoutMode(QListView::Batched);
  list->setBatchSize(2000);
  details->setRootIsDecorated(false);
  details->setItemsExpandable(false);
  details->setUniformRowHeights(true);
  details->setAllColumnsShowFocus(true);
  details->setSortingEnabled(false);
  QHeaderView* header = details->header();
  header->setSectionsClickable(true);
  header->setStretchLastSection(false);
  header->setSectionsMovable(false);
}

}  // namespace FileViewStyle
