#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "ui/widgets/ExplorerPairing.h"

// What the remote explorers need of the local explorer: the local explorer fills these in when
// it is created; while they are empty (tests without a local explorer) the calls answer
// nothing and do nothing.
struct TLocalExplorerLink {
  // The folder selected in the local explorer's folder tree; empty when it is no file-system
  // folder.
  std::function<QString()> DownloadFolder;
  // On just before a remote explorer's drag starts, off when it has ended.
  std::function<void(bool on)> SetRemoteDropMode;
  // Files landed in the local `folder`: the list shows it afresh when it shows that folder.
  std::function<void(const QString& folder)> FolderChanged;
  // The local explorer's pairing with a remote explorer (Compare, Synchronized Browsing).
  QPointer<TExplorerPairing> Pairing;

  QString LocalDownloadFolder() const { return DownloadFolder ? DownloadFolder() : QString(); }
  void RemoteDropMode(bool on) const {
    if (SetRemoteDropMode) SetRemoteDropMode(on);
  }
  void LocalFolderChanged(const QString& folder) const {
    if (FolderChanged) FolderChanged(folder);
  }
};

// The program-wide link.
TLocalExplorerLink& LocalExplorerLink();
