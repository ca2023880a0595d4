#include <memory>

#include "SiteBookTestMain.h"
#include "support/TestKeyring.h"
#include "support/TestPaths.h"

// The site book's tests run without any keyring: the dialog offers its choice, the passwords of
// the settings file stay there, and no test reaches the user's own keyring.
int main(int argc, char** argv) {
  std::unique_ptr<QTemporaryDir> folder;
  return RunSiteBookTests(argc, argv, [&folder] {
    folder = testsupport::MakeTempDir(QStringLiteral("nobus"));
    testsupport::UseDeadSessionBus(folder->path());
  });
}
