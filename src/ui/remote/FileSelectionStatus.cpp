/*
 * Keeps running counts of selected folders and files and the total size of the selected files.
 * Each entry updates them as its selection changes, and the counts become the status line text.
 */
#include "ui/remote/FileSelectionStatus.h"

#include <QCoreApplication>
#include <algorithm>

#include "core/common/CountText.h"
#include "core/common/PathHelpers.h"
#include "core/ftp/FTPListItem.h"

void TFileSelectionStatus::Clear() {
  m_folders = 0;
  m_files = 0;
  m_size = 0;
}

void TFileSelectionStatus::Change(const TFTPListItem& entry, bool selected) {
  const int step = selected ? 1 : -1;
  if (!entry.IsFile) {
    m_folders += step;
    return;
  }
  m_files += step;
  const qint64 size = std::max<qint64>(0, entry.Size);  // unknown (-1) counts nothing
  // Deselecting subtracts the same clamped size that selecting added, so each entry's select and
  // deselect cancel out exactly.
  m_size += selected ? size : -size;
}

QString TFileSelectionStatus::Text() const {
  if (m_folders == 0 && m_files == 0) return {};
  return QCoreApplication::translate("TFileSelectionStatus", "%1 selected, %2")
      .arg(FoldersAndFilesText(m_folders, m_files), FormatFileSize(m_size));
}
