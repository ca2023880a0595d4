#include "cli/FailedFiles.h"

#include <QDir>
#include <QFileInfo>

QString FailedFileLine(const QString& what, const QString& path, const QString& reason) {
  QString why = reason.trimmed();
  if (why.startsWith(QLatin1String("! "))) why.remove(0, 2);
  if (!path.isEmpty() && why.startsWith(path + QLatin1String(": "))) why.remove(0, path.size() + 2);
  if (why.isEmpty()) return QStringLiteral("%1 failed: %2").arg(what, path);
  return QStringLiteral("%1 failed: %2: %3").arg(what, path, why);
}

QString PartialDownloadNote(const QString& localTarget) {
  static const QLatin1String kPart(".part");
  const QString part = localTarget.endsWith(kPart) ? localTarget : localTarget + kPart;
  const QFileInfo info(part);
  if (info.isFile() && info.size() > 0) {
    return QStringLiteral("the partial download stays in %1 (--if-exists resume continues it)")
        .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
  }
  return QStringLiteral("nothing of it was kept");
}
