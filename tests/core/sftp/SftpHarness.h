#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <atomic>
#include <memory>

#include "core/sftp/SftpSession.h"
#include "support/SshdServer.h"
#include "support/TestPaths.h"

namespace sftptest {

// One sshd for the whole test program (starting it takes a moment); every test gets its own
// session, log and known_hosts files.
inline testsupport::SshdServer& Server(bool pam = false) {
  static testsupport::SshdServer plain;
  static testsupport::SshdServer withPam;
  testsupport::SshdServer& server = pam ? withPam : plain;
  if (server.Port() == 0) {
    // A key in an agent of the caller's must not log the tests in.
    qunsetenv("SSH_AUTH_SOCK");
    QString error;
    testsupport::SshdServer::Options options;
    options.pam = pam;
    EXPECT_TRUE(server.Start(options, &error)) << error.toStdString();
  }
  return server;
}

// A session and everything it reports.
struct THarness {
  std::atomic<bool> abort{false};
  QStringList lines;
  std::unique_ptr<QTemporaryDir> dir = testsupport::MakeTempDir(QStringLiteral("sftp"));
  TServerEndpoint endpoint;
  TSftpOptions options;
  TSftpCallbacks callbacks;
  std::unique_ptr<TSftpSession> session;

  // Logs in as the key user by default, the server's key trusted by its fingerprint.
  explicit THarness(testsupport::SshdServer& server) {
    endpoint.Protocol = TRemoteProtocol::Sftp;
    endpoint.Host = server.Host();
    endpoint.Port = QString::number(server.Port());
    endpoint.User = testsupport::SshdServer::KeyUser();
    options.SshFolder = server.ClientSshFolder();
    options.OwnKnownHosts = QDir(dir->path()).filePath(QStringLiteral("own_known_hosts"));
    options.TrustedFingerprints = {server.HostKeyFingerprint()};
    options.TimeoutSeconds = 20;
    callbacks.Display = [this](const QString& line) { lines << line; };
  }

  // An SSH folder with no keys at all, for password logins.
  void UseEmptySshFolder() {
    const QString folder = QDir(dir->path()).filePath(QStringLiteral("empty-ssh"));
    QDir().mkpath(folder);
    options.SshFolder = folder;
  }

  // A copy of the client key in a folder of this test's, free to get a known_hosts file.
  void UseOwnSshFolder(const testsupport::SshdServer& server) {
    UseEmptySshFolder();
    EXPECT_TRUE(server.WriteClientSshFolder(options.SshFolder));
    QFile::remove(QDir(options.SshFolder).filePath(QStringLiteral("known_hosts")));
  }

  TSftpSession& Make() {
    session = std::make_unique<TSftpSession>(endpoint, abort, callbacks, options);
    return *session;
  }

  quint8 Login() {
    Make();
    return session->Login(TSessionLoginPolicy());
  }

  QString Log() const { return lines.join(QLatin1Char('\n')); }
  QString Local(const QString& name) const { return QDir(dir->path()).filePath(name); }
};

inline QByteArray RandomBytes(qsizetype size) {
  QList<quint32> words((size + 3) / 4);
  QRandomGenerator(quint32(size)).fillRange(words.data(), words.size());
  return QByteArray(reinterpret_cast<const char*>(words.constData()), size);
}

// A logged-in session and a folder of the server's root of its own, as `Remote()` names it
// to the session and `Disk()` on this machine.
struct TFilesHarness : THarness {
  QString folder;
  explicit TFilesHarness(const QString& name) : THarness(Server()) {
    folder = QDir(QFileInfo(Server().RootPath()).canonicalFilePath()).filePath(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    EXPECT_EQ(Login(), ftpResultOk) << Log().toStdString();
  }
  QString Remote(const QString& name) const { return folder + QLatin1Char('/') + name; }
  QString Disk(const QString& name) const { return Remote(name); }
};

}  // namespace sftptest
