/*
 * Serves a QIODevice's reads from a source callback that takes an offset, a buffer and a size. The
 * first failure is latched: its reason is kept, and every later read fails. Writes are refused.
 */
#include "core/client/SessionSourceDevice.h"

#include <utility>

TSessionSourceDevice::TSessionSourceDevice(TSessionSource source, qint64 size)
    : m_source(std::move(source)), m_size(size) {}

qint64 TSessionSourceDevice::readData(char* data, qint64 maxSize) {
  if (m_failed) return -1;
  // A seekable device asks at QIODevice's own pos(), so after a seek the source starts at that
  // offset; a sequential one asks at its own running count.
  const qint64 offset = isSequential() ? m_position : pos();
  QString error;
  const qint64 got = m_source(offset, data, maxSize, &error);
  if (got < 0) {
    m_failed = true;
    m_error = error.isEmpty() ? QStringLiteral("the source failed") : error;
    setErrorString(m_error);
    return -1;
  }
  m_position = offset + got;
  return got;
}

qint64 TSessionSourceDevice::writeData(const char* data, qint64 maxSize) {
  Q_UNUSED(data);
  Q_UNUSED(maxSize);
  return -1;
}
