#include "core/ftp/FtpUrl.h"

#include <QStringList>
#include <QUrl>

#include "core/ftp/WSocket.h"

namespace {

// Sub-delimiters may stand as they are in a user name; ":" may not, it would start a password.
const QByteArray kUserKeep = QByteArrayLiteral("!$&'()*+,=");
// In a path segment ":" and "@" may stand too. ";" is encoded: programs read ";type=a" at the
// end of an FTP path as the transfer type.
const QByteArray kSegmentKeep = QByteArrayLiteral("!$&'()*+,=:@");

QString Encoded(const QString& text, const QByteArray& keep) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

QString HostText(const QString& host) {
  if (host.contains(QLatin1Char(':'))) {  // an IPv6 literal
    return host.startsWith(QLatin1Char('[')) ? host : QLatin1Char('[') + host + QLatin1Char(']');
  }
  const QByteArray ace = QUrl::toAce(host);
  return ace.isEmpty() ? Encoded(host, kUserKeep) : QString::fromLatin1(ace);
}

QString PathText(const QString& path, bool folder) {
  QStringList segments = path.split(QLatin1Char('/'));
  for (QString& segment : segments) segment = Encoded(segment, kSegmentKeep);
  QString text = segments.join(QLatin1Char('/'));
  if (!text.startsWith(QLatin1Char('/'))) text.prepend(QLatin1Char('/'));
  if (folder && !text.endsWith(QLatin1Char('/'))) text += QLatin1Char('/');
  return text;
}

}  // namespace

QString FtpUrlText(const TFtpUrlParts& parts) {
  // Implicit TLS has its own scheme and default port; explicit TLS cannot be told in an address.
  const bool implicit = parts.Encryption == ftpEncryptionImplicit;
  QString url = implicit ? QStringLiteral("ftps://") : QStringLiteral("ftp://");
  if (!parts.UserName.isEmpty() && parts.UserName != QLatin1String("anonymous")) {
    url += Encoded(parts.UserName, kUserKeep) + QLatin1Char('@');
  }
  url += HostText(parts.HostName);
  bool known = false;
  const quint16 port = TWSocket::ResolvePort(parts.Port, &known);
  const quint16 usual = implicit ? 990 : 21;
  if (known && port != 0 && port != usual) url += QLatin1Char(':') + QString::number(port);
  url += PathText(parts.Path, parts.Folder);
  return url;
}
