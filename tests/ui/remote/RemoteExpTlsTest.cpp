// A remote explorer on a server that takes TLS logins only, with a self-signed certificate:
// the window asks about the certificate and remembers the answer.
#include <gtest/gtest.h>

#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "RemoteWindowFixture.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/settings/CertificateTrust.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryKey.h"
#include "core/settings/SiteProperties.h"
#include "support/VsftpdServer.h"
#include "ui/remote/FolderTreeModel.h"
#include "ui/remote/LogPane.h"
#include "ui/remote/RemoteExpForm.h"
#include "ui/widgets/CertificateQuestion.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/MessageBar.h"
#include "ui/widgets/QrvLogDisp.h"

using testsupport::VsftpdServer;

namespace {

using namespace remotewindow;

class RemoteExpTlsTest : public RemoteWindowTest,
                         public ::testing::WithParamInterface<VsftpdServer::Options::Tls> {
 protected:
  void SetUp() override {
    RemoteWindowTest::SetUp();
    VsftpdServer::Options options;
    options.tls = GetParam();
    QString error;
    ASSERT_TRUE(server.Start(options, &error)) << error.toStdString();
    QDir().mkpath(server.RootPath() + "/secret");
  }

  TRemoteExpForm* Open() {
    return RemoteWindowTest::Open(
        QuickSite(server.Port(), VsftpdServer::User(), VsftpdServer::Password(),
                  GetParam() == VsftpdServer::Options::Tls::Implicit ? 2 : 1));
  }

  // Answers the next certificate question with the button of `objectName` (empty: Cancel) and
  // keeps what it said.
  void AnswerQuestion(const char* objectName) {
    WhenModal<QMessageBox>([this, objectName](QMessageBox* box) {
      ++questions;
      question = box->text();
      QAbstractButton* button = objectName != nullptr
                                    ? box->findChild<QPushButton*>(QLatin1String(objectName))
                                    : box->button(QMessageBox::Cancel);
      if (button != nullptr) {
        button->click();
      } else {
        box->reject();
      }
    });
  }

  static bool LogHas(TRemoteExpForm* form, const QString& text) {
    const TqrvLogDisp* log = form->LogPane->LogDisp;
    for (int i = 0; i < log->LineCount(); ++i) {
      if (log->Line(i).contains(text)) return true;
    }
    return false;
  }

  QString Key() const { return QStringLiteral("127.0.0.1:%1").arg(server.Port()); }

  VsftpdServer server;
  int questions = 0;
  QString question;
};

TEST_P(RemoteExpTlsTest, AsksOnceWhenTrustedAlwaysAndAgainWhenTheCertificateChanges) {
  // Trust once: browses, stores nothing.
  AnswerQuestion(CertificateQuestion::kTrustOnceButton);
  TRemoteExpForm* form = Open();
  WAIT_UNTIL(Listed(form), kWait);
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(question.contains(server.CertificateFingerprint())) << question.toStdString();
  EXPECT_TRUE(question.contains(Key())) << question.toStdString();
  EXPECT_TRUE(LogHas(form, QStringLiteral("TLS")));
  EXPECT_NE(form->FolderTree->Root(), nullptr);
  EXPECT_TRUE(CertificateTrust::TrustedFingerprint(Key()).isEmpty());
  form->close();
  WAIT_UNTIL(forms.last().isNull(), kWait);

  // Trust always: stored, and the next window asks nothing.
  AnswerQuestion(CertificateQuestion::kTrustAlwaysButton);
  form = Open();
  WAIT_UNTIL(Listed(form), kWait);
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(CertificateTrust::TrustedFingerprint(Key()), server.CertificateFingerprint());
  form->close();
  WAIT_UNTIL(forms.last().isNull(), kWait);
  form = Open();
  WAIT_UNTIL(Listed(form), kWait);
  EXPECT_EQ(questions, 2);
  form->close();
  WAIT_UNTIL(forms.last().isNull(), kWait);

  // A stored fingerprint that no longer matches is asked again with a warning; Cancel ends the
  // login: the window stays and says why, with the error sound; the stored fingerprint stays.
  const QString other = QStringLiteral("SHA256:") + QString(64, QLatin1Char('a'));
  ASSERT_TRUE(CertificateTrust::TrustAlways(Key(), other));
  AnswerQuestion(nullptr);
  form = Open();
  QPointer<TRemoteExpForm> guard(form);
  WAIT_UNTIL(guard.isNull() || (!form->MessageBar->isHidden() && !form->Client()->Busy), kWait);
  ASSERT_FALSE(guard.isNull()) << "the window closed itself";
  EXPECT_TRUE(form->MessageBar->Text().contains(QStringLiteral("not trusted")))
      << form->MessageBar->Text().toStdString();
  EXPECT_EQ(questions, 3);
  EXPECT_TRUE(question.contains(QStringLiteral("CHANGED"))) << question.toStdString();
  EXPECT_TRUE(question.contains(other)) << question.toStdString();
  EXPECT_TRUE(sounds.contains(QStringLiteral("test-error.wav")));
  EXPECT_EQ(CertificateTrust::TrustedFingerprint(Key()), other);
}

INSTANTIATE_TEST_SUITE_P(Modes, RemoteExpTlsTest,
                         ::testing::Values(VsftpdServer::Options::Tls::Explicit,
                                           VsftpdServer::Options::Tls::Implicit));

}  // namespace
