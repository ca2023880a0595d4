/*
 * Tests the synchronize dialog end to end against a pyftpdlib server or a scripted FTP server.
 * Each test builds a local tree and a server tree with files the dialog should treat differently,
 * then drives the dialog by keys as a user would. The keys are Alt+C to compare, Space to toggle a
 * preview row, Alt+S to synchronize and Esc to cancel. The test then checks the preview rows, the
 * summary and status texts, the confirmation box, the items queued in the carrier window and the
 * files that end up on each side. The fixture owns the server, the dialog's login client, the
 * dialog and the carrier window, and tears the dialog down first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "../AccessibleNames.h"
#include "../UiTestHelpers.h"
#include "core/carrier/CarrierQueue.h"
#include "core/carrier/FTPCarryItem.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/settings/RegistryStore.h"
#include "support/PyFtpdServer.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/carrier/CarrierWindow.h"
#include "ui/local/LocalExpActions.h"
#include "ui/local/LocalExplorerForm.h"
#include "ui/sync/SyncPreviewModel.h"
#include "ui/sync/SynchronizeForm.h"
#include "ui/sync/SynchronizeOpener.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/RemoteExpList.h"
#include "ui/widgets/RemoteExplorer.h"

using testsupport::PyFtpdServer;
using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

// Upper bound in milliseconds for each WAIT_UNTIL; the waits return as soon as their condition
// holds.
constexpr int kWait = 20000;
// Fixed reference time for every file stamp, so expected modification times can be compared
// exactly after transfers.
const QDateTime kOld = QDateTime::fromSecsSinceEpoch(1700000000);
// Three days apart: even a listing that tells only the day knows which is newer.
const QDateTime kNew = kOld.addDays(3);

// A remote explorer as the local explorer sees one: its client's login and its folder.
class FakeRemoteExplorer : public TRemoteExplorer {
 public:
  // Each override returns a fixed value or a member, so the local explorer can read a login and a
  // folder without any real connection.
  QWidget* Window() override { return &window; }
  QString ConnectionLabel() const override { return QStringLiteral("[fake]"); }
  void ForgetSite(const TSiteProperties*) override {}
  void ApplyOptions() override {}
  TThreadedFTPClient* FtpClient() override { return &client; }
  QString DestinationFolder() const override { return folder; }
  int ServerTimeOffsetMinutes() const override { return 90; }
  // Records each folder reported as changed, so a test can check which server folder was
  // announced.
  void FolderChanged(const QString&, const QString&, const QString&,
                     const QString& changed) override {
    folders << changed;
  }

  // Members are public so a test can set the client's endpoint and read what was recorded.
  QWidget window;
  TThreadedFTPClient client;
  // Matches the remote folder the tests use, so the dialog opened from the local explorer starts
  // on "/site/".
  QString folder = QStringLiteral("/site/");
  QStringList folders;
};

// A local tree and a pyftpdlib tree that differ in every way a synchronization looks at.
class SynchronizeFormTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary tree, so files, trash and settings never leak between tests.
  void SetUp() override {
    temp = testsupport::MakeTempDir(QStringLiteral("sync"));
    ASSERT_TRUE(temp->isValid());
    local = temp->filePath(QStringLiteral("local"));
    ASSERT_TRUE(QDir().mkpath(local));
    // The data folder must exist before XDG_DATA_HOME points at it, so the trash lands under it.
    ASSERT_TRUE(QDir().mkpath(temp->filePath(QStringLiteral("data"))));
    // The trash of these tests, never the user's.
    qputenv("XDG_DATA_HOME", temp->filePath(QStringLiteral("data")).toLocal8Bit());
    // Settings go to a registry file inside the temporary tree, so the carrier and explorer forms
    // read no real configuration.
    store = std::make_unique<RegistryStore>(temp->filePath(QStringLiteral("config/registry.reg")));
  }
  // The dialog goes before the carrier window it may queue into, and both go before the server
  // they talk to stops.
  void TearDown() override {
    form.reset();
    carrier.reset();
    server.Stop();
  }

  // Creates parent folders first, so nested paths such as sub/inner.txt work without a separate
  // mkpath. An ASSERT here returns only from this helper, so the test goes on but is marked
  // failed.
  static void Write(const QString& path, const QByteArray& content, const QDateTime& time) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    file.flush();  // a later flush would stamp the file with the present time
    // Setting the time last makes the stamp exactly the given time, which the comparisons and the
    // time checks after transfers rely on.
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    // A file that cannot be read gives "<missing>" rather than empty bytes, so a missing file
    // never equals an expected empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  QString Here(const QString& relative) const { return local + '/' + relative; }
  // Server paths sit under the server root plus "site/", which matches the remote folder "/site/"
  // that Open uses by default.
  QString There(const QString& relative) const { return server.RootPath() + "/site/" + relative; }

  // new.txt and sub/inner.txt only here, extra.txt and down/d.txt only there, changed.txt
  // newer here, older.txt newer there, same.txt alike, clash a file here and a folder there.
  void MakeTrees() {
    // The server must be running before its tree is written, since There() builds paths from the
    // server's root.
    QString error;
    ASSERT_TRUE(server.Start(&error)) << error.toStdString();
    Write(Here("new.txt"), "new", kOld);
    Write(Here("sub/inner.txt"), "inner", kOld);
    Write(Here("changed.txt"), "changed here", kNew);
    Write(Here("older.txt"), "older here", kOld);
    Write(Here("same.txt"), "same", kOld);
    // A file here named clash against a folder clash/x there makes the one case that no direction
    // can resolve.
    Write(Here("clash"), "a file", kOld);
    Write(There("changed.txt"), "changed", kOld);
    Write(There("older.txt"), "older there!", kNew);
    Write(There("same.txt"), "same", kOld);
    Write(There("extra.txt"), "extra", kOld);
    Write(There("down/d.txt"), "down", kOld);
    ASSERT_TRUE(QDir().mkpath(There("clash/x")));
  }

  // A port of 0 means the pyftpdlib server's own port; the scripted-server tests pass theirs. The
  // login client is owned by the fixture and only lent to the dialog by pointer, so it must
  // outlive the form.
  void Open(const QString& remoteFolder = QStringLiteral("/site/"), quint16 port = 0) {
    login = std::make_unique<TThreadedFTPClient>();
    login->Endpoint.Host = QStringLiteral("127.0.0.1");
    login->Endpoint.Port = QString::number(port != 0 ? port : server.Port());
    login->Endpoint.User = PyFtpdServer::User();
    login->Endpoint.Password = PyFtpdServer::Password();
    // One login attempt with no delay before a retry, so a failing connection ends a test quickly
    // instead of waiting.
    login->LoginRetry = 1;
    login->ReloginDelay = 0;
    TSyncSides sides;
    sides.LocalFolder = local;
    sides.RemoteFolder = remoteFolder;
    sides.Login = login.get();
    // Every remote folder the dialog reports as changed is kept in changedRemote, which the upload
    // test checks after synchronizing.
    sides.RemoteFolderChanged = [this](const QString& folder) { changedRemote << folder; };
    form = std::make_unique<TSynchronizeForm>(sides);
    form->show();
    form->activateWindow();
    // Key() sends to the focus widget, so the dialog must be the active window before any key is
    // pressed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void MakeCarrier() {
    carrier = std::make_unique<TCarrierForm>(*store);
    // The carrier form must register itself as the window that CarrierWindow() returns, since that
    // is where the dialog queues transfers.
    ASSERT_EQ(CarrierWindow(), carrier.get());
  }

  static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Pending events run first so focus changes made just before take effect and the key reaches
    // the intended widget.
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
  }
  void Compare(int waitMs = kWait) {
    // A button's access key clicks it a moment later, as a mouse click shows.
    Key(Qt::Key_C, Qt::AltModifier);
    // First wait for the comparison to start, since the click comes a moment after the key; only
    // then can the end be told from "not yet started".
    WAIT_UNTIL(form->Comparing(), kWait);
    WAIT_UNTIL(!form->Comparing(), waitMs);
    // An empty summary means the comparison ended without a result, and the status text is printed
    // to show why.
    ASSERT_TRUE(form->SummaryLabel->text().size() > 0) << form->StatusLabel->text().toStdString();
  }

  // "path|action|reason|checked" per row ("-" for a row that cannot be checked).
  QStringList Rows() const {
    // Builds one string per preview row in model order. The 'clash' conflict row, for example,
    // becomes "clash|Conflict: ...||-" because its reason column is empty and it has no check box.
    QStringList out;
    const TSyncPreviewModel& m = *form->Preview;
    for (int r = 0; r < m.rowCount(); ++r) {
      const auto text = [&](int c) { return m.index(r, c).data().toString(); };
      const bool checkable = m.flags(m.index(r, 0)).testFlag(Qt::ItemIsUserCheckable);
      const bool checked = m.index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
      out << QStringLiteral("%1|%2|%3|%4")
                 .arg(text(0), text(1), text(2),
                      !checkable ? QStringLiteral("-")
                      : checked  ? QStringLiteral("on")
                                 : QStringLiteral("off"));
    }
    return out;
  }
  // Returns the first row whose path column equals the path, or -1 when no row matches.
  int RowOf(const QString& path) const {
    for (int r = 0; r < form->Preview->rowCount(); ++r) {
      if (form->Preview->index(r, 0).data().toString() == path) return r;
    }
    return -1;
  }
  // Space on the row toggles its check box, as a user does it.
  void Toggle(const QString& path) {
    // A missing path stops the helper at the ASSERT before any key is sent.
    const int row = RowOf(path);
    ASSERT_GE(row, 0) << path.toStdString();
    // Focus and the current index must be on the row's first column, or Space would toggle some
    // other row or nothing.
    form->PreviewView->setFocus();
    form->PreviewView->setCurrentIndex(form->Preview->index(row, 0));
    Key(Qt::Key_Space);
  }
  // Runs the queue until it holds nothing more.
  void RunQueueToEnd(size_t expected) {
    // The queue is done only when nothing waits, nothing runs, and at least the expected number of
    // items has finished, whether it succeeded or failed.
    TCarrierQueue& queue = carrier->Queue();
    // Checking only for an empty queue would pass too early, before the items had even started,
    // which is why the finished count is part of the condition.
    ASSERT_TRUE(PumpUntil(
        [&] {
          return queue.Queue().empty() && queue.Running().empty() &&
                 queue.Success().size() + queue.Fail().size() >= expected;
        },
        30000))
        << queue.Success().size() << " succeeded, " << queue.Fail().size() << " failed";
    // Each failed item is reported with its own error message, so a failure shows its cause and
    // not just a count.
    for (const auto& failed : queue.Fail()) ADD_FAILURE() << failed.ErrorMessage.toStdString();
  }
  // Lists the names of the items in the trash's files folder, sorted, so the result can be
  // compared with a fixed list whatever order the folder gives.
  static QStringList TrashedNames(const QString& dataHome) {
    QStringList names;
    QDirIterator it(dataHome + "/Trash/files", QDir::AllEntries | QDir::NoDotAndDotDot);
    while (it.hasNext()) names << QFileInfo(it.next()).fileName();
    names.sort();
    return names;
  }

  std::unique_ptr<QTemporaryDir> temp;
  QString local;
  std::unique_ptr<RegistryStore> store;
  PyFtpdServer server;
  std::unique_ptr<TThreadedFTPClient> login;
  std::unique_ptr<TSynchronizeForm> form;
  std::unique_ptr<TCarrierForm> carrier;
  QStringList changedRemote;
};

// The defaults only update newer files, never delete extras, and keep Synchronize disabled until a
// comparison exists.
TEST_F(SynchronizeFormTest, EveryControlIsNamedAndTheDefaultsAreTheSafeOnes) {
  MakeTrees();
  Open();
  const QStringList unnamed = UnnamedAccessibleControls(form.get());
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
  EXPECT_TRUE(form->OnlyNewerCheck->isChecked());
  EXPECT_FALSE(form->DeleteExtraCheck->isChecked());
  EXPECT_FALSE(form->SynchronizeButton->isEnabled());
  // Both ways never deletes.
  form->DirectionBox->setCurrentIndex(2);
  EXPECT_FALSE(form->DeleteExtraCheck->isEnabled());
  form->DeleteExtraCheck->setChecked(true);
  // The rule the dialog builds ignores the checked box while the direction is both ways, so no
  // path through the UI leads to a deletion.
  EXPECT_FALSE(form->Rule().DeleteExtra);
}

// For each direction and option mix, the full preview is compared row by row, in path order,
// against the expected actions.
TEST_F(SynchronizeFormTest, ThePreviewListsTheActionsOfEachDirection) {
  MakeTrees();
  Open();
  struct Case {
    int direction;
    bool onlyNewer;
    bool deleteExtra;
    QStringList rows;
  };
  // The reason column of a conflict row is empty, which is why each conflict entry below has
  // "||-".
  const QString conflict = QStringLiteral("Conflict: a file here and a folder on the server");
  // Direction 0 uploads and 1 downloads. With only-newer on, upload skips older.txt because the
  // server copy is newer, and download skips changed.txt because the local copy is newer. same.txt
  // never appears, since it is alike on both sides.
  const std::vector<Case> cases = {
      {0,
       true,
       false,
       {"changed.txt|Upload|newer|on", "clash|" + conflict + "||-",
        "new.txt|Upload|only on the source|on",
        "sub/|Create folder on the server|only on the source|on",
        "sub/inner.txt|Upload|only on the source|on"}},
      // Older targets are replaced and extras deleted only when asked for.
      {0,
       false,
       true,
       {"changed.txt|Upload|newer|on", "clash|" + conflict + "||-",
        "down/|Delete on the server|not on the source|on",
        "extra.txt|Delete on the server|not on the source|on",
        "new.txt|Upload|only on the source|on", "older.txt|Upload|older (replaced)|on",
        "sub/|Create folder on the server|only on the source|on",
        "sub/inner.txt|Upload|only on the source|on"}},
      {1,
       true,
       true,
       {"clash|" + conflict + "||-", "down/|Create folder here|only on the source|on",
        "down/d.txt|Download|only on the source|on", "extra.txt|Download|only on the source|on",
        "new.txt|Delete here|not on the source|on", "older.txt|Download|newer|on",
        "sub/|Delete here|not on the source|on"}},
      {2,
       true,
       false,
       {"changed.txt|Upload|newer|on", "clash|" + conflict + "||-",
        "down/|Create folder here|only on the source|on",
        "down/d.txt|Download|only on the source|on", "extra.txt|Download|only on the source|on",
        "new.txt|Upload|only on the source|on", "older.txt|Download|newer|on",
        "sub/|Create folder on the server|only on the source|on",
        "sub/inner.txt|Upload|only on the source|on"}},
  };
  // The same dialog and trees serve every case, which works only because comparing changes neither
  // tree, as checked at the end of each pass.
  for (const Case& c : cases) {
    // Tags any failure inside this pass with its direction index.
    SCOPED_TRACE(c.direction);
    form->DirectionBox->setCurrentIndex(c.direction);
    form->OnlyNewerCheck->setChecked(c.onlyNewer);
    form->DeleteExtraCheck->setChecked(c.deleteExtra);
    // Compare() presses Alt+C at the focus widget, so focus must be inside the dialog.
    form->CompareButton->setFocus();
    Compare();
    EXPECT_EQ(Rows(), c.rows);
    // Comparing only lists: both trees are as they were.
    EXPECT_TRUE(QFileInfo::exists(There("extra.txt")));
    EXPECT_TRUE(QFileInfo::exists(Here("new.txt")));
    EXPECT_FALSE(QFileInfo::exists(There("new.txt")));
  }
  // A conflict cannot be checked, by key or otherwise.
  Toggle(QStringLiteral("clash"));
  EXPECT_EQ(form->Preview->index(RowOf("clash"), 0).data(Qt::CheckStateRole).toInt(),
            Qt::Unchecked);
  EXPECT_FALSE(form->Preview->setData(form->Preview->index(RowOf("clash"), 0), Qt::Checked,
                                      Qt::CheckStateRole));
}

// Files are filtered by the include mask, while the exclude mask also drops whole folders.
TEST_F(SynchronizeFormTest, MasksChooseFilesAndExcludeFoldersToo) {
  MakeTrees();
  Open();
  // With only-newer off, older.txt is replaced although the server copy is newer.
  form->OnlyNewerCheck->setChecked(false);
  form->IncludeEdit->setFocus();
  form->IncludeEdit->setText(QStringLiteral("*.txt"));
  // "*.txt" keeps clash out, being a file without .txt. "sub" drops the folder and all below it,
  // and "ch*" drops changed.txt.
  form->ExcludeEdit->setText(QStringLiteral("sub;ch*"));
  Compare();
  EXPECT_EQ(Rows(), QStringList({"new.txt|Upload|only on the source|on",
                                 "older.txt|Upload|older (replaced)|on"}));
  // 13 bytes is new.txt (3) plus older.txt (10), the sizes of the local files that would be
  // uploaded.
  EXPECT_EQ(form->SummaryLabel->text(), QStringLiteral("2 uploads (13 bytes)"));
  // Changing a choice drops a preview that no longer tells the truth.
  form->ExcludeEdit->setFocus();
  // Typing one character into the exclude field changes a choice, so the preview built under the
  // old masks is dropped and Synchronize turns off again.
  Key(Qt::Key_X);
  EXPECT_EQ(form->Preview->rowCount(), 0);
  EXPECT_FALSE(form->SynchronizeButton->isEnabled());
}

// Deletion needs a confirmation, and only the rows still checked are carried out: folders and
// deletions at once, files through the carrier queue.
TEST_F(SynchronizeFormTest, UploadCarriesOutOnlyTheCheckedActionsAfterOneConfirmation) {
  MakeTrees();
  MakeCarrier();
  // With the queue's service paused, queued items stay in the queue so their fields can be checked
  // before anything runs.
  carrier->Queue().SetResumeService(false);
  Open();
  form->DeleteExtraCheck->setChecked(true);
  form->OnlyNewerCheck->setChecked(false);
  form->CompareButton->setFocus();
  Compare();
  // Unchecking older.txt and down/ leaves 3 uploads (changed.txt 12 + new.txt 3 + sub/inner.txt 5
  // = 20 bytes), the sub/ folder, the extra.txt deletion and the clash conflict.
  Toggle(QStringLiteral("older.txt"));
  Toggle(QStringLiteral("down/"));
  // The expected text is built with the plural forms and then corrected to the singular ones the
  // dialog writes for a count of 1.
  EXPECT_EQ(form->SummaryLabel->text(),
            QStringLiteral("3 uploads (20 bytes), 1 new folders, 1 deletion, and 1 conflicts")
                .replace(QLatin1String("1 new folders"), QLatin1String("1 new folder"))
                .replace(QLatin1String("1 conflicts"), QLatin1String("1 conflict")));

  // Saying No leaves everything as it was and the dialog open.
  TMessageBoxSpy spy;
  // The spy answers the next message box with No and records its text, its default button and how
  // many boxes were shown.
  spy.AnswerNext(QMessageBox::No);
  Key(Qt::Key_S, Qt::AltModifier);
  WAIT_UNTIL(spy.Count == 1, kWait);
  EXPECT_EQ(spy.Text, QStringLiteral("Delete 1 item?"));
  // No is the default button, so pressing Enter by accident never deletes.
  EXPECT_EQ(spy.Default, QMessageBox::No);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(QFileInfo::exists(There("extra.txt")));
  EXPECT_TRUE(carrier->Queue().Queue().empty());

  // The message box took activation, so the dialog must be active again before the next key can
  // reach it.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->SynchronizeButton->setFocus();
  spy.AnswerNext(QMessageBox::Yes);
  Key(Qt::Key_S, Qt::AltModifier);
  WAIT_UNTIL(spy.Count == 2, kWait);
  // Once the user confirms, the dialog closes by itself when its work is done; the tree checks
  // below rely on that having happened.
  WAIT_UNTIL(!form->isVisible(), kWait);
  // Folders and deletions are done before the transfers are queued.
  EXPECT_TRUE(QFileInfo(There("sub")).isDir());
  EXPECT_FALSE(QFileInfo::exists(There("extra.txt")));
  EXPECT_TRUE(QFileInfo::exists(There("down/d.txt")));  // unchecked
  // The dialog reports the server folder it changed, so an explorer showing it can refresh.
  EXPECT_TRUE(changedRemote.contains(QStringLiteral("/site/")));

  std::vector<QString> queued;
  // Each queued item must be a file upload that overwrites its target and keeps its time, whatever
  // the carrier's own defaults are.
  for (const auto& item : carrier->Queue().Queue()) {
    queued.push_back(item->DestinationPath());
    EXPECT_EQ(item->Direction, carryUpload);
    EXPECT_EQ(item->IfExists, quint8(TTargetExistsChoice::Overwrite));
    EXPECT_TRUE(item->KeepTime);
    EXPECT_EQ(item->IsFolder, 0);
  }
  // The queue's order is not what is tested, so the paths are sorted before the comparison.
  std::sort(queued.begin(), queued.end());
  EXPECT_EQ(queued,
            std::vector<QString>({"/site/changed.txt", "/site/new.txt", "/site/sub/inner.txt"}));
  // Resuming the service lets RunQueue start the three uploads that were held back.
  carrier->Queue().SetResumeService(true);
  carrier->RunQueue();
  RunQueueToEnd(3);
  EXPECT_EQ(Read(There("changed.txt")), "changed here");
  EXPECT_EQ(Read(There("new.txt")), "new");
  EXPECT_EQ(Read(There("sub/inner.txt")), "inner");
  EXPECT_EQ(Read(There("older.txt")), "older there!");  // unchecked: not replaced
  // The uploads keep the local files' times (MFMT), so a new comparison finds them in step.
  EXPECT_EQ(QFileInfo(There("new.txt")).lastModified(), kOld);
  EXPECT_EQ(QFileInfo(There("changed.txt")).lastModified(), kNew);
  EXPECT_TRUE(QFileInfo(There("clash")).isDir());  // the conflict was left alone
}

// Downloading with deletion on trashes the two local extras and fetches the three files that are
// missing or older here.
TEST_F(SynchronizeFormTest, DownloadDeletionsGoToTheTrashAndTheFilesLandAsPlanned) {
  MakeTrees();
  MakeCarrier();
  Open();
  form->DirectionBox->setCurrentIndex(1);
  form->DeleteExtraCheck->setChecked(true);
  form->CompareButton->setFocus();
  Compare();
  TMessageBoxSpy spy;
  spy.AnswerNext(QMessageBox::Yes);
  Key(Qt::Key_S, Qt::AltModifier);
  WAIT_UNTIL(spy.Count == 1, kWait);
  // The two deletions are new.txt and the sub/ folder, which are only here; the folder counts as
  // one item.
  EXPECT_EQ(spy.Text, QStringLiteral("Delete 2 items?"));
  WAIT_UNTIL(!form->isVisible(), kWait);
  // Three downloads: down/d.txt and extra.txt, which are missing here, and older.txt, which is
  // newer on the server.
  RunQueueToEnd(3);
  EXPECT_EQ(Read(Here("down/d.txt")), "down");
  EXPECT_EQ(Read(Here("extra.txt")), "extra");
  EXPECT_EQ(Read(Here("older.txt")), "older there!");
  EXPECT_EQ(Read(Here("changed.txt")), "changed here");  // newer here: kept (only older ones)
  // The downloads keep the server files' times.
  EXPECT_EQ(QFileInfo(Here("down/d.txt")).lastModified(), kOld);
  EXPECT_EQ(QFileInfo(Here("older.txt")).lastModified(), kNew);
  // Never a permanent delete: both are in this test's trash.
  EXPECT_FALSE(QFileInfo::exists(Here("new.txt")));
  EXPECT_FALSE(QFileInfo::exists(Here("sub")));
  // Both items land in the trash under this test's own XDG_DATA_HOME, the folder set in SetUp.
  EXPECT_EQ(TrashedNames(temp->filePath(QStringLiteral("data"))), QStringList({"new.txt", "sub"}));
  // The server side is untouched.
  EXPECT_EQ(Read(There("changed.txt")), "changed");
  EXPECT_TRUE(QFileInfo::exists(There("extra.txt")));
}

// A local tree deeper than the walk's bound gives folder rows down to the bound and one conflict
// row for the place where it stops.
TEST_F(SynchronizeFormTest, TheWalkStopsBelowItsDepthBoundAndSaysSo) {
  QString error;
  ASSERT_TRUE(server.Start(&error)) << error.toStdString();
  // An empty /site/ on the server, so every local folder shows as only on the source.
  ASSERT_TRUE(QDir().mkpath(There("")));
  QString deep = local;
  // The loop appends kMaxDepth + 2 nested "d" folders, one more level than the walk will enter.
  for (int level = 0; level <= TSyncWalk::kMaxDepth + 1; ++level) deep += QStringLiteral("/d");
  Write(deep + "/bottom.txt", "x", kOld);
  Open();
  form->CompareButton->setFocus();
  // 65 folders, each entered and listed: slow on a loaded machine.
  Compare(3 * kWait);
  const int rows = form->Preview->rowCount();
  // kMaxDepth rows create folders and one more row names the folder below the bound.
  ASSERT_EQ(rows, TSyncWalk::kMaxDepth + 1);
  for (int r = 0; r + 1 < rows; ++r) {
    EXPECT_EQ(form->Preview->index(r, 1).data().toString(),
              QStringLiteral("Create folder on the server"));
  }
  const QModelIndex last = form->Preview->index(rows - 1, 0);
  // The conflict row's path holds kMaxDepth + 1 "d/" segments, the deepest folder that gets a row.
  EXPECT_EQ(last.data().toString().count(QStringLiteral("d/")), TSyncWalk::kMaxDepth + 1);
  EXPECT_EQ(last.siblingAtColumn(1).data().toString(),
            QStringLiteral("Conflict: lies more than 64 folders deep; not compared"));
  // Like every conflict, the depth row cannot be checked, so nothing below the bound is ever acted
  // on.
  EXPECT_FALSE(form->Preview->flags(last).testFlag(Qt::ItemIsUserCheckable));
  EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("Compared 65 folders, 0 files."));
}

// The scripted server delays its LIST reply long enough that the comparison is certain to still be
// running when Esc is pressed.
TEST_F(SynchronizeFormTest, EscapeStopsARunningCompareAtOnce) {
  // A server that answers the login and then never sends the listing.
  ScriptedFtpServer scripted;
  scripted.AnswerLogins();
  scripted.Always(QStringLiteral("CWD"), "250 OK.\r\n");
  scripted.Always(QStringLiteral("PWD"), "257 \"/site\"\r\n");
  scripted.Always(QStringLiteral("PASV"), "227 Entering Passive Mode ({PASV}).\r\n");
  // The LIST reply is delayed well beyond kWait, so only a cancel can end this comparison within
  // the test.
  scripted.Always(QStringLiteral("LIST"), ScriptedReply("150 Here it comes.\r\n").Delay(60000));
  Open(QStringLiteral("/site/"), scripted.Port());
  form->CompareButton->setFocus();
  Key(Qt::Key_C, Qt::AltModifier);
  // Waiting for the LIST request proves the walk has reached the network before Esc is pressed.
  WAIT_UNTIL(scripted.Received().filter(QStringLiteral("LIST")).size() == 1, kWait);
  ASSERT_TRUE(form->Comparing());
  // While comparing, the close button reads Cancel and Esc acts on it as a cancel.
  EXPECT_EQ(form->CloseButton->text(), QStringLiteral("Cancel"));
  Key(Qt::Key_Escape);
  // The check follows the key at once with no wait, so the cancel must take effect synchronously.
  EXPECT_FALSE(form->Comparing());
  EXPECT_TRUE(form->isVisible());  // Esc stopped the walk, it did not close the dialog
  EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("Comparing canceled."));
  EXPECT_EQ(form->Preview->rowCount(), 0);
  EXPECT_FALSE(form->SynchronizeButton->isEnabled());
  // Idle again, Esc closes.
  form->CompareButton->setFocus();
  // With no work running, the same key closes the dialog.
  Key(Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
}

// Cancelling while folders are being created on the server stops the run before any transfer is
// queued.
TEST_F(SynchronizeFormTest, EscapeDuringTheFolderStepsQueuesNothing) {
  Write(Here("sub/inner.txt"), "inner", kOld);
  ScriptedFtpServer scripted;
  scripted.AnswerLogins();
  scripted.Always(QStringLiteral("CWD"), "250 OK.\r\n");
  scripted.Always(QStringLiteral("PWD"), "257 \"/site\"\r\n");
  scripted.Always(QStringLiteral("PASV"), "227 Entering Passive Mode ({PASV}).\r\n");
  // An empty listing makes every local item only on the source, so the preview is just sub/ and
  // its file.
  scripted.Always(QStringLiteral("LIST"),
                  ScriptedReply("150 Here it comes.\r\n").DataSend("").Send("226 Done.\r\n"));
  // MKD never gets an answer within the test, which holds the dialog in its folder step.
  scripted.Always(QStringLiteral("MKD"), ScriptedReply("").Delay(60000));
  MakeCarrier();
  carrier->Queue().SetResumeService(false);
  Open(QStringLiteral("/site/"), scripted.Port());
  form->CompareButton->setFocus();
  Compare();
  ASSERT_EQ(Rows(), QStringList({"sub/|Create folder on the server|only on the source|on",
                                 "sub/inner.txt|Upload|only on the source|on"}));
  Key(Qt::Key_S, Qt::AltModifier);
  // Esc is pressed only after the server has received the MKD, so the cancel hits the folder step
  // itself.
  WAIT_UNTIL(scripted.Received().contains(QStringLiteral("MKD /site/sub")), kWait);
  ASSERT_TRUE(form->Working());
  Key(Qt::Key_Escape);
  WAIT_UNTIL(!form->Working(), kWait);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->StatusLabel->text(),
            QStringLiteral("Synchronizing canceled; the transfers were not queued."));
  EXPECT_TRUE(carrier->Queue().Queue().empty());
  // What is left to do is known only after a new comparison.
  EXPECT_EQ(form->Preview->rowCount(), 0);
  EXPECT_FALSE(form->SynchronizeButton->isEnabled());
}

// A server name holding a NUL byte is shown escaped as a conflict, and only the valid file is
// downloaded.
TEST_F(SynchronizeFormTest, AHostileServerNameIsAConflictAndNeverActedOn) {
  ScriptedFtpServer scripted;
  scripted.AnswerLogins();
  scripted.Always(QStringLiteral("CWD"), "250 OK.\r\n");
  scripted.Always(QStringLiteral("PWD"), "257 \"/site\"\r\n");
  scripted.Always(QStringLiteral("PASV"), "227 Entering Passive Mode ({PASV}).\r\n");
  // The explicit length keeps the listing bytes after the embedded NUL, which a plain C string
  // would cut off.
  scripted.Always(QStringLiteral("LIST"),
                  ScriptedReply("150 Here it comes.\r\n")
                      .DataSend(QByteArray("-rw-r--r-- 1 u g 5 Jan 01  2024 evil\0name\r\n"
                                           "-rw-r--r-- 1 u g 4 Jan 01  2024 fine.txt\r\n",
                                           85))
                      .Send("226 Done.\r\n"));
  Open(QStringLiteral("/site/"), scripted.Port());
  MakeCarrier();
  carrier->Queue().SetResumeService(false);
  form->DirectionBox->setCurrentIndex(1);
  form->CompareButton->setFocus();
  Compare();
  const QStringList rows = Rows();
  ASSERT_EQ(rows.size(), 2) << rows.join('\n').toStdString();
  // The NUL is shown as "\x00" in the path, so the row is readable and still tells the name apart.
  EXPECT_EQ(rows[0], QStringLiteral("evil\\x00name|Conflict: the name cannot be used here||-"));
  EXPECT_EQ(rows[1], QStringLiteral("fine.txt|Download|only on the source|on"));
  Key(Qt::Key_S, Qt::AltModifier);
  WAIT_UNTIL(!form->isVisible(), kWait);
  ASSERT_EQ(carrier->Queue().Queue().size(), 1u);
  EXPECT_EQ(carrier->Queue().Queue().front()->FileName, QStringLiteral("fine.txt"));
  // No DELE reached the server, so the bad name caused no action on the server side.
  EXPECT_TRUE(scripted.Received().filter(QStringLiteral("DELE")).isEmpty());
}

// When the listing tells only the day, MDTM on each same-size file decides which side is newer; a
// failed MDTM leaves the file alone.
TEST_F(SynchronizeFormTest, MdtmDecidesWhereTheListingOnlyTellsTheDay) {
  // Noon here on a day the listing names without a time; MDTM tells the instant (in UTC).
  const QDateTime noon(QDate(2024, 1, 1), QTime(12, 0));
  Write(Here("a.txt"), "abc", noon);
  Write(Here("b.txt"), "abc", noon);
  // MDTM replies in UTC, so the local noon is moved two hours later and converted to UTC for
  // a.txt's reply.
  const QByteArray later = noon.addSecs(7200).toUTC().toString("yyyyMMddHHmmss").toLatin1();
  ScriptedFtpServer scripted;
  scripted.AnswerLogins();
  scripted.Always(QStringLiteral("CWD"), "250 OK.\r\n");
  scripted.Always(QStringLiteral("PWD"), "257 \"/site\"\r\n");
  scripted.Always(QStringLiteral("PASV"), "227 Entering Passive Mode ({PASV}).\r\n");
  scripted.Always(QStringLiteral("LIST"), ScriptedReply("150 Here it comes.\r\n")
                                              .DataSend("-rw-r--r-- 1 u g 3 Jan 01  2024 a.txt\r\n"
                                                        "-rw-r--r-- 1 u g 3 Jan 01  2024 b.txt\r\n")
                                              .Send("226 Done.\r\n"));
  scripted.Always(QStringLiteral("MDTM /site/a.txt"), "213 " + later + "\r\n");
  // The refusal leaves b.txt with only the day from its listing line, and its size matches, so no
  // direction can be chosen.
  scripted.Always(QStringLiteral("MDTM /site/b.txt"), "550 Cannot tell.\r\n");
  Open(QStringLiteral("/site/"), scripted.Port());
  form->DirectionBox->setCurrentIndex(1);
  form->CompareButton->setFocus();
  Compare();
  // b.txt stays undecided: same size, and no time tells more than the day.
  EXPECT_EQ(Rows(), QStringList({"a.txt|Download|newer|on"}));
  // One MDTM per same-size file, each sent once and in path order.
  EXPECT_EQ(scripted.Received().filter(QStringLiteral("MDTM")),
            QStringList({"MDTM /site/a.txt", "MDTM /site/b.txt"}));
  // Sizes alone never ask.
  form->CriterionBox->setCurrentIndex(1);
  form->CompareButton->setFocus();
  Compare();
  EXPECT_EQ(Rows(), QStringList());
  // Still the two MDTM from the first comparison: the size-only run sent none.
  EXPECT_EQ(scripted.Received().filter(QStringLiteral("MDTM")).size(), 2);
}

// A server listing by a clock an hour behind ours: one file's MDTM time tells it, so files in
// step are not called newer here (the site sets no offset).
TEST_F(SynchronizeFormTest, TheServersListedClockIsToldFromOneFilesExactTime) {
  // Three hours back keeps the time recent, and the listing line below gives hour and minute
  // rather than a year.
  const QDateTime when = QDateTime::currentDateTime().addSecs(-3 * 3600);
  // A nonzero second makes the exact time differ from anything a minute-precision listing could
  // show.
  const QDateTime exact(when.date(), QTime(when.time().hour(), when.time().minute(), 20));
  Write(Here("a.txt"), "abc", exact);
  Write(Here("b.txt"), "abcd", exact.addSecs(-600));
  const QLocale c = QLocale::c();
  // Builds a listing line in the C locale, so month names are English whatever the machine's
  // locale, with the time an hour behind the given one.
  const auto listed = [&](const QDateTime& t, const char* size, const char* name) {
    return "-rw-r--r-- 1 u g " + QByteArray(size) + " " +
           c.toString(t.addSecs(-3600), QStringLiteral("MMM dd hh:mm")).toLatin1() + " " + name +
           "\r\n";
  };
  ScriptedFtpServer scripted;
  scripted.AnswerLogins();
  scripted.Always(QStringLiteral("CWD"), "250 OK.\r\n");
  scripted.Always(QStringLiteral("PWD"), "257 \"/site\"\r\n");
  scripted.Always(QStringLiteral("PASV"), "227 Entering Passive Mode ({PASV}).\r\n");
  scripted.Always(QStringLiteral("LIST"), ScriptedReply("150 Here it comes.\r\n")
                                              .DataSend(listed(exact, "3", "a.txt") +
                                                        listed(exact.addSecs(-600), "4", "b.txt"))
                                              .Send("226 Done.\r\n"));
  // Only a.txt gets an MDTM answer with its exact UTC time; comparing that with a.txt's listed
  // minute tells the server's clock.
  scripted.Always(QStringLiteral("MDTM /site/a.txt"),
                  "213 " + exact.toUTC().toString("yyyyMMddHHmmss").toLatin1() + "\r\n");
  Open(QStringLiteral("/site/"), scripted.Port());
  form->CompareButton->setFocus();
  Compare();
  // With the hour learned from a.txt, both files count as in step, so the preview is empty rather
  // than showing two uploads.
  EXPECT_EQ(Rows(), QStringList());
  // a.txt told the clock and is known to the second; b.txt's minute now holds its local time.
  EXPECT_EQ(scripted.Received().filter(QStringLiteral("MDTM")),
            QStringList({"MDTM /site/a.txt", "MDTM /site/b.txt"}));
}

// A server folder with a line break is refused with a status message before any connection is
// tried.
TEST_F(SynchronizeFormTest, AServerFolderWithALineBreakIsRefusedBeforeConnecting) {
  ScriptedFtpServer scripted;
  Open(QStringLiteral("/site/"), scripted.Port());
  form->RemoteFolderEdit->setFocus();
  form->RemoteFolderEdit->setText(QStringLiteral("/a\nb/"));
  // setText does not emit textEdited, so the signal is emitted by hand to reach the handler that
  // runs on a user's edit.
  Q_EMIT form->RemoteFolderEdit->textEdited(form->RemoteFolderEdit->text());
  Key(Qt::Key_Return);
  EXPECT_FALSE(form->Comparing());
  EXPECT_EQ(form->StatusLabel->text(),
            QStringLiteral("The server folder cannot be used: the name contains a line break"));
  // A short wait lets any connection that was wrongly started reach the scripted server before its
  // record is checked.
  QTest::qWait(100);
  EXPECT_TRUE(scripted.Received().isEmpty());
}

}  // namespace

// Ctrl+Shift+S in the local explorer opens the dialog on the current local folder and on the
// folder of the remote explorer that was active last.
TEST_F(SynchronizeFormTest, TheLocalExplorersKeyOpensItOnTheLastActiveServerFolder) {
  MakeTrees();
  // The opener is a static hook on the local explorer class, so it is set here and cleared at the
  // end to leave other tests unaffected.
  TLocalExplorerForm::SetSynchronizeOpener(
      {&SynchronizeOpener::CanOpenFromLocal, &SynchronizeOpener::OpenFromLocal});
  auto explorer = std::make_unique<TLocalExplorerForm>(*store);
  explorer->show();
  ASSERT_TRUE(explorer->NavigateTo(Here("sub")));
  explorer->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(explorer.get()));
  QAction* action = explorer->Commands->ToolSynchronizeAction;
  EXPECT_EQ(action->objectName(), QStringLiteral("actSynchronize"));
  EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  // No remote explorer: nothing to synchronize with. (The rules are read when the event loop
  // waits for input; the test's loop never waits, so it reads them as that moment would.)
  explorer->Actions->UpdateActions();
  // With no remote explorer registered, the action is disabled.
  EXPECT_FALSE(action->isEnabled());

  FakeRemoteExplorer remote;
  // The fake's client points at the pyftpdlib server that MakeTrees started, which the dialog's
  // own login copies.
  remote.client.Endpoint.Host = QStringLiteral("127.0.0.1");
  remote.client.Endpoint.Port = QString::number(server.Port());
  remote.client.Endpoint.User = PyFtpdServer::User();
  remote.client.Endpoint.Password = PyFtpdServer::Password();
  RemoteExpList().AddExplorer(&remote);
  // Moving the fake to the front makes it the last active remote explorer, whose folder the dialog
  // opens on.
  RemoteExpList().MoveToFront(&remote);
  explorer->Actions->UpdateActions();
  EXPECT_TRUE(action->isEnabled());
  Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  TSynchronizeForm* dialog = nullptr;
  // The dialog is created as the explorer's child, so it is found through findChild once the
  // shortcut has been handled.
  WAIT_UNTIL((dialog = explorer->findChild<TSynchronizeForm*>()) != nullptr, kWait);
  EXPECT_TRUE(dialog->isVisible());
  // The local folder is shown with the platform's native separators.
  EXPECT_EQ(dialog->LocalFolderEdit->text(), QDir::toNativeSeparators(Here("sub")));
  EXPECT_EQ(dialog->RemoteFolderEdit->text(), QStringLiteral("/site/"));
  // The dialog's own connection: the window's client is left alone.
  dialog->DirectionBox->setCurrentIndex(1);
  dialog->CompareButton->setFocus();
  Key(Qt::Key_C, Qt::AltModifier);
  WAIT_UNTIL(dialog->Comparing(), kWait);
  WAIT_UNTIL(!dialog->Comparing(), kWait);
  // The fake's client never started a thread, showing the dialog compared over a login of its own.
  EXPECT_FALSE(remote.client.HasThread());
  // The first row is changed.txt, the file newer on the server in the local sub folder; the status
  // text is printed if it is missing.
  EXPECT_EQ(dialog->Preview->index(0, 0).data().toString(), QStringLiteral("changed.txt"))
      << dialog->StatusLabel->text().toStdString();
  dialog->close();
  // Unregistering the fake before it goes out of scope leaves the global list holding no dangling
  // pointer, and the action disables again.
  RemoteExpList().RemoveExplorer(&remote);
  explorer->Actions->UpdateActions();
  EXPECT_FALSE(action->isEnabled());
  explorer.reset();
  TLocalExplorerForm::SetSynchronizeOpener({});
}
