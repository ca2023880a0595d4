/*
 * Tests for the helpers that escape control characters in names and that report a line break or
 * NUL byte. Escaping writes each control character as \x and two lowercase hex digits, and keeps
 * printable and non-ASCII text. The reason and kind helpers have two forms: one goes through
 * translation for windows, and one stays English for the log. The last test checks that escaping
 * does not alter text decoded from bytes that are not UTF-8.
 */
#include <gtest/gtest.h>

#include "core/common/ControlChars.h"
#include "core/common/WireText.h"
#include "support/MarkingTranslator.h"

namespace {

struct TControlCase {
  QString Text;
  QString Escaped;
  QString Reason;
};

TEST(ControlChars, EveryControlIsEscapedAndTheRestKept) {
  const QString lineBreak = QStringLiteral("the name contains a line break");
  // CR, LF, NUL, ESC, BEL, DEL and the C1 character are all escaped. Only line breaks and NUL
  // yield a reason; the other control characters give an empty one.
  const TControlCase cases[] = {
      {QStringLiteral("plain name.txt"), QStringLiteral("plain name.txt"), QString()},
      {QStringLiteral("a\r\nDELE b"), QStringLiteral("a\\x0d\\x0aDELE b"), lineBreak},
      {QStringLiteral("only\nLF"), QStringLiteral("only\\x0aLF"), lineBreak},
      {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("a\\x00b"),
       QStringLiteral("the name contains a NUL byte")},
      {QStringLiteral("\x1b]0;owned\x07title"), QStringLiteral("\\x1b]0;owned\\x07title"),
       QString()},
      {QStringLiteral("del\x7f c1\u009b"), QStringLiteral("del\\x7f c1\\x9b"), QString()},
      {QStringLiteral("caf\u00e9 \u65e5\u672c"), QStringLiteral("caf\u00e9 \u65e5\u672c"),
       QString()},
  };
  for (const TControlCase& c : cases) {
    SCOPED_TRACE(c.Escaped.toStdString());
    EXPECT_EQ(EscapedControls(c.Text), c.Escaped);
    EXPECT_EQ(LineBreakReason(c.Text), c.Reason);
    // HasControls must be true exactly when escaping changed the text.
    EXPECT_EQ(HasControls(c.Text), c.Text != c.Escaped);
  }
}

TEST(ControlChars, WindowsGetTheReasonTranslatedTheLogKeepsTheEnglishOne) {
  // While the scope lives, the tests expect translated strings wrapped in brackets. Empty results
  // stay empty, which is what the lambda below mirrors.
  const testsupport::TMarkingScope marking;
  const struct {
    QString Text;
    const char* Reason;
    const char* Kind;
  } cases[] = {
      {QStringLiteral("a\r\nb"), "the name contains a line break", "a line break"},
      {QStringLiteral("a") + QChar(0), "the name contains a NUL byte", "a NUL byte"},
      {QStringLiteral("fine"), "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Reason);
    const QString reason = QLatin1String(c.Reason);
    const QString kind = QLatin1String(c.Kind);
    const auto marked = [](const QString& text) {
      return text.isEmpty() ? text : QLatin1Char('[') + text + QLatin1Char(']');
    };
    EXPECT_EQ(LineBreakReason(c.Text), marked(reason));
    EXPECT_EQ(LineBreakKind(c.Text), marked(kind));
    EXPECT_EQ(LineBreakReasonForLog(c.Text), reason);
    EXPECT_EQ(LineBreakKindForLog(c.Text), kind);
  }
}

TEST(ControlChars, NamesThatAreNotUtf8StayAsTheServerSentThem) {
  // Bytes that are not UTF-8 come in as stand-ins; showing them must not turn them into
  // something else, or the name shown would not be the name on the server.
  const QString name = DecodeWireText(QByteArray("caf\xe9 \x81\x9f.txt"));
  // Decoding, escaping and encoding again must give back the exact bytes, so escaping leaves the
  // undecodable characters untouched.
  EXPECT_EQ(EncodeWireText(EscapedControls(name)), QByteArray("caf\xe9 \x81\x9f.txt"));
}

}  // namespace
