/*
 * Checks that the carrier window and its password question give screen readers names. Every list,
 * tool and field on each tab page must have a name, each list's page must carry its own name, and
 * the password field's Tab order must run through the dialog's buttons. Carriers come from a
 * HandCarrier factory sharing one Board, so the test controls when they run and what they ask. The
 * password question is inspected from a timer because it appears only while a carrier waits for
 * the answer.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "CarrierTestSupport.h"
#include "ui/AccessibleNames.h"

namespace {

// Returns an empty string when the widget has no accessible interface.
QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
  return node != nullptr ? node->text(QAccessible::Name) : QString();
}

}  // namespace

TEST(CarrierAccessibility, EveryListToolAndFieldHasANameOnEveryPage) {
  RegistryStore store;
  HandCarrier::Board board;
  TCarrierForm form(store, nullptr, [&board] { return std::make_unique<HandCarrier>(board); });
  CarrierWindowParts ui{form};
  ui.Trigger("ServiceSuspendAction");
  form.AddItem(DownloadItem(QStringLiteral("a.bin")));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  Settle();
  auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
  ASSERT_NE(tabs, nullptr);
  QStringList names;
  // Each page is made current and its events processed before the unnamed controls are collected.
  for (int page = 0; page < tabs->count(); ++page) {
    tabs->setCurrentIndex(page);
    QApplication::processEvents();
    const QStringList unnamed = UnnamedAccessibleControls(&form);
    EXPECT_TRUE(unnamed.isEmpty()) << "page " << page << ":\n"
                                   << unnamed.join(QLatin1Char('\n')).toStdString();
    // The accessible name of each page's widget is collected in tab order for the list check
    // below.
    names << AccessibleName(tabs->currentWidget());
  }
  // Each list says which one it is, not just "list".
  EXPECT_EQ(names, (QStringList{"Queued items", "Running items", "Succeeded items", "Failed items",
                                "Items waiting for an answer"}));
  EXPECT_EQ(AccessibleName(ui.MaxCarrierEdit()), QStringLiteral("Max Number of Transfer Thread"));
}

// The question for a password a restored item lacks: the field is named by the question and
// the keyboard goes from the field to the buttons.
TEST(CarrierAccessibility, ThePasswordQuestionNamesItsFieldAndTabsToTheButtons) {
  RegistryStore store;
  HandCarrier::Board board;
  TCarrierForm form(store, nullptr, [&board] { return std::make_unique<HandCarrier>(board); });
  auto item = DownloadItem(QStringLiteral("a"));
  item->Source.Password.clear();
  form.AddItem(std::move(item));
  // RunQueue hands the item, which has no password, to a hand carrier. The test waits until the
  // board shows that carrier live.
  form.RunQueue();
  ASSERT_TRUE(PumpUntil([&] { return board.live.size() == 1; }));

  QStringList unnamed;
  QString fieldName;
  QStringList order;
  bool seen = false;
  // AskPassword below waits for the answer while events keep running. The timer, set first, fires
  // inside that wait to inspect and reject the dialog, recording its findings in the captured
  // locals.
  QTimer::singleShot(100, &form, [&] {
    const auto dialogs = form.findChildren<QInputDialog*>(QStringLiteral("QueuePasswordDialog"));
    ASSERT_EQ(dialogs.size(), 1);
    QInputDialog* dialog = dialogs.front();
    seen = true;
    unnamed = UnnamedAccessibleControls(dialog);
    auto* field = dialog->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    fieldName = AccessibleName(field);
    field->setFocus(Qt::TabFocusReason);
    // Three Tab presses from the field should reach OK, then Cancel, then the field again. A null
    // focus widget is recorded as "(none)".
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      order << (now == field     ? QStringLiteral("field")
                : now != nullptr ? AccessibleName(now)
                                 : QStringLiteral("(none)"));
    }
    dialog->reject();
  });
  // Rejecting the question gives the carrier an empty password.
  EXPECT_EQ(board.Find(QStringLiteral("a"))->AskPassword(), QString());
  ASSERT_TRUE(seen);
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(fieldName.startsWith(QStringLiteral("u@ftp.example.com:21 asks for a password")))
      << fieldName.toStdString();
  EXPECT_EQ(order, (QStringList{"OK", "Cancel", "field"}));
}
