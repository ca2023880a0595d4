/*
 * Reads the netrc file only on the first Find and keeps the outcome, so later lookups reuse the
 * parsed file or repeat the same failure without touching the disk again.
 */
#include "cli/CliNetrc.h"

#include <QDir>

TCliNetrc::TCliNetrc(const QString& path)
    : m_path(path.isEmpty() ? QDir::home().filePath(QStringLiteral(".netrc")) : path),
      m_mustExist(!path.isEmpty()) {}

bool TCliNetrc::Find(const QString& host, const QString& user, std::optional<TNetrcEntry>& entry,
                     QString* error, QString* warning) {
  entry.reset();
  const bool first = !m_loaded;
  if (!m_loaded) {
    m_loaded = true;
    m_load = TNetrcFile::Load(m_path, m_file, &m_problem);
    if (m_load == TNetrcFile::TLoad::Missing)
      m_problem = QStringLiteral("%1 does not exist").arg(m_path);
  }
  if (m_load != TNetrcFile::TLoad::Loaded) {
    // Asked for by name, it must work; ~/.netrc is only a help.
    if (m_mustExist) {
      if (error) *error = m_problem;
      return false;
    }
    // Only the first call sets the warning, so a refused ~/.netrc is reported once per run rather
    // than at every login.
    if (first && m_load == TNetrcFile::TLoad::Refused && warning) *warning = m_problem;
    return true;
  }
  entry = m_file.Find(host, user);
  return true;
}
