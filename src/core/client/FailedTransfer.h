#pragma once

#include <QList>
#include <QString>

// One file a request could not carry, as the done handler reads it: the source path (remote
// for downloads, local for uploads) and why, in the words of the log line.
struct TFailedTransfer {
  QString Path;
  QString Reason;
};

using TFailedTransfers = QList<TFailedTransfer>;
