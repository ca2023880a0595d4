/*
 * Runs one server program as a child process whose output goes to a log file, and polls a TCP port
 * until an FTP greeting arrives. Start first stops any earlier child, then launches the new one.
 * Stop, which the destructor also calls, moves from terminate to kill. LogText rereads the whole
 * log file on each call.
 */
#include "support/ServerProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include <sys/prctl.h>
#include <csignal>

namespace testsupport {

ServerProcess::~ServerProcess() {
  Stop();
}

bool ServerProcess::Start(const QString& program, const QStringList& arguments,
                          const QString& logFile, QString* error) {
  Stop();
  // A name without a slash is looked up on PATH, while a name with a slash is used as given.
  const QString path =
      program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
  if (path.isEmpty() || !QFile::exists(path)) {
    if (error)
      *error = QStringLiteral("%1 is not installed (run scripts/install-deps)").arg(program);
    return false;
  }
  m_logFile = logFile;
  m_process = std::make_unique<QProcess>();
  m_process->setProgram(path);
  m_process->setArguments(arguments);
  m_process->setStandardOutputFile(logFile);
  // Stdout truncates the log at each Start and stderr appends to the same file, so the log holds
  // only the current run.
  m_process->setStandardErrorFile(logFile, QIODevice::Append);
  m_process->setStandardInputFile(QProcess::nullDevice());
  // The server must not outlive a test that crashes.
  m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
  m_process->start();
  if (!m_process->waitForStarted(10000)) {
    if (error) *error = QStringLiteral("%1 did not start: %2").arg(path, m_process->errorString());
    // After a failed start no process is kept, so IsRunning returns false and ProcessId returns 0.
    m_process.reset();
    return false;
  }
  return true;
}

void ServerProcess::Stop() {
  if (!m_process) return;
  if (m_process->state() != QProcess::NotRunning) {
    m_process->terminate();
    // Allows three seconds for a graceful exit, then sends SIGKILL and waits up to three seconds
    // more.
    if (!m_process->waitForFinished(3000)) {
      m_process->kill();
      m_process->waitForFinished(3000);
    }
  }
  m_process.reset();
}

bool ServerProcess::IsRunning() const {
  return m_process && m_process->state() == QProcess::Running;
}

qint64 ServerProcess::ProcessId() const {
  return IsRunning() ? m_process->processId() : 0;
}

QString ServerProcess::LogText() const {
  QFile file(m_logFile);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Each attempt uses a fresh socket with 500 ms to connect. It then reads until a newline arrives,
// the deadline passes or the peer closes. A failed connect or a non-220 line leads to a retry 50
// ms later. On success it sends QUIT and gives the write 200 ms before the socket closes.
bool WaitForFtpGreeting(quint16 port, int timeoutMs, QString* greeting, const QString& host) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(host), port);
    if (socket.waitForConnected(500)) {
      QByteArray line;
      while (!line.contains('\n') && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(200) && socket.state() != QTcpSocket::ConnectedState) break;
        line += socket.readAll();
      }
      if (line.startsWith("220")) {
        if (greeting) *greeting = QString::fromUtf8(line).trimmed();
        socket.write("QUIT\r\n");
        socket.waitForBytesWritten(200);
        return true;
      }
    }
    QThread::msleep(50);
  }
  return false;
}

}  // namespace testsupport
