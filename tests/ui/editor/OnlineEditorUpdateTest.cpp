/*
 * Tests the online editor's update path against a live FTP server fixture, a scripted server and a
 * port with nothing listening. Each test opens a downloaded remote file in a TOnlineEditorForm,
 * edits the text, runs the update or close action and waits for the form to go idle. It then
 * checks the server's bytes, the tab's text and modified flag, the log, and the temporary-copy
 * folder. TempFolderOptions is a member, so it is set up before SetUp builds the form and torn
 * down only after TearDown has destroyed it.
 */
#include <gtest/gtest.h>

#include "ui/editor/QsciHeaders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTabBar>

#include "core/common/TemporaryDownloads.h"
#include "core/settings/GlobalOptions.h"
#include "support/FtpFixtures.h"
#include "support/ScriptedFtpServer.h"
#include "ui/UiTestHelpers.h"
#include "ui/editor/EditorTestHelpers.h"
#include "ui/widgets/QrvLogDisp.h"

using editortest::Downloaded;
using editortest::Execute;
using editortest::WaitIdle;

namespace {

// The editor's temporary files go to a folder of the test's own, so a left-over shows.
class TempFolderOptions {
 public:
  // m_dir is built by its member initializer before this body runs, so its path is already valid
  // here.
  TempFolderOptions() {
    TGlobalOptions& options = GlobalOptions();
    m_saved = options.TempDownloadFolder;
    options.TempDownloadFolder = m_dir->path() + QLatin1Char('/');
    // Only the folder is saved for restoring; the two sound settings stay cleared after the test.
    options.ErrorWav.clear();
    options.TransferDoneWav.clear();
  }
  ~TempFolderOptions() {
    // The copies are removed while the option still names the test's folder, and the folder
    // setting is restored only afterwards.
    TemporaryDownloads().RemoveAll();
    GlobalOptions().TempDownloadFolder = m_saved;
  }
  // Every file below the folder: the copies live in private folders inside it.
  QStringList Files() const {
    QStringList files;
    // The walk is recursive and includes hidden files, so a copy left in a private subfolder or
    // under a dot name still counts.
    QDirIterator it(m_dir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      // The test matches any path ending in "/.lock" at any depth.
      if (!file.endsWith(QStringLiteral("/.lock"))) files << file;  // the run folder's own
    }
    return files;
  }

 private:
  std::unique_ptr<QTemporaryDir> m_dir = testsupport::MakeTempDir();
  QString m_saved;
};

// Runs the editor against the fixture's real server, whose "/www" folder is where the remote paths
// point, as the window title checked below shows.
class OnlineEditorPyFtpdTest : public testsupport::PyFtpdFixture {
 protected:
  void SetUp() override {
    PyFtpdFixture::SetUp();
    QDir().mkpath(server.RootPath() + QStringLiteral("/www"));
    // The form is built after the base SetUp has the server running, and TearDown destroys it
    // before the server stops.
    form = std::make_unique<TOnlineEditorForm>(store);
  }
  void TearDown() override {
    form.reset();
    PyFtpdFixture::TearDown();
  }

  QString ServerFile(const QString& name) const {
    return server.RootPath() + QStringLiteral("/www/") + name;
  }

  // Puts `bytes` on the server and opens them as a remote explorer would after a binary
  // download.
  TRemoteEditFile* OpenFromServer(const QString& name, const QByteArray& bytes) {
    // The record's bytes are read back from the server's disk, so the editor starts from exactly
    // what the server holds.
    EXPECT_TRUE(testsupport::WriteFile(ServerFile(name), bytes));
    auto record = Downloaded(QDir(downloads->path()), name, testsupport::ReadFile(ServerFile(name)),
                             QStringLiteral("127.0.0.1"), server.Port());
    // The fixture server's login goes on the record so the update can sign in.
    record->Endpoint.User = testsupport::PyFtpdServer::User();
    record->Endpoint.Password = testsupport::PyFtpdServer::Password();
    EXPECT_TRUE(form->OpenRemoteFile(std::move(record)));
    return form->CurrentFile();
  }

  TempFolderOptions tempOptions;
  std::unique_ptr<QTemporaryDir> downloads = testsupport::MakeTempDir();
  RegistryStore store;
  std::unique_ptr<TOnlineEditorForm> form;
};

// For each case, the expected bytes show "é" written in the file's own encoding (C3 A9 in UTF-8,
// E9 in Latin-1), with the CRLF line ends kept.
TEST_F(OnlineEditorPyFtpdTest, UpdateWritesTheEditedBytesBackExactly) {
  const struct {
    const char* name;
    QByteArray bytes;
    QByteArray expected;  // after "é" and a new line typed at the start of line 2
  } cases[] = {
      {"utf8.cpp", QByteArray("// caf\xc3\xa9\r\nint main() {}\r\n"),
       QByteArray("// caf\xc3\xa9\r\n\xc3\xa9\r\nint main() {}\r\n")},
      {"latin1.txt", QByteArray("caf\xe9\r\nna\xefve\r\n"),
       QByteArray("caf\xe9\r\n\xe9\r\nna\xefve\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromUtf8(c.name);
    OpenFromServer(name, c.bytes);
    // Lines are 0-based, so the cursor sits at the start of the second line. The newline pushes
    // that line down, and "é" goes onto the new empty line. For example, "caf\xe9\r\nna.." becomes
    // "caf\xe9\r\n\xe9\r\nna..".
    form->Editor->setCursorPosition(1, 0);
    form->Editor->SendScintilla(QsciScintillaBase::SCI_NEWLINE);
    form->Editor->insertAt(QStringLiteral("\u00e9"), 1, 0);
    ASSERT_TRUE(Execute(*form, form->FileUpdateAction));
    EXPECT_FALSE(form->Actions->IsEnabled(form->FileCloseAction));  // busy: one at a time
    // If the form never goes idle, the log is printed to show where the transfer stopped.
    ASSERT_TRUE(WaitIdle(*form)) << form->LogDisp->Text().toStdString();
    EXPECT_EQ(testsupport::ReadFile(ServerFile(name)), c.expected)
        << form->LogDisp->Text().toStdString();
    EXPECT_FALSE(form->Editor->isModified());
    // The tab text has no trailing "*" once the upload has cleared the modified state.
    EXPECT_EQ(form->TabControl->tabText(form->TabControl->currentIndex()), name);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Online Editor [127.0.0.1/www/%1]").arg(name));
    EXPECT_TRUE(tempOptions.Files().isEmpty()) << tempOptions.Files().join(' ').toStdString();
    // Connect, upload, quit: nothing stays connected.
    EXPECT_TRUE(form->LogDisp->Text().contains(QStringLiteral("> QUIT")));
  }
}

// Closing a modified tab asks one question. Yes starts the upload, and the tab closes only when
// that upload has finished.
TEST_F(OnlineEditorPyFtpdTest, CloseAnsweredYesUploadsThenCloses) {
  OpenFromServer(QStringLiteral("a.py"), "print(1)\n");
  form->Editor->insertAt(QStringLiteral("# x\n"), 0, 0);
  TMessageBoxSpy spy;
  spy.AnswerNext(QMessageBox::Yes);
  ASSERT_TRUE(Execute(*form, form->FileCloseAction));
  EXPECT_EQ(spy.Count, 1);
  EXPECT_EQ(form->TabControl->count(), 1);  // still open while the upload runs
  ASSERT_TRUE(WaitIdle(*form));
  EXPECT_EQ(testsupport::ReadFile(ServerFile(QStringLiteral("a.py"))),
            QByteArray("# x\nprint(1)\n"));
  EXPECT_EQ(form->TabControl->count(), 0);
  EXPECT_FALSE(form->CloseAfterUpdate);
}

// Has no server of its own: each test brings a scripted server or a port nobody listens on.
class OnlineEditorFailureTest : public ::testing::Test {
 protected:
  void SetUp() override { form = std::make_unique<TOnlineEditorForm>(store); }
  void TearDown() override { form.reset(); }

  TempFolderOptions tempOptions;
  std::unique_ptr<QTemporaryDir> downloads = testsupport::MakeTempDir();
  RegistryStore store;
  std::unique_ptr<TOnlineEditorForm> form;
};

// The scripted server logs in and goes passive, then refuses every STOR with 553.
TEST_F(OnlineEditorFailureTest, RefusedUploadKeepsTheTabModifiedAndItsText) {
  testsupport::ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always(QStringLiteral("PASV"), "227 Entering Passive Mode ({PASV}).\r\n");
  server.Always(QStringLiteral("STOR"), "553 Could not create file.\r\n");
  server.Always(QStringLiteral("QUIT"), "221 Goodbye.\r\n");
  ASSERT_TRUE(
      form->OpenRemoteFile(Downloaded(QDir(downloads->path()), QStringLiteral("a.txt"), "one\r\n",
                                      QStringLiteral("127.0.0.1"), server.Port())));
  form->Editor->insertAt(QStringLiteral("new "), 0, 0);

  // Closing with Yes: the update fails, so the tab stays.
  TMessageBoxSpy spy;
  spy.AnswerNext(QMessageBox::Yes);
  ASSERT_TRUE(Execute(*form, form->FileCloseAction));
  ASSERT_TRUE(WaitIdle(*form));
  // Exactly one STOR is expected: the failed upload is not repeated.
  EXPECT_TRUE(server.Received().filter(QStringLiteral("STOR /www/a.txt")).size() == 1)
      << server.Received().join('|').toStdString();
  EXPECT_TRUE(
      server.WaitUntil([&] { return server.Received().contains(QStringLiteral("QUIT")); }, 5000));
  ASSERT_EQ(form->TabControl->count(), 1);
  EXPECT_FALSE(form->CloseAfterUpdate);
  EXPECT_TRUE(form->Editor->isModified());
  EXPECT_EQ(form->TabControl->tabText(0), QStringLiteral("a.txt*"));
  // The editor still holds the edit "new " in front of the downloaded "one\r\n".
  EXPECT_EQ(form->FileBytes(form->CurrentFile()), QByteArray("new one\r\n"));
  EXPECT_TRUE(tempOptions.Files().isEmpty());
  EXPECT_TRUE(form->LogDisp->Text().contains(QStringLiteral("< 553")));
  EXPECT_TRUE(form->Actions->IsEnabled(form->FileUpdateAction));  // the user can try again
}

TEST_F(OnlineEditorFailureTest, UnreachableServerEndsTheUpdateWithoutQuit) {
  // A free port has no listener, so the connection fails before any login and no QUIT is ever
  // sent.
  const quint16 deadPort = testsupport::FreeLocalPort();
  ASSERT_TRUE(form->OpenRemoteFile(Downloaded(QDir(downloads->path()), QStringLiteral("a.txt"),
                                              "one\n", QStringLiteral("127.0.0.1"), deadPort)));
  form->Editor->insertAt(QStringLiteral("x"), 0, 0);
  ASSERT_TRUE(Execute(*form, form->FileUpdateAction));
  ASSERT_TRUE(WaitIdle(*form));
  EXPECT_TRUE(form->Editor->isModified());
  EXPECT_EQ(form->FileBytes(form->CurrentFile()), QByteArray("xone\n"));
  EXPECT_TRUE(tempOptions.Files().isEmpty());
  EXPECT_FALSE(form->LogDisp->Text().contains(QStringLiteral("> QUIT")));
}

}  // namespace
