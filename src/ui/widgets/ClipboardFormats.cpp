/*
 * Caches what the clipboard offers: Refresh reads it once at construction and again on each
 * dataChanged signal.
 */
#include "ui/widgets/ClipboardFormats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include "ui/widgets/LocalClipboard.h"
#include "ui/widgets/RemoteFilesData.h"

TClipboardFormats::TClipboardFormats(QObject* parent) : QObject(parent) {
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          &TClipboardFormats::Refresh);
  Refresh();
}

const TClipboardFormats& TClipboardFormats::Current() {
  static QPointer<TClipboardFormats> current;
  // If the watcher has been deleted, the QPointer becomes null and the next call makes a new one.
  if (current == nullptr) current = new TClipboardFormats(QCoreApplication::instance());
  return *current;
}

void TClipboardFormats::Refresh() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  m_fileDrop = TLocalClipboard::HasFileDrop(data);
  // Null mime data counts as offering no URLs.
  m_urls = data != nullptr && data->hasUrls();
  m_ownFormat = HasOwnClipboardFormat(data);
}
