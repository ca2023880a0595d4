/*
 * Tests the folder tree model that mirrors a remote server's folders, one node per folder, with
 * each listed folder tied to the entry for it in its parent's listing. Every test starts from a
 * fresh model watched by a QAbstractItemModelTester, so each insert, remove and data change is
 * also checked against Qt's model contract. A test builds a chain of nodes from a login folder,
 * gives a node a listing with SetListing, and fills it with AddFolder and AddFile. It then merges
 * it, or hands a fresh listing to RefreshFolderNodes. The checks cover child order, the two-way
 * tie between node->Data().Entry and entry->Data, persistent indexes, signals and the data roles.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFont>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include "RemoteListingFixture.h"
#include "core/common/ControlChars.h"
#include "ui/remote/FolderTreeModel.h"

namespace {

class FolderTreeModelTest : public ::testing::Test {
 protected:
  // The tester takes &model, so the model must be declared before the tester (as below) to exist
  // when the tester connects to it; Fatal stops the test at the first broken contract rule.
  FolderTreeModelTest() : tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal) {}

  // Gives the node a listing the way the first-listing handler does, and merges it.
  TFTPListItems* List(TFolderTreeNode* node) {
    // The model owns the listing; the raw pointer it returns lets a test add entries, which the
    // following Merge then sees.
    return model.SetListing(node, std::make_unique<TFTPListItems>());
  }
  void Merge(TFolderTreeNode* node) {
    // The node is made bold before merging; later checks rely on the merge keeping that state and
    // on newly made child nodes not being bold.
    model.SetNodeBold(node, true);
    model.MergeFolderNodes(node);
  }
  static QStringList ChildTexts(const TFolderTreeNode* node) {
    // Texts come in child order, so comparing whole lists checks the sort and that no name got a
    // second node.
    QStringList texts;
    for (int i = 0; i < node->ChildCount(); ++i) texts << node->Child(i)->Text();
    return texts;
  }

  TFolderTreeModel model;
  QAbstractItemModelTester tester;
};

TEST_F(FolderTreeModelTest, LoginFolderBuildsOneNodePerPart) {
  struct Case {
    QString folder;
    QStringList paths;  // of the nodes from the root down
  };
  // An empty folder gives the root alone, a trailing slash adds no node, and doubled slashes
  // collapse: "//srv//pub" gives the nodes "/", "/srv" and "/srv/pub".
  const Case cases[] = {
      {QStringLiteral("/"), {QStringLiteral("/")}},
      {QStringLiteral(""), {QStringLiteral("/")}},
      {QStringLiteral("/home/ftp/"),
       {QStringLiteral("/"), QStringLiteral("/home"), QStringLiteral("/home/ftp")}},
      {QStringLiteral("//srv//pub"),
       {QStringLiteral("/"), QStringLiteral("/srv"), QStringLiteral("/srv/pub")}},
  };
  // The same model serves every case, so each build must replace the previous chain; otherwise the
  // root would show more than one child.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    TFolderTreeNode* last = model.BuildFromLoginFolder(c.folder);
    QStringList paths;
    // The walk follows the first child down to a leaf, and that leaf must be the node the build
    // returned.
    for (const TFolderTreeNode* node = model.Root(); node;
         node = node->ChildCount() ? node->Child(0) : nullptr) {
      EXPECT_LE(node->ChildCount(), 1);
      // Nodes made from the login path have neither an entry nor a listing until their parent is
      // listed.
      EXPECT_EQ(node->Data().Entry, nullptr);
      EXPECT_FALSE(node->Data().Listing);
      paths << TFolderTreeModel::FolderPath(node);
      if (!node->ChildCount()) {
        EXPECT_EQ(node, last);
      }
    }
    EXPECT_EQ(paths, c.paths);
    EXPECT_EQ(model.data(model.IndexOf(last), TFolderTreeModel::FolderPathRole).toString(),
              c.paths.last());
  }
}

TEST_F(FolderTreeModelTest, PathsFollowRenamedNodes) {
  TFolderTreeNode* ftp = model.BuildFromLoginFolder(QStringLiteral("/home/ftp"));
  TFolderTreeNode* home = ftp->Parent();
  // The root keeps a single "/" rather than "//"; other folders get one trailing slash.
  EXPECT_EQ(TFolderTreeModel::FolderPathSlash(model.Root()), "/");
  EXPECT_EQ(TFolderTreeModel::FolderPathSlash(home), "/home/");
  EXPECT_EQ(TFolderTreeModel::FolderPathSlash(ftp), "/home/ftp/");

  // Renaming changes only the node's text; ftp's path follows because paths are built from the
  // ancestors' texts.
  model.RenameNode(home, QStringLiteral("users"));
  EXPECT_EQ(TFolderTreeModel::FolderPath(ftp), "/users/ftp");
  // The title has two leading spaces and shows the last part of the path; the root's shows "/".
  EXPECT_EQ(TFolderTreeModel::FolderTitleText(home), "  Folders [users]");
  EXPECT_EQ(TFolderTreeModel::FolderTitleText(model.Root()), "  Folders [/]");
  EXPECT_EQ(model.data(model.IndexOf(home)).toString(), "users");
}

// A folder a server named with control characters is shown (name, tool tip, pane title) with
// escaped; renaming starts from the real name and the paths the requests use keep it.
TEST_F(FolderTreeModelTest, ControlCharactersShowEscapedWhilePathsKeepTheRealName) {
  const QString hostile = QStringLiteral("x\x1b]2;title\a\r\nDELE y");
  const QString shown = QString::fromUtf8("x\\x1b]2;title\\x07\\x0d\\x0aDELE y");
  TFolderTreeNode* root = model.BuildFromLoginFolder(QStringLiteral("/"));
  TFTPListItems* listing = List(root);
  AddFolder(*listing, hostile);
  AddFolder(*listing, QStringLiteral("plain"));
  Merge(root);
  TFolderTreeNode* node = root->FindChild(hostile);
  ASSERT_NE(node, nullptr);
  const QModelIndex index = model.IndexOf(node);
  // Display, tool tip and title show each control character as a \x escape with two hex digits;
  // EditRole, FolderPathRole and the entry keep the raw name.
  EXPECT_EQ(model.data(index).toString(), shown);
  EXPECT_EQ(model.data(index, Qt::EditRole).toString(), hostile);
  EXPECT_EQ(model.data(index, Qt::ToolTipRole).toString(), QLatin1Char('/') + shown);
  EXPECT_EQ(model.data(index, TFolderTreeModel::FolderPathRole).toString(),
            QLatin1Char('/') + hostile);
  EXPECT_EQ(TFolderTreeModel::FolderPath(node), QLatin1Char('/') + hostile);
  EXPECT_EQ(TFolderTreeModel::FolderTitleText(node), QStringLiteral("  Folders [%1]").arg(shown));
  EXPECT_EQ(node->Data().Entry->Name, hostile);
  // A name without control characters is shown as it is.
  EXPECT_EQ(model.data(model.IndexOf(root->FindChild(QStringLiteral("plain")))).toString(),
            QStringLiteral("plain"));
}

TEST_F(FolderTreeModelTest, ParentListingTiesExistingNodeAndAddsTheOtherFolders) {
  TFolderTreeNode* ftp = model.BuildFromLoginFolder(QStringLiteral("/home/ftp"));
  TFolderTreeNode* home = ftp->Parent();
  AddFolder(*List(ftp), QStringLiteral("pub"));
  Merge(ftp);
  TFolderTreeNode* pub = ftp->Child(0);
  const QPersistentModelIndex ftpIndex = model.IndexOf(ftp);

  TFTPListItems* listing = List(home);
  AddFolder(*listing, QStringLiteral("zeta"));
  // A file of the folder's name comes first; the node stands for the folder entry only.
  TFTPListItem* ftpFile = AddFile(*listing, QStringLiteral("ftp"), 10);
  TFTPListItem* ftpEntry = AddFolder(*listing, QStringLiteral("ftp"));
  AddFolder(*listing, QStringLiteral("Alpha"));
  TFTPListItem* readme = AddFile(*listing, QStringLiteral("readme"), 5);
  TFTPListItem* docs = AddFolder(*listing, QStringLiteral("docs"), /*isLink=*/true);
  Merge(home);

  // Files are left out, the link folder is included, and the order ignores case ("Alpha" comes
  // before "docs").
  EXPECT_EQ(ChildTexts(home), (QStringList{"Alpha", "docs", "ftp", "zeta"}));
  EXPECT_EQ(home->FindChild(QStringLiteral("ftp")), ftp);  // once, the same node
  EXPECT_EQ(ftp->Data().Entry, ftpEntry);
  EXPECT_EQ(ftpEntry->Data, ftp);
  EXPECT_EQ(ftpFile->Data, nullptr);
  EXPECT_EQ(readme->Data, nullptr);
  EXPECT_TRUE(ftp->Data().Listing);  // keeps its listing, its subtree and its bold state
  EXPECT_EQ(ftp->Child(0), pub);
  EXPECT_TRUE(ftp->Bold());
  // An unchanged persistent index shows the existing node was kept in place, not removed and
  // inserted again.
  EXPECT_EQ(ftpIndex, model.IndexOf(ftp));
  for (int i = 0; i < home->ChildCount(); ++i) {
    const TFolderTreeNode* child = home->Child(i);
    ASSERT_NE(child->Data().Entry, nullptr) << child->Text().toStdString();
    EXPECT_EQ(child->Data().Entry->Data, child);
    EXPECT_EQ(child->Data().Entry->Name, child->Text());
  }
  const TFolderTreeNode* docsNode = static_cast<TFolderTreeNode*>(docs->Data);
  // A folder that is a link carries the link overlay; a plain folder does not.
  EXPECT_TRUE(model.data(model.IndexOf(docsNode), TFolderTreeModel::LinkOverlayRole).toBool());
  EXPECT_FALSE(model.data(model.IndexOf(ftp), TFolderTreeModel::LinkOverlayRole).toBool());
  EXPECT_FALSE(docsNode->Bold());
  EXPECT_TRUE(home->Bold());
}

TEST_F(FolderTreeModelTest, LoginNodeMissingFromItsParentsListingStays) {
  // "/hidden" is made from the login path and is absent from the root listing below.
  TFolderTreeNode* hidden = model.BuildFromLoginFolder(QStringLiteral("/hidden"));
  AddFolder(*List(model.Root()), QStringLiteral("pub"));
  Merge(model.Root());
  // The login node is kept without an entry and sorts among the nodes the merge added.
  EXPECT_EQ(ChildTexts(model.Root()), (QStringList{"hidden", "pub"}));
  EXPECT_EQ(model.Root()->Child(0), hidden);
  EXPECT_EQ(hidden->Data().Entry, nullptr);
}

TEST_F(FolderTreeModelTest, RefreshKeepsRemovesAndAddsNodes) {
  model.BuildFromLoginFolder(QStringLiteral("/"));
  TFolderTreeNode* root = model.Root();
  TFTPListItems* listing = List(root);
  AddFolder(*listing, QStringLiteral("keep"));
  AddFolder(*listing, QStringLiteral("gone"));
  Merge(root);
  TFolderTreeNode* keep = root->FindChild(QStringLiteral("keep"));
  AddFolder(*List(keep), QStringLiteral("inner"));
  Merge(keep);
  // "typed" gets an entry in the old listing only; the fresh listing below will not contain it.
  TFolderTreeNode* typed =
      model.AddUnlistedNode(root, AddFolder(*listing, QStringLiteral("typed")));
  const QPersistentModelIndex keepIndex = model.IndexOf(keep);
  const QPersistentModelIndex goneIndex = model.IndexOf(root->FindChild(QStringLiteral("gone")));

  auto fresh = std::make_unique<TFTPListItems>();
  AddFolder(*fresh, QStringLiteral("new"));
  TFTPListItem* keepEntry = AddFolder(*fresh, QStringLiteral("keep"));
  // A name that turned from folder into file removes the folder node, which invalidates its
  // persistent index.
  AddFile(*fresh, QStringLiteral("gone"), 1);  // now a file: its folder node goes
  model.RefreshFolderNodes(root, std::move(fresh));

  EXPECT_EQ(ChildTexts(root), (QStringList{"keep", "new", "typed"}));
  EXPECT_EQ(root->FindChild(QStringLiteral("keep")), keep);
  EXPECT_EQ(keep->Data().Entry, keepEntry);
  EXPECT_EQ(keepEntry->Data, keep);
  EXPECT_EQ(ChildTexts(keep), QStringList{"inner"});
  EXPECT_EQ(root->FindChild(QStringLiteral("typed")), typed);
  // The unlisted node survives the refresh through a copy of its entry put into the new listing,
  // and it stays ghosted.
  ASSERT_NE(typed->Data().Entry, nullptr);  // a copy in the new listing
  EXPECT_GE(root->Data().Listing->IndexOf(typed->Data().Entry), 0);
  EXPECT_EQ(typed->Data().Entry->Data, typed);
  EXPECT_TRUE(model.data(model.IndexOf(typed), TFolderTreeModel::GhostedRole).toBool());
  EXPECT_EQ(keepIndex, model.IndexOf(keep));
  EXPECT_FALSE(goneIndex.isValid());
  // After the refresh every child is tied both ways to an entry of the new listing.
  for (int i = 0; i < root->ChildCount(); ++i)
    EXPECT_EQ(root->Child(i)->Data().Entry->Data, root->Child(i));
}

// Folders on the way of a typed path, below a folder not listed yet: ghosted until the first
// listing of their parent shows them; one it does not show stays ghosted.
TEST_F(FolderTreeModelTest, TypedInFoldersOfAnUnlistedParentAreGhostedUntilItsListingShowsThem) {
  model.BuildFromLoginFolder(QStringLiteral("/"));
  TFolderTreeNode* root = model.Root();
  // This overload takes only a name, so the node starts with no entry and is ghosted.
  TFolderTreeNode* shown = model.AddUnlistedNode(root, QStringLiteral("srv"));
  TFolderTreeNode* hidden = model.AddUnlistedNode(root, QStringLiteral(".hidden"));
  const auto ghosted = [this](TFolderTreeNode* node) {
    return model.data(model.IndexOf(node), TFolderTreeModel::GhostedRole).toBool();
  };
  EXPECT_EQ(shown->Data().Entry, nullptr);
  EXPECT_TRUE(ghosted(shown));
  EXPECT_TRUE(ghosted(hidden));

  TFTPListItems* listing = List(root);
  TFTPListItem* entry = AddFolder(*listing, QStringLiteral("srv"));
  AddFile(*listing, QStringLiteral(".hidden"), 1);  // a file of that name is not the folder
  Merge(root);
  // The merge ties the listed "srv" entry to the existing node instead of adding a second node.
  EXPECT_EQ(ChildTexts(root), (QStringList{".hidden", "srv"}));  // no second node
  EXPECT_EQ(shown->Data().Entry, entry);
  EXPECT_EQ(entry->Data, shown);
  EXPECT_FALSE(ghosted(shown));
  // The file named ".hidden" does not tie, so that node stays ghosted and has no entry.
  EXPECT_TRUE(ghosted(hidden));
  EXPECT_EQ(hidden->Data().Entry, nullptr);
}

TEST_F(FolderTreeModelTest, RefreshTiesATypedInFolderTheServerNowListsWithoutACopy) {
  model.BuildFromLoginFolder(QStringLiteral("/"));
  TFolderTreeNode* root = model.Root();
  TFTPListItems* listing = List(root);
  Merge(root);
  TFolderTreeNode* typed = model.AddUnlistedNode(root, AddFolder(*listing, QStringLiteral("late")));
  auto fresh = std::make_unique<TFTPListItems>();
  TFTPListItem* listed = AddFolder(*fresh, QStringLiteral("late"));
  model.RefreshFolderNodes(root, std::move(fresh));
  // When the server now lists the typed folder, its entry replaces the old one, so the listing
  // holds one entry, not two.
  ASSERT_EQ(root->Data().Listing->Count(), 1);  // one entry, not the server's and a copy
  EXPECT_EQ(root->FindChild(QStringLiteral("late")), typed);
  EXPECT_EQ(typed->Data().Entry, listed);
  EXPECT_EQ(listed->Data, typed);
}

TEST_F(FolderTreeModelTest, RemovedFolderTakesItsSubtreeAndItsEntry) {
  model.BuildFromLoginFolder(QStringLiteral("/"));
  TFolderTreeNode* root = model.Root();
  TFTPListItems* listing = List(root);
  AddFolder(*listing, QStringLiteral("a"));
  AddFolder(*listing, QStringLiteral("b"));
  Merge(root);
  TFolderTreeNode* a = root->FindChild(QStringLiteral("a"));
  AddFolder(*List(a), QStringLiteral("inner"));
  Merge(a);
  QStringList announced;
  QObject::connect(&model, &TFolderTreeModel::NodeAboutToBeDeleted,
                   [&announced](TFolderTreeNode* node) { announced << node->Text(); });
  // Removal takes the subtree with it and deletes the folder's entry from the listing.
  model.RemoveFolderNode(a);
  EXPECT_EQ(ChildTexts(root), QStringList{"b"});
  ASSERT_EQ(listing->Count(), 1);
  EXPECT_EQ(listing->Items(0)->Name, QStringLiteral("b"));
  // Deletion is announced for the children first, then the folder: "inner" before "a".
  EXPECT_EQ(announced, (QStringList{"inner", "a"}));
  // A new folder in a folder never listed: a node without entry, placed last.
  TFolderTreeNode* b = root->FindChild(QStringLiteral("b"));
  // "b" was never listed, so the new node has no entry to tie to.
  TFolderTreeNode* made = model.AddChildNode(b, QStringLiteral("made"));
  EXPECT_EQ(made->Parent(), b);
  EXPECT_EQ(made->Data().Entry, nullptr);
  // Names may be edited in place, the root's not.
  EXPECT_TRUE(model.flags(model.IndexOf(b)).testFlag(Qt::ItemIsEditable));
  EXPECT_FALSE(model.flags(model.IndexOf(root)).testFlag(Qt::ItemIsEditable));
}

TEST_F(FolderTreeModelTest, DeletedNodeLeavesNoPointerInItsEntry) {
  model.BuildFromLoginFolder(QStringLiteral("/"));
  TFTPListItem* entry = AddFolder(*List(model.Root()), QStringLiteral("tmp"));
  Merge(model.Root());
  // Deleting the node clears entry->Data, so the listing holds no pointer to a freed node.
  model.DeleteNode(static_cast<TFolderTreeNode*>(entry->Data));
  EXPECT_EQ(entry->Data, nullptr);
  EXPECT_EQ(model.Root()->ChildCount(), 0);
  model.DeleteNode(model.Root());  // the root stays
  // Deleting the root has no effect: the model still has its single top-level row.
  EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(FolderTreeModelTest, RefusedTypedInFolderLeavesTreeAndListing) {
  model.BuildFromLoginFolder(QStringLiteral("/"));
  TFTPListItems* listing = List(model.Root());
  AddFolder(*listing, QStringLiteral("pub"));
  Merge(model.Root());
  TFolderTreeNode* pub = model.Root()->Child(0);
  AddFolder(*List(pub), QStringLiteral("inner"));
  Merge(pub);
  QStringList announced;
  QObject::connect(&model, &TFolderTreeModel::NodeAboutToBeDeleted,
                   [&announced](TFolderTreeNode* node) { announced << node->Text(); });

  // "pub" was tied by a merge, so RemoveUnlistedNode leaves it in place.
  model.RemoveUnlistedNode(pub);  // found in a listing: not removed this way
  EXPECT_EQ(model.Root()->ChildCount(), 1);
  TFolderTreeNode* typed = model.AddUnlistedNode(model.Root(), AddFolder(*listing, "typed"));
  // The node AddUnlistedNode made goes along with the entry it was given, and only that node is
  // announced.
  model.RemoveUnlistedNode(typed);
  EXPECT_EQ(ChildTexts(model.Root()), QStringList{"pub"});
  ASSERT_EQ(listing->Count(), 1);
  EXPECT_EQ(listing->Items(0)->Name, "pub");
  EXPECT_EQ(announced, QStringList{"typed"});

  announced.clear();
  // DeleteNode announces the subtree children first, as RemoveFolderNode does.
  model.DeleteNode(pub);
  EXPECT_EQ(announced, (QStringList{"inner", "pub"}));
}

TEST_F(FolderTreeModelTest, FailedListingLeavesNodeUnlistedAndNotBold) {
  TFolderTreeNode* pub = model.BuildFromLoginFolder(QStringLiteral("/pub"));
  const QModelIndex index = model.IndexOf(pub);
  List(pub);
  // A null listing marks the listing as failed: the node is left unlisted and gets no font.
  model.SetListing(pub, nullptr);
  EXPECT_FALSE(pub->Data().Listing);
  EXPECT_FALSE(model.data(index, Qt::FontRole).isValid());
  // An unlisted node keeps its expander so the user can try listing it again.
  EXPECT_TRUE(model.hasChildren(index));  // may still be opened and listed
  model.SetNodeBold(pub, true);
  EXPECT_TRUE(model.data(index, Qt::FontRole).value<QFont>().bold());
}

TEST_F(FolderTreeModelTest, ChildrenSortWithoutRegardToCase) {
  model.BuildFromLoginFolder(QStringLiteral("/"));
  TFTPListItems* listing = List(model.Root());
  for (const char* name : {"b", "C", "a", "B2", "A1"})
    AddFolder(*listing, QString::fromLatin1(name));
  Merge(model.Root());
  // Sorting ignores case, and a name sorts before longer names it begins: "a" before "A1", "b"
  // before "B2".
  EXPECT_EQ(ChildTexts(model.Root()), (QStringList{"a", "A1", "b", "B2", "C"}));
}

// While its listing is asked for or running, a folder shows it (icon, tool tip) and keeps its
// expander even though the listing being filled is still empty; once over, an empty listing
// takes the expander away.
TEST_F(FolderTreeModelTest, AFolderBeingListedKeepsItsExpanderAndShowsItIsBusy) {
  model.BuildFromLoginFolder(QStringLiteral("/"));
  AddFolder(*List(model.Root()), QStringLiteral("pub"));
  Merge(model.Root());
  TFolderTreeNode* pub = model.Root()->FindChild(QStringLiteral("pub"));
  ASSERT_NE(pub, nullptr);
  const QModelIndex index = model.IndexOf(pub);
  // The cache key identifies the plain folder icon, so the busy icon below can be compared with
  // it.
  const qint64 folderIcon = model.data(index, Qt::DecorationRole).value<QIcon>().cacheKey();
  EXPECT_TRUE(model.hasChildren(index));  // not listed: may hold anything

  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.SetListingState(pub, TFolderListingState::Waiting);
  // Each change of listing state sends exactly one dataChanged for the node.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(model.data(index, Qt::ToolTipRole).toString(),
            QStringLiteral("/pub\nWaiting to list: the connection is busy"));
  // The listing is set while it is still empty; the Running state keeps the expander anyway.
  List(pub);
  model.SetListingState(pub, TFolderListingState::Running);
  EXPECT_TRUE(model.hasChildren(index));
  EXPECT_EQ(model.data(index, Qt::ToolTipRole).toString(), QStringLiteral("/pub\nListing..."));
  EXPECT_NE(model.data(index, Qt::DecorationRole).value<QIcon>().cacheKey(), folderIcon);
  EXPECT_EQ(model.data(index, TFolderTreeModel::ListingStateRole).toInt(),
            int(TFolderListingState::Running));

  model.SetListingState(pub, TFolderListingState::None);
  // Once the state is None, an empty listing means no subfolders, so the expander goes away and
  // the tool tip and icon return to normal.
  EXPECT_FALSE(model.hasChildren(index));  // listed, no subfolders
  EXPECT_EQ(model.data(index, Qt::ToolTipRole).toString(), QStringLiteral("/pub"));
  EXPECT_EQ(model.data(index, Qt::DecorationRole).value<QIcon>().cacheKey(), folderIcon);
}

}  // namespace
