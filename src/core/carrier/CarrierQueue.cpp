/*
 * Moves transfer items between five lists: queued (retry-pending items near its front), running
 * (one carrier each), waiting for an answer about an existing target, succeeded (texts only) and
 * failed. RunQueue starts items while the service runs and slots are free. Each carrier's done
 * event returns to CarrierFinished, which sorts the item into a list, parks or frees the carrier
 * and runs the queue again. Carriers are reused per logins through TCarrierPool, and Fits keeps
 * each server's running plus idle connections within MaxCarrier. Every list change goes through
 * ListsChanged, which schedules one store write per event-loop pass and notifies the window.
 */
#include "core/carrier/CarrierQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLocale>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <climits>

#include "core/carrier/QueueStore.h"
#include "core/common/CountText.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/SiteEndpoint.h"

namespace {

// Compares pointers only, so a listed pointer matches just the very item it was taken from.
bool IsListed(const std::vector<const TFTPCarryItem*>& items, const TFTPCarryItem* item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// An item without an operation never counts as canceled.
bool IsCanceled(const TFTPCarryItem& item) {
  return item.Operation && item.Operation->Canceled;
}

QString CanceledText(const TFTPCarryItem& item) {
  return QCoreApplication::translate("TCarrierQueue", "%1%2: canceled")
      .arg(item.DestinationText(), item.FileName);
}

}  // namespace

// The retry timer is single-shot: RunQueue re-arms it for the next due retry each time it finds
// only waiting retries.
TCarrierQueue::TCarrierQueue(CarrierFactory factory, const TGlobalOptions& options, QObject* parent)
    : QObject(parent), m_factory(std::move(factory)), m_options(options) {
  m_retryTimer.setSingleShot(true);
  m_retryTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_retryTimer, &QTimer::timeout, this, &TCarrierQueue::RunQueue);
}

TCarrierQueue::TCarrierQueue(CarrierFactory factory, const TGlobalOptions& options,
                             std::unique_ptr<TQueueStore> store, RegistryStore& sites,
                             QObject* parent)
    : TCarrierQueue(std::move(factory), options, parent) {
  m_store = std::move(store);
  // Runs after m_store is set, because Restore reads nothing without it.
  Restore(sites);
}

TCarrierQueue::~TCarrierQueue() {
  // A change scheduled but not yet written is flushed before the store goes away with this object.
  if (m_savePending) SaveNow();
  // Running carriers are neither aborted nor waited for; they only lose their listener.
  for (RunningRow& row : m_running) {
    if (!row.Carrier) continue;
    row.Carrier->OnDisplay = nullptr;
    row.Carrier->OnCarryDone = nullptr;
    row.Carrier->OnExploreDone = nullptr;
    row.Carrier->OnTransferStatus = nullptr;
    row.Carrier->StopCarrier();
  }
}

QString TCarrierQueue::PasswordFor(const QString& host, const QString& port, const QString& user) {
  // Newlines separate the three parts so that different host, port and user splits cannot produce
  // the same key.
  const QString login = host + QLatin1Char('\n') + port + QLatin1Char('\n') + user;
  if (m_shuttingDown || !OnPasswordNeeded || m_declinedPasswords.count(login) != 0) return {};
  // insert's second is false when the question for this login is already open, so each login is
  // asked once at a time.
  if (m_givenPasswords.count(login) == 0 && m_askedPasswords.insert(login).second) {
    OnPasswordNeeded(host, port, user,
                     [this, login](const QString& password) { PasswordAnswered(login, password); });
  }
  // The carrier waits in its hand-over; other carriers of the same login that ask meanwhile
  // wait here too (nested), and every wait ends with the one answer.
  if (m_askedPasswords.count(login) != 0) {
    QEventLoop loop;
    m_passwordWaits.push_back(&loop);
    loop.exec();
    std::erase(m_passwordWaits, &loop);
  }
  const auto given = m_givenPasswords.find(login);
  return given != m_givenPasswords.end() ? given->second : QString();
}

void TCarrierQueue::PasswordAnswered(const QString& login, const QString& password) {
  // Returns 0 when the question is no longer open, for example a second answer or one already
  // ended by Shutdown.
  if (m_askedPasswords.erase(login) == 0) return;  // ended by the shutdown already
  if (password.isEmpty()) {
    // An empty answer declines the login, so PasswordFor returns empty for it at once until
    // ResubmitItems clears the set.
    m_declinedPasswords.insert(login);
  } else {
    m_givenPasswords[login] = password;
  }
  for (QEventLoop* loop : m_passwordWaits) loop->quit();
}

int TCarrierQueue::KeptForNextStart() const {
  if (!m_store) return 0;
  // Failed and succeeded rows are not counted, only what would still need carrying.
  return int(m_queue.size() + m_waiting.size() + m_running.size());
}

void TCarrierQueue::SetMaxCarrier(int value) {
  m_maxCarrier = std::clamp(value, kMinCarriers, kMaxCarriers);
  // A raised limit starts items at once; a lowered one leaves running carriers alone and only
  // holds back new starts.
  RunQueue();
}

void TCarrierQueue::SetResumeService(bool on) {
  m_resumeService = on;
  // Turning it off stops no running carrier; RunQueue's loop simply starts nothing more.
  if (on) RunQueue();
}

void TCarrierQueue::AddItem(std::unique_ptr<TFTPCarryItem> item) {
  if (!item) return;
  // The shared operation is what cancel and "apply to all" answers act on across items.
  if (!item->Operation) item->Operation = std::make_shared<TCarryOperation>();
  m_queue.push_back(std::move(item));
  ListsChanged();
}

void TCarrierQueue::AddItems(std::vector<std::unique_ptr<TFTPCarryItem>> items) {
  bool added = false;
  for (auto& item : items) {
    if (!item) continue;
    if (!item->Operation) item->Operation = std::make_shared<TCarryOperation>();
    m_queue.push_back(std::move(item));
    added = true;
  }
  // Only null entries: nothing changed, so no notification and no write.
  if (!added) return;
  ListsChanged();
  // On disk before the caller reports them queued: a crash from now on loses none of them.
  if (m_savePending) SaveNow();
}

void TCarrierQueue::RunQueue() {
  if (m_inRunQueue || m_shuttingDown) return;  // a carrier that finishes at once re-enters
  m_inRunQueue = true;
  // Each pass starts one item, moves one to the failed list, or stops; with MaxCarrier 3 and 1
  // running, at most 2 starts happen here.
  while (m_resumeService && m_runningCount < m_maxCarrier && !m_queue.empty()) {
    qint64 soonestMs = 0;
    const auto next = NextStartable(soonestMs);
    if (next == m_queue.end()) {
      // Only items waiting for their retry are left: come back when the first is due.
      m_retryTimer.start(int(std::clamp<qint64>(soonestMs, 1, INT_MAX)));
      break;
    }
    std::unique_ptr<TFTPCarryItem> item = std::move(*next);
    m_queue.erase(next);
    // The item leaves the queue, so it must not count as waiting for a retry any more.
    item->RetryPending = false;
    QString why = IsCanceled(*item) ? CanceledText(*item) : RejectedLoginText(*item);
    if (!why.isEmpty()) {
      m_fail.push_back(FailRow{std::move(item), why});
      ListsChanged();
      continue;
    }
    StartCarrier(std::move(item));
  }
  m_inRunQueue = false;
}

TCarrierConnection TCarrierQueue::Connection() const {
  TCarrierConnection proxy;
  // The limiter is one shared object, so ApplySpeedLimit's later SetRate reaches carriers already
  // running.
  proxy.Proxy = OptionsProxy(m_options);
  proxy.Timeout = m_options.Timeout;
  proxy.VerifyHashes = m_options.VerifyHashes;
  proxy.MaxListingMiB = m_options.MaxListingMiB;
  proxy.SpeedLimit = m_speedLimit;
  return proxy;
}

void TCarrierQueue::ApplySpeedLimit() {
  const qint64 rate =
      qint64(std::clamp(m_options.QueueSpeedLimit, 0, TGlobalOptions::kMaxQueueSpeedLimit)) * 1024;
  if (rate != m_speedLimit->Rate()) m_speedLimit->SetRate(rate);
}

void TCarrierQueue::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_speedLimitTimer) return QObject::timerEvent(event);
  ApplySpeedLimit();
  // The timer stops once no carrier runs; StartCarrier starts it again.
  if (m_runningCount == 0) {
    killTimer(m_speedLimitTimer);
    m_speedLimitTimer = 0;
  }
}

int TCarrierQueue::RunningConnections(const QString& server) const {
  int count = 0;
  // An item whose servers list a server twice counts two connections to it.
  for (const RunningRow& row : m_running) count += int(CarrierServers(*row.Item).count(server));
  return count;
}

bool TCarrierQueue::Fits(const QStringList& servers, bool closeIdle) {
  for (const QString& server : servers) {
    // Example: MaxCarrier 3, 1 running and 1 idle connection, wanted 2: 1+1+2 = 4, so the oldest
    // idle one is closed and 1+0+2 = 3 fits.
    const int wanted = int(servers.count(server));
    while (RunningConnections(server) + m_pool.Connections(server) + wanted > m_maxCarrier) {
      if (!closeIdle || !m_pool.CloseOldest(server)) return false;
    }
  }
  return true;
}

void TCarrierQueue::StartCarrier(std::unique_ptr<TFTPCarryItem> item) {
  ApplySpeedLimit();
  if (m_speedLimitTimer == 0) m_speedLimitTimer = startTimer(500);
  const TCarrierConnection proxy = Connection();
  // A carrier taken from the pool has already left the pool's count; only a new carrier needs room
  // made for it.
  std::unique_ptr<ICarrier> carrier = m_pool.Take(CarrierLoginsOf(*item, proxy));
  if (!carrier) {
    Fits(CarrierServers(*item), true);
    carrier = m_factory();
  }
  ICarrier* raw = carrier.get();
  // The carrier gets the choice that applies now; the item keeps its own.
  TFTPCarryItem settings = *item;
  settings.IfExists = static_cast<quint8>(ChoiceFor(*item));
  raw->Configure(settings, m_options.ASCIIExts(), proxy);
  raw->OnPasswordNeeded = [this](const QString& host, const QString& port, const QString& user) {
    return PasswordFor(host, port, user);
  };
  raw->OnDisplay = [this, raw](const QString& line) {
    // The row is found again on every event because m_running moves rows as others are erased; it
    // is null once the carrier has finished.
    if (RunningRow* row = RowOf(raw)) {
      row->Response = line;
      if (OnLogLine) OnLogLine(row->Item.get(), line);
      if (OnRunningRowChanged) OnRunningRowChanged(row->Item.get());
    }
  };
  raw->OnTransferStatus = [this, raw](qint64 position, qint64 transfered, double elapsed) {
    if (RunningRow* row = RowOf(raw)) {
      row->Status = CarryStatusTexts(raw->CarryFileSize(), position, transfered, elapsed);
      if (OnRunningRowChanged) OnRunningRowChanged(row->Item.get());
    }
  };
  raw->OnCarryDone = [this, raw] { CarrierFinished(raw, false); };
  raw->OnExploreDone = [this, raw] { CarrierFinished(raw, true); };
  item->Carrier = raw;
  // Built before the item is moved into its row.
  const TCarryRequest request = CarryRequestFor(*item);
  m_running.push_back(RunningRow{std::move(item), std::move(carrier), {}, {}});
  ++m_runningCount;
  ListsChanged();
  // Started last: a carrier may finish inside Start, and CarrierFinished must already find its row
  // and count.
  raw->Start(request);
}

TCarrierQueue::RunningRow* TCarrierQueue::RowOf(ICarrier* carrier) {
  for (RunningRow& row : m_running) {
    if (row.Carrier.get() == carrier) return &row;
  }
  return nullptr;
}

void TCarrierQueue::CarrierFinished(ICarrier* carrier, bool explored) {
  const auto it =
      std::find_if(m_running.begin(), m_running.end(),
                   [carrier](const RunningRow& row) { return row.Carrier.get() == carrier; });
  if (it == m_running.end()) return;  // a second done event for the same run
  RunningRow row = std::move(*it);
  m_running.erase(it);
  row.Item->Carrier = nullptr;
  // 0 is success and kCarryNeedsAnswer parks the item; any other value is a failure, and only 1
  // can be retried.
  const int result = carrier->CarryResult();
  // A carry that stopped to ask about its target has not been tried yet.
  if (result != ICarrier::kCarryNeedsAnswer) ++row.Item->Tries;
  const TFTPCarryItem* waiting = nullptr;
  if (result == ICarrier::kCarryNeedsAnswer) {
    waiting = row.Item.get();
    m_waiting.push_back(WaitingRow{std::move(row.Item), carrier->CarryQuestion()});
  } else if (result != 0) {
    const QString rejected = carrier->RejectedLogin();
    // emplace keeps the first error recorded for a login.
    if (!rejected.isEmpty()) m_rejectedLogins.emplace(rejected, carrier->CarryError());
    if (!HoldForRetry(row.Item, *carrier)) {
      QString error = FinalError(*row.Item, carrier->CarryError());
      m_fail.push_back(FailRow{std::move(row.Item), std::move(error)});
    }
  } else {
    // A folder's listing returns new items: accepted ones join the end of the queue, refused ones
    // fail with their refusal.
    if (explored) {
      for (auto& found : carrier->TakeExploredItems()) {
        if (!found) continue;
        // What was found belongs to the folder's operation and follows its own choice.
        found->Operation = row.Item->Operation;
        found->IfExists = row.Item->IfExists;
        found->Source.SiteKey = row.Item->Source.SiteKey;
        found->Destination.SiteKey = row.Item->Destination.SiteKey;
        if (found->Refusal.isEmpty()) {
          m_queue.push_back(std::move(found));
        } else {
          QString why = found->Refusal;
          m_fail.push_back(FailRow{std::move(found), why});
        }
      }
    }
    const TFTPCarryItem& done = *row.Item;
    m_success.push_back(SuccessRow{done.FileName, done.SourceText(), done.DestinationText(),
                                   done.CommandText(), done.SizeText(), done.TypeName,
                                   done.ImageIndex, done.Tries});
    if (OnItemLanded) OnItemLanded(done);
  }
  carrier->OnDisplay = nullptr;
  carrier->OnTransferStatus = nullptr;
  carrier->OnCarryDone = nullptr;
  carrier->OnExploreDone = nullptr;
  --m_runningCount;
  // The waiting item was moved into m_waiting, so it is reached through the saved pointer.
  const TFTPCarryItem& item = waiting != nullptr ? *waiting : *row.Item;
  // Only a carrier that succeeded or stopped to ask is pooled; any other carrier is stopped and
  // freed.
  if ((result == 0 || result == ICarrier::kCarryNeedsAnswer) && carrier->Reusable()) {
    // Logged in and healthy: keep it for the next item with the same logins, as long as
    // its server stays within MaxCarrier connections (MaxCarrier may have been lowered).
    const QStringList servers = CarrierServers(item);
    // Checked without closing idle carriers, so parking never pushes another session out.
    if (Fits(servers, false)) {
      m_pool.Park(std::move(row.Carrier), CarrierLoginsOf(item, Connection()), servers);
    } else {
      m_pool.Close(std::move(row.Carrier));
    }
  } else {
    carrier->StopCarrier();
    // This runs inside the carrier's own event: free it once that event has returned.
    m_retired.push_back(std::move(row.Carrier));
    // One clear frees every carrier retired before the call runs.
    QTimer::singleShot(0, this, [this] { m_retired.clear(); });
  }
  ListsChanged();
  // After ListsChanged, so the handler already sees the row in Waiting.
  if (waiting != nullptr) NeedsAnswer(waiting);
  // Fills the freed slot; when this runs inside RunQueue's own StartCarrier, the guard returns and
  // the outer loop goes on.
  RunQueue();
}

void TCarrierQueue::NeedsAnswer(const TFTPCarryItem* item) {
  // Outside the carrier's event: a handler may ask the user, or answer at once.
  QTimer::singleShot(0, this, [this, item] {
    // The item may have been answered, deleted or canceled before this call runs; its pointer is
    // only compared until it is found.
    const bool stillWaiting =
        std::any_of(m_waiting.begin(), m_waiting.end(),
                    [item](const WaitingRow& r) { return r.Item.get() == item; });
    if (stillWaiting && OnNeedsAnswer) OnNeedsAnswer(item);
  });
}

TTargetExistsChoice TCarrierQueue::ChoiceFor(const TFTPCarryItem& item) const {
  const auto own = static_cast<TTargetExistsChoice>(item.IfExists);
  if (own != TTargetExistsChoice::Ask) return own;
  if (item.ResumeTransfer) return TTargetExistsChoice::Resume;
  if (item.Operation && item.Operation->Remembered) return *item.Operation->Remembered;
  // Example: own Ask, no resume, operation remembered Overwrite gives Overwrite; with nothing
  // remembered, the standing answer, which may itself be Ask.
  return m_standingAnswer;
}

void TCarrierQueue::AnswerItems(const std::vector<const TFTPCarryItem*>& items,
                                const TTargetExistsAnswer& answer) {
  if (answer.Choice == TTargetExistsChoice::Ask) return;
  std::vector<std::unique_ptr<TFTPCarryItem>> answered;
  std::erase_if(m_waiting, [&](WaitingRow& row) {
    if (!answer.ApplyToAll && !IsListed(items, row.Item.get())) return false;
    answered.push_back(std::move(row.Item));
    return true;
  });
  if (answered.empty()) return;
  const bool cancel = answer.Choice == TTargetExistsChoice::Cancel;
  // Walked backwards with push_front so the items reach the queue front in their waiting order: A,
  // B pushes B then A, giving A, B.
  for (auto it = answered.rbegin(); it != answered.rend(); ++it) {
    std::unique_ptr<TFTPCarryItem>& item = *it;
    // Recorded on the operation, so ChoiceFor gives later items of it the same choice.
    if (item->Operation && answer.ApplyToAll) item->Operation->Remembered = answer.Choice;
    if (cancel) {
      if (item->Operation) item->Operation->Canceled = true;
      QString why = CanceledText(*item);
      m_fail.push_back(FailRow{std::move(item), why});
    } else {
      item->IfExists = static_cast<quint8>(answer.Choice);
      m_queue.push_front(std::move(item));
    }
  }
  if (cancel) {
    // The backward walk appended the failed rows reversed; this restores their waiting order
    // before DropCanceled sweeps the rest of those operations.
    std::reverse(m_fail.end() - std::ptrdiff_t(answered.size()), m_fail.end());
    DropCanceled();
  }
  ListsChanged();
  RunQueue();
}

void TCarrierQueue::DropCanceled() {
  for (auto it = m_queue.begin(); it != m_queue.end();) {
    if (!IsCanceled(**it)) {
      ++it;
      continue;
    }
    QString why = CanceledText(**it);
    (*it)->RetryPending = false;
    m_fail.push_back(FailRow{std::move(*it), why});
    it = m_queue.erase(it);
  }
  std::erase_if(m_waiting, [this](WaitingRow& row) {
    if (!IsCanceled(*row.Item)) return false;
    QString why = CanceledText(*row.Item);
    m_fail.push_back(FailRow{std::move(row.Item), why});
    return true;
  });
}

QString TCarrierQueue::RejectedLoginText(const TFTPCarryItem& item) const {
  // An item can have several login keys, one per side it logs in to; any rejected one stops it.
  for (const QString& login : CarrierLoginKeys(item)) {
    const auto found = m_rejectedLogins.find(login);
    if (found == m_rejectedLogins.end()) continue;
    // Each try of a wrong password counts towards a locked account or a banned address.
    return QCoreApplication::translate(
               "TCarrierQueue", "%1%2: not tried: the login was rejected for an earlier item (%3)")
        .arg(item.DestinationText(), item.FileName, found->second);
  }
  return QString();
}

void TCarrierQueue::AbortItems(const std::vector<const TFTPCarryItem*>& items) {
  // Retry-pending items have no carrier, so they are ended here as failed.
  AbortRetries(items);
  std::vector<ICarrier*> carriers;
  for (const RunningRow& row : m_running) {
    if (IsListed(items, row.Item.get())) carriers.push_back(row.Carrier.get());
  }
  // Aborting may finish a carrier at once and change m_running: collect first.
  for (ICarrier* carrier : carriers) {
    // A carrier finished by an earlier abort in this loop is no longer in m_running and is
    // skipped.
    if (RowOf(carrier) != nullptr) carrier->AbortCarry();
  }
}

void TCarrierQueue::ResubmitItems(const std::vector<const TFTPCarryItem*>& failed) {
  // Sent again by hand they go first, in their order: the user wants them now, not after the
  // hundreds of items queued since they failed.
  std::vector<std::unique_ptr<TFTPCarryItem>> again;
  auto it = m_fail.begin();
  while (it != m_fail.end()) {
    if (IsListed(failed, it->Item.get())) {
      // Only this item's logins are cleared; other failed items with them stay failed until
      // resubmitted too.
      for (const QString& login : CarrierLoginKeys(*it->Item)) m_rejectedLogins.erase(login);
      // Sent again by hand, a login left without a password is asked again.
      m_declinedPasswords.clear();
      // Sent again by hand, a canceled item starts an operation of its own.
      if (IsCanceled(*it->Item)) it->Item->Operation = std::make_shared<TCarryOperation>();
      // Sent again by hand, it has all its retries again.
      it->Item->Tries = 0;
      it->Item->RetryPending = false;
      again.push_back(std::move(it->Item));
      it = m_fail.erase(it);
    } else {
      ++it;
    }
  }
  // Inserted as one block, so the items keep the order they had in the failed list.
  m_queue.insert(m_queue.begin(), std::make_move_iterator(again.begin()),
                 std::make_move_iterator(again.end()));
  ListsChanged();
  RunQueue();
}

void TCarrierQueue::DeleteQueuedItems(const std::vector<const TFTPCarryItem*>& queued) {
  std::erase_if(m_queue, [&](const auto& item) { return IsListed(queued, item.get()); });
  // Running and failed items are untouched; queued items waiting for a retry go too.
  std::erase_if(m_waiting, [&](const WaitingRow& row) { return IsListed(queued, row.Item.get()); });
  ListsChanged();
}

void TCarrierQueue::ClearQueue() {
  m_queue.clear();
  m_waiting.clear();
  // Running carriers are left alone; only idle sessions are closed.
  m_pool.CloseAll();
  ListsChanged();
}

void TCarrierQueue::ClearSuccess() {
  m_success.clear();
  ListsChanged();
}

void TCarrierQueue::ClearFail() {
  m_fail.clear();
  ListsChanged();
}

bool TCarrierQueue::Shutdown(int timeoutMs) {
  m_shuttingDown = true;
  // Carriers waiting for a password get none.
  while (!m_askedPasswords.empty()) PasswordAnswered(*m_askedPasswords.begin(), QString());
  std::vector<const TFTPCarryItem*> running;
  // Recorded before the aborts, which move the items out of m_running.
  for (const RunningRow& row : m_running) running.push_back(row.Item.get());
  // Stored first as they are: a crash while waiting still finds them unfinished.
  if (m_store) SaveNow();
  AbortItems(running);
  // The aborted requests unwind on their workers and report through hand-overs to this
  // thread, so it must keep serving events while it waits.
  const QDeadlineTimer deadline(timeoutMs);
  while (m_runningCount > 0 && !deadline.hasExpired()) {
    // At most 10 ms per pass, so the deadline is checked often; a 5000 ms timeout waits up to 5 s.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  m_pool.CloseAll();
  // Only a stored queue has a next start to keep them for.
  if (m_store) KeepInterrupted(running);
  // False means some carriers are still running; they keep their rows and their events.
  return m_runningCount == 0;
}

QString TCarrierQueue::StatusText() const {
  QString text = QCoreApplication::translate("TCarrierQueue", "%Ln items queued", nullptr,
                                             int(m_queue.size()));
  if (!m_waiting.empty())
    text = QCoreApplication::translate("TCarrierQueue", "%1, %2 waiting")
               .arg(text, QLocale().toString(qint64(m_waiting.size())));
  return text;
}

bool TCarrierQueue::HoldForRetry(std::unique_ptr<TFTPCarryItem>& item, const ICarrier& carrier) {
  // Tries was raised before this call: with 2 retries, Tries 1 and 2 retry and Tries 3 fails,
  // three tries in all.
  const int retries = std::clamp(m_options.QueueRetries, 0, TGlobalOptions::kMaxQueueRetries);
  if (m_shuttingDown || carrier.CarryResult() != 1 || !carrier.FailureMayPass() ||
      item->Tries > retries || IsCanceled(*item))
    return false;
  const int pauseMs = m_retryPolicy.PauseBefore(item->Tries);
  item->RetryPending = true;
  item->RetryReason = carrier.CarryError();
  item->RetryAt = QDeadlineTimer(pauseMs, Qt::PreciseTimer);
  if (OnLogLine) {
    // The pause is rounded up to whole seconds: 1500 ms shows as 2 s.
    OnLogLine(item.get(), QStringLiteral("~ %1: trying again in %2 s (retry %3 of %4)")
                              .arg(item->SourcePath())
                              .arg((pauseMs + 999) / 1000)
                              .arg(item->Tries)
                              .arg(retries));
  }
  // Placed before the first item that is not a pending retry, so earlier retries keep their place
  // ahead of it.
  const auto place = std::find_if(m_queue.begin(), m_queue.end(),
                                  [](const auto& queued) { return !queued->RetryPending; });
  m_queue.insert(place, std::move(item));
  return true;
}

std::deque<std::unique_ptr<TFTPCarryItem>>::iterator TCarrierQueue::NextStartable(
    qint64& soonestMs) {
  soonestMs = -1;
  for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
    const TFTPCarryItem& item = **it;
    // The first item that is not pending or whose pause is over wins, whatever lies behind it.
    if (!item.RetryPending || item.RetryAt.hasExpired()) return it;
    const qint64 left = item.RetryAt.remainingTime();
    if (soonestMs < 0 || left < soonestMs) soonestMs = left;
  }
  return m_queue.end();
}

void TCarrierQueue::AbortRetries(const std::vector<const TFTPCarryItem*>& items) {
  bool ended = false;
  for (auto it = m_queue.begin(); it != m_queue.end();) {
    TFTPCarryItem& item = **it;
    // Only pending retries are ended here; other queued items stay queued.
    if (!item.RetryPending || !IsListed(items, &item)) {
      ++it;
      continue;
    }
    item.RetryPending = false;
    QString error = FinalError(item, item.RetryReason,
                               QCoreApplication::translate("TCarrierQueue", "retry aborted"));
    m_fail.push_back(FailRow{std::move(*it), std::move(error)});
    it = m_queue.erase(it);
    ended = true;
  }
  if (ended) ListsChanged();
}

QString TCarrierQueue::FinalError(const TFTPCarryItem& item, const QString& error,
                                  const QString& note) {
  QStringList notes;
  // Example: Tries 3 with the note "retry aborted" gives "error (after 3 tries; retry aborted)";
  // one try with no note returns the error alone.
  if (item.Tries > 1)
    notes << QCoreApplication::translate("TCarrierQueue", "after %1 tries").arg(item.Tries);
  if (!note.isEmpty()) notes << note;
  if (notes.isEmpty()) return error;
  return QCoreApplication::translate("TCarrierQueue", "%1 (%2)")
      .arg(error, notes.join(QCoreApplication::translate("TCarrierQueue", "; ")));
}

void TCarrierQueue::ListsChanged() {
  ScheduleSave();
  if (OnListsChanged) OnListsChanged();
}

void TCarrierQueue::Restore(RegistryStore& sites) {
  if (!m_store) return;
  // A store that cannot be opened leaves the queue empty, and SaveNow later writes nothing.
  if (!m_store->IsOpen() && !m_store->Open()) return;
  TQueueStore::Loaded loaded = m_store->Load(sites);
  m_restoredCount = int(loaded.Queued.size());
  for (auto& item : loaded.Queued) {
    // Restored items start fresh operations, so nothing is remembered or canceled for them.
    item->Operation = std::make_shared<TCarryOperation>();
    m_queue.push_back(std::move(item));
  }
  for (auto& row : loaded.Failed) {
    row.Item->Operation = std::make_shared<TCarryOperation>();
    m_fail.push_back(std::move(row));
  }
  for (auto& row : loaded.Succeeded) m_success.push_back(std::move(row));
  // What comes back waits for the user (or an option) to start the queue.
  if (m_restoredCount > 0) m_resumeService = false;
}

void TCarrierQueue::ScheduleSave() {
  // Once shutting down, aborted items must not be stored as failed (KeepInterrupted saves).
  if (!m_store || m_savePending || m_shuttingDown) return;
  m_savePending = true;
  QTimer::singleShot(0, this, [this] {
    // Checked again because SaveNow may already have written in the meantime.
    if (m_savePending) SaveNow();
  });
}

bool TCarrierQueue::SaveNow() {
  m_savePending = false;
  if (!m_store || !m_store->IsOpen()) return false;
  const bool saved = m_store->Save(*this);
  // OnStoreProblem fires only when a failure follows a success; further failures stay silent until
  // a write succeeds.
  const bool newProblem = !saved && !m_saveFailed;
  m_saveFailed = !saved;
  if (newProblem && OnStoreProblem) OnStoreProblem(m_store->Message());
  return saved;
}

QString TCarrierQueue::StoreMessage() const {
  return m_store ? m_store->Message() : QString();
}

void TCarrierQueue::KeepInterrupted(const std::vector<const TFTPCarryItem*>& interrupted) {
  std::vector<std::unique_ptr<TFTPCarryItem>> back;
  for (const TFTPCarryItem* wanted : interrupted) {
    // Aborted items were failed through CarrierFinished, since HoldForRetry retries nothing while
    // shutting down.
    const auto it = std::find_if(m_fail.begin(), m_fail.end(),
                                 [wanted](const FailRow& row) { return row.Item.get() == wanted; });
    if (it == m_fail.end()) continue;  // it succeeded or waits for an answer
    back.push_back(std::move(it->Item));
    m_fail.erase(it);
  }
  // Pushed from the back so they reach the queue front in their running order.
  for (auto it = back.rbegin(); it != back.rend(); ++it) m_queue.push_front(std::move(*it));
  // Called directly because ListsChanged's save is off while shutting down; SaveNow writes the
  // result itself.
  if (!back.empty() && OnListsChanged) OnListsChanged();
  SaveNow();
}
