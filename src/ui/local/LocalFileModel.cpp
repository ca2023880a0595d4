/*
 * Adds compare marks and whole-item drops to Qt's file-system model. data answers the mark,
 * tool-tip and background roles from TCompareMarks for the rows of the marked folder, and
 * everything else from the base model. dropMimeData reads local paths from the drop, copies or
 * moves them through TLocalFileOperations and reports failures through DropFailed.
 */
#include "ui/local/LocalFileModel.h"

#include <QMimeData>

#include "ui/local/LocalFileOperations.h"
#include "ui/widgets/CompareMarks.h"
#include "ui/widgets/LocalClipboard.h"

TLocalFileModel::TLocalFileModel(QObject* parent) : QFileSystemModel(parent) {}

QVariant TLocalFileModel::data(const QModelIndex& index, int role) const {
  if (m_marks != nullptr &&
      (role == kCompareMarkRole || role == Qt::ToolTipRole || role == Qt::BackgroundRole) &&
      index.isValid() && filePath(index.parent()) == m_marksFolder) {
    return m_marks->CellData(fileName(index.siblingAtColumn(0)), index.column(), role, true);
  }
  return QFileSystemModel::data(index, role);
}

bool TLocalFileModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                   const QModelIndex& parent) {
  // Other drop actions, such as links, are refused.
  if (action != Qt::CopyAction && action != Qt::MoveAction) return false;
  const QString folder = filePath(parent);
  const QStringList paths = TLocalClipboard::ReadData(data).Paths;
  // A drop onto a file, onto the top level or with no local paths is refused.
  if (folder.isEmpty() || !isDir(parent) || paths.isEmpty()) return false;
  QStringList errors;
  const QStringList made = TLocalFileOperations::CopyInto(
      paths, folder, action == Qt::MoveAction, errors,
      ProgressFor ? ProgressFor(action == Qt::MoveAction) : TLocalFileOperations::TProgress());
  if (!errors.isEmpty()) Q_EMIT DropFailed(errors);
  // The drop counts as done when at least one item was made, even if others failed.
  return !made.isEmpty();
}
