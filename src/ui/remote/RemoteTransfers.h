#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TFTPCarryItem;
class TFTPListItem;
class TFileListModel;
class TFileListView;
class TFolderTreeNode;
class TRemoteStatusBar;
struct TRemoteEditFile;
class TThreadedFTPClient;

// Transfers between a remote explorer's server and the local disk: Download (into the local
// explorer's folder), Download to (a chosen folder), Download in Queue (items for the carrier
// window), and Open, Print and Online Edit of one file through a temporary download. Holds the
// enable rules of these commands, the sounds of finished batches and the progress panels.
// Works on the window through TWindow; one request at a time, like the window's other
// commands: every command that posts a request is disabled while the client is busy.
class TRemoteTransfers : public QObject {
  Q_OBJECT

 public:
  // What the transfers need of their window.
  struct TWindow {
    QWidget* Window = nullptr;  // parent of the dialogs
    TThreadedFTPClient* Client = nullptr;
    TFileListModel* Files = nullptr;
    TFileListView* FileList = nullptr;
    TRemoteStatusBar* StatusBar = nullptr;
    std::function<TFolderTreeNode*()> SelectedNode;
    std::function<bool(TFolderTreeNode*)> SelectNode;
    // The node tree commands work on: the highlighted one, else the selected one.
    std::function<TFolderTreeNode*()> TargetNode;
    std::function<bool()> FolderTreeActive;
    std::function<bool()> FileListActive;
    std::function<void()> Refresh;
    std::function<void(const QString& line)> Log;  // a line for the window's log
    // The Download to dialog's folder, kept in the window's layout.
    QString* DownloadtoFolderPath = nullptr;
    // Whether the client may take a request (the window may hold it back while it is not
    // logged in yet); none: whenever it is not busy.
    std::function<bool()> Idle;
  };

  explicit TRemoteTransfers(const TWindow& window, QObject* parent = nullptr);
  ~TRemoteTransfers() override;

  // Enable rules.
  bool CanDownload() const;
  bool CanDownloadto() const;
  bool CanDownloadinQueue() const;
  bool CanOpen() const;
  bool CanOnlineEdit() const;
  bool CanPrint() const { return CanOnlineEdit(); }

  // Commands.
  void Download();
  void Downloadto();
  void DownloadinQueue();
  void Open();
  void Print();
  void OnlineEdit();

  // The client's events, set once by the window.
  void DownloadsDone();
  void UploadsDone();
  void TransferStatus(qint64 position, qint64 transfered, double elapsed);

  // The folder the local explorer shows, with a trailing separator; empty when there is none.
  static QString LocalDownloadFolder();

 private:
  enum class TAfterDownload { Open, Print, OnlineEdit };
  // The download Open, Print or Online Edit is waiting for.
  struct TPendingFile {
    TAfterDownload After = TAfterDownload::Open;
    QString HostDirName;  // ends in "/"
    QString FileName;
    QString LocalFileName;
    // The window's type, for the time the editor's copy comes in binary.
    int SavedTransferType = -1;
  };

  // One remote item a download works on, copied when the command starts: a dialog may let the
  // tree's highlight go, or a refresh replace the entries, before the download is posted.
  struct TTarget {
    QString HostDirName;  // ends in "/"
    QString Name;
    bool IsFolder = false;
    qint64 Size = -1;
    int ImageIndex = -1;
    QString TypeName;
  };

  bool HasTargets() const;
  bool ClientIdle() const;  // the window's Idle, else the client not busy
  // The tree's target node, or the selected list items in list order.
  std::vector<TTarget> Targets() const;
  TFTPListItem* SelectedEntry() const;
  void DownloadInto(const QString& folder, const std::vector<TTarget>& targets);
  void QueueInto(const QString& folder, const std::vector<TTarget>& targets);
  std::unique_ptr<TFTPCarryItem> NewQueueItem(const TTarget& target, const QString& destPath) const;
  // False (with a log line and the error sound) when `folder` is no folder to download into.
  bool CheckTargetFolder(const QString& folder);
  void DownloadSelectedFile(TAfterDownload after);
  void DownloadFileDone();
  void HandToEditor(std::unique_ptr<TRemoteEditFile> record);
  void Refuse(const QString& line);
  void ErrorSound() const;
  // A "! Download failed: <file>: <reason>" line for a batch that failed; `sentence` holds %1
  // for the error.
  void ReportFailure(const QString& sentence) const;
  void BatchSound(bool succeeded) const;

  TWindow m_window;
  std::unique_ptr<TPendingFile> m_pending;
  // The running Downloads left out a name that cannot be a local one: it ends as a failure.
  bool m_namesSkipped = false;
};
