#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "ui/sync/SyncRow.h"

// The preview of a synchronization: one row per action with a check box, the action and its
// reason in words, and the sizes. Conflicts cannot be checked; deletions show a trash icon.
class TSyncPreviewModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { colPath, colAction, colReason, colSize, colCount };

  explicit TSyncPreviewModel(QObject* parent = nullptr);

  void SetRows(std::vector<TSyncRow> rows);
  void Clear();
  const std::vector<TSyncRow>& Rows() const { return m_rows; }

  // "Upload", "Delete on the server", "Conflict: cannot tell which is newer".
  static QString ActionText(const TSyncRow& row);
  static QString ReasonText(const TSyncRow& row);
  // "12 uploads (3.4 MB), 2 deletions" of the checked rows; "Nothing to do" when none.
  QString SummaryText() const;
  int CheckedDeletions() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 Q_SIGNALS:
  void CheckedChanged();

 private:
  std::vector<TSyncRow> m_rows;
};
