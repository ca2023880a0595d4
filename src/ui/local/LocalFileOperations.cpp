#include "ui/local/LocalFileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString Join(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace

QString TLocalFileOperations::FreeName(const QString& folder, const QString& name) {
  if (!QFileInfo::exists(Join(folder, name)) && !QFileInfo(Join(folder, name)).isSymLink()) {
    return name;
  }
  // The number goes before the extension; "archive.tar.gz" keeps both of its parts, and a
  // dot file (".profile") is all name.
  QString base = name;
  QString suffix;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot > 0) {
    const qsizetype tar = name.lastIndexOf(QLatin1String(".tar."), -1, Qt::CaseInsensitive);
    const qsizetype cut = tar > 0 && name.indexOf(QLatin1Char('.'), tar + 5) < 0 ? tar : dot;
    base = name.left(cut);
    suffix = name.mid(cut);
  }
  for (int n = 2;; ++n) {
    const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
    const QFileInfo taken(Join(folder, candidate));
    if (!taken.exists() && !taken.isSymLink()) return candidate;
  }
}

bool TLocalFileOperations::CopyTree(const QString& source, const QString& destination,
                                    const TProgress& progress, bool& stopped) {
  if (stopped) return false;
  const QFileInfo info(source);
  if (progress && !progress(info.fileName())) {
    stopped = true;
    return false;
  }
  if (info.isSymLink()) return QFile::link(info.symLinkTarget(), destination);
  if (!info.isDir()) return QFile::copy(source, destination);
  if (!QDir().mkdir(destination)) return false;
  bool ok = true;
  const QStringList names =
      QDir(source).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    ok = CopyTree(Join(source, name), Join(destination, name), progress, stopped) && ok;
  }
  return ok;
}

QStringList TLocalFileOperations::CopyInto(const QStringList& paths, const QString& folder,
                                           bool move, QStringList& errors,
                                           const TProgress& progress) {
  QStringList made;
  const QString target = QDir::cleanPath(folder);
  bool stopped = false;
  for (const QString& path : paths) {
    if (stopped) break;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
      errors << QStringLiteral("\"%1\" does not exist any more.").arg(path);
      continue;
    }
    const QString source = QDir::cleanPath(info.absoluteFilePath());
    if (info.isDir() && (target == source || target.startsWith(source + QLatin1Char('/')))) {
      errors << QStringLiteral("\"%1\" cannot go into itself.").arg(info.fileName());
      continue;
    }
    if (move && info.absolutePath() == target) continue;  // already there
    const QString destination = Join(target, FreeName(target, info.fileName()));
    bool ok = false;
    if (move) {
      ok = QFile::rename(source, destination);
      // Another file system: copy, then remove the original only when the copy is whole.
      if (!ok && CopyTree(source, destination, progress, stopped)) {
        ok = info.isDir() && !info.isSymLink() ? QDir(source).removeRecursively()
                                               : QFile::remove(source);
      }
    } else {
      ok = CopyTree(source, destination, progress, stopped);
    }
    if (ok) {
      made << destination;
    } else if (stopped) {
      errors << QStringLiteral("Stopped before \"%1\" was complete.").arg(path);
    } else {
      errors << QStringLiteral("Cannot %1 \"%2\" to \"%3\".")
                    .arg(move ? QStringLiteral("move") : QStringLiteral("copy"), path, target);
    }
  }
  return made;
}

QString TLocalFileOperations::MakeNewFolder(const QString& folder) {
  const QString path = Join(folder, FreeName(folder, QStringLiteral("New Folder")));
  return QDir().mkdir(path) ? path : QString();
}

QStringList TLocalFileOperations::MakeLinks(const QStringList& paths, QStringList& errors) {
  QStringList made;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QString link =
        Join(folder, FreeName(folder, QStringLiteral("Link to ") + info.fileName()));
    if (QFile::link(info.absoluteFilePath(), link)) {
      made << link;
    } else {
      errors << QStringLiteral("Cannot make a link to \"%1\".").arg(path);
    }
  }
  return made;
}

QStringList TLocalFileOperations::MoveToTrash(const QStringList& paths, QStringList& errors) {
  QStringList moved;
  for (const QString& path : paths) {
    if (QFile::moveToTrash(path)) {
      moved << path;
    } else {
      errors << QStringLiteral("Cannot move \"%1\" to the trash.").arg(path);
    }
  }
  return moved;
}
