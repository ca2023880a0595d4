#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/common/TargetExists.h"
#include "core/ftp/ConnectFailure.h"
#include "core/ftp/ConnectionSecurity.h"
#include "core/session/ServerEndpoint.h"
#include "core/session/SessionTypes.h"

class TFTPListItems;
class TRateLimiter;

// The outcome of a session's last step: ftpResultOk, ftpResultFailed or ftpResultAborted and,
// when it failed, why (a server's reply or the library's words).
struct TSessionOutcome {
  quint8 Result = ftpResultOk;
  QString Error;
};

// How a login goes about failures and missing answers.
struct TSessionLoginPolicy {
  int Attempts = 1;
  int RetryDelay = 0;  // seconds after every failed attempt, the last one included
  // Asks for an empty user name or password; false when the user canceled (the prompt then
  // sets the outcome itself).
  std::function<bool(TFTPAuthenticate kind)> Prompt;
  // Log a refused login and the retry, then retry without log lines until the next refused
  // login (the queue's way of keeping its log short).
  bool ReportRetries = false;
};

// One file carried between the local disk and the server.
struct TSessionTransfer {
  QString RemotePath;  // absolute, or relative to CurrentFolder
  QString LocalPath;
  // Download: continue the local "<name>.part" (or the target itself) at its size. Upload:
  // append to the remote file from its size.
  bool Resume = false;
  // The size the file must arrive with; -1 when unknown. A transfer that moves fewer bytes
  // fails ("transfer incomplete").
  qint64 ExpectedSize = -1;
  bool Binary = true;  // protocols without a text mode always carry bytes as they are
};

// The bytes an upload sends when they come from elsewhere than a local file (a relay from
// another server): fills `data` with up to `capacity` bytes of the file from `offset` on (each
// call goes on where the last one ended, after the one seek a resume makes) and returns the
// count, 0 at the end, or -1 when the source failed, with the reason in `error`.
using TSessionSource =
    std::function<qint64(qint64 offset, char* data, qint64 capacity, QString* error)>;

// One remote file read from an offset, as a relay's source (IRemoteSession::OpenRead). While it
// exists its session takes no other step. Reading to the end (0) completes the transfer on
// the server; a reader dropped before that cancels it, which may cost the session its
// connection.
class IRemoteReader {
 public:
  virtual ~IRemoteReader() = default;
  // Up to `capacity` bytes into `data`: the count, 0 at the end of the file, or -1 when the
  // transfer failed or was aborted (the session's Outcome() says which and why).
  virtual qint64 Read(char* data, qint64 capacity) = 0;
  // The offset of the next byte Read gives.
  virtual qint64 Position() const = 0;
};

// What only some protocols can do.
enum class TSessionFeature {
  RawCommand,      // Quote sends a line as it is
  TextMode,        // line ends converted in transit
  ServerToServer,  // FXP between two sessions of this protocol
  SetFileTime,     // SetFileTime works
  Checksums,       // the server computes a file's checksum
};

// A logged-in remote file session, driven from one worker thread. Every step blocks that
// thread until it is done (the FTP session waits in the worker's nested event loop), can be
// cut short by the worker's abort flag, and leaves its outcome in Outcome(); the returned
// value is Outcome().Result. Steps never throw. Log lines reach the worker through the
// display callback given to the implementation: "> " commands, "< " replies, "~ " information,
// "! " errors.
//
// A new protocol is one new class implementing this; the workers above it (the background
// client and the carriers) never ask which protocol they talk to, except through Offers().
class IRemoteSession {
 public:
  virtual ~IRemoteSession() = default;

  virtual TRemoteProtocol Protocol() const = 0;
  virtual const TSessionOutcome& Outcome() const = 0;

  // ---- Connection
  // Connects to the endpoint given at construction and logs in. Failures that may pass (no
  // connection, a time-out, a cut) are tried again by the policy; a login the server refused
  // for good ends at once.
  virtual quint8 Login(const TSessionLoginPolicy& policy) = 0;
  // Reopens a closed connection with the same settings; never prompts.
  virtual quint8 Reconnect(int attempts, int retryDelay) = 0;
  virtual bool LoggedIn() const = 0;
  // The last Login or Reconnect ended because the server refused the login for good.
  virtual bool LoginRejected() const = 0;
  // Why the last attempt could not open the connection; null when it opened.
  virtual TConnectFailure ConnectFailure() const = 0;
  // What the server says it is ("UNIX Type: L8", "OpenSSH_9.2p1"); empty before a login, and
  // on FTP until AskSystemType sent SYST.
  virtual QString SystemType() const = 0;
  // What protects the connection now, as the user is to be told it; not connected before a
  // login and after the connection closed.
  virtual TConnectionSecurity Security() const = 0;
  // The address the last connection went to, in numbers ("127.0.0.1", "::1"): through a
  // proxy the proxy's, or empty where no address is involved (an SSH ProxyCommand's pipe).
  // Empty before the first connection; kept after it closed.
  virtual QString PeerAddress() const = 0;
  // Whether the last connection went through a proxy (an FTP proxy, SOCKS, an SSH ProxyCommand
  // or ProxyJump), so PeerAddress is not the server's.
  virtual bool ThroughProxy() const = 0;
  // Says goodbye and closes; the session may log in again afterwards.
  virtual quint8 Quit() = 0;
  // One harmless exchange that keeps an idle connection open; the outcome says whether the
  // server still answers.
  virtual quint8 KeepAlive() = 0;

  // ---- Folders
  // Relative paths of later steps start from `folder`; ".." is the parent of the current one.
  virtual quint8 ChangeFolder(const QString& folder) = 0;
  // The absolute folder the session is in; empty when unknown.
  virtual QString CurrentFolder() const = 0;
  // Asks the server where the session is (PWD, a resolved path); on success CurrentFolder()
  // holds the answer, as the server spells it (links resolved where the server resolves them).
  virtual quint8 QueryCurrentFolder() = 0;
  // Lists `folder` into `items` with links told apart (a link to a folder is a folder link)
  // and leaves the session in `folder`, so the tree walks name its entries relative to it.
  virtual quint8 ListFolder(const QString& folder, TFTPListItems& items) = 0;
  virtual quint8 MakeFolder(const QString& path) = 0;
  virtual quint8 RemoveFolder(const QString& path) = 0;

  // ---- Files
  virtual quint8 Delete(const QString& path) = 0;
  virtual quint8 Rename(const QString& from, const QString& to) = 0;
  // `mode` in octal digits ("644").
  virtual quint8 ChangePermissions(const QString& path, const QString& mode) = 0;
  // Size and modification time (UTC); -1 and an invalid time where the server cannot tell.
  // Fails when the server knows neither (no such file). A failure that means the file is not
  // there starts its error with "550 " (the workers tell "not there" from "cannot tell" by it,
  // as TFtpSession::SaysNoSuchFile reads FTP's replies).
  virtual quint8 FileFacts(const QString& path, TTargetFileFacts& facts) = 0;
  // The size alone, as a download wants it before it starts; -1 when the server cannot tell
  // (the step then fails).
  virtual quint8 FileSize(const QString& path, qint64& size) = 0;
  virtual quint8 SetFileTime(const QString& path, const QDateTime& utc) = 0;
  // A download writes "<local>.part" and renames it over the target only after a verified
  // success; a failure leaves the target as it was.
  virtual quint8 Download(const TSessionTransfer& transfer) = 0;
  virtual quint8 Upload(const TSessionTransfer& transfer) = 0;
  // Called from the worker thread during Download and Upload: bytes of the file so far (the
  // resumed part included), bytes moved by this transfer, seconds since it began.
  std::function<void(qint64 position, qint64 transferred, double elapsed)> Progress;

  // ---- Speed limit
  // The bucket that Download, Upload, UploadFrom and the reads of OpenRead take their bytes
  // from, shared with every transfer under the same limit (the queue's carriers); null or a
  // rate of 0: no limit. A transfer held back waits without the wait counting as the
  // server's silence, and an abort ends the wait. A relay counts its bytes once: its owner
  // lifts the source's limit while the destination's upload keeps to it.
  virtual void SetSpeedLimit(std::shared_ptr<TRateLimiter> limit) = 0;
  virtual std::shared_ptr<TRateLimiter> SpeedLimit() const = 0;

  // ---- Relays between two sessions of one worker, without a local file
  // Opens `path` for reading in binary from `offset` on; `expectedSize` (-1: unknown) is the
  // size the whole file must have, checked where the protocol can. Null (the step failed)
  // when the file cannot be opened.
  virtual std::unique_ptr<IRemoteReader> OpenRead(const QString& path, qint64 offset,
                                                  qint64 expectedSize) = 0;
  // Uploads in binary to transfer.RemotePath what `source` gives (LocalPath is not used),
  // through the same steps as Upload: Resume appends from the remote file's size, and
  // ExpectedSize (the whole file's size, -1 when unknown) is what the finished file must hold.
  virtual quint8 UploadFrom(const TSessionTransfer& transfer, const TSessionSource& source) = 0;

  // ---- What only some protocols have
  virtual bool Offers(TSessionFeature feature) const = 0;
  // Sends `line` as it is (RawCommand); `reply` gets the server's reply lines. Fails at once
  // where the protocol has no raw commands.
  virtual quint8 Quote(const QString& line, QStringList* reply) = 0;
};
