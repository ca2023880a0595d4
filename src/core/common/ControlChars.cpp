#include "core/common/ControlChars.h"

namespace {

bool IsControl(char16_t c) {
  return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0);
}

}  // namespace

QString LineBreakKind(const QString& text) {
  if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
    return QStringLiteral("a line break");
  if (text.contains(QChar(0))) return QStringLiteral("a NUL byte");
  return QString();
}

QString LineBreakReason(const QString& text) {
  const QString kind = LineBreakKind(text);
  return kind.isEmpty() ? kind : QStringLiteral("the name contains ") + kind;
}

bool HasControls(const QString& text) {
  for (const QChar c : text) {
    if (IsControl(c.unicode())) return true;
  }
  return false;
}

QString EscapedControls(const QString& text) {
  if (!HasControls(text)) return text;
  QString shown;
  shown.reserve(text.size() + 8);
  for (const QChar c : text) {
    if (IsControl(c.unicode())) {
      shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    } else {
      shown += c;
    }
  }
  return shown;
}
