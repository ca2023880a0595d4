#pragma once

#include <QByteArray>
#include <QTimeZone>
#include <QtGlobal>
#include <limits>
#include <string_view>

class QIODevice;
class TFTPListItem;
class TFTPListItems;

// Machine listings (MLSD, and the entry line of an MLST reply): "fact=value;...; name", one
// entry per line. Fact names are read without regard to case:
//   type    file, dir, OS.unix=slink:<target> or OS.unix=symlink (a link), other OS.unix=...
//           kinds (devices, pipes, sockets) as files; cdir and pdir (this folder, its parent)
//           give no entry, nor does a line without a type or with a type we do not know
//   size    exact 64-bit size of a file (folders and links get -1, as from LIST); a file
//           without a readable one is listed with no exact size, one past 63 bits not at all
//   modify  YYYYMMDDHHMMSS[.sss] in UTC, shown in local time like LIST dates
//   UNIX.mode   octal; gives the permission text ("-rwxr-xr-x", "drwxr-x---", "lrwxrwxrwx")
//   UNIX.ownername, UNIX.owner, UNIX.uid (first found, in that order); the same for the group
// Without UNIX.mode the permission text is the kind letter and nine "-", as for DOS lines.
// The name is everything after the first blank, taken byte for byte through DecodeWireText
// (blanks and ";" included); an empty name, "." and ".." give no entry.

// The facts of one line as views into it. `modify` is checked when read: a malformed time
// leaves `hasModify` false and the entry without a date.
struct TMlsdFacts {
  std::string_view name;
  std::string_view owner;
  std::string_view group;
  std::string_view linkTarget;  // from OS.unix=slink:<target>; empty when not given
  char kind = '-';              // the permission text's first letter
  bool isFile = false;
  bool isLink = false;
  qint64 size = 0;         // -1 for folders and links; 0 for a file without a readable size
  bool sizeKnown = false;  // a file's size fact was there and read
  bool hasMode = false;
  unsigned mode = 0;  // the low 12 bits of UNIX.mode
  bool hasModify = false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // UTC
};

// False for a line that gives no entry. `unreadable` is set when the line is a fact line all
// the same but cannot be read: no type or one we do not know, no name, a size past 63 bits.
// This folder, its parent, "." and ".." and text of no fact form are not unreadable.
bool ReadMlsdFacts(std::string_view line, TMlsdFacts& facts, bool& unreadable);

// The 10-character permission text: `kind`, then "rwx" triples of `mode` with s/S and t/T for
// the set-id and sticky bits.
void UnixModeToPermissions(char kind, unsigned mode, char (&text)[10]);

// Sets an entry's Year to Minute from a line's UTC modification time (nothing without one),
// in `zone` or, when `zone` is not valid, the system's local time.
class TUtcToLocal {
 public:
  explicit TUtcToLocal(const QTimeZone& zone = {});
  void Convert(const TMlsdFacts& facts, TFTPListItem& item);

 private:
  QTimeZone m_zone;
  qint64 m_lastQuarter = std::numeric_limits<qint64>::min();  // UTC quarter hour last asked
  int m_lastOffset = 0;
};

// Fills `item` (a fresh entry) from one line: name, kind, size, permissions, owner, group, link
// target, and the modification time converted from UTC into `zone` (the system's local time
// when `zone` is not valid). The permission, owner and group texts are shared by
// TListingParser::ParseMlsdLine, which interns them per run. Returns false,
// leaving `item` unspecified, for a line giving no entry. An MLST reply's entry line starts
// with one blank: drop it before calling.
bool DecodeMlsdLine(std::string_view line, TFTPListItem& item, const QTimeZone& zone = {});

// Reads a whole MLSD reply from `stream` (from its start) or `listing` into `items` (handed
// over empty) with icons, type names and locale texts like LoadListing; lines that give no
// entry are skipped and stay in the raw listing, as every line does.
void LoadMlsdListing(QIODevice& stream, TFTPListItems& items);
void LoadMlsdListing(const QByteArray& listing, TFTPListItems& items);
