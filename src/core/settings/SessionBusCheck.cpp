#include "core/settings/SessionBusCheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMetaObject>
#include <QTimer>
#include <memory>

namespace {

struct TBusSocket {
  QString name;  // empty when this check cannot reach the bus itself
  bool abstract = false;
};

// The socket libdbus would connect to first: DBUS_SESSION_BUS_ADDRESS, else the bus in the
// runtime folder. Other kinds of address (tcp, autolaunch, ...) are left to Qt.
TBusSocket SessionBusSocket() {
  QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (address.isEmpty()) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QFileInfo::exists(runtime + QStringLiteral("/bus"))) return {};
    return {runtime + QStringLiteral("/bus"), false};
  }
  const QString first = address.section(QLatin1Char(';'), 0, 0);
  if (!first.startsWith(QStringLiteral("unix:"))) return {};
  const QStringList pairs = first.mid(5).split(QLatin1Char(','));
  for (const QString& pair : pairs) {
    const QString name = pair.section(QLatin1Char('='), 0, 0);
    const QString value = QString::fromUtf8(
        QByteArray::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8()));
    if (name == QStringLiteral("path")) return {value, false};
    if (name == QStringLiteral("abstract")) return {value, true};
  }
  return {};
}

}  // namespace

void CheckSessionBusAnswers(QObject* context, int timeoutMs,
                            const std::function<void(const QString& failure)>& done) {
  const TBusSocket bus = SessionBusSocket();
  if (bus.name.isEmpty()) {
    QMetaObject::invokeMethod(
        context, [done] { done({}); }, Qt::QueuedConnection);
    return;
  }
  auto* socket = new QLocalSocket(context);
  auto* timer = new QTimer(socket);
  // One answer, whichever comes first; the socket goes with it.
  // Delivered through the event loop: a refused connection is reported from inside
  // connectToServer already.
  auto finish = [context, socket, done,
                 answered = std::make_shared<bool>(false)](const QString& failure) {
    if (*answered) return;
    *answered = true;
    socket->abort();
    socket->deleteLater();
    QMetaObject::invokeMethod(
        context, [done, failure] { done(failure); }, Qt::QueuedConnection);
  };
  QObject::connect(socket, &QLocalSocket::connected, socket, [socket] {
    // The credentials byte and an AUTH without mechanism: a bus answers "REJECTED <list>".
    socket->write(QByteArray("\0AUTH\r\n", 7));
  });
  QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, finish] {
    if (!socket->canReadLine()) return;
    const QByteArray line = socket->readLine();
    const bool dbus = line.startsWith("REJECTED") || line.startsWith("OK") ||
                      line.startsWith("ERROR") || line.startsWith("DATA");
    finish(dbus ? QString()
                : QCoreApplication::translate("SessionBusCheck",
                                              "the session bus does not speak D-Bus."));
  });
  QObject::connect(socket, &QLocalSocket::errorOccurred, socket, [socket, finish] {
    finish(QCoreApplication::translate("SessionBusCheck", "cannot reach the session bus: %1")
               .arg(socket->errorString()));
  });
  QObject::connect(timer, &QTimer::timeout, socket, [finish] {
    finish(QCoreApplication::translate("SessionBusCheck", "the session bus does not answer."));
  });
  timer->setSingleShot(true);
  timer->start(timeoutMs);
  socket->setSocketOptions(bus.abstract ? QLocalSocket::AbstractNamespaceOption
                                        : QLocalSocket::NoOptions);
  socket->connectToServer(bus.name);
}
