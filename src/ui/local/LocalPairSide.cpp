/*
 * Adapts the local explorer window to the pairing interface. Folders are exchanged as lists of
 * path components, which PathOf turns into absolute paths, and the shown folder is read from the
 * file list. Comparison entries are read later through a reader that keeps its own copy of the
 * folder path. Marks, legend and notes are drawn on the window's list, legend and status bar.
 * Going to or making a folder navigates the window, and a failed make ends synchronized browsing.
 */
#include "ui/local/LocalPairSide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QStatusBar>
#include <algorithm>

#include "core/common/ControlChars.h"
#include "ui/local/LocalExplorerForm.h"
#include "ui/local/LocalFileListView.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/CompareLegend.h"
#include "ui/widgets/LocalExplorerLink.h"

namespace {

// How long, in milliseconds, a pairing note stays in the status bar.
constexpr int kNoteMs = 15000;

}  // namespace

TLocalPairSide::TLocalPairSide(TLocalExplorerForm* window) : m_window(window) {}

QString TLocalPairSide::PathOf(const QStringList& names) {
  // For example, {"home", "me"} gives "/home/me", and an empty list gives "/", the root.
  return QLatin1Char('/') + names.join(QLatin1Char('/'));
}

QWidget* TLocalPairSide::PairWindow() {
  return m_window;
}

bool TLocalPairSide::ShownFolder(QStringList& names) const {
  const QString folder = m_window->FileList->Folder();
  // A folder that is no absolute path, such as an empty one, has no components to offer.
  if (!folder.startsWith(QLatin1Char('/'))) return false;
  // Cleaning first drops "." parts and doubled slashes, so "/home//me/." gives {"home", "me"}.
  names = QDir::cleanPath(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return true;
}

TPairedExplorer::TEntriesReader TLocalPairSide::FolderEntries(
    std::optional<int> clockOffset) const {
  Q_UNUSED(clockOffset);  // local times are exact
  const QString folder = m_window->FileList->Folder();
  if (!folder.startsWith(QLatin1Char('/'))) return {};
  // The lambda copies the folder, so the reader reads the folder shown when it was made even if
  // the list moves on.
  return [folder](std::vector<TSyncEntry>& entries) { return ReadLocalFolder(folder, entries); };
}

void TLocalPairSide::ShowMarks(const TCompareMarks* marks) {
  TLocalFileListView* list = m_window->FileList;
  // The list's root path tells the marks which folder they belong to.
  list->SetCompareMarks(marks, list->Model()->filePath(list->RootIndex()));
}

void TLocalPairSide::ShowPairing(bool compare, bool syncBrowse, const QString& note) {
  Q_UNUSED(syncBrowse);
  TExplorerPairing* pairing = LocalExplorerLink().Pairing.data();
  const bool paired = pairing != nullptr && pairing->Remote() != nullptr;
  m_window->CompareLegend->SetNote(note);
  // The legend shows only while a remote explorer is paired and comparing is on.
  m_window->CompareLegend->setVisible(paired && compare);
  m_window->Actions->UpdateActions();
}

TPairedExplorer::TFolderKnown TLocalPairSide::HasFolder(const QStringList& names) const {
  return QFileInfo(PathOf(names)).isDir() ? TFolderKnown::Yes : TFolderKnown::No;
}

bool TLocalPairSide::GoToFolder(const QStringList& names) {
  return m_window->NavigateTo(PathOf(names));
}

void TLocalPairSide::MakeFolderAndEnter(const QStringList& names) {
  const QString path = PathOf(names);
  // The names come from the server: one that is no single path component is refused.
  const bool usable = std::none_of(names.begin(), names.end(), [](const QString& name) {
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
           name.contains(QLatin1Char('/')) || !LineBreakReason(name).isEmpty();
  });
  // The checks short-circuit: nothing is made when a name is refused, and there is no navigation
  // when mkpath fails.
  if (!usable || !QDir().mkpath(path) || !m_window->NavigateTo(path)) {
    QMessageBox::warning(
        m_window, QCoreApplication::translate("TLocalPairSide", "Synchronized Browsing"),
        QCoreApplication::translate("TLocalPairSide", "The folder \"%1\" could not be created.")
            .arg(EscapedControls(path)));
    if (TExplorerPairing* pairing = LocalExplorerLink().Pairing.data()) {
      pairing->LeaveSyncBrowse(QCoreApplication::translate(
          "TLocalPairSide", "Synchronized browsing ended: the folder could not be created."));
    }
  }
}

void TLocalPairSide::PairNote(const QString& text) {
  m_window->statusBar()->showMessage(text, kNoteMs);
}
