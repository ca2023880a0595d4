// One table of remote-session behaviours, run once per protocol: every row is a server the
// tests start and the session the factory makes for its protocol. A behaviour that is the same
// whatever the protocol is written here once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

#include "core/client/EngineWorker.h"
#include "core/client/RemoteSessionFactory.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/PartFile.h"
#include "core/session/RemoteSession.h"
#include "support/PyFtpdServer.h"
#include "support/SessionWorkerHarness.h"
#include "support/SshdServer.h"
#include "support/TestPaths.h"

namespace {

// A server a row runs against, whatever it speaks.
class SessionServer {
 public:
  virtual ~SessionServer() = default;
  virtual bool Start(QString* error) = 0;
  virtual TServerEndpoint Endpoint() const = 0;
  // A login that only the password opens (no key), for the cases about passwords.
  virtual TServerEndpoint PasswordEndpoint() const { return Endpoint(); }
  // Host keys the session trusts without a question.
  virtual QStringList TrustedFingerprints() const { return {}; }
  // The folder on disk the server serves: what the cases look at behind the session's back.
  virtual QString Root() const = 0;
  // The same folder as the session names it: "/" under FTP's root, the absolute path on an
  // SFTP server that starts there without being kept in it.
  virtual QString RemoteRoot() const = 0;
};

class PyFtpdSessionServer : public SessionServer {
 public:
  bool Start(QString* error) override { return m_server.Start(error); }
  TServerEndpoint Endpoint() const override {
    TServerEndpoint endpoint;
    endpoint.Protocol = TRemoteProtocol::Ftp;
    endpoint.Host = m_server.Host();
    endpoint.Port = QString::number(m_server.Port());
    endpoint.User = testsupport::PyFtpdServer::User();
    endpoint.Password = testsupport::PyFtpdServer::Password();
    return endpoint;
  }
  QString Root() const override { return m_server.RootPath(); }
  QString RemoteRoot() const override { return QStringLiteral("/"); }

 private:
  testsupport::PyFtpdServer m_server;
};

// OpenSSH's sshd with sftp-server starting in its root. The sessions read a home of the
// server's own: its ~/.ssh holds the key that logs the key user in and knows the host key.
// The password user is barred from key logins, so only its password opens it.
class SshdSessionServer : public SessionServer {
 public:
  ~SshdSessionServer() override {
    m_server.Stop();
    if (m_home) qputenv("HOME", m_savedHome);
  }
  bool Start(QString* error) override {
    qunsetenv("SSH_AUTH_SOCK");
    testsupport::SshdServer::Options options;
    options.extraConfig = {
        QStringLiteral("Match User %1").arg(testsupport::SshdServer::PasswordUser()),
        QStringLiteral("  PubkeyAuthentication no")};
    if (!m_server.Start(options, error)) return false;
    m_home = testsupport::MakeTempDir(QStringLiteral("sftp-home"));
    m_savedHome = qgetenv("HOME");
    if (!m_server.WriteClientSshFolder(QDir(m_home->path()).filePath(QStringLiteral(".ssh")))) {
      if (error) *error = QStringLiteral("cannot lay out the client's SSH folder");
      return false;
    }
    qputenv("HOME", QFile::encodeName(m_home->path()));
    return true;
  }
  TServerEndpoint Endpoint() const override {
    TServerEndpoint endpoint;
    endpoint.Protocol = TRemoteProtocol::Sftp;
    endpoint.Host = m_server.Host();
    endpoint.Port = QString::number(m_server.Port());
    endpoint.User = testsupport::SshdServer::KeyUser();
    return endpoint;
  }
  TServerEndpoint PasswordEndpoint() const override {
    TServerEndpoint endpoint = Endpoint();
    endpoint.User = testsupport::SshdServer::PasswordUser();
    endpoint.Password = testsupport::SshdServer::Password();
    return endpoint;
  }
  QStringList TrustedFingerprints() const override { return {m_server.HostKeyFingerprint()}; }
  QString Root() const override { return m_server.RootPath(); }
  QString RemoteRoot() const override { return QFileInfo(m_server.RootPath()).canonicalFilePath(); }

 private:
  testsupport::SshdServer m_server;
  std::unique_ptr<QTemporaryDir> m_home;
  QByteArray m_savedHome;
};

struct SessionRow {
  const char* Name;
  TRemoteProtocol Protocol;
  std::function<std::unique_ptr<SessionServer>()> MakeServer;
  bool SetsFileTimes;  // the row's server can set a file's time
};

// Test names and failures show the row by its name, not its bytes.
void PrintTo(const SessionRow& row, std::ostream* out) {
  *out << row.Name;
}

// The factory's session on a worker thread.
class SessionWorker : public testsupport::TSessionWorkerHarness<IRemoteSession> {
 public:
  SessionWorker(TRemoteProtocol protocol, const TServerEndpoint& endpoint,
                const QStringList& trustedFingerprints)
      : TSessionWorkerHarness([protocol, endpoint, trustedFingerprints](TEngineWorker& worker,
                                                                        const TDisplay& display,
                                                                        TSessionOutcome& outcome) {
          TSessionContext context;
          context.Worker = &worker;
          context.Outcome = &outcome;
          context.Endpoint = endpoint;
          context.Display = display;
          context.TrustedFingerprints = trustedFingerprints;
          return MakeRemoteSession(protocol, context);
        }) {}

  // Runs one step and returns its result (255 when the step did not end in time).
  quint8 Step(const std::function<quint8(IRemoteSession&)>& step) {
    quint8 result = 255;
    if (!Run([&](IRemoteSession& s) {
          result = step(s);
          outcome = s.Outcome();
          EXPECT_EQ(result, s.Outcome().Result);
        }))
      return 255;
    return result;
  }

  TSessionOutcome outcome;  // the last step's, copied on the worker
};

QByteArray Pattern(int size, int seed = 0) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed + i / 251) & 0xFF);
  return bytes;
}

class RemoteSessionCase : public ::testing::TestWithParam<SessionRow> {
 protected:
  void SetUp() override {
    server = GetParam().MakeServer();
    QString error;
    ASSERT_TRUE(server->Start(&error)) << error.toStdString();
    local = testsupport::MakeTempDir();
    worker = std::make_unique<SessionWorker>(GetParam().Protocol, server->Endpoint(),
                                             server->TrustedFingerprints());
    ASSERT_EQ(worker->Step([](IRemoteSession& s) { return s.Login(TSessionLoginPolicy()); }),
              ftpResultOk)
        << worker->Log();
  }
  void TearDown() override { worker.reset(); }

  QString OnServer(const QString& name) const { return server->Root() + QLatin1Char('/') + name; }
  // `name` under the server's root as the session names it; the root itself for "".
  QString Remote(const QString& name) const {
    QString root = server->RemoteRoot();
    if (name.isEmpty()) return root;
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    return root + name;
  }
  QString Here(const QString& name) const { return local->filePath(name); }
  QStringList LocalFiles() const {
    return QDir(local->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  std::string Log() const { return worker->Log(); }

  std::unique_ptr<SessionServer> server;
  std::unique_ptr<QTemporaryDir> local;
  std::unique_ptr<SessionWorker> worker;
};

const TFTPListItem* Find(const TFTPListItems& items, const QString& name) {
  for (int i = 0; i < items.Count(); ++i)
    if (items.Items(i)->Name == name) return items.Items(i);
  return nullptr;
}

TEST_P(RemoteSessionCase, ListsFilesFoldersAndLinksToldApart) {
  ASSERT_TRUE(testsupport::WriteFile(OnServer("a.txt"), "hello"));
  ASSERT_TRUE(QDir(server->Root()).mkpath("sub/deeper"));
  ASSERT_TRUE(QFile::link("sub", OnServer("tosub")));
  ASSERT_TRUE(QFile::link("a.txt", OnServer("toa")));
  TFTPListItems items;
  ASSERT_EQ(worker->Step([&](IRemoteSession& s) { return s.ListFolder(Remote(""), items); }),
            ftpResultOk)
      << Log();
  const TFTPListItem* file = Find(items, "a.txt");
  const TFTPListItem* folder = Find(items, "sub");
  const TFTPListItem* folderLink = Find(items, "tosub");
  const TFTPListItem* fileLink = Find(items, "toa");
  ASSERT_TRUE(file && folder && folderLink && fileLink) << Log();
  EXPECT_TRUE(file->IsFile);
  EXPECT_EQ(file->Size, 5);
  EXPECT_FALSE(folder->IsFile);
  EXPECT_FALSE(folder->IsLink);
  EXPECT_TRUE(folderLink->IsLink);
  EXPECT_FALSE(folderLink->IsFile) << "a link to a folder is a folder link";
  EXPECT_TRUE(fileLink->IsLink);
  EXPECT_TRUE(fileLink->IsFile);
  EXPECT_EQ(Find(items, "."), nullptr);
  EXPECT_EQ(Find(items, ".."), nullptr);

  // The listing leaves the session in the folder: relative names start there.
  TFTPListItems inner;
  ASSERT_EQ(worker->Step([&](IRemoteSession& s) { return s.ListFolder(Remote("sub"), inner); }),
            ftpResultOk);
  ASSERT_EQ(worker->Step([&](IRemoteSession& s) { return s.QueryCurrentFolder(); }), ftpResultOk);
  QString current;
  worker->Run([&](IRemoteSession& s) { current = s.CurrentFolder(); });
  EXPECT_EQ(current, Remote("sub"));
  ASSERT_EQ(worker->Step([&](IRemoteSession& s) { return s.MakeFolder("made"); }), ftpResultOk);
  EXPECT_TRUE(QFileInfo(OnServer("sub/made")).isDir());
  ASSERT_EQ(worker->Step([&](IRemoteSession& s) { return s.ChangeFolder(".."); }), ftpResultOk);
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.Delete("a.txt"); }), ftpResultOk);
  EXPECT_FALSE(QFileInfo::exists(OnServer("a.txt")));

  TFTPListItems missing;
  EXPECT_EQ(
      worker->Step([&](IRemoteSession& s) { return s.ListFolder(Remote("nowhere"), missing); }),
      ftpResultFailed);
  EXPECT_FALSE(worker->outcome.Error.isEmpty());
}

TEST_P(RemoteSessionCase, MakesRenamesChangesAndRemoves) {
  ASSERT_EQ(worker->Step([&](IRemoteSession& s) { return s.MakeFolder(Remote("box")); }),
            ftpResultOk)
      << Log();
  EXPECT_TRUE(QFileInfo(OnServer("box")).isDir());
  ASSERT_TRUE(testsupport::WriteFile(OnServer("box/f.txt"), "data"));

  EXPECT_EQ(worker->Step([&](IRemoteSession& s) {
    return s.Rename(Remote("box/f.txt"), Remote("box/g.txt"));
  }),
            ftpResultOk)
      << Log();
  EXPECT_FALSE(QFileInfo::exists(OnServer("box/f.txt")));
  EXPECT_EQ(testsupport::ReadFile(OnServer("box/g.txt")), QByteArray("data"));

  EXPECT_EQ(worker->Step(
                [&](IRemoteSession& s) { return s.ChangePermissions(Remote("box/g.txt"), "600"); }),
            ftpResultOk)
      << Log();
  EXPECT_EQ(QFileInfo(OnServer("box/g.txt")).permissions(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

  TTargetFileFacts facts;
  EXPECT_EQ(
      worker->Step([&](IRemoteSession& s) { return s.FileFacts(Remote("box/g.txt"), facts); }),
      ftpResultOk);
  EXPECT_EQ(facts.Size, 4);
  ASSERT_TRUE(facts.Modified.isValid());
  EXPECT_LE(qAbs(facts.Modified.secsTo(QFileInfo(OnServer("box/g.txt")).lastModified())), 1);
  qint64 size = -1;
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.FileSize(Remote("box/g.txt"), size); }),
            ftpResultOk);
  EXPECT_EQ(size, 4);

  // A folder that still holds a file is not removed; an empty one is.
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.RemoveFolder(Remote("box")); }),
            ftpResultFailed);
  EXPECT_TRUE(QFileInfo(OnServer("box/g.txt")).isFile());
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.Delete(Remote("box/g.txt")); }),
            ftpResultOk);
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.RemoveFolder(Remote("box")); }),
            ftpResultOk);
  EXPECT_FALSE(QFileInfo::exists(OnServer("box")));

  // What is not there fails, with the server's reason, and leaves the session logged in.
  struct Missing {
    const char* step;
    std::function<quint8(IRemoteSession&)> run;
  };
  TTargetFileFacts none;
  const Missing cases[] = {
      {"Delete", [&](IRemoteSession& s) { return s.Delete(Remote("gone.txt")); }},
      {"Rename",
       [&](IRemoteSession& s) { return s.Rename(Remote("gone.txt"), Remote("other.txt")); }},
      {"RemoveFolder", [&](IRemoteSession& s) { return s.RemoveFolder(Remote("gone")); }},
      {"ChangeFolder", [&](IRemoteSession& s) { return s.ChangeFolder(Remote("gone")); }},
      {"FileFacts", [&](IRemoteSession& s) { return s.FileFacts(Remote("gone.txt"), none); }},
  };
  for (const Missing& c : cases) {
    EXPECT_EQ(worker->Step(c.run), ftpResultFailed) << c.step;
    EXPECT_FALSE(worker->outcome.Error.isEmpty()) << c.step;
  }
  EXPECT_EQ(none.Size, -1);
  EXPECT_FALSE(none.Modified.isValid());
  EXPECT_FALSE(QFileInfo::exists(OnServer("other.txt")));
  bool loggedIn = false;
  worker->Run([&](IRemoteSession& s) { loggedIn = s.LoggedIn(); });
  EXPECT_TRUE(loggedIn);
}

// Where the protocol offers it, a file's time is set to the second; where it does not, the
// step fails instead of passing silently.
TEST_P(RemoteSessionCase, SetsAFilesTimeOnlyWhereOffered) {
  ASSERT_TRUE(testsupport::WriteFile(OnServer("t.txt"), "t"));
  const QDateTime when = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);
  bool offered = false;
  worker->Run([&](IRemoteSession& s) { offered = s.Offers(TSessionFeature::SetFileTime); });
  EXPECT_EQ(offered, GetParam().SetsFileTimes);
  const quint8 result =
      worker->Step([&](IRemoteSession& s) { return s.SetFileTime(Remote("t.txt"), when); });
  if (!offered) {
    EXPECT_EQ(result, ftpResultFailed);
    return;
  }
  ASSERT_EQ(result, ftpResultOk) << Log();
  EXPECT_EQ(QFileInfo(OnServer("t.txt")).lastModified().toUTC(), when);
  EXPECT_EQ(
      worker->Step([&](IRemoteSession& s) { return s.SetFileTime(Remote("none.txt"), when); }),
      ftpResultFailed);
  EXPECT_FALSE(QFileInfo::exists(OnServer("none.txt")));
}

TEST_P(RemoteSessionCase, UploadsWithProgressAndResumesByAppending) {
  const QByteArray content = Pattern(300000);
  ASSERT_TRUE(testsupport::WriteFile(Here("up.bin"), content));
  TSessionTransfer transfer;
  transfer.RemotePath = Remote("up.bin");
  transfer.LocalPath = Here("up.bin");
  ASSERT_EQ(worker->Step([&](IRemoteSession& s) { return s.Upload(transfer); }), ftpResultOk)
      << Log();
  EXPECT_EQ(testsupport::ReadFile(OnServer("up.bin")), content);
  const auto progress = worker->TakeProgress();
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().Position, content.size());
  for (size_t i = 1; i < progress.size(); ++i)
    EXPECT_GE(progress[i].Position, progress[i - 1].Position);

  // The server holds the first part, marked so a fresh upload would be told apart: a resume
  // appends the rest to it.
  QByteArray begun = content.left(100000);
  begun[0] = 'X';
  ASSERT_TRUE(testsupport::WriteFile(OnServer("up.bin"), begun));
  transfer.Resume = true;
  ASSERT_EQ(worker->Step([&](IRemoteSession& s) { return s.Upload(transfer); }), ftpResultOk)
      << Log();
  EXPECT_EQ(testsupport::ReadFile(OnServer("up.bin")), begun + content.mid(100000));
  const auto resumed = worker->TakeProgress();
  ASSERT_FALSE(resumed.empty());
  EXPECT_EQ(resumed.back().Position, content.size());
  EXPECT_EQ(resumed.back().Transferred, content.size() - 100000);

  // A local file that is not there fails and sends nothing.
  transfer.LocalPath = Here("missing.bin");
  transfer.RemotePath = Remote("fresh.bin");
  transfer.Resume = false;
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.Upload(transfer); }), ftpResultFailed);
  EXPECT_FALSE(worker->outcome.Error.isEmpty());
}

TEST_P(RemoteSessionCase, DownloadsThroughAPartAndResumesIt) {
  const QByteArray content = Pattern(250000, 7);
  ASSERT_TRUE(testsupport::WriteFile(OnServer("down.bin"), content));
  ASSERT_TRUE(testsupport::WriteFile(Here("down.bin"), "old"));
  TSessionTransfer transfer;
  transfer.RemotePath = Remote("down.bin");
  transfer.LocalPath = Here("down.bin");
  transfer.ExpectedSize = content.size();
  ASSERT_EQ(worker->Step([&](IRemoteSession& s) { return s.Download(transfer); }), ftpResultOk)
      << Log();
  EXPECT_EQ(testsupport::ReadFile(Here("down.bin")), content);
  EXPECT_EQ(LocalFiles(), QStringList{QStringLiteral("down.bin")});
  const auto progress = worker->TakeProgress();
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().Position, content.size());

  // An earlier try left the first part, marked so a fresh download would be told apart.
  QByteArray begun = content.left(60000);
  begun[0] = 'X';
  ASSERT_TRUE(QFile::remove(Here("down.bin")));
  ASSERT_TRUE(testsupport::WriteFile(PartFileName(Here("down.bin")), begun));
  transfer.Resume = true;
  ASSERT_EQ(worker->Step([&](IRemoteSession& s) { return s.Download(transfer); }), ftpResultOk)
      << Log();
  EXPECT_EQ(testsupport::ReadFile(Here("down.bin")), begun + content.mid(60000));
  EXPECT_EQ(LocalFiles(), QStringList{QStringLiteral("down.bin")});
  const auto resumed = worker->TakeProgress();
  ASSERT_FALSE(resumed.empty());
  EXPECT_EQ(resumed.back().Transferred, content.size() - 60000);
}

TEST_P(RemoteSessionCase, AShortOrMissingDownloadLeavesTheTargetAsItWas) {
  ASSERT_TRUE(testsupport::WriteFile(OnServer("short.bin"), Pattern(1000)));
  ASSERT_TRUE(testsupport::WriteFile(Here("short.bin"), "old"));
  // The server sends fewer bytes than the file must have (a listing said more, the file
  // shrank): the transfer fails and the target keeps its content.
  TSessionTransfer transfer;
  transfer.RemotePath = Remote("short.bin");
  transfer.LocalPath = Here("short.bin");
  transfer.ExpectedSize = 5000;
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.Download(transfer); }), ftpResultFailed)
      << Log();
  EXPECT_TRUE(worker->outcome.Error.contains("incomplete")) << worker->outcome.Error.toStdString();
  EXPECT_EQ(testsupport::ReadFile(Here("short.bin")), QByteArray("old"));

  transfer.RemotePath = Remote("nothing.bin");
  transfer.LocalPath = Here("nothing.bin");
  transfer.ExpectedSize = -1;
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.Download(transfer); }), ftpResultFailed);
  EXPECT_FALSE(QFileInfo::exists(Here("nothing.bin")));
  EXPECT_FALSE(QFileInfo::exists(PartFileName(Here("nothing.bin"))));
}

TEST_P(RemoteSessionCase, NamesWithLineBreaksOrNulAreRefusedAndNothingHappens) {
  ASSERT_TRUE(testsupport::WriteFile(OnServer("keep.txt"), "keep"));
  ASSERT_TRUE(testsupport::WriteFile(Here("up.txt"), "up"));
  const QString names[] = {QStringLiteral("x\r\nDELE keep.txt"), QStringLiteral("x\nDELE keep.txt"),
                           QStringLiteral("x") + QChar(0) + QStringLiteral("keep.txt")};
  for (const QString& name : names) {
    const QString path = Remote(name);
    TTargetFileFacts facts;
    TFTPListItems items;
    TSessionTransfer down;
    down.RemotePath = path;
    down.LocalPath = Here("down.txt");
    TSessionTransfer up;
    up.RemotePath = path;
    up.LocalPath = Here("up.txt");
    struct Refused {
      const char* step;
      std::function<quint8(IRemoteSession&)> run;
    };
    const Refused cases[] = {
        {"Delete", [&](IRemoteSession& s) { return s.Delete(path); }},
        {"MakeFolder", [&](IRemoteSession& s) { return s.MakeFolder(path); }},
        {"RemoveFolder", [&](IRemoteSession& s) { return s.RemoveFolder(path); }},
        {"Rename from", [&](IRemoteSession& s) { return s.Rename(path, Remote("y")); }},
        {"Rename to", [&](IRemoteSession& s) { return s.Rename(Remote("keep.txt"), path); }},
        {"ChangePermissions", [&](IRemoteSession& s) { return s.ChangePermissions(path, "600"); }},
        {"ChangeFolder", [&](IRemoteSession& s) { return s.ChangeFolder(path); }},
        {"ListFolder", [&](IRemoteSession& s) { return s.ListFolder(path, items); }},
        {"FileFacts", [&](IRemoteSession& s) { return s.FileFacts(path, facts); }},
        {"Download", [&](IRemoteSession& s) { return s.Download(down); }},
        {"Upload", [&](IRemoteSession& s) { return s.Upload(up); }},
    };
    for (const Refused& c : cases) {
      const std::string what = std::string(c.step) + " of " + name.toStdString();
      EXPECT_EQ(worker->Step(c.run), ftpResultFailed) << what;
      EXPECT_FALSE(worker->outcome.Error.isEmpty()) << what;
      EXPECT_EQ(testsupport::ReadFile(OnServer("keep.txt")), QByteArray("keep")) << what;
    }
  }
  // Nothing arrived on either side, and the session goes on.
  EXPECT_EQ(QDir(server->Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("keep.txt")});
  EXPECT_EQ(LocalFiles(), QStringList{QStringLiteral("up.txt")});
  TFTPListItems items;
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.ListFolder(Remote(""), items); }),
            ftpResultOk)
      << Log();
  EXPECT_NE(Find(items, "keep.txt"), nullptr);
}

TEST_P(RemoteSessionCase, QuitsAndLogsInAgain) {
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.KeepAlive(); }), ftpResultOk) << Log();
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.Quit(); }), ftpResultOk) << Log();
  bool loggedIn = true;
  worker->Run([&](IRemoteSession& s) { loggedIn = s.LoggedIn(); });
  EXPECT_FALSE(loggedIn);
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.Reconnect(1, 0); }), ftpResultOk)
      << Log();
  TFTPListItems items;
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.ListFolder(Remote(""), items); }),
            ftpResultOk);
}

// The address is what Server Information shows, for every protocol alike.
TEST_P(RemoteSessionCase, TellsTheAddressItsConnectionWentTo) {
  QString address;
  bool proxy = true;
  const auto look = [&](IRemoteSession& s) {
    address = s.PeerAddress();
    proxy = s.ThroughProxy();
  };
  worker->Run(look);
  EXPECT_EQ(address, QStringLiteral("127.0.0.1")) << Log();
  EXPECT_FALSE(proxy);
  // Still told once the connection closed.
  EXPECT_EQ(worker->Step([&](IRemoteSession& s) { return s.Quit(); }), ftpResultOk) << Log();
  address.clear();
  worker->Run(look);
  EXPECT_EQ(address, QStringLiteral("127.0.0.1"));
}

// A wrong password is refused for good at once: no retry, and the session says so.
TEST_P(RemoteSessionCase, AWrongPasswordIsRejectedForGood) {
  TServerEndpoint wrong = server->PasswordEndpoint();
  wrong.Password = QStringLiteral("not-the-password");
  SessionWorker other(GetParam().Protocol, wrong, server->TrustedFingerprints());
  TSessionLoginPolicy policy;
  policy.Attempts = 3;
  EXPECT_EQ(other.Step([&](IRemoteSession& s) { return s.Login(policy); }), ftpResultFailed);
  bool rejected = false;
  bool loggedIn = true;
  other.Run([&](IRemoteSession& s) {
    rejected = s.LoginRejected();
    loggedIn = s.LoggedIn();
  });
  EXPECT_TRUE(rejected) << other.Log();
  EXPECT_FALSE(loggedIn);
  EXPECT_FALSE(other.outcome.Error.isEmpty());
}

// Protocols differ here by design: a raw command goes to the server where the protocol has
// them, and fails at once, sending nothing, where it has none. Either way the session goes on.
TEST_P(RemoteSessionCase, SendsRawCommandsOnlyWhereOffered) {
  bool offered = false;
  worker->Run([&](IRemoteSession& s) { offered = s.Offers(TSessionFeature::RawCommand); });
  EXPECT_EQ(offered, GetParam().Protocol == TRemoteProtocol::Ftp);
  QStringList reply{QStringLiteral("stale")};
  const quint8 result =
      worker->Step([&](IRemoteSession& s) { return s.Quote(QStringLiteral("NOOP"), &reply); });
  if (offered) {
    EXPECT_EQ(result, ftpResultOk) << Log();
    ASSERT_FALSE(reply.isEmpty());
    EXPECT_TRUE(reply.first().startsWith(QLatin1String("200"))) << reply.join('|').toStdString();
  } else {
    EXPECT_EQ(result, ftpResultFailed);
    EXPECT_FALSE(worker->outcome.Error.isEmpty());
    EXPECT_TRUE(reply.isEmpty());
  }
  EXPECT_EQ(worker->Step([](IRemoteSession& s) { return s.KeepAlive(); }), ftpResultOk) << Log();
}

const SessionRow kRows[] = {
    {"ftp", TRemoteProtocol::Ftp, [] { return std::make_unique<PyFtpdSessionServer>(); }, true},
    {"sftp", TRemoteProtocol::Sftp, [] { return std::make_unique<SshdSessionServer>(); }, true},
};

INSTANTIATE_TEST_SUITE_P(EveryProtocol, RemoteSessionCase, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<SessionRow>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
