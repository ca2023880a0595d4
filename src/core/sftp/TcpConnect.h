#pragma once

#include <QString>
#include <atomic>

#include "core/ftp/ConnectFailure.h"

struct addrinfo;
class QElapsedTimer;

// Opens the TCP connection an SSH session then runs on: the name lookup and the connect, each
// bounded by the time-out and ended within a moment by an abort. The system's lookup
// (getaddrinfo) has neither, so it runs on a thread of its own that is left behind, and
// cleans up after itself, when the wait gives up on it.
class TTcpConnect {
 public:
  enum class TEnd : quint8 { Connected, Failed, Aborted };

  // `timeoutMs` bounds the lookup and then the connect; 0 waits without limit.
  TTcpConnect(const std::atomic<bool>& abort, int timeoutMs);
  ~TTcpConnect();
  TTcpConnect(const TTcpConnect&) = delete;
  TTcpConnect& operator=(const TTcpConnect&) = delete;

  // Tries the host's addresses in the order the system gives them until one takes the
  // connection.
  TEnd Run(const QString& host, int port);
  // Failed: why, as the FTP engine tells it (HostNotFound, LookupSilent, Refused, NoReply,
  // Other with the system's words).
  const TConnectFailure& Failure() const { return m_failure; }
  // The connected socket (blocking, Nagle off), now the caller's to close; -1 when none.
  int TakeSocket();

 private:
  TEnd Resolve(const QString& host, int port, addrinfo** found);
  TEnd ConnectTo(const addrinfo* address);
  bool TimedOut(const QElapsedTimer& since) const;
  TEnd Fail(TConnectFailure::TKind kind, const QString& detail = QString());

  const std::atomic<bool>& m_abort;
  const int m_timeoutMs;
  int m_socket = -1;
  TConnectFailure m_failure;
};
