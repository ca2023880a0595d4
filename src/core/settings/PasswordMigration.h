#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "core/settings/RegistryStore.h"
#include "core/settings/SitePasswords.h"
#include "core/settings/SiteProperties.h"

// Moves site passwords into the keyring, one site after the other: the keyring takes the
// password first, then the site is written without it. When the keyring refuses, the move
// stops and every password not yet moved stays where it was. Used at start for the passwords
// that stand in the settings file, and for imported sites before they join the book.
class TPasswordMigration : public QObject {
  Q_OBJECT

 public:
  // A site record and the key it is stored under (none: a site not in the book yet, only its
  // record changes). The record is the one the caller keeps using, so what is in memory and
  // what is in the file stay one.
  struct TSiteAt {
    TSiteProperties* Site = nullptr;
    QString KeyPath;
  };
  struct TResult {
    int Moved = 0;    // the first sites given, in order
    int Left = 0;     // the rest: not moved
    QString Problem;  // why the keyring refused; empty when nothing was left
    bool KeyringMissing = false;
  };

  explicit TPasswordMigration(RegistryStore& store, QObject* parent = nullptr);

  // The sites whose key holds a password in the settings file; the others need nothing.
  static std::vector<TSiteAt> SitesToMove(const std::vector<TSiteAt>& sites,
                                          const RegistryStore& store);
  // Moves each record's password. Answers once, later, also when nothing was to move.
  void Run(std::vector<TSiteAt> sites, std::function<void(const TResult&)> done);

 private:
  void MoveNext();

  RegistryStore& m_store;
  TSitePasswords m_passwords;
  std::vector<TSiteAt> m_sites;
  size_t m_next = 0;
  TResult m_result;
  std::function<void(const TResult&)> m_done;
};
