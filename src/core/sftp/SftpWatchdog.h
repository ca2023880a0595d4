#pragma once

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// libssh 0.10 waits for an SFTP answer without a time limit and without looking at anything
// else. While a step runs, this watches it from a thread of its own and, when the server has
// been silent past the time-out or the user aborted and the step did not stop by itself,
// shuts the connection's socket down: the waiting call then returns with an error. Nothing of
// libssh is touched from the watching thread; only the socket, which the system allows.
//
// One watchdog serves a session for its whole life: its thread starts with the first step
// and sleeps between steps, so a step costs no thread of its own (a tree of small files is
// thousands of steps).
class TSftpWatchdog {
 public:
  struct TState {
    std::atomic<qint64> LastActivityMs{0};    // monotonic time of the server's last sign of life
    std::atomic<bool> WaitingForUser{false};  // a prompt is open: the server is not to blame
    std::atomic<int> Fired{0};                // 0, or why it cut: kTimedOut, kAborted
  };
  static constexpr int kTimedOut = 1;
  static constexpr int kAborted = 2;

  // Watches while it lives; guards taken inside another share its watch.
  class TGuard {
   public:
    explicit TGuard(TSftpWatchdog* dog) : m_dog(dog) {}
    ~TGuard() {
      if (m_dog) m_dog->Disarm();
    }
    TGuard(const TGuard&) = delete;
    TGuard& operator=(const TGuard&) = delete;

   private:
    TSftpWatchdog* m_dog;
  };

  TSftpWatchdog(const std::atomic<bool>& abort, TState& state);
  ~TSftpWatchdog();
  TSftpWatchdog(const TSftpWatchdog&) = delete;
  TSftpWatchdog& operator=(const TSftpWatchdog&) = delete;

  // Watches `socket` with `timeoutMs` until the guard goes. Nothing is done with another kind
  // of descriptor, as ProxyCommand's pipe.
  [[nodiscard]] std::unique_ptr<TGuard> Arm(int socket, int timeoutMs);

  static qint64 NowMs();
  // Marks the server alive now.
  static void Touch(TState& state) { state.LastActivityMs.store(NowMs()); }

 private:
  void Disarm();
  void Watch();

  const std::atomic<bool>& m_abort;
  TState& m_state;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  int m_armed = 0;
  int m_socket = -1;
  int m_timeoutMs = 0;
  qint64 m_abortSeen = -1;
  bool m_cut = false;  // fired during this watch: nothing more to do until the next
  bool m_stop = false;
  std::thread m_thread;
};
