#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include "../UiTestHelpers.h"
#include "LocalExplorerFixture.h"
#include "core/settings/RegistryKey.h"
#include "core/settings/RegistryPaths.h"
#include "ui/local/LocalExpActions.h"
#include "ui/local/LocalFolderGonePanel.h"
#include "ui/local/LocalPropertiesForm.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/InputForm.h"
#include "ui/widgets/LocalExplorerLink.h"
#include "ui/widgets/PaneTitleBar.h"

namespace {

class LocalExplorerFormTest : public LocalExplorerFixture {
 protected:
  void MakeFiles() {
    Write(At("a.txt"), 600 * 1024);
    Write(At("b.log"), 700 * 1024);
    ASSERT_TRUE(QDir().mkpath(At("sub")));
  }
  QString Trashed(const QString& name) const {
    return temp->filePath(QStringLiteral("data/Trash/files/") + name);
  }
  QStringList RowNames() const {
    QStringList names;
    for (const QModelIndex& item : form->FileList->Items()) {
      names << form->FileList->Model()->fileName(item);
    }
    return names;
  }
};

TEST_F(LocalExplorerFormTest, BrowsesAFolderWithTitlesStatusTextsAndTheCurrentFolder) {
  MakeFiles();
  OpenAt(root);
  EXPECT_EQ(form->FolderTitle->text(), QStringLiteral("  Folders [root]"));
  EXPECT_EQ(form->FolderTitle->toolTip(), root);
  EXPECT_EQ(form->FileTitle->text(), QStringLiteral("  Files [%1][*.*]").arg(root));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Local Explorer [%1]").arg(root));
  EXPECT_EQ(form->StatusPanel1->text(), QStringLiteral("1 folder, 2 files, 1.3 MB"));
  EXPECT_TRUE(form->StatusPanel2->text().endsWith(QStringLiteral(" Free")))
      << form->StatusPanel2->text().toStdString();
  EXPECT_TRUE(form->StatusPanel3->text().isEmpty());

  SelectFiles({"a.txt"});
  EXPECT_EQ(form->StatusPanel3->text(), QStringLiteral("0 folders, 1 file selected, 600.0 KB"));
  SelectFiles({"a.txt", "b.log", "sub"});
  EXPECT_EQ(form->StatusPanel3->text(), QStringLiteral("1 folder, 2 files selected, 1.3 MB"));
  form->FileList->SelectionModel()->clear();
  EXPECT_TRUE(form->StatusPanel3->text().isEmpty());
  EXPECT_EQ(form->SelectedFileCount, 0);

  // The tree shows the folder below; a double click on its list item enters it.
  const QModelIndex node = form->FolderTreeView->currentIndex();
  EXPECT_EQ(form->FolderTree->rowCount(node), 1);
  EXPECT_EQ(form->FolderTree->data(form->FolderTree->index(0, 0, node)).toString(), "sub");
  // A folder made by another program shows up in the tree and the list by itself.
  ASSERT_TRUE(QDir().mkdir(At("made-outside")));
  QTRY_COMPARE_WITH_TIMEOUT(form->FolderTree->rowCount(node), 2, kWait);
  QTRY_COMPARE_WITH_TIMEOUT(form->StatusPanel1->text(),
                            QStringLiteral("2 folders, 2 files, 1.3 MB"), kWait);
  Q_EMIT form->FileList->ItemActivated(form->FileList->ItemOfPath(At("sub")));
  EXPECT_EQ(form->SelectedFolderPath(), At("sub"));
  QTRY_COMPARE_WITH_TIMEOUT(form->StatusPanel1->text(),
                            QStringLiteral("0 folders, 0 files, 0.0 KB"), kWait);
  ASSERT_TRUE(Run(form->Commands->FileUpOneLevelAction));
  EXPECT_EQ(form->SelectedFolderPath(), root);

  // The computer is no file-system folder: no status, no New Folder in the file pane.
  form->FolderTreeView->setCurrentIndex(form->FolderTree->ComputerIndex());
  FocusFiles();
  EXPECT_TRUE(form->StatusPanel1->text().isEmpty());
  EXPECT_TRUE(form->StatusPanel2->text().isEmpty());
  EXPECT_FALSE(Enabled(form->Commands->FileNewFolderAction));
  EXPECT_EQ(form->FolderTitle->text(), QStringLiteral("  Folders [Computer]"));
}

TEST_F(LocalExplorerFormTest, AFolderDeletedOutsideIsShownGoneAndNothingMovesUntilTheUserAsks) {
  Write(At("a/b/c/file.txt"), 10);
  ASSERT_TRUE(QDir().mkpath(At("a/b/c/inner")));
  ASSERT_TRUE(QDir().mkpath(At("a/b2")));
  ASSERT_TRUE(QDir().mkpath(At("a/a1")));
  OpenAt(At("a/b/c"));
  form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
  FocusFiles();
  const QModelIndex aNode = TreeNode(At("a"));
  ASSERT_EQ(form->FolderTree->rowCount(aNode), 3);

  // Another program deletes b, with the shown folder c in it.
  ASSERT_TRUE(QDir(At("a/b")).removeRecursively());
  QTRY_VERIFY_WITH_TIMEOUT(form->FolderGone->isVisible(), kWait);
  // The window stays where it was: never a sibling, where the next download would land.
  EXPECT_EQ(form->SelectedFolderPath(), At("a/b/c"));
  EXPECT_FALSE(form->FileList->isVisible());
  EXPECT_TRUE(form->FolderGone->Message()->text().contains(At("a/b/c")));
  EXPECT_EQ(form->FolderGone->Parent(), At("a"));
  EXPECT_EQ(form->FolderGone->GoButton()->text(), QStringLiteral("&Go to %1").arg(At("a")));
  EXPECT_TRUE(form->StatusPanel1->text().isEmpty());
  EXPECT_FALSE(Enabled(form->Commands->FileNewFolderAction));
  // The gone folders keep their nodes, marked, and no longer take drops or edits.
  const QModelIndex gone = form->FolderTreeView->currentIndex();
  EXPECT_EQ(form->FolderTree->PathOf(gone), At("a/b/c"));
  EXPECT_TRUE(form->FolderTree->data(gone, Qt::FontRole).value<QFont>().strikeOut());
  EXPECT_FALSE(form->FolderTree->flags(gone.parent()).testFlag(Qt::ItemIsDropEnabled));
  // Nothing that was inside stays in the tree.
  EXPECT_EQ(form->FolderTree->rowCount(gone), 0);
  EXPECT_FALSE(form->FolderTree->hasChildren(gone));
  EXPECT_EQ(form->FolderTree->rowCount(aNode), 3);
  // The file list had the focus: the offer takes it, so the keyboard reaches it.
  EXPECT_EQ(QApplication::focusWidget(), form->FolderGone->GoButton());

  // Made again by the other program: the list comes back by itself.
  Write(At("a/b/c/again.txt"), 3);
  QTRY_VERIFY_WITH_TIMEOUT(!form->FolderGone->isVisible(), kWait);
  EXPECT_TRUE(form->FileList->isVisible());
  EXPECT_FALSE(form->FolderTree->data(form->FolderTreeView->currentIndex(), Qt::FontRole)
                   .value<QFont>()
                   .strikeOut());
  WaitFilled();
  EXPECT_EQ(form->StatusPanel1->text(), QStringLiteral("0 folders, 1 file, 0.0 KB"));
  EXPECT_EQ(form->FolderTree->rowCount(form->FolderTreeView->currentIndex()), 0);

  // Gone again; the user takes the offer from the keyboard.
  FocusFiles();
  ASSERT_TRUE(QDir(At("a/b")).removeRecursively());
  QTRY_VERIFY_WITH_TIMEOUT(form->FolderGone->isVisible(), kWait);
  QWidget* focused = QApplication::focusWidget();
  ASSERT_EQ(focused, form->FolderGone->GoButton());
  QTest::keyClick(focused, Qt::Key_Space);
  EXPECT_EQ(form->SelectedFolderPath(), At("a"));
  EXPECT_TRUE(form->FileList->isVisible());
  EXPECT_FALSE(form->FolderGone->isVisible());
  // Left behind, the gone nodes go.
  QTRY_COMPARE_WITH_TIMEOUT(form->FolderTree->rowCount(TreeNode(At("a"))), 2, kWait);
  WaitFilled();
  EXPECT_EQ(form->StatusPanel1->text(), QStringLiteral("2 folders, 0 files, 0.0 KB"));
}

TEST_F(LocalExplorerFormTest, SizesAbove4GiBAddUpIn64Bits) {
  Write(At("big/three.iso"), qint64(3) << 30);
  Write(At("big/two.iso"), qint64(2) << 30);
  OpenAt(At("big"));
  EXPECT_EQ(form->StatusPanel1->text(), QStringLiteral("0 folders, 2 files, 5120.0 MB"));
  form->FileList->SelectPaths({At("big/three.iso"), At("big/two.iso")});
  EXPECT_EQ(form->SelectedBytes, qint64(5) << 30);
  EXPECT_EQ(form->StatusPanel3->text(), QStringLiteral("0 folders, 2 files selected, 5120.0 MB"));
}

// A file the queue finished in the shown folder grew after it was listed: the queue's word
// that the folder changed makes the list read it again, sizes included.
TEST_F(LocalExplorerFormTest, AFolderTheQueueChangedIsReadAgain) {
  Write(At("down/a.bin"), 0);
  OpenAt(At("down"));
  EXPECT_EQ(form->StatusPanel1->text(), QStringLiteral("0 folders, 1 file, 0.0 KB"));
  QFile grown(At("down/a.bin"));
  ASSERT_TRUE(grown.open(QIODevice::Append));
  ASSERT_EQ(grown.write(QByteArray(4096, 'x')), 4096);
  grown.close();
  LocalExplorerLink().LocalFolderChanged(At("down") + QLatin1Char('/'));
  QTRY_COMPARE_WITH_TIMEOUT(form->StatusPanel1->text(), QStringLiteral("0 folders, 1 file, 4.0 KB"),
                            kWait);
}

TEST_F(LocalExplorerFormTest, FilterSortOrdersWithTheirMarkAndViewStyles) {
  Write(At("small.txt"), 10);
  Write(At("large.txt"), 5000);
  Write(At("middle.log"), 700);
  ASSERT_TRUE(QDir().mkpath(At("folder")));
  OpenAt(root);

  // Filtering through its dialog; folders always show.
  WhenModal<TInputForm>([](TInputForm* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Filtering"));
    EXPECT_EQ(dialog->InputEdit->text(), QStringLiteral("*.*"));
    dialog->InputEdit->setText(QStringLiteral(" *.TXT "));
    dialog->accept();
  });
  ASSERT_TRUE(Run(form->Commands->FileFilteringAction));
  EXPECT_EQ(form->FileTitle->text(), QStringLiteral("  Files [%1][*.TXT]").arg(root));
  QTRY_COMPARE_WITH_TIMEOUT(RowNames().size(), 3, kWait);
  EXPECT_FALSE(RowNames().contains("middle.log"));
  QTRY_COMPARE_WITH_TIMEOUT(form->StatusPanel1->text(), QStringLiteral("1 folder, 2 files, 4.9 KB"),
                            kWait);
  form->FileList->SetFilter(QStringLiteral("*.*"));
  QTRY_COMPARE_WITH_TIMEOUT(RowNames().size(), 4, kWait);

  // By size twice: ascending, then descending; the command stays checked, its icon turns.
  QAction* bySize = form->Commands->ViewArrangeIconsbySizeAction;
  ASSERT_TRUE(Run(bySize));
  EXPECT_EQ(form->FileList->SortColumn(), 2);
  form->Actions->UpdateActions();
  EXPECT_TRUE(bySize->isChecked());
  EXPECT_FALSE(form->Commands->ViewArrangeIconsbyNameAction->isChecked());
  QTRY_COMPARE_WITH_TIMEOUT(RowNames(),
                            (QStringList{"folder", "small.txt", "middle.log", "large.txt"}), kWait);
  const QIcon ascending = bySize->icon();
  ASSERT_TRUE(Run(bySize));
  EXPECT_EQ(form->FileList->SortColumn(), -2);
  form->Actions->UpdateActions();
  EXPECT_TRUE(bySize->isChecked());
  EXPECT_NE(bySize->icon().cacheKey(), ascending.cacheKey());
  QTRY_VERIFY_WITH_TIMEOUT(RowNames().indexOf("large.txt") < RowNames().indexOf("small.txt"),
                           kWait);
  // A header click on another column starts it ascending, with the header's mark.
  ASSERT_TRUE(Run(form->Commands->ViewDetailsAction));
  EXPECT_EQ(form->FileList->ViewStyle(), 3);
  EXPECT_EQ(form->FileList->View(), form->FileList->DetailsView());
  Q_EMIT form->FileList->DetailsView()->header()->sectionClicked(0);
  EXPECT_EQ(form->FileList->SortColumn(), 1);
  EXPECT_EQ(form->FileList->DetailsView()->header()->sortIndicatorSection(), 0);
  EXPECT_EQ(form->FileList->DetailsView()->header()->sortIndicatorOrder(), Qt::AscendingOrder);
  Q_EMIT form->FileList->DetailsView()->header()->sectionClicked(0);
  EXPECT_EQ(form->FileList->SortColumn(), -1);
  EXPECT_EQ(form->FileList->DetailsView()->header()->sortIndicatorOrder(), Qt::DescendingOrder);

  // The style button cycles, wrapping after details; the style commands are checked.
  ASSERT_TRUE(Run(form->Commands->ViewToolbarButtonAction));
  EXPECT_EQ(form->FileList->ViewStyle(), 0);
  EXPECT_EQ(form->FileList->IconView()->viewMode(), QListView::IconMode);
  form->Actions->UpdateActions();
  EXPECT_TRUE(form->Commands->ViewLargeIconsAction->isChecked());
  EXPECT_FALSE(form->Commands->ViewDetailsAction->isChecked());
  ASSERT_TRUE(Run(form->Commands->ViewSmallIconsAction));
  EXPECT_EQ(form->FileList->IconView()->flow(), QListView::LeftToRight);
  ASSERT_TRUE(Run(form->Commands->ViewListAction));
  EXPECT_EQ(form->FileList->IconView()->flow(), QListView::TopToBottom);
}

TEST_F(LocalExplorerFormTest, ARightPressedNodeIsTheTargetUntilTheFocusLeaves) {
  ASSERT_TRUE(QDir().mkpath(At("keep")));
  ASSERT_TRUE(QDir().mkpath(At("victim")));
  OpenAt(root);
  form->activateWindow();
  QTreeView* tree = form->FolderTreeView;
  tree->expand(tree->currentIndex());
  const QModelIndex victim = TreeNode(At("victim"));
  ASSERT_TRUE(victim.isValid());
  QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualRect(victim).center());
  EXPECT_EQ(form->CommandTarget(), victim);
  EXPECT_EQ(form->SelectedFolderPath(), root);  // the selection stays
  EXPECT_EQ(form->ActivePane, TLocalExplorerForm::apFolders);

  // Delete acts on the highlighted node, not on the selected one.
  TMessageBoxSpy box;
  box.AnswerNext(QMessageBox::Yes);
  ASSERT_TRUE(Run(form->Commands->FileDeleteAction));
  EXPECT_EQ(box.Caption, QStringLiteral("Confirm Delete"));
  EXPECT_EQ(box.Text, QStringLiteral("Are you sure you want to move \"victim\" to the trash?"));
  EXPECT_FALSE(QFileInfo::exists(At("victim")));
  EXPECT_TRUE(QFileInfo(Trashed("victim")).isDir());
  EXPECT_TRUE(QFileInfo::exists(At("keep")));
  EXPECT_EQ(form->SelectedFolderPath(), root);
  EXPECT_FALSE(TreeNode(At("victim")).isValid());

  // A right press on the selected node removes the highlight; so does losing the focus.
  const QModelIndex keep = TreeNode(At("keep"));
  QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualRect(keep).center());
  EXPECT_EQ(form->CommandTarget(), keep);
  QTest::mouseClick(tree->viewport(), Qt::RightButton, {},
                    tree->visualRect(tree->currentIndex()).center());
  EXPECT_EQ(form->CommandTarget(), tree->currentIndex());
  QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualRect(keep).center());
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(tree, &out);
  EXPECT_EQ(form->CommandTarget(), tree->currentIndex());

  // Deleting the selected folder itself leaves the tree on the folder that held it.
  tree->setCurrentIndex(keep);
  FocusFolders();
  box.AnswerNext(QMessageBox::Yes);
  ASSERT_TRUE(Run(form->Commands->FileDeleteAction));
  EXPECT_FALSE(QFileInfo::exists(At("keep")));
  EXPECT_EQ(form->SelectedFolderPath(), root);
}

TEST_F(LocalExplorerFormTest, DeleteMovesToTheTrashOnlyAfterConfirmation) {
  MakeFiles();
  OpenAt(root);
  FocusFiles();
  SelectFiles({"a.txt", "b.log"});
  TMessageBoxSpy box;
  box.AnswerNext(QMessageBox::No);
  ASSERT_TRUE(Run(form->Commands->FileDeleteAction));
  EXPECT_EQ(box.Text, QStringLiteral("Are you sure you want to move these 2 items to the trash?"));
  EXPECT_TRUE(QFileInfo::exists(At("a.txt")));
  box.AnswerNext(QMessageBox::Yes);
  ASSERT_TRUE(Run(form->Commands->FileDeleteAction));
  EXPECT_FALSE(QFileInfo::exists(At("a.txt")));
  EXPECT_FALSE(QFileInfo::exists(At("b.log")));
  EXPECT_EQ(QFileInfo(Trashed("a.txt")).size(), 600 * 1024);
  EXPECT_TRUE(QFileInfo::exists(Trashed("b.log")));
  QTRY_COMPARE_WITH_TIMEOUT(form->StatusPanel1->text(), QStringLiteral("1 folder, 0 files, 0.0 KB"),
                            kWait);
  // What was selected went with the files.
  EXPECT_EQ(form->StatusPanel3->text(), QString());
}

TEST_F(LocalExplorerFormTest, NewFolderAndRenameInBothPanes) {
  MakeFiles();
  OpenAt(root);
  FocusFiles();
  ASSERT_TRUE(Run(form->Commands->FileNewFolderAction));
  EXPECT_TRUE(QFileInfo(At("New Folder")).isDir());
  QTRY_COMPARE_WITH_TIMEOUT(form->StatusPanel1->text(),
                            QStringLiteral("2 folders, 2 files, 1.3 MB"), kWait);
  QAbstractItemView* view = form->FileList->View();
  auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(form->FileList->IsEditing());
  editor->setText(QStringLiteral("Reports"));
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(At("Reports")).isDir(), kWait);
  EXPECT_FALSE(QFileInfo::exists(At("New Folder")));
  // A second new folder takes a free name.
  ASSERT_TRUE(QDir().mkpath(At("New Folder")));
  ASSERT_TRUE(Run(form->Commands->FileNewFolderAction));
  EXPECT_TRUE(QFileInfo(At("New Folder (2)")).isDir());
  QTest::keyClick(view->indexWidget(view->currentIndex()), Qt::Key_Escape);

  SelectFiles({"a.txt"});
  ASSERT_TRUE(Run(form->Commands->FileRenameAction));
  editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("renamed.txt"));
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(At("renamed.txt")), kWait);
  EXPECT_FALSE(QFileInfo::exists(At("a.txt")));
  SelectFiles({"renamed.txt", "b.log"});
  EXPECT_FALSE(Enabled(form->Commands->FileRenameAction));  // one item only

  // In the tree: the new folder goes under the target node and is renamed in place.
  FocusFolders();
  ASSERT_TRUE(Run(form->Commands->FileNewFolderAction));
  QTreeView* tree = form->FolderTreeView;
  editor = qobject_cast<QLineEdit*>(tree->indexWidget(tree->currentIndex()));
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("Made in Tree"));
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(At("Made in Tree")).isDir(), kWait);
  EXPECT_EQ(form->FolderTree->data(tree->currentIndex()).toString(),
            QStringLiteral("Made in Tree"));
  EXPECT_EQ(form->SelectedFolderPath(), At("Made in Tree"));
  // A name with a slash is refused with a message; nothing changes on disk.
  TMessageBoxSpy box;
  box.AnswerNext(QMessageBox::Ok);
  EXPECT_FALSE(form->FolderTree->setData(tree->currentIndex(), QStringLiteral("a/b")));
  QTRY_COMPARE_WITH_TIMEOUT(box.Count, 1, kWait);
  EXPECT_TRUE(QFileInfo(At("Made in Tree")).isDir());
}

TEST_F(LocalExplorerFormTest, EnableRulesFollowThePaneAndTheSelection) {
  MakeFiles();
  OpenAt(root);
  auto* c = form->Commands;
  // No active pane (as before any pane had the focus): the pane commands are off.
  form->ActivePane = TLocalExplorerForm::apNone;
  EXPECT_FALSE(Enabled(c->FileDeleteAction));
  EXPECT_FALSE(Enabled(c->FileOpenAction));
  EXPECT_TRUE(Enabled(c->FileUpOneLevelAction));
  EXPECT_TRUE(Enabled(c->FileFilteringAction));
  EXPECT_TRUE(Enabled(c->ViewRefreshAction));
  EXPECT_FALSE(Enabled(c->ToolNetDriveConnectAction));
  EXPECT_FALSE(c->ToolNetDriveConnectAction->statusTip().isEmpty());

  FocusFiles();
  EXPECT_FALSE(Enabled(c->FileOpenAction));
  EXPECT_FALSE(Enabled(c->FileDeleteAction));
  EXPECT_TRUE(Enabled(c->FilePropertiesAction));  // of the folder itself
  EXPECT_TRUE(Enabled(c->FileNewFolderAction));
  SelectFiles({"a.txt"});
  EXPECT_TRUE(Enabled(c->FileOpenAction));
  EXPECT_TRUE(Enabled(c->FilePrintAction));
  EXPECT_TRUE(Enabled(c->FileDeleteAction));
  EXPECT_TRUE(Enabled(c->FileShortcutAction));
  EXPECT_TRUE(Enabled(c->FileContextMenuAction));
  SelectFiles({"sub"});
  EXPECT_TRUE(Enabled(c->FileOpenAction));
  EXPECT_FALSE(Enabled(c->FilePrintAction));  // a folder
  SelectFiles({"sub", "a.txt"});
  EXPECT_FALSE(Enabled(c->FileOpenAction));
  EXPECT_TRUE(Enabled(c->EditCopyAction));

  // Open starts the desktop's program for a file and enters a folder.
  QStringList started;
  TLocalExplorerForm::SetFileStarter([&](const QString& verb, const QString& path) {
    started << verb + ' ' + path;
    return true;
  });
  SelectFiles({"a.txt"});
  ASSERT_TRUE(Run(c->FileOpenAction));
  ASSERT_TRUE(Run(c->FilePrintAction));
  EXPECT_EQ(started, (QStringList{"open " + At("a.txt"), "print " + At("a.txt")}));
  SelectFiles({"sub"});
  ASSERT_TRUE(Run(c->FileOpenAction));
  EXPECT_EQ(form->SelectedFolderPath(), At("sub"));

  // The folder pane: the File System root can be neither deleted nor renamed.
  form->FolderTreeView->setCurrentIndex(form->FolderTree->FileSystemIndex());
  FocusFolders();
  EXPECT_FALSE(Enabled(c->FileDeleteAction));
  EXPECT_FALSE(Enabled(c->FileRenameAction));
  EXPECT_TRUE(Enabled(c->FileContextMenuAction));
  EXPECT_FALSE(Enabled(c->FileOpenAction));
  ASSERT_TRUE(form->NavigateTo(At("sub")));
  EXPECT_TRUE(Enabled(c->FileDeleteAction));
  EXPECT_TRUE(Enabled(c->FileRenameAction));
  EXPECT_TRUE(Enabled(c->FileNewFolderAction));
}

TEST_F(LocalExplorerFormTest, ShortcutsMakeSymbolicLinksAndPropertiesShowTheItem) {
  MakeFiles();
  OpenAt(root);
  FocusFiles();
  SelectFiles({"a.txt"});
  ASSERT_TRUE(Run(form->Commands->FileShortcutAction));
  const QFileInfo link(At("Link to a.txt"));
  ASSERT_TRUE(link.isSymLink());
  EXPECT_EQ(link.symLinkTarget(), At("a.txt"));

  WhenModal<QDialog>([folder = root](QDialog* dialog) {
    auto* properties = qobject_cast<TLocalPropertiesForm*>(dialog);
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->windowTitle(), QStringLiteral("a.txt Properties"));
    EXPECT_TRUE(properties->Value(QStringLiteral("Size")).startsWith(QStringLiteral("600.0 KB")));
    EXPECT_EQ(properties->Value(QStringLiteral("Location")), folder);
    dialog->accept();
  });
  ASSERT_TRUE(Run(form->Commands->FilePropertiesAction));
}

TEST_F(LocalExplorerFormTest, StoredStateRoundTripsThroughTheRegistryFile) {
  MakeFiles();
  OpenAt(At("sub"));
  ASSERT_TRUE(Run(form->Commands->ViewArrangeIconsbyDateAction));
  ASSERT_TRUE(Run(form->Commands->ViewArrangeIconsbyDateAction));
  ASSERT_TRUE(Run(form->Commands->ViewDetailsAction));
  form->Splitter->setSizes({140, 300});
  const int paneWidth = form->FolderPanel->width();
  form.reset();

  RegistryKey key(*store);
  ASSERT_TRUE(key.OpenKey(RegistryPaths::LocalExplorerKey(), false));
  QString folder;
  qint32 sortColumn = 0;
  qint32 style = 0;
  qint32 width = 0;
  EXPECT_TRUE(key.ReadString(QStringLiteral("FolderPath"), folder));
  EXPECT_TRUE(key.ReadInteger(QStringLiteral("SortColumn"), sortColumn));
  EXPECT_TRUE(key.ReadInteger(QStringLiteral("ViewStyle"), style));
  EXPECT_TRUE(key.ReadInteger(QStringLiteral("FolderTreePanelWidth"), width));
  EXPECT_TRUE(key.ValueExists(QStringLiteral("Width")));
  key.CloseKey();
  EXPECT_EQ(folder, At("sub"));
  EXPECT_EQ(sortColumn, -4);
  EXPECT_EQ(style, 3);
  EXPECT_EQ(width, paneWidth);

  Open();
  EXPECT_EQ(form->SelectedFolderPath(), At("sub"));
  EXPECT_EQ(form->FileList->SortColumn(), -4);
  EXPECT_EQ(form->FileList->ViewStyle(), 3);
  form.reset();

  // A stored folder that has gone: the process's current folder instead.
  RegistryKey writer(*store);
  ASSERT_TRUE(writer.OpenKey(RegistryPaths::LocalExplorerKey(), false));
  writer.WriteString(QStringLiteral("FolderPath"), At("gone"));
  writer.WriteString(QStringLiteral("SortColumn"), QStringLiteral("not a number"));
  writer.CloseKey();
  QDir::setCurrent(root);
  Open();
  EXPECT_EQ(form->SelectedFolderPath(), root);
  EXPECT_EQ(form->FileList->SortColumn(), 1);
}

TEST_F(LocalExplorerFormTest, FirstStartShowsTheHomeFolderAndPaneTitlesFollowTheFocus) {
  Open();
  EXPECT_EQ(form->SelectedFolderPath(), QDir::homePath());
  EXPECT_EQ(form->ActivePane, TLocalExplorerForm::apNone);
  FocusFolders();
  EXPECT_EQ(form->ActivePane, TLocalExplorerForm::apFolders);
  const TColor folderActive = form->FolderTitle->BarColor();
  FocusFiles();
  EXPECT_EQ(form->ActivePane, TLocalExplorerForm::apFiles);
  EXPECT_EQ(form->FileTitle->BarColor(), folderActive);
  EXPECT_NE(form->FolderTitle->BarColor(), folderActive);
}

}  // namespace

namespace {

class LocalExplorerInputTest : public LocalExplorerFormTest {};

TEST_F(LocalExplorerInputTest, MenusKeysPathComboAndTitleBars) {
  MakeFiles();
  OpenAt(root);
  TLocalFileListView* list = form->FileList;
  QAbstractItemView* view = list->View();
  FocusFiles();

  // Pop-ups: items selected or not, and the program's own context menu.
  QString shown;
  auto watch = [&shown] {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, &shown] {
      QWidget* popup = QApplication::activePopupWidget();
      if (popup == nullptr && ++*tries < 400) return;
      timer->stop();
      timer->deleteLater();
      shown = popup != nullptr ? popup->objectName() : QStringLiteral("none");
      if (popup != nullptr) popup->close();
    });
    timer->start();
  };
  SelectFiles({"a.txt"});
  watch();
  Q_EMIT list->ContextMenuRequested(view->viewport()->mapToGlobal(QPoint(10, 10)), true);
  EXPECT_EQ(shown, QStringLiteral("FileListPopupMenu1"));
  watch();
  ASSERT_TRUE(Run(form->Commands->FileContextMenuAction));
  EXPECT_EQ(shown, QStringLiteral("ContextMenu"));
  list->SelectionModel()->clear();
  watch();
  // From the keyboard the point may lie left of or above the window: kept at 0.
  Q_EMIT list->ContextMenuRequested(form->mapToGlobal(QPoint(-30, -40)), false);
  EXPECT_EQ(shown, QStringLiteral("FileListPopupMenu2"));
  EXPECT_EQ(form->ContextPoint, QPoint(0, 0));

  // The menu key in the tree opens the selected node's menu wherever the point lies.
  watch();
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 2000),
                            form->FolderTreeView->viewport()->mapToGlobal(QPoint(5, 2000)));
  QApplication::sendEvent(form->FolderTreeView->viewport(), &menuKey);
  EXPECT_EQ(shown, QStringLiteral("FolderTreePopupMenu"));

  // Keys of the list: Delete asks first, Backspace goes up, Return opens.
  SelectFiles({"b.log"});
  TMessageBoxSpy box;
  box.AnswerNext(QMessageBox::No);
  QTest::keyClick(view, Qt::Key_Delete);
  EXPECT_EQ(box.Count, 1);
  EXPECT_TRUE(QFileInfo::exists(At("b.log")));
  SelectFiles({"sub"});
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(form->SelectedFolderPath(), At("sub"));
  QTest::keyClick(list->View(), Qt::Key_Backspace);
  EXPECT_EQ(form->SelectedFolderPath(), root);

  // The path combo: a typed folder is entered; one that does not exist is reported.
  ASSERT_NO_FATAL_FAILURE(TypePath(At("sub"), true));
  EXPECT_EQ(form->SelectedFolderPath(), At("sub"));
  EXPECT_EQ(form->PathCombo->itemData(1).toString(), root);  // the folders above
  QString warning;
  WhenModal<QMessageBox>([&warning](QMessageBox* shown) {
    warning = shown->text();
    shown->accept();
  });
  ASSERT_NO_FATAL_FAILURE(TypePath(At("nowhere"), true));
  EXPECT_EQ(warning, QStringLiteral("\"%1\" does not exist.").arg(At("nowhere")));
  EXPECT_EQ(form->SelectedFolderPath(), At("sub"));
  Q_EMIT form->PathCombo->activated(1);
  EXPECT_EQ(form->SelectedFolderPath(), root);

  // A double click on the file title bar runs Filtering.
  WhenModal<TInputForm>([](TInputForm* dialog) { dialog->reject(); });
  QTest::mouseDClick(form->FileTitle, Qt::LeftButton);
  EXPECT_EQ(list->Filter(), QStringLiteral("*.*"));

  // Up from the home folder goes to the folder that holds it.
  form->FolderTreeView->setCurrentIndex(form->FolderTree->HomeIndex());
  ASSERT_TRUE(Run(form->Commands->FileUpOneLevelAction));
  EXPECT_EQ(form->SelectedFolderPath(), QFileInfo(QDir::homePath()).absolutePath());
}

TEST_F(LocalExplorerFormTest, ListStylesShowLongNamesWhole) {
  // One long name among short ones: no item may take a short one's width.
  const QStringList names{"b", "c", "d", "e", "f", "a-much-longer-name-than-the-others.txt"};
  for (const QString& name : names) Write(At(name), 1);
  OpenAt(root);
  for (int style : {int(TLocalFileListView::vsSmallIcon), int(TLocalFileListView::vsList)}) {
    SCOPED_TRACE(style);
    form->FileList->SetViewStyle(TLocalFileListView::vsIcon);
    QCoreApplication::processEvents();
    form->FileList->SetViewStyle(style);
    QAbstractItemView* view = form->FileList->View();
    for (const QString& name : names) {
      const QModelIndex item = form->FileList->ItemOfPath(At(name));
      ASSERT_TRUE(item.isValid()) << name.toStdString();
      WAIT_UNTIL(view->visualRect(item).isValid(), kWait);
      EXPECT_GT(view->visualRect(item).width(), view->fontMetrics().horizontalAdvance(name))
          << name.toStdString();
    }
  }
}

// The large icons cut long names: the cut ones, and only those, give their whole name as the
// tool tip. The details columns grow to their contents; a width the user set stays.
TEST_F(LocalExplorerFormTest, CutNamesHaveTheirToolTipAndColumnsFitTheirContents) {
  // Long enough to be cut at any font size the desktop may give.
  const QStringList names{
      "big100k",
      "file with spaces and a long tail, the first one, which goes on for a good while more.txt",
      "file with spaces and a long tail, the second one, which goes on for a good while more.txt"};
  for (const QString& name : names) Write(At(name), 1);
  OpenAt(root);
  form->FileList->SetViewStyle(TLocalFileListView::vsIcon);
  auto* view = qobject_cast<QListView*>(form->FileList->View());
  ASSERT_NE(view, nullptr);
  // The delegate asked for the tool tip over each item, as the view asks it.
  const auto tipOver = [view](const QModelIndex& item) {
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.rect = view->visualRect(item);
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
    if (view->wordWrap()) option.features |= QStyleOptionViewItem::WrapText;
    const QPoint at = option.rect.center();
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QToolTip::hideText();
    const bool shown = view->itemDelegateForIndex(item)->helpEvent(&help, view, option, item);
    return shown ? QToolTip::text() : QString();
  };
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QModelIndex item = form->FileList->ItemOfPath(At(name));
    ASSERT_TRUE(item.isValid());
    WAIT_UNTIL(view->visualRect(item).isValid(), kWait);
    EXPECT_EQ(tipOver(item), name == "big100k" ? QString() : name);
  }

  form->FileList->SetViewStyle(TLocalFileListView::vsReport);
  QTreeView* details = form->FileList->DetailsView();
  const int columns = form->FileList->Model()->columnCount();
  const auto fitted = [&] {
    for (int c = 0; c < columns; ++c) {
      if (details->columnWidth(c) < static_cast<QAbstractItemView*>(details)->sizeHintForColumn(c))
        return false;
    }
    return true;
  };
  WAIT_UNTIL(fitted(), kWait);
  for (int c = 0; c < columns; ++c) {
    EXPECT_GE(details->columnWidth(c), details->header()->sectionSizeHint(c)) << c;
  }
  details->setColumnWidth(2, 30);
  ASSERT_TRUE(QDir().mkpath(At("sub")));
  ASSERT_TRUE(form->NavigateTo(At("sub")));
  WaitFilled();
  ASSERT_TRUE(form->NavigateTo(root));
  WaitFilled();
  EXPECT_EQ(details->columnWidth(2), 30);
}

TEST_F(LocalExplorerFormTest,
       BrowsingNeverMovesTheWorkingFolderAndTypedRelativePathsStartAtTheShownOne) {
  MakeFiles();
  ASSERT_TRUE(QDir().mkpath(At("sub/deeper")));
  OpenAt(root);
  ASSERT_TRUE(form->NavigateTo(At("sub")));
  WaitFilled();
  EXPECT_EQ(QDir::currentPath(), savedCurrent);

  // Typed relative paths are taken from the folder shown, wherever the process was started.
  struct Case {
    const char* typed;
    QString expected;
  } cases[] = {
      {"deeper", At("sub/deeper")},
      {"..", At("sub")},
      {"..", root},
      {"./sub/deeper/../deeper", At("sub/deeper")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_NO_FATAL_FAILURE(TypePath(QString::fromUtf8(c.typed)));
    EXPECT_EQ(form->SelectedFolderPath(), c.expected);
    EXPECT_EQ(QDir::currentPath(), savedCurrent);
  }
}

// Paths typed in the path box and ended with Enter, as a user does: "~" is the home folder, a
// file is selected in its folder, and a path that leads nowhere is said while the window and
// the typed text stay.
TEST_F(LocalExplorerFormTest, TypedPathsGoToFoldersHomeAndFilesAndMissingOnesAreSaid) {
  MakeFiles();
  ASSERT_TRUE(QDir().mkpath(At("sub/deeper")));
  Write(At("sub/deeper/found.txt"), 3);
  Write(At("sub/deeper/other.txt"), 3);
  const QString home = At("home");
  ASSERT_TRUE(QDir().mkpath(home + "/docs"));
  qputenv("HOME", QFile::encodeName(home));
  OpenAt(root);
  FocusFiles();
  EXPECT_EQ(form->Commands->FileGoToPathAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));

  const struct {
    QString Typed;
    QString Folder;
  } folders[] = {
      {At("sub/deeper"), At("sub/deeper")},
      {QStringLiteral("~"), home},
      {QStringLiteral("~/docs/"), home + "/docs"},
      {QStringLiteral("../.."), root},
      {QStringLiteral("sub//deeper/./"), At("sub/deeper")},
  };
  for (const auto& c : folders) {
    SCOPED_TRACE(c.Typed.toStdString());
    ASSERT_NO_FATAL_FAILURE(TypePath(c.Typed));
    EXPECT_EQ(form->SelectedFolderPath(), c.Folder);
    EXPECT_EQ(QApplication::focusWidget(), form->FileList->View());
  }

  // A file: its folder, the file selected and current.
  ASSERT_NO_FATAL_FAILURE(TypePath(At("sub/deeper/found.txt")));
  EXPECT_EQ(form->SelectedFolderPath(), At("sub/deeper"));
  WAIT_UNTIL(form->FileList->SelectedItems().size() == 1, kWait);
  EXPECT_EQ(form->FileList->PathOf(form->FileList->SelectedItems().first()),
            At("sub/deeper/found.txt"));
  EXPECT_EQ(form->FileList->PathOf(form->FileList->View()->currentIndex()),
            At("sub/deeper/found.txt"));
  ASSERT_NO_FATAL_FAILURE(TypePath(QStringLiteral("../../a.txt")));
  EXPECT_EQ(form->SelectedFolderPath(), root);
  WAIT_UNTIL(form->FileList->SelectedItems().size() == 1, kWait);
  EXPECT_EQ(form->FileList->PathOf(form->FileList->SelectedItems().first()), At("a.txt"));

  // Nowhere to go: said, and the window and the typed text stay. "~name" is no home.
  const struct {
    QString Typed;
    QString Message;
  } refused[] = {
      {QStringLiteral("missing/x"), QStringLiteral("\"missing/x\" does not exist.")},
      {QStringLiteral("~nobody"), QStringLiteral("\"~nobody\" does not exist.")},
      {QStringLiteral("/dev/null"), QStringLiteral("\"/dev/null\" is not a folder.")},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.Typed.toStdString());
    QString warning;
    WhenModal<QMessageBox>([&warning](QMessageBox* shown) {
      warning = shown->text();
      shown->accept();
    });
    ASSERT_NO_FATAL_FAILURE(TypePath(c.Typed));
    EXPECT_EQ(warning, c.Message);
    EXPECT_EQ(form->SelectedFolderPath(), root);
    EXPECT_EQ(form->PathCombo->currentText(), c.Typed);
  }
}

// The user's trash when the home has no .local/share yet (a fresh account): it is made there,
// private, and nothing lands in the folder being browsed.
TEST_F(LocalExplorerFormTest, DeleteMakesTheHomeTrashWhenMissingAndLeavesTheBrowsedFolderClean) {
  const QString home = temp->filePath(QStringLiteral("home"));
  ASSERT_TRUE(QDir().mkpath(home));
  qputenv("HOME", QFile::encodeName(home));
  qunsetenv("XDG_DATA_HOME");
  Write(At("a.txt"), 1000);
  Write(At("odd name 100%.txt"), 10);
  ASSERT_TRUE(QDir().mkpath(At("sub/inner")));
  Write(At("sub/inner/x"), 5);
  OpenAt(root);
  FocusFiles();
  SelectFiles({"a.txt", "odd name 100%.txt", "sub"});
  TMessageBoxSpy box;
  box.AnswerNext(QMessageBox::Yes);
  ASSERT_TRUE(Run(form->Commands->FileDeleteAction));
  EXPECT_EQ(box.Count, 1);

  const QString trash = home + QStringLiteral("/.local/share/Trash");
  EXPECT_EQ(QFileInfo(trash + QStringLiteral("/files/a.txt")).size(), 1000);
  EXPECT_EQ(QFileInfo(trash + QStringLiteral("/files/sub/inner/x")).size(), 5);
  EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/files/odd name 100%.txt")));
  for (const QString& made :
       {home + QStringLiteral("/.local"), home + QStringLiteral("/.local/share"), trash,
        trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions owner =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions mode = QFileInfo(made).permissions();
    EXPECT_EQ(mode & (others | owner), owner) << made.toStdString();
  }
  QFile info(trash + QStringLiteral("/info/odd name 100%.txt.trashinfo"));
  ASSERT_TRUE(info.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(info.readAll()).split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("[Trash Info]"));
  EXPECT_EQ(lines[1], QStringLiteral("Path=") + root + QStringLiteral("/odd%20name%20100%25.txt"));
  ASSERT_TRUE(lines[2].startsWith(QStringLiteral("DeletionDate=")));
  const QDateTime when =
      QDateTime::fromString(lines[2].mid(13), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  ASSERT_TRUE(when.isValid()) << lines[2].toStdString();
  EXPECT_LT(qAbs(when.secsTo(QDateTime::currentDateTime())), 120);
  EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/info/a.txt.trashinfo")));
  EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/info/sub.trashinfo")));

  EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{});
}

// Answers the message boxes that come one after the other, recording each.
struct TMessageBoxChain {
  QStringList Texts;
  QList<QMessageBox::StandardButton> Defaults;
  QList<QMessageBox::Icon> Icons;

  void Answer(QList<QMessageBox::StandardButton> buttons) {
    if (buttons.isEmpty()) return;
    WhenModal<QMessageBox>([this, buttons](QMessageBox* box) mutable {
      Texts << box->text();
      Defaults << box->standardButton(box->defaultButton());
      Icons << box->icon();
      const QMessageBox::StandardButton button = buttons.takeFirst();
      Answer(buttons);
      box->button(button)->click();
    });
  }
};

TEST_F(LocalExplorerFormTest, WithoutAUsableTrashDeleteAsksAndDeletesOnlyOnYes) {
  // A data folder below a plain file can never be made, whoever runs the test.
  Write(temp->filePath(QStringLiteral("plain")), 1);
  qputenv("XDG_DATA_HOME", QFile::encodeName(temp->filePath(QStringLiteral("plain/share"))));
  const QString home = temp->filePath(QStringLiteral("home"));
  ASSERT_TRUE(QDir().mkpath(home));
  qputenv("HOME", QFile::encodeName(home));
  Write(At("a.txt"), 10);
  Write(At("b.txt"), 10);
  ASSERT_TRUE(QDir().mkpath(At("sub/inner")));
  Write(At("sub/inner/x"), 5);
  OpenAt(root);
  FocusFiles();

  SelectFiles({"a.txt"});
  TMessageBoxChain boxes;
  boxes.Answer({QMessageBox::Yes, QMessageBox::No});
  ASSERT_TRUE(Run(form->Commands->FileDeleteAction));
  ASSERT_EQ(boxes.Texts.size(), 2);
  EXPECT_TRUE(boxes.Texts[1].startsWith(
      QStringLiteral("\"a.txt\" cannot be moved to the trash: \"%1\" is not a folder.")
          .arg(temp->filePath(QStringLiteral("plain")))))
      << boxes.Texts[1].toStdString();
  EXPECT_TRUE(
      boxes.Texts[1].endsWith(QStringLiteral("Delete it permanently? It cannot be restored.")));
  EXPECT_EQ(boxes.Defaults[1], QMessageBox::No);
  EXPECT_EQ(boxes.Icons[1], QMessageBox::Warning);
  EXPECT_EQ(QFileInfo(At("a.txt")).size(), 10);
  EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/.local")));  // no other trash is made

  // Yes deletes for good: the file, and a folder with its contents; the rest stays.
  SelectFiles({"a.txt", "sub"});
  TMessageBoxChain again;
  again.Answer({QMessageBox::Yes, QMessageBox::Yes});
  ASSERT_TRUE(Run(form->Commands->FileDeleteAction));
  ASSERT_EQ(again.Texts.size(), 2);
  EXPECT_TRUE(again.Texts[1].startsWith(QStringLiteral("2 items cannot be moved to the trash")))
      << again.Texts[1].toStdString();
  EXPECT_FALSE(QFileInfo::exists(At("a.txt")));
  EXPECT_FALSE(QFileInfo::exists(At("sub")));
  EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"b.txt"});
  QTRY_COMPARE_WITH_TIMEOUT(form->StatusPanel1->text(), QStringLiteral("0 folders, 1 file, 0.0 KB"),
                            kWait);
}

}  // namespace

namespace {

// A deep folder with long names, reached by the path box and by keys: the tree never scrolls
// sideways on its own (Right on a folder without subfolders scrolled it), so the names on the
// left stay readable; the long names get a horizontal scroll bar the user may move.
TEST_F(LocalExplorerFormTest, TheTreeNeverScrollsSidewaysOnItsOwn) {
  const QString longName = QStringLiteral("a-folder-name-long-enough-to-need-the-scroll-bar-") +
                           QString(60, QLatin1Char('x'));
  const QString deep = At("one/two/three/" + longName);
  const QString leaf = deep + "/" + longName;
  ASSERT_TRUE(QDir().mkpath(leaf));
  OpenAt(root);
  QTreeView* tree = form->FolderTreeView;
  QScrollBar* across = tree->horizontalScrollBar();

  ASSERT_TRUE(form->NavigateTo(deep));
  WaitFilled();
  EXPECT_GT(across->maximum(), 0) << "a long name gets a horizontal scroll bar";
  EXPECT_EQ(across->value(), 0);

  // Keys on the focused tree: Right opens the folder, Down steps into the one below, Right on
  // a folder without subfolders has nothing to open, Left goes back up.
  FocusFolders();
  ASSERT_EQ(QApplication::focusWidget(), tree);
  QTest::keyClick(tree, Qt::Key_Right);
  EXPECT_TRUE(tree->isExpanded(TreeNode(deep)));
  QTest::keyClick(tree, Qt::Key_Down);
  WaitFilled();
  ASSERT_EQ(form->SelectedFolderPath(), leaf);
  for (int i = 0; i < 3; ++i) QTest::keyClick(tree, Qt::Key_Right);
  EXPECT_EQ(form->SelectedFolderPath(), leaf);
  EXPECT_EQ(across->value(), 0);
  QTest::keyClick(tree, Qt::Key_Left);
  QTest::keyClick(tree, Qt::Key_Left);
  WaitFilled();
  EXPECT_EQ(across->value(), 0);
  EXPECT_EQ(form->SelectedFolderPath(), deep);

  // A pane too narrow for the folder's depth: going there by the path box still leaves the
  // names on the left in sight.
  tree->setFixedWidth(60);
  ASSERT_TRUE(form->NavigateTo(root));
  WaitFilled();
  ASSERT_TRUE(form->NavigateTo(leaf));
  WaitFilled();
  EXPECT_EQ(across->value(), 0);

  // The user may still scroll: the scroll bar goes where it is put.
  across->setValue(across->maximum());
  EXPECT_EQ(across->value(), across->maximum());
}

}  // namespace
