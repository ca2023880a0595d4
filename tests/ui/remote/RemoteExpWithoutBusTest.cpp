// An explorer on a saved site whose password should be in the keyring, in a session without
// any bus (a program of its own: Qt keeps the first session bus it reaches).
#include <gtest/gtest.h>

#include <QPointer>

#include "RemoteKeyringFixture.h"
#include "support/TestKeyring.h"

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

}  // namespace
}  // namespace remotewindow
