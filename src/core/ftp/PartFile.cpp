/*
 * Picks the temporary name of a download and renames it over the target with rename, which POSIX
 * performs as one step.
 */
#include "core/ftp/PartFile.h"

#include <unistd.h>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The longest file name (in bytes) the folder's file system takes.
long NameMax(const QString& folder) {
  errno = 0;
  const long max = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
  // pathconf gives -1 on error or when there is no limit; both fall back to 255 bytes.
  return max > 0 ? max : 255;
}

}  // namespace

QString PartFileName(const QString& target) {
  const QFileInfo info(target);
  const QString name = info.fileName();
  const QString folder = info.path();
  const QString plain = name + QStringLiteral(".part");
  if (QFile::encodeName(plain).size() <= NameMax(folder)) return folder + QLatin1Char('/') + plain;
  const QByteArray hash =
      QCryptographicHash::hash(QFile::encodeName(name), QCryptographicHash::Sha256).toHex();
  // The first 24 hex digits of the SHA-256 of the encoded name: the same target always gets the
  // same part name, 30 bytes with the dot and ".part".
  return folder + QStringLiteral("/.") + QString::fromLatin1(hash.left(24)) +
         QStringLiteral(".part");
}

bool ReplaceFile(const QString& from, const QString& to, QString* error) {
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
    return true;
  if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
  return false;
}
