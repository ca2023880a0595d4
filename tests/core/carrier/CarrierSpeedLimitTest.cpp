// The queue's speed limit: real carriers against real servers, one bucket for all of them.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "CarrierRun.h"
#include "RealServers.h"
#include "core/carrier/CarrierQueue.h"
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

}  // namespace
