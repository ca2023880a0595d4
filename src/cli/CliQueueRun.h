#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "cli/TerminalOutput.h"
#include "core/carrier/FTPCarryItem.h"

class QTimer;
class TTargetExistsPrompt;

// Runs items through the transfer queue with up to `carriers` at a time, each giving up after
// `timeout` seconds without a byte from a server (0: no limit), printing one status line per
// finished item and every failed file with its reason at the end. Items whose target exists
// and that carry no choice of their own are answered by `prompt`. Returns 0 when every item
// succeeded, 1 otherwise, 2 when interrupted or canceled.
class TCliQueueRun {
 public:
  TCliQueueRun(int carriers, int timeout, TTerminalOutput& out, TTargetExistsPrompt& prompt);
  int Run(std::vector<std::unique_ptr<TFTPCarryItem>> items);
  // Checksum check of binary transfers, whatever the stored options say.
  bool VerifyHashes = false;
  // Certificates accepted as the single-connection commands accept them (--trust-fingerprint);
  // those trusted always in the program are accepted by every carrier anyway.
  QStringList TrustedFingerprints;
  // Stops the run soon: nothing more starts, the running items are aborted. Safe to call at
  // any time on the queue's thread.
  void Interrupt();
  // What the interruption left unfinished, one line each (empty before one).
  QStringList IncompleteLines() const;

 private:
  int m_carriers;
  int m_timeout;
  TTerminalOutput& m_out;
  TTargetExistsPrompt& m_prompt;
  bool m_stopRequested = false;
  bool m_stopped = false;
  QTimer* m_stopTimer = nullptr;  // while Run runs
  QDateTime m_started;
  QStringList m_unfinished;      // the items running when the run was stopped
  QStringList m_partialFolders;  // where those of them that downloaded were writing
  int m_notStarted = 0;
};
