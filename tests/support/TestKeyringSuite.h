#pragma once

#include <gtest/gtest.h>
#include <QString>

#include "support/TestKeyring.h"

namespace testsupport {

// A test fixture on `Base` with one private keyring for the whole suite: Qt and libsecret keep
// the first session bus a process reaches, so a program has one keyring (and a test that locks
// it comes last). A keyring that did not start fails every test of the suite.
template <typename Base = ::testing::Test>
class WithTestKeyring : public Base {
 protected:
  static void SetUpTestSuite() {
    keyring = new TestKeyring;
    startError = keyring->StartOrSayWhyNot();
  }
  static void TearDownTestSuite() {
    delete keyring;
    keyring = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(startError.isEmpty()) << startError.toStdString();
    Base::SetUp();
  }

  static inline TestKeyring* keyring = nullptr;
  static inline QString startError;
};

}  // namespace testsupport
