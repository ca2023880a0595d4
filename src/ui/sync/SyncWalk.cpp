/*
 * Walks a local and a server folder tree breadth first, one folder pair at a time, and turns
 * PlanFolder's actions into preview rows. Each step that needs the server issues one client
 * request and returns; the client's done callbacks (ConnectDone, ListingDone, TimeQueryDone)
 * resume the walk, and m_waiting marks the request in flight. A listing may be followed by one
 * MDTM to learn the server's clock offset, then by MDTM queries for files whose listed time is too
 * coarse, before the pair is planned. End sorts the rows into path order, or drops them on failure
 * or cancel, and emits Finished.
 */
#include "ui/sync/SyncWalk.h"

#include <QDir>
#include <QSet>
#include <algorithm>
#include <utility>

#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/ftp/FTPListItems.h"
#include "core/sync/FolderComparison.h"
#include "core/sync/ServerClock.h"
#include "core/sync/SyncEntry.h"

namespace {

// Component-wise ("/" before any other character), so a folder comes right before what it
// holds.
bool PathLess(const QString& a, const QString& b) {
  // Example: "a-b", "a" and "a/x" sort as "a", "a/x", "a-b", because at index 1 '/' wins over '-'
  // although '-' has the lower code; a plain string compare would put "a-b" between the folder and
  // its contents.
  const qsizetype n = qMin(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    if (a[i] == QLatin1Char('/')) return true;
    if (b[i] == QLatin1Char('/')) return false;
    return a[i] < b[i];
  }
  // Equal up to the shorter length: the shorter string, such as a folder before a path inside it,
  // comes first.
  return a.size() < b.size();
}

// The files of a folder pair, each name once.
int FileCount(const std::vector<TSyncEntry>& local, const std::vector<TSyncEntry>& remote) {
  // A set, so a name listed on both sides counts once: local {x, y} and remote {y, z} give 3;
  // folders are not counted.
  QSet<QString> names;
  for (const auto* side : {&local, &remote}) {
    for (const TSyncEntry& entry : *side) {
      if (!entry.IsFolder) names.insert(entry.Name);
    }
  }
  return int(names.size());
}

}  // namespace

TSyncWalk::TSyncWalk(TThreadedFTPClient& client, QObject* parent)
    : QObject(parent), m_client(client), m_listing(std::make_unique<TFTPListItems>()) {
  // The walk takes over the client's callbacks; each one resumes the step that issued the request.
  m_client.OnConnectDone = [this](TThreadedFTPClient*) { ConnectDone(); };
  m_client.OnGetListItemsDone = [this](TThreadedFTPClient*) { ListingDone(); };
  m_client.OnQuoteDone = [this](TThreadedFTPClient*) { TimeQueryDone(); };
  m_client.OnDisplay = [this](TThreadedFTPClient*, const QString& line) {
    // Only lines arriving while a walk request runs are kept, for RepliedTime to parse.
    if (m_waiting) m_replies << line;
  };
}

TSyncWalk::~TSyncWalk() = default;

void TSyncWalk::Start(const QString& localRoot, const QString& remoteRoot, const TSyncRule& rule,
                      int serverOffsetMinutes) {
  m_localRoot = QDir::cleanPath(localRoot);
  // The trailing "/" lets RemotePath append relative folders directly.
  m_remoteRoot = remoteRoot.endsWith(QLatin1Char('/')) ? remoteRoot : remoteRoot + '/';
  m_rule = rule;
  m_offset = serverOffsetMinutes;
  // The server clock is sampled only when no offset was given.
  m_offsetToTell = serverOffsetMinutes == 0;
  m_clockSample = -1;
  m_rows.clear();
  m_pairs.clear();
  m_folders = 0;
  m_files = 0;
  // The MDTM budget is for the whole walk, not per folder.
  m_timeQueriesLeft = kMaxTimeQueries;
  m_running = true;
  if (m_waiting) {
    m_startPending = true;  // the canceled walk's request ends first
    return;
  }
  Begin();
}

void TSyncWalk::Begin() {
  m_startPending = false;
  // The top pair: empty relative folder, both sides present, depth 0.
  m_pairs.push_back(TPair{});
  if (!m_client.HasThread()) m_client.StartThread();
  m_waiting = true;
  m_client.Connect();
}

void TSyncWalk::Cancel() {
  if (!m_running) return;
  m_startPending = false;
  // Abort ends the request, but m_waiting stays set until its done callback arrives; that callback
  // then sees m_running false and stops, or starts a pending walk.
  if (m_waiting) m_client.Abort();
  End(TEnd::Canceled, tr("Canceled."));
}

std::vector<TSyncRow> TSyncWalk::TakeRows() {
  // Moves the rows out; the walk keeps no copy.
  return std::move(m_rows);
}

QString TSyncWalk::RemotePath(const QString& folder) const {
  // Example: root "/www/" and folder "a/b" give "/www/a/b/".
  return folder.isEmpty() ? m_remoteRoot : m_remoteRoot + folder + QLatin1Char('/');
}

void TSyncWalk::ConnectDone() {
  m_waiting = false;
  // The pending start is checked before m_running: Start has already set m_running for the new
  // walk, so the old request's reply must not be taken as the new walk's connect.
  if (m_startPending) return Begin();
  if (!m_running) return;
  if (m_client.LastResult != ftpResultOk) {
    return End(TEnd::Failed, tr("Cannot connect: %1").arg(m_client.LastError));
  }
  Next();
}

void TSyncWalk::Next() {
  // Pairs are taken first in, first out, so folders go breadth first; a pair with no server side
  // is planned on the spot against an empty list, without a request.
  while (m_running && !m_pairs.empty()) {
    m_current = m_pairs.front();
    m_pairs.pop_front();
    ++m_folders;
    if (m_current.Remote) {
      m_listing->Clear();
      m_client.HostDirName = RemotePath(m_current.Folder);
      m_client.ListItems = m_listing.get();
      m_waiting = true;
      m_client.GetListItems();
      return;  // ListingDone goes on
    }
    m_remote.clear();
    PlanPair(m_current, m_remote);
  }
  // PlanPair may already have ended the walk with a failure; the m_running check keeps End from
  // running twice.
  if (m_running) End(TEnd::Done, QString());
}

void TSyncWalk::ListingDone() {
  m_waiting = false;
  if (m_startPending) return Begin();
  if (!m_running) return;
  if (m_client.LastResult != ftpResultOk) {
    return End(TEnd::Failed, tr("Cannot list the server folder [%1]: %2")
                                 .arg(RemotePath(m_current.Folder), m_client.LastError));
  }
  // MDTM goes as a raw command; a protocol without them lists exact times anyway.
  if (m_offsetToTell && !m_client.Offers(TSessionFeature::RawCommand)) m_offsetToTell = false;
  if (m_offsetToTell) {
    m_offsetToTell = false;
    const int sample = ClockSampleIndex(*m_listing);
    // The sample's name goes into a raw command, so a name with a line break is not used.
    if (sample >= 0 && LineBreakReason(m_listing->Items(sample)->Name).isEmpty()) {
      m_clockSample = sample;
      m_replies.clear();
      m_client.LocalFileName =
          QStringLiteral("MDTM ") + RemotePath(m_current.Folder) + m_listing->Items(sample)->Name;
      m_waiting = true;
      m_client.Quote();
      return;  // TimeQueryDone goes on
    }
  }
  TakeListing();
}

// sample is the listing index of the clock sample and sampleTime its exact time, or -1 when there
// is none or the reply told no clock.
void TSyncWalk::TakeListing(int sample, qint64 sampleTime) {
  m_remote.clear();
  m_remote.reserve(size_t(m_listing->Count()));
  for (int i = 0; i < m_listing->Count(); ++i) {
    const TFTPListItem& item = *m_listing->Items(i);
    if (item.Name == QLatin1String(".") || item.Name == QLatin1String("..")) continue;
    // Uses m_offset, which TimeQueryDone may just have set from the sample.
    m_remote.push_back(SyncEntryOfListing(item, m_offset));
    // The file that told the clock is known to the second already.
    if (i == sample && sampleTime >= 0) SetExactTime(m_remote.back(), sampleTime);
  }
  // Cleared only here, after TimeQueryDone has read the sample item from it.
  m_listing->Clear();
  QueueTimeQueries();
  NextTimeQuery();
}

void TSyncWalk::QueueTimeQueries() {
  m_timeQueries.clear();
  // Comparing by size alone never needs times.
  if (m_rule.Criterion == TSyncCriterion::Size) return;
  if (!m_client.Offers(TSessionFeature::RawCommand)) return;
  QString error;
  // Read here only to choose the files that need exact times; a read error is reported by
  // PlanPair, which reads the folder again.
  const std::vector<TSyncEntry> local = LocalEntries(m_current, error);
  for (const size_t i : ExactTimesWanted(local, m_remote)) {
    // Once the walk-wide budget is spent, the remaining files keep their listed time.
    if (m_timeQueriesLeft <= 0) return;
    --m_timeQueriesLeft;
    m_timeQueries.push_back(i);
  }
}

void TSyncWalk::NextTimeQuery() {
  // No queries left: plan the pair and go on to the next one.
  if (m_timeQueries.empty()) {
    PlanPair(m_current, m_remote);
    return Next();
  }
  // The index stays at the front of the queue until TimeQueryDone, which uses it to find the entry
  // to update.
  const TSyncEntry& entry = m_remote[m_timeQueries.front()];
  m_replies.clear();
  m_client.LocalFileName = QStringLiteral("MDTM ") + RemotePath(m_current.Folder) + entry.Name;
  m_waiting = true;
  m_client.Quote();
}

void TSyncWalk::TimeQueryDone() {
  m_waiting = false;
  if (m_startPending) return Begin();
  if (!m_running) return;
  if (m_clockSample >= 0) {
    // Reset first, so the per-file replies that follow take the other branch.
    const int sample = std::exchange(m_clockSample, -1);
    const qint64 exact = RepliedTime();
    const std::optional<int> offset =
        exact < 0 ? std::nullopt : ServerOffsetFromExactTime(*m_listing->Items(sample), exact);
    // The new offset applies to this listing and every later one.
    if (offset) m_offset = *offset;
    // An answer that tells no clock (days apart) is no time to trust for the file either.
    return TakeListing(sample, offset ? exact : -1);
  }
  TSyncEntry& entry = m_remote[m_timeQueries.front()];
  m_timeQueries.pop_front();
  // A server that cannot tell leaves the listing's time.
  if (const qint64 exact = RepliedTime(); exact >= 0) SetExactTime(entry, exact);
  NextTimeQuery();
}

qint64 TSyncWalk::RepliedTime() const {
  // A failed command gives -1, whatever lines it displayed.
  return m_client.LastResult == ftpResultOk ? ExactTimeOfReply(m_replies) : -1;
}

std::vector<TSyncEntry> TSyncWalk::LocalEntries(const TPair& pair, QString& error) {
  std::vector<TSyncEntry> entries;
  // A folder found only on the server has no local side: an empty list and no error.
  if (!pair.Local) return entries;
  const QString path = pair.Folder.isEmpty() ? m_localRoot : m_localRoot + '/' + pair.Folder;
  if (!ReadLocalFolder(path, entries))
    error = tr("Cannot read the local folder [%1].").arg(QDir::toNativeSeparators(path));
  return entries;
}

void TSyncWalk::PlanPair(const TPair& pair, const std::vector<TSyncEntry>& remote) {
  QString error;
  const std::vector<TSyncEntry> local = LocalEntries(pair, error);
  if (!error.isEmpty()) return End(TEnd::Failed, error);
  m_files += FileCount(local, remote);
  for (const TSyncAction& action : PlanFolder(local, remote, m_rule)) {
    // Action indices point into the local and remote lists; -1 means that side has no entry.
    const TSyncEntry* l = action.Local >= 0 ? &local[size_t(action.Local)] : nullptr;
    const TSyncEntry* r = action.Remote >= 0 ? &remote[size_t(action.Remote)] : nullptr;
    const bool descends = action.Kind == TSyncActionKind::EnterFolder ||
                          action.Kind == TSyncActionKind::MakeLocalFolder ||
                          action.Kind == TSyncActionKind::MakeRemoteFolder;
    const QString folder =
        pair.Folder.isEmpty() ? action.Name : pair.Folder + QLatin1Char('/') + action.Name;
    // Example: with kMaxDepth 64, a folder found in a pair of depth 64 would get depth 65, so it
    // becomes a row instead of a pair.
    if (descends && pair.Depth + 1 > kMaxDepth) {
      // Kind stays the default Conflict, so the row cannot be checked; Note takes the place of the
      // reason.
      TSyncRow row;
      row.Folder = pair.Folder;
      row.Name = action.Name;
      row.IsFolder = true;
      row.Note = tr("lies more than %1 folders deep; not compared").arg(kMaxDepth);
      m_rows.push_back(row);
      continue;
    }
    if (descends) {
      // A folder made locally has no local side yet, one made on the server no server side; both
      // are still walked so their contents get planned.
      m_pairs.push_back(TPair{folder, action.Kind != TSyncActionKind::MakeLocalFolder,
                              action.Kind != TSyncActionKind::MakeRemoteFolder, pair.Depth + 1});
    }
    // Entering a folder adds a pair but no row.
    if (action.Kind == TSyncActionKind::EnterFolder) continue;
    TSyncRow row;
    row.Kind = action.Kind;
    row.Reason = action.Reason;
    row.Folder = pair.Folder;
    row.Name = action.Name;
    row.IsFolder = action.IsFolder;
    row.LocalIsFolder = l != nullptr && l->IsFolder;
    row.LocalSize = l ? l->Size : -1;
    row.RemoteSize = r ? r->Size : -1;
    // Only a time range exactly one second wide counts as exact, for example TimeFrom 1000 and
    // TimeTo 1001.
    if (r != nullptr && r->HasTime && r->TimeTo - r->TimeFrom == 1)
      row.RemoteExactTime = r->TimeFrom;
    // Every row but a conflict starts checked.
    row.Checked = row.Checkable();
    m_rows.push_back(row);
  }
  Q_EMIT Progress(m_folders, m_files);
}

void TSyncWalk::End(TEnd end, const QString& error) {
  m_running = false;
  m_pairs.clear();
  if (end == TEnd::Done) {
    // Rows of different folders interleave because pairs went breadth first; the stable sort puts
    // each folder's entries after it and keeps PlanFolder's order for equal paths.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const TSyncRow& a, const TSyncRow& b) {
      return PathLess(a.Path(), b.Path());
    });
  } else {
    // A failed or canceled walk leaves no rows, so no partial preview is shown.
    m_rows.clear();
  }
  Q_EMIT Finished(end, error);
}
