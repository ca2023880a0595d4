#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "ScreenshotTour.h"
#include "core/client/ThreadedFTPClient.h"
#include "ui/app/MainForm.h"
#include "ui/widgets/LoginQuestionForm.h"

namespace {

struct TLoginShot {
  TLoginQuestion Question;
  QString Typed;  // what the user has typed so far
  QString Name;
};

std::vector<TLoginShot> LoginShots() {
  using TKind = TLoginQuestion::TKind;
  TLoginQuestion keyboard;
  keyboard.Kind = TKind::KeyboardInteractive;
  keyboard.Host = QStringLiteral("ssh.example.org");
  keyboard.User = QStringLiteral("deploy");
  keyboard.Name = QStringLiteral("Two-factor authentication");
  keyboard.Instruction = QStringLiteral(
      "A code was sent to the phone of this account.\r\nIt is valid for five minutes.");
  keyboard.Question = QStringLiteral("Verification code: ");
  keyboard.Echo = true;
  TLoginQuestion password;
  password.Kind = TKind::Password;
  password.Host = keyboard.Host;
  password.User = keyboard.User;
  TLoginQuestion passphrase;
  passphrase.Kind = TKind::Passphrase;
  passphrase.Host = keyboard.Host;
  passphrase.User = keyboard.User;
  passphrase.KeyFile = QStringLiteral("/home/alex/.ssh/id_ed25519");
  return {{keyboard, QStringLiteral("492 817"), QStringLiteral("login-question-keyboard.png")},
          {password, QStringLiteral("secret"), QStringLiteral("login-question-password.png")},
          {passphrase, QString(), QStringLiteral("login-question-passphrase.png")}};
}

void ShootLoginShot(const TScreenshotContext& c, std::shared_ptr<std::vector<TLoginShot>> shots,
                    std::size_t index, std::function<void()> next) {
  if (index >= shots->size()) return next();
  const TLoginShot& shot = (*shots)[index];
  QPointer<TLoginQuestionForm> form = new TLoginQuestionForm(shot.Question, c.MainForm);
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
  form->raise();
  form->activateWindow();
  const QString typed = shot.Typed;
  const QString name = shot.Name;
  QTimer::singleShot(500, c.MainForm, [=] {
    // Typed after the field took the focus, so it shows as typed rather than selected.
    if (!form.isNull()) form->AnswerEdit->insert(typed);
    QTimer::singleShot(200, c.MainForm, [=] {
      if (!form.isNull()) {
        c.SaveWindows(name, {form});
        form->reject();
      }
      QTimer::singleShot(100, c.MainForm, [=] { ShootLoginShot(c, shots, index + 1, next); });
    });
  });
}

}  // namespace

// The questions of an SSH login as its window asks them, frame and title included: a
// keyboard-interactive prompt in the server's words (its title, an explanation over two lines,
// a prompt whose answer may show), the account's password with a few letters typed, and a
// key's passphrase.
void ShootLoginQuestions(const TScreenshotContext& c, std::function<void()> next) {
  ShootLoginShot(c, std::make_shared<std::vector<TLoginShot>>(LoginShots()), 0, next);
}
