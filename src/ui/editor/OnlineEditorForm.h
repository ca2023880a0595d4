#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/settings/RegistryStore.h"
#include "ui/editor/EditFileContent.h"
#include "ui/editor/EditorOptionsForm.h"
#include "ui/editor/EditorSearchForm.h"
#include "ui/editor/Highlighters.h"
#include "ui/editor/RemoteEditFile.h"
#include "ui/widgets/WindowPlacement.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabBar;
class QsciLexer;
class QsciScintilla;
class TActionList;
class TElidedLabel;
class TThreadedFTPClient;
class TqrvLogDisp;

// The online editor: one tab per remote file handed over by a remote explorer, written back
// to the server on Update through a background client of its own (connect, upload, quit for
// each update). Created hidden at start-up; closing or minimizing only hides it.
class TOnlineEditorForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TOnlineEditorForm(RegistryStore& store = RegistryStore::Current(),
                             QWidget* parent = nullptr);
  ~TOnlineEditorForm() override;

  // The default place (the work area's bottom right corner), then the saved one, fitted into
  // the screen it lands on.
  void PlaceWindow(TWindowPlacement::TDefaultPlace defaultPlace);
  void ApplyGlobalOptions();

  // The entry point for the remote explorer, once `record->LocalFileName` holds the download:
  // opens it in a new, selected tab with the highlighter of its extension. The temporary file
  // is deleted in every case. A file that cannot be read or is too large is refused with a
  // message box; then the result is false.
  bool OpenRemoteFile(std::unique_ptr<TRemoteEditFile> record);

  int FileCount() const { return static_cast<int>(m_files.size()); }
  TRemoteEditFile* File(int index) const;
  TRemoteEditFile* CurrentFile() const;
  // The bytes Update writes for `file`: exactly what was read, with the user's edits.
  QByteArray FileBytes(TRemoteEditFile* file);
  void SetHighlighter(Highlighters::THighlighter highlighter);
  TThreadedFTPClient* FTPClient() const { return m_client.get(); }

  QTabBar* TabControl = nullptr;
  QsciScintilla* Editor = nullptr;
  QSplitter* Splitter = nullptr;
  QWidget* LogPanel = nullptr;
  TqrvLogDisp* LogDisp = nullptr;
  QStatusBar* EditorStatusBar = nullptr;
  // Editor status: caret position, modified indicator, insert or overwrite.
  std::array<QLabel*, 3> EditorPanels{};
  // Connection status: size, position, rate, time left, done, connection state.
  std::array<TElidedLabel*, 6> ConnectionPanels{};
  QLabel* ConnectionImage = nullptr;
  TActionList* Actions = nullptr;

  QAction* FileUpdateAction = nullptr;
  QAction* FileCloseAction = nullptr;
  QAction* FileSaveasLocalFileAction = nullptr;
  QAction* FilePrintAction = nullptr;
  QAction* FileHideAction = nullptr;
  QAction* EditUndoAction = nullptr;
  QAction* EditRedoAction = nullptr;
  QAction* EditCutAction = nullptr;
  QAction* EditCopyAction = nullptr;
  QAction* EditPasteAction = nullptr;
  QAction* EditSelectAllAction = nullptr;
  QAction* EditFindAction = nullptr;
  QAction* EditFindNextAction = nullptr;
  QAction* EditReplaceAction = nullptr;
  QAction* EditGotoLineNumAction = nullptr;
  QAction* ViewLogPanelAction = nullptr;
  QAction* ViewWordWrapAction = nullptr;
  QAction* ViewSyntaxHighlightersToolButtonAction = nullptr;
  QAction* ToolsAbortAction = nullptr;
  QAction* ToolsEditorOptionsAction = nullptr;
  std::array<QAction*, 10> ToggleBookmarkActions{};
  std::array<QAction*, 10> GotoBookmarkActions{};
  std::array<QAction*, Highlighters::hlCount> HighlighterActions{};
  QMenu* TabPopupMenu = nullptr;
  QMenu* EditorPopupMenu = nullptr;

  bool CloseAfterUpdate = false;
  TRemoteEditFile* UpdatingFile = nullptr;
  bool ThreadEnded = false;
  // The last search, for Find Next.
  TEditorSearch LastSearch;

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The status panels' least widths from their longest texts in their current font.
  void FitStatusPanels();
  static QString ModifiedText() { return tr("Modified"); }
  static QString OverwriteText() { return tr("Overwrite"); }
  static QString InsertText() { return tr("Insert"); }
  // Window (OnlineEditorForm.cpp)
  void CreateEditor();
  void CreateLayout();
  void CreateMenus();
  void LoadLayout();
  void SaveLayout();
  void TabChange();
  void UpdateEditorStatus();
  void UpdateCaptions();
  QsciLexer* LexerFor(Highlighters::THighlighter highlighter);
  void ShowDocument(TRemoteEditFile* file);
  // Runs `work` with `file`'s document in the editor, the current one back afterwards.
  void WithDocument(TRemoteEditFile* file, const std::function<void()>& work);
  void RemoveTab(int index);

  // Commands (OnlineEditorCommands.cpp)
  void CreateActions();
  bool DocumentOpen() const;
  bool EditorEnabled() const;
  void FileSaveasLocalFileActionExecute();
  void FilePrintActionExecute();
  void EditFindActionExecute(bool replace);
  void EditFindNextActionExecute();
  void EditGotoLineNumActionExecute();
  void ViewLogPanelActionExecute();
  void ToolsEditorOptionsActionExecute();

  // Update and Close (OnlineEditorUpdate.cpp)
  void CreateClient();
  void FileUpdateActionExecute();
  void FileCloseActionExecute();
  void Update(TRemoteEditFile* file);
  void UpdateEnded(bool succeeded);
  void FTPClientConnectDone();
  void FTPClientUploadFileDone();
  void FTPClientDisplay(const QString& line);
  void FTPClientTransferStatus(qint64 position, qint64 transfered, double elapsed);

  RegistryStore& m_store;
  bool m_placed = false;
  std::vector<std::unique_ptr<TRemoteEditFile>> m_files;  // in tab order
  std::array<QsciLexer*, Highlighters::hlCount> m_lexers{};
  int m_lastIcon = -1;
  TEditorOptions m_options;
  std::unique_ptr<TThreadedFTPClient> m_client;
  QByteArray m_updatingBytes;  // what the running update writes
  bool m_switching = false;
};

// The one online editor window of the program, or null before it exists and after it went.
TOnlineEditorForm* OnlineEditorWindow();
