#include <unistd.h>
#include <QCoreApplication>
#include <QTextStream>

#include "cli/CliArguments.h"
#include "cli/CliBatch.h"
#include "cli/CliProtocolOptions.h"
#include "cli/CliRunner.h"
#include "cli/CliSiteBook.h"
#include "cli/SignalWatch.h"
#include "core/common/ControlChars.h"
#include "core/common/Translations.h"

namespace {

int UsageError(const QString& error) {
  // The message may quote an argument a script took from a server.
  QTextStream(stderr) << "vornalo-ftp: " << EscapedControls(error) << '\n';
  return kCliUsageError;
}

// Why `command` cannot take standard input, read by the batch itself or a terminal; empty
// when it can (or takes none).
QString StandardInputProblem(const TCliCommand& command, bool batchFromInput) {
  if (command.Command != QLatin1String("put") || !IsStandardStream(command.Args.first()))
    return QString();
  if (batchFromInput) return QStringLiteral("put - reads standard input, which -b - reads already");
  if (::isatty(STDIN_FILENO) == 1)
    return QStringLiteral("put - reads standard input, which is a terminal; pipe the data in");
  return QString();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vornalo-ftp"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VORNALO_VERSION));
  // Scripts read the output: English whatever the language of the session.
  InstallTranslations(QLocale(QLocale::English));
  TCliArguments args;
  QString error;
  if (!ParseCliArguments(QCoreApplication::arguments().mid(1), args, &error))
    return UsageError(error);
  if (args.Help) {
    QTextStream(stdout) << CliUsage();
    return 0;
  }
  if (args.Version) {
    QTextStream(stdout) << "vornalo-ftp " << QCoreApplication::applicationVersion() << '\n';
    return 0;
  }
  if (args.ListSites) {
    QTextStream out(stdout);
    for (const QString& line : CliSiteBook::ListLines(RegistryStore::Current()))
      out << line << '\n';
    return 0;
  }
  // Every line is checked before the site is read or anything connects.
  QList<TCliBatchLine> lines;
  const bool batch = !args.BatchFile.isEmpty();
  const bool batchFromInput = batch && IsStandardStream(args.BatchFile);
  if (batch) {
    QByteArray text;
    if (!ReadBatchFile(args.BatchFile, text, &error)) {
      QTextStream(stderr) << "vornalo-ftp: " << EscapedControls(error) << '\n';
      return 1;
    }
    const QString name = batchFromInput ? QStringLiteral("standard input") : args.BatchFile;
    if (!ParseBatch(text, name, lines, &error)) return UsageError(error);
    for (const TCliBatchLine& line : lines) {
      const QString problem = StandardInputProblem(line.Command, batchFromInput);
      if (!problem.isEmpty()) {
        return UsageError(
            QStringLiteral("%1, line %2: %3").arg(name).arg(line.Number).arg(problem));
      }
    }
  } else {
    const QString problem = StandardInputProblem(args, false);
    if (!problem.isEmpty()) return UsageError(problem);
  }
  if (!args.Site.isEmpty()) {
    QString note;
    if (!CliSiteBook::ApplySite(RegistryStore::Current(), args, &error, &note)) {
      QTextStream(stderr) << "vornalo-ftp: " << EscapedControls(error) << '\n';
      return 1;
    }
    // The login then asks on the terminal, or fails without one.
    if (!note.isEmpty()) QTextStream(stderr) << "vornalo-ftp: " << EscapedControls(note) << '\n';
  }
  // The site decides the protocol; still before anything connects.
  QStringList warnings;
  if (!CliProtocolOptions::Check(args, lines, &error, &warnings)) return UsageError(error);
  if (args.Verbosity != TCliVerbosity::Quiet) {
    for (const QString& warning : warnings)
      QTextStream(stderr) << "vornalo-ftp: warning: " << warning << '\n';
  }
  // Before the runner: its first step may be a password prompt that a signal must cut short.
  TSignalWatch signalWatch;
  const QString batchName = batchFromInput ? QStringLiteral("standard input") : args.BatchFile;
  TCliRunner runner(std::move(args), TSignalWatch::InterruptFd());
  if (batch) runner.SetBatch(std::move(lines), batchName);
  signalWatch.OnInterrupt = [&runner] { runner.Interrupt(); };
  return runner.Run();
}
