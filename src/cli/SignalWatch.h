#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// SIGINT and SIGTERM for the command line. The handler only does what is safe in a signal:
// the first signal writes a byte to a pipe that the event loop watches (OnInterrupt runs there)
// and that blocking terminal reads poll; it also arms a last-resort alarm in case the event
// loop never gets to it. A second signal, or that alarm, ends the process at once with status 2.
// One instance per process.
class TSignalWatch : public QObject {
 public:
  explicit TSignalWatch(QObject* parent = nullptr);
  ~TSignalWatch() override;

  // Readable once the first signal has arrived (and stays so); -1 when the pipe could not
  // be made.
  static int InterruptFd();
  static bool Interrupted();
  // While a terminal has its echo off, a hard exit turns it back on (the settings saved before
  // the change); -1 forgets it.
  static void GuardTerminal(int fd, const void* savedTermios);

  // Runs once, on the event loop, after the first signal.
  std::function<void()> OnInterrupt;

 private:
  QSocketNotifier* m_notifier = nullptr;  // child
  bool m_delivered = false;
};
