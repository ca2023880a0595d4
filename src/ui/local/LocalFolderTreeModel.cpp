/*
 * Serves a lazily filled folder tree to Qt views. Home and Computer sit at the top, with the file
 * system and mounted user volumes under Computer, and real folders are listed only when a view
 * asks through fetchMore. Each listed folder is watched, and RefreshPath merges fresh sorted
 * listings into the existing nodes, so expanded branches keep their nodes. The shown folder is
 * tracked by path: while it or a folder above it is gone, its chain stays in the tree marked
 * missing, and each change emits ShownFolderGone or ShownFolderBack. Renames go through setData,
 * drops through TLocalFileOperations::CopyInto.
 */
#include "ui/local/LocalFolderTreeModel.h"

#include <QMimeData>
#include "ui/local/LocalFileOperations.h"
#include "ui/widgets/LocalClipboard.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <functional>

namespace {

QStringList SubFolders(const QString& path) {
  // Hidden and system folders are listed too. Numeric, case-insensitive order puts "dir2" before
  // "dir10".
  QStringList names =
      QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  QCollator collator;
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(names.begin(), names.end(),
            [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  return names;
}

QString Join(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Volumes a user mounts (removable media, network shares), not the system's own mounts.
bool IsUserVolume(const QStorageInfo& volume) {
  const QString root = volume.rootPath();
  // The root file system is left out because it already has its own File System node.
  if (!volume.isValid() || !volume.isReady() || root == QLatin1String("/")) return false;
  for (const char* place : {"/media/", "/mnt/", "/run/media/"}) {
    if (root.startsWith(QLatin1String(place))) return true;
  }
  return false;
}

}  // namespace

// Finds its place by a linear scan of the parent's children, so each index made costs time in
// proportion to the sibling count; gives 0 for the root or a node not found.
int TLocalFolderNode::Row() const {
  if (Parent == nullptr) return 0;
  for (std::size_t i = 0; i < Parent->Children.size(); ++i) {
    if (Parent->Children[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

TLocalFolderTreeModel::TLocalFolderTreeModel(QObject* parent) : QAbstractItemModel(parent) {
  const QString home = QDir::homePath();
  // Nodes added here send no insert signals, as no view can be attached while the model is being
  // built.
  m_home = Add(&m_root, TLocalFolderNode::nkHome, QFileInfo(home).fileName(), home);
  m_computer = Add(&m_root, TLocalFolderNode::nkComputer, tr("Computer"), QString());
  m_fileSystem =
      Add(m_computer, TLocalFolderNode::nkFileSystem, tr("File System"), QStringLiteral("/"));
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!IsUserVolume(volume)) continue;
    const QString name = volume.displayName().isEmpty() ? QFileInfo(volume.rootPath()).fileName()
                                                        : volume.displayName();
    Add(m_computer, TLocalFolderNode::nkVolume, name, volume.rootPath());
  }
  // Marked listed with children, so hasChildren and canFetchMore never try to read its empty path
  // from the disk.
  m_computer->Listed = true;
  m_computer->HasChildren = 1;
  // Each folder List adds to the watcher reports changes here; RefreshPath lists the matching
  // nodes again.
  connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
          &TLocalFolderTreeModel::RefreshPath);
}

TLocalFolderTreeModel::~TLocalFolderTreeModel() = default;

TLocalFolderNode* TLocalFolderTreeModel::Add(TLocalFolderNode* parent, TLocalFolderNode::TKind kind,
                                             const QString& text, const QString& path) {
  auto node = std::make_unique<TLocalFolderNode>();
  node->Kind = kind;
  node->Text = text;
  node->Path = path;
  node->Parent = parent;
  // Children are held by unique_ptr, so the returned raw pointer stays valid when the vector
  // grows; it dies when the node is erased from its parent.
  parent->Children.push_back(std::move(node));
  return parent->Children.back().get();
}

TLocalFolderNode* TLocalFolderTreeModel::NodeOf(const QModelIndex& index) const {
  // An invalid index stands for the hidden root, whose children are the top rows.
  if (!index.isValid()) return const_cast<TLocalFolderNode*>(&m_root);
  return static_cast<TLocalFolderNode*>(index.internalPointer());
}

QModelIndex TLocalFolderTreeModel::IndexOf(const TLocalFolderNode* node) const {
  if (node == nullptr || node == &m_root) return {};
  return createIndex(node->Row(), 0, const_cast<TLocalFolderNode*>(node));
}

QString TLocalFolderTreeModel::PathOf(const QModelIndex& index) const {
  return index.isValid() ? NodeOf(index)->Path : QString();
}

QModelIndex TLocalFolderTreeModel::HomeIndex() const {
  return IndexOf(m_home);
}

QModelIndex TLocalFolderTreeModel::ComputerIndex() const {
  return IndexOf(m_computer);
}

QModelIndex TLocalFolderTreeModel::FileSystemIndex() const {
  return IndexOf(m_fileSystem);
}

QModelIndex TLocalFolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const TLocalFolderNode* node = NodeOf(parent);
  if (column != 0 || row < 0 || row >= static_cast<int>(node->Children.size())) return {};
  return createIndex(row, 0, node->Children[static_cast<std::size_t>(row)].get());
}

QModelIndex TLocalFolderTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  return IndexOf(NodeOf(child)->Parent);
}

int TLocalFolderTreeModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only column 0 has children.
  if (parent.column() > 0) return 0;
  return static_cast<int>(NodeOf(parent)->Children.size());
}

int TLocalFolderTreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

bool TLocalFolderTreeModel::hasChildren(const QModelIndex& parent) const {
  TLocalFolderNode* node = NodeOf(parent);
  // A listed node or the root answers from its real children.
  if (node->Listed || node == &m_root) return !node->Children.empty();
  // -1 means not yet known. The first call checks only whether one subfolder exists, without
  // listing, and caches 1 or 0 through the non-const pointer NodeOf returns.
  if (node->HasChildren < 0) {
    QDirIterator it(node->Path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    node->HasChildren = it.hasNext() ? 1 : 0;
  }
  return node->HasChildren == 1;
}

bool TLocalFolderTreeModel::canFetchMore(const QModelIndex& parent) const {
  const TLocalFolderNode* node = NodeOf(parent);
  // The root, listed folders, missing folders and nodes that are not file-system nodes are never
  // fetched.
  return parent.isValid() && !node->Listed && !node->Missing && node->IsFileSystem();
}

void TLocalFolderTreeModel::fetchMore(const QModelIndex& parent) {
  if (canFetchMore(parent)) List(NodeOf(parent));
}

void TLocalFolderTreeModel::List(TLocalFolderNode* node) {
  node->Listed = true;
  Merge(node, SubFolders(node->Path));
  // The watcher gets each path once; listing a folder again does not add it twice.
  if (!m_watcher.directories().contains(node->Path)) m_watcher.addPath(node->Path);
}

void TLocalFolderTreeModel::Merge(TLocalFolderNode* node, const QStringList& names) {
  const QModelIndex parentIndex = IndexOf(node);
  // Sets, so a folder of thousands of folders merges in linear time.
  const QSet<QString> wanted(names.begin(), names.end());
  // Walks from the end, so erasing a row leaves the rows still to visit where they were.
  for (int row = static_cast<int>(node->Children.size()) - 1; row >= 0; --row) {
    TLocalFolderNode* child = node->Children[static_cast<std::size_t>(row)].get();
    if (wanted.contains(child->Text)) {
      if (child->Missing) {
        // Made again: list it afresh (what is still gone below it stays marked).
        MarkMissing(child, false);
        child->Listed = false;
        child->HasChildren = -1;
        // Only a folder on the shown chain is listed at once, rebuilding the way to the shown
        // folder; others wait for fetchMore.
        if (OnShownChain(child)) List(child);
      }
      continue;
    }
    // A vanished folder on the way to the shown one stays as a missing marker instead of being
    // removed.
    if (OnShownChain(child)) {
      MarkMissing(child, true);
      continue;
    }
    beginRemoveRows(parentIndex, row, row);
    node->Children.erase(node->Children.begin() + row);
    endRemoveRows();
  }
  QSet<QString> present;
  for (const auto& child : node->Children) present.insert(child->Text);
  // New names go in at their sorted place; names already there keep their nodes.
  for (int i = 0; i < names.size(); ++i) {
    if (present.contains(names[i])) continue;
    // names is sorted, so a new name goes in at its own index, capped at the end. With children a,
    // c and names a, b, c, b goes in at row 1.
    const int row = std::min(i, static_cast<int>(node->Children.size()));
    beginInsertRows(parentIndex, row, row);
    auto child = std::make_unique<TLocalFolderNode>();
    child->Text = names[i];
    child->Path = Join(node->Path, names[i]);
    child->Parent = node;
    node->Children.insert(node->Children.begin() + row, std::move(child));
    endInsertRows();
  }
  // HasChildren becomes exact once a listing is known.
  node->HasChildren = node->Children.empty() ? 0 : 1;
  // A merge may be the first sign that the shown folder went away or came back.
  CheckShownFolder();
}

bool TLocalFolderTreeModel::OnShownChain(const TLocalFolderNode* node) const {
  if (m_shownPath.isEmpty() || !node->IsFileSystem()) return false;
  if (node->Path == m_shownPath) return true;
  // Ending the prefix with '/' keeps "/home/a" off the chain of a shown "/home/ab"; "/" already
  // ends with one.
  const QString prefix =
      node->Path.endsWith(QLatin1Char('/')) ? node->Path : node->Path + QLatin1Char('/');
  return m_shownPath.startsWith(prefix);
}

void TLocalFolderTreeModel::MarkMissing(TLocalFolderNode* node, bool missing) {
  // The node and the shown chain below it: a folder inside a gone one is gone too.
  for (TLocalFolderNode* at = node; at != nullptr;) {
    // dataChanged is emitted only for nodes whose flag flips, so the view redraws them in the
    // right font.
    if (at->Missing != missing) {
      at->Missing = missing;
      const QModelIndex index = IndexOf(at);
      Q_EMIT dataChanged(index, index);
    }
    if (missing) {
      // What was inside a gone folder is gone too; only the shown chain stays.
      for (int row = static_cast<int>(at->Children.size()) - 1; row >= 0; --row) {
        if (OnShownChain(at->Children[static_cast<std::size_t>(row)].get())) continue;
        beginRemoveRows(IndexOf(at), row, row);
        at->Children.erase(at->Children.begin() + row);
        endRemoveRows();
      }
      at->HasChildren = at->Children.empty() ? 0 : 1;
    }
    // Follows the one child on the shown chain; the walk ends at the shown folder, which has no
    // chain below it.
    TLocalFolderNode* next = nullptr;
    for (const auto& child : at->Children) {
      if (OnShownChain(child.get())) next = child.get();
    }
    at = next;
  }
  // Records that pruning may be needed once the shown path changes.
  if (missing) m_hasMissing = true;
}

void TLocalFolderTreeModel::CheckShownFolder() {
  if (m_shownPath.isEmpty()) return;
  // Only a real folder counts; a file made under the same name still reads as gone.
  const bool missing = !QFileInfo(m_shownPath).isDir();
  // Signals fire on a change of state, not on every check.
  if (missing == m_shownMissing) return;
  m_shownMissing = missing;
  if (missing) {
    Q_EMIT ShownFolderGone(m_shownPath);
  } else {
    Q_EMIT ShownFolderBack(m_shownPath);
  }
}

void TLocalFolderTreeModel::SetShownPath(const QString& path) {
  m_shownPath = path;
  // Sets the state quietly: no Gone or Back signal is emitted for the new path itself.
  m_shownMissing = !path.isEmpty() && !QFileInfo(path).isDir();
  if (!m_hasMissing) return;
  // Cleared here and set again by PruneMissing if any missing node stays on the new chain.
  m_hasMissing = false;
  PruneMissing(&m_root);
}

void TLocalFolderTreeModel::PruneMissing(TLocalFolderNode* node) {
  for (int row = static_cast<int>(node->Children.size()) - 1; row >= 0; --row) {
    TLocalFolderNode* child = node->Children[static_cast<std::size_t>(row)].get();
    // A missing node off the new shown chain is dropped together with everything below it.
    if (child->Missing && !OnShownChain(child)) {
      beginRemoveRows(IndexOf(node), row, row);
      node->Children.erase(node->Children.begin() + row);
      endRemoveRows();
      continue;
    }
    if (child->Missing) m_hasMissing = true;
    // Only listed or missing nodes can hold children worth visiting.
    if (child->Listed || child->Missing) PruneMissing(child);
  }
  // The root is skipped because hasChildren answers it from its children directly.
  if (node != &m_root && node->Listed) node->HasChildren = node->Children.empty() ? 0 : 1;
}

QVariant TLocalFolderTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TLocalFolderNode* node = NodeOf(index);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return node->Text;
    case Qt::ToolTipRole:
      if (node->Missing) return tr("%1 (no longer exists)").arg(node->Path);
      return node->IsFileSystem() ? node->Path : node->Text;
    case Qt::FontRole: {
      // Missing nodes are drawn italic and struck out; others use the view's font.
      if (!node->Missing) return {};
      QFont font;
      font.setItalic(true);
      font.setStrikeOut(true);
      return font;
    }
    case Qt::DecorationRole: {
      // Made once, on first use, and shared by every later call.
      static const QFileIconProvider icons;
      switch (node->Kind) {
        case TLocalFolderNode::nkHome:
          return QIcon::fromTheme(QStringLiteral("user-home"),
                                  icons.icon(QFileIconProvider::Folder));
        case TLocalFolderNode::nkComputer:
          return QIcon::fromTheme(QStringLiteral("computer"),
                                  icons.icon(QFileIconProvider::Computer));
        case TLocalFolderNode::nkFileSystem:
        case TLocalFolderNode::nkVolume:
          return QIcon::fromTheme(QStringLiteral("drive-harddisk"),
                                  icons.icon(QFileIconProvider::Drive));
        default:
          return QIcon::fromTheme(QStringLiteral("folder"), icons.icon(QFileIconProvider::Folder));
      }
    }
    default:
      return {};
  }
}

Qt::ItemFlags TLocalFolderTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const TLocalFolderNode* node = NodeOf(index);
  // A missing node can be selected but not renamed, dragged or dropped on.
  if (node->Missing) return result;
  // Only plain folder nodes can be renamed or dragged; Home, Computer, File System and volume
  // nodes cannot.
  if (node->Kind == TLocalFolderNode::nkFolder) {
    result |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
  }
  if (node->IsFileSystem()) result |= Qt::ItemIsDropEnabled;
  return result;
}

bool TLocalFolderTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  TLocalFolderNode* node = NodeOf(index);
  // Spaces at either end are dropped; an unchanged name returns false without an error.
  const QString name = value.toString().trimmed();
  if (node->Kind != TLocalFolderNode::nkFolder || name == node->Text) return false;
  // A slash would name a path elsewhere, and "." and ".." name entries that already exist.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
      name == QLatin1String("..")) {
    m_lastError = tr("\"%1\" is not a valid folder name.").arg(name);
    Q_EMIT RenameFailed(m_lastError);
    return false;
  }
  const QString newPath = Join(node->Parent->Path, name);
  // Refuses any name already used in the parent folder, whether by a file or a folder.
  if (QFileInfo::exists(newPath) || !QDir().rename(node->Path, newPath)) {
    m_lastError = tr("Cannot rename \"%1\" to \"%2\".").arg(node->Text, name);
    Q_EMIT RenameFailed(m_lastError);
    return false;
  }
  node->Text = name;
  // Descendants' paths are rewritten to follow, so listed children keep valid paths.
  SetPath(node, newPath);
  Q_EMIT dataChanged(index, index);
  return true;
}

void TLocalFolderTreeModel::SetPath(TLocalFolderNode* node, const QString& path) {
  node->Path = path;
  for (auto& child : node->Children) SetPath(child.get(), Join(path, child->Text));
}

QModelIndex TLocalFolderTreeModel::FindPath(const QString& path) {
  const QFileInfo info(path);
  // Only an existing folder can be found; files and gone paths give an invalid index.
  if (!info.isDir()) return {};
  const QString clean = QDir::cleanPath(info.absoluteFilePath());
  // The deepest place that holds the path.
  TLocalFolderNode* node = nullptr;
  // The candidate roots are Home, File System and every child of Computer, which includes File
  // System again and the volumes.
  std::vector<TLocalFolderNode*> places{m_home, m_fileSystem};
  for (auto& child : m_computer->Children) places.push_back(child.get());
  for (TLocalFolderNode* place : places) {
    const QString root = place->Path;
    // "/" holds every absolute path, and the longest holding root wins. With Home at "/home/u",
    // "/home/u/docs" starts from Home rather than from "/".
    const bool inside =
        clean == root || root == QLatin1String("/") || clean.startsWith(root + QLatin1Char('/'));
    if (inside && (node == nullptr || root.size() > node->Path.size())) node = place;
  }
  if (node == nullptr) return {};
  const QString rest = clean.mid(node->Path.size());
  // From Home, rest is "/docs"; from "/" it would be "home/u/docs". Skipping empty parts handles
  // both forms.
  for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    // Each step lists the node it passes through, which also puts that folder under the watcher.
    if (!node->Listed) List(node);
    auto found = std::find_if(node->Children.begin(), node->Children.end(),
                              [&](const auto& child) { return child->Text == part; });
    if (found == node->Children.end()) {
      // A folder the listing did not show yet (made a moment ago): list again.
      Merge(node, SubFolders(node->Path));
      found = std::find_if(node->Children.begin(), node->Children.end(),
                           [&](const auto& child) { return child->Text == part; });
      // A part still absent after listing again ends the search with an invalid index.
      if (found == node->Children.end()) return {};
    }
    node = found->get();
  }
  return IndexOf(node);
}

void TLocalFolderTreeModel::RefreshNode(const QModelIndex& index) {
  TLocalFolderNode* node = NodeOf(index);
  if (!node->IsFileSystem()) return;
  if (!QFileInfo(node->Path).isDir()) {
    CheckShownFolder();  // its parent's refresh removes or marks it
    return;
  }
  if (node->Listed) {
    Merge(node, SubFolders(node->Path));
  } else {
    // An unlisted node only forgets its cached probe, so hasChildren checks the disk again.
    node->HasChildren = -1;
  }
}

void TLocalFolderTreeModel::RefreshTree(TLocalFolderNode* node) {
  if (node->Listed && node->IsFileSystem()) RefreshNode(IndexOf(node));
  // Children may go while refreshing their parent: walk by index.
  for (std::size_t i = 0; i < node->Children.size(); ++i) RefreshTree(node->Children[i].get());
}

void TLocalFolderTreeModel::RefreshAll() {
  RefreshTree(&m_root);
}

void TLocalFolderTreeModel::RefreshPath(const QString& path) {
  std::vector<TLocalFolderNode*> matches;
  // Only listed nodes are visited. Matches are collected before any refresh, so the merges do not
  // change the tree during the walk.
  std::function<void(TLocalFolderNode*)> walk = [&](TLocalFolderNode* node) {
    if (node->Listed && node->Path == path) matches.push_back(node);
    for (auto& child : node->Children) {
      if (child->Listed) walk(child.get());
    }
  };
  walk(&m_root);
  // One folder can appear twice, for example under Home and under File System, and each copy is
  // refreshed.
  for (TLocalFolderNode* node : matches) RefreshNode(IndexOf(node));
}

QStringList TLocalFolderTreeModel::mimeTypes() const {
  return {QStringLiteral("text/uri-list")};
}

QMimeData* TLocalFolderTreeModel::mimeData(const QModelIndexList& indexes) const {
  QStringList paths;
  for (const QModelIndex& index : indexes) {
    // Only nodes with a disk path are dragged; if none is left, the drag has no data.
    if (index.isValid() && NodeOf(index)->IsFileSystem()) paths << NodeOf(index)->Path;
  }
  return paths.isEmpty() ? nullptr : TLocalClipboard::MakeData(paths, false);
}

Qt::DropActions TLocalFolderTreeModel::supportedDropActions() const {
  return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions TLocalFolderTreeModel::supportedDragActions() const {
  return Qt::CopyAction | Qt::MoveAction;
}

bool TLocalFolderTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                            const QModelIndex& parent) const {
  // Drops land only on a valid file-system node, and only as a copy or a move.
  return (action == Qt::CopyAction || action == Qt::MoveAction) && parent.isValid() &&
         NodeOf(parent)->IsFileSystem() && TLocalClipboard::HasFileDrop(data);
}

bool TLocalFolderTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                         int column, const QModelIndex& parent) {
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  TLocalFolderNode* node = NodeOf(parent);
  QStringList errors;
  const QStringList made = TLocalFileOperations::CopyInto(
      TLocalClipboard::ReadData(data).Paths, node->Path, action == Qt::MoveAction, errors,
      ProgressFor ? ProgressFor(action == Qt::MoveAction) : TLocalFileOperations::TProgress());
  // The target folder is listed again at once rather than waiting for the watcher.
  RefreshNode(parent);
  if (!errors.isEmpty()) Q_EMIT DropFailed(errors);
  // True when at least one item arrived, even if others failed.
  return !made.isEmpty();
}
