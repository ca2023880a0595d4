#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

// Stands in for the file list while the shown folder is gone from the disk: says so and
// offers the nearest folder above it that still exists. Nothing moves until the user asks.
class TLocalFolderGonePanel : public QFrame {
  Q_OBJECT

 public:
  explicit TLocalFolderGonePanel(QWidget* parent = nullptr);

  void ShowFor(const QString& path);
  QString Parent() const { return m_parent; }
  QLabel* Message() const { return m_message; }
  QPushButton* GoButton() const { return m_go; }

  // The nearest existing folder above `path`; "/" at the last.
  static QString NearestExistingParent(const QString& path);

 Q_SIGNALS:
  void GoTo(const QString& path);

 private:
  QLabel* m_message = nullptr;
  QPushButton* m_go = nullptr;
  QString m_parent;
};
