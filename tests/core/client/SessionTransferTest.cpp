// The session's download: fetched under "<name>.part", put in place only after a verified
// success; a failure leaves the target as it was and the .part for the next resume.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

#include "core/client/EngineWorker.h"
#include "core/client/FtpSession.h"
#include "core/ftp/FtpClientEx.h"
#include "core/ftp/PartFile.h"
#include "support/FtpFixtures.h"
#include "support/ScriptedFtpServer.h"
#include "support/SessionWorkerHarness.h"
#include "support/TestPaths.h"

using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

// Reply to every PASV these tests expect. The session is put in passive mode at login, so each
// RETR here comes after this exchange.
const QByteArray kPasv = "227 Entering Passive Mode ({PASV}).\r\n";

// The bytes depend only on the index, so a misplaced or repeated chunk changes what is compared.
// For example, i = 100 gives (1300 + 1) & 0xFF = 21. The i / 97 term makes the bytes at i and i +
// 256 differ, so the pattern does not repeat every 256 bytes.
QByteArray Pattern(int size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + i / 97) & 0xFF);
  return bytes;
}

// The FTP session on a worker thread, with the steps these tests take.
class SessionRunner : public testsupport::TSessionWorkerHarness<TFtpSession> {
 public:
  // The harness calls this factory to build the session with the client log style, handing it the
  // worker, display and outcome it owns.
  SessionRunner()
      : TSessionWorkerHarness(
            [](TEngineWorker& worker, const TDisplay& display, TSessionOutcome& outcome) {
              return std::make_unique<TFtpSession>(worker, TFtpSession::TLogStyle::Client, display,
                                                   outcome);
            }) {}

  // Logs in to 127.0.0.1:port and sets the type; false when that fails.
  bool Login(quint16 port, const QString& user, const QString& password, bool binary) {
    bool ok = false;
    // Run executes the lambda against the session. The result is true only if Run ran it and both
    // steps inside succeeded.
    const bool ran = Run([&](TFtpSession& s) {
      TFtpClientEx& e = s.Engine();
      e.HostName = QStringLiteral("127.0.0.1");
      e.Port = QString::number(port);
      e.UserName = user;
      e.PassWord = password;
      // Passive mode is what makes every transfer in these tests begin with PASV. The inactivity
      // timeout of 10 ends a stalled exchange instead of hanging the test.
      e.SetPassive(true);
      e.InactivityTimeout = 10;
      // The && short-circuits, so SetType is sent only after a successful login.
      ok = s.Login(TSessionLoginPolicy()) == ftpResultOk && s.SetType(binary, true) == ftpResultOk;
    });
    return ran && ok;
  }
  // Retrieve(resume, expectedSize) of `remote` into `local`; the session's result.
  quint8 Retrieve(const QString& remote, const QString& local, bool resume, qint64 expected) {
    // Stays 255 if Run never executes the lambda, so a test comparing against ftpResultOk or
    // ftpResultFailed fails.
    quint8 result = 255;
    Run([&](TFtpSession& s) {
      s.Engine().HostFileName = remote;
      s.Engine().SetLocalFileName(local);
      result = s.Retrieve(resume, expected);
      // Copied inside the same Run call, so the test reads the session's error and local name
      // without touching the session afterwards.
      error = s.Error;
      // The caller's name is back in place.
      localNameAfter = s.Engine().LocalFileName();
    });
    return result;
  }

  // Both hold the values from the latest Retrieve and are overwritten by the next one.
  QString error;
  QString localNameAfter;
};

class SessionTransfer : public ::testing::Test {
 protected:
  // Each test gets a fresh directory and a session already logged in in binary mode. AnswerLogins
  // has the scripted server accept the login that follows.
  void SetUp() override {
    dir = testsupport::MakeTempDir();
    server.AnswerLogins();
    ASSERT_TRUE(runner.Login(server.Port(), QStringLiteral("bob"), QStringLiteral("pw"), true))
        << runner.Log();
  }
  QString LocalPath(const QString& name) const { return dir->filePath(name); }
  // Hidden files are listed too, so a leftover dot-prefixed part file would show up in the
  // comparisons.
  QStringList Files() const {
    return QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // Queues PASV and then RETR of the name in that order, matching how the session asks for a
  // download.
  void ExpectRetr(const QString& name, const ScriptedReply& reply) {
    server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
    server.Expect(QStringLiteral("RETR ") + name, reply);
  }
  // Unexpected collects commands the script was not told to expect, such as a stray REST.
  void ExpectNoSurprises() const {
    EXPECT_TRUE(server.Unexpected().isEmpty())
        << server.Unexpected().join(QLatin1Char('|')).toStdString();
  }

  ScriptedFtpServer server;
  std::unique_ptr<QTemporaryDir> dir;
  SessionRunner runner;
};

TEST_F(SessionTransfer, ASuccessReplacesTheTargetOnlyAtTheEnd) {
  const QString target = LocalPath(QStringLiteral("f.bin"));
  ASSERT_TRUE(testsupport::WriteFile(target, "old"));
  const QByteArray content = Pattern(100000);
  // While the bytes come, they are in the .part and the target is still the old file.
  QByteArray targetMeanwhile;
  bool partMeanwhile = false;
  ExpectRetr(
      QStringLiteral("f.bin"),
      ScriptedReply("150 Opening.\r\n").DataSendSplit(content, 50000, 300).Send("226 Done.\r\n"));
  std::atomic<bool> stop{false};
  // Polls every 5 ms for a non-empty .part and, at the first sighting, records the target's
  // content at that moment. The stop flag ends the loop if the .part never appears.
  std::thread watcher([&] {
    while (!stop) {
      if (QFileInfo(target + QStringLiteral(".part")).size() > 0) {
        partMeanwhile = true;
        targetMeanwhile = testsupport::ReadFile(target);
        return;
      }
      QThread::msleep(5);
    }
  });
  // The expected size is 100000, the full pattern, so the transfer counts as complete only when
  // all of it has arrived.
  EXPECT_EQ(runner.Retrieve(QStringLiteral("f.bin"), target, false, content.size()), ftpResultOk)
      << runner.Log();
  // Set only after Retrieve returns, and joined before the shared variables are read. This way the
  // watcher neither outlives the test nor races the checks.
  stop = true;
  watcher.join();
  EXPECT_TRUE(partMeanwhile);
  EXPECT_EQ(targetMeanwhile, QByteArray("old"));
  EXPECT_EQ(testsupport::ReadFile(target), content);
  // Only the target is left, so the .part was renamed into place rather than copied.
  EXPECT_EQ(Files(), QStringList{QStringLiteral("f.bin")});
  // Although the bytes went to the .part, the engine's local name is the caller's path again.
  EXPECT_EQ(runner.localNameAfter, target);
  ExpectNoSurprises();
}

// A target that is a link gets its file replaced, not the link; the permissions stay.
TEST_F(SessionTransfer, ALinkedOrExecutableTargetStaysWhatItWas) {
  const QString real = LocalPath(QStringLiteral("real.sh"));
  const QString link = LocalPath(QStringLiteral("link.sh"));
  ASSERT_TRUE(testsupport::WriteFile(real, "old"));
  // Owner-only read, write and execute, so the check below has an execute bit that must survive
  // the replacement.
  ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  ASSERT_TRUE(QFile::link(real, link));
  ExpectRetr(QStringLiteral("s.sh"),
             ScriptedReply("150 Opening.\r\n").DataSend("#!/bin/sh\n").Send("226 Done.\r\n"));
  // 10 is the length of the script body that is sent.
  EXPECT_EQ(runner.Retrieve(QStringLiteral("s.sh"), link, false, 10), ftpResultOk) << runner.Log();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(testsupport::ReadFile(real), QByteArray("#!/bin/sh\n"));
  EXPECT_TRUE(QFile::permissions(real).testFlag(QFile::ExeOwner));
  ExpectNoSurprises();
}

// Each failure leaves the target as it was and what arrived in the .part; a resume then
// completes it and puts it in place.
TEST_F(SessionTransfer, FailuresKeepTheTargetAndThePartForTheResume) {
  const QByteArray content = Pattern(100000);
  struct Case {
    const char* name;
    // -1 means the caller gives no size. Then only the size announced in the 150 reply can show
    // that the data is short.
    qint64 expected;
    ScriptedReply reply;
    // Bytes that must remain in the .part. They are also the offset the resume sends with REST.
    qint64 arrived;
    QString error;
  };
  const QList<Case> cases{
      {"short with 226", content.size(),
       ScriptedReply("150 Opening.\r\n").DataSend(content.left(59)).Send("226 Done.\r\n"), 59,
       QStringLiteral("transfer incomplete: 59 of 100000 bytes")},
      {"150 announces the size", -1,
       ScriptedReply("150 Opening BINARY mode data connection for f.bin (100000 bytes).\r\n")
           .DataSend(content.left(40000))
           .Send("226 Done.\r\n"),
       40000, QStringLiteral("transfer incomplete: 40000 of 100000 bytes")},
      {"reset", -1,
       ScriptedReply("150 Opening.\r\n").DataReset(content.left(30000)).Send("226 Done.\r\n"),
       30000, QStringLiteral("Connection reset by peer")},
      {"426 from the server", -1,
       ScriptedReply("150 Opening.\r\n")
           .DataSend(content.left(20000))
           .Delay(200)  // the bytes before the reply, as a server sends them
           .Send("426 Broken.\r\n"),
       20000, QStringLiteral("426 Broken.")},
  };
  // Each case restores the old target and removes any .part, so no case sees data left by the one
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString target = LocalPath(QStringLiteral("f.bin"));
    const QString part = target + QStringLiteral(".part");
    ASSERT_TRUE(testsupport::WriteFile(target, "old"));
    QFile::remove(part);
    ExpectRetr(QStringLiteral("f.bin"), c.reply);
    EXPECT_EQ(runner.Retrieve(QStringLiteral("f.bin"), target, false, c.expected), ftpResultFailed)
        << runner.Log();
    EXPECT_TRUE(runner.error.contains(c.error)) << runner.error.toStdString();
    // The reason is in the log once: as the server's reply, or as a line of its own.
    EXPECT_EQ(runner.Lines().filter(c.error).size(), 1) << runner.Log();
    EXPECT_EQ(testsupport::ReadFile(target), QByteArray("old"));
    ASSERT_TRUE(QFileInfo::exists(part));
    EXPECT_EQ(testsupport::ReadFile(part), content.left(c.arrived));
    EXPECT_EQ(runner.localNameAfter, target);

    // The resume continues the .part and renames it over the target.
    server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
    // For the first case this is "REST 59", and the server then sends the remaining 99941 bytes.
    server.Expect(QStringLiteral("REST %1").arg(c.arrived), "350 Restarting.\r\n");
    server.Expect(
        QStringLiteral("RETR f.bin"),
        ScriptedReply("150 Opening.\r\n").DataSend(content.mid(c.arrived)).Send("226 Done.\r\n"));
    EXPECT_EQ(runner.Retrieve(QStringLiteral("f.bin"), target, true, content.size()), ftpResultOk)
        << runner.Log();
    EXPECT_EQ(testsupport::ReadFile(target), content);
    // After the resume the .part is gone and only the completed target remains.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("f.bin")});
  }
  ExpectNoSurprises();
}

TEST_F(SessionTransfer, ARefusedDownloadCreatesAndChangesNothing) {
  const QString existing = LocalPath(QStringLiteral("keep.bin"));
  ASSERT_TRUE(testsupport::WriteFile(existing, "precious"));
  const QDateTime modified = QFileInfo(existing).lastModified();
  // Both a fresh download and a resume, against an existing name and a new one.
  for (const bool resume : {false, true}) {
    SCOPED_TRACE(resume);
    for (const QString& name : {QStringLiteral("keep.bin"), QStringLiteral("new.bin")}) {
      server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
      // Only a resume of the existing file sends REST. Its offset is 8, the length of "precious";
      // the new file has no local bytes to continue.
      if (resume && name == QLatin1String("keep.bin"))
        server.Expect(QStringLiteral("REST 8"), "350 Restarting.\r\n");
      server.Expect(QStringLiteral("RETR"), "550 Permission denied.\r\n");
      EXPECT_EQ(runner.Retrieve(name, LocalPath(name), resume, 100), ftpResultFailed);
      EXPECT_EQ(runner.error, QStringLiteral("550 Permission denied."));
    }
  }
  // The refused RETR must leave the existing file's content and modification time alone, and
  // create neither new.bin nor a .part.
  EXPECT_EQ(testsupport::ReadFile(existing), QByteArray("precious"));
  EXPECT_EQ(QFileInfo(existing).lastModified(), modified);
  EXPECT_EQ(Files(), QStringList{QStringLiteral("keep.bin")});
  ExpectNoSurprises();
}

// "Resume" on an existing file: it is the beginning of the download.
TEST_F(SessionTransfer, AResumedTargetIsContinuedInPlace) {
  const QByteArray content = Pattern(50000);
  const QString target = LocalPath(QStringLiteral("f.bin"));
  // The target itself holds 12345 bytes, so the resume continues it and sends REST 12345.
  ASSERT_TRUE(testsupport::WriteFile(target, content.left(12345)));
  // A failed resume puts the file back under its name, with what came.
  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  server.Expect(QStringLiteral("REST 12345"), "350 Restarting.\r\n");
  server.Expect(QStringLiteral("RETR f.bin"), ScriptedReply("150 Opening.\r\n")
                                                  .DataSend(content.mid(12345, 10000))
                                                  .Delay(200)
                                                  .Send("426 Broken.\r\n"));
  EXPECT_EQ(runner.Retrieve(QStringLiteral("f.bin"), target, true, content.size()),
            ftpResultFailed);
  // 12345 existing bytes plus 10000 received make 22345, kept under the target's own name.
  EXPECT_EQ(testsupport::ReadFile(target), content.left(22345));
  EXPECT_EQ(Files(), QStringList{QStringLiteral("f.bin")});

  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  // The second resume starts at 22345, the size left by the failed one.
  server.Expect(QStringLiteral("REST 22345"), "350 Restarting.\r\n");
  server.Expect(
      QStringLiteral("RETR f.bin"),
      ScriptedReply("150 Opening.\r\n").DataSend(content.mid(22345)).Send("226 Done.\r\n"));
  EXPECT_EQ(runner.Retrieve(QStringLiteral("f.bin"), target, true, content.size()), ftpResultOk)
      << runner.Log();
  EXPECT_EQ(testsupport::ReadFile(target), content);
  EXPECT_EQ(Files(), QStringList{QStringLiteral("f.bin")});
  ExpectNoSurprises();
}

// A name of 255 bytes has no room for ".part": a short hidden name stands in.
TEST_F(SessionTransfer, ALongNameDownloadsThroughAHiddenPart) {
  // 251 letters plus ".bin" make 255 characters, so appending ".part" would exceed that length.
  const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".bin");
  const QString target = LocalPath(name);
  const QByteArray content = Pattern(30000);
  ExpectRetr(name,
             ScriptedReply("150 Opening.\r\n").DataSend(content.left(100)).Send("226 Ok\r\n"));
  // Only 100 of 30000 bytes arrive, so the download fails and leaves its partial file.
  EXPECT_EQ(runner.Retrieve(name, target, false, content.size()), ftpResultFailed);
  const QString part = PartFileName(target);
  // The partial file is the one name PartFileName derives, and it is the only file in the
  // directory.
  EXPECT_EQ(Files(), QStringList{QFileInfo(part).fileName()});
  EXPECT_TRUE(QFileInfo(part).fileName().startsWith(QLatin1Char('.')));

  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  // The resume finds those 100 bytes under the hidden name and continues from there.
  server.Expect(QStringLiteral("REST 100"), "350 Restarting.\r\n");
  server.Expect(QStringLiteral("RETR ") + name,
                ScriptedReply("150 Opening.\r\n").DataSend(content.mid(100)).Send("226 Ok\r\n"));
  EXPECT_EQ(runner.Retrieve(name, target, true, content.size()), ftpResultOk) << runner.Log();
  EXPECT_EQ(testsupport::ReadFile(target), content);
  EXPECT_EQ(Files(), QStringList{name});
  ExpectNoSurprises();
}

// A full disk (a file size limit here): the system's reason, the target untouched, no empty
// .part left behind.
TEST_F(SessionTransfer, AFullDiskFailsWithTheSystemsReason) {
  const QString target = LocalPath(QStringLiteral("f.bin"));
  ASSERT_TRUE(testsupport::WriteFile(target, "old"));
  ExpectRetr(QStringLiteral("f.bin"),
             ScriptedReply("150 Opening.\r\n").DataSend(Pattern(300000)).Send("226 Done.\r\n"));
  // The original limit is saved so it can be restored right after the download, before any check
  // can end the test.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
  // process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved;
  // Files this process writes may now grow to at most 50000 bytes, while the server sends 300000.
  limit.rlim_cur = 50000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const quint8 result = runner.Retrieve(QStringLiteral("f.bin"), target, false, 300000);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result, ftpResultFailed);
  // The error names the .part path, since that is the file being written.
  EXPECT_TRUE(runner.error.contains(QStringLiteral("Error writing local file ") + target +
                                    QStringLiteral(".part: File too large")))
      << runner.error.toStdString();
  EXPECT_EQ(testsupport::ReadFile(target), QByteArray("old"));
  // The .part keeps the 50000 bytes written before the limit was hit.
  EXPECT_EQ(QFileInfo(target + QStringLiteral(".part")).size(), 50000);
  ExpectNoSurprises();
}

TEST_F(SessionTransfer, TextDownloadsStartAgainInsteadOfResuming) {
  // Switches the session to text type before this download.
  ASSERT_TRUE(runner.Run([](TFtpSession& s) { s.SetType(false); }));
  const QString target = LocalPath(QStringLiteral("t.txt"));
  // A .part already exists, and Retrieve is asked to resume.
  ASSERT_TRUE(testsupport::WriteFile(target + QStringLiteral(".part"), "a\n"));
  ExpectRetr(QStringLiteral("t.txt"),
             ScriptedReply("150 Opening.\r\n").DataSend("a\r\nb\r\n").Send("226 Done.\r\n"));
  EXPECT_EQ(runner.Retrieve(QStringLiteral("t.txt"), target, true, 999), ftpResultOk)
      << runner.Log();
  // The old "a\n" is not kept and the CRLF line ends become LF. No REST was expected by the
  // script, so the download started from zero.
  EXPECT_EQ(testsupport::ReadFile(target), QByteArray("a\nb\n"));
  EXPECT_TRUE(runner.Lines().contains(
      QStringLiteral("! Text transfers cannot resume; starting again from the beginning")))
      << runner.Log();
  EXPECT_EQ(Files(), QStringList{QStringLiteral("t.txt")});
  ExpectNoSurprises();
}

// With VerifyHashes the server's checksum must match the file before it takes its place.
TEST(SessionHash, DownloadsAreComparedWithTheServersChecksum) {
  ScriptedFtpServer server;
  server.AnswerLogins();
  // FEAT lists HASH with SHA-256 marked by an asterisk among the algorithms.
  server.Expect(QStringLiteral("FEAT"),
                "211-Features:\r\n EPSV\r\n HASH SHA-256*;SHA-1;MD5\r\n XMD5\r\n211 End\r\n");
  SessionRunner runner;
  ASSERT_TRUE(runner.Login(server.Port(), QStringLiteral("bob"), QStringLiteral("pw"), true))
      << runner.Log();
  ASSERT_TRUE(runner.Run([](TFtpSession& s) {
    s.VerifyHashes = true;
    // Keeps data connections on PASV, which the script expects even though FEAT lists EPSV.
    s.Engine().UseEpsv = false;
  }));
  auto dir = testsupport::MakeTempDir();
  const QString target = dir->filePath(QStringLiteral("f.bin"));
  const QByteArray content = Pattern(10000);
  // Hex SHA-256 of the full 10000 bytes. The server's replies quote it for the range 0-9999.
  const QByteArray sum = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
  struct Case {
    const char* name;
    QByteArray sent;
    QByteArray hashReply;
    quint8 result;
    QByteArray after;
  };
  // The "differs" data has the expected length of 10000 but shifted bytes, so only the checksum
  // can catch it. A refused HASH leaves the download accepted unchecked.
  const QList<Case> cases{
      {"matches", content, "213 SHA-256 0-9999 " + sum + " f.bin\r\n", ftpResultOk, content},
      {"differs", Pattern(10001).right(10000), "213 SHA-256 0-9999 " + sum + " f.bin\r\n",
       ftpResultFailed, "old"},
      {"refused", content, "502 Not now.\r\n", ftpResultOk, content},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(testsupport::WriteFile(target, "old"));
    server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
    server.Expect(QStringLiteral("RETR f.bin"),
                  ScriptedReply("150 Opening.\r\n").DataSend(c.sent).Send("226 Done.\r\n"));
    // The algorithm is selected with OPTS before HASH is asked.
    server.Expect(QStringLiteral("OPTS HASH SHA-256"), "200 SHA-256 selected.\r\n");
    server.Expect(QStringLiteral("HASH f.bin"), c.hashReply);
    EXPECT_EQ(runner.Retrieve(QStringLiteral("f.bin"), target, false, content.size()), c.result)
        << runner.Log();
    EXPECT_EQ(testsupport::ReadFile(target), c.after);
    // No .part remains in any case, including a mismatch, where the target keeps "old".
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part")));
    if (c.result == ftpResultFailed) {
      EXPECT_TRUE(runner.error.startsWith(QStringLiteral("Checksum mismatch for f.bin: SHA-256")))
          << runner.error.toStdString();
    }
  }
  EXPECT_TRUE(server.Unexpected().isEmpty())
      << server.Unexpected().join(QLatin1Char('|')).toStdString();
}

}  // namespace
