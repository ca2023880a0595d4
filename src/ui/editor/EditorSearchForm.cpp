/*
 * Runs searches in a QScintilla editor and hosts the Find and Replace dialog. TEditorSearch holds
 * the text and flags and drives the editor's findFirst, findNext and replace. The dialog builds a
 * fresh TEditorSearch from its fields on each button press, so edits made between presses count.
 * It beeps when nothing was found.
 */
#include "ui/editor/EditorSearchForm.h"

#include "ui/editor/QsciHeaders.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/WindowPlacement.h"

bool TEditorSearch::FindNext(QsciScintilla* editor) const {
  if (Text.isEmpty()) return false;
  // The text is searched as plain text, not a regular expression, with case and whole-word as set.
  // The search wraps round the document's end and runs forward unless Backward is set. It starts
  // at the caret, because no position is given.
  return editor->findFirst(Text, false, MatchCase, WholeWord, true, !Backward);
}

bool TEditorSearch::ReplaceNext(QsciScintilla* editor) const {
  if (Text.isEmpty()) return false;
  const QString selected = editor->selectedText();
  const Qt::CaseSensitivity cs = MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // Only a selection equal to the text, in the case MatchCase asks for, is replaced. Whole-word
  // matching is checked again by the findFirst below.
  if (editor->hasSelectedText() && selected.compare(Text, cs) == 0) {
    // Search from the start of the selection, so replace() acts on this match.
    int line = 0;
    int index = 0;
    int lineTo = 0;
    int indexTo = 0;
    editor->getSelection(&line, &index, &lineTo, &indexTo);
    // A forward search without wrapping from the selection's start finds this very match, making
    // it the target of replace(). If that search fails, nothing is replaced.
    if (editor->findFirst(Text, false, MatchCase, WholeWord, false, true, line, index)) {
      editor->replace(ReplaceText);
    }
  }
  // The result is this search's alone. Replace therefore beeps when no further match exists, even
  // after it has just replaced one.
  return FindNext(editor);
}

int TEditorSearch::ReplaceAll(QsciScintilla* editor) const {
  if (Text.isEmpty()) return 0;
  int count = 0;
  // All replacements form one undo action, so a single undo brings every match back.
  editor->beginUndoAction();
  // No wrapping: a replacement that contains the text is never searched again.
  bool found = editor->findFirst(Text, false, MatchCase, WholeWord, false, true, 0, 0, false);
  while (found) {
    editor->replace(ReplaceText);
    ++count;
    // findNext repeats the same search from after the replacement. For example, replacing "a" with
    // "aa" in "aaa" counts 3 and gives "aaaaaa".
    found = editor->findNext();
  }
  editor->endUndoAction();
  return count;
}

TEditorSearchForm::TEditorSearchForm(QsciScintilla* editor, bool replace,
                                     const TEditorSearch& start, QWidget* owner)
    : QDialog(owner), m_editor(editor) {
  UseDialogFrame(this);
  setObjectName(replace ? QStringLiteral("ReplaceForm") : QStringLiteral("FindForm"));
  setWindowTitle(replace ? tr("Replace") : tr("Find"));
  auto* form = new QFormLayout;
  FindEdit = new QLineEdit(start.Text, this);
  FindEdit->setObjectName(QStringLiteral("FindEdit"));
  form->addRow(tr("Fi&nd what:"), FindEdit);
  // The replace field and its two buttons exist only with `replace`. Their pointers stay null
  // otherwise, which Search and updateButtons test.
  if (replace) {
    ReplaceEdit = new QLineEdit(start.ReplaceText, this);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    form->addRow(tr("Re&place with:"), ReplaceEdit);
  }
  MatchCaseCheck = new QCheckBox(tr("Match &case"), this);
  MatchCaseCheck->setObjectName(QStringLiteral("MatchCaseCheck"));
  MatchCaseCheck->setChecked(start.MatchCase);
  WholeWordCheck = new QCheckBox(tr("&Whole words only"), this);
  WholeWordCheck->setObjectName(QStringLiteral("WholeWordCheck"));
  WholeWordCheck->setChecked(start.WholeWord);
  BackwardCheck = new QCheckBox(tr("Search &backward"), this);
  BackwardCheck->setObjectName(QStringLiteral("BackwardCheck"));
  BackwardCheck->setChecked(start.Backward);

  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  FindNextButton = buttons->addButton(tr("&Find Next"), QDialogButtonBox::ActionRole);
  FindNextButton->setObjectName(QStringLiteral("FindNextButton"));
  // Find Next is the default button, so Enter in a text field runs it.
  FindNextButton->setDefault(true);
  if (replace) {
    ReplaceButton = buttons->addButton(tr("&Replace"), QDialogButtonBox::ActionRole);
    ReplaceAllButton = buttons->addButton(tr("Replace &All"), QDialogButtonBox::ActionRole);
    ReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
    ReplaceAllButton->setObjectName(QStringLiteral("ReplaceAllButton"));
  }
  CloseButton = buttons->addButton(QDialogButtonBox::Close);
  CloseButton->setObjectName(QStringLiteral("CloseButton"));

  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addWidget(MatchCaseCheck);
  left->addWidget(WholeWordCheck);
  left->addWidget(BackwardCheck);
  left->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(buttons);

  connect(FindNextButton, &QPushButton::clicked, this,
          [this] { Report(Search().FindNext(m_editor)); });
  if (replace) {
    connect(ReplaceButton, &QPushButton::clicked, this,
            [this] { Report(Search().ReplaceNext(m_editor)); });
    connect(ReplaceAllButton, &QPushButton::clicked, this,
            [this] { Report(Search().ReplaceAll(m_editor) > 0); });
  }
  // Close ends the dialog with accept, both on a click and through the rejected signal its Close
  // role sends, so the caller takes the search either way.
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
  const auto updateButtons = [this] {
    // The buttons are disabled while the find text is empty, matching the methods, which return
    // false or 0 for empty text.
    const bool any = !FindEdit->text().isEmpty();
    FindNextButton->setEnabled(any);
    if (ReplaceButton != nullptr) ReplaceButton->setEnabled(any);
    if (ReplaceAllButton != nullptr) ReplaceAllButton->setEnabled(any);
  };
  connect(FindEdit, &QLineEdit::textChanged, this, updateButtons);
  // Run once so the buttons' starting state matches start.Text.
  updateButtons();
  TWindowPlacement::CentreOnOwner(this);
}

TEditorSearch TEditorSearchForm::Search() const {
  TEditorSearch search;
  search.Text = FindEdit->text();
  // Without a replace field, ReplaceText stays empty.
  if (ReplaceEdit != nullptr) search.ReplaceText = ReplaceEdit->text();
  search.MatchCase = MatchCaseCheck->isChecked();
  search.WholeWord = WholeWordCheck->isChecked();
  search.Backward = BackwardCheck->isChecked();
  return search;
}

void TEditorSearchForm::Report(bool found) {
  // Only a failure makes a sound. A success shows as the match the editor has selected.
  if (!found) QApplication::beep();
}
