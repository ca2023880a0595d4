// What a transfer does with a target that exists: the facts of both sides, then the
// request's standing or remembered answer, else the owner's.
#include <QFileInfo>

#include "core/client/FTPClientThread.h"
#include "core/client/FtpSession.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/ftp/PartFile.h"

namespace {

// The choices that compare the two sides need their facts; the others do not.
bool NeedsFacts(TTargetExistsChoice choice) {
  // Called by SettleLocalTarget before it asks the server about the remote file. A standing choice
  // outside this set never reads that file's facts, so the round trip is spared.
  return choice == TTargetExistsChoice::Ask || choice == TTargetExistsChoice::OverwriteIfNewer ||
         choice == TTargetExistsChoice::OverwriteIfSizeDiffers ||
         choice == TTargetExistsChoice::Resume;
}

}  // namespace

// Returns the owner's answer. With no OnTargetExists handler the file fails, and an answer of Ask
// becomes Cancel, so the caller always gets a decision it can carry out.
TTargetExistsAnswer TFTPClientThread::AskOwner(const TTargetExistsQuestion& question) {
  TThreadedFTPClient* o = m_owner;
  TTargetExistsAnswer answer;
  bool asked = false;
  // Sync runs the lambda on the owner's thread and waits for it, so the references to the locals
  // stay valid while the handler runs.
  Sync([o, &question, &answer, &asked] {
    if (!o->OnTargetExists) return;
    // Copied first: the handler may replace itself.
    const auto handler = o->OnTargetExists;
    answer = handler(question);
    asked = true;
  });
  // Nobody to ask: never a silent overwrite.
  if (!asked) return {TTargetExistsChoice::Fail, false};
  if (answer.Choice == TTargetExistsChoice::Ask) answer.Choice = TTargetExistsChoice::Cancel;
  return answer;
}

// Puts the file's name before the current error only once. For path "a.txt" and an error "a.txt:
// refused", the reason is "refused", the error stays "a.txt: refused", and FailedFiles gets
// {a.txt, refused}.
void TFTPClientThread::FileFailed(TTransferPart& transfer, const QString& path) {
  QString& error = m_outcome.Error;
  const QString prefix = path + QStringLiteral(": ");
  const QString reason = error.startsWith(prefix) ? error.mid(prefix.size()) : error;
  error = prefix + reason;
  transfer.FailedFiles.append({path, reason});
}

TFTPClientThread::TTargetStep TFTPClientThread::Settle(
    TTransferPart& transfer, const TTargetExistsQuestion& question,
    const std::function<bool(const QString&)>& taken,
    const std::function<bool(const QString&)>& rename) {
  // This is the transfer's standing answer, or an "apply to all" that an earlier question left in
  // m_ifExists.
  TTargetExistsChoice choice = m_ifExists.Current();
  // The older switch: resume where that can be done, ask otherwise.
  if (choice == TTargetExistsChoice::Ask && transfer.ResumeTransfer && question.CanResume)
    choice = TTargetExistsChoice::Resume;
  // The answer is remembered before it is used, so an "apply to all" also holds for the files that
  // follow in this request.
  if (choice == TTargetExistsChoice::Ask) {
    const TTargetExistsAnswer answer = AskOwner(question);
    m_ifExists.Remember(answer);
    choice = answer.Choice;
  }
  // Cleared so that the free-name search inside DecideTarget starts clean. An abort during that
  // search is then seen on the next line.
  m_outcome.Result = ftpResultOk;
  const TTargetDecision decision = DecideTarget(choice, question, taken);
  if (Result() == ftpResultAborted) return TTargetStep::Done;  // while looking for a free name
  const QString& target = question.Target;
  switch (decision.Action) {
    case TTargetAction::Write:
      if (!decision.Reason.isEmpty())
        Display(QStringLiteral("~ [%1]: %2").arg(target, decision.Reason));
      return TTargetStep::Write;
    case TTargetAction::Resume:
      return TTargetStep::Resume;
    case TTargetAction::Rename:
      // Only the remote rename can refuse. It sets its reason through Fail first, and the break
      // takes the shared failure path below.
      if (!rename(decision.NewName)) break;
      Display(QStringLiteral("~ [%1] exists; writing [%2].").arg(target, decision.NewName));
      return TTargetStep::Write;
    case TTargetAction::Skip:
      Display(QStringLiteral("~ Skipped [%1]: %2.").arg(target, decision.Reason));
      // A skip ends the file without failing it, so a walk counts it as a success.
      m_outcome.Result = ftpResultOk;
      return TTargetStep::Done;
    case TTargetAction::Fail:
      Fail(QStringLiteral("%1 [%2]").arg(decision.Reason, target));
      break;
    case TTargetAction::Cancel:
      // An abort, unlike a failed file, stops any walk or list that is running.
      m_outcome.Result = ftpResultAborted;
      m_outcome.Error = QStringLiteral("Canceled: [%1] exists.").arg(target);
      Display(QStringLiteral("! ") + m_outcome.Error);
      return TTargetStep::Done;
  }
  // Both Fail and a refused rename end here: the file is named in the error and added to
  // FailedFiles.
  FileFailed(transfer, question.Source);
  Display(QStringLiteral("! ") + m_outcome.Error);
  return TTargetStep::Done;
}

TFTPClientThread::TTargetStep TFTPClientThread::SettleLocalTarget(TTransferPart& transfer,
                                                                  const QString& remote,
                                                                  const QString& source,
                                                                  QString& local,
                                                                  qint64 listedSize) {
  const QFileInfo info(local);
  // A free name can still have a part file from an earlier try. Continuing it needs REST support
  // and a binary transfer, and a standing Overwrite starts the file again instead.
  if (!LocalNameTaken(local)) {
    // What an earlier try of this download left is continued where the server can restart,
    // unless the user chose to start again.
    const QString part = PartFileName(local);
    if (m_resumeSupported && m_binaryTransfer &&
        m_ifExists.Current() != TTargetExistsChoice::Overwrite && QFileInfo(part).isFile()) {
      Display(
          QStringLiteral("~ [%1]: continuing the partial download an earlier try left.").arg(part));
      return TTargetStep::Resume;
    }
    return TTargetStep::Write;
  }
  // A device or a pipe takes the bytes as they come: there is no file to lose.
  if (info.exists() && !info.isFile() && !info.isDir()) return TTargetStep::Write;
  // A folder in the way fails the file without asking, whatever the standing choice is.
  if (info.isDir()) {
    Fail(QStringLiteral("the target is a folder [%1]").arg(local));
    FileFailed(transfer, source);
    Display(QStringLiteral("! ") + m_outcome.Error);
    return TTargetStep::Done;
  }
  TTargetExistsQuestion question;
  question.Source = source;
  question.Target = local;
  question.TargetFacts = LocalFileFacts(info);
  question.TargetIsRemote = false;
  question.CanResume = m_resumeSupported && m_binaryTransfer;
  if (NeedsFacts(m_ifExists.Current())) {
    if (Session().FileFacts(remote, question.SourceFacts) == ftpResultAborted)
      return TTargetStep::Done;
    // A negative size means the server did not tell. The size from the listing is used instead,
    // and it stays unknown when that is -1 too.
    if (question.SourceFacts.Size < 0) question.SourceFacts.Size = listedSize;
  }
  // Any local name counts as free, so the rename cannot fail. It writes the new name into the
  // caller's `local`.
  return Settle(transfer, question, LocalNameTaken, [&local](const QString& name) {
    local = name;
    return true;
  });
}

TFTPClientThread::TTargetStep TFTPClientThread::SettleRemoteTarget(TTransferPart& transfer,
                                                                   const QString& target,
                                                                   const QString& local,
                                                                   QString& remote) {
  // A standing overwrite needs no round trip.
  if (m_ifExists.Current() == TTargetExistsChoice::Overwrite) return TTargetStep::Write;
  // Kept as it was, because `rename` may change `remote` during Settle.
  const QString host = remote;
  TTargetExistsQuestion question;
  question.Source = local;
  question.Target = target;
  question.SourceFacts = LocalFileFacts(QFileInfo(local));
  question.TargetIsRemote = true;
  question.CanResume = m_resumeSupported && m_binaryTransfer;
  if (Session().FileFacts(host, question.TargetFacts) == ftpResultAborted) return TTargetStep::Done;
  // A "no such file" reply means the target is free. Any other error is reported, and the target
  // is treated as existing.
  if (Result() != ftpResultOk) {
    m_outcome.Result = ftpResultOk;
    if (TFtpSession::SaysNoSuchFile(m_outcome.Error)) return TTargetStep::Write;
    Display(QStringLiteral("~ The server cannot tell whether [%1] exists.").arg(target));
  }
  // Free names are looked for beside the target, by the path the session uses for it.
  const QString folder = host.left(host.lastIndexOf(QLatin1Char('/')) + 1);
  const auto hostPath = [folder](const QString& candidate) {
    return folder + candidate.mid(candidate.lastIndexOf(QLatin1Char('/')) + 1);
  };
  bool cannotTell = false;
  // After a lookup fails for a reason other than "no such file", every candidate reads as free, so
  // the search ends quickly. `rename` then refuses the name.
  const auto taken = [this, hostPath, &cannotTell](const QString& candidate) {
    if (Result() == ftpResultAborted || cannotTell) return false;
    TTargetFileFacts facts;
    if (Session().FileFacts(hostPath(candidate), facts) == ftpResultAborted) return false;
    const bool exists = Result() == ftpResultOk;
    if (!exists && !TFtpSession::SaysNoSuchFile(m_outcome.Error)) cannotTell = true;
    // Cleared so that a missing candidate does not leave the request marked as failed.
    m_outcome.Result = ftpResultOk;
    return exists;
  };
  const auto rename = [this, &remote, hostPath, &cannotTell](const QString& name) {
    if (cannotTell) {
      Fail(QStringLiteral("the server cannot tell which names are free"));
      return false;
    }
    remote = hostPath(name);
    return true;
  };
  return Settle(transfer, question, taken, rename);
}
