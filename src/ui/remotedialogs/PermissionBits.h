#pragma once

#include <QString>
#include <array>

// The nine permission bits in permission-text order: owner read, write, execute, then group,
// then others.
using TPermissionBits = std::array<bool, 9>;

// The bits of a permission text such as "drwxr-x---": the type character is skipped, and a
// position is set when it holds anything but "-". A short text leaves the missing bits clear.
TPermissionBits PermissionBitsOf(const QString& permissions);
// The octal digit of one group (0 owner, 1 group, 2 others).
int PermissionDigit(const TPermissionBits& bits, int group);
// The three digits, owner first ("750"), as SITE CHMOD takes them.
QString ModeText(const TPermissionBits& bits);
// "----------" with r, w and x at the set bits ("-rwxr-x---"); the type is not carried over.
QString PermissionText(const TPermissionBits& bits);
// What a symbolic mode shows as permission text: the result is not known here.
QString UnknownPermissionText();
// A symbolic or octal mode that can go into "SITE CHMOD mode name" as one word: not empty,
// no blanks or control characters (a blank would make the rest of the mode the file name).
bool IsUsableModeText(const QString& mode);
