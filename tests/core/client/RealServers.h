#pragma once

#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "support/PyFtpdServer.h"
#include "support/VsftpdServer.h"

// The real servers a typed client test runs against, named in the test's name.
using RealServers = ::testing::Types<testsupport::PyFtpdServer, testsupport::VsftpdServer>;
class RealServerNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, testsupport::PyFtpdServer> ? "pyftpdlib" : "vsftpd";
  }
};
