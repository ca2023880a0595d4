#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "support/ServerProcess.h"

namespace testsupport {

// OpenSSH's sshd in the foreground on 127.0.0.1 with a generated configuration and a
// generated ed25519 host key; "sftp" is sftp-server started in a temporary root.
//
// Two users log in: the one running the tests with the client key made for the server (its
// folder `ClientSshFolder()` is laid out like ~/.ssh: id_ed25519 and id_ed25519.pub), and the
// system user `PasswordUser()` with `Password()`, created on first use (useradd, chpasswd;
// the tests run as root).
class SshdServer {
 public:
  struct Options {
    // Password and keyboard-interactive logins through PAM (a service of our own that asks
    // pam_unix for the password); without it sshd checks the password itself and offers no
    // keyboard-interactive login.
    bool pam = false;
    QStringList extraConfig;  // more "Keyword value" lines
    // The command of the "sftp" subsystem; empty for sftp-server starting in RootPath().
    QString sftpSubsystem;
  };

  SshdServer() = default;
  ~SshdServer() { Stop(); }

  bool Start(QString* error) { return Start(Options(), error); }
  bool Start(const Options& options, QString* error);
  void Stop();

  quint16 Port() const { return m_port; }
  QString Host() const { return QStringLiteral("127.0.0.1"); }
  QString RootPath() const { return m_root; }
  // The host key: public key file, its "SHA256:..." fingerprint, and the known_hosts line
  // that trusts it for this port ("[127.0.0.1]:port ssh-ed25519 AAAA...").
  QString HostPublicKeyPath() const;
  QString HostKeyFingerprint() const;
  QString KnownHostsLine() const;
  // A folder laid out like ~/.ssh holding the client key the server accepts.
  QString ClientSshFolder() const;
  QString ClientKeyPath() const;

  // Kills the processes serving the open connections (not the listener): every client sees
  // its connection cut at once, as when a server goes away mid-transfer.
  void CutConnections() const;
  // Stops (SIGSTOP) or continues (SIGCONT) those processes: a server that stops answering.
  void PauseConnections(bool pause) const;
  // Lays out `folder` like ~/.ssh for the key user: the client key, and known_hosts trusting
  // the server (for sessions that read their user's SSH folder).
  bool WriteClientSshFolder(const QString& folder) const;

  static QString KeyUser();  // the user running the tests
  static QString PasswordUser() { return QStringLiteral("vornalo-sftp-test"); }
  static QString Password() { return QStringLiteral("sftp-s3cret"); }
  QString LogText() const;

 private:
  void SignalConnections(int signal) const;

  std::unique_ptr<QTemporaryDir> m_dir;
  ServerProcess m_process;
  QString m_root;
  quint16 m_port = 0;
};

// Runs `program` with `arguments`, waiting at most `timeoutMs`; false (with the output in
// `error`) when it cannot start, times out or exits with a status other than 0.
bool RunTool(const QString& program, const QStringList& arguments, QString* error,
             int timeoutMs = 30000, const QByteArray& input = {}, QString* output = nullptr);

// Connects to 127.0.0.1:port until an "SSH-" banner arrives or `timeoutMs` passes.
bool WaitForSshBanner(quint16 port, int timeoutMs, QString* banner = nullptr);

}  // namespace testsupport
