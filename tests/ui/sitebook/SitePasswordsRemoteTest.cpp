#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

#include "SiteDialogKeyring.h"
#include "SiteKeyringSteps.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SiteProperties.h"
#include "support/LoopbackPorts.h"
#include "support/TestMainGuiRun.h"
#include "support/TestPaths.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/remote/RemoteExpForm.h"

namespace {

testsupport::TestKeyring* keyring = nullptr;
QString keyringError;

const QString kTree = RegistryPaths::SiteBookTreeKey();

}  // namespace

// A remote explorer's Site Properties keeps the password the same way, under the key the site
// has now: it was renamed in the book after the window opened. So does the window's close.
TEST(SitePasswordsRemote, SitePropertiesOfAnExplorerKeepThePasswordUnderTheSitesKeyNow) {
  ASSERT_TRUE(keyringError.isEmpty()) << keyringError.toStdString();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("registry.reg"));
  RegistryStore store(path);
  {
    const QString key = kTree + QStringLiteral("\\Local");
    store.CreateKey(key);
    store.WriteString(key, QString(), QStringLiteral("Site"));
    TSiteProperties site;
    site.HostName = QStringLiteral("127.0.0.1");
    site.Port = testsupport::RefusingPort();  // the login fails at once; the window stays
    site.LoginRetry = 1;
    site.ReloginDelay = 0;
    WriteSiteProperties(site, key, store);
  }
  TSiteBookForm book(store);
  TSiteBookNode* node = Find(book.RootNode(), {QStringLiteral("Local")});
  ASSERT_NE(node, nullptr);
  TSiteProperties* record = node->Data.SiteRecord.get();
  QPointer<TRemoteExpForm> form = new TRemoteExpForm(record, store);
  form->show();
  ASSERT_TRUE(book.RenameNode(node, QStringLiteral("Renamed")));
  WAIT_UNTIL(
      !form->Client()->Busy && form->Actions->IsEnabled(form->Commands->ToolSitePropertiesAction),
      20000);

  const QString password = QStringLiteral("Remote-Pass");
  TShownKeyring state = TShownKeyring::Unknown;
  WhenModal<TSitePropertiesForm>([&](TSitePropertiesForm* dialog) {
    KeyringAnswered(dialog);
    state = ShownKeyring(dialog);
    dialog->PasswordEdit->setText(password);
    dialog->OkButton->click();
  });
  form->Actions->Execute(form->Commands->ToolSitePropertiesAction);
  EXPECT_EQ(state, TShownKeyring::Present);
  const QString key = kTree + QStringLiteral("\\Renamed");
  const QString id = store.ReadString(key, QStringLiteral("SiteId")).value_or(QString());
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(id, record->SiteId);
  WAIT_UNTIL(KeyringEntry(*keyring, id) == password, 20000);
  EXPECT_FALSE(store.KeyExists(kTree + QStringLiteral("\\Local")));  // not made again
  EXPECT_EQ(store.ReadString(key, QStringLiteral("PasswordPlace")), QStringLiteral("keyring"));
  EXPECT_FALSE(testsupport::ReadFile(path).contains(password.toUtf8()));
  EXPECT_EQ(record->Password, password);

  // Closing writes the window's layout and the site's last folder under the key the site has
  // now, never under the one it had when the window opened.
  form->close();
  WAIT_UNTIL(form.isNull(), 20000);
  EXPECT_FALSE(store.KeyExists(kTree + QStringLiteral("\\Local")));
  EXPECT_EQ(store.ReadString(key, QStringLiteral("SiteId")), id);
}

int main(int argc, char** argv) {
  return RunGuiTestsOnKeyring(argc, argv, keyring, keyringError);
}
