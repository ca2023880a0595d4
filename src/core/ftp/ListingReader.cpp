/*
 * Splits written bytes into lines as they arrive, parses each complete line into the items through
 * m_parser, and keeps a capped raw copy that Finish hands to the items. m_pending, m_lineLength
 * and m_skipLf carry across writes, so a line or a CR LF pair split between two writes is joined.
 */
#include "core/ftp/ListingReader.h"

#include <algorithm>
#include <cstring>

#include "core/ftp/FTPListItems.h"

TListingReader::TListingReader(TFormat format, TFTPListItems& items)
    : m_format(format), m_items(items) {
  m_parser.BeginLoad();
  // Unbuffered makes each write reach writeData at once; the device is write-only, and readData
  // refuses with -1.
  open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 TListingReader::readData(char*, qint64) {
  return -1;
}

qint64 TListingReader::writeData(const char* data, qint64 size) {
  Feed(data, size);
  return size;
}

void TListingReader::Feed(const char* data, qint64 size) {
  const char* p = data;
  const char* const end = data + size;
  const char* lf = nullptr;  // the next LF, remembered so text broken by CRs is not rescanned
  while (p < end) {
    // A CR ended the previous line, perhaps in an earlier write; an LF right after it is kept raw
    // and skipped, so CR LF yields one line and no empty one.
    if (m_skipLf) {
      m_skipLf = false;
      if (*p == '\n') {
        KeepRaw(p, 1);
        ++p;
        continue;
      }
    }
    // In "a\r\nb\n" the LF at 2 found for "a" is reused after the CR, then passed, so the search
    // restarts at 3 and finds 4.
    if (lf == nullptr || lf < p) {
      lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
      if (!lf) lf = end;
    }
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(lf - p)));
    const char* q = cr ? cr : lf;
    const qsizetype part = q - p;
    TakeLinePart(p, part);
    if (q == end) {
      // No line end in this write: the part waits in m_pending for the next write or for Finish.
      if (!TooLong()) m_pending.append(p, part);
      return;
    }
    if (TooLong()) {
      ++m_longLines;
    } else if (m_pending.isEmpty()) {
      // A line lying wholly inside this write is parsed from the caller's bytes without a copy.
      LoadOne(std::string_view(p, size_t(part)));
    } else {
      m_pending.append(p, part);
      LoadOne(std::string_view(m_pending.constData(), size_t(m_pending.size())));
    }
    m_pending.clear();
    m_lineLength = 0;
    m_skipLf = *q == '\r';
    KeepRaw(q, 1);
    p = q + 1;
  }
}

void TListingReader::TakeLinePart(const char* data, qsizetype size) {
  const qsizetype room = std::max<qsizetype>(0, kMaxLineBytes - m_lineLength);
  // The rest of an over-long line is reported by LongLines, not as bytes left out.
  KeepRaw(data, std::min(size, room));
  m_lineLength += size;
  if (TooLong() && !m_pending.isNull()) m_pending.clear();  // frees it
}

void TListingReader::KeepRaw(const char* data, qsizetype size) {
  const qsizetype room = std::max<qsizetype>(0, kMaxRawBytes - m_raw.size());
  const qsizetype kept = std::min(size, room);
  if (kept > 0) m_raw.append(data, kept);
  m_rawLeftOut += size - kept;
}

void TListingReader::LoadOne(std::string_view line) {
  if (m_format == TFormat::Mlsd) {
    m_parser.LoadMlsdLine(line, m_items);
  } else {
    m_parser.LoadLine(line, m_items);
  }
}

void TListingReader::Finish() {
  if (m_finished) return;
  m_finished = true;
  // A listing whose last byte ends a line leaves m_lineLength at 0, so no empty line is loaded.
  if (m_lineLength > 0) {
    if (TooLong()) {
      ++m_longLines;
    } else {
      LoadOne(std::string_view(m_pending.constData(), size_t(m_pending.size())));
    }
  }
  m_pending.clear();
  m_lineLength = 0;
  m_raw.squeeze();  // kept as long as the folder is: not the room its growth left
  m_items.SetRawListing(m_raw, m_rawLeftOut);
  m_raw.clear();
}
