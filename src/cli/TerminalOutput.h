#pragma once

#include <QString>
#include <QtGlobal>

// Standard error as the front end uses it: log lines coloured by kind on a terminal, and a
// one-line progress bar that later lines overwrite. Control characters in what it prints
// (server text) come out escaped as "\x1b", terminal or not.
class TTerminalOutput {
 public:
  TTerminalOutput();

  bool IsTerminal() const { return m_terminal; }
  void LogLine(const QString& line);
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
  bool m_progressShown = false;
};

// "12.3 MB/s", "512 B/s".
QString RateText(double bytesPerSecond);
