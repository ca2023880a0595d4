// The way to the server the command line names (--ftp-proxy) holds for every connection of
// the run: the command's own and those of the parallel carriers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "CliProcess.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

TEST(CliProxy, EveryConnectionOfAParallelRunGoesThroughTheProxy) {
  ScriptedFtpServer proxy;
  proxy.Always("USER", "331 Password required.\r\n");
  proxy.Always("PASS", "230 Logged in.\r\n");
  proxy.Always("SYST", "215 UNIX Type: L8\r\n");
  proxy.Always("FEAT", "211 No features.\r\n");
  proxy.Always("TYPE", "200 Ok.\r\n");
  proxy.Always("REST", "350 Ok.\r\n");
  proxy.Always("CWD /pub/a.bin", "550 Not a folder.\r\n");
  proxy.Always("CWD /pub/b.bin", "550 Not a folder.\r\n");
  proxy.Always("CWD", "250 Ok.\r\n");
  proxy.Always("SIZE", "213 5\r\n");
  proxy.Always("MDTM", "550 No time.\r\n");
  proxy.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  proxy.Always("RETR", ScriptedReply("150 Sending.\r\n").DataSend("hello").Send("226 Sent.\r\n"));
  proxy.Always("QUIT", "221 Bye.\r\n");
  auto dir = MakeTempDir("cli-proxy");
  const Result r =
      // One carrier: the scripted proxy serves one control connection at a time, and two
      // carriers starting together would take it from each other.
      RunCli({"--ftp-proxy", QStringLiteral("127.0.0.1:%1").arg(proxy.Port()), "--parallel", "1",
              "ftp://bob@ftp.example.org:2121/pub", "get", "a.bin", "b.bin", dir->path()},
             "secret");
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList users = proxy.Received().filter(QStringLiteral("USER"));
  // The command's login and the carrier's, all asking the proxy for the server.
  EXPECT_GE(users.size(), 2) << proxy.Received().join('\n').toStdString();
  for (const QString& line : users)
    EXPECT_EQ(line, QStringLiteral("USER bob@ftp.example.org:2121"));
  for (const char* name : {"a.bin", "b.bin"}) {
    QFile file(QDir(dir->path()).filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name << "\n" << r.err.toStdString();
    EXPECT_EQ(file.readAll(), "hello");
  }
}

}  // namespace
