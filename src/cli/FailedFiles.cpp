/*
 * Builds the lines reported at the end of a run: FailedFileLine turns a log reason into "what
 * failed: path: reason", and PartialDownloads finds recent non-empty ".part" files that
 * PartialDownloadLine then reports.
 */
#include "cli/FailedFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

QString FailedFileLine(const QString& what, const QString& path, const QString& reason) {
  QString why = reason.trimmed();
  if (why.startsWith(QLatin1String("! "))) why.remove(0, 2);
  // E.g. path "a.txt" and reason "! a.txt: denied" give "download failed: a.txt: denied".
  if (!path.isEmpty() && why.startsWith(path + QLatin1String(": "))) why.remove(0, path.size() + 2);
  // Reached when the reason was empty or only the mark and the path.
  if (why.isEmpty()) return QStringLiteral("%1 failed: %2").arg(what, path);
  return QStringLiteral("%1 failed: %2: %3").arg(what, path, why);
}

QStringList PartialDownloads(const QString& folder, bool recursive, const QDateTime& since) {
  QStringList found;
  // Hidden too: a name too long for ".part" is kept as ".<hash>.part".
  QDirIterator it(folder, {QStringLiteral("*.part")}, QDir::Files | QDir::Hidden | QDir::System,
                  recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    // Empty parts and parts older than `since`, left by earlier runs, are skipped.
    if (info.size() > 0 && info.lastModified() >= since) {
      found << QDir::toNativeSeparators(info.absoluteFilePath());
    }
  }
  // Sorted so the report does not depend on directory iteration order.
  found.sort();
  return found;
}

QString PartialDownloadLine(const QString& partPath) {
  return QStringLiteral("partial download kept: %1").arg(partPath);
}
