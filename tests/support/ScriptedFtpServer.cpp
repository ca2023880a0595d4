/*
 * Implements a scripted FTP server for tests: ScriptedReply collects steps, ScriptedServerCore
 * runs them on a thread of its own, and ScriptedFtpServer is the test's handle to it. Each control
 * line the core reads is recorded and matched first against the front expectation, then against
 * the standing answers. The chosen reply's steps join a pending queue, which Pump runs until a
 * delay, an intruder or a waiting data step suspends it. What a test configures or reads is shared
 * through the core's mutex, and a generation counter keeps work left over from a closed connection
 * from resuming on the next one.
 */
#include "support/ScriptedFtpServer.h"

#include "core/common/BlockingCall.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <deque>
#include <mutex>
#include <utility>

#include <sys/socket.h>

namespace testsupport {

ScriptedReply& ScriptedReply::Send(const QByteArray& bytes) {
  m_steps.push_back({Step::Send, bytes, 0});
  return *this;
}

// Pieces are cut every chunkSize bytes, with a Delay only between them: 10 bytes at chunkSize 4
// give Send(4), Delay, Send(4), Delay, Send(2).
ScriptedReply& ScriptedReply::SendSplit(const QByteArray& bytes, int chunkSize, int pauseMs) {
  for (qsizetype i = 0; i < bytes.size(); i += chunkSize) {
    if (i > 0) Delay(pauseMs);
    Send(bytes.mid(i, chunkSize));
  }
  return *this;
}

ScriptedReply& ScriptedReply::Delay(int milliseconds) {
  m_steps.push_back({Step::Delay, {}, milliseconds});
  return *this;
}

ScriptedReply& ScriptedReply::HangUp() {
  m_steps.push_back({Step::HangUp, {}, 0});
  return *this;
}

ScriptedReply& ScriptedReply::DataSend(const QByteArray& content) {
  m_steps.push_back({Step::DataSend, content, 0});
  return *this;
}

// Only the step records the split; RunDataStep cuts the content once the data connection exists,
// and only when the content is longer than chunkSize.
ScriptedReply& ScriptedReply::DataSendSplit(const QByteArray& content, int chunkSize, int pauseMs) {
  m_steps.push_back({Step::DataSend, content, pauseMs, chunkSize});
  return *this;
}

ScriptedReply& ScriptedReply::DataReceive() {
  m_steps.push_back({Step::DataReceive, {}, 0});
  return *this;
}

ScriptedReply& ScriptedReply::DataHangUp() {
  m_steps.push_back({Step::DataHangUp, {}, 0});
  return *this;
}

ScriptedReply& ScriptedReply::DataReset(const QByteArray& content) {
  m_steps.push_back({Step::DataReset, content, 0});
  return *this;
}

ScriptedReply& ScriptedReply::DataReceiveSlowly(int chunkSize, int pauseMs) {
  // Shares the DataReceive kind; a chunkSize above 0 is what makes RunDataStep read slowly instead
  // of all at once.
  m_steps.push_back({Step::DataReceive, {}, pauseMs, chunkSize});
  return *this;
}

ScriptedReply& ScriptedReply::DataSendEndless(const QByteArray& pattern) {
  m_steps.push_back({Step::DataEndless, pattern, 0});
  return *this;
}

ScriptedReply& ScriptedReply::Intrude(const QByteArray& bytes) {
  m_steps.push_back({Step::Intrude, bytes, 0});
  return *this;
}

ScriptedReply& ScriptedReply::DataSendAlongside(const QByteArray& content) {
  Step step{Step::DataSend, content, 0};
  // With wait false, Pump does not suspend for this step, so the steps after it run while the data
  // is still going out.
  step.wait = false;
  m_steps.push_back(step);
  return *this;
}

// Runs on the server's own thread. Everything a test may look at is under m_mutex.
class ScriptedServerCore : public TCallReceiver {
 public:
  using Step = ScriptedReply::Step;

  // Held by the test thread's setters and getters, and by the server thread whenever it touches
  // the script, the records or the pending queue.
  mutable std::mutex m_mutex;
  ScriptedReply m_greeting{"220 Scripted server ready.\r\n"};
  // Only the front entry is tried against each command, and it is removed once matched, so
  // expectations are consumed strictly in order.
  std::deque<std::pair<QString, ScriptedReply>> m_expectations;
  // Tried in insertion order after the expectation; the first prefix that fits answers, and
  // entries are never removed.
  std::vector<std::pair<QString, ScriptedReply>> m_always;
  QStringList m_received;
  QList<QByteArray> m_receivedRaw;
  QStringList m_unexpected;
  QByteArray m_receivedData;
  QString m_intruderOutcome;
  int m_connections = 0;
  quint16 m_port = 0;
  bool m_sideConnections = false;  // set before the first connection

  // Must run on the server thread: the listener is made as the core's child, and port 0 lets the
  // system choose the port that Port() then reports.
  void Init() {
    m_server = new QTcpServer(this);
    m_server->listen(QHostAddress::LocalHost, 0);
    m_port = m_server->serverPort();
    QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { OnNewConnection(); });
  }

 private:
  void OnNewConnection() {
    // Takes every queued connection, since one newConnection signal may stand for several.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
      socket->setParent(this);
      // A side session is made only when side connections are on and the current control
      // connection is still connected; otherwise the newcomer replaces it.
      if (m_sideConnections && m_control && m_control->state() == QAbstractSocket::ConnectedState) {
        StartSide(socket);
        continue;
      }
      m_control = socket;
      m_buffer.clear();
      // A new connection supersedes the old one: what was still to be said there (a delayed
      // reply, say) must not reach the new connection in place of its greeting.
      ++m_generation;
      m_busy = false;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.clear();
        ++m_connections;
        for (const Step& step : m_greeting.Steps()) m_pending.push_back(step);
      }
      // Both handlers capture their socket, so a late read or close of a replaced connection can
      // be told apart from the current one.
      QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnRead(socket); });
      QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // What was still to be sent on a closed connection is moot; the next connection's
        // greeting must not wait behind it.
        if (socket == m_control) {
          ++m_generation;
          m_busy = false;
          std::lock_guard<std::mutex> lock(m_mutex);
          m_pending.clear();
        }
        socket->deleteLater();
      });
      // Sends the greeting just queued.
      Pump();
    }
  }

  // A second control connection, answered alone (ServeSideConnections).
  struct SideSession {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    std::deque<Step> pending;
    bool busy = false;
  };

  void StartSide(QTcpSocket* socket) {
    // Shared ownership lets the session outlive this call: the lambdas connected below keep it
    // alive, while its QPointer turns null once the socket is deleted.
    auto side = std::make_shared<SideSession>();
    side->socket = socket;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++m_connections;
      for (const Step& step : m_greeting.Steps()) side->pending.push_back(step);
    }
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this, side] { SideRead(side); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    SidePump(side);
  }

  void SideRead(const std::shared_ptr<SideSession>& side) {
    if (!side->socket) return;
    side->buffer += side->socket->readAll();
    qsizetype end;
    while ((end = side->buffer.indexOf('\n')) >= 0) {
      QByteArray raw = side->buffer.left(end);
      side->buffer.remove(0, end + 1);
      if (raw.endsWith('\r')) raw.chop(1);
      const QString line = QString::fromLatin1(raw);
      std::lock_guard<std::mutex> lock(m_mutex);
      m_received << line;
      m_receivedRaw << raw;
      bool answered = false;
      // Side connections consult only the standing answers, so expectations stay reserved for the
      // main control connection.
      for (const auto& [prefix, reply] : m_always) {
        if (!line.startsWith(prefix, Qt::CaseInsensitive)) continue;
        for (const Step& step : reply.Steps()) side->pending.push_back(step);
        answered = true;
        break;
      }
      if (!answered) {
        m_unexpected << line;
        side->pending.push_back({Step::Send, QByteArray("500 Unexpected command.\r\n"), 0});
      }
    }
    SidePump(side);
  }

  void SidePump(const std::shared_ptr<SideSession>& side) {
    // Stops while a delay is pending, when the queue is empty, or once the socket is gone.
    while (!side->busy && !side->pending.empty() && side->socket) {
      const Step step = side->pending.front();
      side->pending.pop_front();
      switch (step.kind) {
        case Step::Send:
          side->socket->write(step.bytes);
          break;
        case Step::Delay:
          side->busy = true;
          QTimer::singleShot(step.milliseconds, this, [this, side] {
            side->busy = false;
            SidePump(side);
          });
          break;
        case Step::HangUp:
          side->socket->disconnectFromHost();
          break;
        // Data steps of any kind are answered with a 425 line instead of opening a data
        // connection.
        default:
          side->socket->write("425 No data connections on a side connection.\r\n");
          break;
      }
    }
  }

  void OnRead(QTcpSocket* socket) {
    // Bytes from a superseded connection are read and dropped, so they neither pile up nor count
    // as commands.
    if (socket != m_control) {
      socket->readAll();
      return;
    }
    m_buffer += socket->readAll();
    qsizetype end;
    // Lines end at LF, a CR just before it is dropped, and an unfinished tail stays buffered: the
    // bytes USER a, CR, LF, PA yield the command USER a and keep PA for the next read.
    while ((end = m_buffer.indexOf('\n')) >= 0) {
      QByteArray raw = m_buffer.left(end);
      m_buffer.remove(0, end + 1);
      if (raw.endsWith('\r')) raw.chop(1);
      HandleCommand(raw);
    }
    // Pumps once after all complete lines are handled, so the replies they queued go out in order.
    Pump();
  }

  void HandleCommand(const QByteArray& raw) {
    const QString line = QString::fromLatin1(raw);
    if (line.startsWith(QLatin1String("PORT "), Qt::CaseInsensitive)) {
      const QStringList parts = line.mid(5).trimmed().split(QLatin1Char(','));
      if (parts.size() == 6) {
        m_activeHost = QStringList(parts.mid(0, 4)).join(QLatin1Char('.'));
        m_activePort = static_cast<quint16>(parts.at(4).toUInt() * 256 + parts.at(5).toUInt());
      }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received << line;
    m_receivedRaw << raw;
    // Only the front expectation is tried: with LIST then RETR expected, a NOOP falls through to
    // the standing answers and LIST stays at the front.
    if (!m_expectations.empty() &&
        line.startsWith(m_expectations.front().first, Qt::CaseInsensitive)) {
      for (const Step& step : m_expectations.front().second.Steps()) m_pending.push_back(step);
      m_expectations.pop_front();
      return;
    }
    for (const auto& [prefix, reply] : m_always) {
      if (line.startsWith(prefix, Qt::CaseInsensitive)) {
        for (const Step& step : reply.Steps()) m_pending.push_back(step);
        return;
      }
    }
    // Nothing fitted: the line is recorded as unexpected and answered with 500, so the client
    // still gets a reply.
    m_unexpected << line;
    m_pending.push_back({Step::Send, QByteArray("500 Unexpected command.\r\n"), 0});
  }

  // Runs the pending steps until one has to wait.
  void Pump() {
    // m_busy is set by steps that end later (a delay, an intruder, a data step that waits). Their
    // completion calls Resume, which clears it and pumps again.
    while (!m_busy) {
      Step step;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The lock is released before the step runs, because running a step can reach code that
        // takes the same mutex, such as RunDataStep, RunIntruder or Resume.
        if (m_pending.empty()) return;
        step = m_pending.front();
        m_pending.pop_front();
      }
      switch (step.kind) {
        case Step::Send:
          SendControl(step.bytes);
          break;
        case Step::Delay: {
          m_busy = true;
          // The timer carries the generation, so a delay that outlives its connection does not
          // restart the next connection's queue.
          const int generation = m_generation;
          QTimer::singleShot(step.milliseconds, this, [this, generation] { Resume(generation); });
          break;
        }
        case Step::HangUp:
          if (m_control) m_control->disconnectFromHost();
          // Clearing m_control turns later sends into no-ops, and makes the disconnect handler
          // skip its queue reset for this socket.
          m_control = nullptr;
          break;
        case Step::Intrude: {
          m_busy = true;
          const int generation = m_generation;
          RunIntruder(step.bytes, generation);
          break;
        }
        case Step::DataSend:
        case Step::DataReceive:
        case Step::DataHangUp:
        case Step::DataReset:
        case Step::DataEndless: {
          // For a waiting step, RunDataStep calls Resume when the data connection closes or cannot
          // be had.
          m_busy = step.wait;
          const int generation = m_generation;
          WithDataSocket(
              [this, step, generation](QTcpSocket* data) { RunDataStep(step, data, generation); });
          break;
        }
      }
    }
  }

  void Resume(int generation) {
    if (generation != m_generation) return;  // its connection has gone
    m_busy = false;
    Pump();
  }

  void SendControl(QByteArray bytes) {
    // Each reply naming {PASV} or {EPSV} replaces the passive listener with a fresh one on a
    // system-chosen port. Port 50000, for example, becomes 195,80 in the PASV form (50000 / 256 =
    // 195, 50000 % 256 = 80) and 50000 in the EPSV form.
    if (bytes.contains("{PASV}") || bytes.contains("{EPSV}")) {
      delete m_passive;
      m_passive = new QTcpServer(this);
      m_passive->listen(QHostAddress::LocalHost, 0);
      const quint16 port = m_passive->serverPort();
      bytes.replace("{PASV}",
                    QStringLiteral("127,0,0,1,%1,%2").arg(port / 256).arg(port % 256).toLatin1());
      bytes.replace("{EPSV}", QByteArray::number(port));
    }
    // With no control connection, after a HangUp say, the bytes are dropped.
    if (m_control) m_control->write(bytes);
  }

  // Calls `run` with the data connection: the passive listener's next connection, or a new
  // connection to the last PORT address. Gives up after ten seconds with a null socket.
  void WithDataSocket(std::function<void(QTcpSocket*)> run) {
    // done makes finish run only once, whichever comes first: the connection, its error or the
    // ten-second timer.
    auto done = std::make_shared<bool>(false);
    auto finish = [this, run, done](QTcpSocket* socket) {
      if (*done) return;
      *done = true;
      // A passive listener serves one connection only; a later data step needs a new {PASV} or
      // {EPSV} reply, or it falls back to the PORT address.
      if (m_passive) {
        m_passive->close();
        m_passive->deleteLater();
        m_passive = nullptr;
      }
      run(socket);
    };
    QTimer::singleShot(10000, this, [finish] { finish(nullptr); });
    if (m_passive) {
      if (m_passive->hasPendingConnections()) {
        QTcpSocket* socket = m_passive->nextPendingConnection();
        socket->setParent(this);
        finish(socket);
        return;
      }
      // Held through a QPointer because a newer {PASV} reply may replace the listener before a
      // client connects.
      QPointer<QTcpServer> listener = m_passive;
      QObject::connect(m_passive, &QTcpServer::newConnection, this, [listener, finish, this] {
        if (!listener) return;
        QTcpSocket* socket = listener->nextPendingConnection();
        socket->setParent(this);
        finish(socket);
      });
      return;
    }
    // There is neither a passive listener nor a PORT address, so the step gets a null socket at
    // once.
    if (m_activePort == 0) {
      finish(nullptr);
      return;
    }
    auto* socket = new QTcpSocket(this);
    QObject::connect(socket, &QTcpSocket::connected, this, [finish, socket] { finish(socket); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, this, [finish] { finish(nullptr); });
    socket->connectToHost(m_activeHost, m_activePort);
  }

  void RunDataStep(const Step& step, QTcpSocket* data, int generation) {
    // With no connection, this is recorded as unexpected so the test can see it, and the script
    // continues if it was waiting.
    if (data == nullptr) {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_unexpected << QStringLiteral("(no data connection)");
      lock.unlock();
      if (step.wait) Resume(generation);
      return;
    }
    const bool wait = step.wait;
    // Every ending path calls this: the socket is released and, for a waiting step, the script
    // resumes under the generation it started in.
    auto closed = [this, data, generation, wait] {
      data->deleteLater();
      if (wait) Resume(generation);
    };
    switch (step.kind) {
      case Step::DataSend:
        QObject::connect(data, &QTcpSocket::disconnected, this, closed);
        // Split only when the content exceeds one chunk; content that fits in one chunk goes out
        // in a single write, as with DataSend.
        if (step.chunkSize > 0 && step.bytes.size() > step.chunkSize) {
          SendDataPieces(data, step.bytes, step.chunkSize, step.milliseconds);
          break;
        }
        data->write(step.bytes);
        data->disconnectFromHost();  // flushes first
        if (data->state() == QAbstractSocket::UnconnectedState) closed();
        break;
      case Step::DataReceive:
        if (step.chunkSize > 0) {
          ReceiveSlowly(data, step.chunkSize, step.milliseconds, closed);
          break;
        }
        QObject::connect(data, &QTcpSocket::readyRead, this, [this, data] {
          std::lock_guard<std::mutex> lock(m_mutex);
          m_receivedData += data->readAll();
        });
        QObject::connect(data, &QTcpSocket::disconnected, this, [this, data, closed] {
          std::unique_lock<std::mutex> lock(m_mutex);
          m_receivedData += data->readAll();
          lock.unlock();
          closed();
        });
        if (data->state() == QAbstractSocket::UnconnectedState) closed();
        break;
      case Step::DataEndless: {
        // once lets closed run for the first disconnected signal only.
        auto once = std::make_shared<bool>(false);
        QObject::connect(data, &QTcpSocket::disconnected, this, [closed, once] {
          if (std::exchange(*once, true)) return;
          closed();
        });
        SendEndlessly(data, step.bytes);
        break;
      }
      case Step::DataReset: {
        data->write(step.bytes);
        // Waits, up to five seconds per round, until the content has left Qt's buffer, since the
        // abort below discards anything still queued.
        while (data->bytesToWrite() > 0 && data->waitForBytesWritten(5000)) {
        }
        const int fd = static_cast<int>(data->socketDescriptor());
        linger value{};
        value.l_onoff = 1;
        value.l_linger = 0;
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &value, sizeof value);
        data->abort();  // with linger 0: a reset
        closed();
        break;
      }
      // DataHangUp lands here: the connection is dropped without a byte sent.
      default:
        data->abort();
        closed();
        break;
    }
  }

  void RunIntruder(const QByteArray& bytes, int generation) {
    auto* socket = new QTcpSocket(this);
    auto received = std::make_shared<QByteArray>();
    auto done = std::make_shared<bool>(false);
    auto finish = [this, socket, received, done, generation](const QString& outcome) {
      if (*done) return;
      *done = true;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A close counts as refused only if nothing arrived first. If bytes were read, a refused
        // outcome becomes received: followed by those bytes, such as received: 220 Hi; other
        // outcomes are kept as given.
        m_intruderOutcome = received->isEmpty() || outcome != QLatin1String("refused")
                                ? outcome
                                : QStringLiteral("received: ") + QString::fromLatin1(*received);
      }
      socket->abort();
      socket->deleteLater();
      // The outcome is recorded before the script resumes, so a test that sees the next reply can
      // already read IntruderOutcome.
      Resume(generation);
    };
    QObject::connect(socket, &QTcpSocket::readyRead, this,
                     [socket, received] { *received += socket->readAll(); });
    QObject::connect(socket, &QTcpSocket::connected, this,
                     [socket, bytes] { socket->write(bytes); });
    QObject::connect(socket, &QTcpSocket::disconnected, this,
                     [finish] { finish(QStringLiteral("refused")); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, this, [finish, socket] {
      finish(socket->error() == QAbstractSocket::RemoteHostClosedError
                 ? QStringLiteral("refused")
                 : QStringLiteral("no connection"));
    });
    QTimer::singleShot(5000, this, [finish] { finish(QStringLiteral("kept")); });
    if (m_activePort == 0 || !socket->bind(QHostAddress(QStringLiteral("127.0.0.2")))) {
      finish(QStringLiteral("no connection"));
      return;
    }
    socket->connectToHost(QHostAddress(m_activeHost), m_activePort);
  }

  // Keeps about a megabyte queued until the peer closes or a gigabyte has gone.
  void SendEndlessly(QPointer<QTcpSocket> data, const QByteArray& pattern) {
    // With a 100-byte pattern, the block grows to 65,600 bytes (656 copies, the first size not
    // below 64 KiB). Blocks are written until at least a megabyte waits unsent, and after 16,369
    // blocks the gigabyte bound is met and the socket closes.
    constexpr qint64 kQueued = 1024 * 1024;
    constexpr qint64 kMost = qint64(1024) * 1024 * 1024;
    QByteArray block;
    while (block.size() < 64 * 1024) block += pattern;
    auto sent = std::make_shared<qint64>(0);
    auto topUp = [data, block, sent] {
      if (!data || data->state() != QAbstractSocket::ConnectedState) return;
      while (data->bytesToWrite() < kQueued && *sent < kMost) {
        data->write(block);
        *sent += block.size();
      }
      if (*sent >= kMost) data->disconnectFromHost();
    };
    // Each bytesWritten tops the queue up again, so sending continues only as fast as the client
    // reads.
    QObject::connect(data, &QTcpSocket::bytesWritten, this, topUp);
    QObject::connect(data, &QTcpSocket::errorOccurred, this, [data] {
      if (data) data->abort();
    });
    topUp();
  }

  // Takes `chunkSize` bytes every `pauseMs` until the client closes, then what is left.
  void ReceiveSlowly(QPointer<QTcpSocket> data, int chunkSize, int pauseMs,
                     std::function<void()> closed) {
    // Both buffers shrink to chunkSize, so each timer tick frees room for about one more chunk.
    data->setReadBufferSize(chunkSize);
    data->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, chunkSize);
    // Made as the socket's child, the timer ends with the socket.
    auto timer = new QTimer(data);
    QObject::connect(timer, &QTimer::timeout, this, [this, data, chunkSize] {
      const QByteArray piece = data->read(chunkSize);
      std::lock_guard<std::mutex> lock(m_mutex);
      m_receivedData += piece;
    });
    // On close, whatever is still buffered is taken in one read before the step ends.
    QObject::connect(data, &QTcpSocket::disconnected, this, [this, data, closed] {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_receivedData += data->readAll();
      lock.unlock();
      closed();
    });
    timer->start(pauseMs);
  }

  // Writes the first piece now and the rest one by one after each pause, then closes.
  void SendDataPieces(QPointer<QTcpSocket> data, QByteArray rest, int chunkSize, int pauseMs) {
    // Stops quietly once the socket is gone or no longer connected; the QPointer turns null when
    // the socket is deleted.
    if (!data || data->state() != QAbstractSocket::ConnectedState) return;
    data->write(rest.left(chunkSize));
    rest.remove(0, chunkSize);
    // For example, 10 bytes at chunkSize 4 go out as 4, pause, 4, pause, 2, then the close.
    if (rest.isEmpty()) {
      data->disconnectFromHost();
      return;
    }
    QTimer::singleShot(pauseMs, this, [this, data, rest, chunkSize, pauseMs] {
      SendDataPieces(data, rest, chunkSize, pauseMs);
    });
  }

  QTcpServer* m_server = nullptr;
  QTcpServer* m_passive = nullptr;
  QPointer<QTcpSocket> m_control;
  QByteArray m_buffer;
  std::deque<Step> m_pending;
  bool m_busy = false;
  int m_generation = 0;  // bumped when a control connection closes or a new one arrives
  QString m_activeHost;
  quint16 m_activePort = 0;
};

// The core is moved to the thread before the thread starts and before Init runs, so its listener
// and every later socket are created in the server thread.
ScriptedFtpServer::ScriptedFtpServer() : m_thread(std::make_unique<QThread>()) {
  m_core = new ScriptedServerCore();
  m_core->moveToThread(m_thread.get());
  m_thread->start();
  m_core->BlockingCall([core = m_core] { core->Init(); });
}

ScriptedFtpServer::~ScriptedFtpServer() {
  // The core is deleted in its own thread, taking its sockets and listeners with it as children,
  // before the thread is told to quit.
  m_core->BlockingCall([core = m_core] { delete core; });
  m_thread->quit();
  m_thread->wait(10000);
}

void ScriptedFtpServer::ServeSideConnections() {
  // Set on the server thread, where OnNewConnection reads it.
  m_core->BlockingCall([core = m_core] { core->m_sideConnections = true; });
}

void ScriptedFtpServer::AnswerLogins() {
  // Standing answers are tried in the order they were added, so these win over any later Always
  // with the same prefix.
  Always(QStringLiteral("USER"), "331 Password required.\r\n");
  Always(QStringLiteral("PASS"), "230 Logged in.\r\n");
  Always(QStringLiteral("SYST"), "215 UNIX Type: L8\r\n");
  Always(QStringLiteral("TYPE"), "200 Type set.\r\n");
  Always(QStringLiteral("REST"), "350 Restarting.\r\n");
  Always(QStringLiteral("FEAT"), "211 No features.\r\n");
}

quint16 ScriptedFtpServer::Port() const {
  // Read without the lock; it is written once, by Init during construction.
  return m_core->m_port;
}

void ScriptedFtpServer::SetGreeting(const ScriptedReply& reply) {
  std::lock_guard<std::mutex> lock(m_core->m_mutex);
  m_core->m_greeting = reply;
}

// Appended behind earlier expectations, so a command meets it only after all those before it have
// matched.
void ScriptedFtpServer::Expect(const QString& commandPrefix, const ScriptedReply& reply) {
  std::lock_guard<std::mutex> lock(m_core->m_mutex);
  m_core->m_expectations.emplace_back(commandPrefix, reply);
}

void ScriptedFtpServer::Always(const QString& commandPrefix, const ScriptedReply& reply) {
  std::lock_guard<std::mutex> lock(m_core->m_mutex);
  m_core->m_always.emplace_back(commandPrefix, reply);
}

QStringList ScriptedFtpServer::Received() const {
  std::lock_guard<std::mutex> lock(m_core->m_mutex);
  return m_core->m_received;
}

QList<QByteArray> ScriptedFtpServer::ReceivedRaw() const {
  std::lock_guard<std::mutex> lock(m_core->m_mutex);
  return m_core->m_receivedRaw;
}

QStringList ScriptedFtpServer::Unexpected() const {
  std::lock_guard<std::mutex> lock(m_core->m_mutex);
  return m_core->m_unexpected;
}

QByteArray ScriptedFtpServer::ReceivedData() const {
  std::lock_guard<std::mutex> lock(m_core->m_mutex);
  return m_core->m_receivedData;
}

QString ScriptedFtpServer::IntruderOutcome() const {
  std::lock_guard<std::mutex> lock(m_core->m_mutex);
  return m_core->m_intruderOutcome;
}

int ScriptedFtpServer::ConnectionCount() const {
  std::lock_guard<std::mutex> lock(m_core->m_mutex);
  return m_core->m_connections;
}

int ScriptedFtpServer::PendingExpectations() const {
  std::lock_guard<std::mutex> lock(m_core->m_mutex);
  return static_cast<int>(m_core->m_expectations.size());
}

bool ScriptedFtpServer::WaitUntil(const std::function<bool()>& condition, int timeoutMs) const {
  // Pumps the caller's events too, so a client on the caller's thread keeps going.
  const QDeadlineTimer deadline(timeoutMs);
  // The condition is checked before the deadline, so one that holds at expiry still returns true.
  // Between checks, the caller's events run for up to 5 ms, followed by a 2 ms sleep.
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    if (QCoreApplication::instance() != nullptr) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QThread::msleep(2);
  }
  return true;
}

bool ScriptedFtpServer::WaitForCommandCount(int count, int timeoutMs) const {
  // Counts every recorded line, side connections included, so the count says how many lines
  // arrived, not which ones.
  return WaitUntil([this, count] { return Received().size() >= count; }, timeoutMs);
}

bool ScriptedFtpServer::WaitForConnectionCount(int count, int timeoutMs) const {
  return WaitUntil([this, count] { return ConnectionCount() >= count; }, timeoutMs);
}

}  // namespace testsupport
