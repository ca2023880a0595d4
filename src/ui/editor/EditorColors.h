#pragma once

#include <QColor>
#include <QPalette>

class QsciLexer;
class QsciScintilla;

// The online editor's colours, taken from the palette so that it reads on light and dark
// desktops: text, current line, selection and margins from the palette's roles, and every
// highlighter style in the hue its lexer gives it, made readable (kReadableContrast) on its
// background and on the current line. Nothing of this is stored: the editor options keep no
// colours, so every colour follows the palette.
namespace EditorColors {

struct TChrome {
  QColor Paper;          // the text's background
  QColor Text;           // plain text and the caret
  QColor CaretLine;      // background of the line holding the caret
  QColor SelectionBack;  // selected text is drawn in SelectionText on SelectionBack
  QColor SelectionText;
  QColor MarginBack;  // line numbers and bookmark margin
  QColor MarginText;
  QColor Decoration;  // visible white space and indentation guides
};

TChrome ChromeFor(const QPalette& palette);

// Background of a style whose lexer gives it a paper of its own (embedded scripts, unclosed
// strings): the palette's base tinted with that paper's hue; the base itself for the lexer's
// plain paper.
QColor StylePaper(const QColor& lexerPaper, const QColor& lexerDefaultPaper, const QColor& base);

// Colours every style of `lexer` (and the default style) for `palette`.
void ApplyToLexer(QsciLexer* lexer, const QPalette& palette);
// The editor's colours and its current lexer's (if any) for the editor's palette. Needed again
// after a lexer was set: QScintilla resets the margins' colours then.
void Apply(QsciScintilla* editor);
// Apply now, and again whenever the editor's palette changes (the desktop's colours switch).
void Follow(QsciScintilla* editor);

}  // namespace EditorColors
