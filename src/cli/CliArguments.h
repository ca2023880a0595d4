#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/common/FtpTransferType.h"
#include "core/common/TargetExists.h"
#include "core/ftp/FtpTypes.h"
#include "core/ftp/FtpUrl.h"
#include "core/session/ServerEndpoint.h"
#include "core/session/ServerUrl.h"

// How much goes to standard error besides errors: quiet nothing, normal the engine's error
// lines (and on a terminal its short messages and the progress bar), verbose the whole
// server dialogue.
enum class TCliVerbosity { Quiet, Normal, Verbose };
enum class TCliColor { Auto, Always, Never };

// The exit status of a command line that could not be understood (sysexits' EX_USAGE).
constexpr int kCliUsageError = 64;

// How ls writes its entries: the long columns, names only, or one JSON object per line.
enum class TCliListForm { Long, Names, Json };

// mirror's own options.
struct TCliMirrorOptions {
  bool Reverse = false;  // upload the local tree instead of downloading the remote one
  bool Delete = false;   // delete what the source does not have on the target
  bool OnlyNewer = false;
  bool SizeOnly = false;
  QStringList Include;  // masks, each may hold a ";" list
  QStringList Exclude;
  int Parallel = 0;  // carriers for the transfers; 0: the run's --parallel, else 1
  bool Any() const {
    return Reverse || Delete || OnlyNewer || SizeOnly || !Include.isEmpty() || !Exclude.isEmpty() ||
           Parallel > 0;
  }
};

// One command to run on the server: the command line's, or a line of a batch file.
struct TCliCommand {
  QString Command;
  QStringList Args;
  bool Recursive = false;        // chmod -R
  bool RemoveRecursive = false;  // rm -r
  bool DryRun = false;           // rm -r --dry-run, mirror --dry-run
  TCliMirrorOptions Mirror;
  TCliListForm ListForm = TCliListForm::Long;  // ls -l, -1, --json
  TServerUrl DestUrl;                          // copy: the last argument
};

// The name that stands for standard input or output in get and put.
inline bool IsStandardStream(const QString& name) {
  return name == QLatin1String("-");
}

// What the command line asked for: vornalo-ftp [OPTIONS] ADDRESS COMMAND [ARGS...], the
// options anywhere before "--".
struct TCliArguments : TCliCommand {
  bool Active = false;
  TFTPTransferType Type = ftpTypeBinary;
  bool Resume = false;  // the same as --if-exists resume
  // What a transfer does with a target that exists; unset: ask on a terminal, fail otherwise.
  std::optional<TTargetExistsChoice> IfExists;
  int Retries = 3;
  int Delay = 1;  // seconds between login attempts
  QString FtpProxyHost;
  QString FtpProxyPort;
  TFtpConnectionType Socks = ftpDirect;
  QString SocksHost;
  QString SocksPort;
  QString SocksUser;
  QString SocksPassword;
  int Timeout = 30;  // seconds without a byte from a server; 0 waits without limit
  int Parallel = 0;  // get/put/copy through the queue with this many carriers; 0: one connection
  TCliVerbosity Verbosity = TCliVerbosity::Normal;
  TCliColor Color = TCliColor::Auto;
  bool Verify = false;            // checksum check of binary transfers where the server offers one
  bool NoTls = false;             // plain FTP whatever the scheme says
  QStringList TrustFingerprints;  // "SHA256:..." accepted without having been stored
  QStringList TrustHostKeys;      // --trust-host-key: SSH host keys' "SHA256:..." (base64)
  QString Site;                   // --site: a saved site instead of an address
  QString SitePassword;           // the saved site's password, filled when the site is read
  int ServerTimeOffset = 0;       // the saved site's, in minutes (mirror's listed times)
  bool ListSites = false;         // --list-sites
  bool Help = false;
  bool Version = false;
  QString BatchFile;  // -b: the commands come from this file, "-" for standard input
  QString NetrcFile;  // --netrc-file: instead of ~/.netrc, which must then exist

  TServerUrl Url;
};

// `arguments` without the program name. False with `error` set on bad input (a usage error);
// --help, --version and --list-sites succeed without an address, and so does --site (the
// caller reads the site into Url).
bool ParseCliArguments(const QStringList& arguments, TCliArguments& out, QString* error);
QString CliUsage();
// Checks a command and its arguments as ParseCliArguments does for the command line's own:
// known, the right number of arguments, options that fit it, names that can be sent. `inBatch`
// allows cd and lcd, which only make sense with a session that goes on.
bool CheckCliCommand(TCliCommand& command, bool inBatch, QString* error);
// Why an argument of `command` cannot be sent (it holds CR, LF or NUL), naming the argument;
// empty when all can.
QString CommandArgumentProblem(const QString& command, const QStringList& args);
// Whether colour codes go to standard error: --color always or never decides; auto colours a
// terminal unless NO_COLOR holds anything.
bool UseColor(TCliColor choice, bool terminal, const QString& noColor);
// The target-exists choice in force: the option's, or Ask when someone can be asked at a
// terminal and Fail when not.
TTargetExistsChoice EffectiveIfExists(const TCliArguments& arguments, bool canAsk);

// The way to the server the options chose: --ftp-proxy, a SOCKS option, or direct.
TProxySettings CliProxy(const TCliArguments& arguments);

// "SHA256:" and the 43 characters of unpadded base64 that OpenSSH shows for a key's SHA-256
// (the prefix in any case); empty for anything else.
QString NormalizeHostKeyFingerprint(const QString& text);
