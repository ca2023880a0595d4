/*
 * Keeps one carry operation's top folder and the set of folder paths already walked, each access
 * under one mutex, so threads sharing an operation claim each folder only once.
 */
#include "core/carrier/CarryOperation.h"

void TCarryOperation::SetTop(const QString& path) {
  const std::lock_guard guard(m_lock);
  if (m_top.isEmpty()) m_top = path;
}

QString TCarryOperation::Top() const {
  const std::lock_guard guard(m_lock);
  return m_top;
}

bool TCarryOperation::Claim(const QString& path) {
  const std::lock_guard guard(m_lock);
  return m_walked.insert(path).second;
}

bool TCarryOperation::Walked(const QString& path) const {
  const std::lock_guard guard(m_lock);
  return m_walked.count(path) != 0;
}

bool TCarryOperation::AboveTop(const QString& path) const {
  const std::lock_guard guard(m_lock);
  if (m_top.isEmpty() || path.isEmpty()) return false;
  if (path == m_top || path == QLatin1String("/")) return true;
  // With top "/a/b/c", path "/a/b" becomes "/a/b/", a prefix, so true; "/a/bc" becomes "/a/bc/",
  // so false.
  return m_top.startsWith(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'));
}
