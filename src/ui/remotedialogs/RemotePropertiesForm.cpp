/*
 * Builds a one-page properties dialog for a remote item. Its rows are filled from a listing entry
 * (ShowEntry) or, for a tree folder, from just a name and icon (ShowFolderNode), while SetPath
 * sets the holding folder's path separately. Long values sit in eliding labels and the rest in
 * plain-text labels the user can select and copy. Texts sent by the server pass through
 * EscapedControls before they are shown.
 */
#include "ui/remotedialogs/RemotePropertiesForm.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/common/ControlChars.h"
#include "core/common/PathHelpers.h"
#include "core/common/ShellIcons.h"
#include "core/ftp/FTPListItem.h"
#include "ui/remotedialogs/InfoDialogParts.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/ShellImageList.h"

namespace {

QLabel* ValueLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Plain text, so a server-sent value containing markup is shown as it is rather than rendered as
  // rich text.
  label->setTextFormat(Qt::PlainText);
  return label;
}

TElidedLabel* ElidedValue(const char* name, QWidget* parent) {
  auto* label = new TElidedLabel(parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

QFrame* Rule(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

QString PropertiesSizeText(qint64 size) {
  if (size < 0) return QStringLiteral("?");  // a file link whose size was never learnt
  // FormatFileSize gives the short form, and the exact byte count follows in parentheses.
  return QStringLiteral("%1 (%2)").arg(FormatFileSize(size)).arg(size);
}

TRemotePropertiesForm::TRemotePropertiesForm(QWidget* owner) : QDialog(owner) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("RemotePropertiesForm"));
  setWindowTitle(tr("Properties"));
  ApplyOptionsFont(this);

  // The tab widget is stored in PageControl and later handed to Finish as the dialog's content.
  QWidget* general = InfoDialogParts::AddGeneralPage(this, &PageControl);

  IconImage = new QLabel(general);
  IconImage->setObjectName(QStringLiteral("IconImage"));
  // Fixed to 32 by 32, the size SetIcon asks for.
  IconImage->setFixedSize(32, 32);
  NameLabel = ElidedValue("NameLabel", general);
  auto* heading = new QHBoxLayout;
  heading->addWidget(IconImage);
  heading->addSpacing(12);
  heading->addWidget(NameLabel, 1);

  TypeValue = ElidedValue("TypeValue", general);
  PathValue = ElidedValue("PathValue", general);
  SizeValue = ValueLabel("SizeValue", general);
  DateValue = ValueLabel("DateValue", general);
  PermissionValue = ValueLabel("PermissionValue", general);
  LinkToValue = ElidedValue("LinkToValue", general);
  auto* upper = new QFormLayout;
  upper->addRow(tr("Type:"), TypeValue);
  upper->addRow(tr("Path:"), PathValue);
  upper->addRow(tr("Size:"), SizeValue);
  auto* lower = new QFormLayout;
  lower->addRow(tr("Date:"), DateValue);
  lower->addRow(tr("Permission:"), PermissionValue);
  lower->addRow(tr("Link to:"), LinkToValue);

  auto* page = new QVBoxLayout(general);
  page->addLayout(heading);
  page->addWidget(Rule(general));
  page->addLayout(upper);
  page->addWidget(Rule(general));
  page->addLayout(lower);
  page->addStretch();

  // Centred on the screen, not on the owner, unlike the raw-listing dialog.
  InfoDialogParts::Finish(this, PageControl, QSize(433, 305), false);
}

void TRemotePropertiesForm::SetIcon(int iconIndex) {
  // The pixmap is requested at the dialog's device pixel ratio so the icon stays sharp on
  // high-density screens.
  IconImage->setPixmap(ShellImages().Icon(iconIndex).pixmap(QSize(32, 32), devicePixelRatioF()));
}

// Every text of an entry comes from the server: control characters show escaped.
void TRemotePropertiesForm::ShowEntry(const TFTPListItem& entry) {
  SetIcon(entry.IconIndex());
  NameLabel->setText(EscapedControls(entry.Name));
  TypeValue->setText(EscapedControls(entry.TypeName()));
  // Folders and other non-files show "0"; a file whose size is negative shows "?" through
  // PropertiesSizeText.
  SizeValue->setText(entry.IsFile ? PropertiesSizeText(entry.Size) : QStringLiteral("0"));
  // Date and time are joined with one space and escaped together.
  DateValue->setText(EscapedControls(entry.DateText() + QLatin1Char(' ') + entry.TimeText()));
  PermissionValue->setText(EscapedControls(entry.Permissions));
  // "Not a link" is translated here rather than escaped, since it does not come from the server.
  LinkToValue->setText(entry.IsLink ? EscapedControls(entry.LinkTarget) : tr("Not a link"));
}

void TRemotePropertiesForm::ShowFolderNode(const QString& name, int iconIndex) {
  SetIcon(iconIndex);
  NameLabel->setText(EscapedControls(name));
  // The folder type name comes from ShellIcons, since there is no entry to ask.
  TypeValue->setText(ShellIcons().FolderTypeName());
  SizeValue->setText(QStringLiteral("0"));
  // Without an entry the date, permissions and link target are unknown and show "?".
  DateValue->setText(QStringLiteral("?"));
  PermissionValue->setText(QStringLiteral("?"));
  LinkToValue->setText(QStringLiteral("?"));
}

void TRemotePropertiesForm::SetPath(const QString& folderPathSlash) {
  // Neither Show method touches the path, so the caller sets it with this call as well.
  PathValue->setText(EscapedControls(folderPathSlash));
}
