#pragma once

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "SiteBookNodes.h"
#include "SiteDialogKeyring.h"
#include "core/settings/SecretStore.h"
#include "core/settings/SitePasswords.h"
#include "support/TestKeyring.h"
#include "ui/UiTestHelpers.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/sitebook/SitePropertiesForm.h"
#include "ui/widgets/ActionList.h"

// Steps the keyring programs share: a site made and opened through the dialog as a user would.

// What secret-tool, from outside, finds in the keyring for the site `siteId`; null when none.
inline QString KeyringEntry(const testsupport::TestKeyring& keyring, const QString& siteId) {
  QString error;
  return keyring.SecretTool(
      {QStringLiteral("lookup"), QStringLiteral("server"), TSecretStore::ServiceName(),
       QStringLiteral("user"), TSitePasswords::EntryName(siteId)},
      &error);
}

inline bool KeyringAnswered(const TSitePropertiesForm* dialog) {
  return PumpUntil([dialog] { return ShownKeyring(dialog) != TShownKeyring::Unknown; }, 20000);
}

// New Site in `folder` with a password, closed with OK once the keyring is known.
inline void NewSiteThroughDialog(TSiteBookForm& form, TSiteBookNode* folder, const QString& name,
                                 const QString& password) {
  TShownKeyring state = TShownKeyring::Unknown;
  WhenModal<TSitePropertiesForm>([&](TSitePropertiesForm* dialog) {
    KeyringAnswered(dialog);
    state = ShownKeyring(dialog);
    dialog->NameEdit->setText(name);
    dialog->HostNameEdit->setText(QStringLiteral("ftp.example.com"));
    dialog->UserNameEdit->setText(QStringLiteral("bob"));
    dialog->PasswordEdit->setText(password);
    dialog->OkButton->click();
  });
  form.SiteBookTreeView->setCurrentItem(folder);
  form.Actions->Execute(form.FileNewSiteAction);
  EXPECT_EQ(state, TShownKeyring::Present);
}

// The password the Properties dialog of `site` shows once the keyring has answered (empty when
// it never filled the field); the dialog is cancelled.
inline QString PasswordShownByProperties(TSiteBookForm& form, TSiteBookNode* site) {
  QString shown;
  WhenModal<TSitePropertiesForm>([&](TSitePropertiesForm* dialog) {
    PumpUntil(
        [dialog] {
          return ShownKeyring(dialog) != TShownKeyring::Unknown &&
                 dialog->PasswordEdit->placeholderText().isEmpty() &&
                 !dialog->PasswordEdit->text().isEmpty();
        },
        20000);
    shown = dialog->PasswordEdit->text();
    dialog->CancelButton->click();
  });
  form.SiteBookTreeView->setCurrentItem(site);
  form.Actions->Execute(form.FilePropertiesAction);
  return shown;
}
