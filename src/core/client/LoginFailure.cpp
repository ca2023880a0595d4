/*
 * Turns a login's published outcome into one translated line for the window, and spots refusals
 * that ask for encryption. LoginFailureText tries the reasons in a fixed order: an abort or cancel
 * first, then a failed connect, then TLS wording in the reply, then a rejected login, then the
 * bare error. The reply text is reduced to what the server said, without its code.
 */
#include "core/client/LoginFailure.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "core/client/FTPConsts.h"
#include "core/common/ControlChars.h"

namespace {

// A reply without its code: "530 Login incorrect." gives "Login incorrect.".
QString ReplyText(const QString& reply) {
  // A code must be followed by a space, a dash or the end, so both "530 No" and a continuation
  // line "230-Welcome" lose it.
  static const QRegularExpression code(QStringLiteral("^\\d{3}(?:[ -]|$)"));
  return reply.trimmed().remove(code).trimmed();
}

int ReplyCode(const QString& reply) {
  bool ok = false;
  // "530 Login incorrect." gives 530; a reply that does not open with three digits gives 0, which
  // no refusal check accepts.
  const int code = reply.trimmed().left(3).toInt(&ok);
  return ok ? code : 0;
}

}  // namespace

bool SaysTlsRequired(const QString& reply) {
  const int code = ReplyCode(reply);
  // Only refusals count, so a 220 greeting that mentions TLS is not read as a demand for it.
  if (code != 421 && code != 530 && code != 534 && code != 550) return false;
  static const QRegularExpression words(QStringLiteral("\\b(TLS|SSL|encrypt\\w*|cleartext)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  return words.match(ReplyText(reply)).hasMatch();
}

QString LoginFailureText(const TLoginOutcome& outcome) {
  QString error = outcome.Error;
  // The "! " log prefix goes first so the prefix tests below see the bare text.
  if (error.startsWith(QLatin1String("! "))) error = error.mid(2);
  if (outcome.Result == ftpResultAborted) {
    return error.startsWith(QLatin1String("Login canceled"))
               ? QCoreApplication::translate("LoginFailure", "Login canceled")
               : QCoreApplication::translate("LoginFailure", "Login aborted");
  }
  // A failed connect has no server reply, so it is told with host and port instead.
  if (!outcome.Failure.IsNull()) return outcome.Failure.Text(outcome.HostName, outcome.Port);
  static const QString kRejected = QStringLiteral("Login failed: ");
  // "Login failed: 534 Policy requires SSL." leaves "534 Policy requires SSL.", whose code 534
  // SaysTlsRequired accepts.
  const QString reply = error.startsWith(kRejected) ? error.mid(kRejected.size()) : error;
  // Tested before Rejected, so a 530 that asks for TLS is not shown as a wrong password.
  if (SaysTlsRequired(reply))
    return QCoreApplication::translate("LoginFailure", "The server requires TLS");
  if (outcome.Rejected) {
    const QString said = EscapedControls(ReplyText(reply));
    return said.isEmpty()
               ? QCoreApplication::translate("LoginFailure", "Login incorrect")
               : QCoreApplication::translate("LoginFailure", "Login incorrect: %1").arg(said);
  }
  if (error.isEmpty()) return QCoreApplication::translate("LoginFailure", "The login failed");
  return QCoreApplication::translate("LoginFailure", "The login failed: %1")
      .arg(EscapedControls(ReplyText(error)));
}
