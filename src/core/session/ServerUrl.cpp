#include "core/session/ServerUrl.h"

#include "core/ftp/FtpUrl.h"

bool TServerUrl::Parse(const QString& text, TServerUrl& url, QString* error) {
  static const struct {
    const char* scheme;
    TRemoteProtocol protocol;
    TFtpEncryption encryption;
    const char* port;
  } kSchemes[] = {
      {"ftp://", TRemoteProtocol::Ftp, ftpEncryptionIfAvailable, "21"},
      {"ftpes://", TRemoteProtocol::Ftp, ftpEncryptionExplicit, "21"},
      {"ftps://", TRemoteProtocol::Ftp, ftpEncryptionImplicit, "990"},
      {"sftp://", TRemoteProtocol::Sftp, ftpEncryptionIfAvailable, "22"},
  };
  for (const auto& entry : kSchemes) {
    const QString scheme = QLatin1String(entry.scheme);
    if (!text.startsWith(scheme, Qt::CaseInsensitive)) continue;
    TFtpUrl parsed;
    parsed.Port = QLatin1String(entry.port);
    if (!ParseAddressAfterScheme(text.mid(scheme.size()), parsed, error)) return false;
    url.Protocol = entry.protocol;
    url.User = parsed.User;
    url.Host = parsed.Host;
    url.Port = parsed.Port;
    url.Encryption = entry.encryption;
    url.Folder = parsed.Folder;
    return true;
  }
  if (error)
    *error = QStringLiteral("an address must start with ftp://, ftpes://, ftps:// or sftp://");
  return false;
}

QString ServerUrlText(TRemoteProtocol protocol, const TFtpUrlParts& parts) {
  if (protocol == TRemoteProtocol::Sftp) return AddressText(QStringLiteral("sftp://"), 22, parts);
  return FtpUrlText(parts);
}
