#include "ui/app/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <memory>

namespace {
const QByteArray kActivate("activate\n");
// "open <address, percent-encoded>\n": no byte of the address can end the line early.
const QByteArray kOpen("open ");
}  // namespace

TSingleInstance::TSingleInstance(const QString& title, QObject* parent) : QObject(parent) {
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
  // Socket names must stay short and plain; the hash keeps title and user apart.
  const QByteArray hash = QCryptographicHash::hash((title + QLatin1Char('\n') + user).toUtf8(),
                                                   QCryptographicHash::Sha1)
                              .toHex()
                              .left(16);
  m_name = QStringLiteral("vornalo-explorer-") + QString::fromLatin1(hash);
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::Start(const QString& address) {
  {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (socket.waitForConnected(500)) {
      socket.write(kActivate);
      if (!address.isEmpty()) socket.write(kOpen + address.toUtf8().toPercentEncoding() + '\n');
      socket.waitForBytesWritten(1000);
      socket.disconnectFromServer();
      return false;
    }
  }
  // Nobody answered: a socket file left by a crashed instance must not block this one.
  QLocalServer::removeServer(m_name);
  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(m_name)) return true;  // run anyway, only without the guard
  connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::NewConnection);
  return true;
}

void TSingleInstance::NewConnection() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Whole lines only: a message may arrive in pieces.
    auto pending = std::make_shared<QByteArray>();
    const auto read = [this, socket, pending] {
      *pending += socket->readAll();
      qsizetype end = 0;
      while ((end = pending->indexOf('\n')) >= 0) {
        const QByteArray line = pending->left(end);
        pending->remove(0, end + 1);
        if (line == kActivate.trimmed()) {
          if (OnActivateRequest) OnActivateRequest();
        } else if (line.startsWith(kOpen) && OnOpenRequest) {
          OnOpenRequest(QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(kOpen.size()))));
        }
      }
      // Nothing this program sends is that long: a peer that never ends its line is cut off.
      if (pending->size() > 64 * 1024) socket->abort();
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    if (socket->bytesAvailable() > 0) read();
  }
}
