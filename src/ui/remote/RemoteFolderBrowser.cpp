#include "ui/remote/RemoteFolderBrowser.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>
#include <memory>

#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/ftp/FTPListItems.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/FolderTreeModel.h"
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
}

void TRemoteFolderBrowser::BuildFromLoginFolder(const QString& serverFolder) {
  m_panes.History->clear();
  HistoryIndex = -1;
  TFolderTreeNode* last = m_panes.Tree->BuildFromLoginFolder(serverFolder);
  // The login folder's parents show open down to it.
  for (TFolderTreeNode* n = last->Parent(); n != nullptr; n = n->Parent()) {
    m_panes.TreeView->expand(m_panes.Tree->IndexOf(n));
  }
  SelectNode(last);
}

TFolderTreeNode* TRemoteFolderBrowser::SelectedNode() const {
  const QModelIndexList rows = m_panes.TreeView->selectionModel()->selectedRows();
  return rows.isEmpty() ? nullptr : m_panes.Tree->NodeOf(rows.first());
}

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
  if (DeletingNode) return;
  TFolderTreeNode* node = SelectedNode();
  if (node == nullptr) return;
  if (!node->Data().Listing) {
    ListFolder(node);
  } else {
    ShowFolder(node);
  }
}

void TRemoteFolderBrowser::ListFolder(TFolderTreeNode* node) {
  TThreadedFTPClient* client = m_panes.Client;
  client->HostDirName = TFolderTreeModel::FolderPath(node);
  client->ListItems = m_panes.Tree->SetListing(node, std::make_unique<TFTPListItems>());
  client->OnGetListItemsDone = [this, node](TThreadedFTPClient*) { FirstListingDone(node); };
  client->GetListItems();
}

void TRemoteFolderBrowser::FirstListingDone(TFolderTreeNode* node) {
  TThreadedFTPClient* client = m_panes.Client;
  client->OnGetListItemsDone = nullptr;
  if (client->LastResult != ftpResultOk) {
    const QString path = TFolderTreeModel::FolderPath(node);
    if (OnFailure) OnFailure();
    m_panes.Tree->SetListing(node, nullptr);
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
    if (HistoryIndex != -1) {
      TFolderTreeNode* previous = m_panes.History->NodeAt(HistoryIndex);
      if (!SelectNode(previous) && previous != nullptr && SelectedNode() != previous) {
        // Selection refused: leave the tree as it is.
      }
    }
    Q_EMIT FolderListingFailed(path);
    return;
  }
  if (HistoryIndex >= 0) m_panes.History->SetEntryOpen(HistoryIndex, false);
  HistoryIndex = m_panes.History->AddEntry(node, node->Text(), node->IsLink());
  m_panes.History->ShowIndex(HistoryIndex);
  m_panes.Tree->SetNodeBold(node, true);
  m_panes.Tree->MergeFolderNodes(node);
  FillFileList(node);
  SetFolderTitle(node);
  Q_EMIT FolderListed(node);
}

void TRemoteFolderBrowser::ShowFolder(TFolderTreeNode* node) {
  SetFolderTitle(node);
  if (HistoryIndex != -1) m_panes.History->SetEntryOpen(HistoryIndex, false);
  const int entry = m_panes.History->EntryOf(node);
  if (entry >= 0) {
    m_panes.History->ShowIndex(entry);
    HistoryIndex = entry;
    m_panes.History->SetEntryOpen(entry, true);
  }
  FillFileList(node);
}

void TRemoteFolderBrowser::SetFolderTitle(TFolderTreeNode* node) {
  m_panes.FolderTitle->setToolTip(EscapedControls(TFolderTreeModel::FolderPath(node)));
  m_panes.FolderTitle->setText(TFolderTreeModel::FolderTitleText(node));
}

void TRemoteFolderBrowser::FillFileList(TFolderTreeNode* node) {
  if (node == nullptr) return;
  m_selection.Clear();
  m_panes.Files->FillFileList(node->Data().Listing.get(), Filter);
  m_panes.FileStatusPanel1->setText(m_panes.Files->FileStatusText());
  m_panes.FileStatusPanel2->clear();
  const QString path = TFolderTreeModel::FolderPath(node);
  m_panes.FileTitle->setToolTip(EscapedControls(path));
  m_panes.FileTitle->setText(TFileListModel::FileTitleText(path, Filter));
  if (m_panes.Files->rowCount() > 0) m_panes.FileList->SetFocusRow(0);
  if (OnFolderShown) OnFolderShown(node);
}

void TRemoteFolderBrowser::HistoryPicked(int index) {
  if (m_panes.Client->Busy || DeletingNode) {
    m_panes.History->ShowIndex(HistoryIndex);
    return;
  }
  TFolderTreeNode* node = m_panes.History->NodeAt(index);
  if (node == nullptr) return;
  if (HistoryIndex != -1) m_panes.History->SetEntryOpen(HistoryIndex, false);
  m_panes.History->SetEntryOpen(index, true);
  HistoryIndex = index;
  SelectNode(node);
}

void TRemoteFolderBrowser::NodeAboutToBeDeleted(TFolderTreeNode* node) {
  if (m_panes.History->RemoveEntry(node)) HistoryIndex = -1;
}

void TRemoteFolderBrowser::FileSelectionChanged(const QItemSelection& selected,
                                                const QItemSelection& deselected) {
  QItemSelectionModel* selection = m_panes.FileList->SelectionModel();
  if (!selection->hasSelection()) {
    m_selection.Clear();
    m_panes.FileStatusPanel2->clear();
    return;
  }
  for (const QModelIndex& index : selected.indexes()) {
    if (index.column() == 0) m_selection.Change(*m_panes.Files->EntryAt(index.row()), true);
  }
  for (const QModelIndex& index : deselected.indexes()) {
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
