/*
 * Small helpers for tests: temporary folders under VORNALO_TEST_TMP, a free loopback port,
 * whole-file reads and writes, and an openssl-made self-signed certificate with its SHA-256
 * fingerprint. The functions share no state. CertificateFingerprintOf reads the cert.pem that
 * MakeSelfSignedCertificate writes.
 */
#include "support/TestPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSslCertificate>
#include <QTcpServer>

namespace testsupport {

std::unique_ptr<QTemporaryDir> MakeTempDir(const QString& nameHint) {
  QString base = qEnvironmentVariable("VORNALO_TEST_TMP");
  if (base.isEmpty()) base = QDir::tempPath();
  QDir().mkpath(base);
  // QTemporaryDir fills the XXXXXX with random characters, turning "keyring-XXXXXX" into something
  // like "keyring-a1B2c3". The result is null when creation failed, so callers must check it.
  auto dir = std::make_unique<QTemporaryDir>(base + QLatin1Char('/') + nameHint +
                                             QStringLiteral("-XXXXXX"));
  return dir->isValid() ? std::move(dir) : nullptr;
}

quint16 FreeLocalPort() {
  QTcpServer server;
  // Port 0 lets the system pick a port. The socket is closed again, so another process may take
  // the port before the caller binds it. The result is 0 when listening fails.
  if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
  const quint16 port = server.serverPort();
  server.close();
  return port;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // A short write counts as failure.
  return file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  // An unreadable file and an empty file both give an empty array.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace testsupport

namespace testsupport {

bool MakeSelfSignedCertificate(const QString& folder, QString* error) {
  const QDir dir(folder);
  QProcess openssl;
  // -nodes leaves the key unencrypted so a server can load it without a passphrase; the
  // certificate is valid for two days.
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                 dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                 dir.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"),
                 QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")});
  // This branch is also taken when openssl cannot start or runs past 30 s; `error` may be null.
  if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
    if (error)
      *error = QStringLiteral(
                   "openssl could not make a certificate (is the Debian package "
                   "openssl installed?): ") +
               QString::fromUtf8(openssl.readAllStandardError());
    return false;
  }
  return true;
}

QString CertificateFingerprintOf(const QString& pemPath) {
  const QList<QSslCertificate> certificates = QSslCertificate::fromPath(pemPath);
  if (certificates.isEmpty()) return QString();
  // This is the lowercase hex SHA-256 of the DER bytes, so the result is "SHA256:" followed by 64
  // hex digits.
  return QStringLiteral("SHA256:") +
         QString::fromLatin1(
             QCryptographicHash::hash(certificates.first().toDer(), QCryptographicHash::Sha256)
                 .toHex());
}

}  // namespace testsupport
