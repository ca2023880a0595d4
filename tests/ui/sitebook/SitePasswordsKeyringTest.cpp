#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "SiteDialogKeyring.h"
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
const QString kSample = QStringLiteral(VORNALO_SITE_IMPORT_DATA "/sitemanager.xml");

QString TreeKey(const QString& relative) {
  return kTree + QLatin1Char('\\') + relative;
}

class SitePasswordsKeyring : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(keyringError.isEmpty()) << keyringError.toStdString();
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("registry.reg"));
    store = std::make_unique<RegistryStore>(path);
  }
  QByteArray FileBytes() const { return testsupport::ReadFile(path); }
  QString SiteId(const QString& relative) const {
    return store->ReadString(TreeKey(relative), QStringLiteral("SiteId")).value_or(QString());
  }
  void AddFolder(const QString& relative) {
    store->CreateKey(TreeKey(relative));
    store->WriteString(TreeKey(relative), QString(), QStringLiteral("Folder"));
  }

  QTemporaryDir dir;
  QString path;
  std::unique_ptr<RegistryStore> store;
};

}  // namespace

// The whole life of a saved password: made through the dialog, shown again at a later start,
// kept through renames of the site and of its folder (the key moves, the id stays), and gone
// with the site. The settings file never holds it.
TEST_F(SitePasswordsKeyring, ASitesPasswordLivesInTheKeyringFromNewSiteToDelete) {
  const QString password = QStringLiteral("S3cret-Pass!");
  AddFolder(QStringLiteral("Work"));
  {
    TSiteBookForm form(*store);
    bool placeShown = false;
    WhenModal<TSitePropertiesForm>([&](TSitePropertiesForm* dialog) {
      KeyringAnswered(dialog);
      placeShown = dialog->PasswordPlaceLabel->text() ==
                       QStringLiteral("The password is kept in the desktop's keyring.") &&
                   dialog->DoNotSavePasswordRadioButton->isHidden() &&
                   dialog->SavePasswordInFileRadioButton->isHidden();
      dialog->NameEdit->setText(QStringLiteral("Box"));
      dialog->HostNameEdit->setText(QStringLiteral("ftp.example.com"));
      dialog->PasswordEdit->setText(password);
      dialog->OkButton->click();
    });
    form.SiteBookTreeView->setCurrentItem(Find(form.RootNode(), {QStringLiteral("Work")}));
    form.Actions->Execute(form.FileNewSiteAction);
    EXPECT_TRUE(placeShown);
    const QString id = SiteId(QStringLiteral("Work\\Box"));
    ASSERT_FALSE(id.isEmpty());
    WAIT_UNTIL(KeyringEntry(*keyring, id) == password, 20000);
  }
  const QString id = SiteId(QStringLiteral("Work\\Box"));
  const QByteArray bytes = FileBytes();
  EXPECT_FALSE(bytes.contains(password.toUtf8())) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("\"PasswordPlace\"=\"keyring\"")) << bytes.toStdString();

  {
    // A later start: the record has no password until the keyring gives it.
    TSiteBookForm form(*store);
    TSiteBookNode* site = Find(form.RootNode(), {QStringLiteral("Work"), QStringLiteral("Box")});
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(site->Data.SiteRecord->Password.isEmpty());
    EXPECT_EQ(PasswordShownByProperties(form, site), password);
    ASSERT_TRUE(form.RenameNode(site, QStringLiteral("Box 2")));
    ASSERT_TRUE(
        form.RenameNode(Find(form.RootNode(), {QStringLiteral("Work")}), QStringLiteral("Moved")));
  }
  EXPECT_EQ(SiteId(QStringLiteral("Moved\\Box 2")), id);
  TSiteBookForm form(*store);
  TSiteBookNode* moved = Find(form.RootNode(), {QStringLiteral("Moved"), QStringLiteral("Box 2")});
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(PasswordShownByProperties(form, moved), password);

  TMessageBoxSpy spy;
  spy.AnswerNext(QMessageBox::Yes);
  form.SiteBookTreeView->setCurrentItem(Find(form.RootNode(), {QStringLiteral("Moved")}));
  form.Actions->Execute(form.FileDeleteAction);
  ASSERT_EQ(spy.Count, 1);
  WAIT_UNTIL(KeyringEntry(*keyring, id).isNull(), 20000);
}

// Opening Properties and pressing OK before the keyring answered must not wipe the entry; what
// the user typed wins over the keyring's answer; a password the user cleared leaves the
// keyring.
TEST_F(SitePasswordsKeyring, OnlyAPasswordTheUserChangedReachesTheKeyring) {
  const QString password = QStringLiteral("Kept-Pass");
  {
    TSiteBookForm form(*store);
    NewSiteThroughDialog(form, form.RootNode(), QStringLiteral("Site"), password);
    WAIT_UNTIL(KeyringEntry(*keyring, SiteId(QStringLiteral("Site"))) == password, 20000);
  }
  const QString id = SiteId(QStringLiteral("Site"));

  TSiteBookForm form(*store);
  TSiteBookNode* site = Find(form.RootNode(), {QStringLiteral("Site")});
  ASSERT_NE(site, nullptr);
  // OK before the keyring has answered: the field is still empty. Driven directly, so the
  // moment is certain; saved as the book saves it.
  TSiteProperties* record = site->Data.SiteRecord.get();
  TSitePasswordKeeper keeper(&form, *store, [&](const QString&) {
    return TSitePasswordKeeper::TSiteAt{record, TreeKey(QStringLiteral("Site")),
                                        QStringLiteral("Site")};
  });
  {
    TSitePropertiesForm dialog(&form, record);
    ASSERT_EQ(ShownKeyring(&dialog), TShownKeyring::Unknown);
    ASSERT_TRUE(dialog.PasswordEdit->text().isEmpty());
    dialog.NameEdit->setText(QStringLiteral("Site"));
    dialog.NameEdit->setEnabled(false);
    dialog.PortEdit->setText(QStringLiteral("2121"));
    dialog.OkButton->click();
    ASSERT_EQ(dialog.result(), TSitePropertiesForm::mrOk);
    EXPECT_FALSE(dialog.PasswordToKeep());
    keeper.Save(*record, TreeKey(QStringLiteral("Site")), QStringLiteral("Site"),
                dialog.PasswordToKeep());
  }
  EXPECT_EQ(store->ReadInteger(TreeKey(QStringLiteral("Site")), QStringLiteral("Port")), 2121);
  EXPECT_EQ(record->PasswordPlace, TPasswordPlace::Keyring);
  form.SiteBookTreeView->setCurrentItem(site);
  // Still there: the next dialog reads it.
  EXPECT_EQ(PasswordShownByProperties(form, site), password);
  EXPECT_EQ(KeyringEntry(*keyring, id), password);

  // Typed before the keyring answered: what was typed stays, the keyring is not read over it.
  {
    TSitePropertiesForm dialog(&form, record);
    dialog.PasswordEdit->setText(QStringLiteral("typed"));
    WAIT_UNTIL(ShownKeyring(&dialog) == TShownKeyring::Present, 20000);
    EXPECT_TRUE(dialog.PasswordEdit->placeholderText().isEmpty());  // no read started
    EXPECT_EQ(dialog.PasswordEdit->text(), QStringLiteral("typed"));
  }
  EXPECT_EQ(KeyringEntry(*keyring, id), password);  // not confirmed: nothing written

  WhenModal<TSitePropertiesForm>([&](TSitePropertiesForm* dialog) {
    PumpUntil([dialog] { return !dialog->PasswordEdit->text().isEmpty(); }, 20000);
    dialog->PasswordEdit->clear();
    dialog->OkButton->click();
  });
  form.Actions->Execute(form.FilePropertiesAction);
  WAIT_UNTIL(KeyringEntry(*keyring, id).isNull(), 20000);
  EXPECT_TRUE(site->Data.SiteRecord->Password.isEmpty());
}

// Plain passwords of an older version, in sites at several depths: at start each moves into
// the keyring under its site's id and the file keeps none; the windows' records keep them.
TEST_F(SitePasswordsKeyring, PasswordsOfTheSettingsFileMoveIntoTheKeyringAtStart) {
  const struct {
    const char* Key;
    const char* Password;
  } sites[] = {{"Top", "Top-Pass"},
               {"Work\\Inner", "Inner-Pass"},
               {"Work\\Deep\\Far", "Far-Pass"},
               {"Home\\Nas", "Nas-Pass"}};
  for (const char* folder : {"Work", "Work\\Deep", "Home"}) AddFolder(QString::fromUtf8(folder));
  for (const auto& site : sites) {
    const QString key = TreeKey(QString::fromUtf8(site.Key));
    store->CreateKey(key);
    store->WriteString(key, QString(), QStringLiteral("Site"));
    store->WriteString(key, QStringLiteral("HostName"), QStringLiteral("ftp.example.com"));
    store->WriteString(key, QStringLiteral("Password"), QString::fromUtf8(site.Password));
  }
  // One without a password needs nothing.
  store->CreateKey(TreeKey(QStringLiteral("Bare")));
  store->WriteString(TreeKey(QStringLiteral("Bare")), QString(), QStringLiteral("Site"));

  // An earlier start without a keyring told of the passwords left in the file.
  store->WriteInteger(RegistryPaths::SiteBookKey(), TSiteBookForm::KeyringNoticeValue(), 1);

  TSiteBookForm form(*store);
  EXPECT_TRUE(form.MovingPasswords());
  WAIT_UNTIL(!form.MovingPasswords(), 30000);
  EXPECT_EQ(form.findChild<QMessageBox*>(QStringLiteral("KeyringNotice")), nullptr);
  // Moved now: a later refusal is news again.
  EXPECT_FALSE(
      store->ValueExists(RegistryPaths::SiteBookKey(), TSiteBookForm::KeyringNoticeValue()));
  const QByteArray bytes = FileBytes();
  QStringList ids;
  for (const auto& site : sites) {
    SCOPED_TRACE(site.Key);
    EXPECT_FALSE(bytes.contains(site.Password));
    const QString id = SiteId(QString::fromUtf8(site.Key));
    ASSERT_FALSE(id.isEmpty());
    ids << id;
    EXPECT_EQ(KeyringEntry(*keyring, id), QString::fromUtf8(site.Password));
    TSiteBookNode* node = Find(form.RootNode(), QString::fromUtf8(site.Key).split('\\'));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Data.SiteRecord->Password, QString::fromUtf8(site.Password));
    EXPECT_EQ(node->Data.SiteRecord->PasswordPlace, TPasswordPlace::Keyring);
    EXPECT_EQ(node->Data.SiteRecord->SiteId, id);
  }
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
  EXPECT_FALSE(bytes.contains("\"Password\"")) << bytes.toStdString();
}

TEST_F(SitePasswordsKeyring, AFileZillaPasswordIsImportedIntoTheKeyring) {
  TSiteBookForm form(*store);
  TMessageBoxSpy spy;
  WhenModal<QFileDialog>([&spy](QFileDialog* dialog) {
    dialog->selectFile(kSample);
    spy.AnswerNext(QMessageBox::Ok);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  form.Actions->Execute(form.SiteImportFileZillaAction);
  WAIT_UNTIL(spy.Count == 1, 30000);
  EXPECT_TRUE(spy.Text.contains(QStringLiteral("2 passwords were put in the keyring.")))
      << spy.Text.toStdString();
  const QString id = SiteId(QStringLiteral("FileZilla\\Top site"));
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(KeyringEntry(*keyring, id), QString::fromUtf8("Säcret pass"));
  EXPECT_FALSE(FileBytes().contains("Säcret pass"));
  EXPECT_FALSE(FileBytes().contains("\"Password\""));
  TSiteProperties site;
  ReadSiteProperties(site, TreeKey(QStringLiteral("FileZilla\\Top site")), *store);
  EXPECT_EQ(site.PasswordPlace, TPasswordPlace::Keyring);
}

int main(int argc, char** argv) {
  return RunGuiTestsOnKeyring(argc, argv, keyring, keyringError);
}
