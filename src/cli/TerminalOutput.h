#pragma once

#include <QString>
#include <QtGlobal>

#include "cli/CliArguments.h"

// Standard error as the front end uses it: the log lines the verbosity lets through, coloured
// by kind where colour is wanted, and on a terminal a one-line progress bar that later lines
// overwrite. Errors always show. Control characters in what it prints (server text) come out
// escaped as "\x1b", terminal or not.
class TTerminalOutput {
 public:
  explicit TTerminalOutput(TCliVerbosity verbosity = TCliVerbosity::Normal,
                           TCliColor color = TCliColor::Auto);

  bool IsTerminal() const { return m_terminal; }
  // An engine log line ("! ", "~ ", "> ", "< "...), shown or not by the verbosity.
  void LogLine(const QString& line);
  // Whether `verbosity` shows `line`: verbose the whole dialogue, normal the error lines and on
  // a terminal the short messages ("~ "), quiet none; connection states ("% ") never.
  static bool Shows(TCliVerbosity verbosity, bool terminal, const QString& line);
  void Progress(const QString& name, qint64 position, qint64 transfered, double elapsed,
                qint64 fileSize);
  void EndProgress();
  void Error(const QString& text);

  // Standard input and standard error are both a terminal: someone can be asked.
  static bool CanAsk();

  enum class TRead { Line, End, Interrupted, NoTerminal };
  // Writes `prompt` to the controlling terminal and reads one line from it (echo off for
  // secrets). Gives up as soon as `interruptFd` (-1: none) is readable.
  static TRead ReadLine(const QString& prompt, bool echo, int interruptFd, QString& line);
  // A line read with echo off; empty when there is no terminal or the read was interrupted.
  static QString ReadSecret(const QString& prompt, int interruptFd);

 private:
  bool m_terminal;
  TCliVerbosity m_verbosity;
  bool m_color;
  bool m_progressShown = false;
};

// "12.3 MB/s", "512 B/s".
QString RateText(double bytesPerSecond);
