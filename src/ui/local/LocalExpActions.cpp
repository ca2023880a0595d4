/*
 * Creates every local-explorer command as a QAction and places them in the menu-bar menus, the
 * pop-up menus and the tool bar. The constructor builds all actions first and the menus after, so
 * one QAction object sits in several menus and its enabled and checked state shows the same
 * everywhere. The form's CreateCommands later attaches rules and handlers to these same objects.
 * ViewStyleAction and ArrangeAction map the file list's numbers onto actions, and ShowViewStyle
 * and ShowSortColumn copy the list's state back onto the tool bar icons.
 */
#include "ui/local/LocalExpActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>

#include "ui/widgets/ActionIcons.h"
#include "ui/widgets/ActionList.h"

// Parenting to the window ties this object's lifetime to it, and the menus below take the window
// as parent too. The actions are made before the menus because AddActions needs their pointers.
TLocalExpActions::TLocalExpActions(QWidget* window) : QObject(window), m_window(window) {
  // F6 uploads at once and F8 queues, and both handlers take the same items from UploadItems.
  FileUploadAction =
      NewWindowAction(window, "FileUploadAction", tr("&Upload"), tr("Upload|Upload Selected Items"),
                      ActionIcon("go-up", QStyle::SP_ArrowUp), Qt::Key_F6);
  FileUploadinQueueAction =
      NewWindowAction(window, "FileUploadinQueueAction", tr("Upload in &Queue"),
                      tr("Upload in Queue|Upload Selected Items in Queue"),
                      ActionIcon("go-top", QStyle::SP_ArrowUp), Qt::Key_F8);
  FileOpenAction =
      NewWindowAction(window, "FileOpenAction", tr("&Open..."), tr("Open...|Open Selected Item..."),
                      ActionIcon("document-open", QStyle::SP_DialogOpenButton));
  FilePrintAction = NewWindowAction(window, "FilePrintAction", tr("&Print..."),
                                    tr("Print...|Print Selected Item..."),
                                    ActionIcon("document-print", QStyle::SP_FileIcon));
  FileUpOneLevelAction = NewWindowAction(
      window, "FileUpOneLevelAction", tr("Up &One Level"), tr("Up One Level|Go up One Level"),
      ActionIcon("go-parent-folder", QStyle::SP_FileDialogToParent));
  // The key browsers and file managers give their location bar.
  FileGoToPathAction = NewWindowAction(window, "FileGoToPathAction", tr("&Go to Path"),
                                       tr("Go to Path|Type the Path of a Folder or File to Go to"),
                                       QIcon(), QKeySequence(Qt::CTRL | Qt::Key_L));
  FileNewFolderAction = NewWindowAction(
      window, "FileNewFolderAction", tr("New &Folder"), tr("New Folder|Create New Folder..."),
      ActionIcon("folder-new", QStyle::SP_FileDialogNewFolder), Qt::Key_F11);
  FileShortcutAction = NewWindowAction(window, "FileShortcutAction", tr("&Shortcuts"),
                                       tr("Shortcuts|Create Shortcuts for Selected Items"),
                                       ActionIcon("insert-link", QStyle::SP_FileLinkIcon));
  FileDeleteAction =
      NewWindowAction(window, "FileDeleteAction", tr("&Delete"), tr("Delete|Delete Selected Items"),
                      ActionIcon("user-trash", QStyle::SP_TrashIcon));
  FileRenameAction = NewWindowAction(window, "FileRenameAction", tr("Rena&me"),
                                     tr("Rename|Rename Selected Item"), QIcon(), Qt::Key_F2);
  FileFilteringAction = NewWindowAction(
      window, "FileFilteringAction", tr("&Filtering..."), tr("Filtering...|File Filtering..."),
      ActionIcon("view-filter", QStyle::SP_FileDialogContentsView),
      QKeySequence(Qt::CTRL | Qt::Key_F));
  FilePropertiesAction =
      NewWindowAction(window, "FilePropertiesAction", tr("P&roperties..."),
                      tr("Properties...|View Properties of Selected Items"),
                      ActionIcon("document-properties", QStyle::SP_FileDialogInfoView));
  // Has no key and no icon, so it is reached only from the folder tree's pop-up and the
  // selected-items pop-up below.
  FileContextMenuAction = NewWindowAction(window, "FileContextMenuAction", tr("Context Menu..."),
                                          tr("Context Menu...|Display Windows Context Menu"));
  // Listed last in the File menu; its handler hides the window rather than closing it.
  FileHideAction =
      NewWindowAction(window, "FileHideAction", tr("&Hide"), tr("Hide|Hide Local Explorer"));
  // Placed only in ContextMenu, which the Context Menu... command opens.
  FileOpenWithAction = NewWindowAction(window, "FileOpenWithAction", tr("Open &With..."),
                                       tr("Open With...|Open Selected Item with a Program..."));
  EditCutAction = NewWindowAction(
      window, "EditCutAction", tr("Cu&t"), tr("Cut|Cut Selected Items to Clipboard"),
      ActionIcon("edit-cut", QStyle::SP_DialogDiscardButton), QKeySequence(Qt::CTRL | Qt::Key_X));
  EditCopyAction = NewWindowAction(
      window, "EditCopyAction", tr("&Copy"), tr("Copy|Copy Selected Items to Clipboard"),
      ActionIcon("edit-copy", QStyle::SP_FileLinkIcon), QKeySequence(Qt::CTRL | Qt::Key_C));
  EditPasteAction = NewWindowAction(
      window, "EditPasteAction", tr("&Paste"), tr("Paste|Paste from Clipboard"),
      ActionIcon("edit-paste", QStyle::SP_DialogOkButton), QKeySequence(Qt::CTRL | Qt::Key_V));
  // Select All and Invert Selection act on the file list only and appear only in the Edit menu.
  EditSelectAllAction = NewWindowAction(
      window, "EditSelectAllAction", tr("Select &All"), tr("Select All"),
      ActionIcon("edit-select-all", QStyle::SP_CustomBase), QKeySequence(Qt::CTRL | Qt::Key_A));
  EditInvertSelectionAction = NewWindowAction(window, "EditInvertSelectionAction",
                                              tr("&Invert Selection"), tr("Invert Selection"));
  // The four style actions are shared by the View menu, the tool bar's style menu and the list's
  // empty-area pop-up. Their order matches the style numbers 0 to 3 used by ViewStyleAction.
  ViewLargeIconsAction =
      NewWindowAction(window, "ViewLargeIconsAction", tr("Lar&ge Icons"), tr("Large Icons"),
                      ActionIcon("view-list-icons", QStyle::SP_FileDialogContentsView));
  ViewSmallIconsAction =
      NewWindowAction(window, "ViewSmallIconsAction", tr("S&mall Icons"), tr("Small Icons"),
                      ActionIcon("view-list-compact", QStyle::SP_FileDialogListView));
  ViewListAction = NewWindowAction(window, "ViewListAction", tr("&List"), tr("List"),
                                   ActionIcon("view-list-text", QStyle::SP_FileDialogListView));
  ViewDetailsAction =
      NewWindowAction(window, "ViewDetailsAction", tr("&Details"), tr("Details"),
                      ActionIcon("view-list-details", QStyle::SP_FileDialogDetailedView));
  // All four sort actions start with the ascending icon, and ShowSortColumn swaps one of them to
  // descending.
  ViewArrangeIconsbyNameAction = NewWindowAction(
      window, "ViewArrangeIconsbyNameAction", tr("by &Name"), tr("Name|Arrange Icons by Name"),
      ActionIcon("view-sort-ascending", QStyle::SP_ArrowUp));
  ViewArrangeIconsbyTypeAction = NewWindowAction(
      window, "ViewArrangeIconsbyTypeAction", tr("by &Type"), tr("Type|Arrange Icons by Type"),
      ActionIcon("view-sort-ascending", QStyle::SP_ArrowUp));
  ViewArrangeIconsbySizeAction = NewWindowAction(
      window, "ViewArrangeIconsbySizeAction", tr("by Si&ze"), tr("Size|Arrange Icons by Size"),
      ActionIcon("view-sort-ascending", QStyle::SP_ArrowUp));
  ViewArrangeIconsbyDateAction = NewWindowAction(
      window, "ViewArrangeIconsbyDateAction", tr("by &Date"), tr("Date|Arrange Icons by Date"),
      ActionIcon("view-sort-ascending", QStyle::SP_ArrowUp));
  // Empty text: it only appears as the tool bar button to which FillToolBar attaches the Arrange
  // Icons menu.
  ViewArrangeIconsToolbarButtonAction =
      NewWindowAction(window, "ViewArrangeIconsToolbarButtonAction", QString(), tr("Arrange Icons"),
                      ActionIcon("view-sort-ascending", QStyle::SP_ArrowUp));
  // The same keys in both explorers: the pair is driven from either side.
  ViewCompareAction = NewWindowAction(
      window, "actCompare", tr("&Compare Folders"),
      tr("Compare Folders|Mark What Differs Between the Local and the Remote Folder"), QIcon(),
      QKeySequence(Qt::CTRL | Qt::Key_O));
  // Checkable so the View menu shows whether comparing is on.
  ViewCompareAction->setCheckable(true);
  ViewSyncBrowseAction =
      NewWindowAction(window, "actSyncBrowse", tr("S&ynchronized Browsing"),
                      tr("Synchronized Browsing|Browse the Local and the Remote Folder in Step"),
                      QIcon(), QKeySequence(Qt::CTRL | Qt::Key_Y));
  ViewSyncBrowseAction->setCheckable(true);
  ViewRefreshAction =
      NewWindowAction(window, "ViewRefreshAction", tr("&Refresh"), tr("Refresh"),
                      ActionIcon("view-refresh", QStyle::SP_BrowserReload), Qt::Key_F5);
  // The style button: ShowViewStyle makes its icon follow the list's style, and CreateCommands
  // makes a click step to the next style.
  ViewToolbarButtonAction =
      NewWindowAction(window, "ViewToolbarButtonAction", QString(), tr("View Style"),
                      ActionIcon("view-list-text", QStyle::SP_FileDialogListView));
  ToolFindFileAction =
      NewWindowAction(window, "ToolFindFileAction", tr("Find Files..."), tr("Find Files..."),
                      ActionIcon("system-search", QStyle::SP_FileDialogContentsView));
  ToolFindComputerAction = NewWindowAction(
      window, "ToolFindComputerAction", tr("Find Computer..."), tr("Find Computer..."),
      ActionIcon("network-workgroup", QStyle::SP_DriveNetIcon));
  ToolNetDriveConnectAction = NewWindowAction(
      window, "ToolNetDriveConnectAction", tr("Network Drive &Connect..."),
      tr("Network Drive Connect..."), ActionIcon("network-server", QStyle::SP_DriveNetIcon));
  ToolNetDriveDisconnectAction = NewWindowAction(
      window, "ToolNetDriveDisconnectAction", tr("Network Drive &Disconnect..."),
      tr("Network Drive Disconnect..."), ActionIcon("media-eject", QStyle::SP_DriveNetIcon));
  // Ctrl+Shift+S; it sits only in the Tools menu, not on the tool bar.
  ToolSynchronizeAction =
      NewWindowAction(window, "actSynchronize", tr("&Synchronize..."),
                      tr("Synchronize...|Synchronize this Folder with the Server's Folder"),
                      ActionIcon("view-refresh", QStyle::SP_BrowserReload),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  // These are made checkable here but not grouped as exclusive. Which one is checked comes from
  // the function CreateCommands passes for each one, which compares it with the list's current
  // style or sort column.
  for (QAction* a : {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction, ViewDetailsAction,
                     ViewArrangeIconsbyNameAction, ViewArrangeIconsbyTypeAction,
                     ViewArrangeIconsbySizeAction, ViewArrangeIconsbyDateAction}) {
    a->setCheckable(true);
  }

  // The menu-bar menus get object names, and FillMenuBar adds them in the order File, Edit, View,
  // Tools.
  FileMenu = new QMenu(tr("&File"), window);
  FileMenu->setObjectName(QStringLiteral("FileMenu"));
  AddActions(FileMenu,
             {FileUploadAction, FileUploadinQueueAction, nullptr, FileOpenAction, FilePrintAction,
              nullptr, FileUpOneLevelAction, FileGoToPathAction, FileNewFolderAction, nullptr,
              FileShortcutAction, FileDeleteAction, FileRenameAction, FileFilteringAction,
              FilePropertiesAction, nullptr, FileHideAction});
  EditMenu = new QMenu(tr("&Edit"), window);
  EditMenu->setObjectName(QStringLiteral("EditMenu"));
  AddActions(EditMenu, {EditCutAction, EditCopyAction, EditPasteAction, nullptr,
                        EditSelectAllAction, EditInvertSelectionAction});
  ArrangeIconsMenu = new QMenu(tr("Arrange &Icons"), window);
  ArrangeIconsMenu->setObjectName(QStringLiteral("ArrangeIconsMenu"));
  AddActions(ArrangeIconsMenu, {ViewArrangeIconsbyNameAction, ViewArrangeIconsbyTypeAction,
                                ViewArrangeIconsbySizeAction, ViewArrangeIconsbyDateAction});
  ViewMenu = new QMenu(tr("&View"), window);
  ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
  AddActions(ViewMenu, {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction,
                        ViewDetailsAction, nullptr});
  // The Arrange Icons submenu sits between the style group and Refresh, and the same QMenu also
  // drops down from the tool bar's arrange button.
  ViewMenu->addMenu(ArrangeIconsMenu);
  AddActions(ViewMenu,
             {nullptr, ViewRefreshAction, nullptr, ViewCompareAction, ViewSyncBrowseAction});
  ToolsMenu = new QMenu(tr("&Tools"), window);
  ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
  AddActions(ToolsMenu,
             {ToolFindFileAction, ToolFindComputerAction, nullptr, ToolNetDriveConnectAction,
              ToolNetDriveDisconnectAction, nullptr, ToolSynchronizeAction});
  // The drop-down of the style button; it holds only the four style actions.
  ViewStyleMenu = new QMenu(window);
  AddActions(ViewStyleMenu,
             {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction, ViewDetailsAction});

  // Pop-up for the folder tree: transfer, clipboard and file commands, ending with New Folder,
  // with no Open or Print.
  FolderTreePopupMenu = new QMenu(window);
  FolderTreePopupMenu->setObjectName(QStringLiteral("FolderTreePopupMenu"));
  AddActions(
      FolderTreePopupMenu,
      {FileUploadAction, FileUploadinQueueAction, nullptr, FileContextMenuAction, nullptr,
       EditCutAction, EditCopyAction, EditPasteAction, nullptr, FileShortcutAction,
       FileDeleteAction, FileRenameAction, FilePropertiesAction, nullptr, FileNewFolderAction});
  // Pop-up for the file list when items are selected. It is like the tree's, but adds Open and
  // Print and drops New Folder.
  FileListPopupMenu1 = new QMenu(window);
  FileListPopupMenu1->setObjectName(QStringLiteral("FileListPopupMenu1"));
  AddActions(
      FileListPopupMenu1,
      {FileUploadAction, FileUploadinQueueAction, nullptr, FileOpenAction, FilePrintAction, nullptr,
       FileContextMenuAction, nullptr, EditCutAction, EditCopyAction, EditPasteAction, nullptr,
       FileShortcutAction, FileDeleteAction, FileRenameAction, FilePropertiesAction});
  // Pop-up for the list's empty area: view style, sorting, Paste into the shown folder,
  // navigation, new folder, filter, properties and refresh.
  FileListPopupMenu2 = new QMenu(window);
  FileListPopupMenu2->setObjectName(QStringLiteral("FileListPopupMenu2"));
  AddActions(FileListPopupMenu2, {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction,
                                  ViewDetailsAction, nullptr});
  // A separate submenu rather than ArrangeIconsMenu, but filled with the same four actions, so
  // checks and icons match in both places.
  QMenu* arrange = FileListPopupMenu2->addMenu(tr("Arrange Icons"));
  AddActions(arrange, {ViewArrangeIconsbyNameAction, ViewArrangeIconsbyTypeAction,
                       ViewArrangeIconsbySizeAction, ViewArrangeIconsbyDateAction});
  AddActions(FileListPopupMenu2,
             {nullptr, EditPasteAction, nullptr, FileUpOneLevelAction, FileNewFolderAction, nullptr,
              FileFilteringAction, FilePropertiesAction, nullptr, ViewRefreshAction});
  // Opened by ShowContextMenu at ContextPoint, and the only menu that holds Open With.
  ContextMenu = new QMenu(window);
  ContextMenu->setObjectName(QStringLiteral("ContextMenu"));
  AddActions(ContextMenu, {FileOpenAction, FileOpenWithAction, nullptr, EditCutAction,
                           EditCopyAction, EditPasteAction, nullptr, FileDeleteAction,
                           FileRenameAction, nullptr, FilePropertiesAction});
}

// Style numbers map as 0 large icons, 1 small icons and 3 details. Style 2 and any other value
// fall to the list action, so ViewStyleAction(7) gives ViewListAction rather than null.
QAction* TLocalExpActions::ViewStyleAction(int style) const {
  switch (style) {
    case 0:
      return ViewLargeIconsAction;
    case 1:
      return ViewSmallIconsAction;
    case 3:
      return ViewDetailsAction;
    default:
      return ViewListAction;
  }
}

// Takes the list's sort column without its sign: 2 size, 3 type, 4 date. 1, 0 and any other value
// give the name action, so the result is always one of the four sort actions.
QAction* TLocalExpActions::ArrangeAction(int column) const {
  switch (column) {
    case 2:
      return ViewArrangeIconsbySizeAction;
    case 3:
      return ViewArrangeIconsbyTypeAction;
    case 4:
      return ViewArrangeIconsbyDateAction;
    default:
      return ViewArrangeIconsbyNameAction;
  }
}

// Adds the four menu-bar menus; Arrange Icons reaches the bar only as a submenu of View.
void TLocalExpActions::FillMenuBar(QMenuBar* bar) {
  bar->addMenu(FileMenu);
  bar->addMenu(EditMenu);
  bar->addMenu(ViewMenu);
  bar->addMenu(ToolsMenu);
}

// The order of these calls is the bar's order. Each drop-down button's action must be added before
// widgetForAction can find its QToolButton.
void TLocalExpActions::FillToolBar(QToolBar* bar) {
  bar->addAction(FileUploadAction);
  bar->addAction(FileUploadinQueueAction);
  bar->addSeparator();
  bar->addAction(FileUpOneLevelAction);
  bar->addAction(FileNewFolderAction);
  bar->addSeparator();
  bar->addAction(FileDeleteAction);
  bar->addAction(FilePropertiesAction);
  bar->addSeparator();
  bar->addAction(EditCutAction);
  bar->addAction(EditCopyAction);
  bar->addAction(EditPasteAction);
  bar->addSeparator();
  bar->addAction(ViewToolbarButtonAction);
  // widgetForAction returns the widget the bar made for the action. The cast yields null, and the
  // setup is skipped, if that widget is not a QToolButton.
  if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(ViewToolbarButtonAction))) {
    button->setMenu(ViewStyleMenu);
    // MenuButtonPopup splits the button: pressing the main part triggers the action, and the arrow
    // opens the style menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // Icon only: its hint names it for a screen reader.
    button->setAccessibleName(ViewToolbarButtonAction->toolTip());
  }
  bar->addAction(ViewArrangeIconsToolbarButtonAction);
  if (auto* button =
          qobject_cast<QToolButton*>(bar->widgetForAction(ViewArrangeIconsToolbarButtonAction))) {
    button->setMenu(ArrangeIconsMenu);
    // InstantPopup opens the Arrange Icons menu on any press of this button.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAccessibleName(ViewArrangeIconsToolbarButtonAction->toolTip());
  }
  bar->addAction(ViewRefreshAction);
  bar->addSeparator();
  bar->addAction(ToolFindFileAction);
  bar->addAction(ToolFindComputerAction);
  bar->addSeparator();
  bar->addAction(ToolNetDriveConnectAction);
  bar->addAction(ToolNetDriveDisconnectAction);
  // The button a narrow window shows for the tools that do not fit.
  if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
    more->setAccessibleName(tr("More Tools"));
}

// Copies the icon of the style's action onto the style button. For example, style 2, or any
// unknown value, shows the list icon.
void TLocalExpActions::ShowViewStyle(int style) {
  ViewToolbarButtonAction->setIcon(ViewStyleAction(style)->icon());
}

// sortColumn carries the direction in its sign. For -3, the type action gets the descending icon,
// the other three get the ascending one, and the tool bar button shows descending. For 2, every
// icon is ascending. A value of 0 matches no column, so all of them show ascending.
void TLocalExpActions::ShowSortColumn(int sortColumn) {
  const QIcon up = ActionIcon("view-sort-ascending", QStyle::SP_ArrowUp);
  const QIcon down = ActionIcon("view-sort-descending", QStyle::SP_ArrowDown);
  // Columns 1 to 4 reach each sort action exactly once, since ArrangeAction maps 1 to the name
  // action.
  for (int column = 1; column <= 4; ++column) {
    QAction* action = ArrangeAction(column);
    const bool current = std::abs(sortColumn) == column;
    action->setIcon(current && sortColumn < 0 ? down : up);
  }
  ViewArrangeIconsToolbarButtonAction->setIcon(sortColumn < 0 ? down : up);
}
