#pragma once

#include <QDialog>

#include "core/client/ThreadedFTPClient.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Asks a login's question in the server's own words: who logs in where, the server's title
// and explanation of a keyboard-interactive login, its prompt, and a field that hides what is
// typed unless the server says it may show. A key's passphrase names the key. Server texts
// are plain text with control characters escaped (line breaks of the explanation kept), so a
// server cannot dress its question up as the program's.
class TLoginQuestionForm : public QDialog {
  Q_OBJECT

 public:
  explicit TLoginQuestionForm(const TLoginQuestion& question, QWidget* owner = nullptr);

  // Shows the question window-modal over `owner`; false when the user canceled.
  static bool Ask(QWidget* owner, const TLoginQuestion& question, QString& answer);

  QLabel* ServerLabel;
  QLabel* NameLabel;         // hidden when the server sent no title
  QLabel* InstructionLabel;  // hidden when the server sent no explanation
  QLabel* PromptLabel;
  QLineEdit* AnswerEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
};
