#pragma once

#include <QString>

#include "core/ftp/FtpTypes.h"

// What an "ftp://" address of a remote file or folder is made of. The password is not part of it:
// an address is put where every program can read it.
struct TFtpUrlParts {
  QString UserName;  // "anonymous" or empty: left out, as other programs log in that way
  QString HostName;
  QString Port;  // number or service name, as the connection uses it
  TFtpEncryption Encryption = ftpEncryptionNone;
  QString Path;  // absolute, "/" separated
  bool Folder = false;
};

// The address text, every part percent-encoded (RFC 3986); folders end with "/" so that
// programs list them instead of trying to download them.
QString FtpUrlText(const TFtpUrlParts& parts);
// The same text for another `scheme` ("sftp://") whose usual port is `usualPort`: the
// encryption is not looked at, and every user name is written.
QString AddressText(const QString& scheme, quint16 usualPort, const TFtpUrlParts& parts);

// SCHEME://[USER@]HOST[:PORT][/FOLDER], with percent escapes allowed in the user and folder.
// ftp:// uses TLS when the server offers it, ftpes:// requires explicit TLS, ftps:// is
// implicit TLS (port 990 unless given).
struct TFtpUrl {
  QString User;
  QString Host;
  QString Port = QStringLiteral("21");
  TFtpEncryption Encryption = ftpEncryptionIfAvailable;
  QString Folder;  // empty: the folder the server puts the user in

  // False with `error` set for anything that is not such an address, and for a user, host,
  // port or folder that holds CR, LF or NUL, raw or percent-encoded.
  static bool Parse(const QString& text, TFtpUrl& url, QString* error);
};

// What follows "SCHEME://" in an address, [USER@]HOST[:PORT][/FOLDER], into `url`'s user, host,
// port (kept when none is given) and folder, with the checks of TFtpUrl::Parse.
bool ParseAddressAfterScheme(const QString& rest, TFtpUrl& url, QString* error);

// A remote name relative to `base` unless it starts with "/"; "." and ".." are resolved.
QString ResolveRemotePath(const QString& base, const QString& name);
QString RemoteParent(const QString& path);
QString RemoteBaseName(const QString& path);
