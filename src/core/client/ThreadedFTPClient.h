#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "core/client/FTPClientProperties.h"
#include "core/client/FTPConsts.h"
#include "core/client/FTPNameList.h"
#include "core/client/FailedTransfer.h"
#include "core/common/AsciiExtensionList.h"
#include "core/ftp/ConnectFailure.h"
#include "core/ftp/ConnectionSecurity.h"
#include "core/session/RemoteSession.h"

class TFTPClientThread;

// A login's question that needs the server's own words or a key's passphrase, as a window
// shows it: what is asked, of whom, in the server's texts (as it sent them: a window shows
// them as plain text with control characters escaped), and whether the answer may show.
struct TLoginQuestion {
  enum class TKind : quint8 {
    Password,             // the account's password
    KeyboardInteractive,  // one prompt of the server's keyboard-interactive dialogue
    Passphrase,           // the passphrase of a private key the server would accept
  };
  TKind Kind = TKind::Password;
  QString Host;
  QString User;
  QString Name;         // keyboard-interactive: the server's title, often empty
  QString Instruction;  // keyboard-interactive: the server's explanation, often empty
  QString Question;     // the server's or the library's prompt: "Verification code: "
  bool Echo = false;    // whether the answer may show while typed
  QString KeyFile;      // passphrase: the key file, when known
};

// Set `answer`, or `cancel` to end the login as canceled.
using TFTPLoginQuestionEvent = std::function<void(
    TThreadedFTPClient* Sender, const TLoginQuestion& question, QString& answer, bool& cancel)>;
class TFTPListItems;
struct TClientRequest;

// Drives one FTP connection from the user-interface thread without ever blocking it: each
// request takes what it needs of the properties as a value posted to a worker thread that owns
// the protocol engine, and ends with its done event, run on this object's thread while the
// worker waits. Set the request properties only while Busy is false.
// The request properties (Endpoint ... LocalFileNames) are those of TFTPClientProperties. The
// worker owns its engine alone: what the windows need of it is published here, in the done
// hand-over (results, the reply lines, the connection's state) or in the progress hand-over
// (the files being moved).
class TThreadedFTPClient : public QObject, public TFTPClientProperties {
 public:
  explicit TThreadedFTPClient(QObject* parent = nullptr);
  ~TThreadedFTPClient() override;

  // ---- State and results
  std::atomic<bool> Busy{false};
  // The request in progress, 0 when idle.
  int BusyRequest() const { return Busy ? m_busyRequest : 0; }
  // Whether `request` moves files (downloads and uploads of any kind).
  static bool IsTransfer(int request);
  std::atomic<bool> ThreadReady{false};
  std::atomic<quint8> LastResult{ftpResultOk};
  QString LastError;
  // Of the last request that logged in (Connect, or any that reconnected): whether the server
  // rejected the login for good, and why the connection could not be opened.
  bool LoginRejected = false;
  TConnectFailure ConnectFailure;
  QString SystemType;
  std::atomic<bool> ResumeSupported{false};
  std::atomic<qint64> FileSize{-1};
  // The files the last transfer request failed, in the order they failed (written in the
  // done hand-over like LastResult).
  TFailedTransfers FailedFiles;
  // The server's reply to the last command the request sent, one entry per line (Quote's
  // answer).
  QStringList LastReplyLines;

  // ---- Events (run on this object's thread)
  TFTPDisplayEvent OnDisplay;
  TFTPTransferStatusEvent OnTransferStatus;
  TFTPAuthenticateEvent OnAuthenticate;
  // A login question of a protocol that asks in its own words (SSH: a password, a
  // keyboard-interactive prompt, a key's passphrase), asked through the same hand-over. Without
  // a handler passwords and prompts go to OnAuthenticate and keys with a passphrase are passed
  // over. A password given here is kept like OnAuthenticate's.
  TFTPLoginQuestionEvent OnLoginQuestion;
  // Asked during a login, through the same hand-over as OnAuthenticate; without a handler an
  // untrusted certificate is refused.
  TFTPCertificateQuestionEvent OnCertificateQuestion;
  // An SFTP server's host key that is not known or has changed, asked the same way; without a
  // handler the login fails with the key's fingerprint. TrustAlways stores the key in the
  // program's own known_hosts; a changed key takes nothing less.
  TFTPHostKeyQuestionEvent OnHostKeyQuestion;
  // Asked through the same hand-over when a transfer's target exists and IfExists is Ask; an
  // answer with ApplyToAll holds for the rest of the request.
  std::function<TTargetExistsAnswer(const TTargetExistsQuestion& question)> OnTargetExists;
  TFTPNotifyEvent OnEndThread;
  // The connection's protection changed (a login, a reconnect, a lost or closed connection):
  // run in a done hand-over before the done event, and when the worker has ended.
  TFTPNotifyEvent OnSecurityChanged;
  TFTPNotifyEvent OnConnectDone;
  TFTPNotifyEvent OnChangeFolderDone;
  TFTPNotifyEvent OnGetFolderDone;
  TFTPNotifyEvent OnGetListItemsDone;
  TFTPNotifyEvent OnRenameDone;
  TFTPNotifyEvent OnRemoveDone;
  TFTPNotifyEvent OnDownloadFileDone;
  TFTPNotifyEvent OnUploadFileDone;
  TFTPNotifyEvent OnMakeFolderDone;
  TFTPNotifyEvent OnDownloadsDone;
  TFTPNotifyEvent OnUploadsDone;
  TFTPNotifyEvent OnQuitDone;
  TFTPNotifyEvent OnChangePermsDone;
  TFTPNotifyEvent OnUppercaseDone;
  TFTPNotifyEvent OnLowercaseDone;
  TFTPNotifyEvent OnQuoteDone;
  TFTPNotifyEvent OnMoveDone;

  // Every request's done event, for callers that handle them alike.
  static const QList<TFTPNotifyEvent TThreadedFTPClient::*>& DoneEvents();

  // ---- Lifecycle
  // Starts a new worker (stopping an old one first) and returns once its engine exists.
  void StartThread();
  // Asks the worker to end after the request in progress; does not wait.
  void StopThread();
  // Interrupts the request in progress; nothing when idle.
  void Abort();
  // A bare request number carries no request: only rqAbort means anything (Abort). Requests
  // go through the methods below.
  void PostRequest(int request);
  bool HasThread() const { return m_thread != nullptr; }

  // Whether the connection to the server is open: as of the last done event, and false from
  // the moment the server closed it between requests (or the worker ended).
  bool Connected() const { return m_connected; }
  // As of the last done event: whether the connection goes through a proxy (an FTP proxy,
  // SOCKS, an SSH ProxyCommand or ProxyJump), so the address is the proxy's, not the server's.
  bool ThroughProxy() const { return m_throughProxy; }
  // The server path and the local path of the file being moved, as of the last progress
  // report (OnTransferStatus); empty before the first.
  QString CurrentRemoteFile() const { return m_currentRemoteFile; }
  QString CurrentLocalFile() const { return m_currentLocalFile; }
  // As of the last done event: the address the connection went to (IRemoteSession::
  // PeerAddress), and the folder the server last reported (CWD, MKD, PWD, CDUP).
  QString ServerAddress() const { return m_serverAddress; }
  QString ServerFolder() const { return m_serverFolder; }
  // As of the last done event (not connected once the worker has ended): whether and how the
  // control and data connections are encrypted.
  TConnectionSecurity Security() const { return m_security; }
  // What the protocol of the last Connect offers beyond the common requests (a raw command,
  // text mode, server-to-server copies); nothing before the first Connect ended.
  bool Offers(TSessionFeature feature) const { return (m_offers & FeatureBit(feature)) != 0; }
  static constexpr quint32 FeatureBit(TSessionFeature feature) {
    return quint32(1) << unsigned(feature);
  }

  // ---- Requests
  void Connect();
  void ChangeFolder();
  void GetFolder();
  void GetListItems();
  void Rename();
  void Remove();
  void DownloadFile();
  void UploadFile();
  void MakeFolder();
  void Downloads();
  void Uploads();
  void Quit();
  void ChangePerms();
  void Uppercase();
  void Lowercase();
  void Quote();
  void ChangePermsRecursive();
  void Move();

  // Seconds of idleness after which a logged-in connection sends NOOP, so that servers do not
  // drop it; 0 never. Applies from the next idle time.
  int KeepAliveSeconds = 0;

 private:
  friend class TFTPClientThread;
  void Request(TClientRequest request);
  void ThreadEnded(TFTPClientThread* thread);
  // The done handler started nothing new: the idle time starts.
  void BecameIdle();
  void KeepAliveDue();

  TFTPClientThread* m_thread = nullptr;  // frees itself when it ends
  // Published by the worker in each done hand-over.
  QString m_serverAddress;
  QString m_serverFolder;
  bool m_connected = false;
  bool m_throughProxy = false;
  TConnectionSecurity m_security;
  quint32 m_offers = 0;  // FeatureBit of each offered feature, published by Connect
  // Published in each progress hand-over.
  QString m_currentRemoteFile;
  QString m_currentLocalFile;
  // Publishes `security` and tells OnSecurityChanged when it differs from what was known.
  void SetSecurity(const TConnectionSecurity& security);
  quint64 m_requestSerial = 0;
  QTimer m_keepAlive;
  int m_busyRequest = 0;  // counts requests, so the worker sees one started in a handler
};
