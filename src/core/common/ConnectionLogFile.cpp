/*
 * Names, creates and writes per-connection log files. Folder picks the log folder from environment
 * variables. Open makes that folder owner-only and creates a new file whose name joins the
 * sanitized host and port with the time. Append writes each line with a timestamp and its controls
 * escaped, then flushes it. Append writes only after Open has succeeded, and a failed write closes
 * the file, so later lines are dropped.
 */
#include "core/common/ConnectionLogFile.h"

#include <QDir>

#include "core/common/ControlChars.h"

namespace {

// A server's name becomes part of a file name: nothing of it may leave the folder or hide.
QString FileNamePart(const QString& text) {
  // Only the first 64 characters are kept, and anything other than letters, digits, '-' and '.'
  // becomes '_'. Slashes therefore never pass, and leading dots are replaced: "../etc" becomes
  // ".._etc" and then "_._etc".
  QString part;
  for (const QChar c : text.left(64)) {
    const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                       (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                       (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                       c == QLatin1Char('.');
    part += plain ? c : QLatin1Char('_');
  }
  while (part.startsWith(QLatin1Char('.'))) part[0] = QLatin1Char('_');
  // An empty host or port still gives the name a part.
  return part.isEmpty() ? QStringLiteral("server") : part;
}

}  // namespace

QString TConnectionLogFile::Folder() {
  QString base = qEnvironmentVariable("VORNALO_CONFIG_HOME");
  if (base.isEmpty()) {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Relative values are to be ignored.
    if (state.isEmpty() || QDir::isRelativePath(state)) {
      state = QDir::homePath() + QStringLiteral("/.local/state");
    }
    base = state + QStringLiteral("/vornalo-explorer");
  }
  return QDir(base).filePath(QStringLiteral("logs"));
}

bool TConnectionLogFile::Open(const QString& host, const QString& port, const QDateTime& now) {
  m_file.close();
  m_error.clear();
  const QString folder = Folder();
  if (!QDir().mkpath(folder)) {
    m_error = QStringLiteral("The folder %1 cannot be made").arg(folder);
    return false;
  }
  // Logs hold host names, user names and paths: for the user only.
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString stem = QStringLiteral("%1-%2-%3")
                           .arg(FileNamePart(host), FileNamePart(port),
                                now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
  // Tries stem.log, then stem-2.log, and so on up to stem-999.log.
  for (int n = 1; n < 1000; ++n) {
    const QString name =
        n == 1 ? stem + QStringLiteral(".log") : QStringLiteral("%1-%2.log").arg(stem).arg(n);
    m_file.setFileName(QDir(folder).filePath(name));
    // NewOnly: two windows opened in the same second never share or truncate a file.
    if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
      return true;
    }
    // Only a name that already exists moves on to the next number; any other failure would not be
    // cured by another name.
    if (m_file.error() != QFileDevice::OpenError || !m_file.exists()) break;
  }
  m_error = QStringLiteral("%1: %2").arg(m_file.fileName(), m_file.errorString());
  // Cleared so FilePath() is empty after a failed Open.
  m_file.setFileName(QString());
  return false;
}

void TConnectionLogFile::Append(const QString& line, const QDateTime& now) {
  if (!m_file.isOpen()) return;
  const QString text = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) +
                       EscapedControls(line) + QLatin1Char('\n');
  // Flushed after every line; a failure records the reason and closes the file, so later Appends
  // return at once.
  if (m_file.write(text.toUtf8()) < 0 || !m_file.flush()) {
    m_error = QStringLiteral("%1: %2").arg(m_file.fileName(), m_file.errorString());
    m_file.close();
  }
}
