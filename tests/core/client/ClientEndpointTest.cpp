// The connection a window describes (one endpoint, its proxy included) reaches the worker's
// engine only through the request, and what the windows read back comes in the hand-overs.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "ClientHarness.h"
#include "support/ScriptedFtpServer.h"

using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

void ScriptLogin(ScriptedFtpServer& server, const QString& userLine) {
  server.Expect(userLine, "331 Password required.\r\n");
  server.Expect("PASS secret", "230 Logged in.\r\n");
  server.Always("SYST", "215 UNIX Type: L8\r\n");
  server.Always("FEAT", "211 No features.\r\n");
  server.Always("TYPE", "200 Ok.\r\n");
  server.Always("REST", "350 Ok.\r\n");
  server.Always("QUIT", ScriptedReply("221 Bye.\r\n").HangUp());
}

// Each login takes the way there from the endpoint as it is then: through the proxy, then
// directly once the endpoint says so, on the same worker.
TEST(ClientEndpoint, EachLoginGoesTheWayItsEndpointSays) {
  ScriptedFtpServer proxy;
  ScriptLogin(proxy, "USER bob@ftp.example.com:2121");
  ClientHarness h;
  TServerEndpoint& endpoint = h.client->Endpoint;
  endpoint.Host = "ftp.example.com";  // only the proxy looks it up
  endpoint.Port = "2121";
  endpoint.User = "bob";
  endpoint.Password = "secret";
  endpoint.Proxy.Type = ftpProxy;
  endpoint.Proxy.Host = "127.0.0.1";
  endpoint.Proxy.Port = QString::number(proxy.Port());
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  EXPECT_EQ(h.client->LastResult, ftpResultOk) << h.client->LastError.toStdString();
  EXPECT_TRUE(h.client->Connected());
  EXPECT_TRUE(h.client->ThroughProxy());
  EXPECT_TRUE(proxy.Unexpected().isEmpty()) << proxy.Unexpected().join(", ").toStdString();
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Quit));
  EXPECT_TRUE(ClientHarness::Pump([&] { return !h.client->Connected(); }, 5000));

  ScriptedFtpServer direct;
  ScriptLogin(direct, "USER bob");
  h.PointAt(direct.Port());
  endpoint.Proxy = TProxySettings();
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  EXPECT_EQ(h.client->LastResult, ftpResultOk) << h.client->LastError.toStdString();
  EXPECT_FALSE(h.client->ThroughProxy());
  EXPECT_EQ(h.client->ServerAddress(), "127.0.0.1");
  EXPECT_EQ(direct.Received().first(), "USER bob");
  EXPECT_EQ(proxy.Received().filter("USER").size(), 1);
}

// A connection the server closes between requests is told to the owner without a request.
TEST(ClientEndpoint, AServerThatHangsUpIsNoLongerConnectedAndTheNextLoginTakesTheEndpoint) {
  ScriptedFtpServer server;
  ScriptLogin(server, "USER bob");
  server.Expect("NOOP", ScriptedReply("421 Idle too long.\r\n").HangUp());
  ClientHarness h;
  h.PointAt(server.Port());
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  ASSERT_TRUE(h.client->Connected());
  h.client->LocalFileName = "NOOP";
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Quote));
  // Whether the close came before or after the done hand-over, the owner learns it.
  EXPECT_TRUE(ClientHarness::Pump([&] { return !h.client->Connected(); }, 5000));

  // The next request logs in again the way the endpoint says by then.
  ScriptedFtpServer proxy;
  ScriptLogin(proxy, QStringLiteral("USER bob@127.0.0.1:%1").arg(server.Port()));
  proxy.Expect("PWD", "257 \"/home/bob\" is the current folder.\r\n");
  h.client->Endpoint.Proxy.Type = ftpProxy;
  h.client->Endpoint.Proxy.Host = "127.0.0.1";
  h.client->Endpoint.Proxy.Port = QString::number(proxy.Port());
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetFolder));
  EXPECT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
  EXPECT_EQ(h.client->ServerFolder(), "/home/bob");
  EXPECT_TRUE(h.client->ThroughProxy());
  EXPECT_EQ(server.Received().filter("USER").size(), 1) << "the server itself is not asked again";
}

class ClientPublished : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptLogin(server, "USER bob");
    h.PointAt(server.Port());
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
    ASSERT_EQ(h.client->LastResult, ftpResultOk);
  }
  ScriptedFtpServer server;
  ClientHarness h;
};

TEST_F(ClientPublished, QuoteHandsOverEveryLineOfTheReply) {
  server.Expect("STAT /pub", "211-Status of /pub:\r\n file.txt\r\n211 End of status.\r\n");
  QStringList seenInHandler;
  h.client->OnQuoteDone = [&](TThreadedFTPClient* sender) {
    seenInHandler = sender->LastReplyLines;
    ++h.doneCount;
  };
  h.client->LocalFileName = "STAT /pub";
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Quote));
  EXPECT_EQ(h.client->LastResult, ftpResultOk);
  const QStringList expected{"211-Status of /pub:", " file.txt", "211 End of status."};
  EXPECT_EQ(seenInHandler, expected);

  // A refusal's words are handed over as well: they say why.
  server.Expect("SITE nothing", "502 Not implemented.\r\n");
  h.client->LocalFileName = "SITE nothing";
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Quote));
  EXPECT_EQ(h.client->LastReplyLines, QStringList{"502 Not implemented."});
}

TEST_F(ClientPublished, ProgressNamesTheFilesBeingMoved) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  server.Always("SIZE", "213 6\r\n");
  server.Always("MDTM", "550 No time.\r\n");
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect("RETR /pub/a.txt",
                ScriptedReply("150 Sending.\r\n").DataSend("abcdef").Send("226 Sent.\r\n"));
  QStringList remote;
  QStringList local;
  h.client->OnTransferStatus = [&](TThreadedFTPClient* sender, qint64, qint64, double) {
    remote << sender->CurrentRemoteFile();
    local << sender->CurrentLocalFile();
  };
  h.client->HostFileName = "/pub/a.txt";
  h.client->LocalFileName = root.filePath("a.txt");
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::DownloadFile));
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
  ASSERT_FALSE(remote.isEmpty());
  EXPECT_EQ(remote.last(), "/pub/a.txt");
  // The bytes land in the download's own file first, next to the target.
  EXPECT_TRUE(local.last().startsWith(QDir::toNativeSeparators(root.filePath("a.txt"))) ||
              local.last().startsWith(root.filePath("a.txt")))
      << local.last().toStdString();
}

}  // namespace
