/*
 * Converts text-mode data between CR LF line ends on the wire and LF locally, chunk by chunk; a CR
 * ending one chunk waits in m_heldCr until the next chunk or FinishToLocal shows whether an LF
 * follows.
 */
#include "core/ftp/TextLineEnds.h"

void TTextLineEnds::ToLocal(const char* data, qint64 size, QByteArray& out) {
  // An empty chunk leaves a held CR held.
  if (size <= 0) return;
  out.reserve(out.size() + size + 1);
  qint64 i = 0;
  if (m_heldCr) {
    m_heldCr = false;
    if (data[0] == '\n') {
      out.append('\n');
      i = 1;
    } else {
      out.append('\r');
    }
  }
  for (; i < size; ++i) {
    const char c = data[i];
    if (c != '\r') {
      out.append(c);
      continue;
    }
    if (i + 1 == size) {
      m_heldCr = true;
      break;
    }
    if (data[i + 1] == '\n') {
      out.append('\n');
      ++i;
    } else {
      out.append('\r');
    }
  }
}

void TTextLineEnds::FinishToLocal(QByteArray& out) {
  if (m_heldCr) out.append('\r');
  m_heldCr = false;
}

// Keeps no state: every LF becomes CR LF, so "a\r\nb" goes out as "a\r\r\nb".
void TTextLineEnds::ToWire(const char* data, qint64 size, QByteArray& out) {
  out.reserve(out.size() + size + size / 16 + 2);
  qint64 start = 0;
  for (qint64 i = 0; i < size; ++i) {
    if (data[i] != '\n') continue;
    out.append(data + start, i - start);
    out.append("\r\n", 2);
    start = i + 1;
  }
  out.append(data + start, size - start);
}
