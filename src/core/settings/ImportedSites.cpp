/*
 * Helpers shared by the site-list importers. ReadSiteList reads a bounded file and hands its bytes
 * to a format's parser, which uses CleanImportedName, TakeImportedName and CheckImportedSite to
 * turn each entry into a node, a note or a skip reason. AddImportedNodes then writes the tree
 * under a folder key of the RegistryStore inside one BeginUpdate/EndUpdate pair, giving each top
 * node a name not already used there. Names are compared without regard to case, as key names are.
 */
#include "core/settings/ImportedSites.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "core/common/ControlChars.h"
#include "core/settings/RegistryKey.h"

namespace {

// Recurses into every node's children, so folders nested at any depth are counted.
int CountNodes(const std::vector<TImportedNode>& nodes, TImportedNode::Kind kind) {
  int count = 0;
  for (const TImportedNode& node : nodes) {
    if (node.NodeKind == kind) ++count;
    count += CountNodes(node.Children, kind);
  }
  return count;
}

// Each node becomes a key whose default value says "Folder" or "Site"; if the key cannot be
// opened, the node and everything below it are left out without a word. Child names are used as
// they stand, so they must already be unique among their siblings.
void AddNode(RegistryStore& store, const QString& path, const TImportedNode& node) {
  const bool folder = node.NodeKind == TImportedNode::Kind::Folder;
  {
    RegistryKey key(store);
    if (!key.OpenKey(path, true)) return;
    // The braces end the RegistryKey before the site's properties are written through the store at
    // the same path.
    key.WriteString(QString(), folder ? QStringLiteral("Folder") : QStringLiteral("Site"));
  }
  if (!folder) {
    TSiteProperties site = node.Site;
    WriteSiteProperties(site, path, store);
    return;
  }
  for (const TImportedNode& child : node.Children)
    AddNode(store, path + QLatin1Char('\\') + child.Name, child);
}

}  // namespace

int TSiteImport::SiteCount() const {
  return CountNodes(Nodes, TImportedNode::Kind::Site);
}

int TSiteImport::FolderCount() const {
  return CountNodes(Nodes, TImportedNode::Kind::Folder);
}

namespace {

bool ReadSiteListFile(const QString& path, QByteArray& bytes, QString& error) {
  const QFileInfo info(path);
  if (!info.exists()) {
    error = QCoreApplication::translate("ImportedSites", "The file %1 does not exist.").arg(path);
    return false;
  }
  // A pipe or a device would block the window or never end.
  if (!info.isFile()) {
    error = QCoreApplication::translate("ImportedSites", "%1 is not a regular file.").arg(path);
    return false;
  }
  // Built once for both size checks; %2 shows kMaxSiteListBytes in whole MB.
  const QString tooLarge =
      QCoreApplication::translate("ImportedSites",
                                  "The file %1 is too large for a site list (more than %2 MB).")
          .arg(path)
          .arg(kMaxSiteListBytes / (1024 * 1024));
  if (info.size() > kMaxSiteListBytes) {
    error = tooLarge;
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QCoreApplication::translate("ImportedSites", "Cannot read %1: %2")
                .arg(path, file.errorString());
    return false;
  }
  // The file may have grown since it was measured.
  bytes = file.read(kMaxSiteListBytes + 1);
  if (bytes.size() > kMaxSiteListBytes) {
    error = tooLarge;
    return false;
  }
  if (file.error() != QFileDevice::NoError) {
    error = QCoreApplication::translate("ImportedSites", "Cannot read %1: %2")
                .arg(path, file.errorString());
    return false;
  }
  return true;
}

}  // namespace

TSiteImport ReadSiteList(const QString& path, TSiteImport (*parse)(const QByteArray&)) {
  QByteArray bytes;
  QString error;
  if (ReadSiteListFile(path, bytes, error)) return parse(bytes);
  TSiteImport failed;
  failed.Error = error;
  return failed;
}

QString CleanImportedName(const QString& name, const QString& fallback, QString* reason) {
  QString cleaned;
  cleaned.reserve(name.size());
  QString why;
  // Only the first change found becomes the reason, though later ones are still applied: "a\b", a
  // tab, then "c" gives "a-b c" with the backslash as reason.
  for (const QChar c : name) {
    if (c == QLatin1Char('\\')) {
      if (why.isEmpty())
        why = QCoreApplication::translate("ImportedSites", "the name contains a backslash");
      cleaned += QLatin1Char('-');
    } else if (c.category() == QChar::Other_Control) {
      if (why.isEmpty()) {
        const QString kind = LineBreakReason(QString(c));
        why = kind.isEmpty() ? QCoreApplication::translate("ImportedSites",
                                                           "the name contains a control character")
                             : kind;
      }
      cleaned += QLatin1Char(' ');
    } else {
      cleaned += c;
    }
  }
  // simplified() trims and folds each run of whitespace, including the blanks made from control
  // characters, into one space.
  cleaned = cleaned.simplified();
  if (cleaned.size() > kMaxImportedNameLength) {
    if (why.isEmpty()) why = QCoreApplication::translate("ImportedSites", "the name is too long");
    // Trimmed again after the cut, so the result can be shorter than the limit when the cut lands
    // after a space.
    cleaned = cleaned.left(kMaxImportedNameLength).trimmed();
  }
  // The fallback is used as given, without cleaning. An empty input takes it with no reason; one
  // made only of blanks is reported as blank unless an earlier reason was set.
  if (cleaned.isEmpty()) {
    cleaned = fallback;
    if (!name.isEmpty() && why.isEmpty())
      why = QCoreApplication::translate("ImportedSites", "the name is blank");
  }
  if (reason != nullptr) *reason = why;
  return cleaned;
}

namespace {

// `name`, or "name (2)", "name (3)"... the first not in `taken`; the result joins `taken`.
QString UniqueImportedName(const QString& name, QStringList& taken) {
  QString unique = name;
  // Each try suffixes the original name, not the previous try: with "Site" and "site (2)" taken
  // the result is "Site (3)".
  for (int n = 2; taken.contains(unique, Qt::CaseInsensitive); ++n)
    unique = QStringLiteral("%1 (%2)").arg(name).arg(n);
  taken << unique;
  return unique;
}

}  // namespace

QString TakeImportedName(const QString& cleanName, const QString& reason, QStringList& taken,
                         QStringList& notes) {
  const QString name = UniqueImportedName(cleanName, taken);
  // Both notes can appear for one node, each naming it by its cleaned name.
  if (!reason.isEmpty())
    notes << QCoreApplication::translate("ImportedSites", "%1: renamed: %2").arg(cleanName, reason);
  if (name != cleanName)
    notes << QCoreApplication::translate("ImportedSites", "%1: renamed to %2: the name was taken")
                 .arg(cleanName, name);
  return name;
}

QString CheckImportedSite(TSiteProperties& site, const QString& where, QStringList& notes) {
  // The trim changes the caller's site, so a kept site is stored with the trimmed host.
  site.HostName = site.HostName.trimmed();
  if (site.HostName.isEmpty())
    return QCoreApplication::translate("ImportedSites", "the site has no host name");
  // No host name is longer than 253 characters; a longer one would only flood the summary.
  if (site.HostName.size() > 253)
    return QCoreApplication::translate("ImportedSites", "the host name is too long");
  if (HasControls(site.HostName) || site.HostName.contains(QLatin1Char(' ')))
    return QCoreApplication::translate("ImportedSites", "the host name %1 cannot be used")
        .arg(EscapedControls(site.HostName));
  // The first failing check is returned; the notes below are only added for a site that passes
  // host and port.
  if (site.Port < 1 || site.Port > 65535)
    return QCoreApplication::translate("ImportedSites", "the port %1 is not between 1 and 65535")
        .arg(site.Port);
  if (const QString why = LineBreakReason(site.UserName); !why.isEmpty()) {
    notes << QCoreApplication::translate("ImportedSites", "%1: the user name was left out: %2")
                 .arg(where, why);
    site.UserName.clear();
  }
  if (const QString why = LineBreakReason(site.Password); !why.isEmpty()) {
    notes << QCoreApplication::translate("ImportedSites", "%1: the password was left out: %2")
                 .arg(where, why);
    site.Password.clear();
  }
  if (const QString why = LineBreakReason(site.InitialFolder); !why.isEmpty()) {
    notes << QCoreApplication::translate("ImportedSites", "%1: the remote folder was left out: %2")
                 .arg(where, why);
    site.InitialFolder.clear();
  }
  return {};
}

QStringList AddImportedNodes(RegistryStore& store, const QString& parentPath,
                             const std::vector<TImportedNode>& nodes) {
  // Starts from the key names already under parentPath, so imported top nodes never land on
  // existing entries.
  QStringList taken = store.SubKeyNames(parentPath);
  QStringList names;
  // All writes between BeginUpdate and EndUpdate make up the one save.
  store.BeginUpdate();
  for (const TImportedNode& node : nodes) {
    const QString name = UniqueImportedName(node.Name, taken);
    AddNode(store, parentPath + QLatin1Char('\\') + name, node);
    names << name;
  }
  store.EndUpdate();
  return names;
}

QString FreeFolderName(const RegistryStore& store, const QString& parentPath, const QString& name) {
  // A local copy: nothing is reserved, so two calls before the folder is added return the same
  // name.
  QStringList taken = store.SubKeyNames(parentPath);
  return UniqueImportedName(name, taken);
}
