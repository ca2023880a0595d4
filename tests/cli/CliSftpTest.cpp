// vornalo-ftp on sftp:// addresses against OpenSSH's sshd on loopback: commands, host keys,
// logins and the site book.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcessEnvironment>

#include "CliProcess.h"
#include "CliSiteBookFile.h"
#include "support/PyFtpdServer.h"
#include "support/SshdServer.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

// Starts one shared sshd on first use and returns the same instance to every test. A port of zero
// means the server is not running, so a failed start is tried again on the next call, and SetUp's
// check fails each test in the meantime.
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

// A home of the test's own: ~/.ssh with the fixture's client key and (unless told otherwise)
// known_hosts trusting the server; a settings folder; a folder of its own on the server.
class CliSftp : public ::testing::Test {
 protected:
  // Each test gets a fresh remote folder named after it under the server root, emptied first so
  // that leftovers from an earlier run cannot satisfy or spoil the checks.
  void SetUp() override {
    ASSERT_NE(Server().Port(), 0);
    ASSERT_TRUE(Server().WriteClientSshFolder(SshFolder()));
    ASSERT_TRUE(QDir().mkpath(m_config->path()));
    // The canonical path resolves symbolic links in the root, so the folder is spelled the way the
    // pwd check in the first test expects.
    m_remote = QDir(QFileInfo(Server().RootPath()).canonicalFilePath())
                   .filePath(QString("cli-%1").arg(
                       ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    QDir(m_remote).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(m_remote));
  }

  QString SshFolder() const { return QDir(m_home->path()).filePath(".ssh"); }
  QString OwnKnownHosts() const { return QDir(m_config->path()).filePath("known_hosts"); }
  QString Remote(const QString& name = QString()) const {
    return name.isEmpty() ? m_remote : QDir(m_remote).filePath(name);
  }
  QString Address(const QString& user = SshdServer::KeyUser()) const {
    return QString("sftp://%1%2:%3%4/")
        .arg(user.isEmpty() ? QString() : user + "@", Server().Host())
        .arg(Server().Port())
        .arg(m_remote);
  }
  // No terminal, no agent; the password only when given.
  Result Run(const QStringList& arguments, const QString& password = QString(),
             const std::optional<QByteArray>& input = std::nullopt) {
    // A new environment holding only HOME, pointed at the test's home, so ~/.ssh, known_hosts and
    // ~/.netrc are read from there.
    QProcessEnvironment env;
    env.insert("HOME", m_home->path());
    return RunCli(arguments, password, 60000, m_config->path(), env, input);
  }

  // The member initializers make three new temporary folders for each test, since gtest builds a
  // fresh fixture per test: the home, the settings folder and the local files.
  std::unique_ptr<QTemporaryDir> m_home = MakeTempDir("cli-sftp-home");
  std::unique_ptr<QTemporaryDir> m_config = MakeTempDir("cli-sftp-config");
  std::unique_ptr<QTemporaryDir> m_local = MakeTempDir("cli-sftp-local");
  QString m_remote;
};

// Owner, group and others; Qt's "user" bits depend on who runs the test.
QFile::Permissions Mode(const QString& path) {
  // 0x7077 keeps the owner, group and other bits of Qt's flags and drops the user bits in 0x0700;
  // chmod 750, for example, leaves ReadOwner, WriteOwner, ExeOwner, ReadGroup and ExeGroup.
  return QFileInfo(path).permissions() & QFile::Permissions(0x7077);
}

// On failure prints both streams, since a run's messages may appear in either.
#define EXPECT_RUN_OK(r) \
  EXPECT_EQ((r).exitCode, 0) << (r).err.toStdString() << (r).out.toStdString()

TEST_F(CliSftp, EveryCommandWorksOnAnSftpAddress) {
  const QDir local(m_local->path());
  ASSERT_TRUE(WriteFile(local.filePath("a.txt"), "alpha\n"));
  ASSERT_TRUE(QDir().mkpath(local.filePath("tree/deep")));
  ASSERT_TRUE(WriteFile(local.filePath("tree/deep/b.bin"), QByteArray(200000, 'b')));

  Result r = Run({Address(), "mkdir", "sub"});
  EXPECT_RUN_OK(r);
  EXPECT_TRUE(QFileInfo(Remote("sub")).isDir());

  // Several sources go into one target; the tree folder is sent with its sub-folders.
  r = Run({Address(), "put", local.filePath("a.txt"), local.filePath("tree"), "."});
  EXPECT_RUN_OK(r);
  EXPECT_EQ(ReadFile(Remote("a.txt")), "alpha\n");
  EXPECT_EQ(ReadFile(Remote("tree/deep/b.bin")), QByteArray(200000, 'b'));

  r = Run({Address(), "ls", "-1"});
  EXPECT_RUN_OK(r);
  // The order of the listing is not relied on, so the names are sorted before the comparison.
  QStringList names = r.out.split('\n', Qt::SkipEmptyParts);
  names.sort();
  EXPECT_EQ(names, QStringList({"a.txt", "sub", "tree"}));
  r = Run({Address(), "ls", "--json", "tree/deep"});
  EXPECT_RUN_OK(r);
  EXPECT_TRUE(r.out.contains("\"name\":\"b.bin\"")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("\"size\":200000")) << r.out.toStdString();

  r = Run({Address(), "pwd"});
  EXPECT_RUN_OK(r);
  // pwd reports the folder in the address, which must equal the canonical path built in SetUp.
  EXPECT_EQ(r.out, m_remote + "\n");

  auto down = MakeTempDir("cli-sftp-down");
  r = Run({Address(), "get", "a.txt", "tree", down->path()});
  EXPECT_RUN_OK(r);
  EXPECT_EQ(ReadFile(QDir(down->path()).filePath("a.txt")), "alpha\n");
  EXPECT_EQ(ReadFile(QDir(down->path()).filePath("tree/deep/b.bin")), QByteArray(200000, 'b'));

  // Standard input and output.
  r = Run({Address(), "put", "-", "piped.txt"}, QString(), QByteArray("from a pipe\n"));
  EXPECT_RUN_OK(r);
  EXPECT_EQ(ReadFile(Remote("piped.txt")), "from a pipe\n");
  // A target of - writes the file's bytes to standard output, read here as outBytes.
  r = Run({Address(), "get", "piped.txt", "-"});
  EXPECT_RUN_OK(r);
  EXPECT_EQ(r.outBytes, "from a pipe\n");

  r = Run({Address(), "rename", "a.txt", "renamed.txt"});
  EXPECT_RUN_OK(r);
  EXPECT_FALSE(QFile::exists(Remote("a.txt")));
  // With more than two names, the last one is the folder the others move into.
  r = Run({Address(), "mv", "renamed.txt", "piped.txt", "sub"});
  EXPECT_RUN_OK(r);
  EXPECT_EQ(ReadFile(Remote("sub/renamed.txt")), "alpha\n");
  EXPECT_EQ(ReadFile(Remote("sub/piped.txt")), "from a pipe\n");

  r = Run({Address(), "chmod", "600", "sub/renamed.txt"});
  EXPECT_RUN_OK(r);
  EXPECT_EQ(Mode(Remote("sub/renamed.txt")), QFile::ReadOwner | QFile::WriteOwner);
  // -R applies the mode to every entry under tree, checked here on a file two levels down.
  r = Run({Address(), "chmod", "-R", "750", "tree"});
  EXPECT_RUN_OK(r);
  EXPECT_EQ(Mode(Remote("tree/deep/b.bin")), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup);

  r = Run({Address(), "upper", "sub/piped.txt"});
  EXPECT_RUN_OK(r);
  EXPECT_TRUE(QFile::exists(Remote("sub/PIPED.TXT")));

  // No shell runs, so the patterns reach the CLI unexpanded; both the lower- and upper-case
  // leftovers must go.
  r = Run({Address(), "rm", "sub/*.txt", "sub/*.TXT"});
  EXPECT_RUN_OK(r);
  EXPECT_TRUE(QDir(Remote("sub")).isEmpty());
  // A folder goes only with -r.
  r = Run({Address(), "rm", "tree"});
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo(Remote("tree/deep/b.bin")).exists());
  r = Run({Address(), "rm", "-r", "tree", "sub"});
  EXPECT_RUN_OK(r);
  EXPECT_TRUE(QDir(Remote()).isEmpty()) << QDir(Remote()).entryList().join(',').toStdString();

  // A batch runs its lines over one login, cd included.
  auto batch = MakeTempDir("cli-sftp-batch");
  const QString file = QDir(batch->path()).filePath("jobs.txt");
  // The leading dash on -rm lets that line fail without failing the batch, which is why the run
  // still ends with status 0 although missing.txt does not exist.
  ASSERT_TRUE(WriteFile(file, "mkdir in\ncd in\nput " + local.filePath("a.txt").toUtf8() +
                                  " .\n-rm missing.txt\nls -1\n"));
  r = Run({"-b", file, Address()});
  EXPECT_RUN_OK(r);
  // Only ls prints, and it lists a.txt alone, which shows that the put landed in the folder cd
  // moved to.
  EXPECT_EQ(r.out, "a.txt\n");
  EXPECT_EQ(ReadFile(Remote("in/a.txt")), "alpha\n");
}

TEST_F(CliSftp, AFailureOnTheServerIsReportedAndLeavesTheTargetAlone) {
  ASSERT_TRUE(WriteFile(m_local->filePath("keep.txt"), "mine"));
  // The target folder holds keep.txt, whose bytes are checked at the end to be untouched after the
  // failed download.
  Result r = Run({"--if-exists", "overwrite", Address(), "get", "missing.txt", m_local->path()});
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("missing.txt")) << r.err.toStdString();
  r = Run({Address(), "mkdir", "no/such/parent"});
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("cannot make the folder")) << r.err.toStdString();
  EXPECT_EQ(ReadFile(m_local->filePath("keep.txt")), "mine");
}

// Names the server lists are printed escaped; names that would carry a line break to the
// server are refused before anything connects.
TEST_F(CliSftp, HostileNamesAreEscapedOrRefused) {
  // The names are written straight into the server's file system, bypassing the CLI, which would
  // refuse them.
  ASSERT_TRUE(WriteFile(Remote("evil\x1b[2Jname"), "x"));
  ASSERT_TRUE(WriteFile(Remote("line\nbreak"), "y"));
  Result r = Run({Address(), "ls", "-1"});
  EXPECT_RUN_OK(r);
  // The escape byte is printed as the four characters \x1b, and the name with a line break never
  // appears raw.
  EXPECT_TRUE(r.out.contains("evil\\x1b[2Jname")) << r.out.toStdString();
  EXPECT_FALSE(r.out.contains('\x1b'));
  EXPECT_FALSE(r.out.contains("line\nbreak"));

  // Each line carries CR or LF in a name, or percent-encoded in the address path; every one must
  // end as a usage error (64) without any login attempt, shown by the absence of "cannot log in".
  for (const QStringList& line :
       {QStringList{Address(), "rm", "line\nbreak"}, QStringList{Address(), "mkdir", "a\rb"},
        QStringList{Address(), "rename", "evil", "new\nname"},
        QStringList{Address().chopped(1) + "%0D%0A/", "ls"}}) {
    r = Run(line);
    EXPECT_EQ(r.exitCode, 64) << line.join(' ').toStdString() << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("cannot log in")) << r.err.toStdString();
  }
  EXPECT_EQ(ReadFile(Remote("line\nbreak")), "y");
}

TEST_F(CliSftp, HostKeysAreTrustedAsOpenSshTrustsThemAndNeverAsked) {
  const QString fingerprint = Server().HostKeyFingerprint();
  ASSERT_TRUE(fingerprint.startsWith("SHA256:"));
  const QString knownHosts = QDir(SshFolder()).filePath("known_hosts");
  // Another key known for the server's name and port: the fixture's client key will do.
  const QString otherKey =
      QString::fromUtf8(ReadFile(Server().ClientKeyPath() + ".pub")).section(' ', 0, 1);
  const QString changedLine =
      QString("[%1]:%2 %3\n").arg(Server().Host()).arg(Server().Port()).arg(otherKey);
  // Same shape as a real fingerprint, 43 characters after the prefix, so only the comparison
  // rejects it; the malformed case after the loop is one character short.
  const QString wrong = "SHA256:" + QString(42, 'A') + "E";
  ASSERT_TRUE(WriteFile(Remote("notes.txt"), "notes\n"));
  // User is ~/.ssh/known_hosts, Own is the program's known_hosts in its settings folder, None is
  // neither, and Changed is ~/.ssh/known_hosts listing another key for the server.
  enum class TKnown { User, Own, None, Changed };
  const struct {
    const char* name;
    TKnown known;
    QStringList extra;
    int exitCode;
  } cases[] = {
      {"known to the user", TKnown::User, {}, 0},
      {"known to the program", TKnown::Own, {}, 0},
      {"unknown", TKnown::None, {}, 1},
      {"unknown, given", TKnown::None, {"--trust-host-key", fingerprint}, 0},
      {"unknown, another given", TKnown::None, {"--trust-host-key", wrong}, 1},
      {"changed", TKnown::Changed, {}, 1},
      {"changed, given", TKnown::Changed, {"--trust-host-key", fingerprint}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are removed in each round, so a case starts only with what it writes itself.
    QFile::remove(knownHosts);
    QFile::remove(OwnKnownHosts());
    const QByteArray line = Server().KnownHostsLine().toUtf8() + "\n";
    const QString file = c.known == TKnown::Own ? OwnKnownHosts() : knownHosts;
    if (c.known != TKnown::None) {
      ASSERT_TRUE(WriteFile(file, c.known == TKnown::Changed ? changedLine.toUtf8() : line));
    }
    // A snapshot of the program's own file, used to check that no case, trusted or not, writes to
    // it.
    const QByteArray ownBefore = ReadFile(OwnKnownHosts());
    auto target = MakeTempDir("cli-sftp-key");
    const Result r = Run(c.extra + QStringList{Address(), "get", "notes.txt", target->path()});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    const bool got = QFile::exists(QDir(target->path()).filePath("notes.txt"));
    EXPECT_EQ(got, c.exitCode == 0);
    if (c.exitCode != 0) {
      // The host, the key's type and its fingerprint, and what to do about it.
      EXPECT_TRUE(r.err.contains(QString("%1:%2").arg(Server().Host()).arg(Server().Port())))
          << r.err.toStdString();
      EXPECT_TRUE(r.err.contains("ssh-ed25519 " + fingerprint)) << r.err.toStdString();
      EXPECT_TRUE(r.err.contains("--trust-host-key " + fingerprint)) << r.err.toStdString();
      EXPECT_EQ(r.err.contains("CHANGED"), c.known == TKnown::Changed) << r.err.toStdString();
    }
    // Trusting a key for one run writes it nowhere.
    EXPECT_EQ(ReadFile(OwnKnownHosts()), ownBefore);
    if (c.known == TKnown::Changed) {
      // A changed key given on the command line is trusted for that run only; the user's file
      // still holds the other key.
      EXPECT_EQ(ReadFile(knownHosts), changedLine.toUtf8());
    }
  }

  // Dropping the last character leaves 42 characters after SHA256:, which is refused as a usage
  // error (64).
  const Result malformed = Run({"--trust-host-key", fingerprint.chopped(1), Address(), "ls"});
  EXPECT_EQ(malformed.exitCode, 64) << malformed.err.toStdString();
  EXPECT_TRUE(malformed.err.contains("--trust-host-key needs")) << malformed.err.toStdString();
}

TEST_F(CliSftp, PasswordsComeFromTheEnvironmentOrNetrcAndAreNeverAskedWithoutATerminal) {
  // Without the key only a password opens the password user's login.
  for (const char* name : {"id_ed25519", "id_ed25519.pub"})
    ASSERT_TRUE(QFile::remove(QDir(SshFolder()).filePath(name)));
  // With both key files gone, only the password user can log in, and only by password.
  const QString user = SshdServer::PasswordUser();
  const QString address =
      QString("sftp://%1@%2:%3/").arg(user, Server().Host()).arg(Server().Port());

  Result r = Run({address, "pwd"}, SshdServer::Password());
  EXPECT_RUN_OK(r);
  EXPECT_FALSE(r.out.isEmpty());

  // A wrong password ends with status 1, and the error names the host.
  r = Run({address, "pwd"}, "not-the-password");
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("cannot log in to " + Server().Host())) << r.err.toStdString();

  // With no password and no terminal the CLI does not prompt; it fails and points at
  // VORNALO_PASSWORD.
  r = Run({address, "pwd"});
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("no terminal")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("VORNALO_PASSWORD")) << r.err.toStdString();

  // netrc names the login for an address without one, and its password.
  const QString netrc = m_home->filePath(".netrc");
  ASSERT_TRUE(WriteFile(netrc, QString("machine %1 login %2 password %3\n")
                                   .arg(Server().Host(), user, SshdServer::Password())
                                   .toUtf8()));
  // Owner-only permissions, as programs that read netrc passwords commonly require.
  ASSERT_TRUE(QFile::setPermissions(netrc, QFile::ReadOwner | QFile::WriteOwner));
  // The address has no user, so the netrc machine entry supplies both login and password; -v must
  // not print the password on either stream.
  r = Run({"-v", QString("sftp://%1:%2/").arg(Server().Host()).arg(Server().Port()), "pwd"});
  EXPECT_RUN_OK(r);
  for (const QString& text : {r.out, r.err})
    EXPECT_FALSE(text.contains(SshdServer::Password())) << text.toStdString();
  // FTP's anonymous "default" entry is no SSH login.
  ASSERT_TRUE(WriteFile(netrc, "default login anonymous password me@example.com\n"));
  // A default entry, which FTP uses for anonymous logins, must not be tried as an SSH login: the
  // run fails and never mentions anonymous.
  r = Run({"-v", QString("sftp://%1:%2/").arg(Server().Host()).arg(Server().Port()), "pwd"});
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("anonymous")) << r.err.toStdString();
}

TEST_F(CliSftp, FtpOnlyOptionsAreRefusedBeforeConnectingOrIgnoredWithAWarning) {
  ASSERT_TRUE(WriteFile(Remote("notes.txt"), "one\r\ntwo\r\n"));
  // quote, --type ascii and --ftp-proxy fit only FTP and are refused with 64; no download happens,
  // as the check after the loop shows.
  for (const QStringList& line :
       {QStringList{Address(), "quote", "NOOP"},
        QStringList{"--type", "ascii", Address(), "get", "notes.txt", m_local->path()},
        QStringList{"--ftp-proxy", "127.0.0.1:9", Address(), "ls"}}) {
    const Result r = Run(line);
    EXPECT_EQ(r.exitCode, 64) << line.join(' ').toStdString() << r.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(m_local->filePath("notes.txt")));
  // --active does not block the run; it only brings a warning.
  const Result r = Run({"--active", Address(), "get", "notes.txt", m_local->path()});
  EXPECT_RUN_OK(r);
  EXPECT_TRUE(r.err.contains("warning: --active is ignored")) << r.err.toStdString();
  // Bytes as they are.
  EXPECT_EQ(ReadFile(m_local->filePath("notes.txt")), "one\r\ntwo\r\n");
}

TEST_F(CliSftp, SftpSitesOpenWithTheirUserPortFolderAndPassword) {
  ASSERT_TRUE(WriteFile(Remote("site.txt"), "from the site\n"));
  SiteBookFile book;
  // The key site has no password; its InitialFolder is the test's remote folder, so the listing
  // shows site.txt.
  TSiteProperties keySite = Site(Server().Host(), Server().Port(), SshdServer::KeyUser(), "");
  keySite.Protocol = TRemoteProtocol::Sftp;
  keySite.InitialFolder = m_remote;
  book.AddSite({"Shells", "Key"}, keySite);
  TSiteProperties passwordSite =
      Site(Server().Host(), Server().Port(), SshdServer::PasswordUser(), SshdServer::Password());
  passwordSite.Protocol = TRemoteProtocol::Sftp;
  passwordSite.PassiveMode = false;  // a leftover of FTP: no warning about it
  book.AddSite({"Shells", "Password"}, passwordSite);
  // Save returns the settings folder holding the book, which is passed to RunCli as the config
  // folder.
  const QString config = book.Save();
  QProcessEnvironment env;
  env.insert("HOME", m_home->path());

  // --site takes the site's folder path in the book and stands in place of an address.
  Result r = RunCli({"--site", "Shells/Key", "ls", "-1"}, QString(), 60000, config, env);
  EXPECT_RUN_OK(r);
  EXPECT_EQ(r.out, "site.txt\n");

  // Removing the keys makes the password site depend on its stored password.
  for (const char* name : {"id_ed25519", "id_ed25519.pub"})
    ASSERT_TRUE(QFile::remove(QDir(SshFolder()).filePath(name)));
  r = RunCli({"--site", "Shells/Password", "pwd"}, QString(), 60000, config, env);
  EXPECT_RUN_OK(r);
  EXPECT_FALSE(r.err.contains("warning")) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(SshdServer::Password()));
  // The site's protocol decides which options fit.
  r = RunCli({"--site", "Shells/Password", "quote", "NOOP"}, QString(), 60000, config, env);
  EXPECT_EQ(r.exitCode, 64) << r.err.toStdString();
  r = RunCli({"--site", "Shells/Password", "--no-tls", "pwd"}, QString(), 60000, config, env);
  EXPECT_EQ(r.exitCode, 64) << r.err.toStdString();
}

// The queue's carriers log in on their own: the same user, keys and trusted host keys.
TEST_F(CliSftp, ParallelTransfersAndMirrorGoThroughTheQueue) {
  const QDir local(m_local->path());
  QMap<QString, QByteArray> files;
  // Seven files spread over two folders: i of 0, 3 and 6 go to tree/a and the rest to tree/b/c;
  // for example, i = 4 gives tree/b/c/f4.bin, 5000 bytes of 'e'.
  for (int i = 0; i < 7; ++i) {
    const QString name = QString("tree/%1/f%2.bin").arg(i % 3 == 0 ? "a" : "b/c").arg(i);
    files.insert(name, QByteArray(1000 * (i + 1), char('a' + i)));
  }
  for (auto it = files.cbegin(); it != files.cend(); ++it) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(local.filePath(it.key())).path()));
    ASSERT_TRUE(WriteFile(local.filePath(it.key()), it.value()));
  }
  // Only the fingerprint given: every carrier must take it too.
  ASSERT_TRUE(QFile::remove(QDir(SshFolder()).filePath("known_hosts")));
  const QStringList trust{"--trust-host-key", Server().HostKeyFingerprint()};

  Result r =
      Run(trust + QStringList{"--parallel", "3", Address(), "put", local.filePath("tree"), "."});
  EXPECT_RUN_OK(r);
  for (auto it = files.cbegin(); it != files.cend(); ++it)
    EXPECT_EQ(ReadFile(Remote(it.key())), it.value()) << it.key().toStdString();

  auto down = MakeTempDir("cli-sftp-parallel");
  r = Run(trust + QStringList{"--parallel", "3", Address(), "get", "tree", down->path()});
  EXPECT_RUN_OK(r);
  for (auto it = files.cbegin(); it != files.cend(); ++it)
    EXPECT_EQ(ReadFile(QDir(down->path()).filePath(it.key())), it.value())
        << it.key().toStdString();

  // Without the fingerprint the carriers refuse the key as the first login does.
  auto refused = MakeTempDir("cli-sftp-refused");
  // Without the option the run fails with status 1, its error suggests the flag with the server's
  // fingerprint, and nothing is written locally.
  r = Run({"--parallel", "3", Address(), "get", "tree", refused->path()});
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("--trust-host-key " + Server().HostKeyFingerprint()))
      << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(QDir(refused->path()).filePath("tree/a/f0.bin")));

  auto mirror = MakeTempDir("cli-sftp-mirror");
  r = Run(trust + QStringList{Address(), "mirror", "--parallel", "3", "tree", mirror->path()});
  EXPECT_RUN_OK(r);
  for (auto it = files.cbegin(); it != files.cend(); ++it) {
    // mid(5) drops the leading tree/, since mirror puts the folder's contents straight into the
    // target.
    EXPECT_EQ(ReadFile(QDir(mirror->path()).filePath(it.key().mid(5))), it.value())
        << it.key().toStdString();
  }
  // The copies took the server's times to the second: a second run carries nothing.
  r = Run(trust + QStringList{Address(), "mirror", "--parallel", "3", "tree", mirror->path()});
  EXPECT_RUN_OK(r);
  EXPECT_FALSE(r.out.contains("download ")) << r.out.toStdString();

  // A changed local file goes back up, and only that one.
  ASSERT_TRUE(WriteFile(QDir(mirror->path()).filePath("a/f0.bin"), "changed"));
  // --reverse mirrors from local to server; there must be exactly one upload, for the file just
  // changed.
  r = Run(trust +
          QStringList{Address(), "mirror", "--reverse", "--parallel", "3", "tree", mirror->path()});
  EXPECT_RUN_OK(r);
  EXPECT_EQ(r.out.count("upload "), 1) << r.out.toStdString();
  EXPECT_EQ(ReadFile(Remote("tree/a/f0.bin")), "changed");
}

// copy between an SFTP and an FTP server: the carriers relay the bytes, both ways, with the
// host key given for the SFTP side and the FTP password from the environment.
TEST_F(CliSftp, CopyRelaysBetweenSftpAndFtpBothWays) {
  PyFtpdServer ftp;
  QString error;
  // Default options, without the foreign-address permission that the server-to-server copy in the
  // FTP tests needs.
  ASSERT_TRUE(ftp.Start(PyFtpdServer::Options(), &error)) << error.toStdString();
  ASSERT_TRUE(QDir().mkpath(QDir(ftp.RootPath()).filePath("in")));
  ASSERT_TRUE(QDir().mkpath(Remote("tree/deep")));
  ASSERT_TRUE(WriteFile(Remote("tree/deep/a.bin"), QByteArray(150000, 'a')));
  ASSERT_TRUE(WriteFile(Remote("b.txt"), "bee\n"));
  // As in the parallel test, the SFTP key is trusted only through the fingerprint on the command
  // line.
  ASSERT_TRUE(QFile::remove(QDir(SshFolder()).filePath("known_hosts")));
  const QStringList trust{"--trust-host-key", Server().HostKeyFingerprint()};
  const QString ftpAddress =
      QString("ftp://%1@127.0.0.1:%2/in").arg(PyFtpdServer::User()).arg(ftp.Port());
  QProcessEnvironment env;
  env.insert("HOME", m_home->path());
  // The FTP destination's password comes from VORNALO_DEST_PASSWORD, while the SFTP source logs in
  // with the key.
  env.insert("VORNALO_DEST_PASSWORD", PyFtpdServer::Password());

  Result r = RunCli(trust + QStringList{Address(), "copy", "tree", "b.txt", ftpAddress}, QString(),
                    60000, m_config->path(), env);
  EXPECT_RUN_OK(r);
  EXPECT_EQ(ReadFile(QDir(ftp.RootPath()).filePath("in/tree/deep/a.bin")), QByteArray(150000, 'a'));
  EXPECT_EQ(ReadFile(QDir(ftp.RootPath()).filePath("in/b.txt")), "bee\n");

  ASSERT_TRUE(WriteFile(QDir(ftp.RootPath()).filePath("in/c.txt"), "sea\n"));
  // In the reverse direction the FTP server is the source, with its password given to RunCli, so
  // the destination variable is emptied.
  env.insert("VORNALO_DEST_PASSWORD", QString());
  // Address() ends with a slash, so appending tree names the remote tree folder as the target.
  r = RunCli(trust + QStringList{ftpAddress, "copy", "c.txt", Address() + "tree"},
             PyFtpdServer::Password(), 60000, m_config->path(), env);
  EXPECT_RUN_OK(r);
  EXPECT_EQ(ReadFile(Remote("tree/c.txt")), "sea\n");
  ftp.Stop();
}

}  // namespace
