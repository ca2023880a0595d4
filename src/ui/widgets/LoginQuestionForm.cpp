/*
 * Builds and runs the dialog that puts a login question to the user. The constructor chooses the
 * title, server line and prompt by the question's kind, shows the server's title and explanation
 * only when they have text, and masks the answer field unless the question allows echo. accept
 * keeps the dialog open while LineBreakKind finds something in the answer. Ask runs the dialog and
 * hands back the typed text only when the user accepted.
 */
#include "ui/widgets/LoginQuestionForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/common/ControlChars.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

// A server's explanation keeps its line breaks (CR LF or LF); every other control character
// shows escaped.
QString ShownLines(const QString& text) {
  // Splitting at LF and then dropping a trailing CR handles both kinds of break: "a\r\nb" gives
  // the lines "a" and "b".
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    line = EscapedControls(line);
  }
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines.join(QLatin1Char('\n'));
}

QLabel* PlainLabel(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setWordWrap(true);
  return label;
}

QString ServerText(const TLoginQuestion& question) {
  // A host holding a colon is bracketed: user "u" on "::1" shows as "u@[::1]".
  QString host = question.Host.contains(QLatin1Char(':'))
                     ? QLatin1Char('[') + question.Host + QLatin1Char(']')
                     : question.Host;
  // The whole server text is escaped, user included.
  return EscapedControls(question.User.isEmpty() ? host : question.User + QLatin1Char('@') + host);
}

}  // namespace

TLoginQuestionForm::TLoginQuestionForm(const TLoginQuestion& question, QWidget* owner)
    : QDialog(owner) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("LoginQuestionForm"));
  ApplyOptionsFont(this);
  using TKind = TLoginQuestion::TKind;
  const QString server = ServerText(question);
  QString prompt;
  // Only a keyboard-interactive question takes its prompt from the server; the other kinds use
  // fixed prompts.
  switch (question.Kind) {
    case TKind::Passphrase:
      setWindowTitle(tr("Key Passphrase"));
      ServerLabel = PlainLabel(
          question.KeyFile.isEmpty()
              ? tr("Passphrase for a key of your SSH folder, to log in as %1").arg(server)
              : tr("Passphrase for key %1, to log in as %2")
                    .arg(EscapedControls(question.KeyFile), server),
          "ServerLabel", this);
      prompt = tr("Passphrase:");
      break;
    case TKind::Password:
      setWindowTitle(tr("Password"));
      ServerLabel = PlainLabel(tr("Password for %1").arg(server), "ServerLabel", this);
      prompt = tr("Password:");
      break;
    case TKind::KeyboardInteractive:
      setWindowTitle(tr("Server Question"));
      ServerLabel = PlainLabel(tr("The server %1 asks:").arg(server), "ServerLabel", this);
      // Trimmed, so a prompt of only spaces or breaks counts as empty and gets "Answer:".
      prompt = ShownLines(question.Question).trimmed();
      if (prompt.isEmpty()) prompt = tr("Answer:");
      break;
  }
  NameLabel = PlainLabel(ShownLines(question.Name), "NameLabel", this);
  QFont bold = NameLabel->font();
  bold.setBold(true);
  NameLabel->setFont(bold);
  // Tested after ShownLines, so a title that is only a line break still hides the label.
  NameLabel->setVisible(!NameLabel->text().isEmpty());
  InstructionLabel = PlainLabel(ShownLines(question.Instruction), "InstructionLabel", this);
  InstructionLabel->setVisible(!InstructionLabel->text().isEmpty());
  PromptLabel = PlainLabel(prompt, "PromptLabel", this);
  AnswerEdit = new QLineEdit(this);
  AnswerEdit->setObjectName(QStringLiteral("AnswerEdit"));
  AnswerEdit->setEchoMode(question.Echo ? QLineEdit::Normal : QLineEdit::Password);
  // The prompt also serves as the field's accessible name.
  AnswerEdit->setAccessibleName(prompt);
  PromptLabel->setBuddy(AnswerEdit);

  auto* buttons = new QDialogButtonBox(this);
  OkButton = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  // As the default button, OK takes Enter in the field, which goes through accept() and its check.
  OkButton->setDefault(true);
  CancelButton = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ServerLabel);
  layout->addWidget(NameLabel);
  layout->addWidget(InstructionLabel);
  layout->addWidget(PromptLabel);
  layout->addWidget(AnswerEdit);
  layout->addWidget(buttons);
  setMinimumWidth(360);
  TWindowPlacement::CentreOnOwner(this);
}

void TLoginQuestionForm::showEvent(QShowEvent* event) {
  // Focus goes to the answer field each time the dialog shows, so the user can type at once.
  AnswerEdit->setFocus();
  QDialog::showEvent(event);
}

void TLoginQuestionForm::accept() {
  // A NUL would cut the answer short on its way to the server; a line break is never part of
  // a typed answer, only of a paste gone wrong.
  if (const QString kind = LineBreakKind(AnswerEdit->text()); !kind.isEmpty()) {
    QMessageBox::warning(this, windowTitle(),
                         tr("The answer cannot be used: it contains %1").arg(kind));
    AnswerEdit->setFocus();
    return;
  }
  QDialog::accept();
}

bool TLoginQuestionForm::Ask(QWidget* owner, const TLoginQuestion& question, QString& answer) {
  TLoginQuestionForm form(question, owner);
  // Only with an owner is the dialog window-modal; without one, exec keeps QDialog's own modality.
  if (owner != nullptr) form.setWindowModality(Qt::WindowModal);
  if (form.exec() != QDialog::Accepted) return false;
  // Read before the form goes out of scope on return.
  answer = form.AnswerEdit->text();
  return true;
}
