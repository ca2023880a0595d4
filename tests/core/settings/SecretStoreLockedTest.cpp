#include <gtest/gtest.h>

#include "SecretStoreAwait.h"
#include "core/settings/PasswordMigration.h"
#include "core/settings/SecretStore.h"
#include "support/TestKeyring.h"

namespace {

using TOutcome = TSecretResult::TOutcome;

// A locked keyring whose unlocking is cancelled: the secret is there but out of reach, which
// is not the same as "none saved" (the caller asks for the password either way, but must not
// treat the entry as absent, e.g. write over it or report that nothing was kept).
TEST(SecretStoreLockedTest, LockedKeyringReadsAsDeniedNotAsMissing) {
  testsupport::TestKeyring keyring;
  QString error;
  ASSERT_TRUE(keyring.Start(&error)) << error.toStdString();
  TSecretStore store;
  const QString key = QStringLiteral("site:locked");
  ASSERT_EQ(Await([&](TSecretStore::TCallback done) {
              store.Write(key, QStringLiteral("kept"), done);
            }).outcome,
            TOutcome::Ok);
  ASSERT_TRUE(keyring.Lock(&error)) << error.toStdString();

  const TSecretResult read = Await([&](TSecretStore::TCallback done) { store.Read(key, done); });
  EXPECT_EQ(read.outcome, TOutcome::Denied) << read.errorText.toStdString();
  EXPECT_TRUE(read.secret.isEmpty());
  EXPECT_FALSE(read.errorText.isEmpty());

  // An entry that does not exist is still reported missing.
  EXPECT_EQ(Await([&](TSecretStore::TCallback done) {
              store.Read(QStringLiteral("site:never-written"), done);
            }).outcome,
            TOutcome::NotFound);

  const TSecretResult written = Await(
      [&](TSecretStore::TCallback done) { store.Write(key, QStringLiteral("replacement"), done); });
  EXPECT_EQ(written.outcome, TOutcome::Denied) << written.errorText.toStdString();

  // Moving a file password into the locked keyring fails, and the password stays in the file.
  RegistryStore settings;
  const QString path = QStringLiteral("\\Software\\Vornalo Explorer\\SiteBook\\Tree\\Old");
  ASSERT_TRUE(settings.CreateKey(path));
  ASSERT_TRUE(settings.WriteString(path, QStringLiteral("Password"), QStringLiteral("stays")));
  TSiteProperties site;
  ReadSiteProperties(site, path, settings);
  const auto answer = AwaitMigration(settings, {{&site, path}});
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->Moved, 0);
  EXPECT_EQ(answer->Left, 1);
  EXPECT_FALSE(answer->KeyringMissing);
  EXPECT_EQ(settings.ReadString(path, QStringLiteral("Password")), QStringLiteral("stays"));
  EXPECT_FALSE(settings.ValueExists(path, QStringLiteral("SiteId")));
}

}  // namespace
