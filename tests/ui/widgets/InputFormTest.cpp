/*
 * Tests the TInputForm prompt. OK is enabled only while the field holds text, and Ask writes the
 * text back only on OK. A pasted CR, LF or NUL reaches the caller's check, which can keep the
 * dialog open until the text is mended. The dialog is driven from inside Ask's modal loop, either
 * by a zero QTimer or by WhenModal.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "../UiTestHelpers.h"
#include "ui/widgets/InputForm.h"

TEST(InputForm, OkFollowsTheFieldIncludingTheStartingText) {
  TInputForm form;
  // The field starts empty here, so OK starts disabled.
  EXPECT_FALSE(form.OkButton->isEnabled());
  EXPECT_TRUE(form.OkButton->isDefault());
  form.InputEdit->setText(QStringLiteral("*.txt"));
  EXPECT_TRUE(form.OkButton->isEnabled());
  form.InputEdit->clear();
  EXPECT_FALSE(form.OkButton->isEnabled());
  EXPECT_EQ(form.OkButton->text(), QStringLiteral("&OK"));
  EXPECT_EQ(form.CancelButton->text(), QStringLiteral("&Cancel"));
}

TEST(InputForm, AskReturnsTheTextOnOkAndKeepsItOnCancel) {
  QString text = QStringLiteral("*.*");
  // Runs once Ask's modal loop is up; the dialog is the active modal widget by then.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TInputForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Filtering"));
    EXPECT_EQ(form->PromptLabel->text(), QStringLiteral("Filter:"));
    // The field starts with the text passed in to Ask.
    EXPECT_EQ(form->InputEdit->text(), QStringLiteral("*.*"));
    form->InputEdit->setText(QStringLiteral("*.log"));
    form->OkButton->click();
  });
  EXPECT_TRUE(
      TInputForm::Ask(nullptr, QStringLiteral("Filtering"), QStringLiteral("Filter:"), text));
  EXPECT_EQ(text, QStringLiteral("*.log"));

  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TInputForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->InputEdit->setText(QStringLiteral("other"));
    form->CancelButton->click();
  });
  EXPECT_FALSE(
      TInputForm::Ask(nullptr, QStringLiteral("Filtering"), QStringLiteral("Filter:"), text));
  // Cancel leaves the caller's text as the last OK set it, though the field held "other".
  EXPECT_EQ(text, QStringLiteral("*.log"));
}

// A line edit cannot take a line break from the keyboard, but a paste puts CR, LF or NUL into it
// as they are (Qt keeps them): the caller's check is what stops them. A refused text keeps the
// dialog open with the text for the user to mend; a mended one closes it.
TEST(InputForm, PastedLineBreaksReachTheCheckWhichKeepsTheDialogOpen) {
  const QString pasted[] = {QStringLiteral("new\nDELE x"), QStringLiteral("new\rDELE x"),
                            QStringLiteral("new") + QChar(0) + QStringLiteral("x")};
  for (const QString& text : pasted) {
    SCOPED_TRACE(text.toStdString());
    QStringList checked;
    QString result;
    bool stillOpen = false;
    WhenModal<TInputForm>([&](TInputForm* form) {
      // Invoked at once, so a failed ASSERT returns only from this inner lambda and the reject
      // below still runs.
      [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, form->InputEdit);
        QApplication::clipboard()->setText(text);
        // Select all first, so the paste replaces the text instead of adding to it.
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(form->InputEdit->text(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Recorded before mending: the refused text must still be in the open dialog.
        stillOpen = form->isVisible() && form->InputEdit->text() == text;
        // Mended: the line break goes, OK closes.
        form->InputEdit->setText(QStringLiteral("new"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      }();
      if (form->isVisible()) form->reject();  // a failed step must not leave the test hanging
    });
    // Reset for each pasted text, since the previous run left "new" here.
    result = QStringLiteral("start");
    const bool ok =
        TInputForm::Ask(nullptr, QStringLiteral("New Folder"), QStringLiteral("Folder Name:"),
                        result, [&checked](const QString& typed, QWidget* dialog) {
                          EXPECT_NE(qobject_cast<TInputForm*>(dialog), nullptr);
                          checked << typed;
                          return !typed.contains(QLatin1Char('\n')) &&
                                 !typed.contains(QLatin1Char('\r')) && !typed.contains(QChar(0));
                        });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(stillOpen);
    // The check runs once per Enter: first on the refused paste, then on the mended "new".
    EXPECT_EQ(checked, (QStringList{text, QStringLiteral("new")}));
    EXPECT_EQ(result, QStringLiteral("new"));
  }
}
