/*
 * Runs TThreadedFTPClient requests through ClientHarness against a ScriptedFtpServer, then checks
 * LastResult, LastError, the harness's log lines and the commands the server received. The connect
 * tests cover the login itself, the SYST, TYPE, REST 1 and REST 0 probes and the CWD into
 * InitialFolder. They also cover which login failures are retried under LoginRetry, which end at
 * once, and prompting through OnAuthenticate. The ClientSession fixture logs in once in SetUp and
 * clears the lines. Its tests therefore see only their own request: reconnecting after a hang-up,
 * names refused before sending, aborts, a dropped second request and stopping the worker.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ClientHarness.h"
#include "core/ftp/FtpClientEx.h"
#include "support/ScriptedFtpServer.h"

using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

// Scripts one USER/PASS exchange and answers every FEAT. After a hang-up the tests call it again
// so the reconnect can log in.
void ScriptLogin(ScriptedFtpServer& server) {
  server.Expect("USER", "331 Password required.\r\n");
  server.Expect("PASS", "230 Logged in.\r\n");
  server.Always("FEAT", "211 No features.\r\n");
}

// After PointAt the client logs in as "bob" with "secret", as the checks on sent and logged lines
// show.
void Configure(ClientHarness& h, const ScriptedFtpServer& server) {
  h.PointAt(server.Port());
}

TEST(ClientConnect, LogsInProbesAndEntersTheInitialFolder) {
  ScriptedFtpServer server;
  ScriptLogin(server);
  server.Expect("SYST", "215 UNIX Type: L8\r\n");
  server.Expect("TYPE I", "200 Type set to I.\r\n");
  server.Expect("REST 1", "350 Restarting at 1.\r\n");
  server.Expect("REST 0", "350 Restarting at 0.\r\n");
  server.Expect("CWD /pub", "250 OK.\r\n");
  ClientHarness h;
  Configure(h, server);
  h.client->InitialFolder = "/pub";
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  EXPECT_EQ(h.client->LastResult, ftpResultOk);
  // SystemType keeps the whole SYST reply line, code included.
  EXPECT_EQ(h.client->SystemType, "215 UNIX Type: L8");
  EXPECT_TRUE(h.client->ResumeSupported);
  EXPECT_EQ(h.client->ServerAddress(), "127.0.0.1");
  EXPECT_TRUE(server.Unexpected().isEmpty()) << server.Unexpected().join(", ").toStdString();
  // The run's first and last lines are the status lines "% Connecting" and "% Idle".
  EXPECT_EQ(h.lines.first(), "% Connecting");
  EXPECT_EQ(h.lines.last(), "% Idle");
  EXPECT_TRUE(h.lines.contains("~ Contacting host [127.0.0.1]..."))
      << h.lines.join('\n').toStdString();
  EXPECT_TRUE(h.lines.contains("> USER bob"));
  EXPECT_TRUE(h.lines.contains("> PASS [Objq dlk kto vzpvjet nz?]"));
  EXPECT_FALSE(h.lines.join('\n').contains("secret"));
  EXPECT_TRUE(h.lines.contains("< 230 Logged in."));
  EXPECT_FALSE(h.client->Busy);
}

// A failed SYST, REST or CWD never fails the connect. A rejected SYST gives SystemType "Unknown".
// Resume counts as supported when either REST probe is accepted: REST 1 rejected with REST 0
// accepted gives true, and both rejected gives false.
TEST(ClientConnect, ProbeAndSystOutcomesNeverFailTheConnect) {
  struct Case {
    const char* what;
    const char* syst;
    const char* rest1;
    const char* rest0;
    const char* systemType;
    bool resume;
  } cases[] = {
      {"REST 1 rejected, REST 0 accepted", "215 UNIX\r\n", "501 No.\r\n", "350 Ok.\r\n", "215 UNIX",
       true},
      {"both rejected", "215 UNIX\r\n", "502 No.\r\n", "502 No.\r\n", "215 UNIX", false},
      {"SYST rejected", "500 What?\r\n", "350 Ok.\r\n", "350 Ok.\r\n", "Unknown", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedFtpServer server;
    ScriptLogin(server);
    server.Expect("SYST", c.syst);
    server.Expect("TYPE", "200 Ok.\r\n");
    server.Expect("REST 1", c.rest1);
    server.Expect("REST 0", c.rest0);
    // The initial folder does not exist, yet the connect still ends with ftpResultOk.
    server.Expect("CWD", "550 No such folder.\r\n");
    ClientHarness h;
    Configure(h, server);
    h.client->InitialFolder = "/missing";
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
    EXPECT_EQ(h.client->LastResult, ftpResultOk);
    EXPECT_EQ(h.client->SystemType, c.systemType);
    EXPECT_EQ(h.client->ResumeSupported, c.resume);
  }
}

// A 230 to USER already means logged in, so PASS is never sent and the prompt is never called,
// even though the password is empty.
TEST(ClientConnect, UserAcceptedWithoutPasswordSkipsPass) {
  ScriptedFtpServer server;
  server.Expect("USER", "230 Welcome, no password needed.\r\n");
  server.Always("SYST", "215 UNIX\r\n");
  server.Always("TYPE", "200 Ok.\r\n");
  server.Always("REST", "350 Ok.\r\n");
  ClientHarness h;
  Configure(h, server);
  h.client->Endpoint.Password.clear();
  bool asked = false;
  h.client->OnAuthenticate = [&](TThreadedFTPClient*, TFTPAuthenticate, QString&, bool&) {
    asked = true;
  };
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  EXPECT_EQ(h.client->LastResult, ftpResultOk);
  EXPECT_FALSE(asked);
  EXPECT_FALSE(server.Received().join('\n').contains("PASS"));
}

TEST(ClientConnect, ARejectedLoginIsTriedOnceAndSaysWhy) {
  // Ten attempts and a long delay are set: a retry would send the password again, and a
  // delay would run past the request's time limit.
  struct Case {
    const char* what;
    const char* user;
    const char* pass;  // nullptr: PASS must not be sent
    const char* error;
  } cases[] = {
      {"530 to PASS", "331 Password required.\r\n", "530 Login incorrect.\r\n",
       "Login failed: 530 Login incorrect."},
      {"any 5xx to PASS", "331 Password required.\r\n", "535 No.\r\n", "Login failed: 535 No."},
      {"530 to USER, even 'too many users'", "530 Too many users, try later.\r\n", nullptr,
       "Login failed: 530 Too many users, try later."},
      {"a 4xx that says the login was wrong", "331 Password required.\r\n",
       "421 Authentication failed.\r\n", "Login failed: 421 Authentication failed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedFtpServer server;
    server.Always("USER", c.user);
    // With pass null nothing answers PASS, so a 530 to USER must end the login before PASS is
    // sent.
    if (c.pass != nullptr) server.Always("PASS", c.pass);
    ClientHarness h;
    Configure(h, server);
    h.client->LoginRetry = 10;
    h.client->ReloginDelay = 30;
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 8000));
    EXPECT_EQ(h.client->LastResult, ftpResultFailed);
    EXPECT_EQ(h.client->LastError, c.error);
    EXPECT_TRUE(h.lines.contains(QString("! ") + c.error)) << h.lines.join('\n').toStdString();
    // One connection, one USER, and PASS only when USER got to 331. The password appears in
    // neither the log nor a retry.
    EXPECT_EQ(server.ConnectionCount(), 1);
    EXPECT_EQ(server.Received().count("USER bob"), 1);
    EXPECT_EQ(server.Received().count("PASS secret"), c.pass != nullptr ? 1 : 0);
    EXPECT_FALSE(h.lines.join('\n').contains("secret"));
  }
}

// A 421 or a connection cut may pass on a later try. The second connection runs the login that
// ScriptLogin adds and succeeds.
TEST(ClientConnect, FailuresThatMayPassAreRetried) {
  struct Case {
    const char* what;
    ScriptedReply user;
    ScriptedReply pass;
  } cases[] = {
      {"421 to USER", ScriptedReply("421 Too many connections.\r\n").HangUp(), ScriptedReply()},
      {"421 to PASS", "331 Password required.\r\n",
       ScriptedReply("421 Service not available.\r\n").HangUp()},
      {"a cut after PASS", "331 Password required.\r\n", ScriptedReply().HangUp()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedFtpServer server;
    server.Expect("USER", c.user);
    // An empty ScriptedReply has no steps, so in the "421 to USER" case no PASS is scripted for
    // the first connection.
    if (!c.pass.Steps().empty()) server.Expect("PASS", c.pass);
    ScriptLogin(server);
    server.Always("SYST", "215 UNIX\r\n");
    server.Always("TYPE", "200 Ok.\r\n");
    server.Always("REST", "350 Ok.\r\n");
    ClientHarness h;
    Configure(h, server);
    h.client->LoginRetry = 3;
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
    EXPECT_EQ(h.client->LastResult, ftpResultOk) << h.lines.join('\n').toStdString();
    // Two connections: the one that failed and the one that logged in.
    EXPECT_EQ(server.ConnectionCount(), 2);
  }
}

// Every attempt gets a 421 and a hang-up, so all three attempts are used and LastError keeps the
// last reply.
TEST(ClientConnect, RetriesEndWithTheLastError) {
  ScriptedFtpServer server;
  server.Always("USER", "331 Password required.\r\n");
  server.Always("PASS", ScriptedReply("421 Busy.\r\n").HangUp());
  ClientHarness h;
  Configure(h, server);
  h.client->LoginRetry = 3;
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  EXPECT_EQ(h.client->LastResult, ftpResultFailed);
  EXPECT_TRUE(h.client->LastError.contains("421")) << h.client->LastError.toStdString();
  EXPECT_EQ(server.ConnectionCount(), 3);
}

// The password comes from one prompt and gets a 530. That ends the login, so there is no second
// prompt and no second PASS.
TEST(ClientConnect, ARejectedPromptedPasswordIsNotAskedForAgain) {
  ScriptedFtpServer server;
  server.Always("USER", "331 Password required.\r\n");
  server.Always("PASS", "530 Login incorrect.\r\n");
  ClientHarness h;
  Configure(h, server);
  h.client->Endpoint.Password.clear();
  h.client->LoginRetry = 10;
  int asked = 0;
  h.client->OnAuthenticate = [&](TThreadedFTPClient*, TFTPAuthenticate, QString& need, bool&) {
    ++asked;
    need = "guess";
  };
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  EXPECT_EQ(h.client->LastResult, ftpResultFailed);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(server.Received().count("PASS guess"), 1);
}

// The values are checked before connecting, so no connection is made. "cret" matches both
// passwords, so neither may appear in the log.
TEST(ClientConnect, LoginNamesWithLineBreaksNeverConnect) {
  struct Case {
    const char* what;
    QString user;
    QString password;
    const char* error;
  } cases[] = {
      {"LF in the user name", "bob\nDELE keep.txt", "secret",
       "The user name cannot be used: the name contains a line break"},
      {"CR in the password", "bob", "se\rcret",
       "The password cannot be used: it contains a line break"},
      {"NUL in the password", "bob", QString("se") + QChar(0) + "cret",
       "The password cannot be used: it contains a NUL byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedFtpServer server;
    ClientHarness h;
    Configure(h, server);
    h.client->Endpoint.User = c.user;
    h.client->Endpoint.Password = c.password;
    h.client->LoginRetry = 10;
    h.client->ReloginDelay = 30;
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 8000));
    EXPECT_EQ(h.client->LastResult, ftpResultFailed);
    EXPECT_EQ(h.client->LastError, c.error);
    EXPECT_TRUE(h.lines.contains(QString("! ") + c.error));
    EXPECT_EQ(server.ConnectionCount(), 0);
    EXPECT_FALSE(h.lines.join('\n').contains("cret"));
  }
}

// The user name is prompted for only after connecting, so one connection exists, but the bad name
// is refused before any command is sent.
TEST(ClientConnect, APromptedNameWithALineBreakIsNotSent) {
  ScriptedFtpServer server;
  ClientHarness h;
  Configure(h, server);
  h.client->Endpoint.User.clear();
  h.client->LoginRetry = 10;
  h.client->OnAuthenticate = [&](TThreadedFTPClient*, TFTPAuthenticate, QString& need, bool&) {
    need = "bob\r\nDELE keep.txt";
  };
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  EXPECT_EQ(h.client->LastResult, ftpResultFailed);
  EXPECT_EQ(h.client->LastError, "The user name cannot be used: the name contains a line break");
  EXPECT_EQ(server.ConnectionCount(), 1);
  EXPECT_TRUE(server.Received().isEmpty()) << server.Received().join(", ").toStdString();
}

// LoginRetry 0 allows no attempt at all, so the connect fails without touching the server.
TEST(ClientConnect, NoAttemptsMeansNoConnection) {
  ScriptedFtpServer server;
  ClientHarness h;
  Configure(h, server);
  h.client->LoginRetry = 0;
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  EXPECT_EQ(h.client->LastResult, ftpResultFailed);
  EXPECT_EQ(server.ConnectionCount(), 0);
}

// The prompted values are stored back into Endpoint, in the order user name and then password.
TEST(ClientConnect, PromptsForMissingNamesAndKeepsThem) {
  ScriptedFtpServer server;
  server.Expect("USER anonymous", "331 Send e-mail.\r\n");
  server.Expect("PASS me@example.invalid", "230 Ok.\r\n");
  server.Always("SYST", "215 UNIX\r\n");
  server.Always("TYPE", "200 Ok.\r\n");
  server.Always("REST", "350 Ok.\r\n");
  ClientHarness h;
  Configure(h, server);
  h.client->Endpoint.User.clear();
  h.client->Endpoint.Password.clear();
  QList<TFTPAuthenticate> asked;
  h.client->OnAuthenticate = [&](TThreadedFTPClient*, TFTPAuthenticate kind, QString& need, bool&) {
    asked << kind;
    need = kind == ftpAuthUserName ? "anonymous" : "me@example.invalid";
  };
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  EXPECT_EQ(h.client->LastResult, ftpResultOk);
  EXPECT_EQ(asked, (QList<TFTPAuthenticate>{ftpAuthUserName, ftpAuthPassword}));
  EXPECT_EQ(h.client->Endpoint.User, "anonymous");
  EXPECT_EQ(h.client->Endpoint.Password, "me@example.invalid");
}

// A canceled prompt gives ftpResultAborted and stops any further attempt, even with LoginRetry 5.
TEST(ClientConnect, CanceledPromptEndsTheLogin) {
  ScriptedFtpServer server;
  ClientHarness h;
  Configure(h, server);
  h.client->Endpoint.User.clear();
  h.client->LoginRetry = 5;
  h.client->OnAuthenticate = [](TThreadedFTPClient*, TFTPAuthenticate, QString&, bool& cancel) {
    cancel = true;
  };
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  EXPECT_EQ(h.client->LastResult, ftpResultAborted);
  EXPECT_TRUE(h.lines.contains("! Login canceled."));
  EXPECT_EQ(server.ConnectionCount(), 1);  // no further attempt
}

class ClientSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptLogin(server);
    server.Always("SYST", "215 UNIX\r\n");
    server.Always("TYPE", "200 Ok.\r\n");
    server.Always("REST", "350 Ok.\r\n");
    Configure(h, server);
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
    ASSERT_EQ(h.client->LastResult, ftpResultOk);
    // Clearing the lines leaves each test with only the lines of its own requests. doneCount is
    // not cleared and still counts the connect.
    h.lines.clear();
  }
  ScriptedFtpServer server;
  ClientHarness h;
};

// Quote sends LocalFileName as a raw command. A reply below 500 counts as success: 214 succeeds
// and 500 fails.
TEST_F(ClientSession, QuoteSucceedsBelow500) {
  server.Expect("HELP", "214 Help follows.\r\n");
  server.Expect("BOGUS", "500 Unknown command.\r\n");
  h.client->LocalFileName = "HELP";
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Quote));
  EXPECT_EQ(h.client->LastResult, ftpResultOk);
  EXPECT_EQ(h.lines.first(), "% Quoting");
  h.client->LocalFileName = "BOGUS";
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Quote));
  EXPECT_EQ(h.client->LastResult, ftpResultFailed);
  EXPECT_TRUE(h.lines.contains("< 500 Unknown command."));
}

TEST_F(ClientSession, OnlyThePasswordIsMaskedInTheLog) {
  // The login's PASS was masked; names that merely contain the letters are shown.
  server.Expect("CWD /PASS", "250 Ok.\r\n");
  server.Expect("DELE PASSPORT.pdf", "250 Deleted.\r\n");
  server.Expect("SITE pass", "200 Ok.\r\n");
  h.client->HostDirName = "/PASS";
  // Remove enters HostDirName and then deletes each name in HostFileNames.
  h.client->HostFileNames.Add("PASSPORT.pdf", TFTPNameList::kFile);
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Remove));
  h.client->LocalFileName = "SITE pass";
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Quote));
  for (const char* line : {"> CWD /PASS", "> DELE PASSPORT.pdf", "> SITE pass"}) {
    EXPECT_TRUE(h.lines.contains(line)) << line << "\n" << h.lines.join('\n').toStdString();
  }
}

TEST_F(ClientSession, ReconnectAfterARejectedPasswordTriesOnce) {
  server.Expect("PWD", ScriptedReply("421 Timeout.\r\n").HangUp());
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetFolder));
  // The client must have noticed that the connection closed before the scripts change, so the next
  // request really reconnects.
  ASSERT_TRUE(ClientHarness::Pump([&] { return !h.client->Connected(); }, 5000));
  server.Always("USER", "331 Password required.\r\n");
  server.Always("PASS", "530 Login incorrect.\r\n");
  h.client->LoginRetry = 10;
  h.client->ReloginDelay = 30;
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetFolder, 8000));
  EXPECT_EQ(h.client->LastResult, ftpResultFailed);
  EXPECT_EQ(h.client->LastError, "Login failed: 530 Login incorrect.");
  EXPECT_EQ(server.ConnectionCount(), 2);
  EXPECT_EQ(server.Received().count("PASS secret"), 2);  // the first login's, and one more
}

// Each request refuses an unusable value before anything is sent, so the count of received
// commands stays the same. In the delete case "ok.txt" is also not deleted, so every name is
// checked before the first DELE.
TEST_F(ClientSession, UnusableNamesFailBeforeAnythingIsSent) {
  const QString evil = "new\r\nDELE keep.txt";
  struct Case {
    const char* what;
    void (TThreadedFTPClient::*request)();
    std::function<void(TThreadedFTPClient&)> set;
    QString error;
  } cases[] = {
      {"new folder", &TThreadedFTPClient::MakeFolder,
       [&](TThreadedFTPClient& c) { c.HostFileName = evil; },
       "The folder name cannot be used: the name contains a line break"},
      {"rename target", &TThreadedFTPClient::Rename,
       [&](TThreadedFTPClient& c) {
         c.HostFileName = "a.txt";
         c.LocalFileName = evil;
       },
       "The new name cannot be used: the name contains a line break"},
      {"change folder", &TThreadedFTPClient::ChangeFolder,
       [&](TThreadedFTPClient& c) { c.HostDirName = "/" + evil; },
       "The folder name cannot be used: the name contains a line break"},
      {"delete", &TThreadedFTPClient::Remove,
       [&](TThreadedFTPClient& c) {
         c.HostDirName = "/";
         c.HostFileNames.Add("ok.txt", TFTPNameList::kFile);
         c.HostFileNames.Add(QString("a") + QChar(0) + "DELE keep.txt", TFTPNameList::kFile);
       },
       "The file name cannot be used: the name contains a NUL byte"},
      {"chmod mode", &TThreadedFTPClient::ChangePerms,
       [&](TThreadedFTPClient& c) {
         c.HostDirName = "/";
         c.LocalFileName = "644 x\r\nDELE keep.txt";
         c.HostFileNames.Add("a.txt", TFTPNameList::kFile);
       },
       "The permission mode cannot be used: it contains a line break"},
      {"chmod name", &TThreadedFTPClient::ChangePerms,
       [&](TThreadedFTPClient& c) {
         c.HostDirName = "/";
         c.LocalFileName = "644";
         c.HostFileNames.Add(evil, TFTPNameList::kFile);
       },
       "The file name cannot be used: the name contains a line break"},
      {"raw command", &TThreadedFTPClient::Quote,
       [&](TThreadedFTPClient& c) { c.LocalFileName = "NOOP\nDELE keep.txt"; },
       "The command cannot be used: it contains a line break"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const qsizetype before = server.Received().size();
    c.set(*h.client);
    ASSERT_TRUE(h.Run(c.request));
    EXPECT_EQ(h.client->LastResult, ftpResultFailed);
    EXPECT_EQ(h.client->LastError, c.error);
    EXPECT_TRUE(h.lines.contains("! " + c.error));
    EXPECT_EQ(server.Received().size(), before) << server.Received().join(", ").toStdString();
  }
  EXPECT_FALSE(server.Received().join('\n').contains("DELE"));
}

TEST_F(ClientSession, ReconnectsWhenTheServerClosedBetweenRequests) {
  // A 421 followed by a hang-up fails this PWD and leaves the client disconnected.
  server.Expect("PWD", ScriptedReply("421 Timeout.\r\n").HangUp());
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetFolder));
  EXPECT_EQ(h.client->LastResult, ftpResultFailed);
  ASSERT_TRUE(ClientHarness::Pump([&] { return !h.client->Connected(); }, 5000));
  ScriptLogin(server);
  server.Expect("PWD", "257 \"/home/bob\" is the current folder.\r\n");
  h.lines.clear();
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetFolder));
  EXPECT_EQ(h.client->LastResult, ftpResultOk);
  // The reconnect line comes right after the request's status line, before any login traffic.
  EXPECT_EQ(h.lines.indexOf("~ Connection closed. Reconnecting..."),
            h.lines.indexOf("% Getting Path") + 1);
  EXPECT_EQ(h.client->ServerFolder(), "/home/bob");
  EXPECT_EQ(server.ConnectionCount(), 2);
}

// An idle Abort, an unknown request number and a posted rqAbort start nothing. Only the connect
// from SetUp and this quote count as done.
TEST_F(ClientSession, AbortWhileIdleDoesNothingAndUnknownMessagesStartNothing) {
  h.client->Abort();
  h.client->PostRequest(4242);
  h.client->PostRequest(rqAbort);
  server.Expect("NOOP", "200 Still here.\r\n");
  h.client->LocalFileName = "NOOP";
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Quote));
  EXPECT_EQ(h.client->LastResult, ftpResultOk);
  EXPECT_FALSE(h.lines.contains("! Operation aborted."));
  EXPECT_EQ(h.doneCount, 2);  // the connect and the quote, nothing else
}

TEST_F(ClientSession, AbortDuringAStepClosesAndTheNextRequestReconnects) {
  // The reply is held for 5 s. The test waits until the server has STAT and then aborts, so the
  // abort lands mid-step.
  server.Expect("STAT", ScriptedReply().Delay(5000).Send("211 Late.\r\n"));
  h.client->LocalFileName = "STAT";
  const int before = h.doneCount;
  const qsizetype commands = server.Received().size();
  h.client->Quote();
  ASSERT_TRUE(server.WaitForCommandCount(commands + 1, 5000));
  h.client->Abort();
  ASSERT_TRUE(ClientHarness::Pump([&] { return h.doneCount > before; }, 5000));
  EXPECT_EQ(h.client->LastResult, ftpResultAborted);
  EXPECT_EQ(h.client->LastError, "! Operation aborted.");
  EXPECT_TRUE(h.lines.contains("! Operation aborted."));
  ScriptLogin(server);
  server.Expect("PWD", "257 \"/\"\r\n");
  h.lines.clear();
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetFolder));
  // The abort closed the connection, so the next request starts by reconnecting.
  EXPECT_TRUE(h.lines.contains("~ Connection closed. Reconnecting..."));
  EXPECT_EQ(h.client->LastResult, ftpResultOk);
}

// A request posted while another runs is dropped, not queued: only one request finishes and PWD is
// never sent.
TEST_F(ClientSession, ASecondRequestWhileOneRunsIsDropped) {
  server.Expect("HELP", ScriptedReply().Delay(300).Send("214 Ok.\r\n"));
  h.client->LocalFileName = "HELP";
  const int before = h.doneCount;
  h.client->Quote();
  h.client->GetFolder();  // posted while busy
  ASSERT_TRUE(ClientHarness::Pump([&] { return h.doneCount > before; }, 5000));
  // The extra 300 ms would let a wrongly queued request run and show up.
  ClientHarness::Pump([] { return false; }, 300);  // room for a wrong second request
  EXPECT_EQ(h.doneCount, before + 1);
  EXPECT_FALSE(server.Received().contains("PWD"));
}

// StopThread ends the worker thread. The harness's ended flag records that, and ThreadReady goes
// back to false.
TEST_F(ClientSession, StopThreadEndsTheWorker) {
  h.client->StopThread();
  ASSERT_TRUE(ClientHarness::Pump([&] { return h.ended; }, 5000));
  EXPECT_FALSE(h.client->HasThread());
  EXPECT_FALSE(h.client->ThreadReady);
}

}  // namespace
