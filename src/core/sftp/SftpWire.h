#pragma once

#include <QtGlobal>
#include <cstdint>

// SFTP's numbers on the wire: big-endian, as the reader and the writer frame their requests.
namespace sftpwire {

inline void Put32(char* at, uint32_t value) {
  at[0] = char((value >> 24) & 0xFF);
  at[1] = char((value >> 16) & 0xFF);
  at[2] = char((value >> 8) & 0xFF);
  at[3] = char(value & 0xFF);
}

inline void Put64(char* at, quint64 value) {
  Put32(at, uint32_t(value >> 32));
  Put32(at + 4, uint32_t(value & 0xFFFFFFFFu));
}

inline uint32_t Get32(const char* at) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(at);
  return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
         uint32_t(bytes[3]);
}

}  // namespace sftpwire
