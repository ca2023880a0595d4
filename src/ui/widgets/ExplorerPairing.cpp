/*
 * Ties one local explorer to at most one remote explorer for two modes: comparing the folders they
 * show, and synchronized browsing. Comparing reads both folders' entries on a worker thread,
 * computes the marks there and hands them to both windows; a generation counter bumped by Forget
 * makes a job whose folders have since changed drop its result. With a remote login, a shared
 * exact-time probe refines the remote times, and each newly learned time schedules another
 * comparison. Synchronized browsing records each side's folder when it starts and mirrors every
 * later move below that tie onto the other side, asking before a missing folder is created.
 */
#include "ui/widgets/ExplorerPairing.h"

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "core/common/ControlChars.h"
#include "core/sync/ExactTimeProbe.h"
#include "core/sync/FolderComparison.h"

namespace {

// For {"pub", "docs"} this gives "/pub/docs"; an empty list gives "/".
QString FolderText(const QStringList& names) {
  return EscapedControls(QLatin1Char('/') + names.join(QLatin1Char('/')));
}

// Compares whole names, so {"a", "bc"} does not start with {"a", "b"}; an empty prefix matches
// every list.
bool StartsWith(const QStringList& names, const QStringList& prefix) {
  if (names.size() < prefix.size()) return false;
  for (qsizetype i = 0; i < prefix.size(); ++i) {
    if (names[i] != prefix[i]) return false;
  }
  return true;
}

}  // namespace

// Shared by the worker thread and the finished handler through a shared_ptr: the worker fills
// Known, Marks and Wanted, and the main thread reads them only once the thread has finished.
struct TCompareJob {
  TPairedExplorer::TEntriesReader Local;
  TPairedExplorer::TEntriesReader Remote;
  TCompareMarks Marks;
  bool Known = false;
  // With a probe: the times told so far refine the remote entries, and the files still open
  // come back to be asked.
  bool Probing = false;
  TPairedExplorer::TTimeSource Source;
  TExactTimes Times;
  std::vector<TSyncEntry> Wanted;
};

TExplorerPairing::TExplorerPairing(TPairedExplorer* local, QObject* parent)
    : QObject(parent), m_local(local), m_retry(new QTimer(this)) {
  m_retry->setSingleShot(true);
  m_retry->setInterval(kRetryMs);
  connect(m_retry, &QTimer::timeout, this, &TExplorerPairing::TryPending);
}

TExplorerPairing::~TExplorerPairing() = default;

bool TExplorerPairing::IsPaired(const TPairedExplorer* side) const {
  return side != nullptr && (side == m_local || side == m_remote);
}

TPairedExplorer* TExplorerPairing::Other(const TPairedExplorer* side) const {
  return side == m_local ? m_remote : m_local;
}

// From the local side the remote already paired stays, or else the CurrentRemote hook picks one;
// from a remote window that window itself becomes the partner. Moving to another remote goes
// through Unpair, which also turns compare and synchronized browsing off, so the caller turns its
// own mode back on afterwards.
bool TExplorerPairing::PairWith(TPairedExplorer* from) {
  TPairedExplorer* remote = from;
  if (from == m_local) {
    remote = m_remote != nullptr ? m_remote : (CurrentRemote ? CurrentRemote() : nullptr);
  }
  if (remote == nullptr) {
    m_local->PairNote(tr("Open a remote explorer to compare or browse with."));
    ShowState();
    return false;
  }
  m_local->PairNote(QString());  // an earlier "open a remote explorer" no longer holds
  if (remote != m_remote) {
    // The pairing moves: the first remote explorer's toggles go off.
    Unpair();
    m_remote = remote;
  }
  return true;
}

int TExplorerPairing::TimesWaiting() const {
  return m_probe != nullptr ? m_probe->Waiting() : 0;
}

// Made once and reused across folders and comparisons; only this first call reads the Login
// pointer.
TExactTimeProbe* TExplorerPairing::Probe(const TPairedExplorer::TTimeSource& source) {
  if (m_probe != nullptr) return m_probe;
  m_probe = new TExactTimeProbe(*source.Login, source.SiteOffset, this);
  connect(m_probe, &TExactTimeProbe::Answered, this, &TExplorerPairing::ShowState);
  connect(m_probe, &TExactTimeProbe::Learned, this, &TExplorerPairing::ScheduleCompare);
  connect(m_probe, &TExactTimeProbe::Stopped, this, [this](const QString& why) {
    if (m_remote != nullptr)
      m_remote->PairNote(tr("Exact file times cannot be asked: %1").arg(why));
    ShowState();
  });
  return m_probe;
}

void TExplorerPairing::DropProbe() {
  if (m_probe == nullptr) return;
  // Later: its connection's end waits for its worker, and this may run in one of its events.
  m_probe->disconnect(this);
  m_probe->Cancel();
  m_probe->deleteLater();
  m_probe = nullptr;
}

void TExplorerPairing::Unpair() {
  DropProbe();
  if (m_remote != nullptr) {
    m_remote->ShowMarks(nullptr);
    m_remote->ShowPairing(false, false, QString());
  }
  m_local->ShowMarks(nullptr);
  m_remote = nullptr;
  m_compare = false;
  Forget();
  m_syncBrowse = false;
  m_pendingSide = nullptr;
  m_retry->stop();
  m_marks.Clear();
  ShowState();
}

void TExplorerPairing::SetCompare(TPairedExplorer* from, bool on) {
  // With no change of state and a request from a paired window, only the toggles are refreshed;
  // turning compare on from a remote that is not paired falls through and moves the pairing to it.
  if (on == m_compare && (!on || from == m_local || from == m_remote)) {
    ShowState();
    return;
  }
  if (!on) {
    m_compare = false;
    Forget();
    DropProbe();
    m_marks.Clear();
    m_local->ShowMarks(nullptr);
    if (m_remote != nullptr) m_remote->ShowMarks(nullptr);
    ShowState();
    return;
  }
  if (!PairWith(from)) return;
  m_compare = true;
  Compare();
}

void TExplorerPairing::SetSyncBrowse(TPairedExplorer* from, bool on) {
  if (on == m_syncBrowse && (!on || from == m_local || from == m_remote)) {
    ShowState();
    return;
  }
  if (!on) {
    m_syncBrowse = false;
    m_pendingSide = nullptr;
    ShowState();
    return;
  }
  if (!PairWith(from)) return;
  // The folders shown now become the tie points every later move is measured from.
  if (!m_local->ShownFolder(m_localTie) || !m_remote->ShownFolder(m_remoteTie)) {
    from->PairNote(tr("Synchronized browsing needs a folder shown in both explorers."));
    ShowState();
    return;
  }
  m_syncBrowse = true;
  ShowState();
}

void TExplorerPairing::LeaveSyncBrowse(const QString& note) {
  m_syncBrowse = false;
  m_pendingSide = nullptr;
  m_retry->stop();
  m_local->PairNote(note);
  if (m_remote != nullptr) m_remote->PairNote(note);
  ShowState();
}

void TExplorerPairing::FolderShown(TPairedExplorer* side) {
  if (!IsPaired(side) || m_remote == nullptr) return;
  if (m_compare) {
    // Bumps the generation, so a comparison of the old folder drops its result when it ends.
    Forget();
    // The questions about the folder shown before go; the answers kept stay.
    if (m_probe != nullptr) m_probe->Cancel();
    DropMarks();
    ScheduleCompare();
  }
  if (m_syncBrowse) Follow(side);
}

void TExplorerPairing::ContentsChanged(TPairedExplorer* side) {
  if (m_compare && IsPaired(side) && m_remote != nullptr) ScheduleCompare();
}

void TExplorerPairing::Unregister(TPairedExplorer* side) {
  if (side == m_local) {
    Unpair();
    m_local = nullptr;
    return;
  }
  if (side != m_remote) return;
  // The window is going: nothing more is asked of it.
  m_remote = nullptr;
  Unpair();
}

void TExplorerPairing::ScheduleCompare() {
  if (m_comparePending) return;
  m_comparePending = true;
  // Several changes of one event loop turn (a fill, its counts) compare once.
  QTimer::singleShot(0, this, [this] {
    m_comparePending = false;
    if (m_compare && m_remote != nullptr) Compare();
  });
}

void TExplorerPairing::Compare() {
  // One worker at a time: a request meanwhile is only remembered, and Compared runs it when the
  // current job reports.
  if (m_running) {
    m_rerun = true;
    return;
  }
  auto job = std::make_shared<TCompareJob>();
  std::optional<int> clockOffset;
  if (m_remote->TimeSource(job->Source) && job->Source.Login != nullptr) {
    TExactTimeProbe* probe = Probe(job->Source);
    job->Probing = probe->StopReason().isEmpty();
    job->Times = probe->Times();
    clockOffset = probe->ClockOffset();
  }
  job->Source.Login = nullptr;  // copied by the probe; the window may go meanwhile
  job->Local = m_local->FolderEntries(std::nullopt);
  job->Remote = m_remote->FolderEntries(clockOffset);
  if (!job->Local || !job->Remote) {
    // Marks of folders that are not both known would be guesses.
    DropMarks();
    return;
  }
  m_running = true;
  m_rerun = false;
  // Captured so Compared can tell whether Forget ran while this job was working.
  const quint64 generation = m_generation;
  QThread* worker = QThread::create([job] {
    std::vector<TSyncEntry> local;
    std::vector<TSyncEntry> remote;
    job->Known = job->Local(local) && job->Remote(remote);
    if (!job->Known) return;
    job->Times.Refine(job->Source.Folder, remote);
    job->Marks.Compute(local, remote);
    if (!job->Probing) return;
    // Of the files ExactTimesWanted picks, only those the kept times have not yet asked about go
    // to the probe.
    for (const size_t i : ExactTimesWanted(local, remote)) {
      if (!job->Times.Asked(job->Source.Folder + remote[i].Name, remote[i]))
        job->Wanted.push_back(remote[i]);
    }
  });
  // The context object makes the result run on this object's thread, so Compared touches the
  // windows only there.
  connect(worker, &QThread::finished, this, [this, generation, job] { Compared(generation, job); });
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start(QThread::LowPriority);
  ShowState();
}

void TExplorerPairing::Compared(quint64 generation, const std::shared_ptr<TCompareJob>& job) {
  if (generation != m_generation) return;  // a later one runs or has run
  m_running = false;
  if (!m_compare || m_remote == nullptr) return;
  // A result overtaken by a later request is thrown away, and the comparison runs again with fresh
  // readers.
  if (m_rerun) {
    Compare();
    return;
  }
  if (!job->Known) {
    DropMarks();
    return;
  }
  // Both windows hold a pointer to m_marks, so it is replaced in place, and a null pointer is
  // handed to them whenever comparing ends.
  m_marks = std::move(job->Marks);
  m_local->ShowMarks(&m_marks);
  m_remote->ShowMarks(&m_marks);
  if (job->Probing && m_probe != nullptr)
    m_probe->Probe(job->Source.Folder, job->Source.ClockSample, job->Wanted);
  ShowState();
}

void TExplorerPairing::Forget() {
  // Every job started before now fails the generation check, and clearing m_running lets a new job
  // start while the old thread is still finishing.
  ++m_generation;
  m_running = false;
  m_rerun = false;
}

void TExplorerPairing::DropMarks() {
  m_marks.Clear();
  // Hands over the emptied set, not null as turning compare off does, and leaves m_compare as it
  // is.
  m_local->ShowMarks(&m_marks);
  if (m_remote != nullptr) m_remote->ShowMarks(&m_marks);
  ShowState();
}

void TExplorerPairing::ShowState() {
  QString note;
  // Only one note is shown, in this order: a running comparison, then exact times still being
  // asked, then pairs left untold; with none of these the note is empty and clears an earlier one.
  if (m_compare && m_running) {
    note = tr("Comparing...");
  } else if (m_compare && TimesWaiting() > 0) {
    note = tr("Asking the server for exact file times: %1 left")
               .arg(QLocale().toString(TimesWaiting()));
  } else if (m_compare && m_marks.UntoldCount() > 0) {
    note = tr("Not told newer or older (the server lists no exact time): %1")
               .arg(QLocale().toString(m_marks.UntoldCount()));
  }
  if (m_local != nullptr) m_local->ShowPairing(m_compare, m_syncBrowse, note);
  if (m_remote != nullptr) m_remote->ShowPairing(m_compare, m_syncBrowse, note);
}

void TExplorerPairing::Follow(TPairedExplorer* side) {
  // While the missing-folder question is open, moves are not followed.
  if (m_asking) return;
  QStringList names;
  if (!side->ShownFolder(names)) return;
  const QStringList& tie = side == m_local ? m_localTie : m_remoteTie;
  if (!StartsWith(names, tie)) {
    LeaveSyncBrowse(tr("Synchronized browsing ended: %1 is above the folder it was tied at.")
                        .arg(FolderText(names)));
    return;
  }
  TPairedExplorer* other = Other(side);
  // The part of the move below this side's tie is put onto the other tie: a local tie {"home",
  // "me"}, a remote tie {"srv"} and a local move to {"home", "me", "docs"} give {"srv", "docs"}.
  QStringList target = side == m_local ? m_remoteTie : m_localTie;
  target += names.mid(tie.size());
  QStringList shown;
  if (other->ShownFolder(shown) && shown == target) {
    // The other side is already there, so a follow still waiting for it has nothing left to do.
    if (m_pendingSide == other) m_pendingSide = nullptr;
    return;
  }
  // The last move wins: a follow still waiting is replaced. It starts from the event loop, not
  // from inside the window's own handler of the move (it may ask a question).
  m_pendingSide = other;
  m_pendingFolder = target;
  QTimer::singleShot(0, this, &TExplorerPairing::TryPending);
}

void TExplorerPairing::TryPending() {
  if (m_pendingSide == nullptr || !m_syncBrowse || m_asking) return;
  TPairedExplorer* side = m_pendingSide;
  // A busy window is tried again after kRetryMs; the target stays pending and can still be
  // replaced by a newer move.
  if (!side->PairIdle()) {
    m_retry->start();
    return;
  }
  const QStringList target = m_pendingFolder;
  m_pendingSide = nullptr;
  // Only a folder known to be missing is asked about; one whose presence is not known is tried
  // directly, and a failed move ends synchronized browsing.
  if (side->HasFolder(target) == TPairedExplorer::TFolderKnown::No) {
    AskMissing(side, target);
    return;
  }
  if (!side->GoToFolder(target)) {
    LeaveSyncBrowse(
        tr("Synchronized browsing ended: %1 could not be shown.").arg(FolderText(target)));
  }
}

void TExplorerPairing::AskMissing(TPairedExplorer* side, const QStringList& names) {
  TPairedExplorer* asker = Other(side);
  const QString text =
      side->IsLocalSide()
          ? tr("The folder \"%1\" does not exist on this computer. Create it, or leave "
               "synchronized browsing?")
          : tr("The folder \"%1\" does not exist on the server. Create it, or leave "
               "synchronized browsing?");
  // On the heap: the window it belongs to may be closed while it is open, and takes it along.
  QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question, tr("Synchronized Browsing"),
                                              text.arg(FolderText(names)), QMessageBox::NoButton,
                                              asker != nullptr ? asker->PairWindow() : nullptr);
  box->setObjectName(QStringLiteral("SyncBrowseMissingFolderBox"));
  QPushButton* create = box->addButton(tr("Create &Folder"), QMessageBox::AcceptRole);
  create->setObjectName(QStringLiteral("CreateFolderButton"));
  QPushButton* leave = box->addButton(tr("&Leave Synchronized Browsing"), QMessageBox::RejectRole);
  leave->setObjectName(QStringLiteral("LeaveSyncBrowseButton"));
  box->setDefaultButton(create);
  box->setEscapeButton(leave);
  // exec runs a nested event loop in which this object, the box or the pairing may go; `alive` and
  // the box's QPointer tell afterwards what is left.
  QPointer<QObject> alive(this);
  // Blocks Follow and TryPending until the answer is in, so a second question cannot open
  // meanwhile.
  m_asking = true;
  box->exec();
  const bool created = box != nullptr && box->clickedButton() == create;
  delete box.data();
  if (!alive) return;
  m_asking = false;
  // The pairing may have ended or moved while the question was open.
  if (!m_syncBrowse || !IsPaired(side)) return;
  if (!created) {
    LeaveSyncBrowse(tr("Synchronized browsing ended."));
    return;
  }
  // The folder is made and entered in the side that lacked it, not in the window that asked.
  side->MakeFolderAndEnter(names);
}
