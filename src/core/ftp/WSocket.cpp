/*
 * Wraps Qt's TCP and TLS sockets in an event-driven socket whose outcomes come back through
 * std::function handlers carrying an error number, each invoked through Fire so that a throwing
 * handler closes the socket instead of unwinding into Qt. Connect creates a plain or TLS-capable
 * socket and runs an optional SOCKS handshake (RunSocks) and an optional immediate TLS handshake
 * (BeginTls) on the way to wsConnected. Listen uses a QTcpServer subclass that queues raw handles
 * for Accept, Dup and Refuse. Incoming bytes, with those that came after the SOCKS reply held in
 * m_prefix ahead of the socket's own, are handed over by DeliverData and RemoteClosed, which
 * notify again only while the handler keeps calling Receive. Sending goes through Qt's buffer
 * (Send) or straight to the system (SendDirect) paced by OnCanSend, and DetachSocket is the shared
 * teardown of the connection.
 */
#include "core/ftp/WSocket.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QSocketNotifier>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#endif
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "core/ftp/SocketErrors.h"

// Hands accepted connections to the owner as raw handles, so they can be taken over by any
// socket object (Accept, then Dup).
class TWSocket::Server : public QTcpServer {
 public:
  // Parented to the owner, so Qt deletes it with the owner; Close also deletes it explicitly.
  explicit Server(TWSocket* owner) : QTcpServer(owner), m_owner(owner) {}

 protected:
  // Each accepted connection stays a bare descriptor, queued in m_pending, until Dup takes it over
  // or Refuse or Close drops it.
  void incomingConnection(qintptr handle) override { m_owner->OnIncoming(handle); }

 private:
  TWSocket* m_owner;
};

namespace {

// Encrypted uploads go through Qt's buffer (the bytes must be encrypted first); this much may
// wait there before the uploader is told to hold on.
constexpr qint64 kTlsSendWindow = 512 * 1024;

// Closes a handle nobody took over by wrapping it in a temporary QTcpSocket and aborting it, which
// closes the descriptor at once.
void DropHandle(qintptr handle) {
  QTcpSocket socket;
  if (socket.setSocketDescriptor(handle)) socket.abort();
}

}  // namespace

TWSocket::TWSocket(QObject* parent) : QObject(parent) {}

// The handlers are emptied first, so the Close below fires no OnSessionClosed (Fire skips empty
// handlers).
TWSocket::~TWSocket() {
  OnDnsLookupDone = nullptr;
  OnSessionConnected = nullptr;
  OnSessionClosed = nullptr;
  OnDataAvailable = nullptr;
  OnDataSent = nullptr;
  OnSendProgress = nullptr;
  OnCanSend = nullptr;
  OnSessionAvailable = nullptr;
  OnTlsDone = nullptr;
  OnTlsUntrusted = nullptr;
  // A running lookup is stopped so that its result is never delivered to this object.
  if (m_lookupId >= 0) QHostInfo::abortHostLookup(m_lookupId);
  Close();
}

// Trims and upper-cases first, so " 4a " is stored as "4A"; any other value throws and the stored
// level stays as it was.
void TWSocket::SetSocksLevel(const QString& level) {
  const QString upper = level.trimmed().toUpper();
  if (upper != QLatin1String("4") && upper != QLatin1String("4A") && upper != QLatin1String("5")) {
    throw SocketException(QStringLiteral("Invalid SOCKS level: ") + level);
  }
  m_socksLevel = upper;
}

// The connection's descriptor wins over the listening one; ApplyLinger uses this, so during Listen
// the linger goes to the server's handle.
qintptr TWSocket::Handle() const {
  if (m_socket) return m_socket->socketDescriptor();
  if (m_server) return m_server->socketDescriptor();
  return -1;
}

// Tries three sources in order: a plain number, a short built-in table (case-insensitive), then
// the system's services database for tcp. "21" gives 21 with ok true; "70000" gives 0 with ok
// false; "FTP" gives 21 from the table; an empty string gives 0 with ok false without asking the
// system. "0" is numeric and gives 0 with ok true, which Listen accepts and Connect refuses.
quint16 TWSocket::ResolvePort(const QString& port, bool* ok) {
  const QString text = port.trimmed();
  bool numeric = false;
  const uint value = text.toUInt(&numeric);
  if (numeric) {
    if (ok) *ok = value <= 65535;
    return value <= 65535 ? static_cast<quint16>(value) : 0;
  }
  static const struct {
    const char* name;
    quint16 port;
  } kKnown[] = {{"ftp", 21},  {"ftp-data", 20}, {"ssh", 22},     {"telnet", 23},
                {"smtp", 25}, {"http", 80},     {"socks", 1080}, {"https", 443}};
  for (const auto& known : kKnown) {
    if (text.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0) {
      if (ok) *ok = true;
      return known.port;
    }
  }
  if (!text.isEmpty()) {
    if (const servent* entry = ::getservbyname(text.toLower().toLatin1().constData(), "tcp")) {
      if (ok) *ok = true;
      // s_port is stored in network byte order, hence ntohs.
      return ntohs(static_cast<quint16>(entry->s_port));
    }
  }
  if (ok) *ok = false;
  return 0;
}

// Every event goes through here. A handler that throws ends with the socket closed (and
// OnSessionClosed fired if it was open); the exception goes no further.
void TWSocket::Fire(const TNotifyError& handler, int error) {
  if (!handler) return;
  // A handler may replace itself; keep the one running alive until it returns.
  const TNotifyError call = handler;
  try {
    call(this, error);
  } catch (...) {
    if (m_state != wsClosed) Close();
  }
}

// A new lookup replaces a running one, which is aborted without any event. An IPv4 literal
// completes synchronously inside this call; anything else, an IPv6 literal included, goes to
// QHostInfo and completes later in StartLookupResult.
void TWSocket::DnsLookup(const QString& hostName) {
  if (m_lookupId >= 0) {
    QHostInfo::abortHostLookup(m_lookupId);
    m_lookupId = -1;
  }
  m_dnsResult.clear();
  QHostAddress address;
  if (address.setAddress(hostName.trimmed()) &&
      address.protocol() == QAbstractSocket::IPv4Protocol) {
    FinishLookup(0, address.toString());
    return;
  }
  // The id is kept so that results of a replaced or aborted lookup can be recognised and ignored.
  m_lookupId = QHostInfo::lookupHost(hostName.trimmed(), this,
                                     [this](const QHostInfo& info) { StartLookupResult(info); });
}

// Prefers IPv4: for a name whose addresses are an IPv6 one followed by an IPv4 one, the IPv4 one
// is reported. Without IPv4 the first address is used; an empty list without an error counts as
// host not found.
void TWSocket::StartLookupResult(const QHostInfo& info) {
  if (info.lookupId() != m_lookupId) return;
  m_lookupId = -1;
  if (info.error() != QHostInfo::NoError) {
    FinishLookup(SocketErrorFromLookup(info.error()), QString());
    return;
  }
  const QList<QHostAddress> addresses = info.addresses();
  for (const QHostAddress& address : addresses) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
      FinishLookup(0, address.toString());
      return;
    }
  }
  if (!addresses.isEmpty()) {
    FinishLookup(0, addresses.first().toString());
    return;
  }
  FinishLookup(SocketError::HostNotFound, QString());
}

// Every lookup ends here; LastError and DnsResult are set before the handler runs, so it can read
// them.
void TWSocket::FinishLookup(int error, const QString& result) {
  m_lastError = error;
  m_dnsResult = result;
  Fire(OnDnsLookupDone, error);
}

// Ends the running lookup with an Interrupted event; AbandonDnsLookup below does the same without
// one. Both do nothing when no lookup runs.
void TWSocket::CancelDnsLookup() {
  if (m_lookupId < 0) return;
  QHostInfo::abortHostLookup(m_lookupId);
  m_lookupId = -1;
  FinishLookup(SocketError::Interrupted, QString());
}

void TWSocket::AbandonDnsLookup() {
  if (m_lookupId < 0) return;
  QHostInfo::abortHostLookup(m_lookupId);
  m_lookupId = -1;
}

// Connects the socket's signals to this object; DetachSocket removes them all at once, so late
// signals of an old socket never arrive here.
void TWSocket::AttachSocket(QTcpSocket* socket) {
  m_socket = socket;
  connect(socket, &QTcpSocket::connected, this, &TWSocket::OnSocketConnected);
  connect(socket, &QTcpSocket::readyRead, this, &TWSocket::OnSocketReadyRead);
  connect(socket, &QTcpSocket::errorOccurred, this, &TWSocket::OnSocketError);
  connect(socket, &QTcpSocket::disconnected, this, &TWSocket::OnSocketDisconnected);
  connect(socket, &QTcpSocket::bytesWritten, this, &TWSocket::OnSocketBytesWritten);
  if (auto* ssl = qobject_cast<QSslSocket*>(socket)) {
    connect(ssl, &QSslSocket::encrypted, this, &TWSocket::OnEncrypted);
    connect(ssl, &QSslSocket::sslErrors, this, &TWSocket::OnSslErrors);
    // Encrypted bytes leaving Qt's buffer may reopen room under kTlsSendWindow, so a waiting
    // direct sender is offered OnCanSend again.
    connect(ssl, &QSslSocket::encryptedBytesWritten, this, [this] {
      if (m_wantSend) UpdateSendNotifier();
    });
  }
}

// Resets the TLS flags for the coming connection. Without TlsCapable the socket is plain; with it,
// a missing TLS backend throws. The socket is parented to this object.
QTcpSocket* TWSocket::NewSocket() {
  m_tlsConnecting = false;
  m_tlsStarting = false;
  m_tlsRefused = false;
  if (!TlsCapable) return new QTcpSocket(this);
  if (!QSslSocket::supportsSsl()) throw SocketException(QStringLiteral("TLS is not available"));
  auto* socket = new QSslSocket(this);
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  // Keeps the session so that data connections can resume it: many servers refuse a data
  // connection whose TLS session is not the control connection's.
  config.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
  config.setPeerVerifyMode(QSslSocket::VerifyPeer);
  // TLS 1.2: under 1.3 servers send session tickets on data connections after the
  // handshake; closing an upload with such bytes unread resets the connection, and the
  // server drops the end of the file it has not read yet.
  config.setProtocol(QSsl::TlsV1_2);
  // A session from another connection (TlsSession of the control connection) is offered for
  // resumption.
  if (!TlsResumeSession.isEmpty()) config.setSessionTicket(TlsResumeSession);
  socket->setSslConfiguration(config);
  // Without it Qt checks the certificate against the host name given to connectToHost, which under
  // SOCKS is the proxy's.
  if (!TlsPeerName.isEmpty()) socket->setPeerVerifyName(TlsPeerName);
  return socket;
}

QSslSocket* TWSocket::Ssl() const {
  return qobject_cast<QSslSocket*>(m_socket);
}

// Always the client side of the handshake, accepted connections included; a socket without TLS
// support fails like a broken handshake.
void TWSocket::BeginTls() {
  QSslSocket* ssl = Ssl();
  if (!ssl) {
    TlsFailed(SocketError::TlsNotAvailable);
    return;
  }
  ssl->startClientEncryption();
}

// Throws unless connected, in plain and with no handshake running; the outcome arrives through
// OnEncrypted or TlsFailed.
void TWSocket::StartTls() {
  if (m_state != wsConnected || m_tlsStarting || Encrypted())
    throw SocketException(QStringLiteral("StartTls: socket is not connected in plain"));
  m_tlsStarting = true;
  m_tlsRefused = false;
  BeginTls();
}

bool TWSocket::Encrypted() const {
  const QSslSocket* ssl = Ssl();
  return ssl && ssl->isEncrypted();
}

QByteArray TWSocket::PeerCertificateDer() const {
  const QSslSocket* ssl = Ssl();
  return ssl ? ssl->peerCertificate().toDer() : QByteArray();
}

// Only an encrypted connection has a session to hand to another connection.
QByteArray TWSocket::TlsSession() const {
  const QSslSocket* ssl = Ssl();
  return ssl && ssl->isEncrypted() ? ssl->sslConfiguration().sessionTicket() : QByteArray();
}

QString TWSocket::TlsDescription() const {
  const QSslSocket* ssl = Ssl();
  if (!ssl || !ssl->isEncrypted()) return QString();
  const QSslCipher cipher = ssl->sessionCipher();
  return cipher.protocolString() + QStringLiteral(", ") + cipher.name();
}

QString TWSocket::TlsProtocol() const {
  const QSslSocket* ssl = Ssl();
  if (!ssl || !ssl->isEncrypted()) return QString();
  switch (ssl->sessionProtocol()) {
    case QSsl::TlsV1_2:
      return QStringLiteral("TLS 1.2");
    case QSsl::TlsV1_3:
      return QStringLiteral("TLS 1.3");
    default:  // older ones are named as the library names them ("TLSv1.1")
      return ssl->sessionCipher().protocolString();
  }
}

QString TWSocket::TlsCipher() const {
  const QSslSocket* ssl = Ssl();
  return ssl && ssl->isEncrypted() ? ssl->sessionCipher().name() : QString();
}

// Runs during the handshake: the handler decides, and one that throws counts as a refusal. Errors
// that are not ignored make Qt abort the handshake; m_tlsRefused lets the error paths report a
// refused certificate rather than a plain handshake failure.
void TWSocket::OnSslErrors(const QList<QSslError>& errors) {
  QStringList texts;
  for (const QSslError& error : errors) texts << error.errorString();
  bool accept = false;
  if (OnTlsUntrusted) {
    try {
      const auto call = OnTlsUntrusted;
      accept = call(this, texts);
    } catch (...) {
      accept = false;
    }
  }
  if (accept && Ssl()) {
    Ssl()->ignoreSslErrors();
    return;
  }
  m_tlsRefused = true;
}

// Ends the handshake of StartTls, Dup or Connect's immediate TLS. Sending and reading held back
// during it resume: direct sending is re-offered, and waiting data is delivered from a posted
// call, with m_renotifyPosted preventing a second post.
void TWSocket::OnEncrypted() {
  if (m_tlsStarting) {
    m_tlsStarting = false;
    Fire(OnTlsDone, 0);
  }
  if (m_state != wsConnected) return;
  if (m_wantSend) UpdateSendNotifier();
  if (HasData() && !m_renotifyPosted) {
    m_renotifyPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { DeliverData(); }, Qt::QueuedConnection);
  }
}

// A failure during Connect's handshake is a failed connect, reported through OnSessionConnected.
// Otherwise OnTlsDone gets the error first; if its handler has not closed the socket, the
// connection is torn down and OnSessionClosed carries the same error.
void TWSocket::TlsFailed(int error) {
  if (m_tlsConnecting) {
    ConnectFailed(error);
    return;
  }
  m_tlsStarting = false;
  m_lastError = error;
  m_closeError = error;
  Fire(OnTlsDone, error);
  if (m_state != wsConnected) return;
  DetachSocket();
  m_prefix.clear();
  m_sending = false;
  m_state = wsClosed;
  Fire(OnSessionClosed, error);
}

// Room while plaintext and encrypted bytes waiting in Qt together stay under 512 KiB: 400 KiB plus
// 100 KiB leaves room, 600 KiB does not.
bool TWSocket::TlsSendRoom() const {
  const QSslSocket* ssl = Ssl();
  return ssl && ssl->bytesToWrite() + ssl->encryptedBytesToWrite() < kTlsSendWindow;
}

// Under TLS, OnCanSend comes from a posted call instead of handle readiness, at most one posted at
// a time. The conditions are checked again when it runs, as the state may have changed; afterwards
// it re-arms while sending is still wanted, which keeps it level-triggered.
void TWSocket::PostCanSend() {
  if (m_canSendPosted) return;
  m_canSendPosted = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_canSendPosted = false;
        if (!m_wantSend || m_state != wsConnected || m_tlsStarting || !TlsSendRoom()) return;
        Fire(OnCanSend, 0);
        if (m_wantSend) UpdateSendNotifier();
      },
      Qt::QueuedConnection);
}

// Tears the connection down without changing m_state or firing events; callers do that. It also
// drops the direct-send notifier, clears the read pause and resets read-ahead to 0 for the next
// connection.
void TWSocket::DetachSocket() {
  DropSendNotifier();
  m_readPaused = false;
  m_readAhead = 0;
  QTcpSocket* socket = m_socket;
  m_socket = nullptr;
  if (!socket) {
    DropShadowHandle();
    return;
  }
  QObject::disconnect(socket, nullptr, this, nullptr);
  const auto* ssl = qobject_cast<QSslSocket*>(socket);
  // An encrypted connection ends with TLS's own close, so the peer can tell the end of the
  // data from a cut; an abort (linger 0) still drops it at once.
  const bool tlsClose =
      ssl && ssl->isEncrypted() && !(LingerOnOff == wsLingerOn && LingerTimeout == 0);
  // The socket deletes itself once disconnected, or after 10 seconds at most.
  if (socket->state() == QAbstractSocket::ConnectedState &&
      (socket->bytesToWrite() > 0 || tlsClose)) {
    // Let what was sent go out before the connection ends, as closing a native socket would.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The timer's context is the socket, so it never fires for a socket already deleted.
    QTimer::singleShot(10000, socket, [socket] {
      socket->abort();
      socket->deleteLater();
    });
    socket->disconnectFromHost();
    // RemoteClosed asks CloseErrorOf before detaching, so the duplicate is no longer needed here.
    DropShadowHandle();
    return;
  }
  socket->abort();
  socket->deleteLater();
  // Last, so that the system's socket ends here, with the linger set for it.
  DropShadowHandle();
}

// Linux only, and only with DetectReset: duplicates the descriptor with close-on-exec so the
// system's socket outlives Qt's close. A failed duplicate yields -1, which reads as no shadow.
// m_sendShutDown is reset on every platform.
void TWSocket::KeepShadowHandle() {
  m_sendShutDown = false;
#ifdef Q_OS_LINUX
  DropShadowHandle();
  if (!DetectReset || !m_socket) return;
  const qintptr fd = m_socket->socketDescriptor();
  if (fd >= 0) m_shadowHandle = ::fcntl(static_cast<int>(fd), F_DUPFD_CLOEXEC, 0);
#endif
}

void TWSocket::DropShadowHandle() {
#ifdef Q_OS_LINUX
  if (m_shadowHandle >= 0) ::close(m_shadowHandle);
#endif
  m_shadowHandle = -1;
}

// Only an error-free close is refined, and only with a shadow handle and our sending side still
// open. A failed getsockopt leaves the error unchanged.
int TWSocket::CloseErrorOf(int error) const {
#ifdef Q_OS_LINUX
  // After our own FIN the socket also ends closed (its time-wait lives elsewhere).
  if (error != 0 || m_shadowHandle < 0 || m_sendShutDown) return error;
  // Qt reads a reset as an end of data. Our handle still holds the socket: after an orderly
  // close it waits for our side to close too; after a reset it is closed already.
  tcp_info info{};
  socklen_t size = sizeof info;
  if (::getsockopt(m_shadowHandle, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 &&
      info.tcpi_state == TCP_CLOSE)
    return SocketError::ConnectionReset;
#endif
  return error;
}

// Does nothing without a socket, and the flag is then not stored. The size is 1, not 0, because 0
// means unlimited in Qt; resuming restores m_readAhead.
void TWSocket::SetReadPaused(bool paused) {
  if (m_readPaused == paused || !m_socket) return;
  m_readPaused = paused;
  // Qt stops reading from the system once its own buffer holds this much.
  m_socket->setReadBufferSize(paused ? 1 : m_readAhead);
}

// Negative values become 0 (unlimited). Applied at once only to a current, unpaused socket; while
// paused the value waits for SetReadPaused(false).
void TWSocket::SetReadAhead(qint64 bytes) {
  bytes = qMax<qint64>(0, bytes);
  if (m_readAhead == bytes) return;
  m_readAhead = bytes;
  if (m_socket && !m_readPaused) m_socket->setReadBufferSize(bytes);
}

// Every check throws before a socket exists, except the bind, which deletes the socket first. A
// successful call only starts the connection: OnSessionConnected later carries 0 or the error.
void TWSocket::Connect() {
  if (m_state != wsClosed) throw SocketException(QStringLiteral("Connect: socket is in use"));
  if (Proto.trimmed().compare(QLatin1String("tcp"), Qt::CaseInsensitive) != 0)
    throw SocketException(QStringLiteral("Connect: unsupported protocol '%1'").arg(Proto));
  if (Addr.trimmed().isEmpty()) throw SocketException(QStringLiteral("Connect: no address"));
  bool ok = false;
  const quint16 port = ResolvePort(Port, &ok);
  if (!ok || port == 0)
    throw SocketException(QStringLiteral("Connect: cannot resolve port '%1'").arg(Port));
  const bool socks = SocksEnabled && !m_socksServer.isEmpty();
  quint16 socksPort = 0;
  if (socks) {
    socksPort = ResolvePort(m_socksPort, &ok);
    if (!ok || socksPort == 0)
      throw SocketException(
          QStringLiteral("Connect: cannot resolve SOCKS port '%1'").arg(m_socksPort));
  }
  QTcpSocket* socket = NewSocket();
  const QString local = LocalAddr.trimmed();
  if (!local.isEmpty() && local != QLatin1String("0.0.0.0")) {
    QHostAddress localAddress;
    if (!localAddress.setAddress(local) || !socket->bind(localAddress)) {
      delete socket;
      throw SocketException(QStringLiteral("Connect: cannot bind to '%1'").arg(local));
    }
  }
  AttachSocket(socket);
  m_lastError = 0;
  m_closeError = 0;
  m_prefix.clear();
  m_state = wsConnecting;
  // Cleared once the connection is up and the handshake begins; until then an error counts as a
  // failed connect.
  m_tlsConnecting = TlsCapable && TlsOnConnect;
  // With SOCKS the TCP connection goes to the proxy; the target's address text and port go to the
  // negotiator.
  if (socks) {
    m_socks = std::make_unique<TSocksNegotiator>(m_socksLevel, SocksAuthentication, SocksUsercode,
                                                 SocksPassword, Addr.trimmed(), port);
    m_socksInput.clear();
    socket->connectToHost(m_socksServer, socksPort);
  } else {
    socket->connectToHost(Addr.trimmed(), port);
  }
}

// With SOCKS, the TCP connection only reaches the proxy: the negotiator's first message is sent
// and the state becomes wsSocksConnected; an empty message means it could not start. Without SOCKS
// the connection is ready, and OnSessionConnected fires before any TLS handshake completes.
void TWSocket::OnSocketConnected() {
  if (m_socks) {
    const QByteArray first = m_socks->Start();
    if (first.isEmpty()) {
      ConnectFailed(m_socks->Error());
      return;
    }
    m_state = wsSocksConnected;
    m_socket->write(first);
    return;
  }
  m_state = wsConnected;
  ApplyLinger();
  KeepShadowHandle();
  if (m_tlsConnecting) {
    // Reported at once: a server may start its side of the handshake only once it has the
    // command for the connection (an upload's STOR goes after the connection is made).
    m_tlsConnecting = false;
    m_tlsStarting = true;
    BeginTls();
  }
  Fire(OnSessionConnected, 0);
  // Bytes Qt already holds are handed over now rather than waiting for another readyRead.
  if (HasData()) DeliverData();
}

// Replies may come in pieces over several readyRead signals, so input accumulates in m_socksInput.
// Any answer is written even when the result is a failure; after success whatever Feed leaves in
// the buffer becomes m_prefix.
void TWSocket::RunSocks() {
  m_socksInput += m_socket->readAll();
  QByteArray reply;
  const TSocksNegotiator::Result result = m_socks->Feed(m_socksInput, reply);
  if (!reply.isEmpty()) m_socket->write(reply);
  if (result == TSocksNegotiator::Result::Failed) {
    ConnectFailed(m_socks->Error());
    return;
  }
  if (result == TSocksNegotiator::Result::NeedMore) return;
  m_socks.reset();
  m_prefix = m_socksInput;
  m_socksInput.clear();
  m_state = wsConnected;
  ApplyLinger();
  KeepShadowHandle();
  if (m_tlsConnecting) {
    // The server speaks only after our hello, so nothing can have come with the reply.
    m_prefix.clear();
    m_tlsConnecting = false;
    m_tlsStarting = true;
    BeginTls();
  }
  Fire(OnSessionConnected, 0);
  // Posted rather than called here, and not twice while a delivery is already pending.
  if (HasData() && !m_renotifyPosted) {
    m_renotifyPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { DeliverData(); }, Qt::QueuedConnection);
  }
}

// Every failure before the connection is up lands here and is reported through OnSessionConnected,
// not OnSessionClosed. The state is closed first, so the handler may call Connect again.
void TWSocket::ConnectFailed(int error) {
  m_tlsConnecting = false;
  m_lastError = error;
  m_socks.reset();
  DetachSocket();
  m_state = wsClosed;
  Fire(OnSessionConnected, error);
}

void TWSocket::OnSocketReadyRead() {
  // During SOCKS only the negotiator reads; bytes arriving while still connecting are left in Qt's
  // buffer.
  if (m_socks) {
    if (m_state == wsSocksConnected) RunSocks();
    return;
  }
  DeliverData();
}

bool TWSocket::HasData() const {
  return !m_prefix.isEmpty() || (m_socket && m_socket->bytesAvailable() > 0);
}

// m_renotifyPosted is cleared first so that this run may post the next one. A handler reading 4
// KiB of 10 KiB gets another posted call; one that reads nothing hears nothing more until new
// bytes arrive.
void TWSocket::DeliverData() {
  m_renotifyPosted = false;
  if (m_state != wsConnected || !HasData()) return;
  m_readSinceNotify = false;
  Fire(OnDataAvailable, 0);
  // Like a native socket, notify again while data is left, but only after the handler read.
  if (m_state == wsConnected && m_readSinceNotify && HasData() && !m_renotifyPosted) {
    m_renotifyPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { DeliverData(); }, Qt::QueuedConnection);
  }
}

// During a handshake, a handshake failure, an unmapped error or a remote close becomes a TLS error
// (refused when the certificate was). Before connected, the error ends the connect, with proxy
// closes told apart and unmapped errors as aborts. Once connected, the error is stored for the
// disconnected signal, and the session ends here only when Qt has already disconnected or a TLS
// peer closed.
void TWSocket::OnSocketError() {
  if (!m_socket) return;
  const QAbstractSocket::SocketError qtError = m_socket->error();
  int error = SocketErrorFromQt(qtError);
  if (m_tlsConnecting || m_tlsStarting) {
    if (qtError == QAbstractSocket::SslHandshakeFailedError || error == 0 ||
        qtError == QAbstractSocket::RemoteHostClosedError)
      error = m_tlsRefused ? SocketError::TlsCertificateRefused : SocketError::TlsHandshakeFailed;
    if (m_tlsStarting || m_state == wsConnecting) {
      TlsFailed(error);
      return;
    }
  }
  if (m_state == wsConnecting || m_state == wsSocksConnected) {
    if (m_state == wsSocksConnected && qtError == QAbstractSocket::RemoteHostClosedError)
      error = SocketError::SocksServerClosed;
    if (error == 0) error = SocketError::ConnectionAborted;
    ConnectFailed(error);
    return;
  }
  if (m_state != wsConnected) return;
  m_closeError = error;
  m_lastError = error;
  // A TLS peer's close_notify is the end of its data; Qt may not follow it with a
  // disconnect of its own.
  if (m_socket->state() == QAbstractSocket::UnconnectedState ||
      (Ssl() && qtError == QAbstractSocket::RemoteHostClosedError))
    RemoteClosed(error);
}

// A close during a handshake or SOCKS is a failure; once connected, m_closeError (0 after an
// orderly close) goes with the close.
void TWSocket::OnSocketDisconnected() {
  if (m_tlsConnecting || m_tlsStarting) {
    TlsFailed(m_tlsRefused ? SocketError::TlsCertificateRefused : SocketError::TlsHandshakeFailed);
    return;
  }
  if (m_state == wsSocksConnected) {
    ConnectFailed(SocketError::SocksServerClosed);
    return;
  }
  if (m_state == wsConnected) RemoteClosed(m_closeError);
}

// The loop stops when data runs out, when a handler reads nothing, when the state changes or after
// 100000 rounds. CloseErrorOf runs before DetachSocket, which closes the shadow handle it reads.
void TWSocket::RemoteClosed(int error) {
  if (m_state != wsConnected) return;
  // Hand over what arrived before the close, as long as the handler keeps reading.
  m_remoteClosing = true;
  for (int round = 0; round < 100000 && m_state == wsConnected && HasData(); ++round) {
    m_readSinceNotify = false;
    Fire(OnDataAvailable, 0);
    if (!m_readSinceNotify) break;
  }
  m_remoteClosing = false;
  if (m_state != wsConnected) return;
  error = CloseErrorOf(error);
  DetachSocket();
  m_prefix.clear();
  m_sending = false;
  m_state = wsClosed;
  Fire(OnSessionClosed, error);
}

// m_sending is set only by Send, so these two events belong to Send's queue. The notifier is
// re-checked because plain direct sending waits until Qt's buffer is empty.
void TWSocket::OnSocketBytesWritten() {
  if (m_socket && m_sending) Fire(OnSendProgress, 0);
  if (m_socket && m_sending && m_socket->bytesToWrite() == 0) {
    m_sending = false;
    Fire(OnDataSent, 0);
  }
  if (m_wantSend) UpdateSendNotifier();
}

// Works in any state: stops listening, drops handles not yet accepted, and ends the connection and
// any SOCKS handshake. OnSessionClosed fires with 0, and only when the socket was not already
// closed.
void TWSocket::Close() {
  const TSocketState old = m_state;
  if (m_server) {
    m_server->close();
    m_server->deleteLater();
    m_server = nullptr;
  }
  while (!m_pending.empty()) {
    DropHandle(m_pending.front());
    m_pending.pop_front();
  }
  DetachSocket();
  m_socks.reset();
  m_prefix.clear();
  m_sending = false;
  m_tlsConnecting = false;
  m_tlsStarting = false;
  if (old == wsClosed) return;
  m_state = wsClosed;
  Fire(OnSessionClosed, 0);
}

// Each call posts one Close; a second one finds the socket closed and fires nothing.
void TWSocket::CloseDelayed() {
  QMetaObject::invokeMethod(
      this, [this] { Close(); }, Qt::QueuedConnection);
}

// Qt's buffer is flushed first so queued bytes precede the shutdown. Any non-zero how marks our
// sending side as ended, which turns off reset detection in CloseErrorOf.
void TWSocket::ShutDown(int how) {
  if (!m_socket || m_state != wsConnected) return;
  m_socket->flush();
  const qintptr fd = m_socket->socketDescriptor();
  if (fd >= 0) ::shutdown(static_cast<int>(fd), how);
  if (how != 0) m_sendShutDown = true;
}

// An empty Addr listens on any IPv4 address; port 0 passes here although Connect refuses it. On
// failure the server is deleted, LastError is set and the call throws.
void TWSocket::Listen() {
  if (m_state != wsClosed) throw SocketException(QStringLiteral("Listen: socket is in use"));
  bool ok = false;
  const quint16 port = ResolvePort(Port, &ok);
  if (!ok) throw SocketException(QStringLiteral("Listen: cannot resolve port '%1'").arg(Port));
  QHostAddress address(QHostAddress::AnyIPv4);
  const QString text = Addr.trimmed();
  if (!text.isEmpty() && !address.setAddress(text))
    throw SocketException(QStringLiteral("Listen: invalid address '%1'").arg(Addr));
  m_server = new Server(this);
  if (!m_server->listen(address, port)) {
    m_lastError = SocketErrorFromQt(m_server->serverError());
    delete m_server;
    m_server = nullptr;
    throw SocketException(QStringLiteral("Listen: ") + WSocketErrorDesc(m_lastError));
  }
  m_state = wsListening;
  // No connection exists yet, so Handle returns the listening descriptor and the linger goes
  // there.
  ApplyLinger();
}

void TWSocket::OnIncoming(qintptr handle) {
  m_pending.push_back(handle);
  Fire(OnSessionAvailable, 0);
}

// First in, first out; the caller owns the returned handle and must Dup or Refuse it.
qintptr TWSocket::Accept() {
  if (m_pending.empty()) {
    m_lastError = SocketError::WouldBlock;
    return -1;
  }
  const qintptr handle = m_pending.front();
  m_pending.pop_front();
  return handle;
}

// No OnSessionConnected fires: the socket is connected when the call returns. With TLS on connect
// the handshake starts at once and data waits for OnEncrypted; otherwise bytes already there are
// delivered from a posted call.
void TWSocket::Dup(qintptr handle) {
  if (m_state != wsClosed) throw SocketException(QStringLiteral("Dup: socket is in use"));
  QTcpSocket* socket = NewSocket();
  if (!socket->setSocketDescriptor(handle)) {
    delete socket;
    throw SocketException(QStringLiteral("Dup: invalid handle"));
  }
  AttachSocket(socket);
  m_lastError = 0;
  m_closeError = 0;
  m_state = wsConnected;
  ApplyLinger();
  KeepShadowHandle();
  if (TlsCapable && TlsOnConnect) {
    m_tlsStarting = true;
    BeginTls();
    return;
  }
  if (HasData() && !m_renotifyPosted) {
    m_renotifyPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { DeliverData(); }, Qt::QueuedConnection);
  }
}

// Reads the peer straight from the raw handle, so it works before Dup; the result goes through
// Comparable.
QHostAddress TWSocket::PeerAddressOf(qintptr handle) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (handle < 0 ||
      ::getpeername(static_cast<int>(handle), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return QHostAddress();
  return Comparable(QHostAddress(reinterpret_cast<const sockaddr*>(&address)));
}

void TWSocket::Refuse(qintptr handle) {
  DropHandle(handle);
}

QHostAddress TWSocket::Comparable(const QHostAddress& address) {
  bool mapped = false;
  const quint32 v4 = address.toIPv4Address(&mapped);
  if (mapped) return QHostAddress(v4);
  QHostAddress plain(address);
  plain.setScopeId(QString());
  return plain;
}

// Bytes from m_prefix go first: with 3 held and size 10, 3 come from there and up to 7 from the
// socket. Any call counts as a read for the re-notify rule, even one that finds nothing; zero
// bytes, size 0 included, give -1 with WouldBlock.
qint64 TWSocket::Receive(char* buffer, qint64 size) {
  if (!m_socket || m_state != wsConnected) {
    m_lastError = SocketError::NotConnected;
    return -1;
  }
  m_readSinceNotify = true;
  qint64 count = 0;
  if (!m_prefix.isEmpty() && size > 0) {
    count = qMin<qint64>(size, m_prefix.size());
    std::memcpy(buffer, m_prefix.constData(), static_cast<size_t>(count));
    m_prefix.remove(0, count);
  }
  if (count < size) {
    const qint64 read = m_socket->read(buffer + count, size - count);
    if (read > 0) count += read;
  }
  if (count == 0) {
    m_lastError = SocketError::WouldBlock;
    return -1;
  }
  return count;
}

qint64 TWSocket::Send(const QByteArray& bytes) {
  if (!m_socket || m_state != wsConnected) {
    m_lastError = SocketError::NotConnected;
    return -1;
  }
  // An empty send still gets its OnDataSent, posted so that it comes after this call returns.
  if (bytes.isEmpty()) {
    QMetaObject::invokeMethod(
        this, [this] { Fire(OnDataSent, 0); }, Qt::QueuedConnection);
    return 0;
  }
  m_sending = true;
  // Qt watches the handle for writing while its buffer holds bytes; one watcher at a time.
  if (m_sendNotifier) m_sendNotifier->setEnabled(false);
  // Returns Qt's count, which is -1 when the write fails.
  return m_socket->write(bytes);
}

// A native error that maps to nothing becomes ConnectionAborted, so -1 always comes with a
// non-zero LastError.
int TWSocket::DirectSendError(int nativeError) {
  m_lastError = SocketErrorFromNative(nativeError);
  if (m_lastError == 0) m_lastError = SocketError::ConnectionAborted;
  return -1;
}

// Under TLS the bytes go into Qt's encrypting buffer, capped at the window: with 500 KiB waiting
// and 100 KiB offered, 12 KiB are taken; during the handshake nothing is. In plain, Send's queue
// must be empty first. A size of 0 or less returns 0 after these checks.
qint64 TWSocket::SendDirect(const char* data, qint64 size) {
  if (!m_socket || m_state != wsConnected) {
    m_lastError = SocketError::NotConnected;
    return -1;
  }
  if (QSslSocket* ssl = Ssl(); ssl && (ssl->isEncrypted() || m_tlsStarting)) {
    if (m_tlsStarting || !TlsSendRoom()) {
      m_lastError = SocketError::WouldBlock;
      return -1;
    }
    if (size <= 0) return 0;
    const qint64 room = kTlsSendWindow - ssl->bytesToWrite() - ssl->encryptedBytesToWrite();
    const qint64 written = ssl->write(data, qMin(size, room));
    if (written < 0) {
      m_lastError = SocketError::ConnectionAborted;
      return -1;
    }
    return written;
  }
  if (m_socket->bytesToWrite() > 0) {  // what Send queued goes first
    m_lastError = SocketError::WouldBlock;
    return -1;
  }
  if (size <= 0) return 0;
  const auto fd = m_socket->socketDescriptor();
#ifdef Q_OS_WIN
  // One Windows send takes an int count, so a call passes at most 1 GiB.
  const int chunk = static_cast<int>(qMin<qint64>(size, 1 << 30));
  const int sent = ::send(static_cast<SOCKET>(fd), data, chunk, 0);
  if (sent == SOCKET_ERROR) return DirectSendError(WSAGetLastError());
  return sent;
#else
  for (;;) {
    // MSG_NOSIGNAL: a peer that has gone is an error number here, not a signal.
    const ssize_t sent =
        ::send(static_cast<int>(fd), data, static_cast<size_t>(size), MSG_NOSIGNAL);
    if (sent >= 0) return sent;
    if (errno != EINTR) return DirectSendError(errno);
  }
#endif
}

void TWSocket::SetWantSend(bool want) {
  m_wantSend = want;
  UpdateSendNotifier();
}

// In plain, the write notifier is on only while sending is wanted, the socket is connected and
// Qt's buffer is empty, so Qt's watcher and ours never run together. The notifier is created once
// per connection and, as a QSocketNotifier, fires on each round while the handle is writable.
void TWSocket::UpdateSendNotifier() {
  if (QSslSocket* ssl = Ssl(); ssl && (ssl->isEncrypted() || m_tlsStarting)) {
    // Readiness of the handle says nothing while Qt holds bytes to encrypt and send.
    if (m_sendNotifier) m_sendNotifier->setEnabled(false);
    if (m_wantSend && m_state == wsConnected && !m_tlsStarting && TlsSendRoom()) PostCanSend();
    return;
  }
  const bool on = m_wantSend && m_socket && m_state == wsConnected && m_socket->bytesToWrite() == 0;
  if (on && !m_sendNotifier) {
    const qintptr fd = m_socket->socketDescriptor();
    if (fd < 0) return;
    m_sendNotifier = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    connect(m_sendNotifier, &QSocketNotifier::activated, this, [this] {
      if (m_wantSend && m_state == wsConnected) Fire(OnCanSend, 0);
    });
  }
  if (m_sendNotifier && m_sendNotifier->isEnabled() != on) m_sendNotifier->setEnabled(on);
}

// Also clears m_wantSend, so every connection starts without direct-send interest. Deleted later,
// as it may be running its own signal now.
void TWSocket::DropSendNotifier() {
  m_wantSend = false;
  if (!m_sendNotifier) return;
  // This may run inside the notifier's own signal (a handler that closes the socket).
  m_sendNotifier->setEnabled(false);
  QObject::disconnect(m_sendNotifier, nullptr, this, nullptr);
  m_sendNotifier->deleteLater();
  m_sendNotifier = nullptr;
}

qint64 TWSocket::SendStr(const QString& text) {
  return Send(text.toUtf8());
}

// The connection's local side first, then the listening one, else the any-address text.
QString TWSocket::GetXAddr() const {
  if (m_socket) return m_socket->localAddress().toString();
  if (m_server) return m_server->serverAddress().toString();
  return QStringLiteral("0.0.0.0");
}

QString TWSocket::GetXPort() const {
  if (m_socket) return QString::number(m_socket->localPort());
  if (m_server) return QString::number(m_server->serverPort());
  return QStringLiteral("0");
}

QString TWSocket::GetPeerAddr() const {
  return m_socket ? m_socket->peerAddress().toString() : QString();
}

// The system's send buffer size as Qt reads it from the descriptor.
int TWSocket::SendBufferSize() const {
  if (!m_socket || m_socket->socketDescriptor() < 0) return -1;
  const QVariant value = m_socket->socketOption(QAbstractSocket::SendBufferSizeSocketOption);
  bool ok = false;
  const int size = value.toInt(&ok);
  return ok ? size : -1;
}

// wsLingerNoSet leaves the system default. Connect, Dup and Listen call it once a descriptor
// exists.
void TWSocket::ApplyLinger() {
  if (LingerOnOff == wsLingerNoSet) return;
  const qintptr fd = Handle();
  if (fd < 0) return;
  linger value{};
  value.l_onoff = LingerOnOff == wsLingerOn ? 1 : 0;
  value.l_linger = static_cast<decltype(value.l_linger)>(LingerTimeout);
  ::setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&value),
               sizeof value);
}

// Linux only: SIOCOUTQ counts the bytes in the system's send queue that the peer has not
// acknowledged, sent or not.
qint64 TWSocket::UnacknowledgedBytes() const {
#ifdef Q_OS_LINUX
  if (!m_socket || m_state != wsConnected) return -1;
  const qintptr fd = m_socket->socketDescriptor();
  int count = 0;
  if (fd < 0 || ::ioctl(static_cast<int>(fd), SIOCOUTQ, &count) != 0) return -1;
  return count;
#else
  return -1;
#endif
}
