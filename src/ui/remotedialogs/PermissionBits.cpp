/*
 * Converts between permission texts, the nine permission bits and octal mode digits, and checks
 * typed modes.
 */
#include "ui/remotedialogs/PermissionBits.h"

TPermissionBits PermissionBitsOf(const QString& permissions) {
  TPermissionBits bits{};
  for (int i = 0; i < 9; ++i) {
    // i + 1 skips the type character: "drwxr-x---" gives rwx, r-x and ---, and later the digits
    // 750. Any letter counts as set, "s" and "t" included.
    if (permissions.size() > i + 1) bits[size_t(i)] = permissions.at(i + 1) != QLatin1Char('-');
  }
  return bits;
}

int PermissionDigit(const TPermissionBits& bits, int group) {
  // group must be 0 to 2 for the index to stay inside the nine bits.
  const size_t first = size_t(group) * 3;
  return (bits[first] ? 4 : 0) + (bits[first + 1] ? 2 : 0) + (bits[first + 2] ? 1 : 0);
}

QString ModeText(const TPermissionBits& bits) {
  QString text;
  for (int group = 0; group < 3; ++group) text += QString::number(PermissionDigit(bits, group));
  return text;
}

QString PermissionText(const TPermissionBits& bits) {
  static const char kLetters[] = "rwx";
  QString text(10, QLatin1Char('-'));
  for (int i = 0; i < 9; ++i) {
    if (bits[size_t(i)]) text[i + 1] = QLatin1Char(kLetters[i % 3]);
  }
  return text;
}

QString UnknownPermissionText() {
  return QString(9, QLatin1Char('?'));
}

bool IsUsableModeText(const QString& mode) {
  if (mode.isEmpty()) return false;
  for (const QChar c : mode) {
    if (c.isSpace() || c.category() == QChar::Other_Control) return false;
  }
  return true;
}
