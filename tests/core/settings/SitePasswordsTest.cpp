#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QString>
#include <memory>
#include <vector>

#include "SecretStoreAwait.h"
#include "core/settings/PasswordMigration.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SitePasswords.h"
#include "core/settings/SiteProperties.h"
#include "support/TestKeyringSuite.h"
#include "support/TestPaths.h"

namespace {

using TOutcome = TSecretResult::TOutcome;

const QString kTree = RegistryPaths::SiteBookTreeKey();

// One keyring for the whole program: Qt and libsecret keep the first session bus they reach.
class SitePasswordsTest : public testsupport::WithTestKeyring<> {
 protected:
  void SetUp() override {
    WithTestKeyring::SetUp();
    dir = testsupport::MakeTempDir(QStringLiteral("site-passwords"));
    store = std::make_unique<RegistryStore>(QDir(dir->path()).filePath("registry.reg"));
  }

  QString AddSite(const QString& relative, TSiteProperties& site) {
    const QString path = kTree + QLatin1Char('\\') + relative;
    EXPECT_TRUE(store->CreateKey(path));
    store->WriteString(path, QString(), QStringLiteral("Site"));
    WriteSiteProperties(site, path, *store);
    return path;
  }
  // The settings file as it stands on disk.
  QByteArray FileBytes() const {
    QFile file(store->FilePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  // What another program finds in the keyring for the site with `id`.
  QString FromOutside(const QString& id) const {
    QString error;
    const QString found = keyring->SecretTool(
        {QStringLiteral("lookup"), QStringLiteral("server"), TSecretStore::ServiceName(),
         QStringLiteral("user"), TSitePasswords::EntryName(id)},
        &error);
    return found;
  }
  TSecretResult Read(const TSiteProperties& site) {
    return Await([&](TSecretStore::TCallback done) { passwords.Read(site, done); });
  }
  TSecretResult Keep(const TSiteProperties& site) {
    return Await([&](TSecretStore::TCallback done) { passwords.Keep(site, done); });
  }
  TPasswordMigration::TResult Migrate(std::vector<TPasswordMigration::TSiteAt> sites) {
    return AwaitMigration(*store, std::move(sites)).value_or(TPasswordMigration::TResult());
  }

  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<RegistryStore> store;
  TSitePasswords passwords;
};

// A saved site's password lives in the keyring only, and stays the site's through a rename
// and a move into another folder (the id travels with the key); removing it empties the entry.
TEST_F(SitePasswordsTest, ASavedSiteKeepsItsPasswordInTheKeyringThroughRenameAndMove) {
  TSiteProperties site;
  site.HostName = QStringLiteral("ftp.example.org");
  site.UserName = QStringLiteral("alice");
  site.Password = QStringLiteral("S3cret-Pass! \u00e4\u20ac");
  const QString path = AddSite(QStringLiteral("Work"), site);
  ASSERT_EQ(Keep(site).outcome, TOutcome::Ok);

  EXPECT_FALSE(FileBytes().contains("S3cret"));
  EXPECT_FALSE(FileBytes().isEmpty());
  EXPECT_EQ(FromOutside(site.SiteId), site.Password);

  ASSERT_TRUE(store->RenameKey(path, QStringLiteral("Renamed")));
  ASSERT_TRUE(store->CreateKey(kTree + QStringLiteral("\\Folder")));
  ASSERT_TRUE(store->MoveKey(kTree + QStringLiteral("\\Renamed"),
                             kTree + QStringLiteral("\\Folder\\Moved")));
  TSiteProperties moved;
  ReadSiteProperties(moved, kTree + QStringLiteral("\\Folder\\Moved"), *store);
  EXPECT_EQ(moved.PasswordPlace, TPasswordPlace::Keyring);
  EXPECT_TRUE(moved.Password.isEmpty());
  const TSecretResult read = Read(moved);
  EXPECT_EQ(read.outcome, TOutcome::Ok) << read.errorText.toStdString();
  EXPECT_EQ(read.secret, site.Password);

  // A second site has an entry of its own.
  TSiteProperties other = site;
  other.SiteId.clear();
  other.Password = QStringLiteral("other");
  AddSite(QStringLiteral("Other"), other);
  ASSERT_EQ(Keep(other).outcome, TOutcome::Ok);
  EXPECT_NE(other.SiteId, site.SiteId);
  EXPECT_EQ(Read(moved).secret, site.Password);

  // An emptied password removes the entry; forgetting twice is fine.
  moved.Password.clear();
  EXPECT_EQ(Keep(moved).outcome, TOutcome::Ok);
  EXPECT_EQ(Read(moved).outcome, TOutcome::NotFound);
  EXPECT_EQ(
      Await([&](TSecretStore::TCallback done) { passwords.Forget(moved.SiteId, done); }).outcome,
      TOutcome::Ok);
  EXPECT_EQ(Read(other).secret, QStringLiteral("other"));
}

// Sites that keep their password elsewhere are never looked up in the keyring.
TEST_F(SitePasswordsTest, SitesWithTheirPasswordElsewhereAreNotLookedUp) {
  for (const TPasswordPlace place : {TPasswordPlace::SettingsFile, TPasswordPlace::Nowhere}) {
    TSiteProperties site;
    site.PasswordPlace = place;
    site.SiteId = QStringLiteral("elsewhere");
    EXPECT_EQ(Read(site).outcome, TOutcome::NotFound);
  }
  TSiteProperties unwritten;  // no id yet
  EXPECT_EQ(Read(unwritten).outcome, TOutcome::NotFound);
  unwritten.Password = QStringLiteral("pw");
  EXPECT_EQ(Keep(unwritten).outcome, TOutcome::Failed);
}

// A settings file of an older version, passwords in plain text in several folders: each moves
// into the keyring under its site's id, and the file (saved once per site) holds none after.
TEST_F(SitePasswordsTest, PlainPasswordsOfTheSettingsFileMoveIntoTheKeyring) {
  const QString text = QStringLiteral(
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Vornalo Explorer\\SiteBook\\Tree\\Work]\r\n"
      "@=\"Folder\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Vornalo Explorer\\SiteBook\\Tree\\Work\\Web]\r\n"
      "@=\"Site\"\r\n\"HostName\"=\"web.example.org\"\r\n\"UserName\"=\"deploy\"\r\n"
      "\"Password\"=\"Plain-One\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Vornalo Explorer\\SiteBook\\Tree\\Work\\Deep]\r\n"
      "@=\"Folder\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Vornalo Explorer\\SiteBook\\Tree\\Work\\Deep\\Box]\r\n"
      "@=\"Site\"\r\n\"HostName\"=\"box.example.org\"\r\n\"UserName\"=\"anna\"\r\n"
      "\"Password\"=\"Plain \\\"Two\\\"\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Vornalo Explorer\\SiteBook\\Tree\\NoPassword]\r\n"
      "@=\"Site\"\r\n\"HostName\"=\"open.example.org\"\r\n\r\n");
  {
    QFile file(store->FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }
  ASSERT_TRUE(store->Load().problems.isEmpty());

  const QStringList paths = {kTree + QStringLiteral("\\Work\\Web"),
                             kTree + QStringLiteral("\\Work\\Deep\\Box"),
                             kTree + QStringLiteral("\\NoPassword")};
  std::vector<TSiteProperties> records(paths.size());
  std::vector<TPasswordMigration::TSiteAt> all;
  for (qsizetype i = 0; i < paths.size(); ++i) {
    ReadSiteProperties(records[i], paths[i], *store);
    all.push_back({&records[i], paths[i]});
  }
  const auto toMove = TPasswordMigration::SitesToMove(all, *store);
  ASSERT_EQ(toMove.size(), 2u);

  const TPasswordMigration::TResult result = Migrate(toMove);
  EXPECT_EQ(result.Moved, 2);
  EXPECT_EQ(result.Left, 0);
  EXPECT_TRUE(result.Problem.isEmpty()) << result.Problem.toStdString();

  const QByteArray bytes = FileBytes();
  EXPECT_FALSE(bytes.contains("Plain")) << bytes.toStdString();
  EXPECT_FALSE(bytes.contains("\"Password\"")) << bytes.toStdString();
  EXPECT_EQ(FromOutside(records[0].SiteId), QStringLiteral("Plain-One"));
  EXPECT_EQ(FromOutside(records[1].SiteId), QStringLiteral("Plain \"Two\""));
  for (int i = 0; i < 2; ++i) {
    TSiteProperties again;
    ReadSiteProperties(again, paths[i], *store);
    EXPECT_EQ(again.PasswordPlace, TPasswordPlace::Keyring);
    EXPECT_EQ(again.SiteId, records[i].SiteId);
    // The records the windows use keep the password in memory and now say where it lives.
    EXPECT_EQ(records[i].PasswordPlace, TPasswordPlace::Keyring);
    EXPECT_FALSE(records[i].Password.isEmpty());
  }
  EXPECT_EQ(Migrate(TPasswordMigration::SitesToMove(all, *store)).Moved, 0);
}

// Passwords the user chose to keep in the settings file (no keyring then) move too once a
// keyring is there: with one, the file keeps none.
TEST_F(SitePasswordsTest, FilePasswordsChosenWithoutAKeyringMoveOnceThereIsOne) {
  TSiteProperties site;
  site.HostName = QStringLiteral("h");
  site.Password = QStringLiteral("chosen-file");
  site.PasswordPlace = TPasswordPlace::SettingsFile;
  const QString path = AddSite(QStringLiteral("Chosen"), site);
  ASSERT_TRUE(FileBytes().contains("chosen-file"));
  const TPasswordMigration::TResult result =
      Migrate(TPasswordMigration::SitesToMove({{&site, path}}, *store));
  EXPECT_EQ(result.Moved, 1);
  EXPECT_FALSE(FileBytes().contains("chosen-file"));
  EXPECT_EQ(FromOutside(site.SiteId), QStringLiteral("chosen-file"));
}

}  // namespace
