/*
 * Turns an asynchronous RETR on the session's engine into a pull-style reader. Begin points the
 * engine's local stream at an in-memory device. Each Read hands out what that device has collected
 * and pumps the worker's event loop only once the buffer is used up. When the request ends,
 * Release puts the engine's stream, resume option and expected size back to their idle values.
 * From then on every Read returns the session's outcome.
 */
#include "core/client/FtpReader.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>

#include "core/client/FtpSession.h"
#include "core/ftp/FtpClientEx.h"

namespace {

// Appends what the engine writes to a buffer its reader drains.
class TAppendDevice final : public QIODevice {
 public:
  explicit TAppendDevice(QByteArray& buffer) : m_buffer(buffer) {}
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    Q_UNUSED(data);
    Q_UNUSED(maxSize);
    return -1;
  }
  qint64 writeData(const char* data, qint64 maxSize) override {
    m_buffer.append(data, maxSize);
    return maxSize;
  }

 private:
  QByteArray& m_buffer;
};

}  // namespace

TFtpReader::TFtpReader(TFtpSession& session, qint64 offset)
    : m_session(session),
      m_offset(offset),
      m_position(offset),
      m_device(std::make_unique<TAppendDevice>(m_buffer)) {
  // The device is unbuffered, so each engine write lands in m_buffer at once rather than waiting
  // in a QIODevice write buffer.
  m_device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TFtpReader::~TFtpReader() {
  if (m_started && !m_ended) m_session.Engine().Abort();
  Release();
}

bool TFtpReader::Begin(const QString& path, qint64 expectedSize) {
  TFtpClientEx& e = m_session.Engine();
  e.HostFileName = path;
  e.SetLocalStream(m_device.get());
  e.ExpectedSize = expectedSize;
  if (m_offset > 0) {
    // The offset is the reader's, not the size of a local file.
    e.Options |= ftpNoAutoResumeAt;
    e.ResumeAt = m_offset;
  }
  m_started = m_session.Start(m_offset > 0 ? &TFtpClientEx::RestGetAsync : &TFtpClientEx::GetAsync);
  if (!m_started) Release();
  return m_started;
}

void TFtpReader::Release() {
  TFtpClientEx& e = m_session.Engine();
  if (e.LocalStream == m_device.get()) e.SetLocalStream(nullptr);
  e.Options &= ~TFtpOptions(ftpNoAutoResumeAt);
  e.ExpectedSize = -1;
}

qint64 TFtpReader::Read(char* data, qint64 capacity) {
  // The buffer is refilled only after every byte in it has been handed out. Clearing it first
  // keeps it from growing with data that has already been read.
  if (m_taken >= m_buffer.size() && !m_ended) {
    m_buffer.clear();
    m_taken = 0;
    if (!m_session.PumpUntil([this] { return !m_buffer.isEmpty() || m_session.StepFinished(); })) {
      m_session.AbortStep();
      m_ended = true;
      m_result = -1;
      Release();
      return -1;
    }
    if (m_buffer.isEmpty()) {
      // The request is over; the wait returns at once and sets the outcome.
      m_session.Wait();
      m_ended = true;
      Release();
      m_session.ShowTransferFailure();
      m_result = m_session.Result == ftpResultOk ? 0 : -1;
    }
  }
  if (m_taken < m_buffer.size()) {
    const qint64 count = std::min<qint64>(capacity, m_buffer.size() - m_taken);
    std::memcpy(data, m_buffer.constData() + m_taken, size_t(count));
    m_taken += count;
    m_position += count;
    return count;
  }
  // Once the request has ended, every later call returns this value: 0 when the transfer
  // succeeded, -1 when it failed or was aborted.
  return m_result;
}
