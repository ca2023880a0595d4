#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>

#include "core/common/Translations.h"
#include "support/TestEnvironment.h"

// Widget tests: run with QT_QPA_PLATFORM=offscreen (set by the test registration). Whatever a
// test saves without choosing a settings folder (trusted certificates, window places) goes to
// a folder of this run, never into the user's settings or another test's.
int main(int argc, char** argv) {
  SetTestEnvironment();
  QTemporaryDir config;
  if (qEnvironmentVariableIsEmpty("VORNALO_CONFIG_HOME")) {
    qputenv("VORNALO_CONFIG_HOME", config.path().toLocal8Bit());
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The tests read the English texts, whatever the machine's language.
  InstallTranslations(QLocale(QLocale::English));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
