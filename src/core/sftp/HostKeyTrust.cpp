/*
 * Decides whether a server's SSH host key is trusted by reading OpenSSH-format known_hosts files,
 * and records a key the user trusts for good. Check reads the user's files in order and then the
 * program's own file. A matching key anywhere makes the key Known, even when another file holds a
 * different key for the same host. TrustAlways rewrites only the own file: it drops that host's
 * old entries and appends the new line. The static helpers build the host pattern, key type,
 * fingerprint and line that both paths share.
 */
#include "core/sftp/HostKeyTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Whether `line` is an entry for `pattern`; `entryKey` then holds its key (owned by the
// caller through the entry).
struct TEntry {
  // Holds one parsed entry per line read; the destructor frees it, so nothing leaks when the loops
  // `continue` or return early.
  ssh_knownhosts_entry* Entry = nullptr;
  ~TEntry() { ssh_knownhosts_entry_free(Entry); }
};

// True only for a line that the library accepts for `pattern` and that carries a public key. Blank
// lines, `#` comments and `@`-marker lines are skipped before any parsing.
bool ReadEntry(const QByteArray& pattern, const QByteArray& line, TEntry& entry) {
  const QByteArray trimmed = line.trimmed();
  if (trimmed.isEmpty() || trimmed.startsWith('#') || trimmed.startsWith('@')) return false;
  return ssh_known_hosts_parse_line(pattern.constData(), trimmed.constData(), &entry.Entry) ==
             SSH_OK &&
         entry.Entry != nullptr && entry.Entry->publickey != nullptr;
}

// An unreadable or missing file reads as no lines at all, so it neither trusts nor contradicts a
// key.
QList<QByteArray> FileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().split('\n');
}

}  // namespace

THostKeyTrust::THostKeyTrust(QStringList files, QString ownFile)
    : m_files(std::move(files)), m_ownFile(std::move(ownFile)) {}

// Scans every line of every file. The first exact public-key match returns Known at once.
// Otherwise the first file that names the host with a different key is kept, and later mismatches
// do not overwrite it.
THostKeyTrust::TVerdict THostKeyTrust::Check(const QString& host, int port, ssh_key key) const {
  const QByteArray pattern = HostPattern(host, port).toUtf8();
  TVerdict verdict;
  QStringList files = m_files;
  // The own file comes last, so a key it stores is found even when the user's file still holds an
  // older key for the host.
  if (!m_ownFile.isEmpty()) files << m_ownFile;
  for (const QString& path : files) {
    for (const QByteArray& line : FileLines(path)) {
      TEntry entry;
      if (!ReadEntry(pattern, line, entry)) continue;
      if (ssh_key_cmp(entry.Entry->publickey, key, SSH_KEY_CMP_PUBLIC) == 0) {
        return {TVerdict::TKind::Known, QString()};
      }
      // Another key for the host, of any type: a server that switched types may be an
      // attacker who offers the one type nobody wrote down.
      if (verdict.Kind == TVerdict::TKind::Unknown) {
        // Stays Changed unless a later line matches exactly; no match anywhere leaves the default
        // Unknown.
        verdict.Kind = TVerdict::TKind::Changed;
        verdict.KnownIn = path;
      }
    }
  }
  return verdict;
}

// The own file's other hosts, comments and unrelated lines survive. Blank lines and every entry
// for this host pattern are dropped, and the new line goes at the end.
bool THostKeyTrust::TrustAlways(const QString& host, int port, ssh_key key, QString* error) const {
  const QString line = KnownHostsLine(host, port, key);
  if (line.isEmpty()) {
    if (error) *error = QStringLiteral("the key cannot be written");
    return false;
  }
  const QByteArray pattern = HostPattern(host, port).toUtf8();
  QByteArray kept;
  for (const QByteArray& existing : FileLines(m_ownFile)) {
    TEntry entry;
    if (existing.trimmed().isEmpty() || ReadEntry(pattern, existing, entry)) continue;
    kept += existing + '\n';
  }
  kept += line.toUtf8() + '\n';
  // The own file's folder may not exist on first use.
  QDir().mkpath(QFileInfo(m_ownFile).absolutePath());
  QSaveFile file(m_ownFile);
  // QSaveFile replaces the file only on a full write plus a successful commit; otherwise the old
  // file stays as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(kept) != kept.size() || !file.commit()) {
    if (error) *error = QStringLiteral("%1: %2").arg(m_ownFile, file.errorString());
    return false;
  }
  return true;
}

QString THostKeyTrust::DefaultOwnFile() {
  QString folder = qEnvironmentVariable("VORNALO_CONFIG_HOME");
  if (folder.isEmpty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
             QStringLiteral("/vornalo-explorer");
  }
  return QDir(folder).filePath(QStringLiteral("known_hosts"));
}

QString THostKeyTrust::HostPattern(const QString& host, int port) {
  // A port of 0 or below counts as the default, so ("h", 2222) gives "[h]:2222" while ("h", 22)
  // and ("h", 0) give "h".
  if (port == 22 || port <= 0) return host;
  return QStringLiteral("[%1]:%2").arg(host).arg(port);
}

QString THostKeyTrust::Fingerprint(ssh_key key) {
  unsigned char* hash = nullptr;
  size_t length = 0;
  if (key == nullptr ||
      ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != SSH_OK) {
    return {};
  }
  // The digest is copied before libssh's buffer is released.
  const QByteArray digest(reinterpret_cast<const char*>(hash), qsizetype(length));
  ssh_clean_pubkey_hash(&hash);
  return QStringLiteral("SHA256:") +
         QString::fromLatin1(digest.toBase64(QByteArray::OmitTrailingEquals));
}

QString THostKeyTrust::KeyType(ssh_key key) {
  if (key == nullptr) return {};
  const char* name = ssh_key_type_to_char(ssh_key_type(key));
  return name ? QString::fromLatin1(name) : QString();
}

QString THostKeyTrust::KnownHostsLine(const QString& host, int port, ssh_key key) {
  char* base64 = nullptr;
  // An empty result tells TrustAlways the key cannot be exported.
  if (key == nullptr || ssh_pki_export_pubkey_base64(key, &base64) != SSH_OK) return {};
  const QString line = QStringLiteral("%1 %2 %3")
                           .arg(HostPattern(host, port), KeyType(key), QString::fromLatin1(base64));
  ssh_string_free_char(base64);
  return line;
}
