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

namespace {

QIcon Icon(const char* theme, QStyle::StandardPixmap fallback) {
  return ActionIcon(QString::fromLatin1(theme), fallback);
}

void AddAll(QWidget* menu, std::initializer_list<QAction*> actions) {
  for (QAction* action : actions) {
    if (action == nullptr) {
      auto* separator = new QAction(menu);
      separator->setSeparator(true);
      menu->addAction(separator);
    } else {
      menu->addAction(action);
    }
  }
}

}  // namespace

TLocalExpActions::TLocalExpActions(QWidget* window) : QObject(window), m_window(window) {
  auto make = [window](const char* name, const QString& caption, const QString& hint,
                       const QIcon& icon = QIcon(), const QKeySequence& key = QKeySequence()) {
    QAction* action = NewAction(window, name, caption, hint, icon);
    if (!key.isEmpty()) action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
  };
  FileUploadAction = make("FileUploadAction", QStringLiteral("&Upload"),
                          QStringLiteral("Upload|Upload Selected Items"),
                          Icon("go-up", QStyle::SP_ArrowUp), Qt::Key_F6);
  FileUploadinQueueAction = make("FileUploadinQueueAction", QStringLiteral("Upload in &Queue"),
                                 QStringLiteral("Upload in Queue|Upload Selected Items in Queue"),
                                 Icon("go-top", QStyle::SP_ArrowUp), Qt::Key_F8);
  FileOpenAction = make("FileOpenAction", QStringLiteral("&Open..."),
                        QStringLiteral("Open...|Open Selected Item..."),
                        Icon("document-open", QStyle::SP_DialogOpenButton));
  FilePrintAction = make("FilePrintAction", QStringLiteral("&Print..."),
                         QStringLiteral("Print...|Print Selected Item..."),
                         Icon("document-print", QStyle::SP_FileIcon));
  FileUpOneLevelAction = make("FileUpOneLevelAction", QStringLiteral("Up &One Level"),
                              QStringLiteral("Up One Level|Go up One Level"),
                              Icon("go-parent-folder", QStyle::SP_FileDialogToParent));
  FileNewFolderAction = make("FileNewFolderAction", QStringLiteral("New &Folder"),
                             QStringLiteral("New Folder|Create New Folder..."),
                             Icon("folder-new", QStyle::SP_FileDialogNewFolder), Qt::Key_F11);
  FileShortcutAction = make("FileShortcutAction", QStringLiteral("&Shortcuts"),
                            QStringLiteral("Shortcuts|Create Shortcuts for Selected Items"),
                            Icon("insert-link", QStyle::SP_FileLinkIcon));
  FileDeleteAction = make("FileDeleteAction", QStringLiteral("&Delete"),
                          QStringLiteral("Delete|Delete Selected Items"),
                          Icon("user-trash", QStyle::SP_TrashIcon));
  FileRenameAction = make("FileRenameAction", QStringLiteral("Rena&me"),
                          QStringLiteral("Rename|Rename Selected Item"), QIcon(), Qt::Key_F2);
  FileFilteringAction = make("FileFilteringAction", QStringLiteral("&Filtering..."),
                             QStringLiteral("Filtering...|File Filtering..."),
                             Icon("view-filter", QStyle::SP_FileDialogContentsView),
                             QKeySequence(Qt::CTRL | Qt::Key_F));
  FilePropertiesAction = make("FilePropertiesAction", QStringLiteral("P&roperties..."),
                              QStringLiteral("Properties...|View Properties of Selected Items"),
                              Icon("document-properties", QStyle::SP_FileDialogInfoView));
  FileContextMenuAction = make("FileContextMenuAction", QStringLiteral("Context Menu..."),
                               QStringLiteral("Context Menu...|Display Windows Context Menu"));
  FileHideAction =
      make("FileHideAction", QStringLiteral("&Hide"), QStringLiteral("Hide|Hide Local Explorer"));
  FileOpenWithAction = make("FileOpenWithAction", QStringLiteral("Open &With..."),
                            QStringLiteral("Open With...|Open Selected Item with a Program..."));
  EditCutAction =
      make("EditCutAction", QStringLiteral("Cu&t"),
           QStringLiteral("Cut|Cut Selected Items to Clipboard"),
           Icon("edit-cut", QStyle::SP_DialogDiscardButton), QKeySequence(Qt::CTRL | Qt::Key_X));
  EditCopyAction =
      make("EditCopyAction", QStringLiteral("&Copy"),
           QStringLiteral("Copy|Copy Selected Items to Clipboard"),
           Icon("edit-copy", QStyle::SP_FileLinkIcon), QKeySequence(Qt::CTRL | Qt::Key_C));
  EditPasteAction = make(
      "EditPasteAction", QStringLiteral("&Paste"), QStringLiteral("Paste|Paste from Clipboard"),
      Icon("edit-paste", QStyle::SP_DialogOkButton), QKeySequence(Qt::CTRL | Qt::Key_V));
  EditSelectAllAction =
      make("EditSelectAllAction", QStringLiteral("Select &All"), QStringLiteral("Select All"),
           Icon("edit-select-all", QStyle::SP_CustomBase), QKeySequence(Qt::CTRL | Qt::Key_A));
  EditInvertSelectionAction = make("EditInvertSelectionAction", QStringLiteral("&Invert Selection"),
                                   QStringLiteral("Invert Selection"));
  ViewLargeIconsAction =
      make("ViewLargeIconsAction", QStringLiteral("Lar&ge Icons"), QStringLiteral("Large Icons"),
           Icon("view-list-icons", QStyle::SP_FileDialogContentsView));
  ViewSmallIconsAction =
      make("ViewSmallIconsAction", QStringLiteral("S&mall Icons"), QStringLiteral("Small Icons"),
           Icon("view-list-compact", QStyle::SP_FileDialogListView));
  ViewListAction = make("ViewListAction", QStringLiteral("&List"), QStringLiteral("List"),
                        Icon("view-list-text", QStyle::SP_FileDialogListView));
  ViewDetailsAction =
      make("ViewDetailsAction", QStringLiteral("&Details"), QStringLiteral("Details"),
           Icon("view-list-details", QStyle::SP_FileDialogDetailedView));
  ViewArrangeIconsbyNameAction = make("ViewArrangeIconsbyNameAction", QStringLiteral("by &Name"),
                                      QStringLiteral("Name|Arrange Icons by Name"),
                                      Icon("view-sort-ascending", QStyle::SP_ArrowUp));
  ViewArrangeIconsbyTypeAction = make("ViewArrangeIconsbyTypeAction", QStringLiteral("by &Type"),
                                      QStringLiteral("Type|Arrange Icons by Type"),
                                      Icon("view-sort-ascending", QStyle::SP_ArrowUp));
  ViewArrangeIconsbySizeAction = make("ViewArrangeIconsbySizeAction", QStringLiteral("by Si&ze"),
                                      QStringLiteral("Size|Arrange Icons by Size"),
                                      Icon("view-sort-ascending", QStyle::SP_ArrowUp));
  ViewArrangeIconsbyDateAction = make("ViewArrangeIconsbyDateAction", QStringLiteral("by &Date"),
                                      QStringLiteral("Date|Arrange Icons by Date"),
                                      Icon("view-sort-ascending", QStyle::SP_ArrowUp));
  ViewArrangeIconsToolbarButtonAction =
      make("ViewArrangeIconsToolbarButtonAction", QString(), QStringLiteral("Arrange Icons"),
           Icon("view-sort-ascending", QStyle::SP_ArrowUp));
  ViewRefreshAction =
      make("ViewRefreshAction", QStringLiteral("&Refresh"), QStringLiteral("Refresh"),
           Icon("view-refresh", QStyle::SP_BrowserReload), Qt::Key_F5);
  ViewToolbarButtonAction = make("ViewToolbarButtonAction", QString(), QStringLiteral("View Style"),
                                 Icon("view-list-text", QStyle::SP_FileDialogListView));
  ToolFindFileAction =
      make("ToolFindFileAction", QStringLiteral("Find Files..."), QStringLiteral("Find Files..."),
           Icon("system-search", QStyle::SP_FileDialogContentsView));
  ToolFindComputerAction =
      make("ToolFindComputerAction", QStringLiteral("Find Computer..."),
           QStringLiteral("Find Computer..."), Icon("network-workgroup", QStyle::SP_DriveNetIcon));
  ToolNetDriveConnectAction = make(
      "ToolNetDriveConnectAction", QStringLiteral("Network Drive &Connect..."),
      QStringLiteral("Network Drive Connect..."), Icon("network-server", QStyle::SP_DriveNetIcon));
  ToolNetDriveDisconnectAction = make(
      "ToolNetDriveDisconnectAction", QStringLiteral("Network Drive &Disconnect..."),
      QStringLiteral("Network Drive Disconnect..."), Icon("media-eject", QStyle::SP_DriveNetIcon));
  for (QAction* a : {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction, ViewDetailsAction,
                     ViewArrangeIconsbyNameAction, ViewArrangeIconsbyTypeAction,
                     ViewArrangeIconsbySizeAction, ViewArrangeIconsbyDateAction}) {
    a->setCheckable(true);
  }

  FileMenu = new QMenu(QStringLiteral("&File"), window);
  FileMenu->setObjectName(QStringLiteral("FileMenu"));
  AddAll(FileMenu, {FileUploadAction, FileUploadinQueueAction, nullptr, FileOpenAction,
                    FilePrintAction, nullptr, FileUpOneLevelAction, FileNewFolderAction, nullptr,
                    FileShortcutAction, FileDeleteAction, FileRenameAction, FileFilteringAction,
                    FilePropertiesAction, nullptr, FileHideAction});
  EditMenu = new QMenu(QStringLiteral("&Edit"), window);
  EditMenu->setObjectName(QStringLiteral("EditMenu"));
  AddAll(EditMenu, {EditCutAction, EditCopyAction, EditPasteAction, nullptr, EditSelectAllAction,
                    EditInvertSelectionAction});
  ArrangeIconsMenu = new QMenu(QStringLiteral("Arrange &Icons"), window);
  ArrangeIconsMenu->setObjectName(QStringLiteral("ArrangeIconsMenu"));
  AddAll(ArrangeIconsMenu, {ViewArrangeIconsbyNameAction, ViewArrangeIconsbyTypeAction,
                            ViewArrangeIconsbySizeAction, ViewArrangeIconsbyDateAction});
  ViewMenu = new QMenu(QStringLiteral("&View"), window);
  ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
  AddAll(ViewMenu,
         {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction, ViewDetailsAction, nullptr});
  ViewMenu->addMenu(ArrangeIconsMenu);
  AddAll(ViewMenu, {nullptr, ViewRefreshAction});
  ToolsMenu = new QMenu(QStringLiteral("&Tools"), window);
  ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
  AddAll(ToolsMenu, {ToolFindFileAction, ToolFindComputerAction, nullptr, ToolNetDriveConnectAction,
                     ToolNetDriveDisconnectAction});
  ViewStyleMenu = new QMenu(window);
  AddAll(ViewStyleMenu,
         {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction, ViewDetailsAction});

  FolderTreePopupMenu = new QMenu(window);
  FolderTreePopupMenu->setObjectName(QStringLiteral("FolderTreePopupMenu"));
  AddAll(FolderTreePopupMenu,
         {FileUploadAction, FileUploadinQueueAction, nullptr, FileContextMenuAction, nullptr,
          EditCutAction, EditCopyAction, EditPasteAction, nullptr, FileShortcutAction,
          FileDeleteAction, FileRenameAction, FilePropertiesAction, nullptr, FileNewFolderAction});
  FileListPopupMenu1 = new QMenu(window);
  FileListPopupMenu1->setObjectName(QStringLiteral("FileListPopupMenu1"));
  AddAll(FileListPopupMenu1,
         {FileUploadAction, FileUploadinQueueAction, nullptr, FileOpenAction, FilePrintAction,
          nullptr, FileContextMenuAction, nullptr, EditCutAction, EditCopyAction, EditPasteAction,
          nullptr, FileShortcutAction, FileDeleteAction, FileRenameAction, FilePropertiesAction});
  FileListPopupMenu2 = new QMenu(window);
  FileListPopupMenu2->setObjectName(QStringLiteral("FileListPopupMenu2"));
  AddAll(FileListPopupMenu2,
         {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction, ViewDetailsAction, nullptr});
  QMenu* arrange = FileListPopupMenu2->addMenu(QStringLiteral("Arrange Icons"));
  AddAll(arrange, {ViewArrangeIconsbyNameAction, ViewArrangeIconsbyTypeAction,
                   ViewArrangeIconsbySizeAction, ViewArrangeIconsbyDateAction});
  AddAll(FileListPopupMenu2,
         {nullptr, EditPasteAction, nullptr, FileUpOneLevelAction, FileNewFolderAction, nullptr,
          FileFilteringAction, FilePropertiesAction, nullptr, ViewRefreshAction});
  ContextMenu = new QMenu(window);
  ContextMenu->setObjectName(QStringLiteral("ContextMenu"));
  AddAll(ContextMenu, {FileOpenAction, FileOpenWithAction, nullptr, EditCutAction, EditCopyAction,
                       EditPasteAction, nullptr, FileDeleteAction, FileRenameAction, nullptr,
                       FilePropertiesAction});
}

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

void TLocalExpActions::FillMenuBar(QMenuBar* bar) {
  bar->addMenu(FileMenu);
  bar->addMenu(EditMenu);
  bar->addMenu(ViewMenu);
  bar->addMenu(ToolsMenu);
}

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
  if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(ViewToolbarButtonAction))) {
    button->setMenu(ViewStyleMenu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  bar->addAction(ViewArrangeIconsToolbarButtonAction);
  if (auto* button =
          qobject_cast<QToolButton*>(bar->widgetForAction(ViewArrangeIconsToolbarButtonAction))) {
    button->setMenu(ArrangeIconsMenu);
    button->setPopupMode(QToolButton::InstantPopup);
  }
  bar->addAction(ViewRefreshAction);
  bar->addSeparator();
  bar->addAction(ToolFindFileAction);
  bar->addAction(ToolFindComputerAction);
  bar->addSeparator();
  bar->addAction(ToolNetDriveConnectAction);
  bar->addAction(ToolNetDriveDisconnectAction);
}

void TLocalExpActions::ShowViewStyle(int style) {
  ViewToolbarButtonAction->setIcon(ViewStyleAction(style)->icon());
}

void TLocalExpActions::ShowSortColumn(int sortColumn) {
  const QIcon up = Icon("view-sort-ascending", QStyle::SP_ArrowUp);
  const QIcon down = Icon("view-sort-descending", QStyle::SP_ArrowDown);
  for (int column = 1; column <= 4; ++column) {
    QAction* action = ArrangeAction(column);
    const bool current = std::abs(sortColumn) == column;
    action->setIcon(current && sortColumn < 0 ? down : up);
  }
  ViewArrangeIconsToolbarButtonAction->setIcon(sortColumn < 0 ? down : up);
}
