#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The local file work behind the explorer's commands. Nothing is ever overwritten: a name
// that is taken in the destination gets a free one ("name (2).ext").
class TLocalFileOperations {
 public:
  // Told of each file before it is copied; false stops the work (the file and those after it
  // are left alone).
  using TProgress = std::function<bool(const QString& fileName)>;

  // Copies (recursively) or moves each path into `folder`; returns the new paths. Failures
  // are collected in `errors`, one line per item, and the other items go on.
  static QStringList CopyInto(const QStringList& paths, const QString& folder, bool move,
                              QStringList& errors, const TProgress& progress = {});
  // A name in `folder` like `name` that nothing uses yet.
  static QString FreeName(const QString& folder, const QString& name);
  // Makes a new folder "New Folder" (or a free variant); empty on failure.
  static QString MakeNewFolder(const QString& folder);
  // Symbolic links "Link to <name>" beside each path.
  static QStringList MakeLinks(const QStringList& paths, QStringList& errors);
  // Moves each path to the desktop's trash.
  static QStringList MoveToTrash(const QStringList& paths, QStringList& errors);

 private:
  static bool CopyTree(const QString& source, const QString& destination, const TProgress& progress,
                       bool& stopped);
};
