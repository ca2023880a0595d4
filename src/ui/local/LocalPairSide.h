#pragma once

#include "ui/widgets/ExplorerPairing.h"

class TLocalExplorerForm;

// The local explorer as one side of the pairing with a remote explorer: the folder its list
// shows read from the disk as comparison entries, its marks and legend, and going to or making
// a folder.
class TLocalPairSide : public TPairedExplorer {
 public:
  explicit TLocalPairSide(TLocalExplorerForm* window);

  bool IsLocalSide() const override { return true; }
  QWidget* PairWindow() override;
  bool ShownFolder(QStringList& names) const override;
  TEntriesReader FolderEntries(std::optional<int> clockOffset) const override;
  void ShowMarks(const TCompareMarks* marks) override;
  void ShowPairing(bool compare, bool syncBrowse, const QString& note) override;
  bool PairIdle() const override { return true; }
  TFolderKnown HasFolder(const QStringList& names) const override;
  bool GoToFolder(const QStringList& names) override;
  void MakeFolderAndEnter(const QStringList& names) override;
  void PairNote(const QString& text) override;

  static QString PathOf(const QStringList& names);

 private:
  TLocalExplorerForm* m_window;
};
