#pragma once

#include <QMainWindow>
#include <memory>

#include "core/settings/RegistryStore.h"
#include "ui/remote/RemoteExpLayout.h"
#include "ui/widgets/RemoteExplorer.h"

class QLabel;
class QLineEdit;
class QSplitter;
class QTreeView;
class TActionList;
class TCompareLegend;
class TConnectionLogFile;
class TFileListModel;
class TFileListView;
class TFolderTreeModel;
class TFolderTreeNode;
class THistoryBox;
class TLogPane;
class TMessageBar;
class TPaneTitleBar;
class TRemoteDragDrop;
class TRemoteExpActions;
class TRemoteFileCommands;
class TRemoteFolderBrowser;
class TRemotePairSide;
class TRemotePathNavigator;
class TRemoteStatusBar;
class TRemoteTransfers;
class TSitePasswords;
class TSiteProperties;
struct TSecretResult;
class TThreadedFTPClient;

// The window in which the user browses and manages one FTP server: one background client,
// a folder tree with its history box, the file list of the selected folder, the log of the
// dialogue with the server and a status bar. It opens connecting; a failed login leaves it open
// with its log and the reason in the message bar, from where Reconnect logs in again. It never
// waits for its worker: a close request quits the connection first and the window goes once
// the worker has ended.
class TRemoteExpForm : public QMainWindow, public TRemoteExplorer {
  Q_OBJECT

 public:
  static constexpr int kCascadeStep = 28;  // between explorers opened one after another

  // `site` is a saved site's record (not owned) or a Quick Connect record (owned and freed at
  // once; the window then saves nothing).
  explicit TRemoteExpForm(TSiteProperties* site, RegistryStore& store = RegistryStore::Current());
  ~TRemoteExpForm() override;

  // TRemoteExplorer
  QWidget* Window() override { return this; }
  QString ConnectionLabel() const override { return m_connectionLabel; }
  void ForgetSite(const TSiteProperties* site) override;
  void ApplyOptions() override;
  TThreadedFTPClient* FtpClient() override { return m_client.get(); }
  QString DestinationFolder() const override;
  int ServerTimeOffsetMinutes() const override;
  void FolderChanged(const QString& host, const QString& port, const QString& user,
                     const QString& folder) override;
  TPairedExplorer* PairSide() override;

  TThreadedFTPClient* Client() const { return m_client.get(); }
  // Minutes to add to the server's listed clock times: the site's setting, 0 for Quick Connect.
  int ServerTimeOffset() const;
  // Idle and not on its way to a folder: it may be sent to another one.
  bool PairIdle() const;
  const TSiteProperties* Site() const { return m_site; }
  bool ThreadEnded() const { return m_threadEnded; }
  bool FolderTreeActive() const { return m_folderTreeActive; }
  bool FileListActive() const { return m_fileListActive; }
  TFolderTreeNode* SelectedNode() const;

  void LoadLayout();
  void FollowSiteKey();
  void SaveLayout();
  void SetSortColumn(int sortColumn);
  void ArrangeBy(int column);
  void SetViewStyle(int style);
  int ViewStyle() const;

  // The panes, for the commands and for tests.
  TRemoteExpActions* Commands = nullptr;
  TActionList* Actions = nullptr;
  TPaneTitleBar* FolderTitle = nullptr;
  THistoryBox* HistoryBox = nullptr;
  QTreeView* FolderTreeView = nullptr;
  TFolderTreeModel* FolderTree = nullptr;
  TPaneTitleBar* FileTitle = nullptr;
  TFileListModel* Files = nullptr;
  TFileListView* FileList = nullptr;
  QLabel* FileStatusPanel1 = nullptr;
  QLabel* FileStatusPanel2 = nullptr;
  TLogPane* LogPane = nullptr;
  QSplitter* FolderSplitter = nullptr;  // folder pane | file and log panes
  QSplitter* LogSplitter = nullptr;     // file pane / log pane
  TMessageBar* MessageBar = nullptr;    // why a login failed, the server went or TLS was dropped
  QLineEdit* PathEdit = nullptr;        // the path bar: the folder shown, or a path to go to
  TRemoteStatusBar* WindowStatusBar = nullptr;
  TRemoteFolderBrowser* Browser = nullptr;
  TRemotePathNavigator* PathNavigator = nullptr;  // the path bar's and Change Folder's paths
  TRemoteTransfers* Transfers = nullptr;
  TRemoteFileCommands* FileCommands = nullptr;  // new folder, delete, rename, ...
  TRemoteDragDrop* DragDrop = nullptr;          // drags, drops, Copy and Paste of items
  TCompareLegend* CompareLegend = nullptr;      // above the list while Compare is on

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreatePanes();
  void CreateCommands();
  void CreateTransfers();
  void CreateDragDrop();
  // Compare and Synchronized Browsing with the local explorer.
  void CreatePairing();
  void ConnectClient(const TSiteProperties& site);
  // The site's values a login uses (host, user, retries, TLS...), also before a Reconnect.
  void ApplySite(const TSiteProperties& site);
  // Logs in: at once, or, for a saved site whose password is in the keyring and not yet known,
  // once the keyring answered (the window stays usable meanwhile).
  void StartLogin();
  void PasswordRead(const TSecretResult& result);
  void Abort();  // the running request, or the keyring read before the login
  // The client is free and no login waits for the keyring: commands may use the client.
  bool Idle() const;
  // Why the login failed, in the message bar with Reconnect and Site Properties.
  void ShowFailure(const QString& text);
  // A request of the browser failed: the error sound, and the bar when the server has gone.
  void RequestFailed();
  void Reconnect();
  void EditSiteProperties();
  void ShowLine(const QString& line);
  void Authenticate(int kind, QString& need, bool& cancel);
  void ConnectDone();
  // The lock in the status bar from the client's facts, and once per connection the notice
  // that "TLS if available" went on in plain (only after a request that succeeded, so a
  // failure's message is never covered).
  void ShowSecurity();
  // Turns off what the connection's protocol does not offer (raw commands, text mode) and
  // says why in the commands' tool tips.
  void ShowOffers();
  void GetFolderDone();
  void EndThread();
  void SetConnectionLabel(const QString& label);
  void SetActivePane(bool folderTree);
  void ErrorSound() const;
  void ShowContextMenu(const QPoint& globalPos, bool fromKeyboard);
  void ShowFolderTreeMenu(const QPoint& pos);
  void ShowLogMenu(const QPoint& pos);
  void QuoteCommand(const QString& text);
  // Commands of this window.
  void UpOneLevel();
  void ChangeFolder();
  void FocusPathBar();
  void ShowFolderPath();
  void PathArrived();
  void PathFailed(const QString& typed, const QString& message);
  void Filtering();
  void Refresh();
  void RefreshChangedFolder();
  static constexpr int kChangedFolderRetryMs = 500;
  void SelectAll();
  void InvertSelection();
  void ToggleLogPanel();
  void Telnet();
  void SetTransferType(int type);

  RegistryStore& m_store;
  std::unique_ptr<TConnectionLogFile> m_logFile;  // when the options ask for it
  TSiteProperties* m_site = nullptr;
  std::unique_ptr<TSiteProperties> m_quickSite;  // a Quick Connect window's own record
  QString m_siteKey;  // the site's registry key, kept while the site is known
  bool m_shownOnce = false;
  // Whether another shown explorer's frame starts at or near `place`.
  bool PlaceTaken(const QPoint& place) const;
  // A folder that changed under the window while it was busy: listed once it is idle.
  QString m_changedFolder;
  // The message a typed path failed with, while the message bar shows it.
  QString m_pathError;
  std::unique_ptr<TThreadedFTPClient> m_client;
  TRemoteExpLayout m_layout;
  QString m_connectionLabel;
  bool m_threadEnded = false;
  bool m_folderTreeActive = false;
  bool m_fileListActive = false;
  bool m_closeRequested = false;
  TSitePasswords* m_passwords = nullptr;  // made at the first keyring read; drops late answers
  bool m_readingPassword = false;
  quint64 m_connectionBeforeRead = 0;   // a new one after the read: a request logged in meanwhile
  quint64 m_plainNoticeConnection = 0;  // the connection whose fallback was told
  bool m_offersKnown = false;           // a login has told what the protocol offers
  std::unique_ptr<TRemotePairSide> m_pairSide;
};
