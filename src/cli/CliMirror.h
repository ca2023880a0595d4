#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/TerminalOutput.h"
#include "core/carrier/FTPCarryItem.h"
#include "core/sync/SyncPlan.h"

class TFTPListItems;

// What mirror needs of the logged-in connection; each returns an ftpResult value.
struct TCliMirrorServer {
  std::function<quint8(const QString& folder, TFTPListItems& items)> List;
  std::function<quint8(const QString& path)> MakeFolder;
  std::function<quint8(const QString& path, bool folder)> Remove;
  std::function<QString()> LastError;
  // The file's exact modification time (MDTM) in UTC seconds; -1 when the server cannot tell.
  std::function<qint64(const QString& path)> ExactTime;
};

// Walks a remote and a local tree folder pair by folder pair and plans what makes the target
// like the source (SyncPlan's rule). Folders are made and extra entries deleted during the
// walk (unless it is a dry run); the files to carry are collected for the queue. Every action
// is printed as one line ("download PATH", "upload PATH", "mkdir PATH", "delete PATH",
// "skip PATH: why"): a dry run's plan, a real run's record.
class TCliMirror {
 public:
  // A file to carry: where it comes from and goes, and the source's entry (size, time).
  struct TFile {
    QString RemoteFolder;  // ends in "/"
    QString LocalFolder;   // ends in the native separator
    TSyncEntry Source;
  };

  // Without a `serverOffsetMinutes` of the site's, the offset of a server listing by its own
  // clock is told from one file's exact time at the first listing that has such a file.
  TCliMirror(const TCliMirrorOptions& options, bool dryRun, std::optional<int> serverOffsetMinutes,
             TCliMirrorServer server, TTerminalOutput& out, QTextStream& plan);

  // Deeper than any real tree: a server that lists a folder inside itself without end.
  static constexpr int kMaxDepth = 64;

  // Walks from `remote` (a server path) and `local` (an absolute local path). 0 when every
  // folder could be walked and nothing conflicted, 1 otherwise (said), 2 when `interrupted`
  // turned true.
  int Walk(const QString& remote, const QString& local, const std::function<bool()>& interrupted);

  const std::vector<TFile>& Files() const { return m_files; }
  bool Upload() const { return m_rule.Direction == TSyncDirection::Upload; }
  int Deleted() const { return m_deleted; }
  int Made() const { return m_made; }

 private:
  // One folder pair; `remoteKnown`/`localKnown` false for a folder the walk has just planned
  // to make (its listing is empty, in a dry run it does not exist yet).
  int Pair(const QString& remote, const QString& local, bool remoteKnown, bool localKnown,
           int depth);
  bool ListRemote(const QString& folder, std::vector<TSyncEntry>& entries);
  void Convert(const QString& folder, const TFTPListItems& items, std::vector<TSyncEntry>& entries);
  bool ListLocal(const QString& folder, std::vector<TSyncEntry>& entries);
  int MakeFolder(const QString& remote, const QString& local);
  int Delete(const TSyncAction& action, const QString& remote, const QString& local);
  void PlanLine(const QString& verb, const QString& path, const QString& why = QString());

  TSyncRule m_rule;
  bool m_dryRun;
  int m_offset;
  bool m_offsetToTell;  // no offset given and none told yet
  TCliMirrorServer m_server;
  TTerminalOutput& m_out;
  QTextStream& m_plan;
  std::function<bool()> m_interrupted;
  std::vector<TFile> m_files;
  std::optional<std::vector<TSyncEntry>> m_rootEntries;  // the upload's remote root, listed
  int m_deleted = 0;
  int m_made = 0;
};

// The rule of a mirror's options: download unless `reverse`; either time or size differs, or
// size alone; masks joined from the repeated options.
TSyncRule MirrorRule(const TCliMirrorOptions& options);
