#pragma once

#include <QtGlobal>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/sftp/SftpWatchdog.h"

struct sftp_file_struct;

// Reads one open remote file from an offset with many requests in flight, so the speed does
// not depend on the round-trip time (2 MiB outstanding, as OpenSSH's own client keeps).
// Servers may answer with less than asked (32 KiB is all the protocol promises): the reader
// then asks from where the answer stopped, in pieces of the size the server gives.
//
// While it has requests out, no other call may run on the file's SFTP session; Drain (also
// run when it goes) reads the answers still due.
class TSftpReader {
 public:
  // `expected` is the file's size when known (-1): no requests go past it but the one that
  // finds the end (or a file that grew). `watch` is marked alive at every answer.
  TSftpReader(sftp_file_struct* file, qint64 offset, qint64 expected, TSftpWatchdog::TState& watch);
  ~TSftpReader();
  TSftpReader(const TSftpReader&) = delete;
  TSftpReader& operator=(const TSftpReader&) = delete;

  // Up to `capacity` bytes into `data`: the count, 0 at the end of the file, or -1 when a read
  // failed (the library's error tells why; the reader has drained what it could).
  qint64 Read(char* data, qint64 capacity);
  // The offset of the next byte Read gives.
  qint64 Position() const { return m_position; }
  // Reads and drops the answers still due. An answer that cannot be read leaves the session
  // out of step with the server: Lost() then says it must be dropped.
  void Drain();
  bool Lost() const { return m_lost; }

 private:
  struct TRequest {
    int Id;
    uint32_t Length;
  };
  // Fills m_block with the next answer; false at the end (m_ended) or on a failure.
  bool Fetch();

  sftp_file_struct* m_file;
  qint64 m_expected;
  TSftpWatchdog::TState& m_watch;
  uint32_t m_chunk;
  std::deque<TRequest> m_inFlight;
  std::vector<char> m_block;  // the last answer, given out from m_taken on
  qint64 m_held = 0;
  qint64 m_taken = 0;
  qint64 m_position;   // next byte given out
  qint64 m_received;   // next byte the server will answer with
  qint64 m_requested;  // next byte asked for
  bool m_ended = false;
  bool m_failed = false;
  bool m_lost = false;
};
