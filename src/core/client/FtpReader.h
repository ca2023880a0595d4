#pragma once

#include <QByteArray>
#include <memory>

#include "core/session/RemoteSession.h"

class TFtpSession;
class QIODevice;

// A file read from an FTP server as a relay's source: RETR (after REST for an offset) runs in
// the background of the session's worker, and every Read serves what has arrived, letting the
// worker's event loop run only while nothing is there. The data connection is read no faster
// than Read takes it, so the bytes held stay within what the system buffers for the socket.
class TFtpReader final : public IRemoteReader {
 public:
  TFtpReader(TFtpSession& session, qint64 offset);
  // Cancels a transfer that has not ended: the engine is aborted, which closes its connection.
  ~TFtpReader() override;
  TFtpReader(const TFtpReader&) = delete;
  TFtpReader& operator=(const TFtpReader&) = delete;

  // Starts the transfer; false (the session's step failed) when the engine refused it.
  bool Begin(const QString& path, qint64 expectedSize);

  qint64 Read(char* data, qint64 capacity) override;
  qint64 Position() const override { return m_position; }

 private:
  // The engine's stream back to its idle state.
  void Release();

  TFtpSession& m_session;
  const qint64 m_offset;
  qint64 m_position;
  QByteArray m_buffer;  // arrived, not yet read from m_taken on
  qsizetype m_taken = 0;
  std::unique_ptr<QIODevice> m_device;  // the engine writes into m_buffer through it
  bool m_started = false;
  bool m_ended = false;  // the request is over; m_result says how
  qint64 m_result = 0;
};
