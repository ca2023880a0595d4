/*
 * Runs one SFTP client session over libssh: it connects, checks the server's first line and host
 * key, logs in, and then performs folder, file and transfer steps. Each step returns a result code
 * and leaves its error in a shared outcome, which is either the caller's or the session's own, and
 * it logs through the display callback. A step first checks the connection, drops a session that
 * an earlier step marked lost, arms the watchdog for its own duration and resolves paths against
 * the current folder. Downloads stream through TSftpReader into a part file that replaces the
 * target only once it is complete; uploads run through TSftpWriter. Both take their bytes from the
 * optional speed limit first, and TRelayReader exposes a remote file to another session's upload.
 */
#include "core/sftp/SftpSession.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QThread>
#include <QTimeZone>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "core/common/ControlChars.h"
#include "core/common/RateLimiter.h"
#include "core/common/SafeLocalName.h"
#include "core/common/WireText.h"
#include "core/ftp/DecodeMlsdLine.h"
#include "core/ftp/FTPListItem.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/PartFile.h"
#include "core/ftp/WSocket.h"
#include "core/sftp/HostKeyTrust.h"
#include "core/sftp/SftpReader.h"
#include "core/sftp/SftpWatchdog.h"
#include "core/sftp/SftpWriter.h"
#include "core/sftp/TcpConnect.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>

namespace {

// Writes are as large as the server takes: what OpenSSH announces with its limits extension,
// else the 32 KiB every server must accept; as many are in flight as OpenSSH's client keeps.
constexpr uint32_t kWriteChunk = 32 * 1024;
// Used only when StartSftp found the limits extension; Send otherwise falls back to kWriteChunk.
constexpr uint32_t kOpenSshWriteChunk = 256 * 1024 - 1024;
constexpr int kWritesInFlight = 64;
// Reads: 4 MiB in flight, which keeps a link of 40 ms busy at 100 MB/s; servers that give less
// per answer get asked for less.
constexpr uint32_t kReadChunk = 64 * 1024;
// With kReadChunk this gives 64 × 64 KiB in flight; ReaderSettings passes both to every
// TSftpReader.
constexpr int kReadsInFlight = 64;
// After the first report, progress comes at most once per 100 ms, about ten times a second.
constexpr int kProgressMs = 100;
// What a download hands to the local file at a time.
constexpr size_t kBlock = 64 * 1024;
// Under a speed limit uploads write what the bucket holds (a quarter second of the rate), at
// least this much, so a slow limit still shows progress in steps of seconds, not minutes.
constexpr uint32_t kLeastLimitedChunk = 8 * 1024;
// The longest time-out the FTP engine takes too (23 days); the waits that need a number wait
// this long for none.
constexpr int kLongestTimeoutSeconds = 2000000;
// The session's own waits (the speed limit, the server's first line) look at the abort flag
// this often.
constexpr qint64 kAbortSliceMs = 50;

// Frees every sftp_stat, sftp_fstat and readdir result on each return path.
struct TAttributesFree {
  void operator()(sftp_attributes attributes) const { sftp_attributes_free(attributes); }
};
using TAttributes = std::unique_ptr<sftp_attributes_struct, TAttributesFree>;

// Frees the server's host key once CheckHostKey returns, whichever way it ends.
struct TKeyFree {
  void operator()(ssh_key key) const { ssh_key_free(key); }
};
using TKey = std::unique_ptr<ssh_key_struct, TKeyFree>;

// Closes a remote file however the step ends.
class TRemoteFile {
 public:
  explicit TRemoteFile(sftp_file file) : m_file(file) {}
  ~TRemoteFile() { Close(); }
  TRemoteFile(const TRemoteFile&) = delete;
  TRemoteFile& operator=(const TRemoteFile&) = delete;
  sftp_file Get() const { return m_file; }
  // The server's word on the close: for uploads, the last write errors show here.
  bool Close() {
    if (m_file == nullptr) return true;
    // The handle is cleared before the destructor runs, so an explicit Close followed by
    // destruction closes the file once.
    const int rc = sftp_close(m_file);
    m_file = nullptr;
    return rc == SSH_OK;
  }

 private:
  sftp_file m_file;
};

// A short write (a disk filling up) sets no error: the next one does, with the system's reason.
bool WriteAll(QFile& out, const char* data, qint64 size) {
  while (size > 0) {
    const qint64 written = out.write(data, size);
    // A zero or negative write ends the loop; the caller then reads the reason from the file's
    // errorString.
    if (written <= 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// Every path sent to the server goes through the same wire encoding that DecodeWireText reverses
// for names coming back.
QByteArray Encoded(const QString& path) {
  return EncodeWireText(path);
}

// A null library string becomes a null QString, not a crash.
QString FromLibrary(const char* text) {
  return text ? QString::fromUtf8(text) : QString();
}

// Turns an SFTP status code into the text used in failure messages; an unlisted code such as 42
// becomes "Error 42".
QString StatusText(int code) {
  switch (code) {
    case SSH_FX_EOF:
      return QStringLiteral("End of file");
    case SSH_FX_NO_SUCH_FILE:
      return QStringLiteral("No such file or folder");
    case SSH_FX_PERMISSION_DENIED:
      return QStringLiteral("Permission denied");
    case SSH_FX_FAILURE:
      return QStringLiteral("The server could not do it");
    case SSH_FX_BAD_MESSAGE:
      return QStringLiteral("Bad message");
    case SSH_FX_NO_CONNECTION:
    case SSH_FX_CONNECTION_LOST:
      return QStringLiteral("Connection lost");
    case SSH_FX_OP_UNSUPPORTED:
      return QStringLiteral("Not supported by the server");
    case SSH_FX_INVALID_HANDLE:
      return QStringLiteral("Invalid handle");
    case SSH_FX_NO_SUCH_PATH:
      return QStringLiteral("No such path");
    case SSH_FX_FILE_ALREADY_EXISTS:
      return QStringLiteral("The name is in use");
    case SSH_FX_WRITE_PROTECT:
      return QStringLiteral("Write protected");
    case SSH_FX_NO_MEDIA:
      return QStringLiteral("No media");
    default:
      return QStringLiteral("Error %1").arg(code);
  }
}

// The first letter of the permission string. Special files are told apart by their S_IFMT bits;
// regular files and unknown types get '-'.
char KindLetter(const sftp_attributes_struct& attributes) {
  switch (attributes.type) {
    case SSH_FILEXFER_TYPE_DIRECTORY:
      return 'd';
    case SSH_FILEXFER_TYPE_SYMLINK:
      return 'l';
    case SSH_FILEXFER_TYPE_SPECIAL:
      switch (attributes.permissions & S_IFMT) {
        case S_IFCHR:
          return 'c';
        case S_IFBLK:
          return 'b';
        case S_IFIFO:
          return 'p';
        case S_IFSOCK:
          return 's';
        default:
          return '-';
      }
    default:
      return '-';
  }
}

// The 64-bit time is preferred whenever libssh filled it in; otherwise the 32-bit field is used.
qint64 ModifiedSeconds(const sftp_attributes_struct& attributes) {
  return attributes.mtime64 != 0 ? qint64(attributes.mtime64) : qint64(attributes.mtime);
}

// The first line a server sends, peeked at (left for libssh to read): complete, or what came
// before the server closed, the time-out passed or an abort. `aborted` tells the last.
QByteArray PeekFirstLine(int socket, const QElapsedTimer& since, qint64 timeoutMs,
                         const std::atomic<bool>& abort, bool* aborted) {
  // A first line longer than this buffer is returned as the 256 bytes seen.
  constexpr int kLongestLine = 256;  // an FTP greeting's first line shows within it
  char buffer[kLongestLine];
  qint64 seen = -1;
  *aborted = false;
  for (;;) {
    if (abort.load(std::memory_order_relaxed)) {
      *aborted = true;
      return QByteArray();
    }
    // MSG_PEEK leaves the bytes in the socket, so libssh later reads the same greeting.
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, MSG_PEEK | MSG_DONTWAIT);
    if (got == 0) return QByteArray();  // closed: libssh tells it
    if (got > 0) {
      const QByteArray bytes(buffer, qsizetype(got));
      const qsizetype end = bytes.indexOf('\n');
      // The line is returned without its '\n'; a trailing '\r' stays, which LooksLikeFtpReply
      // never looks at.
      if (end >= 0) return bytes.left(end);
      if (got == kLongestLine) return bytes;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      return QByteArray();
    }
    // A time-out of 0 means no limit here: only the abort flag or the server ends the wait.
    if (timeoutMs > 0 && since.elapsed() >= timeoutMs) return QByteArray();
    // Bytes there already make poll return at once: wait for more in short sleeps instead.
    if (got > 0 && got == seen) {
      QThread::msleep(10);
      continue;
    }
    // Remembers the count peeked, so the next pass can tell whether more bytes arrived.
    seen = got;
    // Polls in 50 ms slices so the abort flag is checked between them.
    pollfd wait{socket, POLLIN, 0};
    ::poll(&wait, 1, int(kAbortSliceMs));
  }
}

// "220 Ready", "421-Busy": three digits, then a space or a hyphen.
bool LooksLikeFtpReply(const QByteArray& line) {
  // "220 Ready" and "421-Busy" match, while "SSH-2.0-x" and "22" are rejected.
  return line.size() >= 4 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1])) &&
         std::isdigit(uchar(line[2])) && (line[3] == ' ' || line[3] == '-');
}

// Classifies libssh's error text by keyword, and the order of the checks decides ties: "refused
// ... timed out" is Refused. Only NoReply carries the seconds, and only Other keeps the raw text
// as detail.
TConnectFailure FailureFromText(const QString& text, int seconds) {
  TConnectFailure failure;
  if (text.contains(QLatin1String("refused"), Qt::CaseInsensitive)) {
    failure.Kind = TConnectFailure::TKind::Refused;
  } else if (text.contains(QLatin1String("resolve"), Qt::CaseInsensitive)) {
    failure.Kind = TConnectFailure::TKind::HostNotFound;
  } else if (text.contains(QLatin1String("timeout"), Qt::CaseInsensitive) ||
             text.contains(QLatin1String("timed out"), Qt::CaseInsensitive)) {
    failure.Kind = TConnectFailure::TKind::NoReply;
    failure.Seconds = seconds;
  } else if (text.contains(QLatin1String("closed"), Qt::CaseInsensitive) ||
             text.contains(QLatin1String("disconnect"), Qt::CaseInsensitive)) {
    failure.Kind = TConnectFailure::TKind::Closed;
  } else {
    failure.Kind = TConnectFailure::TKind::Other;
    failure.Detail = text;
  }
  return failure;
}

}  // namespace

// The SSH folder is ~/.ssh and the own known_hosts is THostKeyTrust's default path.
TSftpOptions TSftpOptions::Defaults() {
  TSftpOptions options;
  options.SshFolder = QDir::home().filePath(QStringLiteral(".ssh"));
  options.OwnKnownHosts = THostKeyTrust::DefaultOwnFile();
  return options;
}

// Results go to the caller's outcome when one is given, otherwise to the session's own; every step
// writes through m_outcome.
TSftpSession::TSftpSession(TServerEndpoint endpoint, const std::atomic<bool>& abort,
                           TSftpCallbacks callbacks, TSftpOptions options, TSessionOutcome* outcome)
    : m_endpoint(std::move(endpoint)),
      m_abort(abort),
      m_callbacks(std::move(callbacks)),
      m_options(std::move(options)),
      m_outcome(outcome ? *outcome : m_ownOutcome) {}

// Closes the SFTP session, the SSH session and any socket this object opened.
TSftpSession::~TSftpSession() {
  Disconnect();
}

// ---- Outcome and log

quint8 TSftpSession::Succeeded() {
  // A fresh outcome clears the error left by an earlier step before the result is returned.
  m_outcome = TSessionOutcome();
  return m_outcome.Result;
}

// Every failure is also logged as a "!" line.
quint8 TSftpSession::Fail(const QString& error) {
  m_outcome.Result = ftpResultFailed;
  m_outcome.Error = error;
  Display("!", error);
  return m_outcome.Result;
}

quint8 TSftpSession::Aborted() {
  m_outcome.Result = ftpResultAborted;
  m_outcome.Error = QStringLiteral("Aborted");
  Display("!", m_outcome.Error);
  return m_outcome.Result;
}

// Checks the watchdog first: after it cuts the socket, libssh's own error would only describe the
// cut. An abort or a time-out marks the session lost, so the next CheckConnected drops it.
quint8 TSftpSession::FailSftp(const QString& what) {
  switch (m_watch.Fired.load()) {
    case TSftpWatchdog::kAborted:
      m_lost = true;
      return Aborted();
    case TSftpWatchdog::kTimedOut:
      m_lost = true;
      return Fail(
          QStringLiteral("%1: no reply from the server in %2 s").arg(what).arg(TimeoutSeconds()));
    default:
      break;
  }
  QString reason;
  // The server's end of the SFTP channel may close before the connection's own end.
  if (m_ssh == nullptr || !ssh_is_connected(m_ssh) || m_sftp == nullptr ||
      ssh_channel_is_closed(m_sftp->channel) || ssh_channel_is_eof(m_sftp->channel)) {
    reason = QStringLiteral("Connection lost");
    if (m_ssh) reason += QStringLiteral(": ") + FromLibrary(ssh_get_error(m_ssh));
    // Files the step still holds are closed before the session goes: the next step (or a
    // login) drops it.
    m_lost = true;
    return Fail(QStringLiteral("%1: %2").arg(what, reason));
  }
  // SSH_FX_OK here means the failure came from the SSH layer, not from an SFTP status, so libssh's
  // session error text is used.
  const int code = m_sftp ? sftp_get_error(m_sftp) : SSH_FX_FAILURE;
  reason = code == SSH_FX_OK ? FromLibrary(ssh_get_error(m_ssh)) : StatusText(code);
  return Fail(QStringLiteral("%1: %2").arg(what, reason));
}

// The status is read before FailSftp builds the message.
quint8 TSftpSession::FailMissing(const QString& what) {
  const int code = m_sftp ? sftp_get_error(m_sftp) : SSH_FX_OK;
  // A miss counts only when the watchdog did not fire and the server answered "no such file" or
  // "no such path".
  const bool missing =
      m_watch.Fired.load() == 0 && (code == SSH_FX_NO_SUCH_FILE || code == SSH_FX_NO_SUCH_PATH);
  FailSftp(what);
  // The prefix is FTP's reply code for an unavailable file, so callers can recognise a missing
  // file in the same way for both protocols.
  if (missing && !m_lost && m_outcome.Result == ftpResultFailed)
    m_outcome.Error.prepend(QStringLiteral("550 "));
  return m_outcome.Result;
}

// Builds lines such as "! [host]: text". The host and the text are escaped, so control characters
// in them cannot start new log lines.
void TSftpSession::Display(const char* kind, const QString& text) const {
  if (!m_callbacks.Display) return;
  QString line = QString::fromLatin1(kind) + QLatin1Char(' ');
  if (m_options.TagLinesWithHost)
    line += QLatin1Char('[') + EscapedControls(m_endpoint.Host) + QStringLiteral("]: ");
  m_callbacks.Display(line + EscapedControls(text));
}

// A password remembered from a prompt is forgotten, so it is never offered to a different server.
void TSftpSession::UseEndpoint(const TServerEndpoint& endpoint) {
  m_endpoint = endpoint;
  m_password.clear();
}

void TSftpSession::ReportProgress(qint64 position, qint64 transferred) const {
  if (!Progress) return;
  // The elapsed time is counted in seconds from m_transferStarted, which Download and Send set.
  const double elapsed = double(QDateTime::currentMSecsSinceEpoch() - m_transferStarted) / 1000.0;
  Progress(position, transferred, elapsed);
}

// Rejects names with line breaks before they reach the server or the log, and fails the step with
// the reason.
bool TSftpSession::CheckPath(const QString& path, const QString& what) {
  const QString reason = LineBreakReason(path);
  if (reason.isEmpty()) return true;
  Fail(QStringLiteral("%1 cannot be used: %2").arg(what, reason));
  return false;
}

bool TSftpSession::CheckConnected() {
  // A session marked lost is dropped here, so every step after a loss reports "Not connected"
  // until a new login.
  if (m_lost) Disconnect();
  if (m_sftp != nullptr) return true;
  Fail(QStringLiteral("Not connected"));
  return false;
}

// Clears the previous step's fired and waiting flags, then arms the watchdog on the SSH socket (−1
// before one exists). The step holds the returned guard for its whole run.
std::unique_ptr<TSftpWatchdog::TGuard> TSftpSession::Watch() {
  m_watch.Fired.store(0);
  m_watch.WaitingForUser.store(false);
  return m_dog.Arm(m_ssh ? int(ssh_get_fd(m_ssh)) : -1, TimeoutMs());
}

int TSftpSession::TimeoutSeconds() const {
  // Clamped to 0 … 2,000,000 seconds; 0 means no time-out.
  return qBound(0, m_options.TimeoutSeconds, kLongestTimeoutSeconds);
}

int TSftpSession::TimeoutMs() const {
  // "None" becomes the longest wait, and 2,000,000 s × 1000 = 2,000,000,000 ms still fits in an
  // int.
  return (TimeoutSeconds() > 0 ? TimeoutSeconds() : kLongestTimeoutSeconds) * 1000;
}

qint64 TSftpSession::TakeFromLimit(qint64 wanted) {
  TRateLimiter* limit = m_speedLimit.get();
  // No limiter, or nothing wanted, passes the request through unchanged.
  if (limit == nullptr || wanted <= 0) return wanted;
  // Held back, the server is not to blame for the pause; the abort flag is ours to watch.
  const bool waiting = m_watch.WaitingForUser.exchange(true);
  qint64 taken = 0;
  // Returns 0 only when an abort stops the wait; otherwise it returns what Take grants, which may
  // be less than wanted.
  for (;;) {
    if (AbortRequested()) break;
    // A whole block when it comes (or the bucket's fill), not a trickle of crumbs.
    const qint64 ms = limit->MsUntilAvailable(wanted);
    if (ms <= 0) {
      taken = limit->Take(wanted);
      if (taken > 0) break;
    }
    // Sleeps 1 to 50 ms, so an abort is noticed within one slice even under a slow limit.
    QThread::msleep(ulong(qBound<qint64>(1, ms, kAbortSliceMs)));
  }
  // Restarts the watchdog's clock, so the time spent held back is not counted against the server.
  TSftpWatchdog::Touch(m_watch);
  m_watch.WaitingForUser.store(waiting);
  return taken;
}

void TSftpSession::RefundToLimit(qint64 bytes) {
  // Gives back bytes that were taken but not used, so they stay available for the next block.
  if (m_speedLimit && bytes > 0) m_speedLimit->Refund(bytes);
}

bool TSftpSession::AskUser(const std::function<bool()>& ask) {
  // The user's answer may take longer than the time-out, so the watchdog is paused for it and its
  // clock restarted afterwards.
  m_watch.WaitingForUser.store(true);
  const bool answered = ask();
  TSftpWatchdog::Touch(m_watch);
  m_watch.WaitingForUser.store(false);
  return answered;
}

QString TSftpSession::AbsolutePath(const QString& path) const {
  // An empty path means the current folder itself, which may still be empty before StartSftp sets
  // it.
  if (path.isEmpty()) return m_folder;
  const QString joined =
      path.startsWith(QLatin1Char('/'))
          ? path
          : (m_folder.isEmpty() ? QStringLiteral("/") : m_folder) + QLatin1Char('/') + path;
  // A relative path joins the current folder and is cleaned: in "/home/u", "../x" becomes
  // "/home/x"; with no folder yet, "x" becomes "/x".
  return QDir::cleanPath(joined);
}

// ---- Connection

quint8 TSftpSession::Login(const TSessionLoginPolicy& policy) {
  // Only a login may ask the user for passwords and passphrases; a reconnect never does.
  return Connect(true, policy.Attempts, policy.RetryDelay);
}

quint8 TSftpSession::Reconnect(int attempts, int retryDelay) {
  return Connect(false, attempts, retryDelay);
}

quint8 TSftpSession::Connect(bool mayPrompt, int attempts, int retryDelay) {
  m_loginRejected = false;
  // Host, user and port text are checked for line breaks before any of them reaches libssh or the
  // log.
  for (const auto& [value, what] : {std::pair{m_endpoint.Host, QStringLiteral("The host name")},
                                    std::pair{m_endpoint.User, QStringLiteral("The user name")},
                                    std::pair{m_endpoint.Port, QStringLiteral("The port")}}) {
    if (!CheckPath(value, what)) return m_outcome.Result;
  }
  if (m_endpoint.Host.trimmed().isEmpty()) return Fail(QStringLiteral("No host name given"));
  // Zero or negative attempts still connect once.
  const int tries = qMax(1, attempts);
  for (int attempt = 1;; ++attempt) {
    const quint8 result = ConnectOnce(mayPrompt);
    if (result == ftpResultOk || result == ftpResultAborted) return result;
    // Only failures to reach the server may pass; a refused login or key does not.
    const bool final = m_loginRejected || m_connectFailure.IsNull();
    if (final || attempt >= tries) return result;
    // With 3 attempts the log shows "attempt 2 of 3" and then "attempt 3 of 3" between the tries.
    Display("~", QStringLiteral("Retrying in %1 s (attempt %2 of %3)")
                     .arg(retryDelay)
                     .arg(attempt + 1)
                     .arg(tries));
    if (!WaitRetry(retryDelay)) return Aborted();
  }
}

// Waits in 50 ms slices and checks the abort flag once more at the end; false means the wait was
// aborted.
bool TSftpSession::WaitRetry(int seconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < qint64(seconds) * 1000) {
    if (AbortRequested()) return false;
    QThread::msleep(50);
  }
  return !AbortRequested();
}

// Sets the options in a fixed order: the host, the SSH folder, the user's config, then the site's
// explicit port and user, which override the config. It then reads the host, port and user back as
// libssh resolved them, for messages and for the host-key check.
bool TSftpSession::OpenSsh() {
  m_ssh = ssh_new();
  if (m_ssh == nullptr) {
    Fail(QStringLiteral("The SSH library could not start a session"));
    return false;
  }
  const QByteArray host = m_endpoint.Host.trimmed().toUtf8();
  const QByteArray folder = QFile::encodeName(m_options.SshFolder);
  // libssh's own waits (key exchange, login) need a number: none is the longest.
  const long timeout = TimeoutSeconds() > 0 ? TimeoutSeconds() : kLongestTimeoutSeconds;
  ssh_options_set(m_ssh, SSH_OPTIONS_HOST, host.constData());
  if (!m_options.SshFolder.isEmpty())
    ssh_options_set(m_ssh, SSH_OPTIONS_SSH_DIR, folder.constData());
  // The user's config names aliases, ports, users, identities and jump hosts; what the site
  // gives explicitly wins over it, as a command line does over OpenSSH's config.
  const QByteArray config =
      QFile::encodeName(QDir(m_options.SshFolder).filePath(QStringLiteral("config")));
  // The config is read only when an SSH folder is set, and a config libssh rejects fails the
  // connection.
  if (!m_options.SshFolder.isEmpty() && ssh_options_parse_config(m_ssh, config.constData()) != 0) {
    Fail(QStringLiteral("Cannot read %1: %2")
             .arg(QString::fromLocal8Bit(config), FromLibrary(ssh_get_error(m_ssh))));
    return false;
  }
  int process = 0;  // the user's config is read above, and nothing else is read on connect
  ssh_options_set(m_ssh, SSH_OPTIONS_PROCESS_CONFIG, &process);
  if (!m_endpoint.Port.trimmed().isEmpty()) {
    bool ok = false;
    const uint port = m_endpoint.Port.trimmed().toUInt(&ok);
    // "0", "70000" and "x" are rejected before libssh sees them.
    if (!ok || port == 0 || port > 65535) {
      Fail(QStringLiteral("The port %1 is not a port number").arg(m_endpoint.Port));
      return false;
    }
    const int value = int(port);
    ssh_options_set(m_ssh, SSH_OPTIONS_PORT, &value);
  }
  if (!m_endpoint.User.isEmpty()) {
    const QByteArray user = m_endpoint.User.toUtf8();
    ssh_options_set(m_ssh, SSH_OPTIONS_USER, user.constData());
  }
  ssh_options_set(m_ssh, SSH_OPTIONS_TIMEOUT, &timeout);
  // The callbacks are built once per session object and reused by every reconnect; userdata lets
  // the static AskPassphrase reach this session.
  if (!m_libraryCallbacks) {
    m_libraryCallbacks = std::make_unique<ssh_callbacks_struct>();
    *m_libraryCallbacks = {};
    m_libraryCallbacks->userdata = this;
    m_libraryCallbacks->auth_function = &TSftpSession::AskPassphrase;
    ssh_callbacks_init(m_libraryCallbacks.get());
  }
  ssh_set_callbacks(m_ssh, m_libraryCallbacks.get());
  // Every write waits for the server's answer: Nagle's delay on top would cost 40 ms each.
  const int noDelay = 1;
  ssh_options_set(m_ssh, SSH_OPTIONS_NODELAY, &noDelay);
  // The host key is checked here against both files; libssh only orders its algorithms by
  // the keys it knows.
  if (!m_options.OwnKnownHosts.isEmpty()) {
    const QByteArray own = QFile::encodeName(m_options.OwnKnownHosts);
    ssh_options_set(m_ssh, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, own.constData());
  }

  char* resolved = nullptr;
  // A config alias can replace the host name; the resolved name is what messages and known_hosts
  // use.
  if (ssh_options_get(m_ssh, SSH_OPTIONS_HOST, &resolved) == SSH_OK) {
    m_host = QString::fromUtf8(resolved);
    ssh_string_free_char(resolved);
  } else {
    m_host = QString::fromUtf8(host);
  }
  // Stays 22 when libssh cannot report a port.
  unsigned int port = 22;
  ssh_options_get_port(m_ssh, &port);
  m_port = int(port);
  char* user = nullptr;
  if (ssh_options_get(m_ssh, SSH_OPTIONS_USER, &user) == SSH_OK) {
    m_user = QString::fromUtf8(user);
    ssh_string_free_char(user);
  }
  return true;
}

// Each try starts from a clean state: the old connection is dropped and the failure, outcome,
// banner, peer address and proxy flag are cleared.
quint8 TSftpSession::ConnectOnce(bool mayPrompt) {
  Disconnect();
  m_connectFailure = TConnectFailure();
  m_outcome = TSessionOutcome();
  m_systemType.clear();
  m_peerAddress.clear();
  m_throughProxy = false;
  if (!OpenSsh()) return m_outcome.Result;
  const QString where = QStringLiteral("%1:%2").arg(m_host).arg(m_port);
  Display("~", QStringLiteral("Connecting to %1").arg(where));
  // Through a ProxyCommand no socket of the session's own exists, so the FTP-greeting check is
  // skipped.
  if (!OpenSocket()) return m_outcome.Result;
  // The wait for the server's first line counts against the handshake's time-out.
  QElapsedTimer timer;
  timer.start();
  if (m_socket >= 0 && !CheckFirstLine(timer)) return m_outcome.Result;

  // Connecting waits without blocking so the abort flag is seen within a moment.
  ssh_set_blocking(m_ssh, 0);
  int rc = SSH_AGAIN;
  while ((rc = ssh_connect(m_ssh)) == SSH_AGAIN) {
    if (AbortRequested()) {
      Disconnect();
      return Aborted();
    }
    // Leaving on a time-out keeps rc at SSH_AGAIN; "Timeout connecting" then classifies as
    // NoReply, which Connect may retry.
    if (TimeoutSeconds() > 0 && timer.elapsed() > qint64(TimeoutSeconds()) * 1000) break;
    const socket_t fd = ssh_get_fd(m_ssh);
    // No socket yet, for example while a proxy command starts: the loop sleeps briefly and tries
    // again.
    if (fd == SSH_INVALID_SOCKET) {
      QThread::msleep(20);
      continue;
    }
    // Readable is what the key exchange waits for; a connect still under way shows within
    // the short wait too.
    pollfd wait{fd, POLLIN, 0};
    ::poll(&wait, 1, 10);
  }
  if (rc != SSH_OK) {
    const QString text =
        rc == SSH_AGAIN ? QStringLiteral("Timeout connecting") : FromLibrary(ssh_get_error(m_ssh));
    m_connectFailure = FailureFromText(text, TimeoutSeconds());
    Fail(m_connectFailure.Text(m_host, QString::number(m_port)));
    Disconnect();
    return m_outcome.Result;
  }
  // Later calls block again; libssh's time-out and the watchdog bound them.
  ssh_set_blocking(m_ssh, 1);
  // A ProxyCommand's pipe has no address.
  m_peerAddress = TWSocket::PeerAddressOf(qintptr(ssh_get_fd(m_ssh))).toString();
  // Until the login is done; Disconnect stops it before the socket closes.
  m_connectWatch = Watch();
  QString banner = FromLibrary(ssh_get_serverbanner(m_ssh));
  // "SSH-2.0-Name" is shown as "Name".
  if (banner.startsWith(QLatin1String("SSH-2.0-"))) banner = banner.mid(8);
  m_systemType = banner;
  Display("~", QStringLiteral("Connected to %1, %2").arg(where, banner));

  // The host key is checked before any credential is sent.
  if (!CheckHostKey()) {
    Disconnect();
    return m_outcome.Result;
  }
  if (AbortRequested()) {
    Disconnect();
    return Aborted();
  }
  switch (Authenticate(mayPrompt)) {
    case TAuthOutcome::Success:
      break;
    case TAuthOutcome::Denied:
      m_loginRejected = true;
      Fail(QStringLiteral("Login refused for %1 on %2").arg(m_user, where));
      Disconnect();
      return m_outcome.Result;
    case TAuthOutcome::Canceled:
      Disconnect();
      return AbortRequested() ? Aborted() : Fail(QStringLiteral("Login canceled"));
    case TAuthOutcome::Broken:
      // A broken login after the watchdog fired is explained by the abort or the time-out, not by
      // libssh's error.
      if (m_watch.Fired.load() == TSftpWatchdog::kAborted) {
        Disconnect();
        return Aborted();
      }
      if (m_watch.Fired.load() == TSftpWatchdog::kTimedOut) {
        // A login that timed out counts as a failure to reach the server, so Connect may retry it.
        m_connectFailure.Kind = TConnectFailure::TKind::NoReply;
        m_connectFailure.Seconds = TimeoutSeconds();
        Fail(m_connectFailure.Text(m_host, QString::number(m_port)));
        Disconnect();
        return m_outcome.Result;
      }
      Fail(QStringLiteral("Login failed: %1").arg(FromLibrary(ssh_get_error(m_ssh))));
      Disconnect();
      return m_outcome.Result;
  }
  if (!StartSftp()) {
    Disconnect();
    return m_outcome.Result;
  }
  // The connect watchdog stops once SFTP is up; from here each step arms its own.
  m_connectWatch.reset();
  // Every successful connection gets a new id, which Security reports.
  m_connectionId = NewConnectionId();
  m_cipher = FromLibrary(ssh_get_cipher_out(m_ssh));
  // GCM and poly1305 ciphers carry their own integrity check, so only other ciphers show their
  // MAC, as in "aes256-ctr/hmac-sha2-256".
  if (const QString mac = FromLibrary(ssh_get_hmac_out(m_ssh));
      !mac.isEmpty() && !m_cipher.contains(QLatin1String("gcm")) &&
      !m_cipher.contains(QLatin1String("poly1305")))
    m_cipher += QLatin1Char('/') + mac;
  return Succeeded();
}

bool TSftpSession::OpenSocket() {
  // libssh runs the user's ProxyCommand (and ProxyJump, which it turns into one) itself: the
  // name is looked up at the other end of the pipe.
  char* command = nullptr;
  // A ProxyCommand other than "none" means libssh opens the connection itself, so m_socket stays
  // −1.
  if (ssh_options_get(m_ssh, SSH_OPTIONS_PROXYCOMMAND, &command) == SSH_OK && command) {
    const QByteArray proxy(command);
    ssh_string_free_char(command);
    if (!proxy.trimmed().isEmpty() && proxy.trimmed().compare("none", Qt::CaseInsensitive) != 0) {
      m_throughProxy = true;
      return true;
    }
  }
  TTcpConnect connect(m_abort, TimeoutSeconds() * 1000);
  switch (connect.Run(m_host, m_port)) {
    case TTcpConnect::TEnd::Connected:
      break;
    // An aborted or failed connect also drops the SSH session that OpenSsh created.
    case TTcpConnect::TEnd::Aborted:
      Disconnect();
      Aborted();
      return false;
    case TTcpConnect::TEnd::Failed:
      // Keeps the connect failure, which lets Connect retry.
      m_connectFailure = connect.Failure();
      Fail(m_connectFailure.Text(m_host, QString::number(m_port)));
      Disconnect();
      return false;
  }
  // Ours to close: libssh leaves a socket it was given open (Disconnect closes it).
  m_socket = connect.TakeSocket();
  socket_t fd = m_socket;
  // libssh is handed the connected socket; on refusal, Disconnect closes both the session and the
  // socket.
  if (ssh_options_set(m_ssh, SSH_OPTIONS_FD, &fd) != SSH_OK) {
    Fail(QStringLiteral("The SSH library refused the connection: %1")
             .arg(FromLibrary(ssh_get_error(m_ssh))));
    Disconnect();
    return false;
  }
  return true;
}

// Peeks at the server's first line within the handshake's time-out, and stops the connection early
// when the peer talks FTP.
bool TSftpSession::CheckFirstLine(const QElapsedTimer& since) {
  bool aborted = false;
  const QByteArray line =
      PeekFirstLine(m_socket, since, qint64(TimeoutSeconds()) * 1000, m_abort, &aborted);
  if (aborted) {
    Disconnect();
    Aborted();
    return false;
  }
  // An FTP server waits for the client after its greeting, and libssh passes over lines
  // before "SSH-": without this, a site with the wrong protocol would wait the whole time-out.
  if (!LooksLikeFtpReply(line)) return true;
  Fail(QStringLiteral("The server at %1:%2 answers like an FTP server, not SSH: %3")
           .arg(m_host)
           .arg(m_port)
           .arg(EscapedControls(DecodeWireText(line.trimmed()))));
  Disconnect();
  return false;
}

bool TSftpSession::CheckHostKey() {
  // Known keys pass silently, then fingerprints the options trust; every other key goes to the
  // user, and with no question callback it is refused.
  ssh_key raw = nullptr;
  if (ssh_get_server_publickey(m_ssh, &raw) != SSH_OK || raw == nullptr) {
    Fail(QStringLiteral("The server sent no host key"));
    return false;
  }
  const TKey key(raw);
  THostKeyInfo info;
  info.Host = m_host;
  info.Port = QString::number(m_port);
  info.KeyType = THostKeyTrust::KeyType(key.get());
  info.Fingerprint = THostKeyTrust::Fingerprint(key.get());
  // The key's type and fingerprint are kept for Security even when the key is then refused.
  m_hostKeyType = info.KeyType;
  m_hostKeyFingerprint = info.Fingerprint;
  // The user's file as the config names it (UserKnownHostsFile), else the SSH folder's.
  QString userFile = QDir(m_options.SshFolder).filePath(QStringLiteral("known_hosts"));
  char* configured = nullptr;
  if (ssh_options_get(m_ssh, SSH_OPTIONS_KNOWNHOSTS, &configured) == SSH_OK && configured) {
    // An empty configured path keeps the SSH folder's default file.
    if (*configured) userFile = QFile::decodeName(configured);
    ssh_string_free_char(configured);
  }
  // The user's file is read first and the own file last; only the own file is ever written.
  const THostKeyTrust trust({userFile}, m_options.OwnKnownHosts);
  const THostKeyTrust::TVerdict verdict = trust.Check(m_host, m_port, key.get());
  if (verdict.Kind == THostKeyTrust::TVerdict::TKind::Known) return true;
  // The trusted list holds whole "SHA256:…" strings, compared exactly.
  if (m_options.TrustedFingerprints.contains(info.Fingerprint)) {
    Display("~",
            QStringLiteral("Host key %1 %2 trusted as given").arg(info.KeyType, info.Fingerprint));
    return true;
  }
  const bool changed = verdict.Kind == THostKeyTrust::TVerdict::TKind::Changed;
  info.State = changed ? THostKeyInfo::TState::Changed : THostKeyInfo::TState::Unknown;
  info.KnownIn = verdict.KnownIn;
  const QString where = QStringLiteral("%1:%2").arg(m_host).arg(m_port);
  const QString refusal = changed
                              ? QStringLiteral(
                                    "WARNING: the host key of %1 has CHANGED: the server now shows "
                                    "%2 %3, not the key known in %4. Someone may be intercepting "
                                    "the connection; connect only after the server's owner "
                                    "confirms the new key.")
                                    .arg(where, info.KeyType, info.Fingerprint, info.KnownIn)
                              : QStringLiteral("The host key of %1 is not known: %2 %3")
                                    .arg(where, info.KeyType, info.Fingerprint);
  if (!m_callbacks.HostKeyQuestion) {
    Fail(refusal);
    return false;
  }
  TCertificateAnswer answer = TCertificateAnswer::Cancel;
  // The question always counts as answered; Cancel is the default if the callback returns it.
  AskUser([&] {
    answer = m_callbacks.HostKeyQuestion(info);
    return true;
  });
  switch (answer) {
    case TCertificateAnswer::TrustOnce:
      // A changed key is used only once the user has replaced the known one.
      if (changed) break;
      Display("~", QStringLiteral("Host key %1 %2 trusted for this connection")
                       .arg(info.KeyType, info.Fingerprint));
      return true;
    case TCertificateAnswer::TrustAlways: {
      QString error;
      // Check accepts a match in any file, so storing the new key in the own file is enough, even
      // while the user's file still holds the old one.
      if (!trust.TrustAlways(m_host, m_port, key.get(), &error)) {
        Fail(QStringLiteral("Cannot store the host key: %1").arg(error));
        return false;
      }
      Display("~", QStringLiteral("Host key %1 %2 stored in %3")
                       .arg(info.KeyType, info.Fingerprint, m_options.OwnKnownHosts));
      return true;
    }
    case TCertificateAnswer::Cancel:
      break;
  }
  Fail(refusal);
  return false;
}

// libssh calls this for a key's passphrase; −1 gives no passphrase. Prompting is allowed only when
// Authenticate was called from a login.
int TSftpSession::AskPassphrase(const char* prompt, char* buffer, size_t length, int echo,
                                int verify, void* session) {
  Q_UNUSED(verify);
  auto* self = static_cast<TSftpSession*>(session);
  if (!self->m_mayPrompt || !self->m_callbacks.Prompt || length == 0) return -1;
  TSftpPrompt question;
  question.Kind = TSftpPrompt::TKind::Passphrase;
  question.Host = self->m_host;
  question.User = self->m_user;
  question.Question = FromLibrary(prompt);
  question.Echo = echo != 0;
  char* identity = nullptr;
  // Names the key file being tried, so the user knows which passphrase is asked for.
  if (ssh_userauth_publickey_auto_get_current_identity(self->m_ssh, &identity) == SSH_OK &&
      identity != nullptr) {
    question.KeyFile = QFile::decodeName(identity);
    ssh_string_free_char(identity);
  }
  QString answer;
  if (!self->AskUser([&] { return self->m_callbacks.Prompt(question, answer); })) return -1;
  const QByteArray bytes = answer.toUtf8();
  // The answer must fit together with its terminating zero: a buffer of 64 takes at most 63 bytes.
  if (size_t(bytes.size()) >= length) return -1;
  std::memcpy(buffer, bytes.constData(), size_t(bytes.size()) + 1);
  return 0;
}

// Tries in order: no credentials, then publickey (agent and identities), then
// keyboard-interactive, then password. Password is skipped when keyboard-interactive has already
// sent it.
TSftpSession::TAuthOutcome TSftpSession::Authenticate(bool mayPrompt) {
  m_mayPrompt = mayPrompt;
  int rc = ssh_userauth_none(m_ssh, nullptr);
  if (rc == SSH_AUTH_SUCCESS) {
    Display("~", QStringLiteral("Authenticated without credentials"));
    return TAuthOutcome::Success;
  }
  // SSH_AUTH_ERROR means the connection broke rather than a refusal, so no further method is
  // tried.
  if (rc == SSH_AUTH_ERROR) return TAuthOutcome::Broken;
  const int methods = ssh_userauth_list(m_ssh, nullptr);
  if (methods & SSH_AUTH_METHOD_PUBLICKEY) {
    // The agent's keys first, then the identities of the SSH folder and its config.
    rc = ssh_userauth_publickey_auto(m_ssh, nullptr, nullptr);
    if (rc == SSH_AUTH_SUCCESS) {
      Display("~", QStringLiteral("Authenticated with publickey"));
      return TAuthOutcome::Success;
    }
    if (rc == SSH_AUTH_ERROR) return TAuthOutcome::Broken;
  }
  if (AbortRequested()) return TAuthOutcome::Canceled;
  bool passwordUsed = false;
  if (methods & SSH_AUTH_METHOD_INTERACTIVE) {
    const TAuthOutcome outcome = AuthenticateKeyboard(mayPrompt, passwordUsed);
    // A Denied from keyboard-interactive falls through to the password method; any other result
    // ends the login.
    if (outcome != TAuthOutcome::Denied) return outcome;
  }
  if (AbortRequested()) return TAuthOutcome::Canceled;
  if ((methods & SSH_AUTH_METHOD_PASSWORD) && !passwordUsed) return AuthenticatePassword(mayPrompt);
  return TAuthOutcome::Denied;
}

TSftpSession::TAuthOutcome TSftpSession::AuthenticateKeyboard(bool mayPrompt, bool& passwordUsed) {
  // The site's own password wins over one remembered from an earlier prompt.
  const QString known = m_endpoint.Password.isEmpty() ? m_password : m_endpoint.Password;
  int rc = ssh_userauth_kbdint(m_ssh, nullptr, nullptr);
  // At most 16 rounds, so a server that keeps asking cannot hold the login forever.
  for (int round = 0; rc == SSH_AUTH_INFO && round < 16; ++round) {
    const int count = ssh_userauth_kbdint_getnprompts(m_ssh);
    for (int i = 0; i < count; ++i) {
      char echo = 0;
      TSftpPrompt prompt;
      prompt.Kind = TSftpPrompt::TKind::KeyboardInteractive;
      prompt.Host = m_host;
      prompt.User = m_user;
      prompt.Name = FromLibrary(ssh_userauth_kbdint_getname(m_ssh));
      prompt.Instruction = FromLibrary(ssh_userauth_kbdint_getinstruction(m_ssh));
      prompt.Question = FromLibrary(ssh_userauth_kbdint_getprompt(m_ssh, unsigned(i), &echo));
      prompt.Echo = echo != 0;
      QString answer;
      // The site's password answers the server's one password question; anything else
      // (a second factor) is the user's to answer.
      if (!prompt.Echo && !passwordUsed && !known.isEmpty() &&
          prompt.Question.contains(QLatin1String("password"), Qt::CaseInsensitive)) {
        answer = known;
        passwordUsed = true;
      } else if (mayPrompt && m_callbacks.Prompt) {
        if (!AskUser([&] { return m_callbacks.Prompt(prompt, answer); }))
          return TAuthOutcome::Canceled;
        // A password typed by the user is remembered for reconnects; second-factor answers are
        // not.
        if (!prompt.Echo &&
            prompt.Question.contains(QLatin1String("password"), Qt::CaseInsensitive)) {
          m_password = answer;
          passwordUsed = true;
        }
      } else {
        // When no prompt is allowed, any question the password cannot answer refuses the method.
        return TAuthOutcome::Denied;
      }
      const QByteArray bytes = answer.toUtf8();
      if (ssh_userauth_kbdint_setanswer(m_ssh, unsigned(i), bytes.constData()) < 0)
        return TAuthOutcome::Broken;
    }
    rc = ssh_userauth_kbdint(m_ssh, nullptr, nullptr);
  }
  if (rc == SSH_AUTH_SUCCESS) {
    Display("~", QStringLiteral("Authenticated with keyboard-interactive"));
    return TAuthOutcome::Success;
  }
  return rc == SSH_AUTH_ERROR ? TAuthOutcome::Broken : TAuthOutcome::Denied;
}

TSftpSession::TAuthOutcome TSftpSession::AuthenticatePassword(bool mayPrompt) {
  QString password = m_endpoint.Password.isEmpty() ? m_password : m_endpoint.Password;
  if (password.isEmpty()) {
    if (!mayPrompt || !m_callbacks.Prompt) return TAuthOutcome::Denied;
    TSftpPrompt prompt;
    prompt.Host = m_host;
    prompt.User = m_user;
    prompt.Question = QStringLiteral("Password: ");
    if (!AskUser([&] { return m_callbacks.Prompt(prompt, password); }))
      return TAuthOutcome::Canceled;
  }
  const QByteArray bytes = password.toUtf8();
  const int rc = ssh_userauth_password(m_ssh, nullptr, bytes.constData());
  if (rc == SSH_AUTH_SUCCESS) {
    // A prompted password is remembered only when the site gave none, for later reconnects in the
    // same session.
    if (m_endpoint.Password.isEmpty()) m_password = password;
    Display("~", QStringLiteral("Authenticated with password"));
    return TAuthOutcome::Success;
  }
  return rc == SSH_AUTH_ERROR ? TAuthOutcome::Broken : TAuthOutcome::Denied;
}

bool TSftpSession::StartSftp() {
  m_sftp = sftp_new(m_ssh);
  if (m_sftp == nullptr) {
    Fail(QStringLiteral("The server refused SFTP: %1").arg(FromLibrary(ssh_get_error(m_ssh))));
    return false;
  }
  if (sftp_init(m_sftp) != SSH_OK) {
    Fail(QStringLiteral("The server refused SFTP: %1").arg(FromLibrary(ssh_get_error(m_ssh))));
    // The SFTP session is freed here, so Disconnect does not see a half-started one.
    sftp_free(m_sftp);
    m_sftp = nullptr;
    return false;
  }
  // Decides the upload chunk size in Send.
  m_openSshLimits = sftp_extension_supported(m_sftp, "limits@openssh.com", "1") != 0;
  // The server's canonical form of "." is the login folder; without an answer the session starts
  // in "/".
  char* home = sftp_canonicalize_path(m_sftp, ".");
  m_folder = home ? DecodeWireText(QByteArray(home)) : QStringLiteral("/");
  ssh_string_free_char(home);
  Display("~",
          QStringLiteral("SFTP version %1, in %2").arg(sftp_server_version(m_sftp)).arg(m_folder));
  return true;
}

void TSftpSession::Disconnect() {
  // Never leave a watchdog holding a socket number the system may give to someone else.
  m_connectWatch.reset();
  // Clearing the flag here lets the next CheckConnected pass once a new connection is up.
  m_lost = false;
  // The SFTP session is freed before the SSH session it runs on, and the socket this object opened
  // is closed last, since libssh leaves it open.
  if (m_sftp != nullptr) {
    sftp_free(m_sftp);
    m_sftp = nullptr;
  }
  if (m_ssh != nullptr) {
    // Only a live connection gets a proper disconnect message.
    if (ssh_is_connected(m_ssh)) ssh_disconnect(m_ssh);
    ssh_free(m_ssh);
    m_ssh = nullptr;
  }
  if (m_socket >= 0) {
    ::close(m_socket);
    m_socket = -1;
  }
}

quint8 TSftpSession::KeepAlive() {
  if (!CheckConnected()) return m_outcome.Result;
  const auto watch = Watch();
  // A stat of the current folder: one round trip that changes nothing.
  const TAttributes attributes(
      sftp_stat(m_sftp, Encoded(m_folder.isEmpty() ? QStringLiteral(".") : m_folder).constData()));
  if (!attributes) return FailSftp(QStringLiteral("No answer to keep the connection open"));
  return Succeeded();
}

// Only logs when there was a session; it always succeeds.
quint8 TSftpSession::Quit() {
  if (m_ssh != nullptr) Display("~", QStringLiteral("Disconnected"));
  Disconnect();
  return Succeeded();
}

// ---- Folders

quint8 TSftpSession::ChangeFolder(const QString& folder) {
  // The current folder changes only after the server confirms the path is a folder.
  if (!CheckConnected() || !CheckPath(folder, QStringLiteral("The folder name")))
    return m_outcome.Result;
  const auto watch = Watch();
  const QString path = AbsolutePath(folder);
  const TAttributes attributes(sftp_stat(m_sftp, Encoded(path).constData()));
  if (!attributes) return FailSftp(QStringLiteral("Cannot open %1").arg(path));
  if (attributes->type != SSH_FILEXFER_TYPE_DIRECTORY)
    return Fail(QStringLiteral("Cannot open %1: not a folder").arg(path));
  m_folder = path;
  return Succeeded();
}

quint8 TSftpSession::QueryCurrentFolder() {
  if (!CheckConnected()) return m_outcome.Result;
  const auto watch = Watch();
  const QString folder = m_folder.isEmpty() ? QStringLiteral(".") : m_folder;
  // The server resolves "..", "." and links, so m_folder becomes its canonical form.
  char* resolved = sftp_canonicalize_path(m_sftp, Encoded(folder).constData());
  if (resolved == nullptr)
    return FailSftp(QStringLiteral("Cannot tell where %1 leads").arg(folder));
  m_folder = DecodeWireText(QByteArray(resolved));
  ssh_string_free_char(resolved);
  return Succeeded();
}

// Fills one listing item from SFTP attributes. False skips the entry: no name, ".", "..", or a
// name that is unsafe to show or to walk.
bool TSftpSession::FillEntry(const QString& folder, sftp_attributes_struct* attributes,
                             TFTPListItem& item) {
  if (attributes->name == nullptr) return false;
  const QByteArray raw(attributes->name);
  if (raw.isEmpty() || raw == "." || raw == "..") return false;
  const QString name = DecodeWireText(raw);
  // A name with a line break would forge log lines and commands elsewhere, and one with a
  // "/" is no name of this folder at all.
  if (!LineBreakReason(name).isEmpty() || name.contains(QLatin1Char('/'))) {
    Display("!", UnsafeNameText(name));
    return false;
  }
  item.Name = name;
  const char kind = KindLetter(*attributes);
  char permissions[10];
  // Only the low 12 mode bits are used, and they are 0 when the server sent no permissions.
  UnixModeToPermissions(
      kind,
      (attributes->flags & SSH_FILEXFER_ATTR_PERMISSIONS) ? attributes->permissions & 07777 : 0,
      permissions);
  item.Permissions = QString::fromLatin1(permissions, 10);
  const bool ids = attributes->flags & SSH_FILEXFER_ATTR_UIDGID;
  // The server's owner and group names are used when sent, else the numeric ids when the UID/GID
  // flag is set, else empty.
  item.Owner = attributes->owner && *attributes->owner ? QString::fromUtf8(attributes->owner)
               : ids                                   ? QString::number(attributes->uid)
                                                       : QString();
  item.Group = attributes->group && *attributes->group ? QString::fromUtf8(attributes->group)
               : ids                                   ? QString::number(attributes->gid)
                                                       : QString();
  if (attributes->flags & SSH_FILEXFER_ATTR_ACMODTIME) {
    const QDateTime local =
        QDateTime::fromSecsSinceEpoch(ModifiedSeconds(*attributes), Qt::UTC).toLocalTime();
    item.Year = local.date().year();
    item.Month = local.date().month();
    item.Day = local.date().day();
    item.Hour = local.time().hour();
    item.Minute = local.time().minute();
    item.Second = local.time().second();
    item.TimePrecision = TListedTimePrecision::Second;
    item.TimeFromUtc = true;
  }
  const bool sized = attributes->flags & SSH_FILEXFER_ATTR_SIZE;
  // Without a size flag the size is 0 and marked inexact.
  item.Size = sized ? qint64(attributes->size) : 0;
  item.SizeExact = sized;
  switch (attributes->type) {
    case SSH_FILEXFER_TYPE_DIRECTORY:
      item.IsFile = false;
      // Folders carry size −1, marked exact, so callers can tell them from files.
      item.Size = -1;
      item.SizeExact = true;
      break;
    case SSH_FILEXFER_TYPE_SYMLINK: {
      item.IsLink = true;
      const QByteArray path = Encoded(folder + QLatin1Char('/') + name);
      // Each link costs two more round trips, a readlink and a stat that follows the link, taken
      // while the listing is still open.
      if (char* target = sftp_readlink(m_sftp, path.constData())) {
        item.LinkTarget = DecodeWireText(QByteArray(target));
        ssh_string_free_char(target);
      }
      // What the link leads to decides how it is walked; a dangling link stays a link to
      // nothing, listed as a file that cannot be entered.
      const TAttributes target(sftp_stat(m_sftp, path.constData()));
      if (target && target->type == SSH_FILEXFER_TYPE_DIRECTORY) {
        item.IsFile = false;
        item.Size = -1;
        item.SizeExact = true;
      } else if (target) {
        item.IsFile = true;
        const bool targetSized = target->flags & SSH_FILEXFER_ATTR_SIZE;
        item.Size = targetSized ? qint64(target->size) : 0;
        item.SizeExact = targetSized;
      } else {
        item.IsFile = true;
      }
      break;
    }
    default:
      item.IsFile = true;
      break;
  }
  return true;
}

quint8 TSftpSession::ListFolder(const QString& folder, TFTPListItems& items) {
  if (!CheckConnected() || !CheckPath(folder, QStringLiteral("The folder name")))
    return m_outcome.Result;
  const auto watch = Watch();
  const QString path = AbsolutePath(folder);
  // Each step owns its watchdog guard, so a long listing is watched from end to end.
  sftp_dir dir = sftp_opendir(m_sftp, Encoded(path).constData());
  if (dir == nullptr) return FailSftp(QStringLiteral("Cannot list %1").arg(path));
  TFTPListItems listed;
  QByteArray raw;
  bool aborted = false;
  // readdir gives null both at the end and on an error; sftp_dir_eof tells the two apart below.
  while (sftp_attributes next = sftp_readdir(m_sftp, dir)) {
    const TAttributes attributes(next);
    // Each entry proves the server alive, so a long listing is not taken for silence.
    TSftpWatchdog::Touch(m_watch);
    // The server's long lines are kept as the raw listing, each ended by CRLF.
    if (attributes->longname) raw += QByteArray(attributes->longname) + "\r\n";
    auto item = std::make_unique<TFTPListItem>();
    if (FillEntry(path, attributes.get(), *item)) {
      if (item->IsLink) listed.HasLinks = true;
      listed.Add(std::move(item));
    }
    if (AbortRequested()) {
      aborted = true;
      break;
    }
  }
  const bool complete = aborted || sftp_dir_eof(dir);
  if (!complete) {
    FailSftp(QStringLiteral("Cannot list %1").arg(path));
    if (m_sftp) sftp_closedir(dir);
    return m_outcome.Result;
  }
  sftp_closedir(dir);
  if (aborted) return Aborted();
  listed.SetRawListing(raw);
  // The caller's items change only after a complete listing.
  items.TakeFrom(listed);
  m_folder = path;  // the walks name the entries relative to the folder listed
  return Succeeded();
}

quint8 TSftpSession::MakeFolder(const QString& path) {
  if (!CheckConnected() || !CheckPath(path, QStringLiteral("The folder name")))
    return m_outcome.Result;
  const auto watch = Watch();
  const QString absolute = AbsolutePath(path);
  if (sftp_mkdir(m_sftp, Encoded(absolute).constData(), 0755) != SSH_OK)
    return FailSftp(QStringLiteral("Cannot make the folder %1").arg(absolute));
  Display("~", QStringLiteral("Made the folder %1").arg(absolute));
  return Succeeded();
}

quint8 TSftpSession::RemoveFolder(const QString& path) {
  if (!CheckConnected() || !CheckPath(path, QStringLiteral("The folder name")))
    return m_outcome.Result;
  const auto watch = Watch();
  const QString absolute = AbsolutePath(path);
  if (sftp_rmdir(m_sftp, Encoded(absolute).constData()) != SSH_OK)
    return FailSftp(QStringLiteral("Cannot remove the folder %1").arg(absolute));
  Display("~", QStringLiteral("Removed the folder %1").arg(absolute));
  return Succeeded();
}

// ---- Files

quint8 TSftpSession::Delete(const QString& path) {
  if (!CheckConnected() || !CheckPath(path, QStringLiteral("The file name")))
    return m_outcome.Result;
  const auto watch = Watch();
  const QString absolute = AbsolutePath(path);
  if (sftp_unlink(m_sftp, Encoded(absolute).constData()) != SSH_OK)
    return FailSftp(QStringLiteral("Cannot delete %1").arg(absolute));
  Display("~", QStringLiteral("Deleted %1").arg(absolute));
  return Succeeded();
}

quint8 TSftpSession::Rename(const QString& from, const QString& to) {
  if (!CheckConnected() || !CheckPath(from, QStringLiteral("The name")) ||
      !CheckPath(to, QStringLiteral("The new name")))
    return m_outcome.Result;
  const auto watch = Watch();
  const QString source = AbsolutePath(from);
  const QString target = AbsolutePath(to);
  // Plain SFTP rename: a target that exists makes it fail instead of being replaced.
  if (sftp_rename(m_sftp, Encoded(source).constData(), Encoded(target).constData()) != SSH_OK)
    return FailSftp(QStringLiteral("Cannot rename %1 to %2").arg(source, target));
  Display("~", QStringLiteral("Renamed %1 to %2").arg(source, target));
  return Succeeded();
}

quint8 TSftpSession::ChangePermissions(const QString& path, const QString& mode) {
  if (!CheckConnected() || !CheckPath(path, QStringLiteral("The name"))) return m_outcome.Result;
  const auto watch = Watch();
  bool ok = false;
  // The mode is read as octal: "644" gives 0644, while "9", an empty mode or one above 07777 is
  // refused before any request.
  const uint bits = mode.trimmed().toUInt(&ok, 8);
  if (!ok || mode.trimmed().isEmpty() || bits > 07777)
    return Fail(QStringLiteral("%1 is not a permission mode").arg(mode));
  const QString absolute = AbsolutePath(path);
  if (sftp_chmod(m_sftp, Encoded(absolute).constData(), mode_t(bits)) != SSH_OK)
    return FailSftp(QStringLiteral("Cannot change the permissions of %1").arg(absolute));
  Display("~", QStringLiteral("Permissions of %1 set to %2")
                   .arg(absolute)
                   .arg(bits, 3, 8, QLatin1Char('0')));
  return Succeeded();
}

quint8 TSftpSession::FileFacts(const QString& path, TTargetFileFacts& facts) {
  facts = TTargetFileFacts();
  if (!CheckConnected() || !CheckPath(path, QStringLiteral("The file name")))
    return m_outcome.Result;
  const auto watch = Watch();
  const QString absolute = AbsolutePath(path);
  const TAttributes attributes(sftp_stat(m_sftp, Encoded(absolute).constData()));
  if (!attributes) return FailMissing(QStringLiteral("Cannot read the facts of %1").arg(absolute));
  // A size is given only for regular files; a folder or link leaves the default.
  if (attributes->type == SSH_FILEXFER_TYPE_REGULAR && (attributes->flags & SSH_FILEXFER_ATTR_SIZE))
    facts.Size = qint64(attributes->size);
  if (attributes->flags & SSH_FILEXFER_ATTR_ACMODTIME)
    facts.Modified = QDateTime::fromSecsSinceEpoch(ModifiedSeconds(*attributes), Qt::UTC);
  return Succeeded();
}

quint8 TSftpSession::FileSize(const QString& path, qint64& size) {
  size = -1;
  if (!CheckConnected() || !CheckPath(path, QStringLiteral("The file name")))
    return m_outcome.Result;
  const auto watch = Watch();
  const QString absolute = AbsolutePath(path);
  const TAttributes attributes(sftp_stat(m_sftp, Encoded(absolute).constData()));
  if (!attributes) return FailMissing(QStringLiteral("Cannot read the size of %1").arg(absolute));
  // Anything but a regular file with a size fails, and size stays −1.
  if (attributes->type != SSH_FILEXFER_TYPE_REGULAR ||
      !(attributes->flags & SSH_FILEXFER_ATTR_SIZE))
    return Fail(QStringLiteral("The server tells no size for %1").arg(absolute));
  size = qint64(attributes->size);
  return Succeeded();
}

quint8 TSftpSession::SetFileTime(const QString& path, const QDateTime& utc) {
  if (!CheckConnected() || !CheckPath(path, QStringLiteral("The file name")))
    return m_outcome.Result;
  const auto watch = Watch();
  if (!utc.isValid()) return Fail(QStringLiteral("No valid time given"));
  const QString absolute = AbsolutePath(path);
  // Access and modification time get the same whole second; microseconds stay 0.
  timeval times[2] = {};
  times[0].tv_sec = time_t(utc.toSecsSinceEpoch());
  times[1].tv_sec = times[0].tv_sec;
  if (sftp_utimes(m_sftp, Encoded(absolute).constData(), times) != SSH_OK)
    return FailSftp(QStringLiteral("Cannot set the time of %1").arg(absolute));
  return Succeeded();
}

quint8 TSftpSession::Download(const TSessionTransfer& transfer) {
  if (!CheckConnected() || !CheckPath(transfer.RemotePath, QStringLiteral("The file name")))
    return m_outcome.Result;
  const auto watch = Watch();
  if (transfer.LocalPath.isEmpty()) return Fail(QStringLiteral("No local file given"));
  const QString remote = AbsolutePath(transfer.RemotePath);
  // Relative local paths resolve against the process's current folder.
  QString target = QDir::current().absoluteFilePath(transfer.LocalPath);
  // A link is followed as writing into it would: the file it names gets the new content.
  if (const QFileInfo link(target); link.isSymLink() && !link.canonicalFilePath().isEmpty())
    target = link.canonicalFilePath();
  // The file arrives under a marked name and takes the target's place only once it is known
  // to be complete; until then the target stays as it was.
  const QString part = PartFileName(target);
  bool partFromTarget = false;
  // Resuming with no part file but an existing target renames the target to the part name, so its
  // bytes become the beginning: a 10 MB target resumes at offset 10 MB.
  if (transfer.Resume && !QFileInfo::exists(part) && QFileInfo(target).isFile()) {
    QString reason;
    if (!ReplaceFile(target, part, &reason))
      return Fail(QStringLiteral("Unable to rename %1 to %2: %3").arg(target, part, reason));
    partFromTarget = true;
  }
  // Without a resume the download starts at 0, and DownloadTo truncates any old part file.
  const qint64 offset = transfer.Resume ? qMax<qint64>(0, QFileInfo(part).size()) : 0;
  DownloadTo(transfer, remote, part, offset);
  if (m_outcome.Result == ftpResultOk) {
    // The new file keeps the old one's permissions (an executable stays one).
    if (QFileInfo::exists(target)) QFile::setPermissions(part, QFile::permissions(target));
    QString reason;
    if (!ReplaceFile(part, target, &reason))
      return Fail(QStringLiteral("Unable to rename %1 to %2: %3").arg(part, target, reason));
    return m_outcome.Result;
  }
  // Failed: what arrived stays for the next resume; a resumed target goes back to its name.
  const QFileInfo left(part);
  if (left.exists()) {
    // A part file that came from the target goes back to the target's name; an empty part is
    // removed; any other part stays for the next resume.
    if (partFromTarget && !QFileInfo::exists(target))
      ReplaceFile(part, target, nullptr);
    else if (left.size() == 0)
      QFile::remove(part);
  }
  return m_outcome.Result;
}

quint8 TSftpSession::DownloadTo(const TSessionTransfer& transfer, const QString& remote,
                                const QString& part, qint64 offset) {
  TRemoteFile file(sftp_open(m_sftp, Encoded(remote).constData(), O_RDONLY, 0));
  if (file.Get() == nullptr) return FailSftp(QStringLiteral("Cannot open %1").arg(remote));
  // A size the caller knows (from the listing) saves a round trip per file; the reader still
  // finds the end by asking past it, so a file that changed since fails by its size.
  qint64 remoteSize = -1;
  if (transfer.ExpectedSize < 0) {
    // The stat is made only when the caller gave no size, so the folder check runs only then too.
    if (const TAttributes attributes(sftp_fstat(file.Get())); attributes) {
      if (attributes->type == SSH_FILEXFER_TYPE_DIRECTORY)
        return Fail(QStringLiteral("Cannot download %1: it is a folder").arg(remote));
      if (attributes->flags & SSH_FILEXFER_ATTR_SIZE) remoteSize = qint64(attributes->size);
    }
  }
  const qint64 expected = transfer.ExpectedSize >= 0 ? transfer.ExpectedSize : remoteSize;
  // More than the file has is no beginning of it.
  if (expected >= 0 && offset > expected) offset = 0;

  QFile out(part);
  // Unbuffered: the blocks are large already, and a full disk shows at the block it hits.
  if (!out.open(QIODevice::Unbuffered |
                (offset > 0 ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate)))
    return Fail(QStringLiteral("Cannot write %1: %2").arg(part, out.errorString()));
  if (offset > 0) {
    Display("~", QStringLiteral("Resuming %1 at %2").arg(remote).arg(offset));
    if (sftp_seek64(file.Get(), quint64(offset)) != 0)
      return FailSftp(QStringLiteral("Cannot read %1").arg(remote));
  }

  // The reader takes over the file's SFTP session until it is drained or destroyed; no other
  // libssh call may run in between.
  TSftpReader reader(file.Get(), offset, expected, m_watch, ReaderSettings());
  std::vector<char> buffer(kBlock);
  m_transferStarted = QDateTime::currentMSecsSinceEpoch();
  // The first block shows at once, later ones a few times a second.
  QElapsedTimer sinceProgress;
  sinceProgress.start();
  bool reported = false;
  qint64 position = offset;
  for (;;) {
    // The reader's requests stay in flight while the limit holds the file back.
    const qint64 allowed = TakeFromLimit(qint64(buffer.size()));
    // With a buffer of 64 KiB, TakeFromLimit returns 0 only on an abort. Draining first keeps the
    // session usable, unless the reader reports it lost.
    if (allowed == 0) {
      reader.Drain();
      if (reader.Lost()) m_lost = true;
      out.close();
      return Aborted();
    }
    const qint64 got = reader.Read(buffer.data(), allowed);
    // Unused allowance goes back: 64 KiB allowed and 10 KiB got refunds 54 KiB; a failed read (−1)
    // refunds all of it.
    RefundToLimit(allowed - qMax<qint64>(0, got));
    // The reader has already drained on a refusal, so only a lost reader marks the session lost.
    if (got < 0) return FailDownload(reader, remote);
    if (got == 0) break;
    if (!WriteAll(out, buffer.data(), got)) {
      reader.Drain();
      if (reader.Lost()) m_lost = true;
      return Fail(QStringLiteral("Cannot write %1: %2").arg(part, out.errorString()));
    }
    position += got;
    if (AbortRequested()) {
      reader.Drain();
      if (reader.Lost()) m_lost = true;
      out.close();
      return Aborted();
    }
    if (!reported || sinceProgress.elapsed() >= kProgressMs) {
      reported = true;
      ReportProgress(position, position - offset);
      sinceProgress.restart();
    }
  }
  if (!out.flush()) return Fail(QStringLiteral("Cannot write %1: %2").arg(part, out.errorString()));
  out.close();
  ReportProgress(position, position - offset);
  // The reader finds the real end by asking past the expected size, so a file that grew or shrank
  // since its size was taken fails here.
  if (expected >= 0 && position != expected) {
    return Fail(
        position < expected
            ? QStringLiteral("transfer incomplete: %1 of %2 bytes").arg(position).arg(expected)
            : QStringLiteral("transfer too long: %1 of %2 bytes").arg(position).arg(expected));
  }
  Display("~", QStringLiteral("Downloaded %1: %2 bytes").arg(remote).arg(position - offset));
  return Succeeded();
}

quint8 TSftpSession::Upload(const TSessionTransfer& transfer) {
  if (!CheckConnected() || !CheckPath(transfer.RemotePath, QStringLiteral("The file name")))
    return m_outcome.Result;
  QFile in(transfer.LocalPath);
  if (!in.open(QIODevice::ReadOnly))
    return Fail(QStringLiteral("Cannot read %1: %2").arg(transfer.LocalPath, in.errorString()));
  // The file is sent at the size it had when the upload began: a file that changes on the way
  // arrives as neither its old nor its new self, so that fails the upload.
  const qint64 size = in.size();
  // Reads the local file at the writer's offset, seeking only when the file is not already there.
  const TSessionSource source = [&in, &transfer, size](qint64 offset, char* data, qint64 capacity,
                                                       QString* error) -> qint64 {
    qint64 got = -1;
    if (in.pos() == offset || in.seek(offset))
      got = in.read(data, offset >= size ? 1 : qMin(capacity, size - offset));
    if (got < 0) {
      if (error)
        *error = QStringLiteral("Cannot read %1: %2").arg(transfer.LocalPath, in.errorString());
      return -1;
    }
    // For a 100-byte file, a byte at offset 100 fails as "too long … grew"; a 0 at offset 40 fails
    // as "incomplete: 40 of 100 … shrank".
    if ((got == 0 && offset < size) || (got > 0 && offset >= size)) {
      if (error)
        *error = QStringLiteral("%1 (the local file %2 while it was sent)")
                     .arg(offset < size
                              ? QStringLiteral("transfer incomplete: %1 of %2 bytes")
                                    .arg(offset)
                                    .arg(size)
                              : QStringLiteral("transfer too long: more than %1 bytes").arg(size),
                          offset < size ? QStringLiteral("shrank") : QStringLiteral("grew"));
      return -1;
    }
    return got;
  };
  return Send(transfer, size, source);
}

quint8 TSftpSession::UploadFrom(const TSessionTransfer& transfer, const TSessionSource& source) {
  if (!CheckConnected() || !CheckPath(transfer.RemotePath, QStringLiteral("The file name")))
    return m_outcome.Result;
  // The time the other server takes to give its bytes is no silence of this one.
  const TSessionSource paced = [this, &source](qint64 offset, char* data, qint64 capacity,
                                               QString* error) {
    // Time spent waiting on the other server is marked as the program's own, so the watchdog does
    // not blame this server for it.
    m_watch.WaitingForUser.store(true);
    const qint64 got = source(offset, data, capacity, error);
    TSftpWatchdog::Touch(m_watch);
    m_watch.WaitingForUser.store(false);
    return got;
  };
  return Send(transfer, transfer.ExpectedSize, paced);
}

quint8 TSftpSession::Send(const TSessionTransfer& transfer, qint64 sourceSize,
                          const TSessionSource& source) {
  const auto watch = Watch();
  const QString remote = AbsolutePath(transfer.RemotePath);
  const QByteArray name = Encoded(remote);
  qint64 offset = 0;
  if (transfer.Resume) {
    // Resuming starts at the server's current size; a missing file starts at 0, and any other stat
    // failure fails the step.
    const TAttributes attributes(sftp_stat(m_sftp, name.constData()));
    if (attributes && (attributes->flags & SSH_FILEXFER_ATTR_SIZE)) {
      offset = qint64(attributes->size);
      // A server file larger than the source cannot be a prefix of it, so the resume fails before
      // anything is written.
      if (sourceSize >= 0 && offset > sourceSize)
        return Fail(QStringLiteral("Cannot resume %1: the server's file is larger (%2 bytes) "
                                   "than the source (%3 bytes)")
                        .arg(remote)
                        .arg(offset)
                        .arg(sourceSize));
    } else if (!attributes && sftp_get_error(m_sftp) != SSH_FX_NO_SUCH_FILE) {
      return FailSftp(QStringLiteral("Cannot resume %1").arg(remote));
    }
  }
  // Resuming keeps what the server has; a new upload starts the file afresh.
  const int flags = O_WRONLY | O_CREAT | (transfer.Resume ? 0 : O_TRUNC);
  TRemoteFile file(sftp_open(m_sftp, name.constData(), flags, 0644));
  if (file.Get() == nullptr) return FailSftp(QStringLiteral("Cannot write %1").arg(remote));
  if (offset > 0) Display("~", QStringLiteral("Resuming %1 at %2").arg(remote).arg(offset));
  m_transferStarted = QDateTime::currentMSecsSinceEpoch();
  // The first block shows at once, later ones a few times a second.
  QElapsedTimer sinceProgress;
  sinceProgress.start();
  bool reported = false;
  TSftpWriter::TSettings settings;
  settings.Chunk = m_openSshLimits ? kOpenSshWriteChunk : kWriteChunk;
  // Under a limit each write is a bucket's fill, clamped between 8 KiB and the normal chunk: a 4
  // KiB bucket writes 8 KiB, and a 1 MiB bucket writes the normal chunk, 261,120 bytes with the
  // limits extension.
  if (m_speedLimit && m_speedLimit->Limited())
    settings.Chunk = uint32_t(
        qBound<qint64>(kLeastLimitedChunk, m_speedLimit->Capacity(), qint64(settings.Chunk)));
  settings.InFlight = kWritesInFlight;
  settings.TimeoutMs = TimeoutMs();
  TSftpWriter writer(file.Get(), offset, m_abort, m_watch, settings);
  // The bytes are taken from the limit before the source gives them.
  bool heldBackAborted = false;
  // Bytes are taken from the limit before the source is read, and what the source did not give is
  // refunded.
  const TSessionSource limited = [&](qint64 at, char* data, qint64 capacity, QString* error) {
    const qint64 allowed = TakeFromLimit(capacity);
    if (allowed == 0) {
      // Marks this abort as one during a limit wait, since the writer only sees a failed source.
      heldBackAborted = true;
      if (error) *error = QStringLiteral("Aborted");
      return qint64(-1);
    }
    const qint64 got = source(at, data, allowed, error);
    RefundToLimit(allowed - qMax<qint64>(0, got));
    return got;
  };
  // The progress callback reports only bytes the server has confirmed, not bytes sent.
  writer.Run(limited, [&] {
    if (reported && sinceProgress.elapsed() < kProgressMs) return;
    reported = true;
    ReportProgress(offset + writer.Confirmed(), writer.Confirmed());
    sinceProgress.restart();
  });
  if (writer.End() != TSftpWriter::TEnd::Done) {
    if (heldBackAborted) {
      // The writer read the answers still due before it ended.
      if (!writer.Clean()) {
        // A writer that could not read all its answers leaves the session out of step: the socket
        // is shut down and the next step drops it.
        m_lost = true;
        ShutDownSocket();
      }
      return Aborted();
    }
    FailUpload(writer, remote, offset);
    // Answers still due would reach libssh, which rejects them: nothing more is waited for on
    // this connection, and the next step drops it.
    if (!writer.Clean()) ShutDownSocket();
    return m_outcome.Result;
  }
  const qint64 position = writer.Position();
  // Write errors the server reports late show up when the handle closes, so a failed close fails
  // the upload.
  if (!file.Close()) return FailSftp(QStringLiteral("Cannot complete %1").arg(remote));
  ReportProgress(position, position - offset);
  // The server's size is the proof: what it holds, not what was sent.
  const TAttributes attributes(sftp_stat(m_sftp, name.constData()));
  if (!attributes) return FailSftp(QStringLiteral("Cannot check %1").arg(remote));
  const qint64 stored = qint64(attributes->size);
  // Without a size from the caller, the bytes the writer reached are the expected size.
  const qint64 expected = transfer.ExpectedSize >= 0 ? transfer.ExpectedSize : position;
  if (stored != expected) {
    return Fail(
        stored < expected
            ? QStringLiteral("transfer incomplete: %1 of %2 bytes").arg(stored).arg(expected)
            : QStringLiteral("transfer too long: %1 of %2 bytes").arg(stored).arg(expected));
  }
  Display("~", QStringLiteral("Uploaded %1: %2 bytes").arg(remote).arg(position - offset));
  return Succeeded();
}

// ---- Relay source

// A remote file read for another session's upload; see IRemoteReader.
class TSftpSession::TRelayReader final : public IRemoteReader {
 public:
  // Arms the watchdog for the relay reader's whole life.
  TRelayReader(TSftpSession& session, QString remote)
      : m_session(session), m_remote(std::move(remote)), m_watch(session.Watch()) {}
  // Touching the watchdog before the reader is destroyed gives its drain a full time-out; the
  // reader goes before the file, so the answers are read before the handle closes.
  ~TRelayReader() override {
    // What is still due is read within the time-out.
    Busy();
    m_reader.reset();
    m_file.reset();
  }
  TRelayReader(const TRelayReader&) = delete;
  TRelayReader& operator=(const TRelayReader&) = delete;

  // Opens the file at `offset`; false (the step failed) when it cannot.
  bool Open(qint64 offset, qint64 expected) {
    TSftpSession& s = m_session;
    m_file = std::make_unique<TRemoteFile>(
        sftp_open(s.m_sftp, Encoded(m_remote).constData(), O_RDONLY, 0));
    if (m_file->Get() == nullptr) {
      s.FailMissing(QStringLiteral("Cannot open %1").arg(m_remote));
      return false;
    }
    if (const TAttributes attributes(sftp_fstat(m_file->Get()));
        attributes && attributes->type == SSH_FILEXFER_TYPE_DIRECTORY) {
      s.Fail(QStringLiteral("Cannot read %1: it is a folder").arg(m_remote));
      return false;
    }
    if (offset > 0 && sftp_seek64(m_file->Get(), quint64(offset)) != 0) {
      s.FailSftp(QStringLiteral("Cannot read %1").arg(m_remote));
      return false;
    }
    m_reader = std::make_unique<TSftpReader>(m_file->Get(), offset, expected, s.m_watch,
                                             s.ReaderSettings());
    // From here until the next Read the wait is the other server's, not this one's.
    Idle();
    return true;
  }

  qint64 Read(char* data, qint64 capacity) override {
    TSftpSession& s = m_session;
    Busy();
    const qint64 allowed = s.TakeFromLimit(capacity);
    // Under a limit, 0 for a non-zero request means an abort; the reader is drained so the session
    // stays usable.
    if (allowed == 0 && capacity > 0) {
      m_reader->Drain();
      if (m_reader->Lost()) s.m_lost = true;
      s.Aborted();
      return -1;
    }
    const qint64 got = m_reader->Read(data, allowed);
    s.RefundToLimit(allowed - qMax<qint64>(0, got));
    if (got < 0) {
      s.FailDownload(*m_reader, m_remote);
      return -1;
    }
    // The abort flag is checked only after bytes arrive, so the reader's answers are consumed
    // first.
    if (got > 0 && s.AbortRequested()) {
      m_reader->Drain();
      if (m_reader->Lost()) s.m_lost = true;
      s.Aborted();
      return -1;
    }
    Idle();
    return got;
  }
  // The reader's position is the offset of the next byte given out.
  qint64 Position() const override { return m_reader->Position(); }

 private:
  // Between reads the other server is at work: this one is not to blame for the pause.
  void Idle() { m_session.m_watch.WaitingForUser.store(true); }
  // Restarts the silence clock and makes the server accountable again while it is asked for bytes.
  void Busy() {
    TSftpWatchdog::Touch(m_session.m_watch);
    m_session.m_watch.WaitingForUser.store(false);
  }

  TSftpSession& m_session;
  const QString m_remote;
  std::unique_ptr<TSftpWatchdog::TGuard> m_watch;
  std::unique_ptr<TRemoteFile> m_file;
  std::unique_ptr<TSftpReader> m_reader;
};

std::unique_ptr<IRemoteReader> TSftpSession::OpenRead(const QString& path, qint64 offset,
                                                      qint64 expectedSize) {
  // A null result leaves the reason in the session's outcome.
  if (!CheckConnected() || !CheckPath(path, QStringLiteral("The file name"))) return nullptr;
  auto reader = std::make_unique<TRelayReader>(*this, AbsolutePath(path));
  if (!reader->Open(offset, expectedSize)) return nullptr;
  // Clears any outcome left by an earlier step, since opening counts as this step's success.
  Succeeded();
  return reader;
}

TSftpReader::TSettings TSftpSession::ReaderSettings() const {
  TSftpReader::TSettings settings;
  settings.Chunk = kReadChunk;
  settings.InFlight = kReadsInFlight;
  settings.TimeoutMs = TimeoutMs();
  return settings;
}

quint8 TSftpSession::FailDownload(const TSftpReader& reader, const QString& remote) {
  // Names the offset the reader gave out up to, where the transfer stopped.
  const QString what =
      QStringLiteral("Transfer of %1 failed at %2 bytes").arg(remote).arg(reader.Position());
  if (reader.Lost()) m_lost = true;
  // A refusal leaves the session in step, so lost is set only when the reader says so.
  if (reader.Refused()) {
    // The server's words may hold line breaks: they must not forge lines where they show.
    const QString reason = reader.ServerMessage().trimmed().isEmpty()
                               ? StatusText(int(reader.StatusCode()))
                               : EscapedControls(reader.ServerMessage());
    return Fail(QStringLiteral("%1: %2").arg(what, reason));
  }
  // The watchdog's cut, or a connection that is gone, say more than the reader saw.
  if (m_watch.Fired.load() != 0 || m_ssh == nullptr || !ssh_is_connected(m_ssh) ||
      ssh_channel_is_closed(m_sftp->channel) || ssh_channel_is_eof(m_sftp->channel))
    return FailSftp(what);
  return Fail(QStringLiteral("%1: %2").arg(what, reader.Error()));
}

quint8 TSftpSession::FailUpload(const TSftpWriter& writer, const QString& remote, qint64 offset) {
  // The failure offset is where the server refused, else the resume offset plus the bytes the
  // server confirmed.
  const qint64 at = writer.RefusedAt() >= 0 ? writer.RefusedAt() : offset + writer.Confirmed();
  const QString what = QStringLiteral("Transfer of %1 failed at %2 bytes").arg(remote).arg(at);
  if (!writer.Clean()) m_lost = true;
  switch (writer.End()) {
    case TSftpWriter::TEnd::Refused: {
      // The server's words may hold line breaks: they must not forge lines where they show.
      const QString reason = writer.ServerMessage().trimmed().isEmpty()
                                 ? StatusText(int(writer.StatusCode()))
                                 : EscapedControls(writer.ServerMessage());
      return Fail(QStringLiteral("%1: %2").arg(what, reason));
    }
    case TSftpWriter::TEnd::SourceFailed:
      // A source's error names what failed already.
      return Fail(writer.Error().isEmpty() ? QStringLiteral("The source failed") : writer.Error());
    case TSftpWriter::TEnd::Aborted:
      return Aborted();
    default:
      break;
  }
  // The watchdog's cut, or a connection that is gone, say more than the writer saw.
  if (m_watch.Fired.load() != 0 || m_ssh == nullptr || !ssh_is_connected(m_ssh) ||
      ssh_channel_is_closed(m_sftp->channel) || ssh_channel_is_eof(m_sftp->channel))
    return FailSftp(what);
  return Fail(QStringLiteral("%1: %2").arg(what, writer.Error()));
}

// Shuts the socket down without closing it, since libssh still owns the descriptor; pending libssh
// reads then fail at once. Through a ProxyCommand the descriptor is not a socket, so nothing is
// done.
void TSftpSession::ShutDownSocket() {
  if (m_ssh == nullptr) return;
  const socket_t fd = ssh_get_fd(m_ssh);
  struct stat info {};
  if (fd != SSH_INVALID_SOCKET && ::fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode))
    ::shutdown(fd, SHUT_RDWR);
}

// ---- What only some protocols have

TConnectionSecurity TSftpSession::Security() const {
  TConnectionSecurity security;
  security.Connection = m_connectionId;
  security.Connected = LoggedIn();
  // Before login only the connection id and the connected flag are reported.
  if (!security.Connected) return security;
  security.Ssh = true;
  security.ControlEncrypted = true;
  security.DataEncrypted = true;
  security.Protocol = QStringLiteral("SSH-2");
  security.Cipher = m_cipher;
  security.HostKeyType = m_hostKeyType;
  security.HostKeyFingerprint = m_hostKeyFingerprint;
  return security;
}

bool TSftpSession::Offers(TSessionFeature feature) const {
  // SetFileTime is the only optional feature this session offers.
  return feature == TSessionFeature::SetFileTime;
}

// Always fails; any reply list is emptied first.
quint8 TSftpSession::Quote(const QString& line, QStringList* reply) {
  Q_UNUSED(line);
  if (reply) reply->clear();
  return Fail(QStringLiteral("SFTP has no raw commands"));
}
