/*
 * Carries out the explorer's local file commands with Qt file classes: copy or move into a folder,
 * new folder, links, trash and permanent delete. CopyInto drives a copy. For each item it checks
 * that the item still exists and is not being put inside itself. It then settles a taken name,
 * either with FreeName or, when a file meets a file, through the caller's Ask hook and
 * DecideTarget. The work itself goes to CopyTree, Replace or AppendRest. A stop from the Step hook
 * sets a flag shared by the whole batch that ends the current tree and the items after it. Any
 * other failure adds one error line and the batch goes on.
 */
#include "ui/local/LocalFileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ui/local/UserTrash.h"

namespace {

// Adds a separator only when the folder lacks one, so the root "/" joined with "a" gives "/a", not
// "//a".
QString Join(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace

QString TLocalFileOperations::FreeName(const QString& folder, const QString& name) {
  // exists() follows links, so a dangling symbolic link reports false; the isSymLink test keeps
  // such a link's name counted as taken.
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
    // A ".tar." counts only when no dot follows its extension. For "archive.tar.gz" tar is 7 and
    // no dot comes after index 12, so the cut is 7 and the suffix ".tar.gz". For "a.tar.b.c" a dot
    // follows, so the cut falls at the last dot and the suffix is ".c".
    const qsizetype cut = tar > 0 && name.indexOf(QLatin1Char('.'), tar + 5) < 0 ? tar : dot;
    base = name.left(cut);
    suffix = name.mid(cut);
  }
  // Counts up from 2 with no limit until a candidate is neither an existing entry nor a dangling
  // link: "report.txt" becomes "report (2).txt", then "report (3).txt".
  for (int n = 2;; ++n) {
    const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
    const QFileInfo taken(Join(folder, candidate));
    if (!taken.exists() && !taken.isSymLink()) return candidate;
  }
}

bool TLocalFileOperations::CopyTree(const QString& source, const QString& destination,
                                    const TProgress& progress, bool& stopped) {
  // Once any earlier step has stopped, this returns at once, so a stop deep in one tree also skips
  // the remaining siblings and items.
  if (stopped) return false;
  const QFileInfo info(source);
  // The hook sees every entry, folders included, before anything of it is written.
  if (progress.Step && !progress.Step(info.fileName())) {
    stopped = true;
    return false;
  }
  // A link is made again as a link to the same target rather than copied through.
  if (info.isSymLink()) return QFile::link(info.symLinkTarget(), destination);
  if (!info.isDir()) return QFile::copy(source, destination);
  // mkdir fails if the destination already exists, so a tree is never merged into an existing
  // folder; CopyInto picks a free name first.
  if (!QDir().mkdir(destination)) return false;
  bool ok = true;
  const QStringList names =
      QDir(source).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    // The recursive call comes before "&& ok", so one failed entry does not skip the entries after
    // it; the result is false if any of them failed.
    ok = CopyTree(Join(source, name), Join(destination, name), progress, stopped) && ok;
  }
  return ok;
}

bool TLocalFileOperations::Replace(const QString& source, const QString& destination, bool move,
                                   QString& error) {
  // The new copy is made beside the old one under a name of its own, then renamed over it in
  // one step: a copy that fails half-way leaves the old file as it was.
  const QFileInfo target(destination);
  // For "notes.txt" the temporary is ".notes.txt.part", or a numbered free variant. It sits in the
  // destination's own folder so the final rename stays on one file system.
  const QString part =
      Join(target.absolutePath(),
           FreeName(target.absolutePath(),
                    QStringLiteral(".") + target.fileName() + QStringLiteral(".part")));
  // A move first tries a plain rename, which works only within one file system; renamed records
  // that the source has left its place, for the rollback below.
  bool made = move && QFile::rename(source, part);
  const bool renamed = made;
  if (!made) {
    QFile in(source);
    made = in.copy(part);
    if (!made) error = in.errorString();
  }
  // std::rename replaces an existing destination in one step on POSIX, where QFile::rename would
  // refuse to overwrite it.
  if (made && std::rename(QFile::encodeName(part).constData(),
                          QFile::encodeName(destination).constData()) != 0) {
    error = QString::fromLocal8Bit(std::strerror(errno));
    // Back where it came from, or away.
    if (renamed) {
      QFile::rename(part, source);
    } else {
      QFile::remove(part);
    }
    return false;
  }
  // The source of a copied move is removed only after the new file is in place.
  if (made && move && !renamed) QFile::remove(source);
  return made;
}

bool TLocalFileOperations::AppendRest(const QString& source, const QString& destination,
                                      QString& error) {
  QFile in(source);
  QFile out(destination);
  if (!in.open(QIODevice::ReadOnly)) {
    error = in.errorString();
    return false;
  }
  if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) {
    error = out.errorString();
    return false;
  }
  // The bytes already in the destination are taken to be the start of the source. Reading begins
  // at the destination's size, so a 3 MiB partial of a 5 MiB file gets the last 2 MiB.
  if (!in.seek(out.size())) {
    error = in.errorString();
    return false;
  }
  while (!in.atEnd()) {
    // Reads up to 1 MiB (1 << 20 bytes) at a time, so a large file is never held whole in memory.
    const QByteArray chunk = in.read(1 << 20);
    // An empty read counts as a failure only when the device reports an error.
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
      error = in.errorString();
      return false;
    }
    if (out.write(chunk) != chunk.size()) {
      error = out.errorString();
      return false;
    }
  }
  // Buffered data is written out here so that a failed write is reported through error.
  if (!out.flush()) {
    error = out.errorString();
    return false;
  }
  return true;
}

QStringList TLocalFileOperations::CopyInto(const QStringList& paths, const QString& folder,
                                           bool move, QStringList& errors,
                                           const TProgress& progress) {
  QStringList made;
  // Cleaned once so the comparisons below see "/a/b/" and "/a/b" alike.
  const QString target = QDir::cleanPath(folder);
  bool stopped = false;
  // The standing choice, replaced by an answer given for all.
  TTargetExistsChoice standing = progress.IfExists;
  for (const QString& path : paths) {
    if (stopped) break;
    const QFileInfo info(path);
    // A dangling link still counts as present and is moved or copied as a link.
    if (!info.exists() && !info.isSymLink()) {
      errors << tr("\"%1\" does not exist any more.").arg(path);
      continue;
    }
    const QString source = QDir::cleanPath(info.absoluteFilePath());
    // The added "/" keeps "/a/bc" from counting as inside "/a/b"; only a folder can hold the
    // target.
    if (info.isDir() && (target == source || target.startsWith(source + QLatin1Char('/')))) {
      errors << tr("\"%1\" cannot go into itself.").arg(info.fileName());
      continue;
    }
    // A move into the item's own folder does nothing and is reported neither as made nor as an
    // error.
    if (move && info.absolutePath() == target) continue;  // already there
    QString destination = Join(target, info.fileName());
    // A file onto another file of its name is the user's choice; anything else (a copy into
    // its own folder, a folder on either side) keeps both under a free name.
    const QFileInfo existing(destination);
    // The canonical-path test keeps a file from being offered as a replacement for itself when
    // both paths lead to the same file.
    const bool choose = LocalNameTaken(destination) && info.absolutePath() != target &&
                        info.isFile() && !info.isSymLink() && existing.isFile() &&
                        !existing.isSymLink() &&
                        info.canonicalFilePath() != existing.canonicalFilePath();
    TTargetAction action = TTargetAction::Rename;
    if (choose) {
      TTargetExistsQuestion question;
      question.Source = source;
      question.Target = destination;
      question.SourceFacts = LocalFileFacts(info);
      question.TargetFacts = LocalFileFacts(existing);
      TTargetExistsChoice choice = standing;
      if (choice == TTargetExistsChoice::Ask) {
        // Without an Ask hook the answer is Rename, not applied to the rest.
        TTargetExistsAnswer answer{TTargetExistsChoice::Rename, false};
        if (progress.Ask) answer = progress.Ask(question);
        if (answer.ApplyToAll) standing = answer.Choice;
        // An answer that is still Ask is treated as Cancel.
        choice =
            answer.Choice == TTargetExistsChoice::Ask ? TTargetExistsChoice::Cancel : answer.Choice;
      }
      const TTargetDecision decision = DecideTarget(choice, question, LocalNameTaken);
      action = decision.Action;
      // The explorer's own free names ("archive (2).tar.gz").
      if (action == TTargetAction::Rename)
        destination = Join(target, FreeName(target, info.fileName()));
      if (action == TTargetAction::Skip) continue;
      if (action == TTargetAction::Cancel) break;
      if (action == TTargetAction::Fail) {
        errors << tr("\"%1\" was not copied: %2 in \"%3\".").arg(path, decision.Reason, target);
        continue;
      }
    } else if (LocalNameTaken(destination)) {
      // Folders, links and copies into the item's own folder land beside what is there, under a
      // free name.
      destination = Join(target, FreeName(target, info.fileName()));
    }
    bool ok = false;
    QString reason;
    // Write and Resume do not go through CopyTree, so the Step hook is called for them here, once
    // per file.
    if (action == TTargetAction::Write || action == TTargetAction::Resume) {
      if (progress.Step && !progress.Step(info.fileName())) {
        stopped = true;
      } else if (action == TTargetAction::Write) {
        ok = Replace(source, destination, move, reason);
      } else {
        // A resumed move removes the source only after the append succeeds.
        ok = AppendRest(source, destination, reason) && (!move || QFile::remove(source));
      }
    } else if (move) {
      ok = QFile::rename(source, destination);
      // Another file system: copy, then remove the original only when the copy is whole.
      if (!ok && CopyTree(source, destination, progress, stopped)) {
        // The original is removed as DeletePermanently removes it: a real folder recursively,
        // anything else as a single entry.
        ok = info.isDir() && !info.isSymLink() ? QDir(source).removeRecursively()
                                               : QFile::remove(source);
      }
    } else {
      ok = CopyTree(source, destination, progress, stopped);
    }
    if (ok) {
      // Records the path actually used, which may carry a free name.
      made << destination;
    } else if (stopped) {
      errors << tr("Stopped before \"%1\" was complete.").arg(path);
    } else if (!reason.isEmpty()) {
      errors << (move ? tr("Cannot move \"%1\" to \"%2\": %3")
                      : tr("Cannot copy \"%1\" to \"%2\": %3"))
                    .arg(path, target, reason);
    } else {
      errors << (move ? tr("Cannot move \"%1\" to \"%2\".") : tr("Cannot copy \"%1\" to \"%2\"."))
                    .arg(path, target);
    }
  }
  return made;
}

QString TLocalFileOperations::MakeNewFolder(const QString& folder) {
  // The name is translated first and then made free, so in English a second call gives "New Folder
  // (2)".
  const QString path = Join(folder, FreeName(folder, tr("New Folder")));
  return QDir().mkdir(path) ? path : QString();
}

QStringList TLocalFileOperations::MakeLinks(const QStringList& paths, QStringList& errors) {
  QStringList made;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // The link sits beside its target, holds the target's absolute path and gets a free name when
    // the first is taken, such as "Link to a (2).txt".
    const QString link = Join(folder, FreeName(folder, tr("Link to %1").arg(info.fileName())));
    if (QFile::link(info.absoluteFilePath(), link)) {
      made << link;
    } else {
      errors << tr("Cannot make a link to \"%1\".").arg(path);
    }
  }
  return made;
}

QStringList TLocalFileOperations::MoveToTrash(const QStringList& paths, QStringList& errors,
                                              QStringList& untrashable, QString& reason) {
  QStringList moved;
  for (const QString& path : paths) {
    QString error;
    // Each path is handled on its own; a failure on one does not stop the rest.
    switch (TUserTrash::Move(path, error)) {
      case TUserTrash::TResult::Moved:
        moved << path;
        break;
      case TUserTrash::TResult::NoTrash:
        untrashable << path;
        // Overwritten each time, so it keeps the reason given for the last untrashable item.
        reason = error;
        break;
      case TUserTrash::TResult::Failed:
        errors << tr("Cannot move \"%1\" to the trash: %2.").arg(path, error);
        break;
    }
  }
  return moved;
}

QStringList TLocalFileOperations::DeletePermanently(const QStringList& paths, QStringList& errors) {
  QStringList deleted;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    const bool gone =
        info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (gone) {
      deleted << path;
    } else {
      errors << tr("Cannot delete \"%1\".").arg(path);
    }
  }
  return deleted;
}
