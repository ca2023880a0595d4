// Uploads against a server whose answers to writes a test chooses: answers out of order are
// fine, a refusal ends the upload with the server's words and the session in step, and an
// answer that makes no sense ends it and the connection, never as a success.
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

#include "SftpHarness.h"
#include "support/ScriptedSftpServer.h"

using sftptest::RandomBytes;
using sftptest::THarness;
using testsupport::ReadFile;
using testsupport::ScriptedSftpServer;
using testsupport::SshdServer;
using testsupport::WriteFile;

TEST(SftpScriptedServer, AnswersToWritesDecideTheUploadsEnd) {
  qunsetenv("SSH_AUTH_SOCK");
  ScriptedSftpServer scripted;
  QString error;
  ASSERT_TRUE(scripted.Prepare(&error)) << error.toStdString();
  SshdServer server;
  SshdServer::Options options;
  options.sftpSubsystem = scripted.SubsystemCommand();
  ASSERT_TRUE(server.Start(options, &error)) << error.toStdString();

  using TBehaviour = ScriptedSftpServer::TBehaviour;
  struct Case {
    const char* name;
    TBehaviour behaviour;
    QByteArray refusal;
    bool succeeds;
    const char* errorEnd;  // after "Transfer of <file> failed at "
    bool stillLoggedIn;
  };
  const Case cases[] = {
      {"in order", TBehaviour::InOrder, {}, true, "", true},
      {"reversed", TBehaviour::Reversed, {}, true, "", true},
      {"refused", TBehaviour::RefuseThird, "Disk quota exceeded", false,
       "65536 bytes: Disk quota exceeded", true},
      {"refused without words",
       TBehaviour::RefuseThird,
       {},
       false,
       "65536 bytes: The server could not do it",
       true},
      {"refused with a line break", TBehaviour::RefuseThird, "quota\r\n! forged", false,
       "65536 bytes: quota\\x0d\\x0a! forged", true},
      {"unknown id", TBehaviour::UnknownId, {}, false, "which was not sent", false},
      {"wrong kind",
       TBehaviour::WrongKind,
       {},
       false,
       "65536 bytes: The server answered a write with a message of type 102",
       false},
  };
  const QByteArray content = RandomBytes(4 * 1024 * 1024 + 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripted.SetBehaviour(c.behaviour, c.refusal);
    THarness h(server);
    ASSERT_EQ(h.Login(), ftpResultOk) << h.Log().toStdString();
    const QString local = h.Local(QStringLiteral("up.bin"));
    ASSERT_TRUE(WriteFile(local, content));
    TSessionTransfer transfer;
    transfer.RemotePath = h.Local(QStringLiteral("arrived.bin"));
    transfer.LocalPath = local;
    const quint8 result = h.session->Upload(transfer);
    const QString message = h.session->Outcome().Error;
    if (c.succeeds) {
      EXPECT_EQ(result, ftpResultOk) << h.Log().toStdString();
      EXPECT_TRUE(ReadFile(transfer.RemotePath) == content);
    } else {
      EXPECT_EQ(result, ftpResultFailed);
      EXPECT_TRUE(
          message.startsWith(QStringLiteral("Transfer of %1 failed at ").arg(transfer.RemotePath)))
          << message.toStdString();
      EXPECT_TRUE(message.endsWith(QLatin1String(c.errorEnd))) << message.toStdString();
      EXPECT_FALSE(message.contains(QLatin1Char('\n')));
      EXPECT_LT(QFileInfo(transfer.RemotePath).size(), content.size());
    }
    EXPECT_EQ(h.session->LoggedIn(), c.stillLoggedIn) << h.Log().toStdString();
    // In step or dropped, the session answers the next step: at once, or after a new login.
    if (!c.stillLoggedIn) {
      EXPECT_EQ(h.session->KeepAlive(), ftpResultFailed);
      ASSERT_EQ(h.session->Reconnect(1, 0), ftpResultOk) << h.Log().toStdString();
    }
    EXPECT_EQ(h.session->KeepAlive(), ftpResultOk) << h.Log().toStdString();
  }
}
