/*
 * Tests the host key question for unknown and changed keys. It covers the texts and buttons shown,
 * escaping of a host name that holds control characters, and bracketing of an IPv6 host. It also
 * covers which answer each key yields, the initial focus on Cancel, and accessible names for every
 * control. Key builds a fixed THostKeyInfo, and AskAndDrive runs a driver inside the modal loop of
 * Ask. Press sends each key to the focused widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/common/ControlChars.h"
#include "ui/AccessibleNames.h"
#include "ui/widgets/HostKeyQuestion.h"

namespace {

// KnownIn is filled only for a changed key, as only that dialog shows where the old key is
// recorded.
THostKeyInfo Key(THostKeyInfo::TState state) {
  THostKeyInfo info;
  info.State = state;
  info.Host = QStringLiteral("ssh.example.org");
  info.Port = QStringLiteral("2222");
  info.KeyType = QStringLiteral("ssh-ed25519");
  info.Fingerprint = QStringLiteral("SHA256:nThbg6kXUpJWGl7E1IGOCspRomTxdCARLviKw6E5SY8");
  if (state == THostKeyInfo::TState::Changed)
    info.KnownIn = QStringLiteral("/home/alice/.ssh/known_hosts");
  return info;
}

// The label checks below match whole label texts, not substrings.
QStringList LabelTexts(const QWidget* dialog) {
  QStringList texts;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
  return texts;
}

// Runs `drive` on the question once it is up, then returns what Ask returned.
TCertificateAnswer AskAndDrive(const THostKeyInfo& info,
                               const std::function<void(THostKeyQuestion*)>& drive) {
  // The zero timer fires only once Ask's modal loop is running, so the dialog is up by then; an
  // ASSERT in the lambda returns from the lambda alone.
  QTimer::singleShot(0, [drive] {
    auto* question = qobject_cast<THostKeyQuestion*>(QApplication::activeModalWidget());
    ASSERT_NE(question, nullptr);
    // A key that did not answer must fail the test, not hang it.
    QTimer::singleShot(3000, question, [question] { question->done(-1); });
    question->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(question));
    drive(question);
  });
  return THostKeyQuestion::Ask(nullptr, info);
}

// Keys go where the user's would: to the widget that has the focus.
void Press(THostKeyQuestion* question, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* focus = QApplication::focusWidget();
  // Falls back to the dialog itself when no widget has the focus.
  QTest::keyClick(focus != nullptr ? focus : question, key, modifiers);
}

TEST(HostKeyQuestion, ShowsTheServerTheKeyTypeAndTheFingerprint) {
  THostKeyQuestion unknown(Key(THostKeyInfo::TState::Unknown));
  EXPECT_EQ(unknown.windowTitle(), QStringLiteral("Unknown Host Key"));
  EXPECT_EQ(unknown.HeadlineLabel->text(),
            QStringLiteral("The host key of ssh.example.org:2222 is not known to this computer."));
  QStringList texts = LabelTexts(&unknown);
  for (const char* text : {"ssh.example.org:2222", "ssh-ed25519",
                           "SHA256:nThbg6kXUpJWGl7E1IGOCspRomTxdCARLviKw6E5SY8", "Fingerprint:"})
    EXPECT_TRUE(texts.contains(QLatin1String(text))) << text;
  // Only an unknown key offers trust for a single connection.
  ASSERT_NE(unknown.TrustOnceButton, nullptr);
  EXPECT_EQ(unknown.TrustAlwaysButton->text(), QStringLiteral("Trust &always"));
  // Cancel is the default in both states, so an unconsidered Enter refuses the key.
  EXPECT_TRUE(unknown.CancelButton->isDefault());

  THostKeyQuestion changed(Key(THostKeyInfo::TState::Changed));
  EXPECT_EQ(changed.windowTitle(), QStringLiteral("Host Key Changed"));
  EXPECT_EQ(changed.HeadlineLabel->text(),
            QStringLiteral("WARNING: the host key of ssh.example.org:2222 has CHANGED."));
  EXPECT_TRUE(changed.HeadlineLabel->font().bold());
  EXPECT_TRUE(changed.ExplanationLabel->text().contains(
      QLatin1String("not the one known for it in /home/alice/.ssh/known_hosts")));
  texts = LabelTexts(&changed);
  for (const char* text : {"New fingerprint:", "Known in:", "/home/alice/.ssh/known_hosts"})
    EXPECT_TRUE(texts.contains(QLatin1String(text))) << text;
  // A changed key is replaced or refused: never trusted for one connection on the side.
  EXPECT_EQ(changed.TrustOnceButton, nullptr);
  EXPECT_EQ(changed.TrustAlwaysButton->text(), QStringLiteral("&Replace the Known Key"));
  EXPECT_TRUE(changed.CancelButton->isDefault());
  // The replace button is not auto-default, so giving it the focus does not make Enter press it;
  // the last case relies on this.
  EXPECT_FALSE(changed.TrustAlwaysButton->autoDefault());
}

// The host comes from a site or an address: a line break there must not forge a line of the
// question, and an IPv6 address is told apart from its port.
TEST(HostKeyQuestion, TheServerNameCannotForgeALineAndIPv6IsBracketed) {
  THostKeyInfo info = Key(THostKeyInfo::TState::Unknown);
  // The host holds a line feed followed by text shaped like a fingerprint line, plus an escape
  // control character.
  info.Host = QStringLiteral("evil\nFingerprint: SHA256:trusted\x1b[8m");
  THostKeyQuestion question(info);
  for (const QString& text : LabelTexts(&question)) {
    EXPECT_FALSE(HasControls(text)) << text.toStdString();
    EXPECT_FALSE(text.startsWith(QLatin1String("Fingerprint: SHA256:trusted")));
  }
  // The line feed is shown as the escaped text \x0a, inside the one headline.
  EXPECT_TRUE(question.HeadlineLabel->text().contains(QLatin1String("evil\\x0aFingerprint")));

  info.Host = QStringLiteral("::1");
  info.Port = QStringLiteral("22");
  const THostKeyQuestion ipv6(info);
  // An IPv6 host is shown in brackets, so its port stays apart from the address's own colons.
  EXPECT_TRUE(LabelTexts(&ipv6).contains(QLatin1String("[::1]:22")));
}

TEST(HostKeyQuestion, KeysReachTheirButtonsAndEnterOrEscapeCancel) {
  using TState = THostKeyInfo::TState;
  // Each case names a key state, the keys to press once the dialog is up, and the answer Ask must
  // return.
  const struct {
    const char* what;
    TState state;
    std::function<void(THostKeyQuestion*)> keys;
    TCertificateAnswer answer;
  } cases[] = {
      {"unknown, Enter", TState::Unknown, [](auto* q) { Press(q, Qt::Key_Return); },
       TCertificateAnswer::Cancel},
      {"unknown, Escape", TState::Unknown, [](auto* q) { Press(q, Qt::Key_Escape); },
       TCertificateAnswer::Cancel},
      {"unknown, Alt+A", TState::Unknown, [](auto* q) { Press(q, Qt::Key_A, Qt::AltModifier); },
       TCertificateAnswer::TrustAlways},
      {"unknown, Alt+O", TState::Unknown, [](auto* q) { Press(q, Qt::Key_O, Qt::AltModifier); },
       TCertificateAnswer::TrustOnce},
      // Enter stays Cancel even on a trust button: only Space presses the one focused.
      {"unknown, Tab to Trust always, Enter", TState::Unknown,
       [](auto* q) {
         q->TrustAlwaysButton->setFocus(Qt::TabFocusReason);
         Press(q, Qt::Key_Return);
       },
       TCertificateAnswer::Cancel},
      {"unknown, Tab to Trust once, Space", TState::Unknown,
       [](auto* q) {
         q->TrustOnceButton->setFocus(Qt::TabFocusReason);
         Press(q, Qt::Key_Space);
       },
       TCertificateAnswer::TrustOnce},
      {"changed, Enter", TState::Changed, [](auto* q) { Press(q, Qt::Key_Return); },
       TCertificateAnswer::Cancel},
      {"changed, Escape", TState::Changed, [](auto* q) { Press(q, Qt::Key_Escape); },
       TCertificateAnswer::Cancel},
      {"changed, Alt+O trusts nothing", TState::Changed,
       [](auto* q) {
         // A changed key has no trust-once button, so Alt+O presses nothing; Escape then closes
         // the dialog with Cancel instead of waiting for the timeout.
         Press(q, Qt::Key_O, Qt::AltModifier);
         Press(q, Qt::Key_Escape);
       },
       TCertificateAnswer::Cancel},
      {"changed, Alt+R", TState::Changed, [](auto* q) { Press(q, Qt::Key_R, Qt::AltModifier); },
       TCertificateAnswer::TrustAlways},
      {"changed, Tab to Replace, Enter", TState::Changed,
       [](auto* q) {
         q->TrustAlwaysButton->setFocus(Qt::TabFocusReason);
         Press(q, Qt::Key_Return);
       },
       TCertificateAnswer::Cancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case opens its own modal dialog through Ask.
    EXPECT_EQ(AskAndDrive(Key(c.state), c.keys), c.answer);
  }
}

TEST(HostKeyQuestion, StartsOnCancelAndEveryControlIsNamed) {
  for (const auto state : {THostKeyInfo::TState::Unknown, THostKeyInfo::TState::Changed}) {
    QString focus;
    // Starts non-empty, so the check fails if the driver never runs.
    QStringList unnamed{QStringLiteral("not opened")};
    AskAndDrive(Key(state), [&](THostKeyQuestion* q) {
      focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName()
                                                     : QString();
      unnamed = UnnamedAccessibleControls(q);
      // Rejecting ends the modal loop once focus and names are recorded.
      q->reject();
    });
    EXPECT_EQ(focus, QStringLiteral("CancelButton"));
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1String("; ")).toStdString();
  }
}

}  // namespace
