#include <gtest/gtest.h>

#include <QComboBox>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "core/settings/GlobalOptions.h"
#include "core/settings/SiteProperties.h"
#include "ui/UiTestHelpers.h"
#include "ui/sitebook/SitePropertiesForm.h"

TEST(SitePropertiesForm, ButtonRuleForSitesAndQuickConnect) {
  TSiteProperties site;
  TSitePropertiesForm form(nullptr, &site);
  EXPECT_FALSE(form.OkButton->isEnabled());
  EXPECT_FALSE(form.ConnectButton->isEnabled());
  EXPECT_EQ(form.PortEdit->text(), QStringLiteral("21"));
  form.HostNameEdit->setText(QStringLiteral("ftp.example.com"));
  EXPECT_FALSE(form.OkButton->isEnabled());  // no name yet
  form.NameEdit->setText(QStringLiteral("Example"));
  EXPECT_TRUE(form.OkButton->isEnabled());
  EXPECT_TRUE(form.ConnectButton->isEnabled());

  const struct {
    const char* port;
    bool ok;
  } ports[] = {{"21", true},   {"65535", true},  {"1", true},    {"", false},
               {"a", false},   {"2 1", false},   {" 21", false}, {"-1", false},
               {"+21", false}, {"65536", false}, {"0", false},   {"99999", false}};
  for (const auto& p : ports) {
    form.PortEdit->setText(QString::fromLatin1(p.port));
    EXPECT_EQ(form.OkButton->isEnabled(), p.ok) << p.port;
    EXPECT_EQ(form.ConnectButton->isEnabled(), p.ok) << p.port;
  }

  TSiteProperties quick;
  quick.QuickConnect = true;
  TSitePropertiesForm quickForm(nullptr, &quick);
  quickForm.HostNameEdit->setText(QStringLiteral("ftp.example.com"));
  EXPECT_TRUE(quickForm.ConnectButton->isEnabled());  // the name may stay empty
  EXPECT_FALSE(quickForm.OkButton->isEnabled());
  quickForm.NameEdit->setText(QStringLiteral("x"));
  EXPECT_FALSE(quickForm.OkButton->isEnabled());
}

TEST(SitePropertiesForm, AnonymousCoupling) {
  TSiteProperties stored;
  stored.UserName = QStringLiteral("anonymous");
  stored.Password = QStringLiteral("me@home.invalid");
  TSitePropertiesForm opened(nullptr, &stored);
  EXPECT_TRUE(opened.AnonymousLoginCheckBox->isChecked());
  EXPECT_EQ(opened.PasswordEdit->text(), QStringLiteral("me@home.invalid"));  // stored wins
  EXPECT_EQ(opened.PasswordEdit->echoMode(), QLineEdit::Normal);

  TSiteProperties site;
  TSitePropertiesForm form(nullptr, &site);
  EXPECT_FALSE(form.AnonymousLoginCheckBox->isChecked());
  EXPECT_EQ(form.PasswordEdit->echoMode(), QLineEdit::Password);
  form.UserNameEdit->setText(QStringLiteral("anonymous"));
  EXPECT_TRUE(form.AnonymousLoginCheckBox->isChecked());
  EXPECT_EQ(form.PasswordEdit->text(), GlobalOptions().Email);
  form.UserNameEdit->setText(QStringLiteral("anonymousx"));
  EXPECT_FALSE(form.AnonymousLoginCheckBox->isChecked());
  EXPECT_TRUE(form.UserNameEdit->text().isEmpty());
  EXPECT_TRUE(form.PasswordEdit->text().isEmpty());
  EXPECT_EQ(form.PasswordEdit->echoMode(), QLineEdit::Password);

  form.AnonymousLoginCheckBox->setChecked(true);
  EXPECT_EQ(form.UserNameEdit->text(), QStringLiteral("anonymous"));
  form.AnonymousLoginCheckBox->setChecked(false);
  EXPECT_TRUE(form.UserNameEdit->text().isEmpty());
  EXPECT_TRUE(form.PasswordEdit->text().isEmpty());
}

TEST(SitePropertiesForm, OkCopiesEveryFieldAndCancelNothing) {
  TSiteProperties site;
  site.HostName = QStringLiteral("old.example.com");
  {
    TSitePropertiesForm form(nullptr, &site);
    form.NameEdit->setText(QStringLiteral("Site"));
    form.HostNameEdit->setText(QStringLiteral("changed.example.com"));
    form.CancelButton->click();
    EXPECT_EQ(form.result(), TSitePropertiesForm::mrCancel);
  }
  EXPECT_EQ(site.HostName, QStringLiteral("old.example.com"));

  TSitePropertiesForm form(nullptr, &site);
  EXPECT_EQ(form.LoginRetryUpDown->value(), 10);
  form.LoginRetryUpDown->setValue(0);
  EXPECT_EQ(form.LoginRetryUpDown->value(), 1);
  form.LoginRetryUpDown->setValue(500);
  EXPECT_EQ(form.LoginRetryUpDown->value(), 100);
  form.NameEdit->setText(QStringLiteral("Site"));
  form.HostNameEdit->setText(QStringLiteral("new.example.com"));
  form.PortEdit->setText(QStringLiteral("2121"));
  form.UserNameEdit->setText(QStringLiteral("bob"));
  form.PasswordEdit->setText(QStringLiteral("secret"));
  form.ReloginDelayUpDown->setValue(7);
  form.RememberLastVisitFolderCheckBox->setChecked(false);
  form.ResumeTransferCheckBox->setChecked(true);
  form.PassiveModeCheckBox->setChecked(false);
  form.TransferTypeButtons->button(1)->setChecked(true);
  form.ListOptionEdit->setText(QString());
  form.ConnectButton->click();
  EXPECT_EQ(form.result(), TSitePropertiesForm::mrYes);
  EXPECT_EQ(site.HostName, QStringLiteral("new.example.com"));
  EXPECT_EQ(site.Port, 2121);
  EXPECT_EQ(site.UserName, QStringLiteral("bob"));
  EXPECT_EQ(site.Password, QStringLiteral("secret"));
  EXPECT_EQ(site.LoginRetry, 100);
  EXPECT_EQ(site.ReloginDelay, 7);
  EXPECT_FALSE(site.RememberLastVisitFolder);
  EXPECT_TRUE(site.ResumeTransfer);
  EXPECT_FALSE(site.PassiveMode);
  EXPECT_EQ(site.TransferType, ftpTypeBinary);
  EXPECT_TRUE(site.ListOption.isEmpty());
}

// The server time offset: the stored minutes are shown, the box keeps to a day either way,
// and OK stores what it shows, negative ones included.
TEST(SitePropertiesForm, ServerTimeOffsetRoundTrip) {
  TSiteProperties site;
  site.ServerTimeOffset = -90;
  TSitePropertiesForm form(nullptr, &site);
  EXPECT_EQ(form.ServerTimeOffsetSpinBox->value(), -90);
  form.ServerTimeOffsetSpinBox->setValue(5000);
  EXPECT_EQ(form.ServerTimeOffsetSpinBox->value(), 24 * 60);
  form.ServerTimeOffsetSpinBox->setValue(-5000);
  EXPECT_EQ(form.ServerTimeOffsetSpinBox->value(), -24 * 60);
  form.ServerTimeOffsetSpinBox->setValue(150);
  form.NameEdit->setText(QStringLiteral("Site"));
  form.HostNameEdit->setText(QStringLiteral("example.com"));
  form.OkButton->click();
  EXPECT_EQ(site.ServerTimeOffset, 150);
}

// The encryption choice: stored site value shown, implicit TLS moves the standard port to 990
// and back, and OK stores the choice.
TEST(SitePropertiesForm, EncryptionChoice) {
  TSiteProperties site;
  site.HostName = QStringLiteral("h.example.com");
  site.Encryption = 1;
  TSitePropertiesForm form(nullptr, &site);
  ASSERT_EQ(form.EncryptionComboBox->count(), 4);
  EXPECT_EQ(form.EncryptionComboBox->currentText(), QStringLiteral("Require explicit TLS"));
  EXPECT_EQ(form.EncryptionComboBox->itemText(3), QStringLiteral("Plain FTP (insecure)"));
  Q_EMIT form.EncryptionComboBox->activated(2);
  EXPECT_EQ(form.PortEdit->text(), QStringLiteral("990"));
  Q_EMIT form.EncryptionComboBox->activated(0);
  EXPECT_EQ(form.PortEdit->text(), QStringLiteral("21"));
  form.PortEdit->setText(QStringLiteral("2121"));
  form.EncryptionComboBox->setCurrentIndex(2);
  Q_EMIT form.EncryptionComboBox->activated(2);
  EXPECT_EQ(form.PortEdit->text(), QStringLiteral("2121"));
  form.NameEdit->setText(QStringLiteral("Site"));
  form.ConnectButton->click();
  EXPECT_EQ(site.Encryption, 2);
  EXPECT_EQ(site.Port, 2121);
}

TEST(SitePropertiesForm, NamesWithBackslashOrOnlyBlanksAreRefused) {
  for (const QString& name : {QStringLiteral("a\\b"), QStringLiteral("   ")}) {
    TSiteProperties site;
    TSitePropertiesForm form(nullptr, &site);
    form.NameEdit->setText(name);
    form.HostNameEdit->setText(QStringLiteral("ftp.example.com"));
    ASSERT_TRUE(form.OkButton->isEnabled());
    TMessageBoxSpy spy;
    spy.AnswerNext(QMessageBox::Ok);
    form.OkButton->click();
    EXPECT_EQ(spy.Count, 1);
    EXPECT_FALSE(spy.Text.isEmpty());
    EXPECT_EQ(form.result(), 0);  // still open: not closed by OK
    EXPECT_TRUE(site.HostName.isEmpty());
  }
}

// What goes into USER, PASS or LIST never holds a line break or NUL: a paste or an imported
// site could put one there, and the server would read a second command.
TEST(SitePropertiesForm, FieldsThatWouldSendASecondCommandAreRefused) {
  struct Case {
    QLineEdit* TSitePropertiesForm::*Edit;
    QWidget* TSitePropertiesForm::*Sheet;
    QString Text;
    QString Message;
  };
  const Case cases[] = {
      {&TSitePropertiesForm::UserNameEdit, &TSitePropertiesForm::LoginSheet,
       QStringLiteral("me\r\nDELE keep.txt"),
       QStringLiteral("The user name cannot be used: it contains a line break.")},
      {&TSitePropertiesForm::PasswordEdit, &TSitePropertiesForm::LoginSheet,
       QStringLiteral("secret\nDELE keep.txt"),
       QStringLiteral("The password cannot be used: it contains a line break.")},
      {&TSitePropertiesForm::HostNameEdit, &TSitePropertiesForm::LoginSheet,
       QStringLiteral("ftp.example.com") + QChar(0) + QStringLiteral("x"),
       QStringLiteral("The host name cannot be used: it contains a NUL byte.")},
      {&TSitePropertiesForm::ListOptionEdit, &TSitePropertiesForm::AdvancedSheet,
       QStringLiteral("-la\rDELE keep.txt"),
       QStringLiteral("The LIST option cannot be used: it contains a line break.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message.toStdString());
    TSiteProperties site;
    TSitePropertiesForm form(nullptr, &site);
    form.NameEdit->setText(QStringLiteral("Site"));
    form.HostNameEdit->setText(QStringLiteral("ftp.example.com"));
    (form.*c.Edit)->setText(c.Text);
    for (QPushButton* button : {form.OkButton, form.ConnectButton}) {
      TMessageBoxSpy spy;
      spy.AnswerNext(QMessageBox::Ok);
      button->click();
      EXPECT_EQ(spy.Count, 1);
      EXPECT_EQ(spy.Text, c.Message);
      EXPECT_EQ(form.result(), 0);
      EXPECT_EQ(form.PageControl->currentWidget(), form.*c.Sheet);
      EXPECT_TRUE(site.HostName.isEmpty());       // nothing stored
      EXPECT_EQ((form.*c.Edit)->text(), c.Text);  // kept for mending
    }
  }
}
