#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "core/carrier/FTPCarryItem.h"
#include "core/common/AsciiExtensionList.h"
#include "core/common/RateLimiter.h"
#include "core/common/TargetExists.h"

// The request a carrier runs for an item, chosen by its kind and direction.
enum class TCarryRequest {
  CarryDownload,
  CarryUpload,
  CarryServerToServer,
  ExploreDownload,
  ExploreUpload,
  ExploreServerToServer,
};
TCarryRequest CarryRequestFor(const TFTPCarryItem& item);

// How carriers reach servers: the FTP proxy and the inactivity limit of the options.
struct TCarrierConnection {
  // The way to FTP servers the queue's options give (the stored queue keeps none per item).
  TProxySettings Proxy;
  int Timeout = 30;           // seconds without a byte from a server; 0 waits without limit
  bool VerifyHashes = false;  // checksum check of binary transfers where the server offers one
  int MaxListingMiB = 512;    // a larger folder listing fails instead of taking the memory
  // The queue's speed limit, shared by all its carriers; nullptr or rate 0: none.
  std::shared_ptr<TRateLimiter> SpeedLimit;
};

// The endpoint a carrier connects to for one side of an item: the item's, through the
// queue's proxy when the item names no way of its own (FTP servers only).
TServerEndpoint CarrierEndpoint(const TServerEndpoint& side, const TCarrierConnection& connection);

// The logins of an item's carrier: the endpoints of the sides it connects to (with the way
// there). A carrier logged in for one may serve another whose endpoints are the same logins
// (TServerEndpoint::SameLogin).
struct TCarrierLogins {
  bool UsesSource = false;
  bool UsesDestination = false;
  TServerEndpoint Source;
  TServerEndpoint Destination;

  bool SameLogins(const TCarrierLogins& other) const;
};
TCarrierLogins CarrierLoginsOf(const TFTPCarryItem& item, const TCarrierConnection& connection);
// The servers ("host:port") the item's carrier connects to, one entry per connection.
QStringList CarrierServers(const TFTPCarryItem& item);
// One side's login: server, user and password.
QString CarrierLoginKey(const TServerEndpoint& endpoint);
// The logins of the sides the item's carrier connects to.
QStringList CarrierLoginKeys(const TFTPCarryItem& item);

// What the queue needs of a carrier: one worker that carries one item and reports back on the
// queue's thread. The threaded FTP carrier implements it; tests use scripted fakes.
class ICarrier {
 public:
  virtual ~ICarrier() = default;

  // Copies the item's logins, paths, types and flags; the item itself is not kept.
  virtual void Configure(const TFTPCarryItem& item, std::shared_ptr<AsciiExtensionList> asciiExts,
                         const TCarrierConnection& proxy) = 0;
  virtual void Start(TCarryRequest request) = 0;
  virtual void AbortCarry() = 0;
  virtual void StopCarrier() = 0;

  // 0 succeeded, 1 failed, 2 aborted, kCarryNeedsAnswer: the target exists and the item's
  // choice was Ask, so nothing was carried (CarryQuestion tells what to ask).
  static constexpr int kCarryNeedsAnswer = 3;
  virtual int CarryResult() const = 0;
  virtual QString CarryError() const = 0;
  virtual TTargetExistsQuestion CarryQuestion() const { return {}; }
  virtual qint64 CarryFileSize() const = 0;  // -1 when unknown
  // The items an explore request found, handed over in their order.
  virtual std::vector<std::unique_ptr<TFTPCarryItem>> TakeExploredItems() = 0;
  // After a successful request: the carrier's connections are still logged in, so the queue
  // may keep it idle and Configure and Start it again for an item with the same logins
  // (CarrierLogins that are SameLogins). A carrier that carries once keeps the default.
  virtual bool Reusable() const { return false; }
  // After a failed request: the login (CarrierLoginKey) a server rejected for good (a wrong
  // password), so that the queue sends it no more; empty when none was.
  virtual QString RejectedLogin() const { return {}; }
  // After a failed request: the failure may pass when the item is tried again (a time-out, a
  // cut or refused connection, 421, 425); false for a refusal or anything unknown.
  virtual bool FailureMayPass() const { return false; }

  // Fired once a stopped carrier has closed its connections and its worker has ended.
  std::function<void()> OnStopped;
  // A server asks a password the item does not have (an item restored from the stored queue,
  // which keeps none): the answer, or empty when none is given. The worker waits for it.
  std::function<QString(const QString& host, const QString& port, const QString& user)>
      OnPasswordNeeded;
  std::function<void(const QString& line)> OnDisplay;
  std::function<void()> OnCarryDone;
  std::function<void()> OnExploreDone;
  std::function<void(qint64 position, qint64 transfered, double elapsed)> OnTransferStatus;
};
