#include "core/settings/CertificateTrust.h"

#include "core/settings/RegistryKey.h"
#include "core/settings/RegistryPaths.h"

namespace CertificateTrust {

QString TrustedCertificatesKey() {
  return RegistryPaths::ProgramKey() + QStringLiteral("\\TrustedCertificates");
}

QString TrustedFingerprint(const QString& hostPort, RegistryStore& store) {
  RegistryKey key(store);
  QString value;
  if (key.OpenKey(TrustedCertificatesKey(), false)) key.ReadString(hostPort.toLower(), value);
  return value;
}

bool TrustAlways(const QString& hostPort, const QString& fingerprint, RegistryStore& store) {
  RegistryKey key(store);
  if (!key.OpenKey(TrustedCertificatesKey(), true)) return false;
  return key.WriteString(hostPort.toLower(), fingerprint);
}

}  // namespace CertificateTrust
