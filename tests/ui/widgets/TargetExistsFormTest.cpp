/*
 * Checks the dialog that asks what to do when a transfer's target already exists. Each test builds
 * a question with Question, then either constructs the form directly to read its buttons and
 * labels, or calls the blocking Ask through AskAndDrive. AskAndDrive queues a zero-delay timer
 * that finds the active modal form, arms a three-second close, activates the window and runs the
 * test's clicks or keys; Ask then returns the answer. The tests cover each button's choice with
 * and without apply-to-all, the keys that default to Skip and Cancel, and how Resume and the size
 * and time facts are shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/widgets/TargetExistsForm.h"

namespace {

// canResume defaults to true, so Resume is enabled unless a test asks otherwise; the source has
// 1048576 bytes and a UTC time, the target 28 bytes and an invalid QDateTime, so only the source
// facts carry a time.
TTargetExistsQuestion Question(bool canResume = true) {
  TTargetExistsQuestion q;
  q.Source = QStringLiteral("ftp://alice@example.com/pub/report.txt");
  q.Target = QStringLiteral("/home/alice/report.txt");
  q.SourceFacts = {1048576, QDateTime(QDate(2026, 5, 2), QTime(9, 0), Qt::UTC)};
  q.TargetFacts = {28, QDateTime()};
  q.CanResume = canResume;
  return q;
}

// Runs `drive` on the dialog once it is up, then returns what Ask returned.
TTargetExistsAnswer AskAndDrive(const TTargetExistsQuestion& q,
                                std::function<void(TTargetExistsForm*)> drive) {
  // Ask runs a modal loop and returns only once the dialog closes, so the driving code is queued
  // before the call and runs when that loop is already up.
  QTimer::singleShot(0, [drive] {
    auto* form = qobject_cast<TTargetExistsForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    // A key that did not answer must fail the test, not hang it.
    QTimer::singleShot(3000, form, [form] { form->done(-1); });
    // Keys go where the user's would: to the focused widget of the active dialog.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    drive(form);
  });
  return TTargetExistsForm::Ask(nullptr, q);
}

TEST(TargetExistsForm, EachButtonAnswersItsChoiceWithOrWithoutApplyToAll) {
  const TTargetExistsChoice choices[] = {TTargetExistsChoice::Overwrite,
                                         TTargetExistsChoice::OverwriteIfNewer,
                                         TTargetExistsChoice::OverwriteIfSizeDiffers,
                                         TTargetExistsChoice::Resume,
                                         TTargetExistsChoice::Rename,
                                         TTargetExistsChoice::Skip};
  for (const TTargetExistsChoice choice : choices) {
    for (const bool all : {false, true}) {
      // Six choices times two apply-to-all states: twelve dialogs are opened and answered in turn.
      const TTargetExistsAnswer answer = AskAndDrive(Question(), [&](TTargetExistsForm* form) {
        // Where a user clicks: on the box's text, not the empty end of its row.
        QCheckBox* box = form->ApplyToAllBox();
        // The box is clicked first because pressing a choice button ends the dialog; x = 8 sits at
        // the left of the box, over its indicator and text.
        if (all) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QTest::mouseClick(form->Button(choice), Qt::LeftButton);
      });
      EXPECT_EQ(answer.Choice, choice) << TargetExistsChoiceWord(choice).toStdString();
      EXPECT_EQ(answer.ApplyToAll, all);
    }
  }
}

TEST(TargetExistsForm, KeysNeverOverwriteByAccident) {
  // Enter on the focused dialog takes the default, Skip; Escape cancels.
  TTargetExistsAnswer answer = AskAndDrive(Question(), [](TTargetExistsForm* form) {
    QWidget* focus = QApplication::focusWidget();
    // With no focused widget the key goes to the form itself, so the dialog still gets it.
    QTest::keyClick(focus ? focus : form, Qt::Key_Return);
  });
  EXPECT_EQ(answer.Choice, TTargetExistsChoice::Skip);
  answer = AskAndDrive(Question(), [](TTargetExistsForm* form) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : form, Qt::Key_Escape);
  });
  EXPECT_EQ(answer.Choice, TTargetExistsChoice::Cancel);
  EXPECT_FALSE(answer.ApplyToAll);
  // Overwrite has its access key, and the keyboard reaches it: Tab to it, Space presses it.
  EXPECT_EQ(QKeySequence::mnemonic(
                TTargetExistsForm(Question()).Button(TTargetExistsChoice::Overwrite)->text()),
            QKeySequence(Qt::ALT | Qt::Key_O));
  answer = AskAndDrive(Question(), [](TTargetExistsForm* form) {
    QPushButton* overwrite = form->Button(TTargetExistsChoice::Overwrite);
    // At most 20 Tab presses, so a focus chain that never reaches Overwrite ends in the failed
    // ASSERT below instead of a loop without end.
    for (int i = 0; i < 20 && QApplication::focusWidget() != overwrite; ++i) {
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus ? focus : form, Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), overwrite);
    QTest::keyClick(overwrite, Qt::Key_Space);
  });
  EXPECT_EQ(answer.Choice, TTargetExistsChoice::Overwrite);
}

TEST(TargetExistsForm, ShowsBothSidesAndOffersResumeOnlyWhereItCanWork) {
  TTargetExistsForm form(Question(false));
  EXPECT_FALSE(form.Button(TTargetExistsChoice::Resume)->isEnabled());
  EXPECT_FALSE(form.Button(TTargetExistsChoice::Resume)->toolTip().isEmpty());
  // The labels are found by object name, so renaming either one breaks these lookups.
  const QString source = form.findChild<QLabel*>("SourceFactsLabel")->text();
  const QString target = form.findChild<QLabel*>("TargetFactsLabel")->text();
  // QLocale().toString groups digits as the running locale does, for example 1,048,576 in English,
  // so the expected size follows the machine's locale.
  EXPECT_TRUE(source.contains(QLocale().toString(qint64(1048576)))) << source.toStdString();
  EXPECT_TRUE(source.contains("modified")) << source.toStdString();
  EXPECT_TRUE(target.contains("28 bytes")) << target.toStdString();
  EXPECT_FALSE(target.contains("modified"));
  EXPECT_TRUE(TTargetExistsForm(Question(true)).Button(TTargetExistsChoice::Resume)->isEnabled());
  // A facts value with every field left at its default gives this fixed wording.
  EXPECT_EQ(TTargetExistsForm::FactsText({}), "size and time unknown");
}

}  // namespace
