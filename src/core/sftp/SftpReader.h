#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/sftp/SftpWatchdog.h"

struct sftp_file_struct;

// Reads one open remote file from an offset with many SSH_FXP_READ requests in flight, so the
// speed does not depend on the round-trip time.
//
// libssh 0.10 keeps a channel's receive window at about 1.2 MB and tops it up only at half,
// which holds a download over a 40 ms link to a third of what the link carries, whatever
// number of reads are out. A read from the channel that asks for more than the window lets in
// raises the window to that size, so the reader frames its requests itself (ids from the
// session's counter) and reads the answers from the channel in large reads.
//
// Servers may answer with less than asked (32 KiB is all the protocol promises): the reader
// then asks for the rest at once and sizes later requests to what the server gives. Answers
// may come in any order; bytes are given out in the file's order.
//
// While it has requests out, no other libssh call may run on the file's SFTP session; Drain
// (also run when it goes) reads the answers still due. When they cannot be read (a cut, a
// time-out, an answer that makes no sense), Lost() says the session must be dropped.
class TSftpReader {
 public:
  struct TSettings {
    uint32_t Chunk = 64 * 1024;  // bytes per request
    int InFlight = 64;           // requests sent and not yet answered
    int TimeoutMs = 30000;       // the longest wait for the next answer
  };

  // `expected` is the file's size when known (-1): no requests go past it but the one that
  // finds the end (or a file that grew). `watch` is marked alive at every answer.
  TSftpReader(sftp_file_struct* file, qint64 offset, qint64 expected, TSftpWatchdog::TState& watch,
              TSettings settings);
  ~TSftpReader();
  TSftpReader(const TSftpReader&) = delete;
  TSftpReader& operator=(const TSftpReader&) = delete;

  // Up to `capacity` bytes into `data`: the count, 0 at the end of the file, or -1 when the
  // read failed (Error, and StatusCode for a refusal).
  qint64 Read(char* data, qint64 capacity);
  // The offset of the next byte Read gives.
  qint64 Position() const { return m_position; }
  // Reads and drops the answers still due.
  void Drain();
  bool Lost() const { return m_lost; }
  // Why Read failed; for a refusal the server's status code and its own words (may be empty).
  QString Error() const { return m_error; }
  quint32 StatusCode() const { return m_status; }
  QString ServerMessage() const { return m_serverMessage; }
  // True when the server refused a read (the session is still in step).
  bool Refused() const { return m_status != 0; }

 private:
  enum class TState : quint8 { Waiting, Data, End, Refused };
  struct TRequest {
    uint32_t Id = 0;
    qint64 Offset = 0;
    uint32_t Length = 0;
    TState State = TState::Waiting;
    std::vector<char> Data;
    size_t Taken = 0;
    quint32 Status = 0;  // a refusal's code and words
    QString Message;
  };

  // Sends requests until InFlight are out (or the known end is covered).
  bool Request();
  // Adds a request to those Flush sends.
  bool Send(qint64 offset, uint32_t length, std::deque<TRequest>::iterator before);
  bool Flush();
  // Reads what the channel has; with `waitMs` > 0 waits up to that long for the first byte.
  bool Receive(int waitMs);
  bool TakeAnswers();
  bool TakeAnswer(const char* answer, uint32_t length);
  // Waits until the first request is answered; false on a failure (the reader is then ended).
  bool AwaitFirst();
  bool Lose(const QString& error);
  uint32_t LongestAnswer() const;

  sftp_file_struct* m_file;
  qint64 m_expected;
  TSftpWatchdog::TState& m_watch;
  TSettings m_settings;
  uint32_t m_chunk;
  std::vector<char> m_packet;              // a read request; id, offset and length change
  std::deque<TRequest> m_requests;         // in the file's order
  std::vector<std::vector<char>> m_spare;  // blocks of answers given out, for reuse
  std::vector<char> m_outgoing;            // requests not yet handed to the channel
  std::vector<char> m_in;                  // bytes read from the channel
  size_t m_inStart = 0;
  size_t m_inEnd = 0;
  qint64 m_position;      // next byte given out
  qint64 m_requested;     // next byte asked for
  quint64 m_bytesIn = 0;  // read from the channel, for telling a silent server
  bool m_ended = false;
  bool m_failed = false;
  bool m_lost = false;
  quint32 m_status = 0;
  QString m_serverMessage;
  QString m_error;
};
