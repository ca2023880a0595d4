#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>
#include <utility>

#include "core/common/TargetExists.h"

// What a local copy tells and asks its window (TLocalFileOperations::TProgress).
struct TLocalCopyHooks {
  TLocalCopyHooks() = default;
  template <class F, std::enable_if_t<std::is_invocable_r_v<bool, F, const QString&>, int> = 0>
  TLocalCopyHooks(F step) : Step(std::move(step)) {}  // NOLINT: a bare step is a progress

  // Told of each file before it is copied; false stops the work (the file and those after
  // it are left alone).
  std::function<bool(const QString& fileName)> Step;
  // A file onto a file of the same name: the standing choice; Ask runs Ask (without it a
  // free name is taken). An "apply to all" answer holds for the rest of the copy.
  TTargetExistsChoice IfExists = TTargetExistsChoice::Rename;
  std::function<TTargetExistsAnswer(const TTargetExistsQuestion&)> Ask;
};

// The local file work behind the explorer's commands. Nothing is overwritten without a choice:
// a file whose name is taken in the destination is settled by the copy's target rule (by
// default it gets a free name, "name (2).ext"); folders, and items copied into their own
// folder, always get a free name.
class TLocalFileOperations {
  Q_DECLARE_TR_FUNCTIONS(TLocalFileOperations)

 public:
  // What a copy tells and asks its window.
  using TProgress = TLocalCopyHooks;

  // Copies (recursively) or moves each path into `folder`; returns the new paths. Failures
  // are collected in `errors`, one line per item, and the other items go on.
  static QStringList CopyInto(const QStringList& paths, const QString& folder, bool move,
                              QStringList& errors, const TProgress& progress = {});
  // A name in `folder` like `name` that nothing uses yet.
  static QString FreeName(const QString& folder, const QString& name);
  // Makes a new folder "New Folder" (or a free variant); empty on failure.
  static QString MakeNewFolder(const QString& folder);
  // Symbolic links "Link to <name>" beside each path.
  static QStringList MakeLinks(const QStringList& paths, QStringList& errors);
  // Moves each path to the user's trash; returns the moved ones. Items no trash can take
  // are left untouched and listed in `untrashable`, with the last reason in `reason`; other
  // failures go to `errors`.
  static QStringList MoveToTrash(const QStringList& paths, QStringList& errors,
                                 QStringList& untrashable, QString& reason);
  // Deletes each path for good (a folder with its contents, a link without its target).
  static QStringList DeletePermanently(const QStringList& paths, QStringList& errors);

 private:
  static bool CopyTree(const QString& source, const QString& destination, const TProgress& progress,
                       bool& stopped);
  // Copies or moves one file over an existing one, which stays whole until the new copy is.
  static bool Replace(const QString& source, const QString& destination, bool move, QString& error);
  // Appends what `destination` lacks of `source`.
  static bool AppendRest(const QString& source, const QString& destination, QString& error);
};
