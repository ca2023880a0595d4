/*
 * Tests the site book's import and export commands by running them through the form's action list
 * with every dialog answered in advance. Each test gets a registry file in its own temporary
 * folder and seeds folder or site keys there. It then builds a TSiteBookForm on that store and
 * queues the file choice with WhenModal and the message-box answer with TMessageBoxSpy. The
 * answers are queued before the action runs, because the dialogs open inside that call. Afterwards
 * the test checks the summary text, the nodes in the tree, and the registry as written to disk.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "SiteBookNodes.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SiteProperties.h"
#include "ui/UiTestHelpers.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/sitebook/SiteBookNode.h"
#include "ui/widgets/ActionList.h"

namespace {

const QString kTree = RegistryPaths::SiteBookTreeKey();
// The sample's folder is set by the build, so the test can read it wherever the data lies.
const QString kSample = QStringLiteral(VORNALO_SITE_IMPORT_DATA "/sitemanager.xml");

// Picks `path` in the next file dialog, then answers the message that follows with OK.
void ChooseFileThenAnswer(const QString& path, TMessageBoxSpy& spy, QString* caption = nullptr) {
  // The lambda holds the spy by reference, so the spy must outlive the dialog. The answer is armed
  // before accept so that it is ready for the message box opened after the file is chosen.
  WhenModal<QFileDialog>([path, &spy, caption](QFileDialog* dialog) {
    if (caption != nullptr) *caption = dialog->windowTitle();
    dialog->selectFile(path);
    spy.AnswerNext(QMessageBox::Ok);
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

class SiteBookImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    registryFile = dir.filePath("registry.reg");
    // A fresh registry file for each test, so no test sees keys another one wrote.
    store = std::make_unique<RegistryStore>(registryFile);
  }

  QTemporaryDir dir;
  QString registryFile;
  std::unique_ptr<RegistryStore> store;
};

}  // namespace

TEST_F(SiteBookImportTest, FileZillaSitesGoIntoANewFolderSavedWithASummary) {
  // A folder named FileZilla already exists, so the import must choose the next free name,
  // FileZilla (2).
  store->CreateKey(kTree + "\\FileZilla");
  store->WriteString(kTree + "\\FileZilla", QString(), "Folder");
  TSiteBookForm form(*store);
  EXPECT_EQ(form.SiteImportFileZillaAction->objectName(), "SiteImportFileZillaAction");
  const QMenu* siteMenu = form.menuBar()->actions().constFirst()->menu();
  ASSERT_NE(siteMenu, nullptr);
  EXPECT_TRUE(siteMenu->actions().contains(form.SiteImportFileZillaAction));

  TMessageBoxSpy spy;
  QString caption;
  ChooseFileThenAnswer(kSample, spy, &caption);
  form.Actions->Execute(form.SiteImportFileZillaAction);
  EXPECT_EQ(caption, "Import from FileZilla");
  // The keyring is asked first (none in this program), then the summary comes.
  WAIT_UNTIL(spy.Count == 1, 10000);
  EXPECT_EQ(spy.Caption, "Site Book Import");
  EXPECT_EQ(spy.Icon, QMessageBox::Warning);
  EXPECT_TRUE(
      spy.Text.startsWith("Imported 10 sites in 3 folders; skipped 2:\n"
                          "Work/Bucket: the protocol 7 is not supported\n"
                          "Work/Deeper/Bad port: the port 70000 is not between 1 and "
                          "65535"))
      << spy.Text.toStdString();

  // In the tree, selected, and in the file as soon as the command ends.
  TSiteBookNode* plain = Find(form.RootNode(), {"FileZilla (2)", "Work", "Plain"});
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Data.SiteRecord->HostName, "plain.example.com");
  // The record points back at the node that shows it.
  EXPECT_EQ(plain->Data.SiteRecord->SiteNode, plain);
  // The selection is the new top folder of the import, not one of its sites.
  EXPECT_EQ(form.SiteBookTreeView->currentItem(), Find(form.RootNode(), {"FileZilla (2)"}));
  // A second store reading the same file proves the import was written by the time Execute
  // returned.
  RegistryStore reloaded(registryFile);
  reloaded.Load();
  TSiteProperties site;
  ReadSiteProperties(site, kTree + "\\FileZilla (2)\\Top site", reloaded);
  EXPECT_EQ(site.HostName, "top.example.com");
  EXPECT_EQ(site.Port, 2121);
  // Without a keyring the file keeps what it was given, and the summary says so.
  EXPECT_EQ(site.Password, QString::fromUtf8("Säcret pass"));
  EXPECT_EQ(site.PasswordPlace, TPasswordPlace::SettingsFile);
  EXPECT_TRUE(
      spy.Text.contains("2 passwords were kept in the settings file: no keyring is available."))
      << spy.Text.toStdString();
  EXPECT_EQ(reloaded.ReadString(kTree + "\\FileZilla (2)\\Home", QString()), "Folder");
  // The existing FileZilla folder gets no sites; everything went into the new one.
  EXPECT_EQ(reloaded.SubKeyNames(kTree + "\\FileZilla").size(), 0);
}

TEST_F(SiteBookImportTest, AFileThatCannotBeReadChangesNothing) {
  const QString broken = dir.filePath("sitemanager.xml");
  {
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<FileZilla3>\n<Servers>\n<Server><Host>a.example.com</Host>\n</Servers>\n");
  }
  TSiteBookForm form(*store);
  // The store's full text before the action; comparing it after shows no partial write.
  const QString before = store->ToText();
  TMessageBoxSpy spy;
  ChooseFileThenAnswer(broken, spy);
  form.Actions->Execute(form.SiteImportFileZillaAction);
  // No wait is needed here: the error is reported before Execute returns.
  ASSERT_EQ(spy.Count, 1);
  EXPECT_EQ(spy.Icon, QMessageBox::Critical);
  EXPECT_TRUE(spy.Text.startsWith("Nothing was imported. The file is not valid XML:"))
      << spy.Text.toStdString();
  EXPECT_TRUE(spy.Text.contains("line 4")) << spy.Text.toStdString();
  EXPECT_EQ(store->ToText(), before);
  EXPECT_EQ(form.RootNode()->childCount(), 0);
}

TEST_F(SiteBookImportTest, ExportedFolderComesBackIntoAnotherFolderWithoutPasswords) {
  store->CreateKey(kTree + "\\Work\\Alpha");
  store->WriteString(kTree + "\\Work", QString(), "Folder");
  store->WriteString(kTree + "\\Work\\Alpha", QString(), "Site");
  TSiteProperties alpha;
  alpha.HostName = "alpha.example.com";
  alpha.UserName = "alice";
  alpha.Password = "Secret-1";
  alpha.Port = 2100;
  // Writing the site gives alpha a SiteId, which the checks below rely on.
  WriteSiteProperties(alpha, kTree + "\\Work\\Alpha", *store);
  store->CreateKey(kTree + "\\Into");
  store->WriteString(kTree + "\\Into", QString(), "Folder");
  TSiteBookForm form(*store);

  const QString exported = dir.filePath("work.json");
  form.SiteBookTreeView->setCurrentItem(Find(form.RootNode(), {"Work"}));
  WhenModal<QFileDialog>([&exported](QFileDialog* dialog) {
    // Export must open a save dialog, not an open dialog.
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->selectFile(exported);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  form.Actions->Execute(form.SiteExportAction);
  QFile file(exported);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.contains("alpha.example.com"));
  EXPECT_FALSE(bytes.contains("Secret-1"));
  // The id names a keyring entry of this book only; a copy sharing it would share the password.
  ASSERT_FALSE(alpha.SiteId.isEmpty());
  EXPECT_FALSE(bytes.contains(alpha.SiteId.toUtf8()));
  EXPECT_FALSE(bytes.contains("SiteId"));
  EXPECT_FALSE(bytes.contains("PasswordPlace"));

  TSiteBookNode* into = Find(form.RootNode(), {"Into"});
  // The first round creates Alpha and the second finds that name taken.
  for (int round = 0; round < 2; ++round) {
    // A new spy each round, so Count starts at zero every time.
    TMessageBoxSpy spy;
    ChooseFileThenAnswer(exported, spy);
    // Import goes into the selected folder, so Into is selected again before each run.
    form.SiteBookTreeView->setCurrentItem(into);
    form.Actions->Execute(form.SiteImportAction);
    WAIT_UNTIL(spy.Count == 1, 10000);
    EXPECT_EQ(spy.Text, "Imported 1 site.");
  }
  // The second import finds the name taken.
  TSiteBookNode* copy = Find(into, {"Alpha (2)"});
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(Find(into, {"Alpha"}), nullptr);
  EXPECT_EQ(copy->Data.SiteRecord->HostName, "alpha.example.com");
  EXPECT_EQ(copy->Data.SiteRecord->Port, 2100);
  EXPECT_EQ(copy->Data.SiteRecord->UserName, "alice");
  EXPECT_TRUE(copy->Data.SiteRecord->Password.isEmpty());
  // Each import makes new ids, in the file as in memory.
  const QStringList ids{alpha.SiteId, Find(into, {"Alpha"})->Data.SiteRecord->SiteId,
                        copy->Data.SiteRecord->SiteId};
  // Three different ids: the original's and one for each import.
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3) << ids.join(' ').toStdString();
  // The id in the file matches the one in memory.
  EXPECT_EQ(store->ReadString(kTree + "\\Into\\Alpha (2)", "SiteId"), ids[2]);
  EXPECT_EQ(store->ReadString(kTree + "\\Into\\Alpha (2)", QString()), "Site");
  // The imported site is selected.
  EXPECT_EQ(form.SiteBookTreeView->currentItem(), copy);
}

// A name made of markup must appear literally in the summary. The site is still skipped, here for
// port 0.
TEST_F(SiteBookImportTest, NamesFromTheFileAreShownAsPlainText) {
  const QString hostile = dir.filePath("hostile.json");
  {
    QFile file(hostile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"Format":"vornalo-explorer-sites","Version":1,"Items":[
      {"Type":"Site","Name":"<b>bold</b>","HostName":"x.example.com","Port":0}]})");
  }
  TSiteBookForm form(*store);
  // Starts as AutoText, so a message box that never opens fails the check at the end.
  Qt::TextFormat format = Qt::AutoText;
  WhenModal<QFileDialog>([&hostile, &format](QFileDialog* dialog) {
    dialog->selectFile(hostile);
    // Armed from inside the file dialog's handler, so it catches the box that opens after accept.
    WhenModal<QMessageBox>([&format](QMessageBox* box) {
      format = box->textFormat();
      EXPECT_EQ(box->text(),
                "Imported 0 sites; skipped 1:\n<b>bold</b>: the port 0 is not between 1 and 65535");
      box->accept();
    });
    QMetaObject::invokeMethod(dialog, "accept");
  });
  form.Actions->Execute(form.SiteImportAction);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(form.RootNode()->childCount(), 0);
}
