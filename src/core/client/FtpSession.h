#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "core/client/FTPConsts.h"
#include "core/common/TargetExists.h"
#include "core/ftp/CertificateInfo.h"
#include "core/ftp/ConnectFailure.h"
#include "core/ftp/FtpTypes.h"
#include "core/session/RemoteSession.h"

class TEngineWorker;

class TFtpClientEx;
class TFTPListItems;

// The FTP (and FTPS) remote session: one control connection driven from a worker thread.
// Starts engine requests, waits for them in the worker's nested wait and keeps the outcome of
// the last step in Result and Error. The background client and the carriers share it, so
// logging in, listing with the link probe, resumed uploads and the log lines behave alike in
// both.
//
// It implements IRemoteSession itself rather than behind a wrapper: the FTP-only steps
// (TYPE, FEAT facts, checksums, the raw PASV/PORT of a server-to-server copy) work on the same
// connection, folder and outcome, and a wrapper would only forward every call.
//
// Contract: never throws. A request the engine refuses to start (not connected, not ready)
// ends at once as a failed step with the engine's text and a "! " line; no done notification
// is left behind for a later wait. Create, use and destroy it on its worker thread.
class TFtpSession final : public IRemoteSession {
 public:
  // Client lines read "~ Host [h] found..."; carrier lines carry the host as a tag after the
  // kind: "~ [h]: Host [h] found...".
  enum class TLogStyle { Client, Carrier };
  using TDisplay = std::function<void(const QString& line)>;

  // `outcome` is shared with the owner: a carrier's two sessions judge each step by whichever
  // server it went to.
  TFtpSession(TEngineWorker& worker, TLogStyle style, TDisplay display, TSessionOutcome& outcome);
  ~TFtpSession() override;
  TFtpSession(const TFtpSession&) = delete;
  TFtpSession& operator=(const TFtpSession&) = delete;

  TFtpClientEx& Engine() const { return *m_engine; }

  // Outcome of the last step: ftpResultOk, ftpResultFailed or ftpResultAborted.
  quint8& Result;
  QString& Error;
  void SetFailed(const QString& error) {
    Result = ftpResultFailed;
    Error = error;
  }

  // Starts the operation and waits for it; returns Result.
  quint8 Run(void (TFtpClientEx::*operation)());
  // ---- IRemoteSession
  TRemoteProtocol Protocol() const override { return TRemoteProtocol::Ftp; }
  const TSessionOutcome& Outcome() const override { return m_outcome; }
  // The SYST reply of the last AskSystemType; empty before it.
  QString SystemType() const override { return m_systemType; }
  TConnectionSecurity Security() const override;
  // The address the host name resolved to (the proxy's through one).
  QString PeerAddress() const override;
  // An FTP proxy or SOCKS.
  bool ThroughProxy() const override;
  // The engine's RateLimiter: RETR, STOR and APPE keep to it.
  void SetSpeedLimit(std::shared_ptr<TRateLimiter> limit) override;
  std::shared_ptr<TRateLimiter> SpeedLimit() const override;
  // QUIT, then the connection closes; nothing is sent when it is closed already.
  quint8 Quit() override;
  // NOOP on an open connection; fails without one.
  quint8 KeepAlive() override;
  // CWD; ".." goes up with CDUP.
  quint8 ChangeFolder(const QString& folder) override;
  QString CurrentFolder() const override { return m_folder; }
  quint8 QueryCurrentFolder() override;
  quint8 ListFolder(const QString& folder, TFTPListItems& items) override {
    return ListFolder(folder, items, false);
  }
  quint8 MakeFolder(const QString& path) override;
  quint8 RemoveFolder(const QString& path) override;
  quint8 Delete(const QString& path) override;
  quint8 Rename(const QString& from, const QString& to) override;
  // SITE CHMOD.
  quint8 ChangePermissions(const QString& path, const QString& mode) override;
  // SIZE and MDTM in binary: sizes are byte counts, and servers refuse SIZE in ASCII. The
  // next Download or Upload sets the type it needs again.
  quint8 FileFacts(const QString& path, TTargetFileFacts& facts) override;
  quint8 FileSize(const QString& path, qint64& size) override;
  // MFMT where FEAT listed it; fails otherwise.
  quint8 SetFileTime(const QString& path, const QDateTime& utc) override;
  // TYPE as the transfer asks, then Retrieve or Store; the engine's names are changed.
  quint8 Download(const TSessionTransfer& transfer) override;
  quint8 Upload(const TSessionTransfer& transfer) override;
  // RETR (REST first for an offset) into a reader that serves what arrives.
  std::unique_ptr<IRemoteReader> OpenRead(const QString& path, qint64 offset,
                                          qint64 expectedSize) override;
  // STOR, or APPE from SIZE to resume, in binary; a failing source's reason is the error.
  quint8 UploadFrom(const TSessionTransfer& transfer, const TSessionSource& source) override;
  bool Offers(TSessionFeature feature) const override;
  // A raw command; it fails from reply 500 on.
  quint8 Quote(const QString& line, QStringList* reply) override;

  // ---- FTP only
  // Takes the server, login, TLS, data mode, listing option and proxy of `endpoint` for the
  // next login; an open connection is closed first. False (the step failed) when the engine
  // refused the proxy.
  bool UseEndpoint(const TServerEndpoint& endpoint);
  quint8 Quote(const QString& line) { return Quote(line, nullptr); }
  // SYST; SystemType() keeps the reply, or "Unknown" when the server refused it.
  quint8 AskSystemType();
  // CWD; with `skipWhenThere` an absolute folder the server is known to be in already is not
  // entered again (tree walks and pooled carriers).
  quint8 Cwd(const QString& folder, bool skipWhenThere = false);
  // Sends TYPE unless the server is known to have it already; `force` always sends it.
  quint8 SetType(bool binary, bool force = false);
  void ForgetType() { m_typeKnown = false; }
  // Logged in (Login or Reconnect succeeded) and the control connection is still open.
  bool LoggedIn() const override;
  // Opens the connection and logs in: open, USER, and PASS when USER asks for it. Failures
  // that may pass (no connection, a time-out, 421, a cut) are tried again; a login the server
  // rejected (5xx to USER or PASS, "login incorrect") ends at once with "Login failed: " and
  // the reply, as does a user name or password that holds CR, LF or NUL, before connecting.
  quint8 Login(const TSessionLoginPolicy& policy) override;
  // Reopens a closed connection with the same rules; never prompts.
  quint8 Reconnect(int attempts, int retryDelay) override;
  // The last Login or Reconnect ended because the server rejected the login for good.
  bool LoginRejected() const override { return m_loginRejected; }
  // Why the last attempt of the last Login or Reconnect could not open the connection (no such
  // host, refused, no greeting in time, hung up); null when it opened or a reply said why.
  TConnectFailure ConnectFailure() const override { return m_connectFailure; }

  // Changes into `folder`, lists it into `items` and tells folder links from file links by
  // changing into each link; a server moved by a folder link is taken back to `folder`.
  quint8 ListFolder(const QString& folder, TFTPListItems& items, bool skipCwdWhenThere);
  // Sends the engine's local file to its HostFileName; with `resume`, appends to what SIZE
  // reports of the remote copy.
  quint8 Store(bool resume);
  // Fetches the engine's HostFileName into its LocalFileName; `expectedSize` is the size the
  // file must arrive with (-1 when unknown). The bytes go to "<name>.part" (PartFileName)
  // which replaces the target only after a verified success; a failure leaves the target as
  // it was and keeps the .part (when it holds bytes) for the next resume. With `resume` (in
  // binary) an existing .part is continued, or else the existing target itself.
  quint8 Retrieve(bool resume, qint64 expectedSize);
  // ---- Checksums (HASH, XSHA256 or XMD5, whichever FEAT listed)
  enum class THashCheck { Matched, Differs, NotOffered, Unanswered, Aborted };
  // Compares the local file with the server's copy by a checksum the server computes.
  // Differs fails the step (Error names both sums); NotOffered (no such command) and
  // Unanswered (the server refused or gave no sum) leave Result Ok with a "~ " or "! " line:
  // nothing could be compared. The engine's HostFileName is changed.
  THashCheck VerifyHash(const QString& localPath, const QString& remotePath);
  // Retrieve and Store check every binary file they moved with VerifyHash (off by default).
  bool VerifyHashes = false;

  // Size and modification time of a remote file, from SIZE and MDTM; -1 and an invalid time
  // where the server cannot tell. Result is ftpResultFailed when the server knows neither
  // (no such file), ftpResultAborted on an abort. The engine's HostFileName is changed.
  quint8 RemoteFileFacts(const QString& path, TTargetFileFacts& facts);
  // Whether a failed reply says the file is not there (550, 450), as against a server that
  // cannot tell (no SIZE, no MDTM). After RemoteFileFacts failed, Error holds the reply that
  // said so when either command did.
  static bool SaysNoSuchFile(const QString& reply);

  // "K text" with the carrier's tag after the kind: "! [h]: text".
  QString Line(const char* kind, const QString& text) const;
  void Display(const QString& line) const;
  // Mutes every line of this session (quiet login retries).
  bool Quiet = false;
  // Replies seen since the counter was last cleared, and the latest one (the carrier's
  // server-to-server wait watches both sides with them).
  int Replies = 0;
  QString LastReply;
  // Every reply of the session, never cleared.
  quint64 ReplyCount = 0;

  // ---- Certificates the system does not trust (self-signed, another name, expired)
  // Accepted without a question when the fingerprint is stored as trusted for the host and
  // port, or is in TrustedFingerprints (answers "trust once" join it). Otherwise
  // AskCertificate decides, run on the owner's thread; without it they are refused.
  std::function<TCertificateAnswer(const TCertificateInfo& info)> AskCertificate;
  QStringList TrustedFingerprints;
  // The certificate refused at the last login; null when none was.
  TCertificateInfo RefusedCertificate;

  // ---- What the server's FEAT reply listed at the last login
  struct TFeatures {
    bool Known = false;  // FEAT was answered
    bool Utf8 = false;
    bool Mlst = false;
    QString MlstFacts;  // the facts of the MLST line, "type*;size*;..."
    bool Epsv = false;
    QString Hash;  // the algorithms of the HASH line, "SHA-256*;SHA-1;MD5"; empty without
    bool XSha256 = false;
    bool XMd5 = false;
    bool Mfmt = false;  // sets a file's modification time
  };
  const TFeatures& Features() const { return m_features; }
  // Reads a FEAT reply (every line of it).
  static TFeatures ParseFeatures(const QStringList& lines);
  // The OPTS MLST argument that selects the facts the listing reader uses among those a
  // server offers; empty when they are all sent already.
  static QString MlstFactsToAsk(const QString& offered);

 private:
  friend class TFtpReader;
  // Starts the operation without waiting for it; false (the step failed) when the engine
  // refused it.
  bool Start(void (TFtpClientEx::*operation)());
  // The operation Start began has ended (Wait then returns at once).
  bool StepFinished() const;
  // Runs the worker's events until `done` holds or an abort or quit comes: true when it held.
  bool PumpUntil(const std::function<bool()>& done);
  quint8 Wait();
  void AbortStep();
  void Refused(const QString& text);
  void HookEngine();
  // One login attempt. Failed: no connection; Refused: USER or PASS refused with a reply that
  // may pass; Rejected: refused for good; Stop: aborted, canceled or nothing to retry.
  enum class TAttempt { LoggedIn, Failed, Refused, Rejected, Stop };
  TAttempt LoginAttempt(const std::function<bool(TFTPAuthenticate kind)>& prompt);
  // Fails the step when the user name or the password cannot go into a command line.
  bool RefuseUnusableLogin();
  void EndRejectedLogin();
  QString ConnectStateLine(TFTPConnectState state) const;
  bool CheckCertificate(const TCertificateInfo& info);
  // Marks the entries of an MLSD listing that LIST shows as links; false when LIST failed.
  // One LIST (or MLSD) of the current folder into `items`, read as it arrives; false when the
  // request failed (Result says how).
  bool ReadListing(bool mlsd, TFTPListItems& items);
  bool MarkLinksHiddenByMlsd(TFTPListItems& items);
  bool AskForMlstFacts();
  // FEAT once after a login, OPTS UTF8 ON when listed; false only when aborted.
  bool LearnFeatures();
  bool SwitchToUtf8();
  // A failed transfer's reason as a "! " line unless it is the reply just shown.
  void ShowTransferFailure();

  TSessionOutcome& m_outcome;
  TEngineWorker& m_worker;
  const TLogStyle m_style;
  TDisplay m_display;
  std::unique_ptr<TFtpClientEx> m_engine;
  bool m_done = false;
  int m_error = 0;
  bool m_opening = false;        // the open step runs: a time-out is told as the open's failure
  bool m_dialogueMuted = false;  // the link probe's commands and replies are not logged
  bool m_typeKnown = false;
  bool m_lastBinary = false;
  bool m_loggedIn = false;
  bool m_loginRejected = false;
  TConnectFailure m_connectFailure;
  QString m_systemType;
  QString m_folder;  // the absolute folder the server is in, empty when unknown
  TFeatures m_features;
  bool m_mlsdRefused = false;
  bool m_mlsdShowsLinks = false;  // an MLSD reply of this server named a link
};
