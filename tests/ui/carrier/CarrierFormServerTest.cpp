// The carrier window on real carriers: pyftpdlib and vsftpd on 127.0.0.1, and a server that
// accepts and never answers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include "CarrierTestSupport.h"
#include "support/PyFtpdServer.h"
#include "support/TestPaths.h"
#include "support/VsftpdServer.h"

using namespace testsupport;

namespace {

std::unique_ptr<TFTPCarryItem> RealItem(const QString& path, const QString& name, bool folder,
                                        quint16 port, const QString& user, const QString& password,
                                        const QString& localFolder) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->IsFolder = folder ? 1 : 0;
  item->Direction = carryDownload;
  item->FileName = name;
  item->Source.Host = QStringLiteral("127.0.0.1");
  item->Source.Port = QString::number(port);
  item->Source.User = user;
  item->Source.Password = password;
  item->SrcPath = path;
  item->DestPath = localFolder + QDir::separator();
  item->SrcTransferType = ftpTypeBinary;
  item->FileSize = -1;  // unknown: the carrier asks SIZE
  return item;
}

// Fills size bytes where byte i is (i*31 + seed) mod 256; seed 3 gives 3, 34, 65 for i = 0, 1, 2.
// Different seeds give files with different contents.
QByteArray Pattern(int size, int seed) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = char((i * 31 + seed) & 0xff);
  return bytes;
}

// Idle means nothing waits in the queue and no carrier is running; finished items do not count.
bool Idle(TCarrierForm& form) {
  return form.Queue().Queue().empty() && form.Queue().RunningCount() == 0;
}

}  // namespace

TEST(CarrierFormServers, DownloadsAFolderTreeFromPyftpdlibAndShowsItsProgress) {
  PyFtpdServer server;
  QString error;
  ASSERT_TRUE(server.Start(&error)) << error.toStdString();
  // A 3,000,000-byte file and a nested img folder make the download span many reads and go down
  // into subfolders.
  const std::vector<std::pair<QString, QByteArray>> files = {
      {"site/index.html", "<html></html>\r\n"},
      {"site/logo.bin", Pattern(3'000'000, 3)},
      {"site/img/a.bin", Pattern(777, 4)},
  };
  for (const auto& [path, bytes] : files) {
    ASSERT_TRUE(WriteFile(server.RootPath() + "/" + path, bytes));
  }
  auto local = MakeTempDir("carrier-form");
  RegistryStore store;
  TCarrierForm form(store);
  CarrierWindowParts ui(form);
  form.AddItem(RealItem("/", "site", true, server.Port(), PyFtpdServer::User(),
                        PyFtpdServer::Password(), local->path()));
  form.RunQueue();
  ASSERT_TRUE(PumpUntil([&] { return Idle(form); }, 30000));
  Settle();
  EXPECT_EQ(ui.Rows("FailListView"), 0) << ui.Cell("FailListView", 0, 6).toStdString();
  QStringList done = ui.Column("SuccessListView", 0);
  done.sort();
  // The success list names every file and both folders, and is sorted because completion order
  // varies.
  EXPECT_EQ(done.join(','), "a.bin,img,index.html,logo.bin,site");
  for (const auto& [path, bytes] : files) {
    EXPECT_TRUE(ReadFile(local->filePath(path)) == bytes) << path.toStdString();
  }
  // Which of the dialogue's lines the Response column showed meanwhile depends on the timing
  // now that the lists follow at a bounded rate; LiveColumnsFollowTheCarrierEvents checks the
  // column with carriers the test drives.
  EXPECT_EQ(ui.StatusText(), QStringLiteral("0 items queued"));
}

TEST(CarrierFormServers, AMissingFileFailsAndSucceedsWhenResubmitted) {
  PyFtpdServer server;
  QString error;
  ASSERT_TRUE(server.Start(&error)) << error.toStdString();
  auto local = MakeTempDir("carrier-form");
  RegistryStore store;
  TCarrierForm form(store);
  CarrierWindowParts ui(form);
  form.AddItem(RealItem("/", "later.txt", false, server.Port(), PyFtpdServer::User(),
                        PyFtpdServer::Password(), local->path()));
  form.RunQueue();
  ASSERT_TRUE(PumpUntil([&] { return Idle(form); }, 20000));
  ASSERT_EQ(ui.Rows("FailListView"), 1);
  // The text names the file and the server's reason; nothing was left where it was to land.
  EXPECT_TRUE(ui.Cell("FailListView", 0, 6).startsWith(QStringLiteral("/later.txt: 550")))
      << ui.Cell("FailListView", 0, 6).toStdString();
  // The failed download left no partial file at its destination.
  EXPECT_FALSE(QFileInfo::exists(local->filePath("later.txt")));
  ASSERT_TRUE(WriteFile(server.RootPath() + "/later.txt", "here now\n"));
  // Once the file exists on the server, resubmitting the failed row must move it to the success
  // list and write the file.
  ui.Select("FailListView", {0});
  ui.Trigger("ServiceResubmitAction");
  ASSERT_TRUE(PumpUntil([&] { return Idle(form); }, 20000));
  Settle();
  EXPECT_EQ(ui.Rows("FailListView"), 0);
  EXPECT_EQ(ui.Column("SuccessListView", 0), QStringList{"later.txt"});
  EXPECT_EQ(ReadFile(local->filePath("later.txt")), QByteArray("here now\n"));
}

TEST(CarrierFormServers, StopCarriersAbortsAHangingLoginInTime) {
  // Accepts and never greets: the carrier waits for the banner until aborted.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  std::vector<std::unique_ptr<QTcpSocket>> held;
  // Keeps every accepted socket open without ever sending a greeting.
  QObject::connect(&silent, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* s = silent.nextPendingConnection()) held.emplace_back(s);
  });
  auto local = MakeTempDir("carrier-form");
  RegistryStore store;
  TCarrierForm form(store);
  CarrierWindowParts ui(form);
  for (const char* name : {"one.bin", "two.bin", "three.bin"}) {
    form.AddItem(RealItem("/", name, false, silent.serverPort(), "u", "p", local->path()));
  }
  // With two carriers allowed, only two items start, and the test waits until both connections are
  // held.
  form.Queue().SetMaxCarrier(2);
  form.RunQueue();
  ASSERT_TRUE(PumpUntil([&] { return held.size() == 2; }, 10000));
  // Shutdown must abort both waiting logins and return true within 10 seconds. Both items land in
  // the fail list, and the third stays queued.
  EXPECT_TRUE(form.Queue().Shutdown(10000)) << "the aborted carriers reported back";
  Settle();
  EXPECT_EQ(ui.Rows("StatusListView"), 0);
  EXPECT_EQ(ui.Rows("FailListView"), 2);
  EXPECT_EQ(ui.Column("QueueListView", 0), QStringList{"three.bin"}) << "nothing new started";
  EXPECT_EQ(held.size(), 2u);
}

TEST(CarrierFormServers, StopCarriersQuitsTheIdlePooledSessions) {
  VsftpdServer server;
  QString error;
  ASSERT_TRUE(server.Start(VsftpdServer::Options(), &error)) << error.toStdString();
  const QString path = server.RootPath() + "/data.bin";
  ASSERT_TRUE(WriteFile(path, Pattern(4096, 9)));
  QFile::setPermissions(path, QFile::Permissions(0x6666));
  auto local = MakeTempDir("carrier-form");
  RegistryStore store;
  TCarrierForm form(store);
  form.AddItem(RealItem("/", "data.bin", false, server.Port(), VsftpdServer::User(),
                        VsftpdServer::Password(), local->path()));
  form.RunQueue();
  ASSERT_TRUE(PumpUntil([&] { return Idle(form); }, 20000));
  ASSERT_EQ(form.Queue().Success().size(), 1u);
  // After its item succeeds, the logged-in carrier stays idle in the pool instead of quitting.
  ASSERT_EQ(form.Queue().IdleCount(), 1) << "the logged-in carrier waits for the next item";
  // Counts the QUIT commands that the vsftpd log records for this user.
  const auto quits = [&] {
    return int(
        server.LogText().count(QStringLiteral("[%1] FTP command: Client \"127.0.0.1\", \"QUIT\"")
                                   .arg(VsftpdServer::User())));
  };
  EXPECT_EQ(quits(), 0);
  // StopCarriers must empty the pool at once, and the server must then log exactly one QUIT.
  form.StopCarriers(5000);
  EXPECT_EQ(form.Queue().IdleCount(), 0);
  EXPECT_TRUE(PumpUntil([&] { return quits() == 1; }, 5000)) << server.LogText().toStdString();
}
