/*
 * Carries out the desktop actions the windows share: finding shipped data files, starting a
 * terminal emulator, opening or printing a file, playing sounds and reporting a problem only once.
 * Each action first checks for a hook set by its Set function and, when one is set, hands the
 * whole job to it; otherwise it starts real processes. Work that needs the application's thread,
 * such as the print spooler's process or QDesktopServices, is posted there, and every failure goes
 * through ReportProblemOnce, which drops a text already reported.
 */
#include "ui/widgets/DesktopServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

namespace DesktopServices {
namespace {

TStarter& Starter() {
  static TStarter starter;
  return starter;
}

TReporter& Reporter() {
  static TReporter reporter;
  return reporter;
}

TSoundPlayer& SoundPlayer() {
  static TSoundPlayer player;
  return player;
}

TShellVerbRunner& ShellVerbRunner() {
  static TShellVerbRunner runner;
  return runner;
}

// Runs `call` on the application's thread: now when already there, else at its next pass.
void OnApplicationThread(std::function<void()> call) {
  // Without an application object there is no thread to post to, so `call` is dropped without
  // running.
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  if (QThread::currentThread() == app->thread()) {
    call();
  } else {
    QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
  }
}

// The spooler answers at once; a job it refuses (no printer, no default destination) is
// reported with its own words. The process has no parent, so ending the program does not
// kill a submission in progress.
void StartSpooler(const QString& program, const QStringList& arguments, const QString& fileName) {
  // Merged channels let readAll take the spooler's error text whichever channel it writes to; a
  // nonzero exit while printing report.pdf reports "Cannot print report.pdf: " followed by that
  // text squeezed onto one line.
  auto* process = new QProcess;
  process->setProcessChannelMode(QProcess::MergedChannels);
  QObject::connect(
      process, &QProcess::finished, process,
      [process, fileName](int exitCode, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || exitCode != 0) {
          const QString said = QString::fromLocal8Bit(process->readAll()).simplified();
          ReportProblemOnce(QCoreApplication::translate("DesktopServices", "Cannot print %1: %2")
                                .arg(QFileInfo(fileName).fileName(), said));
        }
        process->deleteLater();
      });
  QObject::connect(
      process, &QProcess::errorOccurred, process, [process, program](QProcess::ProcessError error) {
        // Only a failure to start is handled here; Qt emits no finished signal in that case, so
        // this handler deletes the process, while crashes and nonzero exits end in the finished
        // handler above.
        if (error != QProcess::FailedToStart) return;
        ReportProblemOnce(
            QCoreApplication::translate("DesktopServices", "Cannot start %1.").arg(program));
        process->deleteLater();
      });
  process->start(program, arguments);
}

QSet<QString>& Reported() {
  static QSet<QString> reported;
  return reported;
}

}  // namespace

// The environment variable wins whenever it is set and non-empty, even if it names no folder; the
// folder beside the executable counts only when it exists; the installed path is returned without
// any check.
QString DataFolder() {
  const QString fromEnvironment = qEnvironmentVariable("VORNALO_DATA_DIR");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
  if (QFileInfo(beside).isDir()) return beside;
  // Installed: <prefix>/bin and <prefix>/share, wherever the prefix is.
  return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../share/vornalo-explorer/sounds"));
}

// A bare name such as "bell.wav" becomes the data folder plus "/bell.wav"; a name holding a slash
// or a backslash, and the empty name, come back unchanged.
QString ResolveDataFile(const QString& fileName) {
  if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) ||
      fileName.contains(QLatin1Char('\\'))) {
    return fileName;
  }
  return DataFolder() + QLatin1Char('/') + fileName;
}

// $TERMINAL is tried before the fixed list, and the first candidate findExecutable locates wins.
// With xterm found, program "ssh" and arguments {"host"} give {xterm's full path, "-e", "ssh",
// "host"}; with none found the list is empty.
QStringList TerminalCommand(const QString& program, const QStringList& arguments) {
  QStringList candidates;
  const QString preferred = qEnvironmentVariable("TERMINAL");
  if (!preferred.isEmpty()) candidates << preferred;
  candidates << QStringLiteral("x-terminal-emulator") << QStringLiteral("gnome-terminal")
             << QStringLiteral("konsole") << QStringLiteral("xfce4-terminal")
             << QStringLiteral("xterm");
  QString terminal;
  for (const QString& candidate : candidates) {
    terminal = QStandardPaths::findExecutable(candidate);
    if (!terminal.isEmpty()) break;
  }
  if (terminal.isEmpty()) return {};
  QStringList command{terminal};
  // gnome-terminal wants "--" before the command; the others take "-e".
  if (QFileInfo(terminal).fileName() == QStringLiteral("gnome-terminal")) {
    command << QStringLiteral("--");
  } else {
    command << QStringLiteral("-e");
  }
  command << program << arguments;
  return command;
}

// A set starter takes over entirely: no terminal is searched for and nothing is reported.
bool RunInTerminal(const QString& program, const QStringList& arguments) {
  if (Starter()) return Starter()(program, arguments);
  QStringList command = TerminalCommand(program, arguments);
  if (command.isEmpty()) {
    ReportProblemOnce(
        QCoreApplication::translate("DesktopServices", "No terminal emulator found to run %1.")
            .arg(program));
    return false;
  }
  const QString terminal = command.takeFirst();
  if (!QProcess::startDetached(terminal, command)) {
    ReportProblemOnce(
        QCoreApplication::translate("DesktopServices", "Cannot start %1.").arg(terminal));
    return false;
  }
  return true;
}

void SetTerminalStarter(TStarter starter) {
  Starter() = std::move(starter);
}

QStringList ShellVerbCommand(const QString& verb, const QString& fileName) {
  if (verb == QLatin1String("open")) return {QStringLiteral("xdg-open"), fileName};
  // The "--" ends lp's options, so a file name starting with a dash is printed rather than read as
  // an option.
  if (verb == QLatin1String("print")) return {QStringLiteral("lp"), QStringLiteral("--"), fileName};
  return {};
}

// For "print", true only means the spooler was found and its start was posted; its refusal arrives
// later through StartSpooler's report. For "open", true comes back even when xdg-open is missing
// or fails, because the QDesktopServices fallback runs later and reports its own failure.
bool ShellExecute(const QString& verb, const QString& fileName) {
  if (ShellVerbRunner()) return ShellVerbRunner()(verb, fileName);
  QStringList command = ShellVerbCommand(verb, fileName);
  if (command.isEmpty()) return false;
  const QString program = QStandardPaths::findExecutable(command.takeFirst());
  if (verb == QLatin1String("print")) {
    if (program.isEmpty()) {
      OnApplicationThread([] {
        ReportProblemOnce(QCoreApplication::translate(
            "DesktopServices", "Cannot print: the print spooler (lp) is not installed."));
      });
      return false;
    }
    OnApplicationThread([program, command, fileName] { StartSpooler(program, command, fileName); });
    return true;
  }
  // Detached: the program opened may live longer than this one.
  if (!program.isEmpty() && QProcess::startDetached(program, command)) return true;
  // Without xdg-open, Qt's own desktop integration (portals, the desktop's handler) may know.
  const QUrl url = QUrl::fromLocalFile(fileName);
  OnApplicationThread([url] {
    if (!QDesktopServices::openUrl(url)) {
      ReportProblemOnce(
          QCoreApplication::translate("DesktopServices", "Cannot open %1.").arg(url.toLocalFile()));
    }
  });
  return true;
}

void SetShellVerbRunner(TShellVerbRunner runner) {
  ShellVerbRunner() = std::move(runner);
}

void PlaySoundFile(const QString& fileName) {
  if (SoundPlayer()) {
    SoundPlayer()(fileName);
    return;
  }
  if (fileName.isEmpty()) return;
  const QString path = ResolveDataFile(fileName);
  if (!QFileInfo(path).isFile()) {
    ReportProblemOnce(
        QCoreApplication::translate("DesktopServices", "Sound file not found: %1").arg(path));
    return;
  }
  // One effect per file, kept for the run: QSoundEffect plays asynchronously.
  static QHash<QString, QSoundEffect*> effects;
  // Effects are keyed by resolved path and parented to the application, so a sound played again
  // reuses its loaded effect instead of loading the file anew.
  QSoundEffect*& effect = effects[path];
  if (effect == nullptr) {
    effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(QUrl::fromLocalFile(path));
  }
  effect->play();
}

void SetSoundPlayer(TSoundPlayer player) {
  SoundPlayer() = std::move(player);
}

void SetProblemReporter(TReporter reporter) {
  Reporter() = std::move(reporter);
}

// The text is remembered even when it only went to qWarning, so a reporter set later does not see
// it until ForgetReportedProblems clears the set.
void ReportProblemOnce(const QString& text) {
  if (Reported().contains(text)) return;
  Reported().insert(text);
  if (Reporter()) {
    Reporter()(text);
  } else {
    qWarning("%s", qPrintable(text));
  }
}

void ForgetReportedProblems() {
  Reported().clear();
}

}  // namespace DesktopServices
