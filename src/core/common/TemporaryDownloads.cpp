/*
 * Keeps the private folders that downloaded copies live in for one run. RunFolderIn creates, on
 * first use, one QTemporaryDir for each distinct parent, locks a ".lock" file inside it and keeps
 * it in m_runFolders. NewFolder then makes a separate randomly named subfolder there for each
 * copy, which outlives its QTemporaryDir object. Discard removes only such a subfolder; RemoveAll,
 * which the destructor also runs, unlocks and removes every run folder. RemoveStale sweeps folders
 * with the same prefix whose lock can be taken, and TemporaryDownloads() returns one
 * function-local static instance.
 */
#include "core/common/TemporaryDownloads.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The lock file's name inside each run folder; RemoveStale looks for the same name.
const QString kLockName = QStringLiteral(".lock");

// Turns separators into "/" and folds ".", ".." and doubled separators, so the path comparisons in
// RunFolderIn and Discard match paths written differently.
QString Clean(const QString& path) {
  return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

// A real folder of this user, not a link to one: only those are ours to remove.
bool IsOwnFolder(const QString& path) {
#ifdef Q_OS_UNIX
  // lstat does not follow a final link, so a link to a folder fails S_ISDIR; the owner must also
  // be the effective user.
  struct stat facts {};
  if (::lstat(QFile::encodeName(path).constData(), &facts) != 0) return false;
  return S_ISDIR(facts.st_mode) && facts.st_uid == ::geteuid();
#else
  // Without lstat, only "a folder and not a link" is checked; ownership is not.
  const QFileInfo info(path);
  return info.isDir() && !info.isSymLink();
#endif
}

}  // namespace

// Parent is the cleaned parent path, used as the lookup key. Folder and Lock live as long as the
// entry stays in m_runFolders.
struct TTemporaryDownloads::TRunFolder {
  QString Parent;
  std::unique_ptr<QTemporaryDir> Folder;
  std::unique_ptr<QLockFile> Lock;  // tells later runs this folder is in use
};

TTemporaryDownloads::TTemporaryDownloads() = default;

// The static instance's destructor runs at program exit, so a normal exit leaves nothing behind.
TTemporaryDownloads::~TTemporaryDownloads() {
  RemoveAll();
}

QString TTemporaryDownloads::FolderPrefix() {
  return QStringLiteral("vornalo-explorer-");
}

TTemporaryDownloads::TRunFolder* TTemporaryDownloads::RunFolderIn(const QString& parent,
                                                                  QString* error) {
  const QString clean = Clean(parent);
  for (const auto& run : m_runFolders) {
    // An entry is reused only while its folder still exists on disk; when the folder was deleted
    // from outside, a new run folder is made and the old entry stays in the vector.
    if (run->Parent == clean && QFileInfo::exists(run->Folder->path())) return run.get();
  }
  // mkpath also succeeds when the parent already exists.
  if (!QDir().mkpath(clean)) {
    if (error) *error = QStringLiteral("cannot create the folder [%1]").arg(parent);
    return nullptr;
  }
  auto run = std::make_unique<TRunFolder>();
  run->Parent = clean;
  // QTemporaryDir replaces the trailing XXXXXX with random characters and creates the folder.
  run->Folder = std::make_unique<QTemporaryDir>(clean + QLatin1Char('/') + FolderPrefix() +
                                                QStringLiteral("XXXXXX"));
  if (!run->Folder->isValid()) {
    if (error) *error = run->Folder->errorString();
    return nullptr;
  }
  run->Lock = std::make_unique<QLockFile>(run->Folder->filePath(kLockName));
  run->Lock->setStaleLockTime(0);
  // A zero wait: a lock that cannot be taken at once fails this call, and the failed run entry is
  // never stored.
  if (!run->Lock->tryLock(0)) {
    if (error) *error = QStringLiteral("cannot lock [%1]").arg(run->Folder->path());
    return nullptr;
  }
  // The vector owns the run; the returned pointer stays valid until RemoveAll clears it.
  m_runFolders.push_back(std::move(run));
  return m_runFolders.back().get();
}

QString TTemporaryDownloads::NewFolder(const QString& parent, QString* error) {
  TRunFolder* run = RunFolderIn(parent, error);
  if (run == nullptr) return QString();
  // Each copy gets its own random subfolder, one level below the run folder; Discard relies on
  // that depth.
  QTemporaryDir folder(run->Folder->filePath(QStringLiteral("XXXXXX")));
  if (!folder.isValid()) {
    if (error) *error = folder.errorString();
    return QString();
  }
  // The local QTemporaryDir is destroyed on return, but the folder must stay until Discard or
  // RemoveAll.
  folder.setAutoRemove(false);
  return folder.path();
}

void TTemporaryDownloads::Discard(const QString& file) {
  // Example: base ".../vornalo-explorer-ab12cd" and file
  // ".../vornalo-explorer-ab12cd/Q1w2e3/report.pdf" give folder ".../Q1w2e3", whose parent equals
  // the base, so it goes. A file lying directly in the base gives folder == base and is left
  // alone.
  const QString folder = Clean(QFileInfo(file).path());
  for (const auto& run : m_runFolders) {
    const QString base = Clean(run->Folder->path());
    // Only a copy's own folder, one level below the run's folder.
    if (Clean(QFileInfo(folder).path()) == base && folder != base) {
      QDir(folder).removeRecursively();
      // A path matches at most one run, so the search stops here.
      return;
    }
  }
}

void TTemporaryDownloads::RemoveAll() {
  for (const auto& run : m_runFolders) {
    // The lock is released before its folder, which holds the lock file, is removed.
    run->Lock->unlock();
    run->Folder->remove();
  }
  // Clearing destroys the QTemporaryDir and QLockFile objects.
  m_runFolders.clear();
}

// Static, so it never reads m_runFolders; a folder whose lock cannot be taken at once is skipped.
int TTemporaryDownloads::RemoveStale(const QString& parent) {
  int removed = 0;
  const QDir dir(Clean(parent));
  const QStringList names =
      dir.entryList({FolderPrefix() + QLatin1Char('*')},
                    QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    const QString path = dir.filePath(name);
    // Links and other users' folders are never touched.
    if (!IsOwnFolder(path)) continue;
    // A running program holds its lock; the lock of one that died is stale and taken over.
    QLockFile lock(path + QLatin1Char('/') + kLockName);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) continue;
    // Released first, because the lock file lies inside the folder that goes next.
    lock.unlock();
    // Only a fully removed folder counts.
    if (QDir(path).removeRecursively()) ++removed;
  }
  return removed;
}

TTemporaryDownloads& TemporaryDownloads() {
  // Created on first call and destroyed at exit, which runs RemoveAll.
  static TTemporaryDownloads downloads;
  return downloads;
}
