/*
 * Tests the command line's site-book options by running the program as a child process through
 * RunCli, with a settings folder that SiteBookFile has written and saved. The first test lists a
 * book and checks the order, the escaping and the URL forms, and that no stored password leaks.
 * The second gives sites with bad fields and conflicting arguments to a scripted server; each must
 * fail before any connection, and then the good site must connect. The fixture test runs real
 * transfers against a pyftpd server through a saved site. Every site has to be added before Save,
 * whose returned folder is what RunCli gets.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "CliProcess.h"
#include "CliSiteBookFile.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SiteProperties.h"
#include "support/FtpFixtures.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

// The expected listing is in full-path order without regard to case. Plain code-unit order would
// put "Zeta" (Z is 0x5A) before "work" (w is 0x77), yet it comes last.
TEST(CliSites, ListSitesPrintsEveryFolderFirstAndNoPassword) {
  SiteBookFile book;
  book.AddSite({"Zeta"}, Site("z.example.com", 21, "", ""));
  // A port other than the protocol's default is kept in the URL, as ":2121".
  book.AddSite({"work", "Web server"}, Site("web.example.com", 2121, "alice", "Secret-Pw-1"));
  // A '/' inside a site name is listed as "\/" (written "a\\/b" in the C++ literal), so
  // "work/Deep/a\/b" still splits into three names. Encryption 2 lists as ftps, and port 990 is
  // then left out, as 21 is for ftp; encryption 1 ("Alpha/x") still lists as ftp.
  book.AddSite({"work", "Deep", "a/b"}, Site("tls.example.com", 990, "bob", "Secret-Pw-2", 2));
  book.AddSite({"Alpha", "x"}, Site("x.example.com", 21, "carol", "Secret-Pw-3", 1));
  TSiteProperties shell = Site("ssh.example.com", 22, "dave", "Secret-Pw-4");
  shell.Protocol = TRemoteProtocol::Sftp;
  book.AddSite({"work", "Shell"}, shell);
  // An empty folder produces no line of its own in the listing.
  book.AddFolder("Empty");
  // RunCli takes the arguments, the password (empty here, so none is given), a timeout in
  // milliseconds and the config folder that Save returned.
  const Result r = RunCli({"--list-sites"}, "", 30000, book.Save());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out,
            "Alpha/x\tftp://carol@x.example.com/\n"
            "work/Deep/a\\/b\tftps://bob@tls.example.com/\n"
            "work/Shell\tsftp://dave@ssh.example.com/\n"
            "work/Web server\tftp://alice@web.example.com:2121/\n"
            "Zeta\tftp://z.example.com/\n");
  // Site stores each password in the settings file, so the program can read them; none may appear
  // on either stream.
  for (const char* secret : {"Secret-Pw-1", "Secret-Pw-2", "Secret-Pw-3", "Secret-Pw-4"}) {
    EXPECT_FALSE(r.out.contains(secret) || r.err.contains(secret)) << secret;
  }

  // A config folder with no registry file at all lists nothing and still exits 0.
  auto empty = MakeTempDir("cli-no-sites");
  const Result none = RunCli({"--list-sites"}, "", 30000, empty->path());
  EXPECT_EQ(none.exitCode, 0) << none.err.toStdString();
  EXPECT_EQ(none.out, "");
}

// Each bad use stops before anything connects; the last, sound one shows the server was
// reachable all along.
TEST(CliSites, BadSitesAndBadUsesAreRefusedBeforeConnecting) {
  // The scripted replies are only enough for a login, pwd and quit, which is all the final good
  // run needs.
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always("PWD", "257 \"/\"\r\n");
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
  const QString host = "127.0.0.1";
  const int port = server.Port();
  SiteBookFile book;
  book.AddSite({"Folder", "Good"}, Site(host, port, "bob", "pw"));
  book.AddSite({"Folder", "Cr user"}, Site(host, port, "bob\rDELE x", "pw"));
  book.AddSite({"Folder", "Lf password"}, Site(host, port, "bob", "pw\nDELE x"));
  book.AddSite({"Folder", "Nul host"}, Site(QString("127.0.0.1") + QChar(0), port, "bob", "pw"));
  TSiteProperties folderLf = Site(host, port, "bob", "pw");
  folderLf.InitialFolder = "/pub\r\nDELE x";
  book.AddSite({"Folder", "Lf folder"}, folderLf);
  book.AddSite({"Folder", "Tls"}, Site(host, port, "bob", "pw", 1));
  book.AddSite({"Plain"}, Site(host, port, "bob", "pw", 3));
  TSiteProperties sftp = Site(host, port, "bob", "pw");
  sftp.Protocol = TRemoteProtocol::Sftp;
  book.AddSite({"Folder", "Shell"}, sftp);
  const QString config = book.Save();

  // What the command line gets wrong is a usage error (64); what the site book holds or lacks
  // fails the work (1).
  const struct {
    QStringList args;
    QString error;
    // Defaults to 1, so only the usage errors need to spell out 64.
    int exitCode = 1;
  } cases[] = {
      {{"--site", "Folder/Nobody", "pwd"}, "No site \"Folder/Nobody\" in the site book"},
      {{"--site", "Nowhere/Good", "pwd"}, "No site \"Nowhere/Good\" in the site book"},
      {{"--site", "Folder//Good", "pwd"}, "No site \"Folder//Good\" in the site book"},
      {{"--site", "Folder", "pwd"}, "\"Folder\" is a folder of the site book, not a site"},
      {{"--site", "Folder/Good/More", "pwd"}, "No site \"Folder/Good/More\""},
      {{"--site", "Folder/Good", QString("ftp://bob@%1:%2/").arg(host).arg(port), "pwd"},
       "give either an address or --site, not both",
       64},
      {{"--site", "Folder/Good"}, "no command given", 64},
      {{"--site", "Folder/Good", "--list-sites"}, "--list-sites takes no site", 64},
      {{"--list-sites", "--site", "Folder/Good", "pwd"}, "--list-sites takes no site", 64},
      {{"--site", "Folder/Cr user", "pwd"},
       "its user name cannot be used: the name contains a line break"},
      {{"--site", "Folder/Lf password", "pwd"}, "its password cannot be used"},
      {{"--site", "Folder/Nul host", "pwd"},
       "its host cannot be used: the name contains a NUL byte"},
      {{"--site", "Folder/Lf folder", "pwd"}, "its initial folder cannot be used"},
      {{"--no-tls", "--site", "Folder/Tls", "pwd"}, "--no-tls goes with sites"},
      // The site's protocol decides which options and commands fit.
      {{"--site", "Folder/Shell", "quote", "NOOP"}, "quote works with FTP only", 64},
      {{"--site", "Folder/Shell", "--type", "ascii", "pwd"},
       "--type ascii works with FTP only",
       64},
  };
  // Every case shares one saved config; a case that connected would raise the count checked after
  // the loop.
  for (const auto& c : cases) {
    const Result r = RunCli(c.args, "", 30000, config);
    const std::string label = c.args.join(' ').toStdString();
    EXPECT_EQ(r.exitCode, c.exitCode) << label << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.error)) << label << ": " << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("DELE x")) << label << ": shown raw";
  }
  // A count of zero after all cases shows that each refusal came before connecting; on failure the
  // received commands are printed.
  EXPECT_EQ(server.ConnectionCount(), 0) << server.Received().join('|').toStdString();

  // The same server and config accept the good site, so the refusals above were not caused by an
  // unreachable server.
  const Result good = RunCli({"--site", "Folder/Good", "pwd"}, "", 30000, config);
  EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
  EXPECT_GE(server.ConnectionCount(), 1);
  // The password stored in the book is the one sent in PASS.
  EXPECT_TRUE(server.Received().contains("PASS pw")) << server.Received().join('|').toStdString();
  // The site's encryption carries over: TLS when offered, and none for a plain site.
  EXPECT_TRUE(server.Received().contains("AUTH TLS"));
  // The server keeps every command across runs, so only those received after this index belong to
  // the plain run.
  const qsizetype before = server.Received().size();
  const Result plain = RunCli({"--site", "Plain", "pwd"}, "", 30000, config);
  EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
  const QStringList after = server.Received().mid(before);
  EXPECT_TRUE(after.contains("PASS pw")) << after.join('|').toStdString();
  EXPECT_FALSE(after.contains("AUTH TLS")) << after.join('|').toStdString();
}

// PyFtpdFixture provides `server`. Config writes one site that points at it, with the given
// initial folder, and saves the book.
class CliPyFtpdSite : public PyFtpdFixture {
 protected:
  QString Config(const QString& folder) {
    TSiteProperties site =
        Site("127.0.0.1", server.Port(), PyFtpdServer::User(), PyFtpdServer::Password());
    site.InitialFolder = folder;
    book.AddSite({"Test servers", "py/ftpd"}, site);
    return book.Save();
  }

  SiteBookFile book;
};

TEST_F(CliPyFtpdSite, CommandsRunOnTheSavedSiteWithItsPasswordAndFolder) {
  ASSERT_TRUE(QDir().mkpath(server.RootPath() + "/pub"));
  ASSERT_TRUE(WriteFile(server.RootPath() + "/pub/hello.txt", "hello"));
  // With /pub as the initial folder, ls shows hello.txt and relative names such as "hello.txt" and
  // "." resolve inside /pub.
  const QString config = Config("/pub");
  const QString site = "Test servers/py\\/ftpd";

  Result r = RunCli({"--site", site, "ls"}, "", 30000, config);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("hello.txt")) << r.out.toStdString();
  EXPECT_FALSE(r.err.contains(PyFtpdServer::Password()));

  auto dir = MakeTempDir("cli-site-get");
  r = RunCli({"--site", site, "get", "hello.txt", dir->path()}, "", 30000, config);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(ReadFile(dir->filePath("hello.txt")), "hello");

  ASSERT_TRUE(WriteFile(dir->filePath("up.txt"), "up"));
  r = RunCli({"--site", site, "--parallel", "2", "put", dir->filePath("up.txt"), "."}, "", 30000,
             config);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(ReadFile(server.RootPath() + "/pub/up.txt"), "up");

  // The environment overrides the saved password.
  r = RunCli({"--site", site, "pwd"}, "wrong", 30000, config);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("cannot log in")) << r.err.toStdString();
}

}  // namespace
