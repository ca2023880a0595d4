#include "core/common/NameGlob.h"

#include <string>

namespace {

bool IsSpecial(QChar c) {
  return c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') ||
         c == QLatin1Char(']') || c == QLatin1Char('\\');
}

// The index just past the set that opens at `open`, or -1 when no "]" closes it (then the "["
// is an ordinary character, as in a shell).
qsizetype SetEnd(const QString& text, qsizetype open) {
  qsizetype i = open + 1;
  if (i < text.size() && (text.at(i) == QLatin1Char('!') || text.at(i) == QLatin1Char('^'))) ++i;
  // A "]" right after the opening is a member, not the end.
  if (i < text.size() && text.at(i) == QLatin1Char(']')) ++i;
  for (; i < text.size(); ++i) {
    if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (text.at(i) == QLatin1Char(']')) return i + 1;
  }
  return -1;
}

}  // namespace

TNameGlob::TNameGlob(const QString& pattern) {
  m_dotExplicit = pattern.startsWith(QLatin1Char('.'));
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern.at(i);
    if (c == QLatin1Char('\\') && i + 1 < pattern.size() && IsSpecial(pattern.at(i + 1))) {
      m_elements.push_back(Element{Element::Literal, pattern.at(++i), false, {}});
    } else if (c == QLatin1Char('*')) {
      // Runs of stars mean one star; fewer elements, less backtracking.
      if (m_elements.empty() || m_elements.back().kind != Element::AnyRun)
        m_elements.push_back(Element{Element::AnyRun, QChar(), false, {}});
    } else if (c == QLatin1Char('?')) {
      m_elements.push_back(Element{Element::AnyOne, QChar(), false, {}});
    } else if (c == QLatin1Char('[') && SetEnd(pattern, i) > 0) {
      const qsizetype end = SetEnd(pattern, i) - 1;  // the closing "]"
      Element set{Element::Set, QChar(), false, {}};
      qsizetype j = i + 1;
      if (pattern.at(j) == QLatin1Char('!') || pattern.at(j) == QLatin1Char('^')) {
        set.negated = true;
        ++j;
      }
      while (j < end) {
        QChar from = pattern.at(j);
        if (from == QLatin1Char('\\') && j + 1 < end) from = pattern.at(++j);
        ++j;
        QChar to = from;
        // "a-c" is a range; a "-" first or last is itself.
        if (j + 1 < end && pattern.at(j) == QLatin1Char('-')) {
          to = pattern.at(j + 1);
          if (to == QLatin1Char('\\') && j + 2 < end) {
            to = pattern.at(j + 2);
            ++j;
          }
          j += 2;
        }
        set.ranges.emplace_back(from, to);
      }
      m_elements.push_back(std::move(set));
      i = end;
    } else {
      m_elements.push_back(Element{Element::Literal, c, false, {}});
    }
  }
}

bool TNameGlob::InSet(const Element& set, QChar c) {
  bool in = false;
  for (const auto& [from, to] : set.ranges) {
    if (c >= from && c <= to) {
      in = true;
      break;
    }
  }
  return in != set.negated;
}

bool TNameGlob::Matches(const QString& name) const {
  if (!m_dotExplicit && name.startsWith(QLatin1Char('.'))) return false;
  // Iterative matching with one backtrack point for the last star: linear in practice, and a
  // hostile name or pattern cannot make it explode.
  size_t p = 0;
  qsizetype n = 0;
  size_t starP = std::string::npos;
  qsizetype starN = 0;
  while (n < name.size()) {
    if (p < m_elements.size()) {
      const Element& e = m_elements[p];
      if (e.kind == Element::AnyRun) {
        starP = p++;
        starN = n;
        continue;
      }
      const QChar c = name.at(n);
      const bool one = e.kind == Element::AnyOne ||
                       (e.kind == Element::Literal && e.literal == c) ||
                       (e.kind == Element::Set && InSet(e, c));
      if (one) {
        ++p;
        ++n;
        continue;
      }
    }
    if (starP == std::string::npos) return false;
    p = starP + 1;
    n = ++starN;
  }
  while (p < m_elements.size() && m_elements[p].kind == Element::AnyRun) ++p;
  return p == m_elements.size();
}

bool TNameGlob::HasWildcards(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\\')) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('*') || c == QLatin1Char('?')) return true;
    if (c == QLatin1Char('[') && SetEnd(text, i) > 0) return true;
  }
  return false;
}

QString TNameGlob::Unescaped(const QString& text) {
  // Only a backslash before a character that means something here escapes; any other stays,
  // so a name holding one can still be given as it is.
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size() && IsSpecial(text.at(i + 1))) ++i;
    result += text.at(i);
  }
  return result;
}
