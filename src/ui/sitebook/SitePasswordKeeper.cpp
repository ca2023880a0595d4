/*
 * Writes a site's record to the settings store, hands its password to the keyring in the
 * background, and corrects the record's password place when the keyring answers. Save always
 * writes the record before the keyring is asked, so the record is stored whatever the keyring
 * later does. A refusal leads to AskWhere. The user's answer there, like a success that must move
 * a password out of the file, ends in Settle. Settle finds the site again by id through the finder
 * and rewrites it only when it still has a record and a key path.
 */
#include "ui/sitebook/SitePasswordKeeper.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

TSitePasswordKeeper::TSitePasswordKeeper(QWidget* window, RegistryStore& store, TFinder find)
    : QObject(window), m_window(window), m_store(store), m_find(std::move(find)) {}

void TSitePasswordKeeper::Save(TSiteProperties& site, const QString& keyPath, const QString& name,
                               bool toKeyring) {
  // Without the keyring, the record is written as it stands, password included.
  if (!toKeyring) {
    WriteSiteProperties(site, keyPath, m_store);
    return;
  }
  if (site.Password.isEmpty()) {
    // Nothing kept: the login asks, without a keyring read (and its unlock prompt) first. An
    // old entry that cannot be removed is never read again.
    site.PasswordPlace = TPasswordPlace::Nowhere;
    WriteSiteProperties(site, keyPath, m_store);
    // The removal's outcome is ignored, because the record already says Nowhere.
    m_passwords.Forget(site.SiteId, [](const TSecretResult&) {});
    return;
  }
  // A password the file holds stays there until the keyring has taken the new one: quitting
  // meanwhile must not lose it.
  const bool fileHoldsOne =
      !m_store.ReadString(keyPath, QStringLiteral("Password")).value_or(QString()).isEmpty() &&
      !site.Password.isEmpty();
  site.PasswordPlace = fileHoldsOne ? TPasswordPlace::SettingsFile : TPasswordPlace::Keyring;
  WriteSiteProperties(site, keyPath, m_store);
  const QString siteId = site.SiteId;
  // The keyring gets a copy marked Keyring. The record just written may still say SettingsFile
  // until Settle runs.
  TSiteProperties entry = site;
  entry.PasswordPlace = TPasswordPlace::Keyring;
  m_passwords.Keep(entry, [this, siteId, name, fileHoldsOne](const TSecretResult& result) {
    if (result.outcome == TSecretResult::TOutcome::Ok) {
      // Only a record that was written as SettingsFile needs rewriting; otherwise it already says
      // Keyring.
      if (fileHoldsOne) Settle(siteId, TPasswordPlace::Keyring);
      return;
    }
    AskWhere(siteId, name, result.errorText);
  });
}

void TSitePasswordKeeper::AskWhere(const QString& siteId, const QString& name,
                                   const QString& problem) {
  auto* box = new QMessageBox(
      QMessageBox::Warning, tr("Site Password"),
      tr("The keyring did not keep the password of [%1]: %2\n\nSave it in the settings file, as "
         "plain text, or do not save it and type it when connecting? Until the program ends it "
         "stays in memory either way.")
          .arg(name, problem),
      QMessageBox::NoButton, m_window);
  box->setObjectName(QStringLiteral("KeyringRefusedQuestion"));
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* file = box->addButton(tr("&Save in the Settings File"), QMessageBox::AcceptRole);
  file->setObjectName(QStringLiteral("SaveInFileButton"));
  QPushButton* nothing = box->addButton(tr("Do &Not Save"), QMessageBox::RejectRole);
  nothing->setObjectName(QStringLiteral("DoNotSaveButton"));
  box->setDefaultButton(nothing);
  box->setEscapeButton(nothing);
  // Any close other than the file button, Escape included, settles on Nowhere.
  connect(box, &QMessageBox::finished, this, [this, box, file, siteId] {
    Settle(siteId,
           box->clickedButton() == file ? TPasswordPlace::SettingsFile : TPasswordPlace::Nowhere);
  });
  box->open();
}

void TSitePasswordKeeper::Settle(const QString& siteId, TPasswordPlace place) {
  const TSiteAt at = m_find(siteId);
  // A site that is gone, or has no key path, is left alone.
  if (at.Site == nullptr || at.KeyPath.isEmpty()) return;
  at.Site->PasswordPlace = place;
  WriteSiteProperties(*at.Site, at.KeyPath, m_store);
}
