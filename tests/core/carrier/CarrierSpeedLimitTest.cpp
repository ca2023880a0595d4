// The queue's speed limit: real carriers against real servers, one bucket for all of them.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "CarrierRun.h"
#include "RealServers.h"
#include "SftpPeers.h"
#include "core/carrier/CarrierQueue.h"
#include "core/common/RateLimiter.h"
#include "core/settings/GlobalOptions.h"

using namespace carriertest;

namespace {

constexpr int kKiB = 1024;

// A queue of real carriers under a speed limit, with its log.
struct LimitedQueue {
  TGlobalOptions options;
  std::unique_ptr<TCarrierQueue> queue;
  QStringList lines;
  int mostRunning = 0;

  LimitedQueue(int kibPerSecond, int timeoutSeconds, int carriers,
               const QStringList& trusted = {}) {
    options.QueueSpeedLimit = kibPerSecond;
    options.Timeout = timeoutSeconds;
    options.QueueRetries = 0;
    queue = std::make_unique<TCarrierQueue>(
        [trusted] {
          auto carrier = std::make_unique<TThreadedFTPCarrier>();
          carrier->TrustedFingerprints = trusted;
          return carrier;
        },
        options);
    queue->SetMaxCarrier(carriers);
    queue->OnLogLine = [this](const TFTPCarryItem*, const QString& line) { lines << line; };
    queue->OnListsChanged = [this] { mostRunning = std::max(mostRunning, queue->RunningCount()); };
  }
  bool Drain(int timeoutMs) {
    return Pump([&] { return queue->Queue().empty() && queue->RunningCount() == 0; }, timeoutMs);
  }
  std::string Log() const {
    QStringList all = lines;
    for (const auto& row : queue->Fail()) all << "FAILED: " + row.ErrorMessage;
    return all.join('\n').toStdString();
  }
};

// How long a run of `bytes` must take at least under `kibPerSecond`: the bucket starts with a
// quarter second's burst; a fifth of the rest is left as a margin for the clocks. A lower bound
// only: how fast the machine is never decides a result.
qint64 LeastMs(qint64 bytes, int kibPerSecond) {
  const qint64 rate = qint64(kibPerSecond) * kKiB;
  return (bytes - rate / 4) * 1000 / rate * 4 / 5;
}

TEST(CarrierSpeedLimit, TwoCarriersShareOneLimitAndTheFilesArriveWhole) {
  // 128 KiB/s for the whole queue: two downloads of 192 KiB at once take about 2.75 s
  // together (a limit per carrier would let them through in half of it), an upload of 256 KiB
  // about 1.75 s. The inactivity limit is one second: a transfer held back by the limit must
  // not read as a silent server.
  ForEachServer([](const Peer& peer) {
    const QByteArray first = Pattern(192 * kKiB, 1);
    const QByteArray second = Pattern(192 * kKiB, 2);
    ASSERT_TRUE(peer.Put("slow/a.bin", first));
    ASSERT_TRUE(peer.Put("slow/b.bin", second));
    ASSERT_TRUE(peer.Put("up/keep.txt", "x"));  // a folder the server may write in
    auto local = MakeTempDir("speed-limit");
    LimitedQueue q(128, 1, 2);

    q.queue->AddItem(Download(peer, "/slow/", "a.bin", local->path(), first.size()));
    q.queue->AddItem(Download(peer, "/slow/", "b.bin", local->path(), second.size()));
    QElapsedTimer clock;
    clock.start();
    q.queue->RunQueue();
    ASSERT_TRUE(q.Drain(30000)) << q.Log();
    const qint64 downloadMs = clock.elapsed();
    ASSERT_EQ(q.queue->Success().size(), 2u) << q.Log();
    EXPECT_EQ(ReadFile(local->filePath("a.bin")), first);
    EXPECT_EQ(ReadFile(local->filePath("b.bin")), second);
    EXPECT_EQ(q.mostRunning, 2) << "the downloads did not run side by side";
    EXPECT_GE(downloadMs, LeastMs(first.size() + second.size(), 128)) << q.Log();

    const QByteArray payload = Pattern(256 * kKiB, 3);
    ASSERT_TRUE(WriteFile(local->filePath("u.bin"), payload));
    clock.restart();
    q.queue->AddItem(Upload(peer, local->path(), "u.bin", "/up/"));
    q.queue->RunQueue();
    ASSERT_TRUE(q.Drain(30000)) << q.Log();
    const qint64 uploadMs = clock.elapsed();
    ASSERT_EQ(q.queue->Success().size(), 3u) << q.Log();
    EXPECT_EQ(ReadFile(peer.root + "/up/u.bin"), payload);
    EXPECT_GE(uploadMs, LeastMs(payload.size(), 128)) << q.Log();
    EXPECT_FALSE(q.Log().find("No data from the server") != std::string::npos) << q.Log();
  });
}

TEST(CarrierSpeedLimit, EncryptedTransfersAreHeldBackToo) {
  // TLS reads whole records ahead of the reader; the limit must hold all the same, and nothing
  // may stall between the records and the bucket.
  VsftpdServer vs;
  VsftpdServer::Options tls;
  tls.tls = VsftpdServer::Options::Tls::Explicit;
  QString error;
  ASSERT_TRUE(vs.Start(tls, &error)) << error.toStdString();
  const Peer peer{"vsftpd", vs.Port(), vs.RootPath(), VsftpdServer::User(),
                  VsftpdServer::Password()};
  const QByteArray down = Pattern(192 * kKiB, 6);
  const QByteArray up = Pattern(192 * kKiB, 7);
  ASSERT_TRUE(peer.Put("tls/d.bin", down));
  ASSERT_TRUE(peer.Put("up/keep.txt", "x"));
  auto local = MakeTempDir("speed-tls");
  ASSERT_TRUE(WriteFile(local->filePath("u.bin"), up));
  LimitedQueue q(128, 30, 1, {vs.CertificateFingerprint()});
  auto download = Download(peer, "/tls/", "d.bin", local->path(), down.size());
  download->Source.Encryption = ftpEncryptionExplicit;
  auto upload = Upload(peer, local->path(), "u.bin", "/up/");
  upload->Destination.Encryption = ftpEncryptionExplicit;
  q.queue->AddItem(std::move(download));
  q.queue->AddItem(std::move(upload));
  QElapsedTimer clock;
  clock.start();
  q.queue->RunQueue();
  ASSERT_TRUE(q.Drain(30000)) << q.Log();
  ASSERT_EQ(q.queue->Success().size(), 2u) << q.Log();
  EXPECT_EQ(ReadFile(local->filePath("d.bin")), down);
  EXPECT_EQ(ReadFile(peer.root + "/up/u.bin"), up);
  EXPECT_GE(clock.elapsed(), LeastMs(down.size() + up.size(), 128)) << q.Log();
  EXPECT_TRUE(q.Log().find("TLS connection established") != std::string::npos) << q.Log();
}

TEST(CarrierSpeedLimit, AbortEndsAThrottledTransferAtOnce) {
  // 4 MiB at 16 KiB/s would take over four minutes; an abort must not wait for the bucket.
  PyFtpdServer py;
  QString error;
  ASSERT_TRUE(py.Start(&error)) << error.toStdString();
  const Peer peer{"pyftpdlib", py.Port(), py.RootPath(), PyFtpdServer::User(),
                  PyFtpdServer::Password()};
  const QByteArray big = Pattern(4 * 1024 * kKiB, 4);
  ASSERT_TRUE(peer.Put("big/d.bin", big));
  auto local = MakeTempDir("speed-abort");
  ASSERT_TRUE(WriteFile(local->filePath("u.bin"), big));
  ASSERT_TRUE(QDir(peer.root).mkpath("up"));

  const struct {
    const char* what;
    bool upload;
  } cases[] = {{"download", false}, {"upload", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LimitedQueue q(16, 30, 1);
    q.queue->AddItem(c.upload ? Upload(peer, local->path(), "u.bin", "/up/")
                              : Download(peer, "/big/", "d.bin", local->path(), big.size()));
    q.queue->RunQueue();
    // Running, and past the first bucket: the carrier is being held back.
    qint64 carried = 0;
    ASSERT_TRUE(Pump(
        [&] {
          if (q.queue->Running().empty()) return false;
          const QString part = c.upload ? peer.root + "/up/u.bin" : local->filePath("d.bin.part");
          carried = QFileInfo(part).size();
          return carried > 16 * kKiB;
        },
        20000))
        << q.Log();
    // Still held back a moment later (without the limit the whole file takes milliseconds).
    Pump([] { return false; }, 300);
    ASSERT_EQ(q.queue->RunningCount(), 1) << q.Log();
    ASSERT_LT(carried, big.size() / 4);
    q.queue->AbortItems({q.queue->Running().front().Item.get()});
    EXPECT_TRUE(Pump([&] { return q.queue->RunningCount() == 0; }, 3000)) << q.Log();
    EXPECT_TRUE(q.queue->Success().empty()) << q.Log();
    EXPECT_FALSE(QFileInfo::exists(local->filePath("d.bin")));
  }
}

TEST(CarrierSpeedLimit, ANewLimitReachesTheRunningCarriers) {
  // 1 MiB at 16 KiB/s takes a minute; lifted while the download runs, it ends within seconds.
  PyFtpdServer py;
  QString error;
  ASSERT_TRUE(py.Start(&error)) << error.toStdString();
  const Peer peer{"pyftpdlib", py.Port(), py.RootPath(), PyFtpdServer::User(),
                  PyFtpdServer::Password()};
  const QByteArray data = Pattern(1024 * kKiB, 5);
  ASSERT_TRUE(peer.Put("one/m.bin", data));
  auto local = MakeTempDir("speed-change");
  LimitedQueue q(16, 30, 1);
  q.queue->AddItem(Download(peer, "/one/", "m.bin", local->path(), data.size()));
  q.queue->RunQueue();
  ASSERT_TRUE(
      Pump([&] { return QFileInfo(local->filePath("m.bin.part")).size() > 16 * kKiB; }, 20000))
      << q.Log();
  EXPECT_EQ(q.queue->SpeedLimit()->Rate(), 16 * kKiB);
  q.options.QueueSpeedLimit = 0;
  ASSERT_TRUE(q.Drain(20000)) << q.Log();
  EXPECT_EQ(q.queue->SpeedLimit()->Rate(), 0);
  ASSERT_EQ(q.queue->Success().size(), 1u) << q.Log();
  EXPECT_EQ(ReadFile(local->filePath("m.bin")), data);
}

std::unique_ptr<TFTPCarryItem> SftpDownload(const QString& folder, const QString& name,
                                            const QString& localFolder, qint64 size) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->Direction = carryDownload;
  item->FileName = name;
  item->Source = SftpEndpoint();
  item->SrcPath = SftpPath(folder + "/");
  item->DestPath = Slash(localFolder);
  item->SrcTransferType = ftpTypeBinary;
  item->FileSize = size;
  return item;
}

std::unique_ptr<TFTPCarryItem> SftpUpload(const QString& localFolder, const QString& name,
                                          const QString& folder) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->Direction = carryUpload;
  item->FileName = name;
  item->Destination = SftpEndpoint();
  item->SrcPath = Slash(localFolder);
  item->DestPath = SftpPath(folder + "/");
  item->DestTransferType = ftpTypeBinary;
  item->FileSize = QFileInfo(localFolder + "/" + name).size();
  return item;
}

TEST(CarrierSpeedLimit, SftpDownloadsAndUploadsKeepToTheLimit) {
  // 2 MiB at 1 MiB/s take about 1.75 s each way. The time-out is one second: a transfer held
  // back by the limit must not read as a silent server.
  SshHome home;
  const QByteArray down = Pattern(2 * 1024 * kKiB, 8);
  const QByteArray up = Pattern(2 * 1024 * kKiB, 9);
  QDir(SftpPath("limit")).removeRecursively();
  ASSERT_TRUE(PutSftp("limit/d.bin", down));
  auto local = MakeTempDir("speed-sftp");
  ASSERT_TRUE(WriteFile(local->filePath("u.bin"), up));
  LimitedQueue q(1024, 1, 1);
  const struct {
    const char* what;
    bool upload;
  } cases[] = {{"download", false}, {"upload", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = q.queue->Success().size();
    q.queue->AddItem(c.upload ? SftpUpload(local->path(), "u.bin", "limit")
                              : SftpDownload("limit", "d.bin", local->path(), down.size()));
    QElapsedTimer clock;
    clock.start();
    q.queue->RunQueue();
    ASSERT_TRUE(q.Drain(30000)) << q.Log();
    const qint64 ms = clock.elapsed();
    ASSERT_EQ(q.queue->Success().size(), before + 1) << q.Log();
    EXPECT_TRUE(c.upload ? ReadFile(SftpPath("limit/u.bin")) == up
                         : ReadFile(local->filePath("d.bin")) == down);
    EXPECT_GE(ms, LeastMs(c.upload ? up.size() : down.size(), 1024)) << q.Log();
  }
  EXPECT_EQ(q.Log().find("no reply"), std::string::npos) << q.Log();
}

TEST(CarrierSpeedLimit, ANewLimitOrAnAbortReachesAHeldBackSftpTransfer) {
  // At 16 KiB/s, 1 MiB takes a minute: lifted while the transfer runs it ends within seconds;
  // 4 MiB would take four minutes, and an abort must not wait for the bucket.
  SshHome home;
  QDir(SftpPath("held")).removeRecursively();
  const QByteArray small = Pattern(1024 * kKiB, 10);
  const QByteArray big = Pattern(4 * 1024 * kKiB, 11);
  ASSERT_TRUE(PutSftp("held/small.bin", small));
  ASSERT_TRUE(PutSftp("held/big.bin", big));
  ASSERT_TRUE(PutSftp("held/up/.keep", QByteArray()));
  auto local = MakeTempDir("speed-sftp-held");
  ASSERT_TRUE(WriteFile(local->filePath("small.bin"), small));
  ASSERT_TRUE(WriteFile(local->filePath("big.bin"), big));
  ASSERT_TRUE(QDir().mkpath(local->filePath("got")));
  const struct {
    const char* what;
    bool upload;
    bool abort;
  } cases[] = {{"download lifted", false, false},
               {"upload lifted", true, false},
               {"download aborted", false, true},
               {"upload aborted", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString name = c.abort ? "big.bin" : "small.bin";
    const QByteArray& bytes = c.abort ? big : small;
    const QString target = c.upload ? SftpPath("held/up/" + name) : local->filePath("got/" + name);
    // What grows while the item runs: the server's file, or the local ".part".
    const QString growing = c.upload ? target : target + ".part";
    LimitedQueue q(16, 30, 1);
    q.queue->AddItem(c.upload ? SftpUpload(local->path(), name, "held/up")
                              : SftpDownload("held", name, local->path() + "/got", bytes.size()));
    q.queue->RunQueue();
    // Running, and past the first bucket: the transfer is being held back.
    qint64 carried = 0;
    ASSERT_TRUE(Pump(
        [&] {
          carried = QFileInfo(growing).size();
          return !q.queue->Running().empty() && carried > 16 * kKiB;
        },
        20000))
        << q.Log();
    Pump([] { return false; }, 300);
    ASSERT_EQ(q.queue->RunningCount(), 1) << q.Log();
    ASSERT_LT(QFileInfo(growing).size(), bytes.size() / 4) << q.Log();
    if (c.abort) {
      q.queue->AbortItems({q.queue->Running().front().Item.get()});
      EXPECT_TRUE(Pump([&] { return q.queue->RunningCount() == 0; }, 3000)) << q.Log();
      EXPECT_TRUE(q.queue->Success().empty()) << q.Log();
      EXPECT_TRUE(c.upload || !QFileInfo::exists(target));
      continue;
    }
    q.options.QueueSpeedLimit = 0;
    ASSERT_TRUE(q.Drain(20000)) << q.Log();
    EXPECT_EQ(q.queue->SpeedLimit()->Rate(), 0);
    ASSERT_EQ(q.queue->Success().size(), 1u) << q.Log();
    EXPECT_TRUE(ReadFile(target) == bytes);
  }
}

TEST(CarrierSpeedLimit, EveryByteCountsOnceWhateverTheProtocolsOfTheSides) {
  // A bucket whose clock stands still never refills: what it lacks after a transfer is what
  // the transfer took from it. Relays go through the program once, so they count once.
  SshHome home;
  PyFtpdServer py;
  QString error;
  ASSERT_TRUE(py.Start(&error)) << error.toStdString();
  const Peer ftp{"pyftpdlib", py.Port(), py.RootPath(), PyFtpdServer::User(),
                 PyFtpdServer::Password()};
  const QByteArray bytes = Pattern(3 * 1024 * kKiB + 17, 12);
  QDir(SftpPath("once")).removeRecursively();
  ASSERT_TRUE(PutSftp("once/f.bin", bytes));
  ASSERT_TRUE(ftp.Put("once/f.bin", bytes));
  auto local = MakeTempDir("speed-once");
  ASSERT_TRUE(WriteFile(local->filePath("f.bin"), bytes));
  for (const char* folder : {"once/up/.keep", "once/relayed/.keep", "once/from-ftp/.keep"})
    ASSERT_TRUE(PutSftp(folder, QByteArray()));
  ASSERT_TRUE(ftp.Put("once/from-sftp/.keep", QByteArray()));
  ASSERT_TRUE(QDir().mkpath(local->filePath("down")) && QDir().mkpath(local->filePath("ftp")));
  TServerEndpoint ftpEndpoint;
  ftpEndpoint.Host = "127.0.0.1";
  ftpEndpoint.Port = QString::number(ftp.port);
  ftpEndpoint.User = ftp.user;
  ftpEndpoint.Password = ftp.password;

  struct Case {
    const char* what;
    TCarryRequest request;
    std::function<void(TThreadedFTPCarrier&)> point;
    QString arrived;  // where the copy lands
  };
  const QString ftpRoot = ftp.root;
  const Case cases[] = {
      {"SFTP download", TCarryRequest::CarryDownload,
       [&](TThreadedFTPCarrier& c) {
         c.Source = SftpEndpoint();
         c.SrcPath = SftpPath("once/");
         c.DestPath = Slash(local->filePath("down"));
       },
       local->filePath("down/f.bin")},
      {"SFTP upload", TCarryRequest::CarryUpload,
       [&](TThreadedFTPCarrier& c) {
         c.Destination = SftpEndpoint();
         c.SrcPath = Slash(local->path());
         c.DestPath = SftpPath("once/up/");
       },
       SftpPath("once/up/f.bin")},
      {"FTP download", TCarryRequest::CarryDownload,
       [&](TThreadedFTPCarrier& c) {
         c.Source = ftpEndpoint;
         c.SrcPath = "/once/";
         c.DestPath = Slash(local->filePath("ftp"));
       },
       local->filePath("ftp/f.bin")},
      {"SFTP to SFTP", TCarryRequest::CarryServerToServer,
       [&](TThreadedFTPCarrier& c) {
         c.Source = c.Destination = SftpEndpoint();
         c.SrcPath = SftpPath("once/");
         c.DestPath = SftpPath("once/relayed/");
       },
       SftpPath("once/relayed/f.bin")},
      {"SFTP to FTP", TCarryRequest::CarryServerToServer,
       [&](TThreadedFTPCarrier& c) {
         c.Source = SftpEndpoint();
         c.Destination = ftpEndpoint;
         c.SrcPath = SftpPath("once/");
         c.DestPath = "/once/from-sftp/";
       },
       ftpRoot + "/once/from-sftp/f.bin"},
      {"FTP to SFTP", TCarryRequest::CarryServerToServer,
       [&](TThreadedFTPCarrier& c) {
         c.Source = ftpEndpoint;
         c.Destination = SftpEndpoint();
         c.SrcPath = "/once/";
         c.DestPath = SftpPath("once/from-ftp/");
       },
       SftpPath("once/from-ftp/f.bin")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto limit = std::make_shared<TRateLimiter>(qint64(4) << 30, [] { return qint64(0); });
    const qint64 full = limit->Capacity();
    CarrierRun run;
    run.carrier.FileName = "f.bin";
    run.carrier.SrcTransferType = run.carrier.DestTransferType = ftpTypeBinary;
    run.carrier.SpeedLimit = limit;
    c.point(run.carrier);
    ASSERT_TRUE(run.Run(c.request, 60000)) << run.Log();
    ASSERT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString() << run.Log();
    EXPECT_TRUE(ReadFile(c.arrived) == bytes);
    EXPECT_EQ(full - limit->Take(full), bytes.size()) << run.Log();
  }
}

}  // namespace
