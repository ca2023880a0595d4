// Server-to-server items with an SFTP side: the carrier relays the bytes from one session to
// the other (sshd, pyftpdlib, vsftpd and a scripted server on loopback).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

#include "CarrierRun.h"
#include "RealServers.h"
#include "SftpPeers.h"
#include "core/carrier/CarrierQueue.h"
#include "core/settings/GlobalOptions.h"
#include "support/ScriptedFtpServer.h"

using namespace testsupport;
using namespace carriertest;

namespace {

// One side of a relay: a folder on sshd or on an FTP peer, as the carrier and the test see it.
struct Side {
  // When false, DiskPath, Put and Endpoint dereference ftp, so an FTP side needs a non-null peer
  // that lives as long as the Side.
  bool sftp = true;
  const Peer* ftp = nullptr;
  QString folder;  // relative to the server's root, "rel/a"

  // The trailing slash marks a folder; on FTP the folder is taken from the server's root, so
  // "rel/f" gives "/rel/f/".
  QString ServerPath() const { return sftp ? SftpPath(folder + "/") : "/" + folder + "/"; }
  QString DiskPath(const QString& name) const {
    // The FTP branch maps into the peer's root on the local disk, so the test can read what the
    // server stored; an empty name gives the folder itself with a trailing slash, which Fresh
    // relies on.
    return sftp ? SftpPath(folder + "/" + name) : ftp->root + "/" + folder + "/" + name;
  }
  bool Put(const QString& name, const QByteArray& bytes) const {
    return sftp ? PutSftp(folder + "/" + name, bytes) : ftp->Put(folder + "/" + name, bytes);
  }
  // Loopback endpoint with the peer's own port and credentials; the SFTP side takes SftpEndpoint
  // as it is.
  TServerEndpoint Endpoint() const {
    if (sftp) return SftpEndpoint();
    TServerEndpoint endpoint;
    endpoint.Host = "127.0.0.1";
    endpoint.Port = QString::number(ftp->port);
    endpoint.User = ftp->user;
    endpoint.Password = ftp->password;
    return endpoint;
  }
  const char* Name() const { return sftp ? "SFTP" : "FTP"; }
};

// Sets up one server-to-server item on the carrier; callers set further options such as IfExists
// after this call.
void PointAt(CarrierRun& run, const Side& from, const Side& to, const QString& name) {
  run.carrier.Source = from.Endpoint();
  run.carrier.Destination = to.Endpoint();
  run.carrier.SrcPath = from.ServerPath();
  run.carrier.DestPath = to.ServerPath();
  run.carrier.FileName = name;
}

// pyftpdlib as the FTP side of a relay.
Peer PyPeer(const PyFtpdServer& py) {
  return {"pyftpdlib", py.Port(), py.RootPath(), PyFtpdServer::User(), PyFtpdServer::Password()};
}

// A clean folder on a side.
bool Fresh(const Side& side) {
  // An empty name yields the folder path, not a file in it.
  const QString folder = side.DiskPath(QString());
  // Clears whatever an earlier case or test left, then writes an empty .keep through the side so
  // the folder is there again; the result is that of the write.
  QDir(folder).removeRecursively();
  return side.Put(".keep", QByteArray());
}

// The relays between `a` and `b` both ways: a file whole, then one resumed onto a partial
// target; the bytes arrive as they left, the progress counts them, and no FXP is tried.
void RelayBothWays(const Side& a, const Side& b) {
  // 3 MiB plus 17 bytes, 3145745 in all, so the size is not a whole number of power-of-two blocks
  // and the last block is partial.
  const QByteArray whole = Pattern(3 * 1024 * 1024 + 17, 11);
  // 4096 'Z' bytes put at the target before the resume; a resume keeps them, so they must still
  // open the file afterwards.
  const QByteArray stale(4096, 'Z');
  // The same checks run from a to b and then from b to a; from and to are copies of the sides.
  for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
    SCOPED_TRACE(std::string(from.Name()) + " to " + to.Name());
    ASSERT_TRUE(Fresh(from) && Fresh(to));
    ASSERT_TRUE(from.Put("f.bin", whole));
    {
      CarrierRun run;
      qint64 lastPosition = 0;
      // Only the last reported position is kept; after a whole transfer it must equal the size,
      // 3145745.
      run.carrier.OnTransferStatus = [&](qint64 position, qint64, double) {
        lastPosition = position;
      };
      PointAt(run, from, to, "f.bin");
      // 60 s limit for the run; on failure the collected log is printed.
      ASSERT_TRUE(run.Run(TCarryRequest::CarryServerToServer, 60000)) << run.Log();
      ASSERT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString() << run.Log();
      const QByteArray got = ReadFile(to.DiskPath("f.bin"));
      EXPECT_EQ(got.size(), whole.size());
      EXPECT_TRUE(got == whole);
      EXPECT_EQ(lastPosition, whole.size());
      // A log line with "Relaying" shows the bytes went through the carrier rather than directly
      // between the servers.
      EXPECT_FALSE(run.lines.filter("Relaying").isEmpty()) << run.Log();
      // No server was asked to connect to the other (FXP's PORT).
      EXPECT_TRUE(run.lines.filter(QRegularExpression(R"(^> \[.*\]: PORT )")).isEmpty())
          << run.Log();
      // After a success the carrier may take another item, unlike after the failures and aborts
      // further down.
      EXPECT_TRUE(run.carrier.Reusable());
    }
    {
      SCOPED_TRACE("resume");
      // Replaces the target left by the first run with the 4096-byte stale file, so the resume
      // starts at offset 4096.
      ASSERT_TRUE(to.Put("f.bin", stale));
      CarrierRun run;
      PointAt(run, from, to, "f.bin");
      run.carrier.IfExists = TTargetExistsChoice::Resume;
      ASSERT_TRUE(run.Run(TCarryRequest::CarryServerToServer, 60000)) << run.Log();
      ASSERT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString() << run.Log();
      const QByteArray got = ReadFile(to.DiskPath("f.bin"));
      EXPECT_EQ(got.size(), whole.size());
      // Resume appends from the target's size without checking what it holds: 4096 'Z' bytes, then
      // whole from byte 4096 on, 3145745 bytes in total.
      EXPECT_TRUE(got == stale + whole.mid(stale.size()));
    }
  }
}

// Every FTP server ForEachServer offers is paired with the same SFTP folder, and both directions
// run for each.
TEST(CarrierRelay, FilesGoBetweenSftpAndFtpServersBothWays) {
  SshHome home;
  ForEachServer([](const Peer& peer) {
    RelayBothWays(Side{true, nullptr, "rel/s"}, Side{false, &peer, "rel/f"});
  });
}

// Both sides are SFTP endpoints on sshd, in separate folders, so the relay is not tied to one side
// being FTP.
TEST(CarrierRelay, FilesGoBetweenTwoSftpFolders) {
  SshHome home;
  RelayBothWays(Side{true, nullptr, "rel/one"}, Side{true, nullptr, "rel/two"});
}

TEST(CarrierRelay, AQueueRelaysFolderTreesAndStopsAtLinkLoops) {
  SshHome home;
  PyFtpdServer py;
  QString error;
  ASSERT_TRUE(py.Start(&error)) << error.toStdString();
  const Peer peer = PyPeer(py);
  const QByteArray b = Pattern(200000, 12);
  const Side sftp{true, nullptr, "tree/s"};
  const Side ftp{false, &peer, "tree/f"};
  ASSERT_TRUE(Fresh(sftp) && Fresh(ftp));
  ASSERT_TRUE(sftp.Put("d/a.txt", "alpha\n"));
  ASSERT_TRUE(sftp.Put("d/sub/b.bin", b));
  // d/sub/loop points back at d; following it would recurse without end, and the checks below
  // expect no loop entry at the destination.
  ASSERT_TRUE(QFile::link("..", sftp.DiskPath("d/sub/loop")));
  // First SFTP to FTP, then that FTP copy back to a new SFTP folder, so the second pass reads the
  // tree the first pass wrote.
  for (const auto& [from, to] :
       {std::pair{sftp, ftp}, std::pair{ftp, Side{true, nullptr, "tree/back"}}}) {
    SCOPED_TRACE(std::string(from.Name()) + " to " + to.Name());
    // Only the destination is cleared; the second pass's source is what the first pass made.
    ASSERT_TRUE(Fresh(to));
    TGlobalOptions options;
    // The factory gives the queue a new carrier each time it asks for one.
    TCarrierQueue queue([] { return std::make_unique<TThreadedFTPCarrier>(); }, options);
    QStringList lines;
    queue.OnLogLine = [&lines](const TFTPCarryItem*, const QString& line) { lines << line; };
    auto item = std::make_unique<TFTPCarryItem>();
    // A folder item: its entries are walked and carried too, which the count of four successes
    // below bears out.
    item->IsFolder = 1;
    item->Direction = carryServerToServer;
    item->FileName = "d";
    item->Source = from.Endpoint();
    item->Destination = to.Endpoint();
    item->SrcPath = from.ServerPath();
    item->DestPath = to.ServerPath();
    queue.AddItem(std::move(item));
    queue.RunQueue();
    // Done means nothing queued and nothing running; 60 s limit, with the queue's log lines
    // printed on failure.
    ASSERT_TRUE(Pump([&] { return queue.Queue().empty() && queue.RunningCount() == 0; }, 60000))
        << lines.join('\n').toStdString();
    // Each failed row is named with its path and message, so one bad entry shows which one it was.
    for (const auto& row : queue.Fail())
      ADD_FAILURE() << row.Item->SourcePath().toStdString() << ": "
                    << row.ErrorMessage.toStdString();
    EXPECT_EQ(ReadFile(to.DiskPath("d/a.txt")), "alpha\n");
    EXPECT_TRUE(ReadFile(to.DiskPath("d/sub/b.bin")) == b);
    // The link is carried neither as a file nor as a folder.
    EXPECT_FALSE(QFileInfo::exists(to.DiskPath("d/sub/loop"))) << lines.join('\n').toStdString();
    EXPECT_EQ(queue.Success().size(), 4u);  // d, a.txt, sub, b.bin
  }
}

TEST(CarrierRelay, AFolderWhoseSourceCannotBeReadMakesNoFolderOnTheDestination) {
  SshHome home;
  PyFtpdServer py;
  QString error;
  ASSERT_TRUE(py.Start(&error)) << error.toStdString();
  const Peer peer = PyPeer(py);
  // Same server and root as peer but with a wrong password, so the source login fails while the
  // files stay on disk.
  const Peer wrongPassword{"pyftpdlib", py.Port(), py.RootPath(), PyFtpdServer::User(),
                           "not the password"};
  const Side sftp{true, nullptr, "empty/s"};
  const Side ftp{false, &peer, "empty/f"};
  struct Case {
    const char* name;
    Side from;
    Side to;
    QString folder;
  };
  const Case cases[] = {
      {"SFTP source folder missing", sftp, ftp, "missing"},
      {"FTP source folder missing", ftp, sftp, "missing"},
      {"FTP source login refused", Side{false, &wrongPassword, "empty/f"}, sftp, "d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Fresh(c.from) && Fresh(c.to));
    // The files go in through the working peer, so the login-refused case still has d/a.txt; in
    // the missing cases they go to d while the item asks for "missing".
    const Side readable{c.from.sftp, &peer, c.from.folder};
    ASSERT_TRUE(readable.Put("d/a.txt", "alpha\n"));
    TGlobalOptions options;
    // No retries, so each case fails once and finishes within the 15 s pump.
    options.QueueRetries = 0;
    TCarrierQueue queue([] { return std::make_unique<TThreadedFTPCarrier>(); }, options);
    QStringList lines;
    queue.OnLogLine = [&lines](const TFTPCarryItem*, const QString& line) { lines << line; };
    auto item = std::make_unique<TFTPCarryItem>();
    item->IsFolder = 1;
    item->Direction = carryServerToServer;
    item->FileName = c.folder;
    item->Source = c.from.Endpoint();
    item->Destination = c.to.Endpoint();
    item->SrcPath = c.from.ServerPath();
    item->DestPath = c.to.ServerPath();
    queue.AddItem(std::move(item));
    queue.RunQueue();
    ASSERT_TRUE(Pump([&] { return queue.Queue().empty() && queue.RunningCount() == 0; }, 15000))
        << lines.join('\n').toStdString();
    // The folder item fails and Success stays empty, so none of the entries below it were carried.
    EXPECT_EQ(queue.Fail().size(), 1u);
    EXPECT_TRUE(queue.Success().empty());
    // Nothing was made on the destination for a source that gave nothing.
    EXPECT_FALSE(QFileInfo::exists(c.to.DiskPath(c.folder)));
  }
}

TEST(CarrierRelay, ASourceThatFailsFailsTheItemAndLeavesOnlyAPrefix) {
  SshHome home;
  const Side to{true, nullptr, "short/dst"};
  // 1000 bytes, the same size that the SIZE reply announces.
  const QByteArray content = Pattern(1000, 13);
  struct Case {
    const char* what;
    std::function<void(ScriptedFtpServer&)> script;
    // Text the error must contain; the reset case's empty string matches any error, since
    // contains("") is always true.
    const char* errorHas;
  } cases[] = {
      {"the server announces 1000 bytes and sends 400",
       [&](ScriptedFtpServer& s) {
         s.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
         // 400 of the 1000 bytes and then 226: the reply says done, so the failure must come from
         // the 1000 announced by SIZE.
         s.Expect(
             "RETR /p/f.bin",
             ScriptedReply("150 Sending.\r\n").DataSend(content.left(400)).Send("226 Ok.\r\n"));
       },
       "1000"},
      {"the server hangs up during the transfer",
       [&](ScriptedFtpServer& s) {
         s.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
         // 300 bytes, a 200 ms pause so the client can read them, then the control connection
         // closes with no final reply.
         s.Expect(
             "RETR /p/f.bin",
             ScriptedReply("150 Sending.\r\n").DataSend(content.left(300)).Delay(200).HangUp());
       },
       "closed"},
      {"the server resets the data connection after 500 bytes",
       [&](ScriptedFtpServer& s) {
         s.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
         // 500 bytes and then a reset of the data connection, while the control side still answers
         // 226.
         s.Expect(
             "RETR /p/f.bin",
             ScriptedReply("150 Sending.\r\n").DataReset(content.left(500)).Send("226 Ok.\r\n"));
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Fresh(to));
    ScriptedFtpServer server;
    server.AnswerLogins();
    // Answered on every ask, so the carrier may send SIZE and MDTM any number of times.
    server.Always("SIZE /p/f.bin", "213 1000\r\n");
    server.Always("MDTM /p/f.bin", "213 20200102030405\r\n");
    c.script(server);
    CarrierRun run;
    run.carrier.Source.Host = "127.0.0.1";
    run.carrier.Source.Port = QString::number(server.Port());
    run.carrier.Source.User = "u";
    run.carrier.Source.Password = "p";
    run.carrier.Destination = to.Endpoint();
    run.carrier.SrcPath = "/p/";
    run.carrier.DestPath = to.ServerPath();
    run.carrier.FileName = "f.bin";
    // ConnectRetry is 1 for every case.
    run.carrier.ConnectRetry = 1;
    ASSERT_TRUE(run.Run(TCarryRequest::CarryServerToServer)) << run.Log();
    // 1 is the failure result, as against 0 for success and 2 for an abort below.
    EXPECT_EQ(run.carrier.LastResult, 1) << run.Log();
    // The error begins with the source path, a colon and a space.
    EXPECT_TRUE(run.carrier.LastError.startsWith("/p/f.bin: "))
        << run.carrier.LastError.toStdString();
    EXPECT_TRUE(run.carrier.LastError.contains(c.errorHas)) << run.carrier.LastError.toStdString();
    // After the source failed, the carrier must not take another item.
    EXPECT_FALSE(run.carrier.Reusable());
    // What the destination holds is the beginning of the file and never passes for all of it,
    // as after a failed upload.
    const QByteArray got = ReadFile(to.DiskPath("f.bin"));
    EXPECT_LT(got.size(), content.size());
    // startsWith holds for an empty target too, so a 0-byte file passes this check.
    EXPECT_TRUE(content.startsWith(got));
  }
}

TEST(CarrierRelay, AnSftpSourceCutMidwayFailsAsPassing) {
  SshHome home;
  PyFtpdServer py;
  QString error;
  ASSERT_TRUE(py.Start(&error)) << error.toStdString();
  const Peer peer = PyPeer(py);
  const Side from{true, nullptr, "cut/s"};
  const Side to{false, &peer, "cut/f"};
  ASSERT_TRUE(Fresh(from) && Fresh(to));
  // 48 MiB, so the relay is still running when the cut comes.
  const QByteArray bytes = Pattern(48 * 1024 * 1024, 14);
  ASSERT_TRUE(from.Put("big.bin", bytes));
  CarrierRun run;
  bool cut = false;
  // As the relay begins, the source stops where it is, then goes away.
  run.carrier.OnDisplay = [&](const QString& line) {
    // This handler still appends each line to run.lines, which run.Log and the checks read.
    run.lines << line;
    // Only the first "Relaying" line triggers; cut keeps later lines from cutting again.
    if (cut || !line.contains("Relaying")) return;
    cut = true;
    // New connections are held first, so a reconnect cannot replace the ones cut next.
    Sshd().PauseConnections(true);
    Sshd().CutConnections();
  };
  PointAt(run, from, to, "big.bin");
  ASSERT_TRUE(run.Run(TCarryRequest::CarryServerToServer, 60000)) << run.Log();
  EXPECT_TRUE(cut);
  EXPECT_EQ(run.carrier.LastResult, 1) << run.Log();
  // The cut counts as a failure that may pass, unlike the failed item's error in the previous
  // test.
  EXPECT_TRUE(run.carrier.FailureMayPass()) << run.carrier.LastError.toStdString();
  EXPECT_TRUE(run.carrier.LastError.contains("big.bin")) << run.carrier.LastError.toStdString();
  const QByteArray got = ReadFile(to.DiskPath("big.bin"));
  EXPECT_LT(got.size(), bytes.size());
  EXPECT_TRUE(bytes.startsWith(got));
}

TEST(CarrierRelay, AnAbortEndsARelayEitherWay) {
  SshHome home;
  PyFtpdServer py;
  QString error;
  ASSERT_TRUE(py.Start(&error)) << error.toStdString();
  const Peer peer = PyPeer(py);
  const Side sftp{true, nullptr, "abort/s"};
  const Side ftp{false, &peer, "abort/f"};
  // 64 MiB, so the relay is still going when the abort comes.
  const QByteArray bytes = Pattern(64 * 1024 * 1024, 15);
  for (const auto& [from, to] : {std::pair{sftp, ftp}, std::pair{ftp, sftp}}) {
    SCOPED_TRACE(std::string(from.Name()) + " to " + to.Name());
    ASSERT_TRUE(Fresh(from) && Fresh(to));
    ASSERT_TRUE(from.Put("big.bin", bytes));
    CarrierRun run;
    bool aborted = false;
    run.carrier.OnDisplay = [&](const QString& line) {
      run.lines << line;
      if (aborted || !line.contains("Relaying")) return;
      aborted = true;
      // The abort is made from inside the display handler, while the relay runs.
      run.carrier.AbortCarry();
    };
    PointAt(run, from, to, "big.bin");
    ASSERT_TRUE(run.Run(TCarryRequest::CarryServerToServer, 30000)) << run.Log();
    EXPECT_TRUE(aborted);
    // 2 is the result for an aborted item.
    EXPECT_EQ(run.carrier.LastResult, 2) << run.carrier.LastError.toStdString() << run.Log();
    EXPECT_FALSE(run.carrier.Reusable());
    // QFileInfo::size gives 0 for a file that doesn't exist, so this also holds when no target was
    // made.
    EXPECT_LT(QFileInfo(to.DiskPath("big.bin")).size(), bytes.size());
  }
}

}  // namespace
