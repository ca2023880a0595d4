#pragma once

#include <QStringList>

class QMimeData;

// Local files offered by a drag or the clipboard as the desktop offers them: a "text/uri-list"
// of file:// URLs.

// The local paths in `data`, in order, without a trailing separator; other URLs are left out.
QStringList GetDroppedFiles(const QMimeData* data);
// Whether `data` offers at least one local path.
bool HasFileDrop(const QMimeData* data);
