#include "cli/CliQueueRun.h"

#include <QDir>
#include <QEventLoop>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>
#include <set>

#include "cli/FailedFiles.h"
#include "cli/TargetExistsPrompt.h"
#include "core/carrier/CarrierQueue.h"
#include "core/carrier/ThreadedFTPCarrier.h"
#include "core/common/ControlChars.h"
#include "core/settings/GlobalOptions.h"

namespace {

// Names in it may come from a server's listing: escaped for the terminal.
QString ItemText(const QString& command, const QString& fileName, const QString& source,
                 const QString& destination) {
  return EscapedControls(
      QStringLiteral("%1 %2%3 -> %4").arg(command, source, fileName, destination));
}

QString DirectionWord(const TFTPCarryItem& item) {
  switch (item.Direction) {
    case carryDownload:
      return QStringLiteral("download");
    case carryUpload:
      return QStringLiteral("upload");
    default:
      return QStringLiteral("copy");
  }
}

// How long the aborted carriers get to unwind before the run ends without them.
constexpr int kStopWaitMs = 600;

}  // namespace

TCliQueueRun::TCliQueueRun(int carriers, int timeout, TTerminalOutput& out,
                           TTargetExistsPrompt& prompt)
    : m_carriers(carriers), m_timeout(timeout), m_out(out), m_prompt(prompt) {}

void TCliQueueRun::Interrupt() {
  m_stopRequested = true;
  // From the event loop, never inside one of the queue's own calls.
  if (m_stopTimer != nullptr) m_stopTimer->start(0);
}

QStringList TCliQueueRun::IncompleteLines() const {
  QStringList lines;
  for (const QString& text : m_unfinished) lines << QStringLiteral("incomplete: %1").arg(text);
  for (const QString& folder : m_partialFolders) {
    for (const QString& part : PartialDownloads(folder, false, m_started)) {
      lines << PartialDownloadLine(part);
    }
  }
  if (m_notStarted > 0) lines << QStringLiteral("%1 item(s) not started").arg(m_notStarted);
  return lines;
}

int TCliQueueRun::Run(std::vector<std::unique_ptr<TFTPCarryItem>> items) {
  // The command line's limit for this run only; the stored options stay as they are. The copy
  // shares the options' extension list.
  // Seconds are all some file systems keep.
  m_started = QDateTime::currentDateTimeUtc().addSecs(-2);
  TGlobalOptions options = GlobalOptions();
  options.Timeout = m_timeout;
  if (VerifyHashes) options.VerifyHashes = true;
  // One try per item: a run reports each failure as it happens and ends within its time-out;
  // whoever runs it decides whether to run it again.
  options.QueueRetries = 0;
  // The window's queue limit is for the window's queue; a command line run goes at full speed.
  options.QueueSpeedLimit = 0;
  // Configure copies an item's fields only: the trust stays with the carrier for its life.
  TCarrierQueue queue(
      [this] {
        auto carrier = std::make_unique<TThreadedFTPCarrier>();
        carrier->TrustedFingerprints = TrustedFingerprints;
        return carrier;
      },
      options);
  queue.SetStandingAnswer(m_prompt.Asks() ? TTargetExistsChoice::Ask : m_prompt.Mode());
  QTextStream out(stdout);
  QEventLoop loop;
  size_t successShown = 0;
  size_t failShown = 0;
  QHash<const TFTPCarryItem*, QString> lastLine;
  // The items an interruption aborted: incomplete, not failed.
  std::set<const TFTPCarryItem*> stopped;
  const auto finished = [&] {
    return queue.RunningCount() == 0 &&
           (m_stopped || (queue.Queue().empty() && queue.Waiting().empty()));
  };
  const auto report = [&] {
    for (; successShown < queue.Success().size(); ++successShown) {
      const auto& row = queue.Success()[successShown];
      out << "ok     " << ItemText(row.Command, row.FileName, row.Source, row.Destination) << '\n';
    }
    for (; failShown < queue.Fail().size(); ++failShown) {
      const TFTPCarryItem& item = *queue.Fail()[failShown].Item;
      if (stopped.count(&item) != 0) continue;
      out << "FAILED "
          << ItemText(item.CommandText(), item.FileName, item.SourceText(), item.DestinationText())
          << ": " << EscapedControls(queue.Fail()[failShown].ErrorMessage) << '\n';
    }
    out.flush();
    if (finished()) loop.quit();
  };
  const auto stop = [&] {
    if (m_stopped) return;
    m_stopped = true;
    for (const auto& row : queue.Running()) {
      const TFTPCarryItem& item = *row.Item;
      stopped.insert(&item);
      m_unfinished << ItemText(item.CommandText(), item.FileName, item.SourceText(),
                               item.DestinationText());
      if (item.Direction == carryDownload && !item.IsFolder &&
          !m_partialFolders.contains(item.DestPath)) {
        m_partialFolders << item.DestPath;
      }
    }
    m_notStarted = int(queue.Queue().size() + queue.Waiting().size());
    queue.ClearQueue();
    // Aborts the carriers and serves their last events while they unwind.
    queue.Shutdown(kStopWaitMs);
    loop.quit();
  };
  queue.OnListsChanged = report;
  queue.OnRunningRowChanged = [&](const TFTPCarryItem* item) {
    for (const auto& row : queue.Running()) {
      if (row.Item.get() != item) continue;
      if (!row.Response.isEmpty() && lastLine.value(item) != row.Response) {
        lastLine.insert(item, row.Response);
        m_out.LogLine(row.Response);
      }
    }
  };
  queue.OnNeedsAnswer = [&](const TFTPCarryItem* item) {
    if (m_stopped) return;
    const TTargetExistsQuestion* question = nullptr;
    for (const auto& row : queue.Waiting()) {
      if (row.Item.get() == item) question = &row.Question;
    }
    if (question == nullptr) return;
    const TTargetExistsAnswer answer = m_prompt.Answer(*question);
    if (answer.Choice == TTargetExistsChoice::Cancel || m_prompt.Canceled()) {
      Interrupt();
      return;
    }
    // An "all" answer covers every later item of the run, not only this item's operation.
    if (answer.ApplyToAll) queue.SetStandingAnswer(answer.Choice);
    queue.AnswerItems({item}, answer);
  };
  QTimer stopTimer;
  stopTimer.setSingleShot(true);
  QObject::connect(&stopTimer, &QTimer::timeout, stop);
  m_stopTimer = &stopTimer;

  queue.AddItems(std::move(items));
  if (m_stopRequested) stopTimer.start(0);
  queue.SetMaxCarrier(m_carriers);
  if (!finished()) loop.exec();
  m_stopTimer = nullptr;
  queue.OnNeedsAnswer = nullptr;
  report();
  int status = 0;
  std::vector<const TCarrierQueue::FailRow*> failed;
  for (const auto& row : queue.Fail()) {
    if (stopped.count(row.Item.get()) == 0) failed.push_back(&row);
  }
  if (!failed.empty()) {
    m_out.Error(QStringLiteral("%1 item(s) failed:").arg(failed.size()));
    for (const TCarrierQueue::FailRow* row : failed) {
      m_out.Error(
          FailedFileLine(DirectionWord(*row->Item), row->Item->SourcePath(), row->ErrorMessage));
    }
    status = 1;
  }
  // A certificate nobody could be asked about: say how to trust it after checking it.
  static const QRegularExpression untrusted(QStringLiteral(
      "certificate of (\\S+) is not trusted \\(fingerprint (SHA256:[0-9a-f]{64})\\)"));
  QStringList hinted;
  for (const TCarrierQueue::FailRow* row : failed) {
    const QRegularExpressionMatch match = untrusted.match(row->ErrorMessage);
    if (!match.hasMatch() || hinted.contains(match.captured(2)) ||
        TrustedFingerprints.contains(match.captured(2)))
      continue;
    hinted << match.captured(2);
    m_out.Error(QStringLiteral("if the certificate of %1 is the server's, run again with "
                               "--trust-fingerprint %2")
                    .arg(match.captured(1), match.captured(2)));
  }
  // The same for an SSH host key that is not known or has changed.
  static const QRegularExpression unknownKey(
      QStringLiteral("host key of (\\S+) .*?(SHA256:[A-Za-z0-9+/]{43})"));
  for (const TCarrierQueue::FailRow* row : failed) {
    const QRegularExpressionMatch match = unknownKey.match(row->ErrorMessage);
    if (!match.hasMatch() || hinted.contains(match.captured(2)) ||
        TrustedFingerprints.contains(match.captured(2)))
      continue;
    hinted << match.captured(2);
    m_out.Error(QStringLiteral("if %1 is the host key of %2, run again with --trust-host-key %1")
                    .arg(match.captured(2), match.captured(1)));
  }
  return m_stopped || m_prompt.Canceled() ? 2 : status;
}
