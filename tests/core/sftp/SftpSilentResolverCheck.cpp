// A resolver that never answers: an SFTP login's time-out covers the host lookup, as the FTP
// engine's does, and an abort ends it at once. Runs only through tests/support/silent-resolver
// (its own network and resolver), which the test checks.
#include <gtest/gtest.h>

#include "support/SilentDns.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <thread>

#include "core/sftp/SftpSession.h"
#include "support/TestPaths.h"

namespace {

using testsupport::SilentDns;

class SftpSilentResolver : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(qgetenv("VORNALO_SILENT_RESOLVER"), "1")
        << "run through tests/support/silent-resolver";
    ASSERT_TRUE(dns.Bound()) << "cannot listen on 127.0.0.1:53";
    endpoint.Protocol = TRemoteProtocol::Sftp;
    endpoint.Host = QStringLiteral("nosuch.example.com");
    endpoint.User = QStringLiteral("nobody");
    // An SSH folder without config: the name goes to the resolver as it is.
    options.SshFolder = QDir(dir->path()).filePath(QStringLiteral("ssh"));
    QDir().mkpath(options.SshFolder);
    options.OwnKnownHosts = QDir(dir->path()).filePath(QStringLiteral("own_known_hosts"));
    callbacks.Display = [this](const QString& line) { lines << line; };
  }
  std::string Log() const { return lines.join(QLatin1Char('\n')).toStdString(); }

  SilentDns dns;
  std::unique_ptr<QTemporaryDir> dir = testsupport::MakeTempDir(QStringLiteral("sftp-resolver"));
  std::atomic<bool> abort{false};
  QStringList lines;
  TServerEndpoint endpoint;
  TSftpOptions options;
  TSftpCallbacks callbacks;
};

TEST_F(SftpSilentResolver, TheTimeOutEndsTheLookup) {
  options.TimeoutSeconds = 1;
  TSftpSession session(endpoint, abort, callbacks, options);
  QElapsedTimer clock;
  clock.start();
  // The system's resolver alone would give up after about ten seconds.
  EXPECT_EQ(session.Login(TSessionLoginPolicy()), ftpResultFailed) << Log();
  EXPECT_LT(clock.elapsed(), 3000) << Log();
  EXPECT_EQ(session.ConnectFailure().Kind, TConnectFailure::TKind::LookupSilent) << Log();
  EXPECT_EQ(session.ConnectFailure().Text(endpoint.Host, QString()),
            QStringLiteral("No answer when looking up nosuch.example.com in 1 s"));
  EXPECT_TRUE(
      lines.contains(QStringLiteral("! No answer when looking up nosuch.example.com in 1 s")))
      << Log();
  EXPECT_FALSE(session.LoginRejected());
  EXPECT_FALSE(session.LoggedIn());
  EXPECT_TRUE(session.PeerAddress().isEmpty());
  // A failure that may pass: the policy tries again, and each try is bounded alike.
  TSessionLoginPolicy twice;
  twice.Attempts = 2;
  clock.restart();
  EXPECT_EQ(session.Login(twice), ftpResultFailed) << Log();
  EXPECT_LT(clock.elapsed(), 5000) << Log();
  EXPECT_TRUE(lines.contains(QStringLiteral("~ Retrying in 0 s (attempt 2 of 2)"))) << Log();
}

TEST_F(SftpSilentResolver, AnAbortEndsTheLookupAtOnce) {
  options.TimeoutSeconds = 0;  // no limit: only the abort can end it
  TSftpSession session(endpoint, abort, callbacks, options);
  std::atomic<bool> ended{false};
  quint8 result = 255;
  std::thread login([&] {
    result = session.Login(TSessionLoginPolicy());
    ended = true;
  });
  QThread::msleep(1500);
  const bool endedEarly = ended.load();
  QElapsedTimer clock;
  clock.start();
  abort = true;
  login.join();
  EXPECT_FALSE(endedEarly) << Log();
  EXPECT_LT(clock.elapsed(), 1000) << Log();
  EXPECT_EQ(result, ftpResultAborted) << Log();
}

}  // namespace
