#pragma once

#include <QDialog>

#include "core/session/HostKeyInfo.h"
#include "core/session/SessionTypes.h"

class QLabel;
class QPushButton;

// The question a window asks when an SSH server shows a host key that is not known yet, or
// that differs from the one known for it: the server, the key's type and its SHA-256
// fingerprint, so the user can compare it with what the server's owner published. An unknown
// key may be trusted once or always; a changed key is warned about loudly and can only be
// replaced, deliberately: Cancel is the default either way, and Escape and the close button
// cancel.
class THostKeyQuestion : public QDialog {
  Q_OBJECT

 public:
  explicit THostKeyQuestion(const THostKeyInfo& info, QWidget* owner = nullptr);

  // Cancel until a trust button is pressed; replacing a changed key is TrustAlways.
  TCertificateAnswer Answer() const { return m_answer; }
  // Shows the question window-modal over `owner` and returns the answer.
  static TCertificateAnswer Ask(QWidget* owner, const THostKeyInfo& info);

  QLabel* HeadlineLabel;
  QLabel* ExplanationLabel;
  QLabel* FingerprintLabel;
  // Unknown key: "Trust always" and "Trust once"; changed key: "Replace the known key", and no
  // trust-once button (null).
  QPushButton* TrustAlwaysButton;
  QPushButton* TrustOnceButton = nullptr;
  QPushButton* CancelButton;

 private:
  void Choose(TCertificateAnswer answer);

  TCertificateAnswer m_answer = TCertificateAnswer::Cancel;
};
