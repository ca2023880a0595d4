#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "cli/CliArguments.h"

// One command of a batch file (-b), checked before anything connects.
struct TCliBatchLine {
  int Number = 0;
  QString Text;            // the line as written, for the messages
  bool KeepGoing = false;  // written "-command": its failure is reported and the run goes on
  TCliCommand Command;
};

// The limits of a batch file: more is no script a person wrote for this tool.
constexpr qint64 kMaxBatchBytes = 1024 * 1024;
constexpr int kMaxBatchLines = 10000;

// Splits `line` into words as a POSIX shell does for quoting: '...' keeps everything, "..."
// lets a backslash escape " \ $ and `, a backslash outside quotes escapes any character. No
// variables, no patterns. False with `error` set for an unclosed quote or a trailing backslash.
bool SplitShellWords(const QString& line, QStringList& words, QString* error);

// Reads the batch file `path` ("-": standard input), at most one byte past the limit.
bool ReadBatchFile(const QString& path, QByteArray& text, QString* error);

// Checks and parses a whole batch file (LF ends a line). False with `error` naming the line
// for a line holding CR or NUL, text that is not UTF-8, a line that does not split or whose
// command would be a usage error, or a file over the limits. A file of comments only runs
// nothing (it logs in and out, as sftp does). `name` names the file in the messages.
bool ParseBatch(const QByteArray& text, const QString& name, QList<TCliBatchLine>& lines,
                QString* error);
