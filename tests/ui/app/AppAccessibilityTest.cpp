#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolBar>

#include "core/settings/RegistryStore.h"
#include "ui/AccessibleNames.h"
#include "ui/UiTestHelpers.h"
#include "ui/app/AboutForm.h"
#include "ui/app/HelpViewer.h"
#include "ui/app/MainForm.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/FocusWalk.h"

namespace {

QString AccessibleText(QWidget* widget, QAccessible::Text kind) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
  return node != nullptr ? node->text(kind) : QString();
}

// The main bar's tool bar, its tabs of remote explorers and its status field tell a screen
// reader what they are; the status field's text is read whole.
TEST(MainBarAccess, EveryControlIsNamed) {
  RegistryStore store;
  TMainForm main(store);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  EXPECT_EQ(UnnamedAccessibleControls(&main), QStringList());
  EXPECT_EQ(AccessibleText(main.ToolBar, QAccessible::Name), QStringLiteral("Main Bar"));
  EXPECT_EQ(AccessibleText(main.RemoteExpListTabControl, QAccessible::Name),
            QStringLiteral("Remote Explorers"));
  EXPECT_FALSE(AccessibleText(main.RemoteExpListTabControl, QAccessible::Description).isEmpty());
  main.ShowStatusText(QStringLiteral("Help topic not found: x.html"));
  EXPECT_EQ(AccessibleText(main.StatusLabel, QAccessible::Name), QStringLiteral("Status"));
  EXPECT_EQ(AccessibleText(main.StatusLabel, QAccessible::Description),
            QStringLiteral("Help topic not found: x.html"));
}

// The about box: its picture says what it shows, the one button holds the focus and keeps it
// under Tab.
TEST(AboutFormAccess, NamedAndTheButtonKeepsTheFocus) {
  TAboutForm about;
  about.show();
  about.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
  EXPECT_EQ(UnnamedAccessibleControls(&about), QStringList());
  EXPECT_FALSE(AccessibleText(about.LogoImage, QAccessible::Name).isEmpty());
  EXPECT_EQ(TabOrder(&about), QStringList{QStringLiteral("OkButton")});
}

// The help window's text is named for what it is; its title follows the topic.
TEST(HelpViewerAccess, TheTopicTextIsNamed) {
  THelpViewer viewer;
  ASSERT_TRUE(viewer.ShowTopic(QStringLiteral("welcome.html")));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  EXPECT_EQ(UnnamedAccessibleControls(&viewer), QStringList());
  EXPECT_EQ(AccessibleText(viewer.Browser, QAccessible::Name), QStringLiteral("Help Topic"));
}

}  // namespace
