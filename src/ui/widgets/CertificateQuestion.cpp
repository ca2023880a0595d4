/*
 * Builds the certificate question and shows it. Text opens with a warning when a previous
 * fingerprint is known, otherwise with a not-trusted line, then adds the reasons and the
 * certificate's details. Names chosen by the server pass through EscapedControls. Ask shows that
 * text in a warning box with two trust buttons and Cancel, and maps the clicked button to an
 * answer.
 */
#include "ui/widgets/CertificateQuestion.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include "core/common/ControlChars.h"
#include "ui/widgets/WindowPlacement.h"

namespace CertificateQuestion {

namespace {

// An invalid time shows as "?" rather than an empty date; a valid one is converted to local time
// in the locale's short format.
QString DateText(const QDateTime& time) {
  return time.isValid() ? QLocale().toString(time.toLocalTime(), QLocale::ShortFormat)
                        : QStringLiteral("?");
}

}  // namespace

QString Text(const TCertificateInfo& info) {
  QString text;
  // A non-empty previous fingerprint is what marks the certificate as changed since it was
  // trusted.
  if (!info.PreviousFingerprint.isEmpty()) {
    text += QCoreApplication::translate(
                "CertificateQuestion",
                "WARNING: the certificate of %1 has CHANGED since you trusted it. Someone may "
                "be reading or changing what you send. Trust the new certificate only if the "
                "server's owner told you it changed.\n\nPrevious fingerprint: %2\n\n")
                .arg(info.Key(), info.PreviousFingerprint);
  } else {
    text += QCoreApplication::translate(
                "CertificateQuestion", "The certificate of %1 is not trusted by this computer.\n\n")
                .arg(info.Key());
  }
  // The server chose the certificate's names: a line break there must not forge a line of
  // this text (a fingerprint the user would compare).
  if (!info.Errors.isEmpty()) {
    text += QCoreApplication::translate("CertificateQuestion", "Reasons: %1\n\n")
                .arg(EscapedControls(info.Errors.join(QStringLiteral("; "))));
  }
  text +=
      QCoreApplication::translate("CertificateQuestion",
                                  "Subject: %1\nIssuer: %2\nValid from %3 to %4\nFingerprint: %5")
          .arg(EscapedControls(info.Subject), EscapedControls(info.Issuer),
               DateText(info.ValidFrom), DateText(info.ValidTo), info.Fingerprint);
  return text;
}

TCertificateAnswer Ask(QWidget* parent, const TCertificateInfo& info) {
  QMessageBox box(QMessageBox::Warning,
                  QCoreApplication::translate("CertificateQuestion", "Server Certificate"),
                  Text(info), QMessageBox::NoButton, parent);
  // Selectable text lets the user copy the fingerprint to compare it elsewhere.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPushButton* always = box.addButton(
      QCoreApplication::translate("CertificateQuestion", "Trust &always"), QMessageBox::AcceptRole);
  always->setObjectName(QLatin1String(kTrustAlwaysButton));
  QPushButton* once = box.addButton(
      QCoreApplication::translate("CertificateQuestion", "Trust &once"), QMessageBox::AcceptRole);
  once->setObjectName(QLatin1String(kTrustOnceButton));
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  // Cancel is both the default and the escape button, so Enter and Escape alike decline.
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  TWindowPlacement::CentreOnScreen(&box);
  box.exec();
  // Both trust buttons have AcceptRole, so they are told apart by comparing pointers rather than
  // by exec's result. Any other outcome, including closing the box, yields Cancel.
  if (box.clickedButton() == always) return TCertificateAnswer::TrustAlways;
  if (box.clickedButton() == once) return TCertificateAnswer::TrustOnce;
  return TCertificateAnswer::Cancel;
}

}  // namespace CertificateQuestion
