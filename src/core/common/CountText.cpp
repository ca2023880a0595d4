/*
 * Formats counts for the windows through Qt translations, with PluralCount narrowing a 64-bit
 * count to the int that picks the plural form.
 */
#include "core/common/CountText.h"

#include <QCoreApplication>
#include <QLocale>
#include <limits>

int PluralCount(qint64 count) {
  constexpr qint64 kMillion = 1000000;
  if (count >= 0 && count <= std::numeric_limits<int>::max()) return int(count);
  // A count beyond int keeps its last six digits plus a million, to stay large: 5,000,000,123
  // becomes 1,000,123. A negative count keeps its last six digits with the sign: -7,000,005
  // becomes -5.
  return count < 0 ? int(-(-count % kMillion)) : int(kMillion + count % kMillion);
}

QString FoldersAndFilesText(qint64 folders, qint64 files) {
  return QCoreApplication::translate("CountText", "%1, %2")
      .arg(QCoreApplication::translate("CountText", "%1 folders", nullptr, PluralCount(folders))
               .arg(QLocale().toString(folders)),
           QCoreApplication::translate("CountText", "%1 files", nullptr, PluralCount(files))
               .arg(QLocale().toString(files)));
}

QString ByteCountText(qint64 bytes) {
  return QCoreApplication::translate("CountText", "%1 bytes", nullptr, PluralCount(bytes))
      .arg(QLocale().toString(bytes));
}
