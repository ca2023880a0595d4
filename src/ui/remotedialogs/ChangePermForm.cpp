/*
 * Builds the change-permission dialog: three group boxes of read, write and execute check boxes,
 * each with a spin box for that group's octal digit, plus an advanced box for a typed symbolic
 * mode and for recursion. BoxToggled and DigitChanged keep the check boxes and digits in step, and
 * m_settingFromDigit breaks the loop between them. String mode disables the group boxes. While in
 * string mode, OK is enabled and accept closes the dialog only if the typed mode passes
 * IsUsableModeText. The caller presets the boxes with SetFromPermission and reads ModeText,
 * PermissionText and Recursive after OK.
 */
#include "ui/remotedialogs/ChangePermForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/WindowPlacement.h"

TChangePermForm::TChangePermForm(QWidget* owner) : QDialog(owner) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("ChangePermForm"));
  setWindowTitle(tr("Change Permission"));
  ApplyOptionsFont(this);

  // QT_TR_NOOP marks the captions for translation while tr translates them where they are used;
  // the parallel name arrays give untranslated object names such as "GroupWriteCheckBox".
  static const char* const kGroupCaptions[] = {QT_TR_NOOP("Yo&u"), QT_TR_NOOP("&Group"),
                                               QT_TR_NOOP("&Other")};
  static const char* const kGroupNames[] = {"You", "Group", "Other"};
  static const char* const kBoxCaptions[] = {QT_TR_NOOP("Readable"), QT_TR_NOOP("Writable"),
                                             QT_TR_NOOP("Executable")};
  static const char* const kBoxNames[] = {"Read", "Write", "Execute"};
  auto* groupsRow = new QHBoxLayout;
  for (int group = 0; group < 3; ++group) {
    auto* box = new QGroupBox(tr(kGroupCaptions[group]), this);
    box->setObjectName(QStringLiteral("%1GroupBox").arg(QLatin1String(kGroupNames[group])));
    auto* column = new QVBoxLayout(box);
    for (int bit = 0; bit < 3; ++bit) {
      auto* check = new QCheckBox(tr(kBoxCaptions[bit]), box);
      check->setObjectName(
          QStringLiteral("%1%2CheckBox")
              .arg(QLatin1String(kGroupNames[group]), QLatin1String(kBoxNames[bit])));
      // Index group * 3 + bit puts the boxes in permission-text order, the order TPermissionBits
      // and PermissionDigit expect: index 4 is group write.
      PermCheckBoxes[size_t(group * 3 + bit)] = check;
      column->addWidget(check);
      // A toggle, by the user or by SetFromPermission, recomputes only that group's digit.
      connect(check, &QCheckBox::toggled, this, [this, group] { BoxToggled(group); });
    }
    auto* digit = new QSpinBox(box);
    digit->setObjectName(QStringLiteral("%1UpDown").arg(QLatin1String(kGroupNames[group])));
    digit->setRange(0, 7);
    // Without wrapping, pressing up at 7 stays at 7 rather than jumping to 0 and clearing all
    // three boxes.
    digit->setWrapping(false);
    // The digit follows the boxes and the arrows; typing is not needed and could not be
    // outside 0 to 7 anyway.
    digit->findChild<QLineEdit*>()->setReadOnly(true);
    //: %1 is the group ("You", "Group", "Other") without its access key
    digit->setAccessibleName(tr("%1 digit").arg(box->title().remove(QLatin1Char('&'))));
    digit->setAccessibleDescription(tr("The octal digit of the three boxes above (0 to 7)"));
    column->addWidget(digit);
    connect(digit, &QSpinBox::valueChanged, this,
            [this, group](int value) { DigitChanged(group, value); });
    DigitUpDowns[size_t(group)] = digit;
    PermGroupBoxes[size_t(group)] = box;
    groupsRow->addWidget(box);
  }

  AdvancedGroupBox = new QGroupBox(tr("Ad&vanced"), this);
  AdvancedGroupBox->setObjectName(QStringLiteral("AdvancedGroupBox"));
  StringCheckBox = new QCheckBox(tr("Use &String Permission Instead"), AdvancedGroupBox);
  StringCheckBox->setObjectName(QStringLiteral("StringCheckBox"));
  RecursiveCheckBox = new QCheckBox(tr("&Recursive Changing"), AdvancedGroupBox);
  RecursiveCheckBox->setObjectName(QStringLiteral("RecursiveCheckBox"));
  StringEdit = new QLineEdit(AdvancedGroupBox);
  StringEdit->setObjectName(QStringLiteral("StringEdit"));
  StringEdit->setEnabled(false);
  // The mode goes into "SITE CHMOD mode name" as one word.
  StringEdit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[^\\s\\x00-\\x1f\\x7f]*")), StringEdit));
  auto* stringLabel = new QLabel(tr("String &Permission(e.g. \"a+r\"):"), AdvancedGroupBox);
  stringLabel->setBuddy(StringEdit);
  auto* advanced = new QVBoxLayout(AdvancedGroupBox);
  auto* checks = new QHBoxLayout;
  checks->addWidget(StringCheckBox);
  checks->addWidget(RecursiveCheckBox);
  checks->addStretch();
  advanced->addLayout(checks);
  auto* stringRow = new QHBoxLayout;
  stringRow->addWidget(stringLabel);
  stringRow->addWidget(StringEdit, 1);
  advanced->addLayout(stringRow);
  // clicked fires on user clicks only, not on setChecked.
  connect(StringCheckBox, &QCheckBox::clicked, this, &TChangePermForm::StringCheckBoxClick);
  connect(StringEdit, &QLineEdit::textChanged, this, &TChangePermForm::UpdateOkButton);

  OkButton = new QPushButton(tr("&OK"), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("&Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groupsRow);
  layout->addWidget(AdvancedGroupBox);
  layout->addStretch();
  layout->addLayout(buttons);
  // Never smaller than 393 by 257, and fixed so the dialog cannot be resized.
  setFixedSize(sizeHint().expandedTo(QSize(393, 257)));
  TWindowPlacement::CentreOnScreen(this);
}

void TChangePermForm::SetFromPermission(const QString& permissions) {
  const TPermissionBits bits = PermissionBitsOf(permissions);
  // Each setChecked that changes a box also moves its group's digit through BoxToggled.
  for (size_t i = 0; i < bits.size(); ++i) PermCheckBoxes[i]->setChecked(bits[i]);
}

TPermissionBits TChangePermForm::Bits() const {
  TPermissionBits bits{};
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = PermCheckBoxes[i]->isChecked();
  return bits;
}

QString TChangePermForm::ModeText() const {
  // The typed text is returned unchanged; the accept guard ensures it is usable when the dialog
  // closed with OK.
  if (StringCheckBox->isChecked()) return StringEdit->text();
  QString text;
  // For example, boxes rwxr-x--- give the digits 7, 5 and 0 and the text "750".
  for (const QSpinBox* digit : DigitUpDowns) text += QString::number(digit->value());
  return text;
}

QString TChangePermForm::PermissionText() const {
  // The leading :: reaches the free PermissionText from PermissionBits, which this member hides.
  return StringCheckBox->isChecked() ? UnknownPermissionText() : ::PermissionText(Bits());
}

bool TChangePermForm::Recursive() const {
  return RecursiveCheckBox->isChecked();
}

void TChangePermForm::accept() {
  // Guards every path to accept, not only the OK button, against an unusable typed mode; the
  // dialog then simply stays open.
  if (StringCheckBox->isChecked() && !IsUsableModeText(StringEdit->text())) return;
  QDialog::accept();
}

void TChangePermForm::BoxToggled(int group) {
  // While DigitChanged sets a group's boxes, writing the digit back would push a half-updated
  // value into the spin box, such as 4 after only the read box of a 5 is set, and that would call
  // DigitChanged again.
  if (m_settingFromDigit) return;
  DigitUpDowns[size_t(group)]->setValue(PermissionDigit(Bits(), group));
}

void TChangePermForm::DigitChanged(int group, int value) {
  m_settingFromDigit = true;
  const size_t first = size_t(group) * 3;
  // For example, 5 sets read (4) and execute (1) and clears write (2).
  PermCheckBoxes[first]->setChecked((value & 4) != 0);
  PermCheckBoxes[first + 1]->setChecked((value & 2) != 0);
  PermCheckBoxes[first + 2]->setChecked((value & 1) != 0);
  m_settingFromDigit = false;
}

void TChangePermForm::StringCheckBoxClick() {
  const bool stringMode = StringCheckBox->isChecked();
  // Disabling a group box also disables its check boxes and digit, so the octal side cannot change
  // in string mode.
  for (QGroupBox* box : PermGroupBoxes) box->setEnabled(!stringMode);
  StringEdit->setEnabled(stringMode);
  UpdateOkButton();
  // Focus moves to the edit only on entering string mode.
  if (stringMode) StringEdit->setFocus();
}

void TChangePermForm::UpdateOkButton() {
  // Always enabled outside string mode: any three digits, 000 included, form a mode.
  OkButton->setEnabled(!StringCheckBox->isChecked() || IsUsableModeText(StringEdit->text()));
}
