/*
 * Shows one TFileListModel in two stacked views, a list view for the icon and list styles and a
 * tree view for details, sharing one selection model and one delegate. SetViewStyle picks which
 * view is current. Model resets, insertions and data changes widen the list items to the widest
 * shown name and, once, fit the detail columns the user has not sized. Context menu requests from
 * either view come out as a single signal with a global position. The selection helpers work on
 * the details view's selection model, which the list view shares.
 */
#include "ui/remote/FileListView.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>
#include <algorithm>

#include "ui/remote/FileListModel.h"
#include "ui/remote/RemoteItemDelegate.h"
#include "ui/widgets/CompareMarks.h"
#include "ui/widgets/FileViewStyle.h"

// m_userWidths holds one flag per model column.
static_assert(TFileListModel::ColumnCount == 5, "one width flag per column");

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
  m_delegate =
      new TRemoteItemDelegate(TFileListModel::LinkOverlayRole, TFileListModel::GhostedRole, this);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_iconView),
                                  static_cast<QAbstractItemView*>(m_detailsView)}) {
    // Neither view starts an edit by itself.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setItemDelegate(m_delegate);
    view->setDragEnabled(false);
    view->setAccessibleName(tr("File list"));
    view->setAccessibleDescription(tr("The files and folders of the folder shown"));
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
      Q_EMIT ContextMenuRequested(view->viewport()->mapToGlobal(pos), false);
    });
    addWidget(view);
  }
  QHeaderView* header = m_detailsView->header();
  for (int c = 0; c < TFileListModel::ColumnCount; ++c) {
    // Start from the model's default widths; FitColumns may widen them later.
    header->resizeSection(c, TFileListModel::ColumnWidth(c));
  }
  connect(header, &QHeaderView::sectionClicked, this, &TFileListView::HeaderClicked);
  // Any width not set by fitting is the user's (dragged, or stored and loaded).
  connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int) {
    if (!m_fitting && column >= 0 && column < TFileListModel::ColumnCount)
      m_userWidths[size_t(column)] = true;
  });
  // Each change that can alter names or row count refits the items and columns.
  connect(model, &QAbstractItemModel::modelReset, this, &TFileListView::ContentsChanged);
  connect(model, &QAbstractItemModel::rowsInserted, this, &TFileListView::ContentsChanged);
  connect(model, &QAbstractItemModel::dataChanged, this, &TFileListView::ContentsChanged);
  // The list style is the starting one.
  SetViewStyle(vsList);
}

// Items are fitted before columns; each checks the current style itself.
void TFileListView::ContentsChanged() {
  FitListItems();
  FitColumns();
}

// Marks change the text before names, so the item width is refitted; both viewports repaint
// because marks are read at paint time.
void TFileListView::CompareMarksChanged() {
  FitListItems();
  m_iconView->viewport()->update();
  m_detailsView->viewport()->update();
}

void TFileListView::FitListItems() {
  // The list styles give every item the size of the first (large folders lay out in time), so
  // that size must hold the widest name.
  int width = 0;
  // Other styles, and an empty model, leave the width at 0.
  const int rows = m_model->rowCount();
  if ((m_style == vsSmallIcon || m_style == vsList) && rows > 0) {
    QFont bold = m_iconView->font();
    bold.setBold(true);  // listed folders show in bold
    const QFontMetrics metrics(bold);
    // Compare marks stand before the name as the delegate draws them.
    const bool marked = m_model->CompareMarks() != nullptr;
    const auto shown = [&](int row) {
      const QString name =
          TFileListModel::CellText(*m_model->EntryAt(row), TFileListModel::NameColumn);
      if (!marked) return name;
      const QString marks =
          m_model->index(row, TFileListModel::NameColumn).data(kCompareMarkRole).toString();
      return marks.isEmpty() ? name : marks + QStringLiteral("  ") + name;
    };
    int widest = 0;
    for (int row = 0; row < rows; ++row)
      widest = std::max(widest, metrics.horizontalAdvance(shown(row)));
    // The first item's own size tells what its icon and margins add to its name.
    m_delegate->SetListItemWidth(0);
    const QModelIndex first = m_model->index(0, TFileListModel::NameColumn);
    const QVariant firstFont = first.data(Qt::FontRole);
    // The first row's font (bold for a listed folder), filled in from the view's font, measures
    // its name as it is drawn.
    const QFont font = firstFont.isValid()
                           ? qvariant_cast<QFont>(firstFont).resolve(m_iconView->font())
                           : m_iconView->font();
    const int firstName = QFontMetrics(font).horizontalAdvance(shown(0));
    // Example: a first hint of 150 px with a 60 px name and a widest name of 200 px gives 150 - 60
    // + 200 = 290 px.
    width = m_iconView->sizeHintForIndex(first).width() - firstName + widest;
  }
  // An unchanged width skips the relayout.
  if (width == m_delegate->ListItemWidth()) return;
  m_delegate->SetListItemWidth(width);
  if (m_style == vsSmallIcon || m_style == vsList) m_iconView->doItemsLayout();
}

void TFileListView::FitColumns() {
  // Once, on the first folder the details show: a width stored or set by the user stays.
  if (m_columnsFitted || m_style != vsReport || m_model->rowCount() == 0) return;
  m_columnsFitted = true;
  QHeaderView* header = m_detailsView->header();
  // m_fitting keeps these resizes from being taken as the user's in the sectionResized handler.
  m_fitting = true;
  for (int c = 0; c < TFileListModel::ColumnCount; ++c) {
    if (m_userWidths[size_t(c)]) continue;
    // The wider of the content's width and the header caption's width.
    header->resizeSection(
        c, std::max(static_cast<QAbstractItemView*>(m_detailsView)->sizeHintForColumn(c),
                    header->sectionSizeHint(c)));
  }
  m_fitting = false;
}

QAbstractItemView* TFileListView::View() const {
  return m_style == vsReport ? static_cast<QAbstractItemView*>(m_detailsView)
                             : static_cast<QAbstractItemView*>(m_iconView);
}

// The details view's model, which the list view also uses, so it holds whichever style is shown.
QItemSelectionModel* TFileListView::SelectionModel() const {
  return m_detailsView->selectionModel();
}

void TFileListView::SetViewStyle(int style) {
  // Any out-of-range style falls back to the list style.
  if (style < vsIcon || style > vsReport) style = vsList;
  // Focus is read before m_style changes, since View() depends on it.
  const bool hadFocus = View()->hasFocus();
  m_style = style;
  if (style == vsReport) {
    setCurrentWidget(m_detailsView);
    // Only the details view has a header to show the sort mark.
    ShowSortMark();
  } else {
    // The list style is applied before the list view is shown.
    ApplyListStyle();
    setCurrentWidget(m_iconView);
  }
  ContentsChanged();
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

// True only for widths the user dragged or stored, not those set by fitting.
bool TFileListView::ColumnWidthSet(int column) const {
  return column >= 0 && column < TFileListModel::ColumnCount && m_userWidths[size_t(column)];
}

// Row numbers in ascending order, one per selected row.
std::vector<int> TFileListView::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : SelectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

int TFileListView::SelectedCount() const {
  return static_cast<int>(SelectionModel()->selectedRows().size());
}

// Moves the current row without changing the selection.
void TFileListView::SetFocusRow(int row) {
  SelectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
}

// Replaces the selection with this whole row and scrolls the shown view to it.
void TFileListView::SelectRow(int row) {
  const QModelIndex index = m_model->index(row, 0);
  SelectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  View()->scrollTo(index);
}
