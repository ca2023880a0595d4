#pragma once

#include <QString>
#include <optional>

#include "core/common/NetrcFile.h"

// The netrc file of a run, read once, when a login first needs it: --netrc-file's, which must
// be there and usable, or ~/.netrc, which may be missing and is left aside (with a warning)
// when others may read or write it.
class TCliNetrc {
 public:
  // `path` empty: ~/.netrc.
  explicit TCliNetrc(const QString& path);

  // The entry for `host` and `user` (empty: any login). False with `error` set when the file
  // named by --netrc-file is missing or refused; `warning` says why ~/.netrc was not used.
  bool Find(const QString& host, const QString& user, std::optional<TNetrcEntry>& entry,
            QString* error, QString* warning);

  QString Path() const { return m_path; }

 private:
  QString m_path;
  bool m_mustExist;
  bool m_loaded = false;
  TNetrcFile::TLoad m_load = TNetrcFile::TLoad::Missing;
  QString m_problem;
  TNetrcFile m_file;
};
