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
  context.TrustedFingerprints = m_connection.TrustedFingerprints;
  context.TimeoutSeconds = m_connection.Timeout;
  // The FTP session takes its endpoint from the engine's settings at every login.
  if (protocol != TRemoteProtocol::Ftp) context.Endpoint = m_connection.Endpoint;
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
      if (m_current == nullptr) Inform([this] { m_owner->m_connected = false; });
    };
  }
}

void TFTPClientThread::Display(const QString& line) {
  Inform([this, line] {
    if (m_owner->OnDisplay) m_owner->OnDisplay(m_owner, line);
  });
}

void TFTPClientThread::Post(TClientRequest request) {
  // Shared, as the posted call must be copyable; the worker holds the only other reference
  // while the request runs.
  auto shared = std::make_shared<TClientRequest>(std::move(request));
  const int kind = shared->Kind;
  PostRequest(kind, [this, shared] { RunRequest(shared); });
}

void TFTPClientThread::RequestEscaped(int request, const QString& what) {
  // Whatever went wrong, the caller still gets its done event: the request failed.
  if (m_current == nullptr || m_current->Kind != request) return;
  Fail(what);
  Display(QStringLiteral("! ") + what);
  FinishRequest(*m_current);
}

void TFTPClientThread::ConfigureEngine() {
  // A request that has to log in again (the server closed the connection) goes the way the
  // endpoint says now; an open connection keeps the way it was opened.
  if (!m_session->Engine().Connected) ApplyEndpoint(m_session->Engine(), m_connection.Endpoint);
  m_session->Engine().InactivityTimeout = m_connection.Timeout;
  m_session->Engine().MaxListingBytes = qint64(m_connection.MaxListingMiB) * 1024 * 1024;
  m_session->VerifyHashes = m_connection.VerifyHashes;
}

void TFTPClientThread::RunRequest(const std::shared_ptr<TClientRequest>& request) {
  m_current = request;
  m_connection = request->Connection;
  if (m_session != nullptr) ConfigureEngine();
  m_walkError.clear();
  std::visit(
      [this](auto& body) {
        Display(body.StatusLine());
        Step(body);
      },
      request->Body);
  FinishRequest(*request);
}

void TFTPClientThread::FinishRequest(TClientRequest& request) {
  TThreadedFTPClient* o = m_owner;
  const quint8 result = m_outcome.Result;
  const QString error = m_outcome.Error;
  const bool rejected = Session().LoginRejected();
  const TConnectFailure failure = Session().ConnectFailure();
  const QString address = Session().PeerAddress();
  const bool throughProxy = Session().ThroughProxy();
  QString folder = Session().CurrentFolder();
  QStringList replyLines;
  bool connected = Session().LoggedIn();
  TConnectionSecurity security = Session().Security();
  if (m_session != nullptr) {
    const TFtpClientEx& engine = m_session->Engine();
    folder = engine.DirResult;
    replyLines = engine.ReplyLines;
    connected = engine.Connected;
  }
  const TFTPNotifyEvent TThreadedFTPClient::*event = request.DoneEvent;
  // One hand-over publishes every result and runs the handler; the request's own results are
  // retired after it unless the handler has started the next request, whose inputs the
  // owner's properties now are.
  Sync([&] {
    o->LastResult = result;
    o->LastError = error;
    o->LoginRejected = rejected;
    o->ConnectFailure = failure;
    o->SystemType = m_systemType;
    o->ResumeSupported = m_resumeSupported;
    o->FailedFiles.clear();
    o->m_serverAddress = address;
    o->m_serverFolder = folder;
    o->LastReplyLines = replyLines;
    o->m_connected = connected;
    o->m_throughProxy = throughProxy;
    std::visit(
        [o](auto& body) {
          if constexpr (requires { body.Publish(*o); }) body.Publish(*o);
        },
        request.Body);
    o->SetSecurity(security);
    o->Busy = false;
    const quint64 serial = o->m_requestSerial;
    if (event != nullptr) {
      // Copied first: a handler may replace itself before the next request.
      const TFTPNotifyEvent handler = o->*event;
      if (handler) handler(o);
    }
    if (o->m_requestSerial == serial) {
      std::visit(
          [o](auto& body) {
            if constexpr (requires { body.Retire(*o); }) body.Retire(*o);
          },
          request.Body);
    }
    if (!o->Busy) o->BecameIdle();
  });
  Display(QStringLiteral("% Idle"));
  m_current.reset();
}
