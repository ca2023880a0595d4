/*
 * Brings up a private dbus-daemon and GNOME Keyring's Secret Service under a temporary folder, and
 * points this process's HOME, XDG folders and session bus address into it. Start works in a fixed
 * order. It first makes the folder and sets the environment, then writes the bus config and starts
 * dbus-daemon, waits for its socket file and exports the bus address. It then starts the keyring
 * daemon, feeds it the password on standard input, and polls until the bus reports an owner for
 * the secrets name. Stop ends both processes and removes the folder. Lock and SecretTool run tools
 * through RunBounded on the bus Start exported. UseDeadSessionBus sets up the same environment
 * with a bus socket that refuses connections.
 */
#include "support/TestKeyring.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <csignal>
#include <cstring>

#include "support/TestPaths.h"

namespace testsupport {
namespace {

// Both startup waits in Start share this budget. One deadline starts after dbus-daemon is
// launched, so the socket wait and the Secret Service wait together get at most 15 s.
constexpr int kStartMs = 15000;

// Each folder is made under `folder` with owner-only permissions and exported as a full path. For
// example, "/tmp/keyring-ab12" gives HOME "/tmp/keyring-ab12/home" and XDG_RUNTIME_DIR
// "/tmp/keyring-ab12/run". Children started later inherit these values.
void PointHomeInto(const QString& folder) {
  const auto set = [&folder](const char* name, const QString& sub) {
    const QString path = folder + QLatin1Char('/') + sub;
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv(name, QFile::encodeName(path));
  };
  set("HOME", QStringLiteral("home"));
  set("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
  set("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
  set("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
  set("XDG_RUNTIME_DIR", QStringLiteral("run"));
  // No X11 autolaunch of another bus behind the test's back.
  qunsetenv("DISPLAY");
}

// Runs `program` to its end within `timeoutMs`; its standard output, or a null string.
QString RunBounded(const QString& program, const QStringList& arguments, int timeoutMs,
                   QString* error) {
  // A missing program is reported with install advice instead of being left to QProcess's own
  // start failure.
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) {
    *error = QStringLiteral("%1 is not installed (run scripts/install-deps)").arg(program);
    return {};
  }
  QProcess process;
  // Standard input is the null device, so a tool that reads input sees end of file instead of
  // blocking until the timeout.
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(path, arguments);
  // On timeout the child is killed and reaped, with up to 3 s more, before returning, so no child
  // outlives the call.
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(3000);
    *error = QStringLiteral("%1 did not finish in time").arg(program);
    return {};
  }
  // A crash counts as failure even when its exit code reads 0.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    *error = QStringLiteral("%1 failed (%2): %3")
                 .arg(program)
                 .arg(process.exitCode())
                 .arg(QString::fromUtf8(process.readAllStandardError()).trimmed());
    return {};
  }
  const QString out = QString::fromUtf8(process.readAllStandardOutput());
  // A successful run with no output gives an empty but non-null string, so callers can tell
  // failure (null, with `error` set) from success by isNull alone.
  return out.isNull() ? QStringLiteral("") : out;
}

bool SecretServiceOwned(QString* error) {
  // Asks the bus daemon whether any connection owns org.freedesktop.secrets. The printed reply
  // holds "boolean true" once the keyring daemon has claimed that name.
  const QString reply = RunBounded(
      QStringLiteral("dbus-send"),
      {QStringLiteral("--session"), QStringLiteral("--print-reply"),
       QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
       QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
       QStringLiteral("string:org.freedesktop.secrets")},
      3000, error);
  // `error` is filled here only when RunBounded left it empty, so callers pass an empty string;
  // the loop in Start clears it before each call.
  if (error->isEmpty() && !reply.contains(QStringLiteral("boolean true"))) {
    *error = QStringLiteral("the bus says: %1").arg(reply.simplified());
  }
  return reply.contains(QStringLiteral("boolean true"));
}

}  // namespace

TestKeyring::~TestKeyring() {
  Stop();
}

QString TestKeyring::Home() const {
  // Home and BusAddress both depend on m_dir, which exists only between Start and Stop; outside
  // that they return null strings.
  return m_dir ? m_dir->path() + QStringLiteral("/home") : QString();
}

QString TestKeyring::BusAddress() const {
  return m_dir ? QStringLiteral("unix:path=%1/bus").arg(m_dir->path()) : QString();
}

bool TestKeyring::Start(QString* error) {
  // Any earlier run is torn down first, so calling Start again gives a fresh folder, bus and
  // keyring.
  Stop();
  m_dir = MakeTempDir(QStringLiteral("keyring"));
  const QString root = m_dir->path();
  // The environment is redirected before either daemon starts, because both inherit it.
  PointHomeInto(root);
  const QString config = root + QStringLiteral("/bus.conf");
  // The bus listens only on the socket inside the folder and uses EXTERNAL authentication. It
  // allows every send, receive and name ownership, so the keyring daemon can claim its name.
  const QByteArray busConfig =
      "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
      "<busconfig><type>session</type><listen>" +
      BusAddress().toUtf8() +
      "</listen><auth>EXTERNAL</auth>"
      "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
      "<allow own=\"*\"/>"
      "</policy></busconfig>\n";
  if (!WriteFile(config, busConfig)) {
    *error = QStringLiteral("cannot write %1").arg(config);
    return false;
  }
  if (!m_bus.Start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--nosyslog")},
                   root + QStringLiteral("/bus.log"), error)) {
    return false;
  }
  const QDeadlineTimer deadline(kStartMs);
  // The socket file appears once dbus-daemon listens. The loop stops early if the daemon has
  // exited, so a broken config fails at once instead of after 15 s.
  while (!QFileInfo::exists(root + QStringLiteral("/bus")) && !deadline.hasExpired()) {
    if (!m_bus.IsRunning()) break;
    QThread::msleep(20);
  }
  if (!QFileInfo::exists(root + QStringLiteral("/bus"))) {
    *error = QStringLiteral("dbus-daemon did not come up: %1").arg(m_bus.LogText());
    return false;
  }
  // This is set only after the socket exists, so the keyring daemon and every dbus-send below
  // reach this bus.
  qputenv("DBUS_SESSION_BUS_ADDRESS", BusAddress().toUtf8());

  // The keyring daemon in the foreground, as our child: it reads the login password from its
  // standard input, creates the login keyring under XDG_DATA_HOME and unlocks it.
  const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
  if (daemon.isEmpty()) {
    *error = QStringLiteral("gnome-keyring-daemon is not installed (run scripts/install-deps)");
    return false;
  }
  m_keyring = std::make_unique<QProcess>();
  // Standard output truncates keyring.log and standard error appends to it, so both streams land
  // in the one file read back on failure.
  m_keyring->setStandardOutputFile(root + QStringLiteral("/keyring.log"));
  m_keyring->setStandardErrorFile(root + QStringLiteral("/keyring.log"), QIODevice::Append);
  // This runs in the child before exec: the kernel sends SIGKILL to the daemon when its parent
  // dies, so a crashed test leaves no keyring daemon behind.
  m_keyring->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
  m_keyring->start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                            QStringLiteral("--components=secrets")});
  if (!m_keyring->waitForStarted(kStartMs)) {
    *error = QStringLiteral("gnome-keyring-daemon did not start: %1").arg(m_keyring->errorString());
    return false;
  }
  // Written out before the channel closes: nothing runs the event loop here to do it later.
  m_keyring->write(Password().toUtf8());
  m_keyring->waitForBytesWritten(kStartMs);
  m_keyring->closeWriteChannel();
  QString lastError;
  // Polls every 50 ms until the secrets name has an owner, the daemon exits or the shared deadline
  // passes. lastError keeps only the latest attempt's reason for the message below.
  while (!deadline.hasExpired()) {
    if (m_keyring->state() != QProcess::Running) break;
    lastError.clear();
    if (SecretServiceOwned(&lastError)) return true;
    QThread::msleep(50);
  }
  QFile log(root + QStringLiteral("/keyring.log"));
  log.open(QIODevice::ReadOnly);
  *error = QStringLiteral("the Secret Service did not appear on the test bus (%1; daemon %2): %3")
               .arg(lastError,
                    m_keyring->state() == QProcess::Running ? QStringLiteral("running")
                                                            : QStringLiteral("ended"),
                    QString::fromUtf8(log.readAll()));
  return false;
}

QString TestKeyring::StartOrSayWhyNot() {
  QString error;
  // A failed Start normally sets the error; the fallback text keeps an empty result meaning
  // success only.
  if (!Start(&error) && error.isEmpty()) error = QStringLiteral("the test keyring did not start");
  return error;
}

void TestKeyring::Stop() {
  if (m_keyring) {
    // SIGTERM first, then SIGKILL if the daemon is still running after 3 s.
    m_keyring->terminate();
    if (!m_keyring->waitForFinished(3000)) {
      m_keyring->kill();
      m_keyring->waitForFinished(3000);
    }
    m_keyring.reset();
  }
  // Both processes are stopped before m_dir.reset removes the folder that holds their socket and
  // logs.
  m_bus.Stop();
  m_dir.reset();
}

bool TestKeyring::Lock(QString* error) {
  const QString reply = RunBounded(
      QStringLiteral("dbus-send"),
      {QStringLiteral("--session"), QStringLiteral("--print-reply"),
       QStringLiteral("--dest=org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
       QStringLiteral("org.freedesktop.Secret.Service.Lock"),
       QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")},
      10000, error);
  // A null reply means dbus-send itself failed, and RunBounded has already set `error`.
  if (reply.isNull()) return false;
  // The Lock reply names the objects that were locked, so a reply without the login collection
  // means it stayed unlocked.
  if (!reply.contains(QStringLiteral("/org/freedesktop/secrets/collection/login"))) {
    *error = QStringLiteral("the keyring did not lock: %1").arg(reply.simplified());
    return false;
  }
  return true;
}

QString TestKeyring::SecretTool(const QStringList& arguments, QString* error) const {
  return RunBounded(QStringLiteral("secret-tool"), arguments, 10000, error);
}

void UseDeadSessionBus(const QString& folder) {
  PointHomeInto(folder);
  // A socket file nobody listens on: connecting is refused at once.
  const QByteArray path = QFile::encodeName(folder + QStringLiteral("/dead-bus"));
  // Binding creates the socket file. Closing it without ever listening leaves a path where
  // connecting is refused, rather than a missing path.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path was zeroed and at most its size minus one bytes are copied, so the path stays
  // NUL-terminated even when cut short.
  std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
  ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  ::close(fd);
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
}

}  // namespace testsupport
