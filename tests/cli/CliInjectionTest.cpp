// Input that would smuggle a second command to the server (CR, LF or NUL in an argument, an
// address or a password) is refused before anything connects, and what the server sends back
// reaches the terminal with its control characters escaped.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include "CliProcess.h"
#include "CliTerminal.h"
#include "support/FtpFixtures.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

QString Address(quint16 port, const QString& rest = "/") {
  return QStringLiteral("ftp://bob@127.0.0.1:%1%2").arg(port).arg(rest);
}

// Every entry point of the command line with a line break or NUL in what it would send. The
// server answers any login, so a check that let the input through would show as a connection.
TEST(CliInjection, UnsafeInputIsRefusedBeforeAnythingConnects) {
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always("PWD", "257 \"/\"\r\n");
  server.Always("CWD", "250 Ok.\r\n");
  const quint16 port = server.Port();
  auto dir = MakeTempDir("cli-injection");
  // A local file whose own name (what put sends) holds CR LF, as an archive may leave one.
  const QString crlfFile = QDir(dir->path()).filePath("a\r\nDELE keep.txt");
  ASSERT_TRUE(WriteFile(crlfFile, "x"));
  const QString plainFile = QDir(dir->path()).filePath("plain.txt");
  ASSERT_TRUE(WriteFile(plainFile, "x"));

  const struct {
    const char* name;
    QStringList args;
    QString password;
    QString destPassword;
    QString expected;
  } cases[] = {
      {"mkdir",
       {Address(port), "mkdir", "new\r\nDELE keep/important.txt"},
       "pw",
       "",
       R"(the folder name "new\x0d\x0aDELE keep/important.txt" cannot be used: the name )"
       "contains a line break"},
      {"rm", {Address(port), "rm", "ok", "a\nDELE b"}, "pw", "", "the name \"a\\x0aDELE b\""},
      {"rename old", {Address(port), "rename", "a\r", "b"}, "pw", "", "the old name"},
      {"rename new", {Address(port), "rename", "a", "b\nDELE c"}, "pw", "", "the new name"},
      {"chmod mode", {Address(port), "chmod", "644\r\nDELE x", "f"}, "pw", "", "the mode"},
      {"chmod -R name",
       {Address(port), "chmod", "-R", "644", "f\nDELE x"},
       "pw",
       "",
       "the name \"f\\x0aDELE x\""},
      {"quote", {Address(port), "quote", "NOOP\r\nDELE x"}, "pw", "", "the command"},
      {"ls", {Address(port), "ls", "d\nDELE x"}, "pw", "", "the folder name"},
      {"get", {Address(port), "get", "f\r\nDELE x", dir->path()}, "pw", "", "the remote name"},
      {"put local", {Address(port), "put", crlfFile, "/up"}, "pw", "", "the local name"},
      {"put folder",
       {Address(port), "put", plainFile, "up\nDELE x"},
       "pw",
       "",
       "the remote folder name"},
      {"mv target", {Address(port), "mv", "a", "t\rDELE x"}, "pw", "", "the target folder name"},
      {"upper", {Address(port), "upper", "a\nb"}, "pw", "", "the name \"a\\x0ab\""},
      {"copy name", {Address(port), "copy", "a\nb", Address(port)}, "pw", "b", "the name"},
      // Addresses: percent escapes in either case, in every part.
      {"url folder",
       {Address(port, "/a%0D%0ADELE%20keep"), "pwd"},
       "pw",
       "",
       "the folder in the address cannot be used: it contains a line break"},
      {"url folder lower",
       {Address(port, "/a%0d%0aDELE"), "pwd"},
       "pw",
       "",
       "the folder in the address"},
      {"url folder NUL",
       {Address(port, "/a%00DELE"), "pwd"},
       "pw",
       "",
       "the folder in the address cannot be used: it contains a NUL byte"},
      {"url user",
       {QString("ftp://bob%0APASS%20x@127.0.0.1:") + QString::number(port) + "/", "pwd"},
       "pw",
       "",
       "the user name in the address"},
      {"url user NUL",
       {QString("ftp://bob%00@127.0.0.1:") + QString::number(port) + "/", "pwd"},
       "pw",
       "",
       "the user name in the address cannot be used: it contains a NUL byte"},
      {"url host",
       {QString("ftp://127.0.0.1%0A:") + QString::number(port) + "/", "pwd"},
       "",
       "",
       "the host in the address"},
      {"copy destination",
       {Address(port), "copy", "a",
        QString("ftp://u@127.0.0.1:") + QString::number(port) + "/x%0D%0ADELE"},
       "pw",
       "b",
       "destination: the folder in the address"},
      {"url port",
       {"ftp://127.0.0.1:" + QString::number(port) + "\r/", "pwd"},
       "",
       "",
       "the port in the address"},
      {"ftp proxy",
       {"--ftp-proxy", "127.0.0.1\r\nX", Address(port), "pwd"},
       "pw",
       "",
       "--ftp-proxy needs HOST[:PORT]"},
      // Passwords: refused without being printed.
      {"password",
       {Address(port), "pwd"},
       "pw\r\nDELE keep",
       "",
       "VORNALO_PASSWORD cannot be used"},
      {"destination password",
       {Address(port), "copy", "a", QString("ftp://u@127.0.0.1:") + QString::number(port) + "/"},
       "pw",
       "pw\nDELE keep",
       "VORNALO_DEST_PASSWORD cannot be used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QProcessEnvironment env;
    env.insert("VORNALO_DEST_PASSWORD", c.destPassword);
    const int connections = server.ConnectionCount();
    const Result r = RunCli(c.args, c.password, 60000, QString(), env);
    // A name, address or option that cannot be used is a usage error (64); a password from
    // the environment is none of the command line's.
    const bool password = c.password.contains('\n') || c.destPassword.contains('\n');
    EXPECT_EQ(r.exitCode, password ? 1 : 64) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.expected)) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("DELE keep\n")) << "a password was printed";
    EXPECT_FALSE(r.err.contains('\r')) << r.err.toStdString();
    EXPECT_EQ(server.ConnectionCount(), connections) << r.err.toStdString();
  }
  // The same server takes a clean command: the refusals were not for want of a server.
  const Result r = RunCli({Address(port), "pwd"}, "pw");
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(server.ConnectionCount(), 1);
  // Nothing reached the server before that login.
  EXPECT_TRUE(server.Received().value(0).startsWith("AUTH") ||
              server.Received().value(0).startsWith("USER"))
      << server.Received().join(" | ").toStdString();
  for (const QString& line : server.Received()) EXPECT_FALSE(line.contains("DELE"));
}

// A password typed at a prompt holding a line break (Ctrl+V Enter) or a NUL (Ctrl+@) is not
// sent and not shown: the single connection's login ends after USER; --parallel asks before
// anything connects; copy asks for the destination's before any carrier starts.
TEST(CliInjection, PromptedPasswordWithALineBreakIsNotSent) {
  enum class Kind { Single, Parallel, CopyDestination };
  for (const Kind kind : {Kind::Single, Kind::Parallel, Kind::CopyDestination}) {
    for (const QByteArray& typed :
         {QByteArray("pw\x16\rDELE keep\n"), QByteArray("pw\0DELE keep\n", 13)}) {
      SCOPED_TRACE(int(kind));
      ScriptedFtpServer server, dest;
      for (ScriptedFtpServer* s : {&server, &dest}) {
        s->AnswerLogins();
        s->Always("QUIT", "221 Bye.\r\n");
        s->Always("PWD", "257 \"/\"\r\n");
        s->Always("CWD", "250 Ok.\r\n");
      }
      QStringList args{"--retries", "1", "--delay", "0"};
      if (kind == Kind::Parallel)
        args << "--parallel"
             << "2";
      args << Address(server.Port());
      if (kind == Kind::CopyDestination)
        args << "copy"
             << "f"
             << "ftp://eve@127.0.0.1:" + QString::number(dest.Port()) + "/";
      else if (kind == Kind::Parallel)
        args << "get"
             << "f" << MakeTempDir("cli-prompt")->path();
      else
        args << "pwd";
      // The source's password comes from the environment when the destination's is asked.
      CliOnTerminal cli(args, kind == Kind::CopyDestination ? "pw" : QString());
      ASSERT_TRUE(cli.Started());
      const QString prompt = kind == Kind::CopyDestination ? "Password for eve@127.0.0.1: "
                                                           : "Password for bob@127.0.0.1: ";
      ASSERT_TRUE(cli.WaitForShown(prompt, 1, 20000)) << cli.Shown().toStdString();
      cli.Type(typed);
      ASSERT_TRUE(cli.WaitForExit(20000)) << cli.Shown().toStdString();
      EXPECT_EQ(cli.ExitCode(), 1) << cli.Shown().toStdString();
      const QString why = typed.contains('\0') ? "a NUL byte" : "a line break";
      EXPECT_TRUE(
          cli.Shown().contains("the password from the prompt cannot be used: it contains " + why))
          << cli.Shown().toStdString();
      EXPECT_FALSE(cli.Shown().contains("DELE keep")) << cli.Shown().toStdString();
      for (const ScriptedFtpServer* s : {&server, &dest}) {
        for (const QString& line : s->Received()) {
          EXPECT_FALSE(line.startsWith("PASS") && kind != Kind::CopyDestination)
              << line.toStdString();
          EXPECT_FALSE(line.contains("DELE")) << line.toStdString();
        }
      }
      if (kind == Kind::Parallel) {
        EXPECT_EQ(server.ConnectionCount(), 0);
      }
      EXPECT_EQ(dest.ConnectionCount(), 0);
    }
  }
}

// The same attempts against a real server: the file they aim at survives every one.
class CliInjectionPyFtpd : public PyFtpdFixture {};

TEST_F(CliInjectionPyFtpd, AFileThatMustSurviveSurvivesEveryAttempt) {
  const QString victim = server.RootPath() + "/keep/important.txt";
  ASSERT_TRUE(QDir().mkpath(server.RootPath() + "/keep"));
  ASSERT_TRUE(WriteFile(victim, "precious"));
  const QString user = PyFtpdServer::User();
  const QString address = QString("ftp://%1@127.0.0.1:%2/").arg(user).arg(server.Port());
  const QString payload = "\r\nDELE keep/important.txt";
  auto dir = MakeTempDir("cli-injection-local");
  const QString crlfFile = QDir(dir->path()).filePath("up" + payload.mid(0, 2) + "DELE x");
  ASSERT_TRUE(WriteFile(crlfFile, "x"));
  const struct {
    const char* name;
    QStringList args;
    QString password;
  } cases[] = {
      {"mkdir", {address, "mkdir", "newfolder" + payload}, PyFtpdServer::Password()},
      {"url", {address + "pub%0D%0ADELE%20keep/important.txt", "pwd"}, PyFtpdServer::Password()},
      {"password", {address, "pwd"}, PyFtpdServer::Password() + payload},
      {"quote", {address, "quote", "NOOP" + payload}, PyFtpdServer::Password()},
      {"chmod mode", {address, "chmod", "644" + payload, "keep"}, PyFtpdServer::Password()},
      {"put", {address, "put", crlfFile, "/"}, PyFtpdServer::Password()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = RunCli(c.args, c.password);
    EXPECT_EQ(r.exitCode, c.password == PyFtpdServer::Password() ? 64 : 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("cannot be used")) << r.err.toStdString();
    EXPECT_EQ(ReadFile(victim), QByteArray("precious"));
  }
  EXPECT_FALSE(QFileInfo::exists(server.RootPath() + "/newfolder"));
  // Without the payload the command does what it says.
  const Result r = RunCli({address, "mkdir", "newfolder"}, PyFtpdServer::Password());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo(server.RootPath() + "/newfolder").isDir());
  EXPECT_EQ(ReadFile(victim), QByteArray("precious"));
}

// A name that retitles the terminal (ESC ] 0 ; ... BEL) and other control bytes come out as
// "\x1b" text on standard output, piped or not, and in the messages and dialogue on standard
// error.
TEST(CliEscaping, ServerTextReachesTheTerminalEscaped) {
  const QByteArray title = "x\x1b]0;owned\x07title.txt";
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always("QUIT", "221 Bye.\r\n");
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  server.Always("PWD", "257 \"/home/\x1b[2Jx\"\r\n");
  server.Always("LIST", ScriptedReply("150 Listing.\r\n")
                            .DataSend("-rw-r--r--   1 u g   5 Jan 01  2024 " + title +
                                      "\r\n"
                                      "-rw-r--r--   1 u g   7 Jan 01  2024 csi\xc2\x9b"
                                      "31m.txt\r\n"
                                      "-rw-r--r--   1 u g   3 Jan 01  2024 plain.txt\r\n")
                            .Send("226 Done.\r\n"));
  server.Always("MKD", "550 No \x1b[31mway\x1b[0m.\r\n");

  Result r = RunCli({Address(server.Port(), ""), "ls", "--verbose"}, "pw");
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(" x\\x1b]0;owned\\x07title.txt\n")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("csi\\x9b31m.txt\n")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(" plain.txt\n")) << r.out.toStdString();
  for (const QString& text : {r.out, r.err}) {
    EXPECT_FALSE(text.contains(QChar(0x1b)));
    EXPECT_FALSE(text.contains(QChar(0x07)));
    EXPECT_FALSE(text.contains(QChar(0x9b)));
  }
  EXPECT_TRUE(r.err.contains("/home/\\x1b[2Jx")) << r.err.toStdString();

  r = RunCli({Address(server.Port(), ""), "pwd"}, "pw");
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "/home/\\x1b[2Jx\n");

  r = RunCli({Address(server.Port(), "/pub"), "mkdir", "x"}, "pw");
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("550 No \\x1b[31mway\\x1b[0m.")) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(QChar(0x1b))) << r.err.toStdString();
}

}  // namespace

namespace {

// A folder upload meets a local file whose name holds CR LF (an extracted archive can carry
// one): that file fails with the reason and is listed at the end, and the others arrive, the
// one its name aims at included.
TEST_F(CliInjectionPyFtpd, FolderUploadFailsOnlyTheFileWithALineBreak) {
  auto dir = MakeTempDir("cli-injection-folder");
  const QString site = QDir(dir->path()).filePath("site");
  ASSERT_TRUE(QDir().mkpath(site + "/sub"));
  ASSERT_TRUE(WriteFile(site + "/index.html", "<p>"));
  // A local name holds no "/": the line aims at the file in the upload's folder.
  ASSERT_TRUE(WriteFile(site + "/sub/x\r\nDELE z.txt", "evil"));
  ASSERT_TRUE(WriteFile(site + "/sub/z.txt", "z"));
  ASSERT_TRUE(QDir().mkpath(server.RootPath() + "/one"));
  ASSERT_TRUE(QDir().mkpath(server.RootPath() + "/two"));
  for (const int parallel : {0, 2}) {
    SCOPED_TRACE(parallel);
    QStringList args{QString("ftp://%1@127.0.0.1:%2/").arg(PyFtpdServer::User()).arg(server.Port()),
                     "put", site, parallel == 0 ? "/one" : "/two"};
    if (parallel > 0) args = QStringList{"--parallel", QString::number(parallel)} + args;
    const Result r = RunCli(args, PyFtpdServer::Password());
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("upload failed:")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("upload failed: " + site + "/sub/x\\x0d\\x0aDELE z.txt: "))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("line break")) << r.err.toStdString();
    const QString root = server.RootPath() + (parallel == 0 ? "/one" : "/two");
    EXPECT_EQ(ReadFile(root + "/site/index.html"), QByteArray("<p>"));
    EXPECT_EQ(ReadFile(root + "/site/sub/z.txt"), QByteArray("z"));
    EXPECT_EQ(QDir(root + "/site/sub").entryList(QDir::Files), QStringList{"z.txt"});
  }
}

}  // namespace
