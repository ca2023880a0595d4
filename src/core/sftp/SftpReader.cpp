#include "core/sftp/SftpReader.h"

#include <algorithm>
#include <cstring>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

namespace {

// Reads of this size, this many in flight, keep the link busy whatever its round-trip time.
constexpr uint32_t kReadChunk = 64 * 1024;
constexpr uint32_t kSmallestReadChunk = 4 * 1024;
constexpr size_t kReadsInFlight = 32;

}  // namespace

TSftpReader::TSftpReader(sftp_file_struct* file, qint64 offset, qint64 expected,
                         TSftpWatchdog::TState& watch)
    : m_file(file),
      m_expected(expected),
      m_watch(watch),
      m_chunk(kReadChunk),
      m_block(kReadChunk),
      m_position(offset),
      m_received(offset),
      m_requested(offset) {}

TSftpReader::~TSftpReader() {
  Drain();
}

void TSftpReader::Drain() {
  // Answers to requests still out are read and dropped, so none is left for later steps.
  while (!m_inFlight.empty()) {
    const TRequest request = m_inFlight.front();
    m_inFlight.pop_front();
    const int rc = sftp_async_read(m_file, m_block.data(), request.Length, uint32_t(request.Id));
    if (rc < 0 && rc != SSH_AGAIN) {
      m_lost = true;
      break;
    }
  }
  m_inFlight.clear();
}

bool TSftpReader::Fetch() {
  // Past a known size one request more finds the end (or a file that grew).
  while (m_inFlight.size() < kReadsInFlight && (m_expected < 0 || m_requested <= m_expected)) {
    const int id = sftp_async_read_begin(m_file, m_chunk);
    if (id < 0) {
      Drain();
      m_failed = true;
      return false;
    }
    m_inFlight.push_back({id, m_chunk});
    m_requested += m_chunk;
  }
  if (m_inFlight.empty()) {
    m_ended = true;
    return false;
  }
  const TRequest read = m_inFlight.front();
  m_inFlight.pop_front();
  const int got = sftp_async_read(m_file, m_block.data(), read.Length, uint32_t(read.Id));
  if (got < 0) {
    Drain();
    m_failed = true;
    return false;
  }
  if (got == 0) {
    m_ended = true;
    Drain();
    return false;
  }
  TSftpWatchdog::Touch(m_watch);
  m_held = got;
  m_taken = 0;
  m_received += got;
  if (uint32_t(got) < read.Length) {
    // A short answer: ask again from where it stopped.
    Drain();
    if (uint32_t(got) >= kSmallestReadChunk) m_chunk = uint32_t(got);
    if (sftp_seek64(m_file, quint64(m_received)) != 0) {
      m_failed = true;
      return false;
    }
    m_requested = m_received;
  }
  return true;
}

qint64 TSftpReader::Read(char* data, qint64 capacity) {
  if (m_taken >= m_held) {
    if (m_failed) return -1;
    if (m_ended) return 0;
    if (!Fetch()) return m_failed ? -1 : 0;
  }
  const qint64 count = std::min(capacity, m_held - m_taken);
  std::memcpy(data, m_block.data() + m_taken, size_t(count));
  m_taken += count;
  m_position += count;
  return count;
}
