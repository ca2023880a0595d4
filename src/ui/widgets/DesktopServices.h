#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Desktop services the windows share: shipped data files, the terminal emulator, opening and
// printing local files, sounds and a one-time report of a missing file.
namespace DesktopServices {

// The folder of the files the program ships (sounds): $VORNALO_DATA_DIR, the "data" folder
// beside the executable (the build tree), else share/vornalo-explorer/sounds beside its bin
// folder (installed). No path of the machine that built it.
QString DataFolder();
// A name without a folder resolves against the data folder; others stay as they are.
QString ResolveDataFile(const QString& fileName);

// Starts `program` with `arguments` in the desktop's terminal emulator, without waiting.
// Tests replace the starter.
using TStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
bool RunInTerminal(const QString& program, const QStringList& arguments);
void SetTerminalStarter(TStarter starter);  // empty: the real terminal
// The terminal command line that RunInTerminal starts: terminal, its options, program, args.
QStringList TerminalCommand(const QString& program, const QStringList& arguments);

// Carries out a shell verb on a local file without waiting for what it starts: "open" hands
// the file to the desktop's default program (xdg-open), "print" to the system print spooler
// (CUPS lp). False when nothing could be started. Safe from any thread; a failure is reported
// once on the application's thread. Tests replace the runner (it then runs on the caller's
// thread).
using TShellVerbRunner = std::function<bool(const QString& verb, const QString& fileName)>;
bool ShellExecute(const QString& verb, const QString& fileName);
void SetShellVerbRunner(TShellVerbRunner runner);  // empty: the real desktop
// The command line ShellExecute starts for `verb`; empty for a verb it does not know.
QStringList ShellVerbCommand(const QString& verb, const QString& fileName);

// Plays a sound file asynchronously; a missing file is reported once. Empty names play nothing.
void PlaySoundFile(const QString& fileName);
// Tests hear the sounds asked for instead; empty: the real player.
using TSoundPlayer = std::function<void(const QString& fileName)>;
void SetSoundPlayer(TSoundPlayer player);

// A problem the user should see once (in the main bar's status bar); repeats are dropped.
using TReporter = std::function<void(const QString& text)>;
void SetProblemReporter(TReporter reporter);
void ReportProblemOnce(const QString& text);
void ForgetReportedProblems();

}  // namespace DesktopServices
