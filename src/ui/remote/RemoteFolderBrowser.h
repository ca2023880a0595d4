#pragma once

#include <QObject>
#include <functional>

#include "core/common/Masks.h"
#include "ui/remote/FileSelectionStatus.h"

class QLabel;
class QTreeView;
class TFileListModel;
class TFileListView;
class TFolderTreeModel;
class TFolderTreeNode;
class THistoryBox;
class TPaneTitleBar;
class TThreadedFTPClient;

// How a remote explorer browses: the tree built from the login folder and filled one listing
// at a time, the file list of the selected folder, the history of folders visited and the
// selection status. Works on the window's panes; owns none of them.
class TRemoteFolderBrowser : public QObject {
  Q_OBJECT

 public:
  struct TPanes {
    TThreadedFTPClient* Client = nullptr;
    TFolderTreeModel* Tree = nullptr;
    QTreeView* TreeView = nullptr;
    THistoryBox* History = nullptr;
    TFileListModel* Files = nullptr;
    TFileListView* FileList = nullptr;
    TPaneTitleBar* FolderTitle = nullptr;
    TPaneTitleBar* FileTitle = nullptr;
    QLabel* FileStatusPanel1 = nullptr;
    QLabel* FileStatusPanel2 = nullptr;
  };

  TRemoteFolderBrowser(const TPanes& panes, QObject* parent = nullptr);

  // A request failed: the window plays the error sound.
  std::function<void()> OnFailure;
  // A folder's entries are shown (the window's connection label follows the folder).
  std::function<void(TFolderTreeNode* node)> OnFolderShown;

  bool DeletingNode = false;
  int HistoryIndex = -1;
  TMasks Filter{QStringLiteral("*.*")};
  const TFileSelectionStatus& Selection() const { return m_selection; }

  // The tree from the client's login folder; selects (and so lists) its last node.
  void BuildFromLoginFolder(const QString& serverFolder);
  TFolderTreeNode* SelectedNode() const;
  // Asks the tree to select `node`; false when refused (busy, deleting) or already selected.
  bool SelectNode(TFolderTreeNode* node);
  void FillFileList(TFolderTreeNode* node);
  // The user picked history entry `index`.
  void HistoryPicked(int index);
  // Removes a node's history entry as the node goes.
  void NodeAboutToBeDeleted(TFolderTreeNode* node);

 Q_SIGNALS:
  // The first listing of `node` came and the node is shown.
  void FolderListed(TFolderTreeNode* node);
  // The first listing of the folder `path` failed: a typed-in node of it is gone and the folder
  // shown before is selected again.
  void FolderListingFailed(const QString& path);

 private:
  void SelectionChanged();
  void ShowFolder(TFolderTreeNode* node);
  void ListFolder(TFolderTreeNode* node);
  void FirstListingDone(TFolderTreeNode* node);
  void SetFolderTitle(TFolderTreeNode* node);
  void FileSelectionChanged(const class QItemSelection& selected,
                            const class QItemSelection& deselected);
  // New Folder, Delete and the like changed the list without a fill.
  void FileCountsChanged();

  TPanes m_panes;
  TFileSelectionStatus m_selection;
};
