#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// A small SFTP server (version 3, Python) for sshd's "sftp" subsystem that answers writes as
// a test tells it: in order, out of order, refused, with an answer to a request nobody sent,
// or with a message of the wrong kind. It serves the real file system (opens, writes, stats
// and closes files where the client names them), so what arrived can be checked on disk.
// The behaviour is read from a file at the start of every SFTP session: SetBehaviour before
// the login.
class ScriptedSftpServer {
 public:
  enum class TBehaviour {
    InOrder,      // every write answered OK, at once
    Reversed,     // answers held back and sent newest first, whenever the client waits
    RefuseThird,  // the third write refused (SSH_FX_FAILURE) with RefusalText()
    UnknownId,    // the third write answered with an id that was never sent
    WrongKind,    // the third write answered with a handle instead of a status
  };

  ScriptedSftpServer();
  // False when the script cannot be written.
  bool Prepare(QString* error);
  // The command line for SshdServer::Options::sftpSubsystem.
  QString SubsystemCommand() const;
  void SetBehaviour(TBehaviour behaviour, const QByteArray& refusalText = {});

 private:
  std::unique_ptr<QTemporaryDir> m_dir;
};

}  // namespace testsupport
