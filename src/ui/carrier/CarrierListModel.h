#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <unordered_map>
#include <vector>

class TCarrierQueue;
class TFTPCarryItem;

// One of the carrier window's five lists over the queue's own containers: the rows read the
// queue directly, so nothing is copied per item and 10,000 queued items cost no widgets.
// The queue changes first and the model follows in Sync, which removes the rows that went
// and adds the new ones (at the end, or at the front where answered items go back), so
// selections and the scroll position survive. Until Sync runs (the window calls it at a
// bounded rate) a row still shows its own item where it is in the queue now, or nothing once
// it has gone: never another item, never a freed one. Rows know their items by address: an
// item made after another was freed may take its address, and a row of the freed item shown
// until the next Sync would then show the new one.
class TCarrierListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum class TKind { Queue, Status, Success, Fail, Waiting };
  // The running rows' "Done" column: how far the item got, 0 to 100; none when its size is
  // unknown.
  static constexpr int ProgressRole = Qt::UserRole + 1;
  static constexpr int kDoneColumn = 9;

  TCarrierListModel(const TCarrierQueue& queue, TKind kind, QObject* parent = nullptr);

  TKind Kind() const { return m_kind; }
  static QStringList ColumnTitles(TKind kind);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  void Sync();
  // The queue's lists changed and Sync has not run yet: rows are found by their item.
  void MarkStale() {
    m_liveRows.clear();
    m_liveRowsBuilt = false;
  }
  // The live columns of the running row of `item` changed.
  void RunningRowChanged(const TFTPCarryItem* item);
  // The item of a row; null for success rows (their items are gone) and rows out of range.
  const TFTPCarryItem* ItemAt(int row) const;

 private:
  int LiveCount() const;
  // The queue's item at its place in the queue's list now.
  const TFTPCarryItem* LiveItem(int liveRow) const;
  const void* LiveKey(int liveRow) const;
  // Where the item of a row is in the queue's list now; -1 when it has gone.
  int LiveRow(int row) const;
  // What identifies each row of the queue's list now: its item, or its place for success rows.
  std::vector<const void*> LiveKeys() const;
  QString Text(int row, int column) const;

  const TCarrierQueue& m_queue;
  TKind m_kind;
  QStringList m_titles;
  std::vector<const void*> m_keys;                          // the rows as the views know them
  mutable std::unordered_map<const void*, int> m_liveRows;  // key to place, built when needed
  mutable bool m_liveRowsBuilt = false;                     // since the queue last changed
};
