/*
 * Accepts a server-supplied name only as one path component, joins it to a local folder only when
 * the cleaned result lies strictly inside that folder, and words the log message for a name that
 * was skipped.
 */
#include "core/common/SafeLocalName.h"

#include <QDir>

#include "core/common/ControlChars.h"

bool IsSafeLocalName(const QString& name) {
  // "." and ".." would name the folder itself or its parent.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name) {
    if (c == QLatin1Char('/') || c.unicode() == 0) return false;
#ifdef Q_OS_WIN
    if (c == QLatin1Char('\\') || c == QLatin1Char(':')) return false;
#endif
  }
  return true;
}

QString SafeLocalPath(const QString& folder, const QString& name) {
  if (!IsSafeLocalName(name)) return QString();
  if (folder.isEmpty()) return name;  // the working folder
  const QString base = QDir::cleanPath(QDir::fromNativeSeparators(folder));
  const QString joined = QDir::cleanPath(base + QLatin1Char('/') + name);
  const QString inside = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
  // The joined path must begin with the folder plus a slash and go on past it.
  if (!joined.startsWith(inside) || joined.size() <= inside.size()) return QString();
  return QDir::toNativeSeparators(joined);
}

QString UnsafeNameText(const QString& name) {
  return QStringLiteral("Unsafe file name from the server skipped: [%1]")
      .arg(EscapedControls(name));
}
