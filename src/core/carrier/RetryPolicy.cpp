#include "core/carrier/RetryPolicy.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/ftp/SocketErrors.h"

namespace {

// The engine ends its socket failures with "(Winsock error #n)" or "(error #n)", and a data
// connection it could not open with "..., error #n".
int SocketErrorIn(const QString& error) {
  static const QRegularExpression number(QStringLiteral(R"(\berror #(\d+)\)?\s*$)"));
  const QRegularExpressionMatch match = number.match(error);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

bool SocketErrorMayPass(int error) {
  using namespace SocketError;
  switch (error) {
    case NetworkDown:
    case NetworkUnreachable:
    case ConnectionAborted:
    case ConnectionReset:
    case NoBufferSpace:
    case NotConnected:
    case TimedOut:
    case ConnectionRefused:
    case HostUnreachable:
    case TryAgain:
    case SocksNetworkUnreachable:
    case SocksHostUnreachable:
    case SocksConnectionRefused:
    case SocksTtlExpired:
    case SocksServerClosed:
      return true;
    default:
      // A name that does not resolve, a refused proxy or TLS, and anything unknown: another
      // try would end the same way.
      return false;
  }
}

int ReplyCodeOf(const QString& error) {
  if (error.size() < 3 ||
      (error.size() > 3 && error.at(3) != QLatin1Char(' ') && error.at(3) != QLatin1Char('-')))
    return 0;
  bool ok = false;
  const int code = error.left(3).toInt(&ok);
  return ok ? code : 0;
}

bool Says(const QString& error, const char* words) {
  return error.contains(QLatin1String(words), Qt::CaseInsensitive);
}

// A 426 is the engine's code for any broken transfer and a server's for a closed data
// connection; some servers use it for a refusal too.
bool TransferBreakMayPass(const QString& error) {
  for (const char* refusal : {"denied", "not allowed", "permission", "quota", "no space",
                              "disk full", "too long", "larger than"}) {
    if (Says(error, refusal)) return false;
  }
  return true;
}

}  // namespace

int TRetryPolicy::PauseBefore(int retry) const {
  if (PausesMs.empty()) return 0;
  const size_t index = size_t(std::clamp(retry, 1, int(PausesMs.size())) - 1);
  return std::max(0, PausesMs[index]);
}

bool TRetryPolicy::MayPass(const QString& error) {
  if (error.isEmpty()) return false;
  // The local disk (a file that cannot be opened or written, a source that changed while it
  // was sent) does not heal by itself in a few seconds.
  if (Says(error, "local file")) return false;
  if (const int socketError = SocketErrorIn(error); socketError != 0)
    return SocketErrorMayPass(socketError);
  // The carrier's own words for a connection that went away between steps.
  if (error.contains(QLatin1String("]: the connection closed")) ||
      error.startsWith(QLatin1String("FTP component not connected")) ||
      error.startsWith(QLatin1String("STOR/APPE: not connected")))
    return true;
  switch (ReplyCodeOf(error)) {
    case 421:  // busy, closing, or the engine's own time-out
    case 425:  // no data connection
      return true;
    case 426:
      return TransferBreakMayPass(error);
    default:
      return false;
  }
}
