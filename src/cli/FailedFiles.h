#pragma once

#include <QString>

// One line of the failed list at the end of a transfer: "download failed: PATH: REASON". The
// reason loses the log line's "! " mark, and the path when it starts with it already.
QString FailedFileLine(const QString& what, const QString& path, const QString& reason);

// What is left of an interrupted download of `localTarget`: the ".part" file the engine keeps
// for a resume, named, or a note that nothing of it was kept. `localTarget` may be the .part
// name itself.
QString PartialDownloadNote(const QString& localTarget);
