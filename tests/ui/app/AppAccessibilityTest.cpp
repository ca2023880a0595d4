#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolBar>

#include "core/settings/RegistryStore.h"
#include "ui/AccessibleNames.h"
#include "ui/KeyboardChecks.h"
#include "ui/UiTestHelpers.h"
#include "ui/app/AboutForm.h"
#include "ui/app/HelpViewer.h"
#include "ui/app/MainForm.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/RemoteExplorer.h"

namespace {

// A remote explorer as far as the main bar's tabs know it.
class TTabOnlyExplorer : public QWidget, public TRemoteExplorer {
 public:
  QWidget* Window() override { return this; }
  QString ConnectionLabel() const override { return QString(); }
  void ForgetSite(const TSiteProperties*) override {}
  void ApplyOptions() override {}
  TThreadedFTPClient* FtpClient() override { return nullptr; }
  QString DestinationFolder() const override { return QString(); }
  void FolderChanged(const QString&, const QString&, const QString&, const QString&) override {}
};

std::string Lines(const QStringList& list) {
  return list.join(u'\n').toStdString();
}

QString AccessibleText(QWidget* widget, QAccessible::Text kind) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
  return node != nullptr ? node->text(kind) : QString();
}

// The main bar's tool bar, its tabs of remote explorers and its status field tell a screen
// reader what they are; the status field's text is read whole. A tab list is named by its
// current tab: it is there only while there are tabs to name it.
TEST(MainBarAccess, EveryControlIsNamed) {
  RegistryStore store;
  TMainForm main(store);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  EXPECT_EQ(UnnamedAccessibleControls(&main), QStringList())
      << Lines(UnnamedAccessibleControls(&main));
  EXPECT_EQ(AccessibleText(main.ToolBar, QAccessible::Name), QStringLiteral("Main Bar"));
  EXPECT_FALSE(main.RemoteExpListTabControl->isVisible());

  TTabOnlyExplorer first;
  TTabOnlyExplorer second;
  main.AddRemoteExpTab(QStringLiteral("ftp.example.org"), &first);
  main.AddRemoteExpTab(QStringLiteral("files.example.net"), &second);
  main.SelectRemoteExpTab(&second);
  // The tool bar shows the tab list when it lays itself out again.
  EXPECT_TRUE(PumpUntil([&] { return main.RemoteExpListTabControl->isVisible(); }, 2000));
  EXPECT_EQ(UnnamedAccessibleControls(&main), QStringList())
      << Lines(UnnamedAccessibleControls(&main));
  EXPECT_EQ(AccessibleText(main.RemoteExpListTabControl, QAccessible::Name),
            QStringLiteral("files.example.net"));
  main.RemoveRemoteExpTab(&second);
  QTest::qWait(20);
  EXPECT_TRUE(main.RemoteExpListTabControl->isVisible());
  main.RemoveRemoteExpTab(&first);
  EXPECT_TRUE(PumpUntil([&] { return !main.RemoteExpListTabControl->isVisible(); }, 2000));
  EXPECT_EQ(UnnamedAccessibleControls(&main), QStringList())
      << Lines(UnnamedAccessibleControls(&main));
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
  EXPECT_EQ(UnnamedAccessibleControls(&about), QStringList())
      << Lines(UnnamedAccessibleControls(&about));
  EXPECT_FALSE(AccessibleText(about.LogoImage, QAccessible::Name).isEmpty());
  EXPECT_EQ(TabCycle(&about), QStringList{QStringLiteral("OkButton")});
}

// The help window's text is named for what it is; its title follows the topic.
TEST(HelpViewerAccess, TheTopicTextIsNamed) {
  THelpViewer viewer;
  ASSERT_TRUE(viewer.ShowTopic(QStringLiteral("welcome.html")));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  EXPECT_EQ(UnnamedAccessibleControls(&viewer), QStringList())
      << Lines(UnnamedAccessibleControls(&viewer));
  EXPECT_EQ(AccessibleText(viewer.Browser, QAccessible::Name), QStringLiteral("Help Topic"));
}

}  // namespace
