#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/common/Translations.h"
#include "support/TestEnvironment.h"

// Tests that need Qt's event machinery find a QCoreApplication already there. Whatever a test
// saves without choosing a settings folder (trusted certificates, options) goes to a folder of
// this run, never into the user's settings or another test's.
int main(int argc, char** argv) {
  SetTestEnvironment();
  QTemporaryDir config;
  if (qEnvironmentVariableIsEmpty("VORNALO_CONFIG_HOME")) {
    qputenv("VORNALO_CONFIG_HOME", config.path().toLocal8Bit());
  }
  QCoreApplication app(argc, argv);
  // The tests read the English texts, whatever the machine's language.
  InstallTranslations(QLocale(QLocale::English));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
