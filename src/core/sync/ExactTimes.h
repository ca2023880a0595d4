#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <vector>

#include "core/sync/SyncEntry.h"

// Exact times a server told (MDTM) for listed files, kept by path together with the listed
// facts they were told for: a file listed differently since (replaced, touched) counts as not
// asked, and its old answer is not applied.
class TExactTimes {
 public:
  // An answer further than this from the listed time contradicts the listing (the file changed
  // after it was listed, or the server's MDTM is not UTC) and tells nothing.
  static constexpr qint64 kMaxDisagreement = 24 * 3600;

  // The answer for the file at `path` as `listed` (-1: the server could not tell).
  void Record(const QString& path, const TSyncEntry& listed, qint64 utcSeconds);
  // Whether the file at `path`, listed as `listed`, has an answer (even "cannot tell").
  bool Asked(const QString& path, const TSyncEntry& listed) const;
  // Gives the files of `folder` (a path ending in "/") the exact times recorded for them as
  // they are listed now.
  void Refine(const QString& folder, std::vector<TSyncEntry>& entries) const;
  void Clear() { m_times.clear(); }

 private:
  struct TTold {
    qint64 Exact = -1;
    bool HasTime = false;
    qint64 ListedFrom = 0;
    qint64 ListedTo = 0;
    qint64 Size = -1;
    bool Matches(const TSyncEntry& listed) const;
  };
  QHash<QString, TTold> m_times;
};
