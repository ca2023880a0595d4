// Remote items dragged from a remote explorer onto the folder tree or the file list become
// download items of the queue.
#include <QAbstractItemView>
#include <QFileInfo>
#include <QMimeData>
#include <QTreeView>

#include "core/common/PathHelpers.h"
#include "ui/local/LocalExplorerForm.h"
#include "ui/local/LocalFileListView.h"
#include "ui/local/LocalFolderTreeModel.h"
#include "ui/local/LocalItemDelegate.h"
#include "ui/local/LocalTransfers.h"
#include "ui/widgets/OLEDropTarget.h"
#include "ui/widgets/RemoteFilesData.h"

// Sets up two drop targets for remote explorer drags, one on the folder tree and one on the file
// list's current view. Both share DragEnter, but each finds its target folder its own way and
// draws its highlight through its own delegate.
void TLocalExplorerForm::CreateDropTargets() {
  FolderTreeDropTarget = new TOLEDropTarget(this);
  FolderTreeDropTarget->setObjectName(QStringLiteral("FolderTreeDropTarget"));
  FolderTreeDropTarget->SetDropWindow(FolderTreeView);
  FileListDropTarget = new TOLEDropTarget(this);
  FileListDropTarget->setObjectName(QStringLiteral("FileListDropTarget"));
  FileListDropTarget->SetDropWindow(FileList->View());

  FolderTreeDropTarget->OnDragEnter = [this](TOLEDropTarget* target, int, Qt::DropAction& effect) {
    DragEnter(target, effect);
  };
  FolderTreeDropTarget->OnDragOver = [this](TOLEDropTarget*, QPoint point, int,
                                            Qt::DropAction& effect) {
    TreeDragOver(point, effect);
  };
  FolderTreeDropTarget->OnDragLeave = [this](TOLEDropTarget*) {
    // Leaving clears the highlight, so no row stays drawn as a target.
    m_treeDelegate->SetHighlight(QModelIndex());
  };
  FolderTreeDropTarget->OnDrop = [this](TOLEDropTarget*, int, Qt::DropAction& effect) {
    TreeDrop(effect);
  };
  FileListDropTarget->OnDragEnter = [this](TOLEDropTarget* target, int, Qt::DropAction& effect) {
    DragEnter(target, effect);
  };
  FileListDropTarget->OnDragOver = [this](TOLEDropTarget*, QPoint point, int,
                                          Qt::DropAction& effect) { ListDragOver(point, effect); };
  FileListDropTarget->OnDragLeave = [this](TOLEDropTarget*) {
    FileList->Delegate()->SetHighlight(QModelIndex());
  };
  FileListDropTarget->OnDrop = [this](TOLEDropTarget*, int, Qt::DropAction& effect) {
    ListDrop(effect);
  };
}

void TLocalExplorerForm::SetRemoteDropMode(bool on) {
  if (on) {
    // The list's view of the current style takes the drops.
    FileListDropTarget->SetDropWindow(FileList->View());
  }
  // With both disabled, neither takes drags while remote drop mode is off.
  FolderTreeDropTarget->SetEnabled(on);
  FileListDropTarget->SetEnabled(on);
}

void TLocalExplorerForm::DragEnter(TOLEDropTarget* target, Qt::DropAction& effect) {
  // Raising and activating the window brings it in front while the items are dragged over it.
  raise();
  activateWindow();
  // A token whose payload is not in this process (another copy of the program) is refused
  // at once, not at the drop.
  effect = GetOwnClipboardData(target->DataObject()) != nullptr ? Qt::CopyAction : Qt::IgnoreAction;
}

void TLocalExplorerForm::TreeDragOver(const QPoint& point, Qt::DropAction& effect) {
  // The payload is checked on every move as well, so a foreign one is refused wherever the pointer
  // goes.
  if (GetOwnClipboardData(FolderTreeDropTarget->DataObject()) == nullptr) {
    effect = Qt::IgnoreAction;
    return;
  }
  const QModelIndex node = FolderTreeView->indexAt(point);
  const QString path = FolderTree->PathOf(node);
  // A node is a target only if its path is an existing folder; places such as "Computer" have no
  // path and are refused.
  if (node.isValid() && !path.isEmpty() && QFileInfo(path).isDir()) {
    m_treeDelegate->SetHighlight(node);
    effect = Qt::CopyAction;
  } else {
    effect = Qt::IgnoreAction;  // the last highlight stays
  }
}

void TLocalExplorerForm::TreeDrop(Qt::DropAction& effect) {
  const QModelIndex highlight = m_treeDelegate->Highlight();
  // With no highlight, the drop goes to the tree's current node. A node with no path gives an
  // empty folder, and the drop is refused.
  const QString folder =
      FolderTree->PathOf(highlight.isValid() ? highlight : FolderTreeView->currentIndex());
  // The highlight is cleared before queueing, so it goes whatever the outcome.
  m_treeDelegate->SetHighlight(QModelIndex());
  effect = !folder.isEmpty() && QueueDroppedItems(FolderTreeDropTarget->DataObject(), folder)
               ? Qt::CopyAction
               : Qt::IgnoreAction;
}

void TLocalExplorerForm::ListDragOver(const QPoint& point, Qt::DropAction& effect) {
  if (GetOwnClipboardData(FileListDropTarget->DataObject()) == nullptr) {
    effect = Qt::IgnoreAction;
    return;
  }
  TLocalItemDelegate* delegate = FileList->Delegate();
  const QModelIndex item = FileList->ItemAt(point);
  if (!item.isValid()) {
    delegate->SetHighlight(QModelIndex());
    // Empty space means the list's shown folder; when the list shows no folder, the drop is
    // refused.
    effect = FileList->Folder().isEmpty() ? Qt::IgnoreAction : Qt::CopyAction;
  } else if (FileList->IsFolder(item) && !FileList->PathOf(item).isEmpty()) {
    delegate->SetHighlight(item);
    effect = Qt::CopyAction;
  } else {
    // A file row falls back to the shown folder, the same as empty space.
    delegate->SetHighlight(QModelIndex());
    effect = FileList->Folder().isEmpty() ? Qt::IgnoreAction : Qt::CopyAction;
  }
}

void TLocalExplorerForm::ListDrop(Qt::DropAction& effect) {
  TLocalItemDelegate* delegate = FileList->Delegate();
  // The selected folder is the default, and a highlighted folder row overrides it.
  QString folder = SelectedFolderPath();
  const QModelIndex highlight = delegate->Highlight();
  if (highlight.isValid()) folder = FileList->PathOf(highlight);
  delegate->SetHighlight(QModelIndex());
  effect = !folder.isEmpty() && QueueDroppedItems(FileListDropTarget->DataObject(), folder)
               ? Qt::CopyAction
               : Qt::IgnoreAction;
}

bool TLocalExplorerForm::QueueDroppedItems(const QMimeData* data, const QString& folder) {
  const std::shared_ptr<const TFTPFileDataObject> payload = GetOwnClipboardData(data);
  // A payload from elsewhere queues nothing. Success means at least one item was queued.
  if (payload == nullptr) return false;
  return TLocalTransfers::QueueRemoteItems(*payload, folder) > 0;
}
