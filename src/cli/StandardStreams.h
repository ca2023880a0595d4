#pragma once

#include <QString>
#include <functional>

// get NAME - and put - NAME: a file's bytes to standard output, standard input's into a file.
enum class TStreamCopy { Done, Failed, BrokenPipe, Interrupted };

// Writes the file at `path` to standard output as it is. BrokenPipe when the reader went away
// (SIGPIPE does not end the process meanwhile); Interrupted when `interrupted` says so between
// blocks.
TStreamCopy CopyFileToStandardOutput(const QString& path, const std::function<bool()>& interrupted,
                                     QString* error);

// Reads standard input to its end into a new file at `path`. Gives up (Interrupted) as soon
// as `interruptFd` (-1: none) is readable; Failed with `error` when a read or write fails (a
// full disk).
TStreamCopy CopyStandardInputToFile(const QString& path, int interruptFd, QString* error);
