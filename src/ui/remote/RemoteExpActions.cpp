/*
 * Creates every command of a remote explorer window as a QAction and puts those same objects into
 * the menus, popup menus and toolbar, so an action's enabled and checked state shows wherever it
 * appears. The constructor builds everything; FillMenuBar and FillToolBar only attach what it
 * made. View styles and transfer types form exclusive groups whose index mapping lives in
 * ViewStyleAction and TransferTypeAction, and the sort columns map through ArrangeAction.
 * ShowViewStyle, ShowSortColumn and ShowTransferType copy the current choice onto the icons of the
 * toolbar's drop-down buttons.
 */
#include "ui/remote/RemoteExpActions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "ui/widgets/ActionIcons.h"
#include "ui/widgets/ActionList.h"

// The window is the QObject parent, so this object, and the action groups parented to it, are
// destroyed with the window.
TRemoteExpActions::TRemoteExpActions(QWidget* window) : QObject(window), m_window(window) {
  // Download, Download to, Download in Queue and Online Edit sit on F6 to F9; further below, F2
  // renames, F5 refreshes, and F11 and F12 are the folder commands.
  FileDownloadAction = NewWindowAction(window, "FileDownloadAction", tr("Down&load"),
                                       tr("Download|Download Selected Items"),
                                       ActionIcon("go-down", QStyle::SP_ArrowDown), Qt::Key_F6);
  FileDownloadtoAction =
      NewWindowAction(window, "FileDownloadtoAction", tr("Download &to..."),
                      tr("Download to...|Download Selected Items to..."),
                      ActionIcon("document-save-as", QStyle::SP_DialogSaveButton), Qt::Key_F7);
  FileDownloadinQueueAction =
      NewWindowAction(window, "FileDownloadinQueueAction", tr("Download in &Queue"),
                      tr("Download in Queue|Download Selected Items in Queue"),
                      ActionIcon("go-bottom", QStyle::SP_ArrowDown), Qt::Key_F8);
  // Open and Print get an icon but no shortcut.
  FileOpenAction =
      NewWindowAction(window, "FileOpenAction", tr("&Open..."), tr("Open...|Open Selected Item..."),
                      ActionIcon("document-open", QStyle::SP_DialogOpenButton));
  FileOnlineEditAction =
      NewWindowAction(window, "FileOnlineEditAction", tr("Online &Edit..."),
                      tr("Online Edit...|Online Edit Selected Item..."),
                      ActionIcon("accessories-text-editor", QStyle::SP_FileIcon), Qt::Key_F9);
  FilePrintAction = NewWindowAction(window, "FilePrintAction", tr("&Print..."),
                                    tr("Print...|Print Selected Item..."),
                                    ActionIcon("document-print", QStyle::SP_FileIcon));
  // Up One Level has no key here, so any key for it has to be bound elsewhere.
  FileUpOneLevelAction = NewWindowAction(window, "FileUpOneLevelAction", tr("&Up One Level"),
                                         tr("Up One Level|Go up One Level"),
                                         ActionIcon("go-up", QStyle::SP_FileDialogToParent));
  FileNewFolderAction = NewWindowAction(
      window, "FileNewFolderAction", tr("New &Folder..."), tr("New Folder...|Create New Folder..."),
      ActionIcon("folder-new", QStyle::SP_FileDialogNewFolder), Qt::Key_F11);
  FileChangeFolderAction = NewWindowAction(
      window, "FileChangeFolderAction", tr("C&hange Folder..."), tr("Change Folder..."),
      ActionIcon("folder-open", QStyle::SP_DirOpenIcon), Qt::Key_F12);
  // The key browsers and file managers give their location bar.
  FileGoToPathAction = NewWindowAction(window, "FileGoToPathAction", tr("&Go to Path"),
                                       tr("Go to Path|Type the Path of a Folder to Go to"), QIcon(),
                                       QKeySequence(Qt::CTRL | Qt::Key_L));
  // No shortcut is passed for Delete, so this action does not claim the Delete key.
  FileDeleteAction =
      NewWindowAction(window, "FileDeleteAction", tr("&Delete"), tr("Delete|Delete Selected Items"),
                      ActionIcon("edit-delete", QStyle::SP_TrashIcon));
  FileRenameAction = NewWindowAction(window, "FileRenameAction", tr("Rena&me"),
                                     tr("Rename|Rename Selected Item"), QIcon(), Qt::Key_F2);
  FileChangePermAction =
      NewWindowAction(window, "FileChangePermAction", tr("Change Per&mission..."),
                      tr("Permission...|Change Permissions of Selected Items..."),
                      ActionIcon("dialog-password", QStyle::SP_DialogApplyButton));
  // Ctrl+F opens filtering, and Ctrl+L (above) opens the path entry.
  FileFilteringAction = NewWindowAction(window, "FileFilteringAction", tr("&Filtering..."),
                                        tr("Filtering...|Filtering Files..."),
                                        ActionIcon("edit-find", QStyle::SP_FileDialogContentsView),
                                        QKeySequence(Qt::CTRL | Qt::Key_F));
  FilePropertiesAction =
      NewWindowAction(window, "FilePropertiesAction", tr("P&roperties..."), tr("Properties..."),
                      ActionIcon("document-properties", QStyle::SP_FileDialogDetailedView));
  FileCloseAction = NewWindowAction(window, "FileCloseAction", tr("&Close"), tr("Close"),
                                    ActionIcon("window-close", QStyle::SP_DialogCloseButton));
  EditCutAction = NewWindowAction(window, "EditCutAction", tr("Cu&t"), tr("Cut"),
                                  ActionIcon("edit-cut", QStyle::SP_DialogDiscardButton),
                                  QKeySequence(Qt::CTRL | Qt::Key_X));
  // Copy and Paste here are the commands CanCopy, Copy, CanPaste and Paste of the drag-and-drop
  // class can serve.
  EditCopyAction = NewWindowAction(
      window, "EditCopyAction", tr("&Copy"), tr("Copy|Copy Selected Items to Clipboard"),
      ActionIcon("edit-copy", QStyle::SP_FileLinkIcon), QKeySequence(Qt::CTRL | Qt::Key_C));
  EditPasteAction = NewWindowAction(
      window, "EditPasteAction", tr("&Paste"), tr("Paste|Paste from Clipboard"),
      ActionIcon("edit-paste", QStyle::SP_DialogOkButton), QKeySequence(Qt::CTRL | Qt::Key_V));
  // Ctrl+U copies the URL; Copy URL also appears in both item popups.
  EditCopyURLAction = NewWindowAction(window, "EditCopyURLAction", tr("Copy &URL"),
                                      tr("Copy URL|Copy Selected Item's URL to Clipboard"),
                                      ActionIcon("insert-link", QStyle::SP_FileLinkIcon),
                                      QKeySequence(Qt::CTRL | Qt::Key_U));
  EditSelectAllAction = NewWindowAction(
      window, "EditSelectAllAction", tr("Select &All"), tr("Select All"),
      ActionIcon("edit-select-all", QStyle::SP_CustomBase), QKeySequence(Qt::CTRL | Qt::Key_A));
  // Invert Selection is built with neither icon nor shortcut.
  EditInvertSelectionAction = NewWindowAction(window, "EditInvertSelectionAction",
                                              tr("&Invert Selection"), tr("Invert Selection"));
  // Both panel toggles become checkable in the loop below but join no group, so each one switches
  // on its own.
  ViewLogPanelAction = NewWindowAction(window, "ViewLogPanelAction", tr("Log &Panel"),
                                       tr("Log Panel|Toggle Log Panel Visibility"));
  ViewQuoteCmdPanelAction =
      NewWindowAction(window, "ViewQuoteCmdPanelAction", tr("&Quote Command Panel"),
                      tr("Quote Command Panel|Toggle Quote Command Panel Visibility"));
  // The four style actions are indexed 0 to 3 through ViewStyleAction, with Large Icons at 0.
  ViewLargeIconsAction =
      NewWindowAction(window, "ViewLargeIconsAction", tr("Lar&ge Icons"),
                      tr("Large Icons|View File List with Large Icons Style"),
                      ActionIcon("view-list-icons", QStyle::SP_FileDialogContentsView));
  ViewSmallIconsAction =
      NewWindowAction(window, "ViewSmallIconsAction", tr("S&mall Icons"),
                      tr("Small Icons|View File List with Small Icons Style"),
                      ActionIcon("view-list-compact", QStyle::SP_FileDialogListView));
  ViewListAction = NewWindowAction(window, "ViewListAction", tr("&List"),
                                   tr("List|View File List with List Style"),
                                   ActionIcon("view-list-text", QStyle::SP_FileDialogListView));
  ViewDetailsAction = NewWindowAction(
      window, "ViewDetailsAction", tr("&Details"), tr("Details|View File List with Details Style"),
      ActionIcon("view-list-details", QStyle::SP_FileDialogDetailedView));
  // This button's action starts with the List icon; ShowViewStyle later swaps in the icon of the
  // current style. It is neither checkable nor grouped.
  ViewToolbarButtonAction =
      NewWindowAction(window, "ViewToolbarButtonAction", tr("View Style"),
                      tr("View Style|View File List with"), ViewListAction->icon());
  // The five arrange actions are made checkable below but join no group, so nothing here keeps
  // their checks exclusive; ShowSortColumn only changes their icons.
  ViewArrangeIconsbyNameAction = NewWindowAction(window, "ViewArrangeIconsbyNameAction",
                                                 tr("by &Name"), tr("Name|Arrange Icons by Name"));
  ViewArrangeIconsbyTypeAction = NewWindowAction(window, "ViewArrangeIconsbyTypeAction",
                                                 tr("by &Type"), tr("Type|Arrange Icons by Type"));
  ViewArrangeIconsbySizeAction = NewWindowAction(window, "ViewArrangeIconsbySizeAction",
                                                 tr("by Si&ze"), tr("Size|Arrange Icons by Size"));
  ViewArrangeIconsbyDateAction = NewWindowAction(window, "ViewArrangeIconsbyDateAction",
                                                 tr("by &Date"), tr("Date|Arrange Icons by Date"));
  ViewArrangeIconsbyPermissionAction =
      NewWindowAction(window, "ViewArrangeIconsbyPermissionAction", tr("by &Permission"),
                      tr("Permission|Arrange Icons by Permission"));
  // The Arrange Icons button starts with the ascending icon, which ShowSortColumn then sets from
  // the sort direction.
  ViewArrangeIconsToolbarButtonAction =
      NewWindowAction(window, "ViewArrangeIconsToolbarButtonAction", tr("Arrange Icons"),
                      tr("Arrange Icons"), ActionIcon("view-sort-ascending", QStyle::SP_ArrowUp));
  // The same keys in both explorers: the pair is driven from either side.
  ViewCompareAction = NewWindowAction(
      window, "actCompare", tr("&Compare Folders"),
      tr("Compare Folders|Mark What Differs Between the Local and the Remote Folder"), QIcon(),
      QKeySequence(Qt::CTRL | Qt::Key_O));
  // Compare and Synchronized Browsing are made checkable here, outside the shared loop.
  ViewCompareAction->setCheckable(true);
  ViewSyncBrowseAction =
      NewWindowAction(window, "actSyncBrowse", tr("S&ynchronized Browsing"),
                      tr("Synchronized Browsing|Browse the Local and the Remote Folder in Step"),
                      QIcon(), QKeySequence(Qt::CTRL | Qt::Key_Y));
  ViewSyncBrowseAction->setCheckable(true);
  // F5 refreshes both the tree and the list.
  ViewRefreshAction = NewWindowAction(
      window, "ViewRefreshAction", tr("&Refresh"), tr("Refresh|Refresh Folder Tree and File List"),
      ActionIcon("view-refresh", QStyle::SP_BrowserReload), Qt::Key_F5);
  ViewServerInfoAction =
      NewWindowAction(window, "ViewServerInfoAction", tr("Server &Information..."),
                      tr("Server Information...|View Server Information Dialog Box"),
                      ActionIcon("dialog-information", QStyle::SP_MessageBoxInformation));
  // The raw list command has no icon and no key.
  ViewFtpRawListAction = NewWindowAction(window, "ViewFtpRawListAction", tr("FTP Ra&w List..."),
                                         tr("FTP Raw List..."));
  // Abort appears in the Tools menu and on the toolbar.
  ToolAbortAction = NewWindowAction(window, "ToolAbortAction", tr("&Abort"),
                                    tr("Abort|Abort Current FTP Command Processing"),
                                    ActionIcon("process-stop", QStyle::SP_BrowserStop));
  // Ctrl+R reconnects.
  ToolReconnectAction = NewWindowAction(
      window, "ToolReconnectAction", tr("&Reconnect"), tr("Reconnect|Log In Again to the Server"),
      ActionIcon("network-connect", QStyle::SP_BrowserReload), QKeySequence(Qt::CTRL | Qt::Key_R));
  ToolSitePropertiesAction =
      NewWindowAction(window, "ToolSitePropertiesAction", tr("Site &Properties..."),
                      tr("Site Properties|Edit the Site of this Window"));
  // Resuming Transfer is a standalone toggle, not part of the transfer type group.
  ToolResumingTransferAction =
      NewWindowAction(window, "ToolResumingTransferAction", tr("Resuming Transfer"),
                      tr("Resuming|Resuming Transfer"),
                      ActionIcon("media-seek-forward", QStyle::SP_MediaSeekForward));
  // The transfer types are indexed 0 ASCII, 1 Binary, 2 Auto through TransferTypeAction.
  ToolTransferTypeASCIIAction = NewWindowAction(window, "ToolTransferTypeASCIIAction", tr("AS&CII"),
                                                tr("ASCII|ASCII Transfer Type"),
                                                ActionIcon("text-x-generic", QStyle::SP_FileIcon));
  ToolTransferTypeBinaryAction = NewWindowAction(
      window, "ToolTransferTypeBinaryAction", tr("&Binary"), tr("Binary|Binary Transfer Type"),
      ActionIcon("application-x-executable", QStyle::SP_DriveHDIcon));
  ToolTransferTypeAutoAction = NewWindowAction(
      window, "ToolTransferTypeAutoAction", tr("Au&to"), tr("Auto|Auto Transfer Type"),
      ActionIcon("emblem-system", QStyle::SP_DialogApplyButton));
  // The Transfer Type button starts with Auto's icon; ShowTransferType later shows the chosen
  // type.
  ToolTransferTypeToolbarButtonAction =
      NewWindowAction(window, "ToolTransferTypeToolbarButtonAction", tr("Transfer Type"),
                      tr("Transfer Type"), ToolTransferTypeAutoAction->icon());
  ToolTelnetAction = NewWindowAction(window, "ToolTelnetAction", tr("&Telnet..."),
                                     tr("Telnet...|Telnet to FTP Server"),
                                     ActionIcon("utilities-terminal", QStyle::SP_ComputerIcon));
  // Ctrl+Shift+S opens synchronization, with the same refresh icon as ViewRefreshAction.
  ToolSynchronizeAction =
      NewWindowAction(window, "actSynchronize", tr("&Synchronize..."),
                      tr("Synchronize...|Synchronize a Local Folder with the Server's Folder"),
                      ActionIcon("view-refresh", QStyle::SP_BrowserReload),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  // The log copy command appears only in LogPopupMenu.
  LogDispCopyAction = NewWindowAction(window, "LogDispCopyAction", tr("&Copy Log"),
                                      tr("Copy Log|Copy Log to Clipboard"),
                                      ActionIcon("edit-copy", QStyle::SP_FileLinkIcon));

  for (QAction* a :
       {ViewLogPanelAction, ViewQuoteCmdPanelAction, ViewLargeIconsAction, ViewSmallIconsAction,
        ViewListAction, ViewDetailsAction, ViewArrangeIconsbyNameAction,
        ViewArrangeIconsbyTypeAction, ViewArrangeIconsbySizeAction, ViewArrangeIconsbyDateAction,
        ViewArrangeIconsbyPermissionAction, ToolResumingTransferAction, ToolTransferTypeASCIIAction,
        ToolTransferTypeBinaryAction, ToolTransferTypeAutoAction}) {
    // Checkable is set before the groups are built, since an exclusive group only works on
    // checkable actions.
    a->setCheckable(true);
  }
  // Radio groups: one style, one type.
  auto* styles = new QActionGroup(this);
  // The loop bounds match the cases of the mapping functions; s = 3 reaches the default case and
  // adds Details, and t = 2 adds Auto. A QActionGroup is exclusive by default, so checking one
  // member unchecks the rest.
  for (int s = 0; s < 4; ++s) styles->addAction(ViewStyleAction(s));
  auto* types = new QActionGroup(this);
  for (int t = 0; t < 3; ++t) types->addAction(TransferTypeAction(t));

  // Menus are parented to the window, not to this object, and are built in the order the menu bar
  // shows them.
  FileMenu = new QMenu(tr("&File"), window);
  FileMenu->setObjectName(QStringLiteral("FileMenu"));
  AddActions(FileMenu, {FileDownloadAction,
                        FileDownloadtoAction,
                        FileDownloadinQueueAction,
                        nullptr,
                        FileOpenAction,
                        FileOnlineEditAction,
                        FilePrintAction,
                        nullptr,
                        FileUpOneLevelAction,
                        FileNewFolderAction,
                        FileChangeFolderAction,
                        FileGoToPathAction,
                        nullptr,
                        FileDeleteAction,
                        FileRenameAction,
                        FileChangePermAction,
                        FileFilteringAction,
                        FilePropertiesAction,
                        nullptr,
                        FileCloseAction});
  EditMenu = new QMenu(tr("&Edit"), window);
  EditMenu->setObjectName(QStringLiteral("EditMenu"));
  // The Edit menu holds Copy, Paste, Copy URL and the selection commands; EditCutAction goes into
  // none of the menus built here.
  AddActions(EditMenu, {EditCopyAction, EditPasteAction, EditCopyURLAction, nullptr,
                        EditSelectAllAction, EditInvertSelectionAction});
  // This one menu object is shared by the View menu, the list background popup and the toolbar's
  // Arrange Icons button.
  ArrangeIconsMenu = new QMenu(tr("Arrange &Icons"), window);
  ArrangeIconsMenu->setObjectName(QStringLiteral("ArrangeIconsMenu"));
  AddActions(ArrangeIconsMenu, {ViewArrangeIconsbyNameAction, ViewArrangeIconsbyTypeAction,
                                ViewArrangeIconsbySizeAction, ViewArrangeIconsbyDateAction,
                                ViewArrangeIconsbyPermissionAction});
  ViewMenu = new QMenu(tr("&View"), window);
  ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
  // The sub-menu is added between the two AddActions calls, so it falls after the style entries
  // and before Refresh.
  AddActions(ViewMenu, {ViewLogPanelAction, ViewQuoteCmdPanelAction, nullptr, ViewLargeIconsAction,
                        ViewSmallIconsAction, ViewListAction, ViewDetailsAction, nullptr});
  ViewMenu->addMenu(ArrangeIconsMenu);
  AddActions(ViewMenu, {nullptr, ViewRefreshAction, nullptr, ViewServerInfoAction,
                        ViewFtpRawListAction, nullptr, ViewCompareAction, ViewSyncBrowseAction});
  // The Tools menu lists the three transfer types next to each other, with Resuming Transfer just
  // before them.
  ToolsMenu = new QMenu(tr("&Tools"), window);
  ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
  AddActions(ToolsMenu, {ToolAbortAction, ToolReconnectAction, ToolSitePropertiesAction, nullptr,
                         ToolResumingTransferAction, nullptr, ToolTransferTypeASCIIAction,
                         ToolTransferTypeBinaryAction, ToolTransferTypeAutoAction, nullptr,
                         ToolTelnetAction, nullptr, ToolSynchronizeAction});

  // These two menus have no title, because they appear only as drop-downs of toolbar buttons.
  ViewStyleMenu = new QMenu(window);
  ViewStyleMenu->setObjectName(QStringLiteral("ViewStyleMenu"));
  AddActions(ViewStyleMenu,
             {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction, ViewDetailsAction});
  TransferTypeMenu = new QMenu(window);
  TransferTypeMenu->setObjectName(QStringLiteral("TransferTypeMenu"));
  AddActions(TransferTypeMenu, {ToolTransferTypeASCIIAction, ToolTransferTypeBinaryAction,
                                ToolTransferTypeAutoAction});

  // The popup for selected items holds the download, open, clipboard, delete, rename, permission
  // and properties commands.
  FileListItemsPopupMenu = new QMenu(window);
  FileListItemsPopupMenu->setObjectName(QStringLiteral("FileListItemsPopupMenu"));
  AddActions(FileListItemsPopupMenu,
             {FileDownloadAction, FileDownloadtoAction, FileDownloadinQueueAction, nullptr,
              FileOpenAction, FileOnlineEditAction, FilePrintAction, nullptr, EditCopyAction,
              EditPasteAction, EditCopyURLAction, nullptr, FileDeleteAction, FileRenameAction,
              FileChangePermAction, FilePropertiesAction});
  // The popup for the list background holds view styles, sorting, Paste and the folder-level
  // commands, but no commands that act on selected items.
  FileListPopupMenu = new QMenu(window);
  FileListPopupMenu->setObjectName(QStringLiteral("FileListPopupMenu"));
  AddActions(FileListPopupMenu, {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction,
                                 ViewDetailsAction, nullptr});
  FileListPopupMenu->addMenu(ArrangeIconsMenu);
  AddActions(FileListPopupMenu,
             {nullptr, EditPasteAction, nullptr, FileUpOneLevelAction, FileNewFolderAction,
              FileChangeFolderAction, nullptr, FileFilteringAction, nullptr, ViewRefreshAction});
  // The tree popup offers the item commands with New Folder, but has no Open, Online Edit or
  // Print.
  FolderTreePopupMenu = new QMenu(window);
  FolderTreePopupMenu->setObjectName(QStringLiteral("FolderTreePopupMenu"));
  AddActions(
      FolderTreePopupMenu,
      {FileDownloadAction, FileDownloadtoAction, FileDownloadinQueueAction, nullptr, EditCopyAction,
       EditPasteAction, EditCopyURLAction, nullptr, FileDeleteAction, FileRenameAction,
       FileChangePermAction, FilePropertiesAction, nullptr, FileNewFolderAction});
  LogPopupMenu = new QMenu(window);
  LogPopupMenu->setObjectName(QStringLiteral("LogPopupMenu"));
  // The log popup also carries the two panel toggles, so panels can be hidden from the log itself.
  AddActions(LogPopupMenu,
             {LogDispCopyAction, nullptr, ViewLogPanelAction, ViewQuoteCmdPanelAction});
}

// Any style outside 0 to 2, negatives included, maps to Details.
QAction* TRemoteExpActions::ViewStyleAction(int style) const {
  switch (style) {
    case 0:
      return ViewLargeIconsAction;
    case 1:
      return ViewSmallIconsAction;
    case 2:
      return ViewListAction;
    default:
      return ViewDetailsAction;
  }
}

// The column numbers do not follow menu order: 1 Name, 2 Size, 3 Type, 4 Date, and anything else
// Permission. ShowSortColumn reaches Permission with 5.
QAction* TRemoteExpActions::ArrangeAction(int column) const {
  switch (column) {
    case 1:
      return ViewArrangeIconsbyNameAction;
    case 2:
      return ViewArrangeIconsbySizeAction;
    case 3:
      return ViewArrangeIconsbyTypeAction;
    case 4:
      return ViewArrangeIconsbyDateAction;
    default:
      return ViewArrangeIconsbyPermissionAction;
  }
}

// Any type other than 0 or 1 maps to Auto.
QAction* TRemoteExpActions::TransferTypeAction(int type) const {
  switch (type) {
    case 0:
      return ToolTransferTypeASCIIAction;
    case 1:
      return ToolTransferTypeBinaryAction;
    default:
      return ToolTransferTypeAutoAction;
  }
}

// Only the four top-level menus are added; the popups and drop-down menus stay off the bar.
void TRemoteExpActions::FillMenuBar(QMenuBar* bar) {
  bar->addMenu(FileMenu);
  bar->addMenu(EditMenu);
  bar->addMenu(ViewMenu);
  bar->addMenu(ToolsMenu);
}

void TRemoteExpActions::FillToolBar(QToolBar* bar) {
  // Actions with a menu get a hand-made QToolButton through this lambda, since addAction alone
  // would give a button without the drop-down.
  auto dropDown = [bar](QAction* action, QMenu* menu, QToolButton::ToolButtonPopupMode mode) {
    auto* button = new QToolButton(bar);
    // The name is the action's object name plus "Button", e.g. "ViewToolbarButtonActionButton".
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    button->setDefaultAction(action);
    button->setMenu(menu);
    button->setPopupMode(mode);
    // The bar's button style is copied once at creation; only the icon size keeps following the
    // bar afterwards.
    button->setToolButtonStyle(bar->toolButtonStyle());
    button->setAutoRaise(true);
    // Like the bar's own buttons: reached by their commands' keys, not by Tab.
    button->setFocusPolicy(Qt::NoFocus);
    connect(bar, &QToolBar::iconSizeChanged, button, &QToolButton::setIconSize);
    // The current size is applied here, because the connection above only reacts to later changes.
    button->setIconSize(bar->iconSize());
    bar->addWidget(button);
  };
  bar->addAction(FileDownloadAction);
  bar->addAction(FileDownloadtoAction);
  bar->addAction(FileDownloadinQueueAction);
  bar->addSeparator();
  bar->addAction(FileOnlineEditAction);
  bar->addSeparator();
  bar->addAction(FileUpOneLevelAction);
  bar->addAction(FileNewFolderAction);
  bar->addSeparator();
  bar->addAction(FileDeleteAction);
  bar->addAction(FileChangePermAction);
  bar->addAction(FilePropertiesAction);
  bar->addSeparator();
  bar->addAction(EditCopyAction);
  bar->addAction(EditPasteAction);
  bar->addSeparator();
  // With MenuButtonPopup, the main part triggers the action and the arrow opens the style menu.
  dropDown(ViewToolbarButtonAction, ViewStyleMenu, QToolButton::MenuButtonPopup);
  // With InstantPopup, any click on the button opens the menu straight away.
  dropDown(ViewArrangeIconsToolbarButtonAction, ArrangeIconsMenu, QToolButton::InstantPopup);
  bar->addAction(ViewRefreshAction);
  bar->addSeparator();
  bar->addAction(ToolAbortAction);
  bar->addSeparator();
  bar->addAction(ToolResumingTransferAction);
  // The toolbar ends with the resume toggle and the transfer type drop-down.
  dropDown(ToolTransferTypeToolbarButtonAction, TransferTypeMenu, QToolButton::MenuButtonPopup);
}

void TRemoteExpActions::ShowViewStyle(int style) {
  // The style index is mapped through ViewStyleAction, so an out-of-range style shows the Details
  // icon.
  ViewToolbarButtonAction->setIcon(ViewStyleAction(style)->icon());
}

// The sign gives the direction and the magnitude the column. Example: -3 gives the Type action,
// through ArrangeAction(3), the descending icon, clears the other four, and sets descending on the
// button.
void TRemoteExpActions::ShowSortColumn(int sortColumn) {
  // The statics are built on the first call and then shared by every instance.
  static const QIcon up = ActionIcon(QStringLiteral("view-sort-ascending"), QStyle::SP_ArrowUp);
  static const QIcon down =
      ActionIcon(QStringLiteral("view-sort-descending"), QStyle::SP_ArrowDown);
  const int column = sortColumn < 0 ? -sortColumn : sortColumn;
  // The loop runs 1 to 5 to cover every arrange action, so a column outside that range leaves all
  // five without an icon.
  for (int c = 1; c <= 5; ++c) {
    QAction* action = ArrangeAction(c);
    action->setIcon(c == column ? (sortColumn > 0 ? up : down) : QIcon());
  }
  // A sortColumn of 0 is not above zero, so the button shows the descending icon.
  ViewArrangeIconsToolbarButtonAction->setIcon(sortColumn > 0 ? up : down);
}

void TRemoteExpActions::ShowTransferType(int type) {
  // The chosen type's icon goes onto the toolbar button, whose own action stays outside the type
  // group.
  ToolTransferTypeToolbarButtonAction->setIcon(TransferTypeAction(type)->icon());
}
