#include "ui/widgets/ClientQuestions.h"

#include <QPointer>
#include <QWidget>

#include "core/client/ThreadedFTPClient.h"
#include "ui/widgets/CertificateQuestion.h"
#include "ui/widgets/HostKeyQuestion.h"
#include "ui/widgets/LoginQuestionForm.h"

namespace {

QStringList& TrustedOnce() {
  static QStringList fingerprints;
  return fingerprints;
}

// The client keeps it as a request property: its next logins, and every connection copied
// from it, take it along.
void TrustOnce(TThreadedFTPClient* client, const QString& fingerprint) {
  if (fingerprint.isEmpty()) return;
  if (!client->TrustedFingerprints.contains(fingerprint))
    client->TrustedFingerprints << fingerprint;
  ClientQuestions::RememberTrustedOnce(fingerprint);
}

}  // namespace

namespace ClientQuestions {

void AnswerInWindow(TThreadedFTPClient& client, QWidget* window) {
  // The window may be gone by the time a late question comes: then nothing is trusted.
  QPointer<QWidget> owner(window);
  client.OnCertificateQuestion = [owner](TThreadedFTPClient* sender, const TCertificateInfo& info,
                                         TCertificateAnswer& answer) {
    if (owner.isNull()) return;
    answer = CertificateQuestion::Ask(owner, info);
    if (answer == TCertificateAnswer::TrustOnce) TrustOnce(sender, info.Fingerprint);
  };
  client.OnHostKeyQuestion = [owner](TThreadedFTPClient* sender, const THostKeyInfo& key,
                                     TCertificateAnswer& answer) {
    if (owner.isNull()) return;
    answer = THostKeyQuestion::Ask(owner, key);
    // A changed key is never trusted once, whatever comes back.
    if (answer == TCertificateAnswer::TrustOnce && key.State == THostKeyInfo::TState::Unknown)
      TrustOnce(sender, key.Fingerprint);
  };
  client.OnLoginQuestion = [owner](TThreadedFTPClient*, const TLoginQuestion& question,
                                   QString& answer, bool& cancel) {
    cancel = owner.isNull() || !TLoginQuestionForm::Ask(owner, question, answer);
  };
}

QStringList TrustedOnceThisRun() {
  return TrustedOnce();
}

void RememberTrustedOnce(const QString& fingerprint) {
  if (!fingerprint.isEmpty() && !TrustedOnce().contains(fingerprint)) TrustedOnce() << fingerprint;
}

}  // namespace ClientQuestions
