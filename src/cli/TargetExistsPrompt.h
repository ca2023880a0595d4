#pragma once

#include <QString>
#include <optional>

#include "core/common/TargetExists.h"

class TTerminalOutput;

// The command line's answer when a transfer's target exists. `mode` Ask puts the question on
// the terminal; Fail fails the file with a hint at --if-exists; any other choice is the answer.
// An "all" answer holds for the rest of the run.
class TTargetExistsPrompt {
 public:
  TTargetExistsPrompt(TTargetExistsChoice mode, int interruptFd, TTerminalOutput& out);

  TTargetExistsChoice Mode() const { return m_mode; }
  // The questions come to Answer in these modes; the others are a standing choice.
  bool Asks() const {
    return m_mode == TTargetExistsChoice::Ask || m_mode == TTargetExistsChoice::Fail;
  }
  TTargetExistsAnswer Answer(const TTargetExistsQuestion& question);
  // The user answered cancel (or the read was cut short by a signal or the end of input).
  bool Canceled() const { return m_canceled; }

 private:
  TTargetExistsChoice m_mode;
  int m_interruptFd;
  TTerminalOutput& m_out;
  TTargetExistsMemory m_memory;
  bool m_canceled = false;
};

// "local file /dl/a.txt exists (12 bytes, 2026-12-01 10:00); the new one: 40 bytes, ..."
QString TargetExistsFactsText(const TTargetExistsQuestion& question);
// The whole question with its keys, ending in the default "[s] ".
QString TargetExistsPromptText(const TTargetExistsQuestion& question);
// The message of a file failed because its target exists, naming the option that decides.
QString TargetExistsFailText(const TTargetExistsQuestion& question);
// A typed reply: a key (o n d r e s c; a capital letter means every later file too) or a
// word (overwrite newer different resume rename skip cancel, optionally followed by "all");
// empty means skip. nullopt for anything else, and for resume where it cannot be done.
std::optional<TTargetExistsAnswer> ParseTargetExistsReply(const QString& reply, bool canResume);
