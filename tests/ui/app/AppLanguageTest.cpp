#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTranslator>
#include <QWidgetAction>

#include "core/settings/RegistryStore.h"
#include "ui/app/MainForm.h"

namespace {

// The program takes its language from the session: started under German its help speaks
// German, under the C locale English, the address argument included.
TEST(Language, TheProgramsHelpFollowsTheSessionLanguage) {
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  const struct {
    const char* lang;
    const char* description;
    const char* argument;
    const char* qtHeading;  // Qt's own part of the help
  } cases[] = {
      {"de_DE.UTF-8", "Ein FTP-Client für den Desktop", "[Adresse]", "Optionen:"},
      {"C.UTF-8", "A desktop FTP client", "[address]", "Options:"},
  };
  for (const auto& c : cases) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VORNALO_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), config.path());
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
    environment.insert(QStringLiteral("LANGUAGE"), QString());
    environment.insert(QStringLiteral("LC_ALL"), QString());
    environment.remove(QStringLiteral("LC_MESSAGES"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VORNALO_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(program.waitForFinished(10000)) << c.lang;
    EXPECT_EQ(program.exitCode(), 0) << c.lang;
    const QString help = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(help.contains(QString::fromUtf8(c.description))) << help.toStdString();
    EXPECT_TRUE(help.contains(QString::fromUtf8(c.argument))) << help.toStdString();
    EXPECT_TRUE(help.contains(QString::fromUtf8(c.qtHeading))) << help.toStdString();
  }
}

// Under the German translation the main bar's menus, commands and hints are German, with
// their access keys; removed again, English is back.
TEST(Language, TheMainBarReadsGermanUnderTheGermanTranslation) {
  QTranslator german;
  ASSERT_TRUE(german.load(QStringLiteral(":/i18n/vornalo-explorer_de.qm")));
  QCoreApplication::installTranslator(&german);
  QStringList menus;
  QStringList tips;
  QString quickConnect;
  QString carrierStatus;
  {
    RegistryStore store;
    TMainForm main(store);
    for (QAction* menu : main.menuBar()->actions()) menus << menu->text();
    for (QAction* action : main.ToolBar->actions()) {
      if (!action->isSeparator() && qobject_cast<QWidgetAction*>(action) == nullptr)
        tips << action->toolTip();
    }
    quickConnect = main.FileQuickConnectAction->text();
    carrierStatus = main.ViewCarrierAction->statusTip();
  }
  QCoreApplication::removeTranslator(&german);
  EXPECT_EQ(menus, QStringList({QStringLiteral("&Datei"), QStringLiteral("&Ansicht"),
                                QStringLiteral("E&xtras"), QStringLiteral("&Hilfe")}));
  EXPECT_EQ(tips, QStringList({QStringLiteral("Schnellverbindung..."),
                               QStringLiteral("Serverliste"), QStringLiteral("Lokaler Explorer"),
                               QStringLiteral("Übertragungen"), QStringLiteral("Online-Editor"),
                               QStringLiteral("Allgemeine Einstellungen..."),
                               QStringLiteral("Inhalt..."), QStringLiteral("Homepage..."),
                               QStringLiteral("E-Mail an den Entwickler...")}));
  EXPECT_EQ(quickConnect, QStringLiteral("&Schnellverbindung..."));
  EXPECT_EQ(carrierStatus, QStringLiteral("Übertragungen ein- oder ausblenden"));

  RegistryStore store;
  TMainForm english(store);
  EXPECT_EQ(english.menuBar()->actions().value(0)->text(), QStringLiteral("&File"));
}

}  // namespace
