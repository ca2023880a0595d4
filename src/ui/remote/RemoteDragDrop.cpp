/*
 * Carries remote items between a remote explorer and other places: by drag, by drop, and by the
 * clipboard. An event filter on the tree's and both list views' viewports follows left presses and
 * starts a drag once the pointer moves far enough. Two drop targets, one on the tree and one on
 * whichever list view is in sight, pick a drop effect with DropEffectFor and draw the folder under
 * the pointer. On a drop they read the data at once and queue CarryOut. CarryOut either has the
 * window's client move items on the same server or fills the carrier's queue. The members
 * m_listHighlight, m_draggingOut, m_dragTracking and m_heldPress link these steps.
 */
#include "ui/remote/RemoteDragDrop.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeView>

#include "core/carrier/FTPCarryItem.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/common/PathHelpers.h"
#include "core/common/ShellIcons.h"
#include "core/ftp/FTPListItem.h"
#include "core/settings/GlobalOptions.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/carrier/CarrierWindow.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/RemoteItemDelegate.h"
#include "ui/widgets/ClipboardFormats.h"
#include "ui/widgets/LocalClipboard.h"
#include "ui/widgets/LocalExplorerLink.h"
#include "ui/widgets/OLEDropSource.h"
#include "ui/widgets/OLEDropTarget.h"
#include "ui/widgets/RemoteFilesData.h"

namespace {

// Example: a move 3 right and 1 down is 4 and stays a press, while 3 right and 2 down is 5 and
// starts a drag.
constexpr int kDragDistance = 4;  // pixels, horizontal plus vertical

// Size -1 marks a folder, as the queue items for local folders below also do.
TFTPListItem NewFolderEntry(const QString& name) {
  TFTPListItem entry;
  entry.Name = name;
  entry.IsFile = false;
  entry.Size = -1;
  return entry;
}

}  // namespace

// The delegate hook is set before the drop targets exist, so a highlight can never be stored while
// the view has no way to draw it.
TRemoteDragDrop::TRemoteDragDrop(const TWindow& window, QObject* parent)
    : QObject(parent), m_window(window) {
  // qobject_cast gives null for a delegate of any other class; the icon view then draws no drop
  // highlight.
  m_listDelegate =
      qobject_cast<TRemoteItemDelegate*>(m_window.FileList->IconView()->itemDelegate());
  if (m_listDelegate != nullptr) {
    // The drop target is drawn selected, whatever is selected besides.
    m_listDelegate->DrawSelected = [this](const QModelIndex& index, bool selected) {
      // Only the row is compared, and m_listHighlight always holds column 0, so every column of
      // the target row is drawn selected.
      return selected || (m_listHighlight.isValid() && index.row() == m_listHighlight.row());
    };
  }
  for (QAbstractItemView* view :
       {static_cast<QAbstractItemView*>(m_window.TreeView),
        static_cast<QAbstractItemView*>(m_window.FileList->IconView()),
        static_cast<QAbstractItemView*>(m_window.FileList->DetailsView())}) {
    // Mouse events of an item view arrive at its viewport, not at the view itself, so that is
    // where the filter has to sit.
    view->viewport()->installEventFilter(this);
  }
  CreateDropTargets();
}

TRemoteDragDrop::~TRemoteDragDrop() {
  // The lambda captures this; clearing it stops a delegate that outlives this object from calling
  // into freed memory.
  if (m_listDelegate != nullptr) m_listDelegate->DrawSelected = nullptr;
}

// ---- Drop targets

void TRemoteDragDrop::CreateDropTargets() {
  FolderTreeDropTarget = new TOLEDropTarget(this);
  FolderTreeDropTarget->setObjectName(QStringLiteral("FolderTreeDropTarget"));
  // The tree's drop window is fixed, while the list's drop window is set in FollowListStyle
  // because the list swaps views.
  FolderTreeDropTarget->SetDropWindow(m_window.TreeView);
  FileListDropTarget = new TOLEDropTarget(this);
  FileListDropTarget->setObjectName(QStringLiteral("FileListDropTarget"));

  FolderTreeDropTarget->OnDragEnter = [this](TOLEDropTarget* target, int key,
                                             Qt::DropAction& effect) {
    // Bringing the window forward on enter lets the user see where the drop will land, even when
    // the drag starts in another window.
    FocusWindow();
    effect = DropEffectFor(key, target->DataObject());
  };
  FolderTreeDropTarget->OnDragOver = [this](TOLEDropTarget*, QPoint point, int key,
                                            Qt::DropAction& effect) {
    TreeDragOver(point, key, effect);
  };
  FolderTreeDropTarget->OnDragLeave = [this](TOLEDropTarget*) {
    // Clearing the highlight on leave keeps a folder from staying marked after the pointer has
    // gone.
    m_window.SetHighlightedNode(nullptr);
  };
  FolderTreeDropTarget->OnDrop = [this](TOLEDropTarget*, int key, Qt::DropAction& effect) {
    TreeDrop(key, effect);
  };
  FileListDropTarget->OnDragEnter = [this](TOLEDropTarget* target, int key,
                                           Qt::DropAction& effect) {
    FocusWindow();
    effect = DropEffectFor(key, target->DataObject());
  };
  FileListDropTarget->OnDragOver = [this](TOLEDropTarget*, QPoint point, int key,
                                          Qt::DropAction& effect) {
    ListDragOver(point, key, effect);
  };
  FileListDropTarget->OnDragLeave = [this](TOLEDropTarget*) { SetListHighlight(QModelIndex()); };
  FileListDropTarget->OnDrop = [this](TOLEDropTarget*, int key, Qt::DropAction& effect) {
    ListDrop(key, effect);
  };
  FolderTreeDropTarget->SetEnabled(true);
  // Called once here so the list target is registered before the first style change ever arrives.
  FollowListStyle();
  // The list shows one of two views; the drops go to the one in sight.
  connect(m_window.FileList, &TFileListView::ViewStyleChanged, this,
          &TRemoteDragDrop::FollowListStyle);
}

void TRemoteDragDrop::FollowListStyle() {
  // Retargeting alone is not enough; the disable and enable pair that follows registers the target
  // for the new view.
  FileListDropTarget->SetDropWindow(m_window.FileList->View());
  // A new view mode takes the list view's drops away: register again.
  FileListDropTarget->SetEnabled(false);
  FileListDropTarget->SetEnabled(true);
}

void TRemoteDragDrop::FocusWindow() {
  // With no owner there is nothing to raise, and the drop still goes ahead.
  if (m_window.Owner == nullptr) return;
  m_window.Owner->raise();
  m_window.Owner->activateWindow();
}

void TRemoteDragDrop::SetListHighlight(const QModelIndex& index) {
  // Normalising to column 0 makes cells of the same row compare equal, so moving across columns
  // does not cause a repaint.
  const QModelIndex row = index.isValid() ? index.siblingAtColumn(0) : QModelIndex();
  // Repainting only on a change keeps a steady stream of drag-over events from repainting the
  // viewport each time.
  if (QModelIndex(m_listHighlight) == row) return;
  m_listHighlight = row;
  m_window.FileList->View()->viewport()->update();
}

// Example: items from the same host, effective port and user with no Ctrl give Move; Ctrl held, or
// a different port such as 21 against 2121, gives Copy.
Qt::DropAction TRemoteDragDrop::DropEffectFor(int key, const QMimeData* data) const {
  if (TLocalClipboard::HasFileDrop(data)) return Qt::CopyAction;
  if (HasOwnClipboardFormat(data)) {
    // A token of another running copy of the program carries nothing this one can read.
    const std::shared_ptr<const TFTPFileDataObject> payload = GetOwnClipboardData(data);
    // A null payload means the data came from another running copy of the program, so it is
    // refused.
    if (payload == nullptr) return Qt::IgnoreAction;
    if (!SameServer(*payload) || (key & Qt::ControlModifier)) return Qt::CopyAction;
    return Qt::MoveAction;
  }
  return Qt::IgnoreAction;
}

// A folder row under the pointer accepts the drop even during a drag out of this list, because
// that drop lands inside the folder.
void TRemoteDragDrop::ListDragOver(const QPoint& point, int key, Qt::DropAction& effect) {
  const QModelIndex index = m_window.FileList->View()->indexAt(point);
  const TFTPListItem* entry = index.isValid() ? m_window.Files->EntryAt(index.row()) : nullptr;
  if (entry != nullptr && !entry->IsFile) {
    SetListHighlight(index);
    effect = DropEffectFor(key, FileListDropTarget->DataObject());
    return;
  }
  SetListHighlight(QModelIndex());
  // Items dragged from this list cannot land beside themselves.
  effect = m_draggingOut ? Qt::IgnoreAction : DropEffectFor(key, FileListDropTarget->DataObject());
}

void TRemoteDragDrop::TreeDragOver(const QPoint& point, int key, Qt::DropAction& effect) {
  // A point outside every node gives a null node, which clears the tree highlight and refuses the
  // drop.
  TFolderTreeNode* node = m_window.Tree->NodeOf(m_window.TreeView->indexAt(point));
  m_window.SetHighlightedNode(node);
  effect =
      node != nullptr ? DropEffectFor(key, FolderTreeDropTarget->DataObject()) : Qt::IgnoreAction;
}

// The drop is answered at once; what it starts runs once the platform's drop handling has
// returned, so its messages never come up while the drag still holds the pointer.
void TRemoteDragDrop::ListDrop(int key, Qt::DropAction& effect) {
  const QMimeData* data = FileListDropTarget->DataObject();
  effect = DropEffectFor(key, data);
  // Matches ListDragOver: items from this list dropped anywhere but a folder row are refused.
  if (m_draggingOut && !m_listHighlight.isValid()) effect = Qt::IgnoreAction;
  // The target must be read before the highlight is cleared, because FileListTarget uses
  // m_listHighlight.
  const QString target = FileListTarget();
  SetListHighlight(QModelIndex());
  if (effect == Qt::IgnoreAction) return;
  const TDropped dropped = ReadDropped(data);
  const Qt::DropAction e = effect;
  // The lambda copies dropped and target by value, since both the drag data and the highlight are
  // gone by the time it runs.
  QMetaObject::invokeMethod(
      this, [this, e, dropped, target] { CarryOut(e, dropped, target); }, Qt::QueuedConnection);
}

void TRemoteDragDrop::TreeDrop(int key, Qt::DropAction& effect) {
  const QMimeData* data = FolderTreeDropTarget->DataObject();
  effect = DropEffectFor(key, data);
  // Read before SetHighlightedNode(nullptr), because FolderTreeTarget prefers the highlighted
  // node.
  const QString target = FolderTreeTarget();
  m_window.SetHighlightedNode(nullptr);
  if (effect == Qt::IgnoreAction) return;
  const TDropped dropped = ReadDropped(data);
  const Qt::DropAction e = effect;
  QMetaObject::invokeMethod(
      this, [this, e, dropped, target] { CarryOut(e, dropped, target); }, Qt::QueuedConnection);
}

// Runs at once rather than queued, because no platform drag is in progress; Paste uses this path.
void TRemoteDragDrop::DropOnFileList(Qt::DropAction effect, const QMimeData* data) {
  CarryOut(effect, ReadDropped(data), FileListTarget());
}

void TRemoteDragDrop::DropOnFolderTree(Qt::DropAction effect, const QMimeData* data) {
  CarryOut(effect, ReadDropped(data), FolderTreeTarget());
}

// Example: if FolderPathSlash gives "/pub/" and the highlighted row is "docs", the result is
// "/pub/docs/". With no highlight and a first selected folder "img", it is "/pub/img/". Otherwise
// it is "/pub/".
QString TRemoteDragDrop::FileListTarget() const {
  TFolderTreeNode* folder = m_window.SelectedNode();
  // An empty result makes CarryOut do nothing.
  if (folder == nullptr) return QString();
  QString target = TFolderTreeModel::FolderPathSlash(folder);
  // The row check keeps EntryAt within the model in case the list has fewer rows than the stored
  // index.
  if (m_listHighlight.isValid() && m_listHighlight.row() < m_window.Files->rowCount()) {
    return target + m_window.Files->EntryAt(m_listHighlight.row())->Name + QLatin1Char('/');
  }
  const std::vector<int> rows = m_window.FileList->SelectedRows();
  if (!rows.empty()) {
    const TFTPListItem* first = m_window.Files->EntryAt(rows.front());
    if (!first->IsFile) target += first->Name + QLatin1Char('/');
  }
  return target;
}

QString TRemoteDragDrop::FolderTreeTarget() const {
  TFolderTreeNode* node = m_window.HighlightedNode();
  // Paste has no highlighted node, so it falls back to the selected folder.
  if (node == nullptr) node = m_window.SelectedNode();
  return node != nullptr ? TFolderTreeModel::FolderPathSlash(node) : QString();
}

TRemoteDragDrop::TDropped TRemoteDragDrop::ReadDropped(const QMimeData* data) {
  TDropped dropped;
  // Local paths take priority; the program's own token is read only when the data offers no files.
  dropped.Files = TLocalClipboard::ReadData(data).Paths;
  if (dropped.Files.isEmpty()) dropped.Payload = GetOwnClipboardData(data);
  return dropped;
}

// ---- Carrying out

bool TRemoteDragDrop::ClientIdle() const {
  // The window's Idle, when set, can hold requests back even though the client is not busy.
  return m_window.Idle ? m_window.Idle() : !m_window.Client->Busy.load();
}

bool TRemoteDragDrop::SameServer(const TFTPFileDataObject& payload) const {
  // The host name alone would take two servers on one machine (or two accounts with their own
  // roots) for one, and a move would rename on the wrong one.
  const TThreadedFTPClient& client = *m_window.Client;
  // All three must match; for example, the same host with a different user counts as another
  // server and gives a copy instead of a move.
  return payload.Source.Host == client.Endpoint.Host &&
         payload.Source.EffectivePort() == client.Endpoint.EffectivePort() &&
         payload.Source.User == client.Endpoint.User;
}

void TRemoteDragDrop::CarryOut(Qt::DropAction effect, const TDropped& dropped,
                               const QString& target) {
  // An empty target means there was no folder to drop into, so nothing happens.
  if (target.isEmpty()) return;
  TThreadedFTPClient& client = *m_window.Client;
  if (effect == Qt::MoveAction) {
    // A busy client cannot take a move request, and the user is told so instead of the request
    // being queued.
    if (!ClientIdle()) {
      QMessageBox box(QMessageBox::Warning, tr("Remote Explorer"),
                      tr("FTP client is busy on other processing."), QMessageBox::Ok,
                      m_window.Owner);
      box.exec();
      return;
    }
    // Moves only apply to the program's own remote items; a file drop never reaches here as a move
    // because DropEffectFor gives Copy for files.
    if (dropped.Payload == nullptr || dropped.Payload->Names.empty()) return;
    const TFTPFileDataObject& payload = *dropped.Payload;
    // Idle is checked again because a refusal message runs a modal loop, during which the client
    // may have taken other work.
    if (!CheckMoveTarget(payload, target) || !ClientIdle()) return;
    // The source folder, target folder and typed name list are set on the client first, and Move
    // then works on them.
    client.HostDirName = payload.SourceFolder;
    client.LocalDirName = target;
    client.HostFileNames.Clear();
    for (const TFTPFileDataObject::TName& name : payload.Names) {
      client.HostFileNames.Add(name.Name,
                               name.Entry.IsFile ? TFTPNameList::kFile : TFTPNameList::kFolder);
    }
    client.Move();
    return;
  }
  // Only a copy that queued at least one item shows the carrier window and starts its queue.
  if (effect != Qt::CopyAction || !EnqueueDroppedItems(dropped, target)) return;
  CarrierWindow()->MakeVisible();
  CarrierWindow()->RunQueue();
}

// Example: with source "/a/" and folder "b", a target "/a/b/" counts as the same folder and
// "/a/b/c/" as a sub-folder. "/a/bc/" passes, because the compared prefix ends in a slash.
bool TRemoteDragDrop::CheckMoveTarget(const TFTPFileDataObject& payload, const QString& target) {
  const auto refuse = [this](const QString& text) {
    QMessageBox box(QMessageBox::Critical, tr("Remote Explorer"), text, QMessageBox::Ok,
                    m_window.Owner);
    box.exec();
    return false;
  };
  const QString same = tr("Destination folder is same with source folder");
  // Moving or copying items into the folder they already sit in is refused outright.
  if (target == payload.SourceFolder) return refuse(same);
  for (const TFTPFileDataObject::TName& name : payload.Names) {
    // Files cannot contain the target, so only folders need the prefix test.
    if (name.Entry.IsFile) continue;
    const QString folder = payload.SourceFolder + name.Name + QLatin1Char('/');
    if (target == folder) return refuse(same);
    if (target.startsWith(folder)) {
      return refuse(tr("Destination folder is sub-folder of source folder"));
    }
  }
  return true;
}

bool TRemoteDragDrop::EnqueueDroppedItems(const TDropped& dropped, const QString& target) {
  TCarrierForm* carrier = CarrierWindow();
  // With no carrier window, nothing can be queued and the caller skips showing it.
  if (carrier == nullptr) return false;
  const TThreadedFTPClient& client = *m_window.Client;
  // These destination fields are shared by upload and server-to-server items alike.
  const auto destination = [&client, &target](TFTPCarryItem& item) {
    item.Destination = client.Endpoint;
    item.DestTransferType = static_cast<quint8>(client.TransferType);
    item.DestPath = target;
    item.IfExists = quint8(GlobalOptions().TargetExists);
  };
  std::vector<std::unique_ptr<TFTPCarryItem>> batch;
  if (!dropped.Files.isEmpty()) {
    for (const QString& path : dropped.Files) {
      const QFileInfo info(path);
      // QFileInfo of a root such as "/" has an empty fileName, so roots are skipped.
      if (info.fileName().isEmpty()) continue;  // a file-system root
      auto item = std::make_unique<TFTPCarryItem>();
      item->Direction = carryUpload;
      item->FileName = info.fileName();
      // The source path keeps a trailing separator, so that path plus name gives the full file
      // path.
      item->SrcPath = WithTrailingBackslash(info.absolutePath());
      destination(*item);
      item->ResumeTransfer = client.ResumeTransfer;
      if (info.isDir()) {
        item->IsFolder = 1;
        item->ImageIndex = ShellIcons().FolderIcon();
        item->FileSize = -1;
        item->TypeName = ShellIcons().FolderTypeName();
      } else {
        // A path gone by now is queued all the same: the queue fails it with its name.
        item->IsFolder = 0;
        item->ImageIndex = ShellIcons().IconOf(item->FileName);
        item->FileSize = LocalFileSize(path);
        item->TypeName = ShellIcons().TypeNameOf(item->FileName);
      }
      batch.push_back(std::move(item));
    }
    // Every path may have been skipped, so the result reflects whether the batch held anything
    // before it was handed over.
    const bool queued = !batch.empty();
    carrier->AddItems(std::move(batch));
    return queued;
  }
  if (dropped.Payload == nullptr || dropped.Payload->Names.empty()) return false;
  const TFTPFileDataObject& payload = *dropped.Payload;
  // Items from another server need no folder check, since their paths cannot overlap this
  // server's.
  if (SameServer(payload) && !CheckMoveTarget(payload, target)) return false;
  for (const TFTPFileDataObject::TName& name : payload.Names) {
    auto item = CarryItemFrom(payload, name);
    item->Direction = carryServerToServer;
    destination(*item);
    // Resuming is on if either this window or the window the items came from has it on.
    item->ResumeTransfer = client.ResumeTransfer || payload.ResumeTransfer;
    batch.push_back(std::move(item));
  }
  carrier->AddItems(std::move(batch));
  return true;
}

// ---- Copy and Paste

bool TRemoteDragDrop::CanCopy() const {
  // A tree copy takes the highlighted node, else the selected one, as Copy does; the root node has
  // no parent and cannot be copied.
  if (m_window.FolderTreeActive()) {
    TFolderTreeNode* node = m_window.HighlightedNode();
    if (node == nullptr) node = m_window.SelectedNode();
    return node != nullptr && node->Parent() != nullptr;
  }
  return m_window.FileListActive() && m_window.FileList->SelectedCount() > 0;
}

bool TRemoteDragDrop::CanPaste() const {
  // Formats only, as read when the clipboard changed: the rule runs whenever the window is
  // idle, and another program's data is fetched only when pasted.
  const TClipboardFormats& clipboard = TClipboardFormats::Current();
  if (!clipboard.HasUrls() && !clipboard.HasOwnFormat()) return false;
  if (m_window.FolderTreeActive()) return true;
  if (!m_window.FileListActive()) return false;
  const std::vector<int> rows = m_window.FileList->SelectedRows();
  // Paste into the list needs either no selection, meaning the shown folder, or exactly one
  // selected folder, which FileListTarget then uses.
  return rows.empty() || (rows.size() == 1 && !m_window.Files->EntryAt(rows.front())->IsFile);
}

std::shared_ptr<TFTPFileDataObject> TRemoteDragDrop::NewPayload(bool listing) const {
  const TThreadedFTPClient& client = *m_window.Client;
  auto payload = std::make_shared<TFTPFileDataObject>();
  // The source carries the whole endpoint, so SameServer can compare host, port and user on the
  // receiving side.
  payload->Source = client.Endpoint;
  // Clipboard copies carry no listing option.
  if (!listing) payload->Source.LsOption.clear();
  payload->TransferType = static_cast<quint8>(client.TransferType);
  payload->ResumeTransfer = client.ResumeTransfer;
  return payload;
}

// Callers make sure the node has a parent; the source folder is the parent's path, and the node
// goes in as its only name.
void TRemoteDragDrop::AddNodeName(TFTPFileDataObject& payload, const TFolderTreeNode* node) const {
  payload.SourceFolder = TFolderTreeModel::FolderPathSlash(node->Parent());
  // A node with no listing entry gets a made-up folder entry, so every name carries an entry.
  if (const TFTPListItem* entry = node->Data().Entry) {
    payload.AddName(node->Text(), *entry);
  } else {
    payload.AddName(node->Text(), NewFolderEntry(node->Text()));
  }
}

void TRemoteDragDrop::Copy() {
  const std::shared_ptr<TFTPFileDataObject> payload = NewPayload(false);
  if (m_window.FolderTreeActive()) {
    TFolderTreeNode* node = m_window.HighlightedNode();
    if (node == nullptr) node = m_window.SelectedNode();
    // The same node choice as CanCopy, checked again because Copy can be called without asking
    // CanCopy first.
    if (node == nullptr || node->Parent() == nullptr) return;
    AddNodeName(*payload, node);
  } else {
    TFolderTreeNode* folder = m_window.SelectedNode();
    if (folder == nullptr) return;
    payload->SourceFolder = TFolderTreeModel::FolderPathSlash(folder);
    for (const int row : m_window.FileList->SelectedRows()) {
      const TFTPListItem* entry = m_window.Files->EntryAt(row);
      payload->AddName(entry->Name, *entry);
    }
    // With nothing selected, the clipboard is left as it was.
    if (payload->Names.empty()) return;
  }
  // The clipboard gets the token alone: every program can read it.
  auto* data = new QMimeData;
  SetOwnClipboardData(data, payload);
  // The clipboard takes ownership of the QMimeData created above.
  QGuiApplication::clipboard()->setMimeData(data);
}

void TRemoteDragDrop::Paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (m_window.FolderTreeActive()) {
    // Always a copy, so remote items pasted on their own server go through the queue and are never
    // moved.
    DropOnFolderTree(Qt::CopyAction, data);
  } else {
    DropOnFileList(Qt::CopyAction, data);
  }
}

// ---- Dragging out

bool TRemoteDragDrop::TrackPress(QWidget* viewport, const QPoint& pos) {
  // A tree press only starts tracking on the already selected, non-root node, and returns false so
  // the tree still handles the press itself.
  if (viewport == m_window.TreeView->viewport()) {
    TFolderTreeNode* node = m_window.Tree->NodeOf(m_window.TreeView->indexAt(pos));
    if (node != nullptr && node == m_window.SelectedNode() && node->Parent() != nullptr) {
      m_dragTracking = true;
      m_dragStart = pos;
      m_trackedViewport = viewport;
    }
    return false;
  }
  // For the list views the watched object is the viewport, and its parent is the view that can map
  // a point to an item.
  auto* view = qobject_cast<QAbstractItemView*>(viewport->parentWidget());
  const QModelIndex index = view != nullptr ? view->indexAt(pos) : QModelIndex();
  if (!index.isValid()) return false;
  m_dragTracking = true;
  m_dragStart = pos;
  m_trackedViewport = viewport;
  // Without a modifier the view would make the pressed item the whole selection: a press on
  // one item of several keeps them all for the drag.
  QItemSelectionModel* selection = m_window.FileList->SelectionModel();
  // A press with no modifier on one of several selected rows is swallowed, so the view leaves the
  // selection alone; focus is set by hand because the view never saw the press.
  if (QGuiApplication::keyboardModifiers() == Qt::NoModifier &&
      m_window.FileList->SelectedCount() > 1 && selection->isRowSelected(index.row())) {
    m_heldPress = index;
    view->setFocus(Qt::MouseFocusReason);
    return true;
  }
  return false;
}

bool TRemoteDragDrop::eventFilter(QObject* watched, QEvent* event) {
  auto* viewport = qobject_cast<QWidget*>(watched);
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    // Only the three mouse events matter here; everything else passes through.
    return QObject::eventFilter(watched, event);
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint pos = mouse->position().toPoint();
  if (type == QEvent::MouseButtonPress) {
    // Each press starts over, dropping any tracking or held press left from before.
    m_dragTracking = false;
    m_heldPress = QPersistentModelIndex();
    if (mouse->button() == Qt::LeftButton) return TrackPress(viewport, pos);
    return false;
  }
  if (type == QEvent::MouseButtonRelease) {
    if (mouse->button() != Qt::LeftButton) return false;
    m_dragTracking = false;
    // A held press released without a drag gets the selection the swallowed press would have made:
    // that row alone.
    if (m_heldPress.isValid()) {
      const QModelIndex index = m_heldPress;
      m_heldPress = QPersistentModelIndex();
      m_window.FileList->SelectionModel()->setCurrentIndex(
          index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      return true;
    }
    return false;
  }
  // Moves in another viewport, or with the left button up, are not part of the tracked press.
  if (!m_dragTracking || viewport != m_trackedViewport || !(mouse->buttons() & Qt::LeftButton)) {
    return false;
  }
  // Below the threshold, moves are swallowed only while a press is held, so the view cannot
  // drag-select and break the selection.
  if ((pos - m_dragStart).manhattanLength() <= kDragDistance) return m_heldPress.isValid();
  // Once the drag starts, the held press is dropped, so the release after the drag does not
  // reselect a single row.
  m_heldPress = QPersistentModelIndex();
  if (viewport == m_window.TreeView->viewport()) {
    StartFolderTreeDrag();
  } else {
    StartFileListDrag();
  }
  return true;
}

void TRemoteDragDrop::StartFileListDrag() {
  TFolderTreeNode* folder = m_window.SelectedNode();
  const std::vector<int> rows = m_window.FileList->SelectedRows();
  // Without a shown folder or a selection there is nothing to drag, so tracking stops.
  if (folder == nullptr || rows.empty()) {
    m_dragTracking = false;
    return;
  }
  // Drags keep the listing option, whereas clipboard copies drop it.
  const std::shared_ptr<TFTPFileDataObject> payload = NewPayload(true);
  payload->SourceFolder = TFolderTreeModel::FolderPathSlash(folder);
  for (const int row : rows) {
    const TFTPListItem* entry = m_window.Files->EntryAt(row);
    payload->AddName(entry->Name, *entry);
  }
  RunDrag(payload, m_window.FileList->View(), true);
}

void TRemoteDragDrop::StartFolderTreeDrag() {
  // TrackPress only tracks presses on the selected node, so the selected node is the one being
  // dragged.
  TFolderTreeNode* node = m_window.SelectedNode();
  if (node == nullptr || node->Parent() == nullptr) {
    m_dragTracking = false;
    return;
  }
  const std::shared_ptr<TFTPFileDataObject> payload = NewPayload(true);
  AddNodeName(*payload, node);
  RunDrag(payload, m_window.TreeView, false);
}

void TRemoteDragDrop::RunDrag(std::shared_ptr<TFTPFileDataObject> payload, QWidget* source,
                              bool fromList) {
  auto* data = new QMimeData;
  SetOwnClipboardData(data, std::move(payload));
  TOLEDropSource dropSource;
  // Targets may copy or move; the drop effect chosen by the target decides which one happens.
  dropSource.DropEffectSet = deCopy | deMove;
  // The loop serves the window's events: the window may be gone when it returns.
  const QPointer<TRemoteDragDrop> self(this);
  LocalExplorerLink().RemoteDropMode(true);
  // Set before StartDrag, because drag-over events on this window arrive during the drag and read
  // it; tree drags leave it false.
  m_draggingOut = fromList;
  dropSource.StartDrag(data, source);
  if (self != nullptr) {
    m_draggingOut = false;
    m_dragTracking = false;
  }
  // This touches no member, so it runs even when the window is gone.
  LocalExplorerLink().RemoteDropMode(false);
}
