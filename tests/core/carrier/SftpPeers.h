#pragma once

// OpenSSH's sshd for the carrier tests, a home of the test's own that carriers read ~/.ssh
// from, and endpoints and paths on the server.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <memory>

#include "core/carrier/FTPCarryItem.h"
#include "core/carrier/ThreadedFTPCarrier.h"
#include "support/SshdServer.h"
#include "support/TestPaths.h"

namespace carriertest {

// One sshd per test program.
inline testsupport::SshdServer& Sshd() {
  static testsupport::SshdServer server;
  if (server.Port() == 0) {
    // A key in an agent of the caller's must not log the tests in.
    qunsetenv("SSH_AUTH_SOCK");
    QString error;
    EXPECT_TRUE(server.Start(&error)) << error.toStdString();
  }
  return server;
}

// HOME (and the program's config folder, with its own known_hosts) pointed at a folder of the
// test's while it lives: ~/.ssh holds the client key the server takes and, when `knownHost`,
// a known_hosts trusting the server. Restored when it goes.
struct SshHome {
  std::unique_ptr<QTemporaryDir> dir = testsupport::MakeTempDir(QStringLiteral("ssh-home"));
  QByteArray oldHome = qgetenv("HOME");
  QByteArray oldConfig = qgetenv("VORNALO_CONFIG_HOME");

  explicit SshHome(bool knownHost = true, bool withKey = true) {
    const QString ssh = SshFolder();
    EXPECT_TRUE(Sshd().WriteClientSshFolder(ssh));
    if (!knownHost) QFile::remove(QDir(ssh).filePath(QStringLiteral("known_hosts")));
    if (!withKey) {
      for (const char* name : {"id_ed25519", "id_ed25519.pub"})
        QFile::remove(QDir(ssh).filePath(QLatin1String(name)));
    }
    const QString config = QDir(dir->path()).filePath(QStringLiteral("config"));
    QDir().mkpath(config);
    qputenv("HOME", QFile::encodeName(dir->path()));
    qputenv("VORNALO_CONFIG_HOME", QFile::encodeName(config));
  }
  ~SshHome() {
    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty())
      qunsetenv("VORNALO_CONFIG_HOME");
    else
      qputenv("VORNALO_CONFIG_HOME", oldConfig);
  }
  QString SshFolder() const { return QDir(dir->path()).filePath(QStringLiteral(".ssh")); }
};

// The key user on the fixture; the password user when `password`.
inline TServerEndpoint SftpEndpoint(bool password = false) {
  TServerEndpoint endpoint;
  endpoint.Protocol = TRemoteProtocol::Sftp;
  endpoint.Host = Sshd().Host();
  endpoint.Port = QString::number(Sshd().Port());
  endpoint.User =
      password ? testsupport::SshdServer::PasswordUser() : testsupport::SshdServer::KeyUser();
  if (password) endpoint.Password = testsupport::SshdServer::Password();
  return endpoint;
}

// The server path of `relative` below the fixture's root ("x/" gives ".../root/x/").
inline QString SftpPath(const QString& relative) {
  return QFileInfo(Sshd().RootPath()).canonicalFilePath() + QLatin1Char('/') + relative;
}

// Writes a file below the fixture's root, its folders open to every user.
inline bool PutSftp(const QString& relative, const QByteArray& bytes) {
  const QString path = SftpPath(relative);
  if (!testsupport::WriteFile(path, bytes)) return false;
  for (QString folder = QFileInfo(path).path(); folder.size() > SftpPath(QString()).size();
       folder = QFileInfo(folder).path()) {
    QFile::setPermissions(folder, QFile::Permissions(0x7777));
  }
  return QFile::setPermissions(path, QFile::Permissions(0x6666));
}

}  // namespace carriertest
