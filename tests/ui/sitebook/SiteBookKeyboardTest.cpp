/*
 * Keyboard and accessibility checks for the site book window, its site properties dialog and its
 * Quick Connect dialog. Each test shows the window active, asks that no control lacks an
 * accessible name, and compares a Tab walk from a starting widget with the expected stop names.
 * The properties dialog is checked page by page, because the stops change with the current tab.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include "SiteDialogKeyring.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SiteProperties.h"
#include "ui/AccessibleNames.h"
#include "ui/KeyboardChecks.h"
#include "ui/UiTestHelpers.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/sitebook/SitePropertiesForm.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/ElidedLabel.h"

namespace {

// The dialog's buttons, which close the Tab order of every page.
const QStringList kButtons = Names({"ConnectButton", "OkButton", "CancelButton"});

}  // namespace

TEST(SiteBookKeyboard, SiteBookTreeToolBarAndStatusAreNamed) {
  RegistryStore store;
  const QString site = RegistryPaths::SiteBookTreeKey() + QStringLiteral("\\Example");
  store.CreateKey(site);
  store.WriteString(site, QString(), QStringLiteral("Site"));
  TSiteBookForm form(store);
  ASSERT_TRUE(ShowActive(&form));
  const QStringList unnamed = UnnamedAccessibleControls(&form);
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1String("; ")).toStdString();
  EXPECT_FALSE(form.SiteBookTreeView->accessibleDescription().isEmpty());
  EXPECT_FALSE(form.StatusLabel->accessibleName().isEmpty());
  auto* toolBar = form.findChild<QToolBar*>(QStringLiteral("ToolBar"));
  ASSERT_NE(toolBar, nullptr);
  EXPECT_FALSE(toolBar->accessibleDescription().isEmpty());
  // The tool bar's buttons are the menu's commands; the keyboard stays in the tree.
  EXPECT_EQ(Joined(TabWalk(form.SiteBookTreeView, 1)),
            Joined(Names({"SiteBookTreeView", "SiteBookTreeView"})));
}

TEST(SiteBookKeyboard, SitePropertiesPagesTabTopToBottomThenTheButtons) {
  TSiteProperties site;
  site.HostName = QStringLiteral("ftp.example.com");
  // Checking the last option lets a Left arrow press, below, move the choice to Binary.
  site.TransferType = ftpTypeAuto;  // the last of the three
  TSitePropertiesForm form(nullptr, &site);
  form.NameEdit->setText(QStringLiteral("Example"));
  ASSERT_TRUE(ShowActive(&form));
  // No keyring in this program: the password's place is a choice, entered at the checked one.
  WAIT_UNTIL(ShownKeyring(&form) != TShownKeyring::Unknown, 10000);
  ASSERT_EQ(ShownKeyring(&form), TShownKeyring::Missing);
  QWidget* tabs = form.PageControl->tabBar();
  // Only the checked radio button of a group is a Tab stop, so its name is read at run time.
  const QString checkedType = form.TransferTypeButtons->checkedButton()->objectName();
  ASSERT_FALSE(checkedType.isEmpty());
  const struct {
    QWidget* Sheet;
    QStringList Fields;
  } pages[] = {
      {form.GeneralSheet, Names({"NameEdit"})},  // the location is shown, not edited
      {form.LoginSheet, Names({"HostNameEdit", "PortEdit", "ProtocolComboBox",
                               "TlsIfOfferedCheckBox", "AnonymousLoginCheckBox", "UserNameEdit",
                               "PasswordEdit", "DoNotSavePasswordRadioButton"})},
      {form.AdvancedSheet,
       Names({"LoginRetryUpDown", "ReloginDelayUpDown", "RememberLastVisitFolderCheckBox",
              "ResumeTransferCheckBox", "PassiveModeCheckBox"}) +
           QStringList{checkedType, QStringLiteral("ListOptionEdit"),
                       QStringLiteral("ServerTimeOffsetSpinBox")}},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.Sheet->objectName().toStdString() + " " +
                 form.PageControl->tabText(form.PageControl->indexOf(page.Sheet)).toStdString());
    form.PageControl->setCurrentWidget(page.Sheet);
    const QStringList unnamed = UnnamedAccessibleControls(&form);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1String("; ")).toStdString();
    ExpectLabelsNameTheirFields(&form);
    // Every page's walk starts at the tab bar, then passes the page's fields, then the buttons.
    const QStringList stops = QStringList{tabs->objectName()} + page.Fields + kButtons;
    EXPECT_EQ(Joined(TabWalk(tabs, int(stops.size()))), Joined(Round(stops)));
  }
  // From the checked transfer type the arrows still move the choice.
  form.PageControl->setCurrentWidget(form.AdvancedSheet);
  // The Tab focus reason mimics arriving by keyboard before the arrow key is sent.
  form.TransferTypeButtons->checkedButton()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  EXPECT_EQ(form.TransferTypeButtons->checkedId(), int(ftpTypeBinary));
  EXPECT_EQ(FocusStopName(QApplication::focusWidget()), QStringLiteral("BinaryRadioButton"));
}

TEST(SiteBookKeyboard, QuickConnectStartsAtTheHostAndIsNamed) {
  RegistryStore store;
  TSiteBookForm book(store);
  ASSERT_TRUE(ShowActive(&book));
  QString title;
  QString focus;
  // Starts non-empty, so if the dialog never becomes active the check fails with "not opened".
  QStringList unnamed{QStringLiteral("not opened")};
  QStringList walk;
  WhenModal<TSitePropertiesForm>([&](TSitePropertiesForm* form) {
    // Focus and names are read only after the dialog is the active window; after five seconds it
    // is rejected so Execute can return.
    if (!QTest::qWaitFor([form] { return QApplication::activeWindow() == form; }, 5000)) {
      form->reject();
      return;
    }
    title = form->windowTitle();
    focus = FocusStopName(QApplication::focusWidget());
    unnamed = UnnamedAccessibleControls(form);
    form->HostNameEdit->setText(QStringLiteral("ftp.example.com"));
    // Two Tab presses from the host should reach the port and then the protocol.
    walk = TabWalk(form->HostNameEdit, 2);
    form->reject();
  });
  book.Actions->Execute(book.FileQuickConnectAction);
  EXPECT_EQ(title, QStringLiteral("Quick Connect"));
  EXPECT_EQ(focus, QStringLiteral("HostNameEdit"));
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1String("; ")).toStdString();
  EXPECT_EQ(Joined(walk), Joined(Names({"HostNameEdit", "PortEdit", "ProtocolComboBox"})));
}
