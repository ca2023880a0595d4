#pragma once

#include <QString>
#include <vector>

#include "core/settings/RegistryStore.h"
#include "core/settings/SiteProperties.h"

// A saved site found in the site book, with the registry key it is stored under.
struct TBookSite {
  QString KeyPath;
  TSiteProperties Site;
};

// The saved sites of the book in `store` that log in as `user` (exactly) on `host` (in any
// case) at `port`, folders before sites and each level in the book's order. A port that is
// not a number matches nothing.
std::vector<TBookSite> SitesWithLogin(RegistryStore& store, const QString& host,
                                      const QString& port, const QString& user);
