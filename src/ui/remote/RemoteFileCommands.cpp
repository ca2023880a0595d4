/*
 * Carries out the remote explorer's file commands (new folder, delete, rename, change permission,
 * properties, copy URL, refresh and raw listing) on either the folder tree's target node or the
 * file list's selection, chosen by which pane is active. A command that talks to the server fills
 * the threaded client's name fields, sets one completion callback and starts the request. The
 * matching FTPClient...Done handler clears that callback, then updates the listings, tree, file
 * list and history. State kept between start and completion, such as m_targetNode, m_pendingItems,
 * the New* names and m_refreshListing, lives in members. NodeAboutToBeDeleted nulls stored node
 * pointers when a tree node goes, and TNodeWatch extends that to local pointers held across a
 * modal dialog.
 */
#include "ui/remote/RemoteFileCommands.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSet>
#include <QTreeView>
#include <algorithm>
#include <utility>

#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/common/ShellIcons.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/FtpUrl.h"
#include "core/session/ServerUrl.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/HistoryBox.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/remote/RemoteFolderBrowser.h"
#include "ui/remote/RemoteItemDelegate.h"
#include "ui/remote/TypedNames.h"
#include "ui/remotedialogs/ChangePermForm.h"
#include "ui/remotedialogs/FtpRawListForm.h"
#include "ui/remotedialogs/RemotePropertiesForm.h"
#include "ui/remotedialogs/ServerInfoForm.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/InputForm.h"

namespace {

QString Caption() {
  return QCoreApplication::translate("TRemoteFileCommands", "Remote Explorer");
}

void ShowError(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Critical, Caption(), text, QMessageBox::Ok, owner);
  box.exec();
}

// Yes is the default button, so Enter confirms the deletion.
bool AskYesNo(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Question, Caption(), text, QMessageBox::Yes | QMessageBox::No,
                  owner);
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

// Walks the parent chain upward from `node`: true when `node` is `ancestor` itself or lies
// anywhere below it; a null `node` gives false.
bool IsSelfOrBelow(const TFolderTreeNode* node, const TFolderTreeNode* ancestor) {
  for (const TFolderTreeNode* n = node; n != nullptr; n = n->Parent()) {
    if (n == ancestor) return true;
  }
  return false;
}

}  // namespace

// Keeps a node pointer of a command that shows a dialog: set to none when the node goes.
class TRemoteFileCommands::TNodeWatch {
 public:
  // Registers the address of the caller's own pointer variable, so NodeAboutToBeDeleted can null
  // it while a dialog runs; the destructor removes that address again when the command returns.
  TNodeWatch(TRemoteFileCommands& owner, TFolderTreeNode*& node) : m_owner(owner), m_node(&node) {
    m_owner.m_nodeWatches.push_back(m_node);
  }
  ~TNodeWatch() {
    auto& watches = m_owner.m_nodeWatches;
    watches.erase(std::remove(watches.begin(), watches.end(), m_node), watches.end());
  }
  TNodeWatch(const TNodeWatch&) = delete;
  TNodeWatch& operator=(const TNodeWatch&) = delete;

 private:
  TRemoteFileCommands& m_owner;
  TFolderTreeNode** m_node;
};

TRemoteFileCommands::TRemoteFileCommands(const TWindow& window, QObject* parent)
    : QObject(parent), m_window(window) {
  // The cast gives null when a view uses another kind of delegate; the hooks are then not
  // installed for that pane, and Editor finds no edit field there.
  m_treeDelegate = qobject_cast<TRemoteItemDelegate*>(m_window.TreeView->itemDelegate());
  // Both styles of the file list share one delegate.
  m_listDelegate =
      qobject_cast<TRemoteItemDelegate*>(m_window.FileList->IconView()->itemDelegate());
  if (m_treeDelegate != nullptr) {
    m_treeDelegate->CanEdit = [this](const QModelIndex& index) { return CanEditTreeNode(index); };
    m_treeDelegate->Edited = [this](const QModelIndex& index, const QString& text) {
      TreeNameEdited(index, text);
    };
    // While a node is highlighted it alone looks selected, as a drop target does.
    m_treeDelegate->DrawSelected = [this](const QModelIndex& index, bool selected) {
      // With no highlighted node the view's own selected state is drawn unchanged.
      return m_highlighted == nullptr ? selected : m_window.Tree->NodeOf(index) == m_highlighted;
    };
  }
  if (m_listDelegate != nullptr) {
    m_listDelegate->CanEdit = [this](const QModelIndex&) { return CanEditListItem(); };
    m_listDelegate->Edited = [this](const QModelIndex& index, const QString& text) {
      ListNameEdited(index, text);
    };
  }
  // A click on the name of a selected item starts renaming it, as in the desktop's file
  // managers; the delegates refuse while the client is busy.
  for (QAbstractItemView* view :
       {static_cast<QAbstractItemView*>(m_window.TreeView),
        static_cast<QAbstractItemView*>(m_window.FileList->IconView()),
        static_cast<QAbstractItemView*>(m_window.FileList->DetailsView())}) {
    // Editing starts only on a click on an already selected item, never on a double click, which
    // stays free for opening.
    view->setEditTriggers(QAbstractItemView::SelectedClicked);
  }
  // Connected before any command runs, so every node pointer this object keeps can be nulled
  // before its node is freed.
  connect(m_window.Tree, &TFolderTreeModel::NodeAboutToBeDeleted, this,
          &TRemoteFileCommands::NodeAboutToBeDeleted);
  // The view itself is watched for focus loss, its viewport for right clicks and the owner window
  // for deactivation, each of which ends or sets the highlight.
  m_window.TreeView->installEventFilter(this);
  m_window.TreeView->viewport()->installEventFilter(this);
  if (m_window.Owner != nullptr) m_window.Owner->installEventFilter(this);
}

// The hooks capture `this`; clearing them keeps a delegate that outlives this object from calling
// into it.
TRemoteFileCommands::~TRemoteFileCommands() {
  // The panes, and with them the delegates, may go first when the window is freed.
  if (m_treeDelegate != nullptr) {
    m_treeDelegate->CanEdit = nullptr;
    m_treeDelegate->Edited = nullptr;
    m_treeDelegate->DrawSelected = nullptr;
  }
  if (m_listDelegate != nullptr) {
    m_listDelegate->CanEdit = nullptr;
    m_listDelegate->Edited = nullptr;
  }
}

// Each command gets an enable rule and an action. A rule picks the tree or the list by the active
// pane, and commands that send a request also need the client idle. Properties, Copy URL and the
// raw listing only read what is already known, so they stay enabled while busy.
void TRemoteFileCommands::InstallActions(TActionList& actions, const TRemoteExpActions& c) {
  const auto selectedCount = [this] { return m_window.FileList->SelectedCount(); };
  actions.Add(
      c.FileNewFolderAction,
      [this] {
        if (!Idle()) return false;
        // New Folder from the tree accepts the root as parent, unlike Delete, Rename and Change
        // Permission, which need TargetNotRoot.
        if (TreeCommand()) return TreeTarget() != nullptr;
        return ListCommand();
      },
      [this] { NewFolder(); });
  actions.Add(
      c.FileDeleteAction,
      [this, selectedCount] {
        if (!Idle()) return false;
        if (TreeCommand()) return TargetNotRoot();
        return ListCommand() && selectedCount() > 0;
      },
      [this] { Delete(); });
  actions.Add(
      c.FileRenameAction,
      [this, selectedCount] {
        if (!Idle()) return false;
        if (TreeCommand()) return TargetNotRoot();
        return ListCommand() && selectedCount() == 1;
      },
      [this] { Rename(); });
  actions.Add(
      c.FileChangePermAction,
      [this, selectedCount] {
        if (!Idle()) return false;
        if (TreeCommand()) return TargetNotRoot();
        return ListCommand() && selectedCount() > 0;
      },
      [this] { ChangePermission(); });
  actions.Add(
      c.FilePropertiesAction,
      [this, selectedCount] {
        if (TreeCommand()) return TargetNotRoot();
        return ListCommand() && selectedCount() == 1;
      },
      [this] { Properties(); });
  actions.Add(
      c.EditCutAction, [this] { return Editing(); }, [this] { EditCut(); });
  // While a name is edited the three go to the edit field; otherwise Copy and Paste carry
  // remote items.
  actions.Add(
      c.EditCopyAction,
      [this] { return Editing() || (m_window.CanCopyItems && m_window.CanCopyItems()); },
      [this] { EditCopy(); });
  actions.Add(
      c.EditPasteAction,
      [this] { return Editing() || (m_window.CanPasteItems && m_window.CanPasteItems()); },
      [this] { EditPaste(); });
  actions.Add(
      c.EditCopyURLAction,
      [this, selectedCount] {
        if (TreeCommand()) return TargetNotRoot();
        return ListCommand() && selectedCount() == 1;
      },
      [this] { CopyURL(); });
  actions.Add(
      c.ViewRefreshAction, [this] { return Idle(); }, [this] { Refresh(); });
  actions.Add(c.ViewServerInfoAction, TActionList::TRule(), [this] { ServerInformation(); });
  // Enabled whenever a folder is selected; FtpRawList itself hides a listing that the worker is
  // still filling.
  actions.Add(
      c.ViewFtpRawListAction, [this] { return SelectedNode() != nullptr; },
      [this] { FtpRawList(); });
}

// ---- Target, panes and state

bool TRemoteFileCommands::TreeCommand() const {
  // Both hooks are optional: an unset hook counts as an inactive pane, and ListCommand is false
  // whenever the tree counts as active, so the two never hold at once.
  return m_window.FolderTreeActive && m_window.FolderTreeActive();
}

bool TRemoteFileCommands::ListCommand() const {
  return !TreeCommand() && m_window.FileListActive && m_window.FileListActive();
}

bool TRemoteFileCommands::Idle() const {
  // The window's Idle hook, when set, decides alone; otherwise only the client's atomic Busy flag
  // is read.
  return m_window.Idle ? m_window.Idle() : !m_window.Client->Busy.load();
}

TFolderTreeNode* TRemoteFileCommands::SelectedNode() const {
  return m_window.Browser->SelectedNode();
}

// Rows map to entries of the file list model in the order SelectedRows gives them.
std::vector<TFTPListItem*> TRemoteFileCommands::SelectedEntries() const {
  std::vector<TFTPListItem*> entries;
  for (const int row : m_window.FileList->SelectedRows()) {
    entries.push_back(m_window.Files->EntryAt(row));
  }
  return entries;
}

TFTPListItem* TRemoteFileCommands::SelectedEntry() const {
  const std::vector<int> rows = m_window.FileList->SelectedRows();
  return rows.empty() ? nullptr : m_window.Files->EntryAt(rows.front());
}

// Repaints the tree because DrawSelected changes which row looks selected when the highlight
// moves.
void TRemoteFileCommands::SetHighlightedNode(TFolderTreeNode* node) {
  if (m_highlighted == node) return;
  m_highlighted = node;
  m_window.TreeView->viewport()->update();
}

// A node pointed at with the right button takes precedence over the selection, so context menu
// commands act on the clicked node.
TFolderTreeNode* TRemoteFileCommands::TreeTarget() const {
  return m_highlighted != nullptr ? m_highlighted : SelectedNode();
}

bool TRemoteFileCommands::TargetNotRoot() const {
  const TFolderTreeNode* target = TreeTarget();
  return target != nullptr && target->Parent() != nullptr;
}

// Every stored node pointer, including those of live TNodeWatch objects, is compared with the
// dying node and nulled; callers then see null and drop their request or update.
void TRemoteFileCommands::NodeAboutToBeDeleted(TFolderTreeNode* node) {
  if (m_highlighted == node) m_highlighted = nullptr;
  if (m_targetNode == node) m_targetNode = nullptr;
  if (m_editedNode == node) m_editedNode = nullptr;
  for (TFolderTreeNode** watched : m_nodeWatches) {
    if (*watched == node) *watched = nullptr;
  }
}

void TRemoteFileCommands::Failed() {
  if (m_window.ErrorSound) m_window.ErrorSound();
}

// The list's rows point into the selected folder's listing; when that folder is `node` or lies
// inside it, the rows are cleared before the subtree is freed.
void TRemoteFileCommands::ForgetListingsBelow(TFolderTreeNode* node) {
  if (IsSelfOrBelow(SelectedNode(), node)) m_window.Files->Clear();
}

bool TRemoteFileCommands::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == m_window.TreeView->viewport()) {
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseButtonDblClick) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        if (type == QEvent::MouseButtonPress) {
          // Only the press moves the highlight. A press on the selected node clears it, a press on
          // another node highlights that node, and a press on empty space leaves it as it was.
          const QModelIndex index = m_window.TreeView->indexAt(mouse->position().toPoint());
          TFolderTreeNode* node = m_window.Tree->NodeOf(index);
          if (node != nullptr) SetHighlightedNode(node == SelectedNode() ? nullptr : node);
        }
        // A right press points at a node; the selection (and the folder shown) stays.
        return true;
      }
    }
  } else if (watched == m_window.TreeView) {
    // Not when a pop-up menu takes the focus: its commands work on the highlighted node.
    if (type == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
      ClearHighlight();
    }
  } else if (watched == m_window.Owner) {
    if (type == QEvent::WindowDeactivate) ClearHighlight();
  }
  // Every other event goes on to the watched object unchanged.
  return QObject::eventFilter(watched, event);
}

// ---- In-place renaming

bool TRemoteFileCommands::Editing() const {
  return Editor() != nullptr;
}

// The tree's edit field is preferred; only one edit is expected to be open at a time.
QLineEdit* TRemoteFileCommands::Editor() const {
  if (m_treeDelegate != nullptr && m_treeDelegate->Editor() != nullptr) {
    return m_treeDelegate->Editor();
  }
  return m_listDelegate != nullptr ? m_listDelegate->Editor() : nullptr;
}

// Moving the focus to the tree normally commits and closes the list's editor; the second lookup
// finds it still open only when the focus could not move.
void TRemoteFileCommands::EndListEditing() {
  if (m_listDelegate == nullptr || m_listDelegate->Editor() == nullptr) return;
  m_window.TreeView->setFocus(Qt::OtherFocusReason);
  // Without an active window the focus does not move; end the edit as losing it would.
  if (QLineEdit* editor = m_listDelegate->Editor()) {
    Q_EMIT m_listDelegate->commitData(editor);
    Q_EMIT m_listDelegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// The root cannot be renamed, and no edit starts while the client is busy or a drag is being
// tracked.
bool TRemoteFileCommands::CanEditTreeNode(const QModelIndex& index) const {
  const TFolderTreeNode* node = m_window.Tree->NodeOf(index);
  return node != nullptr && node->Parent() != nullptr && Idle() &&
         !(m_window.DragTracking && m_window.DragTracking());
}

bool TRemoteFileCommands::CanEditListItem() const {
  return Idle() && !(m_window.DragTracking && m_window.DragTracking());
}

// As the desktop's file managers do after a refused name: editing goes on with the text typed.
void TRemoteFileCommands::EditAgain(QAbstractItemView* view, const QModelIndex& index,
                                    const QString& text) {
  // Skipped when the item has gone, another edit is open or the client has become busy. The text
  // is set after edit() opens the field, so the refused name reappears for correction.
  if (!index.isValid() || Editing() || !Idle()) return;
  view->setFocus(Qt::OtherFocusReason);
  view->scrollTo(index);
  view->edit(index);
  if (QLineEdit* editor = Editor()) editor->setText(text);
}

// The edit ends inside the view's commit; the request goes once the editor has closed.
void TRemoteFileCommands::TreeNameEdited(const QModelIndex& index, const QString& text) {
  // The node is kept in a member rather than captured, so NodeAboutToBeDeleted can null it before
  // the queued call runs.
  m_editedNode = m_window.Tree->NodeOf(index);
  QMetaObject::invokeMethod(
      this,
      [this, text] {
        TFolderTreeNode* node = m_editedNode;
        m_editedNode = nullptr;
        if (node != nullptr) RenameTreeNode(node, text);
      },
      Qt::QueuedConnection);
}

// Rows past the model's end are ignored; the entry pointer is captured and checked again with
// RowOf before use.
void TRemoteFileCommands::ListNameEdited(const QModelIndex& index, const QString& text) {
  if (!index.isValid() || index.row() >= m_window.Files->rowCount()) return;
  TFTPListItem* entry = m_window.Files->EntryAt(index.row());
  QMetaObject::invokeMethod(
      this,
      [this, entry, text] {
        // Only while the list still shows it (compared by address, never read otherwise).
        if (m_window.Files->RowOf(entry) >= 0) RenameListItem(entry, text);
      },
      Qt::QueuedConnection);
}

// Only opens the in-place editor; the request is sent later from TreeNameEdited or ListNameEdited
// once the user commits a name.
void TRemoteFileCommands::Rename() {
  if (Editing()) return;
  if (TreeCommand()) {
    TFolderTreeNode* node = TreeTarget();
    if (node == nullptr || node->Parent() == nullptr) return;
    const QModelIndex index = m_window.Tree->IndexOf(node);
    m_window.TreeView->scrollTo(index);
    m_window.TreeView->edit(index);
    return;
  }
  const std::vector<int> rows = m_window.FileList->SelectedRows();
  if (rows.empty()) return;
  QAbstractItemView* view = m_window.FileList->View();
  const QModelIndex index = m_window.Files->index(rows.front(), TFileListModel::NameColumn);
  view->scrollTo(index);
  view->edit(index);
}

// Nothing is sent for the root or an unchanged name. AcceptTypedName may show a dialog, during
// which the node can be deleted; the watch nulls `node`, and the check after the dialog drops the
// rename.
void TRemoteFileCommands::RenameTreeNode(TFolderTreeNode* node, const QString& text) {
  if (node->Parent() == nullptr || text == node->Text()) return;
  TNodeWatch watch(*this, node);
  if (!AcceptTypedName(m_window.Owner, tr("new name"), text)) {
    if (node != nullptr) EditAgain(m_window.TreeView, m_window.Tree->IndexOf(node), text);
    return;
  }
  if (node == nullptr || !Idle()) return;
  TThreadedFTPClient* client = m_window.Client;
  const QString folder = TFolderTreeModel::FolderPathSlash(node->Parent());
  // The client is given the old path in HostFileName and the new one in LocalFileName; NewTreeName
  // keeps the bare name for the tree update in the completion handler.
  NewTreeName = text;
  client->HostFileName = folder + node->Text();
  client->LocalFileName = folder + text;
  m_targetNode = node;
  client->OnRenameDone = [this](TThreadedFTPClient*) { FTPClientRenameDoneInFolderTree(); };
  client->Rename();
}

// The entry goes into m_pendingItems so the completion handler knows which one to rename. RowOf is
// checked again after the name check, because the list may have been refilled meanwhile.
void TRemoteFileCommands::RenameListItem(TFTPListItem* entry, const QString& text) {
  if (text == entry->Name) return;
  if (!AcceptTypedName(m_window.Owner, tr("new name"), text)) {
    if (const int row = m_window.Files->RowOf(entry); row >= 0) {
      EditAgain(m_window.FileList->View(), m_window.Files->index(row, TFileListModel::NameColumn),
                text);
    }
    return;
  }
  TFolderTreeNode* folder = SelectedNode();
  if (folder == nullptr || !Idle() || m_window.Files->RowOf(entry) < 0) return;
  TThreadedFTPClient* client = m_window.Client;
  const QString path = TFolderTreeModel::FolderPathSlash(folder);
  NewListName = text;
  m_pendingItems = {entry};
  client->HostFileName = path + entry->Name;
  client->LocalFileName = path + text;
  client->OnRenameDone = [this](TThreadedFTPClient*) { FTPClientRenameDoneInFileList(); };
  client->Rename();
}

// Returns the node stored when the request started, or the selected node when none is stored, and
// clears the stored one in both cases. When the request failed it gives null after the error
// sound.
TFolderTreeNode* TRemoteFileCommands::TakeTreeTarget() {
  TFolderTreeNode* node = m_targetNode != nullptr ? m_targetNode : SelectedNode();
  m_targetNode = nullptr;
  if (m_window.Client->LastResult == ftpResultOk) return node;
  Failed();
  return nullptr;
}

QSet<QString> TRemoteFileCommands::NamesLeft() const {
  // What the client still lists failed or was not tried.
  const QStringList names = m_window.Client->HostFileNames.ToStringList();
  return QSet<QString>(names.begin(), names.end());
}

// A renamed folder node also renames its list entry and row when it has one, and its entries in
// the history box.
void TRemoteFileCommands::FTPClientRenameDoneInFolderTree() {
  m_window.Client->OnRenameDone = nullptr;
  TFolderTreeNode* node = TakeTreeTarget();
  if (node == nullptr) return;
  m_window.Tree->RenameNode(node, NewTreeName);
  if (TFTPListItem* entry = node->Data().Entry) {
    entry->Name = NewTreeName;
    m_window.Files->UpdateFileItem(m_window.Files->RowOf(entry));
  }
  m_window.History->RenameEntry(node, NewTreeName);
}

void TRemoteFileCommands::FTPClientRenameDoneInFileList() {
  m_window.Client->OnRenameDone = nullptr;
  // Moving leaves the member in an unspecified state, so it is cleared explicitly before any early
  // return.
  const std::vector<TFTPListItem*> items = std::move(m_pendingItems);
  m_pendingItems.clear();
  if (m_window.Client->LastResult != ftpResultOk) {
    Failed();
    return;
  }
  if (items.empty()) return;
  TFTPListItem* entry = items.front();
  entry->Name = NewListName;
  m_window.Files->UpdateFileItem(m_window.Files->RowOf(entry));
  // A folder entry whose Data links a tree node renames that node and its history entries as well,
  // so tree and list stay in step.
  if (!entry->IsFile && entry->Data != nullptr) {
    auto* node = static_cast<TFolderTreeNode*>(entry->Data);
    m_window.Tree->RenameNode(node, NewListName);
    m_window.History->RenameEntry(node, NewListName);
  }
}

void TRemoteFileCommands::EditCut() {
  if (QLineEdit* editor = Editor()) editor->cut();
}

void TRemoteFileCommands::EditCopy() {
  if (QLineEdit* editor = Editor()) {
    editor->copy();
  } else if (m_window.CopyItems) {
    m_window.CopyItems();
  }
}

void TRemoteFileCommands::EditPaste() {
  if (QLineEdit* editor = Editor()) {
    editor->paste();
  } else if (m_window.PasteItems) {
    m_window.PasteItems();
  }
}

// ---- New Folder

TFTPListItem* TRemoteFileCommands::NewFolderEntry(const QString& name) {
  auto* entry = new TFTPListItem;
  entry->IsFile = false;
  entry->Name = name;
  entry->Size = -1;
  // MKD tells nothing of the folder's date or permissions: they stay blank (not "? ?") until
  // the next listing of its parent brings them.
  entry->IsLink = false;
  return entry;
}

void TRemoteFileCommands::NewFolder() {
  const bool tree = TreeCommand();
  // Taken before the dialog: opening it takes the focus, which ends the highlight.
  TFolderTreeNode* parent = tree ? TreeTarget() : SelectedNode();
  if (parent == nullptr) return;
  TNodeWatch watch(*this, parent);
  QString name;
  const auto check = [](const QString& text, QWidget* dialog) {
    return AcceptTypedName(dialog, tr("folder name"), text);
  };
  if (!TInputForm::Ask(m_window.Owner, tr("New Folder"), tr("Folder Name:"), name, check)) {
    return;
  }
  if (parent == nullptr || !Idle()) return;
  // Cleared so that a New Folder started here never runs a callback left by an earlier
  // MakeFolderIn.
  m_folderMade = nullptr;
  TThreadedFTPClient* client = m_window.Client;
  NewFolderName = name;
  client->HostFileName = TFolderTreeModel::FolderPathSlash(parent) + name;
  if (tree) {
    m_targetNode = parent;
    client->OnMakeFolderDone = [this](TThreadedFTPClient*) {
      FTPClientMakeFolderDoneInFolderTree();
    };
  } else {
    client->OnMakeFolderDone = [this](TThreadedFTPClient*) { FTPClientMakeFolderDoneInFileList(); };
  }
  client->MakeFolder();
}

// Only into the folder shown in the list, because completion adds the new folder to the selected
// folder's listing. Otherwise `done` is called with false at once and nothing is sent.
void TRemoteFileCommands::MakeFolderIn(TFolderTreeNode* parent, const QString& name,
                                       std::function<void(bool made)> done) {
  if (parent == nullptr || parent != SelectedNode() || !Idle()) {
    if (done) done(false);
    return;
  }
  TThreadedFTPClient* client = m_window.Client;
  NewFolderName = name;
  m_folderMade = std::move(done);
  client->HostFileName = TFolderTreeModel::FolderPathSlash(parent) + name;
  client->OnMakeFolderDone = [this](TThreadedFTPClient*) { FTPClientMakeFolderDoneInFileList(); };
  client->MakeFolder();
}

// When the parent already has a listing, a new entry is added to it, to the tree and, if the
// parent is shown, to the list, where it is selected. The parent is expanded afterwards so the new
// folder shows.
void TRemoteFileCommands::FTPClientMakeFolderDoneInFolderTree() {
  m_window.Client->OnMakeFolderDone = nullptr;
  TFolderTreeNode* parent = TakeTreeTarget();
  if (parent == nullptr) return;
  if (TFTPListItems* listing = parent->Data().Listing.get()) {
    TFTPListItem* entry = NewFolderEntry(NewFolderName);
    listing->Add(entry);
    m_window.Tree->AddFolderNode(parent, entry);
    if (parent == SelectedNode()) {
      m_window.FileList->SelectRow(m_window.Files->AddFileItem(entry));
    }
  } else {
    // Its entry comes with the folder's first listing.
    m_window.Tree->AddChildNode(parent, NewFolderName);
  }
  m_window.TreeView->expand(m_window.Tree->IndexOf(parent));
}

void TRemoteFileCommands::FTPClientMakeFolderDoneInFileList() {
  m_window.Client->OnMakeFolderDone = nullptr;
  m_targetNode = nullptr;
  // The callback is taken out before it runs, so a callback that starts another MakeFolderIn
  // installs its own without having it cleared.
  const auto done = std::exchange(m_folderMade, nullptr);
  if (m_window.Client->LastResult != ftpResultOk) {
    Failed();
    if (done) done(false);
    return;
  }
  AddMadeFolder();
  if (done) done(true);
}

// Uses the folder selected when the request completes; without a listing only a tree child is
// added, and the folder's entry arrives with its first listing.
void TRemoteFileCommands::AddMadeFolder() {
  TFolderTreeNode* folder = SelectedNode();
  if (folder == nullptr) return;
  TFTPListItems* listing = folder->Data().Listing.get();
  if (listing == nullptr) {
    m_window.Tree->AddChildNode(folder, NewFolderName);
    return;
  }
  TFTPListItem* entry = NewFolderEntry(NewFolderName);
  listing->Add(entry);
  m_window.Tree->AddFolderNode(folder, entry);
  m_window.FileList->View()->setFocus(Qt::OtherFocusReason);
  m_window.FileList->SelectRow(m_window.Files->AddFileItem(entry));
}

// ---- Delete

namespace {

// One item by its name, several by their number; folders go with all they hold, and the
// question says so.
QString DeleteQuestion(const std::vector<TFTPListItem*>& entries) {
  // For example, three entries of which two are folders ask "Are you sure to delete 3 selected
  // items?" followed by "2 of them are folders: everything in them is deleted with them."; %Ln
  // also picks the plural form.
  const auto folders = std::count_if(entries.begin(), entries.end(),
                                     [](const TFTPListItem* entry) { return !entry->IsFile; });
  if (entries.size() == 1) {
    const QString name = EscapedControls(entries.front()->Name);
    if (folders == 0)
      return QCoreApplication::translate("TRemoteFileCommands", "Are you sure to delete [%1]?")
          .arg(name);
    return QCoreApplication::translate("TRemoteFileCommands",
                                       "Are you sure to delete the folder [%1]?")
               .arg(name) +
           QStringLiteral("\n\n") +
           QCoreApplication::translate("TRemoteFileCommands",
                                       "Everything in it is deleted with it.");
  }
  QString question = QCoreApplication::translate("TRemoteFileCommands",
                                                 "Are you sure to delete %Ln selected items?",
                                                 nullptr, int(entries.size()));
  if (folders > 0) {
    question += QStringLiteral("\n\n") +
                QCoreApplication::translate(
                    "TRemoteFileCommands",
                    "%Ln of them are folders: everything in them is deleted with them.", nullptr,
                    int(folders));
  }
  return question;
}

}  // namespace

// From the tree, one folder is sent by name inside its parent's path with the kFolder kind; from
// the list, every selected entry is sent by name inside the shown folder.
void TRemoteFileCommands::Delete() {
  TThreadedFTPClient* client = m_window.Client;
  if (TreeCommand()) {
    TFolderTreeNode* node = TreeTarget();
    if (node == nullptr || node->Parent() == nullptr) return;
    TNodeWatch watch(*this, node);
    if (node->IsLink()) {
      ShowError(m_window.Owner, tr("Cannot delete folder link."));
      return;
    }
    if (!AskYesNo(m_window.Owner,
                  tr("Are you sure to delete the folder [%1]?").arg(EscapedControls(node->Text())) +
                      QStringLiteral("\n\n") + tr("Everything in it is deleted with it."))) {
      return;
    }
    // The node may have gone or the client become busy while the question was open; the request is
    // then dropped.
    if (node == nullptr || !Idle()) return;
    client->HostDirName = TFolderTreeModel::FolderPath(node->Parent());
    client->HostFileNames.Clear();
    client->HostFileNames.Add(node->Text(), TFTPNameList::kFolder);
    m_targetNode = node;
    client->OnRemoveDone = [this](TThreadedFTPClient*) { FTPClientRemoveDoneInFolderTree(); };
    client->Remove();
    return;
  }
  const int count = m_window.FileList->SelectedCount();
  if (count == 0) return;
  // The question is asked before the folder and idle checks, so a refused or stale command still
  // costs no request.
  if (!AskYesNo(m_window.Owner, DeleteQuestion(SelectedEntries()))) return;
  TFolderTreeNode* folder = SelectedNode();
  if (folder == nullptr || !Idle()) return;
  m_pendingItems.clear();
  client->HostDirName = TFolderTreeModel::FolderPath(folder);
  client->HostFileNames.Clear();
  for (TFTPListItem* entry : SelectedEntries()) {
    // One folder link cancels the whole deletion before anything is sent.
    if (entry->IsLink && !entry->IsFile) {
      m_pendingItems.clear();
      client->HostFileNames.Clear();
      ShowError(m_window.Owner, tr("Cannot delete folder link."));
      return;
    }
    m_pendingItems.push_back(entry);
    // A link to a file goes like a file.
    client->HostFileNames.Add(entry->Name,
                              entry->IsFile ? TFTPNameList::kFile : TFTPNameList::kFolder);
  }
  if (m_pendingItems.empty()) return;
  client->OnRemoveDone = [this](TThreadedFTPClient*) { FTPClientRemoveDoneInFileList(); };
  client->Remove();
}

// The node's list row is removed only while its parent is shown. The browser's DeletingNode flag
// is raised only around the removal, and the parent is selected afterwards.
void TRemoteFileCommands::FTPClientRemoveDoneInFolderTree() {
  m_window.Client->OnRemoveDone = nullptr;
  TFolderTreeNode* node = TakeTreeTarget();
  if (node == nullptr || node->Parent() == nullptr) return;
  TFolderTreeNode* parent = node->Parent();
  if (TFTPListItem* entry = node->Data().Entry; entry != nullptr && parent == SelectedNode()) {
    m_window.Files->RemoveFileItem(m_window.Files->RowOf(entry));
  }
  // The list may show a folder inside the subtree that goes (the node itself when selected).
  ForgetListingsBelow(node);
  m_window.Browser->DeletingNode = true;
  m_window.Tree->RemoveFolderNode(node);
  m_window.Browser->DeletingNode = false;
  m_window.Browser->SelectNode(parent);
}

void TRemoteFileCommands::FTPClientRemoveDoneInFileList() {
  TThreadedFTPClient* client = m_window.Client;
  client->OnRemoveDone = nullptr;
  m_targetNode = nullptr;
  // A failure does not stop the update: what did succeed is still taken out of the panes.
  if (client->LastResult != ftpResultOk) Failed();
  // Everything the client no longer lists is gone.
  const QSet<QString> left = NamesLeft();
  std::vector<TFTPListItem*> removed;
  for (TFTPListItem* entry : m_pendingItems) {
    if (!left.contains(entry->Name)) removed.push_back(entry);
  }
  m_pendingItems.clear();
  // The rows first (while their entries live), then the folders' nodes, then the entries.
  m_window.Files->RemoveFileItems(QSet<const TFTPListItem*>(removed.begin(), removed.end()));
  TFolderTreeNode* folder = SelectedNode();
  TFTPListItems* listing = folder != nullptr ? folder->Data().Listing.get() : nullptr;
  for (TFTPListItem* entry : removed) {
    if (!entry->IsFile && entry->Data != nullptr) {
      auto* node = static_cast<TFolderTreeNode*>(entry->Data);
      ForgetListingsBelow(node);
      m_window.Browser->DeletingNode = true;
      m_window.Tree->DeleteNode(node);
      m_window.Browser->DeletingNode = false;
    }
    // An entry is freed only after it is found in and removed from the selected folder's listing.
    const int index = listing != nullptr ? listing->IndexOf(entry) : -1;
    if (index >= 0) {
      listing->Delete(index);
      delete entry;
    }
  }
}

// ---- Change Permission

QString TRemoteFileCommands::FolderPermission(const QString& permission) {
  // Keeps the permission text and forces the folder mark: "-rwxr-xr-x" becomes "drwxr-xr-x", and
  // an empty text becomes "d".
  return permission.isEmpty() ? QStringLiteral("d") : QLatin1Char('d') + permission.mid(1);
}

void TRemoteFileCommands::ChangePermission() {
  const bool tree = TreeCommand();
  TFolderTreeNode* node = tree ? TreeTarget() : nullptr;
  if (tree && (node == nullptr || node->Parent() == nullptr)) return;
  TNodeWatch watch(*this, node);
  TChangePermForm dialog(m_window.Owner);
  // The dialog is filled from a known permission only for a single entry that is not a link;
  // otherwise it opens with its own starting values.
  if (tree) {
    const TFTPListItem* entry = node->Data().Entry;
    if (entry != nullptr && !entry->IsLink) dialog.SetFromPermission(entry->Permissions);
  } else {
    const std::vector<TFTPListItem*> selected = SelectedEntries();
    if (selected.size() == 1 && !selected.front()->IsLink) {
      dialog.SetFromPermission(selected.front()->Permissions);
    }
  }
  if (dialog.exec() != QDialog::Accepted) return;
  if (!Idle() || (tree && node == nullptr)) return;
  TThreadedFTPClient* client = m_window.Client;
  const bool recursive = dialog.Recursive();
  // Links are never descended: a recursive change stays inside the folder the user chose.
  const auto kindOf = [recursive](bool folder, bool link) {
    // Example: with Recursive checked, a plain folder is sent as kFolder and descended, while a
    // folder link or any file is sent as kFile and changed alone.
    return recursive && folder && !link ? TFTPNameList::kFolder : TFTPNameList::kFile;
  };
  client->HostFileNames.Clear();
  if (tree) {
    client->HostDirName = TFolderTreeModel::FolderPath(node->Parent());
    client->HostFileNames.Add(node->Text(), kindOf(true, node->IsLink()));
    m_targetNode = node;
    client->OnChangePermsDone = [this](TThreadedFTPClient*) {
      FTPClientChangePermsDoneInFolderTree();
    };
  } else {
    TFolderTreeNode* folder = SelectedNode();
    if (folder == nullptr) return;
    client->HostDirName = TFolderTreeModel::FolderPath(folder);
    m_pendingItems = SelectedEntries();
    if (m_pendingItems.empty()) return;
    for (const TFTPListItem* entry : m_pendingItems) {
      client->HostFileNames.Add(entry->Name, kindOf(!entry->IsFile, entry->IsLink));
    }
    client->OnChangePermsDone = [this](TThreadedFTPClient*) {
      FTPClientChangePermsDoneInFileList();
    };
  }
  // The permission text is kept for updating the panes, and the mode text goes to the server
  // through the LocalFileName field.
  NewPermission = dialog.PermissionText();
  client->LocalFileName = dialog.ModeText();
  if (recursive) {
    client->ChangePermsRecursive();
  } else {
    client->ChangePerms();
  }
}

// A link's entry and a node without an entry are left as they were; a folder's row is updated only
// while its parent is shown.
void TRemoteFileCommands::FTPClientChangePermsDoneInFolderTree() {
  m_window.Client->OnChangePermsDone = nullptr;
  TFolderTreeNode* node = TakeTreeTarget();
  if (node == nullptr) return;
  TFTPListItem* entry = node->Data().Entry;
  if (entry == nullptr || entry->IsLink) return;
  entry->Permissions = FolderPermission(NewPermission);
  if (node->Parent() == SelectedNode()) {
    m_window.Files->UpdateFileItem(m_window.Files->RowOf(entry));
  }
}

void TRemoteFileCommands::FTPClientChangePermsDoneInFileList() {
  TThreadedFTPClient* client = m_window.Client;
  client->OnChangePermsDone = nullptr;
  m_targetNode = nullptr;
  if (client->LastResult != ftpResultOk) Failed();
  const QSet<QString> left = NamesLeft();
  for (TFTPListItem* entry : m_pendingItems) {
    // Names the client still lists failed or were not tried and keep their old text; files take
    // the new text as given, and folders take it with the folder mark.
    if (left.contains(entry->Name) || entry->IsLink) continue;
    entry->Permissions = entry->IsFile ? NewPermission : FolderPermission(NewPermission);
    m_window.Files->UpdateFileItem(m_window.Files->RowOf(entry));
  }
  m_pendingItems.clear();
}

// ---- Dialogs that only show

void TRemoteFileCommands::Properties() {
  // From the tree, a node without a list entry shows only its name with the folder icon; its path
  // is the parent's, as for a list item.
  TRemotePropertiesForm dialog(m_window.Owner);
  if (TreeCommand()) {
    const TFolderTreeNode* node = TreeTarget();
    if (node == nullptr || node->Parent() == nullptr) return;
    dialog.SetPath(TFolderTreeModel::FolderPathSlash(node->Parent()));
    if (const TFTPListItem* entry = node->Data().Entry) {
      dialog.ShowEntry(*entry);
    } else {
      dialog.ShowFolderNode(node->Text(), ShellIcons().FolderIcon());
    }
  } else {
    const TFTPListItem* entry = SelectedEntry();
    if (entry == nullptr) return;
    dialog.SetPath(TFolderTreeModel::FolderPathSlash(SelectedNode()));
    dialog.ShowEntry(*entry);
  }
  dialog.exec();
}

void TRemoteFileCommands::ServerInformation() {
  TServerInfoForm dialog(m_window.Owner);
  dialog.ShowServer(ServerInfoOf(*m_window.Client));
  dialog.exec();
}

void TRemoteFileCommands::FtpRawList() {
  const TFolderTreeNode* node = SelectedNode();
  const TFTPListItems* listing = node != nullptr ? node->Data().Listing.get() : nullptr;
  // A folder being listed right now: the worker is still filling its listing.
  if (listing != nullptr && listing == m_window.Client->ListItems && m_window.Client->Busy) {
    listing = nullptr;
  }
  TFtpRawListForm dialog(m_window.Owner);
  dialog.ShowLines(listing != nullptr ? listing->RawLines() : QStringList());
  dialog.exec();
}

// ---- Copy URL

void TRemoteFileCommands::CopyURL() {
  // The URL is built from the client's connection facts with the path of the target. A tree node
  // is always marked as a folder, and a list entry is marked as a folder only when it is not a
  // file.
  const TThreadedFTPClient* client = m_window.Client;
  TFtpUrlParts parts;
  if (TreeCommand()) {
    const TFolderTreeNode* node = TreeTarget();
    if (node == nullptr) return;
    parts.Path = TFolderTreeModel::FolderPath(node);
    parts.Folder = true;
  } else {
    const TFTPListItem* entry = SelectedEntry();
    if (entry == nullptr) return;
    parts.Path = TFolderTreeModel::FolderPathSlash(SelectedNode()) + entry->Name;
    // A link of unknown kind is taken as a file unless the tree already shows it as a folder.
    parts.Folder = !entry->IsFile && (!entry->IsLink || entry->Data != nullptr);
  }
  parts.UserName = client->Endpoint.User;
  parts.HostName = client->Endpoint.Host;
  parts.Port = client->Endpoint.Port;
  parts.Encryption = client->Endpoint.Encryption;
  QGuiApplication::clipboard()->setText(ServerUrlText(client->Endpoint.Protocol, parts));
}

// ---- Refresh

void TRemoteFileCommands::Refresh() {
  // The new listing is owned here and lent to the client through a raw pointer until the
  // completion handler takes it back.
  TFolderTreeNode* node = SelectedNode();
  if (node == nullptr || !Idle()) return;
  TThreadedFTPClient* client = m_window.Client;
  client->HostDirName = TFolderTreeModel::FolderPath(node);
  m_refreshListing = std::make_unique<TFTPListItems>();
  client->ListItems = m_refreshListing.get();
  m_targetNode = node;
  client->OnGetListItemsDone = [this](TThreadedFTPClient*) {
    FTPClientGetListItemsDoneInRefresh();
  };
  client->GetListItems();
}

void TRemoteFileCommands::FTPClientGetListItemsDoneInRefresh() {
  TThreadedFTPClient* client = m_window.Client;
  std::unique_ptr<TFTPListItems> listing = std::move(m_refreshListing);
  client->ListItems = nullptr;
  client->OnGetListItemsDone = nullptr;
  // The node stored at the start, or the current selection when that node was deleted meanwhile;
  // cleared either way.
  TFolderTreeNode* node = m_targetNode != nullptr ? m_targetNode : SelectedNode();
  m_targetNode = nullptr;
  if (client->LastResult != ftpResultOk || node == nullptr || listing == nullptr) {
    Failed();  // the old listing and the panes stay
    return;
  }
  const bool shown = node == SelectedNode();
  // The list's rows point into the listing that is about to go.
  if (shown) m_window.Files->Clear();
  m_window.Browser->DeletingNode = true;
  // The tree takes the new listing for the node and rebuilds its child nodes from it, with
  // DeletingNode raised while old nodes are removed.
  m_window.Tree->RefreshFolderNodes(node, std::move(listing));
  m_window.Browser->DeletingNode = false;
  // The list is refilled only when the refreshed folder is the one shown, and the node is then
  // drawn bold.
  if (shown) m_window.Browser->FillFileList(node);
  m_window.Tree->SetNodeBold(node, true);
}
