#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

#include "ui/local/LocalFileOperations.h"

class QProgressDialog;
class QWidget;

// Progress of a copy or move that takes a while: a window appears after half a second, names
// the file being copied and counts them, and its Cancel stops the work after that file. One
// object per copy; the window goes with it.
class TLocalCopyProgress {
  Q_DECLARE_TR_FUNCTIONS(TLocalCopyProgress)

 public:
  TLocalCopyProgress(QWidget* owner, bool move);
  ~TLocalCopyProgress();

  // A callback for TLocalFileOperations that keeps this object alive while it is held.
  static TLocalFileOperations::TProgress For(QWidget* owner, bool move);

  bool Step(const QString& fileName);
  int Files() const { return m_files; }

 private:
  QPointer<QWidget> m_owner;
  bool m_move;
  QElapsedTimer m_started;
  std::unique_ptr<QProgressDialog> m_dialog;
  int m_files = 0;
};
