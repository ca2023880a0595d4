/*
 * Reads the site book for the command line out of the registry store. AddLines walks the tree of
 * Folder and Site keys recursively to build listing lines, and FindSite follows an escaped "/"
 * path down the same tree and checks the site it reaches. ApplySite then copies that site's
 * endpoint, folder and password into the parsed arguments. StoredPassword falls back to the
 * keyring, blocking in a local event loop until it answers or the wait runs out.
 */
#include "cli/CliSiteBook.h"

#include <QCollator>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "core/common/ControlChars.h"
#include "core/ftp/FtpUrl.h"
#include "core/session/ServerUrl.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SiteEndpoint.h"
#include "core/settings/SitePasswords.h"

namespace CliSiteBook {

namespace {
// Two minutes: the longest StoredPassword's local event loop waits for the keyring callback before
// giving up with no answer.
constexpr int kKeyringWaitMs = 120000;
}  // namespace
namespace {

// None stands for a key whose kind string is missing or is neither "Folder" nor "Site"; such keys
// are skipped in listings and rejected in lookups.
enum class Kind { None, Folder, Site };

Kind KindOf(RegistryStore& store, const QString& keyPath) {
  // A missing value reads as an empty string and so maps to Kind::None.
  const QString kind = store.ReadString(keyPath, QString()).value_or(QString());
  if (kind == QLatin1String("Folder")) return Kind::Folder;
  if (kind == QLatin1String("Site")) return Kind::Site;
  return Kind::None;
}

// The inverse of SplitPath's unescaping; backslashes are doubled first so the ones added before
// "/" are not doubled again, e.g. "a/b\c" becomes "a\/b\\c".
QString EscapedName(const QString& name) {
  QString out = name;
  out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  out.replace(QLatin1Char('/'), QLatin1String("\\/"));
  return out;
}

// The names of `path`, unescaped; empty when the path is empty, ends in a lone "\" or has an
// empty part ("A//B", "/A").
QStringList SplitPath(const QString& path) {
  QStringList names;
  QString current;
  // Example: "A\/B/C" yields the names "A/B" and "C"; an escaped character is always taken
  // literally, whatever it is.
  for (qsizetype i = 0; i < path.size(); ++i) {
    const QChar ch = path.at(i);
    if (ch == QLatin1Char('\\')) {
      // A trailing lone backslash has nothing to escape, so the whole path is rejected.
      if (++i >= path.size()) return {};
      current += path.at(i);
    } else if (ch == QLatin1Char('/')) {
      if (current.isEmpty()) return {};
      names << current;
      current.clear();
    } else {
      current += ch;
    }
  }
  if (current.isEmpty()) return {};
  names << current;
  return names;
}

void AddLines(RegistryStore& store, const QString& keyPath, const QString& prefix,
              QStringList& lines) {
  QStringList folders;
  QStringList sites;
  // Subkeys of any other kind are dropped here, so they produce no line.
  for (const QString& name : store.SubKeyNames(keyPath)) {
    const Kind kind = KindOf(store, keyPath + QLatin1Char('\\') + name);
    if (kind == Kind::Folder) folders << name;
    if (kind == Kind::Site) sites << name;
  }
  // Case-insensitive collation; stable_sort keeps the SubKeyNames order for names that compare
  // equal.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  const auto byName = [&collator](const QString& a, const QString& b) {
    return collator.compare(a, b) < 0;
  };
  std::stable_sort(folders.begin(), folders.end(), byName);
  std::stable_sort(sites.begin(), sites.end(), byName);
  // Recursion emits each folder's whole subtree before the next folder and before this level's
  // sites, with the escaped folder name and "/" appended to the prefix.
  for (const QString& name : folders) {
    AddLines(store, keyPath + QLatin1Char('\\') + name,
             prefix + EscapedName(name) + QLatin1Char('/'), lines);
  }
  for (const QString& name : sites) {
    TSiteProperties site;
    ReadSiteProperties(site, keyPath + QLatin1Char('\\') + name, store);
    TFtpUrlParts parts;
    parts.UserName = site.UserName;
    parts.HostName = site.HostName;
    parts.Port = QString::number(site.Port);
    parts.Encryption = static_cast<TFtpEncryption>(site.Encryption);
    // The shown address always ends at the server root, not at the site's initial folder.
    parts.Path = QStringLiteral("/");
    parts.Folder = true;
    // A damaged file may hold control characters: they never reach the terminal raw.
    lines << EscapedControls(prefix + EscapedName(name)) + QLatin1Char('\t') +
                 EscapedControls(ServerUrlText(site.Protocol, parts));
  }
}

}  // namespace

QStringList ListLines(RegistryStore& store) {
  QStringList lines;
  // Starts at the tree's root key with an empty prefix, so top-level sites show bare names.
  AddLines(store, RegistryPaths::SiteBookTreeKey(), QString(), lines);
  return lines;
}

bool FindSite(RegistryStore& store, const QString& path, TSiteProperties& site, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const QString shown = EscapedControls(path);
  const QStringList names = SplitPath(path);
  QString keyPath = RegistryPaths::SiteBookTreeKey();
  // Any component that is not a valid key name fails with "No site" before the store is asked
  // about any key.
  bool valid = !names.isEmpty();
  for (const QString& name : names) valid = valid && RegistryStore::IsValidKeyName(name);
  if (valid) {
    // Every component but the last must be a Folder key and the last a Site key; e.g. "Work/Main"
    // needs Work to be a Folder and Main a Site. A missing key counts as None and ends the walk.
    for (qsizetype i = 0; i < names.size() && valid; ++i) {
      keyPath += QLatin1Char('\\') + names.at(i);
      const Kind kind = store.KeyExists(keyPath) ? KindOf(store, keyPath) : Kind::None;
      const bool last = i == names.size() - 1;
      // Checked before valid is set, so a trailing folder gets its own message instead of "No
      // site".
      if (last && kind == Kind::Folder)
        return fail(QStringLiteral("\"%1\" is a folder of the site book, not a site").arg(shown));
      valid = last ? kind == Kind::Site : kind == Kind::Folder;
    }
  }
  if (!valid) return fail(QStringLiteral("No site \"%1\" in the site book").arg(shown));
  // keyPath now holds the full key of the site the walk reached.
  ReadSiteProperties(site, keyPath, store);
  const struct {
    const char* what;
    QString text;
  } fields[] = {{"host", site.HostName},
                {"user name", site.UserName},
                {"password", site.Password},
                {"initial folder", site.InitialFolder}};
  // Fields are checked in this order and the first one with a line-break reason fails the lookup.
  for (const auto& field : fields) {
    const QString reason = LineBreakReason(field.text);
    if (!reason.isEmpty()) {
      // Naming the field, never showing a password.
      return fail(QStringLiteral("the site \"%1\" cannot be used: its %2 cannot be used: %3")
                      .arg(shown, QLatin1String(field.what), reason));
    }
  }
  if (site.HostName.isEmpty())
    return fail(QStringLiteral("the site \"%1\" has no host").arg(shown));
  if (site.Port < 1 || site.Port > 65535)
    return fail(QStringLiteral("the site \"%1\" has no valid port").arg(shown));
  return true;
}

QString StoredPassword(const TSiteProperties& site, QString* note) {
  // The keyring is only consulted when the settings hold no password, the site keeps it in the
  // keyring, and it has an id.
  if (!site.Password.isEmpty() || site.PasswordPlace != TPasswordPlace::Keyring ||
      site.SiteId.isEmpty())
    return site.Password;
  TSitePasswords keyring;
  std::optional<TSecretResult> answer;
  QEventLoop loop;
  // The callback may run during Read itself, so answer can already be set before the loop would
  // start.
  keyring.Read(site, [&](const TSecretResult& result) {
    answer = result;
    loop.quit();
  });
  // Long enough for the desktop's unlock prompt; the keyring's own checks are bounded.
  QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
  // The loop only runs when the callback has not answered yet, since quit before exec would not
  // end a later exec.
  if (!answer) loop.exec();
  // Only the Ok outcome yields a secret; NotFound, errors and a timed-out wait all return empty.
  if (answer && answer->outcome == TSecretResult::TOutcome::Ok) return answer->secret;
  if (note) {
    if (!answer) {
      *note = QStringLiteral("the keyring did not answer");
    } else if (answer->outcome == TSecretResult::TOutcome::NotFound) {
      *note = QStringLiteral("the keyring keeps no password for this site");
    } else {
      *note = QStringLiteral("the keyring gave no password: ") + answer->errorText;
    }
  }
  return QString();
}

bool ApplySite(RegistryStore& store, TCliArguments& args, QString* error, QString* note) {
  TSiteProperties site;
  if (!FindSite(store, args.Site, site, error)) return false;
  // The way there stays the command line's own (--ftp-proxy, --socks5): the options' proxy
  // is the windows'.
  const TServerEndpoint endpoint = SiteEndpoint(site, GlobalOptions());
  // Reset first, so nothing of an address from the command line survives into the site's.
  args.Url = TServerUrl();
  args.Url.Protocol = endpoint.Protocol;
  args.Url.Host = endpoint.Host;
  args.Url.Port = endpoint.Port;
  // With the environment variable set, the keyring is skipped and the settings' own password,
  // possibly empty, is used.
  const QString password =
      qEnvironmentVariableIsEmpty("VORNALO_PASSWORD") ? StoredPassword(site, note) : site.Password;
  args.Url.Folder = site.InitialFolder;
  args.ServerTimeOffset = site.ServerTimeOffset;
  args.SitePassword = password;
  // SSH has no anonymous login, no data connections and no TLS of its own to choose.
  if (endpoint.Protocol == TRemoteProtocol::Sftp) {
    args.Url.User = endpoint.User;
    return true;
  }
  // An anonymous site without a password logs in as the address form does: with the e-mail.
  args.Url.User =
      endpoint.User == QLatin1String("anonymous") && password.isEmpty() ? QString() : endpoint.User;
  args.Url.Encryption = endpoint.Encryption;
  // Active is only ever set here, never cleared, so an explicit --active stays.
  if (!endpoint.PassiveMode) args.Active = true;
  // The site asks for TLS: a plain connection would send its password in the clear.
  if (args.NoTls && args.Url.Encryption != ftpEncryptionIfAvailable &&
      args.Url.Encryption != ftpEncryptionNone) {
    if (error) *error = QStringLiteral("--no-tls goes with sites that do not require TLS only");
    return false;
  }
  return true;
}

}  // namespace CliSiteBook
