#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <QSet>
#include <QtGlobal>
#include <vector>

#include "core/common/Masks.h"
#include "core/ftp/FTPListItems.h"

// What one file list row shows: an entry of the selected folder's listing, not owned.
struct TFileListData {
  TFTPListItem* Entry = nullptr;
};

// The remote file list: the entries of one folder's listing in five columns, filtered by file
// masks and sorted by `SortColumn` (1-based column, negative for descending). One row per
// entry, no object per row beyond a pointer, so large folders stay cheap.
class TCompareMarks;

class TFileListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Columns {
    NameColumn,
    SizeColumn,
    TypeColumn,
    ModifiedColumn,
    PermissionColumn,
    ColumnCount
  };
  enum Roles {
    EntryRole = Qt::UserRole + 1,  // the TFTPListItem* of the row
    IconIndexRole,
    LinkOverlayRole,  // true for links, to files or folders
    GhostedRole,      // true for a folder typed in rather than listed
  };

  explicit TFileListModel(QObject* parent = nullptr);

  static QString ColumnCaption(int column);
  static int ColumnWidth(int column);

  // Shows the listing's folders and the files the filter lets through, sorted. `listing` stays
  // owned by its tree node and must outlive its rows (or be replaced by another Fill / Clear).
  void FillFileList(const TFTPListItems* listing, const TMasks& filter);
  void Clear();
  // Appends a row without sorting (new folders and uploads take their place at the next fill).
  // Adding and removing keep the counts of FileStatusText current and emit CountsChanged.
  int AddFileItem(TFTPListItem* entry);
  void RemoveFileItem(int row);
  // Removes the rows of these entries, a run of neighbouring rows at a time.
  void RemoveFileItems(const QSet<const TFTPListItem*>& entries);
  // The row's entry changed (name, permission text): its cells are drawn again.
  void UpdateFileItem(int row);

  int ShownFolders() const { return m_folders; }
  int ShownFiles() const { return m_files; }
  qint64 ShownSize() const { return m_size; }
  // "2 folders, 1 file, 4.0 KB" of the rows shown.
  QString FileStatusText() const;
  // The file pane's title: the folder's path and the filter's masks.
  static QString FileTitleText(const QString& folderPath, const TMasks& filter);

  int SortColumn() const { return m_sortColumn; }
  void SetSortColumn(int sortColumn);
  // A click on header section `section` (0-based): the same column again reverses the order.
  void HeaderClicked(int section) { ArrangeBy(section + 1); }
  void ArrangeBy(int column);
  int SortSection() const;
  Qt::SortOrder SortOrder() const;

  // < 0, 0 or > 0; descending order (negative `sortColumn`) lists files before folders.
  int CompareFileItems(const TFTPListItem& a, const TFTPListItem& b, int sortColumn) const;

  TFTPListItem* EntryAt(int row) const { return m_rows.at(size_t(row)).Entry; }
  int RowOf(const TFTPListItem* entry) const;
  // What a cell shows: control characters escaped ("\x1b"). The entry keeps the real
  // name, which EditRole gives (in-place renaming starts from it).
  static QString CellText(const TFTPListItem& entry, int column);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Names may be edited in place; the edit never writes the model.
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // The compare marks the rows show (kCompareMarkRole, tool tip, background), or none. Read as
  // the rows are drawn: the owner repaints the views when they change.
  void SetCompareMarks(const TCompareMarks* marks) { m_marks = marks; }
  const TCompareMarks* CompareMarks() const { return m_marks; }

 Q_SIGNALS:
  // Rows were added or removed one by one (a fill resets the model instead).
  void CountsChanged();

 private:
  void SortRows();
  void Count(const TFTPListItem& entry, int step);

  std::vector<TFileListData> m_rows;
  int m_sortColumn = 1;
  int m_folders = 0;
  int m_files = 0;
  qint64 m_size = 0;
  QCollator m_collator;
  bool m_trimQueued = false;  // freed sort keys go back to the system soon after a large sort
  const TCompareMarks* m_marks = nullptr;
};
