#pragma once

#include <QString>

#include "core/ftp/FtpTypes.h"
#include "core/ftp/FtpUrl.h"
#include "core/session/ServerEndpoint.h"

// An address of a server of any protocol the program speaks:
// SCHEME://[USER@]HOST[:PORT][/FOLDER] with ftp:// (TLS when the server offers it), ftpes://
// (explicit TLS required), ftps:// (implicit TLS, port 990) or sftp:// (port 22). A password
// is never taken from an address.
struct TServerUrl {
  TRemoteProtocol Protocol = TRemoteProtocol::Ftp;
  QString User;  // empty when the address names none
  QString Host;
  QString Port = QStringLiteral("21");
  TFtpEncryption Encryption = ftpEncryptionIfAvailable;  // FTP only
  QString Folder;  // empty: the folder the server puts the user in

  // False with `error` set for anything that is not such an address, and for a user, host,
  // port or folder that holds CR, LF or NUL, raw or percent-encoded.
  static bool Parse(const QString& text, TServerUrl& url, QString* error);
};

// The address of `parts` on a server of `protocol`, as FtpUrlText writes it for FTP; an SFTP
// address leaves out port 22 and keeps every user name (SSH has no anonymous login).
QString ServerUrlText(TRemoteProtocol protocol, const TFtpUrlParts& parts);
