/*
 * Builds a read-only dialog that reports one FTP connection's host, port, address, system type and
 * resume support. ServerInfoOf copies those facts out of a background client into a plain
 * TServerInfo value, so the dialog never reads the client itself. ShowServer then writes that
 * value into the widgets the constructor made, so the constructor must have run first.
 */
#include "ui/remotedialogs/ServerInfoForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/common/ShellIcons.h"
#include "ui/remotedialogs/InfoDialogParts.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/ShellImageList.h"

TServerInfo ServerInfoOf(const TThreadedFTPClient& client) {
  TServerInfo info;
  info.HostName = client.Endpoint.Host;
  info.Port = client.Endpoint.Port;
  // Through a proxy the address the client resolved is the proxy's, not the server's.
  info.IPAddress = client.ThroughProxy() ? QStringLiteral("?") : client.ServerAddress();
  info.ServerType = client.SystemType;
  info.ResumeSupported = client.ResumeSupported;
  return info;
}

namespace {

// The fields are read-only line edits rather than labels, so the user can still select and copy a
// value; the object name lets the widget be found by name.
QLineEdit* ReadOnlyField(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setReadOnly(true);
  return edit;
}

}  // namespace

TServerInfoForm::TServerInfoForm(QWidget* owner) : QDialog(owner) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("ServerInfoForm"));
  setWindowTitle(tr("Server Information"));
  ApplyOptionsFont(this);

  // PageControl goes in by address here and comes back to Finish below as a value, so this call
  // must come before Finish.
  QWidget* general = InfoDialogParts::AddGeneralPage(this, &PageControl);

  NetworkImage = new QLabel(general);
  NetworkImage->setObjectName(QStringLiteral("NetworkImage"));
  NetworkImage->setFixedSize(32, 32);
  // The pixmap is rendered at the screen's device pixel ratio, so the 32 by 32 logical pixels stay
  // sharp on high-density displays.
  NetworkImage->setPixmap(
      ShellImages().Icon(ShellIcons().NetworkIcon()).pixmap(QSize(32, 32), devicePixelRatioF()));
  HostNameEdit = ReadOnlyField("HostNameEdit", general);
  PortEdit = ReadOnlyField("PortEdit", general);
  IPAddressEdit = ReadOnlyField("IPAddressEdit", general);
  ServerTypeEdit = ReadOnlyField("ServerTypeEdit", general);
  ResumeLabel = new QLabel(general);
  ResumeLabel->setObjectName(QStringLiteral("ResumeLabel"));
  auto* form = new QFormLayout;
  form->addRow(tr("Host Name:"), HostNameEdit);
  form->addRow(tr("Port:"), PortEdit);
  form->addRow(tr("IP Address:"), IPAddressEdit);
  form->addRow(tr("Server Type:"), ServerTypeEdit);
  // An empty label makes the resume sentence sit in the field column alone, under the four edits.
  form->addRow(QString(), ResumeLabel);
  auto* page = new QHBoxLayout(general);
  page->addWidget(NetworkImage, 0, Qt::AlignTop);
  page->addSpacing(12);
  // Stretch factor 1 gives the form all spare width; the icon column keeps its fixed 32 pixels
  // plus 12 of spacing.
  page->addLayout(form, 1);

  InfoDialogParts::Finish(this, PageControl, QSize(441, 249), false);
}

void TServerInfoForm::ShowServer(const TServerInfo& info) {
  HostNameEdit->setText(info.HostName);
  PortEdit->setText(info.Port);
  IPAddressEdit->setText(info.IPAddress);
  // The server's own words (its SYST reply).
  ServerTypeEdit->setText(EscapedControls(info.ServerType));
  // The sentence is chosen from the boolean alone; there is no third state for unknown support.
  ResumeLabel->setText(info.ResumeSupported ? tr("Server Supports Resuming Transfer")
                                            : tr("Server Does not Support Resuming Transfer"));
}
