/*
 * Starts vsftpd on a loopback port for FTP tests, with logins checked by a PAM service of its own.
 * Start installs the PAM files under /etc and lays out a temporary folder with a writable root and
 * an empty privilege-separation folder. It then tries up to three times to write a config with a
 * new port and passive range, launch vsftpd and wait until it answers. TLS modes add a self-signed
 * certificate made for the run. LogText joins the process log with vsftpd's own log for error
 * messages, and m_port is non-zero only while a started server has answered.
 */
#include "support/VsftpdServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QTcpSocket>
#include <QThread>

#include "support/TestPaths.h"

#include <cstdio>

namespace testsupport {

namespace {

// The same name is used for the file under /etc/pam.d and for pam_service_name in the config, so
// the two must match.
const char kPamService[] = "vornalo-test-vsftpd";

// Logins are virtual users checked by a PAM service of our own against a password file that
// holds the launcher's one user. Written atomically, since parallel tests may do it at once.
bool InstallPamService(QString* error) {
  const QString passwords = QStringLiteral("/etc/vornalo-test-vsftpd.passwd");
  // crypt(3) SHA-512 hash of VsftpdServer::Password().
  const QByteArray passwordFile =
      VsftpdServer::User().toUtf8() +
      ":$6$vornalotest$95BhSf.XfXZTiBiVc27J2buO2nh5Ytl0eJ016p1v0O4AmAuOtHy5OQR15geihcnwydxBfI0."
      "LaD62K1n0L.DS0\n";
  const QByteArray pam = "auth required pam_pwdfile.so pwdfile=" + passwords.toUtf8() +
                         "\naccount required pam_permit.so\n";
  const auto install = [error](const QString& path, const QByteArray& content) {
    // Writing is skipped when the file already holds the same bytes, so repeated and parallel runs
    // leave it alone.
    if (ReadFile(path) == content) return true;
    // The temp name carries this process's pid so parallel processes never share a temp file.
    // rename then swaps it in as one step, so readers never see half a file.
    const QString temp = path + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    if (!WriteFile(temp, content) ||
        ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
      if (error)
        *error = QStringLiteral("cannot write %1 (the vsftpd tests run as root)").arg(path);
      return false;
    }
    return true;
  };
  // The module is checked first, so a missing package gives a clear message instead of failed
  // logins later.
  if (!QFile::exists(QStringLiteral("/lib/x86_64-linux-gnu/security/pam_pwdfile.so")) &&
      !QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/security/pam_pwdfile.so"))) {
    if (error) *error = QStringLiteral("pam_pwdfile is missing (Debian package libpam-pwdfile)");
    return false;
  }
  // Because of short-circuiting, the PAM service file is written only after the password file is
  // in place.
  return install(passwords, passwordFile) &&
         install(QStringLiteral("/etc/pam.d/") + QLatin1String(kPamService), pam);
}

}  // namespace

namespace {

// A self-signed certificate and its key, made with openssl for this run.
// Implicit TLS sends no greeting in plain: a connection accepted is all that shows.
bool WaitForListening(const QString& host, quint16 port, int timeoutMs) {
  // A try that starts just before the deadline can still wait its full 500 ms, so the call may run
  // slightly past `timeoutMs`.
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(host), port);
    if (socket.waitForConnected(500)) return true;
    QThread::msleep(50);
  }
  return false;
}

}  // namespace

QString VsftpdServer::CertificateFingerprint() const {
  return CertificateFingerprintOf(m_certificate);
}

bool VsftpdServer::Start(const Options& options, QString* error) {
  // Any earlier server is stopped first; the new m_dir below also removes the previous folder.
  Stop();
  if (!InstallPamService(error)) return false;
  m_dir = MakeTempDir(QStringLiteral("vsftpd"));
  if (!m_dir) {
    if (error) *error = QStringLiteral("cannot create a temporary folder");
    return false;
  }
  const QDir dir(m_dir->path());
  // vsftpd insists that the folders above its chroot are reachable and the empty folder of
  // its privilege separation is owned by root and not writable by others.
  QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                           QFile::ExeGroup);
  m_root = dir.filePath(QStringLiteral("root"));
  const QString empty = dir.filePath(QStringLiteral("empty"));
  dir.mkpath(m_root);
  dir.mkpath(empty);
  QFile::setPermissions(m_root, QFile::Permissions(0x7777));  // anonymous writes as user ftp
  QFile::setPermissions(empty, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                   QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                   QFile::ExeGroup);
  const QString logFile = dir.filePath(QStringLiteral("log.txt"));
  const QString vsftpLog = dir.filePath(QStringLiteral("vsftpd.log"));

  // Only the last attempt's log is kept for the final error.
  QString lastError;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Each attempt takes a new port, because the port FreeLocalPort found can be taken before
    // vsftpd binds it.
    const quint16 port = FreeLocalPort();
    // bounded(40000) gives 0 to 39999, so the range starts between 20000 and 59999 and spans 51
    // ports; for example 31234 gives 31234 to 31284. The random start keeps parallel servers from
    // sharing passive ports.
    const int pasvMin = 20000 + QRandomGenerator::global()->bounded(40000);
    // Exactly one of listen and listen_ipv6 is YES, with a matching loopback address for the
    // chosen family.
    QStringList config{
        options.ipv6 ? QStringLiteral("listen=NO") : QStringLiteral("listen=YES"),
        options.ipv6 ? QStringLiteral("listen_ipv6=YES") : QStringLiteral("listen_ipv6=NO"),
        options.ipv6 ? QStringLiteral("listen_address6=::1")
                     : QStringLiteral("listen_address=127.0.0.1"),
        QStringLiteral("listen_port=%1").arg(port),
        QStringLiteral("background=NO"),
        QStringLiteral("anonymous_enable=NO"),
        QStringLiteral("local_enable=YES"),
        QStringLiteral("guest_enable=YES"),
        QStringLiteral("guest_username=ftp"),
        QStringLiteral("virtual_use_local_privs=YES"),
        QStringLiteral("pam_service_name=%1").arg(QLatin1String(kPamService)),
        QStringLiteral("local_root=%1").arg(m_root),
        QStringLiteral("chroot_local_user=YES"),
        QStringLiteral("allow_writeable_chroot=YES"),
        QStringLiteral("write_enable=YES"),
        QStringLiteral("local_umask=022"),
        QStringLiteral("ftp_username=ftp"),
        QStringLiteral("secure_chroot_dir=%1").arg(empty),
        QStringLiteral("seccomp_sandbox=NO"),
        QStringLiteral("isolate=NO"),
        QStringLiteral("isolate_network=NO"),
        QStringLiteral("pasv_enable=YES"),
        QStringLiteral("pasv_min_port=%1").arg(pasvMin),
        QStringLiteral("pasv_max_port=%1").arg(pasvMin + 50),
        QStringLiteral("connect_from_port_20=NO"),
        QStringLiteral("xferlog_enable=YES"),
        QStringLiteral("vsftpd_log_file=%1").arg(vsftpLog),
        QStringLiteral("log_ftp_protocol=YES"),
        QStringLiteral("max_per_ip=0"),
        QStringLiteral("max_clients=0"),
        QStringLiteral("ftpd_banner=vsftpd test server ready."),
    };
    if (options.promiscuous) {
      config << QStringLiteral("pasv_promiscuous=YES") << QStringLiteral("port_promiscuous=YES");
    }
    if (options.tls != Options::Tls::None) {
      // The certificate is remade on each attempt, and a failure here returns at once without
      // another try.
      if (!MakeSelfSignedCertificate(dir.path(), error)) return false;
      m_certificate = dir.filePath(QStringLiteral("cert.pem"));
      config
          << QStringLiteral("ssl_enable=YES")
          << QStringLiteral("rsa_cert_file=%1").arg(m_certificate)
          << QStringLiteral("rsa_private_key_file=%1").arg(dir.filePath(QStringLiteral("key.pem")))
          << QStringLiteral("force_local_logins_ssl=YES")
          << QStringLiteral("force_local_data_ssl=YES") << QStringLiteral("require_ssl_reuse=YES")
          << QStringLiteral("ssl_ciphers=HIGH");
      if (options.tls == Options::Tls::Implicit) config << QStringLiteral("implicit_ssl=YES");
    }
    // Caller lines come after every generated line.
    config << options.extraConfig;
    const QString configFile = dir.filePath(QStringLiteral("vsftpd.conf"));
    WriteFile(configFile, (config.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // A launch failure returns at once; only a server that started but never answered is retried.
    if (!m_process.Start(QStringLiteral("/usr/sbin/vsftpd"), {configFile}, logFile, error)) {
      return false;
    }
    m_host = options.ipv6 ? QStringLiteral("::1") : QStringLiteral("127.0.0.1");
    const bool up = options.tls == Options::Tls::Implicit
                        ? WaitForListening(m_host, port, 5000)
                        : WaitForFtpGreeting(port, 5000, nullptr, m_host);
    if (up) {
      m_port = port;
      return true;
    }
    // The log is read before Stop, while this attempt's output is still there.
    lastError = LogText();
    m_process.Stop();
  }
  // After three failed attempts the message holds the last attempt's log.
  if (error) *error = QStringLiteral("vsftpd did not come up:\n") + lastError;
  return false;
}

void VsftpdServer::Stop() {
  m_process.Stop();
  // m_dir is kept, so LogText can still read vsftpd.log after a stop.
  m_port = 0;
}

QString VsftpdServer::LogText() const {
  QString text = m_process.LogText();
  // vsftpd.log is added only while the temporary folder exists.
  if (m_dir) {
    QFile file(QDir(m_dir->path()).filePath(QStringLiteral("vsftpd.log")));
    if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
  }
  return text;
}

}  // namespace testsupport
