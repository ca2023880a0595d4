/*
 * Checks a run's options against the protocols it uses, before anything connects. Spoken records
 * which protocols the main address and every copy destination (command line and batch lines) use.
 * Check applies the SFTP-only rules to the main address, then the proxy, SOCKS and fingerprint
 * rules to the whole set. The first broken rule sets the error and ends the check. Options that
 * are merely ignored only add warnings.
 */
#include "cli/CliProtocolOptions.h"

#include <QRegularExpression>

namespace CliProtocolOptions {

namespace {

bool IsSftp(const TServerUrl& url) {
  return url.Protocol == TRemoteProtocol::Sftp;
}

// What the run speaks, destinations included.
struct TProtocols {
  bool Ftp = false;
  bool Sftp = false;
};

TProtocols Spoken(const TCliArguments& arguments, const QList<TCliBatchLine>& lines) {
  TProtocols spoken;
  // Sets one flag per address, so a run with an FTP address and an SFTP copy destination sets
  // both, and rules keyed on either protocol apply.
  const auto add = [&spoken](const TServerUrl& url) {
    (IsSftp(url) ? spoken.Sftp : spoken.Ftp) = true;
  };
  add(arguments.Url);
  // Only copy carries a second address; the DestUrl of any other command is not looked at.
  if (arguments.Command == QLatin1String("copy")) add(arguments.DestUrl);
  for (const TCliBatchLine& line : lines) {
    if (line.Command.Command == QLatin1String("copy")) add(line.Command.DestUrl);
  }
  return spoken;
}

// Why `command` cannot run on an SFTP server; empty when it can.
QString SftpCommandProblem(const TCliCommand& command) {
  if (command.Command == QLatin1String("quote"))
    return QStringLiteral("quote works with FTP only: SFTP has no raw commands");
  if (command.Command == QLatin1String("chmod") && !command.Args.isEmpty()) {
    // SITE CHMOD hands any text to the server; SFTP carries the mode bits themselves.
    static const QRegularExpression octal(QStringLiteral("^[0-7]{1,4}$"));
    // One to four octal digits pass, such as 644 or 0755; a symbolic mode such as u+x, or 999,
    // fails.
    if (!octal.match(command.Args.first()).hasMatch()) {
      return QStringLiteral("chmod on sftp:// takes an octal mode (such as 644), not \"%1\"")
          .arg(command.Args.first());
    }
  }
  return QString();
}

QString TypeWord(TFTPTransferType type) {
  return type == ftpTypeASCII ? QStringLiteral("ascii") : QStringLiteral("auto");
}

}  // namespace

bool Check(const TCliArguments& arguments, const QList<TCliBatchLine>& lines, QString* error,
           QStringList* warnings) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  // The SFTP-only checks look at the main address alone: an FTP address copying to an SFTP
  // destination keeps its text type and its commands.
  const bool sftp = IsSftp(arguments.Url);
  const TProtocols spoken = Spoken(arguments, lines);
  if (sftp) {
    // Line ends converted on one side only would change the files behind the user's back.
    if (arguments.Type != ftpTypeBinary) {
      return fail(QStringLiteral("--type %1 works with FTP only: sftp:// carries files as they are")
                      .arg(TypeWord(arguments.Type)));
    }
    // The command line's own command is checked first, then each batch line; the first bad line is
    // named by its file and number.
    if (const QString problem = SftpCommandProblem(arguments); !problem.isEmpty())
      return fail(problem);
    for (const TCliBatchLine& line : lines) {
      const QString problem = SftpCommandProblem(line.Command);
      if (problem.isEmpty()) continue;
      return fail(QStringLiteral("%1, line %2: %3")
                      .arg(arguments.BatchFile == QLatin1String("-")
                               ? QStringLiteral("standard input")
                               : arguments.BatchFile)
                      .arg(line.Number)
                      .arg(problem));
    }
    if (arguments.NoTls)
      return fail(QStringLiteral("--no-tls goes with FTP addresses and sites only"));
  }
  // A connection that went straight to the server while a proxy was asked for would show the
  // user's address where it was meant to be hidden.
  if (spoken.Sftp && !arguments.FtpProxyHost.isEmpty()) {
    return fail(QStringLiteral(
        "--ftp-proxy cannot carry SSH connections; for sftp:// use ProxyJump or ProxyCommand in "
        "~/.ssh/config"));
  }
  if (spoken.Sftp && arguments.Socks != ftpDirect) {
    return fail(QStringLiteral(
        "the SOCKS options do not reach SFTP servers yet; for sftp:// use ProxyJump or "
        "ProxyCommand in ~/.ssh/config"));
  }
  // Here spoken.Ftp false means every address is SFTP, so a certificate fingerprint could match
  // nothing.
  if (!spoken.Ftp && !arguments.TrustFingerprints.isEmpty()) {
    return fail(QStringLiteral(
        "--trust-fingerprint trusts an FTP server's certificate; an SSH host key is trusted "
        "with --trust-host-key"));
  }
  if (!spoken.Sftp && !arguments.TrustHostKeys.isEmpty()) {
    return fail(QStringLiteral(
        "--trust-host-key trusts an SFTP server's host key; a certificate is trusted with "
        "--trust-fingerprint"));
  }
  // Warnings need an all-SFTP run; in a mixed run --active and --verify still serve the FTP side.
  if (warnings && !spoken.Ftp) {
    if (arguments.Active) {
      *warnings << QStringLiteral("--active is ignored: SFTP has no data connections of its own");
    }
    if (arguments.Verify) {
      *warnings << QStringLiteral("--verify is ignored: SFTP servers compute no checksums");
    }
  }
  return true;
}

QStringList TrustedFingerprints(const TCliArguments& arguments) {
  return arguments.TrustFingerprints + arguments.TrustHostKeys;
}

}  // namespace CliProtocolOptions
