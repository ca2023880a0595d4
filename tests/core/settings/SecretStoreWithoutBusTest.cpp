#include <gtest/gtest.h>
#include <QDirIterator>
#include <QStringList>

#include "SecretStoreAwait.h"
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

// Without a session bus (its address names a socket nobody listens on) every request answers
// "no keyring" promptly, and no secret lands anywhere else: no file appears under HOME or the
// XDG folders, where a library's plain-text fallback would write.
TEST(SecretStoreWithoutBusTest, EveryRequestAnswersUnavailableAndNothingIsWritten) {
  const auto folder = testsupport::MakeTempDir(QStringLiteral("nobus"));
  testsupport::UseDeadSessionBus(folder->path());
  const QStringList before = FilesUnder(folder->path());
  ASSERT_EQ(before, QStringList{QStringLiteral("dead-bus")});

  TSecretStore store;
  const QString key = QStringLiteral("site:no-bus");
  const TSecretResult results[] = {
      Await([&](TSecretStore::TCallback done) { store.Probe(done); }, 10000),
      Await([&](TSecretStore::TCallback done) { store.Write(key, QStringLiteral("pw"), done); },
            10000),
      Await([&](TSecretStore::TCallback done) { store.Read(key, done); }, 10000),
      Await([&](TSecretStore::TCallback done) { store.Remove(key, done); }, 10000),
  };
  for (const TSecretResult& result : results) {
    EXPECT_EQ(result.outcome, TOutcome::Unavailable) << result.errorText.toStdString();
    EXPECT_TRUE(result.errorText.startsWith(QStringLiteral("No keyring is available: ")))
        << result.errorText.toStdString();
    EXPECT_TRUE(result.secret.isEmpty());
  }
  EXPECT_EQ(FilesUnder(folder->path()), before);
}

}  // namespace
