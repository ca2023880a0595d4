#include "core/common/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Translators live as long as the application; the application does not take ownership.
bool Install(const QString& name, const QLocale& locale, const QString& folder) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(locale, name, QStringLiteral("_"), folder)) {
    QCoreApplication::installTranslator(translator);
    return true;
  }
  delete translator;
  return false;
}

}  // namespace

void InstallTranslations(const QLocale& locale) {
  const QString ours = QStringLiteral(":/i18n");
  Install(QStringLiteral("vornalo-explorer"), QLocale(QLocale::English), ours);
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return;
  const QString qts = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Installed later means searched first: the locale's texts over the English plurals.
  if (Install(QStringLiteral("vornalo-explorer"), locale, ours)) {
    Install(QStringLiteral("qtbase"), locale, qts);
    Install(QStringLiteral("qscintilla"), locale, qts);
  }
}
