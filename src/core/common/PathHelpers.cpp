/*
 * Local-path helpers: trailing delimiter and root checks through Platform, size and free-space
 * texts built on one locale-aware decimal formatter, a local file size lookup, and the version of
 * this program's own file.
 */
#include "core/common/PathHelpers.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/common/Platform.h"

void AddTrailingBackslash(QString& path) {
  const QString delimiter = Platform::PathDelimiter();
  if (!path.endsWith(delimiter)) path += delimiter;
}

QString WithTrailingBackslash(QString path) {
  AddTrailingBackslash(path);
  return path;
}

bool IsDriveRoot(const QString& path) {
  return Platform::IsFileSystemRoot(path);
}

QString DecimalText(double value, int decimals, const QLocale& locale) {
  QLocale plain = locale;
  // Example: 1234.5 becomes "1234.5" and never "1,234.5" under an English locale.
  plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return plain.toString(value, 'f', decimals);
}

QString FormatFileSize(qint64 count, const QLocale& locale) {
  // Integer division picks the unit: 1048575 bytes gives "1024.0 KB", while 1048576 gives "1.0
  // MB".
  if (count / 1048576 != 0) {
    return QCoreApplication::translate("PathHelpers", "%1 MB")
        .arg(DecimalText(double(count) / 1048576.0, 1, locale));
  }
  return QCoreApplication::translate("PathHelpers", "%1 KB")
      .arg(DecimalText(double(count) / 1024.0, 1, locale));
}

QString FreeSpaceText(qint64 freeBytes, const QLocale& locale) {
  // A negative count is how Platform::FreeBytes reports a failed query.
  if (freeBytes < 0) return QCoreApplication::translate("PathHelpers", "Unknown");
  // The 1023 is added before both the threshold test and the division, so 1023 bytes under 1 GiB
  // already reads "1.00 GB Free".
  const qint64 bytes = freeBytes + 1023;
  if (bytes < qint64(1) << 30) {
    return QCoreApplication::translate("PathHelpers", "%1 MB Free")
        .arg(DecimalText(double(bytes) / 1048576.0, 2, locale));
  }
  return QCoreApplication::translate("PathHelpers", "%1 GB Free")
      .arg(DecimalText(double(bytes) / 1073741824.0, 2, locale));
}

QString DriveFreeSpaceText(const QString& root, const QLocale& locale) {
  return FreeSpaceText(Platform::FreeBytes(root), locale);
}

qint64 LocalFileSize(const QString& fileName) {
  if (fileName.isEmpty()) return -1;
  const QFileInfo info(fileName);
  if (!info.exists()) return -1;
  return info.isDir() ? 0 : info.size();
}

QString FileVersionText(const QString& executableFileName) {
  // Without an application object there is no program path or version to compare against.
  if (QCoreApplication::instance() == nullptr) return QString();
  const QFileInfo own(QCoreApplication::applicationFilePath());
  const QFileInfo asked(executableFileName);
  // canonicalFilePath is empty for a missing file, hence the exists checks; because it resolves
  // links, a link to this program also matches.
  if (asked.exists() && own.exists() && asked.canonicalFilePath() == own.canonicalFilePath()) {
    return QCoreApplication::applicationVersion();
  }
  return QString();
}
