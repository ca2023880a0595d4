/*
 * Builds the summary of a server certificate shown to the user from its DER bytes, and formats
 * fingerprints and the host:port key. FromDer parses the bytes with QSslCertificate, fills subject
 * and issuer through NameOf and the fingerprint through FingerprintOf. NormalizeFingerprint brings
 * a typed fingerprint into that same "SHA256:" plus 64 lower-case hex digits form, so the two
 * compare as plain strings.
 */
#include "core/ftp/CertificateInfo.h"

#include <QCryptographicHash>
#include <QSslCertificate>

namespace {

// `issuer` picks the side. Fields are read in the fixed order CN, O, OU, L, ST, C, one entry per
// value, so two OUs give two entries; the display name is used only when none of these fields is
// present.
QString NameOf(const QSslCertificate& certificate, bool issuer) {
  // The distinguished name in the usual order, e.g. "CN=ftp.example.com, O=Example".
  const QByteArray text =
      issuer ? certificate.issuerDisplayName().toUtf8() : certificate.subjectDisplayName().toUtf8();
  QStringList parts;
  const auto add = [&](QSslCertificate::SubjectInfo field, const char* label) {
    const QStringList values =
        issuer ? certificate.issuerInfo(field) : certificate.subjectInfo(field);
    for (const QString& value : values) parts << QLatin1String(label) + QLatin1Char('=') + value;
  };
  add(QSslCertificate::CommonName, "CN");
  add(QSslCertificate::Organization, "O");
  add(QSslCertificate::OrganizationalUnitName, "OU");
  add(QSslCertificate::LocalityName, "L");
  add(QSslCertificate::StateOrProvinceName, "ST");
  add(QSslCertificate::CountryName, "C");
  return parts.isEmpty() ? QString::fromUtf8(text) : parts.join(QStringLiteral(", "));
}

}  // namespace

QString TCertificateInfo::Key() const {
  // A colon marks IPv6: "::1" with port "21" gives "[::1]:21". Other hosts are lower-cased, so
  // "FTP.Example.com" and "ftp.example.com" share one key; IPv6 text keeps its case.
  const QString host =
      Host.contains(QLatin1Char(':')) ? QLatin1Char('[') + Host + QLatin1Char(']') : Host.toLower();
  return host + QLatin1Char(':') + Port;
}

QString TCertificateInfo::FingerprintOf(const QByteArray& der) {
  // toHex writes lower case, and the 32 bytes of a SHA-256 give 64 digits.
  return QStringLiteral("SHA256:") +
         QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex());
}

QString TCertificateInfo::NormalizeFingerprint(const QString& text) {
  QString hex = text.trimmed();
  // mid(7) drops the seven characters of "SHA256:".
  if (hex.startsWith(QLatin1String("SHA256:"), Qt::CaseInsensitive)) hex = hex.mid(7);
  hex.remove(QLatin1Char(':'));
  hex = hex.toLower();
  // 64 hex digits are exactly 32 bytes; any other count is not SHA-256. Example: "ab:cd:…" with 32
  // pairs becomes 64 digits once the colons are removed.
  if (hex.size() != 64) return QString();
  for (const QChar c : hex) {
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
          (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
      return QString();
  }
  return QStringLiteral("SHA256:") + hex;
}

TCertificateInfo TCertificateInfo::FromDer(const QByteArray& der, const QString& host,
                                           const QString& port, const QStringList& errors) {
  TCertificateInfo info;
  info.Host = host;
  info.Port = port;
  info.Errors = errors;
  // With no bytes, only host, port and errors are set; Fingerprint stays empty, so IsNull() is
  // true.
  if (der.isEmpty()) return info;
  const QSslCertificate certificate(der, QSsl::Der);
  info.Subject = NameOf(certificate, false);
  info.Issuer = NameOf(certificate, true);
  info.ValidFrom = certificate.effectiveDate();
  info.ValidTo = certificate.expiryDate();
  info.Fingerprint = FingerprintOf(der);
  return info;
}
