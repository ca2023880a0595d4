#pragma once

#include <QString>
#include <vector>

// A shell-style pattern for one file name (one path component): "*" any run, "?" one
// character, "[a-c]" / "[!a-c]" sets; a backslash makes the next character literal. Unlike the
// file masks of the windows, letters compare case-sensitively, as the servers' names do, and a
// leading "." is matched only by a pattern that starts with one (as a shell hides dot files).
class TNameGlob {
 public:
  explicit TNameGlob(const QString& pattern);
  bool Matches(const QString& name) const;

  // Whether `text` holds a wildcard that no backslash escapes.
  static bool HasWildcards(const QString& text);
  // `text` with the escaping backslashes taken out: the literal name it stands for.
  static QString Unescaped(const QString& text);

 private:
  struct Element {
    enum Kind { Literal, AnyOne, AnyRun, Set } kind;
    QChar literal;
    bool negated = false;
    std::vector<std::pair<QChar, QChar>> ranges;  // inclusive
  };
  static bool InSet(const Element& set, QChar c);

  std::vector<Element> m_elements;
  bool m_dotExplicit = false;
};
