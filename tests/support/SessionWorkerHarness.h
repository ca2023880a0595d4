#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/client/EngineWorker.h"
#include "core/session/RemoteSession.h"

namespace testsupport {

// A worker thread with one session on it, as the background client and the carriers run
// theirs; the test's thread hands it jobs and waits, handling its own events meanwhile (the
// worker's hand-overs to its owner arrive there). The session is made on the worker thread
// by `make`; its log lines and progress reports are collected here.
template <class TSession>
class TSessionWorkerHarness : public TEngineWorker {
 public:
  using TDisplay = std::function<void(const QString& line)>;
  using TMake = std::function<std::unique_ptr<TSession>(
      TEngineWorker& worker, const TDisplay& display, TSessionOutcome& outcome)>;
  struct TProgressReport {
    qint64 Position;
    qint64 Transferred;
  };

  explicit TSessionWorkerHarness(TMake make) : TEngineWorker(-1), m_make(std::move(make)) {
    StartAndWaitReady(QThread::NormalPriority);
  }
  ~TSessionWorkerHarness() override {
    PostQuit();
    wait(10000);
    Joined();
  }

  // Runs `job` on the worker with the session; false when it did not end in time (the job
  // is then aborted and waited for).
  bool Run(std::function<void(TSession&)> job, int timeoutMs = 30000) {
    m_job = std::move(job);
    m_finished = false;
    PostRequest(1);
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_finished) {
      if (deadline.hasExpired()) {
        AbortRequested = true;
        while (!m_finished) QThread::msleep(5);
        return false;
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(1);
    }
    return true;
  }

  QStringList Lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }
  std::string Log() const { return Lines().join(QLatin1Char('\n')).toStdString(); }
  std::vector<TProgressReport> TakeProgress() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_progress, {});
  }

 protected:
  void run() override {
    m_session = m_make(
        *this,
        [this](const QString& line) {
          std::lock_guard<std::mutex> lock(m_mutex);
          m_lines << line;
        },
        m_outcome);
    m_session->Progress = [this](qint64 position, qint64 transferred, double) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_progress.push_back({position, transferred});
    };
    SignalReady();
    RunLoop();
    m_session.reset();
  }
  void Dispatch(int) override {
    m_job(*m_session);
    m_finished = true;
  }
  void RequestEscaped(int, const QString& what) override {
    ADD_FAILURE() << "escaped: " << what.toStdString();
    m_finished = true;
  }

 private:
  TMake m_make;
  TSessionOutcome m_outcome;
  std::unique_ptr<TSession> m_session;
  std::function<void(TSession&)> m_job;
  std::atomic<bool> m_finished{false};
  mutable std::mutex m_mutex;
  QStringList m_lines;
  std::vector<TProgressReport> m_progress;
};

}  // namespace testsupport
