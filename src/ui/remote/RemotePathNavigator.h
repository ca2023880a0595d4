#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TFileListModel;
class TFolderTreeModel;
class TFolderTreeNode;
class TRemoteFolderBrowser;
class TThreadedFTPClient;

// Goes to a folder typed as a path, absolute ("/pub/docs") or from the folder shown
// ("docs/old", ".."), for the path bar and Change Folder alike. The tree gains the folders on
// the way that it does not know yet (ghosted, as typed-in folders are) and only the last one is
// listed. When the server refuses it, the folders added for it go again and the window stays
// on the folder it showed.
class TRemotePathNavigator : public QObject {
  Q_OBJECT

 public:
  struct TWindow {
    TThreadedFTPClient* Client = nullptr;
    TRemoteFolderBrowser* Browser = nullptr;
    TFolderTreeModel* Tree = nullptr;
    TFileListModel* Files = nullptr;
    std::function<void()> ErrorSound;
    // Whether the client may take a request (the window may hold it back while it is not
    // logged in yet); none: whenever it is not busy.
    std::function<bool()> Idle;
  };

  TRemotePathNavigator(const TWindow& window, QObject* parent = nullptr);

  // The names from the root of the folder `typed` names, seen from the folder `current` (its
  // names from the root): empty parts (repeated or trailing "/") and "." left out, ".." one up
  // (the root's ".." is the root). Names are kept as typed, blanks included.
  static QStringList Resolve(const QStringList& current, const QString& typed);
  // The names from the root of `node`'s folder.
  static QStringList NamesOf(const TFolderTreeNode* node);

  // Starts going to `typed`. False, with Failed, when it cannot start (a line break, the window
  // busy or not logged in); the rest is said by Arrived or Failed.
  bool Go(const QString& typed);
  bool Going() const { return m_target != nullptr; }

 Q_SIGNALS:
  // The folder `typed` named is shown.
  void Arrived(const QString& typed);
  // Going to `typed` failed for `message` (said as a sentence); the window shows what it
  // showed before.
  void Failed(const QString& typed, const QString& message);

 private:
  bool ClientIdle() const;  // the window's Idle, else the client not busy
  TFolderTreeNode* AddTypedFolder(TFolderTreeNode* parent, const QString& name);
  void Listed(TFolderTreeNode* node);
  void ListingFailed(const QString& path);
  void NodeAboutToBeDeleted(TFolderTreeNode* node);
  // Removes the folders added on the way that no listing has confirmed, deepest first.
  void RemoveAdded();
  bool Refuse(const QString& typed, const QString& message);

  TWindow m_window;
  QString m_typed;
  TFolderTreeNode* m_target = nullptr;
  QString m_targetPath;
  std::vector<TFolderTreeNode*> m_added;
};
