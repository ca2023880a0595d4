// The engine's data side: the Port step (PASV or PORT), REST, and the transfers RETR, LIST,
// NLST, STOR and APPE over the data socket, with progress, the per-second transfer state and
// the statistics line.
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTimer>
#include <cerrno>
#include <cstring>

#include "core/common/RateLimiter.h"
#include "core/common/WireText.h"
#include "core/ftp/CustomFtpClientEx.h"
#include "core/ftp/SocketErrors.h"
#include "core/ftp/TextLineEnds.h"

namespace {

// Downloads are read in blocks of this size, each reported to OnProgress and written at once.
constexpr qint64 kReceiveBlock = 64 * 1024;
// Uploads hand the system blocks of this size, each reported to OnProgress, as long as it
// takes them; at most kBlocksPerWake in a row, so replies and an abort get their turn.
constexpr qint64 kSendBlock = 256 * 1024;
constexpr int kBlocksPerWake = 8;
// Bytes of a download kept in memory while the server's reply that lets the file be opened
// is still awaited; more wait in the system.
constexpr qsizetype kEarlyDataLimit = 1024 * 1024;
// The longest pause of a transfer held back by a speed limit before it looks again: a new
// rate, an abort or the end of the transfer is seen within it.
constexpr qint64 kMaxThrottleMs = 250;
constexpr qint64 kMinReadAhead = 4 * 1024;

// Milliseconds on a monotonic clock.
qint64 NowTick() {
  static const QElapsedTimer clock = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
  }();
  return clock.elapsed();
}

// A whole decimal number of at most three digits, or -1.
int SmallNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || trimmed.size() > 3) return -1;
  for (const QChar c : trimmed)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
  return trimmed.toInt();
}

}  // namespace

// ---- Steps

void TCustomFtpClientEx::StartDataStep(TFtpStep step) {
  switch (step) {
    case ftpStepPort:
      PortAsync();
      break;
    case ftpStepRest:
      RestAsync();
      break;
    case ftpStepGet:
      DataRetrAsync();
      break;
    case ftpStepDir:
      DataListAsync();
      break;
    case ftpStepLs:
      DataNlstAsync();
      break;
    case ftpStepPut:
      DataStorAsync();
      break;
    case ftpStepAppend:
      DataAppeAsync();
      break;
    default:
      RaiseError(QStringLiteral("Step %1 is not a data step").arg(static_cast<int>(step)));
      break;
  }
}

void TCustomFtpClientEx::ClearDataHandlers() {
  TWSocket* data = m_dataSocket.get();
  data->OnSessionAvailable = nullptr;
  data->OnSessionConnected = nullptr;
  data->OnSessionClosed = nullptr;
  data->OnDataAvailable = nullptr;
  data->OnDataSent = nullptr;
  data->OnSendProgress = nullptr;
  data->OnCanSend = nullptr;
  data->SetWantSend(false);
  m_throttleTimer->stop();
  m_throttled = false;
}

void TCustomFtpClientEx::CloseDataQuietly() {
  ClearDataHandlers();
  if (m_dataSocket->State() != wsClosed) m_dataSocket->Close();
}

void TCustomFtpClientEx::DropDataConnection() {
  if (m_dataSocket->State() == wsClosed) return;
  // Without linger the system would go on delivering the upload bytes it holds (megabytes on
  // a fast link) before the peer learns of the abort; a reset drops them at once.
  m_dataSocket->LingerOnOff = wsLingerOn;
  m_dataSocket->LingerTimeout = 0;
  m_dataSocket->ApplyLinger();
  m_dataSocket->Close();
}

void TCustomFtpClientEx::PortAsync() {
  if (!CheckReady()) return;
  if (!Connected) {
    RaiseError(QStringLiteral("FTP component not connected"));
    return;
  }
  TWSocket* data = m_dataSocket.get();
  CloseDataQuietly();
  PrepareDataTls();
  const bool ipv6 = IPv6Control();
  data->Proto = QStringLiteral("tcp");
  // The server connects back to the address the control connection came from; nobody else
  // needs to reach the listener.
  data->Addr = TWSocket::Comparable(QHostAddress(m_controlSocket->GetXAddr())).toString();
  data->Port = QStringLiteral("0");
  // A PASV answered with something else than 227 must not reuse an older transfer's address.
  PasvReply.clear();
  m_currentStep = ftpStepPort;
  ByteCount = 0;
  QString line;
  if (Passive) {
    if (ipv6 || (UseEpsv && !m_epsvRefused)) {
      IssueCommand(ftpPortAsync, QStringLiteral("EPSV"), {229}, [this] {
        if (m_requestResult >= 500 && !IPv6Control()) {
          PasvRefused();
          return;
        }
        FinishRequest(m_requestResult);
      });
      return;
    }
    line = QStringLiteral("PASV");
  } else {
    data->LingerOnOff = wsLingerOn;
    data->LingerTimeout = 10;
    try {
      data->Listen();
    } catch (const SocketException& exception) {
      SetRequestTypeAlone(ftpPortAsync);
      ClearDoneGuard();
      LastResponse = QStringLiteral("550 ") + SocketException::ClassName() + QStringLiteral(": ") +
                     exception.Message();
      StatusCode = 550;
      SetErrorMessage(QString());
      RecordErrorMessage();
      SetRequestResult(550);
      FinishRequest(550);
      return;
    }
    const int port = data->GetXPort().toInt();
    const int high = (port >> 8) & 0xFF;
    const int low = port & 0xFF;
    if (ipv6) {
      line = QStringLiteral("EPRT |2|%1|%2|").arg(data->GetXAddr()).arg(port);
    } else if (m_controlSocket->Addr.trimmed() == QLatin1String("127.0.0.1")) {
      line = QStringLiteral("PORT 127,0,0,1,%1,%2").arg(high).arg(low);
    } else {
      const quint32 local = QHostAddress(m_controlSocket->GetXAddr()).toIPv4Address();
      line = QStringLiteral("PORT %1,%2,%3,%4,%5,%6")
                 .arg((local >> 24) & 0xFF)
                 .arg((local >> 16) & 0xFF)
                 .arg((local >> 8) & 0xFF)
                 .arg(local & 0xFF)
                 .arg(high)
                 .arg(low);
    }
  }
  IssueCommand(ftpPortAsync, line, {200, 227});
}

void TCustomFtpClientEx::PasvRefused() {
  // Servers that predate EPSV: PASV from now on, for this connection.
  m_epsvRefused = true;
  m_requestResult = 0;
  m_errorMessage.clear();
  PasvReply.clear();
  FollowUp(QStringLiteral("PASV"), {227}, nullptr);
}

bool TCustomFtpClientEx::IPv6Control() const {
  QHostAddress peer(m_controlSocket->GetPeerAddr());
  if (peer.isNull()) peer = QHostAddress(m_controlSocket->Addr.trimmed());
  bool mapped = false;
  peer.toIPv4Address(&mapped);
  return peer.protocol() == QAbstractSocket::IPv6Protocol && !mapped;
}

void TCustomFtpClientEx::PrepareDataTls() {
  TWSocket* data = m_dataSocket.get();
  data->TlsCapable = m_dataProtected;
  data->TlsOnConnect = m_dataProtected;
  data->TlsPeerName = m_controlSocket->TlsPeerName;
  data->TlsResumeSession = m_dataProtected ? m_controlSocket->TlsSession() : QByteArray();
}

qint64 TCustomFtpClientEx::LocalFileSize(const QString& name) {
  if (name.isEmpty()) return -1;
  const QFileInfo info(QDir::current().absoluteFilePath(name));
  return info.exists() && info.isFile() ? info.size() : -1;
}

void TCustomFtpClientEx::RestAsync() {
  m_currentStep = ftpStepRest;
  SetRequestTypeAlone(ftpRestAsync);
  if (RequestType() != ftpRestPutAsync && RequestType() != ftpRestartPutAsync &&
      !Options.testFlag(ftpNoAutoResumeAt)) {
    ResumeAt = LocalFileSize(LocalFileName());
  }
  if (ResumeAt > 0 && m_typeInForce == QLatin1Char('A') && !m_callerStream) {
    // Offsets in converted text cannot be matched up: the whole file goes again.
    DoDisplay(QStringLiteral("! ") + QString::fromLatin1(kTextNoResumeText));
    ResumeAt = 0;
  }
  if (ResumeAt <= 0) {
    ClearDoneGuard();
    SetRequestResult(0);
    FinishRequest(0);
    return;
  }
  IssueCommand(ftpRestAsync, QStringLiteral("REST ") + QString::number(ResumeAt), {});
}

void TCustomFtpClientEx::DataRetrAsync() {
  StartDownload(DataVerb::Retr);
}

void TCustomFtpClientEx::DataListAsync() {
  StartDownload(DataVerb::List);
}

void TCustomFtpClientEx::DataNlstAsync() {
  StartDownload(DataVerb::Nlst);
}

void TCustomFtpClientEx::DataStorAsync() {
  StartUpload(false);
}

void TCustomFtpClientEx::DataAppeAsync() {
  StartUpload(true);
}

// ---- Common

QString TCustomFtpClientEx::DataCommandLine() const {
  return HostFileName.isEmpty() ? m_dataVerb : m_dataVerb + QLatin1Char(' ') + HostFileName;
}

bool TCustomFtpClientEx::ReadPasvPort(quint16& port) const {
  QString text = PasvReply;
  qsizetype at = text.indexOf(QLatin1Char('('));
  if (at < 0) return false;
  if (text.startsWith(QLatin1String("229"))) {
    // "229 Entering Extended Passive Mode (|||6446|)": any delimiter, the port alone.
    const qsizetype close = text.indexOf(QLatin1Char(')'), at);
    if (close < 0) return false;
    const QString inner = text.mid(at + 1, close - at - 1);
    if (inner.size() < 5) return false;
    const QChar d = inner[0];
    if (inner[1] != d || inner[2] != d || !inner.endsWith(d)) return false;
    bool ok = false;
    const uint value = inner.mid(3, inner.size() - 4).toUInt(&ok);
    if (!ok || value == 0 || value > 65535) return false;
    port = static_cast<quint16>(value);
    return true;
  }
  text.remove(0, at + 1);
  for (int i = 0; i < 4; ++i) {
    at = text.indexOf(QLatin1Char(','));
    if (at < 0) return false;
    text.remove(0, at + 1);
  }
  at = text.indexOf(QLatin1Char(','));
  if (at < 0) return false;
  const int high = SmallNumber(text.left(at));
  text.remove(0, at + 1);
  at = text.indexOf(QLatin1Char(')'));
  if (at < 0) return false;
  const int low = SmallNumber(text.left(at));
  if (high < 0 || high > 255 || low < 0 || low > 255) return false;
  port = static_cast<quint16>(high * 256 + low);
  return port != 0;
}

bool TCustomFtpClientEx::ConnectPassive(QString& failure) {
  quint16 port = 0;
  if (!ReadPasvPort(port)) {
    failure = QStringLiteral("Invalid passive reply: ") + PasvReply;
    return false;
  }
  TWSocket* data = m_dataSocket.get();
  // The address in the reply is not used: the data goes to the server the control connection
  // reached (which also keeps a hostile reply from steering the connection elsewhere).
  data->Port = QString::number(port);
  data->Addr = m_controlSocket->Addr;
  data->LocalAddr = LocalAddr;
  data->LingerOnOff = wsLingerOff;
  data->LingerTimeout = 0;
  try {
    data->Connect();
  } catch (const SocketException& exception) {
    failure = SocketException::ClassName() + QStringLiteral(": ") + exception.Message();
    return false;
  } catch (const std::exception& exception) {
    failure = QStringLiteral("Exception: ") + QString::fromUtf8(exception.what());
    return false;
  }
  return true;
}

void TCustomFtpClientEx::FailTransfer(int code, const QString& response, bool display) {
  SetNextReplyHandler(nullptr);
  LastResponse = response;
  StatusCode = code;
  RecordErrorMessage();
  if (display) DoDisplay(QStringLiteral("! ") + response);
  CloseDataQuietly();
  CloseLocalStream();
  m_earlyData.clear();
  EndTransferState();
  SetRequestResult(code);
  FinishRequest(code);
}

void TCustomFtpClientEx::EndTransferState() {
  ResumeAt = 0;
  ExpectedSize = -1;
}

void TCustomFtpClientEx::NoteTransferFailure(int code, const QString& text, bool codeInMessage,
                                             bool display) {
  if (!m_failure.isEmpty()) return;  // the first cause is the one to report
  m_failure = codeInMessage ? QString::number(code) + QLatin1Char(' ') + text : text;
  m_failureCode = code;
  if (display) DoDisplay(QStringLiteral("! ") + text);
}

QString TCustomFtpClientEx::LocalPath() const {
  return QDir::current().absoluteFilePath(LocalFileName());
}

QString TCustomFtpClientEx::ListingTooLarge(qint64 limit) {
  constexpr qint64 kMiB = 1024 * 1024;
  const QString figure = limit % kMiB == 0 ? QStringLiteral("%1 MiB").arg(limit / kMiB)
                                           : QStringLiteral("%1 bytes").arg(limit);
  return QStringLiteral("The listing is larger than %1; stopped reading").arg(figure);
}

QString TCustomFtpClientEx::SizeMismatch(qint64 got, qint64 expected) {
  return (got < expected ? QStringLiteral("transfer incomplete: %1 of %2 bytes")
                         : QStringLiteral("transfer too long: %1 of %2 bytes"))
      .arg(got)
      .arg(expected);
}

void TCustomFtpClientEx::TransferTick() {
  if (OnTransferState && m_counter.Tick())
    OnTransferState(this, ByteCount + ResumeAt, ByteCount,
                    static_cast<double>(m_counter.Elapsed()));
}

void TCustomFtpClientEx::ShowTransferStats() {
  m_endTick = NowTick();
  const qint64 span = m_endTick - m_startTick;
  QString text =
      QStringLiteral("%1 bytes received/sent in %2 seconds").arg(ByteCount).arg(span / 1000);
  if (span != 0) {
    const qint64 rate = ByteCount <= 32767 ? ByteCount * 1000 / span : (ByteCount / span) * 1000;
    text += QStringLiteral(" (%1 Bytes/sec)").arg(rate);
  }
  DoDisplay(QStringLiteral("! ") + text);
  m_counter.Mark();
  if (OnTransferState)
    OnTransferState(this, ByteCount + ResumeAt, ByteCount,
                    static_cast<double>(m_counter.Elapsed()));
}

void TCustomFtpClientEx::TransferEndCheck(bool closedFlag) {
  if (!m_replyComplete || !closedFlag) return;
  ShowTransferStats();
  if (m_currentStep == ftpStepGet) CheckDownloadSize();
  int result = m_dataCloseError;
  if (!m_failure.isEmpty()) {
    // The server may have seen a complete transfer; this side did not: never a success.
    if (result == 0) result = m_failureCode;
    LastResponse = m_failure;
    StatusCode = m_failureCode;
    SetErrorMessage(m_failure);
  }
  EndTransferState();
  SetRequestResult(result);
  FinishRequest(result);
}

// ---- Download

qint64 TCustomFtpClientEx::AnnouncedSize(const QString& reply) {
  // "150 Opening BINARY mode data connection for f (1048576 bytes)."; the last such group,
  // as the file name may hold one too.
  static const QRegularExpression pattern(QStringLiteral("\\((\\d{1,18}) bytes\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
  qint64 size = -1;
  for (const QRegularExpressionMatch& match : pattern.globalMatch(reply)) {
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    if (ok) size = value;
  }
  return size;
}

void TCustomFtpClientEx::CheckDownloadSize() {
  if (!m_failure.isEmpty() || m_textTransfer) return;
  const qint64 got = ResumeAt + ByteCount;
  qint64 expected = ExpectedSize;
  if (expected < 0) {
    if (m_announcedSize < 0) return;
    // A resumed transfer's reply may give the whole size or what is left of it.
    if (got == m_announcedSize || (ResumeAt > 0 && ByteCount == m_announcedSize)) return;
    expected = m_announcedSize;
  }
  if (got == expected) return;
  NoteTransferFailure(426, SizeMismatch(got, expected));
}

bool TCustomFtpClientEx::CheckLocalTarget(QString& reason) const {
  // Looks without changing anything: the file is created or emptied only once the server
  // has agreed to send it.
  const QFileInfo info(LocalPath());
  if (info.exists()) {
    if (info.isDir()) {
      reason = QString::fromLocal8Bit(std::strerror(EISDIR));
      return false;
    }
    QFile probe(info.absoluteFilePath());
    if (!probe.open(QIODevice::ReadWrite)) {
      reason = probe.errorString();
      return false;
    }
    return true;
  }
  if (::access(QFile::encodeName(info.absolutePath()).constData(), W_OK | X_OK) != 0) {
    reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  return true;
}

void TCustomFtpClientEx::StartDownload(DataVerb verb) {
  const bool mlsd = verb == DataVerb::List && UseMlsd;
  const QString name = verb == DataVerb::Retr   ? QStringLiteral("RETR")
                       : mlsd                   ? QStringLiteral("MLSD")
                       : verb == DataVerb::List ? QStringLiteral("LIST")
                                                : QStringLiteral("NLST");
  if (!Connected) {
    RaiseError(name + QStringLiteral(": not connected"));
    return;
  }
  if (LocalFileName().isEmpty() && !DisplayFileFlag && !m_callerStream) {
    RaiseError(QStringLiteral("LocalFileName empty"));
    return;
  }
  const TFtpStep step = verb == DataVerb::Retr   ? ftpStepGet
                        : verb == DataVerb::List ? ftpStepDir
                                                 : ftpStepLs;
  m_currentStep = step;
  SetRequestTypeAlone(verb == DataVerb::Retr   ? ftpGetAsync
                      : verb == DataVerb::List ? ftpDirAsync
                                               : ftpLsAsync);
  m_dataVerb = name;
  if (verb != DataVerb::Retr && !mlsd && !LsOption.isEmpty())
    m_dataVerb += QLatin1Char(' ') + LsOption;
  m_replyComplete = false;
  m_receiveClosed = false;
  m_failure.clear();
  m_failureCode = 0;
  ClearDoneGuard();
  SetErrorMessage(QString());
  SetRequestResult(0);
  ByteCount = 0;
  m_dataCloseError = 0;
  m_startTick = NowTick();
  m_counter.Start();
  // Listings are parsed as they come, a caller's stream gets the bytes as they travel: only
  // a file's text changes its line ends.
  m_textTransfer = verb == DataVerb::Retr && m_typeInForce == QLatin1Char('A') && !m_callerStream;
  m_lineEnds.Reset();
  m_sendingStarted = false;
  m_announcedSize = -1;
  m_sizeLimit = verb == DataVerb::Retr && !m_textTransfer ? ExpectedSize : -1;
  // Nothing is opened, connected or sent for a command a name would split in two.
  if (const QString unsafe = UnsafeCommandReason(DataCommandLine()); !unsafe.isEmpty()) {
    FailTransfer(501, QStringLiteral("501 Not sent: ") + unsafe, true);
    return;
  }
  m_earlyData.clear();
  m_readPaused = false;
  m_openOnReply = false;
  m_targetReady = true;
  m_targetFinished = false;
  m_dataSocket->DetectReset = true;
  m_dataSocket->OnSessionAvailable = [this](TWSocket*, int) { DownloadAccept(); };

  if (!DisplayFileFlag) {
    CloseLocalStream();
    if (LocalStream) {  // the caller's stream
      if (ResumeAt > 0 && !LocalStream->isSequential() && !LocalStream->seek(ResumeAt)) {
        FailTransfer(550, QStringLiteral("Unable to open local file: cannot seek the stream"),
                     false);
        return;
      }
    } else {
      QString reason;
      if (!CheckLocalTarget(reason)) {
        FailTransfer(550,
                     QStringLiteral("Unable to open local file ") + LocalFileName() +
                         QStringLiteral(": ") + reason,
                     false);
        return;
      }
      m_openOnReply = true;
      m_targetReady = false;
    }
  }

  // From here on the server owes a data connection, its bytes and the replies.
  WatchServer();
  if (Passive) {
    m_dataSocket->OnSessionConnected = [this](TWSocket*, int error) { DownloadConnected(error); };
    QString failure;
    if (!ConnectPassive(failure)) {
      FailTransfer(550, QStringLiteral("550 ") + failure, false);
      return;
    }
  }
  SetState(ftpStateWaitReply);
  SetNextReplyHandler([this] { DownloadFirstReply(); });
  SendCommand(DataCommandLine());
  if (m_controlSocket->State() != wsConnected) {
    FailTransfer(426, QStringLiteral("426 Connection closed by the server."), false);
    return;
  }
  // Some servers connect as soon as they get PORT, before the data command.
  if (!Passive) DownloadAccept();
}

void TCustomFtpClientEx::DownloadConnected(int error) {
  TWSocket* data = m_dataSocket.get();
  data->OnSessionClosed = [this](TWSocket*, int e) { DownloadClosed(e); };
  data->OnDataAvailable = [this](TWSocket*, int) { ReceiveData(); };
  m_startTick = NowTick();
  m_counter.Start();
  if (error != 0) {
    FailTransfer(550, QStringLiteral("Unable to establish data connection, error #%1").arg(error),
                 false);
    return;
  }
  ServerAlive();
}

qintptr TCustomFtpClientEx::AcceptServerConnection() {
  TWSocket* data = m_dataSocket.get();
  const QHostAddress server = TWSocket::Comparable(QHostAddress(m_controlSocket->GetPeerAddr()));
  for (;;) {
    const qintptr handle = data->Accept();
    if (handle < 0) return -1;
    const QHostAddress peer = TWSocket::PeerAddressOf(handle);
    if (!server.isNull() && peer == server) return handle;
    // Whoever else reaches the port first must not deliver the file (or get the upload); the
    // wait for the server goes on, and the intruder does not count as the server's life.
    TWSocket::Refuse(handle);
    DoDisplay(QStringLiteral("! Data connection from %1 refused: not the server (%2)")
                  .arg(peer.isNull() ? QStringLiteral("an unknown address") : peer.toString(),
                       server.toString()));
  }
}

void TCustomFtpClientEx::DownloadAccept() {
  TWSocket* data = m_dataSocket.get();
  if (data->State() != wsListening) return;
  const qintptr handle = AcceptServerConnection();
  if (handle < 0) return;
  ClearDataHandlers();
  data->Close();  // the listener: one connection is all a transfer takes
  data->OnSessionClosed = [this](TWSocket*, int e) { DownloadClosed(e); };
  data->OnDataAvailable = [this](TWSocket*, int) { ReceiveData(); };
  data->Dup(handle);
  m_startTick = NowTick();
  m_counter.Start();
  ServerAlive();
}

void TCustomFtpClientEx::DownloadFirstReply() {
  ShowReply();
  if ((StatusCode >= 150 && StatusCode <= 159) || StatusCode == 125) {
    SetNextReplyHandler([this] { DownloadSecondReply(); });
    if (m_currentStep == ftpStepGet && !m_textTransfer) {
      m_announcedSize = AnnouncedSize(LastResponse);
      if (m_sizeLimit < 0 && ResumeAt == 0) m_sizeLimit = m_announcedSize;
    }
    if (m_openOnReply) OpenDownloadTarget();
    return;
  }
  // Refused: nothing local was created or changed.
  FailTransfer(StatusCode, LastResponse, false);
}

void TCustomFtpClientEx::OpenDownloadTarget() {
  m_openOnReply = false;
  auto file = std::make_unique<QFile>(LocalPath());
  const bool opened =
      ResumeAt > 0
          ? file->open(QIODevice::ReadWrite | QIODevice::Unbuffered) && file->seek(ResumeAt)
          : file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
  if (!opened) {
    NoteTransferFailure(550,
                        QStringLiteral("Unable to open local file ") + LocalFileName() +
                            QStringLiteral(": ") + file->errorString(),
                        false);
    m_earlyData.clear();
    // The server is sending: cut the data connection and wait for its reply to the cut.
    const bool connected = m_dataSocket->State() == wsConnected;
    DropDataConnection();
    if (!connected && !m_receiveClosed) {
      ClearDataHandlers();
      m_receiveClosed = true;
    }
    return;
  }
  LocalStream = file.release();
  m_targetReady = true;
  TakeEarlyData();
}

void TCustomFtpClientEx::TakeEarlyData() {
  if (m_readPaused) {
    m_readPaused = false;
    m_dataSocket->SetReadPaused(false);
  }
  if (!m_earlyData.isEmpty()) {
    QByteArray early;
    early.swap(m_earlyData);
    if (!StoreReceived(early.constData(), early.size())) return;
  }
  if (m_receiveClosed) {
    FinishLocalTarget();
    return;
  }
  // What waits in the socket now goes to the file.
  if (m_dataSocket->State() == wsConnected) ReceiveData();
}

void TCustomFtpClientEx::DownloadSecondReply() {
  ShowReply();
  if (StatusCode == 125 || StatusCode == 226 || StatusCode == 250) {
    m_replyComplete = true;
    TransferEndCheck(m_receiveClosed);
    return;
  }
  RecordErrorMessage();
  const int code = StatusCode;
  FinishLocalTarget();
  CloseLocalStream();
  CloseDataQuietly();
  DoDisplay(QStringLiteral("! RETR/LIST/NLST Failed"));
  // A local cause tells more than the server's reply to the cut it made.
  if (!m_failure.isEmpty()) SetErrorMessage(m_failure);
  EndTransferState();
  SetRequestResult(code);
  FinishRequest(code);
}

void TCustomFtpClientEx::ReceiveData() {
  TWSocket* data = m_dataSocket.get();
  if (m_dataBuffer.size() < static_cast<size_t>(kReceiveBlock))
    m_dataBuffer.resize(static_cast<size_t>(kReceiveBlock));
  // Under a limit the bytes wait in the system rather than here, so the server is held back;
  // what is read ahead must be read at the close whatever the limit, so it stays near the
  // bucket's size.
  const TRateLimiter* limit = TransferLimit();
  data->SetReadAhead(limit ? qBound(kMinReadAhead, limit->Capacity(), kReceiveBlock) : 0);
  // Take everything that is waiting, one block at a time, each with its progress call.
  while (data->State() == wsConnected) {
    bool throttled = false;
    if (!m_targetReady) {
      // Data that came before the reply that lets the file be opened waits in memory, up to a
      // bound, then in the system (the server is held back by the window); nothing that comes
      // before a close may be left unread.
      if (m_earlyData.size() >= kEarlyDataLimit && !data->RemoteClosing()) {
        if (!m_readPaused) {
          m_readPaused = true;
          data->SetReadPaused(true);
        }
        return;
      }
      const qint64 count = ReceiveBlock(throttled);
      if (throttled) return;
      if (count <= 0) {
        ReceiveFailed();
        return;
      }
      ServerAlive();
      m_earlyData.append(m_dataBuffer.data(), count);
      continue;
    }
    if (!DoProgress()) return;
    const qint64 count = ReceiveBlock(throttled);
    if (throttled) return;
    if (count <= 0) {
      ReceiveFailed();
      return;
    }
    ServerAlive();
    if (!StoreReceived(m_dataBuffer.data(), count)) return;
    TransferTick();
  }
}

TRateLimiter* TCustomFtpClientEx::TransferLimit() const {
  if (!RateLimiter || !RateLimiter->Limited()) return nullptr;
  const bool file =
      m_currentStep == ftpStepGet || m_currentStep == ftpStepPut || m_currentStep == ftpStepAppend;
  return file ? RateLimiter.get() : nullptr;
}

qint64 TCustomFtpClientEx::ReceiveBlock(bool& throttled) {
  TWSocket* data = m_dataSocket.get();
  TRateLimiter* limit = TransferLimit();
  if (!limit) return data->Receive(m_dataBuffer.data(), kReceiveBlock);
  if (data->RemoteClosing()) {
    // What came before the close is lost unless it is read now: it is owed to the bucket.
    const qint64 count = data->Receive(m_dataBuffer.data(), kReceiveBlock);
    limit->Charge(count);
    return count;
  }
  const qint64 allowed = limit->Take(kReceiveBlock);
  if (allowed == 0) {
    throttled = true;
    Throttle(kReceiveBlock);
    return 0;
  }
  const qint64 count = data->Receive(m_dataBuffer.data(), allowed);
  limit->Refund(allowed - qMax<qint64>(0, count));
  return count;
}

void TCustomFtpClientEx::Throttle(qint64 wanted) {
  m_throttled = true;
  if (m_throttleTimer->isActive() || !RateLimiter) return;
  const qint64 wait = qBound<qint64>(1, RateLimiter->MsUntilAvailable(wanted), kMaxThrottleMs);
  m_throttleTimer->start(static_cast<int>(wait));
}

void TCustomFtpClientEx::ThrottleOver() {
  if (!m_throttled) return;
  m_throttled = false;
  // The pause was ours: the server has not been silent meanwhile.
  ServerAlive();
  TWSocket* data = m_dataSocket.get();
  if (data->State() != wsConnected) return;
  if (m_currentStep == ftpStepGet) {
    ReceiveData();
  } else if ((m_currentStep == ftpStepPut || m_currentStep == ftpStepAppend) && m_sendingStarted &&
             !m_endOfFile) {
    data->SetWantSend(true);
  }
}

void TCustomFtpClientEx::ReceiveFailed() {
  TWSocket* data = m_dataSocket.get();
  if (data->LastError() == SocketError::WouldBlock || data->State() != wsConnected) return;
  DoDisplay(QStringLiteral("! Data: Receive error %1").arg(data->LastError()));
  NoteTransferFailure(426,
                      QStringLiteral("Data connection failed: %1 (error #%2)")
                          .arg(WSocketErrorDesc(data->LastError()))
                          .arg(data->LastError()),
                      true, false);
  data->ShutDown(2);
}

bool TCustomFtpClientEx::StoreReceived(const char* data, qint64 size) {
  if (m_currentStep != ftpStepGet && MaxListingBytes > 0 && ByteCount + size > MaxListingBytes) {
    // A listing that does not end must not take the memory: what came up to the limit is
    // kept, the rest refused.
    if (!StoreReceived(data, qMax<qint64>(0, MaxListingBytes - ByteCount))) return false;
    NoteTransferFailure(426, ListingTooLarge(MaxListingBytes));
    DropDataConnection();
    return false;
  }
  if (DisplayFileFlag) DisplayFileBlock(data, size);
  const char* out = data;
  qint64 count = size;
  if (m_textTransfer) {
    m_converted.clear();
    m_lineEnds.ToLocal(data, size, m_converted);
    out = m_converted.constData();
    count = m_converted.size();
  }
  const qint64 total = ResumeAt + ByteCount + count;
  if (m_sizeLimit >= 0 && total > m_sizeLimit) {
    // More than the file has: a server that does not stop must not fill the disk.
    const qint64 room = qMax<qint64>(0, m_sizeLimit - ResumeAt - ByteCount);
    if (!WriteLocal(out, qMin(room, count))) return false;
    NoteTransferFailure(426, SizeMismatch(total, m_sizeLimit));
    DropDataConnection();
    return false;
  }
  return WriteLocal(out, count);
}

bool TCustomFtpClientEx::WriteLocal(const char* data, qint64 size) {
  if (size <= 0) return true;
  qint64 written = size;
  if (LocalStream) {
    // A short write (a file size limit, a disk filling up) is followed by one that fails with
    // the system's reason.
    written = 0;
    while (written < size) {
      const qint64 count = LocalStream->write(data + written, size - written);
      if (count <= 0) break;
      written += count;
    }
  }
  ByteCount += written;
  if (written == size) return true;
  NoteTransferFailure(426, QStringLiteral("Error writing local file ") + LocalFileName() +
                               QStringLiteral(": ") + LocalStream->errorString());
  // Closing rather than a mere shutdown: the server learns at once that nobody reads.
  TWSocket* socket = m_dataSocket.get();
  if (socket->State() == wsConnected) {
    socket->ShutDown(2);
    socket->Close();
  }
  return false;
}

void TCustomFtpClientEx::FinishLocalTarget() {
  if (!m_targetReady || m_targetFinished) return;
  m_targetFinished = true;
  if (m_textTransfer) {
    m_converted.clear();
    m_lineEnds.FinishToLocal(m_converted);
    WriteLocal(m_converted.constData(), m_converted.size());
  }
  if (LocalStream && !m_callerStream) {
    auto* file = qobject_cast<QFileDevice*>(LocalStream);
    if (file && !file->flush())
      NoteTransferFailure(426, QStringLiteral("Error writing local file ") + LocalFileName() +
                                   QStringLiteral(": ") + file->errorString());
  }
  CloseLocalStream();
}

void TCustomFtpClientEx::DisplayFileBlock(const char* data, qint64 size) {
  if (!OnDisplayFile) return;
  qint64 start = 0;
  for (qint64 i = 0; i <= size; ++i) {
    if (i < size && data[i] != '\r' && data[i] != '\n') continue;
    if (i > start) {
      QString line = DecodeWireText(QByteArray(data + start, i - start));
      OnDisplayFile(this, line);
    }
    start = i + 1;
  }
}

void TCustomFtpClientEx::DownloadClosed(int error) {
  m_receiveClosed = true;
  m_dataCloseError = error;
  if (error != 0) {
    NoteTransferFailure(426, QStringLiteral("Data connection failed: %1 (error #%2)")
                                 .arg(WSocketErrorDesc(error))
                                 .arg(error));
  }
  // Before the file is open the bytes wait in memory for the server's reply.
  FinishLocalTarget();
  TransferEndCheck(m_receiveClosed);
}

// ---- Upload

void TCustomFtpClientEx::StartUpload(bool append) {
  if (!Connected) {
    RaiseError(QStringLiteral("STOR/APPE: not connected"));
    return;
  }
  if (!m_callerStream && LocalFileName().isEmpty()) {
    RaiseError(QStringLiteral("LocalFileName empty"));
    return;
  }
  m_currentStep = append ? ftpStepAppend : ftpStepPut;
  SetRequestTypeAlone(append ? ftpAppendAsync : ftpPutAsync);
  m_textTransfer = m_typeInForce == QLatin1Char('A') && !m_callerStream;
  if (m_textTransfer && ResumeAt > 0) {
    // Offsets in converted text cannot be matched up: the whole file goes again.
    DoDisplay(QStringLiteral("! ") + QString::fromLatin1(kTextNoResumeText));
    ResumeAt = 0;
    append = false;
  }
  m_appendFlag = append;
  m_replyComplete = false;
  m_storeClosed = false;
  m_dataAccepted = false;
  m_serverReady = false;
  m_sendingStarted = false;
  m_failure.clear();
  m_failureCode = 0;
  ClearDoneGuard();
  SetErrorMessage(QString());
  SetRequestResult(0);
  m_startTick = NowTick();
  ByteCount = 0;
  m_dataCloseError = 0;
  if (const QString unsafe = UnsafeCommandReason(HostFileName); !unsafe.isEmpty()) {
    FailTransfer(501, QStringLiteral("501 Not sent: ") + unsafe, true);
    return;
  }

  bool cancel = false;
  if (OnReadyToTransmit) OnReadyToTransmit(this, cancel);
  if (cancel) {
    FailTransfer(426, QStringLiteral("426 Transmit cancelled by application"), true);
    return;
  }
  // A peer that resets an upload shows it as a send error or a close before the end.
  m_dataSocket->DetectReset = false;
  m_dataSocket->OnSessionAvailable = [this](TWSocket*, int) { UploadAccept(); };

  CloseLocalStream();
  bool opened = LocalStream != nullptr;
  QString reason;
  if (!opened) {
    auto file = std::make_unique<QFile>(LocalPath());
    opened = file->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (opened)
      LocalStream = file.release();
    else
      reason = file->errorString();
  }
  m_endOfFile = false;
  if (opened && ResumeAt > 0) {
    opened = LocalStream->seek(ResumeAt);
    if (!opened) reason = LocalStream->errorString();
  }
  if (!opened) {
    QString text = QStringLiteral("426 Unable to open local file ") + LocalFileName();
    if (!reason.isEmpty()) text += QStringLiteral(": ") + reason;
    FailTransfer(426, text, true);
    return;
  }
  // The size at the start is what must arrive: a source that shrinks or grows meanwhile
  // gives a file nobody has.
  m_uploadExpected =
      LocalStream->isSequential() ? -1 : qMax<qint64>(0, LocalStream->size() - LocalStream->pos());
  m_localRead = 0;
  m_blockLocal = 0;
  m_sendBuffer.clear();
  m_sendPosition = 0;
  m_sendQueued = -1;

  // Not ready while the connection is made or the command is out.
  SetState(ftpStateWaitReply);
  WatchServer();
  if (Passive) {
    m_dataSocket->OnSessionConnected = [this](TWSocket*, int error) { UploadConnected(error); };
    QString failure;
    if (!ConnectPassive(failure)) FailTransfer(426, QStringLiteral("426 ") + failure, false);
    return;
  }
  SetNextReplyHandler([this] { UploadFirstReply(); });
  SendCommand((append ? QStringLiteral("APPE ") : QStringLiteral("STOR ")) + HostFileName);
  if (m_controlSocket->State() != wsConnected) {
    FailTransfer(426, QStringLiteral("426 Connection closed by the server."), false);
    return;
  }
  UploadAccept();  // the server may have connected already
}

void TCustomFtpClientEx::UploadConnected(int error) {
  TWSocket* data = m_dataSocket.get();
  data->OnSessionClosed = [this](TWSocket*, int e) { UploadClosed(e); };
  data->OnDataAvailable = nullptr;
  data->OnDataSent = nullptr;
  data->OnCanSend = [this](TWSocket*, int) { SendBlocks(); };
  m_dataAccepted = true;
  m_startTick = NowTick();
  m_counter.Start();
  if (error != 0) {
    FailTransfer(550, QStringLiteral("Unable to establish data connection, error #%1").arg(error),
                 false);
    return;
  }
  ServerAlive();
  SetState(ftpStateWaitReply);
  SetNextReplyHandler([this] { UploadFirstReply(); });
  SendCommand((m_appendFlag ? QStringLiteral("APPE ") : QStringLiteral("STOR ")) + HostFileName);
  if (m_controlSocket->State() != wsConnected)
    FailTransfer(426, QStringLiteral("426 Connection closed by the server."), false);
}

void TCustomFtpClientEx::UploadAccept() {
  TWSocket* data = m_dataSocket.get();
  if (data->State() != wsListening) return;
  const qintptr handle = AcceptServerConnection();
  if (handle < 0) return;
  ClearDataHandlers();
  data->Close();
  data->OnSessionClosed = [this](TWSocket*, int e) { UploadClosed(e); };
  data->OnDataAvailable = [this](TWSocket* socket, int) {
    char drop[2048];
    while (socket->Receive(drop, sizeof drop) > 0) ServerAlive();
  };
  data->OnCanSend = [this](TWSocket*, int) { SendBlocks(); };
  data->Dup(handle);
  if (data->SendBufferSize() < 0) {
    RaiseError(QStringLiteral("winsock.getsockopt(SO_SNDBUF) failed"));
    return;
  }
  data->LingerOnOff = wsLingerOff;
  data->LingerTimeout = 10;
  data->ApplyLinger();
  m_dataAccepted = true;
  ServerAlive();
  if (m_serverReady && !m_sendingStarted) {
    m_sendingStarted = true;
    PostDeferred([this] { StartSending(); });
  }
}

void TCustomFtpClientEx::UploadFirstReply() {
  ShowReply();
  if (StatusCode == 150 || StatusCode == 125) {
    m_serverReady = true;
    SetNextReplyHandler([this] { UploadSecondReply(); });
    if (Passive) {
      if (!m_sendingStarted) {
        m_sendingStarted = true;
        m_startTick = NowTick();
        m_counter.Start();
        m_dataSocket->SetWantSend(true);
      }
    } else if (m_dataAccepted && !m_sendingStarted) {
      m_sendingStarted = true;
      PostDeferred([this] { StartSending(); });
    }
    return;
  }
  FailTransfer(StatusCode, LastResponse, false);
}

void TCustomFtpClientEx::StartSending() {
  if (!LocalStream || m_dataSocket->State() != wsConnected) return;
  m_startTick = NowTick();
  m_counter.Start();
  m_dataSocket->SetWantSend(true);
}

void TCustomFtpClientEx::SendBlocks() {
  TWSocket* data = m_dataSocket.get();
  for (int round = 0; round < kBlocksPerWake; ++round) {
    if (!LocalStream || m_endOfFile || !m_serverReady || !m_dataAccepted) {
      data->SetWantSend(false);
      return;
    }
    if (!DoProgress()) return;  // the data connection is closed
    TRateLimiter* limit = TransferLimit();
    qint64 allowed = -1;
    if (limit) {
      allowed = limit->Take(kSendBlock);
      if (allowed == 0) {
        data->SetWantSend(false);
        Throttle(kSendBlock);
        break;
      }
    }
    const qint64 sent = SendBlock(allowed);
    if (limit) limit->Refund(allowed - qMax<qint64>(0, sent));
    if (sent < 0) return;  // the end, or a failure already handled
    if (sent == 0) break;  // the system is full; it says when it takes more
    // The system only takes bytes while the peer reads them: a sign of life.
    ServerAlive();
    TransferTick();
  }
  m_sendQueued = data->UnacknowledgedBytes();
}

bool TCustomFtpClientEx::UploadDrained() {
  // Also after the last block: the system may hold megabytes the peer has yet to take.
  if (!m_sendingStarted || m_dataSocket->State() != wsConnected) return false;
  const qint64 queued = m_dataSocket->UnacknowledgedBytes();
  const bool drained = queued >= 0 && m_sendQueued >= 0 && queued < m_sendQueued;
  m_sendQueued = queued;
  return drained;
}

qint64 TCustomFtpClientEx::SendBlock(qint64 allowed) {
  TWSocket* data = m_dataSocket.get();
  if (m_sendPosition >= m_sendBuffer.size()) {
    QByteArray& block = m_textTransfer ? m_readBuffer : m_sendBuffer;
    block.resize(static_cast<qsizetype>(kSendBlock));
    const qint64 count = LocalStream->read(block.data(), kSendBlock);
    if (count < 0) return FailReading();
    block.resize(static_cast<qsizetype>(count));
    m_sendPosition = 0;
    if (count == 0) {
      m_sendBuffer.clear();
      return FinishSending();
    }
    m_localRead += count;
    if (m_uploadExpected >= 0 && m_localRead > m_uploadExpected) return FailSourceSize();
    if (m_textTransfer) {
      m_sendBuffer.clear();
      TTextLineEnds::ToWire(m_readBuffer.constData(), count, m_sendBuffer);
    }
    m_blockLocal = count;
  }
  qint64 size = m_sendBuffer.size() - m_sendPosition;
  if (allowed > 0) size = qMin(size, allowed);
  const qint64 sent = data->SendDirect(m_sendBuffer.constData() + m_sendPosition, size);
  if (sent >= 0) {
    m_sendPosition += static_cast<qsizetype>(sent);
    // Progress counts bytes of the local file; converted text counts a block once it is out.
    if (!m_textTransfer)
      ByteCount += sent;
    else if (m_sendPosition >= m_sendBuffer.size())
      ByteCount += m_blockLocal;
    return sent;
  }
  if (data->LastError() == SocketError::WouldBlock) return 0;
  const int error = data->LastError();
  DoDisplay(QStringLiteral("! Error #%1 sending data").arg(error));
  NoteTransferFailure(
      426,
      QStringLiteral("Error sending data: %1 (error #%2)").arg(WSocketErrorDesc(error)).arg(error),
      true, false);
  data->Close();
  return -1;
}

qint64 TCustomFtpClientEx::FinishSending() {
  if (m_uploadExpected >= 0 && m_localRead < m_uploadExpected) return FailSourceSize();
  m_endOfFile = true;
  m_dataSocket->SetWantSend(false);
  CloseLocalStream();
  if (m_dataSocket->Encrypted()) {
    // TLS ends with its own close, which the socket sends once its buffer has gone out.
    m_dataSocket->CloseDelayed();
  } else {
    // The end of the data, with the connection kept: the peer closes it once it has read
    // everything, and until then its acknowledgements show it is alive.
    m_dataSocket->ShutDown(1);
  }
  return -1;
}

qint64 TCustomFtpClientEx::FailSourceSize() {
  const bool shrank = m_localRead < m_uploadExpected;
  NoteTransferFailure(426,
                      SizeMismatch(m_localRead, m_uploadExpected) +
                          (shrank ? QStringLiteral(" (the local file shrank while it was sent)")
                                  : QStringLiteral(" (the local file grew while it was sent)")));
  // A reset, so that the server does not take the cut file for a complete one.
  DropDataConnection();
  return -1;
}

qint64 TCustomFtpClientEx::FailReading() {
  DoDisplay(QStringLiteral("! Error reading file"));
  NoteTransferFailure(426,
                      QStringLiteral("Error reading local file ") + LocalFileName() +
                          QStringLiteral(": ") + LocalStream->errorString(),
                      true, false);
  DropDataConnection();
  return -1;
}

void TCustomFtpClientEx::UploadSecondReply() {
  ShowReply();
  if (StatusCode == 226 || StatusCode == 250) {
    m_replyComplete = true;
    // A server that answers without closing its side: the transfer is over all the same.
    if (m_endOfFile && !m_storeClosed && m_dataSocket->State() == wsConnected) {
      m_dataSocket->Close();  // its closed event ends the transfer
      if (m_storeClosed) return;
    }
    TransferEndCheck(m_storeClosed);
    return;
  }
  RecordErrorMessage();
  const int code = StatusCode;
  CloseLocalStream();
  CloseDataQuietly();
  DoDisplay(QStringLiteral("! STOR Failed"));
  if (!m_failure.isEmpty()) SetErrorMessage(m_failure);
  EndTransferState();
  SetRequestResult(code);
  FinishRequest(code);
}

void TCustomFtpClientEx::UploadClosed(int error) {
  CloseLocalStream();
  m_storeClosed = true;
  m_dataCloseError = error;
  if (error != 0) {
    NoteTransferFailure(426, QStringLiteral("Data connection failed: %1 (error #%2)")
                                 .arg(WSocketErrorDesc(error))
                                 .arg(error));
  } else if (!m_endOfFile) {
    NoteTransferFailure(426, m_uploadExpected >= 0
                                 ? SizeMismatch(ByteCount, m_uploadExpected)
                                 : QStringLiteral("data connection closed before the end of "
                                                  "the upload"));
  }
  TransferEndCheck(m_storeClosed);
}
