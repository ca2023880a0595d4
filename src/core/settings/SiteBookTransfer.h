#pragma once

#include <QByteArray>
#include <QString>

#include "core/settings/ImportedSites.h"
#include "core/settings/RegistryStore.h"

// The site book's own exchange file: a JSON document with a format name and version, and the
// folders and sites below one folder of the book with every stored setting but the password.
class TSiteBookTransfer {
 public:
  static constexpr int kVersion = 1;

  // The folder at `folderPath` (a site book folder key) with everything below it.
  static QByteArray Export(RegistryStore& store, const QString& folderPath);
  // Writes Export() to `path` atomically; false with `error` when it cannot.
  static bool ExportToFile(RegistryStore& store, const QString& folderPath, const QString& path,
                           QString& error);

  // Reads a file written by Export(); a newer version or a damaged file imports nothing.
  static TSiteImport Parse(const QByteArray& json);
  static TSiteImport ReadFile(const QString& path);
};
