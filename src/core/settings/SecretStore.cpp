#include "core/settings/SecretStore.h"

#include "core/settings/SessionBusCheck.h"

#include <qt6keychain/keychain.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMap>
#include <QMetaObject>
#include <QStringList>
#include <memory>

namespace {

using TOutcome = TSecretResult::TOutcome;

// A bus that takes longer than this to list its names is taken as no bus.
constexpr int kBusAnswerMs = 5000;

// Who keeps secrets on the session bus: the Secret Service (GNOME Keyring, KeePassXC, newer
// KWallet) and the KWallet daemons QtKeychain talks to on KDE.
bool HoldsKeyring(const QStringList& names) {
  static const QStringList kKeyrings = {
      QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd6"),
      QStringLiteral("org.kde.kwalletd5"), QStringLiteral("org.kde.kwalletd")};
  for (const QString& name : kKeyrings) {
    if (names.contains(name)) return true;
  }
  return false;
}

TSecretResult Result(TOutcome outcome, const QString& errorText = {}) {
  TSecretResult result;
  result.outcome = outcome;
  result.errorText = errorText;
  return result;
}

TSecretResult UnavailableResult(const QString& reason) {
  return Result(TOutcome::Unavailable, TSecretStore::tr("No keyring is available: %1").arg(reason));
}

// Why `key` or `secret` cannot be kept; empty when they can. The keyring stores both as
// C strings, so a NUL would silently cut them short (and two keys could become one).
QString RefusalReason(const QString& key, const QString& secret) {
  if (key.isEmpty()) return TSecretStore::tr("The keyring entry has no name.");
  if (key.contains(QChar(u'\0')))
    return TSecretStore::tr("The keyring entry's name contains a NUL character.");
  if (secret.contains(QChar(u'\0')))
    return TSecretStore::tr("The secret contains a NUL character; the keyring cannot keep it.");
  return {};
}

TSecretResult JobResult(const QKeychain::Job& job) {
  switch (job.error()) {
    case QKeychain::NoError:
      return Result(TOutcome::Ok);
    case QKeychain::EntryNotFound:
      return Result(TOutcome::NotFound, job.errorString());
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
      return Result(TOutcome::Denied, job.errorString());
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
      return UnavailableResult(job.errorString());
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
      break;
  }
  return Result(TOutcome::Failed, job.errorString());
}

// Asks the session bus which of its names are `method` (ListNames or ListActivatableNames).
QDBusPendingCall AskBus(const QDBusConnection& bus, const QString& method) {
  const QDBusMessage message = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), method);
  return bus.asyncCall(message, kBusAnswerMs);
}

}  // namespace

TSecretStore::TSecretStore(QObject* parent) : QObject(parent) {}

QString TSecretStore::ServiceName() {
  return QStringLiteral("Vornalo Explorer");
}

void TSecretStore::Answer(const TCallback& done, TSecretResult result) {
  // Always later, never from inside the request: callers can rely on one order.
  QMetaObject::invokeMethod(
      this, [done, result = std::move(result)] { done(result); }, Qt::QueuedConnection);
}

void TSecretStore::Probe(TCallback done) {
  CheckSessionBusAnswers(this, kBusAnswerMs, [this, done](const QString& failure) {
    if (failure.isEmpty()) {
      AskBusForKeyring(done);
    } else {
      done(UnavailableResult(failure));
    }
  });
}

void TSecretStore::AskBusForKeyring(const TCallback& done) {
  // The bus answered its greeting, so connecting does not hang; the questions are bounded.
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    const QString reason =
        bus.lastError().isValid() ? bus.lastError().message() : tr("there is no session bus.");
    Answer(done, UnavailableResult(reason));
    return;
  }
  auto* running = new QDBusPendingCallWatcher(AskBus(bus, QStringLiteral("ListNames")), this);
  connect(running, &QDBusPendingCallWatcher::finished, this,
          [this, bus, done](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QStringList> names = *call;
            if (names.isError()) {
              done(UnavailableResult(names.error().message()));
              return;
            }
            if (HoldsKeyring(names.value())) {
              done(Result(TOutcome::Ok));
              return;
            }
            // A keyring the bus starts on demand counts too.
            auto* startable = new QDBusPendingCallWatcher(
                AskBus(bus, QStringLiteral("ListActivatableNames")), this);
            connect(startable, &QDBusPendingCallWatcher::finished, this,
                    [done](QDBusPendingCallWatcher* call) {
                      call->deleteLater();
                      const QDBusPendingReply<QStringList> names = *call;
                      if (!names.isError() && HoldsKeyring(names.value())) {
                        done(Result(TOutcome::Ok));
                        return;
                      }
                      done(UnavailableResult(
                          names.isError() ? names.error().message()
                                          : tr("nothing on the session bus keeps secrets.")));
                    });
          });
}

// Runs `job` once a keyring is known to be there: without one, QtKeychain would try other
// stores in turn, and no library choice must decide where a secret lands.
template <typename TJob, typename TPrepare, typename TFinish>
static void RunWhenAvailable(TSecretStore* store, const QString& key,
                             const TSecretStore::TCallback& done, TPrepare prepare,
                             TFinish finish) {
  store->Probe([store, key, done, prepare, finish](const TSecretResult& probe) {
    if (probe.outcome != TOutcome::Ok) {
      done(probe);
      return;
    }
    // No parent: a job still waiting on the keyring must outlive a store that goes away; it
    // deletes itself when done, and the store's end only drops the callback.
    auto* job = new TJob(TSecretStore::ServiceName());
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    prepare(*job);
    QObject::connect(
        job, &QKeychain::Job::finished, store,
        [done, finish](QKeychain::Job* finished) { done(finish(*static_cast<TJob*>(finished))); });
    job->start();
  });
}

void TSecretStore::Read(const QString& key, TCallback done) {
  const QString refusal = RefusalReason(key, {});
  if (!refusal.isEmpty()) {
    Answer(done, Result(TOutcome::Failed, refusal));
    return;
  }
  const auto answer = [this, key, done](const TSecretResult& result) {
    if (result.outcome == TOutcome::NotFound) {
      TellLockedFromMissing(key, result, done);
    } else {
      done(result);
    }
  };
  RunWhenAvailable<QKeychain::ReadPasswordJob>(
      this, key, answer, [](QKeychain::ReadPasswordJob&) {},
      [](const QKeychain::ReadPasswordJob& job) {
        TSecretResult result = JobResult(job);
        if (result.outcome == TOutcome::Ok) result.secret = job.textData();
        return result;
      });
}

// A locked keyring whose unlocking the user cancelled reads as "not found" through
// QtKeychain. The Secret Service lists locked matches without asking to unlock, so ask it; the
// attributes are those QtKeychain's Secret Service backend files an entry under.
void TSecretStore::TellLockedFromMissing(const QString& key, const TSecretResult& notFound,
                                         const TCallback& done) {
  qDBusRegisterMetaType<QMap<QString, QString>>();
  QDBusMessage search = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
      QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
  const QMap<QString, QString> attributes{{QStringLiteral("user"), key},
                                          {QStringLiteral("server"), ServiceName()}};
  search << QVariant::fromValue(attributes);
  auto* call = new QDBusPendingCallWatcher(
      QDBusConnection::sessionBus().asyncCall(search, kBusAnswerMs), this);
  connect(call, &QDBusPendingCallWatcher::finished, this,
          [notFound, done](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QList<QDBusObjectPath>, QList<QDBusObjectPath>> found = *call;
            // No Secret Service (KWallet): QtKeychain's answer stands.
            if (found.isError() || found.argumentAt<1>().isEmpty()) {
              done(notFound);
              return;
            }
            done(Result(TOutcome::Denied, tr("The keyring is locked.")));
          });
}

void TSecretStore::Write(const QString& key, const QString& secret, TCallback done) {
  const QString refusal = RefusalReason(key, secret);
  if (!refusal.isEmpty()) {
    Answer(done, Result(TOutcome::Failed, refusal));
    return;
  }
  RunWhenAvailable<QKeychain::WritePasswordJob>(
      this, key, done, [secret](QKeychain::WritePasswordJob& job) { job.setTextData(secret); },
      [](const QKeychain::WritePasswordJob& job) { return JobResult(job); });
}

void TSecretStore::Remove(const QString& key, TCallback done) {
  const QString refusal = RefusalReason(key, {});
  if (!refusal.isEmpty()) {
    Answer(done, Result(TOutcome::Failed, refusal));
    return;
  }
  RunWhenAvailable<QKeychain::DeletePasswordJob>(
      this, key, done, [](QKeychain::DeletePasswordJob&) {},
      [](const QKeychain::DeletePasswordJob& job) { return JobResult(job); });
}
