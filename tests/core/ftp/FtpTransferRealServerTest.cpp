// Transfers against real servers: pyftpdlib and vsftpd on 127.0.0.1, passive and active,
// binary and ASCII, resume with REST and APPE, and a resume above 4 GiB.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "core/ftp/EngineRecorder.h"
#include "support/FtpFixtures.h"
#include "support/TestPaths.h"

using enginetest::EngineRecorder;

namespace {

// Same pattern as the other suites: it waits for one more completion and returns -1 on timeout, or
// the newest completion's error code.
int RunRequest(EngineRecorder& r, void (TCustomFtpClientEx::*op)(), int timeoutMs = 10000) {
  const int before = static_cast<int>(r.done.size());
  (r.engine.*op)();
  if (!r.WaitDone(before + 1, timeoutMs)) return -1;
  return r.done.last().error;
}

// The generator is seeded with the size, so calls with the same size return the same bytes.
QByteArray RandomBytes(int size) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator generator(size);
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(generator.bounded(256));
  return bytes;
}

// Gives the login data for one server, plus its root folder on disk, so tests can seed and read
// remote files directly.
struct Peer {
  quint16 port;
  QString user;
  QString password;
  QString root;
};

// Logs in; false (with a failure recorded) when that does not work.
bool Login(EngineRecorder& r, const Peer& peer) {
  r.engine.HostName = QStringLiteral("127.0.0.1");
  r.engine.Port = QString::number(peer.port);
  r.engine.UserName = peer.user;
  r.engine.PassWord = peer.password;
  const int error = RunRequest(r, &TCustomFtpClientEx::ConnectAsync);
  // Uses EXPECT so the helper can still return a result; callers wrap the call in ASSERT_TRUE to
  // stop the test.
  EXPECT_EQ(error, 0) << r.display.join(QLatin1Char('\n')).toStdString();
  return error == 0;
}

// Runs the whole sequence on one login. The prefix keeps the passive and active files apart in the
// server's root.
void RunTransfers(const Peer& peer, bool passive) {
  SCOPED_TRACE(passive ? "passive" : "active");
  auto local = testsupport::MakeTempDir();
  EngineRecorder r;
  auto& e = r.engine;
  const auto log = [&r] { return r.display.join(QLatin1Char('\n')).toStdString(); };
  ASSERT_TRUE(Login(r, peer));
  e.SetPassive(passive);
  const QString prefix = passive ? QStringLiteral("p-") : QStringLiteral("a-");

  // Binary upload and download of the same bytes.
  const QByteArray binary = RandomBytes(700000);
  ASSERT_TRUE(testsupport::WriteFile(local->filePath(QStringLiteral("up.bin")), binary));
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::TypeBinaryAsync), 0) << log();
  // data.bin is uploaded from up.bin and then downloaded back under the same HostFileName.
  e.HostFileName = prefix + QStringLiteral("data.bin");
  e.SetLocalFileName(local->filePath(QStringLiteral("up.bin")));
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::PutAsync), 0) << log();
  EXPECT_EQ(testsupport::ReadFile(QDir(peer.root).filePath(e.HostFileName)), binary);
  e.SetLocalFileName(local->filePath(QStringLiteral("down.bin")));
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::GetAsync), 0) << log();
  EXPECT_EQ(testsupport::ReadFile(local->filePath(QStringLiteral("down.bin"))), binary);

  // Resume a download with REST: the local file holds the first part.
  ASSERT_TRUE(
      testsupport::WriteFile(local->filePath(QStringLiteral("part.bin")), binary.left(123457)));
  // part.bin already holds 123457 bytes, so RestGetAsync resumes from its size and only 700000 -
  // 123457 = 576543 bytes travel, which the display line checks.
  e.SetLocalFileName(local->filePath(QStringLiteral("part.bin")));
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::RestGetAsync), 0) << log();
  EXPECT_EQ(testsupport::ReadFile(local->filePath(QStringLiteral("part.bin"))), binary);
  EXPECT_TRUE(
      r.DisplayWithPrefix(QStringLiteral("! %1 bytes").arg(binary.size() - 123457)).size() == 1)
      << log();

  // Resume an upload with APPE: the server holds the first part (stored through the server,
  // so that it owns the file).
  e.HostFileName = prefix + QStringLiteral("append.bin");
  ASSERT_TRUE(
      testsupport::WriteFile(local->filePath(QStringLiteral("first.bin")), binary.left(200000)));
  e.SetLocalFileName(local->filePath(QStringLiteral("first.bin")));
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::PutAsync), 0) << log();
  e.SetLocalFileName(local->filePath(QStringLiteral("up.bin")));
  // SIZE reports the 200000 bytes the server holds. Setting ResumeAt to that value lets APPE send
  // up.bin from that offset, so the stored file becomes the full 700000 bytes.
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::SizeAsync), 0) << log();
  e.ResumeAt = e.SizeResult;
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::AppendAsync), 0) << log();
  EXPECT_EQ(testsupport::ReadFile(QDir(peer.root).filePath(e.HostFileName)), binary);

  // ASCII: lines go out with CR LF (stored as they are or with the server's line ends) and
  // come back with LF.
  const QByteArray text = "first line\nsecond line\n\nlast\n";
  ASSERT_TRUE(testsupport::WriteFile(local->filePath(QStringLiteral("up.txt")), text));
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::TypeAsciiAsync), 0) << log();
  e.HostFileName = prefix + QStringLiteral("text.txt");
  e.SetLocalFileName(local->filePath(QStringLiteral("up.txt")));
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::PutAsync), 0) << log();
  const QByteArray stored = testsupport::ReadFile(QDir(peer.root).filePath(e.HostFileName));
  // Both forms are accepted because servers differ in how they store an ASCII upload.
  EXPECT_TRUE(stored == text || stored == QByteArray(text).replace("\n", "\r\n"))
      << stored.toStdString();
  e.SetLocalFileName(local->filePath(QStringLiteral("down.txt")));
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::GetAsync), 0) << log();
  EXPECT_EQ(testsupport::ReadFile(local->filePath(QStringLiteral("down.txt"))), text);

  // Listings into a memory stream.
  for (auto op : {&TCustomFtpClientEx::DirAsync, &TCustomFtpClientEx::LsAsync}) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    e.HostFileName.clear();
    // DIR gets "-a" and LS gets no option; both listings must name the files uploaded earlier.
    e.LsOption = op == &TCustomFtpClientEx::LsAsync ? QString() : QStringLiteral("-a");
    e.SetLocalStream(&buffer);
    ASSERT_EQ(RunRequest(r, op), 0) << log();
    // Detaches the buffer before it goes out of scope.
    e.SetLocalStream(nullptr);
    EXPECT_TRUE(buffer.data().contains((prefix + QStringLiteral("data.bin")).toUtf8()))
        << buffer.data().toStdString();
    EXPECT_TRUE(buffer.data().contains((prefix + QStringLiteral("text.txt")).toUtf8()));
  }

  // A file the server does not have.
  e.HostFileName = QStringLiteral("missing.bin");
  e.SetLocalFileName(local->filePath(QStringLiteral("missing.bin")));
  // A missing remote file must give 550 and leave the engine Ready, so QUIT still runs.
  EXPECT_EQ(RunRequest(r, &TCustomFtpClientEx::GetAsync), 550) << log();
  EXPECT_EQ(e.State(), ftpStateReady);
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::QuitAsync), 0) << log();
}

// A sparse file of more than 4 GiB on the server; only the tail travels.
void RunResumeAbove4GiB(const Peer& peer) {
  // kOffset is 4294967296 + 1000 = 4294968296, beyond 32 bits, so any truncation of the offset
  // would show in the REST command. kSize adds 1 MiB, giving 4296016872.
  constexpr qint64 kOffset = (qint64(4) << 30) + 1000;
  constexpr qint64 kSize = kOffset + (1 << 20);
  // A marker just after the offset and one at the end; the range between stays a hole.
  const QByteArray tail = RandomBytes(11345);
  QFile remote(QDir(peer.root).filePath(QStringLiteral("huge.bin")));
  ASSERT_TRUE(remote.open(QIODevice::WriteOnly));
  // resize sets the length without writing the range in between.
  ASSERT_TRUE(remote.resize(kSize));
  const QByteArray head = RandomBytes(4096);
  ASSERT_TRUE(remote.seek(kOffset));
  ASSERT_EQ(remote.write(head), head.size());
  // The tail fills the last 11345 bytes, ending exactly at kSize.
  ASSERT_TRUE(remote.seek(kSize - tail.size()));
  ASSERT_EQ(remote.write(tail), tail.size());
  remote.close();

  auto local = testsupport::MakeTempDir();
  const QString localPath = local->filePath(QStringLiteral("huge.bin"));
  QFile part(localPath);
  ASSERT_TRUE(part.open(QIODevice::WriteOnly));
  // The local part has exactly kOffset bytes, so the resume must send REST with kOffset.
  ASSERT_TRUE(part.resize(kOffset));
  part.close();

  EngineRecorder r;
  ASSERT_TRUE(Login(r, peer));
  QList<qint64> positions;
  // Records each progress count. The first count must be at least kOffset, because counts include
  // the part already held, and the last must equal kSize.
  r.engine.OnProgress = [&positions](TCustomFtpClientEx*, qint64 count, bool&) {
    positions << count;
  };
  r.engine.SetPassive(true);
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::TypeBinaryAsync), 0);
  r.engine.HostFileName = QStringLiteral("huge.bin");
  r.engine.SetLocalFileName(localPath);
  // The longer timeout leaves room for the 1 MiB tail and the 4 GiB file sizes.
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::RestGetAsync, 60000), 0)
      << r.display.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(r.display.contains(QStringLiteral("> REST %1").arg(kOffset)));
  ASSERT_FALSE(positions.isEmpty());
  EXPECT_GE(positions.first(), kOffset);
  EXPECT_EQ(positions.last(), kSize);
  QFile result(localPath);
  ASSERT_TRUE(result.open(QIODevice::ReadOnly));
  EXPECT_EQ(result.size(), kSize);
  ASSERT_TRUE(result.seek(kOffset));
  // The head marker proves that the first received bytes landed at kOffset, and the tail marker
  // proves the end landed at kSize.
  EXPECT_EQ(result.read(head.size()), head);
  ASSERT_TRUE(result.seek(kSize - tail.size()));
  EXPECT_EQ(result.read(tail.size()), tail);
}

// Both fixtures return the same Peer shape, so the shared helpers run unchanged against either
// server.
class PyFtpdTransfer : public testsupport::PyFtpdFixture {
 protected:
  Peer ThePeer() const {
    return {server.Port(), server.User(), server.Password(), server.RootPath()};
  }
};
class VsftpdTransfer : public testsupport::VsftpdFixture {
 protected:
  Peer ThePeer() const {
    return {server.Port(), server.User(), server.Password(), server.RootPath()};
  }
};

// Passive and active runs follow each other on the same server; their prefixes keep the files
// apart.
TEST_F(PyFtpdTransfer, PassiveAndActive) {
  RunTransfers(ThePeer(), true);
  RunTransfers(ThePeer(), false);
}

TEST_F(PyFtpdTransfer, ResumeAbove4GiB) {
  RunResumeAbove4GiB(ThePeer());
}

TEST_F(VsftpdTransfer, PassiveAndActive) {
  RunTransfers(ThePeer(), true);
  RunTransfers(ThePeer(), false);
}

TEST_F(VsftpdTransfer, ResumeAbove4GiB) {
  RunResumeAbove4GiB(ThePeer());
}

}  // namespace
