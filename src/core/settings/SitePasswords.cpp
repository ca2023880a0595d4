/*
 * Maps saved sites to keyring entries named "site:" plus their id and forwards reads, writes and
 * removals to one TSecretStore; requests that need no keyring are answered through a queued call
 * instead.
 */
#include "core/settings/SitePasswords.h"

#include <QMetaObject>

namespace {

using TOutcome = TSecretResult::TOutcome;

TSecretResult Outcome(TOutcome outcome, const QString& errorText = {}) {
  TSecretResult result;
  result.outcome = outcome;
  result.errorText = errorText;
  return result;
}

// Removing what is not there leaves the keyring as asked.
TSecretStore::TCallback MissingIsDone(TSecretStore::TCallback done) {
  return [done = std::move(done)](const TSecretResult& result) {
    done(result.outcome == TOutcome::NotFound ? Outcome(TOutcome::Ok) : result);
  };
}

}  // namespace

TSitePasswords::TSitePasswords(QObject* parent) : QObject(parent) {}

QString TSitePasswords::EntryName(const QString& siteId) {
  // Id "abc" names the entry "site:abc"; the id alone decides it, never the site's name.
  return QStringLiteral("site:") + siteId;
}

void TSitePasswords::Read(const TSiteProperties& site, TSecretStore::TCallback done) {
  // Answered through the event loop like keyring replies, so `done` never runs before Read
  // returns.
  if (site.PasswordPlace != TPasswordPlace::Keyring || site.SiteId.isEmpty()) {
    const TSecretResult none =
        Outcome(TOutcome::NotFound, tr("The site keeps no password in the keyring."));
    QMetaObject::invokeMethod(
        this, [done, none] { done(none); }, Qt::QueuedConnection);
    return;
  }
  m_keyring.Read(EntryName(site.SiteId), std::move(done));
}

void TSitePasswords::Keep(const TSiteProperties& site, TSecretStore::TCallback done) {
  if (site.SiteId.isEmpty()) {
    const TSecretResult refused = Outcome(TOutcome::Failed, tr("The site has no id yet."));
    QMetaObject::invokeMethod(
        this, [done, refused] { done(refused); }, Qt::QueuedConnection);
    return;
  }
  // An empty password is a removal, so clearing one whose entry never existed still ends Ok.
  if (site.Password.isEmpty()) {
    Forget(site.SiteId, std::move(done));
  } else {
    m_keyring.Write(EntryName(site.SiteId), site.Password, std::move(done));
  }
}

void TSitePasswords::Forget(const QString& siteId, TSecretStore::TCallback done) {
  // NotFound becomes Ok; Unavailable, Denied and Failed pass through unchanged.
  m_keyring.Remove(EntryName(siteId), MissingIsDone(std::move(done)));
}

void TSitePasswords::Probe(TSecretStore::TCallback done) {
  m_keyring.Probe(std::move(done));
}
