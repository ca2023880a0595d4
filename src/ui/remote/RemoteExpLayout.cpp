/*
 * Reads, checks and writes the remote explorer's layout values under one registry key. Load opens
 * the key without creating it and copies each value into the struct only when its read succeeds.
 * It treats a column width equal to an old fixed width as unset and then runs Sanitize. Save opens
 * or creates the key and writes the same names, with the two pane sizes only on request.
 */
#include "ui/remote/RemoteExpLayout.h"

#include <QDir>
#include <QFileInfo>

#include "core/settings/RegistryKey.h"

namespace {

// Registry value names of the column widths, in the order of ColumnWidths; Load and Save both
// index this array by column, so it must keep the length and order of ColumnWidths.
const std::array<const char*, TRemoteExpLayout::kColumns> kColumnValues{
    "NameColumnWidth", "SizeColumnWidth", "TypeColumnWidth", "DateColumnWidth",
    "PermissionColumnWidth"};

// The target keeps its value when the read fails, so a missing value leaves the default or
// whatever the struct already held.
void ReadInt(const RegistryKey& key, const char* name, int& out) {
  qint32 value = 0;
  if (key.ReadInteger(QString::fromLatin1(name), value)) out = value;
}

}  // namespace

bool TRemoteExpLayout::Load(const QString& keyPath, RegistryStore& store) {
  RegistryKey key(store);
  if (!key.OpenKey(keyPath, false)) return false;
  ReadInt(key, "FolderTreePanelWidth", FolderTreePanelWidth);
  ReadInt(key, "LogPanelHeight", LogPanelHeight);
  ReadInt(key, "SortColumn", SortColumn);
  ReadInt(key, "ViewStyle", ViewStyle);
  // Windows once stored these fixed widths whether or not the user chose them: not a choice.
  constexpr std::array<int, kColumns> kFormerFixedWidths{120, 60, 100, 120, 80};
  for (int c = 0; c < kColumns; ++c) {
    ReadInt(key, kColumnValues[size_t(c)], ColumnWidths[size_t(c)]);
    // For example, a stored Size width of 60 is read and then set to 0, so that column is fitted
    // to its contents; a stored 61 stays.
    if (ColumnWidths[size_t(c)] == kFormerFixedWidths[size_t(c)]) ColumnWidths[size_t(c)] = 0;
  }
  key.ReadBool(QStringLiteral("LogPanelVisible"), LogPanelVisible);
  key.ReadBool(QStringLiteral("QuoteCommandPanelVisible"), QuoteCommandPanelVisible);
  key.ReadString(QStringLiteral("DownloadtoFolderPath"), DownloadtoFolderPath);
  key.CloseKey();
  // Checking runs only on a key that opened: when OpenKey fails, nothing is read and nothing is
  // checked.
  Sanitize();
  return true;
}

void TRemoteExpLayout::Sanitize() {
  const TRemoteExpLayout defaults;
  // A pane wider than any screen or a column of no width is a damaged value, not a choice.
  constexpr int kMaxPixels = 16384;
  if (FolderTreePanelWidth < 0 || FolderTreePanelWidth > kMaxPixels) {
    FolderTreePanelWidth = defaults.FolderTreePanelWidth;
  }
  if (LogPanelHeight < 0 || LogPanelHeight > kMaxPixels) LogPanelHeight = defaults.LogPanelHeight;
  // SortColumn is signed and never 0: with 5 columns, 1..5 and -5..-1 are kept, while 0, 6 or -6
  // go back to the default 1.
  if (SortColumn == 0 || SortColumn > kColumns || SortColumn < -kColumns) {
    SortColumn = defaults.SortColumn;
  }
  if (ViewStyle < 0 || ViewStyle > 3) ViewStyle = defaults.ViewStyle;
  for (int c = 0; c < kColumns; ++c) {
    int& width = ColumnWidths[size_t(c)];
    if (width < 0 || width > kMaxPixels) width = defaults.ColumnWidths[size_t(c)];
  }
  // An empty path or one that is not an existing folder becomes the process's current folder, so
  // this check reads the file system.
  if (DownloadtoFolderPath.isEmpty() || !QFileInfo(DownloadtoFolderPath).isDir()) {
    DownloadtoFolderPath = QDir::currentPath();
  }
}

void TRemoteExpLayout::Save(const QString& keyPath, bool withSizes, RegistryStore& store) const {
  RegistryKey key(store);
  // The key is created when missing; when even that fails, nothing at all is written.
  if (!key.OpenKey(keyPath, true)) return;
  if (withSizes) {
    key.WriteInteger(QStringLiteral("FolderTreePanelWidth"), FolderTreePanelWidth);
    key.WriteInteger(QStringLiteral("LogPanelHeight"), LogPanelHeight);
  }
  key.WriteInteger(QStringLiteral("SortColumn"), SortColumn);
  key.WriteInteger(QStringLiteral("ViewStyle"), ViewStyle);
  for (int c = 0; c < kColumns; ++c) {
    key.WriteInteger(QString::fromLatin1(kColumnValues[size_t(c)]), ColumnWidths[size_t(c)]);
  }
  key.WriteBool(QStringLiteral("LogPanelVisible"), LogPanelVisible);
  key.WriteBool(QStringLiteral("QuoteCommandPanelVisible"), QuoteCommandPanelVisible);
  key.WriteString(QStringLiteral("DownloadtoFolderPath"), DownloadtoFolderPath);
  key.CloseKey();
}
