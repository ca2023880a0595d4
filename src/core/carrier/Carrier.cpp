/*
 * Derives what a carrier needs from a queue item: the request to run, the endpoints it connects
 * to, and text keys for those logins and servers that let the queue match, reuse or turn away
 * connections. Uploads use only the destination, downloads only the source, and server-to-server
 * transfers both.
 */
#include "core/carrier/Carrier.h"

// A nonzero IsFolder chooses an explore request; any direction other than upload or
// server-to-server is handled as a download.
TCarryRequest CarryRequestFor(const TFTPCarryItem& item) {
  const bool folder = item.IsFolder != 0;
  switch (item.Direction) {
    case carryUpload:
      return folder ? TCarryRequest::ExploreUpload : TCarryRequest::CarryUpload;
    case carryServerToServer:
      return folder ? TCarryRequest::ExploreServerToServer : TCarryRequest::CarryServerToServer;
    default:
      return folder ? TCarryRequest::ExploreDownload : TCarryRequest::CarryDownload;
  }
}

namespace {

bool UsesSource(const TFTPCarryItem& item) {
  return item.Direction != carryUpload;
}
bool UsesDestination(const TFTPCarryItem& item) {
  return item.Direction != carryDownload;
}

// The host is lowercased and the port trimmed, so "Host" with "21 " and "host" with "21" both give
// "host:21".
QString Server(const QString& host, const QString& port) {
  return host.toLower() + QLatin1Char(':') + port.trimmed();
}

}  // namespace

QString CarrierLoginKey(const TServerEndpoint& endpoint) {
  QString key;
  // Each part is prefixed with its length, so separators inside parts cannot shift the boundaries:
  // "host:21", "ann", "pw" give "7:host:213:ann2:pw".
  for (const QString& part :
       {Server(endpoint.Host, endpoint.EffectivePort()), endpoint.User, endpoint.Password})
    key += QString::number(part.size()) + QLatin1Char(':') + part;
  return key;
}

QStringList CarrierLoginKeys(const TFTPCarryItem& item) {
  QStringList keys;
  if (UsesSource(item)) keys << CarrierLoginKey(item.Source);
  if (UsesDestination(item)) keys << CarrierLoginKey(item.Destination);
  return keys;
}

TServerEndpoint CarrierEndpoint(const TServerEndpoint& side, const TCarrierConnection& connection) {
  TServerEndpoint endpoint = side;
  // Only FTP sides with a direct way take the queue's proxy; every other side keeps its own.
  if (endpoint.Proxy.Type == ftpDirect && endpoint.Protocol == TRemoteProtocol::Ftp)
    endpoint.Proxy = connection.Proxy;
  return endpoint;
}

bool TCarrierLogins::SameLogins(const TCarrierLogins& other) const {
  // Passive mode and the listing option are set per request on a logged-in connection.
  return UsesSource == other.UsesSource && UsesDestination == other.UsesDestination &&
         (!UsesSource || Source.SameLogin(other.Source)) &&
         (!UsesDestination || Destination.SameLogin(other.Destination));
}

TCarrierLogins CarrierLoginsOf(const TFTPCarryItem& item, const TCarrierConnection& connection) {
  TCarrierLogins logins;
  logins.UsesSource = UsesSource(item);
  logins.UsesDestination = UsesDestination(item);
  if (logins.UsesSource) logins.Source = CarrierEndpoint(item.Source, connection);
  if (logins.UsesDestination) logins.Destination = CarrierEndpoint(item.Destination, connection);
  return logins;
}

QStringList CarrierServers(const TFTPCarryItem& item) {
  QStringList servers;
  if (UsesSource(item)) servers << Server(item.Source.Host, item.Source.EffectivePort());
  if (UsesDestination(item))
    servers << Server(item.Destination.Host, item.Destination.EffectivePort());
  return servers;
}
