#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/carrier/CarrierRequests.h"
#include "core/client/EngineWorker.h"
#include "core/client/FtpSession.h"
#include "core/common/AsciiExtensionList.h"
#include "core/common/FtpTransferType.h"
#include "core/ftp/FtpTypes.h"

class TThreadedFTPCarrier;
class TFtpClientEx;
class TFTPListItems;
class TFTPCarryItem;
struct TSftpPrompt;

// The worker of a carrier: a source and a destination session, each of the protocol its
// endpoint names, driven through IRemoteSession; only FXP and FTP's own extras (TYPE, the REST
// probe, the settings of its engine) reach the FTP session directly. A server-to-server item
// with a side that is not FTP is relayed: the destination's upload pulls the source's bytes
// through this worker, with no local file. A carrier asks nobody anything but a missing
// password: an SSH host key is trusted only when known or listed in TrustedFingerprints. Each
// request comes as a value (TCarrierRequest) that the worker runs and fills; the outcome, the
// value's results and whether the sessions may serve the next item reach the carrier inside the
// done hand-over, before its done handler runs, and the worker writes nothing of the carrier's
// anywhere else. A successful request leaves its sessions logged in for the next one; a
// session the server closed while idle is logged in afresh, and a request whose first step on
// it failed because of that runs once more. The quit message closes the sessions with QUIT.
class TFTPCarrierThread : public TEngineWorker {
 public:
  explicit TFTPCarrierThread(TThreadedFTPCarrier* owner);
  ~TFTPCarrierThread() override;

  // Safe from any thread; the value is the worker's from here on.
  void Post(TCarrierRequest request);

 protected:
  void run() override;
  void Dispatch(int request) override;
  void RequestEscaped(int request, const QString& what) override;
  void Closing() override;

 private:
  // A session for the side's endpoint (its protocol, trust and time-out as the request has
  // them).
  std::unique_ptr<IRemoteSession> MakeSession(bool source);
  // Makes the side's session anew when its protocol is not the endpoint's, or when a session
  // without an engine to set up is not logged in (or logged in for another login).
  void FitSession(bool source);
  // The FTP view of a side, for what only FTP has; null for other protocols.
  static TFtpSession* Ftp(IRemoteSession& side);
  static const TFtpSession* Ftp(const IRemoteSession& side);
  bool IsSource(const IRemoteSession& side) const { return &side == m_src.get(); }
  // A carrier line about `side`: "K [host]: text".
  void Note(const IRemoteSession& side, const char* kind, const QString& text);
  // Gives the session the request's settings; a session logged in with other ones is closed.
  void PrepareSession(TFtpSession& side, bool source);
  void RunRequest(const std::shared_ptr<TCarrierRequest>& request);
  // The request's step, after the checks every request makes.
  void RunStep(TCarrierRequest& request);
  // The request failed at its first step on a pooled session the server had closed.
  bool StaleFailure() const;
  bool SessionsHealthy(const TCarrierRequest& request) const;
  void Display(const QString& line);
  void FireDone(TCarrierRequest& request);
  quint8 Result() const { return m_outcome.Result; }
  void Fail(const QString& error) {
    m_outcome.Result = ftpResultFailed;
    m_outcome.Error = error;
  }

  // Logs in, or takes the session as it is when it is still logged in from the last item.
  void CarrierLogin(IRemoteSession& side);
  // TYPE where the protocol has a text mode; Result is Ok where it has none.
  void SetType(const TFileCarry& carry, IRemoteSession& side, TFTPTransferType type);
  // Asks the owner for the password `side`'s server wants; false without one.
  bool AskPassword(bool source);
  // An SSH login's question: the password goes to the owner as for FTP; anything else is
  // refused (m_loginRefusal says why), as a carrier asks no questions.
  bool AnswerLogin(bool source, const TSftpPrompt& prompt, QString& answer);
  // A failure on `side` that another try may not meet: for sessions without reply codes, a
  // connection cut during the request or one that could not be made.
  bool ConnectionTrouble(const IRemoteSession& side) const;
  // Whether the item's file goes in binary (the Auto rule applied).
  static bool Binary(const TFileCarry& carry, TFTPTransferType type);
  // Whether the source restarts transfers at an offset (REST on FTP).
  void RestProbe();
  // False (with the step failed and a "! " line) when the item's name is not one safe name.
  bool NameIsSafe(const TCarryPlace& place);
  // The local path of the item's file, or empty (with the step failed) for an unsafe name.
  QString LocalTarget(const TCarryPlace& place);

  // Decides on an existing target by the carrier's IfExists. True when the file is to be
  // carried, to `target` (renamed or not) and appended to when `resume`; false when it is not:
  // skipped (the step succeeded), failed, or waiting for an answer (m_question).
  // After RemoteFileFacts on the destination: whether its target is to be treated as there
  // (a server that cannot tell counts as holding it).
  bool RemoteTargetExists(const QString& path);
  // A free-name probe on the destination: a name the server cannot vouch for is taken.
  bool RemoteNameTaken(const QString& path);
  bool SettleTarget(TFileCarry& carry, const TTargetExistsQuestion& question,
                    const std::function<bool(const QString&)>& taken, IRemoteSession& log,
                    QString& target, bool& resume);
  // After a step whose refusal is no failure: true (with the request failed) when the session
  // lost its connection on the way.
  bool Lost(IRemoteSession& side);
  // A failed carry's error names the file: "/a/b.bin: 550 No such file.", also as a line.
  void NameFailure(IRemoteSession& side, const QString& path);

  // One step per kind of request: reads the value's inputs and leaves its results in it.
  void Step(TCarryDownloadRequest& request);
  void Step(TCarryUploadRequest& request);
  void Step(TCarryServerToServerRequest& request);
  void Step(TExploreDownloadRequest& request);
  void Step(TExploreUploadRequest& request);
  void Step(TExploreServerToServerRequest& request);
  // KeepTime after a carry that succeeded: a failure to set the time is a "~" line only.
  // `time` is the source's MDTM answer when the carry asked it already.
  void KeepDownloadTime(const TFileCarry& carry, const QString& local, const QString& remote,
                        QDateTime time);
  void KeepUploadTime(const QString& local, const QString& remote);
  // FXP between two FTP servers.
  void CarryFxp(TFileCarry& carry, TFtpSession& src, TFtpSession& dest);
  // Any other pair: the destination uploads what it reads from the source.
  void CarryRelay(TFileCarry& carry);
  void Relay(const QString& source, const QString& target, bool resume, qint64 expected);
  // The copy itself: PASV on one server, PORT on the other, RETR and STOR (APPE to resume).
  void CopyBetween(TFtpSession& src, TFtpSession& dest, const QString& source,
                   const QString& target, bool resume);
  void WaitForBoth(TFtpSession& src, TFtpSession& dest);
  bool EnterOrMake(IRemoteSession& side, const QString& folder);
  // A new queue item with the carrier's flags and the logins of the sides asked for.
  std::unique_ptr<TFTPCarryItem> NewItem(const TFolderWalk& walk, quint8 direction, bool withSource,
                                         bool withDestination) const;
  // One item per listed entry; an entry whose name is not a safe single name becomes an item
  // refused with the reason, so it is listed as failed and never carried. `here` is the
  // server path of the listed folder; a folder link to a folder the operation has walked,
  // or to the walk's top or above it, and folders past the depth limits are not followed.
  void AddListedItems(TFolderWalk& walk, const TFTPListItems& items, quint8 direction,
                      const QString& srcPath, const QString& destPath, const QString& here);
  // The server path the source session is in (PWD), or `folder` cleaned when it cannot tell.
  QString ServerFolder(const QString& folder);
  // Records the explored folder in the operation's walk; false (with a line) when it was
  // walked already, so it is not listed again.
  bool EnterWalk(const TFolderWalk& walk, IRemoteSession& log, const QString& here,
                 const QString& shown);
  // Whether a folder found at `shown` (server path `walkPath`, empty when unknown) is to be
  // explored; claims it for this walk when it is. `link`: it is reached through a link.
  bool FollowFolder(const TFolderWalk& walk, IRemoteSession& log, const QString& shown,
                    const QString& walkPath, bool link);

  TThreadedFTPCarrier* m_owner;                // reached only inside hand-overs, on its own thread
  std::shared_ptr<TCarrierRequest> m_current;  // while a request runs
  // How the sessions reach their servers, as the latest request brought it (with the
  // passwords its logins were given).
  TCarrierLink m_link;
  TSessionOutcome m_outcome;
  std::unique_ptr<IRemoteSession> m_src;
  std::unique_ptr<IRemoteSession> m_dest;
  // The login of a side failed for good in this request (refused, or no password to give).
  bool m_srcRejected = false;
  bool m_destRejected = false;
  QString m_loginRefusal;  // why the login's question was refused, while a login runs
  // The logins the sessions served last (for sessions that carry no settings to compare).
  TServerEndpoint m_srcServes;
  TServerEndpoint m_destServes;
  bool m_sourceResumes = false;  // learned at the source's login, kept while it stays
  bool m_noMfmtSaid = false;     // the destination's lack of MFMT was logged since its login
  bool m_doneFired = false;
  bool m_inRequest = false;       // from the request's start to the end of its done hand-over
  bool m_keepSessions = false;    // the last request succeeded with its sessions logged in
  bool m_failureMayPass = false;  // the request failed in a way another try may not
  // Per session: taken over logged in for this request, and its reply count at that moment.
  struct TReuse {
    bool Pooled = false;
    bool Fresh = false;      // logged in by this request
    bool Connected = false;  // logged in at some point of this request
    quint64 Mark = 0;
  };
  TReuse m_srcReuse, m_destReuse;
  TReuse& ReuseOf(const IRemoteSession& side) {
    return &side == m_src.get() ? m_srcReuse : m_destReuse;
  }
};
