/*
 * Runs a two-pane local file browser window: a folder tree with a path box on the left, a file
 * list on the right, and three status panels below. Making a tree node current drives the rest:
 * TreeCurrentChanged points the file list at that folder and resets the selection counters, and
 * each time the list's contents change FillComplete recounts the folder and caches file sizes in
 * m_sizes, which UpdateSelectionStatus then sums for the selection. A pairing object links this
 * window to the current remote explorer for compare and synchronized browsing, and the global
 * explorer link exposes a few callbacks to other windows. State is read from the registry store
 * during construction and written back during destruction.
 */
#include "ui/local/LocalExplorerForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/common/CountText.h"
#include "core/common/PathHelpers.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryKey.h"
#include "core/settings/RegistryPaths.h"
#include "ui/local/LocalCopyProgress.h"
#include "ui/local/LocalExpActions.h"
#include "ui/local/LocalFileListView.h"
#include "ui/local/LocalFolderGonePanel.h"
#include "ui/local/LocalFolderTreeModel.h"
#include "ui/local/LocalItemDelegate.h"
#include "ui/local/LocalPairSide.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/CompareLegend.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/FolderTreeViewBase.h"
#include "ui/widgets/LocalExplorerLink.h"
#include "ui/widgets/OLEDropTarget.h"
#include "ui/widgets/PaneTitleBar.h"
#include "ui/widgets/RemoteExpList.h"
#include "ui/widgets/RemoteExplorer.h"

namespace {

// Initial folder pane width in pixels, set next to 290 for the file pane; a saved width read in
// LoadState replaces it.
constexpr int kDefaultFolderPaneWidth = 170;

}  // namespace

// Order matters: CreateLayout builds the widgets that the following calls use, Pairing exists
// before LoadState navigates (which runs TreeCurrentChanged), and UpdateActions runs last so
// action states match the loaded folder.
TLocalExplorerForm::TLocalExplorerForm(RegistryStore& store, QWidget* parent)
    : QMainWindow(parent), m_store(store) {
  setObjectName(QStringLiteral("LocalExplorerForm"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing only hides it
  setWindowTitle(tr("Local Explorer"));
  setProperty("HelpContext", 1003);
  resize(460, 350);
  Commands = new TLocalExpActions(this);
  Actions = new TActionList(this);
  CreateLayout();
  CreateCommands();
  CreatePairing();
  CreateDropTargets();
  ApplyGlobalOptions();
  LoadState();
  Actions->UpdateActions();
  // Other windows reach this one only through these callbacks; the destructor resets the link so
  // they no longer refer to this window.
  LocalExplorerLink().DownloadFolder = [this] { return SelectedFolderPath(); };
  LocalExplorerLink().SetRemoteDropMode = [this](bool on) { SetRemoteDropMode(on); };
  LocalExplorerLink().FolderChanged = [this](const QString& folder) {
    // Sizes and times of files that grew since they were listed are read again.
    if (QDir::cleanPath(folder) == QDir::cleanPath(FileList->Folder())) FileList->Refresh();
  };
}

// Unregisters the pair side while m_pairSide is still alive, since the unique_ptr member is
// destroyed only after this body; SaveState runs while every widget still exists.
TLocalExplorerForm::~TLocalExplorerForm() {
  Pairing->Unregister(m_pairSide.get());
  LocalExplorerLink() = TLocalExplorerLink();
  FolderTreeDropTarget->SetEnabled(false);
  FileListDropTarget->SetEnabled(false);
  SaveState();
}

void TLocalExplorerForm::CreateLayout() {
  auto* menus = new QMenuBar(this);
  Commands->FillMenuBar(menus);
  setMenuBar(menus);
  auto* toolBar = new QToolBar(tr("Tool Bar"), this);
  toolBar->setObjectName(QStringLiteral("ToolBar"));
  toolBar->setAccessibleName(tr("Tool Bar"));
  toolBar->setMovable(false);
  toolBar->setIconSize(QSize(16, 16));
  Commands->FillToolBar(toolBar);
  addToolBar(toolBar);

  FolderPanel = new QWidget(this);
  auto* folderLayout = new QVBoxLayout(FolderPanel);
  folderLayout->setContentsMargins(0, 0, 0, 0);
  folderLayout->setSpacing(2);
  FolderTitle = new TPaneTitleBar(tr("  Folders"), FolderPanel);
  FolderTitle->setObjectName(QStringLiteral("FolderTitle"));
  PathCombo = new QComboBox(FolderPanel);
  PathCombo->setObjectName(QStringLiteral("PathCombo"));
  PathCombo->setAccessibleName(tr("Path"));
  PathCombo->setAccessibleDescription(
      tr("The selected folder's path; type a folder or file and press Enter to go there"));
  PathCombo->setEditable(true);
  PathCombo->lineEdit()->setAccessibleName(tr("Path"));
  // Typed text is never added as an item; EnterTypedPath acts on it instead.
  PathCombo->setInsertPolicy(QComboBox::NoInsert);
  PathCombo->setMaxVisibleItems(10);
  // Ignored horizontally so a long path cannot widen the folder pane.
  PathCombo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  FolderTree = new TLocalFolderTreeModel(this);
  FolderTreeView = new TFolderTreeViewBase(FolderPanel);
  FolderTreeView->setObjectName(QStringLiteral("FolderTreeView"));
  FolderTreeView->setAccessibleName(tr("Folders"));
  FolderTreeView->setAccessibleDescription(tr("The home folder, the file system and the volumes"));
  FolderTreeView->setModel(FolderTree);
  FolderTreeView->setHeaderHidden(true);
  FolderTreeView->setEditTriggers(QAbstractItemView::EditKeyPressed);
  FolderTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
  FolderTreeView->setDragEnabled(true);
  FolderTreeView->setAcceptDrops(true);
  FolderTreeView->setDropIndicatorShown(true);
  FolderTreeView->setDragDropMode(QAbstractItemView::DragDrop);
  FolderTreeView->setDefaultDropAction(Qt::CopyAction);
  // The delegate draws a highlight on a right-clicked node that is not the current one;
  // CommandTarget prefers that node over the current one.
  m_treeDelegate = new TLocalItemDelegate(
      [this](const QModelIndex& index) { return FolderTree->PathOf(index); }, this);
  FolderTreeView->setItemDelegate(m_treeDelegate);
  connect(m_treeDelegate, &TLocalItemDelegate::Changed, this,
          [this] { FolderTreeView->viewport()->update(); });
  folderLayout->addWidget(FolderTitle);
  folderLayout->addWidget(PathCombo);
  folderLayout->addWidget(FolderTreeView, 1);

  auto* filePanel = new QWidget(this);
  auto* fileLayout = new QVBoxLayout(filePanel);
  fileLayout->setContentsMargins(0, 0, 0, 0);
  fileLayout->setSpacing(2);
  FileTitle = new TPaneTitleBar(tr("  Files"), filePanel);
  FileTitle->setObjectName(QStringLiteral("FileTitle"));
  FileList = new TLocalFileListView(filePanel);
  FileList->setObjectName(QStringLiteral("FileList"));
  // Shares the file pane's stretch slot with FileList; ShowFolderGone shows exactly one of the
  // two.
  FolderGone = new TLocalFolderGonePanel(filePanel);
  FolderGone->hide();
  fileLayout->addWidget(FileTitle);
  CompareLegend = new TCompareLegend(true, filePanel);
  CompareLegend->hide();
  fileLayout->addWidget(CompareLegend);
  fileLayout->addWidget(FileList, 1);
  fileLayout->addWidget(FolderGone, 1);

  Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setObjectName(QStringLiteral("Splitter"));
  Splitter->addWidget(FolderPanel);
  Splitter->addWidget(filePanel);
  // Extra window width goes to the file pane, not the folder pane.
  Splitter->setStretchFactor(1, 1);
  Splitter->setChildrenCollapsible(false);
  Splitter->setSizes({kDefaultFolderPaneWidth, 290});
  setCentralWidget(Splitter);

  StatusPanel1 = new TElidedLabel(this);
  StatusPanel2 = new TElidedLabel(this);
  StatusPanel3 = new TElidedLabel(this);
  // Each width is both the panel's starting size and its stretch factor, so spare space is shared
  // 200:120:200; the minimum is half the width.
  const QList<std::pair<TElidedLabel*, int>> panels{
      {StatusPanel1, 200}, {StatusPanel2, 120}, {StatusPanel3, 200}};
  for (const auto& [panel, width] : panels) {
    panel->setMinimumWidth(width / 2);
    panel->resize(width, panel->height());
    statusBar()->addWidget(panel, width);
  }
  StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
  StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
  StatusPanel3->setObjectName(QStringLiteral("StatusPanel3"));
  StatusPanel1->setAccessibleName(tr("Folder contents"));
  StatusPanel2->setAccessibleName(tr("Free space"));
  StatusPanel3->setAccessibleName(tr("Selection"));
  FolderPanel->setAccessibleName(tr("Folder pane"));
  filePanel->setAccessibleName(tr("File pane"));

  // These widgets report focus and key events to eventFilter, which tracks the active pane and
  // maps Delete, Backspace and Enter to commands.
  for (QWidget* widget : {static_cast<QWidget*>(FolderTreeView), static_cast<QWidget*>(PathCombo),
                          static_cast<QWidget*>(FileList->IconView()),
                          static_cast<QWidget*>(FileList->DetailsView())}) {
    widget->installEventFilter(this);
  }
  // Mouse presses land on the viewport, not the view, so the right-click highlight needs its own
  // filter here.
  FolderTreeView->viewport()->installEventFilter(this);
  connect(FolderTitle, &TPaneTitleBar::Pressed, this, [this] { FolderTreeView->setFocus(); });
  connect(FileTitle, &TPaneTitleBar::Pressed, this, [this] { FileList->View()->setFocus(); });
  connect(FileTitle, &TPaneTitleBar::DoubleClicked, this,
          [this] { Actions->Execute(Commands->FileFilteringAction); });
  connect(FolderTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { TreeCurrentChanged(current); });
  connect(FolderTreeView, &QWidget::customContextMenuRequested, this,
          &TLocalExplorerForm::ShowTreePopup);
  connect(FolderTree, &TLocalFolderTreeModel::RenameFailed, this, [this](const QString& text) {
    // Deferred to the event loop so the message box does not open inside the model's rename
    // handling.
    QTimer::singleShot(0, this,
                       [this, text] { QMessageBox::warning(this, tr("Local Explorer"), text); });
  });
  // Connected before the pairing's handler in CreatePairing, so the counts are updated before the
  // pairing hears of the change.
  connect(FileList, &TLocalFileListView::ContentsChanged, this, &TLocalExplorerForm::FillComplete);
  connect(FolderTree, &TLocalFolderTreeModel::ShownFolderGone, this,
          [this] { ShowFolderGone(true); });
  connect(FolderTree, &TLocalFolderTreeModel::ShownFolderBack, this, [this] {
    // A fresh model: the old one may still hold what the folder had before it went.
    FileList->Refresh();
    ShowFolderGone(false);
  });
  connect(FolderGone, &TLocalFolderGonePanel::GoTo, this, [this](const QString& path) {
    if (NavigateTo(path)) FileList->View()->setFocus();
  });
  // One factory serves both the tree and the list; the flag tells a move from a copy.
  const auto progressFor = [this](bool move) { return TLocalCopyProgress::For(this, move); };
  FolderTree->ProgressFor = progressFor;
  FileList->SetProgressFor(progressFor);
  // Reported once the drop has ended, not inside it.
  connect(FolderTree, &TLocalFolderTreeModel::DropFailed, this, &TLocalExplorerForm::ShowErrors,
          Qt::QueuedConnection);
  connect(FileList, &TLocalFileListView::DropFailed, this, &TLocalExplorerForm::ShowErrors,
          Qt::QueuedConnection);
  connect(FileList, &TLocalFileListView::SelectionChanged, this,
          &TLocalExplorerForm::UpdateSelectionStatus);
  connect(FileList, &TLocalFileListView::ItemActivated, this, &TLocalExplorerForm::ItemActivated);
  connect(FileList, &TLocalFileListView::ContextMenuRequested, this,
          [this](const QPoint& globalPos, bool) { ShowListPopup(globalPos); });
  connect(PathCombo, &QComboBox::activated, this, [this](int index) {
    // Items added for a non-file-system node carry empty data, so choosing one only moves the
    // focus.
    const QString path = PathCombo->itemData(index).toString();
    if (!path.isEmpty()) NavigateTo(path);
    FileList->View()->setFocus();
  });
  // Return reaches the combo box, which has the focus, and the combo box hands it to its edit
  // field without passing any event filter: the edit field's own signal is the one to follow.
  connect(PathCombo->lineEdit(), &QLineEdit::returnPressed, this,
          &TLocalExplorerForm::EnterTypedPath);
}

// Uses the placement saved under the explorer's key, or defaultPlace when none applies.
void TLocalExplorerForm::PlaceWindow(TWindowPlacement::TDefaultPlace defaultPlace) {
  TWindowPlacement::Adopt(this, std::move(defaultPlace), RegistryPaths::LocalExplorerKey(),
                          m_store);
}

// The font is applied first, so the titles' bold fonts follow the window's face and size; bar
// colors follow the pane that is active now.
void TLocalExplorerForm::ApplyGlobalOptions() {
  ApplyOptionsFont(this);
  for (TPaneTitleBar* title : {FolderTitle, FileTitle}) {
    QFont bold;  // only the weight is the title's own: face and size follow the window
    bold.setBold(true);
    title->setFont(bold);
  }
  const TGlobalOptions& options = GlobalOptions();
  FolderTitle->SetBarColor(ActivePane == apFolders ? options.ActiveBarColor
                                                   : options.InactiveBarColor);
  FileTitle->SetBarColor(ActivePane == apFiles ? options.ActiveBarColor : options.InactiveBarColor);
}

// Called from eventFilter on focus-in; the active pane's title bar gets the active color and the
// other gets the inactive one.
void TLocalExplorerForm::SetActivePane(TActivePane pane) {
  ActivePane = pane;
  const TGlobalOptions& options = GlobalOptions();
  FolderTitle->SetBarColor(pane == apFolders ? options.ActiveBarColor : options.InactiveBarColor);
  FileTitle->SetBarColor(pane == apFiles ? options.ActiveBarColor : options.InactiveBarColor);
}

// Empty or non-file-system text when no file system folder is current; used for the download
// folder, free space and the saved path.
QString TLocalExplorerForm::SelectedFolderPath() const {
  return FolderTree->PathOf(FolderTreeView->currentIndex());
}

bool TLocalExplorerForm::NavigateTo(const QString& path) {
  // An invalid index means the tree has no node for the path: nothing changes and false is
  // returned.
  const QModelIndex index = FolderTree->FindPath(path);
  if (!index.isValid()) return false;
  // Ancestors are expanded first so the row exists on screen for scrollTo.
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) {
    FolderTreeView->expand(up);
  }
  // Making the index current fires currentChanged, which runs TreeCurrentChanged.
  FolderTreeView->setCurrentIndex(index);
  FolderTreeView->scrollTo(index);
  return true;
}

QModelIndex TLocalExplorerForm::CommandTarget() const {
  const QModelIndex highlight = m_treeDelegate->Highlight();
  return highlight.isValid() ? highlight : FolderTreeView->currentIndex();
}

void TLocalExplorerForm::ClearTargetHighlight() {
  m_treeDelegate->SetHighlight(QModelIndex());
}

void TLocalExplorerForm::TreeCurrentChanged(const QModelIndex& current) {
  ClearTargetHighlight();
  // EnterTypedPath sets m_typedFile only after NavigateTo returns, so this clear drops only a
  // pending file from an earlier navigation.
  m_typedFile.clear();
  TLocalFolderNode* node = FolderTree->NodeOf(current);
  const QString text = current.isValid() ? node->Text : QString();
  FolderTitle->setText(tr("  Folders [%1]").arg(text));
  FolderTitle->setToolTip(node->IsFileSystem() ? node->Path : text);
  FillPathCombo(node->IsFileSystem() ? node->Path : text);
  // The selected folder shows its folders in the tree at once.
  if (FolderTree->canFetchMore(current)) FolderTree->fetchMore(current);
  // Fill start: the selection counters start again.
  SelectedFolderCount = 0;
  SelectedFileCount = 0;
  SelectedBytes = 0;
  // Emptied so selection sums cannot use sizes from the previous folder before FillComplete
  // refills the cache.
  m_sizes.clear();
  // The shown path is set before the list moves and before ShownFolderMissing is asked, so both
  // refer to the new folder.
  FolderTree->SetShownPath(node->Path);
  FileList->SetFolder(node->Path);
  ShowFolderGone(FolderTree->ShownFolderMissing());
  // Folder changed.
  const QString shown = node->IsFileSystem() ? node->Path : text;
  FileTitle->setText(tr("  Files [%1][%2]").arg(shown, FileList->Filter()));
  FileTitle->setToolTip(shown);
  setWindowTitle(tr("Local Explorer [%1]").arg(shown));
  // Runs now as well as on ContentsChanged, so the status panels change at once even before the
  // list reports new contents.
  FillComplete();
  if (Pairing != nullptr) Pairing->FolderShown(m_pairSide.get());
}

// m_pairSide is owned here by the unique_ptr while Pairing is a child of the window. CurrentRemote
// gives the current remote explorer's side, or null when there is none.
void TLocalExplorerForm::CreatePairing() {
  m_pairSide = std::make_unique<TLocalPairSide>(this);
  Pairing = new TExplorerPairing(m_pairSide.get(), this);
  Pairing->CurrentRemote = []() -> TPairedExplorer* {
    TRemoteExplorer* remote = RemoteExpList().Current();
    return remote != nullptr ? remote->PairSide() : nullptr;
  };
  LocalExplorerLink().Pairing = Pairing;
  connect(FileList, &TLocalFileListView::ContentsChanged, this,
          [this] { Pairing->ContentsChanged(m_pairSide.get()); });
  // The first lambda toggles the mode for this side; the second reports the checked state shown on
  // the action.
  Actions->Add(
      Commands->ViewCompareAction, {},
      [this] { Pairing->SetCompare(m_pairSide.get(), !Pairing->Comparing()); },
      [this] { return Pairing->Comparing(); });
  Actions->Add(
      Commands->ViewSyncBrowseAction, {},
      [this] { Pairing->SetSyncBrowse(m_pairSide.get(), !Pairing->SyncBrowsing()); },
      [this] { return Pairing->SyncBrowsing(); });
}

void TLocalExplorerForm::ShowFolderGone(bool gone) {
  // Read before the list is hidden, since hiding it moves the focus elsewhere.
  const bool listFocused = FileList->View()->hasFocus();
  if (gone) FolderGone->ShowFor(SelectedFolderPath());
  FileList->setVisible(!gone);
  FolderGone->setVisible(gone);
  // Keeps the keyboard focus in the file pane by handing it to the panel's button.
  if (gone && listFocused) FolderGone->GoButton()->setFocus();
  FillComplete();
}

void TLocalExplorerForm::FillPathCombo(const QString& path) {
  // Blocked so clearing and refilling do not emit the combo's change signals.
  const QSignalBlocker block(PathCombo);
  PathCombo->clear();
  if (path.startsWith(QLatin1Char('/'))) {
    // The folder and its ancestors, then the places.
    QStringList chain;
    // For "/home/u/docs" the items are "/home/u/docs", "/home/u", "/home", "/";
    // QFileInfo("/").path() stays "/", so the loop ends there, and the size check stops it after
    // 65 entries.
    for (QString p = path;; p = QFileInfo(p).path()) {
      chain << p;
      if (p == QLatin1String("/") || chain.size() > 64) break;
    }
    for (const QString& p : chain) PathCombo->addItem(QDir::toNativeSeparators(p), p);
  } else {
    PathCombo->addItem(path, QString());
  }
  // Adds a home entry when the path is not under home, or is "/" when home itself is "/".
  if (!path.startsWith(QDir::homePath()) || path == QLatin1String("/")) {
    PathCombo->addItem(QDir::toNativeSeparators(QDir::homePath()), QDir::homePath());
  }
  PathCombo->setCurrentIndex(0);
}

// Tries the pending typed file first, since the list may only now contain it. Clears all three
// panels for a non-file-system node or a vanished folder; otherwise counts folders and files,
// totals sizes and caches them for UpdateSelectionStatus.
void TLocalExplorerForm::FillComplete() {
  SelectTypedFile();
  const QModelIndex folder = FolderTreeView->currentIndex();
  if (!folder.isValid() || !FolderTree->NodeOf(folder)->IsFileSystem() ||
      FolderTree->ShownFolderMissing()) {
    StatusPanel1->clear();
    StatusPanel2->clear();
    StatusPanel3->clear();
    return;
  }
  int folders = 0;
  int files = 0;
  qint64 total = 0;
  m_sizes.clear();
  QFileSystemModel* model = FileList->Model();
  for (const QModelIndex& item : FileList->Items()) {
    if (model->isDir(item)) {
      ++folders;
      continue;
    }
    ++files;
    const qint64 size = model->size(item);
    // Only positive sizes are cached; a missing entry reads as zero later.
    if (size > 0) {
      total += size;
      m_sizes.insert(model->filePath(item), size);
    }
  }
  StatusPanel1->setText(
      tr("%1, %2").arg(FoldersAndFilesText(folders, files), FormatFileSize(total)));
  StatusPanel2->setText(DriveFreeSpaceText(SelectedFolderPath()));
  StatusPanel3->clear();
  UpdateSelectionStatus();
}

// For a non-file-system node it returns without touching the panel, which FillComplete has already
// cleared.
void TLocalExplorerForm::UpdateSelectionStatus() {
  const QModelIndex folder = FolderTreeView->currentIndex();
  if (!folder.isValid() || !FolderTree->NodeOf(folder)->IsFileSystem()) return;
  const QModelIndexList selected = FileList->SelectedItems();
  SelectedFolderCount = 0;
  SelectedFileCount = 0;
  SelectedBytes = 0;
  if (selected.isEmpty()) {
    StatusPanel3->clear();
    return;
  }
  for (const QModelIndex& item : selected) {
    if (FileList->IsFolder(item)) {
      ++SelectedFolderCount;
    } else {
      ++SelectedFileCount;
      // Sizes come from the cache, not the model: selecting files of 10, 0 and 5 bytes plus two
      // folders shows two folders, three files and 15 bytes.
      SelectedBytes += m_sizes.value(FileList->PathOf(item), 0);
    }
  }
  StatusPanel3->setText(tr("%1 selected, %2")
                            .arg(FoldersAndFilesText(SelectedFolderCount, SelectedFileCount),
                                 FormatFileSize(SelectedBytes)));
}

void TLocalExplorerForm::ItemActivated(const QModelIndex& index) {
  if (!index.isValid()) return;
  if (FileList->IsFolder(index)) {
    NavigateTo(FileList->PathOf(index));
  } else {
    // The file is made the only selection so the open command acts on it alone.
    FileList->SelectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Actions->Execute(Commands->FileOpenAction);
  }
}

void TLocalExplorerForm::ShowTreePopup(const QPoint& requested) {
  QPoint pos = requested;
  // The requested point is in viewport coordinates, as indexAt and visualRect expect.
  QModelIndex index = FolderTreeView->indexAt(pos);
  if (!index.isValid() && QGuiApplication::mouseButtons() == Qt::NoButton) {
    // The menu key: the menu of the selected node, beside it.
    index = FolderTreeView->currentIndex();
    pos = FolderTreeView->visualRect(index).center();
  }
  if (!index.isValid()) return;
  // Stored in window coordinates and clamped to non-negative values for the commands that read
  // ContextPoint.
  ContextPoint = mapFromGlobal(FolderTreeView->viewport()->mapToGlobal(pos));
  ContextPoint.setX(std::max(0, ContextPoint.x()));
  ContextPoint.setY(std::max(0, ContextPoint.y()));
  Actions->UpdateActions();
  // exec blocks until the menu closes and any chosen command has been triggered.
  Commands->FolderTreePopupMenu->exec(FolderTreeView->viewport()->mapToGlobal(pos));
  // The chosen command has run; the highlight goes once the events it caused are handled.
  QTimer::singleShot(0, this, [this] { ClearTargetHighlight(); });
}

void TLocalExplorerForm::ShowListPopup(const QPoint& globalPos) {
  ContextPoint = mapFromGlobal(globalPos);
  ContextPoint.setX(std::max(0, ContextPoint.x()));
  ContextPoint.setY(std::max(0, ContextPoint.y()));
  Actions->UpdateActions();
  // The first menu is used when items are selected, the second when none are.
  QMenu* menu = FileList->SelectedItems().isEmpty() ? Commands->FileListPopupMenu2
                                                    : Commands->FileListPopupMenu1;
  menu->exec(globalPos);
}

// For a shown folder "/home/u" and typed "docs/a.txt" the path becomes "/home/u/docs/a.txt": the
// window goes to "/home/u/docs" and selects a.txt at once or, if the list is not yet filled, when
// FillComplete next runs.
void TLocalExplorerForm::EnterTypedPath() {
  const QString typed = PathCombo->currentText().trimmed();
  if (typed.isEmpty()) return;
  QString path = QDir::fromNativeSeparators(typed);
  // "~" and "~/..." are the home folder, as in a shell; "~name" is a name like any other.
  if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
    path = QDir::homePath() + path.mid(1);
  // A relative path starts at the folder shown, not at the process's working folder.
  if (QDir::isRelativePath(path)) {
    const QString shown = SelectedFolderPath();
    path = QDir(shown.isEmpty() ? QDir::homePath() : shown).absoluteFilePath(path);
  }
  const QFileInfo info(QDir::cleanPath(path));
  const auto refuse = [this](const QString& text) {
    QMessageBox::warning(this, tr("Local Explorer"), text);
  };
  if (!info.exists()) {
    refuse(tr("\"%1\" does not exist.").arg(typed));
    return;
  }
  // A file: its folder, with the file selected.
  const bool file = info.isFile();
  // Refuses anything that exists but is neither a folder nor a regular file.
  if (!info.isDir() && !file) {
    refuse(tr("\"%1\" is not a folder.").arg(typed));
    return;
  }
  const QString folder = file ? info.absolutePath() : info.absoluteFilePath();
  // Fails when the tree has no node for the folder, even though it exists on disk.
  if (!NavigateTo(folder)) {
    refuse(tr("Cannot open the folder \"%1\".").arg(folder));
    return;
  }
  m_typedFile = file ? info.absoluteFilePath() : QString();
  SelectTypedFile();
  FileList->View()->setFocus();
}

void TLocalExplorerForm::SelectTypedFile() {
  if (m_typedFile.isEmpty()) return;
  const QModelIndex item = FileList->ItemOfPath(m_typedFile);
  // The path stays pending, and FillComplete tries again on each content change.
  if (!item.isValid()) return;  // once the list has it
  m_typedFile.clear();
  FileList->SelectionModel()->setCurrentIndex(
      item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  FileList->View()->scrollTo(item);
}

void TLocalExplorerForm::ShowErrors(const QStringList& errors) {
  if (errors.isEmpty()) return;
  // One error per line in a single box.
  QMessageBox::warning(this, tr("Local Explorer"), errors.join(QLatin1Char('\n')));
}

bool TLocalExplorerForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      // Focus on either the path box or the tree makes the folder pane active.
      if (watched == FolderTreeView || watched == PathCombo) {
        SetActivePane(apFolders);
      } else if (FileList->IsView(watched)) {
        SetActivePane(apFiles);
      }
      break;
    case QEvent::FocusOut:
      // A pop-up menu takes the focus for the command that acts on the highlight.
      if (watched == FolderTreeView &&
          static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        ClearTargetHighlight();
      }
      break;
    case QEvent::MouseButtonPress:
      if (watched == FolderTreeView->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
          const QModelIndex index = FolderTreeView->indexAt(mouse->position().toPoint());
          // The current node needs no highlight, since it is already the command target.
          m_treeDelegate->SetHighlight(
              index.isValid() && index != FolderTreeView->currentIndex() ? index : QModelIndex());
          FolderTreeView->setFocus(Qt::MouseFocusReason);
          // Consuming the press keeps the tree's selection and current node unchanged.
          return true;  // the selection stays where it is
        }
      }
      break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Modified keys and keys during an in-place rename are left to the views.
      if (key->modifiers() != Qt::NoModifier) break;
      const bool list = FileList->IsView(watched);
      if (!list && watched != FolderTreeView) break;
      if (list && ListEditing()) break;
      if (!list && TreeEditing()) break;
      // Delete works in both panes; Backspace and Enter are taken only in the file list.
      if (key->key() == Qt::Key_Delete) {
        Actions->Execute(Commands->FileDeleteAction);
        return true;
      }
      if (list && key->key() == Qt::Key_Backspace) {
        Actions->Execute(Commands->FileUpOneLevelAction);
        return true;
      }
      if (list && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        Actions->Execute(Commands->FileOpenAction);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TLocalExplorerForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Deactivation keeps the highlight while a pop-up menu is open, as the menu's command still
  // needs it.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() &&
      QApplication::activePopupWidget() == nullptr) {
    ClearTargetHighlight();
  }
  if (event->type() == QEvent::WindowStateChange && isMinimized()) {
    // Minimizing hides it; the main bar's toggle brings it back.
    QTimer::singleShot(0, this, [this] {
      if (!isMinimized()) return;
      hide();
      // The minimized flag is cleared so the window reappears at normal size when shown again.
      setWindowState(windowState() & ~Qt::WindowMinimized);
    });
  }
}

void TLocalExplorerForm::LoadState() {
  RegistryKey key(m_store);
  // A missing key means a first start: default folder, sort column and view style, with no saved
  // values read.
  if (!key.OpenKey(RegistryPaths::LocalExplorerKey(), false)) {
    // First start: the home folder, where the user's files are.
    NavigateTo(QDir::homePath());
    FileList->SetSortColumn(1);
    Commands->ShowSortColumn(1);
    SetViewStyle(TLocalFileListView::vsList);
    return;
  }
  qint32 value = 0;
  // Only widths from 1 to 16383 are used, and the file pane keeps at least 100 pixels.
  if (key.ReadInteger(QStringLiteral("FolderTreePanelWidth"), value) && value > 0 &&
      value < 16384) {
    Splitter->setSizes({value, std::max(100, width() - value)});
  }
  QString folder;
  key.ReadString(QStringLiteral("FolderPath"), folder);
  // Falls back from the saved folder to the process's working folder and then to home.
  if (folder.isEmpty() || !QFileInfo(folder).isDir() || !NavigateTo(folder)) {
    if (!NavigateTo(QDir::currentPath())) NavigateTo(QDir::homePath());
  }
  qint32 sortColumn = 1;
  key.ReadInteger(QStringLiteral("SortColumn"), sortColumn);
  FileList->SetSortColumn(sortColumn);
  // The menu shows the column the list reports back, not the raw value read.
  Commands->ShowSortColumn(FileList->SortColumn());
  qint32 style = TLocalFileListView::vsList;
  key.ReadInteger(QStringLiteral("ViewStyle"), style);
  SetViewStyle(style);
  key.CloseKey();
}

void TLocalExplorerForm::SaveState() {
  // Position is saved even when the key below cannot be opened.
  SaveWindowPosition(this, RegistryPaths::LocalExplorerKey(), m_store);
  RegistryKey key(m_store);
  if (!key.OpenKey(RegistryPaths::LocalExplorerKey(), true)) return;
  // A maximized or full-screen pane width is not saved, so the normal-size width is kept.
  if (!isMaximized() && !isFullScreen()) {
    key.WriteInteger(QStringLiteral("FolderTreePanelWidth"), FolderPanel->width());
  }
  key.WriteString(QStringLiteral("FolderPath"), SelectedFolderPath());
  key.WriteInteger(QStringLiteral("SortColumn"), FileList->SortColumn());
  key.WriteInteger(QStringLiteral("ViewStyle"), FileList->ViewStyle());
  key.CloseKey();
}
