#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QsciLexer;

// The syntax highlighters of the online editor, in menu order; captions are the menu texts.
namespace Highlighters {

enum THighlighter {
  hlASP,
  hlAWK,
  hlCpp,
  hlCSharp,
  hlCSS,
  hlFortran,
  hlHTML,
  hlJava,
  hlJavaScript,
  hlJSP,
  hlPascal,
  hlPerl,
  hlPHP,
  hlPython,
  hlSQL,
  hlTcl,
  hlUnixShell,
  hlVBScript,
  hlXML,
  hlNothing,
  hlCount
};

QStringList Captions();  // translated
// By the lower-cased extension of `fileName` ("index.PHP" is PHP, "Makefile" is Nothing).
THighlighter ForFileName(const QString& fileName);
// A new lexer for `highlighter`, or null for Nothing.
QsciLexer* CreateLexer(THighlighter highlighter, QObject* parent);

}  // namespace Highlighters
