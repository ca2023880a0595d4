#pragma once

#include <QString>

#include "core/ftp/FtpTypes.h"

// Which protocol a server speaks.
enum class TRemoteProtocol : quint8 { Ftp = 0, Sftp = 1 };

// How a connection reaches the server: directly, through an FTP proxy (USER user@host) or
// through a SOCKS proxy.
struct TProxySettings {
  TFtpConnectionType Type = ftpDirect;
  QString Host;
  QString Port;
  QString User;  // SOCKS 5 only
  QString Password;

  bool operator==(const TProxySettings&) const = default;
};

// One server as a connection describes it: everything needed to reach it and log in. Site
// records, clients, carriers, queue items, the editor and the command line all describe a
// connection with it, so a new setting is added here once.
struct TServerEndpoint {
  TRemoteProtocol Protocol = TRemoteProtocol::Ftp;
  QString Host;
  QString Port;  // as given; empty means the protocol's default
  QString User;
  QString Password;
  // The site book entry the connection came from (empty for Quick Connect and the command
  // line): a stored queue names it and takes the password from there instead of keeping it.
  QString SiteKey;
  // FTP only: TLS, the data connection's mode and the LIST option.
  TFtpEncryption Encryption = ftpEncryptionNone;
  bool PassiveMode = true;
  QString LsOption;
  TProxySettings Proxy;

  // 21, 990 for implicit TLS, 22 for SFTP.
  QString DefaultPort() const;
  // Port, or the default when it is empty.
  QString EffectivePort() const;
  // Whether a session logged in to `other` may serve this one (same server, login and way
  // there): what a pool of idle sessions compares.
  bool SameLogin(const TServerEndpoint& other) const;

  bool operator==(const TServerEndpoint&) const = default;
};
