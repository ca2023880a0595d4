// The site book's import and export commands.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTreeWidget>
#include <memory>

#include "core/common/ControlChars.h"
#include "core/settings/FileZillaSites.h"
#include "core/settings/ImportedSites.h"
#include "core/settings/PasswordMigration.h"
#include "core/settings/SiteBookTransfer.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/sitebook/SiteBookNode.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

// More lines than this go to the message's details only, so the box still fits the screen.
constexpr int kSkippedLinesShown = 15;

// The imported sites that bring a password, each given the id of its keyring entry now (the
// book copies the record with it).
void CollectPasswords(std::vector<TImportedNode>& nodes,
                      std::vector<TPasswordMigration::TSiteAt>& found) {
  // Walks the folders depth-first and collects only sites that bring a non-empty password, so a
  // list without passwords leaves `found` empty. The pointers in `found` point into `nodes`, so
  // those vectors must keep their size while the pointers are used.
  for (TImportedNode& node : nodes) {
    if (node.NodeKind == TImportedNode::Kind::Folder) {
      CollectPasswords(node.Children, found);
    } else if (!node.Site.Password.isEmpty()) {
      // The id is set before the keyring is asked, so the keyring entry and the record written
      // later share it.
      node.Site.SiteId = NewSiteId();
      found.push_back({&node.Site, QString()});
    }
  }
}

}  // namespace

QString TSiteBookForm::ChooseSiteListFile(const QString& caption, const QString& start,
                                          const QString& filter, bool save) {
  // A dialog object, rather than a static QFileDialog call, lets the code set the object name and
  // the modes and centre the dialog before exec.
  QFileDialog dialog(this, caption, start, filter);
  dialog.setObjectName(QStringLiteral("SiteListFileDialog"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Opening requires an existing file; saving accepts a new name, and a name without an extension
  // gets ".json" added.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save) dialog.setDefaultSuffix(QStringLiteral("json"));
  TWindowPlacement::CentreOnOwner(&dialog);
  // Cancel, or an accept with no file, returns an empty string, which every caller takes as "do
  // nothing".
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

void TSiteBookForm::SiteImportFileZillaActionExecute() {
  // The target is taken before the dialog runs, so the import goes where the command target was
  // when the command started.
  TSiteBookNode* target = CommandTarget();
  QString start = TFileZillaSites::DefaultFilePath();
  // Falls back to the home folder when FileZilla's usual file is not there.
  if (!QFileInfo::exists(start)) start = QDir::homePath();
  const QString path = ChooseSiteListFile(
      tr("Import from FileZilla"), start,
      tr("FileZilla site manager (sitemanager.xml);;XML files (*.xml);;All files (*)"), false);
  if (path.isEmpty()) return;
  // The FileZilla sites go into a new folder whose name FinishImport passes through
  // FreeFolderName, starting from "FileZilla".
  AddImportedSites(target, TFileZillaSites::ReadFile(path), QStringLiteral("FileZilla"));
}

void TSiteBookForm::SiteImportActionExecute() {
  TSiteBookNode* target = CommandTarget();
  const QString path = ChooseSiteListFile(tr("Import Site List"), QDir::homePath(),
                                          tr("Site lists (*.json);;All files (*)"), false);
  if (path.isEmpty()) return;
  // An empty folder name adds the list's nodes directly under the target.
  AddImportedSites(target, TSiteBookTransfer::ReadFile(path), QString());
}

void TSiteBookForm::SiteExportActionExecute() {
  TSiteBookNode* target = CommandTarget();
  // The suggested name is the target's name, or "sites" for the root, in the home folder; for
  // example, a folder "Work" suggests "Work.json".
  const QString start = QDir::home().filePath(
      (target->IsRoot() ? QStringLiteral("sites") : target->Name()) + QStringLiteral(".json"));
  const QString path = ChooseSiteListFile(tr("Export Site List"), start,
                                          tr("Site lists (*.json);;All files (*)"), true);
  if (path.isEmpty()) return;
  QString error;
  // The export reads the store under the target's key path, not the tree items. On failure,
  // `error` holds the text that is shown.
  if (!TSiteBookTransfer::ExportToFile(m_store, SiteKeyPath(target), path, error)) {
    QMessageBox box(QMessageBox::Critical, tr("Site Book Export Error"), error, QMessageBox::Ok,
                    this);
    // Plain text, so paths or names in the message are not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return;
  }
  StatusLabel->setText(tr("Sites saved to %1 (without passwords).").arg(path));
}

namespace {

// The import's one answer: what came in, what did not and why.
void ShowImportSummary(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                       const QString& details) {
  QMessageBox box(icon, TSiteBookForm::tr("Site Book Import"), text, QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("ImportSummary"));
  box.setTextFormat(Qt::PlainText);  // names from the file are not markup
  // The details section appears only when there is something to list.
  if (!details.isEmpty()) box.setDetailedText(details);
  box.exec();
}

}  // namespace

void TSiteBookForm::AddImportedSites(TSiteBookNode* target, const TSiteImport& result,
                                     const QString& newFolder) {
  const auto show = [this](QMessageBox::Icon icon, const QString& text, const QString& details) {
    ShowImportSummary(this, icon, text, details);
  };
  // A read error stops the import before anything is written.
  if (!result.Error.isEmpty()) {
    show(QMessageBox::Critical, tr("Nothing was imported. %1").arg(result.Error), QString());
    return;
  }
  const QString parentPath = SiteKeyPath(target);
  // The target's key must exist in the store; otherwise nothing is written and the keyring is not
  // asked.
  if (!m_store.KeyExists(parentPath)) {
    show(QMessageBox::Critical, tr("Cannot open key for [%1].").arg(target->Name()), QString());
    return;
  }
  // The passwords go into the keyring before the sites are written, so the settings file
  // never holds one the keyring would have taken. Ids are made in this copy.
  auto imported = std::make_shared<TSiteImport>(result);
  auto sites = std::make_shared<std::vector<TPasswordMigration::TSiteAt>>();
  CollectPasswords(imported->Nodes, *sites);
  // Without passwords, FinishImport runs at once with an empty result and a count of zero, so the
  // summary adds no sentence about passwords.
  if (sites->empty()) {
    FinishImport(parentPath, *imported, newFolder, {}, 0);
    return;
  }
  StatusLabel->setText(tr("Putting the imported passwords into the keyring..."));
  // The migration is parented to this form and released by deleteLater once its callback has run.
  auto* migration = new TPasswordMigration(m_store, this);
  migration->Run(*sites, [this, migration, imported, sites, parentPath,
                          newFolder](const TPasswordMigration::TResult& moved) {
    migration->deleteLater();
    // What the keyring did not take is kept in the settings file, as before: nothing is lost.
    for (size_t i = size_t(moved.Moved); i < sites->size(); ++i)
      (*sites)[i].Site->PasswordPlace = TPasswordPlace::SettingsFile;
    StatusLabel->clear();
    // All collected passwords are counted, so FinishImport can work out how many stayed in the
    // file as the count minus Moved.
    FinishImport(parentPath, *imported, newFolder, moved, int(sites->size()));
  });
}

void TSiteBookForm::FinishImport(const QString& parentPath, const TSiteImport& result,
                                 const QString& newFolder, const TPasswordMigration::TResult& moved,
                                 int passwords) {
  const auto show = [this](QMessageBox::Icon icon, const QString& text, const QString& details) {
    ShowImportSummary(this, icon, text, details);
  };
  // The folder may have gone while the keyring was asked.
  TSiteBookNode* target = NodeAtKeyPath(parentPath);
  if (target == nullptr || !target->IsFolder() || !m_store.KeyExists(parentPath)) {
    show(QMessageBox::Critical,
         tr("Nothing was imported: the folder %1 is gone.").arg(parentPath.section('\\', -1)),
         QString());
    return;
  }
  QStringList added;
  if (!result.Nodes.empty()) {
    if (newFolder.isEmpty()) {
      // AddImportedNodes returns the names of the top-level keys it wrote, and the loop below
      // loads those names into the tree.
      added = AddImportedNodes(m_store, parentPath, result.Nodes);
    } else {
      TImportedNode folder;
      // All nodes become children of one new folder, so `added` then holds at most that folder's
      // name.
      folder.Name = FreeFolderName(m_store, parentPath, newFolder);
      folder.Children = result.Nodes;
      added = AddImportedNodes(m_store, parentPath, {folder});
    }
  }
  TSiteBookNode* first = nullptr;
  for (const QString& name : added) {
    // LoadKey is expected to append the key as the last child. The name check below keeps a node
    // that LoadKey did not add from being expanded or selected.
    LoadKey(target, parentPath, name);
    auto* node = static_cast<TSiteBookNode*>(target->child(target->childCount() - 1));
    if (node != nullptr && node->Name() == name) {
      node->setExpanded(true);
      if (first == nullptr) first = node;
    }
  }
  // Only when something was added does the selection move to the first new node; the right-click
  // highlight is cleared so that commands act on that node.
  if (first != nullptr) {
    target->setExpanded(true);
    RemoveHighlight();
    SiteBookTreeView->setCurrentItem(first);
    SiteBookTreeView->expandItem(first);
  }
  // Refreshes the icons and the action states after the tree has changed.
  UpdateNodeIcons();
  Actions->UpdateActions();

  const QString imported = tr("%Ln sites", nullptr, result.SiteCount());
  const QString folders = tr("%Ln folders", nullptr, result.FolderCount());
  QString text;
  QStringList details;
  const QString skipped = QLocale().toString(result.Skipped.size());
  // "in 0 folders" says nothing about a list without folders.
  if (result.Skipped.isEmpty()) {
    text = result.FolderCount() == 0 ? tr("Imported %1.").arg(imported)
                                     : tr("Imported %1 in %2.").arg(imported, folders);
  } else {
    text = result.FolderCount() == 0
               ? tr("Imported %1; skipped %2:").arg(imported, skipped)
               : tr("Imported %1 in %2; skipped %3:").arg(imported, folders, skipped);
    for (int i = 0; i < result.Skipped.size(); ++i) {
      // Each skipped entry is escaped by EscapedControls. Only the first kSkippedLinesShown
      // entries go into the text, but all of them go into the details; for example, 20 skipped
      // entries show 15 lines plus "and 5 more".
      const QString line = EscapedControls(result.Skipped.at(i));
      if (i < kSkippedLinesShown) text += QLatin1Char('\n') + line;
      details << line;
    }
    if (result.Skipped.size() > kSkippedLinesShown) {
      text += QLatin1Char('\n') +
              tr("and %1 more (see the details)")
                  .arg(QLocale().toString(result.Skipped.size() - kSkippedLinesShown));
    }
  }
  if (passwords > 0) {
    QStringList where;
    if (moved.Moved > 0)
      where << tr("%Ln passwords were put in the keyring.", nullptr, moved.Moved);
    // For example, 4 passwords with Moved 1 give one sentence for the keyring and one for 3
    // passwords kept in the settings file.
    const int left = passwords - moved.Moved;
    if (left > 0) {
      where << (moved.KeyringMissing
                    ? tr("%Ln passwords were kept in the settings file: no keyring is available.",
                         nullptr, left)
                    : tr("%Ln passwords were kept in the settings file: the keyring did not take "
                         "them (%1).",
                         nullptr, left)
                          .arg(moved.Problem));
    }
    text += QStringLiteral("\n\n") + where.join(QLatin1Char(' '));
  }
  if (!result.Notes.isEmpty()) {
    text +=
        QStringLiteral("\n\n") + tr("Some sites were changed on the way in; the details say how.");
    // A blank line separates the skipped entries from the notes in the details.
    if (!details.isEmpty()) details << QString();
    for (const QString& note : result.Notes) details << EscapedControls(note);
  }
  // The icon is a warning when anything was skipped, and information otherwise.
  show(result.Skipped.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, text,
       details.join(QLatin1Char('\n')));
}
