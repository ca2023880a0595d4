#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "core/session/HostKeyInfo.h"
#include "core/session/RemoteSession.h"
#include "core/sftp/SftpReader.h"
#include "core/sftp/SftpWatchdog.h"
#include "core/sftp/SftpWriter.h"

class QElapsedTimer;
struct ssh_session_struct;
struct sftp_session_struct;
struct sftp_attributes_struct;
struct ssh_key_struct;
struct ssh_callbacks_struct;
class TFTPListItem;

// A question a login asks: the password, one prompt of a keyboard-interactive login with the
// server's own texts, or the passphrase of a key the server would accept.
struct TSftpPrompt {
  enum class TKind : quint8 { Password, KeyboardInteractive, Passphrase };
  TKind Kind = TKind::Password;
  QString Host;
  QString User;
  QString Name;         // keyboard-interactive: the server's title, often empty
  QString Instruction;  // keyboard-interactive: the server's explanation, often empty
  QString Question;     // "Password: ", "Verification code: "
  bool Echo = false;    // whether the answer may show while typed
  QString KeyFile;      // passphrase: the identity file being opened, when the library says
};

// What the session reports and asks, called on the worker thread that drives it.
struct TSftpCallbacks {
  std::function<void(const QString& line)> Display;
  // Fills `answer`; false when the user canceled. Without it, a login that needs an answer
  // the endpoint does not hold fails.
  std::function<bool(const TSftpPrompt& prompt, QString& answer)> Prompt;
  // An unknown or changed host key; without it such a key fails the login unless its
  // fingerprint is among the trusted ones. TrustAlways stores the key in the program's own
  // file (replacing a changed one there); a changed key takes nothing less.
  std::function<TCertificateAnswer(const THostKeyInfo& key)> HostKeyQuestion;
};

// Where the session finds the user's SSH setup and what else it trusts.
struct TSftpOptions {
  // The folder OpenSSH calls ~/.ssh: config (host aliases, port, user, identity files,
  // ProxyJump), the identities tried, known_hosts.
  QString SshFolder;
  // The program's own known_hosts, written when the user trusts a key for good.
  QString OwnKnownHosts;
  // "SHA256:..." fingerprints trusted without a question (the command line's
  // --trust-host-key).
  QStringList TrustedFingerprints;
  // The longest any single step may wait for the server (the name lookup and the connect
  // each have as long); 0 waits without limit, as FTP's time-out does.
  int TimeoutSeconds = 30;
  // Lines carry the server after their kind ("~ [host]: ..."), as the queue's do.
  bool TagLinesWithHost = false;

  // ~/.ssh and the program's own file.
  static TSftpOptions Defaults();
};

// SFTP on libssh. Every step runs libssh in blocking mode, bounded by the time-out, and
// looks at the abort flag between calls and between blocks of a transfer.
class TSftpSession : public IRemoteSession {
 public:
  // `outcome`, when given, is where the steps leave their outcome (a worker's, shared with
  // its other session); the session keeps its own otherwise.
  TSftpSession(TServerEndpoint endpoint, const std::atomic<bool>& abort, TSftpCallbacks callbacks,
               TSftpOptions options = TSftpOptions::Defaults(), TSessionOutcome* outcome = nullptr);
  ~TSftpSession() override;
  TSftpSession(const TSftpSession&) = delete;
  TSftpSession& operator=(const TSftpSession&) = delete;

  // The server the next login goes to (a worker that learns it after making the session).
  void UseEndpoint(const TServerEndpoint& endpoint);

  TRemoteProtocol Protocol() const override { return TRemoteProtocol::Sftp; }
  const TSessionOutcome& Outcome() const override { return m_outcome; }

  quint8 Login(const TSessionLoginPolicy& policy) override;
  quint8 Reconnect(int attempts, int retryDelay) override;
  bool LoggedIn() const override { return m_sftp != nullptr && !m_lost; }
  bool LoginRejected() const override { return m_loginRejected; }
  TConnectFailure ConnectFailure() const override { return m_connectFailure; }
  QString SystemType() const override { return m_systemType; }
  TConnectionSecurity Security() const override;
  // The connection's socket's peer (none through a ProxyCommand's pipe).
  QString PeerAddress() const override { return m_peerAddress; }
  // A ProxyCommand or ProxyJump of the user's config.
  bool ThroughProxy() const override { return m_throughProxy; }
  quint8 Quit() override;
  quint8 KeepAlive() override;

  quint8 ChangeFolder(const QString& folder) override;
  QString CurrentFolder() const override { return m_folder; }
  quint8 QueryCurrentFolder() override;
  quint8 ListFolder(const QString& folder, TFTPListItems& items) override;
  quint8 MakeFolder(const QString& path) override;
  quint8 RemoveFolder(const QString& path) override;

  quint8 Delete(const QString& path) override;
  quint8 Rename(const QString& from, const QString& to) override;
  quint8 ChangePermissions(const QString& path, const QString& mode) override;
  quint8 FileFacts(const QString& path, TTargetFileFacts& facts) override;
  quint8 FileSize(const QString& path, qint64& size) override;
  quint8 SetFileTime(const QString& path, const QDateTime& utc) override;
  quint8 Download(const TSessionTransfer& transfer) override;
  quint8 Upload(const TSessionTransfer& transfer) override;
  // Pipelined reads, as a download's, for another session's upload.
  std::unique_ptr<IRemoteReader> OpenRead(const QString& path, qint64 offset,
                                          qint64 expectedSize) override;
  // The upload's own steps, fed by `source` instead of a local file.
  quint8 UploadFrom(const TSessionTransfer& transfer, const TSessionSource& source) override;

  void SetSpeedLimit(std::shared_ptr<TRateLimiter> limit) override {
    m_speedLimit = std::move(limit);
  }
  std::shared_ptr<TRateLimiter> SpeedLimit() const override { return m_speedLimit; }

  bool Offers(TSessionFeature feature) const override;
  quint8 Quote(const QString& line, QStringList* reply) override;

  // The absolute server path `path` names from the current folder, "." and ".." resolved.
  QString AbsolutePath(const QString& path) const;

 private:
  enum class TAuthOutcome : quint8 { Success, Denied, Canceled, Broken };

  quint8 Connect(bool mayPrompt, int attempts, int retryDelay);
  quint8 ConnectOnce(bool mayPrompt);
  bool OpenSsh();
  // Without a proxy of the user's config, opens the TCP connection itself (libssh's own
  // lookup could not be bounded or aborted) and hands libssh the socket; false (the step
  // failed or was aborted) when it cannot.
  bool OpenSocket();
  // Fails the login at once when the socket's first line is an FTP server's greeting; what
  // else it is (or nothing, by the time-out) goes to libssh as it came.
  bool CheckFirstLine(const QElapsedTimer& since);
  bool CheckHostKey();
  TAuthOutcome Authenticate(bool mayPrompt);
  TAuthOutcome AuthenticateKeyboard(bool mayPrompt, bool& passwordUsed);
  TAuthOutcome AuthenticatePassword(bool mayPrompt);
  bool StartSftp();
  void Disconnect();
  bool WaitRetry(int seconds);

  quint8 Succeeded();
  quint8 Fail(const QString& error);
  quint8 Aborted();
  // The server's or the library's reason for the last failed SFTP call, with `what` before it.
  quint8 FailSftp(const QString& what);
  // The same, with "550 " before the text when the server says there is no such file (how
  // the workers tell "not there" from "cannot tell", whatever the protocol).
  quint8 FailMissing(const QString& what);
  // False (the step failed) when a path may not be sent.
  bool CheckPath(const QString& path, const QString& what);
  bool CheckConnected();
  // Watches the step that calls it until it returns (see TSftpWatchdog).
  std::unique_ptr<TSftpWatchdog::TGuard> Watch();
  // The time-out in seconds, 0 for none; and in milliseconds for the waits that need a number,
  // 23 days for none.
  int TimeoutSeconds() const;
  int TimeoutMs() const;
  // Waits until the speed limit lets bytes through and takes up to `wanted`: all of them
  // without a limit, 0 when an abort ended the wait. The wait is no silence of the server.
  qint64 TakeFromLimit(qint64 wanted);
  // Gives back bytes taken but not moved.
  void RefundToLimit(qint64 bytes);
  // Runs a question to the user; the server's silence meanwhile is no failure.
  bool AskUser(const std::function<bool()>& ask);
  bool AbortRequested() const { return m_abort.load(std::memory_order_relaxed); }
  void Display(const char* kind, const QString& text) const;
  void ReportProgress(qint64 position, qint64 transferred) const;

  // Fills one entry from the attributes readdir gave; false for entries that give none.
  bool FillEntry(const QString& folder, sftp_attributes_struct* attributes, TFTPListItem& item);

  // The failure a writer ended with; a writer that left answers due loses the connection.
  quint8 FailUpload(const TSftpWriter& writer, const QString& remote, qint64 offset);
  quint8 FailDownload(const TSftpReader& reader, const QString& remote);
  TSftpReader::TSettings ReaderSettings() const;
  // Cuts the connection's socket so no later call waits on a channel out of step.
  void ShutDownSocket();

  quint8 DownloadTo(const TSessionTransfer& transfer, const QString& remote, const QString& part,
                    qint64 offset);
  // The upload of every source: resume from the server's size (never past `sourceSize`, the
  // whole file's size when known), write, and check the size the server holds.
  quint8 Send(const TSessionTransfer& transfer, qint64 sourceSize, const TSessionSource& source);
  class TRelayReader;

  TServerEndpoint m_endpoint;
  const std::atomic<bool>& m_abort;
  TSftpCallbacks m_callbacks;
  TSftpOptions m_options;
  TSessionOutcome m_ownOutcome;
  TSessionOutcome& m_outcome;

  ssh_session_struct* m_ssh = nullptr;
  sftp_session_struct* m_sftp = nullptr;
  bool m_loginRejected = false;
  bool m_lost = false;           // the connection broke; dropped by the next step
  bool m_openSshLimits = false;  // the server takes writes of up to 255 KiB
  int m_socket = -1;             // the connection's socket when this opened it, closed last
  QString m_peerAddress;
  bool m_throughProxy = false;
  std::shared_ptr<TRateLimiter> m_speedLimit;
  TSftpWatchdog::TState m_watch;
  TSftpWatchdog m_dog{m_abort, m_watch};
  std::unique_ptr<TSftpWatchdog::TGuard> m_connectWatch;
  TConnectFailure m_connectFailure;
  QString m_systemType;
  // Of the connection that logged in last: what the user is told protects it.
  quint64 m_connectionId = 0;
  QString m_hostKeyType;
  QString m_hostKeyFingerprint;
  QString m_cipher;
  QString m_folder;
  QString m_host;  // as the configuration resolved it
  int m_port = 22;
  QString m_user;
  QString m_password;  // what worked, for Reconnect
  qint64 m_transferStarted = 0;
  // Asks for the passphrase of an encrypted key while logging in (when prompts are allowed).
  std::unique_ptr<ssh_callbacks_struct> m_libraryCallbacks;
  bool m_mayPrompt = false;
  static int AskPassphrase(const char* prompt, char* buffer, size_t length, int echo, int verify,
                           void* session);
};
