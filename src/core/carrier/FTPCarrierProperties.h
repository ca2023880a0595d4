#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "core/carrier/CarryOperation.h"
#include "core/common/AsciiExtensionList.h"
#include "core/common/FtpTransferType.h"
#include "core/common/RateLimiter.h"
#include "core/ftp/FtpTypes.h"
#include "core/session/ServerEndpoint.h"

// What a carrier's request works on: copied from the queue item (and the options) before the
// request; each request method takes what its kind needs into the request's value
// (CarrierRequests.h).
struct TFTPCarrierProperties {
  QString FileName;
  // Each side's server, login and way there (the queue's proxy included).
  TServerEndpoint Source;
  TServerEndpoint Destination;
  QString SrcPath;
  QString DestPath;
  qint64 FileSize = -1;  // for the progress display
  int ConnectRetry = 30;
  bool ResumeTransfer = false;
  TFTPTransferType SrcTransferType = ftpTypeBinary;
  TFTPTransferType DestTransferType = ftpTypeBinary;
  std::shared_ptr<AsciiExtensionList> ASCIIExts;
  bool VerifyHashes = false;
  int Timeout = 30;  // seconds without a byte from a server; 0 waits without limit
  int MaxListingMiB = 512;
  // Shared with the other carriers of the queue: file data (not listings, not server-to-server
  // copies, which never pass through here) takes its bytes from it.
  std::shared_ptr<TRateLimiter> SpeedLimit;
  // A carrier runs in the background and asks nothing: a certificate the system does not
  // trust is accepted only when its fingerprint was trusted before (stored, or listed here);
  // otherwise the item fails with the fingerprint in its text.
  QStringList TrustedFingerprints;
  // What to do when the target exists; Ask ends the request with a question instead.
  TTargetExistsChoice IfExists = TTargetExistsChoice::Ask;
  // The carried file gets the source's time (see TFTPCarryItem::KeepTime).
  bool KeepTime = false;
  qint64 SourceTime = 0;
  quint8 SourceTimePrecision = 0;
  // The item's operation and its place in the operation's folder walk (see TFTPCarryItem).
  std::shared_ptr<TCarryOperation> Operation;
  QString WalkPath;
  int WalkDepth = 0;
  int LinkDepth = 0;
};
