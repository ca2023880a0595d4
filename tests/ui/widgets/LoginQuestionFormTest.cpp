// The window's form for a login's own question: the server's words shown as plain text that
// cannot pass for the program's, the answer hidden unless the server lets it show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "../UiTestHelpers.h"
#include "core/common/ControlChars.h"
#include "ui/AccessibleNames.h"
#include "ui/widgets/LoginQuestionForm.h"

namespace {

TLoginQuestion Question(TLoginQuestion::TKind kind) {
  TLoginQuestion question;
  question.Kind = kind;
  question.Host = QStringLiteral("ssh.example.org");
  question.User = QStringLiteral("alice");
  return question;
}

bool HasControlsBesideLineBreaks(const QString& text) {
  for (const QChar c : text) {
    if (c != QLatin1Char('\n') &&
        (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0)))
      return true;
  }
  return false;
}

// Runs `drive` on the form once it is up (active, with the focus where it puts it), then
// returns what Ask returned and the answer.
std::pair<bool, QString> AskAndDrive(const TLoginQuestion& question,
                                     const std::function<void(TLoginQuestionForm*)>& drive) {
  QTimer::singleShot(0, [drive] {
    auto* form = qobject_cast<TLoginQuestionForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    // A key that did not answer must fail the test, not hang it.
    QTimer::singleShot(3000, form, [form] { form->done(-1); });
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    drive(form);
  });
  QString answer = QStringLiteral("untouched");
  const bool given = TLoginQuestionForm::Ask(nullptr, question, answer);
  return {given, answer};
}

// Keys go where the user's would: to the widget that has the focus.
void Type(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClicks(focus, text);
}
void Press(Qt::Key key) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, key);
}

TEST(LoginQuestionForm, SaysWhatIsAskedOfWhomAndHidesTheAnswerUnlessTheServerLetsItShow) {
  using TKind = TLoginQuestion::TKind;
  TLoginQuestion kbd = Question(TKind::KeyboardInteractive);
  kbd.Name = QStringLiteral("Two-factor login");
  kbd.Instruction = QStringLiteral("Open your app.\r\nType the code it shows.");
  kbd.Question = QStringLiteral("Verification code: ");
  kbd.Echo = true;
  TLoginQuestion passphrase = Question(TKind::Passphrase);
  passphrase.KeyFile = QStringLiteral("/home/alice/.ssh/id_ed25519");
  const struct {
    const char* what;
    TLoginQuestion question;
    QString server;
    QString prompt;
    QLineEdit::EchoMode echo;
  } cases[] = {
      {"password", Question(TKind::Password), QStringLiteral("Password for alice@ssh.example.org"),
       QStringLiteral("Password:"), QLineEdit::Password},
      {"keyboard-interactive with echo", kbd,
       QStringLiteral("The server alice@ssh.example.org asks:"),
       QStringLiteral("Verification code:"), QLineEdit::Normal},
      {"passphrase of a named key", passphrase,
       QStringLiteral("Passphrase for key /home/alice/.ssh/id_ed25519, to log in as "
                      "alice@ssh.example.org"),
       QStringLiteral("Passphrase:"), QLineEdit::Password},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TLoginQuestionForm form(c.question);
    EXPECT_EQ(form.ServerLabel->text(), c.server);
    EXPECT_EQ(form.PromptLabel->text(), c.prompt);
    EXPECT_EQ(form.AnswerEdit->echoMode(), c.echo);
    EXPECT_EQ(form.PromptLabel->buddy(), form.AnswerEdit);
    for (const QLabel* label : form.findChildren<QLabel*>())
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
  }
  TLoginQuestionForm form(kbd);
  EXPECT_EQ(form.NameLabel->text(), QStringLiteral("Two-factor login"));
  EXPECT_FALSE(form.NameLabel->isHidden());
  EXPECT_EQ(form.InstructionLabel->text(),
            QStringLiteral("Open your app.\nType the code it shows."));
  TLoginQuestionForm plain(Question(TKind::Password));
  EXPECT_TRUE(plain.NameLabel->isHidden());
  EXPECT_TRUE(plain.InstructionLabel->isHidden());
}

// A server chooses every text of a keyboard-interactive question: escapes and markup must not
// paint over the form, and a line break in the prompt or the title cannot forge a line of the
// program's own.
TEST(LoginQuestionForm, ServerTextsShowTheirControlCharactersEscaped) {
  TLoginQuestion question = Question(TLoginQuestion::TKind::KeyboardInteractive);
  question.Host = QStringLiteral("evil\nPassword for root@bank");
  question.Name = QStringLiteral("<b>Bank</b>\x1b[8m");
  question.Instruction = QStringLiteral("first\nsecond\x07\rthird");
  question.Question = QStringLiteral("PIN\r: ");
  TLoginQuestionForm form(question);
  for (const QLabel* label : form.findChildren<QLabel*>()) {
    EXPECT_FALSE(HasControlsBesideLineBreaks(label->text())) << label->text().toStdString();
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
  }
  EXPECT_EQ(form.NameLabel->text(), QStringLiteral("<b>Bank</b>\\x1b[8m"));
  EXPECT_EQ(form.InstructionLabel->text(), QStringLiteral("first\nsecond\\x07\\x0dthird"));
  EXPECT_EQ(form.PromptLabel->text(), QStringLiteral("PIN\\x0d:"));
  EXPECT_TRUE(form.ServerLabel->text().contains(QLatin1String("evil\\x0aPassword for root@bank")));
}

TEST(LoginQuestionForm, KeysTypeTheAnswerEnterGivesItEscapeCancels) {
  const TLoginQuestion question = Question(TLoginQuestion::TKind::Password);
  auto [given, answer] = AskAndDrive(question, [](TLoginQuestionForm* form) {
    ASSERT_EQ(QApplication::focusWidget(), form->AnswerEdit);
    Type(QStringLiteral("s3cret pass"));
    Press(Qt::Key_Return);
  });
  EXPECT_TRUE(given);
  EXPECT_EQ(answer, QStringLiteral("s3cret pass"));

  std::tie(given, answer) = AskAndDrive(question, [](TLoginQuestionForm*) {
    Type(QStringLiteral("half"));
    Press(Qt::Key_Escape);
  });
  EXPECT_FALSE(given);
  EXPECT_EQ(answer, QStringLiteral("untouched"));

  // An empty answer is an answer: some servers ask for a code that may be blank.
  std::tie(given, answer) =
      AskAndDrive(question, [](TLoginQuestionForm*) { Press(Qt::Key_Return); });
  EXPECT_TRUE(given);
  EXPECT_EQ(answer, QString());
}

// A NUL would cut the answer short on its way; a pasted line break is a paste gone wrong. The
// form says so and stays open with the text.
TEST(LoginQuestionForm, AnswerWithALineBreakOrNulIsRefusedAndKept) {
  for (const QString& bad : {QStringLiteral("pass\nword"), QString::fromUtf16(u"pa\0ss", 5)}) {
    SCOPED_TRACE(bad.toStdString());
    QString message;
    bool keptOpen = false;
    auto [given, answer] =
        AskAndDrive(Question(TLoginQuestion::TKind::Password), [&](TLoginQuestionForm* form) {
          form->AnswerEdit->setText(bad);
          WhenModal<QMessageBox>([&message](QMessageBox* box) {
            message = box->text();
            box->accept();
          });
          Press(Qt::Key_Return);
          keptOpen = form->isVisible() && form->AnswerEdit->text() == bad;
          form->reject();
        });
    EXPECT_FALSE(given);
    EXPECT_TRUE(keptOpen);
    EXPECT_TRUE(message.startsWith(QLatin1String("The answer cannot be used: it contains")))
        << message.toStdString();
  }
}

TEST(LoginQuestionForm, StartsInTheAnswerAndEveryControlIsNamed) {
  QStringList unnamed{QStringLiteral("not opened")};
  AskAndDrive(Question(TLoginQuestion::TKind::KeyboardInteractive), [&](TLoginQuestionForm* q) {
    unnamed = UnnamedAccessibleControls(q);
    q->reject();
  });
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1String("; ")).toStdString();
}

}  // namespace
