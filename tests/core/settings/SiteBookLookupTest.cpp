#include <gtest/gtest.h>

#include "core/settings/RegistryPaths.h"
#include "core/settings/SiteBookLookup.h"

namespace {

// A book: two sites of one login (one in a nested folder, the host in other case), one on
// another port, one of a user differing only in case, and a key that is neither site nor folder
// though it holds site values.
class SiteBookLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddSite(QStringLiteral("A"), QStringLiteral("FTP.Example.com"), 21, QStringLiteral("u"));
    AddFolder(QStringLiteral("Work"));
    AddFolder(QStringLiteral("Work\\Deep"));
    AddSite(QStringLiteral("Work\\Deep\\B"), QStringLiteral("ftp.example.com"), 21,
            QStringLiteral("u"));
    AddSite(QStringLiteral("Work\\C"), QStringLiteral("ftp.example.com"), 2121,
            QStringLiteral("u"));
    AddSite(QStringLiteral("D"), QStringLiteral("ftp.example.com"), 21, QStringLiteral("U"));
    AddSite(QStringLiteral("Odd"), QStringLiteral("ftp.example.com"), 21, QStringLiteral("u"));
    store.WriteString(Key(QStringLiteral("Odd")), QString(), QStringLiteral("Something"));
  }

  static QString Key(const QString& path) {
    return RegistryPaths::SiteBookTreeKey() + QLatin1Char('\\') + path;
  }
  void AddFolder(const QString& path) {
    ASSERT_TRUE(store.CreateKey(Key(path)));
    store.WriteString(Key(path), QString(), QStringLiteral("Folder"));
  }
  void AddSite(const QString& path, const QString& host, int port, const QString& user) {
    TSiteProperties site;
    site.HostName = host;
    site.Port = port;
    site.UserName = user;
    WriteSiteProperties(site, Key(path), store);
    store.WriteString(Key(path), QString(), QStringLiteral("Site"));
  }

  RegistryStore store;
};

TEST_F(SiteBookLookupTest, FindsTheSitesOfOneLoginWhereverTheyAre) {
  const struct {
    const char* host;
    const char* port;
    const char* user;
    QStringList keys;
  } cases[] = {
      // Host in any case, folders before sites; the user's case counts.
      {"ftp.EXAMPLE.com", "21", "u", {Key("Work\\Deep\\B"), Key("A")}},
      {"ftp.example.com", " 2121 ", "u", {Key("Work\\C")}},
      {"ftp.example.com", "21", "U", {Key("D")}},
      {"ftp.example.com", "21", "nobody", {}},
      {"other.example.com", "21", "u", {}},
      {"ftp.example.com", "ftp", "u", {}},
      {"ftp.example.com", "", "u", {}},
      {"", "21", "u", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.host) + ":" + c.port + " " + c.user);
    QStringList keys;
    for (const TBookSite& found : SitesWithLogin(store, QLatin1String(c.host),
                                                 QLatin1String(c.port), QLatin1String(c.user))) {
      keys << found.KeyPath;
      EXPECT_EQ(found.Site.UserName, QLatin1String(c.user));
    }
    EXPECT_EQ(keys, c.keys) << keys.join('|').toStdString();
  }
}

}  // namespace
