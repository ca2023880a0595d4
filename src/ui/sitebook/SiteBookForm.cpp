/*
 * Keeps a tree of saved FTP sites and folders that mirrors keys in a registry-like store, and
 * turns menu, toolbar, mouse and key commands into changes to both. LoadTree builds the tree once
 * from the store, under one root named after the logged-on user. Create, rename and delete write
 * the store first and touch the tree only when that succeeded. Every command acts on
 * CommandTarget, which is a node marked by a right press or else the current item, and TActionList
 * enables each action from tests on that same target. Passwords are saved through a keeper, moved
 * into the keyring once at start, and forgotten from it after a delete.
 */
#include "ui/sitebook/SiteBookForm.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "core/common/CountText.h"
#include "core/common/ShellIcons.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryKey.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SitePasswords.h"
#include "core/settings/SiteProperties.h"
#include "ui/sitebook/SiteBookNode.h"
#include "ui/sitebook/SitePropertiesForm.h"
#include "ui/widgets/ActionIcons.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/RemoteExplorer.h"
#include "ui/widgets/RemoteExplorerFactory.h"
#include "ui/widgets/ShellImageList.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

// Every tree key holds one of these words in its unnamed value; LoadKey reads it to tell a site
// from a folder and skips a key holding any other word.
const QString kFolder = QStringLiteral("Folder");
const QString kSite = QStringLiteral("Site");

// The root node's name is USER, then USERNAME, then the last part of the home directory path,
// taking the first that is not empty.
QString LoggedOnUserName() {
  QString name = qEnvironmentVariable("USER");
  if (name.isEmpty()) name = qEnvironmentVariable("USERNAME");
  if (name.isEmpty()) name = QDir::home().dirName();
  return name;
}

// In-place editing ends here: the form renames the key, the model is never written directly.
class TRenameDelegate : public QStyledItemDelegate {
 public:
  // The delegate is parented to the form, so it is deleted along with it.
  explicit TRenameDelegate(TSiteBookForm* form) : QStyledItemDelegate(form), m_form(form) {}

  // Only the typed text is taken here and the rename itself is queued; an editor that is not a
  // QLineEdit is ignored, so the name stays as it was.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (edit == nullptr) return;
    const QString newName = edit->text();
    // The message boxes of a refused rename must not run inside the editor's commit; the node
    // is looked up again then, in case it went meanwhile.
    const QPersistentModelIndex target(index);
    // A zero-delay timer runs once control is back in the event loop, and with m_form as context
    // object the call is dropped if the form is gone. If RenameNode refuses, the item text is
    // never set, so the old name shows again.
    QTimer::singleShot(0, m_form, [form = m_form, target, newName] {
      QTreeWidgetItem* item = form->SiteBookTreeView->itemFromIndex(target);
      if (item != nullptr) form->RenameNode(static_cast<TSiteBookNode*>(item), newName);
    });
  }

 private:
  TSiteBookForm* m_form;
};

// "It holds 2 sites and 1 folder." for a folder with contents, else nothing.
QString ContentsText(const TSiteBookNode* node) {
  // Counts every descendant, not only direct children, using an explicit stack. Example: a folder
  // holding folder A, which holds 2 sites, gives 2 sites and 1 folder.
  int sites = 0;
  int folders = 0;
  QList<const QTreeWidgetItem*> pending{node};
  while (!pending.isEmpty()) {
    const QTreeWidgetItem* item = pending.takeLast();
    for (int i = 0; i < item->childCount(); ++i) {
      const auto* child = static_cast<const TSiteBookNode*>(item->child(i));
      (child->IsSite() ? sites : folders) += 1;
      pending << child;
    }
  }
  // A site or an empty folder gives no text, which also makes the delete question default to Yes.
  if (sites == 0 && folders == 0) return {};
  // %Ln picks the plural form for each count; the two counts are translated separately and then
  // joined into the sentence.
  return QCoreApplication::translate("TSiteBookForm", "It holds %1 and %2.")
      .arg(QCoreApplication::translate("TSiteBookForm", "%Ln sites", nullptr, sites),
           QCoreApplication::translate("TSiteBookForm", "%Ln folders", nullptr, folders));
}

}  // namespace

TSiteBookForm::TSiteBookForm(RegistryStore& store, QWidget* parent)
    : QMainWindow(parent), m_store(store) {
  setObjectName(QStringLiteral("SiteBookForm"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing only hides it
  setWindowTitle(tr("Site Book"));
  setProperty("HelpContext", 1001);
  ApplyOptionsFont(this);
  resize(240, 350);
  // The keeper looks sites up by id through FindSite, which walks the current tree on every call,
  // so it also sees nodes added after it was made.
  m_keeper = new TSitePasswordKeeper(this, m_store,
                                     [this](const QString& siteId) { return FindSite(siteId); });
  m_passwords = new TSitePasswords(this);
  // The order matters. The actions must exist before the layout places them, and the tree must
  // exist before LoadTree fills it. UpdateActions then sets each action's state from the loaded
  // selection, and the password move comes last because it needs every site node.
  CreateActions();
  CreateLayout();
  LoadTree();
  Actions->UpdateActions();
  MovePasswordsIntoKeyring();
}

TSiteBookForm::~TSiteBookForm() {
  // It holds the records about to go.
  m_migration.reset();
  SaveWindowPosition(this, RegistryPaths::SiteBookKey(), m_store);
  // Removing the nodes makes every open remote explorer forget their records first.
  SiteBookTreeView->clear();
}

void TSiteBookForm::CreateActions() {
  Actions = new TActionList(this);
  // Every action is parented to the form. The icon argument is optional because Rename, Hide and
  // the first import action have none.
  const auto make = [this](const char* name, const QString& caption, const QString& hint,
                           const QIcon& icon = QIcon()) {
    return NewAction(this, name, caption, hint, icon);
  };
  FileConnectAction =
      make("FileConnectAction", tr("&Connect..."), tr("Connect...|Connect to Selected Site..."),
           ActionIcon(QStringLiteral("applications-internet"), QStyle::SP_ArrowForward));
  FileQuickConnectAction =
      make("FileQuickConnectAction", tr("&Quick Connect..."), tr("Quick Connect..."),
           ActionIcon(QStringLiteral("network-wired"), QStyle::SP_DriveNetIcon));
  FileQuickConnectAction->setShortcut(QKeySequence(Qt::Key_F4));
  // Shown in the menu; the key itself is the main bar's, which works from every window (two
  // shortcuts for F4 in this window would cancel each other out).
  FileQuickConnectAction->setShortcutContext(Qt::WidgetShortcut);
  FileNewFolderAction =
      make("FileNewFolderAction", tr("New &Folder"), tr("New Folder|Make New Folder"),
           ActionIcon(QStringLiteral("folder-new"), QStyle::SP_FileDialogNewFolder));
  FileNewFolderAction->setShortcut(QKeySequence(Qt::Key_F11));
  FileNewSiteAction =
      make("FileNewSiteAction", tr("New &Site..."), tr("New Site...|Make New Site..."),
           ActionIcon(QStringLiteral("document-new"), QStyle::SP_FileIcon));
  FileNewSiteAction->setShortcut(QKeySequence(Qt::Key_F12));
  FileDeleteAction = make("FileDeleteAction", tr("&Delete"), tr("Delete|Delete Selected Node"),
                          ActionIcon(QStringLiteral("edit-delete"), QStyle::SP_TrashIcon));
  FileRenameAction = make("FileRenameAction", tr("Rena&me"), tr("Rename|Rename Selected Node"));
  FileRenameAction->setShortcut(QKeySequence(Qt::Key_F2));
  FilePropertiesAction =
      make("FilePropertiesAction", tr("P&roperties..."),
           tr("Properties...|View Selected Site Properties..."),
           ActionIcon(QStringLiteral("document-properties"), QStyle::SP_FileDialogDetailedView));
  SiteImportFileZillaAction =
      make("SiteImportFileZillaAction", tr("Import from File&Zilla..."),
           tr("Import from FileZilla...|Import the sites of FileZilla's site manager into the "
              "selected folder..."));
  SiteImportAction =
      make("SiteImportAction", tr("&Import..."),
           tr("Import...|Import a site list into the selected folder..."),
           ActionIcon(QStringLiteral("document-import"), QStyle::SP_DialogOpenButton));
  SiteExportAction =
      make("SiteExportAction", tr("E&xport..."),
           tr("Export...|Save the selected folder's sites to a file, without "
              "passwords..."),
           ActionIcon(QStringLiteral("document-export"), QStyle::SP_DialogSaveButton));
  FileHideAction = make("FileHideAction", tr("&Hide"), tr("Hide|Hide Site Book"));
  ToolPingAction =
      make("ToolPingAction", tr("&Ping..."), tr("Ping...|Ping to Selected Site..."),
           ActionIcon(QStringLiteral("network-transmit-receive"), QStyle::SP_BrowserReload));
  ToolTelnetAction =
      make("ToolTelnetAction", tr("&Telnet..."), tr("Telnet...|Telnet to Selected Site..."),
           ActionIcon(QStringLiteral("utilities-terminal"), QStyle::SP_ComputerIcon));

  // Each Add pairs an action with an enable test and a handler. The tests all look at
  // CommandTarget, so the same node decides both what is enabled and what a handler acts on. Quick
  // Connect and Hide pass no test, as they do not depend on a target.
  Actions->Add(
      FileConnectAction, [this] { return TargetIsSite(); }, [this] { FileConnectActionExecute(); });
  Actions->Add(FileQuickConnectAction, {}, [this] { FileQuickConnectActionExecute(); });
  Actions->Add(
      FileNewFolderAction, [this] { return TargetIsFolder(); },
      [this] { FileNewFolderActionExecute(); });
  Actions->Add(
      FileNewSiteAction, [this] { return TargetIsFolder(); },
      [this] { FileNewSiteActionExecute(); });
  // Delete and Rename are also off while passwords move, because the move holds the key paths the
  // sites had when it started.
  Actions->Add(
      FileDeleteAction, [this] { return TargetIsNotRoot() && !MovingPasswords(); },
      [this] { FileDeleteActionExecute(); });
  Actions->Add(
      FileRenameAction, [this] { return TargetIsNotRoot() && !MovingPasswords(); },
      [this] { FileRenameActionExecute(); });
  Actions->Add(
      FilePropertiesAction, [this] { return TargetIsSite(); },
      [this] { FilePropertiesActionExecute(); });
  Actions->Add(
      SiteImportFileZillaAction, [this] { return TargetIsFolder(); },
      [this] { SiteImportFileZillaActionExecute(); });
  Actions->Add(
      SiteImportAction, [this] { return TargetIsFolder(); }, [this] { SiteImportActionExecute(); });
  Actions->Add(
      SiteExportAction, [this] { return TargetIsFolder(); }, [this] { SiteExportActionExecute(); });
  Actions->Add(FileHideAction, {}, [this] { hide(); });
  Actions->Add(
      ToolPingAction, [this] { return TargetIsSite(); }, [this] { ToolPingActionExecute(); });
  Actions->Add(
      ToolTelnetAction, [this] { return TargetIsSite(); }, [this] { ToolTelnetActionExecute(); });
}

void TSiteBookForm::CreateLayout() {
  auto* toolBar = addToolBar(tr("Site Book"));
  toolBar->setObjectName(QStringLiteral("ToolBar"));
  toolBar->setAccessibleName(tr("Site Book tool bar"));
  toolBar->setAccessibleDescription(tr("Commands for the selected site or folder"));
  toolBar->setMovable(false);
  toolBar->setIconSize(QSize(16, 16));
  toolBar->addActions({FileConnectAction, FileQuickConnectAction});
  toolBar->addSeparator();
  toolBar->addActions({FileNewFolderAction, FileNewSiteAction});
  toolBar->addSeparator();
  toolBar->addActions({FileDeleteAction, FilePropertiesAction});
  toolBar->addSeparator();
  toolBar->addActions({ToolPingAction, ToolTelnetAction});

  QMenu* siteMenu = menuBar()->addMenu(tr("&Site"));
  siteMenu->addActions({FileConnectAction, FileQuickConnectAction});
  siteMenu->addSeparator();
  siteMenu->addActions({FileNewFolderAction, FileNewSiteAction});
  siteMenu->addSeparator();
  siteMenu->addActions({FileDeleteAction, FileRenameAction, FilePropertiesAction});
  siteMenu->addSeparator();
  siteMenu->addActions({SiteImportFileZillaAction, SiteImportAction, SiteExportAction});
  siteMenu->addSeparator();
  siteMenu->addAction(FileHideAction);
  QMenu* toolMenu = menuBar()->addMenu(tr("&Tools"));
  toolMenu->addActions({ToolPingAction, ToolTelnetAction});

  SiteBookTreeView = new QTreeWidget(this);
  SiteBookTreeView->setObjectName(QStringLiteral("SiteBookTreeView"));
  SiteBookTreeView->setAccessibleName(tr("Sites"));
  SiteBookTreeView->setAccessibleDescription(
      tr("The saved sites in their folders. Enter connects to a site, F2 renames, Delete "
         "deletes."));
  SiteBookTreeView->setHeaderHidden(true);
  SiteBookTreeView->setRootIsDecorated(false);
  SiteBookTreeView->setIconSize(QSize(16, 16));
  // With no edit triggers, renaming starts only through editItem, from the Rename action or for a
  // new folder, and never from a click.
  SiteBookTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SiteBookTreeView->setItemDelegate(new TRenameDelegate(this));
  SiteBookTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
  // The viewport receives mouse presses and the tree itself receives key presses; eventFilter
  // tells them apart by the watched object.
  SiteBookTreeView->viewport()->installEventFilter(this);
  SiteBookTreeView->installEventFilter(this);
  setCentralWidget(SiteBookTreeView);

  SiteBookPopupMenu = new QMenu(this);
  SiteBookPopupMenu->setObjectName(QStringLiteral("SiteBookPopupMenu"));
  SiteBookPopupMenu->addAction(FileConnectAction);
  SiteBookPopupMenu->addSeparator();
  SiteBookPopupMenu->addActions({FileNewFolderAction, FileNewSiteAction});
  SiteBookPopupMenu->addSeparator();
  SiteBookPopupMenu->addActions({FileDeleteAction, FileRenameAction, FilePropertiesAction});
  SiteBookPopupMenu->addSeparator();
  SiteBookPopupMenu->addActions({ToolPingAction, ToolTelnetAction});

  StatusLabel = new TElidedLabel(this);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  StatusLabel->setAccessibleName(tr("Selected site"));
  StatusLabel->setAccessibleDescription(tr("The user and host of the selected site"));
  statusBar()->addWidget(StatusLabel, 1);
  statusBar()->setSizeGripEnabled(true);

  connect(SiteBookTreeView, &QTreeWidget::customContextMenuRequested, this,
          &TSiteBookForm::ShowPopupMenu);
  connect(SiteBookTreeView, &QTreeWidget::itemDoubleClicked, this,
          &TSiteBookForm::NodeDoubleClicked);
  connect(SiteBookTreeView, &QTreeWidget::currentItemChanged, this,
          &TSiteBookForm::SelectionChanged);
}

void TSiteBookForm::PlaceWindow(TWindowPlacement::TDefaultPlace defaultPlace) {
  TWindowPlacement::Adopt(this, std::move(defaultPlace), RegistryPaths::SiteBookKey(), m_store);
}

void TSiteBookForm::ApplyGlobalOptions() {
  ApplyOptionsFont(this);
}

TSiteBookNode* TSiteBookForm::RootNode() const {
  // The root is the single top-level item that LoadTree adds; before LoadTree, or after the
  // destructor clears the tree, this returns null.
  return static_cast<TSiteBookNode*>(SiteBookTreeView->topLevelItem(0));
}

void TSiteBookForm::LoadTree() {
  auto* root = TSiteBookNode::NewFolder(LoggedOnUserName());
  // Clearing ItemIsEditable keeps even a direct editItem call from renaming the root, in addition
  // to Rename being disabled for it.
  root->setFlags(root->flags() & ~Qt::ItemIsEditable);
  SiteBookTreeView->addTopLevelItem(root);
  const QString treePath = RegistryPaths::SiteBookTreeKey();
  QStringList names;
  {
    RegistryKey key(m_store);
    // The key is opened with create set, so a first start makes the tree key; its kind is written
    // as a folder every time.
    if (key.OpenKey(treePath, true)) {
      key.WriteString(QString(), kFolder);
      names = m_store.SubKeyNames(treePath);
      key.CloseKey();
    }
  }
  // Each subkey is loaded recursively. A key whose kind is missing or unknown is dropped without a
  // message.
  for (const QString& name : names) LoadKey(root, treePath, name);
  SortChildNodes(root);
  SiteBookTreeView->setCurrentItem(root);
  SiteBookTreeView->expandAll();
  UpdateNodeIcons();
}

void TSiteBookForm::LoadKey(TSiteBookNode* parent, const QString& parentPath, const QString& name) {
  // Store paths join names with backslashes, which is why RenameNode refuses names that contain
  // one.
  const QString path = parentPath + QLatin1Char('\\') + name;
  QString kind;
  {
    RegistryKey key(m_store);
    // A key that cannot be opened or has no kind value is skipped together with its whole subtree.
    if (!key.OpenKey(path, false) || !key.ReadString(QString(), kind)) return;
  }
  if (kind == kSite) {
    TSiteBookNode* node = TSiteBookNode::NewSite(name);
    parent->addChild(node);
    ReadSiteProperties(*node->Data.SiteRecord, path, m_store);
  } else if (kind == kFolder) {
    TSiteBookNode* node = TSiteBookNode::NewFolder(name);
    parent->addChild(node);
    for (const QString& child : m_store.SubKeyNames(path)) LoadKey(node, path, child);
    // Each folder is sorted once its children have loaded; LoadTree sorts the root the same way.
    SortChildNodes(node);
  }
}

// Breadth-first walk from top, with top itself included. A site passed as top yields just itself,
// and null yields an empty list.
std::vector<TSiteBookNode*> TSiteBookForm::SiteNodes(TSiteBookNode* top) const {
  std::vector<TSiteBookNode*> sites;
  QList<TSiteBookNode*> pending{top};
  while (!pending.isEmpty()) {
    TSiteBookNode* node = pending.takeFirst();
    if (node == nullptr) continue;
    if (node->IsSite()) sites.push_back(node);
    for (int i = 0; i < node->childCount(); ++i) pending << node->ChildNode(i);
  }
  return sites;
}

// A linear search over all sites on each call. An empty id never matches, so a record without an
// id cannot be found.
TSitePasswordKeeper::TSiteAt TSiteBookForm::FindSite(const QString& siteId) const {
  if (siteId.isEmpty()) return {};
  for (TSiteBookNode* node : SiteNodes(RootNode())) {
    if (node->Data.SiteRecord->SiteId == siteId)
      return {node->Data.SiteRecord.get(), SiteKeyPath(node), node->Name()};
  }
  return {};
}

// Maps a store path back to a node. It strips the root's path, then matches one name per level,
// ignoring case. Example: with root path R, the path R\Work\ftp goes to the root's child Work,
// then to its child ftp; any name with no match gives null.
TSiteBookNode* TSiteBookForm::NodeAtKeyPath(const QString& path) const {
  TSiteBookNode* node = RootNode();
  const QString rootPath = SiteKeyPath(node);
  if (path.compare(rootPath, Qt::CaseInsensitive) == 0) return node;
  if (!path.startsWith(rootPath + QLatin1Char('\\'), Qt::CaseInsensitive)) return nullptr;
  for (const QString& name : path.mid(rootPath.size() + 1).split(QLatin1Char('\\'))) {
    TSiteBookNode* next = nullptr;
    for (int i = 0; i < node->childCount() && next == nullptr; ++i) {
      if (node->ChildNode(i)->Name().compare(name, Qt::CaseInsensitive) == 0)
        next = node->ChildNode(i);
    }
    if (next == nullptr) return nullptr;
    node = next;
  }
  return node;
}

// The name of the value under the site book key that records that the plain-text notice was shown.
QString TSiteBookForm::KeyringNoticeValue() {
  return QStringLiteral("KeyringNoticeShown");
}

// SitesToMove filters the full list of sites. When none are left, no migration object is made and
// the start goes on without one.
void TSiteBookForm::MovePasswordsIntoKeyring() {
  std::vector<TPasswordMigration::TSiteAt> sites;
  for (TSiteBookNode* node : SiteNodes(RootNode()))
    sites.push_back({node->Data.SiteRecord.get(), SiteKeyPath(node)});
  sites = TPasswordMigration::SitesToMove(sites, m_store);
  if (sites.empty()) return;
  m_migration = std::make_unique<TPasswordMigration>(m_store);
  m_migration->Run(std::move(sites),
                   [this](const TPasswordMigration::TResult& result) { PasswordsMoved(result); });
  // Refreshes the actions so that Delete and Rename reflect the move now running.
  Actions->UpdateActions();
}

void TSiteBookForm::PasswordsMoved(const TPasswordMigration::TResult& result) {
  // Called from inside the move, which ends once this returns.
  m_migration.release()->deleteLater();
  Actions->UpdateActions();
  const QString key = RegistryPaths::SiteBookKey();
  // Nothing was left behind, either because everything moved or because there was nothing to move.
  if (result.Left == 0) {
    // A later refusal is news again.
    if (result.Moved > 0) m_store.DeleteValue(key, KeyringNoticeValue());
    return;
  }
  // The notice is shown once. A nonzero stored flag skips both the status text and the box, and
  // the flag is written before anything is shown.
  if (m_store.ReadInteger(key, KeyringNoticeValue()).value_or(0) != 0) return;
  m_store.WriteInteger(key, KeyringNoticeValue(), 1);
  const QString text =
      result.KeyringMissing
          ? tr("%Ln site passwords stay in the settings file as plain text: no keyring is "
               "available.",
               nullptr, result.Left)
          : tr("%Ln site passwords stay in the settings file as plain text: the keyring did not "
               "take them (%1).",
               nullptr, result.Left)
                .arg(result.Problem);
  StatusLabel->setText(text);
  // Not modal, so start goes on, but on top: a notice shown once must not open behind the
  // windows (a window shown without activation stays under them with some window managers).
  auto* box = new QMessageBox(QMessageBox::Information, tr("Site Passwords"),
                              text + QStringLiteral("\n\n") +
                                  tr("They move into the keyring at a later start when one is "
                                     "there. This notice is not shown again."),
                              QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("KeyringNotice"));
  // Plain text, so the keyring's reason shows exactly as written and is never read as markup.
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->show();
  box->raise();
  box->activateWindow();
}

// Forgets one id at a time by passing the rest of the list into the callback, so each request
// starts only after the previous one has answered. Example: for ids a, b and c, a is forgotten
// first, then b from a's callback, then c; an empty list ends the chain.
void TSiteBookForm::ForgetPasswords(QStringList siteIds) {
  if (siteIds.isEmpty()) return;
  const QString siteId = siteIds.takeFirst();
  m_passwords->Forget(siteId, [this, siteIds](const TSecretResult& result) {
    if (result.outcome != TSecretResult::TOutcome::Ok) {
      // The site is gone all the same; its entry stays behind in the keyring, unread.
      qWarning("site book: the keyring entry of a deleted site stays: %s",
               qPrintable(result.errorText));
      // Without a keyring, or with one that refuses, the others would only fail the same way.
      if (result.outcome != TSecretResult::TOutcome::Failed) return;
    }
    ForgetPasswords(siteIds);
  });
}

// Walks every item with a stack. Only folders look at the current item, so a selected folder shows
// as open and the one selected before shows closed again.
void TSiteBookForm::UpdateNodeIcons() {
  TShellIcons& icons = ShellIcons();
  TShellImageList& images = ShellImages();
  const QTreeWidgetItem* current = SiteBookTreeView->currentItem();
  QList<QTreeWidgetItem*> pending{SiteBookTreeView->invisibleRootItem()};
  while (!pending.isEmpty()) {
    QTreeWidgetItem* item = pending.takeLast();
    for (int i = 0; i < item->childCount(); ++i) pending << item->child(i);
    if (item == SiteBookTreeView->invisibleRootItem()) continue;
    auto* node = static_cast<TSiteBookNode*>(item);
    int index = icons.FolderIcon();
    if (node->IsRoot()) {
      index = icons.DesktopIcon();
    } else if (node->IsSite()) {
      index = icons.NetworkIcon();
    } else if (node == current) {
      index = icons.OpenFolderIcon();
    }
    node->setIcon(0, images.Icon(index));
  }
}

void TSiteBookForm::SelectionChanged() {
  // The status line shows user@host only for a site. Icons are refreshed on every move because the
  // open-folder icon follows the current item.
  const auto* node = static_cast<TSiteBookNode*>(SiteBookTreeView->currentItem());
  if (node != nullptr && node->IsSite()) {
    StatusLabel->setText(QStringLiteral("%1@%2").arg(node->Data.SiteRecord->UserName,
                                                     node->Data.SiteRecord->HostName));
  } else {
    StatusLabel->clear();
  }
  UpdateNodeIcons();
}

// A right-press highlight takes precedence over the selection; the null check lets the target
// tests run before CreateLayout has made the tree.
TSiteBookNode* TSiteBookForm::CommandTarget() const {
  if (m_highlighted != nullptr) return m_highlighted;
  if (SiteBookTreeView == nullptr) return nullptr;
  return static_cast<TSiteBookNode*>(SiteBookTreeView->currentItem());
}

bool TSiteBookForm::TargetIsSite() const {
  const TSiteBookNode* target = CommandTarget();
  return target != nullptr && target->IsSite();
}

bool TSiteBookForm::TargetIsFolder() const {
  const TSiteBookNode* target = CommandTarget();
  return target != nullptr && target->IsFolder();
}

bool TSiteBookForm::TargetIsNotRoot() const {
  const TSiteBookNode* target = CommandTarget();
  return target != nullptr && !target->IsRoot();
}

void TSiteBookForm::RightPressOn(TSiteBookNode* node) {
  RemoveHighlight();
  // A right press on empty space or on the current item leaves no highlight, since the selection
  // is already the target.
  if (node == nullptr || node == SiteBookTreeView->currentItem()) return;
  m_highlighted = node;
  const QPalette palette = SiteBookTreeView->palette();
  // lighter(160) gives a pale version of the highlight colour, so the mark looks different from a
  // real selection.
  node->setBackground(0, palette.color(QPalette::Highlight).lighter(160));
  Actions->UpdateActions();
}

void TSiteBookForm::RemoveHighlight() {
  if (m_highlighted == nullptr) return;
  m_highlighted->setBackground(0, QBrush());
  m_highlighted = nullptr;
  Actions->UpdateActions();
}

bool TSiteBookForm::eventFilter(QObject* watched, QEvent* event) {
  // A right press on an item is consumed so the current item does not move; the popup comes from
  // customContextMenuRequested instead.
  if (watched == SiteBookTreeView->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      auto* node =
          static_cast<TSiteBookNode*>(SiteBookTreeView->itemAt(mouse->position().toPoint()));
      RightPressOn(node);
      return node != nullptr;  // the selection stays where it was
    }
  }
  if (watched == SiteBookTreeView && event->type() == QEvent::KeyPress) {
    // While a name is edited the editor takes Del, so this is never an edit's Del.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete) {
      // Delete goes through the action list, the same way as the menu command, so the enable test
      // decides whether anything happens.
      Actions->Execute(FileDeleteAction);
      return true;
    }
    // The name editor lets Enter go on to the tree after committing: that one is not ours.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier. Masking it out lets both Enter keys count, while Shift,
    // Ctrl and similar combinations pass on to the tree.
    if (enter && SiteBookTreeView->hasFocus() &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      EnterPressed();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TSiteBookForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Leaving the window drops the right-press mark, except while the popup menu that the mark
  // serves is visible.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() &&
      !SiteBookPopupMenu->isVisible()) {
    RemoveHighlight();
  }
}

void TSiteBookForm::ShowPopupMenu(const QPoint& pos) {
  // No menu opens over empty space. UpdateActions runs first so the items match the highlighted
  // node; exec blocks until the menu closes.
  if (SiteBookTreeView->itemAt(pos) == nullptr) return;
  Actions->UpdateActions();
  SiteBookPopupMenu->exec(SiteBookTreeView->viewport()->mapToGlobal(pos));
  // After the chosen command's pending events have run.
  QTimer::singleShot(0, this, &TSiteBookForm::RemoveHighlight);
}

void TSiteBookForm::NodeDoubleClicked(QTreeWidgetItem*) {
  // Alt with a double click opens the properties instead of connecting.
  if (QApplication::keyboardModifiers() & Qt::AltModifier) {
    Actions->Execute(FilePropertiesAction);
  } else {
    Actions->Execute(FileConnectAction);
  }
}

void TSiteBookForm::EnterPressed() {
  auto* node = static_cast<TSiteBookNode*>(SiteBookTreeView->currentItem());
  if (node == nullptr) return;
  if (node->IsFolder()) {
    // Enter on a folder toggles it between open and closed.
    node->setExpanded(!node->isExpanded());
  } else {
    RemoveHighlight();  // the selected site, not one a right press left marked
    Actions->Execute(FileConnectAction);
  }
}

// The explorer is given the record pointer. A quick-connect record belongs to no node, so it is
// deleted here when no explorer can be made.
void TSiteBookForm::OpenRemoteExplorer(TSiteProperties* site) {
  TRemoteExplorer* explorer = RemoteExplorerFactory::CreateRemoteExplorer(this, site);
  if (explorer == nullptr) {
    if (site->QuickConnect) delete site;
    StatusLabel->setText(tr("Remote explorer windows are not available."));
    return;
  }
  explorer->Window()->show();
}

void TSiteBookForm::FileConnectActionExecute() {
  // Connect uses the target's record, so a right-pressed site connects even while another one is
  // selected.
  OpenRemoteExplorer(CommandTarget()->Data.SiteRecord.get());
}

void TSiteBookForm::FileQuickConnectActionExecute() {
  // A fresh record outside the tree. release hands it to OpenRemoteExplorer only when the dialog
  // closes with mrYes (Connect); any other result frees it here.
  auto site = std::make_unique<TSiteProperties>();
  site->QuickConnect = true;
  TSitePropertiesForm form(this, site.get());
  form.setWindowTitle(tr("Quick Connect"));
  form.PageControl->setCurrentWidget(form.LoginSheet);
  // Connect becomes the default button, so Enter in the dialog connects instead of just closing.
  form.OkButton->setDefault(false);
  form.ConnectButton->setDefault(true);
  form.NameEdit->setEnabled(false);
  form.HostNameEdit->setFocus();
  if (form.exec() == TSitePropertiesForm::mrYes) OpenRemoteExplorer(site.release());
}

void TSiteBookForm::FileNewFolderActionExecute() {
  TSiteBookNode* target = CommandTarget();
  const QString parentPath = SiteKeyPath(target);
  QString name;
  // Takes the first free numbered name. Example: with New Folder #1 and #2 taken, #3 is used.
  // Names are checked against the store, not the tree.
  for (int n = 1;; ++n) {
    name = tr("New Folder #%1").arg(n);
    if (!m_store.KeyExists(parentPath + QLatin1Char('\\') + name)) break;
  }
  RegistryKey key(m_store);
  // The key is written before the node exists, so a failure to open it leaves both the tree and
  // the store unchanged.
  if (!key.OpenKey(parentPath + QLatin1Char('\\') + name, true)) return;
  key.WriteString(QString(), kFolder);
  key.CloseKey();
  TSiteBookNode* node = TSiteBookNode::NewFolder(name);
  target->addChild(node);
  target->setExpanded(true);
  // The highlight is cleared before the selection moves to the new folder, so that folder is the
  // target while its name editor is open.
  RemoveHighlight();
  SiteBookTreeView->setCurrentItem(node);
  SiteBookTreeView->editItem(node);
}

void TSiteBookForm::FileNewSiteActionExecute() {
  TSiteBookNode* target = CommandTarget();
  auto site = std::make_unique<TSiteProperties>();
  TSitePropertiesForm form(this, site.get());
  form.setWindowTitle(tr("New Site"));
  form.LocationEdit->setText(SiteLocation(target));
  const QString parentPath = SiteKeyPath(target);
  // A name that is taken keeps the dialog open, so nothing typed is lost.
  form.OnCloseQuery = [this, &form, &parentPath] {
    const QString name = form.NameEdit->text();
    if (!m_store.KeyExists(parentPath + QLatin1Char('\\') + name)) return true;
    QMessageBox::critical(&form, tr("Site Book Create Error"),
                          tr("New name [%1] already exists! Use another name.").arg(name));
    form.PageControl->setCurrentWidget(form.GeneralSheet);
    form.NameEdit->selectAll();
    form.NameEdit->setFocus();
    return false;
  };
  // mrOk saves the site, and mrYes saves and then connects; any other result discards the record
  // together with the unique_ptr.
  const int result = form.exec();
  if (result != TSitePropertiesForm::mrOk && result != TSitePropertiesForm::mrYes) return;
  const QString name = form.NameEdit->text();
  // The parent folder's key may have gone while the dialog was open.
  if (!m_store.KeyExists(parentPath)) {
    QMessageBox::critical(this, tr("Site Book Create Error"),
                          tr("Cannot open key for [%1].").arg(target->Name()));
    return;
  }
  const QString path = parentPath + QLatin1Char('\\') + name;
  if (m_store.KeyExists(path)) return;  // refused while the dialog was open
  {
    RegistryKey key(m_store);
    if (!key.OpenKey(path, true)) return;
    key.WriteString(QString(), kSite);
  }
  TSiteBookNode* node = TSiteBookNode::NewSite(name);
  // Ownership of the record moves into the node only here, after the key has been written.
  node->SetSiteRecord(std::move(site));
  target->addChild(node);
  target->setExpanded(true);
  // The password is saved under the new node's path and name once the node is in the tree.
  m_keeper->Save(*node->Data.SiteRecord, SiteKeyPath(node), name, form.PasswordToKeep());
  SiteBookTreeView->setCurrentItem(node);
  RemoveHighlight();
  UpdateNodeIcons();
  // The new node is now current and not highlighted, so it is the command target that Connect acts
  // on.
  if (result == TSitePropertiesForm::mrYes) Actions->Execute(FileConnectAction);
}

void TSiteBookForm::FileDeleteActionExecute() {
  TSiteBookNode* target = CommandTarget();
  QString question = tr("Are you sure to delete [%1]?").arg(target->Name());
  // A whole folder goes with one key press: say what it holds, and make No the default.
  const QString contents = ContentsText(target);
  if (!contents.isEmpty()) question += QStringLiteral("\n\n") + contents;
  if (QMessageBox::question(
          this, tr("Site Book Delete Confirm"), question, QMessageBox::Yes | QMessageBox::No,
          contents.isEmpty() ? QMessageBox::Yes : QMessageBox::No) != QMessageBox::Yes) {
    return;
  }
  // The ids name the keyring entries; read before the keys go.
  QStringList siteIds;
  // Both the id stored in the key and the one in the record are collected, without duplicates,
  // since the two can differ.
  for (const TSiteBookNode* site : SiteNodes(target)) {
    const QString stored =
        m_store.ReadString(SiteKeyPath(site), QStringLiteral("SiteId")).value_or(QString());
    for (const QString& id : {stored, site->Data.SiteRecord->SiteId}) {
      if (!id.isEmpty() && !siteIds.contains(id)) siteIds << id;
    }
  }
  // The highlight or the selection may have moved while the question was open.
  if (!m_store.DeleteKey(SiteKeyPath(target))) {
    QMessageBox::critical(this, tr("Site Book Delete Error"),
                          tr("Cannot delete [%1].").arg(target->Name()));
    return;
  }
  // The pointer is cleared before the delete; deleting a QTreeWidgetItem also removes it and its
  // children from the tree.
  if (m_highlighted == target) m_highlighted = nullptr;
  delete target;
  UpdateNodeIcons();
  Actions->UpdateActions();
  // Keyring entries are removed last, after the store keys, so a keyring failure never keeps a
  // site alive.
  ForgetPasswords(siteIds);
}

void TSiteBookForm::FileRenameActionExecute() {
  // editItem opens the editor even though edit triggers are off; TRenameDelegate then hands the
  // typed name to RenameNode.
  SiteBookTreeView->editItem(CommandTarget());
}

bool TSiteBookForm::RenameNode(TSiteBookNode* node, const QString& newName) {
  const QString oldName = node->Name();
  if (newName == oldName) return true;  // edit confirmed without a change
  const QString caption = tr("Site Book Rename Error");
  QString problem;
  // A name made only of whitespace counts as blank.
  if (newName.trimmed().isEmpty() || !RegistryStore::IsValidKeyName(newName, &problem)) {
    QMessageBox::warning(this, caption,
                         tr("Cannot rename from [%1] to [%2]: a name must not be "
                            "blank nor contain a backslash.")
                             .arg(oldName, newName));
    return false;
  }
  const QString parentPath = SiteKeyPath(node->ParentNode());
  if (!m_store.KeyExists(parentPath)) {
    QMessageBox::warning(this, caption,
                         tr("Cannot rename from [%1] to [%2].").arg(oldName, newName));
    return false;
  }
  if (m_store.KeyExists(parentPath + QLatin1Char('\\') + newName)) {
    QMessageBox::warning(this, caption, tr("New name [%1] already exists.").arg(newName));
    return false;
  }
  // The store key moves first, and the node's text changes only after that succeeds, so a failure
  // leaves both with the old name.
  if (!m_store.MoveKey(parentPath + QLatin1Char('\\') + oldName,
                       parentPath + QLatin1Char('\\') + newName)) {
    QMessageBox::warning(this, caption,
                         tr("Cannot rename from [%1] to [%2].").arg(oldName, newName));
    return false;
  }
  node->setText(0, newName);
  return true;
}

void TSiteBookForm::FilePropertiesActionExecute() {
  TSiteBookNode* target = CommandTarget();
  // The form is given the node's own record; the name is fixed here because renaming goes through
  // the tree.
  TSiteProperties* site = target->Data.SiteRecord.get();
  TSitePropertiesForm form(this, site);
  form.NameEdit->setText(target->Name());
  form.NameEdit->setEnabled(false);
  form.LocationEdit->setText(SiteLocation(target));
  form.PageControl->setCurrentWidget(form.LoginSheet);
  form.HostNameEdit->setFocus();
  const int result = form.exec();
  if (result != TSitePropertiesForm::mrOk && result != TSitePropertiesForm::mrYes) return;
  // Saved only on OK or Connect. SelectionChanged then refreshes the status line in case the user
  // or host changed.
  m_keeper->Save(*site, SiteKeyPath(target), target->Name(), form.PasswordToKeep());
  SelectionChanged();
  if (result == TSitePropertiesForm::mrYes) Actions->Execute(FileConnectAction);
}

void TSiteBookForm::ToolPingActionExecute() {
  // The target's host name is the only argument passed to the configured ping program, which runs
  // in a terminal.
  DesktopServices::RunInTerminal(GlobalOptions().PingApp,
                                 {CommandTarget()->Data.SiteRecord->HostName});
}

void TSiteBookForm::ToolTelnetActionExecute() {
  DesktopServices::RunInTerminal(GlobalOptions().TelnetApp,
                                 {CommandTarget()->Data.SiteRecord->HostName});
}
