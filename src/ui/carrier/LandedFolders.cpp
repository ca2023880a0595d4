/*
 * Turns single landing notices into one announcement per folder and batch. Landed records the
 * item's folder with a start time and arms a single-shot 300 ms timer. Check then scans the
 * queued, running and waiting items once. It announces through OnFolderChanged each pending folder
 * that no item still targets, or that has waited over kLongBatchMs. It re-arms the timer while any
 * folder stays pending.
 */
#include "ui/carrier/LandedFolders.h"

#include <set>

#include "core/carrier/CarrierQueue.h"
#include "core/carrier/FTPCarryItem.h"

TLandedFolders::TLandedFolders(const TCarrierQueue& queue, QObject* parent)
    : QObject(parent), m_queue(queue) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(kCheckMs);
  connect(&m_timer, &QTimer::timeout, this, [this] { Check(); });
}

// For downloads Host, Port and User stay empty, so the folder counts as local. The trailing "/"
// makes "a/b" and "a/b/" one key.
TLandedFolders::TFolder TLandedFolders::DestinationOf(const TFTPCarryItem& item) {
  TFolder folder;
  if (item.Direction != carryDownload) {
    folder.Host = item.Destination.Host;
    folder.Port = item.Destination.Port;
    folder.User = item.Destination.User;
  }
  folder.Path = item.DestPath;
  if (!folder.Path.endsWith(QLatin1Char('/'))) folder.Path += QLatin1Char('/');
  return folder;
}

void TLandedFolders::Landed(const TFTPCarryItem& item) {
  const TFolder folder = DestinationOf(item);
  // Only the first unannounced landing starts the clock, so a steady stream into one folder is
  // still announced once kLongBatchMs have passed.
  if (m_pending.find(folder) == m_pending.end()) m_pending[folder].start();
  if (!m_timer.isActive()) m_timer.start();
}

void TLandedFolders::Check() {
  // Where the queue still carries to; one pass over it for all the folders.
  std::set<TFolder> busy;
  const auto note = [this, &busy](const TFTPCarryItem& item) {
    TFolder folder = DestinationOf(item);
    if (m_pending.count(folder) != 0) busy.insert(std::move(folder));
  };
  for (const auto& item : m_queue.Queue()) note(*item);
  for (const auto& row : m_queue.Running()) note(*row.Item);
  for (const auto& row : m_queue.Waiting()) note(*row.Item);

  std::vector<TFolder> ready;
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    if (busy.count(it->first) == 0 || it->second.hasExpired(kLongBatchMs)) {
      ready.push_back(it->first);
      it = m_pending.erase(it);
    } else {
      ++it;
    }
  }
  // The timer is re-armed before the callbacks run, and announced folders are already erased, so a
  // landing reported from a callback starts a new batch.
  if (!m_pending.empty()) m_timer.start();
  for (const TFolder& folder : ready) {
    if (OnFolderChanged) OnFolderChanged(folder);
  }
}
