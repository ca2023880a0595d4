#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QMimeData;
class QTreeView;
class TFileListModel;
class TFileListView;
class TFolderTreeModel;
class TFolderTreeNode;
class TFTPFileDataObject;
class TOLEDropTarget;
class TRemoteItemDelegate;
class TThreadedFTPClient;

// Remote items leaving a remote explorer by a drag or by Copy, and items arriving by a drop or
// by Paste: local files become upload items of the queue, remote items of another server
// server-to-server items, and remote items of this very server are moved by the window's own
// client (copied through the queue with Ctrl held, or when pasted). Remote items travel only
// as a token of this process (RemoteFilesData), so their passwords never leave it.
class TRemoteDragDrop : public QObject {
  Q_OBJECT

 public:
  // What the drag and drop needs of its window. Nothing is owned.
  struct TWindow {
    QWidget* Owner = nullptr;  // the window: brought forward on a drag, owner of messages
    TThreadedFTPClient* Client = nullptr;
    TFolderTreeModel* Tree = nullptr;
    QTreeView* TreeView = nullptr;
    TFileListModel* Files = nullptr;
    TFileListView* FileList = nullptr;
    std::function<TFolderTreeNode*()> SelectedNode;
    // The tree's highlighted node (drawn as a drop target), shared with the file commands.
    std::function<TFolderTreeNode*()> HighlightedNode;
    std::function<void(TFolderTreeNode*)> SetHighlightedNode;
    std::function<bool()> FolderTreeActive;
    std::function<bool()> FileListActive;
    // Whether the client may take a request (the window may hold it back while it is not
    // logged in yet); none: whenever it is not busy.
    std::function<bool()> Idle;
  };

  // What arrived, read from the data while it lives (the drag's data goes with the drag).
  struct TDropped {
    QStringList Files;                                  // local paths, when it offered them
    std::shared_ptr<const TFTPFileDataObject> Payload;  // else remote items of this process
  };

  explicit TRemoteDragDrop(const TWindow& window, QObject* parent = nullptr);
  ~TRemoteDragDrop() override;

  TOLEDropTarget* FolderTreeDropTarget = nullptr;
  TOLEDropTarget* FileListDropTarget = nullptr;

  // A left press that may become a drag is being tracked.
  bool DragTracking() const { return m_dragTracking; }
  // A drag from the file list is running.
  bool DraggingOut() const { return m_draggingOut; }

  // Copy and Paste of remote items (not while a name is edited: the file commands decide).
  bool CanCopy() const;
  bool CanPaste() const;
  void Copy();
  void Paste();

  // Copy for files, copy or move for remote items, none for anything else.
  Qt::DropAction DropEffectFor(int key, const QMimeData* data) const;
  void DropOnFileList(Qt::DropAction effect, const QMimeData* data);
  void DropOnFolderTree(Qt::DropAction effect, const QMimeData* data);
  // Refuses, with a message, a move or same-server copy into the source folder itself or into a
  // moved folder or one below it.
  bool CheckMoveTarget(const TFTPFileDataObject& payload, const QString& target);
  // Queues what was dropped into `target`; false when nothing could be queued.
  bool EnqueueDroppedItems(const TDropped& dropped, const QString& target);

  static TDropped ReadDropped(const QMimeData* data);

  // Drags start here; exposed for tests, which cannot move a real mouse.
  void StartFileListDrag();
  void StartFolderTreeDrag();

  // The list item drawn as drop target, or none.
  QPersistentModelIndex ListHighlight() const { return m_listHighlight; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateDropTargets();
  void FollowListStyle();
  void SetListHighlight(const QModelIndex& index);
  void FocusWindow();
  void ListDragOver(const QPoint& point, int key, Qt::DropAction& effect);
  void TreeDragOver(const QPoint& point, int key, Qt::DropAction& effect);
  void ListDrop(int key, Qt::DropAction& effect);
  void TreeDrop(int key, Qt::DropAction& effect);
  QString FileListTarget() const;
  QString FolderTreeTarget() const;
  void CarryOut(Qt::DropAction effect, const TDropped& dropped, const QString& target);
  bool SameServer(const TFTPFileDataObject& payload) const;
  bool ClientIdle() const;  // the window's Idle, else the client not busy
  // A payload with the client's connection data; `listing` keeps its listing option.
  std::shared_ptr<TFTPFileDataObject> NewPayload(bool listing) const;
  void AddNodeName(TFTPFileDataObject& payload, const TFolderTreeNode* node) const;
  void RunDrag(std::shared_ptr<TFTPFileDataObject> payload, QWidget* source, bool fromList);
  bool TrackPress(QWidget* viewport, const QPoint& pos);

  TWindow m_window;
  QPointer<TRemoteItemDelegate> m_listDelegate;
  bool m_dragTracking = false;
  bool m_draggingOut = false;
  QPoint m_dragStart;
  QWidget* m_trackedViewport = nullptr;
  // The press on an item of a selection was held back so the selection stays for a drag; a
  // release without one selects just that item, as the press would have.
  QPersistentModelIndex m_heldPress;
  QPersistentModelIndex m_listHighlight;
};
