#pragma once

#include <QString>
#include <QStringList>

#include "cli/CliArguments.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SiteProperties.h"

// The site book as the command line sees it: sites named by their folders and their own name
// joined by "/", as the Site Book window shows them. A "/" inside a name is written "\/" and a
// backslash "\\" (key names hold no backslash, so this never clashes with a real name).
namespace CliSiteBook {

// "Folder/Site<TAB>address" for every site, folders before sites at each level, in the order
// the Site Book window shows them. Never a password.
QStringList ListLines(RegistryStore& store);

// Fills `site` from the saved site at `path`. False with `error` set when the path names no
// site, names a folder, or the site holds a line break or NUL in what reaches the server.
bool FindSite(RegistryStore& store, const QString& path, TSiteProperties& site, QString* error);

// The password stored for a site: from the settings file, or read from the keyring (waits for
// the keyring, which may ask the user to unlock it; bounded). Empty when none is kept, with
// `note` saying why when the keyring gave none.
QString StoredPassword(const TSiteProperties& site, QString* note);

// Puts the saved site's address, encryption, passive mode, initial folder and password into
// `args`. An explicit --active or --no-tls still wins. The keyring is not asked when
// VORNALO_PASSWORD gives the password. `note`: why the keyring gave none, if it was asked.
bool ApplySite(RegistryStore& store, TCliArguments& args, QString* error, QString* note);

}  // namespace CliSiteBook
