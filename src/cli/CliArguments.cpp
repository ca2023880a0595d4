/*
 * Turns the tool's command line into a TCliArguments. A QCommandLineParser learns the value
 * options and switches, and ParseCliArguments reads and range-checks each option and refuses
 * contradicting ones. It then takes the address (or --site) and the command with its arguments.
 * CheckCliCommand validates a command against the table of argument counts and command-only
 * switches; passing inBatch true is the only way cd and lcd get through. Each argument that a
 * server would receive is checked with LineBreakReason before anything connects, and a
 * per-argument role names it in the refusal.
 */
#include "cli/CliArguments.h"

#include <QCommandLineParser>
#include <QHash>

#include "core/common/ControlChars.h"
#include "core/common/StringHelpers.h"
#include "core/ftp/CertificateInfo.h"

namespace {

// The least number of arguments each command takes; -1 as maximum means no limit.
struct CommandShape {
  int min;
  int max;
};

// Built once on first call and looked up by CheckCliCommand, so a word missing here is refused as
// an unknown command; for example rename has {2, 2}, so both "rename a" and "rename a b c" fail
// the count check.
const QHash<QString, CommandShape>& Commands() {
  static const QHash<QString, CommandShape> commands{
      {QStringLiteral("ls"), {0, 1}},     {QStringLiteral("get"), {2, -1}},
      {QStringLiteral("put"), {2, -1}},   {QStringLiteral("rm"), {1, -1}},
      {QStringLiteral("mkdir"), {1, 1}},  {QStringLiteral("rename"), {2, 2}},
      {QStringLiteral("mv"), {2, -1}},    {QStringLiteral("chmod"), {2, -1}},
      {QStringLiteral("upper"), {1, -1}}, {QStringLiteral("lower"), {1, -1}},
      {QStringLiteral("quote"), {1, 1}},  {QStringLiteral("pwd"), {0, 0}},
      {QStringLiteral("copy"), {2, -1}},  {QStringLiteral("cd"), {1, 1}},
      {QStringLiteral("mirror"), {2, 2}}, {QStringLiteral("lcd"), {1, 1}},
  };
  return commands;
}

// Splits at the last colon: "proxy.local:3128" gives host proxy.local and port 3128, and text with
// no colon takes defaultPort, so an empty defaultPort then fails. host and port are written even
// when false is returned.
bool SplitHostPort(const QString& text, const QString& defaultPort, QString& host, QString& port,
                   QString* error) {
  const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
  host = colon < 0 ? text : text.left(colon);
  port = colon < 0 ? defaultPort : text.mid(colon + 1);
  bool ok = false;
  // ok is false when the digits do not fit an int, as in "99999999999", so such a port is refused
  // here instead of being read as some other number.
  const int number = port.toInt(&ok);
  // A proxy's host goes into its login line (USER user@host for some, SOCKS requests).
  if (host.isEmpty() || !LineBreakReason(host).isEmpty() || !IsNumber(port) || !ok || number < 1 ||
      number > 65535) {
    // This message may be replaced: ParseCliArguments calls fail with the option's Needs text,
    // which overwrites *error.
    if (error) *error = QStringLiteral("\"%1\" is not HOST:PORT").arg(text);
    return false;
  }
  return true;
}

// What each argument of `command` is, for the message that refuses it; empty for an argument
// that never reaches a server (get's local folder).
QString ArgumentRole(const QString& command, const QStringList& args, qsizetype index) {
  // For get, put, mv and copy the last argument is the target, which plays a different part from
  // the sources before it.
  const bool last = index == args.size() - 1;
  if (command == QLatin1String("ls") || command == QLatin1String("mkdir") ||
      command == QLatin1String("cd"))
    return QStringLiteral("the folder name");
  // lcd names a local folder, so none of its arguments is checked.
  if (command == QLatin1String("lcd")) return QString();
  if (command == QLatin1String("get")) return last ? QString() : QStringLiteral("the remote name");
  // put from standard input ("put - NAME"): only the last argument, the remote name, is sent, and
  // the "-" gets no role.
  if (command == QLatin1String("put") && IsStandardStream(args.first()))
    return last ? QStringLiteral("the remote name") : QString();
  // Ordinary put: the sources are local names, checked only by the part SentText keeps, and the
  // last argument is the remote folder.
  if (command == QLatin1String("put"))
    return last ? QStringLiteral("the remote folder name") : QStringLiteral("the local name");
  if (command == QLatin1String("rename"))
    return index == 0 ? QStringLiteral("the old name") : QStringLiteral("the new name");
  if (command == QLatin1String("mv"))
    return last ? QStringLiteral("the target folder name") : QStringLiteral("the name");
  if (command == QLatin1String("chmod"))
    return index == 0 ? QStringLiteral("the mode") : QStringLiteral("the name");
  if (command == QLatin1String("quote")) return QStringLiteral("the command");
  if (command == QLatin1String("copy"))
    return last ? QString() : QStringLiteral("the name");  // the address is checked as one
  // mirror's second argument is the local folder and is not checked.
  if (command == QLatin1String("mirror"))
    return index == 0 ? QStringLiteral("the remote folder name") : QString();
  // rm, upper and lower come through to here, so each of their arguments counts as a remote name.
  return QStringLiteral("the name");
}

// The text of the argument that reaches a server: put sends a local file's own name only.
QString SentText(const QString& command, const QString& role, const QString& arg) {
  // Example: "dir/sub/" loses its one trailing slash to become "dir/sub", and mid after the last
  // "/" gives "sub". With no "/", lastIndexOf is -1 and mid(0) keeps the whole name.
  if (command == QLatin1String("put") && role == QLatin1String("the local name")) {
    const QString trimmed = arg.endsWith(QLatin1Char('/')) ? arg.chopped(1) : arg;
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
  }
  return arg;
}

}  // namespace

// Scans the arguments in order and returns the first refusal, or an empty string when none of the
// sent texts has a reason. The check uses the sent text and the message quotes the typed argument
// with EscapedControls, so "put a<LF>b/c dir" passes because only "c" is sent.
QString CommandArgumentProblem(const QString& command, const QStringList& args) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString role = ArgumentRole(command, args, i);
    // An empty role marks an argument that stays local.
    if (role.isEmpty()) continue;
    const QString reason = LineBreakReason(SentText(command, role, args.at(i)));
    if (reason.isEmpty()) continue;
    return QStringLiteral("%1 \"%2\" cannot be used: %3")
        .arg(role, EscapedControls(args.at(i)), reason);
  }
  return QString();
}

namespace {

// The options that take a value, with what the message says they need.
struct ValueOption {
  const char* name;
  const char* needs;
};

// One list both registers the value options (AddOptions) and supplies their messages (Needs), so
// an option added here is parsed and explained together.
constexpr ValueOption kValueOptions[] = {
    {"if-exists",
     "--if-exists needs ask, overwrite, newer, different, resume, rename, skip or fail"},
    {"trust-fingerprint", "--trust-fingerprint needs SHA256: and 64 hex digits"},
    {"trust-host-key",
     "--trust-host-key needs SHA256: and the 43 base64 characters ssh-keygen -l shows"},
    {"site", "--site needs FOLDER/SITE as the site book shows it"},
    {"type", "--type needs ascii, binary or auto"},
    {"retries", "--retries needs a whole number"},
    {"delay", "--delay needs a whole number"},
    {"timeout", "--timeout needs a whole number of seconds from 0 to 86400"},
    {"parallel", "--parallel needs a number from 1 to 16"},
    {"ftp-proxy", "--ftp-proxy needs HOST[:PORT]"},
    {"socks4", "--socks4 needs HOST:PORT"},
    {"socks4a", "--socks4a needs HOST:PORT"},
    {"socks5", "--socks5 needs HOST:PORT"},
    {"socks-user", "--socks-user needs a name"},
    {"socks-password", "--socks-password needs a password"},
    {"color", "--color needs auto, always or never"},
    {"batch", "-b needs a FILE of commands, or - for standard input"},
    {"netrc-file", "--netrc-file needs a FILE"},
    {"include", "--include needs a MASK (mirror)"},
    {"exclude", "--exclude needs a MASK (mirror)"},
};

// Linear lookup by long name. An empty result means the name is no value option, which ParseError
// uses to tell a switch given "=value" from a real value option.
QString Needs(const QString& name) {
  for (const ValueOption& option : kValueOptions) {
    if (name == QLatin1String(option.name)) return QString::fromLatin1(option.needs);
  }
  return QString();
}

void AddOptions(QCommandLineParser& parser) {
  for (const ValueOption& option : kValueOptions) {
    QStringList names{QString::fromLatin1(option.name)};
    // Only batch gets a short alias, making the names {b, batch}.
    if (names.first() == QLatin1String("batch")) names.prepend(QStringLiteral("b"));
    // The description stays empty because CliUsage writes the help; the value name makes the
    // parser require a value.
    parser.addOption(QCommandLineOption(names, QString(), QStringLiteral("value")));
  }
  // Switches take no value. An entry with two names is one switch with a short and a long name, so
  // isSet answers to either.
  const QStringList switches[] = {
      {QStringLiteral("active")},
      {QStringLiteral("resume")},
      {QStringLiteral("verify")},
      {QStringLiteral("no-tls")},
      {QStringLiteral("list-sites")},
      {QStringLiteral("h"), QStringLiteral("help")},
      {QStringLiteral("V"), QStringLiteral("version")},
      {QStringLiteral("q"), QStringLiteral("quiet")},
      {QStringLiteral("v"), QStringLiteral("verbose")},
      {QStringLiteral("R")},  // chmod's
      {QStringLiteral("r")},  // rm's
      {QStringLiteral("dry-run")},
      {QStringLiteral("l")},  // ls's
      {QStringLiteral("1")},
      {QStringLiteral("json")},
      {QStringLiteral("reverse")},  // mirror's
      {QStringLiteral("delete")},
      {QStringLiteral("only-newer")},
      {QStringLiteral("size-only")},
  };
  for (const QStringList& names : switches) parser.addOption(QCommandLineOption(names));
}

// The arguments QCommandLineParser reads as options: those before "--".
QStringList OptionPart(const QStringList& arguments) {
  // With no "--", indexOf is -1 and all arguments are kept; otherwise only those before it are
  // kept, so words after "--" are never named as options.
  const qsizetype end = arguments.indexOf(QStringLiteral("--"));
  return end < 0 ? arguments : arguments.first(end);
}

// Why the parser refused `arguments`, in this tool's words.
QString ParseError(const QCommandLineParser& parser, const QStringList& arguments) {
  // Unknown options are checked first, then a value option left without a value, then a switch
  // given a value, and the parser's own text last.
  const QStringList unknown = parser.unknownOptionNames();
  const QStringList options = OptionPart(arguments);
  if (!unknown.isEmpty()) {
    // Quote the option as typed ("-x" may have come in "-qx").
    for (const QString& arg : options) {
      // For "--name=value" only the part before "=" is compared and quoted. For a compact group
      // like "-qx", each one-letter unknown name is searched among the letters after the dash.
      if (arg.startsWith(QLatin1String("--"))) {
        if (unknown.contains(arg.mid(2).section(QLatin1Char('='), 0, 0)))
          return QStringLiteral("unknown option %1 (see --help)")
              .arg(arg.section(QLatin1Char('='), 0, 0));
      } else if (arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
        for (const QString& name : unknown) {
          if (name.size() == 1 && arg.mid(1).contains(name))
            return QStringLiteral("unknown option -%1 (see --help)").arg(name);
        }
      }
    }
    // Used when no typed argument matched: a one-letter name gets one dash, a longer name two.
    const QString& name = unknown.first();
    return QStringLiteral("unknown option %1%2 (see --help)")
        .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
  }
  // A value option as the last word has no value.
  if (!arguments.isEmpty() && arguments.last().startsWith(QLatin1String("--"))) {
    // Example: arguments ending in "--timeout" return the timeout message. A trailing switch has
    // empty Needs and falls through.
    const QString needs = Needs(arguments.last().mid(2));
    if (!needs.isEmpty()) return needs;
  }
  // -b is the only short value option, so it is matched by its exact spelling.
  if (!arguments.isEmpty() && arguments.last() == QLatin1String("-b"))
    return Needs(QStringLiteral("batch"));
  for (const QString& arg : options) {
    const qsizetype assign = arg.indexOf(QLatin1Char('='));
    // assign > 2 requires at least one name character after "--", and empty Needs means the name
    // takes no value; "--verify=yes" gives "--verify takes no value".
    if (arg.startsWith(QLatin1String("--")) && assign > 2 &&
        Needs(arg.mid(2, assign - 2)).isEmpty())
      return QStringLiteral("%1 takes no value").arg(arg.left(assign));
  }
  // Any other failure keeps the parser's own message.
  return parser.errorText();
}

}  // namespace

// Fills out from the arguments, which come without the program name. At the first problem it
// returns false with the reason in *error, and out may then be partly filled. Help and version
// return true before any other option is read.
bool ParseCliArguments(const QStringList& arguments, TCliArguments& out, QString* error) {
  // error may be null. The lambda returns false so that each check can end with return fail(...).
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  QCommandLineParser parser;
  // In compacted mode "-qv" is read as -q and -v, so a long option needs two dashes.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
  AddOptions(parser);
  // The parser expects the program's name first.
  if (!parser.parse(QStringList{QStringLiteral("vornalo-ftp")} + arguments))
    return fail(ParseError(parser, arguments));
  const auto isSet = [&parser](const char* name) {
    return parser.isSet(QString::fromLatin1(name));
  };
  // parser.value returns the last value given when an option is repeated.
  const auto value = [&parser](const char* name) {
    return parser.value(QString::fromLatin1(name));
  };
  out.Help = isSet("help");
  out.Version = isSet("version");
  // No other option is validated when help or version is asked for, so a bad value beside --help
  // does not fail.
  if (out.Help || out.Version) return true;

  out.Active = isSet("active");
  out.Resume = isSet("resume");
  out.Verify = isSet("verify");
  out.NoTls = isSet("no-tls");
  out.ListSites = isSet("list-sites");
  out.Recursive = isSet("R");
  out.RemoveRecursive = isSet("r");
  out.DryRun = isSet("dry-run");
  out.Mirror.Reverse = isSet("reverse");
  out.Mirror.Delete = isSet("delete");
  out.Mirror.OnlyNewer = isSet("only-newer");
  out.Mirror.SizeOnly = isSet("size-only");
  // values returns each repetition, so several --include or --exclude masks accumulate in order.
  out.Mirror.Include = parser.values(QStringLiteral("include"));
  out.Mirror.Exclude = parser.values(QStringLiteral("exclude"));
  // Adding the three flags as ints catches any two of them given together.
  if (int(isSet("l")) + int(isSet("1")) + int(isSet("json")) > 1)
    return fail(QStringLiteral("use one of -l, -1 and --json"));
  if (isSet("1")) out.ListForm = TCliListForm::Names;
  if (isSet("json")) out.ListForm = TCliListForm::Json;
  // -l writes nothing into out, so its presence is kept here for the checks further down.
  const bool listLong = isSet("l");
  // Both file options refuse an empty value such as "--batch="; the target field is picked by
  // comparing the option's C string.
  for (const char* name : {"batch", "netrc-file"}) {
    if (!isSet(name)) continue;
    const QString file = value(name);
    if (file.isEmpty()) return fail(Needs(QString::fromLatin1(name)));
    (qstrcmp(name, "batch") == 0 ? out.BatchFile : out.NetrcFile) = file;
  }
  if (isSet("quiet") && isSet("verbose"))
    return fail(QStringLiteral("use either --quiet or --verbose, not both"));
  if (isSet("quiet")) out.Verbosity = TCliVerbosity::Quiet;
  if (isSet("verbose")) out.Verbosity = TCliVerbosity::Verbose;
  if (isSet("color")) {
    const QString color = value("color");
    if (color == QLatin1String("auto"))
      out.Color = TCliColor::Auto;
    else if (color == QLatin1String("always"))
      out.Color = TCliColor::Always;
    else if (color == QLatin1String("never"))
      out.Color = TCliColor::Never;
    else
      return fail(QStringLiteral("--color needs auto, always or never, not \"%1\"").arg(color));
  }
  // out.IfExists stays empty for an unknown word, and that empty value is what fails here.
  if (isSet("if-exists")) {
    out.IfExists = TargetExistsChoiceFromWord(value("if-exists"));
    if (!out.IfExists) return fail(Needs(QStringLiteral("if-exists")));
  }
  // Each repetition is normalized and kept, and one bad value fails the whole parse.
  for (const QString& text : parser.values(QStringLiteral("trust-fingerprint"))) {
    const QString fingerprint = TCertificateInfo::NormalizeFingerprint(text);
    if (fingerprint.isEmpty()) return fail(Needs(QStringLiteral("trust-fingerprint")));
    out.TrustFingerprints << fingerprint;
  }
  for (const QString& text : parser.values(QStringLiteral("trust-host-key"))) {
    const QString fingerprint = NormalizeHostKeyFingerprint(text);
    if (fingerprint.isEmpty()) return fail(Needs(QStringLiteral("trust-host-key")));
    out.TrustHostKeys << fingerprint;
  }
  if (isSet("site")) {
    out.Site = value("site");
    if (out.Site.isEmpty()) return fail(Needs(QStringLiteral("site")));
  }
  if (isSet("type")) {
    const QString text = value("type");
    if (text == QLatin1String("ascii"))
      out.Type = ftpTypeASCII;
    else if (text == QLatin1String("binary"))
      out.Type = ftpTypeBinary;
    else if (text == QLatin1String("auto"))
      out.Type = ftpTypeAuto;
    else
      return fail(QStringLiteral("--type needs ascii, binary or auto, not \"%1\"").arg(text));
  }
  for (const char* name : {"retries", "delay"}) {
    if (!isSet(name)) continue;
    const QString text = value(name);
    // At most six digits keeps toInt within int, so the largest accepted value is 999999.
    if (!IsNumber(text) || text.size() > 6) return fail(Needs(QString::fromLatin1(name)));
    (qstrcmp(name, "retries") == 0 ? out.Retries : out.Delay) = text.toInt();
  }
  if (isSet("timeout")) {
    const QString text = value("timeout");
    // The nine-digit limit keeps toInt from overflowing before the 86400 comparison: "90000"
    // fails, and "0" passes.
    if (!IsNumber(text) || text.size() > 9 || text.toInt() > 86400)
      return fail(Needs(QStringLiteral("timeout")));
    out.Timeout = text.toInt();
  }
  if (isSet("parallel")) {
    const QString text = value("parallel");
    // At most two digits, then 1 to 16, so "0" and "17" fail. Later checks treat Parallel > 0 as
    // the option having been given.
    if (!IsNumber(text) || text.size() > 2 || text.toInt() < 1 || text.toInt() > 16)
      return fail(Needs(QStringLiteral("parallel")));
    out.Parallel = text.toInt();
  }
  // Port 21 applies when none is given.
  if (isSet("ftp-proxy") && !SplitHostPort(value("ftp-proxy"), QStringLiteral("21"),
                                           out.FtpProxyHost, out.FtpProxyPort, error)) {
    return fail(Needs(QStringLiteral("ftp-proxy")));
  }
  // The last SOCKS option given counts.
  const QStringList found = parser.optionNames();
  for (auto it = found.crbegin(); it != found.crend(); ++it) {
    const QString& name = *it;
    if (name != QLatin1String("socks4") && name != QLatin1String("socks4a") &&
        name != QLatin1String("socks5")) {
      continue;
    }
    const QString text = parser.value(name);
    // No default port is passed for SOCKS, so the address must carry its own port after a colon.
    if (!text.contains(QLatin1Char(':')) ||
        !SplitHostPort(text, QString(), out.SocksHost, out.SocksPort, error)) {
      return fail(Needs(name));
    }
    out.Socks = name == QLatin1String("socks4")    ? ftpSocks4
                : name == QLatin1String("socks4a") ? ftpSocks4A
                                                   : ftpSocks5;
    break;
  }
  // These are read whether or not a SOCKS option is set; CliProxy copies them only for SOCKS.
  out.SocksUser = value("socks-user");
  out.SocksPassword = value("socks-password");

  // Giving both --resume and --if-exists is allowed only when they agree.
  if (out.Resume && out.IfExists && *out.IfExists != TTargetExistsChoice::Resume) {
    return fail(QStringLiteral("--resume is --if-exists resume; it contradicts --if-exists %1")
                    .arg(TargetExistsChoiceWord(*out.IfExists)));
  }
  if (out.Resume) out.IfExists = TTargetExistsChoice::Resume;
  // Both proxies are set apart from each other here, which is why CliProxy can prefer the FTP
  // proxy without losing a SOCKS choice.
  if (!out.FtpProxyHost.isEmpty() && out.Socks != ftpDirect) {
    return fail(QStringLiteral("use either an FTP proxy or a SOCKS server, not both"));
  }
  const QStringList positional = parser.positionalArguments();
  qsizetype i = 0;
  // --list-sites takes nothing else and returns before any address is parsed.
  if (out.ListSites) {
    if (!positional.isEmpty() || !out.Site.isEmpty())
      return fail(QStringLiteral("--list-sites takes no site, address or command"));
    return true;
  }
  if (!out.Site.isEmpty()) {
    // Commands never hold "://": such an argument is an address given beside the site.
    if (!positional.isEmpty() && positional.first().contains(QLatin1String("://")))
      return fail(QStringLiteral("give either an address or --site, not both"));
  } else {
    // Without --site the first positional word must be the address.
    if (positional.isEmpty()) return fail(QStringLiteral("no address given (see --help)"));
    // On failure whatever Parse wrote through error is returned unchanged.
    if (!TServerUrl::Parse(positional.first(), out.Url, error)) return false;
    // --no-tls is refused for any address whose protocol is not FTP or whose encryption is other
    // than ftpEncryptionIfAvailable.
    if (out.NoTls && (out.Url.Protocol != TRemoteProtocol::Ftp ||
                      out.Url.Encryption != ftpEncryptionIfAvailable))
      return fail(QStringLiteral("--no-tls goes with ftp:// addresses only"));
    // i steps past the address, so the command is the next word; with --site it stays 0 and the
    // first word is the command.
    ++i;
  }
  if (!out.BatchFile.isEmpty()) {
    // In a batch run the commands come from the file, so any word after the address is refused.
    if (i < positional.size()) {
      return fail(QStringLiteral("-b reads the commands from %1; give no command beside it")
                      .arg(out.BatchFile));
    }
    // These switches belong on the lines of the batch file, so on the command line beside -b they
    // are refused.
    if (out.Recursive || out.RemoveRecursive || out.DryRun || listLong ||
        out.ListForm != TCliListForm::Long || out.Mirror.Any()) {
      return fail(
          QStringLiteral("-R, -r, --dry-run, -l, -1, --json and mirror's options go on the lines "
                         "of the batch file"));
    }
    // The queue's carriers log in on their own: no session state to carry from line to line.
    if (out.Parallel > 0) return fail(QStringLiteral("--parallel does not work with -b"));
    return true;
  }
  // out.Command and out.Args are filled only on this path; batch and --list-sites return before
  // reaching it.
  if (i >= positional.size()) return fail(QStringLiteral("no command given (see --help)"));
  out.Command = positional.at(i);
  out.Args = positional.mid(i + 1);
  // -l is checked here because it leaves no mark in out that CheckCliCommand could see; -1 and
  // --json are caught there through ListForm.
  if (listLong && out.Command != QLatin1String("ls"))
    return fail(QStringLiteral("-l, -1 and --json work with ls only"));
  // inBatch false, so cd and lcd are refused on the command line.
  if (!CheckCliCommand(out, false, error)) return false;
  if (out.Parallel > 0 && out.Command != QLatin1String("get") &&
      out.Command != QLatin1String("put") && out.Command != QLatin1String("copy") &&
      out.Command != QLatin1String("mirror")) {
    return fail(QStringLiteral("--parallel works with get, put, copy and mirror only"));
  }
  // contains matches "-" only as a whole argument.
  if (out.Parallel > 0 && (out.Args.contains(QStringLiteral("-")))) {
    return fail(QStringLiteral("--parallel does not work with standard input or output"));
  }
  return true;
}

// Checks one command against the table and the switches stored in out. ParseCliArguments calls it
// with inBatch false. On success for copy it also fills out.DestUrl, which is why out is not
// const.
bool CheckCliCommand(TCliCommand& out, bool inBatch, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  // An unknown command is reported before any switch check, so its message wins over the others.
  const auto shape = Commands().constFind(out.Command);
  if (shape == Commands().constEnd()) {
    return fail(QStringLiteral("unknown command \"%1\" (see --help)").arg(out.Command));
  }
  const auto is = [&out](const char* name) { return out.Command == QLatin1String(name); };
  // cd and lcd change state for the lines after them, so outside a batch they are refused.
  if (!inBatch && (is("cd") || is("lcd")))
    return fail(QStringLiteral("%1 works in batch files only (see -b)").arg(out.Command));
  if (out.Recursive && !is("chmod")) return fail(QStringLiteral("-R works with chmod only"));
  if (out.RemoveRecursive && !is("rm"))
    return fail(QStringLiteral("-r works with rm only (chmod takes -R)"));
  // --dry-run is accepted only with rm -r or with mirror.
  if (out.DryRun && !(is("rm") && out.RemoveRecursive) && !is("mirror"))
    return fail(QStringLiteral("--dry-run works with rm -r and mirror only"));
  if (out.Mirror.Any() && !is("mirror")) {
    return fail(QStringLiteral(
        "--reverse, --delete, --only-newer, --size-only, --include and --exclude work with "
        "mirror only"));
  }
  // -1 and --json change ListForm away from Long, so outside ls they are refused here.
  if (out.ListForm != TCliListForm::Long && !is("ls"))
    return fail(QStringLiteral("-l, -1 and --json work with ls only"));
  const auto count = out.Args.size();
  // When max is -1 only the minimum applies; for example rm needs at least one name.
  if (count < shape->min || (shape->max >= 0 && count > shape->max)) {
    return fail(QStringLiteral("wrong number of arguments for %1 (see --help)").arg(out.Command));
  }
  // "-" is standard output as get's target and standard input as put's source; a remote file
  // really named "-" is "./-".
  if (is("get") && IsStandardStream(out.Args.last()) && count != 2)
    return fail(QStringLiteral("get to standard output takes one file: get NAME -"));
  // mid(0, count - 1) is each argument but the last. A "-" among them is allowed only in "put -
  // NAME", exactly two arguments with "-" first, so "put a - dir" fails.
  if (is("put") && out.Args.mid(0, count - 1).contains(QStringLiteral("-")) &&
      (count != 2 || !IsStandardStream(out.Args.first()))) {
    return fail(QStringLiteral("put from standard input takes one remote name: put - NAME"));
  }
  // Checked before anything connects: a line break in a name would reach the server as a
  // command of its own.
  const QString problem = CommandArgumentProblem(out.Command, out.Args);
  if (!problem.isEmpty()) return fail(problem);
  // The destination is parsed only after every name passed, and its message gets a prefix; with a
  // null error the prefix is skipped.
  if (is("copy") && !TServerUrl::Parse(out.Args.last(), out.DestUrl, error)) {
    if (error) *error = QStringLiteral("destination: ") + *error;
    return false;
  }
  return true;
}

QString CliUsage() {
  return QStringLiteral(
      "Usage: vornalo-ftp [OPTIONS] SCHEME://[USER@]HOST[:PORT][/FOLDER] COMMAND [ARGS...]\n"
      "       vornalo-ftp [OPTIONS] --site FOLDER/SITE COMMAND [ARGS...]\n"
      "       vornalo-ftp [OPTIONS] ADDRESS|--site FOLDER/SITE -b FILE\n"
      "       vornalo-ftp --list-sites\n"
      "       vornalo-ftp -h | -V\n"
      "\n"
      "Addresses: ftp:// uses TLS when the server offers it and plain FTP otherwise (with a\n"
      "warning); ftpes:// requires explicit TLS (AUTH TLS) and sends nothing of the login\n"
      "without it; ftps:// is implicit TLS, port 990 unless given; sftp:// is SFTP over SSH,\n"
      "port 22 unless given (see \"SFTP\").\n"
      "\n"
      "Commands (remote names are relative to FOLDER unless they start with \"/\"):\n"
      "  ls [-l|-1|--json] [PATH]  list: -l (default) kind, size, date, permissions,\n"
      "                            name; -1 names only, one a line; --json one JSON\n"
      "                            object a line: name, type (file, folder, link),\n"
      "                            size, modified (ISO 8601 UTC), permissions, target\n"
      "                            (null when not known)\n"
      "  get REMOTE... LOCALDIR    download files or folders (folders recursively)\n"
      "  get REMOTE -              write one file to standard output, nothing else\n"
      "  put LOCAL... REMOTEDIR    upload files or folders (folders recursively)\n"
      "  put - REMOTE              store standard input (not a terminal) as REMOTE\n"
      "  rm NAME...                remove files; a folder is refused without -r\n"
      "  rm -r [--dry-run] NAME... remove files and folders with their contents;\n"
      "                            --dry-run prints what would go, deepest first,\n"
      "                            and removes nothing\n"
      "  mkdir PATH                make a folder\n"
      "  rename OLD NEW            rename or move one file or folder\n"
      "  mv NAME... TARGETDIR      move names into a folder\n"
      "  chmod [-R] MODE NAME...   change permissions (SITE CHMOD on FTP, an octal\n"
      "                            MODE on SFTP), -R into folders\n"
      "  upper NAME...             upper-case the ASCII letters of names\n"
      "  lower NAME...             lower-case the ASCII letters of names\n"
      "  quote \"LINE\"              send one raw command; the reply goes to standard\n"
      "                            output (FTP only)\n"
      "  pwd                       print the server's current folder\n"
      "  copy NAME... DEST-ADDRESS copy files or folders from this server to another one,\n"
      "                            server to server, through the transfer queue\n"
      "  mirror [MIRROR-OPTIONS] REMOTE LOCAL\n"
      "                            make the local folder LOCAL like the remote folder\n"
      "                            REMOTE, both trees, carrying only what differs in\n"
      "                            time or size (the copies take the source's times);\n"
      "                            --reverse makes REMOTE like LOCAL (uploads)\n"
      "\n"
      "Mirror options (may be given more than once where a MASK is taken):\n"
      "  --reverse                 upload the local tree instead of downloading\n"
      "  --delete                  delete files and folders the source does not have\n"
      "                            (local ones really; links are never followed or\n"
      "                            deleted, LOCAL itself never)\n"
      "  --dry-run                 print the plan, one line per action (download, upload,\n"
      "                            mkdir, delete PATH; skip PATH: why), change nothing\n"
      "  --only-newer              leave a target that is newer than its source\n"
      "  --size-only               compare sizes only, not times\n"
      "  --include MASK            carry only files matching MASK (\"*.html;*.css\")\n"
      "  --exclude MASK            leave out files and folders matching MASK\n"
      "  --parallel N              transfers over N connections (default 1)\n"
      "Times from the listing (MLSD when offered, else LIST shifted by the site's server\n"
      "time offset with --site); a time the listing gives only to the minute or day is\n"
      "called newer only when the spans cannot meet. Names from the server that are no\n"
      "single file name, or hold a line break or NUL, are skipped (\"skip\" lines) and\n"
      "make the exit status 1.\n"
      "\n"
      "Batch files (-b FILE, -b - for standard input): one command per line, run in order\n"
      "over one login. Two more commands work there: cd PATH changes the remote folder and\n"
      "lcd PATH the local one for the lines after them. Words are split as a shell splits\n"
      "them: '...' and \"...\" quote, a backslash escapes the next character; no\n"
      "variables; patterns are the commands' own (see \"Patterns\"). Empty lines and\n"
      "lines starting with # are skipped. The first line that fails stops the run (exit\n"
      "status 1, the line's number and text on standard error), unless it starts with\n"
      "\"-\" (\"-rm old.txt\"): then its failure is reported and the run goes on. Every\n"
      "line is checked before logging in: a usage error in any of them, a CR or NUL byte,\n"
      "text that is not UTF-8, more than 10000 lines or 1 MiB exit with 64 and nothing\n"
      "runs. Options of the run go on the command line; a line takes only its command's\n"
      "own (-r, --dry-run, -R, -l, -1, --json, mirror's options with --parallel N) and\n"
      "\"--\".\n"
      "\n"
      "Patterns: remote names (get, rm, mv's and copy's sources, chmod, upper, lower) may\n"
      "hold * (any run), ? (one character) and [a-z] or [!a-z] (one of, none of), in any\n"
      "of their folders too (logs/*/err-??.gz); they are matched, case-sensitively,\n"
      "against the server's listings. Quote them for the shell. put expands a quoted\n"
      "pattern in the last part of a local name. * and ? match no leading \".\" unless the\n"
      "pattern starts with one. A backslash makes the next *, ?, [, ] or \\ a plain\n"
      "character in any remote name, also of commands without patterns (rm\n"
      "'star\\*.txt', mkdir 'a\\[1]'). A pattern that matches nothing fails the command\n"
      "with exit status 1 before anything is made, sent or removed.\n"
      "\n"
      "Options go before or after the address and the command; \"--\" ends them, so a\n"
      "name starting with \"-\" can follow it: vornalo-ftp URL rm -- -old.txt\n"
      "\n"
      "Options:\n"
      "  --active                  active data connections (PORT) instead of passive\n"
      "  --verify                  check each binary transfer by checksum where the server\n"
      "                            offers one (HASH, XSHA256, XMD5); a mismatch fails it\n"
      "  --type ascii|binary|auto  transfer type; auto sends the options' text extensions\n"
      "                            as ASCII (default: binary)\n"
      "  --if-exists CHOICE        when a file to write exists already (default: ask when\n"
      "                            standard input and error are a terminal, else fail):\n"
      "                              ask        ask for each file (see below)\n"
      "                              overwrite  replace it once the new copy is complete\n"
      "                              newer      replace it when the source is newer\n"
      "                              different  replace it when the sizes differ\n"
      "                              resume     continue a partial file from its size\n"
      "                              rename     write \"name (2).ext\" beside it\n"
      "                              skip       leave it, the file counts as done\n"
      "                              fail       leave it, the file counts as failed\n"
      "                            Newer and different skip when the server cannot tell.\n"
      "  --resume                  the same as --if-exists resume\n"
      "  --retries N               login attempts (default 3)\n"
      "  --delay SECONDS           pause between login attempts (default 1)\n"
      "  --timeout SECONDS         give up a request after this long without any data\n"
      "                            from the server, 0 for no limit (default 30)\n"
      "  --ftp-proxy HOST[:PORT]   log in through an FTP proxy (USER user@host)\n"
      "  --socks4|--socks4a|--socks5 HOST:PORT   connect through a SOCKS server\n"
      "  --socks-user USER         SOCKS user name\n"
      "  --socks-password PASS     SOCKS 5 password\n"
      "  --parallel N              get, put, copy and mirror through the transfer queue\n"
      "                            with N connections at a time (1 to 16), one login per\n"
      "                            item\n"
      "  -q, --quiet               only results (standard output) and errors\n"
      "  -v, --verbose             also the whole server dialogue on standard error\n"
      "                            (default: on a terminal the progress bar and short\n"
      "                            messages besides errors, otherwise only errors)\n"
      "  --color WHEN              colour the lines on standard error: auto (on a terminal,\n"
      "                            unless NO_COLOR is set and not empty), always or never\n"
      "  --no-tls                  plain FTP for ftp:// addresses, nothing encrypted\n"
      "  --trust-host-key SHA256:BASE64   accept an SSH host key that is not known, or\n"
      "                            that changed, if it has this fingerprint (as\n"
      "                            ssh-keygen -l shows it); may be given more than once\n"
      "  --trust-fingerprint SHA256:HEX   accept a server certificate the system does not\n"
      "                            trust (self-signed, other name, expired) if it has this\n"
      "                            fingerprint; certificates trusted always in the program\n"
      "                            are accepted too, any other untrusted one fails;\n"
      "                            once per server (copy: both), for every connection\n"
      "  --site FOLDER/SITE        use a site of the site book instead of an address: its\n"
      "                            host, port, user, encryption, passive mode, initial\n"
      "                            folder and password; folders and the site's name are\n"
      "                            joined by \"/\", a \"/\" inside a name is written \"\\/\"\n"
      "  -b, --batch FILE          run the commands of FILE (- for standard input), one a\n"
      "                            line, over one login (see \"Batch files\")\n"
      "  --netrc-file FILE         read logins from FILE instead of ~/.netrc; the file\n"
      "                            must exist\n"
      "  --list-sites              print every site of the site book as FOLDER/SITE, a tab\n"
      "                            and its address (never its password), then exit\n"
      "  -h, --help                print this help and exit\n"
      "  -V, --version             print the version and exit\n"
      "\n"
      "Without a user the login is the one ~/.netrc gives for the host, else anonymous with\n"
      "the options' e-mail address as password. With a user the password comes from\n"
      "VORNALO_PASSWORD, else the saved site's (--site), else ~/.netrc's entry for the host\n"
      "and user (or its default entry), else a prompt (echo off); the destination of copy\n"
      "takes VORNALO_DEST_PASSWORD, ~/.netrc or a prompt. A netrc file that group or\n"
      "others may read or write is not used (a message names it); a missing ~/.netrc is\n"
      "no error.\n"
      "\n"
      "SFTP: the user is the address's, else the login ~/.netrc names for the host, else\n"
      "the one ~/.ssh/config gives, else yours. ~/.ssh/config is read for host aliases,\n"
      "ports, users, identity files and ProxyJump; the ssh-agent's keys and those of\n"
      "~/.ssh are tried first, then the password as for FTP (a prompt only on a\n"
      "terminal). Host keys are checked as OpenSSH does: a key in ~/.ssh/known_hosts or\n"
      "in the program's own known_hosts (beside its settings) is trusted; an unknown or\n"
      "changed one fails the run (exit status 1) with the host, the key type and its\n"
      "SHA-256 fingerprint, unless --trust-host-key names it. Nothing is asked. Files are\n"
      "carried as they are: --type ascii and auto, quote, --ftp-proxy, the SOCKS\n"
      "options, --no-tls, --trust-fingerprint (unless a copy destination speaks FTP) and\n"
      "a chmod MODE that is not octal are usage errors with sftp://; --active and --verify\n"
      "are ignored with a warning.\n"
      "\n"
      "Asking: the answer is a key, o(verwrite) n(ewer) d(ifferent) r(esume) r(e)name\n"
      "s(kip) c(ancel), or the word; Enter skips. A capital letter, or the word followed by\n"
      "\"all\", answers for every later file of the run too.\n"
      "\n"
      "get REMOTE - downloads the whole file and checks it before the first byte goes to\n"
      "standard output; if the reader goes away the run ends with exit status 1.\n"
      "\n"
      "Folders are carried as far as they go: a file that fails does not stop the others,\n"
      "and every failed file is listed with its reason at the end.\n"
      "\n"
      "Names, addresses and passwords holding a line break (CR, LF) or a NUL byte, also\n"
      "percent-encoded (%0D, %0A, %00), are refused before anything connects: no FTP\n"
      "command can carry them. A local file with such a name met in a folder upload fails\n"
      "alone. Control characters in what a server sends (names, folders, replies) are\n"
      "printed escaped, ESC as \\x1b, also when the output is not a terminal: a listing\n"
      "line names such a file with the escapes, not with the bytes.\n"
      "\n"
      "Ctrl+C (SIGINT) or SIGTERM stops at once whatever runs (logging in, listing,\n"
      "transferring), says what is incomplete and exits with 2 (not 130 or 143); a partial\n"
      "download stays as NAME.part beside its target. A second signal ends at once.\n"
      "\n"
      "Exit status:\n"
      "  0   success\n"
      "  1   a failure of the work (login, transfer, a command the server refused)\n"
      "  2   interrupted or canceled\n"
      "  64  a usage error: an unknown option or command, a missing or bad option value,\n"
      "      a wrong number of arguments, options that contradict each other, a name or\n"
      "      address that cannot be used, a batch file that cannot be run\n");
}

// Always and Never return at once. Auto colours only on a terminal and only when noColor is empty.
bool UseColor(TCliColor choice, bool terminal, const QString& noColor) {
  switch (choice) {
    case TCliColor::Always:
      return true;
    case TCliColor::Never:
      return false;
    case TCliColor::Auto:
      break;
  }
  return terminal && noColor.isEmpty();
}

// An explicit choice wins, including one set by --resume. Otherwise the result is Ask when the
// caller can ask and Fail when it cannot.
TTargetExistsChoice EffectiveIfExists(const TCliArguments& arguments, bool canAsk) {
  if (arguments.IfExists) return *arguments.IfExists;
  return canAsk ? TTargetExistsChoice::Ask : TTargetExistsChoice::Fail;
}

// Accepts "SHA256:" in any letter case followed by exactly 43 base64 digits, and returns it with
// the prefix in the canonical "SHA256:" case. Anything else gives an empty string, which
// ParseCliArguments treats as a bad value.
QString NormalizeHostKeyFingerprint(const QString& text) {
  static const QLatin1String kPrefix("SHA256:");
  constexpr qsizetype kDigits = 43;  // 32 bytes in unpadded base64
  if (!text.startsWith(kPrefix, Qt::CaseInsensitive) || text.size() != kPrefix.size() + kDigits)
    return QString();
  const QString digits = text.mid(kPrefix.size());
  for (const QChar ch : digits) {
    const bool base64 = (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ||
                        (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ||
                        (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ||
                        ch == QLatin1Char('+') || ch == QLatin1Char('/');
    // Padding "=" and any character outside the standard base64 alphabet are refused.
    if (!base64) return QString();
  }
  // The last character carries two bits of padding, which must be zero in a real digest.
  const QByteArray bytes = QByteArray::fromBase64(digits.toLatin1());
  // A last digit whose low bits are not zero encodes back to a different character, so the round
  // trip refuses it.
  if (bytes.toBase64(QByteArray::OmitTrailingEquals) != digits.toLatin1()) return QString();
  return kPrefix + digits;
}

// An FTP proxy is used if set, otherwise SOCKS when chosen, and with neither the default
// TProxySettings comes back. User and password are copied only for SOCKS.
TProxySettings CliProxy(const TCliArguments& arguments) {
  TProxySettings proxy;
  if (!arguments.FtpProxyHost.isEmpty()) {
    proxy.Type = ftpProxy;
    proxy.Host = arguments.FtpProxyHost;
    proxy.Port = arguments.FtpProxyPort;
  } else if (arguments.Socks != ftpDirect) {
    proxy.Type = arguments.Socks;
    proxy.Host = arguments.SocksHost;
    proxy.Port = arguments.SocksPort;
    proxy.User = arguments.SocksUser;
    proxy.Password = arguments.SocksPassword;
  }
  return proxy;
}
