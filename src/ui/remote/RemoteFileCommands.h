#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemView;
class QLineEdit;
class QModelIndex;
class QTreeView;
class QWidget;
class TActionList;
class TFileListModel;
class TFileListView;
class TFolderTreeModel;
class TFolderTreeNode;
class TFTPListItem;
class TFTPListItems;
class THistoryBox;
class TRemoteExpActions;
class TRemoteFolderBrowser;
class TRemoteItemDelegate;
class TThreadedFTPClient;

// The remote explorer's commands that manage files and folders on the server: new
// folder, delete, rename in place, change permission, properties, server information, raw
// listing, copy URL and refresh, with their enable rules, the tree's command target (the node
// highlighted by a right press, else the selected one) and the completion handlers that patch
// the tree, the listings, the list and the history box without listing again.
// Contract: one request at a time. A command posts only while the client is not Busy (checked
// again after every modal dialog it shows); TargetNode, PendingItems and the New... strings
// belong to that request, and its completion handler consumes them.
class TRemoteFileCommands : public QObject {
  Q_OBJECT

 public:
  // What the commands work on: the window's panes and a few of its answers. Nothing is owned.
  struct TWindow {
    QWidget* Owner = nullptr;  // the window: owner of dialogs and message boxes
    TThreadedFTPClient* Client = nullptr;
    TFolderTreeModel* Tree = nullptr;
    QTreeView* TreeView = nullptr;
    THistoryBox* History = nullptr;
    TFileListModel* Files = nullptr;
    TFileListView* FileList = nullptr;
    TRemoteFolderBrowser* Browser = nullptr;
    // Which pane had the focus last; neither before a pane has had it.
    std::function<bool()> FolderTreeActive;
    std::function<bool()> FileListActive;
    std::function<void()> ErrorSound;
    // Whether a drag is being tracked; none: never.
    std::function<bool()> DragTracking;
    // Copy and Paste of remote items, outside in-place editing; none: disabled.
    std::function<bool()> CanCopyItems;
    std::function<void()> CopyItems;
    std::function<bool()> CanPasteItems;
    std::function<void()> PasteItems;
    // Whether the client may take a request (the window may hold it back while it is not
    // logged in yet); none: whenever it is not busy.
    std::function<bool()> Idle;
  };

  explicit TRemoteFileCommands(const TWindow& window, QObject* parent = nullptr);
  ~TRemoteFileCommands() override;

  // Gives each command of this class its enable rule and its action in `actions`.
  void InstallActions(TActionList& actions, const TRemoteExpActions& commands);

  // ---- The tree's command target
  // The node a right press highlighted (drawn as a drop target), or none.
  TFolderTreeNode* HighlightedNode() const { return m_highlighted; }
  void SetHighlightedNode(TFolderTreeNode* node);
  void ClearHighlight() { SetHighlightedNode(nullptr); }
  // Tree commands work on the highlighted node, else on the selected one.
  TFolderTreeNode* TreeTarget() const;
  bool TargetNotRoot() const;

  // ---- In-place renaming
  // A name is being edited in the tree or the list.
  bool Editing() const;
  QLineEdit* Editor() const;
  // Moves the focus to the tree, which ends an edit of a list item's name (Select All).
  void EndListEditing();

  // ---- State of the running request
  TFolderTreeNode* TargetNode() const { return m_targetNode; }
  // The entries of the list items the running request works on, in list order.
  const std::vector<TFTPListItem*>& PendingItems() const { return m_pendingItems; }
  QString NewTreeName;
  QString NewListName;
  QString NewFolderName;
  QString NewPermission;

  // ---- Commands (each runs only through its action; these do not check the rules)
  void NewFolder();
  // Makes the folder `name` in `parent` (the folder the list shows) as New Folder does from the
  // list, without asking; `done` hears whether the server made it.
  void MakeFolderIn(TFolderTreeNode* parent, const QString& name,
                    std::function<void(bool made)> done);
  void Delete();
  void Rename();
  void ChangePermission();
  void Properties();
  void ServerInformation();
  void FtpRawList();
  void CopyURL();
  void Refresh();
  void EditCut();
  void EditCopy();
  void EditPaste();

  // ---- Completion handlers
  void FTPClientMakeFolderDoneInFolderTree();
  void FTPClientMakeFolderDoneInFileList();
  void AddMadeFolder();  // the folder made from the list, in the tree and the list
  void FTPClientRemoveDoneInFolderTree();
  void FTPClientRemoveDoneInFileList();
  void FTPClientRenameDoneInFolderTree();
  void FTPClientRenameDoneInFileList();
  void FTPClientChangePermsDoneInFolderTree();
  void FTPClientChangePermsDoneInFileList();
  void FTPClientGetListItemsDoneInRefresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool TreeCommand() const;
  bool ListCommand() const;
  bool Idle() const;
  TFolderTreeNode* SelectedNode() const;
  TFTPListItem* SelectedEntry() const;
  std::vector<TFTPListItem*> SelectedEntries() const;
  bool CanEditTreeNode(const QModelIndex& index) const;
  bool CanEditListItem() const;
  void TreeNameEdited(const QModelIndex& index, const QString& text);
  void ListNameEdited(const QModelIndex& index, const QString& text);
  void RenameTreeNode(TFolderTreeNode* node, const QString& text);
  void RenameListItem(TFTPListItem* entry, const QString& text);
  // Opens the in-place editor of `index` again, holding `text`.
  void EditAgain(QAbstractItemView* view, const QModelIndex& index, const QString& text);
  void NodeAboutToBeDeleted(TFolderTreeNode* node);
  void Failed();
  // The node a tree request worked on (TargetNode, else the selected node), taken when its
  // done event came; null after the error sound when the request failed.
  TFolderTreeNode* TakeTreeTarget();
  // The names of a batch the client still holds: they failed or were not tried.
  QSet<QString> NamesLeft() const;
  // Clears the list when it shows a listing inside `node`'s subtree, which is about to go.
  void ForgetListingsBelow(TFolderTreeNode* node);
  // A new folder's entry as the completion handlers make it.
  static TFTPListItem* NewFolderEntry(const QString& name);
  static QString FolderPermission(const QString& permission);

  // Node pointers a deletion sets to none, for commands that keep a node across a dialog.
  class TNodeWatch;
  std::vector<TFolderTreeNode**> m_nodeWatches;

  TWindow m_window;
  // The views' delegates; the window's panes go before this object does.
  QPointer<TRemoteItemDelegate> m_treeDelegate;
  QPointer<TRemoteItemDelegate> m_listDelegate;
  TFolderTreeNode* m_highlighted = nullptr;
  TFolderTreeNode* m_targetNode = nullptr;
  std::vector<TFTPListItem*> m_pendingItems;
  std::function<void(bool made)> m_folderMade;  // MakeFolderIn's caller, while it runs
  // The node whose name edit has just ended, until its rename is posted.
  TFolderTreeNode* m_editedNode = nullptr;
  // Refresh's new listing, filled by the worker until the done handler takes it.
  std::unique_ptr<TFTPListItems> m_refreshListing;
};
