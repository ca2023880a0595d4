/*
 * Carries out a preview's checked rows in three phases that share the filtered row list and one
 * set of relative folders that could not be made. Start does the local folder creations and trash
 * moves at once, then plans the server steps (folder makes, parents first, then one delete request
 * per folder) and walks them one request at a time: NextRemote sends a step, the client's done
 * event calls RemoteDone, which records the outcome and calls NextRemote again. When the steps run
 * out, the transfers below folders that exist go to the carrier window's queue and Finished(false)
 * is emitted; a cancel ends the walk with Finished(true) and queues nothing.
 */
#include "ui/sync/SyncCommit.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <map>

#include "core/carrier/FTPCarryItem.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/common/PathHelpers.h"
#include "core/common/ShellIcons.h"
#include "core/ftp/FTPListItem.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/carrier/CarrierWindow.h"
#include "ui/local/LocalTransfers.h"
#include "ui/local/UserTrash.h"

namespace {

// Splits on '/' only; comparing the resulting lists element by element puts a prefix before any
// longer list, so "a" sorts before "a/b" and "a/b" before "a/b/c".
QStringList Components(const QString& path) {
  return path.split(QLatin1Char('/'));
}

// "a/b/c" -> "a", "a/b", "a/b/c".
QStringList FolderAndParents(const QString& folder) {
  QStringList out;
  // The root ("") has no entries, so it is never a candidate folder nor a failed one.
  if (folder.isEmpty()) return out;
  QString path;
  for (const QString& part : Components(folder)) {
    path = path.isEmpty() ? part : path + QLatin1Char('/') + part;
    out << path;
  }
  return out;
}

}  // namespace

// The local root is cleaned (a trailing slash is dropped) and the remote root is made to end in
// '/', so LocalPath and RemoteFolder each join with exactly one separator, e.g. "/srv" becomes
// "/srv/".
TSyncCommit::TSyncCommit(TThreadedFTPClient& client, QString localRoot, QString remoteRoot,
                         QObject* parent)
    : QObject(parent),
      m_client(client),
      m_localRoot(QDir::cleanPath(localRoot)),
      m_remoteRoot(remoteRoot.endsWith(QLatin1Char('/')) ? remoteRoot : remoteRoot + '/') {
  // Both completion events feed RemoteDone, which ignores them unless a run is going and a step is
  // pending.
  m_client.OnMakeFolderDone = [this](TThreadedFTPClient*) { RemoteDone(); };
  m_client.OnRemoveDone = [this](TThreadedFTPClient*) { RemoteDone(); };
}

QString TSyncCommit::LocalPath(const QString& relative) const {
  // "" gives the root itself, "a/b" gives root + "/a/b".
  return relative.isEmpty() ? m_localRoot : m_localRoot + QLatin1Char('/') + relative;
}

QString TSyncCommit::RemoteFolder(const QString& relative) const {
  // "" gives "/srv/", "a" gives "/srv/a/".
  return relative.isEmpty() ? m_remoteRoot : m_remoteRoot + relative + QLatin1Char('/');
}

bool TSyncCommit::UnderFailed(const QString& folder) const {
  // True when the folder or any ancestor failed, e.g. a failed "a" makes "a/b/c" count as failed.
  for (const QString& path : FolderAndParents(folder)) {
    if (m_failedFolders.contains(path)) return true;
  }
  return false;
}

void TSyncCommit::Start(const std::vector<TSyncRow>& rows) {
  // The steps planned below hold pointers into m_rows, so m_rows must not change between
  // PlanRemoteSteps and the end of the run.
  m_rows.clear();
  for (const TSyncRow& row : rows) {
    // Conflicts are never acted on, whatever the caller passes.
    if (row.Checked && row.Checkable()) m_rows.push_back(row);
  }
  m_errors.clear();
  m_failedFolders.clear();
  m_queued = 0;
  m_canceled = false;
  m_running = true;
  // If there are no server steps, NextRemote queues the transfers and emits Finished before Start
  // returns.
  LocalSteps();
  PlanRemoteSteps();
  m_step = 0;
  NextRemote();
}

void TSyncCommit::Cancel() {
  if (!m_running) return;
  // Only flags the run; the aborted request still ends in RemoteDone, which advances to
  // NextRemote, where the flag stops the walk. Local steps already done stay done.
  m_canceled = true;
  m_client.Abort();
}

void TSyncCommit::LocalSteps() {
  // Folders first: those checked and those the checked downloads land in.
  QStringList folders;
  for (const TSyncRow& row : m_rows) {
    if (row.Kind == TSyncActionKind::MakeLocalFolder) folders << row.Path();
    if (row.Kind == TSyncActionKind::Download && !row.Folder.isEmpty()) folders << row.Folder;
  }
  folders.removeDuplicates();
  // Parents come first so a failed parent is in m_failedFolders before its children are reached.
  std::sort(folders.begin(), folders.end(),
            [](const QString& a, const QString& b) { return Components(a) < Components(b); });
  for (const QString& folder : folders) {
    // A child of a failed folder is skipped without another error; Items later drops the transfers
    // below it.
    if (UnderFailed(folder)) continue;
    const QString path = LocalPath(folder);
    // An existing folder is neither created nor reported as changed.
    if (QFileInfo(path).isDir()) continue;
    if (!QDir().mkpath(path)) {
      m_failedFolders.insert(folder);
      m_errors << tr("Cannot create the folder [%1].").arg(QDir::toNativeSeparators(path));
    } else if (LocalFolderChanged) {
      // The folder that gained an entry is the made folder's parent, which absolutePath of the
      // made path yields.
      LocalFolderChanged(QFileInfo(path).absolutePath());
    }
  }
  // Containing folders are collected in a set so each one is reported once, after all moves.
  QSet<QString> changed;
  for (const TSyncRow& row : m_rows) {
    if (row.Kind != TSyncActionKind::DeleteLocal) continue;
    const QString path = LocalPath(row.Path());
    QString error;
    if (TUserTrash::Move(path, error) != TUserTrash::TResult::Moved) {
      m_errors
          << tr("Cannot move [%1] to the trash: %2").arg(QDir::toNativeSeparators(path), error);
    } else {
      changed.insert(LocalPath(row.Folder));
    }
  }
  if (LocalFolderChanged) {
    for (const QString& folder : changed) LocalFolderChanged(folder);
  }
}

void TSyncCommit::PlanRemoteSteps() {
  m_steps.clear();
  // A made folder is needed when it is checked or holds a checked upload or folder.
  QSet<QString> makeRows;
  for (const TSyncRow& row : m_rows) {
    if (row.Kind == TSyncActionKind::MakeRemoteFolder) makeRows.insert(row.Path());
  }
  // Candidates are every ancestor of a checked upload or make row, plus each make row's own path.
  QSet<QString> candidates;
  for (const TSyncRow& row : m_rows) {
    if (row.Kind == TSyncActionKind::MakeRemoteFolder || row.Kind == TSyncActionKind::Upload) {
      for (const QString& folder : FolderAndParents(row.Folder)) candidates.insert(folder);
      if (row.Kind == TSyncActionKind::MakeRemoteFolder) candidates.insert(row.Path());
    }
  }
  QStringList needed;
  for (const QString& folder : candidates) {
    // Only folders with a checked MakeRemoteFolder row are requested, so an ancestor with no such
    // row is never made.
    if (makeRows.contains(folder)) needed << folder;
  }
  // Parents first, so each request's parent has been made or is already known to have failed.
  std::sort(needed.begin(), needed.end(),
            [](const QString& a, const QString& b) { return Components(a) < Components(b); });
  for (const QString& folder : needed) m_steps.push_back(TRemoteStep{true, folder, {}});
  // One delete request per folder, after the folders are made.
  std::map<QString, std::vector<const TSyncRow*>> deletions;
  for (const TSyncRow& row : m_rows) {
    if (row.Kind == TSyncActionKind::DeleteRemote) deletions[row.Folder].push_back(&row);
  }
  for (auto& [folder, rows] : deletions) m_steps.push_back(TRemoteStep{false, folder, rows});
}

void TSyncCommit::NextRemote() {
  while (!m_canceled && m_step < m_steps.size()) {
    const TRemoteStep& step = m_steps[m_step];
    if (step.Make) {
      // "a/b/c" gives "a/b"; "a" gives "", the root, which never counts as failed.
      const QString parent = step.Folder.contains(QLatin1Char('/'))
                                 ? step.Folder.section(QLatin1Char('/'), 0, -2)
                                 : QString();
      // No request under a failed parent; the folder is marked failed too, so its children and
      // transfers are skipped as well.
      if (UnderFailed(parent)) {
        m_failedFolders.insert(step.Folder);
        ++m_step;
        continue;
      }
      QString path = RemoteFolder(step.Folder);
      // Drops the trailing '/' RemoteFolder adds: "a/b" becomes "/srv/a/b".
      path.chop(1);
      m_client.HostFileName = path;
    } else {
      m_client.HostDirName = RemoteFolder(step.Folder);
      m_client.HostFileNames.Clear();
      for (const TSyncRow* row : step.Rows) {
        m_client.HostFileNames.Add(row->Name,
                                   row->IsFolder ? TFTPNameList::kFolder : TFTPNameList::kFile);
      }
      m_client.KeepGoing = true;
    }
    if (step.Make) {
      m_client.MakeFolder();
    } else {
      m_client.Remove();
    }
    // One request at a time; the client's done event continues the walk through RemoteDone.
    return;  // RemoteDone goes on
  }
  if (m_canceled) {
    m_running = false;
    Q_EMIT Finished(true);
    return;
  }
  QueueTransfers();
}

void TSyncCommit::RemoteDone() {
  // Ignores completion events outside a run or after the last step.
  if (!m_running || m_step >= m_steps.size()) return;
  const TRemoteStep& step = m_steps[m_step];
  const bool ok = m_client.LastResult == ftpResultOk;
  if (step.Make) {
    if (!ok) {
      // Recorded so later steps and Items skip everything below this folder.
      m_failedFolders.insert(step.Folder);
      m_errors << tr("Cannot create the folder [%1] on the server: %2")
                      .arg(EscapedControls(RemoteFolder(step.Folder)), m_client.LastError);
    }
    const QString parent = step.Folder.contains(QLatin1Char('/'))
                               ? step.Folder.section(QLatin1Char('/'), 0, -2)
                               : QString();
    // A made folder shows up in its parent's listing; for a top-level folder that is the remote
    // root.
    if (ok && RemoteFolderChanged) RemoteFolderChanged(RemoteFolder(parent));
  } else {
    if (!ok) {
      m_errors << tr("Cannot delete in [%1] on the server: %2")
                      .arg(EscapedControls(RemoteFolder(step.Folder)), m_client.LastError);
    }
    // Refreshed even when the request failed, since some of the names may already be gone.
    if (RemoteFolderChanged) RemoteFolderChanged(RemoteFolder(step.Folder));
  }
  ++m_step;
  NextRemote();
}

std::vector<std::unique_ptr<TFTPCarryItem>> TSyncCommit::Items() const {
  std::vector<std::unique_ptr<TFTPCarryItem>> items;
  for (const TSyncRow& row : m_rows) {
    if (row.Kind != TSyncActionKind::Upload && row.Kind != TSyncActionKind::Download) continue;
    // m_failedFolders holds local and server failures alike, so a folder that could not be made on
    // either side drops every transfer below it.
    if (UnderFailed(row.Folder)) continue;
    std::unique_ptr<TFTPCarryItem> item;
    if (row.Kind == TSyncActionKind::Upload) {
      TLocalTransfers::TLocalItem local;
      local.Path = LocalPath(row.Path());
      item = TLocalTransfers::UploadItem(m_client, RemoteFolder(row.Folder), local);
    } else {
      // A download item takes the client's endpoint, transfer type and resume setting; its target
      // is the local folder in native form with a trailing separator.
      item = std::make_unique<TFTPCarryItem>();
      item->Direction = carryDownload;
      item->FileName = row.Name;
      item->SrcPath = RemoteFolder(row.Folder);
      item->FileSize = row.RemoteSize;
      item->ImageIndex = ShellIcons().IconOf(row.Name);
      item->TypeName = ShellIcons().TypeNameOf(row.Name);
      item->Source = m_client.Endpoint;
      item->SrcTransferType = static_cast<quint8>(m_client.TransferType);
      item->ResumeTransfer = m_client.ResumeTransfer;
      item->DestPath = WithTrailingBackslash(QDir::toNativeSeparators(LocalPath(row.Folder)));
      // A time known to the second spares the carrier its MDTM.
      if (row.RemoteExactTime >= 0) {
        item->SourceTime = row.RemoteExactTime;
        item->SourceTimePrecision = quint8(TListedTimePrecision::Second);
      }
    }
    // The dialog's choice is the answer: no target-exists question for these.
    item->IfExists = quint8(TTargetExistsChoice::Overwrite);
    item->KeepTime = true;
    items.push_back(std::move(item));
  }
  return items;
}

void TSyncCommit::QueueTransfers() {
  std::vector<std::unique_ptr<TFTPCarryItem>> items = Items();
  if (!items.empty()) {
    TCarrierForm* carrier = CarrierWindow();
    if (carrier == nullptr) {
      m_errors << tr("The transfer queue is not available.");
    } else {
      // Counts only items handed to the carrier; stays 0 when there is none.
      m_queued = static_cast<int>(items.size());
      carrier->AddItems(std::move(items));
      carrier->MakeVisible();
      carrier->RunQueue();
    }
  }
  // Finished(false) is emitted even when steps failed; the caller reads Errors().
  m_running = false;
  Q_EMIT Finished(false);
}
