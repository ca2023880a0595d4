#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The one-line input dialog: the caller sets caption, prompt and a starting text, and reads
// InputEdit when the dialog returns Accepted. OK is enabled exactly while the field is not empty.
class TInputForm : public QDialog {
  Q_OBJECT

 public:
  // Run on OK with the text: true lets the dialog close. A check that refuses tells the user
  // why itself (over `dialog`); the dialog stays open with the text, for the user to mend it.
  using TCheck = std::function<bool(const QString& text, QWidget* dialog)>;

  explicit TInputForm(QWidget* owner = nullptr);

  QLabel* PromptLabel;
  QLineEdit* InputEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

  TCheck Check;

  // Convenience for callers: caption, prompt, starting text; returns true on OK.
  static bool Ask(QWidget* owner, const QString& caption, const QString& prompt, QString& text,
                  TCheck check = {});

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void InputEditChange();
};
