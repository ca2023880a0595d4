/*
 * Serves one remote explorer window to the pairing with the local explorer. Every query starts
 * from the window's selected tree node: its path as names, its listing copied into comparison
 * entries, and a time source for the reader. Marks go to the file list model and view, the legend
 * follows the pairing state, and navigation goes through the window's path navigator and file
 * commands. Folder creation finishes asynchronously through a callback that checks that the window
 * still exists.
 */
#include "ui/remote/RemotePairSide.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QListView>
#include <QPointer>
#include <QTreeView>
#include <memory>

#include "core/common/ControlChars.h"

#include "core/client/ThreadedFTPClient.h"
#include "core/settings/SiteProperties.h"
#include "core/sync/ServerClock.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/FolderTreeNode.h"
#include "ui/remote/RemoteExpForm.h"
#include "ui/remote/RemoteFileCommands.h"
#include "ui/remote/RemotePathNavigator.h"
#include "ui/remote/RemoteStatusBar.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/CompareLegend.h"
#include "ui/widgets/LocalExplorerLink.h"

TRemotePairSide::TRemotePairSide(TRemoteExpForm* window, TCompareLegend* legend)
    : m_window(window), m_legend(legend) {}

TExplorerPairing* TRemotePairSide::Pairing() {
  // Null when the link holds no pairing.
  return LocalExplorerLink().Pairing.data();
}

QWidget* TRemotePairSide::PairWindow() {
  return m_window;
}

bool TRemotePairSide::ShownFolder(QStringList& names) const {
  const TFolderTreeNode* node = m_window->SelectedNode();
  // With no selected node, `names` is left as it was.
  if (node == nullptr) return false;
  names = TRemotePathNavigator::NamesOf(node);
  return true;
}

TPairedExplorer::TEntriesReader TRemotePairSide::FolderEntries(
    std::optional<int> clockOffset) const {
  const TFolderTreeNode* node = m_window->SelectedNode();
  const TFTPListItems* listing = node != nullptr ? node->Data().Listing.get() : nullptr;
  // A node that is not listed yet gives an empty reader.
  if (listing == nullptr) return {};
  // Copies: the listing may be replaced while the reader runs.
  auto items = std::make_shared<std::vector<TFTPListItem>>();
  items->reserve(size_t(listing->Count()));
  for (int i = 0; i < listing->Count(); ++i) items->push_back(*listing->Items(i));
  // An offset from the caller wins; otherwise the site's offset is used.
  const int offset = clockOffset.value_or(m_window->ServerTimeOffset());
  // The lambda shares the copied items, so the reader can be run later; it always reports success.
  return [items, offset](std::vector<TSyncEntry>& entries) {
    entries.clear();
    entries.reserve(items->size());
    for (const TFTPListItem& item : *items) entries.push_back(SyncEntryOfListing(item, offset));
    return true;
  };
}

bool TRemotePairSide::TimeSource(TTimeSource& source) const {
  const TFolderTreeNode* node = m_window->SelectedNode();
  const TFTPListItems* listing = node != nullptr ? node->Data().Listing.get() : nullptr;
  const TThreadedFTPClient* client = m_window->FtpClient();
  // A time source needs a listing, a client and a host name.
  if (listing == nullptr || client == nullptr || client->Endpoint.Host.isEmpty()) return false;
  // The reader asks MDTM as a raw command; a protocol without them lists exact times anyway.
  if (!client->Offers(TSessionFeature::RawCommand)) return false;
  source.Login = client;
  source.Folder = TFolderTreeModel::FolderPathSlash(node);
  source.SiteOffset = m_window->ServerTimeOffset();
  // The sample is reset first, so an earlier value is never kept when none fits.
  source.ClockSample.reset();
  const int sample = ClockSampleIndex(*listing);
  // The chosen entry is used only if LineBreakReason finds nothing wrong with its name.
  if (sample >= 0 && LineBreakReason(listing->Items(sample)->Name).isEmpty())
    source.ClockSample = *listing->Items(sample);
  return true;
}

void TRemotePairSide::ShowMarks(const TCompareMarks* marks) {
  m_window->Files->SetCompareMarks(marks);
  // The model takes the marks first, then the view is told to redraw them.
  m_window->FileList->CompareMarksChanged();
}

void TRemotePairSide::ShowPairing(bool compare, bool syncBrowse, const QString& note) {
  TExplorerPairing* pairing = Pairing();
  // The legend shows only while this window is the pairing's remote side and comparing is on.
  const bool paired = pairing != nullptr && pairing->Remote() == this;
  m_legend->SetNote(note);
  m_legend->setVisible(paired && compare);
  Q_UNUSED(syncBrowse);
  // The action list is refreshed so its commands follow the new pairing state.
  m_window->Actions->UpdateActions();
}

bool TRemotePairSide::PairIdle() const {
  return m_window->PairIdle();
}

TPairedExplorer::TFolderKnown TRemotePairSide::HasFolder(const QStringList& names) const {
  QStringList shown;
  if (!ShownFolder(shown)) return TFolderKnown::Unknown;
  // The shown folder or one of its ancestors: shown [a,b,c] and names [a,b] give Yes; [a,x] gives
  // Unknown.
  if (names.size() <= shown.size()) {
    return shown.mid(0, names.size()) == names ? TFolderKnown::Yes : TFolderKnown::Unknown;
  }
  // Only a direct child can be answered: shown [a,b] and names [a,b,c] go on; [a,b,c,d] is
  // Unknown.
  if (names.size() != shown.size() + 1 || names.mid(0, shown.size()) != shown) {
    return TFolderKnown::Unknown;
  }
  // A subfolder of the folder shown: its listing tells.
  const TFolderTreeNode* node = m_window->SelectedNode();
  // The node is not null here, because ShownFolder succeeded.
  const TFTPListItems* listing = node->Data().Listing.get();
  if (listing == nullptr) return TFolderKnown::Unknown;
  for (int i = 0; i < listing->Count(); ++i) {
    const TFTPListItem& item = *listing->Items(i);
    // The entry with that name decides: a file means No, a folder means Yes; no entry also means
    // No.
    if (item.Name == names.back()) return item.IsFile ? TFolderKnown::No : TFolderKnown::Yes;
  }
  return TFolderKnown::No;
}

bool TRemotePairSide::GoToFolder(const QStringList& names) {
  // The names form an absolute path: [pub,docs] gives "/pub/docs".
  return m_window->PathNavigator->Go(QLatin1Char('/') + names.join(QLatin1Char('/')));
}

void TRemotePairSide::MakeFolderAndEnter(const QStringList& names) {
  if (names.isEmpty()) return;
  const QString path = QLatin1Char('/') + names.join(QLatin1Char('/'));
  // A name that LineBreakReason rejects ends synchronized browsing, with the reason shown.
  const QString reason = LineBreakReason(names.back());
  if (!reason.isEmpty()) {
    if (TExplorerPairing* pairing = Pairing()) {
      pairing->LeaveSyncBrowse(
          QCoreApplication::translate("TRemotePairSide", "The folder name cannot be used: %1")
              .arg(reason));
    }
    return;
  }
  // The window may close before the server answers; the guarded pointer makes the callback do
  // nothing then.
  QPointer<TRemoteExpForm> window(m_window);
  // The folder is made in the selected node, and on success the navigator goes to its full path.
  m_window->FileCommands->MakeFolderIn(
      m_window->SelectedNode(), names.back(), [window, path](bool made) {
        if (window == nullptr) return;
        if (!made) {
          if (TExplorerPairing* pairing = Pairing()) {
            pairing->LeaveSyncBrowse(
                QCoreApplication::translate("TRemotePairSide",
                                            "Synchronized browsing ended: the folder could not "
                                            "be created on the server."));
          }
          return;
        }
        window->PathNavigator->Go(path);
      });
}

void TRemotePairSide::PairNote(const QString& text) {
  // Pairing notes appear in the window's status panel.
  m_window->WindowStatusBar->StatusPanel()->SetText(text);
}
