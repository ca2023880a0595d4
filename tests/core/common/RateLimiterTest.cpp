#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "core/common/RateLimiter.h"

namespace {

constexpr qint64 kMs = 1000 * 1000;  // nanoseconds

// A bucket on a clock the test moves by hand.
struct ManualBucket {
  qint64 now = 5 * 1000 * kMs;  // not zero: the bucket must not assume its clock starts there
  TRateLimiter bucket;
  explicit ManualBucket(qint64 rate) : bucket(rate, [this] { return now; }) {}
  void Advance(qint64 ms) { now += ms * kMs; }
};

TEST(RateLimiter, StartsWithAQuarterSecondBurstThenRefillsAtTheRate) {
  ManualBucket b(1000);
  EXPECT_EQ(b.bucket.Capacity(), 250);
  // The burst, in pieces, and nothing more at the same moment.
  EXPECT_EQ(b.bucket.Take(100), 100);
  EXPECT_EQ(b.bucket.Take(1000), 150);
  EXPECT_EQ(b.bucket.Take(1), 0);
  EXPECT_EQ(b.bucket.MsUntilAvailable(50), 50);
  b.Advance(10);
  EXPECT_EQ(b.bucket.Take(1000), 10);
  // Many small refills add up to the same as one large one: no fraction is lost.
  for (int i = 0; i < 1000; ++i) b.now += kMs / 4;  // 250 ms in quarter milliseconds
  EXPECT_EQ(b.bucket.Take(1000), 250);
  // A long pause fills only up to the capacity.
  b.Advance(60 * 1000);
  EXPECT_EQ(b.bucket.Take(1000000), 250);
  // Over a second of steady taking, what goes out is the rate plus the first burst.
  ManualBucket s(4096);
  qint64 total = 0;
  for (int ms = 0; ms <= 1000; ++ms, s.Advance(1)) total += s.bucket.Take(512);
  EXPECT_EQ(total, 1024 + 4096);
}

TEST(RateLimiter, RefundAndChargeMoveTheBucketBothWays) {
  ManualBucket b(1000);
  ASSERT_EQ(b.bucket.Take(250), 250);
  b.bucket.Refund(40);  // read less than taken
  EXPECT_EQ(b.bucket.Take(1000), 40);
  b.bucket.Refund(100000);  // never above the capacity
  EXPECT_EQ(b.bucket.Take(1000), 250);
  // Bytes that had to be read anyway are owed: nothing until the debt is paid back.
  b.bucket.Charge(500);
  EXPECT_EQ(b.bucket.Take(1), 0);
  EXPECT_EQ(b.bucket.MsUntilAvailable(1), 501);
  b.Advance(500);
  EXPECT_EQ(b.bucket.Take(1), 0);
  b.Advance(1);
  EXPECT_EQ(b.bucket.Take(1000), 1);
  // Nonsense amounts change nothing.
  b.Advance(250);
  b.bucket.Charge(-5);
  b.bucket.Refund(-5);
  EXPECT_EQ(b.bucket.Take(-5), 0);
  EXPECT_EQ(b.bucket.Take(0), 0);
  EXPECT_EQ(b.bucket.Take(1000), 250);
}

TEST(RateLimiter, ChangingTheRateTakesEffectAtOnce) {
  ManualBucket b(1000);
  ASSERT_EQ(b.bucket.Take(1000), 250);
  // Faster: the refill follows the new rate from now on.
  b.bucket.SetRate(8000);
  EXPECT_EQ(b.bucket.Capacity(), 2000);
  b.Advance(100);
  EXPECT_EQ(b.bucket.Take(100000), 800);
  // Slower: what the bucket holds shrinks to the new capacity.
  b.Advance(250);
  b.bucket.SetRate(100);
  EXPECT_EQ(b.bucket.Take(100000), 25);
  // A debt outlives a change of rate.
  b.bucket.Charge(100);
  b.bucket.SetRate(1000);
  EXPECT_EQ(b.bucket.Take(1), 0);
  EXPECT_EQ(b.bucket.MsUntilAvailable(1), 101);
  // Off: everything goes, at once, and nobody waits.
  b.bucket.SetRate(0);
  EXPECT_FALSE(b.bucket.Limited());
  EXPECT_EQ(b.bucket.Take(123456789), 123456789);
  EXPECT_EQ(b.bucket.MsUntilAvailable(123456789), 0);
  EXPECT_EQ(b.bucket.Capacity(), 0);
  // On again: the bucket starts full, the old debt forgotten.
  b.bucket.SetRate(400);
  EXPECT_EQ(b.bucket.Take(1000), 100);
  b.bucket.SetRate(-7);  // a negative rate means no limit
  EXPECT_EQ(b.bucket.Rate(), 0);
  EXPECT_EQ(b.bucket.Take(77), 77);
}

TEST(RateLimiter, TinyAndHugeRatesStayInRange) {
  // One byte a second still lets a byte through now and then.
  ManualBucket tiny(1);
  EXPECT_EQ(tiny.bucket.Capacity(), 1);
  EXPECT_EQ(tiny.bucket.Take(10), 1);
  EXPECT_EQ(tiny.bucket.MsUntilAvailable(10), 1000);
  tiny.Advance(999);
  EXPECT_EQ(tiny.bucket.Take(10), 0);
  tiny.Advance(1);
  EXPECT_EQ(tiny.bucket.Take(10), 1);
  // A debt of the largest size a transfer could owe gives a wait that fits.
  tiny.bucket.Charge(std::numeric_limits<qint64>::max());
  const qint64 wait = tiny.bucket.MsUntilAvailable(1);
  EXPECT_GT(wait, 1000 * 1000 * 1000);
  EXPECT_LE(wait, qint64(1e15));

  const qint64 max = std::numeric_limits<qint64>::max();
  ManualBucket huge(max);
  EXPECT_EQ(huge.bucket.Capacity(), max / 4 + 1);  // the double's nearest value
  EXPECT_EQ(huge.bucket.Take(64 * 1024), 64 * 1024);
  // Years of pause at the largest rate: no overflow, still only the capacity.
  huge.now += max / 2;
  const qint64 taken = huge.bucket.Take(max);
  EXPECT_GT(taken, max / 8);
  EXPECT_LE(taken, max / 4 + 1);
}

TEST(RateLimiter, ThreadsSharingTheBucketTogetherStayUnderTheRate) {
  // Four takers on a clock that only moves when the test says: whatever their interleaving,
  // together they never get more than the burst plus the refill.
  std::atomic<qint64> now{0};
  TRateLimiter bucket(100000, [&now] { return now.load(); });
  std::atomic<qint64> total{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> takers;
  for (int t = 0; t < 4; ++t) {
    takers.emplace_back([&] {
      while (!stop.load()) {
        const qint64 got = bucket.Take(700);
        total += got;
        if (got == 0) std::this_thread::yield();
      }
    });
  }
  for (int ms = 0; ms < 200; ++ms) {
    now += kMs;
    std::this_thread::yield();
  }
  // Let the takers drain what the last step refilled.
  while (bucket.MsUntilAvailable(1) == 0) std::this_thread::yield();
  stop = true;
  for (auto& t : takers) t.join();
  // Exactly that when the takers kept the bucket from filling up between steps; less when
  // they were not scheduled for a while and refill beyond the capacity was lost.
  EXPECT_LE(total.load(), 25000 + 20000);
  EXPECT_GE(total.load(), 25000);
}

}  // namespace
