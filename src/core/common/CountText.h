#pragma once

#include <QString>
#include <QtGlobal>

// The count that chooses a plural form. Counts beyond int keep the last digits and their
// largeness, which is all any language's plural rules look at.
int PluralCount(qint64 count);

// "2 folders, 1 file": the two counts of a folder listing or a selection, in the user's locale.
QString FoldersAndFilesText(qint64 folders, qint64 files);

// "1 byte", "1,024 bytes": an exact size in the user's locale.
QString ByteCountText(qint64 bytes);
