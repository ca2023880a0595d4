// Connecting, logging in and reconnecting.
#include <QScopeGuard>

#include "core/client/EngineEndpoint.h"
#include "core/client/FTPClientThread.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/ftp/FtpClientEx.h"
#include "core/sftp/SftpSession.h"

void TFTPClientThread::Step(TConnectRequest& request) {
  const TRemoteProtocol protocol = m_connection.Endpoint.Protocol;
  // Other protocols take their endpoint and trusted keys when made, and logging in again
  // (Reconnect) starts on a new connection anyway.
  if (protocol != Session().Protocol() || protocol != TRemoteProtocol::Ftp) MakeSession(protocol);
  // What the windows may offer follows the session's protocol, whether or not the login works
  // (an FTP server's extras are known only after it).
  const auto publishOffers = qScopeGuard([this] {
    quint32 offers = 0;
    for (const TSessionFeature feature :
         {TSessionFeature::RawCommand, TSessionFeature::TextMode, TSessionFeature::ServerToServer,
          TSessionFeature::SetFileTime, TSessionFeature::Checksums}) {
      if (Session().Offers(feature)) offers |= TThreadedFTPClient::FeatureBit(feature);
    }
    TThreadedFTPClient* o = m_owner;
    Inform([o, offers] { o->m_offers = offers; });
  });
  if (m_session != nullptr) {
    TFtpClientEx& e = m_session->Engine();
    if (e.Connected) e.Abort();
    ApplyEndpoint(e, m_connection.Endpoint);
    m_session->TrustedFingerprints << m_connection.TrustedFingerprints;
    ConfigureEngine();
  }
  TSessionLoginPolicy policy;
  policy.Attempts = m_connection.LoginRetry;
  policy.RetryDelay = m_connection.ReloginDelay;
  policy.Prompt = [this](TFTPAuthenticate kind) { return Prompt(kind); };
  m_loginCanceled = false;
  if (Session().Login(policy) != ftpResultOk) {
    // As on FTP, a question the user canceled ends the connect as aborted.
    if (m_loginCanceled && m_outcome.Result == ftpResultFailed) {
      m_outcome.Result = ftpResultAborted;
      m_outcome.Error = QStringLiteral("! Login canceled.");
    }
    return;
  }
  // Other protocols tell what they are at login and read from any offset.
  m_systemType = Session().SystemType();
  m_resumeSupported = true;
  if (m_session != nullptr && !LearnFtpServer(*m_session)) return;

  if (!request.InitialFolder.isEmpty() &&
      Session().ChangeFolder(request.InitialFolder) == ftpResultAborted)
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
  if (cancel) {
    const QString line = QStringLiteral("! Login canceled.");
    Display(line);
    m_outcome.Result = ftpResultAborted;
    m_outcome.Error = line;
    if (m_session != nullptr) m_session->Engine().Abort();
    return false;
  }
  if (kind == ftpAuthUserName) {
    m_connection.Endpoint.User = need;
    if (m_session != nullptr) m_session->Engine().UserName = need;
  } else {
    m_connection.Endpoint.Password = need;
    if (m_session != nullptr) m_session->Engine().PassWord = need;
  }
  return true;
}

bool TFTPClientThread::PromptSsh(const TSftpPrompt& prompt, QString& answer) {
  const bool password = prompt.Kind == TSftpPrompt::TKind::Password ||
                        (prompt.Kind == TSftpPrompt::TKind::KeyboardInteractive && !prompt.Echo &&
                         prompt.Question.contains(QLatin1String("password"), Qt::CaseInsensitive));
  TLoginQuestion question;
  switch (prompt.Kind) {
    case TSftpPrompt::TKind::Password:
      question.Kind = TLoginQuestion::TKind::Password;
      break;
    case TSftpPrompt::TKind::KeyboardInteractive:
      question.Kind = TLoginQuestion::TKind::KeyboardInteractive;
      break;
    case TSftpPrompt::TKind::Passphrase:
      question.Kind = TLoginQuestion::TKind::Passphrase;
      break;
  }
  question.Host = prompt.Host;
  question.User = prompt.User;
  question.Name = prompt.Name;
  question.Instruction = prompt.Instruction;
  question.Question = prompt.Question;
  question.Echo = prompt.Echo;
  question.KeyFile = prompt.KeyFile;
  TThreadedFTPClient* o = m_owner;
  bool asked = false;
  bool cancel = false;
  QString given;
  Sync([o, &question, &given, &asked, &cancel, password] {
    if (!o->OnLoginQuestion) return;
    asked = true;
    o->OnLoginQuestion(o, question, given, cancel);
    // Kept like FTP's password, so later logins do not ask again.
    if (!cancel && password) o->Endpoint.Password = given;
  });
  if (asked) {
    if (cancel && prompt.Kind == TSftpPrompt::TKind::Passphrase) {
      // Only that key is given up: the login goes on with the other ways it has.
      Display(QStringLiteral("~ The key is passed over without its passphrase."));
      return false;
    }
    if (cancel) {
      Display(QStringLiteral("! Login canceled."));
      m_loginCanceled = true;
      return false;
    }
    if (password) m_connection.Endpoint.Password = given;
    answer = given;
    return true;
  }
  // Without the richer question: a key's passphrase is left to the agent, so that key is
  // passed over; the rest is asked as the password.
  if (prompt.Kind == TSftpPrompt::TKind::Passphrase) return false;
  if (password) {
    if (!Prompt(ftpAuthPassword)) {
      m_loginCanceled = true;
      return false;
    }
    answer = m_connection.Endpoint.Password;
    return true;
  }
  // Any other answer (a one-time code) holds for this question only.
  Sync([o, &answer, &cancel] {
    if (o->OnAuthenticate) o->OnAuthenticate(o, ftpAuthPassword, answer, cancel);
  });
  if (cancel) {
    Display(QStringLiteral("! Login canceled."));
    m_loginCanceled = true;
  }
  return !cancel;
}

TCertificateAnswer TFTPClientThread::AskHostKey(const THostKeyInfo& key) {
  TCertificateAnswer answer = TCertificateAnswer::Cancel;
  TThreadedFTPClient* o = m_owner;
  Sync([o, &key, &answer] {
    if (o->OnHostKeyQuestion) o->OnHostKeyQuestion(o, key, answer);
  });
  return answer;
}

void TFTPClientThread::EnsureConnected() {
  if (Session().LoggedIn()) {
    m_outcome.Result = ftpResultOk;
    return;
  }
  Display(QStringLiteral("~ Connection closed. Reconnecting..."));
  Session().Reconnect(m_connection.LoginRetry, m_connection.ReloginDelay);
}
