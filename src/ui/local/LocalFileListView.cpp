/*
 * Builds the file list as a stack of two views, a list view for the icon, small-icon and list
 * styles and a tree view for details, both on one model and on the details view's selection model.
 * InstallModel makes a fresh TLocalFileModel that carries over the name filters, the progress
 * maker and the compare marks; SetFolder then points both views at the folder and sorts again. The
 * model's signals all go to ScheduleContentsChanged, which merges them into one ContentsChanged
 * per event-loop turn and fits the detail columns. m_fitting and m_userWidths tell the code's own
 * column resizes from the user's.
 */
#include "ui/local/LocalFileListView.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "core/common/Masks.h"
#include "ui/local/LocalFileModel.h"
#include "ui/local/LocalItemDelegate.h"
#include "ui/widgets/FileViewStyle.h"

TLocalFileListView::TLocalFileListView(QWidget* parent) : QStackedWidget(parent) {
  m_iconView = new QListView(this);
  m_iconView->setObjectName(QStringLiteral("FileListIconView"));
  m_detailsView = new QTreeView(this);
  m_detailsView->setObjectName(QStringLiteral("FileListDetailsView"));
  FileViewStyle::SetUpViews(m_iconView, m_detailsView);
  // Both views are the same list for a screen reader; only one is shown at a time.
  for (QWidget* view : {static_cast<QWidget*>(m_iconView), static_cast<QWidget*>(m_detailsView)}) {
    view->setAccessibleName(tr("Files"));
    view->setAccessibleDescription(tr("The files and folders of the selected folder"));
  }
  // The model comes first: SetViewStyle at the end sorts through m_model, and the icon view takes
  // the details view's selection model that setModel creates.
  InstallModel();
  m_plainDelegate = new QStyledItemDelegate(this);
  m_delegate =
      new TLocalItemDelegate([this](const QModelIndex& index) { return PathOf(index); }, this);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_iconView),
                                  static_cast<QAbstractItemView*>(m_detailsView)}) {
    view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view->setDragEnabled(true);
    view->setAcceptDrops(true);
    view->setDropIndicatorShown(true);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->setDefaultDropAction(Qt::CopyAction);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
      // The flag tells whether the press landed on an item or on empty space in the view.
      Q_EMIT ContextMenuRequested(view->viewport()->mapToGlobal(pos), view->indexAt(pos).isValid());
    });
    connect(view, &QAbstractItemView::activated, this, &TLocalFileListView::ItemActivated);
    addWidget(view);
  }
  // Only the shown view is repainted, because SetViewStyle gives the item delegate to that view
  // alone.
  connect(m_delegate, &TLocalItemDelegate::Changed, this, [this] { View()->viewport()->update(); });
  QHeaderView* header = m_detailsView->header();
  // Starting widths of the name, size, type and date columns; FitColumns only ever widens them.
  header->resizeSection(0, 180);
  header->resizeSection(1, 80);
  header->resizeSection(2, 120);
  header->resizeSection(3, 130);
  // Header sections count from 0 and sort columns from 1: a click on section 1, the size, calls
  // SortBy(2).
  connect(header, &QHeaderView::sectionClicked, this, [this](int section) { SortBy(section + 1); });
  // A width the user dragged stays; the others are fitted to the first folder shown.
  connect(header, &QHeaderView::sectionResized, this, [this, header](int column, int, int) {
    // The view itself sizes a stretched last column whenever it is resized: not the user.
    const bool stretched = header->stretchLastSection() && column == header->count() - 1;
    // m_fitting is set while FitColumns resizes, so those resizes are not taken for the user's;
    // columns past the fourth are not tracked.
    if (!m_fitting && !stretched && column >= 0 && column < int(m_userWidths.size()))
      m_userWidths[size_t(column)] = true;
  });
  // Besides choosing the style, this hands out the two delegates and applies the first sort.
  SetViewStyle(vsList);
}

void TLocalFileListView::InstallModel() {
  auto* model = new TLocalFileModel(this);
  model->ProgressFor = m_progressFor;
  model->SetCompareMarks(m_marks, m_marksFolder);
  model->setObjectName(QStringLiteral("LocalFileModel"));
  model->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden |
                   QDir::System);
  model->setNameFilterDisables(false);
  model->setReadOnly(false);  // renames in place
  // The name filters of the old model carry over, so a refresh keeps the filter.
  if (m_model != nullptr) model->setNameFilters(m_model->nameFilters());
  // The old selection model is fetched before the views get the new model, because
  // SelectionModel() reads the details view's current one.
  QItemSelectionModel* oldSelection = m_model != nullptr ? SelectionModel() : nullptr;
  QFileSystemModel* oldModel = m_model;
  m_model = model;
  m_detailsView->setModel(model);
  m_iconView->setModel(model);
  // Both views now share one selection, so switching styles keeps what is selected.
  m_iconView->setSelectionModel(m_detailsView->selectionModel());
  delete oldSelection;
  // The old model is deleted on the event loop, not at once.
  if (oldModel != nullptr) oldModel->deleteLater();
  // Each new model brings a new selection model, so this connection is made again every time.
  connect(SelectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TLocalFileListView::SelectionChanged);
  connect(model, &TLocalFileModel::DropFailed, this, &TLocalFileListView::DropFailed);
  connect(model, &QFileSystemModel::directoryLoaded, this,
          &TLocalFileListView::ScheduleContentsChanged);
  connect(model, &QAbstractItemModel::rowsInserted, this,
          &TLocalFileListView::ScheduleContentsChanged);
  connect(model, &QAbstractItemModel::rowsRemoved, this,
          &TLocalFileListView::ScheduleContentsChanged);
  connect(model, &QAbstractItemModel::dataChanged, this,
          &TLocalFileListView::ScheduleContentsChanged);
  connect(model, &QAbstractItemModel::layoutChanged, this,
          &TLocalFileListView::ScheduleContentsChanged);
}

void TLocalFileListView::SetProgressFor(
    std::function<TLocalFileOperations::TProgress(bool move)> progressFor) {
  m_progressFor = std::move(progressFor);
  // The cast holds because InstallModel is the only place m_model is set; the stored copy is also
  // handed to every later model.
  static_cast<TLocalFileModel*>(m_model)->ProgressFor = m_progressFor;
}

void TLocalFileListView::SetCompareMarks(const TCompareMarks* marks, const QString& folder) {
  m_marks = marks;
  m_marksFolder = folder;
  // The marks reach the rows only through data roles, with no model signal, so both viewports are
  // repainted by hand.
  static_cast<TLocalFileModel*>(m_model)->SetCompareMarks(marks, folder);
  m_iconView->viewport()->update();
  m_detailsView->viewport()->update();
}

void TLocalFileListView::Refresh() {
  // The model reads the folder afresh only when it is new.
  const QStringList selected = [this] {
    QStringList paths;
    for (const QModelIndex& item : SelectedItems()) paths << PathOf(item);
    return paths;
  }();
  InstallModel();
  const QString folder = m_folder;
  SetFolder(folder);
  SelectPaths(selected);
}

QAbstractItemView* TLocalFileListView::View() const {
  return m_style == vsReport ? static_cast<QAbstractItemView*>(m_detailsView)
                             : static_cast<QAbstractItemView*>(m_iconView);
}

QItemSelectionModel* TLocalFileListView::SelectionModel() const {
  return m_detailsView->selectionModel();
}

bool TLocalFileListView::IsView(const QObject* object) const {
  return object == m_iconView || object == m_detailsView || object == m_iconView->viewport() ||
         object == m_detailsView->viewport();
}

// The selection is cleared first, so no rows of the previous folder stay selected.
void TLocalFileListView::SetFolder(const QString& path) {
  m_folder = path;
  SelectionModel()->clear();
  const QModelIndex root = m_model->setRootPath(path);
  // An empty path gives an invalid root, which shows the model's top level.
  m_iconView->setRootIndex(path.isEmpty() ? QModelIndex() : root);
  m_detailsView->setRootIndex(path.isEmpty() ? QModelIndex() : root);
  ApplySort();
  // Scheduled even when the model emits nothing, for instance for a folder it has already loaded.
  ScheduleContentsChanged();
}

QModelIndex TLocalFileListView::RootIndex() const {
  return m_folder.isEmpty() ? QModelIndex() : m_model->index(m_folder);
}

void TLocalFileListView::SetViewStyle(int style) {
  // Out-of-range styles fall back to the list style: 7 becomes vsList.
  if (style < vsIcon || style > vsReport) style = vsList;
  // Focus is read while the old view is still shown, so the newly shown view can take it over.
  const bool hadFocus = View()->hasFocus();
  m_style = style;
  // Only the shown view edits through the window's delegate: a delegate that serves two
  // views hands each edit to both.
  m_detailsView->setItemDelegate(style == vsReport ? m_delegate : m_plainDelegate);
  m_iconView->setItemDelegate(style == vsReport ? m_plainDelegate : m_delegate);
  if (style == vsReport) {
    setCurrentWidget(m_detailsView);
  } else {
    // The icon view is set up for its style before it is shown.
    ApplyListStyle();
    setCurrentWidget(m_iconView);
  }
  ApplySort();
  if (hadFocus) View()->setFocus();
}

void TLocalFileListView::ApplyListStyle() {
  FileViewStyle::ApplyListStyle(m_iconView, m_style);
  // Names differ in width, and a local folder is small enough to measure each one: with the
  // first item's size for all, longer names were cut short in the list styles.
  m_iconView->setUniformItemSizes(m_style == vsIcon);
  // The icon mode turns dragging into moving icons around; the list keeps carrying files.
  m_iconView->setDragDropMode(QAbstractItemView::DragDrop);
}

void TLocalFileListView::SetSortColumn(int column) {
  // Zero and values beyond ±4 fall back to ascending by name: 5 becomes 1, while -2 stays
  // descending by size.
  if (column == 0 || column > 4 || column < -4) column = 1;
  m_sortColumn = column;
  ApplySort();
}

void TLocalFileListView::SortBy(int column) {
  if (column < 1 || column > 4) return;
  // With 2 set, SortBy(2) gives -2 and SortBy(3) gives 3; with -2 set, SortBy(2) gives 2.
  SetSortColumn(std::abs(m_sortColumn) == column ? -m_sortColumn : column);
}

void TLocalFileListView::ApplySort() {
  // -3 gives section 2, the type column, in descending order.
  const int section = std::abs(m_sortColumn) - 1;
  const Qt::SortOrder order = m_sortColumn < 0 ? Qt::DescendingOrder : Qt::AscendingOrder;
  m_model->sort(section, order);
  QHeaderView* header = m_detailsView->header();
  // The indicator is set by hand, because header clicks go through SortBy rather than through the
  // view's own sorting.
  header->setSortIndicatorShown(true);
  header->setSortIndicator(section, order);
}

void TLocalFileListView::SetFilter(const QString& masks) {
  const TMasks parsed(masks);
  m_filter = parsed.MaskText();
  // When the masks are not active, for instance "*.*", the filters are cleared so every file
  // shows; with name filters not disabling, rows that do not match are hidden, not greyed.
  m_model->setNameFilters(parsed.Active() ? parsed.MaskStrings() : QStringList());
  ScheduleContentsChanged();
}

QModelIndexList TLocalFileListView::Items() const {
  QModelIndexList items;
  const QModelIndex root = RootIndex();
  const int rows = m_model->rowCount(root);
  // Rows are read in the model's current sort order.
  for (int row = 0; row < rows; ++row) items << m_model->index(row, 0, root);
  return items;
}

QModelIndexList TLocalFileListView::SelectedItems() const {
  // selectedRows gives column 0 of each selected row, in selection order; sorting by row puts them
  // in list order.
  QModelIndexList rows = SelectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  return rows;
}

QString TLocalFileListView::PathOf(const QModelIndex& index) const {
  // Any column's index names the same item, through column 0; an invalid index gives an empty
  // path.
  return index.isValid() ? m_model->filePath(index.siblingAtColumn(0)) : QString();
}

bool TLocalFileListView::IsFolder(const QModelIndex& index) const {
  return index.isValid() && m_model->isDir(index.siblingAtColumn(0));
}

QModelIndex TLocalFileListView::ItemAt(const QPoint& viewportPoint) const {
  // Column 0, so a point on a details cell such as the size still names the row's item.
  return View()->indexAt(viewportPoint).siblingAtColumn(0);
}

QModelIndex TLocalFileListView::ItemOfPath(const QString& path) const {
  const QModelIndex index = m_model->index(path);
  // Only items directly in the shown folder count: a path elsewhere or deeper down gives an
  // invalid index.
  return index.parent() == RootIndex() ? index : QModelIndex();
}

bool TLocalFileListView::IsEditing() const {
  // An edit is open when the current index has an editor widget on it.
  return View()->indexWidget(View()->currentIndex()) != nullptr;
}

void TLocalFileListView::Edit(const QModelIndex& index) {
  // The index is made current first, so IsEditing finds the editor afterwards.
  View()->setCurrentIndex(index);
  View()->scrollTo(index);
  View()->edit(index);
}

void TLocalFileListView::SelectPaths(const QStringList& paths) {
  QItemSelection selection;
  for (const QString& path : paths) {
    const QModelIndex index = ItemOfPath(path);
    if (index.isValid()) selection.select(index, index);
  }
  // ClearAndSelect drops the earlier selection; a list with no path in the folder leaves nothing
  // selected.
  SelectionModel()->select(selection,
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TLocalFileListView::ScheduleContentsChanged() {
  // Many signals in one pass, such as one rowsInserted per file, start only one timer.
  if (m_changePending) return;
  m_changePending = true;
  // A zero timeout runs once the events already queued have been handled.
  QTimer::singleShot(0, this, [this] {
    m_changePending = false;
    FitColumns();
    Q_EMIT ContentsChanged();
    // Once more when things have settled: what the view measures may still change without a
    // word from the model (the window's font and style arrive when it is first shown).
    QTimer::singleShot(300, this, [this] { FitColumns(); });
  });
}

void TLocalFileListView::FitColumns() {
  // The model reads sizes, types and dates after the names: the columns grow as they come,
  // never shrink, and leave alone a width the user set.
  if (m_style != vsReport || m_model->rowCount(RootIndex()) == 0) return;
  QHeaderView* header = m_detailsView->header();
  m_fitting = true;
  for (int c = 0; c < int(m_userWidths.size()); ++c) {
    if (m_userWidths[size_t(c)]) continue;
    // A column is given the wider of its contents and its header text.
    const int wanted =
        std::max(static_cast<QAbstractItemView*>(m_detailsView)->sizeHintForColumn(c),
                 header->sectionSizeHint(c));
    if (wanted > header->sectionSize(c)) header->resizeSection(c, wanted);
  }
  m_fitting = false;
}
