#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "core/settings/RegistryPaths.h"
#include "core/settings/RegistryStore.h"
#include "support/PyFtpdServer.h"
#include "support/ScriptedFtpServer.h"

// The whole program: starts to the main bar with the site book and local explorer shown,
// pictures its windows (the screenshot tour), closes through the main bar and saves in order.
TEST(Startup, StartsToTheMainBarAndShutsDownInOrder) {
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  {
    RegistryStore store(config.filePath(QStringLiteral("registry.reg")));
    const QString site = RegistryPaths::SiteBookTreeKey() + QStringLiteral("\\Work\\Staging");
    store.CreateKey(site);
    store.WriteString(RegistryPaths::SiteBookTreeKey() + QStringLiteral("\\Work"), QString(),
                      QStringLiteral("Folder"));
    store.WriteString(site, QString(), QStringLiteral("Site"));
    store.WriteString(site, QStringLiteral("HostName"), QStringLiteral("staging.example.com"));
    // A position on a monitor that is gone.
    store.WriteInteger(RegistryPaths::SiteBookKey(), QStringLiteral("Left"), 9000);
    ASSERT_TRUE(store.Save());
  }
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("VORNALO_CONFIG_HOME"), config.path());
  environment.insert(QStringLiteral("VORNALO_SCREENSHOT_DIR"),
                     config.filePath(QStringLiteral("shots")));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), config.path());
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(VORNALO_EXECUTABLE), {});
  ASSERT_TRUE(program.waitForStarted(10000));
  if (!program.waitForFinished(30000)) {
    program.kill();
    program.waitForFinished(5000);
    FAIL() << "the program did not end";
  }
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  // The demo downloads still run at the end: Exit asks first (the tour answers Quit Anyway).
  for (const char* name :
       {"main-bar.png", "site-book.png", "options-appearance.png", "quit-while-transferring.png"}) {
    EXPECT_TRUE(QFileInfo(config.filePath(QStringLiteral("shots/") + QLatin1String(name))).size() >
                0)
        << name;
  }

  RegistryStore saved(config.filePath(QStringLiteral("registry.reg")));
  saved.Load();
  const auto left = saved.ReadInteger(RegistryPaths::SiteBookKey(), QStringLiteral("Left"));
  ASSERT_TRUE(left.has_value());
  EXPECT_LT(*left, 2000);  // pulled back onto the screen, then saved at exit
  EXPECT_TRUE(saved.ReadInteger(RegistryPaths::LocalExplorerKey(), QStringLiteral("Width")));
  EXPECT_EQ(saved.ReadString(RegistryPaths::GlobalOptionsKey(), QStringLiteral("PingApp")),
            QStringLiteral("ping"));
  EXPECT_EQ(saved.ReadString(RegistryPaths::SiteBookTreeKey() + QStringLiteral("\\Work\\Staging"),
                             QStringLiteral("HostName")),
            QStringLiteral("staging.example.com"));
}

namespace {

// Runs the event loop (the scripted servers live in it) until `done` or the deadline.
bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

void AnswerEverything(testsupport::ScriptedFtpServer& server) {
  server.AnswerLogins();
  server.Always("AUTH", "502 No TLS here.\r\n");
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("PWD", "257 \"/pub\" is the current folder.\r\n");
}

}  // namespace

// An ftp:// address on the command line opens a remote explorer there; a later start hands
// its address to the running program and ends; options are answered without a window.
TEST(Startup, AnAddressOpensARemoteExplorerAndALaterStartHandsItsOver) {
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("VORNALO_CONFIG_HOME"), config.path());
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), config.path());

  QProcess version;
  version.setProcessEnvironment(environment);
  version.start(QStringLiteral(VORNALO_PROGRAM), {QStringLiteral("--version")});
  ASSERT_TRUE(version.waitForFinished(10000));
  EXPECT_EQ(version.exitCode(), 0);
  EXPECT_TRUE(version.readAllStandardOutput().startsWith("Vornalo Explorer "));
  QProcess withPassword;
  withPassword.setProcessEnvironment(environment);
  withPassword.start(QStringLiteral(VORNALO_PROGRAM), {QStringLiteral("ftp://bob:pw@127.0.0.1/")});
  ASSERT_TRUE(withPassword.waitForFinished(10000));
  EXPECT_EQ(withPassword.exitCode(), 64);
  EXPECT_TRUE(withPassword.readAllStandardError().contains("never taken from an address"));

  testsupport::ScriptedFtpServer first;
  AnswerEverything(first);
  testsupport::ScriptedFtpServer second;
  AnswerEverything(second);
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(VORNALO_PROGRAM),
                {QStringLiteral("ftp://127.0.0.1:%1/pub").arg(first.Port())});
  ASSERT_TRUE(program.waitForStarted(10000));
  EXPECT_TRUE(
      PumpUntil([&] { return first.Received().contains(QStringLiteral("CWD /pub")); }, 20000))
      << first.Received().join(", ").toStdString();
  EXPECT_TRUE(first.Received().contains(QStringLiteral("USER anonymous")));

  QProcess later;
  later.setProcessEnvironment(environment);
  later.start(QStringLiteral(VORNALO_PROGRAM),
              {QStringLiteral("ftp://carol@127.0.0.1:%1/").arg(second.Port())});
  EXPECT_TRUE(PumpUntil([&] { return later.state() == QProcess::NotRunning; }, 10000));
  EXPECT_EQ(later.exitCode(), 0);
  // The running program logs in as carol; the password prompt it then shows stays unanswered.
  EXPECT_TRUE(
      PumpUntil([&] { return second.Received().contains(QStringLiteral("USER carol")); }, 20000))
      << second.Received().join(", ").toStdString();
  EXPECT_EQ(program.state(), QProcess::Running);
  program.kill();
  program.waitForFinished(5000);
}

namespace {

// The connection logs the program wrote (one file per remote explorer), oldest first.
QStringList ConnectionLogs(const QString& configFolder) {
  QStringList texts;
  const QDir folder(configFolder + QStringLiteral("/logs"));
  for (const QFileInfo& info :
       folder.entryInfoList({QStringLiteral("*.log")}, QDir::Files, QDir::Time | QDir::Reversed)) {
    QFile file(info.filePath());
    if (file.open(QIODevice::ReadOnly)) texts << QString::fromUtf8(file.readAll());
  }
  return texts;
}

// A log that shows a folder listed: the listing command sent and the server's 226 after it.
bool ListedIn(const QString& log) {
  static const QRegularExpression listed(QStringLiteral("> (MLSD|LIST)\\b[\\s\\S]*< 226 "));
  return listed.match(log).hasMatch();
}

}  // namespace

// The same on a server nobody here wrote: the address's folder is entered and listed (seen in
// pyftpdlib's own log and the program's connection log), and a second start's address opens
// a second explorer, with a login of its own, in the running program.
TEST(Startup, AnAddressBrowsesPyftpdlibAndASecondStartOpensItsAddressInTheFirst) {
  testsupport::PyFtpdServer server;
  QString error;
  ASSERT_TRUE(server.Start(&error)) << error.toStdString();
  const QDir root(server.RootPath());
  ASSERT_TRUE(root.mkpath(QStringLiteral("incoming/deep")));
  ASSERT_TRUE(root.mkpath(QStringLiteral("other")));
  const QString realRoot = QFileInfo(server.RootPath()).canonicalFilePath();

  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  {
    // The connection logs go to files, so what the explorer sent can be read afterwards.
    RegistryStore store(config.filePath(QStringLiteral("registry.reg")));
    store.CreateKey(RegistryPaths::GlobalOptionsKey());
    store.WriteInteger(RegistryPaths::GlobalOptionsKey(), QStringLiteral("LogToFile"), 1);
    ASSERT_TRUE(store.Save());
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("VORNALO_CONFIG_HOME"), config.path());
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), config.path());

  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(VORNALO_PROGRAM),
                {QStringLiteral("ftp://127.0.0.1:%1/incoming").arg(server.Port())});
  ASSERT_TRUE(program.waitForStarted(10000));
  const QString enteredIncoming = QStringLiteral("CWD %1/incoming 250").arg(realRoot);
  EXPECT_TRUE(PumpUntil([&] { return server.LogText().contains(enteredIncoming); }, 20000))
      << server.LogText().toStdString();
  EXPECT_TRUE(PumpUntil(
      [&] {
        const QStringList logs = ConnectionLogs(config.path());
        return logs.size() == 1 && ListedIn(logs.first());
      },
      20000))
      << ConnectionLogs(config.path()).join(QStringLiteral("\n----\n")).toStdString();
  EXPECT_EQ(server.LogText().count(QStringLiteral("USER 'anonymous' logged in.")), 1);

  QProcess later;
  later.setProcessEnvironment(environment);
  later.start(QStringLiteral(VORNALO_PROGRAM),
              {QStringLiteral("ftp://127.0.0.1:%1/other").arg(server.Port())});
  EXPECT_TRUE(PumpUntil([&] { return later.state() == QProcess::NotRunning; }, 10000));
  EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
  const QString enteredOther = QStringLiteral("CWD %1/other 250").arg(realRoot);
  EXPECT_TRUE(PumpUntil([&] { return server.LogText().contains(enteredOther); }, 20000))
      << server.LogText().toStdString();
  // The first program made the second explorer: its log is beside the first one.
  EXPECT_TRUE(PumpUntil(
      [&] {
        const QStringList logs = ConnectionLogs(config.path());
        return logs.size() == 2 && ListedIn(logs.at(1));
      },
      20000))
      << ConnectionLogs(config.path()).join(QStringLiteral("\n----\n")).toStdString();
  EXPECT_GE(server.LogText().count(QStringLiteral("USER 'anonymous' logged in.")), 2);
  EXPECT_EQ(program.state(), QProcess::Running);
  program.kill();
  program.waitForFinished(5000);
}
