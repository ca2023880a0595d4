/*
 * Checks a site book that has no keyring: the site dialog offers "do not save" or "save in file",
 * and the settings file holds a password only when the file was chosen. The fixture gives each
 * test a fresh registry file in a temporary directory. NewSite registers the dialog's steps with
 * WhenModal before running the New Site action that opens the dialog. The second test seeds plain
 * passwords in an older layout and starts the book twice, checking that the notice shows on the
 * first start only and that nothing but its mark is written back.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>

#include "SiteBookNodes.h"
#include "SiteDialogKeyring.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SiteProperties.h"
#include "support/TestPaths.h"
#include "ui/UiTestHelpers.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/sitebook/SitePropertiesForm.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/ElidedLabel.h"

// This program has no keyring (see SiteBookWithoutBusMain.cpp).
namespace {

const QString kTree = RegistryPaths::SiteBookTreeKey();

class SitePasswordsWithoutKeyring : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the test before any store is built on a temporary directory that could not be made.
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("registry.reg"));
    // Built here because the path is known only once the directory exists; each test starts from
    // an empty file.
    store = std::make_unique<RegistryStore>(path);
  }
  // Reads the raw bytes of the file, so the checks see exactly what a copy of the settings would
  // carry, not what the store reports.
  QByteArray FileBytes() const { return testsupport::ReadFile(path); }

  // New Site through the dialog; `choose` picks the password's place once the dialog knows
  // there is no keyring.
  void NewSite(TSiteBookForm& form, const QString& name, const QString& password,
               QRadioButton* TSitePropertiesForm::*choose) {
    // Stays false if the dialog never left the Unknown keyring state; it is checked only after the
    // action has returned.
    bool seen = false;
    WhenModal<TSitePropertiesForm>([&](TSitePropertiesForm* dialog) {
      // Processes events until the dialog has learned whether a keyring exists; the checks below
      // mean something only after that.
      seen = PumpUntil([dialog] { return ShownKeyring(dialog) != TShownKeyring::Unknown; });
      EXPECT_EQ(ShownKeyring(dialog), TShownKeyring::Missing);
      EXPECT_EQ(dialog->PasswordPlaceLabel->text(),
                QStringLiteral("Passwords cannot be kept safely: no keyring is available."));
      EXPECT_FALSE(dialog->DoNotSavePasswordRadioButton->isHidden());
      EXPECT_FALSE(dialog->SavePasswordInFileRadioButton->isHidden());
      // The default for a new site: nothing in a file that backups carry along.
      EXPECT_TRUE(dialog->DoNotSavePasswordRadioButton->isChecked());
      dialog->NameEdit->setText(name);
      dialog->HostNameEdit->setText(QStringLiteral("ftp.example.com"));
      dialog->UserNameEdit->setText(QStringLiteral("bob"));
      dialog->PasswordEdit->setText(password);
      // A null choice leaves the default, "do not save", checked.
      if (choose != nullptr) (dialog->*choose)->click();
      dialog->OkButton->click();
    });
    // With the root selected, the new site lands at the top level, so its key is kTree plus a
    // backslash and its name.
    form.SiteBookTreeView->setCurrentItem(form.RootNode());
    form.Actions->Execute(form.FileNewSiteAction);
    EXPECT_TRUE(seen) << "the keyring's absence was never shown";
  }

  QTemporaryDir dir;
  QString path;
  std::unique_ptr<RegistryStore> store;
};

}  // namespace

TEST_F(SitePasswordsWithoutKeyring, TheDialogOffersTheChoiceAndTheFileGetsOnlyWhatWasChosen) {
  TSiteBookForm form(*store);
  NewSite(form, QStringLiteral("Kept nowhere"), QStringLiteral("Nowhere-Pass-1"), nullptr);
  NewSite(form, QStringLiteral("Kept in file"), QStringLiteral("File-Pass-2"),
          &TSitePropertiesForm::SavePasswordInFileRadioButton);
  // Neither asked anything more: no keyring was tried.
  EXPECT_EQ(form.findChild<QMessageBox*>(QStringLiteral("KeyringRefusedQuestion")), nullptr);

  // One read of the file serves both checks: only the password placed in the file may appear in
  // it.
  const QByteArray bytes = FileBytes();
  EXPECT_FALSE(bytes.contains("Nowhere-Pass-1")) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("File-Pass-2")) << bytes.toStdString();
  TSiteProperties nowhere;
  ReadSiteProperties(nowhere, kTree + QStringLiteral("\\Kept nowhere"), *store);
  EXPECT_EQ(nowhere.PasswordPlace, TPasswordPlace::Nowhere);
  // A site kept nowhere is stored with an empty password.
  EXPECT_TRUE(nowhere.Password.isEmpty());
  // Not saved, but known for this run: connecting now needs no question.
  TSiteBookNode* node = Find(form.RootNode(), {QStringLiteral("Kept nowhere")});
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Data.SiteRecord->Password, QStringLiteral("Nowhere-Pass-1"));
  TSiteProperties inFile;
  ReadSiteProperties(inFile, kTree + QStringLiteral("\\Kept in file"), *store);
  EXPECT_EQ(inFile.PasswordPlace, TPasswordPlace::SettingsFile);
  EXPECT_EQ(inFile.Password, QStringLiteral("File-Pass-2"));

  // Reopened, each site shows its own choice; changing only the port keeps the password where
  // it was.
  const struct {
    const char* Name;
    QRadioButton* TSitePropertiesForm::*Checked;
    TPasswordPlace Place;
  } reopened[] = {
      {"Kept in file", &TSitePropertiesForm::SavePasswordInFileRadioButton,
       TPasswordPlace::SettingsFile},
      {"Kept nowhere", &TSitePropertiesForm::DoNotSavePasswordRadioButton, TPasswordPlace::Nowhere},
  };
  for (const auto& c : reopened) {
    SCOPED_TRACE(c.Name);
    // Only the port changes, so any change of place in the file would come from the save itself.
    form.SiteBookTreeView->setCurrentItem(Find(form.RootNode(), {QString::fromUtf8(c.Name)}));
    bool checked = false;
    WhenModal<TSitePropertiesForm>([&](TSitePropertiesForm* dialog) {
      PumpUntil([dialog] { return ShownKeyring(dialog) != TShownKeyring::Unknown; });
      checked = (dialog->*c.Checked)->isChecked();
      dialog->PortEdit->setText(QStringLiteral("2121"));
      dialog->OkButton->click();
    });
    form.Actions->Execute(form.FilePropertiesAction);
    EXPECT_TRUE(checked);
    TSiteProperties read;
    ReadSiteProperties(read, kTree + QLatin1Char('\\') + QString::fromUtf8(c.Name), *store);
    // The new port proves the dialog really wrote the site, so the place check below follows an
    // actual save.
    EXPECT_EQ(read.Port, 2121);
    EXPECT_EQ(read.PasswordPlace, c.Place);
  }
  // After both sites were saved again, the file still holds only the password chosen for it.
  EXPECT_TRUE(FileBytes().contains("File-Pass-2"));
  EXPECT_FALSE(FileBytes().contains("Nowhere-Pass-1"));
}

// Plain passwords an older version left in the file: without a keyring they stay exactly as
// they are, and the user hears of it once, not at every start.
TEST_F(SitePasswordsWithoutKeyring, MigrationLeavesTheFileAloneAndSaysSoOnce) {
  const struct {
    const char* Key;
    const char* Password;
  } sites[] = {{"Top", "Top-Pass"}, {"Work\\Inner", "Inner-Pass"}, {"Work\\Deep\\Far", "Far-Pass"}};
  // Folders are made first and marked with the default value "Folder", so the sites below them sit
  // in folders and not in bare keys.
  for (const char* folder : {"Work", "Work\\Deep"}) {
    store->CreateKey(kTree + QLatin1Char('\\') + QString::fromUtf8(folder));
    store->WriteString(kTree + QLatin1Char('\\') + QString::fromUtf8(folder), QString(),
                       QStringLiteral("Folder"));
  }
  for (const auto& site : sites) {
    const QString key = kTree + QLatin1Char('\\') + QString::fromUtf8(site.Key);
    store->CreateKey(key);
    store->WriteString(key, QString(), QStringLiteral("Site"));
    store->WriteString(key, QStringLiteral("HostName"), QStringLiteral("ftp.example.com"));
    store->WriteString(key, QStringLiteral("Password"), QString::fromUtf8(site.Password));
  }

  // Both starts share one store, so the second start sees the mark the first one left.
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    TSiteBookForm form(*store);
    // The notice is looked for only after the password move has finished.
    WAIT_UNTIL(!form.MovingPasswords(), 20000);
    auto* notice = form.findChild<QMessageBox*>(QStringLiteral("KeyringNotice"));
    if (start == 1) {
      ASSERT_NE(notice, nullptr);
      EXPECT_TRUE(notice->isVisible());
      EXPECT_FALSE(notice->isModal());  // start goes on
      EXPECT_TRUE(notice->text().startsWith(
          QStringLiteral("3 site passwords stay in the settings file as plain text: no keyring "
                         "is available.")))
          << notice->text().toStdString();
      EXPECT_EQ(form.StatusLabel->text(),
                QStringLiteral("3 site passwords stay in the settings file as plain text: no "
                               "keyring is available."));
    } else {
      EXPECT_EQ(notice, nullptr);
    }
    const QByteArray bytes = FileBytes();
    for (const auto& site : sites) {
      EXPECT_TRUE(bytes.contains(site.Password)) << site.Key;
      TSiteBookNode* node =
          Find(form.RootNode(), QString::fromUtf8(site.Key).split(QLatin1Char('\\')));
      ASSERT_NE(node, nullptr) << site.Key;
      EXPECT_EQ(node->Data.SiteRecord->Password, QString::fromUtf8(site.Password));
    }
  }
  // Only the notice's mark was added; no site was written.
  const QString treeAfter = store->ToText();
  EXPECT_TRUE(treeAfter.contains(TSiteBookForm::KeyringNoticeValue()));
  EXPECT_FALSE(treeAfter.contains(QStringLiteral("PasswordPlace")));
  EXPECT_FALSE(treeAfter.contains(QStringLiteral("SiteId")));
}
