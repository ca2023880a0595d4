#include "core/common/RateLimiter.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr double kNsPerSecond = 1e9;
// The bucket holds this part of a second of the rate.
constexpr double kBurstSeconds = 0.25;

qint64 SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TRateLimiter::TRateLimiter(qint64 bytesPerSecond, Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(SteadyNs)) {
  m_lastNs = m_clock();
  SetRate(bytesPerSecond);
}

void TRateLimiter::SetRate(qint64 bytesPerSecond) {
  const std::lock_guard lock(m_mutex);
  RefillLocked();
  const bool wasLimited = m_rate > 0;
  m_rate = std::max<qint64>(0, bytesPerSecond);
  if (m_rate == 0) {
    m_tokens = 0;
    return;
  }
  // Coming from no limit the bucket starts full; a debt survives a change of rate.
  m_tokens = wasLimited ? std::min(m_tokens, CapacityLocked()) : CapacityLocked();
}

qint64 TRateLimiter::Rate() const {
  const std::lock_guard lock(m_mutex);
  return m_rate;
}

qint64 TRateLimiter::Capacity() const {
  const std::lock_guard lock(m_mutex);
  return m_rate > 0 ? static_cast<qint64>(CapacityLocked()) : 0;
}

double TRateLimiter::CapacityLocked() const {
  return std::max(1.0, std::floor(static_cast<double>(m_rate) * kBurstSeconds));
}

void TRateLimiter::RefillLocked() {
  const qint64 now = m_clock();
  // Doubles: a rate near the largest qint64 times a long pause must not overflow.
  const double elapsed = static_cast<double>(std::max<qint64>(0, now - m_lastNs));
  m_lastNs = std::max(m_lastNs, now);
  if (m_rate <= 0) return;
  m_tokens =
      std::min(CapacityLocked(), m_tokens + elapsed * static_cast<double>(m_rate) / kNsPerSecond);
}

qint64 TRateLimiter::Take(qint64 wanted) {
  if (wanted <= 0) return 0;
  const std::lock_guard lock(m_mutex);
  if (m_rate <= 0) return wanted;
  RefillLocked();
  if (m_tokens < 1) return 0;
  const double taken = std::min(static_cast<double>(wanted), std::floor(m_tokens));
  m_tokens -= taken;
  return static_cast<qint64>(taken);
}

void TRateLimiter::Charge(qint64 bytes) {
  if (bytes <= 0) return;
  const std::lock_guard lock(m_mutex);
  if (m_rate <= 0) return;
  RefillLocked();
  m_tokens -= static_cast<double>(bytes);
}

void TRateLimiter::Refund(qint64 bytes) {
  if (bytes <= 0) return;
  const std::lock_guard lock(m_mutex);
  if (m_rate <= 0) return;
  RefillLocked();
  m_tokens = std::min(CapacityLocked(), m_tokens + static_cast<double>(bytes));
}

qint64 TRateLimiter::MsUntilAvailable(qint64 wanted) {
  const std::lock_guard lock(m_mutex);
  if (m_rate <= 0) return 0;
  RefillLocked();
  const double target = std::min(std::max(1.0, static_cast<double>(wanted)), CapacityLocked());
  if (m_tokens >= target) return 0;
  const double ms = std::ceil((target - m_tokens) * 1000.0 / static_cast<double>(m_rate));
  // A debt of many gigabytes at one byte a second still gives a number that fits.
  return static_cast<qint64>(std::min(ms, 1e15));
}
