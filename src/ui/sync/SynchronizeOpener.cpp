#include "ui/sync/SynchronizeOpener.h"

#include <QDir>

#include "core/client/ThreadedFTPClient.h"
#include "ui/sync/SynchronizeForm.h"
#include "ui/widgets/ExplorerPairing.h"
#include "ui/widgets/LocalExplorerLink.h"
#include "ui/widgets/RemoteExpList.h"
#include "ui/widgets/RemoteExplorer.h"

namespace SynchronizeOpener {

bool CanOpenFor(TRemoteExplorer* remote) {
  return remote != nullptr && remote->FtpClient() != nullptr &&
         !remote->DestinationFolder().isEmpty();
}

void OpenFor(TRemoteExplorer& remote, QWidget* window) {
  if (!CanOpenFor(&remote)) return;
  TSyncSides sides;
  sides.LocalFolder = LocalExplorerLink().LocalDownloadFolder();
  if (sides.LocalFolder.isEmpty()) sides.LocalFolder = QDir::homePath();
  sides.RemoteFolder = remote.DestinationFolder();
  sides.Login = remote.FtpClient();
  sides.ServerOffsetMinutes = remote.ServerTimeOffsetMinutes();
  const TThreadedFTPClient& client = *remote.FtpClient();
  // Every open window showing that folder of that login lists it again (the one the dialog
  // came from may have closed meanwhile).
  sides.RemoteFolderChanged = [host = client.Endpoint.Host, port = client.Endpoint.Port,
                               user = client.Endpoint.User](const QString& folder) {
    for (int i = 0; i < RemoteExpList().Count(); ++i) {
      RemoteExpList().Items(i)->FolderChanged(host, port, user, folder);
    }
  };
  // Window-modal: the window whose login the dialog uses stays open while it works.
  auto* form = new TSynchronizeForm(sides, window);
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->setWindowModality(Qt::WindowModal);
  form->show();
}

namespace {

// The remote explorer paired with the local one, else the most recently active one.
TRemoteExplorer* LocalTarget() {
  const TExplorerPairing* pairing = LocalExplorerLink().Pairing;
  if (pairing != nullptr && pairing->Remote() != nullptr) {
    for (int i = 0; i < RemoteExpList().Count(); ++i) {
      if (RemoteExpList().Items(i)->PairSide() == pairing->Remote()) {
        return RemoteExpList().Items(i);
      }
    }
  }
  return RemoteExpList().Current();
}

}  // namespace

bool CanOpenFromLocal() {
  return CanOpenFor(LocalTarget());
}

void OpenFromLocal(QWidget* window) {
  if (TRemoteExplorer* remote = LocalTarget(); CanOpenFor(remote)) OpenFor(*remote, window);
}

}  // namespace SynchronizeOpener
