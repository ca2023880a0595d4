#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "core/settings/RegistryPaths.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SiteProperties.h"
#include "support/TestPaths.h"

namespace testsupport {

// A settings folder with a site book, written the way the Site Book window stores it.
class SiteBookFile {
 public:
  SiteBookFile()
      : m_dir(MakeTempDir(QStringLiteral("cli-sites"))),
        m_store(QDir(m_dir->path()).filePath("registry.reg")) {}

  // `keys`: the folder names, then the site's; missing folders are made. The site as
  // written (with its id).
  TSiteProperties AddSite(const QStringList& keys, TSiteProperties site) {
    QString path = RegistryPaths::SiteBookTreeKey();
    for (qsizetype i = 0; i < keys.size(); ++i) {
      path += '\\' + keys.at(i);
      const bool last = i == keys.size() - 1;
      EXPECT_TRUE(m_store.CreateKey(path));
      EXPECT_TRUE(m_store.WriteString(path, "", last ? "Site" : "Folder"));
    }
    WriteSiteProperties(site, path, m_store);
    return site;
  }
  void AddFolder(const QString& name) {
    const QString path = RegistryPaths::SiteBookTreeKey() + '\\' + name;
    EXPECT_TRUE(m_store.CreateKey(path));
    EXPECT_TRUE(m_store.WriteString(path, "", "Folder"));
  }
  QString FilePath() const { return m_store.FilePath(); }
  QString Save() {
    EXPECT_TRUE(m_store.Save());
    return m_dir->path();
  }

 private:
  std::unique_ptr<QTemporaryDir> m_dir;
  RegistryStore m_store;
};

inline TSiteProperties Site(const QString& host, int port, const QString& user,
                            const QString& password, int encryption = 0) {
  TSiteProperties site;
  site.HostName = host;
  site.Port = port;
  site.UserName = user;
  site.Password = password;
  // Where no keyring runs, the password stands in the settings file (the dialog's choice).
  site.PasswordPlace = TPasswordPlace::SettingsFile;
  site.Encryption = encryption;
  return site;
}

}  // namespace testsupport
