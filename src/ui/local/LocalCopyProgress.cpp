/*
 * Reports the progress of a local copy or move through TLocalFileOperations hooks. For makes one
 * shared TLocalCopyProgress and binds its Step into the hooks, so the object, and any dialog it
 * opened, lives as long as the hooks are held. Step counts files and, only after half a second,
 * opens a window-modal busy dialog whose Cancel makes Step return false.
 */
#include "ui/local/LocalCopyProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "core/settings/GlobalOptions.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/TargetExistsForm.h"

namespace {

constexpr int kShowAfterMs = 500;

}  // namespace

TLocalCopyProgress::TLocalCopyProgress(QWidget* owner, bool move) : m_owner(owner), m_move(move) {
  m_started.start();
}

TLocalCopyProgress::~TLocalCopyProgress() = default;

TLocalFileOperations::TProgress TLocalCopyProgress::For(QWidget* owner, bool move) {
  auto progress = std::make_shared<TLocalCopyProgress>(owner, move);
  TLocalFileOperations::TProgress hooks;
  // The lambda holds the shared pointer, so every copy of the hooks shares one count and one
  // dialog.
  hooks.Step = [progress](const QString& fileName) { return progress->Step(fileName); };
  // A file onto one of its name: the options' choice, asked over the window.
  hooks.IfExists = GlobalOptions().TargetExists;
  hooks.Ask = [owner = QPointer<QWidget>(owner)](const TTargetExistsQuestion& question) {
    return TTargetExistsForm::Ask(owner, question);
  };
  return hooks;
}

bool TLocalCopyProgress::Step(const QString& fileName) {
  ++m_files;
  if (m_dialog == nullptr) {
    // Short work shows no window and lets no other event in.
    if (m_started.elapsed() < kShowAfterMs) return true;
    m_dialog = std::make_unique<QProgressDialog>(m_owner);
    m_dialog->setObjectName(QStringLiteral("CopyProgress"));
    UseDialogFrame(m_dialog.get());
    m_dialog->setWindowTitle(m_move ? tr("Moving") : tr("Copying"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setRange(0, 0);  // the total is not counted first
    m_dialog->setMinimumDuration(0);
    m_dialog->show();
  }
  m_dialog->setLabelText((m_move ? tr("Moving \"%1\" (file %2)") : tr("Copying \"%1\" (file %2)"))
                             .arg(fileName)
                             .arg(m_files));
  // Lets the dialog repaint and register a Cancel click between files.
  QCoreApplication::processEvents();
  return !m_dialog->wasCanceled();
}
