// Writing a file back to the server (Update) and closing tabs, on the editor's own client.
#include "ui/editor/QsciHeaders.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>
#include <algorithm>

#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/common/LogLineKind.h"
#include "core/common/SafeLocalName.h"
#include "core/common/TemporaryDownloads.h"
#include "core/settings/GlobalOptions.h"
#include "ui/editor/OnlineEditorForm.h"
#include "ui/widgets/ActionIcons.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/ClientQuestions.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/InputForm.h"
#include "ui/widgets/QrvLogDisp.h"
#include "ui/widgets/TransferProgressTexts.h"

// Builds the editor's own client and starts its thread, so it must run before any Update. Its
// callbacks drive one update as Update, Connect, FTPClientConnectDone, UploadFile,
// FTPClientUploadFileDone, Quit. OnEndThread only sets ThreadEnded.
void TOnlineEditorForm::CreateClient() {
  m_client = std::make_unique<TThreadedFTPClient>();
  TThreadedFTPClient* c = m_client.get();
  c->ASCIIExts = GlobalOptions().ASCIIExts();
  c->OnDisplay = [this](TThreadedFTPClient*, const QString& line) { FTPClientDisplay(line); };
  c->OnTransferStatus = [this](TThreadedFTPClient*, qint64 position, qint64 transfered,
                               double elapsed) {
    FTPClientTransferStatus(position, transfered, elapsed);
  };
  c->OnConnectDone = [this](TThreadedFTPClient*) { FTPClientConnectDone(); };
  c->OnUploadFileDone = [this](TThreadedFTPClient*) { FTPClientUploadFileDone(); };
  c->OnQuitDone = [this](TThreadedFTPClient*) { Actions->UpdateActions(); };
  c->OnEndThread = [this](TThreadedFTPClient*) { ThreadEnded = true; };
  ClientQuestions::AnswerInWindow(*c, this);
  // The prompt asks for the user name or the password depending on kind, and cancel is the inverse
  // of Ask's answer.
  c->OnAuthenticate = [this](TThreadedFTPClient*, TFTPAuthenticate kind, QString& need,
                             bool& cancel) {
    QString text;
    const bool user = kind == ftpAuthUserName;
    cancel = !TInputForm::Ask(this, tr("Online Editor"), user ? tr("User name:") : tr("Password:"),
                              text);
    need = text;
  };
  c->StartThread();
  // Shows the idle state in the connection panel before any connection has been made.
  FTPClientDisplay(QStringLiteral("% Idle"));
}

void TOnlineEditorForm::FileUpdateActionExecute() {
  if (TRemoteEditFile* file = CurrentFile()) Update(file);
}

// Takes the document's bytes into m_updatingBytes first, so the upload handler can later tell
// whether the document changed meanwhile. A failure to write the temporary copy logs the error,
// drops a pending close so the tab stays open, and returns without touching the client.
void TOnlineEditorForm::Update(TRemoteEditFile* file) {
  LogDisp->Clear();
  const TGlobalOptions& options = GlobalOptions();
  m_updatingBytes = FileBytes(file);
  // The bytes to send wait in a private folder of their own, under the file's own name.
  QString error;
  const QString folder = TemporaryDownloads().NewFolder(options.TempDownloadFolder, &error);
  QString path = folder.isEmpty() ? QString() : SafeLocalPath(folder, file->FileName);
  // When SafeLocalPath yields no path for the remote name, the fixed name "edit" in the new folder
  // is used instead.
  if (!folder.isEmpty() && path.isEmpty()) path = QDir(folder).filePath(QStringLiteral("edit"));
  QFile temp(path);
  // NewOnly makes open fail if the file already exists. A short write or a failed flush counts as
  // a failure too.
  if (folder.isEmpty() || !temp.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
      temp.write(m_updatingBytes) != m_updatingBytes.size() || !temp.flush()) {
    LogDisp->AddLine(QStringLiteral("! ") + tr("Cannot write the temporary file in %1: %2")
                                                .arg(options.TempDownloadFolder,
                                                     folder.isEmpty() ? error : temp.errorString()),
                     LogLineColor(QStringLiteral("! ")));
    // Only a created folder leaves a path to discard.
    if (!folder.isEmpty()) TemporaryDownloads().Discard(path);
    CloseAfterUpdate = false;
    DesktopServices::PlaySoundFile(options.ErrorWav);
    return;
  }
  temp.close();
  file->LocalFileName = path;

  TThreadedFTPClient* c = m_client.get();
  c->Endpoint = file->Endpoint;
  // What the user trusted once here or in the explorer holds for every update.
  for (const QString& fingerprint : file->TrustedFingerprints) {
    if (!c->TrustedFingerprints.contains(fingerprint)) c->TrustedFingerprints << fingerprint;
  }
  // HostDirName ends in "/", so plain joining gives the full remote path: "/www/" + "index.html".
  c->HostFileName = file->HostDirName + file->FileName;
  c->LocalFileName = file->LocalFileName;
  c->TransferType = file->TransferType;
  c->ResumeTransfer = false;
  c->IfExists = TTargetExistsChoice::Overwrite;  // the update replaces the file it was read from
  c->LoginRetry = file->LoginRetry;
  c->ReloginDelay = file->ReloginDelay;
  c->Timeout = options.Timeout;
  c->VerifyHashes = options.VerifyHashes;
  // Set before Connect because the done handlers read it and reset it to null.
  UpdatingFile = file;
  c->Connect();
  Actions->UpdateActions();
}

// On success the upload follows on the same connection. On any other result the temporary copy is
// discarded, a pending close is dropped, and Quit is sent unless the connection was aborted.
void TOnlineEditorForm::FTPClientConnectDone() {
  TThreadedFTPClient* c = m_client.get();
  if (c->LastResult == ftpResultOk) {
    c->UploadFile();
    return;
  }
  if (UpdatingFile != nullptr) TemporaryDownloads().Discard(UpdatingFile->LocalFileName);
  UpdatingFile = nullptr;
  CloseAfterUpdate = false;
  DesktopServices::PlaySoundFile(GlobalOptions().ErrorWav);
  if (c->LastResult != ftpResultAborted) c->Quit();
  Actions->UpdateActions();
}

// UpdatingFile and CloseAfterUpdate are reset before anything else, from local copies. The
// temporary copy is discarded whether the upload succeeded or not.
void TOnlineEditorForm::FTPClientUploadFileDone() {
  TThreadedFTPClient* c = m_client.get();
  TRemoteEditFile* file = UpdatingFile;
  UpdatingFile = nullptr;
  const bool closeAfter = CloseAfterUpdate;
  CloseAfterUpdate = false;
  if (file != nullptr) TemporaryDownloads().Discard(file->LocalFileName);
  if (c->LastResult != ftpResultOk) {
    DesktopServices::PlaySoundFile(GlobalOptions().ErrorWav);
  } else {
    DesktopServices::PlaySoundFile(GlobalOptions().TransferDoneWav);
    if (file != nullptr) {
      const auto it = std::find_if(m_files.begin(), m_files.end(),
                                   [file](const auto& f) { return f.get() == file; });
      // m_files is kept in tab order, so the position found is also the tab index.
      const int index = static_cast<int>(it - m_files.begin());
      // Only what was written is saved: edits made while the upload ran keep the star.
      const bool saved = FileBytes(file) == m_updatingBytes;
      if (saved) {
        // WithDocument is needed because the uploaded file may not be the document shown in the
        // editor.
        WithDocument(file, [this] { Editor->setModified(false); });
        TabControl->setTabText(index, EscapedControls(file->FileName));
      }
      if (closeAfter && saved) {
        RemoveTab(index);
      } else {
        UpdateCaptions();
        UpdateEditorStatus();
      }
    }
  }
  // Emptied so the next update starts from its own snapshot.
  m_updatingBytes.clear();
  if (c->LastResult != ftpResultAborted) c->Quit();
  Actions->UpdateActions();
}

// Works on the current tab only, and an unmodified document closes at once. Yes starts an update
// and leaves the close to FTPClientUploadFileDone, No closes and drops the edits, and Cancel or
// Escape keeps everything.
void TOnlineEditorForm::FileCloseActionExecute() {
  TRemoteEditFile* file = CurrentFile();
  if (file == nullptr) return;
  if (Editor->isModified()) {
    QMessageBox box(QMessageBox::Question, tr("Online Editor"),
                    tr("%1%2%3 has been changed.\r\nDo you want to update?")
                        .arg(file->Endpoint.Host, file->HostDirName, file->FileName),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Yes);
    const int answer = box.exec();
    if (answer == QMessageBox::Cancel || answer == QMessageBox::Escape) return;
    if (answer == QMessageBox::Yes) {
      // The tab closes once the upload has succeeded.
      CloseAfterUpdate = true;
      Update(file);
      return;
    }
  }
  RemoveTab(TabControl->currentIndex());
}

// DisplayLogLine writes the line to the log and hands the state text to the lambda. "Idle" shows
// the idle icon and any other state the transfer icon.
void TOnlineEditorForm::FTPClientDisplay(const QString& line) {
  DisplayLogLine(line, *LogDisp, [this](const QString& text) {
    ConnectionPanels[5]->setText(text);
    const QIcon icon =
        text == QLatin1String("Idle")
            ? ActionIcon(QStringLiteral("network-idle"), QStyle::SP_DriveNetIcon)
            : ActionIcon(QStringLiteral("network-transmit-receive"), QStyle::SP_BrowserReload);
    ConnectionImage->setPixmap(icon.pixmap(16, 16));
  });
}

// Panels 0 to 4 get size, position, rate, time left and done, with the total taken from the
// client's FileSize.
void TOnlineEditorForm::FTPClientTransferStatus(qint64 position, qint64 transfered,
                                                double elapsed) {
  const TTransferProgressTexts texts =
      TransferProgressTexts(m_client->FileSize, position, transfered, elapsed);
  ConnectionPanels[0]->setText(texts.Size);
  ConnectionPanels[1]->setText(texts.Position);
  ConnectionPanels[2]->setText(texts.Rate);
  ConnectionPanels[3]->setText(texts.TimeLeft);
  ConnectionPanels[4]->setText(texts.Done);
}
