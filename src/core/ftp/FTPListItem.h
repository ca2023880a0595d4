#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include "core/common/SharedText.h"

// How much of an entry's time the listing told. A folder comparison must not call a file newer
// on a difference the listing cannot show (an old UNIX date has no time of day).
enum class TListedTimePrecision : quint8 { None, Day, Minute, Second };

// One remote directory entry: a file, a folder or a link, as read from a listing line.
//
// Large folders hold hundreds of thousands of entries, so an entry keeps only what the listing
// told: texts the views show (date, time, type name) and the icon are worked out when asked,
// from shared caches, and the texts that repeat (permissions, owners) are shared strings.
class TFTPListItem {
 public:
  TSharedText Permissions;  // the 10-character permission text ("d---------" for DOS folders)
  TSharedText Owner;
  TSharedText Group;
  QString Name;            // decoded losslessly: EncodeWireText(Name) gives the server's bytes
  TSharedText LinkTarget;  // what a link points to, as the listing shows it
  qint64 Size = 0;         // -1 for folders and links
  void* Data = nullptr;    // for the entry's user, never owned
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;  // only where the precision is Second
  // None when the listing gave no date: the date and time texts are empty then.
  TListedTimePrecision TimePrecision = TListedTimePrecision::None;
  // True when the server gave the time in UTC (MLSD, EPLF) and the parts above are that time
  // in the local zone; false for the server's own clock, whose zone the listing does not say.
  bool TimeFromUtc = false;
  bool IsFile = false;  // false for folders, and for links until their kind is known
  bool IsLink = false;
  // False when the listing gave the size rounded ("1.2K"): no transfer is checked against it.
  bool SizeExact = true;
  // A folder typed in rather than listed: its date and time show as "?" until it is listed.
  bool DateUnknown = false;

  // Locale short date and time (the program's locale unless given); empty when the listing
  // gave no date or the parts are not a valid date or time.
  QString DateText() const;
  QString DateText(const QLocale& locale) const;
  QString TimeText() const;
  QString TimeText(const QLocale& locale) const;
  // Decided by the name's suffix for files and the same for every folder (and link whose kind
  // is not known yet), so a rename or a link found to be a file shows its new type at once.
  int IconIndex() const;
  QString TypeName() const;

  // Copies everything except `Owner`, `Group` and `LinkTarget`.
  void Assign(const TFTPListItem& source);
  // The size a transfer of this entry must deliver: -1 when the listing cannot tell exactly.
  qint64 ExactSize() const { return IsFile && SizeExact ? Size : -1; }
};
