/*
 * Starts a private sshd for tests on a free loopback port. It prepares fresh host and client keys
 * in a temporary folder, a password user and, optionally, a PAM service of its own, then hands a
 * client the keys, fingerprint and known_hosts line it needs. Start builds everything in order and
 * tries up to three ports; Stop ends the process. SignalConnections uses /proc to find the
 * listener's descendant session processes and kills, stops or resumes them. RunTool and
 * WaitForSshBanner are helpers for running a command and polling a port.
 */
#include "support/SshdServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include "support/TestPaths.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>
#include <cstdio>

namespace testsupport {

namespace {

// sshd names its PAM service after the name it runs under: a link of that name gives the
// tests a service of their own that only asks pam_unix for the password.
const char kPamService[] = "vornalo-test-sshd";

// Does nothing when the file already holds the content, so repeated or parallel runs rarely
// rewrite it. Otherwise it writes a temporary file suffixed with the pid and renames it over the
// path, so a reader sees either the old file or the new one whole.
bool WriteAtomically(const QString& path, const QByteArray& content, QString* error) {
  if (ReadFile(path) == content) return true;
  const QString temp = path + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
  if (!WriteFile(temp, content) ||
      ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
    if (error) *error = QStringLiteral("cannot write %1 (the sshd tests run as root)").arg(path);
    return false;
  }
  return true;
}

// The password user: created once, its password set every time (cheap, and repairs a user
// left by an older run). Parallel tests may race to create it; the second useradd fails and
// the user is there all the same.
bool EnsurePasswordUser(QString* error) {
  const QByteArray name = SshdServer::PasswordUser().toUtf8();
  if (::getpwnam(name.constData()) == nullptr) {
    QString ignored;
    RunTool(QStringLiteral("useradd"),
            {QStringLiteral("--no-create-home"), QStringLiteral("--home-dir"),
             QStringLiteral("/nonexistent"), QStringLiteral("--shell"), QStringLiteral("/bin/sh"),
             SshdServer::PasswordUser()},
            &ignored);
    // Checks for the user again instead of trusting useradd's exit status, so a parallel run that
    // created the user first still counts as success.
    if (::getpwnam(name.constData()) == nullptr) {
      if (error)
        *error = QStringLiteral("cannot create the user %1: %2")
                     .arg(SshdServer::PasswordUser(), ignored);
      return false;
    }
  }
  // chpasswd reads "name:password" lines from stdin. It runs every time, so the password is always
  // the current one.
  return RunTool(QStringLiteral("chpasswd"), {}, error, 30000,
                 name + ':' + SshdServer::Password().toUtf8() + '\n');
}

}  // namespace

// Merged channels put stderr into both the output and the failure text. Any input is written at
// once and stdin is closed, so a tool reading stdin sees end of file. A tool that times out is
// killed. A crash or a non-zero exit code fails with the tool's output.
bool RunTool(const QString& program, const QStringList& arguments, QString* error, int timeoutMs,
             const QByteArray& input, QString* output) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForStarted(10000)) {
    if (error) *error = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
    return false;
  }
  if (!input.isEmpty()) process.write(input);
  process.closeWriteChannel();
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(3000);
    if (error) *error = QStringLiteral("%1 did not finish in time").arg(program);
    return false;
  }
  const QString text = QString::fromUtf8(process.readAll());
  if (output) *output = text;
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    if (error) *error = QStringLiteral("%1 failed: %2").arg(program, text);
    return false;
  }
  return true;
}

// Works like WaitForFtpGreeting but always connects to the loopback address, waits for a line
// starting with "SSH-" and sends nothing back.
bool WaitForSshBanner(quint16 port, int timeoutMs, QString* banner) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (socket.waitForConnected(500)) {
      QByteArray line;
      while (!line.contains('\n') && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(200) && socket.state() != QTcpSocket::ConnectedState) break;
        line += socket.readAll();
      }
      if (line.startsWith("SSH-")) {
        if (banner) *banner = QString::fromUtf8(line).trimmed();
        return true;
      }
    }
    QThread::msleep(50);
  }
  return false;
}

// Returns the user the tests run as, who logs in with the client key. The result is empty when the
// uid has no passwd entry.
QString SshdServer::KeyUser() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QString SshdServer::HostPublicKeyPath() const {
  return m_dir ? QDir(m_dir->path()).filePath(QStringLiteral("host_ed25519.pub")) : QString();
}

// Takes the second blank-separated field of ssh-keygen's listing. The result is empty when the
// tool fails, for example before any Start has made the key.
QString SshdServer::HostKeyFingerprint() const {
  QString output;
  if (!RunTool(QStringLiteral("ssh-keygen"),
               {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"),
                QStringLiteral("-f"), HostPublicKeyPath()},
               nullptr, 30000, {}, &output))
    return {};
  // "256 SHA256:abc... comment (ED25519)"
  return output.section(QLatin1Char(' '), 1, 1);
}

// Keeps the key's type and key fields and drops its comment. It puts the host in brackets followed
// by the port, for example "[host]:40222 ssh-ed25519 <key>".
QString SshdServer::KnownHostsLine() const {
  const QString key = QString::fromUtf8(ReadFile(HostPublicKeyPath())).trimmed();
  return QStringLiteral("[%1]:%2 %3")
      .arg(Host())
      .arg(m_port)
      .arg(key.section(QLatin1Char(' '), 0, 1));
}

void SshdServer::CutConnections() const {
  SignalConnections(SIGKILL);
}

void SshdServer::PauseConnections(bool pause) const {
  SignalConnections(pause ? SIGSTOP : SIGCONT);
}

// Reads each /proc/<pid>/stat once into a map from pid to parent, then walks every process's
// ancestors. A process with the listener among its ancestors gets the signal; the listener itself
// does not. Nothing happens while sshd is not running.
void SshdServer::SignalConnections(int signal) const {
  const qint64 listener = m_process.ProcessId();
  if (listener == 0) return;
  // Parents of every process, to find the listener's descendants.
  QHash<qint64, qint64> parents;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const qint64 pid = entry.toLongLong(&number);
    if (!number) continue;
    const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) continue;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() > 1) parents.insert(pid, fields[1].toLongLong());
  }
  for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
    // The walk stops at pid 1, or at a pid missing from the map, which reads as 0 (for example a
    // process that ended between reads).
    for (qint64 up = it.value(); up > 1; up = parents.value(up, 0)) {
      if (up == listener) {
        ::kill(pid_t(it.key()), signal);
        break;
      }
    }
  }
}

// Copies the client key pair into `folder` with owner-only modes, replacing any old copies, and
// writes a known_hosts file holding this server's line. Returns false when a copy fails.
bool SshdServer::WriteClientSshFolder(const QString& folder) const {
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  for (const QString& name : {QStringLiteral("id_ed25519"), QStringLiteral("id_ed25519.pub")}) {
    const QString copy = QDir(folder).filePath(name);
    QFile::remove(copy);
    if (!QFile::copy(QDir(ClientSshFolder()).filePath(name), copy)) return false;
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  }
  return WriteFile(QDir(folder).filePath(QStringLiteral("known_hosts")),
                   KnownHostsLine().toUtf8() + '\n');
}

QString SshdServer::ClientSshFolder() const {
  return m_dir ? QDir(m_dir->path()).filePath(QStringLiteral("client")) : QString();
}

QString SshdServer::ClientKeyPath() const {
  return QDir(ClientSshFolder()).filePath(QStringLiteral("id_ed25519"));
}

// Steps run in order: check the tools, set up the user, then make the folder, the keys,
// authorized_keys and the optional PAM link, and only then start sshd. A failing step returns
// false.
bool SshdServer::Start(const Options& options, QString* error) {
  Stop();
  const QString sshd = QStringLiteral("/usr/sbin/sshd");
  if (!QFile::exists(sshd)) {
    if (error) *error = QStringLiteral("sshd is not installed (Debian package openssh-server)");
    return false;
  }
  const QString sftpServer = QStringLiteral("/usr/lib/openssh/sftp-server");
  if (!QFile::exists(sftpServer)) {
    if (error)
      *error = QStringLiteral("sftp-server is not installed (Debian package openssh-sftp-server)");
    return false;
  }
  if (!EnsurePasswordUser(error)) return false;
  m_dir = MakeTempDir(QStringLiteral("sshd"));
  if (!m_dir) {
    if (error) *error = QStringLiteral("cannot create a temporary folder");
    return false;
  }
  const QDir dir(m_dir->path());
  // The password user must reach and write the root.
  QFile::setPermissions(m_dir->path(), QFile::Permissions(0x7755));
  m_root = dir.filePath(QStringLiteral("root"));
  dir.mkpath(m_root);
  QFile::setPermissions(m_root, QFile::Permissions(0x7777));
  dir.mkpath(ClientSshFolder());
  QFile::setPermissions(ClientSshFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // sshd's privilege separation wants its empty folder.
  QDir().mkpath(QStringLiteral("/run/sshd"));

  const QString hostKey = dir.filePath(QStringLiteral("host_ed25519"));
  if (!RunTool(QStringLiteral("ssh-keygen"),
               {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                QStringLiteral("-N"), QString(), QStringLiteral("-C"),
                QStringLiteral("vornalo-test-host"), QStringLiteral("-f"), hostKey},
               error) ||
      !RunTool(QStringLiteral("ssh-keygen"),
               {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                QStringLiteral("-N"), QString(), QStringLiteral("-C"),
                QStringLiteral("vornalo-test-client"), QStringLiteral("-f"), ClientKeyPath()},
               error)) {
    return false;
  }
  const QString authorizedKeys = dir.filePath(QStringLiteral("authorized_keys"));
  // The client's public key becomes the only authorized key.
  WriteFile(authorizedKeys, ReadFile(ClientKeyPath() + QStringLiteral(".pub")));

  QString program = sshd;
  if (options.pam) {
    if (!WriteAtomically(QStringLiteral("/etc/pam.d/") + QLatin1String(kPamService),
                         "auth required pam_unix.so\naccount required pam_permit.so\n"
                         "session required pam_permit.so\npassword required pam_deny.so\n",
                         error)) {
      return false;
    }
    // The link sits in the temporary folder, so sshd runs under the service's name and the link
    // goes away with the folder.
    program = dir.filePath(QLatin1String(kPamService));
    QFile::link(sshd, program);
  }

  const QString logFile = dir.filePath(QStringLiteral("log.txt"));
  QString lastError;
  // The port from FreeLocalPort can be taken before sshd binds it, so up to three ports are tried.
  // After each failed try the log is kept for the message and the process is stopped.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const quint16 port = FreeLocalPort();
    // With no custom subsystem, "-d" makes the stock sftp-server start in m_root; a custom command
    // gets no such flag.
    QStringList config{
        QStringLiteral("Port %1").arg(port),
        QStringLiteral("ListenAddress 127.0.0.1"),
        QStringLiteral("HostKey %1").arg(hostKey),
        QStringLiteral("PidFile none"),
        QStringLiteral("StrictModes no"),
        QStringLiteral("PermitRootLogin yes"),
        QStringLiteral("AuthorizedKeysFile %1").arg(authorizedKeys),
        QStringLiteral("PubkeyAuthentication yes"),
        QStringLiteral("PasswordAuthentication yes"),
        QStringLiteral("PermitEmptyPasswords no"),
        options.pam ? QStringLiteral("UsePAM yes") : QStringLiteral("UsePAM no"),
        options.pam ? QStringLiteral("KbdInteractiveAuthentication yes")
                    : QStringLiteral("KbdInteractiveAuthentication no"),
        QStringLiteral("MaxAuthTries 20"),
        QStringLiteral("MaxStartups 50"),
        QStringLiteral("LogLevel VERBOSE"),
        QStringLiteral("PrintMotd no"),
        QStringLiteral("X11Forwarding no"),
        options.sftpSubsystem.isEmpty()
            ? QStringLiteral("Subsystem sftp %1 -d %2").arg(sftpServer, m_root)
            : QStringLiteral("Subsystem sftp %1").arg(options.sftpSubsystem),
    };
    // Extra lines go last. Since sshd uses the first value it reads for most keywords, they can
    // add options but cannot override the ones above.
    config << options.extraConfig;
    const QString configFile = dir.filePath(QStringLiteral("sshd_config"));
    WriteFile(configFile, (config.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // "-D" keeps sshd in the foreground as ServerProcess's child, and "-e" sends its log to stderr
    // and so into log.txt. A program that fails to start ends Start without further attempts.
    if (!m_process.Start(
            program, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), configFile},
            logFile, error)) {
      return false;
    }
    // The banner shows sshd is listening on this port; only then is m_port set.
    if (WaitForSshBanner(port, 5000)) {
      m_port = port;
      return true;
    }
    lastError = m_process.LogText();
    m_process.Stop();
  }
  if (error) *error = QStringLiteral("sshd did not come up:\n") + lastError;
  return false;
}

void SshdServer::Stop() {
  m_process.Stop();
  // Zeroing m_port makes KnownHostsLine show port 0 until the next Start. The temporary folder
  // stays until then.
  m_port = 0;
}

QString SshdServer::LogText() const {
  return m_process.LogText();
}

}  // namespace testsupport
