#pragma once

#include <QDialog>

#include "core/common/TargetExists.h"

class QCheckBox;
class QLabel;
class QPushButton;

// The question every transfer asks when its target exists: both files with size and time,
// one button per choice, and "apply to all files of this operation". Escape and the window's
// close button cancel; nothing is overwritten by a stray Enter (Skip is the default).
class TTargetExistsForm : public QDialog {
  Q_OBJECT

 public:
  TTargetExistsForm(const TTargetExistsQuestion& question, QWidget* owner = nullptr);

  TTargetExistsAnswer Answer() const { return m_answer; }
  QPushButton* Button(TTargetExistsChoice choice) const;
  QCheckBox* ApplyToAllBox() const { return m_applyToAll; }

  // Shows the question modally over `owner` and returns the answer (Cancel when closed).
  static TTargetExistsAnswer Ask(QWidget* owner, const TTargetExistsQuestion& question);

  // The text of one side: "12,345 bytes, modified 1 May 2026 14:00" with what is unknown left
  // out.
  static QString FactsText(const TTargetFileFacts& facts);

 private:
  void Choose(TTargetExistsChoice choice);

  TTargetExistsAnswer m_answer{TTargetExistsChoice::Cancel, false};
  QCheckBox* m_applyToAll = nullptr;
  QList<QPair<TTargetExistsChoice, QPushButton*>> m_buttons;
};
