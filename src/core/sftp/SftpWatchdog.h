#pragma once

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// libssh 0.10 waits for an SFTP answer without a time limit and without looking at anything
// else. While a step runs, this watches it from a thread of its own and, when the server has
// been silent past the time-out or the user aborted and the step did not stop by itself,
// shuts the connection's socket down: the waiting call then returns with an error. Nothing of
// libssh is touched from the watching thread; only the socket, which the system allows.
class TSftpWatchdog {
 public:
  struct TState {
    std::atomic<qint64> LastActivityMs{0};    // monotonic time of the server's last sign of life
    std::atomic<bool> WaitingForUser{false};  // a prompt is open: the server is not to blame
    std::atomic<int> Fired{0};                // 0, or why it cut: kTimedOut, kAborted
  };
  static constexpr int kTimedOut = 1;
  static constexpr int kAborted = 2;

  // `socket` is the connection's socket (nothing is done with another kind of descriptor,
  // as ProxyCommand's pipe).
  TSftpWatchdog(int socket, const std::atomic<bool>& abort, int timeoutMs, TState& state);
  ~TSftpWatchdog();
  TSftpWatchdog(const TSftpWatchdog&) = delete;
  TSftpWatchdog& operator=(const TSftpWatchdog&) = delete;

  static qint64 NowMs();
  // Marks the server alive now.
  static void Touch(TState& state) { state.LastActivityMs.store(NowMs()); }

 private:
  void Watch();

  int m_socket;
  const std::atomic<bool>& m_abort;
  int m_timeoutMs;
  TState& m_state;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::thread m_thread;
};
