#pragma once

#include <QString>
#include <QtGlobal>

// "1 file", "2 files", "1,024 files": the count written in the user's locale and the noun in
// the number it needs. `one` and `many` are the noun's two forms.
QString CountText(qint64 count, const QString& one, const QString& many);

// "2 folders, 1 file": the two counts of a folder listing or a selection.
QString FoldersAndFilesText(qint64 folders, qint64 files);
