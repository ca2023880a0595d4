/*
 * Runs browsing in the remote folder tree. Selecting a folder either lists it on the server for
 * the first time or shows the listing it already holds, records it in the history box, and fills
 * the file list and its status panels. Folders the user opens in the tree before they are listed
 * are queued and listed one at a time. A 100 ms timer polls until the client is idle, and
 * m_openListing marks the folder being listed. Each completion callback clears OnGetListItemsDone,
 * updates the tree and then calls ListNextOpened so the queue keeps going. NodeAboutToBeDeleted
 * and DeletingNode keep nodes that are going out of the queue, the pending-open set and the
 * history.
 */
#include "ui/remote/RemoteFolderBrowser.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <memory>
#include <utility>
#include <vector>

#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/ftp/FTPListItems.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/FolderTreeView.h"
#include "ui/remote/HistoryBox.h"
#include "ui/widgets/PaneTitleBar.h"

TRemoteFolderBrowser::TRemoteFolderBrowser(const TPanes& panes, QObject* parent)
    : QObject(parent), m_panes(panes) {
  connect(m_panes.TreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TRemoteFolderBrowser::SelectionChanged);
  connect(m_panes.Tree, &TFolderTreeModel::NodeAboutToBeDeleted, this,
          &TRemoteFolderBrowser::NodeAboutToBeDeleted);
  connect(m_panes.FileList->SelectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TRemoteFolderBrowser::FileSelectionChanged);
  connect(m_panes.History, &THistoryBox::Picked, this, &TRemoteFolderBrowser::HistoryPicked);
  connect(m_panes.Files, &TFileListModel::CountsChanged, this,
          &TRemoteFolderBrowser::FileCountsChanged);
  connect(m_panes.TreeView, &TFolderTreeView::FolderExpanded, this,
          &TRemoteFolderBrowser::FolderExpanded);
  // A folder whose last child went (deleted, or gone in a refresh) may be open and empty.
  connect(m_panes.Tree, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent) {
    const TFolderTreeNode* node = m_panes.Tree->NodeOf(parent);
    if (node != nullptr && node->ChildCount() == 0) CloseEmptyOpenFoldersLater();
  });
  // Nothing tells when the connection's other work ends: folders waiting look again now and
  // then.
  m_waitTimer.setInterval(100);
  connect(&m_waitTimer, &QTimer::timeout, this, [this] {
    // Free on two looks in a row: a command that goes on in steps through the event loop
    // (rename in place, a drop) has taken its next step by then, and is never cut into.
    const bool idle = ClientIdle();
    // std::exchange stores this look and returns the previous one, so listing starts only after
    // two idle looks in a row. ListNextOpened sets m_idleOnLastLook to false when it starts the
    // timer. So with the client idle throughout, the first tick only records true and the second
    // tick lists, about 200 ms after the wait began.
    if (!std::exchange(m_idleOnLastLook, idle) || !idle) return;
    ListNextOpened();
  });
}

bool TRemoteFolderBrowser::ClientIdle() const {
  // The window's Idle answer wins when it is set; otherwise only the client's atomic Busy flag
  // decides.
  return m_panes.Idle ? m_panes.Idle() : !m_panes.Client->Busy.load();
}

void TRemoteFolderBrowser::BuildFromLoginFolder(const QString& serverFolder) {
  m_panes.History->clear();
  // -1 means no history entry is current.
  HistoryIndex = -1;
  // The old nodes go without a word: nothing may wait for them.
  m_openQueue.clear();
  m_openWhenListed.clear();
  m_openListing = nullptr;
  m_waitTimer.stop();
  // The tree is rebuilt down to the login folder, and the returned deepest node is the one shown.
  // Only its parents are expanded, not the node itself.
  TFolderTreeNode* last = m_panes.Tree->BuildFromLoginFolder(serverFolder);
  // The login folder's parents show open down to it.
  for (TFolderTreeNode* n = last->Parent(); n != nullptr; n = n->Parent()) {
    m_panes.TreeView->expand(m_panes.Tree->IndexOf(n));
  }
  // Selecting it fires SelectionChanged, which lists the folder or shows it.
  SelectNode(last);
}

TFolderTreeNode* TRemoteFolderBrowser::SelectedNode() const {
  const QModelIndexList rows = m_panes.TreeView->selectionModel()->selectedRows();
  return rows.isEmpty() ? nullptr : m_panes.Tree->NodeOf(rows.first());
}

// Returns false for null, for the node already selected, and when the selection model does not end
// up on `node`. Only a real change scrolls the node into view and returns true.
bool TRemoteFolderBrowser::SelectNode(TFolderTreeNode* node) {
  if (node == nullptr || node == SelectedNode()) return false;
  const QModelIndex index = m_panes.Tree->IndexOf(node);
  m_panes.TreeView->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (SelectedNode() != node) return false;
  m_panes.TreeView->scrollTo(index);
  return true;
}

void TRemoteFolderBrowser::SelectionChanged() {
  // While an unlisted node is being removed, selection changes caused by the removal are ignored,
  // so the going node is never listed or shown.
  if (DeletingNode) return;
  TFolderTreeNode* node = SelectedNode();
  if (node == nullptr) return;
  // A null Listing means the folder was never listed, or a failed listing was dropped, so it goes
  // to the server. Otherwise the stored listing is shown.
  if (!node->Data().Listing) {
    ListFolder(node);
  } else {
    ShowFolder(node);
  }
}

void TRemoteFolderBrowser::ListFolder(TFolderTreeNode* node) {
  m_openQueue.removeAll(node);  // listed now, not after the others opened
  m_panes.Tree->SetListingState(node, TFolderListingState::Running);
  TThreadedFTPClient* client = m_panes.Client;
  client->HostDirName = TFolderTreeModel::FolderPath(node);
  // SetListing puts a fresh empty listing on the node, and the returned pointer is where the
  // client writes the entries.
  client->ListItems = m_panes.Tree->SetListing(node, std::make_unique<TFTPListItems>());
  client->OnGetListItemsDone = [this, node](TThreadedFTPClient*) { FirstListingDone(node); };
  client->GetListItems();
}

void TRemoteFolderBrowser::FirstListingDone(TFolderTreeNode* node) {
  TThreadedFTPClient* client = m_panes.Client;
  client->OnGetListItemsDone = nullptr;
  if (client->LastResult != ftpResultOk) {
    // The path is taken before anything else because the node itself may be removed a few steps
    // below.
    const QString path = TFolderTreeModel::FolderPath(node);
    if (OnFailure) OnFailure();
    // Dropping the listing makes a later selection of this folder ask the server again.
    m_panes.Tree->SetListing(node, nullptr);
    ListingEnded(node, false);
    if (node->Data().Unlisted) {
      // A typed-in folder the server refused: its list row (if the parent is shown) goes
      // before its entry is freed.
      if (TFTPListItem* entry = node->Data().Entry) {
        const int row = m_panes.Files->RowOf(entry);
        if (row >= 0) m_panes.Files->RemoveFileItem(row);
      }
      DeletingNode = true;
      m_panes.Tree->RemoveUnlistedNode(node);
      DeletingNode = false;
    }
    // Goes back to the folder that was current before this attempt. HistoryIndex is -1 when there
    // was none or when the removal took that entry away.
    if (HistoryIndex != -1) {
      TFolderTreeNode* previous = m_panes.History->NodeAt(HistoryIndex);
      if (!SelectNode(previous) && previous != nullptr && SelectedNode() != previous) {
        // Selection refused: leave the tree as it is.
      }
    }
    Q_EMIT FolderListingFailed(path);
    ListNextOpened();
    return;
  }
  // The previously current entry is marked not open, and the new folder's entry becomes current.
  if (HistoryIndex >= 0) m_panes.History->SetEntryOpen(HistoryIndex, false);
  HistoryIndex = m_panes.History->AddEntry(node, node->Text(), node->IsLink());
  m_panes.History->ShowIndex(HistoryIndex);
  m_panes.Tree->SetNodeBold(node, true);
  m_panes.Tree->MergeFolderNodes(node);
  ListingEnded(node, true);
  FillFileList(node);
  SetFolderTitle(node);
  Q_EMIT FolderListed(node);
  ListNextOpened();
}

void TRemoteFolderBrowser::FolderExpanded(const QModelIndex& index, bool byUser) {
  TFolderTreeNode* node = m_panes.Tree->NodeOf(index);
  if (node == nullptr) return;
  // `asked` is true while a listing of the node is Waiting or Running.
  const bool asked = node->Data().ListingState != TFolderListingState::None;
  // Example: a listed folder with no listing pending returns here. A listed folder whose refresh
  // is queued goes on to the empty-folder handling.
  if (node->Data().Listing && !asked) return;  // listed: its subfolders are all there
  if (node->ChildCount() == 0) {
    // Open and empty, the view would drop its expander: it stays closed, and opens once
    // listed when a listing is coming.
    if (byUser || asked) m_openWhenListed.insert(node);
    if (byUser) {
      m_panes.TreeView->collapse(index);
    } else {
      // The program may open folders in the middle of the view's layout (expandAll), where
      // the view can close none yet.
      CloseEmptyOpenFoldersLater();
    }
  }
  // Only a user's expansion of a folder with nothing pending queues a listing. Program expansions
  // and folders already waiting or running do not.
  if (asked || !byUser) return;
  m_openQueue.append(node);
  m_panes.Tree->SetListingState(node, TFolderListingState::Waiting);
  ListNextOpened();
}

void TRemoteFolderBrowser::CloseEmptyOpenFoldersLater() {
  // Many requests within one pass of the event loop lead to a single queued CloseEmptyOpenFolders
  // call.
  if (m_closePending) return;
  m_closePending = true;
  QMetaObject::invokeMethod(this, &TRemoteFolderBrowser::CloseEmptyOpenFolders,
                            Qt::QueuedConnection);
}

void TRemoteFolderBrowser::CloseEmptyOpenFolders() {
  m_closePending = false;
  bool closed = false;
  // Walks the whole tree depth-first with an explicit stack, starting at the root.
  std::vector<TFolderTreeNode*> nodes{m_panes.Tree->Root()};
  while (!nodes.empty()) {
    TFolderTreeNode* node = nodes.back();
    nodes.pop_back();
    if (node == nullptr) continue;
    for (int i = 0; i < node->ChildCount(); ++i) nodes.push_back(node->Child(i));
    const QModelIndex index = m_panes.Tree->IndexOf(node);
    if (node->ChildCount() == 0 && m_panes.TreeView->isExpanded(index)) {
      m_panes.TreeView->collapse(index);
      closed = true;
    }
  }
  // Closing leaves the view's expander hidden until it lays the items out again.
  if (closed) m_panes.TreeView->doItemsLayout();
}

void TRemoteFolderBrowser::ListNextOpened() {
  TThreadedFTPClient* client = m_panes.Client;
  // Without a ready thread, every queued folder is ended as not listed. Its state returns to None
  // and it leaves m_openWhenListed.
  if (!m_openQueue.isEmpty() && !client->ThreadReady) {
    // No connection to list them with: they stay unlisted, to be opened again.
    for (TFolderTreeNode* node : std::exchange(m_openQueue, {})) ListingEnded(node, false);
  }
  if (m_openQueue.isEmpty()) {
    m_waitTimer.stop();
    return;
  }
  // Waits while the client is busy, another opened folder is listing, or a node is being removed.
  // Restarting the timer resets the idle look, so two fresh idle ticks are needed.
  if (!ClientIdle() || m_openListing != nullptr || DeletingNode) {
    if (!m_waitTimer.isActive()) {
      m_idleOnLastLook = false;
      m_waitTimer.start();
    }
    return;
  }
  // Queued folders are listed in the order they were opened.
  TFolderTreeNode* node = m_openQueue.takeFirst();
  m_openListing = node;
  m_panes.Tree->SetListingState(node, TFolderListingState::Running);
  client->HostDirName = TFolderTreeModel::FolderPath(node);
  client->ListItems = m_panes.Tree->SetListing(node, std::make_unique<TFTPListItems>());
  client->OnGetListItemsDone = [this](TThreadedFTPClient*) { OpenedListingDone(); };
  client->GetListItems();
}

void TRemoteFolderBrowser::OpenedListingDone() {
  TThreadedFTPClient* client = m_panes.Client;
  client->OnGetListItemsDone = nullptr;
  // Null when the node was deleted while its listing ran. Then only the queue goes on.
  TFolderTreeNode* node = std::exchange(m_openListing, nullptr);
  if (node != nullptr) {
    const bool listed = client->LastResult == ftpResultOk;
    if (listed) {
      m_panes.Tree->SetNodeBold(node, true);
      m_panes.Tree->MergeFolderNodes(node);
    } else {
      m_panes.Tree->SetListing(node, nullptr);
    }
    ListingEnded(node, listed);
    // The file list is refilled only when the listed folder is the selected one.
    if (listed && node == SelectedNode()) FillFileList(node);
    if (!listed && OnFailure) OnFailure();
  }
  ListNextOpened();
}

// The folder opens only if it was waiting to open, its listing succeeded and it has subfolders.
// Otherwise it stays closed.
void TRemoteFolderBrowser::ListingEnded(TFolderTreeNode* node, bool listed) {
  m_panes.Tree->SetListingState(node, TFolderListingState::None);
  const bool open = m_openWhenListed.remove(node);
  if (open && listed && node->ChildCount() > 0) {
    m_panes.TreeView->expand(m_panes.Tree->IndexOf(node));
  }
}

void TRemoteFolderBrowser::ShowFolder(TFolderTreeNode* node) {
  SetFolderTitle(node);
  if (HistoryIndex != -1) m_panes.History->SetEntryOpen(HistoryIndex, false);
  // EntryOf returns a negative value when the folder has no history entry yet.
  int entry = m_panes.History->EntryOf(node);
  if (entry < 0) {
    // Listed when it was opened in the tree, shown for the first time now.
    entry = m_panes.History->AddEntry(node, node->Text(), node->IsLink());
  }
  m_panes.History->ShowIndex(entry);
  HistoryIndex = entry;
  m_panes.History->SetEntryOpen(entry, true);
  FillFileList(node);
}

void TRemoteFolderBrowser::SetFolderTitle(TFolderTreeNode* node) {
  m_panes.FolderTitle->setToolTip(EscapedControls(TFolderTreeModel::FolderPath(node)));
  m_panes.FolderTitle->setText(TFolderTreeModel::FolderTitleText(node));
}

void TRemoteFolderBrowser::FillFileList(TFolderTreeNode* node) {
  if (node == nullptr) return;
  // The selection tally is reset because the rows it counted are replaced.
  m_selection.Clear();
  m_panes.Files->FillFileList(node->Data().Listing.get(), Filter);
  m_panes.FileStatusPanel1->setText(m_panes.Files->FileStatusText());
  m_panes.FileStatusPanel2->clear();
  const QString path = TFolderTreeModel::FolderPath(node);
  m_panes.FileTitle->setToolTip(EscapedControls(path));
  m_panes.FileTitle->setText(TFileListModel::FileTitleText(path, Filter));
  // The first row gets the focus only when the list has rows.
  if (m_panes.Files->rowCount() > 0) m_panes.FileList->SetFocusRow(0);
  if (OnFolderShown) OnFolderShown(node);
}

void TRemoteFolderBrowser::HistoryPicked(int index) {
  // While the client is busy or a node is going, the pick is undone by showing the current entry
  // again.
  if (!ClientIdle() || DeletingNode) {
    m_panes.History->ShowIndex(HistoryIndex);
    return;
  }
  TFolderTreeNode* node = m_panes.History->NodeAt(index);
  if (node == nullptr) return;
  if (HistoryIndex != -1) m_panes.History->SetEntryOpen(HistoryIndex, false);
  m_panes.History->SetEntryOpen(index, true);
  HistoryIndex = index;
  // SelectionChanged then shows or lists the folder. If the node is already selected, SelectNode
  // does nothing more.
  SelectNode(node);
}

void TRemoteFolderBrowser::NodeAboutToBeDeleted(TFolderTreeNode* node) {
  if (m_panes.History->RemoveEntry(node)) HistoryIndex = -1;
  m_openQueue.removeAll(node);
  m_openWhenListed.remove(node);
  if (m_openListing == node) m_openListing = nullptr;
}

void TRemoteFolderBrowser::FileSelectionChanged(const QItemSelection& selected,
                                                const QItemSelection& deselected) {
  QItemSelectionModel* selection = m_panes.FileList->SelectionModel();
  if (!selection->hasSelection()) {
    m_selection.Clear();
    m_panes.FileStatusPanel2->clear();
    return;
  }
  // Only column 0 is counted, so each row changes the tally once.
  for (const QModelIndex& index : selected.indexes()) {
    if (index.column() == 0) m_selection.Change(*m_panes.Files->EntryAt(index.row()), true);
  }
  for (const QModelIndex& index : deselected.indexes()) {
    // Deselected rows at or past rowCount have already been removed and have no entry to subtract.
    if (index.column() != 0 || index.row() >= m_panes.Files->rowCount()) continue;
    m_selection.Change(*m_panes.Files->EntryAt(index.row()), false);
  }
  m_panes.FileStatusPanel2->setText(m_selection.Text());
}

void TRemoteFolderBrowser::FileCountsChanged() {
  m_panes.FileStatusPanel1->setText(m_panes.Files->FileStatusText());
  // Removed rows leave the selection without a report of what they held: count it again.
  m_selection.Clear();
  for (const QModelIndex& index : m_panes.FileList->SelectionModel()->selectedIndexes()) {
    if (index.column() == 0) m_selection.Change(*m_panes.Files->EntryAt(index.row()), true);
  }
  m_panes.FileStatusPanel2->setText(m_selection.Text());
}
