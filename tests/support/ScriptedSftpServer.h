#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// A small SFTP server (version 3, Python) for sshd's "sftp" subsystem that answers reads and
// writes as a test tells it: in order, out of order, refused, with an answer to a request
// nobody sent, or with a message of the wrong kind. It serves the real file system (opens,
// reads, writes, stats and closes files where the client names them), so what arrived can be
// checked on disk. "The third" counts reads and writes apart.
// The behaviour is read from a file at the start of every SFTP session: SetBehaviour before
// the login.
class ScriptedSftpServer {
 public:
  enum class TBehaviour {
    InOrder,      // every write answered OK and every read with its bytes, at once
    Reversed,     // answers held back and sent newest first, whenever the client waits
    RefuseThird,  // the third write, and the third read, refused (SSH_FX_FAILURE)
                  // with the refusal text
    UnknownId,    // the third write, and the third read, answered with an id never sent
    WrongKind,    // the third write answered with a handle instead of a status, the third
                  // read too
    Short,        // reads answered with 10,000 bytes at most
    Shrunk,       // reads find the end at half the size the file's attributes give
    TooLong,      // the third read answered with more bytes than were asked for
    EmptyData,    // the third read answered with no bytes and no end of the file
    Silent,       // the third read never answered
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
