// A disk that fills up mid-transfer, on the server's side or on ours: the transfer fails with
// the system's reason, nothing takes a file's place unverified, and the session goes on.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "SftpHarness.h"
#include "core/ftp/PartFile.h"
#include "support/SmallFilesystem.h"

using sftptest::RandomBytes;
using sftptest::TFilesHarness;
using testsupport::ReadFile;
using testsupport::SmallFilesystem;
using testsupport::WriteFile;

// The server's disk: the upload fails with the server's reason, what arrived stays for a
// resume, and the session goes on without a new login.
TEST(SftpUpload, AServerThatRunsOutOfSpaceFailsTheUploadAndTheSessionGoesOn) {
  TFilesHarness h(QStringLiteral("upload-full"));
  SmallFilesystem small;
  QString error;
  ASSERT_TRUE(small.Mount(h.Disk(QStringLiteral("small")), 1024 * 1024, &error))
      << error.toStdString();
  const QByteArray content = RandomBytes(3 * 1024 * 1024 + 5);
  const QString local = h.Local(QStringLiteral("big.bin"));
  ASSERT_TRUE(WriteFile(local, content));
  TSessionTransfer transfer;
  transfer.RemotePath = h.Remote(QStringLiteral("small/big.bin"));
  transfer.LocalPath = local;
  for (const bool resume : {false, true}) {
    SCOPED_TRACE(resume ? "resume" : "new");
    transfer.Resume = resume;
    EXPECT_EQ(h.session->Upload(transfer), ftpResultFailed);
    const QString message = h.session->Outcome().Error;
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("Transfer of %1 failed at ").arg(transfer.RemotePath)))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QLatin1String(" bytes: Failure"))) << message.toStdString();
    EXPECT_TRUE(h.session->LoggedIn());
    const QByteArray arrived = ReadFile(h.Disk(QStringLiteral("small/big.bin")));
    EXPECT_LE(arrived.size(), 1024 * 1024);
    EXPECT_TRUE(arrived == content.left(arrived.size()));
  }
  EXPECT_EQ(h.session->KeepAlive(), ftpResultOk) << h.Log().toStdString();
  // Room again: the same session uploads a file that fits.
  ASSERT_EQ(h.session->Delete(transfer.RemotePath), ftpResultOk) << h.Log().toStdString();
  const QByteArray fits = RandomBytes(300 * 1024);
  ASSERT_TRUE(WriteFile(local, fits));
  transfer.Resume = false;
  ASSERT_EQ(h.session->Upload(transfer), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(ReadFile(h.Disk(QStringLiteral("small/big.bin"))) == fits);
}

// Our disk: the download fails with the system's reason, the target keeps its content, and the
// .part keeps what was written (an empty one goes) for the resume once there is room again.
TEST(SftpDownload, AFullLocalDiskFailsAndLeavesTheTargetAsItWas) {
  TFilesHarness h(QStringLiteral("download-full"));
  const QByteArray content = RandomBytes(2 * 1024 * 1024 + 9);
  ASSERT_TRUE(WriteFile(h.Disk(QStringLiteral("big.bin")), content));
  for (const bool nothingFits : {false, true}) {
    SCOPED_TRACE(nothingFits ? "no room at all" : "room for a part");
    SmallFilesystem small;
    QString error;
    const QString folder = h.Local(nothingFits ? QStringLiteral("full") : QStringLiteral("small"));
    ASSERT_TRUE(small.Mount(folder, 512 * 1024, &error)) << error.toStdString();
    const QString target = QDir(folder).filePath(QStringLiteral("big.bin"));
    ASSERT_TRUE(WriteFile(target, "the old content"));
    if (nothingFits) {
      // The rest of the room taken: not one byte of the download fits.
      QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
      ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
      const QByteArray block(4096, 'f');
      while (filler.write(block) == block.size() && filler.flush()) {
      }
    }
    TSessionTransfer transfer;
    transfer.RemotePath = h.Remote(QStringLiteral("big.bin"));
    transfer.LocalPath = target;
    EXPECT_EQ(h.session->Download(transfer), ftpResultFailed);
    const QString message = h.session->Outcome().Error;
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot write %1: ").arg(PartFileName(target))))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("No space left on device")))
        << message.toStdString();
    EXPECT_EQ(ReadFile(target), "the old content");
    const QString part = PartFileName(target);
    if (nothingFits) {
      EXPECT_FALSE(QFileInfo::exists(part));
      continue;
    }
    const QByteArray arrived = ReadFile(part);
    ASSERT_GT(arrived.size(), 0);
    EXPECT_LT(arrived.size(), 512 * 1024);
    EXPECT_TRUE(arrived == content.left(arrived.size()));
    EXPECT_TRUE(h.session->LoggedIn());

    // Room again: the resume goes on from the part and puts the whole file in place.
    ASSERT_TRUE(small.Resize(8 * 1024 * 1024, &error)) << error.toStdString();
    transfer.Resume = true;
    ASSERT_EQ(h.session->Download(transfer), ftpResultOk) << h.Log().toStdString();
    EXPECT_TRUE(ReadFile(target) == content);
    EXPECT_FALSE(QFileInfo::exists(part));
    EXPECT_TRUE(h.Log().contains(
        QStringLiteral("~ Resuming %1 at %2").arg(transfer.RemotePath).arg(arrived.size())));
  }
}
