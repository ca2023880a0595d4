#pragma once

#include <QHostAddress>
#include <QTcpServer>

namespace testsupport {

// A loopback port nothing listens on: bound, read and closed again; 0 when none could be had.
inline quint16 RefusingPort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost)) return 0;
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

}  // namespace testsupport
