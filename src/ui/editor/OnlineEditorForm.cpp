// The online editor's window: layout, tabs, documents, status bars and stored layout.
#include "ui/editor/OnlineEditorForm.h"

#include "ui/editor/QsciHeaders.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>

#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/common/ShellIcons.h"
#include "core/common/TemporaryDownloads.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryKey.h"
#include "core/settings/RegistryPaths.h"
#include "ui/editor/EditorBookmarks.h"
#include "ui/editor/EditorColors.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/QrvLogDisp.h"
#include "ui/widgets/ShellImageList.h"

namespace {

TOnlineEditorForm* g_window = nullptr;

QFont EditorFont() {
  return FixedWidthFont();
}

}  // namespace

TOnlineEditorForm* OnlineEditorWindow() {
  return g_window;
}

TOnlineEditorForm::TOnlineEditorForm(RegistryStore& store, QWidget* parent)
    : QMainWindow(parent), m_store(store) {
  setObjectName(QStringLiteral("OnlineEditorForm"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing only hides it
  setWindowTitle(tr("Online Editor"));
  setProperty("HelpContext", 1005);
  ApplyOptionsFont(this);
  resize(640, 480);
  m_options.Load(m_store);
  CreateEditor();
  CreateActions();
  CreateLayout();
  CreateMenus();
  LoadLayout();
  CreateClient();
  TabChange();
  Actions->UpdateActions();
  g_window = this;
}

TOnlineEditorForm::~TOnlineEditorForm() {
  if (g_window == this) g_window = nullptr;
  // A window that was never placed has no bounds of its own to keep.
  if (m_placed) SaveWindowPosition(this, RegistryPaths::OnlineEditorKey(), m_store);
  SaveLayout();
  if (m_client) {
    // Let the worker end by itself (it quits after the request in progress); the client's
    // own destructor aborts it should it take longer than a few seconds.
    m_client->OnEndThread = [this](TThreadedFTPClient*) { ThreadEnded = true; };
    m_client->Abort();
    m_client->StopThread();
    QDeadlineTimer deadline(5000);
    while (!ThreadEnded && !deadline.hasExpired() && m_client->HasThread()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    m_client.reset();
  }
  // The documents go before the editor that shows one of them.
  Editor->setDocument(QsciDocument());
  m_files.clear();
}

void TOnlineEditorForm::PlaceWindow(TWindowPlacement::TDefaultPlace defaultPlace) {
  TWindowPlacement::Adopt(this, std::move(defaultPlace), RegistryPaths::OnlineEditorKey(), m_store);
  m_placed = true;
}

void TOnlineEditorForm::ApplyGlobalOptions() {
  ApplyOptionsFont(this);
  for (QsciLexer* lexer : m_lexers) {
    if (lexer == nullptr) continue;
    lexer->setDefaultFont(EditorFont());
    lexer->setFont(EditorFont(), -1);
  }
  if (Editor->lexer() == nullptr) Editor->setFont(EditorFont());
  m_client->ASCIIExts = GlobalOptions().ASCIIExts();
}

void TOnlineEditorForm::CreateEditor() {
  Editor = new QsciScintilla(this);
  Editor->setObjectName(QStringLiteral("Editor"));
  Editor->setFont(EditorFont());
  Editor->setUtf8(true);
  Editor->setContextMenuPolicy(Qt::CustomContextMenu);
  EditorBookmarks::DefineMarkers(Editor);
  m_options.ApplyTo(Editor);
  Editor->installEventFilter(this);
  Editor->setAccessibleName(tr("Text"));
  Editor->setAccessibleDescription(tr("The text of the selected file"));
  connect(Editor, &QsciScintilla::cursorPositionChanged, this, [this] { UpdateEditorStatus(); });
  connect(Editor, &QsciScintilla::modificationChanged, this, [this] {
    if (m_switching) return;
    UpdateEditorStatus();
    UpdateCaptions();
  });
  connect(Editor, &QsciScintilla::customContextMenuRequested, this, [this](const QPoint& pos) {
    Actions->UpdateActions();
    EditorPopupMenu->exec(Editor->mapToGlobal(pos));
  });
  // A click in the bookmark margin toggles the first free bookmark there, or clears one.
  connect(Editor, &QsciScintilla::marginClicked, this,
          [this](int margin, int line, Qt::KeyboardModifiers) {
            if (margin != EditorBookmarks::kMargin || !DocumentOpen()) return;
            Editor->setCursorPosition(line, 0);
            const unsigned here = Editor->markersAtLine(line) & ((1u << 10) - 1);
            for (int n = 0; n < EditorBookmarks::kCount; ++n) {
              if (here != 0 ? (here & (1u << n)) != 0 : EditorBookmarks::Line(Editor, n) < 0) {
                EditorBookmarks::Toggle(Editor, n);
                break;
              }
            }
          });
}

void TOnlineEditorForm::CreateLayout() {
  TabControl = new QTabBar(this);
  TabControl->setObjectName(QStringLiteral("TabControl"));
  TabControl->setDocumentMode(true);
  TabControl->setExpanding(false);
  TabControl->setUsesScrollButtons(true);
  TabControl->setSelectionBehaviorOnRemove(QTabBar::SelectRightTab);
  TabControl->setContextMenuPolicy(Qt::CustomContextMenu);
  TabControl->installEventFilter(this);
  TabControl->setAccessibleName(tr("Open files"));
  TabControl->setAccessibleDescription(tr("One tab for each remote file open in the editor"));
  connect(TabControl, &QTabBar::currentChanged, this, [this] { TabChange(); });
  connect(TabControl, &QTabBar::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (TabControl->tabAt(pos) < 0) return;
    Actions->UpdateActions();
    TabPopupMenu->exec(TabControl->mapToGlobal(pos));
  });

  EditorStatusBar = new QStatusBar(this);
  EditorStatusBar->setObjectName(QStringLiteral("EditorStatusBar"));
  EditorStatusBar->setSizeGripEnabled(false);
  EditorStatusBar->setAccessibleName(tr("Editor status"));
  const std::array<QString, 3> editorPanelNames{tr("Line and column"), tr("Modified"),
                                                tr("Insert or overwrite")};
  for (std::size_t i = 0; i < EditorPanels.size(); ++i) {
    auto* label = new QLabel(EditorStatusBar);
    label->setObjectName(QStringLiteral("EditorPanel%1").arg(i + 1));
    label->setAccessibleName(editorPanelNames[i]);
    EditorStatusBar->addWidget(label);
    EditorPanels[i] = label;
  }

  auto* editorPanel = new QWidget(this);
  auto* editorLayout = new QVBoxLayout(editorPanel);
  editorLayout->setContentsMargins(0, 0, 0, 0);
  editorLayout->setSpacing(0);
  editorLayout->addWidget(TabControl);
  editorLayout->addWidget(Editor, 1);
  editorLayout->addWidget(EditorStatusBar);

  LogPanel = new QWidget(this);
  LogPanel->setObjectName(QStringLiteral("LogPanel"));
  auto* logLayout = new QVBoxLayout(LogPanel);
  logLayout->setContentsMargins(0, 0, 0, 0);
  LogDisp = new TqrvLogDisp(LogPanel);
  LogDisp->setObjectName(QStringLiteral("LogDisp"));
  LogDisp->setAccessibleName(tr("Log"));
  LogDisp->setAccessibleDescription(tr("The conversation with the server during an update"));
  LogPanel->setAccessibleName(tr("Log panel"));
  logLayout->addWidget(LogDisp);

  Splitter = new QSplitter(Qt::Vertical, this);
  Splitter->setObjectName(QStringLiteral("Splitter"));
  Splitter->addWidget(editorPanel);
  Splitter->addWidget(LogPanel);
  Splitter->setStretchFactor(0, 1);
  Splitter->setStretchFactor(1, 0);
  Splitter->setChildrenCollapsible(false);
  Splitter->setSizes({360, 100});
  setCentralWidget(Splitter);

  // Connection status: size, position, rate, time left, done, then the state with its image.
  statusBar()->setAccessibleName(tr("Connection status"));
  const std::array<QString, 6> connectionPanelNames{
      tr("Size"), tr("Position"), tr("Rate"), tr("Time left"), tr("Done"), tr("Connection state")};
  for (std::size_t i = 0; i < ConnectionPanels.size(); ++i) {
    auto* label = new TElidedLabel(this);
    label->setObjectName(QStringLiteral("ConnectionPanel%1").arg(i + 1));
    label->setAccessibleName(connectionPanelNames[i]);
    if (i < 5) {
      // Numbers keep their width: an ignored width let the bar pack them over each other.
      label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
      statusBar()->addWidget(label);
    }
    ConnectionPanels[i] = label;
  }
  ConnectionImage = new QLabel(this);
  ConnectionImage->setObjectName(QStringLiteral("ConnectionImage"));
  ConnectionImage->setAccessibleName(tr("Connection activity"));
  statusBar()->addWidget(ConnectionImage);
  statusBar()->addWidget(ConnectionPanels[5], 1);
  statusBar()->setSizeGripEnabled(true);
  FitStatusPanels();
}

void TOnlineEditorForm::FitStatusPanels() {
  // Each panel as wide as the longest text it shows, in its own font now (the options font
  // may change), so no panel is cut or pushed under its neighbour.
  // The words in the language shown, which may be longer than the English ones.
  const auto fit = [](QWidget* panel, std::initializer_list<QString> longest) {
    const QFontMetrics metrics(panel->font());
    int width = 0;
    for (const QString& text : longest) width = std::max(width, metrics.horizontalAdvance(text));
    panel->setMinimumWidth(width + 12);
  };
  fit(EditorPanels[0], {QStringLiteral("99999: 9999")});
  fit(EditorPanels[1], {ModifiedText()});
  fit(EditorPanels[2], {OverwriteText(), InsertText()});
  fit(ConnectionPanels[0], {QStringLiteral("99999999999")});
  fit(ConnectionPanels[1], {QStringLiteral("99999999999")});
  fit(ConnectionPanels[2], {QStringLiteral("999999.99 KB/s")});
  fit(ConnectionPanels[3], {QStringLiteral("999:59:59")});
  fit(ConnectionPanels[4], {QStringLiteral("100 %")});
  // The window may not get narrower than its bars' panels: squeezed, they were drawn over each
  // other.
  // A layout does not invalidate the layouts inside it; the bar keeps its panels in one.
  const std::function<void(QLayout*)> invalidate = [&invalidate](QLayout* layout) {
    for (int i = 0; i < layout->count(); ++i) {
      if (QLayout* inner = layout->itemAt(i)->layout()) invalidate(inner);
    }
    layout->invalidate();
  };
  // Never wider than the screen, though: on a small screen (or a large scale) the last panels
  // are cut at the window's edge rather than the window leaving the screen.
  const int screenWidth = screen() != nullptr ? screen()->availableGeometry().width() * 9 / 10
                                              : std::numeric_limits<int>::max();
  for (QStatusBar* bar : {EditorStatusBar, statusBar()}) {
    if (bar->layout() == nullptr) continue;
    invalidate(bar->layout());
    bar->setMinimumWidth(std::min(bar->layout()->minimumSize().width(), screenWidth));
  }
}

void TOnlineEditorForm::LoadLayout() {
  RegistryKey key(m_store);
  if (!key.OpenKey(RegistryPaths::OnlineEditorKey(), false)) return;
  qint32 height = 0;
  if (key.ReadInteger(QStringLiteral("LogPanelHeight"), height) && height > 0) {
    const int total = qMax(Splitter->sizes().value(0) + Splitter->sizes().value(1), height + 100);
    Splitter->setSizes({total - height, height});
  }
  bool visible = true;
  if (key.ReadBool(QStringLiteral("LogPanelVisible"), visible)) LogPanel->setVisible(visible);
}

void TOnlineEditorForm::SaveLayout() {
  RegistryKey key(m_store);
  if (!key.OpenKey(RegistryPaths::OnlineEditorKey(), true)) return;
  // A hidden panel keeps the height it had, for when it comes back.
  const int height = LogPanel->isVisible() || LogPanel->height() > 0 ? LogPanel->height() : 0;
  if (height > 0) key.WriteInteger(QStringLiteral("LogPanelHeight"), height);
  key.WriteBool(QStringLiteral("LogPanelVisible"), !LogPanel->isHidden());
}

void TOnlineEditorForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Once the panels have the new font too.
  if (event->type() == QEvent::FontChange && EditorPanels[0] != nullptr)
    QTimer::singleShot(0, this, [this] { FitStatusPanels(); });
  if (event->type() == QEvent::WindowStateChange && isMinimized()) {
    // Minimizing hides it; the main bar shows it again in its normal state.
    QTimer::singleShot(0, this, [this] {
      if (!isMinimized()) return;
      setWindowState(windowState() & ~Qt::WindowMinimized);
      hide();
    });
  }
}

bool TOnlineEditorForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TabControl && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A right click selects its tab before the pop-up menu opens.
    if (mouse->button() == Qt::RightButton) {
      const int index = TabControl->tabAt(mouse->position().toPoint());
      if (index >= 0) TabControl->setCurrentIndex(index);
    }
  } else if (watched == Editor && event->type() == QEvent::KeyRelease) {
    // Scintilla toggles overwrite on the Insert key without telling anyone.
    UpdateEditorStatus();
  }
  return QMainWindow::eventFilter(watched, event);
}

TRemoteEditFile* TOnlineEditorForm::File(int index) const {
  if (index < 0 || index >= FileCount()) return nullptr;
  return m_files[static_cast<std::size_t>(index)].get();
}

TRemoteEditFile* TOnlineEditorForm::CurrentFile() const {
  return File(TabControl->currentIndex());
}

bool TOnlineEditorForm::OpenRemoteFile(std::unique_ptr<TRemoteEditFile> record) {
  TEditFileContent content;
  QString error;
  const bool read = TEditFileContent::Read(record->LocalFileName, content, error);
  QFile::remove(record->LocalFileName);
  TemporaryDownloads().Discard(record->LocalFileName);
  if (!read) {
    QMessageBox box(QMessageBox::Warning, tr("Online Editor"), error, QMessageBox::Ok, this);
    box.exec();
    return false;
  }
  record->Utf8 = content.Utf8;
  record->Eol = content.Eol;
  record->Highlighter = Highlighters::ForFileName(record->FileName);

  // Fill the new document through the editor, which is where Scintilla takes its text.
  TRemoteEditFile* file = record.get();
  m_switching = true;
  Editor->setDocument(file->Source);
  Editor->setUtf8(file->Utf8);
  // Raw bytes with their length: NUL bytes and any line ends stay as they are.
  Editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
  Editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT,
                        static_cast<uintptr_t>(content.Bytes.size()), content.Bytes.constData());
  Editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  Editor->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
  Editor->setCursorPosition(0, 0);
  m_switching = false;

  m_lastIcon = ShellIcons().IconOf(file->FileName);
  m_files.push_back(std::move(record));
  const int index =
      TabControl->addTab(ShellImages().Icon(m_lastIcon), EscapedControls(file->FileName));
  if (TabControl->currentIndex() == index) {
    TabChange();
  } else {
    TabControl->setCurrentIndex(index);  // runs the tab-change step
  }
  return true;
}

QByteArray TOnlineEditorForm::FileBytes(TRemoteEditFile* file) {
  QByteArray bytes;
  WithDocument(file, [this, &bytes] {
    const long length = Editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    bytes.resize(length + 1);
    Editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(length + 1),
                          static_cast<void*>(bytes.data()));
    bytes.truncate(length);
  });
  return bytes;
}

void TOnlineEditorForm::WithDocument(TRemoteEditFile* file, const std::function<void()>& work) {
  TRemoteEditFile* current = CurrentFile();
  if (file == current) {
    work();
    return;
  }
  m_switching = true;
  int line = 0;
  int index = 0;
  Editor->getCursorPosition(&line, &index);
  Editor->setDocument(file->Source);
  work();
  if (current != nullptr) {
    Editor->setDocument(current->Source);
    Editor->setCursorPosition(line, index);
  }
  m_switching = false;
}

QsciLexer* TOnlineEditorForm::LexerFor(Highlighters::THighlighter highlighter) {
  auto& lexer = m_lexers[highlighter];
  if (lexer == nullptr && highlighter != Highlighters::hlNothing) {
    lexer = Highlighters::CreateLexer(highlighter, this);
    if (lexer != nullptr) {
      lexer->setDefaultFont(EditorFont());
      lexer->setFont(EditorFont(), -1);
    }
  }
  return lexer;
}

void TOnlineEditorForm::ShowDocument(TRemoteEditFile* file) {
  m_switching = true;
  Editor->setDocument(file->Source);
  Editor->setLexer(LexerFor(static_cast<Highlighters::THighlighter>(file->Highlighter)));
  if (file->Highlighter == Highlighters::hlNothing) Editor->setFont(EditorFont());
  EditorColors::Apply(Editor);  // setLexer resets the margins' colours
  Editor->setUtf8(file->Utf8);
  switch (file->Eol) {
    case TEditFileContent::eolCrLf:
      Editor->setEolMode(QsciScintilla::EolWindows);
      break;
    case TEditFileContent::eolCr:
      Editor->setEolMode(QsciScintilla::EolMac);
      break;
    case TEditFileContent::eolLf:
      Editor->setEolMode(QsciScintilla::EolUnix);
      break;
  }
  m_switching = false;
}

void TOnlineEditorForm::SetHighlighter(Highlighters::THighlighter highlighter) {
  TRemoteEditFile* file = CurrentFile();
  if (file == nullptr) return;
  file->Highlighter = highlighter;
  ShowDocument(file);
}

void TOnlineEditorForm::TabChange() {
  // A bar without tabs has nothing to show or to say to a screen reader.
  TabControl->setVisible(TabControl->count() > 0);
  TRemoteEditFile* file = CurrentFile();
  if (file == nullptr) {
    m_switching = true;
    Editor->setLexer(nullptr);
    Editor->setDocument(QsciDocument());
    m_switching = false;
    Editor->setEnabled(false);
  } else {
    Editor->setEnabled(true);
    ShowDocument(file);
    Editor->setFocus();
  }
  UpdateCaptions();
  UpdateEditorStatus();
  Actions->UpdateActions();
}

void TOnlineEditorForm::UpdateCaptions() {
  TRemoteEditFile* file = CurrentFile();
  if (file == nullptr || !Editor->isEnabled()) {
    setWindowTitle(tr("Online Editor"));
    return;
  }
  const bool modified = Editor->isModified();
  // Names come from the server: their control characters are shown, never acted on.
  setWindowTitle(tr("Online Editor [%1]")
                     .arg(EscapedControls(file->DocumentName()) +
                          (modified ? QStringLiteral("*") : QString())));
  const QString shown = EscapedControls(file->FileName);
  TabControl->setTabText(TabControl->currentIndex(), modified ? shown + QLatin1Char('*') : shown);
}

void TOnlineEditorForm::UpdateEditorStatus() {
  if (!Editor->isEnabled()) {
    for (QLabel* panel : EditorPanels) panel->clear();
    return;
  }
  int line = 0;
  int index = 0;
  Editor->getCursorPosition(&line, &index);
  EditorPanels[0]->setText(QStringLiteral("%1: %2").arg(line + 1).arg(index + 1));
  EditorPanels[1]->setText(Editor->isModified() ? ModifiedText() : QString());
  EditorPanels[2]->setText(Editor->overwriteMode() ? OverwriteText() : InsertText());
}

void TOnlineEditorForm::RemoveTab(int index) {
  // The record goes first, so the tab-change step the removal runs sees the new list.
  std::unique_ptr<TRemoteEditFile> gone = std::move(m_files[static_cast<std::size_t>(index)]);
  m_files.erase(m_files.begin() + index);
  if (UpdatingFile == gone.get()) UpdatingFile = nullptr;
  m_switching = true;
  Editor->setDocument(QsciDocument());
  m_switching = false;
  TabControl->removeTab(index);
  TabChange();
}
