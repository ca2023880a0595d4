// Uploads and downloads against a server whose answers a test chooses: answers out of order
// or shorter than asked are fine, a refusal ends the transfer with the server's words and the
// session in step, and an answer that makes no sense ends it and the connection, never as a
// success.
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

namespace {

// sshd with the scripted server as its SFTP subsystem.
void StartBehind(ScriptedSftpServer& scripted, SshdServer& server) {
  // Keeps an agent from the environment out of the logins behind this server.
  qunsetenv("SSH_AUTH_SOCK");
  QString error;
  // Prepare comes first: the sshd options need the subsystem command it provides.
  ASSERT_TRUE(scripted.Prepare(&error)) << error.toStdString();
  SshdServer::Options options;
  options.sftpSubsystem = scripted.SubsystemCommand();
  ASSERT_TRUE(server.Start(options, &error)) << error.toStdString();
}

}  // namespace

TEST(SftpScriptedServer, AnswersToWritesDecideTheUploadsEnd) {
  ScriptedSftpServer scripted;
  SshdServer server;
  // ASSERT_NO_FATAL_FAILURE stops this test as well, since an ASSERT inside StartBehind only
  // returns from that helper.
  ASSERT_NO_FATAL_FAILURE(StartBehind(scripted, server));

  using TBehaviour = ScriptedSftpServer::TBehaviour;
  struct Case {
    const char* name;
    TBehaviour behaviour;
    QByteArray refusal;
    bool succeeds;
    const char* errorEnd;  // after "Transfer of <file> failed at "
    bool stillLoggedIn;
  };
  // The cases either succeed or name where the transfer stopped; a line break in a refusal shows
  // as the text \x0d\x0a, so the message stays on one line. Only unknown ids and wrong message
  // types drop the connection.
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
  // 4 MiB and 3 bytes, so the last piece is short.
  const QByteArray content = RandomBytes(4 * 1024 * 1024 + 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The behaviour is set before each login, so every case starts a fresh session with its own
    // script.
    scripted.SetBehaviour(c.behaviour, c.refusal);
    THarness h(server);
    ASSERT_EQ(h.Login(), ftpResultOk) << h.Log().toStdString();
    const QString local = h.Local(QStringLiteral("up.bin"));
    ASSERT_TRUE(WriteFile(local, content));
    TSessionTransfer transfer;
    // The remote path is a local path the test can read back, since the server runs on this
    // machine.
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
      // After a failure, the arrived file holds less than the whole content.
      EXPECT_LT(QFileInfo(transfer.RemotePath).size(), content.size());
    }
    EXPECT_EQ(h.session->LoggedIn(), c.stillLoggedIn) << h.Log().toStdString();
    // In step or dropped, the session answers the next step: at once, or after a new login.
    if (!c.stillLoggedIn) {
      EXPECT_EQ(h.session->KeepAlive(), ftpResultFailed);
      ASSERT_EQ(h.session->Reconnect(1, 0), ftpResultOk) << h.Log().toStdString();
    }
    // In either case the session must answer the next step.
    EXPECT_EQ(h.session->KeepAlive(), ftpResultOk) << h.Log().toStdString();
  }
}

TEST(SftpScriptedServer, AnswersToReadsDecideTheDownloadsEnd) {
  ScriptedSftpServer scripted;
  SshdServer server;
  ASSERT_NO_FATAL_FAILURE(StartBehind(scripted, server));

  using TBehaviour = ScriptedSftpServer::TBehaviour;
  struct Case {
    const char* name;
    TBehaviour behaviour;
    QByteArray refusal;
    bool succeeds;
    const char* errorEnd;
    bool stillLoggedIn;
  };
  // 4 MiB and 3 bytes: more pieces than are in flight at once, and a short last one.
  const QByteArray content = RandomBytes(4 * 1024 * 1024 + 3);
  // Each read asks for 65536 bytes (the too-long case says so), so the refused third read starts
  // at 2 × 65536 = 131072. 4194307 is the whole content's size.
  const Case cases[] = {
      {"in order", TBehaviour::InOrder, {}, true, "", true},
      {"newest first", TBehaviour::Reversed, {}, true, "", true},
      {"short answers", TBehaviour::Short, {}, true, "", true},
      {"refused", TBehaviour::RefuseThird, "Permission denied here", false,
       "failed at 131072 bytes: Permission denied here", true},
      {"refused without words",
       TBehaviour::RefuseThird,
       {},
       false,
       "failed at 131072 bytes: The server could not do it",
       true},
      {"refused with a line break", TBehaviour::RefuseThird, "gone\r\n226 forged", false,
       "failed at 131072 bytes: gone\\x0d\\x0a226 forged", true},
      {"the end comes early",
       TBehaviour::Shrunk,
       {},
       false,
       "transfer incomplete: 2097153 of 4194307 bytes",
       true},
      {"no bytes and no end",
       TBehaviour::EmptyData,
       {},
       false,
       "failed at 131072 bytes: the server sent no data and no end of the file",
       true},
      {"more than asked",
       TBehaviour::TooLong,
       {},
       false,
       "The server sent 65537 bytes where 65536 were asked for",
       false},
      {"unknown id", TBehaviour::UnknownId, {}, false, "which was not sent", false},
      {"wrong kind",
       TBehaviour::WrongKind,
       {},
       false,
       "The server answered a read with a message of type 102",
       false},
      {"silent", TBehaviour::Silent, {}, false, "no reply from the server in 2 s", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripted.SetBehaviour(c.behaviour, c.refusal);
    THarness h(server);
    // The 2 s time-out is the one the silent case's message names.
    h.options.TimeoutSeconds = 2;
    ASSERT_EQ(h.Login(), ftpResultOk) << h.Log().toStdString();
    const QString remote = h.Local(QStringLiteral("source.bin"));
    ASSERT_TRUE(WriteFile(remote, content));
    TSessionTransfer transfer;
    transfer.RemotePath = remote;
    transfer.LocalPath = h.Local(QStringLiteral("arrived.bin"));
    // An old local file that a failed download must leave untouched.
    ASSERT_TRUE(WriteFile(transfer.LocalPath, "the old file"));
    const quint8 result = h.session->Download(transfer);
    const QString message = h.session->Outcome().Error;
    if (c.succeeds) {
      EXPECT_EQ(result, ftpResultOk) << message.toStdString() << h.Log().toStdString();
      EXPECT_TRUE(ReadFile(transfer.LocalPath) == content);
    } else {
      EXPECT_EQ(result, ftpResultFailed);
      EXPECT_TRUE(message.endsWith(QLatin1String(c.errorEnd))) << message.toStdString();
      EXPECT_FALSE(message.contains(QLatin1Char('\n')));
      // Nothing took the old file's place.
      EXPECT_EQ(ReadFile(transfer.LocalPath), QByteArray("the old file"));
    }
    EXPECT_EQ(h.session->LoggedIn(), c.stillLoggedIn) << h.Log().toStdString();
    // As with uploads, a dropped session fails KeepAlive until Reconnect logs in again.
    if (!c.stillLoggedIn) {
      EXPECT_EQ(h.session->KeepAlive(), ftpResultFailed);
      ASSERT_EQ(h.session->Reconnect(1, 0), ftpResultOk) << h.Log().toStdString();
    }
    EXPECT_EQ(h.session->KeepAlive(), ftpResultOk) << h.Log().toStdString();
  }
}
