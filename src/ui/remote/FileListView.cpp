#include "ui/remote/FileListView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>
#include <algorithm>

#include "ui/remote/FileListModel.h"
#include "ui/remote/RemoteItemDelegate.h"
#include "ui/widgets/FileViewStyle.h"

TFileListView::TFileListView(TFileListModel* model, QWidget* parent)
    : QStackedWidget(parent), m_model(model) {
  m_iconView = new QListView(this);
  m_iconView->setObjectName(QStringLiteral("FileListIconView"));
  m_detailsView = new QTreeView(this);
  m_detailsView->setObjectName(QStringLiteral("FileListDetailsView"));
  FileViewStyle::SetUpViews(m_iconView, m_detailsView);
  m_iconView->setModel(model);
  m_detailsView->setModel(model);
  // One selection, whichever style shows it.
  m_iconView->setSelectionModel(m_detailsView->selectionModel());
  auto* delegate =
      new TRemoteItemDelegate(TFileListModel::LinkOverlayRole, TFileListModel::GhostedRole, this);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_iconView),
                                  static_cast<QAbstractItemView*>(m_detailsView)}) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setItemDelegate(delegate);
    view->setDragEnabled(false);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
      Q_EMIT ContextMenuRequested(view->viewport()->mapToGlobal(pos), false);
    });
    addWidget(view);
  }
  QHeaderView* header = m_detailsView->header();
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
  FileViewStyle::ApplyListStyle(m_iconView, m_style);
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
