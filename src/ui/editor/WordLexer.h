#pragma once

#include "ui/editor/QsciHeaders.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

// A small lexer for languages QScintilla has no lexer for: line comments, double-quoted
// strings, numbers and one keyword set. It styles whole lines, so it needs no state between
// calls, and it works on the document's bytes, so it is right in UTF-8 and 8-bit documents.
class TWordLexer : public QsciLexerCustom {
  Q_OBJECT

 public:
  enum TStyle { stDefault, stComment, stKeyword, stString, stNumber, stCount };

  struct TLanguage {
    const char* Name = "";
    QStringList LineComments;  // prefixes that comment out the rest of the line
    QStringList Keywords;
    bool CaseSensitive = true;
  };

  TWordLexer(TLanguage language, QObject* parent = nullptr);

  const char* language() const override { return m_name; }
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QFont defaultFont(int style) const override;
  void styleText(int start, int end) override;

 private:
  bool IsKeyword(const QByteArray& word) const;
  // True when a line comment starts at `i` (not inside a word).
  bool CommentStartsAt(const QByteArray& bytes, qsizetype i) const;

  const char* m_name;
  QList<QByteArray> m_lineComments;
  QSet<QByteArray> m_keywords;
  bool m_caseSensitive;
};
