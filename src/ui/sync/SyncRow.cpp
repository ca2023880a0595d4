/*
 * The bytes a row moves: the known size on the sending side.
 */
#include "ui/sync/SyncRow.h"

qint64 TSyncRow::MovedBytes() const {
  if (Kind == TSyncActionKind::Upload) return qMax<qint64>(LocalSize, 0);
  if (Kind == TSyncActionKind::Download) return qMax<qint64>(RemoteSize, 0);
  return 0;
}
