/*
 * Checks that the remote dialogs can be used from the keyboard. Every control must carry an
 * accessible name, and each label must name its field. Pressing Tab from the first stop must visit
 * the expected object names in order. The change-permission dialog is checked both with its boxes
 * in use and in string mode.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "ui/AccessibleNames.h"
#include "ui/KeyboardChecks.h"
#include "ui/remotedialogs/ChangePermForm.h"
#include "ui/remotedialogs/FtpRawListForm.h"
#include "ui/remotedialogs/RemotePropertiesForm.h"
#include "ui/remotedialogs/ServerInfoForm.h"

// Tab goes through each group's three boxes, then its digit, then the mode check boxes and the
// buttons. The test starts from the owner read box.
TEST(RemoteDialogsKeyboard, ChangePermissionTabsThroughTheGroupsThenTheButtons) {
  TChangePermForm form;
  ASSERT_TRUE(ShowActive(&form));
  const QStringList unnamed = UnnamedAccessibleControls(&form);
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1String("; ")).toStdString();
  EXPECT_EQ(form.DigitUpDowns[1]->accessibleName(), QStringLiteral("Group digit"));
  ExpectLabelsNameTheirFields(&form);

  const QStringList boxes =
      Names({"YouReadCheckBox", "YouWriteCheckBox", "YouExecuteCheckBox", "YouUpDown",
             "GroupReadCheckBox", "GroupWriteCheckBox", "GroupExecuteCheckBox", "GroupUpDown",
             "OtherReadCheckBox", "OtherWriteCheckBox", "OtherExecuteCheckBox", "OtherUpDown",
             "StringCheckBox", "RecursiveCheckBox", "OkButton", "CancelButton"});
  EXPECT_EQ(Joined(TabWalk(form.PermCheckBoxes[0], int(boxes.size()))), Joined(Round(boxes)));

  // In string mode the boxes are off and the mode's field follows its check box.
  form.StringCheckBox->click();
  // OK is disabled while the edit is empty, and a disabled widget takes no focus. Typing a usable
  // mode makes OkButton a tab stop again.
  QTest::keyClicks(form.StringEdit, QStringLiteral("a+r"));
  const QStringList stringMode =
      Names({"StringCheckBox", "RecursiveCheckBox", "StringEdit", "OkButton", "CancelButton"});
  EXPECT_EQ(Joined(TabWalk(form.StringCheckBox, int(stringMode.size()))),
            Joined(Round(stringMode)));
  ExpectLabelsNameTheirFields(&form);
}

TEST(RemoteDialogsKeyboard, InformationDialogsAreNamedAndTabbable) {
  TRemotePropertiesForm properties;
  TServerInfoForm server;
  TFtpRawListForm raw;
  // A listing line gives the memo some text, so it can be walked and selected.
  raw.ShowLines({QStringLiteral("-rw-r--r-- 1 ftp ftp 5 May 17 09:30 a.txt")});
  // Each row holds a dialog, the widget its tab walk starts from, and the expected stops. The
  // tab-widget dialogs start on their tab bar.
  const struct {
    QDialog* Dialog;
    QWidget* First;
    QStringList Stops;
  } dialogs[] = {
      {&properties, properties.PageControl->tabBar(), Names({"qt_tabwidget_tabbar", "OkButton"})},
      {&server, server.PageControl->tabBar(),
       Names({"qt_tabwidget_tabbar", "HostNameEdit", "PortEdit", "IPAddressEdit", "ServerTypeEdit",
              "OkButton"})},
      {&raw, raw.RawListMemo, Names({"RawListMemo", "OkButton"})},
  };
  for (const auto& d : dialogs) {
    // Failures inside the loop are labelled with the dialog's object name.
    SCOPED_TRACE(d.Dialog->objectName().toStdString());
    ASSERT_TRUE(ShowActive(d.Dialog));
    const QStringList unnamed = UnnamedAccessibleControls(d.Dialog);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1String("; ")).toStdString();
    ExpectLabelsNameTheirFields(d.Dialog);
    EXPECT_EQ(Joined(TabWalk(d.First, int(d.Stops.size()))), Joined(Round(d.Stops)));
    // The dialog is hidden so the next one can be shown active on its own.
    d.Dialog->hide();
  }
  // A read-only listing still takes the keyboard: its lines can be read and selected.
  EXPECT_TRUE(raw.RawListMemo->textInteractionFlags() & Qt::TextSelectableByKeyboard);
}
