/*
 * Shared main for widget test programs. It sets the test environment and the offscreen platform,
 * runs the caller's bus preparation, and only then creates the QApplication and runs the tests,
 * since the bus must be chosen first.
 */
#include "support/TestMainGuiRun.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>

#include "core/common/Translations.h"
#include "support/TestEnvironment.h"
#include "support/TestKeyring.h"

int RunGuiTests(int argc, char** argv, const std::function<void()>& prepareBus) {
  SetTestEnvironment();
  // The config folder lives until RUN_ALL_TESTS returns and is used only when the caller has not
  // set VORNALO_CONFIG_HOME.
  QTemporaryDir config;
  if (qEnvironmentVariableIsEmpty("VORNALO_CONFIG_HOME"))
    qputenv("VORNALO_CONFIG_HOME", config.path().toLocal8Bit());
  // Run with QT_QPA_PLATFORM=offscreen (set by the test registration).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  prepareBus();
  QApplication app(argc, argv);
  // The tests read the English texts and numbers, whatever the machine's language.
  InstallTranslations(QLocale(QLocale::English));
  // This changes the default locale for number and date formatting as well, not just the
  // translated texts.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

int RunGuiTestsOnKeyring(int argc, char** argv, testsupport::TestKeyring*& keyring,
                         QString& error) {
  const int result = RunGuiTests(argc, argv, [&keyring, &error] {
    keyring = new testsupport::TestKeyring;
    error = keyring->StartOrSayWhyNot();
  });
  // The keyring was created inside prepareBus and served every test; deleting it here stops its
  // daemons and removes its folder.
  delete keyring;
  keyring = nullptr;
  return result;
}
