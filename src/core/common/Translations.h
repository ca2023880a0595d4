#pragma once

#include <QLocale>

// Installs the program's texts for `locale` on the running application: the English plural
// forms always (the source texts are written once for every count), then Qt's own texts and
// the program's for the locale's language when there are any. Call once, after the application
// object exists.
void InstallTranslations(const QLocale& locale);
