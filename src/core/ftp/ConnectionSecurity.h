#pragma once

#include <QString>
#include <atomic>

// What protects one connection, as the user is to be told it. The engine fills it on its own
// thread; owners on other threads get copies through their hand-over, never the engine's.
struct TConnectionSecurity {
  bool Connected = false;
  bool ControlEncrypted = false;
  QString Protocol;            // "TLS 1.2"; empty without TLS
  QString Cipher;              // "ECDHE-RSA-AES256-GCM-SHA384"; empty without TLS
  bool DataEncrypted = false;  // the server accepted PROT P
  // TLS was wanted "if available" and the server refused AUTH TLS: the login went on in plain.
  bool FellBackToPlain = false;
  // A PASS command went out on this connection while it was not encrypted.
  bool PasswordSentInPlain = false;
  // SSH protects the whole connection (logins, listings and files alike); the server is known
  // by its host key instead of a certificate.
  bool Ssh = false;
  QString HostKeyType;         // "ssh-ed25519"
  QString HostKeyFingerprint;  // "SHA256:..."
  // Tells connections apart, so a reconnect reads as a new one: unique in the process across
  // protocols (NewConnectionId), never 0 once a connection was opened.
  quint64 Connection = 0;

  bool operator==(const TConnectionSecurity&) const = default;
};

// The id of a connection being opened, whatever its protocol: one counter for all, so an
// owner that switches protocols never sees an old id again.
inline quint64 NewConnectionId() {
  static std::atomic<quint64> opened{0};
  return ++opened;
}
