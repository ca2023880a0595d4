#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// What happens when a transfer's target already exists. One policy for every path (direct
// transfers, the queue, drops and pastes, the local explorer, the command line): the caller
// learns the facts of both sides, asks (or takes a standing answer) and acts on the decision.

enum class TTargetExistsChoice : quint8 {
  Ask = 0,  // no answer yet: ask the user
  Overwrite,
  OverwriteIfNewer,
  OverwriteIfSizeDiffers,
  Resume,
  Rename,  // write under a free name: "name (2).ext"
  Skip,
  Fail,    // end this file as failed (scripts without a terminal)
  Cancel,  // stop the whole operation
};

// Size and time of one side; Size -1 and a null time when unknown.
struct TTargetFileFacts {
  qint64 Size = -1;
  QDateTime Modified;  // UTC where the source can tell it
};

struct TTargetExistsQuestion {
  QString Source;  // full path or URL of what is carried, as shown to the user
  QString Target;  // full path of the existing target
  TTargetFileFacts SourceFacts;
  TTargetFileFacts TargetFacts;
  bool TargetIsRemote = false;
  bool CanResume = true;  // false for text (ASCII) transfers and servers without REST
};

struct TTargetExistsAnswer {
  TTargetExistsChoice Choice = TTargetExistsChoice::Ask;
  bool ApplyToAll = false;  // the same answer for every later file of this operation
};

enum class TTargetAction : quint8 {
  Write,   // replace the target once the new copy is complete
  Resume,  // append to the target from its size
  Rename,  // write to NewName instead
  Skip,    // leave the target alone; the file counts as done
  Fail,    // leave the target alone; the file counts as failed
  Cancel,  // leave the target alone and stop the operation
};

struct TTargetDecision {
  TTargetAction Action = TTargetAction::Skip;
  QString NewName;  // full path, for Rename
  QString Reason;   // why, for the log ("target is newer", ...)
};

// Decides what a (non-Ask) choice means for these two files. `taken` tells whether a full
// path is in use (for Rename); it is not asked for the other choices.
TTargetDecision DecideTarget(TTargetExistsChoice choice, const TTargetExistsQuestion& question,
                             const std::function<bool(const QString&)>& taken);

// The first of "name (2).ext", "name (3).ext", ... that `taken` does not know; the
// extension is the part from the last "." of the last path component (none for ".profile");
// works for server paths ("/") and local ones alike. Empty when the first kFreeNameTries are
// all taken (Rename then fails: "no free name").
// Size and time of a local file; unknown for anything that is no file.
TTargetFileFacts LocalFileFacts(const QFileInfo& info);
// Whether a local name is in use (a dangling link counts: writing there would follow it).
bool LocalNameTaken(const QString& path);

constexpr int kFreeNameTries = 1000;
QString FreeTargetName(const QString& path, const std::function<bool(const QString&)>& taken);

// The words the command line and the settings use: "ask", "overwrite", "newer",
// "different", "resume", "rename", "skip", "fail"; nullopt for anything else.
std::optional<TTargetExistsChoice> TargetExistsChoiceFromWord(const QString& word);
QString TargetExistsChoiceWord(TTargetExistsChoice choice);
// The user-facing caption of a choice ("Overwrite if newer").
QString TargetExistsChoiceText(TTargetExistsChoice choice);

// Remembers an "apply to all" answer for one operation (one batch, one queued tree, one
// command line run); Standing is the options' or the caller's standing answer.
class TTargetExistsMemory {
 public:
  explicit TTargetExistsMemory(TTargetExistsChoice standing = TTargetExistsChoice::Ask)
      : m_standing(standing) {}
  // The answer to use without asking, or Ask.
  TTargetExistsChoice Current() const { return m_remembered.value_or(m_standing); }
  void Remember(const TTargetExistsAnswer& answer) {
    if (answer.ApplyToAll) m_remembered = answer.Choice;
  }

 private:
  TTargetExistsChoice m_standing;
  std::optional<TTargetExistsChoice> m_remembered;
};
