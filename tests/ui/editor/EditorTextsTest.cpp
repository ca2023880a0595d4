// What a translator and a screen reader get from the online editor and its dialogs.
#include <gtest/gtest.h>

#include "ui/editor/QsciHeaders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QTranslator>
#include <memory>

#include "support/MarkingTranslator.h"
#include "ui/AccessibleNames.h"
#include "ui/KeyboardChecks.h"
#include "ui/UiTestHelpers.h"
#include "ui/editor/EditorSearchForm.h"
#include "ui/editor/EditorTestHelpers.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/QrvLogDisp.h"

using editortest::Downloaded;
using editortest::Execute;

namespace {

// Each test gets a new form on its own RegistryStore. Open writes the bytes into the temporary
// directory as a downloaded record and hands it to the form.
class EditorTextsTest : public ::testing::Test {
 protected:
  // The form is built in SetUp, after the members temp and store are already initialised.
  void SetUp() override { form = std::make_unique<TOnlineEditorForm>(store); }

  void Open(const QString& name, const QByteArray& bytes) {
    // ASSERT_TRUE inside a void helper returns only from Open. The calling test carries on with
    // the failure recorded.
    ASSERT_TRUE(form->OpenRemoteFile(Downloaded(QDir(temp->path()), name, bytes)));
  }

  std::unique_ptr<QTemporaryDir> temp = testsupport::MakeTempDir();
  RegistryStore store;
  // Declared last, the form is destroyed first, before the store and the temporary directory it
  // uses.
  std::unique_ptr<TOnlineEditorForm> form;
};

TEST_F(EditorTextsTest, EveryControlOfTheWindowHasAnAccessibleName) {
  // Empty first (the editor disabled), then with a file open and the tool bar's menu button in.
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_TRUE(UnnamedAccessibleControls(form.get()).isEmpty())
      << UnnamedAccessibleControls(form.get()).join(QLatin1Char('\n')).toStdString();
  Open(QStringLiteral("index.html"), "<p>x</p>\n");
  // UpdateActions brings the action states up to date for the opened document before the second
  // walk over the controls.
  form->Actions->UpdateActions();
  EXPECT_TRUE(UnnamedAccessibleControls(form.get()).isEmpty())
      << UnnamedAccessibleControls(form.get()).join(QLatin1Char('\n')).toStdString();
  // The panes and status fields a screen reader walks through say what they are.
  EXPECT_EQ(form->TabControl->accessibleName(), QStringLiteral("Open files"));
  EXPECT_EQ(form->Editor->accessibleName(), QStringLiteral("Text"));
  EXPECT_EQ(form->LogDisp->accessibleName(), QStringLiteral("Log"));
  EXPECT_EQ(form->EditorPanels[0]->accessibleName(), QStringLiteral("Line and column"));
  EXPECT_EQ(form->ConnectionPanels[5]->accessibleName(), QStringLiteral("Connection state"));
  // Only a non-empty name is required for the connection image; its wording is not fixed.
  EXPECT_FALSE(form->ConnectionImage->accessibleName().isEmpty());
}

TEST_F(EditorTextsTest, EveryTextOfTheWindowGoesThroughTheTranslator) {
  // A translator that marks every text it is asked for: a text shown unmarked was never asked.
  form.reset();
  {
    // The marking translator is live only in this block. The form, its file and the action update
    // are all made under it, and the checks run after it ends.
    const testsupport::TMarkingScope marking;
    form = std::make_unique<TOnlineEditorForm>(store);
    Open(QStringLiteral("a.php"), "<?php ?>\n");
    form->Actions->UpdateActions();
  }

  using testsupport::Marked;
  QStringList unmarked;
  // Empty texts are skipped, so a control without a tip or name does not count as unmarked.
  const auto check = [&unmarked](const QString& what, const QString& text) {
    if (!text.isEmpty() && !Marked(text)) unmarked << what + QStringLiteral(": ") + text;
  };
  check(QStringLiteral("title"), form->windowTitle());
  for (QAction* action : form->findChildren<QAction*>()) {
    // Separators carry no text to translate.
    if (action->isSeparator()) continue;
    check(action->objectName(), action->text());
    check(action->objectName() + QStringLiteral(" tip"), action->toolTip());
    check(action->objectName() + QStringLiteral(" status tip"), action->statusTip());
  }
  for (QMenu* menu : form->findChildren<QMenu*>()) check(menu->objectName(), menu->title());
  for (QToolBar* bar : form->findChildren<QToolBar*>())
    check(bar->objectName(), bar->windowTitle());
  for (QWidget* widget : form->findChildren<QWidget*>())
    check(widget->objectName() + QStringLiteral(" name"), widget->accessibleName());
  // The third editor panel is checked by its text, under the label "EditorPanel3".
  check(QStringLiteral("EditorPanel3"), form->EditorPanels[2]->text());
  EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(QLatin1Char('\n')).toStdString();
  // The highlighter list is translated where its texts are set.
  EXPECT_TRUE(Marked(form->HighlighterActions[Highlighters::hlNothing]->text()));
}

// The file is opened before the marking scope, so only the dialogs built after that point are
// checked. The search dialog lives in its own block. The go-to-line dialog is modal, so the
// handler below inspects and rejects it while Execute runs.
TEST_F(EditorTextsTest, EveryTextOfTheDialogsGoesThroughTheTranslator) {
  Open(QStringLiteral("a.txt"), "1\n2\n");
  const testsupport::TMarkingScope marking;
  using testsupport::Marked;
  QStringList unmarked;
  const auto check = [&unmarked](const QString& text) {
    if (!text.isEmpty() && !Marked(text)) unmarked << text;
  };
  {
    TEditorSearchForm dialog(form->Editor, true, TEditorSearch(), form.get());
    check(dialog.windowTitle());
    for (QLabel* label : dialog.findChildren<QLabel*>()) check(label->text());
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) check(button->text());
  }
  WhenModal<QInputDialog>([&](QInputDialog* dialog) {
    check(dialog->windowTitle());
    check(dialog->labelText());
    dialog->reject();
  });
  // Execute still returns true after the dialog is rejected; it reports that the action ran.
  ASSERT_TRUE(Execute(*form, form->EditGotoLineNumAction));
  EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(QLatin1Char('\n')).toStdString();
}

// Both the find and the replace form are built with a search text, so their buttons are enabled
// and take part in the tab order.
TEST_F(EditorTextsTest, SearchDialogsNameTheirFieldsByTheirLabelsAndTabInReadingOrder) {
  Open(QStringLiteral("a.txt"), "one two\n");
  struct Case {
    bool Replace;
    QStringList Order;
  };
  const Case cases[] = {
      {false,
       {"FindEdit", "MatchCaseCheck", "WholeWordCheck", "BackwardCheck", "FindNextButton",
        "CloseButton"}},
      {true,
       {"FindEdit", "ReplaceEdit", "MatchCaseCheck", "WholeWordCheck", "BackwardCheck",
        "FindNextButton", "ReplaceButton", "ReplaceAllButton", "CloseButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Replace ? "replace" : "find");
    TEditorSearch start;
    start.Text = QStringLiteral("two");  // the buttons are enabled only with a text to find
    TEditorSearchForm dialog(form->Editor, c.Replace, start, form.get());
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_TRUE(UnnamedAccessibleControls(&dialog).isEmpty())
        << UnnamedAccessibleControls(&dialog).join(QLatin1Char('\n')).toStdString();
    const QLabel* findLabel = nullptr;
    const QLabel* replaceLabel = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      // Labels are matched through buddy(), the field their access key moves to. In the find form
      // ReplaceEdit is null, and without the null check every label with no buddy would match it.
      if (label->buddy() == dialog.FindEdit) findLabel = label;
      if (dialog.ReplaceEdit != nullptr && label->buddy() == dialog.ReplaceEdit)
        replaceLabel = label;
    }
    ASSERT_NE(findLabel, nullptr);
    // The "&" marks N as the access key. The spoken names below must come out without it.
    EXPECT_EQ(findLabel->text(), QStringLiteral("Fi&nd what:"));
    const auto spokenName = [](QWidget* widget) {
      return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    EXPECT_EQ(spokenName(dialog.FindEdit), QStringLiteral("Find what:"));
    if (c.Replace) {
      ASSERT_NE(replaceLabel, nullptr);
      EXPECT_EQ(spokenName(dialog.ReplaceEdit), QStringLiteral("Replace with:"));
    }

    // The tab cycle starts from the find field, which heads both expected orders.
    dialog.FindEdit->setFocus();
    EXPECT_EQ(TabCycle(&dialog).join(QLatin1Char(' ')).toStdString(),
              c.Order.join(QLatin1Char(' ')).toStdString());
    // The dialog is closed before the next case builds its own.
    dialog.close();
  }
}

TEST_F(EditorTextsTest, GoToLineNamesItsFieldByTheLabel) {
  Open(QStringLiteral("a.txt"), "1\n2\n3\n");
  QString spoken;
  // Starting with "not shown" makes the test fail if the handler never runs. spoken stays empty if
  // no spin box is found.
  QStringList unnamed{QStringLiteral("not shown")};
  WhenModal<QInputDialog>([&](QInputDialog* dialog) {
    unnamed = UnnamedAccessibleControls(dialog);
    if (auto* spin = dialog->findChild<QSpinBox*>())
      spoken = QAccessible::queryAccessibleInterface(spin)->text(QAccessible::Name);
    dialog->reject();
  });
  ASSERT_TRUE(Execute(*form, form->EditGotoLineNumAction));
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(spoken, QStringLiteral("Line number:"));
}

}  // namespace
