/*
 * Turns a typed path into a walk down the folder tree from the root. Names the tree lacks become
 * ghosted nodes, and the last node is selected so the browser shows it. The outcome comes later:
 * the browser's FolderListed and FolderListingFailed signals are matched against m_target and
 * m_targetPath, and each ends in Arrived or Failed. A target that already has a listing arrives at
 * once. m_added holds the nodes created by the current Go so RemoveAdded can take them out again,
 * and the tree's deletion signal prunes it so it never keeps a freed node.
 */
#include "ui/remote/RemotePathNavigator.h"

#include <algorithm>
#include <memory>

#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/FtpUrl.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/RemoteFolderBrowser.h"
#include "ui/remote/TypedNames.h"

TRemotePathNavigator::TRemotePathNavigator(const TWindow& window, QObject* parent)
    : QObject(parent), m_window(window) {
  connect(m_window.Browser, &TRemoteFolderBrowser::FolderListed, this,
          &TRemotePathNavigator::Listed);
  connect(m_window.Browser, &TRemoteFolderBrowser::FolderListingFailed, this,
          &TRemotePathNavigator::ListingFailed);
  connect(m_window.Tree, &TFolderTreeModel::NodeAboutToBeDeleted, this,
          &TRemotePathNavigator::NodeAboutToBeDeleted);
}

QStringList TRemotePathNavigator::Resolve(const QStringList& current, const QString& typed) {
  // The current names are joined into an absolute path, e.g. {"pub","docs"} gives "/pub/docs", and
  // handed to ResolveRemotePath with the typed text. Its result is split on "/" with empty parts
  // dropped, so a result of "/" gives an empty list, meaning the root.
  return ResolveRemotePath(QLatin1Char('/') + current.join(QLatin1Char('/')), typed)
      .split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QStringList TRemotePathNavigator::NamesOf(const TFolderTreeNode* node) {
  QStringList names;
  // Stops at the node without a parent, so the root adds no name. A null node gives an empty list,
  // the same as the root.
  for (; node != nullptr && node->Parent() != nullptr; node = node->Parent())
    names.prepend(node->Text());
  return names;
}

bool TRemotePathNavigator::Refuse(const QString& typed, const QString& message) {
  // ErrorSound is optional in TWindow; every refusal still emits Failed and returns false, so Go's
  // callers can pass its result straight on.
  if (m_window.ErrorSound) m_window.ErrorSound();
  Q_EMIT Failed(typed, message);
  return false;
}

bool TRemotePathNavigator::ClientIdle() const {
  // When the window supplies Idle it decides alone, so the client's busy flag is not consulted.
  return m_window.Idle ? m_window.Idle() : !m_window.Client->Busy.load();
}

bool TRemotePathNavigator::Go(const QString& typed) {
  // Checked before the tree is touched, so a refused path leaves no nodes behind.
  if (const QString reason = TypedPathReason(typed); !reason.isEmpty())
    return Refuse(typed, tr("The path cannot be used: %1").arg(reason));
  TFolderTreeNode* current = m_window.Browser->SelectedNode();
  if (current == nullptr || m_window.Tree->Root() == nullptr) {
    return Refuse(
        typed,
        tr("Cannot go to \"%1\": the window has not logged in yet.").arg(EscapedControls(typed)));
  }
  const QString busy = tr("Cannot go to \"%1\" now: the window is busy with another request.")
                           .arg(EscapedControls(typed));
  // Going() refuses a second Go while the first still waits for its listing, so m_target and
  // m_added belong to one request at a time.
  if (!ClientIdle() || m_window.Browser->DeletingNode || Going()) return Refuse(typed, busy);

  // Nodes kept by an earlier Go that arrived stay in the tree; only the record of them is
  // forgotten here.
  m_added.clear();
  TFolderTreeNode* node = m_window.Tree->Root();
  // Existing children are reused and missing ones are created and recorded from shallowest to
  // deepest, so RemoveAdded, which pops from the back, removes children before their parents.
  for (const QString& name : Resolve(NamesOf(current), typed)) {
    TFolderTreeNode* child = node->FindChild(name);
    if (child == nullptr) {
      child = AddTypedFolder(node, name);
      m_added.push_back(child);
    }
    node = child;
  }
  // The walk reached the shown folder, so every name already existed and nothing was added; no
  // listing is waited for.
  if (node == current) {
    Q_EMIT Arrived(typed);
    return true;
  }
  // Read before SelectNode so the decision below rests on the node's state as the walk found it.
  const bool listedBefore = bool(node->Data().Listing);
  m_typed = typed;
  m_target = node;
  // Kept as text because a failed listing is reported by path, not by node.
  m_targetPath = TFolderTreeModel::FolderPath(node);
  // If the browser will not select the node, the pending target is dropped and the nodes added on
  // the way are removed before refusing.
  if (!m_window.Browser->SelectNode(node)) {
    m_target = nullptr;
    RemoveAdded();
    return Refuse(typed, busy);
  }
  if (listedBefore) {
    // Shown from its listing at once.
    m_target = nullptr;
    Q_EMIT Arrived(typed);
  }
  return true;
}

TFolderTreeNode* TRemotePathNavigator::AddTypedFolder(TFolderTreeNode* parent,
                                                      const QString& name) {
  TFTPListItems* listing = parent->Data().Listing.get();
  // Without a parent listing there is no file list to add to, so only the tree gets the node.
  if (listing == nullptr) return m_window.Tree->AddUnlistedNode(parent, name);
  // The parent's list shows it too, ghosted like its node.
  auto item = std::make_unique<TFTPListItem>();
  item->Name = name;
  item->IsFile = false;
  item->Size = -1;
  item->DateUnknown = true;
  // The raw pointer is taken before ownership moves into the parent's listing, which then owns the
  // entry the node refers to.
  TFTPListItem* entry = item.get();
  listing->Add(std::move(item));
  return m_window.Tree->AddUnlistedNode(parent, entry);
}

void TRemotePathNavigator::Listed(TFolderTreeNode* node) {
  // Listings of other nodes, or any listing while nothing is pending, are not this navigator's
  // business.
  if (m_target == nullptr || node != m_target) return;
  m_target = nullptr;
  // The folders on the way stay, ghosted until a listing of their own parent shows them.
  m_added.clear();
  Q_EMIT Arrived(m_typed);
}

void TRemotePathNavigator::ListingFailed(const QString& path) {
  // Matched by the path saved in Go.
  if (m_target == nullptr || path != m_targetPath) return;
  m_target = nullptr;
  RemoveAdded();
  // An empty error text falls back to a generic reason, so the message always ends in a sentence.
  const QString error = m_window.Client->LastError.trimmed();
  Q_EMIT Failed(m_typed,
                tr("Cannot open the folder \"%1\": %2")
                    .arg(EscapedControls(path),
                         error.isEmpty() ? tr("the server refused it.") : EscapedControls(error)));
}

void TRemotePathNavigator::NodeAboutToBeDeleted(TFolderTreeNode* node) {
  // Erase-remove drops every copy of the node, so RemoveAdded never touches a node the tree
  // already freed.
  m_added.erase(std::remove(m_added.begin(), m_added.end(), node), m_added.end());
}

void TRemotePathNavigator::RemoveAdded() {
  // The flag is raised for the removal and afterwards restored to its earlier value, not cleared,
  // so a deletion already under way stays flagged.
  const bool deleting = m_window.Browser->DeletingNode;
  m_window.Browser->DeletingNode = true;
  while (!m_added.empty()) {
    TFolderTreeNode* node = m_added.back();
    m_added.pop_back();
    // A node that has a listing of its own, or is no longer marked unlisted, has been confirmed by
    // the server and stays.
    if (node->Data().Listing || !node->Data().Unlisted) continue;
    // Its row goes before its entry is freed.
    if (TFTPListItem* entry = node->Data().Entry) {
      const int row = m_window.Files->RowOf(entry);
      if (row >= 0) m_window.Files->RemoveFileItem(row);
    }
    m_window.Tree->RemoveUnlistedNode(node);
  }
  m_window.Browser->DeletingNode = deleting;
}
