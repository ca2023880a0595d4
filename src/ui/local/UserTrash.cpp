#include "ui/local/UserTrash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUrl>
#include <cerrno>
#include <cstring>

namespace {

QString ErrnoText(int code) {
  return QString::fromLocal8Bit(std::strerror(code));
}

bool Lstat(const QString& path, struct stat& facts) {
  return ::lstat(QFile::encodeName(path).constData(), &facts) == 0;
}

// Makes `path` and its missing parents, each new one private to the user.
bool MakePrivatePath(const QString& path, QString& error) {
  struct stat facts {};
  // A home data folder linked elsewhere (dotfile managers do that) is followed.
  if (::stat(QFile::encodeName(path).constData(), &facts) == 0) {
    if (S_ISDIR(facts.st_mode)) return true;
    error = TUserTrash::tr("\"%1\" is not a folder").arg(path);
    return false;
  }
  const QString parent = QFileInfo(path).absolutePath();
  if (parent != path && !MakePrivatePath(parent, error)) return false;
  if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST) {
    error = TUserTrash::tr("cannot make \"%1\": %2").arg(path, ErrnoText(errno));
    return false;
  }
  return true;
}

// A trash folder with files/ and info/ beside each other, made as needed.
bool PrepareTrash(const QString& trash, QString& error) {
  return MakePrivatePath(trash + QStringLiteral("/files"), error) &&
         MakePrivatePath(trash + QStringLiteral("/info"), error);
}

// The trash of the volume mounted at `top`: $top/.Trash/$uid when the administrator made a
// shared .Trash (a real folder with the sticky bit), else $top/.Trash-$uid. Empty when
// neither can be used.
QString VolumeTrash(const QString& top) {
  const QString uid = QString::number(::getuid());
  const QString shared = top + QStringLiteral("/.Trash");
  struct stat facts {};
  QString error;
  if (Lstat(shared, facts) && S_ISDIR(facts.st_mode) && (facts.st_mode & S_ISVTX) != 0) {
    const QString mine = shared + QLatin1Char('/') + uid;
    if (PrepareTrash(mine, error)) return mine;
  }
  const QString own = top + QStringLiteral("/.Trash-") + uid;
  if (Lstat(own, facts) && (!S_ISDIR(facts.st_mode) || facts.st_uid != ::getuid())) return {};
  return PrepareTrash(own, error) ? own : QString();
}

enum class TPut { Moved, OtherVolume, Failed };

// Writes the .trashinfo (claiming a free name) and renames the item into files/.
TPut PutInto(const QString& trash, const QString& path, QString& error) {
  const QString name = QFileInfo(path).fileName();
  const QByteArray info =
      "[Trash Info]\nPath=" + QUrl::toPercentEncoding(QFile::encodeName(path), "/") +
      "\nDeletionDate=" +
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
      "\n";
  for (int n = 1; n < 10000; ++n) {
    const QString free = n == 1 ? name : QStringLiteral("%1 (%2)").arg(name).arg(n);
    const QString target = trash + QStringLiteral("/files/") + free;
    QFile infoFile(trash + QStringLiteral("/info/") + free + QStringLiteral(".trashinfo"));
    if (!infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (infoFile.exists()) continue;
      error = infoFile.errorString();
      return TPut::Failed;
    }
    struct stat facts {};
    if (Lstat(target, facts)) {  // an orphan in files/ keeps its name
      infoFile.close();
      infoFile.remove();
      continue;
    }
    const bool written = infoFile.write(info) == info.size() && infoFile.flush();
    infoFile.close();
    if (!written) {
      error = infoFile.errorString();
      infoFile.remove();
      return TPut::Failed;
    }
    // rename() only: a copy across volumes is not a move to the trash.
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0) {
      return TPut::Moved;
    }
    const int code = errno;
    infoFile.remove();
    error = ErrnoText(code);
    return code == EXDEV ? TPut::OtherVolume : TPut::Failed;
  }
  error = TUserTrash::tr("no free name in the trash");
  return TPut::Failed;
}

}  // namespace

QString TUserTrash::HomeTrash() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
  QString data = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
  if (data.isEmpty() || QDir::isRelativePath(data)) {
    const QString home = QFile::decodeName(qgetenv("HOME"));
    if (home.isEmpty() || QDir::isRelativePath(home)) return {};
    data = home + QStringLiteral("/.local/share");
  }
  return QDir::cleanPath(data + QStringLiteral("/Trash"));
}

TUserTrash::TResult TUserTrash::Move(const QString& path, QString& error) {
  const QString item = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  struct stat facts {};
  if (!Lstat(item, facts)) {
    error = ErrnoText(errno);
    return TResult::Failed;
  }
  const QString home = HomeTrash();
  if (home.isEmpty()) {
    error = tr("no home folder is set");
    return TResult::NoTrash;
  }
  if (item == home || home.startsWith(item + QLatin1Char('/'))) {
    error = tr("it holds the trash itself");
    return TResult::Failed;
  }
  if (!PrepareTrash(home, error)) return TResult::NoTrash;
  const TPut put = PutInto(home, item, error);
  if (put == TPut::Moved) return TResult::Moved;
  if (put == TPut::Failed) return TResult::Failed;
  const QString volume = VolumeTrash(QStorageInfo(QFileInfo(item).absolutePath()).rootPath());
  if (volume.isEmpty()) {
    error = tr("the trash is on another volume and this volume has no usable trash");
    return TResult::NoTrash;
  }
  switch (PutInto(volume, item, error)) {
    case TPut::Moved:
      return TResult::Moved;
    case TPut::OtherVolume:
      error = tr("the volume's trash is on another volume");
      return TResult::NoTrash;
    case TPut::Failed:
      break;
  }
  return TResult::Failed;
}
