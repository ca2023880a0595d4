#pragma once

#include <QString>
#include <QtGlobal>

#include "core/sync/SyncPlan.h"

// One action of the preview: where it is (relative to the two folders the dialog ties
// together, "/"-separated) and what is known of both sides.
struct TSyncRow {
  TSyncActionKind Kind = TSyncActionKind::Conflict;
  TSyncReason Reason = TSyncReason::OnlyOnSource;
  QString Folder;  // relative folder holding the entry, "" at the top, else "a/b"
  QString Name;
  bool IsFolder = false;
  bool LocalIsFolder = false;  // for a conflict of kinds: which side holds the folder
  qint64 LocalSize = -1;
  qint64 RemoteSize = -1;
  // The server file's time when known to the second (MLSD, MDTM): UTC seconds, else -1.
  qint64 RemoteExactTime = -1;
  bool Checked = false;
  // A folder left out of the walk (too deep): a conflict with this text instead of a reason.
  QString Note;

  QString Path() const { return Folder.isEmpty() ? Name : Folder + QLatin1Char('/') + Name; }
  bool Checkable() const { return Kind != TSyncActionKind::Conflict; }
  bool Deletes() const {
    return Kind == TSyncActionKind::DeleteLocal || Kind == TSyncActionKind::DeleteRemote;
  }
  // The bytes the action moves (0 for folders and deletions).
  qint64 MovedBytes() const;
};
