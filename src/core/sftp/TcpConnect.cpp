/*
 * Resolves a host name and opens a TCP connection to it, with every wait cut into 50 ms slices
 * that check the abort flag and the time-out. Run calls Resolve, which first tries a numeric parse
 * on the spot and otherwise hands getaddrinfo to a detached thread that shares a TLookup with the
 * waiter. ConnectTo then tries each address with a non-blocking connect. Fail records the reason
 * in m_failure, and a success clears it. The object owns the connected socket until TakeSocket
 * hands it over; otherwise the destructor closes it.
 */
#include "core/sftp/TcpConnect.h"

#include <QElapsedTimer>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How often a wait looks at the abort flag.
constexpr int kSliceMs = 50;

// A lookup the waiting side may give up on: whoever comes last frees the answer.
struct TLookup {
  // Guards every field below; Abandoned is set only under it, so the thread either sees it and
  // frees its own answer, or stores the answer for the waiter.
  std::mutex Mutex;
  std::condition_variable Done;
  bool Finished = false;
  bool Abandoned = false;
  int Code = 0;
  int SystemError = 0;  // errno, for EAI_SYSTEM
  // Belongs to the waiter once Finished is set; Resolve clears it when it takes the list.
  addrinfo* Found = nullptr;
};

void Lookup(const std::shared_ptr<TLookup>& state, const std::string& host,
            const std::string& service) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int code = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  // errno is read right after the call, before locking can change it; it matters only for
  // EAI_SYSTEM.
  const int systemError = errno;
  std::lock_guard lock(state->Mutex);
  // The waiter has given up and will not read Found, so the thread frees it; the shared_ptr keeps
  // the state alive until this side is done too.
  if (state->Abandoned) {
    if (found) ::freeaddrinfo(found);
    return;
  }
  state->Code = code;
  state->SystemError = systemError;
  state->Found = found;
  state->Finished = true;
  state->Done.notify_all();
}

// System and memory errors say nothing about the name, so they map to Other; every other code is
// reported as the host not being found.
TConnectFailure::TKind LookupFailureKind(int code) {
  switch (code) {
    case EAI_SYSTEM:
    case EAI_MEMORY:
      return TConnectFailure::TKind::Other;
    default:
      return TConnectFailure::TKind::HostNotFound;
  }
}

}  // namespace

// A negative time-out is clamped to 0, which TimedOut takes as no limit.
TTcpConnect::TTcpConnect(const std::atomic<bool>& abort, int timeoutMs)
    : m_abort(abort), m_timeoutMs(qMax(0, timeoutMs)) {}

TTcpConnect::~TTcpConnect() {
  if (m_socket >= 0) ::close(m_socket);
}

int TTcpConnect::TakeSocket() {
  const int socket = m_socket;
  m_socket = -1;
  return socket;
}

bool TTcpConnect::TimedOut(const QElapsedTimer& since) const {
  return m_timeoutMs > 0 && since.elapsed() >= m_timeoutMs;
}

// Seconds is rounded up, so 2500 ms gives 3.
TTcpConnect::TEnd TTcpConnect::Fail(TConnectFailure::TKind kind, const QString& detail) {
  m_failure = TConnectFailure();
  m_failure.Kind = kind;
  m_failure.Detail = detail;
  m_failure.Seconds = (m_timeoutMs + 999) / 1000;
  return TEnd::Failed;
}

TTcpConnect::TEnd TTcpConnect::Run(const QString& host, int port) {
  m_failure = TConnectFailure();
  addrinfo* found = nullptr;
  const TEnd looked = Resolve(host, port, &found);
  if (looked != TEnd::Connected) return looked;
  // Frees the address list on every return, a successful connect included, since the socket no
  // longer needs it.
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, ::freeaddrinfo);
  for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
    const TEnd end = ConnectTo(address);
    // Connected or Aborted ends the loop at once; a refusal or another failure moves on to the
    // next address.
    if (end != TEnd::Failed) return end;
    // The time-out covers every address together: a server that lets the first one hang
    // has used it up.
    if (m_failure.Kind == TConnectFailure::TKind::NoReply) return end;
  }
  // An empty address list leaves no failure recorded, so it is reported as not found.
  if (m_failure.IsNull()) Fail(TConnectFailure::TKind::HostNotFound);
  return TEnd::Failed;
}

TTcpConnect::TEnd TTcpConnect::Resolve(const QString& host, int port, addrinfo** found) {
  const std::string name = host.toStdString();
  const std::string service = std::to_string(port);
  // Numbers need no resolver: no thread for them.
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST;
  // A literal address parses without a network lookup and returns at once; any failure falls
  // through to the threaded lookup.
  if (::getaddrinfo(name.c_str(), service.c_str(), &hints, found) == 0) return TEnd::Connected;
  *found = nullptr;

  auto state = std::make_shared<TLookup>();
  try {
    // The thread holds its own copies of the strings and a share of the state, so returning early
    // leaves it nothing that dangles.
    std::thread([state, name, service] { Lookup(state, name, service); }).detach();
  } catch (const std::system_error& e) {
    return Fail(
        TConnectFailure::TKind::Other,
        QStringLiteral("Cannot start the name lookup: %1").arg(QString::fromLocal8Bit(e.what())));
  }
  QElapsedTimer started;
  started.start();
  std::unique_lock lock(state->Mutex);
  // Wakes as soon as the lookup finishes, or every 50 ms to check the abort flag and the time-out.
  while (!state->Done.wait_for(lock, std::chrono::milliseconds(kSliceMs),
                               [&] { return state->Finished; })) {
    if (m_abort.load(std::memory_order_relaxed)) {
      // Set under the lock the wait holds, so the thread, which takes the same lock, frees its
      // result instead of storing it.
      state->Abandoned = true;
      return TEnd::Aborted;
    }
    if (TimedOut(started)) {
      state->Abandoned = true;
      return Fail(TConnectFailure::TKind::LookupSilent);
    }
  }
  if (state->Code != 0) {
    const QString reason = state->Code == EAI_SYSTEM
                               ? QString::fromLocal8Bit(std::strerror(state->SystemError))
                               : QString::fromLocal8Bit(::gai_strerror(state->Code));
    return Fail(LookupFailureKind(state->Code), reason);
  }
  *found = state->Found;
  // Cleared after handing over, so the list has one owner: the unique_ptr in Run.
  state->Found = nullptr;
  return TEnd::Connected;
}

TTcpConnect::TEnd TTcpConnect::ConnectTo(const addrinfo* address) {
  const int socket =
      ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
               address->ai_protocol);
  if (socket < 0)
    return Fail(TConnectFailure::TKind::Other, QString::fromLocal8Bit(std::strerror(errno)));
  const auto drop = [socket] { ::close(socket); };
  int rc = ::connect(socket, address->ai_addr, address->ai_addrlen);
  if (rc != 0 && errno != EINPROGRESS) {
    const int error = errno;
    drop();
    return Fail(
        error == ECONNREFUSED ? TConnectFailure::TKind::Refused : TConnectFailure::TKind::Other,
        QString::fromLocal8Bit(std::strerror(error)));
  }
  QElapsedTimer started;
  started.start();
  while (rc != 0) {
    if (m_abort.load(std::memory_order_relaxed)) {
      drop();
      return TEnd::Aborted;
    }
    if (TimedOut(started)) {
      drop();
      return Fail(TConnectFailure::TKind::NoReply);
    }
    pollfd wait{socket, POLLOUT, 0};
    // A poll that times out or is interrupted just loops back to the checks.
    if (::poll(&wait, 1, kSliceMs) <= 0) continue;
    int result = 0;
    socklen_t length = sizeof result;
    // SO_ERROR tells how the pending connect ended; if it cannot be read, the getsockopt error is
    // reported instead.
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &result, &length) != 0) result = errno;
    if (result != 0) {
      drop();
      switch (result) {
        case ECONNREFUSED:
          return Fail(TConnectFailure::TKind::Refused);
        case ETIMEDOUT:
          return Fail(TConnectFailure::TKind::NoReply);
        default:
          return Fail(TConnectFailure::TKind::Other, QString::fromLocal8Bit(std::strerror(result)));
      }
    }
    // Writable with no pending error means the connect completed.
    rc = 0;
  }
  // As libssh leaves the sockets it opens itself: blocking, and every write sent at once (a
  // request waits for its answer; Nagle's delay on top would cost 40 ms each).
  const int flags = ::fcntl(socket, F_GETFL);
  if (flags >= 0) ::fcntl(socket, F_SETFL, flags & ~O_NONBLOCK);
  const int noDelay = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
  m_socket = socket;
  // Clears a failure left by an earlier address, so a success reports none.
  m_failure = TConnectFailure();
  return TEnd::Connected;
}
