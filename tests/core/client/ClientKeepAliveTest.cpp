// An idle, logged-in client sends NOOP so that servers do not drop it; it never logs in again
// just to keep alive, and a request in between starts the idle time over.
#include <gtest/gtest.h>

#include "ClientHarness.h"
#include "support/ScriptedFtpServer.h"

using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

void ScriptLogin(ScriptedFtpServer& server) {
  server.AnswerLogins();
  server.Always("PWD", "257 \"/\" is the current folder.\r\n");
}

qsizetype Noops(const ScriptedFtpServer& server) {
  return server.Received().count(QStringLiteral("NOOP"));
}

TEST(ClientKeepAlive, AnIdleConnectionSendsNoopAtEachInterval) {
  ScriptedFtpServer server;
  ScriptLogin(server);
  server.Always("NOOP", "200 NOOP ok.\r\n");
  ClientHarness h;
  h.PointAt(server.Port());
  h.client->KeepAliveSeconds = 1;
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  ASSERT_EQ(h.client->LastResult, ftpResultOk);
  // Twice, so it is a rhythm and not one shot after the login.
  ASSERT_TRUE(ClientHarness::Pump([&] { return Noops(server) >= 2; }, 10000))
      << server.Received().join(", ").toStdString();
  ASSERT_TRUE(ClientHarness::Pump([&] { return !h.client->Busy; }, 5000));
  EXPECT_TRUE(h.lines.contains("> NOOP")) << h.lines.join('\n').toStdString();
  EXPECT_EQ(h.doneCount, 1) << "a keep-alive is no request of the window";
  // A request of the user's still runs as usual afterwards.
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetFolder));
  EXPECT_EQ(h.client->LastResult, ftpResultOk);
  EXPECT_TRUE(server.Unexpected().isEmpty()) << server.Unexpected().join(", ").toStdString();
}

TEST(ClientKeepAlive, OffOrNotConnectedSendsNothing) {
  ScriptedFtpServer server;
  ScriptLogin(server);
  server.Always("NOOP", "200 NOOP ok.\r\n");
  {
    ClientHarness h;
    h.PointAt(server.Port());
    h.client->KeepAliveSeconds = 0;
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
    EXPECT_FALSE(ClientHarness::Pump([&] { return Noops(server) > 0; }, 2500));
  }
  // A login that failed leaves nothing to keep: no new login behind the user's back.
  ScriptedFtpServer refusing;
  refusing.Always("USER", "530 Login incorrect.\r\n");
  ClientHarness h;
  h.PointAt(refusing.Port());
  h.client->KeepAliveSeconds = 1;
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  ASSERT_EQ(h.client->LastResult, ftpResultFailed);
  const qsizetype users = refusing.Received().filter(QStringLiteral("USER")).size();
  EXPECT_FALSE(ClientHarness::Pump(
      [&] { return refusing.Received().filter(QStringLiteral("USER")).size() > users; }, 2500));
  EXPECT_EQ(refusing.Received().count(QStringLiteral("NOOP")), 0);
}

TEST(ClientKeepAlive, ARequestStartsTheIdleTimeOver) {
  ScriptedFtpServer server;
  ScriptLogin(server);
  server.Always("NOOP", "200 NOOP ok.\r\n");
  ClientHarness h;
  h.PointAt(server.Port());
  h.client->KeepAliveSeconds = 2;
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  // Requests every half second: never two idle seconds, so never a NOOP.
  for (int i = 0; i < 6; ++i) {
    ClientHarness::Pump([] { return false; }, 500);
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetFolder));
  }
  EXPECT_EQ(Noops(server), 0) << server.Received().join(", ").toStdString();
  ASSERT_TRUE(ClientHarness::Pump([&] { return Noops(server) == 1; }, 10000));
}

TEST(ClientKeepAlive, AServerThatHangsUpOnNoopIsNotCalledAgainUnasked) {
  ScriptedFtpServer server;
  ScriptLogin(server);
  server.Always("NOOP", ScriptedReply("421 Timeout.\r\n").HangUp());
  ClientHarness h;
  h.PointAt(server.Port());
  h.client->KeepAliveSeconds = 1;
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  ASSERT_TRUE(ClientHarness::Pump([&] { return Noops(server) == 1; }, 10000));
  ASSERT_TRUE(ClientHarness::Pump([&] { return !h.client->Busy; }, 5000));
  const qsizetype users = server.Received().filter(QStringLiteral("USER")).size();
  EXPECT_FALSE(ClientHarness::Pump([&] { return Noops(server) > 1; }, 2500));
  EXPECT_EQ(server.Received().filter(QStringLiteral("USER")).size(), users);
}

}  // namespace
