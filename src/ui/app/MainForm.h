#pragma once

#include <QMainWindow>
#include <QPointer>

#include "core/settings/RegistryStore.h"

class QAction;
class QMenu;
class QTabBar;
class QToolBar;
class TActionList;
class TElidedLabel;
class THelpViewer;
class TRemoteExplorer;
class TSiteBookForm;
class TUpdateCheck;
class TLocalExplorerForm;
class TCarrierForm;
class TQuitGuard;
class TOnlineEditorForm;

// The main bar: as wide as the work area, as high as its tool bar, menus and status bar.
// It toggles the shared windows, holds one tab per open remote explorer, opens the options,
// help and the about box, and shuts everything down in order.
class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(RegistryStore& store = RegistryStore::Current(), QWidget* parent = nullptr);
  ~TMainForm() override;

  // The shared windows, created after the main bar.
  void SetWindows(TSiteBookForm* siteBook, TLocalExplorerForm* localExplorer, TCarrierForm* carrier,
                  TOnlineEditorForm* onlineEditor);
  // Runs once, when the main bar is first activated (at the latest a second after it is
  // shown): shows the local explorer, then the site book, and closes the splash.
  std::function<void()> OnFirstActivation;

  // Offered to the remote explorers.
  void AddRemoteExpTab(const QString& hostName, TRemoteExplorer* explorer);
  void RemoveRemoteExpTab(TRemoteExplorer* explorer);
  void SelectRemoteExpTab(TRemoteExplorer* explorer);
  TRemoteExplorer* CurrentTabRemoteExp() const;
  void ApplyGlobalOptions();

  THelpViewer* HelpViewer();
  void ShowStatusText(const QString& text);

  TActionList* Actions = nullptr;
  QToolBar* ToolBar = nullptr;
  QTabBar* RemoteExpListTabControl = nullptr;
  QMenu* TabPopupMenu = nullptr;
  TElidedLabel* StatusLabel = nullptr;
  // The update check of this run, once the first activation has started it (null when the
  // options turn it off).
  TUpdateCheck* UpdateChecker = nullptr;

  QAction* FileQuickConnectAction = nullptr;
  QAction* FileExitAction = nullptr;
  QAction* ViewSiteBookAction = nullptr;
  QAction* ViewLocalExplorerAction = nullptr;
  QAction* ViewCarrierAction = nullptr;
  QAction* ViewOnlineEditorAction = nullptr;
  QAction* ToolGlobalOptionsAction = nullptr;
  QAction* HelpContentsAction = nullptr;
  QAction* HelpVisitHomePageAction = nullptr;
  QAction* HelpWritetoDeveloperAction = nullptr;
  QAction* HelpAboutAction = nullptr;
  QAction* TabControlRestoreAction = nullptr;
  QAction* TabControlMinizeAction = nullptr;
  QAction* TabControlCloseAction = nullptr;
  QAction* ViewNextExplorerAction = nullptr;
  QAction* ViewPreviousExplorerAction = nullptr;

  static QString HomePage();
  static QString DeveloperMail();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateActions();
  void CreateLayout();
  void FitToWorkArea();
  void FitHeight();
  void FirstActivation();
  void StartUpdateCheck();
  void ToggleWindow(QWidget* window);
  void TabChanged(int index);
  TRemoteExplorer* TabExplorer(int index) const;
  QWidget* CurrentTabWindow() const;
  void ToolGlobalOptionsActionExecute();
  // Transfers running now: the queue's carriers and the remote explorers' own transfers.
  int RunningTransfers() const;

  RegistryStore& m_store;
  // The last top-level window other than the main bar that was active.
  QPointer<QWidget> m_lastFront;
  bool InFront(QWidget* window) const;
  // The next (+1) or previous (-1) remote explorer's tab, its window brought forward.
  void StepRemoteExplorer(int step);
  QPointer<TSiteBookForm> m_siteBook;
  QPointer<TLocalExplorerForm> m_localExplorer;
  QPointer<TCarrierForm> m_carrier;
  QPointer<TOnlineEditorForm> m_onlineEditor;
  THelpViewer* m_helpViewer = nullptr;
  bool m_shown = false;
  bool m_activated = false;
  int m_frameWaits = 0;
  bool m_closing = false;
  TQuitGuard* m_quitGuard = nullptr;
  // The tool bar's place of the tab list.
  QAction* m_tabsAction = nullptr;
};
