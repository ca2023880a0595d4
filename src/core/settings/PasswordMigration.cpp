/*
 * Moves site passwords from the settings store into the keyring, one site after another.
 * SitesToMove picks the sites with a stored password, Run resets the state and queues the first
 * step, and each keyring result either writes the site back and starts the next or stops the run
 * and reports.
 */
#include "core/settings/PasswordMigration.h"

#include <QMetaObject>

TPasswordMigration::TPasswordMigration(RegistryStore& store, QObject* parent)
    : QObject(parent), m_store(store) {}

std::vector<TPasswordMigration::TSiteAt> TPasswordMigration::SitesToMove(
    const std::vector<TSiteAt>& sites, const RegistryStore& store) {
  std::vector<TSiteAt> found;
  for (const TSiteAt& at : sites) {
    const std::optional<QString> password =
        store.ReadString(at.KeyPath, QStringLiteral("Password"));
    // Entries without a site object, and ones whose stored password is missing or empty, are left
    // out.
    if (at.Site != nullptr && password && !password->isEmpty()) found.push_back(at);
  }
  return found;
}

void TPasswordMigration::Run(std::vector<TSiteAt> sites, std::function<void(const TResult&)> done) {
  m_sites = std::move(sites);
  m_next = 0;
  m_result = TResult();
  m_done = std::move(done);
  QMetaObject::invokeMethod(this, &TPasswordMigration::MoveNext, Qt::QueuedConnection);
}

void TPasswordMigration::MoveNext() {
  if (m_next >= m_sites.size()) {
    if (m_done) m_done(m_result);
    return;
  }
  TSiteProperties& site = *m_sites[m_next].Site;
  // An id before the keyring write: the entry is named by it. Written with the site below.
  if (site.SiteId.isEmpty()) site.SiteId = NewSiteId();
  m_passwords.Keep(site, [this](const TSecretResult& result) {
    TSiteAt& at = m_sites[m_next];
    if (result.outcome != TSecretResult::TOutcome::Ok) {
      // The run stops at the first failure, and Left counts this site and all after it: of five,
      // failing on the third gives Moved 2 and Left 3.
      m_result.Left = int(m_sites.size() - m_next);
      m_result.Problem = result.errorText;
      m_result.KeyringMissing = result.outcome == TSecretResult::TOutcome::Unavailable;
      if (m_done) m_done(m_result);
      return;
    }
    at.Site->PasswordPlace = TPasswordPlace::Keyring;
    if (!at.KeyPath.isEmpty()) WriteSiteProperties(*at.Site, at.KeyPath, m_store);
    ++m_result.Moved;
    ++m_next;
    MoveNext();
  });
}
