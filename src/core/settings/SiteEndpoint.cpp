/*
 * Builds a connection endpoint from a saved site's fields and the global FTP proxy option.
 */
#include "core/settings/SiteEndpoint.h"

#include "core/settings/GlobalOptions.h"
#include "core/settings/SiteProperties.h"

TProxySettings OptionsProxy(const TGlobalOptions& options) {
  TProxySettings proxy;
  // Type 0 means no proxy; any other value gives an FTP proxy at the options' server and port.
  if (options.FTPProxyType == 0) return proxy;
  proxy.Type = ftpProxy;
  proxy.Host = options.FTPProxyServer;
  proxy.Port = QString::number(options.FTPProxyPort);
  return proxy;
}

TServerEndpoint SiteEndpoint(const TSiteProperties& site, const TGlobalOptions& options) {
  TServerEndpoint endpoint;
  endpoint.Protocol = site.Protocol;
  endpoint.Host = site.HostName;
  // No port stored (0 or less): the protocol's own.
  endpoint.Port = site.Port > 0 ? QString::number(site.Port) : QString();
  endpoint.User = site.UserName;
  endpoint.Password = site.Password;
  // Out-of-range numbers are clamped: 7 becomes 3 and -1 becomes 0.
  endpoint.Encryption = TFtpEncryption(qBound(0, site.Encryption, 3));
  endpoint.PassiveMode = site.PassiveMode;
  endpoint.LsOption = site.ListOption;
  if (site.Protocol == TRemoteProtocol::Ftp) endpoint.Proxy = OptionsProxy(options);
  return endpoint;
}
