/*
 * Holds the remote folder tree as owned nodes under one root and shows it to Qt views as a
 * single-column model; each index's internal pointer is its node. The tree starts as a chain built
 * from the login folder's path and grows as listings arrive. MergeFolderNodes ties children to a
 * first listing, and RefreshFolderNodes replaces a listing and reconciles the children with it.
 * Each tie sets both the node's Entry and the entry's Data; deletion and listing replacement undo
 * it so neither side points at freed memory. Every structural change goes through reset, insert,
 * remove or layout notifications, so views and persistent indexes stay in step.
 */
#include "ui/remote/FolderTreeModel.h"

#include <QFont>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "core/common/ControlChars.h"
#include "core/common/ShellIcons.h"
#include "core/common/StringHelpers.h"
#include "ui/widgets/ActionIcons.h"
#include "ui/widgets/ShellImageList.h"

TFolderTreeModel::TFolderTreeModel(QObject* parent) : QAbstractItemModel(parent) {
  // Sibling order ignores case, so "Docs" and "docs" compare equal and keep their earlier order
  // under the stable sort.
  m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

TFolderTreeModel::~TFolderTreeModel() = default;

TFolderTreeNode* TFolderTreeModel::NodeOf(const QModelIndex& index) const {
  // An invalid index stands for the level above the root and gives null.
  return index.isValid() ? static_cast<TFolderTreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TFolderTreeModel::IndexOf(const TFolderTreeNode* node) const {
  if (!node) return {};
  // The index is made from the node's current row, so it must be made again after the children are
  // reordered; the root is row 0 at the top level.
  return createIndex(node->Row(), 0, const_cast<TFolderTreeNode*>(node));
}

QString TFolderTreeModel::FolderPath(const TFolderTreeNode* node) {
  // Null and the root both give "/"; any other node joins the texts of every non-root ancestor,
  // e.g. root > pub > docs gives "/pub/docs".
  if (!node || !node->Parent()) return QStringLiteral("/");
  QString path;
  for (const TFolderTreeNode* n = node; n->Parent(); n = n->Parent())
    path.prepend(QLatin1Char('/') + n->Text());
  return path;
}

QString TFolderTreeModel::FolderPathSlash(const TFolderTreeNode* node) {
  // Only non-root paths get the extra slash, so the root gives "/" rather than "//".
  if (!node || !node->Parent()) return QStringLiteral("/");
  return FolderPath(node) + QLatin1Char('/');
}

QString TFolderTreeModel::FolderTitleText(const TFolderTreeNode* node) {
  return tr("  Folders [%1]").arg(node ? EscapedControls(node->Text()) : QString());
}

int TFolderTreeModel::CompareFolderNodes(const TFolderTreeNode* a, const TFolderTreeNode* b) const {
  return m_collator.compare(a->Text(), b->Text());
}

TFolderTreeNode* TFolderTreeModel::BuildFromLoginFolder(const QString& serverFolder) {
  // A full reset: every old node, and every index into them, goes with the old root.
  beginResetModel();
  m_root = std::make_unique<TFolderTreeNode>(nullptr, QStringLiteral("/"));
  TFolderTreeNode* last = m_root.get();
  // Each part becomes the only child of the node before it, so the result is one chain from the
  // root down to the login folder.
  for (const QString& part : SplitString(serverFolder, QStringLiteral("/"))) {
    auto child = std::make_unique<TFolderTreeNode>(last, part);
    TFolderTreeNode* added = child.get();
    last->m_children.push_back(std::move(child));
    last = added;
  }
  endResetModel();
  return last;
}

TFolderTreeNode* TFolderTreeModel::AppendChild(TFolderTreeNode* parent, const QString& text) {
  // The new child always goes last; order comes only from a later SortChildren.
  const int row = parent->ChildCount();
  beginInsertRows(IndexOf(parent), row, row);
  parent->m_children.push_back(std::make_unique<TFolderTreeNode>(parent, text));
  endInsertRows();
  return parent->m_children.back().get();
}

TFolderTreeNode* TFolderTreeModel::AddFolderNode(TFolderTreeNode* parent, TFTPListItem* entry) {
  // Ties both ways: the node points at the entry and the entry's Data at the node. DeleteNode and
  // SetListing undo this tie.
  TFolderTreeNode* node = AppendChild(parent, entry->Name);
  node->m_data.Entry = entry;
  entry->Data = node;
  return node;
}

TFolderTreeNode* TFolderTreeModel::AddChildNode(TFolderTreeNode* parent, const QString& text) {
  return AppendChild(parent, text);
}

TFolderTreeNode* TFolderTreeModel::AddUnlistedNode(TFolderTreeNode* parent, TFTPListItem* entry) {
  TFolderTreeNode* node = AddFolderNode(parent, entry);
  node->m_data.Unlisted = true;
  // The ghosted look comes from GhostedRole, so views must be told of the change after Unlisted is
  // set.
  ChangedNode(node);
  return node;
}

TFolderTreeNode* TFolderTreeModel::AddUnlistedNode(TFolderTreeNode* parent, const QString& name) {
  TFolderTreeNode* node = AppendChild(parent, name);
  node->m_data.Unlisted = true;
  ChangedNode(node);
  return node;
}

void TFolderTreeModel::DeleteNode(TFolderTreeNode* node) {
  TFolderTreeNode* parent = node ? node->Parent() : nullptr;
  // The root is never deleted here; only BuildFromLoginFolder replaces it.
  if (!parent) return;  // the root stays
  // The entry's back link is cleared only while it still points at this node, since another node
  // may have taken the entry over.
  if (node->m_data.Entry && node->m_data.Entry->Data == node) node->m_data.Entry->Data = nullptr;
  // Signals go out for the whole subtree, children before parents, while every node is still alive
  // and before any row is removed.
  AnnounceDeletion(node);
  const int row = parent->IndexOf(node);
  beginRemoveRows(IndexOf(parent), row, row);
  // Erasing the owning pointer frees the node and its whole subtree.
  parent->m_children.erase(parent->m_children.begin() + row);
  endRemoveRows();
}

void TFolderTreeModel::AnnounceDeletion(TFolderTreeNode* node) {
  for (const auto& child : node->m_children) AnnounceDeletion(child.get());
  Q_EMIT NodeAboutToBeDeleted(node);
}

void TFolderTreeModel::RemoveUnlistedNode(TFolderTreeNode* node) {
  // Listed folders are left alone; only typed-in nodes are removed this way.
  if (!node || !node->m_data.Unlisted) return;
  RemoveFolderNode(node);
}

void TFolderTreeModel::RemoveFolderNode(TFolderTreeNode* node) {
  if (!node || !node->Parent()) return;
  // The entry and the parent's listing are read before DeleteNode frees the node.
  TFTPListItem* entry = node->m_data.Entry;
  TFTPListItems* listing = node->Parent()->m_data.Listing.get();
  DeleteNode(node);
  // A node without an entry, or one whose parent has no listing, only loses its node.
  if (!entry || !listing) return;
  const int index = listing->IndexOf(entry);
  // An entry the parent's listing does not hold is not freed here.
  if (index < 0) return;
  listing->Delete(index);
  delete entry;
}

void TFolderTreeModel::RenameNode(TFolderTreeNode* node, const QString& text) {
  // Only the text changes: the node keeps its place among its siblings until SortChildren runs,
  // and its entry's name is not touched.
  node->m_text = text;
  ChangedNode(node);
}

void TFolderTreeModel::SetNodeBold(TFolderTreeNode* node, bool bold) {
  // No change signal when the weight is already right.
  if (node->m_bold == bold) return;
  node->m_bold = bold;
  ChangedNode(node);
}

void TFolderTreeModel::SetListingState(TFolderTreeNode* node, TFolderListingState state) {
  if (node->m_data.ListingState == state) return;
  node->m_data.ListingState = state;
  ChangedNode(node);
}

TFTPListItems* TFolderTreeModel::SetListing(TFolderTreeNode* node,
                                            std::unique_ptr<TFTPListItems> listing) {
  // The children's entries belong to the listing being replaced.
  for (const auto& child : node->m_children) child->m_data.Entry = nullptr;
  // The old listing and every entry the children were tied to are freed here. A null listing
  // leaves the node unlisted, which hasChildren shows as expandable.
  node->m_data.Listing = std::move(listing);
  ChangedNode(node);
  return node->m_data.Listing.get();
}

QIcon TFolderTreeModel::FolderIcon() const {
  // Built on first use and cached; the mutable member lets the const data() fill it.
  if (m_folderIcon.isNull()) {
    // Selected nodes show the open folder.
    m_folderIcon = ShellImages().Icon(ShellIcons().FolderIcon());
    const QIcon open = ShellImages().Icon(ShellIcons().OpenFolderIcon());
    // The open image is added at 16, 24 and 32 pixels for the Selected mode only.
    for (const int extent : {16, 24, 32})
      m_folderIcon.addPixmap(open.pixmap(extent, extent), QIcon::Selected);
  }
  return m_folderIcon;
}

QIcon TFolderTreeModel::BusyIcon() const {
  if (m_busyIcon.isNull()) {
    m_busyIcon = ActionIcon(QStringLiteral("view-refresh"), QStyle::SP_BrowserReload);
  }
  return m_busyIcon;
}

void TFolderTreeModel::ChangedNode(TFolderTreeNode* node) {
  // With one column, the node's single index is the whole changed range.
  const QModelIndex index = IndexOf(node);
  Q_EMIT dataChanged(index, index);
}

namespace {

// The first folder entry of each name (exact comparison). Only folder entries stand for folder
// nodes: a file of the same name is not that folder.
QHash<QString, TFTPListItem*> FirstFolderEntries(const TFTPListItems& listing) {
  QHash<QString, TFTPListItem*> entries;
  for (int i = 0; i < listing.Count(); ++i) {
    TFTPListItem* entry = listing.Items(i);
    // Later folder entries of the same name are skipped, so the map holds only the first entry of
    // each name.
    if (!entry->IsFile && !entries.contains(entry->Name)) entries.insert(entry->Name, entry);
  }
  return entries;
}

}  // namespace

void TFolderTreeModel::MergeFolderNodes(TFolderTreeNode* node) {
  // With no listing yet there is nothing to merge.
  TFTPListItems* listing = node->m_data.Listing.get();
  if (!listing) return;
  const QHash<QString, TFTPListItem*> entries = FirstFolderEntries(*listing);
  for (const auto& child : node->m_children) {
    // Matching is by exact name, unlike the case-insensitive sort: a child "Docs" does not match
    // an entry "docs".
    TFTPListItem* entry = entries.value(child->Text());
    if (!entry) continue;
    entry->Data = child.get();
    child->m_data.Entry = entry;
    // A typed-in folder the listing shows stops being ghosted and is redrawn.
    if (child->m_data.Unlisted) {
      child->m_data.Unlisted = false;
      ChangedNode(child.get());
    }
  }
  // Second pass: every folder entry whose Data is still empty gets a node, duplicate names
  // included, since only the first entry of each name was tied above.
  for (int i = 0; i < listing->Count(); ++i) {
    TFTPListItem* entry = listing->Items(i);
    if (!entry->IsFile && !entry->Data) AddFolderNode(node, entry);
  }
  // New nodes were appended unordered, so the children are sorted once at the end.
  SortChildren(node);
}

void TFolderTreeModel::RefreshFolderNodes(TFolderTreeNode* node,
                                          std::unique_ptr<TFTPListItems> listing) {
  // A typed-in folder the server now lists needs no copy: it would show twice.
  const QHash<QString, TFTPListItem*> listed = FirstFolderEntries(*listing);
  for (const auto& child : node->m_children) {
    // Only typed-in nodes with an entry are carried over; those the new listing names are tied to
    // the server's entry below.
    if (!child->m_data.Unlisted || !child->m_data.Entry) continue;
    if (listed.contains(child->Text())) continue;
    auto copy = std::make_unique<TFTPListItem>();
    // The copy keeps the old entry's fields and link target but no node; the matching loop below
    // ties it.
    copy->Assign(*child->m_data.Entry);
    copy->LinkTarget = child->m_data.Entry->LinkTarget;
    copy->Data = nullptr;
    listing->Add(std::move(copy));
  }
  // From here the old listing and all its entries are freed; only entries of the new listing,
  // copies included, are used.
  SetListing(node, std::move(listing));
  TFTPListItems* entries = node->m_data.Listing.get();
  // Built after the copies were added, so typed-in folders find their copied entry.
  const QHash<QString, TFTPListItem*> byName = FirstFolderEntries(*entries);
  QSet<QString> childNames;
  // The row advances only when the child is kept, because DeleteNode moves the following children
  // up one row.
  for (int row = 0; row < node->ChildCount();) {
    TFolderTreeNode* child = node->Child(row);
    TFTPListItem* match = byName.value(child->Text());
    if (!match) {
      // No folder entry of this name in the new listing, so the node and its subtree go; this
      // includes children added without an entry.
      DeleteNode(child);
      continue;
    }
    child->m_data.Entry = match;
    match->Data = child;
    // Names already shown by a node, so the pass below adds no second node for them.
    childNames.insert(child->Text());
    ++row;
  }
  for (int i = 0; i < entries->Count(); ++i) {
    TFTPListItem* entry = entries->Items(i);
    // Unlike MergeFolderNodes, several folder entries of one name get only one node here.
    if (entry->IsFile || childNames.contains(entry->Name)) continue;
    AddFolderNode(node, entry);
    childNames.insert(entry->Name);
  }
  SortChildren(node);
}

void TFolderTreeModel::SortChildren(TFolderTreeNode* node) {
  // Fewer than two children need no reorder and no layout signals.
  if (node->ChildCount() < 2) return;
  const QModelIndex parentIndex = IndexOf(node);
  // Only this node's children move, so the layout change names just this parent and a vertical
  // sort.
  Q_EMIT layoutAboutToBeChanged({QPersistentModelIndex(parentIndex)},
                                QAbstractItemModel::VerticalSortHint);
  // Each persistent index's node is noted before the sort, since the rows stored in those indexes
  // go stale when children move.
  const QModelIndexList before = persistentIndexList();
  std::vector<TFolderTreeNode*> oldOrder;
  for (const QModelIndex& index : before) oldOrder.push_back(NodeOf(index));
  std::stable_sort(
      node->m_children.begin(), node->m_children.end(),
      [this](const auto& a, const auto& b) { return CompareFolderNodes(a.get(), b.get()) < 0; });
  QModelIndexList after;
  // Each persistent index is remade at its node's new row, keeping its column.
  for (size_t i = 0; i < oldOrder.size(); ++i)
    after.append(createIndex(oldOrder[i]->Row(), before[int(i)].column(), oldOrder[i]));
  changePersistentIndexList(before, after);
  Q_EMIT layoutChanged({QPersistentModelIndex(parentIndex)}, QAbstractItemModel::VerticalSortHint);
}

QModelIndex TFolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
  // Only column 0 exists; with no root the model is empty.
  if (column != 0 || row < 0 || !m_root) return {};
  // The top level holds the root alone, at row 0.
  if (!parent.isValid()) return row == 0 ? createIndex(0, 0, m_root.get()) : QModelIndex();
  TFolderTreeNode* node = NodeOf(parent);
  // Rows past the last child give an invalid index.
  if (row >= node->ChildCount()) return {};
  return createIndex(row, 0, node->Child(row));
}

QModelIndex TFolderTreeModel::parent(const QModelIndex& child) const {
  TFolderTreeNode* node = NodeOf(child);
  // The root's parent is null, so IndexOf gives the invalid top-level index.
  return node ? IndexOf(node->Parent()) : QModelIndex();
}

int TFolderTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return m_root ? 1 : 0;
  if (parent.column() != 0) return 0;
  return NodeOf(parent)->ChildCount();
}

int TFolderTreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

Qt::ItemFlags TFolderTreeModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractItemModel::flags(index);
  const TFolderTreeNode* node = NodeOf(index);
  // Every node but the root is editable; the root "/" cannot be renamed in place.
  if (node != nullptr && node->Parent() != nullptr) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TFolderTreeModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return bool(m_root);
  const TFolderTreeNode* node = NodeOf(parent);
  // An unlisted folder may hold anything: show the expander until its listing says otherwise
  // (the listing being filled is empty until it has come).
  return node->ChildCount() > 0 || !node->Data().Listing ||
         node->Data().ListingState != TFolderListingState::None;
}

QVariant TFolderTreeModel::data(const QModelIndex& index, int role) const {
  const TFolderTreeNode* node = NodeOf(index);
  if (!node) return {};
  // Being the root changes only the images: the network image replaces the folder ones.
  const bool root = !node->Parent();
  const TFolderListingState state = node->Data().ListingState;
  switch (role) {
    // Shown with control characters escaped; edited (renamed) from the real name.
    case Qt::DisplayRole:
      return EscapedControls(node->Text());
    case Qt::EditRole:
      return node->Text();
    case Qt::ToolTipRole:
      switch (state) {
        case TFolderListingState::Waiting:
          return tr("%1\nWaiting to list: the connection is busy")
              .arg(EscapedControls(FolderPath(node)));
        case TFolderListingState::Running:
          return tr("%1\nListing...").arg(EscapedControls(FolderPath(node)));
        case TFolderListingState::None:
          break;
      }
      return EscapedControls(FolderPath(node));
    case ListingStateRole:
      return int(state);
    case FolderPathRole:
      return FolderPath(node);
    case IconIndexRole:
      return root ? ShellIcons().NetworkIcon() : ShellIcons().FolderIcon();
    case SelectedIconIndexRole:
      return root ? ShellIcons().NetworkIcon() : ShellIcons().OpenFolderIcon();
    case Qt::DecorationRole:
      // A waiting or running listing shows the busy image instead of the folder, on the root too.
      if (state != TFolderListingState::None) return BusyIcon();
      return root ? ShellImages().Icon(ShellIcons().NetworkIcon()) : FolderIcon();
    case Qt::FontRole: {
      // An invalid value leaves the view's own font.
      if (!node->Bold()) return {};
      QFont font;
      font.setBold(true);
      return font;
    }
    case LinkOverlayRole:
      return node->IsLink();
    case GhostedRole:
      return node->Data().Unlisted;
    default:
      return {};
  }
}
