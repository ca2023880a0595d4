// Real carriers in the queue reusing their logins, against vsftpd and a scripted server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "CarrierRun.h"
#include "core/carrier/CarrierQueue.h"
#include "core/settings/GlobalOptions.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"
#include "support/VsftpdServer.h"

using namespace testsupport;

namespace {

// vsftpd refuses a fourth connection from 127.0.0.1 at once, and logs every command.
struct LimitedVsftpd {
  VsftpdServer server;
  explicit LimitedVsftpd(const QStringList& extra = {}) {
    VsftpdServer::Options options;
    // The connection limit comes first, and any extra lines the caller passes follow it.
    options.extraConfig << "max_per_ip=3" << extra;
    QString error;
    // A failed start is reported without ending the constructor, so each test checks started
    // itself.
    started = server.Start(options, &error);
    if (!started) ADD_FAILURE() << error.toStdString();
  }
  // The file is written, and then permissions are opened on each folder from its parent up to the
  // root, which is not included. For tree/d0/f0.dat that is tree/d0 and then tree. The Qt flags
  // 0x7777 give read, write and execute to owner, user, group and other, and 0x6666 gives read and
  // write.
  bool Put(const QString& relative, const QByteArray& bytes) const {
    const QString path = server.RootPath() + "/" + relative;
    if (!WriteFile(path, bytes)) return false;
    for (QString dir = QFileInfo(path).path(); dir != server.RootPath();
         dir = QFileInfo(dir).path()) {
      QFile::setPermissions(dir, QFile::Permissions(0x7777));
    }
    return QFile::setPermissions(path, QFile::Permissions(0x6666));
  }
  // QUITs of logged-in sessions: vsftpd tags their lines with the user.
  int LoggedInQuits() const {
    return int(
        server.LogText().count(QStringLiteral("[%1] FTP command: Client \"127.0.0.1\", \"QUIT\"")
                                   .arg(VsftpdServer::User())));
  }
  // Counts every quoted USER command in the log, so a rejected login still counts as a login.
  int Logins() const { return int(server.LogText().count(QRegularExpression(R"("USER \S+")"))); }
  std::unique_ptr<TFTPCarryItem> Item(const QString& path, const QString& name, bool folder,
                                      const QString& localFolder) const {
    auto item = std::make_unique<TFTPCarryItem>();
    item->IsFolder = folder ? 1 : 0;
    item->Direction = carryDownload;
    item->FileName = name;
    item->Source.Host = "127.0.0.1";
    item->Source.Port = QString::number(server.Port());
    item->Source.User = VsftpdServer::User();
    item->Source.Password = VsftpdServer::Password();
    item->SrcPath = path;
    item->DestPath = localFolder + QDir::separator();
    item->SrcTransferType = ftpTypeBinary;
    // Four bytes, the size of the "data" that the tests put. Folders pass -1.
    item->FileSize = folder ? -1 : 4;
    return item;
  }
  bool started = false;
};

// A queue of real carriers with default options.
struct RealQueue {
  // The options member is declared before the queue, so it exists when the queue is built with it.
  TGlobalOptions options;
  TCarrierQueue queue{[] { return std::make_unique<TThreadedFTPCarrier>(); }, options};
  explicit RealQueue(int maxCarrier) { queue.SetMaxCarrier(maxCarrier); }
};

// A login as carriers make it on a fresh connection: USER, PASS, FEAT, TYPE and the REST probe.
void ExpectLogin(ScriptedFtpServer& server) {
  server.Expect("USER", "331 Password.\r\n");
  server.Expect("PASS", "230 Ok.\r\n");
  server.Expect("FEAT", "211 No features.\r\n");
  server.Expect("TYPE I", "200 Ok.\r\n");
  server.Expect("REST 1", "350 Ok.\r\n");
  server.Expect("REST 0", "350 Ok.\r\n");
}

// Unlike a drain that starts the queue itself, this one only waits, so callers start the queue
// first.
bool Drain(TCarrierQueue& queue, int timeoutMs = 30000) {
  return Pump([&] { return queue.Queue().empty() && queue.RunningCount() == 0; }, timeoutMs);
}

TEST(CarrierPoolServers, TenFilesWithThreeCarriersLogInAtMostThreeTimes) {
  LimitedVsftpd vs;
  ASSERT_TRUE(vs.started);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(vs.Put(QString("ten/f%1.dat").arg(i), "data"));
  auto local = MakeTempDir("pool-ten");
  RealQueue real(3);
  TCarrierQueue& queue = real.queue;
  for (int i = 0; i < 10; ++i)
    queue.AddItem(vs.Item("/ten/", QString("f%1.dat").arg(i), false, local->path()));
  queue.RunQueue();
  ASSERT_TRUE(Drain(queue));
  for (const auto& row : queue.Fail()) ADD_FAILURE() << row.ErrorMessage.toStdString();
  EXPECT_EQ(queue.Success().size(), 10u);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(ReadFile(local->filePath(QString("f%1.dat").arg(i))), "data");
  // Carriers keep their sessions between items, so ten files need no more logins than there are
  // carriers.
  EXPECT_LE(vs.Logins(), 3) << vs.server.LogText().toStdString();
  EXPECT_GE(vs.Logins(), 1);
  // They wait logged in; clearing the queue says goodbye to each.
  EXPECT_EQ(queue.IdleCount(), vs.Logins());
  queue.ClearQueue();
  // The wait ends once every login has a logged QUIT, or after five seconds.
  EXPECT_TRUE(Pump([&] { return vs.LoggedInQuits() == vs.Logins(); }, 5000))
      << vs.server.LogText().toStdString();
}

TEST(CarrierPoolServers, TreeWithThreeCarriersUnderThreeConnectionsAServer) {
  // What `vornalo-ftp --parallel 3 get /tree` does, against a server that refuses a fourth
  // connection: explores and files share the three logins, and none is refused.
  LimitedVsftpd vs;
  ASSERT_TRUE(vs.started);
  for (int d = 0; d < 4; ++d) {
    for (int f = 0; f < 8; ++f)
      ASSERT_TRUE(
          vs.Put(QString("tree/d%1/f%2.dat").arg(d).arg(f), QByteArray(100 + f, char('a' + d))));
  }
  auto local = MakeTempDir("pool-tree");
  RealQueue real(3);
  TCarrierQueue& queue = real.queue;
  queue.AddItem(vs.Item("/", "tree", true, local->path()));
  queue.RunQueue();
  ASSERT_TRUE(Drain(queue));
  for (const auto& row : queue.Fail()) ADD_FAILURE() << row.ErrorMessage.toStdString();
  // One success for the tree folder, four for its subfolders and 32 for its files. File d2/f3, for
  // example, holds 103 bytes of 'c'.
  EXPECT_EQ(queue.Success().size(), 1u + 4u + 32u);
  for (int d = 0; d < 4; ++d) {
    for (int f = 0; f < 8; ++f) {
      EXPECT_EQ(ReadFile(local->filePath(QString("tree/d%1/f%2.dat").arg(d).arg(f))),
                QByteArray(100 + f, char('a' + d)));
    }
  }
  const QString log = vs.server.LogText();
  EXPECT_LE(vs.Logins(), 3) << log.toStdString();
  // The absence of this refusal text shows that no connection went past max_per_ip.
  EXPECT_FALSE(log.contains("too many connections")) << log.toStdString();
}

TEST(CarrierPoolServers, SessionTheServerClosedWhileIdleIsReplacedWithoutAFailure) {
  // vsftpd says goodbye to a session idle for a second.
  LimitedVsftpd vs({"idle_session_timeout=1"});
  ASSERT_TRUE(vs.started);
  ASSERT_TRUE(vs.Put("idle/a.dat", "aaaa"));
  ASSERT_TRUE(vs.Put("idle/b.dat", "bbbb"));
  auto local = MakeTempDir("pool-idle");
  RealQueue real(1);
  TCarrierQueue& queue = real.queue;
  queue.AddItem(vs.Item("/idle/", "a.dat", false, local->path()));
  queue.RunQueue();
  ASSERT_TRUE(Drain(queue));
  ASSERT_EQ(queue.IdleCount(), 1);
  // The condition is never true, so the full 2.5 seconds pass, well past the one-second idle
  // limit.
  Pump([] { return false; }, 2500);
  queue.AddItem(vs.Item("/idle/", "b.dat", false, local->path()));
  queue.RunQueue();
  ASSERT_TRUE(Drain(queue));
  for (const auto& row : queue.Fail()) ADD_FAILURE() << row.ErrorMessage.toStdString();
  EXPECT_EQ(queue.Success().size(), 2u);
  EXPECT_EQ(ReadFile(local->filePath("b.dat")), "bbbb");
  // The session closed while idle is replaced by a second login, and b.dat does not fail.
  EXPECT_EQ(vs.Logins(), 2);
}

TEST(CarrierPoolServers, HangUpOnThePooledSessionsFirstCommandLogsInAgain) {
  // The server drops the idle session just as the next item starts on it.
  ScriptedFtpServer server;
  const auto transfer = [&server](const char* name) {
    server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
    server.Expect(QString("RETR /p/") + name,
                  ScriptedReply("150 Sending.\r\n").DataSend("four").Send("226 Done.\r\n"));
  };
  ExpectLogin(server);
  transfer("a.dat");
  // The reused session's first command gets 421 and the connection is hung up, so the carrier has
  // to connect and log in again before it can fetch b.dat.
  server.Expect("PASV", ScriptedReply("421 Closing idle connection.\r\n").HangUp());
  ExpectLogin(server);
  transfer("b.dat");
  auto local = MakeTempDir("pool-hangup");
  RealQueue real(1);
  TCarrierQueue& queue = real.queue;
  for (const char* name : {"a.dat", "b.dat"})
    queue.AddItem(ScriptedItem(server, name, local->path()));
  queue.RunQueue();
  ASSERT_TRUE(Drain(queue, 10000));
  for (const auto& row : queue.Fail()) ADD_FAILURE() << row.ErrorMessage.toStdString();
  EXPECT_EQ(queue.Success().size(), 2u);
  EXPECT_EQ(ReadFile(local->filePath("b.dat")), "four");
  EXPECT_EQ(server.Received().filter(QRegularExpression("^USER")).size(), 2);
  EXPECT_EQ(server.ConnectionCount(), 2);
  // An empty list shows that the commands followed the script in order, with none outside it.
  EXPECT_TRUE(server.Unexpected().isEmpty()) << server.Unexpected().join('|').toStdString();
}

TEST(CarrierPoolServers, AbortedCarrierIsNotReused) {
  ScriptedFtpServer server;
  ExpectLogin(server);
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  // The five-second delay keeps the transfer open while the test aborts it.
  server.Expect("RETR", ScriptedReply("150 Sending.\r\n").Delay(5000).Send("226 Done.\r\n"));
  // These Always answers let any later login go through, so the idle count at the end depends on
  // the pool alone and not on a failed reconnect.
  server.Always("USER", "331 Password.\r\n");
  server.Always("PASS", "230 Ok.\r\n");
  server.Always("TYPE", "200 Ok.\r\n");
  server.Always("REST", "350 Ok.\r\n");
  auto local = MakeTempDir("pool-abort");
  RealQueue real(1);
  TCarrierQueue& queue = real.queue;
  queue.AddItem(ScriptedItem(server, "slow.dat", local->path()));
  queue.RunQueue();
  // The abort waits until RETR has arrived, so the item is running. With one carrier it is
  // Running()[0].
  ASSERT_TRUE(
      server.WaitUntil([&] { return server.Received().contains("RETR /p/slow.dat"); }, 5000));
  queue.AbortItems({queue.Running()[0].Item.get()});
  ASSERT_TRUE(Drain(queue, 5000));
  EXPECT_EQ(queue.Fail().size(), 1u);
  // The aborted carrier is not kept as an idle session.
  EXPECT_EQ(queue.IdleCount(), 0);
}

}  // namespace

namespace {

TEST(CarrierPoolServers, ALoginRejectedForOneItemIsNotSentForTheNext) {
  ScriptedFtpServer server;
  server.Always("USER", "331 Password.\r\n");
  server.Always("PASS", "530 Login incorrect.\r\n");
  auto local = MakeTempDir("pool-rejected");
  RealQueue real(1);
  TCarrierQueue& queue = real.queue;
  for (const char* name : {"a.bin", "b.bin", "c.bin"})
    queue.AddItem(ScriptedItem(server, name, local->path()));
  // Another login to the same server is its own.
  auto other = ScriptedItem(server, "d.bin", local->path());
  other->Source.User = "v";
  queue.AddItem(std::move(other));
  queue.RunQueue();
  ASSERT_TRUE(Drain(queue));
  // Only a.bin sends USER u. After its rejection, b.bin and c.bin fail without connecting. The
  // item with user v is tried on its own and fails too, which makes four failures.
  EXPECT_EQ(server.Received().count("USER u"), 1) << server.Received().join('|').toStdString();
  EXPECT_EQ(server.Received().count("USER v"), 1);
  ASSERT_EQ(queue.Fail().size(), 4u);
  EXPECT_EQ(queue.Fail()[0].ErrorMessage, "/p/a.bin: Login failed: 530 Login incorrect.");
  for (int i : {1, 2}) {
    // Each message for b.bin and c.bin quotes a.bin's error in parentheses.
    const auto& row = queue.Fail()[size_t(i)];
    EXPECT_EQ(row.ErrorMessage, row.Item->DestinationText() + row.Item->FileName +
                                    ": not tried: the login was rejected for an earlier item "
                                    "(/p/a.bin: Login failed: 530 Login incorrect.)");
  }
  // Sent again by hand, it is tried once more.
  queue.ResubmitItems({queue.Fail()[1].Item.get()});
  ASSERT_TRUE(Drain(queue));
  // The resubmitted item logs in with u once more, which raises the count to two.
  EXPECT_EQ(server.Received().count("USER u"), 2);
}

}  // namespace
