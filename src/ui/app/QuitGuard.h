#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

// Stands between Exit and the end of the program while files are moving: asks whether to quit
// anyway, to wait for the transfers and quit after them, or to stay; a half-written file must
// never be the surprise of a quit.
class TQuitGuard : public QObject {
 public:
  // `countRunning` tells how many transfers run now.
  TQuitGuard(QWidget* owner, std::function<int()> countRunning);

  // True when the program may end now. Otherwise the question was asked (or a wait runs):
  // on "Wait" OnReady fires once nothing runs any more.
  bool MayQuit();
  bool Waiting() const { return m_timer.isActive(); }
  void StopWaiting();

  std::function<void()> OnReady;
  // The text of the wait for the status bar; empty when it ends.
  std::function<void(const QString& text)> OnStatus;

 private:
  void Poll();

  QWidget* m_owner;
  std::function<int()> m_countRunning;
  QTimer m_timer;
};
