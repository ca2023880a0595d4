#pragma once

#include <QDialog>
#include <array>

#include "ui/remotedialogs/PermissionBits.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Asks for the new permissions of the selected items: nine check boxes with one octal digit
// per group kept in step, or a symbolic mode typed as text ("a+r"), and whether to descend into
// folders. The caller reads ModeText, PermissionText and Recursive after OK.
class TChangePermForm : public QDialog {
  Q_OBJECT

 public:
  explicit TChangePermForm(QWidget* owner = nullptr);

  // Presets the boxes from a permission text such as "drwxr-xr-x".
  void SetFromPermission(const QString& permissions);
  // For SITE CHMOD: the typed mode in string mode, else the three digits ("755").
  QString ModeText() const;
  // What the changed items show until they are listed again ("?????????" in string mode).
  QString PermissionText() const;
  bool Recursive() const;
  TPermissionBits Bits() const;

  // Closes with OK only when there is a mode to send.
  void accept() override;

  // Owner ("Yo&u"), group and others; in each, read, write and execute.
  std::array<QGroupBox*, 3> PermGroupBoxes{};
  std::array<QCheckBox*, 9> PermCheckBoxes{};
  // The digit fields: read-only text, moved by their arrows (0 to 7, no wrap).
  std::array<QSpinBox*, 3> DigitUpDowns{};
  QGroupBox* AdvancedGroupBox = nullptr;
  QCheckBox* StringCheckBox = nullptr;
  QCheckBox* RecursiveCheckBox = nullptr;
  QLineEdit* StringEdit = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

 private:
  void BoxToggled(int group);
  void DigitChanged(int group, int value);
  void StringCheckBoxClick();
  void UpdateOkButton();

  // Set while boxes follow a digit, so their handlers do not write the digit back.
  bool m_settingFromDigit = false;
};
