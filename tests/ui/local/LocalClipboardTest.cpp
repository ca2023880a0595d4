/*
 * Tests how the local explorer copies, cuts and pastes files through the clipboard and by drag and
 * drop. It also tests the free-name and copy rules of TLocalFileOperations and the delayed window
 * of TLocalCopyProgress. The fixture writes a.txt with 100 bytes, b.log with 200 and
 * tree/inner/deep.txt with 300, plus an empty sub folder. Checking a file's size therefore shows
 * which source a copy came from. Clipboard tests check both the URI list and the GNOME and KDE cut
 * markers.
 */
#include <QClipboard>
#include <QMimeData>
#include <QProgressDialog>
#include <QUrl>

#include "LocalExplorerFixture.h"
#include "core/settings/GlobalOptions.h"
#include "ui/local/LocalCopyProgress.h"
#include "ui/local/LocalExpActions.h"
#include "ui/local/LocalFileOperations.h"
#include "ui/widgets/LocalClipboard.h"

namespace {

class LocalClipboardTest : public LocalExplorerFixture {
 protected:
  void SetUp() override {
    LocalExplorerFixture::SetUp();
    Write(At("a.txt"), 100);
    Write(At("b.log"), 200);
    Write(At("tree/inner/deep.txt"), 300);
    ASSERT_TRUE(QDir().mkpath(At("sub")));
  }
  // This is the file URL as text, as it appears in the GNOME clipboard lines.
  static QString Url(const QString& path) { return QUrl::fromLocalFile(path).toString(); }
  static const QMimeData* Clipboard() { return QApplication::clipboard()->mimeData(); }
};

TEST_F(LocalClipboardTest, CopyAndCutSpeakTheFileManagersFormats) {
  OpenAt(root);
  FocusFiles();
  SelectFiles({"a.txt", "b.log"});
  ASSERT_TRUE(Run(form->Commands->EditCopyAction));
  const QMimeData* data = Clipboard();
  ASSERT_NE(data, nullptr);
  // The URLs follow the selection's order.
  EXPECT_EQ(data->urls(),
            (QList<QUrl>{QUrl::fromLocalFile(At("a.txt")), QUrl::fromLocalFile(At("b.log"))}));
  // The GNOME format is "copy" on the first line, then one URL per line, with no newline at the
  // end.
  EXPECT_EQ(QString::fromUtf8(data->data("x-special/gnome-copied-files")),
            "copy\n" + Url(At("a.txt")) + '\n' + Url(At("b.log")));
  EXPECT_FALSE(data->hasFormat("application/x-kde-cutselection"));

  SelectFiles({"a.txt"});
  ASSERT_TRUE(Run(form->Commands->EditCutAction));
  data = Clipboard();
  EXPECT_EQ(QString::fromUtf8(data->data("x-special/gnome-copied-files")),
            "cut\n" + Url(At("a.txt")));
  // A cut sets KDE's marker to "1" next to the GNOME "cut" line.
  EXPECT_EQ(data->data("application/x-kde-cutselection"), QByteArray("1"));
  // Only the cut item is drawn as cut.
  EXPECT_TRUE(form->FileList->Delegate()->IsCut(form->FileList->ItemOfPath(At("a.txt"))));
  EXPECT_FALSE(form->FileList->Delegate()->IsCut(form->FileList->ItemOfPath(At("b.log"))));
}

TEST_F(LocalClipboardTest, PasteCopiesOrMovesIntoTheTargetFolderWithoutOverwriting) {
  OpenAt(root);
  FocusFiles();
  // Copy, then paste into the selected folder item; folders copy whole.
  SelectFiles({"a.txt", "tree"});
  ASSERT_TRUE(Run(form->Commands->EditCopyAction));
  SelectFiles({"sub"});
  // The selected folder item, not the open folder, is the paste target.
  ASSERT_TRUE(Run(form->Commands->EditPasteAction));
  EXPECT_EQ(QFileInfo(At("sub/a.txt")).size(), 100);
  EXPECT_EQ(QFileInfo(At("sub/tree/inner/deep.txt")).size(), 300);
  EXPECT_TRUE(QFileInfo::exists(At("a.txt")));
  // Pasting the same copy into the folder itself: the name taken gets a free one.
  form->FileList->SelectionModel()->clear();
  ASSERT_TRUE(Run(form->Commands->EditPasteAction));
  // a.txt and tree are taken in root, so the copies become "a (2).txt" and "tree (2)".
  EXPECT_EQ(QFileInfo(At("a (2).txt")).size(), 100);
  EXPECT_TRUE(QFileInfo::exists(At("tree (2)/inner/deep.txt")));
  // One file selected: no paste target.
  SelectFiles({"b.log"});
  // A lone selected file is not a folder, so there is nothing to paste into.
  EXPECT_FALSE(Enabled(form->Commands->EditPasteAction));

  // Cut in the list, paste on a tree node: moved, and the clipboard is emptied.
  ASSERT_TRUE(Run(form->Commands->EditCutAction));
  FocusFolders();
  form->FolderTreeView->setCurrentIndex(TreeNode(At("sub")));
  ASSERT_TRUE(Run(form->Commands->EditPasteAction));
  EXPECT_FALSE(QFileInfo::exists(At("b.log")));
  EXPECT_EQ(QFileInfo(At("sub/b.log")).size(), 200);
  // After a cut has been pasted, the clipboard no longer offers files.
  EXPECT_FALSE(TLocalClipboard::HasFileDrop(Clipboard()));
}

TEST_F(LocalClipboardTest, PasteTakesWhatOtherFileManagersPutThere) {
  OpenAt(At("sub"));
  FocusFiles();
  struct Case {
    const char* name;
    std::function<QMimeData*(const QString&)> make;
    bool moves;
  };
  const std::vector<Case> cases{
      // GNOME Files: the marker alone (older versions put no URI list beside it).
      {"gnome-cut.txt",
       [](const QString& path) {
         // Created with new because QClipboard takes ownership of the mime data it is given.
         auto* data = new QMimeData;
         data->setData("x-special/gnome-copied-files",
                       "cut\n" + QUrl::fromLocalFile(path).toEncoded());
         return data;
       },
       true},
      // Dolphin: the URI list and KDE's cut marker.
      {"kde-cut.txt",
       [](const QString& path) {
         auto* data = new QMimeData;
         data->setUrls({QUrl::fromLocalFile(path)});
         data->setData("application/x-kde-cutselection", "1");
         return data;
       },
       true},
      // Any program's plain file list is a copy.
      {"plain-copy.txt",
       [](const QString& path) {
         auto* data = new QMimeData;
         data->setUrls({QUrl::fromLocalFile(path)});
         return data;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The source lies in the fixture's temp folder, outside root.
    const QString source = temp->filePath(QString::fromLatin1(c.name));
    Write(source, 42);
    QApplication::clipboard()->setMimeData(c.make(source));
    form->FileList->SelectionModel()->clear();
    ASSERT_TRUE(Run(form->Commands->EditPasteAction));
    EXPECT_EQ(QFileInfo(At(QStringLiteral("sub/") + c.name)).size(), 42);
    // A move removes the source; a copy leaves it.
    EXPECT_EQ(QFileInfo::exists(source), !c.moves);
  }
  // Text that is no file list offers nothing to paste.
  auto* text = new QMimeData;
  text->setText(QStringLiteral("just words"));
  QApplication::clipboard()->setMimeData(text);
  EXPECT_FALSE(Enabled(form->Commands->EditPasteAction));
}

}  // namespace

namespace {

// Drops go through the tree model's and the list model's mime-data calls directly, rather than
// through drag events.
TEST_F(LocalClipboardTest, FilesDroppedOnTheTreeOrTheListAreCopiedOrMovedWhole) {
  OpenAt(root);
  const std::unique_ptr<QMimeData> folder(TLocalClipboard::MakeData({At("tree")}, false));
  // On a tree node: the folder is copied with everything in it.
  const QModelIndex sub = TreeNode(At("sub"));
  ASSERT_TRUE(form->FolderTree->canDropMimeData(folder.get(), Qt::CopyAction, -1, -1, sub));
  ASSERT_TRUE(form->FolderTree->dropMimeData(folder.get(), Qt::CopyAction, -1, -1, sub));
  EXPECT_EQ(QFileInfo(At("sub/tree/inner/deep.txt")).size(), 300);
  // The copied folder appears as a new node under sub.
  EXPECT_TRUE(TreeNode(At("sub/tree")).isValid());
  // The tree drags its folders out as a file list, as the desktop's file managers take them.
  const std::unique_ptr<QMimeData> dragged(form->FolderTree->mimeData({sub}));
  ASSERT_NE(dragged, nullptr);
  EXPECT_EQ(dragged->urls(), QList<QUrl>{QUrl::fromLocalFile(At("sub"))});

  // On a folder item of the list: moved, and with the options' Rename a taken name gets a
  // free one (the question of Ask: LocalFileOperationsTest).
  Write(At("other/a.txt"), 7);
  const std::unique_ptr<QMimeData> file(TLocalClipboard::MakeData({At("other/a.txt")}, false));
  QFileSystemModel* model = form->FileList->Model();
  const QModelIndex rootItem = model->index(root);
  // TargetExists is restored before the ASSERT, so a failed drop does not leave Rename set for
  // later tests.
  const TTargetExistsChoice saved = GlobalOptions().TargetExists;
  GlobalOptions().TargetExists = TTargetExistsChoice::Rename;
  const bool dropped = model->dropMimeData(file.get(), Qt::MoveAction, -1, -1, rootItem);
  GlobalOptions().TargetExists = saved;
  ASSERT_TRUE(dropped);
  // root already has a.txt with 100 bytes, so the 7-byte file arrives as "a (2).txt", and the
  // original is untouched.
  EXPECT_EQ(QFileInfo(At("a (2).txt")).size(), 7);
  EXPECT_FALSE(QFileInfo::exists(At("other/a.txt")));
  EXPECT_EQ(QFileInfo(At("a.txt")).size(), 100);
  // Text is no file list.
  QMimeData text;
  text.setText(At("b.log"));
  // Refused even though the text is a file path.
  EXPECT_FALSE(form->FolderTree->canDropMimeData(&text, Qt::CopyAction, -1, -1, sub));
  EXPECT_FALSE(model->dropMimeData(&text, Qt::CopyAction, -1, -1, rootItem));
}

}  // namespace

namespace {

// The " (2)" goes before the last extension, except that ".tar.gz" is kept whole. A leading-dot
// name or a name without a dot gets it at the end.
TEST(LocalFileOperations, FreeNamesKeepTheExtension) {
  const auto dir = testsupport::MakeTempDir(QStringLiteral("names"));
  const struct {
    const char* taken;
    const char* free;
  } cases[] = {
      {"a.txt", "a (2).txt"},
      {"archive.tar.gz", "archive (2).tar.gz"},
      {".profile", ".profile (2)"},
      {"Makefile", "Makefile (2)"},
      {"my.report.pdf", "my.report (2).pdf"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(testsupport::WriteFile(dir->filePath(QString::fromLatin1(c.taken)), "x"));
    EXPECT_EQ(TLocalFileOperations::FreeName(dir->path(), QString::fromLatin1(c.taken)),
              QString::fromLatin1(c.free));
  }
  // A name not yet taken comes back as it is.
  EXPECT_EQ(TLocalFileOperations::FreeName(dir->path(), QStringLiteral("new.txt")),
            QStringLiteral("new.txt"));
  // A folder never goes into itself.
  QStringList errors;
  ASSERT_TRUE(QDir().mkpath(dir->filePath(QStringLiteral("f/g"))));
  // Copying f into its own child f/g makes nothing and reports one error.
  EXPECT_TRUE(TLocalFileOperations::CopyInto({dir->filePath(QStringLiteral("f"))},
                                             dir->filePath(QStringLiteral("f/g")), false, errors)
                  .isEmpty());
  EXPECT_EQ(errors, QStringList{QStringLiteral("\"f\" cannot go into itself.")});
}

}  // namespace

namespace {

TEST(LocalFileOperations, ProgressNamesEachFileAndCanStopTheWork) {
  const auto dir = testsupport::MakeTempDir(QStringLiteral("progress"));
  for (const char* name : {"src/one.txt", "src/two.txt", "src/deep/three.txt", "other.txt"}) {
    ASSERT_TRUE(testsupport::WriteFile(dir->filePath(QString::fromLatin1(name)), "x"));
  }
  QStringList seen;
  QStringList errors;
  const QString into = dir->filePath(QStringLiteral("into"));
  ASSERT_TRUE(QDir().mkpath(into));
  // The callback receives each file's name before it is copied. Returning false stops the work:
  // seen.size() < 3 is false on the third call.
  const QStringList made = TLocalFileOperations::CopyInto(
      {dir->filePath(QStringLiteral("src")), dir->filePath(QStringLiteral("other.txt"))}, into,
      false, errors, [&seen](const QString& name) {
        seen << name;
        return seen.size() < 3;  // Cancel while the third file is named
      });
  EXPECT_TRUE(made.isEmpty());
  EXPECT_EQ(seen.size(), 3);
  // The error names the source that was cut short, and nothing is reported as made.
  EXPECT_EQ(errors, QStringList{QStringLiteral("Stopped before \"%1\" was complete.")
                                    .arg(dir->filePath(QStringLiteral("src")))});
  EXPECT_FALSE(QFileInfo::exists(into + "/other.txt"));  // nothing after the stop
}

}  // namespace

namespace {

TEST(LocalCopyProgress, AWindowOnlyForLongWorkAndItsCancelStops) {
  QWidget owner;
  TLocalCopyProgress progress(&owner, false);
  // Early steps show no window.
  EXPECT_TRUE(progress.Step(QStringLiteral("first.txt")));
  EXPECT_EQ(owner.findChild<QProgressDialog*>(QStringLiteral("CopyProgress")), nullptr);
  // After 600 ms of work, the next step opens the window named "CopyProgress" with a running file
  // count.
  QTest::qWait(600);
  EXPECT_TRUE(progress.Step(QStringLiteral("second.txt")));
  auto* dialog = owner.findChild<QProgressDialog*>(QStringLiteral("CopyProgress"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->labelText(), QStringLiteral("Copying \"second.txt\" (file 2)"));
  dialog->cancel();
  // Once the dialog is cancelled, Step returns false so the caller stops.
  EXPECT_FALSE(progress.Step(QStringLiteral("third.txt")));
}

}  // namespace
