/*
 * Writes the front end's messages to standard error and reads replies from the controlling
 * terminal. LogLine filters with Shows and colours with ColorOf. LogLine and Error both call
 * EndProgress first, because the progress bar stays on its row without a newline and must be wiped
 * before a lasting line. m_progressShown is the state that Progress and EndProgress share.
 * ReadLine opens the terminal itself, can turn echo off with TSignalWatch guarding the restore,
 * and polls the terminal together with the interrupt descriptor.
 */
#include "cli/TerminalOutput.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "cli/SignalWatch.h"
#include "core/common/ControlChars.h"
#include "core/common/LogLineKind.h"

namespace {

// A Reply line is red when LogLineColor says clRed and green otherwise; kinds without a colour
// give an empty string, so only the reset sequence follows.
const char* ColorOf(const QString& line) {
  switch (LogLineKindOf(line)) {
    case TLogLineKind::Progress:
      return "\033[90m";
    case TLogLineKind::Error:
      return "\033[31m";
    case TLogLineKind::Command:
      return "\033[34m";
    case TLogLineKind::Reply:
      return LogLineColor(line) == clRed ? "\033[31m" : "\033[32m";
    default:
      return "";
  }
}

}  // namespace

// m_terminal is declared before m_color, so it is already set when UseColor reads it here; colour
// is decided once, from the option, the terminal test and NO_COLOR.
TTerminalOutput::TTerminalOutput(TCliVerbosity verbosity, TCliColor color)
    : m_terminal(::isatty(STDERR_FILENO) == 1),
      m_verbosity(verbosity),
      m_color(UseColor(color, m_terminal, qEnvironmentVariable("NO_COLOR"))) {}

bool TTerminalOutput::Shows(TCliVerbosity verbosity, bool terminal, const QString& line) {
  const TLogLineKind kind = LogLineKindOf(line);
  // State lines are dropped before the verbosity is looked at, so even Verbose hides them.
  if (kind == TLogLineKind::State) return false;
  switch (verbosity) {
    case TCliVerbosity::Quiet:
      return false;
    case TCliVerbosity::Normal:
      return kind == TLogLineKind::Error || (terminal && kind == TLogLineKind::Progress);
    case TCliVerbosity::Verbose:
      return true;
  }
  return true;
}

void TTerminalOutput::LogLine(const QString& line) {
  if (!Shows(m_verbosity, m_terminal, line)) return;
  // Without this, the line would be written after the progress bar on the same row.
  EndProgress();
  // Server text: an escape sequence in a reply must not act on the terminal.
  const QByteArray text = EscapedControls(line).toUtf8();
  if (m_color) {
    // Each coloured line ends in a reset, so a colour never carries over into the next line.
    std::fprintf(stderr, "%s%s\033[0m\n", ColorOf(line), text.constData());
  } else {
    std::fprintf(stderr, "%s\n", text.constData());
  }
}

void TTerminalOutput::Error(const QString& text) {
  EndProgress();
  // Messages quote replies, names and certificate fields the server chose.
  std::fprintf(stderr, "vornalo-ftp: %s\n", EscapedControls(text).toUtf8().constData());
}

QString RateText(double bytesPerSecond) {
  if (bytesPerSecond >= 1048576.0)
    return QString::asprintf("%.1f MB/s", bytesPerSecond / 1048576.0);
  if (bytesPerSecond >= 1024.0) return QString::asprintf("%.1f KB/s", bytesPerSecond / 1024.0);
  return QString::asprintf("%.0f B/s", bytesPerSecond);
}

void TTerminalOutput::Progress(const QString& name, qint64 position, qint64 transfered,
                               double elapsed, qint64 fileSize) {
  // Not drawn when standard error is not a terminal, which keeps carriage returns out of
  // redirected output.
  if (!m_terminal || m_verbosity == TCliVerbosity::Quiet) return;
  // The rate comes from transfered, while the time left comes from position and fileSize; an
  // elapsed of 0 gives a rate of 0, and the time left is then not shown.
  const double rate = elapsed > 0 ? double(transfered) / elapsed : 0.0;
  QString bar;
  if (fileSize > 0) {
    const int width = 24;
    // Example: fileSize 1000 and position 250 give 6 of 24 marks and 25%; the min keeps both
    // inside the bar when position passes fileSize.
    const int filled = int(std::min<qint64>(width, position * width / fileSize));
    bar = QLatin1Char('[') + QString(filled, QLatin1Char('#')) +
          QString(width - filled, QLatin1Char(' ')) + QLatin1Char(']') +
          QString::asprintf(" %3d%%", int(std::min<qint64>(100, position * 100 / fileSize)));
    if (rate > 0) {
      // Example: 3000000 bytes left at 1000 B/s are 3000 seconds, shown as "0:50:00 left".
      const qint64 left = qint64(double(std::max<qint64>(0, fileSize - position)) / rate);
      bar +=
          QString::asprintf(" %lld:%02lld:%02lld left", left / 3600, (left / 60) % 60, left % 60);
    }
  } else {
    bar = QString::number(position) + QStringLiteral(" bytes");
  }
  const QString escaped = EscapedControls(name);
  // A long name keeps its last 27 characters behind "...", which makes 30 in all.
  const QString shown = escaped.size() > 30 ? QStringLiteral("...") + escaped.right(27) : escaped;
  // The carriage return and erase-line redraw the row from its start, so a shorter bar leaves
  // nothing behind; with no newline, the next call overwrites it.
  std::fprintf(stderr, "\r\033[K%s %s %s", shown.toUtf8().constData(), bar.toUtf8().constData(),
               RateText(rate).toUtf8().constData());
  std::fflush(stderr);
  m_progressShown = true;
}

void TTerminalOutput::EndProgress() {
  if (!m_progressShown) return;
  std::fprintf(stderr, "\r\033[K");
  m_progressShown = false;
}

bool TTerminalOutput::CanAsk() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1;
}

TTerminalOutput::TRead TTerminalOutput::ReadLine(const QString& prompt, bool echo, int interruptFd,
                                                 QString& line) {
  line.clear();
  // Opening the terminal directly lets prompt and reply use it even when the standard streams are
  // redirected; O_NOCTTY keeps it from becoming the controlling terminal.
  const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return TRead::NoTerminal;
  termios saved{};
  const bool haveTerm = ::tcgetattr(fd, &saved) == 0;
  // Echo is turned off only when the settings could be read; the guard is registered before the
  // change, so a hard exit at any point restores them, and TCSAFLUSH drops input typed ahead.
  if (haveTerm && !echo) {
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    TSignalWatch::GuardTerminal(fd, &saved);
    ::tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  const QByteArray text = prompt.toUtf8();
  if (::write(fd, text.constData(), size_t(text.size())) < 0) {
    // A terminal that takes no prompt takes no answer either; the read below says so.
  }
  QByteArray bytes;
  // End stays the outcome when poll fails or the read returns nothing with no bytes gathered.
  TRead outcome = TRead::End;
  // A line longer than this is no answer anyone typed.
  constexpr qsizetype kMaxLine = 4096;
  for (;;) {
    pollfd watched[2] = {{fd, POLLIN, 0}, {interruptFd, POLLIN, 0}};
    const int ready = ::poll(watched, interruptFd >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (interruptFd >= 0 && (watched[1].revents & POLLIN) != 0) {
      outcome = TRead::Interrupted;
      break;
    }
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      // End of input after some typed bytes still returns them as a line.
      if (!bytes.isEmpty()) outcome = TRead::Line;
      break;
    }
    bytes.append(buffer, got);
    const qsizetype end = bytes.indexOf('\n');
    // Example: 5000 characters with no newline are cut to 4096 and returned as a line.
    if (end >= 0 || bytes.size() > kMaxLine) {
      bytes.truncate(end >= 0 ? end : kMaxLine);
      outcome = TRead::Line;
      break;
    }
  }
  // The saved settings are restored before the guard is dropped, so no moment goes unguarded.
  if (haveTerm && !echo) {
    ::tcsetattr(fd, TCSAFLUSH, &saved);
    TSignalWatch::GuardTerminal(-1, nullptr);
  }
  // With echo off the user's Enter was not echoed, and after an interrupt the cursor still sits
  // after the prompt; the newline moves it to a fresh row.
  if (!echo || outcome == TRead::Interrupted) {
    if (::write(fd, "\n", 1) < 0) {
      // Only the cursor's place is lost.
    }
  }
  ::close(fd);
  while (bytes.endsWith('\r')) bytes.chop(1);
  if (outcome == TRead::Line) line = QString::fromUtf8(bytes);
  return outcome;
}

QString TTerminalOutput::ReadSecret(const QString& prompt, int interruptFd) {
  QString line;
  // An empty result does not tell an interrupt or a missing terminal apart from an empty reply.
  return ReadLine(prompt, false, interruptFd, line) == TRead::Line ? line : QString();
}
