#include "core/session/ServerEndpoint.h"

QString TServerEndpoint::DefaultPort() const {
  if (Protocol == TRemoteProtocol::Sftp) return QStringLiteral("22");
  return Encryption == ftpEncryptionImplicit ? QStringLiteral("990") : QStringLiteral("21");
}

QString TServerEndpoint::EffectivePort() const {
  const QString port = Port.trimmed();
  return port.isEmpty() ? DefaultPort() : port;
}

bool TServerEndpoint::SameLogin(const TServerEndpoint& other) const {
  return Protocol == other.Protocol && Host.compare(other.Host, Qt::CaseInsensitive) == 0 &&
         EffectivePort() == other.EffectivePort() && User == other.User &&
         Password == other.Password && Encryption == other.Encryption && Proxy == other.Proxy;
}
