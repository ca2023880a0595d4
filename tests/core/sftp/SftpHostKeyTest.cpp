/*
 * Checks host-key trust in two ways: THostKeyTrust is called directly on hand-written known_hosts
 * lines, and whole sessions log in to the shared sshd under each way a key can become trusted.
 * Those ways are a fingerprint list, the question callback with its three answers, a changed key,
 * and user known_hosts files found through the SSH folder or its config. The server's real key is
 * read from the sshd's public key file. The other key is a freshly generated ed25519 key that
 * never matches it, used as the wrong or stale entry. Each test writes its files in its own temp
 * folder, then checks verdicts, error texts and which files were or were not written.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "SftpHarness.h"
#include "core/sftp/HostKeyTrust.h"

#include <libssh/libssh.h>

using sftptest::Server;
using sftptest::THarness;
using testsupport::ReadFile;
using testsupport::SshdServer;
using testsupport::WriteFile;

namespace {

// Frees the libssh key when the holder goes out of scope, so a test that stops at a failed ASSERT
// still releases it.
struct TKeyHolder {
  ssh_key Key = nullptr;
  ~TKeyHolder() { ssh_key_free(Key); }
};

// ASSERT_EQ in a void helper returns from the helper only, so the calling test goes on with
// whatever Key holds.
void LoadServerKey(const SshdServer& server, TKeyHolder& holder) {
  ASSERT_EQ(ssh_pki_import_pubkey_file(QFile::encodeName(server.HostPublicKeyPath()).constData(),
                                       &holder.Key),
            SSH_OK);
}

void MakeOtherKey(TKeyHolder& holder) {
  ASSERT_EQ(ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &holder.Key), SSH_OK);
}

}  // namespace

// The verdict depends on the lines of both files: host, port and key must all match for Known, and
// a matching host with another key gives Changed, naming the file the old key came from.
TEST(SftpHostKeyTrust, KnownUnknownOrChangedByTheLinesOfBothFiles) {
  SshdServer& server = Server();
  TKeyHolder key, other;
  LoadServerKey(server, key);
  MakeOtherKey(other);
  const auto dir = testsupport::MakeTempDir(QStringLiteral("hostkeys"));
  const QString user = QDir(dir->path()).filePath(QStringLiteral("known_hosts"));
  const QString own = QDir(dir->path()).filePath(QStringLiteral("own"));
  const int port = server.Port();
  const QString host = server.Host();
  const QString right = THostKeyTrust::KnownHostsLine(host, port, key.Key);
  const QString wrong = THostKeyTrust::KnownHostsLine(host, port, other.Key);
  // The line format must equal the one the sshd support writes, so later tests can compare files
  // against server.KnownHostsLine().
  ASSERT_EQ(right, server.KnownHostsLine());
  using TKind = THostKeyTrust::TVerdict::TKind;
  // An empty string for userLines or ownLines means that file does not exist; knownIn is only set
  // for Changed verdicts.
  struct Case {
    const char* name;
    QString userLines, ownLines;
    TKind kind;
    QString knownIn;
  };
  // The port-mismatch case writes port+1 in one file and 22 in the other, so neither file lists
  // the right port. The last case has the right host and port but an unparseable key, which counts
  // as Unknown rather than Changed.
  const Case cases[] = {
      {"no files", QString(), QString(), TKind::Unknown, QString()},
      {"in the user's file", QStringLiteral("# comment\n") + right, QString(), TKind::Known, {}},
      {"in the own file", QString(), right, TKind::Known, {}},
      {"another port",
       THostKeyTrust::KnownHostsLine(host, port + 1, key.Key),
       THostKeyTrust::KnownHostsLine(host, 22, key.Key),
       TKind::Unknown,
       {}},
      {"another host",
       THostKeyTrust::KnownHostsLine(QStringLiteral("127.0.0.2"), port, key.Key),
       QString(),
       TKind::Unknown,
       {}},
      {"another key", wrong, QString(), TKind::Changed, user},
      {"another key in the own file", QString(), wrong, TKind::Changed, own},
      // The user's word in the own file stands over an old line of the user's file.
      {"replaced in the own file", wrong, right, TKind::Known, {}},
      {"a line that is no entry",
       QStringLiteral("[127.0.0.1]:%1 ssh-ed25519 !!!").arg(port),
       QString(),
       TKind::Unknown,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are removed each round so that no line from an earlier case leaks into the next
    // verdict.
    QFile::remove(user);
    QFile::remove(own);
    if (!c.userLines.isEmpty()) WriteFile(user, (c.userLines + QLatin1Char('\n')).toUtf8());
    if (!c.ownLines.isEmpty()) WriteFile(own, (c.ownLines + QLatin1Char('\n')).toUtf8());
    // A fresh trust object for each case, built from the user files and the own file, so the files
    // just written are the ones it checks.
    const THostKeyTrust trust({user}, own);
    const THostKeyTrust::TVerdict verdict = trust.Check(host, port, key.Key);
    EXPECT_EQ(int(verdict.Kind), int(c.kind));
    EXPECT_EQ(verdict.KnownIn, c.knownIn);
  }

  // Hashed host names, as OpenSSH writes them with HashKnownHosts.
  QFile::remove(own);
  // The own file was removed above, so after hashing, only the hashed user file can make the key
  // Known.
  WriteFile(user, (right + QLatin1Char('\n')).toUtf8());
  QString error;
  // ssh-keygen -H rewrites every host name in the file as a salted hash; the check below confirms
  // the rewrite happened before relying on it.
  ASSERT_TRUE(testsupport::RunTool(QStringLiteral("ssh-keygen"),
                                   {QStringLiteral("-H"), QStringLiteral("-f"), user}, &error))
      << error.toStdString();
  ASSERT_TRUE(ReadFile(user).startsWith("|1|"));
  EXPECT_EQ(int(THostKeyTrust({user}, own).Check(host, port, key.Key).Kind), int(TKind::Known));
  // The hashed name covers the port as well, so the same key on port+1 stays Unknown.
  EXPECT_EQ(int(THostKeyTrust({user}, own).Check(host, port + 1, key.Key).Kind),
            int(TKind::Unknown));
}

// Trusting for good drops every own-file line for this host:port and adds the current one. Lines
// for other hosts stay in their order. The user's file is never touched, even though it still
// holds the old key.
TEST(SftpHostKeyTrust, TrustingForGoodReplacesTheHostsLinesOfTheOwnFileOnly) {
  SshdServer& server = Server();
  TKeyHolder key, other;
  LoadServerKey(server, key);
  MakeOtherKey(other);
  const auto dir = testsupport::MakeTempDir(QStringLiteral("hostkeys"));
  const QString user = QDir(dir->path()).filePath(QStringLiteral("known_hosts"));
  const QString own = QDir(dir->path()).filePath(QStringLiteral("config/own"));
  const QString elsewhere =
      THostKeyTrust::KnownHostsLine(QStringLiteral("example.org"), 22, other.Key);
  const QString old = THostKeyTrust::KnownHostsLine(server.Host(), server.Port(), other.Key);
  WriteFile(user, (old + QLatin1Char('\n')).toUtf8());
  WriteFile(own, (elsewhere + QLatin1Char('\n') + old + QLatin1Char('\n')).toUtf8());
  const THostKeyTrust trust({user}, own);
  QString error;
  ASSERT_TRUE(trust.TrustAlways(server.Host(), server.Port(), key.Key, &error))
      << error.toStdString();
  EXPECT_EQ(QString::fromUtf8(ReadFile(own)),
            elsewhere + QLatin1Char('\n') + server.KnownHostsLine() + QLatin1Char('\n'));
  EXPECT_EQ(QString::fromUtf8(ReadFile(user)), old + QLatin1Char('\n'));
  EXPECT_EQ(int(trust.Check(server.Host(), server.Port(), key.Key).Kind),
            int(THostKeyTrust::TVerdict::TKind::Known));
  // This fingerprint is the value the other tests put into TrustedFingerprints.
  EXPECT_EQ(THostKeyTrust::Fingerprint(key.Key), server.HostKeyFingerprint());
}

// With no question callback set, only the fingerprint list can accept an unknown key. The
// unrelated entry shows that a non-matching list alone is not enough.
TEST(SftpHostKey, WithoutAQuestionAnUnknownKeyFailsWithItsFingerprintUnlessTrustedByIt) {
  SshdServer& server = Server();
  for (const bool listed : {false, true}) {
    SCOPED_TRACE(listed ? "listed" : "not listed");
    THarness h(server);
    h.options.TrustedFingerprints = {QStringLiteral("SHA256:someOtherKey")};
    if (listed) h.options.TrustedFingerprints << server.HostKeyFingerprint();
    TSessionLoginPolicy policy;
    policy.Attempts = 3;
    h.Make();
    if (listed) {
      EXPECT_EQ(h.session->Login(policy), ftpResultOk) << h.Log().toStdString();
      continue;
    }
    // The failure happens before authentication and is not a login rejection, so Attempts=3 causes
    // no retry: exactly one connect. Nothing is stored in the own file.
    EXPECT_EQ(h.session->Login(policy), ftpResultFailed);
    EXPECT_EQ(h.session->Outcome().Error,
              QStringLiteral("The host key of 127.0.0.1:%1 is not known: ssh-ed25519 %2")
                  .arg(server.Port())
                  .arg(server.HostKeyFingerprint()));
    EXPECT_FALSE(h.session->LoginRejected());
    EXPECT_EQ(h.Log().count(QLatin1String("~ Connecting")), 1);
    EXPECT_FALSE(h.Log().contains(QLatin1String("Authenticated")));
    EXPECT_FALSE(QFile::exists(h.options.OwnKnownHosts));
  }
}

// For each answer, the question must come exactly once, with the key's host, port, type and
// fingerprint. Only TrustAlways creates the own known_hosts file.
TEST(SftpHostKey, TheAnswerToAnUnknownKeyDecidesWhetherItIsTrustedAndStored) {
  SshdServer& server = Server();
  struct Case {
    TCertificateAnswer answer;
    quint8 result;
    bool stored;
  };
  for (const Case& c : {Case{TCertificateAnswer::Cancel, ftpResultFailed, false},
                        Case{TCertificateAnswer::TrustOnce, ftpResultOk, false},
                        Case{TCertificateAnswer::TrustAlways, ftpResultOk, true}}) {
    SCOPED_TRACE(int(c.answer));
    THarness h(server);
    h.options.TrustedFingerprints.clear();
    QList<THostKeyInfo> asked;
    h.callbacks.HostKeyQuestion = [&](const THostKeyInfo& info) {
      asked << info;
      return c.answer;
    };
    EXPECT_EQ(h.Login(), c.result) << h.Log().toStdString();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].State, THostKeyInfo::TState::Unknown);
    EXPECT_EQ(asked[0].Host, server.Host());
    EXPECT_EQ(asked[0].Port, QString::number(server.Port()));
    EXPECT_EQ(asked[0].KeyType, QLatin1String("ssh-ed25519"));
    EXPECT_EQ(asked[0].Fingerprint, server.HostKeyFingerprint());
    EXPECT_EQ(QFile::exists(h.options.OwnKnownHosts), c.stored);

    // A second session asks again unless the key was stored.
    asked.clear();
    // Without the callback and with an empty fingerprint list, the second session succeeds only
    // through the stored line. This proves TrustOnce lasted for one session only.
    h.callbacks.HostKeyQuestion = nullptr;
    h.Make();
    EXPECT_EQ(h.session->Login(TSessionLoginPolicy()), c.stored ? ftpResultOk : ftpResultFailed)
        << h.Log().toStdString();
  }
}

TEST(SftpHostKey, AChangedKeyIsRefusedLoudlyUnlessTheUserReplacesIt) {
  SshdServer& server = Server();
  TKeyHolder other;
  MakeOtherKey(other);
  THarness h(server);
  // This copies the client key to a folder of this test's, so the user known_hosts written below
  // never touches the shared server's folder.
  h.UseOwnSshFolder(server);
  h.options.TrustedFingerprints.clear();
  const QString known = QDir(h.options.SshFolder).filePath(QStringLiteral("known_hosts"));
  // The user's own known_hosts holds another key for the server; it is never written.
  const QByteArray old =
      THostKeyTrust::KnownHostsLine(server.Host(), server.Port(), other.Key).toUtf8() + '\n';
  ASSERT_TRUE(WriteFile(known, old));

  // With no callback, a changed key fails with a warning that names both the new fingerprint and
  // the file holding the old key.
  EXPECT_EQ(h.Login(), ftpResultFailed);
  EXPECT_TRUE(h.session->Outcome().Error.startsWith(
      QStringLiteral("WARNING: the host key of 127.0.0.1:%1 has CHANGED: the server now shows "
                     "ssh-ed25519 %2, not the key known in %3.")
          .arg(server.Port())
          .arg(server.HostKeyFingerprint(), known)))
      << h.session->Outcome().Error.toStdString();

  QList<THostKeyInfo> asked;
  TCertificateAnswer answer = TCertificateAnswer::Cancel;
  h.callbacks.HostKeyQuestion = [&](const THostKeyInfo& info) {
    asked << info;
    return answer;
  };
  EXPECT_EQ(h.Login(), ftpResultFailed);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].State, THostKeyInfo::TState::Changed);
  EXPECT_EQ(asked[0].KnownIn, known);

  // Trusting it for one connection is no replacement: still refused.
  answer = TCertificateAnswer::TrustOnce;
  // TrustOnce is asked but still refused, and nothing is written; only TrustAlways can replace a
  // changed key.
  EXPECT_EQ(h.Login(), ftpResultFailed);
  EXPECT_TRUE(h.session->Outcome().Error.contains(QLatin1String("CHANGED")));
  EXPECT_EQ(asked.size(), 2);
  EXPECT_FALSE(QFile::exists(h.options.OwnKnownHosts));

  answer = TCertificateAnswer::TrustAlways;
  EXPECT_EQ(h.Login(), ftpResultOk) << h.Log().toStdString();
  h.callbacks.HostKeyQuestion = nullptr;
  // The own file's line now outweighs the stale line left in the user's file, so no question is
  // needed.
  EXPECT_EQ(h.Login(), ftpResultOk) << h.Log().toStdString();
  EXPECT_EQ(ReadFile(known), old);
  EXPECT_EQ(ReadFile(h.options.OwnKnownHosts), server.KnownHostsLine().toUtf8() + '\n');
}

// The user's known_hosts is trusted in each case: the default file in the SSH folder, a hashed
// copy of it, or a file named by UserKnownHostsFile in the SSH config. None of these leads to
// writing the own file.
TEST(SftpHostKey, TheUsersKnownHostsTrustTheKeyWhereverTheConfigPutsThem) {
  SshdServer& server = Server();
  for (const char* where : {"ssh folder", "hashed", "UserKnownHostsFile"}) {
    SCOPED_TRACE(where);
    THarness h(server);
    h.UseOwnSshFolder(server);
    h.options.TrustedFingerprints.clear();
    const QByteArray line = server.KnownHostsLine().toUtf8() + '\n';
    QString file = QDir(h.options.SshFolder).filePath(QStringLiteral("known_hosts"));
    // UseOwnSshFolder removed the folder's known_hosts, so the configured file is the only place
    // the line can be found.
    if (QByteArray(where) == "UserKnownHostsFile") {
      file = h.Local(QStringLiteral("elsewhere/hosts"));
      ASSERT_TRUE(WriteFile(QDir(h.options.SshFolder).filePath(QStringLiteral("config")),
                            "Host 127.0.0.1\n  UserKnownHostsFile " + file.toUtf8() + '\n'));
    }
    ASSERT_TRUE(WriteFile(file, line));
    if (QByteArray(where) == "hashed") {
      QString error;
      ASSERT_TRUE(testsupport::RunTool(QStringLiteral("ssh-keygen"),
                                       {QStringLiteral("-H"), QStringLiteral("-f"), file}, &error))
          << error.toStdString();
    }
    EXPECT_EQ(h.Login(), ftpResultOk) << h.Log().toStdString();
    EXPECT_FALSE(QFile::exists(h.options.OwnKnownHosts));
  }
}
