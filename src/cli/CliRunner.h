#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "cli/CliArguments.h"
#include "cli/CliBatch.h"
#include "cli/CliNetrc.h"
#include "cli/CliQueueRun.h"
#include "cli/TargetExistsPrompt.h"
#include "cli/TerminalOutput.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/session/HostKeyInfo.h"

// Carries out one command line on a background client: connect, the command (or the lines of
// a batch file, one after the other on the same login), quit. The
// calling thread plays the user-interface thread and runs an event loop while it waits.
// `interruptFd` turns readable on Ctrl+C: terminal questions give up then.
class TFTPListItems;

class TCliRunner {
 public:
  TCliRunner(TCliArguments arguments, int interruptFd);
  ~TCliRunner();

  // Runs `lines` instead of the arguments' command; `name` names their file in messages.
  void SetBatch(QList<TCliBatchLine> lines, const QString& name);
  // The exit status: 0 success, 1 failure, 2 interrupted or canceled.
  int Run();
  // Stops whatever runs (Ctrl+C): the request in progress is aborted, nothing new starts,
  // and what is left incomplete is reported. If that takes longer than a second the
  // process reports and ends without waiting any more.
  void Interrupt();

 private:
  // Runs one request and waits for its done event; `inDone` runs inside the done event.
  // Starts nothing once interrupted (the result is then ftpResultAborted).
  quint8 Call(void (TThreadedFTPClient::*request)(), const std::function<void()>& inDone = {});
  // Lists `folder` into `items` (the engine parses the listing); the request's result.
  quint8 ListInto(const QString& folder, TFTPListItems& items);
  bool InterruptPending();
  // Is the remote path a folder? (It is when the server lets us change into it.) nullopt
  // when interrupted.
  std::optional<bool> IsRemoteFolder(const QString& path);
  // The interruption's lines: what ran, what is incomplete; once.
  void ReportInterrupted();
  QString Remote(const QString& name) const;
  // The remote paths `names` stand for: a name with wildcards is matched, one path component
  // after the other, against the server's listings; any other is taken literally (escapes
  // removed). 0, 1 when a pattern matched nothing or a folder could not be listed (said), 2
  // when interrupted. Nothing is sent before every name is expanded.
  int ExpandRemote(const QStringList& names, QStringList& paths);
  int MatchRemote(const QString& pattern, QStringList& paths);
  // The local files `names` stand for; a quoted pattern in the last component is matched in its
  // folder. False (said) when one matched nothing.
  bool ExpandLocal(const QStringList& names, QStringList& paths);
  int Finish(int status);
  // The user and password of the login: the address's, the environment's, the site's,
  // netrc's. False (with the message given) when one cannot be used.
  bool ChooseLogin();
  // The current command (m_args' TCliCommand part).
  int Execute();
  int RunLines();
  // Says why a request failed (`what` and the client's last error); returns `result`.
  int Failed(quint8 result, const QString& what);

  int List();
  int Get();
  int GetToStandardOutput(const QString& name);
  int Put();
  int PutFromStandardInput(const QString& name);
  int Remove();
  // Prints what rm -r would remove below `folder`, deepest first, then `folder` itself.
  int PrintTree(const QString& folder, int depth);
  // Whether the listing of `path`'s folder shows it as a link; nullopt when interrupted.
  std::optional<bool> IsLinkInListing(const QString& path);
  // Prints `path` when the listing of its folder shows it as a file.
  int PrintFile(const QString& path);
  int ChangeRemoteFolder();
  int ChangeLocalFolder();
  int MakeFolder();
  int RenameOne();
  int Move();
  int Chmod();
  int Upper();
  int Lower();
  int ChangeCase(bool upper);
  int QuoteLine();
  int PrintFolder();
  int Copy();
  int Mirror();
  // Items for the queue, carrying this connection's login as source or destination.
  std::unique_ptr<TFTPCarryItem> SourceItem(const QString& remotePath, bool folder) const;
  // `carriers` 0: the run's --parallel, at least one.
  int RunQueue(std::vector<std::unique_ptr<TFTPCarryItem>> items, int carriers = 0);
  // `shownAs` names files in the failure lines instead of their paths (a temporary copy of
  // standard input).
  int RunBatch(void (TThreadedFTPClient::*request)(), const QString& what,
               const QHash<QString, QString>& shownAs = {});

  TCliArguments m_args;
  int m_interruptFd;
  QList<TCliBatchLine> m_lines;
  bool m_batch = false;
  QString m_batchName;
  bool m_anonymous = false;  // the login uses the options' e-mail address as its password
  TCliNetrc m_netrc;
  TTerminalOutput m_out;
  std::unique_ptr<TTargetExistsPrompt> m_prompt;
  QString m_activity;       // "logging in to HOST", "get", ... for the interruption report
  QString m_currentRemote;  // the transfer last reported in progress
  QString m_currentLocal;
  QDateTime m_started;
  // Where downloads write: folders to look into for partial files, and whether below them.
  QList<QPair<QString, bool>> m_downloadFolders;
  bool m_uploading = false;
  bool m_reported = false;
  bool m_loginRefused = false;            // a typed user name or password could not be sent
  std::optional<THostKeyInfo> m_hostKey;  // an SSH host key the login refused
  QTimer m_deadline;
  std::unique_ptr<TThreadedFTPClient> m_client;
  QString m_base;  // the folder remote names are relative to
  QString m_transferName;
  int m_done = 0;
  bool m_ended = false;
  bool m_interrupted = false;
  TCliQueueRun* m_queueRun = nullptr;  // while the queue runs
  bool m_queueDone = false;
  QStringList m_queueLines;  // what an interrupted queue run left
};
