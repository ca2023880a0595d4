#pragma once

#include <QStringList>
#include <optional>

#include "core/ftp/FTPListItem.h"

class TFTPListItems;

// Servers without MLSD list times by their own clock, often UTC or another zone than ours, and
// the listing does not say which. The exact UTC time MDTM gives for one listed file tells it:
// the minutes to add to the listed times to get local time, on a quarter hour. Nothing when
// the entry's time is no minute-precise clock time or the two are more than a day apart.
std::optional<int> ServerOffsetFromExactTime(const TFTPListItem& listed, qint64 utcSeconds);

// The listed entry whose exact time can tell the offset: the first file with a minute-precise
// clock time; -1 when there is none.
int ClockSampleIndex(const TFTPListItems& items);

// The exact UTC time (seconds since the epoch) a server's reply to MDTM gives, read from the
// dialogue lines a background client displayed during the request ("< 213 20260102081530");
// only the last reply counts, so a file name echoed in a refusal is never read as a time.
// -1 when that reply is no "213" with a valid time.
qint64 ExactTimeOfReply(const QStringList& dialogue);
