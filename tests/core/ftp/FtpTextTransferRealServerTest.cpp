// Type A transfers against real servers: what they store of our text and what comes back.
// vsftpd (as configured here) stores and sends the wire bytes as they are, so a round trip
// is exact for every file; pyftpdlib turns CR LF into LF when it stores and LF into CR LF when
// it sends (a CR LF it holds goes out as it is).
#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>

#include "core/common/RateLimiter.h"
#include "core/ftp/EngineRecorder.h"
#include "core/ftp/TextLineEnds.h"
#include "support/FtpFixtures.h"
#include "support/TestPaths.h"

using enginetest::EngineRecorder;

namespace {

int RunRequest(EngineRecorder& r, void (TCustomFtpClientEx::*op)(), int timeoutMs = 30000) {
  const int before = static_cast<int>(r.done.size());
  (r.engine.*op)();
  if (!r.WaitDone(before + 1, timeoutMs)) return -1;
  return r.done.last().error;
}

QByteArray Wire(const QByteArray& local) {
  QByteArray wire;
  TTextLineEnds::ToWire(local.constData(), local.size(), wire);
  return wire;
}

QByteArray Local(const QByteArray& wire) {
  QByteArray local;
  TTextLineEnds ends;
  ends.ToLocal(wire.constData(), wire.size(), local);
  ends.FinishToLocal(local);
  return local;
}

// What pyftpdlib sends of a file it holds: a CR before every LF that has none.
QByteArray PyftpdlibSends(const QByteArray& stored) {
  QByteArray wire;
  for (qsizetype i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\n' && (i == 0 || stored[i - 1] != '\r')) wire += '\r';
    wire += stored[i];
  }
  return wire;
}

// Lines of many lengths: over a megabyte, CR and LF pairs fall across every kind of block.
QByteArray ManyLines() {
  QRandomGenerator generator(42);
  QByteArray text;
  while (text.size() < 1500000) {
    const int length = generator.bounded(300);
    for (int i = 0; i < length; ++i) text += static_cast<char>('a' + generator.bounded(26));
    text += '\n';
  }
  return text;
}

struct TextFile {
  const char* name;
  QByteArray local;
};

QList<TextFile> TextFiles() {
  return {{"lf.txt", "one\ntwo\n\nthree\n"},
          {"crlf.txt", "one\r\ntwo\r\n\r\nthree\r\n"},
          {"lone-cr.txt", "one\rtwo\rthree"},
          {"mixed.txt", "unix\ndos\r\nold mac\rend\n\n\r\nx"},
          {"many-lines.txt", ManyLines()}};
}

class TextTransfer {
 public:
  bool Login(quint16 port, const QString& user, const QString& password) {
    r.engine.HostName = QStringLiteral("127.0.0.1");
    r.engine.Port = QString::number(port);
    r.engine.UserName = user;
    r.engine.PassWord = password;
    r.engine.SetPassive(true);
    r.engine.InactivityTimeout = 30;
    return RunRequest(r, &TCustomFtpClientEx::ConnectAsync) == 0 &&
           RunRequest(r, &TCustomFtpClientEx::TypeAsciiAsync) == 0;
  }
  int Upload(const QString& localPath, const QString& remote) {
    r.engine.HostFileName = remote;
    r.engine.SetLocalFileName(localPath);
    return RunRequest(r, &TCustomFtpClientEx::PutAsync);
  }
  int Download(const QString& remote, const QString& localPath) {
    r.engine.HostFileName = remote;
    r.engine.SetLocalFileName(localPath);
    return RunRequest(r, &TCustomFtpClientEx::GetAsync);
  }
  std::string Log() const { return r.display.join(QLatin1Char('\n')).toStdString(); }

  EngineRecorder r;
};

class VsftpdText : public testsupport::VsftpdFixture {};
class PyFtpdText : public testsupport::PyFtpdFixture {};

TEST_F(VsftpdText, TextRoundTripsAreExact) {
  TextTransfer t;
  ASSERT_TRUE(t.Login(server.Port(), server.User(), server.Password())) << t.Log();
  auto local = testsupport::MakeTempDir();
  for (const TextFile& file : TextFiles()) {
    SCOPED_TRACE(file.name);
    const QString name = QString::fromLatin1(file.name);
    const QString up = local->filePath(name);
    ASSERT_TRUE(testsupport::WriteFile(up, file.local));
    ASSERT_EQ(t.Upload(up, name), 0) << t.Log();
    EXPECT_TRUE(testsupport::ReadFile(QDir(server.RootPath()).filePath(name)) == Wire(file.local));
    const QString down = local->filePath(name + QStringLiteral(".back"));
    ASSERT_EQ(t.Download(name, down), 0) << t.Log();
    EXPECT_TRUE(testsupport::ReadFile(down) == file.local);
    EXPECT_EQ(t.r.engine.ByteCount, file.local.size());
  }
}

TEST_F(VsftpdText, TextUnderASpeedLimitGoesInSmallBlocksAndStaysExact) {
  // Under a limit a block is whatever the bucket holds at that moment: CR LF pairs fall across
  // block ends at every offset, both ways.
  TextTransfer t;
  ASSERT_TRUE(t.Login(server.Port(), server.User(), server.Password())) << t.Log();
  t.r.engine.RateLimiter = std::make_shared<TRateLimiter>(50000);
  auto local = testsupport::MakeTempDir();
  QByteArray text;
  while (text.size() < 100000) text += "ab\r\ncd\re\n\nf";
  const QString up = local->filePath(QStringLiteral("limited.txt"));
  ASSERT_TRUE(testsupport::WriteFile(up, text));
  ASSERT_EQ(t.Upload(up, QStringLiteral("limited.txt")), 0) << t.Log();
  EXPECT_TRUE(testsupport::ReadFile(QDir(server.RootPath()).filePath("limited.txt")) == Wire(text));
  const QString down = local->filePath(QStringLiteral("limited.back"));
  ASSERT_EQ(t.Download(QStringLiteral("limited.txt"), down), 0) << t.Log();
  EXPECT_TRUE(testsupport::ReadFile(down) == text);
  EXPECT_EQ(t.r.engine.ByteCount, text.size());
}

TEST_F(PyFtpdText, TextIsStoredWithTheServersLineEnds) {
  TextTransfer t;
  ASSERT_TRUE(t.Login(server.Port(), server.User(), server.Password())) << t.Log();
  auto local = testsupport::MakeTempDir();
  for (const TextFile& file : TextFiles()) {
    SCOPED_TRACE(file.name);
    const QString name = QString::fromLatin1(file.name);
    const QString up = local->filePath(name);
    ASSERT_TRUE(testsupport::WriteFile(up, file.local));
    ASSERT_EQ(t.Upload(up, name), 0) << t.Log();
    const QByteArray stored = testsupport::ReadFile(QDir(server.RootPath()).filePath(name));
    EXPECT_TRUE(stored == QByteArray(Wire(file.local)).replace("\r\n", "\n"));
    const QString down = local->filePath(name + QStringLiteral(".back"));
    ASSERT_EQ(t.Download(name, down), 0) << t.Log();
    const QByteArray back = testsupport::ReadFile(down);
    EXPECT_TRUE(back == Local(PyftpdlibSends(stored)));
    // A file with LF line ends only comes back as it went.
    if (!file.local.contains('\r')) {
      EXPECT_TRUE(back == file.local);
    }
  }
}

}  // namespace
