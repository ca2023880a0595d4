#include <gtest/gtest.h>
#include <QProcess>
#include <QString>
#include <memory>

#include "SecretStoreAwait.h"
#include "core/settings/SecretStore.h"
#include "support/TestKeyringSuite.h"

namespace {

using TOutcome = TSecretResult::TOutcome;

// One keyring for the whole program: Qt and libsecret keep the first session bus they reach.
class SecretStoreTest : public testsupport::WithTestKeyring<> {
 protected:
  TSecretResult Write(const QString& key, const QString& secret) {
    return Await([&](TSecretStore::TCallback done) { store.Write(key, secret, done); });
  }
  TSecretResult Read(const QString& key) {
    return Await([&](TSecretStore::TCallback done) { store.Read(key, done); });
  }
  TSecretResult Remove(const QString& key) {
    return Await([&](TSecretStore::TCallback done) { store.Remove(key, done); });
  }
  // What secret-tool, outside our process, finds for `key` under our service name (QtKeychain
  // keeps the service as attribute "server", the key as "user").
  QString LookUpFromOutside(const QString& key, QString* error) {
    return keyring->SecretTool({QStringLiteral("lookup"), QStringLiteral("server"),
                                TSecretStore::ServiceName(), QStringLiteral("user"), key},
                               error);
  }

  TSecretStore store;
};

TEST_F(SecretStoreTest, ProbeFindsTheKeyringOnTheBus) {
  const TSecretResult probe = Await([&](TSecretStore::TCallback done) { store.Probe(done); });
  EXPECT_EQ(probe.outcome, TOutcome::Ok) << probe.errorText.toStdString();
}

TEST_F(SecretStoreTest, WritesReadsOverwritesAndRemovesOneEntry) {
  const QString key = QStringLiteral("site:6f1c2a0e-life-cycle");
  EXPECT_EQ(Read(key).outcome, TOutcome::NotFound);

  ASSERT_EQ(Write(key, QStringLiteral("first")).outcome, TOutcome::Ok);
  TSecretResult read = Read(key);
  ASSERT_EQ(read.outcome, TOutcome::Ok) << read.errorText.toStdString();
  EXPECT_EQ(read.secret, QStringLiteral("first"));

  // Overwriting replaces the entry rather than adding a second one beside it.
  ASSERT_EQ(Write(key, QStringLiteral("second")).outcome, TOutcome::Ok);
  EXPECT_EQ(Read(key).secret, QStringLiteral("second"));

  ASSERT_EQ(Remove(key).outcome, TOutcome::Ok);
  read = Read(key);
  EXPECT_EQ(read.outcome, TOutcome::NotFound);
  EXPECT_TRUE(read.secret.isEmpty());
}

TEST_F(SecretStoreTest, OddKeysAndSecretsComeBackExactlyAndKeepApart) {
  const struct {
    QString key;
    QString secret;
  } cases[] = {
      {QStringLiteral("site:Folder/Sub Folder/My Site"), QStringLiteral("S3cret-Pass!")},
      {QStringLiteral("site:Folder/Sub Folder/My Site/"), QStringLiteral("trailing slash")},
      {QStringLiteral("site:folder/sub folder/my site"), QStringLiteral("other case")},
      {QStringLiteral("site:back\\slash \"quoted\" 'single'"), QStringLiteral("  spaced  ")},
      {QString::fromUtf8("site:Ünïcødé ключ 鍵 🔑"), QString::fromUtf8("pässwört ключ 🔑 秘密")},
      {QStringLiteral("site:line-breaks"), QStringLiteral("one\r\ntwo\nthree\r")},
      {QStringLiteral("site:long"), QString::fromUtf8("ä").repeated(2048)},  // 4 KiB of UTF-8
      {QStringLiteral("site:empty secret"), QString()},
  };
  // All written first, then all read: a key folded into another one shows as a wrong secret.
  for (const auto& c : cases) {
    const TSecretResult written = Write(c.key, c.secret);
    EXPECT_EQ(written.outcome, TOutcome::Ok)
        << c.key.toStdString() << ": " << written.errorText.toStdString();
  }
  for (const auto& c : cases) {
    const TSecretResult read = Read(c.key);
    EXPECT_EQ(read.outcome, TOutcome::Ok) << c.key.toStdString();
    EXPECT_EQ(read.secret, c.secret) << c.key.toStdString();
    EXPECT_EQ(read.secret.toUtf8(), c.secret.toUtf8());
  }
  EXPECT_EQ(QString::fromUtf8("ä").repeated(2048).toUtf8().size(), 4096);
}

// The keyring keeps C strings: a NUL would cut a secret short, or fold two keys into one.
TEST_F(SecretStoreTest, NulInSecretOrKeyIsRefusedAndNothingIsWritten) {
  const QString key = QStringLiteral("site:nul");
  const QString withNul = QStringLiteral("before") + QChar(u'\0') + QStringLiteral("after");

  TSecretResult written = Write(key, withNul);
  EXPECT_EQ(written.outcome, TOutcome::Failed);
  EXPECT_TRUE(written.errorText.contains(QStringLiteral("NUL"))) << written.errorText.toStdString();
  EXPECT_EQ(Read(key).outcome, TOutcome::NotFound);

  ASSERT_EQ(Write(QStringLiteral("site:a"), QStringLiteral("only a")).outcome, TOutcome::Ok);
  const QString nulKey = QStringLiteral("site:a") + QChar(u'\0') + QStringLiteral("b");
  written = Write(nulKey, QStringLiteral("would overwrite a"));
  EXPECT_EQ(written.outcome, TOutcome::Failed);
  EXPECT_EQ(Read(nulKey).outcome, TOutcome::Failed);
  EXPECT_EQ(Remove(nulKey).outcome, TOutcome::Failed);
  EXPECT_EQ(Read(QStringLiteral("site:a")).secret, QStringLiteral("only a"));

  EXPECT_EQ(Write(QString(), QStringLiteral("x")).outcome, TOutcome::Failed);
}

// The entry is in the real keyring under our service name, where the desktop's tools see it,
// and it leaves the keyring when removed.
TEST_F(SecretStoreTest, SecretToolSeesWhatWasWrittenUnderOurService) {
  const QString key = QStringLiteral("site:visible/from outside");
  const QString secret = QString::fromUtf8("Sichtbar-ü 🔑");
  ASSERT_EQ(Write(key, secret).outcome, TOutcome::Ok);

  QString error;
  const QString seen = LookUpFromOutside(key, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(seen, secret);

  // Nothing of ours reaches the user's files: the daemon's keyring lives in the test's HOME.
  ASSERT_EQ(Remove(key).outcome, TOutcome::Ok);
  error.clear();
  const QString after = LookUpFromOutside(key, &error);
  EXPECT_TRUE(after.isEmpty()) << after.toStdString();
}

TEST_F(SecretStoreTest, SecretsOfAnotherServiceAreNotOurs) {
  const QString key = QStringLiteral("site:shared-name");
  QString error;
  QProcess tool;
  tool.start(QStringLiteral("secret-tool"),
             {QStringLiteral("store"), QStringLiteral("--label=other"), QStringLiteral("server"),
              QStringLiteral("Another Program"), QStringLiteral("user"), key});
  ASSERT_TRUE(tool.waitForStarted(5000));
  tool.write("theirs");
  tool.closeWriteChannel();
  ASSERT_TRUE(tool.waitForFinished(10000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

  EXPECT_EQ(Read(key).outcome, TOutcome::NotFound);
  ASSERT_EQ(Write(key, QStringLiteral("ours")).outcome, TOutcome::Ok);
  EXPECT_EQ(Read(key).secret, QStringLiteral("ours"));
  const QString theirs =
      keyring->SecretTool({QStringLiteral("lookup"), QStringLiteral("server"),
                           QStringLiteral("Another Program"), QStringLiteral("user"), key},
                          &error);
  EXPECT_EQ(theirs, QStringLiteral("theirs")) << error.toStdString();
}

// A request whose store goes away before the keyring answers drops its answer quietly.
TEST_F(SecretStoreTest, StoreGoneBeforeTheAnswerCallsNothing) {
  bool called = false;
  {
    auto early = std::make_unique<TSecretStore>();
    early->Write(QStringLiteral("site:orphan"), QStringLiteral("never answered"),
                 [&](const TSecretResult&) { called = true; });
  }
  // The same keyring still answers the next store normally.
  EXPECT_EQ(Write(QStringLiteral("site:after-orphan"), QStringLiteral("x")).outcome, TOutcome::Ok);
  EXPECT_FALSE(called);
}

}  // namespace
