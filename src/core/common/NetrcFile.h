#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A login from a netrc file ("machine HOST login USER password SECRET").
struct TNetrcEntry {
  QString Machine;  // empty for the "default" entry
  QString Login;    // empty when the entry names none
  QString Password;
};

// The netrc file the ftp clients share: "machine", "default", "login", "password", "account"
// (ignored), "macdef NAME" whose body runs to the next empty line, "#" comment lines, and
// tokens quoted with "..." or escaped with a backslash.
class TNetrcFile {
 public:
  // The largest file read; a netrc is a handful of lines.
  static constexpr qint64 kMaxSize = 1024 * 1024;

  // Reads `text`; unknown keywords are skipped one token at a time.
  static TNetrcFile Parse(const QByteArray& text);

  enum class TLoad { Loaded, Missing, Refused };
  // Reads the file at `path`. Missing when there is none; Refused (with `error` naming the
  // file) when it cannot be read, is too large or is readable or writable by group or others:
  // a password others can read is no secret, and a file others can write may send ours
  // anywhere.
  static TLoad Load(const QString& path, TNetrcFile& out, QString* error);

  // The entry for `host` (case-insensitive) and `user`: the first "machine" entry of that host
  // whose login is `user` or that names no login, else the "default" entry on the same terms.
  // An empty `user` takes the first entry of the host as it stands (its login comes with it).
  std::optional<TNetrcEntry> Find(const QString& host, const QString& user) const;

  const QList<TNetrcEntry>& Entries() const { return m_entries; }

 private:
  QList<TNetrcEntry> m_entries;  // "default" comes after every machine whatever its place
};
