/*
 * With the desktop build defined, hands a QApplication to RunVornaloExplorer and returns its exit
 * code; without it, only prints the name and version to stdout and returns 0.
 */
#include <QCoreApplication>
#include <QTextStream>

#ifdef VORNALO_HAVE_APP
#include <QApplication>

#include "ui/app/Application.h"
#endif

int main(int argc, char* argv[]) {
#ifdef VORNALO_HAVE_APP
  QApplication app(argc, argv);
  return RunVornaloExplorer(app);
#else
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Vornalo Explorer"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VORNALO_VERSION));
  QTextStream(stdout) << QCoreApplication::applicationName() << ' '
                      << QCoreApplication::applicationVersion() << '\n';
  return 0;
#endif
}
