#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <set>

#include "core/client/EngineWorker.h"
#include "core/client/FTPClientProperties.h"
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
// loop, carries out one numbered request at a time and hands every event to the owner's
// thread, waiting there until the handler returns. The request bodies drive the session
// through IRemoteSession only, so they work the same whichever protocol it speaks.
//
// Thread contract: a request's inputs are copied from the owner when the request starts (the
// owner wrote them before posting it); the worker then works on its copies only. Every result
// the owner reads (LastResult, LastError, LastReplyLines, SystemType, ResumeSupported, the
// server's address and folder, whether the connection is open and goes through a proxy, the
// names that remained) is written inside the done hand-over, before the done handler runs;
// the prompt's answers inside the prompt's hand-over; the files being moved inside the
// progress hand-over; a connection the server closed between requests in a hand-over of its
// own; FileSize (atomic) before each transfer. The owner never reaches the engine: the
// connection (TServerEndpoint, its proxy included) is applied to it here, on this thread. After the
// done hand-over the worker touches the owner no more, so a done handler may start the next request
// at once.
class TFTPClientThread : public TEngineWorker {
 public:
  explicit TFTPClientThread(TThreadedFTPClient* owner);
  ~TFTPClientThread() override;

 protected:
  void run() override;
  void Dispatch(int request) override;
  void RequestEscaped(int request, const QString& what) override;

 private:
  // ---- Frame and hand-over
  void TakeInput();
  // Gives the FTP engine the request's settings.
  void ConfigureEngine();
  void RunRequest(int request);
  void FinishRequest(int request);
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

  // ---- Connecting
  // Replaces the session by one that speaks `protocol` for the request's endpoint and
  // trusted host keys.
  void MakeSession(TRemoteProtocol protocol);
  void DoConnect();
  // What the explorers show of an FTP server after its login: SYST, and whether REST works
  // (after TYPE I: servers that start in ASCII refuse REST). False when aborted.
  bool LearnFtpServer(TFtpSession& ftp);
  bool Prompt(TFTPAuthenticate kind);  // false when canceled
  // An SSH login's question, asked as the password; false when canceled.
  bool PromptSsh(const TSftpPrompt& prompt, QString& answer);
  TCertificateAnswer AskHostKey(const THostKeyInfo& key);
  void EnsureConnected();

  // ---- Single items, listing, transfers
  void DoChangeFolder();
  void DoGetFolder();
  void DoGetListItems();
  void DoRename();
  void DoMakeFolder();
  void DoQuote();
  void DoKeepAlive();
  void DoQuit();
  void DoDownloadFile();
  void DoUploadFile();
  // Chooses text or binary for `local` by the request's rule.
  void ChooseTransferType(const QString& local);
  void ListFolder(const QString& folder, TFTPListItems& items);
  // Downloads `remote` (a path for the session, shown as `source`) into `local`, asking first
  // when that exists; a size known from a listing (0 or more) spares asking the server. A
  // failure names the file and joins FailedFiles.
  void DownloadOne(const QString& remote, const QString& local, const QString& source,
                   qint64 listedSize = -1);
  // Uploads `local` to `remote` (shown as `target`), asking first when that exists unless
  // `targetIsNew` (a folder this request made).
  void UploadOne(const QString& local, const QString& remote, const QString& target,
                 bool targetIsNew = false);

  // ---- Targets that exist (FTPClientTargets.cpp)
  enum class TTargetStep { Write, Resume, Done };  // Done: skipped, failed or canceled
  // Looks at `local`; may move it to a free name.
  TTargetStep SettleLocalTarget(const QString& remote, const QString& source, QString& local,
                                qint64 listedSize);
  // Looks at `remote` (shown as `target`); may move it to a free name beside it.
  TTargetStep SettleRemoteTarget(const QString& target, const QString& local, QString& remote);
  // Decides on a target known to exist; Done has set Result (Ok for a skip). `rename` moves
  // the target to a free name, false when it cannot.
  TTargetStep Settle(const TTargetExistsQuestion& question,
                     const std::function<bool(const QString&)>& taken,
                     const std::function<bool(const QString&)>& rename);
  TTargetExistsAnswer AskOwner(const TTargetExistsQuestion& question);
  // Ends the current file as failed: its name before the reason, and into FailedFiles.
  void FileFailed(const QString& path);
  // A name met in a walk or a list that no command line can carry: that file fails with the
  // reason and the rest go on (the entry ends failed). True when `name` is such a name.
  bool SkipUnusableName(const QString& path, const QString& name);

  // ---- Batches and trees
  // Whether a tree walk goes on after the current Result: Ok always; a failed file only with
  // KeepGoing (Result is then Ok again and the walk ends as failed); an abort never.
  bool WalkGoesOn();
  void DoRemove();
  void DoDownloads();
  void DoUploads();
  void DoRenameEach(int request);  // Uppercase, Lowercase, Move
  // Runs `step` on each entry of the request's HostFileNames: a success drops the entry (and
  // the one of `parallel`), a failure keeps it and goes on, an abort stops.
  void AdvancingLoop(TFTPNameList* parallel, const std::function<void(int)>& step);
  void TransferEach(bool upload);
  void DoChangePerms(bool recursive);
  void RemoveTree(const QString& folder);
  void DownloadTree(const QString& remote, const QString& local);
  void UploadTree(const QString& remote, const QString& local);
  void UploadTreeLevel(const QString& remote, const QString& local);
  // Whether a local folder is one the upload walk entered already or lies above one.
  bool LeadsIntoWalk(const QString& canonical) const;
  void ChmodTree(const QString& folder);
  void ChmodOne(const QString& name);
  // Back into HostDirName after a walk failed below it; false when that was aborted.
  bool BackToHostDir();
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
  TFTPClientProperties m_in;  // the owner's request properties as the request started
  // Learned at login, published to the owner at every done hand-over.
  QString m_systemType;
  bool m_resumeSupported = false;
  int m_currentRequest = 0;
  // DownloadTree's guard against folder-link loops: the server paths of the folders fetched
  // in this request, and how many folder links the current path has passed through. A walk
  // that skipped an unsafe name fails its top entry once it has fetched the rest.
  std::set<QString> m_visitedFolders;
  int m_linkDepth = 0;
  QString m_skippedNames;
  // The files this request failed, published as FailedFiles in the done hand-over.
  TFailedTransfers m_failedFiles;
  // The first failure a KeepGoing walk went on past; the walk's entry ends with it.
  QString m_walkError;
  // Targets that exist: the request's standing answer and any "apply to all" given.
  TTargetExistsMemory m_ifExists;
  bool m_binaryTransfer = true;  // the type ChooseTransferType chose for the current file
  // The file being moved, for progress reports of sessions without an FTP engine to ask.
  QString m_transferRemote;
  QString m_transferLocal;
  // UploadTree's guard against link loops: canonical paths of the local folders entered.
  std::set<QString> m_enteredLocalFolders;
};
