#include "core/common/CountText.h"

#include <QLocale>

QString CountText(qint64 count, const QString& one, const QString& many) {
  return QStringLiteral("%1 %2").arg(QLocale().toString(count), count == 1 ? one : many);
}

QString FoldersAndFilesText(qint64 folders, qint64 files) {
  return QStringLiteral("%1, %2").arg(
      CountText(folders, QStringLiteral("folder"), QStringLiteral("folders")),
      CountText(files, QStringLiteral("file"), QStringLiteral("files")));
}
