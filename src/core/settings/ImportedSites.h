#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/settings/RegistryStore.h"
#include "core/settings/SiteProperties.h"

// A folder or a site read from another program's or our own site list, not yet in the book.
struct TImportedNode {
  enum class Kind { Folder, Site };
  Kind NodeKind = Kind::Folder;
  QString Name;                         // a valid key name, unique among its siblings
  TSiteProperties Site;                 // sites only
  std::vector<TImportedNode> Children;  // folders only
};

// What an import read: the nodes to add and what it left out or changed, one line each.
struct TSiteImport {
  QString Error;  // set when the file could not be read at all: nothing is imported then
  std::vector<TImportedNode> Nodes;
  QStringList Skipped;  // "Old box: the protocol 7 is not supported"
  QStringList Notes;    // imported, but something was left out or renamed

  int SiteCount() const;
  int FolderCount() const;
};

// Site lists are read whole; nothing a user keeps comes near this.
inline constexpr qint64 kMaxSiteListBytes = 10 * 1024 * 1024;
// Longer names are cut (a name is a key name and a line in the tree).
inline constexpr int kMaxImportedNameLength = 200;
// Deeper folders are left out, so a hostile file cannot nest the book out of its key depth.
inline constexpr int kMaxImportedFolderDepth = 64;

// Reads `path` as a site list file and hands its bytes to `parse`. What is not a regular file
// or is larger than kMaxSiteListBytes is refused: the import then holds only the reason.
TSiteImport ReadSiteList(const QString& path, TSiteImport (*parse)(const QByteArray&));

// Turns a name from a file into one the site book can keep as a key name: control characters
// become blanks, a backslash a dash, a name longer than kMaxImportedNameLength is cut;
// `reason` says what was changed. An empty name takes
// `fallback`.
QString CleanImportedName(const QString& name, const QString& fallback, QString* reason);

// The name, unique among `taken` ("name (2)", "name (3)"... compared without regard to case, as
// key names are), for a node whose cleaned name is `cleanName`, with what the import changed
// in `notes`: why the name was cleaned (`reason`, from CleanImportedName) and a name that was
// taken.
QString TakeImportedName(const QString& cleanName, const QString& reason, QStringList& taken,
                         QStringList& notes);

// "host", "port", "user", "password": the site checks both readers share. Returns the reason a
// site cannot be kept ("the host name contains a line break", "the port 70000 is not between
// 1 and 65535"), else empty; a user name or password that cannot be sent is dropped with a
// note in `notes`.
QString CheckImportedSite(TSiteProperties& site, const QString& where, QStringList& notes);

// Adds `nodes` under the folder key `parentPath` in one save. Names taken in that folder get a
// " (2)" suffix; returns the names the top nodes got, in order.
QStringList AddImportedNodes(RegistryStore& store, const QString& parentPath,
                             const std::vector<TImportedNode>& nodes);

// The free name for a new folder `name` under `parentPath`: "FileZilla", "FileZilla (2)"...
QString FreeFolderName(const RegistryStore& store, const QString& parentPath, const QString& name);
