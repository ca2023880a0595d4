/*
 * Tests the global options dialog, which is built from a TGlobalOptions and a RegistryStore. Its
 * controls start from the options, and OK copies them back and writes them under the global
 * options key. A failed check or Cancel leaves both untouched. Many tests show and activate the
 * form, then drive it with keys: Alt plus a label's mnemonic to reach a field, and typing into
 * spin boxes to see clamping and their special-value text. Loading a fresh TGlobalOptions from the
 * store confirms each value was saved. Other tests cover the font chooser, the sound Play buttons
 * through the problem reporter, the folder chooser, Tab order and access keys.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <algorithm>
#include <utility>

#include "core/common/ConnectionLogFile.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/RegistryStore.h"
#include "ui/AccessibleNames.h"
#include "ui/KeyboardChecks.h"
#include "ui/UiTestHelpers.h"
#include "ui/app/FontChooser.h"
#include "ui/app/GlobalOptionsForm.h"
#include "ui/app/UpdateCheck.h"
#include "ui/widgets/ColorPicker.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DesktopServices.h"

TEST(GlobalOptionsForm, OpensWithTheOptionsAndTheProxyRule) {
  RegistryStore store;
  TGlobalOptions options;
  options.FontName = QStringLiteral("Tahoma");
  options.FontSize = 9;
  TGlobalOptionsForm form(nullptr, options, store);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Global Options"));
  // QFontInfo gives the family the font actually matched, so the expectation holds whether or not
  // the named face is installed.
  EXPECT_EQ(form.FontEdit->text(),
            QFontInfo(FontFor(QStringLiteral("Tahoma"), 9)).family() + QStringLiteral(", 9 pt"));
  EXPECT_EQ(form.ASCIIFileExtsEdit->text(), QStringLiteral(".txt;.htm;.html;.c;.cpp;.h;.hpp;"));
  EXPECT_EQ(form.FTPProxyPortEdit->text(), QStringLiteral("21"));
  EXPECT_EQ(form.ActiveBarColorBox->Color(), clActiveCaption);
  EXPECT_FALSE(form.FTPProxyServerEdit->isEnabled());
  EXPECT_FALSE(form.FTPProxyPortEdit->isEnabled());
  // Any proxy type other than index 0 enables the server and port fields, and going back to index
  // 0 disables them again.
  form.FTPProxyTypeBox->setCurrentIndex(1);
  EXPECT_TRUE(form.FTPProxyServerEdit->isEnabled());
  EXPECT_TRUE(form.FTPProxyPortEdit->isEnabled());
  form.FTPProxyTypeBox->setCurrentIndex(0);
  EXPECT_FALSE(form.FTPProxyPortEdit->isEnabled());
}

TEST(GlobalOptionsForm, OkStoresEverythingAndSaves) {
  RegistryStore store;
  TGlobalOptions options;
  TGlobalOptionsForm form(nullptr, options, store);
  form.SetChosenFont(QStringLiteral("DejaVu Sans"), 9);
  form.InactiveBarColorBox->SetColor(RGBToColor(1, 2, 3));  // a custom colour
  form.EmailEdit->setText(QStringLiteral("me@example.invalid"));
  // The field's text is expected to be trimmed, lowercased and stripped of empty entries: " .TXT
  // ;;.Log;" becomes the list .txt and .log, stored as ".txt;.log;".
  form.ASCIIFileExtsEdit->setText(QStringLiteral(" .TXT ;;.Log;"));
  form.FTPProxyServerEdit->setText(QStringLiteral("proxy.example.com"));  // kept though "None"
  form.FTPProxyPortEdit->setText(QStringLiteral("8021"));
  form.OkButton->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(options.FontName, QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(options.FontSize, 9);
  EXPECT_EQ(options.InactiveBarColor, RGBToColor(1, 2, 3));
  EXPECT_EQ(options.ASCIIFileExts(), (QStringList{QStringLiteral(".txt"), QStringLiteral(".log")}));
  // The proxy type stays at 0, yet the server and port typed in are still copied and saved.
  EXPECT_EQ(options.FTPProxyType, 0);
  EXPECT_EQ(options.FTPProxyServer, QStringLiteral("proxy.example.com"));
  EXPECT_EQ(options.FTPProxyPort, 8021);
  // All values land as named entries under this one key of the store.
  const QString key = RegistryPaths::GlobalOptionsKey();
  EXPECT_EQ(store.ReadString(key, QStringLiteral("Email")), QStringLiteral("me@example.invalid"));
  EXPECT_EQ(store.ReadString(key, QStringLiteral("ASCIIFileExts")), QStringLiteral(".txt;.log;"));
  EXPECT_EQ(store.ReadInteger(key, QStringLiteral("FTPProxyPort")), 8021);
  EXPECT_EQ(store.ReadInteger(key, QStringLiteral("InactiveBarColor")), RGBToColor(1, 2, 3));
}

TEST(GlobalOptionsForm, TimeoutOnTheFtpTabFromNoLimitToADay) {
  RegistryStore store;
  TGlobalOptions options;
  options.Timeout = 45;
  TGlobalOptionsForm form(nullptr, options, store);
  QSpinBox* spin = form.findChild<QSpinBox*>(QStringLiteral("TimeoutSpinBox"));
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin, form.TimeoutSpinBox);
  EXPECT_TRUE(form.PageControl->widget(1)->isAncestorOf(spin));
  EXPECT_EQ(form.PageControl->tabText(1), QStringLiteral("&FTP"));
  EXPECT_EQ(spin->value(), 45);
  // A value above the range is clamped to 86400 seconds, one day.
  spin->setValue(100000);
  EXPECT_EQ(spin->value(), 86400);
  spin->setValue(0);
  // At the minimum of 0 the box shows its special-value text in place of the number.
  EXPECT_EQ(spin->text(), QStringLiteral("0 = no limit"));
  form.OkButton->click();
  EXPECT_EQ(options.Timeout, 0);
  EXPECT_EQ(store.ReadInteger(RegistryPaths::GlobalOptionsKey(), QStringLiteral("Timeout")), 0);
}

TEST(GlobalOptionsForm, ListingLimitInMiBOnTheFtpTabSavedAndReadBack) {
  RegistryStore store;
  TGlobalOptions options;
  TGlobalOptionsForm form(nullptr, options, store);
  QSpinBox* spin = form.findChild<QSpinBox*>(QStringLiteral("MaxListingSpinBox"));
  ASSERT_NE(spin, nullptr);
  EXPECT_TRUE(form.PageControl->widget(1)->isAncestorOf(spin));
  // The default limit is shown with its MiB suffix.
  EXPECT_EQ(spin->text(), QStringLiteral("512 MiB"));
  // Key clicks go to the active window, so the form must be active before any mnemonic is sent.
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // The FTP page is made current so its labels are visible and their mnemonics can reach their
  // fields.
  form.PageControl->setCurrentIndex(1);
  // Its label's key reaches it; typing replaces the figure; 0 is not a limit.
  QTest::keyClick(&form, Qt::Key_L, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), spin);
  spin->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
  // The minimum is at least 1, so typing 0 cannot leave the box at 0.
  EXPECT_GE(spin->value(), 1);
  spin->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("64"));
  EXPECT_EQ(spin->value(), 64);
  form.OkButton->click();
  EXPECT_EQ(options.MaxListingMiB, 64);
  // A fresh TGlobalOptions loaded from the store shows the value was written, not only copied into
  // the options.
  TGlobalOptions reread;
  reread.LoadGlobalOptions(store);
  EXPECT_EQ(reread.MaxListingMiB, 64);
}

TEST(GlobalOptionsForm, QueueRetriesOnTheFtpTabFromNoneToTen) {
  RegistryStore store;
  TGlobalOptions options;
  TGlobalOptionsForm form(nullptr, options, store);
  QSpinBox* spin = form.findChild<QSpinBox*>(QStringLiteral("QueueRetriesSpinBox"));
  ASSERT_NE(spin, nullptr);
  EXPECT_TRUE(form.PageControl->widget(1)->isAncestorOf(spin));
  // Three is the default number of retries.
  EXPECT_EQ(spin->value(), 3);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.PageControl->setCurrentIndex(1);
  QTest::keyClick(&form, Qt::Key_Q, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), spin);
  spin->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("99"));
  // Typing 99 cannot take the value past the maximum of 10.
  EXPECT_LE(spin->value(), 10);
  spin->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
  EXPECT_EQ(spin->value(), 0);
  form.OkButton->click();
  EXPECT_EQ(options.QueueRetries, 0);
  TGlobalOptions reread;
  reread.LoadGlobalOptions(store);
  EXPECT_EQ(reread.QueueRetries, 0);
}

TEST(GlobalOptionsForm, QueueSpeedLimitOnTheFtpTabInKibPerSecond) {
  RegistryStore store;
  TGlobalOptions options;
  options.QueueSpeedLimit = 256;
  TGlobalOptionsForm form(nullptr, options, store);
  QSpinBox* spin = form.findChild<QSpinBox*>(QStringLiteral("QueueSpeedLimitSpinBox"));
  ASSERT_NE(spin, nullptr);
  EXPECT_TRUE(form.PageControl->widget(1)->isAncestorOf(spin));
  // The starting 256 is shown with the KiB/s suffix.
  EXPECT_EQ(spin->text(), QStringLiteral("256 KiB/s"));
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.PageControl->setCurrentIndex(1);
  QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), spin);
  // 0 says what it means; the figure is stored as typed.
  spin->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
  EXPECT_EQ(spin->value(), 0);
  // Tab moves focus out of the box, and only after that is its text expected to show the
  // special-value text for 0.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(spin->text(), QStringLiteral("0 = no limit"));
  // Tab moved focus away, so the mnemonic is sent again to get back into the box.
  QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), spin);
  spin->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1500"));
  EXPECT_EQ(spin->value(), 1500);
  form.OkButton->click();
  EXPECT_EQ(options.QueueSpeedLimit, 1500);
  TGlobalOptions reread;
  reread.LoadGlobalOptions(store);
  EXPECT_EQ(reread.QueueSpeedLimit, 1500);
}

TEST(GlobalOptionsForm, KeepAliveAndLogToFileOnTheFtpTabByTheirKeys) {
  RegistryStore store;
  TGlobalOptions options;
  TGlobalOptionsForm form(nullptr, options, store);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.PageControl->setCurrentIndex(1);
  QTest::keyClick(&form, Qt::Key_K, Qt::AltModifier);
  auto* spin = qobject_cast<QSpinBox*>(QApplication::focusWidget());
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->objectName(), QStringLiteral("KeepAliveSpinBox"));
  // Keep-alive starts at 60 shown with an "s" suffix, and 0 is expected to read "Off".
  EXPECT_EQ(spin->text(), QStringLiteral("60 s"));
  spin->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(spin->text(), QStringLiteral("Off"));
  // Alt+W gives the log-to-file box focus and toggles it.
  QTest::keyClick(&form, Qt::Key_W, Qt::AltModifier);
  auto* box = form.findChild<QCheckBox*>(QStringLiteral("LogToFileCheckBox"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), box);
  // A mnemonic clicks the box after its short animation.
  for (int i = 0; i < 100 && !box->isChecked(); ++i) QTest::qWait(20);
  EXPECT_TRUE(box->isChecked());
  // Where the files go is said.
  EXPECT_TRUE(box->toolTip().contains(TConnectionLogFile::Folder()))
      << box->toolTip().toStdString();
  form.OkButton->click();
  EXPECT_EQ(options.KeepAliveSeconds, 0);
  EXPECT_TRUE(options.LogToFile);
  TGlobalOptions reread;
  reread.LoadGlobalOptions(store);
  EXPECT_EQ(reread.KeepAliveSeconds, 0);
  EXPECT_TRUE(reread.LogToFile);
}

TEST(GlobalOptionsForm, UpdateCheckCanBeTurnedOff) {
  RegistryStore store;
  TGlobalOptions options;
  TGlobalOptionsForm form(nullptr, options, store);
  ASSERT_NE(form.CheckForUpdatesCheckBox, nullptr);
  EXPECT_TRUE(form.PageControl->widget(1)->isAncestorOf(form.CheckForUpdatesCheckBox));
  // Offered only where the build has the check.
  EXPECT_EQ(!form.CheckForUpdatesCheckBox->isHidden(), TUpdateCheck::BuiltIn());
  // The box starts checked, so one click turns it off.
  EXPECT_TRUE(form.CheckForUpdatesCheckBox->isChecked());
  form.CheckForUpdatesCheckBox->click();
  form.OkButton->click();
  EXPECT_FALSE(options.CheckForUpdates);
  EXPECT_EQ(store.ReadInteger(RegistryPaths::GlobalOptionsKey(), QStringLiteral("CheckForUpdates")),
            0);
  // A second form built from the same options starts unchecked, showing the form reads the option
  // back.
  TGlobalOptionsForm again(nullptr, options, store);
  EXPECT_FALSE(again.CheckForUpdatesCheckBox->isChecked());
}

TEST(GlobalOptionsForm, BadProxyPortChangesNothing) {
  RegistryStore store;
  TGlobalOptions options;
  const QString email = options.Email;
  TGlobalOptionsForm form(nullptr, options, store);
  form.EmailEdit->setText(QStringLiteral("changed@example.invalid"));
  // "80x" is not an integer, so OK must refuse it.
  form.FTPProxyPortEdit->setText(QStringLiteral("80x"));
  TMessageBoxSpy spy;
  // The spy answers the expected message box with Ok, so the modal box does not block the click.
  spy.AnswerNext(QMessageBox::Ok);
  form.OkButton->click();
  EXPECT_EQ(spy.Text, QStringLiteral("'80x' is not a valid integer value."));
  // The form stays open, the email change is not copied, and the key is never created, so nothing
  // at all was written to the store.
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(options.Email, email);
  EXPECT_FALSE(store.KeyExists(RegistryPaths::GlobalOptionsKey()));

  // Cancel after the failed OK still leaves the options as they were.
  form.CancelButton->click();
  EXPECT_EQ(options.Email, email);
}

TEST(GlobalOptionsForm, FontChooserOffersEverySizeTheFaceHas) {
  // The face the sizes come from: the desktop's, which is installed.
  const QString family = QFontInfo(QApplication::font()).family();
  ASSERT_TRUE(IsFontInstalled(family));
  TFontChooser chooser(nullptr, family, 14);
  QList<int> offered;
  // Each item of the size box keeps its size as an integer in its item data.
  for (int i = 0; i < chooser.SizeCombo->count(); ++i)
    offered << chooser.SizeCombo->itemData(i).toInt();
  // Only the face's sizes inside kMinFontSize..kMaxFontSize must be offered; sizes outside that
  // range are not checked.
  for (const int size : QFontDatabase::pointSizes(family)) {
    if (size >= TGlobalOptions::kMinFontSize && size <= TGlobalOptions::kMaxFontSize) {
      EXPECT_TRUE(offered.contains(size)) << size;
    }
  }
  EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
  EXPECT_EQ(chooser.PointSize(), 14);
  EXPECT_EQ(chooser.Family(), family);
  // The face box is not editable, so a face can only be picked from its list.
  EXPECT_FALSE(chooser.FontCombo->isEditable());
  EXPECT_EQ(chooser.SampleLabel->font().pointSize(), 14);

  // A scalable face takes any size typed, held within the bounds.
  ASSERT_TRUE(QFontDatabase::isScalable(family));
  ASSERT_TRUE(chooser.SizeCombo->isEditable());
  chooser.show();
  chooser.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
  QTest::keyClick(&chooser, Qt::Key_S, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), chooser.SizeCombo);
  // Ctrl+A selects the whole text of the editable size box and Backspace clears it, so the typed
  // text replaces the old figure.
  const auto type = [](const QString& text) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), text);
  };
  type(QStringLiteral("23"));
  EXPECT_EQ(chooser.PointSize(), 23);
  EXPECT_EQ(chooser.SampleLabel->font().pointSize(), 23);
  // Beyond the bounds or not a number: the field refuses it, the size stays within them.
  for (const char* typed : {"200", "0", "x", "-5"}) {
    SCOPED_TRACE(typed);
    type(QString::fromLatin1(typed));
    EXPECT_GE(chooser.PointSize(), TGlobalOptions::kMinFontSize);
    EXPECT_LE(chooser.PointSize(), TGlobalOptions::kMaxFontSize);
  }

  // A face that is not installed starts from the desktop's face; 0 from the desktop's size.
  TFontChooser missing(nullptr, QStringLiteral("No Such Face 8e1f"), 0);
  EXPECT_EQ(missing.Family(), family);
  EXPECT_EQ(missing.PointSize(), QApplication::font().pointSize());
}

TEST(GlobalOptionsForm, DesktopFontUnlessAnOverrideIsChosen) {
  RegistryStore store;
  TGlobalOptions options;
  TGlobalOptionsForm form(nullptr, options, store);
  const QFontInfo desktop(QApplication::font());
  // No override: the box is on, the field says what the desktop gives, no chooser.
  EXPECT_TRUE(form.DesktopFontCheckBox->isChecked());
  EXPECT_FALSE(form.FontSettingsButton->isEnabled());
  // With no override, the field shows the family and point size the desktop font actually resolves
  // to.
  EXPECT_EQ(form.FontEdit->text(),
            QStringLiteral("%1, %2 pt").arg(desktop.family()).arg(QFontInfo(desktop).pointSize()));
  // Choosing in the chooser makes an override of its face and size.
  form.DesktopFontCheckBox->setChecked(false);
  ASSERT_TRUE(form.FontSettingsButton->isEnabled());
  // WhenModal runs this handler once the chooser opens modally, so the button click below returns:
  // it picks the item whose data is 24 and accepts.
  WhenModal<TFontChooser>([](TFontChooser* chooser) {
    chooser->SizeCombo->setCurrentIndex(chooser->SizeCombo->findData(24));
    chooser->accept();
  });
  form.FontSettingsButton->click();
  EXPECT_EQ(form.FontEdit->text(), QStringLiteral("%1, 24 pt").arg(desktop.family()));
  form.OkButton->click();
  EXPECT_EQ(options.FontSize, 24);
  EXPECT_EQ(options.FontName, desktop.family());
  TGlobalOptions reread;
  reread.LoadGlobalOptions(store);
  EXPECT_EQ(reread.FontSize, 24);

  // Reopened, the override shows; the box back on drops it, stored as empty and 0.
  TGlobalOptionsForm again(nullptr, reread, store);
  EXPECT_FALSE(again.DesktopFontCheckBox->isChecked());
  EXPECT_EQ(again.FontEdit->text(), QStringLiteral("%1, 24 pt").arg(desktop.family()));
  // Clicking the box turns it back on, and OK then clears the override: an empty name and size 0
  // in both the options and the store.
  again.DesktopFontCheckBox->click();
  again.OkButton->click();
  EXPECT_FALSE(reread.HasFontOverride());
  EXPECT_EQ(store.ReadString(RegistryPaths::GlobalOptionsKey(), QStringLiteral("FontName")),
            QString());
  EXPECT_EQ(store.ReadInteger(RegistryPaths::GlobalOptionsKey(), QStringLiteral("FontSize")), 0);
}

TEST(GlobalOptionsForm, MissingSoundIsReportedOnceNotPlayed) {
  QStringList reports;
  // Earlier reported problems are forgotten first, and the reporter collects each report text into
  // the local list.
  DesktopServices::ForgetReportedProblems();
  DesktopServices::SetProblemReporter([&](const QString& text) { reports << text; });
  RegistryStore store;
  TGlobalOptions options;
  options.ErrorWav = QStringLiteral("/nonexistent/folder/Missing.wav");
  TGlobalOptionsForm form(nullptr, options, store);
  // The sound file does not exist; two clicks on Play must give a single report.
  form.ErrorWavPlayButton->click();
  form.ErrorWavPlayButton->click();
  form.LoggedinWavEdit->clear();
  // The cleared Logged-in field makes its Play button report nothing.
  form.LoggedinWavPlayButton->click();  // empty field: nothing at all
  // The reporter is reset before `reports` goes out of scope, since the lambda holds it by
  // reference.
  DesktopServices::SetProblemReporter({});
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].contains(QStringLiteral("Missing.wav")));
}

TEST(GlobalOptionsForm, DefaultSoundsShipWithTheProgram) {
  for (const QString& name : {QStringLiteral("Loggedin.wav"), QStringLiteral("Error.wav"),
                              QStringLiteral("TransferDone.wav")}) {
    // ResolveDataFile must find each default sound as a regular file.
    EXPECT_TRUE(QFileInfo(DesktopServices::ResolveDataFile(name)).isFile()) << name.toStdString();
  }
}

TEST(GlobalOptionsForm, FolderChooserFillsTheFieldWithATrailingDelimiter) {
  RegistryStore store;
  TGlobalOptions options;
  TGlobalOptionsForm form(nullptr, options, store);
  // A real folder is made so the file dialog can select it; it is removed at the end.
  const QString folder = QDir::tempPath() + QStringLiteral("/vornalo-chooser-test");
  QDir().mkpath(folder);
  QString title;
  // The handler records the title, selects the folder and accepts the dialog through the
  // meta-object once the dialog is modal.
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    title = dialog->windowTitle();
    dialog->setDirectory(folder);
    dialog->selectFile(folder);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  form.TempDownloadFolderButton->click();
  EXPECT_EQ(title, QStringLiteral("Select a folder where downloaded temporary files are stored:"));
  // The chosen folder is expected in the field with a trailing '/'.
  EXPECT_EQ(form.TempDownloadFolderEdit->text(), folder + QLatin1Char('/'));
  QDir(folder).removeRecursively();
}

TEST(GlobalOptionsForm, TargetExistsChoiceOnItsKeySavedAndReadBack) {
  RegistryStore store;
  TGlobalOptions options;
  EXPECT_EQ(options.TargetExists, TTargetExistsChoice::Ask);
  TGlobalOptionsForm form(nullptr, options, store);
  ASSERT_EQ(form.findChild<QComboBox*>(QStringLiteral("TargetExistsBox")), form.TargetExistsBox);
  EXPECT_TRUE(form.PageControl->widget(1)->isAncestorOf(form.TargetExistsBox));
  QStringList offered;
  for (int i = 0; i < form.TargetExistsBox->count(); ++i)
    offered << form.TargetExistsBox->itemText(i);
  // The box offers the choices in exactly this order, starting with Ask.
  EXPECT_EQ(offered, (QStringList{"Ask", "Overwrite", "Overwrite if newer",
                                  "Overwrite if size differs", "Resume", "Rename", "Skip"}));
  EXPECT_EQ(form.TargetExistsBox->currentText(), "Ask");
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.PageControl->setCurrentIndex(1);
  // Alt+E reaches the box; two steps down is "Overwrite if newer".
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
  ASSERT_EQ(QApplication::focusWidget(), form.TargetExistsBox);
  // From Ask, one Down selects Overwrite and a second selects Overwrite if newer.
  QTest::keyClick(form.TargetExistsBox, Qt::Key_Down);
  QTest::keyClick(form.TargetExistsBox, Qt::Key_Down);
  EXPECT_EQ(form.TargetExistsBox->currentText(), "Overwrite if newer");
  form.OkButton->click();
  EXPECT_EQ(options.TargetExists, TTargetExistsChoice::OverwriteIfNewer);
  // The choice is stored as a word, "newer", not as its index in the box.
  EXPECT_EQ(store.ReadString(RegistryPaths::GlobalOptionsKey(), QStringLiteral("TargetExists")),
            QStringLiteral("newer"));
  TGlobalOptions reread;
  reread.LoadGlobalOptions(store);
  EXPECT_EQ(reread.TargetExists, TTargetExistsChoice::OverwriteIfNewer);
  TGlobalOptionsForm again(nullptr, reread, store);
  EXPECT_EQ(again.TargetExistsBox->currentText(), "Overwrite if newer");

  // The checksum check beside it: off by default, Space on it turns it on, saved and read back.
  EXPECT_FALSE(again.VerifyHashesBox->isChecked());
  EXPECT_TRUE(again.PageControl->widget(1)->isAncestorOf(again.VerifyHashesBox));
  again.show();
  again.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
  again.PageControl->setCurrentIndex(1);
  // The hash box's text carries an Alt+V mnemonic.
  EXPECT_EQ(QKeySequence::mnemonic(again.VerifyHashesBox->text()),
            QKeySequence(Qt::ALT | Qt::Key_V));
  // Focus is given to the box directly; Space then toggles it on.
  again.VerifyHashesBox->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), again.VerifyHashesBox);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(again.VerifyHashesBox->isChecked());
  again.OkButton->click();
  EXPECT_TRUE(reread.VerifyHashes);
  EXPECT_EQ(store.ReadInteger(RegistryPaths::GlobalOptionsKey(), QStringLiteral("VerifyHashes")),
            1);

  // A word nobody knows, or one the box does not offer, means the question.
  for (const char* word : {"clobber", "", "fail"}) {
    SCOPED_TRACE(word);
    store.WriteString(RegistryPaths::GlobalOptionsKey(), QStringLiteral("TargetExists"),
                      QString::fromLatin1(word));
    TGlobalOptions odd;
    odd.LoadGlobalOptions(store);
    TGlobalOptionsForm shown(nullptr, odd, store);
    EXPECT_EQ(shown.TargetExistsBox->currentText(), "Ask");
    EXPECT_EQ(odd.TargetExists == TTargetExistsChoice::Fail, QByteArray(word) == "fail");
  }
}

namespace {

// The object names Tab visits from the tab bar of the shown page until it comes back to it.
QStringList TabWalk(TGlobalOptionsForm& form) {
  // The walk starts from the page's tab bar; mid(1) drops the first name of the returned cycle.
  form.PageControl->tabBar()->setFocus(Qt::TabFocusReason);
  return TabCycle(&form).mid(1);
}

}  // namespace

TEST(GlobalOptionsForm, EveryFieldIsNamedReachedByItsKeyAndTabGoesDownThePage) {
  RegistryStore store;
  TGlobalOptions options;
  options.FontSize = 12;     // the font's button enabled
  options.FTPProxyType = 1;  // the proxy's fields enabled
  TGlobalOptionsForm form(nullptr, options, store);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  const QStringList buttons{QStringLiteral("OkButton"), QStringLiteral("CancelButton")};
  QStringList ftp{
      "EmailEdit",       "ASCIIFileExtsEdit", "TempDownloadFolderEdit", "TempDownloadFolderButton",
      "TargetExistsBox", "VerifyHashesBox",   "QueueRetriesSpinBox",    "QueueSpeedLimitSpinBox",
      "TimeoutSpinBox",  "MaxListingSpinBox", "KeepAliveSpinBox",       "LogToFileCheckBox"};
  // The update box is in the Tab order only when the update check is built in.
  if (TUpdateCheck::BuiltIn()) ftp << QStringLiteral("CheckForUpdatesCheckBox");
  const QList<QStringList> pages{
      {"DesktopFontCheckBox", "FontEdit", "FontSettingsButton", "ActiveBarColorBox",
       "InactiveBarColorBox"},
      ftp,
      {"LoggedinWavEdit", "LoggedinWavEditBrowseButton", "LoggedinWavEditPlayButton",
       "ErrorWavEdit", "ErrorWavEditBrowseButton", "ErrorWavEditPlayButton", "TransferDoneWavEdit",
       "TransferDoneWavEditBrowseButton", "TransferDoneWavEditPlayButton"},
      {"PingAppEdit", "PingAppEditBrowseButton", "TelnetAppEdit", "TelnetAppEditBrowseButton"},
      {"FTPProxyTypeBox", "FTPProxyServerEdit", "FTPProxyPortEdit"}};
  // There must be exactly one expected list for each page of the dialog.
  ASSERT_EQ(form.PageControl->count(), pages.size());
  for (int page = 0; page < pages.size(); ++page) {
    SCOPED_TRACE(form.PageControl->tabText(page).toStdString());
    form.PageControl->setCurrentIndex(page);
    // Every control on the shown page must have an accessible name.
    const QStringList unnamed = UnnamedAccessibleControls(&form);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral("\n")).toStdString();
    // Tab must visit the page's fields top to bottom, then OK and Cancel, and then come back.
    EXPECT_EQ(TabWalk(form), pages[page] + buttons);

    // Access keys: none used twice among what the page shows, the tabs and the buttons, and
    // each label's key reaches its field.
    QMap<QKeySequence, QString> keys;
    // Records one text's mnemonic and fails if another text on the page already uses the same key;
    // texts with no mnemonic are skipped.
    const auto take = [&keys](const QString& text, const QString& owner) {
      const QKeySequence key = QKeySequence::mnemonic(text);
      if (key.isEmpty()) return;
      EXPECT_FALSE(keys.contains(key))
          << text.toStdString() << " and " << keys.value(key).toStdString();
      keys.insert(key, text);
      Q_UNUSED(owner);
    };
    // The tab bar is shown on every page, so every tab's text counts on each of them.
    for (int tab = 0; tab < form.PageControl->count(); ++tab)
      take(form.PageControl->tabText(tab), QString());
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
      if (button->isVisible()) take(button->text(), button->objectName());
    }
    for (QLabel* label : form.findChildren<QLabel*>()) {
      if (!label->isVisible() || label->buddy() == nullptr) continue;
      take(label->text(), label->buddy()->objectName());
      // Each visible label that has a buddy must carry a mnemonic.
      EXPECT_FALSE(QKeySequence::mnemonic(label->text()).isEmpty()) << label->text().toStdString();
      const QKeySequence key = QKeySequence::mnemonic(label->text());
      if (key.isEmpty()) continue;
      // Focus is put on OK before each key, so reaching the buddy proves the label's key moved it
      // there.
      form.OkButton->setFocus();
      // key[0].key() gives the Qt::Key of the mnemonic, which is sent again with Alt.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key(key[0].key()), Qt::AltModifier);
      EXPECT_EQ(QApplication::focusWidget(), label->buddy()) << label->text().toStdString();
    }
  }
}
