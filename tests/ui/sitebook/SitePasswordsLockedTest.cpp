#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "SiteKeyringSteps.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SiteProperties.h"
#include "support/TestMainGuiRun.h"
#include "support/TestPaths.h"
#include "ui/sitebook/SitePasswordKeeper.h"

namespace {

testsupport::TestKeyring* keyring = nullptr;
QString keyringError;

const QString kTree = RegistryPaths::SiteBookTreeKey();

}  // namespace

// A keyring that is there but locked (unlocking cancelled) refuses the password at OK. That is
// never silent: the user chooses the settings file or nothing, and the password stays in memory
// for this run either way.
TEST(SitePasswordsLocked, ARefusalAtOkAsksWhereThePasswordGoes) {
  ASSERT_TRUE(keyringError.isEmpty()) << keyringError.toStdString();
  QString error;
  ASSERT_TRUE(keyring->Lock(&error)) << error.toStdString();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("registry.reg"));
  RegistryStore store(path);
  TSiteBookForm form(store);

  const struct {
    const char* Name;
    const char* Password;
    const char* Button;
    TPasswordPlace Place;
  } cases[] = {
      {"In file", "File-Pass", "SaveInFileButton", TPasswordPlace::SettingsFile},
      {"Nowhere", "Memory-Pass", "DoNotSaveButton", TPasswordPlace::Nowhere},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString name = QString::fromUtf8(c.Name);
    const QString key = kTree + QLatin1Char('\\') + name;
    QString question;
    QString defaultButton;
    NewSiteThroughDialog(form, form.RootNode(), name, QString::fromUtf8(c.Password));
    // The question comes once the keyring has refused; it does not block the book.
    WAIT_UNTIL(form.findChild<QMessageBox*>(QStringLiteral("KeyringRefusedQuestion")) != nullptr,
               30000);
    auto* box = form.findChild<QMessageBox*>(QStringLiteral("KeyringRefusedQuestion"));
    question = box->text();
    defaultButton = box->defaultButton()->objectName();
    // Nothing is in the file while the user decides.
    EXPECT_FALSE(testsupport::ReadFile(path).contains(c.Password));
    auto* button = box->findChild<QPushButton*>(QString::fromUtf8(c.Button));
    ASSERT_NE(button, nullptr);
    button->click();
    WAIT_UNTIL(form.findChild<QMessageBox*>(QStringLiteral("KeyringRefusedQuestion")) == nullptr,
               5000);
    EXPECT_TRUE(question.startsWith(QStringLiteral("The keyring did not keep the password of [") +
                                    name + QStringLiteral("]: ")))
        << question.toStdString();
    EXPECT_EQ(defaultButton, QStringLiteral("DoNotSaveButton"));

    TSiteProperties stored;
    ReadSiteProperties(stored, key, store);
    EXPECT_EQ(stored.PasswordPlace, c.Place);
    EXPECT_EQ(testsupport::ReadFile(path).contains(c.Password),
              c.Place == TPasswordPlace::SettingsFile);
    TSiteBookNode* node = Find(form.RootNode(), {name});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Data.SiteRecord->Password, QString::fromUtf8(c.Password));
    EXPECT_EQ(node->Data.SiteRecord->PasswordPlace, c.Place);
  }
}

// The answer comes later than the OK: the site may have been renamed or deleted meanwhile. It
// is written under the key it has then, or not at all; an old key is never made again.
TEST(SitePasswordsLocked, TheAnswerFindsTheSiteWhereItIsThen) {
  ASSERT_TRUE(keyringError.isEmpty()) << keyringError.toStdString();
  QString error;
  ASSERT_TRUE(keyring->Lock(&error)) << error.toStdString();
  QTemporaryDir dir;
  RegistryStore store(dir.filePath(QStringLiteral("registry.reg")));
  QWidget window;
  const QString before = kTree + QStringLiteral("\\Before");
  const QString after = kTree + QStringLiteral("\\After");

  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "renamed");
    TSiteProperties site;
    site.HostName = QStringLiteral("ftp.example.com");
    site.Password = QStringLiteral("Late-Pass");
    QString keyNow = before;
    TSitePasswordKeeper keeper(&window, store, [&](const QString& siteId) {
      TSitePasswordKeeper::TSiteAt at;
      if (!deleted && siteId == site.SiteId) at = {&site, keyNow, QStringLiteral("After")};
      return at;
    });
    keeper.Save(site, before, QStringLiteral("Before"), true);
    ASSERT_FALSE(site.SiteId.isEmpty());
    WAIT_UNTIL(window.findChild<QMessageBox*>(QStringLiteral("KeyringRefusedQuestion")), 30000);
    if (deleted) {
      store.DeleteKey(before);
    } else {
      ASSERT_TRUE(store.MoveKey(before, after));
      keyNow = after;
    }
    window.findChild<QMessageBox*>(QStringLiteral("KeyringRefusedQuestion"))
        ->findChild<QPushButton*>(QStringLiteral("SaveInFileButton"))
        ->click();
    WAIT_UNTIL(!window.findChild<QMessageBox*>(QStringLiteral("KeyringRefusedQuestion")), 5000);
    EXPECT_FALSE(store.KeyExists(before));
    EXPECT_EQ(store.KeyExists(after), !deleted);
    if (!deleted) {
      EXPECT_EQ(store.ReadString(after, QStringLiteral("Password")), QStringLiteral("Late-Pass"));
      EXPECT_EQ(store.ReadString(after, QStringLiteral("PasswordPlace")), QStringLiteral("file"));
      store.DeleteKey(after);
    }
  }
}

int main(int argc, char** argv) {
  return RunGuiTestsOnKeyring(argc, argv, keyring, keyringError);
}
