// What the engine's data side does so that a file is never lost or changed: text line ends in
// type A, nothing local touched before the server agreed to send, sizes checked, resets and
// local failures reported with their reason. Against the scripted server's hostile cases.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/ftp/EngineRecorder.h"
#include "core/ftp/TextLineEnds.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using enginetest::EngineRecorder;
using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

const QByteArray kPasv = "227 Entering Passive Mode ({PASV}).\r\n";

int RunRequest(EngineRecorder& r, void (TCustomFtpClientEx::*op)(), int timeoutMs = 10000) {
  const int before = static_cast<int>(r.done.size());
  (r.engine.*op)();
  if (!r.WaitDone(before + 1, timeoutMs)) return -1;
  return r.done.last().error;
}

QByteArray Pattern(int size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

class FtpTransferSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::MakeTempDir();
    ASSERT_TRUE(r.Open(server.Port()));
    r.engine.SetPassive(true);
    r.engine.InactivityTimeout = 10;  // bounds every wait of a test that goes wrong
  }
  QString LocalPath(const QString& name) const { return dir->filePath(name); }
  std::string Log() const { return r.display.join(QLatin1Char('\n')).toStdString(); }
  bool Sent(const QString& prefix) const {
    for (const QString& line : server.Received())
      if (line.startsWith(prefix)) return true;
    return false;
  }
  void SetType(const char* letter) {
    server.Expect(QStringLiteral("TYPE ") + QLatin1String(letter), "200 Type set.\r\n");
    r.engine.SetBinary(QByteArray(letter) == "I");
    ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::TypeSetAsync), 0) << Log();
  }
  void ExpectNoSurprises() const {
    EXPECT_TRUE(server.Unexpected().isEmpty())
        << server.Unexpected().join(QLatin1Char('|')).toStdString();
  }

  ScriptedFtpServer server;
  EngineRecorder r;
  std::unique_ptr<QTemporaryDir> dir;
};

TEST_F(FtpTransferSafety, TheTypeInForceIsTheOneTheServerAccepted) {
  EXPECT_TRUE(r.engine.TypeInForce().isNull()) << "nothing was accepted yet";
  SetType("A");
  EXPECT_EQ(r.engine.TypeInForce(), QLatin1Char('A'));
  // A refused TYPE changes nothing; a raw one the server accepts counts like any other.
  server.Expect(QStringLiteral("TYPE I"), "504 Not now.\r\n");
  r.engine.SetBinary(true);
  EXPECT_EQ(RunRequest(r, &TCustomFtpClientEx::TypeSetAsync), 504);
  EXPECT_EQ(r.engine.TypeInForce(), QLatin1Char('A'));
  server.Expect(QStringLiteral("TYPE L 8"), "200 Type set to L 8.\r\n");
  r.engine.SetLocalFileName(QStringLiteral("TYPE L 8"));
  EXPECT_EQ(RunRequest(r, &TCustomFtpClientEx::QuoteAsync), 0);
  EXPECT_EQ(r.engine.TypeInForce(), QLatin1Char('I'));
  server.Expect(QStringLiteral("TYPE A N"), "200 Type set to A.\r\n");
  r.engine.SetLocalFileName(QStringLiteral("TYPE A N"));
  EXPECT_EQ(RunRequest(r, &TCustomFtpClientEx::QuoteAsync), 0);
  EXPECT_EQ(r.engine.TypeInForce(), QLatin1Char('A'));
  ExpectNoSurprises();
}

// Type A: CR LF on the wire becomes LF in the file, in whatever pieces the bytes arrive; a
// lone CR stays. Progress and the statistics count the bytes of the file.
TEST_F(FtpTransferSafety, TextDownloadConvertsLineEndsAcrossBlocks) {
  QByteArray wire;
  QByteArray local;
  for (int i = 0; i < 4000; ++i) {
    const QByteArray line = "line " + QByteArray::number(i) + (i % 7 == 0 ? "\rlone" : "");
    wire += line + "\r\n";
    local += line + "\n";
  }
  wire += "last\r";
  local += "last\r";
  SetType("A");
  struct Case {
    int chunk;  // the server sends in pieces of this size: a CR and its LF may come apart
    qsizetype size;
  };
  for (const Case& c :
       {Case{1, 200}, Case{3, 300}, Case{4096, wire.size()}, Case{65536, wire.size()}}) {
    SCOPED_TRACE(c.chunk);
    const QByteArray sent = wire.left(c.size);
    QByteArray expected;
    TTextLineEnds ends;
    ends.ToLocal(sent.constData(), sent.size(), expected);
    ends.FinishToLocal(expected);
    if (c.size == wire.size()) {
      ASSERT_EQ(expected, local);
    }
    r.display.clear();
    server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
    // A text size announced by the server is not checked: text changes its size.
    server.Expect(QStringLiteral("RETR t.txt"),
                  ScriptedReply("150 Opening ASCII mode data connection (999 bytes).\r\n")
                      .DataSendSplit(sent, c.chunk, 1)
                      .Send("226 Done.\r\n"));
    qint64 lastPosition = -1;
    r.engine.OnTransferState = [&lastPosition](TCustomFtpClientEx*, qint64 position, qint64,
                                               double) { lastPosition = position; };
    r.engine.HostFileName = QStringLiteral("t.txt");
    r.engine.SetLocalFileName(LocalPath(QStringLiteral("t.txt")));
    ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::GetAsync, 30000), 0) << Log();
    EXPECT_EQ(testsupport::ReadFile(LocalPath(QStringLiteral("t.txt"))), expected);
    EXPECT_EQ(lastPosition, expected.size()) << "a text file ends at 100 %, not beyond";
    EXPECT_EQ(
        r.DisplayWithPrefix(QStringLiteral("! %1 bytes received/sent").arg(expected.size())).size(),
        1)
        << Log();
  }
  r.engine.OnTransferState = nullptr;

  // A listing in type A is parsed as it comes: no conversion.
  const QByteArray listing = "-rw-r--r-- 1 u g 5 Jan  1 10:00 a.txt\r\n";
  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  server.Expect(QStringLiteral("LIST"),
                ScriptedReply("150 Listing.\r\n").DataSend(listing).Send("226 Done.\r\n"));
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  r.engine.HostFileName.clear();
  r.engine.SetLocalStream(&buffer);
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::DirAsync), 0) << Log();
  r.engine.SetLocalStream(nullptr);
  EXPECT_EQ(buffer.data(), listing);

  // A caller's stream gets the bytes as they travel, in any type.
  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  server.Expect(QStringLiteral("RETR t.txt"),
                ScriptedReply("150 Opening.\r\n").DataSend(wire).Send("226 Done.\r\n"));
  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  r.engine.HostFileName = QStringLiteral("t.txt");
  r.engine.SetLocalStream(&stream);
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::GetAsync), 0) << Log();
  r.engine.SetLocalStream(nullptr);
  EXPECT_TRUE(stream.data() == wire);

  // The same bytes in binary arrive as they are.
  SetType("I");
  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  server.Expect(QStringLiteral("RETR t.txt"),
                ScriptedReply("150 Opening.\r\n").DataSend(wire).Send("226 Done.\r\n"));
  r.engine.HostFileName = QStringLiteral("t.txt");
  r.engine.SetLocalFileName(LocalPath(QStringLiteral("t.bin")));
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::GetAsync), 0) << Log();
  EXPECT_EQ(testsupport::ReadFile(LocalPath(QStringLiteral("t.bin"))), wire);
  ExpectNoSurprises();
}

TEST_F(FtpTransferSafety, TextUploadSendsEveryLineFeedAsCrLf) {
  const QByteArray local = "unix\ndos\r\nold mac\rend\n" + Pattern(300000).replace('\r', 'x');
  QByteArray wire;
  TTextLineEnds::ToWire(local.constData(), local.size(), wire);
  ASSERT_GT(wire.size(), local.size());
  ASSERT_TRUE(testsupport::WriteFile(LocalPath(QStringLiteral("up.txt")), local));
  SetType("A");
  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  server.Expect(QStringLiteral("STOR up.txt"),
                ScriptedReply("150 Go ahead.\r\n").DataReceive().Send("226 Stored.\r\n"));
  QList<qint64> counts;
  r.engine.OnProgress = [&counts](TCustomFtpClientEx*, qint64 count, bool&) { counts << count; };
  r.engine.HostFileName = QStringLiteral("up.txt");
  r.engine.SetLocalFileName(LocalPath(QStringLiteral("up.txt")));
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::PutAsync), 0) << Log();
  const QByteArray received = server.ReceivedData();
  EXPECT_EQ(received.size(), wire.size());
  EXPECT_TRUE(received.startsWith("unix\r\ndos\r\r\nold mac\rend\r\n"));
  EXPECT_EQ(received, wire);
  EXPECT_EQ(r.engine.ByteCount, local.size());
  ASSERT_FALSE(counts.isEmpty());
  EXPECT_LE(counts.last(), local.size());
  EXPECT_EQ(r.DisplayWithPrefix(QStringLiteral("! %1 bytes").arg(local.size())).size(), 1) << Log();
  ExpectNoSurprises();
}

// Offsets in converted text cannot be matched: a resume in type A starts again, and says so.
TEST_F(FtpTransferSafety, TextTransfersStartAgainInsteadOfResuming) {
  const QByteArray local = "a\nb\nc\n";
  SetType("A");
  ASSERT_TRUE(testsupport::WriteFile(LocalPath(QStringLiteral("r.txt")), "a\nb"));
  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  server.Expect(QStringLiteral("RETR r.txt"),
                ScriptedReply("150 Opening.\r\n").DataSend("a\r\nb\r\nc\r\n").Send("226 Ok.\r\n"));
  r.engine.HostFileName = QStringLiteral("r.txt");
  r.engine.SetLocalFileName(LocalPath(QStringLiteral("r.txt")));
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::RestGetAsync), 0) << Log();
  EXPECT_FALSE(Sent(QStringLiteral("REST")));
  EXPECT_EQ(testsupport::ReadFile(LocalPath(QStringLiteral("r.txt"))), local);
  EXPECT_EQ(r.DisplayWithPrefix(QStringLiteral("! Text transfers cannot resume")).size(), 1);

  // An upload resumed with APPE goes whole with STOR.
  r.display.clear();
  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  server.Expect(QStringLiteral("STOR r.txt"),
                ScriptedReply("150 Go ahead.\r\n").DataReceive().Send("226 Stored.\r\n"));
  r.engine.ResumeAt = 2;
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::AppendAsync), 0) << Log();
  EXPECT_FALSE(Sent(QStringLiteral("APPE")));
  EXPECT_EQ(server.ReceivedData(), QByteArray("a\r\nb\r\nc\r\n"));
  EXPECT_EQ(r.DisplayWithPrefix(QStringLiteral("! Text transfers cannot resume")).size(), 1);
  ExpectNoSurprises();
}

// The local file is created or emptied only once the server agreed to send it.
TEST_F(FtpTransferSafety, ARefusedDownloadTouchesNothingLocal) {
  const QString existing = LocalPath(QStringLiteral("keep.bin"));
  ASSERT_TRUE(testsupport::WriteFile(existing, "precious bytes"));
  const QDateTime modified = QFileInfo(existing).lastModified();
  const QString missing = LocalPath(QStringLiteral("new.bin"));
  for (const QString& path : {existing, missing}) {
    for (const bool resume : {false, true}) {
      SCOPED_TRACE((path + (resume ? " resumed" : "")).toStdString());
      server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
      if (resume && path == existing) server.Expect(QStringLiteral("REST 14"), "350 Ok.\r\n");
      server.Expect(QStringLiteral("RETR"), "550 No such file.\r\n");
      r.engine.HostFileName = QStringLiteral("gone.bin");
      r.engine.SetLocalFileName(path);
      EXPECT_EQ(
          RunRequest(r, resume ? &TCustomFtpClientEx::RestGetAsync : &TCustomFtpClientEx::GetAsync),
          550);
      EXPECT_EQ(r.engine.ErrorMessage(), QStringLiteral("550 No such file."));
    }
  }
  EXPECT_EQ(testsupport::ReadFile(existing), QByteArray("precious bytes"));
  EXPECT_EQ(QFileInfo(existing).lastModified(), modified);
  EXPECT_FALSE(QFileInfo::exists(missing));
  ExpectNoSurprises();
}

// A server may send before its reply to RETR is read (or even sent): the bytes wait, in
// memory and then in the system, until the reply has opened the file.
TEST_F(FtpTransferSafety, DataBeforeTheReplyWaitsForIt) {
  struct Case {
    const char* name;
    bool passive;
    QByteArray content;
    bool alongside;  // the data keeps coming while the replies are read
  };
  const QList<Case> cases{
      {"passive", true, Pattern(300000), false},
      {"active", false, Pattern(300000), false},
      {"more than memory holds", true, Pattern(6 * 1024 * 1024), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = LocalPath(QStringLiteral("early.bin"));
    ASSERT_TRUE(testsupport::WriteFile(path, "old"));
    r.engine.SetPassive(c.passive);
    if (c.passive)
      server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
    else
      server.Expect(QStringLiteral("PORT"), "200 PORT ok.\r\n");
    ScriptedReply reply;
    if (c.alongside)
      reply.DataSendAlongside(c.content).Delay(500);
    else
      reply.DataSend(c.content).Delay(100);
    reply.Send("150 Opening.\r\n").Send("226 Done.\r\n");
    server.Expect(QStringLiteral("RETR early.bin"), reply);
    r.engine.HostFileName = QStringLiteral("early.bin");
    r.engine.SetLocalFileName(path);
    ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::GetAsync, 30000), 0) << Log();
    EXPECT_TRUE(testsupport::ReadFile(path) == c.content);
    EXPECT_EQ(r.engine.ByteCount, c.content.size());
  }
  ExpectNoSurprises();
}

// Fewer or more bytes than the file has is a failure, never a success, whatever the server
// says; the size is the caller's or the one a 150 reply announces.
TEST_F(FtpTransferSafety, ASizeThatDoesNotMatchFailsTheDownload) {
  const QByteArray content = Pattern(1000);
  struct Case {
    const char* name;
    qint64 expected;
    ScriptedReply reply;
    int result;
    QString error;
  };
  const QList<Case> cases{
      {"short with 226", 1000,
       ScriptedReply("150 Opening.\r\n").DataSend(content.left(59)).Send("226 Done.\r\n"), 426,
       QStringLiteral("426 transfer incomplete: 59 of 1000 bytes")},
      {"longer than expected", 1000,
       ScriptedReply("150 Opening.\r\n").DataSend(content + content).Send("226 Done.\r\n"), 426,
       QStringLiteral("426 transfer too long: ")},
      {"150 announces more", -1,
       ScriptedReply("150 Opening BINARY mode data connection for f (1000 bytes).\r\n")
           .DataSend(content.left(59))
           .Send("226 Done.\r\n"),
       426, QStringLiteral("426 transfer incomplete: 59 of 1000 bytes")},
      {"150 announces less", -1,
       ScriptedReply("150 Opening data connection for f (10 bytes) (59 bytes).\r\n")
           .DataSend(content)
           .Send("226 Done.\r\n"),
       426, QStringLiteral("426 transfer too long: ")},
      {"reset", -1,
       ScriptedReply("150 Opening.\r\n").DataReset(content.left(500)).Send("226 Done.\r\n"), 10054,
       QStringLiteral("426 Data connection failed: Connection reset by peer")},
      {"exact", 1000,
       ScriptedReply("150 Opening (1000 bytes).\r\n").DataSend(content).Send("226 Done.\r\n"), 0,
       QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.display.clear();
    const QString path = LocalPath(QStringLiteral("f.bin"));
    QFile::remove(path);
    server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
    const ScriptedReply& reply = c.reply;
    server.Expect(QStringLiteral("RETR f.bin"), reply);
    r.engine.HostFileName = QStringLiteral("f.bin");
    r.engine.SetLocalFileName(path);
    r.engine.ExpectedSize = c.expected;
    ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::GetAsync), c.result) << Log();
    EXPECT_EQ(r.engine.ExpectedSize, -1) << "the size belongs to one transfer";
    if (c.result == 0) {
      EXPECT_EQ(testsupport::ReadFile(path), content);
      continue;
    }
    EXPECT_TRUE(r.engine.ErrorMessage().startsWith(c.error))
        << r.engine.ErrorMessage().toStdString() << "\n"
        << Log();
    EXPECT_EQ(r.DisplayWithPrefix(QStringLiteral("! ") + c.error.mid(4)).size(), 1) << Log();
    // Never more than the file has on disk.
    EXPECT_LE(QFileInfo(path).size(), 1000);
    EXPECT_EQ(r.engine.State(), ftpStateReady);
  }
  ExpectNoSurprises();
}

// A local file that cannot be opened once the server is sending: the reason of the system,
// the data connection cut, the server's reply to the cut read (the next command works).
TEST_F(FtpTransferSafety, LocalFailuresCarryTheSystemsReason) {
  const QString tooLong = LocalPath(QString(300, QLatin1Char('x')));
  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  server.Expect(QStringLiteral("RETR f.bin"), ScriptedReply("150 Opening.\r\n")
                                                  .DataSend(Pattern(200000))
                                                  .Send("426 Connection closed.\r\n"));
  r.engine.HostFileName = QStringLiteral("f.bin");
  r.engine.SetLocalFileName(tooLong);
  EXPECT_EQ(RunRequest(r, &TCustomFtpClientEx::GetAsync), 426) << Log();
  EXPECT_EQ(r.engine.ErrorMessage(),
            QStringLiteral("Unable to open local file ") + tooLong + ": File name too long");

  // A folder that is not there: found before anything is sent.
  const QString missing = LocalPath(QStringLiteral("no-such-folder/f.bin"));
  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  r.engine.SetLocalFileName(missing);
  EXPECT_EQ(RunRequest(r, &TCustomFtpClientEx::GetAsync), 550);
  EXPECT_EQ(r.engine.ErrorMessage(),
            QStringLiteral("Unable to open local file ") + missing + ": No such file or directory");

  // A full disk, also when the server reports success.
  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  server.Expect(QStringLiteral("RETR f.bin"),
                ScriptedReply("150 Opening.\r\n").DataSend(Pattern(200000)).Send("226 Ok.\r\n"));
  r.engine.SetLocalFileName(QStringLiteral("/dev/full"));
  EXPECT_EQ(RunRequest(r, &TCustomFtpClientEx::GetAsync), 426) << Log();
  EXPECT_EQ(r.engine.ErrorMessage(),
            QStringLiteral("426 Error writing local file /dev/full: No space left on device"));

  // The connection is in step: the next command gets its own reply.
  server.Expect(QStringLiteral("NOOP"), "200 NOOP ok.\r\n");
  r.engine.SetLocalFileName(QStringLiteral("NOOP"));
  EXPECT_EQ(RunRequest(r, &TCustomFtpClientEx::QuoteAsync), 0);
  EXPECT_EQ(r.engine.LastResponse, QStringLiteral("200 NOOP ok."));
  ExpectNoSurprises();
}

// An upload whose source shrinks or grows while it is sent fails even when the server
// answers 226: what it stored is not the file.
TEST_F(FtpTransferSafety, AnUploadWhoseSourceChangesFails) {
  const QString path = LocalPath(QStringLiteral("up.bin"));
  struct Case {
    const char* name;
    bool shrink;
    QString error;
  };
  for (const Case& c : {Case{"shrinks", true, QStringLiteral("426 transfer incomplete: ")},
                        Case{"grows", false, QStringLiteral("426 transfer too long: ")}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(testsupport::WriteFile(path, Pattern(3000000)));
    server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
    server.Expect(QStringLiteral("STOR up.bin"),
                  ScriptedReply("150 Go ahead.\r\n").DataReceive().Send("226 Stored.\r\n"));
    bool changed = false;
    r.engine.OnProgress = [&](TCustomFtpClientEx*, qint64 count, bool&) {
      if (changed || count == 0) return;
      changed = true;
      QFile file(path);
      if (c.shrink) {
        ASSERT_TRUE(file.resize(1000));
      } else {
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(Pattern(5000));
      }
    };
    r.engine.HostFileName = QStringLiteral("up.bin");
    r.engine.SetLocalFileName(path);
    const int error = RunRequest(r, &TCustomFtpClientEx::PutAsync, 20000);
    EXPECT_NE(error, 0);
    EXPECT_NE(error, -1) << Log();
    EXPECT_TRUE(changed);
    EXPECT_TRUE(r.engine.ErrorMessage().startsWith(c.error))
        << r.engine.ErrorMessage().toStdString();
    EXPECT_TRUE(r.engine.ErrorMessage().contains(QStringLiteral("of 3000000 bytes")))
        << r.engine.ErrorMessage().toStdString();
    r.engine.OnProgress = nullptr;
  }
  ExpectNoSurprises();
}

// A data connection the server closes before everything was sent fails the upload.
TEST_F(FtpTransferSafety, AnUploadCutByTheServerFails) {
  const QString path = LocalPath(QStringLiteral("up.bin"));
  ASSERT_TRUE(testsupport::WriteFile(path, Pattern(20000000)));
  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  server.Expect(QStringLiteral("STOR up.bin"),
                ScriptedReply("150 Go ahead.\r\n").DataHangUp().Send("226 Stored.\r\n"));
  r.engine.HostFileName = QStringLiteral("up.bin");
  r.engine.SetLocalFileName(path);
  const int error = RunRequest(r, &TCustomFtpClientEx::PutAsync, 20000);
  EXPECT_NE(error, 0) << Log();
  EXPECT_NE(error, -1) << Log();
  // Cut before the first byte or while sending: either way the text says so.
  static const QRegularExpression said(
      QStringLiteral("^426 (transfer incomplete: \\d+ of 20000000 bytes|Error sending data: )"));
  EXPECT_TRUE(said.match(r.engine.ErrorMessage()).hasMatch())
      << r.engine.ErrorMessage().toStdString() << "\n"
      << Log();
  ExpectNoSurprises();
}

// A server that takes the upload slowly, so that its end sits unacknowledged on this side
// for longer than the inactivity limit, is alive as long as it keeps taking bytes.
TEST_F(FtpTransferSafety, AnUploadDrainingSlowlyIsNotTakenForASilentServer) {
  const QString path = LocalPath(QStringLiteral("up.bin"));
  const QByteArray content = Pattern(4 * 1024 * 1024);
  ASSERT_TRUE(testsupport::WriteFile(path, content));
  r.engine.InactivityTimeout = 1;
  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  server.Expect(
      QStringLiteral("STOR up.bin"),
      ScriptedReply("150 Go ahead.\r\n").DataReceiveSlowly(64 * 1024, 25).Send("226 Stored.\r\n"));
  r.engine.HostFileName = QStringLiteral("up.bin");
  r.engine.SetLocalFileName(path);
  ASSERT_EQ(RunRequest(r, &TCustomFtpClientEx::PutAsync, 60000), 0) << Log();
  EXPECT_EQ(server.ReceivedData().size(), content.size());
  EXPECT_TRUE(server.ReceivedData() == content);
  EXPECT_TRUE(r.DisplayWithPrefix(QStringLiteral("! No data from the server")).isEmpty());
  ExpectNoSurprises();
}

}  // namespace
