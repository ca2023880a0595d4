#pragma once

#include <QString>
#include <memory>
#include <vector>

class QLockFile;
class QTemporaryDir;

// Copies fetched for Open, Print and the online editor. They live in a folder of this run
// only, inside the chosen parent (the shared temporary folder by default): made by mkdtemp,
// so it is new, 0700 and never a link someone placed, and another local user can neither read
// the copies nor plant a link the download would write through. Every copy gets a fresh
// folder of its own inside it, so it keeps the file's name and never meets an older copy.
// The run's folders go when the object does; folders of runs that ended without cleaning up
// (a crash, a kill) go at the next start.
class TTemporaryDownloads {
 public:
  TTemporaryDownloads();
  ~TTemporaryDownloads();
  TTemporaryDownloads(const TTemporaryDownloads&) = delete;
  TTemporaryDownloads& operator=(const TTemporaryDownloads&) = delete;

  // A new, empty folder for one copy inside this run's folder under `parent` (made on first
  // use); empty with `error` set when it cannot be made.
  QString NewFolder(const QString& parent, QString* error);
  // Removes the folder NewFolder made for `file` with everything in it; paths outside this
  // run's folders are left alone.
  void Discard(const QString& file);
  // Removes every folder of this run.
  void RemoveAll();

  // Removes the folders under `parent` that runs of this user left behind and that no running
  // program holds. Returns how many went.
  static int RemoveStale(const QString& parent);

  // The start of every run folder's name, for finding them again.
  static QString FolderPrefix();

 private:
  struct TRunFolder;
  TRunFolder* RunFolderIn(const QString& parent, QString* error);
  std::vector<std::unique_ptr<TRunFolder>> m_runFolders;
};

// The program's one set of temporary downloads (the windows share it).
TTemporaryDownloads& TemporaryDownloads();
