/*
 * Builds and reads local file lists in the file managers' clipboard formats. MakeData writes every
 * format at once. ReadData takes the URL list first and falls back to the GNOME list, and KDE's
 * marker has the last word on cut. HasFileDrop asks ReadData whether any local path came through.
 */
#include "ui/widgets/LocalClipboard.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

namespace {

const QString kGnomeFormat = QStringLiteral("x-special/gnome-copied-files");
const QString kKdeCutFormat = QStringLiteral("application/x-kde-cutselection");

}  // namespace

QMimeData* TLocalClipboard::MakeData(const QStringList& paths, bool cut) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  QByteArray gnome = cut ? QByteArrayLiteral("cut") : QByteArrayLiteral("copy");
  for (const QString& path : paths) {
    const QUrl url = QUrl::fromLocalFile(path);
    urls << url;
    gnome += '\n' + url.toEncoded();
  }
  data->setUrls(urls);
  data->setData(kGnomeFormat, gnome);
  if (cut) data->setData(kKdeCutFormat, QByteArrayLiteral("1"));
  data->setText(paths.join(QLatin1Char('\n')));
  return data;
}

TLocalClipboard::TFiles TLocalClipboard::ReadData(const QMimeData* data) {
  TFiles files;
  if (data == nullptr) return files;
  QList<QUrl> urls = data->urls();
  if (data->hasFormat(kGnomeFormat)) {
    const QList<QByteArray> lines = data->data(kGnomeFormat).split('\n');
    if (!lines.isEmpty()) {
      files.Cut = lines.first().trimmed() == "cut";
      // The GNOME lines supply URLs only when there is no URL list; starting at 1 skips the verb,
      // and blank lines are skipped.
      if (urls.isEmpty()) {
        for (qsizetype i = 1; i < lines.size(); ++i) {
          if (!lines[i].trimmed().isEmpty()) urls << QUrl::fromEncoded(lines[i].trimmed());
        }
      }
    }
  }
  // Read after the GNOME marker, so KDE's marker decides when both are present.
  if (data->hasFormat(kKdeCutFormat)) files.Cut = data->data(kKdeCutFormat).startsWith('1');
  // Non-local URLs are dropped; cleanPath turns "/tmp/dir/" into "/tmp/dir".
  for (const QUrl& url : urls) {
    // "file:///tmp/dir/" names the folder itself.
    if (url.isLocalFile()) files.Paths << QDir::cleanPath(url.toLocalFile());
  }
  return files;
}

bool TLocalClipboard::HasFileDrop(const QMimeData* data) {
  return !ReadData(data).Paths.isEmpty();
}
