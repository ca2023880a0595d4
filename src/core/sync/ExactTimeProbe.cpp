#include "core/sync/ExactTimeProbe.h"

#include "core/common/ControlChars.h"
#include "core/sync/RemoteTimeReader.h"
#include "core/sync/ServerClock.h"

TExactTimeProbe::TExactTimeProbe(const TFTPClientProperties& login, int siteOffset, QObject* parent)
    : QObject(parent),
      m_reader(new TRemoteTimeReader(login, this)),
      m_siteOffset(siteOffset),
      m_clock(siteOffset == 0 ? TClock::ToTell : TClock::Done) {
  connect(m_reader, &TRemoteTimeReader::Told, this, &TExactTimeProbe::Told);
  connect(m_reader, &TRemoteTimeReader::Stopped, this, [this](const QString& why) {
    m_asking.clear();
    if (m_clock == TClock::Asking) m_clock = TClock::Done;
    Q_EMIT Stopped(why);
  });
}

TExactTimeProbe::~TExactTimeProbe() = default;

int TExactTimeProbe::ClockOffset() const {
  if (m_siteOffset != 0) return m_siteOffset;
  return m_toldOffset.value_or(0);
}

int TExactTimeProbe::Waiting() const {
  return m_reader->Waiting();
}

QString TExactTimeProbe::StopReason() const {
  return m_reader->StopReason();
}

void TExactTimeProbe::Cancel() {
  m_reader->Cancel();
  // What was never answered does not count against the folder's bound.
  m_askedInFolder -= int(m_asking.size());
  m_asking.clear();
  if (m_clock == TClock::Asking) m_clock = TClock::ToTell;
}

void TExactTimeProbe::Probe(const QString& folder, const std::optional<TFTPListItem>& sample,
                            const std::vector<TSyncEntry>& wanted) {
  // A folder whose path no command can carry is not asked about.
  if (!m_reader->StopReason().isEmpty() || m_clock == TClock::Asking ||
      !LineBreakReason(folder).isEmpty())
    return;
  if (folder != m_folder) {
    Cancel();
    m_folder = folder;
    m_askedInFolder = 0;
  }
  if (m_clock == TClock::ToTell && sample) {
    // Which files are open depends on the clock: they are asked once it is told.
    m_clock = TClock::Asking;
    m_clockItem = *sample;
    m_clockPath = folder + sample->Name;
    m_reader->Ask(m_clockPath);
    return;
  }
  for (const TSyncEntry& entry : wanted) {
    if (m_askedInFolder >= kMaxPerFolder) break;
    const QString path = folder + entry.Name;
    if (m_asking.contains(path) || m_times.Asked(path, entry)) continue;
    ++m_askedInFolder;
    m_asking.insert(path, entry);
    m_reader->Ask(path);
  }
}

void TExactTimeProbe::Told(const QString& path, qint64 utcSeconds) {
  if (m_clock == TClock::Asking && path == m_clockPath) {
    m_clock = TClock::Done;
    const std::optional<int> offset =
        utcSeconds < 0 ? std::nullopt : ServerOffsetFromExactTime(m_clockItem, utcSeconds);
    if (offset) m_toldOffset = *offset;
    // The file that told the clock is known to the second already; an answer that tells no
    // clock (days apart) is no time to trust for the file either, nor to ask again.
    m_times.Record(path, SyncEntryOfListing(m_clockItem, ClockOffset()), offset ? utcSeconds : -1);
    Q_EMIT Answered();
    Q_EMIT Learned();
    return;
  }
  const auto found = m_asking.constFind(path);
  if (found == m_asking.cend()) return;
  m_times.Record(path, *found, utcSeconds);
  m_asking.erase(found);
  Q_EMIT Answered();
  if (m_asking.isEmpty()) Q_EMIT Learned();
}
