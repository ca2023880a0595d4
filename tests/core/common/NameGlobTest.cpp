#include <gtest/gtest.h>

#include "core/common/NameGlob.h"

namespace {

TEST(NameGlob, MatchesWholeNamesCaseSensitively) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.gz", "a.gz", true},
      {"*.gz", "a.GZ", false},
      {"*.gz", "a.gz.bak", false},
      {"*", "", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"**x", "abx", true},
      {"?", "", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"[a-c]x", "bx", true},
      {"[a-c]x", "Bx", false},
      {"[!a-c]x", "dx", true},
      {"[!a-c]x", "ax", false},
      {"[^a-c]x", "ax", false},
      {"[]a]", "]", true},
      {"[a-]", "-", true},
      {"[a", "[a", true},  // an unclosed set is literal text
      {"log[0-9][0-9].txt", "log07.txt", true},
      {"log[0-9][0-9].txt", "log7.txt", false},
      // Escapes: the literal character, and a lone backslash before anything else stays.
      {"a\\*", "a*", true},
      {"a\\*", "ab", false},
      {"\\[x]", "[x]", true},
      {"\\[x]", "x", false},
      {"a\\b", "a\\b", true},
      {"[\\]]", "]", true},
      // Dot files only for a pattern that starts with a dot.
      {"*", ".hidden", false},
      {"?hidden", ".hidden", false},
      {".*", ".hidden", true},
      {"*.txt", "x.txt", true},
      // Non-Latin text compares by character.
      {"d?t?i", "dätei", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TNameGlob(QString::fromUtf8(c.pattern)).Matches(QString::fromUtf8(c.name)), c.matches)
        << c.pattern << " against " << c.name;
  }
}

TEST(NameGlob, TellsPatternsFromLiteralNamesAndUnescapes) {
  struct Case {
    const char* text;
    bool wildcards;
    const char* literal;
  } cases[] = {
      {"plain.txt", false, "plain.txt"},
      {"*.txt", true, "*.txt"},
      {"a?", true, "a?"},
      {"[ab]", true, "[ab]"},
      {"[ab", false, "[ab"},
      {"star\\*.txt", false, "star*.txt"},
      {"q\\?", false, "q?"},
      {"\\[ab]", false, "[ab]"},
      {"back\\\\slash", false, "back\\slash"},
      {"dos\\path", false, "dos\\path"},
      {"trailing\\", false, "trailing\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TNameGlob::HasWildcards(QString::fromUtf8(c.text)), c.wildcards) << c.text;
    EXPECT_EQ(TNameGlob::Unescaped(QString::fromUtf8(c.text)), QString::fromUtf8(c.literal))
        << c.text;
  }
}

// Many stars against a long name that almost matches: a naive backtracking matcher takes
// exponential steps here; this one answers at once.
TEST(NameGlob, HostileNamesDoNotBlowUp) {
  const QString name = QString(5000, QLatin1Char('a'));
  EXPECT_FALSE(TNameGlob(QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b")).Matches(name));
  EXPECT_TRUE(TNameGlob(QStringLiteral("*a*a*a*a*a*a*a*a*a*a")).Matches(name));
}

}  // namespace
