// Downloads, uploads, explores, resumes, failures and aborts of carriers against real servers,
// and a queue of real carriers walking a remote folder tree.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>

#include "CarrierRun.h"
#include "RealServers.h"
#include "core/carrier/CarrierQueue.h"
#include "core/carrier/ThreadedFTPCarrier.h"
#include "core/settings/GlobalOptions.h"
#include "support/PyFtpdServer.h"
#include "support/TestPaths.h"
#include "support/VsftpdServer.h"

using namespace testsupport;
using namespace carriertest;

namespace {

TEST(CarrierRealServers, DownloadUploadAndExploreWithContent) {
  // The same checks run against each Peer ForEachServer passes; each block below gets a fresh
  // CarrierRun.
  ForEachServer([](const Peer& peer) {
    const QByteArray remoteBytes = Pattern(300000, 1);
    ASSERT_TRUE(peer.Put("d/b.bin", remoteBytes));
    ASSERT_TRUE(peer.Put("d/a.txt", "alpha\n"));
    ASSERT_TRUE(peer.Put("d/sub/c.txt", "gamma"));
    auto local = MakeTempDir("carrier-real");

    {
      SCOPED_TRACE("download");
      CarrierRun run;
      peer.Source(run.carrier);
      run.carrier.FileName = "b.bin";
      run.carrier.SrcPath = "/d/";
      run.carrier.DestPath = Slash(local->path());
      ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload)) << run.Log();
      EXPECT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString();
      // The download is compared byte for byte with what was put on the server.
      EXPECT_EQ(ReadFile(local->filePath("b.bin")), remoteBytes);
    }
    {
      SCOPED_TRACE("upload");
      const QByteArray upBytes = Pattern(200001, 2);
      ASSERT_TRUE(WriteFile(local->filePath("up.bin"), upBytes));
      CarrierRun run;
      peer.Destination(run.carrier);
      run.carrier.FileName = "up.bin";
      run.carrier.SrcPath = Slash(local->path());
      run.carrier.DestPath = "/d/";
      ASSERT_TRUE(run.Run(TCarryRequest::CarryUpload)) << run.Log();
      EXPECT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString();
      // The upload is read straight from the server's root folder on disk.
      EXPECT_EQ(ReadFile(peer.root + "/d/up.bin"), upBytes);
    }
    {
      SCOPED_TRACE("explore download");
      CarrierRun run;
      peer.Source(run.carrier);
      run.carrier.FileName = "d";
      run.carrier.SrcPath = "/";
      run.carrier.DestPath = Slash(local->filePath("into"));
      // The destination folder must exist beforehand; exploring creates d inside it.
      ASSERT_TRUE(QDir().mkpath(local->filePath("into")));
      ASSERT_TRUE(run.Run(TCarryRequest::ExploreDownload)) << run.Log();
      EXPECT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString();
      EXPECT_TRUE(QFileInfo(local->filePath("into/d")).isDir());
      // The count depends on the upload block having run first, since up.bin was uploaded into d.
      ASSERT_EQ(run.found.size(), 4u) << run.Log();  // a.txt, b.bin, up.bin, sub
      const TFTPCarryItem* b = run.Found("b.bin");
      const TFTPCarryItem* sub = run.Found("sub");
      ASSERT_TRUE(b && sub);
      EXPECT_EQ(b->IsFolder, 0);
      // The size comes from the remote listing and must match the bytes put there.
      EXPECT_EQ(b->FileSize, remoteBytes.size());
      EXPECT_EQ(b->SrcPath, "/d/");
      // A found item's local destination is the copy of the explored folder, so it lands inside
      // into/d.
      EXPECT_EQ(b->DestPath, Slash(local->filePath("into/d")));
      EXPECT_EQ(b->Source.Port, QString::number(peer.port));
      EXPECT_EQ(b->Direction, carryDownload);
      // A found folder is queued again as an Explore item rather than carried.
      EXPECT_EQ(sub->CommandText(), "Explore");
    }
    {
      SCOPED_TRACE("explore upload");
      ASSERT_TRUE(WriteFile(local->filePath("tree/x.txt"), "x"));
      ASSERT_TRUE(QDir().mkpath(local->filePath("tree/inner")));
      CarrierRun run;
      peer.Destination(run.carrier);
      run.carrier.FileName = "tree";
      run.carrier.SrcPath = Slash(local->path());
      run.carrier.DestPath = "/";
      ASSERT_TRUE(run.Run(TCarryRequest::ExploreUpload)) << run.Log();
      EXPECT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString();
      // Exploring an upload creates the remote folder before listing the local one.
      EXPECT_TRUE(QFileInfo(peer.root + "/tree").isDir());
      ASSERT_EQ(run.found.size(), 2u);
      const TFTPCarryItem* x = run.Found("x.txt");
      ASSERT_TRUE(x);
      // Found items are aimed at the new remote folder.
      EXPECT_EQ(x->DestPath, "/tree/");
      EXPECT_EQ(x->FileSize, 1);
      EXPECT_EQ(x->Destination.Port, QString::number(peer.port));
      ASSERT_TRUE(run.Found("inner"));
      EXPECT_EQ(run.Found("inner")->IsFolder, 1);
    }
  });
}

TEST(CarrierRealServers, ResumeContinuesFromThePartialCopy) {
  ForEachServer([](const Peer& peer) {
    const QByteArray whole = Pattern(150000, 3);
    // The partial copies hold other bytes than the source's start, so the result shows whether
    // the carrier really continued from their end.
    const QByteArray stale(400, 'Z');
    // A correct resume keeps the 400 stale bytes and adds the source from offset 400, 150000 bytes
    // in all.
    const QByteArray resumed = stale + whole.mid(400);
    auto local = MakeTempDir("carrier-resume");
    struct Case {
      const char* what;
      bool upload;
      bool partial;
      QByteArray expected;
      const char* command;
    } cases[] = {
        {"upload onto a 400-byte remote copy", true, true, resumed, "APPE /r/u.bin"},
        {"upload without a remote copy", true, false, whole, "STOR /r/u.bin"},
        {"download onto a 400-byte local copy", false, true, resumed, "REST 400"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const QString remoteFile = peer.root + (c.upload ? "/r/u.bin" : "/r/g.bin");
      const QString localFile = local->filePath(c.upload ? "u.bin" : "g.bin");
      // Removes what an earlier case left, so each case starts with only the copies it creates.
      QFile::remove(remoteFile);
      QFile::remove(localFile);
      // An upload case only needs the remote folder r, which the empty r/keep puts there; a
      // download case puts the whole source.
      ASSERT_TRUE(peer.Put(c.upload ? "r/keep" : "r/g.bin", c.upload ? QByteArray() : whole));
      if (c.upload) {
        ASSERT_TRUE(WriteFile(localFile, whole));
        if (c.partial) {
          ASSERT_TRUE(peer.Put("r/u.bin", stale));
        }
      } else if (c.partial) {
        ASSERT_TRUE(WriteFile(localFile, stale));
      }
      CarrierRun run;
      run.carrier.ResumeTransfer = true;
      run.carrier.FileName = c.upload ? "u.bin" : "g.bin";
      if (c.upload) {
        peer.Destination(run.carrier);
        run.carrier.SrcPath = Slash(local->path());
        run.carrier.DestPath = "/r/";
      } else {
        peer.Source(run.carrier);
        run.carrier.SrcPath = "/r/";
        run.carrier.DestPath = Slash(local->path());
      }
      ASSERT_TRUE(run.Run(c.upload ? TCarryRequest::CarryUpload : TCarryRequest::CarryDownload))
          << run.Log();
      EXPECT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString() << run.Log();
      // The logged command proves the resume path was taken: APPE for an upload, REST with the
      // local size for a download.
      EXPECT_TRUE(run.lines.contains("> [127.0.0.1]: " + QString(c.command))) << run.Log();
      const QByteArray got = ReadFile(c.upload ? remoteFile : localFile);
      // The size is checked on its own so a mismatch shows both lengths.
      EXPECT_EQ(got.size(), c.expected.size());
      EXPECT_TRUE(got == c.expected);
    }
  });
}

TEST(CarrierRealServers, LocalSideFailuresEndWithAClearError) {
  PyFtpdServer py;
  QString error;
  ASSERT_TRUE(py.Start(&error)) << error.toStdString();
  // One pyftpdlib server is enough, since every failure here is on the local side.
  const Peer peer{"pyftpdlib", py.Port(), py.RootPath(), PyFtpdServer::User(),
                  PyFtpdServer::Password()};
  ASSERT_TRUE(peer.Put("f.bin", Pattern(5000, 4)));
  ASSERT_TRUE(peer.Put("dir/g.txt", "g"));
  auto local = MakeTempDir("carrier-fail");
  // Tests run as root, so a mode cannot make a path unwritable: a plain file stands where a
  // folder is needed instead.
  const QString blocker = local->filePath("plain-file");
  ASSERT_TRUE(WriteFile(blocker, "not a folder"));
  struct Case {
    const char* what;
    TCarryRequest request;
    QString fileName;
    QString srcPath;
    QString destPath;
    const char* errorPart;  // a piece of LastError that names the cause
  } cases[] = {
      {"download into a folder that is a file", TCarryRequest::CarryDownload, "f.bin", "/",
       Slash(blocker), "f.bin"},
      {"download into a missing folder", TCarryRequest::CarryDownload, "f.bin", "/",
       Slash(local->filePath("missing/deeper")), "f.bin"},
      {"explore download where the local folder cannot be made", TCarryRequest::ExploreDownload,
       "dir", "/", Slash(blocker), "cannot create folder"},
      {"upload of a missing local file", TCarryRequest::CarryUpload, "nothing.bin",
       Slash(local->path()), "/", "nothing.bin"},
      {"explore upload of a missing local folder", TCarryRequest::ExploreUpload, "gone",
       Slash(local->path()), "/", "gone"},
      {"explore upload of a file instead of a folder", TCarryRequest::ExploreUpload, "plain-file",
       Slash(local->path()), "/", "plain-file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CarrierRun run;
    // Both ends are set so the same run serves download and upload cases.
    peer.Source(run.carrier);
    peer.Destination(run.carrier);
    run.carrier.FileName = c.fileName;
    run.carrier.SrcPath = c.srcPath;
    run.carrier.DestPath = c.destPath;
    ASSERT_TRUE(run.Run(c.request, 10000)) << run.Log();
    // Local failures end with result 1, not the abort result 2.
    EXPECT_EQ(run.carrier.LastResult, 1) << run.Log();
    EXPECT_TRUE(run.carrier.LastError.contains(c.errorPart)) << run.carrier.LastError.toStdString();
    // A failed explore reports no found items.
    EXPECT_TRUE(run.found.empty());
  }
  // The failed explore upload of gone left no folder on the server.
  EXPECT_FALSE(QFileInfo::exists(py.RootPath() + "/gone"));
}

TEST(CarrierRealServers, AbortDuringATransfer) {
  ForEachServer([](const Peer& peer) {
    auto local = MakeTempDir("carrier-abort");
    // Sparse 2 GiB files: zeros flow as fast as they can and never end first.
    ASSERT_TRUE(peer.Put("huge.bin", QByteArray()));
    ASSERT_TRUE(QFile(peer.root + "/huge.bin").resize(qint64(2) << 30));
    ASSERT_TRUE(WriteFile(local->filePath("huge-up.bin"), QByteArray()));
    ASSERT_TRUE(QFile(local->filePath("huge-up.bin")).resize(qint64(2) << 30));
    for (const bool upload : {false, true}) {
      SCOPED_TRACE(upload ? "upload" : "download");
      CarrierRun run;
      run.carrier.FileName = upload ? "huge-up.bin" : "huge.bin";
      if (upload) {
        peer.Destination(run.carrier);
        run.carrier.SrcPath = Slash(local->path());
        run.carrier.DestPath = "/";
      } else {
        peer.Source(run.carrier);
        run.carrier.SrcPath = "/";
        run.carrier.DestPath = Slash(local->path());
      }
      // A download grows under its ".part" name; the real name only comes with success.
      const QString target =
          upload ? peer.root + "/huge-up.bin" : local->filePath("huge.bin") + ".part";
      // Started directly rather than through Run, so the test can abort while data is still
      // flowing.
      run.carrier.Start(upload ? TCarryRequest::CarryUpload : TCarryRequest::CarryDownload);
      // Abort once data flows, long before the end.
      ASSERT_TRUE(Pump([&] { return QFileInfo(target).size() > (1 << 20) || run.done; }, 10000))
          << run.Log();
      ASSERT_FALSE(run.done) << run.Log();
      run.carrier.AbortCarry();
      ASSERT_TRUE(Pump([&] { return run.done; }, 5000));
      // Abort ends with result 2 and an error naming the host.
      EXPECT_EQ(run.carrier.LastResult, 2);
      EXPECT_EQ(run.carrier.LastError, "! [127.0.0.1]: Operation aborted.");
      // The data connection is gone: once what was in flight has landed, the copy stops
      // growing well short of the end.
      qint64 size = -1;
      // Samples the size, pumps events for 150 ms and samples again, repeating until two samples
      // match or 3 s pass.
      const bool settled = Pump(
          [&] {
            const qint64 before = QFileInfo(target).size();
            Pump([] { return false; }, 150);
            size = QFileInfo(target).size();
            return size == before;
          },
          3000);
      EXPECT_TRUE(settled) << size;
      // The copy must stop below 1 GiB, half of the 2 GiB file.
      EXPECT_LT(size, qint64(1) << 30);
      if (!upload) {
        // The real name is never created when the download is aborted.
        EXPECT_FALSE(QFileInfo::exists(local->filePath("huge.bin")));
      }
    }
  });
}

TEST(CarrierRealServers, QueueOfRealCarriersDownloadsAFolderTree) {
  ForEachServer([](const Peer& peer) {
    const std::vector<std::pair<QString, QByteArray>> files = {
        {"tree/a.bin", Pattern(70000, 5)},       {"tree/b.txt", "bee\n"},
        {"tree/sub/c.bin", Pattern(12345, 6)},   {"tree/sub/deeper/d.bin", Pattern(1, 7)},
        {"tree/sub/deeper/e.bin", QByteArray()}, {"tree/other/f.bin", Pattern(4096, 8)},
    };
    for (const auto& [path, bytes] : files) ASSERT_TRUE(peer.Put(path, bytes));
    auto local = MakeTempDir("carrier-queue");

    TGlobalOptions options;
    // Real threaded carriers, so explores and transfers go to the peer.
    TCarrierQueue queue([] { return std::make_unique<TThreadedFTPCarrier>(); }, options);
    queue.SetMaxCarrier(3);
    int maxRunning = 0;
    // Samples the running count on each list change to record the highest concurrency.
    queue.OnListsChanged = [&] { maxRunning = std::max(maxRunning, queue.RunningCount()); };
    auto item = std::make_unique<TFTPCarryItem>();
    item->IsFolder = 1;
    item->Direction = carryDownload;
    item->FileName = "tree";
    item->Source.Host = "127.0.0.1";
    item->Source.Port = QString::number(peer.port);
    item->Source.User = peer.user;
    item->Source.Password = peer.password;
    item->SrcPath = "/";
    item->DestPath = Slash(local->path());
    item->SrcTransferType = ftpTypeBinary;
    queue.AddItem(std::move(item));
    queue.RunQueue();
    // Up to 30 s for the whole tree to drain.
    ASSERT_TRUE(Pump([&] { return queue.Queue().empty() && queue.RunningCount() == 0; }, 30000))
        << queue.RunningCount() << " running, " << queue.Queue().size() << " queued";
    // Any Fail row fails the test with its own message.
    for (const auto& row : queue.Fail()) ADD_FAILURE() << row.ErrorMessage.toStdString();
    // Four folders explored and six files carried, each exactly once.
    EXPECT_EQ(queue.Success().size(), 10u);
    EXPECT_LE(maxRunning, 3);
    // At least two at once shows the queue ran real carriers side by side.
    EXPECT_GE(maxRunning, 2);
    for (const auto& [path, bytes] : files) {
      SCOPED_TRACE(path.toStdString());
      EXPECT_TRUE(QFileInfo::exists(local->filePath(path)));
      EXPECT_TRUE(ReadFile(local->filePath(path)) == bytes);
    }
    QStringList names;
    for (const auto& row : queue.Success()) names << row.FileName;
    names.sort();
    // Explore rows count as successes under their folder names, so the folders appear among the
    // files.
    EXPECT_EQ(names.join(','), "a.bin,b.txt,c.bin,d.bin,deeper,e.bin,f.bin,other,sub,tree");
    // Let the finished carriers' workers end before the queue goes.
    Pump([] { return false; }, 50);
  });
}

TEST(CarrierRealServers, ServerToServerResumeAppendsToThePartialCopy) {
  PyFtpdServer::Options options;
  // Lets each server accept a data address other than its client's, which a transfer between two
  // servers needs.
  options.permitForeignAddresses = true;
  PyFtpdServer a, b;
  QString error;
  ASSERT_TRUE(a.Start(options, &error)) << error.toStdString();
  ASSERT_TRUE(b.Start(options, &error)) << error.toStdString();
  const Peer src{"a", a.Port(), a.RootPath(), PyFtpdServer::User(), PyFtpdServer::Password()};
  const Peer dest{"b", b.Port(), b.RootPath(), PyFtpdServer::User(), PyFtpdServer::Password()};
  const QByteArray whole = Pattern(250000, 9);
  const QByteArray stale(1000, 'Q');
  ASSERT_TRUE(src.Put("s.bin", whole));
  ASSERT_TRUE(dest.Put("s.bin", stale));
  CarrierRun run;
  src.Source(run.carrier);
  dest.Destination(run.carrier);
  run.carrier.FileName = "s.bin";
  run.carrier.SrcPath = run.carrier.DestPath = "/";
  run.carrier.ResumeTransfer = true;
  ASSERT_TRUE(run.Run(TCarryRequest::CarryServerToServer)) << run.Log();
  EXPECT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString() << run.Log();
  // Resume restarts the source at the destination's 1000 bytes and appends on the destination.
  EXPECT_TRUE(run.lines.contains("> [127.0.0.1]: REST 1000")) << run.Log();
  EXPECT_TRUE(run.lines.contains("> [127.0.0.1]: APPE /s.bin")) << run.Log();
  const QByteArray got = ReadFile(dest.root + "/s.bin");
  EXPECT_EQ(got.size(), whole.size());
  // The 1000 stale bytes stay and the rest of the source follows, 250000 bytes in all.
  EXPECT_TRUE(got == stale + whole.mid(1000));
}

}  // namespace
