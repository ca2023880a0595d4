#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include "RemoteWindowFixture.h"
#include "core/client/ThreadedFTPClient.h"
#include "support/PyFtpdServer.h"
#include "ui/AccessibleNames.h"
#include "ui/KeyboardChecks.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/HistoryBox.h"
#include "ui/remote/LogPane.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/remote/RemoteExpForm.h"
#include "ui/remote/RemoteStatusBar.h"
#include "ui/widgets/InputForm.h"

using testsupport::PyFtpdServer;

namespace {

using namespace remotewindow;

QString AccessibleText(QWidget* widget, QAccessible::Text kind) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
  return node != nullptr ? node->text(kind) : QStringLiteral("<no interface>");
}

// The object names the focus visits from `start`, one Tab key at a time sent to the widget
// that has the focus, until it comes back to `start` (or 20 steps).
QStringList TabChain(QWidget* start) {
  start->setFocus(Qt::TabFocusReason);
  PumpUntil([start] { return QApplication::focusWidget() == start; }, 2000);
  return TabCycle(start->window(), 20);
}

class RemoteExpAccessibilityTest : public RemoteWindowTest {
 protected:
  TRemoteExpForm* OpenListed() {
    QString error;
    EXPECT_TRUE(server.Start(&error)) << error.toStdString();
    WriteFile(server.RootPath() + "/readme.txt", 10);
    QDir().mkpath(server.RootPath() + "/pub");
    TRemoteExpForm* form =
        Open(QuickSite(server.Port(), PyFtpdServer::User(), PyFtpdServer::Password()));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_TRUE(PumpUntil([form] { return Listed(form) && !form->Client()->Busy; }, kWait));
    return form;
  }

  PyFtpdServer server;
};

// Every control a screen reader meets has a name, in each view style and with the quote
// command panel shown; the panes and status fields say what they are.
TEST_F(RemoteExpAccessibilityTest, EveryControlOfTheWindowIsNamed) {
  TRemoteExpForm* form = OpenListed();
  ASSERT_TRUE(Listed(form));
  Run(form, form->Commands->ViewQuoteCmdPanelAction);
  ASSERT_TRUE(form->LogPane->QuoteCommandPanelVisible());
  for (QAction* style : {form->Commands->ViewDetailsAction, form->Commands->ViewLargeIconsAction,
                         form->Commands->ViewListAction}) {
    Run(form, style);
    QApplication::processEvents();
    const QStringList unnamed = UnnamedAccessibleControls(form);
    EXPECT_TRUE(unnamed.isEmpty()) << style->objectName().toStdString() << ": "
                                   << unnamed.join(QStringLiteral("; ")).toStdString();
  }

  EXPECT_EQ(AccessibleText(form->FolderTreeView, QAccessible::Name), QStringLiteral("Folder tree"));
  EXPECT_EQ(AccessibleText(form->FileList->View(), QAccessible::Name), QStringLiteral("File list"));
  // (A box's name here is its current text; what the box is for is in its description.)
  EXPECT_FALSE(AccessibleText(form->HistoryBox, QAccessible::Description).isEmpty());
  // The path box is named by its label.
  EXPECT_EQ(AccessibleText(form->PathEdit, QAccessible::Name), QStringLiteral("Path:"));
  EXPECT_FALSE(AccessibleText(form->PathEdit, QAccessible::Description).isEmpty());
  EXPECT_EQ(
      AccessibleText(form->findChild<QToolBar*>(QStringLiteral("ToolBar")), QAccessible::Name),
      QStringLiteral("Tool Bar"));
  // The folder's counts read from the label, what they count from its description.
  EXPECT_EQ(AccessibleText(form->FileStatusPanel1, QAccessible::Name),
            QStringLiteral("1 folder, 1 file, 0.0 KB"));
  EXPECT_EQ(AccessibleText(form->FileStatusPanel1, QAccessible::Description),
            QStringLiteral("What the folder shown holds"));
  // The painted status line gives its text to a screen reader.
  TStatusPanel* status = form->WindowStatusBar->StatusPanel();
  EXPECT_EQ(AccessibleText(status, QAccessible::Name), QStringLiteral("Status"));
  status->SetText(QStringLiteral("Listing \x1b"));
  EXPECT_EQ(AccessibleText(status, QAccessible::Description), QStringLiteral("Listing \\x1b"));
  for (int i = 0; i < TRemoteStatusBar::kTextPanels; ++i) {
    EXPECT_FALSE(
        AccessibleText(form->WindowStatusBar->Panel(i), QAccessible::Description).isEmpty())
        << "transfer panel " << i;
  }
}

// Tab goes through the panes as they read: the folder history, the tree, the file list, then
// the quote command; the path box is reached by Ctrl+L and a click only.
TEST_F(RemoteExpAccessibilityTest, TabWalksThePanesInReadingOrder) {
  TRemoteExpForm* form = OpenListed();
  ASSERT_TRUE(Listed(form));
  Run(form, form->Commands->ViewDetailsAction);
  Run(form, form->Commands->ViewQuoteCmdPanelAction);
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  const QStringList chain = TabChain(form->HistoryBox);
  EXPECT_EQ(chain, (QStringList{QStringLiteral("HistoryComboBox"), QStringLiteral("FolderTreeView"),
                                QStringLiteral("FileListDetailsView"), QStringLiteral("LogDisp"),
                                QStringLiteral("QuoteCommandEdit")}))
      << chain.join(QStringLiteral(" > ")).toStdString();
}

// The window's input dialogs name their field by its prompt and Tab from the field to the
// buttons; the password prompt too.
TEST_F(RemoteExpAccessibilityTest, InputDialogsNameTheirFieldByThePrompt) {
  TRemoteExpForm* form = OpenListed();
  ASSERT_TRUE(Listed(form));
  struct TSeen {
    QString Name;
    QStringList Chain;
  };
  const auto look = [](TInputForm* dialog, TSeen* seen) {
    [&] {
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      PumpUntil([dialog] { return QApplication::focusWidget() == dialog->InputEdit; }, 2000);
      ASSERT_EQ(QApplication::focusWidget(), dialog->InputEdit);
      EXPECT_TRUE(UnnamedAccessibleControls(dialog).isEmpty())
          << UnnamedAccessibleControls(dialog).join(QStringLiteral("; ")).toStdString();
      seen->Name = AccessibleText(dialog->InputEdit, QAccessible::Name);
      QTest::keyClicks(dialog->InputEdit, QStringLiteral("x"));  // enables OK
      seen->Chain = TabChain(dialog->InputEdit);
    }();
    dialog->reject();
  };

  TSeen changeFolder;
  WhenModal<TInputForm>([&](TInputForm* dialog) { look(dialog, &changeFolder); });
  Run(form, form->Commands->FileChangeFolderAction);
  EXPECT_EQ(changeFolder.Name, QStringLiteral("Folder Name or Path:"));
  const QStringList buttons{QStringLiteral("InputEdit"), QStringLiteral("OkButton"),
                            QStringLiteral("CancelButton")};
  EXPECT_EQ(changeFolder.Chain, buttons) << changeFolder.Chain.join(" > ").toStdString();

  TSeen filter;
  WhenModal<TInputForm>([&](TInputForm* dialog) { look(dialog, &filter); });
  Run(form, form->Commands->FileFilteringAction);
  EXPECT_EQ(filter.Name, QStringLiteral("Filter:"));
  EXPECT_EQ(filter.Chain, buttons) << filter.Chain.join(" > ").toStdString();
}

}  // namespace
