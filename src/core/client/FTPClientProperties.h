#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "core/client/FTPConsts.h"
#include "core/client/FTPNameList.h"
#include "core/common/AsciiExtensionList.h"
#include "core/common/TargetExists.h"
#include "core/ftp/FtpTypes.h"
#include "core/session/ServerEndpoint.h"

class TFTPListItems;

// What a background client's request works on: the caller sets these on the client while it
// is not Busy, and the request method copies what its request needs when it is called.
struct TFTPClientProperties {
  // The server, the login and the way there (TLS, passive mode, listing option, proxy): the
  // worker applies all of it to its own engine when a request logs in.
  TServerEndpoint Endpoint;
  QString HostDirName;
  QString LocalDirName;
  QString HostFileName;
  QString LocalFileName;
  std::shared_ptr<AsciiExtensionList> ASCIIExts;  // shared with the options, not a copy
  int LoginRetry = 30;
  int ReloginDelay = 1;  // seconds
  bool ResumeTransfer = false;
  TFTPTransferType TransferType = ftpTypeBinary;
  QString InitialFolder;
  bool VerifyHashes = false;  // checksum check of binary transfers where the server offers one
  int Timeout = 30;           // seconds without a byte from the server; 0 waits without limit
  int MaxListingMiB = 512;    // a larger folder listing fails instead of taking the memory
  // Fingerprints ("SHA256:...") of certificates to accept without a question.
  QStringList TrustedFingerprints;
  // What a transfer does with a target that exists: Ask runs OnTargetExists (without a
  // handler the file fails); any other choice is the standing answer for the request.
  TTargetExistsChoice IfExists = TTargetExistsChoice::Ask;
  // Tree and list transfers go on past a failed file (each lands in FailedFiles); without it
  // a tree walk stops at its first failure.
  bool KeepGoing = false;

  TFTPListItems* ListItems = nullptr;  // the caller's, filled by GetListItems's done hand-over
  TFTPNameList HostFileNames;
  TFTPNameList LocalFileNames;
};
