#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/AccessibleNames.h"
#include "ui/KeyboardChecks.h"
#include "ui/UiTestHelpers.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/InputForm.h"
#include "ui/widgets/MessageBar.h"
#include "ui/widgets/TargetExistsForm.h"

namespace {

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
  return node != nullptr ? node->text(QAccessible::Name) : QString();
}

void ShowAndActivate(QWidget* window) {
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// The prompt names the field for a screen reader (its buddy), the access key reaches the
// field, and Tab goes from the field to the buttons in the order they stand.
TEST(InputFormAccess, FieldNamedByItsPromptAndTabGoesOnToTheButtons) {
  TInputForm form;
  form.setWindowTitle(QStringLiteral("New Folder"));
  form.PromptLabel->setText(QStringLiteral("&Folder name:"));
  form.InputEdit->setText(QStringLiteral("docs"));
  ShowAndActivate(&form);
  EXPECT_EQ(UnnamedAccessibleControls(&form), QStringList())
      << UnnamedAccessibleControls(&form).join(u'\n').toStdString();
  EXPECT_EQ(AccessibleName(form.InputEdit), QStringLiteral("Folder name:"));
  ASSERT_EQ(QApplication::focusWidget(), form.InputEdit);

  const QStringList order = TabCycle(&form);
  ASSERT_EQ(order.size(), 3) << order.join(u' ').toStdString();
  EXPECT_EQ(order.first(), QStringLiteral("InputEdit"));
  EXPECT_TRUE(order.contains(QStringLiteral("OkButton")) &&
              order.contains(QStringLiteral("CancelButton")))
      << order.join(u' ').toStdString();
  // The buttons in the order the eye meets them.
  QWidget* second = form.findChild<QWidget*>(order.at(1));
  QWidget* third = form.findChild<QWidget*>(order.at(2));
  EXPECT_LT(second->mapTo(&form, QPoint()).x(), third->mapTo(&form, QPoint()).x())
      << order.join(u' ').toStdString();

  // Alt+F from a button comes back to the field.
  form.OkButton->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), form.InputEdit);
}

// Top to bottom, left to right: the check box under the facts, then the buttons row by row;
// a button the transfer cannot use is skipped. Every button is named by its caption.
TEST(TargetExistsFormAccess, NamedAndTabbedRowByRow) {
  const struct {
    bool canResume;
    QStringList order;
  } cases[] = {
      {true,
       {"ApplyToAllBox", "OverwriteButton", "OverwriteIfNewerButton",
        "OverwriteIfSizeDiffersButton", "ResumeButton", "RenameButton", "SkipButton",
        "CancelButton"}},
      {false,
       {"ApplyToAllBox", "OverwriteButton", "OverwriteIfNewerButton",
        "OverwriteIfSizeDiffersButton", "RenameButton", "SkipButton", "CancelButton"}},
  };
  for (const auto& c : cases) {
    TTargetExistsQuestion question;
    question.Target = QStringLiteral("/srv/a.txt");
    question.Source = QStringLiteral("/home/me/a.txt");
    question.TargetIsRemote = true;
    question.CanResume = c.canResume;
    TTargetExistsForm form(question);
    ShowAndActivate(&form);
    EXPECT_EQ(UnnamedAccessibleControls(&form), QStringList())
        << UnnamedAccessibleControls(&form).join(u'\n').toStdString();
    form.ApplyToAllBox()->setFocus();
    EXPECT_EQ(TabCycle(&form), c.order) << "can resume " << c.canResume;
    EXPECT_EQ(AccessibleName(form.Button(TTargetExistsChoice::OverwriteIfNewer)),
              QStringLiteral("Overwrite if newer"));
  }
}

// The bar's close button has only an icon: it carries a name; an action's button its text.
TEST(MessageBarAccess, IconButtonAndActionButtonsAreNamed) {
  QWidget window;
  window.setObjectName(QStringLiteral("Window"));
  auto* bar = new TMessageBar(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(bar);
  QAction retry(QStringLiteral("&Retry"));
  retry.setObjectName(QStringLiteral("RetryAction"));
  bar->ShowMessage(TMessageBar::Kind::Error, QStringLiteral("Cannot connect."), {&retry});
  ShowAndActivate(&window);
  EXPECT_EQ(UnnamedAccessibleControls(&window), QStringList())
      << UnnamedAccessibleControls(&window).join(u'\n').toStdString();
  auto* close = window.findChild<QWidget*>(QStringLiteral("MessageClose"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(AccessibleName(close), QStringLiteral("Close this message"));
  EXPECT_EQ(bar->accessibleDescription(), QStringLiteral("Cannot connect."));
}

// The status field is painted by hand and cut to its width; a screen reader gets the whole
// text, and each new text replaces the last.
TEST(ElidedLabelAccess, TheWholeTextIsReadEvenWhenCut) {
  TElidedLabel label;
  label.setAccessibleName(QStringLiteral("Status"));
  label.resize(30, 20);
  const QString text = QStringLiteral("Cannot print notes.txt: the printer is out of paper");
  label.setText(text);
  label.show();
  ASSERT_NE(label.ShownText(), text);
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&label);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Status"));
  EXPECT_EQ(node->text(QAccessible::Description), text);
  label.setText(QStringLiteral("Ready"));
  EXPECT_EQ(node->text(QAccessible::Description), QStringLiteral("Ready"));
}

}  // namespace
