/*
 * Tests the remote file list model and the selection status counter with gtest. A fixture fills a
 * listing with two folders and three files whose sizes, types, dates and permissions tie or differ
 * in chosen ways. A QAbstractItemModelTester watches the model, so any inconsistent signal or
 * index fails the test at once. Each test first calls FillFileList with a listing and masks, then
 * reads rows back through RowOf, EntryAt and data to check columns, texts, filtering, removal and
 * sorting. Separate tests cover escaped control characters, unknown sizes and a sort over a
 * hundred thousand entries.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDate>
#include <QFont>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QSize>
#include <QTime>

#include "RemoteListingFixture.h"
#include "core/common/ControlChars.h"
#include "core/common/ShellIcons.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FileSelectionStatus.h"
#include "ui/remote/FolderTreeModel.h"

namespace {

// Too large for 32 bits (3221225472 bytes), so a size column that truncated to int would show a
// wrong or negative value; 3 × 1024 MB is shown as "3072.0 MB".
constexpr qint64 kThreeGB = 3LL * 1024 * 1024 * 1024;

class FileListModelTest : public ::testing::Test {
 protected:
  // The tester is declared after the model, so &model points to a constructed model; Fatal mode
  // aborts on the first model inconsistency, including the signals emitted by later fills,
  // removals and sorts.
  FileListModelTest() : tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal) {
    // Folders with equal keys, files with equal sizes, types and dates.
    TFTPListItem* beta = AddFolder(listing, QStringLiteral("beta"));
    beta->Year = 2020;
    AddFolder(listing, QStringLiteral("Alpha"));
    TFTPListItem* zeta = AddFile(listing, QStringLiteral("zeta.txt"), kThreeGB);
    zeta->Year = 2019;
    TFTPListItem* b = AddFile(listing, QStringLiteral("b.log"), 1024);
    b->Permissions = QStringLiteral("-rwx------");
    TFTPListItem* a = AddFile(listing, QStringLiteral("A.txt"), 1024);
    a->Month = 6;
  }

  // Reads the entry names in current row order, which is how the sort and removal tests compare
  // whole orders.
  QStringList Names() const {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) names << model.EntryAt(row)->Name;
    return names;
  }

  TFTPListItems listing;
  TFileListModel model;
  QAbstractItemModelTester tester;
};

TEST_F(FileListModelTest, ColumnsAndCellTexts) {
  const QStringList captions{"Name", "Size", "Type", "Modified", "Permission"};
  const int widths[] = {120, 60, 100, 120, 80};
  ASSERT_EQ(model.columnCount(), captions.size());
  for (int column = 0; column < captions.size(); ++column) {
    EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), captions[column]);
    EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::SizeHintRole).toSize().width(),
              widths[column]);
  }
  // Only the size header is checked for right alignment, matching the right-aligned size cells
  // below.
  EXPECT_TRUE(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<int>() &
              Qt::AlignRight);

  model.FillFileList(&listing, TMasks(QStringLiteral("*")));
  const int zeta = model.RowOf(listing[2]);
  const int beta = model.RowOf(listing[0]);
  // Size is column 1; 1024 bytes reads "1.0 KB" and a folder's size cell stays empty.
  EXPECT_EQ(model.data(model.index(zeta, 1)).toString(), "3072.0 MB");  // 64-bit size
  EXPECT_EQ(model.data(model.index(model.RowOf(listing[3]), 1)).toString(), "1.0 KB");
  EXPECT_EQ(model.data(model.index(beta, 1)).toString(), "");
  EXPECT_EQ(model.data(model.index(zeta, 2)).toString(), ShellIcons().TypeNameOf(u"zeta.txt"));
  // The cell joins the locale's short date and short time with one space; the day and time come
  // from what the entry holds besides the year the fixture set.
  EXPECT_EQ(model.data(model.index(zeta, 3)).toString(),
            QLocale().toString(QDate(2019, 5, 17), QLocale::ShortFormat) + u' ' +
                QLocale().toString(QTime(9, 30), QLocale::ShortFormat));
  EXPECT_EQ(model.data(model.index(beta, 4)).toString(), "drwxr-xr-x");
  EXPECT_TRUE(model.data(model.index(zeta, 1), Qt::TextAlignmentRole).value<int>() &
              Qt::AlignRight);
}

TEST_F(FileListModelTest, NamesAreEditableAndAChangedEntryRedrawsItsRow) {
  model.FillFileList(&listing, TMasks(QStringLiteral("*")));
  const int row = model.RowOf(listing[3]);
  // Only the name column is editable, so an in-place rename cannot touch the other cells.
  EXPECT_TRUE(model.flags(model.index(row, TFileListModel::NameColumn)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.flags(model.index(row, TFileListModel::SizeColumn)) & Qt::ItemIsEditable);
  QList<int> changed;
  QObject::connect(&model, &QAbstractItemModel::dataChanged,
                   [&changed](const QModelIndex& from, const QModelIndex& to) {
                     changed << from.row() << from.column() << to.row() << to.column();
                   });
  listing[3]->Permissions = QStringLiteral("-rw-------");
  model.UpdateFileItem(row);
  // One dataChanged spans the whole row, from column 0 to the last column, so every cell of the
  // changed entry is redrawn.
  EXPECT_EQ(changed, (QList<int>{row, 0, row, TFileListModel::ColumnCount - 1}));
  EXPECT_EQ(model.data(model.index(row, TFileListModel::PermissionColumn)).toString(),
            QStringLiteral("-rw-------"));
  // A negative row emits nothing, so the four recorded numbers stay four.
  model.UpdateFileItem(-1);  // no row: nothing
  EXPECT_EQ(changed.size(), 4);
}

TEST_F(FileListModelTest, RemovingEntriesTakesTheirRowsInRuns) {
  model.FillFileList(&listing, TMasks(QStringLiteral("*")));
  // Folders come first and names compare without case, so "A.txt" precedes "b.log".
  ASSERT_EQ(Names(), (QStringList{"Alpha", "beta", "A.txt", "b.log", "zeta.txt"}));
  // Rows 0, 1 and 3: two runs.
  model.RemoveFileItems({listing[1], listing[0], listing[3]});
  EXPECT_EQ(Names(), (QStringList{"A.txt", "zeta.txt"}));
  // An empty list is a no-op; removing the last two entries then leaves no rows.
  model.RemoveFileItems({});
  model.RemoveFileItems({listing[2], listing[4]});
  EXPECT_EQ(model.rowCount(), 0);
}

// A sort column is a 1-based column number whose sign gives the direction: 1 is name ascending, -1
// name descending, up to ±5 for permissions.
TEST_F(FileListModelTest, SortOrdersPerColumn) {
  struct Case {
    int sortColumn;
    QStringList names;
  };
  const Case cases[] = {
      {1, {"Alpha", "beta", "A.txt", "b.log", "zeta.txt"}},
      {-1, {"zeta.txt", "b.log", "A.txt", "beta", "Alpha"}},
      {2, {"Alpha", "beta", "A.txt", "b.log", "zeta.txt"}},  // equal sizes by name
      {-2, {"zeta.txt", "b.log", "A.txt", "beta", "Alpha"}},
      {3, {"Alpha", "beta", "b.log", "A.txt", "zeta.txt"}},  // equal types by name
      {4, {"beta", "Alpha", "zeta.txt", "b.log", "A.txt"}},
      {5, {"Alpha", "beta", "A.txt", "zeta.txt", "b.log"}},
  };
  model.FillFileList(&listing, TMasks(QStringLiteral("*")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sortColumn);
    model.SetSortColumn(c.sortColumn);
    EXPECT_EQ(Names(), c.names);
    // SortSection is the 0-based view section, so a sort column of -2 gives section 1 and
    // descending order.
    EXPECT_EQ(model.SortSection(), std::abs(c.sortColumn) - 1);
    EXPECT_EQ(model.SortOrder(), c.sortColumn > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
  }
}

TEST_F(FileListModelTest, HeaderClicksAndArrangeByReverseTheSameColumn) {
  model.FillFileList(&listing, TMasks(QStringLiteral("*")));
  const QPersistentModelIndex zeta = model.index(model.RowOf(listing[2]), 2);
  // HeaderClicked takes a 0-based section: clicking the current column reverses it (1 to -1 and
  // back), clicking another sorts it ascending.
  model.HeaderClicked(0);
  EXPECT_EQ(model.SortColumn(), -1);
  model.HeaderClicked(0);
  EXPECT_EQ(model.SortColumn(), 1);
  model.HeaderClicked(1);
  EXPECT_EQ(model.SortColumn(), 2);
  // ArrangeBy takes the 1-based column number; repeating the current one reverses it.
  model.ArrangeBy(2);
  EXPECT_EQ(model.SortColumn(), -2);
  model.ArrangeBy(4);
  EXPECT_EQ(model.SortColumn(), 4);
  // 0 and 6 are outside the five columns, so the sort column stays 4.
  model.SetSortColumn(0);  // not a column: ignored
  model.SetSortColumn(6);
  EXPECT_EQ(model.SortColumn(), 4);
  // Qt's sort with section 3 maps to column 4 and the descending sign.
  model.sort(3, Qt::DescendingOrder);
  EXPECT_EQ(model.SortColumn(), -4);
  // A view's current item follows its entry through every re-sort.
  EXPECT_EQ(model.EntryAt(zeta.row()), listing[2]);
  EXPECT_EQ(zeta.column(), 2);
}

// Masks filter files only; folders are always shown and counted.
TEST_F(FileListModelTest, FilterShowsEveryFolderAndOnlyMatchingFiles) {
  AddFile(listing, QStringLiteral("image.png"), 4096);
  model.FillFileList(&listing, TMasks(QStringLiteral("*.txt;*.log")));
  EXPECT_EQ(Names(), (QStringList{"Alpha", "beta", "A.txt", "b.log", "zeta.txt"}));
  EXPECT_EQ(model.ShownFolders(), 2);
  EXPECT_EQ(model.ShownFiles(), 3);
  // 3 GB plus two 1024-byte files; image.png's 4096 bytes are filtered out.
  EXPECT_EQ(model.ShownSize(), kThreeGB + 2048);
  EXPECT_EQ(model.FileStatusText(), "2 folders, 3 files, 3072.0 MB");

  // Each mask is trimmed and the masks rejoined with ";", after a two-space prefix and the path.
  EXPECT_EQ(TFileListModel::FileTitleText(QStringLiteral("/pub"), TMasks(" *.txt ;*.log")),
            "  Files [/pub][*.txt;*.log]");

  // "*.*" matches every file here, image.png too, so four files show.
  model.FillFileList(&listing, TMasks(QStringLiteral("*.png;*.*")));  // "*.*": no filter
  EXPECT_EQ(model.ShownFiles(), 4);
  model.FillFileList(&listing, TMasks(QStringLiteral("*.zip")));
  EXPECT_EQ(model.FileStatusText(), "2 folders, 0 files, 0.0 KB");
  // A null listing empties the model and resets all three counts.
  model.FillFileList(nullptr, TMasks(QStringLiteral("*")));
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.FileStatusText(), "0 folders, 0 files, 0.0 KB");
}

TEST_F(FileListModelTest, FolderRowsShowTheirTreeNodesState) {
  TFolderTreeModel tree;
  tree.BuildFromLoginFolder(QStringLiteral("/"));
  // SetListing returns the listing it now holds for the root node, which the entries below are
  // added to.
  TFTPListItems& rootListing = *tree.SetListing(tree.Root(), std::make_unique<TFTPListItems>());
  TFTPListItem* listed = AddFolder(rootListing, QStringLiteral("listed"));
  TFTPListItem* plain = AddFolder(rootListing, QStringLiteral("plain"), /*isLink=*/true);
  TFTPListItem* link = AddFile(rootListing, QStringLiteral("link.txt"), 3, /*isLink=*/true);
  tree.MergeFolderNodes(tree.Root());
  // "typed" gets a tree node that has no listing of its own.
  TFolderTreeNode* typed = tree.AddUnlistedNode(tree.Root(), AddFolder(rootListing, "typed"));
  tree.SetListing(static_cast<TFolderTreeNode*>(listed->Data), std::make_unique<TFTPListItems>());

  model.FillFileList(&rootListing, TMasks(QStringLiteral("*")));
  auto cell = [this](const TFTPListItem* entry, int role) {
    return model.data(model.index(model.RowOf(entry), 0), role);
  };
  // Only the folder whose tree node has a listing is bold; plain has no font value at all.
  EXPECT_TRUE(cell(listed, Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(cell(plain, Qt::FontRole).isValid());
  // The link overlay marks links, folders and files alike.
  EXPECT_TRUE(cell(plain, TFileListModel::LinkOverlayRole).toBool());
  EXPECT_TRUE(cell(link, TFileListModel::LinkOverlayRole).toBool());
  EXPECT_FALSE(cell(listed, TFileListModel::LinkOverlayRole).toBool());
  // A folder whose node was added unlisted is ghosted.
  EXPECT_TRUE(cell(typed->Data().Entry, TFileListModel::GhostedRole).toBool());
  EXPECT_FALSE(cell(plain, TFileListModel::GhostedRole).toBool());
}

// A server chooses every text of a row but its size. What the list shows has control
// characters escaped (an escape sequence never reaches the screen, a line break never
// splits a row); the entry behind the row and the edit role keep the real name, which the
// commands and an in-place rename use.
TEST(FileListModelControlsTest, CellsShowEscapesWhileTheEntryKeepsTheRealName) {
  struct Case {
    QString Name;
    QString Shown;
  };
  const Case cases[] = {
      {QStringLiteral("esc\x1b]0;owned\a.txt"), QString::fromUtf8("esc\\x1b]0;owned\\x07.txt")},
      {QStringLiteral("two\r\nlines"), QString::fromUtf8("two\\x0d\\x0alines")},
      {QStringLiteral("nul") + QChar(0) + QStringLiteral("x"), QString::fromUtf8("nul\\x00x")},
      {QStringLiteral("del\x7f"), QString::fromUtf8("del\\x7f")},
      {QStringLiteral("csi") + QChar(0x9b) + QStringLiteral("2J"), QString::fromUtf8("csi\\x9b2J")},
      {QString::fromUtf8("caf\u00e9 \u65e5\u672c.txt"),
       QString::fromUtf8("caf\u00e9 \u65e5\u672c.txt")},
      // The type column shows the suffix of a name the type database does not know.
      {QStringLiteral("odd.\x1b[5m"), QString::fromUtf8("odd.\\x1b[5m")},
  };
  TFTPListItems listing;
  for (const Case& c : cases) {
    TFTPListItem* entry = AddFile(listing, c.Name, 10);
    // Permissions with CR and LF check that every column, not just the name, is escaped.
    entry->Permissions = QStringLiteral("-rw-\r\n-r--");
  }
  TFileListModel model;
  model.FillFileList(&listing, TMasks(QStringLiteral("*")));
  ASSERT_EQ(model.rowCount(), int(std::size(cases)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Shown.toStdString());
    // The case's index in the array equals the entry's index in the listing, since they were added
    // in array order.
    const int row = model.RowOf(listing[int(&c - cases)]);
    ASSERT_GE(row, 0);
    const QModelIndex name = model.index(row, TFileListModel::NameColumn);
    EXPECT_EQ(name.data().toString(), c.Shown);
    // The edit role returns the raw name, so a rename starts from the real text.
    EXPECT_EQ(name.data(Qt::EditRole).toString(), c.Name);
    EXPECT_EQ(model.EntryAt(row)->Name, c.Name);
    for (int column = 0; column < TFileListModel::ColumnCount; ++column) {
      EXPECT_FALSE(HasControls(model.index(row, column).data().toString())) << column;
    }
    // The type column shows the escaped form of whatever type name the shell icons give.
    EXPECT_EQ(model.index(row, TFileListModel::TypeColumn).data().toString(),
              EscapedControls(ShellIcons().TypeNameOf(c.Name)));
  }
  // The title escapes control characters in the path as well.
  EXPECT_EQ(TFileListModel::FileTitleText(QStringLiteral("/a\r\nb"), TMasks(QStringLiteral("*"))),
            QString::fromUtf8("  Files [/a\\x0d\\x0ab][*]"));
}

TEST(FileSelectionStatusTest, CountsFoldersFilesAndSize) {
  TFTPListItems listing;
  TFTPListItem* small = AddFile(listing, QStringLiteral("a"), 1000);
  TFTPListItem* larger = AddFile(listing, QStringLiteral("b"), 2048);
  TFTPListItem* folder = AddFolder(listing, QStringLiteral("c"));
  TFTPListItem* huge = AddFile(listing, QStringLiteral("d"), kThreeGB);
  TFileSelectionStatus status;
  EXPECT_EQ(status.Text(), "");
  status.Change(*small, true);
  status.Change(*larger, true);
  status.Change(*folder, true);
  // 1000 + 2048 = 3048 bytes is 2.98 KB, shown rounded as "3.0 KB"; the folder counts once and
  // adds no size.
  EXPECT_EQ(status.Text(), "1 folder, 2 files selected, 3.0 KB");
  status.Change(*huge, true);
  // Deselecting subtracts: 2048 + 3 GB remain across two files.
  status.Change(*small, false);
  EXPECT_EQ(status.SelectedSize(), kThreeGB + 2048);
  EXPECT_EQ(status.SelectedFiles(), 2);
  status.Clear();
  EXPECT_EQ(status.Text(), "");
  EXPECT_EQ(status.SelectedFolders(), 0);
}

// A link whose listing gave no size (-1) shows no size and adds nothing to the totals; small
// files show their bytes.
TEST(FileSelectionStatusTest, AnUnknownSizeShowsNothingAndCountsNothing) {
  TFTPListItems listing;
  AddFile(listing, QStringLiteral("a"), 2048);
  TFTPListItem* link = AddFile(listing, QStringLiteral("link"), -1);
  // Below 1024 bytes sizes read in bytes with a singular for 1; 1024 switches to KB.
  const std::pair<qint64, const char*> small[] = {
      {0, "0 bytes"}, {1, "1 byte"}, {17, "17 bytes"}, {1023, "1023 bytes"}, {1024, "1.0 KB"}};
  std::vector<TFTPListItem*> smallItems;
  for (const auto& [size, text] : small) {
    smallItems.push_back(AddFile(listing, QStringLiteral("s%1").arg(size), size));
  }
  TFileListModel model;
  model.FillFileList(&listing, TMasks(QStringLiteral("*")));
  EXPECT_EQ(model.data(model.index(model.RowOf(link), 1)).toString(), "");
  for (size_t i = 0; i < smallItems.size(); ++i) {
    EXPECT_EQ(model.data(model.index(model.RowOf(smallItems[i]), 1)).toString(),
              QLatin1String(small[i].second));
  }
  // Seven files are counted but the -1 size adds nothing: 2048 + 0 + 1 + 17 + 1023 + 1024 = 4113
  // bytes, about 4.02 KB, shown as "4.0 KB".
  EXPECT_EQ(model.FileStatusText(), "0 folders, 7 files, 4.0 KB");
  TFileSelectionStatus status;
  status.Change(*link, true);
  // The link counts as a selected file while the size stays 0.0 KB.
  EXPECT_EQ(status.Text(), "0 folders, 1 file selected, 0.0 KB");
  status.Change(*link, false);
  EXPECT_EQ(status.SelectedSize(), 0);
}

// The per-sort collation keys must give the very order of CompareFileItems, on a large folder
// with many equal keys; every column, both directions.
TEST(FileListModelLargeTest, HundredThousandEntriesSortByTheComparison) {
  TFTPListItems listing;
  listing.Reserve(100000);
  // A fixed seed gives the same names, sizes and dates on every run, so a failure repeats.
  QRandomGenerator random(12);
  const QString suffixes[] = {".txt", ".TXT", ".png", ".tar.gz", ".log", ""};
  for (int i = 0; i < 100000; ++i) {
    // Every tenth entry is a folder, giving the 10000 shown folders checked below.
    const bool isFile = i % 10 != 0;
    TFTPListItem* entry = AddEntry(
        listing,
        // Hidden names and names with dots inside take their type from their own ending too.
        QStringLiteral(".").left(i % 7 == 0 ? 1 : 0) +
            QStringLiteral("Name%1").arg(random.bounded(50000)) +
            QStringLiteral(".v2").left(i % 5 == 0 ? 3 : 0) + suffixes[random.bounded(6)],
        isFile, qint64(random.bounded(1000)) << (i % 34));
    entry->Year = 2000 + random.bounded(25);
    entry->Day = 1 + random.bounded(28);
    // The two permission strings differ in letter case.
    entry->Permissions = random.bounded(2) ? "-rw-r--r--" : "-RWX------";
  }
  TFileListModel model;
  model.FillFileList(&listing, TMasks(QStringLiteral("*")));
  ASSERT_EQ(model.rowCount(), 100000);
  EXPECT_EQ(model.ShownFolders(), 10000);
  // Each sort column is applied in both directions, and every adjacent pair of rows must compare
  // as not greater under CompareFileItems with that same sort column.
  for (const int sortColumn : {1, -1, 2, -2, 3, -3, 4, -4, 5, -5}) {
    SCOPED_TRACE(sortColumn);
    model.SetSortColumn(sortColumn);
    int faults = 0;
    for (int row = 1; row < model.rowCount(); ++row)
      if (model.CompareFileItems(*model.EntryAt(row - 1), *model.EntryAt(row), sortColumn) > 0)
        ++faults;
    EXPECT_EQ(faults, 0);
  }
}

}  // namespace
