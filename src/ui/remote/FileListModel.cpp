/*
 * Presents one folder listing's entries as table rows, each row holding only a pointer to a
 * TFTPListItem that the listing owns. FillFileList rebuilds the rows in one model reset: it keeps
 * every folder, keeps the files the masks allow, recounts the folders, files and bytes, and sorts.
 * AddFileItem and the Remove methods change rows one by one, keep those counts current through
 * Count, and emit CountsChanged. The sort column is signed and 1-based; SortRows sorts with
 * collation keys computed once per sort, while CompareFileItems gives the same order for a single
 * pair. SetSortColumn keeps persistent indexes on their entries across a re-sort.
 */
#include "ui/remote/FileListModel.h"

#include <QCollatorSortKey>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QSize>
#include <QTimer>
#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdlib>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "core/common/ControlChars.h"
#include "core/common/CountText.h"
#include "core/common/PathHelpers.h"
#include "ui/remote/FolderTreeNode.h"
#include "ui/widgets/CompareMarks.h"
#include "ui/widgets/ShellImageList.h"

namespace {

// The caption is the untranslated text, translated when asked for; the width is the default column
// width in pixels.
struct TColumn {
  const char* caption;
  int width;
};

// Indexed by the Columns enum, so the order here must match it.
constexpr TColumn kColumns[TFileListModel::ColumnCount] = {
    {QT_TRANSLATE_NOOP("TFileListModel", "Name"), 120},
    {QT_TRANSLATE_NOOP("TFileListModel", "Size"), 60},
    {QT_TRANSLATE_NOOP("TFileListModel", "Type"), 100},
    {QT_TRANSLATE_NOOP("TFileListModel", "Modified"), 120},
    {QT_TRANSLATE_NOOP("TFileListModel", "Permission"), 80}};

// An entry with IsFile false carries its folder tree node in Data; a file gives null.
const TFolderTreeNode* NodeOf(const TFTPListItem& entry) {
  return entry.IsFile ? nullptr : static_cast<const TFolderTreeNode*>(entry.Data);
}

// The date key as one number: ordered like its "%.4d-%.2d-%.2d %.2d:%.2d:00" text.
qint64 DateKey(const TFTPListItem& entry) {
  // The year is multiplied by 10^8, then month, day, hour and minute fill two decimal digits each,
  // so numeric order equals the order of the zero-padded text while each of those four fields
  // stays under 100.
  return ((((qint64(entry.Year) * 100 + entry.Month) * 100 + entry.Day) * 100 + entry.Hour) * 100) +
         entry.Minute;
}

// Used by CompareFileItems; SortRows uses DateKey for the same order without building strings.
QString DateKeyText(const TFTPListItem& entry) {
  return QString::asprintf("%.4d-%.2d-%.2d %.2d:%.2d:00", entry.Year, entry.Month, entry.Day,
                           entry.Hour, entry.Minute);
}

// A large sort frees about a hundred bytes of keys per row in small blocks, which the C
// library keeps for the process rather than giving them back: hand them back, so a large folder
// costs its entries and no more.
void ReleaseFreedMemory() {
#if defined(__GLIBC__)
  // With 0 the allocator keeps no extra padding at the top of the heap.
  malloc_trim(0);
#endif
}

// Late enough that the sorted list is painted first: the user does not wait for the trim.
constexpr int kTrimDelayMs = 250;

// Clamps differences and collator results to -1, 0 or 1, so negating them for descending order
// stays symmetric.
int Sign(qint64 value) {
  return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

}  // namespace

// Case-insensitive collation is used both by CompareFileItems and by the sort keys SortRows
// builds.
TFileListModel::TFileListModel(QObject* parent) : QAbstractTableModel(parent) {
  m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

// Out-of-range columns give an empty caption, as ColumnWidth gives 0.
QString TFileListModel::ColumnCaption(int column) {
  return column >= 0 && column < ColumnCount ? tr(kColumns[column].caption) : QString();
}

int TFileListModel::ColumnWidth(int column) {
  return column >= 0 && column < ColumnCount ? kColumns[column].width : 0;
}

// Every text but the size comes from the server (the type from the name's extension).
QString TFileListModel::CellText(const TFTPListItem& entry, int column) {
  switch (column) {
    case NameColumn:
      return EscapedControls(entry.Name);
    case SizeColumn:
      // A link whose size the listing did not give shows none rather than "-0.0 KB".
      if (!entry.IsFile || entry.Size < 0) return QString();
      // A small file in bytes: "0.0 KB" would hide whether it holds anything.
      if (entry.Size < 1024) return tr("%n bytes", nullptr, int(entry.Size));
      return FormatFileSize(entry.Size);
    case TypeColumn:
      return EscapedControls(entry.TypeName());
    case ModifiedColumn:
      return EscapedControls(entry.DateText() + QLatin1Char(' ') + entry.TimeText());
    case PermissionColumn:
      return EscapedControls(entry.Permissions);
    default:
      return {};
  }
}

// Folders are never filtered; only files are tested against the masks.
void TFileListModel::FillFileList(const TFTPListItems* listing, const TMasks& filter) {
  beginResetModel();
  m_rows.clear();
  m_folders = 0;
  m_files = 0;
  m_size = 0;
  if (listing) {
    m_rows.reserve(size_t(listing->Count()));
    const bool filtering = filter.Active();
    for (int i = 0; i < listing->Count(); ++i) {
      TFTPListItem* entry = listing->Items(i);
      if (!entry->IsFile) {
        ++m_folders;
      } else {
        // A skipped file is not counted either, so the counts describe only the rows shown.
        if (filtering && !filter.Matches(entry->Name)) continue;
        ++m_files;
        m_size += std::max<qint64>(0, entry->Size);  // a link's size may be unknown (-1)
      }
      m_rows.push_back({entry});
    }
  }
  // Sorting inside the reset needs no layout signals: views rebuild everything at endResetModel.
  SortRows();
  endResetModel();
}

void TFileListModel::Clear() {
  beginResetModel();
  m_rows.clear();
  m_folders = 0;
  m_files = 0;
  m_size = 0;
  endResetModel();
}

// `step` is +1 or -1; an unknown (negative) size counts as 0 both ways, so adding then removing an
// entry restores m_size exactly.
void TFileListModel::Count(const TFTPListItem& entry, int step) {
  if (!entry.IsFile) {
    m_folders += step;
    return;
  }
  m_files += step;
  m_size += step * std::max<qint64>(0, entry.Size);
}

// The row is appended at the end whatever the sort order; the returned row is its index.
int TFileListModel::AddFileItem(TFTPListItem* entry) {
  const int row = int(m_rows.size());
  beginInsertRows({}, row, row);
  m_rows.push_back({entry});
  Count(*entry, 1);
  endInsertRows();
  Q_EMIT CountsChanged();
  return row;
}

// An out-of-range row is ignored; the counts are taken from the entry before its row is erased.
void TFileListModel::RemoveFileItem(int row) {
  if (row < 0 || row >= int(m_rows.size())) return;
  beginRemoveRows({}, row, row);
  Count(*m_rows[size_t(row)].Entry, -1);
  m_rows.erase(m_rows.begin() + row);
  endRemoveRows();
  Q_EMIT CountsChanged();
}

// Walks from the last row up, so erasing a run never shifts rows still to be visited. Example:
// entries at rows 2, 3, 4 and 7 remove 7..7 first, then 2..4, as two removals.
void TFileListModel::RemoveFileItems(const QSet<const TFTPListItem*>& entries) {
  if (entries.isEmpty()) return;
  bool removed = false;
  int row = int(m_rows.size()) - 1;
  while (row >= 0) {
    if (!entries.contains(m_rows[size_t(row)].Entry)) {
      --row;
      continue;
    }
    const int last = row;
    while (row > 0 && entries.contains(m_rows[size_t(row - 1)].Entry)) --row;
    beginRemoveRows({}, row, last);
    for (int i = row; i <= last; ++i) Count(*m_rows[size_t(i)].Entry, -1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + last + 1);
    endRemoveRows();
    removed = true;
    // Goes on with the row just above the run (or ends at -1).
    --row;
  }
  if (removed) Q_EMIT CountsChanged();
}

// Refreshes all columns of the row, since the name also feeds the type.
void TFileListModel::UpdateFileItem(int row) {
  if (row < 0 || row >= int(m_rows.size())) return;
  Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// A linear scan; -1 when the entry has no row.
int TFileListModel::RowOf(const TFTPListItem* entry) const {
  for (size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].Entry == entry) return int(i);
  return -1;
}

QString TFileListModel::FileStatusText() const {
  return QStringLiteral("%1, %2").arg(FoldersAndFilesText(m_folders, m_files),
                                      FormatFileSize(m_size));
}

QString TFileListModel::FileTitleText(const QString& folderPath, const TMasks& filter) {
  return tr("  Files [%1][%2]").arg(EscapedControls(folderPath), filter.MaskText());
}

// Only 1..5 and -5..-1 are accepted; the rows are re-sorted even when the column has not changed.
void TFileListModel::SetSortColumn(int sortColumn) {
  const int k = std::abs(sortColumn);
  if (k < 1 || k > ColumnCount) return;
  m_sortColumn = sortColumn;
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Persistent indexes (selection, current item) are recorded by entry before the sort and mapped
  // back by entry pointer afterwards, so they follow their entries to the new rows.
  const QModelIndexList before = persistentIndexList();
  std::vector<TFTPListItem*> entries;
  entries.reserve(size_t(before.size()));
  for (const QModelIndex& index : before) entries.push_back(EntryAt(index.row()));
  SortRows();
  if (!before.isEmpty()) {
    QHash<const TFTPListItem*, int> rows;
    for (size_t i = 0; i < m_rows.size(); ++i) rows.insert(m_rows[i].Entry, int(i));
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i)
      after.append(index(rows.value(entries[size_t(i)]), before[i].column()));
    changePersistentIndexList(before, after);
  }
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The same column again flips the sign: with 2 set, ArrangeBy(2) gives -2 and ArrangeBy(3) gives
// 3, ascending.
void TFileListModel::ArrangeBy(int column) {
  SetSortColumn(column == std::abs(m_sortColumn) ? -m_sortColumn : column);
}

// The 0-based header section for the sort indicator; 0 for column 1.
int TFileListModel::SortSection() const {
  return std::abs(m_sortColumn) - 1;
}

Qt::SortOrder TFileListModel::SortOrder() const {
  return m_sortColumn > 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
}

// Folders come before files, and negating the whole result for a descending order puts files first
// there. Size is compared only between two files; two folders sorted by size tie and fall to the
// name.
int TFileListModel::CompareFileItems(const TFTPListItem& a, const TFTPListItem& b,
                                     int sortColumn) const {
  const int k = std::abs(sortColumn);
  int result = 0;
  if (a.IsFile != b.IsFile) {
    result = a.IsFile ? 1 : -1;
  } else if (a.IsFile && k == 2) {
    result = Sign(a.Size - b.Size);
  } else {
    switch (k) {
      case 1:
        result = m_collator.compare(a.Name, b.Name);
        break;
      case 3:
        result = m_collator.compare(a.TypeName(), b.TypeName());
        break;
      case 4:
        result = m_collator.compare(DateKeyText(a), DateKeyText(b));
        break;
      case 5:
        result = m_collator.compare(a.Permissions.Text(), b.Permissions.Text());
        break;
      default:
        break;
    }
    result = Sign(result);
  }
  // Ties are broken by name, so equal sizes, types or dates still have a fixed order.
  if (result == 0 && k != 1) result = Sign(m_collator.compare(a.Name, b.Name));
  return sortColumn < 0 ? -result : result;
}

// The same order as CompareFileItems, with each text turned into its collation key once per
// sort rather than once per comparison: large folders re-sort in a fraction of the time.
void TFileListModel::SortRows() {
  const size_t count = m_rows.size();
  // With fewer than two rows there is nothing to order, and no keys are built.
  if (count < 2) return;
  const int k = std::abs(m_sortColumn);
  const bool descending = m_sortColumn < 0;

  // What outlives the sort is allocated before the keys, so that the keys' memory, freed at
  // the end, is one block the allocator can give back rather than holes under the new rows.
  std::vector<TFileListData> sorted;
  sorted.reserve(count);
  // Sorting row indexes rather than rows lets every key vector stay indexed by the original row.
  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), 0);

  // Sort keys keep case differences the case-insensitive comparison ignores: fold first.
  auto keyOf = [this](const QString& text) { return m_collator.sortKey(text.toLower()); };
  std::vector<QCollatorSortKey> nameKeys;
  nameKeys.reserve(count);
  // Name keys are built for every column, since the name breaks all ties.
  for (const TFileListData& row : m_rows) nameKeys.push_back(keyOf(row.Entry->Name));

  // Type and permission texts repeat a lot: one key per distinct text.
  std::vector<QCollatorSortKey> textKeys;
  // A key index per row is needed only for type (3) and permission (5) sorts; it stays empty
  // otherwise.
  std::vector<int> textKeyOf(k == 3 || k == 5 ? count : 0);
  if (k == 3 || k == 5) {
    QHash<QString, int> known;
    // Returns the index of the text's key, making the key on first sight of that text.
    auto keyIndexOf = [&](const QString& text) {
      auto found = known.constFind(text);
      if (found == known.constEnd()) {
        found = known.insert(text, int(textKeys.size()));
        textKeys.push_back(keyOf(text));
      }
      return found.value();
    };
    // A file's type depends on the end of its name from the last dot but one: names ending
    // alike are looked up once; every folder and link has the one folder type.
    std::unordered_map<std::u16string_view, int> byEnding;
    // Made from the first folder seen and reused for all of them.
    int folderKey = -1;
    for (size_t i = 0; i < count; ++i) {
      const TFTPListItem& entry = *m_rows[i].Entry;
      if (k == 5) {
        textKeyOf[i] = keyIndexOf(entry.Permissions.Text());
        continue;
      }
      if (!entry.IsFile) {
        if (folderKey < 0) folderKey = keyIndexOf(entry.TypeName());
        textKeyOf[i] = folderKey;
        continue;
      }
      // Scans from the end for the last two dots. "a.tar.gz" gives ".tar.gz", "x.txt" gives
      // ".txt", ".bashrc" stops at its leading dot with ".bashrc", and "README" gives an empty
      // ending.
      const char16_t* const begin = reinterpret_cast<const char16_t*>(entry.Name.utf16());
      const char16_t* p = begin + entry.Name.size();
      const char16_t* dot = nullptr;
      const char16_t* before = nullptr;
      while (p != begin) {
        if (*--p != u'.') continue;
        if (dot == nullptr) {
          dot = p;
          if (p == begin) break;  // a leading dot is no ending of two parts
        } else {
          before = p;
          break;
        }
      }
      const char16_t* from = before != nullptr ? before : dot;
      // The view points into the name's own buffer, which stays unchanged while the sort runs.
      const std::u16string_view ending =
          from == nullptr ? std::u16string_view()
                          : std::u16string_view(from, size_t(begin + entry.Name.size() - from));
      auto found = byEnding.find(ending);
      if (found == byEnding.end())
        found = byEnding.emplace(ending, keyIndexOf(entry.TypeName())).first;
      textKeyOf[i] = found->second;
    }
  }

  // Mirrors CompareFileItems, with precomputed keys in place of collator calls and DateKey in
  // place of the date text.
  auto compare = [&](int ia, int ib) {
    const TFTPListItem& a = *m_rows[size_t(ia)].Entry;
    const TFTPListItem& b = *m_rows[size_t(ib)].Entry;
    int result = 0;
    if (a.IsFile != b.IsFile) {
      result = a.IsFile ? 1 : -1;
    } else if (a.IsFile && k == 2) {
      result = Sign(a.Size - b.Size);
    } else if (k == 1) {
      result = Sign(nameKeys[size_t(ia)].compare(nameKeys[size_t(ib)]));
    } else if (k == 3 || k == 5) {
      result = Sign(
          textKeys[size_t(textKeyOf[size_t(ia)])].compare(textKeys[size_t(textKeyOf[size_t(ib)])]));
    } else if (k == 4) {
      result = Sign(DateKey(a) - DateKey(b));
    }
    if (result == 0 && k != 1) result = Sign(nameKeys[size_t(ia)].compare(nameKeys[size_t(ib)]));
    // Negating before the less-than test reverses the whole order for a descending sort.
    return (descending ? -result : result) < 0;
  };
  // Stable, so rows that tie even on the name key keep their listing order.
  std::stable_sort(order.begin(), order.end(), compare);

  for (const int i : order) sorted.push_back(m_rows[size_t(i)]);
  m_rows.swap(sorted);
  // The keys are freed now rather than at return, so the trim below finds their memory released.
  nameKeys = {};
  textKeys = {};
  // Only sorts of 10000 rows or more schedule a trim, and at most one waits at a time; the timer
  // is tied to this model, so it does not fire after the model is destroyed.
  if (count >= 10000 && !m_trimQueued) {
    m_trimQueued = true;
    QTimer::singleShot(kTrimDelayMs, this, [this] {
      m_trimQueued = false;
      ReleaseFreedMemory();
    });
  }
}

// A flat table: no index has children.
int TFileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

int TFileListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant TFileListModel::data(const QModelIndex& index, int role) const {
  // Any invalid index, or one past the rows, gets no data.
  if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
  const TFTPListItem& entry = *m_rows[size_t(index.row())].Entry;
  const int column = index.column();
  // When compare marks are set they answer these three roles for every column.
  if (m_marks != nullptr &&
      (role == kCompareMarkRole || role == Qt::ToolTipRole || role == Qt::BackgroundRole)) {
    return m_marks->CellData(entry.Name, column, role, false);
  }
  switch (role) {
    case Qt::DisplayRole:
      return CellText(entry, column);
    case Qt::EditRole:
      // The raw name, control characters unescaped, starts an in-place rename.
      return column == NameColumn ? QVariant(entry.Name) : QVariant();
    case Qt::TextAlignmentRole:
      return column == SizeColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::DecorationRole:
      return column == NameColumn ? QVariant(ShellImages().Icon(entry.IconIndex())) : QVariant();
    // Bold marks folders whose tree node already holds a listing.
    case Qt::FontRole: {
      const TFolderTreeNode* node = NodeOf(entry);
      if (!node || !node->Data().Listing) return {};
      QFont font;
      font.setBold(true);
      return font;
    }
    case EntryRole:
      // The row's entry as a void pointer, for views and delegates to cast back.
      return QVariant::fromValue(static_cast<void*>(m_rows[size_t(index.row())].Entry));
    case IconIndexRole:
      return entry.IconIndex();
    case LinkOverlayRole:
      return entry.IsLink;
    case GhostedRole: {
      const TFolderTreeNode* node = NodeOf(entry);
      return node && node->Data().Unlisted;
    }
    default:
      return {};
  }
}

// Only the name column gains the editable flag.
Qt::ItemFlags TFileListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == NameColumn) flags |= Qt::ItemIsEditable;
  return flags;
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal headers have data.
  if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
  switch (role) {
    case Qt::DisplayRole:
      return ColumnCaption(section);
    case Qt::TextAlignmentRole:
      return section == SizeColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::SizeHintRole: {
      // Widths in pixels at the default scale; the height follows the font.
      const QFontMetrics metrics(QGuiApplication::font());
      // The height is the application font's line height plus 8 pixels of padding.
      return QSize(ColumnWidth(section), metrics.height() + 8);
    }
    default:
      return {};
  }
}

// Turns Qt's 0-based column and order into the signed 1-based sort column, so 0 descending becomes
// -1.
void TFileListModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= ColumnCount) return;
  SetSortColumn(order == Qt::AscendingOrder ? column + 1 : -(column + 1));
}
