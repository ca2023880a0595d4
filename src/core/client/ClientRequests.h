#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <variant>

#include "core/client/FTPConsts.h"
#include "core/client/FTPNameList.h"
#include "core/client/FailedTransfer.h"
#include "core/common/AsciiExtensionList.h"
#include "core/common/TargetExists.h"
#include "core/ftp/FtpTypes.h"
#include "core/session/ServerEndpoint.h"

class TThreadedFTPClient;
class TFTPListItems;
struct TFTPClientProperties;

// The background client's requests as values: the owner builds one from its properties when
// it posts it, the worker runs it and fills its results, and the done hand-over publishes them
// on the owner's thread (Publish before the done handler, Retire after it unless the handler
// started the next request). Nothing in a value points at what the worker may write of the
// owner's, so the worker never touches the owner's objects.

// How every request reaches the server: any of them may have to log in again.
struct TClientConnection {
  TServerEndpoint Endpoint;
  int LoginRetry = 30;
  int ReloginDelay = 1;
  int Timeout = 30;
  int MaxListingMiB = 512;
  bool VerifyHashes = false;
  QStringList TrustedFingerprints;

  static TClientConnection From(const TFTPClientProperties& properties);
};

// How a transfer request moves its files, and the files it failed.
struct TTransferPart {
  std::shared_ptr<AsciiExtensionList> ASCIIExts;
  TFTPTransferType TransferType = ftpTypeBinary;
  bool ResumeTransfer = false;
  TTargetExistsChoice IfExists = TTargetExistsChoice::Ask;
  bool KeepGoing = false;
  // Out, in the order they failed.
  TFailedTransfers FailedFiles;

  static TTransferPart From(const TFTPClientProperties& properties);
};

struct TConnectRequest {
  QString InitialFolder;
  QString StatusLine() const { return QStringLiteral("% Connecting"); }
};

struct TChangeFolderRequest {
  QString Folder;
  QString StatusLine() const { return QStringLiteral("% Changing Path"); }
};

struct TGetFolderRequest {
  QString StatusLine() const { return QStringLiteral("% Getting Path"); }
};

struct TListRequest {
  QString Folder;
  // Out: the worker's listing, handed over whole.
  std::unique_ptr<TFTPListItems> Items;
  // The owner's list the listing goes into; touched only on the owner's thread.
  TFTPListItems* Destination = nullptr;

  TListRequest(const QString& folder, TFTPListItems* destination);
  TListRequest(TListRequest&&) noexcept;
  TListRequest& operator=(TListRequest&&) noexcept;
  ~TListRequest();
  QString StatusLine() const { return QStringLiteral("% Listing"); }
  void Publish(TThreadedFTPClient& owner);
};

struct TRenameRequest {
  QString From;
  QString To;
  QString StatusLine() const { return QStringLiteral("% Renaming"); }
};

struct TMakeFolderRequest {
  QString Folder;
  QString StatusLine() const { return QStringLiteral("% Making Folder"); }
};

struct TQuoteRequest {
  QString Command;
  QString StatusLine() const { return QStringLiteral("% Quoting"); }
};

struct TQuitRequest {
  QString StatusLine() const { return QStringLiteral("% Quiting"); }
};

struct TKeepAliveRequest {
  QString StatusLine() const { return QStringLiteral("% Keeping the connection alive"); }
};

// One file either way; the two kinds differ only in their step.
struct TFileTransfer {
  QString Remote;
  QString Local;
  TTransferPart Transfer;
  void Publish(TThreadedFTPClient& owner);
};

struct TDownloadFileRequest : TFileTransfer {
  QString StatusLine() const { return QStringLiteral("% Downloading"); }
};

struct TUploadFileRequest : TFileTransfer {
  QString StatusLine() const { return QStringLiteral("% Uploading"); }
};

// Downloads and uploads of lists of files and folders. The names in and out: a name that was
// carried leaves both lists, the rest remain for the done handler.
struct TListTransfer {
  TFTPNameList Remote;
  TFTPNameList Local;
  TTransferPart Transfer;
  void Publish(TThreadedFTPClient& owner);
  void Retire(TThreadedFTPClient& owner);
};

struct TDownloadsRequest : TListTransfer {
  QString StatusLine() const { return QStringLiteral("% Downloading"); }
};

struct TUploadsRequest : TListTransfer {
  QString StatusLine() const { return QStringLiteral("% Uploading"); }
};

// Requests on names in one folder; the names in and out, as for transfers.
struct TRemoveRequest {
  QString Folder;
  TFTPNameList Names;
  QString StatusLine() const { return QStringLiteral("% Removing"); }
  void Publish(TThreadedFTPClient& owner);
  void Retire(TThreadedFTPClient& owner);
};

struct TChangePermsRequest {
  QString Folder;
  TFTPNameList Names;
  QString Mode;
  bool Recursive = false;
  QString StatusLine() const { return QStringLiteral("% Changing Permission"); }
  void Publish(TThreadedFTPClient& owner);
  void Retire(TThreadedFTPClient& owner);
};

// Renames every name: to upper or lower case (ASCII letters), or into another folder.
struct TRenameEachRequest {
  enum class TWay { Uppercase, Lowercase, Move };
  TWay Way = TWay::Move;
  QString Folder;
  TFTPNameList Names;
  QString TargetFolder;  // Move: prefixed to each name
  QString StatusLine() const;
  void Publish(TThreadedFTPClient& owner);
  void Retire(TThreadedFTPClient& owner);
};

using TClientRequestBody =
    std::variant<TConnectRequest, TChangeFolderRequest, TGetFolderRequest, TListRequest,
                 TRenameRequest, TMakeFolderRequest, TQuoteRequest, TQuitRequest, TKeepAliveRequest,
                 TDownloadFileRequest, TUploadFileRequest, TDownloadsRequest, TUploadsRequest,
                 TRemoveRequest, TChangePermsRequest, TRenameEachRequest>;

// One posted request: its number (as BusyRequest tells it), the done event it ends with (none
// for the client's own keep-alive), how to reach the server, and the request itself.
struct TClientRequest {
  int Kind = 0;
  TFTPNotifyEvent TThreadedFTPClient::*DoneEvent = nullptr;
  TClientConnection Connection;
  TClientRequestBody Body;
};
