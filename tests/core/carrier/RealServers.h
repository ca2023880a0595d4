/*
 * Starts each real FTP server in turn and describes it as a Peer. A Peer fills a carrier's source
 * or destination, places files under the server's root, and is the target of the download and
 * upload queue items built here. ForEachServer hands the Peer to a test body inside that server's
 * own scope, so the body must finish its work before the block ends. Pattern makes reproducible
 * file contents. Download and Upload fill only the endpoint on the server side and put the local
 * folder, ending in a separator, on the other side.
 */
#pragma once

// The real servers the carrier tests run against, and small helpers for their files.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>
#include <memory>

#include "core/carrier/FTPCarryItem.h"
#include "core/carrier/ThreadedFTPCarrier.h"
#include "support/PyFtpdServer.h"
#include "support/TestPaths.h"
#include "support/VsftpdServer.h"

namespace carriertest {

using namespace testsupport;

// A running real server, whichever kind.
struct Peer {
  QString name;
  // Stays 0 until a started server's port is copied in; Source, Destination and the item builders
  // turn it into the string the carrier fields hold.
  quint16 port = 0;
  QString root;
  QString user;
  QString password;

  void Source(TThreadedFTPCarrier& c) const {
    c.Source.Host = "127.0.0.1";
    c.Source.Port = QString::number(port);
    c.Source.User = user;
    c.Source.Password = password;
  }
  void Destination(TThreadedFTPCarrier& c) const {
    c.Destination.Host = "127.0.0.1";
    c.Destination.Port = QString::number(port);
    c.Destination.User = user;
    c.Destination.Password = password;
  }
  // vsftpd writes as another user than the tests: what it must change is open to all.
  bool Put(const QString& relative, const QByteArray& bytes) const {
    const QString path = root + "/" + relative;
    if (!WriteFile(path, bytes)) return false;
    // Walks up from the file's folder to root, not including root: for root /r and relative x/y/f
    // it opens /r/x/y, then /r/x. The startsWith check also stops the walk if the path leads
    // outside root.
    for (QString dir = QFileInfo(path).path(); dir.startsWith(root) && dir != root;
         dir = QFileInfo(dir).path()) {
      // 0x7777 sets every QFileDevice read, write and execute flag for owner, user, group and
      // others. Its result is ignored; only the file's result is returned.
      QFile::setPermissions(dir, QFile::Permissions(0x7777));
    }
    // 0x6666 sets read and write for all four classes.
    return QFile::setPermissions(path, QFile::Permissions(0x6666));
  }
};

// Runs `body` against pyftpdlib and then vsftpd; a server that cannot start fails the test.
inline void ForEachServer(const std::function<void(const Peer&)>& body) {
  {
    PyFtpdServer py;
    QString error;
    // ASSERT_TRUE returns from ForEachServer on failure, so a pyftpdlib that cannot start also
    // skips the vsftpd run.
    ASSERT_TRUE(py.Start(&error)) << error.toStdString();
    SCOPED_TRACE("pyftpdlib");
    body(Peer{"pyftpdlib", py.Port(), py.RootPath(), PyFtpdServer::User(),
              PyFtpdServer::Password()});
  }
  {
    VsftpdServer vs;
    QString error;
    ASSERT_TRUE(vs.Start(&error)) << error.toStdString();
    SCOPED_TRACE("vsftpd");
    body(Peer{"vsftpd", vs.Port(), vs.RootPath(), VsftpdServer::User(), VsftpdServer::Password()});
  }
}

inline QByteArray Pattern(int size, int seed) {
  QByteArray bytes(size, '\0');
  // The i / 251 term shifts the bytes, so the pattern does not repeat every 256 bytes. With seed
  // 1, byte 0 is 17 and byte 1 is 131 + 17 = 148.
  for (int i = 0; i < size; ++i) bytes[i] = char((i * 131 + seed * 17 + i / 251) & 0xFF);
  return bytes;
}

inline QString Slash(const QString& localFolder) {
  return localFolder + QDir::separator();
}

// Queue items carried between the local folder and `peer`; a folder item is explored.
inline std::unique_ptr<TFTPCarryItem> Download(const Peer& peer, const QString& path,
                                               const QString& name, const QString& localFolder,
                                               qint64 size, bool folder = false) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->IsFolder = folder ? 1 : 0;
  item->Direction = carryDownload;
  item->FileName = name;
  item->Source.Host = "127.0.0.1";
  item->Source.Port = QString::number(peer.port);
  item->Source.User = peer.user;
  item->Source.Password = peer.password;
  item->SrcPath = path;
  // The caller supplies the size; the downloaded file lands in localFolder, which gets a trailing
  // separator.
  item->DestPath = Slash(localFolder);
  item->SrcTransferType = ftpTypeBinary;
  item->FileSize = size;
  return item;
}

inline std::unique_ptr<TFTPCarryItem> Upload(const Peer& peer, const QString& localFolder,
                                             const QString& name, const QString& path,
                                             bool folder = false) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->IsFolder = folder ? 1 : 0;
  item->Direction = carryUpload;
  item->FileName = name;
  item->Destination.Host = "127.0.0.1";
  item->Destination.Port = QString::number(peer.port);
  item->Destination.User = peer.user;
  item->Destination.Password = peer.password;
  item->SrcPath = Slash(localFolder);
  item->DestPath = path;
  item->DestTransferType = ftpTypeBinary;
  // A folder carries size -1. A file's size is read from disk at this point, so the file must
  // exist before the item is made.
  item->FileSize = folder ? -1 : QFileInfo(localFolder + "/" + name).size();
  return item;
}

}  // namespace carriertest
