// Requests on lists of names, and the recursive walks they use on folders.
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <vector>

#include "core/client/FTPClientThread.h"
#include "core/client/ThreadedFTPClient.h"
#include "core/common/SafeLocalName.h"
#include "core/ftp/FTPListItems.h"

namespace {

// Case changes touch the ASCII letters only.
QString AsciiCase(const QString& name, bool upper) {
  QString out = name;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (upper && u >= 'a' && u <= 'z') c = QChar(char16_t(u - 32));
    if (!upper && u >= 'A' && u <= 'Z') c = QChar(char16_t(u + 32));
  }
  return out;
}

QString LocalJoin(const QString& folder, const QString& name) {
  return folder.endsWith(QDir::separator()) ? folder + name : folder + QDir::separator() + name;
}

// Where a folder link leads, as a server path resolved against the folder that lists it.
QString LinkedFolder(const QString& folder, const TFTPListItem& entry) {
  if (!entry.IsLink || entry.LinkTarget.isEmpty() || folder.isEmpty()) return QString();
  const QString target = entry.LinkTarget.startsWith(QLatin1Char('/'))
                             ? entry.LinkTarget.Text()
                             : folder + QLatin1Char('/') + entry.LinkTarget;
  return QDir::cleanPath(target);
}

// Servers that report the path as entered (not resolved) would otherwise follow a link that
// points at an ancestor for as long as the path grows; past this many links we stop.
constexpr int kMaxLinkDepth = 8;

}  // namespace

bool TFTPClientThread::BackTo(const QString& folder) {
  // A walk that failed inside a subfolder leaves the server there; the failure stays the
  // outcome, only an abort of the way back counts.
  const QString error = m_outcome.Error;
  if (Session().ChangeFolder(folder) == ftpResultAborted) return false;
  Fail(error);
  return true;
}

std::unique_ptr<TFTPListItems> TFTPClientThread::ListInto(const QString& folder) {
  auto listing = std::make_unique<TFTPListItems>();
  ListFolder(folder, *listing);
  return listing;
}

void TFTPClientThread::AdvancingLoop(TFTPNameList& names, TFTPNameList* parallel,
                                     const std::function<void(int)>& step) {
  int i = 0;
  while (i < names.Count() && (parallel == nullptr || i < parallel->Count())) {
    step(i);
    if (Result() == ftpResultOk) {
      names.Delete(i);
      if (parallel != nullptr) parallel->Delete(i);
    } else if (Result() == ftpResultFailed) {
      ++i;  // a failed entry stays for the done handler to see
    } else {
      return;
    }
  }
}

void TFTPClientThread::Step(TRemoveRequest& request) {
  if (Unusable("The folder name", request.Folder) || UnusableNames(request.Names)) return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  if (Session().ChangeFolder(request.Folder) != ftpResultOk) return;
  AdvancingLoop(request.Names, nullptr, [this, &request](int i) {
    const QString name = request.Names.Names(i);
    if (request.Names.Kinds(i) == TFTPNameList::kFolder) {
      RemoveTree(name);
      if (Result() == ftpResultFailed && !BackTo(request.Folder)) return;
    } else {
      Session().Delete(name);
    }
  });
}

void TFTPClientThread::RemoveTree(const QString& folder) {
  // The listing leaves the session in the folder: its entries are named relative to it.
  std::unique_ptr<TFTPListItems> listing = ListInto(folder);
  if (Result() != ftpResultOk) return;
  for (int i = 0; i < listing->Count(); ++i) {
    const TFTPListItem* entry = listing->Items(i);
    if (!entry->IsFile) continue;
    if (Session().Delete(entry->Name) != ftpResultOk) return;
  }
  for (int i = 0; i < listing->Count(); ++i) {
    const TFTPListItem* entry = listing->Items(i);
    if (entry->IsFile || entry->IsLink) continue;
    RemoveTree(entry->Name);
    if (Result() != ftpResultOk) return;
  }
  listing.reset();
  if (Session().ChangeFolder(QStringLiteral("..")) != ftpResultOk) return;
  Session().RemoveFolder(folder);
}

bool TFTPClientThread::WalkGoesOn(const TTransferPart& transfer) {
  if (Result() == ftpResultOk) return true;
  if (Result() != ftpResultFailed || !transfer.KeepGoing) return false;
  if (m_walkError.isEmpty()) m_walkError = m_outcome.Error;
  m_outcome.Result = ftpResultOk;
  return true;
}

void TFTPClientThread::TransferEach(TTransferPart& transfer, TFTPNameList& remotes,
                                    TFTPNameList& locals, bool upload) {
  m_ifExists = TTargetExistsMemory(transfer.IfExists);
  QString firstError;
  AdvancingLoop(remotes, &locals, [&, this](int i) {
    const QString remote = remotes.Names(i);
    const QString local = locals.Names(i);
    m_walkError.clear();
    // The file fails, the other entries go on.
    if (SkipUnusableName(transfer, upload ? local : remote, remote)) {
      Fail(m_walkError);
      if (firstError.isEmpty()) firstError = m_outcome.Error;
      return;
    }
    // Uploads take the kind from the local list, downloads from the remote one.
    const bool folder = (upload ? locals.Kinds(i) : remotes.Kinds(i)) == TFTPNameList::kFolder;
    if (!folder) {
      upload ? UploadOne(transfer, local, remote, remote)
             : DownloadOne(transfer, remote, local, remote);
    } else if (upload) {
      UploadTree(transfer, remote, local);
    } else {
      m_skippedNames.clear();
      DownloadTree(transfer, remote, local);
      // The rest of the tree came; the entry still counts as failed.
      if (Result() == ftpResultOk && !m_skippedNames.isEmpty()) Fail(m_skippedNames);
    }
    // A walk that went on past failures ends its entry with the first of them.
    if (Result() == ftpResultOk && !m_walkError.isEmpty()) Fail(m_walkError);
    if (Result() == ftpResultFailed && firstError.isEmpty()) firstError = m_outcome.Error;
  });
  // An entry that failed fails the request, whichever entry came last.
  if (Result() == ftpResultOk && !firstError.isEmpty()) Fail(firstError);
}

void TFTPClientThread::Step(TDownloadsRequest& request) {
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  m_visitedFolders.clear();
  m_linkDepth = 0;
  TransferEach(request.Transfer, request.Remote, request.Local, false);
}

void TFTPClientThread::DownloadTree(TTransferPart& transfer, const QString& remote,
                                    const QString& local) {
  if (!QFileInfo(local).isDir() && !QDir().mkdir(local)) {
    Fail(QStringLiteral("500 Cannot create folder [%1].").arg(local));
    FileFailed(transfer, remote);
    Display(QStringLiteral("! ") + m_outcome.Error);
    return;
  }
  std::unique_ptr<TFTPListItems> listing = ListInto(remote);
  if (Result() == ftpResultFailed) FileFailed(transfer, remote);
  if (Result() != ftpResultOk) return;
  // A folder link may lead back into the tree: every folder is fetched once per request,
  // recognised by the path the server reports for it (resolved by some servers, as entered
  // by others).
  if (Session().QueryCurrentFolder() == ftpResultAborted) return;
  QString serverPath;
  if (Result() == ftpResultOk && !Session().CurrentFolder().isEmpty()) {
    serverPath = QDir::cleanPath(Session().CurrentFolder());
    if (!m_visitedFolders.insert(serverPath).second) {
      Display(
          QStringLiteral("~ Folder [%1] was already downloaded; link not followed.").arg(remote));
      m_outcome.Result = ftpResultOk;
      return;
    }
  }
  // Each entry's local path, or empty for a name that must not become one.
  std::vector<QString> locals(size_t(listing->Count()));
  for (int i = 0; i < listing->Count(); ++i) {
    const QString& name = listing->Items(i)->Name;
    locals[size_t(i)] = SafeLocalPath(local, name);
    if (!locals[size_t(i)].isEmpty()) continue;
    const QString line = QStringLiteral("! ") + UnsafeNameText(name);
    Display(line);
    if (m_skippedNames.isEmpty()) m_skippedNames = line;
  }
  for (int i = 0; i < listing->Count(); ++i) {
    const TFTPListItem* entry = listing->Items(i);
    if (!entry->IsFile || locals[size_t(i)].isEmpty()) continue;
    // A link's listed size is the link's own, not its target's.
    // Only an exact listed size spares the SIZE command; a rounded one is asked for.
    DownloadOne(transfer, entry->Name, locals[size_t(i)], remote + QLatin1Char('/') + entry->Name,
                entry->IsLink ? -1 : entry->ExactSize());
    if (!WalkGoesOn(transfer)) return;
  }
  for (int i = 0; i < listing->Count(); ++i) {
    const TFTPListItem* entry = listing->Items(i);
    if (entry->IsFile || locals[size_t(i)].isEmpty()) continue;
    const QString subfolder = remote + QLatin1Char('/') + entry->Name;
    if (entry->IsLink) {
      const QString target = LinkedFolder(serverPath, *entry);
      if (m_visitedFolders.count(target) != 0) {
        Display(QStringLiteral("~ Folder [%1] was already downloaded; link not followed.")
                    .arg(subfolder));
        continue;
      }
      if (m_linkDepth >= kMaxLinkDepth) {
        Display(QStringLiteral("~ Folder [%1] lies behind too many links; link not followed.")
                    .arg(subfolder));
        continue;
      }
      ++m_linkDepth;
    }
    DownloadTree(transfer, subfolder, locals[size_t(i)]);
    if (entry->IsLink) --m_linkDepth;
    if (!WalkGoesOn(transfer)) return;
  }
  m_outcome.Result = ftpResultOk;
}

void TFTPClientThread::Step(TUploadsRequest& request) {
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  TransferEach(request.Transfer, request.Remote, request.Local, true);
}

void TFTPClientThread::UploadTree(TTransferPart& transfer, const QString& remote,
                                  const QString& local) {
  m_enteredLocalFolders.clear();
  UploadTreeLevel(transfer, remote, local);
}

bool TFTPClientThread::LeadsIntoWalk(const QString& canonical) const {
  // A folder entered already, or one above any of them (the top's parent, the root).
  if (m_enteredLocalFolders.count(canonical) != 0) return true;
  const QString above =
      canonical.endsWith(QLatin1Char('/')) ? canonical : canonical + QLatin1Char('/');
  for (const QString& entered : m_enteredLocalFolders)
    if (entered.startsWith(above)) return true;
  return false;
}

void TFTPClientThread::UploadTreeLevel(TTransferPart& transfer, const QString& remote,
                                       const QString& local) {
  const QFileInfo top(local);
  const QDir dir(local);
  if (!top.isDir() || !dir.isReadable()) {
    Fail(QStringLiteral("cannot read the folder [%1]").arg(local));
    FileFailed(transfer, local);
    Display(QStringLiteral("! ") + m_outcome.Error);
    return;
  }
  m_enteredLocalFolders.insert(top.canonicalFilePath());
  if (Session().ChangeFolder(remote) == ftpResultAborted) return;
  // A folder this walk makes is empty: nothing in it needs a look before it is written.
  bool made = false;
  if (Result() == ftpResultFailed) {
    if (Session().MakeFolder(remote) != ftpResultOk ||
        Session().ChangeFolder(remote) != ftpResultOk) {
      if (Result() == ftpResultFailed) FileFailed(transfer, local);
      return;
    }
    made = true;
  }
  // Everything `ls -A` shows; links to files are sent as files.
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDir::Name | QDir::DirsLast);
  for (const QFileInfo& entry : entries) {
    if (entry.isDir()) continue;
    const QString path = LocalJoin(local, entry.fileName());
    // A name an archive can carry (CR LF inside) would end STOR early and send the rest as a
    // command of its own.
    if (SkipUnusableName(transfer, path, entry.fileName())) continue;
    if (entry.exists() && !entry.isFile()) {
      // A pipe or a device would be read for ever.
      Display(QStringLiteral("~ [%1] is no regular file; not sent.").arg(path));
      continue;
    }
    UploadOne(transfer, path, entry.fileName(), remote + QLatin1Char('/') + entry.fileName(), made);
    if (!WalkGoesOn(transfer)) return;
  }
  for (const QFileInfo& entry : entries) {
    if (!entry.isDir()) continue;
    const QString path = LocalJoin(local, entry.fileName());
    if (SkipUnusableName(transfer, path, entry.fileName())) continue;
    if (LeadsIntoWalk(entry.canonicalFilePath())) {
      Display(QStringLiteral("~ [%1] not followed: link loop.").arg(path));
      continue;
    }
    UploadTreeLevel(transfer, remote + QLatin1Char('/') + entry.fileName(), path);
    if (!WalkGoesOn(transfer)) return;
  }
  m_outcome.Result = ftpResultOk;
}

void TFTPClientThread::Step(TRenameEachRequest& request) {
  using TWay = TRenameEachRequest::TWay;
  if (Unusable("The folder name", request.Folder) || UnusableNames(request.Names) ||
      (request.Way == TWay::Move && Unusable("The target folder name", request.TargetFolder)))
    return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  if (Session().ChangeFolder(request.Folder) != ftpResultOk) return;
  AdvancingLoop(request.Names, nullptr, [this, &request](int i) {
    const QString name = request.Names.Names(i);
    QString target;
    switch (request.Way) {
      case TWay::Uppercase:
        target = AsciiCase(name, true);
        break;
      case TWay::Lowercase:
        target = AsciiCase(name, false);
        break;
      case TWay::Move:
        target = request.TargetFolder + name;
        break;
    }
    Session().Rename(name, target);
  });
}

void TFTPClientThread::Step(TChangePermsRequest& request) {
  if (Unusable("The permission mode", request.Mode) ||
      Unusable("The folder name", request.Folder) || UnusableNames(request.Names))
    return;
  EnsureConnected();
  if (Result() != ftpResultOk) return;
  if (Session().ChangeFolder(request.Folder) != ftpResultOk) return;
  TFTPNameList& names = request.Names;
  while (!names.IsEmpty()) {
    const QString name = names.Names(0);
    Session().ChangePermissions(name, request.Mode);
    if (Result() != ftpResultOk) return;
    if (request.Recursive && names.Kinds(0) == TFTPNameList::kFolder) {
      ChmodTree(name, request.Mode);
      if (Result() == ftpResultAborted) return;
      if (Result() == ftpResultFailed && !BackTo(request.Folder)) return;
    }
    names.Delete(0);
  }
}

void TFTPClientThread::ChmodTree(const QString& folder, const QString& mode) {
  std::unique_ptr<TFTPListItems> listing = ListInto(folder);
  if (Result() != ftpResultOk) return;
  for (int i = 0; i < listing->Count(); ++i) {
    Session().ChangePermissions(listing->Items(i)->Name, mode);
    if (Result() != ftpResultOk) return;
  }
  for (int i = 0; i < listing->Count(); ++i) {
    const TFTPListItem* entry = listing->Items(i);
    if (entry->IsFile) continue;
    ChmodTree(entry->Name, mode);
    if (Result() != ftpResultOk) return;
  }
  listing.reset();
  Session().ChangeFolder(QStringLiteral(".."));
}
