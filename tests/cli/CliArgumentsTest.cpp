/*
 * Unit tests for the command-line front end. They cover FTP address parsing and remote path
 * resolution, ParseCliArguments' options, commands and refusals, the colour decision, the timeout
 * range, the --if-exists choice and its effective default, the reply parser and texts of the
 * target-exists prompt, and the failed-file and partial-download report lines. Most tests are
 * tables of cases run in a loop. Each one checks whether a line is accepted, and for a refusal it
 * checks that a message exists or holds an expected part.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "cli/CliArguments.h"
#include "cli/FailedFiles.h"
#include "cli/TargetExistsPrompt.h"
#include "core/ftp/FtpUrl.h"
#include "support/TestPaths.h"

namespace {

// A refused address is checked only for a non-empty error. Accepted ones show the scheme matched
// in any case, %-escapes decoded in user and folder, brackets dropped from an IPv6 host, port 21
// filled in as text, and the trailing slash dropped from a folder except a bare "/".
TEST(FtpUrl, ParsesAddresses) {
  struct Case {
    const char* text;
    bool ok;
    const char *user, *host, *port, *folder;
  } cases[] = {
      {"ftp://ftp.example.com", true, "", "ftp.example.com", "21", ""},
      {"ftp://bob@ftp.example.com:2121/pub/incoming/", true, "bob", "ftp.example.com", "2121",
       "/pub/incoming"},
      {"FTP://me%40corp@127.0.0.1/a%20b", true, "me@corp", "127.0.0.1", "21", "/a b"},
      {"ftp://[::1]:21/", true, "", "::1", "21", "/"},
      {"http://example.com", false, "", "", "", ""},
      {"ftp://", false, "", "", "", ""},
      {"ftp://host:0", false, "", "", "", ""},
      {"ftp://host:70000", false, "", "", "", ""},
      {"ftp://host:-1", false, "", "", "", ""},
      {"ftp://host:x", false, "", "", "", ""},
      {"ftp://bob:pw@host", false, "", "", "", ""},  // no passwords on the command line
      {"ftp://@host", false, "", "", "", ""},
  };
  for (const Case& c : cases) {
    TFtpUrl url;
    QString error;
    // ASSERT ends the whole test at the first wrong acceptance, since comparing fields of a failed
    // parse would mean nothing.
    ASSERT_EQ(TFtpUrl::Parse(c.text, url, &error), c.ok) << c.text << " " << error.toStdString();
    if (!c.ok) {
      EXPECT_FALSE(error.isEmpty()) << c.text;
      continue;
    }
    EXPECT_EQ(url.User, c.user) << c.text;
    EXPECT_EQ(url.Host, c.host) << c.text;
    EXPECT_EQ(url.Port, c.port) << c.text;
    EXPECT_EQ(url.Folder, c.folder) << c.text;
  }
}

// An absolute name replaces the folder. ".." cannot climb above the root ("/" with "../../x" gives
// "/x"). "." and a trailing slash vanish, and an empty folder counts as the root.
TEST(FtpUrl, ResolvesRemoteNames) {
  EXPECT_EQ(ResolveRemotePath("/pub", "a.txt"), "/pub/a.txt");
  EXPECT_EQ(ResolveRemotePath("/pub", "/etc/x"), "/etc/x");
  EXPECT_EQ(ResolveRemotePath("/pub/sub", "../b"), "/pub/b");
  EXPECT_EQ(ResolveRemotePath("/", "../../x"), "/x");
  EXPECT_EQ(ResolveRemotePath("", "x/./y/"), "/x/y");
  EXPECT_EQ(RemoteParent("/pub/a"), "/pub");
  // The parent of a top-level entry is the root itself, never an empty string.
  EXPECT_EQ(RemoteParent("/a"), "/");
  EXPECT_EQ(RemoteBaseName("/pub/a"), "a");
}

// One line mixes options before the address with a command and its own flag. The SOCKS5 value is
// split at the colon into host and port texts, and -R after chmod sets Recursive and is kept out
// of Args.
TEST(CliArguments, OptionsCommandsAndErrors) {
  TCliArguments args;
  QString error;
  ASSERT_TRUE(ParseCliArguments({"--active", "--type", "ascii", "--resume", "--retries", "5",
                                 "--delay", "0", "--socks5", "127.0.0.1:1080", "--socks-user", "u",
                                 "--quiet", "ftp://h/p", "chmod", "-R", "644", "a", "b"},
                                args, &error))
      << error.toStdString();
  EXPECT_TRUE(args.Active);
  EXPECT_EQ(args.Type, ftpTypeASCII);
  EXPECT_TRUE(args.Resume);
  EXPECT_EQ(args.Retries, 5);
  EXPECT_EQ(args.Delay, 0);
  EXPECT_EQ(args.Socks, ftpSocks5);
  EXPECT_EQ(args.SocksHost, "127.0.0.1");
  EXPECT_EQ(args.SocksPort, "1080");
  EXPECT_EQ(args.SocksUser, "u");
  EXPECT_EQ(args.Verbosity, TCliVerbosity::Quiet);
  EXPECT_EQ(args.Command, "chmod");
  EXPECT_TRUE(args.Recursive);
  EXPECT_EQ(args.Args, QStringList({"644", "a", "b"}));

  // Every line here must be refused with a message. The reasons are: nothing at all, an address
  // with no command, an unknown command, wrong argument counts for get, rename, pwd and chmod -R,
  // a bad --type or --retries value, a SOCKS value without a port, a proxy port out of range, two
  // proxy kinds at once, an unknown option, and an option missing its value.
  const QStringList bad[] = {
      {},
      {"ftp://h"},
      {"ftp://h", "frobnicate"},
      {"ftp://h", "get", "only-one"},
      {"ftp://h", "rename", "a"},
      {"ftp://h", "pwd", "extra"},
      {"ftp://h", "chmod", "-R", "644"},
      {"--type", "ebcdic", "ftp://h", "pwd"},
      {"--retries", "many", "ftp://h", "pwd"},
      {"--socks5", "nohostport", "ftp://h", "pwd"},
      {"--ftp-proxy", "p:99999", "ftp://h", "pwd"},
      {"--ftp-proxy", "p", "--socks4", "s:1", "ftp://h", "pwd"},
      {"--bogus", "ftp://h", "pwd"},
      {"--type"},
  };
  for (const QStringList& line : bad) {
    TCliArguments ignored;
    error.clear();
    EXPECT_FALSE(ParseCliArguments(line, ignored, &error)) << line.join(' ').toStdString();
    EXPECT_FALSE(error.isEmpty()) << line.join(' ').toStdString();
  }
  TCliArguments help;
  // --help is accepted alone, with no address or command.
  EXPECT_TRUE(ParseCliArguments({"--help"}, help, &error));
  EXPECT_TRUE(CliUsage().contains("--timeout SECONDS"));
  EXPECT_TRUE(help.Help);
  TCliArguments proxy;
  // A proxy given without a port gets "21".
  ASSERT_TRUE(
      ParseCliArguments({"--ftp-proxy", "proxy.example.com", "ftp://h", "pwd"}, proxy, &error));
  EXPECT_EQ(proxy.FtpProxyPort, "21");
}

// Options anywhere before "--", names after it; every refusal says what is wrong.
TEST(CliArguments, OptionsGoAnywhereAndDoubleDashEndsThem) {
  using V = TCliVerbosity;
  // Each case gives the line, a part of the expected error or nullptr when the line must pass, and
  // the command, arguments and verbosity expected on success.
  const struct {
    QStringList line;
    const char* error;  // nullptr: accepted
    QString command;
    QStringList args;
    V verbosity;
  } cases[] = {
      {{"ftp://h", "ls", "--quiet"}, nullptr, "ls", {}, V::Quiet},
      {{"ftp://h", "--verbose", "ls", "/pub"}, nullptr, "ls", {"/pub"}, V::Verbose},
      {{"ftp://h", "get", "a", "-v", "."}, nullptr, "get", {"a", "."}, V::Verbose},
      {{"ftp://h", "rm", "--", "-old.txt", "--quiet"},
       nullptr,
       "rm",
       {"-old.txt", "--quiet"},
       V::Normal},
      {{"-q", "ftp://h", "rm", "--", "--", "-x"}, nullptr, "rm", {"--", "-x"}, V::Quiet},
      {{"ftp://h", "put", "-", "up"}, nullptr, "put", {"-", "up"}, V::Normal},
      {{"ftp://h", "chmod", "644", "a", "-R"}, nullptr, "chmod", {"644", "a"}, V::Normal},
      {{"ftp://h", "ls", "-x"}, "unknown option -x (see --help)", "", {}, V::Normal},
      {{"-qx", "ftp://h", "ls"}, "unknown option -x (see --help)", "", {}, V::Normal},
      {{"ftp://h", "ls", "--colour=never"},
       "unknown option --colour (see --help)",
       "",
       {},
       V::Normal},
      {{"ftp://h", "ls", "--timeout"}, "--timeout needs a whole number", "", {}, V::Normal},
      {{"ftp://h", "ls", "--active=yes"}, "--active takes no value", "", {}, V::Normal},
      {{"-q", "ftp://h", "ls", "-v"},
       "use either --quiet or --verbose, not both",
       "",
       {},
       V::Normal},
      {{"--color", "sometimes", "ftp://h", "ls"},
       "--color needs auto, always or never",
       "",
       {},
       V::Normal},
      {{"ftp://h", "ls", "-R"}, "-R works with chmod only", "", {}, V::Normal},
      {{"ftp://h", "ls", "a", "b"}, "wrong number of arguments for ls", "", {}, V::Normal},
      {{"ftp://h", "rm", "--", "-R"}, nullptr, "rm", {"-R"}, V::Normal},
      {{"ftp://h", "--", "ls", "-q"}, nullptr, "ls", {"-q"}, V::Normal},
      {{"ftp://h", "--", "-q", "ls"}, "unknown command \"-q\"", "", {}, V::Normal},
      {{"--", "-h"}, "", "", {}, V::Normal},  // an address that is none: its own message
      // rm's -r and --dry-run, standard input and output, batch files.
      {{"ftp://h", "rm", "d", "-r", "--dry-run"}, nullptr, "rm", {"d"}, V::Normal},
      {{"ftp://h", "rm", "--dry-run", "d"},
       "--dry-run works with rm -r and mirror only",
       "",
       {},
       V::Normal},
      {{"ftp://h", "ls", "-r"}, "-r works with rm only", "", {}, V::Normal},
      {{"ftp://h", "rm", "--", "-r"}, nullptr, "rm", {"-r"}, V::Normal},
      {{"ftp://h", "get", "a", "-"}, nullptr, "get", {"a", "-"}, V::Normal},
      {{"ftp://h", "get", "a", "b", "-"},
       "get to standard output takes one file",
       "",
       {},
       V::Normal},
      {{"ftp://h", "put", "-", "x"}, nullptr, "put", {"-", "x"}, V::Normal},
      {{"ftp://h", "put", "a", "-", "d"}, "put - NAME", "", {}, V::Normal},
      {{"ftp://h", "put", "-", "a", "d"}, "put - NAME", "", {}, V::Normal},
      {{"--parallel", "2", "ftp://h", "get", "a", "-"},
       "standard input or output",
       "",
       {},
       V::Normal},
      {{"ftp://h", "cd", "x"}, "cd works in batch files only", "", {}, V::Normal},
      {{"ftp://h", "-b", "f", "ls"}, "give no command beside it", "", {}, V::Normal},
      {{"-b", "f", "ftp://h"}, nullptr, "", {}, V::Normal},
      {{"-b", "f", "--parallel", "2", "ftp://h"},
       "--parallel does not work with -b",
       "",
       {},
       V::Normal},
      {{"-b", "f", "-r", "ftp://h"}, "go on the lines of the batch file", "", {}, V::Normal},
      {{"ftp://h", "-b"}, "-b needs a FILE", "", {}, V::Normal},
      {{"ftp://h", "pwd", "--netrc-file"}, "--netrc-file needs a FILE", "", {}, V::Normal},
  };
  // SCOPED_TRACE adds the whole line to any failure inside this iteration.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.join(' ').toStdString());
    TCliArguments args;
    QString error;
    const bool ok = ParseCliArguments(c.line, args, &error);
    ASSERT_EQ(ok, c.error == nullptr) << error.toStdString();
    if (!ok) {
      EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
      EXPECT_FALSE(error.isEmpty());
      continue;
    }
    EXPECT_FALSE(args.Help);
    EXPECT_EQ(args.Command, c.command);
    EXPECT_EQ(args.Args, c.args);
    EXPECT_EQ(args.Verbosity, c.verbosity);
  }
  // Help and version win wherever they stand, even beside what is incomplete.
  for (const QStringList& line :
       {QStringList{"-h"}, {"ftp://h", "ls", "--help"}, {"ftp://h", "-V"}, {"--version"}}) {
    TCliArguments args;
    QString error;
    ASSERT_TRUE(ParseCliArguments(line, args, &error)) << error.toStdString();
    EXPECT_TRUE(args.Help || args.Version);
  }
  // The last SOCKS server given counts, as it did when options came in order.
  TCliArguments socks;
  QString error;
  // The later --socks4, even after the command, replaces the earlier --socks5. --color also takes
  // its value after "=".
  ASSERT_TRUE(ParseCliArguments(
      {"--socks5", "a:1", "ftp://h", "pwd", "--socks4", "b:2", "--color=never"}, socks, &error))
      << error.toStdString();
  EXPECT_EQ(socks.Socks, ftpSocks4);
  EXPECT_EQ(socks.SocksHost, "b");
  EXPECT_EQ(socks.Color, TCliColor::Never);
}

// UseColor takes the choice, whether output is a terminal, and a third text. Auto colours only a
// terminal, and only while the third text is empty. Always ignores both the terminal and the text,
// and Never always refuses.
TEST(CliArguments, ColourOnlyWhereWantedAndNoColorIsHonouredUnlessForced) {
  const struct {
    TCliColor choice;
    bool terminal;
    const char* noColor;
    bool expected;
  } cases[] = {
      {TCliColor::Auto, true, "", true},   {TCliColor::Auto, true, "1", false},
      {TCliColor::Auto, false, "", false}, {TCliColor::Always, false, "1", true},
      {TCliColor::Never, true, "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UseColor(c.choice, c.terminal, QString::fromUtf8(c.noColor)), c.expected)
        << int(c.choice) << c.terminal << c.noColor;
  }
}

// Without the option Timeout is 30. Accepted values run from 0 to 86400 inclusive, and leading
// zeros are allowed ("007" is 7). A sign, a space, a fraction, an empty text, a word and a number
// too large are each refused with an error naming --timeout.
TEST(CliArguments, TimeoutIsAWholeNumberOfSecondsUpToADay) {
  TCliArguments defaults;
  QString error;
  ASSERT_TRUE(ParseCliArguments({"ftp://h", "pwd"}, defaults, &error));
  EXPECT_EQ(defaults.Timeout, 30);
  const struct {
    const char* value;
    int expected;  // -1: a usage error
  } cases[] = {{"0", 0},   {"1", 1},    {"86400", 86400}, {"007", 7},     {"86401", -1},
               {"-1", -1}, {"1.5", -1}, {"", -1},         {"thirty", -1}, {"99999999999", -1},
               {"+5", -1}, {" 5", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    TCliArguments args;
    error.clear();
    const bool ok = ParseCliArguments({"--timeout", c.value, "ftp://h", "pwd"}, args, &error);
    EXPECT_EQ(ok, c.expected >= 0) << error.toStdString();
    if (ok) {
      EXPECT_EQ(args.Timeout, c.expected);
    } else {
      EXPECT_TRUE(error.contains("--timeout")) << error.toStdString();
    }
  }
  TCliArguments missing;
  EXPECT_FALSE(ParseCliArguments({"--timeout"}, missing, &error));
  EXPECT_TRUE(error.contains("--timeout")) << error.toStdString();
}

// Each choice word maps to one choice. --resume is the same as "--if-exists resume" and may be
// combined with it in either order, but it is refused beside any other choice. "cancel" is not a
// word here even though the dialog has a Cancel button.
TEST(CliArguments, IfExistsTakesTheChoiceWordsAndResumeIsOneOfThem) {
  using C = TTargetExistsChoice;
  const struct {
    QStringList options;
    std::optional<C> expected;  // nullopt: a usage error
  } cases[] = {
      {{"--if-exists", "ask"}, C::Ask},
      {{"--if-exists", "overwrite"}, C::Overwrite},
      {{"--if-exists", "newer"}, C::OverwriteIfNewer},
      {{"--if-exists", "different"}, C::OverwriteIfSizeDiffers},
      {{"--if-exists", "resume"}, C::Resume},
      {{"--if-exists", "rename"}, C::Rename},
      {{"--if-exists", "skip"}, C::Skip},
      {{"--if-exists", "fail"}, C::Fail},
      {{"--resume"}, C::Resume},
      {{"--resume", "--if-exists", "resume"}, C::Resume},
      {{"--if-exists", "resume", "--resume"}, C::Resume},
      {{"--resume", "--if-exists", "overwrite"}, std::nullopt},
      {{"--if-exists", "skip", "--resume"}, std::nullopt},
      {{"--if-exists", "cancel"}, std::nullopt},
      {{"--if-exists", "clobber"}, std::nullopt},
      {{"--if-exists", ""}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.join(' ').toStdString());
    TCliArguments args;
    QString error;
    const bool ok =
        ParseCliArguments(c.options + QStringList{"ftp://h", "get", "a", "."}, args, &error);
    ASSERT_EQ(ok, c.expected.has_value()) << error.toStdString();
    if (ok) {
      // An explicit choice ignores EffectiveIfExists' second argument, so both values must give
      // the same result.
      EXPECT_EQ(EffectiveIfExists(args, true), *c.expected);
      EXPECT_EQ(EffectiveIfExists(args, false), *c.expected);
    } else {
      EXPECT_TRUE(error.contains("--if-exists")) << error.toStdString();
    }
  }
  TCliArguments missing;
  QString error;
  // --if-exists with no value is refused.
  EXPECT_FALSE(ParseCliArguments({"--if-exists"}, missing, &error));
  // Unset: ask when someone can answer, fail otherwise; never a silent overwrite.
  TCliArguments plain;
  ASSERT_TRUE(ParseCliArguments({"ftp://h", "get", "a", "."}, plain, &error));
  // With no choice given, the second argument decides: Ask when it is true, Fail when it is false.
  EXPECT_EQ(EffectiveIfExists(plain, true), C::Ask);
  EXPECT_EQ(EffectiveIfExists(plain, false), C::Fail);
  EXPECT_TRUE(CliUsage().contains("--if-exists CHOICE"));
}

// An empty or blank reply is Skip, matching the dialog's default button. A lower-case key or word
// applies once, and a capital key or a trailing "all" in any case applies to all. "e" is Rename
// because "r" is Resume. Resume is refused when it cannot work. Extra words, partial words,
// unknown keys and control characters give nullopt, which means the question is asked again.
TEST(TargetExistsPrompt, RepliesAreKeysOrWordsAndCapitalsMeanAll) {
  using C = TTargetExistsChoice;
  const struct {
    const char* reply;
    bool canResume;
    std::optional<C> choice;  // nullopt: not an answer, asked again
    bool all;
  } cases[] = {
      {"", true, C::Skip, false},
      {"   ", true, C::Skip, false},
      {"o", true, C::Overwrite, false},
      {"O", true, C::Overwrite, true},
      {"overwrite", true, C::Overwrite, false},
      {"Overwrite all", true, C::Overwrite, true},
      {" n ", true, C::OverwriteIfNewer, false},
      {"N", true, C::OverwriteIfNewer, true},
      {"d", true, C::OverwriteIfSizeDiffers, false},
      {"different ALL", true, C::OverwriteIfSizeDiffers, true},
      {"r", true, C::Resume, false},
      {"R", true, C::Resume, true},
      {"r", false, std::nullopt, false},
      {"resume", false, std::nullopt, false},
      {"e", true, C::Rename, false},
      {"rename all", true, C::Rename, true},
      {"s", true, C::Skip, false},
      {"S", true, C::Skip, true},
      {"c", true, C::Cancel, false},
      {"cancel", true, C::Cancel, false},
      {"x", true, std::nullopt, false},
      {"ov", true, std::nullopt, false},
      {"o all please", true, std::nullopt, false},
      {"o some", true, std::nullopt, false},
      {"y", true, std::nullopt, false},
      {"fail", true, std::nullopt, false},
      {"o\x01", true, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const auto answer = ParseTargetExistsReply(QString::fromUtf8(c.reply), c.canResume);
    ASSERT_EQ(answer.has_value(), c.choice.has_value());
    if (!answer) continue;
    EXPECT_EQ(answer->Choice, *c.choice);
    EXPECT_EQ(answer->ApplyToAll, c.all);
  }
}

TEST(TargetExistsPrompt, QuestionShowsBothSidesAndTheFailureNamesTheOption) {
  TTargetExistsQuestion question;
  question.Source = "/pub/a.txt";
  question.Target = "/home/u/a.txt";
  question.TargetFacts.Size = 12;
  // The time is built as local time and stored as UTC, so the expected "10:00" holds in any time
  // zone only if the prompt converts back to local time.
  question.TargetFacts.Modified =
      QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::LocalTime).toUTC();
  question.SourceFacts.Size = 40;
  const QString prompt = TargetExistsPromptText(question);
  // A target that is not remote is called a local file, and its facts follow in brackets.
  EXPECT_TRUE(prompt.startsWith("local file /home/u/a.txt exists (12 bytes, 2026-12-01 10:00)"))
      << prompt.toStdString();
  // The source has no time, so its facts say "time unknown".
  EXPECT_TRUE(prompt.contains("40 bytes, time unknown")) << prompt.toStdString();
  EXPECT_TRUE(prompt.contains("[r]esume")) << prompt.toStdString();
  // The prompt ends with Skip in brackets and a space, ready for the reply.
  EXPECT_TRUE(prompt.endsWith("[s] ")) << prompt.toStdString();
  question.CanResume = false;
  // Without CanResume the resume key is not offered.
  EXPECT_FALSE(TargetExistsPromptText(question).contains("[r]esume"));

  question.TargetIsRemote = true;
  question.Target = "/up/a.txt";
  const QString fail = TargetExistsFailText(question);
  // A remote target is called a remote file, and the failure text lists the --if-exists words to
  // choose from.
  EXPECT_TRUE(fail.startsWith("remote file /up/a.txt exists")) << fail.toStdString();
  EXPECT_TRUE(fail.contains("--if-exists overwrite|")) << fail.toStdString();
}

// Lines take the form "<what> failed: <path>: <reason>". A reason starting with "! <same path>: "
// loses that prefix so the path appears once. A blank reason drops the last part. A reason
// starting with a different path, even one that shares a prefix, is kept whole.
TEST(CliFailedFiles, LinesNameFileAndReasonOnce) {
  const struct {
    const char *what, *path, *reason, *expected;
  } cases[] = {
      {"download", "/multi/b/c.bin", "transfer incomplete: 59 of 1048576 bytes",
       "download failed: /multi/b/c.bin: transfer incomplete: 59 of 1048576 bytes"},
      {"download", "/multi/b/c.bin", "! /multi/b/c.bin: 550 Failed to open file.",
       "download failed: /multi/b/c.bin: 550 Failed to open file."},
      {"upload", "/home/u/x", "  ", "upload failed: /home/u/x"},
      {"upload", "/home/u/x", "/home/u/xy: other", "upload failed: /home/u/x: /home/u/xy: other"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailedFileLine(c.what, c.path, c.reason), QString(c.expected));
  }
}

// Only non-empty ".part" files changed since the given time are listed, in name order. Subfolders
// are searched only when the second argument is true, and a missing folder gives an empty list.
TEST(CliFailedFiles, PartialDownloadsAreTheNonEmptyPartFilesOfThisRun) {
  auto dir = testsupport::MakeTempDir("cli-part");
  const QDir root(dir->path());
  ASSERT_TRUE(testsupport::WriteFile(root.filePath("big.bin.part"), "abc"));
  // A name starting with a dot still counts.
  ASSERT_TRUE(testsupport::WriteFile(root.filePath(".0123abcd.part"), "abc"));  // long name
  ASSERT_TRUE(testsupport::WriteFile(root.filePath("empty.part"), ""));
  ASSERT_TRUE(testsupport::WriteFile(root.filePath("old.part"), "abc"));
  ASSERT_TRUE(testsupport::WriteFile(root.filePath("done.bin"), "abc"));
  ASSERT_TRUE(testsupport::WriteFile(root.filePath("sub/deep.part"), "abc"));
  {
    QFile old(root.filePath("old.part"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // Back-dating the file puts it before `since`, so it must be left out although it is
    // non-empty.
    ASSERT_TRUE(old.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC),
                                QFileDevice::FileModificationTime));
  }
  // `since` is a minute ago, so the files just written count as this run's.
  const QDateTime since = QDateTime::currentDateTimeUtc().addSecs(-60);
  EXPECT_EQ(PartialDownloads(root.path(), false, since),
            QStringList({root.filePath(".0123abcd.part"), root.filePath("big.bin.part")}));
  EXPECT_EQ(PartialDownloads(root.path(), true, since),
            QStringList({root.filePath(".0123abcd.part"), root.filePath("big.bin.part"),
                         root.filePath("sub/deep.part")}));
  EXPECT_TRUE(PartialDownloads(root.filePath("missing"), true, since).isEmpty());
  EXPECT_EQ(PartialDownloadLine("/d/big.bin.part"), "partial download kept: /d/big.bin.part");
}

}  // namespace
