#pragma once

#include <QString>

// The name a download is written under until it is complete and verified: "<name>.part" in
// the target's folder, or ".<hash>.part" (hidden, derived from the name) when "<name>.part"
// would be longer than the file system allows.
QString PartFileName(const QString& target);

// Renames `from` over `to` in one step: an existing `to` is replaced atomically, never
// removed first. On failure `error` holds the system's reason.
bool ReplaceFile(const QString& from, const QString& to, QString* error);
