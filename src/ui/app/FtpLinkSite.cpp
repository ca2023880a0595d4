#include "ui/app/FtpLinkSite.h"

#include "core/ftp/FtpUrl.h"
#include "core/settings/SiteProperties.h"

std::unique_ptr<TSiteProperties> SiteForFtpLink(const QString& address, const QString& email,
                                                QString* error) {
  TFtpUrl url;
  if (!TFtpUrl::Parse(address, url, error)) return nullptr;
  auto site = std::make_unique<TSiteProperties>();
  site->QuickConnect = true;
  site->HostName = url.Host;
  site->Port = url.Port.toInt();
  site->Encryption = url.Encryption;
  if (url.User.isEmpty() || url.User == QLatin1String("anonymous")) {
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
