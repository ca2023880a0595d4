#pragma once

#include <QByteArray>
#include <QIODevice>
#include <string_view>

#include "core/ftp/DecodeFTPListFile.h"

class TFTPListItems;

// A listing read as it arrives, handed to the engine as the stream of LIST or MLSD: every
// complete line becomes its entry at once and only the unfinished line is held, so memory
// follows the entries, never the size of the text. Lines end at CR LF, LF or CR and are read
// by the same rules as LoadListing and LoadMlsdListing.
class TListingReader : public QIODevice {
 public:
  // No real listing line comes near this; a longer one gives no entry (see LongLines).
  static constexpr qsizetype kMaxLineBytes = 64 * 1024;
  // The raw listing kept for the viewer; of a larger one only the count of the rest.
  static constexpr qsizetype kMaxRawBytes = 16 * 1024 * 1024;

  enum class TFormat { List, Mlsd };

  // Entries go to `items`, which must outlive the reader.
  TListingReader(TFormat format, TFTPListItems& items);

  // The end of the listing: a last line without its line end is read, and `items` gets the
  // raw listing. Called once, after the last byte.
  void Finish();
  // Lines skipped for being longer than kMaxLineBytes.
  int LongLines() const { return m_longLines; }
  // Lines of a known form skipped for holding something unreadable (see TListingParser).
  int UnreadableLines() const { return m_parser.UnreadableLines(); }

  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  void Feed(const char* data, qint64 size);
  // Part of the current line: kept raw up to the line limit, counted.
  void TakeLinePart(const char* data, qsizetype size);
  void KeepRaw(const char* data, qsizetype size);
  void LoadOne(std::string_view line);
  bool TooLong() const { return m_lineLength > kMaxLineBytes; }

  TFormat m_format;
  TFTPListItems& m_items;
  TListingParser m_parser;
  QByteArray m_pending;     // the unfinished line, while it is not too long
  qint64 m_lineLength = 0;  // bytes of the current line so far
  bool m_skipLf = false;    // the last line ended with a CR: an LF next belongs to it
  QByteArray m_raw;
  qint64 m_rawLeftOut = 0;
  int m_longLines = 0;
  bool m_finished = false;
};
