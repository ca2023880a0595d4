#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a file opened in the online editor and what the editor must keep of them. The
// editor holds the bytes as they are (UTF-8 when they are valid UTF-8, otherwise one byte per
// character) so that saving writes back exactly what was read, apart from the user's edits.
struct TEditFileContent {
  enum TEol { eolCrLf, eolCr, eolLf };

  // Larger files are refused: the editor keeps the whole text in memory and styles it.
  static constexpr qint64 kMaxSize = 50LL * 1024 * 1024;

  QByteArray Bytes;
  bool Utf8 = true;
  TEol Eol = eolLf;  // for new lines the user types: the file's first line end

  // Reads `path`; false with a message for the user when it cannot be read or is too large.
  static bool Read(const QString& path, TEditFileContent& out, QString& error);
  static bool IsValidUtf8(const QByteArray& bytes);
  // The first line end of `bytes`; LF when there is none.
  static TEol DetectEol(const QByteArray& bytes);
  // Writes `bytes` to `path` completely or not at all; false with a message on failure.
  static bool Write(const QString& path, const QByteArray& bytes, QString& error);
};
