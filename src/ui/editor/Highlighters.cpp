/*
 * Maps the editor's highlighter choices to menu captions, file extensions and QScintilla lexers.
 * Captions() and the THighlighter enum share one order, so a caption's index is its highlighter's
 * value. ForFileName picks a highlighter from the last extension of a name. CreateLexer builds a
 * new lexer through NewLexer, with AWK and VBScript served by configured TWordLexer instances, and
 * colours it from the application palette. Each lexer is made new and parented to the object
 * passed in.
 */
#include "ui/editor/Highlighters.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <iterator>

#include "ui/editor/EditorColors.h"
#include "ui/editor/QsciHeaders.h"
#include "ui/editor/WordLexer.h"

namespace Highlighters {

// Callers index the result by THighlighter value, so the array must follow the enum's order;
// hlCount has no caption, so 20 entries serve the 20 highlighters from hlASP to hlNothing.
QStringList Captions() {
  // Read at each call, so they come in the language of the translator loaded by then.
  static const char* const captions[] = {
      QT_TRANSLATE_NOOP("Highlighters", "&ASP"),
      QT_TRANSLATE_NOOP("Highlighters", "A&WK Script"),
      QT_TRANSLATE_NOOP("Highlighters", "&C/C++"),
      QT_TRANSLATE_NOOP("Highlighters", "&C#"),
      QT_TRANSLATE_NOOP("Highlighters", "C&SS"),
      QT_TRANSLATE_NOOP("Highlighters", "&Fortran"),
      QT_TRANSLATE_NOOP("Highlighters", "&HTML"),
      QT_TRANSLATE_NOOP("Highlighters", "&Java"),
      QT_TRANSLATE_NOOP("Highlighters", "Ja&va Script"),
      QT_TRANSLATE_NOOP("Highlighters", "&JSP"),
      QT_TRANSLATE_NOOP("Highlighters", "Object &Pascal"),
      QT_TRANSLATE_NOOP("Highlighters", "&Perl"),
      QT_TRANSLATE_NOOP("Highlighters", "&PHP"),
      QT_TRANSLATE_NOOP("Highlighters", "Py&thon"),
      QT_TRANSLATE_NOOP("Highlighters", "S&QL (Oracle)"),
      QT_TRANSLATE_NOOP("Highlighters", "&Tcl/Tk"),
      QT_TRANSLATE_NOOP("Highlighters", "&Unix Shell"),
      QT_TRANSLATE_NOOP("Highlighters", "V&B Script"),
      QT_TRANSLATE_NOOP("Highlighters", "&XML"),
      QT_TRANSLATE_NOOP("Highlighters", "&Nothing"),
  };
  // Adding or removing a highlighter without its caption fails the build here, instead of shifting
  // every later caption onto the wrong highlighter.
  static_assert(std::size(captions) == hlCount);
  QStringList result;
  result.reserve(hlCount);
  for (const char* caption : captions) {
    // QT_TRANSLATE_NOOP only marks the texts; they are translated here, under the same
    // "Highlighters" context they were marked with.
    result << QCoreApplication::translate("Highlighters", caption);
  }
  return result;
}

// Examples: "index.PHP" gives ".php" and so hlPHP, "Makefile" has no dot and gives hlNothing, and
// ".bashrc" gives its whole name and so hlUnixShell.
THighlighter ForFileName(const QString& fileName) {
  static const QHash<QString, THighlighter> byExtension{
      {QStringLiteral(".asp"), hlASP},
      {QStringLiteral(".awk"), hlAWK},
      {QStringLiteral(".c"), hlCpp},
      {QStringLiteral(".cpp"), hlCpp},
      {QStringLiteral(".h"), hlCpp},
      {QStringLiteral(".hpp"), hlCpp},
      {QStringLiteral(".cc"), hlCpp},
      {QStringLiteral(".c++"), hlCpp},
      {QStringLiteral(".h++"), hlCpp},
      {QStringLiteral(".cs"), hlCSharp},
      {QStringLiteral(".css"), hlCSS},
      {QStringLiteral(".for"), hlFortran},
      {QStringLiteral(".html"), hlHTML},
      {QStringLiteral(".htm"), hlHTML},
      {QStringLiteral(".java"), hlJava},
      {QStringLiteral(".js"), hlJavaScript},
      {QStringLiteral(".jsp"), hlJSP},
      {QStringLiteral(".pas"), hlPascal},
      {QStringLiteral(".pl"), hlPerl},
      {QStringLiteral(".pm"), hlPerl},
      {QStringLiteral(".cgi"), hlPerl},
      {QStringLiteral(".php"), hlPHP},
      {QStringLiteral(".php3"), hlPHP},
      {QStringLiteral(".php4"), hlPHP},
      {QStringLiteral(".phtml"), hlPHP},
      {QStringLiteral(".py"), hlPython},
      {QStringLiteral(".sql"), hlSQL},
      {QStringLiteral(".tcl"), hlTcl},
      {QStringLiteral(".vbs"), hlVBScript},
      {QStringLiteral(".shrc"), hlUnixShell},
      {QStringLiteral(".cshrc"), hlUnixShell},
      {QStringLiteral(".bashrc"), hlUnixShell},
      {QStringLiteral(".tcshrc"), hlUnixShell},
      {QStringLiteral(".xml"), hlXML},
  };
  // Only the text from the last dot counts, so "a.tar.gz" is looked up as ".gz" and falls to
  // hlNothing.
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return hlNothing;
  // The key is lower-cased because every table entry is lower case; an unlisted extension gives
  // hlNothing.
  return byExtension.value(fileName.mid(dot).toLower(), hlNothing);
}

namespace {

// AWK and VBScript have no lexer in QScintilla; a small word lexer covers them.
QsciLexer* NewAwkLexer(QObject* parent) {
  TWordLexer::TLanguage awk;
  awk.Name = "AWK";
  awk.LineComments = {QStringLiteral("#")};
  // Case-sensitive, so "begin" or "nf" are not keywords, only "BEGIN" and "NF".
  awk.CaseSensitive = true;
  // The split is on single spaces, so a doubled space would add an empty string to the keyword
  // list.
  awk.Keywords = QStringLiteral(
                     "BEGIN END function func if else while for do break continue next "
                     "nextfile exit return delete in getline print printf close system fflush "
                     "length substr index split sub gsub match sprintf sin cos atan2 exp log "
                     "sqrt int rand srand tolower toupper NF NR FNR FS OFS ORS RS FILENAME "
                     "SUBSEP RSTART RLENGTH ARGC ARGV ENVIRON CONVFMT OFMT")
                     .split(QLatin1Char(' '));
  return new TWordLexer(std::move(awk), parent);
}

QsciLexer* NewVbScriptLexer(QObject* parent) {
  TWordLexer::TLanguage vbs;
  vbs.Name = "VBScript";
  // The "rem" marker includes its trailing space, so a word such as "remark" at the start of a
  // line does not begin with it; the keywords are lower case and the language is marked
  // case-insensitive.
  vbs.LineComments = {QStringLiteral("'"), QStringLiteral("rem ")};
  vbs.CaseSensitive = false;
  vbs.Keywords = QStringLiteral(
                     "and as byref byval call case class const dim do each else elseif empty "
                     "end erase error exit explicit false for function get goto if imp in is "
                     "let loop me mod new next not nothing null on option or preserve private "
                     "property public randomize redim resume select set step sub then to true "
                     "until wend while with xor createobject msgbox inputbox wscript")
                     .split(QLatin1Char(' '));
  return new TWordLexer(std::move(vbs), parent);
}

// Returns null for hlNothing and hlCount, and for any value outside the enum, since the switch has
// no default.
QsciLexer* NewLexer(THighlighter highlighter, QObject* parent) {
  switch (highlighter) {
    // ASP, JSP and PHP pages are HTML with scripts in them; the HTML lexer styles all three.
    case hlASP:
    case hlJSP:
    case hlPHP:
    case hlHTML:
      return new QsciLexerHTML(parent);
    case hlAWK:
      return NewAwkLexer(parent);
    case hlCpp:
      return new QsciLexerCPP(parent);
    case hlCSharp:
      return new QsciLexerCSharp(parent);
    case hlCSS:
      return new QsciLexerCSS(parent);
    case hlFortran:
      return new QsciLexerFortran77(parent);  // ".for" is fixed-form Fortran
    case hlJava:
      return new QsciLexerJava(parent);
    case hlJavaScript:
      return new QsciLexerJavaScript(parent);
    case hlPascal:
      return new QsciLexerPascal(parent);
    case hlPerl:
      return new QsciLexerPerl(parent);
    case hlPython:
      return new QsciLexerPython(parent);
    case hlSQL:
      return new QsciLexerSQL(parent);
    case hlTcl:
      return new QsciLexerTCL(parent);
    case hlUnixShell:
      return new QsciLexerBash(parent);
    case hlVBScript:
      return NewVbScriptLexer(parent);
    case hlXML:
      return new QsciLexerXML(parent);
    // Plain text gets no lexer, and hlCount only counts the highlighters; it is never a choice.
    case hlNothing:
    case hlCount:
      break;
  }
  return nullptr;
}

}  // namespace

// The lexer is null for hlNothing. LexerFor in the form keeps one lexer per highlighter and gives
// it the editor font.
QsciLexer* CreateLexer(THighlighter highlighter, QObject* parent) {
  QsciLexer* lexer = NewLexer(highlighter, parent);
  // Coloured for the desktop's palette; the editor recolours it for its own when it shows it.
  EditorColors::ApplyToLexer(lexer, QApplication::palette("QsciScintilla"));
  return lexer;
}

}  // namespace Highlighters
