#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// Takes every DNS question to 127.0.0.1:53 and answers none (inside the network namespace
// tests/support/silent-resolver makes).
class SilentDns {
 public:
  SilentDns() {
    m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~SilentDns() { ::close(m_fd); }
  SilentDns(const SilentDns&) = delete;
  SilentDns& operator=(const SilentDns&) = delete;
  bool Bound() const { return m_bound; }

 private:
  int m_fd = -1;
  bool m_bound = false;
};

}  // namespace testsupport
