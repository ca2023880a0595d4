/*
 * Checks how SiteEndpoint turns a stored site plus the global options into the connection
 * description that is handed on. A fully set FTP site is checked field by field first. A table of
 * cases then varies protocol, port, encryption number and proxy type on the same two records, so
 * each row starts from the previous row's values except the four it sets.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "core/settings/GlobalOptions.h"
#include "core/settings/SiteEndpoint.h"
#include "core/settings/SiteProperties.h"

namespace {

TEST(SiteEndpoint, TheSitesConnectionAndTheOptionsWayThere) {
  TSiteProperties site;
  site.HostName = QStringLiteral("ftp.example.org");
  site.Port = 2121;
  site.UserName = QStringLiteral("anna");
  site.Password = QStringLiteral("pw");
  site.PassiveMode = false;
  site.ListOption = QStringLiteral("-la");
  site.Encryption = 1;
  TGlobalOptions options;
  options.FTPProxyType = 1;
  options.FTPProxyServer = QStringLiteral("proxy.example.com");
  options.FTPProxyPort = 8021;

  // The port, including the proxy's, comes back as text: 2121 becomes "2121".
  const TServerEndpoint ftp = SiteEndpoint(site, options);
  EXPECT_EQ(ftp.Protocol, TRemoteProtocol::Ftp);
  EXPECT_EQ(std::tie(ftp.Host, ftp.Port, ftp.User, ftp.Password, ftp.LsOption),
            std::make_tuple(QStringLiteral("ftp.example.org"), QStringLiteral("2121"),
                            QStringLiteral("anna"), QStringLiteral("pw"), QStringLiteral("-la")));
  EXPECT_FALSE(ftp.PassiveMode);
  EXPECT_EQ(ftp.Encryption, ftpEncryptionExplicit);
  EXPECT_TRUE(ftp.SiteKey.isEmpty()) << "only the caller knows the book key";
  EXPECT_EQ(ftp.Proxy.Type, ftpProxy);
  EXPECT_EQ(ftp.Proxy.Host, QStringLiteral("proxy.example.com"));
  EXPECT_EQ(ftp.Proxy.Port, QStringLiteral("8021"));

  // Each row gives the stored integers and what should come out: the port actually used, the
  // encryption enum after bounding, and the proxy kind.
  struct Case {
    const char* what;
    TRemoteProtocol protocol;
    qint32 port;
    qint32 encryption;
    qint32 proxyType;
    QString effectivePort;
    TFtpEncryption wantEncryption;
    TFtpConnectionType wantProxy;
  };
  const Case cases[] = {
      // The FTP proxy speaks FTP: an SFTP site goes directly.
      {"sftp", TRemoteProtocol::Sftp, 0, 3, 1, "22", ftpEncryptionNone, ftpDirect},
      {"no proxy", TRemoteProtocol::Ftp, 21, 3, 0, "21", ftpEncryptionNone, ftpDirect},
      {"no port stored", TRemoteProtocol::Ftp, 0, 2, 0, "990", ftpEncryptionImplicit, ftpDirect},
      // A number no version wrote is bounded as the site dialog bounds it, never cast.
      {"encryption beyond", TRemoteProtocol::Ftp, 21, 7, 1, "21", ftpEncryptionNone, ftpProxy},
      {"encryption below", TRemoteProtocol::Ftp, 21, -2, 0, "21", ftpEncryptionIfAvailable,
       ftpDirect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    site.Protocol = c.protocol;
    // A port of 0 means none is stored, so EffectivePort picks the default: "22" for SFTP and
    // "990" for encryption 2, which comes out as implicit TLS.
    site.Port = c.port;
    site.Encryption = c.encryption;
    options.FTPProxyType = c.proxyType;
    const TServerEndpoint e = SiteEndpoint(site, options);
    EXPECT_EQ(e.Protocol, c.protocol);
    EXPECT_EQ(e.EffectivePort(), c.effectivePort);
    EXPECT_EQ(e.Encryption, c.wantEncryption);
    EXPECT_EQ(e.Proxy.Type, c.wantProxy);
    // Going direct must leave the whole proxy record at its defaults, not just its type, so no
    // proxy host or port is left over from the options.
    if (c.wantProxy == ftpDirect) {
      EXPECT_EQ(e.Proxy, TProxySettings());
    }
  }
}

}  // namespace
