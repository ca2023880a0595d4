#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/sftp/SftpWatchdog.h"

struct sftp_file_struct;

// Writes one open remote file with many SSH_FXP_WRITE requests in flight, so an upload's speed
// does not depend on the round-trip time. libssh 0.10 only has a write that waits for its
// answer, so the writer frames the requests on the session's channel itself (ids from the
// session's counter) and reads their SSH_FXP_STATUS answers from the channel.
//
// While a writer runs, no other libssh call may run on that SFTP session. When it has ended,
// Clean() says whether every answer was read: if not, the channel is out of step with the
// server and the session must be dropped (libssh rejects answers it did not ask for).
class TSftpWriter {
 public:
  // Where the bytes come from: fills `data` with up to `capacity` bytes of the file from
  // `offset` on (each call goes on where the last one ended) and returns the count, 0 at the
  // end, or -1 when the source failed, with the reason in `error`.
  using TSource = std::function<qint64(qint64 offset, char* data, qint64 capacity, QString* error)>;

  enum class TEnd : quint8 {
    Running,
    Done,          // every byte sent and confirmed by the server
    Refused,       // the server answered a write with an error (StatusCode, ServerMessage)
    SourceFailed,  // the source returned -1 (Error)
    Aborted,       // the abort flag was set
    TimedOut,      // no answer within the time-out
    Broken,        // the channel failed or closed, or the server's answers made no sense (Error)
  };

  struct TSettings {
    uint32_t Chunk = 32 * 1024;  // bytes per request: no more than the server takes
    int InFlight = 64;           // requests sent and not yet answered
    int TimeoutMs = 30000;       // the longest wait for the next answer
  };

  // `file` is open for writing; the first byte goes to `offset`. `watch` is marked alive at
  // every answer (the session's watchdog cuts a silent server).
  TSftpWriter(sftp_file_struct* file, qint64 offset, const std::atomic<bool>& abort,
              TSftpWatchdog::TState& watch, TSettings settings);
  TSftpWriter(const TSftpWriter&) = delete;
  TSftpWriter& operator=(const TSftpWriter&) = delete;

  // Sends what `source` gives until its end, then waits for every answer. `afterBlock` runs
  // after each block handed to the channel (progress). Returns End().
  TEnd Run(const TSource& source, const std::function<void()>& afterBlock = {});

  // The same in steps, for a caller that is handed the bytes: Write sends whole requests as
  // the bytes fill them (false once the writer has ended, the answers still due read), Finish
  // sends the rest and waits for every answer.
  bool Write(const char* data, qint64 size);
  TEnd Finish();
  // Stops sending and reads the answers still due (an abort or a failure elsewhere).
  TEnd Stop(TEnd why);

  TEnd End() const { return m_end; }
  bool Clean() const { return m_outstanding.empty() && !m_lost; }
  // The offset after the last byte handed over, and how many bytes the server confirmed.
  qint64 Position() const { return m_offset + qint64(m_pendingSize); }
  qint64 Confirmed() const { return m_confirmed; }
  // The server's refusal: its status code and its own words (may be empty).
  quint32 StatusCode() const { return m_status; }
  QString ServerMessage() const { return m_serverMessage; }
  // The offset of the refused write.
  qint64 RefusedAt() const { return m_refusedAt; }
  QString Error() const { return m_error; }

 private:
  struct TRequest {
    uint32_t Id;
    qint64 Offset;
    uint32_t Length;
  };

  bool SendPending();
  // Reads the answers that are there; with `waitMs` > 0 waits up to that long for the first.
  bool Receive(int waitMs);
  bool TakeAnswers();
  // Waits until fewer than `limit` requests are outstanding; false when the channel broke,
  // the answers made no sense or none came in time (the writer is then not clean).
  bool Await(size_t limit);
  // Ends the writer with the channel out of step.
  bool Lose(TEnd why, const QString& error);

  sftp_file_struct* m_file;
  const std::atomic<bool>& m_abort;
  TSftpWatchdog::TState& m_watch;
  TSettings m_settings;
  qint64 m_offset;  // where the pending bytes go
  qint64 m_confirmed = 0;
  size_t m_headerSize = 0;
  std::vector<char> m_packet;  // header, then the pending bytes
  size_t m_pendingSize = 0;
  std::vector<TRequest> m_outstanding;
  std::vector<char> m_in;  // answers read from the channel, not yet taken
  TEnd m_end = TEnd::Running;
  bool m_lost = false;
  quint32 m_status = 0;
  QString m_serverMessage;
  qint64 m_refusedAt = -1;
  QString m_error;
};
