#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>
#include <functional>

#include "core/common/Translations.h"
#include "support/TestEnvironment.h"

// The main of a site book test program: `prepareBus` runs before the application exists, since
// Qt keeps the first session bus the process reaches (a private keyring's, or a dead one so the
// user's keyring is never touched). Otherwise as the shared GUI test main.
inline int RunSiteBookTests(int argc, char** argv, const std::function<void()>& prepareBus) {
  SetTestEnvironment();
  QTemporaryDir config;
  if (qEnvironmentVariableIsEmpty("VORNALO_CONFIG_HOME"))
    qputenv("VORNALO_CONFIG_HOME", config.path().toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  prepareBus();
  QApplication app(argc, argv);
  InstallTranslations(QLocale(QLocale::English));
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
