/*
 * Detects and escapes control characters in text. IsControl defines the set (C0, DEL and C1),
 * HasControls and EscapedControls build on it, and the LineBreak functions name a CR, LF or NUL in
 * the text as a translated or an English phrase.
 */
#include "core/common/ControlChars.h"

#include <QCoreApplication>

namespace {

bool IsControl(char16_t c) {
  // C0 is below 0x20, DEL is 0x7f and C1 is 0x80 to 0x9f.
  return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0);
}

// The texts for the windows in the user's language; the transcript keeps the source texts.
constexpr const char* kContext = "ControlChars";
constexpr const char* kLineBreak = QT_TRANSLATE_NOOP("ControlChars", "a line break");
constexpr const char* kNulByte = QT_TRANSLATE_NOOP("ControlChars", "a NUL byte");
constexpr const char* kNameLineBreak =
    QT_TRANSLATE_NOOP("ControlChars", "the name contains a line break");
constexpr const char* kNameNulByte =
    QT_TRANSLATE_NOOP("ControlChars", "the name contains a NUL byte");

enum class TBreak { None, LineBreak, NulByte };

TBreak BreakIn(const QString& text) {
  // Line breaks are checked first, so a text that holds both a line break and a NUL reports the
  // line break.
  if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
    return TBreak::LineBreak;
  if (text.contains(QChar(0))) return TBreak::NulByte;
  return TBreak::None;
}

QString Text(const char* source, bool translated) {
  // Untranslated, the source text itself is returned, so the log stays in English.
  return translated ? QCoreApplication::translate(kContext, source) : QLatin1String(source);
}

// `lineBreak` or `nulByte`, whichever `text` holds; empty when neither.
QString Describe(const QString& text, const char* lineBreak, const char* nulByte, bool translated) {
  switch (BreakIn(text)) {
    case TBreak::LineBreak:
      return Text(lineBreak, translated);
    case TBreak::NulByte:
      return Text(nulByte, translated);
    case TBreak::None:
      break;
  }
  return QString();
}

QString Kind(const QString& text, bool translated) {
  return Describe(text, kLineBreak, kNulByte, translated);
}

QString Reason(const QString& text, bool translated) {
  return Describe(text, kNameLineBreak, kNameNulByte, translated);
}

}  // namespace

QString LineBreakKind(const QString& text) {
  return Kind(text, true);
}

QString LineBreakReason(const QString& text) {
  return Reason(text, true);
}

QString LineBreakKindForLog(const QString& text) {
  return Kind(text, false);
}

QString LineBreakReasonForLog(const QString& text) {
  return Reason(text, false);
}

bool HasControls(const QString& text) {
  for (const QChar c : text) {
    if (IsControl(c.unicode())) return true;
  }
  return false;
}

QString EscapedControls(const QString& text) {
  // Text without controls is returned as it is, with no copy built.
  if (!HasControls(text)) return text;
  QString shown;
  // Each escape grows one character to four; the extra 8 is only a starting reserve, and the
  // string grows further as needed.
  shown.reserve(text.size() + 8);
  for (const QChar c : text) {
    if (IsControl(c.unicode())) {
      // ESC (0x1b) becomes "\x1b" and 0x85 becomes "\x85"; two hex digits are enough because every
      // control is below 0xa0.
      shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    } else {
      shown += c;
    }
  }
  return shown;
}
