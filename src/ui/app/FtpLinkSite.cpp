#include "ui/app/FtpLinkSite.h"

#include "core/session/ServerUrl.h"
#include "core/settings/SiteProperties.h"

std::unique_ptr<TSiteProperties> SiteForFtpLink(const QString& address, const QString& email,
                                                QString* error) {
  TServerUrl url;
  if (!TServerUrl::Parse(address, url, error)) return nullptr;
  auto site = std::make_unique<TSiteProperties>();
  site->QuickConnect = true;
  site->Protocol = url.Protocol;
  site->HostName = url.Host;
  site->Port = url.Port.toInt();
  site->Encryption = url.Encryption;
  if (url.Protocol == TRemoteProtocol::Sftp) {
    // SSH has no anonymous login: without a user the login takes the one ~/.ssh/config or the
    // local account gives, as ssh does; the e-mail address is never sent as a password.
    site->UserName = url.User;
  } else if (url.User.isEmpty() || url.User == QLatin1String("anonymous")) {
    site->UserName = QStringLiteral("anonymous");
    site->Password = email;
  } else {
    site->UserName = url.User;
  }
  // The folder of the address is where the window opens.
  site->RememberLastVisitFolder = !url.Folder.isEmpty();
  site->InitialFolder = url.Folder;
  return site;
}
