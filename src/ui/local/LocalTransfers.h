#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "core/carrier/FTPCarryItem.h"

class TFTPFileDataObject;
class TRemoteExplorer;
class TThreadedFTPClient;

// The local explorer's transfers: uploads of local items through the most recently activated
// remote explorer, directly or through the queue, and downloads of remote items (pasted or
// dropped) through the queue.
class TLocalTransfers {
 public:
  struct TLocalItem {
    QString Path;  // full path
    bool Folder = false;
    QString TypeName;  // empty: worked out from the name
  };

  // The remote explorer uploads go through, or null.
  static TRemoteExplorer* Target();
  // Whether a direct upload can be posted now: a target whose client is not busy and whose
  // destination folder is known.
  static bool CanUpload();
  // Whether the queue can take uploads: a target with a known destination, and a queue.
  static bool CanUploadInQueue();

  // Posts one Uploads request for the items; false when it cannot (see CanUpload).
  static bool Upload(const std::vector<TLocalItem>& items);
  // Queues the items, shows the queue and runs it; the number queued.
  static int UploadInQueue(const std::vector<TLocalItem>& items);
  // Queues downloads of the payload's items into `localFolder`, shows the queue and runs it.
  static int QueueRemoteItems(const TFTPFileDataObject& payload, const QString& localFolder);

  static std::unique_ptr<TFTPCarryItem> UploadItem(const TThreadedFTPClient& client,
                                                   const QString& remoteFolder,
                                                   const TLocalItem& local);
  static std::unique_ptr<TFTPCarryItem> DownloadItem(const TFTPFileDataObject& payload, int name,
                                                     const QString& localFolder);

 private:
  static void ShowAndRunQueue();
};
