#include "core/carrier/FTPCarrierThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "core/carrier/RetryPolicy.h"
#include "core/carrier/ThreadedFTPCarrier.h"
#include "core/client/EngineEndpoint.h"
#include "core/common/ControlChars.h"
#include "core/common/SafeLocalName.h"
#include "core/common/ShellIcons.h"
#include "core/common/TransferTypeRule.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/FtpClientEx.h"
#include "core/ftp/FtpReplyResults.h"
#include "core/ftp/PartFile.h"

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
  m_src = MakeSession();
  m_dest = MakeSession();
  SignalReady();
  RunLoop();
  m_src.reset();
  m_dest.reset();
}

void TFTPCarrierThread::CopyInput() {
  // The carrier wrote its properties before it posted the request, and writes none while the
  // request runs.
  m_in = *m_owner;
  // An item that asks for resumes resumes an existing target unless it says otherwise.
  if (m_in.IfExists == TTargetExistsChoice::Ask && m_in.ResumeTransfer)
    m_in.IfExists = TTargetExistsChoice::Resume;
  if (!m_in.Operation) m_in.Operation = std::make_shared<TCarryOperation>();
}

std::unique_ptr<TFtpSession> TFTPCarrierThread::MakeSession() {
  auto session = std::make_unique<TFtpSession>(
      *this, TFtpSession::TLogStyle::Carrier, [this](const QString& line) { Display(line); },
      m_outcome);
  session->Engine().OnTransferState = [this](TCustomFtpClientEx*, qint64 position,
                                             qint64 transfered, double elapsed) {
    TThreadedFTPCarrier* o = m_owner;
    InformProgress({position, transfered, elapsed, {}, {}}, [o](const TProgress& p) {
      if (o->OnTransferStatus) o->OnTransferStatus(p.Position, p.Transferred, p.Elapsed);
    });
  };
  return session;
}

void TFTPCarrierThread::PrepareSession(TFtpSession& side, bool source) {
  TFtpClientEx& e = side.Engine();
  const TServerEndpoint& endpoint = source ? m_in.Source : m_in.Destination;
  // The queue hands a carrier only items with its logins; anything else starts afresh.
  if (e.Connected && !EngineServes(e, endpoint)) e.Abort();
  if (!e.Connected) ApplyEndpoint(e, endpoint);
  // Both belong to a request, not to the login: a pooled connection takes the item's.
  e.SetPassive(endpoint.PassiveMode);
  e.LsOption = endpoint.LsOption;
  side.TrustedFingerprints = m_in.TrustedFingerprints;
  e.InactivityTimeout = m_in.Timeout;
  e.MaxListingBytes = qint64(m_in.MaxListingMiB) * 1024 * 1024;
  e.RateLimiter = m_in.SpeedLimit;
  side.VerifyHashes = m_in.VerifyHashes;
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

void TFTPCarrierThread::Dispatch(int request) {
  if (request < TThreadedFTPCarrier::rqCarryDownload ||
      request > TThreadedFTPCarrier::rqExploreServerToServer)
    return;  // not a request of ours
  m_doneFired = false;
  m_inRequest = true;
  m_keepSessions = false;
  m_failureMayPass = false;
  m_outcome = TFtpSession::TOutcome();
  m_explored.clear();
  m_question.reset();
  m_src->LoginRejected = m_dest->LoginRejected = false;  // a pooled session's earlier login
  CopyInput();
  PrepareSession(*m_src, true);
  PrepareSession(*m_dest, false);
  RunRequest(request);
  if (StaleFailure()) {
    // The server closed a pooled connection (idle limit, restart): not the item's fault.
    for (TFtpSession* side : {m_src.get(), m_dest.get()}) {
      if (!ReuseOf(*side).Pooled) continue;
      side->Display(side->Line(
          "~", QStringLiteral("The server closed the idle connection; logging in again.")));
      side->Engine().Abort();
      PrepareSession(*side, side == m_src.get());
    }
    m_outcome = TFtpSession::TOutcome();
    m_explored.clear();
    m_question.reset();
    RunRequest(request);
  }
  // Judged by the step's own text, before the item's path is put in front of it.
  m_failureMayPass = Result() == ftpResultFailed && !m_src->LoginRejected &&
                     !m_dest->LoginRejected && TRetryPolicy::MayPass(m_outcome.Error);
  // Uploads are named by their local file, everything else by the server's.
  const bool upload = request == TThreadedFTPCarrier::rqCarryUpload ||
                      request == TThreadedFTPCarrier::rqExploreUpload;
  NameFailure(upload ? *m_dest : *m_src, OneLine(m_in.SrcPath + m_in.FileName));
  FireDone(request);
  m_inRequest = false;
}

void TFTPCarrierThread::RunRequest(int request) {
  for (const QString& path : {m_in.SrcPath + m_in.FileName, m_in.DestPath + m_in.FileName}) {
    const QString refusal = UncarriableText(path);
    if (refusal.isEmpty()) continue;
    Fail(refusal);
    return;
  }
  switch (request) {
    case TThreadedFTPCarrier::rqCarryDownload:
      return CarryDownload();
    case TThreadedFTPCarrier::rqCarryUpload:
      return CarryUpload();
    case TThreadedFTPCarrier::rqCarryServerToServer:
      return CarryServerToServer();
    case TThreadedFTPCarrier::rqExploreDownload:
      return ExploreDownload();
    case TThreadedFTPCarrier::rqExploreUpload:
      return ExploreUpload();
    case TThreadedFTPCarrier::rqExploreServerToServer:
      return ExploreServerToServer();
    default:
      return;
  }
}

bool TFTPCarrierThread::StaleFailure() const {
  if (Result() != ftpResultFailed) return false;
  for (const TFtpSession* side : {m_src.get(), m_dest.get()}) {
    const TReuse& reuse = side == m_src.get() ? m_srcReuse : m_destReuse;
    if (!reuse.Pooled) continue;
    const quint64 replies = side->ReplyCount - reuse.Mark;
    const bool goodbye = side->LastReply.startsWith(QLatin1String("421"));
    // Nothing answered since the session was taken over but its goodbye, and it is gone.
    if ((replies == 0 && !side->Engine().Connected) || (replies == 1 && goodbye)) return true;
  }
  return false;
}

bool TFTPCarrierThread::SessionsHealthy(int request) const {
  const bool source = request != TThreadedFTPCarrier::rqCarryUpload &&
                      request != TThreadedFTPCarrier::rqExploreUpload;
  const bool destination = request != TThreadedFTPCarrier::rqCarryDownload &&
                           request != TThreadedFTPCarrier::rqExploreDownload;
  return (!source || m_src->LoggedIn()) && (!destination || m_dest->LoggedIn());
}

void TFTPCarrierThread::Closing() {
  // Only sessions that served their item well are worth a goodbye; a failed one just goes.
  if (!m_keepSessions) return;
  for (TFtpSession* side : {m_src.get(), m_dest.get()}) {
    if (!side || !side->LoggedIn()) continue;
    TFtpClientEx& e = side->Engine();
    // A server that does not answer its QUIT holds the end up briefly only.
    constexpr int kQuitSeconds = 2;
    if (e.InactivityTimeout <= 0 || e.InactivityTimeout > kQuitSeconds)
      e.InactivityTimeout = kQuitSeconds;
    side->Run(&TFtpClientEx::QuitAsync);
    e.Abort();
  }
}

void TFTPCarrierThread::RequestEscaped(int request, const QString& what) {
  if (m_doneFired) return;
  Fail(what);
  m_failureMayPass = false;
  Display(QStringLiteral("! ") + what);
  m_explored.clear();
  FireDone(request);
  m_inRequest = false;
}

void TFTPCarrierThread::FireDone(int request) {
  m_doneFired = true;
  const bool explore = request >= TThreadedFTPCarrier::rqExploreDownload;
  TThreadedFTPCarrier* o = m_owner;
  const bool asks = m_question.has_value() && m_outcome.Result == ftpResultOk;
  const quint8 result = asks ? quint8(ICarrier::kCarryNeedsAnswer) : m_outcome.Result;
  const QString error = m_outcome.Error;
  const TTargetExistsQuestion question = asks ? *m_question : TTargetExistsQuestion();
  // Failed and aborted items never leave their sessions to another item.
  const bool reusable = m_outcome.Result == ftpResultOk && SessionsHealthy(request);
  m_keepSessions = reusable;
  const bool mayPass = m_outcome.Result == ftpResultFailed && m_failureMayPass;
  QString rejected;
  if (m_outcome.Result == ftpResultFailed) {
    if (m_src->LoginRejected) {
      rejected = CarrierLoginKey(m_in.Source);
    } else if (m_dest->LoginRejected) {
      rejected = CarrierLoginKey(m_in.Destination);
    }
  }
  // One hand-over publishes the outcome and the items and runs the handler; after it the
  // worker touches the carrier no more until the next request or the quit message.
  Sync([&] {
    o->LastResult = result;
    o->LastError = error;
    o->LastQuestion = question;
    o->m_reusable = reusable && !AbortRequested;
    o->m_rejectedLogin = rejected;
    o->m_failureMayPass = mayPass;
    o->m_busy = false;
    o->ExploredItems = std::move(m_explored);
    const std::function<void()> handler = explore ? o->OnExploreDone : o->OnCarryDone;
    if (handler) handler();
    o->ExploredItems.clear();  // the window has taken what it wanted
  });
  m_explored.clear();
}

void TFTPCarrierThread::CarrierLogin(TFtpSession& side) {
  TReuse& reuse = ReuseOf(side);
  if (side.LoggedIn()) {
    reuse.Pooled = true;
    reuse.Mark = side.ReplyCount;
    m_outcome = TFtpSession::TOutcome();
    return;
  }
  reuse.Fresh = true;
  if (&side == m_src.get()) m_sourceResumes = false;
  if (&side == m_dest.get()) m_noMfmtSaid = false;
  TFtpSession::TLoginPolicy policy;
  policy.Attempts = m_in.ConnectRetry;
  policy.ReportRetries = true;
  // A missing password (an item restored from the stored queue without a site to take it
  // from) is asked of the owner once; without an answer the login ends at once instead of
  // being tried again.
  policy.Prompt = [this, &side](TFTPAuthenticate kind) {
    if (kind == ftpAuthPassword && AskPassword(side)) return true;
    const TFtpClientEx& e = side.Engine();
    side.SetFailed(
        kind == ftpAuthUserName
            ? QCoreApplication::translate("TFTPCarrierThread",
                                          "Login failed: the item has no user name for %1")
                  .arg(e.HostName)
            : QCoreApplication::translate("TFTPCarrierThread",
                                          "Login failed: %1 asks a password for %2 and the item "
                                          "has none (the stored queue keeps no passwords)")
                  .arg(e.HostName, e.UserName));
    side.LoginRejected = true;
    side.Display(side.Line("!", side.Error));
    return false;
  };
  side.Login(policy);
}

bool TFTPCarrierThread::AskPassword(TFtpSession& side) {
  const bool source = &side == m_src.get();
  const TServerEndpoint& endpoint = source ? m_in.Source : m_in.Destination;
  const QString host = endpoint.Host;
  const QString port = endpoint.Port;
  const QString user = side.Engine().UserName;
  QString answer;
  TThreadedFTPCarrier* o = m_owner;
  Sync([&] {
    if (o->OnPasswordNeeded) answer = o->OnPasswordNeeded(host, port, user);
  });
  if (answer.isEmpty() || AbortRequested) return false;
  side.Engine().PassWord = answer;
  // Later logins of this request (a reconnect) use it too.
  (source ? m_in.Source.Password : m_in.Destination.Password) = answer;
  return true;
}

bool TFTPCarrierThread::Binary(TFTPTransferType type) const {
  bool binary = type != ftpTypeASCII;
  if (type == ftpTypeAuto && m_in.ASCIIExts) {
    // The carrier matches the extension as written, without lower-casing it.
    const QString ext = FileExtension(m_in.FileName);
    if (m_in.ASCIIExts->Get()->contains(ext, Qt::CaseSensitive)) binary = false;
  }
  return binary;
}

void TFTPCarrierThread::SetType(TFtpSession& side, TFTPTransferType type) {
  side.SetType(Binary(type));  // TYPE only when it changes: the session knows the server's
}

void TFTPCarrierThread::RestProbe() {
  m_sourceResumes = false;
  if (m_src->Quote(QStringLiteral("REST 1")) == ftpResultAborted) return;
  m_sourceResumes = Result() == ftpResultOk;
  m_src->Quote(QStringLiteral("REST 0"));
}

bool TFTPCarrierThread::NameIsSafe() {
  if (IsSafeLocalName(m_in.FileName)) return true;
  Fail(UnsafeNameText(m_in.FileName));
  m_src->Display(m_src->Line("!", m_outcome.Error));
  return false;
}

QString TFTPCarrierThread::LocalTarget() {
  return NameIsSafe() ? SafeLocalPath(m_in.DestPath, m_in.FileName) : QString();
}

bool TFTPCarrierThread::SettleTarget(const TTargetExistsQuestion& question,
                                     const std::function<bool(const QString&)>& taken,
                                     TFtpSession& log, QString& target, bool& resume) {
  resume = false;
  target = question.Target;
  if (m_in.IfExists == TTargetExistsChoice::Ask) {
    m_question = question;
    log.Display(log.Line(
        "~", QStringLiteral("%1: the target exists; waiting for an answer").arg(question.Target)));
    return false;
  }
  const TTargetDecision decision = DecideTarget(m_in.IfExists, question, taken);
  const QString why =
      decision.Reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(decision.Reason);
  switch (decision.Action) {
    case TTargetAction::Write:
      if (!decision.Reason.isEmpty()) log.Display(log.Line("~", question.Target + why));
      return true;
    case TTargetAction::Resume:
      resume = true;
      return true;
    case TTargetAction::Rename:
      target = decision.NewName;
      log.Display(log.Line(
          "~",
          QStringLiteral("%1: the target exists; carried to %2").arg(question.Target, target)));
      return true;
    case TTargetAction::Skip:
      // A plain Skip needs no reason; one decided by time, size or resume tells why.
      log.Display(log.Line(
          "~",
          QStringLiteral("%1: skipped: target exists%2")
              .arg(question.Target, m_in.IfExists == TTargetExistsChoice::Skip ? QString() : why)));
      return false;
    case TTargetAction::Fail:
      Fail(QCoreApplication::translate("TFTPCarrierThread", "%1: target exists%2")
               .arg(question.Target, why));
      log.Display(log.Line("!", m_outcome.Error));
      return false;
    case TTargetAction::Cancel:
      Fail(QCoreApplication::translate("TFTPCarrierThread", "%1: canceled").arg(question.Target));
      log.Display(log.Line("!", m_outcome.Error));
      return false;
  }
  return false;
}

bool TFTPCarrierThread::Lost(TFtpSession& side) {
  if (side.LoggedIn()) return false;
  if (Result() != ftpResultFailed || m_outcome.Error.isEmpty())
    Fail(QCoreApplication::translate("TFTPCarrierThread", "[%1]: the connection closed")
             .arg(side.Engine().HostName));
  return true;
}

void TFTPCarrierThread::NameFailure(TFtpSession& side, const QString& path) {
  if (Result() != ftpResultFailed) return;
  if (!m_outcome.Error.startsWith(path + QLatin1Char(':'))) {
    m_outcome.Error =
        m_outcome.Error.isEmpty()
            ? QCoreApplication::translate("TFTPCarrierThread", "%1: failed").arg(path)
            : QCoreApplication::translate("TFTPCarrierThread", "%1: %2").arg(path, m_outcome.Error);
  }
  side.Display(side.Line("!", m_outcome.Error));
}

void TFTPCarrierThread::CarryDownload() {
  QString local = LocalTarget();
  if (local.isEmpty()) return;
  CarrierLogin(*m_src);
  if (Result() != ftpResultOk) return;
  TFtpClientEx& e = m_src->Engine();
  const QString remote = m_in.SrcPath + m_in.FileName;
  // The type goes first: servers that start in ASCII (pyftpdlib) refuse REST there, and the
  // probe would then rule out every resume.
  const bool binary = Binary(m_in.SrcTransferType);
  SetType(*m_src, m_in.SrcTransferType);
  if (Result() != ftpResultOk) return;
  if (m_srcReuse.Fresh) {
    RestProbe();
    if (Result() == ftpResultAborted) return;
  }
  qint64 expected = m_in.FileSize;
  bool resume = false;
  QDateTime serverTime;  // from MDTM, when the target's question asked it
  const QFileInfo existing(local);
  if (existing.exists() || existing.isSymLink()) {
    if (existing.isDir()) {
      Fail(QCoreApplication::translate("TFTPCarrierThread",
                                       "%1: a folder of that name is in the way")
               .arg(local));
      m_src->Display(m_src->Line("!", m_outcome.Error));
      return;
    }
    TTargetExistsQuestion question;
    question.Source = m_in.Source.Host + remote;
    question.Target = local;
    question.TargetFacts = LocalFileFacts(existing);
    question.CanResume = m_sourceResumes && binary;
    if (m_src->RemoteFileFacts(remote, question.SourceFacts) == ftpResultAborted) return;
    if (Lost(*m_src)) return;
    m_outcome = TFtpSession::TOutcome();
    serverTime = question.SourceFacts.Modified;
    if (question.SourceFacts.Size < 0) question.SourceFacts.Size = m_in.FileSize;
    if (question.SourceFacts.Size >= 0) expected = question.SourceFacts.Size;
    if (!SettleTarget(question, LocalNameTaken, *m_src, local, resume)) return;
  } else if (expected < 0 && binary) {
    e.HostFileName = remote;
    if (m_src->Run(&TFtpClientEx::SizeAsync) == ftpResultAborted) return;
    if (Result() == ftpResultOk) expected = e.SizeResult;
    if (Lost(*m_src)) return;
    m_outcome = TFtpSession::TOutcome();
  }
  // What an earlier try of this download left is continued where the server can restart,
  // unless the user chose to start again.
  const QString part = PartFileName(local);
  if (!resume && !existing.exists() && m_sourceResumes && binary &&
      m_in.IfExists != TTargetExistsChoice::Overwrite && QFileInfo(part).isFile()) {
    resume = true;
    m_src->Display(m_src->Line(
        "~", QStringLiteral("%1: continuing the partial download an earlier try left").arg(part)));
  }
  // Raw commands travel in the local file name: set the names after the probe.
  e.HostFileName = remote;
  e.SetLocalFileName(local);
  // A text transfer changes line ends, so its size tells nothing.
  if (m_src->Retrieve(resume, binary ? expected : -1) == ftpResultOk && m_in.KeepTime)
    KeepDownloadTime(local, remote, serverTime);
}

void TFTPCarrierThread::KeepDownloadTime(const QString& local, const QString& remote,
                                         QDateTime time) {
  const auto precision = static_cast<TListedTimePrecision>(m_in.SourceTimePrecision);
  // A listing to the second is taken as it is; anything less is asked of the server, whose
  // MDTM answers in UTC to the second.
  if (precision == TListedTimePrecision::Second) {
    time = QDateTime::fromSecsSinceEpoch(m_in.SourceTime, Qt::UTC);
  } else if (!time.isValid()) {
    if (m_src->Quote(QStringLiteral("MDTM ") + remote) == ftpResultAborted) return;
    const QString reply = m_src->Engine().LastResponse;
    if (reply.startsWith(QLatin1String("213"))) time = ParseMdtmResult(reply);
    // A refused MDTM leaves the download as done as it was.
    m_outcome = TFtpSession::TOutcome();
  }
  // The start of the listed minute or day still lies within what the listing said.
  if (!time.isValid() && precision != TListedTimePrecision::None)
    time = QDateTime::fromSecsSinceEpoch(m_in.SourceTime, Qt::UTC);
  if (!time.isValid()) {
    m_src->Display(m_src->Line(
        "~", QStringLiteral("%1: the server did not tell the file's time; it keeps the time of "
                            "the download")
                 .arg(OneLine(local))));
    return;
  }
  const QString error = SetModificationTime(local, time);
  if (!error.isEmpty()) {
    m_src->Display(m_src->Line(
        "~", QStringLiteral("%1: cannot set the file's time: %2").arg(OneLine(local), error)));
  }
}

void TFTPCarrierThread::KeepUploadTime(const QString& local, const QString& remote) {
  if (!m_dest->Features().Mfmt) {
    if (!m_noMfmtSaid) {
      m_noMfmtSaid = true;
      m_dest->Display(m_dest->Line(
          "~", QStringLiteral("The server offers no MFMT: uploaded files keep the time of their "
                              "upload.")));
    }
    return;
  }
  const QDateTime modified = QFileInfo(local).lastModified().toUTC();
  if (!modified.isValid()) return;
  const QString command =
      QStringLiteral("MFMT %1 %2").arg(modified.toString(QStringLiteral("yyyyMMddHHmmss")), remote);
  if (m_dest->Quote(command) == ftpResultAborted) return;
  const QString reply = m_dest->Engine().LastResponse;
  if (ReplyCode(reply) < 200 || ReplyCode(reply) >= 300) {
    m_dest->Display(
        m_dest->Line("~", QStringLiteral("%1: the server did not set the file's time: %2")
                              .arg(OneLine(remote), reply.trimmed())));
  }
  // The upload is done whatever the server said to its time.
  m_outcome = TFtpSession::TOutcome();
}

bool TFTPCarrierThread::RemoteTargetExists(const QString& path) {
  if (Result() == ftpResultOk) return true;
  // Only a server that says the file is not there lets it be written without a question.
  if (TFtpSession::SaysNoSuchFile(m_outcome.Error)) return false;
  m_dest->Display(
      m_dest->Line("~", QStringLiteral("%1: the server cannot tell whether it exists").arg(path)));
  return true;
}

bool TFTPCarrierThread::RemoteNameTaken(const QString& path) {
  if (Result() == ftpResultAborted) return false;  // ends the search; the caller sees the abort
  TTargetFileFacts facts;
  const quint8 result = m_dest->RemoteFileFacts(path, facts);
  if (result == ftpResultAborted) return false;
  return result == ftpResultOk || !TFtpSession::SaysNoSuchFile(m_outcome.Error);
}

void TFTPCarrierThread::CarryUpload() {
  CarrierLogin(*m_dest);
  if (Result() != ftpResultOk) return;
  TFtpClientEx& e = m_dest->Engine();
  const QString local = m_in.SrcPath + m_in.FileName;
  QString remote = m_in.DestPath + m_in.FileName;
  SetType(*m_dest, m_in.DestTransferType);
  if (Result() != ftpResultOk) return;
  TTargetExistsQuestion question;
  if (m_dest->RemoteFileFacts(remote, question.TargetFacts) == ftpResultAborted) return;
  if (Lost(*m_dest)) return;
  const bool exists = RemoteTargetExists(remote);
  m_outcome = TFtpSession::TOutcome();
  bool resume = false;
  if (exists) {
    question.Source = local;
    question.Target = remote;
    question.SourceFacts = LocalFileFacts(QFileInfo(local));
    question.TargetIsRemote = true;
    question.CanResume = Binary(m_in.DestTransferType);
    const auto taken = [this](const QString& path) { return RemoteNameTaken(path); };
    const bool carry = SettleTarget(question, taken, *m_dest, remote, resume);
    if (Result() == ftpResultAborted || !carry) return;
    m_outcome = TFtpSession::TOutcome();
  }
  e.HostFileName = remote;
  e.SetLocalFileName(local);
  if (m_dest->Store(resume) == ftpResultOk && m_in.KeepTime) KeepUploadTime(local, remote);
}

void TFTPCarrierThread::CarryServerToServer() {
  if (!NameIsSafe()) return;
  CarrierLogin(*m_src);
  if (Result() != ftpResultOk) return;
  if (m_srcReuse.Fresh) {
    RestProbe();
    if (Result() == ftpResultAborted) return;
  }
  CarrierLogin(*m_dest);
  if (Result() != ftpResultOk) return;
  SetType(*m_src, m_in.SrcTransferType);
  if (Result() != ftpResultOk) return;
  if (m_in.IfExists == TTargetExistsChoice::Resume && !m_sourceResumes && m_srcReuse.Fresh) {
    // A source that starts in ASCII (pyftpdlib) refuses REST until it has its type.
    RestProbe();
    if (Result() == ftpResultAborted) return;
  }
  SetType(*m_dest, m_in.DestTransferType);
  if (Result() != ftpResultOk) return;

  const QString source = m_in.SrcPath + m_in.FileName;
  QString target = m_in.DestPath + m_in.FileName;
  bool resume = false;
  TTargetExistsQuestion question;
  if (m_dest->RemoteFileFacts(target, question.TargetFacts) == ftpResultAborted) return;
  if (Lost(*m_dest)) return;
  const bool exists = RemoteTargetExists(target);
  m_outcome = TFtpSession::TOutcome();
  if (exists) {
    question.Source = m_in.Source.Host + source;
    question.Target = target;
    question.TargetIsRemote = true;
    question.CanResume = m_sourceResumes && Binary(m_in.SrcTransferType);
    if (m_src->RemoteFileFacts(source, question.SourceFacts) == ftpResultAborted) return;
    if (Lost(*m_src)) return;
    m_outcome = TFtpSession::TOutcome();
    const auto taken = [this](const QString& path) { return RemoteNameTaken(path); };
    const bool carry = SettleTarget(question, taken, *m_dest, target, resume);
    if (Result() == ftpResultAborted || !carry) return;
    m_outcome = TFtpSession::TOutcome();
  }
  CopyBetween(source, target, resume);
}

void TFTPCarrierThread::CopyBetween(const QString& source, const QString& target, bool resume) {
  // PASV on one side, PORT on the other; the roles turn when the destination refuses PORT.
  if (m_src->Quote(QStringLiteral("PASV")) != ftpResultOk) return;
  m_dest->Quote(QStringLiteral("PORT ") + PassiveAddress(m_src->Engine().LastResponse));
  if (Result() == ftpResultAborted) return;
  TFtpSession* portSide = m_dest.get();
  if (Result() != ftpResultOk) {
    if (m_dest->Quote(QStringLiteral("PASV")) != ftpResultOk) return;
    if (m_src->Quote(QStringLiteral("PORT ") + PassiveAddress(m_dest->Engine().LastResponse)) !=
        ftpResultOk)
      return;
    portSide = m_src.get();
  }

  QString command = QStringLiteral("STOR ");
  if (resume) {
    m_dest->Engine().HostFileName = target;
    if (m_dest->Run(&TFtpClientEx::SizeAsync) == ftpResultAborted) return;
    if (Result() == ftpResultOk) {
      m_src->Quote(QStringLiteral("REST ") + QString::number(m_dest->Engine().SizeResult));
      if (Result() == ftpResultAborted) return;
      if (Result() == ftpResultOk) command = QStringLiteral("APPE ");
    }
  }

  const QString retr = QStringLiteral("RETR ") + source;
  const QString stor = command + target;
  TFtpSession& first = *portSide;
  TFtpSession& second = portSide == m_dest.get() ? *m_src : *m_dest;
  for (TFtpSession* side : {&first, &second}) {
    side->Replies = 0;
    side->Quote(side == m_src.get() ? retr : stor);
    // A raw command only fails from 500 on; a transfer refused with 4xx is a failure too,
    // and waiting for its second reply would wait forever.
    if (Result() == ftpResultOk && ReplyCode(side->Engine().LastResponse) >= 400)
      Fail(side->Engine().LastResponse);
    if (Result() != ftpResultOk) {
      if (Result() == ftpResultFailed) {
        m_src->Engine().Abort();  // leave no transfer waiting on either server
        m_dest->Engine().Abort();
      }
      return;
    }
  }
  WaitForBoth();
}

void TFTPCarrierThread::WaitForBoth() {
  // Each side has had its first transfer reply; the transfer ends with one more reply from
  // each, or as soon as either side answers with an error or drops its connection.
  const auto finished = [](const TFtpSession& s) { return s.Replies >= 2; };
  const auto failedSide = [&](const TFtpSession& s) {
    return !s.Engine().Connected || (finished(s) && ReplyCode(s.LastReply) >= 400);
  };
  // The data goes between the two servers where nothing of it can be seen, so a long copy
  // is silent on both control connections. Once one side has finished, though, the other
  // must answer within the inactivity limit: a peer that stalls there is given up.
  const int limit = m_in.Timeout;
  QDeadlineTimer silence = QDeadlineTimer::Forever;
  int repliesSeen = 0;
  QTimer tick;  // wakes the wait so the limit is looked at without any socket event
  if (limit > 0) tick.start(200);
  bool timedOut = false;
  const TWaitOutcome outcome = PumpUntil([&] {
    if (failedSide(*m_src) || failedSide(*m_dest) || (finished(*m_src) && finished(*m_dest)))
      return true;
    if (limit <= 0) return false;
    const int replies = m_src->Replies + m_dest->Replies;
    if (replies != repliesSeen) {
      repliesSeen = replies;
      if (finished(*m_src) || finished(*m_dest)) silence.setRemainingTime(qint64(limit) * 1000);
    }
    timedOut = silence.hasExpired();
    return timedOut;
  });
  tick.stop();
  if (outcome != TWaitOutcome::Done) {
    AbortRequested = false;
    m_src->Engine().Abort();
    m_dest->Engine().Abort();
    m_outcome.Result = ftpResultAborted;
    m_outcome.Error = QStringLiteral("! [%1, %2]: Operation aborted.")
                          .arg(m_src->Engine().HostName, m_dest->Engine().HostName);
    Display(m_outcome.Error);
    return;
  }
  if (timedOut) {
    const TFtpSession& silent = finished(*m_src) ? *m_dest : *m_src;
    silent.Display(silent.Line(
        "!",
        QStringLiteral("No data from the server for %1 seconds: connection closed").arg(limit)));
    Fail(QStringLiteral("421 Timeout: no data from the server for %1 seconds.").arg(limit));
    m_src->Engine().Abort();
    m_dest->Engine().Abort();
    return;
  }
  for (const TFtpSession* side : {m_src.get(), m_dest.get()}) {
    if (failedSide(*side) || ReplyCode(side->LastReply) >= 400) {
      Fail(side->Engine().Connected
               ? side->LastReply
               : QCoreApplication::translate("TFTPCarrierThread",
                                             "[%1]: the connection closed during the transfer.")
                     .arg(side->Engine().HostName));
      m_src->Engine().Abort();
      m_dest->Engine().Abort();
      return;
    }
  }
  m_outcome.Result = ftpResultOk;
}

bool TFTPCarrierThread::EnterOrMake(TFtpSession& side, const QString& folder) {
  if (side.Cwd(folder) == ftpResultAborted) return false;
  if (Result() == ftpResultOk) return true;
  side.Engine().HostFileName = folder;
  return side.Run(&TFtpClientEx::MkdAsync) == ftpResultOk;
}

std::unique_ptr<TFTPCarryItem> TFTPCarrierThread::NewItem(quint8 direction, bool withSource,
                                                          bool withDestination) const {
  auto item = std::make_unique<TFTPCarryItem>();
  item->Direction = direction;
  if (withSource) {
    item->Source = m_in.Source;
    item->SrcTransferType = m_in.SrcTransferType;
  }
  if (withDestination) {
    item->Destination = m_in.Destination;
    item->DestTransferType = m_in.DestTransferType;
  }
  item->ResumeTransfer = m_in.ResumeTransfer;
  item->KeepTime = m_in.KeepTime;
  item->Operation = m_in.Operation;
  item->WalkDepth = m_in.WalkDepth + 1;
  item->LinkDepth = m_in.LinkDepth;
  return item;
}

TCarryOperation& TFTPCarrierThread::Operation() {
  return *m_in.Operation;
}

QString TFTPCarrierThread::ServerFolder(const QString& folder) {
  TFtpClientEx& e = m_src->Engine();
  e.DirResult.clear();
  if (m_src->Run(&TFtpClientEx::PwdAsync) == ftpResultAborted) return QString();
  const QString here =
      Result() == ftpResultOk && e.DirResult.startsWith(QLatin1Char('/')) ? e.DirResult : folder;
  m_outcome = TFtpSession::TOutcome();
  return QDir::cleanPath(here);
}

bool TFTPCarrierThread::EnterWalk(TFtpSession& log, const QString& here, const QString& shown) {
  TCarryOperation& op = Operation();
  if (m_in.WalkDepth == 0) op.SetTop(here);
  // The folder that listed it claimed this path already.
  if (!m_in.WalkPath.isEmpty() && here == m_in.WalkPath) return true;
  if (op.Claim(here)) return true;
  log.Display(log.Line(
      "~",
      QStringLiteral("Folder [%1] was walked already (%2); link not followed.").arg(shown, here)));
  return false;
}

bool TFTPCarrierThread::FollowFolder(TFtpSession& log, const QString& shown,
                                     const QString& walkPath, bool link) {
  TCarryOperation& op = Operation();
  QString why;
  if (link && op.AboveTop(walkPath)) {
    why = QStringLiteral("Folder link [%1] leads to %2, the walk's top or above it; not followed.")
              .arg(shown, walkPath);
  } else if (m_in.WalkDepth + 1 > TCarryOperation::kMaxDepth) {
    why = QStringLiteral("Folder [%1] lies more than %2 folders deep; not followed.")
              .arg(shown)
              .arg(TCarryOperation::kMaxDepth);
  } else if (link && m_in.LinkDepth + 1 > TCarryOperation::kMaxLinkDepth) {
    why = QStringLiteral("Folder [%1] lies behind too many links; not followed.").arg(shown);
  } else if (!walkPath.isEmpty() && !op.Claim(walkPath)) {
    why = QStringLiteral("Folder [%1] was walked already (%2); link not followed.")
              .arg(shown, walkPath);
  } else {
    return true;
  }
  log.Display(log.Line("~", why));
  return false;
}

void TFTPCarrierThread::AddListedItems(const TFTPListItems& items, quint8 direction,
                                       const QString& srcPath, const QString& destPath,
                                       const QString& here) {
  for (int i = 0; i < items.Count(); ++i) {
    const TFTPListItem* entry = items.Items(i);
    auto item = NewItem(direction, true, direction == carryServerToServer);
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
      m_src->Display(m_src->Line("!", item->Refusal));
    } else if (!entry->IsFile) {
      const bool link = entry->IsLink;
      const QString walkPath = link ? LinkedFolder(here, *entry)
                                    : QDir::cleanPath(here + QLatin1Char('/') + entry->Name);
      if (!FollowFolder(*m_src, srcPath + entry->Name, walkPath, link)) continue;
      item->WalkPath = walkPath;
      item->LinkDepth = m_in.LinkDepth + (link ? 1 : 0);
    }
    m_explored.push_back(std::move(item));
  }
}

void TFTPCarrierThread::ExploreDownload() {
  const QString local = LocalTarget();
  if (local.isEmpty()) return;
  CarrierLogin(*m_src);
  if (Result() != ftpResultOk) return;
  const QString remote = m_in.SrcPath + m_in.FileName;
  TFTPListItems items;
  if (m_src->ListFolder(remote, items, true) != ftpResultOk) return;
  const QString here = ServerFolder(remote);
  if (Result() == ftpResultAborted || !EnterWalk(*m_src, here, remote)) return;
  // Made once the folder is known to be walked, so a link not followed leaves no trace.
  if (!QFileInfo(local).isDir() && !QDir().mkdir(local)) {
    Fail(QCoreApplication::translate("TFTPCarrierThread", "cannot create folder %1").arg(local));
    return;
  }
  AddListedItems(items, carryDownload, remote + QLatin1Char('/'), LocalFolderPath(local), here);
}

void TFTPCarrierThread::ExploreUpload() {
  // A folder that cannot be listed would otherwise pass as an empty one, after making its
  // remote copy: check it before touching the server.
  const QString local = m_in.SrcPath + m_in.FileName;
  const QFileInfo localInfo(local);
  if (!localInfo.isDir() || !localInfo.isReadable() || !QDir(local).isReadable()) {
    Fail(QCoreApplication::translate("TFTPCarrierThread", "%1: cannot read the folder").arg(local));
    return;
  }
  CarrierLogin(*m_dest);
  if (Result() != ftpResultOk) return;
  // Local folder links are never walked into, so the walk's record only guards against a
  // folder reached twice by other means (bind mounts).
  if (!EnterWalk(*m_dest, localInfo.canonicalFilePath(), local)) return;
  const QString remote = m_in.DestPath + m_in.FileName;
  if (!EnterOrMake(*m_dest, remote)) return;
  // Hidden entries go too, as "ls -A" lists them.
  const QFileInfoList entries = QDir(local).entryInfoList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    auto item = NewItem(carryUpload, false, true);
    item->FileName = entry.fileName();
    item->SrcPath = LocalFolderPath(local);
    item->DestPath = remote + QLatin1Char('/');
    const QString shown = item->SrcPath + item->FileName;
    if (!LineBreakReason(entry.fileName()).isEmpty()) {
      item->Refusal = UncarriableText(shown);
      m_dest->Display(m_dest->Line("!", item->Refusal));
      m_explored.push_back(std::move(item));
      continue;
    }
    if (entry.isSymLink() && entry.isDir()) {
      m_dest->Display(m_dest->Line(
          "~", QStringLiteral("Folder link [%1] not followed: local links go as files only.")
                   .arg(shown)));
      continue;
    }
    if (entry.isDir()) {
      if (!FollowFolder(*m_dest, shown, entry.canonicalFilePath(), false)) continue;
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
        m_dest->Display(m_dest->Line("!", item->Refusal));
      }
    }
    m_explored.push_back(std::move(item));
  }
}

void TFTPCarrierThread::ExploreServerToServer() {
  CarrierLogin(*m_dest);
  if (Result() != ftpResultOk) return;
  const QString destFolder = m_in.DestPath + m_in.FileName;
  if (!EnterOrMake(*m_dest, destFolder)) return;
  CarrierLogin(*m_src);
  if (Result() != ftpResultOk) return;
  const QString srcFolder = m_in.SrcPath + m_in.FileName;
  TFTPListItems items;
  if (m_src->ListFolder(srcFolder, items, true) != ftpResultOk) return;
  const QString here = ServerFolder(srcFolder);
  if (Result() == ftpResultAborted || !EnterWalk(*m_src, here, srcFolder)) return;
  AddListedItems(items, carryServerToServer, srcFolder + QLatin1Char('/'),
                 destFolder + QLatin1Char('/'), here);
}
