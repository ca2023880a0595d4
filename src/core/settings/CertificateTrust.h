#pragma once

#include <QString>

#include "core/settings/RegistryStore.h"

// Fingerprints of server certificates the user chose to trust always, one per "host:port",
// kept under "\Software\Vornalo Explorer\TrustedCertificates". Only certificates the system
// does not trust end up here; a fingerprint is "SHA256:" and 64 lower-case hex digits.
namespace CertificateTrust {
QString TrustedCertificatesKey();
// The stored fingerprint for `hostPort`, empty when none.
QString TrustedFingerprint(const QString& hostPort,
                           RegistryStore& store = RegistryStore::Current());
// Stores `fingerprint` for `hostPort`, replacing an older one; false when it cannot be written.
bool TrustAlways(const QString& hostPort, const QString& fingerprint,
                 RegistryStore& store = RegistryStore::Current());
}  // namespace CertificateTrust
