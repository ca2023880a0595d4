/*
 * Works out an entry's shown texts and icon when asked instead of storing them. Date and time
 * texts come from the shared ListedTimeTexts formatter in the given or program locale, and the
 * icon and type name come from the ShellIcons cache, keyed by the name for files and the common
 * folder values otherwise.
 */
#include "core/ftp/FTPListItem.h"

#include <QDate>
#include <QTime>

#include "core/common/ShellIcons.h"
#include "core/ftp/ListedTimeTexts.h"

QString TFTPListItem::DateText() const {
  return DateText(QLocale());
}

QString TFTPListItem::DateText(const QLocale& locale) const {
  // DateUnknown is tested first, so a typed-in folder shows "?" even though its precision is None;
  // otherwise None gives an empty text.
  if (DateUnknown) return QStringLiteral("?");
  if (TimePrecision == TListedTimePrecision::None) return {};
  return ListedTimeTexts().DateText(locale, Year, Month, Day);
}

QString TFTPListItem::TimeText() const {
  return TimeText(QLocale());
}

QString TFTPListItem::TimeText(const QLocale& locale) const {
  if (DateUnknown) return QStringLiteral("?");
  if (TimePrecision == TListedTimePrecision::None) return {};
  return ListedTimeTexts().TimeText(locale, Hour, Minute);
}

// Only IsFile decides, so a link whose kind is still unknown (IsFile false) gets the folder icon
// and folder type name.
int TFTPListItem::IconIndex() const {
  return IsFile ? ShellIcons().IconOf(Name) : ShellIcons().FolderIcon();
}

QString TFTPListItem::TypeName() const {
  return IsFile ? ShellIcons().TypeNameOf(Name) : ShellIcons().FolderTypeName();
}

// Copies field by field, so Owner, Group and LinkTarget keep the values this entry already had.
void TFTPListItem::Assign(const TFTPListItem& source) {
  Permissions = source.Permissions;
  IsFile = source.IsFile;
  Name = source.Name;
  Size = source.Size;
  Year = source.Year;
  Month = source.Month;
  Day = source.Day;
  Hour = source.Hour;
  Minute = source.Minute;
  Second = source.Second;
  TimePrecision = source.TimePrecision;
  TimeFromUtc = source.TimeFromUtc;
  DateUnknown = source.DateUnknown;
  IsLink = source.IsLink;
  SizeExact = source.SizeExact;
  Data = source.Data;
}
