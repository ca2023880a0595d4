#pragma once

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class QWidget;

// Every command of a remote explorer window as a named QAction, with the window's menus, its
// pop-up menus and its tool bar. Which command is enabled and what it does is the window's
// business (its TActionList); this class only builds and arranges.
class TRemoteExpActions : public QObject {
  Q_OBJECT

 public:
  explicit TRemoteExpActions(QWidget* window);

  QAction* FileDownloadAction;
  QAction* FileDownloadtoAction;
  QAction* FileDownloadinQueueAction;
  QAction* FileOpenAction;
  QAction* FileOnlineEditAction;
  QAction* FilePrintAction;
  QAction* FileUpOneLevelAction;
  QAction* FileNewFolderAction;
  QAction* FileChangeFolderAction;
  QAction* FileGoToPathAction;  // the focus to the path bar
  QAction* FileDeleteAction;
  QAction* FileRenameAction;
  QAction* FileChangePermAction;
  QAction* FileFilteringAction;
  QAction* FilePropertiesAction;
  QAction* FileCloseAction;
  QAction* EditCutAction;
  QAction* EditCopyAction;
  QAction* EditPasteAction;
  QAction* EditCopyURLAction;
  QAction* EditSelectAllAction;
  QAction* EditInvertSelectionAction;
  QAction* ViewLogPanelAction;
  QAction* ViewQuoteCmdPanelAction;
  QAction* ViewLargeIconsAction;
  QAction* ViewSmallIconsAction;
  QAction* ViewListAction;
  QAction* ViewDetailsAction;
  QAction* ViewToolbarButtonAction;
  QAction* ViewArrangeIconsbyNameAction;
  QAction* ViewArrangeIconsbyTypeAction;
  QAction* ViewArrangeIconsbySizeAction;
  QAction* ViewArrangeIconsbyDateAction;
  QAction* ViewArrangeIconsbyPermissionAction;
  QAction* ViewArrangeIconsToolbarButtonAction;
  QAction* ViewRefreshAction;
  QAction* ViewCompareAction;     // checkable: compare marks in both explorers
  QAction* ViewSyncBrowseAction;  // checkable: the paired explorers browse in step
  QAction* ViewServerInfoAction;
  QAction* ViewFtpRawListAction;
  QAction* ToolAbortAction;
  QAction* ToolReconnectAction;       // logs in again in the same window
  QAction* ToolSitePropertiesAction;  // the site's properties, for a site from the book
  QAction* ToolResumingTransferAction;
  QAction* ToolTransferTypeASCIIAction;
  QAction* ToolTransferTypeBinaryAction;
  QAction* ToolTransferTypeAutoAction;
  QAction* ToolTransferTypeToolbarButtonAction;
  QAction* ToolTelnetAction;
  QAction* ToolSynchronizeAction;  // object name actSynchronize
  QAction* LogDispCopyAction;

  QMenu* FileMenu;
  QMenu* EditMenu;
  QMenu* ViewMenu;
  QMenu* ArrangeIconsMenu;
  QMenu* ToolsMenu;
  QMenu* ViewStyleMenu;           // the view-style button's drop-down
  QMenu* TransferTypeMenu;        // the transfer-type button's drop-down
  QMenu* FileListItemsPopupMenu;  // items selected
  QMenu* FileListPopupMenu;       // nothing selected
  QMenu* FolderTreePopupMenu;
  QMenu* LogPopupMenu;

  // The four style commands in style order (0 large icons ... 3 details).
  QAction* ViewStyleAction(int style) const;
  // The five orders by column (1 name, 2 size, 3 type, 4 date, 5 permission).
  QAction* ArrangeAction(int column) const;
  QAction* TransferTypeAction(int type) const;

  void FillMenuBar(QMenuBar* bar);
  void FillToolBar(QToolBar* bar);
  // Images of the three drop-down buttons follow the state they show.
  void ShowViewStyle(int style);
  void ShowSortColumn(int sortColumn);
  void ShowTransferType(int type);

 private:
  QWidget* m_window;
};
