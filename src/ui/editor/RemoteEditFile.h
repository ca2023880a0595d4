#pragma once

#include "ui/editor/QsciHeaders.h"

#include <QString>
#include <QStringList>

#include "core/client/FTPConsts.h"
#include "core/session/ServerEndpoint.h"
#include "ui/editor/EditFileContent.h"

// One remote file open in the online editor: where it lives on the server, how to log in
// to write it back, and the editor document with its text. Owned by the editor window.
struct TRemoteEditFile {
  // The server the file came from, reached as the window that opened it reached it (TLS,
  // passive mode, proxy); each update logs in with it.
  TServerEndpoint Endpoint;
  // Host keys and certificates the user trusted once in the window that opened the file.
  QStringList TrustedFingerprints;
  QString HostDirName;  // the remote folder, ending in "/"
  QString FileName;     // bare name
  // The editor writes back the exact bytes it holds, so binary keeps them as they are; an
  // ASCII upload would let the server change the line ends.
  TFTPTransferType TransferType = ftpTypeBinary;
  QString LocalFileName;  // the temporary file of the last download or upload
  QsciDocument Source;

  // From the site, for the connection each update makes.
  int LoginRetry = 10;
  int ReloginDelay = 3;  // seconds

  // What the document keeps of the file: its encoding and its line ends.
  bool Utf8 = true;
  TEditFileContent::TEol Eol = TEditFileContent::eolLf;
  int Highlighter = 0;  // index into the highlighter list

  // The name shown in the caption: host + HostDirName + FileName.
  QString DocumentName() const { return Endpoint.Host + HostDirName + FileName; }
};
