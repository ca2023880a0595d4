/*
 * Classifies connection-log lines by their first character and derives from that one convention
 * each line's display colour, its status text and the password-masked form of a command line.
 */
#include "core/common/LogLineKind.h"

const QString MaskedPasswordLine = QStringLiteral("> PASS [Objq dlk kto vzpvjet nz?]");

TLogLineKind LogLineKindOf(const QString& line) {
  if (line.isEmpty()) return TLogLineKind::Plain;
  switch (line.at(0).unicode()) {
    case '~':
      return TLogLineKind::Progress;
    case '!':
      return TLogLineKind::Error;
    case '%':
      return TLogLineKind::State;
    case '>':
      return TLogLineKind::Command;
    case '<':
      return TLogLineKind::Reply;
    default:
      return TLogLineKind::Plain;
  }
}

TColor LogLineColor(const QString& line) {
  switch (LogLineKindOf(line)) {
    case TLogLineKind::Progress:
      return clGray;
    case TLogLineKind::Error:
      return clRed;
    case TLogLineKind::Command:
      return clBlue;
    case TLogLineKind::Reply: {
      // A reply's code starts after the "< " marker: "< 530 ..." is red, "< 230 ..." is green, and
      // a line too short to hold a code is green.
      const QChar code = line.size() > 2 ? line.at(2) : QChar();
      return (code == QLatin1Char('4') || code == QLatin1Char('5')) ? clRed : clGreen;
    }
    case TLogLineKind::State:
    case TLogLineKind::Plain:
      return clBlack;
  }
  return clBlack;
}

bool IsStatusLine(const QString& line) {
  return LogLineKindOf(line) == TLogLineKind::State;
}

QString StatusLineText(const QString& line) {
  // Drops the marker and its space: "% Connected" becomes "Connected".
  return line.mid(2);
}

QString MaskedCommand(const QString& command) {
  // With no space, indexOf gives -1 and left(-1) keeps the whole view, so a bare "PASS" is masked
  // too. The comparison ignores case.
  const QStringView verb = QStringView(command).left(command.indexOf(QLatin1Char(' ')));
  if (verb.compare(QLatin1String("PASS"), Qt::CaseInsensitive) == 0)
    return MaskedPasswordLine.mid(2);
  return command;
}

QString CommandLogLine(const QString& command) {
  return QStringLiteral("> ") + MaskedCommand(command);
}
