#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/client/FTPClientProperties.h"
#include "core/ftp/FTPListItem.h"
#include "core/sync/SyncEntry.h"
#include "ui/widgets/CompareMarks.h"

class QTimer;
class QWidget;
class TExactTimeProbe;

// What the pairing needs of an explorer window, the local one or a remote one. Folders are
// given as their names from the root ("/" is the empty list).
class TPairedExplorer {
 public:
  enum class TFolderKnown { Yes, No, Unknown };

  virtual ~TPairedExplorer() = default;
  virtual bool IsLocalSide() const = 0;
  virtual QWidget* PairWindow() = 0;
  // The folder the file list shows; false when it shows none (not logged in, no file system).
  virtual bool ShownFolder(QStringList& names) const = 0;
  // Reads the entries of the folder shown, unfiltered, into its argument; false when they are
  // not known. It holds copies only, so it may run on another thread; none: nothing is known.
  // `clockOffset`: the minutes to add to a server's listed clock times instead of the site's
  // (told from an exact time); none: the site's.
  using TEntriesReader = std::function<bool(std::vector<TSyncEntry>& entries)>;
  virtual TEntriesReader FolderEntries(std::optional<int> clockOffset) const = 0;
  // Where the exact times of the folder shown can be asked (a remote explorer's listed folder).
  struct TTimeSource {
    const TFTPClientProperties* Login = nullptr;  // copied at once
    QString Folder;                               // a path ending in "/"
    int SiteOffset = 0;                           // the site's clock offset; 0: none set
    std::optional<TFTPListItem> ClockSample;      // the listed file that can tell the clock
  };
  virtual bool TimeSource(TTimeSource& source) const {
    Q_UNUSED(source);
    return false;
  }
  // The marks to draw in the file list, or none; the list draws them from now on.
  virtual void ShowMarks(const TCompareMarks* marks) = 0;
  // The toggles' state and the legend (with its note).
  virtual void ShowPairing(bool compare, bool syncBrowse, const QString& note) = 0;
  // Whether the window can go to another folder now.
  virtual bool PairIdle() const = 0;
  virtual TFolderKnown HasFolder(const QStringList& names) const = 0;
  // Starts going to the folder; false when it cannot start.
  virtual bool GoToFolder(const QStringList& names) = 0;
  // Makes the folder the way the window's New Folder does, then goes there.
  virtual void MakeFolderAndEnter(const QStringList& names) = 0;
  // A short note in the window's status line.
  virtual void PairNote(const QString& text) = 0;
};

// Pairs the local explorer with one remote explorer for Compare and Synchronized Browsing.
// Turning either on in a second remote explorer moves the pairing there; a window that goes
// (Unregister) ends it. Compare marks both lists and recomputes whenever either folder's
// contents change; while it is on, the exact times the remote listing leaves open are asked
// in the background (TExactTimeProbe) and the marks recomputed with them. Synchronized browsing
// ties both folders as they are when it is turned on; a move on one side below its tie point is
// followed on the other (the last one wins while the other window is busy), a move above it ends
// the tie.
class TExplorerPairing : public QObject {
  Q_OBJECT

 public:
  static constexpr int kRetryMs = 150;  // looks again for the other window to be idle

  TExplorerPairing(TPairedExplorer* local, QObject* parent = nullptr);
  ~TExplorerPairing() override;

  // The remote explorer the local explorer pairs with when its own toggle is used: the most
  // recently activated one.
  std::function<TPairedExplorer*()> CurrentRemote;

  TPairedExplorer* Remote() const { return m_remote; }
  bool Comparing() const { return m_compare; }
  bool SyncBrowsing() const { return m_syncBrowse; }
  // A comparison runs in the background or is about to; the marks shown are the last one's.
  bool CompareRunning() const { return m_running || m_comparePending; }
  // Exact times asked of the server and not yet answered.
  int TimesWaiting() const;
  const TCompareMarks& Marks() const { return m_marks; }
  // Whether `side` is the local explorer or the paired remote one.
  bool IsPaired(const TPairedExplorer* side) const;

  // The toggles of either window.
  void SetCompare(TPairedExplorer* from, bool on);
  void SetSyncBrowse(TPairedExplorer* from, bool on);
  // `side` shows another folder.
  void FolderShown(TPairedExplorer* side);
  // The contents of the folder `side` shows changed (listing, refresh, a transfer landed).
  void ContentsChanged(TPairedExplorer* side);
  // A window goes: a pairing with it ends.
  void Unregister(TPairedExplorer* side);
  // Ends synchronized browsing with a note in both windows.
  void LeaveSyncBrowse(const QString& note);

 private:
  // Pairs `from` (a remote explorer, or the local one with the current remote); false when
  // there is no remote explorer to pair with.
  bool PairWith(TPairedExplorer* from);
  void Unpair();
  void ScheduleCompare();
  // Reads both folders and compares them on a worker thread (a large folder's reading and
  // sorting would stall the windows); one at a time, a change meanwhile runs it once more.
  void Compare();
  void Compared(quint64 generation, const std::shared_ptr<struct TCompareJob>& job);
  // A comparison running now is forgotten: its result is dropped when it comes.
  void Forget();
  // The marks go at once (they belong to the folder shown before).
  void DropMarks();
  // The probe of exact times for the remote side, made on the first comparison it can serve.
  TExactTimeProbe* Probe(const TPairedExplorer::TTimeSource& source);
  void DropProbe();
  void Tie();
  void Follow(TPairedExplorer* side);
  void TryPending();
  void AskMissing(TPairedExplorer* side, const QStringList& names);
  void ShowState();
  TPairedExplorer* Other(const TPairedExplorer* side) const;

  TPairedExplorer* m_local;
  TPairedExplorer* m_remote = nullptr;
  bool m_compare = false;
  bool m_syncBrowse = false;
  TCompareMarks m_marks;
  bool m_comparePending = false;
  bool m_running = false;
  bool m_rerun = false;
  quint64 m_generation = 0;            // a result of an older one is dropped
  TExactTimeProbe* m_probe = nullptr;  // a child, while Compare is on with this remote side
  QStringList m_localTie;
  QStringList m_remoteTie;
  // The folder a side is to follow to, the last move's; none: nothing waits.
  TPairedExplorer* m_pendingSide = nullptr;
  QStringList m_pendingFolder;
  QTimer* m_retry;
  bool m_asking = false;
};
