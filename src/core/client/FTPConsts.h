#pragma once

#include <QString>
#include <functional>

#include "core/common/FtpTransferType.h"
#include "core/session/SessionTypes.h"

class TThreadedFTPClient;
struct TCertificateInfo;
struct THostKeyInfo;

using TFTPDisplayEvent = std::function<void(TThreadedFTPClient* Sender, const QString& Msg)>;
using TFTPTransferStatusEvent = std::function<void(TThreadedFTPClient* Sender, qint64 position,
                                                   qint64 transfered, double elapsed)>;
using TFTPAuthenticateEvent = std::function<void(TThreadedFTPClient* Sender, TFTPAuthenticate auth,
                                                 QString& need, bool& cancel)>;
using TFTPNotifyEvent = std::function<void(TThreadedFTPClient* Sender)>;
// A server certificate the system does not trust: set `answer` (it starts as Cancel).
using TFTPCertificateQuestionEvent = std::function<void(
    TThreadedFTPClient* Sender, const TCertificateInfo& info, TCertificateAnswer& answer)>;
// An SSH host key that is not known or has changed: set `answer` (it starts as Cancel).
using TFTPHostKeyQuestionEvent = std::function<void(
    TThreadedFTPClient* Sender, const THostKeyInfo& key, TCertificateAnswer& answer)>;

// Request numbers: the first user message number plus 100 and up.
enum TFTPClientRequest : int {
  rqConnect = 1124,
  rqChangeFolder = 1125,
  rqGetFolder = 1126,
  rqGetListItems = 1127,
  rqRename = 1128,
  rqRemove = 1129,
  rqDownloadFile = 1130,
  rqUploadFile = 1131,
  rqAbort = 1132,
  rqMakeFolder = 1133,
  rqDownloads = 1134,
  rqUploads = 1135,
  rqQuit = 1136,
  rqChangePerms = 1137,
  rqUppercase = 1138,
  rqLowercase = 1139,
  rqQuote = 1140,
  rqChangePermsRecursive = 1141,
  rqMove = 1142,
  rqKeepAlive = 1143,  // sent by the client itself while idle
};
