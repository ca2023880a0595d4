/*
 * Drives the site book window against a RegistryStore held by the fixture. In that store each node
 * is a key under the site book tree key, and its default value reads Folder or Site. Each test
 * writes keys first, then builds TSiteBookForm, which reads the tree when it is built. The test
 * then acts through the form's action list, tree widget or keys and checks both the node tree and
 * the store. Connecting is seen through RemoteExplorerFactory, whose creator the fixture replaces
 * with one that makes TFakeExplorer objects and registers them with the remote explorer list.
 * Handlers and spies set before an action answer the modal dialogs and message boxes it opens.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "SiteBookNodes.h"
#include "SiteDialogKeyring.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SiteProperties.h"
#include "ui/UiTestHelpers.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/sitebook/SiteBookNode.h"
#include "ui/sitebook/SitePropertiesForm.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/DesktopKeys.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/RemoteExpList.h"
#include "ui/widgets/RemoteExplorer.h"
#include "ui/widgets/RemoteExplorerFactory.h"

namespace {

// The absolute key of the tree; every node key is this path plus the node's location, joined by
// backslashes.
const QString kTree = RegistryPaths::SiteBookTreeKey();

// For the relative path beta\Inner the result is kTree, a backslash, then beta\Inner, the form
// SiteKeyPath is compared against.
QString TreePath(const QString& relative) {
  return kTree + QLatin1Char('\\') + relative;
}

// Marks a key as a folder through its default (unnamed) value, which is where the form reads the
// node kind.
void AddFolderKey(RegistryStore& store, const QString& relative) {
  store.CreateKey(TreePath(relative));
  store.WriteString(TreePath(relative), QString(), QStringLiteral("Folder"));
}

// A site key is a key whose default value is Site, with its host in the HostName value.
void AddSiteKey(RegistryStore& store, const QString& relative, const QString& host) {
  store.CreateKey(TreePath(relative));
  store.WriteString(TreePath(relative), QString(), QStringLiteral("Site"));
  store.WriteString(TreePath(relative), QStringLiteral("HostName"), host);
}

// Gives the names in the tree widget's display order, which the sort and append checks compare.
QStringList ChildNames(const TSiteBookNode* node) {
  QStringList names;
  for (int i = 0; i < node->childCount(); ++i) names << node->ChildNode(i)->Name();
  return names;
}

// Stands in for a remote explorer window: records what the site book tells it.
class TFakeExplorer : public TRemoteExplorer {
 public:
  explicit TFakeExplorer(TSiteProperties* site) : Site(site) {}
  // Returns a widget owned by the fake itself, never shown.
  QWidget* Window() override { return &window; }
  QString ConnectionLabel() const override { return QStringLiteral("[fake]"); }
  // Clears Site only for the record being forgotten, so the delete test can see that the form told
  // the open window about its own site.
  void ForgetSite(const TSiteProperties* site) override {
    if (Site == site) Site = nullptr;
  }
  void ApplyOptions() override {}
  TThreadedFTPClient* FtpClient() override { return nullptr; }
  QString DestinationFolder() const override { return QString(); }
  void FolderChanged(const QString&, const QString&, const QString&, const QString&) override {}
  TSiteProperties* Site;
  QWidget window;
};

class SiteBookFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every connect goes through this creator. Each fake is registered with RemoteExpList so the
    // form's forget-site calls reach it, and the fixture owns it until the test ends.
    RemoteExplorerFactory::SetCreator([this](QWidget*, TSiteProperties* site) {
      auto explorer = std::make_unique<TFakeExplorer>(site);
      // Quick-connect records are kept in quickRecords for the whole test; tree sites stay with
      // their nodes.
      if (site->QuickConnect) quickRecords.emplace_back(site);  // the window owns it
      RemoteExpList().AddExplorer(explorer.get());
      explorers.push_back(std::move(explorer));
      return explorers.back().get();
    });
  }
  // Unregisters every fake before the fixture's members destroy it. Clears the terminal starter so
  // a lambda capturing a finished test's locals is never called later.
  void TearDown() override {
    RemoteExplorerFactory::SetCreator({});
    for (auto& explorer : explorers) RemoteExpList().RemoveExplorer(explorer.get());
    DesktopServices::SetTerminalStarter({});
  }

  // The store that every form in a test reads and writes.
  RegistryStore store;
  std::vector<std::unique_ptr<TFakeExplorer>> explorers;
  std::vector<std::unique_ptr<TSiteProperties>> quickRecords;
};

}  // namespace

TEST_F(SiteBookFormTest, EmptyRegistryGivesTheRootAndCreatesTheTreeKey) {
  TSiteBookForm form(store);
  TSiteBookNode* root = form.RootNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->childCount(), 0);
  EXPECT_FALSE(root->Name().isEmpty());
  // Building a form on an empty store writes the tree key with the Folder default value.
  EXPECT_EQ(store.ReadString(kTree, QString()), QStringLiteral("Folder"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Site Book"));
  // The root's location is a single backslash.
  EXPECT_EQ(SiteLocation(root), QStringLiteral("\\"));
}

TEST_F(SiteBookFormTest, LoadsFoldersFirstSortedAndSkipsOtherKeys) {
  AddFolderKey(store, QStringLiteral("zeta"));
  AddSiteKey(store, QStringLiteral("Alpha"), QStringLiteral("alpha.example.com"));
  AddFolderKey(store, QStringLiteral("beta"));
  AddSiteKey(store, QStringLiteral("beta\\Inner"), QStringLiteral("inner.example.com"));
  store.CreateKey(TreePath(QStringLiteral("stray")));  // no default value: not shown
  // A default value other than Folder or Site is skipped too.
  store.WriteString(TreePath(QStringLiteral("other")), QString(), QStringLiteral("Thing"));
  TSiteBookForm form(store);
  TSiteBookNode* root = form.RootNode();
  // Folders come first, sorted by name (beta, zeta), and then sites, so Alpha follows zeta
  // although it sorts before both.
  EXPECT_EQ(ChildNames(root),
            (QStringList{QStringLiteral("beta"), QStringLiteral("zeta"), QStringLiteral("Alpha")}));
  TSiteBookNode* inner = Find(root, {QStringLiteral("beta"), QStringLiteral("Inner")});
  ASSERT_NE(inner, nullptr);
  ASSERT_TRUE(inner->IsSite());
  EXPECT_EQ(inner->Data.SiteRecord->HostName, QStringLiteral("inner.example.com"));
  // The record points back to its node, which later tests use to find its key after a rename.
  EXPECT_EQ(inner->Data.SiteRecord->SiteNode, inner);
  // SiteKeyPath gives the full store path; SiteLocation gives the path inside the tree.
  EXPECT_EQ(SiteKeyPath(inner), TreePath(QStringLiteral("beta\\Inner")));
  EXPECT_EQ(SiteLocation(inner), QStringLiteral("\\beta\\Inner"));
  EXPECT_TRUE(store.KeyExists(TreePath(QStringLiteral("stray"))));  // left alone
}

TEST_F(SiteBookFormTest, EnableRulesFollowTheCommandTarget) {
  AddFolderKey(store, QStringLiteral("Work"));
  AddSiteKey(store, QStringLiteral("Site"), QStringLiteral("ftp.example.com"));
  TSiteBookForm form(store);
  TSiteBookNode* root = form.RootNode();
  TSiteBookNode* site = Find(root, {QStringLiteral("Site")});
  TActionList& actions = *form.Actions;
  // Asks the action list whether an action is enabled for the current command target.
  const auto enabled = [&](QAction* action) { return actions.IsEnabled(action); };
  // Root selected: a folder that cannot be deleted or renamed.
  EXPECT_FALSE(enabled(form.FileConnectAction));
  EXPECT_TRUE(enabled(form.FileNewFolderAction));
  EXPECT_TRUE(enabled(form.FileNewSiteAction));
  EXPECT_FALSE(enabled(form.FileDeleteAction));
  EXPECT_FALSE(enabled(form.FileRenameAction));
  EXPECT_FALSE(enabled(form.ToolPingAction));
  EXPECT_TRUE(enabled(form.FileQuickConnectAction));
  // A right press on the site makes it the target without selecting it.
  form.RightPressOn(site);
  EXPECT_EQ(form.SiteBookTreeView->currentItem(), root);
  EXPECT_TRUE(enabled(form.FileConnectAction));
  EXPECT_TRUE(enabled(form.FilePropertiesAction));
  EXPECT_TRUE(enabled(form.ToolTelnetAction));
  EXPECT_FALSE(enabled(form.FileNewFolderAction));
  EXPECT_TRUE(enabled(form.FileDeleteAction));
  form.RightPressOn(root);  // on the selected node: no highlight
  EXPECT_EQ(form.HighlightedNode(), nullptr);
  // With the highlight gone the target is the root again, which cannot connect.
  EXPECT_FALSE(enabled(form.FileConnectAction));
}

TEST_F(SiteBookFormTest, ConnectOpensOnlyForSitesAndDoubleClickOnAFolderDoesNot) {
  AddFolderKey(store, QStringLiteral("Work"));
  AddSiteKey(store, QStringLiteral("Site"), QStringLiteral("ftp.example.com"));
  TSiteBookForm form(store);
  TSiteBookNode* folder = Find(form.RootNode(), {QStringLiteral("Work")});
  TSiteBookNode* site = Find(form.RootNode(), {QStringLiteral("Site")});
  form.SiteBookTreeView->setCurrentItem(folder);
  // Connect on a folder and a double-click on it both open nothing.
  form.Actions->Execute(form.FileConnectAction);
  Q_EMIT form.SiteBookTreeView->itemDoubleClicked(folder, 0);
  EXPECT_TRUE(explorers.empty());
  form.SiteBookTreeView->setCurrentItem(site);
  // A double-click on the site opens exactly one explorer, holding the node's own record object,
  // as the pointer comparison shows.
  Q_EMIT form.SiteBookTreeView->itemDoubleClicked(site, 0);
  ASSERT_EQ(explorers.size(), 1u);
  EXPECT_EQ(explorers[0]->Site, site->Data.SiteRecord.get());
}

TEST_F(SiteBookFormTest, EnterConnectsASiteAndOpensOrClosesAFolder) {
  AddFolderKey(store, QStringLiteral("Work"));
  AddSiteKey(store, QStringLiteral("Work\\Inner"), QStringLiteral("inner.example.com"));
  AddSiteKey(store, QStringLiteral("Site"), QStringLiteral("ftp.example.com"));
  TSiteBookForm form(store);
  form.show();
  form.activateWindow();
  // Key clicks reach only the focused widget of an active window, so the test waits for activation
  // and checks focus first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.SiteBookTreeView->setFocus();
  QWidget* focused = QApplication::focusWidget();
  ASSERT_EQ(focused, form.SiteBookTreeView);
  TSiteBookNode* folder = Find(form.RootNode(), {QStringLiteral("Work")});
  TSiteBookNode* site = Find(form.RootNode(), {QStringLiteral("Site")});

  form.SiteBookTreeView->setCurrentItem(folder);
  const bool expanded = folder->isExpanded();
  // Return and keypad Enter each toggle the folder, so two presses bring it back to where it
  // started.
  QTest::keyClick(focused, Qt::Key_Return);
  EXPECT_NE(folder->isExpanded(), expanded);
  QTest::keyClick(focused, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(folder->isExpanded(), expanded);
  EXPECT_TRUE(explorers.empty());

  form.SiteBookTreeView->setCurrentItem(site);
  // Each press on a site opens a new explorer; a second press does not reuse the first.
  QTest::keyClick(focused, Qt::Key_Return);
  ASSERT_EQ(explorers.size(), 1u);
  EXPECT_EQ(explorers[0]->Site, site->Data.SiteRecord.get());
  QTest::keyClick(focused, Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(explorers.size(), 2u);
  EXPECT_EQ(explorers[1]->Site, site->Data.SiteRecord.get());

  // A right press marks another node for the menu; Enter still goes to the selected site.
  form.SiteBookTreeView->setCurrentItem(site);
  form.RightPressOn(folder);
  QTest::keyClick(focused, Qt::Key_Return);
  ASSERT_EQ(explorers.size(), 3u);
  EXPECT_EQ(explorers[2]->Site, site->Data.SiteRecord.get());

  // Enter in the name editor ends the rename and connects nothing.
  form.Actions->Execute(form.FileRenameAction);
  // The in-place editor is a QLineEdit inside the viewport.
  auto* editor = form.SiteBookTreeView->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(QApplication::focusWidget(), editor);
  editor->setText(QStringLiteral("Renamed"));
  QTest::keyClick(editor, Qt::Key_Return);
  // The commit is queued, so events are pumped for up to 2000 ms until the name changes.
  QDeadlineTimer deadline(2000);
  while (site->Name() != QStringLiteral("Renamed") && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_EQ(site->Name(), QStringLiteral("Renamed"));
  // Return in the editor goes to the editor, so no fourth explorer appears.
  EXPECT_EQ(explorers.size(), 3u);
}

TEST_F(SiteBookFormTest, QuickConnectHandsOverARecordOnlyWhenConnecting) {
  TSiteBookForm form(store);
  // The handler is registered before Execute, since the dialog runs modally inside it. Clicking a
  // button ends the dialog.
  WhenModal<TSitePropertiesForm>([](TSitePropertiesForm* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quick Connect"));
    EXPECT_FALSE(dialog->NameEdit->isEnabled());
    EXPECT_EQ(dialog->PageControl->currentWidget(), dialog->LoginSheet);
    EXPECT_TRUE(dialog->ConnectButton->isDefault());
    // It keeps nothing: no word on where a password would be kept, no keyring asked.
    EXPECT_TRUE(dialog->PasswordPlaceBox->isHidden());
    EXPECT_EQ(ShownKeyring(dialog), TShownKeyring::Unknown);
    dialog->HostNameEdit->setText(QStringLiteral("ftp.example.com"));
    // Cancel after a host was typed still opens nothing.
    dialog->CancelButton->click();
  });
  form.Actions->Execute(form.FileQuickConnectAction);
  EXPECT_TRUE(explorers.empty());

  WhenModal<TSitePropertiesForm>([](TSitePropertiesForm* dialog) {
    dialog->HostNameEdit->setText(QStringLiteral("ftp.example.com"));
    dialog->ConnectButton->click();
  });
  form.Actions->Execute(form.FileQuickConnectAction);
  ASSERT_EQ(explorers.size(), 1u);
  EXPECT_TRUE(explorers[0]->Site->QuickConnect);
  EXPECT_EQ(explorers[0]->Site->HostName, QStringLiteral("ftp.example.com"));
  EXPECT_EQ(store.SubKeyNames(kTree), QStringList());  // nothing stored
}

TEST_F(SiteBookFormTest, NewFolderNumbersReuseTheFirstFreeNumber) {
  TSiteBookForm form(store);
  TSiteBookNode* root = form.RootNode();
  form.Actions->Execute(form.FileNewFolderAction);
  // Each new folder becomes the current item, so the root is selected again before each later one
  // to keep it under the root.
  EXPECT_EQ(form.SiteBookTreeView->currentItem()->text(0), QStringLiteral("New Folder #1"));
  form.SiteBookTreeView->setCurrentItem(root);
  form.Actions->Execute(form.FileNewFolderAction);
  EXPECT_EQ(ChildNames(root),
            (QStringList{QStringLiteral("New Folder #1"), QStringLiteral("New Folder #2")}));
  EXPECT_EQ(store.ReadString(TreePath(QStringLiteral("New Folder #2")), QString()),
            QStringLiteral("Folder"));
  // Renaming #1 to Work frees the number 1.
  ASSERT_TRUE(form.RenameNode(root->ChildNode(0), QStringLiteral("Work")));
  form.SiteBookTreeView->setCurrentItem(root);
  // Names in use are now Work and New Folder #2, so 1 is the lowest free number.
  form.Actions->Execute(form.FileNewFolderAction);
  EXPECT_EQ(ChildNames(root).last(), QStringLiteral("New Folder #1"));  // appended, not sorted
  EXPECT_TRUE(store.KeyExists(TreePath(QStringLiteral("Work"))));
}

TEST_F(SiteBookFormTest, RenameMovesTheKeyAndRefusesClashesAndBadNames) {
  AddFolderKey(store, QStringLiteral("Work"));
  AddSiteKey(store, QStringLiteral("Work\\Site"), QStringLiteral("ftp.example.com"));
  // An extra integer value checks that the move carries all of the key's values.
  store.WriteInteger(TreePath(QStringLiteral("Work\\Site")), QStringLiteral("Left"), 77);
  AddSiteKey(store, QStringLiteral("Other"), QStringLiteral("other.example.com"));
  TSiteBookForm form(store);
  TSiteBookNode* work = Find(form.RootNode(), {QStringLiteral("Work")});
  TSiteBookNode* site = Find(work, {QStringLiteral("Site")});

  EXPECT_TRUE(form.RenameNode(work, QStringLiteral("Projects")));
  EXPECT_EQ(work->Name(), QStringLiteral("Projects"));
  // The old key is gone once its subtree has moved under Projects.
  EXPECT_FALSE(store.KeyExists(TreePath(QStringLiteral("Work"))));
  const QString moved = TreePath(QStringLiteral("Projects\\Site"));
  EXPECT_EQ(store.ReadString(moved, QStringLiteral("HostName")), QStringLiteral("ftp.example.com"));
  EXPECT_EQ(store.ReadInteger(moved, QStringLiteral("Left")), 77);
  EXPECT_EQ(SiteKeyPath(site->Data.SiteRecord->SiteNode), moved);  // found through the node

  struct Case {
    TSiteBookNode* node;
    QString name;
  } refused[] = {{site, QStringLiteral("SITE")},   // own key in another case
                 {work, QStringLiteral("other")},  // a sibling in another case
                 {site, QStringLiteral("a\\b")},   // would split into two keys
                 {site, QStringLiteral("  ")}};
  // Each refused name raises one warning box, which the spy answers with Ok, and leaves the node's
  // name unchanged. Even a case-only change of the node's own name counts as a clash.
  for (const Case& c : refused) {
    const QString before = c.node->Name();
    TMessageBoxSpy spy;
    spy.AnswerNext(QMessageBox::Ok);
    EXPECT_FALSE(form.RenameNode(c.node, c.name)) << c.name.toStdString();
    EXPECT_EQ(spy.Caption, QStringLiteral("Site Book Rename Error"));
    EXPECT_EQ(spy.Icon, QMessageBox::Warning);
    EXPECT_EQ(c.node->Name(), before);
  }
}

TEST_F(SiteBookFormTest, DeleteRemovesTheSubtreeAndOpenExplorersForgetTheirSites) {
  AddFolderKey(store, QStringLiteral("Work"));
  AddFolderKey(store, QStringLiteral("Work\\Deep"));
  AddSiteKey(store, QStringLiteral("Work\\Deep\\Site"), QStringLiteral("ftp.example.com"));
  TSiteBookForm form(store);
  TSiteBookNode* work = Find(form.RootNode(), {QStringLiteral("Work")});
  TSiteBookNode* site = Find(work, {QStringLiteral("Deep"), QStringLiteral("Site")});
  form.SiteBookTreeView->setCurrentItem(site);
  // An explorer is opened on the deep site first, so the delete can be seen reaching it.
  form.Actions->Execute(form.FileConnectAction);
  ASSERT_EQ(explorers.size(), 1u);
  ASSERT_NE(explorers[0]->Site, nullptr);

  form.SiteBookTreeView->setCurrentItem(work);
  TMessageBoxSpy spy;
  // Answering No leaves the store, the tree and the explorer's site untouched.
  spy.AnswerNext(QMessageBox::No);
  form.Actions->Execute(form.FileDeleteAction);
  // A folder with contents says what goes with it, and Enter answers No.
  EXPECT_EQ(spy.Text,
            QStringLiteral("Are you sure to delete [Work]?\n\nIt holds 1 site and 1 folder."));
  EXPECT_EQ(spy.Caption, QStringLiteral("Site Book Delete Confirm"));
  EXPECT_EQ(spy.Default, QMessageBox::No);
  EXPECT_TRUE(store.KeyExists(TreePath(QStringLiteral("Work\\Deep\\Site"))));
  EXPECT_NE(explorers[0]->Site, nullptr);

  // After Yes the whole Work key leaves the store, the root is empty, and ForgetSite clears the
  // explorer's Site.
  spy.AnswerNext(QMessageBox::Yes);
  form.Actions->Execute(form.FileDeleteAction);
  EXPECT_FALSE(store.KeyExists(TreePath(QStringLiteral("Work"))));
  EXPECT_EQ(form.RootNode()->childCount(), 0);
  EXPECT_EQ(explorers[0]->Site, nullptr);
}

TEST_F(SiteBookFormTest, NewSiteStoresTheRecordAndRefusesAnExistingName) {
  AddSiteKey(store, QStringLiteral("Existing"), QStringLiteral("old.example.com"));
  TSiteBookForm form(store);
  TSiteBookNode* root = form.RootNode();
  form.SiteBookTreeView->setCurrentItem(root);

  // fill registers a dialog handler that types a name and host and clicks the button chosen
  // through a pointer to member, so one helper serves both Cancel and Connect.
  const auto fill = [](const QString& name, QPushButton* TSitePropertiesForm::*button) {
    WhenModal<TSitePropertiesForm>([name, button](TSitePropertiesForm* dialog) {
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Site"));
      // A new site under the root shows the root's location, a single backslash.
      EXPECT_EQ(dialog->LocationEdit->text(), QStringLiteral("\\"));
      dialog->NameEdit->setText(name);
      dialog->HostNameEdit->setText(QStringLiteral("new.example.com"));
      (dialog->*button)->click();
    });
  };
  // A taken name (in any case) keeps the dialog open with everything typed; a new name then
  // goes through.
  TMessageBoxSpy spy;
  bool keptOpen = false;
  QString hostKept;
  // OK with a taken name shows the error box while the dialog stays open. The handler checks that,
  // changes the name and clicks OK again within the same dialog run.
  WhenModal<TSitePropertiesForm>([&](TSitePropertiesForm* dialog) {
    dialog->NameEdit->setText(QStringLiteral("EXISTING"));
    dialog->HostNameEdit->setText(QStringLiteral("typed.example.com"));
    // The answer is set before OK so the error box returns at once.
    spy.AnswerNext(QMessageBox::Ok);
    dialog->OkButton->click();
    keptOpen = dialog->isVisible();
    hostKept = dialog->HostNameEdit->text();
    // The refused attempt leaves the existing site's host unchanged.
    EXPECT_EQ(store.ReadString(TreePath(QStringLiteral("Existing")), QStringLiteral("HostName")),
              QStringLiteral("old.example.com"));
    dialog->NameEdit->setText(QStringLiteral("Second"));
    dialog->OkButton->click();
  });
  form.Actions->Execute(form.FileNewSiteAction);
  EXPECT_EQ(spy.Text, QStringLiteral("New name [EXISTING] already exists! Use another name."));
  EXPECT_EQ(spy.Caption, QStringLiteral("Site Book Create Error"));
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(hostKept, QStringLiteral("typed.example.com"));
  EXPECT_EQ(store.ReadString(TreePath(QStringLiteral("Second")), QStringLiteral("HostName")),
            QStringLiteral("typed.example.com"));
  // The root now holds Existing and Second.
  EXPECT_EQ(root->childCount(), 2);
  // Puts the root back as the current item so Fresh is created under it as well.
  form.SiteBookTreeView->setCurrentItem(root);

  fill(QStringLiteral("Fresh"), &TSitePropertiesForm::CancelButton);
  form.Actions->Execute(form.FileNewSiteAction);
  EXPECT_FALSE(store.KeyExists(TreePath(QStringLiteral("Fresh"))));

  fill(QStringLiteral("Fresh"), &TSitePropertiesForm::ConnectButton);
  form.Actions->Execute(form.FileNewSiteAction);
  const QString path = TreePath(QStringLiteral("Fresh"));
  EXPECT_EQ(store.ReadString(path, QString()), QStringLiteral("Site"));
  EXPECT_EQ(store.ReadString(path, QStringLiteral("HostName")), QStringLiteral("new.example.com"));
  // No port was typed, so the stored 21 comes from the form's defaults.
  EXPECT_EQ(store.ReadInteger(path, QStringLiteral("Port")), 21);
  auto* node = static_cast<TSiteBookNode*>(form.SiteBookTreeView->currentItem());
  EXPECT_EQ(node->Name(), QStringLiteral("Fresh"));
  EXPECT_EQ(root->ChildNode(root->childCount() - 1), node);  // appended after the last child
  ASSERT_EQ(explorers.size(), 1u);                           // Connect ran on the new node
  EXPECT_EQ(explorers[0]->Site, node->Data.SiteRecord.get());
}

TEST_F(SiteBookFormTest, PropertiesWritesBackAndPingRunsInTheTerminal) {
  AddSiteKey(store, QStringLiteral("Site"), QStringLiteral("ftp.example.com"));
  TSiteBookForm form(store);
  TSiteBookNode* site = Find(form.RootNode(), {QStringLiteral("Site")});
  // Setting the user on the record is enough for the status line, which is read when the selection
  // changes.
  site->Data.SiteRecord->UserName = QStringLiteral("bob");
  form.SiteBookTreeView->setCurrentItem(site);
  // A site shows user@host, and a folder such as the root shows nothing.
  EXPECT_EQ(form.StatusLabel->text(), QStringLiteral("bob@ftp.example.com"));
  form.SiteBookTreeView->setCurrentItem(form.RootNode());
  EXPECT_TRUE(form.StatusLabel->text().isEmpty());
  form.SiteBookTreeView->setCurrentItem(site);
  // The properties dialog keeps the name fixed and shows the site's own location.
  WhenModal<TSitePropertiesForm>([](TSitePropertiesForm* dialog) {
    EXPECT_EQ(dialog->NameEdit->text(), QStringLiteral("Site"));
    EXPECT_FALSE(dialog->NameEdit->isEnabled());
    EXPECT_EQ(dialog->LocationEdit->text(), QStringLiteral("\\Site"));
    dialog->PortEdit->setText(QStringLiteral("2121"));
    dialog->OkButton->click();
  });
  form.Actions->Execute(form.FilePropertiesAction);
  // OK writes the changed port back to the site's key.
  EXPECT_EQ(store.ReadInteger(TreePath(QStringLiteral("Site")), QStringLiteral("Port")), 2121);
  // Properties opens no explorer.
  EXPECT_TRUE(explorers.empty());

  QStringList started;
  // The terminal starter is replaced so ping is recorded rather than run; returning true reports a
  // successful start.
  DesktopServices::SetTerminalStarter([&](const QString& program, const QStringList& args) {
    started << program << args;
    return true;
  });
  form.Actions->Execute(form.ToolPingAction);
  // Ping runs the configured ping program with the site's host as its only argument.
  EXPECT_EQ(started, (QStringList{GlobalOptions().PingApp, QStringLiteral("ftp.example.com")}));
}

TEST_F(SiteBookFormTest, WindowPositionIsSavedAtDestruction) {
  {
    // The form is destroyed at the end of this block, and that is when it saves its geometry.
    TSiteBookForm form(store);
    form.setGeometry(30, 40, 260, 380);
  }
  const QString key = RegistryPaths::SiteBookKey();
  EXPECT_EQ(store.ReadInteger(key, QStringLiteral("Left")), 30);
  EXPECT_EQ(store.ReadInteger(key, QStringLiteral("Width")), 260);
  TSiteBookForm again(store);
  // The placement function offers (0, 0), but the saved rectangle wins, so both position and size
  // come back.
  again.PlaceWindow([](const QSize&) { return QPoint(0, 0); });
  EXPECT_EQ(again.geometry(), QRect(30, 40, 260, 380));
}

TEST_F(SiteBookFormTest, InPlaceEditCommitsTheRenameAndEscapeCancelsIt) {
  AddSiteKey(store, QStringLiteral("Site"), QStringLiteral("ftp.example.com"));
  TSiteBookForm form(store);
  form.show();
  TSiteBookNode* site = Find(form.RootNode(), {QStringLiteral("Site")});
  form.SiteBookTreeView->setCurrentItem(site);
  form.Actions->Execute(form.FileRenameAction);
  auto* editor = form.SiteBookTreeView->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("Renamed"));
  // Escape closes the editor without renaming.
  QTest::keyClick(editor, Qt::Key_Escape);
  // The closed editor is deleted now, so the findChild below cannot return it in place of the next
  // editor.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor
  QCoreApplication::processEvents();
  EXPECT_EQ(site->Name(), QStringLiteral("Site"));
  EXPECT_TRUE(store.KeyExists(TreePath(QStringLiteral("Site"))));

  form.Actions->Execute(form.FileRenameAction);
  editor = form.SiteBookTreeView->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("Renamed"));
  QTest::keyClick(editor, Qt::Key_Return);
  // The editor commits in a queued call, the rename runs in the next turn after it.
  QDeadlineTimer deadline(2000);
  while (site->Name() != QStringLiteral("Renamed") && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_EQ(site->Name(), QStringLiteral("Renamed"));
  EXPECT_EQ(site->Name(), QStringLiteral("Renamed"));
  EXPECT_EQ(store.ReadString(TreePath(QStringLiteral("Renamed")), QStringLiteral("HostName")),
            QStringLiteral("ftp.example.com"));
}

TEST_F(SiteBookFormTest, RightPressHighlightsWithoutSelectingAndDelKeyDeletes) {
  AddSiteKey(store, QStringLiteral("Site"), QStringLiteral("ftp.example.com"));
  TSiteBookForm form(store);
  form.show();
  TSiteBookNode* root = form.RootNode();
  TSiteBookNode* site = Find(root, {QStringLiteral("Site")});
  QWidget* viewport = form.SiteBookTreeView->viewport();
  // Aims at the centre of the site's row, in viewport coordinates.
  const QPoint onSite = form.SiteBookTreeView->visualItemRect(site).center();
  QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, onSite);
  EXPECT_EQ(form.HighlightedNode(), site);
  EXPECT_EQ(form.SiteBookTreeView->currentItem(), root);
  // The command target follows the highlight, not the selection.
  EXPECT_EQ(form.CommandTarget(), site);
  QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, onSite);
  // Clears the highlight so the Delete checks below act on the selection.
  form.RemoveHighlight();

  form.SiteBookTreeView->setCurrentItem(root);
  form.SiteBookTreeView->setFocus();
  QTest::keyClick(form.SiteBookTreeView, Qt::Key_Delete);  // the root: rule says no
  EXPECT_EQ(root->childCount(), 1);
  form.SiteBookTreeView->setCurrentItem(site);
  TMessageBoxSpy spy;
  spy.AnswerNext(QMessageBox::Yes);
  QTest::keyClick(form.SiteBookTreeView, Qt::Key_Delete);
  // Deleting a site asks for confirmation exactly once.
  EXPECT_EQ(spy.Count, 1);
  EXPECT_EQ(root->childCount(), 0);
  EXPECT_FALSE(store.KeyExists(TreePath(QStringLiteral("Site"))));
}

TEST_F(SiteBookFormTest, CommandsCarryTheirCaptionsHintsAndKeys) {
  TSiteBookForm form(store);
  // Each row holds the object name, the caption with & before its mnemonic letter, the tool tip,
  // the status tip and the shortcut; {} means no shortcut.
  struct Row {
    const char* name;
    const char* caption;
    const char* tip;
    const char* status;
    QKeySequence key;
  } rows[] = {
      {"FileConnectAction", "&Connect...", "Connect...", "Connect to Selected Site...", {}},
      {"FileQuickConnectAction", "&Quick Connect...", "Quick Connect...", "Quick Connect...",
       QKeySequence(Qt::Key_F4)},
      {"FileNewFolderAction", "New &Folder", "New Folder", "Make New Folder",
       QKeySequence(Qt::Key_F11)},
      {"FileNewSiteAction", "New &Site...", "New Site...", "Make New Site...",
       QKeySequence(Qt::Key_F12)},
      {"FileDeleteAction", "&Delete", "Delete", "Delete Selected Node", {}},
      {"FileRenameAction", "Rena&me", "Rename", "Rename Selected Node", QKeySequence(Qt::Key_F2)},
      {"FilePropertiesAction",
       "P&roperties...",
       "Properties...",
       "View Selected Site Properties...",
       {}},
      {"FileHideAction", "&Hide", "Hide", "Hide Site Book", {}},
      {"ToolPingAction", "&Ping...", "Ping...", "Ping to Selected Site...", {}},
      {"ToolTelnetAction", "&Telnet...", "Telnet...", "Telnet to Selected Site...", {}},
  };
  for (const Row& row : rows) {
    // Each action is looked up by its object name.
    auto* action = form.findChild<QAction*>(QLatin1String(row.name));
    ASSERT_NE(action, nullptr) << row.name;
    EXPECT_EQ(action->text(), QString::fromUtf8(row.caption)) << row.name;
    EXPECT_EQ(action->toolTip(), QString::fromUtf8(row.tip)) << row.name;
    EXPECT_EQ(action->statusTip(), QString::fromUtf8(row.status)) << row.name;
    EXPECT_EQ(action->shortcut(), row.key) << row.name;
  }
  form.show();
  // Hide hides the window without destroying the form.
  form.Actions->Execute(form.FileHideAction);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(SiteBookFormTest, AStatusTextTooLongForTheWindowEndsInAnEllipsis) {
  TSiteBookForm form(store);
  // 240 pixels is narrower than the status text needs.
  form.resize(240, 350);
  form.show();
  const QString text = QStringLiteral("Remote explorer windows are not available.");
  form.StatusLabel->setText(text);
  // text() keeps the full string; only ShownText is shortened.
  EXPECT_EQ(form.StatusLabel->text(), text);
  const QString shown = form.StatusLabel->ShownText();
  EXPECT_LT(shown.size(), text.size());
  // Either the single ellipsis character U+2026 or three dots is accepted.
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)) || shown.endsWith(QStringLiteral("...")))
      << shown.toStdString();
  // The tool tip carries the full text that the label cuts short.
  EXPECT_EQ(form.StatusLabel->toolTip(), text);
  EXPECT_EQ(form.width(), 240);  // the text does not widen the window
}

TEST_F(SiteBookFormTest, ShiftF10OpensThePopupMenuOfTheFocusedTree) {
  AddSiteKey(store, QStringLiteral("Site"), QStringLiteral("ftp.example.com"));
  TSiteBookForm form(store);
  // Installed for the whole application during this test so Shift+F10 can reach the tree.
  TContextMenuKeyFilter menuKey;
  qApp->installEventFilter(&menuKey);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.SiteBookTreeView->setCurrentItem(Find(form.RootNode(), {QStringLiteral("Site")}));
  form.SiteBookTreeView->setFocus();
  QWidget* opened = nullptr;
  // The menu blocks inside the key press, so a 50 ms timer, run from the menu's own event loop,
  // records the open popup and closes it so the key press can return.
  QTimer::singleShot(50, [&opened] {
    opened = QApplication::activePopupWidget();
    if (opened != nullptr) opened->close();
  });
  QTest::keyClick(form.SiteBookTreeView, Qt::Key_F10, Qt::ShiftModifier);
  // The menu runs inside the key press, so it has come and gone when the press returns.
  EXPECT_EQ(opened, static_cast<QWidget*>(form.SiteBookPopupMenu));
  // Removed before the filter goes out of scope, so later tests get no Shift+F10 handling.
  qApp->removeEventFilter(&menuKey);
}
