#pragma once

#include "ui/widgets/ExplorerPairing.h"

class TCompareLegend;
class TRemoteExpForm;

// A remote explorer as one side of the pairing with the local explorer: the folder its list
// shows, that folder's listing as comparison entries (with the site's server time offset), its
// marks and legend, and going to or making a folder the way the window's own commands do.
class TRemotePairSide : public TPairedExplorer {
 public:
  TRemotePairSide(TRemoteExpForm* window, TCompareLegend* legend);

  // The program's pairing, or none (no local explorer).
  static TExplorerPairing* Pairing();

  bool IsLocalSide() const override { return false; }
  QWidget* PairWindow() override;
  bool ShownFolder(QStringList& names) const override;
  TEntriesReader FolderEntries(std::optional<int> clockOffset) const override;
  bool TimeSource(TTimeSource& source) const override;
  void ShowMarks(const TCompareMarks* marks) override;
  void ShowPairing(bool compare, bool syncBrowse, const QString& note) override;
  bool PairIdle() const override;
  TFolderKnown HasFolder(const QStringList& names) const override;
  bool GoToFolder(const QStringList& names) override;
  void MakeFolderAndEnter(const QStringList& names) override;
  void PairNote(const QString& text) override;

 private:
  TRemoteExpForm* m_window;
  TCompareLegend* m_legend;
};
