#pragma once

#include <QCoreApplication>
#include <QString>

// The user's trash after the freedesktop rules: the home trash ($XDG_DATA_HOME/Trash, by
// default ~/.local/share/Trash), made when missing, or for a file on another volume the trash
// of that volume. It never falls back to a folder relative to the working folder.
class TUserTrash {
  Q_DECLARE_TR_FUNCTIONS(TUserTrash)

 public:
  enum class TResult {
    Moved,    // the item is in a trash, with its .trashinfo
    NoTrash,  // no trash can take it; the item is untouched
    Failed,   // a trash was there but the move failed (the item is untouched)
  };

  // The home trash folder; empty when no absolute folder can be named for it.
  static QString HomeTrash();
  // Moves `path` (a file, folder or link) to a trash; `error` says why not otherwise.
  static TResult Move(const QString& path, QString& error);
};
