// Items that keep the source's modification time: downloads set the local file's time (from
// the item, else MDTM), uploads send MFMT where the server's FEAT lists it. A time that cannot
// be set is a note, never a failed item.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "CarrierRun.h"
#include "RealServers.h"
#include "core/carrier/CarrierQueue.h"
#include "core/ftp/FTPListItem.h"
#include "core/settings/GlobalOptions.h"
#include "support/ScriptedFtpServer.h"

using namespace testsupport;
using namespace carriertest;

namespace {

// One carrier, no retries, and every log line kept in order, so that each case's MDTM and MFMT
// commands and its notes can be counted exactly. The options member is declared before the queue,
// so it is already built when the queue's initializer takes it.
struct TimedQueue {
  TGlobalOptions options;
  TCarrierQueue queue{[] { return std::make_unique<TThreadedFTPCarrier>(); }, options};
  QStringList lines;
  TimedQueue() {
    options.QueueRetries = 0;
    queue.SetMaxCarrier(1);
    // The item argument is ignored, so the lines of every item land in one list that LinesWith
    // searches.
    queue.OnLogLine = [this](const TFTPCarryItem*, const QString& line) { lines << line; };
  }
  // The destructor body runs before the members are destroyed, so the queue shuts down while the
  // options it was given still exist.
  ~TimedQueue() { queue.Shutdown(5000); }
  // Runs until nothing is queued or running; explored items are carried too.
  bool Drain(int timeoutMs = 30000) {
    queue.RunQueue();
    // An empty queue alone is not enough, because an item taken from the queue may still be
    // running; both conditions must hold before the drain ends.
    return Pump([this] { return queue.Queue().empty() && queue.RunningCount() == 0; }, timeoutMs);
  }
  std::string Log() const { return lines.join('\n').toStdString(); }
  // Counts lines, not occurrences: a line holding the text twice still adds one.
  int LinesWith(const QString& text) const {
    int n = 0;
    for (const QString& line : lines) n += line.contains(text) ? 1 : 0;
    return n;
  }
};

// Qt reads an ISO text with no zone as local time; setTimeSpec keeps the same date and clock
// fields and marks them UTC, so "2021-03-04T05:06:07" means 05:06:07 UTC on any machine.
QDateTime Utc(const char* text) {
  QDateTime time = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
  time.setTimeSpec(Qt::UTC);
  return time;
}

// setFileTime needs an open file, so the file is opened read-write first; if the open fails, no
// time is set and false is returned.
bool SetTime(const QString& path, const QDateTime& time) {
  QFile file(path);
  return file.open(QIODevice::ReadWrite) &&
         file.setFileTime(time, QFileDevice::FileModificationTime);
}

// Converted to UTC so that its value and the times built by Utc are in the same zone.
QDateTime TimeOf(const QString& path) {
  return QFileInfo(path).lastModified().toUTC();
}

// Each Always answer holds for every time that command arrives. Only the MDTM reply changes
// between cases. RETR sends "data" over the data connection between its 150 and 226 replies.
void ScriptDownload(ScriptedFtpServer& server, const char* mdtm) {
  server.AnswerLogins();
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
  server.Always("MDTM", mdtm);
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Always("RETR", ScriptedReply("150 Sending.\r\n").DataSend("data").Send("226 Ok.\r\n"));
}

}  // namespace

// The cases run from most to least exact. "exact listing" has Second precision, so no MDTM is sent
// and the listed 05:06:07 is set. With a Minute listing MDTM is asked: its 03:04:05.123 gives
// 03:04:05 exactly, and a 550 falls back to the listed 09:10:00. With no listed time and a 502,
// the file keeps its download time and gets one note.
TEST(CarrierKeepTime, DownloadsTakeTheItemsExactTimeElseTheServersElseTheListedSpan) {
  const QDateTime listed = Utc("2021-03-04T05:06:07");
  const QDateTime fromMdtm = Utc("2020-01-02T03:04:05");
  const QDateTime minute = Utc("2022-07-08T09:10:00");
  struct Case {
    const char* what;
    bool keepTime;
    TListedTimePrecision precision;
    QDateTime itemTime;
    const char* mdtm;
    std::optional<QDateTime> expected;  // none: the file keeps the time of its download
    bool asksMdtm;
  };
  const Case cases[] = {
      {"exact listing", true, TListedTimePrecision::Second, listed, "213 20200102030405\r\n",
       listed, false},
      {"no listed time", true, TListedTimePrecision::None, QDateTime(), "213 20200102030405\r\n",
       fromMdtm, true},
      {"minute, MDTM exact", true, TListedTimePrecision::Minute, minute,
       "213 20200102030405.123\r\n", fromMdtm, true},
      {"minute, MDTM refused", true, TListedTimePrecision::Minute, minute, "550 Not allowed.\r\n",
       minute, true},
      {"nothing known", true, TListedTimePrecision::None, QDateTime(), "502 No MDTM.\r\n",
       std::nullopt, true},
      {"without KeepTime", false, TListedTimePrecision::Second, listed, "213 20200102030405\r\n",
       std::nullopt, false},
  };
  // Every case builds its own server, folder and queue, so the received commands and log lines
  // belong to that case alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedFtpServer server;
    ScriptDownload(server, c.mdtm);
    auto local = MakeTempDir("carrier-keeptime");
    TimedQueue q;
    auto item = ScriptedItem(server, "t.bin", local->path());
    item->KeepTime = c.keepTime;
    item->SourceTimePrecision = quint8(c.precision);
    // An invalid item time leaves SourceTime untouched. toSecsSinceEpoch drops the milliseconds.
    if (c.itemTime.isValid()) item->SourceTime = c.itemTime.toSecsSinceEpoch();
    // This is the lower bound for the cases with no expected time. A file that kept its download
    // time is no older than this, while every time in the cases lies years earlier.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    q.queue.AddItem(std::move(item));
    ASSERT_TRUE(q.Drain()) << q.Log();
    ASSERT_EQ(q.queue.Success().size(), 1u) << q.Log();
    const QString path = local->filePath("t.bin");
    EXPECT_EQ(ReadFile(path), "data");
    if (c.expected)
      EXPECT_EQ(TimeOf(path), *c.expected) << q.Log();
    else
      EXPECT_GE(TimeOf(path), before) << q.Log();
    bool askedMdtm = false;
    // The prefix check catches an MDTM for this item's path whatever follows it on the line.
    for (const QString& line : server.Received()) askedMdtm |= line.startsWith("MDTM /p/t.bin");
    EXPECT_EQ(askedMdtm, c.asksMdtm);
    // The note comes only when KeepTime is on and no time was found. For example, "nothing known"
    // gives one note, while "without KeepTime" gives none even though it has no expected time
    // either.
    EXPECT_EQ(q.LinesWith("did not tell the file's time"), c.keepTime && !c.expected ? 1 : 0)
        << q.Log();
  }
}

TEST(CarrierKeepTime, UploadsSendMfmtOnlyWhereFeatListsItAndARefusalFailsNothing) {
  auto local = MakeTempDir("carrier-keeptime-up");
  ASSERT_TRUE(WriteFile(local->filePath("u.bin"), "payload"));
  ASSERT_TRUE(WriteFile(local->filePath("v.bin"), "more"));
  // Only u.bin gets a known time. v.bin keeps the time it was written at, so its MFMT is matched
  // by shape alone.
  ASSERT_TRUE(SetTime(local->filePath("u.bin"), Utc("2019-08-07T06:05:04")));
  struct Case {
    const char* what;
    const char* feat;
    const char* mfmt;
    bool sent;
    const char* note;  // the "~" line expected once, empty for none
  };
  const Case cases[] = {
      {"listed", "211-Features:\r\n MFMT\r\n SIZE\r\n211 End\r\n",
       "213 Modify=20190807060504; /up/u.bin\r\n", true, ""},
      {"listed, refused", "211-Features:\r\n MFMT\r\n211 End\r\n", "550 Not permitted.\r\n", true,
       "the server did not set the file's time: 550 Not permitted."},
      {"not listed", "211-Features:\r\n SIZE\r\n211 End\r\n", "213 Ok.\r\n", false,
       "The server offers no MFMT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedFtpServer server;
    server.Always("FEAT", c.feat);  // before AnswerLogins' own FEAT answer
    server.AnswerLogins();
    server.Always("CWD", "250 Ok.\r\n");
    server.Always("QUIT", "221 Bye.\r\n");
    // SIZE and MDTM answer 550 for every path, as if nothing existed under /up/ yet.
    server.Always("SIZE", "550 No such file.\r\n");
    server.Always("MDTM", "550 No such file.\r\n");
    server.Always("MFMT", c.mfmt);
    server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
    server.Always("STOR", ScriptedReply("150 Send it.\r\n").DataReceive().Send("226 Ok.\r\n"));
    TimedQueue q;
    // Two items share the single carrier's session, so the counts at the end can tell a note given
    // once per session from one given once per item.
    for (const char* name : {"u.bin", "v.bin"}) {
      auto item = std::make_unique<TFTPCarryItem>();
      item->Direction = carryUpload;
      item->FileName = name;
      item->Destination.Host = "127.0.0.1";
      item->Destination.Port = QString::number(server.Port());
      item->Destination.User = "u";
      item->Destination.Password = "p";
      item->SrcPath = Slash(local->path());
      item->DestPath = "/up/";
      item->DestTransferType = ftpTypeBinary;
      item->FileSize = QFileInfo(local->filePath(name)).size();
      item->KeepTime = true;
      q.queue.AddItem(std::move(item));
    }
    ASSERT_TRUE(q.Drain()) << q.Log();
    // In the refused case both items still succeed: the refusal shows only as a note.
    EXPECT_EQ(q.queue.Success().size(), 2u) << q.Log();
    EXPECT_TRUE(q.queue.Fail().empty()) << q.Log();
    const QStringList received = server.Received();
    // The MFMT argument is u.bin's time as fourteen digits: 2019-08-07T06:05:04 UTC gives
    // 20190807060504.
    EXPECT_EQ(received.contains("MFMT 20190807060504 /up/u.bin"), c.sent)
        << received.join('\n').toStdString();
    EXPECT_EQ(received.filter(QRegularExpression("^MFMT \\d{14} /up/v\\.bin$")).size(),
              c.sent ? 1 : 0);
    // An empty note string means this case expects no note line.
    if (*c.note != '\0') {
      // Once a session for a missing MFMT; once an item for a refused one.
      EXPECT_EQ(q.LinesWith(c.note), c.sent ? 2 : 1) << q.Log();
    }
  }
}

// Folders explored with KeepTime hand it on; pyftpdlib's MLSD gives the time exactly, vsftpd's
// LIST only to the minute, so its files take MDTM's answer. Uploads keep their time where the
// server has MFMT (pyftpdlib) and are said not to where it has not (vsftpd).
TEST(CarrierKeepTimeRealServers, ExploredFoldersKeepTheirFilesTimesBothWays) {
  // The second file is set 400 days earlier, so each downloaded file must take its own time and
  // not one shared by the folder.
  const QDateTime remoteTime = Utc("2021-03-04T05:06:07");
  const QDateTime localTime = Utc("2018-11-12T13:14:15");
  ForEachServer([&](const Peer& peer) {
    ASSERT_TRUE(peer.Put("tree/a.bin", Pattern(3000, 1)));
    ASSERT_TRUE(peer.Put("tree/sub/b.bin", Pattern(10, 2)));
    ASSERT_TRUE(SetTime(peer.root + "/tree/a.bin", remoteTime));
    ASSERT_TRUE(SetTime(peer.root + "/tree/sub/b.bin", remoteTime.addDays(-400)));
    auto local = MakeTempDir("carrier-keeptime-real");
    {
      // Scoped so that the download's queue shuts down before the upload's queue is built.
      TimedQueue q;
      auto item = Download(peer, "/", "tree", local->path(), -1, true);
      item->KeepTime = true;
      q.queue.AddItem(std::move(item));
      ASSERT_TRUE(q.Drain()) << q.Log();
      ASSERT_TRUE(q.queue.Fail().empty()) << q.Log();
      EXPECT_EQ(TimeOf(local->filePath("tree/a.bin")), remoteTime) << q.Log();
      EXPECT_EQ(TimeOf(local->filePath("tree/sub/b.bin")), remoteTime.addDays(-400)) << q.Log();
    }
    ASSERT_TRUE(WriteFile(local->filePath("up/c.bin"), Pattern(500, 3)));
    ASSERT_TRUE(WriteFile(local->filePath("up/d.bin"), Pattern(50, 4)));
    ASSERT_TRUE(SetTime(local->filePath("up/c.bin"), localTime));
    ASSERT_TRUE(SetTime(local->filePath("up/d.bin"), localTime));
    TimedQueue q;
    auto item = Upload(peer, local->path(), "up", "/", true);
    item->KeepTime = true;
    q.queue.AddItem(std::move(item));
    ASSERT_TRUE(q.Drain()) << q.Log();
    ASSERT_TRUE(q.queue.Fail().empty()) << q.Log();
    EXPECT_EQ(ReadFile(peer.root + "/up/c.bin"), Pattern(500, 3));
    if (peer.name == "pyftpdlib") {
      EXPECT_EQ(TimeOf(peer.root + "/up/c.bin"), localTime) << q.Log();
      EXPECT_EQ(TimeOf(peer.root + "/up/d.bin"), localTime) << q.Log();
      EXPECT_EQ(q.LinesWith("offers no MFMT"), 0) << q.Log();
    } else {
      // Without MFMT the uploaded file keeps the time of its upload, which is later than the 2018
      // time of its source.
      EXPECT_GT(TimeOf(peer.root + "/up/c.bin"), localTime) << q.Log();
      // One carrier means one session, so the note comes once even though the folder holds two
      // files.
      EXPECT_EQ(q.LinesWith("offers no MFMT"), 1) << q.Log();
    }
  });
}
