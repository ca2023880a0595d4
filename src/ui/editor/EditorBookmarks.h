#pragma once

#include <QIcon>

class QsciScintilla;

// The ten numbered bookmarks of the online editor. Bookmark n is marker n of the document,
// so each tab keeps its own; one bookmark of a number exists per document.
namespace EditorBookmarks {

constexpr int kCount = 10;
constexpr int kMargin = 1;  // the symbol margin beside the line numbers

// The bookmark picture of `number`, for the margin and the menus.
QIcon Icon(int number);
void DefineMarkers(QsciScintilla* editor);
// The line that holds bookmark `number`, or -1.
int Line(QsciScintilla* editor, int number);
// Sets bookmark `number` on the caret's line (moving it there), or clears it when it is there.
void Toggle(QsciScintilla* editor, int number);
// Moves the caret to bookmark `number`; false when it is not set.
bool GoTo(QsciScintilla* editor, int number);

}  // namespace EditorBookmarks
