// A resolver that never answers: the engine's time-out covers the host lookup, so a connect
// ends like one to a silent server instead of waiting for the resolver. Runs only through
// tests/support/silent-resolver (its own network and resolver), which the test checks.
#include <gtest/gtest.h>

#include "support/SilentDns.h"

#include <QElapsedTimer>

#include "core/ftp/EngineRecorder.h"

using enginetest::EngineRecorder;
using enginetest::WaitFor;

namespace {

using testsupport::SilentDns;

class SilentResolver : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(qgetenv("VORNALO_SILENT_RESOLVER"), "1")
        << "run through tests/support/silent-resolver";
    ASSERT_TRUE(dns.Bound()) << "cannot listen on 127.0.0.1:53";
    r.engine.HostName = QStringLiteral("nosuch.example.com");
    r.engine.Port = QStringLiteral("21");
  }
  SilentDns dns;
  EngineRecorder r;
};

TEST_F(SilentResolver, TheTimeOutEndsTheLookup) {
  r.engine.InactivityTimeout = 1;
  QElapsedTimer clock;
  clock.start();
  r.engine.OpenAsync();
  // The system's resolver alone would give up after about ten seconds.
  ASSERT_TRUE(r.WaitDone(1, 4000)) << "the connect still waits for the resolver";
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_NE(r.done.last().error, 0);
  EXPECT_FALSE(r.engine.Connected);
  EXPECT_EQ(r.engine.LastConnectFailure.Kind, TConnectFailure::TKind::LookupSilent);
  EXPECT_EQ(r.engine.LastConnectFailure.Text(QStringLiteral("nosuch.example.com"), QString()),
            QStringLiteral("No answer when looking up nosuch.example.com in 1 s"));
  EXPECT_TRUE(r.display.contains(QStringLiteral("! No answer from the name lookup in 1 seconds")))
      << r.display.join(QLatin1Char('\n')).toStdString();
  // The resolver's late answer reaches no request, and the engine connects again afterwards.
  EXPECT_FALSE(WaitFor([this] { return r.done.size() > 1; }, 1500));
  EXPECT_EQ(r.engine.State(), ftpStateReady);
}

TEST_F(SilentResolver, AnAbortEndsTheLookupAtOnce) {
  r.engine.InactivityTimeout = 0;  // no limit: only the abort can end it
  r.engine.OpenAsync();
  ASSERT_FALSE(r.WaitDone(1, 500));
  r.engine.Abort();
  ASSERT_TRUE(r.WaitDone(1, 1000));
  EXPECT_NE(r.done.last().error, 0);
  EXPECT_FALSE(WaitFor([this] { return r.done.size() > 1; }, 500));
}

}  // namespace
