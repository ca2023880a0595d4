// Addresses of servers of either protocol, as the program's command line takes them.
#include <gtest/gtest.h>

#include "core/session/ServerUrl.h"

namespace {

// The scheme alone picks protocol and encryption: ftp gives ftpEncryptionIfAvailable, ftpes gives
// explicit, ftps gives implicit with default port 990, and sftp keeps ftpEncryptionIfAvailable
// with default port 22. The scheme is matched regardless of case ("FTPES", "SFTP"), and a trailing
// "/" on the folder is dropped unless the folder is only "/".
TEST(ServerUrl, EverySchemeGivesItsProtocolEncryptionAndDefaultPort) {
  const struct {
    const char* text;
    TRemoteProtocol protocol;
    TFtpEncryption encryption;
    // Expected fields are plain text after parsing: percent-escapes are decoded ("me%40corp"
    // becomes "me@corp", "%20" a space), the brackets around "[::1]" are removed, and the port is
    // text, filled with the scheme's default when absent.
    const char *user, *host, *port, *folder;
  } cases[] = {
      {"ftp://ftp.example.com", TRemoteProtocol::Ftp, ftpEncryptionIfAvailable, "",
       "ftp.example.com", "21", ""},
      {"FTPES://bob@h/x/", TRemoteProtocol::Ftp, ftpEncryptionExplicit, "bob", "h", "21", "/x"},
      {"ftps://h", TRemoteProtocol::Ftp, ftpEncryptionImplicit, "", "h", "990", ""},
      {"sftp://h", TRemoteProtocol::Sftp, ftpEncryptionIfAvailable, "", "h", "22", ""},
      {"sftp://alice@ssh.example.com:2222/home/alice/", TRemoteProtocol::Sftp,
       ftpEncryptionIfAvailable, "alice", "ssh.example.com", "2222", "/home/alice"},
      {"SFTP://me%40corp@[::1]/a%20b", TRemoteProtocol::Sftp, ftpEncryptionIfAvailable, "me@corp",
       "::1", "22", "/a b"},
      {"sftp://h:22/", TRemoteProtocol::Sftp, ftpEncryptionIfAvailable, "", "h", "22", "/"},
  };
  for (const auto& c : cases) {
    // All cases run inside one test, so each failure is labelled with the address being parsed.
    SCOPED_TRACE(c.text);
    TServerUrl url;
    QString error;
    // ASSERT ends the test on a refused address, so fields of an unfilled record are never
    // compared; the message shows Parse's own reason.
    ASSERT_TRUE(TServerUrl::Parse(QString::fromUtf8(c.text), url, &error)) << error.toStdString();
    EXPECT_EQ(url.Protocol, c.protocol);
    EXPECT_EQ(url.Encryption, c.encryption);
    EXPECT_EQ(url.User.toStdString(), c.user);
    EXPECT_EQ(url.Host.toStdString(), c.host);
    EXPECT_EQ(url.Port.toStdString(), c.port);
    EXPECT_EQ(url.Folder.toStdString(), c.folder);
  }
}

// Nothing half-read: a refused address says why and leaves the record as it was.
TEST(ServerUrl, RefusesOtherSchemesPasswordsBadPortsAndLineBreaksInAnyPart) {
  // Each row gives only the start of the expected message, matched with startsWith, so the message
  // may go on after "it contains a line" or "a NUL".
  const struct {
    QString text;
    const char* error;
  } cases[] = {
      {"ssh://h", "an address must start with ftp://, ftpes://, ftps:// or sftp://"},
      {"sftp:/h", "an address must start with ftp://, ftpes://, ftps:// or sftp://"},
      {"", "an address must start with ftp://, ftpes://, ftps:// or sftp://"},
      {"sftp://", "the address names no host"},
      {"sftp://@h", "the user name before \"@\" is empty"},
      {"sftp://bob:secret@h/", "the address holds a password"},
      {"sftp://h:0", "the port must be a number from 1 to 65535"},
      {"sftp://h:65536", "the port must be a number from 1 to 65535"},
      {"sftp://h:ssh", "the port must be a number from 1 to 65535"},
      {"sftp://[::1", "unclosed \"[\" in the host"},
      {"sftp://h/a%0d%0arm%20x", "the folder in the address cannot be used: it contains a line"},
      {"sftp://h/a\nb", "the folder in the address cannot be used: it contains a line"},
      {"sftp://us%0Aer@h", "the user name in the address cannot be used: it contains a line"},
      {QStringLiteral("sftp://a") + QChar(0) + QStringLiteral("b@h"),
       "the user name in the address cannot be used: it contains a NUL"},
      {"sftp://h%00x/", "the host in the address cannot be used: it contains a NUL"},
      {"ftps://h/%0d", "the folder in the address cannot be used: it contains a line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    TServerUrl url;
    // Host is preset so that any partial write shows up. Protocol is never set here, so its check
    // compares against the value a new record starts with.
    url.Host = QStringLiteral("before");
    QString error;
    EXPECT_FALSE(TServerUrl::Parse(c.text, url, &error));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << error.toStdString();
    // Even for the address that carries a password, the password must not be echoed into the
    // reason.
    EXPECT_FALSE(error.contains(QLatin1String("secret")));
    EXPECT_EQ(url.Host, QStringLiteral("before"));
    EXPECT_EQ(url.Protocol, TRemoteProtocol::Ftp);
  }
}

// The address Copy URL and the site list write: SFTP's own scheme and port, every user kept.
TEST(ServerUrl, TextOfEitherProtocol) {
  // Every case shares the folder "/srv/a b". The bool decides whether the written address ends
  // with "/", as the first and last cases show.
  const auto parts = [](const char* user, const char* host, const char* port, bool folder,
                        TFtpEncryption encryption = ftpEncryptionIfAvailable) {
    return TFtpUrlParts{QString::fromUtf8(user),    QString::fromUtf8(host),
                        QString::fromUtf8(port),    encryption,
                        QStringLiteral("/srv/a b"), folder};
  };
  const struct {
    TRemoteProtocol protocol;
    TFtpUrlParts parts;
    const char* text;
  } cases[] = {
      {TRemoteProtocol::Sftp, parts("alice", "h", "22", true), "sftp://alice@h/srv/a%20b/"},
      {TRemoteProtocol::Sftp, parts("alice", "h", "2222", false), "sftp://alice@h:2222/srv/a%20b"},
      {TRemoteProtocol::Sftp, parts("anonymous", "h", "22", false), "sftp://anonymous@h/srv/a%20b"},
      {TRemoteProtocol::Sftp, parts("", "::1", "21", false), "sftp://[::1]:21/srv/a%20b"},
      {TRemoteProtocol::Sftp, parts("me@corp", "h", "22", false, ftpEncryptionImplicit),
       "sftp://me%40corp@h/srv/a%20b"},
      {TRemoteProtocol::Ftp, parts("anonymous", "h", "21", false), "ftp://h/srv/a%20b"},
      {TRemoteProtocol::Ftp, parts("bob", "h", "990", true, ftpEncryptionImplicit),
       "ftps://bob@h/srv/a%20b/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ServerUrlText(c.protocol, c.parts).toStdString(), c.text);
    // What is written reads back as the same server.
    TServerUrl url;
    ASSERT_TRUE(TServerUrl::Parse(ServerUrlText(c.protocol, c.parts), url, nullptr)) << c.text;
    EXPECT_EQ(url.Protocol, c.protocol) << c.text;
    EXPECT_EQ(url.Port, c.parts.Port) << c.text;
  }
}

}  // namespace
