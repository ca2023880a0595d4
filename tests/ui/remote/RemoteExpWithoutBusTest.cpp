// An explorer on a saved site whose password should be in the keyring, in a session without
// any bus (a program of its own: Qt keeps the first session bus it reaches).
#include <gtest/gtest.h>

#include <QLocalServer>
#include <QPointer>

#include "RemoteKeyringFixture.h"
#include "support/TestKeyring.h"
#include "ui/remote/RemoteExpActions.h"

namespace remotewindow {
using testsupport::PyFtpdServer;
namespace {

class RemoteExpWithoutBusTest : public RemoteKeyringTest {
 protected:
  void SetUp() override {
    home = testsupport::MakeTempDir(QStringLiteral("nobus"));
    testsupport::UseDeadSessionBus(home->path());
    RemoteKeyringTest::SetUp();
  }
  std::unique_ptr<QTemporaryDir> home;
};

// No keyring to read from: the log says so, the login prompt asks, the login succeeds.
TEST_F(RemoteExpWithoutBusTest, TheLoginPromptAsksWhenThereIsNoKeyring) {
  QPointer<TRemoteExpForm> form = OpenFromBook();
  ASSERT_FALSE(form.isNull());
  WAIT_UNTIL(form.isNull() || Listed(form), kWait);
  ASSERT_FALSE(form.isNull());
  EXPECT_EQ(prompts.Count, 1);
  EXPECT_EQ(prompts.LogAtPrompt,
            (QStringList{QStringLiteral("~ Reading the password of the site from the keyring..."),
                         QStringLiteral("~ No keyring is available to read the password from; "
                                        "it is asked for instead.")}))
      << Joined(prompts.LogAtPrompt);
  EXPECT_TRUE(BookRecord()->Password.isEmpty());
  CloseWindows();
  EXPECT_FALSE(StoreText().contains(PyFtpdServer::Password().toUtf8()));
}

// A keyring that does not answer (a bus that accepts and stays silent, as a stuck daemon or an
// ignored unlock prompt): Abort ends the wait, nothing logs in, and Reconnect starts again.
TEST_F(RemoteExpWithoutBusTest, AbortEndsAWaitForAKeyringThatDoesNotAnswer) {
  QLocalServer silent;
  ASSERT_TRUE(silent.listen(home->path() + QStringLiteral("/silent-bus")))
      << silent.errorString().toStdString();
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(silent.fullServerName()));
  QPointer<TRemoteExpForm> form = OpenFromBook();
  ASSERT_FALSE(form.isNull());
  WAIT_UNTIL(form->Actions->IsEnabled(form->Commands->ToolAbortAction), kWait);
  EXPECT_FALSE(form->Actions->IsEnabled(form->Commands->ToolReconnectAction));
  ASSERT_TRUE(form->Actions->Execute(form->Commands->ToolAbortAction));
  EXPECT_EQ(KeyringLines(form).size(), 2) << Joined(KeyringLines(form));
  EXPECT_TRUE(KeyringLines(form).last().startsWith(
      QStringLiteral("! Reading the password from the keyring was aborted")))
      << Joined(KeyringLines(form));
  // Past the keyring's own bound: its late answer logs nobody in and asks nothing.
  QTest::qWait(6500);
  EXPECT_EQ(prompts.Count, 0);
  EXPECT_FALSE(form->Client()->Security().Connected);
  EXPECT_FALSE(form->Actions->IsEnabled(form->Commands->ToolAbortAction));
  ASSERT_TRUE(form->Actions->IsEnabled(form->Commands->ToolReconnectAction));

  // Reconnect reads again; without a keyring this time, the prompt asks and the login goes on.
  testsupport::UseDeadSessionBus(home->path());
  ASSERT_TRUE(form->Actions->Execute(form->Commands->ToolReconnectAction));
  WAIT_UNTIL(form.isNull() || Listed(form), kWait);
  ASSERT_FALSE(form.isNull());
  EXPECT_EQ(prompts.Count, 1);
  CloseWindows();
}

}  // namespace
}  // namespace remotewindow
