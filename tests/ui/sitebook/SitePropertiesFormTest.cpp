/*
 * Tests the site properties dialog on its own. Each test builds a TSitePropertiesForm over a local
 * TSiteProperties, drives its widgets directly or with keys, and checks which buttons are enabled,
 * the dialog result, and what was copied back into the record. The tests cover when OK and Connect
 * are allowed, the coupling of the anonymous login, the clamping of spin boxes, the protocol
 * choice with its usual ports and FTP-only fields, and the refusal of names and fields that cannot
 * be used. Each one also shows the record untouched until OK or Connect succeeds.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "core/settings/GlobalOptions.h"
#include "core/settings/SiteProperties.h"
#include "ui/KeyboardChecks.h"
#include "ui/UiTestHelpers.h"
#include "ui/sitebook/SitePropertiesForm.h"

// A site needs both a name and a host before OK or Connect is enabled; an empty record shows port
// 21.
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

  // Only plain decimal digits from 1 to 65535 pass: empty text, letters, blanks, signs, 0 and
  // values above 65535 disable both buttons alike.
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

  // A quick connect needs only the host for Connect, and OK stays disabled even after a name is
  // typed.
  TSiteProperties quick;
  quick.QuickConnect = true;
  TSitePropertiesForm quickForm(nullptr, &quick);
  quickForm.HostNameEdit->setText(QStringLiteral("ftp.example.com"));
  EXPECT_TRUE(quickForm.ConnectButton->isEnabled());  // the name may stay empty
  EXPECT_FALSE(quickForm.OkButton->isEnabled());
  quickForm.NameEdit->setText(QStringLiteral("x"));
  EXPECT_FALSE(quickForm.OkButton->isEnabled());
}

// A stored anonymous login keeps its stored password over the e-mail option and shows it in plain
// text.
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
  // Typing "anonymous" checks the box and fills in the e-mail option; any other name unchecks it
  // and clears both fields, hiding the password again.
  form.UserNameEdit->setText(QStringLiteral("anonymous"));
  EXPECT_TRUE(form.AnonymousLoginCheckBox->isChecked());
  EXPECT_EQ(form.PasswordEdit->text(), GlobalOptions().Email);
  form.UserNameEdit->setText(QStringLiteral("anonymousx"));
  EXPECT_FALSE(form.AnonymousLoginCheckBox->isChecked());
  EXPECT_TRUE(form.UserNameEdit->text().isEmpty());
  EXPECT_TRUE(form.PasswordEdit->text().isEmpty());
  EXPECT_EQ(form.PasswordEdit->echoMode(), QLineEdit::Password);

  // The box drives the name as well: checked puts in "anonymous", unchecked clears the name and
  // the password.
  form.AnonymousLoginCheckBox->setChecked(true);
  EXPECT_EQ(form.UserNameEdit->text(), QStringLiteral("anonymous"));
  form.AnonymousLoginCheckBox->setChecked(false);
  EXPECT_TRUE(form.UserNameEdit->text().isEmpty());
  EXPECT_TRUE(form.PasswordEdit->text().isEmpty());

  // SSH has no anonymous login: the name is a user like any other, the e-mail address is
  // never put in as its password, and a change of protocol leaves the login as typed.
  TSiteProperties sftp;
  sftp.Protocol = TRemoteProtocol::Sftp;
  TSitePropertiesForm sftpForm(nullptr, &sftp);
  sftpForm.UserNameEdit->setText(QStringLiteral("anonymous"));
  EXPECT_FALSE(sftpForm.AnonymousLoginCheckBox->isChecked());
  EXPECT_TRUE(sftpForm.PasswordEdit->text().isEmpty());
  // The signal is emitted as a user's choice would be; going to FTP checks the box but leaves the
  // password empty, unlike typing the name under FTP.
  Q_EMIT sftpForm.ProtocolComboBox->activated(0);  // FTP
  EXPECT_TRUE(sftpForm.AnonymousLoginCheckBox->isChecked());
  EXPECT_TRUE(sftpForm.PasswordEdit->text().isEmpty());
  // A typed password and the name survive the return to SFTP; only the box is unchecked.
  sftpForm.PasswordEdit->setText(QStringLiteral("typed"));
  Q_EMIT sftpForm.ProtocolComboBox->activated(3);  // SFTP
  EXPECT_FALSE(sftpForm.AnonymousLoginCheckBox->isChecked());
  EXPECT_EQ(sftpForm.UserNameEdit->text(), QStringLiteral("anonymous"));
  EXPECT_EQ(sftpForm.PasswordEdit->text(), QStringLiteral("typed"));
}

// The form is scoped so it is destroyed before the check, proving Cancel copied nothing back.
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
  // The retry box starts at 10 and clamps to 1 through 100; the clamped 100 is what reaches the
  // record.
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
  // Button 1 of the transfer group stands for ftpTypeBinary.
  form.TransferTypeButtons->button(1)->setChecked(true);
  form.ListOptionEdit->setText(QString());
  // Connect copies every field as OK does, but ends with mrYes.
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
  // -90 minutes is shown as stored; 5000 and -5000 clamp to one day, 1440 minutes, either way.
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

// Every stored protocol and encryption is shown as one protocol choice (plain FTP's two
// settings as its TLS box) and comes back unchanged through OK.
TEST(SitePropertiesForm, ProtocolChoiceShowsAndKeepsEveryStoredValue) {
  // Plain FTP shows one entry for "none" and "if available", told apart by the TLS box; explicit
  // and implicit TLS have entries of their own, with the box checked and disabled.
  const struct {
    TRemoteProtocol protocol;
    qint32 encryption;
    const char* shown;
    bool tlsChecked, tlsEnabled;
  } cases[] = {
      {TRemoteProtocol::Ftp, ftpEncryptionIfAvailable, "FTP", true, true},
      {TRemoteProtocol::Ftp, ftpEncryptionNone, "FTP", false, true},
      {TRemoteProtocol::Ftp, ftpEncryptionExplicit, "FTP over TLS (explicit)", true, false},
      {TRemoteProtocol::Ftp, ftpEncryptionImplicit, "FTP over TLS (implicit)", true, false},
      {TRemoteProtocol::Sftp, ftpEncryptionNone, "SFTP", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    TSiteProperties site;
    site.HostName = QStringLiteral("h.example.com");
    site.Protocol = c.protocol;
    site.Encryption = c.encryption;
    TSitePropertiesForm form(nullptr, &site);
    EXPECT_EQ(form.ProtocolComboBox->currentText(), QString::fromUtf8(c.shown));
    EXPECT_EQ(form.TlsIfOfferedCheckBox->isChecked(), c.tlsChecked);
    EXPECT_EQ(form.TlsIfOfferedCheckBox->isEnabled(), c.tlsEnabled);
    EXPECT_EQ(form.PassiveModeCheckBox->isEnabled(), c.protocol == TRemoteProtocol::Ftp);
    // The record is changed after the form was built, so the checks after OK prove the values come
    // from the widgets and not from the record.
    site.Protocol = TRemoteProtocol::Ftp;
    site.Encryption = -1;
    form.NameEdit->setText(QStringLiteral("Site"));
    form.OkButton->click();
    ASSERT_EQ(form.result(), TSitePropertiesForm::mrOk);
    EXPECT_EQ(site.Protocol, c.protocol);
    // An SFTP site keeps the FTP encryption it had.
    EXPECT_EQ(site.Encryption, c.protocol == TRemoteProtocol::Sftp ? -1 : c.encryption);
  }
}

// Driven as a user would, with the keys on the widget that has the focus: each protocol
// brings its port when the port was the previous one's, and SFTP disables what it does not
// use, saying why.
TEST(SitePropertiesForm, ChoosingSftpMovesTheUsualPortAndDisablesFtpOnlyFields) {
  // The form must be shown and active so the key clicks reach the widget with the focus.
  TSiteProperties site;
  site.HostName = QStringLiteral("h.example.com");
  TSitePropertiesForm form(nullptr, &site);
  form.NameEdit->setText(QStringLiteral("Site"));
  form.PageControl->setCurrentWidget(form.LoginSheet);
  ASSERT_TRUE(ShowActive(&form));
  const QString offsetHint = form.ServerTimeOffsetSpinBox->toolTip();
  // Tabs from the port to the protocol combo, asserting that tab order, then sends the key: Home
  // and End pick the first and last entry, Down the next one.
  const auto choose = [&form](Qt::Key key) {
    form.PortEdit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(FocusStopName(QApplication::focusWidget()), QStringLiteral("ProtocolComboBox"));
    QTest::keyClick(QApplication::focusWidget(), key);
  };
  QWidget* const ftpOnly[] = {form.AnonymousLoginCheckBox, form.PassiveModeCheckBox,
                              form.TransferTypeRadioGroup, form.ListOptionEdit};
  // The port moves only when it holds the previous protocol's usual port: 21 becomes 22 for SFTP,
  // explicit TLS keeps 21, implicit TLS brings 990, and a port of 2222 stays.
  const struct {
    const char* what;
    Qt::Key key;
    const char* portBefore;
    const char* shown;
    const char* port;
  } steps[] = {
      {"FTP to SFTP", Qt::Key_End, "21", "SFTP", "22"},
      {"SFTP back to FTP", Qt::Key_Home, "22", "FTP", "21"},
      {"FTP to explicit TLS", Qt::Key_Down, "21", "FTP over TLS (explicit)", "21"},
      {"explicit to implicit TLS", Qt::Key_Down, "21", "FTP over TLS (implicit)", "990"},
      {"implicit TLS to SFTP", Qt::Key_Down, "990", "SFTP", "22"},
      {"a port of the user's stays", Qt::Key_Home, "2222", "FTP", "2222"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // The port is set before each step, so the rule is tested against a known previous value.
    form.PortEdit->setText(QString::fromUtf8(step.portBefore));
    ASSERT_NO_FATAL_FAILURE(choose(step.key));
    EXPECT_EQ(form.ProtocolComboBox->currentText(), QString::fromUtf8(step.shown));
    EXPECT_EQ(form.PortEdit->text(), QString::fromUtf8(step.port));
    const bool sftp = form.ProtocolComboBox->currentText() == QLatin1String("SFTP");
    for (QWidget* field : ftpOnly) {
      SCOPED_TRACE(field->objectName().toStdString());
      EXPECT_EQ(field->isEnabled(), !sftp);
      // Under SFTP each FTP-only field is disabled, with a tooltip starting with "SFTP " that is
      // also its accessible description; under FTP the description is empty.
      EXPECT_EQ(field->toolTip().startsWith(QLatin1String("SFTP ")), sftp)
          << field->toolTip().toStdString();
      EXPECT_EQ(field->accessibleDescription(), sftp ? field->toolTip() : QString());
    }
    // What both protocols use stays as it was.
    EXPECT_TRUE(form.ServerTimeOffsetSpinBox->isEnabled());
    EXPECT_EQ(form.ServerTimeOffsetSpinBox->toolTip(), offsetHint);
  }

  // Plain FTP: the TLS box is a stop of its own; Space unchecks it, and another protocol in
  // between does not lose that.
  form.ProtocolComboBox->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(FocusStopName(QApplication::focusWidget()), QStringLiteral("TlsIfOfferedCheckBox"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_FALSE(form.TlsIfOfferedCheckBox->isChecked());
  ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_Down));
  EXPECT_TRUE(form.TlsIfOfferedCheckBox->isChecked());
  EXPECT_FALSE(form.TlsIfOfferedCheckBox->isEnabled());
  ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_Home));
  EXPECT_FALSE(form.TlsIfOfferedCheckBox->isChecked());
  form.OkButton->click();
  EXPECT_EQ(site.Protocol, TRemoteProtocol::Ftp);
  EXPECT_EQ(site.Encryption, ftpEncryptionNone);
  EXPECT_EQ(site.Port, 2222);

  // OK closed the form, so it is shown again; SFTP then moves port 21 to 22 and Connect stores
  // both.
  ASSERT_TRUE(ShowActive(&form));
  form.PortEdit->setText(QStringLiteral("21"));
  ASSERT_NO_FATAL_FAILURE(choose(Qt::Key_End));
  form.ConnectButton->click();
  EXPECT_EQ(form.result(), TSitePropertiesForm::mrYes);
  EXPECT_EQ(site.Protocol, TRemoteProtocol::Sftp);
  EXPECT_EQ(site.Port, 22);
}

// Such names pass the button rule but are refused at OK with a message box; result 0 means the
// dialog stayed open and the host was not copied.
TEST(SitePropertiesForm, NamesWithBackslashOrOnlyBlanksAreRefused) {
  for (const QString& name : {QStringLiteral("a\\b"), QStringLiteral("   ")}) {
    TSiteProperties site;
    TSitePropertiesForm form(nullptr, &site);
    form.NameEdit->setText(name);
    form.HostNameEdit->setText(QStringLiteral("ftp.example.com"));
    ASSERT_TRUE(form.OkButton->isEnabled());
    // The spy answers the next message box with Ok and counts the boxes shown, so the test does
    // not block on a modal box.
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
  // Pointers to members let one loop drive each field and the sheet that holds it.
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
    // OK and Connect both refuse: one message, the dialog stays open, the page turns to the
    // field's sheet, nothing is stored, and the text is kept for mending.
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
