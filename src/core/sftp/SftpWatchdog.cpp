#include "core/sftp/SftpWatchdog.h"

#include <chrono>

#include <sys/socket.h>
#include <sys/stat.h>

namespace {

// A step that sees the abort flag stops by itself between blocks, cleanly; only one stuck in
// a wait is cut, after this long.
constexpr qint64 kAbortGraceMs = 1000;
constexpr auto kPoll = std::chrono::milliseconds(100);

}  // namespace

TSftpWatchdog::TSftpWatchdog(const std::atomic<bool>& abort, TState& state)
    : m_abort(abort), m_state(state) {}

TSftpWatchdog::~TSftpWatchdog() {
  if (!m_thread.joinable()) return;
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

std::unique_ptr<TSftpWatchdog::TGuard> TSftpWatchdog::Arm(int socket, int timeoutMs) {
  struct stat info {};
  if (socket < 0 || ::fstat(socket, &info) != 0 || !S_ISSOCK(info.st_mode))
    return std::make_unique<TGuard>(nullptr);
  Touch(m_state);
  {
    std::lock_guard lock(m_mutex);
    // Every step is watched afresh, as the session clears what the last watch found.
    ++m_armed;
    m_abortSeen = -1;
    m_cut = false;
    m_socket = socket;
    m_timeoutMs = timeoutMs;
  }
  if (!m_thread.joinable()) m_thread = std::thread([this] { Watch(); });
  m_wake.notify_all();
  return std::make_unique<TGuard>(this);
}

void TSftpWatchdog::Disarm() {
  std::lock_guard lock(m_mutex);
  if (m_armed > 0) --m_armed;
}

qint64 TSftpWatchdog::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TSftpWatchdog::Watch() {
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    // Between steps, and once a watch has cut, it sleeps until the next step.
    if (m_armed == 0 || m_cut) {
      m_wake.wait(lock, [this] { return m_stop || (m_armed > 0 && !m_cut); });
      continue;
    }
    m_wake.wait_for(lock, kPoll, [this] { return m_stop; });
    if (m_stop || m_armed == 0) continue;
    const qint64 now = NowMs();
    if (m_state.WaitingForUser.load()) {
      m_state.LastActivityMs.store(now);
      continue;
    }
    int reason = 0;
    if (m_abort.load()) {
      if (m_abortSeen < 0) m_abortSeen = now;
      if (now - m_abortSeen >= kAbortGraceMs) reason = kAborted;
    }
    if (reason == 0 && now - m_state.LastActivityMs.load() > m_timeoutMs) reason = kTimedOut;
    if (reason != 0) {
      m_state.Fired.store(reason);
      ::shutdown(m_socket, SHUT_RDWR);
      m_cut = true;
    }
  }
}
