/*
 * Asks for one line of text. The constructor builds the prompt, the field and OK/Cancel, and keeps
 * OK disabled while the field is empty; showEvent selects the starting text so it can be typed
 * over. accept runs the optional Check before closing. Ask fills in the form, runs it, and writes
 * the text back only on OK.
 */
#include "ui/widgets/InputForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/WindowPlacement.h"

TInputForm::TInputForm(QWidget* owner) : QDialog(owner) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("InputForm"));
  ApplyOptionsFont(this);
  PromptLabel = new QLabel(this);
  PromptLabel->setObjectName(QStringLiteral("PromptLabel"));
  InputEdit = new QLineEdit(this);
  InputEdit->setObjectName(QStringLiteral("InputEdit"));
  // The buddy sends focus to the field when the prompt text carries a mnemonic.
  PromptLabel->setBuddy(InputEdit);
  auto* buttons = new QDialogButtonBox(this);
  OkButton = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  CancelButton = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(InputEdit, &QLineEdit::textChanged, this, &TInputForm::InputEditChange);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PromptLabel);
  layout->addWidget(InputEdit);
  layout->addWidget(buttons);
  setMinimumWidth(320);
  TWindowPlacement::CentreOnOwner(this);
  // Run once so OK starts out disabled for the empty field; a later setText fires textChanged and
  // updates OK again.
  InputEditChange();
}

void TInputForm::InputEditChange() {
  OkButton->setEnabled(!InputEdit->text().isEmpty());
}

void TInputForm::showEvent(QShowEvent* event) {
  InputEdit->selectAll();
  InputEdit->setFocus();
  QDialog::showEvent(event);
}

void TInputForm::accept() {
  // An empty Check lets every text through; a refusal keeps the dialog open and puts the focus
  // back in the field.
  if (Check && !Check(InputEdit->text(), this)) {
    InputEdit->setFocus();
    return;
  }
  QDialog::accept();
}

bool TInputForm::Ask(QWidget* owner, const QString& caption, const QString& prompt, QString& text,
                     TCheck check) {
  TInputForm form(owner);
  form.setWindowTitle(caption);
  form.PromptLabel->setText(prompt);
  form.InputEdit->setText(text);
  form.Check = std::move(check);
  // On Cancel or Escape the caller's text keeps the value it was passed with.
  if (form.exec() != QDialog::Accepted) return false;
  text = form.InputEdit->text();
  return true;
}
