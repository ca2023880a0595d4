// Single-item requests, the listing with its link probe, and one-file transfers.
#include <QFileInfo>

#include "core/client/FTPClientThread.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/common/TransferTypeRule.h"
#include "core/ftp/FTPListItems.h"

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

bool TFTPClientThread::UnusableNames(const TFTPNameList& names) {
  for (int i = 0; i < names.Count(); ++i) {
    if (Unusable("The file name", names.Names(i))) return true;
  }
  return false;
}

bool TFTPClientThread::SkipUnusableName(const QString& path, const QString& name) {
  const QString reason = LineBreakReasonForLog(name);
  if (reason.isEmpty()) return false;
  m_failedFiles.append({path, reason});
  // The path as one visible line: its line break must not start a log line of its own.
  const QString line = EscapedControls(path) + QStringLiteral(": ") + reason;
  Display(QStringLiteral("! ") + line);
  if (m_walkError.isEmpty()) m_walkError = line;
  m_outcome.Result = ftpResultOk;
  return true;
}

void TFTPClientThread::DoChangeFolder() {
  if (Unusable("The folder name", m_in.HostDirName)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  Session().ChangeFolder(m_in.HostDirName);
}

void TFTPClientThread::DoGetFolder() {
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  Session().QueryCurrentFolder();
}

void TFTPClientThread::DoGetListItems() {
  if (Unusable("The folder name", m_in.HostDirName)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  if (m_in.ListItems == nullptr) {
    Fail(QStringLiteral("No list to fill."));
    return;
  }
  ListFolder(m_in.HostDirName, *m_in.ListItems);
}

void TFTPClientThread::DoRename() {
  if (Unusable("The file name", m_in.HostFileName) || Unusable("The new name", m_in.LocalFileName))
    return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  Session().Rename(m_in.HostFileName, m_in.LocalFileName);
}

void TFTPClientThread::DoMakeFolder() {
  if (Unusable("The folder name", m_in.HostFileName)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  Session().MakeFolder(m_in.HostFileName);
}

void TFTPClientThread::DoQuote() {
  if (Unusable("The command", m_in.LocalFileName)) return;
  if (!Session().Offers(TSessionFeature::RawCommand)) {
    Fail(QStringLiteral("This server's protocol has no raw commands."));
    Display(QStringLiteral("! ") + m_outcome.Error);
    return;
  }
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  Session().Quote(m_in.LocalFileName, nullptr);
}

void TFTPClientThread::DoKeepAlive() {
  // Only a connection that is there is kept; a lost one is found again by the next request.
  if (!Session().LoggedIn()) return;
  Session().KeepAlive();
}

void TFTPClientThread::DoQuit() {
  if (!Session().LoggedIn()) return;  // LastResult stays as it was
  Session().Quit();
}

void TFTPClientThread::DoDownloadFile() {
  if (Unusable("The file name", m_in.HostFileName)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  DownloadOne(m_in.HostFileName, m_in.LocalFileName, m_in.HostFileName);
}

void TFTPClientThread::DoUploadFile() {
  if (Unusable("The file name", m_in.HostFileName)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  UploadOne(m_in.LocalFileName, m_in.HostFileName, m_in.HostFileName);
}

void TFTPClientThread::ChooseTransferType(const QString& local) {
  const TFTPTransferType type = m_in.TransferType;
  QStringList exts;
  if (type == ftpTypeAuto && m_in.ASCIIExts) exts = *m_in.ASCIIExts->Get();
  m_binaryTransfer = TransferTypeForFile(local, type, exts) != ftpTypeASCII;
}

void TFTPClientThread::ListFolder(const QString& folder, TFTPListItems& items) {
  m_owner->FileSize = -1;
  Session().ListFolder(folder, items);
}

void TFTPClientThread::DownloadOne(const QString& remote, const QString& local,
                                   const QString& source, qint64 listedSize) {
  ChooseTransferType(local);
  QString target = local;
  const TTargetStep step = SettleLocalTarget(remote, source, target, listedSize);
  if (step == TTargetStep::Done) return;
  if (listedSize >= 0) {
    m_owner->FileSize = listedSize;  // a tree walk has it from the listing: no SIZE
  } else {
    qint64 size = -1;
    if (Session().FileSize(remote, size) == ftpResultAborted) return;
    m_owner->FileSize = size;
  }
  TSessionTransfer transfer;
  transfer.RemotePath = remote;
  transfer.LocalPath = target;
  transfer.Resume = step == TTargetStep::Resume;
  transfer.ExpectedSize = m_owner->FileSize;
  transfer.Binary = m_binaryTransfer;
  m_transferRemote = remote;
  m_transferLocal = target;
  Session().Download(transfer);
  if (Result() == ftpResultFailed) FileFailed(source);
}

void TFTPClientThread::UploadOne(const QString& local, const QString& remote, const QString& target,
                                 bool targetIsNew) {
  ChooseTransferType(local);
  QString destination = remote;
  TTargetStep step = TTargetStep::Write;
  if (!targetIsNew) step = SettleRemoteTarget(target, local, destination);
  if (step == TTargetStep::Done) return;
  const QFileInfo info(local);
  m_owner->FileSize = info.exists() && info.isFile() ? info.size() : -1;
  TSessionTransfer transfer;
  transfer.RemotePath = destination;
  transfer.LocalPath = local;
  transfer.Resume = step == TTargetStep::Resume;
  transfer.Binary = m_binaryTransfer;
  m_transferRemote = destination;
  m_transferLocal = local;
  Session().Upload(transfer);
  if (Result() == ftpResultFailed) FileFailed(local);
}
