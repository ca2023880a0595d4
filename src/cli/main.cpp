#include <QCoreApplication>
#include <QTextStream>

#include "cli/CliArguments.h"
#include "cli/CliRunner.h"
#include "cli/CliSiteBook.h"
#include "cli/SignalWatch.h"
#include "core/common/ControlChars.h"
#include "core/common/Translations.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vornalo-ftp"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VORNALO_VERSION));
  // Scripts read the output: English whatever the language of the session.
  InstallTranslations(QLocale(QLocale::English));
  TCliArguments args;
  QString error;
  if (!ParseCliArguments(QCoreApplication::arguments().mid(1), args, &error)) {
    // The message may quote an argument a script took from a server.
    QTextStream(stderr) << "vornalo-ftp: " << EscapedControls(error) << '\n';
    return 1;
  }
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
  if (!args.Site.isEmpty()) {
    QString note;
    if (!CliSiteBook::ApplySite(RegistryStore::Current(), args, &error, &note)) {
      QTextStream(stderr) << "vornalo-ftp: " << EscapedControls(error) << '\n';
      return 1;
    }
    // The login then asks on the terminal, or fails without one.
    if (!note.isEmpty()) QTextStream(stderr) << "vornalo-ftp: " << EscapedControls(note) << '\n';
  }
  // Before the runner: its first step may be a password prompt that a signal must cut short.
  TSignalWatch signalWatch;
  TCliRunner runner(std::move(args), TSignalWatch::InterruptFd());
  signalWatch.OnInterrupt = [&runner] { runner.Interrupt(); };
  return runner.Run();
}
