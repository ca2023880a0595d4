/*
 * Runs the main bar: a short, full-width window at the top of the work area with menus, a tool bar
 * of global commands and a tab list of the open remote explorers. Commands are QActions registered
 * in a TActionList with enable, execute and checked callbacks, so the toggles follow the site
 * book, local explorer, carrier and online editor windows that SetWindows supplies later. Each tab
 * stores a pointer to its TRemoteExplorer; selecting a tab brings that explorer's window forward
 * and retitles the bar. Closing first asks a quit guard about running transfers, then closes each
 * explorer and waits until every tab is gone before quitting.
 */
#include "ui/app/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWindow>
#include <algorithm>

#include "core/client/ThreadedFTPClient.h"
#include "core/common/ShellIcons.h"
#include "core/settings/GlobalOptions.h"
#include "ui/app/AboutForm.h"
#include "ui/app/AppInfo.h"
#include "ui/app/GlobalOptionsForm.h"
#include "ui/app/HelpViewer.h"
#include "ui/app/QuitGuard.h"
#include "ui/app/UpdateCheck.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/editor/OnlineEditorForm.h"
#include "ui/local/LocalExplorerForm.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/widgets/ActionIcons.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DesktopKeys.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/RemoteExpList.h"
#include "ui/widgets/RemoteExplorer.h"
#include "ui/widgets/ShellImageList.h"
#include "ui/widgets/WindowPlacement.h"

// Opened by the Help menu's home page command and given to the update checker as its home page.
QString TMainForm::HomePage() {
  return QStringLiteral("https://vornalo.example.org/explorer/");
}

QString TMainForm::DeveloperMail() {
  return QStringLiteral("mailto:explorer@vornalo.example.org");
}

TMainForm::TMainForm(RegistryStore& store, QWidget* parent) : QMainWindow(parent), m_store(store) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(AppInfo::ApplicationTitle());
  ApplyOptionsFont(this);
  CreateActions();
  CreateLayout();
  FitToWorkArea();
  Actions->UpdateActions();
  // The guard gets two counters: transfers running now, and queue entries kept for the next start.
  // The second is 0 while no carrier window has been set.
  m_quitGuard = new TQuitGuard(
      this, [this] { return RunningTransfers(); },
      [this] { return m_carrier ? m_carrier->Queue().KeptForNextStart() : 0; });
  // Waiting means the running transfers end; the queue starts nothing new meanwhile and keeps
  // the rest for the next start.
  m_quitGuard->OnWait = [this] {
    if (m_carrier) m_carrier->HoldQueue();
  };
  // Closing goes through a zero-delay timer, so it runs after the guard's callback has returned
  // rather than inside it.
  m_quitGuard->OnReady = [this] { QTimer::singleShot(0, this, [this] { close(); }); };
  // Records the last window other than the main bar that received focus. InFront relies on this
  // after a click on the bar has taken activation away from that window.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && now->window() != this) m_lastFront = now->window();
  });
  m_quitGuard->OnStatus = [this](const QString& text) {
    if (text.isEmpty()) {
      statusBar()->clearMessage();
    } else {
      statusBar()->showMessage(text);
    }
  };
}

// Adds the carrier queue's running jobs to the number of remote explorers whose FTP client is busy
// with a transfer request. For example, 2 queue jobs plus one explorer that is downloading gives
// 3.
int TMainForm::RunningTransfers() const {
  int count = m_carrier ? m_carrier->Queue().RunningCount() : 0;
  for (int i = 0; i < RemoteExpList().Count(); ++i) {
    TThreadedFTPClient* client = RemoteExpList().Items(i)->FtpClient();
    if (client != nullptr && TThreadedFTPClient::IsTransfer(client->BusyRequest())) ++count;
  }
  return count;
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateActions() {
  Actions = new TActionList(this);
  // Wraps NewAction so that every action is created with this form as its owner; the icon may be
  // left out.
  const auto make = [this](const char* name, const QString& caption, const QString& hint,
                           const QIcon& icon = QIcon()) {
    return NewAction(this, name, caption, hint, icon);
  };
  FileQuickConnectAction =
      make("FileQuickConnectAction", tr("&Quick Connect..."), tr("Quick Connect..."),
           ActionIcon(QStringLiteral("network-wired"), QStyle::SP_DriveNetIcon));
  FileQuickConnectAction->setShortcut(QKeySequence(Qt::Key_F4));
  FileExitAction =
      make("FileExitAction", tr("E&xit"), tr("Exit|Terminate Vornalo Explorer"),
           ActionIcon(QStringLiteral("application-exit"), QStyle::SP_DialogCloseButton));
  ViewSiteBookAction =
      make("ViewSiteBookAction", tr("&Site Book"), tr("Site Book|Show or Hide Site Book"),
           ActionIcon(QStringLiteral("bookmark-new"), QStyle::SP_FileDialogContentsView));
  ViewSiteBookAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
  ViewLocalExplorerAction = make("ViewLocalExplorerAction", tr("&Local Explorer"),
                                 tr("Local Explorer|Show or Hide Local Explorer"),
                                 ActionIcon(QStringLiteral("computer"), QStyle::SP_ComputerIcon));
  ViewLocalExplorerAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F2));
  ViewCarrierAction = make("ViewCarrierAction", tr("&Carrier"), tr("Carrier|Show or Hide Carrier"),
                           ActionIcon(QStringLiteral("mail-send-receive"), QStyle::SP_ArrowRight));
  ViewCarrierAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  ViewOnlineEditorAction =
      make("ViewOnlineEditorAction", tr("&Online Editor"),
           tr("Online Editor|Show or Hide Online Editor"),
           ActionIcon(QStringLiteral("accessories-text-editor"), QStyle::SP_FileIcon));
  ViewOnlineEditorAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
  ToolGlobalOptionsAction =
      make("ToolGlobalOptionsAction", tr("Global &Options..."), tr("Global Options..."),
           ActionIcon(QStringLiteral("preferences-system"), QStyle::SP_FileDialogListView));
  HelpContentsAction =
      make("HelpContentsAction", tr("&Contents..."), tr("Contents...|Show Help Contents..."),
           ActionIcon(QStringLiteral("help-contents"), QStyle::SP_DialogHelpButton));
  HelpVisitHomePageAction = make("HelpVisitHomePageAction", tr("&Home Page..."),
                                 tr("Home Page...|Visit Vornalo Explorer Home Page..."),
                                 ActionIcon(QStringLiteral("go-home"), QStyle::SP_DirHomeIcon));
  HelpWritetoDeveloperAction =
      make("HelpWritetoDeveloperAction", tr("&Write to Developer..."), tr("Email to Developer..."),
           ActionIcon(QStringLiteral("mail-message-new"), QStyle::SP_MessageBoxInformation));
  HelpAboutAction =
      make("HelpAboutAction", tr("&About..."), tr("About...|About Vornalo Explorer 2000..."),
           ActionIcon(QStringLiteral("help-about"), QStyle::SP_MessageBoxQuestion));
  TabControlRestoreAction =
      make("TabControlRestoreAction", tr("&Restore"), tr("Restore|Restore Remote Explorer"));
  TabControlMinizeAction =
      make("TabControlMinizeAction", tr("&Minimize"), tr("Minize|Minize Remote Explorer"));
  TabControlCloseAction =
      make("TabControlCloseAction", tr("&Close"), tr("Close|Close Remote Explorer"));
  ViewNextExplorerAction = make("ViewNextExplorerAction", tr("&Next Remote Explorer"),
                                tr("Next Remote Explorer|Bring the Next Remote Explorer Forward"));
  ViewNextExplorerAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  ViewPreviousExplorerAction =
      make("ViewPreviousExplorerAction", tr("&Previous Remote Explorer"),
           tr("Previous Remote Explorer|Bring the Previous Remote Explorer Forward"));
  ViewPreviousExplorerAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));

  MakeGlobalShortcut(FileQuickConnectAction);  // F4 from every window
  // Quick Connect is enabled only while a site book window exists, and it runs the site book's own
  // Quick Connect action.
  Actions->Add(
      FileQuickConnectAction, [this] { return !m_siteBook.isNull(); },
      [this] { m_siteBook->Actions->Execute(m_siteBook->FileQuickConnectAction); });
  Actions->Add(FileExitAction, {}, [this] { close(); });
  // window points at one of the QPointer members, so the callbacks read it each time they run.
  // They see a window set later by SetWindows, and they see null once that window is destroyed.
  const auto addToggle = [this](QAction* action, auto window) {
    action->setCheckable(true);
    MakeGlobalShortcut(action);  // Shift+F1 to Shift+F4 from every window
    Actions->Add(
        action, [window] { return !window->isNull(); },
        [this, window] { ToggleWindow(window->data()); },
        [window] { return !window->isNull() && (*window)->isVisible(); });
  };
  addToggle(ViewSiteBookAction, &m_siteBook);
  addToggle(ViewLocalExplorerAction, &m_localExplorer);
  addToggle(ViewCarrierAction, &m_carrier);
  addToggle(ViewOnlineEditorAction, &m_onlineEditor);
  // From every window, as the toggles; on the main bar Ctrl+Tab and Ctrl+Shift+Tab too.
  for (QAction* action : {ViewNextExplorerAction, ViewPreviousExplorerAction}) {
    MakeGlobalShortcut(action);
    // Next moves +1 and Previous moves -1 through the tabs; StepRemoteExplorer wraps at either
    // end.
    const int step = action == ViewNextExplorerAction ? 1 : -1;
    Actions->Add(
        action, [this] { return RemoteExpListTabControl->count() > 0; },
        [this, step] { StepRemoteExplorer(step); });
  }
  auto* nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
  nextTab->setObjectName(QStringLiteral("NextExplorerTabShortcut"));
  connect(nextTab, &QShortcut::activated, this, [this] { StepRemoteExplorer(1); });
  // Ctrl+Shift+Tab arrives as Backtab, so this sequence is written with Qt::Key_Backtab.
  auto* previousTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
  previousTab->setObjectName(QStringLiteral("PreviousExplorerTabShortcut"));
  connect(previousTab, &QShortcut::activated, this, [this] { StepRemoteExplorer(-1); });
  Actions->Add(ToolGlobalOptionsAction, {}, [this] { ToolGlobalOptionsActionExecute(); });
  Actions->Add(HelpContentsAction, {},
               [this] { HelpViewer()->ShowTopic(QStringLiteral("welcome.html")); });
  Actions->Add(HelpVisitHomePageAction, {}, [] { QDesktopServices::openUrl(QUrl(HomePage())); });
  Actions->Add(HelpWritetoDeveloperAction, {},
               [] { QDesktopServices::openUrl(QUrl(DeveloperMail())); });
  Actions->Add(HelpAboutAction, {}, [this] {
    TAboutForm about(this);
    about.exec();
  });
  // Restore and Minimize are enabled one at a time, depending on whether the current tab's window
  // is minimised. Close only needs a current tab.
  Actions->Add(
      TabControlRestoreAction,
      [this] { return CurrentTabWindow() != nullptr && CurrentTabWindow()->isMinimized(); },
      [this] { CurrentTabWindow()->showNormal(); });
  Actions->Add(
      TabControlMinizeAction,
      [this] { return CurrentTabWindow() != nullptr && !CurrentTabWindow()->isMinimized(); },
      [this] { CurrentTabWindow()->showMinimized(); });
  Actions->Add(
      TabControlCloseAction, [this] { return CurrentTabWindow() != nullptr; },
      [this] { CurrentTabWindow()->close(); });
}

void TMainForm::CreateLayout() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(FileQuickConnectAction);
  file->addSeparator();
  file->addAction(FileExitAction);
  QMenu* view = menuBar()->addMenu(tr("&View"));
  view->addActions(
      {ViewSiteBookAction, ViewLocalExplorerAction, ViewCarrierAction, ViewOnlineEditorAction});
  view->addSeparator();
  view->addActions({ViewNextExplorerAction, ViewPreviousExplorerAction});
  QMenu* tools = menuBar()->addMenu(tr("&Tools"));
  tools->addAction(ToolGlobalOptionsAction);
  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(HelpContentsAction);
  help->addSeparator();
  help->addActions({HelpVisitHomePageAction, HelpWritetoDeveloperAction});
  help->addSeparator();
  help->addAction(HelpAboutAction);

  ToolBar = addToolBar(tr("Main Bar"));
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setAccessibleName(tr("Main Bar"));
  ToolBar->setAccessibleDescription(tr("Commands of the main bar and the open remote explorers"));
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setIconSize(QSize(22, 22));
  ToolBar->addAction(FileQuickConnectAction);
  ToolBar->addSeparator();
  ToolBar->addActions(
      {ViewSiteBookAction, ViewLocalExplorerAction, ViewCarrierAction, ViewOnlineEditorAction});
  ToolBar->addSeparator();
  ToolBar->addAction(ToolGlobalOptionsAction);
  ToolBar->addSeparator();
  ToolBar->addActions({HelpContentsAction, HelpVisitHomePageAction, HelpWritetoDeveloperAction});
  ToolBar->addSeparator();

  // The tab list lives inside the tool bar. The action m_tabsAction, not the tab bar itself, is
  // what gets hidden and shown.
  RemoteExpListTabControl = new QTabBar(ToolBar);
  RemoteExpListTabControl->setObjectName(QStringLiteral("RemoteExpListTabControl"));
  // Screen readers name a tab list by its current tab; an empty list would be a nameless
  // control, so it shows only while there are tabs.
  RemoteExpListTabControl->setAccessibleName(tr("Remote Explorers"));
  RemoteExpListTabControl->setAccessibleDescription(
      tr("One tab per open remote explorer; choosing a tab brings its window forward"));
  RemoteExpListTabControl->setDocumentMode(true);
  RemoteExpListTabControl->setDrawBase(false);
  RemoteExpListTabControl->setExpanding(false);
  RemoteExpListTabControl->setUsesScrollButtons(true);
  RemoteExpListTabControl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  RemoteExpListTabControl->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter lets a right press select the tab before the context menu opens.
  RemoteExpListTabControl->installEventFilter(this);
  m_tabsAction = ToolBar->addWidget(RemoteExpListTabControl);
  m_tabsAction->setObjectName(QStringLiteral("RemoteExpTabsAction"));
  // The tab list stays hidden until AddRemoteExpTab adds the first tab.
  m_tabsAction->setVisible(false);

  TabPopupMenu = new QMenu(this);
  TabPopupMenu->setObjectName(QStringLiteral("TabPopupMenu"));
  TabPopupMenu->addActions({TabControlRestoreAction, TabControlMinizeAction});
  TabPopupMenu->addSeparator();
  TabPopupMenu->addAction(TabControlCloseAction);

  StatusLabel = new TElidedLabel(this);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  StatusLabel->setAccessibleName(tr("Status"));
  statusBar()->addWidget(StatusLabel, 1);
  statusBar()->setSizeGripEnabled(false);
  // An empty central widget of zero height leaves the window with only its menus, tool bar and
  // status bar.
  setCentralWidget(new QWidget(this));
  centralWidget()->setFixedHeight(0);

  connect(RemoteExpListTabControl, &QTabBar::currentChanged, this, &TMainForm::TabChanged);
  connect(RemoteExpListTabControl, &QTabBar::customContextMenuRequested, this,
          [this](const QPoint& pos) {
            // The menu opens only when the pointer is over a tab. The actions are refreshed first,
            // so Restore, Minimize and Close match the tab that was just selected.
            if (RemoteExpListTabControl->tabAt(pos) < 0) return;
            Actions->UpdateActions();
            TabPopupMenu->exec(RemoteExpListTabControl->mapToGlobal(pos));
          });
}

void TMainForm::FitToWorkArea() {
  // As wide as the work area and at its top, by the frame: the title bar stays on screen.
  const QRect area = WorkArea();
  const QMargins frame = FrameMargins(this);
  // FitHeight fixes the height. The width is the work area less the frame's left and right
  // margins: a 1920-pixel area with 4-pixel sides gives 1912.
  FitHeight();
  setMaximumWidth(area.width());
  resize(area.width() - frame.left() - frame.right(), height());
  // The placement callback ignores the size it is given and returns the work area's top-left
  // corner.
  TWindowPlacement::Adopt(this, [this](const QSize&) { return WorkArea().topLeft(); });
}

void TMainForm::FitHeight() {
  // Measured with the tab list showing: under a large font the tabs stand taller than the
  // tool buttons, and the bar must neither cut its status line nor jump when the first
  // explorer opens.
  int height = 0;
  if (RemoteExpListTabControl->count() > 0) {
    height = sizeHint().height();
  } else {
    // The sample tab is added with signals blocked, so TabChanged does not run. It is removed
    // again, and the list hidden, before the height is fixed.
    const QSignalBlocker block(RemoteExpListTabControl);
    RemoteExpListTabControl->addTab(ShellImages().Icon(ShellIcons().NetworkIcon()),
                                    QStringLiteral("Xg"));
    m_tabsAction->setVisible(true);
    height = sizeHint().height();
    RemoteExpListTabControl->removeTab(0);
    m_tabsAction->setVisible(false);
  }
  // Setting the minimum and maximum to the same value pins the height, so the user cannot resize
  // it.
  setMinimumHeight(height);
  setMaximumHeight(height);
  resize(width(), height);
}

void TMainForm::SetWindows(TSiteBookForm* siteBook, TLocalExplorerForm* localExplorer,
                           TCarrierForm* carrier, TOnlineEditorForm* onlineEditor) {
  m_siteBook = siteBook;
  m_localExplorer = localExplorer;
  m_carrier = carrier;
  m_onlineEditor = onlineEditor;
  // Refreshing the actions enables the toggles and Quick Connect for the windows that have just
  // been set.
  Actions->UpdateActions();
}

bool TMainForm::InFront(QWidget* window) const {
  // A hidden or minimised window counts as not in front. For example, a minimised carrier is
  // restored by its toggle rather than hidden.
  if (!window->isVisible() || window->isMinimized()) return false;
  if (window->isActiveWindow()) return true;
  // A click on the main bar's own button makes the main bar active: what the user had in
  // front is the window that was active just before it.
  return isActiveWindow() && m_lastFront == window;
}

void TMainForm::ToggleWindow(QWidget* window) {
  // Only a window the user sees in front goes away; one hidden behind others, or minimised,
  // comes forward instead.
  if (InFront(window)) {
    window->hide();
  } else {
    window->showNormal();
    window->raise();
    window->activateWindow();
  }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RemoteExpListTabControl && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      // A right press first selects the tab under the pointer, as a left click would.
      const int index = RemoteExpListTabControl->tabAt(mouse->position().toPoint());
      if (index >= 0) RemoteExpListTabControl->setCurrentIndex(index);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Each tab's data holds its explorer pointer as an integer. An index out of range, including -1
// for no current tab, gives null.
TRemoteExplorer* TMainForm::TabExplorer(int index) const {
  if (index < 0 || index >= RemoteExpListTabControl->count()) return nullptr;
  return reinterpret_cast<TRemoteExplorer*>(
      RemoteExpListTabControl->tabData(index).value<quintptr>());
}

TRemoteExplorer* TMainForm::CurrentTabRemoteExp() const {
  return TabExplorer(RemoteExpListTabControl->currentIndex());
}

// Null when there is no current tab; the enable checks of the tab actions depend on this.
QWidget* TMainForm::CurrentTabWindow() const {
  TRemoteExplorer* explorer = CurrentTabRemoteExp();
  return explorer != nullptr ? explorer->Window() : nullptr;
}

void TMainForm::AddRemoteExpTab(const QString& hostName, TRemoteExplorer* explorer) {
  const QSignalBlocker block(RemoteExpListTabControl);  // adding is not selecting
  const int index =
      RemoteExpListTabControl->addTab(ShellImages().Icon(ShellIcons().NetworkIcon()), hostName);
  RemoteExpListTabControl->setTabData(index,
                                      QVariant::fromValue(reinterpret_cast<quintptr>(explorer)));
  m_tabsAction->setVisible(true);
}

void TMainForm::RemoveRemoteExpTab(TRemoteExplorer* explorer) {
  for (int i = 0; i < RemoteExpListTabControl->count(); ++i) {
    if (TabExplorer(i) == explorer) {
      // Signals are blocked so that removing a tab does not make another tab current and raise
      // that explorer's window.
      const QSignalBlocker block(RemoteExpListTabControl);
      RemoteExpListTabControl->removeTab(i);
      break;
    }
  }
  // With no tabs left, the list is hidden and the title loses its connection label.
  if (RemoteExpListTabControl->count() == 0) {
    m_tabsAction->setVisible(false);
    setWindowTitle(AppInfo::ApplicationTitle());
  }
}

void TMainForm::SelectRemoteExpTab(TRemoteExplorer* explorer) {
  // A null explorer, or one without a tab, leaves the bar with the plain application title.
  for (int i = 0; explorer != nullptr && i < RemoteExpListTabControl->count(); ++i) {
    if (TabExplorer(i) == explorer) {
      {
        const QSignalBlocker block(RemoteExpListTabControl);
        RemoteExpListTabControl->setCurrentIndex(i);
      }
      // The index is set with signals blocked, and TabChanged is then called directly. This way it
      // runs even when the tab was already current, a case in which the signal would not fire.
      TabChanged(i);
      return;
    }
  }
  setWindowTitle(AppInfo::ApplicationTitle());
}

void TMainForm::StepRemoteExplorer(int step) {
  const int count = RemoteExpListTabControl->count();
  if (count == 0) return;
  const int current = std::max(0, RemoteExpListTabControl->currentIndex());
  // The index wraps in both directions. With 3 tabs, current 0 and step -1 give ((-1 % 3) + 3) % 3
  // = 2, and current 2 with step 1 gives 0. A current index of -1 is treated as 0.
  const int next = ((current + step) % count + count) % count;
  if (next == RemoteExpListTabControl->currentIndex()) {
    TabChanged(next);  // one explorer: bring it forward all the same
  } else {
    RemoteExpListTabControl->setCurrentIndex(next);
  }
  // TabChanged only shows and raises the window, so the explorer window is activated here as well
  // to take the keyboard.
  if (TRemoteExplorer* explorer = TabExplorer(next)) explorer->Window()->activateWindow();
}

void TMainForm::TabChanged(int index) {
  TRemoteExplorer* explorer = TabExplorer(index);
  if (explorer == nullptr) {
    setWindowTitle(AppInfo::ApplicationTitle());
    return;
  }
  QWidget* window = explorer->Window();
  // A minimised window is restored; otherwise it is only shown, so a maximised window keeps its
  // state.
  if (window->isMinimized()) {
    window->showNormal();
  } else {
    window->show();
  }
  window->raise();
  setWindowTitle(AppInfo::ApplicationTitle() + QLatin1Char(' ') + explorer->ConnectionLabel());
}

void TMainForm::ApplyGlobalOptions() {
  // Each window applies the options itself. The main bar's own font change reaches FitHeight
  // through changeEvent.
  ApplyOptionsFont(this);
  if (m_siteBook) m_siteBook->ApplyGlobalOptions();
  if (m_localExplorer) m_localExplorer->ApplyGlobalOptions();
  if (m_carrier) m_carrier->ApplyGlobalOptions();
  if (m_onlineEditor) m_onlineEditor->ApplyGlobalOptions();
  TRemoteExpList& explorers = RemoteExpList();
  for (int i = 0; i < explorers.Count(); ++i) explorers.Items(i)->ApplyOptions();
}

void TMainForm::ToolGlobalOptionsActionExecute() {
  TGlobalOptionsForm form(this, GlobalOptions(), m_store);
  // The options are applied only when the dialog was accepted; Cancel leaves every window as it
  // was.
  if (form.exec() == QDialog::Accepted) ApplyGlobalOptions();
}

THelpViewer* TMainForm::HelpViewer() {
  // The viewer is created on first use and then reused for the life of the main bar, so all help
  // calls share one window.
  if (m_helpViewer == nullptr) {
    m_helpViewer = new THelpViewer(this);  // owned by the main bar, a window of its own
    m_helpViewer->setWindowFlag(Qt::Window);
  }
  return m_helpViewer;
}

void TMainForm::ShowStatusText(const QString& text) {
  // A temporary status message hides the normal status widgets, so it is cleared before the
  // label's text is set.
  statusBar()->clearMessage();
  StatusLabel->setText(text);
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (m_shown) return;
  // m_shown stays true from here on. It gates the ActivationChange handling in changeEvent, so
  // activations before the first show do nothing.
  m_shown = true;
  // The window manager activates the main bar once it has framed it, so the windows placed
  // below it see its whole frame. Without a window manager no activation may come.
  QTimer::singleShot(1000, this, &TMainForm::FirstActivation);
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A font chosen in the options reaches the bar at once.
  if (event->type() == QEvent::FontChange && m_tabsAction != nullptr) FitHeight();
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_shown) {
    // After the activation has been handled, as the window manager's events have.
    QTimer::singleShot(0, this, &TMainForm::FirstActivation);
  }
}

void TMainForm::FirstActivation() {
  if (m_activated) return;
  // The windows placed below the main bar need its frame; give the window manager a moment
  // to report it.
  const QWindow* handle = windowHandle();
  // Retries every 50 ms while the window is not exposed or its frame margins are still zero, up to
  // 10 times. After about half a second it goes on without them.
  if (handle != nullptr && (!handle->isExposed() || handle->frameMargins().isNull()) &&
      m_frameWaits < 10) {
    ++m_frameWaits;
    QTimer::singleShot(50, this, &TMainForm::FirstActivation);
    return;
  }
  // Set before the callbacks run, so any later call returns at the top and OnFirstActivation and
  // the update check happen only once.
  m_activated = true;
  if (OnFirstActivation) OnFirstActivation();
  StartUpdateCheck();
}

void TMainForm::StartUpdateCheck() {
  // No check starts when one already exists, when the user has turned checks off, or when
  // TUpdateCheck reports it is not built in.
  if (UpdateChecker != nullptr || !GlobalOptions().CheckForUpdates || !TUpdateCheck::BuiltIn())
    return;
  UpdateChecker = new TUpdateCheck(this);
  UpdateChecker->HomePage = QUrl(HomePage());
  UpdateChecker->Start(TUpdateCheck::VersionDocumentUrl(GlobalOptions()));
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // A close request that arrives while the loop below is waiting is ignored, so the loop is never
  // entered twice.
  if (m_closing) {
    event->ignore();
    return;
  }
  // When the guard refuses, the close is ignored and the bar stays open; the guard's OnReady can
  // close it again later.
  if (!m_quitGuard->MayQuit()) {
    event->ignore();
    return;
  }
  m_closing = true;
  // Every remote explorer closes in its own turn and removes its tab when it is gone.
  for (int i = 0; i < RemoteExpListTabControl->count(); ++i) {
    if (TRemoteExplorer* explorer = TabExplorer(i)) {
      // Queued, so each explorer closes from the event loop after this pass over the tabs has
      // finished reading them.
      QMetaObject::invokeMethod(explorer->Window(), "close", Qt::QueuedConnection);
    }
  }
  QEventLoop loop;
  while (RemoteExpListTabControl->count() > 0) loop.processEvents(QEventLoop::WaitForMoreEvents);
  m_closing = false;
  event->accept();
  QApplication::quit();
}
