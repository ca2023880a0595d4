/*
 * Builds the request values from the owner's properties when a request is posted, and hands their
 * results back on the owner's thread. Each From copies the settings field by field, so changes
 * made to the properties after posting do not reach the posted request. Publish puts a request's
 * outputs into the owner's fields. Retire clears the name lists that Publish set.
 */
#include "core/client/ClientRequests.h"

#include "core/client/FTPClientProperties.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/ftp/FTPListItems.h"

// ASCIIExts, copied in TTransferPart::From below, is a shared_ptr, so the request and the
// properties share one extension list.
TClientConnection TClientConnection::From(const TFTPClientProperties& properties) {
  TClientConnection connection;
  connection.Endpoint = properties.Endpoint;
  connection.LoginRetry = properties.LoginRetry;
  connection.ReloginDelay = properties.ReloginDelay;
  connection.Timeout = properties.Timeout;
  connection.MaxListingMiB = properties.MaxListingMiB;
  connection.VerifyHashes = properties.VerifyHashes;
  connection.TrustedFingerprints = properties.TrustedFingerprints;
  return connection;
}

TTransferPart TTransferPart::From(const TFTPClientProperties& properties) {
  TTransferPart part;
  part.ASCIIExts = properties.ASCIIExts;
  part.TransferType = properties.TransferType;
  part.ResumeTransfer = properties.ResumeTransfer;
  part.IfExists = properties.IfExists;
  part.KeepGoing = properties.KeepGoing;
  return part;
}

// Items is made here so the worker always has a list to fill; Destination is only used in Publish,
// on the owner's thread.
TListRequest::TListRequest(const QString& folder, TFTPListItems* destination)
    : Folder(folder), Items(std::make_unique<TFTPListItems>()), Destination(destination) {}
// Defined here, where TFTPListItems is a complete type, as the unique_ptr member needs.
TListRequest::TListRequest(TListRequest&&) noexcept = default;
TListRequest& TListRequest::operator=(TListRequest&&) noexcept = default;
TListRequest::~TListRequest() = default;

void TListRequest::Publish(TThreadedFTPClient&) {
  // Items is null in a request that was moved from, so nothing is handed over then.
  if (Destination != nullptr && Items != nullptr) Destination->TakeFrom(*Items);
}

void TFileTransfer::Publish(TThreadedFTPClient& owner) {
  // Moved: after Publish the request no longer holds the failures.
  owner.FailedFiles = std::move(Transfer.FailedFiles);
}

void TListTransfer::Publish(TThreadedFTPClient& owner) {
  owner.FailedFiles = std::move(Transfer.FailedFiles);
  owner.HostFileNames = Remote;
  owner.LocalFileNames = Local;
}

// Runs after the done handler, so the handler still sees the names that remain in both lists.
void TListTransfer::Retire(TThreadedFTPClient& owner) {
  owner.HostFileNames.Clear();
  owner.LocalFileNames.Clear();
}

void TRemoveRequest::Publish(TThreadedFTPClient& owner) {
  owner.HostFileNames = Names;
}

void TRemoveRequest::Retire(TThreadedFTPClient& owner) {
  owner.HostFileNames.Clear();
}

void TChangePermsRequest::Publish(TThreadedFTPClient& owner) {
  owner.HostFileNames = Names;
}

void TChangePermsRequest::Retire(TThreadedFTPClient& owner) {
  owner.HostFileNames.Clear();
}

QString TRenameEachRequest::StatusLine() const {
  switch (Way) {
    case TWay::Uppercase:
      return QStringLiteral("% Uppercasing");
    case TWay::Lowercase:
      return QStringLiteral("% Lowercasing");
    // Move, and any value outside the enum, ends with "% Moving" below.
    case TWay::Move:
      break;
  }
  return QStringLiteral("% Moving");
}

void TRenameEachRequest::Publish(TThreadedFTPClient& owner) {
  owner.HostFileNames = Names;
}

void TRenameEachRequest::Retire(TThreadedFTPClient& owner) {
  owner.HostFileNames.Clear();
}
