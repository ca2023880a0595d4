/*
 * A custom QScintilla lexer for a language described only by its line-comment prefixes, keyword
 * list and case sensitivity. The constructor stores prefixes and keywords as UTF-8 bytes, lowered
 * when the language ignores case, so they can be compared with the editor's raw bytes. styleText
 * walks a range once, from the start of its first line, and picks at each position a comment,
 * string, number, word or single other byte. The style hooks supply names, colors and a bold
 * keyword font for those styles.
 */
#include "ui/editor/WordLexer.h"

#include "ui/editor/QsciHeaders.h"

#include <QColor>
#include <QFont>

namespace {

// Bytes from 0x80 up count as word bytes, so each byte of a UTF-8 multibyte character stays inside
// the word around it.
bool IsWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u >= 0x80;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

TWordLexer::TWordLexer(TLanguage language, QObject* parent)
    : QsciLexerCustom(parent), m_name(language.Name), m_caseSensitive(language.CaseSensitive) {
  for (const QString& prefix : language.LineComments) {
    m_lineComments << (m_caseSensitive ? prefix : prefix.toLower()).toUtf8();
  }
  for (const QString& word : language.Keywords) {
    m_keywords.insert((m_caseSensitive ? word : word.toLower()).toUtf8());
  }
}

// Any style number other than the five gets an empty name.
QString TWordLexer::description(int style) const {
  switch (style) {
    case stDefault:
      return QStringLiteral("Default");
    case stComment:
      return QStringLiteral("Comment");
    case stKeyword:
      return QStringLiteral("Keyword");
    case stString:
      return QStringLiteral("String");
    case stNumber:
      return QStringLiteral("Number");
    default:
      return {};
  }
}

// The default style keeps the base lexer's color.
QColor TWordLexer::defaultColor(int style) const {
  switch (style) {
    case stComment:
      return QColor(0x00, 0x7f, 0x00);
    case stKeyword:
      return QColor(0x00, 0x00, 0x7f);
    case stString:
      return QColor(0x7f, 0x00, 0x7f);
    case stNumber:
      return QColor(0x00, 0x7f, 0x7f);
    default:
      return QsciLexerCustom::defaultColor(style);
  }
}

QFont TWordLexer::defaultFont(int style) const {
  QFont font = QsciLexerCustom::defaultFont(style);
  if (style == stKeyword) font.setBold(true);
  return font;
}

bool TWordLexer::IsKeyword(const QByteArray& word) const {
  return m_keywords.contains(m_caseSensitive ? word : word.toLower());
}

// A prefix counts only where the byte before is not a word byte: with prefix "rem", "rem x" at a
// line start is a comment but "lorem" is not. Near the end of the bytes, mid returns a shorter
// piece, which cannot equal the prefix.
bool TWordLexer::CommentStartsAt(const QByteArray& bytes, qsizetype i) const {
  if (i > 0 && IsWordByte(bytes[i - 1])) return false;
  for (const QByteArray& prefix : m_lineComments) {
    const QByteArray piece = bytes.mid(i, prefix.size());
    if ((m_caseSensitive ? piece : piece.toLower()) == prefix) return true;
  }
  return false;
}

void TWordLexer::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  if (ed == nullptr || end <= start) return;
  // From the start of the line, so a token cut by the range is styled whole.
  const long line = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
  start = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
  // One extra byte for the terminating NUL that SCI_GETTEXTRANGE writes, cut off again afterwards.
  QByteArray bytes(end - start + 1, '\0');
  ed->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, bytes.data());
  bytes.truncate(end - start);

  startStyling(start);
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  const auto styleRun = [this, &i](qsizetype length, int style) {
    setStyling(static_cast<int>(length), style);
    i += length;
  };
  const auto lineEnd = [&bytes, n](qsizetype from) {
    while (from < n && bytes[from] != '\n' && bytes[from] != '\r') ++from;
    return from;
  };
  // Each branch advances i by at least one byte, so the loop ends and the runs cover the range
  // without gaps.
  while (i < n) {
    const char c = bytes[i];
    if (CommentStartsAt(bytes, i)) {
      styleRun(lineEnd(i) - i, stComment);
    } else if (c == '"') {
      qsizetype j = i + 1;
      while (j < n && bytes[j] != '"' && bytes[j] != '\n' && bytes[j] != '\r') ++j;
      if (j < n && bytes[j] == '"') ++j;
      styleRun(j - i, stString);
    } else if (IsDigit(c)) {
      qsizetype j = i + 1;
      while (j < n && (IsWordByte(bytes[j]) || bytes[j] == '.')) ++j;
      styleRun(j - i, stNumber);
    } else if (IsWordByte(c)) {
      qsizetype j = i + 1;
      while (j < n && IsWordByte(bytes[j])) ++j;
      styleRun(j - i, IsKeyword(bytes.mid(i, j - i)) ? stKeyword : stDefault);
    } else {
      styleRun(1, stDefault);
    }
  }
}
