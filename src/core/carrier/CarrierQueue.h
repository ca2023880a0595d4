#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/carrier/Carrier.h"
#include "core/carrier/CarrierPool.h"
#include "core/carrier/CarryStatusTexts.h"
#include "core/carrier/FTPCarryItem.h"
#include "core/carrier/RetryPolicy.h"

class QEventLoop;
class TGlobalOptions;
class RegistryStore;
class TQueueStore;

// The transfer queue without its window: queued, running, succeeded and failed items, and
// up to MaxCarrier carriers started in queue order while the service runs. Everything runs on
// the thread that owns the queue; carriers report back through their events on that thread.
// A carrier that succeeded and is still logged in waits in the pool for the next item with
// the same logins; no server ever has more than MaxCarrier connections, running and idle.
// An item whose target exists while its choice is Ask is not carried: it waits, neither
// queued nor failed, until AnswerItems gives it an answer; the other items go on meanwhile.
// A login a server rejected for good (a wrong password) is not sent again: the later items
// with it fail without connecting, until they are resubmitted by hand.
// A failure that may pass (a time-out, a cut connection, 421, 425) is tried again, up to the
// options' QueueRetries times, after a growing pause: meanwhile the item waits at the front of
// the queue, where it was, and the items behind it go on.
class TCarrierQueue : public QObject {
 public:
  static constexpr int kMinCarriers = 1;
  static constexpr int kMaxCarriers = 16;

  using CarrierFactory = std::function<std::unique_ptr<ICarrier>()>;

  struct RunningRow {
    std::unique_ptr<TFTPCarryItem> Item;
    std::unique_ptr<ICarrier> Carrier;
    TCarryStatusTexts Status;
    QString Response;  // the carrier's latest log line
  };
  // A success row keeps only texts; its item is gone.
  struct SuccessRow {
    QString FileName, Source, Destination, Command, Size, TypeName;
    int ImageIndex = -1;
    int Tries = 1;  // carries it took
  };
  struct FailRow {
    std::unique_ptr<TFTPCarryItem> Item;
    QString ErrorMessage;
  };
  // An item whose target exists, with what to ask about it.
  struct WaitingRow {
    std::unique_ptr<TFTPCarryItem> Item;
    TTargetExistsQuestion Question;
  };

  TCarrierQueue(CarrierFactory factory, const TGlobalOptions& options, QObject* parent = nullptr);
  // A queue kept in `store` (opened here when it is not yet): it starts with the stored items,
  // passwords taken from the site book entries in `sites`, and writes every change back.
  // When unfinished items came back, ResumeService is off until the user starts the queue.
  TCarrierQueue(CarrierFactory factory, const TGlobalOptions& options,
                std::unique_ptr<TQueueStore> store, RegistryStore& sites,
                QObject* parent = nullptr);
  ~TCarrierQueue() override;

  int MaxCarrier() const { return m_maxCarrier; }
  void SetMaxCarrier(int value);  // clamped to 1..16, then RunQueue
  bool ResumeService() const { return m_resumeService; }
  void SetResumeService(bool on);  // on runs the queue
  int RunningCount() const { return m_runningCount; }
  // How long a logged-in carrier waits for the next item before it is closed (30 s).
  int IdleTimeout() const { return m_pool.IdleTimeout(); }
  void SetIdleTimeout(int ms) { m_pool.SetIdleTimeout(ms); }
  int IdleCount() const { return m_pool.IdleCount(); }

  // Takes the item over and appends it; starts nothing. An item without an operation starts
  // one of its own.
  void AddItem(std::unique_ptr<TFTPCarryItem> item);
  // The same for many items at once (a folder's selection, a drop, a paste), in their order:
  // one change of the lists, and a stored queue has written them all (one transaction) when
  // it returns.
  void AddItems(std::vector<std::unique_ptr<TFTPCarryItem>> items);
  void RunQueue();

  // Aborts the listed running items, and ends the listed items waiting for a retry.
  void AbortItems(const std::vector<const TFTPCarryItem*>& items);
  // Puts failed items back at the front of the queue, in their order; their logins may be
  // tried again.
  void ResubmitItems(const std::vector<const TFTPCarryItem*>& failed);
  // Deletes the listed items among the queued and the waiting ones.
  void DeleteQueuedItems(const std::vector<const TFTPCarryItem*>& queued);
  void ClearQueue();  // the queued and the waiting items; also closes the idle carriers
  void ClearSuccess();
  void ClearFail();

  // For the end of the program: starts nothing more, aborts the running carriers and waits
  // up to `timeoutMs` for their done events (serving this thread's events meanwhile), then
  // quits the idle pooled sessions; a stored queue keeps the aborted items queued as
  // incomplete for the next start. False when a carrier had not finished in time.
  bool Shutdown(int timeoutMs);
  bool ShuttingDown() const { return m_shuttingDown; }

  // The stored queue. Changes are written once per pass of the event loop (items added in a
  // loop share one transaction); SaveNow writes them at once. False without a store or when
  // the write failed (StoreMessage says why).
  bool SaveNow();
  // The items a quit now would leave for the next start: queued, waiting and running ones,
  // when the queue is stored; 0 when it is not.
  int KeptForNextStart() const;
  // The unfinished items the store gave back at construction (for the window's notice).
  int RestoredCount() const { return m_restoredCount; }
  // What went wrong with the store (a file set aside, a failed write); empty when nothing did.
  QString StoreMessage() const;
  // Called when a write to the store fails after the previous one succeeded.
  std::function<void(const QString& message)> OnStoreProblem;

  const std::deque<std::unique_ptr<TFTPCarryItem>>& Queue() const { return m_queue; }
  const std::vector<RunningRow>& Running() const { return m_running; }
  const std::vector<SuccessRow>& Success() const { return m_success; }
  const std::vector<FailRow>& Fail() const { return m_fail; }
  const std::vector<WaitingRow>& Waiting() const { return m_waiting; }
  QString StatusText() const;  // "2 items queued", and ", 1 waiting" when any wait

  // Sets the listed waiting items' IfExists from the answer and puts them back at the front
  // of the queue, in their order; with ApplyToAll every waiting item gets the answer, and so
  // do the later items of their operations. Cancel ends them (and their operations' queued
  // and waiting items) as failed, "canceled". An Ask answer changes nothing.
  void AnswerItems(const std::vector<const TFTPCarryItem*>& items,
                   const TTargetExistsAnswer& answer);
  // The answer for items whose own choice is Ask (Ask: they wait for one).
  TTargetExistsChoice StandingAnswer() const { return m_standingAnswer; }
  void SetStandingAnswer(TTargetExistsChoice choice) { m_standingAnswer = choice; }
  // The choice a carrier is given for the item: its own, else Resume for an item that asks
  // for resumes, else its operation's "apply to all" answer, else the standing answer.
  TTargetExistsChoice ChoiceFor(const TFTPCarryItem& item) const;

  // The speed limit all carriers share, from the options' QueueSpeedLimit (KiB/s): read when
  // an item starts and twice a second while carriers run, so a change reaches them at once.
  const std::shared_ptr<TRateLimiter>& SpeedLimit() const { return m_speedLimit; }

  // The pauses before retries; how many retries the options tell (QueueRetries).
  const TRetryPolicy& RetryPolicy() const { return m_retryPolicy; }
  void SetRetryPolicy(TRetryPolicy policy) { m_retryPolicy = std::move(policy); }

  // Change notifications for whoever shows the lists.
  std::function<void()> OnListsChanged;
  std::function<void(const TFTPCarryItem* item)> OnRunningRowChanged;
  // Every line a carrier logs for the item it runs.
  std::function<void(const TFTPCarryItem* item, const QString& line)> OnLogLine;
  // An item joined the waiting ones (called after the row is added, from the event loop,
  // never inside a carrier's event; the item may be answered at once).
  std::function<void(const TFTPCarryItem* item)> OnNeedsAnswer;
  // A server asks the password of a login whose items have none (restored from the stored
  // queue): the handler asks without blocking and calls `answer` once (empty: none given).
  // Asked once per login while carriers of it wait; the answer is kept in memory for the
  // later items, never stored; a login left without one is not asked again until items are
  // resubmitted.
  using PasswordAnswer = std::function<void(const QString& password)>;
  std::function<void(const QString& host, const QString& port, const QString& user,
                     PasswordAnswer answer)>
      OnPasswordNeeded;
  // An item was carried (a file arrived, a folder was made): its destination changed.
  std::function<void(const TFTPCarryItem& item)> OnItemLanded;

 private:
  void StartCarrier(std::unique_ptr<TFTPCarryItem> item);
  void CarrierFinished(ICarrier* carrier, bool explored);
  TCarrierConnection Connection() const;
  void ApplySpeedLimit();
  void timerEvent(QTimerEvent* event) override;  // the speed limit's look at the options
  // Connections the running carriers hold to `server`.
  int RunningConnections(const QString& server) const;
  // Whether `servers` more connections fit under MaxCarrier; with `closeIdle`, idle carriers
  // of those servers are closed, oldest first, to make room.
  bool Fits(const QStringList& servers, bool closeIdle);
  RunningRow* RowOf(ICarrier* carrier);
  void ListsChanged();
  void NeedsAnswer(const TFTPCarryItem* item);
  // Moves the queued and waiting items of canceled operations to the failed list.
  void DropCanceled();
  // Why the item is not carried: one of its logins was rejected for an earlier item.
  QString RejectedLoginText(const TFTPCarryItem& item) const;

  // ---- Retries
  // After a failed carry: puts the item back in the queue, behind the items waiting for their
  // own retry and ahead of all others, due after its pause. False when the failure is final
  // or the item has had its retries.
  bool HoldForRetry(std::unique_ptr<TFTPCarryItem>& item, const ICarrier& carrier);
  // The first queued item that may start now, or end() when every one waits for its retry
  // (`soonestMs` then tells when the first is due).
  std::deque<std::unique_ptr<TFTPCarryItem>>::iterator NextStartable(qint64& soonestMs);
  // Ends the listed items that wait for a retry, as failed.
  void AbortRetries(const std::vector<const TFTPCarryItem*>& items);
  // A final failure's text, with the tries it took when there were more than one.
  static QString FinalError(const TFTPCarryItem& item, const QString& error,
                            const QString& note = QString());
  // The stored queue's side: load at construction, write after changes.
  void Restore(RegistryStore& sites);
  void ScheduleSave();
  // At shutdown of a stored queue: the items that were running when it began go back to the
  // front of the queue as incomplete, not failed, for the next start.
  void KeepInterrupted(const std::vector<const TFTPCarryItem*>& interrupted);

  CarrierFactory m_factory;
  const TGlobalOptions& m_options;
  int m_maxCarrier = 3;
  bool m_resumeService = true;
  int m_runningCount = 0;
  bool m_inRunQueue = false;
  bool m_shuttingDown = false;
  std::deque<std::unique_ptr<TFTPCarryItem>> m_queue;
  std::vector<RunningRow> m_running;
  std::vector<SuccessRow> m_success;
  std::vector<FailRow> m_fail;
  std::vector<WaitingRow> m_waiting;
  TTargetExistsChoice m_standingAnswer = TTargetExistsChoice::Ask;
  // Logins (CarrierLoginKey) servers rejected, with the error of the item that found out.
  std::map<QString, QString> m_rejectedLogins;
  // Passwords the user gave for logins without one (host, port, user), and logins asked
  // without an answer.
  std::map<QString, QString> m_givenPasswords;
  std::set<QString> m_declinedPasswords;
  std::set<QString> m_askedPasswords;  // questions open now
  std::vector<QEventLoop*> m_passwordWaits;
  QString PasswordFor(const QString& host, const QString& port, const QString& user);
  void PasswordAnswered(const QString& login, const QString& password);
  std::vector<std::unique_ptr<ICarrier>> m_retired;  // done, freed after their event returns
  TCarrierPool m_pool;
  TRetryPolicy m_retryPolicy;
  QTimer m_retryTimer;  // runs the queue when the first waiting retry is due
  std::unique_ptr<TQueueStore> m_store;
  bool m_savePending = false;
  bool m_saveFailed = false;
  int m_restoredCount = 0;
  std::shared_ptr<TRateLimiter> m_speedLimit = std::make_shared<TRateLimiter>();
  int m_speedLimitTimer = 0;
};
