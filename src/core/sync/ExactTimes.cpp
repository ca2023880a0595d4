/*
 * Keeps each MDTM answer together with the listed time span and size it was given for. Record
 * stores it, or stores -1 when the answer contradicts the listing; Asked and Refine use a stored
 * answer only while the file is still listed the same way.
 */
#include "core/sync/ExactTimes.h"

bool TExactTimes::TTold::Matches(const TSyncEntry& listed) const {
  return listed.HasTime == HasTime && listed.TimeFrom == ListedFrom && listed.TimeTo == ListedTo &&
         listed.Size == Size;
}

void TExactTimes::Record(const QString& path, const TSyncEntry& listed, qint64 utcSeconds) {
  TTold told;
  told.HasTime = listed.HasTime;
  told.ListedFrom = listed.TimeFrom;
  told.ListedTo = listed.TimeTo;
  told.Size = listed.Size;
  // An answer for a file listed without a time is always kept. Otherwise it must lie within the
  // listed span widened by a day on each side: for a listing of [1000, 1060), answers from
  // 1000-86400 to 1060+86399 are kept.
  const bool agrees = !listed.HasTime || (utcSeconds >= listed.TimeFrom - kMaxDisagreement &&
                                          utcSeconds < listed.TimeTo + kMaxDisagreement);
  told.Exact = utcSeconds >= 0 && agrees ? utcSeconds : -1;
  m_times.insert(path, told);
}

bool TExactTimes::Asked(const QString& path, const TSyncEntry& listed) const {
  const auto found = m_times.constFind(path);
  return found != m_times.cend() && found->Matches(listed);
}

void TExactTimes::Refine(const QString& folder, std::vector<TSyncEntry>& entries) const {
  if (m_times.isEmpty()) return;
  for (TSyncEntry& entry : entries) {
    // Folders and links keep their listed times.
    if (entry.IsFolder || entry.IsLink) continue;
    const auto found = m_times.constFind(folder + entry.Name);
    if (found == m_times.cend() || found->Exact < 0 || !found->Matches(entry)) continue;
    SetExactTime(entry, found->Exact);
  }
}
