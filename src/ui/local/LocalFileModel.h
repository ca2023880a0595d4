#pragma once

#include <QFileSystemModel>
#include <functional>

#include "ui/local/LocalFileOperations.h"

class TCompareMarks;

// The file list's model: Qt's file-system model, except that files and folders dropped on it
// are copied or moved whole (folders with everything in them) and never overwrite a name
// that is taken.
class TLocalFileModel : public QFileSystemModel {
  Q_OBJECT

 public:
  explicit TLocalFileModel(QObject* parent = nullptr);

  // Makes the progress report of one drop's copy or move; empty: none.
  std::function<TLocalFileOperations::TProgress(bool move)> ProgressFor;

  // The compare marks of the folder `folder`'s rows (kCompareMarkRole, tool tip, background),
  // or none.
  void SetCompareMarks(const TCompareMarks* marks, const QString& folder) {
    m_marks = marks;
    m_marksFolder = folder;
  }

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 Q_SIGNALS:
  // Items that could not be copied or moved, one line each.
  void DropFailed(const QStringList& errors);

 private:
  const TCompareMarks* m_marks = nullptr;
  QString m_marksFolder;
};
