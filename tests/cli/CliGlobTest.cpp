// Wildcards in names: remote ones matched against the server's listings, quoted local ones by
// the tool; a pattern that matches nothing fails naming it, before anything is made or sent.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CliProcess.h"
#include "support/FtpFixtures.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

// Lists every entry in the folder, dot files included and "." and ".." left out, sorted by name
// case-sensitively, so upper-case names come first: {"D.GZ", "b.gz"} rather than {"b.gz", "D.GZ"}.
QStringList Names(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                QDir::Name);
}

class CliGlob : public PyFtpdFixture {
 protected:
  void SetUp() override {
    PyFtpdFixture::SetUp();
    // Each file holds its own path as content. The tree mixes a dot file, an upper-case "D.GZ", a
    // subfolder "old" under logs, and "star*.txt", whose name holds a literal star.
    for (const char* name : {"/logs/a.gz", "/logs/b.gz", "/logs/c.txt", "/logs/.h.gz", "/logs/D.GZ",
                             "/logs/old/z.gz", "/d1/a.txt", "/d1/c.txt", "/d2/b.txt",
                             "/lit/star*.txt", "/lit/starX.txt", "/x.tmp", "/y.tmp", "/keep.txt"}) {
      const QString path = Root(QString::fromUtf8(name));
      // Makes the parent folders first, such as /logs/old for /logs/old/z.gz, because WriteFile is
      // only given the file's path.
      ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
      ASSERT_TRUE(WriteFile(path, QByteArray(name)));
    }
    // Downloads go to a fresh temporary folder, kept for the whole test by the fixture's member.
    local = MakeTempDir("cli-glob");
  }
  // Logs in as the fixture server's user at its root, so every pattern below is relative to that
  // root unless it starts with "/".
  QString Address() const {
    return QString("ftp://%1@127.0.0.1:%2/").arg(PyFtpdServer::User()).arg(server.Port());
  }
  Result Run(const QStringList& arguments) {
    return RunCli(arguments, PyFtpdServer::Password(), 60000);
  }
  // Maps a remote path such as "/logs/a.gz" onto the server's folder on disk, so tests can check
  // the result directly.
  QString Root(const QString& path) const { return server.RootPath() + path; }
  QString Local(const QString& name) const { return QDir(local->path()).filePath(name); }

  std::unique_ptr<QTemporaryDir> local;
};

TEST_F(CliGlob, GetMatchesEachComponentCaseSensitivelyWithoutDotFiles) {
  // The results show the matching rules. "*" and "?" skip ".h.gz" unless the pattern starts with
  // "."; "*.gz" misses "D.GZ" because case counts; "*" stays within one component, so old/z.gz
  // never matches; "[!a]*" also takes the folder "old"; "\\*" matches only the literal star, while
  // "?" matches both star names.
  struct Case {
    const char* pattern;
    QStringList files;
  } cases[] = {
      {"logs/*.gz", {"a.gz", "b.gz"}},
      {"/logs/?.gz", {"a.gz", "b.gz"}},
      {"logs/[!a]*", {"D.GZ", "b.gz", "c.txt", "old"}},
      {"logs/.*", {".h.gz"}},
      {"d?/[a-b].txt", {"a.txt", "b.txt"}},
      {"lit/star\\*.txt", {"star*.txt"}},
      {"lit/star?.txt", {"star*.txt", "starX.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const QString target = Local(QString::fromUtf8(c.pattern).replace('/', '_'));
    const Result r = Run({Address(), "get", c.pattern, target});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Names(target), c.files);
  }
}

// The first name matches but the second does not, so the whole command must fail before the
// download folder is made or a.gz is fetched.
TEST_F(CliGlob, APatternThatMatchesNothingFailsNamingItAndDoesNothing) {
  const QString target = Local("new");
  Result r = Run({Address(), "get", "logs/a.gz", "logs/*.zip", target});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("no match for logs/*.zip")) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(target)) << "the download folder was made";
  // The unmatched pattern must not come out as a local file named "*.zip".
  EXPECT_FALSE(QFileInfo::exists(Local("*.zip")));

  // No file named like the pattern either, and no file of the command deleted.
  r = Run({Address(), "rm", "x.tmp", "*.none", "nodir/*.tmp"});
  // "x.tmp" exists, yet the command fails on the unmatched patterns before it deletes anything.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("no match for *.none")) << r.err.toStdString();
  // When a folder in the pattern cannot be listed, the message adds the reason after the pattern.
  EXPECT_TRUE(r.err.contains("no match for nodir/*.tmp: cannot list /nodir"))
      << r.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(Root("/x.tmp")));

  // Standard output ("-") takes one file, so a pattern with two matches fails, and nothing at all
  // is written to it.
  r = Run({Address(), "get", "logs/*.gz", "-"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("matches 2 names")) << r.err.toStdString();
  EXPECT_TRUE(r.outBytes.isEmpty());
}

TEST_F(CliGlob, RmMvAndChmodTakePatterns) {
  // Only the root's two .tmp files match; keep.txt is the control.
  Result r = Run({Address(), "rm", "*.tmp"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Root("/x.tmp")));
  EXPECT_FALSE(QFileInfo::exists(Root("/y.tmp")));
  EXPECT_TRUE(QFileInfo::exists(Root("/keep.txt")));

  // The matches join the b.txt already in d2, which leaves three files there and d1 empty.
  r = Run({Address(), "mv", "d1/*.txt", "d2"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(Names(Root("/d2")), (QStringList{"a.txt", "b.txt", "c.txt"}));
  EXPECT_TRUE(Names(Root("/d1")).isEmpty());

  // The class [ab] leaves c.txt out. c.txt is checked only for still being readable by its owner.
  r = Run({Address(), "chmod", "600", "d2/[ab].txt"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(QFileInfo(Root("/d2/a.txt")).permissions() & QFile::ReadOther, 0);
  EXPECT_EQ(QFileInfo(Root("/d2/b.txt")).permissions() & QFile::ReadOther, 0);
  EXPECT_NE(QFileInfo(Root("/d2/c.txt")).permissions() & QFile::ReadOwner, 0);
}

// Commands that take no patterns read the same escapes, so one name is written one way.
TEST_F(CliGlob, EscapesMeanTheSameWhereNoPatternIsMatched) {
  // The escapes resolve to the literal names: "star\\*" means the file star*.txt, and "new\\[1]"
  // creates new[1].txt.
  Result r = Run({Address(), "rename", "lit/star\\*.txt", "lit/new\\[1].txt"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(Names(Root("/lit")), (QStringList{"new[1].txt", "starX.txt"}));

  // Unescaped "odd*" still names the folder literally, because mkdir matches nothing; ls then
  // reaches the same folder through the escaped form.
  r = Run({Address(), "mkdir", "odd*"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo(Root("/odd*")).isDir());
  r = Run({Address(), "ls", "-1", "odd\\*"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST_F(CliGlob, PutExpandsAQuotedLocalPatternAndSendsNothingWithoutAMatch) {
  // "lit*.txt" is a local name with a literal star; ".hidden.txt" tests the dot rule on the local
  // side.
  for (const char* name : {"a.txt", "b.txt", "c.log", ".hidden.txt", "lit*.txt"}) {
    ASSERT_TRUE(WriteFile(Local(name), name));
  }
  // The local patterns reach the tool unexpanded, as quoted arguments. a.txt alone would upload,
  // but the unmatched "*.zip" stops the command before anything is sent.
  Result r = Run({Address(), "put", Local("*.zip"), Local("a.txt"), "logs"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("no match for " + Local("*.zip"))) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Root("/logs/a.txt"))) << "a file went before the check";

  ASSERT_TRUE(QDir().mkpath(Root("/up")));
  // "[ab].txt" expands to a.txt and b.txt, and "lit\\*.txt" names only the file with the literal
  // star.
  r = Run({Address(), "put", Local("[ab].txt"), Local("lit\\*.txt"), "up"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(Names(Root("/up")), (QStringList{"a.txt", "b.txt", "lit*.txt"}));

  // A leading "." in the pattern is what lets the hidden file match.
  r = Run({Address(), "put", Local(".*.txt"), "up"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(Root("/up/.hidden.txt")));
}

// A listing that names a way up or into another folder: the pattern never matches it, so no
// command carries it.
TEST(CliGlobHostile, ListedNamesWithSlashesOrDotsAreNeverMatched) {
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always("PWD", "257 \"/\"\r\n");
  // Refusing the change into /ok.tmp marks ok.tmp as a file rather than a folder.
  server.Always("CWD /ok.tmp", "550 Not a folder.\r\n");
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  // Three of the four listed names are a way up, a name in another folder, and "..". Only ok.tmp
  // is an ordinary name.
  server.Always("LIST", ScriptedReply("150 Listing.\r\n")
                            .DataSend("-rw-r--r--   1 u g   5 Jan 01  2024 ../x.tmp\r\n"
                                      "-rw-r--r--   1 u g   5 Jan 01  2024 a/b.tmp\r\n"
                                      "drwxr-xr-x   1 u g   5 Jan 01  2024 ..\r\n"
                                      "-rw-r--r--   1 u g   5 Jan 01  2024 ok.tmp\r\n")
                            .Send("226 Done.\r\n"));
  server.Always("DELE", "250 Deleted.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
  const Result r = RunCli(
      {QStringLiteral("ftp://bob@127.0.0.1:%1/").arg(server.Port()), "rm", "*.tmp", "*"}, "secret");
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList dele = server.Received().filter("DELE");
  // Both "*.tmp" and "*" match ok.tmp, yet exactly one DELE is expected, and it is for ok.tmp.
  EXPECT_EQ(dele, (QStringList{"DELE ok.tmp"})) << server.Received().join("|").toStdString();
}

// A wildcard that matches a link to a file in a folder position finds nothing below it, as
// a shell does; the other matches go on.
TEST(CliGlobHostile, AMatchedNameThatCannotBeListedIsPassedOver) {
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always("PWD", "257 \"/\"\r\n");
  // a.txt inside d1 and the link lnk both refuse to be entered as folders.
  server.Always("CWD /d1/a.txt", "550 Not a folder.\r\n");
  server.Always("CWD /lnk", "550 Not a folder.\r\n");
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  // Expected replies go in turn: the first LIST answers the root listing, which holds the folder
  // d1 and the link lnk. The second answers d1's listing.
  server.Expect("LIST", ScriptedReply("150 Listing.\r\n")
                            .DataSend("drwxr-xr-x   1 u g   5 Jan 01  2024 d1\r\n"
                                      "lrwxrwxrwx   1 u g   5 Jan 01  2024 lnk -> f.txt\r\n")
                            .Send("226 Done.\r\n"));
  server.Expect("LIST", ScriptedReply("150 Listing.\r\n")
                            .DataSend("-rw-r--r--   1 u g   5 Jan 01  2024 a.txt\r\n")
                            .Send("226 Done.\r\n"));
  server.Always("DELE", "250 Deleted.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
  // "*" matches both d1 and lnk. lnk cannot be entered, so it is skipped, and only d1's a.txt is
  // deleted.
  const Result r = RunCli(
      {QStringLiteral("ftp://bob@127.0.0.1:%1/").arg(server.Port()), "rm", "*/a.txt"}, "secret");
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << server.Received().join("|").toStdString();
  EXPECT_EQ(server.Received().filter("DELE"), (QStringList{"DELE a.txt"}))
      << server.Received().join("|").toStdString();
}

}  // namespace
