#pragma once

#include <QModelIndexList>
#include <QStackedWidget>
#include <QStringList>
#include <array>
#include <functional>

#include "ui/local/LocalFileOperations.h"

class QAbstractItemDelegate;
class QAbstractItemView;
class QFileSystemModel;
class QItemSelectionModel;
class QListView;
class QTreeView;
class TCompareMarks;
class TLocalItemDelegate;

// The local explorer's file list: one QFileSystemModel shown in four styles (large icons,
// small icons and list in a list view, details in a tree view with the sort mark in its
// header) over one selection. Its folder is set from outside; an empty folder shows the
// computer's top level.
class TLocalFileListView : public QStackedWidget {
  Q_OBJECT

 public:
  enum TViewStyle { vsIcon = 0, vsSmallIcon = 1, vsList = 2, vsReport = 3 };

  explicit TLocalFileListView(QWidget* parent = nullptr);

  QFileSystemModel* Model() const { return m_model; }
  QListView* IconView() const { return m_iconView; }
  QTreeView* DetailsView() const { return m_detailsView; }
  QAbstractItemView* View() const;  // the view of the current style
  QItemSelectionModel* SelectionModel() const;
  TLocalItemDelegate* Delegate() const { return m_delegate; }
  bool IsView(const QObject* object) const;

  void SetFolder(const QString& path);
  QString Folder() const { return m_folder; }
  QModelIndex RootIndex() const;

  int ViewStyle() const { return m_style; }
  void SetViewStyle(int style);
  // 1 name, 2 size, 3 type, 4 date; negative for descending.
  int SortColumn() const { return m_sortColumn; }
  void SetSortColumn(int column);
  // A header click or arrange command: the same column turns the order, another starts
  // ascending.
  void SortBy(int column);
  // Masks separated by ";"; "*" or "*.*" among them shows every file. Folders always show.
  QString Filter() const { return m_filter; }
  void SetFilter(const QString& masks);

  // Rows under the folder in display order, column 0.
  QModelIndexList Items() const;
  QModelIndexList SelectedItems() const;
  QString PathOf(const QModelIndex& index) const;
  bool IsFolder(const QModelIndex& index) const;
  QModelIndex ItemAt(const QPoint& viewportPoint) const;
  QModelIndex ItemOfPath(const QString& path) const;
  bool IsEditing() const;
  void Edit(const QModelIndex& index);
  void SelectPaths(const QStringList& paths);
  // The compare marks the rows of `folder` show, or none; kept over a new model.
  void SetCompareMarks(const TCompareMarks* marks, const QString& folder);
  // Reads the folder again from the disk.
  void Refresh();
  // Makes the progress report of a drop's copy or move (see TLocalFileModel).
  void SetProgressFor(std::function<TLocalFileOperations::TProgress(bool move)> progressFor);

 Q_SIGNALS:
  // The folder's items changed (filled, refreshed, renamed, added, removed); coalesced.
  void ContentsChanged();
  void SelectionChanged();
  void ItemActivated(const QModelIndex& index);
  void ContextMenuRequested(const QPoint& globalPos, bool overItem);
  // Local files dropped here that could not be copied or moved.
  void DropFailed(const QStringList& errors);

 private:
  // Columns the user has not resized grow to their contents.
  void FitColumns();
  void InstallModel();
  void ApplyListStyle();
  void ApplySort();
  void ScheduleContentsChanged();

  QFileSystemModel* m_model = nullptr;
  QListView* m_iconView;
  QTreeView* m_detailsView;
  TLocalItemDelegate* m_delegate;
  QAbstractItemDelegate* m_plainDelegate;
  QString m_folder;
  QString m_filter = QStringLiteral("*.*");
  int m_style = vsList;
  int m_sortColumn = 1;
  bool m_changePending = false;
  std::array<bool, 4> m_userWidths{};
  bool m_fitting = false;
  std::function<TLocalFileOperations::TProgress(bool move)> m_progressFor;
  const TCompareMarks* m_marks = nullptr;
  QString m_marksFolder;
};
