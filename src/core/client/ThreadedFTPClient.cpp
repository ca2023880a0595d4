/*
 * Drives FTP requests from the owner's thread through a TFTPClientThread worker. Each request
 * method snapshots the properties into a TClientRequest that carries its kind and the member
 * pointer of its done event, marks the client Busy and posts the request to the worker.
 * StartThread creates that worker, and requests are posted only while one exists. When the current
 * worker ends, ThreadEnded marks the connection closed and reports the change through SetSecurity
 * and OnEndThread. A single-shot timer started at idle posts a keep-alive request if the client is
 * still idle when it fires.
 */
#include <QCoreApplication>

#include "core/client/ThreadedFTPClient.h"

#include <QThread>

#include "core/client/ClientRequests.h"
#include "core/client/FTPClientThread.h"

TThreadedFTPClient::TThreadedFTPClient(QObject* parent) : QObject(parent) {
  // Fires once per idle period; BecameIdle arms it again and Request stops it.
  m_keepAlive.setSingleShot(true);
  connect(&m_keepAlive, &QTimer::timeout, this, [this] { KeepAliveDue(); });
}

TThreadedFTPClient::~TThreadedFTPClient() {
  // A worker must never outlive its owner: it would hand events to a freed object. Cut it
  // off, abort what runs, and wait for it to unwind (it hands nothing over any more).
  if (m_thread != nullptr) {
    TFTPClientThread* thread = m_thread;
    // Cleared first, so anything that checks HasThread or m_thread from here on sees no worker.
    m_thread = nullptr;
    // Without this, ThreadEnded would run against an object being destroyed and would deleteLater
    // a worker that is deleted below.
    thread->OnEnded = nullptr;
    thread->Detach();
    OnDisplay = nullptr;
    OnTransferStatus = nullptr;
    OnAuthenticate = nullptr;
    OnCertificateQuestion = nullptr;
    OnTargetExists = nullptr;
    OnSecurityChanged = nullptr;
    // DoneEvents lists every done handler, so one loop clears them all.
    for (auto event : DoneEvents()) this->*event = nullptr;
    // The flag goes before the message, for the reason given in Abort.
    thread->AbortRequested = true;
    thread->PostRequest(rqAbort);
    thread->PostQuit();
    // The worker may be blocked in a hand-over to this thread right now: keep serving
    // those (they find nothing to call any more) while waiting for it to end.
    while (!thread->wait(10)) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The worker has ended by now, so it is deleted at once.
    thread->Joined();
    delete thread;
  }
}

// Built once. A done event missing from this list stays set in the destructor and is skipped by
// callers that iterate the list.
const QList<TFTPNotifyEvent TThreadedFTPClient::*>& TThreadedFTPClient::DoneEvents() {
  static const QList<TFTPNotifyEvent TThreadedFTPClient::*> events{
      &TThreadedFTPClient::OnConnectDone,      &TThreadedFTPClient::OnChangeFolderDone,
      &TThreadedFTPClient::OnGetFolderDone,    &TThreadedFTPClient::OnGetListItemsDone,
      &TThreadedFTPClient::OnRenameDone,       &TThreadedFTPClient::OnRemoveDone,
      &TThreadedFTPClient::OnDownloadFileDone, &TThreadedFTPClient::OnUploadFileDone,
      &TThreadedFTPClient::OnMakeFolderDone,   &TThreadedFTPClient::OnDownloadsDone,
      &TThreadedFTPClient::OnUploadsDone,      &TThreadedFTPClient::OnQuitDone,
      &TThreadedFTPClient::OnChangePermsDone,  &TThreadedFTPClient::OnUppercaseDone,
      &TThreadedFTPClient::OnLowercaseDone,    &TThreadedFTPClient::OnQuoteDone,
      &TThreadedFTPClient::OnMoveDone};
  return events;
}

void TThreadedFTPClient::StartThread() {
  // StopThread only posts a quit, so the old worker ends later; its ThreadEnded then finds
  // m_thread pointing at the new worker and leaves it alone.
  if (m_thread != nullptr) StopThread();
  auto* thread = new TFTPClientThread(this);
  m_thread = thread;
  // The lambda captures the worker itself, so ThreadEnded can tell an old worker's end from the
  // current one's.
  thread->OnEnded = [this, thread] { ThreadEnded(thread); };
  // Reset so readiness left over from an earlier worker does not carry over.
  ThreadReady = false;
  thread->StartAndWaitReady(QThread::LowestPriority);
}

void TThreadedFTPClient::ThreadEnded(TFTPClientThread* thread) {
  if (m_thread == thread) m_thread = nullptr;
  thread->Joined();
  // deleteLater rather than delete: this runs inside the worker's own OnEnded callback, so the
  // object must outlive the call.
  thread->deleteLater();
  // Only the current worker's end marks the client disconnected; a replaced worker's end only
  // frees it.
  if (m_thread == nullptr) {
    m_connected = false;
    // Only the Connection field is carried over; every other field takes its default, which stands
    // for a closed connection.
    TConnectionSecurity closed;
    closed.Connection = m_security.Connection;
    SetSecurity(closed);
  }
  // Runs for every worker that ends, old or current.
  if (OnEndThread) OnEndThread(this);
}

void TThreadedFTPClient::SetSecurity(const TConnectionSecurity& security) {
  // The equality check keeps a repeated publication of the same state from firing
  // OnSecurityChanged.
  if (security == m_security) return;
  m_security = security;
  // Copied first: the handler may replace itself.
  if (const TFTPNotifyEvent handler = OnSecurityChanged) handler(this);
}

void TThreadedFTPClient::StopThread() {
  if (m_thread != nullptr) m_thread->PostQuit();
  // Busy drops at once, even though the worker may still be finishing its request.
  Busy = false;
}

void TThreadedFTPClient::Abort() {
  // Nothing is sent when idle, so no abort can linger into the next request.
  if (!Busy || m_thread == nullptr) return;
  // The flag first: set after the message, it could outlive an abort the message already
  // carried out and abort the next request.
  m_thread->AbortRequested = true;
  m_thread->PostRequest(rqAbort);
}

void TThreadedFTPClient::PostRequest(int request) {
  if (m_thread != nullptr) m_thread->PostRequest(request);
}

bool TThreadedFTPClient::IsTransfer(int request) {
  return request == rqDownloadFile || request == rqUploadFile || request == rqDownloads ||
         request == rqUploads;
}

void TThreadedFTPClient::Request(TClientRequest request) {
  // Stopped so a keep-alive cannot fire while a request runs.
  m_keepAlive.stop();
  ++m_requestSerial;
  m_busyRequest = request.Kind;
  // Set before the post, so Abort and BusyRequest see the request from this moment on.
  Busy = true;
  if (m_thread != nullptr) m_thread->Post(std::move(request));
}

namespace {

using TDoneEvent = TFTPNotifyEvent TThreadedFTPClient::*;

TClientRequest Made(int kind, TDoneEvent done, const TFTPClientProperties& properties,
                    TClientRequestBody body) {
  // Connect, for example, becomes {rqConnect, &OnConnectDone, a snapshot of the connection
  // properties, TConnectRequest{InitialFolder}}.
  return TClientRequest{kind, done, TClientConnection::From(properties), std::move(body)};
}

}  // namespace

void TThreadedFTPClient::Connect() {
  Request(
      Made(rqConnect, &TThreadedFTPClient::OnConnectDone, *this, TConnectRequest{InitialFolder}));
}

void TThreadedFTPClient::ChangeFolder() {
  Request(Made(rqChangeFolder, &TThreadedFTPClient::OnChangeFolderDone, *this,
               TChangeFolderRequest{HostDirName}));
}

void TThreadedFTPClient::GetFolder() {
  Request(Made(rqGetFolder, &TThreadedFTPClient::OnGetFolderDone, *this, TGetFolderRequest{}));
}

void TThreadedFTPClient::GetListItems() {
  Request(Made(rqGetListItems, &TThreadedFTPClient::OnGetListItemsDone, *this,
               TListRequest(HostDirName, ListItems)));
}

void TThreadedFTPClient::Rename() {
  Request(Made(rqRename, &TThreadedFTPClient::OnRenameDone, *this,
               TRenameRequest{HostFileName, LocalFileName}));
}

void TThreadedFTPClient::Remove() {
  Request(Made(rqRemove, &TThreadedFTPClient::OnRemoveDone, *this,
               TRemoveRequest{HostDirName, HostFileNames}));
}

void TThreadedFTPClient::DownloadFile() {
  // Transfer requests also carry TTransferPart::From(*this), the transfer settings taken at this
  // moment.
  Request(Made(rqDownloadFile, &TThreadedFTPClient::OnDownloadFileDone, *this,
               TDownloadFileRequest{{HostFileName, LocalFileName, TTransferPart::From(*this)}}));
}

void TThreadedFTPClient::UploadFile() {
  Request(Made(rqUploadFile, &TThreadedFTPClient::OnUploadFileDone, *this,
               TUploadFileRequest{{HostFileName, LocalFileName, TTransferPart::From(*this)}}));
}

void TThreadedFTPClient::MakeFolder() {
  Request(Made(rqMakeFolder, &TThreadedFTPClient::OnMakeFolderDone, *this,
               TMakeFolderRequest{HostFileName}));
}

void TThreadedFTPClient::Downloads() {
  Request(Made(rqDownloads, &TThreadedFTPClient::OnDownloadsDone, *this,
               TDownloadsRequest{{HostFileNames, LocalFileNames, TTransferPart::From(*this)}}));
}

void TThreadedFTPClient::Uploads() {
  Request(Made(rqUploads, &TThreadedFTPClient::OnUploadsDone, *this,
               TUploadsRequest{{HostFileNames, LocalFileNames, TTransferPart::From(*this)}}));
}

void TThreadedFTPClient::Quit() {
  Request(Made(rqQuit, &TThreadedFTPClient::OnQuitDone, *this, TQuitRequest{}));
}

void TThreadedFTPClient::ChangePerms() {
  Request(Made(rqChangePerms, &TThreadedFTPClient::OnChangePermsDone, *this,
               TChangePermsRequest{HostDirName, HostFileNames, LocalFileName, false}));
}

void TThreadedFTPClient::ChangePermsRecursive() {
  // Shares OnChangePermsDone with ChangePerms; only the final flag differs.
  Request(Made(rqChangePermsRecursive, &TThreadedFTPClient::OnChangePermsDone, *this,
               TChangePermsRequest{HostDirName, HostFileNames, LocalFileName, true}));
}

void TThreadedFTPClient::Uppercase() {
  Request(Made(
      rqUppercase, &TThreadedFTPClient::OnUppercaseDone, *this,
      TRenameEachRequest{TRenameEachRequest::TWay::Uppercase, HostDirName, HostFileNames, {}}));
}

void TThreadedFTPClient::Lowercase() {
  Request(Made(
      rqLowercase, &TThreadedFTPClient::OnLowercaseDone, *this,
      TRenameEachRequest{TRenameEachRequest::TWay::Lowercase, HostDirName, HostFileNames, {}}));
}

void TThreadedFTPClient::Move() {
  Request(Made(rqMove, &TThreadedFTPClient::OnMoveDone, *this,
               TRenameEachRequest{TRenameEachRequest::TWay::Move, HostDirName, HostFileNames,
                                  LocalDirName}));
}

void TThreadedFTPClient::Quote() {
  Request(Made(rqQuote, &TThreadedFTPClient::OnQuoteDone, *this, TQuoteRequest{LocalFileName}));
}

void TThreadedFTPClient::BecameIdle() {
  // Capped at 86400 s so the milliseconds fit in an int: 100000 s becomes 86,400,000 ms, whereas
  // 3,000,000 s would overflow.
  if (KeepAliveSeconds > 0) m_keepAlive.start(qMin(KeepAliveSeconds, 86400) * 1000);
}

void TThreadedFTPClient::KeepAliveDue() {
  // Checked again because a request may have started, the worker may have ended, or the setting
  // may have changed after the timer was armed. The request goes through Request, so Busy is set
  // and the timer stays stopped until the client is idle again.
  if (Busy || m_thread == nullptr || KeepAliveSeconds <= 0) return;
  // The client's own: no done event.
  Request(Made(rqKeepAlive, nullptr, *this, TKeepAliveRequest{}));
}
