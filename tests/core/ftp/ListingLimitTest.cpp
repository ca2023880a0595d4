// A listing that never ends: the engine stops at its limit with the figure in the error, cuts
// the data connection and stays usable; read through TListingReader, the memory stays far
// below the limit even for one line that never ends.
#include <gtest/gtest.h>

#include <QFile>
#include <QIODevice>

#include "core/ftp/EngineRecorder.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/ListingReader.h"
#include "support/ScriptedFtpServer.h"

using enginetest::EngineRecorder;
using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

constexpr qint64 kMiB = 1024 * 1024;
const QByteArray kPasv = "227 Entering Passive Mode ({PASV}).\r\n";

// Counts what the engine hands over and keeps nothing.
class CountingSink : public QIODevice {
 public:
  CountingSink() { open(QIODevice::WriteOnly); }
  bool isSequential() const override { return true; }
  qint64 count = 0;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 size) override {
    count += size;
    return size;
  }
};

// The process's resident memory now, in bytes; -1 when /proc cannot tell.
qint64 ResidentBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("VmRSS:")) continue;
    const QByteArray kb = line.mid(6).trimmed().split(' ').value(0);
    return kb.toLongLong() * 1024;
  }
  return -1;
}

int RunRequest(EngineRecorder& r, void (TCustomFtpClientEx::*op)(), int timeoutMs = 30000) {
  const int before = static_cast<int>(r.done.size());
  (r.engine.*op)();
  if (!r.WaitDone(before + 1, timeoutMs)) return -1;
  return r.done.last().error;
}

class ListingLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(r.Open(server.Port()));
    r.engine.SetPassive(true);
  }
  QString Log() const { return r.display.join(QLatin1Char('\n')); }

  ScriptedFtpServer server;
  EngineRecorder r;
};

TEST_F(ListingLimit, AnEndlessListingFailsAtTheLimitAndTheConnectionGoesOn) {
  struct Case {
    const char* name;
    void (TCustomFtpClientEx::*op)();
    bool mlsd;
    QString command;
    QByteArray line;
    QByteArray afterCut;  // what the server says once the client cut the connection
  };
  const QList<Case> cases{
      {"LIST", &TCustomFtpClientEx::DirAsync, false, QStringLiteral("LIST -a"),
       "-rw-r--r-- 1 u g 5 Jan  1 10:00 a.txt\r\n", "426 Connection closed; aborted.\r\n"},
      {"MLSD answered 226", &TCustomFtpClientEx::DirAsync, true, QStringLiteral("MLSD"),
       "type=file;size=5;modify=20240101100000; a.txt\r\n", "226 Transfer complete.\r\n"},
      {"NLST", &TCustomFtpClientEx::LsAsync, false, QStringLiteral("NLST -a"), "a.txt\r\n",
       "426 Connection closed; aborted.\r\n"},
  };
  r.engine.MaxListingBytes = 8 * kMiB;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.display.clear();
    server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
    server.Expect(c.command,
                  ScriptedReply("150 Here it comes.\r\n").DataSendEndless(c.line).Send(c.afterCut));
    CountingSink sink;
    r.engine.UseMlsd = c.mlsd;
    r.engine.SetLocalStream(&sink);
    EXPECT_EQ(RunRequest(r, c.op), 426) << Log().toStdString();
    r.engine.SetLocalStream(nullptr);
    r.engine.UseMlsd = false;

    EXPECT_EQ(r.engine.ErrorMessage(),
              QStringLiteral("426 The listing is larger than 8 MiB; stopped reading"));
    EXPECT_EQ(
        r.DisplayWithPrefix(QStringLiteral("! The listing is larger than 8 MiB; stopped reading"))
            .size(),
        1)
        << Log().toStdString();
    EXPECT_EQ(sink.count, 8 * kMiB) << "the limit's bytes, not one more";

    // The replies stayed in step: the next command gets its own answer.
    server.Expect(QStringLiteral("PWD"), ScriptedReply("257 \"/pub\" is the current folder.\r\n"));
    EXPECT_EQ(RunRequest(r, &TCustomFtpClientEx::PwdAsync), 0) << Log().toStdString();
    EXPECT_EQ(r.engine.DirResult, QStringLiteral("/pub"));
  }
  EXPECT_TRUE(server.Unexpected().isEmpty())
      << server.Unexpected().join(QLatin1Char('|')).toStdString();
}

TEST(ListingLimitText, GivesTheFigureInMiBWhenItIsWhole) {
  EXPECT_EQ(TCustomFtpClientEx::ListingTooLarge(TCustomFtpClientEx::kDefaultMaxListingBytes),
            QStringLiteral("The listing is larger than 512 MiB; stopped reading"));
  EXPECT_EQ(TCustomFtpClientEx::ListingTooLarge(1000),
            QStringLiteral("The listing is larger than 1000 bytes; stopped reading"));
}

// The hostile case for holding only the unfinished line: one line that never ends. 64 MiB go
// through the engine; the process grows by well under half of that while they do.
TEST_F(ListingLimit, OneLineThatNeverEndsKeepsTheMemoryFlat) {
  const qint64 limit = 64 * kMiB;
  r.engine.MaxListingBytes = limit;
  server.Expect(QStringLiteral("PASV"), ScriptedReply(kPasv));
  server.Expect(QStringLiteral("LIST"), ScriptedReply("150 Here it comes.\r\n")
                                            .DataSendEndless(QByteArray(4096, 'x'))
                                            .Send("426 Connection closed; aborted.\r\n"));
  TFTPListItems items;
  TListingReader reader(TListingReader::TFormat::List, items);
  r.engine.SetLocalStream(&reader);
  const qint64 before = ResidentBytes();
  ASSERT_GT(before, 0) << "/proc/self/status has no VmRSS";
  qint64 peak = before;
  r.engine.OnProgress = [&peak](TCustomFtpClientEx*, qint64, bool&) {
    peak = std::max(peak, ResidentBytes());
  };
  EXPECT_EQ(RunRequest(r, &TCustomFtpClientEx::DirAsync), 426) << Log().toStdString();
  r.engine.SetLocalStream(nullptr);
  r.engine.OnProgress = nullptr;

  EXPECT_EQ(r.engine.ByteCount, limit) << "the whole limit must have been read";
  // What the socket buffers hold at once (a few MiB on a busy machine, in the kernel, the
  // socket and the engine) is no fault; a copy of the listing would be 64 MiB.
  EXPECT_LT(peak - before, 32 * kMiB) << "grew from " << before << " to " << peak;
  reader.Finish();
  EXPECT_EQ(items.Count(), 0);
  EXPECT_EQ(reader.LongLines(), 1);
  EXPECT_LE(items.RawListing().size(), TListingReader::kMaxLineBytes);
}

}  // namespace
