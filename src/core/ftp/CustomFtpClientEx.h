#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "core/ftp/CertificateInfo.h"
#include "core/ftp/ConnectFailure.h"
#include "core/ftp/ConnectionSecurity.h"
#include "core/ftp/FtpException.h"
#include "core/ftp/FtpTypes.h"
#include "core/ftp/HrpCounter.h"
#include "core/ftp/TextLineEnds.h"
#include "core/ftp/WSocket.h"

class QTimer;
class TRateLimiter;

// One asynchronous FTP client connection: the control connection, reply reading, the request
// machinery with single commands and compound requests, and the connection types. Every
// operation starts a request and returns at once; the request ends with OnRequestDone, which
// is always delivered later through the event loop of the engine's thread, never inside the
// call or the socket event that ended it. Single-threaded: create, drive and destroy it on one
// thread that runs an event loop.
//
// The data side (PASV/PORT, transfers, resume, progress) lives in CustomFtpClientExData.cpp;
// every data step runs through StartDataStep.
class TCustomFtpClientEx {
 public:
  TCustomFtpClientEx();
  virtual ~TCustomFtpClientEx();
  TCustomFtpClientEx(const TCustomFtpClientEx&) = delete;
  TCustomFtpClientEx& operator=(const TCustomFtpClientEx&) = delete;

  // ---- Properties
  QString HostName;
  QString Port = QStringLiteral("ftp");
  QString LocalAddr = QStringLiteral("0.0.0.0");
  QString UserName;
  QString PassWord;
  QString HostDirName;
  QString HostFileName;
  bool DisplayFileFlag = false;
  TFtpShareMode ShareMode = ftpShareDenyWrite;
  TFtpOptions Options = ftpAcceptLF;
  QString ProxyServer;
  QString LsOption = QStringLiteral("-a");
  // Seconds without a byte from the server while a reply, a data connection or data is
  // awaited before the request fails and the connection is closed; 0 waits without limit.
  // Read whenever a wait starts, so a change takes effect with the next command.
  int InactivityTimeout = 0;
  // TLS for the connections opened from now on. Explicit TLS sends AUTH TLS after the
  // greeting; with TLS, PBSZ 0 and PROT P follow so the data connections are encrypted too
  // (each resumes the control connection's TLS session). All of it belongs to the open step.
  TFtpEncryption Encryption = ftpEncryptionNone;
  // Passive data connections ask with EPSV first (PASV once the server refused it with a
  // 5xx); on an IPv6 control connection EPSV and EPRT are always used.
  bool UseEpsv = false;
  // Folder listings (Dir) are read with MLSD instead of LIST.
  bool UseMlsd = false;
  // Bytes one listing (LIST, NLST, MLSD) may have: a server that does not stop fails the
  // request and its data connection is cut. 0: no limit.
  static constexpr qint64 kDefaultMaxListingBytes = qint64(512) * 1024 * 1024;
  qint64 MaxListingBytes = kDefaultMaxListingBytes;
  // "The listing is larger than 512 MiB; stopped reading"
  static QString ListingTooLarge(qint64 limit);
  // The speed limit file transfers (RETR, STOR, APPE) share with other connections; listings
  // are not held back. Read for every block, so a change of its rate applies at once. A
  // transfer that has used its share pauses on a timer of its own (a quarter of a second at
  // most, so an abort or a reply is never kept waiting) and counts the pause as a sign of the
  // server's life: it is not the server that is silent.
  std::shared_ptr<TRateLimiter> RateLimiter;

  QString LocalFileName() const { return m_localFileName; }
  void SetLocalFileName(const QString& name);
  // The type the next TYPE command asks for.
  bool Binary() const { return m_typeLetter == QLatin1Char('I'); }
  void SetBinary(bool binary) { m_typeLetter = binary ? QLatin1Char('I') : QLatin1Char('A'); }
  // The type the server accepted last on this connection (any TYPE command, raw ones too):
  // 'A' text, 'I' binary, null until one was accepted. Files move in type A with their line
  // ends converted (CR LF on the wire, LF here); listings never are.
  QChar TypeInForce() const { return m_typeInForce; }
  QString ErrorMessage() const { return m_errorMessage; }
  TFtpConnectionType ConnectionType() const { return m_connectionType; }
  void SetConnectionType(TFtpConnectionType type);
  QString SocksServer() const;
  void SetSocksServer(const QString& server);
  QString SocksPort() const;
  void SetSocksPort(const QString& port);
  QString SocksUserCode() const;
  void SetSocksUserCode(const QString& userCode);
  QString SocksPassword() const;
  void SetSocksPassword(const QString& password);

  // ---- Events
  TFtpDisplay OnDisplay;
  TFtpDisplay OnDisplayFile;
  TFtpDisplay OnUsageError;
  TFtpCommand OnCommand;
  TFtpNotifyEvent OnResponse;
  TSessionConnected OnSessionConnected;
  TSessionClosed OnSessionClosed;
  TFtpRequestDone OnRequestDone;
  TFtpNotifyEvent OnStateChange;
  TFtpProgress OnProgress;
  TFtpReadyToTransmit OnReadyToTransmit;
  TBgExceptionEvent OnBgException;
  TFtpTransferStateEvent OnTransferState;
  TFTPConnectStateEvent OnConnectState;
  // The inactivity limit ended the running request; Msg is the "! " line also shown through
  // OnDisplay. Fired before the connection closes (OnSessionClosed follows, then the request
  // ends with 421).
  TFtpDisplay OnInactivityTimeout;
  // A certificate the system does not trust (self-signed, another name, expired): true
  // accepts it for this connection. Called inside the handshake; without a handler the
  // certificate is refused and the open step fails with 20102.
  std::function<bool(TCustomFtpClientEx* Sender, const TCertificateInfo& info)> OnCertificateCheck;
  // The log lines of the TLS set-up ("~ TLS connection established (...)", "! " when the
  // connection stays plain or TLS cannot be had), also shown through OnDisplay.
  TFtpDisplay OnTlsNote;

  // ---- Public fields
  TFtpEngineState State() const { return m_state; }
  int StatusCode = 0;
  QString LastResponse;
  // Written by the engine's thread; an owner may look at it from its own.
  std::atomic<bool> Connected{false};
  bool Passive = false;
  QString ProxyPort = QStringLiteral("ftp");
  qint64 SizeResult = 0;
  QString DirResult;
  QString ResolvedAddr;
  qint64 ResumeAt = 0;
  // The size the finished download must have (ResumeAt + the bytes received), -1 when
  // unknown; set by the caller before a download, back to -1 after every transfer. Without
  // it the size a 150 reply announces ("(1048576 bytes)") is checked. Binary only: text
  // changes its size on the way.
  qint64 ExpectedSize = -1;
  qint64 ByteCount = 0;
  QIODevice* LocalStream = nullptr;
  QString PasvReply;
  // Every line of the last reply, the final one included (FEAT reads its list from here).
  QStringList ReplyLines;
  // The control connection is encrypted / data connections are protected (PROT P).
  bool Secured() const;
  bool DataProtected() const { return m_dataProtected; }
  // What protects the connection now; read it on the engine's thread and hand the copy over.
  TConnectionSecurity Security() const;
  // The certificate of the last TLS handshake of the control connection.
  TCertificateInfo LastCertificate;
  // The last open failed because TLS could not be had (refused, failed, untrusted):
  // trying again will not help.
  bool TlsFailure = false;
  // Why the last open failed at the socket level (no such host, refused, no greeting, hung
  // up); null when it did not or when a reply or TLS said why.
  TConnectFailure LastConnectFailure;

  TFtpRequest RequestType() const { return m_requestType; }
  int RequestResult() const { return m_requestResult; }
  TWSocket* ControlSocket() const { return m_controlSocket.get(); }
  TWSocket* DataSocket() const { return m_dataSocket.get(); }

  // ---- Operations
  virtual void OpenAsync();
  virtual void UserAsync();
  virtual void PassAsync();
  virtual void ConnectAsync();
  virtual void QuitAsync();
  virtual void Abort();
  virtual void TypeSetAsync();
  virtual void TypeBinaryAsync();
  virtual void TypeAsciiAsync();
  virtual void PwdAsync();
  virtual void CwdAsync();
  virtual void CDupAsync();
  virtual void SystAsync();
  virtual void SystemAsync();
  virtual void SizeAsync();
  virtual void FileSizeAsync();
  virtual void MkdAsync();
  virtual void MkdirAsync();
  virtual void RmdAsync();
  virtual void RmdirAsync();
  virtual void DeleAsync();
  virtual void DeleteAsync();
  virtual void RenFromAsync();
  virtual void RenToAsync();
  virtual void RenAsync();
  virtual void RenameAsync();
  virtual void QuoteAsync();
  virtual void DoQuoteAsync();
  virtual void AbortXferAsync();
  // Compound requests that carry a transfer; their data steps go through StartDataStep.
  virtual void ReceiveAsync();
  virtual void GetAsync();
  virtual void RestGetAsync();
  virtual void RestartGetAsync();
  virtual void PutAsync();
  virtual void RestPutAsync();
  virtual void RestartPutAsync();
  virtual void TransmitAsync();
  virtual void AppendAsync();
  virtual void TransmitAppendAsync();
  virtual void DirAsync();
  virtual void DirectoryAsync();
  virtual void LsAsync();
  virtual void ListAsync();
  // Data steps; each also runs alone (then it reports its own kind).
  virtual void PortAsync();
  virtual void RestAsync();
  virtual void DataRetrAsync();
  virtual void DataListAsync();
  virtual void DataNlstAsync();
  virtual void DataStorAsync();
  virtual void DataAppeAsync();

  // Data connections use PASV; forced on for every connection type but ftpDirect.
  void SetPassive(bool value);
  // Closes LocalStream when the engine opened it; a caller's stream is left alone.
  void CloseLocalStream();
  // A caller's stream for the next transfer; the engine never frees it. nullptr withdraws it.
  void SetLocalStream(QIODevice* stream);

 protected:
  using Handler = std::function<void()>;

  // Sends one command. `accepted` empty: any code below 500 is a success.
  void IssueCommand(TFtpRequest kind, const QString& line, std::initializer_list<int> accepted,
                    Handler doneHandler = nullptr);
  void FinishRequest(int error);
  void StartCompound(TFtpRequest kind, const TFtpSteps& steps);
  void RunNextStep();
  // Starts a step that belongs to the data side (Port, Rest, Get, Put, Append, Dir, Ls).
  virtual void StartDataStep(TFtpStep step);
  void RaiseError(const QString& text);
  bool CheckReady();
  void SetState(TFtpEngineState state);
  void ShowReply();
  void RecordErrorMessage();
  void SetErrorMessage(const QString& text) { m_errorMessage = text; }
  void SetRequestResult(int result) { m_requestResult = result; }
  void SetNextReplyHandler(Handler handler) { m_next = std::move(handler); }
  // The default reply handler.
  void HandleReply();
  // A TYPE command (of any origin) was accepted: its type is in force from now on.
  void NoteTypeAccepted();
  // The request kind of an operation run alone; a compound request keeps its own.
  void SetRequestTypeAlone(TFtpRequest kind);
  void SetCurrentStep(TFtpStep step) { m_currentStep = step; }
  TFtpStep CurrentStep() const { return m_currentStep; }
  bool StepPending(TFtpStep step) const { return m_pendingSteps.Contains(step); }
  bool CompoundRunning() const { return m_compound; }
  TFtpStep PreviousStep() const { return m_previousStep; }
  void ClearDoneGuard() { m_doneGuard = false; }

  virtual void SendCommand(const QString& line);
  // Why `line` must not go out: a CR, LF or NUL in it would end the command early and let the
  // rest act as a second one. Empty when it is safe.
  static QString UnsafeCommandReason(const QString& line);
  // Ends the request in hand without sending anything: "501 Not sent: <reason>".
  void RefuseUnsafeCommand(const QString& reason);
  virtual void DoDisplay(const QString& text);
  virtual void DoUsageError(const QString& text);
  virtual bool DoProgress();
  virtual void HandleBackgroundException(const std::exception& error);
  // Runs `call` later on the engine's thread, after the current handler has returned.
  void PostDeferred(std::function<void()> call);

 private:
  void ControlDnsLookupDone(int error);
  void ControlSessionConnected(int error);
  void ControlDataAvailable(int error);
  void ControlSessionClosed(int error);
  void ProcessReplyLine(int dataError, bool& stop);
  void SocketFailure(int error);  // "500 <text> (Winsock error #n)"
  // Records why the open failed at the socket level (LastConnectFailure).
  void NoteConnectFailure(int error);
  void CloseControl();
  void QuitDone();
  void DeliverRequestDone(int error);
  void StartStep(TFtpStep step);
  void ApplySocks(const std::function<void(TWSocket*)>& change);
  QString UserLine() const;
  // The host name without the brackets of an IPv6 literal.
  QString BareHost() const;

  // ---- TLS in the open step
  // A command of the open step itself (no ready check); `done` sees the reply.
  void FollowUp(const QString& line, std::initializer_list<int> accepted, Handler done);
  void AfterBanner();
  void AuthReply();
  void ControlTlsDone(int error);
  void ProtectData();
  void ProtReply();
  void OpenDone();
  // Ends the open step for a TLS reason, before anything of the login is sent.
  void FailSecurity(int code, const QString& response);
  bool CheckCertificate(TWSocket* socket, const QStringList& errors);
  void TlsNote(const QString& line);
  void PrepareDataTls();
  bool IPv6Control() const;
  void PasvRefused();

  // ---- Inactivity limit: one single-shot timer that runs while an open request awaits the
  // server and restarts on every sign of life from it.
  void WatchServer();  // a wait for the server begins now
  void ServerAlive();  // a byte came in, a data connection was made or the peer took data
  void StopWatching();
  void InactivityExpired();

  // ---- Data side
  enum class DataVerb { Retr, List, Nlst };
  void StartDownload(DataVerb verb);
  void StartUpload(bool append);
  // The data port of PasvReply; false when the reply does not hold a usable one.
  bool ReadPasvPort(quint16& port) const;
  // Points the data socket at the server's data port; false (with `failure`) when it cannot.
  bool ConnectPassive(QString& failure);
  // Ends the running transfer with `code` and `response` as the error line.
  void FailTransfer(int code, const QString& response, bool display);
  void ClearDataHandlers();
  void CloseDataQuietly();
  // Closes the data connection for an abort: whatever the system still holds is dropped.
  void DropDataConnection();
  void DownloadConnected(int error);
  void DownloadAccept();
  // The next waiting data connection that comes from the server (the control connection's
  // peer), or -1; any other is closed and logged.
  qintptr AcceptServerConnection();
  void DownloadFirstReply();
  void DownloadSecondReply();
  // Nothing local is created or emptied before the server agreed to send: the target is
  // checked before the command and opened at the first reply.
  bool CheckLocalTarget(QString& reason) const;
  void OpenDownloadTarget();
  void TakeEarlyData();
  void ReceiveData();
  void ReceiveFailed();
  // The bucket the running transfer takes its bytes from; nullptr for a listing or no limit.
  TRateLimiter* TransferLimit() const;
  // One read of the data connection: the count, or -1 (see TWSocket::Receive). Under a limit
  // it is as much as the bucket allows; when it allows nothing, `throttled` is set and the
  // throttle timer comes back. Bytes that must be read now (the peer has closed) are owed.
  qint64 ReceiveBlock(bool& throttled);
  // The transfer waits for its share of the limit; the timer resumes it.
  void Throttle(qint64 wanted);
  void ThrottleOver();
  // Converts (type A), limits and writes a received block; false when the transfer failed.
  bool StoreReceived(const char* data, qint64 size);
  bool WriteLocal(const char* data, qint64 size);
  // The end of the local file: the last held-back CR, the flush, the close.
  void FinishLocalTarget();
  void CheckDownloadSize();
  static qint64 AnnouncedSize(const QString& reply);
  void DownloadClosed(int error);
  void TransferEndCheck(bool closedFlag);
  void UploadConnected(int error);
  void UploadAccept();
  void UploadFirstReply();
  void UploadSecondReply();
  void StartSending();
  // Sends blocks while the system takes them (the data socket's can-send event).
  void SendBlocks();
  // One block: the count the system took, 0 when it takes no more for now, -1 when sending
  // has ended (end of the source, or a failure already handled).
  // `allowed` (at least 1) caps the count under a speed limit; -1: no cap.
  qint64 SendBlock(qint64 allowed);
  qint64 FinishSending();
  qint64 FailReading();
  qint64 FailSourceSize();
  // Records why the transfer failed (the first cause wins) and shows it as a "! " line; the
  // transfer then ends with it whatever the server says.
  void NoteTransferFailure(int code, const QString& text, bool codeInMessage = true,
                           bool display = true);
  void EndTransferState();  // ResumeAt and ExpectedSize back to their idle values
  QString LocalPath() const;
  static QString SizeMismatch(qint64 got, qint64 expected);
  // True when the peer has acknowledged upload bytes since the last look: alive, though the
  // system's buffer may take many seconds to have room for another block.
  bool UploadDrained();
  void UploadClosed(int error);
  void TransferTick();
  void ShowTransferStats();
  void DisplayFileBlock(const char* data, qint64 size);
  QString DataCommandLine() const;
  static qint64 LocalFileSize(const QString& name);

  TFtpEngineState m_state = ftpStateReady;
  TFtpRequest m_requestType = ftpNone;
  int m_requestResult = 0;
  QString m_errorMessage;
  QString m_localFileName;
  QChar m_typeLetter = QLatin1Char('I');
  QChar m_typeInForce;
  QString m_lastCommand;  // the last line sent
  TFtpConnectionType m_connectionType = ftpDirect;

  std::unique_ptr<QObject> m_notifier;  // target of the deferred calls
  std::unique_ptr<TWSocket> m_controlSocket;
  std::unique_ptr<TWSocket> m_dataSocket;
  std::unique_ptr<QTimer> m_inactivityTimer;
  std::unique_ptr<QTimer> m_throttleTimer;  // resumes a transfer held back by RateLimiter
  bool m_throttled = false;
  QElapsedTimer m_sinceServerLife;  // since the last sign of life of the server
  int m_watchSeconds = 0;           // the limit of the wait in progress

  // Compound request
  TFtpSteps m_pendingSteps;
  TFtpStep m_currentStep = ftpStepNone;
  TFtpStep m_previousStep = ftpStepNone;
  int m_finalError = 0;
  bool m_compound = false;
  QString m_savedResponse;
  int m_savedCode = -1;
  Handler m_nextStep;

  // Current command
  bool m_doneGuard = true;
  std::vector<int> m_accepted;
  Handler m_next;
  Handler m_doneHandler;
  bool m_usageError = false;
  QString m_lastUsageError;
  bool m_engineClosing = false;
  bool m_callerStream = false;
  bool m_dataProtected = false;
  bool m_fellBackToPlain = false;  // AUTH TLS refused, "if available" went on in plain
  bool m_passwordInPlain = false;  // PASS went out unencrypted on this connection
  quint64 m_connectionId = 0;      // of the last open started; 0 before any
  bool m_epsvRefused = false;

  // Transfer
  QString m_dataVerb;  // "RETR", "LIST -a", ...
  bool m_appendFlag = false;
  qint64 m_startTick = 0;
  qint64 m_endTick = 0;
  bool m_replyComplete = false;
  bool m_receiveClosed = false;
  bool m_storeClosed = false;
  int m_dataCloseError = 0;
  bool m_serverReady = false;
  bool m_dataAccepted = false;
  bool m_endOfFile = false;
  bool m_sendingStarted = false;
  QByteArray m_sendBuffer;  // the block read from the source, sent from m_sendPosition on
  qsizetype m_sendPosition = 0;
  qint64 m_sendQueued = -1;  // unacknowledged upload bytes at the last look
  // Why the transfer failed on this side (a local read or write, a size that does not match,
  // a reset): it cannot end as a success whatever the server says.
  QString m_failure;
  int m_failureCode = 0;
  bool m_textTransfer = false;  // a file in type A: line ends converted
  TTextLineEnds m_lineEnds;
  QByteArray m_converted;
  QByteArray m_readBuffer;  // a text upload's block before conversion
  // Download target
  bool m_openOnReply = false;  // the engine opens LocalFileName at the first reply
  bool m_targetReady = false;  // received bytes can be written
  bool m_targetFinished = false;
  QByteArray m_earlyData;  // bytes that came before the target was open
  bool m_readPaused = false;
  qint64 m_announcedSize = -1;  // "(N bytes)" of the 150 reply
  qint64 m_sizeLimit = -1;      // more than this is a failure at once
  // Upload source
  qint64 m_uploadExpected = -1;  // bytes the source must give (its size at the start)
  qint64 m_localRead = 0;
  qint64 m_blockLocal = 0;  // local bytes of the block being sent
  THrpCounter m_counter;
  std::vector<char> m_dataBuffer;

  // Replies are cut into lines in place in this buffer; one byte stays free.
  static constexpr int kReceiveBufferSize = 4096;
  char m_receiveBuffer[kReceiveBufferSize] = {};
  int m_receiveCount = 0;
  bool m_skippingLongLine = false;
};
