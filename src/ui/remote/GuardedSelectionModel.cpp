/*
 * Routes each selection change through a caller-given predicate that can veto it. A refused change
 * leaves the current index and the selection as they were.
 */
#include "ui/remote/GuardedSelectionModel.h"

TGuardedSelectionModel::TGuardedSelectionModel(QAbstractItemModel* model,
                                               std::function<bool()> refuse, QObject* parent)
    : QItemSelectionModel(model, parent), m_refuse(std::move(refuse)) {}

void TGuardedSelectionModel::setCurrentIndex(const QModelIndex& index,
                                             QItemSelectionModel::SelectionFlags command) {
  // Re-setting the index that is already current is never refused; only a move to another index
  // asks the predicate.
  if (index != currentIndex() && m_refuse()) return;
  QItemSelectionModel::setCurrentIndex(index, command);
}

void TGuardedSelectionModel::select(const QModelIndex& index,
                                    QItemSelectionModel::SelectionFlags command) {
  if (m_refuse()) return;
  QItemSelectionModel::select(index, command);
}

void TGuardedSelectionModel::select(const QItemSelection& selection,
                                    QItemSelectionModel::SelectionFlags command) {
  if (m_refuse()) return;
  QItemSelectionModel::select(selection, command);
}
