// Single commands, compound requests and connection types against the scripted server.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "core/ftp/EngineRecorder.h"
#include "core/ftp/FtpReplyResults.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using enginetest::EngineRecorder;
using enginetest::WaitFor;
using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

// Table of single commands: each case names the method, the exact line the server must get, the
// reply, the request type reported and the expected error, 0 when the engine accepts the reply and
// otherwise that reply's code; for example CDUP answered with 200 is not taken as success and ends
// with 200.
TEST(FtpCommands, SingleCommandsSendTheirLineAndJudgeTheReply) {
  using Op = void (TCustomFtpClientEx::*)();
  struct Case {
    const char* name;
    Op op;
    QString line;
    QByteArray reply;
    TFtpRequest type;
    int error;
  };
  const QList<Case> cases{
      {"cwd", &TCustomFtpClientEx::CwdAsync, "CWD /pub", "250 ok\r\n", ftpCwdAsync, 0},
      {"cwd refused", &TCustomFtpClientEx::CwdAsync, "CWD /pub", "550 No such\r\n", ftpCwdAsync,
       550},
      {"size", &TCustomFtpClientEx::SizeAsync, "SIZE a.bin", "213 1048576\r\n", ftpSizeAsync, 0},
      {"mkd", &TCustomFtpClientEx::MkdAsync, "MKD a.bin", "257 \"/a\" made\r\n", ftpMkdAsync, 0},
      {"rmd", &TCustomFtpClientEx::RmdAsync, "RMD a.bin", "250 gone\r\n", ftpRmdAsync, 0},
      {"rnfr", &TCustomFtpClientEx::RenFromAsync, "RNFR a.bin", "350 go on\r\n", ftpRenFromAsync,
       0},
      {"rnto", &TCustomFtpClientEx::RenToAsync, "RNTO b.bin", "250 done\r\n", ftpRenToAsync, 0},
      {"syst", &TCustomFtpClientEx::SystAsync, "SYST", "215 UNIX Type: L8\r\n", ftpSystAsync, 0},
      {"dele", &TCustomFtpClientEx::DeleAsync, "DELE a.bin", "250 ok\r\n", ftpDeleAsync, 0},
      {"dele refused", &TCustomFtpClientEx::DeleAsync, "DELE a.bin", "450 busy\r\n", ftpDeleAsync,
       450},
      {"pwd", &TCustomFtpClientEx::PwdAsync, "PWD", "257 \"/\"\r\n", ftpPwdAsync, 0},
      {"cdup", &TCustomFtpClientEx::CDupAsync, "CDUP", "250 ok\r\n", ftpCDupAsync, 0},
      {"cdup with 200 is not accepted", &TCustomFtpClientEx::CDupAsync, "CDUP", "200 ok\r\n",
       ftpCDupAsync, 200},
      {"quote 200", &TCustomFtpClientEx::QuoteAsync, "b.bin", "200 ok\r\n", ftpQuoteAsync, 0},
      {"quote 500", &TCustomFtpClientEx::QuoteAsync, "b.bin", "500 what\r\n", ftpQuoteAsync, 500},
      {"type binary", &TCustomFtpClientEx::TypeBinaryAsync, "TYPE I", "200 ok\r\n", ftpTypeSetAsync,
       0},
      {"type ascii", &TCustomFtpClientEx::TypeAsciiAsync, "TYPE A", "200 ok\r\n", ftpTypeSetAsync,
       0},
      {"abor", &TCustomFtpClientEx::AbortXferAsync, "ABOR", "226 ok\r\n", ftpAbortXferAsync, 0},
  };
  ScriptedFtpServer server;
  EngineRecorder r;
  ASSERT_TRUE(r.Open(server.Port()));
  // These three fields are set once for all cases: HostDirName feeds CWD, HostFileName feeds SIZE,
  // MKD, RMD, RNFR and DELE, and the local file name is what RNTO sends and what QUOTE sends as
  // the whole raw line, hence "b.bin" as the quote case's line.
  r.engine.HostDirName = QStringLiteral("/pub");
  r.engine.HostFileName = QStringLiteral("a.bin");
  r.engine.SetLocalFileName(QStringLiteral("b.bin"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Expect(c.line, ScriptedReply(c.reply));
    // done already holds the record from Open, so each request waits for one record more than it
    // found.
    const qsizetype before = r.done.size();
    (r.engine.*c.op)();
    ASSERT_TRUE(r.WaitDone(static_cast<int>(before) + 1));
    // last() checks that this exact line was the final one sent, so an extra or reordered command
    // fails the case.
    EXPECT_EQ(server.Received().last(), c.line);
    EXPECT_EQ(r.done.last().type, c.type);
    EXPECT_EQ(r.done.last().error, c.error);
    // On failure ErrorMessage returns the server's reply line as kept in LastResponse; on success
    // it is empty.
    EXPECT_EQ(r.engine.ErrorMessage(), c.error ? r.engine.LastResponse : QString());
  }
  EXPECT_TRUE(server.Unexpected().isEmpty())
      << server.Unexpected().join(QLatin1Char('|')).toStdString();
}

// Four replies are queued in order and matched by command prefix; after Open's record the n-th
// request waits for n+1 records, and each result field is read right after its own request.
TEST(FtpCommands, ReplyResults) {
  ScriptedFtpServer server;
  server.Expect(QStringLiteral("SIZE"), "213 1048576\r\n");
  // A quoted path with doubled quotes inside must come back undoubled: "/new ""quoted"" dir" gives
  // /new "quoted" dir.
  server.Expect(QStringLiteral("MKD"), "257 \"/new \"\"quoted\"\" dir\" created\r\n");
  server.Expect(QStringLiteral("PWD"), "257 no quotes here\r\n");
  server.Expect(QStringLiteral("SIZE"), "550 no file\r\n");
  EngineRecorder r;
  ASSERT_TRUE(r.Open(server.Port()));
  r.engine.HostFileName = QStringLiteral("f");
  r.engine.SizeAsync();
  ASSERT_TRUE(r.WaitDone(2));
  EXPECT_EQ(r.engine.SizeResult, 1048576);
  r.engine.MkdAsync();
  ASSERT_TRUE(r.WaitDone(3));
  EXPECT_EQ(r.engine.DirResult, QStringLiteral("/new \"quoted\" dir"));
  r.engine.PwdAsync();
  ASSERT_TRUE(r.WaitDone(4));
  // A 257 reply without any quoted path leaves DirResult empty rather than taking the reply text.
  EXPECT_EQ(r.engine.DirResult, QString());
  r.engine.SizeAsync();
  ASSERT_TRUE(r.WaitDone(5));
  // The engine clears SizeResult before sending, so a 550 leaves 0 there, unlike ParseSizeResult
  // which returns -1 for a reply it cannot read.
  EXPECT_EQ(r.engine.SizeResult, 0) << "a refused SIZE leaves the cleared value";
}

// ParseSizeResult reads the digits after the code, stopping at the first non-digit ("77 bytes"
// gives 77), keeps sizes beyond 32 bits, and returns -1 when no number follows.
TEST(FtpReplyResults, Parsing) {
  EXPECT_EQ(ParseSizeResult(QStringLiteral("213 1048576")), 1048576);
  EXPECT_EQ(ParseSizeResult(QStringLiteral("213 5368709120")), Q_INT64_C(5368709120));
  EXPECT_EQ(ParseSizeResult(QStringLiteral("213 77 bytes")), 77);
  EXPECT_EQ(ParseSizeResult(QStringLiteral("213 n/a")), -1) << "the code is not a size";
  EXPECT_EQ(ParseSizeResult(QStringLiteral("213")), -1);
  // ParseDirResult takes the text from the first quote to the closing one, turning a doubled quote
  // into one; it accepts a 250 reply too, returns empty when there is no quote, and returns the
  // rest of the line when the closing quote is missing.
  EXPECT_EQ(ParseDirResult(QStringLiteral("257 \"/a\"\"b\" is current")), QStringLiteral("/a\"b"));
  EXPECT_EQ(ParseDirResult(QStringLiteral("250 \"/x y\"")), QStringLiteral("/x y"));
  EXPECT_EQ(ParseDirResult(QStringLiteral("250 ok")), QString());
  EXPECT_EQ(ParseDirResult(QStringLiteral("257 \"unterminated")), QStringLiteral("unterminated"));
  // MDTM results are read as UTC and a fractional part after the seconds is ignored; a wrong code,
  // 13 instead of 14 digits, a non-digit, month 13 or a code alone all give an invalid QDateTime.
  const QDateTime utc(QDate(2026, 5, 1), QTime(12, 30, 5), Qt::UTC);
  EXPECT_EQ(ParseMdtmResult(QStringLiteral("213 20260501123005")), utc);
  EXPECT_EQ(ParseMdtmResult(QStringLiteral("213 20260501123005.123")), utc);
  for (const char* bad :
       {"550 no such file", "213 2026050112300", "213 2026x501123005", "213 20261399123005", "213"})
    EXPECT_FALSE(ParseMdtmResult(QString::fromLatin1(bad)).isValid()) << bad;
}

// A CR, LF or NUL in a name would end the command early and make the rest a second command:
// the engine sends nothing of it, whatever asked, and the request ends with the reason.
TEST(FtpCommands, NamesWithLineBreaksOrNulNeverReachTheServer) {
  using Op = void (TCustomFtpClientEx::*)();
  // Every request that puts a user-supplied name on the control connection, including the data
  // commands get, put and list.
  const QList<std::pair<const char*, Op>> ops{
      {"cwd", &TCustomFtpClientEx::CwdAsync},    {"mkd", &TCustomFtpClientEx::MkdAsync},
      {"rmd", &TCustomFtpClientEx::RmdAsync},    {"dele", &TCustomFtpClientEx::DeleAsync},
      {"size", &TCustomFtpClientEx::SizeAsync},  {"rnfr", &TCustomFtpClientEx::RenFromAsync},
      {"rnto", &TCustomFtpClientEx::RenToAsync}, {"quote", &TCustomFtpClientEx::QuoteAsync},
      {"get", &TCustomFtpClientEx::GetAsync},    {"put", &TCustomFtpClientEx::PutAsync},
      {"list", &TCustomFtpClientEx::DirAsync},
  };
  // Each bad name carries a second command after the break; the paired reason is the exact wording
  // the engine puts at the end of its 501 reply.
  const QList<std::pair<QString, QString>> names{
      {QStringLiteral("new\r\nDELE keep.txt"), QStringLiteral("line break")},
      {QStringLiteral("new\nDELE keep.txt"), QStringLiteral("line break")},
      {QStringLiteral("new\rDELE keep.txt"), QStringLiteral("line break")},
      {QStringLiteral("new") + QChar(0) + QStringLiteral("DELE keep.txt"),
       QStringLiteral("NUL byte")},
  };
  ScriptedFtpServer server;
  // Standing replies answer any PASV, EPSV, TYPE or PORT the engine might send while setting up a
  // data command, so the test depends only on what reaches the server, not on when the engine
  // checks the name.
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Always("EPSV", "229 Entering Extended Passive Mode (|||{EPSV}|)\r\n");
  server.Always("TYPE", "200 ok\r\n");
  server.Always("PORT", "200 ok\r\n");
  EngineRecorder r;
  ASSERT_TRUE(r.Open(server.Port()));
  auto dir = testsupport::MakeTempDir(QStringLiteral("unsafe-names"));
  const QString local = dir->filePath(QStringLiteral("local.bin"));
  ASSERT_TRUE(testsupport::WriteFile(local, "data"));
  for (const auto& [what, op] : ops) {
    for (const auto& [name, reason] : names) {
      SCOPED_TRACE(std::string(what) + " " + reason.toStdString());
      r.engine.HostDirName = name;
      r.engine.HostFileName = name;
      // Rename's new name and a raw command travel in the local name.
      const bool inLocalName =
          op == &TCustomFtpClientEx::RenToAsync || op == &TCustomFtpClientEx::QuoteAsync;
      // Rename's target and the raw quote line are taken from the local name, so those two get the
      // bad name there; the rest keep a real local file so that only the remote name is at fault.
      r.engine.SetLocalFileName(inLocalName ? name : local);
      const qsizetype before = r.done.size();
      (r.engine.*op)();
      ASSERT_TRUE(r.WaitDone(static_cast<int>(before) + 1));
      // 501 is produced by the engine itself, with LastResponse such as "501 Not sent: the name
      // contains a line break", and the engine must be back to ftpStateReady for the next case.
      EXPECT_EQ(r.done.last().error, 501) << server.Received().join('|').toStdString();
      EXPECT_EQ(r.engine.LastResponse,
                QStringLiteral("501 Not sent: the name contains a ") + reason);
      EXPECT_EQ(r.engine.State(), ftpStateReady);
    }
  }
  // A user name or a password with a line break goes nowhere either.
  r.engine.UserName = QStringLiteral("bob\r\nDELE keep.txt");
  // USER and PASS are checked the same way, each ending its request with 501.
  r.engine.PassWord = QStringLiteral("pw\r\nDELE keep.txt");
  for (const Op op : {&TCustomFtpClientEx::UserAsync, &TCustomFtpClientEx::PassAsync}) {
    const qsizetype before = r.done.size();
    (r.engine.*op)();
    ASSERT_TRUE(r.WaitDone(static_cast<int>(before) + 1));
    EXPECT_EQ(r.done.last().error, 501);
  }
  // The predicate is never true, so this just runs the event loop for 100 ms to let any late write
  // reach the server before its lines are checked.
  WaitFor([] { return false; }, 100);
  for (const QString& line : server.Received()) {
    EXPECT_FALSE(line.contains(QStringLiteral("DELE"))) << line.toStdString();
    // Neither the injected command nor the part of the name before the break may appear in any
    // line the server received.
    EXPECT_FALSE(line.contains(QStringLiteral("new"))) << line.toStdString();
  }
  // The get cases must not have written into the local file either.
  EXPECT_EQ(testsupport::ReadFile(local), "data");
  // The connection is still in step: the next safe command goes and is answered.
  server.Expect(QStringLiteral("MKD fine"), ScriptedReply("257 \"/fine\" made\r\n"));
  r.engine.HostFileName = QStringLiteral("fine");
  const qsizetype before = r.done.size();
  // A normal MKD after all the refusals must still be answered correctly, showing that no
  // half-sent line left the replies out of step with the commands.
  r.engine.MkdAsync();
  ASSERT_TRUE(r.WaitDone(static_cast<int>(before) + 1));
  EXPECT_EQ(r.done.last().error, 0);
}

// With an OnUsageError handler each call with an empty argument only reports the message (spelled
// as the engine spells it) and sends nothing; without a handler CwdAsync throws FtpException
// instead. done stays at one, Open's record, so refused calls add no record.
TEST(FtpCommands, EmptyArgumentsAreRefusedBeforeAnythingIsSent) {
  ScriptedFtpServer server;
  EngineRecorder r;
  ASSERT_TRUE(r.Open(server.Port()));
  QStringList usage;
  r.engine.OnUsageError = [&](TCustomFtpClientEx*, QString& msg) { usage << msg; };
  r.engine.UserAsync();
  r.engine.PassAsync();
  r.engine.CwdAsync();
  EXPECT_EQ(usage, (QStringList{QStringLiteral("UserName emtpy"), QStringLiteral("Password emtpy"),
                                QStringLiteral("HostDirName emtpy")}));
  r.engine.OnUsageError = nullptr;
  EXPECT_THROW(r.engine.CwdAsync(), FtpException);
  WaitFor([] { return false; }, 100);
  EXPECT_TRUE(server.Received().isEmpty());
  EXPECT_EQ(r.engine.State(), ftpStateReady);
  EXPECT_EQ(r.done.size(), 1);
}

// ConnectAsync logs in after connecting: a 230 to USER ends the login without PASS, a 331 leads to
// PASS, and any refusal ends the request with that code while the connection stays open.
TEST(FtpCommands, ConnectAsyncLogin) {
  struct Case {
    const char* name;
    QByteArray userReply;
    QByteArray passReply;  // empty: PASS must not be sent
    int error;
  };
  const QList<Case> cases{
      {"331 then 230", "331 Password required\r\n", "230 Logged in\r\n", 0},
      {"230 at once: no PASS", "230 Welcome\r\n", "", 0},
      {"PASS refused", "331 Password required\r\n", "530 Login incorrect\r\n", 530},
      {"USER refused", "530 Not allowed\r\n", "", 530},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFtpServer server;
    server.Expect(QStringLiteral("USER joe"), ScriptedReply(c.userReply));
    if (!c.passReply.isEmpty())
      server.Expect(QStringLiteral("PASS pw"), ScriptedReply(c.passReply));
    EngineRecorder r;
    r.engine.HostName = QStringLiteral("127.0.0.1");
    r.engine.Port = QString::number(server.Port());
    r.engine.UserName = QStringLiteral("joe");
    r.engine.PassWord = QStringLiteral("pw");
    r.engine.ConnectAsync();
    ASSERT_TRUE(r.WaitDone());
    EXPECT_EQ(r.done.size(), 1);
    EXPECT_EQ(r.done[0].type, ftpConnectAsync);
    EXPECT_EQ(r.done[0].error, c.error);
    // One line when PASS is skipped, two when it is sent; the greeting is not a received line.
    EXPECT_EQ(server.Received().size(), c.passReply.isEmpty() ? 1 : 2);
    EXPECT_TRUE(r.engine.Connected) << "a refused login leaves the connection open";
    EXPECT_EQ(r.engine.State(), ftpStateReady);
    if (c.error) {
      EXPECT_EQ(r.engine.ErrorMessage(), r.engine.LastResponse);
    }
    EXPECT_TRUE(server.Unexpected().isEmpty());
  }
}

// RenameAsync runs connect, USER, PASS, CWD, RNFR, RNTO and QUIT as one request and reports a
// single done record of type ftpRenameAsync.
TEST(FtpCommands, CompoundStepsRunInTheirFixedOrder) {
  ScriptedFtpServer server;
  server.Expect(QStringLiteral("USER u"), "331 pw\r\n");
  server.Expect(QStringLiteral("PASS p"), "230 in\r\n");
  server.Expect(QStringLiteral("CWD /d"), "250 ok\r\n");
  server.Expect(QStringLiteral("RNFR old"), "350 go on\r\n");
  server.Expect(QStringLiteral("RNTO new"), "250 renamed\r\n");
  server.Expect(QStringLiteral("QUIT"), "221 bye\r\n");
  EngineRecorder r;
  r.engine.HostName = QStringLiteral("127.0.0.1");
  r.engine.Port = QString::number(server.Port());
  r.engine.UserName = QStringLiteral("u");
  r.engine.PassWord = QStringLiteral("p");
  r.engine.HostDirName = QStringLiteral("/d");
  r.engine.HostFileName = QStringLiteral("old");
  r.engine.SetLocalFileName(QStringLiteral("new"));
  r.engine.RenameAsync();
  ASSERT_TRUE(r.WaitDone());
  EXPECT_EQ(r.done.size(), 1);
  EXPECT_EQ(r.done[0].type, ftpRenameAsync);
  EXPECT_EQ(r.done[0].error, 0);
  EXPECT_EQ(server.Received(),
            (QStringList{"USER u", "PASS p", "CWD /d", "RNFR old", "RNTO new", "QUIT"}));
  // The reply before QUIT is what the request leaves behind.
  EXPECT_EQ(r.engine.LastResponse, QStringLiteral("250 renamed"));
  // The status code is RNTO's 250, not QUIT's 221, and QUIT leaves the engine disconnected.
  EXPECT_EQ(r.engine.StatusCode, 250);
  EXPECT_FALSE(r.engine.Connected);
  EXPECT_EQ(r.engine.State(), ftpStateReady);
}

// With HostDirName empty the compound leaves out CWD, and a 230 to USER leaves out PASS; the
// request is reported as ftpSizeAsync and its result fields come from SIZE, not QUIT.
TEST(FtpCommands, CompoundWithoutFolderSkipsCwdAndReportsItsOwnKind) {
  ScriptedFtpServer server;
  server.Expect(QStringLiteral("USER u"), "230 in\r\n");
  server.Expect(QStringLiteral("SIZE f"), "213 42\r\n");
  server.Expect(QStringLiteral("QUIT"), "221 bye\r\n");
  EngineRecorder r;
  r.engine.HostName = QStringLiteral("127.0.0.1");
  r.engine.Port = QString::number(server.Port());
  r.engine.UserName = QStringLiteral("u");
  r.engine.PassWord = QStringLiteral("p");
  r.engine.HostFileName = QStringLiteral("f");
  r.engine.FileSizeAsync();
  ASSERT_TRUE(r.WaitDone());
  EXPECT_EQ(server.Received(), (QStringList{"USER u", "SIZE f", "QUIT"}));
  EXPECT_EQ(r.done[0].type, ftpSizeAsync);
  EXPECT_EQ(r.done[0].error, 0);
  EXPECT_EQ(r.engine.SizeResult, 42);
  EXPECT_EQ(r.engine.LastResponse, QStringLiteral("213 42"));
}

// A 550 to CWD ends DoQuoteAsync at that step: the error and message are CWD's, neither the quoted
// command nor QUIT is sent, and the connection stays open.
TEST(FtpCommands, FailingStepEndsTheCompoundAndKeepsTheConnection) {
  ScriptedFtpServer server;
  server.Expect(QStringLiteral("USER u"), "331 pw\r\n");
  server.Expect(QStringLiteral("PASS p"), "230 in\r\n");
  server.Expect(QStringLiteral("CWD /nope"), "550 No such folder\r\n");
  EngineRecorder r;
  r.engine.HostName = QStringLiteral("127.0.0.1");
  r.engine.Port = QString::number(server.Port());
  r.engine.UserName = QStringLiteral("u");
  r.engine.PassWord = QStringLiteral("p");
  r.engine.HostDirName = QStringLiteral("/nope");
  // The local file name carries the raw command the compound would have quoted after CWD.
  r.engine.SetLocalFileName(QStringLiteral("SITE X"));
  r.engine.DoQuoteAsync();
  ASSERT_TRUE(r.WaitDone());
  WaitFor([] { return false; }, 100);
  EXPECT_EQ(r.done.size(), 1);
  EXPECT_EQ(r.done[0].type, ftpDoQuoteAsync);
  EXPECT_EQ(r.done[0].error, 550);
  EXPECT_EQ(r.engine.ErrorMessage(), QStringLiteral("550 No such folder"));
  // Three lines: USER, PASS and the failed CWD.
  EXPECT_EQ(server.Received().size(), 3) << "no QUOTE, no QUIT";
  EXPECT_TRUE(r.engine.Connected);
}

// A step refused for a missing argument ends the compound: the usage handler gets "UserName
// emtpy", and the request ends with 500 and that text after "500 ".
TEST(FtpCommands, StepThatCannotStartEndsTheCompound) {
  ScriptedFtpServer server;
  EngineRecorder r;
  QStringList usage;
  r.engine.OnUsageError = [&](TCustomFtpClientEx*, QString& msg) { usage << msg; };
  r.engine.HostName = QStringLiteral("127.0.0.1");
  r.engine.Port = QString::number(server.Port());
  r.engine.ConnectAsync();  // no user name
  ASSERT_TRUE(r.WaitDone());
  EXPECT_EQ(r.done[0].type, ftpConnectAsync);
  EXPECT_EQ(r.done[0].error, 500);
  EXPECT_EQ(usage, QStringList{QStringLiteral("UserName emtpy")});
  EXPECT_EQ(r.engine.ErrorMessage(), QStringLiteral("500 UserName emtpy"));
  EXPECT_EQ(r.engine.State(), ftpStateReady);
}

// The server is destroyed at the end of the block, so nothing listens on closedPort; the refused
// connect ends the compound with 10061, a message starting "500 ", and the engine disconnected and
// ready.
TEST(FtpCommands, FailedOpenEndsTheCompoundWithTheSocketError) {
  quint16 closedPort = 0;
  {
    ScriptedFtpServer gone;
    closedPort = gone.Port();
  }
  EngineRecorder r;
  r.engine.HostName = QStringLiteral("127.0.0.1");
  r.engine.Port = QString::number(closedPort);
  r.engine.UserName = QStringLiteral("u");
  r.engine.PassWord = QStringLiteral("p");
  r.engine.SystemAsync();
  ASSERT_TRUE(r.WaitDone());
  WaitFor([] { return false; }, 100);
  ASSERT_EQ(r.done.size(), 1);
  EXPECT_EQ(r.done[0].type, ftpSystemAsync);
  EXPECT_EQ(r.done[0].error, 10061);
  EXPECT_TRUE(r.engine.ErrorMessage().startsWith(QStringLiteral("500 ")));
  EXPECT_EQ(r.engine.State(), ftpStateReady);
  EXPECT_FALSE(r.engine.Connected);
}

// A compound that starts with its own connect throws while the engine is connected; RenAsync has
// no connect or QUIT, so it runs on the open connection and leaves it open.
TEST(FtpCommands, CompoundWithOpenWhileConnectedIsRefused) {
  ScriptedFtpServer server;
  EngineRecorder r;
  ASSERT_TRUE(r.Open(server.Port()));
  r.engine.UserName = QStringLiteral("u");
  try {
    r.engine.ConnectAsync();
    ADD_FAILURE() << "no exception";
  } catch (const FtpException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("FTP component already connected"));
  }
  // RenAsync has no Open step and runs.
  server.Expect(QStringLiteral("RNFR a"), "350 ok\r\n");
  server.Expect(QStringLiteral("RNTO b"), "250 ok\r\n");
  r.engine.HostFileName = QStringLiteral("a");
  r.engine.SetLocalFileName(QStringLiteral("b"));
  r.engine.RenAsync();
  ASSERT_TRUE(r.WaitDone(2));
  EXPECT_EQ(r.done[1].type, ftpRenAsync);
  EXPECT_EQ(r.done[1].error, 0);
  EXPECT_TRUE(r.engine.Connected);
}

// Through a proxy the engine logs in to the proxy and names the real host in USER as user@host;
// the port is appended after a colon only when it is not the default, so "2121" is added while
// "21" and "FTP" are not.
TEST(FtpCommands, ProxyUserLine) {
  struct Case {
    QString port;
    QString userLine;
  };
  const QList<Case> cases{
      {QStringLiteral("2121"), QStringLiteral("USER joe@ftp.example.com:2121")},
      {QStringLiteral("FTP"), QStringLiteral("USER joe@ftp.example.com")},
      {QStringLiteral("21"), QStringLiteral("USER joe@ftp.example.com")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port.toStdString());
    ScriptedFtpServer proxy;
    proxy.Expect(c.userLine, "331 pw\r\n");
    proxy.Expect(QStringLiteral("PASS pw"), "230 in\r\n");
    EngineRecorder r;
    r.engine.SetConnectionType(ftpProxy);
    r.engine.ProxyServer = QStringLiteral("127.0.0.1");
    r.engine.ProxyPort = QString::number(proxy.Port());
    r.engine.HostName = QStringLiteral("ftp.example.com");  // never looked up
    r.engine.Port = c.port;
    r.engine.UserName = QStringLiteral("joe");
    r.engine.PassWord = QStringLiteral("pw");
    r.engine.ConnectAsync();
    ASSERT_TRUE(r.WaitDone());
    EXPECT_EQ(r.done[0].error, 0) << r.engine.ErrorMessage().toStdString();
    EXPECT_EQ(proxy.Received(), (QStringList{c.userLine, QStringLiteral("PASS pw")}));
    // A proxy connection ends up with Passive set.
    EXPECT_TRUE(r.engine.Passive);
  }
}

// SetConnectionType copies the stored SOCKS settings onto both the control and the data socket; a
// SOCKS type forces passive mode even after SetPassive(false), ftpDirect turns authentication off
// but keeps the stored values, and an unknown type such as 42 falls back to ftpDirect.
TEST(FtpCommands, ConnectionTypeSettings) {
  TFtpClientEx engine;
  engine.SetPassive(false);
  EXPECT_FALSE(engine.Passive);
  engine.SetSocksServer(QStringLiteral("10.0.0.1"));
  engine.SetSocksPort(QStringLiteral("1081"));
  engine.SetSocksUserCode(QStringLiteral("sock"));
  engine.SetSocksPassword(QStringLiteral("pw"));
  engine.SetConnectionType(ftpSocks4A);
  for (TWSocket* socket : {engine.ControlSocket(), engine.DataSocket()}) {
    EXPECT_EQ(socket->SocksServer(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(socket->SocksPort(), QStringLiteral("1081"));
    EXPECT_EQ(socket->SocksUsercode, QStringLiteral("sock"));
    EXPECT_EQ(socket->SocksPassword, QStringLiteral("pw"));
    EXPECT_EQ(socket->SocksLevel(), QStringLiteral("4A"));
    EXPECT_EQ(socket->SocksAuthentication, socksAuthenticateUsercode);
  }
  EXPECT_EQ(engine.SocksServer(), QStringLiteral("10.0.0.1"));
  // Passive was set false before, yet choosing SOCKS 4A turned it back on.
  EXPECT_TRUE(engine.Passive);
  engine.SetConnectionType(ftpSocks5);
  engine.SetPassive(false);
  EXPECT_TRUE(engine.Passive) << "SOCKS forces passive";
  EXPECT_EQ(engine.ControlSocket()->SocksLevel(), QStringLiteral("5"));
  engine.SetConnectionType(ftpDirect);
  EXPECT_EQ(engine.ConnectionType(), ftpDirect);
  EXPECT_EQ(engine.ControlSocket()->SocksAuthentication, socksNoAuthentication);
  EXPECT_EQ(engine.SocksServer(), QStringLiteral("10.0.0.1")) << "settings stay stored";
  engine.SetPassive(false);
  EXPECT_FALSE(engine.Passive);
  engine.SetConnectionType(static_cast<TFtpConnectionType>(42));
  EXPECT_EQ(engine.ConnectionType(), ftpDirect);

  ScriptedFtpServer server;
  EngineRecorder r;
  ASSERT_TRUE(r.Open(server.Port()));
  QStringList usage;
  r.engine.OnUsageError = [&](TCustomFtpClientEx*, QString& msg) { usage << msg; };
  // Changing the type while connected is refused through the usage handler with "FTP component
  // connected" and the type stays direct.
  r.engine.SetConnectionType(ftpSocks5);
  EXPECT_EQ(usage, QStringList{QStringLiteral("FTP component connected")});
  EXPECT_EQ(r.engine.ConnectionType(), ftpDirect);
}

TEST(FtpCommands, DirectTypeIgnoresStoredSocksSettings) {
  // A SOCKS server stored earlier must not be used once the type is direct again.
  ScriptedFtpServer server;
  EngineRecorder r;
  r.engine.SetSocksServer(QStringLiteral("127.0.0.1"));
  r.engine.SetSocksPort(QStringLiteral("1"));
  r.engine.SetConnectionType(ftpSocks5);
  r.engine.SetConnectionType(ftpDirect);
  // The stored SOCKS port 1 would make the connect fail if it were used, so an Open that succeeds
  // shows the direct type connects straight to the server.
  ASSERT_TRUE(r.Open(server.Port())) << r.engine.ErrorMessage().toStdString();
}

}  // namespace
