#include "cli/CliArguments.h"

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

const QHash<QString, CommandShape>& Commands() {
  static const QHash<QString, CommandShape> commands{
      {QStringLiteral("ls"), {0, 1}},     {QStringLiteral("get"), {2, -1}},
      {QStringLiteral("put"), {2, -1}},   {QStringLiteral("rm"), {1, -1}},
      {QStringLiteral("mkdir"), {1, 1}},  {QStringLiteral("rename"), {2, 2}},
      {QStringLiteral("mv"), {2, -1}},    {QStringLiteral("chmod"), {2, -1}},
      {QStringLiteral("upper"), {1, -1}}, {QStringLiteral("lower"), {1, -1}},
      {QStringLiteral("quote"), {1, 1}},  {QStringLiteral("pwd"), {0, 0}},
      {QStringLiteral("copy"), {2, -1}},
  };
  return commands;
}

bool SplitHostPort(const QString& text, const QString& defaultPort, QString& host, QString& port,
                   QString* error) {
  const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
  host = colon < 0 ? text : text.left(colon);
  port = colon < 0 ? defaultPort : text.mid(colon + 1);
  bool ok = false;
  const int number = port.toInt(&ok);
  // A proxy's host goes into its login line (USER user@host for some, SOCKS requests).
  if (host.isEmpty() || !LineBreakReason(host).isEmpty() || !IsNumber(port) || !ok || number < 1 ||
      number > 65535) {
    if (error) *error = QStringLiteral("\"%1\" is not HOST:PORT").arg(text);
    return false;
  }
  return true;
}

// What each argument of `command` is, for the message that refuses it; empty for an argument
// that never reaches a server (get's local folder).
QString ArgumentRole(const QString& command, const QStringList& args, qsizetype index) {
  const bool last = index == args.size() - 1;
  if (command == QLatin1String("ls") || command == QLatin1String("mkdir"))
    return QStringLiteral("the folder name");
  if (command == QLatin1String("get")) return last ? QString() : QStringLiteral("the remote name");
  if (command == QLatin1String("put"))
    return last ? QStringLiteral("the remote folder name") : QStringLiteral("the local name");
  if (command == QLatin1String("rename"))
    return index == 0 ? QStringLiteral("the old name") : QStringLiteral("the new name");
  if (command == QLatin1String("mv"))
    return last ? QStringLiteral("the target folder name") : QStringLiteral("the name");
  if (command == QLatin1String("chmod")) {
    const qsizetype mode = !args.isEmpty() && args.first() == QLatin1String("-R") ? 1 : 0;
    return index == mode ? QStringLiteral("the mode") : QStringLiteral("the name");
  }
  if (command == QLatin1String("quote")) return QStringLiteral("the command");
  if (command == QLatin1String("copy"))
    return last ? QString() : QStringLiteral("the name");  // the address is checked as one
  return QStringLiteral("the name");
}

// The text of the argument that reaches a server: put sends a local file's own name only.
QString SentText(const QString& command, const QString& role, const QString& arg) {
  if (command == QLatin1String("put") && role == QLatin1String("the local name")) {
    const QString trimmed = arg.endsWith(QLatin1Char('/')) ? arg.chopped(1) : arg;
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
  }
  return arg;
}

}  // namespace

QString CommandArgumentProblem(const QString& command, const QStringList& args) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString role = ArgumentRole(command, args, i);
    if (role.isEmpty()) continue;
    const QString reason = LineBreakReason(SentText(command, role, args.at(i)));
    if (reason.isEmpty()) continue;
    return QStringLiteral("%1 \"%2\" cannot be used: %3")
        .arg(role, EscapedControls(args.at(i)), reason);
  }
  return QString();
}

bool ParseCliArguments(const QStringList& arguments, TCliArguments& out, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  qsizetype i = 0;
  const auto value = [&](const QString& option, QString& into) {
    if (i + 1 >= arguments.size()) return false;
    into = arguments.at(++i);
    Q_UNUSED(option);
    return true;
  };
  for (; i < arguments.size(); ++i) {
    const QString arg = arguments.at(i);
    if (!arg.startsWith(QLatin1String("--"))) break;
    QString text;
    if (arg == QLatin1String("--active")) {
      out.Active = true;
    } else if (arg == QLatin1String("--resume")) {
      out.Resume = true;
    } else if (arg == QLatin1String("--if-exists")) {
      const std::optional<TTargetExistsChoice> choice =
          value(arg, text) ? TargetExistsChoiceFromWord(text) : std::nullopt;
      if (!choice) {
        return fail(QStringLiteral(
            "--if-exists needs ask, overwrite, newer, different, resume, rename, skip or fail"));
      }
      out.IfExists = choice;
    } else if (arg == QLatin1String("--quiet")) {
      out.Quiet = true;
    } else if (arg == QLatin1String("--verify")) {
      out.Verify = true;
    } else if (arg == QLatin1String("--no-tls")) {
      out.NoTls = true;
    } else if (arg == QLatin1String("--trust-fingerprint")) {
      const QString fingerprint =
          value(arg, text) ? TCertificateInfo::NormalizeFingerprint(text) : QString();
      if (fingerprint.isEmpty())
        return fail(QStringLiteral("--trust-fingerprint needs SHA256: and 64 hex digits"));
      out.TrustFingerprints << fingerprint;
    } else if (arg == QLatin1String("--site")) {
      if (!value(arg, out.Site) || out.Site.isEmpty())
        return fail(QStringLiteral("--site needs FOLDER/SITE as the site book shows it"));
    } else if (arg == QLatin1String("--list-sites")) {
      out.ListSites = true;
    } else if (arg == QLatin1String("--help")) {
      out.Help = true;
    } else if (arg == QLatin1String("--version")) {
      out.Version = true;
    } else if (arg == QLatin1String("--type")) {
      if (!value(arg, text)) return fail(QStringLiteral("--type needs ascii, binary or auto"));
      if (text == QLatin1String("ascii"))
        out.Type = ftpTypeASCII;
      else if (text == QLatin1String("binary"))
        out.Type = ftpTypeBinary;
      else if (text == QLatin1String("auto"))
        out.Type = ftpTypeAuto;
      else
        return fail(QStringLiteral("--type needs ascii, binary or auto, not \"%1\"").arg(text));
    } else if (arg == QLatin1String("--retries") || arg == QLatin1String("--delay")) {
      if (!value(arg, text) || !IsNumber(text) || text.size() > 6) {
        return fail(QStringLiteral("%1 needs a whole number").arg(arg));
      }
      (arg == QLatin1String("--retries") ? out.Retries : out.Delay) = text.toInt();
    } else if (arg == QLatin1String("--timeout")) {
      if (!value(arg, text) || !IsNumber(text) || text.size() > 9 || text.toInt() > 86400) {
        return fail(QStringLiteral("--timeout needs a whole number of seconds from 0 to 86400"));
      }
      out.Timeout = text.toInt();
    } else if (arg == QLatin1String("--parallel")) {
      if (!value(arg, text) || !IsNumber(text) || text.size() > 2 || text.toInt() < 1 ||
          text.toInt() > 16) {
        return fail(QStringLiteral("--parallel needs a number from 1 to 16"));
      }
      out.Parallel = text.toInt();
    } else if (arg == QLatin1String("--ftp-proxy")) {
      if (!value(arg, text) ||
          !SplitHostPort(text, QStringLiteral("21"), out.FtpProxyHost, out.FtpProxyPort, error)) {
        return fail(QStringLiteral("--ftp-proxy needs HOST[:PORT]"));
      }
    } else if (arg == QLatin1String("--socks4") || arg == QLatin1String("--socks4a") ||
               arg == QLatin1String("--socks5")) {
      if (!value(arg, text) || !text.contains(QLatin1Char(':')) ||
          !SplitHostPort(text, QString(), out.SocksHost, out.SocksPort, error)) {
        return fail(QStringLiteral("%1 needs HOST:PORT").arg(arg));
      }
      out.Socks = arg == QLatin1String("--socks4")    ? ftpSocks4
                  : arg == QLatin1String("--socks4a") ? ftpSocks4A
                                                      : ftpSocks5;
    } else if (arg == QLatin1String("--socks-user")) {
      if (!value(arg, out.SocksUser)) return fail(QStringLiteral("--socks-user needs a name"));
    } else if (arg == QLatin1String("--socks-password")) {
      if (!value(arg, out.SocksPassword)) {
        return fail(QStringLiteral("--socks-password needs a password"));
      }
    } else {
      return fail(QStringLiteral("unknown option %1 (see --help)").arg(arg));
    }
  }
  if (out.Help || out.Version) return true;
  if (out.Resume && out.IfExists && *out.IfExists != TTargetExistsChoice::Resume) {
    return fail(QStringLiteral("--resume is --if-exists resume; it contradicts --if-exists %1")
                    .arg(TargetExistsChoiceWord(*out.IfExists)));
  }
  if (out.Resume) out.IfExists = TTargetExistsChoice::Resume;
  if (!out.FtpProxyHost.isEmpty() && out.Socks != ftpDirect) {
    return fail(QStringLiteral("use either an FTP proxy or a SOCKS server, not both"));
  }
  if (out.ListSites) {
    if (i < arguments.size() || !out.Site.isEmpty())
      return fail(QStringLiteral("--list-sites takes no site, address or command"));
    return true;
  }
  if (!out.Site.isEmpty()) {
    // Commands never hold "://": such an argument is an address given beside the site.
    if (i < arguments.size() && arguments.at(i).contains(QLatin1String("://")))
      return fail(QStringLiteral("give either an address or --site, not both"));
  } else {
    if (i >= arguments.size()) return fail(QStringLiteral("no address given (see --help)"));
    if (!TFtpUrl::Parse(arguments.at(i), out.Url, error)) return false;
    if (out.NoTls && out.Url.Encryption != ftpEncryptionIfAvailable)
      return fail(QStringLiteral("--no-tls goes with ftp:// addresses only"));
    ++i;
  }
  if (i >= arguments.size()) return fail(QStringLiteral("no command given (see --help)"));
  out.Command = arguments.at(i);
  out.Args = arguments.mid(i + 1);
  const auto shape = Commands().constFind(out.Command);
  if (shape == Commands().constEnd()) {
    return fail(QStringLiteral("unknown command \"%1\" (see --help)").arg(out.Command));
  }
  int count = static_cast<int>(out.Args.size());
  if (out.Command == QLatin1String("chmod") && !out.Args.isEmpty() &&
      out.Args.first() == QLatin1String("-R")) {
    --count;
  }
  if (count < shape->min || (shape->max >= 0 && count > shape->max)) {
    return fail(QStringLiteral("wrong number of arguments for %1 (see --help)").arg(out.Command));
  }
  // Checked before anything connects: a line break in a name would reach the server as a
  // command of its own.
  const QString problem = CommandArgumentProblem(out.Command, out.Args);
  if (!problem.isEmpty()) return fail(problem);
  if (out.Command == QLatin1String("copy") &&
      !TFtpUrl::Parse(out.Args.last(), out.DestUrl, error)) {
    if (error) *error = QStringLiteral("destination: ") + *error;
    return false;
  }
  if (out.Parallel > 0 && out.Command != QLatin1String("get") &&
      out.Command != QLatin1String("put") && out.Command != QLatin1String("copy")) {
    return fail(QStringLiteral("--parallel works with get, put and copy only"));
  }
  return true;
}

QString CliUsage() {
  return QStringLiteral(
      "Usage: vornalo-ftp [OPTIONS] ftp://[USER@]HOST[:PORT][/FOLDER] COMMAND [ARGS...]\n"
      "       vornalo-ftp [OPTIONS] --site FOLDER/SITE COMMAND [ARGS...]\n"
      "       vornalo-ftp --list-sites\n"
      "\n"
      "Addresses: ftp:// uses TLS when the server offers it and plain FTP otherwise (with a\n"
      "warning); ftpes:// requires explicit TLS (AUTH TLS) and sends nothing of the login\n"
      "without it; ftps:// is implicit TLS, port 990 unless given.\n"
      "\n"
      "Commands (remote names are relative to FOLDER unless they start with \"/\"):\n"
      "  ls [PATH]                 list: kind, size, date, permissions, name\n"
      "  get REMOTE... LOCALDIR    download files or folders (folders recursively)\n"
      "  put LOCAL... REMOTEDIR    upload files or folders (folders recursively)\n"
      "  rm NAME...                remove files or folders (folders with their contents)\n"
      "  mkdir PATH                make a folder\n"
      "  rename OLD NEW            rename or move one file or folder\n"
      "  mv NAME... TARGETDIR      move names into a folder\n"
      "  chmod [-R] MODE NAME...   change permissions (SITE CHMOD), -R into folders\n"
      "  upper NAME...             upper-case the ASCII letters of names\n"
      "  lower NAME...             lower-case the ASCII letters of names\n"
      "  quote \"LINE\"              send one raw command\n"
      "  pwd                       print the server's current folder\n"
      "  copy NAME... DEST-ADDRESS copy files or folders from this server to another one,\n"
      "                            server to server, through the transfer queue\n"
      "\n"
      "Options (before the address):\n"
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
      "  --parallel N              get, put and copy through the transfer queue with N\n"
      "                            connections at a time (1 to 16), one login per item\n"
      "  --quiet                   no log lines, no progress bar\n"
      "  --no-tls                  plain FTP for ftp:// addresses, nothing encrypted\n"
      "  --trust-fingerprint SHA256:HEX   accept a server certificate the system does not\n"
      "                            trust (self-signed, other name, expired) if it has this\n"
      "                            fingerprint; certificates trusted always in the program\n"
      "                            are accepted too, any other untrusted one fails;\n"
      "                            once per server (copy: both), for every connection\n"
      "  --site FOLDER/SITE        use a site of the site book instead of an address: its\n"
      "                            host, port, user, encryption, passive mode, initial\n"
      "                            folder and password; folders and the site's name are\n"
      "                            joined by \"/\", a \"/\" inside a name is written \"\\/\"\n"
      "  --list-sites              print every site of the site book as FOLDER/SITE, a tab\n"
      "                            and its address (never its password), then exit\n"
      "  --help, --version\n"
      "\n"
      "Without a user the login is anonymous, with the options' e-mail address as password.\n"
      "With a user the password comes from VORNALO_PASSWORD or a prompt (echo off); the\n"
      "destination of copy takes VORNALO_DEST_PASSWORD or a prompt. With --site the\n"
      "site's saved password is used; VORNALO_PASSWORD, when set and not empty, wins.\n"
      "\n"
      "Asking: the answer is a key, o(verwrite) n(ewer) d(ifferent) r(esume) r(e)name\n"
      "s(kip) c(ancel), or the word; Enter skips. A capital letter, or the word followed by\n"
      "\"all\", answers for every later file of the run too.\n"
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
      "Exit status: 0 success, 1 failure, 2 interrupted or canceled.\n");
}

TTargetExistsChoice EffectiveIfExists(const TCliArguments& arguments, bool canAsk) {
  if (arguments.IfExists) return *arguments.IfExists;
  return canAsk ? TTargetExistsChoice::Ask : TTargetExistsChoice::Fail;
}
