#include <memory>

#include "support/TestKeyring.h"
#include "support/TestMainGuiRun.h"
#include "support/TestPaths.h"

// Widget tests run on a dead session bus: a window that saves a site password must never put a
// test's password into the keyring of the user running the tests. Programs that test against a
// keyring start their own (TestKeyring::Start points the process at it before any bus use).
int main(int argc, char** argv) {
  std::unique_ptr<QTemporaryDir> folder;
  return RunGuiTests(argc, argv, [&folder] {
    folder = testsupport::MakeTempDir(QStringLiteral("nobus"));
    testsupport::UseDeadSessionBus(folder->path());
  });
}
