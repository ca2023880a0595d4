#include "core/ftp/FtpUrl.h"

#include <QStringList>
#include <QUrl>

#include "core/common/ControlChars.h"
#include "core/common/StringHelpers.h"
#include "core/ftp/WSocket.h"

namespace {

// Sub-delimiters may stand as they are in a user name; ":" may not, it would start a password.
const QByteArray kUserKeep = QByteArrayLiteral("!$&'()*+,=");
// In a path segment ":" and "@" may stand too. ";" is encoded: programs read ";type=a" at the
// end of an FTP path as the transfer type.
const QByteArray kSegmentKeep = QByteArrayLiteral("!$&'()*+,=:@");

// toPercentEncoding encodes the UTF-8 bytes and keeps only unreserved characters plus `keep`; the
// result is ASCII, so fromLatin1 loses nothing.
QString Encoded(const QString& text, const QByteArray& keep) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

QString HostText(const QString& host) {
  // A colon can only come from an IPv6 literal, which needs brackets so the port's colon stays
  // readable: "::1" becomes "[::1]".
  if (host.contains(QLatin1Char(':'))) {  // an IPv6 literal
    return host.startsWith(QLatin1Char('[')) ? host : QLatin1Char('[') + host + QLatin1Char(']');
  }
  // toAce gives the ASCII form of an international name; when it returns empty, the host is
  // percent-encoded instead.
  const QByteArray ace = QUrl::toAce(host);
  return ace.isEmpty() ? Encoded(host, kUserKeep) : QString::fromLatin1(ace);
}

QString PathText(const QString& path, bool folder) {
  // Each segment is encoded on its own, so the "/" separators survive while "?", "#" and blanks
  // are escaped: "a b/c" becomes "/a%20b/c".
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
  // A copy, so dropping the anonymous user leaves the caller's parts untouched.
  TFtpUrlParts shown = parts;
  if (shown.UserName == QLatin1String("anonymous")) shown.UserName.clear();
  return AddressText(implicit ? QStringLiteral("ftps://") : QStringLiteral("ftp://"),
                     implicit ? 990 : 21, shown);
}

QString AddressText(const QString& scheme, quint16 usualPort, const TFtpUrlParts& parts) {
  QString url = scheme;
  if (!parts.UserName.isEmpty()) url += Encoded(parts.UserName, kUserKeep) + QLatin1Char('@');
  url += HostText(parts.HostName);
  bool known = false;
  const quint16 port = TWSocket::ResolvePort(parts.Port, &known);
  if (known && port != 0 && port != usualPort) url += QLatin1Char(':') + QString::number(port);
  url += PathText(parts.Path, parts.Folder);
  return url;
}

bool TFtpUrl::Parse(const QString& text, TFtpUrl& url, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  static const struct {
    const char* scheme;
    TFtpEncryption encryption;
    const char* port;
  } kSchemes[] = {{"ftp://", ftpEncryptionIfAvailable, "21"},
                  {"ftpes://", ftpEncryptionExplicit, "21"},
                  {"ftps://", ftpEncryptionImplicit, "990"}};
  QString rest;
  bool known = false;
  // Schemes are compared without regard to case, and the first match sets the encryption and
  // default port; a later explicit port overrides that default.
  for (const auto& entry : kSchemes) {
    const QString scheme = QLatin1String(entry.scheme);
    if (!text.startsWith(scheme, Qt::CaseInsensitive)) continue;
    rest = text.mid(scheme.size());
    url.Encryption = entry.encryption;
    url.Port = QLatin1String(entry.port);
    known = true;
    break;
  }
  if (!known) return fail(QStringLiteral("an address must start with ftp://, ftpes:// or ftps://"));
  return ParseAddressAfterScheme(rest, url, error);
}

bool ParseAddressAfterScheme(const QString& rest, TFtpUrl& url, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const qsizetype slash = rest.indexOf(QLatin1Char('/'));
  QString authority = slash < 0 ? rest : rest.left(slash);
  // The folder runs from the first "/" and is percent-decoded; a trailing "/" is cut ("/pub/"
  // becomes "/pub"), but "/" alone stays.
  url.Folder = slash < 0 ? QString() : QUrl::fromPercentEncoding(rest.mid(slash).toUtf8());
  if (url.Folder.size() > 1 && url.Folder.endsWith(QLatin1Char('/'))) url.Folder.chop(1);
  // The last "@" splits, so "a@b@host" gives the user "a@b" and the host "host".
  const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
  if (at >= 0) {
    url.User = QUrl::fromPercentEncoding(authority.left(at).toUtf8());
    authority = authority.mid(at + 1);
    if (url.User.isEmpty()) return fail(QStringLiteral("the user name before \"@\" is empty"));
    if (url.User.contains(QLatin1Char(':'))) {
      // Addresses are seen by every program (process lists, shell history, browsers).
      return fail(QStringLiteral(
          "the address holds a password, which is never taken from an address: it is asked for "
          "(the command line also reads VORNALO_PASSWORD)"));
    }
  }
  QString host = authority;
  if (host.startsWith(QLatin1Char('['))) {  // [IPv6]:port
    const qsizetype close = host.indexOf(QLatin1Char(']'));
    if (close < 0) return fail(QStringLiteral("unclosed \"[\" in the host"));
    const QString after = host.mid(close + 1);
    url.Host = host.mid(1, close - 1);
    if (after.startsWith(QLatin1Char(':')))
      url.Port = after.mid(1);
    else if (!after.isEmpty())
      return fail(QStringLiteral("unexpected text after the host"));
  } else {
    // The last colon splits, so "host:2121" gives the port "2121"; without a colon the scheme's
    // port stays.
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
      url.Port = host.mid(colon + 1);
      host = host.left(colon);
    }
    url.Host = host;
  }
  if (url.Host.isEmpty()) return fail(QStringLiteral("the address names no host"));
  // Each part ends up in a command line or a name lookup: a CR, LF or NUL, written raw or
  // percent-encoded, would end the line early and start another.
  const struct {
    const char* what;
    QString text;
  } parts[] = {{"user name", url.User},
               {"host", QUrl::fromPercentEncoding(url.Host.toUtf8())},
               {"port", url.Port},
               {"folder", url.Folder}};
  for (const auto& part : parts) {
    // The sentence is shared with the command-line tool, which stays English.
    const QString kind = LineBreakKindForLog(part.text);
    if (!kind.isEmpty()) {
      return fail(QStringLiteral("the %1 in the address cannot be used: it contains %2")
                      .arg(QLatin1String(part.what), kind));
    }
  }
  bool ok = false;
  const int port = url.Port.toInt(&ok);
  // A service name or anything outside 1 to 65535 fails here, even though TFtpUrlParts elsewhere
  // allows service names.
  if (!IsNumber(url.Port) || !ok || port < 1 || port > 65535) {
    return fail(QStringLiteral("the port must be a number from 1 to 65535"));
  }
  return true;
}

QString ResolveRemotePath(const QString& base, const QString& name) {
  // An empty base counts as "/". With base "/pub", the name "../etc/./x" resolves to "/etc/x".
  const QString joined =
      name.startsWith(QLatin1Char('/'))
          ? name
          : (base.isEmpty() ? QStringLiteral("/") : base) + QLatin1Char('/') + name;
  QStringList parts;
  for (const QString& part : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) {
      // ".." at the root stays at the root, so "/.." gives "/".
      if (!parts.isEmpty()) parts.removeLast();
      continue;
    }
    parts << part;
  }
  return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

QString RemoteParent(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  // No slash or only the leading one gives "/": "/pub" and "pub" both yield "/".
  if (slash <= 0) return QStringLiteral("/");
  return path.left(slash);
}

QString RemoteBaseName(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  // The text after the last "/": "/pub/a" gives "a", and "/pub/" gives an empty name.
  return slash < 0 ? path : path.mid(slash + 1);
}
