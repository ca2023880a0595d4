#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

// Local paths use the native delimiter; on this platform a "drive root" is a file-system root.

// An empty path becomes the delimiter alone; a path not ending in the delimiter gets one.
void AddTrailingBackslash(QString& path);
QString WithTrailingBackslash(QString path);

// True for a file-system root ("/" here, "C:\" on Windows).
bool IsDriveRoot(const QString& path);

// `value` with `decimals` places as "%.Nf" writes it, but with the locale's decimal separator
// ("1,5" under German). No digit grouping: the documented size formats have none.
QString DecimalText(double value, int decimals, const QLocale& locale = QLocale());

// "%.1f MB" from one MiB on, "%.1f KB" below, in the locale's decimal separator.
QString FormatFileSize(qint64 count, const QLocale& locale = QLocale());

// Free space of the file system holding `root`: "%.2f MB Free" below 1 GiB, "%.2f GB Free" from
// it, "Unknown" when the query fails.
QString DriveFreeSpaceText(const QString& root, const QLocale& locale = QLocale());
// The same text for a known number of free bytes.
QString FreeSpaceText(qint64 freeBytes, const QLocale& locale = QLocale());

// Size of a file (0 for a folder), -1 when nothing of that name exists.
qint64 LocalFileSize(const QString& fileName);

// Version text of an executable; empty when it carries none (only this program's own file
// knows its version on this platform).
QString FileVersionText(const QString& executableFileName);
