#pragma once

#include <QObject>
#include <QString>
#include <functional>

// What became of one keyring request.
struct TSecretResult {
  enum class TOutcome {
    Ok,           // read: found; write and remove: done
    NotFound,     // no entry under that key
    Unavailable,  // no session bus, or nobody on it keeps secrets
    Denied,       // the keyring refused, or stayed locked because the user cancelled unlocking
    Failed,       // anything else; `errorText` says what
  };
  TOutcome outcome = TOutcome::Failed;
  QString secret;     // the secret read; empty otherwise
  QString errorText;  // why it did not work; empty on Ok
};

// Secrets kept in the desktop's keyring (Secret Service, or KWallet on KDE) under the service
// "Vornalo Explorer", one per key; the caller chooses keys that survive renames (e.g.
// "site:<uuid>"). Every request answers later, on the calling thread, through its callback;
// nothing waits for the keyring. Without a keyring every request answers Unavailable: a secret
// is never put anywhere else (no plain-text fallback).
// Secrets are text. One holding a NUL character is refused before anything is written, since
// the keyring's text entries end there and it would come back cut short.
class TSecretStore : public QObject {
  Q_OBJECT

 public:
  using TCallback = std::function<void(const TSecretResult&)>;

  explicit TSecretStore(QObject* parent = nullptr);

  static QString ServiceName();

  void Read(const QString& key, TCallback done);
  void Write(const QString& key, const QString& secret, TCallback done);
  void Remove(const QString& key, TCallback done);
  // Ok when a keyring is reachable on the session bus, Unavailable otherwise. Bounded: a bus
  // that does not answer (even one whose socket accepts and then stays silent) counts as none
  // after a few seconds.
  void Probe(TCallback done);

 private:
  void AskBusForKeyring(const TCallback& done);
  void Answer(const TCallback& done, TSecretResult result);
  void TellLockedFromMissing(const QString& key, const TSecretResult& notFound,
                             const TCallback& done);
};
