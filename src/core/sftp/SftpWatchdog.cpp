#include "core/sftp/SftpWatchdog.h"

#include <QtGlobal>
#include <chrono>

#include <sys/socket.h>
#include <sys/stat.h>

namespace {

// A step that sees the abort flag stops by itself between blocks, cleanly; only one stuck in
// a wait is cut, after this long.
constexpr qint64 kAbortGraceMs = 1000;
constexpr auto kPoll = std::chrono::milliseconds(100);

}  // namespace

TSftpWatchdog::TSftpWatchdog(int socket, const std::atomic<bool>& abort, int timeoutMs,
                             TState& state)
    : m_socket(socket), m_abort(abort), m_timeoutMs(timeoutMs), m_state(state) {
  struct stat info {};
  if (m_socket < 0 || ::fstat(m_socket, &info) != 0 || !S_ISSOCK(info.st_mode)) return;
  Touch(m_state);
  m_thread = std::thread([this] { Watch(); });
}

TSftpWatchdog::~TSftpWatchdog() {
  if (!m_thread.joinable()) return;
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

qint64 TSftpWatchdog::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TSftpWatchdog::Watch() {
  qint64 abortSeen = -1;
  std::unique_lock lock(m_mutex);
  while (!m_wake.wait_for(lock, kPoll, [this] { return m_stop; })) {
    const qint64 now = NowMs();
    if (m_state.WaitingForUser.load()) {
      m_state.LastActivityMs.store(now);
      continue;
    }
    int reason = 0;
    if (m_abort.load()) {
      if (abortSeen < 0) abortSeen = now;
      if (now - abortSeen >= kAbortGraceMs) reason = kAborted;
    }
    if (reason == 0 && now - m_state.LastActivityMs.load() > m_timeoutMs) reason = kTimedOut;
    if (reason != 0) {
      m_state.Fired.store(reason);
      ::shutdown(m_socket, SHUT_RDWR);
      return;
    }
  }
}
