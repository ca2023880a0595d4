#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "core/client/FTPConsts.h"
#include "core/client/FTPNameList.h"
#include "core/common/AsciiExtensionList.h"
#include "core/common/TargetExists.h"
#include "core/ftp/FtpTypes.h"

class TFTPListItems;

// What a background client's request works on: the caller sets these on the client while it
// is not Busy, and the worker takes a copy of them when the request starts.
struct TFTPClientProperties {
  QString HostName;
  QString Port;
  QString UserName;
  QString Password;
  // The site book entry the connection came from (empty for Quick Connect): queued items
  // name it, so the stored queue can take the password from there instead of keeping it.
  QString SiteKey;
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
  bool PassiveMode = true;
  QString LsOption;
  bool VerifyHashes = false;  // checksum check of binary transfers where the server offers one
  int Timeout = 30;           // seconds without a byte from the server; 0 waits without limit
  int MaxListingMiB = 512;    // a larger folder listing fails instead of taking the memory
  // TLS; windows copy the site's choice, the command line its scheme's. Plain by default so
  // a caller that sets nothing talks to the server as before.
  TFtpEncryption Encryption = ftpEncryptionNone;
  // Fingerprints ("SHA256:...") of certificates to accept without a question.
  QStringList TrustedFingerprints;
  // What a transfer does with a target that exists: Ask runs OnTargetExists (without a
  // handler the file fails); any other choice is the standing answer for the request.
  TTargetExistsChoice IfExists = TTargetExistsChoice::Ask;
  // Tree and list transfers go on past a failed file (each lands in FailedFiles); without it
  // a tree walk stops at its first failure.
  bool KeepGoing = false;

  TFTPListItems* ListItems = nullptr;  // the caller's, filled by GetListItems
  TFTPNameList HostFileNames;
  TFTPNameList LocalFileNames;
};
