/*
 * Drives a TFtpClientEx engine one synchronous step at a time on an engine worker. Each operation
 * sets engine fields and starts one async request through Start. Wait then pumps the worker until
 * the request-done hook has fired and the engine is idle, and maps the engine's error into Result
 * and Error. On this base the session logs in with retries and learns the server's FEAT list. It
 * caches the folder and transfer type to skip repeated commands, lists folders (MLSD with a LIST
 * fallback), and downloads through a part file, optionally comparing checksums.
 */
#include "core/client/FtpSession.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cctype>
#include <exception>
#include <utility>

#include "core/client/EngineEndpoint.h"
#include "core/client/EngineWorker.h"
#include "core/client/FtpReader.h"
#include "core/client/SessionSourceDevice.h"
#include "core/common/ControlChars.h"
#include "core/common/LogLineKind.h"
#include "core/ftp/DecodeFTPListFile.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/FtpClientEx.h"
#include "core/ftp/FtpReplyResults.h"
#include "core/ftp/ListingReader.h"
#include "core/ftp/PartFile.h"
#include "core/ftp/TextLineEnds.h"
#include "core/settings/CertificateTrust.h"

TFtpSession::TFtpSession(TEngineWorker& worker, TLogStyle style, TDisplay display,
                         TSessionOutcome& outcome)
    : Result(outcome.Result),
      Error(outcome.Error),
      m_outcome(outcome),
      m_worker(worker),
      m_style(style),
      m_display(std::move(display)),
      m_engine(std::make_unique<TFtpClientEx>()) {
  m_engine->MultiThreaded = true;
  // The hooks are installed before any request runs, so even the first reply of the connection is
  // counted and logged.
  HookEngine();
}

TFtpSession::~TFtpSession() = default;

void TFtpSession::HookEngine() {
  TFtpClientEx& e = *m_engine;
  // Commands are logged through MaskedCommand. m_dialogueMuted silences both directions while
  // ListFolder probes links with CWD.
  e.OnCommand = [this](TCustomFtpClientEx*, QString& command) {
    if (m_dialogueMuted) return;
    Display(Line(">", MaskedCommand(command)));
  };
  // LastReply is kept even while the dialogue is muted. ShowTransferFailure compares Error against
  // it to avoid logging the same server text twice.
  e.OnResponse = [this](TCustomFtpClientEx* engine) {
    ++Replies;
    ++ReplyCount;
    LastReply = engine->LastResponse;
    if (!m_dialogueMuted) Display(Line("<", engine->LastResponse));
  };
  e.OnConnectState = [this](TCustomFtpClientEx*, TFTPConnectState state) {
    Display(ConnectStateLine(state));
  };
  e.OnTransferState = [this](TCustomFtpClientEx*, qint64 position, qint64 transferred,
                             double elapsed) {
    if (Progress) Progress(position, transferred, elapsed);
  };
  e.OnTlsNote = [this](TCustomFtpClientEx*, QString& line) {
    // A TLS note carries its tag in the first character and its text from the third on. For
    // example, "~ TLS 1.3" becomes Line("~", "TLS 1.3").
    Display(Line(line.left(1).toLatin1().constData(), line.mid(2)));
  };
  e.OnInactivityTimeout = [this](TCustomFtpClientEx*, QString& line) {
    if (m_opening) return;  // LoginAttempt says "No reply from the server"
    // The engine's "! " line, tagged like every other line of this session.
    Display(Line("!", line.startsWith(QLatin1String("! ")) ? line.mid(2) : line));
  };
  e.OnCertificateCheck = [this](TCustomFtpClientEx*, const TCertificateInfo& info) {
    return CheckCertificate(info);
  };
  e.OnRequestDone = [this](TCustomFtpClientEx* engine, TFtpRequest, quint16 error) {
    // A notification left over from a request that was aborted after it had ended would
    // find the engine busy with the next one: only a ready engine can have finished.
    const TFtpEngineState state = engine->State();
    if (state != ftpStateReady && state != ftpStateStepReady) return;
    // m_done is what StepFinished waits for, and Wait reads m_error as 0 for success and anything
    // else for failure.
    m_done = true;
    m_error = error;
  };
}

// Builds a log line. In client style, kind ">" and text "USER x" give "> USER x". In carrier style
// the host is inserted: "> [host]: USER x".
QString TFtpSession::Line(const char* kind, const QString& text) const {
  QString line = QString::fromLatin1(kind) + QLatin1Char(' ');
  if (m_style == TLogStyle::Carrier) line += QLatin1Char('[') + m_engine->HostName + "]: ";
  return line + text;
}

// Lines are dropped while Quiet is set or when no display callback was given; the queue's silent
// retries rely on this.
void TFtpSession::Display(const QString& line) const {
  if (!Quiet && m_display) m_display(line);
}

// In client style, a proxy connection names the proxy server instead of the host. Carrier style
// ends the resolved address with a period. A state not listed yields an empty string.
QString TFtpSession::ConnectStateLine(TFTPConnectState state) const {
  const TFtpClientEx& e = *m_engine;
  QString lower = QStringLiteral("host [") + e.HostName + QLatin1Char(']');
  QString upper = QStringLiteral("Host [") + e.HostName + QLatin1Char(']');
  QString address = QLatin1Char('[') + e.ResolvedAddr + QLatin1Char(']');
  if (m_style == TLogStyle::Client && e.ConnectionType() == ftpProxy) {
    lower = QStringLiteral("proxy server [") + e.ProxyServer + QLatin1Char(']');
    upper = QStringLiteral("Proxy server [") + e.ProxyServer + QLatin1Char(']');
  }
  if (m_style == TLogStyle::Carrier) address += QLatin1Char('.');
  switch (state) {
    case ftpConStateDNSLookup:
      return Line("~", QStringLiteral("Looking up ") + lower + "...");
    case ftpConStateDNSLookupDone:
      return Line("~", upper + " found. IP address is " + address);
    case ftpConStateContact:
      return Line("~", QStringLiteral("Contacting ") + lower + "...");
    case ftpConStateContacted:
      return Line("~", upper + " contacted. Waiting for reply...");
    case ftpConStateConnected:
      return Line("~", upper + " connected. Sending Login information...");
    case ftpConStateClosed:
      return Line("~", QStringLiteral("Connection closed from ") + lower);
  }
  return QString();
}

// Both the session's flag and a live engine connection are required. A connection the server
// dropped therefore reads as not logged in before m_loggedIn is ever cleared.
bool TFtpSession::LoggedIn() const {
  return m_loggedIn && m_engine->Connected;
}

quint8 TFtpSession::Run(void (TFtpClientEx::*operation)()) {
  // A refused Start has already set Result to failed through Refused, so no wait happens and that
  // failure is returned.
  if (!Start(operation)) return Result;
  return Wait();
}

bool TFtpSession::Start(void (TFtpClientEx::*operation)()) {
  // Cleared before the request so that a completion flag from the previous request cannot end this
  // step's wait early.
  m_done = false;
  // Operations that may move the server to another folder (a raw command may be a CWD).
  if (operation == &TFtpClientEx::CwdAsync || operation == &TFtpClientEx::CDupAsync ||
      operation == &TFtpClientEx::QuoteAsync || operation == &TFtpClientEx::OpenAsync ||
      operation == &TFtpClientEx::ConnectAsync)
    m_folder.clear();
  QString refusal;
  // The engine refuses a request by throwing. Because an empty refusal is also the test for
  // success below, an exception with no message gets a fixed text instead.
  try {
    (m_engine.get()->*operation)();
  } catch (const std::exception& error) {
    refusal = QString::fromUtf8(error.what());
    if (refusal.isEmpty()) refusal = QStringLiteral("Request refused by the engine");
  }
  if (!refusal.isEmpty()) {
    Refused(refusal);
    return false;
  }
  return true;
}

// A step counts as finished only when the engine is idle again and its done hook has fired for
// this request.
bool TFtpSession::StepFinished() const {
  const TFtpEngineState state = m_engine->State();
  return (state == ftpStateReady || state == ftpStateStepReady) && m_done;
}

// True only when the predicate came true. Any other wait outcome gives false, and the caller must
// abort the step itself.
bool TFtpSession::PumpUntil(const std::function<bool()>& done) {
  return m_worker.PumpUntil(done) == TEngineWorker::TWaitOutcome::Done;
}

void TFtpSession::Refused(const QString& text) {
  // Nothing was started, so nothing will end: the step fails here. A refused step usually
  // means the server closed the connection; the next request reconnects.
  Result = ftpResultFailed;
  Error = text;
  Display(Line("!", text));
}

quint8 TFtpSession::Wait() {
  TFtpClientEx* engine = m_engine.get();
  // If the wait ends any other way than Done, the step is aborted and Result becomes
  // ftpResultAborted, which every caller checks to stop at once.
  const TEngineWorker::TWaitOutcome outcome = m_worker.PumpUntil([this] { return StepFinished(); });
  if (outcome != TEngineWorker::TWaitOutcome::Done) {
    AbortStep();
    return Result;
  }
  // On success Error is left untouched; only a failed step replaces it with the engine's own
  // message.
  if (m_error == 0) {
    Result = ftpResultOk;
  } else {
    Result = ftpResultFailed;
    Error = engine->ErrorMessage();
  }
  // The worker's abort flag is cleared once a step has finished, so a request to abort does not
  // carry over into the next step.
  m_worker.AbortRequested = false;
  return Result;
}

void TFtpSession::AbortStep() {
  // m_done is cleared so that the aborted request's flag cannot end the next wait. Error holds the
  // complete tagged line, so it can be displayed or reported as is.
  m_worker.AbortRequested = false;
  m_engine->Abort();
  m_done = false;
  Result = ftpResultAborted;
  Error = Line("!", QStringLiteral("Operation aborted."));
  Display(Error);
}

quint8 TFtpSession::Quote(const QString& line, QStringList* reply) {
  // The raw command line travels through the engine's local file name field. The reply lines are
  // copied out even when the command failed.
  m_engine->SetLocalFileName(line);
  Run(&TFtpClientEx::QuoteAsync);
  if (reply != nullptr) *reply = m_engine->ReplyLines;
  return Result;
}

bool TFtpSession::UseEndpoint(const TServerEndpoint& endpoint) {
  TFtpClientEx& e = *m_engine;
  // A new endpoint means a new connection, so any open one is dropped and the session is no longer
  // logged in.
  if (e.Connected) e.Abort();
  m_loggedIn = false;
  // An endpoint without a listing option keeps the engine's ("-a").
  const QString listOption = e.LsOption;
  try {
    ApplyEndpoint(e, endpoint);
    // The engine's previous listing option survives when the endpoint has none. An exception from
    // ApplyEndpoint becomes a refused step with its text in Error.
    if (endpoint.LsOption.isEmpty()) e.LsOption = listOption;
  } catch (const std::exception& error) {
    Refused(QString::fromUtf8(error.what()));
    return false;
  }
  return true;
}

quint8 TFtpSession::AskSystemType() {
  Run(&TFtpClientEx::SystAsync);
  // An aborted SYST leaves the stored system type as it was; a failed one records "Unknown".
  if (Result != ftpResultAborted)
    m_systemType = Result == ftpResultOk ? m_engine->LastResponse : QStringLiteral("Unknown");
  return Result;
}

quint8 TFtpSession::Quit() {
  m_loggedIn = false;
  // Quitting without a connection succeeds without sending anything.
  if (!m_engine->Connected) {
    Result = ftpResultOk;
    return Result;
  }
  return Run(&TFtpClientEx::QuitAsync);
}

quint8 TFtpSession::KeepAlive() {
  if (!m_engine->Connected) {
    SetFailed(QStringLiteral("Not connected"));
    return Result;
  }
  return Quote(QStringLiteral("NOOP"));
}

quint8 TFtpSession::ChangeFolder(const QString& folder) {
  // ".." is sent as CDUP rather than CWD with "..".
  if (folder == QLatin1String("..")) return Run(&TFtpClientEx::CDupAsync);
  return Cwd(folder);
}

quint8 TFtpSession::QueryCurrentFolder() {
  // DirResult is cleared first so a PWD reply the engine could not parse cannot leave an older
  // folder behind. m_folder changes only when a folder was read.
  m_engine->DirResult.clear();
  if (Run(&TFtpClientEx::PwdAsync) == ftpResultOk && !m_engine->DirResult.isEmpty())
    m_folder = m_engine->DirResult;
  return Result;
}

quint8 TFtpSession::MakeFolder(const QString& path) {
  m_engine->HostFileName = path;
  return Run(&TFtpClientEx::MkdAsync);
}

quint8 TFtpSession::RemoveFolder(const QString& path) {
  m_engine->HostFileName = path;
  return Run(&TFtpClientEx::RmdAsync);
}

quint8 TFtpSession::Delete(const QString& path) {
  m_engine->HostFileName = path;
  return Run(&TFtpClientEx::DeleAsync);
}

quint8 TFtpSession::Rename(const QString& from, const QString& to) {
  m_engine->HostFileName = from;
  // The new name goes through the engine's local file name field, as RNTO takes it from there.
  m_engine->SetLocalFileName(to);
  return Run(&TFtpClientEx::RenAsync);
}

quint8 TFtpSession::ChangePermissions(const QString& path, const QString& mode) {
  // The mode comes first and the path second, for example "SITE CHMOD 755 /pub/a".
  return Quote(QStringLiteral("SITE CHMOD %1 %2").arg(mode, path));
}

quint8 TFtpSession::FileFacts(const QString& path, TTargetFileFacts& facts) {
  facts = TTargetFileFacts();
  // SIZE is asked in binary type, so the count is the file's bytes. A failed TYPE ends the call
  // with that failure.
  if (SetType(true) != ftpResultOk) return Result;
  return RemoteFileFacts(path, facts);
}

quint8 TFtpSession::FileSize(const QString& path, qint64& size) {
  // size stays -1 on every failure, including a failed TYPE.
  size = -1;
  if (SetType(true) != ftpResultOk) return Result;
  m_engine->HostFileName = path;
  Run(&TFtpClientEx::SizeAsync);
  size = Result == ftpResultOk ? m_engine->SizeResult : -1;
  return Result;
}

quint8 TFtpSession::SetFileTime(const QString& path, const QDateTime& utc) {
  if (!m_features.Mfmt) {
    SetFailed(QStringLiteral("The server offers no MFMT"));
    return Result;
  }
  if (!utc.isValid()) {
    SetFailed(QStringLiteral("No valid time to set"));
    return Result;
  }
  // The stamp is the UTC time as fourteen digits, year first, with no separators.
  const QString stamp = utc.toUTC().toString(QStringLiteral("yyyyMMddHHmmss"));
  if (Quote(QStringLiteral("MFMT %1 %2").arg(stamp, path)) != ftpResultOk) return Result;
  // A raw command fails from 500 on only; MFMT answers 213 (some servers 200) when it set
  // the time.
  if (!m_engine->LastResponse.startsWith(QLatin1Char('2')))
    SetFailed(m_engine->LastResponse.trimmed());
  return Result;
}

quint8 TFtpSession::Download(const TSessionTransfer& transfer) {
  // The type is set before the names, so a failed TYPE starts no transfer at all.
  if (SetType(transfer.Binary) != ftpResultOk) return Result;
  m_engine->HostFileName = transfer.RemotePath;
  m_engine->SetLocalFileName(transfer.LocalPath);
  return Retrieve(transfer.Resume, transfer.ExpectedSize);
}

quint8 TFtpSession::Upload(const TSessionTransfer& transfer) {
  if (SetType(transfer.Binary) != ftpResultOk) return Result;
  m_engine->HostFileName = transfer.RemotePath;
  m_engine->SetLocalFileName(transfer.LocalPath);
  return Store(transfer.Resume);
}

TConnectionSecurity TFtpSession::Security() const {
  return Engine().Security();
}

QString TFtpSession::PeerAddress() const {
  return Engine().ResolvedAddr;
}

bool TFtpSession::ThroughProxy() const {
  return Engine().ConnectionType() != ftpDirect;
}

void TFtpSession::SetSpeedLimit(std::shared_ptr<TRateLimiter> limit) {
  Engine().RateLimiter = std::move(limit);
}

std::shared_ptr<TRateLimiter> TFtpSession::SpeedLimit() const {
  return Engine().RateLimiter;
}

std::unique_ptr<IRemoteReader> TFtpSession::OpenRead(const QString& path, qint64 offset,
                                                     qint64 expectedSize) {
  // Relayed data is always binary. On success Result is set here because Begin only starts the
  // transfer and leaves Result unset.
  if (SetType(true) != ftpResultOk) return nullptr;
  auto reader = std::make_unique<TFtpReader>(*this, offset);
  if (!reader->Begin(path, expectedSize)) return nullptr;
  Result = ftpResultOk;
  return reader;
}

quint8 TFtpSession::UploadFrom(const TSessionTransfer& transfer, const TSessionSource& source) {
  if (SetType(true) != ftpResultOk) return Result;
  // The source is wrapped as a sequential device that Store reads like a local file.
  TSessionSourceDevice device(source, transfer.ExpectedSize);
  device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  m_engine->HostFileName = transfer.RemotePath;
  m_engine->SetLocalStream(&device);
  Store(transfer.Resume);
  // The stack device is detached before it goes out of scope, so the engine never keeps a pointer
  // to it.
  m_engine->SetLocalStream(nullptr);
  // The engine calls any stream a local file; the source says what really went wrong.
  if (Result == ftpResultFailed && device.SourceFailed()) Error = device.SourceError();
  return Result;
}

bool TFtpSession::Offers(TSessionFeature feature) const {
  switch (feature) {
    case TSessionFeature::RawCommand:
    case TSessionFeature::TextMode:
    case TSessionFeature::ServerToServer:
      return true;
    case TSessionFeature::SetFileTime:
      return m_features.Mfmt;
    case TSessionFeature::Checksums:
      // Checksums are offered when the server announced any of HASH, XSHA256 or XMD5.
      return !m_features.Hash.isEmpty() || m_features.XSha256 || m_features.XMd5;
  }
  return false;
}

quint8 TFtpSession::Cwd(const QString& folder, bool skipWhenThere) {
  // The CWD is skipped only when the folder is known, is the same string and the connection is
  // still up.
  if (skipWhenThere && !m_folder.isEmpty() && folder == m_folder && m_engine->Connected) {
    Result = ftpResultOk;
    return Result;
  }
  m_engine->HostDirName = folder;
  // Only absolute paths are remembered, since a relative one names a different folder depending on
  // where the server already is.
  if (Run(&TFtpClientEx::CwdAsync) == ftpResultOk && folder.startsWith(QLatin1Char('/')))
    m_folder = folder;
  return Result;
}

quint8 TFtpSession::SetType(bool binary, bool force) {
  m_engine->SetBinary(binary);
  // The engine knows the type the server accepted last (raw TYPE commands included).
  const QChar wanted = binary ? QLatin1Char('I') : QLatin1Char('A');
  // The cached type is trusted only when the engine also reports it as in force. force sends TYPE
  // regardless of the cache.
  if (!force && m_typeKnown && m_lastBinary == binary && m_engine->TypeInForce() == wanted) {
    Result = ftpResultOk;
    return Result;
  }
  Run(&TFtpClientEx::TypeSetAsync);
  // A failed TYPE marks the type unknown, so the next call sends it again.
  m_typeKnown = Result == ftpResultOk;
  m_lastBinary = binary;
  return Result;
}

bool TFtpSession::CheckCertificate(const TCertificateInfo& offered) {
  // A copy is taken so the previous fingerprint can be attached before the question is asked.
  TCertificateInfo info = offered;
  QString stored;
  // The settings belong to the owner's thread.
  m_worker.Sync([&] { stored = CertificateTrust::TrustedFingerprint(info.Key()); });
  // A certificate passes without asking when its fingerprint matches the stored one or was
  // accepted earlier in this session.
  if ((!stored.isEmpty() && stored == info.Fingerprint) ||
      TrustedFingerprints.contains(info.Fingerprint))
    return true;
  if (!stored.isEmpty()) {
    info.PreviousFingerprint = stored;
    Display(Line("!", QStringLiteral("The certificate of %1 has CHANGED since it was trusted "
                                     "(was %2)")
                          .arg(info.Key(), stored)));
  }
  Display(Line("!", QStringLiteral("The certificate of %1 is not trusted: %2 Fingerprint %3")
                        .arg(info.Key(), info.Errors.join(QLatin1Char(' ')), info.Fingerprint)));
  TCertificateAnswer answer = TCertificateAnswer::Cancel;
  if (AskCertificate) {
    // The question runs on the owner's thread. A TrustAlways whose fingerprint could not be stored
    // still lets this connection go on.
    m_worker.Sync([&] {
      answer = AskCertificate(info);
      if (answer == TCertificateAnswer::TrustAlways &&
          !CertificateTrust::TrustAlways(info.Key(), info.Fingerprint))
        answer = TCertificateAnswer::TrustOnce;  // still good for this connection
    });
  }
  if (answer == TCertificateAnswer::Cancel) {
    // The refused certificate is kept so that Login can report its key and fingerprint as the
    // reason for the failure.
    RefusedCertificate = info;
    return false;
  }
  TrustedFingerprints << info.Fingerprint;
  Display(Line("~", QStringLiteral("Certificate %1 accepted%2")
                        .arg(info.Fingerprint, answer == TCertificateAnswer::TrustAlways
                                                   ? QStringLiteral(" and stored as trusted")
                                                   : QString())));
  return true;
}

TFtpSession::TFeatures TFtpSession::ParseFeatures(const QStringList& lines) {
  TFeatures features;
  // Features count as known only when the reply ends with a 211 line. Otherwise every feature
  // keeps its default and Known is not set.
  if (lines.isEmpty() || !lines.last().startsWith(QLatin1String("211"))) return features;
  features.Known = true;
  for (const QString& line : lines) {
    // Feature lines start with a blank; the first word names the feature.
    if (!line.startsWith(QLatin1Char(' '))) continue;
    // Example: " MLST type*;size*;modify*;" gives the name MLST and MlstFacts
    // "type*;size*;modify*;". " UTF8" sets Utf8. A line without a leading blank, such as "211
    // End", is skipped.
    const QString name = line.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (name == QLatin1String("UTF8")) features.Utf8 = true;
    if (name == QLatin1String("MLST")) {
      features.Mlst = true;
      features.MlstFacts = line.trimmed().section(QLatin1Char(' '), 1);
    }
    if (name == QLatin1String("EPSV")) features.Epsv = true;
    if (name == QLatin1String("HASH")) features.Hash = line.trimmed().section(QLatin1Char(' '), 1);
    if (name == QLatin1String("XSHA256")) features.XSha256 = true;
    if (name == QLatin1String("XMD5")) features.XMd5 = true;
    if (name == QLatin1String("MFMT")) features.Mfmt = true;
  }
  return features;
}

bool TFtpSession::LearnFeatures() {
  TFtpClientEx& e = *m_engine;
  // Only an abort stops the login here. A refused FEAT simply leaves the server with no known
  // features.
  if (Quote(QStringLiteral("FEAT")) == ftpResultAborted) return false;
  m_features = Result == ftpResultOk ? ParseFeatures(e.ReplyLines) : TFeatures();
  // The MLSD link findings belong to the previous server, so they are reset for the new one.
  m_mlsdRefused = false;
  m_mlsdShowsLinks = false;
  e.UseEpsv = m_features.Epsv;
  if (!SwitchToUtf8()) return false;
  return AskForMlstFacts();
}

QString TFtpSession::MlstFactsToAsk(const QString& offered) {
  // Servers send only the facts marked "*" unless asked; permissions, owner and group are
  // rarely among them.
  static const char* const kWanted[] = {
      "type",           "size",     "modify",     "UNIX.mode",      "UNIX.owner",
      "UNIX.ownername", "UNIX.uid", "UNIX.group", "UNIX.groupname", "UNIX.gid"};
  QStringList ask;
  bool unselected = false;
  // Example: "type*;size*;modify*;UNIX.mode;" gives "type;size;modify;UNIX.mode;". UNIX.mode is
  // wanted but unselected, so OPTS MLST is needed. If every wanted fact is already marked "*", the
  // result is empty and nothing is sent.
  for (const QString& fact : offered.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const bool selected = fact.endsWith(QLatin1Char('*'));
    const QString name = selected ? fact.chopped(1) : fact;
    for (const char* wanted : kWanted) {
      if (name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0) {
        ask << name;
        if (!selected) unselected = true;
      }
    }
  }
  // Names keep the server's spelling, and the trailing ";" follows the form the server announced.
  return unselected ? ask.join(QLatin1Char(';')) + QLatin1Char(';') : QString();
}

bool TFtpSession::AskForMlstFacts() {
  const QString facts = m_features.Mlst ? MlstFactsToAsk(m_features.MlstFacts) : QString();
  // A refused OPTS MLST is ignored, and the session goes on with the default facts. Only an abort
  // returns false.
  if (!facts.isEmpty() && Quote(QStringLiteral("OPTS MLST ") + facts) == ftpResultAborted)
    return false;
  Result = ftpResultOk;
  return true;
}

bool TFtpSession::SwitchToUtf8() {
  // Names travel as UTF-8 either way (bytes that are not valid UTF-8 round-trip unchanged);
  // some servers only send UTF-8 names once asked to.
  if (m_features.Utf8 && Quote(QStringLiteral("OPTS UTF8 ON")) == ftpResultAborted) return false;
  Result = ftpResultOk;
  return true;
}

namespace {

// A refusal the same name and password would meet again: any 5xx to USER or PASS (a 530
// "too many users" too, as 421 is the code for a full server) and any reply that says the
// login was wrong. Sending them again gets accounts locked and addresses banned; a 4xx (421
// busy or closing) or a connection cut may pass.
bool RejectedForGood(const QString& reply) {
  bool ok = false;
  // The code is the first three characters of the reply. For example, "530 Login incorrect." gives
  // 530, which counts as final, while "421 Too many users" gives 421 and may be retried.
  const int code = reply.left(3).toInt(&ok);
  if (ok && code >= 500 && code <= 599) return true;
  return reply.contains(QLatin1String("login incorrect"), Qt::CaseInsensitive) ||
         reply.contains(QLatin1String("authentication failed"), Qt::CaseInsensitive);
}

}  // namespace

// Checks the user name and then the password for characters that cannot go out in a command line.
// Quiet is lifted so the reason shows even during muted retries. A true result means the caller
// must stop.
bool TFtpSession::RefuseUnusableLogin() {
  const TFtpClientEx& e = *m_engine;
  QString why;
  if (const QString reason = LineBreakReasonForLog(e.UserName); !reason.isEmpty()) {
    why = QStringLiteral("The user name cannot be used: ") + reason;
  } else if (const QString kind = LineBreakKindForLog(e.PassWord); !kind.isEmpty()) {
    // Never shown: only why it cannot go out.
    why = QStringLiteral("The password cannot be used: it contains ") + kind;
  } else {
    return false;
  }
  SetFailed(why);
  Quiet = false;
  Display(Line("!", why));
  return true;
}

TFtpSession::TAttempt TFtpSession::LoginAttempt(
    const std::function<bool(TFTPAuthenticate kind)>& prompt) {
  // The outcomes are as follows. Stop covers an abort, unusable credentials, a declined prompt or
  // a TLS failure. Failed is a connection failure that may pass on a retry. Refused is a login
  // refusal that may pass. Rejected is a refusal that would repeat, and LoggedIn means the login
  // succeeded.
  TFtpClientEx& e = *m_engine;
  if (RefuseUnusableLogin()) return TAttempt::Stop;
  m_connectFailure = TConnectFailure();
  // While the connection opens, the engine's inactivity-timeout line is muted, as this step
  // reports the failure in its own words.
  m_opening = true;
  Run(&TFtpClientEx::OpenAsync);
  m_opening = false;
  if (Result == ftpResultAborted) return TAttempt::Stop;
  if (Result != ftpResultOk && !e.LastConnectFailure.IsNull()) {
    // Every attempt says why it failed, also those the queue's quiet retries mute otherwise.
    m_connectFailure = e.LastConnectFailure;
    // Quiet is lifted only for this line and restored afterwards.
    const bool quiet = std::exchange(Quiet, false);
    Display(Line("!", m_connectFailure.LogText()));
    Quiet = quiet;
  }
  // No TLS, or a refused certificate: another attempt would end the same way.
  if (Result != ftpResultOk) return e.TlsFailure ? TAttempt::Stop : TAttempt::Failed;
  const auto refusal = [this] {
    return RejectedForGood(Error) ? TAttempt::Rejected : TAttempt::Refused;
  };
  if (e.UserName.isEmpty() && prompt) {
    if (!prompt(ftpAuthUserName) || RefuseUnusableLogin()) return TAttempt::Stop;
  }
  if (Run(&TFtpClientEx::UserAsync) == ftpResultAborted) return TAttempt::Stop;
  if (Result != ftpResultOk) return refusal();
  // 331 asks for a password. Any other accepted reply to USER, such as 230, already means the user
  // is logged in.
  if (e.StatusCode != 331) return TAttempt::LoggedIn;
  if (e.PassWord.isEmpty() && prompt) {
    if (!prompt(ftpAuthPassword) || RefuseUnusableLogin()) return TAttempt::Stop;
  }
  if (Run(&TFtpClientEx::PassAsync) == ftpResultAborted) return TAttempt::Stop;
  return Result == ftpResultOk ? TAttempt::LoggedIn : refusal();
}

void TFtpSession::EndRejectedLogin() {
  m_loginRejected = true;
  Error = QStringLiteral("Login failed: ") + Error;
  Quiet = false;
  Display(Line("!", Error));
}

quint8 TFtpSession::Login(const TSessionLoginPolicy& policy) {
  TFtpClientEx& e = *m_engine;
  // Example with three attempts that are each refused. After the first, attempts becomes 2, "2
  // connection retry remained" is logged, and Quiet mutes the next try. After the third, attempts
  // is 0 and the loop ends with Result failed.
  int attempts = policy.Attempts;
  bool loggedIn = false;
  m_loggedIn = false;
  m_loginRejected = false;
  m_connectFailure = TConnectFailure();
  m_systemType.clear();
  RefusedCertificate = TCertificateInfo();
  while (attempts > 0) {
    const TAttempt attempt = LoginAttempt(policy.Prompt);
    if (attempt == TAttempt::LoggedIn) {
      loggedIn = true;
      break;
    }
    if (attempt == TAttempt::Stop) break;
    const bool refused = attempt == TAttempt::Refused || attempt == TAttempt::Rejected;
    if (policy.ReportRetries && refused) {
      Quiet = false;
      Display(Line("!", QStringLiteral("User [%1] failed to log in onto host [%2] on port [%3]")
                            .arg(e.UserName, e.HostName, e.Port)));
    }
    if (attempt == TAttempt::Rejected) {
      EndRejectedLogin();
      break;
    }
    // The half-open connection is dropped before the next attempt opens a new one.
    e.Abort();
    --attempts;
    if (policy.ReportRetries && refused && attempts > 0) {
      Display(Line("~", QStringLiteral("Retrying to connect host [%1] on port [%2]. %3 connection "
                                       "retry remained")
                            .arg(e.HostName, e.Port)
                            .arg(attempts)));
      Quiet = true;  // quiet until the next refused login or the end of the login
    }
    m_worker.Delay(policy.RetryDelay);
  }
  Quiet = false;
  // An abort returns at once, keeping the aborted Result and Error.
  if (Result == ftpResultAborted) return Result;
  if (!loggedIn) {
    // Error keeps the text of the last failed step.
    Result = ftpResultFailed;
    // A refused certificate replaces the last step's text as the reason, since it names what the
    // user declined.
    if (!RefusedCertificate.IsNull()) {
      Error = Line("!", QStringLiteral("The certificate of %1 is not trusted (fingerprint %2)")
                            .arg(RefusedCertificate.Key(), RefusedCertificate.Fingerprint));
    }
    e.Abort();
    return Result;
  }
  Result = ftpResultOk;
  // A new connection starts in the server's default type, so the cached type is dropped.
  m_typeKnown = false;
  m_loggedIn = true;
  if (!LearnFeatures()) return Result;
  if (policy.ReportRetries) {
    Display(Line("~", QStringLiteral("User [%1] logged in successfully onto host [%2] on port [%3]")
                          .arg(e.UserName, e.HostName, e.Port)));
  }
  return Result;
}

// Reconnect is Login without prompts or retry reports. Stop and Rejected end it at once, and an
// abort returns the aborted Result. Afterwards only the UTF-8 and MLST options are sent again,
// because the features learned at the first login are kept.
quint8 TFtpSession::Reconnect(int attempts, int retryDelay) {
  bool loggedIn = false;
  m_loggedIn = false;
  m_loginRejected = false;
  m_connectFailure = TConnectFailure();
  while (attempts > 0) {
    const TAttempt attempt = LoginAttempt(nullptr);
    if (attempt == TAttempt::LoggedIn) {
      loggedIn = true;
      break;
    }
    if (Result == ftpResultAborted) return Result;
    if (attempt == TAttempt::Rejected) EndRejectedLogin();
    m_engine->Abort();
    if (attempt == TAttempt::Stop || attempt == TAttempt::Rejected) break;
    --attempts;
    m_worker.Delay(retryDelay);
  }
  m_typeKnown = false;
  Result = loggedIn ? ftpResultOk : ftpResultFailed;
  m_loggedIn = loggedIn;
  if (m_loggedIn && SwitchToUtf8()) AskForMlstFacts();
  return Result;
}

quint8 TFtpSession::ListFolder(const QString& folder, TFTPListItems& items, bool skipCwdWhenThere) {
  if (Cwd(folder, skipCwdWhenThere) != ftpResultOk) return Result;
  TFtpClientEx& e = *m_engine;
  e.HostFileName.clear();
  // Machine listings give exact sizes and times; a server that announces them but refuses
  // them is listed with LIST from then on.
  bool mlsd = m_features.Mlst && !m_mlsdRefused;
  std::unique_ptr<TFTPListItems> listed;
  for (;;) {
    // Entries are made as the lines arrive; the caller sees them only when the listing is
    // complete.
    listed = std::make_unique<TFTPListItems>();
    e.UseMlsd = mlsd;
    const bool done = ReadListing(mlsd, *listed);
    e.UseMlsd = false;
    if (done) break;
    // The listing falls back to LIST only when MLSD drew a 5xx while the connection is still up.
    // Any other failure ends the listing with that result.
    if (!mlsd || Result == ftpResultAborted || e.StatusCode < 500 || !e.Connected) return Result;
    m_mlsdRefused = true;
    mlsd = false;
    Display(Line("~", QStringLiteral("MLSD refused, listing with LIST")));
  }
  if (mlsd) {
    if (listed->HasLinks) m_mlsdShowsLinks = true;
    // Until MLSD has shown a link on this server, its folders are checked against a LIST listing.
    // A failed LIST fails the whole listing.
    if (!m_mlsdShowsLinks && !MarkLinksHiddenByMlsd(*listed)) return Result;
  }
  items.TakeFrom(*listed);
  if (!items.HasLinks) return Result;

  Display(Line("~", QStringLiteral("Auto-detecting link property...")));
  m_dialogueMuted = true;
  int folders = 0;
  int files = 0;
  bool enteredFolder = false;
  // Each link is probed with CWD. If the CWD succeeds, the link leads to a folder and its size
  // becomes -1. If it fails, the link is taken as a file. An abort stops the probing.
  for (int i = 0; i < items.Count(); ++i) {
    TFTPListItem* entry = items.Items(i);
    if (!entry->IsLink) continue;
    if (Cwd(folder + QLatin1Char('/') + entry->Name) == ftpResultAborted) break;
    if (Result == ftpResultOk) {
      entry->IsFile = false;
      entry->Size = -1;
      ++folders;
      enteredFolder = true;
    } else {
      entry->IsFile = true;
      ++files;
    }
  }
  // A link into a folder moved the server away: go back where the listing was made.
  if (Result != ftpResultAborted && enteredFolder && folder.startsWith(QLatin1Char('/')))
    Cwd(folder);
  m_dialogueMuted = false;
  if (Result == ftpResultAborted) return Result;
  Display(
      Line("~", QStringLiteral("%1 folder and %2 file links detected.").arg(folders).arg(files)));
  Result = ftpResultOk;
  return Result;
}

bool TFtpSession::ReadListing(bool mlsd, TFTPListItems& items) {
  TFtpClientEx& e = *m_engine;
  TListingReader reader(mlsd ? TListingReader::TFormat::Mlsd : TListingReader::TFormat::List,
                        items);
  // The reader turns lines into entries as the engine writes them. The stream is detached before
  // the result is checked, and Finish is called only after a successful listing.
  e.SetLocalStream(&reader);
  Run(&TFtpClientEx::DirAsync);
  e.SetLocalStream(nullptr);
  if (Result != ftpResultOk) return false;
  reader.Finish();
  if (reader.LongLines() > 0)
    Display(Line("!", QStringLiteral("%1 line(s) of the listing longer than %2 KiB skipped")
                          .arg(reader.LongLines())
                          .arg(TListingReader::kMaxLineBytes / 1024)));
  if (const int unreadable = reader.UnreadableLines(); unreadable > 0) {
    Display(Line("~", unreadable == 1
                          ? QStringLiteral("1 listing line could not be read; see FTP Raw List")
                          : QStringLiteral("%1 listing lines could not be read; see FTP Raw List")
                                .arg(unreadable)));
  }
  return true;
}

bool TFtpSession::MarkLinksHiddenByMlsd(TFTPListItems& items) {
  // Some servers (pyftpdlib among them) follow links in MLSD, so a link to a folder looks like
  // the folder itself, and a recursive delete or walk would go into the link's target. Until
  // the server has shown a link in MLSD, LIST tells which folders are links.
  bool folders = false;
  // Without any folder in the MLSD listing, no link can be hidden as one, and the extra LIST is
  // skipped.
  for (int i = 0; i < items.Count() && !folders; ++i) folders = !items.Items(i)->IsFile;
  if (!folders) return true;
  TFTPListItems plain;
  if (!ReadListing(false, plain)) return false;
  QHash<QString, const TFTPListItem*> links;
  for (int i = 0; i < plain.Count(); ++i) {
    if (plain.Items(i)->IsLink) links.insert(plain.Items(i)->Name, plain.Items(i));
  }
  // Entries named like a link in LIST become links and take LIST's target and permissions. Entries
  // MLSD already marked as links are left alone.
  for (int i = 0; i < items.Count(); ++i) {
    TFTPListItem* entry = items.Items(i);
    const TFTPListItem* link = links.value(entry->Name);
    if (link == nullptr || entry->IsLink) continue;
    entry->IsLink = true;
    entry->LinkTarget = link->LinkTarget;
    entry->Permissions = link->Permissions;
    items.HasLinks = true;
  }
  return true;
}

quint8 TFtpSession::Store(bool resume) {
  TFtpClientEx& e = *m_engine;
  // Text type changes line ends on the way, so the remote size cannot serve as an offset and a
  // resume becomes a full upload.
  if (resume && e.TypeInForce() == QLatin1Char('A')) {
    Display(Line("!", QString::fromLatin1(kTextNoResumeText)));
    resume = false;
  }
  bool append = false;
  if (resume) {
    // The remote file's size is the offset to append from. If SIZE fails, for example because
    // there is no remote file yet, a plain STOR runs.
    if (Run(&TFtpClientEx::SizeAsync) == ftpResultAborted) return Result;
    if (Result == ftpResultOk) {
      e.ResumeAt = e.SizeResult;
      append = true;
    }
  }
  // Both names are captured before the transfer because Quote, used by VerifyHash, reuses the
  // engine's local file name field for its command line.
  const QString local = e.LocalFileName();
  const QString remote = e.HostFileName;
  Run(append ? &TFtpClientEx::AppendAsync : &TFtpClientEx::PutAsync);
  e.ResumeAt = 0;
  ShowTransferFailure();
  // The comparison is skipped for text type, whose bytes differ on the two sides, and for stream
  // uploads, which have no local file name.
  if (Result == ftpResultOk && VerifyHashes && e.TypeInForce() != QLatin1Char('A') &&
      !local.isEmpty()) {
    VerifyHash(QDir::current().absoluteFilePath(local), remote);
    e.HostFileName = remote;
  }
  return Result;
}

namespace {

// The hex digits of a checksum of `length` hex digits among the words of a reply.
QString HexWord(const QString& reply, int length) {
  // The first word is the reply code and is skipped. The sum is the first later word of the exact
  // length made only of ASCII hex digits, lowercased. The ASCII test comes first because toLatin1
  // maps other characters to 0.
  const QStringList words = reply.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (qsizetype i = 1; i < words.size(); ++i) {
    const QString& word = words[i];
    if (word.size() != length) continue;
    bool hex = true;
    for (const QChar c : word) hex = hex && c.unicode() < 128 && std::isxdigit(c.toLatin1());
    if (hex) return word.toLower();
  }
  return QString();
}

}  // namespace

TFtpSession::THashCheck TFtpSession::VerifyHash(const QString& localPath,
                                                const QString& remotePath) {
  TFtpClientEx& e = *m_engine;
  // The strongest sum the server offers.
  QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha256;
  QString command;
  QString name;
  const QStringList hashes = m_features.Hash.toUpper()
                                 .remove(QLatin1Char('*'))
                                 .split(QLatin1Char(';'), Qt::SkipEmptyParts);
  // The preference order is HASH with SHA-256 (used only if OPTS HASH is accepted), then XSHA256,
  // then XMD5.
  if (hashes.contains(QStringLiteral("SHA-256"))) {
    name = QStringLiteral("SHA-256");
    if (Quote(QStringLiteral("OPTS HASH SHA-256")) == ftpResultAborted) return THashCheck::Aborted;
    if (Result == ftpResultOk) command = QStringLiteral("HASH ");
  }
  if (command.isEmpty() && m_features.XSha256) {
    name = QStringLiteral("SHA-256");
    command = QStringLiteral("XSHA256 ");
  }
  if (command.isEmpty() && m_features.XMd5) {
    name = QStringLiteral("MD5");
    algorithm = QCryptographicHash::Md5;
    command = QStringLiteral("XMD5 ");
  }
  // With no checksum command, Result stays ok: a missing sum never fails a transfer that
  // succeeded.
  if (command.isEmpty()) {
    Result = ftpResultOk;
    Display(Line("~",
                 QStringLiteral("The server offers no checksum: %1 not compared").arg(remotePath)));
    return THashCheck::NotOffered;
  }
  if (Quote(command + remotePath) == ftpResultAborted) return THashCheck::Aborted;
  // An MD5 sum has 32 hex digits and a SHA-256 sum has 64.
  const int digits = algorithm == QCryptographicHash::Md5 ? 32 : 64;
  const QString remoteSum = Result == ftpResultOk ? HexWord(e.LastResponse, digits) : QString();
  if (remoteSum.isEmpty()) {
    Result = ftpResultOk;
    Display(Line(
        "!", QStringLiteral("No checksum from the server for %1: not compared").arg(remotePath)));
    return THashCheck::Unanswered;
  }
  QFile file(localPath);
  QCryptographicHash hash(algorithm);
  // A local file that cannot be read counts as Differs, so Retrieve removes the part file just as
  // it does for a mismatch.
  if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
    SetFailed(
        QStringLiteral("Unable to read local file %1: %2").arg(localPath, file.errorString()));
    Display(Line("!", Error));
    return THashCheck::Differs;
  }
  const QString localSum = QString::fromLatin1(hash.result().toHex());
  if (localSum == remoteSum) {
    Result = ftpResultOk;
    Display(Line("~", QStringLiteral("%1 %2 matches the server's").arg(name, localSum)));
    return THashCheck::Matched;
  }
  SetFailed(QStringLiteral("Checksum mismatch for %1: %2 here %3, on the server %4")
                .arg(remotePath, name, localSum, remoteSum));
  Display(Line("!", Error));
  return THashCheck::Differs;
}

void TFtpSession::ShowTransferFailure() {
  // A cause found on this side (a size, a reset, the disk) is in no reply the log showed.
  if (Result == ftpResultFailed && !Error.isEmpty() && Error != LastReply)
    Display(Line("!", Error));
}

quint8 TFtpSession::Retrieve(bool resume, qint64 expectedSize) {
  TFtpClientEx& e = *m_engine;
  const QString target = e.LocalFileName();
  // A stream target has no part file or rename. ExpectedSize is set only for this transfer and
  // reset to -1 afterwards.
  if (target.isEmpty()) {  // the caller's stream: nothing on disk to protect
    e.ExpectedSize = expectedSize;
    Run(resume ? &TFtpClientEx::RestGetAsync : &TFtpClientEx::GetAsync);
    e.ExpectedSize = -1;
    return Result;
  }
  QString targetPath = QDir::current().absoluteFilePath(target);
  // A link is followed as writing into it would: the file it names gets the new content.
  if (const QFileInfo link(targetPath); link.isSymLink() && !link.canonicalFilePath().isEmpty())
    targetPath = link.canonicalFilePath();
  if (resume && e.TypeInForce() == QLatin1Char('A')) {
    Display(Line("!", QString::fromLatin1(kTextNoResumeText)));
    resume = false;
  }
  // The file arrives under a marked name and takes the target's place only once it is known
  // to be complete; until then the target stays as it was.
  const QString part = PartFileName(targetPath);
  bool partFromTarget = false;
  // When resume is asked for on an existing target with no part file, the target is renamed to the
  // part name and becomes the data to resume.
  if (resume && !QFileInfo::exists(part) && QFileInfo(targetPath).isFile()) {
    // "Resume" on an existing file: it is the partial download.
    QString reason;
    if (!ReplaceFile(targetPath, part, &reason)) {
      SetFailed(QStringLiteral("Unable to rename %1 to %2: %3").arg(targetPath, part, reason));
      Display(Line("!", Error));
      return Result;
    }
    partFromTarget = true;
  }
  // Example: the server file has 1000 bytes and the part has 1200. The part cannot be a beginning
  // of the file, so RETR starts from zero.
  if (resume && expectedSize >= 0 && QFileInfo(part).size() > expectedSize) {
    // More than the file has: not a beginning of it.
    resume = false;
  }
  e.SetLocalFileName(part);
  e.ExpectedSize = expectedSize;
  Run(resume ? &TFtpClientEx::RestGetAsync : &TFtpClientEx::GetAsync);
  e.ExpectedSize = -1;
  // The local name goes back to the target, so the engine shows the name the caller asked for
  // rather than the part file's.
  e.SetLocalFileName(target);
  ShowTransferFailure();
  bool corrupt = false;
  if (Result == ftpResultOk && VerifyHashes && e.TypeInForce() != QLatin1Char('A')) {
    const QString remote = e.HostFileName;
    corrupt = VerifyHash(part, remote) == THashCheck::Differs;
    e.HostFileName = remote;
  }
  if (Result == ftpResultOk) {
    // The new file keeps the old one's permissions (an executable stays one).
    if (QFileInfo::exists(targetPath)) QFile::setPermissions(part, QFile::permissions(targetPath));
    QString reason;
    if (!ReplaceFile(part, targetPath, &reason)) {
      SetFailed(QStringLiteral("Unable to rename %1 to %2: %3").arg(part, targetPath, reason));
      Display(Line("!", Error));
    }
    return Result;
  }
  // Failed: what arrived stays for the next resume (unless its sum showed it wrong); a
  // resumed target goes back to its name.
  const QFileInfo left(part);
  if (left.exists()) {
    // A target that was renamed into the part file goes back to its own name if nothing has taken
    // that name since. Otherwise the part stays for the next resume unless it is empty or its
    // checksum differed.
    if (partFromTarget && !QFileInfo::exists(targetPath))
      ReplaceFile(part, targetPath, nullptr);
    else if (left.size() == 0 || corrupt)
      QFile::remove(part);
  }
  return Result;
}

quint8 TFtpSession::RemoteFileFacts(const QString& path, TTargetFileFacts& facts) {
  TFtpClientEx& e = *m_engine;
  facts = TTargetFileFacts();
  e.HostFileName = path;
  // SIZE and MDTM are both asked. The facts succeed if either gives a value, so servers lacking
  // one of the commands still report what they can.
  if (Run(&TFtpClientEx::SizeAsync) == ftpResultAborted) return Result;
  const bool sized = Result == ftpResultOk;
  const QString sizeReply = e.LastResponse;
  if (sized) facts.Size = e.SizeResult;
  // A raw MDTM: its refusal (no such file, or no MDTM) is no failure of the session.
  if (Quote(QStringLiteral("MDTM ") + path) == ftpResultAborted) return Result;
  const QString reply = e.LastResponse;
  // Only a 213 reply carries a time, and any other reply leaves Modified invalid.
  if (reply.startsWith(QLatin1String("213"))) facts.Modified = ParseMdtmResult(reply);
  Result = sized || facts.Modified.isValid() ? ftpResultOk : ftpResultFailed;
  // A server without MDTM may still say by SIZE that the file is not there.
  if (Result == ftpResultFailed) Error = SaysNoSuchFile(sizeReply) ? sizeReply : reply;
  return Result;
}

bool TFtpSession::SaysNoSuchFile(const QString& reply) {
  // Both 550 and 450 are read as "no such file". For example, "550 /a: No such file" gives true.
  return reply.startsWith(QLatin1String("550")) || reply.startsWith(QLatin1String("450"));
}
