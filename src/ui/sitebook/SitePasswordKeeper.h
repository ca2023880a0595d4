#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "core/settings/RegistryStore.h"
#include "core/settings/SitePasswords.h"
#include "core/settings/SiteProperties.h"

class QWidget;

// Saves a site after its dialog's OK: the record goes to the settings file, its password to the
// keyring. When the keyring refuses, the user is asked whether the settings file keeps the
// password or nothing does; the password stays in memory for this run either way. Nothing waits
// for the keyring: the answers come later, and a site gone meanwhile is left alone.
class TSitePasswordKeeper : public QObject {
  Q_OBJECT

 public:
  struct TSiteAt {
    TSiteProperties* Site = nullptr;  // null: the site is gone
    QString KeyPath;
    QString Name;
  };
  // Finds the record with the id now: it may have been renamed or deleted while the keyring
  // was asked.
  using TFinder = std::function<TSiteAt(const QString& siteId)>;

  TSitePasswordKeeper(QWidget* window, RegistryStore& store, TFinder find);

  // Writes `site` under `keyPath`; with `toKeyring`, its password goes into the keyring too. An
  // empty password keeps nothing: the place becomes "none" and the old entry is removed.
  void Save(TSiteProperties& site, const QString& keyPath, const QString& name, bool toKeyring);

 private:
  void AskWhere(const QString& siteId, const QString& name, const QString& problem);
  void Settle(const QString& siteId, TPasswordPlace place);

  QWidget* m_window;
  RegistryStore& m_store;
  TFinder m_find;
  TSitePasswords m_passwords;
};
