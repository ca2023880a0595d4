/*
 * Shows a list of sync rows as a flat four-column table (name, action, reason, size) with a check
 * box in the name column, and builds the one-line summary of what the checked rows would do.
 * Replacing the rows resets the model, while a check change updates one row; both emit
 * CheckedChanged so the summary and buttons can be refreshed. Rows whose Checkable() is false get
 * no box and refuse changes. Conflicts carry a warning icon and their explanation as action text
 * and tool tip, with no reason text.
 */
#include "ui/sync/SyncPreviewModel.h"

#include <QApplication>
#include <QLocale>
#include <QStyle>

#include "core/common/ControlChars.h"
#include "core/common/CountText.h"

TSyncPreviewModel::TSyncPreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

void TSyncPreviewModel::SetRows(std::vector<TSyncRow> rows) {
  // The reset brackets the swap so views never see the old row count with the new rows.
  beginResetModel();
  m_rows = std::move(rows);
  endResetModel();
  Q_EMIT CheckedChanged();
}

void TSyncPreviewModel::Clear() {
  SetRows({});
}

QString TSyncPreviewModel::ActionText(const TSyncRow& row) {
  switch (row.Kind) {
    case TSyncActionKind::Upload:
      return tr("Upload");
    case TSyncActionKind::Download:
      return tr("Download");
    case TSyncActionKind::MakeRemoteFolder:
      return tr("Create folder on the server");
    case TSyncActionKind::MakeLocalFolder:
      return tr("Create folder here");
    case TSyncActionKind::DeleteRemote:
      return tr("Delete on the server");
    case TSyncActionKind::DeleteLocal:
      return tr("Delete here");
    // EnterFolder rows have no action text; Conflict breaks out of the switch to the explanation
    // below.
    case TSyncActionKind::EnterFolder:
      return QString();
    case TSyncActionKind::Conflict:
      break;
  }
  QString why;
  // A row's Note wins over its reason; any reason not handled here reads as an unusable name, e.g.
  // KindDiffers with LocalIsFolder gives "Conflict: a folder here and a file on the server".
  if (!row.Note.isEmpty()) {
    why = row.Note;
  } else if (row.Reason == TSyncReason::KindDiffers) {
    why = row.LocalIsFolder ? tr("a folder here and a file on the server")
                            : tr("a file here and a folder on the server");
  } else if (row.Reason == TSyncReason::NewerUnknown) {
    why = tr("cannot tell which is newer");
  } else {
    why = tr("the name cannot be used here");
  }
  return tr("Conflict: %1").arg(why);
}

QString TSyncPreviewModel::ReasonText(const TSyncRow& row) {
  // A conflict's explanation is already in its action text.
  if (row.Kind == TSyncActionKind::Conflict) return QString();
  switch (row.Reason) {
    case TSyncReason::OnlyOnSource:
      return tr("only on the source");
    case TSyncReason::SourceNewer:
      return tr("newer");
    case TSyncReason::TargetNewer:
      return tr("older (replaced)");
    case TSyncReason::SizeDiffers:
      return tr("size differs");
    case TSyncReason::OnlyOnTarget:
      return tr("not on the source");
    default:
      return QString();
  }
}

int TSyncPreviewModel::CheckedDeletions() const {
  int count = 0;
  // Counts rows that are both checked and Deletes().
  for (const TSyncRow& row : m_rows) count += row.Checked && row.Deletes() ? 1 : 0;
  return count;
}

QString TSyncPreviewModel::SummaryText() const {
  int uploads = 0, downloads = 0, folders = 0, conflicts = 0;
  qint64 upBytes = 0, downBytes = 0;
  for (const TSyncRow& row : m_rows) {
    // Conflicts are counted whether checked or not, so a preview with conflicts never reads as "in
    // step".
    if (row.Kind == TSyncActionKind::Conflict) ++conflicts;
    if (!row.Checked) continue;
    if (row.Kind == TSyncActionKind::Upload) {
      ++uploads;
      upBytes += row.MovedBytes();
    } else if (row.Kind == TSyncActionKind::Download) {
      ++downloads;
      downBytes += row.MovedBytes();
    } else if (row.Kind == TSyncActionKind::MakeLocalFolder ||
               row.Kind == TSyncActionKind::MakeRemoteFolder) {
      // Folder makes on either side share one count.
      ++folders;
    }
  }
  const int deletions = CheckedDeletions();
  const QLocale locale;
  QStringList parts;
  if (uploads > 0) {
    parts << tr("%Ln uploads (%1)", nullptr, uploads).arg(locale.formattedDataSize(upBytes));
  }
  if (downloads > 0) {
    parts << tr("%Ln downloads (%1)", nullptr, downloads).arg(locale.formattedDataSize(downBytes));
  }
  if (folders > 0) parts << tr("%Ln new folders", nullptr, folders);
  if (deletions > 0) parts << tr("%Ln deletions", nullptr, deletions);
  if (conflicts > 0) parts << tr("%Ln conflicts", nullptr, conflicts);
  // Two uploads and one deletion give both parts joined by the locale's list separator, e.g. "…
  // uploads (…) and 1 deletions".
  if (parts.isEmpty()) return tr("Nothing to do: the folders are in step.");
  return locale.createSeparatedList(parts);
}

int TSyncPreviewModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has children.
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TSyncPreviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colCount;
}

QVariant TSyncPreviewModel::data(const QModelIndex& index, int role) const {
  // Guards against an index from a stale view past the end of m_rows.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TSyncRow& row = m_rows[size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      switch (index.column()) {
        case colPath:
          // A server's name may hold anything: shown with its controls escaped.
          return EscapedControls(row.IsFolder ? row.Path() + QLatin1Char('/') : row.Path());
        case colAction:
          return ActionText(row);
        case colReason:
          return ReasonText(row);
        case colSize: {
          const qint64 size = row.MovedBytes();
          // Only transfers move bytes, so other rows leave the size column empty.
          return row.Kind == TSyncActionKind::Upload || row.Kind == TSyncActionKind::Download
                     ? ByteCountText(size)
                     : QString();
        }
        default:
          return {};
      }
    case Qt::CheckStateRole:
      // The check box lives in the name column only.
      if (index.column() != colPath) return {};
      return row.Checked ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
      if (index.column() != colAction) return {};
      if (row.Deletes()) return QApplication::style()->standardIcon(QStyle::SP_TrashIcon);
      if (row.Kind == TSyncActionKind::Conflict) {
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
      }
      return {};
    case Qt::ToolTipRole:
      if (row.Kind == TSyncActionKind::Conflict) return ActionText(row);
      return {};
    default:
      return {};
  }
}

bool TSyncPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only check-state edits on the name column are accepted.
  if (!index.isValid() || role != Qt::CheckStateRole || index.column() != colPath) return false;
  TSyncRow& row = m_rows[size_t(index.row())];
  if (!row.Checkable()) return false;
  // Anything other than Qt::Checked, partial included, unchecks the row.
  const bool checked = value.toInt() == Qt::Checked;
  // An unchanged state succeeds without emitting signals.
  if (row.Checked == checked) return true;
  row.Checked = checked;
  // The whole row is repainted, from the name column to the last one.
  Q_EMIT dataChanged(index, index.siblingAtColumn(colCount - 1));
  Q_EMIT CheckedChanged();
  return true;
}

Qt::ItemFlags TSyncPreviewModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Only the name column of a checkable row gets the box.
  if (index.column() == colPath && m_rows[size_t(index.row())].Checkable()) {
    flags |= Qt::ItemIsUserCheckable;
  }
  return flags;
}

QVariant TSyncPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers and non-display roles get no text.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case colPath:
      return tr("Name");
    case colAction:
      return tr("Action");
    case colReason:
      return tr("Reason");
    case colSize:
      return tr("Size");
    default:
      return {};
  }
}
