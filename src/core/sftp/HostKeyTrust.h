#pragma once

#include <QString>
#include <QStringList>

#include <libssh/libssh.h>

// Which SSH host keys are trusted: those in known_hosts files in OpenSSH's format (the user's
// ~/.ssh/known_hosts, hashed host names included, and the program's own file), which the
// program adds to when the user trusts a key for good. A key is known when any file holds it
// for the host; it has changed when none does but one holds another key for the host.
class THostKeyTrust {
 public:
  struct TVerdict {
    enum class TKind : quint8 { Known, Unknown, Changed };
    TKind Kind = TKind::Unknown;
    QString KnownIn;  // Changed: the file holding the other key
  };

  // `files` are read in order; `ownFile` is read after them and is the one written.
  THostKeyTrust(QStringList files, QString ownFile);

  TVerdict Check(const QString& host, int port, ssh_key key) const;
  // Trusts `key` for the host from now on: the own file gets its line, and loses the lines it
  // held for the host before (the user's word replaces a changed key). The user's files are
  // never written.
  bool TrustAlways(const QString& host, int port, ssh_key key, QString* error) const;

  // "$XDG_CONFIG_HOME/vornalo-explorer/known_hosts" ($VORNALO_CONFIG_HOME/known_hosts when set,
  // as the settings follow it).
  static QString DefaultOwnFile();
  // How known_hosts names a host: "host" on port 22, "[host]:port" elsewhere.
  static QString HostPattern(const QString& host, int port);
  // "SHA256:" and the unpadded base64 of the key's SHA-256, as OpenSSH shows it.
  static QString Fingerprint(ssh_key key);
  // "ssh-ed25519", "ecdsa-sha2-nistp256", "ssh-rsa".
  static QString KeyType(ssh_key key);
  // The known_hosts line trusting `key` for the host.
  static QString KnownHostsLine(const QString& host, int port, ssh_key key);

 private:
  QStringList m_files;
  QString m_ownFile;
};
