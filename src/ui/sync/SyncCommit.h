#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "ui/sync/SyncRow.h"

class TFTPCarryItem;
class TThreadedFTPClient;

// Carries out the checked actions of a preview. Folders to create come first (here directly,
// on the server through `client`), then the deletions (local ones to the user's trash, those
// on the server through the client's delete request); the uploads and downloads go to the
// transfer queue last, as items that overwrite their target and keep the source's time.
// Deletions touch only names the source does not hold, so they never meet a queued item.
class TSyncCommit : public QObject {
  Q_OBJECT

 public:
  // `client` is connected to the server (its make-folder and delete events are the commit's
  // while it runs) and names the login the queued items use.
  TSyncCommit(TThreadedFTPClient& client, QString localRoot, QString remoteRoot,
              QObject* parent = nullptr);

  void Start(const std::vector<TSyncRow>& rows);
  void Cancel();
  bool Running() const { return m_running; }
  // What failed, one line each; empty when all went through.
  const QStringList& Errors() const { return m_errors; }
  int Queued() const { return m_queued; }

  // A server folder (ending in "/") or a local one changed by a step: the windows that show it
  // list it again.
  std::function<void(const QString& folder)> RemoteFolderChanged;
  std::function<void(const QString& folder)> LocalFolderChanged;

  // The queue items of the checked transfers below folders that exist (for the dialog's
  // queueing and its tests).
  std::vector<std::unique_ptr<TFTPCarryItem>> Items() const;

 Q_SIGNALS:
  void Finished(bool canceled);

 private:
  struct TRemoteStep {
    bool Make = false;  // make `Folder`, else delete `Names` in `Folder`
    QString Folder;     // relative
    std::vector<const TSyncRow*> Rows;
  };

  void LocalSteps();
  void PlanRemoteSteps();
  void NextRemote();
  void RemoteDone();
  void QueueTransfers();
  bool UnderFailed(const QString& folder) const;
  QString LocalPath(const QString& relative) const;
  QString RemoteFolder(const QString& relative) const;  // ends in "/"

  TThreadedFTPClient& m_client;
  QString m_localRoot;
  QString m_remoteRoot;
  std::vector<TSyncRow> m_rows;
  std::vector<TRemoteStep> m_steps;
  size_t m_step = 0;
  QSet<QString> m_failedFolders;  // relative folders that could not be made
  QStringList m_errors;
  bool m_running = false;
  bool m_canceled = false;
  int m_queued = 0;
};
