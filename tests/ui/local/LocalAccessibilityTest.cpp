/*
 * Tests the local explorer's accessibility in each list view and after its folder is deleted.
 * Every control must have an accessible name, Tab must cycle through the path box, folder tree and
 * file list, and each "Label:" in the properties dialog must label its value. The explorer comes
 * from LocalExplorerFixture, whose helpers create files under root, open the form and run its
 * actions.
 */
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include "LocalExplorerFixture.h"
#include "ui/AccessibleNames.h"
#include "ui/KeyboardChecks.h"
#include "ui/local/LocalExpActions.h"
#include "ui/local/LocalFolderGonePanel.h"
#include "ui/local/LocalPropertiesForm.h"

namespace {

using LocalAccessibilityTest = LocalExplorerFixture;

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
  // Returns an empty name when Qt gives no interface, so such a widget reads as unnamed.
  return node != nullptr ? node->text(QAccessible::Name) : QString();
}

TEST_F(LocalAccessibilityTest, EveryControlHasANameInEachViewAndWhenTheFolderIsGone) {
  Write(At("a/file.txt"), 10);
  OpenAt(At("a"));
  form->activateWindow();
  // The window must be active before the named controls and focus are inspected.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QStringList unnamed = UnnamedAccessibleControls(form.get());
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(AccessibleName(form->FolderTreeView), QStringLiteral("Folders"));
  EXPECT_EQ(AccessibleName(form->FileList->View()), QStringLiteral("Files"));
  // An editable box reads its text as its name; its edit field is the one named.
  EXPECT_EQ(AccessibleName(form->PathCombo->lineEdit()), QStringLiteral("Path"));
  auto* toolBar = form->findChild<QToolBar*>(QStringLiteral("ToolBar"));
  ASSERT_NE(toolBar, nullptr);
  // The toolbar's button is reached through its action, since the button carries the name.
  EXPECT_EQ(AccessibleName(toolBar->widgetForAction(form->Commands->ViewToolbarButtonAction)),
            QStringLiteral("View Style"));
  EXPECT_EQ(AccessibleName(form->StatusPanel2), QStringLiteral("Free space"));

  // The details view is the other widget of the list: named as well.
  ASSERT_TRUE(Run(form->Commands->ViewDetailsAction));
  QApplication::processEvents();
  // Switching views swaps the list's widget, so the naming check runs again on the details widget.
  ASSERT_EQ(form->FileList->View(), form->FileList->DetailsView());
  unnamed = UnnamedAccessibleControls(form.get());
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(AccessibleName(form->FileList->View()), QStringLiteral("Files"));

  // The panel that stands in for a deleted folder: its button says where it goes.
  ASSERT_TRUE(QDir(At("a")).removeRecursively());
  // QTRY polls for up to kWait, because the form notices the deleted folder only after some delay.
  QTRY_VERIFY_WITH_TIMEOUT(form->FolderGone->isVisible(), kWait);
  unnamed = UnnamedAccessibleControls(form.get());
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
  // The button's name includes the folder it leads to, here the fixture's root.
  EXPECT_EQ(AccessibleName(form->FolderGone->GoButton()), QStringLiteral("Go to %1").arg(root));
}

TEST_F(LocalAccessibilityTest, TabGoesFromThePathToTheFoldersToTheFilesAndRoundAgain) {
  Write(At("a/file.txt"), 10);
  OpenAt(At("a"));
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // mid(1) skips the first entry of the walk. The names after it must cycle back to PathCombo,
  // with the list's current view in the middle.
  EXPECT_EQ(TabWalk(form->PathCombo, 3).mid(1),
            (QStringList{"FolderTreeView", "FileListIconView", "PathCombo"}));
  ASSERT_TRUE(Run(form->Commands->ViewDetailsAction));
  QApplication::processEvents();
  EXPECT_EQ(TabWalk(form->PathCombo, 3).mid(1),
            (QStringList{"FolderTreeView", "FileListDetailsView", "PathCombo"}));
}

TEST_F(LocalAccessibilityTest, PropertiesNameEveryValueByItsLabel) {
  Write(At("a.txt"), 10);
  ASSERT_TRUE(QDir().mkpath(At("sub")));
  // The check runs for one file and for a file together with a folder, since the dialog differs
  // between them.
  for (const QStringList& paths : {QStringList{At("a.txt")}, QStringList{At("a.txt"), At("sub")}}) {
    TLocalPropertiesForm dialog(paths, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QStringList unnamed = UnnamedAccessibleControls(&dialog);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
    // Each "Label:" in front of a value is that value's label for a screen reader.
    int labelled = 0;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (!label->text().endsWith(QLatin1Char(':'))) continue;
      ASSERT_NE(label->buddy(), nullptr) << label->text().toStdString();
      const auto relations =
          QAccessible::queryAccessibleInterface(label->buddy())->relations(QAccessible::Label);
      ASSERT_EQ(relations.size(), 1) << label->text().toStdString();
      EXPECT_EQ(relations.front().first->object(), label);
      ++labelled;
    }
    EXPECT_GT(labelled, 0);
    // Checks that the Size value was filled in.
    EXPECT_EQ(dialog.Value(QStringLiteral("Size")).isEmpty(), false);
  }
}

}  // namespace
