#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "core/sync/SyncPlan.h"
#include "ui/sync/SyncWalk.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class TSyncCommit;
class TSyncPreviewModel;
class TThreadedFTPClient;

// The two folders a synchronization ties together and the login of the server side.
struct TSyncSides {
  QString LocalFolder;
  QString RemoteFolder;  // absolute
  // The connection to copy the login from (read once, when the dialog is made); the dialog
  // opens its own with it, so the window that owns this client stays free while the dialog
  // lists and works.
  const TThreadedFTPClient* Login = nullptr;
  int ServerOffsetMinutes = 0;  // the site's time offset of the server's clock
  // A server folder (ending in "/") changed by a step of the dialog.
  std::function<void(const QString& folder)> RemoteFolderChanged;
};

// "Synchronize": compares a local folder tree with a server's, previews every action with a
// check box, and carries out the checked ones (folders and deletions at once, transfers
// through the queue). Compare only lists; nothing is deleted unless checked and confirmed.
class TSynchronizeForm : public QDialog {
  Q_OBJECT

 public:
  TSynchronizeForm(const TSyncSides& sides, QWidget* parent = nullptr);
  ~TSynchronizeForm() override;

  // The rule the choices make.
  TSyncRule Rule() const;

  QLineEdit* LocalFolderEdit;
  QPushButton* BrowseButton;
  QLineEdit* RemoteFolderEdit;
  QComboBox* DirectionBox;
  QComboBox* CriterionBox;
  QCheckBox* OnlyNewerCheck;
  QCheckBox* DeleteExtraCheck;
  QLineEdit* IncludeEdit;
  QLineEdit* ExcludeEdit;
  QPushButton* CompareButton;
  QLabel* StatusLabel;
  QTreeView* PreviewView;
  QLabel* SummaryLabel;
  QPushButton* SynchronizeButton;
  QPushButton* CloseButton;
  TSyncPreviewModel* Preview;

  bool Comparing() const { return m_walk->Running(); }
  bool Working() const;

 public Q_SLOTS:
  void Compare();
  void Synchronize();
  void reject() override;

 Q_SIGNALS:
  // The checked actions are handed over (the dialog closes after it).
  void Synchronized(int queued);

 private:
  void BuildLayout();
  void ChoicesChanged();
  void UpdateButtons();
  void WalkProgress(int folders, int files);
  void WalkFinished(TSyncWalk::TEnd end, const QString& error);
  void CommitFinished(bool canceled);
  void BrowseLocal();
  // The folders as typed, checked; false (with the reason in the status line) when unusable.
  bool ReadFolders(QString& local, QString& remote);

  TSyncSides m_sides;
  // Declared before the client: the client is destroyed first (it waits for its worker, which
  // may still fill the walk's listing).
  std::unique_ptr<TSyncWalk> m_walk;
  std::unique_ptr<TSyncCommit> m_commit;
  std::unique_ptr<TThreadedFTPClient> m_client;
  QString m_localRoot;   // of the preview shown
  QString m_remoteRoot;  // of the preview shown
};
