#pragma once

#include <QString>
#include <array>

#include "core/settings/RegistryStore.h"

// The remote explorer's stored layout beside a site's values (the window bounds are kept by
// the window's placement). Each value that is missing or of another type keeps its default.
struct TRemoteExpLayout {
  static constexpr int kColumns = 5;

  int FolderTreePanelWidth = 169;
  int LogPanelHeight = 71;
  int SortColumn = 1;
  int ViewStyle = 2;  // 0 large icons, 1 small icons, 2 list, 3 details
  // 0: the user never set the column's width, and it is fitted to its contents.
  std::array<int, kColumns> ColumnWidths{};
  bool LogPanelVisible = true;
  bool QuoteCommandPanelVisible = false;
  QString DownloadtoFolderPath;

  // False when the key cannot be opened (everything stays default).
  bool Load(const QString& keyPath, RegistryStore& store = RegistryStore::Current());
  // Pane sizes are written only with `withSizes` (the window is not maximised); a failing write
  // is skipped and the others still written.
  void Save(const QString& keyPath, bool withSizes,
            RegistryStore& store = RegistryStore::Current()) const;
  // Values that cannot be right fall back to their defaults (sizes, style, column).
  void Sanitize();
};
