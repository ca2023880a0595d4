/*
 * Finds the saved sites with a given login by walking the site book's registry keys:
 * SitesWithLogin turns the port text into a number and Collect recurses through folders, comparing
 * each site's stored properties.
 */
#include "core/settings/SiteBookLookup.h"

#include "core/settings/RegistryPaths.h"

namespace {

// The store keeps keys a bounded depth deep, so the walk is bounded too.
void Collect(RegistryStore& store, const QString& keyPath, const QString& host, int port,
             const QString& user, std::vector<TBookSite>& found) {
  // Site keys wait here until every folder at this level is searched, so with children Folder A
  // then Site B, matches inside A come before B.
  QStringList sites;
  for (const QString& name : store.SubKeyNames(keyPath)) {
    const QString child = keyPath + QLatin1Char('\\') + name;
    const QString kind = store.ReadString(child, QString()).value_or(QString());
    if (kind == QLatin1String("Folder")) {
      Collect(store, child, host, port, user, found);
    } else if (kind == QLatin1String("Site")) {
      sites << child;
    }
  }
  for (const QString& child : sites) {
    TBookSite entry;
    ReadSiteProperties(entry.Site, child, store);
    if (entry.Site.Port != port || entry.Site.UserName != user ||
        entry.Site.HostName.compare(host, Qt::CaseInsensitive) != 0)
      continue;
    entry.KeyPath = child;
    found.push_back(std::move(entry));
  }
}

}  // namespace

std::vector<TBookSite> SitesWithLogin(RegistryStore& store, const QString& host,
                                      const QString& port, const QString& user) {
  std::vector<TBookSite> found;
  bool numeric = false;
  // Surrounding spaces are allowed: " 21 " gives 21, while "ftp" or an empty port returns no
  // sites.
  const int number = port.trimmed().toInt(&numeric);
  if (!numeric || host.isEmpty()) return found;
  Collect(store, RegistryPaths::SiteBookTreeKey(), host, number, user, found);
  return found;
}
