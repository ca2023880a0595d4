#pragma once

#include <QString>

#include "core/common/FtpTransferType.h"
#include "core/session/ServerEndpoint.h"
#include "core/settings/RegistryStore.h"

class TSiteBookNode;  // defined by the site book

// Where a site's password is kept between runs.
enum class TPasswordPlace {
  Keyring,       // the desktop's keyring, under the site's id; never in the settings file
  SettingsFile,  // the settings file, as plain text (chosen where no keyring exists)
  Nowhere,       // not kept: asked for at connect
};

// The connection settings of one saved site. The site's name is its registry key's name and
// its tree node's caption, not a field here.
class TSiteProperties {
 public:
  // "Protocol": 0 FTP (FTPS included), 1 SFTP. Sites stored without it are FTP sites.
  TRemoteProtocol Protocol = TRemoteProtocol::Ftp;
  QString HostName;
  qint32 Port = 21;
  QString UserName;
  // Known in memory once given or read from the keyring; written to the settings file only
  // where PasswordPlace says so.
  QString Password;
  TPasswordPlace PasswordPlace = TPasswordPlace::Keyring;
  // Names the site's keyring entry; stays with the site through renames and moves, made when
  // the site is first written.
  QString SiteId;
  QString InitialFolder;
  qint32 LoginRetry = 10;
  qint32 ReloginDelay = 3;  // seconds
  bool RememberLastVisitFolder = true;
  bool ResumeTransfer = false;
  TFTPTransferType TransferType = ftpTypeAuto;
  bool PassiveMode = true;
  QString ListOption = QStringLiteral("-a");
  // FTP only. "Encryption": 0 explicit TLS if the server offers it, 1 explicit TLS required, 2
  // implicit TLS, 3 plain FTP (the numbers of TFtpEncryption). Sites stored without it get 0.
  qint32 Encryption = 0;
  // Minutes to add to the times the server lists by its own clock to get the local time, for
  // comparing folders; within a day either way. Times the server gives in UTC need none.
  qint32 ServerTimeOffset = 0;
  // The site book node this record belongs to; not owned, not stored.
  TSiteBookNode* SiteNode = nullptr;
  bool QuickConnect = false;  // never written anywhere
};

// Fill `site` from the key at `keyPath`; a missing key or a value of another type leaves the
// field as it was.
void ReadSiteProperties(TSiteProperties& site, const QString& keyPath,
                        RegistryStore& store = RegistryStore::Current());
// Store the stored fields under `keyPath`, creating the key when needed, in one save. The
// password goes into the file only when its place is the settings file; otherwise a password
// value found there is removed. A site without an id gets one.
void WriteSiteProperties(TSiteProperties& site, const QString& keyPath,
                         RegistryStore& store = RegistryStore::Current());
// A new id for a site's keyring entry.
QString NewSiteId();
