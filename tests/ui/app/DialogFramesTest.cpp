/*
 * Shows each dialog of the program over a visible owner window and checks the window flags that
 * reach its platform window. The table pairs a trace name with a factory lambda, so each dialog is
 * built only when its turn comes. A unique_ptr owns each dialog and deletes it after it is closed,
 * before the next one opens. The flags must be the Dialog type with title and close hints and none
 * of the minimise, maximise or fullscreen hints. A second test checks that the raw listing dialog
 * is still resizable.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QWindow>
#include <functional>
#include <memory>

#include "core/settings/GlobalOptions.h"
#include "core/settings/SiteProperties.h"
#include "ui/UiTestHelpers.h"
#include "ui/app/AboutForm.h"
#include "ui/app/FontChooser.h"
#include "ui/app/GlobalOptionsForm.h"
#include "ui/editor/EditorOptionsForm.h"
#include "ui/editor/EditorSearchForm.h"
#include "ui/editor/QsciHeaders.h"
#include "ui/local/LocalPropertiesForm.h"
#include "ui/remotedialogs/ChangePermForm.h"
#include "ui/remotedialogs/FtpRawListForm.h"
#include "ui/remotedialogs/RemotePropertiesForm.h"
#include "ui/remotedialogs/ServerInfoForm.h"
#include "ui/sitebook/SitePropertiesForm.h"
#include "ui/widgets/InputForm.h"
#include "ui/widgets/TargetExistsForm.h"

namespace {

// Every dialog of the program, shown over an owner window as it is in use: a title and a close
// button, never minimise or maximise buttons (a window manager draws what the hints ask).
TEST(DialogFrames, EveryDialogHasTitleAndCloseButNoMinimiseOrMaximise) {
  QWidget owner;
  owner.resize(400, 300);
  owner.show();
  // Local Properties lists this folder, and the Target Exists question points its target into it,
  // so both dialogs get a path that exists on disk.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  TSiteProperties site;
  TGlobalOptions options;
  QsciScintilla editor(&owner);
  TTargetExistsQuestion question;
  question.Source = QStringLiteral("/pub/a.txt");
  question.Target = folder.path() + QStringLiteral("/a.txt");

  // The lambdas capture the locals above by reference, and these outlive every dialog, which is
  // deleted inside the loop.
  const std::pair<const char*, std::function<QDialog*()>> makers[] = {
      {"About", [&] { return new TAboutForm(&owner); }},
      {"Font", [&] { return new TFontChooser(&owner, QStringLiteral("Sans"), 10); }},
      {"Options", [&] { return new TGlobalOptionsForm(&owner, options); }},
      {"Editor Options", [&] { return new TEditorOptionsForm(TEditorOptions(), &owner); }},
      {"Find", [&] { return new TEditorSearchForm(&editor, false, TEditorSearch(), &owner); }},
      {"Replace", [&] { return new TEditorSearchForm(&editor, true, TEditorSearch(), &owner); }},
      {"Local Properties", [&] { return new TLocalPropertiesForm({folder.path()}, &owner); }},
      {"Change Permission", [&] { return new TChangePermForm(&owner); }},
      {"Raw Listing", [&] { return new TFtpRawListForm(&owner); }},
      {"Remote Properties", [&] { return new TRemotePropertiesForm(&owner); }},
      {"Server Information", [&] { return new TServerInfoForm(&owner); }},
      {"Site Properties", [&] { return new TSitePropertiesForm(&owner, &site); }},
      {"Input", [&] { return new TInputForm(&owner); }},
      {"Target Exists", [&] { return new TTargetExistsForm(question, &owner); }},
  };
  for (const auto& [name, make] : makers) {
    SCOPED_TRACE(name);
    // The unique_ptr deletes the dialog even when the ASSERT below leaves the test early.
    std::unique_ptr<QDialog> dialog(make());
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // The flags are read from the QWindow once the dialog is exposed, so they are the ones handed
    // to the platform rather than only those held by the widget.
    const Qt::WindowFlags flags = dialog->windowHandle()->flags();
    // WindowType_Mask keeps only the type bits, so the hints below do not affect this comparison.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowFullscreenButtonHint));
    dialog->close();
  }
}

// A resizable dialog keeps its size grip and can still be made larger.
TEST(DialogFrames, TheRawListingStaysResizable) {
  QWidget owner;
  owner.show();
  TFtpRawListForm dialog(&owner);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_TRUE(dialog.isSizeGripEnabled());
  // A maximum larger than the minimum in each direction means the dialog does not have a fixed
  // size.
  EXPECT_GT(dialog.maximumWidth(), dialog.minimumWidth());
  EXPECT_GT(dialog.maximumHeight(), dialog.minimumHeight());
}

}  // namespace
