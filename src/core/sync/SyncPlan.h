#pragma once

#include <QString>
#include <vector>

#include "core/common/Masks.h"
#include "core/sync/FolderComparison.h"

enum class TSyncDirection : quint8 { Upload, Download, Both };
// What makes two files of the same name different. Time uses only what both sides can tell.
enum class TSyncCriterion : quint8 { Time, Size, Either };

struct TSyncRule {
  TSyncDirection Direction = TSyncDirection::Upload;
  TSyncCriterion Criterion = TSyncCriterion::Either;
  // A file whose target is newer is left alone (only replace older files).
  bool OnlyNewer = false;
  // Entries only on the target are deleted (one direction only; never in Both).
  bool DeleteExtra = false;
  // File names to take (empty or inactive: all) and names of files and folders to leave out.
  TMasks Include;
  TMasks Exclude;
};

enum class TSyncActionKind : quint8 {
  Upload,            // a file to the server
  Download,          // a file from the server
  MakeRemoteFolder,  // a folder only here: made on the server, then filled
  MakeLocalFolder,   // a folder only on the server: made here, then filled
  EnterFolder,       // a folder on both sides: compared in turn
  DeleteRemote,      // only on the server (a folder with all it holds)
  DeleteLocal,       // only here (a folder with all it holds)
  Conflict,          // nothing can be done safely; never carried out
};

// Why an action is planned, for the preview and the command line's plan.
enum class TSyncReason : quint8 {
  OnlyOnSource,
  SourceNewer,
  TargetNewer,  // taken only when OnlyNewer is off
  SizeDiffers,
  OnlyOnTarget,  // DeleteExtra
  BothFolders,
  KindDiffers,   // Conflict: a file on one side, a folder on the other
  NewerUnknown,  // Conflict (Both): sizes differ and no time tells which is newer
  UnsafeName,    // Conflict: the name cannot be a local name or a command argument
};

struct TSyncAction {
  TSyncActionKind Kind;
  TSyncReason Reason;
  QString Name;
  bool IsFolder = false;
  int Local = -1;   // index into the local entries, -1 when none
  int Remote = -1;  // index into the remote entries, -1 when none
};

// The actions that make the target folder like the source (or both alike, newest winning) for
// the entries of one folder pair, in name order. Folders to descend into are actions too
// (MakeRemoteFolder, MakeLocalFolder, EnterFolder); the caller walks them with the same rule.
// Links are left alone on either side. An empty plan means the folders are in step.
std::vector<TSyncAction> PlanFolder(const std::vector<TSyncEntry>& local,
                                    const std::vector<TSyncEntry>& remote, const TSyncRule& rule);
