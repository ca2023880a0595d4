#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QsciScintilla;

// What Find and Replace look for; Find Next repeats the last one.
struct TEditorSearch {
  QString Text;
  QString ReplaceText;
  bool MatchCase = false;
  bool WholeWord = false;
  bool Backward = false;

  // Selects the next match from the caret, wrapping once round the document.
  bool FindNext(QsciScintilla* editor) const;
  // Replaces the selection when it is a match, then finds the next one.
  bool ReplaceNext(QsciScintilla* editor) const;
  // Replaces every match as one undo step; returns how many.
  int ReplaceAll(QsciScintilla* editor) const;
};

// The find dialog and, with `replace`, the replace dialog of the online editor. It stays open
// while the user steps through the matches; the search it ends with becomes Find Next's.
class TEditorSearchForm : public QDialog {
  Q_OBJECT

 public:
  TEditorSearchForm(QsciScintilla* editor, bool replace, const TEditorSearch& start,
                    QWidget* owner);

  TEditorSearch Search() const;

  QLineEdit* FindEdit;
  QLineEdit* ReplaceEdit = nullptr;
  QCheckBox* MatchCaseCheck;
  QCheckBox* WholeWordCheck;
  QCheckBox* BackwardCheck;
  QPushButton* FindNextButton;
  QPushButton* ReplaceButton = nullptr;
  QPushButton* ReplaceAllButton = nullptr;
  QPushButton* CloseButton;

 private:
  void Report(bool found);

  QsciScintilla* m_editor;
};
