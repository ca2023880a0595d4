// An explorer's connection kept alive while idle, and its log written to a file when asked.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "RemoteWindowFixture.h"
#include "core/common/ConnectionLogFile.h"
#include "support/PyFtpdServer.h"

using testsupport::PyFtpdServer;

namespace {

using namespace remotewindow;

// Gives each test its own config home in a temporary folder, so log files from one test never
// reach another, and puts back the environment and the options the tests change.
class RemoteExpIdleLogTest : public RemoteWindowTest {
 protected:
  void SetUp() override {
    RemoteWindowTest::SetUp();
    // Kept so TearDown can restore the caller's value, even an unset one.
    m_oldHome = qgetenv("VORNALO_CONFIG_HOME");
    qputenv("VORNALO_CONFIG_HOME", home.path().toLocal8Bit());
  }
  void TearDown() override {
    RemoteWindowTest::TearDown();
    // The tests turn these options on or shorten them; without resetting, later tests in the
    // program would inherit them.
    GlobalOptions().LogToFile = false;
    GlobalOptions().KeepAliveSeconds = 60;
    qputenv("VORNALO_CONFIG_HOME", m_oldHome);
  }

  // Only regular files ending in .log count; a missing folder yields an empty list.
  QStringList LogFiles() const {
    return QDir(TConnectionLogFile::Folder()).entryList({QStringLiteral("*.log")}, QDir::Files);
  }

  QTemporaryDir home;

 private:
  QByteArray m_oldHome;
};

TEST_F(RemoteExpIdleLogTest, AnIdleWindowSendsNoopAndItsLogGoesToAFileWithoutThePassword) {
  PyFtpdServer server;
  const TServerLogin login = StartServer(server);
  GlobalOptions().LogToFile = true;
  // A one-second keep-alive lets an idle NOOP appear well within kWait.
  GlobalOptions().KeepAliveSeconds = 1;
  TRemoteExpForm* form = Open(QuickSite(login.Port, login.User, login.Password));
  ASSERT_TRUE(PumpUntil([&] { return Listed(form); }, kWait));
  // Waits for the NOOP and then its 200 reply, so the file is read only after the keep-alive round
  // trip was logged.
  ASSERT_TRUE(PumpUntil([&] { return !LogLines(form, "> NOOP").isEmpty(); }, kWait));
  ASSERT_TRUE(PumpUntil([&] { return !LogLines(form, "< 200").isEmpty(); }, kWait));
  const QStringList files = LogFiles();
  ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
  EXPECT_TRUE(files.first().startsWith(QStringLiteral("127.0.0.1-%1-").arg(login.Port)));
  QFile file(QDir(TConnectionLogFile::Folder()).filePath(files.first()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains("> USER " + login.User)) << text.toStdString();
  EXPECT_TRUE(text.contains("> PASS ")) << text.toStdString();
  EXPECT_TRUE(text.contains("> NOOP")) << text.toStdString();
  // PASS is logged, yet the password itself must not appear after it.
  EXPECT_FALSE(text.contains(login.Password)) << text.toStdString();
  // The status lines are the status bar's, not the log's.
  EXPECT_FALSE(text.contains("% Idle")) << text.toStdString();
}

TEST_F(RemoteExpIdleLogTest, ALogFileThatCannotBeMadeIsSaidAndTheWindowWorksOn) {
  PyFtpdServer server;
  const TServerLogin login = StartServer(server);
  GlobalOptions().LogToFile = true;
  // A file where the folder should be.
  QDir().mkpath(QFileInfo(TConnectionLogFile::Folder()).absolutePath());
  QFile blocker(TConnectionLogFile::Folder());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TRemoteExpForm* form = Open(QuickSite(login.Port, login.User, login.Password));
  ASSERT_TRUE(PumpUntil([&] { return Listed(form); }, kWait));
  const QStringList lines = LogLines(form, "! The log cannot be written to a file: ");
  // Exactly one line is expected, so the failure is reported once and not on every write.
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines.first().contains(TConnectionLogFile::Folder())) << lines.first().toStdString();
}

}  // namespace
