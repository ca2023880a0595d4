/*
 * The window for one connection to a remote server. CreatePanes builds the path bar, message bar,
 * folder tree, file list and log, and hands them to a TRemoteFolderBrowser and a
 * TRemotePathNavigator. CreateCommands then hands them to TRemoteFileCommands, TRemoteTransfers,
 * TRemoteDragDrop and the explorer pairing, and registers each command in the TActionList with an
 * enable rule and a handler. A threaded client does the server work; its callbacks (connect done,
 * folder done, end of thread) drive the login, the first listing and the failure messages. While
 * the client is busy or the keyring is read, Idle is false, and most commands and the folder
 * selection wait. A close is refused until the worker thread has ended; EndThread then closes the
 * window again, and the destructor saves the layout and the site and detaches every callback.
 */
#include "ui/remote/RemoteExpForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <cstdlib>
#include <utility>

#include "core/client/LoginFailure.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/common/ConnectionLogFile.h"
#include "core/common/ControlChars.h"
#include "core/common/ShellIcons.h"
#include "core/ftp/FTPListItems.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/SecretStore.h"
#include "core/settings/SiteEndpoint.h"
#include "core/settings/SitePasswords.h"
#include "core/settings/SiteProperties.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/FolderTreeView.h"
#include "ui/remote/GuardedSelectionModel.h"
#include "ui/remote/HistoryBox.h"
#include "ui/remote/LogPane.h"
#include "ui/remote/RemoteDragDrop.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/remote/RemoteFileCommands.h"
#include "ui/remote/RemoteFolderBrowser.h"
#include "ui/remote/RemoteItemDelegate.h"
#include "ui/remote/RemotePairSide.h"
#include "ui/remote/RemotePathNavigator.h"
#include "ui/remote/RemoteStatusBar.h"
#include "ui/remote/RemoteTransfers.h"
#include "ui/remote/SecurityIndicator.h"
#include "ui/remote/TypedNames.h"
#include "ui/sitebook/SiteBookNode.h"
#include "ui/sitebook/SitePasswordKeeper.h"
#include "ui/sitebook/SitePropertiesForm.h"
#include "ui/sync/SynchronizeOpener.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/ClientQuestions.h"
#include "ui/widgets/CompareLegend.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/InputForm.h"
#include "ui/widgets/LocalExplorerLink.h"
#include "ui/widgets/MainBarTabs.h"
#include "ui/widgets/MessageBar.h"
#include "ui/widgets/PaneTitleBar.h"
#include "ui/widgets/QrvLogDisp.h"
#include "ui/widgets/RemoteExpList.h"
#include "ui/widgets/TargetExistsForm.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

// "user@host", with the port when it is not the protocol's own: two windows on one host
// differ.
QString ServerName(const QString& user, const QString& host, const QString& port,
                   TRemoteProtocol protocol) {
  // The user part and its "@" appear only for a non-empty user name.
  QString text = user.isEmpty() ? QString() : user + QLatin1Char('@');
  // A host with a colon (an IPv6 literal) is put in brackets so the port's colon stays apart:
  // "::1" becomes "[::1]".
  text += host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
  const bool sftp = protocol == TRemoteProtocol::Sftp;
  const QString usual = sftp ? QStringLiteral("22") : QStringLiteral("21");
  const QString service = sftp ? QStringLiteral("ssh") : QStringLiteral("ftp");
  // The port is left out when empty, or when it is the protocol's default number or service name.
  // Example: FTP with "21" or "ftp" gives "bob@h"; SFTP with "2222" gives "bob@h:2222".
  if (!port.isEmpty() && port != usual && port != service) text += QLatin1Char(':') + port;
  // Server-given names may hold control characters; they are escaped before reaching a caption or
  // tab.
  return EscapedControls(text);
}

// withUser false drops the user, as in the lost-connection message, which names only host and
// port.
QString ServerName(const TServerEndpoint& endpoint, bool withUser = true) {
  return ServerName(withUser ? endpoint.User : QString(), endpoint.Host, endpoint.Port,
                    endpoint.Protocol);
}

}  // namespace

// For a quick connection the site object is copied and then deleted here; for a site from the book
// the pointer is kept as m_site until ForgetSite clears it.
TRemoteExpForm::TRemoteExpForm(TSiteProperties* site, RegistryStore& store)
    : QMainWindow(nullptr), m_store(store), m_client(std::make_unique<TThreadedFTPClient>()) {
  setObjectName(QStringLiteral("RemoteExpForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(520, 400);
  // Order matters: the command helpers built in CreateCommands are handed the models, views and
  // Browser that CreatePanes makes, and ApplyOptions colours the title bars made there.
  CreatePanes();
  CreateCommands();
  ApplyOptions();

  // Until the login is done the caption shows only host and port, e.g. "[h:2121]".
  SetConnectionLabel(QStringLiteral("[%1]").arg(
      ServerName(QString(), site->HostName, QString::number(site->Port), site->Protocol)));
  // The tab: the site's name from the book, else who is logged in where.
  QString tab =
      ServerName(site->UserName, site->HostName, QString::number(site->Port), site->Protocol);
  // A quick connection, or a site without a book node, keeps the "user@host" tab text.
  if (!site->QuickConnect && site->SiteNode != nullptr) tab = site->SiteNode->Name();
  // A quick connection leaves m_site null and m_siteKey empty, so nothing is written back for it
  // and its layout is not loaded or saved.
  if (!site->QuickConnect) {
    m_site = site;
    if (site->SiteNode != nullptr) m_siteKey = SiteKeyPath(site->SiteNode);
    m_client->Endpoint.SiteKey = m_siteKey;
  }
  // Site Properties is offered only when there is a book site to edit.
  Commands->ToolSitePropertiesAction->setVisible(m_site != nullptr);
  RemoteExpList().AddExplorer(this);
  MainBarTabs().AddRemoteExpTab(tab, this);
  // The client's callbacks and the site's values are taken in here, before a quick site is deleted
  // below.
  ConnectClient(*site);
  if (site->QuickConnect) {
    // Kept for Reconnect: a name or password the prompt gave is asked for again.
    m_quickSite = std::make_unique<TSiteProperties>(*site);
    // The copy is cut loose from the book's node, so it never points into the site book.
    m_quickSite->SiteNode = nullptr;
    delete site;
  }

  // The lambda computes a default place from the frame size: the bottom-left corner of the
  // available area, raised 3 pixels, or one cascade step right and up from another visible
  // explorer.
  TWindowPlacement::Adopt(
      this,
      [this](const QSize& frame) {
        const QRect area = AvailableAreaOf(this);
        // Example: with the area's bottom at 1079 and a frame 400 high, y = 1079 + 1 - 400 - 3 =
        // 677.
        QPoint place(area.left(), area.bottom() + 1 - frame.height() - 3);
        // Each new explorer a step right and up from the last one shown, so none hides another;
        // back at the corner when the step would leave the screen.
        const TRemoteExpList& explorers = RemoteExpList();
        // The scan runs from the list's end and stops at the first visible explorer other than
        // this one; only that window is stepped from.
        for (int i = explorers.Count() - 1; i >= 0; --i) {
          QWidget* other = explorers.Items(i)->Window();
          if (other == this || !other->isVisible()) continue;
          const QPoint next =
              other->frameGeometry().topLeft() + QPoint(kCascadeStep, -kCascadeStep);
          // When the stepped rectangle would leave the area, place stays at the corner, and the
          // loop stops either way.
          if (area.contains(QRect(next, frame))) place = next;
          break;
        }
        return place;
      },
      m_siteKey, m_store);
  // The layout is read after placement and needs m_siteKey, set above.
  LoadLayout();
  // Enable states are set before the login starts, so Abort and the others show the starting
  // state.
  Actions->UpdateActions();
  // Last, once every callback, pane and command is in place: the login's done events may reach any
  // of them.
  StartLogin();
}

void TRemoteExpForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // std::exchange returns the old flag, so the stepping below runs only at the first show.
  if (std::exchange(m_shownOnce, true)) return;
  // The place saved for a site is where every window of that site opens: step off the ones
  // already there, so none hides another.
  const QRect area = AvailableAreaOf(this);
  const QSize frame = frameGeometry().size();
  QPoint place = pos();
  // At most 16 steps. Each tries right and up first, then right and down; when both leave the area
  // the search stops where it is.
  for (int tries = 0; tries < 16 && PlaceTaken(place); ++tries) {
    QPoint next = place + QPoint(kCascadeStep, -kCascadeStep);
    if (!area.contains(QRect(next, frame))) next = place + QPoint(kCascadeStep, kCascadeStep);
    if (!area.contains(QRect(next, frame))) break;
    place = next;
  }
  // The window moves only when a step was taken.
  if (place != pos()) move(place);
}

// Compares top-left positions, not frames: another visible explorer within kCascadeStep on both
// axes counts as taking the place.
bool TRemoteExpForm::PlaceTaken(const QPoint& place) const {
  const TRemoteExpList& explorers = RemoteExpList();
  for (int i = 0; i < explorers.Count(); ++i) {
    const QWidget* other = explorers.Items(i)->Window();
    if (other == this || !other->isVisible()) continue;
    // Near enough to hide it: window frames may not be known yet at the first show.
    const QPoint offset = other->pos() - place;
    if (std::abs(offset.x()) < kCascadeStep && std::abs(offset.y()) < kCascadeStep) return true;
  }
  return false;
}

TRemoteExpForm::~TRemoteExpForm() {
  // The pairing is told first, while this window's pair side still exists.
  if (TExplorerPairing* pairing = TRemotePairSide::Pairing()) pairing->Unregister(PairSide());
  // So the site properties written below go under the site's present key.
  FollowSiteKey();
  SaveLayout();
  // Written back only for a book site that got as far as a folder tree, and that has a key.
  if (m_site != nullptr && FolderTree->Root() != nullptr && !m_siteKey.isEmpty()) {
    m_site->ResumeTransfer = m_client->ResumeTransfer;
    m_site->TransferType = m_client->TransferType;
    TFolderTreeNode* selected = SelectedNode();
    const QString folder = selected != nullptr ? TFolderTreeModel::FolderPath(selected) : QString();
    // A folder a server named with a line break could never be sent back at the next login.
    m_site->InitialFolder =
        m_site->RememberLastVisitFolder && LineBreakReason(folder).isEmpty() ? folder : QString();
    WriteSiteProperties(*m_site, m_siteKey, m_store);
  }
  RemoteExpList().RemoveExplorer(this);
  MainBarTabs().RemoveRemoteExpTab(this);
  // The tab of whichever explorer is now current is selected.
  MainBarTabs().SelectRemoteExpTab(RemoteExpList().Current());
  // The worker has ended (or is cut off by the client's destructor); no handler may reach a
  // window that is going.
  for (auto event : TThreadedFTPClient::DoneEvents()) (m_client.get()->*event) = nullptr;
  m_client->OnDisplay = nullptr;
  m_client->OnTransferStatus = nullptr;
  m_client->OnAuthenticate = nullptr;
  m_client->OnLoginQuestion = nullptr;
  m_client->OnHostKeyQuestion = nullptr;
  m_client->OnCertificateQuestion = nullptr;
  m_client->OnTargetExists = nullptr;
  m_client->OnEndThread = nullptr;
  m_client->OnSecurityChanged = nullptr;
  // The client is destroyed only after every handler into this window has been cleared.
  m_client.reset();
}

// ---- Building

void TRemoteExpForm::CreatePanes() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // Folder pane: title, history box, tree.
  auto* folderPane = new QWidget(central);
  folderPane->setObjectName(QStringLiteral("FolderPane"));
  FolderTitle = new TPaneTitleBar(tr("  Folders"), folderPane);
  FolderTitle->setObjectName(QStringLiteral("FolderTitle"));
  HistoryBox = new THistoryBox(folderPane);
  FolderTree = new TFolderTreeModel(this);
  auto* treeView = new TFolderTreeView(folderPane);
  FolderTreeView = treeView;
  FolderTreeView->setObjectName(QStringLiteral("FolderTreeView"));
  FolderTreeView->setModel(FolderTree);
  // Changes of the tree's selection are refused while the window is not idle or while Browser
  // deletes a node. Browser is made later in this method, hence its null test.
  FolderTreeView->setSelectionModel(new TGuardedSelectionModel(
      FolderTree, [this] { return !Idle() || (Browser && Browser->DeletingNode); },
      FolderTreeView));
  FolderTreeView->setHeaderHidden(true);
  FolderTreeView->setIndentation(19);
  FolderTreeView->setUniformRowHeights(true);
  FolderTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FolderTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
  FolderTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
  // The delegate draws from the model's link-overlay and ghosted roles.
  FolderTreeView->setItemDelegate(new TRemoteItemDelegate(
      TFolderTreeModel::LinkOverlayRole, TFolderTreeModel::GhostedRole, FolderTreeView));
  auto* folderColumn = new QVBoxLayout(folderPane);
  folderColumn->setContentsMargins(0, 0, 0, 0);
  folderColumn->setSpacing(0);
  folderColumn->addWidget(FolderTitle);
  folderColumn->addWidget(HistoryBox);
  folderColumn->addWidget(FolderTreeView, 1);
  folderPane->setAccessibleName(tr("Folders"));
  HistoryBox->setAccessibleName(tr("Folders visited"));
  HistoryBox->setAccessibleDescription(tr("The folders shown before; pick one to go back to it"));
  FolderTreeView->setAccessibleName(tr("Folder tree"));
  FolderTreeView->setAccessibleDescription(
      tr("The server's folders; the selected one is shown "
         "in the file list"));

  // File pane: title, list, two status panels.
  auto* filePane = new QWidget(central);
  filePane->setObjectName(QStringLiteral("FilePane"));
  FileTitle = new TPaneTitleBar(tr("  Files"), filePane);
  FileTitle->setObjectName(QStringLiteral("FileTitle"));
  Files = new TFileListModel(this);
  FileList = new TFileListView(Files, filePane);
  FileList->setObjectName(QStringLiteral("FileList"));
  auto* fileStatus = new QStatusBar(filePane);
  fileStatus->setObjectName(QStringLiteral("FileStatusBar"));
  fileStatus->setSizeGripEnabled(false);
  FileStatusPanel1 = new QLabel(fileStatus);
  FileStatusPanel1->setObjectName(QStringLiteral("FileStatusPanel1"));
  FileStatusPanel1->setMinimumWidth(180);
  FileStatusPanel2 = new QLabel(fileStatus);
  FileStatusPanel2->setObjectName(QStringLiteral("FileStatusPanel2"));
  FileStatusPanel2->setMinimumWidth(200);
  fileStatus->addWidget(FileStatusPanel1);
  fileStatus->addWidget(FileStatusPanel2, 1);
  auto* fileColumn = new QVBoxLayout(filePane);
  fileColumn->setContentsMargins(0, 0, 0, 0);
  fileColumn->setSpacing(0);
  fileColumn->addWidget(FileTitle);
  // The compare legend stays hidden until a comparison shows it.
  CompareLegend = new TCompareLegend(false, filePane);
  CompareLegend->hide();
  fileColumn->addWidget(CompareLegend);
  fileColumn->addWidget(FileList, 1);
  fileColumn->addWidget(fileStatus);
  filePane->setAccessibleName(tr("Files"));
  fileStatus->setAccessibleName(tr("File list status"));
  // The labels read their texts; the descriptions say what the texts count.
  FileStatusPanel1->setAccessibleDescription(tr("What the folder shown holds"));
  FileStatusPanel2->setAccessibleDescription(tr("What is selected"));

  LogPane = new TLogPane(central);
  LogPane->setObjectName(QStringLiteral("LogPane"));
  LogPane->setAccessibleName(tr("Log"));
  LogPane->setAccessibleDescription(tr("The dialogue with the server and the window's notices"));

  LogSplitter = new QSplitter(Qt::Vertical, central);
  LogSplitter->setObjectName(QStringLiteral("LogSplitter"));
  LogSplitter->addWidget(filePane);
  LogSplitter->addWidget(LogPane);
  // Extra height goes to the file pane; the log keeps its height.
  LogSplitter->setStretchFactor(0, 1);
  LogSplitter->setStretchFactor(1, 0);
  // Neither pane can be dragged to nothing, so both stay reachable.
  LogSplitter->setChildrenCollapsible(false);
  FolderSplitter = new QSplitter(Qt::Horizontal, central);
  FolderSplitter->setObjectName(QStringLiteral("FolderSplitter"));
  FolderSplitter->addWidget(folderPane);
  FolderSplitter->addWidget(LogSplitter);
  FolderSplitter->setStretchFactor(0, 0);
  FolderSplitter->setStretchFactor(1, 1);
  FolderSplitter->setChildrenCollapsible(false);
  // The path bar, as a file manager's location bar: the folder shown, and where a path typed
  // in goes.
  auto* pathBar = new QWidget(central);
  pathBar->setObjectName(QStringLiteral("PathBar"));
  auto* pathRow = new QHBoxLayout(pathBar);
  pathRow->setContentsMargins(4, 2, 4, 2);
  auto* pathLabel = new QLabel(tr("Path:"), pathBar);
  PathEdit = new QLineEdit(pathBar);
  PathEdit->setObjectName(QStringLiteral("PathEdit"));
  PathEdit->setToolTip(
      tr("The folder shown. Type a path (absolute, or from the folder shown) and "
         "press Enter to go there."));
  // Reached by a click or Ctrl+L; out of the Tab chain, so the window still opens with the
  // focus in its panes.
  PathEdit->setFocusPolicy(Qt::ClickFocus);
  PathEdit->setAccessibleDescription(PathEdit->toolTip());
  pathLabel->setBuddy(PathEdit);
  pathRow->addWidget(pathLabel);
  pathRow->addWidget(PathEdit, 1);
  column->addWidget(pathBar);
  MessageBar = new TMessageBar(central);
  column->addWidget(MessageBar);
  // Top to bottom: path bar, message bar, then the panes taking all remaining height.
  column->addWidget(FolderSplitter, 1);
  setCentralWidget(central);

  WindowStatusBar = new TRemoteStatusBar(this);
  setStatusBar(WindowStatusBar);
  // The worker thread calls this; the indicator changes at once, while the plain-text notice waits
  // on the queue.
  m_client->OnSecurityChanged = [this](TThreadedFTPClient*) {
    WindowStatusBar->SecurityIndicator()->Show(m_client->Security());
    // After the done event that came with it, whose handler may fill or clear the bar.
    QMetaObject::invokeMethod(this, &TRemoteExpForm::ShowSecurity, Qt::QueuedConnection);
  };

  // The browser gets the panes it fills and the client it lists with.
  TRemoteFolderBrowser::TPanes panes;
  panes.Client = m_client.get();
  panes.Tree = FolderTree;
  panes.TreeView = treeView;
  panes.History = HistoryBox;
  panes.Files = Files;
  panes.FileList = FileList;
  panes.FolderTitle = FolderTitle;
  panes.FileTitle = FileTitle;
  panes.FileStatusPanel1 = FileStatusPanel1;
  panes.FileStatusPanel2 = FileStatusPanel2;
  // The browser asks the window's Idle, which also counts a keyring read.
  panes.Idle = [this] { return Idle(); };
  Browser = new TRemoteFolderBrowser(panes, this);
  // A failed request goes to RequestFailed, which decides between a sound and a message.
  Browser->OnFailure = [this] { RequestFailed(); };
  // The label is the caption here and on the main bar's tab: the server's names escaped.
  Browser->OnFolderShown = [this](TFolderTreeNode* node) {
    // The caption becomes the server name (with user) followed by the escaped path of the folder
    // shown, in brackets.
    SetConnectionLabel(QStringLiteral("[%1%2]").arg(
        ServerName(m_client->Endpoint), EscapedControls(TFolderTreeModel::FolderPath(node))));
    // What the user is typing there stays.
    if (!PathEdit->hasFocus() || !PathEdit->isModified()) ShowFolderPath();
    // The paired explorer hears of every folder shown, for browsing in step.
    if (TExplorerPairing* pairing = TRemotePairSide::Pairing()) pairing->FolderShown(PairSide());
  };
  TRemotePathNavigator::TWindow navigation;
  navigation.Client = m_client.get();
  navigation.Browser = Browser;
  navigation.Tree = FolderTree;
  navigation.Files = Files;
  navigation.ErrorSound = [this] { ErrorSound(); };
  navigation.Idle = [this] { return Idle(); };
  PathNavigator = new TRemotePathNavigator(navigation, this);
  connect(PathNavigator, &TRemotePathNavigator::Arrived, this, &TRemoteExpForm::PathArrived);
  connect(PathNavigator, &TRemotePathNavigator::Failed, this, &TRemoteExpForm::PathFailed);
  // Enter hands the typed text to the navigator; the outcome comes back through Arrived or Failed.
  connect(PathEdit, &QLineEdit::returnPressed, this,
          [this] { PathNavigator->Go(PathEdit->text()); });
  // The window's filter catches Escape in the path bar.
  PathEdit->installEventFilter(this);

  // Pane focus and keys.
  for (QWidget* w : {static_cast<QWidget*>(FolderTreeView), static_cast<QWidget*>(HistoryBox),
                     static_cast<QWidget*>(FileList->IconView()),
                     static_cast<QWidget*>(FileList->DetailsView())}) {
    // The window's filter tracks which pane has the focus and handles Backspace, Enter and Delete.
    w->installEventFilter(this);
  }
  connect(FolderTitle, &TPaneTitleBar::Pressed, FolderTreeView,
          [this] { FolderTreeView->setFocus(Qt::MouseFocusReason); });
  connect(FileTitle, &TPaneTitleBar::Pressed, this,
          [this] { FileList->View()->setFocus(Qt::MouseFocusReason); });
  connect(FileTitle, &TPaneTitleBar::DoubleClicked, this,
          [this] { Actions->Execute(Commands->FileFilteringAction); });
  connect(HistoryBox, &THistoryBox::PopupClosed, this,
          [this] { FileList->View()->setFocus(Qt::OtherFocusReason); });
  // The header's sections count from 0 and sort columns from 1; a second click on the sorted
  // column flips the sign. Example: sort 2, click section 1: column 2 equals |2|, so -2; another
  // click gives 2 again.
  connect(FileList, &TFileListView::HeaderClicked, this, [this](int section) {
    const int column = section + 1;
    SetSortColumn(column == qAbs(Files->SortColumn()) ? -Files->SortColumn() : column);
  });
  connect(FileList, &TFileListView::ContextMenuRequested, this, &TRemoteExpForm::ShowContextMenu);
  connect(FolderTreeView, &QWidget::customContextMenuRequested, this,
          &TRemoteExpForm::ShowFolderTreeMenu);
  connect(LogPane->LogDisp, &QWidget::customContextMenuRequested, this,
          &TRemoteExpForm::ShowLogMenu);
  connect(LogPane, &TLogPane::QuoteCommandEntered, this, &TRemoteExpForm::QuoteCommand);
  // Alt with the double click edits the file instead of opening it.
  const auto doubleClicked = [this](const QModelIndex&) {
    const bool alt = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
    Actions->Execute(alt ? Commands->FileOnlineEditAction : Commands->FileOpenAction);
  };
  connect(FileList->IconView(), &QAbstractItemView::doubleClicked, this, doubleClicked);
  connect(FileList->DetailsView(), &QAbstractItemView::doubleClicked, this, doubleClicked);
}

void TRemoteExpForm::CreateCommands() {
  // Commands must exist before any Actions->Add below refers to its actions.
  Commands = new TRemoteExpActions(this);
  Actions = new TActionList(this);
  TRemoteExpActions* c = Commands;
  TRemoteFileCommands::TWindow window;
  window.Owner = this;
  window.Client = m_client.get();
  window.Tree = FolderTree;
  window.TreeView = FolderTreeView;
  window.History = HistoryBox;
  window.Files = Files;
  window.FileList = FileList;
  window.Browser = Browser;
  // The lambdas read the pane flags at call time, so they follow the focus.
  window.FolderTreeActive = [this] { return m_folderTreeActive; };
  window.FileListActive = [this] { return m_fileListActive; };
  window.ErrorSound = [this] { ErrorSound(); };
  // DragDrop is made by CreateDragDrop below; these lambdas are only called after that.
  window.DragTracking = [this] { return DragDrop->DragTracking(); };
  window.CanCopyItems = [this] { return DragDrop->CanCopy(); };
  window.CopyItems = [this] { DragDrop->Copy(); };
  window.CanPasteItems = [this] { return DragDrop->CanPaste(); };
  window.PasteItems = [this] { DragDrop->Paste(); };
  window.Idle = [this] { return Idle(); };
  FileCommands = new TRemoteFileCommands(window, this);
  // The file commands register their own actions in the same action list.
  FileCommands->InstallActions(*Actions, *Commands);
  // After FileCommands exists, since the drag-drop lambdas call its highlight methods.
  CreateDragDrop();
  const auto idle = [this] { return Idle(); };
  // A default-constructed rule, given to commands that carry no condition.
  const auto always = TActionList::TRule();
  // Tree commands work on the highlighted node, else the selected one.
  [[maybe_unused]] const auto targetNotRoot = [this] { return FileCommands->TargetNotRoot(); };
  [[maybe_unused]] const auto listSelected = [this] { return FileList->SelectedCount(); };

  // CreateTransfers needs Commands and FileCommands (its target-node lambda) to exist.
  CreateTransfers();
  Actions->Add(
      c->FileUpOneLevelAction,
      [this, idle] {
        TFolderTreeNode* n = SelectedNode();
        // Up One Level needs an idle client and a selected node with a parent, so never at the
        // root.
        return idle() && n != nullptr && n->Parent() != nullptr;
      },
      [this] { UpOneLevel(); });
  Actions->Add(c->FileChangeFolderAction, idle, [this] { ChangeFolder(); });
  Actions->Add(c->FileGoToPathAction, always, [this] { FocusPathBar(); });
  Actions->Add(c->FileFilteringAction, idle, [this] { Filtering(); });
  Actions->Add(c->FileCloseAction, always, [this] { close(); });
  Actions->Add(c->EditSelectAllAction, always, [this] { SelectAll(); });
  Actions->Add(c->EditInvertSelectionAction, always, [this] { InvertSelection(); });
  Actions->Add(
      c->ViewLogPanelAction, always, [this] { ToggleLogPanel(); },
      [this] { return !LogPane->isHidden(); });
  // What a protocol has no use for stays off once its connection has said so.
  const auto offers = [this](TSessionFeature feature) {
    // Until the first login has reported the session's features (ShowOffers), every feature counts
    // as offered.
    return [this, feature] { return !m_offersKnown || m_client->Offers(feature); };
  };
  Actions->Add(
      c->ViewQuoteCmdPanelAction, offers(TSessionFeature::RawCommand),
      [this] { LogPane->SetQuoteCommandPanelVisible(!LogPane->QuoteCommandPanelVisible()); },
      [this] { return LogPane->QuoteCommandPanelVisible(); });
  // One action for each of the four view styles, checked when it is the style shown.
  for (int style = 0; style < 4; ++style) {
    Actions->Add(
        c->ViewStyleAction(style), always, [this, style] { SetViewStyle(style); },
        [this, style] { return ViewStyle() == style; });
  }
  // The tool bar button cycles the styles: 3 goes back to 0.
  Actions->Add(c->ViewToolbarButtonAction, always, [this] { SetViewStyle((ViewStyle() + 1) % 4); });
  // One action for each of the five sort columns, checked whatever the sort's direction.
  for (int column = 1; column <= 5; ++column) {
    Actions->Add(
        c->ArrangeAction(column), always, [this, column] { ArrangeBy(column); },
        [this, column] { return qAbs(Files->SortColumn()) == column; });
  }
  // The button's own handler runs nothing.
  Actions->Add(c->ViewArrangeIconsToolbarButtonAction, always, [] {});
  // Abort is enabled while the client is busy or while the keyring is read.
  Actions->Add(
      c->ToolAbortAction, [this] { return m_client->Busy.load() || m_readingPassword; },
      [this] { Abort(); });
  Actions->Add(
      c->ToolReconnectAction, [this] { return Idle() && !m_closeRequested; },
      [this] { Reconnect(); });
  Actions->Add(
      c->ToolSitePropertiesAction, [this] { return m_site != nullptr && Idle(); },
      [this] { EditSiteProperties(); });
  Actions->Add(
      c->ToolResumingTransferAction, always,
      [this] { m_client->ResumeTransfer = !m_client->ResumeTransfer; },
      [this] { return m_client->ResumeTransfer; });
  // Three transfer types, checked by comparing the client's type as an int.
  for (int type = 0; type < 3; ++type) {
    Actions->Add(
        c->TransferTypeAction(type), offers(TSessionFeature::TextMode),
        [this, type] { SetTransferType(type); },
        [this, type] { return int(m_client->TransferType) == type; });
  }
  Actions->Add(c->ToolTransferTypeToolbarButtonAction, offers(TSessionFeature::TextMode),
               [this] { SetTransferType((int(m_client->TransferType) + 1) % 3); });
  Actions->Add(c->ToolTelnetAction, always, [this] { Telnet(); });
  // Synchronize needs an idle window and the opener's consent.
  Actions->Add(
      c->ToolSynchronizeAction, [this] { return Idle() && SynchronizeOpener::CanOpenFor(this); },
      [this] { SynchronizeOpener::OpenFor(*this, this); });
  Actions->Add(c->LogDispCopyAction, always, [this] { LogPane->LogDisp->CopyToClipboard(); });

  // After Files and Actions exist: the pairing connects to the model and registers two actions.
  CreatePairing();

  c->FillMenuBar(menuBar());
  auto* toolBar = addToolBar(tr("Tool Bar"));
  toolBar->setObjectName(QStringLiteral("ToolBar"));
  toolBar->setAccessibleName(tr("Tool Bar"));
  toolBar->setMovable(false);
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  c->FillToolBar(toolBar);
  // The drop-down buttons' images start from the view style and sort column now set.
  c->ShowViewStyle(ViewStyle());
  c->ShowSortColumn(Files->SortColumn());
}

void TRemoteExpForm::CreatePairing() {
  // The pair side shows comparisons through the file pane's legend.
  m_pairSide = std::make_unique<TRemotePairSide>(this, CompareLegend);
  // A fill resets the model; New Folder, uploads and deletes add or remove rows.
  const auto changed = [this] {
    if (TExplorerPairing* pairing = TRemotePairSide::Pairing())
      pairing->ContentsChanged(PairSide());
  };
  // Both a full reset and changed counts tell the pairing the list's contents changed.
  connect(Files, &QAbstractItemModel::modelReset, this, changed);
  connect(Files, &TFileListModel::CountsChanged, this, changed);
  const auto paired = [this] {
    TExplorerPairing* pairing = TRemotePairSide::Pairing();
    // Gives the pairing only when this window is its remote side; otherwise null.
    return pairing != nullptr && pairing->Remote() == PairSide() ? pairing : nullptr;
  };
  // Without a local explorer (a window alone in a test) there is nothing to pair with.
  const auto canPair = [] { return TRemotePairSide::Pairing() != nullptr; };
  Actions->Add(
      Commands->ViewCompareAction, canPair,
      [this, paired] {
        TExplorerPairing* pairing = TRemotePairSide::Pairing();
        // A toggle: off when this window is paired and comparing; on otherwise, also when the
        // pairing had another remote side.
        pairing->SetCompare(PairSide(), !(paired() && pairing->Comparing()));
      },
      [paired] { return paired() && paired()->Comparing(); });
  Actions->Add(
      Commands->ViewSyncBrowseAction, canPair,
      [this, paired] {
        TExplorerPairing* pairing = TRemotePairSide::Pairing();
        pairing->SetSyncBrowse(PairSide(), !(paired() && pairing->SyncBrowsing()));
      },
      [paired] { return paired() && paired()->SyncBrowsing(); });
}

TPairedExplorer* TRemoteExpForm::PairSide() {
  return m_pairSide.get();
}

// A quick connection reads the offset from its kept copy; with neither site, 0.
int TRemoteExpForm::ServerTimeOffset() const {
  if (m_site != nullptr) return m_site->ServerTimeOffset;
  return m_quickSite ? m_quickSite->ServerTimeOffset : 0;
}

// For the pairing, the window also counts as busy while a typed path is being followed.
bool TRemoteExpForm::PairIdle() const {
  return Idle() && !PathNavigator->Going();
}

void TRemoteExpForm::CreateTransfers() {
  TRemoteTransfers::TWindow window;
  window.Window = this;
  window.Client = m_client.get();
  window.Files = Files;
  window.FileList = FileList;
  window.StatusBar = WindowStatusBar;
  window.SelectedNode = [this] { return SelectedNode(); };
  window.SelectNode = [this](TFolderTreeNode* node) { return Browser->SelectNode(node); };
  window.TargetNode = [this] { return FileCommands->TreeTarget(); };
  window.FolderTreeActive = [this] { return m_folderTreeActive; };
  window.FileListActive = [this] { return m_fileListActive; };
  window.Refresh = [this] { Refresh(); };
  window.Log = [this](const QString& line) { ShowLine(line); };
  // A pointer into the layout: the folder chosen for Download To is saved with the layout.
  window.DownloadtoFolderPath = &m_layout.DownloadtoFolderPath;
  window.Idle = [this] { return Idle(); };
  Transfers = new TRemoteTransfers(window, this);
  TRemoteTransfers* t = Transfers;
  TRemoteExpActions* c = Commands;
  Actions->Add(
      c->FileDownloadAction, [t] { return t->CanDownload(); }, [t] { t->Download(); });
  Actions->Add(
      c->FileDownloadtoAction, [t] { return t->CanDownloadto(); }, [t] { t->Downloadto(); });
  Actions->Add(
      c->FileDownloadinQueueAction, [t] { return t->CanDownloadinQueue(); },
      [t] { t->DownloadinQueue(); });
  Actions->Add(
      c->FileOpenAction, [t] { return t->CanOpen(); }, [t] { t->Open(); });
  Actions->Add(
      c->FileOnlineEditAction, [t] { return t->CanOnlineEdit(); }, [t] { t->OnlineEdit(); });
  Actions->Add(
      c->FilePrintAction, [t] { return t->CanPrint(); }, [t] { t->Print(); });
}

void TRemoteExpForm::CreateDragDrop() {
  TRemoteDragDrop::TWindow window;
  window.Owner = this;
  window.Client = m_client.get();
  window.Tree = FolderTree;
  window.TreeView = FolderTreeView;
  window.Files = Files;
  window.FileList = FileList;
  window.SelectedNode = [this] { return SelectedNode(); };
  window.HighlightedNode = [this] { return FileCommands->HighlightedNode(); };
  window.SetHighlightedNode = [this](TFolderTreeNode* node) {
    FileCommands->SetHighlightedNode(node);
  };
  window.FolderTreeActive = [this] { return m_folderTreeActive; };
  window.FileListActive = [this] { return m_fileListActive; };
  window.Idle = [this] { return Idle(); };
  DragDrop = new TRemoteDragDrop(window, this);
}

// ---- Connection

void TRemoteExpForm::ConnectClient(const TSiteProperties& site) {
  TThreadedFTPClient& client = *m_client;
  // Each line the client displays goes through ShowLine, to the log pane and to the log file.
  client.OnDisplay = [this](TThreadedFTPClient*, const QString& line) { ShowLine(line); };
  client.OnAuthenticate = [this](TThreadedFTPClient*, TFTPAuthenticate auth, QString& need,
                                 bool& cancel) { Authenticate(auth, need, cancel); };
  client.OnConnectDone = [this](TThreadedFTPClient*) { ConnectDone(); };
  client.OnGetFolderDone = [this](TThreadedFTPClient*) { GetFolderDone(); };
  client.OnEndThread = [this](TThreadedFTPClient*) { EndThread(); };
  // Quit's done event stops the thread, whose end reaches EndThread and closes the window.
  client.OnQuitDone = [](TThreadedFTPClient* sender) { sender->StopThread(); };
  ClientQuestions::AnswerInWindow(client, this);
  // Download and upload completions go to the transfers helper.
  client.OnDownloadsDone = [this](TThreadedFTPClient*) { Transfers->DownloadsDone(); };
  client.OnUploadsDone = [this](TThreadedFTPClient*) { Transfers->UploadsDone(); };
  // After a move, the folder shown is listed again.
  client.OnMoveDone = [this](TThreadedFTPClient*) { Refresh(); };
  client.OnTargetExists = [this](const TTargetExistsQuestion& question) {
    return TTargetExistsForm::Ask(this, question);
  };
  client.OnTransferStatus = [this](TThreadedFTPClient*, qint64 position, qint64 transfered,
                                   double elapsed) {
    Transfers->TransferStatus(position, transfered, elapsed);
  };

  const TGlobalOptions& options = GlobalOptions();
  // The options' values are copied once here; only KeepAliveSeconds is refreshed by ApplyOptions.
  client.ASCIIExts = options.ASCIIExts();
  client.ResumeTransfer = site.ResumeTransfer;
  client.TransferType = site.TransferType;
  client.Timeout = options.Timeout;
  client.MaxListingMiB = options.MaxListingMiB;
  client.VerifyHashes = options.VerifyHashes;
  client.KeepAliveSeconds = options.KeepAliveSeconds;
  // The thread starts before ApplySite fills in the endpoint; the login itself waits for
  // StartLogin.
  client.StartThread();
  ApplySite(site);
  // The transfer-type button's image shows the type taken from the site.
  Commands->ShowTransferType(int(client.TransferType));
  if (options.LogToFile) {
    m_logFile = std::make_unique<TConnectionLogFile>();
    // When the file cannot be opened, the reason is logged and the window runs without a log file.
    if (!m_logFile->Open(site.HostName, QString::number(site.Port))) {
      ShowLine(QStringLiteral("! ") +
               tr("The log cannot be written to a file: %1").arg(m_logFile->Error()));
      m_logFile.reset();
    }
  }
}

void TRemoteExpForm::ApplySite(const TSiteProperties& site) {
  TThreadedFTPClient& client = *m_client;
  // The options' proxy as it is now, like the site's own values.
  client.Endpoint = SiteEndpoint(site, GlobalOptions());
  client.Endpoint.SiteKey = m_siteKey;
  client.LoginRetry = site.LoginRetry;
  client.ReloginDelay = site.ReloginDelay;
  // Cleared first, so a folder from an earlier login is not reused when the option is off or the
  // folder is refused.
  client.InitialFolder.clear();
  if (site.RememberLastVisitFolder) {
    // The login goes on in the server's own folder.
    if (const QString reason = LineBreakReason(site.InitialFolder); !reason.isEmpty()) {
      ShowLine(QStringLiteral("! ") + tr("The initial folder cannot be used: %1").arg(reason));
    } else {
      client.InitialFolder = site.InitialFolder;
    }
  }
}

void TRemoteExpForm::StartLogin() {
  // The keyring is read only for a book site with no password in memory, kept in the keyring, and
  // with a site id.
  const bool inKeyring = m_site != nullptr && m_site->Password.isEmpty() &&
                         m_site->PasswordPlace == TPasswordPlace::Keyring &&
                         !m_site->SiteId.isEmpty();
  if (!inKeyring) {
    m_client->Connect();
    return;
  }
  // While this flag is set, Idle is false and Abort is enabled.
  m_readingPassword = true;
  // Kept so PasswordRead can tell whether some request made a new connection meanwhile.
  m_connectionBeforeRead = m_client->Security().Connection;
  ShowLine(QStringLiteral("~ ") + tr("Reading the password of the site from the keyring..."));
  // The reader is made once and reused, until Abort deletes it.
  if (m_passwords == nullptr) m_passwords = new TSitePasswords(this);
  m_passwords->Read(*m_site, [this](const TSecretResult& result) { PasswordRead(result); });
  Actions->UpdateActions();
}

void TRemoteExpForm::PasswordRead(const TSecretResult& result) {
  if (m_closeRequested) return;
  // The result is copied into the lambda and tried again after kChangedFolderRetryMs until the
  // client is free.
  if (m_client->Busy) {
    // A keep-alive, or a request that logs in by itself: the login follows once it is done.
    QTimer::singleShot(kChangedFolderRetryMs, this, [this, result] { PasswordRead(result); });
    return;
  }
  // Cleared only once the client is free, so the window stays busy through the retries.
  m_readingPassword = false;
  using TOutcome = TSecretResult::TOutcome;
  switch (result.outcome) {
    case TOutcome::Ok:
      if (!result.secret.isEmpty()) {
        // Kept in memory for later logins and the queue; the settings file never gets it.
        if (m_site != nullptr && m_site->Password.isEmpty()) m_site->Password = result.secret;
        // The book site keeps the secret in memory; the endpoint takes it for this login.
        m_client->Endpoint.Password = m_site != nullptr ? m_site->Password : result.secret;
      }
      break;
    case TOutcome::NotFound:
      break;  // the login asks for it
    case TOutcome::Denied:
      ShowLine(QStringLiteral("~ ") +
               tr("The keyring is locked or refused to give the password; it is asked for "
                  "instead."));
      break;
    case TOutcome::Unavailable:
      ShowLine(QStringLiteral("~ ") +
               tr("No keyring is available to read the password from; it is asked for "
                  "instead."));
      break;
    case TOutcome::Failed:
      ShowLine(QStringLiteral("~ ") +
               tr("The password cannot be read from the keyring (%1); it is asked for instead.")
                   .arg(EscapedControls(result.errorText)));
      break;
  }
  const TConnectionSecurity now = m_client->Security();
  // A different connection id means a login has already happened meanwhile; a second Connect is
  // not sent.
  if (now.Connected && now.Connection != m_connectionBeforeRead) {
    Actions->UpdateActions();  // a request logged in meanwhile
    return;
  }
  m_client->Connect();
  Actions->UpdateActions();
}

void TRemoteExpForm::Abort() {
  if (!m_readingPassword) {
    m_client->Abort();
    return;
  }
  // An unlock prompt the user ignores, or a keyring that does not answer: the login stops here
  // and Reconnect starts it again. The keyring's late answer goes with its reader.
  delete std::exchange(m_passwords, nullptr);
  m_readingPassword = false;
  ShowLine(QStringLiteral("! ") + tr("Reading the password from the keyring was aborted; "
                                     "Reconnect logs in."));
  Actions->UpdateActions();
}

bool TRemoteExpForm::Idle() const {
  // Busy alone is not enough: a keyring read in progress also keeps the window from starting
  // requests.
  return !m_client->Busy && !m_readingPassword;
}

void TRemoteExpForm::ShowLine(const QString& line) {
  // The status text callback gets what DisplayLogLine gives it; the return value says whether the
  // line belongs in the log.
  const bool logged = DisplayLogLine(line, *LogPane->LogDisp, [this](const QString& text) {
    WindowStatusBar->StatusPanel()->SetText(text);
  });
  if (logged && m_logFile) {
    m_logFile->Append(line);
    // When an append fails the file is dropped first, so the notice logged below does not try the
    // file again.
    if (!m_logFile->IsOpen()) {
      const QString error = m_logFile->Error();
      m_logFile.reset();
      ShowLine(QStringLiteral("! ") + tr("The log file is no longer written: %1").arg(error));
    }
  }
}

// Runs from the client's authenticate callback as a modal prompt; the typed value is checked
// before it is accepted.
void TRemoteExpForm::Authenticate(int kind, QString& need, bool& cancel) {
  TInputForm form(this);
  form.setWindowTitle(tr("Authenticate"));
  const QString input = kind == ftpAuthUserName ? tr("user name") : tr("password");
  form.Check = [input](const QString& text, QWidget* dialog) {
    return AcceptTypedArgument(dialog, input, text);
  };
  if (kind == ftpAuthUserName) {
    form.PromptLabel->setText(tr("User Name:"));
  } else {
    form.PromptLabel->setText(tr("Password:"));
    // For the anonymous user the e-mail address from the options is offered as the password, shown
    // in clear.
    if (m_client->Endpoint.User == QLatin1String("anonymous")) {
      form.InputEdit->setText(GlobalOptions().Email);
    } else {
      form.InputEdit->setEchoMode(QLineEdit::Password);
    }
  }
  if (form.exec() == QDialog::Accepted) {
    need = form.InputEdit->text();
  } else {
    cancel = true;
  }
}

void TRemoteExpForm::ConnectDone() {
  if (m_client->LastResult != ftpResultOk) {
    // The window and its log stay: the user reads why, mends the site or tries again.
    TLoginOutcome outcome;
    outcome.Result = m_client->LastResult;
    outcome.Error = m_client->LastError;
    outcome.Rejected = m_client->LoginRejected;
    outcome.Failure = m_client->ConnectFailure;
    outcome.HostName = m_client->Endpoint.Host;
    outcome.Port = m_client->Endpoint.Port;
    ShowFailure(LoginFailureText(outcome));
    return;
  }
  MessageBar->Clear();
  SetConnectionLabel(QStringLiteral("[%1]").arg(ServerName(m_client->Endpoint)));
  ShowSecurity();
  ShowOffers();
  // A tree with a selected node means a login again after a failure: the folder shown is refreshed
  // in place of a new login folder.
  if (FolderTree->Root() != nullptr && SelectedNode() != nullptr) {
    // Logged in again after a failure: the folders shown stay, the one selected is read anew.
    Refresh();
    DesktopServices::PlaySoundFile(GlobalOptions().LoggedinWav);
    return;
  }
  // A first login reads the server's folder; GetFolderDone builds the tree from it.
  m_client->GetFolder();
}

void TRemoteExpForm::ShowOffers() {
  // From now on the offers lambdas follow the client's features.
  m_offersKnown = true;
  TRemoteExpActions* c = Commands;
  const bool raw = m_client->Offers(TSessionFeature::RawCommand);
  const bool text = m_client->Offers(TSessionFeature::TextMode);
  // A protocol without raw commands hides the quote panel.
  if (!raw) LogPane->SetQuoteCommandPanelVisible(false);
  c->ViewQuoteCmdPanelAction->setToolTip(
      raw ? c->ViewQuoteCmdPanelAction->text().remove(QLatin1Char('&'))
          : tr("This server's protocol has no raw commands to send"));
  const QString textTip = tr("This server's protocol carries every file as it is: no text mode");
  for (int type = 0; type < 3; ++type) {
    QAction* action = c->TransferTypeAction(type);
    action->setToolTip(text ? action->text().remove(QLatin1Char('&')) : textTip);
  }
  c->ToolTransferTypeToolbarButtonAction->setToolTip(
      text ? c->ToolTransferTypeToolbarButtonAction->text() : textTip);
  Actions->UpdateActions();
}

void TRemoteExpForm::ShowSecurity() {
  const TConnectionSecurity security = m_client->Security();
  WindowStatusBar->SecurityIndicator()->Show(security);
  // The notice is shown only for a successful login that fell back to plain text, and once per
  // connection.
  if (!security.Connected || !security.FellBackToPlain || m_client->LastResult != ftpResultOk ||
      security.Connection == m_plainNoticeConnection)
    return;
  m_plainNoticeConnection = security.Connection;
  const QString text =
      security.PasswordSentInPlain
          ? tr("The server does not offer TLS: this connection is not encrypted; the password "
               "was sent in plain text.")
          : tr("The server does not offer TLS: this connection is not encrypted; the login "
               "needed no password, but listings and files travel in plain text.");
  MessageBar->ShowMessage(TMessageBar::Kind::Warning, text);
}

void TRemoteExpForm::GetFolderDone() {
  if (m_client->LastResult != ftpResultOk) {
    ShowFailure(
        tr("The login folder cannot be read: %1").arg(EscapedControls(m_client->LastError)));
    return;
  }
  // The tree is built from the folder the server started the session in.
  Browser->BuildFromLoginFolder(m_client->ServerFolder());
  DesktopServices::PlaySoundFile(GlobalOptions().LoggedinWav);
}

void TRemoteExpForm::ShowFailure(const QString& text) {
  ErrorSound();
  // Reconnect is always offered with the failure; Site Properties only for a book site.
  QList<QAction*> actions{Commands->ToolReconnectAction};
  if (m_site != nullptr) actions << Commands->ToolSitePropertiesAction;
  MessageBar->ShowMessage(TMessageBar::Kind::Error, text, actions);
  Actions->UpdateActions();
}

void TRemoteExpForm::RequestFailed() {
  // Said in the window when the server has gone; other refusals are in the log.
  if (!m_client->HasThread() || m_client->Connected()) {
    ErrorSound();
    return;
  }
  const QString server = ServerName(m_client->Endpoint, false);
  // The connect failure's log text is added when there is one.
  const QString text = m_client->ConnectFailure.IsNull()
                           ? tr("The connection to %1 was lost").arg(server)
                           : tr("The connection to %1 was lost (%2)")
                                 .arg(server, m_client->ConnectFailure.LogText());
  ShowFailure(text);
}

void TRemoteExpForm::Reconnect() {
  // Refused while busy or closing, as its action's rule also says.
  if (!Idle() || m_closeRequested) return;
  MessageBar->Clear();
  // Values changed in the site's properties since the last login count now; a password the
  // server rejected is never sent again unasked.
  if (const TSiteProperties* site = m_site != nullptr ? m_site : m_quickSite.get())
    ApplySite(*site);
  ShowLine(QStringLiteral("~ ") + tr("Reconnecting..."));
  StartLogin();
}

void TRemoteExpForm::EditSiteProperties() {
  if (m_site == nullptr) return;
  TSitePropertiesForm form(this, m_site);
  if (m_site->SiteNode != nullptr) {
    form.NameEdit->setText(m_site->SiteNode->Name());
    form.LocationEdit->setText(SiteLocation(m_site->SiteNode));
  }
  // The site is renamed in the book, not here.
  form.NameEdit->setEnabled(false);
  form.PageControl->setCurrentWidget(form.LoginSheet);
  form.HostNameEdit->setFocus();
  const int result = form.exec();
  // OK saves; Yes saves and reconnects; any other result leaves everything as it was.
  if (result != TSitePropertiesForm::mrOk && result != TSitePropertiesForm::mrYes) return;
  // The window may have lost its site while the dialog was open.
  if (m_site == nullptr) return;
  // Found through the node: the site may have been renamed since this window opened.
  const auto siteAt = [this](const QString& siteId) -> TSitePasswordKeeper::TSiteAt {
    // Gives nothing when the window lost its site or the id no longer matches.
    if (m_site == nullptr || m_site->SiteId != siteId) return {};
    if (m_site->SiteNode == nullptr) return {m_site, m_siteKey, QString()};
    return {m_site, SiteKeyPath(m_site->SiteNode), m_site->SiteNode->Name()};
  };
  // One keeper per window, made at the first save and reused after.
  auto* keeper = findChild<TSitePasswordKeeper*>(QString(), Qt::FindDirectChildrenOnly);
  if (keeper == nullptr) keeper = new TSitePasswordKeeper(this, m_store, siteAt);
  const TSitePasswordKeeper::TSiteAt at = siteAt(m_site->SiteId);
  // The password is saved only when the site still has a key path.
  if (!at.KeyPath.isEmpty()) keeper->Save(*m_site, at.KeyPath, at.Name, form.PasswordToKeep());
  if (result == TSitePropertiesForm::mrYes) Reconnect();
}

void TRemoteExpForm::EndThread() {
  m_threadEnded = true;
  // Queued, so closeEvent runs after this callback returns and finds m_threadEnded set.
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TRemoteExpForm::closeEvent(QCloseEvent* event) {
  if (m_threadEnded) {
    event->accept();
    return;
  }
  // The first close is refused; the window closes once the thread has ended (EndThread).
  event->ignore();
  m_closeRequested = true;
  // A login still running goes no further.
  m_client->OnConnectDone = nullptr;
  if (m_client->Busy) {
    // A busy client has its thread stopped at once; an idle one quits, whose done event stops the
    // thread.
    m_client->StopThread();
  } else {
    m_client->Quit();
  }
}

void TRemoteExpForm::ErrorSound() const {
  DesktopServices::PlaySoundFile(GlobalOptions().ErrorWav);
}

void TRemoteExpForm::SetConnectionLabel(const QString& label) {
  m_connectionLabel = label;
  setWindowTitle(tr("Remote Explorer %1").arg(label));
  // The main bar's tab is selected again only for the current explorer, so its label follows.
  if (RemoteExpList().Current() == this) MainBarTabs().SelectRemoteExpTab(this);
}

// ---- Window

void TRemoteExpForm::ForgetSite(const TSiteProperties* site) {
  // Only this window's own site is forgotten; after it, no properties, layout or key is written
  // for it.
  if (site != nullptr && site == m_site) {
    m_site = nullptr;
    m_siteKey.clear();
    m_client->Endpoint.SiteKey.clear();
    Commands->ToolSitePropertiesAction->setVisible(false);
  }
}

void TRemoteExpForm::ApplyOptions() {
  const TGlobalOptions& options = GlobalOptions();
  ApplyOptionsFont(this);
  for (TPaneTitleBar* title : {FolderTitle, FileTitle}) {
    // A default font with bold set, so only the weight is set.
    QFont bold;  // only the weight is the title's own: face and size follow the window
    bold.setBold(true);
    title->setFont(bold);
  }
  // Colours are redone only when a pane has been active.
  if (m_folderTreeActive || m_fileListActive) SetActivePane(m_folderTreeActive);
  // Keep-alive follows the options even while connected.
  m_client->KeepAliveSeconds = options.KeepAliveSeconds;
}

void TRemoteExpForm::SetActivePane(bool folderTree) {
  const TGlobalOptions& options = GlobalOptions();
  m_folderTreeActive = folderTree;
  m_fileListActive = !folderTree;
  // The active pane's title takes the active colour and the other the inactive one.
  FolderTitle->SetBarColor(folderTree ? options.ActiveBarColor : options.InactiveBarColor);
  FileTitle->SetBarColor(folderTree ? options.InactiveBarColor : options.ActiveBarColor);
}

void TRemoteExpForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    // The active explorer moves to the list's front and its tab is selected.
    RemoteExpList().MoveToFront(this);
    MainBarTabs().SelectRemoteExpTab(this);
  }
}

bool TRemoteExpForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PathEdit) {
    // Escape gives up the typed path: the folder shown again, the focus back to the list.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      ShowFolderPath();
      FileList->View()->setFocus(Qt::OtherFocusReason);
      return true;
    }
    // Other keys go on to the edit.
    return QMainWindow::eventFilter(watched, event);
  }
  // The history box counts as part of the folder pane.
  const bool folderPane = watched == FolderTreeView || watched == HistoryBox;
  if (event->type() == QEvent::FocusIn) {
    SetActivePane(folderPane);
  } else if (event->type() == QEvent::KeyPress && FileCommands != nullptr &&
             FileCommands->Editing()) {
    // Keys that reach a pane from its in-place edit field (Enter ending the edit) run nothing.
  } else if (event->type() == QEvent::KeyPress && !folderPane) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier is ignored, so keypad Enter and Delete work as the main keys.
    if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      switch (key->key()) {
        case Qt::Key_Backspace:
          Actions->Execute(Commands->FileUpOneLevelAction);
          return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
          Actions->Execute(Commands->FileOpenAction);
          return true;
        case Qt::Key_Delete:
          Actions->Execute(Commands->FileDeleteAction);
          return true;
        default:
          break;
      }
    }
  } else if (event->type() == QEvent::KeyPress && watched == FolderTreeView) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      Actions->Execute(Commands->FileDeleteAction);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TRemoteExpForm::ShowContextMenu(const QPoint& globalPos, bool) {
  Actions->UpdateActions();
  // Which menu depends on whether items are selected.
  QMenu* menu = FileList->SelectedCount() > 0 ? Commands->FileListItemsPopupMenu
                                              : Commands->FileListPopupMenu;
  // Negative coordinates are clamped to 0.
  menu->exec(QPoint(std::max(0, globalPos.x()), std::max(0, globalPos.y())));
}

void TRemoteExpForm::ShowFolderTreeMenu(const QPoint& pos) {
  // The menu's commands work on the node the right press highlighted (FileCommands).
  if (!FolderTreeView->indexAt(pos).isValid()) return;
  Actions->UpdateActions();
  Commands->FolderTreePopupMenu->exec(FolderTreeView->viewport()->mapToGlobal(pos));
  // Once the chosen command has run, the highlight goes.
  QMetaObject::invokeMethod(
      FileCommands, [this] { FileCommands->ClearHighlight(); }, Qt::QueuedConnection);
}

void TRemoteExpForm::ShowLogMenu(const QPoint& pos) {
  Actions->UpdateActions();
  Commands->LogPopupMenu->exec(LogPane->LogDisp->mapToGlobal(pos));
}

// ---- Layout

void TRemoteExpForm::LoadLayout() {
  // Defaults first; a window without a key keeps them. Sanitize keeps the read values in range.
  m_layout = TRemoteExpLayout();
  if (!m_siteKey.isEmpty()) m_layout.Load(m_siteKey, m_store);
  m_layout.Sanitize();
  Files->SetSortColumn(m_layout.SortColumn);
  SetViewStyle(m_layout.ViewStyle);
  for (int c = 0; c < TRemoteExpLayout::kColumns; ++c) {
    // An unset width is fitted to the first listing the details show.
    if (m_layout.ColumnWidths[size_t(c)] > 0)
      FileList->SetColumnWidth(c, m_layout.ColumnWidths[size_t(c)]);
  }
  LogPane->setVisible(m_layout.LogPanelVisible);
  LogPane->SetQuoteCommandPanelVisible(m_layout.QuoteCommandPanelVisible);
  // The second size stands for "the rest"; the splitter scales both to its real width.
  FolderSplitter->setSizes({m_layout.FolderTreePanelWidth, std::max(1, this->width())});
  // Same for the log: the files get whatever the log's saved height leaves.
  LogSplitter->setSizes({std::max(1, height()), m_layout.LogPanelHeight});
  Commands->ShowSortColumn(Files->SortColumn());
}

void TRemoteExpForm::FollowSiteKey() {
  // The site may have been renamed or moved in the book since this window opened; writing
  // under the old key would make a second key with the same id (and keyring entry).
  if (m_site == nullptr || m_site->SiteNode == nullptr) return;
  m_siteKey = SiteKeyPath(m_site->SiteNode);
  m_client->Endpoint.SiteKey = m_siteKey;
}

void TRemoteExpForm::SaveLayout() {
  FollowSiteKey();
  if (m_siteKey.isEmpty()) return;
  const bool normal = !isMaximized() && !isMinimized();
  // Maximized or minimized windows keep their last normal position.
  if (normal) SaveWindowPosition(this, m_siteKey, m_store);
  const QList<int> across = FolderSplitter->sizes();
  // Sizes of 0 (panes not yet laid out) keep the earlier values.
  if (!across.isEmpty() && across.first() > 0) m_layout.FolderTreePanelWidth = across.first();
  const QList<int> down = LogSplitter->sizes();
  if (down.size() > 1 && down.at(1) > 0) m_layout.LogPanelHeight = down.at(1);
  m_layout.SortColumn = Files->SortColumn();
  m_layout.ViewStyle = ViewStyle();
  for (int c = 0; c < TRemoteExpLayout::kColumns; ++c) {
    // 0 marks a width never set, which LoadLayout leaves to fitting.
    m_layout.ColumnWidths[size_t(c)] = FileList->ColumnWidthSet(c) ? FileList->ColumnWidth(c) : 0;
  }
  m_layout.LogPanelVisible = !LogPane->isHidden();
  m_layout.QuoteCommandPanelVisible = LogPane->QuoteCommandPanelVisible();
  m_layout.Save(m_siteKey, normal, m_store);
}

void TRemoteExpForm::SetSortColumn(int sortColumn) {
  Files->SetSortColumn(sortColumn);
  FileList->ShowSortMark();
  Commands->ShowSortColumn(sortColumn);
}

void TRemoteExpForm::ArrangeBy(int column) {
  // Arranging by the sorted column reverses the direction, as the header click does.
  SetSortColumn(column == qAbs(Files->SortColumn()) ? -Files->SortColumn() : column);
}

void TRemoteExpForm::SetViewStyle(int style) {
  FileList->SetViewStyle(style);
  Commands->ShowViewStyle(FileList->ViewStyle());
}

int TRemoteExpForm::ViewStyle() const {
  return FileList->ViewStyle();
}

TFolderTreeNode* TRemoteExpForm::SelectedNode() const {
  return Browser->SelectedNode();
}

int TRemoteExpForm::ServerTimeOffsetMinutes() const {
  return m_site != nullptr ? m_site->ServerTimeOffset : 0;
}

QString TRemoteExpForm::DestinationFolder() const {
  TFolderTreeNode* node = SelectedNode();
  return node != nullptr ? TFolderTreeModel::FolderPathSlash(node) : QString();
}

void TRemoteExpForm::FolderChanged(const QString& host, const QString& port, const QString& user,
                                   const QString& folder) {
  // Only a change on the same host, port and user counts.
  if (host != m_client->Endpoint.Host || port != m_client->Endpoint.Port ||
      user != m_client->Endpoint.User)
    return;
  // Only the folder now shown is refreshed.
  if (folder != DestinationFolder()) return;
  // A refresh already waiting takes the new request; no second timer starts.
  const bool waiting = !m_changedFolder.isEmpty();
  m_changedFolder = folder;
  if (!waiting) RefreshChangedFolder();
}

void TRemoteExpForm::RefreshChangedFolder() {
  // The user may have moved on meanwhile: then the folder is listed when it is entered.
  if (m_changedFolder != DestinationFolder()) {
    m_changedFolder.clear();
    return;
  }
  // Retried every kChangedFolderRetryMs until the window is idle.
  if (!Idle()) {
    QTimer::singleShot(kChangedFolderRetryMs, this, [this] { RefreshChangedFolder(); });
    return;
  }
  m_changedFolder.clear();
  Refresh();
}

// ---- Commands

void TRemoteExpForm::UpOneLevel() {
  TFolderTreeNode* node = SelectedNode();
  if (node != nullptr) Browser->SelectNode(node->Parent());
}

void TRemoteExpForm::ChangeFolder() {
  QString path;
  const auto check = [](const QString& text, QWidget* dialog) {
    return AcceptTypedPath(dialog, tr("folder name"), text);
  };
  // An empty or refused entry changes nothing.
  if (!TInputForm::Ask(this, tr("Change Folder"), tr("Folder Name or Path:"), path, check)) {
    return;
  }
  PathNavigator->Go(path);
}

void TRemoteExpForm::FocusPathBar() {
  PathEdit->setFocus(Qt::ShortcutFocusReason);
  PathEdit->selectAll();
}

void TRemoteExpForm::ShowFolderPath() {
  TFolderTreeNode* node = SelectedNode();
  PathEdit->setText(node != nullptr ? TFolderTreeModel::FolderPath(node) : QString());
  PathEdit->setModified(false);
}

void TRemoteExpForm::PathArrived() {
  // The bar is cleared only when it still shows this window's path error.
  if (!m_pathError.isEmpty() && MessageBar->Text() == m_pathError) MessageBar->Clear();
  m_pathError.clear();
  // The focus returns to the list only when the path was typed in the bar.
  const bool typedHere = PathEdit->hasFocus();
  ShowFolderPath();
  if (typedHere) FileList->View()->setFocus(Qt::OtherFocusReason);
}

void TRemoteExpForm::PathFailed(const QString& typed, const QString& message) {
  m_pathError = message;
  MessageBar->ShowMessage(TMessageBar::Kind::Error, message);
  // The typed path stays for the user to mend.
  PathEdit->setText(typed);
  PathEdit->setModified(true);
  PathEdit->setFocus(Qt::OtherFocusReason);
}

void TRemoteExpForm::Filtering() {
  // The dialog starts from the present masks; the list is refilled with the new ones.
  QString text = Browser->Filter.MaskText();
  if (!TInputForm::Ask(this, tr("Filtering"), tr("Filter:"), text)) return;
  Browser->Filter.SetMasks(text);
  Browser->FillFileList(SelectedNode());
}

// Also run after the client's uploads.
void TRemoteExpForm::Refresh() {
  FileCommands->Refresh();
}

void TRemoteExpForm::SelectAll() {
  FileCommands->EndListEditing();
  // Updates are held while all rows are selected, and redrawn once at the end.
  FileList->View()->setUpdatesEnabled(false);
  FileList->View()->selectAll();
  FileList->View()->setUpdatesEnabled(true);
  FileList->View()->setFocus();
}

void TRemoteExpForm::InvertSelection() {
  QItemSelectionModel* selection = FileList->SelectionModel();
  const int rows = Files->rowCount();
  if (rows > 0) {
    // One selection from the first to the last cell, toggled, so each row flips.
    const QItemSelection all(Files->index(0, 0), Files->index(rows - 1, Files->columnCount() - 1));
    selection->select(all, QItemSelectionModel::Toggle);
  }
  FileList->View()->setFocus();
}

void TRemoteExpForm::ToggleLogPanel() {
  LogPane->setVisible(LogPane->isHidden());
  if (!LogPane->isHidden()) {
    const int total = LogSplitter->height();
    // The log takes its saved height, at most half of the splitter. Example: total 400, saved 150:
    // log 150, files 250; saved 300: log 200.
    const int log = std::min(m_layout.LogPanelHeight, std::max(1, total / 2));
    LogSplitter->setSizes({std::max(1, total - log), log});
  }
}

void TRemoteExpForm::QuoteCommand(const QString& text) {
  if (text.isEmpty()) return;
  // A line break would smuggle a second command onto the control connection (a pasted text of
  // several lines is one refusal, never several commands); the edit keeps the text to mend.
  if (const QString reason = LineBreakReason(text); !reason.isEmpty()) {
    ShowLine(QStringLiteral("! ") + tr("The command cannot be sent: %1").arg(reason));
    ErrorSound();
    return;
  }
  // A command is silently dropped while busy, or when the protocol has no raw commands.
  if (!Idle() || (m_offersKnown && !m_client->Offers(TSessionFeature::RawCommand))) return;
  // The command text reaches the client through LocalFileName.
  m_client->LocalFileName = text;
  m_client->Quote();
}

void TRemoteExpForm::Telnet() {
  // The telnet program from the options, run in a terminal with the host as its argument.
  DesktopServices::RunInTerminal(GlobalOptions().TelnetApp, {m_client->Endpoint.Host});
}

void TRemoteExpForm::SetTransferType(int type) {
  // type is 0 to 2, as the actions and the button's cycle give it.
  m_client->TransferType = static_cast<TFTPTransferType>(type);
  Commands->ShowTransferType(type);
}
