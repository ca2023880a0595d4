// Folders of servers that announce MLST are listed with MLSD (exact sizes, UTC times, types);
// a server that refuses MLSD is listed with LIST from then on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ClientHarness.h"
#include "core/client/FtpSession.h"
#include "core/ftp/FTPListItems.h"
#include "support/PyFtpdServer.h"
#include "support/ScriptedFtpServer.h"

using testsupport::PyFtpdServer;
using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

// Linear search that returns the first item with exactly this name, or nullptr when none matches.
const TFTPListItem* Find(const TFTPListItems& items, const QString& name) {
  for (int i = 0; i < items.Count(); ++i) {
    if (items.Items(i)->Name == name) return items.Items(i);
  }
  return nullptr;
}

class ClientMachineListing : public ::testing::Test {
 protected:
  // The MLST line stars type, size, modify and UNIX.mode, so the server sends every fact the
  // client reads by default. That means no OPTS MLST is needed here.
  void SetUp() override {
    // Before the standing login answers, whose FEAT lists nothing.
    server.Always("FEAT",
                  "211-Features:\r\n MLST type*;size*;modify*;UNIX.mode*;\r\n"
                  " UTF8\r\n211 End\r\n");
    server.AnswerLogins();
    // The server announces UTF8, so the client's OPTS UTF8 gets an answer.
    server.Always("OPTS UTF8", "200 Ok.\r\n");
    server.Always("CWD", "250 Ok.\r\n");
    server.Always("PWD", "257 \"/\"\r\n");
    h.PointAt(server.Port());
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
    ASSERT_EQ(h.client->LastResult, ftpResultOk) << Log();
  }
  // True only if the request reached its done event and ended Ok.
  bool List(const QString& folder, TFTPListItems& items) {
    h.client->ListItems = &items;
    h.client->HostDirName = folder;
    return h.Run(&TThreadedFTPClient::GetListItems) && h.client->LastResult == ftpResultOk;
  }
  std::string Log() const { return h.lines.join('\n').toStdString(); }
  ScriptedFtpServer server;
  ClientHarness h;
};

TEST_F(ClientMachineListing, ListsWithMlsdWhenAnnounced) {
  // The cdir and pdir entries for "." and ".." are dropped, leaving 2 items. The file's size is 6
  // GiB, beyond 32 bits, and mode 0640 becomes "-rw-r-----" (6 = rw-, 4 = r--, 0 = ---).
  const QByteArray listing =
      "type=cdir;modify=20240101000000; .\r\n"
      "type=pdir;modify=20240101000000; ..\r\n"
      "type=file;size=6442450944;modify=20240315123000;UNIX.mode=0640; big image.iso\r\n"
      "type=dir;modify=20230101080000;UNIX.mode=0755; sub\r\n";
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect("MLSD", ScriptedReply("150 Here.\r\n").DataSend(listing).Send("226 Done.\r\n"));
  // Its MLSD has not shown a link yet, so LIST tells whether "sub" is one.
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect("LIST", ScriptedReply("150 Here.\r\n")
                            .DataSend("drwxr-xr-x   2 u g  4096 Jan 01  2023 sub\r\n")
                            .Send("226 Done.\r\n"));
  TFTPListItems items;
  ASSERT_TRUE(List("/", items)) << Log();
  EXPECT_EQ(items.Count(), 2) << Log();
  const TFTPListItem* big = Find(items, "big image.iso");
  ASSERT_NE(big, nullptr) << Log();
  EXPECT_TRUE(big->IsFile);
  EXPECT_EQ(big->Size, 6442450944LL);
  EXPECT_EQ(big->Permissions, "-rw-r-----");
  const TFTPListItem* sub = Find(items, "sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_FALSE(sub->IsFile);
  // MLSD gave no size for the folder, and a folder reports -1.
  EXPECT_EQ(sub->Size, -1);
  EXPECT_TRUE(server.Unexpected().isEmpty()) << server.Unexpected().join('|').toStdString();
  EXPECT_TRUE(h.lines.contains("> MLSD")) << Log();
}

TEST_F(ClientMachineListing, FolderLinksHiddenByMlsdAreTakenFromList) {
  // A server that follows links in MLSD shows a folder link as a folder; a recursive delete
  // through it would reach the link's target. LIST names it a link.
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  // MLSD shows both entries as folders; only the LIST that follows tells them apart.
  server.Expect("MLSD", ScriptedReply("150 Here.\r\n")
                            .DataSend("type=dir;modify=20230101080000; real\r\n"
                                      "type=dir;modify=20230101080000; todir\r\n")
                            .Send("226 Done.\r\n"));
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Expect("LIST", ScriptedReply("150 Here.\r\n")
                            .DataSend("drwxr-xr-x   2 u g  4096 Jan 01  2023 real\r\n"
                                      "lrwxrwxrwx   1 u g     4 Jan 01  2023 todir -> real\r\n")
                            .Send("226 Done.\r\n"));
  TFTPListItems items;
  ASSERT_TRUE(List("/", items)) << Log();
  const TFTPListItem* link = Find(items, "todir");
  ASSERT_NE(link, nullptr) << Log();
  EXPECT_TRUE(link->IsLink);
  EXPECT_FALSE(link->IsFile);  // the probe went into it
  EXPECT_FALSE(Find(items, "real")->IsLink);

  // Once its MLSD has named a link, MLSD alone is trusted.
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  // This listing names "ln" as a link through the OS.unix=slink type, so the two listings after it
  // need no LIST probe.
  server.Expect("MLSD", ScriptedReply("150 Here.\r\n")
                            .DataSend("type=dir;modify=20230101080000; d\r\n"
                                      "type=OS.unix=slink:/d; ln\r\n")
                            .Send("226 Done.\r\n"));
  for (int i = 0; i < 2; ++i) {
    server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
    server.Expect("MLSD", ScriptedReply("150 Here.\r\n")
                              .DataSend("type=dir;modify=20230101080000; d\r\n")
                              .Send("226 Done.\r\n"));
  }
  // Three listings use up the one MLSD that named a link plus the two that follow. Only the first
  // listing of this test sent LIST.
  for (int i = 0; i < 3; ++i) {
    TFTPListItems more;
    ASSERT_TRUE(List("/", more)) << Log();
  }
  EXPECT_EQ(server.Received().filter("LIST").size(), 1) << Log();
  // No queued reply is left over, so the client sent no fewer commands than scripted.
  EXPECT_EQ(server.PendingExpectations(), 0);
  EXPECT_TRUE(server.Unexpected().isEmpty()) << server.Unexpected().join('|').toStdString();
}

TEST_F(ClientMachineListing, AServerThatRefusesMlsdIsListedWithListFromThenOn) {
  server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  // The refusal makes the client fall back to LIST within the same request. The second listing
  // goes straight to LIST, so MLSD is received exactly once.
  server.Expect("MLSD", "500 Unknown command.\r\n");
  for (int i = 0; i < 2; ++i) {
    server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
    server.Expect("LIST", ScriptedReply("150 Here.\r\n")
                              .DataSend("-rw-r--r--   1 u g  12 Jan 01  2024 a.txt\r\n")
                              .Send("226 Done.\r\n"));
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    TFTPListItems items;
    ASSERT_TRUE(List("/", items)) << Log();
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items.Items(0)->Name, "a.txt");
    EXPECT_EQ(items.Items(0)->Size, 12);
  }
  EXPECT_EQ(server.Received().filter("MLSD").size(), 1);
  EXPECT_EQ(server.PendingExpectations(), 0);
  EXPECT_TRUE(server.Unexpected().isEmpty()) << server.Unexpected().join('|').toStdString();
}

// MlstFactsToAsk takes the fact list from FEAT's MLST line and returns the argument for OPTS MLST.
// It returns the wanted facts the server offers, all of them and in a fixed order, whenever any of
// them is not starred (not sent by default). It returns empty when every offered wanted fact is
// starred or nothing is offered. The capitalized case shows that names match regardless of case,
// and that unwanted facts such as perm are left out.
TEST(ClientMachineListingFacts, AsksForTheFactsItReadsWhenTheServerDoesNotSendThem) {
  const struct {
    const char* offered;
    const char* ask;
  } cases[] = {
      // pyftpdlib: permissions and owners only when asked.
      {"type*;perm*;size*;modify*;unique*;unix.mode;unix.uid;unix.gid;",
       "type;size;modify;unix.mode;unix.uid;unix.gid;"},
      {"type*;size*;modify*;UNIX.mode*;", ""},  // everything wanted is sent already
      {"Type*;Size*;Modify*;Perm*;", ""},       // nothing more to ask for
      {"type;size;modify;", "type;size;modify;"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TFtpSession::MlstFactsToAsk(QString::fromLatin1(c.offered)),
              QString::fromLatin1(c.ask))
        << c.offered;
  }
}

TEST(ClientMachineListingPyFtpd, ListsExactSizesAndKindsWithMlsd) {
  PyFtpdServer server;
  QString error;
  ASSERT_TRUE(server.Start(&error)) << error.toStdString();
  // Creates "data" and the subfolder "inner" that must list as a folder.
  QDir().mkpath(server.RootPath() + "/data/inner");
  {
    QFile file(server.RootPath() + "/data/sparse.bin");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 5 GiB + 3 = 5368709123 bytes, beyond 32 bits, so the listed size proves the 64-bit value
    // survived.
    ASSERT_TRUE(file.resize(5LL * 1024 * 1024 * 1024 + 3));  // sparse: no disk used
    // Owner read/write, group and others read only, which must list as "-rw-r--r--".
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                    QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther));
  }
  ClientHarness h;
  h.client->Endpoint.Host = QStringLiteral("127.0.0.1");
  h.client->Endpoint.Port = QString::number(server.Port());
  h.client->Endpoint.User = PyFtpdServer::User();
  h.client->Endpoint.Password = PyFtpdServer::Password();
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  ASSERT_EQ(h.client->LastResult, ftpResultOk);
  TFTPListItems items;
  h.client->ListItems = &items;
  h.client->HostDirName = "/data";
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetListItems));
  const std::string log = h.lines.join('\n').toStdString();
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << log;
  EXPECT_TRUE(h.lines.contains("> MLSD")) << log;
  // pyftpdlib leaves unix.mode, unix.uid and unix.gid unstarred, so the client asks for its full
  // set of facts, as in the first MlstFactsToAsk case.
  EXPECT_TRUE(h.lines.contains("> OPTS MLST type;size;modify;unix.mode;unix.uid;unix.gid;")) << log;
  const TFTPListItem* sparse = Find(items, "sparse.bin");
  ASSERT_NE(sparse, nullptr) << log;
  EXPECT_EQ(sparse->Size, 5LL * 1024 * 1024 * 1024 + 3);
  EXPECT_TRUE(sparse->IsFile);
  EXPECT_EQ(sparse->Permissions, "-rw-r--r--");
  const TFTPListItem* inner = Find(items, "inner");
  ASSERT_NE(inner, nullptr) << log;
  EXPECT_FALSE(inner->IsFile);
  // The raw listing is what the server sent.
  EXPECT_TRUE(items.RawLines().join('\n').contains("sparse.bin")) << log;
}

}  // namespace
