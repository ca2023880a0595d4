#pragma once

#include <QString>
#include <QtGlobal>

// How much of an entry's time the listing told. A folder comparison must not call a file newer
// on a difference the listing cannot show (an old UNIX date has no time of day).
enum class TListedTimePrecision : quint8 { None, Day, Minute, Second };

// One remote directory entry: a file, a folder or a link, as read from a listing line.
class TFTPListItem {
 public:
  QString Permissions;  // the 10-character permission text ("d---------" for DOS folders)
  QString Owner;
  QString Group;
  bool IsFile = false;  // false for folders, and for links until their kind is known
  QString Name;         // decoded losslessly: EncodeWireText(Name) gives the server's bytes
  qint64 Size = 0;      // -1 for folders and links
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;  // only where the precision is Second
  TListedTimePrecision TimePrecision = TListedTimePrecision::None;
  // True when the server gave the time in UTC (MLSD, EPLF) and the parts above are that time
  // in the local zone; false for the server's own clock, whose zone the listing does not say.
  bool TimeFromUtc = false;
  QString DateText;  // locale short date, empty when the date is not a valid one
  QString TimeText;  // locale short time, empty when the time is not a valid one
  int IconIndex = 0;
  QString TypeName;
  QString LinkTarget;  // what a link points to, as the listing shows it
  bool IsLink = false;
  // False when the listing gave the size rounded ("1.2K"): no transfer is checked against it.
  bool SizeExact = true;
  void* Data = nullptr;  // for the entry's user, never owned

  // Copies everything except `Owner`, `Group` and `LinkTarget`.
  void Assign(const TFTPListItem& source);
  // The size a transfer of this entry must deliver: -1 when the listing cannot tell exactly.
  qint64 ExactSize() const { return IsFile && SizeExact ? Size : -1; }
};
