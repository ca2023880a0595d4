// Single-item requests, the listing with its link probe, and one-file transfers.
#include <QFileInfo>

#include "core/client/FTPClientThread.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/common/TransferTypeRule.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/FtpClientEx.h"

bool TFTPClientThread::Unusable(const char* what, const QString& text) {
  const QString kind = LineBreakKindForLog(text);
  if (kind.isEmpty()) return false;
  const QString subject = QString::fromLatin1(what);
  // "The folder name ...: the name contains", "The command ...: it contains".
  const QString reason = subject.endsWith(QLatin1String("name"))
                             ? LineBreakReasonForLog(text)
                             : QStringLiteral("it contains ") + kind;
  Fail(subject + QStringLiteral(" cannot be used: ") + reason);
  Display(QStringLiteral("! ") + m_session->Error);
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
  m_session->Result = ftpResultOk;
  return true;
}

void TFTPClientThread::DoChangeFolder() {
  if (Unusable("The folder name", m_in.HostDirName)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  Cwd(m_in.HostDirName);
}

void TFTPClientThread::DoGetFolder() {
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  Run(&TFtpClientEx::PwdAsync);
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
  TFtpClientEx& e = m_session->Engine();
  e.HostFileName = m_in.HostFileName;
  e.SetLocalFileName(m_in.LocalFileName);
  Run(&TFtpClientEx::RenAsync);
}

void TFTPClientThread::DoMakeFolder() {
  if (Unusable("The folder name", m_in.HostFileName)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  m_session->Engine().HostFileName = m_in.HostFileName;
  Run(&TFtpClientEx::MkdAsync);
}

void TFTPClientThread::DoQuote() {
  if (Unusable("The command", m_in.LocalFileName)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  m_session->Quote(m_in.LocalFileName);
}

void TFTPClientThread::DoKeepAlive() {
  // Only a connection that is there is kept; a lost one is found again by the next request.
  if (!m_session->Engine().Connected) return;
  m_session->Quote(QStringLiteral("NOOP"));
}

void TFTPClientThread::DoQuit() {
  if (!m_session->Engine().Connected) return;  // LastResult stays as it was
  Run(&TFtpClientEx::QuitAsync);
}

void TFTPClientThread::DoDownloadFile() {
  if (Unusable("The file name", m_in.HostFileName)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  TFtpClientEx& e = m_session->Engine();
  e.HostFileName = m_in.HostFileName;
  e.SetLocalFileName(m_in.LocalFileName);
  DownloadOne(m_in.HostFileName);
}

void TFTPClientThread::DoUploadFile() {
  if (Unusable("The file name", m_in.HostFileName)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  TFtpClientEx& e = m_session->Engine();
  e.HostFileName = m_in.HostFileName;
  e.SetLocalFileName(m_in.LocalFileName);
  UploadOne(m_in.HostFileName);
}

void TFTPClientThread::ChooseTransferType() {
  const TFTPTransferType type = m_in.TransferType;
  QStringList exts;
  if (type == ftpTypeAuto && m_in.ASCIIExts) exts = *m_in.ASCIIExts->Get();
  const TFtpClientEx& e = m_session->Engine();
  m_binaryTransfer = TransferTypeForFile(e.LocalFileName(), type, exts) != ftpTypeASCII;
  m_session->SetType(m_binaryTransfer);
}

void TFTPClientThread::ListFolder(const QString& folder, TFTPListItems& items,
                                  bool skipCwdWhenThere) {
  m_owner->FileSize = -1;
  m_session->ListFolder(folder, items, skipCwdWhenThere);
}

void TFTPClientThread::DownloadOne(const QString& source, qint64 listedSize) {
  ChooseTransferType();
  if (Result() == ftpResultFailed) FileFailed(source);
  if (Result() != ftpResultOk) return;
  const TTargetStep step = SettleLocalTarget(source, listedSize);
  if (step == TTargetStep::Done) return;
  TFtpClientEx& e = m_session->Engine();
  if (listedSize >= 0) {
    m_owner->FileSize = listedSize;  // a tree walk has it from the listing: no SIZE
  } else {
    if (Run(&TFtpClientEx::SizeAsync) == ftpResultAborted) return;
    m_owner->FileSize = Result() == ftpResultOk ? e.SizeResult : -1;
  }
  m_session->Retrieve(step == TTargetStep::Resume, m_owner->FileSize);
  if (Result() == ftpResultFailed) FileFailed(source);
}

void TFTPClientThread::UploadOne(const QString& target, bool targetIsNew) {
  ChooseTransferType();
  const QString local = m_session->Engine().LocalFileName();
  if (Result() == ftpResultFailed) FileFailed(local);
  if (Result() != ftpResultOk) return;
  TTargetStep step = TTargetStep::Write;
  if (!targetIsNew) step = SettleRemoteTarget(target, local);
  if (step == TTargetStep::Done) return;
  const QFileInfo info(local);
  m_owner->FileSize = info.exists() && info.isFile() ? info.size() : -1;
  m_session->Store(step == TTargetStep::Resume);
  if (Result() == ftpResultFailed) FileFailed(local);
}
