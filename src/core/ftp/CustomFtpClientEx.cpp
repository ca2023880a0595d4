/*
 * An asynchronous FTP control engine driven by socket callbacks, Qt timers and queued calls. A
 * single command goes through IssueCommand and FollowUp, which send the line, set WaitReply and
 * store m_next and m_doneHandler. ControlDataAvailable then cuts incoming bytes into lines,
 * ProcessReplyLine runs m_next on a final line, and HandleReply checks the code against the
 * accepted ones before running the done handler or FinishRequest. A compound request keeps a set
 * of steps; each success of FinishRequest calls m_nextStep, that is RunNextStep, which starts the
 * next pending step in a fixed order and, once none is left, reports through a queued
 * OnRequestDone. The open step chains lookup, connect, greeting and the optional AUTH TLS, PBSZ
 * and PROT, while an inactivity timer ends a silent request with 421.
 */
#include "core/ftp/CustomFtpClientEx.h"

#include <QHostAddress>
#include <QTimer>
#include <cstring>

#include "core/common/ControlChars.h"
#include "core/common/WireText.h"
#include "core/ftp/FtpReplyResults.h"
#include "core/ftp/SocketErrors.h"

namespace {

// True only for a literal IPv4 address; for those the lookup progress events are not raised.
bool IsDottedAddress(const QString& name) {
  QHostAddress address;
  return address.setAddress(name.trimmed()) && address.protocol() == QAbstractSocket::IPv4Protocol;
}

// The number a reply line starts with, read after blanks and line ends, with an optional sign.
int LeadingNumber(const QString& line) {
  int i = 0;
  const int n = static_cast<int>(line.size());
  while (i < n && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t') ||
                   line[i] == QLatin1Char('\r') || line[i] == QLatin1Char('\n'))) {
    ++i;
  }
  bool negative = false;
  if (i < n && (line[i] == QLatin1Char('-') || line[i] == QLatin1Char('+'))) {
    negative = line[i] == QLatin1Char('-');
    ++i;
  }
  qint64 value = 0;
  while (i < n && line[i] >= QLatin1Char('0') && line[i] <= QLatin1Char('9')) {
    // Digits stop counting once the value reaches 100000000, which keeps the int cast in range:
    // "123456789012" reads as 123456789.
    if (value < 100000000) value = value * 10 + (line[i].unicode() - '0');
    ++i;
  }
  return static_cast<int>(negative ? -value : value);
}

// A final reply line starts with a digit and its number is not followed by "-".
bool IsFinalLine(const QString& line) {
  // isDigit also accepts non-ASCII digits; the upper bound keeps only '0' to '9'.
  if (line.isEmpty() || !line[0].isDigit() || line[0].unicode() > '9') return false;
  int i = 0;
  while (i < line.size() && line[i] >= QLatin1Char('0') && line[i] <= QLatin1Char('9')) ++i;
  // "226 Done" and a bare "220" are final, "150-Opening" is not; any other character after the
  // number also counts as final.
  return i >= line.size() || line[i] != QLatin1Char('-');
}

}  // namespace

// m_notifier is the context object of the timer connections and queued calls, so destroying it
// disconnects them and drops calls still queued.
TCustomFtpClientEx::TCustomFtpClientEx()
    : m_notifier(std::make_unique<QObject>()),
      m_controlSocket(std::make_unique<TWSocket>()),
      m_dataSocket(std::make_unique<TWSocket>()),
      m_inactivityTimer(std::make_unique<QTimer>()),
      m_throttleTimer(std::make_unique<QTimer>()) {
  m_inactivityTimer->setSingleShot(true);
  QObject::connect(m_inactivityTimer.get(), &QTimer::timeout, m_notifier.get(),
                   [this] { InactivityExpired(); });
  m_throttleTimer->setSingleShot(true);
  // The throttle timer is precise, as its delays are short and must be kept.
  m_throttleTimer->setTimerType(Qt::PreciseTimer);
  QObject::connect(m_throttleTimer.get(), &QTimer::timeout, m_notifier.get(),
                   [this] { ThrottleOver(); });
  m_controlSocket->OnDnsLookupDone = [this](TWSocket*, int error) { ControlDnsLookupDone(error); };
  m_controlSocket->OnSessionConnected = [this](TWSocket*, int error) {
    ControlSessionConnected(error);
  };
  m_controlSocket->OnDataAvailable = [this](TWSocket*, int error) { ControlDataAvailable(error); };
  m_controlSocket->OnSessionClosed = [this](TWSocket*, int error) { ControlSessionClosed(error); };
  m_controlSocket->OnTlsDone = [this](TWSocket*, int error) { ControlTlsDone(error); };
  m_controlSocket->OnTlsUntrusted = [this](TWSocket* socket, const QStringList& errors) {
    return CheckCertificate(socket, errors);
  };
  // A data connection must show the very certificate the control connection showed.
  m_dataSocket->OnTlsUntrusted = [this](TWSocket* socket, const QStringList&) {
    const QByteArray der = socket->PeerCertificateDer();
    // The certificates are compared by DER bytes; an empty data-side certificate is refused.
    return !der.isEmpty() && der == m_controlSocket->PeerCertificateDer();
  };
  // SOCKS stays off until SetConnectionType selects it.
  for (TWSocket* socket : {m_controlSocket.get(), m_dataSocket.get()}) socket->SocksEnabled = false;
}

// Every socket callback is cleared, so events raised while the members are torn down reach no
// engine method.
TCustomFtpClientEx::~TCustomFtpClientEx() {
  m_inactivityTimer->stop();
  for (TWSocket* socket : {m_controlSocket.get(), m_dataSocket.get()}) {
    socket->OnDnsLookupDone = nullptr;
    socket->OnSessionConnected = nullptr;
    socket->OnDataAvailable = nullptr;
    socket->OnSessionClosed = nullptr;
    socket->OnDataSent = nullptr;
    socket->OnCanSend = nullptr;
    socket->OnSessionAvailable = nullptr;
    socket->OnTlsDone = nullptr;
    socket->OnTlsUntrusted = nullptr;
  }
  // Frees only an engine-owned stream; a caller's stream is left to the caller.
  CloseLocalStream();
}

// ---- Settings

void TCustomFtpClientEx::SetLocalFileName(const QString& name) {
  m_localFileName = name;
  // A file name and a caller's stream exclude each other; naming a file detaches the stream.
  if (!name.isEmpty() && m_callerStream) {
    // The caller's stream is forgotten, never freed.
    LocalStream = nullptr;
    m_callerStream = false;
  }
}

void TCustomFtpClientEx::SetLocalStream(QIODevice* stream) {
  // An engine-owned stream is freed before it is replaced; a caller's is only dropped.
  if (!m_callerStream) CloseLocalStream();
  LocalStream = stream;
  m_callerStream = stream != nullptr;
  // A stream given by the caller replaces any file name.
  if (stream) m_localFileName.clear();
}

void TCustomFtpClientEx::CloseLocalStream() {
  if (m_callerStream) return;
  delete LocalStream;
  LocalStream = nullptr;
}

void TCustomFtpClientEx::ApplySocks(const std::function<void(TWSocket*)>& change) {
  change(m_controlSocket.get());
  change(m_dataSocket.get());
}

void TCustomFtpClientEx::SetConnectionType(TFtpConnectionType type) {
  // RaiseError throws unless OnUsageError is set; either way nothing changes while connected.
  if (Connected) {
    RaiseError(QStringLiteral("FTP component connected"));
    return;
  }
  switch (type) {
    case ftpSocks4:
    case ftpSocks4A:
    case ftpSocks5: {
      // Example: ftpSocks4A gives level "4A", set alike on the control and the data socket.
      const QString level = type == ftpSocks4    ? QStringLiteral("4")
                            : type == ftpSocks4A ? QStringLiteral("4A")
                                                 : QStringLiteral("5");
      ApplySocks([&level](TWSocket* socket) {
        socket->SetSocksLevel(level);
        socket->SocksAuthentication = socksAuthenticateUsercode;
        socket->SocksEnabled = true;
      });
      m_connectionType = type;
      // SOCKS and the proxy need passive mode; SetPassive keeps it on for them.
      Passive = true;
      break;
    }
    case ftpProxy:
    case ftpDirect:
    default:
      // The SOCKS settings stay stored in the sockets, but a direct or proxy connection no
      // longer goes through the SOCKS server.
      ApplySocks([](TWSocket* socket) {
        socket->SocksAuthentication = socksNoAuthentication;
        socket->SocksEnabled = false;
      });
      // Unknown types are treated as direct.
      m_connectionType = type == ftpProxy ? ftpProxy : ftpDirect;
      if (type == ftpProxy) Passive = true;
      break;
  }
}

void TCustomFtpClientEx::SetPassive(bool value) {
  // Only a direct connection may use active mode; any other type stays passive.
  Passive = m_connectionType == ftpDirect ? value : true;
}

QString TCustomFtpClientEx::SocksServer() const {
  // The getters read the control socket; the setters write both sockets, so they stay equal.
  return m_controlSocket->SocksServer();
}
void TCustomFtpClientEx::SetSocksServer(const QString& server) {
  ApplySocks([&server](TWSocket* socket) { socket->SetSocksServer(server); });
}
QString TCustomFtpClientEx::SocksPort() const {
  return m_controlSocket->SocksPort();
}
void TCustomFtpClientEx::SetSocksPort(const QString& port) {
  ApplySocks([&port](TWSocket* socket) { socket->SetSocksPort(port); });
}
QString TCustomFtpClientEx::SocksUserCode() const {
  return m_controlSocket->SocksUsercode;
}
void TCustomFtpClientEx::SetSocksUserCode(const QString& userCode) {
  ApplySocks([&userCode](TWSocket* socket) { socket->SocksUsercode = userCode; });
}
QString TCustomFtpClientEx::SocksPassword() const {
  return m_controlSocket->SocksPassword;
}
void TCustomFtpClientEx::SetSocksPassword(const QString& password) {
  ApplySocks([&password](TWSocket* socket) { socket->SocksPassword = password; });
}

// ---- Machinery

void TCustomFtpClientEx::SetState(TFtpEngineState state) {
  // Notifies only on a real change.
  if (m_state == state) return;
  m_state = state;
  if (OnStateChange) OnStateChange(this);
}

// The flag and text let RunNextStep see that a step could not start. With a handler this returns
// normally, otherwise it throws FtpException; callers return right after it in both cases.
void TCustomFtpClientEx::RaiseError(const QString& text) {
  m_usageError = true;
  m_lastUsageError = text;
  if (OnUsageError) {
    DoUsageError(text);
    return;
  }
  throw FtpException(text);
}

void TCustomFtpClientEx::DoUsageError(const QString& text) {
  if (!OnUsageError) return;
  // The handler gets a copy; whatever it does to it stays there.
  QString message = text;
  OnUsageError(this, message);
}

bool TCustomFtpClientEx::CheckReady() {
  // StepReady counts as ready, so each step of a compound request can start.
  if (m_state == ftpStateReady || m_state == ftpStateStepReady) return true;
  RaiseError(QStringLiteral("FTP component not ready"));
  return false;
}

void TCustomFtpClientEx::DoDisplay(const QString& text) {
  if (!OnDisplay) return;
  QString message = text;
  OnDisplay(this, message);
}

void TCustomFtpClientEx::ShowReply() {
  DoDisplay(QStringLiteral("< ") + LastResponse);
}

void TCustomFtpClientEx::RecordErrorMessage() {
  // The first failure is kept; later replies do not overwrite it.
  if (m_errorMessage.isEmpty()) m_errorMessage = LastResponse;
}

void TCustomFtpClientEx::SetRequestTypeAlone(TFtpRequest kind) {
  // During a compound request, the compound's own kind stays the reported type.
  if (!m_compound) m_requestType = kind;
}

void TCustomFtpClientEx::SocketFailure(int error) {
  // A socket error becomes a 500 reply, so callers handle it like any failed reply.
  LastResponse =
      QStringLiteral("500 %1 (Winsock error #%2)").arg(WSocketErrorDesc(error)).arg(error);
  StatusCode = 500;
  m_requestResult = 500;
  RecordErrorMessage();
}

void TCustomFtpClientEx::PostDeferred(std::function<void()> call) {
  // Runs after the current call stack unwinds, on the notifier's thread, and is dropped if the
  // notifier is gone.
  QMetaObject::invokeMethod(m_notifier.get(), std::move(call), Qt::QueuedConnection);
}

QString TCustomFtpClientEx::UnsafeCommandReason(const QString& line) {
  return LineBreakReasonForLog(line);
}

void TCustomFtpClientEx::RefuseUnsafeCommand(const QString& reason) {
  // No reply may continue the request: nothing went out, and the 501 is made up here.
  m_next = nullptr;
  m_doneHandler = nullptr;
  LastResponse = QStringLiteral("501 Not sent: ") + reason;
  StatusCode = 501;
  RecordErrorMessage();
  DoDisplay(QStringLiteral("! ") + LastResponse);
  SetRequestResult(501);
  FinishRequest(501);
}

void TCustomFtpClientEx::SendCommand(const QString& line) {
  QString command = line;
  // OnCommand may rewrite the line; the check below applies to the rewritten one, while
  // m_lastCommand keeps the line as given.
  if (OnCommand) OnCommand(this, command);
  // The last guard: whatever a caller forgot, a line break never reaches the server.
  if (!UnsafeCommandReason(command).isEmpty()) return;
  DoDisplay(QStringLiteral("> ") + command);
  m_lastCommand = line;
  ReplyLines.clear();
  // When not connected nothing is sent; FollowUp sees the socket state and ends the request.
  if (m_controlSocket->State() != wsConnected) return;
  // Flags a password sent in plain for Security().
  if (!m_controlSocket->Encrypted() &&
      command.startsWith(QLatin1String("PASS "), Qt::CaseInsensitive))
    m_passwordInPlain = true;
  m_controlSocket->Send(EncodeWireText(command) + QByteArrayLiteral("\r\n"));
}

void TCustomFtpClientEx::IssueCommand(TFtpRequest kind, const QString& line,
                                      std::initializer_list<int> accepted, Handler doneHandler) {
  // ABOR, STAT and QUIT skip the ready and connected checks, so they can go out during a transfer
  // or after a loss.
  const bool unchecked = line == QLatin1String("ABOR") || line == QLatin1String("STAT") ||
                         line == QLatin1String("QUIT");
  if (!unchecked) {
    if (!CheckReady()) return;
    if (!Connected) {
      RaiseError(QStringLiteral("FTP component not connected"));
      return;
    }
  }
  SetRequestTypeAlone(kind);
  // Each command starts with an open guard and no error message, so FinishRequest acts again and
  // the first new failure is recorded.
  m_doneGuard = false;
  m_errorMessage.clear();
  FollowUp(line, accepted, std::move(doneHandler));
}

void TCustomFtpClientEx::HandleReply() {
  ShowReply();
  // With a list, only its codes succeed; with none, anything below 500 counts, so 450 passes and
  // 550 fails.
  if (!m_accepted.empty()) {
    const bool ok = std::find(m_accepted.begin(), m_accepted.end(), StatusCode) != m_accepted.end();
    m_requestResult = ok ? 0 : StatusCode;
  } else {
    m_requestResult = StatusCode < 500 ? 0 : StatusCode;
  }
  if (m_requestResult != 0) RecordErrorMessage();
  // A 2xx that is accepted may answer a TYPE; NoteTypeAccepted checks for that.
  if (m_requestResult == 0 && StatusCode >= 200 && StatusCode < 300) NoteTypeAccepted();
  // PASV and EPSV replies are kept for the data connection.
  if (Passive && (StatusCode == 227 || StatusCode == 229)) PasvReply = LastResponse;
  if (m_requestResult == 0) {
    if (m_currentStep == ftpStepSize) {
      SizeResult = ParseSizeResult(LastResponse);
    } else if (m_currentStep == ftpStepCwd || m_currentStep == ftpStepMkd ||
               m_currentStep == ftpStepPwd || m_currentStep == ftpStepCDup) {
      DirResult = ParseDirResult(LastResponse);
    }
  }
  if (m_doneHandler) {
    // Copied before the call, since the handler may set m_doneHandler anew through FollowUp.
    const Handler done = m_doneHandler;
    done();
  } else {
    FinishRequest(m_requestResult);
  }
}

void TCustomFtpClientEx::NoteTypeAccepted() {
  // "TYPE A N" gives A, "TYPE I" and "TYPE L 8" give I, and "TYPE E" gives none.
  if (!m_lastCommand.startsWith(QLatin1String("TYPE "), Qt::CaseInsensitive)) return;
  const QStringList words =
      m_lastCommand.mid(5).trimmed().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QString kind = words.value(0);
  if (kind == QLatin1String("A"))
    m_typeInForce = QLatin1Char('A');
  else if (kind == QLatin1String("I") ||
           (kind == QLatin1String("L") && words.value(1) == QLatin1String("8")))
    m_typeInForce = QLatin1Char('I');
  else
    m_typeInForce = QChar();  // EBCDIC or a byte size we do not speak: no conversion known
}

void TCustomFtpClientEx::FinishRequest(int error) {
  // Replies, hang-ups, time-outs and aborts may each reach here; only the first acts until a new
  // command or step reopens the guard.
  if (m_doneGuard) return;
  m_doneGuard = true;
  // A success with a next step continues the compound request; a failure skips all remaining
  // steps, QUIT included, and ends it below.
  if (error == 0 && m_nextStep) {
    // A passive upload connects before it sends its command: the state must not read as
    // ready meanwhile. A Rest step in between still needs a ready state to start.
    const bool passivePutPending =
        m_pendingSteps.Contains(ftpStepPut) && !m_pendingSteps.Contains(ftpStepRest) && Passive;
    if (m_state != ftpStateAborting && !passivePutPending) SetState(ftpStateStepReady);
    // Copied before the call, since RunNextStep sets m_nextStep again.
    const Handler next = m_nextStep;
    next();
    return;
  }
  StopWatching();
  SetState(ftpStateReady);
  ClearDataHandlers();
  if (m_dataSocket->State() != wsClosed) m_dataSocket->Close();
  CloseLocalStream();
  // m_savedCode is set only when a QUIT step ran, so the caller sees the reply before QUIT instead
  // of the 221.
  if (m_compound && m_savedCode != -1) {
    LastResponse = m_savedResponse;
    StatusCode = m_savedCode;
  }
  m_compound = false;
  m_nextStep = nullptr;
  // Deferred, so the handler may start a new request without running inside this one's stack.
  PostDeferred([this, error] { DeliverRequestDone(error); });
}

void TCustomFtpClientEx::DeliverRequestDone(int error) {
  try {
    // The result is narrowed to 16 bits.
    if (OnRequestDone) OnRequestDone(this, m_requestType, static_cast<quint16>(error));
  } catch (const std::exception& exception) {
    HandleBackgroundException(exception);
  } catch (...) {
    HandleBackgroundException(std::runtime_error("Unknown exception"));
  }
}

void TCustomFtpClientEx::HandleBackgroundException(const std::exception& error) {
  // An exception thrown by the request handler ends here instead of in the event loop.
  bool canClose = true;
  try {
    if (OnBgException) OnBgException(this, error, canClose);
  } catch (...) {
    // Nothing more can be done with an exception from the exception handler.
  }
}

bool TCustomFtpClientEx::DoProgress() {
  bool abort = false;
  // The position includes the resume offset: resuming at 400 with 100 bytes counted reports 500.
  if (OnProgress) OnProgress(this, ByteCount + ResumeAt, abort);
  if (!abort) return true;
  DoDisplay(QStringLiteral("! Abort requested"));
  // A requested abort drops the data connection, and false tells the caller to stop.
  DropDataConnection();
  return false;
}

// ---- Control connection

void TCustomFtpClientEx::OpenAsync() {
  if (!CheckReady()) return;
  if (Connected) {
    RaiseError(QStringLiteral("FTP component already connected"));
    return;
  }
  SetRequestTypeAlone(ftpOpenAsync);
  m_currentStep = ftpStepOpen;
  m_doneGuard = false;
  // Every piece of per-connection state is reset before the lookup, so nothing of an earlier
  // connection leaks into this one.
  m_receiveCount = 0;
  m_skippingLongLine = false;
  m_requestResult = 0;
  ResolvedAddr.clear();
  m_typeInForce = QChar();  // a new connection starts in the server's default
  m_dataProtected = false;
  m_fellBackToPlain = false;
  m_passwordInPlain = false;
  // Unique across engines and protocols: an owner that starts a new worker must not take its
  // first connection for the old worker's first one.
  m_connectionId = NewConnectionId();
  m_epsvRefused = false;
  TlsFailure = false;
  LastConnectFailure = TConnectFailure();
  LastCertificate = TCertificateInfo();
  SetState(ftpStateResolving);
  // Through a proxy the proxy host is looked up; otherwise the host without brackets.
  const QString name = m_connectionType == ftpProxy ? ProxyServer.trimmed() : BareHost();
  TWSocket* control = m_controlSocket.get();
  // Implicit TLS starts at connect; explicit TLS starts later, after AUTH TLS.
  control->TlsCapable = Encryption != ftpEncryptionNone;
  control->TlsOnConnect = Encryption == ftpEncryptionImplicit;
  control->TlsPeerName = name;
  // No TLS session of an earlier connection is offered again.
  control->TlsResumeSession.clear();
  // The time-out covers the lookup too: a resolver that never answers must not hold the
  // request longer than a silent server would.
  WatchServer();
  m_controlSocket->DnsLookup(name);
  // Literal IPv4 addresses raise no lookup event.
  if (!IsDottedAddress(name) && OnConnectState) OnConnectState(this, ftpConStateDNSLookup);
}

void TCustomFtpClientEx::ControlDnsLookupDone(int error) {
  if (error != 0) {
    // Whatever the resolver's reason, the name gave no address.
    LastConnectFailure = TConnectFailure();
    LastConnectFailure.Kind = TConnectFailure::TKind::HostNotFound;
    SocketFailure(error);
    FinishRequest(error);
    return;
  }
  ResolvedAddr = m_controlSocket->DnsResult();
  TWSocket* socket = m_controlSocket.get();
  socket->Addr = ResolvedAddr;
  socket->LocalAddr = LocalAddr;
  socket->Proto = QStringLiteral("tcp");
  // Through a proxy its port when given, otherwise the server's.
  socket->Port = m_connectionType == ftpProxy && !ProxyPort.trimmed().isEmpty() ? ProxyPort : Port;
  const QString name = m_connectionType == ftpProxy ? ProxyServer.trimmed() : BareHost();
  if (!IsDottedAddress(name) && OnConnectState) OnConnectState(this, ftpConStateDNSLookupDone);
  if (OnConnectState) OnConnectState(this, ftpConStateContact);
  SetState(ftpStateWaitBanner);
  WatchServer();
  QString failure;
  // Success goes on in ControlSessionConnected; a synchronous throw becomes a 500 with kind Other
  // and ends the request.
  try {
    socket->Connect();
    return;
  } catch (const SocketException& exception) {
    failure = SocketException::ClassName() + QStringLiteral(": ") + exception.Message();
  } catch (const std::exception& exception) {
    failure = QStringLiteral("Exception: ") + QString::fromUtf8(exception.what());
  }
  LastConnectFailure.Kind = TConnectFailure::TKind::Other;
  LastConnectFailure.Detail = failure;
  LastResponse = QStringLiteral("500 ") + failure;
  StatusCode = 500;
  m_requestResult = 500;
  RecordErrorMessage();
  FinishRequest(500);
}

void TCustomFtpClientEx::NoteConnectFailure(int error) {
  using TKind = TConnectFailure::TKind;
  LastConnectFailure = TConnectFailure();
  // A close without error (0), a reset or an abort all read as Closed; a time-out reports the
  // seconds that were watched.
  switch (error) {
    case SocketError::ConnectionRefused:
      LastConnectFailure.Kind = TKind::Refused;
      break;
    case 0:
    case SocketError::ConnectionReset:
    case SocketError::ConnectionAborted:
      LastConnectFailure.Kind = TKind::Closed;
      break;
    case SocketError::TimedOut:
      LastConnectFailure.Kind = TKind::NoReply;
      LastConnectFailure.Seconds = m_watchSeconds;
      break;
    default:
      LastConnectFailure.Kind = TKind::Other;
      LastConnectFailure.Detail = WSocketErrorDesc(error);
      break;
  }
}

void TCustomFtpClientEx::ControlSessionConnected(int error) {
  if (error == 0) {
    ServerAlive();
    if (OnConnectState) OnConnectState(this, ftpConStateContacted);
    // Connected only now; the greeting is awaited in WaitBanner.
    Connected = true;
    return;
  }
  SocketFailure(error);
  // TLS errors leave LastConnectFailure unset; TlsFailure and the TLS lines tell why.
  if (error == SocketError::TlsHandshakeFailed || error == SocketError::TlsCertificateRefused ||
      error == SocketError::TlsNotAvailable) {
    TlsFailure = true;  // the TLS lines say why
  } else {
    NoteConnectFailure(error);
  }
  // Without a next step, FinishRequest ends a compound request instead of going on.
  m_nextStep = nullptr;
  FinishRequest(error);
  CloseControl();
  SetState(ftpStateReady);
}

void TCustomFtpClientEx::CloseControl() {
  // m_engineClosing marks the close as the engine's own, so ControlSessionClosed does not report a
  // loss; the old value is restored for nested calls.
  const bool wasClosing = m_engineClosing;
  m_engineClosing = true;
  m_controlSocket->Close();
  m_engineClosing = wasClosing;
}

void TCustomFtpClientEx::ControlDataAvailable(int error) {
  // At most kLimit bytes are held; one byte of the buffer is left spare.
  constexpr int kLimit = kReceiveBufferSize - 1;
  const qint64 count =
      m_controlSocket->Receive(m_receiveBuffer + m_receiveCount, kLimit - m_receiveCount);
  // Nothing was read: no line can be complete.
  if (count <= 0) return;
  ServerAlive();
  m_receiveCount += static_cast<int>(count);
  // With ftpAcceptLF a bare LF ends a line; otherwise only CR LF does.
  const bool acceptLF = Options.testFlag(ftpAcceptLF);
  bool stop = false;
  while (m_receiveCount > 0 && !stop) {
    int end = -1;
    int next = -1;
    if (acceptLF) {
      const void* lf = std::memchr(m_receiveBuffer, '\n', static_cast<size_t>(m_receiveCount));
      if (lf) {
        end = static_cast<int>(static_cast<const char*>(lf) - m_receiveBuffer);
        next = end + 1;
      }
    } else {
      for (int i = 0; i + 1 < m_receiveCount; ++i) {
        if (m_receiveBuffer[i] == '\r' && m_receiveBuffer[i + 1] == '\n') {
          end = i;
          next = i + 2;
          break;
        }
      }
    }
    bool cut = false;
    if (end < 0) {
      // A partial line waits for more bytes.
      if (m_receiveCount < kLimit) break;  // wait for the rest of the line
      // A line longer than the buffer: take what fits as the line and drop the rest of it.
      end = next = m_receiveCount;
      cut = true;
    }
    // The rest of an over-long line is discarded up to its end; skipping goes on while it is still
    // cut.
    if (m_skippingLongLine) {
      std::memmove(m_receiveBuffer, m_receiveBuffer + next,
                   static_cast<size_t>(m_receiveCount - next));
      m_receiveCount -= next;
      if (!cut) m_skippingLongLine = false;
      continue;
    }
    int length = end;
    // Trailing CR and LF are trimmed, so "220 Hi\r\n" split at the LF still reads "220 Hi".
    while (length > 0 &&
           (m_receiveBuffer[length - 1] == '\r' || m_receiveBuffer[length - 1] == '\n'))
      --length;
    LastResponse = DecodeWireText(QByteArray(m_receiveBuffer, length));
    // A server that never ends its reply must not fill the memory.
    if (ReplyLines.size() < 100000) ReplyLines << LastResponse;
    std::memmove(m_receiveBuffer, m_receiveBuffer + next,
                 static_cast<size_t>(m_receiveCount - next));
    m_receiveCount -= next;
    if (cut) {
      m_skippingLongLine = true;
      DoDisplay(
          QStringLiteral("! Reply line longer than %1 bytes, the rest is dropped").arg(kLimit));
    }
    if (OnResponse) OnResponse(this);
    ProcessReplyLine(error, stop);
    // Handling the line may have closed the control connection (a refused greeting, say); what is
    // left in the buffer is dropped.
    if (m_controlSocket->State() != wsConnected) {
      m_receiveCount = 0;
      break;
    }
  }
}

void TCustomFtpClientEx::ProcessReplyLine(int /*dataError*/, bool& stop) {
  switch (m_state) {
    // Lines of a greeting like "220-Welcome" are shown only; a final "421 Too many users" records
    // 421 and closes, and ControlSessionClosed then ends the request with it, since the close is
    // the engine's own.
    case ftpStateWaitBanner: {
      ShowReply();
      if (!IsFinalLine(LastResponse)) return;
      StatusCode = LeadingNumber(LastResponse);
      if (StatusCode != 220) {
        RecordErrorMessage();
        m_requestResult = StatusCode;
        m_receiveCount = 0;
        // Stops the line loop; the remaining bytes are cleared with it.
        stop = true;
        CloseControl();
        return;
      }
      AfterBanner();
      return;
    }
    case ftpStateWaitReply: {
      // Intermediate lines are shown here; HandleReply shows the final one.
      if (!IsFinalLine(LastResponse)) {
        ShowReply();
        return;
      }
      StatusCode = LeadingNumber(LastResponse);
      if (!m_next) {
        RaiseError(QStringLiteral("Program error: FNext is nil"));
        return;
      }
      // Copied, since the handler may replace m_next.
      const Handler next = m_next;
      next();
      return;
    }
    default:
      // Lines outside any request are only shown.
      ShowReply();  // unsolicited
      return;
  }
}

void TCustomFtpClientEx::ControlSessionClosed(int error) {
  // A greeting or reply still awaited when the server goes away must not end as a success.
  const bool lostWhileWaiting = !m_engineClosing && !m_doneGuard && m_requestResult == 0 &&
                                (m_state == ftpStateWaitBanner ||
                                 (m_state == ftpStateWaitReply && m_currentStep != ftpStepQuit));
  if (Connected) {
    Connected = false;
    if (m_state != ftpStateAborting) SetState(ftpStateNotConnected);
    if (OnSessionClosed) OnSessionClosed(this, error);
    if (OnConnectState) OnConnectState(this, ftpConStateClosed);
  }
  if (m_state != ftpStateAborting) SetState(ftpStateStepReady);
  // When the open step recorded no failure yet, the error gives its kind.
  if (lostWhileWaiting && m_currentStep == ftpStepOpen && LastConnectFailure.IsNull())
    NoteConnectFailure(error);
  if (lostWhileWaiting) {
    if (error != 0) {
      SocketFailure(error);
      m_requestResult = error;
    } else {
      // A clean close (error 0) while waiting ends as 426.
      LastResponse = QStringLiteral("426 Connection closed by the server.");
      StatusCode = 426;
      m_requestResult = 426;
      RecordErrorMessage();
    }
  }
  // Always called; the guard ignores it if the request already ended.
  FinishRequest(m_requestResult);
}

void TCustomFtpClientEx::QuitAsync() {
  CloseLocalStream();
  m_currentStep = ftpStepQuit;
  // Only 221 is accepted, but QuitDone runs for any final reply and reports 0; RunNextStep then
  // picks up a non-zero result as the final error.
  IssueCommand(ftpQuitAsync, QStringLiteral("QUIT"), {221}, [this] { QuitDone(); });
}

void TCustomFtpClientEx::QuitDone() {
  CloseControl();
  FinishRequest(0);
}

void TCustomFtpClientEx::Abort() {
  const TFtpEngineState old = m_state;
  SetState(ftpStateAborting);
  CloseLocalStream();
  // A single command cut off before its reply ends as aborted, not as a success.
  if (!m_doneGuard && !m_compound && m_requestResult == 0 &&
      (old == ftpStateWaitReply || old == ftpStateWaitBanner)) {
    m_requestResult = 426;
    StatusCode = 426;
    m_errorMessage = QStringLiteral("426 Operation aborted.");
  }
  // A lookup in progress is cancelled so its answer does not arrive later.
  if (old == ftpStateResolving) {
    try {
      m_controlSocket->CancelDnsLookup();
    } catch (...) {
      // The lookup may have ended meanwhile.
    }
  }
  // The data connection first: closing the control connection ends the request, which would
  // close it gently and let the bytes the system holds go out.
  ClearDataHandlers();
  DropDataConnection();
  if (m_controlSocket->State() != wsClosed) CloseControl();
  CloseLocalStream();
  // Data received before its transfer began is dropped with the request.
  m_earlyData.clear();
  ResumeAt = 0;
  ExpectedSize = -1;
  Connected = false;
  StopWatching();
  // Ready, so a new request may start at once.
  SetState(ftpStateReady);
}

// ---- Inactivity limit

void TCustomFtpClientEx::WatchServer() {
  // 24 days of milliseconds still fit the timer's interval.
  m_watchSeconds = qBound(0, InactivityTimeout, 2000000);
  m_sinceServerLife.start();
  // 0 disables the watch altogether. Example: the bound keeps 2000000 s, i.e. 2000000000 ms, under
  // the int limit of 2147483647.
  if (m_watchSeconds == 0) {
    m_inactivityTimer->stop();
    return;
  }
  m_inactivityTimer->start(m_watchSeconds * 1000);
}

void TCustomFtpClientEx::ServerAlive() {
  // Only the moment is noted: re-arming the timer for every block of a fast transfer would
  // cost more than the transfer. The timer looks at the moment when it fires.
  m_sinceServerLife.start();
}

void TCustomFtpClientEx::StopWatching() {
  m_inactivityTimer->stop();
}

void TCustomFtpClientEx::InactivityExpired() {
  if (m_doneGuard) return;  // the request ended while the timeout was queued
  const int seconds = m_watchSeconds;
  if (UploadDrained()) ServerAlive();
  const qint64 silentMs = m_sinceServerLife.elapsed();
  // Re-armed for the time left: with 30 s watched and the last sign of life 12 s before firing,
  // the timer waits 18 s more.
  if (silentMs < qint64(seconds) * 1000) {
    m_inactivityTimer->start(static_cast<int>(qint64(seconds) * 1000 - silentMs));
    return;
  }
  const bool lookingUp = m_state == ftpStateResolving;
  // Only the open step records a connect-failure kind.
  if (m_currentStep == ftpStepOpen) {
    LastConnectFailure = TConnectFailure();
    LastConnectFailure.Kind =
        lookingUp ? TConnectFailure::TKind::LookupSilent : TConnectFailure::TKind::NoReply;
    LastConnectFailure.Seconds = seconds;
  }
  // Its late answer must not reach a request that has ended.
  if (lookingUp) m_controlSocket->AbandonDnsLookup();
  QString line = lookingUp
                     ? QStringLiteral("! No answer from the name lookup in %1 seconds").arg(seconds)
                     : QStringLiteral("! No data from the server for %1 seconds: connection closed")
                           .arg(seconds);
  DoDisplay(line);
  if (OnInactivityTimeout) OnInactivityTimeout(this, line);
  if (m_doneGuard) return;  // a handler ended the request itself (an abort, say)
  // The silent server may still answer later; nothing it says may reach this request, so both
  // connections go and no step of a compound request follows.
  m_next = nullptr;
  m_doneHandler = nullptr;
  m_nextStep = nullptr;
  m_pendingSteps.Clear();
  // -1 keeps the 421 instead of restoring a saved reply in FinishRequest.
  m_savedCode = -1;
  LastResponse =
      QStringLiteral("421 Timeout: no data from the server for %1 seconds.").arg(seconds);
  StatusCode = 421;
  m_errorMessage = LastResponse;
  m_requestResult = 421;
  CloseDataQuietly();
  CloseLocalStream();
  m_earlyData.clear();
  ResumeAt = 0;
  ExpectedSize = -1;
  if (m_controlSocket->State() != wsClosed) CloseControl();  // ends the request, as a hang-up
  Connected = false;
  FinishRequest(421);
}

// ---- Compound requests

void TCustomFtpClientEx::StartCompound(TFtpRequest kind, const TFtpSteps& steps) {
  // The open step cannot run while connected; every other compound only needs a ready state.
  if (Connected && steps.Contains(ftpStepOpen)) {
    RaiseError(QStringLiteral("FTP component already connected"));
    return;
  }
  if (!CheckReady()) return;
  m_savedResponse = LastResponse;
  m_savedCode = -1;
  m_requestType = kind;
  m_requestResult = 0;
  m_pendingSteps = steps;
  m_currentStep = ftpStepNone;
  m_previousStep = ftpStepNone;
  m_finalError = 0;
  // The flag keeps the compound's own request type through its steps.
  m_compound = true;
  LastResponse.clear();
  m_errorMessage.clear();
  m_nextStep = nullptr;
  // The first step starts synchronously.
  RunNextStep();
}

void TCustomFtpClientEx::RunNextStep() {
  // Set again on every call, so the FinishRequest of the step started below returns here.
  m_nextStep = [this] { RunNextStep(); };
  // After an abort no further step runs, and the request ends with 426.
  if (m_state == ftpStateAborting) {
    m_pendingSteps.Clear();
    m_finalError = 426;
    m_errorMessage = QStringLiteral("426 Operation aborted.");
  }
  // A step that ended through FinishRequest(0) with a failed reply, such as QUIT answered with
  // 500, makes that code the final error.
  if (m_requestResult != 0) m_finalError = m_requestResult;
  // This list fixes the order, whatever order the caller's set was written in.
  static const TFtpStep kOrder[] = {
      ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd,       ftpStepCDup,    ftpStepTypeSet,
      ftpStepPort, ftpStepRest, ftpStepGet,  ftpStepPut,       ftpStepAppend,  ftpStepDir,
      ftpStepLs,   ftpStepSyst, ftpStepMkd,  ftpStepRmd,       ftpStepRenFrom, ftpStepRenTo,
      ftpStepSize, ftpStepDele, ftpStepPwd,  ftpStepAbortXfer, ftpStepQuote,   ftpStepQuit};
  for (TFtpStep step : kOrder) {
    if (!m_pendingSteps.Contains(step)) continue;
    m_pendingSteps.Exclude(step);
    // PASS is skipped when USER did not answer 331; after a 230 no password is needed.
    if (step == ftpStepPass && m_currentStep == ftpStepUser && StatusCode != 331) continue;
    // CWD is skipped when no folder is set.
    if (step == ftpStepCwd && HostDirName.isEmpty()) continue;
    // A download resumes only right after a REST that got 350; otherwise it starts from byte 0.
    if (step == ftpStepGet && (m_currentStep != ftpStepRest || ResumeAt < 0 || StatusCode != 350))
      ResumeAt = 0;
    // The reply before QUIT is kept for FinishRequest to restore.
    if (step == ftpStepQuit) {
      m_savedResponse = LastResponse;
      m_savedCode = StatusCode;
    }
    m_previousStep = m_currentStep;
    // Reset, so that a RaiseError inside StartStep shows up below.
    m_usageError = false;
    QString failure;
    try {
      StartStep(step);
    } catch (const FtpException& exception) {
      failure = exception.Message();
    }
    // The step is on its way; its reply comes back through FinishRequest and m_nextStep.
    if (!m_usageError) return;
    // A step that cannot start (an empty argument, say) ends the request at once rather than
    // leaving it open with nothing on the wire.
    if (failure.isEmpty()) failure = m_lastUsageError;
    LastResponse = QStringLiteral("500 ") + failure;
    StatusCode = 500;
    m_requestResult = 500;
    RecordErrorMessage();
    m_pendingSteps.Clear();
    m_nextStep = nullptr;
    // Reopened so that this FinishRequest acts even after the last step closed the guard.
    m_doneGuard = false;
    FinishRequest(500);
    return;
  }
  // No step left: the request ends with the final error.
  m_pendingSteps.Clear();
  m_nextStep = nullptr;
  m_doneGuard = false;
  FinishRequest(m_finalError);
}

void TCustomFtpClientEx::StartStep(TFtpStep step) {
  switch (step) {
    case ftpStepOpen:
      OpenAsync();
      break;
    case ftpStepUser:
      UserAsync();
      break;
    case ftpStepPass:
      PassAsync();
      break;
    case ftpStepCwd:
      CwdAsync();
      break;
    case ftpStepCDup:
      CDupAsync();
      break;
    case ftpStepTypeSet:
      TypeSetAsync();
      break;
    case ftpStepSyst:
      SystAsync();
      break;
    case ftpStepMkd:
      MkdAsync();
      break;
    case ftpStepRmd:
      RmdAsync();
      break;
    case ftpStepRenFrom:
      RenFromAsync();
      break;
    case ftpStepRenTo:
      RenToAsync();
      break;
    case ftpStepSize:
      SizeAsync();
      break;
    case ftpStepDele:
      DeleAsync();
      break;
    case ftpStepPwd:
      PwdAsync();
      break;
    case ftpStepAbortXfer:
      AbortXferAsync();
      break;
    case ftpStepQuote:
      QuoteAsync();
      break;
    case ftpStepQuit:
      QuitAsync();
      break;
    default:
      // Every step without its own case here goes to the data-step starter.
      StartDataStep(step);
      break;
  }
}

// ---- Single commands

QString TCustomFtpClientEx::UserLine() const {
  if (m_connectionType != ftpProxy) return QStringLiteral("USER ") + UserName;
  const QString port = Port.trimmed();
  if (port.compare(QLatin1String("ftp"), Qt::CaseInsensitive) == 0 || port == QLatin1String("21"))
    return QStringLiteral("USER %1@%2").arg(UserName, HostName);
  return QStringLiteral("USER %1@%2:%3").arg(UserName, HostName, Port);
}

QString TCustomFtpClientEx::BareHost() const {
  const QString host = HostName.trimmed();
  // "[::1]" gives "::1"; the size test leaves "[]" as it is.
  if (host.size() > 2 && host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
    return host.mid(1, host.size() - 2);
  return host;
}

// ---- TLS in the open step

bool TCustomFtpClientEx::Secured() const {
  return Connected && m_controlSocket->Encrypted();
}

TConnectionSecurity TCustomFtpClientEx::Security() const {
  TConnectionSecurity security;
  security.Connection = m_connectionId;
  security.Connected = Connected;
  // Disconnected: only the connection id is filled.
  if (!security.Connected) return security;
  security.ControlEncrypted = m_controlSocket->Encrypted();
  if (security.ControlEncrypted) {
    security.Protocol = m_controlSocket->TlsProtocol();
    security.Cipher = m_controlSocket->TlsCipher();
    // Data encryption is reported only when the control connection is encrypted.
    security.DataEncrypted = m_dataProtected;
  }
  security.FellBackToPlain = m_fellBackToPlain;
  security.PasswordSentInPlain = m_passwordInPlain;
  return security;
}

void TCustomFtpClientEx::FollowUp(const QString& line, std::initializer_list<int> accepted,
                                  Handler done) {
  // At most 16 accepted codes are kept.
  m_accepted.assign(accepted.begin(), accepted.end());
  if (m_accepted.size() > 16) m_accepted.resize(16);
  m_next = [this] { HandleReply(); };
  m_doneHandler = std::move(done);
  // A refused line ends the request before the state changes; nothing is sent.
  if (const QString unsafe = UnsafeCommandReason(line); !unsafe.isEmpty()) {
    RefuseUnsafeCommand(unsafe);
    return;
  }
  SetState(ftpStateWaitReply);
  WatchServer();
  SendCommand(line);
  // SendCommand put nothing on the wire.
  if (m_controlSocket->State() != wsConnected) {
    // Nothing was sent, so no reply can come: end the request now instead of waiting forever.
    m_next = nullptr;
    m_doneHandler = nullptr;
    SocketFailure(SocketError::NotConnected);
    FinishRequest(SocketError::NotConnected);
  }
}

void TCustomFtpClientEx::AfterBanner() {
  SetState(ftpStateConnected);
  if (OnSessionConnected) OnSessionConnected(this, 0);
  // No TLS: open done. Implicit TLS: already encrypted, so PBSZ and PROT follow. Explicit: AUTH
  // TLS first.
  if (Encryption == ftpEncryptionNone) {
    OpenDone();
  } else if (m_controlSocket->Encrypted()) {
    ProtectData();  // implicit TLS: encrypted from the first byte
  } else {
    FollowUp(QStringLiteral("AUTH TLS"), {234}, [this] { AuthReply(); });
  }
}

void TCustomFtpClientEx::AuthReply() {
  if (m_requestResult == 0) {
    try {
      WatchServer();
      // The handshake's result arrives in ControlTlsDone.
      m_controlSocket->StartTls();  // ControlTlsDone follows
    } catch (const SocketException& exception) {
      FailSecurity(534, QStringLiteral("534 ") + exception.Message());
    }
    return;
  }
  // "If available": a refused AUTH continues in plain, flagged for Security().
  if (Encryption == ftpEncryptionIfAvailable) {
    m_requestResult = 0;
    m_errorMessage.clear();
    m_fellBackToPlain = true;
    TlsNote(QStringLiteral("! The server does not offer TLS: the connection is not encrypted"));
    OpenDone();
    return;
  }
  // Nothing of the login has gone out yet, and nothing will.
  FailSecurity(StatusCode >= 400 ? StatusCode : 534, LastResponse);
}

void TCustomFtpClientEx::ControlTlsDone(int error) {
  if (error != 0) {
    // The socket closes itself next, which ends the open step with this error.
    TlsFailure = true;
    SocketFailure(error);
    m_requestResult = error;
    m_next = nullptr;
    m_doneHandler = nullptr;
    return;
  }
  ServerAlive();
  // Implicit TLS: the greeting is still to come, and AfterBanner goes on from there.
  if (Encryption != ftpEncryptionImplicit) ProtectData();
}

void TCustomFtpClientEx::ProtectData() {
  if (LastCertificate.IsNull()) {  // trusted by the system: no question was asked
    bool ok = false;
    LastCertificate = TCertificateInfo::FromDer(
        m_controlSocket->PeerCertificateDer(), m_controlSocket->TlsPeerName,
        QString::number(TWSocket::ResolvePort(m_controlSocket->Port, &ok)), {});
  }
  TlsNote(
      QStringLiteral("~ TLS connection established (%1)").arg(m_controlSocket->TlsDescription()));
  // PBSZ 0 goes before PROT P; a refused PBSZ goes straight to ProtReply with its failure, and
  // PROT P is not sent.
  FollowUp(QStringLiteral("PBSZ 0"), {200}, [this] {
    if (m_requestResult != 0) {
      ProtReply();
      return;
    }
    FollowUp(QStringLiteral("PROT P"), {200}, [this] { ProtReply(); });
  });
}

void TCustomFtpClientEx::ProtReply() {
  if (m_requestResult == 0) {
    // Data connections are protected from now on.
    m_dataProtected = true;
    OpenDone();
    return;
  }
  // "If available" accepts unprotected data connections.
  if (Encryption == ftpEncryptionIfAvailable) {
    m_requestResult = 0;
    m_errorMessage.clear();
    TlsNote(
        QStringLiteral("! The server does not encrypt data connections: file data and "
                       "listings are not encrypted"));
    OpenDone();
    return;
  }
  // A code below 400, such as an unexpected 2xx, is reported as 534.
  FailSecurity(StatusCode >= 400 ? StatusCode : 534, LastResponse);
}

void TCustomFtpClientEx::OpenDone() {
  if (OnConnectState) OnConnectState(this, ftpConStateConnected);
  // Clears a result left by a fallback above.
  m_requestResult = 0;
  FinishRequest(0);
}

// Every continuation is cleared, so neither USER nor PASS follows.
void TCustomFtpClientEx::FailSecurity(int code, const QString& response) {
  TlsFailure = true;
  m_next = nullptr;
  m_doneHandler = nullptr;
  m_nextStep = nullptr;
  m_pendingSteps.Clear();
  LastResponse = response;
  StatusCode = code;
  m_requestResult = code;
  m_errorMessage = response;
  TlsNote(
      QStringLiteral("! TLS is required but could not be set up: nothing of the login "
                     "was sent"));
  CloseControl();  // ends the open step with the code
  FinishRequest(code);
}

void TCustomFtpClientEx::TlsNote(const QString& line) {
  DoDisplay(line);
  if (!OnTlsNote) return;
  // The handler gets a copy.
  QString text = line;
  OnTlsNote(this, text);
}

bool TCustomFtpClientEx::CheckCertificate(TWSocket* socket, const QStringList& errors) {
  bool ok = false;
  const QString port = QString::number(TWSocket::ResolvePort(socket->Port, &ok));
  LastCertificate =
      TCertificateInfo::FromDer(socket->PeerCertificateDer(), socket->TlsPeerName, port, errors);
  bool accept = false;
  // Without a handler the certificate is refused.
  if (OnCertificateCheck) accept = OnCertificateCheck(this, LastCertificate);
  // The question may have taken the user a while; the server was not silent meanwhile.
  ServerAlive();
  return accept;
}

void TCustomFtpClientEx::UserAsync() {
  if (UserName.isEmpty()) {
    RaiseError(QStringLiteral("UserName emtpy"));
    return;
  }
  m_currentStep = ftpStepUser;
  // 331 asks for a password and 230 means logged in; RunNextStep reads StatusCode to skip PASS.
  IssueCommand(ftpUserAsync, UserLine(), {331, 230});
}

void TCustomFtpClientEx::PassAsync() {
  if (PassWord.isEmpty()) {
    RaiseError(QStringLiteral("Password emtpy"));
    return;
  }
  m_currentStep = ftpStepPass;
  // Only 230 counts as logged in.
  IssueCommand(ftpPassAsync, QStringLiteral("PASS ") + PassWord, {230});
}

void TCustomFtpClientEx::CwdAsync() {
  if (HostDirName.isEmpty()) {
    RaiseError(QStringLiteral("HostDirName emtpy"));
    return;
  }
  m_currentStep = ftpStepCwd;
  IssueCommand(ftpCwdAsync, QStringLiteral("CWD ") + HostDirName, {200, 250, 257});
}

void TCustomFtpClientEx::SizeAsync() {
  // Reset before HandleReply parses the 213 reply.
  SizeResult = 0;
  m_currentStep = ftpStepSize;
  IssueCommand(ftpSizeAsync, QStringLiteral("SIZE ") + HostFileName, {213});
}

void TCustomFtpClientEx::MkdAsync() {
  m_currentStep = ftpStepMkd;
  IssueCommand(ftpMkdAsync, QStringLiteral("MKD ") + HostFileName, {250, 257});
}

void TCustomFtpClientEx::RmdAsync() {
  m_currentStep = ftpStepRmd;
  IssueCommand(ftpRmdAsync, QStringLiteral("RMD ") + HostFileName, {250, 257});
}

void TCustomFtpClientEx::RenFromAsync() {
  m_currentStep = ftpStepRenFrom;
  IssueCommand(ftpRenFromAsync, QStringLiteral("RNFR ") + HostFileName, {350});
}

void TCustomFtpClientEx::RenToAsync() {
  m_currentStep = ftpStepRenTo;
  // RNTO takes its new name from m_localFileName.
  IssueCommand(ftpRenToAsync, QStringLiteral("RNTO ") + m_localFileName, {200, 250, 257});
}

void TCustomFtpClientEx::SystAsync() {
  m_currentStep = ftpStepSyst;
  IssueCommand(ftpSystAsync, QStringLiteral("SYST"), {215});
}

void TCustomFtpClientEx::DeleAsync() {
  m_currentStep = ftpStepDele;
  IssueCommand(ftpDeleAsync, QStringLiteral("DELE ") + HostFileName, {250, 257});
}

void TCustomFtpClientEx::PwdAsync() {
  m_currentStep = ftpStepPwd;
  IssueCommand(ftpPwdAsync, QStringLiteral("PWD"), {250, 257});
}

void TCustomFtpClientEx::QuoteAsync() {
  m_currentStep = ftpStepQuote;
  // The raw line in m_localFileName goes out as typed; with no accepted list, anything below 500
  // counts as success.
  IssueCommand(ftpQuoteAsync, m_localFileName, {});
}

void TCustomFtpClientEx::TypeSetAsync() {
  m_currentStep = ftpStepTypeSet;
  // A 200 lets NoteTypeAccepted record the type in force.
  IssueCommand(ftpTypeSetAsync, QStringLiteral("TYPE ") + m_typeLetter, {200});
}

void TCustomFtpClientEx::TypeBinaryAsync() {
  SetBinary(true);
  TypeSetAsync();
}

void TCustomFtpClientEx::TypeAsciiAsync() {
  SetBinary(false);
  TypeSetAsync();
}

void TCustomFtpClientEx::CDupAsync() {
  m_currentStep = ftpStepCDup;
  IssueCommand(ftpCDupAsync, QStringLiteral("CDUP"), {250});
}

void TCustomFtpClientEx::AbortXferAsync() {
  m_currentStep = ftpStepAbortXfer;
  // ABOR passes IssueCommand's ready check, so it can go out while a transfer runs.
  IssueCommand(ftpAbortXferAsync, QStringLiteral("ABOR"), {});
}

// ---- Compound requests without data transfer

void TCustomFtpClientEx::ConnectAsync() {
  // The open and login steps only; RunNextStep skips PASS when USER did not ask for it.
  StartCompound(ftpConnectAsync, {ftpStepOpen, ftpStepUser, ftpStepPass});
}

void TCustomFtpClientEx::SystemAsync() {
  StartCompound(ftpSystemAsync, {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepSyst, ftpStepQuit});
}

void TCustomFtpClientEx::FileSizeAsync() {
  StartCompound(ftpSizeAsync,
                {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd, ftpStepSize, ftpStepQuit});
}

void TCustomFtpClientEx::MkdirAsync() {
  StartCompound(ftpMkdirAsync,
                {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd, ftpStepMkd, ftpStepQuit});
}

void TCustomFtpClientEx::RmdirAsync() {
  StartCompound(ftpRmdirAsync,
                {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd, ftpStepRmd, ftpStepQuit});
}

void TCustomFtpClientEx::DeleteAsync() {
  StartCompound(ftpDeleteAsync,
                {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd, ftpStepDele, ftpStepQuit});
}

void TCustomFtpClientEx::DoQuoteAsync() {
  StartCompound(ftpDoQuoteAsync,
                {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd, ftpStepQuote, ftpStepQuit});
}

void TCustomFtpClientEx::RenameAsync() {
  StartCompound(ftpRenameAsync, {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd, ftpStepRenFrom,
                                 ftpStepRenTo, ftpStepQuit});
}

void TCustomFtpClientEx::RenAsync() {
  // Runs on an open connection: no open, login or quit.
  StartCompound(ftpRenAsync, {ftpStepRenFrom, ftpStepRenTo});
}

// ---- Compound requests with a transfer

void TCustomFtpClientEx::ReceiveAsync() {
  StartCompound(ftpReceiveAsync, {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd, ftpStepTypeSet,
                                  ftpStepPort, ftpStepGet, ftpStepQuit});
}

void TCustomFtpClientEx::GetAsync() {
  // Runs on an open connection, without a resume offset.
  StartCompound(ftpGetAsync, {ftpStepPort, ftpStepGet});
}

void TCustomFtpClientEx::RestGetAsync() {
  // GET resumes only if REST got 350.
  StartCompound(ftpRestGetAsync, {ftpStepPort, ftpStepRest, ftpStepGet});
}

void TCustomFtpClientEx::RestartGetAsync() {
  StartCompound(ftpRestartGetAsync,
                {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd, ftpStepTypeSet, ftpStepPort,
                 ftpStepRest, ftpStepGet, ftpStepQuit});
}

void TCustomFtpClientEx::PutAsync() {
  // Runs on an open connection; a passive upload connects before it sends its command.
  StartCompound(ftpPutAsync, {ftpStepPort, ftpStepPut});
}

void TCustomFtpClientEx::RestPutAsync() {
  StartCompound(ftpRestPutAsync, {ftpStepPort, ftpStepRest, ftpStepPut});
}

void TCustomFtpClientEx::RestartPutAsync() {
  StartCompound(ftpRestartPutAsync,
                {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd, ftpStepTypeSet, ftpStepPort,
                 ftpStepRest, ftpStepPut, ftpStepQuit});
}

void TCustomFtpClientEx::TransmitAsync() {
  StartCompound(ftpTransmitAsync, {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd,
                                   ftpStepTypeSet, ftpStepPort, ftpStepPut, ftpStepQuit});
}

void TCustomFtpClientEx::AppendAsync() {
  StartCompound(ftpAppendAsync, {ftpStepPort, ftpStepAppend});
}

void TCustomFtpClientEx::TransmitAppendAsync() {
  StartCompound(ftpTransmitAsync, {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd,
                                   ftpStepTypeSet, ftpStepPort, ftpStepAppend, ftpStepQuit});
}

void TCustomFtpClientEx::DirAsync() {
  StartCompound(ftpDirAsync, {ftpStepPort, ftpStepDir});
}

void TCustomFtpClientEx::DirectoryAsync() {
  StartCompound(ftpDirectoryAsync, {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd, ftpStepPort,
                                    ftpStepDir, ftpStepQuit});
}

void TCustomFtpClientEx::LsAsync() {
  StartCompound(ftpLsAsync, {ftpStepPort, ftpStepLs});
}

void TCustomFtpClientEx::ListAsync() {
  StartCompound(ftpListAsync, {ftpStepOpen, ftpStepUser, ftpStepPass, ftpStepCwd, ftpStepPort,
                               ftpStepLs, ftpStepQuit});
}
