// Renders the scalable application icon to the PNG sizes of the hicolor icon theme:
// render-icon SVG OUTDIR NAME SIZE... writes OUTDIR/<SIZE>x<SIZE>/apps/NAME.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char* argv[]) {
  // An unparsable SIZE ends the run with 64 just like a missing argument; no SIZE is checked
  // before the SVG is read.
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() < 5) {
    QTextStream(stderr) << "usage: render-icon SVG OUTDIR NAME SIZE...\n";
    return 64;
  }
  QSvgRenderer svg(args[1]);
  if (!svg.isValid()) {
    QTextStream(stderr) << "render-icon: cannot read " << args[1] << '\n';
    return 1;
  }
  for (const QString& text : args.mid(4)) {
    // toInt() yields 0 for text that is not a number, so "abc" and "0" both stop the run here, and
    // sizes rendered before it stay written.
    const int size = text.toInt();
    if (size <= 0) return 64;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A fresh image holds undefined pixels, so it is cleared to transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    // Both %2 take the size: OUTDIR "icons" and size 48 give "icons/48x48/apps".
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
    if (!QDir().mkpath(folder) || !image.save(folder + QLatin1Char('/') + args[3] + ".png")) {
      QTextStream(stderr) << "render-icon: cannot write into " << folder << '\n';
      return 1;
    }
  }
  return 0;
}
