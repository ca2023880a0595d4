#include "core/settings/SiteProperties.h"

#include "core/settings/RegistryKey.h"

#include <QUuid>

namespace {

const QString kKeyring = QStringLiteral("keyring");
const QString kSettingsFile = QStringLiteral("file");
const QString kNowhere = QStringLiteral("none");

QString PlaceWord(TPasswordPlace place) {
  switch (place) {
    case TPasswordPlace::SettingsFile:
      return kSettingsFile;
    case TPasswordPlace::Nowhere:
      return kNowhere;
    case TPasswordPlace::Keyring:
      break;
  }
  return kKeyring;
}

constexpr qint32 kMinutesPerDay = 24 * 60;
}  // namespace

QString NewSiteId() {
  return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void ReadSiteProperties(TSiteProperties& site, const QString& keyPath, RegistryStore& store) {
  RegistryKey key(store);
  if (!key.OpenKey(keyPath, false)) return;
  QString text;
  qint32 number = 0;
  // Sites written before SFTP have no protocol: they are FTP sites. A number this version does
  // not know leaves the field as it was.
  if (key.ReadInteger(QStringLiteral("Protocol"), number) &&
      (number == qint32(TRemoteProtocol::Ftp) || number == qint32(TRemoteProtocol::Sftp)))
    site.Protocol = static_cast<TRemoteProtocol>(number);
  if (key.ReadString(QStringLiteral("HostName"), text) && !text.isEmpty()) site.HostName = text;
  key.ReadInteger(QStringLiteral("Port"), site.Port);
  key.ReadString(QStringLiteral("UserName"), site.UserName);
  // A password in the file stays usable whatever the place says (files of older versions, or
  // one the keyring has not taken yet); without a place it was put there by an older version.
  const bool passwordInFile = key.ReadString(QStringLiteral("Password"), site.Password);
  if (key.ReadString(QStringLiteral("PasswordPlace"), text)) {
    if (text == kSettingsFile) {
      site.PasswordPlace = TPasswordPlace::SettingsFile;
    } else if (text == kNowhere) {
      site.PasswordPlace = TPasswordPlace::Nowhere;
    } else {
      site.PasswordPlace = TPasswordPlace::Keyring;
    }
  } else {
    // Older versions kept a password in the file or none at all.
    site.PasswordPlace = passwordInFile && !site.Password.isEmpty() ? TPasswordPlace::SettingsFile
                                                                    : TPasswordPlace::Nowhere;
  }
  key.ReadString(QStringLiteral("SiteId"), site.SiteId);
  key.ReadBool(QStringLiteral("RememberLastVisitFolder"), site.RememberLastVisitFolder);
  key.ReadString(QStringLiteral("InitialFolder"), site.InitialFolder);
  key.ReadInteger(QStringLiteral("LoginRetry"), site.LoginRetry);
  key.ReadInteger(QStringLiteral("ReloginDelay"), site.ReloginDelay);
  key.ReadBool(QStringLiteral("ResumeTransfer"), site.ResumeTransfer);
  if (key.ReadInteger(QStringLiteral("TransferType"), number)) {
    site.TransferType = static_cast<TFTPTransferType>(number & 0xFF);
  }
  key.ReadBool(QStringLiteral("PassiveMode"), site.PassiveMode);
  qint32 encryption = site.Encryption;
  // An unknown number (a newer program's, or a damaged file) must not end up as plain FTP.
  if (key.ReadInteger(QStringLiteral("Encryption"), encryption) && encryption >= 0 &&
      encryption <= 3)
    site.Encryption = encryption;
  key.ReadString(QStringLiteral("ListOption"), site.ListOption);
  qint32 offset = 0;
  if (key.ReadInteger(QStringLiteral("ServerTimeOffset"), offset) && offset >= -kMinutesPerDay &&
      offset <= kMinutesPerDay)
    site.ServerTimeOffset = offset;
  key.CloseKey();
}

void WriteSiteProperties(TSiteProperties& site, const QString& keyPath, RegistryStore& store) {
  if (site.SiteId.isEmpty()) site.SiteId = NewSiteId();
  // The open key saves once, at its close: a password never stands in the file beside a
  // place that says it is elsewhere.
  RegistryKey key(store);
  if (!key.OpenKey(keyPath, true)) return;
  key.WriteInteger(QStringLiteral("Protocol"), static_cast<qint32>(site.Protocol));
  key.WriteString(QStringLiteral("HostName"), site.HostName);
  key.WriteInteger(QStringLiteral("Port"), site.Port);
  key.WriteString(QStringLiteral("UserName"), site.UserName);
  if (site.PasswordPlace == TPasswordPlace::SettingsFile) {
    key.WriteString(QStringLiteral("Password"), site.Password);
  } else {
    key.DeleteValue(QStringLiteral("Password"));
  }
  key.WriteString(QStringLiteral("PasswordPlace"), PlaceWord(site.PasswordPlace));
  key.WriteString(QStringLiteral("SiteId"), site.SiteId);
  key.WriteBool(QStringLiteral("RememberLastVisitFolder"), site.RememberLastVisitFolder);
  key.WriteString(QStringLiteral("InitialFolder"), site.InitialFolder);
  key.WriteInteger(QStringLiteral("LoginRetry"), site.LoginRetry);
  key.WriteInteger(QStringLiteral("ReloginDelay"), site.ReloginDelay);
  key.WriteBool(QStringLiteral("ResumeTransfer"), site.ResumeTransfer);
  key.WriteInteger(QStringLiteral("TransferType"), static_cast<qint32>(site.TransferType));
  key.WriteBool(QStringLiteral("PassiveMode"), site.PassiveMode);
  key.WriteInteger(QStringLiteral("Encryption"), site.Encryption);
  key.WriteString(QStringLiteral("ListOption"), site.ListOption);
  key.WriteInteger(QStringLiteral("ServerTimeOffset"), site.ServerTimeOffset);
  key.CloseKey();
}
