#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <csignal>
#include <memory>

#include "support/TestPaths.h"

// Runs vornalo-ftp with a pseudo-terminal as its controlling terminal, standard input and
// standard error, the way a user at a terminal runs it; the test reads what it shows there
// and types the answers. Standard output stays a pipe.
class CliOnTerminal {
 public:
  // `password` empty leaves VORNALO_PASSWORD unset, so the program prompts for it. `extra`
  // adds variables; NO_COLOR is unset unless it holds it.
  CliOnTerminal(const QStringList& arguments, const QString& password,
                const QProcessEnvironment& extra = QProcessEnvironment()) {
    int slave = -1;
    if (::openpty(&m_master, &slave, nullptr, nullptr, nullptr) != 0) return;
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_master, F_SETFL, O_NONBLOCK);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("VORNALO_PASSWORD");
    if (!password.isEmpty()) env.insert("VORNALO_PASSWORD", password);
    m_config = testsupport::MakeTempDir("cli-config");
    env.insert("VORNALO_CONFIG_HOME", m_config->path());
    env.remove("NO_COLOR");
    for (const QString& name : extra.keys()) env.insert(name, extra.value(name));
    m_process.setProcessEnvironment(env);
    m_process.setChildProcessModifier([slave] {
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, STDIN_FILENO);
      ::dup2(slave, STDERR_FILENO);
      ::close(slave);
    });
    m_process.start(VORNALO_FTP_EXE, arguments);
    ::close(slave);
    m_process.waitForStarted(10000);
  }
  ~CliOnTerminal() {
    if (m_process.state() != QProcess::NotRunning) {
      m_process.kill();
      m_process.waitForFinished(5000);
    }
    if (m_master >= 0) ::close(m_master);
  }

  bool Started() const { return m_master >= 0 && m_process.processId() > 0; }
  // Everything the program wrote to the terminal so far.
  const QString& Shown() const { return m_shown; }
  // Waits until `text` has been shown `count` times in all.
  bool WaitForShown(const QString& text, int count, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (m_shown.count(text) < count) {
      if (deadline.hasExpired() || !Drain(50)) return m_shown.count(text) >= count;
    }
    return true;
  }
  void Type(const QByteArray& keys) {
    const ssize_t written = ::write(m_master, keys.constData(), size_t(keys.size()));
    (void)written;
  }
  void Signal(int signal) { ::kill(pid_t(m_process.processId()), signal); }
  // Waits for the end, reading the terminal meanwhile so the program never blocks on it.
  bool WaitForExit(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (m_process.state() != QProcess::NotRunning) {
      if (deadline.hasExpired()) return false;
      Drain(20);
      m_process.waitForFinished(20);
    }
    Drain(0);
    return true;
  }
  int ExitCode() const {
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
  }
  QString Out() { return QString::fromUtf8(m_process.readAllStandardOutput()); }

 private:
  // False once the terminal has no writer any more.
  bool Drain(int waitMs) {
    pollfd watched{m_master, POLLIN, 0};
    if (::poll(&watched, 1, waitMs) <= 0) return true;
    char buffer[4096];
    const ssize_t got = ::read(m_master, buffer, sizeof buffer);
    if (got > 0) m_shown += QString::fromUtf8(buffer, got);
    return got > 0 || (got < 0 && errno == EAGAIN);
  }

  QProcess m_process;
  int m_master = -1;
  QString m_shown;
  std::unique_ptr<QTemporaryDir> m_config;
};
