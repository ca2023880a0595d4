// A folder listing through the background client is bounded: a server that lists without
// end fails the request with the figure, the caller's list stays as it was and the connection
// goes on; a line too long for any listing, or one that cannot be read, gives no entry and
// is reported.
#include <gtest/gtest.h>

#include "ClientHarness.h"
#include "core/ftp/FTPListItems.h"
#include "support/ScriptedFtpServer.h"

using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

const QByteArray kPasv = "227 Entering Passive Mode ({PASV}).\r\n";

class ClientListingLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    server.AnswerLogins();
    server.Always("CWD", "250 Ok.\r\n");
    server.Always("PWD", "257 \"/\"\r\n");
    h.PointAt(server.Port());
    h.client->MaxListingMiB = 2;
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
    ASSERT_EQ(h.client->LastResult, ftpResultOk) << Log();
  }
  bool List(TFTPListItems& items) {
    h.client->ListItems = &items;
    h.client->HostDirName = QStringLiteral("/pub");
    return h.Run(&TThreadedFTPClient::GetListItems, 20000);
  }
  std::string Log() const { return h.lines.join('\n').toStdString(); }
  ScriptedFtpServer server;
  ClientHarness h;
};

TEST_F(ClientListingLimit, AnEndlessListingFailsWithTheFigureAndTheNextOneWorks) {
  server.Expect("PASV", kPasv);
  server.Expect("LIST", ScriptedReply("150 Here.\r\n")
                            .DataSendEndless("-rw-r--r-- 1 u g 5 Jan  1 10:00 again.txt\r\n")
                            .Send("426 Transfer aborted.\r\n"));
  TFTPListItems items;
  ASSERT_TRUE(List(items)) << Log();
  EXPECT_EQ(h.client->LastResult, ftpResultFailed);
  EXPECT_TRUE(h.client->LastError.contains(
      QStringLiteral("The listing is larger than 2 MiB; stopped reading")))
      << h.client->LastError.toStdString();
  EXPECT_EQ(items.Count(), 0) << "a listing that failed hands over no entries";

  server.Expect("PASV", kPasv);
  server.Expect("LIST", ScriptedReply("150 Here.\r\n")
                            .DataSend("-rw-r--r-- 1 u g 5 Jan  1 10:00 a.txt\r\n")
                            .Send("226 Done.\r\n"));
  ASSERT_TRUE(List(items)) << Log();
  EXPECT_EQ(h.client->LastResult, ftpResultOk) << Log();
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items[0]->Name, QStringLiteral("a.txt"));
}

TEST_F(ClientListingLimit, ALineTooLongForAnyListingIsSkippedAndReported) {
  const QByteArray good = "-rw-r--r-- 1 u g 5 Jan  1 10:00 a.txt\r\n";
  const QByteArray huge = "-rw-r--r-- 1 u g 5 Jan  1 10:00 " + QByteArray(100 * 1024, 'n');
  server.Expect("PASV", kPasv);
  server.Expect(
      "LIST",
      ScriptedReply("150 Here.\r\n").DataSend(good + huge + "\r\n" + good).Send("226 Done.\r\n"));
  TFTPListItems items;
  ASSERT_TRUE(List(items)) << Log();
  EXPECT_EQ(h.client->LastResult, ftpResultOk) << Log();
  EXPECT_EQ(items.Count(), 2);
  EXPECT_TRUE(
      h.lines.contains(QStringLiteral("! 1 line(s) of the listing longer than 64 KiB skipped")))
      << Log();
  // The raw view keeps the three lines, the long one cut.
  const QStringList raw = items.RawLines();
  ASSERT_EQ(raw.size(), 3);
  EXPECT_EQ(raw.at(1).size(), 64 * 1024);
}

// Unreadable lines cost only themselves; the log counts them with the right number, and a
// clean listing says nothing.
TEST_F(ClientListingLimit, UnreadableLinesAreCountedInTheLog) {
  const QByteArray good = "-rw-r--r-- 1 u g 5 Jan  1 10:00 a.txt\r\n";
  const QByteArray bad = "-rw-r--r-- 1 u g 5 Jan  1 1x:00 bad.txt\r\n";
  struct Case {
    QByteArray listing;
    int entries;
    QString line;  // empty: no such line
  };
  const Case cases[] = {
      {bad + good, 1, QStringLiteral("~ 1 listing line could not be read; see FTP Raw List")},
      {good + bad + bad + bad + good, 2,
       QStringLiteral("~ 3 listing lines could not be read; see FTP Raw List")},
      {good + good, 2, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listing.toStdString());
    h.lines.clear();
    server.Expect("PASV", kPasv);
    server.Expect("LIST", ScriptedReply("150 Here.\r\n").DataSend(c.listing).Send("226 Done.\r\n"));
    TFTPListItems items;
    ASSERT_TRUE(List(items)) << Log();
    EXPECT_EQ(h.client->LastResult, ftpResultOk) << Log();
    EXPECT_EQ(items.Count(), c.entries);
    const QStringList counted = h.lines.filter(QStringLiteral("listing line"), Qt::CaseSensitive);
    EXPECT_EQ(counted, c.line.isEmpty() ? QStringList() : QStringList{c.line}) << Log();
  }
}

}  // namespace
