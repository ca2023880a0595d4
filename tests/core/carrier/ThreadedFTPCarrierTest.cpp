/*
 * Drives TThreadedFTPCarrier through CarrierRun and checks what it leaves behind: LastResult (0
 * for success, 1 for failure and 2 for an abort in these tests), LastError, the log lines the run
 * collected, and what each server received or how often it was connected to. Most tests script a
 * ScriptedFtpServer with Expect and Always replies, and two scripted servers stand in for both
 * ends of a server-to-server copy. The last tests run real pyftpdlib and vsftpd servers and check
 * a 50 MiB copy between them by size and by MD5.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "CarrierRun.h"
#include "core/carrier/ThreadedFTPCarrier.h"
#include "support/FtpFixtures.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

// PASS gets a 421, which counts as a failure that may pass on a later try. So the carrier connects
// once for each attempt and ends with LastResult 1 only after the last one.
TEST(ThreadedFTPCarrier, QuietLoginRetriesThenFails) {
  ScriptedFtpServer server;
  server.Always("USER", "331 Password required.\r\n");
  server.Always("PASS", "421 Too many connections, try later.\r\n");
  CarrierRun run;
  run.FromServer(server.Port(), "bob", "wrong");
  run.carrier.FileName = "x";
  // Here ConnectRetry is the total number of attempts, as the check of three connections shows.
  run.carrier.ConnectRetry = 3;
  ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload));
  EXPECT_EQ(run.carrier.LastResult, 1);
  EXPECT_EQ(server.ConnectionCount(), 3);
  const QString host = "127.0.0.1";
  const QString port = QString::number(server.Port());
  const QString failed =
      QString("! [%1]: User [bob] failed to log in onto host [%1] on port [%2]").arg(host, port);
  // Builds the line logged before each later attempt. With three attempts the count left reads 2
  // and then 1.
  const auto retry = [&](int left) {
    return QString(
               "~ [%1]: Retrying to connect host [%1] on port [%2]. %3 connection retry "
               "remained")
        .arg(host, port)
        .arg(left);
  };
  // The first attempt is logged in full; later ones only by their failure and retry lines.
  EXPECT_EQ(run.lines.count("> [127.0.0.1]: USER bob"), 1) << run.lines.join('\n').toStdString();
  // The PASS line shows a fixed masked text in place of whatever password was set.
  EXPECT_EQ(run.lines.count("> [127.0.0.1]: PASS [Objq dlk kto vzpvjet nz?]"), 1);
  EXPECT_EQ(run.lines.count(failed), 3);
  const qsizetype r2 = run.lines.indexOf(retry(2));
  const qsizetype r1 = run.lines.indexOf(retry(1));
  ASSERT_GE(r2, 0);
  ASSERT_GT(r1, r2);
  // Between the retry lines: the second attempt's failure (and the close it causes), no
  // command or reply lines.
  const QStringList between = run.lines.mid(r2 + 1, r1 - r2 - 1);
  EXPECT_TRUE(between.contains(failed));
  for (const QString& line : between) {
    EXPECT_FALSE(line.startsWith("> ") || line.startsWith("< ")) << line.toStdString();
  }
  EXPECT_TRUE(run.lines.mid(r1 + 1).contains(failed));
  for (const QString& line : run.lines.mid(r1 + 1)) {
    EXPECT_FALSE(line.startsWith("> ") || line.startsWith("< ")) << line.toStdString();
  }
  // The wrong password must not appear anywhere, not even inside a failure text.
  EXPECT_FALSE(run.lines.join('\n').contains("wrong"));
}

// A 530 rejects the credentials, so even ConnectRetry 10 gives one connection and one PASS, and no
// "Retrying" line is logged.
TEST(ThreadedFTPCarrier, ARejectedLoginIsTriedOnce) {
  ScriptedFtpServer server;
  server.Always("USER", "331 Password required.\r\n");
  server.Always("PASS", "530 Login incorrect.\r\n");
  CarrierRun run;
  run.FromServer(server.Port(), "bob", "wrong");
  run.carrier.SrcPath = "/";
  run.carrier.FileName = "x";
  run.carrier.ConnectRetry = 10;
  ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload));
  EXPECT_EQ(run.carrier.LastResult, 1);
  EXPECT_EQ(server.ConnectionCount(), 1);
  EXPECT_EQ(server.Received().count("PASS wrong"), 1);
  // LastError starts with SrcPath plus FileName ("/x"), while the log line starts with the host.
  EXPECT_EQ(run.carrier.LastError, "/x: Login failed: 530 Login incorrect.");
  EXPECT_TRUE(run.lines.contains("! [127.0.0.1]: Login failed: 530 Login incorrect.")) << run.Log();
  EXPECT_TRUE(run.lines.filter("Retrying").isEmpty()) << run.Log();
}

// The name is checked before any connection is made, so the server never sees a connection and the
// embedded DELE is never sent.
TEST(ThreadedFTPCarrier, LoginNamesWithLineBreaksNeverConnect) {
  ScriptedFtpServer server;
  CarrierRun run;
  run.FromServer(server.Port(), "bob\nDELE keep.txt", "secret");
  run.carrier.SrcPath = "/";
  run.carrier.FileName = "x";
  run.carrier.ConnectRetry = 10;
  ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload));
  EXPECT_EQ(run.carrier.LastResult, 1);
  EXPECT_EQ(run.carrier.LastError,
            "/x: The user name cannot be used: the name contains a line break");
  EXPECT_EQ(server.ConnectionCount(), 0);
}

// The folder and file names contain "PASS", so the test can show that masking applies only to the
// PASS command.
TEST(ThreadedFTPCarrier, OnlyThePasswordIsMaskedInTheLog) {
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("SIZE", "550 No such file.\r\n");
  server.Always("MDTM", "550 No such file.\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Always("RETR", "550 No such file.\r\n");
  QTemporaryDir local;
  ASSERT_TRUE(local.isValid());
  CarrierRun run;
  run.FromServer(server.Port(), "bob", "hunter2");
  run.carrier.SrcPath = "/PASS/";
  run.carrier.FileName = "PASSPORT.pdf";
  run.carrier.DestPath = local.path() + QDir::separator();
  ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload));
  // Keeps only the lines starting with "> ", which are the commands the carrier sent.
  const QStringList commands = run.lines.filter(QRegularExpression("^> "));
  EXPECT_EQ(commands.count("> [127.0.0.1]: PASS [Objq dlk kto vzpvjet nz?]"), 1) << run.Log();
  EXPECT_FALSE(run.Log().find("hunter2") != std::string::npos);
  EXPECT_FALSE(commands.filter("PASSPORT.pdf").isEmpty()) << run.Log();
  // Command lines that name PASSPORT.pdf must show the name as it is, with no masked text in them.
  for (const QString& line : commands.filter("PASSPORT.pdf"))
    EXPECT_FALSE(line.contains("Objq")) << line.toStdString();
}

// Two scripted servers acting as source and destination of a server-to-server copy.
struct TwoServers {
  ScriptedFtpServer src;
  ScriptedFtpServer dest;
  TwoServers() {
    for (ScriptedFtpServer* s : {&src, &dest}) {
      s->Expect("USER", "331 Password.\r\n");
      s->Expect("PASS", "230 Ok.\r\n");
      s->Expect("FEAT", "211 No features.\r\n");
    }
    src.Expect("REST 1", "350 Ok.\r\n");
    src.Expect("REST 0", "350 Ok.\r\n");
    src.Expect("TYPE I", "200 Ok.\r\n");
    dest.Expect("TYPE I", "200 Ok.\r\n");
    // The target does not exist yet.
    dest.Always("SIZE", "550 No such file.\r\n");
    dest.Always("MDTM", "550 No such file.\r\n");
  }
  // Points the carrier's source and destination at the two scripted ports.
  void Configure(TThreadedFTPCarrier& c) const { PointAtTwoServers(c, src.Port(), dest.Port()); }
};

// The destination refuses PORT for the source's passive address. The carrier then asks the
// destination for PASV and sends that address to the source with PORT, so the listening side is
// swapped.
TEST(ThreadedFTPCarrier, ServerToServerReversesRolesWhenPortIsRefused) {
  TwoServers s;
  s.src.Expect("PASV", "227 Entering Passive Mode (127,0,0,1,10,1).\r\n");
  s.dest.Expect("PORT 127,0,0,1,10,1", "500 PORT refused.\r\n");
  s.dest.Expect("PASV", "227 Entering Passive Mode (127,0,0,1,20,2).\r\n");
  s.src.Expect("PORT 127,0,0,1,20,2", "200 Ok.\r\n");
  // The delayed 226 replies keep both transfers open at the same time.
  s.src.Expect("RETR /a/f.bin", ScriptedReply("150 Sending.\r\n").Delay(100).Send("226 Sent.\r\n"));
  s.dest.Expect("STOR /b/f.bin",
                ScriptedReply("150 Receiving.\r\n").Delay(200).Send("226 Stored.\r\n"));
  s.src.Expect("QUIT", "221 Bye.\r\n");
  s.dest.Expect("QUIT", "221 Bye.\r\n");
  CarrierRun run;
  s.Configure(run.carrier);
  ASSERT_TRUE(run.Run(TCarryRequest::CarryServerToServer));
  EXPECT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString();
  EXPECT_TRUE(s.src.Unexpected().isEmpty()) << s.src.Unexpected().join('|').toStdString();
  EXPECT_TRUE(s.dest.Unexpected().isEmpty()) << s.dest.Unexpected().join('|').toStdString();
  // The side that took PORT is told first; both stay logged in until the carrier stops.
  EXPECT_EQ(s.src.Received().indexOf("RETR /a/f.bin"), s.src.Received().size() - 1);
  // After the copy both sessions stay open. QUIT reaches the servers only after StopCarrier, as
  // their last received commands show.
  EXPECT_TRUE(run.carrier.Reusable());
  run.carrier.StopCarrier();
  // Pump runs events until the worker thread is gone or 5000 ms have passed.
  ASSERT_TRUE(Pump([&] { return !run.carrier.HasThread(); }, 5000));
  EXPECT_EQ(s.src.Received().last(), "QUIT");
  EXPECT_EQ(s.dest.Received().last(), "QUIT");
}

// In each case one side fails while the other side's final reply is held for 5 s. The 4000 ms
// limit can only be met if the carrier ends on the first failure instead of waiting for the other
// side.
TEST(ThreadedFTPCarrier, ServerToServerEndsWhenEitherSideFails) {
  struct Case {
    const char* what;
    ScriptedReply retr;
    ScriptedReply stor;
  } cases[] = {
      {"source refuses RETR after PORT was accepted", ScriptedReply("550 No such file.\r\n"),
       ScriptedReply("150 Receiving.\r\n").Delay(5000).Send("226 Stored.\r\n")},
      {"source answers the transfer with an error",
       ScriptedReply("150 Sending.\r\n").Delay(50).Send("426 Broken.\r\n"),
       ScriptedReply("150 Receiving.\r\n").Delay(5000).Send("226 Stored.\r\n")},
      {"destination hangs up", ScriptedReply("150 Sending.\r\n").Delay(5000).Send("226 Sent.\r\n"),
       ScriptedReply("150 Receiving.\r\n").Delay(50).HangUp()},
      {"destination refuses with 4xx", ScriptedReply("150 Sending.\r\n"),
       ScriptedReply("425 Cannot open data connection.\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new pair of servers for each case, so no script state carries over from one case to the
    // next.
    TwoServers s;
    s.src.Expect("PASV", "227 Entering Passive Mode (127,0,0,1,10,1).\r\n");
    s.dest.Expect("PORT", "200 Ok.\r\n");
    s.dest.Expect("STOR", c.stor);
    s.src.Expect("RETR", c.retr);
    CarrierRun run;
    s.Configure(run.carrier);
    ASSERT_TRUE(run.Run(TCarryRequest::CarryServerToServer, 4000));  // never the 5 s delays
    EXPECT_EQ(run.carrier.LastResult, 1);
    EXPECT_FALSE(run.carrier.LastError.isEmpty());
  }
}

// CWD to the remote folder fails with 550, so the carrier sends MKD for it. It then lists the
// local folder one level deep, and each subfolder comes back as an "Explore" item.
TEST(ThreadedFTPCarrier, ExploreUploadMakesTheFolderWithItsHiddenEntries) {
  ScriptedFtpServer server;
  server.Expect("USER", "331 Password.\r\n");
  server.Expect("PASS", "230 Ok.\r\n");
  server.Expect("CWD /up/tree", "550 No such folder.\r\n");
  server.Expect("MKD /up/tree", "257 \"/up/tree\" created.\r\n");
  server.Expect("QUIT", "221 Bye.\r\n");
  auto dir = MakeTempDir("explore-up");
  const QString local = dir->filePath("tree");
  ASSERT_TRUE(WriteFile(local + "/a.txt", "aaa"));
  ASSERT_TRUE(WriteFile(local + "/.htaccess", "secret"));
  ASSERT_TRUE(QDir().mkpath(local + "/sub"));
  ASSERT_TRUE(QDir().mkpath(local + "/.cfg"));
  CarrierRun run;
  TThreadedFTPCarrier& c = run.carrier;
  c.FileName = "tree";
  c.SrcPath = dir->path() + QDir::separator();
  c.Destination.Host = "127.0.0.1";
  c.Destination.Port = QString::number(server.Port());
  c.Destination.User = "u";
  c.Destination.Password = "p";
  c.DestPath = "/up/";
  std::vector<std::unique_ptr<TFTPCarryItem>> found;
  // Takes the items and sets run.done, which ends the run. TakeExploredItems moves the items out,
  // which is why ExploredItems is empty afterwards.
  c.OnExploreDone = [&] {
    found = c.TakeExploredItems();
    run.done = true;
  };
  ASSERT_TRUE(run.Run(TCarryRequest::ExploreUpload));
  EXPECT_EQ(c.LastResult, 0) << c.LastError.toStdString();
  // Hidden files and folders go too, as "ls -A" lists them.
  ASSERT_EQ(found.size(), 4u);
  // Sorting by name fixes the order: ".cfg", ".htaccess", "a.txt", "sub", because '.' sorts before
  // the letters.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a->FileName < b->FileName; });
  EXPECT_EQ(found[0]->FileName, ".cfg");
  EXPECT_EQ(found[0]->CommandText(), "Explore");
  EXPECT_EQ(found[1]->FileName, ".htaccess");
  // ".htaccess" holds "secret", which is 6 bytes. "a.txt" holds "aaa", which is 3 bytes.
  EXPECT_EQ(found[1]->FileSize, 6);
  EXPECT_EQ(found[2]->FileName, "a.txt");
  EXPECT_EQ(found[2]->IsFolder, 0);
  EXPECT_EQ(found[2]->FileSize, 3);
  EXPECT_EQ(found[2]->Direction, carryUpload);
  // DestPath is the newly made remote folder with a trailing '/'. SrcPath is the local folder with
  // the native separator.
  EXPECT_EQ(found[2]->DestPath, "/up/tree/");
  EXPECT_EQ(found[2]->SrcPath, local + QDir::separator());
  EXPECT_EQ(found[3]->FileName, "sub");
  EXPECT_EQ(found[3]->CommandText(), "Explore");
  EXPECT_EQ(found[3]->WalkDepth, 1);
  // Subfolders found at depth 1 carry the same Operation as the other items of the walk.
  EXPECT_EQ(found[3]->Operation, found[0]->Operation);
  EXPECT_TRUE(c.ExploredItems.empty());
}

// The greeting is held back for 10 s, so the abort arrives while the carrier is still waiting to
// log in.
TEST(ThreadedFTPCarrier, AbortDuringLoginEndsTheRequest) {
  ScriptedFtpServer server;
  server.SetGreeting(ScriptedReply().Delay(10000).Send("220 Late.\r\n"));
  CarrierRun run;
  run.FromServer(server.Port(), "u");
  run.carrier.FileName = "x";
  run.carrier.Start(TCarryRequest::CarryDownload);
  // Waiting for the connection makes sure the abort comes after the attempt has begun.
  ASSERT_TRUE(server.WaitForConnectionCount(1, 5000));
  run.carrier.AbortCarry();
  ASSERT_TRUE(Pump([&] { return run.done; }, 5000));
  EXPECT_EQ(run.carrier.LastResult, 2);
  EXPECT_EQ(run.carrier.LastError, "! [127.0.0.1]: Operation aborted.");
}

// Returns the hex MD5 of the file's content, or an empty array if the file cannot be opened.
QByteArray Md5Of(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Md5);
  hash.addData(&file);
  return hash.result().toHex();
}

// Real servers copying a 50 MiB file to each other, steered by the carrier.
void CopyBetween(const QString& srcRoot, quint16 srcPort, const QString& srcUser,
                 const QString& srcPassword, const QString& destRoot, quint16 destPort,
                 const QString& destUser, const QString& destPassword) {
  // Makes a 1 MiB block (1 << 20 bytes) in which byte i is (i * 131 + 7) & 0xFF. For example, i =
  // 1 gives 138.
  QByteArray block(1 << 20, '\0');
  for (int i = 0; i < block.size(); ++i) block[i] = char((i * 131 + 7) & 0xFF);
  {
    QFile file(srcRoot + "/big.bin");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 50; ++i) {
      // Setting the first byte to the block's index makes each of the 50 blocks differ. A swapped
      // or repeated block would then change the MD5.
      block[0] = char(i);
      file.write(block);
    }
  }
  CarrierRun run;
  TThreadedFTPCarrier& c = run.carrier;
  c.FileName = "big.bin";
  c.Source.Host = c.Destination.Host = "127.0.0.1";
  c.Source.Port = QString::number(srcPort);
  c.Destination.Port = QString::number(destPort);
  c.Source.User = srcUser;
  c.Source.Password = srcPassword;
  c.Destination.User = destUser;
  c.Destination.Password = destPassword;
  c.SrcPath = "/";
  c.DestPath = "/";
  // The 60 s limit leaves room for 50 MiB passing between two real servers.
  ASSERT_TRUE(run.Run(TCarryRequest::CarryServerToServer, 60000));
  ASSERT_EQ(c.LastResult, 0) << c.LastError.toStdString() << run.lines.join('\n').toStdString();
  // 50 << 20 is 52,428,800 bytes, the full file.
  EXPECT_EQ(QFileInfo(destRoot + "/big.bin").size(), 50 << 20);
  EXPECT_EQ(Md5Of(destRoot + "/big.bin"), Md5Of(srcRoot + "/big.bin"));
}

TEST(ThreadedFTPCarrierRealServers, BetweenTwoPyftpdlibServers) {
  PyFtpdServer::Options options;
  options.permitForeignAddresses = true;
  PyFtpdServer a, b;
  QString error;
  ASSERT_TRUE(a.Start(options, &error)) << error.toStdString();
  ASSERT_TRUE(b.Start(options, &error)) << error.toStdString();
  CopyBetween(a.RootPath(), a.Port(), PyFtpdServer::User(), PyFtpdServer::Password(), b.RootPath(),
              b.Port(), PyFtpdServer::User(), PyFtpdServer::Password());
}

TEST(ThreadedFTPCarrierRealServers, BetweenPyftpdlibAndVsftpdBothWays) {
  PyFtpdServer::Options pyOptions;
  pyOptions.permitForeignAddresses = true;
  VsftpdServer::Options vsOptions;
  vsOptions.promiscuous = true;
  PyFtpdServer py;
  VsftpdServer vs;
  QString error;
  ASSERT_TRUE(py.Start(pyOptions, &error)) << error.toStdString();
  ASSERT_TRUE(vs.Start(vsOptions, &error)) << error.toStdString();
  {
    SCOPED_TRACE("pyftpdlib to vsftpd");
    CopyBetween(py.RootPath(), py.Port(), PyFtpdServer::User(), PyFtpdServer::Password(),
                vs.RootPath(), vs.Port(), VsftpdServer::User(), VsftpdServer::Password());
  }
  // Removing the first copy's source file means the copy back into this server finds no existing
  // target.
  QFile::remove(py.RootPath() + "/big.bin");
  {
    SCOPED_TRACE("vsftpd to pyftpdlib");
    CopyBetween(vs.RootPath(), vs.Port(), VsftpdServer::User(), VsftpdServer::Password(),
                py.RootPath(), py.Port(), PyFtpdServer::User(), PyFtpdServer::Password());
  }
}

}  // namespace
