#pragma once

#include <string_view>

#include "core/ftp/ListedColumns.h"

// Line forms of OS/2, IBM i (AS/400) and VxWorks servers. Each reader tells whether the line
// is of its form at all before it says the line is unreadable, so a banner is never counted.

// "   345  A          08-12-99   15:43  file.txt", "     0           DIR   08-12-99   15:43  sub":
// size, attributes (A, R, S, H) and the DIR marker, a month-day-year date, the time, the name.
TLineRead ReadOs2Line(std::string_view line, TListedColumns& columns);

// "    2048    Jan 12 2019   file.txt", "     512    Jan 1 1980    sub         <DIR>": size,
// month, day, year (or a time for a recent entry), the name, "<DIR>" after a folder's name;
// also "  1024    JAN-01-1980  00:00:00   file.txt" (date and time as the DOS file system writes
// them).
TLineRead ReadVxWorksLine(std::string_view line, TListedColumns& columns);

// "QSYS  77824 02/23/00 15:09:55 *DIR  QSYS.LIB/": owner, size, date, time, object type, name;
// a member ("OWNER  *MEM  LIB.FILE/MEMBER.MBR") has neither size nor date. *DIR, *FILE, *LIB and
// *FLR objects hold others and are folders; a name's final "/" is the folder mark, not part of
// the name. A date reads month first unless its first part cannot be a month.
TLineRead ReadAs400Line(std::string_view line, TListedColumns& columns);
