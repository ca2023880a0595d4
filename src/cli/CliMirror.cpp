/*
 * Runs one mirror between a remote folder and a local one. MirrorRule turns the options into a
 * TSyncRule. Walk readies the root on the target side and starts Pair, which lists both sides,
 * asks PlanFolder for actions, recurses into folders and collects the files to transfer in
 * m_files. Every action first writes a line to the plan stream through PlanLine, and in a dry run
 * nothing more happens. Status 0 is success, 1 a failure after which the walk goes on, and 2 an
 * interruption that stops it at once.
 */
#include "cli/CliMirror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/client/FTPConsts.h"
#include "core/common/ControlChars.h"
#include "core/common/SafeLocalName.h"
#include "core/ftp/FTPListItems.h"
#include "core/sync/ServerClock.h"

namespace {

// "/a" and "b" give "/a/b"; "/" and "b" give "/b", with no doubled slash.
QString RemoteChild(const QString& folder, const QString& name) {
  return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + name;
}

QString WithSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Native separators, so on Windows "C:/x" becomes "C:\x\".
QString WithSeparator(const QString& folder) {
  const QString native = QDir::toNativeSeparators(folder);
  return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

// Why a conflicting entry is left alone, for its "skip" line.
QString ConflictReason(const TSyncAction& action) {
  // Conflicts other than these two come from names; LineBreakReason names a line break if there is
  // one, else the general text is used.
  switch (action.Reason) {
    case TSyncReason::KindDiffers:
      return QStringLiteral("a file on one side, a folder on the other");
    case TSyncReason::NewerUnknown:
      return QStringLiteral("the sizes differ and no time tells which is newer");
    default:
      break;
  }
  const QString reason = LineBreakReason(action.Name);
  return reason.isEmpty() ? QStringLiteral("the name is not a single file name here") : reason;
}

}  // namespace

// Repeated --include values become one ';' list: "*.c" and "*.h;*.txt" give "*.c;*.h;*.txt".
// Comparison is by size or time unless --size-only.
TSyncRule MirrorRule(const TCliMirrorOptions& options) {
  TSyncRule rule;
  rule.Direction = options.Reverse ? TSyncDirection::Upload : TSyncDirection::Download;
  rule.Criterion = options.SizeOnly ? TSyncCriterion::Size : TSyncCriterion::Either;
  rule.OnlyNewer = options.OnlyNewer;
  rule.DeleteExtra = options.Delete;
  rule.Include.SetMasks(options.Include.join(QLatin1Char(';')));
  rule.Exclude.SetMasks(options.Exclude.join(QLatin1Char(';')));
  return rule;
}

// With no offset given, m_offset starts at 0 and m_offsetToTell lets Convert measure it once; a
// given offset, even 0, is used as it is.
TCliMirror::TCliMirror(const TCliMirrorOptions& options, bool dryRun,
                       std::optional<int> serverOffsetMinutes, TCliMirrorServer server,
                       TTerminalOutput& out, QTextStream& plan)
    : m_rule(MirrorRule(options)),
      m_dryRun(dryRun),
      m_offset(serverOffsetMinutes.value_or(0)),
      m_offsetToTell(!serverOffsetMinutes),
      m_server(std::move(server)),
      m_out(out),
      m_plan(plan) {}

int TCliMirror::Walk(const QString& remote, const QString& local,
                     const std::function<bool()>& interrupted) {
  // Clears what an earlier Walk left, so queued files and a root listing do not carry over.
  m_interrupted = interrupted;
  m_files.clear();
  m_rootEntries.reset();
  const QFileInfo root(local);
  bool localKnown = true;
  bool remoteKnown = true;
  if (Upload()) {
    if (!root.isDir()) {
      m_out.Error(QStringLiteral("%1 is no folder to mirror from").arg(local));
      return 1;
    }
    // A remote root that cannot be listed is made, as lftp does; one that cannot be made
    // either fails the run below.
    TFTPListItems probe;
    // The same listing tells whether the remote root exists and, when it does, gives its entries.
    const quint8 listed = m_server.List(remote, probe);
    if (listed == ftpResultAborted) return 2;
    if (listed == ftpResultOk) {
      // The walk's first pair takes this listing instead of asking for it again.
      m_rootEntries.emplace();
      Convert(remote, probe, *m_rootEntries);
    } else {
      PlanLine(QStringLiteral("mkdir"), remote);
      if (!m_dryRun && m_server.MakeFolder(remote) != ftpResultOk) {
        m_out.Error(
            QStringLiteral("cannot make the folder %1: %2").arg(remote, m_server.LastError()));
        return 1;
      }
      // A just-made (or, in a dry run, planned) remote root is empty, so it is not listed.
      remoteKnown = false;
    }
  } else if (!root.exists() && !root.isSymLink()) {
    PlanLine(QStringLiteral("mkdir"), local);
    if (!m_dryRun && !QDir().mkpath(local)) {
      m_out.Error(QStringLiteral("cannot create the local folder %1").arg(local));
      return 1;
    }
    localKnown = false;
  } else if (!root.isDir()) {
    m_out.Error(QStringLiteral("%1 is no folder to mirror into").arg(local));
    return 1;
  }
  // Flushes the plan so far before the walk writes more.
  m_plan.flush();
  const int status = Pair(remote, local, remoteKnown, localKnown, 0);
  m_plan.flush();
  return status;
}

int TCliMirror::Pair(const QString& remote, const QString& local, bool remoteKnown, bool localKnown,
                     int depth) {
  // Checked at each folder, so an interruption stops the walk before the next listing.
  if (m_interrupted && m_interrupted()) return 2;
  if (depth > kMaxDepth) {
    m_out.Error(QStringLiteral("%1: the tree is deeper than %2 folders; not followed")
                    .arg(EscapedControls(remote))
                    .arg(kMaxDepth));
    // Status 1, not 2: the caller goes on with the folder's siblings.
    return 1;
  }
  std::vector<TSyncEntry> remoteEntries;
  std::vector<TSyncEntry> localEntries;
  // Walk's root listing is used once, for the first pair only.
  if (depth == 0 && m_rootEntries) {
    remoteEntries = std::move(*m_rootEntries);
    m_rootEntries.reset();
  } else if (remoteKnown && !ListRemote(remote, remoteEntries)) {
    // A failed listing returns 2 when it came from an interruption and 1 otherwise, so the parent
    // goes on with its siblings.
    return m_interrupted && m_interrupted() ? 2 : 1;
  }
  // A side that is not listed counts as empty, so every entry of the other side is planned as new.
  if (localKnown && !ListLocal(local, localEntries)) return 1;
  int status = 0;
  for (const TSyncAction& action : PlanFolder(localEntries, remoteEntries, m_rule)) {
    const QString remotePath = RemoteChild(remote, action.Name);
    // Empty for a name that is no single local name; PlanFolder makes those conflicts.
    const QString localPath = SafeLocalPath(local, action.Name);
    const QString& sourcePath = Upload() ? localPath : remotePath;
    if (action.Kind == TSyncActionKind::Conflict || localPath.isEmpty()) {
      PlanLine(QStringLiteral("skip"), localPath.isEmpty() ? remotePath : sourcePath,
               ConflictReason(action));
      // A dry run writes only the plan line; a real run also reports the skip as an error, and the
      // status becomes at least 1.
      if (!m_dryRun) {
        m_out.Error(QStringLiteral("skip %1: %2")
                        .arg(EscapedControls(localPath.isEmpty() ? remotePath : sourcePath),
                             ConflictReason(action)));
      }
      status = std::max(status, 1);
      continue;
    }
    int below = 0;
    switch (action.Kind) {
      case TSyncActionKind::Upload:
      case TSyncActionKind::Download: {
        const bool up = action.Kind == TSyncActionKind::Upload;
        PlanLine(up ? QStringLiteral("upload") : QStringLiteral("download"), sourcePath);
        const TSyncEntry& source =
            up ? localEntries[size_t(action.Local)] : remoteEntries[size_t(action.Remote)];
        // Files are queued, not transferred: each keeps its remote folder with '/', its local
        // folder with the native separator, and the source side's entry.
        m_files.push_back({WithSlash(remote), WithSeparator(local), source});
        break;
      }
      case TSyncActionKind::MakeRemoteFolder:
      case TSyncActionKind::MakeLocalFolder: {
        const bool remoteSide = action.Kind == TSyncActionKind::MakeRemoteFolder;
        // One side's path is passed and the other left empty; that emptiness is how MakeFolder
        // picks the side.
        below = MakeFolder(remoteSide ? remotePath : QString(), remoteSide ? QString() : localPath);
        // The new folder is empty, so only the side that already had it is listed. In a dry run
        // MakeFolder returns 0, so the walk still plans the contents.
        if (below == 0) below = Pair(remotePath, localPath, !remoteSide, remoteSide, depth + 1);
        break;
      }
      case TSyncActionKind::EnterFolder:
        below = Pair(remotePath, localPath, true, true, depth + 1);
        break;
      case TSyncActionKind::DeleteRemote:
      case TSyncActionKind::DeleteLocal:
        below = Delete(action, remotePath, localPath);
        break;
      case TSyncActionKind::Conflict:
        break;
    }
    // A 2 from below returns at once through every level; otherwise the worst status is kept.
    if (below == 2) return 2;
    status = std::max(status, below);
  }
  return status;
}

bool TCliMirror::ListRemote(const QString& folder, std::vector<TSyncEntry>& entries) {
  TFTPListItems items;
  const quint8 result = m_server.List(folder, items);
  if (result != ftpResultOk) {
    // An interruption is not reported as a listing failure.
    if (result != ftpResultAborted) {
      m_out.Error(
          QStringLiteral("cannot list %1: %2").arg(EscapedControls(folder), m_server.LastError()));
    }
    return false;
  }
  Convert(folder, items, entries);
  return true;
}

void TCliMirror::Convert(const QString& folder, const TFTPListItems& items,
                         std::vector<TSyncEntry>& entries) {
  // Only when no offset was given and the server can give exact times.
  if (m_offsetToTell && m_server.ExactTime) {
    // A negative index means no entry can serve as a sample, so a later listing tries again.
    if (const int sample = ClockSampleIndex(items); sample >= 0) {
      // One file tells it for the whole server; a server without MDTM keeps our clock.
      m_offsetToTell = false;
      const TFTPListItem& listed = *items.Items(sample);
      const qint64 exact = m_server.ExactTime(RemoteChild(folder, listed.Name));
      if (const std::optional<int> offset =
              exact < 0 ? std::nullopt : ServerOffsetFromExactTime(listed, exact)) {
        m_offset = *offset;
        if (m_offset != 0) {
          // A positive offset reads as behind: 60 prints "60 minutes behind", -60 prints "60
          // minutes ahead of".
          m_out.LogLine(
              QStringLiteral("~ The server lists times by a clock %1 minutes %2 this "
                             "computer's; mirror allows for it")
                  .arg(std::abs(m_offset))
                  .arg(m_offset > 0 ? QStringLiteral("behind") : QStringLiteral("ahead of")));
        }
      }
    }
  }
  // Appends to what `entries` already holds; each entry's time is shifted by m_offset.
  entries.reserve(entries.size() + size_t(items.Count()));
  for (int i = 0; i < items.Count(); ++i)
    entries.push_back(SyncEntryOfListing(*items.Items(i), m_offset));
}

bool TCliMirror::ListLocal(const QString& folder, std::vector<TSyncEntry>& entries) {
  if (ReadLocalFolder(folder, entries)) return true;
  m_out.Error(QStringLiteral("cannot read the local folder %1").arg(folder));
  return false;
}

// Exactly one of `remote` and `local` is non-empty. m_made counts attempts, since it is raised
// before the result is known.
int TCliMirror::MakeFolder(const QString& remote, const QString& local) {
  const bool remoteSide = !remote.isEmpty();
  PlanLine(QStringLiteral("mkdir"), remoteSide ? remote : local);
  if (m_dryRun) return 0;
  ++m_made;
  if (remoteSide) {
    const quint8 result = m_server.MakeFolder(remote);
    if (result == ftpResultAborted) return 2;
    if (result == ftpResultOk) return 0;
    m_out.Error(QStringLiteral("cannot make the folder %1: %2")
                    .arg(EscapedControls(remote), m_server.LastError()));
    return 1;
  }
  // mkdir makes no parents; the walk has made or found the parent before it gets here.
  if (QDir().mkdir(local)) return 0;
  m_out.Error(QStringLiteral("cannot create the local folder %1").arg(local));
  return 1;
}

int TCliMirror::Delete(const TSyncAction& action, const QString& remote, const QString& local) {
  const bool remoteSide = action.Kind == TSyncActionKind::DeleteRemote;
  PlanLine(QStringLiteral("delete"), remoteSide ? remote : local);
  if (m_dryRun) return 0;
  if (remoteSide) {
    const quint8 result = m_server.Remove(remote, action.IsFolder);
    if (result == ftpResultAborted) return 2;
    if (result != ftpResultOk) {
      m_out.Error(QStringLiteral("cannot delete %1: %2")
                      .arg(EscapedControls(remote), m_server.LastError()));
      return 1;
    }
    // m_deleted counts only deletions that succeeded.
    ++m_deleted;
    return 0;
  }
  // Links are never planned for deletion; a folder's own links go as links (Qt removes a
  // link found inside the tree without following it).
  const QFileInfo info(local);
  // A real folder goes with its whole tree; a file or a link goes through QFile::remove, so a link
  // to a folder loses only the link.
  const bool removed =
      info.isDir() && !info.isSymLink() ? QDir(local).removeRecursively() : QFile::remove(local);
  if (!removed) {
    m_out.Error(QStringLiteral("cannot delete the local %1 %2")
                    .arg(info.isDir() ? QStringLiteral("folder") : QStringLiteral("file"), local));
    return 1;
  }
  ++m_deleted;
  return 0;
}

void TCliMirror::PlanLine(const QString& verb, const QString& path, const QString& why) {
  // Escaping control characters keeps a name from breaking the plan's one-line-per-action form,
  // e.g. "skip /a/b: a file on one side, a folder on the other".
  m_plan << verb << ' ' << EscapedControls(path);
  if (!why.isEmpty()) m_plan << ": " << why;
  m_plan << '\n';
}
