/*
 * Turns a connect-failure kind into two texts: LogText gives the fixed English line for the log,
 * and Text gives the translated message that names host and port. Only Other uses Detail, and only
 * LookupSilent and NoReply use Seconds.
 */
#include "core/ftp/ConnectFailure.h"

#include <QCoreApplication>

#include "core/common/ControlChars.h"

QString TConnectFailure::LogText() const {
  switch (Kind) {
    case TKind::None:
      return QString();
    case TKind::HostNotFound:
      return QStringLiteral("Host not found");
    case TKind::LookupSilent:
      return QStringLiteral("No answer from the name lookup in %1 s").arg(Seconds);
    case TKind::Refused:
      return QStringLiteral("Connection refused");
    case TKind::NoReply:
      return QStringLiteral("No reply from the server in %1 s").arg(Seconds);
    case TKind::Closed:
      return QStringLiteral("The connection was closed by the server");
    case TKind::Other:
      return Detail;
  }
  // Reached only for a value outside the enumerators.
  return QString();
}

// For the windows, in the user's language; LogText() stays English like the log.
QString TConnectFailure::Text(const QString& host, const QString& port) const {
  // The host comes from a typed or stored name: shown, never interpreted.
  const QString name = EscapedControls(host);
  // Brackets keep an IPv6 address apart from the port's colon; the test reads the raw host.
  // Example: "::1" and "21" give "[::1]:21".
  QString where =
      host.contains(QLatin1Char(':')) ? QLatin1Char('[') + name + QLatin1Char(']') : name;
  // With an empty port, `where` is the host alone.
  if (!port.isEmpty()) where += QLatin1Char(':') + EscapedControls(port);
  switch (Kind) {
    case TKind::None:
      return QString();
    case TKind::HostNotFound:
      // No connection was tried when the lookup failed, so this case names the host without a
      // port.
      return QCoreApplication::translate("TConnectFailure", "Host not found: %1").arg(name);
    case TKind::LookupSilent:
      return QCoreApplication::translate("TConnectFailure", "No answer when looking up %1 in %2 s")
          .arg(name)
          .arg(Seconds);
    case TKind::Refused:
      return QCoreApplication::translate("TConnectFailure", "Connection refused by %1").arg(where);
    case TKind::NoReply:
      return QCoreApplication::translate("TConnectFailure", "No reply from %1 in %2 s")
          .arg(where)
          .arg(Seconds);
    case TKind::Closed:
      return QCoreApplication::translate("TConnectFailure", "The connection was closed by %1")
          .arg(where);
    case TKind::Other:
      return QCoreApplication::translate("TConnectFailure", "Cannot connect to %1: %2")
          .arg(where, Detail);
  }
  return QString();
}
