#pragma once

#include <QAbstractItemModel>
#include <QFileSystemWatcher>
#include <QString>
#include <functional>
#include <memory>

#include <vector>
#include "ui/local/LocalFileOperations.h"

// One node of the local folder tree: a folder of the file system, or one of the desktop's
// places above them ("Computer", which is no file-system folder).
class TLocalFolderNode {
 public:
  enum TKind { nkFolder, nkHome, nkComputer, nkFileSystem, nkVolume };

  TKind Kind = nkFolder;
  QString Text;
  QString Path;  // empty for a place that is no file-system folder
  TLocalFolderNode* Parent = nullptr;
  std::vector<std::unique_ptr<TLocalFolderNode>> Children;
  bool Listed = false;
  int HasChildren = -1;  // -1 not looked at yet
  bool Missing = false;  // gone from the disk while the window shows it or a folder below it

  int Row() const;
  bool IsFileSystem() const { return !Path.isEmpty(); }
};

// The folder tree of the local explorer: the home folder, then "Computer" with the file
// system's root and the mounted volumes. Folders (hidden ones too) are listed when first
// expanded or navigated into, and listed again when the file system reports a change.
class TLocalFolderTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit TLocalFolderTreeModel(QObject* parent = nullptr);
  ~TLocalFolderTreeModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Makes the progress report of one drop's copy or move; empty: none.
  std::function<TLocalFileOperations::TProgress(bool move)> ProgressFor;

  // Folders drag out as a file list; local files dropped on a folder are copied or moved
  // into it (nothing taken is overwritten).
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDropActions() const override;
  Qt::DropActions supportedDragActions() const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;
  // Renames the folder on disk.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  TLocalFolderNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const TLocalFolderNode* node) const;
  QString PathOf(const QModelIndex& index) const;
  QModelIndex HomeIndex() const;
  QModelIndex ComputerIndex() const;
  QModelIndex FileSystemIndex() const;

  // The node of `path` (an existing folder), listing the folders on the way; invalid when the
  // path is no folder. Paths below the home folder are found under the home node.
  QModelIndex FindPath(const QString& path);
  // Lists a listed node's folder again, keeping the nodes of folders that are still there.
  void RefreshNode(const QModelIndex& index);
  void RefreshAll();
  // The message of the last failed rename.
  QString LastError() const { return m_lastError; }

  // The folder the window shows. When it, or a folder above it, goes from the disk, its nodes
  // stay (marked missing) so that the selection never slides to another folder; they go once
  // another folder is shown.
  void SetShownPath(const QString& path);
  bool ShownFolderMissing() const { return m_shownMissing; }

 Q_SIGNALS:
  void RenameFailed(const QString& message);
  void DropFailed(const QStringList& errors);
  // The shown folder went from the disk, or came back.
  void ShownFolderGone(const QString& path);
  void ShownFolderBack(const QString& path);

 private:
  void List(TLocalFolderNode* node);
  void Merge(TLocalFolderNode* node, const QStringList& names);
  void RefreshPath(const QString& path);
  void RefreshTree(TLocalFolderNode* node);
  bool OnShownChain(const TLocalFolderNode* node) const;
  void MarkMissing(TLocalFolderNode* node, bool missing);
  void PruneMissing(TLocalFolderNode* node);
  void CheckShownFolder();
  static void SetPath(TLocalFolderNode* node, const QString& path);
  TLocalFolderNode* Add(TLocalFolderNode* parent, TLocalFolderNode::TKind kind, const QString& text,
                        const QString& path);

  TLocalFolderNode m_root;  // invisible
  TLocalFolderNode* m_home = nullptr;
  TLocalFolderNode* m_computer = nullptr;
  TLocalFolderNode* m_fileSystem = nullptr;
  QFileSystemWatcher m_watcher;
  QString m_lastError;
  QString m_shownPath;
  bool m_shownMissing = false;
  bool m_hasMissing = false;
};
