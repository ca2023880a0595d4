// How carriers reach servers: each side's endpoint, the queue's proxy where it names none, and
// a pooled carrier only for the same logins.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "CarrierRun.h"
#include "core/carrier/Carrier.h"
#include "core/carrier/CarrierQueue.h"
#include "core/settings/GlobalOptions.h"
#include "support/ScriptedFtpServer.h"

using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

// Every endpoint shares user "u" and password "p"; the port defaults to "21", so a case can
// compare an empty port against the spelt-out default.
TServerEndpoint Server(const QString& host, const QString& port = QStringLiteral("21")) {
  TServerEndpoint e;
  e.Host = host;
  e.Port = port;
  e.User = QStringLiteral("u");
  e.Password = QStringLiteral("p");
  return e;
}

TEST(CarrierLogins, APooledCarrierServesOnlyTheSameLoginsOnTheSidesUsed) {
  // Queue-wide connection whose FTP proxy is meant for items that name no proxy of their own.
  TCarrierConnection queueProxy;
  queueProxy.Proxy.Type = ftpProxy;
  queueProxy.Proxy.Host = QStringLiteral("proxy.example.com");
  queueProxy.Proxy.Port = QStringLiteral("8021");
  TFTPCarryItem parked;
  parked.Direction = carryDownload;
  parked.Source = Server(QStringLiteral("ftp.example.org"));
  // A download's logins come from its Source side; the check shows that the queue's proxy was
  // filled in there.
  const TCarrierLogins logins = CarrierLoginsOf(parked, queueProxy);
  EXPECT_EQ(logins.Source.Proxy, queueProxy.Proxy) << "the queue's way there applies";

  // Each case changes a copy of the parked item and states whether a carrier logged in for the
  // parked item may serve it.
  struct Case {
    const char* what;
    std::function<void(TFTPCarryItem&)> change;
    bool same;
  };
  // Host case, an omitted default port, passive mode, the listing option and the unused side do
  // not count; password, user, port, TLS, a proxy of its own and the direction do.
  const Case cases[] = {
      {"the same", [](TFTPCarryItem&) {}, true},
      {"host in other case", [](TFTPCarryItem& i) { i.Source.Host = "FTP.example.org"; }, true},
      {"default port spelt out or not", [](TFTPCarryItem& i) { i.Source.Port.clear(); }, true},
      // Set per request on a logged-in connection.
      {"passive mode", [](TFTPCarryItem& i) { i.Source.PassiveMode = false; }, true},
      {"listing option", [](TFTPCarryItem& i) { i.Source.LsOption = "-la"; }, true},
      {"the unused side", [](TFTPCarryItem& i) { i.Destination = Server("elsewhere"); }, true},
      {"password", [](TFTPCarryItem& i) { i.Source.Password = "other"; }, false},
      {"user", [](TFTPCarryItem& i) { i.Source.User = "v"; }, false},
      {"port", [](TFTPCarryItem& i) { i.Source.Port = "2121"; }, false},
      {"TLS", [](TFTPCarryItem& i) { i.Source.Encryption = ftpEncryptionExplicit; }, false},
      {"a proxy of its own",
       [](TFTPCarryItem& i) {
         i.Source.Proxy.Type = ftpSocks5;
         i.Source.Proxy.Host = "socks.example.com";
       },
       false},
      {"another direction", [](TFTPCarryItem& i) { i.Direction = carryServerToServer; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFTPCarryItem next = parked;
    c.change(next);
    EXPECT_EQ(CarrierLoginsOf(next, queueProxy).SameLogins(logins), c.same);
  }
  // An SFTP side never goes through the FTP proxy.
  TServerEndpoint sftp = Server(QStringLiteral("ssh.example.org"));
  sftp.Protocol = TRemoteProtocol::Sftp;
  // An SFTP endpoint gets empty proxy settings even though the queue names an FTP proxy.
  EXPECT_EQ(CarrierEndpoint(sftp, queueProxy).Proxy, TProxySettings());
}

// The options' FTP proxy reaches the carriers' engines: the proxy is asked for the server by
// name, and a second item with the same logins rides on the first one's login.
TEST(CarrierEndpoint, TheQueuesProxyCarriesEveryItemAndOneLoginServesBoth) {
  // The scripted server plays the proxy and answers each command as a server would, so the carrier
  // works through it as if logged in to the target.
  ScriptedFtpServer proxy;
  proxy.Always("USER", "331 Password required.\r\n");
  proxy.Always("PASS", "230 Logged in.\r\n");
  proxy.Always("FEAT", "211 No features.\r\n");
  proxy.Always("TYPE", "200 Ok.\r\n");
  proxy.Always("REST", "350 Ok.\r\n");
  proxy.Always("CWD", "250 Ok.\r\n");
  proxy.Always("QUIT", "221 Bye.\r\n");
  proxy.Always("MDTM", "550 No.\r\n");
  proxy.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  // Each RETR sends four bytes, matching the FileSize of 4 given to every item.
  proxy.Always("RETR", ScriptedReply("150 Sending.\r\n").DataSend("data").Send("226 Ok.\r\n"));
  QTemporaryDir local;
  ASSERT_TRUE(local.isValid());

  TGlobalOptions options;
  // No retries, so a failed item ends at once rather than running again.
  options.QueueRetries = 0;
  options.FTPProxyType = 1;
  options.FTPProxyServer = QStringLiteral("127.0.0.1");
  options.FTPProxyPort = proxy.Port();
  // The factory gives the queue a new threaded carrier each time it asks for one.
  TCarrierQueue queue([] { return std::make_unique<TThreadedFTPCarrier>(); }, options);
  // With a single carrier, the second item can only be served by the first one's login.
  queue.SetMaxCarrier(1);
  QStringList lines;
  queue.OnLogLine = [&](const TFTPCarryItem*, const QString& line) { lines << line; };
  for (const char* name : {"a.bin", "b.bin"}) {
    auto item = std::make_unique<TFTPCarryItem>();
    item->FileName = QString::fromLatin1(name);
    item->Source = Server(QStringLiteral("ftp.example.org"), QStringLiteral("2121"));
    item->SrcPath = QStringLiteral("/p/");
    item->DestPath = local.path() + QDir::separator();
    item->SrcTransferType = ftpTypeBinary;
    item->FileSize = 4;
    // b.bin differs only in its listing option, which SameLogins ignores, so it may still share
    // the login.
    if (item->FileName == QLatin1String("b.bin")) item->Source.LsOption = QStringLiteral("-la");
    queue.AddItem(std::move(item));
  }
  queue.RunQueue();
  // Pumps events until the queue is empty and nothing runs, up to 30000 ms; the log is printed on
  // failure.
  ASSERT_TRUE(Pump([&] { return queue.Queue().empty() && queue.RunningCount() == 0; }, 30000))
      << lines.join('\n').toStdString();
  queue.Shutdown(5000);
  EXPECT_EQ(queue.Success().size(), 2u) << lines.join('\n').toStdString();
  // Exactly one USER, naming the target as user@host:port: the proxy was asked for the server by
  // name, and the second item used the first item's login.
  EXPECT_EQ(proxy.Received().filter("USER"), QStringList{"USER u@ftp.example.org:2121"});
}

}  // namespace
