#include "core/client/FTPClientThread.h"

#include "core/client/EngineEndpoint.h"
#include "core/client/RemoteSessionFactory.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/ftp/FtpClientEx.h"

TFTPClientThread::TFTPClientThread(TThreadedFTPClient* owner)
    : TEngineWorker(rqAbort), m_owner(owner) {}

TFTPClientThread::~TFTPClientThread() = default;

void TFTPClientThread::run() {
  MakeSession(TRemoteProtocol::Ftp);
  m_owner->ThreadReady = true;
  SignalReady();
  RunLoop();
  m_session = nullptr;
  m_remote.reset();
  m_owner->ThreadReady = false;
}

void TFTPClientThread::MakeSession(TRemoteProtocol protocol) {
  m_session = nullptr;
  m_remote.reset();
  TSessionContext context;
  context.Worker = this;
  context.Outcome = &m_outcome;
  context.Display = [this](const QString& line) { Display(line); };
  context.AskCertificate = [this](const TCertificateInfo& info) {
    // Already on the owner's thread: the session asks inside its hand-over.
    TCertificateAnswer answer = TCertificateAnswer::Cancel;
    if (m_owner->OnCertificateQuestion) m_owner->OnCertificateQuestion(m_owner, info, answer);
    return answer;
  };
  context.AskHostKey = [this](const THostKeyInfo& key) { return AskHostKey(key); };
  context.AskLoginAnswer = [this](const TSftpPrompt& prompt, QString& answer) {
    return PromptSsh(prompt, answer);
  };
  context.TrustedFingerprints = m_in.TrustedFingerprints;
  // The FTP session takes its endpoint from the engine's settings at every login.
  if (protocol != TRemoteProtocol::Ftp) context.Endpoint = m_in.Endpoint;
  m_remote = MakeRemoteSession(protocol, context);
  m_session = dynamic_cast<TFtpSession*>(m_remote.get());
  m_remote->Progress = [this](qint64 position, qint64 transferred, double elapsed) {
    TProgress progress{position, transferred, elapsed, {}, {}};
    if (m_session != nullptr) {
      progress.RemoteFile = m_session->Engine().HostFileName;
      progress.LocalFile = m_session->Engine().LocalFileName();
    } else {
      progress.RemoteFile = m_transferRemote;
      progress.LocalFile = m_transferLocal;
    }
    InformProgress(progress, [this](const TProgress& p) {
      m_owner->m_currentRemoteFile = p.RemoteFile;
      m_owner->m_currentLocalFile = p.LocalFile;
      if (m_owner->OnTransferStatus)
        m_owner->OnTransferStatus(m_owner, p.Position, p.Transferred, p.Elapsed);
    });
  };
  // A server that hangs up between requests: the owner learns it without waiting for the
  // next request (a request's own close is published with its done event).
  if (m_session != nullptr) {
    m_session->Engine().OnSessionClosed = [this](TCustomFtpClientEx*, int) {
      if (m_currentRequest == 0) Inform([this] { m_owner->m_connected = false; });
    };
  }
}

void TFTPClientThread::Display(const QString& line) {
  Inform([this, line] {
    if (m_owner->OnDisplay) m_owner->OnDisplay(m_owner, line);
  });
}

void TFTPClientThread::Dispatch(int request) {
  if (request < rqConnect || request > rqKeepAlive) return;
  RunRequest(request);
}

void TFTPClientThread::RequestEscaped(int request, const QString& what) {
  // Whatever went wrong, the caller still gets its done event: the request failed.
  if (m_currentRequest != request) return;
  Fail(what);
  Display(QStringLiteral("! ") + what);
  FinishRequest(request);
}

namespace {

QString StatusLine(int request) {
  switch (request) {
    case rqConnect:
      return QStringLiteral("% Connecting");
    case rqChangeFolder:
      return QStringLiteral("% Changing Path");
    case rqGetFolder:
      return QStringLiteral("% Getting Path");
    case rqGetListItems:
      return QStringLiteral("% Listing");
    case rqRename:
      return QStringLiteral("% Renaming");
    case rqRemove:
      return QStringLiteral("% Removing");
    case rqDownloadFile:
    case rqDownloads:
      return QStringLiteral("% Downloading");
    case rqUploadFile:
    case rqUploads:
      return QStringLiteral("% Uploading");
    case rqMakeFolder:
      return QStringLiteral("% Making Folder");
    case rqQuit:
      return QStringLiteral("% Quiting");
    case rqChangePerms:
    case rqChangePermsRecursive:
      return QStringLiteral("% Changing Permission");
    case rqUppercase:
      return QStringLiteral("% Uppercasing");
    case rqLowercase:
      return QStringLiteral("% Lowercasing");
    case rqQuote:
      return QStringLiteral("% Quoting");
    case rqMove:
      return QStringLiteral("% Moving");
    case rqKeepAlive:
      return QStringLiteral("% Keeping the connection alive");
    default:
      return QString();
  }
}

TFTPNotifyEvent TThreadedFTPClient::*DoneEventOf(int request) {
  switch (request) {
    case rqConnect:
      return &TThreadedFTPClient::OnConnectDone;
    case rqChangeFolder:
      return &TThreadedFTPClient::OnChangeFolderDone;
    case rqGetFolder:
      return &TThreadedFTPClient::OnGetFolderDone;
    case rqGetListItems:
      return &TThreadedFTPClient::OnGetListItemsDone;
    case rqRename:
      return &TThreadedFTPClient::OnRenameDone;
    case rqRemove:
      return &TThreadedFTPClient::OnRemoveDone;
    case rqDownloadFile:
      return &TThreadedFTPClient::OnDownloadFileDone;
    case rqUploadFile:
      return &TThreadedFTPClient::OnUploadFileDone;
    case rqMakeFolder:
      return &TThreadedFTPClient::OnMakeFolderDone;
    case rqDownloads:
      return &TThreadedFTPClient::OnDownloadsDone;
    case rqUploads:
      return &TThreadedFTPClient::OnUploadsDone;
    case rqQuit:
      return &TThreadedFTPClient::OnQuitDone;
    case rqChangePerms:
    case rqChangePermsRecursive:
      return &TThreadedFTPClient::OnChangePermsDone;
    case rqUppercase:
      return &TThreadedFTPClient::OnUppercaseDone;
    case rqLowercase:
      return &TThreadedFTPClient::OnLowercaseDone;
    case rqQuote:
      return &TThreadedFTPClient::OnQuoteDone;
    case rqMove:
      return &TThreadedFTPClient::OnMoveDone;
    default:
      return nullptr;
  }
}

// The batch requests report the names that remained; the others leave the lists alone.
bool KeepsNames(int request) {
  switch (request) {
    case rqRemove:
    case rqChangePerms:
    case rqChangePermsRecursive:
    case rqUppercase:
    case rqLowercase:
    case rqMove:
    case rqDownloads:
    case rqUploads:
      return true;
    default:
      return false;
  }
}

bool UsesLocalNames(int request) {
  return request == rqDownloads || request == rqUploads;
}

}  // namespace

void TFTPClientThread::TakeInput() {
  m_in = *m_owner;
  if (m_session != nullptr) ConfigureEngine();
}

void TFTPClientThread::ConfigureEngine() {
  // A request that has to log in again (the server closed the connection) goes the way the
  // endpoint says now; an open connection keeps the way it was opened.
  if (!m_session->Engine().Connected) ApplyEndpoint(m_session->Engine(), m_in.Endpoint);
  m_session->Engine().InactivityTimeout = m_in.Timeout;
  m_session->Engine().MaxListingBytes = qint64(m_in.MaxListingMiB) * 1024 * 1024;
  m_session->VerifyHashes = m_in.VerifyHashes;
}

void TFTPClientThread::RunRequest(int request) {
  m_currentRequest = request;
  TakeInput();
  m_failedFiles.clear();
  m_walkError.clear();
  m_ifExists = TTargetExistsMemory(m_in.IfExists);
  Display(StatusLine(request));
  switch (request) {
    case rqConnect:
      DoConnect();
      break;
    case rqChangeFolder:
      DoChangeFolder();
      break;
    case rqGetFolder:
      DoGetFolder();
      break;
    case rqGetListItems:
      DoGetListItems();
      break;
    case rqRename:
      DoRename();
      break;
    case rqRemove:
      DoRemove();
      break;
    case rqDownloadFile:
      DoDownloadFile();
      break;
    case rqUploadFile:
      DoUploadFile();
      break;
    case rqMakeFolder:
      DoMakeFolder();
      break;
    case rqDownloads:
      DoDownloads();
      break;
    case rqUploads:
      DoUploads();
      break;
    case rqQuit:
      DoQuit();
      break;
    case rqChangePerms:
      DoChangePerms(false);
      break;
    case rqChangePermsRecursive:
      DoChangePerms(true);
      break;
    case rqUppercase:
    case rqLowercase:
    case rqMove:
      DoRenameEach(request);
      break;
    case rqQuote:
      DoQuote();
      break;
    case rqKeepAlive:
      DoKeepAlive();
      break;
    default:
      break;
  }
  FinishRequest(request);
}

void TFTPClientThread::FinishRequest(int request) {
  TThreadedFTPClient* o = m_owner;
  const quint8 result = m_outcome.Result;
  const QString error = m_outcome.Error;
  const bool rejected = Session().LoginRejected();
  const TConnectFailure failure = Session().ConnectFailure();
  QString address;
  QString folder = Session().CurrentFolder();
  QStringList replyLines;
  bool connected = Session().LoggedIn();
  bool throughProxy = false;
  TConnectionSecurity security = Session().Security();
  if (m_session != nullptr) {
    const TFtpClientEx& engine = m_session->Engine();
    address = engine.ResolvedAddr;
    folder = engine.DirResult;
    replyLines = engine.ReplyLines;
    connected = engine.Connected;
    throughProxy = engine.ConnectionType() != ftpDirect;
  }
  TFTPNotifyEvent TThreadedFTPClient::*event = DoneEventOf(request);
  // One hand-over publishes every result and runs the handler; the lists are cleared after
  // it unless the handler has started the next request, whose names they now are.
  Sync([&] {
    o->LastResult = result;
    o->LastError = error;
    o->LoginRejected = rejected;
    o->ConnectFailure = failure;
    o->SystemType = m_systemType;
    o->ResumeSupported = m_resumeSupported;
    o->FailedFiles = m_failedFiles;
    o->m_serverAddress = address;
    o->m_serverFolder = folder;
    o->LastReplyLines = replyLines;
    o->m_connected = connected;
    o->m_throughProxy = throughProxy;
    if (KeepsNames(request)) {
      o->HostFileNames = m_in.HostFileNames;
      if (UsesLocalNames(request)) o->LocalFileNames = m_in.LocalFileNames;
    }
    o->SetSecurity(security);
    o->Busy = false;
    const quint64 serial = o->m_requestSerial;
    if (event != nullptr) {
      // Copied first: a handler may replace itself before the next request.
      const TFTPNotifyEvent handler = o->*event;
      if (handler) handler(o);
    }
    if (KeepsNames(request) && o->m_requestSerial == serial) {
      o->HostFileNames.Clear();
      if (UsesLocalNames(request)) o->LocalFileNames.Clear();
    }
    if (!o->Busy) o->BecameIdle();
  });
  m_in.HostFileNames.Clear();
  m_in.LocalFileNames.Clear();
  m_in.ListItems = nullptr;
  Display(QStringLiteral("% Idle"));
  m_currentRequest = 0;
}
