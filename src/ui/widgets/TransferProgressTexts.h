#pragma once

#include <QString>

// The texts of a transfer's progress panels: size, position, rate, time left and part done.
struct TTransferProgressTexts {
  QString Size;
  QString Position;
  QString Rate;
  QString TimeLeft;
  QString Done;
};

// `fileSize` -1 means unknown; `elapsed` is in seconds and never 0 when the engine reports.
TTransferProgressTexts TransferProgressTexts(qint64 fileSize, qint64 position, qint64 transfered,
                                             double elapsed);
