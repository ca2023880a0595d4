// Active mode (PORT): the engine listens on the control connection's local address and takes
// a data connection only from the server; a third party that connects first is turned away.
// The scripted server listens on 127.0.0.1 and its data connections come from there; the
// intruder binds 127.0.0.2 (Linux routes all of 127/8 to the loopback device), so the two
// differ only in the source address, the way a local attacker would.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QHostAddress>

#include "core/ftp/EngineRecorder.h"
#include "core/ftp/WSocket.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using enginetest::EngineRecorder;
using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

// Pattern builds each byte from its index i, so the content changes along its length and a
// dropped, repeated or shifted block makes the byte comparison fail; Qt::Uninitialized skips the
// zero fill because the loop writes every byte anyway.
QByteArray Pattern(int size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
  return bytes;
}

// Counts the done records before starting op, then waits for one more: -1 means the request did
// not end within timeoutMs, otherwise the newest record's error is returned, 0 for success and a
// reply code or engine code for failure.
int RunRequest(EngineRecorder& r, void (TCustomFtpClientEx::*op)(), int timeoutMs = 15000) {
  const int before = static_cast<int>(r.done.size());
  (r.engine.*op)();
  if (!r.WaitDone(before + 1, timeoutMs)) return -1;
  return r.done.last().error;
}

class FtpActiveData : public ::testing::Test {
 protected:
  // Each test gets a new temporary folder and an engine already connected to the scripted server;
  // SetPassive(false) makes every transfer send PORT and wait for the server to connect to the
  // engine's listener.
  void SetUp() override {
    dir = testsupport::MakeTempDir();
    ASSERT_TRUE(r.Open(server.Port()));
    r.engine.SetPassive(false);
  }
  QString LocalPath(const char* name) const { return dir->filePath(QString::fromLatin1(name)); }
  QString Log() const { return r.display.join(QLatin1Char('\n')); }

  ScriptedFtpServer server;
  EngineRecorder r;
  std::unique_ptr<QTemporaryDir> dir;
};

// The same intruder-then-server script is run for a download, a listing and an upload, and each
// must end with 0, one refusal line and only the server's bytes: the download file equals content,
// the listing buffer holds the real line and not planted.txt, and the server receives the whole
// upload.
TEST_F(FtpActiveData, AConnectionFromAnotherAddressIsRefusedAndTheServersBytesArrive) {
  const QByteArray content = Pattern(200000);
  const QByteArray listing = "-rw-r--r-- 1 u g 5 Jan  1 10:00 a.txt\r\n";
  struct Case {
    const char* name;
    QString command;
    void (TCustomFtpClientEx::*op)();
    ScriptedReply reply;
  };
  const QList<Case> cases{
      {"download", QStringLiteral("RETR a.bin"), &TCustomFtpClientEx::GetAsync,
       ScriptedReply("150 Opening.\r\n")
           .Intrude("BOGUS BYTES")
           .DataSend(content)
           .Send("226 Done.\r\n")},
      {"listing", QStringLiteral("LIST -a"), &TCustomFtpClientEx::DirAsync,
       ScriptedReply("150 Here it comes.\r\n")
           .Intrude("-rw-r--r-- 1 u g 5 Jan  1 10:00 planted.txt\r\n")
           .DataSend(listing)
           .Send("226 Done.\r\n")},
      {"upload", QStringLiteral("STOR a.bin"), &TCustomFtpClientEx::PutAsync,
       ScriptedReply("150 Go on.\r\n")
           .Intrude("GIVE ME THE FILE")
           .DataReceive()
           .Send("226 Stored.\r\n")},
  };
  ASSERT_TRUE(testsupport::WriteFile(LocalPath("up.bin"), content));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.display.clear();
    // The PORT line is matched on its address prefix only, because the port numbers that follow
    // depend on the listener the engine opened; the address is the control connection's local one,
    // 127.0.0.1.
    server.Expect(QStringLiteral("PORT 127,0,0,1,"), ScriptedReply("200 PORT ok.\r\n"));
    server.Expect(c.command, c.reply);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // A listing sends no name, so HostFileName is emptied to get exactly "LIST -a"; the other two
    // cases use a.bin in both the command and the local file.
    r.engine.HostFileName =
        c.op == &TCustomFtpClientEx::DirAsync ? QString() : QStringLiteral("a.bin");
    if (c.op == &TCustomFtpClientEx::GetAsync) r.engine.SetLocalFileName(LocalPath("a.bin"));
    if (c.op == &TCustomFtpClientEx::DirAsync) r.engine.SetLocalStream(&buffer);
    if (c.op == &TCustomFtpClientEx::PutAsync) r.engine.SetLocalFileName(LocalPath("up.bin"));

    ASSERT_EQ(RunRequest(r, c.op), 0) << Log().toStdString();
    // The buffer lives only for this iteration, so the engine must drop its pointer before the
    // next case or request could touch it.
    r.engine.SetLocalStream(nullptr);

    EXPECT_EQ(server.IntruderOutcome(), QStringLiteral("refused"));
    EXPECT_EQ(r.DisplayWithPrefix(QStringLiteral("! Data connection from 127.0.0.2 refused: "
                                                 "not the server"))
                  .size(),
              1)
        << Log().toStdString();
    if (c.op == &TCustomFtpClientEx::GetAsync) {
      EXPECT_EQ(testsupport::ReadFile(LocalPath("a.bin")), content);
    } else if (c.op == &TCustomFtpClientEx::DirAsync) {
      EXPECT_EQ(buffer.data(), listing);
    } else {
      EXPECT_EQ(server.ReceivedData(), content);
    }
    EXPECT_TRUE(server.Unexpected().isEmpty())
        << server.Unexpected().join(QLatin1Char('|')).toStdString();
  }
}

// An intruder alone does not end the wait: with the server silent, the
// inactivity limit ends the request as it would without the intruder.
TEST_F(FtpActiveData, WithOnlyAnIntruderTheWaitEndsAtTheTimeLimit) {
  // The server stays silent for 4000 ms after the intruder, longer than this limit, so only the
  // inactivity limit can end the request; a refused intruder must not count as activity.
  r.engine.InactivityTimeout = 1;
  server.Expect(QStringLiteral("PORT"), ScriptedReply("200 PORT ok.\r\n"));
  server.Expect(QStringLiteral("RETR"),
                ScriptedReply("150 Opening.\r\n").Intrude("BOGUS").Delay(4000));
  r.engine.HostFileName = QStringLiteral("a.bin");
  r.engine.SetLocalFileName(LocalPath("a.bin"));
  // 421 is the error the engine reports when the inactivity limit ends a request.
  EXPECT_EQ(RunRequest(r, &TCustomFtpClientEx::GetAsync), 421) << Log().toStdString();
  EXPECT_EQ(server.IntruderOutcome(), QStringLiteral("refused"));
  // Whether the local file was created at all is left open; the test only demands that none of the
  // intruder's bytes reached it.
  EXPECT_FALSE(QFile::exists(LocalPath("a.bin")) &&
               testsupport::ReadFile(LocalPath("a.bin")).contains("BOGUS"));
}

// Comparable reduces an address to the form used for the "is this the server" check: the
// IPv4-mapped IPv6 form becomes plain IPv4 and a scope id such as %1 is dropped, while plain
// addresses pass through unchanged.
TEST(WSocketAddress, MappedAndScopedFormsCompareAsTheAddress) {
  struct Case {
    const char* given;
    const char* expected;
  };
  for (const Case& c : {Case{"::ffff:127.0.0.1", "127.0.0.1"}, Case{"10.1.2.3", "10.1.2.3"},
                        Case{"fe80::1%1", "fe80::1"}, Case{"::1", "::1"}}) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(TWSocket::Comparable(QHostAddress(QString::fromLatin1(c.given))),
              QHostAddress(QString::fromLatin1(c.expected)));
  }
  EXPECT_NE(TWSocket::Comparable(QHostAddress(QStringLiteral("::ffff:127.0.0.2"))),
            QHostAddress(QStringLiteral("127.0.0.1")));
}

}  // namespace
