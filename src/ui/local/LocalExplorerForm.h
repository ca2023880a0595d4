#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "core/settings/RegistryStore.h"
#include "ui/local/LocalTransfers.h"
#include "ui/widgets/WindowPlacement.h"

class QComboBox;
class QLineEdit;
class QMimeData;
class QSplitter;
class QTreeView;
class TActionList;
class TCompareLegend;
class TExplorerPairing;
class TLocalPairSide;
class TElidedLabel;
class TLocalExpActions;
class TLocalFileListView;
class TLocalFolderGonePanel;
class TLocalFolderTreeModel;
class TLocalItemDelegate;
class TOLEDropTarget;
class TPaneTitleBar;

// The local explorer: a folder tree of the home folder and the computer's file systems, the
// file list of the selected folder, and the commands that work on local files (through the
// desktop: the trash, the default programs, the file managers' clipboard) and upload them
// through the most recently activated remote explorer. Remote items pasted or dropped here are
// queued for download. One exists for the whole program; closing or minimizing only hides it.
class TLocalExplorerForm : public QMainWindow {
  Q_OBJECT

 public:
  enum TActivePane { apNone, apFolders, apFiles };

  explicit TLocalExplorerForm(RegistryStore& store = RegistryStore::Current(),
                              QWidget* parent = nullptr);
  ~TLocalExplorerForm() override;

  // The default place (beside the site book, below the main bar), then the saved one, fitted
  // into the screen it lands on.
  void PlaceWindow(TWindowPlacement::TDefaultPlace defaultPlace);
  void ApplyGlobalOptions();

  // The file-system path of the tree's selected folder; empty when it is no file-system
  // folder. Downloads of the remote explorers go there.
  QString SelectedFolderPath() const;
  // Selects the tree node of an existing folder; false when there is none.
  bool NavigateTo(const QString& path);
  // On around a remote explorer's drag: the two drop targets take the drags instead of the
  // tree's and the list's own file drops.
  void SetRemoteDropMode(bool on);

  // Programs the desktop starts for a file; tests replace them. Empty: the real ones.
  using TFileStarter = std::function<bool(const QString& verb, const QString& path)>;
  static void SetFileStarter(TFileStarter starter);
  // Synchronize... opens a dialog that lives above this library; the program sets it at
  // start-up. Without it the command stays disabled.
  struct TSynchronizeOpener {
    std::function<bool()> CanOpen;
    std::function<void(QWidget* window)> Open;
  };
  static void SetSynchronizeOpener(TSynchronizeOpener opener);

  TActivePane ActivePane = apNone;
  int SelectedFolderCount = 0;
  int SelectedFileCount = 0;
  qint64 SelectedBytes = 0;
  QPoint ContextPoint;

  TLocalExpActions* Commands = nullptr;
  TActionList* Actions = nullptr;
  TPaneTitleBar* FolderTitle = nullptr;
  TPaneTitleBar* FileTitle = nullptr;
  QComboBox* PathCombo = nullptr;
  QTreeView* FolderTreeView = nullptr;
  TLocalFolderTreeModel* FolderTree = nullptr;
  TLocalFileListView* FileList = nullptr;
  TLocalFolderGonePanel* FolderGone = nullptr;  // instead of the list while the folder is gone
  TCompareLegend* CompareLegend = nullptr;      // above the list while Compare is on
  TExplorerPairing* Pairing = nullptr;          // with a remote explorer
  QSplitter* Splitter = nullptr;
  QWidget* FolderPanel = nullptr;
  TElidedLabel* StatusPanel1 = nullptr;
  TElidedLabel* StatusPanel2 = nullptr;
  TElidedLabel* StatusPanel3 = nullptr;
  TOLEDropTarget* FolderTreeDropTarget = nullptr;
  TOLEDropTarget* FileListDropTarget = nullptr;

  // The tree node commands of the folder pane act on: the right-pressed one while it is
  // highlighted, otherwise the selected one.
  QModelIndex CommandTarget() const;
  // The local items the commands of the active pane act on, in list order.
  QStringList TargetPaths() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Frame (LocalExplorerForm.cpp)
  void CreateLayout();
  void LoadState();
  void SaveState();
  void SetActivePane(TActivePane pane);
  void ClearTargetHighlight();
  void TreeCurrentChanged(const QModelIndex& current);
  void FillComplete();
  // Shows the gone-folder panel instead of the list, or the list again.
  void ShowFolderGone(bool gone);
  void UpdateSelectionStatus();
  void FillPathCombo(const QString& path);
  void ShowTreePopup(const QPoint& pos);
  void ShowListPopup(const QPoint& globalPos);
  void ItemActivated(const QModelIndex& index);
  void EnterTypedPath();
  // Selects the file a typed path named, once the list shows it.
  void SelectTypedFile();
  void ShowErrors(const QStringList& errors);

  // Commands (LocalExplorerCommands.cpp)
  void CreateCommands();
  bool IsFileSystemTarget(const QModelIndex& index) const;
  bool SelectionAll(const std::function<bool(const QString&)>& test) const;
  bool TreeEditing() const;
  bool ListEditing() const;
  QLineEdit* EditField() const;
  bool ItemsQualifyForUpload() const;
  std::vector<TLocalTransfers::TLocalItem> UploadItems() const;
  QString PasteFolder() const;
  bool CanPaste() const;
  void OpenItem();
  void PrintItem();
  void UpOneLevel();
  void NewFolder();
  void MakeShortcuts();
  void DeleteItems();
  // Asks whether items no trash can take are to be deleted for good.
  bool AskDeletePermanently(const QStringList& paths, const QString& reason);
  void RenameItem();
  void Filtering();
  void ShowProperties();
  void ShowContextMenu();
  void OpenWith();
  void CutOrCopy(bool cut);
  void Paste();
  void SelectAll();
  void InvertSelection();
  void SetViewStyle(int style);
  void Arrange(int column);
  void Refresh();
  void FindFiles();
  void RefreshFolder(const QString& folder);
  void RefreshFolderOf(const QString& path);

  // Drops of remote items (LocalRemoteDrops.cpp)
  void CreateDropTargets();
  void TreeDragOver(const QPoint& point, Qt::DropAction& effect);
  void TreeDrop(Qt::DropAction& effect);
  void ListDragOver(const QPoint& point, Qt::DropAction& effect);
  void ListDrop(Qt::DropAction& effect);
  void DragEnter(TOLEDropTarget* target, Qt::DropAction& effect);
  bool QueueDroppedItems(const QMimeData* data, const QString& folder);

  // Compare and Synchronized Browsing with a remote explorer.
  void CreatePairing();

  RegistryStore& m_store;
  std::unique_ptr<TLocalPairSide> m_pairSide;
  TLocalItemDelegate* m_treeDelegate = nullptr;
  QHash<QString, qint64> m_sizes;  // kept sizes of the list's files, by path
  QString m_findProgram;
  QString m_typedFile;
};
