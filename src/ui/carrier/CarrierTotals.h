#pragma once

#include <QString>
#include <QtGlobal>
#include <deque>
#include <unordered_map>
#include <utility>

class TCarrierQueue;
class TFTPCarryItem;

// The queue as a whole, for the carrier window's total line: items and bytes done and in all,
// and the overall rate and time left from the bytes done over the last seconds. Sizes a
// server did not give count as done bytes of running items only as far as they got.
class TCarrierTotals {
 public:
  struct Figures {
    int ItemsDone = 0;    // succeeded
    int ItemsFailed = 0;  // failed, and counted in ItemsAll
    int ItemsAll = 0;     // every item of the lists
    qint64 BytesDone = 0;
    qint64 BytesAll = 0;
    qint64 Rate = 0;          // bytes a second over the last seconds; 0 when nothing runs
    qint64 SecondsLeft = -1;  // -1 when unknown
  };

  // Counts the queue now. `msecs` reads a steady clock (the caller's); the rate follows it.
  Figures Update(const TCarrierQueue& queue, qint64 msecs);
  static QString Text(const Figures& figures);
  // "1,234,567 bytes (1.18 MB)" for a tool tip; empty below zero.
  static QString SizeTip(qint64 bytes);

 private:
  // Bytes carried since the window opened: it never goes down, whether items succeed, fail
  // or lists are cleared.
  qint64 Carried(const TCarrierQueue& queue);

  static constexpr qint64 kRateWindowMs = 5000;
  std::deque<std::pair<qint64, qint64>> m_samples;  // time, bytes carried
  std::size_t m_successSeen = 0;
  qint64 m_finished = 0;  // by succeeded items, and by running ones that ended otherwise
  std::unordered_map<const TFTPCarryItem*, qint64> m_positions;  // of the running items
};
