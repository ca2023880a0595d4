/*
 * Builds a read-only properties dialog for one or several local paths from QFileInfo and a walk of
 * folder trees. The constructor picks ShowOne for exactly one path and ShowMany otherwise. Both
 * fill the form through AddRow, which also records each label with its value widget so that Value
 * can find a row's text later. Folder sizes and file counts come from TreeSize, which walks the
 * whole tree synchronously before the dialog shows.
 */
#include "ui/local/LocalPropertiesForm.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "core/common/CountText.h"
#include "core/common/PathHelpers.h"
#include "core/common/ShellIcons.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

QString PermissionText(QFile::Permissions p) {
  QString text;
  // Owner, group and other bits come in that order, so mode 0644 reads "rw-r--r--".
  text += p & QFile::ReadOwner ? 'r' : '-';
  text += p & QFile::WriteOwner ? 'w' : '-';
  text += p & QFile::ExeOwner ? 'x' : '-';
  text += p & QFile::ReadGroup ? 'r' : '-';
  text += p & QFile::WriteGroup ? 'w' : '-';
  text += p & QFile::ExeGroup ? 'x' : '-';
  text += p & QFile::ReadOther ? 'r' : '-';
  text += p & QFile::WriteOther ? 'w' : '-';
  text += p & QFile::ExeOther ? 'x' : '-';
  return text;
}

QString SizeText(qint64 bytes) {
  // The short form from FormatFileSize, followed by the exact byte count in the user's locale.
  return QCoreApplication::translate("TLocalPropertiesForm", "%1 (%2 bytes)")
      .arg(FormatFileSize(bytes), QLocale().toString(bytes));
}

// Bytes and files below a folder, links not followed.
qint64 TreeSize(const QString& folder, int& files) {
  qint64 total = 0;
  // Hidden and system files count too, while the Files filter keeps folders themselves out of the
  // count.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isSymLink()) continue;
    total += info.size();
    // `files` is added to, not set, so callers can sum over several folders.
    ++files;
  }
  return total;
}

}  // namespace

TLocalPropertiesForm::TLocalPropertiesForm(const QStringList& paths, QWidget* owner)
    : QDialog(owner) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("LocalPropertiesForm"));
  ApplyOptionsFont(this);
  auto* layout = new QVBoxLayout(this);
  m_form = new QFormLayout;
  layout->addLayout(m_form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // Zero paths also take ShowMany, which then counts no items.
  if (paths.size() == 1) {
    ShowOne(paths.first());
  } else {
    ShowMany(paths);
  }
  TWindowPlacement::CentreOnOwner(this);
}

void TLocalPropertiesForm::AddRow(const QString& label, const QString& value) {
  auto* shown = new QLabel(value, this);
  shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Plain text keeps a name that holds markup from being rendered.
  shown->setTextFormat(Qt::PlainText);
  m_form->addRow(label + QLatin1Char(':'), shown);
  // Labels and value widgets are appended together, so index i of one matches index i of the
  // other.
  m_labels << label;
  m_values << shown;
}

QString TLocalPropertiesForm::Value(const QString& label) const {
  const qsizetype i = m_labels.indexOf(label);
  // If a label was added twice, the first row's text is returned.
  return i < 0 ? QString() : m_values[i]->text();
}

void TLocalPropertiesForm::ShowOne(const QString& path) {
  const QFileInfo info(path);
  // A root such as "/" has no file name, so the whole path serves as the title.
  setWindowTitle(tr("%1 Properties").arg(info.fileName().isEmpty() ? path : info.fileName()));
  auto* icon = new QLabel(this);
  icon->setPixmap(QFileIconProvider().icon(info).pixmap(32, 32));
  m_form->addRow(icon, new QLabel(info.fileName().isEmpty() ? path : info.fileName(), this));
  const bool folder = info.isDir();
  AddRow(tr("Type"),
         folder ? ShellIcons().FolderTypeName() : ShellIcons().TypeNameOf(info.fileName()));
  AddRow(tr("Location"), info.absolutePath());
  // QFileInfo follows links, so a link to a folder also takes the folder branch below and is sized
  // by its target's contents.
  if (info.isSymLink()) AddRow(tr("Link Target"), info.symLinkTarget());
  if (folder) {
    int files = 0;
    const qint64 bytes = TreeSize(path, files);
    AddRow(tr("Size"), SizeText(bytes));
    AddRow(tr("Contains"), tr("%Ln files", nullptr, files));
  } else {
    AddRow(tr("Size"), SizeText(info.size()));
  }
  const QLocale locale;
  AddRow(tr("Modified"), locale.toString(info.lastModified(), QLocale::LongFormat));
  AddRow(tr("Accessed"), locale.toString(info.lastRead(), QLocale::LongFormat));
  AddRow(tr("Permissions"), PermissionText(info.permissions()));
  AddRow(tr("Owner"), QStringLiteral("%1 / %2").arg(info.owner(), info.group()));
}

void TLocalPropertiesForm::ShowMany(const QStringList& paths) {
  setWindowTitle(tr("Properties"));
  int folders = 0;
  int files = 0;
  qint64 bytes = 0;
  // Folders add their whole tree to both the byte and file totals. For example, two folders
  // holding three files each plus one loose file give 2 folders and 7 files.
  for (const QString& path : paths) {
    const QFileInfo info(path);
    if (info.isDir()) {
      ++folders;
      bytes += TreeSize(path, files);
    } else {
      ++files;
      bytes += info.size();
    }
  }
  AddRow(tr("Items"), FoldersAndFilesText(folders, files));
  AddRow(tr("Size"), SizeText(bytes));
  // The location is taken from the first path only.
  AddRow(tr("Location"), QFileInfo(paths.value(0)).absolutePath());
}
