// Single-item requests, the listing with its link probe, and one-file transfers.
#include <QFileInfo>

#include "core/client/FTPClientThread.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/common/TransferTypeRule.h"
#include "core/ftp/FTPListItems.h"

// Returns true when `text` holds a line break; the request then fails with the reason, shown as a
// "!" line. Each Step calls this before EnsureConnected, so a bad name fails the request without
// connecting or sending anything.
bool TFTPClientThread::Unusable(const char* what, const QString& text) {
  const QString kind = LineBreakKindForLog(text);
  if (kind.isEmpty()) return false;
  const QString subject = QString::fromLatin1(what);
  // "The folder name ...: the name contains", "The command ...: it contains".
  const QString reason = subject.endsWith(QLatin1String("name"))
                             ? LineBreakReasonForLog(text)
                             : QStringLiteral("it contains ") + kind;
  Fail(subject + QStringLiteral(" cannot be used: ") + reason);
  Display(QStringLiteral("! ") + m_outcome.Error);
  return true;
}

// Stops at the first name with a line break: the whole request fails on it, and later names are
// not checked.
bool TFTPClientThread::UnusableNames(const TFTPNameList& names) {
  for (int i = 0; i < names.Count(); ++i) {
    if (Unusable("The file name", names.Names(i))) return true;
  }
  return false;
}

// Unlike Unusable, a bad name here does not fail the walk. It is added to transfer.FailedFiles,
// the first such line is kept in m_walkError, and the result is set back to Ok so the caller's
// loop goes on. A return of true tells the caller to skip the entry.
bool TFTPClientThread::SkipUnusableName(TTransferPart& transfer, const QString& path,
                                        const QString& name) {
  const QString reason = LineBreakReasonForLog(name);
  if (reason.isEmpty()) return false;
  transfer.FailedFiles.append({path, reason});
  // The path as one visible line: its line break must not start a log line of its own.
  const QString line = EscapedControls(path) + QStringLiteral(": ") + reason;
  Display(QStringLiteral("! ") + line);
  if (m_walkError.isEmpty()) m_walkError = line;
  m_outcome.Result = ftpResultOk;
  return true;
}

void TFTPClientThread::Step(TChangeFolderRequest& request) {
  if (Unusable("The folder name", request.Folder)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  Session().ChangeFolder(request.Folder);
}

void TFTPClientThread::Step(TGetFolderRequest&) {
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  Session().QueryCurrentFolder();
}

void TFTPClientThread::Step(TListRequest& request) {
  if (Unusable("The folder name", request.Folder)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  // The owner's list is never touched here: only whether there is one.
  if (request.Destination == nullptr) {
    Fail(QStringLiteral("No list to fill."));
    return;
  }
  ListFolder(request.Folder, *request.Items);
}

void TFTPClientThread::Step(TRenameRequest& request) {
  if (Unusable("The file name", request.From) || Unusable("The new name", request.To)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  Session().Rename(request.From, request.To);
}

void TFTPClientThread::Step(TMakeFolderRequest& request) {
  if (Unusable("The folder name", request.Folder)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  Session().MakeFolder(request.Folder);
}

void TFTPClientThread::Step(TQuoteRequest& request) {
  if (Unusable("The command", request.Command)) return;
  // Checked before EnsureConnected, so a protocol without raw commands fails without connecting
  // first.
  if (!Session().Offers(TSessionFeature::RawCommand)) {
    Fail(QStringLiteral("This server's protocol has no raw commands."));
    Display(QStringLiteral("! ") + m_outcome.Error);
    return;
  }
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  Session().Quote(request.Command, nullptr);
}

void TFTPClientThread::Step(TKeepAliveRequest&) {
  // Only a connection that is there is kept; a lost one is found again by the next request.
  if (!Session().LoggedIn()) return;
  Session().KeepAlive();
}

void TFTPClientThread::Step(TQuitRequest&) {
  if (!Session().LoggedIn()) return;  // LastResult stays as it was
  Session().Quit();
}

void TFTPClientThread::Step(TDownloadFileRequest& request) {
  if (Unusable("The file name", request.Remote)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  // m_ifExists is rebuilt from this request's IfExists setting, as TransferEach does for a batch,
  // before the target is settled.
  m_ifExists = TTargetExistsMemory(request.Transfer.IfExists);
  DownloadOne(request.Transfer, request.Remote, request.Local, request.Remote);
}

void TFTPClientThread::Step(TUploadFileRequest& request) {
  if (Unusable("The file name", request.Remote)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  m_ifExists = TTargetExistsMemory(request.Transfer.IfExists);
  UploadOne(request.Transfer, request.Local, request.Remote, request.Remote);
}

// The transfer is binary unless TransferTypeForFile picks ASCII for the local name. The ASCII
// extension list is read only in auto mode; for a fixed type, `exts` stays empty.
void TFTPClientThread::ChooseTransferType(const TTransferPart& transfer, const QString& local) {
  const TFTPTransferType type = transfer.TransferType;
  QStringList exts;
  if (type == ftpTypeAuto && transfer.ASCIIExts) exts = *transfer.ASCIIExts->Get();
  m_binaryTransfer = TransferTypeForFile(local, type, exts) != ftpTypeASCII;
}

// Sets the owner's FileSize to -1 (unknown) for the listing; DownloadOne and UploadOne set it
// again for each file.
void TFTPClientThread::ListFolder(const QString& folder, TFTPListItems& items) {
  m_owner->FileSize = -1;
  Session().ListFolder(folder, items);
}

// SettleLocalTarget may change `target` and picks Done (nothing to fetch), Resume or a plain
// write. A listedSize of 0 or more skips the SIZE query; DownloadTree passes -1 for links, so
// their size is always asked. `source` is the name recorded when the file fails.
void TFTPClientThread::DownloadOne(TTransferPart& transfer, const QString& remote,
                                   const QString& local, const QString& source, qint64 listedSize) {
  ChooseTransferType(transfer, local);
  QString target = local;
  const TTargetStep step = SettleLocalTarget(transfer, remote, source, target, listedSize);
  if (step == TTargetStep::Done) return;
  if (listedSize >= 0) {
    m_owner->FileSize = listedSize;  // a tree walk has it from the listing: no SIZE
  } else {
    qint64 size = -1;
    // Only an abort of the SIZE query ends the download here; otherwise whatever size it gave is
    // used as the expected size.
    if (Session().FileSize(remote, size) == ftpResultAborted) return;
    m_owner->FileSize = size;
  }
  TSessionTransfer job;
  job.RemotePath = remote;
  job.LocalPath = target;
  job.Resume = step == TTargetStep::Resume;
  job.ExpectedSize = m_owner->FileSize;
  job.Binary = m_binaryTransfer;
  m_transferRemote = remote;
  m_transferLocal = target;
  Session().Download(job);
  // Only a failed transfer is recorded under `source`; an aborted one is not.
  if (Result() == ftpResultFailed) FileFailed(transfer, source);
}

// When targetIsNew is true, SettleRemoteTarget is skipped: UploadTreeLevel passes true for files
// in a folder it has just made, which cannot hold the file yet.
void TFTPClientThread::UploadOne(TTransferPart& transfer, const QString& local,
                                 const QString& remote, const QString& target, bool targetIsNew) {
  ChooseTransferType(transfer, local);
  QString destination = remote;
  TTargetStep step = TTargetStep::Write;
  if (!targetIsNew) step = SettleRemoteTarget(transfer, target, local, destination);
  if (step == TTargetStep::Done) return;
  const QFileInfo info(local);
  // The local file's size, or -1 when the path is missing or is not a regular file.
  m_owner->FileSize = info.exists() && info.isFile() ? info.size() : -1;
  TSessionTransfer job;
  job.RemotePath = destination;
  job.LocalPath = local;
  job.Resume = step == TTargetStep::Resume;
  job.Binary = m_binaryTransfer;
  m_transferRemote = destination;
  m_transferLocal = local;
  Session().Upload(job);
  if (Result() == ftpResultFailed) FileFailed(transfer, local);
}
