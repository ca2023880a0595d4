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

namespace {

QIcon Icon(const char* theme, QStyle::StandardPixmap fallback) {
  return ActionIcon(QString::fromLatin1(theme), fallback);
}

void AddAll(QMenu* menu, std::initializer_list<QAction*> actions) {
  for (QAction* action : actions) {
    if (action == nullptr) {
      menu->addSeparator();
    } else {
      menu->addAction(action);
    }
  }
}

}  // namespace

TRemoteExpActions::TRemoteExpActions(QWidget* window) : QObject(window), m_window(window) {
  auto make = [window](const char* name, const QString& caption, const QString& hint,
                       const QIcon& icon = QIcon(), const QKeySequence& key = QKeySequence()) {
    QAction* action = NewAction(window, name, caption, hint, icon);
    if (!key.isEmpty()) action->setShortcut(key);
    // Shortcuts work in every pane of the window, not only in the focused widget.
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
  };
  FileDownloadAction = make("FileDownloadAction", QStringLiteral("Down&load"),
                            QStringLiteral("Download|Download Selected Items"),
                            Icon("go-down", QStyle::SP_ArrowDown), Qt::Key_F6);
  FileDownloadtoAction = make("FileDownloadtoAction", QStringLiteral("Download &to..."),
                              QStringLiteral("Download to...|Download Selected Items to..."),
                              Icon("document-save-as", QStyle::SP_DialogSaveButton), Qt::Key_F7);
  FileDownloadinQueueAction =
      make("FileDownloadinQueueAction", QStringLiteral("Download in &Queue"),
           QStringLiteral("Download in Queue|Download Selected Items in Queue"),
           Icon("go-bottom", QStyle::SP_ArrowDown), Qt::Key_F8);
  FileOpenAction = make("FileOpenAction", QStringLiteral("&Open..."),
                        QStringLiteral("Open...|Open Selected Item..."),
                        Icon("document-open", QStyle::SP_DialogOpenButton));
  FileOnlineEditAction = make("FileOnlineEditAction", QStringLiteral("Online &Edit..."),
                              QStringLiteral("Online Edit...|Online Edit Selected Item..."),
                              Icon("accessories-text-editor", QStyle::SP_FileIcon), Qt::Key_F9);
  FilePrintAction = make("FilePrintAction", QStringLiteral("&Print..."),
                         QStringLiteral("Print...|Print Selected Item..."),
                         Icon("document-print", QStyle::SP_FileIcon));
  FileUpOneLevelAction = make("FileUpOneLevelAction", QStringLiteral("&Up One Level"),
                              QStringLiteral("Up One Level|Go up One Level"),
                              Icon("go-up", QStyle::SP_FileDialogToParent));
  FileNewFolderAction = make("FileNewFolderAction", QStringLiteral("New &Folder..."),
                             QStringLiteral("New Folder...|Create New Folder..."),
                             Icon("folder-new", QStyle::SP_FileDialogNewFolder), Qt::Key_F11);
  FileChangeFolderAction = make("FileChangeFolderAction", QStringLiteral("C&hange Folder..."),
                                QStringLiteral("Change Folder..."),
                                Icon("folder-open", QStyle::SP_DirOpenIcon), Qt::Key_F12);
  FileDeleteAction = make("FileDeleteAction", QStringLiteral("&Delete"),
                          QStringLiteral("Delete|Delete Selected Items"),
                          Icon("edit-delete", QStyle::SP_TrashIcon));
  FileRenameAction = make("FileRenameAction", QStringLiteral("Rena&me"),
                          QStringLiteral("Rename|Rename Selected Item"), QIcon(), Qt::Key_F2);
  FileChangePermAction =
      make("FileChangePermAction", QStringLiteral("Change Per&mission..."),
           QStringLiteral("Permission...|Change Permissions of Selected Items..."),
           Icon("dialog-password", QStyle::SP_DialogApplyButton));
  FileFilteringAction = make("FileFilteringAction", QStringLiteral("&Filtering..."),
                             QStringLiteral("Filtering...|Filtering Files..."),
                             Icon("edit-find", QStyle::SP_FileDialogContentsView),
                             QKeySequence(Qt::CTRL | Qt::Key_F));
  FilePropertiesAction = make("FilePropertiesAction", QStringLiteral("P&roperties..."),
                              QStringLiteral("Properties..."),
                              Icon("document-properties", QStyle::SP_FileDialogDetailedView));
  FileCloseAction = make("FileCloseAction", QStringLiteral("&Close"), QStringLiteral("Close"),
                         Icon("window-close", QStyle::SP_DialogCloseButton));
  EditCutAction =
      make("EditCutAction", QStringLiteral("Cu&t"), QStringLiteral("Cut"),
           Icon("edit-cut", QStyle::SP_DialogDiscardButton), QKeySequence(Qt::CTRL | Qt::Key_X));
  EditCopyAction =
      make("EditCopyAction", QStringLiteral("&Copy"),
           QStringLiteral("Copy|Copy Selected Items to Clipboard"),
           Icon("edit-copy", QStyle::SP_FileLinkIcon), QKeySequence(Qt::CTRL | Qt::Key_C));
  EditPasteAction = make(
      "EditPasteAction", QStringLiteral("&Paste"), QStringLiteral("Paste|Paste from Clipboard"),
      Icon("edit-paste", QStyle::SP_DialogOkButton), QKeySequence(Qt::CTRL | Qt::Key_V));
  EditCopyURLAction =
      make("EditCopyURLAction", QStringLiteral("Copy &URL"),
           QStringLiteral("Copy URL|Copy Selected Item's URL to Clipboard"),
           Icon("insert-link", QStyle::SP_FileLinkIcon), QKeySequence(Qt::CTRL | Qt::Key_U));
  EditSelectAllAction =
      make("EditSelectAllAction", QStringLiteral("Select &All"), QStringLiteral("Select All"),
           Icon("edit-select-all", QStyle::SP_CustomBase), QKeySequence(Qt::CTRL | Qt::Key_A));
  EditInvertSelectionAction = make("EditInvertSelectionAction", QStringLiteral("&Invert Selection"),
                                   QStringLiteral("Invert Selection"));
  ViewLogPanelAction = make("ViewLogPanelAction", QStringLiteral("Log &Panel"),
                            QStringLiteral("Log Panel|Toggle Log Panel Visibility"));
  ViewQuoteCmdPanelAction =
      make("ViewQuoteCmdPanelAction", QStringLiteral("&Quote Command Panel"),
           QStringLiteral("Quote Command Panel|Toggle Quote Command Panel Visibility"));
  ViewLargeIconsAction = make("ViewLargeIconsAction", QStringLiteral("Lar&ge Icons"),
                              QStringLiteral("Large Icons|View File List with Large Icons Style"),
                              Icon("view-list-icons", QStyle::SP_FileDialogContentsView));
  ViewSmallIconsAction = make("ViewSmallIconsAction", QStringLiteral("S&mall Icons"),
                              QStringLiteral("Small Icons|View File List with Small Icons Style"),
                              Icon("view-list-compact", QStyle::SP_FileDialogListView));
  ViewListAction = make("ViewListAction", QStringLiteral("&List"),
                        QStringLiteral("List|View File List with List Style"),
                        Icon("view-list-text", QStyle::SP_FileDialogListView));
  ViewDetailsAction = make("ViewDetailsAction", QStringLiteral("&Details"),
                           QStringLiteral("Details|View File List with Details Style"),
                           Icon("view-list-details", QStyle::SP_FileDialogDetailedView));
  ViewToolbarButtonAction =
      make("ViewToolbarButtonAction", QStringLiteral("View Style"),
           QStringLiteral("View Style|View File List with"), ViewListAction->icon());
  ViewArrangeIconsbyNameAction = make("ViewArrangeIconsbyNameAction", QStringLiteral("by &Name"),
                                      QStringLiteral("Name|Arrange Icons by Name"));
  ViewArrangeIconsbyTypeAction = make("ViewArrangeIconsbyTypeAction", QStringLiteral("by &Type"),
                                      QStringLiteral("Type|Arrange Icons by Type"));
  ViewArrangeIconsbySizeAction = make("ViewArrangeIconsbySizeAction", QStringLiteral("by Si&ze"),
                                      QStringLiteral("Size|Arrange Icons by Size"));
  ViewArrangeIconsbyDateAction = make("ViewArrangeIconsbyDateAction", QStringLiteral("by &Date"),
                                      QStringLiteral("Date|Arrange Icons by Date"));
  ViewArrangeIconsbyPermissionAction =
      make("ViewArrangeIconsbyPermissionAction", QStringLiteral("by &Permission"),
           QStringLiteral("Permission|Arrange Icons by Permission"));
  ViewArrangeIconsToolbarButtonAction =
      make("ViewArrangeIconsToolbarButtonAction", QStringLiteral("Arrange Icons"),
           QStringLiteral("Arrange Icons"), Icon("view-sort-ascending", QStyle::SP_ArrowUp));
  ViewRefreshAction = make("ViewRefreshAction", QStringLiteral("&Refresh"),
                           QStringLiteral("Refresh|Refresh Folder Tree and File List"),
                           Icon("view-refresh", QStyle::SP_BrowserReload), Qt::Key_F5);
  ViewServerInfoAction =
      make("ViewServerInfoAction", QStringLiteral("Server &Information..."),
           QStringLiteral("Server Information...|View Server Information Dialog Box"),
           Icon("dialog-information", QStyle::SP_MessageBoxInformation));
  ViewFtpRawListAction = make("ViewFtpRawListAction", QStringLiteral("FTP Ra&w List..."),
                              QStringLiteral("FTP Raw List..."));
  ToolAbortAction = make("ToolAbortAction", QStringLiteral("&Abort"),
                         QStringLiteral("Abort|Abort Current FTP Command Processing"),
                         Icon("process-stop", QStyle::SP_BrowserStop));
  ToolResumingTransferAction =
      make("ToolResumingTransferAction", QStringLiteral("Resuming Transfer"),
           QStringLiteral("Resuming|Resuming Transfer"),
           Icon("media-seek-forward", QStyle::SP_MediaSeekForward));
  ToolTransferTypeASCIIAction = make("ToolTransferTypeASCIIAction", QStringLiteral("AS&CII"),
                                     QStringLiteral("ASCII|ASCII Transfer Type"),
                                     Icon("text-x-generic", QStyle::SP_FileIcon));
  ToolTransferTypeBinaryAction = make("ToolTransferTypeBinaryAction", QStringLiteral("&Binary"),
                                      QStringLiteral("Binary|Binary Transfer Type"),
                                      Icon("application-x-executable", QStyle::SP_DriveHDIcon));
  ToolTransferTypeAutoAction = make("ToolTransferTypeAutoAction", QStringLiteral("Au&to"),
                                    QStringLiteral("Auto|Auto Transfer Type"),
                                    Icon("emblem-system", QStyle::SP_DialogApplyButton));
  ToolTransferTypeToolbarButtonAction =
      make("ToolTransferTypeToolbarButtonAction", QStringLiteral("Transfer Type"),
           QStringLiteral("Transfer Type"), ToolTransferTypeAutoAction->icon());
  ToolTelnetAction = make("ToolTelnetAction", QStringLiteral("&Telnet..."),
                          QStringLiteral("Telnet...|Telnet to FTP Server"),
                          Icon("utilities-terminal", QStyle::SP_ComputerIcon));
  LogDispCopyAction = make("LogDispCopyAction", QStringLiteral("&Copy Log"),
                           QStringLiteral("Copy Log|Copy Log to Clipboard"),
                           Icon("edit-copy", QStyle::SP_FileLinkIcon));

  for (QAction* a :
       {ViewLogPanelAction, ViewQuoteCmdPanelAction, ViewLargeIconsAction, ViewSmallIconsAction,
        ViewListAction, ViewDetailsAction, ViewArrangeIconsbyNameAction,
        ViewArrangeIconsbyTypeAction, ViewArrangeIconsbySizeAction, ViewArrangeIconsbyDateAction,
        ViewArrangeIconsbyPermissionAction, ToolResumingTransferAction, ToolTransferTypeASCIIAction,
        ToolTransferTypeBinaryAction, ToolTransferTypeAutoAction}) {
    a->setCheckable(true);
  }
  // Radio groups: one style, one type.
  auto* styles = new QActionGroup(this);
  for (int s = 0; s < 4; ++s) styles->addAction(ViewStyleAction(s));
  auto* types = new QActionGroup(this);
  for (int t = 0; t < 3; ++t) types->addAction(TransferTypeAction(t));

  FileMenu = new QMenu(QStringLiteral("&File"), window);
  FileMenu->setObjectName(QStringLiteral("FileMenu"));
  AddAll(FileMenu, {FileDownloadAction, FileDownloadtoAction, FileDownloadinQueueAction, nullptr,
                    FileOpenAction, FileOnlineEditAction, FilePrintAction, nullptr,
                    FileUpOneLevelAction, FileNewFolderAction, FileChangeFolderAction, nullptr,
                    FileDeleteAction, FileRenameAction, FileChangePermAction, FileFilteringAction,
                    FilePropertiesAction, nullptr, FileCloseAction});
  EditMenu = new QMenu(QStringLiteral("&Edit"), window);
  EditMenu->setObjectName(QStringLiteral("EditMenu"));
  AddAll(EditMenu, {EditCopyAction, EditPasteAction, EditCopyURLAction, nullptr,
                    EditSelectAllAction, EditInvertSelectionAction});
  ArrangeIconsMenu = new QMenu(QStringLiteral("Arrange &Icons"), window);
  ArrangeIconsMenu->setObjectName(QStringLiteral("ArrangeIconsMenu"));
  AddAll(ArrangeIconsMenu,
         {ViewArrangeIconsbyNameAction, ViewArrangeIconsbyTypeAction, ViewArrangeIconsbySizeAction,
          ViewArrangeIconsbyDateAction, ViewArrangeIconsbyPermissionAction});
  ViewMenu = new QMenu(QStringLiteral("&View"), window);
  ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
  AddAll(ViewMenu, {ViewLogPanelAction, ViewQuoteCmdPanelAction, nullptr, ViewLargeIconsAction,
                    ViewSmallIconsAction, ViewListAction, ViewDetailsAction, nullptr});
  ViewMenu->addMenu(ArrangeIconsMenu);
  AddAll(ViewMenu,
         {nullptr, ViewRefreshAction, nullptr, ViewServerInfoAction, ViewFtpRawListAction});
  ToolsMenu = new QMenu(QStringLiteral("&Tools"), window);
  ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
  AddAll(ToolsMenu, {ToolAbortAction, nullptr, ToolResumingTransferAction, nullptr,
                     ToolTransferTypeASCIIAction, ToolTransferTypeBinaryAction,
                     ToolTransferTypeAutoAction, nullptr, ToolTelnetAction});

  ViewStyleMenu = new QMenu(window);
  ViewStyleMenu->setObjectName(QStringLiteral("ViewStyleMenu"));
  AddAll(ViewStyleMenu,
         {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction, ViewDetailsAction});
  TransferTypeMenu = new QMenu(window);
  TransferTypeMenu->setObjectName(QStringLiteral("TransferTypeMenu"));
  AddAll(TransferTypeMenu,
         {ToolTransferTypeASCIIAction, ToolTransferTypeBinaryAction, ToolTransferTypeAutoAction});

  FileListItemsPopupMenu = new QMenu(window);
  FileListItemsPopupMenu->setObjectName(QStringLiteral("FileListItemsPopupMenu"));
  AddAll(FileListItemsPopupMenu,
         {FileDownloadAction, FileDownloadtoAction, FileDownloadinQueueAction, nullptr,
          FileOpenAction, FileOnlineEditAction, FilePrintAction, nullptr, EditCopyAction,
          EditPasteAction, EditCopyURLAction, nullptr, FileDeleteAction, FileRenameAction,
          FileChangePermAction, FilePropertiesAction});
  FileListPopupMenu = new QMenu(window);
  FileListPopupMenu->setObjectName(QStringLiteral("FileListPopupMenu"));
  AddAll(FileListPopupMenu,
         {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction, ViewDetailsAction, nullptr});
  FileListPopupMenu->addMenu(ArrangeIconsMenu);
  AddAll(FileListPopupMenu,
         {nullptr, EditPasteAction, nullptr, FileUpOneLevelAction, FileNewFolderAction,
          FileChangeFolderAction, nullptr, FileFilteringAction, nullptr, ViewRefreshAction});
  FolderTreePopupMenu = new QMenu(window);
  FolderTreePopupMenu->setObjectName(QStringLiteral("FolderTreePopupMenu"));
  AddAll(FolderTreePopupMenu, {FileDownloadAction, FileDownloadtoAction, FileDownloadinQueueAction,
                               nullptr, EditCopyAction, EditPasteAction, EditCopyURLAction, nullptr,
                               FileDeleteAction, FileRenameAction, FileChangePermAction,
                               FilePropertiesAction, nullptr, FileNewFolderAction});
  LogPopupMenu = new QMenu(window);
  LogPopupMenu->setObjectName(QStringLiteral("LogPopupMenu"));
  AddAll(LogPopupMenu, {LogDispCopyAction, nullptr, ViewLogPanelAction, ViewQuoteCmdPanelAction});
}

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

void TRemoteExpActions::FillMenuBar(QMenuBar* bar) {
  bar->addMenu(FileMenu);
  bar->addMenu(EditMenu);
  bar->addMenu(ViewMenu);
  bar->addMenu(ToolsMenu);
}

void TRemoteExpActions::FillToolBar(QToolBar* bar) {
  auto dropDown = [bar](QAction* action, QMenu* menu, QToolButton::ToolButtonPopupMode mode) {
    auto* button = new QToolButton(bar);
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    button->setDefaultAction(action);
    button->setMenu(menu);
    button->setPopupMode(mode);
    button->setToolButtonStyle(bar->toolButtonStyle());
    button->setAutoRaise(true);
    connect(bar, &QToolBar::iconSizeChanged, button, &QToolButton::setIconSize);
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
  dropDown(ViewToolbarButtonAction, ViewStyleMenu, QToolButton::MenuButtonPopup);
  dropDown(ViewArrangeIconsToolbarButtonAction, ArrangeIconsMenu, QToolButton::InstantPopup);
  bar->addAction(ViewRefreshAction);
  bar->addSeparator();
  bar->addAction(ToolAbortAction);
  bar->addSeparator();
  bar->addAction(ToolResumingTransferAction);
  dropDown(ToolTransferTypeToolbarButtonAction, TransferTypeMenu, QToolButton::MenuButtonPopup);
}

void TRemoteExpActions::ShowViewStyle(int style) {
  ViewToolbarButtonAction->setIcon(ViewStyleAction(style)->icon());
}

void TRemoteExpActions::ShowSortColumn(int sortColumn) {
  static const QIcon up = ActionIcon(QStringLiteral("view-sort-ascending"), QStyle::SP_ArrowUp);
  static const QIcon down =
      ActionIcon(QStringLiteral("view-sort-descending"), QStyle::SP_ArrowDown);
  const int column = sortColumn < 0 ? -sortColumn : sortColumn;
  for (int c = 1; c <= 5; ++c) {
    QAction* action = ArrangeAction(c);
    action->setIcon(c == column ? (sortColumn > 0 ? up : down) : QIcon());
  }
  ViewArrangeIconsToolbarButtonAction->setIcon(sortColumn > 0 ? up : down);
}

void TRemoteExpActions::ShowTransferType(int type) {
  ToolTransferTypeToolbarButtonAction->setIcon(TransferTypeAction(type)->icon());
}
