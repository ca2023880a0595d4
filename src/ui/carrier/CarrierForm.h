#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <memory>
#include <vector>

#include "core/carrier/CarrierQueue.h"
#include "core/carrier/QueueStore.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SiteProperties.h"
#include "ui/carrier/CarrierListModel.h"
#include "ui/carrier/CarrierTotals.h"
#include "ui/carrier/LandedFolders.h"
#include "ui/widgets/WindowPlacement.h"

class QAction;
class QLabel;
class QMenu;
class QSpinBox;
class QTabWidget;
class QTimer;
class QTreeView;
class TActionList;
class TElidedLabel;
class TSitePasswords;

// The transfer queue's window: five lists (queued, running, succeeded, failed, and the items
// waiting for an answer because their target exists) over the queue it owns, with the
// commands that suspend, resume, abort, resubmit, answer and edit them, and the standing
// answer for existing targets. One
// exists for the whole program (CarrierWindow()); closing or minimizing it only hides it.
// The explorers hand it items with AddItem, then call RunQueue.
class TCarrierForm : public QMainWindow {
  Q_OBJECT

 public:
  // `factory` makes the carriers; empty makes threaded FTP carriers. With `queueStore` the
  // queue is kept there across runs (passwords come from the site book in `store`); without
  // it the queue lives as long as the window.
  explicit TCarrierForm(RegistryStore& store = RegistryStore::Current(), QWidget* parent = nullptr,
                        TCarrierQueue::CarrierFactory factory = {},
                        std::unique_ptr<TQueueStore> queueStore = {});
  ~TCarrierForm() override;

  // The default place (the work area's right edge, below the main bar), then the saved one,
  // fitted into the screen it lands on.
  void PlaceWindow(TWindowPlacement::TDefaultPlace defaultPlace);
  void ApplyGlobalOptions();

  // Takes the item over and queues it; starts nothing.
  void AddItem(std::unique_ptr<TFTPCarryItem> item);
  // Many at once, in their order (a selection, a drop, a paste): one list update, one write.
  void AddItems(std::vector<std::unique_ptr<TFTPCarryItem>> items);
  void RunQueue();
  // Shows the window, or brings it forward when it is shown already.
  void MakeVisible();
  // For the end of the program: aborts the running carriers, waits for them (bounded), then
  // quits the idle pooled sessions. Nothing starts after it.
  void StopCarriers(int timeoutMs = 5000);
  // Starts no new item until the user resumes the queue; the user's own Resume/Suspend choice,
  // which the next start follows, stays as it is.
  void HoldQueue();

  TCarrierQueue& Queue() { return *m_queue; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void CreateActions();
  void CreateLayout();
  QTreeView* MakeListView(const char* name, TCarrierListModel* model);
  void ReadSettings();
  void SaveSettings();
  void ListsChanged();
  void RunningRowChanged(const TFTPCarryItem* item);
  // Starts the update timer unless it runs: at once when the last update is older than
  // kUpdateIntervalMs, else when that much time has passed since it.
  void ScheduleUpdate();
  // What the timer does: the lists when they changed, else the progress of the running rows.
  void UpdateViews();
  // Brings the lists and the status bar in line with the queue now.
  void SyncLists();
  void UpdateTotals();
  // Asks, without blocking, the password a server wants for queued items that have none.
  // A site of the book with that login may keep the password in the keyring: it is read
  // from there first, and the user is asked only when none of them gives it.
  void AskPassword(const QString& host, const QString& port, const QString& user,
                   TCarrierQueue::PasswordAnswer answer);
  // Reads the keyring entries of `sites` from `index` on; the dialog when none answers.
  void ReadSitePassword(std::vector<TSiteProperties> sites, size_t index, const QString& host,
                        const QString& port, const QString& user,
                        TCarrierQueue::PasswordAnswer answer);
  void AskPasswordInDialog(const QString& host, const QString& port, const QString& user,
                           TCarrierQueue::PasswordAnswer answer);
  // The line above the lists about the stored queue: items it gave back, or a problem with it.
  void ShowStoreNotice(const QString& problem = QString());
  std::vector<const TFTPCarryItem*> SelectedItems(QTreeView* view, TCarrierListModel* model);
  // What Abort acts on: on the queue's page the selected items waiting for a retry, when there
  // are any, else the selected running items; `firstOnly` stops at the first retrying one
  // (for the enable rule).
  std::vector<const TFTPCarryItem*> AbortTargets(bool firstOnly);
  // Asks about the selected waiting items (the first waiting one when none is selected) and
  // hands the answer to the queue.
  void AnswerWaiting();
  void CreateIfExistsMenu();
  bool HasSelection(QTreeView* view) const;

  RegistryStore& m_store;
  std::unique_ptr<TCarrierQueue> m_queue;
  TSitePasswords* m_passwords = nullptr;  // made at the first keyring read
  bool m_placed = false;
  bool m_resumeChoice = true;  // what the user last chose with Resume and Suspend
  // The views follow the queue at most this often: a run of small files changes the lists
  // hundreds of times a second, and each pass relayouts and repaints them.
  static constexpr int kUpdateIntervalMs = 150;
  QTimer* m_updateTimer = nullptr;
  QElapsedTimer m_sinceUpdate;
  bool m_listsChanged = false;
  std::vector<const TFTPCarryItem*> m_changedRunning;  // at most MaxCarrier
  TCarrierTotals m_totals;
  TLandedFolders* m_landed = nullptr;  // tells the explorers where items landed
  QElapsedTimer m_clock;               // the totals' rate follows it

  TActionList* m_actions = nullptr;
  QAction* ServiceResumeAction = nullptr;
  QAction* ServiceSuspendAction = nullptr;
  QAction* ServiceAbortAction = nullptr;
  QAction* ServiceResubmitAction = nullptr;
  QAction* ServiceHideAction = nullptr;
  QAction* ServiceAnswerAction = nullptr;
  QAction* EditAddAction = nullptr;
  QAction* EditDeleteAction = nullptr;
  QAction* EditClearQueueAction = nullptr;
  QAction* EditClearSuccessAction = nullptr;
  QAction* EditClearFailAction = nullptr;

  TCarrierListModel* m_queueModel = nullptr;
  TCarrierListModel* m_statusModel = nullptr;
  TCarrierListModel* m_successModel = nullptr;
  TCarrierListModel* m_failModel = nullptr;
  TCarrierListModel* m_waitingModel = nullptr;
  QTabWidget* PageControl = nullptr;
  QTreeView* QueueListView = nullptr;
  QTreeView* StatusListView = nullptr;
  QTreeView* SuccessListView = nullptr;
  QTreeView* FailListView = nullptr;
  QTreeView* WaitingListView = nullptr;
  QMenu* IfExistsMenu = nullptr;
  QSpinBox* MaxCarrierEdit = nullptr;
  QMenu* ClearPopupMenu = nullptr;
  QMenu* ListPopupMenu = nullptr;
  TElidedLabel* StatusLabel = nullptr;
  TElidedLabel* TotalLabel = nullptr;
  QLabel* StoreNotice = nullptr;
};
