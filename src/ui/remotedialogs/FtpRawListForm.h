#pragma once

#include <QDialog>
#include <QFont>
#include <QStringList>

class QPlainTextEdit;

// Shows the lines of a folder's listing exactly as the server sent them, the lines the parser
// skipped included.
class TFtpRawListForm : public QDialog {
  Q_OBJECT

 public:
  explicit TFtpRawListForm(QWidget* owner = nullptr);

  void ShowLines(const QStringList& rawLines);

  QPlainTextEdit* RawListMemo = nullptr;

 private:
  void FitToLines(const QStringList& lines);
};

// "Courier New" where it is installed, else the desktop's fixed-width font.
QFont RawListFont();
