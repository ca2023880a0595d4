#include "ui/remote/FileListView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>
#include <algorithm>

#include "ui/remote/FileListModel.h"
#include "ui/remote/RemoteItemDelegate.h"

TFileListView::TFileListView(TFileListModel* model, QWidget* parent)
    : QStackedWidget(parent), m_model(model) {
  m_iconView = new QListView(this);
  m_iconView->setObjectName(QStringLiteral("FileListIconView"));
  m_detailsView = new QTreeView(this);
  m_detailsView->setObjectName(QStringLiteral("FileListDetailsView"));
  m_iconView->setModel(model);
  m_detailsView->setModel(model);
  // One selection, whichever style shows it.
  m_iconView->setSelectionModel(m_detailsView->selectionModel());
  auto* delegate =
      new TRemoteItemDelegate(TFileListModel::LinkOverlayRole, TFileListModel::GhostedRole, this);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_iconView),
                                  static_cast<QAbstractItemView*>(m_detailsView)}) {
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setItemDelegate(delegate);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setDragEnabled(false);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
      Q_EMIT ContextMenuRequested(view->viewport()->mapToGlobal(pos), false);
    });
    addWidget(view);
  }
  m_iconView->setUniformItemSizes(true);  // large folders lay out in time
  m_iconView->setLayoutMode(QListView::Batched);
  m_iconView->setBatchSize(2000);
  m_detailsView->setRootIsDecorated(false);
  m_detailsView->setUniformRowHeights(true);
  m_detailsView->setAllColumnsShowFocus(true);
  m_detailsView->setSortingEnabled(false);
  QHeaderView* header = m_detailsView->header();
  header->setSectionsClickable(true);
  header->setStretchLastSection(false);
  header->setSectionsMovable(false);
  for (int c = 0; c < TFileListModel::ColumnCount; ++c) {
    header->resizeSection(c, TFileListModel::ColumnWidth(c));
  }
  connect(header, &QHeaderView::sectionClicked, this, &TFileListView::HeaderClicked);
  SetViewStyle(vsList);
}

QAbstractItemView* TFileListView::View() const {
  return m_style == vsReport ? static_cast<QAbstractItemView*>(m_detailsView)
                             : static_cast<QAbstractItemView*>(m_iconView);
}

QItemSelectionModel* TFileListView::SelectionModel() const {
  return m_detailsView->selectionModel();
}

void TFileListView::SetViewStyle(int style) {
  if (style < vsIcon || style > vsReport) style = vsList;
  const bool hadFocus = View()->hasFocus();
  m_style = style;
  if (style == vsReport) {
    setCurrentWidget(m_detailsView);
    ShowSortMark();
  } else {
    ApplyListStyle();
    setCurrentWidget(m_iconView);
  }
  if (hadFocus) View()->setFocus();
  Q_EMIT ViewStyleChanged();
}

void TFileListView::ApplyListStyle() {
  const int small = style()->pixelMetric(QStyle::PM_SmallIconSize);
  const int large = style()->pixelMetric(QStyle::PM_LargeIconSize);
  switch (m_style) {
    case vsIcon:
      m_iconView->setViewMode(QListView::IconMode);
      m_iconView->setFlow(QListView::LeftToRight);
      m_iconView->setWrapping(true);
      m_iconView->setIconSize(QSize(large, large));
      m_iconView->setGridSize(QSize(large * 3, large + fontMetrics().height() * 2 + 8));
      m_iconView->setWordWrap(true);
      break;
    case vsSmallIcon:
      m_iconView->setViewMode(QListView::ListMode);
      m_iconView->setFlow(QListView::LeftToRight);
      m_iconView->setWrapping(true);
      m_iconView->setIconSize(QSize(small, small));
      m_iconView->setGridSize(QSize());
      m_iconView->setWordWrap(false);
      break;
    default:
      m_iconView->setViewMode(QListView::ListMode);
      m_iconView->setFlow(QListView::TopToBottom);
      m_iconView->setWrapping(true);
      m_iconView->setIconSize(QSize(small, small));
      m_iconView->setGridSize(QSize());
      m_iconView->setWordWrap(false);
      break;
  }
  m_iconView->setMovement(QListView::Static);
  m_iconView->setResizeMode(QListView::Adjust);  // automatic arrangement
  m_iconView->setSpacing(m_style == vsIcon ? 0 : 1);
}

void TFileListView::ShowSortMark() {
  if (m_style != vsReport) return;
  QHeaderView* header = m_detailsView->header();
  header->setSortIndicatorShown(true);
  header->setSortIndicator(m_model->SortSection(), m_model->SortOrder());
}

int TFileListView::ColumnWidth(int column) const {
  return m_detailsView->columnWidth(column);
}

void TFileListView::SetColumnWidth(int column, int width) {
  m_detailsView->setColumnWidth(column, width);
}

std::vector<int> TFileListView::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : SelectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

int TFileListView::SelectedCount() const {
  return static_cast<int>(SelectionModel()->selectedRows().size());
}

void TFileListView::SetFocusRow(int row) {
  SelectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
}

void TFileListView::SelectRow(int row) {
  const QModelIndex index = m_model->index(row, 0);
  SelectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  View()->scrollTo(index);
}
