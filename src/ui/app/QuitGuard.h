#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

// Stands between Exit and the end of the program while files are moving: asks whether to quit
// now (the stored queue keeps its unfinished items for the next start), to wait for the
// running transfers and quit after them, or to stay; a half-written file must never be the
// surprise of a quit.
class TQuitGuard : public QObject {
  Q_OBJECT

 public:
  // `countRunning` tells how many transfers run now; `countKept` how many unfinished items the
  // queue keeps for the next start when the program quits now (0 without a stored queue).
  TQuitGuard(QWidget* owner, std::function<int()> countRunning,
             std::function<int()> countKept = {});

  // True when the program may end now. Otherwise the question was asked (or a wait runs):
  // on "Wait" OnReady fires once nothing runs any more.
  bool MayQuit();
  bool Waiting() const { return m_timer.isActive(); }
  void StopWaiting();

  std::function<void()> OnReady;
  // The user chose to wait: nothing new should start meanwhile.
  std::function<void()> OnWait;
  // The text of the wait for the status bar; empty when it ends.
  std::function<void(const QString& text)> OnStatus;

 private:
  void Poll();

  QWidget* m_owner;
  std::function<int()> m_countRunning;
  std::function<int()> m_countKept;
  QTimer m_timer;
};
