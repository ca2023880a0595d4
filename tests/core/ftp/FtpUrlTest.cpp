// The address Copy URL puts on the clipboard.
#include <gtest/gtest.h>

#include <QUrl>

#include "core/ftp/FtpUrl.h"

namespace {

// One table row: a label for SCOPED_TRACE, the parts handed to FtpUrlText, and the exact address
// text expected back.
struct UrlCase {
  const char* What;
  TFtpUrlParts Parts;
  const char* Expected;
};

TFtpUrlParts Parts(const QString& user, const QString& port, const QString& path, bool folder,
                   const QString& host = QStringLiteral("127.0.0.1"),
                   TFtpEncryption encryption = ftpEncryptionNone) {
  return {user, host, port, encryption, path, folder};
}

// A path with non-ASCII letters and a space, kept in one constant so its percent-encoded form is
// checked byte for byte.
const QString kTokyo = QString::fromUtf8("/日本/東京 タワー.jpg");

const UrlCase kCases[] = {
    {"default port by number", Parts("alice", "21", "/pub/a.txt", false),
     "ftp://alice@127.0.0.1/pub/a.txt"},
    {"default port by name", Parts("alice", "ftp", "/pub/a.txt", false),
     "ftp://alice@127.0.0.1/pub/a.txt"},
    {"other port", Parts("alice", "2321", "/pub/a.txt", false),
     "ftp://alice@127.0.0.1:2321/pub/a.txt"},
    {"Japanese names with a space", Parts("alice", "2321", kTokyo, false),
     "ftp://alice@127.0.0.1:2321/%E6%97%A5%E6%9C%AC/"
     "%E6%9D%B1%E4%BA%AC%20%E3%82%BF%E3%83%AF%E3%83%BC.jpg"},
    {"user with @ and :", Parts("bob@example.com:x", "21", "/", true),
     "ftp://bob%40example.com%3Ax@127.0.0.1/"},
    {"user with a space and a non-ASCII letter", Parts(QString::fromUtf8("jó n"), "21", "/", true),
     "ftp://j%C3%B3%20n@127.0.0.1/"},
    {"name with # % ? and ;", Parts("alice", "21", "/a#1/50% off?;type=a", false),
     "ftp://alice@127.0.0.1/a%231/50%25%20off%3F%3Btype=a"},
    {"sub-delimiters, : and @ stay in a path", Parts("alice", "21", "/it's(1)+a@b:c", false),
     "ftp://alice@127.0.0.1/it's(1)+a@b:c"},
    {"control characters and brackets", Parts("u", "21", "/evil\x1b]0;owned\a.txt", false),
     "ftp://u@127.0.0.1/evil%1B%5D0%3Bowned%07.txt"},
    {"root folder", Parts("alice", "21", "/", true), "ftp://alice@127.0.0.1/"},
    {"folder ends with a slash", Parts("alice", "21", "/pub/releases", true),
     "ftp://alice@127.0.0.1/pub/releases/"},
    {"folder given with its slash", Parts("alice", "21", "/pub/", true),
     "ftp://alice@127.0.0.1/pub/"},
    {"anonymous and no user leave the user out", Parts("anonymous", "2321", "/b.log", false),
     "ftp://127.0.0.1:2321/b.log"},
    {"empty user", Parts("", "21", "/b.log", false), "ftp://127.0.0.1/b.log"},
    {"IPv6 host with a port", Parts("a", "2321", "/x", false, "::1"), "ftp://a@[::1]:2321/x"},
    {"non-ASCII host in its ASCII form",
     Parts("a", "21", "/x", false, QString::fromUtf8("bücher.example")),
     "ftp://a@xn--bcher-kva.example/x"},
    {"implicit TLS on 990", Parts("a", "990", "/x", false, "h", ftpEncryptionImplicit),
     "ftps://a@h/x"},
    {"implicit TLS on 21 says its port", Parts("a", "21", "/x", false, "h", ftpEncryptionImplicit),
     "ftps://a@h:21/x"},
    {"explicit TLS keeps ftp://", Parts("a", "990", "/x", false, "h", ftpEncryptionExplicit),
     "ftp://a@h:990/x"},
};

TEST(FtpUrlTest, AddressTextPerCase) {
  for (const UrlCase& c : kCases) {
    // All rows run in one test, so the trace names the row behind any failure.
    SCOPED_TRACE(c.What);
    // Both sides are std::string so gtest can print them readably when they differ.
    EXPECT_EQ(FtpUrlText(c.Parts).toStdString(), std::string(c.Expected));
  }
}

// Whatever the names hold, a strict parser gives them back unchanged: nothing ends the path
// early, nothing moves from the user name into the password or host.
TEST(FtpUrlTest, StrictParserReadsBackEveryPart) {
  for (const UrlCase& c : kCases) {
    SCOPED_TRACE(c.What);
    const QString text = FtpUrlText(c.Parts);
    // StrictMode makes isValid fail on any character left unencoded that the URL grammar forbids.
    const QUrl url(text, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
    // Re-encoding through QUrl must give the same text, so the builder encodes exactly as QUrl
    // itself would.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded), text);
    EXPECT_TRUE(url.password().isEmpty());
    EXPECT_FALSE(url.hasQuery());
    EXPECT_FALSE(url.hasFragment());
    // This mirrors the first table's rule: a user of "anonymous" reads back as no user at all.
    const QString user =
        c.Parts.UserName == QLatin1String("anonymous") ? QString() : c.Parts.UserName;
    EXPECT_EQ(url.userName(QUrl::FullyDecoded), user);
    QString path = c.Parts.Path;
    // A folder reads back with one trailing slash. "/pub/releases" becomes "/pub/releases/", while
    // "/pub/" stays as it is.
    if (c.Parts.Folder && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    EXPECT_EQ(url.path(QUrl::FullyDecoded), path);
  }
}

}  // namespace
