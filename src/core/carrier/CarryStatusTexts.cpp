/*
 * Builds the progress texts for one carry from its size, position, bytes moved and seconds
 * elapsed; texts whose inputs are unknown stay unset.
 */
#include "core/carrier/CarryStatusTexts.h"

#include <QCoreApplication>
#include <cmath>

QString TimeLeftText(qint64 seconds) {
  // %2lld pads with spaces, then swapped for zeros: 3725 seconds gives " 1: 2: 5", then
  // "01:02:05".
  QString text =
      QString::asprintf("%2lld:%2lld:%2lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
  return text.replace(QLatin1Char(' '), QLatin1Char('0'));
}

TCarryStatusTexts CarryStatusTexts(qint64 fileSize, qint64 position, qint64 transfered,
                                   double elapsed) {
  TCarryStatusTexts texts;
  texts.Position = QString::number(position);
  qint64 speed = 0;
  if (elapsed > 0) {
    // Bytes per second, rounded: 2048 bytes in 0.5 s gives 4096, shown as "4.00 KB/s".
    speed = std::llround(double(transfered) / elapsed);
    texts.TransferRate = QCoreApplication::translate("CarryStatusTexts", "%1 KB/s")
                             .arg(QString::asprintf("%.2f", double(speed) / 1024.0));
  }
  const bool sizeKnown = fileSize > 0;
  if (sizeKnown && speed > 0) {
    // A resumed or growing file can pass its expected size; never show a negative time.
    const qint64 remaining = std::max<qint64>(0, fileSize - position);
    texts.TimeLeft = TimeLeftText(std::llround(double(remaining) / double(speed)));
  }
  if (sizeKnown) {
    // "%%" prints a literal percent sign: position 512 of 2048 gives "25 %".
    texts.Done =
        QString::asprintf("%lld %%", std::llround(double(position) / double(fileSize) * 100));
  }
  return texts;
}
