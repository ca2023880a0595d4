/*
 * Tests the permission-bit helpers and the change-permission dialog built on them. An ls-style
 * permission string becomes bits, and the bits become octal digits and a ten-character text. A
 * free-form mode is accepted only as one word. The dialog keeps its nine check boxes, three digit
 * spin boxes, string mode and OK button in step. The two helpers turn the dialog's state into
 * short strings, so each expectation is a single comparison.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include "ui/remotedialogs/ChangePermForm.h"
#include "ui/remotedialogs/PermissionBits.h"

namespace {

// The spin boxes' values in the order of DigitUpDowns, owner first, e.g. "750".
QString Digits(const TChangePermForm& form) {
  QString text;
  for (const QSpinBox* digit : form.DigitUpDowns) text += QString::number(digit->value());
  return text;
}

// One character per box in the order of PermCheckBoxes, '1' when checked; "drwxr-x---" reads back
// as "111101000".
QString Boxes(const TChangePermForm& form) {
  QString text;
  for (const QCheckBox* box : form.PermCheckBoxes) text += box->isChecked() ? u'1' : u'0';
  return text;
}

}  // namespace

// Each case gives the input string, the expected octal mode and the expected text. In "-rwsr-S--T"
// the letters s, S and T stand where the execute bits go, so the groups read 7, 5 and 1, giving
// 751.
TEST(PermissionBits, TextsFromPresetPermissions) {
  struct Case {
    const char* permissions;
    const char* mode;
    const char* text;
  };
  const Case cases[] = {
      {"drwxr-x---", "750", "-rwxr-x---"},  // the type is not carried over
      {"-rw-r--r--", "644", "-rw-r--r--"}, {"lrwxrwxrwx", "777", "-rwxrwxrwx"},
      {"-rwsr-S--T", "751", "-rwxr-x--x"},  // set-id and sticky letters count as set
      {"drwxr", "740", "-rwxr-----"},       // five characters: only the first four boxes
      {"", "000", "----------"},           {"d", "000", "----------"},
  };
  for (const Case& c : cases) {
    const TPermissionBits bits = PermissionBitsOf(QString::fromLatin1(c.permissions));
    EXPECT_EQ(ModeText(bits), QLatin1String(c.mode)) << c.permissions;
    EXPECT_EQ(PermissionText(bits), QLatin1String(c.text)) << c.permissions;
  }
  // The unknown text has nine characters, while PermissionText above always yields ten, with a
  // leading type character.
  EXPECT_EQ(UnknownPermissionText(), QStringLiteral("?????????"));
}

// One word is accepted, with or without commas. Empty text is refused, and so is text holding a
// blank, a tab or a CR LF line break.
TEST(PermissionBits, ModeTextMustBeOneWord) {
  EXPECT_TRUE(IsUsableModeText(QStringLiteral("a+r")));
  EXPECT_TRUE(IsUsableModeText(QStringLiteral("u=rwx,go-w")));
  EXPECT_FALSE(IsUsableModeText(QString()));
  EXPECT_FALSE(IsUsableModeText(QStringLiteral("a+r other.txt")));
  EXPECT_FALSE(IsUsableModeText(QStringLiteral("a+r\r\nDELE x")));
  EXPECT_FALSE(IsUsableModeText(QStringLiteral("a+r\tx")));
}

// A fresh dialog shows 000. The five-character "-rw-r" sets only owner read, owner write and group
// read, so the boxes read 110 100 000 and the digits read 640.
TEST(ChangePermForm, PresetSetsBoxesAndDigits) {
  TChangePermForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Change Permission"));
  EXPECT_EQ(Digits(form), QStringLiteral("000"));
  form.SetFromPermission(QStringLiteral("drwxr-x---"));
  EXPECT_EQ(Boxes(form), QStringLiteral("111101000"));
  EXPECT_EQ(Digits(form), QStringLiteral("750"));
  EXPECT_EQ(form.ModeText(), QStringLiteral("750"));
  EXPECT_EQ(form.PermissionText(), QStringLiteral("-rwxr-x---"));

  form.SetFromPermission(QStringLiteral("-rw-r"));
  EXPECT_EQ(Boxes(form), QStringLiteral("110100000"));
  EXPECT_EQ(Digits(form), QStringLiteral("640"));
}

// A click toggles one bit and rewrites only that group's digit. From 644, owner execute on gives 7
// (744). Group read off gives 0 (704). Others write on gives 4+2=6 (706).
TEST(ChangePermForm, ClickingABoxUpdatesItsDigitOnly) {
  TChangePermForm form;
  form.show();
  form.SetFromPermission(QStringLiteral("-rw-r--r--"));
  form.PermCheckBoxes[2]->click();  // owner execute
  EXPECT_EQ(Digits(form), QStringLiteral("744"));
  form.PermCheckBoxes[3]->click();  // group read off
  EXPECT_EQ(Digits(form), QStringLiteral("704"));
  form.PermCheckBoxes[7]->click();  // others write on
  EXPECT_EQ(Digits(form), QStringLiteral("706"));
  EXPECT_EQ(form.ModeText(), QStringLiteral("706"));
  EXPECT_EQ(form.PermissionText(), QStringLiteral("-rwx---rw-"));
}

// "---x------" sets only owner execute, so the owner digit starts at 1. Setting 6 must raise
// exactly one valueChanged and check the boxes as 110.
TEST(ChangePermForm, UpDownSetsTheBoxesWithoutRecomputingTheDigit) {
  TChangePermForm form;
  form.show();
  form.SetFromPermission(QStringLiteral("---x------"));  // owner 1
  QSpinBox* owner = form.DigitUpDowns[0];
  ASSERT_EQ(owner->value(), 1);
  QSignalSpy changes(owner, &QSpinBox::valueChanged);
  owner->setValue(6);
  // One change only: the boxes following the digit never wrote an intermediate digit back.
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0).at(0).toInt(), 6);
  EXPECT_EQ(Boxes(form).left(3), QStringLiteral("110"));
  EXPECT_EQ(owner->value(), 6);

  // The arrow keys step within 0 to 7 without wrapping; typing is not possible.
  owner->setFocus();
  // Up from 6 gives 7 and stops there.
  QTest::keyClick(owner, Qt::Key_Up);
  EXPECT_EQ(owner->value(), 7);
  QTest::keyClick(owner, Qt::Key_Up);
  EXPECT_EQ(owner->value(), 7);
  QTest::keyClicks(owner, QStringLiteral("9"));
  EXPECT_EQ(owner->value(), 7);
  EXPECT_EQ(Boxes(form).left(3), QStringLiteral("111"));
  // QSpinBox clamps setValue to its range, so -1 becomes 0 and 8 becomes 7. The group digit stays
  // 0 from the preset, hence 707.
  form.DigitUpDowns[2]->setValue(-1);
  EXPECT_EQ(form.DigitUpDowns[2]->value(), 0);
  form.DigitUpDowns[2]->setValue(8);
  EXPECT_EQ(form.DigitUpDowns[2]->value(), 7);
  EXPECT_EQ(form.ModeText(), QStringLiteral("707"));
}

// In string mode the group boxes are disabled and the focus moves to the edit. OK stays disabled
// until the edit holds a usable one-word mode.
TEST(ChangePermForm, StringModeNeedsAOneWordMode) {
  TChangePermForm form;
  form.show();
  form.SetFromPermission(QStringLiteral("-rwxr-xr-x"));
  EXPECT_FALSE(form.StringEdit->isEnabled());
  EXPECT_TRUE(form.OkButton->isEnabled());

  form.StringCheckBox->click();
  EXPECT_TRUE(form.StringEdit->isEnabled());
  for (QGroupBox* box : form.PermGroupBoxes) EXPECT_FALSE(box->isEnabled());
  EXPECT_FALSE(form.OkButton->isEnabled());
  EXPECT_EQ(form.focusWidget(), form.StringEdit);
  // Return does not close the dialog while there is nothing to send.
  QTest::keyClick(form.StringEdit, Qt::Key_Return);
  EXPECT_TRUE(form.isVisible());

  QTest::keyClicks(form.StringEdit, QStringLiteral("go -w"));  // the blank is refused
  EXPECT_EQ(form.StringEdit->text(), QStringLiteral("go-w"));
  EXPECT_TRUE(form.OkButton->isEnabled());
  EXPECT_EQ(form.ModeText(), QStringLiteral("go-w"));
  // In string mode no bits are known, so the text is the unknown one.
  EXPECT_EQ(form.PermissionText(), QStringLiteral("?????????"));

  form.StringEdit->clear();
  EXPECT_FALSE(form.OkButton->isEnabled());
  form.StringEdit->setText(QStringLiteral("a+r\nx"));  // a pasted line break is refused
  EXPECT_FALSE(form.OkButton->isEnabled());
  // accept() with an unusable mode leaves the dialog open.
  form.accept();
  EXPECT_TRUE(form.isVisible());

  form.StringCheckBox->click();  // back to the boxes, which kept their state
  for (QGroupBox* box : form.PermGroupBoxes) EXPECT_TRUE(box->isEnabled());
  EXPECT_FALSE(form.StringEdit->isEnabled());
  EXPECT_TRUE(form.OkButton->isEnabled());
  // The boxes still hold the preset rwxr-xr-x, so the mode is 755 again.
  EXPECT_EQ(form.ModeText(), QStringLiteral("755"));
  EXPECT_FALSE(form.Recursive());
  form.RecursiveCheckBox->click();
  EXPECT_TRUE(form.Recursive());
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
}
