/*
 * Drives the online editor window as a user would, with no server involved. Each test opens files
 * that Downloaded wrote into a temporary directory, edits through the Scintilla widget and runs
 * actions with Execute, which checks an action's enable rule first. Dialogs and message boxes are
 * answered by WhenModal handlers or TMessageBoxSpy, set up before the action that shows them. The
 * results are read back from the tab bar, the window title, the status panels, the action states,
 * FileBytes and the settings left in the RegistryStore.
 */
#include <gtest/gtest.h>

#include "ui/editor/QsciHeaders.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <vector>

#include "core/settings/RegistryKey.h"
#include "core/settings/RegistryPaths.h"
#include "ui/UiTestHelpers.h"
#include "ui/editor/EditorSearchForm.h"
#include "ui/editor/EditorTestHelpers.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/TransferProgressTexts.h"

using editortest::Downloaded;
using editortest::Execute;

namespace {

class OnlineEditorFormTest : public ::testing::Test {
 protected:
  void SetUp() override { form = std::make_unique<TOnlineEditorForm>(store); }

  // Uses EXPECT rather than ASSERT so it can still return CurrentFile(), the tab that has just
  // opened and become current. Callers check for null where they need the record.
  TRemoteEditFile* Open(const QString& name, const QByteArray& bytes) {
    EXPECT_TRUE(form->OpenRemoteFile(Downloaded(QDir(temp->path()), name, bytes)));
    return form->CurrentFile();
  }

  std::unique_ptr<QTemporaryDir> temp = testsupport::MakeTempDir();
  RegistryStore store;
  std::unique_ptr<TOnlineEditorForm> form;
};

TEST_F(OnlineEditorFormTest, OpensATabWithTheHighlighterOfItsExtension) {
  auto record = Downloaded(QDir(temp->path()), QStringLiteral("index.PHP"), "<?php echo 1; ?>\n");
  const QString tempFile = record->LocalFileName;
  ASSERT_TRUE(form->OpenRemoteFile(std::move(record)));
  // Once the file is open its downloaded copy is gone, and the text lives only in the editor.
  EXPECT_FALSE(QFile::exists(tempFile));
  ASSERT_EQ(form->TabControl->count(), 1);
  EXPECT_EQ(form->TabControl->tabText(0), QStringLiteral("index.PHP"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Online Editor [127.0.0.1/www/index.PHP]"));
  EXPECT_TRUE(form->Editor->isEnabled());
  // Action check marks change only when UpdateActions runs, so it comes before each isChecked.
  form->Actions->UpdateActions();
  EXPECT_TRUE(form->HighlighterActions[Highlighters::hlPHP]->isChecked());

  // The new tab becomes current, and a name with no extension gets hlNothing.
  Open(QStringLiteral("Makefile"), "all:\n");
  form->Actions->UpdateActions();
  EXPECT_EQ(form->TabControl->currentIndex(), 1);
  EXPECT_TRUE(form->HighlighterActions[Highlighters::hlNothing]->isChecked());
  EXPECT_FALSE(form->HighlighterActions[Highlighters::hlPHP]->isChecked());

  // Choosing another one applies to this document only.
  ASSERT_TRUE(Execute(*form, form->HighlighterActions[Highlighters::hlUnixShell]));
  EXPECT_EQ(form->CurrentFile()->Highlighter, Highlighters::hlUnixShell);
  // Switching back shows the first record's own highlighter; the shell choice stayed with the
  // second record.
  form->TabControl->setCurrentIndex(0);
  EXPECT_EQ(form->CurrentFile()->Highlighter, Highlighters::hlPHP);
}

// A server's name may hold control characters: the tab and the caption show them, the record
// keeps the real name the update will send.
TEST_F(OnlineEditorFormTest, ControlCharactersInTheNameShowEscaped) {
  const QString name = QStringLiteral("a\x1b]0;owned\x07.txt");
  // The tab and the title show each control character as a backslash-x escape with two hex digits.
  TRemoteEditFile* file = Open(name, "text\n");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(form->TabControl->tabText(0), QStringLiteral("a\\x1b]0;owned\\x07.txt"));
  EXPECT_EQ(form->windowTitle(),
            QStringLiteral("Online Editor [127.0.0.1/www/a\\x1b]0;owned\\x07.txt]"));
  form->Editor->insertAt(QStringLiteral("X"), 0, 0);
  // The modified star is added after the escaped name.
  EXPECT_EQ(form->TabControl->tabText(0), QStringLiteral("a\\x1b]0;owned\\x07.txt*"));
  // The record keeps the raw name.
  EXPECT_EQ(file->FileName, name);
}

TEST_F(OnlineEditorFormTest, EditingStarsCaptionAndTabUntilUndone) {
  Open(QStringLiteral("a.txt"), "one\r\ntwo\r\n");
  // Update is disabled while the document matches what was read.
  EXPECT_FALSE(form->Actions->IsEnabled(form->FileUpdateAction));
  form->Editor->insertAt(QStringLiteral("X"), 0, 0);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Online Editor [127.0.0.1/www/a.txt*]"));
  EXPECT_EQ(form->TabControl->tabText(0), QStringLiteral("a.txt*"));
  EXPECT_EQ(form->EditorPanels[1]->text(), QStringLiteral("Modified"));
  EXPECT_TRUE(form->Actions->IsEnabled(form->FileUpdateAction));
  // Undoing the only edit goes back to the read state, which clears both stars. It also enables
  // Redo.
  ASSERT_TRUE(Execute(*form, form->EditUndoAction));
  EXPECT_EQ(form->TabControl->tabText(0), QStringLiteral("a.txt"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Online Editor [127.0.0.1/www/a.txt]"));
  EXPECT_TRUE(form->Actions->IsEnabled(form->EditRedoAction));
}

// What the editor writes back is what it read plus the edit: encoding, line ends, NUL bytes
// and a byte-order mark all kept.
TEST_F(OnlineEditorFormTest, WritesBackTheBytesItReadWithOnlyTheEdits) {
  // Files that fail IsValidUtf8 (latin1.txt, unix.sh with its FF byte, binary.dat) get é as the
  // single byte E9. Valid ones, plain ASCII and the BOM file included, get the two bytes C3 A9.
  const struct {
    const char* name;
    QByteArray bytes;
    QByteArray eol;
    QByteArray eAcute;  // "é" as the file's encoding writes it
  } cases[] = {
      {"utf8.txt", QByteArray("caf\xc3\xa9\r\nna\xc3\xafve\r\n"), "\r\n", "\xc3\xa9"},
      {"latin1.txt", QByteArray("caf\xe9\r\nna\xefve\r\n"), "\r\n", "\xe9"},
      {"mac.txt", QByteArray("one\rtwo\r"), "\r", "\xc3\xa9"},
      {"unix.sh", QByteArray("#!/bin/sh\necho \xff\n"), "\n", "\xe9"},
      {"bom.txt", QByteArray("\xef\xbb\xbfhello\r\n"), "\r\n", "\xc3\xa9"},
      {"binary.dat", QByteArray("\x00\x01\xfe\xff\r\n\x00z", 8), "\r\n", "\xe9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRemoteEditFile* file = Open(QString::fromUtf8(c.name), c.bytes);
    ASSERT_NE(file, nullptr);
    // Before any edit the bytes come back exactly as read, NULs and BOM included.
    EXPECT_EQ(form->FileBytes(file), c.bytes);
    form->Editor->setCursorPosition(0, 0);
    // SCI_NEWLINE inserts the document's line end, for example "\r" in mac.txt. The é then goes in
    // before it at 0,0.
    form->Editor->SendScintilla(QsciScintillaBase::SCI_NEWLINE);
    form->Editor->insertAt(QStringLiteral("\u00e9"), 0, 0);
    // For utf8.txt the expected bytes are C3 A9, then CR LF, then the original bytes.
    EXPECT_EQ(form->FileBytes(file), c.eAcute + c.eol + c.bytes);
  }
  // Each tab still holds its own text after all the switching.
  form->TabControl->setCurrentIndex(1);
  // Tab 1 is latin1.txt, so E9 and CR LF come before its original bytes. Tab 0 is utf8.txt with C3
  // A9 in front. Each tab kept its own text and encoding while the loop opened six tabs.
  EXPECT_EQ(form->FileBytes(form->File(1)), QByteArray("\xe9\r\ncaf\xe9\r\nna\xefve\r\n"));
  EXPECT_EQ(form->FileBytes(form->File(0)),
            QByteArray("\xc3\xa9\r\ncaf\xc3\xa9\r\nna\xc3\xafve\r\n"));
}

TEST_F(OnlineEditorFormTest, RefusesAFileTooLargeToEdit) {
  auto record = Downloaded(QDir(temp->path()), QStringLiteral("huge.log"), "x");
  ASSERT_TRUE(QFile::resize(record->LocalFileName, TEditFileContent::kMaxSize + 1));
  const QString tempFile = record->LocalFileName;
  // The spy answers the one expected message box with Ok, so the test never waits on it.
  TMessageBoxSpy spy;
  spy.AnswerNext(QMessageBox::Ok);
  // The refusal adds no tab, still deletes the temporary copy and leaves the editor disabled.
  EXPECT_FALSE(form->OpenRemoteFile(std::move(record)));
  EXPECT_EQ(spy.Count, 1);
  EXPECT_EQ(spy.Caption, QStringLiteral("Online Editor"));
  EXPECT_TRUE(spy.Text.contains(QStringLiteral("too large"))) << spy.Text.toStdString();
  EXPECT_EQ(form->TabControl->count(), 0);
  EXPECT_FALSE(QFile::exists(tempFile));
  EXPECT_FALSE(form->Editor->isEnabled());
}

TEST_F(OnlineEditorFormTest, BookmarksPerDocumentWithToggleAndGoTo) {
  Open(QStringLiteral("a.cpp"), "l1\nl2\nl3\nl4\nl5\n");
  form->Editor->setCursorPosition(3, 1);
  ASSERT_TRUE(Execute(*form, form->ToggleBookmarkActions[3]));
  form->Actions->UpdateActions();
  EXPECT_TRUE(form->ToggleBookmarkActions[3]->isChecked());
  EXPECT_FALSE(form->ToggleBookmarkActions[4]->isChecked());
  EXPECT_TRUE(form->GotoBookmarkActions[3]->isEnabled());
  EXPECT_FALSE(form->GotoBookmarkActions[4]->isEnabled());
  // Goto for number 4 is disabled, so Execute refuses it and returns false.
  EXPECT_FALSE(Execute(*form, form->GotoBookmarkActions[4]));

  form->Editor->setCursorPosition(0, 0);
  ASSERT_TRUE(Execute(*form, form->GotoBookmarkActions[3]));
  int line = -1;
  int index = -1;
  form->Editor->getCursorPosition(&line, &index);
  EXPECT_EQ(line, 3);

  // Setting it on another line moves it; one bookmark of a number per document.
  form->Editor->setCursorPosition(1, 0);
  ASSERT_TRUE(Execute(*form, form->ToggleBookmarkActions[3]));
  EXPECT_EQ(form->Editor->markerFindNext(0, 1 << 3), 1);
  EXPECT_EQ(form->Editor->markerFindNext(2, 1 << 3), -1);

  // Another document has its own bookmarks; the first keeps its own.
  Open(QStringLiteral("b.cpp"), "x\ny\n");
  form->Actions->UpdateActions();
  // The new document starts with no bookmark 3.
  EXPECT_FALSE(form->GotoBookmarkActions[3]->isEnabled());
  form->TabControl->setCurrentIndex(0);
  form->Actions->UpdateActions();
  EXPECT_TRUE(form->GotoBookmarkActions[3]->isEnabled());

  // Toggling on its own line clears it.
  ASSERT_TRUE(Execute(*form, form->GotoBookmarkActions[3]));
  ASSERT_TRUE(Execute(*form, form->ToggleBookmarkActions[3]));
  form->Actions->UpdateActions();
  EXPECT_FALSE(form->GotoBookmarkActions[3]->isEnabled());
}

TEST_F(OnlineEditorFormTest, FindFindNextAndReplace) {
  Open(QStringLiteral("a.txt"), "cat dog Cat\ncatalog cat\n");
  // The dialog as a user drives it: type, Find Next, close; Find Next goes on from there.
  WhenModal<TEditorSearchForm>([](TEditorSearchForm* dialog) {
    dialog->FindEdit->setText(QStringLiteral("cat"));
    dialog->WholeWordCheck->setChecked(true);
    dialog->FindNextButton->click();
    dialog->CloseButton->click();
  });
  ASSERT_TRUE(Execute(*form, form->EditFindAction));
  int line = -1;
  int from = -1;
  int lineTo = -1;
  int to = -1;
  form->Editor->getSelection(&line, &from, &lineTo, &to);
  EXPECT_EQ(std::make_tuple(line, from, to), std::make_tuple(0, 0, 3));
  ASSERT_TRUE(Execute(*form, form->EditFindNextAction));  // "Cat": case ignored, "catalog" skipped
  form->Editor->getSelection(&line, &from, &lineTo, &to);
  EXPECT_EQ(std::make_tuple(line, from, to), std::make_tuple(0, 8, 11));
  ASSERT_TRUE(Execute(*form, form->EditFindNextAction));
  form->Editor->getSelection(&line, &from, &lineTo, &to);
  EXPECT_EQ(std::make_tuple(line, from, to), std::make_tuple(1, 8, 11));

  TEditorSearch search;
  search.Text = QStringLiteral("cat");
  search.ReplaceText = QStringLiteral("cat cat");  // contains the text: must not loop
  search.MatchCase = true;
  EXPECT_EQ(search.ReplaceAll(form->Editor), 3);
  EXPECT_EQ(form->Editor->text(), QStringLiteral("cat cat dog Cat\ncat catalog cat cat\n"));
  // One undo step takes all of it back.
  ASSERT_TRUE(Execute(*form, form->EditUndoAction));
  EXPECT_EQ(form->Editor->text(), QStringLiteral("cat dog Cat\ncatalog cat\n"));

  // The replace dialog: Replace on a selected match replaces it and selects the next.
  form->Editor->setCursorPosition(0, 0);
  WhenModal<TEditorSearchForm>([](TEditorSearchForm* dialog) {
    dialog->FindEdit->setText(QStringLiteral("dog"));
    dialog->ReplaceEdit->setText(QStringLiteral("fox"));
    dialog->FindNextButton->click();
    dialog->ReplaceButton->click();
    dialog->CloseButton->click();
  });
  ASSERT_TRUE(Execute(*form, form->EditReplaceAction));
  EXPECT_EQ(form->Editor->text(), QStringLiteral("cat fox Cat\ncatalog cat\n"));
}

TEST_F(OnlineEditorFormTest, GoToLineNumber) {
  Open(QStringLiteral("a.txt"), "1\n2\n3\n4\n5\n6\n");
  WhenModal<QInputDialog>([](QInputDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Go to Line Number"));
    dialog->setIntValue(5);
    dialog->accept();
  });
  ASSERT_TRUE(Execute(*form, form->EditGotoLineNumAction));
  int line = -1;
  int index = -1;
  form->Editor->getCursorPosition(&line, &index);
  EXPECT_EQ(line, 4);
  // The panel shows line and column from 1, as "line: column".
  EXPECT_EQ(form->EditorPanels[0]->text(), QStringLiteral("5: 1"));
}

TEST_F(OnlineEditorFormTest, CloseAsksAboutChangesCancelKeepsNoDiscards) {
  Open(QStringLiteral("a.txt"), "a\n");
  Open(QStringLiteral("b.txt"), "b\n");
  Open(QStringLiteral("c.txt"), "c\n");
  form->TabControl->setCurrentIndex(1);
  form->Editor->insertAt(QStringLiteral("edit "), 0, 0);

  TMessageBoxSpy spy;
  spy.AnswerNext(QMessageBox::Cancel);
  // Execute returns true even when the answer is Cancel; it reports that the action ran.
  ASSERT_TRUE(Execute(*form, form->FileCloseAction));
  EXPECT_EQ(spy.Caption, QStringLiteral("Online Editor"));
  // The question names host, directory and file, and breaks its two sentences with CR LF.
  EXPECT_EQ(spy.Text,
            QStringLiteral("127.0.0.1/www/b.txt has been changed.\r\nDo you want to update?"));
  EXPECT_EQ(spy.Icon, QMessageBox::Question);
  EXPECT_EQ(form->TabControl->count(), 3);
  EXPECT_EQ(form->Editor->text(), QStringLiteral("edit b\n"));

  spy.AnswerNext(QMessageBox::No);
  ASSERT_TRUE(Execute(*form, form->FileCloseAction));
  // Each close of a modified document asks once, so two answers make two boxes.
  EXPECT_EQ(spy.Count, 2);
  ASSERT_EQ(form->TabControl->count(), 2);
  // The tab at the same index is selected: the one after the closed one.
  EXPECT_EQ(form->CurrentFile()->FileName, QStringLiteral("c.txt"));
  EXPECT_EQ(form->Editor->text(), QStringLiteral("c\n"));

  // Unmodified tabs close without a question; the last one closed, the window is empty.
  ASSERT_TRUE(Execute(*form, form->FileCloseAction));
  // Closing the last of two tabs selects the one before it.
  EXPECT_EQ(form->CurrentFile()->FileName, QStringLiteral("a.txt"));
  ASSERT_TRUE(Execute(*form, form->FileCloseAction));
  // The count stays at 2, so unmodified tabs closed without a box.
  EXPECT_EQ(spy.Count, 2);
  EXPECT_EQ(form->TabControl->count(), 0);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Online Editor"));
  EXPECT_FALSE(form->Editor->isEnabled());
  // With no tab left, the document actions are disabled. Hiding the window and the editor options
  // stay available.
  form->Actions->UpdateActions();
  for (QAction* action :
       {form->FileCloseAction, form->FileSaveasLocalFileAction, form->FilePrintAction,
        form->EditSelectAllAction, form->ViewSyntaxHighlightersToolButtonAction}) {
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
  }
  EXPECT_TRUE(form->FileHideAction->isEnabled());
  EXPECT_TRUE(form->ToolsEditorOptionsAction->isEnabled());
}

TEST_F(OnlineEditorFormTest, LogPanelAndWordWrapToggleAndTheLayoutIsKept) {
  Open(QStringLiteral("a.txt"), "a\n");
  form->show();
  form->Actions->UpdateActions();
  EXPECT_TRUE(form->ViewLogPanelAction->isChecked());
  ASSERT_TRUE(Execute(*form, form->ViewLogPanelAction));
  form->Actions->UpdateActions();
  EXPECT_TRUE(form->LogPanel->isHidden());
  EXPECT_FALSE(form->ViewLogPanelAction->isChecked());

  EXPECT_FALSE(form->ViewWordWrapAction->isChecked());
  ASSERT_TRUE(Execute(*form, form->ViewWordWrapAction));
  form->Actions->UpdateActions();
  EXPECT_TRUE(form->ViewWordWrapAction->isChecked());
  EXPECT_EQ(form->Editor->wrapMode(), QsciScintilla::WrapWord);

  form.reset();
  // visible starts true, so the check below passes only if the store really held false.
  bool visible = true;
  {
    RegistryKey key(store);
    // After the form is gone, the store holds the log panel's hidden state under the editor's key.
    ASSERT_TRUE(key.OpenKey(RegistryPaths::OnlineEditorKey(), false));
    ASSERT_TRUE(key.ReadBool(QStringLiteral("LogPanelVisible"), visible));
  }
  EXPECT_FALSE(visible);
  // A stored false starts the window without the log panel.
  form = std::make_unique<TOnlineEditorForm>(store);
  EXPECT_TRUE(form->LogPanel->isHidden());
}

TEST_F(OnlineEditorFormTest, SaveAsLocalFileWritesTheBytes) {
  Open(QStringLiteral("latin1.txt"), "caf\xe9\r\n");
  const QString target = QDir(temp->path()).filePath(QStringLiteral("saved.txt"));
  WhenModal<QFileDialog>([target](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save as Local File"));
    dialog->selectFile(target);
    // The file dialog is modal, so the handler picks the target and accepts it while Execute runs.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  ASSERT_TRUE(Execute(*form, form->FileSaveasLocalFileAction));
  // The file is written byte for byte, with its single E9 byte and CR LF unchanged.
  EXPECT_EQ(testsupport::ReadFile(target), QByteArray("caf\xe9\r\n"));
}

// Both status bars lay their panels side by side, each wide enough for its longest text, also
// after the options font grows.
TEST_F(OnlineEditorFormTest, StatusPanelsNeverOverlapNorCutTheirTexts) {
  QByteArray text;
  // 12345 lines make the line panel's widest text "12345: 5" once the cursor sits on the last line
  // at column 4.
  for (int line = 0; line < 12345; ++line) text += "line\n";
  Open(QStringLiteral("long.txt"), text);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->Editor->setCursorPosition(12344, 4);
  form->Editor->setOverwriteMode(true);
  form->Editor->insert(QStringLiteral("x"));  // modified
  // The insert moved the cursor, so it is put back to give the expected panel text.
  form->Editor->setCursorPosition(12344, 4);
  const TTransferProgressTexts progress =
      TransferProgressTexts(Q_INT64_C(99999999999), Q_INT64_C(12345678901), 1024000000, 10.0);
  form->ConnectionPanels[0]->setText(progress.Size);
  form->ConnectionPanels[1]->setText(progress.Position);
  form->ConnectionPanels[2]->setText(progress.Rate);
  form->ConnectionPanels[3]->setText(progress.TimeLeft);
  form->ConnectionPanels[4]->setText(progress.Done);
  form->ConnectionPanels[5]->setText(QStringLiteral("Uploading"));

  // check uses ASSERT, so each call is wrapped in ASSERT_NO_FATAL_FAILURE to stop the test on a
  // fatal failure.
  const auto check = [&] {
    QTest::qWait(50);  // the bars and the window lay out again
    ASSERT_EQ(form->EditorPanels[0]->text(), QStringLiteral("12345: 5"));
    EXPECT_EQ(form->EditorPanels[1]->text(), QStringLiteral("Modified"));
    EXPECT_EQ(form->EditorPanels[2]->text(), QStringLiteral("Overwrite"));
    std::vector<std::pair<QWidget*, QString>> editorBar;
    for (QLabel* panel : form->EditorPanels) editorBar.emplace_back(panel, panel->text());
    std::vector<std::pair<QWidget*, QString>> connectionBar;
    for (TElidedLabel* panel : form->ConnectionPanels)
      connectionBar.emplace_back(panel, panel->text());
    connectionBar.emplace_back(form->ConnectionImage, QString());
    for (const auto* bar : {&editorBar, &connectionBar}) {
      for (const auto& [panel, shown] : *bar) {
        SCOPED_TRACE(panel->objectName().toStdString());
        EXPECT_TRUE(panel->isVisible());
        // The state text may end in an ellipsis (its tool tip is whole); numbers may not.
        if (panel != form->ConnectionPanels[5]) {
          // A panel is at least as wide as the advance of its text in its own font, so the number
          // panels are not cut.
          EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(shown));
        }
        // No two panels of the same bar may share any pixel of their geometry.
        for (const auto& [other, unused] : *bar) {
          if (other != panel) {
            EXPECT_FALSE(panel->geometry().intersects(other->geometry()));
          }
        }
      }
    }
    // The first five connection panels show their whole text, not an elided one. The state panel
    // is left out.
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(form->ConnectionPanels[i]->ShownText(), form->ConnectionPanels[i]->text());
    }
  };
  ASSERT_NO_FATAL_FAILURE(check());
  QFont larger = form->font();
  // Growing the font by 1.6 times makes both bars lay out again, and the same checks must still
  // hold.
  larger.setPointSizeF(larger.pointSizeF() * 1.6);
  form->setFont(larger);
  ASSERT_NO_FATAL_FAILURE(check());
}

}  // namespace
