/*
 * Sums the queue's lists into the figures of the window's totals line, and renders those figures
 * and single sizes as text. Update counts items and bytes. It also keeps a short history of (time,
 * bytes carried) samples, from which it derives a rate and the seconds left. Carried keeps the
 * bytes carried so far across calls by remembering how many success rows it has counted and where
 * each running item stood. Both depend on being called with the same queue and times from one
 * clock.
 */
#include "ui/carrier/CarrierTotals.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

#include "core/carrier/CarrierQueue.h"
#include "core/common/CountText.h"

namespace {

// Text that fails to parse, zero, or a negative value all count as 0 bytes.
qint64 Number(const QString& text) {
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  return ok && value > 0 ? value : 0;
}

QString Size(qint64 bytes) {
  return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

}  // namespace

TCarrierTotals::Figures TCarrierTotals::Update(const TCarrierQueue& queue, qint64 msecs) {
  Figures f;
  const auto pending = [&f](const TFTPCarryItem& item) {
    ++f.ItemsAll;
    f.BytesAll += std::max<qint64>(0, item.FileSize);
  };
  for (const auto& item : queue.Queue()) pending(*item);
  for (const auto& row : queue.Waiting()) pending(*row.Item);
  for (const auto& row : queue.Running()) {
    const qint64 position = Number(row.Status.Position);
    ++f.ItemsAll;
    f.BytesDone += position;
    // A running item whose size is unknown or already passed counts as far as it got. For example,
    // size -1 at position 500 adds 500.
    f.BytesAll += std::max(row.Item->FileSize, position);
  }
  for (const auto& row : queue.Success()) {
    const qint64 size = Number(row.Size);
    ++f.ItemsAll;
    ++f.ItemsDone;
    f.BytesDone += size;
    f.BytesAll += size;
  }
  // Failed items count toward the item total only, not toward done items or bytes.
  f.ItemsFailed = int(queue.Fail().size());
  f.ItemsAll += f.ItemsFailed;

  const qint64 carried = Carried(queue);
  if (queue.Running().empty()) {
    m_samples.clear();  // the next run measures its own rate
    return f;
  }
  m_samples.emplace_back(msecs, carried);
  // Keep one sample older than the window, so the rate spans all of it.
  while (m_samples.size() > 2 && msecs - m_samples[1].first >= kRateWindowMs) {
    m_samples.pop_front();
  }
  const auto& [since, bytesThen] = m_samples.front();
  // For example, 3,000,000 bytes more over 1,500 ms gives 2,000,000 bytes per second.
  if (msecs > since) f.Rate = (carried - bytesThen) * 1000 / (msecs - since);
  if (f.Rate > 0)
    f.SecondsLeft = (std::max<qint64>(0, f.BytesAll - f.BytesDone) + f.Rate - 1) / f.Rate;
  return f;
}

qint64 TCarrierTotals::Carried(const TCarrierQueue& queue) {
  const auto& success = queue.Success();
  // A shorter success list means it was cleared. Counting restarts at its start, and m_finished
  // keeps what was already added.
  if (success.size() < m_successSeen) m_successSeen = 0;  // cleared
  for (; m_successSeen < success.size(); ++m_successSeen) {
    m_finished += Number(success[m_successSeen].Size);
  }
  std::unordered_map<const TFTPCarryItem*, qint64> positions;
  qint64 running = 0;
  for (const auto& row : queue.Running()) {
    const qint64 position = Number(row.Status.Position);
    positions.emplace(row.Item.get(), position);
    running += position;
  }
  // Entries of items still running are dropped, so what remains are items that stopped running
  // since the last call.
  std::erase_if(m_positions, [&](const auto& entry) { return positions.count(entry.first) > 0; });
  if (!m_positions.empty()) {
    // Items that stopped running: a succeeded one is counted by its success row; the bytes a
    // failed, waiting or requeued one had carried stay carried. Only the address is compared.
    const auto ended = [this](const TFTPCarryItem* item) {
      const auto found = m_positions.find(item);
      if (found == m_positions.end()) return;
      m_finished += found->second;
      m_positions.erase(found);
    };
    for (const auto& row : queue.Fail()) ended(row.Item.get());
    for (const auto& row : queue.Waiting()) ended(row.Item.get());
    for (const auto& item : queue.Queue()) {
      // Stops scanning a long queue once every stopped item has been found.
      if (m_positions.empty()) break;
      ended(item.get());
    }
  }
  m_positions = std::move(positions);
  return m_finished + running;
}

QString TCarrierTotals::Text(const Figures& f) {
  const QLocale locale;
  QString text = QCoreApplication::translate("TCarrierTotals", "Total: %1 / %2 items done", nullptr,
                                             PluralCount(f.ItemsAll))
                     .arg(locale.toString(f.ItemsDone), locale.toString(f.ItemsAll));
  if (f.ItemsFailed > 0)
    text = QCoreApplication::translate("TCarrierTotals", "%1, %2 failed")
               .arg(text, locale.toString(f.ItemsFailed));
  text = QCoreApplication::translate("TCarrierTotals", "%1, %2 / %3")
             .arg(text, Size(f.BytesDone), Size(f.BytesAll));
  if (f.Rate > 0)
    text = QCoreApplication::translate("TCarrierTotals", "%1, %2/s").arg(text, Size(f.Rate));
  if (f.SecondsLeft >= 0)
    text = QCoreApplication::translate("TCarrierTotals", "%1, %2 left")
               .arg(text, TimeLeftText(f.SecondsLeft));
  return text;
}

QString TCarrierTotals::SizeTip(qint64 bytes) {
  if (bytes < 0) return {};
  return QStringLiteral("%1 (%2)").arg(ByteCountText(bytes), Size(bytes));
}
