/*
 * Turns a transfer's raw counters into display texts. Speed is bytes per second rounded to a whole
 * number, and the rate text divides it by 1024.
 */
#include "ui/widgets/TransferProgressTexts.h"

#include <QCoreApplication>
#include <cmath>

#include "core/common/PathHelpers.h"

TTransferProgressTexts TransferProgressTexts(qint64 fileSize, qint64 position, qint64 transfered,
                                             double elapsed) {
  TTransferProgressTexts t;
  t.Size = fileSize == -1 ? QString() : QString::number(fileSize);
  t.Position = QString::number(position);
  const qint64 speed = elapsed > 0 ? std::llround(static_cast<double>(transfered) / elapsed) : 0;
  t.Rate = QCoreApplication::translate("TransferProgressTexts", "%1 KB/s")
               .arg(DecimalText(static_cast<double>(speed) / 1024.0, 2));
  // An unknown size leaves TimeLeft and Done empty. An empty file is reported as finished.
  if (fileSize == -1) {
    // Nothing is known about the rest.
  } else if (fileSize == 0) {
    t.TimeLeft = QStringLiteral("00:00:00");
    t.Done = QStringLiteral("100 %");
  } else {
    if (speed > 0) {
      const qint64 left =
          std::llround(static_cast<double>(qMax<qint64>(0, fileSize - position)) / speed);
      // Each field is space-padded to two places and the spaces become zeros. Example: size 10000,
      // position 4000, speed 1024 gives 6000/1024 ≈ 6 s, so "00:00:06", and Done is "40 %". With
      // speed 0 TimeLeft stays empty.
      t.TimeLeft = QString::asprintf("%2lld:%2lld:%2lld", left / 3600, left / 60 % 60, left % 60)
                       .replace(QLatin1Char(' '), QLatin1Char('0'));
    }
    t.Done = QString::asprintf("%lld %%", std::llround(static_cast<double>(position) /
                                                       static_cast<double>(fileSize) * 100));
  }
  return t;
}
