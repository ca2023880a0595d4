// Explorers on saved sites whose password is in the keyring: a private keyring on a private
// session bus (a program of its own: Qt keeps the first session bus it reaches).
#include <gtest/gtest.h>

#include <QPointer>

#include "RemoteKeyringFixture.h"
#include "core/settings/SecretStoreAwait.h"
#include "core/settings/SitePasswords.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestKeyringSuite.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/remote/RemotePathNavigator.h"
#include "ui/widgets/MessageBar.h"

namespace remotewindow {
using testsupport::PyFtpdServer;
using testsupport::ScriptedFtpServer;
namespace {

using TOutcome = TSecretResult::TOutcome;

const QString kReading = QStringLiteral("~ Reading the password of the site from the keyring...");

// One keyring for the program, started before anything reaches a session bus (Qt keeps the
// first it reaches). The test that locks it comes last.
class RemoteExpKeyringTest : public testsupport::WithTestKeyring<RemoteKeyringTest> {
 protected:
  void KeepInKeyring() {
    TSitePasswords passwords;
    const TSecretResult kept =
        Await([&](TSecretStore::TCallback done) { passwords.Keep(written, done); });
    ASSERT_EQ(kept.outcome, TOutcome::Ok) << kept.errorText.toStdString();
  }
};

// The password is only in the keyring: the window reads it, logs in without asking, and keeps
// it in the book's record for later logins (a Reconnect reads nothing again) and for what it
// hands the queue; the settings file never gets it. Until the keyring answered, the commands
// that use the client stay off.
TEST_F(RemoteExpKeyringTest, APasswordOnlyInTheKeyringLogsInWithoutAPrompt) {
  KeepInKeyring();
  ASSERT_FALSE(StoreText().contains(PyFtpdServer::Password().toUtf8()));
  QPointer<TRemoteExpForm> form = OpenFromBook();
  ASSERT_FALSE(form.isNull());
  // The keyring answers later, never inside the window's constructor.
  EXPECT_EQ(KeyringLines(form), QStringList{kReading}) << Joined(KeyringLines(form));
  EXPECT_FALSE(form->Client()->Busy);
  for (QAction* action :
       {form->Commands->ToolReconnectAction, form->Commands->FileChangeFolderAction,
        form->Commands->ToolSitePropertiesAction, form->Commands->ViewRefreshAction}) {
    EXPECT_FALSE(form->Actions->IsEnabled(action)) << action->objectName().toStdString();
  }

  WAIT_UNTIL(form.isNull() || Listed(form), kWait);
  ASSERT_FALSE(form.isNull());
  EXPECT_EQ(prompts.Count, 0);
  EXPECT_TRUE(form->MessageBar->isHidden()) << form->MessageBar->Text().toStdString();
  ASSERT_NE(BookRecord(), nullptr);
  EXPECT_EQ(BookRecord()->Password, PyFtpdServer::Password());
  EXPECT_EQ(form->Client()->Endpoint.Password, PyFtpdServer::Password());

  ASSERT_TRUE(Run(form, form->Commands->ToolReconnectAction));
  WAIT_UNTIL(form.isNull() || (!form->Client()->Busy &&
                               LogLines(form, QStringLiteral("~ Reconnecting")).size() == 1),
             kWait);
  ASSERT_FALSE(form.isNull());
  WAIT_UNTIL(Listed(form), kWait);
  EXPECT_EQ(LogLines(form, kReading).size(), 1);
  EXPECT_EQ(prompts.Count, 0);

  CloseWindows();
  const QByteArray saved = StoreText();
  EXPECT_TRUE(saved.contains("PasswordPlace")) << "the window saved the site";
  EXPECT_FALSE(saved.contains(PyFtpdServer::Password().toUtf8())) << saved.toStdString();
  RegistryStore reread(storeFile);
  reread.Load();
  EXPECT_FALSE(reread.ReadString(siteKey, QStringLiteral("Password")).has_value());
}

// A window closed before the keyring answered goes without connecting and without a crash
// when the answer comes.
TEST_F(RemoteExpKeyringTest, AWindowClosedWhileReadingNeverConnects) {
  KeepInKeyring();
  ScriptedFtpServer scripted;
  scripted.AnswerLogins();
  RegistryStore& sites = *store;
  TSiteProperties site;
  ReadSiteProperties(site, siteKey, sites);
  site.Port = scripted.Port();
  WriteSiteProperties(site, siteKey, sites);
  QPointer<TRemoteExpForm> form = OpenFromBook();
  ASSERT_FALSE(form.isNull());
  form->close();
  WAIT_UNTIL(form.isNull(), kWait);
  // A later read of the same entry answers after the one the window started.
  TSitePasswords passwords;
  EXPECT_EQ(Await([&](TSecretStore::TCallback done) { passwords.Read(written, done); }).outcome,
            TOutcome::Ok);
  QApplication::processEvents();
  EXPECT_TRUE(scripted.Received().isEmpty()) << scripted.Received().join('|').toStdString();
  EXPECT_EQ(prompts.Count, 0);
}

// The first read found nothing and the prompt answered; the password is in the keyring by
// the time of a Reconnect, which reads it again and logs in without asking. While it reads,
// the browsed window's commands leave the client alone.
TEST_F(RemoteExpKeyringTest, AReconnectReadsTheKeyringAgainAfterAReadThatGaveNone) {
  QPointer<TRemoteExpForm> form = OpenFromBook();
  ASSERT_FALSE(form.isNull());
  WAIT_UNTIL(form.isNull() || Listed(form), kWait);
  ASSERT_FALSE(form.isNull());
  ASSERT_EQ(prompts.Count, 1);
  ASSERT_TRUE(BookRecord()->Password.isEmpty());
  KeepInKeyring();

  ASSERT_TRUE(form->Actions->IsEnabled(form->Commands->ViewRefreshAction));
  ASSERT_TRUE(Run(form, form->Commands->ToolReconnectAction));
  EXPECT_FALSE(form->Client()->Busy);
  for (QAction* action : {form->Commands->ViewRefreshAction, form->Commands->ToolReconnectAction,
                          form->Commands->FileUpOneLevelAction}) {
    EXPECT_FALSE(form->Actions->IsEnabled(action)) << action->objectName().toStdString();
  }
  EXPECT_FALSE(form->PathNavigator->Go(QStringLiteral("/pub")));
  // The login starts with the answer, and the client is busy until it has listed again.
  WAIT_UNTIL(form.isNull() || (BookRecord()->Password == PyFtpdServer::Password() &&
                               !form->Client()->Busy && Listed(form)),
             kWait);
  ASSERT_FALSE(form.isNull());
  EXPECT_EQ(LogLines(form, kReading).size(), 2);
  EXPECT_EQ(LogLines(form, QStringLiteral("~ Reconnecting")).size(), 1);
  EXPECT_EQ(prompts.Count, 1);
  EXPECT_TRUE(form->MessageBar->isHidden()) << form->MessageBar->Text().toStdString();
}

// No entry, or a keyring locked whose unlocking is cancelled: the window logs in all the same
// through the login prompt, which comes after the window said it was reading the keyring. A
// locked keyring is told in the log; the password the user typed is never kept in the record.
TEST_F(RemoteExpKeyringTest, NoEntryOrALockedKeyringLeadsToTheLoginPrompt) {
  const struct {
    const char* name;
    bool keep;
    bool lock;
    QStringList notes;
  } cases[] = {
      {"no entry", false, false, {kReading}},
      {"locked",
       true,
       true,
       {kReading,
        QStringLiteral("~ The keyring is locked or refused to give the password; it is asked "
                       "for instead.")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.keep) KeepInKeyring();
    QString error;
    if (c.lock) {
      ASSERT_TRUE(keyring->Lock(&error)) << error.toStdString();
    }
    prompts.Count = 0;
    QPointer<TRemoteExpForm> form = OpenFromBook();
    ASSERT_FALSE(form.isNull());
    WAIT_UNTIL(form.isNull() || Listed(form), kWait);
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(prompts.Count, 1);
    EXPECT_EQ(prompts.LogAtPrompt, c.notes) << Joined(prompts.LogAtPrompt);
    for (const QString& line : LogLines(form, QString()))
      EXPECT_FALSE(line.contains(PyFtpdServer::Password())) << line.toStdString();
    EXPECT_TRUE(BookRecord()->Password.isEmpty());
    CloseWindows();
    forms.clear();
    EXPECT_FALSE(StoreText().contains(PyFtpdServer::Password().toUtf8()));
  }
}

}  // namespace
}  // namespace remotewindow
