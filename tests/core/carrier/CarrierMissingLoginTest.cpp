#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "CarrierRun.h"
#include "support/ScriptedFtpServer.h"

namespace {

using testsupport::ScriptedFtpServer;

// A carrier cannot ask anyone: an item without a password (one the stored queue brought back
// with no site to take it from) fails at once with the reason, on one connection, and its
// login is not sent again for the later items.
TEST(CarrierMissingLogin, AnEmptyPasswordOrUserFailsAtOnceWithTheReason) {
  struct Case {
    const char* name;
    QString user;
    QString password;
    QString reason;
    QString notSent;
  };
  const std::vector<Case> cases{
      {"no password", QStringLiteral("bob"), QString(),
       QStringLiteral("asks a password for bob and the item has none"), QStringLiteral("PASS")},
      {"no user", QString(), QString(), QStringLiteral("has no user name"), QStringLiteral("USER")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    ScriptedFtpServer server;
    server.Always("USER", "331 Password required.\r\n");
    server.Always("PASS", "230 Logged in.\r\n");
    server.Always("QUIT", "221 Bye.\r\n");
    CarrierRun run;
    run.FromServer(server.Port(), c.user, c.password);
    run.carrier.ConnectRetry = 5;
    run.carrier.FileName = QStringLiteral("f.bin");
    run.carrier.SrcPath = QStringLiteral("/pub/");
    run.carrier.DestPath = dir.path() + QDir::separator();
    ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload, 15000)) << run.Log();
    EXPECT_EQ(run.carrier.LastResult, 1) << run.Log();
    EXPECT_TRUE(run.carrier.LastError.contains(c.reason)) << run.carrier.LastError.toStdString();
    EXPECT_FALSE(run.carrier.RejectedLogin().isEmpty());
    EXPECT_EQ(server.ConnectionCount(), 1);
    for (const QString& line : server.Received()) EXPECT_FALSE(line.startsWith(c.notSent));
  }
}

// With someone to ask (the queue's window), the missing password is asked and sent.
TEST(CarrierMissingLogin, AnAnsweredPasswordIsSent) {
  QTemporaryDir dir;
  ScriptedFtpServer server;
  server.Always("USER", "331 Password required.\r\n");
  server.Always("PASS", "530 Login incorrect.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
  CarrierRun run;
  run.FromServer(server.Port(), QStringLiteral("bob"), QString());
  QStringList asked;
  run.carrier.OnPasswordNeeded = [&asked](const QString& host, const QString& port,
                                          const QString& user) {
    asked << host + QLatin1Char(':') + port + QLatin1Char(' ') + user;
    return QStringLiteral("s3cret");
  };
  run.carrier.FileName = QStringLiteral("f.bin");
  run.carrier.SrcPath = QStringLiteral("/pub/");
  run.carrier.DestPath = dir.path() + QDir::separator();
  ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload, 15000)) << run.Log();
  EXPECT_EQ(asked, QStringList{QStringLiteral("127.0.0.1:%1 bob").arg(server.Port())});
  EXPECT_TRUE(server.Received().contains(QStringLiteral("PASS s3cret")));
  // The server still refuses it: that is its answer, not a missing password.
  EXPECT_TRUE(run.carrier.LastError.contains(QStringLiteral("530"))) << run.Log();
}

// An answer holding a line break is refused before anything of it is sent.
TEST(CarrierMissingLogin, AnAnsweredPasswordWithALineBreakIsNeverSent) {
  QTemporaryDir dir;
  ScriptedFtpServer server;
  server.Always("USER", "331 Password required.\r\n");
  server.Always("PASS", "230 Logged in.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
  CarrierRun run;
  run.FromServer(server.Port(), QStringLiteral("bob"), QString());
  run.carrier.OnPasswordNeeded = [](const QString&, const QString&, const QString&) {
    return QStringLiteral("s3cret\r\nDELE keep.txt");
  };
  run.carrier.FileName = QStringLiteral("f.bin");
  run.carrier.SrcPath = QStringLiteral("/pub/");
  run.carrier.DestPath = dir.path() + QDir::separator();
  ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload, 15000)) << run.Log();
  EXPECT_EQ(run.carrier.LastResult, 1) << run.Log();
  EXPECT_TRUE(run.carrier.LastError.contains(QStringLiteral("line break")))
      << run.carrier.LastError.toStdString();
  for (const QString& line : server.Received()) {
    EXPECT_FALSE(line.startsWith(QStringLiteral("PASS"))) << line.toStdString();
    EXPECT_FALSE(line.startsWith(QStringLiteral("DELE"))) << line.toStdString();
  }
}

}  // namespace
