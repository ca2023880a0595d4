#pragma once

#include <QByteArray>

// What every test program runs with unless the caller chose otherwise: the shipped sounds as
// the build tree holds them, scratch files in the build tree, and an update check that asks a
// closed loopback port, never the internet. (A list given to the test registration reached the
// tests as its first entry only.)
inline void SetTestEnvironment() {
  const auto setDefault = [](const char* name, const QByteArray& value) {
    if (qEnvironmentVariableIsEmpty(name)) qputenv(name, value);
  };
  setDefault("VORNALO_DATA_DIR", VORNALO_BUILD_DATA_DIR);
  setDefault("VORNALO_TEST_TMP", VORNALO_BUILD_TEST_TMP);
  setDefault("VORNALO_UPDATE_URL", "http://127.0.0.1:9/version.txt");
}
