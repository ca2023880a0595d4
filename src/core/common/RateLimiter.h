#pragma once

#include <QtGlobal>
#include <functional>
#include <mutex>

// A token bucket: bytes per second, shared by every transfer that must stay under one limit
// (the queue's carriers, each on its own worker thread). Nobody waits inside it: a transfer
// takes what the bucket holds and, when it is empty, asks how long until there is more and
// comes back then on its own event loop. Rate 0 means no limit.
//
// The bucket holds at most a quarter of a second of the rate (at least one byte), so a
// transfer that was held back never bursts far above the limit; it starts full.
class TRateLimiter {
 public:
  // Nanoseconds on a clock that never goes back; tests pass their own.
  using Clock = std::function<qint64()>;

  explicit TRateLimiter(qint64 bytesPerSecond = 0, Clock clock = {});
  TRateLimiter(const TRateLimiter&) = delete;
  TRateLimiter& operator=(const TRateLimiter&) = delete;

  // Takes effect at once for every transfer sharing the bucket; a negative rate means 0.
  void SetRate(qint64 bytesPerSecond);
  qint64 Rate() const;
  bool Limited() const { return Rate() > 0; }
  // The most the bucket holds: a quarter of a second of the rate, at least 1; 0 without limit.
  qint64 Capacity() const;

  // Takes up to `wanted` bytes of what the bucket holds and returns the count taken (0 when
  // it is empty); without a limit, all of `wanted`.
  qint64 Take(qint64 wanted);
  // Takes `bytes` even beyond what the bucket holds (bytes that had to be read anyway): the
  // debt is paid back by the refill before anyone gets more.
  void Charge(qint64 bytes);
  // Gives back bytes taken but not used.
  void Refund(qint64 bytes);
  // Milliseconds until the bucket holds `wanted` bytes, or its capacity when that is smaller;
  // 0 when it does already or without a limit.
  qint64 MsUntilAvailable(qint64 wanted);

 private:
  // With m_mutex held.
  void RefillLocked();
  double CapacityLocked() const;

  const Clock m_clock;
  mutable std::mutex m_mutex;  // guards what follows
  qint64 m_rate = 0;
  // Fractional, so that many small refills lose nothing; negative while in debt.
  double m_tokens = 0;
  qint64 m_lastNs = 0;
};
