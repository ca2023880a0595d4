/*
 * Checks what the client writes on each stream: usage errors, help and version text, and the split
 * between results on standard output and messages on standard error at each level, through a pipe
 * and on a terminal. The usage test runs against a ScriptedFtpServer that counts connections, so
 * an argument let through would show as a connection. The CliOutput tests use the fixture's
 * server, with /pub/a.txt written in SetUp so that a listing ends in " a.txt". RunCli runs the
 * client through pipes, and CliOnTerminal runs it on a terminal, where Shown gives what appeared
 * there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "CliProcess.h"
#include "CliTerminal.h"
#include "support/FtpFixtures.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

// Any escape sequence at all, colour or line erasing, counts as terminal output in the check
// without a terminal.
const QChar kEsc(0x1b);

// A colour code (SGR); the progress bar's line erasing is no colour.
bool HasColour(const QString& text) {
  // Matches ESC, "[", digits and semicolons, then "m". Erase sequences end in another letter, so
  // they don't count as colour.
  static const QRegularExpression sgr(QStringLiteral("\x1b\\[[0-9;]*m"));
  return text.contains(sgr);
}

// Every usage error: exit 64, one line on standard error, nothing on standard output, and no
// connection. The server answers any login, so an argument let through would show as one.
TEST(CliUsage, UsageErrorsExitWith64BeforeAnythingConnects) {
  // The server answers any login and the few commands a short run needs, so a parser slip would
  // complete a connection and be counted at the end.
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always("PWD", "257 \"/\"\r\n");
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("QUIT", "221 Bye.\r\n");
  const QString url = QString("ftp://bob@127.0.0.1:%1/").arg(server.Port());
  // Each case pairs an argument list with a fragment of the one error line it must produce.
  const struct {
    QStringList args;
    const char* message;
  } cases[] = {
      {{}, "no address given (see --help)"},
      {{url}, "no command given (see --help)"},
      {{url, "frobnicate"}, "unknown command \"frobnicate\" (see --help)"},
      {{url, "ls", "--bogus"}, "unknown option --bogus (see --help)"},
      {{url, "pwd", "-Vx"}, "unknown option -x (see --help)"},
      {{url, "ls", "--timeout"}, "--timeout needs a whole number of seconds"},
      {{url, "ls", "--type", "ebcdic"}, "--type needs ascii, binary or auto, not \"ebcdic\""},
      {{url, "ls", "--color=maybe"}, "--color needs auto, always or never"},
      {{url, "ls", "--quiet=yes"}, "--quiet takes no value"},
      {{url, "get", "a"}, "wrong number of arguments for get (see --help)"},
      {{url, "pwd", "extra"}, "wrong number of arguments for pwd"},
      {{"-q", url, "ls", "--verbose"}, "use either --quiet or --verbose, not both"},
      {{url, "get", "a", ".", "--resume", "--if-exists", "skip"}, "it contradicts --if-exists"},
      {{url, "ls", "--parallel", "2"}, "--parallel works with get, put, copy and mirror only"},
      {{url, "pwd", "-R"}, "-R works with chmod only"},
      {{url, "rm", "-old.txt"}, "unknown option -o (see --help)"},
      {{"ftp://host:99999/", "pwd"}, "the port must be a number from 1 to 65535"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    // The password is given so that none of these cases can fail for lack of one.
    const Result r = RunCli(c.args, "pw");
    EXPECT_EQ(r.exitCode, 64) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.startsWith("vornalo-ftp: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    // Exactly one newline means a single line of error.
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
  }
  // This is checked once, after all cases. On failure the received commands are printed to show
  // which case connected.
  EXPECT_EQ(server.ConnectionCount(), 0) << server.Received().join('|').toStdString();
}

TEST(CliUsage, HelpAndVersionGoToStandardOutputWhereverTheyStand) {
  // Help must win whether it stands alone or comes after an address and a command.
  for (const QStringList& args : {QStringList{"-h"}, QStringList{"ftp://h/", "ls", "--help"}}) {
    const Result r = RunCli(args, "");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Usage: vornalo-ftp")) << r.out.toStdString();
    // The exit statuses and every short option are documented.
    for (const char* text :
         {"64  a usage error", "2   interrupted or canceled", "-q, --quiet", "-v, --verbose",
          "-h, --help", "-V, --version", "--color WHEN", "NO_COLOR", "\"--\" ends them"}) {
      EXPECT_TRUE(r.out.contains(text)) << text;
    }
  }
  for (const QStringList& args : {QStringList{"-V"}, QStringList{"ftp://h/", "--version"}}) {
    const Result r = RunCli(args, "");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The whole of standard output is one line: the name, three dotted numbers and a newline.
    EXPECT_TRUE(r.out.contains(QRegularExpression("^vornalo-ftp \\d+\\.\\d+\\.\\d+\\n$")))
        << r.out.toStdString();
  }
}

class CliOutput : public PyFtpdFixture {
 protected:
  void SetUp() override {
    PyFtpdFixture::SetUp();
    // ASSERT inside SetUp stops the test before its body runs if the file cannot be written.
    ASSERT_TRUE(WriteFile(server.RootPath() + "/pub/a.txt", "alpha"));
  }
  QString Address(const QString& folder = "/pub") const {
    return QString("ftp://%1@127.0.0.1:%2%3")
        .arg(PyFtpdServer::User())
        .arg(server.Port())
        .arg(folder);
  }
  Result Run(const QStringList& arguments, const QProcessEnvironment& extra = {}) {
    // Extra variables replace or add to the system environment inside RunCli.
    return RunCli(arguments, PyFtpdServer::Password(), 60000, QString(), extra);
  }
};

QStringList Lines(const QString& text) {
  // SkipEmptyParts drops the empty piece after the final newline, so one line of text gives a
  // one-element list.
  return text.split('\n', Qt::SkipEmptyParts);
}

// pyftpdlib answers "CWD /pub/--quiet" with 550: an option taken for a name fails the command.
TEST_F(CliOutput, OptionsAfterTheAddressAndTheCommandAreOptions) {
  // A silent standard error shows --quiet took effect, and --no-tls keeps the plaintext warning
  // away.
  Result r = Run({Address(), "ls", "--quiet", "--no-tls"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.endsWith(" a.txt\n")) << r.out.toStdString();
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

  auto target = MakeTempDir("cli-options-after");
  ASSERT_TRUE(WriteFile(QDir(target->path()).filePath("a.txt"), "old"));
  // Options may follow the positional arguments, and --if-exists overwrite replaces "old" with
  // "alpha".
  r = Run({Address(), "get", "a.txt", target->path(), "--if-exists", "overwrite", "-q"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(ReadFile(QDir(target->path()).filePath("a.txt")), QByteArray("alpha"));
}

TEST_F(CliOutput, DoubleDashLetsANameStartWithADash) {
  ASSERT_TRUE(WriteFile(server.RootPath() + "/pub/-old.txt", "x"));
  ASSERT_TRUE(WriteFile(server.RootPath() + "/pub/-v", "x"));
  // Without "--", "-old.txt" is read as short options, so this is a usage error (64) and the file
  // stays.
  Result r = Run({Address(), "rm", "-old.txt"});
  EXPECT_EQ(r.exitCode, 64) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(server.RootPath() + "/pub/-old.txt"));

  // After "--" both "-old.txt" and "-v" are names. a.txt surviving shows only the named files were
  // removed.
  r = Run({Address(), "-q", "rm", "--", "-old.txt", "-v"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty()) << "-v after -- is a name, not --verbose: " << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(server.RootPath() + "/pub/-old.txt"));
  EXPECT_FALSE(QFileInfo::exists(server.RootPath() + "/pub/-v"));
  EXPECT_TRUE(QFileInfo::exists(server.RootPath() + "/pub/a.txt"));
}

// Without a terminal: errors only by default, the dialogue with -v, only the tool's own error
// lines with -q. Results go to standard output at every level.
TEST_F(CliOutput, StandardErrorCarriesWhatTheLevelAsksFor) {
  Result r = Run({Address(), "ls", "--no-tls"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  EXPECT_TRUE(r.out.endsWith(" a.txt\n")) << r.out.toStdString();

  // ftp:// to a server without TLS: its warning is all there is.
  r = Run({Address(), "ls"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(Lines(r.err),
            QStringList{"! The server does not offer TLS: the connection is not encrypted"});

  r = Run({Address(), "ls", "-v"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.endsWith(" a.txt\n")) << r.out.toStdString();
  // The PASS line is matched exactly as it is written here.
  for (const char* line : {"~ Contacting host", "> USER ", "< 230 ", "> PASS [Objq dlk kto"})
    EXPECT_TRUE(r.err.contains(line)) << line << "\n" << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(PyFtpdServer::Password()));
  EXPECT_FALSE(r.err.contains(kEsc)) << "no colour without a terminal";

  // A failure says why at every level, in one line of its own under -q.
  for (const QStringList& level : {QStringList{"-q"}, QStringList{}}) {
    SCOPED_TRACE(level.join(' ').toStdString());
    r = Run(QStringList{Address(), "mkdir", "no/such/x"} + level);
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("vornalo-ftp: cannot make the folder /pub/no/such/x: 550 "))
        << r.err.toStdString();
    for (const QString& line : Lines(r.err)) {
      // Only the default level may add "! " warning lines, here the TLS warning that comes without
      // --no-tls. Under -q every line is the tool's own.
      EXPECT_TRUE(line.startsWith("vornalo-ftp: ") || (level.isEmpty() && line.startsWith("! ")))
          << line.toStdString();
    }
  }
  // Under -q a failed download gives exactly one line: the remote path and the server's reply.
  r = Run({Address(), "-q", "get", "missing.txt", MakeTempDir("cli-level")->path()});
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_EQ(Lines(r.err), QStringList{"vornalo-ftp: download failed: /pub/missing.txt: 550 No "
                                      "such file or directory."});
}

// The reply of a raw command is its result, so it reaches standard output without -v.
TEST_F(CliOutput, QuoteRepliesOnStandardOutput) {
  Result r = Run({Address(), "--no-tls", "quote", "SITE HELP"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  // A multi-line FTP reply opens with "214-" and closes with a line starting "214 ", so both ends
  // must reach standard output.
  EXPECT_TRUE(r.out.startsWith("214-")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("\n214 ")) << r.out.toStdString();
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

  r = Run({Address(), "--no-tls", "quote", "BOGUS"});
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  // A refused raw command still prints the server's reply as its result, and it also adds an error
  // line and exit status 1.
  EXPECT_TRUE(r.out.startsWith("500 ")) << r.out.toStdString();
  EXPECT_TRUE(r.err.contains("vornalo-ftp: the server refused BOGUS: 500 ")) << r.err.toStdString();
}

TEST_F(CliOutput, ATerminalShowsShortMessagesInColourUnlessAskedNot) {
  // An empty noColor means NO_COLOR is left unset. The three flags give what the terminal output
  // must contain.
  const struct {
    QStringList options;
    QString noColor;
    bool colour;
    bool shortMessages;
    bool dialogue;
  } cases[] = {
      {{}, "", true, true, false},
      {{"-v"}, "", true, true, true},
      {{"-v"}, "1", false, true, true},
      {{"-v", "--color=always"}, "1", true, true, true},
      {{"--color", "never"}, "", false, true, false},
      {{"-q"}, "", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.options.join(' ') + " NO_COLOR=" + c.noColor).toStdString());
    QProcessEnvironment env;
    // Traced through the table: -v alone gives colour, adding NO_COLOR=1 removes it, and adding
    // --color=always as well brings it back. -q shows neither colour nor the short messages.
    if (!c.noColor.isEmpty()) env.insert("NO_COLOR", c.noColor);
    CliOnTerminal cli(QStringList{Address(), "--no-tls", "ls"} + c.options,
                      PyFtpdServer::Password(), env);
    ASSERT_TRUE(cli.Started());
    // On a timeout, what the terminal showed is printed to help find where the run stopped.
    ASSERT_TRUE(cli.WaitForExit(30000)) << cli.Shown().toStdString();
    EXPECT_EQ(cli.ExitCode(), 0) << cli.Shown().toStdString();
    EXPECT_TRUE(cli.Out().endsWith(" a.txt\n"));
    const QString& shown = cli.Shown();
    EXPECT_EQ(HasColour(shown), c.colour) << shown.toStdString();
    EXPECT_EQ(shown.contains("~ Contacting host"), c.shortMessages) << shown.toStdString();
    EXPECT_EQ(shown.contains("> USER "), c.dialogue) << shown.toStdString();
  }
  // Forced colour reaches a pipe too.
  const Result r = Run({Address(), "--no-tls", "ls", "-v", "--color=always"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  // --color=always puts colour into a pipe too, which the terminal cases cannot show.
  EXPECT_TRUE(HasColour(r.err)) << r.err.toStdString();
}

}  // namespace
