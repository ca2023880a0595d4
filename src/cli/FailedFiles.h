#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// One line of the failed list at the end of a transfer: "download failed: PATH: REASON". The
// reason loses the log line's "! " mark, and the path when it starts with it already.
QString FailedFileLine(const QString& what, const QString& path, const QString& reason);

// The partial downloads an interrupted run left for a resume: the non-empty ".part" files in
// `folder` (and below it with `recursive`) written since `since`.
QStringList PartialDownloads(const QString& folder, bool recursive, const QDateTime& since);
// "partial download kept: PATH"
QString PartialDownloadLine(const QString& partPath);
