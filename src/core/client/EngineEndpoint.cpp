/*
 * Puts a server endpoint's settings (proxy or SOCKS, host, port, login, encryption, passive mode,
 * listing option) into an engine, and tells whether an engine's current settings already serve an
 * endpoint. Both functions read the proxy port through ProxyPortOf, so an engine set by
 * ApplyEndpoint compares equal to the same endpoint.
 */
#include "core/client/EngineEndpoint.h"

#include "core/ftp/FtpClientEx.h"

namespace {

// The engine's own default ("ftp") stands when no proxy port was given.
QString ProxyPortOf(const TFtpClientEx& engine, const TProxySettings& proxy) {
  // " 2121 " gives "2121"; a blank port keeps the engine's current value.
  return proxy.Port.trimmed().isEmpty() ? engine.ProxyPort : proxy.Port.trimmed();
}

}  // namespace

void ApplyEndpoint(TFtpClientEx& engine, const TServerEndpoint& endpoint) {
  const TProxySettings& proxy = endpoint.Proxy;
  // Before the passive mode: a proxy or SOCKS connection forces passive data connections.
  engine.SetConnectionType(proxy.Type);
  // Any type other than ftpProxy and ftpDirect is given as SOCKS settings.
  if (proxy.Type == ftpProxy) {
    engine.ProxyServer = proxy.Host;
    engine.ProxyPort = ProxyPortOf(engine, proxy);
  } else if (proxy.Type != ftpDirect) {
    engine.SetSocksServer(proxy.Host);
    engine.SetSocksPort(proxy.Port);
    engine.SetSocksUserCode(proxy.User);
    engine.SetSocksPassword(proxy.Password);
  }
  engine.HostName = endpoint.Host;
  engine.Port = endpoint.EffectivePort();
  engine.UserName = endpoint.User;
  engine.PassWord = endpoint.Password;
  engine.Encryption = endpoint.Encryption;
  engine.SetPassive(endpoint.PassiveMode);
  engine.LsOption = endpoint.LsOption;
}

// The host is compared ignoring case; the user and password must match exactly. The passive mode
// and LsOption are not compared.
bool EngineServes(const TFtpClientEx& engine, const TServerEndpoint& endpoint) {
  const TProxySettings& proxy = endpoint.Proxy;
  if (engine.ConnectionType() != proxy.Type) return false;
  if (proxy.Type == ftpProxy &&
      (engine.ProxyServer != proxy.Host || engine.ProxyPort != ProxyPortOf(engine, proxy)))
    return false;
  // SOCKS fields are compared untrimmed, as ApplyEndpoint set them.
  if (proxy.Type != ftpDirect && proxy.Type != ftpProxy &&
      (engine.SocksServer() != proxy.Host || engine.SocksPort() != proxy.Port ||
       engine.SocksUserCode() != proxy.User || engine.SocksPassword() != proxy.Password))
    return false;
  return engine.HostName.compare(endpoint.Host, Qt::CaseInsensitive) == 0 &&
         engine.Port == endpoint.EffectivePort() && engine.UserName == endpoint.User &&
         engine.PassWord == endpoint.Password && engine.Encryption == endpoint.Encryption;
}
