#pragma once

#include <QStringList>

class QMimeData;

// Local files on the clipboard the way the desktop's file managers exchange them: the file
// list as "text/uri-list", the GNOME marker "x-special/gnome-copied-files" ("cut" or "copy",
// then the URLs) and, for a cut, KDE's "application/x-kde-cutselection" "1"; the paths as
// plain text for text editors.
class TLocalClipboard {
 public:
  struct TFiles {
    QStringList Paths;
    bool Cut = false;
  };

  // A new QMimeData for the paths (the caller or the clipboard owns it).
  static QMimeData* MakeData(const QStringList& paths, bool cut);
  // The local files `data` offers (a file drop list), and whether they were cut.
  static TFiles ReadData(const QMimeData* data);
  static bool HasFileDrop(const QMimeData* data);
};
