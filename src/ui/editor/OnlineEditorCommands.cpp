// The online editor's commands, their enable rules and menus.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciprinter.h>
#undef signals
#undef slots

#include "ui/editor/QsciHeaders.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

#include "core/client/ThreadedFTPClient.h"
#include "ui/editor/EditorBookmarks.h"
#include "ui/editor/OnlineEditorForm.h"
#include "ui/widgets/ActionIcons.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/WindowPlacement.h"

// TabChange enables the editor only while a tab's file is current. Commands that need no file of
// their own (Select All, Find, Replace, Go to Line, Word Wrap) ask only this.
bool TOnlineEditorForm::EditorEnabled() const {
  return Editor->isEnabled();
}

// CurrentFile is null when no tab is selected. Rules that go on to read CurrentFile() put this
// call first, so && stops before the null is touched.
bool TOnlineEditorForm::DocumentOpen() const {
  return Editor->isEnabled() && CurrentFile() != nullptr;
}

// Builds every command as an action and registers it with Actions with up to three lambdas: a bool
// enable rule, the command to run, and an optional checked rule. An empty {} leaves a rule out.
// The lambdas only run later, so they may read LogPanel, which CreateLayout makes after this. This
// must still follow CreateEditor and come before CreateMenus, which places these actions.
void TOnlineEditorForm::CreateActions() {
  Actions = new TActionList(this);
  const auto make = [this](const char* name, const QString& caption, const QString& hint,
                           const QIcon& icon = QIcon()) {
    return NewAction(this, name, caption, hint, icon);
  };
  // True with no client yet, or with a client not busy; Update and Close stay disabled while a
  // transfer runs.
  const auto notBusy = [this] { return !m_client || !m_client->Busy; };

  FileUpdateAction =
      make("FileUpdateAction", tr("&Update"), tr("Update|Write the file back to the server"),
           ActionIcon(QStringLiteral("document-send"), QStyle::SP_ArrowUp));
  FileUpdateAction->setShortcut(QKeySequence::Save);
  // Update needs unsaved changes. isModified is false right after loading, because OpenRemoteFile
  // sets Scintilla's save point.
  Actions->Add(
      FileUpdateAction,
      [this, notBusy] { return DocumentOpen() && Editor->isModified() && notBusy(); },
      [this] { FileUpdateActionExecute(); });
  FileCloseAction =
      make("FileCloseAction", tr("&Close"), tr("Close|Close the file"),
           ActionIcon(QStringLiteral("document-close"), QStyle::SP_DialogCloseButton));
  FileCloseAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  Actions->Add(
      FileCloseAction, [this, notBusy] { return DocumentOpen() && notBusy(); },
      [this] { FileCloseActionExecute(); });
  FileSaveasLocalFileAction =
      make("FileSaveasLocalFileAction", tr("Save as &Local File..."),
           tr("Save as Local File|Save the text to a local file"),
           ActionIcon(QStringLiteral("document-save-as"), QStyle::SP_DialogSaveButton));
  Actions->Add(
      FileSaveasLocalFileAction, [this] { return DocumentOpen(); },
      [this] { FileSaveasLocalFileActionExecute(); });
  FilePrintAction = make("FilePrintAction", tr("&Print"), tr("Print|Print the file"),
                         ActionIcon(QStringLiteral("document-print"), QStyle::SP_FileIcon));
  FilePrintAction->setShortcut(QKeySequence::Print);
  Actions->Add(
      FilePrintAction, [this] { return DocumentOpen(); }, [this] { FilePrintActionExecute(); });
  FileHideAction = make("FileHideAction", tr("&Hide"), tr("Hide|Hide the Online Editor"));
  // There is no enable rule. close() only hides this window, as set in the constructor.
  Actions->Add(FileHideAction, {}, [this] { close(); });

  EditUndoAction = make("EditUndoAction", tr("&Undo"), tr("Undo|Undo the last change"),
                        ActionIcon(QStringLiteral("edit-undo"), QStyle::SP_ArrowBack));
  EditUndoAction->setShortcut(QKeySequence::Undo);
  Actions->Add(
      EditUndoAction, [this] { return DocumentOpen() && Editor->isUndoAvailable(); },
      [this] { Editor->undo(); });
  EditRedoAction = make("EditRedoAction", tr("&Redo"), tr("Redo|Redo the last change undone"),
                        ActionIcon(QStringLiteral("edit-redo"), QStyle::SP_ArrowForward));
  EditRedoAction->setShortcut(QKeySequence::Redo);
  Actions->Add(
      EditRedoAction, [this] { return DocumentOpen() && Editor->isRedoAvailable(); },
      [this] { Editor->redo(); });
  EditCutAction = make("EditCutAction", tr("Cu&t"), tr("Cut|Cut the selection to the clipboard"),
                       ActionIcon(QStringLiteral("edit-cut"), QStyle::SP_DialogDiscardButton));
  EditCutAction->setShortcut(QKeySequence::Cut);
  // Cut also needs writable text. Copy below does not, so text can still be copied from a
  // read-only document.
  Actions->Add(
      EditCutAction,
      [this] { return DocumentOpen() && Editor->hasSelectedText() && !Editor->isReadOnly(); },
      [this] { Editor->cut(); });
  EditCopyAction =
      make("EditCopyAction", tr("&Copy"), tr("Copy|Copy the selection to the clipboard"),
           ActionIcon(QStringLiteral("edit-copy"), QStyle::SP_FileDialogContentsView));
  EditCopyAction->setShortcut(QKeySequence::Copy);
  Actions->Add(
      EditCopyAction, [this] { return DocumentOpen() && Editor->hasSelectedText(); },
      [this] { Editor->copy(); });
  EditPasteAction = make("EditPasteAction", tr("&Paste"), tr("Paste|Paste the clipboard's text"),
                         ActionIcon(QStringLiteral("edit-paste"), QStyle::SP_DialogApplyButton));
  EditPasteAction->setShortcut(QKeySequence::Paste);
  Actions->Add(
      EditPasteAction,
      [this] {
        // This uses Scintilla's own answer to whether the document can take a paste, which
        // accounts for read-only text.
        return DocumentOpen() && Editor->SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0;
      },
      [this] { Editor->paste(); });
  EditSelectAllAction =
      make("EditSelectAllAction", tr("Select &All"), tr("Select All|Select the whole text"));
  EditSelectAllAction->setShortcut(QKeySequence::SelectAll);
  Actions->Add(
      EditSelectAllAction, [this] { return EditorEnabled(); }, [this] { Editor->selectAll(); });
  EditFindAction = make("EditFindAction", tr("&Find..."), tr("Find|Find a text"),
                        ActionIcon(QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView));
  EditFindAction->setShortcut(QKeySequence::Find);
  Actions->Add(
      EditFindAction, [this] { return EditorEnabled(); }, [this] { EditFindActionExecute(false); });
  EditFindNextAction =
      make("EditFindNextAction", tr("Find &Next"), tr("Find Next|Find the text again"));
  EditFindNextAction->setShortcut(QKeySequence(Qt::Key_F3));
  Actions->Add(
      EditFindNextAction, [this] { return EditorEnabled(); },
      [this] { EditFindNextActionExecute(); });
  EditReplaceAction =
      make("EditReplaceAction", tr("&Replace..."), tr("Replace|Replace a text"),
           ActionIcon(QStringLiteral("edit-find-replace"), QStyle::SP_BrowserReload));
  EditReplaceAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  Actions->Add(
      EditReplaceAction, [this] { return EditorEnabled(); },
      [this] { EditFindActionExecute(true); });
  EditGotoLineNumAction = make("EditGotoLineNumAction", tr("Go to &Line Number..."),
                               tr("Go to Line Number|Move to a line by its number"));
  EditGotoLineNumAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  Actions->Add(
      EditGotoLineNumAction, [this] { return EditorEnabled(); },
      [this] { EditGotoLineNumActionExecute(); });

  ViewLogPanelAction =
      make("ViewLogPanelAction", tr("&Log Panel"), tr("Log Panel|Show or hide the log panel"));
  ViewLogPanelAction->setCheckable(true);
  // The checked state follows !isHidden rather than isVisible. isVisible is false whenever the
  // window itself is hidden, which would uncheck the item while the panel is still on.
  Actions->Add(
      ViewLogPanelAction, {}, [this] { ViewLogPanelActionExecute(); },
      [this] { return !LogPanel->isHidden(); });
  ViewWordWrapAction = make("ViewWordWrapAction", tr("Word &Wrap"),
                            tr("Word Wrap|Wrap long lines at the window's edge"));
  ViewWordWrapAction->setCheckable(true);
  Actions->Add(
      ViewWordWrapAction, [this] { return EditorEnabled(); },
      [this] {
        // Toggles between no wrap and word wrap. Any other wrap mode counts as on, so it is
        // checked and the next toggle goes to none.
        Editor->setWrapMode(Editor->wrapMode() == QsciScintilla::WrapNone
                                ? QsciScintilla::WrapWord
                                : QsciScintilla::WrapNone);
      },
      [this] { return Editor->wrapMode() != QsciScintilla::WrapNone; });
  ViewSyntaxHighlightersToolButtonAction =
      make("ViewSyntaxHighlightersToolButtonAction", tr("Syntax &Highlighters"),
           tr("Syntax Highlighters|Choose the syntax highlighter of the file"),
           ActionIcon(QStringLiteral("format-text-bold"), QStyle::SP_FileDialogListView));
  // This action has only an enable rule and runs nothing itself; its tool button opens the
  // highlighter menu attached in CreateMenus.
  Actions->Add(ViewSyntaxHighlightersToolButtonAction, [this] { return DocumentOpen(); }, {});
  ToolsAbortAction =
      make("ToolsAbortAction", tr("&Abort"), tr("Abort|Abort the update in progress"),
           ActionIcon(QStringLiteral("process-stop"), QStyle::SP_BrowserStop));
  // The enable rule checks m_client before Busy, and the run lambda dereferences m_client.
  Actions->Add(
      ToolsAbortAction, [this] { return m_client && m_client->Busy; },
      [this] { m_client->Abort(); });
  ToolsEditorOptionsAction = make("ToolsEditorOptionsAction", tr("Editor &Options..."),
                                  tr("Editor Options|Change how the editor shows and edits text"));
  Actions->Add(ToolsEditorOptionsAction, {}, [this] { ToolsEditorOptionsActionExecute(); });

  // Each bookmark n gets two actions with the same caption and icon: Toggle on Ctrl+Shift+n and Go
  // to on Ctrl+n. Qt::Key_0 + n is the digit key, so n = 3 gives Ctrl+Shift+3 and Ctrl+3.
  for (int n = 0; n < EditorBookmarks::kCount; ++n) {
    const QString caption = tr("Bookmark &%1").arg(n);
    QAction* toggle =
        NewAction(this, "", caption, tr("Toggle Bookmark %1|Set or clear bookmark %1").arg(n),
                  EditorBookmarks::Icon(n));
    // NewAction was given an empty name, so each bookmark's numbered object name is set here to
    // keep the names distinct.
    toggle->setObjectName(QStringLiteral("ToggleBookmark%1Action").arg(n));
    toggle->setCheckable(true);
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | (Qt::Key_0 + n)));
    // Checked while bookmark n sits on some line, since Line is negative when the bookmark is
    // unset. DocumentOpen comes first because the editor may be showing an empty document.
    Actions->Add(
        toggle, [this] { return DocumentOpen(); },
        [this, n] { EditorBookmarks::Toggle(Editor, n); },
        [this, n] { return DocumentOpen() && EditorBookmarks::Line(Editor, n) >= 0; });
    ToggleBookmarkActions[static_cast<std::size_t>(n)] = toggle;
    QAction* go = NewAction(this, "", caption, tr("Go to Bookmark %1|Move to bookmark %1").arg(n),
                            EditorBookmarks::Icon(n));
    go->setObjectName(QStringLiteral("GotoBookmark%1Action").arg(n));
    go->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_0 + n)));
    Actions->Add(
        go, [this, n] { return DocumentOpen() && EditorBookmarks::Line(Editor, n) >= 0; },
        [this, n] {
          EditorBookmarks::GoTo(Editor, n);
          // GoTo moves the caret, and the status panels are refreshed at once instead of waiting
          // for the editor to report the move.
          UpdateEditorStatus();
        });
    GotoBookmarkActions[static_cast<std::size_t>(n)] = go;
  }

  // The group makes the highlighter actions exclusive: checking one unchecks the rest. The checked
  // rule below marks the current file's highlighter.
  auto* group = new QActionGroup(this);
  for (int i = 0; i < Highlighters::hlCount; ++i) {
    const auto highlighter = static_cast<Highlighters::THighlighter>(i);
    // The list's texts are marked for translation where they are listed.
    const QString caption = QCoreApplication::translate(
        "Highlighters", Highlighters::Captions()[i].toUtf8().constData());
    QString plain = caption;
    // Removes the mnemonic marker, so "Py&thon" gives the hint "Python|Highlight the text as
    // Python".
    plain.remove(QLatin1Char('&'));
    QAction* action = NewAction(this, "", caption, tr("%1|Highlight the text as %1").arg(plain));
    action->setObjectName(QStringLiteral("Highlighter%1Action").arg(i));
    action->setCheckable(true);
    group->addAction(action);
    // The checked rule compares the file's stored Highlighter with the index i. This works because
    // Captions() follows enum order, and DocumentOpen keeps CurrentFile() from being null here.
    Actions->Add(
        action, [this] { return DocumentOpen(); },
        [this, highlighter] { SetHighlighter(highlighter); },
        [this, i] { return DocumentOpen() && CurrentFile()->Highlighter == i; });
    HighlighterActions[static_cast<std::size_t>(i)] = action;
  }
}

// Places the actions in the menu bar, the tool bar and two pop-up menus. An action shown in
// several places is one object, so its enabled and checked state is the same everywhere. This must
// follow CreateActions, whose action arrays it reads.
void TOnlineEditorForm::CreateMenus() {
  // Each call builds a new menu over the same highlighter actions, for the View submenu, the tool
  // button and the editor pop-up. Each menu refreshes all action states as it opens, so its checks
  // match the current file.
  const auto highlighterMenu = [this](QWidget* parent, const char* name) {
    auto* menu = new QMenu(tr("Syntax &Highlighters"), parent);
    menu->setObjectName(QLatin1String(name));
    for (QAction* action : HighlighterActions) menu->addAction(action);
    connect(menu, &QMenu::aboutToShow, Actions, &TActionList::UpdateActions);
    return menu;
  };
  // The prefix keeps object names apart between the Edit menu and the pop-up, e.g.
  // "EditToggleBookmarksMenu" and "PopupToggleBookmarksMenu".
  const auto bookmarkMenus = [this](QMenu* parent, const QString& prefix) {
    QMenu* toggle = parent->addMenu(tr("&Toggle Bookmarks"));
    toggle->setObjectName(prefix + QStringLiteral("ToggleBookmarksMenu"));
    for (QAction* action : ToggleBookmarkActions) toggle->addAction(action);
    QMenu* go = parent->addMenu(tr("&Go to Bookmarks"));
    go->setObjectName(prefix + QStringLiteral("GotoBookmarksMenu"));
    for (QAction* action : GotoBookmarkActions) go->addAction(action);
    for (QMenu* menu : {toggle, go}) {
      connect(menu, &QMenu::aboutToShow, Actions, &TActionList::UpdateActions);
    }
  };

  QMenu* fileMenu = menuBar()->addMenu(tr("&File"));
  fileMenu->addActions({FileUpdateAction, FileCloseAction});
  fileMenu->addSeparator();
  fileMenu->addActions({FileSaveasLocalFileAction, FilePrintAction});
  fileMenu->addSeparator();
  fileMenu->addAction(FileHideAction);

  QMenu* editMenu = menuBar()->addMenu(tr("&Edit"));
  editMenu->addActions({EditUndoAction, EditRedoAction});
  editMenu->addSeparator();
  editMenu->addActions({EditCutAction, EditCopyAction, EditPasteAction, EditSelectAllAction});
  editMenu->addSeparator();
  editMenu->addActions(
      {EditFindAction, EditFindNextAction, EditReplaceAction, EditGotoLineNumAction});
  editMenu->addSeparator();
  bookmarkMenus(editMenu, QStringLiteral("Edit"));

  QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
  viewMenu->addActions({ViewLogPanelAction, ViewWordWrapAction});
  viewMenu->addSeparator();
  QMenu* viewHighlighters = highlighterMenu(viewMenu, "ViewHighlightersMenu");
  viewMenu->addMenu(viewHighlighters);
  // The submenu item follows the tool button's rule: enabled while a document is open.
  connect(viewMenu, &QMenu::aboutToShow, this,
          [this, viewHighlighters] { viewHighlighters->setEnabled(DocumentOpen()); });

  QMenu* toolsMenu = menuBar()->addMenu(tr("&Tools"));
  toolsMenu->addAction(ToolsAbortAction);
  toolsMenu->addSeparator();
  toolsMenu->addAction(ToolsEditorOptionsAction);

  auto* toolBar = addToolBar(tr("Online Editor"));
  toolBar->setObjectName(QStringLiteral("ToolBar"));
  toolBar->setAccessibleName(tr("Online Editor tool bar"));
  toolBar->setMovable(false);
  toolBar->setIconSize(QSize(16, 16));
  toolBar->addActions({FileUpdateAction, FileSaveasLocalFileAction, FilePrintAction});
  toolBar->addSeparator();
  toolBar->addActions({EditUndoAction, EditRedoAction});
  toolBar->addSeparator();
  toolBar->addActions({EditCutAction, EditCopyAction, EditPasteAction});
  toolBar->addSeparator();
  toolBar->addActions({EditFindAction, EditReplaceAction});
  toolBar->addSeparator();
  // The menu is attached before the action goes on the bar. InstantPopup then makes a click open
  // it at once, since the action has nothing to run.
  ViewSyntaxHighlightersToolButtonAction->setMenu(highlighterMenu(this, "ToolBarHighlightersMenu"));
  toolBar->addAction(ViewSyntaxHighlightersToolButtonAction);
  // qobject_cast gives null if the bar made no tool button for the action; the popup mode is then
  // left as it is.
  if (auto* button = qobject_cast<QToolButton*>(
          toolBar->widgetForAction(ViewSyntaxHighlightersToolButtonAction))) {
    button->setPopupMode(QToolButton::InstantPopup);
  }
  toolBar->addSeparator();
  toolBar->addAction(ToolsAbortAction);

  // The tab bar's context-menu handler shows this menu. A right click first makes its tab current
  // in eventFilter, so these file actions apply to the tab that was clicked.
  TabPopupMenu = new QMenu(this);
  TabPopupMenu->setObjectName(QStringLiteral("TabPopupMenu"));
  TabPopupMenu->addActions({FileUpdateAction, FileCloseAction});
  TabPopupMenu->addSeparator();
  TabPopupMenu->addActions({FileSaveasLocalFileAction, FilePrintAction});

  // Shown by the editor's context-menu handler, which updates every action's state first.
  EditorPopupMenu = new QMenu(this);
  EditorPopupMenu->setObjectName(QStringLiteral("EditorPopupMenu"));
  EditorPopupMenu->addActions({EditUndoAction, EditRedoAction});
  EditorPopupMenu->addSeparator();
  EditorPopupMenu->addActions(
      {EditCutAction, EditCopyAction, EditPasteAction, EditSelectAllAction});
  EditorPopupMenu->addSeparator();
  bookmarkMenus(EditorPopupMenu, QStringLiteral("Popup"));
  EditorPopupMenu->addSeparator();
  EditorPopupMenu->addMenu(highlighterMenu(EditorPopupMenu, "PopupHighlightersMenu"));
}

// Reached through an action enabled only while a document is open, so CurrentFile is not null
// here. The dialog proposes the remote file's name. The bytes written are the editor's current
// text, unsent edits included, read by FileBytes.
void TOnlineEditorForm::FileSaveasLocalFileActionExecute() {
  TRemoteEditFile* file = CurrentFile();
  QFileDialog dialog(this, tr("Save as Local File"));
  dialog.setObjectName(QStringLiteral("SaveDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.selectFile(file->FileName);
  TWindowPlacement::CentreOnOwner(&dialog);
  // Cancelling, or accepting without a file, writes nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QString error;
  // Write reports a failure through error, which is shown as it stands.
  if (!TEditFileContent::Write(dialog.selectedFiles().first(), FileBytes(file), error)) {
    QMessageBox box(QMessageBox::Warning, tr("Online Editor"), error, QMessageBox::Ok, this);
    box.exec();
  }
}

// Prints through QScintilla's printer, with the print job named after the file; printRange with
// only the editor prints the whole document.
void TOnlineEditorForm::FilePrintActionExecute() {
  QsciPrinter printer;
  printer.setDocName(CurrentFile()->FileName);
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  if (dialog.exec() != QDialog::Accepted) return;
  if (!printer.printRange(Editor)) {
    QMessageBox box(QMessageBox::Warning, tr("Online Editor"), tr("The file could not be printed."),
                    QMessageBox::Ok, this);
    box.exec();
  }
}

// Opens the find or replace dialog, seeded from the last search. The dialog's final search is kept
// however the dialog closes, so Find Next repeats what was last typed even after a cancel.
void TOnlineEditorForm::EditFindActionExecute(bool replace) {
  TEditorSearch start = LastSearch;
  // A selection on one line is what the user most likely wants to find.
  const QString selected = Editor->selectedText();
  // A selection holding a line break leaves the previous search text in place.
  if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')) &&
      !selected.contains(QLatin1Char('\r'))) {
    start.Text = selected;
  }
  TEditorSearchForm form(Editor, replace, start, this);
  form.exec();
  LastSearch = form.Search();
}

// With no search text yet, this opens the Find dialog instead. Otherwise it repeats the stored
// search and beeps when FindNext reports no further match.
void TOnlineEditorForm::EditFindNextActionExecute() {
  if (LastSearch.Text.isEmpty()) {
    EditFindActionExecute(false);
  } else if (!LastSearch.FindNext(Editor)) {
    QApplication::beep();
  }
}

void TOnlineEditorForm::EditGotoLineNumActionExecute() {
  int line = 0;
  int index = 0;
  Editor->getCursorPosition(&line, &index);
  QInputDialog dialog(this);
  dialog.setObjectName(QStringLiteral("GotoLineForm"));
  dialog.setWindowTitle(tr("Go to Line Number"));
  dialog.setLabelText(tr("&Line number:"));
  dialog.setInputMode(QInputDialog::IntInput);
  // The lower bound of 1 keeps the range valid even if the editor reports no lines.
  dialog.setIntRange(1, qMax(1, Editor->lines()));
  dialog.setIntValue(line + 1);
  TWindowPlacement::CentreOnOwner(&dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  const int target = dialog.intValue() - 1;
  Editor->setCursorPosition(target, 0);
  Editor->ensureLineVisible(target);
  // Focus goes back to the editor, which lost it to the dialog.
  Editor->setFocus();
  UpdateEditorStatus();  // the editor reports caret moves only when it repaints
}

void TOnlineEditorForm::ViewLogPanelActionExecute() {
  // The splitter's handle goes with the panel: a hidden widget hides its handle too.
  LogPanel->setVisible(LogPanel->isHidden());
}

// Cancelling changes nothing. On accept, the new options are first written to m_store for later
// starts, then applied to the running editor.
void TOnlineEditorForm::ToolsEditorOptionsActionExecute() {
  TEditorOptionsForm form(m_options, this);
  if (form.exec() != QDialog::Accepted) return;
  m_options = form.Options();
  m_options.Save(m_store);
  m_options.ApplyTo(Editor);
}
