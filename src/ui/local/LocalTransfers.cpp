/*
 * Turns local items into uploads and remote payloads into downloads. Uploads go to the remote
 * explorer that Target returns: either as one request posted straight to its FTP client, or as
 * queue items built by UploadItem. Downloads are built by DownloadItem from a dragged or pasted
 * payload. Queued batches go to the carrier window, which is then shown and run.
 */
#include "ui/local/LocalTransfers.h"

#include <QFileInfo>

#include "core/client/ThreadedFTPClient.h"
#include "core/common/PathHelpers.h"
#include "core/common/ShellIcons.h"
#include "core/settings/GlobalOptions.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/carrier/CarrierWindow.h"
#include "ui/widgets/RemoteExpList.h"
#include "ui/widgets/RemoteExplorer.h"
#include "ui/widgets/RemoteFilesData.h"

TRemoteExplorer* TLocalTransfers::Target() {
  return RemoteExpList().Current();
}

bool TLocalTransfers::CanUpload() {
  TRemoteExplorer* target = Target();
  if (target == nullptr || target->FtpClient() == nullptr) return false;
  // Only an idle client's name lists are free to be overwritten by Upload, so direct uploads wait
  // while it is busy.
  return !target->FtpClient()->Busy && !target->DestinationFolder().isEmpty();
}

bool TLocalTransfers::CanUploadInQueue() {
  TRemoteExplorer* target = Target();
  // Queueing needs no idle client, only a known destination folder and a carrier window to take
  // the items.
  return target != nullptr && target->FtpClient() != nullptr &&
         !target->DestinationFolder().isEmpty() && CarrierWindow() != nullptr;
}

bool TLocalTransfers::Upload(const std::vector<TLocalItem>& items) {
  if (!CanUpload() || items.empty()) return false;
  TRemoteExplorer* target = Target();
  TThreadedFTPClient* client = target->FtpClient();
  const QString folder = target->DestinationFolder();
  // Not busy, so the lists are the client's to fill: its last request emptied them.
  client->HostFileNames.Clear();
  client->LocalFileNames.Clear();
  for (const TLocalItem& item : items) {
    const int kind = item.Folder ? TFTPNameList::kFolder : TFTPNameList::kFile;
    // Each remote name is the destination folder followed by the item's file name. For example, a
    // destination of "/pub/" and "/home/me/a.txt" give "/pub/a.txt".
    client->HostFileNames.Add(folder + QFileInfo(item.Path).fileName(), kind);
    client->LocalFileNames.Add(item.Path, kind);
  }
  // The request uses the global choice for targets that already exist.
  client->IfExists = GlobalOptions().TargetExists;
  client->Uploads();
  return true;
}

std::unique_ptr<TFTPCarryItem> TLocalTransfers::UploadItem(const TThreadedFTPClient& client,
                                                           const QString& remoteFolder,
                                                           const TLocalItem& local) {
  auto item = std::make_unique<TFTPCarryItem>();
  const QFileInfo info(local.Path);
  item->IsFolder = local.Folder ? 1 : 0;
  item->Direction = carryUpload;
  item->FileName = info.fileName();
  item->SrcPath = WithTrailingBackslash(info.absolutePath());
  // Endpoint, transfer type and resume setting are copied from the target's client when the item
  // is queued.
  item->Destination = client.Endpoint;
  item->DestPath = remoteFolder;
  item->DestTransferType = static_cast<quint8>(client.TransferType);
  item->ResumeTransfer = client.ResumeTransfer;
  item->IfExists = quint8(GlobalOptions().TargetExists);
  // Folders get size -1 and the folder icon, and files get their size and an icon by name. In both
  // cases a type name given by the caller wins over the one worked out from the name.
  if (info.isDir()) {
    item->FileSize = -1;
    item->ImageIndex = ShellIcons().FolderIcon();
    item->TypeName = local.TypeName.isEmpty() ? ShellIcons().FolderTypeName() : local.TypeName;
  } else {
    item->FileSize = LocalFileSize(local.Path);
    item->ImageIndex = ShellIcons().IconOf(item->FileName);
    item->TypeName =
        local.TypeName.isEmpty() ? ShellIcons().TypeNameOf(item->FileName) : local.TypeName;
  }
  if (local.Folder) item->FileSize = -1;
  return item;
}

int TLocalTransfers::UploadInQueue(const std::vector<TLocalItem>& items) {
  if (!CanUploadInQueue()) return 0;
  TRemoteExplorer* target = Target();
  const QString folder = target->DestinationFolder();
  std::vector<std::unique_ptr<TFTPCarryItem>> batch;
  for (const TLocalItem& local : items) {
    batch.push_back(UploadItem(*target->FtpClient(), folder, local));
  }
  CarrierWindow()->AddItems(std::move(batch));
  ShowAndRunQueue();
  return static_cast<int>(items.size());
}

std::unique_ptr<TFTPCarryItem> TLocalTransfers::DownloadItem(const TFTPFileDataObject& payload,
                                                             int name, const QString& localFolder) {
  // `name` must be a valid index into payload.Names; QueueRemoteItems loops over exactly that
  // range.
  auto item = CarryItemFrom(payload, payload.Names[static_cast<std::size_t>(name)]);
  item->Direction = carryDownload;
  // Every download goes into the one local folder and uses the global rule for existing targets.
  item->DestPath = WithTrailingBackslash(localFolder);
  item->IfExists = quint8(GlobalOptions().TargetExists);
  return item;
}

int TLocalTransfers::QueueRemoteItems(const TFTPFileDataObject& payload,
                                      const QString& localFolder) {
  // Nothing is queued without a carrier window or with an empty payload. The 0 returned makes the
  // drop handlers refuse the drop.
  if (CarrierWindow() == nullptr || payload.Names.empty()) return 0;
  std::vector<std::unique_ptr<TFTPCarryItem>> batch;
  for (int i = 0; i < static_cast<int>(payload.Names.size()); ++i) {
    batch.push_back(DownloadItem(payload, i, localFolder));
  }
  CarrierWindow()->AddItems(std::move(batch));
  ShowAndRunQueue();
  // The count is the number of the payload's names, one queue item each.
  return static_cast<int>(payload.Names.size());
}

void TLocalTransfers::ShowAndRunQueue() {
  // The queue is shown first, so the user sees it when it starts running.
  CarrierWindow()->MakeVisible();
  CarrierWindow()->RunQueue();
}
