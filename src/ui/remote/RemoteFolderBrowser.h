#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <functional>

#include "core/common/Masks.h"
#include "ui/remote/FileSelectionStatus.h"

class QLabel;
class TFileListModel;
class TFileListView;
class TFolderTreeModel;
class TFolderTreeNode;
class TFolderTreeView;
class THistoryBox;
class TPaneTitleBar;
class TThreadedFTPClient;

// How a remote explorer browses: the tree built from the login folder and filled one listing
// at a time, the file list of the selected folder, the history of folders visited and the
// selection status. Works on the window's panes; owns none of them.
// Selecting a folder lists it and shows it; opening an unlisted folder in the tree lists it
// without selecting it, after whatever the connection is busy with, one listing at a time.
class TRemoteFolderBrowser : public QObject {
  Q_OBJECT

 public:
  struct TPanes {
    TThreadedFTPClient* Client = nullptr;
    TFolderTreeModel* Tree = nullptr;
    TFolderTreeView* TreeView = nullptr;
    THistoryBox* History = nullptr;
    TFileListModel* Files = nullptr;
    TFileListView* FileList = nullptr;
    TPaneTitleBar* FolderTitle = nullptr;
    TPaneTitleBar* FileTitle = nullptr;
    QLabel* FileStatusPanel1 = nullptr;
    QLabel* FileStatusPanel2 = nullptr;
    // Whether the client may take a request (the window may hold it back while it is not
    // logged in yet); none: whenever it is not busy.
    std::function<bool()> Idle;
  };

  TRemoteFolderBrowser(const TPanes& panes, QObject* parent = nullptr);

  // A request failed (a selected or an opened folder's listing): the window plays the error
  // sound.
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
  bool ClientIdle() const;
  void SelectionChanged();
  void ShowFolder(TFolderTreeNode* node);
  void ListFolder(TFolderTreeNode* node);
  void FirstListingDone(TFolderTreeNode* node);
  // `index`'s folder was opened in the tree: by the user, it is listed if it is not yet.
  void FolderExpanded(const QModelIndex& index, bool byUser);
  // Closes every open folder without children: open, the view shows it no expander.
  void CloseEmptyOpenFolders();
  void CloseEmptyOpenFoldersLater();
  // Starts the next waiting folder's listing when the connection is free.
  void ListNextOpened();
  void OpenedListingDone();
  // A listing (of either kind) is over: the busy state goes, an opened folder shows its
  // subfolders (or loses its expander when it has none).
  void ListingEnded(TFolderTreeNode* node, bool listed);
  void SetFolderTitle(TFolderTreeNode* node);
  void FileSelectionChanged(const class QItemSelection& selected,
                            const class QItemSelection& deselected);
  // New Folder, Delete and the like changed the list without a fill.
  void FileCountsChanged();

  TPanes m_panes;
  TFileSelectionStatus m_selection;
  // Folders opened in the tree, waiting for their listing, oldest first.
  QList<TFolderTreeNode*> m_openQueue;
  // The opened folder whose listing runs now, or none.
  TFolderTreeNode* m_openListing = nullptr;
  // Folders to show open once listed: an unlisted folder without children stays closed (so
  // it keeps its expander) until its listing has come.
  QSet<TFolderTreeNode*> m_openWhenListed;
  bool m_closePending = false;
  // Looks again for a free connection while folders wait.
  QTimer m_waitTimer;
  bool m_idleOnLastLook = false;
};
