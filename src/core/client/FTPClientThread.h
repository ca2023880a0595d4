#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <set>

#include "core/client/ClientRequests.h"
#include "core/client/EngineWorker.h"
#include "core/client/FTPConsts.h"
#include "core/client/FTPNameList.h"
#include "core/client/FailedTransfer.h"
#include "core/client/FtpSession.h"
#include "core/common/AsciiExtensionList.h"
#include "core/ftp/FtpTypes.h"
#include "core/session/RemoteSession.h"

class TThreadedFTPClient;
class TFtpClientEx;
class TFTPListItems;
struct TSftpPrompt;

// The worker of a background client: owns the session (and so the engine), runs its own event
// loop, carries out one request at a time and hands every event to the owner's thread, waiting
// there until the handler returns. Each kind of request has its step here, which takes the
// request's value (ClientRequests.h) and drives the session through IRemoteSession only, so it
// works the same whichever protocol the session speaks.
//
// Thread contract: a request arrives as a value the owner built from its properties when it
// posted it; the worker works on that value only and fills its results. Every result the owner
// reads (LastResult, LastError, LastReplyLines, SystemType, ResumeSupported, the server's
// address and folder, whether the connection is open and goes through a proxy, the value's own
// results) is written inside the done hand-over, before the done handler runs; the prompt's
// answers inside the prompt's hand-over; the files being moved inside the progress hand-over; a
// connection the server closed between requests in a hand-over of its own; FileSize (atomic)
// before each transfer. The owner never reaches the engine: the connection (TServerEndpoint,
// its proxy included) is applied to it here, on this thread. After the done hand-over the
// worker touches the owner no more, so a done handler may start the next request at once.
class TFTPClientThread : public TEngineWorker {
 public:
  explicit TFTPClientThread(TThreadedFTPClient* owner);
  ~TFTPClientThread() override;

  // Safe from any thread; dropped when a request runs.
  void Post(TClientRequest request);

 protected:
  void run() override;
  // A bare request number carries no request: it starts nothing.
  void Dispatch(int) override {}
  void RequestEscaped(int request, const QString& what) override;

 private:
  // ---- Frame and hand-over
  void RunRequest(const std::shared_ptr<TClientRequest>& request);
  // Gives the FTP engine the request's connection settings.
  void ConfigureEngine();
  void FinishRequest(TClientRequest& request);
  void Display(const QString& line);
  IRemoteSession& Session() const { return *m_remote; }
  quint8 Result() const { return m_outcome.Result; }
  void Fail(const QString& error) {
    m_outcome.Result = ftpResultFailed;
    m_outcome.Error = error;
  }
  // Fails the request before anything is sent when `text` cannot be part of a command line
  // (CR, LF or NUL), naming the input: "The folder name cannot be used: ...". True when it
  // did.
  bool Unusable(const char* what, const QString& text);
  bool UnusableNames(const TFTPNameList& names);

  // ---- The steps, one per kind of request
  void Step(TConnectRequest& request);
  void Step(TChangeFolderRequest& request);
  void Step(TGetFolderRequest& request);
  void Step(TListRequest& request);
  void Step(TRenameRequest& request);
  void Step(TMakeFolderRequest& request);
  void Step(TQuoteRequest& request);
  void Step(TQuitRequest& request);
  void Step(TKeepAliveRequest& request);
  void Step(TDownloadFileRequest& request);
  void Step(TUploadFileRequest& request);
  void Step(TDownloadsRequest& request);
  void Step(TUploadsRequest& request);
  void Step(TRemoveRequest& request);
  void Step(TChangePermsRequest& request);
  void Step(TRenameEachRequest& request);

  // ---- Connecting
  // Replaces the session by one that speaks `protocol` for the request's endpoint and
  // trusted host keys.
  void MakeSession(TRemoteProtocol protocol);
  // What the explorers show of an FTP server after its login: SYST, and whether REST works
  // (after TYPE I: servers that start in ASCII refuse REST). False when aborted.
  bool LearnFtpServer(TFtpSession& ftp);
  bool Prompt(TFTPAuthenticate kind);  // false when canceled
  // An SSH login's question, asked as the password; false when canceled.
  bool PromptSsh(const TSftpPrompt& prompt, QString& answer);
  TCertificateAnswer AskHostKey(const THostKeyInfo& key);
  void EnsureConnected();

  // ---- Listing and one-file transfers
  // Chooses text or binary for `local` by the transfer's rule.
  void ChooseTransferType(const TTransferPart& transfer, const QString& local);
  void ListFolder(const QString& folder, TFTPListItems& items);
  // Downloads `remote` (a path for the session, shown as `source`) into `local`, asking first
  // when that exists; a size known from a listing (0 or more) spares asking the server. A
  // failure names the file and joins the transfer's FailedFiles.
  void DownloadOne(TTransferPart& transfer, const QString& remote, const QString& local,
                   const QString& source, qint64 listedSize = -1);
  // Uploads `local` to `remote` (shown as `target`), asking first when that exists unless
  // `targetIsNew` (a folder this request made).
  void UploadOne(TTransferPart& transfer, const QString& local, const QString& remote,
                 const QString& target, bool targetIsNew = false);

  // ---- Targets that exist (FTPClientTargets.cpp)
  enum class TTargetStep { Write, Resume, Done };  // Done: skipped, failed or canceled
  // Looks at `local`; may move it to a free name.
  TTargetStep SettleLocalTarget(TTransferPart& transfer, const QString& remote,
                                const QString& source, QString& local, qint64 listedSize);
  // Looks at `remote` (shown as `target`); may move it to a free name beside it.
  TTargetStep SettleRemoteTarget(TTransferPart& transfer, const QString& target,
                                 const QString& local, QString& remote);
  // Decides on a target known to exist; Done has set Result (Ok for a skip). `rename` moves
  // the target to a free name, false when it cannot.
  TTargetStep Settle(TTransferPart& transfer, const TTargetExistsQuestion& question,
                     const std::function<bool(const QString&)>& taken,
                     const std::function<bool(const QString&)>& rename);
  TTargetExistsAnswer AskOwner(const TTargetExistsQuestion& question);
  // Ends the current file as failed: its name before the reason, and into FailedFiles.
  void FileFailed(TTransferPart& transfer, const QString& path);
  // A name met in a walk or a list that no command line can carry: that file fails with the
  // reason and the rest go on (the entry ends failed). True when `name` is such a name.
  bool SkipUnusableName(TTransferPart& transfer, const QString& path, const QString& name);

  // ---- Batches and trees
  // Whether a tree walk goes on after the current Result: Ok always; a failed file only with
  // KeepGoing (Result is then Ok again and the walk ends as failed); an abort never.
  bool WalkGoesOn(const TTransferPart& transfer);
  // Runs `step` on each entry of `names`: a success drops the entry (and the one of
  // `parallel`), a failure keeps it and goes on, an abort stops.
  void AdvancingLoop(TFTPNameList& names, TFTPNameList* parallel,
                     const std::function<void(int)>& step);
  void TransferEach(TTransferPart& transfer, TFTPNameList& remotes, TFTPNameList& locals,
                    bool upload);
  void RemoveTree(const QString& folder);
  void DownloadTree(TTransferPart& transfer, const QString& remote, const QString& local);
  void UploadTree(TTransferPart& transfer, const QString& remote, const QString& local);
  void UploadTreeLevel(TTransferPart& transfer, const QString& remote, const QString& local);
  // Whether a local folder is one the upload walk entered already or lies above one.
  bool LeadsIntoWalk(const QString& canonical) const;
  void ChmodTree(const QString& folder, const QString& mode);
  // Back into `folder` (the request's) after a walk failed below it; false when that was
  // aborted.
  bool BackTo(const QString& folder);
  // Lists `folder` into a collection of its own (the walks keep one per level).
  std::unique_ptr<TFTPListItems> ListInto(const QString& folder);

  TThreadedFTPClient* m_owner;
  TSessionOutcome m_outcome;  // shared with the session
  std::unique_ptr<IRemoteSession> m_remote;
  // The FTP view of the session, for the engine's settings and the connection facts a request
  // publishes; null for other protocols. A dynamic_cast, as the carrier's, keeps the
  // interface free of any one protocol.
  TFtpSession* m_session = nullptr;
  // The user canceled an SSH login's question (the session reports a plain failure).
  bool m_loginCanceled = false;
  // The request running, null between requests.
  std::shared_ptr<TClientRequest> m_current;
  // How to reach the server, as the latest request brought it (a login's answers kept).
  TClientConnection m_connection;
  // Learned at login, published to the owner at every done hand-over.
  QString m_systemType;
  bool m_resumeSupported = false;
  // What the steps of one request keep while they walk; set back when a request starts.
  // DownloadTree's guard against folder-link loops: the server paths of the folders fetched
  // in this request, and how many folder links the current path has passed through. A walk
  // that skipped an unsafe name fails its top entry once it has fetched the rest.
  std::set<QString> m_visitedFolders;
  int m_linkDepth = 0;
  QString m_skippedNames;
  // The first failure a KeepGoing walk went on past; the walk's entry ends with it.
  QString m_walkError;
  // Targets that exist: the transfer's standing answer and any "apply to all" given.
  TTargetExistsMemory m_ifExists;
  bool m_binaryTransfer = true;  // the type ChooseTransferType chose for the current file
  // The file being moved, for progress reports of sessions without an FTP engine to ask.
  QString m_transferRemote;
  QString m_transferLocal;
  // UploadTree's guard against link loops: canonical paths of the local folders entered.
  std::set<QString> m_enteredLocalFolders;
};
