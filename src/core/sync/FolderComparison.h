#pragma once

#include <QString>
#include <vector>

#include "core/sync/SyncEntry.h"

// What is known to differ between an entry of the local folder and the one of the same name in
// the remote folder. Newer is said only when the time spans do not meet, so a minute-precise
// listing never makes a file newer by its seconds.
enum class TNewerSide : quint8 { Unknown, Neither, Local, Remote };

struct TEntryComparison {
  QString Name;
  int Local = -1;   // index into the local entries, -1 when the name is only on the server
  int Remote = -1;  // index into the remote entries, -1 when the name is only here
  TNewerSide Newer = TNewerSide::Unknown;  // for two files; Unknown when a time is missing
  bool SizeDiffers = false;                // two files whose exact sizes differ
  bool KindDiffers = false;                // a folder on one side, a file on the other

  bool LocalOnly() const { return Remote < 0; }
  bool RemoteOnly() const { return Local < 0; }
  bool BothFiles(const std::vector<TSyncEntry>& local,
                 const std::vector<TSyncEntry>& remote) const {
    return Local >= 0 && Remote >= 0 && !local[size_t(Local)].IsFolder &&
           !remote[size_t(Remote)].IsFolder;
  }
  // Anything at all to show: one side only, newer, a size or kind difference.
  bool Differs() const {
    return Local < 0 || Remote < 0 || KindDiffers || SizeDiffers || Newer == TNewerSide::Local ||
           Newer == TNewerSide::Remote;
  }
};

// Pairs the entries of two folders by exact name (names are bytes on both sides) and says what
// differs. The result is in name order; every entry of either side appears once.
std::vector<TEntryComparison> CompareFolders(const std::vector<TSyncEntry>& local,
                                             const std::vector<TSyncEntry>& remote);

// The remote files whose exact time (MDTM) could still tell which side is newer: files on both
// sides (links left alone) whose remote time is missing or coarser than a second and meets the
// local one. Names a command cannot carry (a line break, NUL) are left out. Indexes into
// `remote`, in its order.
std::vector<size_t> ExactTimesWanted(const std::vector<TSyncEntry>& local,
                                     const std::vector<TSyncEntry>& remote);
