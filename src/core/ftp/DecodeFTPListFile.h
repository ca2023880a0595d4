#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/ftp/DecodeMlsdLine.h"
#include "core/ftp/FTPListItem.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/ListedColumns.h"

class QIODevice;

// Turning the text of a LIST reply into entries. Listings are bytes in whatever encoding the
// server uses; the parser works on the bytes and decodes names, owners and raw lines with
// DecodeWireText, so every name goes back to the server as the bytes it came as.
//
// Line forms: UNIX long listings (servers that drop the group column, write "folder" in the
// second column (NetPresenz), write sizes with units ("1.2K"), owners or groups with blanks,
// no date at all, or numeric, ISO, day-first, localized, CJK or Korean dates), DOS/IIS lines
// (two- or four-digit years, the ISO date first, grouped sizes), EPLF, VMS (names without
// their version, folders without ".DIR"; a name alone on its line joins the next line),
// NetWare, and the OS/2, IBM i and VxWorks forms of ListingFormsIbm.h. Every other line
// ("total 12", banners) is skipped. An entry never gets a name made of other columns: an
// entry line that does not read (a date, time or name that is not one, a size past 63 bits)
// is skipped too and counted (UnreadableLines), so the caller can say so; the loading goes on
// with the next line.

// Positions are 0-based byte offsets. Skips delimiters from `position`; returns the token up to
// the next delimiter and leaves `position` on that delimiter (or at the end). At the end,
// returns an empty token and leaves `position` at or beyond the end.
std::string_view NextToken(std::string_view text, size_t& position, std::string_view delimiters);
bool IsAllDigits(std::string_view s);
// "MM-DD-YY", digits where the letters are.
bool IsDosDate(std::string_view s);
// Ten characters: "-" or a lower-case letter, then "-" or letters ("S", "T" and "L" are
// capitals).
bool IsPermissionString(std::string_view s);
// A number of 1 or more, a month name (MonthOfName), or a number with the Korean, Chinese or
// Japanese month marker (월 or 月 in the code pages of those languages, or UTF-8); 0 otherwise.
int MonthNumber(std::string_view s);
// "Jan" to "Dec", or the abbreviated name in a common European locale ("Mär", "févr.", "mei",
// "paź", "янв"): 1 to 12; 0 for anything else.
int MonthOfName(std::string_view s);
// A number, or a number with the day marker (일 or 日); 0 otherwise.
int DayNumber(std::string_view s);

// Calls `f` with each line of `text`; lines end at CR LF, LF or CR.
template <class F>
void ForEachListingLine(std::string_view text, F&& f) {
  const char* const end = text.data() + text.size();
  const char* p = text.data();
  const char* lf = nullptr;  // the next LF, remembered so text broken by CRs is not rescanned
  while (p < end) {
    if (lf == nullptr || lf < p) {
      lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
      if (!lf) lf = end;
    }
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(lf - p)));
    const std::string_view line(p, size_t((cr ? cr : lf) - p));
    if (cr) {
      p = (cr + 1 < end && cr[1] == '\n') ? cr + 2 : cr + 1;
    } else {
      p = lf + 1;
    }
    f(line);
  }
}

// One parsing run: keeps the permission and owner texts it has made so that lines
// sharing them share one string.
class TListingParser {
 public:
  // `today` decides the year of dates listed without one. Entries format their date and time
  // texts when shown (TFTPListItem::DateText), in the locale the caller asks for then.
  explicit TListingParser(QDate today = QDate::currentDate());

  // Each returns the entry of a line, or nothing for a line that gives none. `failed` is set
  // when the line holds something unreadable where a number is required.
  std::unique_ptr<TFTPListItem> ParseDosLine(std::string_view line, bool& failed);
  std::unique_ptr<TFTPListItem> ParseUnixLine(std::string_view line, bool& failed);
  std::unique_ptr<TFTPListItem> ParseNetWareLine(std::string_view line, bool& failed);
  std::unique_ptr<TFTPListItem> ParseEplfLine(std::string_view line, bool& failed);
  std::unique_ptr<TFTPListItem> ParseVmsLine(std::string_view line, bool& failed);

  // The entry of one MLSD line (see DecodeMlsdLine.h), or nothing.
  std::unique_ptr<TFTPListItem> ParseMlsdLine(std::string_view line);
  std::unique_ptr<TFTPListItem> ParseMlsdLine(std::string_view line, bool& failed);

  // Keeps `listing` as the raw listing of `items` and appends its entries to `items`: Load for
  // a LIST reply, LoadMlsd for an MLSD reply.
  void Load(const QByteArray& listing, TFTPListItems& items);
  void LoadMlsd(const QByteArray& listing, TFTPListItems& items);

  // A listing taken line by line as it arrives: BeginLoad, then every line (without its end)
  // in listing order; the same rules as Load and LoadMlsd. The raw listing is the caller's.
  void BeginLoad();
  void LoadLine(std::string_view line, TFTPListItems& items);
  void LoadMlsdLine(std::string_view line, TFTPListItems& items);
  // Entry lines skipped since the last BeginLoad (or Load) because they could not be read: a
  // line of a known form (permissions first, a DOS date first, EPLF facts, "NAME;3" with
  // columns, NetWare "d [", an MLSD fact line...) holding a column that does not read, a VMS
  // name whose columns never came. Lines of no entry form ("total 12", banners) are not
  // counted, nor "." and "..".
  int UnreadableLines() const { return m_unreadableLines + (m_vmsName.empty() ? 0 : 1); }

  // The zone MLSD times are shown in; the system's local time unless set.
  void SetTimeZone(const QTimeZone& zone) { m_utcToLocal = TUtcToLocal(zone); }

 private:
  struct TViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  using TTextCache = std::unordered_map<std::string, TSharedText, TViewHash, std::equal_to<>>;

  const TSharedText& Intern(TTextCache& cache, std::string_view bytes);
  // The entry of a UNIX-style line whose date columns start with `first`, `position` being
  // on the delimiter after it; an empty `first` is a line without a date, its name after
  // `position`. Nothing, with `failed` set, when the columns do not read; nothing for "." and
  // "..".
  std::unique_ptr<TFTPListItem> MakeListedEntry(std::string_view line, size_t position,
                                                std::string_view first, char kind,
                                                std::string_view permissions,
                                                std::string_view owner, std::string_view group,
                                                std::string_view sizeText, bool& failed);
  // When the owner or group holds blanks: the columns found from the date. `anchored` tells
  // whether a size followed by a date was found at all.
  std::unique_ptr<TFTPListItem> ParseUnixLineFromItsDate(std::string_view line, size_t position,
                                                         bool& anchored, bool& failed);
  // The entry of the columns a line-form reader found.
  std::unique_ptr<TFTPListItem> MakeEntry(const TListedColumns& columns);
  // The year of a date listed without one: the latest not after today.
  int InferredYear(int month, int day) const;
  // The parts of the entry's date are filled: its texts are shown from them.
  void SetDateAndTime(TFTPListItem& item);

  int m_todayYear;
  int m_todayMonth;
  int m_todayDay;
  TTextCache m_permissions;
  TTextCache m_owners;
  TUtcToLocal m_utcToLocal;
  // Line-by-line loading: the lines of a known form that were unreadable; a VMS name too
  // long for its line, waiting for the columns on the next one.
  int m_unreadableLines = 0;
  std::string m_vmsName;
};

// Reads `stream` from its start and appends the entries of the listing it holds to `items`.
// Callers hand over an empty collection.
void LoadListing(QIODevice& stream, TFTPListItems& items);
void LoadListing(const QByteArray& listing, TFTPListItems& items);
