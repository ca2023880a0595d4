#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/carrier/CarryOperation.h"
#include "core/carrier/FTPCarryItem.h"
#include "core/common/AsciiExtensionList.h"
#include "core/common/FtpTransferType.h"
#include "core/common/RateLimiter.h"
#include "core/common/TargetExists.h"
#include "core/session/ServerEndpoint.h"

class TThreadedFTPCarrier;
class ICarrier;
struct TFTPCarrierProperties;

// A carrier's requests as values: the carrier builds one from its properties when it posts
// it, the worker runs it and fills its results, and the done hand-over publishes them on the
// carrier's thread (Publish before the done handler, Retire after it). What a value shares
// with other threads is made for it: the extension list (swapped whole), the speed limit's
// bucket and the operation's walk record (both locked).

// How every request reaches its servers: both sides' endpoints and the sessions' settings.
struct TCarrierLink {
  TServerEndpoint Source;
  TServerEndpoint Destination;
  int ConnectRetry = 30;
  int Timeout = 30;
  int MaxListingMiB = 512;
  bool VerifyHashes = false;
  std::shared_ptr<TRateLimiter> SpeedLimit;
  QStringList TrustedFingerprints;

  static TCarrierLink From(const TFTPCarrierProperties& properties);
};

// Where the item is: its name, the folder it is in and the folder it goes to.
struct TCarryPlace {
  QString FileName;
  QString SrcPath;
  QString DestPath;

  QString SourcePath() const { return SrcPath + FileName; }
  QString TargetPath() const { return DestPath + FileName; }
  static TCarryPlace From(const TFTPCarrierProperties& properties);
};

// One file carried; the three kinds differ only in their step.
struct TFileCarry {
  TCarryPlace Place;
  qint64 FileSize = -1;  // as listed; -1 when unknown
  TFTPTransferType SrcTransferType = ftpTypeBinary;
  TFTPTransferType DestTransferType = ftpTypeBinary;
  std::shared_ptr<AsciiExtensionList> ASCIIExts;
  // An item that asks for resumes comes with Resume here instead of Ask.
  TTargetExistsChoice IfExists = TTargetExistsChoice::Ask;
  bool KeepTime = false;
  qint64 SourceTime = 0;
  quint8 SourceTimePrecision = 0;
  // Out: the target exists and IfExists is Ask, so nothing was carried.
  std::optional<TTargetExistsQuestion> Question;

  static TFileCarry From(const TFTPCarrierProperties& properties);
  void ClearResults() { Question.reset(); }
  void Publish(TThreadedFTPCarrier& owner);
};

struct TCarryDownloadRequest : TFileCarry {};
struct TCarryUploadRequest : TFileCarry {};
struct TCarryServerToServerRequest : TFileCarry {};

// One folder walked: its entries become new items, which take the flags given here.
struct TFolderWalk {
  TCarryPlace Place;
  TFTPTransferType SrcTransferType = ftpTypeBinary;
  TFTPTransferType DestTransferType = ftpTypeBinary;
  bool ResumeTransfer = false;
  bool KeepTime = false;
  std::shared_ptr<TCarryOperation> Operation;  // never null
  QString WalkPath;
  int WalkDepth = 0;
  int LinkDepth = 0;
  // Out, in the order they were found.
  std::vector<std::unique_ptr<TFTPCarryItem>> Items;

  static TFolderWalk From(const TFTPCarrierProperties& properties);
  void ClearResults() { Items.clear(); }
  void Publish(TThreadedFTPCarrier& owner);
  void Retire(TThreadedFTPCarrier& owner);
};

struct TExploreDownloadRequest : TFolderWalk {};
struct TExploreUploadRequest : TFolderWalk {};
struct TExploreServerToServerRequest : TFolderWalk {};

using TCarrierRequestBody =
    std::variant<TCarryDownloadRequest, TCarryUploadRequest, TCarryServerToServerRequest,
                 TExploreDownloadRequest, TExploreUploadRequest, TExploreServerToServerRequest>;

// One posted request: its number, the done event it ends with, how it reaches its servers,
// and the request itself.
struct TCarrierRequest {
  int Kind = 0;
  std::function<void()> ICarrier::*DoneEvent = nullptr;
  TCarrierLink Link;
  TCarrierRequestBody Body;

  // Whether the request works on the source's server, the destination's.
  bool UsesSource() const;
  bool UsesDestination() const;
  const TCarryPlace& Place() const;
};
