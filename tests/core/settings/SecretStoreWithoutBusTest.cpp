#include <gtest/gtest.h>
#include <QDirIterator>
#include <QLocalServer>
#include <QStringList>
#include <functional>
#include <vector>

#include "SecretStoreAwait.h"
#include "core/settings/PasswordMigration.h"
#include "core/settings/SecretStore.h"
#include "support/TestKeyring.h"
#include "support/TestPaths.h"

namespace {

using TOutcome = TSecretResult::TOutcome;

QStringList FilesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next().mid(folder.size() + 1);
  files.sort();
  return files;
}

// Without a usable session bus every request answers "no keyring" within a bounded time, and
// no secret lands anywhere else: no file appears under HOME or the XDG folders, where a
// library's plain-text fallback would write. One program: nothing here may reach a real bus.
TEST(SecretStoreWithoutBusTest, EveryRequestAnswersUnavailableAndNothingIsWritten) {
  const auto folder = testsupport::MakeTempDir(QStringLiteral("nobus"));
  testsupport::UseDeadSessionBus(folder->path());
  QLocalServer silent;  // accepts and never answers, as a stopped bus daemon
  ASSERT_TRUE(silent.listen(folder->path() + QStringLiteral("/silent-bus")))
      << silent.errorString().toStdString();

  const struct {
    const char* name;
    std::function<void()> arrange;
    bool everyRequest = true;  // a silent bus costs the whole bound per request
  } cases[] = {
      {"a socket nobody listens on", [] {}},
      {"no socket at the address",
       [&] {
         qputenv("DBUS_SESSION_BUS_ADDRESS",
                 "unix:path=" + QFile::encodeName(folder->path()) + "/missing");
       }},
      {"a socket that accepts and stays silent",
       [&] {
         qputenv("DBUS_SESSION_BUS_ADDRESS",
                 "unix:path=" + QFile::encodeName(silent.fullServerName()));
       },
       false},
      // Last: Qt itself is asked here, and keeps its answer for the process.
      {"no bus address at all", [] { qunsetenv("DBUS_SESSION_BUS_ADDRESS"); }},
  };
  const QStringList before = FilesUnder(folder->path());
  ASSERT_EQ(before, (QStringList{QStringLiteral("dead-bus"), QStringLiteral("silent-bus")}));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    TSecretStore store;
    const QString key = QStringLiteral("site:no-bus");
    std::vector<TSecretResult> results = {
        Await([&](TSecretStore::TCallback done) { store.Probe(done); }, 15000),
        Await([&](TSecretStore::TCallback done) { store.Write(key, QStringLiteral("pw"), done); },
              15000)};
    if (c.everyRequest) {
      results.push_back(Await([&](TSecretStore::TCallback done) { store.Read(key, done); }, 15000));
      results.push_back(
          Await([&](TSecretStore::TCallback done) { store.Remove(key, done); }, 15000));
    }
    for (const TSecretResult& result : results) {
      EXPECT_EQ(result.outcome, TOutcome::Unavailable) << result.errorText.toStdString();
      EXPECT_TRUE(result.errorText.startsWith(QStringLiteral("No keyring is available: ")))
          << result.errorText.toStdString();
      EXPECT_TRUE(result.secret.isEmpty());
    }
    EXPECT_EQ(FilesUnder(folder->path()), before);
  }
}

// Without a keyring the passwords of the settings file stay where they are, untouched, and the
// move says why; nothing is lost.
TEST(SecretStoreWithoutBusTest, FilePasswordsStayInTheFileWhenThereIsNoKeyring) {
  const auto folder = testsupport::MakeTempDir(QStringLiteral("nobus-move"));
  testsupport::UseDeadSessionBus(folder->path());
  RegistryStore store(folder->path() + QStringLiteral("/registry.reg"));
  const QString path = QStringLiteral("\\Software\\Vornalo Explorer\\SiteBook\\Tree\\Old");
  ASSERT_TRUE(store.CreateKey(path));
  ASSERT_TRUE(store.WriteString(path, QStringLiteral("Password"), QStringLiteral("stays")));
  TSiteProperties site;
  ReadSiteProperties(site, path, store);
  const QString before = store.ToText();

  const auto answer =
      AwaitMigration(store, TPasswordMigration::SitesToMove({{&site, path}}, store));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->Moved, 0);
  EXPECT_EQ(answer->Left, 1);
  EXPECT_TRUE(answer->KeyringMissing);
  EXPECT_FALSE(answer->Problem.isEmpty());
  EXPECT_EQ(store.ToText(), before);
  EXPECT_EQ(site.PasswordPlace, TPasswordPlace::SettingsFile);
  EXPECT_EQ(site.Password, QStringLiteral("stays"));
}

}  // namespace
