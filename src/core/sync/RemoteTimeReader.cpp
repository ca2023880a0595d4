#include "core/sync/RemoteTimeReader.h"

#include <QCoreApplication>
#include <utility>

#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/sync/ServerClock.h"

TFTPClientProperties LoginOf(const TFTPClientProperties& connection) {
  TFTPClientProperties login = connection;
  login.ListItems = nullptr;
  login.HostFileNames.Clear();
  login.LocalFileNames.Clear();
  login.InitialFolder.clear();
  login.HostDirName.clear();
  login.LocalDirName.clear();
  login.HostFileName.clear();
  login.LocalFileName.clear();
  return login;
}

namespace {

// The code of the server's reply to the last command of a request's dialogue; 0 when none
// came (the connection failed before or while it was sent).
int ReplyCode(const QStringList& dialogue) {
  for (qsizetype i = dialogue.size() - 1; i >= 0; --i) {
    if (dialogue[i].startsWith(QLatin1String("> "))) return 0;
    if (!dialogue[i].startsWith(QLatin1String("< "))) continue;
    bool ok = false;
    const int code = dialogue[i].mid(2, 3).toInt(&ok);
    return ok ? code : 0;
  }
  return 0;
}

}  // namespace

TRemoteTimeReader::TRemoteTimeReader(const TFTPClientProperties& login, QObject* parent)
    : QObject(parent), m_client(std::make_unique<TThreadedFTPClient>()) {
  static_cast<TFTPClientProperties&>(*m_client) = LoginOf(login);
  m_client->LoginRetry = 1;
  m_client->OnConnectDone = [this](TThreadedFTPClient*) { ConnectDone(); };
  m_client->OnQuoteDone = [this](TThreadedFTPClient*) { QuoteDone(); };
  m_client->OnDisplay = [this](TThreadedFTPClient*, const QString& line) {
    if (m_busy) m_replies << line;
  };
}

TRemoteTimeReader::~TRemoteTimeReader() {
  m_client.reset();
}

void TRemoteTimeReader::Ask(const QString& path) {
  if (!m_stopped.isEmpty()) return;
  m_queue.push_back(path);
  if (!m_busy) Next();
}

void TRemoteTimeReader::Cancel() {
  m_queue.clear();
  if (m_busy) m_drop = true;
}

int TRemoteTimeReader::Waiting() const {
  return int(m_queue.size()) + (m_busy && !m_drop && !m_current.isEmpty() ? 1 : 0);
}

void TRemoteTimeReader::Next() {
  if (m_busy || !m_stopped.isEmpty() || m_queue.empty()) return;
  m_replies.clear();
  m_busy = true;
  m_drop = false;
  if (!m_loggedIn) {
    m_current.clear();
    if (!m_client->HasThread()) m_client->StartThread();
    m_client->Connect();
    return;
  }
  m_current = m_queue.front();
  m_queue.pop_front();
  if (!LineBreakReason(m_current).isEmpty()) {
    // Never sent (the engine would refuse it too): the server cannot be asked.
    m_busy = false;
    Q_EMIT Told(std::exchange(m_current, QString()), -1);
    return Next();
  }
  m_client->LocalFileName = QStringLiteral("MDTM ") + m_current;
  m_client->Quote();
}

void TRemoteTimeReader::ConnectDone() {
  m_busy = false;
  if (m_client->LastResult != ftpResultOk) {
    return Stop(QCoreApplication::translate("TRemoteTimeReader", "Cannot connect: %1")
                    .arg(m_client->LastError));
  }
  m_loggedIn = true;
  Next();
}

void TRemoteTimeReader::QuoteDone() {
  m_busy = false;
  const QString path = std::exchange(m_current, QString());
  const bool dropped = std::exchange(m_drop, false);
  const int code = ReplyCode(m_replies);
  if (code == 0 || code == 421) {
    // A connection the server closed while idle is opened again by the next request: one more
    // try; a second failure in a row is a connection that does not work.
    if (m_retried) {
      return Stop(QCoreApplication::translate("TRemoteTimeReader", "The connection failed: %1")
                      .arg(m_client->LastError));
    }
    m_retried = true;
    if (!dropped) m_queue.push_front(path);
    return Next();
  }
  m_retried = false;
  if (code == 500 || code == 502) {
    return Stop(QCoreApplication::translate("TRemoteTimeReader",
                                            "The server does not tell exact file times."));
  }
  // A refusal (550: no such file, not a plain file) is an answer: the server cannot tell.
  const qint64 time = m_client->LastResult == ftpResultOk ? ExactTimeOfReply(m_replies) : -1;
  if (!dropped) Q_EMIT Told(path, time);
  Next();
}

void TRemoteTimeReader::Stop(const QString& why) {
  m_stopped = why;
  m_queue.clear();
  Q_EMIT Stopped(why);
}
