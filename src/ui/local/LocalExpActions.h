#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// Every command of the local explorer as a named QAction, with its menus, pop-up menus and
// tool bar. What a command does and when it is enabled is the window's (its TActionList).
class TLocalExpActions : public QObject {
  Q_OBJECT

 public:
  explicit TLocalExpActions(QWidget* window);

  QAction* FileUploadAction;
  QAction* FileUploadinQueueAction;
  QAction* FileOpenAction;
  QAction* FilePrintAction;
  QAction* FileUpOneLevelAction;
  QAction* FileGoToPathAction;  // the focus to the path box
  QAction* FileNewFolderAction;
  QAction* FileShortcutAction;
  QAction* FileDeleteAction;
  QAction* FileRenameAction;
  QAction* FileFilteringAction;
  QAction* FilePropertiesAction;
  QAction* FileContextMenuAction;
  QAction* FileHideAction;
  QAction* EditCutAction;
  QAction* EditCopyAction;
  QAction* EditPasteAction;
  QAction* EditSelectAllAction;
  QAction* EditInvertSelectionAction;
  QAction* ViewLargeIconsAction;
  QAction* ViewSmallIconsAction;
  QAction* ViewListAction;
  QAction* ViewDetailsAction;
  QAction* ViewArrangeIconsbyNameAction;
  QAction* ViewArrangeIconsbyTypeAction;
  QAction* ViewArrangeIconsbySizeAction;
  QAction* ViewArrangeIconsbyDateAction;
  QAction* ViewArrangeIconsToolbarButtonAction;
  QAction* ViewRefreshAction;
  QAction* ViewCompareAction;     // checkable: compare marks in both explorers
  QAction* ViewSyncBrowseAction;  // checkable: the paired explorers browse in step
  QAction* ViewToolbarButtonAction;
  QAction* ToolFindFileAction;
  QAction* ToolFindComputerAction;
  QAction* ToolNetDriveConnectAction;
  QAction* ToolNetDriveDisconnectAction;
  QAction* ToolSynchronizeAction;  // object name actSynchronize
  // The program's own context menu adds these two.
  QAction* FileOpenWithAction;

  QMenu* FileMenu;
  QMenu* EditMenu;
  QMenu* ViewMenu;
  QMenu* ArrangeIconsMenu;
  QMenu* ToolsMenu;
  QMenu* ViewStyleMenu;
  QMenu* FolderTreePopupMenu;
  QMenu* FileListPopupMenu1;  // items selected
  QMenu* FileListPopupMenu2;  // nothing selected
  QMenu* ContextMenu;         // Context Menu...

  QAction* ViewStyleAction(int style) const;
  // 1 name, 2 size, 3 type, 4 date.
  QAction* ArrangeAction(int column) const;

  void FillMenuBar(QMenuBar* bar);
  void FillToolBar(QToolBar* bar);
  void ShowViewStyle(int style);
  void ShowSortColumn(int sortColumn);

 private:
  QWidget* m_window;
};
