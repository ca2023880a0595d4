/*
 * Turns a standing or asked-for choice about an existing target into one concrete action, and maps
 * choices to and from their settings words and translated captions. DecideTarget reads only the
 * facts carried in the question; the Rename case alone consults `taken`, through FreeTargetName,
 * which splits the path into folder, stem and extension and tries numbered names. LocalFileFacts
 * and LocalNameTaken supply those facts and that callback for local files. The one table kChoices
 * backs all three word and caption lookups, so a row added there is known to each of them.
 */
#include "core/common/TargetExists.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// One row ties a choice to its settings word and its untranslated caption; QT_TRANSLATE_NOOP only
// marks the caption for extraction, and the translation itself happens in TargetExistsChoiceText.
struct ChoiceWord {
  TTargetExistsChoice Choice;
  const char* Word;
  const char* Text;
};

// Cancel has a word here, but TargetExistsChoiceFromWord skips it, so "cancel" parses to nullopt
// while TargetExistsChoiceWord(Cancel) still returns "cancel".
constexpr ChoiceWord kChoices[] = {
    {TTargetExistsChoice::Ask, "ask", QT_TRANSLATE_NOOP("TargetExists", "Ask")},
    {TTargetExistsChoice::Overwrite, "overwrite", QT_TRANSLATE_NOOP("TargetExists", "Overwrite")},
    {TTargetExistsChoice::OverwriteIfNewer, "newer",
     QT_TRANSLATE_NOOP("TargetExists", "Overwrite if newer")},
    {TTargetExistsChoice::OverwriteIfSizeDiffers, "different",
     QT_TRANSLATE_NOOP("TargetExists", "Overwrite if size differs")},
    {TTargetExistsChoice::Resume, "resume", QT_TRANSLATE_NOOP("TargetExists", "Resume")},
    {TTargetExistsChoice::Rename, "rename", QT_TRANSLATE_NOOP("TargetExists", "Rename")},
    {TTargetExistsChoice::Skip, "skip", QT_TRANSLATE_NOOP("TargetExists", "Skip")},
    {TTargetExistsChoice::Fail, "fail", QT_TRANSLATE_NOOP("TargetExists", "Fail")},
    {TTargetExistsChoice::Cancel, "cancel", QT_TRANSLATE_NOOP("TargetExists", "Cancel")},
};

// NewName stays empty; only the Rename case fills it afterwards.
TTargetDecision Decision(TTargetAction action, const QString& reason = QString()) {
  TTargetDecision d;
  d.Action = action;
  d.Reason = reason;
  return d;
}

}  // namespace

// Only a regular file gets facts; a folder or a missing path keeps Size -1 and a null time, so the
// comparing choices skip it. UTC puts the time on the same scale as the other side's.
TTargetFileFacts LocalFileFacts(const QFileInfo& info) {
  TTargetFileFacts facts;
  if (info.isFile()) {
    facts.Size = info.size();
    facts.Modified = info.lastModified().toUTC();
  }
  return facts;
}

bool LocalNameTaken(const QString& path) {
  const QFileInfo info(path);
  // exists() follows links, so a dangling link alone reads as absent; isSymLink catches that case.
  return info.exists() || info.isSymLink();
}

QString FreeTargetName(const QString& path, const std::function<bool(const QString&)>& taken) {
  // Either separator counts, so local Windows paths and server paths split alike. With no
  // separator, lastIndexOf gives -1, so the folder is empty and the name is the whole path.
  const qsizetype slash =
      std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  const QString folder = path.left(slash + 1);
  const QString name = path.mid(slash + 1);
  qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // Example: "dir/a.tar.gz" gives stem "a.tar" and extension ".gz", so the first candidate is
  // "dir/a.tar (2).gz". A name without a dot keeps an empty extension.
  if (dot <= 0) dot = name.size();  // ".profile" is all name
  const QString stem = name.left(dot);
  const QString ext = name.mid(dot);
  // Bounded: a side that calls every name taken (it cannot tell) must not hold the walk.
  for (int n = 2; n < kFreeNameTries + 2; ++n) {
    // n runs from 2 to kFreeNameTries + 1, which is "name (2)" up to "name (1001)": 1000
    // candidates.
    const QString candidate = folder + stem + QStringLiteral(" (%1)").arg(n) + ext;
    if (!taken(candidate)) return candidate;
  }
  // Empty means every candidate was taken; DecideTarget turns that into Fail.
  return QString();
}

// Ask and Cancel both fall through the switch and end as Cancel, so the caller must resolve Ask
// before calling this.
TTargetDecision DecideTarget(TTargetExistsChoice choice, const TTargetExistsQuestion& question,
                             const std::function<bool(const QString&)>& taken) {
  const TTargetFileFacts& src = question.SourceFacts;
  const TTargetFileFacts& dst = question.TargetFacts;
  switch (choice) {
    case TTargetExistsChoice::Overwrite:
      return Decision(TTargetAction::Write);
    case TTargetExistsChoice::OverwriteIfNewer:
      // Nothing is called newer that cannot be known.
      if (!src.Modified.isValid() || !dst.Modified.isValid())
        return Decision(TTargetAction::Skip, QStringLiteral("the times cannot be compared"));
      // Only a strictly later source writes; equal times skip.
      if (src.Modified > dst.Modified) return Decision(TTargetAction::Write);
      return Decision(TTargetAction::Skip, QStringLiteral("the target is not older"));
    case TTargetExistsChoice::OverwriteIfSizeDiffers:
      // -1 is the unknown marker of TTargetFileFacts.
      if (src.Size < 0 || dst.Size < 0)
        return Decision(TTargetAction::Skip, QStringLiteral("the sizes cannot be compared"));
      if (src.Size != dst.Size) return Decision(TTargetAction::Write);
      return Decision(TTargetAction::Skip, QStringLiteral("the target has the same size"));
    // Trace with a source of 1000 bytes: a target of 400 resumes from 400, 1000 skips as complete,
    // and 1200 fails. With the source size unknown (-1) and a target of 400, both source checks
    // are false, so it resumes.
    case TTargetExistsChoice::Resume:
      if (!question.CanResume)
        return Decision(TTargetAction::Write,
                        QStringLiteral("this transfer cannot resume; it starts again"));
      // Without the target's size there is no offset to append from.
      if (dst.Size < 0)
        return Decision(TTargetAction::Fail, QStringLiteral("the target's size is unknown"));
      if (src.Size >= 0 && dst.Size == src.Size)
        return Decision(TTargetAction::Skip, QStringLiteral("the target is complete"));
      if (src.Size >= 0 && dst.Size > src.Size)
        return Decision(TTargetAction::Fail,
                        QStringLiteral("the target is larger than the source; cannot resume"));
      return Decision(TTargetAction::Resume);
    case TTargetExistsChoice::Rename: {
      // Rename is the only case that asks `taken`.
      TTargetDecision d = Decision(TTargetAction::Rename);
      d.NewName = FreeTargetName(question.Target, taken);
      if (d.NewName.isEmpty()) return Decision(TTargetAction::Fail, QStringLiteral("no free name"));
      return d;
    }
    case TTargetExistsChoice::Skip:
      return Decision(TTargetAction::Skip, QStringLiteral("the target exists"));
    case TTargetExistsChoice::Fail:
      return Decision(TTargetAction::Fail, QStringLiteral("the target exists"));
    case TTargetExistsChoice::Cancel:
    case TTargetExistsChoice::Ask:
      break;
  }
  // Reached for Cancel and for Ask.
  return Decision(TTargetAction::Cancel, QStringLiteral("canceled"));
}

// The match ignores case, so "NEWER" gives OverwriteIfNewer. Table order decides, but the words
// are distinct.
std::optional<TTargetExistsChoice> TargetExistsChoiceFromWord(const QString& word) {
  for (const ChoiceWord& c : kChoices) {
    if (c.Choice != TTargetExistsChoice::Cancel &&
        word.compare(QLatin1String(c.Word), Qt::CaseInsensitive) == 0)
      return c.Choice;
  }
  return std::nullopt;
}

QString TargetExistsChoiceWord(TTargetExistsChoice choice) {
  for (const ChoiceWord& c : kChoices)
    if (c.Choice == choice) return QLatin1String(c.Word);
  // Empty for a value that has no row.
  return QString();
}

QString TargetExistsChoiceText(TTargetExistsChoice choice) {
  for (const ChoiceWord& c : kChoices)
    if (c.Choice == choice) return QCoreApplication::translate("TargetExists", c.Text);
  return QString();
}
