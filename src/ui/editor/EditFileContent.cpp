/*
 * Loads and saves whole files for the online editor. Read refuses files over kMaxSize, reads the
 * bytes and records whether they are valid UTF-8 and which line end comes first. Write replaces
 * the file through QSaveFile.
 */
#include "ui/editor/EditFileContent.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

bool TEditFileContent::Read(const QString& path, TEditFileContent& out, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QCoreApplication::translate("TEditFileContent", "Cannot read %1: %2")
                .arg(path, file.errorString());
    return false;
  }
  // Checked on the open file, so a file that grew after a stat is still caught.
  if (file.size() > kMaxSize) {
    error = QCoreApplication::translate("TEditFileContent",
                                        "%1 is too large to edit (%2 MB; the limit is %3 MB).")
                .arg(QFileInfo(path).fileName())
                .arg(file.size() / (1024 * 1024))
                .arg(kMaxSize / (1024 * 1024));
    return false;
  }
  // Asking for one byte more than the limit reveals a file that grew past kMaxSize after the size
  // check; such a file is refused as unreadable.
  QByteArray bytes = file.read(kMaxSize + 1);
  if (file.error() != QFileDevice::NoError || bytes.size() > kMaxSize) {
    error = QCoreApplication::translate("TEditFileContent", "Cannot read %1: %2")
                .arg(path, file.errorString());
    return false;
  }
  // Both are worked out before the move, while `bytes` still holds the data.
  out.Utf8 = IsValidUtf8(bytes);
  out.Eol = DetectEol(bytes);
  out.Bytes = std::move(bytes);
  return true;
}

bool TEditFileContent::IsValidUtf8(const QByteArray& bytes) {
  // The decoded text itself is discarded; only the decoder's error flag decides the answer.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(bytes);
  return !decoder.hasError();
}

TEditFileContent::TEol TEditFileContent::DetectEol(const QByteArray& bytes) {
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') return eolLf;
    // A CR followed by LF is CRLF, and a lone CR, even as the last byte, is CR. For example,
    // "a\r\nb" gives eolCrLf at i = 1, and "a\rb" gives eolCr.
    if (bytes[i] == '\r') return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? eolCrLf : eolCr;
  }
  return eolLf;
}

bool TEditFileContent::Write(const QString& path, const QByteArray& bytes, QString& error) {
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and commit() moves it over `path`. A failed open, a short
  // write or a failed commit leaves the old file as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    error = QCoreApplication::translate("TEditFileContent", "Cannot write %1: %2")
                .arg(path, file.errorString());
    return false;
  }
  return true;
}
