/*
 * Pairs local and remote entries by walking both lists in name order at once, the way a merge
 * does. Each pair is judged by kind, exact size and whether the two time spans meet.
 * ExactTimesWanted picks the remote files whose listed time leaves the newer side open, so that
 * their MDTM answers can refine a later comparison.
 */
#include "core/sync/FolderComparison.h"

#include "core/common/ControlChars.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace {

// Sorts indexes rather than entries, so each comparison can point back into the caller's vectors.
// The merge below relies on this ordering using the same < as its own name tests.
std::vector<int> NameOrder(const std::vector<TSyncEntry>& entries) {
  std::vector<int> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return entries[size_t(a)].Name < entries[size_t(b)].Name; });
  return order;
}

TEntryComparison Compared(const TSyncEntry& local, const TSyncEntry& remote, int l, int r) {
  TEntryComparison c;
  c.Name = local.Name;
  c.Local = l;
  c.Remote = r;
  // A file against a folder gets no time or size verdict, and Newer stays Unknown.
  if (local.IsFolder != remote.IsFolder) {
    c.KindDiffers = true;
    return c;
  }
  if (local.IsFolder) {
    c.Newer = TNewerSide::Neither;  // a folder's time says nothing of its files
    return c;
  }
  c.SizeDiffers = local.SizeDiffers(remote);
  // Local [120,121) against a remote minute [60,120) gives Local, because the remote span ends
  // where the local one starts. A remote span of [100,160) meets the local one and gives Neither.
  // A missing time on either side leaves Unknown.
  if (local.HasTime && remote.HasTime) {
    c.Newer = remote.OlderThan(local)   ? TNewerSide::Local
              : local.OlderThan(remote) ? TNewerSide::Remote
                                        : TNewerSide::Neither;
  }
  return c;
}

}  // namespace

std::vector<TEntryComparison> CompareFolders(const std::vector<TSyncEntry>& local,
                                             const std::vector<TSyncEntry>& remote) {
  const std::vector<int> l = NameOrder(local);
  const std::vector<int> r = NameOrder(remote);
  std::vector<TEntryComparison> result;
  result.reserve(std::max(l.size(), r.size()));
  size_t i = 0, j = 0;
  // When the names are equal they pair up. Otherwise the smaller name stands alone and only its
  // side advances, and once one side is used up (a null pointer) the other side drains alone.
  while (i < l.size() || j < r.size()) {
    const TSyncEntry* a = i < l.size() ? &local[size_t(l[i])] : nullptr;
    const TSyncEntry* b = j < r.size() ? &remote[size_t(r[j])] : nullptr;
    if (a && b && a->Name == b->Name) {
      result.push_back(Compared(*a, *b, l[i], r[j]));
      ++i;
      ++j;
      // A listing naming one entry twice pairs the first; the rest stand alone.
    } else if (a && (!b || a->Name < b->Name)) {
      TEntryComparison c;
      c.Name = a->Name;
      c.Local = l[i++];
      result.push_back(c);
    } else {
      TEntryComparison c;
      c.Name = b->Name;
      c.Remote = r[j++];
      result.push_back(c);
    }
  }
  return result;
}

std::vector<size_t> ExactTimesWanted(const std::vector<TSyncEntry>& local,
                                     const std::vector<TSyncEntry>& remote) {
  // Only local files with a time can settle anything; when a name appears twice locally, the last
  // entry wins in the hash.
  QHash<QString, const TSyncEntry*> files;
  for (const TSyncEntry& entry : local) {
    if (!entry.IsFolder && !entry.IsLink && entry.HasTime) files.insert(entry.Name, &entry);
  }
  std::vector<size_t> wanted;
  for (size_t i = 0; i < remote.size(); ++i) {
    const TSyncEntry& there = remote[i];
    const TSyncEntry* here = files.value(there.Name);
    if (here == nullptr || there.IsFolder || there.IsLink) continue;
    // A remote file is skipped when its span is a second wide or less, or when the spans already
    // do not meet. A remote minute [60,120) against local [90,91) meets, so it is wanted. A remote
    // file with no time is always wanted.
    if (there.HasTime &&
        (there.TimeTo - there.TimeFrom <= 1 || here->OlderThan(there) || there.OlderThan(*here)))
      continue;
    if (!LineBreakReason(there.Name).isEmpty()) continue;
    wanted.push_back(i);
  }
  return wanted;
}
