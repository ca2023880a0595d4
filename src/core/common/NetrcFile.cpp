/*
 * Turns netrc text into login entries, loads it from disk only after checks on type, permissions
 * and size, and finds the entry for a host and user. TTokens walks the bytes once, dropping
 * whole-line "#" comments and macro bodies and removing quotes and escapes. Parse drives it and
 * keeps one entry open until the next "machine" or "default" keyword or the end of the text.
 * Default entries are appended after every machine entry, and Find searches named machines first
 * and nameless ones second. Load fills `error` only when it returns Refused.
 */
#include "core/common/NetrcFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Newlines count as blanks, so one entry may span several lines.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Splits netrc text into tokens, with the comment lines and macro bodies left out.
class TTokens {
 public:
  explicit TTokens(const QByteArray& text) : m_text(text) {}

  // The next token; nullopt at the end.
  std::optional<QString> Next() {
    for (;;) {
      while (m_pos < m_text.size() && IsBlank(m_text.at(m_pos))) ++m_pos;
      if (m_pos >= m_text.size()) return std::nullopt;
      // A "#" starts a comment only when nothing but blanks comes before it on its line; a "#"
      // inside or after a token stays ordinary text.
      if (m_text.at(m_pos) == '#' && AtLineStart(m_pos)) {
        SkipLine();
        continue;
      }
      break;
    }
    QByteArray token;
    // Example: "my pass" (with its quotes) gives the token my pass. A backslash takes the next
    // byte as it is, so a quote can be written as backslash-quote. An unclosed quote runs to the
    // end of the text.
    if (m_text.at(m_pos) == '"') {
      ++m_pos;
      while (m_pos < m_text.size() && m_text.at(m_pos) != '"') {
        if (m_text.at(m_pos) == '\\' && m_pos + 1 < m_text.size()) ++m_pos;
        token += m_text.at(m_pos++);
      }
      ++m_pos;  // the closing quote (or the end)
    } else {
      while (m_pos < m_text.size() && !IsBlank(m_text.at(m_pos))) {
        if (m_text.at(m_pos) == '\\' && m_pos + 1 < m_text.size()) ++m_pos;
        token += m_text.at(m_pos++);
      }
    }
    return QString::fromUtf8(token);
  }

  // A macro's body: the rest of its "macdef NAME" line and every line up to an empty one.
  void SkipMacro() {
    SkipLine();
    while (m_pos < m_text.size()) {
      const qsizetype end = LineEnd(m_pos);
      // A line holding only blanks counts as empty; it ends the macro and is consumed with it.
      const bool empty = m_text.mid(m_pos, end - m_pos).trimmed().isEmpty();
      m_pos = end < m_text.size() ? end + 1 : end;
      if (empty) return;
    }
  }

 private:
  // Looks back over blanks only; reaching a newline or the start of the text means the position
  // opens a line.
  bool AtLineStart(qsizetype at) const {
    for (qsizetype i = at - 1; i >= 0; --i) {
      if (m_text.at(i) == '\n') return true;
      if (!IsBlank(m_text.at(i))) return false;
    }
    return true;
  }
  qsizetype LineEnd(qsizetype from) const {
    const qsizetype end = m_text.indexOf('\n', from);
    return end < 0 ? m_text.size() : end;
  }
  void SkipLine() {
    const qsizetype end = LineEnd(m_pos);
    m_pos = end < m_text.size() ? end + 1 : end;
  }
  // A reference: the QByteArray given to the constructor must outlive this object, which Parse
  // ensures by using it only inside its own call.
  const QByteArray& m_text;
  qsizetype m_pos = 0;
};

}  // namespace

TNetrcFile TNetrcFile::Parse(const QByteArray& text) {
  TNetrcFile file;
  TTokens tokens(text);
  QList<TNetrcEntry> defaults;
  std::optional<TNetrcEntry> current;
  bool currentIsDefault = false;
  // Closes the open entry. A "default" entry is held aside so it ends up after every machine
  // entry, and a machine entry with an empty name is dropped.
  const auto finish = [&] {
    if (!current) return;
    // "machine" with no name at the end of the file would otherwise read as "default".
    if (currentIsDefault)
      defaults.append(*current);
    else if (!current->Machine.isEmpty())
      file.m_entries.append(*current);
    current.reset();
  };
  while (std::optional<QString> token = tokens.Next()) {
    if (*token == QLatin1String("machine") || *token == QLatin1String("default")) {
      finish();
      current.emplace();
      currentIsDefault = *token == QLatin1String("default");
      // At the end of the text the name is empty, and finish then drops the entry.
      if (!currentIsDefault) current->Machine = tokens.Next().value_or(QString());
    } else if (*token == QLatin1String("macdef")) {
      // The name is consumed here so that it is not read as a keyword.
      tokens.Next();  // the macro's name
      tokens.SkipMacro();
    } else if (*token == QLatin1String("login") || *token == QLatin1String("password") ||
               *token == QLatin1String("account")) {
      // The value is read before the check below, so a stray "login x" never leaves "x" to be
      // taken as a keyword; the value of "account" is read and then dropped.
      const QString value = tokens.Next().value_or(QString());
      if (!current) continue;  // before any machine: belongs to none
      if (*token == QLatin1String("login")) current->Login = value;
      if (*token == QLatin1String("password")) current->Password = value;
    }
    // Anything else is a keyword this reader does not know; it is skipped.
  }
  finish();
  // Putting defaults last lets Find's second pass reach them only after no named machine fits.
  file.m_entries.append(defaults);
  return file;
}

TNetrcFile::TLoad TNetrcFile::Load(const QString& path, TNetrcFile& out, QString* error) {
  const auto refuse = [&](const QString& why) {
    if (error) *error = why;
    return TLoad::Refused;
  };
  const QFileInfo info(path);
  // Missing is not an error, so `error` is left untouched.
  if (!info.exists()) return TLoad::Missing;
  if (!info.isFile()) return refuse(QStringLiteral("%1 is not a file").arg(path));
  // Example: mode 0640 has ReadGroup set and is refused, while 0600 passes.
  constexpr QFile::Permissions kShared =
      QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
  if ((info.permissions() & kShared) != 0) {
    return refuse(QStringLiteral("%1 is readable or writable by others than its owner; it is not "
                                 "used (chmod 600 %1)")
                      .arg(path));
  }
  if (info.size() > kMaxSize) return refuse(QStringLiteral("%1 is too large").arg(path));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return refuse(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  // One byte past the limit is read so that a file that grew after the size check is still caught.
  const QByteArray text = file.read(kMaxSize + 1);
  if (text.size() > kMaxSize) return refuse(QStringLiteral("%1 is too large").arg(path));
  out = Parse(text);
  return TLoad::Loaded;
}

std::optional<TNetrcEntry> TNetrcFile::Find(const QString& host, const QString& user) const {
  const auto fits = [&](const TNetrcEntry& entry) {
    // An empty `user` or an entry with no login fits any user.
    return user.isEmpty() || entry.Login.isEmpty() || entry.Login == user;
  };
  for (const TNetrcEntry& entry : m_entries) {
    if (!entry.Machine.isEmpty() && entry.Machine.compare(host, Qt::CaseInsensitive) == 0 &&
        fits(entry)) {
      return entry;
    }
  }
  // Only nameless entries, which are the defaults, are tried here.
  for (const TNetrcEntry& entry : m_entries) {
    if (entry.Machine.isEmpty() && fits(entry)) return entry;
  }
  return std::nullopt;
}
