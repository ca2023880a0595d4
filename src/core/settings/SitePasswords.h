#pragma once

#include <QObject>
#include <QString>

#include "core/settings/SecretStore.h"
#include "core/settings/SiteProperties.h"

// The passwords of saved sites in the desktop's keyring: one entry per site, named by the
// site's id, so renaming or moving the site in the book keeps it. Every answer comes later,
// on the calling thread.
class TSitePasswords : public QObject {
  Q_OBJECT

 public:
  explicit TSitePasswords(QObject* parent = nullptr);

  static QString EntryName(const QString& siteId);

  // The site's password from the keyring. NotFound, without asking the keyring, when the
  // site keeps its password elsewhere or has never been written (no id).
  void Read(const TSiteProperties& site, TSecretStore::TCallback done);
  // Puts the site's password into its entry; an empty password removes the entry. The site
  // needs its id (written sites have one).
  void Keep(const TSiteProperties& site, TSecretStore::TCallback done);
  // Removes the entry of a site that is gone; an entry that was never there is Ok too.
  void Forget(const QString& siteId, TSecretStore::TCallback done);
  // Ok when a keyring is there to keep passwords.
  void Probe(TSecretStore::TCallback done);

 private:
  TSecretStore m_keyring;
};
