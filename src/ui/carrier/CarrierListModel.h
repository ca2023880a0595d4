#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class TCarrierQueue;
class TFTPCarryItem;

// One of the carrier window's five lists over the queue's own containers: the rows read the
// queue directly, so nothing is copied per item and 10,000 queued items cost no widgets.
// The queue changes first and the model follows in Sync, which removes the rows that went
// and adds the new ones (at the end, or at the front where answered items go back), so
// selections and the scroll position survive. Until Sync runs
// the rows read whatever the queue holds now (never a freed item).
class TCarrierListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum class TKind { Queue, Status, Success, Fail, Waiting };

  TCarrierListModel(const TCarrierQueue& queue, TKind kind, QObject* parent = nullptr);

  TKind Kind() const { return m_kind; }
  static QStringList ColumnTitles(TKind kind);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  void Sync();
  // The live columns of the running row of `item` changed.
  void RunningRowChanged(const TFTPCarryItem* item);
  // The item of a row; null for success rows (their items are gone) and rows out of range.
  const TFTPCarryItem* ItemAt(int row) const;

 private:
  int LiveCount() const;
  // What identifies each row of the queue's list now: its item, or its place for success rows.
  std::vector<const void*> LiveKeys() const;
  QString Text(int row, int column) const;

  const TCarrierQueue& m_queue;
  TKind m_kind;
  QStringList m_titles;
  std::vector<const void*> m_keys;  // the rows as the views know them
};
