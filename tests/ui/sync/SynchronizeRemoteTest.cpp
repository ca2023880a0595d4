/*
 * Runs the synchronize command end to end against a PyFtpdServer whose root is a local folder: one
 * local file is compared with the remote folder and sent as the single planned upload. The fixture
 * owns the server, a temporary folder, a registry store and a carrier form built on that store.
 * The test works only through keys sent to the focused widget and waits on WAIT_UNTIL, so window
 * activation must come before each key. TearDown releases the shared pieces in the order the
 * carrier form needs.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../remote/RemoteWindowFixture.h"
#include "core/carrier/CarrierQueue.h"
#include "core/settings/RegistryStore.h"
#include "support/PyFtpdServer.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/carrier/CarrierWindow.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/sync/SyncPreviewModel.h"
#include "ui/sync/SynchronizeForm.h"
#include "ui/widgets/LocalExplorerLink.h"

using namespace remotewindow;
using testsupport::PyFtpdServer;

namespace {

class SynchronizeRemoteTest : public RemoteWindowTest {
 protected:
  // Resets the global LocalExplorerLink to a default one, so the DownloadFolder lambda that
  // captures this test's path does not reach later tests; the server is stopped last, after
  // everything that could talk to it is gone.
  void TearDown() override {
    RemoteWindowTest::TearDown();
    LocalExplorerLink() = TLocalExplorerLink();
    carrier.reset();
    store.reset();
    server.Stop();
  }

  PyFtpdServer server;
  std::unique_ptr<QTemporaryDir> temp;
  std::unique_ptr<RegistryStore> store;
  std::unique_ptr<TCarrierForm> carrier;  // uses the store: goes first
};

TEST_F(SynchronizeRemoteTest, TheWindowsKeyOpensItOnItsFolderAndTheLocalExplorersAndUploads) {
  const TServerLogin login = StartServer(server);
  // The remote /site holds only an empty subfolder, yet the preview check below expects just the
  // one upload row.
  ASSERT_TRUE(QDir().mkpath(login.Root + "/site/old"));
  temp = testsupport::MakeTempDir(QStringLiteral("syncremote"));
  const QString local = temp->filePath(QStringLiteral("here"));
  Put(local + "/up.txt", "to the server");
  // The dialog takes its local folder from this hook, as the LocalFolderEdit check shows.
  LocalExplorerLink().DownloadFolder = [local] { return local; };
  store = std::make_unique<RegistryStore>(temp->filePath(QStringLiteral("registry.reg")));
  // The carrier form must exist before the upload starts: its queue is where the synchronized file
  // is expected to land.
  carrier = std::make_unique<TCarrierForm>(*store);

  TRemoteExpForm* form = Open(QuickSite(login.Port, login.User, login.Password));
  ASSERT_NE(Show(form, QStringLiteral("/site")), nullptr);
  QAction* action = form->Commands->ToolSynchronizeAction;
  EXPECT_EQ(action->objectName(), QStringLiteral("actSynchronize"));
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  // The list must have the focus and the actions must be refreshed, or the synchronize action may
  // still be disabled when the shortcut arrives.
  ActivateList(form);
  form->Actions->UpdateActions();
  ASSERT_TRUE(action->isEnabled());
  // Ctrl+Shift+S is the synchronize shortcut; it goes to the focused widget, as a user's key
  // would.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  TSynchronizeForm* dialog = nullptr;
  // The dialog is a child of the explorer, so findChild finds it; the pointer is assigned inside
  // the wait condition.
  WAIT_UNTIL((dialog = form->findChild<TSynchronizeForm*>()) != nullptr, kWait);
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  EXPECT_EQ(dialog->LocalFolderEdit->text(), local);
  // The remote folder is shown with a trailing slash.
  EXPECT_EQ(dialog->RemoteFolderEdit->text(), QStringLiteral("/site/"));

  // Offscreen there is no window manager to keep a modal dialog in front: the explorer's own
  // activation on opening may come after the dialog's; the test gives it the front again.
  QTest::qWait(300);
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  dialog->CompareButton->setFocus();
  // Alt+C reaches the Compare button through its mnemonic, not by clicking.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
  // Waiting first for the comparison to start keeps the next wait from passing before it has
  // begun.
  WAIT_UNTIL(dialog->Comparing(), kWait);
  WAIT_UNTIL(!dialog->Comparing(), kWait);
  // The window's own client stays free the whole time.
  EXPECT_FALSE(form->Client()->Busy);
  // On failure, the status label says why no row was planned.
  ASSERT_EQ(dialog->Preview->rowCount(), 1) << dialog->StatusLabel->text().toStdString();
  EXPECT_EQ(dialog->Preview->index(0, 0).data().toString(), QStringLiteral("up.txt"));
  EXPECT_EQ(dialog->Preview->index(0, 1).data().toString(), QStringLiteral("Upload"));

  // Alt+S starts the synchronization; the dialog then closes and the upload goes to the carrier
  // queue.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
  WAIT_UNTIL(form->findChild<TSynchronizeForm*>() == nullptr, kWait);  // closed and freed
  TCarrierQueue& queue = carrier->Queue();
  // Waits up to 30 seconds for either outcome, so a failure ends the wait at once; the assertion
  // then prints the first failure's message.
  WAIT_UNTIL(queue.Success().size() == 1 || !queue.Fail().empty(), 30000);
  ASSERT_TRUE(queue.Fail().empty()) << queue.Fail()[0].ErrorMessage.toStdString();
  // The uploaded bytes must be found under the server's root, in the synchronized remote folder.
  QFile landed(login.Root + "/site/up.txt");
  ASSERT_TRUE(landed.open(QIODevice::ReadOnly));
  EXPECT_EQ(landed.readAll(), "to the server");
  // The window shows the file once the queue says it landed there.
  WAIT_UNTIL(RowOf(form, QStringLiteral("up.txt")) >= 0, kWait);
}

}  // namespace
