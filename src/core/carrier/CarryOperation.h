#pragma once

#include <QString>
#include <mutex>
#include <optional>
#include <set>

#include "core/common/TargetExists.h"

// What the items of one queued operation share: the top item and every item its explores
// create. Carriers walk its folders on their own threads, so the walk's record is locked;
// the answer and the cancel flag belong to the queue's thread.
class TCarryOperation {
 public:
  // Folders nested deeper than this below the walk's top are not explored.
  static constexpr int kMaxDepth = 64;
  // Folder links passed through on one path; servers that report a folder as entered, not
  // resolved, would otherwise let a link to an ancestor grow the path up to kMaxDepth.
  static constexpr int kMaxLinkDepth = 8;

  // Records the server path of the walk's top folder (its first explore).
  void SetTop(const QString& path);
  QString Top() const;
  // Records `path` as walked; false when it was walked (or claimed) already.
  bool Claim(const QString& path);
  bool Walked(const QString& path) const;
  // Whether `path` is the walk's top or a folder above it.
  bool AboveTop(const QString& path) const;

  // An "apply to all" answer given for an item of this operation (queue's thread only).
  std::optional<TTargetExistsChoice> Remembered;
  bool Canceled = false;

 private:
  mutable std::mutex m_lock;
  QString m_top;
  std::set<QString> m_walked;
};
