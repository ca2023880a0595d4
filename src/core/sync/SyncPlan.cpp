/*
 * Decides, for each entry pair of one folder, what to do from CompareFolders' result and a
 * TSyncRule. Links and masked-out names are dropped first, and unsafe names and kind clashes
 * become conflicts. After that, entries on one side only, folder pairs and file pairs are planned,
 * in that order. Each action carries the comparison's indexes so the caller can reach both
 * entries.
 */
#include "core/sync/SyncPlan.h"

#include "core/common/ControlChars.h"
#include "core/common/SafeLocalName.h"

namespace {

// Names with a line break or NUL cannot be sent in a command; names that are no single local
// path component cannot be written here.
bool UnsafeName(const QString& name) {
  return !LineBreakReason(name).isEmpty() || !IsSafeLocalName(name);
}

bool Taken(const TSyncEntry& entry, const TSyncRule& rule) {
  // An exclude mask counts only when it is active and not empty, and it drops folders as well as
  // files.
  if (rule.Exclude.Active() && !rule.Exclude.MaskStrings().isEmpty() &&
      rule.Exclude.Matches(entry.Name)) {
    return false;
  }
  // Include masks choose files; a folder is always entered, for the files it may hold.
  if (!entry.IsFolder && rule.Include.Active() && !rule.Include.MaskStrings().isEmpty() &&
      !rule.Include.Matches(entry.Name)) {
    return false;
  }
  return true;
}

TSyncAction Action(TSyncActionKind kind, TSyncReason reason, const TEntryComparison& c,
                   bool folder) {
  TSyncAction a{kind, reason, c.Name, folder, c.Local, c.Remote};
  return a;
}

}  // namespace

std::vector<TSyncAction> PlanFolder(const std::vector<TSyncEntry>& local,
                                    const std::vector<TSyncEntry>& remote, const TSyncRule& rule) {
  std::vector<TSyncAction> plan;
  for (const TEntryComparison& c : CompareFolders(local, remote)) {
    const TSyncEntry* l = c.Local >= 0 ? &local[size_t(c.Local)] : nullptr;
    const TSyncEntry* r = c.Remote >= 0 ? &remote[size_t(c.Remote)] : nullptr;
    // A pair with a link on either side is skipped entirely, even when the other side is a plain
    // file.
    if ((l && l->IsLink) || (r && r->IsLink)) continue;
    // Exclusion on either side drops the whole pair, so a folder excluded on one side is not
    // entered.
    if ((l && !Taken(*l, rule)) || (r && !Taken(*r, rule))) continue;
    // Tested before the kind clash, so an unsafe name is reported as UnsafeName only; the action
    // is a folder if either side is one.
    if (UnsafeName(c.Name)) {
      plan.push_back(Action(TSyncActionKind::Conflict, TSyncReason::UnsafeName, c,
                            (l && l->IsFolder) || (r && r->IsFolder)));
      continue;
    }
    if (c.KindDiffers) {
      plan.push_back(Action(TSyncActionKind::Conflict, TSyncReason::KindDiffers, c, false));
      continue;
    }
    // Here at least one side exists and both sides are of the same kind, so either side tells
    // whether this is a folder.
    const bool folder = (l ? l : r)->IsFolder;
    // In Both, the copy goes toward the side that lacks the entry: only local gives an upload or
    // remote folder, and only remote gives a download or local folder.
    const bool toRemote =
        rule.Direction == TSyncDirection::Upload || (rule.Direction == TSyncDirection::Both && !r);
    if (!l || !r) {
      // In one direction, the entry is on the source when it is local under Upload or remote under
      // Download. Both treats every lone entry as on the source, so DeleteExtra never applies
      // there.
      const bool onSource = rule.Direction == TSyncDirection::Both ||
                            (rule.Direction == TSyncDirection::Upload) == (l != nullptr);
      if (onSource) {
        const TSyncActionKind kind =
            folder
                ? (toRemote ? TSyncActionKind::MakeRemoteFolder : TSyncActionKind::MakeLocalFolder)
                : (toRemote ? TSyncActionKind::Upload : TSyncActionKind::Download);
        plan.push_back(Action(kind, TSyncReason::OnlyOnSource, c, folder));
      } else if (rule.DeleteExtra) {
        plan.push_back(Action(l ? TSyncActionKind::DeleteLocal : TSyncActionKind::DeleteRemote,
                              TSyncReason::OnlyOnTarget, c, folder));
      }
      continue;
    }
    if (folder) {
      plan.push_back(Action(TSyncActionKind::EnterFolder, TSyncReason::BothFolders, c, true));
      continue;
    }
    // The newest side wins. When times are equal or unknown, different sizes become a conflict
    // unless the criterion is Time; otherwise nothing is planned.
    if (rule.Direction == TSyncDirection::Both) {
      if (c.Newer == TNewerSide::Local || c.Newer == TNewerSide::Remote) {
        const bool up = c.Newer == TNewerSide::Local;
        plan.push_back(Action(up ? TSyncActionKind::Upload : TSyncActionKind::Download,
                              TSyncReason::SourceNewer, c, false));
      } else if (c.SizeDiffers && rule.Criterion != TSyncCriterion::Time) {
        plan.push_back(Action(TSyncActionKind::Conflict, TSyncReason::NewerUnknown, c, false));
      }
      continue;
    }
    const bool upload = rule.Direction == TSyncDirection::Upload;
    const TNewerSide source = upload ? TNewerSide::Local : TNewerSide::Remote;
    const TNewerSide target = upload ? TNewerSide::Remote : TNewerSide::Local;
    const bool timeCounts = rule.Criterion != TSyncCriterion::Size;
    const bool sizeCounts = rule.Criterion != TSyncCriterion::Time;
    // A newer target is skipped before the criterion is looked at, so OnlyNewer holds even when
    // the criterion is Size.
    if (c.Newer == target && rule.OnlyNewer) continue;
    TSyncReason reason;
    // Time comes before size. Under Upload with Either, a newer local file of different size gives
    // SourceNewer; with criterion Size the same pair gives SizeDiffers.
    if (timeCounts && c.Newer == source) {
      reason = TSyncReason::SourceNewer;
    } else if (timeCounts && c.Newer == target) {
      reason = TSyncReason::TargetNewer;
    } else if (sizeCounts && c.SizeDiffers) {
      reason = TSyncReason::SizeDiffers;
    } else {
      // Nothing the criterion counts differs, so the pair is in step.
      continue;
    }
    plan.push_back(
        Action(upload ? TSyncActionKind::Upload : TSyncActionKind::Download, reason, c, false));
  }
  return plan;
}
