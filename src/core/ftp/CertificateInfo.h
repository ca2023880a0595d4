#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// What a user needs to decide about a server certificate the system does not trust: who it
// names, who signed it, when it is valid and its SHA-256 fingerprint ("SHA256:" and 64 hex
// digits, lower case), with the reasons it is not trusted.
struct TCertificateInfo {
  QString Host;  // as the user gave it, without brackets
  QString Port;
  QString Subject;
  QString Issuer;
  QDateTime ValidFrom;
  QDateTime ValidTo;
  QString Fingerprint;
  QStringList Errors;
  // The fingerprint trusted before for this host and port when it differs from this one:
  // the certificate changed, which may mean someone is in between.
  QString PreviousFingerprint;

  bool IsNull() const { return Fingerprint.isEmpty(); }
  // "host:port", the key under which a trusted fingerprint is kept; IPv6 hosts in brackets.
  QString Key() const;

  static TCertificateInfo FromDer(const QByteArray& der, const QString& host, const QString& port,
                                  const QStringList& errors);
  // "SHA256:..." of DER bytes.
  static QString FingerprintOf(const QByteArray& der);
  // A fingerprint as a user may type it ("SHA256:AB:CD...", any case, with or without
  // colons) in the stored form; empty when it is not a SHA-256 fingerprint.
  static QString NormalizeFingerprint(const QString& text);
};
