#include "core/carrier/FTPCarrierThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "core/carrier/RelaySource.h"
#include "core/carrier/RetryPolicy.h"
#include "core/carrier/ThreadedFTPCarrier.h"
#include "core/client/EngineEndpoint.h"
#include "core/client/RemoteSessionFactory.h"
#include "core/common/ControlChars.h"
#include "core/common/SafeLocalName.h"
#include "core/common/ShellIcons.h"
#include "core/common/TransferTypeRule.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/FtpClientEx.h"
#include "core/ftp/FtpReplyResults.h"
#include "core/ftp/PartFile.h"
#include "core/sftp/SftpSession.h"

namespace {

QString LocalFolderPath(const QString& folder) {
  return folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
}

int ReplyCode(const QString& reply) {
  bool ok = false;
  const int code = reply.left(3).toInt(&ok);
  return ok ? code : 0;
}

// Where a folder link leads, as a server path resolved against the folder that lists it;
// empty when the listing did not tell.
QString LinkedFolder(const QString& folder, const TFTPListItem& entry) {
  if (entry.LinkTarget.isEmpty() || folder.isEmpty()) return QString();
  const QString target = entry.LinkTarget.startsWith(QLatin1Char('/'))
                             ? entry.LinkTarget.Text()
                             : folder + QLatin1Char('/') + entry.LinkTarget;
  return QDir::cleanPath(target);
}

// A path as one log line, its line breaks shown as \r and \n.
QString OneLine(QString path) {
  return path.replace(QLatin1Char('\r'), QLatin1String("\\r"))
      .replace(QLatin1Char('\n'), QLatin1String("\\n"))
      .replace(QChar(0), QLatin1String("\\0"));
}

// FTP commands end at a line break: a path holding one (or a NUL) would end its command early
// and send the rest as another. Empty when the path can be carried.
QString UncarriableText(const QString& path) {
  const QString reason = LineBreakReasonForLog(path);
  if (reason.isEmpty()) return QString();
  return QCoreApplication::translate("TFTPCarrierThread", "%1: %2; not carried")
      .arg(OneLine(path), reason);
}

// Gives the file at `path` the modification time `time`; empty when it took it, else why not.
QString SetModificationTime(const QString& path, const QDateTime& time) {
  QFile file(path);
  // Setting a time needs an open file, not a writable one: a read-only download gets it too.
  if (!file.open(QIODevice::ReadOnly) ||
      !file.setFileTime(time, QFileDevice::FileModificationTime)) {
    return file.errorString();
  }
  return QString();
}

// The UTC time a listing entry gives to the second, or an invalid one when it gives less or
// in the server's own clock.
QDateTime ExactListedTime(const TFTPListItem& entry) {
  if (!entry.TimeFromUtc || entry.TimePrecision != TListedTimePrecision::Second) return QDateTime();
  // The parser shows UTC times in the local zone.
  return QDateTime(QDate(entry.Year, entry.Month, entry.Day),
                   QTime(entry.Hour, entry.Minute, entry.Second), Qt::LocalTime);
}

// The address between the first "(" and the first ")" of a PASV reply.
QString PassiveAddress(const QString& reply) {
  const qsizetype open = reply.indexOf(QLatin1Char('('));
  const qsizetype close = reply.indexOf(QLatin1Char(')'));
  if (open < 0 || close <= open) return QString();
  return reply.mid(open + 1, close - open - 1);
}

}  // namespace

TFTPCarrierThread::TFTPCarrierThread(TThreadedFTPCarrier* owner)
    : TEngineWorker(TThreadedFTPCarrier::rqAbortCarry), m_owner(owner) {}

TFTPCarrierThread::~TFTPCarrierThread() = default;

void TFTPCarrierThread::run() {
  m_src = MakeSession(true);
  m_dest = MakeSession(false);
  SignalReady();
  RunLoop();
  m_src.reset();
  m_dest.reset();
}

void TFTPCarrierThread::Post(TCarrierRequest request) {
  // Shared, as the posted call must be copyable; the worker holds the only other reference
  // while the request runs.
  auto shared = std::make_shared<TCarrierRequest>(std::move(request));
  const int kind = shared->Kind;
  PostRequest(kind, [this, shared] { RunRequest(shared); });
}

std::unique_ptr<IRemoteSession> TFTPCarrierThread::MakeSession(bool source) {
  const TServerEndpoint& endpoint = source ? m_link.Source : m_link.Destination;
  TSessionContext context;
  context.Worker = this;
  context.Outcome = &m_outcome;
  context.Display = [this](const QString& line) { Display(line); };
  context.TagLinesWithHost = true;
  // No host-key question: a key nobody trusts fails the item with its fingerprint.
  context.TrustedFingerprints = m_link.TrustedFingerprints;
  context.TimeoutSeconds = m_link.Timeout;
  context.AskLoginAnswer = [this, source](const TSftpPrompt& prompt, QString& answer) {
    return AnswerLogin(source, prompt, answer);
  };
  // An FTP session takes its settings for each request (PrepareSession).
  if (endpoint.Protocol != TRemoteProtocol::Ftp) context.Endpoint = endpoint;
  std::unique_ptr<IRemoteSession> session = MakeRemoteSession(endpoint.Protocol, context);
  session->Progress = [this](qint64 position, qint64 transferred, double elapsed) {
    TThreadedFTPCarrier* o = m_owner;
    InformProgress({position, transferred, elapsed, {}, {}}, [o](const TProgress& p) {
      if (o->OnTransferStatus) o->OnTransferStatus(p.Position, p.Transferred, p.Elapsed);
    });
  };
  return session;
}

void TFTPCarrierThread::FitSession(bool source) {
  std::unique_ptr<IRemoteSession>& side = source ? m_src : m_dest;
  const TServerEndpoint& endpoint = source ? m_link.Source : m_link.Destination;
  if (side->Protocol() == endpoint.Protocol) {
    if (Ftp(*side) != nullptr) return;  // PrepareSession sets its engine up
    if (side->LoggedIn() && (source ? m_srcServes : m_destServes).SameLogin(endpoint)) return;
  }
  // A logged-in session of another kind or login goes; an idle one is made again so that it
  // takes the request's endpoint, trust and time-out.
  if (side->LoggedIn() && Ftp(*side) == nullptr) side->Quit();
  side = MakeSession(source);
}

TFtpSession* TFTPCarrierThread::Ftp(IRemoteSession& side) {
  return dynamic_cast<TFtpSession*>(&side);
}

const TFtpSession* TFTPCarrierThread::Ftp(const IRemoteSession& side) {
  return dynamic_cast<const TFtpSession*>(&side);
}

void TFTPCarrierThread::Note(const IRemoteSession& side, const char* kind, const QString& text) {
  const QString& host = IsSource(side) ? m_link.Source.Host : m_link.Destination.Host;
  Display(QString::fromLatin1(kind) + QStringLiteral(" [") + host + QStringLiteral("]: ") + text);
}

void TFTPCarrierThread::PrepareSession(TFtpSession& side, bool source) {
  TFtpClientEx& e = side.Engine();
  const TServerEndpoint& endpoint = source ? m_link.Source : m_link.Destination;
  // The queue hands a carrier only items with its logins; anything else starts afresh.
  if (e.Connected && !EngineServes(e, endpoint)) e.Abort();
  if (!e.Connected) ApplyEndpoint(e, endpoint);
  // Both belong to a request, not to the login: a pooled connection takes the item's.
  e.SetPassive(endpoint.PassiveMode);
  e.LsOption = endpoint.LsOption;
  side.TrustedFingerprints = m_link.TrustedFingerprints;
  e.InactivityTimeout = m_link.Timeout;
  e.MaxListingBytes = qint64(m_link.MaxListingMiB) * 1024 * 1024;
  side.VerifyHashes = m_link.VerifyHashes;
  ReuseOf(side) = TReuse();
}

void TFTPCarrierThread::Display(const QString& line) {
  // Between requests nobody listens, and the carrier may be waiting for this worker to end:
  // lines of an idle session (a server that hangs up, the closing QUIT) are not handed over.
  if (!m_inRequest) return;
  TThreadedFTPCarrier* o = m_owner;
  Inform([o, line] {
    if (o->OnDisplay) o->OnDisplay(line);
  });
}

void TFTPCarrierThread::Dispatch(int) {
  // Every request of a carrier comes with its value (Post); a bare number is not ours.
}

void TFTPCarrierThread::RunRequest(const std::shared_ptr<TCarrierRequest>& request) {
  m_current = request;
  m_link = request->Link;
  m_doneFired = false;
  m_inRequest = true;
  m_keepSessions = false;
  m_failureMayPass = false;
  m_outcome = TSessionOutcome();
  m_srcRejected = m_destRejected = false;  // a pooled session's earlier login
  if (request->UsesSource()) FitSession(true);
  if (request->UsesDestination()) FitSession(false);
  m_srcReuse = m_destReuse = TReuse();
  // The queue's one limit, whatever the protocol.
  m_src->SetSpeedLimit(m_link.SpeedLimit);
  m_dest->SetSpeedLimit(m_link.SpeedLimit);
  if (TFtpSession* ftp = Ftp(*m_src)) PrepareSession(*ftp, true);
  if (TFtpSession* ftp = Ftp(*m_dest)) PrepareSession(*ftp, false);
  RunStep(*request);
  if (StaleFailure()) {
    // The server closed a pooled connection (idle limit, restart): not the item's fault.
    for (IRemoteSession* side : {m_src.get(), m_dest.get()}) {
      if (!ReuseOf(*side).Pooled) continue;
      Note(*side, "~", QStringLiteral("The server closed the idle connection; logging in again."));
      if (TFtpSession* ftp = Ftp(*side)) {
        ftp->Engine().Abort();
        PrepareSession(*ftp, IsSource(*side));
      }
    }
    m_outcome = TSessionOutcome();
    std::visit([](auto& body) { body.ClearResults(); }, request->Body);
    RunStep(*request);
  }
  // Judged by the step's own text, before the item's path is put in front of it.
  m_failureMayPass = Result() == ftpResultFailed && !m_srcRejected && !m_destRejected &&
                     (TRetryPolicy::MayPass(m_outcome.Error) || ConnectionTrouble(*m_src) ||
                      ConnectionTrouble(*m_dest));
  // Uploads are named by their local file, everything else by the server's.
  NameFailure(request->UsesSource() ? *m_src : *m_dest, OneLine(request->Place().SourcePath()));
  FireDone(*request);
}

void TFTPCarrierThread::RunStep(TCarrierRequest& request) {
  const TCarryPlace& place = request.Place();
  for (const QString& path : {place.SourcePath(), place.TargetPath()}) {
    const QString refusal = UncarriableText(path);
    if (refusal.isEmpty()) continue;
    Fail(refusal);
    return;
  }
  std::visit([this](auto& body) { Step(body); }, request.Body);
}

bool TFTPCarrierThread::StaleFailure() const {
  if (Result() != ftpResultFailed) return false;
  for (const IRemoteSession* side : {m_src.get(), m_dest.get()}) {
    const TReuse& reuse = side == m_src.get() ? m_srcReuse : m_destReuse;
    if (!reuse.Pooled) continue;
    const TFtpSession* ftp = Ftp(*side);
    if (ftp == nullptr) continue;  // CarrierLogin found a closed one before the first step
    const quint64 replies = ftp->ReplyCount - reuse.Mark;
    const bool goodbye = ftp->LastReply.startsWith(QLatin1String("421"));
    // Nothing answered since the session was taken over but its goodbye, and it is gone.
    if ((replies == 0 && !ftp->Engine().Connected) || (replies == 1 && goodbye)) return true;
  }
  return false;
}

bool TFTPCarrierThread::ConnectionTrouble(const IRemoteSession& side) const {
  // FTP tells these by its replies and the engine's socket errors (TRetryPolicy).
  if (Ftp(side) != nullptr || side.LoginRejected()) return false;
  const TReuse& reuse = &side == m_src.get() ? m_srcReuse : m_destReuse;
  if (!reuse.Pooled && !reuse.Fresh) return false;  // not used by the request
  if (reuse.Connected) return !side.LoggedIn();
  switch (side.ConnectFailure().Kind) {
    case TConnectFailure::TKind::Refused:
    case TConnectFailure::TKind::NoReply:
    case TConnectFailure::TKind::Closed:
      return true;
    default:
      return false;
  }
}

bool TFTPCarrierThread::SessionsHealthy(const TCarrierRequest& request) const {
  return (!request.UsesSource() || m_src->LoggedIn()) &&
         (!request.UsesDestination() || m_dest->LoggedIn());
}

void TFTPCarrierThread::Closing() {
  // Only sessions that served their item well are worth a goodbye; a failed one just goes.
  if (!m_keepSessions) return;
  for (IRemoteSession* side : {m_src.get(), m_dest.get()}) {
    if (!side || !side->LoggedIn()) continue;
    TFtpSession* ftp = Ftp(*side);
    if (ftp == nullptr) {
      side->Quit();
      continue;
    }
    TFtpClientEx& e = ftp->Engine();
    // A server that does not answer its QUIT holds the end up briefly only.
    constexpr int kQuitSeconds = 2;
    if (e.InactivityTimeout <= 0 || e.InactivityTimeout > kQuitSeconds)
      e.InactivityTimeout = kQuitSeconds;
    side->Quit();
    e.Abort();
  }
}

void TFTPCarrierThread::RequestEscaped(int request, const QString& what) {
  if (m_doneFired || m_current == nullptr || m_current->Kind != request) return;
  Fail(what);
  m_failureMayPass = false;
  Display(QStringLiteral("! ") + what);
  std::visit([](auto& body) { body.ClearResults(); }, m_current->Body);
  FireDone(*m_current);
}

void TFTPCarrierThread::FireDone(TCarrierRequest& request) {
  m_doneFired = true;
  TThreadedFTPCarrier* o = m_owner;
  const quint8 result = m_outcome.Result;
  const QString error = m_outcome.Error;
  // Failed and aborted items never leave their sessions to another item.
  const bool reusable = m_outcome.Result == ftpResultOk && SessionsHealthy(request);
  m_keepSessions = reusable;
  const bool mayPass = m_outcome.Result == ftpResultFailed && m_failureMayPass;
  QString rejected;
  if (m_outcome.Result == ftpResultFailed) {
    if (m_srcRejected) {
      rejected = CarrierLoginKey(m_link.Source);
    } else if (m_destRejected) {
      rejected = CarrierLoginKey(m_link.Destination);
    }
  }
  const std::function<void()> ICarrier::*event = request.DoneEvent;
  // One hand-over publishes the outcome and the value's results and runs the handler; after
  // it the worker touches the carrier no more until the next request or the quit message.
  Sync([&] {
    o->LastResult = result;
    o->LastError = error;
    o->LastQuestion = TTargetExistsQuestion();
    o->m_reusable = reusable && !AbortRequested;
    o->m_rejectedLogin = rejected;
    o->m_failureMayPass = mayPass;
    std::visit(
        [o](auto& body) {
          if constexpr (requires { body.Publish(*o); }) body.Publish(*o);
        },
        request.Body);
    o->m_busy = false;
    if (event != nullptr) {
      // Copied first: a handler may replace itself.
      const std::function<void()> handler = o->*event;
      if (handler) handler();
    }
    std::visit(
        [o](auto& body) {
          if constexpr (requires { body.Retire(*o); }) body.Retire(*o);
        },
        request.Body);
  });
  m_inRequest = false;
  m_current.reset();
}

void TFTPCarrierThread::CarrierLogin(IRemoteSession& side) {
  TReuse& reuse = ReuseOf(side);
  if (side.LoggedIn()) {
    if (const TFtpSession* ftp = Ftp(side)) {
      reuse.Pooled = reuse.Connected = true;
      reuse.Mark = ftp->ReplyCount;
      m_outcome = TSessionOutcome();
      return;
    }
    // Without replies to count, one harmless exchange shows whether the server kept the
    // idle connection.
    if (side.KeepAlive() == ftpResultAborted) return;
    if (Result() == ftpResultOk) {
      reuse.Pooled = reuse.Connected = true;
      return;
    }
    Note(side, "~", QStringLiteral("The server closed the idle connection; logging in again."));
    side.Quit();
    m_outcome = TSessionOutcome();
  }
  reuse.Fresh = true;
  if (IsSource(side)) m_sourceResumes = false;
  if (!IsSource(side)) m_noMfmtSaid = false;
  TSessionLoginPolicy policy;
  policy.Attempts = m_link.ConnectRetry;
  policy.ReportRetries = true;
  // A missing password (an item restored from the stored queue without a site to take it
  // from) is asked of the owner once; without an answer the login ends at once instead of
  // being tried again.
  const bool source = IsSource(side);
  policy.Prompt = [this, &side, source](TFTPAuthenticate kind) {
    if (kind == ftpAuthPassword && AskPassword(source)) return true;
    const QString& host = source ? m_link.Source.Host : m_link.Destination.Host;
    const QString& user = source ? m_link.Source.User : m_link.Destination.User;
    Fail(kind == ftpAuthUserName
             ? QCoreApplication::translate("TFTPCarrierThread",
                                           "Login failed: the item has no user name for %1")
                   .arg(host)
             : QCoreApplication::translate("TFTPCarrierThread",
                                           "Login failed: %1 asks a password for %2 and the item "
                                           "has none (the stored queue keeps no passwords)")
                   .arg(host, user));
    (source ? m_srcRejected : m_destRejected) = true;
    Note(side, "!", m_outcome.Error);
    return false;
  };
  m_loginRefusal.clear();
  side.Login(policy);
  if (!m_loginRefusal.isEmpty() && Result() == ftpResultFailed) {
    Fail(m_loginRefusal);
    (source ? m_srcRejected : m_destRejected) = true;
    Note(side, "!", m_loginRefusal);
  }
  m_loginRefusal.clear();
  if (side.LoginRejected()) (source ? m_srcRejected : m_destRejected) = true;
  if (Result() == ftpResultOk) {
    reuse.Connected = true;
    (source ? m_srcServes : m_destServes) = source ? m_link.Source : m_link.Destination;
  }
}

bool TFTPCarrierThread::AnswerLogin(bool source, const TSftpPrompt& prompt, QString& answer) {
  // A key that needs a passphrase is passed over for the other ways in.
  if (prompt.Kind == TSftpPrompt::TKind::Passphrase) return false;
  const bool password =
      prompt.Kind == TSftpPrompt::TKind::Password ||
      (!prompt.Echo && prompt.Question.contains(QLatin1String("password"), Qt::CaseInsensitive));
  const TServerEndpoint& endpoint = source ? m_link.Source : m_link.Destination;
  if (password && AskPassword(source)) {
    answer = endpoint.Password;
    return true;
  }
  m_loginRefusal =
      password ? QCoreApplication::translate("TFTPCarrierThread",
                                             "Login failed: %1 asks a password for %2 and the "
                                             "item has none (the stored queue keeps no passwords)")
                     .arg(endpoint.Host, endpoint.User)
               : QCoreApplication::translate("TFTPCarrierThread",
                                             "Login failed: %1 asks \"%2\", which a queued item "
                                             "cannot answer")
                     .arg(endpoint.Host, OneLine(prompt.Question.trimmed()));
  return false;
}

bool TFTPCarrierThread::AskPassword(bool source) {
  const TServerEndpoint& endpoint = source ? m_link.Source : m_link.Destination;
  const QString host = endpoint.Host;
  const QString port = endpoint.Port;
  const QString user = endpoint.User;
  QString answer;
  TThreadedFTPCarrier* o = m_owner;
  Sync([&] {
    if (o->OnPasswordNeeded) answer = o->OnPasswordNeeded(host, port, user);
  });
  if (answer.isEmpty() || AbortRequested) return false;
  if (TFtpSession* ftp = Ftp(source ? *m_src : *m_dest)) ftp->Engine().PassWord = answer;
  // Later logins of this request (a reconnect) use it too.
  (source ? m_link.Source.Password : m_link.Destination.Password) = answer;
  return true;
}

bool TFTPCarrierThread::Binary(const TFileCarry& carry, TFTPTransferType type) {
  bool binary = type != ftpTypeASCII;
  if (type == ftpTypeAuto && carry.ASCIIExts) {
    // The carrier matches the extension as written, without lower-casing it.
    const QString ext = FileExtension(carry.Place.FileName);
    if (carry.ASCIIExts->Get()->contains(ext, Qt::CaseSensitive)) binary = false;
  }
  return binary;
}

void TFTPCarrierThread::SetType(const TFileCarry& carry, IRemoteSession& side,
                                TFTPTransferType type) {
  // TYPE only when it changes: the session knows the server's.
  if (TFtpSession* ftp = Ftp(side)) {
    ftp->SetType(Binary(carry, type));
    return;
  }
  m_outcome = TSessionOutcome();
}

void TFTPCarrierThread::RestProbe() {
  TFtpSession* ftp = Ftp(*m_src);
  if (ftp == nullptr) {  // protocols without REST read from any offset
    m_sourceResumes = true;
    return;
  }
  m_sourceResumes = false;
  if (ftp->Quote(QStringLiteral("REST 1")) == ftpResultAborted) return;
  m_sourceResumes = Result() == ftpResultOk;
  ftp->Quote(QStringLiteral("REST 0"));
}

bool TFTPCarrierThread::NameIsSafe(const TCarryPlace& place) {
  if (IsSafeLocalName(place.FileName)) return true;
  Fail(UnsafeNameText(place.FileName));
  Note(*m_src, "!", m_outcome.Error);
  return false;
}

QString TFTPCarrierThread::LocalTarget(const TCarryPlace& place) {
  return NameIsSafe(place) ? SafeLocalPath(place.DestPath, place.FileName) : QString();
}

bool TFTPCarrierThread::SettleTarget(TFileCarry& carry, const TTargetExistsQuestion& question,
                                     const std::function<bool(const QString&)>& taken,
                                     IRemoteSession& log, QString& target, bool& resume) {
  resume = false;
  target = question.Target;
  if (carry.IfExists == TTargetExistsChoice::Ask) {
    carry.Question = question;
    Note(log, "~",
         QStringLiteral("%1: the target exists; waiting for an answer").arg(question.Target));
    return false;
  }
  const TTargetDecision decision = DecideTarget(carry.IfExists, question, taken);
  const QString why =
      decision.Reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(decision.Reason);
  switch (decision.Action) {
    case TTargetAction::Write:
      if (!decision.Reason.isEmpty()) Note(log, "~", question.Target + why);
      return true;
    case TTargetAction::Resume:
      resume = true;
      return true;
    case TTargetAction::Rename:
      target = decision.NewName;
      Note(log, "~",
           QStringLiteral("%1: the target exists; carried to %2").arg(question.Target, target));
      return true;
    case TTargetAction::Skip:
      // A plain Skip needs no reason; one decided by time, size or resume tells why.
      Note(
          log, "~",
          QStringLiteral("%1: skipped: target exists%2")
              .arg(question.Target, carry.IfExists == TTargetExistsChoice::Skip ? QString() : why));
      return false;
    case TTargetAction::Fail:
      Fail(QCoreApplication::translate("TFTPCarrierThread", "%1: target exists%2")
               .arg(question.Target, why));
      Note(log, "!", m_outcome.Error);
      return false;
    case TTargetAction::Cancel:
      Fail(QCoreApplication::translate("TFTPCarrierThread", "%1: canceled").arg(question.Target));
      Note(log, "!", m_outcome.Error);
      return false;
  }
  return false;
}

bool TFTPCarrierThread::Lost(IRemoteSession& side) {
  if (side.LoggedIn()) return false;
  if (Result() != ftpResultFailed || m_outcome.Error.isEmpty())
    Fail(QCoreApplication::translate("TFTPCarrierThread", "[%1]: the connection closed")
             .arg(IsSource(side) ? m_link.Source.Host : m_link.Destination.Host));
  return true;
}

void TFTPCarrierThread::NameFailure(IRemoteSession& side, const QString& path) {
  if (Result() != ftpResultFailed) return;
  if (!m_outcome.Error.startsWith(path + QLatin1Char(':'))) {
    m_outcome.Error =
        m_outcome.Error.isEmpty()
            ? QCoreApplication::translate("TFTPCarrierThread", "%1: failed").arg(path)
            : QCoreApplication::translate("TFTPCarrierThread", "%1: %2").arg(path, m_outcome.Error);
  }
  Note(side, "!", m_outcome.Error);
}

void TFTPCarrierThread::Step(TCarryDownloadRequest& request) {
  QString local = LocalTarget(request.Place);
  if (local.isEmpty()) return;
  CarrierLogin(*m_src);
  if (Result() != ftpResultOk) return;
  const QString remote = request.Place.SourcePath();
  // The type goes first: servers that start in ASCII (pyftpdlib) refuse REST there, and the
  // probe would then rule out every resume.
  const bool binary = Binary(request, request.SrcTransferType);
  SetType(request, *m_src, request.SrcTransferType);
  if (Result() != ftpResultOk) return;
  if (m_srcReuse.Fresh) {
    RestProbe();
    if (Result() == ftpResultAborted) return;
  }
  qint64 expected = request.FileSize;
  bool resume = false;
  QDateTime serverTime;  // from MDTM, when the target's question asked it
  const QFileInfo existing(local);
  if (existing.exists() || existing.isSymLink()) {
    if (existing.isDir()) {
      Fail(QCoreApplication::translate("TFTPCarrierThread",
                                       "%1: a folder of that name is in the way")
               .arg(local));
      Note(*m_src, "!", m_outcome.Error);
      return;
    }
    TTargetExistsQuestion question;
    question.Source = m_link.Source.Host + remote;
    question.Target = local;
    question.TargetFacts = LocalFileFacts(existing);
    question.CanResume = m_sourceResumes && binary;
    if (m_src->FileFacts(remote, question.SourceFacts) == ftpResultAborted) return;
    if (Lost(*m_src)) return;
    m_outcome = TSessionOutcome();
    serverTime = question.SourceFacts.Modified;
    if (question.SourceFacts.Size < 0) question.SourceFacts.Size = request.FileSize;
    if (question.SourceFacts.Size >= 0) expected = question.SourceFacts.Size;
    if (!SettleTarget(request, question, LocalNameTaken, *m_src, local, resume)) return;
  } else if (expected < 0 && binary) {
    if (m_src->FileSize(remote, expected) == ftpResultAborted) return;
    if (Lost(*m_src)) return;
    m_outcome = TSessionOutcome();
  }
  // What an earlier try of this download left is continued where the server can restart,
  // unless the user chose to start again.
  const QString part = PartFileName(local);
  if (!resume && !existing.exists() && m_sourceResumes && binary &&
      request.IfExists != TTargetExistsChoice::Overwrite && QFileInfo(part).isFile()) {
    resume = true;
    Note(*m_src, "~",
         QStringLiteral("%1: continuing the partial download an earlier try left").arg(part));
  }
  TSessionTransfer transfer;
  transfer.RemotePath = remote;
  transfer.LocalPath = local;
  transfer.Resume = resume;
  // A text transfer changes line ends, so its size tells nothing.
  transfer.ExpectedSize = binary ? expected : -1;
  transfer.Binary = binary;
  if (m_src->Download(transfer) == ftpResultOk && request.KeepTime)
    KeepDownloadTime(request, local, remote, serverTime);
}

void TFTPCarrierThread::KeepDownloadTime(const TFileCarry& carry, const QString& local,
                                         const QString& remote, QDateTime time) {
  const auto precision = static_cast<TListedTimePrecision>(carry.SourceTimePrecision);
  // A listing to the second is taken as it is; anything less is asked of the server, whose
  // MDTM answers in UTC to the second.
  if (precision == TListedTimePrecision::Second) {
    time = QDateTime::fromSecsSinceEpoch(carry.SourceTime, Qt::UTC);
  } else if (!time.isValid()) {
    TTargetFileFacts facts;
    if (m_src->FileFacts(remote, facts) == ftpResultAborted) return;
    time = facts.Modified;
    // A refused question leaves the download as done as it was.
    m_outcome = TSessionOutcome();
  }
  // The start of the listed minute or day still lies within what the listing said.
  if (!time.isValid() && precision != TListedTimePrecision::None)
    time = QDateTime::fromSecsSinceEpoch(carry.SourceTime, Qt::UTC);
  if (!time.isValid()) {
    Note(*m_src, "~",
         QStringLiteral("%1: the server did not tell the file's time; it keeps the time of "
                        "the download")
             .arg(OneLine(local)));
    return;
  }
  const QString error = SetModificationTime(local, time);
  if (!error.isEmpty()) {
    Note(*m_src, "~",
         QStringLiteral("%1: cannot set the file's time: %2").arg(OneLine(local), error));
  }
}

void TFTPCarrierThread::KeepUploadTime(const QString& local, const QString& remote) {
  if (!m_dest->Offers(TSessionFeature::SetFileTime)) {
    if (!m_noMfmtSaid) {
      m_noMfmtSaid = true;
      Note(*m_dest, "~",
           QStringLiteral("The server offers no MFMT: uploaded files keep the time of their "
                          "upload."));
    }
    return;
  }
  const QDateTime modified = QFileInfo(local).lastModified().toUTC();
  if (!modified.isValid()) return;
  if (m_dest->SetFileTime(remote, modified) == ftpResultAborted) return;
  if (Result() != ftpResultOk) {
    Note(*m_dest, "~",
         QStringLiteral("%1: the server did not set the file's time: %2")
             .arg(OneLine(remote), m_outcome.Error.trimmed()));
  }
  // The upload is done whatever the server said to its time.
  m_outcome = TSessionOutcome();
}

bool TFTPCarrierThread::RemoteTargetExists(const QString& path) {
  if (Result() == ftpResultOk) return true;
  // Only a server that says the file is not there lets it be written without a question.
  if (TFtpSession::SaysNoSuchFile(m_outcome.Error)) return false;
  Note(*m_dest, "~", QStringLiteral("%1: the server cannot tell whether it exists").arg(path));
  return true;
}

bool TFTPCarrierThread::RemoteNameTaken(const QString& path) {
  if (Result() == ftpResultAborted) return false;  // ends the search; the caller sees the abort
  TTargetFileFacts facts;
  const quint8 result = m_dest->FileFacts(path, facts);
  if (result == ftpResultAborted) return false;
  return result == ftpResultOk || !TFtpSession::SaysNoSuchFile(m_outcome.Error);
}

void TFTPCarrierThread::Step(TCarryUploadRequest& request) {
  CarrierLogin(*m_dest);
  if (Result() != ftpResultOk) return;
  const QString local = request.Place.SourcePath();
  QString remote = request.Place.TargetPath();
  SetType(request, *m_dest, request.DestTransferType);
  if (Result() != ftpResultOk) return;
  TTargetExistsQuestion question;
  if (m_dest->FileFacts(remote, question.TargetFacts) == ftpResultAborted) return;
  if (Lost(*m_dest)) return;
  const bool exists = RemoteTargetExists(remote);
  m_outcome = TSessionOutcome();
  bool resume = false;
  if (exists) {
    question.Source = local;
    question.Target = remote;
    question.SourceFacts = LocalFileFacts(QFileInfo(local));
    question.TargetIsRemote = true;
    question.CanResume = Binary(request, request.DestTransferType);
    const auto taken = [this](const QString& path) { return RemoteNameTaken(path); };
    const bool proceed = SettleTarget(request, question, taken, *m_dest, remote, resume);
    if (Result() == ftpResultAborted || !proceed) return;
    m_outcome = TSessionOutcome();
  }
  TSessionTransfer transfer;
  transfer.RemotePath = remote;
  transfer.LocalPath = local;
  transfer.Resume = resume;
  transfer.Binary = Binary(request, request.DestTransferType);
  if (m_dest->Upload(transfer) == ftpResultOk && request.KeepTime) KeepUploadTime(local, remote);
}

void TFTPCarrierThread::Step(TCarryServerToServerRequest& request) {
  if (!NameIsSafe(request.Place)) return;
  // Two FTP servers send each other the file; any other pair goes through this worker.
  TFtpSession* src = Ftp(*m_src);
  TFtpSession* dest = Ftp(*m_dest);
  if (src != nullptr && dest != nullptr && src->Offers(TSessionFeature::ServerToServer) &&
      dest->Offers(TSessionFeature::ServerToServer)) {
    CarryFxp(request, *src, *dest);
    return;
  }
  CarryRelay(request);
}

void TFTPCarrierThread::CarryFxp(TFileCarry& carry, TFtpSession& src, TFtpSession& dest) {
  CarrierLogin(*m_src);
  if (Result() != ftpResultOk) return;
  if (m_srcReuse.Fresh) {
    RestProbe();
    if (Result() == ftpResultAborted) return;
  }
  CarrierLogin(*m_dest);
  if (Result() != ftpResultOk) return;
  SetType(carry, *m_src, carry.SrcTransferType);
  if (Result() != ftpResultOk) return;
  if (carry.IfExists == TTargetExistsChoice::Resume && !m_sourceResumes && m_srcReuse.Fresh) {
    // A source that starts in ASCII (pyftpdlib) refuses REST until it has its type.
    RestProbe();
    if (Result() == ftpResultAborted) return;
  }
  SetType(carry, *m_dest, carry.DestTransferType);
  if (Result() != ftpResultOk) return;

  const QString source = carry.Place.SourcePath();
  QString target = carry.Place.TargetPath();
  bool resume = false;
  TTargetExistsQuestion question;
  if (dest.RemoteFileFacts(target, question.TargetFacts) == ftpResultAborted) return;
  if (Lost(*m_dest)) return;
  const bool exists = RemoteTargetExists(target);
  m_outcome = TSessionOutcome();
  if (exists) {
    question.Source = m_link.Source.Host + source;
    question.Target = target;
    question.TargetIsRemote = true;
    question.CanResume = m_sourceResumes && Binary(carry, carry.SrcTransferType);
    if (src.RemoteFileFacts(source, question.SourceFacts) == ftpResultAborted) return;
    if (Lost(*m_src)) return;
    m_outcome = TSessionOutcome();
    const auto taken = [this](const QString& path) { return RemoteNameTaken(path); };
    const bool proceed = SettleTarget(carry, question, taken, *m_dest, target, resume);
    if (Result() == ftpResultAborted || !proceed) return;
    m_outcome = TSessionOutcome();
    // The free-name probe asks sizes in binary: the item's types again (sent if changed).
    SetType(carry, *m_dest, carry.DestTransferType);
    if (Result() != ftpResultOk) return;
  }
  CopyBetween(src, dest, source, target, resume);
}

void TFTPCarrierThread::CarryRelay(TFileCarry& carry) {
  CarrierLogin(*m_src);
  if (Result() != ftpResultOk) return;
  // A relay moves the bytes as they are: both sides in binary.
  SetType(carry, *m_src, ftpTypeBinary);
  if (Result() != ftpResultOk) return;
  if (m_srcReuse.Fresh) {
    RestProbe();
    if (Result() == ftpResultAborted) return;
  }
  CarrierLogin(*m_dest);
  if (Result() != ftpResultOk) return;
  SetType(carry, *m_dest, ftpTypeBinary);
  if (Result() != ftpResultOk) return;

  const QString source = carry.Place.SourcePath();
  QString target = carry.Place.TargetPath();
  TTargetExistsQuestion question;
  // The source's size is the size the copy must arrive with.
  if (m_src->FileFacts(source, question.SourceFacts) == ftpResultAborted) return;
  if (Lost(*m_src)) return;
  if (Result() != ftpResultOk) {
    if (TFtpSession::SaysNoSuchFile(m_outcome.Error)) return;
    m_outcome = TSessionOutcome();  // a server that cannot tell: the listed size, if any
  }
  const qint64 expected =
      question.SourceFacts.Size >= 0 ? question.SourceFacts.Size : carry.FileSize;
  if (question.SourceFacts.Size < 0) question.SourceFacts.Size = expected;

  if (m_dest->FileFacts(target, question.TargetFacts) == ftpResultAborted) return;
  if (Lost(*m_dest)) return;
  const bool exists = RemoteTargetExists(target);
  m_outcome = TSessionOutcome();
  bool resume = false;
  if (exists) {
    question.Source = m_link.Source.Host + source;
    question.Target = target;
    question.TargetIsRemote = true;
    // Resuming needs the whole size to hold the rest to.
    question.CanResume = m_sourceResumes && expected >= 0;
    const auto taken = [this](const QString& path) { return RemoteNameTaken(path); };
    const bool proceed = SettleTarget(carry, question, taken, *m_dest, target, resume);
    if (Result() == ftpResultAborted || !proceed) return;
    m_outcome = TSessionOutcome();
  }
  Relay(source, target, resume, expected);
}

void TFTPCarrierThread::Relay(const QString& source, const QString& target, bool resume,
                              qint64 expected) {
  Note(*m_dest, "~",
       QStringLiteral("Relaying %1 from [%2] to %3")
           .arg(OneLine(source), m_link.Source.Host, OneLine(target)));
  TRelaySource pull(*m_src, source, expected);
  // The destination's upload tells the progress; the source's own count would interleave.
  auto progress = std::exchange(m_src->Progress, nullptr);
  // The bytes count once against the speed limit, where the upload takes them.
  auto limit = m_src->SpeedLimit();
  m_src->SetSpeedLimit(nullptr);
  TSessionTransfer transfer;
  transfer.RemotePath = target;
  transfer.Resume = resume;
  transfer.ExpectedSize = expected;
  const quint8 result = m_dest->UploadFrom(
      transfer, [&pull](qint64 offset, char* data, qint64 capacity, QString* error) {
        return pull.Pull(offset, data, capacity, error);
      });
  if (result == ftpResultOk)
    pull.Finish();
  else
    pull.Close();
  m_src->Progress = std::move(progress);
  m_src->SetSpeedLimit(std::move(limit));
  if (pull.Aborted() || result == ftpResultAborted) {
    m_outcome.Result = ftpResultAborted;
    if (m_outcome.Error.isEmpty()) m_outcome.Error = QStringLiteral("Operation aborted.");
    return;
  }
  // The source's own reason, not the destination's words for a source that stopped.
  if (pull.Failed()) {
    Fail(pull.Error());
    return;
  }
  if (result != ftpResultOk) return;
  if (expected < 0) return;
  // What the destination holds is the proof.
  qint64 stored = -1;
  if (m_dest->FileSize(target, stored) == ftpResultAborted) return;
  if (Lost(*m_dest)) return;
  if (Result() != ftpResultOk) {
    Note(*m_dest, "~",
         QStringLiteral("%1: the server cannot tell its size; the relay counted %2 bytes")
             .arg(OneLine(target))
             .arg(expected));
    m_outcome = TSessionOutcome();
    return;
  }
  if (stored != expected) {
    Fail(QCoreApplication::translate("TFTPCarrierThread",
                                     "transfer incomplete: %1 holds %2 of %3 bytes")
             .arg(OneLine(target))
             .arg(stored)
             .arg(expected));
  }
}

void TFTPCarrierThread::CopyBetween(TFtpSession& src, TFtpSession& dest, const QString& source,
                                    const QString& target, bool resume) {
  // PASV on one side, PORT on the other; the roles turn when the destination refuses PORT.
  if (src.Quote(QStringLiteral("PASV")) != ftpResultOk) return;
  dest.Quote(QStringLiteral("PORT ") + PassiveAddress(src.Engine().LastResponse));
  if (Result() == ftpResultAborted) return;
  TFtpSession* portSide = &dest;
  if (Result() != ftpResultOk) {
    if (dest.Quote(QStringLiteral("PASV")) != ftpResultOk) return;
    if (src.Quote(QStringLiteral("PORT ") + PassiveAddress(dest.Engine().LastResponse)) !=
        ftpResultOk)
      return;
    portSide = &src;
  }

  QString command = QStringLiteral("STOR ");
  if (resume) {
    dest.Engine().HostFileName = target;
    if (dest.Run(&TFtpClientEx::SizeAsync) == ftpResultAborted) return;
    if (Result() == ftpResultOk) {
      src.Quote(QStringLiteral("REST ") + QString::number(dest.Engine().SizeResult));
      if (Result() == ftpResultAborted) return;
      if (Result() == ftpResultOk) command = QStringLiteral("APPE ");
    }
  }

  const QString retr = QStringLiteral("RETR ") + source;
  const QString stor = command + target;
  TFtpSession& first = *portSide;
  TFtpSession& second = portSide == &dest ? src : dest;
  for (TFtpSession* side : {&first, &second}) {
    side->Replies = 0;
    side->Quote(side == &src ? retr : stor);
    // A raw command only fails from 500 on; a transfer refused with 4xx is a failure too,
    // and waiting for its second reply would wait forever.
    if (Result() == ftpResultOk && ReplyCode(side->Engine().LastResponse) >= 400)
      Fail(side->Engine().LastResponse);
    if (Result() != ftpResultOk) {
      if (Result() == ftpResultFailed) {
        src.Engine().Abort();  // leave no transfer waiting on either server
        dest.Engine().Abort();
      }
      return;
    }
  }
  WaitForBoth(src, dest);
}

void TFTPCarrierThread::WaitForBoth(TFtpSession& src, TFtpSession& dest) {
  // Each side has had its first transfer reply; the transfer ends with one more reply from
  // each, or as soon as either side answers with an error or drops its connection.
  const auto finished = [](const TFtpSession& s) { return s.Replies >= 2; };
  const auto failedSide = [&](const TFtpSession& s) {
    return !s.Engine().Connected || (finished(s) && ReplyCode(s.LastReply) >= 400);
  };
  // The data goes between the two servers where nothing of it can be seen, so a long copy
  // is silent on both control connections. Once one side has finished, though, the other
  // must answer within the inactivity limit: a peer that stalls there is given up.
  const int limit = m_link.Timeout;
  QDeadlineTimer silence = QDeadlineTimer::Forever;
  int repliesSeen = 0;
  QTimer tick;  // wakes the wait so the limit is looked at without any socket event
  if (limit > 0) tick.start(200);
  bool timedOut = false;
  const TWaitOutcome outcome = PumpUntil([&] {
    if (failedSide(src) || failedSide(dest) || (finished(src) && finished(dest))) return true;
    if (limit <= 0) return false;
    const int replies = src.Replies + dest.Replies;
    if (replies != repliesSeen) {
      repliesSeen = replies;
      if (finished(src) || finished(dest)) silence.setRemainingTime(qint64(limit) * 1000);
    }
    timedOut = silence.hasExpired();
    return timedOut;
  });
  tick.stop();
  if (outcome != TWaitOutcome::Done) {
    AbortRequested = false;
    src.Engine().Abort();
    dest.Engine().Abort();
    m_outcome.Result = ftpResultAborted;
    m_outcome.Error = QStringLiteral("! [%1, %2]: Operation aborted.")
                          .arg(src.Engine().HostName, dest.Engine().HostName);
    Display(m_outcome.Error);
    return;
  }
  if (timedOut) {
    const TFtpSession& silent = finished(src) ? dest : src;
    Note(silent, "!",
         QStringLiteral("No data from the server for %1 seconds: connection closed").arg(limit));
    Fail(QStringLiteral("421 Timeout: no data from the server for %1 seconds.").arg(limit));
    src.Engine().Abort();
    dest.Engine().Abort();
    return;
  }
  for (const TFtpSession* side : {&src, &dest}) {
    if (failedSide(*side) || ReplyCode(side->LastReply) >= 400) {
      Fail(side->Engine().Connected
               ? side->LastReply
               : QCoreApplication::translate("TFTPCarrierThread",
                                             "[%1]: the connection closed during the transfer.")
                     .arg(side->Engine().HostName));
      src.Engine().Abort();
      dest.Engine().Abort();
      return;
    }
  }
  m_outcome.Result = ftpResultOk;
}

bool TFTPCarrierThread::EnterOrMake(IRemoteSession& side, const QString& folder) {
  if (side.ChangeFolder(folder) == ftpResultAborted) return false;
  if (Result() == ftpResultOk) return true;
  return side.MakeFolder(folder) == ftpResultOk;
}

std::unique_ptr<TFTPCarryItem> TFTPCarrierThread::NewItem(const TFolderWalk& walk, quint8 direction,
                                                          bool withSource,
                                                          bool withDestination) const {
  auto item = std::make_unique<TFTPCarryItem>();
  item->Direction = direction;
  if (withSource) {
    item->Source = m_link.Source;
    item->SrcTransferType = walk.SrcTransferType;
  }
  if (withDestination) {
    item->Destination = m_link.Destination;
    item->DestTransferType = walk.DestTransferType;
  }
  item->ResumeTransfer = walk.ResumeTransfer;
  item->KeepTime = walk.KeepTime;
  item->Operation = walk.Operation;
  item->WalkDepth = walk.WalkDepth + 1;
  item->LinkDepth = walk.LinkDepth;
  return item;
}

QString TFTPCarrierThread::ServerFolder(const QString& folder) {
  if (m_src->QueryCurrentFolder() == ftpResultAborted) return QString();
  const QString current = m_src->CurrentFolder();
  const QString here =
      Result() == ftpResultOk && current.startsWith(QLatin1Char('/')) ? current : folder;
  m_outcome = TSessionOutcome();
  return QDir::cleanPath(here);
}

bool TFTPCarrierThread::EnterWalk(const TFolderWalk& walk, IRemoteSession& log, const QString& here,
                                  const QString& shown) {
  TCarryOperation& op = *walk.Operation;
  if (walk.WalkDepth == 0) op.SetTop(here);
  // The folder that listed it claimed this path already.
  if (!walk.WalkPath.isEmpty() && here == walk.WalkPath) return true;
  if (op.Claim(here)) return true;
  Note(log, "~",
       QStringLiteral("Folder [%1] was walked already (%2); link not followed.").arg(shown, here));
  return false;
}

bool TFTPCarrierThread::FollowFolder(const TFolderWalk& walk, IRemoteSession& log,
                                     const QString& shown, const QString& walkPath, bool link) {
  TCarryOperation& op = *walk.Operation;
  QString why;
  if (link && op.AboveTop(walkPath)) {
    why = QStringLiteral("Folder link [%1] leads to %2, the walk's top or above it; not followed.")
              .arg(shown, walkPath);
  } else if (walk.WalkDepth + 1 > TCarryOperation::kMaxDepth) {
    why = QStringLiteral("Folder [%1] lies more than %2 folders deep; not followed.")
              .arg(shown)
              .arg(TCarryOperation::kMaxDepth);
  } else if (link && walk.LinkDepth + 1 > TCarryOperation::kMaxLinkDepth) {
    why = QStringLiteral("Folder [%1] lies behind too many links; not followed.").arg(shown);
  } else if (!walkPath.isEmpty() && !op.Claim(walkPath)) {
    why = QStringLiteral("Folder [%1] was walked already (%2); link not followed.")
              .arg(shown, walkPath);
  } else {
    return true;
  }
  Note(log, "~", why);
  return false;
}

void TFTPCarrierThread::AddListedItems(TFolderWalk& walk, const TFTPListItems& items,
                                       quint8 direction, const QString& srcPath,
                                       const QString& destPath, const QString& here) {
  for (int i = 0; i < items.Count(); ++i) {
    const TFTPListItem* entry = items.Items(i);
    auto item = NewItem(walk, direction, true, direction == carryServerToServer);
    item->IsFolder = entry->IsFile ? 0 : 1;
    item->FileName = entry->Name;
    item->SrcPath = srcPath;
    item->DestPath = destPath;
    // A link's listed size is the link's own, not its target's; only a size the listing gives
    // exactly is one the transfer must meet.
    item->FileSize = entry->IsLink ? -1 : entry->ExactSize();
    item->ImageIndex = entry->IconIndex();
    item->TypeName = entry->TypeName();
    // Only an exact UTC time is worth keeping; any other is asked by MDTM after the copy.
    const QDateTime listed = entry->IsFile ? ExactListedTime(*entry) : QDateTime();
    if (listed.isValid()) {
      item->SourceTime = listed.toSecsSinceEpoch();
      item->SourceTimePrecision = quint8(TListedTimePrecision::Second);
    }
    if (!IsSafeLocalName(entry->Name)) {
      item->Refusal = UnsafeNameText(entry->Name);
      Note(*m_src, "!", item->Refusal);
    } else if (!entry->IsFile) {
      const bool link = entry->IsLink;
      const QString walkPath = link ? LinkedFolder(here, *entry)
                                    : QDir::cleanPath(here + QLatin1Char('/') + entry->Name);
      if (!FollowFolder(walk, *m_src, srcPath + entry->Name, walkPath, link)) continue;
      item->WalkPath = walkPath;
      item->LinkDepth = walk.LinkDepth + (link ? 1 : 0);
    }
    walk.Items.push_back(std::move(item));
  }
}

void TFTPCarrierThread::Step(TExploreDownloadRequest& request) {
  const QString local = LocalTarget(request.Place);
  if (local.isEmpty()) return;
  CarrierLogin(*m_src);
  if (Result() != ftpResultOk) return;
  const QString remote = request.Place.SourcePath();
  TFTPListItems items;
  if (m_src->ListFolder(remote, items) != ftpResultOk) return;
  const QString here = ServerFolder(remote);
  if (Result() == ftpResultAborted || !EnterWalk(request, *m_src, here, remote)) return;
  // Made once the folder is known to be walked, so a link not followed leaves no trace.
  if (!QFileInfo(local).isDir() && !QDir().mkdir(local)) {
    Fail(QCoreApplication::translate("TFTPCarrierThread", "cannot create folder %1").arg(local));
    return;
  }
  AddListedItems(request, items, carryDownload, remote + QLatin1Char('/'), LocalFolderPath(local),
                 here);
}

void TFTPCarrierThread::Step(TExploreUploadRequest& request) {
  // A folder that cannot be listed would otherwise pass as an empty one, after making its
  // remote copy: check it before touching the server.
  const QString local = request.Place.SourcePath();
  const QFileInfo localInfo(local);
  if (!localInfo.isDir() || !localInfo.isReadable() || !QDir(local).isReadable()) {
    Fail(QCoreApplication::translate("TFTPCarrierThread", "%1: cannot read the folder").arg(local));
    return;
  }
  CarrierLogin(*m_dest);
  if (Result() != ftpResultOk) return;
  // Local folder links are never walked into, so the walk's record only guards against a
  // folder reached twice by other means (bind mounts).
  if (!EnterWalk(request, *m_dest, localInfo.canonicalFilePath(), local)) return;
  const QString remote = request.Place.TargetPath();
  if (!EnterOrMake(*m_dest, remote)) return;
  // Hidden entries go too, as "ls -A" lists them.
  const QFileInfoList entries = QDir(local).entryInfoList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    auto item = NewItem(request, carryUpload, false, true);
    item->FileName = entry.fileName();
    item->SrcPath = LocalFolderPath(local);
    item->DestPath = remote + QLatin1Char('/');
    const QString shown = item->SrcPath + item->FileName;
    if (!LineBreakReason(entry.fileName()).isEmpty()) {
      item->Refusal = UncarriableText(shown);
      Note(*m_dest, "!", item->Refusal);
      request.Items.push_back(std::move(item));
      continue;
    }
    if (entry.isSymLink() && entry.isDir()) {
      Note(*m_dest, "~",
           QStringLiteral("Folder link [%1] not followed: local links go as files only.")
               .arg(shown));
      continue;
    }
    if (entry.isDir()) {
      if (!FollowFolder(request, *m_dest, shown, entry.canonicalFilePath(), false)) continue;
      item->IsFolder = 1;
      item->FileSize = -1;
      item->WalkPath = entry.canonicalFilePath();
      item->ImageIndex = ShellIcons().FolderIcon();
      item->TypeName = ShellIcons().FolderTypeName();
    } else {
      item->IsFolder = 0;
      item->FileSize = entry.size();
      item->ImageIndex = ShellIcons().IconOf(entry.fileName());
      item->TypeName = ShellIcons().TypeNameOf(entry.fileName());
      // Pipes, sockets and devices never end or are no files; a broken link has nothing.
      if (!entry.isFile()) {
        item->Refusal =
            entry.isSymLink() && !entry.exists()
                ? QCoreApplication::translate("TFTPCarrierThread", "%1: broken link; not carried")
                      .arg(shown)
                : QCoreApplication::translate("TFTPCarrierThread",
                                              "%1: not a regular file; not carried")
                      .arg(shown);
        Note(*m_dest, "!", item->Refusal);
      }
    }
    request.Items.push_back(std::move(item));
  }
}

void TFTPCarrierThread::Step(TExploreServerToServerRequest& request) {
  // The source is read first: a folder that cannot be read, or a link not followed, leaves no
  // folder behind on the destination.
  CarrierLogin(*m_src);
  if (Result() != ftpResultOk) return;
  const QString srcFolder = request.Place.SourcePath();
  TFTPListItems items;
  if (m_src->ListFolder(srcFolder, items) != ftpResultOk) return;
  const QString here = ServerFolder(srcFolder);
  if (Result() == ftpResultAborted || !EnterWalk(request, *m_src, here, srcFolder)) return;
  CarrierLogin(*m_dest);
  if (Result() != ftpResultOk) return;
  const QString destFolder = request.Place.TargetPath();
  if (!EnterOrMake(*m_dest, destFolder)) return;
  AddListedItems(request, items, carryServerToServer, srcFolder + QLatin1Char('/'),
                 destFolder + QLatin1Char('/'), here);
}
