#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "core/common/FtpTransferType.h"
#include "core/ftp/FTPListItem.h"
#include "core/session/ServerEndpoint.h"

class QMimeData;
struct TFTPCarryItem;

// Remote items on their way from a remote explorer to another window by drag and drop or by
// the clipboard: the server they come from, how it was used, and a copy of each entry. The
// payload never leaves the process; the QMimeData carries only an opaque token under the
// format "Vornalo Explorer Files", so other programs (and the clipboard) never see a password.
class TFTPFileDataObject {
 public:
  struct TName {
    QString Name;
    TFTPListItem Entry;  // an owned copy, made with Assign
  };

  // The server the names come from, as the window reached it (its site book entry too,
  // empty for Quick Connect; no listing option in clipboard copies).
  TServerEndpoint Source;
  bool ResumeTransfer = false;
  quint8 TransferType = ftpTypeBinary;
  std::vector<TName> Names;
  QString SourceFolder;  // ends in "/"; the root is "/"

  void AddName(const QString& name, const TFTPListItem& entry);
};

// The format name, as other windows of the program test for it.
QString RemoteFilesFormat();

// Puts `payload` into `data` (which then keeps it alive until it is destroyed).
void SetOwnClipboardData(QMimeData* data, std::shared_ptr<const TFTPFileDataObject> payload);
// Whether `data` offers the remote-files format (possibly of another process).
bool HasOwnClipboardFormat(const QMimeData* data);
// The payload behind the token in `data`; null when there is none, when the token comes from
// another process, or when the QMimeData that carried it is gone.
std::shared_ptr<const TFTPFileDataObject> GetOwnClipboardData(const QMimeData* data);

// A queue item carrying `name` from the payload's server: its source side, kind, size, icon
// and the payload's resume setting. The caller sets the direction and the destination.
std::unique_ptr<TFTPCarryItem> CarryItemFrom(const TFTPFileDataObject& payload,
                                             const TFTPFileDataObject::TName& name);
