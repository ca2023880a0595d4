#include <gtest/gtest.h>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <optional>

#include "CliProcess.h"
#include "CliSiteBookFile.h"
#include "core/settings/SitePasswords.h"
#include "support/FtpFixtures.h"
#include "support/TestKeyringSuite.h"

using namespace testsupport;

namespace {

// Saved sites whose password is in the keyring, used from the command line against pyftpdlib.
// One keyring for the program (Qt keeps the first bus); the tool runs on the same bus.
class CliKeyringSite : public WithTestKeyring<PyFtpdFixture> {
 protected:
  // The site "Work/py" for the server, its password in the keyring when `inKeyring`.
  TSiteProperties AddKeyringSite(bool inKeyring) {
    TSiteProperties site =
        Site(QStringLiteral("127.0.0.1"), server.Port(), PyFtpdServer::User(), QString());
    site.PasswordPlace = TPasswordPlace::Keyring;
    site = book.AddSite({QStringLiteral("Work"), QStringLiteral("py")}, site);
    if (inKeyring) Keep(site);
    config = book.Save();
    return site;
  }
  static void Keep(TSiteProperties site) {
    site.Password = PyFtpdServer::Password();
    TSitePasswords passwords;
    std::optional<TSecretResult> kept;
    QEventLoop loop;
    passwords.Keep(site, [&](const TSecretResult& result) {
      kept = result;
      loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!kept) loop.exec();
    EXPECT_TRUE(kept && kept->outcome == TSecretResult::TOutcome::Ok);
  }
  QByteArray SettingsFile() const {
    QFile file(book.FilePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  SiteBookFile book;
  QString config;
};

TEST_F(CliKeyringSite, TheSavedSiteLogsInWithItsPasswordFromTheKeyring) {
  ASSERT_TRUE(WriteFile(server.RootPath() + QStringLiteral("/kept.txt"), "kept"));
  AddKeyringSite(true);
  EXPECT_FALSE(SettingsFile().contains(PyFtpdServer::Password().toUtf8()));

  const Result r = RunCli({"--site", "Work/py", "ls"}, QString(), 60000, config);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("kept.txt")) << r.out.toStdString();
  EXPECT_FALSE(r.err.contains(PyFtpdServer::Password())) << r.err.toStdString();
}

// No entry, or a locked keyring: the tool says why and, without a terminal to ask on, the
// login is given up instead of sending an empty password.
TEST_F(CliKeyringSite, WithoutItsKeyringPasswordTheToolSaysWhyAndStops) {
  const TSiteProperties site = AddKeyringSite(false);
  Result r = RunCli({"--site", "Work/py", "pwd"}, QString(), 60000, config);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(r.err.contains("the keyring keeps no password for this site")) << r.err.toStdString();

  // The environment still overrides, without asking the keyring.
  r = RunCli({"--site", "Work/py", "pwd"}, PyFtpdServer::Password(), 60000, config);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("keyring")) << r.err.toStdString();

  // Last: the lock stays for the program. A kept password out of reach is not "none".
  Keep(site);
  QString error;
  ASSERT_TRUE(keyring->Lock(&error)) << error.toStdString();
  r = RunCli({"--site", "Work/py", "pwd"}, QString(), 60000, config);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(r.err.contains("the keyring gave no password: ")) << r.err.toStdString();
}

}  // namespace
