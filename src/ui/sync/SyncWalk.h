#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

#include "core/sync/SyncPlan.h"
#include "ui/sync/SyncRow.h"

class TFTPListItems;
class TThreadedFTPClient;

// Compares a local folder tree with a remote one, folder pair by folder pair: the local side
// from the disk (links are not followed), the remote side through `client`, one listing at a
// time, with MDTM where a listed time is too coarse to tell which side is newer. Only lists and
// asks; nothing is changed on either side. Folders deeper than kMaxDepth below
// the top are not compared (they show as conflicts).
class TSyncWalk : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxDepth = 64;
  // Files whose listed time is too coarse to decide get their exact time by MDTM, at most this
  // many per walk (the rest stay undecided, as the listing left them).
  static constexpr int kMaxTimeQueries = 500;

  // `client` is the walk's to drive (its connect and listing events). The client goes first
  // when both are destroyed: its end waits for the worker, which may still fill the walk's
  // listing.
  TSyncWalk(TThreadedFTPClient& client, QObject* parent = nullptr);
  ~TSyncWalk() override;

  // Starts a walk of `localRoot` (absolute) against `remoteRoot` (absolute, ending in "/").
  void Start(const QString& localRoot, const QString& remoteRoot, const TSyncRule& rule,
             int serverOffsetMinutes);
  // Stops at once: the listing in progress is aborted, Finished(Canceled) follows.
  void Cancel();
  bool Running() const { return m_running; }

  // The actions found, in path order (valid after Finished(Done)).
  std::vector<TSyncRow> TakeRows();
  // Folder pairs compared and the files they hold (each name once).
  int Folders() const { return m_folders; }
  int Files() const { return m_files; }

  enum class TEnd { Done, Failed, Canceled };

 Q_SIGNALS:
  void Progress(int folders, int files);
  void Finished(TSyncWalk::TEnd end, const QString& error);

 private:
  struct TPair {
    QString Folder;  // relative, "" at the top
    bool Local = true;
    bool Remote = true;
    int Depth = 0;
  };

  void Begin();
  void Next();
  void ConnectDone();
  void ListingDone();
  void QueueTimeQueries();
  void NextTimeQuery();
  void TimeQueryDone();
  void PlanPair(const TPair& pair, const std::vector<TSyncEntry>& remote);
  std::vector<TSyncEntry> LocalEntries(const TPair& pair, QString& error);
  void End(TEnd end, const QString& error);
  QString RemotePath(const QString& folder) const;

  TThreadedFTPClient& m_client;
  std::unique_ptr<TFTPListItems> m_listing;
  QString m_localRoot;
  QString m_remoteRoot;
  TSyncRule m_rule;
  int m_offset = 0;
  std::deque<TPair> m_pairs;
  TPair m_current;
  std::vector<TSyncRow> m_rows;
  std::vector<TSyncEntry> m_remote;  // of the current pair
  std::deque<size_t> m_timeQueries;  // its entries waiting for MDTM
  int m_timeQueriesLeft = 0;
  QStringList m_replies;  // the client's lines during the running request
  bool m_running = false;
  bool m_waiting = false;       // a request of this walk is in progress on the client
  bool m_startPending = false;  // a new walk waits for the canceled one's request to end
  int m_folders = 0;
  int m_files = 0;
};
