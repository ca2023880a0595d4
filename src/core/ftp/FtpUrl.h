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
