#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

// One connection's log written to a file of its own under the user's state folder
// ($XDG_STATE_HOME/vornalo-explorer/logs, ~/.local/state when unset), one line per log line
// with its local time. Lines arrive as the window shows them (passwords already masked);
// controls are written as "\xNN" so a line stays one line and a terminal shows no escapes.
class TConnectionLogFile {
 public:
  // $VORNALO_CONFIG_HOME/logs instead when that is set, as the settings and the queue follow
  // it (tests, screenshot runs).
  static QString Folder();

  // Opens a new file named after the server and the time; false with Error() set when the
  // folder or the file cannot be made.
  bool Open(const QString& host, const QString& port,
            const QDateTime& now = QDateTime::currentDateTime());
  // Written at once: a crash keeps everything logged before it. A failing write closes the
  // file and sets Error().
  void Append(const QString& line, const QDateTime& now = QDateTime::currentDateTime());
  bool IsOpen() const { return m_file.isOpen(); }
  QString FilePath() const { return m_file.fileName(); }
  QString Error() const { return m_error; }

 private:
  QFile m_file;
  QString m_error;
};
