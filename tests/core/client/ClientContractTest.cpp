// What a window relies on: a done handler may start the next request with new names, a request
// keeps the inputs it was called with, and a hostile listing never places a file outside the
// folder being downloaded into.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <vector>

#include "ClientHarness.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/FtpClientEx.h"
#include "support/ScriptedFtpServer.h"

using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

class ClientContract : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Expect("USER", "331 Password required.\r\n");
    server.Expect("PASS", "230 Logged in.\r\n");
    server.Always("SYST", "215 UNIX\r\n");
    server.Always("FEAT", "211 No features.\r\n");
    server.Always("TYPE", "200 Ok.\r\n");
    server.Always("REST", "350 Ok.\r\n");
    h.PointAt(server.Port());
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
    ASSERT_EQ(h.client->LastResult, ftpResultOk);
    h.lines.clear();
  }
  std::string Log() const { return h.lines.join('\n').toStdString(); }
  ScriptedFtpServer server;
  ClientHarness h;
};

TEST_F(ClientContract, ADoneHandlerStartsTheNextBatchAndNoNameIsLost) {
  server.Always("CWD", "250 Ok.\r\n");
  server.Expect("DELE a.txt", "250 Deleted.\r\n");
  server.Expect("DELE b.txt", "550 Permission denied.\r\n");
  server.Expect("DELE c.txt", "250 Deleted.\r\n");
  server.Expect("DELE d.txt", "550 Permission denied.\r\n");
  server.Expect("DELE e.txt", "250 Deleted.\r\n");
  TThreadedFTPClient& c = *h.client;
  std::vector<QStringList> seen;
  c.OnRemoveDone = [&](TThreadedFTPClient* sender) {
    seen.push_back(sender->HostFileNames.ToStringList());
    ++h.doneCount;
    if (seen.size() == 1) {
      // The window's way: read what failed, then go on with the next names at once.
      sender->HostFileNames.Clear();
      for (const char* name : {"c.txt", "d.txt", "e.txt"})
        sender->HostFileNames.Add(name, TFTPNameList::kFile);
      sender->Remove();
    }
  };
  c.HostDirName = "/pub";
  c.HostFileNames.Add("a.txt", TFTPNameList::kFile);
  c.HostFileNames.Add("b.txt", TFTPNameList::kFile);
  const int before = h.doneCount;
  c.Remove();
  ASSERT_TRUE(ClientHarness::Pump([&] { return h.doneCount >= before + 2; }, 10000)) << Log();
  ClientHarness::Pump([&] { return !c.Busy && h.lines.count("% Idle") >= 2; }, 5000);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], QStringList{"b.txt"});
  EXPECT_EQ(seen[1], QStringList{"d.txt"});
  EXPECT_TRUE(c.HostFileNames.IsEmpty());  // cleared after the last handler
  EXPECT_TRUE(server.Received().contains("DELE e.txt"));
  EXPECT_TRUE(server.Unexpected().isEmpty()) << server.Unexpected().join('|').toStdString();
}

TEST_F(ClientContract, HostileListingNamesNeverLeaveTheDownloadFolder) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString inside = root.filePath("downloads");
  ASSERT_TRUE(QDir().mkpath(inside));
  QByteArray listing =
      "-rw-r--r--   1 u g   5 Jan 01  2024 ../escape.bin\r\n"
      "-rw-r--r--   1 u g   5 Jan 01  2024 a/../../x.bin\r\n"
      "-rw-r--r--   1 u g   5 Jan 01  2024 /tmp/abs.bin\r\n"
      "drwxr-xr-x   1 u g   0 Jan 01  2024 ..\r\n"
      "-rw-r--r--   1 u g   5 Jan 01  2024 good.txt\r\n";
  listing += QByteArray("-rw-r--r--   1 u g   5 Jan 01  2024 nul") + QByteArray(1, '\0') +
             QByteArray("name.bin\r\n");
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("PWD", "257 \"/evil\"\r\n");
  server.Always("SIZE", "213 5\r\n");
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect("LIST", ScriptedReply("150 Listing.\r\n").DataSend(listing).Send("226 Done.\r\n"));
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect("RETR good.txt",
                ScriptedReply("150 Sending.\r\n").DataSend("hello").Send("226 Sent.\r\n"));
  TThreadedFTPClient& c = *h.client;
  QStringList left;
  c.OnDownloadsDone = [&](TThreadedFTPClient* sender) {
    left = sender->HostFileNames.ToStringList();
    ++h.doneCount;
  };
  const QString target = QDir(inside).filePath("evil");
  c.HostFileNames.Add("/evil", TFTPNameList::kFolder);
  c.LocalFileNames.Add(target);
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Downloads)) << Log();
  EXPECT_EQ(c.LastResult, ftpResultFailed) << Log();
  EXPECT_EQ(left, QStringList{"/evil"});  // the folder counts as failed
  QFile good(QDir(target).filePath("good.txt"));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly)) << Log();
  EXPECT_EQ(good.readAll(), "hello");  // the rest of the folder came
  for (const char* name : {"../escape.bin", "a/../../x.bin", "/tmp/abs.bin"}) {
    EXPECT_TRUE(h.lines.contains(QStringLiteral("! Unsafe file name from the server skipped: [") +
                                 name + "]"))
        << name << '\n'
        << Log();
  }
  EXPECT_TRUE(h.lines.contains("! Unsafe file name from the server skipped: [nul\\x00name.bin]"))
      << Log();
  EXPECT_FALSE(QFile::exists(root.filePath("escape.bin")));
  EXPECT_FALSE(QFile::exists(root.filePath("x.bin")));
  EXPECT_FALSE(QFile::exists(QDir(inside).filePath("escape.bin")));
  // Only the target folder and good.txt were made.
  EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"downloads"});
  EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"good.txt"});
  EXPECT_FALSE(server.Received().join('|').contains("escape")) << "unsafe names are not fetched";
}

TEST_F(ClientContract, AFolderUploadFailsANameWithALineBreakAndSendsTheRest) {
  // An extracted archive can carry such a name; its STOR would end at the CR LF and send the
  // rest as a command of its own.
  QTemporaryDir local;
  ASSERT_TRUE(local.isValid());
  const QString up = local.filePath("up");
  const QString evil = "evil\r\nDELE keep.txt";
  for (const QString& name : {QString("a.txt"), evil, QString("sub/b.txt"), "sub/" + evil}) {
    QDir().mkpath(QFileInfo(up + "/" + name).absolutePath());
    QFile file(up + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bytes");
  }
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("SIZE", "550 No such file.\r\n");
  server.Always("MDTM", "550 No such file.\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Always("STOR", ScriptedReply("150 Send it.\r\n").DataReceive().Send("226 Ok.\r\n"));
  h.client->HostFileNames.Add("/up", TFTPNameList::kFolder);
  h.client->LocalFileNames.Add(up, TFTPNameList::kFolder);
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Uploads));
  EXPECT_EQ(h.client->LastResult, ftpResultFailed);
  const QStringList received = server.Received();
  EXPECT_TRUE(received.filter("DELE").isEmpty()) << received.join('|').toStdString();
  EXPECT_TRUE(received.contains("STOR a.txt")) << Log();
  EXPECT_TRUE(received.contains("STOR b.txt")) << Log();
  ASSERT_EQ(h.client->FailedFiles.size(), 2) << Log();
  QStringList failed;
  for (const TFailedTransfer& f : h.client->FailedFiles) {
    EXPECT_EQ(f.Reason, "the name contains a line break");
    failed << f.Path;
  }
  failed.sort();
  EXPECT_EQ(failed, (QStringList{up + "/" + evil, up + "/sub/" + evil}));
  // The log names the file on one line.
  EXPECT_TRUE(h.lines.contains("! " + up +
                               "/evil\\x0d\\x0aDELE keep.txt: the name contains a "
                               "line break"))
      << Log();
  EXPECT_EQ(h.client->LastError,
            up + "/evil\\x0d\\x0aDELE keep.txt: the name contains a line break");
}

TEST_F(ClientContract, ADownloadListNameWithALineBreakFailsAloneBeforeItsCommand) {
  QTemporaryDir local;
  ASSERT_TRUE(local.isValid());
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("SIZE", "213 5\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Always("RETR", ScriptedReply("150 Sending.\r\n").DataSend("hello").Send("226 Ok.\r\n"));
  const QString evil = "/pub/a.txt\nDELE keep.txt";
  h.client->HostFileNames.Add(evil, TFTPNameList::kFile);
  h.client->LocalFileNames.Add(local.filePath("a.txt"), TFTPNameList::kFile);
  h.client->HostFileNames.Add("/pub/b.txt", TFTPNameList::kFile);
  h.client->LocalFileNames.Add(local.filePath("b.txt"), TFTPNameList::kFile);
  std::vector<TFailedTransfer> failed;
  h.client->OnDownloadsDone = [&](TThreadedFTPClient* c) {
    failed.assign(c->FailedFiles.begin(), c->FailedFiles.end());
    ++h.doneCount;
  };
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Downloads));
  EXPECT_EQ(h.client->LastResult, ftpResultFailed);
  EXPECT_TRUE(server.Received().filter("DELE").isEmpty());
  EXPECT_TRUE(server.Received().contains("RETR /pub/b.txt")) << Log();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].Path, evil);
  EXPECT_EQ(failed[0].Reason, "the name contains a line break");
  QFile b(local.filePath("b.txt"));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_EQ(b.readAll(), "hello");
}

TEST_F(ClientContract, TreeDownloadTakesSizesFromTheListing) {
  // The listing gives each file's size: no SIZE for them and TYPE once. A link's listed size
  // is the link's own, so the link is asked for its size; so is a single file.
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QByteArray listing =
      "-rw-r--r--   1 u g   5 Jan 01  2024 a.bin\r\n"
      "-rw-r--r--   1 u g   3 Jan 01  2024 b.bin\r\n"
      "lrwxrwxrwx   1 u g   5 Jan 01  2024 lnk -> a.bin\r\n";
  server.Always("PWD", "257 \"/t\"\r\n");
  server.Always("SIZE", "213 5\r\n");
  server.Expect("CWD /t", "250 Ok.\r\n");
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect("LIST", ScriptedReply("150 Listing.\r\n").DataSend(listing).Send("226 Done.\r\n"));
  server.Expect("CWD /t/lnk", "550 Not a folder.\r\n");
  for (const char* name : {"a.bin", "b.bin", "lnk"}) {
    // Each file as long as the listing (or SIZE) says: a download must arrive whole.
    const QByteArray content = QByteArray(name) == "b.bin" ? "123" : "12345";
    server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
    server.Expect(QString("RETR ") + name,
                  ScriptedReply("150 Sending.\r\n").DataSend(content).Send("226 Sent.\r\n"));
  }
  TThreadedFTPClient& c = *h.client;
  c.TransferType = ftpTypeBinary;
  c.HostFileNames.Add("/t", TFTPNameList::kFolder);
  c.LocalFileNames.Add(root.filePath("t"));
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Downloads)) << Log();
  EXPECT_EQ(c.LastResult, ftpResultOk) << Log();
  EXPECT_TRUE(server.Unexpected().isEmpty()) << server.Unexpected().join('|').toStdString();
  EXPECT_EQ(server.Received().filter(QRegularExpression("^SIZE")), QStringList{"SIZE lnk"});
  EXPECT_EQ(server.Received().filter(QRegularExpression("^TYPE")).size(), 1);

  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect("RETR one.bin",
                ScriptedReply("150 Sending.\r\n").DataSend("12345").Send("226 Sent.\r\n"));
  c.HostFileName = "one.bin";
  c.LocalFileName = root.filePath("one.bin");
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::DownloadFile)) << Log();
  EXPECT_EQ(c.LastResult, ftpResultOk) << Log();
  EXPECT_EQ(server.Received().filter(QRegularExpression("^SIZE")).last(), "SIZE one.bin");
  EXPECT_EQ(c.FileSize, 5);
}

// A request takes its inputs when it is called and hands its results over in its done event:
// properties written while it runs belong to the next request, and only the list it was
// called with receives the listing.
TEST_F(ClientContract, ARequestKeepsWhatItWasCalledWith) {
  server.Always("PWD", "257 \"/a\"\r\n");
  server.Expect("CWD /a", ScriptedReply().Delay(300).Send("250 Ok.\r\n"));
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect("LIST", ScriptedReply("150 Listing.\r\n")
                            .DataSend("-rw-r--r--   1 u g   5 Jan 01  2024 a.bin\r\n")
                            .Send("226 Done.\r\n"));
  TThreadedFTPClient& c = *h.client;
  TFTPListItems first;
  TFTPListItems second;
  int countAtDone = -1;
  c.OnGetListItemsDone = [&](TThreadedFTPClient*) {
    countAtDone = first.Count();
    ++h.doneCount;
  };
  c.HostDirName = "/a";
  c.ListItems = &first;
  const int before = h.doneCount;
  c.GetListItems();
  EXPECT_TRUE(c.Busy);
  c.HostDirName = "/b";
  c.ListItems = &second;
  ASSERT_TRUE(ClientHarness::Pump([&] { return h.doneCount > before; }, 10000)) << Log();
  EXPECT_EQ(c.LastResult, ftpResultOk) << Log();
  EXPECT_EQ(countAtDone, 1);  // handed over before the done handler runs
  ASSERT_EQ(first.Count(), 1);
  EXPECT_EQ(first.Items(0)->Name, "a.bin");
  EXPECT_EQ(second.Count(), 0);
  EXPECT_FALSE(server.Received().contains("CWD /b"));
  EXPECT_TRUE(server.Unexpected().isEmpty()) << server.Unexpected().join('|').toStdString();

  // The next request takes what is there now.
  server.Expect("CWD /b", "250 Ok.\r\n");
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect("LIST", ScriptedReply("150 Listing.\r\n")
                            .DataSend("-rw-r--r--   1 u g   3 Jan 01  2024 b.bin\r\n")
                            .Send("226 Done.\r\n"));
  c.OnGetListItemsDone = [&](TThreadedFTPClient*) { ++h.doneCount; };
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetListItems)) << Log();
  EXPECT_EQ(c.LastResult, ftpResultOk) << Log();
  EXPECT_EQ(first.Count(), 1);
  ASSERT_EQ(second.Count(), 1);
  EXPECT_EQ(second.Items(0)->Name, "b.bin");
}

// Log lines and progress only inform: the worker goes on while the window is busy, and
// they all reach the window, in order, before the done event.
TEST_F(ClientContract, InformingHandOversDoNotHoldTheWorker) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QByteArray content(3 * 1024 * 1024, 'v');
  server.Always("SIZE", "550 No such file.\r\n");
  server.Always("MDTM", "550 No such file.\r\n");
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect(
      "RETR big.bin",
      ScriptedReply("150 Sending.\r\n").DataSendSplit(content, 64 * 1024, 1).Send("226 Sent.\r\n"));
  TThreadedFTPClient& c = *h.client;
  c.TransferType = ftpTypeBinary;
  c.HostFileName = "big.bin";
  c.LocalFileName = root.filePath("big.bin");
  int reports = 0;
  qint64 lastPosition = -1;
  c.OnTransferStatus = [&](TThreadedFTPClient*, qint64 position, qint64, double) {
    ++reports;
    lastPosition = position;
  };
  QStringList linesAtDone;
  c.OnDownloadFileDone = [&](TThreadedFTPClient*) {
    linesAtDone = h.lines;
    ++h.doneCount;
  };
  const int done = h.doneCount;
  c.DownloadFile();
  // The window is busy and handles no events: the worker still reaches the transfer's end.
  const QDeadlineTimer deadline(10000);
  while (!server.Received().contains("RETR big.bin") && !deadline.hasExpired()) {
    QThread::msleep(10);
  }
  ASSERT_TRUE(server.Received().contains("RETR big.bin"))
      << server.Received().join('|').toStdString();
  EXPECT_TRUE(h.lines.isEmpty());  // nothing handed over yet: the window did not look
  ASSERT_TRUE(ClientHarness::Pump([&] { return h.doneCount > done; }, 10000)) << Log();
  EXPECT_EQ(c.LastResult, ftpResultOk) << Log();
  EXPECT_EQ(QFileInfo(root.filePath("big.bin")).size(), content.size());
  // Every line came before the done event, in the order the worker wrote them.
  const qsizetype retr = linesAtDone.indexOf("> RETR big.bin");
  const qsizetype sent = linesAtDone.indexOf("< 226 Sent.");
  EXPECT_GE(retr, 0) << linesAtDone.join('\n').toStdString();
  EXPECT_GT(sent, retr) << linesAtDone.join('\n').toStdString();
  // Progress reports a busy window could not take were replaced by newer ones.
  EXPECT_GE(reports, 1);
  EXPECT_EQ(lastPosition, content.size());
}

}  // namespace
