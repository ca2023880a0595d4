// The local explorer's commands: enable rules and what each one does.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTreeView>
#include <QUrl>

#include "core/common/PathHelpers.h"
#include "ui/local/LocalCopyProgress.h"
#include "ui/local/LocalExpActions.h"
#include "ui/local/LocalExplorerForm.h"
#include "ui/local/LocalFileListView.h"
#include "ui/local/LocalFileOperations.h"
#include "ui/local/LocalFolderTreeModel.h"
#include "ui/local/LocalItemDelegate.h"
#include "ui/local/LocalPropertiesForm.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/ClipboardFormats.h"
#include "ui/widgets/InputForm.h"
#include "ui/widgets/LocalClipboard.h"
#include "ui/widgets/PaneTitleBar.h"
#include "ui/widgets/RemoteFilesData.h"

namespace {

// An optional replacement for how files are opened and printed. It is shared by every explorer
// form as one function-local static and stays empty until SetFileStarter fills it.
TLocalExplorerForm::TFileStarter& FileStarter() {
  static TLocalExplorerForm::TFileStarter starter;
  return starter;
}

// "open" starts the desktop's default program; "print" hands the file to the print spooler.
bool StartFile(const QString& verb, const QString& path) {
  // When a starter is set, it handles both verbs and its result is final. Without one, print runs
  // lp with "--" so that a path starting with a dash is not read as an option. Success only means
  // the process started or the desktop accepted the request.
  if (FileStarter()) return FileStarter()(verb, path);
  if (verb == QLatin1String("print")) {
    return QProcess::startDetached(QStringLiteral("lp"), {QStringLiteral("--"), path});
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Returns false for missing paths and for files, so callers can pass any path.
bool CanWriteInto(const QString& path) {
  const QFileInfo info(path);
  return info.isDir() && info.isWritable();
}

// An item can be renamed, moved or deleted when its folder can be written to.
bool CanChange(const QString& path) {
  // Checks the containing folder, not the item itself: for /home/u/a.txt it asks whether /home/u
  // is a writable folder. Empty paths and drive roots never qualify.
  const QFileInfo info(path);
  return !path.isEmpty() && !IsDriveRoot(path) && CanWriteInto(info.absolutePath());
}

bool Exists(const QString& path) {
  const QFileInfo info(path);
  // isSymLink counts a link whose target is gone, which exists() alone, following the link, would
  // report as missing.
  return !path.isEmpty() && (info.exists() || info.isSymLink());
}

}  // namespace

// The synchronize opener, set through SetSynchronizeOpener. While its CanOpen is empty, the
// Synchronize command's rule is false.
static TLocalExplorerForm::TSynchronizeOpener& SynchronizeOpener() {
  static TLocalExplorerForm::TSynchronizeOpener opener;
  return opener;
}

void TLocalExplorerForm::SetSynchronizeOpener(TSynchronizeOpener opener) {
  SynchronizeOpener() = std::move(opener);
}

void TLocalExplorerForm::SetFileStarter(TFileStarter starter) {
  FileStarter() = std::move(starter);
}

// Registers each action with Actions: a rule, a handler and, for the view actions, a check
// function. The lambdas capture this and read the panes each time they run, so the rules follow
// the current pane and selection. Commands is dereferenced at once and must already exist.
void TLocalExplorerForm::CreateCommands() {
  TLocalExpActions* c = Commands;
  auto folders = [this] { return ActivePane == apFolders; };
  auto files = [this] { return ActivePane == apFiles; };
  auto selectedCount = [this] { return static_cast<int>(FileList->SelectedItems().size()); };
  auto targetPath = [this] { return FolderTree->PathOf(CommandTarget()); };
  // A rule for the pair of panes: the folder pane's on the target node, the file pane's on
  // the selection (not empty, every item passing).
  auto paneRule = [=, this](std::function<bool(const QString&)> test) {
    return [=, this] {
      if (folders()) return CommandTarget().isValid() && test(targetPath());
      if (files()) return SelectionAll(test);
      return false;
    };
  };

  // Upload and Upload in Queue share the item test and differ only in the transfer side's
  // readiness check.
  Actions->Add(
      c->FileUploadAction,
      [this] { return TLocalTransfers::CanUpload() && ItemsQualifyForUpload(); },
      [this] { TLocalTransfers::Upload(UploadItems()); });
  Actions->Add(
      c->FileUploadinQueueAction,
      [this] { return TLocalTransfers::CanUploadInQueue() && ItemsQualifyForUpload(); },
      [this] { TLocalTransfers::UploadInQueue(UploadItems()); });
  Actions->Add(
      c->FileOpenAction, [=] { return files() && selectedCount() == 1; }, [this] { OpenItem(); });
  // Print needs exactly one selected item that is not a folder and still exists on disk.
  Actions->Add(
      c->FilePrintAction,
      [=, this] {
        if (!files() || selectedCount() != 1) return false;
        const QModelIndex item = FileList->SelectedItems().first();
        return !FileList->IsFolder(item) && Exists(FileList->PathOf(item));
      },
      [this] { PrintItem(); });
  // Enabled for any child node, or for a top node whose path is not a drive root. A top-level home
  // folder can still go up; the root cannot.
  Actions->Add(
      c->FileUpOneLevelAction,
      [this] {
        const QModelIndex current = FolderTreeView->currentIndex();
        const QString path = FolderTree->PathOf(current);
        return current.parent().isValid() || (!path.isEmpty() && !IsDriveRoot(path));
      },
      [this] { UpOneLevel(); });
  // Moves keyboard focus to the path box and selects its text, so typing replaces it.
  Actions->Add(c->FileGoToPathAction, TActionList::TRule(), [this] {
    PathCombo->setFocus(Qt::ShortcutFocusReason);
    PathCombo->lineEdit()->selectAll();
  });
  // In the files pane, the new folder goes into SelectedFolderPath, which must be a writable
  // folder.
  Actions->Add(
      c->FileNewFolderAction,
      [=, this] {
        if (folders()) return CanWriteInto(targetPath());
        if (files()) return CanWriteInto(SelectedFolderPath());
        return false;
      },
      [this] { NewFolder(); });
  Actions->Add(c->FileShortcutAction, paneRule([](const QString& path) {
                 return Exists(path) && CanWriteInto(QFileInfo(path).absolutePath());
               }),
               [this] { MakeShortcuts(); });
  Actions->Add(c->FileDeleteAction, paneRule(CanChange), [this] { DeleteItems(); });
  // The folder pane renames only nkFolder nodes. The files pane needs exactly one selected item
  // whose folder is writable.
  Actions->Add(
      c->FileRenameAction,
      [=, this] {
        if (folders()) {
          return CommandTarget().isValid() &&
                 FolderTree->NodeOf(CommandTarget())->Kind == TLocalFolderNode::nkFolder &&
                 CanChange(targetPath());
        }
        return files() && selectedCount() == 1 &&
               CanChange(FileList->PathOf(FileList->SelectedItems().first()));
      },
      [this] { RenameItem(); });
  Actions->Add(c->FileFilteringAction, {}, [this] { Filtering(); });
  // With nothing selected in the files pane, the shown folder's properties are offered, matching
  // what ShowProperties does.
  Actions->Add(
      c->FilePropertiesAction,
      [=, this] {
        if (folders()) return Exists(targetPath());
        if (files())
          return selectedCount() == 0 ? Exists(SelectedFolderPath()) : SelectionAll(Exists);
        return false;
      },
      [this] { ShowProperties(); });
  Actions->Add(
      c->FileContextMenuAction,
      [=, this] {
        return (folders() && CommandTarget().isValid()) || (files() && selectedCount() > 0);
      },
      [this] { ShowContextMenu(); });
  Actions->Add(
      c->FileOpenWithAction,
      [=, this] {
        if (folders()) return Exists(targetPath());
        return files() && selectedCount() == 1 &&
               Exists(FileList->PathOf(FileList->SelectedItems().first()));
      },
      [this] { OpenWith(); });
  Actions->Add(c->FileHideAction, {}, [this] { hide(); });
  // While a name editor is open, Cut works on its text and so stays enabled. Otherwise the pane
  // rule is built and run on the spot.
  auto cutRule = [=, this] {
    if (folders() && TreeEditing()) return true;
    if (files() && ListEditing()) return true;
    return paneRule(CanChange)();
  };
  Actions->Add(c->EditCutAction, cutRule, [this] { CutOrCopy(true); });
  auto copyRule = [=, this] {
    if (folders() && TreeEditing()) return true;
    if (files() && ListEditing()) return true;
    return paneRule(Exists)();
  };
  Actions->Add(c->EditCopyAction, copyRule, [this] { CutOrCopy(false); });
  Actions->Add(
      c->EditPasteAction, [this] { return CanPaste(); }, [this] { Paste(); });
  Actions->Add(c->EditSelectAllAction, {}, [this] { SelectAll(); });
  Actions->Add(c->EditInvertSelectionAction, {}, [this] { InvertSelection(); });
  // Styles 0 to 3 map through ViewStyleAction, and the last function tells whether that style is
  // the list's current one.
  for (int style = 0; style <= 3; ++style) {
    Actions->Add(
        c->ViewStyleAction(style), {}, [this, style] { SetViewStyle(style); },
        [this, style] { return FileList->ViewStyle() == style; });
  }
  // abs drops the direction sign, so by Type counts as current for both 3 and -3.
  for (int column = 1; column <= 4; ++column) {
    Actions->Add(
        c->ArrangeAction(column), {}, [this, column] { Arrange(column); },
        [this, column] { return std::abs(FileList->SortColumn()) == column; });
  }
  Actions->Add(c->ViewArrangeIconsToolbarButtonAction, {},
               [this] { Arrange(std::abs(FileList->SortColumn())); });
  // Cycles the style: 3 wraps to 0, large icons.
  Actions->Add(c->ViewToolbarButtonAction, {},
               [this] { SetViewStyle((FileList->ViewStyle() + 1) % 4); });
  Actions->Add(c->ViewRefreshAction, {}, [this] { Refresh(); });

  // The first program found on PATH wins. If none is found, the last lookup leaves m_findProgram
  // empty, which keeps Find Files disabled.
  for (const char* program : {"catfish", "kfind", "gnome-search-tool", "searchmonkey"}) {
    m_findProgram = QStandardPaths::findExecutable(QString::fromLatin1(program));
    if (!m_findProgram.isEmpty()) break;
  }
  if (m_findProgram.isEmpty()) {
    c->ToolFindFileAction->setStatusTip(
        tr("No desktop file search program is installed (catfish, kfind)"));
    c->ToolFindFileAction->setToolTip(
        tr("Find Files... (%1)").arg(c->ToolFindFileAction->statusTip()));
  }
  Actions->Add(
      c->ToolSynchronizeAction,
      [] { return SynchronizeOpener().CanOpen && SynchronizeOpener().CanOpen(); },
      [this] { SynchronizeOpener().Open(this); });
  Actions->Add(
      c->ToolFindFileAction, [this] { return !m_findProgram.isEmpty(); }, [this] { FindFiles(); });
  // Network browsing and mounting shares belong to the desktop's file manager here; what it
  // mounts shows up under Computer.
  c->ToolFindComputerAction->setStatusTip(tr("Browse the network with the desktop's file manager"));
  c->ToolNetDriveConnectAction->setStatusTip(
      tr("Mount network shares with the desktop's file manager; they appear under "
         "Computer"));
  c->ToolNetDriveDisconnectAction->setStatusTip(
      tr("Unmount network shares with the desktop's file manager"));
  // These three only carry a status tip that points to the file manager. Their rule never passes
  // and they get no handler.
  for (QAction* a :
       {c->ToolFindComputerAction, c->ToolNetDriveConnectAction, c->ToolNetDriveDisconnectAction}) {
    a->setToolTip(tr("%1 (%2)").arg(a->toolTip(), a->statusTip()));
    Actions->Add(a, [] { return false; }, {});
  }
}

bool TLocalExplorerForm::IsFileSystemTarget(const QModelIndex& index) const {
  // The && order ensures the index is valid before NodeOf is asked.
  return index.isValid() && FolderTree->NodeOf(index)->IsFileSystem();
}

// Unlike a plain all-of test, an empty selection gives false, so no selection-based command is
// enabled with nothing selected.
bool TLocalExplorerForm::SelectionAll(const std::function<bool(const QString&)>& test) const {
  const QModelIndexList items = FileList->SelectedItems();
  if (items.isEmpty()) return false;
  for (const QModelIndex& item : items) {
    if (!test(FileList->PathOf(item))) return false;
  }
  return true;
}

// Both indexes are checked because the command target can differ from the current node.
bool TLocalExplorerForm::TreeEditing() const {
  // The view's editor for an index is its index widget while the edit lasts.
  return FolderTreeView->indexWidget(FolderTreeView->currentIndex()) != nullptr ||
         FolderTreeView->indexWidget(CommandTarget()) != nullptr;
}

bool TLocalExplorerForm::ListEditing() const {
  return FileList->IsEditing();
}

// Looks for the tree's editor first, trying the current node and then the target; otherwise it
// uses the list's current item. The cast gives null when the editor is not a QLineEdit.
QLineEdit* TLocalExplorerForm::EditField() const {
  if (TreeEditing()) {
    QWidget* editor = FolderTreeView->indexWidget(FolderTreeView->currentIndex());
    if (editor == nullptr) editor = FolderTreeView->indexWidget(CommandTarget());
    return qobject_cast<QLineEdit*>(editor);
  }
  return qobject_cast<QLineEdit*>(FileList->View()->indexWidget(FileList->View()->currentIndex()));
}

// The folder pane gives at most one path, the file pane one per selected item, and any other pane
// none.
QStringList TLocalExplorerForm::TargetPaths() const {
  QStringList paths;
  if (ActivePane == apFolders) {
    const QString path = FolderTree->PathOf(CommandTarget());
    if (!path.isEmpty()) paths << path;
  } else if (ActivePane == apFiles) {
    for (const QModelIndex& item : FileList->SelectedItems()) paths << FileList->PathOf(item);
  }
  return paths;
}

bool TLocalExplorerForm::ItemsQualifyForUpload() const {
  const auto qualifies = [](const QString& path) {
    return !path.isEmpty() && !IsDriveRoot(path) && Exists(path);
  };
  if (ActivePane == apFolders) return qualifies(FolderTree->PathOf(CommandTarget()));
  return ActivePane == apFiles && SelectionAll(qualifies);
}

// Folder-pane items carry an empty type string, while file-pane items pass the model's type text.
// Any pane other than folders reads the list selection.
std::vector<TLocalTransfers::TLocalItem> TLocalExplorerForm::UploadItems() const {
  std::vector<TLocalTransfers::TLocalItem> items;
  if (ActivePane == apFolders) {
    const QString path = FolderTree->PathOf(CommandTarget());
    items.push_back({path, QFileInfo(path).isDir(), QString()});
  } else {
    for (const QModelIndex& item : FileList->SelectedItems()) {
      items.push_back(
          {FileList->PathOf(item), FileList->IsFolder(item), FileList->Model()->type(item)});
    }
  }
  return items;
}

// Decides where a paste lands. One selected folder is the target, one selected file or several
// items give none, and an empty selection means the folder the list shows.
QString TLocalExplorerForm::PasteFolder() const {
  if (ActivePane == apFolders) return FolderTree->PathOf(CommandTarget());
  if (ActivePane != apFiles) return QString();
  const QModelIndexList selected = FileList->SelectedItems();
  if (selected.size() == 1) {
    return FileList->IsFolder(selected.first()) ? FileList->PathOf(selected.first()) : QString();
  }
  return selected.isEmpty() ? FileList->Folder() : QString();
}

// An open name editor always accepts a text paste. Otherwise the clipboard must hold files or the
// program's own format, and the target must be an existing folder.
bool TLocalExplorerForm::CanPaste() const {
  if (TreeEditing() || ListEditing()) return true;
  const TClipboardFormats& clipboard = TClipboardFormats::Current();
  if (!clipboard.HasFileDrop() && !clipboard.HasOwnFormat()) return false;
  const QString folder = PasteFolder();
  return !folder.isEmpty() && QFileInfo(folder).isDir();
}

// Folders are entered inside the explorer itself; only files go to StartFile.
void TLocalExplorerForm::OpenItem() {
  const QModelIndexList selected = FileList->SelectedItems();
  if (selected.size() != 1) return;
  const QString path = FileList->PathOf(selected.first());
  if (FileList->IsFolder(selected.first())) {
    NavigateTo(path);
  } else if (!StartFile(QStringLiteral("open"), path)) {
    QMessageBox::warning(this, tr("Local Explorer"), tr("No program could open \"%1\".").arg(path));
  }
}

void TLocalExplorerForm::PrintItem() {
  const QModelIndexList selected = FileList->SelectedItems();
  if (selected.size() != 1) return;
  const QString path = FileList->PathOf(selected.first());
  if (!StartFile(QStringLiteral("print"), path)) {
    QMessageBox::warning(this, tr("Local Explorer"),
                         tr("\"%1\" could not be sent to the printer.").arg(path));
  }
}

// Example: a volume node for /media/disk navigates to /media through the file system, while a
// subfolder node just selects its parent node.
void TLocalExplorerForm::UpOneLevel() {
  const QModelIndex current = FolderTreeView->currentIndex();
  const QString path = FolderTree->PathOf(current);
  const TLocalFolderNode* node = FolderTree->NodeOf(current);
  // A place at the top (the home folder) goes up in the file system.
  if (!current.parent().isValid() || node->Kind == TLocalFolderNode::nkVolume) {
    if (!path.isEmpty() && !IsDriveRoot(path)) NavigateTo(QFileInfo(path).absolutePath());
    return;
  }
  FolderTreeView->setCurrentIndex(current.parent());
  FolderTreeView->scrollTo(current.parent());
}

// The folder pane makes the target current, creates the folder, then expands the target and opens
// the name editor on the new node. If FindPath misses the new node, no edit starts.
void TLocalExplorerForm::NewFolder() {
  if (ActivePane == apFolders) {
    const QModelIndex target = CommandTarget();
    if (target != FolderTreeView->currentIndex()) FolderTreeView->setCurrentIndex(target);
    const QString made = TLocalFileOperations::MakeNewFolder(FolderTree->PathOf(target));
    if (made.isEmpty()) {
      ShowErrors({tr("Cannot make a new folder in \"%1\".").arg(FolderTree->PathOf(target))});
      return;
    }
    const QModelIndex child = FolderTree->FindPath(made);
    if (child.isValid()) {
      FolderTreeView->expand(target);
      FolderTreeView->setCurrentIndex(child);
      FolderTreeView->edit(child);
    }
    return;
  }
  // In the files pane, the tree's current node is refreshed, then the list selects the new folder
  // alone and opens its name editor.
  const QString made = TLocalFileOperations::MakeNewFolder(SelectedFolderPath());
  if (made.isEmpty()) {
    ShowErrors({tr("Cannot make a new folder in \"%1\".").arg(SelectedFolderPath())});
    return;
  }
  FolderTree->RefreshNode(FolderTreeView->currentIndex());
  const QModelIndex item = FileList->Model()->index(made);
  if (item.isValid()) {
    FileList->SelectionModel()->select(
        item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FileList->Edit(item);
  }
}

void TLocalExplorerForm::MakeShortcuts() {
  QStringList errors;
  // The folder of each created link is refreshed, and the errors MakeLinks gathered are shown once
  // at the end.
  const QStringList made = TLocalFileOperations::MakeLinks(TargetPaths(), errors);
  for (const QString& link : made) RefreshFolderOf(link);
  ShowErrors(errors);
}

// The count is formatted for the locale, so 1234 items reads as 1,234 in English.
bool TLocalExplorerForm::AskDeletePermanently(const QStringList& paths, const QString& reason) {
  // Nothing leaves the disk for good without its own question; No is the default.
  const QString text =
      paths.size() == 1 ? tr("\"%1\" cannot be moved to the trash: %2.\n\nDelete it permanently? "
                             "It cannot be restored.")
                              .arg(QFileInfo(paths.first()).fileName(), reason)
                        : tr("%1 items cannot be moved to the trash: %2.\n\nDelete them "
                             "permanently? They cannot be restored.")
                              .arg(QLocale().toString(qint64(paths.size())), reason);
  return QMessageBox::warning(this, tr("Delete Permanently"), text,
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes;
}

void TLocalExplorerForm::DeleteItems() {
  const QStringList paths = TargetPaths();
  if (paths.isEmpty()) return;
  const QString question = paths.size() == 1
                               ? tr("Are you sure you want to move \"%1\" to the trash?")
                                     .arg(QFileInfo(paths.first()).fileName())
                               : tr("Are you sure you want to move these %1 items to the trash?")
                                     .arg(QLocale().toString(qint64(paths.size())));
  if (QMessageBox::question(this, tr("Confirm Delete"), question,
                            QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::Yes) != QMessageBox::Yes) {
    return;
  }
  // Computed before anything is removed, while the target index still refers to the node being
  // deleted.
  const bool selectedGoes =
      ActivePane == apFolders && CommandTarget() == FolderTreeView->currentIndex();
  const QString parentPath = QFileInfo(paths.first()).absolutePath();
  QStringList errors;
  QStringList untrashable;
  QString reason;
  // Items the trash refuses come back in untrashable with one reason, and only a Yes to the second
  // question deletes them for good.
  TLocalFileOperations::MoveToTrash(paths, errors, untrashable, reason);
  if (!untrashable.isEmpty() && AskDeletePermanently(untrashable, reason)) {
    TLocalFileOperations::DeletePermanently(untrashable, errors);
  }
  // Only when the first path is really gone, a link included, does the tree move to its parent
  // folder.
  if (selectedGoes && !QFileInfo(paths.first()).exists() && !QFileInfo(paths.first()).isSymLink()) {
    NavigateTo(parentPath);
  }
  for (const QString& path : paths) RefreshFolderOf(path);
  ShowErrors(errors);
}

void TLocalExplorerForm::RenameItem() {
  if (ActivePane == apFolders) {
    FolderTreeView->edit(CommandTarget());
  } else if (ActivePane == apFiles) {
    const QModelIndexList selected = FileList->SelectedItems();
    if (!selected.isEmpty()) FileList->Edit(selected.first());
  }
}

// Ask edits the text in place, and a cancel leaves the filter as it was. The title then shows the
// folder taken from the title's tooltip and the filter read back from the list.
void TLocalExplorerForm::Filtering() {
  QString text = FileList->Filter();
  if (!TInputForm::Ask(this, tr("Filtering"), tr("Filter:"), text)) return;
  FileList->SetFilter(text);
  const QString shown = FileTitle->toolTip();
  FileTitle->setText(tr("  Files [%1][%2]").arg(shown, FileList->Filter()));
}

void TLocalExplorerForm::ShowProperties() {
  QStringList paths = TargetPaths();
  if (paths.isEmpty() && ActivePane == apFiles) paths << SelectedFolderPath();
  if (paths.isEmpty()) return;
  TLocalPropertiesForm form(paths, this);
  form.exec();
}

// UpdateActions runs first so the menu's items are enabled for the current selection. ContextPoint
// is in form coordinates and is mapped to the screen.
void TLocalExplorerForm::ShowContextMenu() {
  Actions->UpdateActions();
  Commands->ContextMenu->exec(mapToGlobal(ContextPoint));
}

void TLocalExplorerForm::OpenWith() {
  const QStringList paths = TargetPaths();
  if (paths.isEmpty()) return;
  QString program;
  if (!TInputForm::Ask(this, tr("Open With"), tr("Program:"), program)) {
    return;
  }
  // splitCommand honours quotes. For gimp -n, the program is gimp and the arguments become -n and
  // the first target path. Other paths are not passed, and the working folder is that item's
  // folder.
  QStringList arguments = QProcess::splitCommand(program);
  if (arguments.isEmpty()) return;
  const QString executable = arguments.takeFirst();
  arguments << paths.first();
  if (!QProcess::startDetached(executable, arguments, QFileInfo(paths.first()).absolutePath())) {
    ShowErrors({tr("Cannot start \"%1\".").arg(executable)});
  }
}

// In an open name editor, the text is cut or copied; otherwise the paths go on the clipboard. A
// cut marks the same paths in both delegates, a copy clears the marks, and both viewports repaint.
void TLocalExplorerForm::CutOrCopy(bool cut) {
  if ((ActivePane == apFolders && TreeEditing()) || (ActivePane == apFiles && ListEditing())) {
    if (QLineEdit* edit = EditField()) cut ? edit->cut() : edit->copy();
    return;
  }
  const QStringList paths = TargetPaths();
  if (paths.isEmpty()) return;
  QApplication::clipboard()->setMimeData(TLocalClipboard::MakeData(paths, cut));
  const QSet<QString> marked = cut ? QSet<QString>(paths.begin(), paths.end()) : QSet<QString>();
  FileList->Delegate()->SetCutPaths(marked);
  m_treeDelegate->SetCutPaths(marked);
  FileList->View()->viewport()->update();
  FolderTreeView->viewport()->update();
}

void TLocalExplorerForm::Paste() {
  if (TreeEditing() || ListEditing()) {
    if (QLineEdit* edit = EditField()) edit->paste();
    return;
  }
  const QString folder = PasteFolder();
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // File drops are copied or moved with the progress hooks. After a move the source folders
  // refresh too, and the new items are selected when the target is the folder the list shows.
  if (TLocalClipboard::HasFileDrop(data)) {
    const TLocalClipboard::TFiles files = TLocalClipboard::ReadData(data);
    QStringList errors;
    const QStringList made = TLocalFileOperations::CopyInto(
        files.Paths, folder, files.Cut, errors, TLocalCopyProgress::For(this, files.Cut));
    if (files.Cut) {
      // Moved: the file managers empty the clipboard, so a second paste copies nothing.
      QApplication::clipboard()->clear();
      FileList->Delegate()->SetCutPaths({});
      m_treeDelegate->SetCutPaths({});
      for (const QString& path : files.Paths) RefreshFolderOf(path);
    }
    RefreshFolder(folder);
    // QDir comparison treats differently written paths to the same folder as equal.
    if (ActivePane == apFiles && QDir(folder) == QDir(FileList->Folder())) {
      FileList->SelectPaths(made);
    }
    ShowErrors(errors);
    return;
  }
  // Otherwise only the program's own format is tried; QueueDroppedItems returning false means
  // those remote items could not be queued.
  if (HasOwnClipboardFormat(data) && !QueueDroppedItems(data, folder)) {
    // Copied in another running copy of the program, or by a window since closed.
    ShowErrors({tr("The remote items on the clipboard are not available any more.")});
  }
}

void TLocalExplorerForm::SelectAll() {
  // Taking focus off an open name editor first lets it close before selectAll changes the rows.
  if (ListEditing()) FolderTreeView->setFocus();
  FileList->View()->selectAll();
  FileList->View()->setFocus();
}

void TLocalExplorerForm::InvertSelection() {
  QItemSelection all;
  const QModelIndexList items = FileList->Items();
  // Selecting every row with Toggle flips each one: selected rows drop out and the rest join.
  for (const QModelIndex& item : items) all.select(item, item);
  FileList->SelectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
  FileList->View()->setFocus();
}

void TLocalExplorerForm::SetViewStyle(int style) {
  // The icon follows the style the list reports back, not the requested number.
  FileList->SetViewStyle(style);
  Commands->ShowViewStyle(FileList->ViewStyle());
}

void TLocalExplorerForm::Arrange(int column) {
  // The icons follow the sort column the list reports back, whose sign gives the direction.
  FileList->SortBy(column);
  Commands->ShowSortColumn(FileList->SortColumn());
}

void TLocalExplorerForm::Refresh() {
  FolderTree->RefreshAll();
  FileList->Refresh();
  FillComplete();
}

void TLocalExplorerForm::FindFiles() {
  // The folder is both the search program's argument and its working folder; with none selected,
  // the home folder is used.
  const QString folder = SelectedFolderPath().isEmpty() ? QDir::homePath() : SelectedFolderPath();
  if (!QProcess::startDetached(m_findProgram, {folder}, folder)) {
    ShowErrors({tr("Cannot start \"%1\".").arg(m_findProgram)});
  }
}

void TLocalExplorerForm::RefreshFolder(const QString& folder) {
  const QModelIndex node = FolderTree->FindPath(folder);
  // Folders that FindPath does not find are left alone.
  if (node.isValid()) FolderTree->RefreshNode(node);
}

void TLocalExplorerForm::RefreshFolderOf(const QString& path) {
  // Refreshes the folder that contains path, for example /home/u for /home/u/a.txt.
  RefreshFolder(QFileInfo(path).absolutePath());
}
