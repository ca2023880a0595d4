#pragma once

#include <QString>

// An SSH server's host key that needs the user's word: not known yet, or not the one known
// for that host. A changed key is refused unless the user replaces the known one.
struct THostKeyInfo {
  enum class TState : quint8 { Unknown, Changed };
  TState State = TState::Unknown;
  QString Host;
  QString Port;
  QString KeyType;      // "ssh-ed25519", "ecdsa-sha2-nistp256", "ssh-rsa"
  QString Fingerprint;  // "SHA256:" and the unpadded base64 of the key's SHA-256, as OpenSSH
  // Changed: the file that holds the key known for the host.
  QString KnownIn;
};
