/*
 * Turns the URL list of a drag or the clipboard into cleaned local paths and leaves out URLs that
 * are not files; HasFileDrop only asks whether that list has any entries.
 */
#include "ui/widgets/FileDropList.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

QStringList GetDroppedFiles(const QMimeData* data) {
  QStringList paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    // "file:///tmp/dir/" names the folder itself.
    const QString path = QDir::cleanPath(url.toLocalFile());
    if (!path.isEmpty()) paths << path;
  }
  return paths;
}

bool HasFileDrop(const QMimeData* data) {
  return !GetDroppedFiles(data).isEmpty();
}
