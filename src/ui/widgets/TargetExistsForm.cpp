/*
 * Builds and runs the modal dialog that asks what to do when a transfer's target already exists.
 * The top row holds a question icon, a line saying whether the target is on the server or this
 * computer, and a grid with each path above its size and time. Below sit an apply-to-all box and
 * one button per row of kButtons. A click calls Choose, which stores the choice and the box's
 * state in m_answer and closes the dialog: Cancel rejects, every other choice accepts. Ask wraps
 * the whole exchange in one call and returns whatever m_answer holds when exec returns.
 */
#include "ui/widgets/TargetExistsForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/common/ControlChars.h"
#include "core/common/CountText.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

// One row of the button table: the choice it answers, the caption with & before the mnemonic
// letter, and the object name set on the button.
struct ChoiceButton {
  TTargetExistsChoice Choice;
  const char* Caption;
  const char* ObjectName;
};

// Row order is grid order, four buttons to a row, so these seven fill row 0 with Overwrite to
// Resume and row 1 with Rename, Skip and Cancel.
constexpr ChoiceButton kButtons[] = {
    {TTargetExistsChoice::Overwrite, "&Overwrite", "OverwriteButton"},
    {TTargetExistsChoice::OverwriteIfNewer, "Overwrite if &newer", "OverwriteIfNewerButton"},
    {TTargetExistsChoice::OverwriteIfSizeDiffers, "Overwrite if si&ze differs",
     "OverwriteIfSizeDiffersButton"},
    {TTargetExistsChoice::Resume, "&Resume", "ResumeButton"},
    {TTargetExistsChoice::Rename, "Re&name", "RenameButton"},
    {TTargetExistsChoice::Skip, "&Skip", "SkipButton"},
    {TTargetExistsChoice::Cancel, "&Cancel", "CancelButton"},
};

// Paths come from servers and disks: control characters show escaped.
QLabel* PathLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(EscapedControls(text), parent);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// Negative Size and an invalid Modified both mean unknown, and each is left out on its own. Size
// 12 with no time gives just the byte count text. When both are unknown the fallback text is used
// instead of an empty string.
QString TTargetExistsForm::FactsText(const TTargetFileFacts& facts) {
  QStringList parts;
  const QLocale locale;
  if (facts.Size >= 0) parts << ByteCountText(facts.Size);
  // The time is turned to local time before the locale formats it in its short form.
  if (facts.Modified.isValid())
    parts << QObject::tr("modified %1")
                 .arg(locale.toString(facts.Modified.toLocalTime(), QLocale::ShortFormat));
  return parts.isEmpty() ? QObject::tr("size and time unknown") : parts.join(QStringLiteral(", "));
}

TTargetExistsForm::TTargetExistsForm(const TTargetExistsQuestion& question, QWidget* owner)
    : QDialog(owner) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("TargetExistsForm"));
  setWindowTitle(tr("Target Exists"));
  ApplyOptionsFont(this);

  auto* icon = new QLabel(this);
  // The icon takes the style's message-box icon size, so it matches the standard message boxes.
  const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(
      style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
  auto* intro =
      new QLabel(question.TargetIsRemote ? tr("The file already exists on the server.")
                                         : tr("The file already exists on this computer."),
                 this);
  intro->setObjectName(QStringLiteral("IntroLabel"));

  // Grid rows 0 and 1 hold the existing path and its facts, rows 2 and 3 the new one. Column 1
  // stretches, so long paths wrap inside the dialog's width.
  auto* facts = new QGridLayout;
  facts->addWidget(new QLabel(tr("Existing:"), this), 0, 0, Qt::AlignTop);
  facts->addWidget(PathLabel(question.Target, this), 0, 1);
  QLabel* targetFacts = PathLabel(FactsText(question.TargetFacts), this);
  targetFacts->setObjectName(QStringLiteral("TargetFactsLabel"));
  facts->addWidget(targetFacts, 1, 1);
  facts->addWidget(new QLabel(tr("New:"), this), 2, 0, Qt::AlignTop);
  facts->addWidget(PathLabel(question.Source, this), 2, 1);
  QLabel* sourceFacts = PathLabel(FactsText(question.SourceFacts), this);
  sourceFacts->setObjectName(QStringLiteral("SourceFactsLabel"));
  facts->addWidget(sourceFacts, 3, 1);
  facts->setColumnStretch(1, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->addWidget(intro);
  texts->addLayout(facts);
  top->addLayout(texts, 1);

  m_applyToAll = new QCheckBox(tr("&Apply to all files of this operation"), this);
  m_applyToAll->setObjectName(QStringLiteral("ApplyToAllBox"));

  auto* buttons = new QGridLayout;
  int index = 0;
  for (const ChoiceButton& entry : kButtons) {
    auto* button = new QPushButton(tr(entry.Caption), this);
    button->setObjectName(QLatin1String(entry.ObjectName));
    // Every button starts without auto-default, so focus on Overwrite never makes it the Enter
    // target; only Skip gets it back below.
    button->setAutoDefault(false);
    // Resume stays visible but disabled when the question says it cannot work, and the tooltip
    // gives the reason.
    if (entry.Choice == TTargetExistsChoice::Resume && !question.CanResume) {
      button->setEnabled(false);
      button->setToolTip(
          tr("This transfer cannot resume (text transfers and servers without "
             "restart always start again)."));
    }
    // The choice is copied to a local, so each lambda holds its own value rather than a reference
    // to the loop variable.
    const TTargetExistsChoice choice = entry.Choice;
    connect(button, &QPushButton::clicked, this, [this, choice] { Choose(choice); });
    buttons->addWidget(button, index / 4, index % 4);
    m_buttons.append({entry.Choice, button});
    ++index;
  }
  // Enter must never overwrite by accident.
  QPushButton* skip = Button(TTargetExistsChoice::Skip);
  // Skip is always in kButtons, so Button never returns nullptr here.
  skip->setDefault(true);
  skip->setAutoDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_applyToAll);
  layout->addLayout(buttons);
  // SetMinimumSize stops the dialog from shrinking below what the wrapped path labels need.
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  TWindowPlacement::CentreOnOwner(this);
}

// Linear search over the seven pairs. A choice with no button, such as Ask or Fail, gives nullptr.
QPushButton* TTargetExistsForm::Button(TTargetExistsChoice choice) const {
  for (const auto& [c, button] : m_buttons)
    if (c == choice) return button;
  return nullptr;
}

void TTargetExistsForm::Choose(TTargetExistsChoice choice) {
  m_answer.Choice = choice;
  // Cancel never carries apply-to-all, whatever the box shows.
  m_answer.ApplyToAll = choice != TTargetExistsChoice::Cancel && m_applyToAll->isChecked();
  if (choice == TTargetExistsChoice::Cancel) {
    reject();
  } else {
    accept();
  }
}

// Escape or the close button rejects without calling Choose, so the answer keeps its initial
// Cancel with ApplyToAll false.
TTargetExistsAnswer TTargetExistsForm::Ask(QWidget* owner, const TTargetExistsQuestion& question) {
  TTargetExistsForm form(question, owner);
  form.exec();
  return form.Answer();
}
