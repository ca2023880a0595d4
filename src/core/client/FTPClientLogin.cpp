// Connecting, logging in and reconnecting.
#include "core/client/EngineEndpoint.h"
#include "core/client/FTPClientThread.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/ftp/FtpClientEx.h"

void TFTPClientThread::DoConnect() {
  TFtpClientEx& e = m_session->Engine();
  // Logging in again (Reconnect) starts on a new connection.
  if (e.Connected) e.Abort();
  ApplyEndpoint(e, m_in.Endpoint);
  m_session->TrustedFingerprints << m_in.TrustedFingerprints;
  TSessionLoginPolicy policy;
  policy.Attempts = m_in.LoginRetry;
  policy.RetryDelay = m_in.ReloginDelay;
  policy.Prompt = [this](TFTPAuthenticate kind) { return Prompt(kind); };
  if (Session().Login(policy) != ftpResultOk) return;
  // Other protocols tell what they are at login and read from any offset.
  m_systemType = Session().SystemType();
  m_resumeSupported = true;
  if (m_session != nullptr && !LearnFtpServer(*m_session)) return;

  if (!m_in.InitialFolder.isEmpty() &&
      Session().ChangeFolder(m_in.InitialFolder) == ftpResultAborted)
    return;
  m_outcome.Result = ftpResultOk;
}

bool TFTPClientThread::LearnFtpServer(TFtpSession& ftp) {
  if (ftp.AskSystemType() == ftpResultAborted) return false;
  m_systemType = ftp.SystemType();
  if (ftp.SetType(true) == ftpResultAborted) return false;
  m_resumeSupported = false;
  if (ftp.Quote(QStringLiteral("REST 1")) == ftpResultAborted) return false;
  if (ftp.Quote(QStringLiteral("REST 0")) == ftpResultAborted) return false;
  m_resumeSupported = Result() == ftpResultOk;
  return true;
}

bool TFTPClientThread::Prompt(TFTPAuthenticate kind) {
  TThreadedFTPClient* o = m_owner;
  QString need;
  bool cancel = false;
  // The answer is kept in the component inside the hand-over, so later reconnects and
  // connects do not ask again.
  Sync([o, kind, &need, &cancel] {
    if (o->OnAuthenticate) o->OnAuthenticate(o, kind, need, cancel);
    if (cancel) return;
    if (kind == ftpAuthUserName) {
      o->Endpoint.User = need;
    } else {
      o->Endpoint.Password = need;
    }
  });
  TFtpClientEx& e = m_session->Engine();
  if (cancel) {
    const QString line = QStringLiteral("! Login canceled.");
    Display(line);
    m_outcome.Result = ftpResultAborted;
    m_outcome.Error = line;
    e.Abort();
    return false;
  }
  if (kind == ftpAuthUserName) {
    m_in.Endpoint.User = need;
    e.UserName = need;
  } else {
    m_in.Endpoint.Password = need;
    e.PassWord = need;
  }
  return true;
}

void TFTPClientThread::EnsureConnected() {
  if (Session().LoggedIn()) {
    m_outcome.Result = ftpResultOk;
    return;
  }
  Display(QStringLiteral("~ Connection closed. Reconnecting..."));
  Session().Reconnect(m_in.LoginRetry, m_in.ReloginDelay);
}
