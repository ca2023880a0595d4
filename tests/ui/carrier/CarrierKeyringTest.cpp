// The queue's question for a password, answered from the keyring of a saved site with the
// same login (a program of its own: Qt keeps the first session bus it reaches).
#include <gtest/gtest.h>

#include <QInputDialog>
#include <QTimer>

#include "CarrierTestSupport.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SecretStoreAwait.h"
#include "core/settings/SitePasswords.h"
#include "support/TestKeyringSuite.h"

namespace {

using TOutcome = TSecretResult::TOutcome;

// One keyring for the program; the test that locks it comes last.
class CarrierKeyringTest : public testsupport::WithTestKeyring<> {
 protected:
  void SetUp() override {
    WithTestKeyring::SetUp();
    // Every password question of the window is recorded and answered with `typed`.
    QObject::connect(&watch, &QTimer::timeout, [this] {
      for (QInputDialog* dialog :
           form.findChildren<QInputDialog*>(QStringLiteral("QueuePasswordDialog"))) {
        if (!dialog->isVisible()) continue;
        asked << dialog->labelText();
        dialog->setTextValue(typed);
        dialog->accept();
      }
    });
    watch.start(10);
  }

  // A saved site of ftp.example.com:21 for `user` keeping its password in the keyring; with
  // `password`, the keyring holds it.
  void AddKeyringSite(const QString& name, const QString& user, const QString& password) {
    const QString key = RegistryPaths::SiteBookTreeKey() + QLatin1Char('\\') + name;
    TSiteProperties site;
    site.HostName = QStringLiteral("ftp.example.com");
    site.UserName = user;
    site.PasswordPlace = TPasswordPlace::Keyring;
    WriteSiteProperties(site, key, sites);
    sites.WriteString(key, QString(), QStringLiteral("Site"));
    if (password.isEmpty()) return;
    site.Password = password;
    TSitePasswords passwords;
    const TSecretResult kept =
        Await([&](TSecretStore::TCallback done) { passwords.Keep(site, done); });
    ASSERT_EQ(kept.outcome, TOutcome::Ok) << kept.errorText.toStdString();
  }

  // A restored item of `user` (no password) running on a hand carrier; the password its
  // server asks for.
  QString PasswordAskedBy(const QString& name, const QString& user) {
    auto item = DownloadItem(name);
    item->Source.User = user;
    item->Source.Password.clear();
    form.AddItem(std::move(item));
    form.RunQueue();
    if (!PumpUntil([&] { return board.Find(name) != nullptr; })) {
      ADD_FAILURE() << "the item did not start";
      return {};
    }
    return board.Find(name)->AskPassword();
  }

  RegistryStore sites;
  HandCarrier::Board board;
  TCarrierForm form{sites, nullptr, [this] { return std::make_unique<HandCarrier>(board); }};
  QTimer watch;
  QString typed = QStringLiteral("typed");
  QStringList asked;
};

// The book's site of that login keeps the password in the keyring: no question. With several
// such sites, the first whose entry exists answers.
TEST_F(CarrierKeyringTest, ARestoredItemGetsItsPasswordFromTheKeyringWithoutAQuestion) {
  AddKeyringSite(QStringLiteral("One"), QStringLiteral("u"), QStringLiteral("from-keyring"));
  AddKeyringSite(QStringLiteral("A empty"), QStringLiteral("two"), QString());
  AddKeyringSite(QStringLiteral("B kept"), QStringLiteral("two"), QStringLiteral("second"));
  EXPECT_EQ(PasswordAskedBy(QStringLiteral("a"), QStringLiteral("u")), "from-keyring");
  EXPECT_EQ(PasswordAskedBy(QStringLiteral("b"), QStringLiteral("two")), "second");
  EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
}

// No entry for the login, or the keyring locked: the question as before, and its answer.
TEST_F(CarrierKeyringTest, NoEntryOrALockedKeyringAsksTheUser) {
  AddKeyringSite(QStringLiteral("Empty"), QStringLiteral("none"), QString());
  AddKeyringSite(QStringLiteral("Locked"), QStringLiteral("locked"), QStringLiteral("unreached"));
  EXPECT_EQ(PasswordAskedBy(QStringLiteral("a"), QStringLiteral("none")), "typed");
  QString error;
  ASSERT_TRUE(keyring->Lock(&error)) << error.toStdString();
  EXPECT_EQ(PasswordAskedBy(QStringLiteral("b"), QStringLiteral("locked")), "typed");
  ASSERT_EQ(asked.size(), 2);
  EXPECT_TRUE(asked[1].startsWith(QStringLiteral("locked@ftp.example.com:21 asks")))
      << asked[1].toStdString();
}

}  // namespace
