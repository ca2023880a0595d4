/*
 * Carries out a remote window's download commands and its Open, Print and Online Edit of one file.
 * Commands copy the selection into TTarget values through Targets and check the local folder by
 * creating a file in it. They then either fill the client's name lists and post Downloads, or
 * build items for the carrier queue. Open, Print and Online Edit download one file into a fresh
 * private temporary folder, keeping a TPendingFile in m_pending until the client's
 * OnDownloadFileDone callback runs DownloadFileDone. That callback restores the transfer type,
 * then opens, prints, or hands a record to the online editor on a later event-loop pass.
 * DownloadsDone, UploadsDone and TransferStatus turn the client's events into log lines, sounds
 * and progress panels.
 */
#include "ui/remote/RemoteTransfers.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryFile>
#include <utility>

#include "core/carrier/FTPCarryItem.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/common/PathHelpers.h"
#include "core/common/SafeLocalName.h"
#include "core/common/ShellIcons.h"
#include "core/common/TemporaryDownloads.h"
#include "core/ftp/FTPListItem.h"
#include "core/settings/GlobalOptions.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/carrier/CarrierWindow.h"
#include "ui/editor/OnlineEditorForm.h"
#include "ui/editor/RemoteEditFile.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/RemoteStatusBar.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/LocalExplorerLink.h"
#include "ui/widgets/ShExeThread.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

bool IsExistingFolder(const QString& path) {
  // An empty path is rejected outright rather than left to QFileInfo.
  return !path.isEmpty() && QFileInfo(path).isDir();
}

void MakeVisible(QWidget* window) {
  // A minimized or hidden window is restored with showNormal; in both cases it is then raised and
  // activated.
  if (window->isMinimized() || !window->isVisible()) {
    window->showNormal();
  } else {
    window->show();
  }
  window->raise();
  window->activateWindow();
}

}  // namespace

TRemoteTransfers::TRemoteTransfers(const TWindow& window, QObject* parent)
    : QObject(parent), m_window(window) {}

// m_pending is set only between DownloadSelectedFile and DownloadFileDone, so a copy is discarded
// here only when its download never reported back.
TRemoteTransfers::~TRemoteTransfers() {
  // A window closed during a download for Open, Print or Online Edit: its worker has ended,
  // nobody will use the copy.
  if (m_pending) TemporaryDownloads().Discard(m_pending->LocalFileName);
}

QString TRemoteTransfers::LocalDownloadFolder() {
  const QString folder = LocalExplorerLink().LocalDownloadFolder();
  // Empty stays empty so callers can test it; any other folder gets a trailing separator.
  return folder.isEmpty() ? folder : WithTrailingBackslash(folder);
}

// ---- Enable rules

bool TRemoteTransfers::HasTargets() const {
  // In the tree the root does not count as a target: it has no parent folder to name it from.
  if (m_window.FolderTreeActive()) {
    TFolderTreeNode* target = m_window.TargetNode();
    return target != nullptr && target->Parent() != nullptr;
  }
  if (m_window.FileListActive()) return m_window.FileList->SelectedCount() > 0;
  return false;
}

bool TRemoteTransfers::ClientIdle() const {
  return m_window.Idle ? m_window.Idle() : !m_window.Client->Busy.load();
}

bool TRemoteTransfers::CanDownload() const {
  // Download needs the folder to exist now. Download to only needs a local folder, since its
  // dialog picks one. Download in Queue skips the idle test, because the queue reaches the site
  // with its own connections.
  return ClientIdle() && IsExistingFolder(LocalDownloadFolder()) && HasTargets();
}

bool TRemoteTransfers::CanDownloadto() const {
  return !LocalDownloadFolder().isEmpty() && HasTargets();
}

bool TRemoteTransfers::CanDownloadinQueue() const {
  return IsExistingFolder(LocalDownloadFolder()) && HasTargets();
}

bool TRemoteTransfers::CanOpen() const {
  // Open takes exactly one list item, a folder included, since Open selects a folder's node
  // instead of downloading it.
  return ClientIdle() && !m_window.FolderTreeActive() && m_window.FileListActive() &&
         m_window.FileList->SelectedCount() == 1;
}

bool TRemoteTransfers::CanOnlineEdit() const {
  if (!ClientIdle() || !m_window.FileListActive() || m_window.FileList->SelectedCount() != 1) {
    return false;
  }
  const TFTPListItem* entry = SelectedEntry();
  return entry != nullptr && entry->IsFile;
}

TFTPListItem* TRemoteTransfers::SelectedEntry() const {
  const std::vector<int> rows = m_window.FileList->SelectedRows();
  // The first selected row; null when nothing is selected.
  return rows.empty() ? nullptr : m_window.Files->EntryAt(rows.front());
}

std::vector<TRemoteTransfers::TTarget> TRemoteTransfers::Targets() const {
  std::vector<TTarget> targets;
  if (m_window.FolderTreeActive()) {
    const TFolderTreeNode* node = m_window.TargetNode();
    if (node == nullptr || node->Parent() == nullptr) return targets;
    TTarget& target = targets.emplace_back();
    // E.g. node "docs" under "/pub" gives HostDirName "/pub/" and Name "docs", so the two
    // concatenate into the remote path.
    target.HostDirName = TFolderTreeModel::FolderPathSlash(node->Parent());
    target.Name = node->Text();
    target.IsFolder = true;
    target.ImageIndex = ShellIcons().FolderIcon();
    target.TypeName = ShellIcons().FolderTypeName();
  } else if (m_window.FileListActive()) {
    // Every list item lives in the shown folder, so they all share its path.
    const QString dir = TFolderTreeModel::FolderPathSlash(m_window.SelectedNode());
    for (int row : m_window.FileList->SelectedRows()) {
      const TFTPListItem* entry = m_window.Files->EntryAt(row);
      TTarget& target = targets.emplace_back();
      target.HostDirName = dir;
      target.Name = entry->Name;
      target.IsFolder = !entry->IsFile;
      target.Size = entry->ExactSize();  // all 64 bits; -1 for folders and rounded sizes
      target.ImageIndex = entry->IconIndex();
      target.TypeName = entry->TypeName();
    }
  }
  return targets;
}

// ---- Download, Download to, Download in Queue

void TRemoteTransfers::Download() {
  DownloadInto(LocalDownloadFolder(), Targets());
}

void TRemoteTransfers::Downloadto() {
  const std::vector<TTarget> targets = Targets();
  QFileDialog dialog(m_window.Window, tr("Download the selected item(s) to the folder:"),
                     m_window.DownloadtoFolderPath ? *m_window.DownloadtoFolderPath : QString());
  dialog.setObjectName(QStringLiteral("DownloadtoDialog"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  TWindowPlacement::CentreOnOwner(&dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString folder = dialog.selectedFiles().first();
  // The chosen folder is remembered even if the download is then not started.
  if (m_window.DownloadtoFolderPath) *m_window.DownloadtoFolderPath = folder;
  // The client may have become busy while the dialog was open; then the queue is offered instead.
  if (ClientIdle()) {
    DownloadInto(folder, targets);
    return;
  }
  QMessageBox box(QMessageBox::Question, tr("Remote Explorer"),
                  tr("Busy on processing. Do you want to download the selected item(s) in Queue?"),
                  QMessageBox::Yes | QMessageBox::No, m_window.Window);
  if (box.exec() == QMessageBox::Yes) QueueInto(folder, targets);
}

void TRemoteTransfers::DownloadinQueue() {
  QueueInto(LocalDownloadFolder(), Targets());
}

bool TRemoteTransfers::CheckTargetFolder(const QString& folder) {
  // Only for messages: native separators, with the path cleaned.
  const QString shown = QDir::toNativeSeparators(QDir::cleanPath(folder));
  if (!IsExistingFolder(folder)) {
    Refuse(QStringLiteral("! ") +
           tr("Cannot download into [%1]: there is no such folder.").arg(shown));
    return false;
  }
  // Permissions alone do not tell (read-only mounts, root in /proc): try it.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vornalo-XXXXXX")));
  // The probe file is removed when QTemporaryFile goes out of scope, so a successful check leaves
  // nothing in the folder.
  if (!probe.open()) {
    Refuse(QStringLiteral("! ") +
           tr("Cannot download into [%1]: %2").arg(shown, probe.errorString()));
    return false;
  }
  return true;
}

void TRemoteTransfers::DownloadInto(const QString& folder, const std::vector<TTarget>& targets) {
  // Busy or empty returns silently; only CheckTargetFolder logs and sounds.
  if (!ClientIdle() || targets.empty() || !CheckTargetFolder(folder)) return;
  TThreadedFTPClient& client = *m_window.Client;
  // Both lists are cleared and filled together, so each host name and its local name share an
  // index and a kind.
  client.HostFileNames.Clear();
  client.LocalFileNames.Clear();
  // Reset for this batch; DownloadsDone reads it and clears it again.
  m_namesSkipped = false;
  for (const TTarget& target : targets) {
    // Each server name must make one name inside the chosen folder.
    const QString local = SafeLocalPath(folder, target.Name);
    if (local.isEmpty()) {
      m_window.Log(QStringLiteral("! ") + UnsafeNameText(target.Name));
      m_namesSkipped = true;
      continue;
    }
    const int kind = target.IsFolder ? TFTPNameList::kFolder : TFTPNameList::kFile;
    client.HostFileNames.Add(target.HostDirName + target.Name, kind);
    client.LocalFileNames.Add(local, kind);
  }
  // Every name was skipped: nothing is posted and only the error sound is played.
  if (client.HostFileNames.IsEmpty()) {
    ErrorSound();
    return;
  }
  client.IfExists = GlobalOptions().TargetExists;
  client.Downloads();
}

std::unique_ptr<TFTPCarryItem> TRemoteTransfers::NewQueueItem(const TTarget& target,
                                                              const QString& destPath) const {
  const TThreadedFTPClient& client = *m_window.Client;
  auto item = std::make_unique<TFTPCarryItem>();
  item->IsFolder = target.IsFolder ? 1 : 0;
  item->Direction = carryDownload;
  item->FileName = target.Name;
  item->SrcPath = target.HostDirName;
  // Folders carry -1 instead of whatever size the target held.
  item->FileSize = target.IsFolder ? -1 : target.Size;
  item->ImageIndex = target.ImageIndex;
  item->TypeName = target.TypeName;
  // The queue's own connections reach the site as the window does (TLS, passive mode).
  item->Source = client.Endpoint;
  // Transfer type and resume setting follow the window's client as it is at queueing time.
  item->SrcTransferType = static_cast<quint8>(client.TransferType);
  item->ResumeTransfer = client.ResumeTransfer;
  item->IfExists = quint8(GlobalOptions().TargetExists);
  item->DestPath = destPath;
  return item;
}

void TRemoteTransfers::QueueInto(const QString& folder, const std::vector<TTarget>& targets) {
  TCarrierForm* carrier = CarrierWindow();
  // The carrier is checked first, so its absence is reported even when there is nothing to queue.
  if (carrier == nullptr) {
    Refuse(QStringLiteral("! ") + tr("The transfer queue is not available."));
    return;
  }
  if (targets.empty() || !CheckTargetFolder(folder)) return;
  // The carrier gets a native path with a trailing separator; DownloadInto instead builds each
  // local path with SafeLocalPath.
  const QString destPath = WithTrailingBackslash(QDir::toNativeSeparators(folder));
  std::vector<std::unique_ptr<TFTPCarryItem>> batch;
  for (const TTarget& target : targets) {
    // The carrier would refuse it too; say so here, where the user looks.
    if (!IsSafeLocalName(target.Name)) {
      m_window.Log(QStringLiteral("! ") + UnsafeNameText(target.Name));
      continue;
    }
    batch.push_back(NewQueueItem(target, destPath));
  }
  // When every name was unsafe, nothing is queued and only the error sound is played.
  if (batch.empty()) {
    ErrorSound();
    return;
  }
  // AddItems takes the batch; the carrier is then shown and started.
  carrier->AddItems(std::move(batch));
  carrier->MakeVisible();
  carrier->RunQueue();
}

// ---- Open, Print, Online Edit

void TRemoteTransfers::Open() {
  TFTPListItem* entry = SelectedEntry();
  if (entry == nullptr) return;
  if (!entry->IsFile) {
    // A folder opens in the window itself; showing it lists it when needed.
    if (auto* node = static_cast<TFolderTreeNode*>(entry->Data)) m_window.SelectNode(node);
    return;
  }
  DownloadSelectedFile(TAfterDownload::Open);
}

void TRemoteTransfers::Print() {
  DownloadSelectedFile(TAfterDownload::Print);
}

void TRemoteTransfers::OnlineEdit() {
  DownloadSelectedFile(TAfterDownload::OnlineEdit);
}

void TRemoteTransfers::DownloadSelectedFile(TAfterDownload after) {
  TThreadedFTPClient& client = *m_window.Client;
  const TFTPListItem* entry = SelectedEntry();
  // The same conditions as CanOnlineEdit, checked again here: a busy client, no selection or a
  // folder posts nothing.
  if (!ClientIdle() || entry == nullptr || !entry->IsFile) return;
  // The name becomes a local file here and the editor's document name there.
  if (!IsSafeLocalName(entry->Name)) {
    Refuse(QStringLiteral("! ") + UnsafeNameText(entry->Name));
    return;
  }
  // A private folder of its own for every copy: nobody else can read it or plant a link where
  // it is written, and two files of one name never meet.
  QString error;
  // On failure the folder is empty and `error` says why.
  const QString folder = TemporaryDownloads().NewFolder(GlobalOptions().TempDownloadFolder, &error);
  if (folder.isEmpty()) {
    Refuse(QStringLiteral("! ") + tr("Cannot create a private temporary folder in [%1]: %2")
                                      .arg(GlobalOptions().TempDownloadFolder, error));
    return;
  }
  auto pending = std::make_unique<TPendingFile>();
  pending->After = after;
  pending->HostDirName = TFolderTreeModel::FolderPathSlash(m_window.SelectedNode());
  pending->FileName = entry->Name;
  pending->LocalFileName = SafeLocalPath(folder, entry->Name);
  // The single-file fields, not the name lists used by Downloads.
  client.HostFileName = pending->HostDirName + pending->FileName;
  client.LocalFileName = pending->LocalFileName;
  if (after == TAfterDownload::OnlineEdit && client.TransferType != ftpTypeBinary) {
    // The editor writes back exactly the bytes it read; an ASCII download would let the server
    // turn LF into CR LF, and the update would then store that.
    pending->SavedTransferType = client.TransferType;
    client.TransferType = ftpTypeBinary;
  }
  // Set before DownloadFile so the done callback finds it.
  m_pending = std::move(pending);
  // The target is in a folder made just now for it; nothing is there to keep.
  client.IfExists = TTargetExistsChoice::Overwrite;
  // The callback captures `this`; DownloadFileDone clears it again before doing anything else.
  client.OnDownloadFileDone = [this](TThreadedFTPClient*) { DownloadFileDone(); };
  client.DownloadFile();
}

void TRemoteTransfers::DownloadFileDone() {
  TThreadedFTPClient& client = *m_window.Client;
  client.OnDownloadFileDone = nullptr;
  // Moved out so m_pending is null on every return below and the destructor never discards this
  // copy a second time.
  const std::unique_ptr<TPendingFile> pending = std::move(m_pending);
  if (!pending) return;
  // Unless the user chose another type meanwhile.
  if (pending->SavedTransferType >= 0 && client.TransferType == ftpTypeBinary) {
    client.TransferType = static_cast<TFTPTransferType>(pending->SavedTransferType);
  }
  // A failed download leaves nothing to open, so its temporary copy is discarded.
  if (client.LastResult != ftpResultOk) {
    ErrorSound();
    TemporaryDownloads().Discard(pending->LocalFileName);
    return;
  }
  switch (pending->After) {
    case TAfterDownload::Open:
      // After Open or Print the copy stays in place; only a failure or a missing editor discards
      // it here.
      TShExeThread::Start(QStringLiteral("open"), pending->LocalFileName);
      break;
    case TAfterDownload::Print:
      DesktopServices::ShellExecute(QStringLiteral("print"), pending->LocalFileName);
      break;
    case TAfterDownload::OnlineEdit: {
      // The record takes the window's endpoint, trusted fingerprints and login retry settings
      // together with the file's remote and local names.
      auto record = std::make_unique<TRemoteEditFile>();
      record->Endpoint = client.Endpoint;
      record->TrustedFingerprints = client.TrustedFingerprints;
      record->LoginRetry = client.LoginRetry;
      record->ReloginDelay = client.ReloginDelay;
      record->HostDirName = pending->HostDirName;
      record->FileName = pending->FileName;
      record->LocalFileName = pending->LocalFileName;
      // After the hand-over: the worker is not kept waiting while the editor reads the file,
      // nor behind the message box of a file it refuses.
      auto parcel = std::make_shared<std::unique_ptr<TRemoteEditFile>>(std::move(record));
      QMetaObject::invokeMethod(
          this, [this, parcel] { HandToEditor(std::move(*parcel)); }, Qt::QueuedConnection);
      break;
    }
  }
}

void TRemoteTransfers::HandToEditor(std::unique_ptr<TRemoteEditFile> record) {
  TOnlineEditorForm* editor = OnlineEditorWindow();
  // Without an editor the downloaded copy is discarded before the refusal is logged.
  if (editor == nullptr) {
    TemporaryDownloads().Discard(record->LocalFileName);
    Refuse(QStringLiteral("! ") + tr("The online editor is not available."));
    return;
  }
  MakeVisible(editor);
  editor->OpenRemoteFile(std::move(record));
}

// ---- Client events

void TRemoteTransfers::DownloadsDone() {
  // Reads the skip flag and clears it in one step, ready for the next batch.
  const bool skipped = std::exchange(m_namesSkipped, false);
  ReportFailure(tr("Download failed: %1"));
  // A batch that skipped any name plays the error sound even when the client reports success.
  BatchSound(!skipped && m_window.Client->LastResult == ftpResultOk);
}

void TRemoteTransfers::UploadsDone() {
  ReportFailure(tr("Upload failed: %1"));
  BatchSound(m_window.Client->LastResult == ftpResultOk);
  // After uploads the window may be told to refresh.
  if (m_window.Refresh) m_window.Refresh();
}

void TRemoteTransfers::ReportFailure(const QString& sentence) const {
  // The error names the file that failed (the walk stops there) and why.
  const TThreadedFTPClient& client = *m_window.Client;
  // Only a failed result with a non-empty error text writes a line.
  if (client.LastResult != ftpResultFailed || client.LastError.isEmpty()) return;
  QString error = client.LastError;
  // The client's own "! " prefix is stripped, so the line does not begin "! Download failed: ! ".
  if (error.startsWith(QLatin1String("! "))) error = error.mid(2);
  m_window.Log(QStringLiteral("! ") + sentence.arg(error));
}

void TRemoteTransfers::BatchSound(bool succeeded) const {
  const TGlobalOptions& options = GlobalOptions();
  DesktopServices::PlaySoundFile(succeeded ? options.TransferDoneWav : options.ErrorWav);
}

void TRemoteTransfers::TransferStatus(qint64 position, qint64 transfered, double elapsed) {
  // The file size comes from the client, since the event carries only position, bytes and time.
  m_window.StatusBar->ShowTransferStatus(m_window.Client->FileSize, position, transfered, elapsed);
}

void TRemoteTransfers::Refuse(const QString& line) {
  // Every refusal both logs its line and plays the error sound.
  m_window.Log(line);
  ErrorSound();
}

void TRemoteTransfers::ErrorSound() const {
  DesktopServices::PlaySoundFile(GlobalOptions().ErrorWav);
}
