#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "core/settings/PasswordMigration.h"
#include "core/settings/RegistryStore.h"
#include "ui/sitebook/SitePasswordKeeper.h"
#include "ui/widgets/WindowPlacement.h"

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TActionList;
class TElidedLabel;
class TSiteBookNode;
class TSitePasswords;
class TSiteProperties;
struct TSiteImport;

// The book of saved sites: a tree of folders and sites kept under "SiteBook\Tree" in the
// registry, and the place connections are opened from. Closing it only hides it.
class TSiteBookForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TSiteBookForm(RegistryStore& store = RegistryStore::Current(),
                         QWidget* parent = nullptr);
  ~TSiteBookForm() override;

  // The default place (work area's left edge, below the main bar), then the saved one, fitted
  // into the screen it lands on.
  void PlaceWindow(TWindowPlacement::TDefaultPlace defaultPlace);
  void ApplyGlobalOptions();

  QTreeWidget* SiteBookTreeView = nullptr;
  QMenu* SiteBookPopupMenu = nullptr;
  TElidedLabel* StatusLabel = nullptr;
  TActionList* Actions = nullptr;

  QAction* FileConnectAction = nullptr;
  QAction* FileQuickConnectAction = nullptr;
  QAction* FileNewFolderAction = nullptr;
  QAction* FileNewSiteAction = nullptr;
  QAction* FileDeleteAction = nullptr;
  QAction* FileRenameAction = nullptr;
  QAction* FilePropertiesAction = nullptr;
  QAction* SiteImportFileZillaAction = nullptr;
  QAction* SiteImportAction = nullptr;
  QAction* SiteExportAction = nullptr;
  QAction* FileHideAction = nullptr;
  QAction* ToolPingAction = nullptr;
  QAction* ToolTelnetAction = nullptr;

  TSiteBookNode* RootNode() const;
  // The highlighted node if any, else the selected one.
  TSiteBookNode* CommandTarget() const;
  TSiteBookNode* HighlightedNode() const { return m_highlighted; }
  // Highlights `node` as command target the way a right mouse press does.
  void RightPressOn(TSiteBookNode* node);
  void RemoveHighlight();
  // The end of an in-place edit with a new text (tests and the editor both come here).
  bool RenameNode(TSiteBookNode* node, const QString& newName);
  // While the passwords of the settings file move into the keyring (at start): sites are not
  // renamed or deleted meanwhile, the move holds their records and keys.
  bool MovingPasswords() const { return m_migration != nullptr; }
  // The registry value that remembers the notice about passwords the keyring did not take.
  static QString KeyringNoticeValue();

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateActions();
  void CreateLayout();
  void LoadTree();
  void LoadKey(TSiteBookNode* parent, const QString& parentPath, const QString& name);
  std::vector<TSiteBookNode*> SiteNodes(TSiteBookNode* top) const;
  TSitePasswordKeeper::TSiteAt FindSite(const QString& siteId) const;
  TSiteBookNode* NodeAtKeyPath(const QString& path) const;
  void MovePasswordsIntoKeyring();
  void PasswordsMoved(const TPasswordMigration::TResult& result);
  void ForgetPasswords(QStringList siteIds);
  void UpdateNodeIcons();
  void SelectionChanged();
  void ShowPopupMenu(const QPoint& pos);
  void NodeDoubleClicked(QTreeWidgetItem* item);
  // Enter on the selected node: a site connects, a folder opens or closes.
  void EnterPressed();
  bool TargetIsSite() const;
  bool TargetIsFolder() const;
  bool TargetIsNotRoot() const;

  void FileConnectActionExecute();
  void FileQuickConnectActionExecute();
  void FileNewFolderActionExecute();
  void FileNewSiteActionExecute();
  void FileDeleteActionExecute();
  void FileRenameActionExecute();
  void FilePropertiesActionExecute();
  void ToolPingActionExecute();
  void ToolTelnetActionExecute();
  void OpenRemoteExplorer(TSiteProperties* site);
  // Import and export of site lists (SiteBookImport.cpp).
  void SiteImportFileZillaActionExecute();
  void SiteImportActionExecute();
  void SiteExportActionExecute();
  QString ChooseSiteListFile(const QString& caption, const QString& start, const QString& filter,
                             bool save);
  // Adds what `result` read under `target` (inside a new folder `newFolder` when given) and
  // says what came in and what was left out; changes nothing when the file could not be read.
  void AddImportedSites(TSiteBookNode* target, const TSiteImport& result, const QString& newFolder);
  // The second half, once the keyring has taken the imported passwords it would take.
  void FinishImport(const QString& parentPath, const TSiteImport& result, const QString& newFolder,
                    const TPasswordMigration::TResult& moved, int passwords);

  RegistryStore& m_store;
  TSiteBookNode* m_highlighted = nullptr;
  TSitePasswordKeeper* m_keeper = nullptr;
  TSitePasswords* m_passwords = nullptr;
  std::unique_ptr<TPasswordMigration> m_migration;
};
