#include "cli/SignalWatch.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <cstring>

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<int> g_signals{0};  // lock-free, so safe in the handler
// The terminal to put back on a hard exit: written by the main thread, read in the handler.
std::atomic<int> g_terminalFd{-1};
termios g_terminal{};

// How long the event loop has to unwind after the first signal before the alarm ends the
// process anyway; the runner's own, more informative deadline comes first.
constexpr unsigned kLastResortSeconds = 2;

void WriteText(const char* text) {
  const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

[[noreturn]] void ExitNow(const char* text) {
  const int fd = g_terminalFd.load();
  if (fd >= 0) ::tcsetattr(fd, TCSANOW, &g_terminal);
  WriteText(text);
  ::_exit(2);
}

void OnSignal(int) {
  if (g_signals.fetch_add(1) > 0) ExitNow("\nvornalo-ftp: stopped at once\n");
  const char byte = 1;
  const ssize_t ignored = ::write(g_pipe[1], &byte, 1);
  (void)ignored;
  ::alarm(kLastResortSeconds);
}

void OnAlarm(int) {
  ExitNow("\nvornalo-ftp: interrupted; stopped without waiting for the connections\n");
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

TSignalWatch::TSignalWatch(QObject* parent) : QObject(parent) {
  if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
  if (g_pipe[0] >= 0) {
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    // The byte stays in the pipe so blocking reads keep seeing it; one call is all it takes.
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
      m_notifier->setEnabled(false);
      if (m_delivered) return;
      m_delivered = true;
      if (OnInterrupt) OnInterrupt();
    });
  }
  Install(SIGINT, OnSignal);
  Install(SIGTERM, OnSignal);
  Install(SIGALRM, OnAlarm);
}

TSignalWatch::~TSignalWatch() {
  // Back to the default: a signal after this object is gone ends the process as usual.
  Install(SIGINT, SIG_DFL);
  Install(SIGTERM, SIG_DFL);
  ::alarm(0);
  Install(SIGALRM, SIG_DFL);
}

int TSignalWatch::InterruptFd() {
  return g_pipe[0];
}

bool TSignalWatch::Interrupted() {
  return g_signals.load() > 0;
}

void TSignalWatch::GuardTerminal(int fd, const void* savedTermios) {
  if (fd < 0 || savedTermios == nullptr) {
    g_terminalFd = -1;
    return;
  }
  g_terminalFd = -1;  // never half-written while the handler may read it
  std::memcpy(&g_terminal, savedTermios, sizeof g_terminal);
  g_terminalFd = fd;
}
