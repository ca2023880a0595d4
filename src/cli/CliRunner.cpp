#include "cli/CliRunner.h"

#include <poll.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "cli/CliMirror.h"
#include "cli/CliProtocolOptions.h"
#include "cli/FailedFiles.h"
#include "cli/StandardStreams.h"
#include "core/ftp/FtpReplyResults.h"

#include "core/common/ControlChars.h"
#include "core/common/NameGlob.h"
#include "core/common/SafeLocalName.h"
#include "core/ftp/CertificateInfo.h"
#include "core/ftp/FTPListItems.h"
#include "core/settings/GlobalOptions.h"

namespace {

QTextStream& Out() {
  static QTextStream stream(stdout);
  return stream;
}

// How long an interruption may take to unwind before the process ends without waiting.
constexpr int kInterruptDeadlineMs = 900;

// Why a password from `source` cannot be sent; empty when it can. Never quotes the password.
QString SecretProblem(const QString& source, const QString& secret) {
  const QString kind = LineBreakKind(secret);
  if (kind.isEmpty()) return QString();
  return QStringLiteral("the password from %1 cannot be used: it contains %2").arg(source, kind);
}

// Names are escaped whether or not a terminal reads them: a script gets the same line a person
// sees, and a name with a control character is no name a script could pass on.
QString LongListLine(const TFTPListItem& e) {
  const QString kind = e.IsLink   ? QStringLiteral("link")
                       : e.IsFile ? QStringLiteral("file")
                                  : QStringLiteral("dir");
  const QString date = e.Year > 0 ? QString::asprintf("%04d-%02d-%02d %02d:%02d", e.Year, e.Month,
                                                      e.Day, e.Hour, e.Minute)
                                  : QStringLiteral("-");
  QString line = kind.leftJustified(4) + QLatin1Char(' ') +
                 QString::number(e.Size).rightJustified(12) + QLatin1Char(' ') + date +
                 QLatin1Char(' ') + EscapedControls(e.Permissions) + QLatin1Char(' ') +
                 EscapedControls(e.Name);
  if (e.IsLink && !e.LinkTarget.isEmpty())
    line += QStringLiteral(" -> ") + EscapedControls(e.LinkTarget);
  return line;
}

// One entry for ls --json. JSON escapes what it must, so names go as they are. Listed times are
// local time (MLSD's UTC converted, LIST's taken as the windows take it); JSON gets them in UTC.
QJsonObject ListEntryJson(const TFTPListItem& e) {
  QJsonObject entry;
  entry.insert(QStringLiteral("name"), e.Name);
  entry.insert(QStringLiteral("type"), e.IsLink   ? QStringLiteral("link")
                                       : e.IsFile ? QStringLiteral("file")
                                                  : QStringLiteral("folder"));
  entry.insert(QStringLiteral("size"),
               e.IsFile && e.Size >= 0 ? QJsonValue(double(e.Size)) : QJsonValue(QJsonValue::Null));
  const QDateTime modified(QDate(e.Year, e.Month, e.Day), QTime(e.Hour, e.Minute), Qt::LocalTime);
  entry.insert(QStringLiteral("modified"), e.Year > 0 && modified.isValid()
                                               ? QJsonValue(modified.toUTC().toString(Qt::ISODate))
                                               : QJsonValue(QJsonValue::Null));
  entry.insert(QStringLiteral("permissions"),
               e.Permissions.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(e.Permissions));
  entry.insert(QStringLiteral("target"), e.IsLink && !e.LinkTarget.isEmpty()
                                             ? QJsonValue(e.LinkTarget)
                                             : QJsonValue(QJsonValue::Null));
  return entry;
}

}  // namespace

TCliRunner::TCliRunner(TCliArguments arguments, int interruptFd)
    : m_args(std::move(arguments)),
      m_interruptFd(interruptFd),
      m_netrc(m_args.NetrcFile),
      m_out(m_args.Verbosity, m_args.Color),
      m_client(std::make_unique<TThreadedFTPClient>()) {
  m_deadline.setSingleShot(true);
  QObject::connect(&m_deadline, &QTimer::timeout, [this] {
    // Something did not unwind in time (a server that never answers the abort): report
    // what is known and end; the kernel closes the connections and files.
    ReportInterrupted();
    Out().flush();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(2);
  });
}

TCliRunner::~TCliRunner() = default;

void TCliRunner::SetBatch(QList<TCliBatchLine> lines, const QString& name) {
  m_lines = std::move(lines);
  m_batch = true;
  m_batchName = name;
}

bool TCliRunner::ChooseLogin() {
  TThreadedFTPClient& c = *m_client;
  const auto netrc = [this](const QString& host, const QString& user,
                            std::optional<TNetrcEntry>& entry) {
    QString error;
    QString warning;
    const bool ok = m_netrc.Find(host, user, entry, &error, &warning);
    if (!warning.isEmpty()) m_out.Error(warning);
    if (!ok) m_out.Error(error);
    return ok;
  };
  const QString fromNetrc = QStringLiteral("the password from %1").arg(m_netrc.Path());
  QString source;
  c.Endpoint.User = m_args.Url.User;
  const bool ssh = c.Endpoint.Protocol == TRemoteProtocol::Sftp;
  // The environment is an explicit override of a saved site's password, and both of netrc.
  const auto givenPassword = [&] {
    c.Endpoint.Password = qEnvironmentVariable("VORNALO_PASSWORD");
    source = QStringLiteral("VORNALO_PASSWORD");
    if (c.Endpoint.Password.isEmpty() && !m_args.SitePassword.isEmpty()) {
      c.Endpoint.Password = m_args.SitePassword;
      source = QStringLiteral("the site's password");
    }
  };
  if (c.Endpoint.User.isEmpty()) {
    // As curl -n: an address without a user takes netrc's login for the host. SSH takes the
    // host's own entry only: a "default" entry is FTP's anonymous login.
    std::optional<TNetrcEntry> entry;
    if (!netrc(c.Endpoint.Host, QString(), entry)) return false;
    if (entry && ssh && entry->Machine.isEmpty()) entry.reset();
    if (entry && !entry->Login.isEmpty()) {
      const QString kind = LineBreakKind(entry->Login);
      if (!kind.isEmpty()) {
        m_out.Error(QStringLiteral("the login from %1 cannot be used: it contains %2")
                        .arg(m_netrc.Path(), kind));
        return false;
      }
      c.Endpoint.User = entry->Login;
      c.Endpoint.Password = entry->Password;
      source = fromNetrc;
    } else if (ssh) {
      // The user ~/.ssh/config names for the host, else the local one, as ssh logs in.
      givenPassword();
    } else {
      c.Endpoint.User = QStringLiteral("anonymous");
      c.Endpoint.Password = GlobalOptions().Email;
      m_anonymous = true;
      source = QStringLiteral("the options' e-mail address");
    }
  } else {
    givenPassword();
    if (c.Endpoint.Password.isEmpty()) {
      std::optional<TNetrcEntry> entry;
      if (!netrc(c.Endpoint.Host, c.Endpoint.User, entry)) return false;
      if (entry) {
        c.Endpoint.Password = entry->Password;
        source = fromNetrc;
      }
    }
  }
  // Nothing connects before every login text is known to fit on a command line.
  const auto copiesWithUser = [](const TCliCommand& command) {
    return command.Command == QLatin1String("copy") && !command.DestUrl.User.isEmpty();
  };
  const bool destPassword = copiesWithUser(m_args) ||
                            std::any_of(m_lines.cbegin(), m_lines.cend(), [&](const auto& line) {
                              return copiesWithUser(line.Command);
                            });
  QString problem = SecretProblem(source, c.Endpoint.Password);
  if (problem.isEmpty() && destPassword) {
    problem = SecretProblem(QStringLiteral("VORNALO_DEST_PASSWORD"),
                            qEnvironmentVariable("VORNALO_DEST_PASSWORD"));
  }
  if (!problem.isEmpty()) {
    m_out.Error(problem);
    return false;
  }
  return true;
}

void TCliRunner::Interrupt() {
  if (m_interrupted) return;
  m_interrupted = true;
  m_deadline.start(kInterruptDeadlineMs);
  m_client->Abort();
  if (m_queueRun != nullptr) m_queueRun->Interrupt();
}

bool TCliRunner::InterruptPending() {
  // The signal may have come while this thread was busy (a prompt before the event loop
  // ran): the pipe tells at once.
  if (!m_interrupted && m_interruptFd >= 0) {
    pollfd watched{m_interruptFd, POLLIN, 0};
    if (::poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN) != 0) Interrupt();
  }
  return m_interrupted;
}

void TCliRunner::ReportInterrupted() {
  if (m_reported) return;
  m_reported = true;
  m_out.EndProgress();
  if (m_queueRun != nullptr || m_queueDone) {
    const QStringList lines = m_queueRun != nullptr ? m_queueRun->IncompleteLines() : m_queueLines;
    m_out.Error(QStringLiteral("interrupted during %1").arg(m_activity));
    for (const QString& line : lines) m_out.Error(line);
    return;
  }
  m_out.Error(QStringLiteral("interrupted during %1").arg(m_activity));
  if (m_uploading && !m_currentLocal.isEmpty()) {
    m_out.Error(QStringLiteral("the upload of %1 to %2 may be incomplete")
                    .arg(m_currentLocal, m_currentRemote));
  }
  if (m_downloadFolders.isEmpty()) return;
  QStringList parts;
  for (const auto& [folder, recursive] : m_downloadFolders) {
    parts << PartialDownloads(folder, recursive, m_started);
  }
  parts.removeDuplicates();
  for (const QString& part : parts) m_out.Error(PartialDownloadLine(part));
  if (parts.isEmpty()) m_out.Error(QStringLiteral("no partial download was kept"));
}

quint8 TCliRunner::ListInto(const QString& folder, TFTPListItems& items) {
  TThreadedFTPClient& c = *m_client;
  c.ListItems = &items;
  c.HostDirName = folder;
  const quint8 result = Call(&TThreadedFTPClient::GetListItems);
  c.ListItems = nullptr;
  return result;
}

quint8 TCliRunner::Call(void (TThreadedFTPClient::*request)(),
                        const std::function<void()>& inDone) {
  if (InterruptPending()) return ftpResultAborted;
  const int before = m_done;
  QEventLoop loop;
  for (auto event : TThreadedFTPClient::DoneEvents()) {
    (*m_client).*event = [this, &loop, &inDone](TThreadedFTPClient*) {
      if (inDone) inDone();
      ++m_done;
      loop.quit();
    };
  }
  (m_client.get()->*request)();
  while (m_done == before) loop.exec();
  for (auto event : TThreadedFTPClient::DoneEvents()) (*m_client).*event = nullptr;
  const quint8 result = m_client->LastResult;
  return m_interrupted && result != ftpResultOk ? quint8(ftpResultAborted) : result;
}

int TCliRunner::Run() {
  TThreadedFTPClient& c = *m_client;
  const bool ssh = m_args.Url.Protocol == TRemoteProtocol::Sftp;
  c.Endpoint.Protocol = m_args.Url.Protocol;
  c.Endpoint.Host = m_args.Url.Host;
  c.Endpoint.Port = m_args.Url.Port;
  if (!ChooseLogin()) return 1;
  c.InitialFolder = m_args.Url.Folder;
  c.Endpoint.PassiveMode = !m_args.Active;
  c.TransferType = m_args.Type;
  const TTargetExistsChoice ifExists = EffectiveIfExists(m_args, TTerminalOutput::CanAsk());
  m_prompt = std::make_unique<TTargetExistsPrompt>(ifExists, m_interruptFd, m_out);
  // Ask and fail both come to the prompt: it asks, or fails the file naming the option.
  c.IfExists = m_prompt->Asks() ? TTargetExistsChoice::Ask : ifExists;
  c.OnTargetExists = [this](const TTargetExistsQuestion& question) {
    return m_prompt->Answer(question);
  };
  c.ResumeTransfer = ifExists == TTargetExistsChoice::Resume;
  c.KeepGoing = true;
  c.LoginRetry = m_args.Retries;
  c.ReloginDelay = m_args.Delay;
  c.Timeout = m_args.Timeout;
  c.MaxListingMiB = GlobalOptions().MaxListingMiB;
  c.VerifyHashes = m_args.Verify || GlobalOptions().VerifyHashes;
  c.ASCIIExts = GlobalOptions().ASCIIExts();
  c.Endpoint.LsOption = QStringLiteral("-a");
  if (!ssh) c.Endpoint.Encryption = m_args.NoTls ? ftpEncryptionNone : m_args.Url.Encryption;
  c.Endpoint.Proxy = CliProxy(m_args);
  c.TrustedFingerprints = CliProtocolOptions::TrustedFingerprints(m_args);
  c.OnHostKeyQuestion = [this](TThreadedFTPClient*, const THostKeyInfo& key,
                               TCertificateAnswer& answer) {
    // Nobody is asked (a script must not hang): the login fails with the key's fingerprint,
    // and the run says how to trust it after checking it.
    answer = TCertificateAnswer::Cancel;
    m_hostKey = key;
  };
  c.OnCertificateQuestion = [this](TThreadedFTPClient*, const TCertificateInfo& info,
                                   TCertificateAnswer& answer) {
    // Nobody to ask: a certificate not trusted before fails the command with what it takes
    // to trust it after checking it.
    answer = TCertificateAnswer::Cancel;
    m_out.Error(QStringLiteral("the certificate of %1 is not trusted (%2%3); subject %4, issuer "
                               "%5, valid %6 to %7. If it is the server's, run again with "
                               "--trust-fingerprint %8")
                    .arg(info.Key(), info.Errors.join(QStringLiteral(" ")),
                         info.PreviousFingerprint.isEmpty()
                             ? QString()
                             : QStringLiteral(" and it CHANGED since it was trusted"),
                         info.Subject, info.Issuer, info.ValidFrom.toString(Qt::ISODate),
                         info.ValidTo.toString(Qt::ISODate), info.Fingerprint));
  };
  c.OnDisplay = [this](TThreadedFTPClient*, const QString& line) { m_out.LogLine(line); };
  c.OnTransferStatus = [this](TThreadedFTPClient* client, qint64 position, qint64 transfered,
                              double elapsed) {
    m_currentRemote = client->CurrentRemoteFile();
    m_currentLocal = client->CurrentLocalFile();
    m_out.Progress(m_currentRemote, position, transfered, elapsed, client->FileSize);
  };
  c.OnAuthenticate = [this](TThreadedFTPClient* client, TFTPAuthenticate kind, QString& need,
                            bool& cancel) {
    const QString prompt = kind == ftpAuthUserName
                               ? QStringLiteral("User name for %1: ").arg(client->Endpoint.Host)
                               : QStringLiteral("Password for %1@%2: ")
                                     .arg(client->Endpoint.User, client->Endpoint.Host);
    const TTerminalOutput::TRead read =
        TTerminalOutput::ReadLine(prompt, false, m_interruptFd, need);
    if (read != TTerminalOutput::TRead::Line) need.clear();
    if (read == TTerminalOutput::TRead::NoTerminal &&
        client->Endpoint.Protocol == TRemoteProtocol::Sftp) {
      // Neither a key nor a given password opened the login: a failure, not a cancel.
      m_out.Error(QStringLiteral("the server asks %1@%2 for a password and there is no terminal "
                                 "to ask on: give it in VORNALO_PASSWORD or ~/.netrc, or use "
                                 "a key")
                      .arg(client->Endpoint.User, client->Endpoint.Host));
      m_loginRefused = true;
    }
    const QString what = LineBreakKind(need);
    const QString problem =
        kind != ftpAuthUserName || what.isEmpty()
            ? SecretProblem(QStringLiteral("the prompt"), need)
            : QStringLiteral("the user name from the prompt cannot be used: it contains %1")
                  .arg(what);
    if (!problem.isEmpty()) {
      m_out.Error(problem);
      m_loginRefused = true;
      need.clear();
    }
    cancel = need.isEmpty();
  };
  c.OnEndThread = [this](TThreadedFTPClient*) { m_ended = true; };
  // Carriers never prompt: ask once, before any of them logs in.
  const bool mirrors = m_args.Command == QLatin1String("mirror") ||
                       std::any_of(m_lines.cbegin(), m_lines.cend(), [](const TCliBatchLine& line) {
                         return line.Command.Command == QLatin1String("mirror");
                       });
  // SSH logs in with keys first: a password asked for by the first login stays in the
  // endpoint the items copy.
  if ((m_args.Parallel > 0 || mirrors) && !ssh && !m_anonymous && c.Endpoint.Password.isEmpty()) {
    c.Endpoint.Password = TTerminalOutput::ReadSecret(
        QStringLiteral("Password for %1@%2: ").arg(c.Endpoint.User, c.Endpoint.Host),
        m_interruptFd);
    const QString problem = SecretProblem(QStringLiteral("the prompt"), c.Endpoint.Password);
    if (!problem.isEmpty()) {
      m_out.Error(problem);
      return 1;
    }
  }
  m_activity = QStringLiteral("logging in to %1").arg(c.Endpoint.Host);
  // Seconds are all some file systems keep.
  m_started = QDateTime::currentDateTimeUtc().addSecs(-2);
  c.StartThread();

  const quint8 login = Call(&TThreadedFTPClient::Connect);
  if (login != ftpResultOk) {
    if (m_interrupted) return Finish(2);
    m_out.Error(QStringLiteral("cannot log in to %1: %2").arg(c.Endpoint.Host, c.LastError));
    if (m_hostKey) {
      const THostKeyInfo& key = *m_hostKey;
      const QString host = key.Port == QLatin1String("22")
                               ? key.Host
                               : QStringLiteral("[%1]:%2").arg(key.Host, key.Port);
      if (key.State == THostKeyInfo::TState::Changed) {
        m_out.Error(QStringLiteral("only if the server's owner confirms that %1 is the new %2 key "
                                   "of %3: run again with --trust-host-key %1, or replace the "
                                   "key known for %3 in %4")
                        .arg(key.Fingerprint, key.KeyType, host, key.KnownIn));
      } else {
        m_out.Error(QStringLiteral("if %1 is the %2 key of %3, run again with --trust-host-key "
                                   "%1, or add it to ~/.ssh/known_hosts")
                        .arg(key.Fingerprint, key.KeyType, host));
      }
    }
    // Bad input, not a cancel.
    return Finish(m_loginRefused ? 1 : login);
  }
  m_base = m_args.Url.Folder;
  if (m_base.isEmpty()) {
    if (Call(&TThreadedFTPClient::GetFolder) == ftpResultOk) m_base = c.ServerFolder();
    if (m_base.isEmpty()) m_base = QStringLiteral("/");
  }

  int status = m_batch ? RunLines() : 0;
  if (!m_batch) {
    m_activity = m_args.Command;
    status = Execute();
    if (m_prompt->Canceled() && !m_interrupted) {
      m_out.Error(QStringLiteral("canceled"));
      status = 2;
    }
  }
  // No polite QUIT after an interruption: the server may be the reason it was needed.
  if (!InterruptPending()) Call(&TThreadedFTPClient::Quit);
  return Finish(status);
}

int TCliRunner::Execute() {
  static const QHash<QString, int (TCliRunner::*)()> commands{
      {QStringLiteral("ls"), &TCliRunner::List},
      {QStringLiteral("get"), &TCliRunner::Get},
      {QStringLiteral("put"), &TCliRunner::Put},
      {QStringLiteral("rm"), &TCliRunner::Remove},
      {QStringLiteral("mkdir"), &TCliRunner::MakeFolder},
      {QStringLiteral("rename"), &TCliRunner::RenameOne},
      {QStringLiteral("mv"), &TCliRunner::Move},
      {QStringLiteral("chmod"), &TCliRunner::Chmod},
      {QStringLiteral("upper"), &TCliRunner::Upper},
      {QStringLiteral("lower"), &TCliRunner::Lower},
      {QStringLiteral("quote"), &TCliRunner::QuoteLine},
      {QStringLiteral("pwd"), &TCliRunner::PrintFolder},
      {QStringLiteral("copy"), &TCliRunner::Copy},
      {QStringLiteral("mirror"), &TCliRunner::Mirror},
      {QStringLiteral("cd"), &TCliRunner::ChangeRemoteFolder},
      {QStringLiteral("lcd"), &TCliRunner::ChangeLocalFolder},
  };
  const auto command = commands.value(m_args.Command);
  return command != nullptr ? (this->*command)() : 1;
}

int TCliRunner::RunLines() {
  for (const TCliBatchLine& line : m_lines) {
    if (InterruptPending()) return 2;
    static_cast<TCliCommand&>(m_args) = line.Command;
    m_activity = QStringLiteral("line %1 (%2)").arg(line.Number).arg(line.Text);
    // As sftp echoes its batch: on a terminal, and in the verbose dialogue.
    m_out.LogLine(
        QStringLiteral("~ %1, line %2: %3").arg(m_batchName).arg(line.Number).arg(line.Text));
    int status = Execute();
    if (m_prompt->Canceled() && !m_interrupted) {
      m_out.Error(QStringLiteral("canceled at line %1: %2").arg(line.Number).arg(line.Text));
      return 2;
    }
    if (status == 0) continue;
    if (status == 2 || m_interrupted) return 2;
    if (line.KeepGoing) {
      m_out.Error(QStringLiteral("%1, line %2 failed, going on: %3")
                      .arg(m_batchName)
                      .arg(line.Number)
                      .arg(line.Text));
      continue;
    }
    m_out.Error(QStringLiteral("%1, line %2 failed, stopping: %3")
                    .arg(m_batchName)
                    .arg(line.Number)
                    .arg(line.Text));
    return status;
  }
  return 0;
}

int TCliRunner::Finish(int status) {
  m_out.EndProgress();
  if (InterruptPending()) {
    status = 2;
    ReportInterrupted();
  }
  m_client->StopThread();
  QEventLoop loop;
  while (!m_ended && m_client->HasThread()) loop.processEvents(QEventLoop::WaitForMoreEvents);
  Out().flush();
  return status;
}

QString TCliRunner::Remote(const QString& name) const {
  return ResolveRemotePath(m_base, name);
}

int TCliRunner::ExpandRemote(const QStringList& names, QStringList& paths) {
  paths.clear();
  int status = 0;
  for (const QString& name : names) {
    if (!TNameGlob::HasWildcards(name)) {
      paths << Remote(TNameGlob::Unescaped(name));
      continue;
    }
    const int matched = MatchRemote(name, paths);
    if (matched == 2) return 2;
    // Every pattern is tried, so that one run names all that matched nothing.
    status = std::max(status, matched);
  }
  // Two patterns that match the same name do not send it twice.
  paths.removeDuplicates();
  return status;
}

int TCliRunner::MatchRemote(const QString& pattern, QStringList& paths) {
  TThreadedFTPClient& c = *m_client;
  // The pattern's own ".." and "." are resolved first; a matched name is never one of them.
  const QStringList parts = Remote(pattern).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QStringList found{QStringLiteral("/")};
  bool matchedBefore = false;  // whether `found` holds names a wildcard matched
  for (qsizetype i = 0; i < parts.size() && !found.isEmpty(); ++i) {
    const QString& part = parts.at(i);
    const bool last = i == parts.size() - 1;
    const auto joined = [](const QString& folder, const QString& name) {
      return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + name;
    };
    QStringList next;
    // After a wildcard every part is looked up, so that only names that exist come out.
    if (!TNameGlob::HasWildcards(part) && !matchedBefore) {
      for (const QString& folder : found) next << joined(folder, TNameGlob::Unescaped(part));
      found = next;
      continue;
    }
    const TNameGlob glob(part);
    for (const QString& folder : found) {
      TFTPListItems items;
      const quint8 result = ListInto(folder, items);
      if (result == ftpResultAborted) return 2;
      // A name an earlier wildcard matched may be a link to a file: nothing below it, as a
      // shell skips it. A folder named literally must be there.
      if (result != ftpResultOk && matchedBefore) {
        m_out.LogLine(QStringLiteral("cannot list %1: %2").arg(folder, c.LastError.trimmed()));
        continue;
      }
      if (result != ftpResultOk) {
        m_out.Error(QStringLiteral("no match for %1: cannot list %2: %3")
                        .arg(EscapedControls(pattern), folder, c.LastError.trimmed()));
        return 1;
      }
      QStringList names;
      for (int k = 0; k < items.Count(); ++k) {
        const TFTPListItem* e = items.Items(k);
        // What a hostile listing may name: no way up, no way into another folder.
        if (!IsSafeLocalName(e->Name)) continue;
        // Only folders (or links to them) lead on to a further component.
        if (!last && e->IsFile && !e->IsLink) continue;
        if (glob.Matches(e->Name)) names << e->Name;
      }
      names.sort();
      names.removeDuplicates();
      for (const QString& name : names) next << joined(folder, name);
    }
    found = next;
    matchedBefore = true;
  }
  if (found.isEmpty()) {
    m_out.Error(QStringLiteral("no match for %1").arg(EscapedControls(pattern)));
    return 1;
  }
  paths << found;
  return 0;
}

bool TCliRunner::ExpandLocal(const QStringList& names, QStringList& paths) {
  paths.clear();
  bool ok = true;
  for (const QString& name : names) {
    const QFileInfo given(name);
    const QString base = given.fileName();
    // The shell has expanded what it could; a pattern left here was quoted on purpose.
    if (!TNameGlob::HasWildcards(base)) {
      paths << name.left(name.size() - base.size()) + TNameGlob::Unescaped(base);
      continue;
    }
    QDir folder(given.path());
    QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System;
    if (base.startsWith(QLatin1Char('.'))) filters |= QDir::Hidden;
    const TNameGlob glob(base);
    QStringList matched;
    for (const QString& entry : folder.entryList(filters, QDir::Name)) {
      if (glob.Matches(entry)) matched << folder.filePath(entry);
    }
    if (matched.isEmpty()) {
      m_out.Error(QStringLiteral("no match for %1").arg(EscapedControls(name)));
      ok = false;
    }
    paths << matched;
  }
  return ok;
}

std::optional<bool> TCliRunner::IsRemoteFolder(const QString& path) {
  m_client->HostDirName = path;
  const quint8 result = Call(&TThreadedFTPClient::ChangeFolder);
  if (result == ftpResultAborted) return std::nullopt;
  return result == ftpResultOk;
}

int TCliRunner::RunBatch(void (TThreadedFTPClient::*request)(), const QString& what,
                         const QHash<QString, QString>& shownAs) {
  TThreadedFTPClient& c = *m_client;
  m_uploading = request == &TThreadedFTPClient::Uploads;
  QStringList left;  // the sources that failed: remote names for downloads, local for uploads
  TFailedTransfers failed;
  // The lists are cleared right after the done event: read what is left inside it.
  const quint8 result = Call(request, [&] {
    left = (m_uploading ? c.LocalFileNames : c.HostFileNames).ToStringList();
    failed = c.FailedFiles;
  });
  // Every failed file with its reason; a name left over that none of them explains (a folder
  // that could not be listed, say) gets a line of its own. After an interruption the names
  // left are what it stopped, not failures: the report of the interruption tells.
  if (result == ftpResultAborted) left.clear();
  QStringList lines;
  const auto shown = [&shownAs](const QString& path) { return shownAs.value(path, path); };
  for (const TFailedTransfer& file : failed)
    lines << FailedFileLine(what, shown(file.Path), file.Reason);
  for (const QString& name : left) {
    const bool explained = std::any_of(failed.cbegin(), failed.cend(), [&](const auto& file) {
      return file.Path == name || file.Path.startsWith(name + QLatin1Char('/'));
    });
    if (!explained) lines << QStringLiteral("%1 failed: %2").arg(what, shown(name));
  }
  if (lines.size() > 1) m_out.Error(QStringLiteral("%1 files failed:").arg(lines.size()));
  for (const QString& line : lines) m_out.Error(line);
  if (result == ftpResultAborted) return 2;
  return failed.isEmpty() && left.isEmpty() ? 0 : 1;
}

int TCliRunner::List() {
  TThreadedFTPClient& c = *m_client;
  TFTPListItems items;
  const quint8 result = ListInto(
      m_args.Args.isEmpty() ? m_base : Remote(TNameGlob::Unescaped(m_args.Args.first())), items);
  if (result != ftpResultOk) {
    m_out.Error(QStringLiteral("cannot list %1: %2").arg(c.HostDirName, c.LastError));
    return result;
  }
  for (int i = 0; i < items.Count(); ++i) {
    const TFTPListItem* e = items.Items(i);
    switch (m_args.ListForm) {
      case TCliListForm::Long:
        Out() << LongListLine(*e) << '\n';
        break;
      case TCliListForm::Names:
        Out() << EscapedControls(e->Name) << '\n';
        break;
      case TCliListForm::Json:
        Out() << QJsonDocument(ListEntryJson(*e)).toJson(QJsonDocument::Compact) << '\n';
        break;
    }
  }
  return 0;
}

int TCliRunner::Get() {
  TThreadedFTPClient& c = *m_client;
  if (IsStandardStream(m_args.Args.last())) return GetToStandardOutput(m_args.Args.first());
  // Patterns are matched before the local folder is made: no match creates nothing.
  QStringList remotes;
  if (const int expanded = ExpandRemote(m_args.Args.mid(0, m_args.Args.size() - 1), remotes))
    return expanded;
  const QString localDir = QDir(m_args.Args.last()).absolutePath();
  if (!QFileInfo(localDir).isDir() && !QDir().mkpath(localDir)) {
    m_out.Error(QStringLiteral("cannot create the local folder %1").arg(localDir));
    return 1;
  }
  std::vector<std::unique_ptr<TFTPCarryItem>> items;
  bool unsafe = false;
  // The queue reports its own; this connection's downloads land here.
  if (m_args.Parallel == 0) m_downloadFolders.append({localDir, false});
  for (const QString& path : remotes) {
    const QString name = path;
    // "..", "/" and the like name no file to write into the folder.
    const QString local = SafeLocalPath(localDir, RemoteBaseName(path));
    if (local.isEmpty()) {
      m_out.Error(QStringLiteral("download failed: %1 (%2)")
                      .arg(name, UnsafeNameText(RemoteBaseName(path))));
      unsafe = true;
      continue;
    }
    const std::optional<bool> folder = IsRemoteFolder(path);
    if (!folder) return 2;
    if (m_args.Parallel > 0) {
      auto item = SourceItem(path, *folder);
      item->Direction = carryDownload;
      item->DestPath = QDir::toNativeSeparators(localDir) + QDir::separator();
      items.push_back(std::move(item));
      continue;
    }
    c.HostFileNames.Add(path, *folder ? TFTPNameList::kFolder : TFTPNameList::kFile);
    c.LocalFileNames.Add(local);
    if (*folder) m_downloadFolders.append({local, true});
  }
  const int status = m_args.Parallel > 0
                         ? RunQueue(std::move(items))
                         : RunBatch(&TThreadedFTPClient::Downloads, QStringLiteral("download"));
  return status == 0 && unsafe ? 1 : status;
}

int TCliRunner::Put() {
  TThreadedFTPClient& c = *m_client;
  if (IsStandardStream(m_args.Args.first())) return PutFromStandardInput(m_args.Args.last());
  QStringList locals;
  if (!ExpandLocal(m_args.Args.mid(0, m_args.Args.size() - 1), locals)) return 1;
  const QString remoteDir = Remote(TNameGlob::Unescaped(m_args.Args.last()));
  std::vector<std::unique_ptr<TFTPCarryItem>> items;
  for (const QString& name : locals) {
    if (!QFileInfo::exists(name)) {
      m_out.Error(QStringLiteral("%1 does not exist").arg(name));
      return 1;
    }
  }
  for (const QString& name : locals) {
    const QFileInfo info(name);
    if (m_args.Parallel > 0) {
      auto item = std::make_unique<TFTPCarryItem>();
      item->Direction = carryUpload;
      item->IsFolder = info.isDir() ? 1 : 0;
      item->FileName = info.fileName();
      item->SrcPath = QDir::toNativeSeparators(info.absolutePath()) + QDir::separator();
      item->Destination = c.Endpoint;
      item->DestPath =
          remoteDir.endsWith(QLatin1Char('/')) ? remoteDir : remoteDir + QLatin1Char('/');
      item->DestTransferType = c.TransferType;
      item->ResumeTransfer = c.ResumeTransfer;
      item->IfExists = static_cast<quint8>(c.IfExists);
      item->FileSize = info.isDir() ? -1 : info.size();
      items.push_back(std::move(item));
      continue;
    }
    c.LocalFileNames.Add(info.absoluteFilePath(),
                         info.isDir() ? TFTPNameList::kFolder : TFTPNameList::kFile);
    c.HostFileNames.Add(ResolveRemotePath(remoteDir, info.fileName()));
  }
  if (m_args.Parallel > 0) return RunQueue(std::move(items));
  return RunBatch(&TThreadedFTPClient::Uploads, QStringLiteral("upload"));
}

int TCliRunner::GetToStandardOutput(const QString& name) {
  TThreadedFTPClient& c = *m_client;
  QStringList paths;
  if (const int expanded = ExpandRemote({name}, paths)) return expanded;
  if (paths.size() != 1) {
    m_out.Error(QStringLiteral("%1 matches %2 names; only one file goes to standard output")
                    .arg(EscapedControls(name))
                    .arg(paths.size()));
    return 1;
  }
  const QString path = paths.first();
  const std::optional<bool> folder = IsRemoteFolder(path);
  if (!folder) return 2;
  if (*folder) {
    m_out.Error(QStringLiteral("%1 is a folder; only a file goes to standard output").arg(path));
    return 1;
  }
  // The file arrives whole and checked (size, checksum) before its first byte is written:
  // a reader never gets a part that looks like the whole.
  QTemporaryDir folderForIt;
  if (!folderForIt.isValid()) {
    m_out.Error(
        QStringLiteral("cannot make a temporary folder: %1").arg(folderForIt.errorString()));
    return 1;
  }
  const QString local = folderForIt.filePath(QStringLiteral("download"));
  c.HostFileNames.Add(path, TFTPNameList::kFile);
  c.LocalFileNames.Add(local);
  const int status = RunBatch(&TThreadedFTPClient::Downloads, QStringLiteral("download"));
  if (status != 0) return status;
  QString error;
  // Nothing else goes to standard output in between.
  Out().flush();
  std::fflush(stdout);
  const TStreamCopy copied = CopyFileToStandardOutput(
      local, [this] { return InterruptPending(); }, &error);
  if (copied == TStreamCopy::Interrupted) return 2;
  // A reader that went away (head, a closed pipe) wanted no more: quietly a failure.
  if (copied == TStreamCopy::Failed) m_out.Error(error);
  return copied == TStreamCopy::Done ? 0 : 1;
}

int TCliRunner::PutFromStandardInput(const QString& name) {
  TThreadedFTPClient& c = *m_client;
  // Read to its end first: an upload of a stream that breaks off must not replace the
  // server's file with its beginning, and --if-exists needs the size.
  QTemporaryDir folderForIt;
  if (!folderForIt.isValid()) {
    m_out.Error(
        QStringLiteral("cannot make a temporary folder: %1").arg(folderForIt.errorString()));
    return 1;
  }
  const QString target = Remote(TNameGlob::Unescaped(name));
  if (RemoteBaseName(target).isEmpty()) {
    m_out.Error(
        QStringLiteral("put - needs a file name to store standard input as, not %1").arg(target));
    return 1;
  }
  // The name keeps its extension for --type auto.
  const QString local = folderForIt.filePath(RemoteBaseName(target));
  QString error;
  const TStreamCopy read = CopyStandardInputToFile(local, m_interruptFd, &error);
  if (read == TStreamCopy::Interrupted) {
    Interrupt();
    return 2;
  }
  if (read != TStreamCopy::Done) {
    m_out.Error(error);
    return 1;
  }
  c.LocalFileNames.Add(local, TFTPNameList::kFile);
  c.HostFileNames.Add(target);
  return RunBatch(&TThreadedFTPClient::Uploads, QStringLiteral("upload"),
                  {{local, QStringLiteral("standard input to %1").arg(target)}});
}

int TCliRunner::Remove() {
  TThreadedFTPClient& c = *m_client;
  // Every name is looked at before anything goes: a folder without -r refuses the command.
  QList<QPair<QString, bool>> targets;
  QStringList paths;
  if (const int expanded = ExpandRemote(m_args.Args, paths)) return expanded;
  for (const QString& path : paths) {
    std::optional<bool> folder = IsRemoteFolder(path);
    // A link to a folder lets CWD in too; removing it as a tree would empty its target.
    if (folder && *folder) {
      const std::optional<bool> link = IsLinkInListing(path);
      folder = link ? std::optional<bool>(!*link) : std::nullopt;
    }
    if (!folder) return 2;
    targets.append({path, *folder});
  }
  if (!m_args.RemoveRecursive) {
    bool refused = false;
    for (qsizetype i = 0; i < targets.size(); ++i) {
      if (!targets.at(i).second) continue;
      m_out.Error(QStringLiteral("%1 is a folder; use rm -r").arg(targets.at(i).first));
      refused = true;
    }
    if (refused) return 1;
  }
  int status = 0;
  if (m_args.DryRun) {
    for (const auto& [path, folder] : targets) {
      const int printed = folder ? PrintTree(path, 0) : PrintFile(path);
      if (printed == 2) return 2;
      status = std::max(status, printed);
    }
    return status;
  }
  for (const auto& [path, folder] : targets) {
    c.HostDirName = RemoteParent(path);
    c.HostFileNames.Clear();
    c.HostFileNames.Add(RemoteBaseName(path), folder ? TFTPNameList::kFolder : TFTPNameList::kFile);
    const quint8 result = Call(&TThreadedFTPClient::Remove);
    if (result == ftpResultAborted) return 2;
    if (result != ftpResultOk) {
      m_out.Error(QStringLiteral("cannot remove %1: %2").arg(path, c.LastError));
      status = 1;
    }
  }
  return status;
}

std::optional<bool> TCliRunner::IsLinkInListing(const QString& path) {
  const QString name = RemoteBaseName(path);
  if (name.isEmpty()) return false;
  TFTPListItems items;
  const quint8 result = ListInto(RemoteParent(path), items);
  if (result == ftpResultAborted) return std::nullopt;
  // A parent that cannot be listed: the name is taken for what CWD said it is.
  for (int i = 0; result == ftpResultOk && i < items.Count(); ++i) {
    if (items.Items(i)->Name == name) return items.Items(i)->IsLink;
  }
  return false;
}

int TCliRunner::PrintFile(const QString& path) {
  // A name that is no file (or link) would fail rm -r too: the dry run says so instead of
  // listing it.
  TThreadedFTPClient& c = *m_client;
  TFTPListItems items;
  const quint8 result = ListInto(RemoteParent(path), items);
  if (result == ftpResultAborted) return 2;
  if (result != ftpResultOk) {
    m_out.Error(QStringLiteral("cannot list %1: %2").arg(c.HostDirName, c.LastError));
    return 1;
  }
  const QString name = RemoteBaseName(path);
  for (int i = 0; i < items.Count(); ++i) {
    if (items.Items(i)->Name == name && (items.Items(i)->IsFile || items.Items(i)->IsLink)) {
      Out() << EscapedControls(path) << '\n';
      return 0;
    }
  }
  m_out.Error(QStringLiteral("cannot remove %1: no such file").arg(path));
  return 1;
}

int TCliRunner::PrintTree(const QString& folder, int depth) {
  // Deeper than any real tree: a server that lists a folder inside itself without end.
  constexpr int kMaxDepth = 100;
  if (depth > kMaxDepth) {
    m_out.Error(QStringLiteral("cannot list %1: the tree is deeper than %2 folders")
                    .arg(folder)
                    .arg(kMaxDepth));
    return 1;
  }
  TThreadedFTPClient& c = *m_client;
  TFTPListItems items;
  const quint8 result = ListInto(folder, items);
  if (result == ftpResultAborted) return 2;
  if (result != ftpResultOk) {
    m_out.Error(QStringLiteral("cannot list %1: %2").arg(folder, c.LastError));
    return 1;
  }
  // The order rm -r takes: the files, each subfolder's tree, the folder. Folder links are
  // neither followed nor removed.
  QStringList files;
  QStringList folders;
  for (int i = 0; i < items.Count(); ++i) {
    const TFTPListItem* e = items.Items(i);
    if (!IsSafeLocalName(e->Name)) continue;
    const QString path =
        (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + e->Name;
    if (e->IsFile)
      files << path;
    else if (!e->IsLink)
      folders << path;
  }
  for (const QString& path : files) Out() << EscapedControls(path) << '\n';
  int status = 0;
  for (const QString& path : folders) {
    const int below = PrintTree(path, depth + 1);
    if (below == 2) return 2;
    status = std::max(status, below);
  }
  Out() << EscapedControls(folder) << '\n';
  return status;
}

int TCliRunner::ChangeRemoteFolder() {
  TThreadedFTPClient& c = *m_client;
  const QString path = Remote(TNameGlob::Unescaped(m_args.Args.first()));
  c.HostDirName = path;
  const quint8 result = Call(&TThreadedFTPClient::ChangeFolder);
  if (result != ftpResultOk)
    return Failed(result, QStringLiteral("cannot change to the folder %1").arg(path));
  m_base = path;
  return 0;
}

int TCliRunner::ChangeLocalFolder() {
  const QString path = m_args.Args.first();
  if (!QDir::setCurrent(path)) {
    m_out.Error(QStringLiteral("cannot change to the local folder %1").arg(path));
    return 1;
  }
  return 0;
}

int TCliRunner::Failed(quint8 result, const QString& what) {
  if (result == ftpResultFailed) {
    const QString why = m_client->LastError.trimmed();
    m_out.Error(why.isEmpty() ? what : QStringLiteral("%1: %2").arg(what, why));
  }
  return result;
}

int TCliRunner::MakeFolder() {
  m_client->HostFileName = Remote(TNameGlob::Unescaped(m_args.Args.first()));
  return Failed(Call(&TThreadedFTPClient::MakeFolder),
                QStringLiteral("cannot make the folder %1").arg(m_client->HostFileName));
}

int TCliRunner::RenameOne() {
  m_client->HostFileName = Remote(TNameGlob::Unescaped(m_args.Args.at(0)));
  m_client->LocalFileName = Remote(TNameGlob::Unescaped(m_args.Args.at(1)));
  return Failed(Call(&TThreadedFTPClient::Rename),
                QStringLiteral("cannot rename %1 to %2")
                    .arg(m_client->HostFileName, m_client->LocalFileName));
}

int TCliRunner::Move() {
  TThreadedFTPClient& c = *m_client;
  const QString target = Remote(TNameGlob::Unescaped(m_args.Args.last()));
  QStringList paths;
  if (const int expanded = ExpandRemote(m_args.Args.mid(0, m_args.Args.size() - 1), paths))
    return expanded;
  int status = 0;
  for (const QString& path : paths) {
    c.HostDirName = RemoteParent(path);
    c.HostFileNames.Clear();
    c.HostFileNames.Add(RemoteBaseName(path));
    c.LocalDirName = target.endsWith(QLatin1Char('/')) ? target : target + QLatin1Char('/');
    const quint8 result = Failed(Call(&TThreadedFTPClient::Move),
                                 QStringLiteral("cannot move %1 to %2").arg(path, target));
    if (result == ftpResultAborted) return 2;
    if (result != ftpResultOk) status = 1;
  }
  return status;
}

int TCliRunner::Chmod() {
  TThreadedFTPClient& c = *m_client;
  QStringList args = m_args.Args;
  const bool recursive = m_args.Recursive;
  const QString mode = args.takeFirst();
  QStringList paths;
  if (const int expanded = ExpandRemote(args, paths)) return expanded;
  int status = 0;
  for (const QString& path : paths) {
    const std::optional<bool> folder = recursive ? IsRemoteFolder(path) : false;
    if (!folder) return 2;
    c.HostDirName = RemoteParent(path);
    c.HostFileNames.Clear();
    c.HostFileNames.Add(RemoteBaseName(path),
                        *folder ? TFTPNameList::kFolder : TFTPNameList::kFile);
    c.LocalFileName = mode;
    const quint8 result = Failed(Call(recursive ? &TThreadedFTPClient::ChangePermsRecursive
                                                : &TThreadedFTPClient::ChangePerms),
                                 QStringLiteral("cannot change the permissions of %1").arg(path));
    if (result == ftpResultAborted) return 2;
    if (result != ftpResultOk) status = 1;
  }
  return status;
}

int TCliRunner::Upper() {
  return ChangeCase(true);
}

int TCliRunner::Lower() {
  return ChangeCase(false);
}

int TCliRunner::ChangeCase(bool upper) {
  TThreadedFTPClient& c = *m_client;
  QStringList paths;
  if (const int expanded = ExpandRemote(m_args.Args, paths)) return expanded;
  int status = 0;
  for (const QString& path : paths) {
    c.HostDirName = RemoteParent(path);
    c.HostFileNames.Clear();
    c.HostFileNames.Add(RemoteBaseName(path));
    const quint8 result =
        Failed(Call(upper ? &TThreadedFTPClient::Uppercase : &TThreadedFTPClient::Lowercase),
               QStringLiteral("cannot rename %1").arg(path));
    if (result == ftpResultAborted) return 2;
    if (result != ftpResultOk) status = 1;
  }
  return status;
}

int TCliRunner::QuoteLine() {
  m_client->LocalFileName = m_args.Args.first();
  // The reply is the command's result: standard output, whatever the verbosity.
  QStringList reply;
  const quint8 result = Call(&TThreadedFTPClient::Quote, [&] { reply = m_client->LastReplyLines; });
  if (result != ftpResultAborted) {
    for (const QString& line : reply) Out() << EscapedControls(line) << '\n';
  }
  return Failed(result, QStringLiteral("the server refused %1").arg(m_args.Args.first()));
}

int TCliRunner::PrintFolder() {
  // A batch's folder is the one cd went to; the server's own moves with every command.
  if (m_batch) {
    Out() << EscapedControls(m_base) << '\n';
    return 0;
  }
  const quint8 result = Call(&TThreadedFTPClient::GetFolder);
  if (result == ftpResultOk) Out() << EscapedControls(m_client->ServerFolder()) << '\n';
  return Failed(result, QStringLiteral("cannot read the server's current folder"));
}

std::unique_ptr<TFTPCarryItem> TCliRunner::SourceItem(const QString& remotePath,
                                                      bool folder) const {
  const TThreadedFTPClient& c = *m_client;
  auto item = std::make_unique<TFTPCarryItem>();
  item->IsFolder = folder ? 1 : 0;
  item->FileName = RemoteBaseName(remotePath);
  item->Source = c.Endpoint;
  const QString parent = RemoteParent(remotePath);
  item->SrcPath = parent.endsWith(QLatin1Char('/')) ? parent : parent + QLatin1Char('/');
  item->SrcTransferType = c.TransferType;
  item->ResumeTransfer = c.ResumeTransfer;
  item->IfExists = static_cast<quint8>(c.IfExists);
  return item;
}

int TCliRunner::RunQueue(std::vector<std::unique_ptr<TFTPCarryItem>> items, int carriers) {
  // The probing connection is not needed while the carriers work.
  Call(&TThreadedFTPClient::Quit);
  TCliQueueRun run(std::max(1, carriers > 0 ? carriers : m_args.Parallel), m_args.Timeout, m_out,
                   *m_prompt);
  run.VerifyHashes = m_args.Verify;
  run.TrustedFingerprints = CliProtocolOptions::TrustedFingerprints(m_args);
  m_queueRun = &run;
  if (m_interrupted) run.Interrupt();
  const int status = run.Run(std::move(items));
  m_queueRun = nullptr;
  m_queueLines = run.IncompleteLines();
  m_queueDone = true;
  return m_interrupted ? 2 : status;
}

int TCliRunner::Copy() {
  const TThreadedFTPClient& c = *m_client;
  const TServerUrl& dest = m_args.DestUrl;
  const bool ssh = dest.Protocol == TRemoteProtocol::Sftp;
  // SSH has no anonymous login: without a user it logs in as ssh would.
  const bool anonymous = dest.User.isEmpty() && !ssh;
  QString destUser = anonymous ? QStringLiteral("anonymous") : dest.User;
  QString destPassword =
      anonymous ? GlobalOptions().Email : qEnvironmentVariable("VORNALO_DEST_PASSWORD");
  if (!dest.User.isEmpty() && destPassword.isEmpty()) {
    std::optional<TNetrcEntry> entry;
    QString error;
    QString warning;
    const bool ok = m_netrc.Find(dest.Host, destUser, entry, &error, &warning);
    if (!warning.isEmpty()) m_out.Error(warning);
    if (!ok) {
      m_out.Error(error);
      return 1;
    }
    if (entry) {
      destPassword = entry->Password;
      const QString problem =
          SecretProblem(QStringLiteral("the password from %1").arg(m_netrc.Path()), destPassword);
      if (!problem.isEmpty()) {
        m_out.Error(problem);
        return 1;
      }
    }
  }
  // The carriers never ask; SSH tries keys first, so only FTP asks here.
  if (!dest.User.isEmpty() && destPassword.isEmpty() && !ssh) {
    destPassword = TTerminalOutput::ReadSecret(
        QStringLiteral("Password for %1@%2: ").arg(destUser, dest.Host), m_interruptFd);
    const QString problem = SecretProblem(QStringLiteral("the prompt"), destPassword);
    if (!problem.isEmpty()) {
      m_out.Error(problem);
      return 1;
    }
  }
  QString destFolder = dest.Folder.isEmpty() ? QStringLiteral("/") : dest.Folder;
  if (!destFolder.endsWith(QLatin1Char('/'))) destFolder += QLatin1Char('/');
  QStringList paths;
  if (const int expanded = ExpandRemote(m_args.Args.mid(0, m_args.Args.size() - 1), paths))
    return expanded;
  // The second server is reached the way the first is (proxy, passive mode, listing option).
  TServerEndpoint destination = c.Endpoint;
  destination.Protocol = dest.Protocol;
  destination.Host = dest.Host;
  destination.Port = dest.Port;
  destination.User = destUser;
  destination.Password = destPassword;
  destination.SiteKey.clear();
  destination.Encryption = m_args.NoTls ? ftpEncryptionNone : dest.Encryption;
  std::vector<std::unique_ptr<TFTPCarryItem>> items;
  for (const QString& path : paths) {
    const std::optional<bool> folder = IsRemoteFolder(path);
    if (!folder) return 2;
    auto item = SourceItem(path, *folder);
    item->Direction = carryServerToServer;
    item->Destination = destination;
    item->DestPath = destFolder;
    item->DestTransferType = c.TransferType;
    items.push_back(std::move(item));
  }
  return RunQueue(std::move(items));
}

int TCliRunner::Mirror() {
  TThreadedFTPClient& c = *m_client;
  const TCliMirrorOptions& options = m_args.Mirror;
  const QString remote = Remote(TNameGlob::Unescaped(m_args.Args.at(0)));
  const QString local = QDir(m_args.Args.at(1)).absolutePath();
  TCliMirrorServer server;
  server.List = [this](const QString& folder, TFTPListItems& items) {
    return ListInto(folder, items);
  };
  server.MakeFolder = [this, &c](const QString& path) {
    c.HostFileName = path;
    return Call(&TThreadedFTPClient::MakeFolder);
  };
  server.Remove = [this, &c](const QString& path, bool folder) {
    c.HostDirName = RemoteParent(path);
    c.HostFileNames.Clear();
    c.HostFileNames.Add(RemoteBaseName(path), folder ? TFTPNameList::kFolder : TFTPNameList::kFile);
    return Call(&TThreadedFTPClient::Remove);
  };
  server.LastError = [&c] { return EscapedControls(c.LastError.trimmed()); };
  // SFTP lists exact times; MDTM is FTP's.
  if (c.Endpoint.Protocol == TRemoteProtocol::Ftp)
    server.ExactTime = [this](const QString& path) -> qint64 {
      m_client->LocalFileName = QStringLiteral("MDTM ") + path;
      QString reply;
      const quint8 result = Call(&TThreadedFTPClient::Quote, [&] {
        const QStringList& lines = m_client->LastReplyLines;
        reply = lines.isEmpty() ? QString() : lines.last();
      });
      const QDateTime time = result == ftpResultOk ? ParseMdtmResult(reply) : QDateTime();
      return time.isValid() ? time.toSecsSinceEpoch() : -1;
    };
  // The site's clock offset when it sets one; otherwise (an address, or a site left at 0) one
  // file's exact time tells it.
  std::optional<int> offset;
  if (!m_args.Site.isEmpty() && m_args.ServerTimeOffset != 0) offset = m_args.ServerTimeOffset;
  TCliMirror mirror(options, m_args.DryRun, offset, std::move(server), m_out, Out());
  m_activity = QStringLiteral("mirror (walking the folders)");
  const int walked = mirror.Walk(remote, local, [this] { return InterruptPending(); });
  if (walked == 2 || m_interrupted) return 2;
  if (m_args.DryRun || mirror.Files().empty()) return walked;
  std::vector<std::unique_ptr<TFTPCarryItem>> items;
  items.reserve(mirror.Files().size());
  for (const TCliMirror::TFile& file : mirror.Files()) {
    std::unique_ptr<TFTPCarryItem> item;
    if (mirror.Upload()) {
      item = std::make_unique<TFTPCarryItem>();
      item->Direction = carryUpload;
      item->FileName = file.Source.Name;
      item->SrcPath = file.LocalFolder;
      item->Destination = c.Endpoint;
      item->DestPath = file.RemoteFolder;
      item->DestTransferType = c.TransferType;
    } else {
      item = SourceItem(file.RemoteFolder + file.Source.Name, false);
      item->Direction = carryDownload;
      item->DestPath = file.LocalFolder;
      if (file.Source.HasTime) {
        const qint64 span = file.Source.TimeTo - file.Source.TimeFrom;
        item->SourceTime = file.Source.TimeFrom;
        item->SourceTimePrecision = quint8(span <= 1    ? TListedTimePrecision::Second
                                           : span <= 60 ? TListedTimePrecision::Minute
                                                        : TListedTimePrecision::Day);
      }
    }
    item->FileSize = file.Source.Size;
    item->KeepTime = true;
    // The plan decided: the target is replaced (a download only once its copy is complete).
    item->IfExists = static_cast<quint8>(TTargetExistsChoice::Overwrite);
    item->ResumeTransfer = false;
    items.push_back(std::move(item));
  }
  m_activity = QStringLiteral("mirror");
  const int carried = RunQueue(std::move(items), options.Parallel);
  return carried == 2 ? 2 : std::max(walked, carried);
}
