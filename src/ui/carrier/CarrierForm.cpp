/*
 * The window over a transfer queue. It builds the queue, whose carriers also trust the host keys
 * trusted once this run, and five list models over it: queued, running, succeeded, failed and
 * waiting. It then binds actions to queue commands with enable and check rules and puts them in
 * menus, a toolbar and the status bar. The queue reports through callbacks set in the constructor:
 * list changes mark every model stale, and a single-shot timer batches repaints, spacing them by
 * kUpdateIntervalMs. Passwords come from keyring entries of matching site-book sites, tried in
 * turn, else from a dialog. Settings are read once the layout exists and written when the window
 * is destroyed.
 */
#include "ui/carrier/CarrierForm.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "core/carrier/ThreadedFTPCarrier.h"
#include "core/common/ControlChars.h"
#include "core/common/CountText.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryKey.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SiteBookLookup.h"
#include "core/settings/SitePasswords.h"
#include "ui/carrier/CarrierProgressDelegate.h"
#include "ui/carrier/CarrierWindow.h"
#include "ui/widgets/ActionIcons.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/ClientQuestions.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/LocalExplorerLink.h"
#include "ui/widgets/RemoteExpList.h"
#include "ui/widgets/RemoteExplorer.h"
#include "ui/widgets/TargetExistsForm.h"

namespace {

// A carrier asks nothing: what the user trusted once in a window this run is trusted here
// too, so a transfer started from that window does not fail on the host key or certificate.
class TTrustingCarrier : public TThreadedFTPCarrier {
 public:
  // The base configuration runs first. Then each fingerprint the user trusted once this run is
  // appended, unless the list already has it, so configuring again adds no duplicates.
  void Configure(const TFTPCarryItem& item, std::shared_ptr<AsciiExtensionList> asciiExts,
                 const TCarrierConnection& proxy) override {
    TThreadedFTPCarrier::Configure(item, std::move(asciiExts), proxy);
    for (const QString& fingerprint : ClientQuestions::TrustedOnceThisRun()) {
      if (!TrustedFingerprints.contains(fingerprint)) TrustedFingerprints << fingerprint;
    }
  }
};

// Each call of the returned factory makes a new trusting carrier, one per carrier the queue
// starts.
TCarrierQueue::CarrierFactory ThreadedCarriers() {
  return [] { return std::make_unique<TTrustingCarrier>(); };
}

// An empty factory falls back to trusting threaded carriers. Without a queue store, the queue gets
// only the factory and the global options. With one, the store and the site registry are passed
// too.
std::unique_ptr<TCarrierQueue> MakeQueue(TCarrierQueue::CarrierFactory factory,
                                         std::unique_ptr<TQueueStore> queueStore,
                                         RegistryStore& sites) {
  if (!factory) factory = ThreadedCarriers();
  if (!queueStore) return std::make_unique<TCarrierQueue>(std::move(factory), GlobalOptions());
  return std::make_unique<TCarrierQueue>(std::move(factory), GlobalOptions(), std::move(queueStore),
                                         sites);
}

}  // namespace

// Order matters here. The models need the queue. CreateActions must come before CreateLayout,
// which puts the actions into menus. ReadSettings comes last because it sets MaxCarrierEdit.
TCarrierForm::TCarrierForm(RegistryStore& store, QWidget* parent,
                           TCarrierQueue::CarrierFactory factory,
                           std::unique_ptr<TQueueStore> queueStore)
    : QMainWindow(parent),
      m_store(store),
      m_queue(MakeQueue(std::move(factory), std::move(queueStore), store)) {
  setObjectName(QStringLiteral("CarrierForm"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing only hides it
  setWindowTitle(tr("Carrier"));
  setProperty("HelpContext", 1004);
  ApplyOptionsFont(this);

  m_queueModel = new TCarrierListModel(*m_queue, TCarrierListModel::TKind::Queue, this);
  m_statusModel = new TCarrierListModel(*m_queue, TCarrierListModel::TKind::Status, this);
  m_successModel = new TCarrierListModel(*m_queue, TCarrierListModel::TKind::Success, this);
  m_failModel = new TCarrierListModel(*m_queue, TCarrierListModel::TKind::Fail, this);
  m_waitingModel = new TCarrierListModel(*m_queue, TCarrierListModel::TKind::Waiting, this);
  CreateActions();
  CreateLayout();
  ReadSettings();

  // The totals use this clock's elapsed time, so it must run before the first UpdateTotals in
  // SyncLists.
  m_clock.start();
  m_updateTimer = new QTimer(this);
  m_updateTimer->setObjectName(QStringLiteral("ListUpdateTimer"));
  // Single-shot: ScheduleUpdate starts it only when it is idle, so a burst of queue reports yields
  // one UpdateViews.
  m_updateTimer->setSingleShot(true);
  connect(m_updateTimer, &QTimer::timeout, this, [this] { UpdateViews(); });
  // The callbacks are set only after the models and views exist, because each one reaches them.
  m_queue->OnListsChanged = [this] { ListsChanged(); };
  m_queue->OnRunningRowChanged = [this](const TFTPCarryItem* item) { RunningRowChanged(item); };
  m_queue->OnNeedsAnswer = [this](const TFTPCarryItem*) {
    // A hidden window would leave the item waiting unseen: show the question's list.
    if (isVisible() && !isMinimized()) return;
    MakeVisible();
    PageControl->setCurrentWidget(WaitingListView);
  };
  m_queue->OnStoreProblem = [this](const QString& message) { ShowStoreNotice(message); };
  // The landed-folder tracker gets every item that lands. A local folder goes to the local
  // explorer link. A remote one goes to every remote explorer with host, port, user and path, so
  // each can match its own connection.
  m_landed = new TLandedFolders(*m_queue, this);
  m_landed->OnFolderChanged = [](const TLandedFolders::TFolder& folder) {
    if (folder.Local()) {
      LocalExplorerLink().LocalFolderChanged(folder.Path);
      return;
    }
    for (int i = 0; i < RemoteExpList().Count(); ++i) {
      RemoteExpList().Items(i)->FolderChanged(folder.Host, folder.Port, folder.User, folder.Path);
    }
  };
  m_queue->OnItemLanded = [this](const TFTPCarryItem& item) { m_landed->Landed(item); };
  m_queue->OnPasswordNeeded = [this](const QString& host, const QString& port, const QString& user,
                                     TCarrierQueue::PasswordAnswer answer) {
    AskPassword(host, port, user, std::move(answer));
  };
  // Fills the models, shows the restored-items notice and sets the first action states before the
  // window appears.
  SyncLists();
  ShowStoreNotice(m_queue->StoreMessage());
  m_actions->UpdateActions();
  resize(640, 360);
  RegisterCarrierWindow(this);
}

TCarrierForm::~TCarrierForm() {
  // Saving reads the queue's settings, so it runs while m_queue still holds the queue. Clearing
  // the callbacks keeps the queue from calling into a window being torn down.
  UnregisterCarrierWindow(this);
  SaveSettings();
  m_queue->OnListsChanged = nullptr;
  m_queue->OnRunningRowChanged = nullptr;
  m_queue->OnNeedsAnswer = nullptr;
  m_queue->OnStoreProblem = nullptr;
  m_queue->OnItemLanded = nullptr;
  m_queue->OnPasswordNeeded = nullptr;
  // A keyring answer must not reach the queue while it goes.
  delete m_passwords;
  m_passwords = nullptr;
  // The views go with the window; the queue (and any carrier still running) before them.
  for (QTreeView* view :
       {QueueListView, StatusListView, SuccessListView, FailListView, WaitingListView}) {
    view->setModel(nullptr);
  }
  // Freeing the queue waits for its carriers and serves events meanwhile: no update may
  // run then, as the queue is already gone from m_queue.
  m_updateTimer->disconnect(this);
  m_updateTimer->stop();
  m_queue.reset();
}

void TCarrierForm::CreateActions() {
  m_actions = new TActionList(this);
  // Builds each action from a theme icon name, with a standard style pixmap used as the fallback.
  const auto make = [this](const char* name, const QString& caption, const QString& hint,
                           const QString& icon, QStyle::StandardPixmap fallback) {
    return NewAction(this, name, caption, hint, ActionIcon(icon, fallback));
  };
  ServiceResumeAction = make("ServiceResumeAction", tr("&Resume"),
                             tr("Resume|Resume the queue: start carriers for queued items"),
                             QStringLiteral("media-playback-start"), QStyle::SP_MediaPlay);
  ServiceSuspendAction =
      make("ServiceSuspendAction", tr("&Suspend"),
           tr("Suspend|Suspend the queue: running items finish, no new one starts"),
           QStringLiteral("media-playback-pause"), QStyle::SP_MediaPause);
  ServiceAbortAction =
      make("ServiceAbortAction", tr("&Abort"), tr("Abort|Abort the selected running items"),
           QStringLiteral("process-stop"), QStyle::SP_BrowserStop);
  ServiceResubmitAction =
      make("ServiceResubmitAction", tr("Resub&mit"),
           tr("Resubmit|Put the selected failed items back at the end of the queue"),
           QStringLiteral("view-refresh"), QStyle::SP_BrowserReload);
  ServiceHideAction = make("ServiceHideAction", tr("&Hide"), tr("Hide|Hide Carrier"),
                           QStringLiteral("window-close"), QStyle::SP_DialogCloseButton);
  EditAddAction = make("EditAddAction", tr("&Add..."), tr("Add..."), QStringLiteral("list-add"),
                       QStyle::SP_FileDialogNewFolder);
  EditDeleteAction = make("EditDeleteAction", tr("&Delete"),
                          tr("Delete|Delete the selected queued and waiting items"),
                          QStringLiteral("edit-delete"), QStyle::SP_TrashIcon);
  EditClearQueueAction =
      make("EditClearQueueAction", tr("&Queue"), tr("Clear Queue|Delete every queued item"),
           QStringLiteral("edit-clear"), QStyle::SP_DialogResetButton);
  EditClearSuccessAction = make("EditClearSuccessAction", tr("&Success"),
                                tr("Clear Success|Empty the list of succeeded items"),
                                QStringLiteral("edit-clear"), QStyle::SP_DialogResetButton);
  EditClearFailAction =
      make("EditClearFailAction", tr("&Fail"), tr("Clear Fail|Delete every failed item"),
           QStringLiteral("edit-clear"), QStyle::SP_DialogResetButton);
  ServiceAnswerAction =
      make("ServiceAnswerAction", tr("A&nswer..."),
           tr("Answer|Say what to do with the selected items whose target exists"),
           QStringLiteral("dialog-question"), QStyle::SP_MessageBoxQuestion);
  // Ctrl+Shift and a letter of the command, as Answer had first; Delete as everywhere.
  ServiceAnswerAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
  ServiceResumeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
  ServiceSuspendAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  ServiceAbortAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
  ServiceResubmitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
  EditDeleteAction->setShortcut(QKeySequence::Delete);
  ServiceResumeAction->setCheckable(true);
  ServiceSuspendAction->setCheckable(true);

  // The lambdas below hold this reference. It is valid only while m_queue owns the queue, which is
  // reset last in the destructor.
  TCarrierQueue& queue = *m_queue;
  // In each Add, the second argument is the enable rule and the third runs on trigger. The fourth,
  // given here only for checkable actions, answers whether the action is on.
  m_actions->Add(
      ServiceResumeAction, {},
      [this, &queue] {
        // The user's own choice, which SaveSettings writes. HoldQueue changes the queue's state
        // without touching it.
        m_resumeChoice = true;
        queue.SetResumeService(true);
        // Resuming makes ResumeService true, so this drops the restored-items line and keeps any
        // store problem.
        ShowStoreNotice(queue.StoreMessage());
      },
      [&queue] { return queue.ResumeService(); });
  m_actions->Add(
      ServiceSuspendAction, {},
      [this, &queue] {
        m_resumeChoice = false;
        queue.SetResumeService(false);
      },
      [&queue] { return !queue.ResumeService(); });
  // The enable rule passes true, so it stops at the first retry-pending item. Only the handler
  // collects them all.
  m_actions->Add(
      ServiceAbortAction, [this] { return !AbortTargets(true).empty(); },
      [this, &queue] { queue.AbortItems(AbortTargets(false)); });
  m_actions->Add(
      ServiceResubmitAction, [this] { return HasSelection(FailListView); },
      [this, &queue] { queue.ResubmitItems(SelectedItems(FailListView, m_failModel)); });
  // Adding by hand has no dialog: the command shows, disabled, as a command without a
  // handler does.
  m_actions->Add(EditAddAction, [] { return false; }, {});
  m_actions->Add(
      EditDeleteAction,
      [this] { return HasSelection(QueueListView) || HasSelection(WaitingListView); },
      [this, &queue] {
        // Delete acts on both the Queue and the Waiting selections at once.
        std::vector<const TFTPCarryItem*> items = SelectedItems(QueueListView, m_queueModel);
        const auto waiting = SelectedItems(WaitingListView, m_waitingModel);
        items.insert(items.end(), waiting.begin(), waiting.end());
        queue.DeleteQueuedItems(items);
      });
  m_actions->Add(EditClearQueueAction, {}, [&queue] { queue.ClearQueue(); });
  m_actions->Add(EditClearSuccessAction, {}, [&queue] { queue.ClearSuccess(); });
  m_actions->Add(EditClearFailAction, {}, [&queue] { queue.ClearFail(); });
  m_actions->Add(ServiceHideAction, {}, [this] { close(); });
  // Enabled whenever something waits, even with nothing selected, because AnswerWaiting then falls
  // back to the first waiting item.
  m_actions->Add(
      ServiceAnswerAction, [&queue] { return !queue.Waiting().empty(); },
      [this] { AnswerWaiting(); });
}

// Builds one read-only, row-selecting list for a model. Each click or popup refreshes the action
// states.
QTreeView* TCarrierForm::MakeListView(const char* name, TCarrierListModel* model) {
  auto* view = new QTreeView(PageControl);
  view->setObjectName(QLatin1String(name));
  view->setModel(model);
  view->setRootIsDecorated(false);
  view->setItemsExpandable(false);
  view->setUniformRowHeights(true);  // keeps 10,000 rows as cheap as a screenful
  view->setAllColumnsShowFocus(true);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setIconSize(QSize(16, 16));
  view->header()->setStretchLastSection(true);
  view->header()->setSectionsMovable(false);
  // File Name, Source, Destination, Command, Size, Type, then the list's own columns.
  static constexpr int kWidths[] = {180, 130, 150, 64, 84, 110, 84, 96, 72, 56};
  // kWidths has ten entries. Columns past that, or past the model's count, keep Qt's default
  // width.
  for (int column = 0; column < model->columnCount() && column < int(std::size(kWidths));
       ++column) {
    view->setColumnWidth(column, kWidths[column]);
  }
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
    // Refreshes enable and check states before the popup opens, so they match the current
    // selection.
    m_actions->UpdateActions();
    ListPopupMenu->exec(view->viewport()->mapToGlobal(pos));
  });
  // Selections drive the enable rules; the rules also run when the loop goes idle.
  connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, m_actions,
          &TActionList::UpdateActions);
  return view;
}

void TCarrierForm::CreateLayout() {
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->setDocumentMode(true);
  QueueListView = MakeListView("QueueListView", m_queueModel);
  StatusListView = MakeListView("StatusListView", m_statusModel);
  // Only the Status list draws its done column through the progress delegate.
  StatusListView->setItemDelegateForColumn(TCarrierListModel::kDoneColumn,
                                           new TCarrierProgressDelegate(StatusListView));
  SuccessListView = MakeListView("SuccessListView", m_successModel);
  FailListView = MakeListView("FailListView", m_failModel);
  WaitingListView = MakeListView("WaitingListView", m_waitingModel);
  PageControl->addTab(QueueListView, tr("Queue"));
  PageControl->addTab(StatusListView, tr("Status"));
  PageControl->addTab(SuccessListView, tr("Success"));
  PageControl->addTab(FailListView, tr("Fail"));
  PageControl->addTab(WaitingListView, tr("Waiting"));
  const std::pair<QTreeView*, QString> lists[] = {
      {QueueListView, tr("Queued items")},
      {StatusListView, tr("Running items")},
      {SuccessListView, tr("Succeeded items")},
      {FailListView, tr("Failed items")},
      {WaitingListView, tr("Items waiting for an answer")}};
  for (const auto& [view, name] : lists) view->setAccessibleName(name);
  QueueListView->setAccessibleDescription(tr("The items still to be carried, in their order"));
  StatusListView->setAccessibleDescription(
      tr("The items being carried now, with their progress and the server's last reply"));
  SuccessListView->setAccessibleDescription(tr("The items carried completely"));
  FailListView->setAccessibleDescription(
      tr("The items that could not be carried, with the reason"));
  WaitingListView->setAccessibleDescription(
      tr("The items whose target exists; Answer says what to do with them"));
  PageControl->setAccessibleName(tr("Transfer lists"));
  PageControl->tabBar()->setAccessibleName(tr("Transfer lists"));
  // The notice sits above the tabs and stays hidden until ShowStoreNotice has text for it. Plain
  // text keeps a store message from being read as markup.
  StoreNotice = new QLabel(this);
  StoreNotice->setObjectName(QStringLiteral("StoreNotice"));
  StoreNotice->setWordWrap(true);
  StoreNotice->setTextFormat(Qt::PlainText);
  StoreNotice->setContentsMargins(6, 4, 6, 4);
  StoreNotice->setFrameShape(QFrame::StyledPanel);
  StoreNotice->hide();
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(StoreNotice);
  column->addWidget(PageControl, 1);
  setCentralWidget(central);

  // One menu object serves both the Edit menu and the list popup.
  ClearPopupMenu = new QMenu(tr("&Clear"), this);
  ClearPopupMenu->setObjectName(QStringLiteral("ClearPopupMenu"));
  ClearPopupMenu->setIcon(ActionIcon(QStringLiteral("edit-clear"), QStyle::SP_DialogResetButton));
  ClearPopupMenu->addActions({EditClearQueueAction, EditClearSuccessAction, EditClearFailAction});

  QMenu* service = menuBar()->addMenu(tr("&Service"));
  service->setObjectName(QStringLiteral("ServiceMenu"));
  service->addActions({ServiceResumeAction, ServiceSuspendAction});
  service->addSeparator();
  service->addActions({ServiceAbortAction, ServiceResubmitAction, ServiceAnswerAction});
  service->addSeparator();
  CreateIfExistsMenu();
  service->addMenu(IfExistsMenu);
  service->addSeparator();
  service->addAction(ServiceHideAction);
  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  edit->setObjectName(QStringLiteral("EditMenu"));
  edit->addActions({EditAddAction, EditDeleteAction});
  edit->addSeparator();
  edit->addMenu(ClearPopupMenu);

  ListPopupMenu = new QMenu(this);
  ListPopupMenu->setObjectName(QStringLiteral("ListPopupMenu"));
  ListPopupMenu->addActions(
      {ServiceAbortAction, ServiceResubmitAction, ServiceAnswerAction, EditDeleteAction});
  ListPopupMenu->addSeparator();
  ListPopupMenu->addMenu(ClearPopupMenu);

  QToolBar* toolBar = addToolBar(tr("Carrier"));
  toolBar->setObjectName(QStringLiteral("ToolBar"));
  toolBar->setAccessibleName(tr("Tool Bar"));
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setIconSize(QSize(22, 22));
  toolBar->addActions({ServiceResumeAction, ServiceSuspendAction});
  toolBar->addSeparator();
  toolBar->addActions({ServiceAbortAction, ServiceResubmitAction, ServiceAnswerAction});
  toolBar->addSeparator();
  toolBar->addActions({EditAddAction, EditDeleteAction});
  toolBar->addSeparator();
  // Its range follows the queue's limits. ReadSettings and SyncLists set the value with signals
  // blocked, so only the user's edits reach SetMaxCarrier.
  MaxCarrierEdit = new QSpinBox(toolBar);
  MaxCarrierEdit->setObjectName(QStringLiteral("MaxCarrierEdit"));
  MaxCarrierEdit->setRange(TCarrierQueue::kMinCarriers, TCarrierQueue::kMaxCarriers);
  MaxCarrierEdit->setToolTip(tr("Max Number of Transfer Threads"));
  MaxCarrierEdit->setStatusTip(tr("Max Number of Transfer Thread"));
  MaxCarrierEdit->setAccessibleName(tr("Max Number of Transfer Thread"));
  toolBar->addWidget(MaxCarrierEdit);
  connect(MaxCarrierEdit, &QSpinBox::valueChanged, this,
          [this](int value) { m_queue->SetMaxCarrier(value); });

  StatusLabel = new TElidedLabel(this);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  // Room for "N items queued, N waiting" beside the totals at the window's usual width.
  statusBar()->addWidget(StatusLabel, 2);
  TotalLabel = new TElidedLabel(this);
  TotalLabel->setObjectName(QStringLiteral("TotalLabel"));
  statusBar()->addWidget(TotalLabel, 3);
  StatusLabel->setAccessibleName(tr("Queue status"));
  TotalLabel->setAccessibleName(tr("Totals"));
}

// Builds the exclusive submenu of target-exists choices. Each entry sets the queue's standing
// answer and is checked while the queue holds that choice. The captions are marked for translation
// with a disambiguating comment, and tr is called at run time with the same text and comment so
// the lookup matches.
void TCarrierForm::CreateIfExistsMenu() {
  IfExistsMenu = new QMenu(tr("When the &Target Exists"), this);
  IfExistsMenu->setObjectName(QStringLiteral("IfExistsMenu"));
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  struct Entry {
    TTargetExistsChoice Choice;
    const char* Name;
    struct {
      const char* Text;
      const char* Comment;  // tells these apart from the Clear menu's "&Fail"
    } Caption;
  };
  static constexpr Entry kEntries[] = {
      {TTargetExistsChoice::Ask, "IfExistsAskAction",
       QT_TRANSLATE_NOOP3("TCarrierForm", "&Ask", "when the target exists")},
      {TTargetExistsChoice::Overwrite, "IfExistsOverwriteAction",
       QT_TRANSLATE_NOOP3("TCarrierForm", "&Overwrite", "when the target exists")},
      {TTargetExistsChoice::OverwriteIfNewer, "IfExistsNewerAction",
       QT_TRANSLATE_NOOP3("TCarrierForm", "Overwrite if &newer", "when the target exists")},
      {TTargetExistsChoice::OverwriteIfSizeDiffers, "IfExistsDifferentAction",
       QT_TRANSLATE_NOOP3("TCarrierForm", "Overwrite if si&ze differs", "when the target exists")},
      {TTargetExistsChoice::Resume, "IfExistsResumeAction",
       QT_TRANSLATE_NOOP3("TCarrierForm", "&Resume", "when the target exists")},
      {TTargetExistsChoice::Rename, "IfExistsRenameAction",
       QT_TRANSLATE_NOOP3("TCarrierForm", "Re&name", "when the target exists")},
      {TTargetExistsChoice::Skip, "IfExistsSkipAction",
       QT_TRANSLATE_NOOP3("TCarrierForm", "&Skip", "when the target exists")},
      {TTargetExistsChoice::Fail, "IfExistsFailAction",
       QT_TRANSLATE_NOOP3("TCarrierForm", "&Fail", "when the target exists")},
  };
  TCarrierQueue& queue = *m_queue;
  for (const Entry& entry : kEntries) {
    const QString text = TargetExistsChoiceText(entry.Choice);
    QAction* action =
        NewAction(this, entry.Name, tr(entry.Caption.Text, entry.Caption.Comment),
                  tr("%1|When the target of a queued file exists: %2").arg(text, text));
    action->setCheckable(true);
    action->setActionGroup(group);
    // The choice is captured by value for both the handler and the check rule.
    const TTargetExistsChoice choice = entry.Choice;
    m_actions->Add(
        action, {}, [&queue, choice] { queue.SetStandingAnswer(choice); },
        [&queue, choice] { return queue.StandingAnswer() == choice; });
    IfExistsMenu->addAction(action);
  }
}

// The question shown is the one for the first selected item, and the answer goes to every selected
// item. Example: with B and C selected, the dialog shows B's question and AnswerItems gets B and
// C. With no selection, the first waiting item is used.
void TCarrierForm::AnswerWaiting() {
  std::vector<const TFTPCarryItem*> items = SelectedItems(WaitingListView, m_waitingModel);
  const auto& waiting = m_queue->Waiting();
  if (items.empty() && !waiting.empty()) items.push_back(waiting.front().Item.get());
  if (items.empty()) return;
  const auto row = std::find_if(waiting.begin(), waiting.end(),
                                [&](const auto& r) { return r.Item.get() == items.front(); });
  // The first selected item may no longer be waiting after SelectedItems synced, so nothing is
  // asked.
  if (row == waiting.end()) return;
  // A copy: the dialog runs an event loop in which the row may go.
  const TTargetExistsQuestion question = row->Question;
  const TTargetExistsAnswer answer = TTargetExistsForm::Ask(this, question);
  m_queue->AnswerItems(items, answer);
}

void TCarrierForm::ReadSettings() {
  // The queue's current values are the defaults when the Carrier key cannot be opened.
  bool resume = m_queue->ResumeService();
  qint32 maxCarrier = m_queue->MaxCarrier();
  RegistryKey key(m_store);
  if (key.OpenKey(RegistryPaths::CarrierKey(), false)) {
    key.ReadBool(QStringLiteral("ResumeService"), resume);
    key.ReadInteger(QStringLiteral("MaxCarrier"), maxCarrier);
    QString word;
    if (key.ReadString(QStringLiteral("IfExists"), word)) {
      // An unknown word keeps Ask.
      m_queue->SetStandingAnswer(
          TargetExistsChoiceFromWord(word).value_or(TTargetExistsChoice::Ask));
    }
    key.CloseKey();
  }
  m_resumeChoice = resume;
  // Items back from the last session wait for the user to start them.
  m_queue->SetResumeService(resume && m_queue->RestoredCount() == 0);
  m_queue->SetMaxCarrier(maxCarrier);  // cut into 1..16
  const QSignalBlocker block(MaxCarrierEdit);
  // Shows the clamped limit, not the stored one, without feeding it back through valueChanged.
  MaxCarrierEdit->setValue(m_queue->MaxCarrier());
}

// Writes the window position only after PlaceWindow has run. It also writes the resume choice, the
// carrier limit and the standing answer. An unopenable key skips the last three.
void TCarrierForm::SaveSettings() {
  // A window that was never placed has no bounds of its own to keep.
  if (m_placed) SaveWindowPosition(this, RegistryPaths::CarrierKey(), m_store);
  RegistryKey key(m_store);
  if (!key.OpenKey(RegistryPaths::CarrierKey(), true)) return;
  // The user's choice, not a hold: the next session must not start suspended because of one.
  key.WriteBool(QStringLiteral("ResumeService"), m_resumeChoice);
  key.WriteInteger(QStringLiteral("MaxCarrier"), m_queue->MaxCarrier());
  key.WriteString(QStringLiteral("IfExists"), TargetExistsChoiceWord(m_queue->StandingAnswer()));
  key.CloseKey();
}

void TCarrierForm::PlaceWindow(TWindowPlacement::TDefaultPlace defaultPlace) {
  // The window takes the stored or default placement. m_placed then allows SaveSettings to write
  // the bounds back.
  TWindowPlacement::Adopt(this, std::move(defaultPlace), RegistryPaths::CarrierKey(), m_store);
  m_placed = true;
}

void TCarrierForm::ApplyGlobalOptions() {
  ApplyOptionsFont(this);
}

// The status text is updated at once, without waiting for the timer that the queue's change report
// may start.
void TCarrierForm::AddItem(std::unique_ptr<TFTPCarryItem> item) {
  m_queue->AddItem(std::move(item));
  StatusLabel->setText(m_queue->StatusText());
}

void TCarrierForm::AddItems(std::vector<std::unique_ptr<TFTPCarryItem>> items) {
  m_queue->AddItems(std::move(items));
  StatusLabel->setText(m_queue->StatusText());
}

void TCarrierForm::RunQueue() {
  m_queue->RunQueue();
}

// showNormal restores a minimized or hidden window. Raising and activating bring it in front.
void TCarrierForm::MakeVisible() {
  if (isMinimized() || !isVisible()) {
    showNormal();
  } else {
    show();
  }
  raise();
  activateWindow();
}

// Suspends the queue but leaves m_resumeChoice alone, so the saved choice is unchanged.
void TCarrierForm::HoldQueue() {
  m_queue->SetResumeService(false);
  SyncLists();
}

// Shuts the queue down within timeoutMs, then syncs so the lists show where the items ended up.
void TCarrierForm::StopCarriers(int timeoutMs) {
  m_queue->Shutdown(timeoutMs);
  SyncLists();
}

void TCarrierForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized()) {
    // Minimizing hides it; the main bar's toggle brings it back. Not inside the state
    // change itself, which the window system is still delivering.
    QTimer::singleShot(0, this, [this] {
      // The state may have changed again before the zero-delay timer fires.
      if (!isMinimized()) return;
      hide();
      // Clears the minimized flag, so the next show brings up a normal window.
      setWindowState(windowState() & ~Qt::WindowMinimized);
    });
  }
}

void TCarrierForm::ListsChanged() {
  // Until the views follow, their rows must not read the queue's rows by number.
  for (TCarrierListModel* model :
       {m_queueModel, m_statusModel, m_successModel, m_failModel, m_waitingModel}) {
    // Stale models must not read queue rows by index until Sync, because the queue's rows may have
    // moved.
    model->MarkStale();
  }
  m_listsChanged = true;
  ScheduleUpdate();
}

void TCarrierForm::RunningRowChanged(const TFTPCarryItem* item) {
  // Each item is kept once, so many progress reports within one interval repaint its row only
  // once.
  if (std::find(m_changedRunning.begin(), m_changedRunning.end(), item) == m_changedRunning.end()) {
    m_changedRunning.push_back(item);
  }
  ScheduleUpdate();
}

// Waits out the rest of the interval since the last update, clamped to 0..kUpdateIntervalMs.
// Example: with an interval of 250 and 100 ms passed, it fires in 150; after 400 ms it fires at
// once. Before the first update the clock is invalid, which counts as a full interval and gives no
// wait.
void TCarrierForm::ScheduleUpdate() {
  if (m_updateTimer->isActive()) return;
  const qint64 since = m_sinceUpdate.isValid() ? m_sinceUpdate.elapsed() : kUpdateIntervalMs;
  m_updateTimer->start(int(std::clamp<qint64>(kUpdateIntervalMs - since, 0, kUpdateIntervalMs)));
}

void TCarrierForm::UpdateViews() {
  // A full sync supersedes the pending row changes. SyncLists clears them and restarts the
  // interval itself.
  if (m_listsChanged) {
    SyncLists();  // repaints the running rows too
    return;
  }
  for (const TFTPCarryItem* item : m_changedRunning) m_statusModel->RunningRowChanged(item);
  m_changedRunning.clear();
  m_sinceUpdate.restart();
  UpdateTotals();
}

void TCarrierForm::AskPassword(const QString& host, const QString& port, const QString& user,
                               TCarrierQueue::PasswordAnswer answer) {
  std::vector<TSiteProperties> sites;
  for (TBookSite& found : SitesWithLogin(m_store, host, port, user)) {
    if (found.Site.PasswordPlace == TPasswordPlace::Keyring && !found.Site.SiteId.isEmpty())
      sites.push_back(std::move(found.Site));
  }
  ReadSitePassword(std::move(sites), 0, host, port, user, std::move(answer));
}

// Reads keyring entries one at a time: each callback either answers or calls this again with the
// next index. Past the last site, the dialog asks instead.
void TCarrierForm::ReadSitePassword(std::vector<TSiteProperties> sites, size_t index,
                                    const QString& host, const QString& port, const QString& user,
                                    TCarrierQueue::PasswordAnswer answer) {
  if (index >= sites.size()) {
    AskPasswordInDialog(host, port, user, std::move(answer));
    return;
  }
  // Created on first use. The destructor deletes it so that no late keyring result calls the
  // queue's answer.
  if (m_passwords == nullptr) m_passwords = new TSitePasswords(this);
  // Copied first because the lambda's capture moves the vector. The order of argument evaluation
  // would otherwise be unspecified.
  const TSiteProperties site = sites[index];
  m_passwords->Read(site, [this, sites = std::move(sites), index, host, port, user,
                           answer](const TSecretResult& result) mutable {
    using TOutcome = TSecretResult::TOutcome;
    // An Ok result with an empty secret is treated like NotFound and moves on to the next site.
    if (result.outcome == TOutcome::Ok && !result.secret.isEmpty()) {
      answer(result.secret);
    } else if (result.outcome == TOutcome::NotFound || result.outcome == TOutcome::Ok ||
               result.outcome == TOutcome::Failed) {
      // Another site of the same login may have one.
      ReadSitePassword(std::move(sites), index + 1, host, port, user, std::move(answer));
    } else {
      // Locked or no keyring: the other entries would answer the same.
      AskPasswordInDialog(host, port, user, std::move(answer));
    }
  });
}

// The dialog opens without blocking and deletes itself when closed. A cancel answers with an empty
// string, and OK answers with the typed text.
void TCarrierForm::AskPasswordInDialog(const QString& host, const QString& port,
                                       const QString& user, TCarrierQueue::PasswordAnswer answer) {
  MakeVisible();
  auto* dialog = new QInputDialog(this);
  dialog->setObjectName(QStringLiteral("QueuePasswordDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(tr("Password"));
  dialog->setLabelText(
      tr("%1@%2:%3 asks for a password. Queued items from the last session have "
         "none, as the queue never stores passwords; this one is kept until the "
         "program ends.")
          .arg(EscapedControls(user), EscapedControls(host), EscapedControls(port)));
  dialog->setTextEchoMode(QLineEdit::Password);
  dialog->setInputMode(QInputDialog::TextInput);
  connect(dialog, &QInputDialog::finished, this, [dialog, answer = std::move(answer)](int result) {
    answer(result == QDialog::Accepted ? dialog->textValue() : QString());
  });
  dialog->open();
}

// Joins the restored-items line and the problem, one per line. The label hides when both are
// empty, so passing an empty problem clears an earlier one.
void TCarrierForm::ShowStoreNotice(const QString& problem) {
  QStringList lines;
  const int restored = m_queue->RestoredCount();
  // Once the user has started the queue the restored items are just queue items.
  if (restored > 0 && !m_queue->ResumeService()) {
    // %Ln picks the plural form for the restored count.
    lines << tr(
        "%Ln unfinished items from the last session are back in the queue. "
        "Start the queue (Service > Resume, Ctrl+Shift+R) to carry them.",
        nullptr, restored);
  }
  if (!problem.isEmpty()) lines << problem;
  StoreNotice->setText(lines.join(QLatin1Char('\n')));
  StoreNotice->setVisible(!lines.isEmpty());
}

void TCarrierForm::UpdateTotals() {
  // The totals update with the queue's state and the window clock's elapsed milliseconds.
  TotalLabel->setText(TCarrierTotals::Text(m_totals.Update(*m_queue, m_clock.elapsed())));
}

// Clears the pending flags, then brings every model level with the queue. It also refreshes the
// Waiting tab count, the status text, the totals and the carrier spin box.
void TCarrierForm::SyncLists() {
  m_listsChanged = false;
  m_changedRunning.clear();
  m_sinceUpdate.restart();
  for (TCarrierListModel* model :
       {m_queueModel, m_statusModel, m_successModel, m_failModel, m_waitingModel}) {
    model->Sync();
  }
  const int waiting = int(m_queue->Waiting().size());
  // Example: 3 waiting items show as "Waiting (3)"; none shows as plain "Waiting".
  PageControl->setTabText(PageControl->indexOf(WaitingListView),
                          waiting == 0 ? tr("Waiting") : tr("Waiting (%1)").arg(waiting));
  StatusLabel->setText(m_queue->StatusText());
  UpdateTotals();
  if (MaxCarrierEdit->value() != m_queue->MaxCarrier()) {
    const QSignalBlocker block(MaxCarrierEdit);  // the queue's limit was set from elsewhere
    MaxCarrierEdit->setValue(m_queue->MaxCarrier());
  }
}

bool TCarrierForm::HasSelection(QTreeView* view) const {
  // A view without a selection model counts as having no selection.
  return view->selectionModel() != nullptr && view->selectionModel()->hasSelection();
}

// On the Queue page, selected retry-pending items take precedence. Otherwise the Status page's
// selection is used, whichever page is shown. With firstOnly, at most one queue item is collected,
// which is enough for the enable rule.
std::vector<const TFTPCarryItem*> TCarrierForm::AbortTargets(bool firstOnly) {
  // On the queue's page: the selected items that wait to be tried again, if any.
  std::vector<const TFTPCarryItem*> items;
  if (PageControl->currentWidget() == QueueListView && HasSelection(QueueListView)) {
    for (const TFTPCarryItem* item : SelectedItems(QueueListView, m_queueModel)) {
      if (!item->RetryPending) continue;
      items.push_back(item);
      if (firstOnly) break;
    }
    if (!items.empty()) return items;
  }
  if (HasSelection(StatusListView)) items = SelectedItems(StatusListView, m_statusModel);
  return items;
}

// Maps the view's selected rows to queue items and skips rows for which the model returns no item.
std::vector<const TFTPCarryItem*> TCarrierForm::SelectedItems(QTreeView* view,
                                                              TCarrierListModel* model) {
  // The rows must be the queue's rows before they are read.
  if (m_listsChanged) SyncLists();
  std::vector<const TFTPCarryItem*> items;
  for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
    if (const TFTPCarryItem* item = model->ItemAt(index.row())) items.push_back(item);
  }
  return items;
}
