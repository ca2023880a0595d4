// The background client's requests on an SFTP endpoint, against OpenSSH's sshd on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <optional>

#include "ClientHarness.h"
#include "core/ftp/FTPListItems.h"
#include "core/session/HostKeyInfo.h"
#include "support/ScriptedFtpServer.h"
#include "support/SshdServer.h"
#include "support/TestPaths.h"

using testsupport::SshdServer;

namespace {

// Every test shares one sshd, built on the first call. A start is attempted whenever Port() still
// reads zero, and a failed start is reported through EXPECT_TRUE rather than ending the caller.
SshdServer& Server() {
  static SshdServer server;
  if (server.Port() == 0) {
    // A key in an agent of the caller's must not log the tests in.
    qunsetenv("SSH_AUTH_SOCK");
    QString error;
    EXPECT_TRUE(server.Start(&error)) << error.toStdString();
  }
  return server;
}

// A file that cannot be opened reads as "<missing>", so a comparison against expected bytes fails
// and shows that marker rather than matching an empty file.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only when the file opens and every byte is written; a short write counts as a failure.
bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A home of the test's own holding the fixture's client keys (and, unless told otherwise,
// the server's key in known_hosts), the program's own known_hosts beside it, and a client
// pointed at the key user on the fixture.
struct SftpClient {
  std::unique_ptr<QTemporaryDir> home = testsupport::MakeTempDir(QStringLiteral("sftp-home"));
  QString sshFolder = QDir(home->path()).filePath(QStringLiteral(".ssh"));
  QString configFolder = QDir(home->path()).filePath(QStringLiteral("config"));
  // Held as an optional so the harness is built in the constructor only after HOME and
  // VORNALO_CONFIG_HOME point into this home; whatever it creates is made with them already in
  // place.
  std::optional<ClientHarness> h;

  // knownHost false drops known_hosts, so the server's key arrives unknown; withKey false drops
  // the key pair, so the key user's login cannot use it and another way, such as a password, must
  // be taken.
  explicit SftpClient(bool knownHost = true, bool withKey = true) {
    SshdServer& server = Server();
    EXPECT_TRUE(server.WriteClientSshFolder(sshFolder));
    if (!knownHost) QFile::remove(QDir(sshFolder).filePath(QStringLiteral("known_hosts")));
    if (!withKey) {
      // The fixture's key opens every user's login.
      for (const char* name : {"id_ed25519", "id_ed25519.pub"})
        QFile::remove(QDir(sshFolder).filePath(QLatin1String(name)));
    }
    QDir().mkpath(configFolder);
    // Both variables are process-wide and outlive this object; each new SftpClient overwrites them
    // with its own home.
    qputenv("HOME", QFile::encodeName(home->path()));
    qputenv("VORNALO_CONFIG_HOME", QFile::encodeName(configFolder));
    h.emplace();
    h->client->Endpoint.Protocol = TRemoteProtocol::Sftp;
    h->client->Endpoint.Host = server.Host();
    h->client->Endpoint.Port = QString::number(server.Port());
    h->client->Endpoint.User = SshdServer::KeyUser();
  }

  // Where the program writes host keys the user chose to trust, apart from the home's
  // .ssh/known_hosts.
  QString OwnKnownHosts() const {
    return QDir(configFolder).filePath(QStringLiteral("known_hosts"));
  }
  QString Log() const { return h->lines.join(QLatin1Char('\n')); }
};

}  // namespace

TEST(ClientSftp, ConnectsListsTransfersRenamesAndDeletesThroughItsRequests) {
  SftpClient s;
  ClientHarness& h = *s.h;
  const QString folder =
      QDir(QFileInfo(Server().RootPath()).canonicalFilePath()).filePath(QStringLiteral("wire"));
  // Emptied first, so the listing below finds only a.txt even after an earlier run left files
  // here.
  QDir(folder).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(WriteAll(QDir(folder).filePath(QStringLiteral("a.txt")), "hello over ssh\n"));
  const QString local = QDir(s.home->path()).filePath(QStringLiteral("local"));
  ASSERT_TRUE(QDir().mkpath(local));

  h.client->InitialFolder = folder;
  // Run returns true when the request ends within the given milliseconds; the request's own
  // outcome is in LastResult.
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 30000)) << s.Log().toStdString();
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << s.Log().toStdString();
  EXPECT_TRUE(h.client->Connected());
  EXPECT_FALSE(h.client->SystemType.isEmpty());
  EXPECT_EQ(h.client->ServerFolder(), folder);
  // What Server Information shows, as for FTP.
  EXPECT_EQ(h.client->ServerAddress(), QStringLiteral("127.0.0.1"));
  EXPECT_FALSE(h.client->ThroughProxy());

  TFTPListItems items;
  h.client->HostDirName = folder;
  h.client->ListItems = &items;
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::GetListItems, 30000));
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << h.client->LastError.toStdString();
  QStringList names;
  for (int i = 0; i < items.Count(); ++i) names << items[i]->Name;
  ASSERT_EQ(names, QStringList{QStringLiteral("a.txt")});
  // 15 is the length of "hello over ssh\n": fourteen characters and the newline.
  EXPECT_EQ(items[0]->Size, 15);

  // A download lands whole, with no ".part" left beside it.
  const QString target = QDir(local).filePath(QStringLiteral("a.txt"));
  h.client->HostFileName = QStringLiteral("a.txt");
  h.client->LocalFileName = target;
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::DownloadFile, 30000));
  EXPECT_EQ(h.client->LastResult, ftpResultOk) << h.client->LastError.toStdString();
  EXPECT_EQ(ReadAll(target), QByteArray("hello over ssh\n"));
  EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));

  // A download that fails leaves the file it would have replaced as it was.
  h.client->IfExists = TTargetExistsChoice::Overwrite;
  h.client->HostFileName = QStringLiteral("missing.txt");
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::DownloadFile, 30000));
  EXPECT_EQ(h.client->LastResult, ftpResultFailed);
  EXPECT_EQ(ReadAll(target), QByteArray("hello over ssh\n"));
  EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));

  // 300 KiB of seeded random bytes, the same on every run. 307200 / 4 gives 76800 words, which
  // covers the whole buffer with no uninitialized tail.
  QByteArray bytes(300 * 1024, Qt::Uninitialized);
  QRandomGenerator(33).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
  const QString upload = QDir(local).filePath(QStringLiteral("up.bin"));
  ASSERT_TRUE(WriteAll(upload, bytes));
  h.client->HostFileName = QStringLiteral("up.bin");
  h.client->LocalFileName = upload;
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::UploadFile, 30000));
  EXPECT_EQ(h.client->LastResult, ftpResultOk) << h.client->LastError.toStdString();
  EXPECT_EQ(ReadAll(QDir(folder).filePath(QStringLiteral("up.bin"))), bytes);
  // Progress names the file being moved, as on FTP.
  EXPECT_EQ(h.client->CurrentRemoteFile(), QStringLiteral("up.bin"));
  EXPECT_EQ(h.client->CurrentLocalFile(), upload);

  // Rename takes HostFileName as the old remote name and LocalFileName as the new one.
  h.client->HostFileName = QStringLiteral("up.bin");
  h.client->LocalFileName = QStringLiteral("moved.bin");
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Rename, 30000));
  EXPECT_EQ(h.client->LastResult, ftpResultOk) << h.client->LastError.toStdString();
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("up.bin"))));
  EXPECT_EQ(ReadAll(QDir(folder).filePath(QStringLiteral("moved.bin"))), bytes);

  h.client->HostDirName = folder;
  // Remove deletes the names in HostFileNames inside HostDirName; the check that a.txt remains
  // shows nothing else was taken.
  h.client->HostFileNames.Add(QStringLiteral("moved.bin"));
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Remove, 30000));
  EXPECT_EQ(h.client->LastResult, ftpResultOk) << h.client->LastError.toStdString();
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("moved.bin"))));
  EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("a.txt"))));
}

TEST(ClientSftp, AnUnknownHostKeyIsAskedAboutOrTrustedOnlyAsTheUserSays) {
  // How the client is set up to meet an unknown key: no question handler, a handler answering
  // Cancel, a handler answering TrustAlways, or the fingerprint given in advance.
  enum class THandler { None, Cancel, TrustAlways, TrustedFingerprint };
  struct Case {
    const char* name;
    THandler handler;
    bool connects;
    bool asked;
    bool stored;  // in the program's own known_hosts
  };
  const Case cases[] = {
      {"no handler", THandler::None, false, false, false},
      {"cancel", THandler::Cancel, false, true, false},
      {"trust always", THandler::TrustAlways, true, true, true},
      {"fingerprint given", THandler::TrustedFingerprint, true, false, false},
  };
  const QString fingerprint = Server().HostKeyFingerprint();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without known_hosts, the sshd's key is unknown to the client in every case.
    SftpClient s(false);
    ClientHarness& h = *s.h;
    QList<THostKeyInfo> questions;
    if (c.handler == THandler::Cancel || c.handler == THandler::TrustAlways) {
      const TCertificateAnswer answer = c.handler == THandler::Cancel
                                            ? TCertificateAnswer::Cancel
                                            : TCertificateAnswer::TrustAlways;
      // Records every question so the test can count them, and answers each with this case's
      // choice.
      h.client->OnHostKeyQuestion = [&questions, answer](TThreadedFTPClient*,
                                                         const THostKeyInfo& key,
                                                         TCertificateAnswer& given) {
        questions << key;
        given = answer;
      };
    }
    // A fingerprint given in advance lets the connection go on without a question and, per the
    // table, without writing the key down.
    if (c.handler == THandler::TrustedFingerprint) h.client->TrustedFingerprints << fingerprint;

    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 30000)) << s.Log().toStdString();
    EXPECT_EQ(h.client->LastResult == ftpResultOk, c.connects) << s.Log().toStdString();
    EXPECT_EQ(h.client->Connected(), c.connects);
    // Asserted, not expected, so questions[0] is never read from an empty list.
    ASSERT_EQ(questions.size(), c.asked ? 1 : 0);
    if (c.asked) {
      EXPECT_EQ(questions[0].State, THostKeyInfo::TState::Unknown);
      EXPECT_EQ(questions[0].Fingerprint, fingerprint);
    }
    if (!c.connects) {
      // A refusal names the key it refused.
      EXPECT_TRUE(h.client->LastError.contains(fingerprint)) << h.client->LastError.toStdString();
      // Refused before any login was tried.
      EXPECT_FALSE(s.Log().contains(QStringLiteral("Authenticated"))) << s.Log().toStdString();
    }
    // Only TrustAlways creates the program's known_hosts; a fingerprint given in advance leaves no
    // file.
    EXPECT_EQ(QFile::exists(s.OwnKnownHosts()), c.stored);
    if (c.stored) {
      EXPECT_TRUE(ReadAll(s.OwnKnownHosts()).contains("ssh-"));
    }
  }
}

TEST(ClientSftp, APasswordIsAskedThroughTheLoginQuestionAndKeptOrCanceled) {
  struct Case {
    const char* name;
    bool cancel;
    quint8 result;
  };
  const Case cases[] = {
      {"answered", false, ftpResultOk},
      {"canceled", true, ftpResultAborted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the key pair, only the password user's password can log in, so the login question
    // has to be asked.
    SftpClient s(true, false);
    ClientHarness& h = *s.h;
    h.client->Endpoint.User = SshdServer::PasswordUser();
    QList<TFTPAuthenticate> asked;
    // The password is filled in even when canceling, so it is the cancel flag, not a missing
    // answer, that ends the login.
    h.client->OnAuthenticate = [&asked, &c](TThreadedFTPClient*, TFTPAuthenticate kind,
                                            QString& need, bool& cancel) {
      asked << kind;
      need = SshdServer::Password();
      cancel = c.cancel;
    };
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 30000)) << s.Log().toStdString();
    EXPECT_EQ(h.client->LastResult, c.result) << s.Log().toStdString();
    EXPECT_EQ(asked, QList<TFTPAuthenticate>{ftpAuthPassword});
    // The password never reaches the log, whether it was used or canceled.
    EXPECT_FALSE(s.Log().contains(SshdServer::Password()));
    if (c.cancel) {
      EXPECT_EQ(h.client->LastError, QStringLiteral("! Login canceled."));
      EXPECT_FALSE(h.client->Connected());
      // A canceled answer is not kept on the endpoint.
      EXPECT_TRUE(h.client->Endpoint.Password.isEmpty());
      continue;
    }
    // The answer stays with the client: connecting again asks nothing.
    EXPECT_EQ(h.client->Endpoint.Password, SshdServer::Password());
    asked.clear();
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 30000)) << s.Log().toStdString();
    EXPECT_EQ(h.client->LastResult, ftpResultOk) << s.Log().toStdString();
    EXPECT_TRUE(asked.isEmpty());
  }
}

TEST(ClientSftp, OneClientTurnsFromSftpToFtpWithItsFtpStepsBack) {
  SftpClient s;
  ClientHarness& h = *s.h;
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect, 30000)) << s.Log().toStdString();
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << s.Log().toStdString();
  EXPECT_TRUE(h.client->SystemType.contains(QLatin1String("OpenSSH")))
      << h.client->SystemType.toStdString();
  // On SFTP the client reports that transfers can be resumed.
  EXPECT_TRUE(h.client->ResumeSupported);

  testsupport::ScriptedFtpServer server;
  // The script decides what the FTP steps see; with both REST probes refused, the client must
  // report no resume support.
  server.Expect("USER", "331 Password required.\r\n");
  server.Expect("PASS", "230 Logged in.\r\n");
  server.Always("FEAT", "211 No features.\r\n");
  server.Expect("SYST", "215 UNIX Type: L8\r\n");
  server.Expect("TYPE I", "200 Type set to I.\r\n");
  server.Expect("REST 1", "502 Not here.\r\n");
  server.Expect("REST 0", "502 Not here.\r\n");
  // A default endpoint clears the SFTP protocol, user and port before PointAt aims the same client
  // at the scripted FTP server.
  h.client->Endpoint = TServerEndpoint();
  h.PointAt(server.Port());
  // Without a time limit, Run uses the harness's default.
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect)) << s.Log().toStdString();
  EXPECT_EQ(h.client->LastResult, ftpResultOk) << s.Log().toStdString();
  EXPECT_EQ(h.client->SystemType, QStringLiteral("215 UNIX Type: L8"));
  EXPECT_FALSE(h.client->ResumeSupported);
  EXPECT_EQ(h.client->ServerAddress(), QStringLiteral("127.0.0.1"));
  // No command outside the script was sent, so nothing of the SFTP session leaks into the FTP
  // login.
  EXPECT_TRUE(server.Unexpected().isEmpty()) << server.Unexpected().join(", ").toStdString();
}

// The client's time-out is the SSH session's too: a server that takes the connection and never
// says a word ends the connect after it, not after the session's own default.
TEST(ClientSftp, TheClientsTimeOutEndsASilentServersLogin) {
  // The system completes the connection; nobody ever reads from it or answers.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // Port zero lets the system choose a free port, which getsockname reads back below.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Listening without ever calling accept: the kernel completes the handshake, and the client then
  // waits for a banner that never comes.
  ASSERT_EQ(::listen(listener, 4), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

  SftpClient s;
  ClientHarness& h = *s.h;
  h.client->Endpoint.Port = QString::number(ntohs(address.sin_port));
  // A short time-out and one login try, so no retry can stretch the elapsed time past the bound
  // checked below.
  h.client->Timeout = 2;
  h.client->LoginRetry = 1;
  QElapsedTimer clock;
  clock.start();
  // 15 s is the outer limit for Run; the check below asks for under 10 s.
  const bool ended = h.Run(&TThreadedFTPClient::Connect, 15000);
  ::close(listener);
  ASSERT_TRUE(ended) << s.Log().toStdString();
  EXPECT_EQ(h.client->LastResult, ftpResultFailed) << s.Log().toStdString();
  EXPECT_LT(clock.elapsed(), 10000) << s.Log().toStdString();
  EXPECT_FALSE(h.client->Connected());
}
