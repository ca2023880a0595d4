#pragma once

class QWidget;
class TRemoteExplorer;

// Where the explorers' "Synchronize..." command leads.
namespace SynchronizeOpener {

// Whether `remote` can be synchronized with: a window with a client and a listed folder.
bool CanOpenFor(TRemoteExplorer* remote);
// Opens the dialog over `window` (window-modal, freed when closed): the server side is
// `remote`'s current folder, the local side the local explorer's folder (the home folder
// without a local explorer).
void OpenFor(TRemoteExplorer& remote, QWidget* window);
// From the local explorer: the server side is the paired remote explorer, else the most
// recently active one.
bool CanOpenFromLocal();
void OpenFromLocal(QWidget* window);

}  // namespace SynchronizeOpener
