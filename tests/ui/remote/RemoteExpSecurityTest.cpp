// The remote explorer says whether its connection is encrypted: a closed lock with the TLS
// protocol and cipher on a TLS server, an open one on a plain server, and once per connection
// a notice when "TLS if available" had to go on in plain text.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "RemoteWindowFixture.h"
#include "core/settings/CertificateTrust.h"
#include "support/PyFtpdServer.h"
#include "support/ScriptedFtpServer.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/remote/RemoteStatusBar.h"
#include "ui/remote/SecurityIndicator.h"
#include "ui/widgets/MessageBar.h"

using testsupport::PyFtpdServer;
using testsupport::ScriptedFtpServer;

namespace {

using namespace remotewindow;

constexpr qint32 kTlsIfAvailable = 0;
constexpr qint32 kTlsRequired = 1;

class RemoteExpSecurityTest : public RemoteWindowTest {
 protected:
  static TSecurityIndicator* Lock(TRemoteExpForm* form) {
    return form->WindowStatusBar->SecurityIndicator();
  }
  static bool LockShown(TRemoteExpForm* form) {
    const QPixmap pixmap = Lock(form)->pixmap();
    return !pixmap.isNull() && Lock(form)->isVisible();
  }
  // Lists the selected folder again and waits for it.
  void Refresh(TRemoteExpForm* form) {
    ASSERT_TRUE(Run(form, form->Commands->ViewRefreshAction));
    ASSERT_TRUE(form->Client()->Busy);
    WAIT_UNTIL(Listed(form), kWait);
  }
};

TEST_F(RemoteExpSecurityTest, ATlsServerShowsAClosedLockNamingProtocolCipherAndEncryptedData) {
  PyFtpdServer server;
  PyFtpdServer::Options options;
  options.tls = true;
  QString error;
  ASSERT_TRUE(server.Start(options, &error)) << error.toStdString();
  ASSERT_TRUE(CertificateTrust::TrustAlways(QStringLiteral("127.0.0.1:%1").arg(server.Port()),
                                            server.CertificateFingerprint()));
  TRemoteExpForm* form =
      Open(QuickSite(server.Port(), PyFtpdServer::User(), PyFtpdServer::Password(), kTlsRequired));
  EXPECT_FALSE(LockShown(form)) << "nothing to tell before the login";
  WAIT_UNTIL(Listed(form), kWait);

  EXPECT_TRUE(LockShown(form));
  EXPECT_EQ(Lock(form)->accessibleName(), "Encrypted connection");
  const QString tip = Lock(form)->toolTip();
  EXPECT_TRUE(tip.contains(QRegularExpression("^Control connection: TLS 1\\.[23], \\S+\\n")))
      << tip.toStdString();
  EXPECT_TRUE(tip.endsWith("\nData connections: encrypted")) << tip.toStdString();
  EXPECT_EQ(Lock(form)->accessibleDescription(), tip);
  EXPECT_TRUE(form->MessageBar->Text().isEmpty()) << form->MessageBar->Text().toStdString();
}

TEST_F(RemoteExpSecurityTest, PlainServersShowAnOpenLockAndAFallbackIsToldOncePerConnection) {
  PyFtpdServer server;
  const TServerLogin login = StartServer(server);
  const QString plainTip =
      QStringLiteral("Not encrypted: the password and files travel in plain text");

  // Plain FTP asked for: open lock, nothing to warn about.
  TRemoteExpForm* form = Open(QuickSite(login.Port, login.User, login.Password, kPlain));
  WAIT_UNTIL(Listed(form), kWait);
  EXPECT_TRUE(LockShown(form));
  EXPECT_EQ(Lock(form)->accessibleName(), "Connection not encrypted");
  EXPECT_EQ(Lock(form)->toolTip(), plainTip);
  EXPECT_FALSE(form->MessageBar->isVisible()) << form->MessageBar->Text().toStdString();
  form->close();
  WAIT_UNTIL(forms.last().isNull(), kWait);

  // TLS if available on a server without it: the notice, and the same open lock.
  form = Open(QuickSite(login.Port, login.User, login.Password, kTlsIfAvailable));
  WAIT_UNTIL(Listed(form), kWait);
  EXPECT_EQ(form->MessageBar->MessageKind(), TMessageBar::Kind::Warning);
  EXPECT_EQ(form->MessageBar->Text(),
            "The server does not offer TLS: this connection is not encrypted; the password was "
            "sent in plain text.");
  EXPECT_TRUE(LockShown(form));
  EXPECT_EQ(Lock(form)->accessibleName(), "Connection not encrypted");
  EXPECT_EQ(Lock(form)->toolTip(), plainTip);

  // Read and closed by the user: further listings on this connection do not bring it back.
  auto* close = form->MessageBar->findChild<QToolButton*>(QStringLiteral("MessageClose"));
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  ASSERT_FALSE(form->MessageBar->isVisible());
  Refresh(form);
  Refresh(form);
  EXPECT_FALSE(form->MessageBar->isVisible()) << form->MessageBar->Text().toStdString();
  EXPECT_EQ(Lock(form)->accessibleName(), "Connection not encrypted");
}

TEST_F(RemoteExpSecurityTest, AFallbackWithoutAPasswordDoesNotClaimOneWasSent) {
  ScriptedFtpServer server;
  server.Always("AUTH", "502 Not implemented.\r\n");
  server.AnswerLogins();
  server.Expect("USER", "230 Anonymous access granted.\r\n");
  server.Always("PWD", "257 \"/\" is the current folder.\r\n");
  TRemoteExpForm* form =
      Open(QuickSite(server.Port(), QStringLiteral("anonymous"), QString(), kTlsIfAvailable));
  WAIT_UNTIL(form->MessageBar->isVisible(), kWait);
  EXPECT_EQ(form->MessageBar->Text(),
            "The server does not offer TLS: this connection is not encrypted; the login needed no "
            "password, but listings and files travel in plain text.");
  EXPECT_FALSE(server.Received().join('\n').contains("PASS"))
      << server.Received().join('\n').toStdString();
}

}  // namespace
