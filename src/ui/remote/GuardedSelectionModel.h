#pragma once

#include <QItemSelectionModel>
#include <functional>

// A selection model that refuses every change the user or code asks for while `Refuse` says
// so (the client is busy, a node is being deleted); the view keeps its selection.
class TGuardedSelectionModel : public QItemSelectionModel {
  Q_OBJECT

 public:
  TGuardedSelectionModel(QAbstractItemModel* model, std::function<bool()> refuse,
                         QObject* parent = nullptr);

  void setCurrentIndex(const QModelIndex& index,
                       QItemSelectionModel::SelectionFlags command) override;
  void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
  void select(const QItemSelection& selection,
              QItemSelectionModel::SelectionFlags command) override;

 private:
  std::function<bool()> m_refuse;
};
