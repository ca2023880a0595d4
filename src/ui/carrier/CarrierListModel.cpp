#include "ui/carrier/CarrierListModel.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "core/carrier/CarrierQueue.h"
#include "core/common/ControlChars.h"
#include "ui/carrier/CarrierTotals.h"
#include "ui/widgets/ShellImageList.h"

namespace {

enum TCommonColumn { colFileName, colSource, colDestination, colCommand, colSize, colType };

}  // namespace

TCarrierListModel::TCarrierListModel(const TCarrierQueue& queue, TKind kind, QObject* parent)
    : QAbstractTableModel(parent), m_queue(queue), m_kind(kind), m_titles(ColumnTitles(kind)) {
  m_keys = LiveKeys();
}

QStringList TCarrierListModel::ColumnTitles(TKind kind) {
  QStringList titles{tr("File Name"), tr("Source"), tr("Destination"),
                     tr("Command"),   tr("Size"),   tr("Type")};
  switch (kind) {
    case TKind::Queue:
      titles << tr("Transfer Type") << tr("Resuming");
      break;
    case TKind::Status:
      titles << tr("Position") << tr("Transfer Rate") << tr("Time Left") << tr("Done")
             << tr("Response");
      break;
    case TKind::Success:
      break;
    case TKind::Fail:
      titles << tr("Error Message");
      break;
    case TKind::Waiting:
      titles << tr("Existing Target") << tr("Status");
      break;
  }
  return titles;
}

int TCarrierListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_keys.size());
}

int TCarrierListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant TCarrierListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size()) return {};
  if (role == Qt::DisplayRole) return m_titles.at(section);
  return {};
}

int TCarrierListModel::LiveCount() const {
  switch (m_kind) {
    case TKind::Queue:
      return int(m_queue.Queue().size());
    case TKind::Status:
      return int(m_queue.Running().size());
    case TKind::Success:
      return int(m_queue.Success().size());
    case TKind::Fail:
      return int(m_queue.Fail().size());
    case TKind::Waiting:
      return int(m_queue.Waiting().size());
  }
  return 0;
}

const TFTPCarryItem* TCarrierListModel::LiveItem(int liveRow) const {
  if (liveRow < 0 || liveRow >= LiveCount()) return nullptr;
  const auto row = std::size_t(liveRow);
  switch (m_kind) {
    case TKind::Queue:
      return m_queue.Queue()[row].get();
    case TKind::Status:
      return m_queue.Running()[row].Item.get();
    case TKind::Success:
      return nullptr;
    case TKind::Fail:
      return m_queue.Fail()[row].Item.get();
    case TKind::Waiting:
      return m_queue.Waiting()[row].Item.get();
  }
  return nullptr;
}

const void* TCarrierListModel::LiveKey(int liveRow) const {
  // Success rows only ever grow at the end or go all at once: their place identifies them.
  return m_kind == TKind::Success ? reinterpret_cast<const void*>(quintptr(liveRow) + 1)
                                  : static_cast<const void*>(LiveItem(liveRow));
}

int TCarrierListModel::LiveRow(int row) const {
  if (row < 0 || row >= int(m_keys.size())) return -1;
  const int count = LiveCount();
  const void* key = m_keys[std::size_t(row)];
  if (row < count && LiveKey(row) == key) return row;
  if (m_kind == TKind::Success) return -1;
  // Rows moved since the last Sync: one pass over the queue's list finds them all, once per
  // change of the queue (rows of items that went are looked up many times while painted).
  auto found = m_liveRows.find(key);
  const bool current =
      found != m_liveRows.end() && found->second < count && LiveKey(found->second) == key;
  if (!current && !m_liveRowsBuilt) {
    m_liveRows.clear();
    for (int live = 0; live < count; ++live) m_liveRows.emplace(LiveKey(live), live);
    m_liveRowsBuilt = true;
    found = m_liveRows.find(key);
    if (found == m_liveRows.end() || found->second >= count) return -1;
    return found->second;
  }
  return current ? found->second : -1;
}

const TFTPCarryItem* TCarrierListModel::ItemAt(int row) const {
  return LiveItem(LiveRow(row));
}

std::vector<const void*> TCarrierListModel::LiveKeys() const {
  const int count = LiveCount();
  std::vector<const void*> keys;
  keys.reserve(std::size_t(count));
  for (int row = 0; row < count; ++row) keys.push_back(LiveKey(row));
  return keys;
}

QString TCarrierListModel::Text(int row, int column) const {
  if (m_kind == TKind::Success) {
    const TCarrierQueue::SuccessRow& done = m_queue.Success()[std::size_t(row)];
    const QString texts[] = {done.FileName, done.Source, done.Destination,
                             done.Command,  done.Size,   done.TypeName};
    return column < int(std::size(texts)) ? texts[column] : QString();
  }
  const TFTPCarryItem& item = *LiveItem(row);
  switch (column) {
    case colFileName:
      return item.FileName;
    case colSource:
      return item.SourceText();
    case colDestination:
      return item.DestinationText();
    case colCommand:
      return item.CommandText();
    case colSize:
      return item.SizeText();
    case colType:
      return item.TypeName;
    default:
      break;
  }
  const int extra = column - colType - 1;
  switch (m_kind) {
    case TKind::Queue:
      return extra == 0 ? item.TransferTypeText() : item.ResumeText();
    case TKind::Status: {
      const TCarrierQueue::RunningRow& running = m_queue.Running()[std::size_t(row)];
      const QString texts[] = {running.Status.Position, running.Status.TransferRate,
                               running.Status.TimeLeft, running.Status.Done, running.Response};
      return extra < int(std::size(texts)) ? texts[extra] : QString();
    }
    case TKind::Fail:
      return m_queue.Fail()[std::size_t(row)].ErrorMessage;
    case TKind::Waiting:
      return extra == 0 ? m_queue.Waiting()[std::size_t(row)].Question.Target
                        : tr("Needs an answer");
    case TKind::Success:
      break;
  }
  return {};
}

QVariant TCarrierListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= m_titles.size()) return {};
  const int row = LiveRow(index.row());
  if (row < 0) return {};
  const int column = index.column();
  switch (role) {
    // Names, paths and replies come from servers and local disks: control characters show as
    // escapes.
    case Qt::DisplayRole:
      return EscapedControls(Text(row, column));
    case Qt::ToolTipRole: {
      // The size also in KB, MB or GB, readable at a glance.
      const QString text = Text(row, column);
      bool number = false;
      const qint64 size = column == colSize ? text.toLongLong(&number) : -1;
      return number ? TCarrierTotals::SizeTip(size) : EscapedControls(text);
    }
    case ProgressRole: {
      if (m_kind != TKind::Status || column != kDoneColumn) return {};
      const TCarrierQueue::RunningRow& running = m_queue.Running()[std::size_t(row)];
      const qint64 size = running.Item->FileSize;
      if (size <= 0) return {};
      const qint64 position = std::clamp<qint64>(running.Status.Position.toLongLong(), 0, size);
      return int(position * 100 / size);
    }
    case Qt::DecorationRole: {
      if (column != colFileName) return {};
      const TFTPCarryItem* item = LiveItem(row);
      const int image = item != nullptr            ? item->ImageIndex
                        : m_kind == TKind::Success ? m_queue.Success()[std::size_t(row)].ImageIndex
                                                   : -1;
      if (image < 0) return {};
      return ShellImages().Icon(image);
    }
    case Qt::TextAlignmentRole: {
      // Sizes and the progress figures line up on the right, as numbers do.
      const bool numeric =
          column == colSize || (m_kind == TKind::Status && column > colType && column < 10);
      return numeric ? int(Qt::AlignRight | Qt::AlignVCenter)
                     : int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
      return {};
  }
}

void TCarrierListModel::Sync() {
  MarkStale();
  const std::vector<const void*> now = LiveKeys();
  // Answered items go back to the front of the queue: rows the views do not know yet at the
  // start of the list are inserted there, so the rows after them keep their selection.
  if (m_kind != TKind::Success && !m_keys.empty()) {
    const std::unordered_set<const void*> known(m_keys.begin(), m_keys.end());
    std::size_t lead = 0;
    while (lead < now.size() && known.count(now[lead]) == 0) ++lead;
    if (lead > 0 && lead < now.size()) {
      beginInsertRows({}, 0, int(lead) - 1);
      m_keys.insert(m_keys.begin(), now.begin(), now.begin() + std::ptrdiff_t(lead));
      endInsertRows();
    }
  }
  // The queue keeps the order of what stays and appends what is new, so one pass pairs the
  // rows with the list: a row that does not meet the next item of the list has gone. Should
  // the order ever differ, a row goes and comes back at the end: the rows still end up as
  // the list is.
  std::vector<std::pair<int, int>> gone;  // runs of rows, first and last
  std::size_t next = 0;
  for (std::size_t row = 0; row < m_keys.size(); ++row) {
    if (next < now.size() && m_keys[row] == now[next]) {
      ++next;
    } else if (!gone.empty() && gone.back().second == int(row) - 1) {
      gone.back().second = int(row);
    } else {
      gone.emplace_back(int(row), int(row));
    }
  }
  // From the end, so the rows before keep their numbers.
  for (auto run = gone.rbegin(); run != gone.rend(); ++run) {
    beginRemoveRows({}, run->first, run->second);
    m_keys.erase(m_keys.begin() + run->first, m_keys.begin() + run->second + 1);
    endRemoveRows();
  }
  if (now.size() > m_keys.size()) {
    beginInsertRows({}, int(m_keys.size()), int(now.size()) - 1);
    m_keys = now;
    endInsertRows();
  }
  if (m_kind == TKind::Status && !m_keys.empty()) {
    // At most MaxCarrier rows: cheaper to repaint them than to track which ones moved.
    Q_EMIT dataChanged(index(0, 0), index(int(m_keys.size()) - 1, columnCount() - 1));
  }
}

void TCarrierListModel::RunningRowChanged(const TFTPCarryItem* item) {
  if (m_kind != TKind::Status) return;
  const auto it = std::find(m_keys.begin(), m_keys.end(), static_cast<const void*>(item));
  if (it == m_keys.end()) return;  // not shown yet: the next Sync shows it whole
  const int row = int(it - m_keys.begin());
  Q_EMIT dataChanged(index(row, colType + 1), index(row, columnCount() - 1));
}
