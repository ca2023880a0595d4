#pragma once

#include <QByteArray>
#include <QString>

#include "core/settings/ImportedSites.h"

// Reads FileZilla's site manager file (sitemanager.xml: FileZilla3 > Servers > Folder... >
// Server) into folders and sites for the site book. Plain FTP, both kinds of FTP over TLS and
// SFTP come along (an SFTP site's key file is left out with a note); other protocols are
// skipped with their reason, as are sites whose host or port cannot be used. Malformed XML
// imports nothing.
class TFileZillaSites {
 public:
  static TSiteImport Parse(const QByteArray& xml);
  // The file as the user's FileZilla keeps it; refuses huge files and non-files.
  static TSiteImport ReadFile(const QString& path);
  // Where FileZilla keeps the file for this user.
  static QString DefaultFilePath();

  // FileZilla's own form of a remote folder ("1 0 3 pub 8 incoming": server type, prefix,
  // then each segment after its length) as a path; empty when it cannot be read.
  static QString RemoteFolderPath(const QString& encoded);
};
