#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QSpinBox>
#include <QStringList>
#include <QTest>

#include "ui/AccessibleNames.h"
#include "ui/editor/EditorOptionsForm.h"

// Every field is named for a screen reader, Alt+W reaches the tab width, Tab walks the fields
// top to bottom and on to the buttons, and OK hands back what was set.
TEST(EditorOptionsForm, NamedFieldsKeysAndTabOrder) {
  TEditorOptions options;
  options.TabWidth = 4;
  TEditorOptionsForm form(options, nullptr);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  const QStringList unnamed = UnnamedAccessibleControls(&form);
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join('\n').toStdString();
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form.TabWidthSpin)->text(QAccessible::Name),
            QStringLiteral("Tab width:"));

  // Each access key of the dialog is its own (white space took W from the tab width once).
  QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), form.ShowWhitespaceCheck);
  QTest::keyClick(&form, Qt::Key_W, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), form.TabWidthSpin);
  form.TabWidthSpin->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
  QStringList order;
  for (int i = 0; i < 7; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(order.mid(0, 6),
            (QStringList{"UseTabsCheck", "AutoIndentCheck", "LineNumbersCheck",
                         "ShowWhitespaceCheck", "IndentationGuidesCheck", "CaretLineCheck"}));
  auto* box = form.findChild<QDialogButtonBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isAncestorOf(QApplication::focusWidget()));

  form.CaretLineCheck->setChecked(false);
  EXPECT_EQ(form.Options().TabWidth, 3);
  EXPECT_FALSE(form.Options().CaretLine);
}
