/*
 * Turns one folder of the site book into a versioned JSON document and reads such documents back
 * into a tree of imported nodes. Export walks the registry keys through ExportChildren, and
 * ExportToFile saves the result with QSaveFile. Parse gives each call a fresh TReader, whose Run
 * checks format and version before ReadItems builds the nodes level by level and ReadSite turns
 * each site object into properties. Unusable entries go to the result's skipped list and
 * adjustments to its notes, so one bad entry does not stop the rest.
 */
#include "core/settings/SiteBookTransfer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "core/common/ControlChars.h"
#include "core/settings/SiteProperties.h"

namespace {

// Written as the document's Format and required on reading; any other value rejects the whole
// file.
const QString kFormat = QStringLiteral("vornalo-explorer-sites");

// Each subkey becomes one JSON object, in the order SubKeyNames gives; the value read with an
// empty name says whether it is a folder or a site.
QJsonArray ExportChildren(RegistryStore& store, const QString& path, int depth) {
  QJsonArray items;
  for (const QString& name : store.SubKeyNames(path)) {
    const QString child = path + QLatin1Char('\\') + name;
    const QString kind = store.ReadString(child, QString()).value_or(QString());
    QJsonObject item;
    item[QStringLiteral("Name")] = name;
    if (kind == QLatin1String("Folder")) {
      item[QStringLiteral("Type")] = QStringLiteral("Folder");
      item[QStringLiteral("Items")] = ExportChildren(store, child, depth + 1);
    } else if (kind == QLatin1String("Site")) {
      // Only the fields below are written: the password, its place and the site id stay out of the
      // file.
      TSiteProperties site;
      ReadSiteProperties(site, child, store);
      item[QStringLiteral("Type")] = QStringLiteral("Site");
      item[QStringLiteral("Protocol")] = static_cast<int>(site.Protocol);
      item[QStringLiteral("HostName")] = site.HostName;
      item[QStringLiteral("Port")] = site.Port;
      item[QStringLiteral("UserName")] = site.UserName;
      item[QStringLiteral("InitialFolder")] = site.InitialFolder;
      item[QStringLiteral("RememberLastVisitFolder")] = site.RememberLastVisitFolder;
      item[QStringLiteral("LoginRetry")] = site.LoginRetry;
      item[QStringLiteral("ReloginDelay")] = site.ReloginDelay;
      item[QStringLiteral("ResumeTransfer")] = site.ResumeTransfer;
      item[QStringLiteral("TransferType")] = static_cast<int>(site.TransferType);
      item[QStringLiteral("PassiveMode")] = site.PassiveMode;
      item[QStringLiteral("ListOption")] = site.ListOption;
      item[QStringLiteral("Encryption")] = site.Encryption;
      item[QStringLiteral("ServerTimeOffset")] = site.ServerTimeOffset;
    } else {
      continue;
    }
    items.append(item);
  }
  return items;
}

// Single use: Run moves its accumulated result out, so Parse builds a new reader for every
// document.
class TReader {
 public:
  TSiteImport Run(const QByteArray& json) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Empty or broken input gives a null document; the error names Qt's parse message and the byte
    // offset where parsing stopped.
    if (document.isNull()) {
      m_result.Error = QCoreApplication::translate("SiteBookTransfer",
                                                   "The file is not valid JSON: %1 (at byte %2).")
                           .arg(parseError.errorString())
                           .arg(parseError.offset);
      return std::move(m_result);
    }
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("Format")).toString() != kFormat) {
      m_result.Error = QCoreApplication::translate(
          "SiteBookTransfer", "The file is not a site list of Vornalo Explorer.");
      return std::move(m_result);
    }
    const QJsonValue version = root.value(QStringLiteral("Version"));
    // The version must be a JSON number of at least 1; a string "1" or a missing version fails
    // here.
    if (!version.isDouble() || version.toDouble() < 1) {
      m_result.Error = QCoreApplication::translate(
          "SiteBookTransfer", "The file does not say which version of the site list it holds.");
      return std::move(m_result);
    }
    if (version.toDouble() > TSiteBookTransfer::kVersion) {
      m_result.Error = QCoreApplication::translate(
                           "SiteBookTransfer",
                           "The file was written by a newer version of Vornalo Explorer (site "
                           "list version %1); this version reads version %2.")
                           .arg(version.toDouble())
                           .arg(TSiteBookTransfer::kVersion);
      return std::move(m_result);
    }
    // Missing or non-array Items give an empty array, so the file imports with no nodes and no
    // error.
    ReadItems(root.value(QStringLiteral("Items")).toArray(), m_result.Nodes, 1);
    return std::move(m_result);
  }

 private:
  void ReadItems(const QJsonArray& items, std::vector<TImportedNode>& nodes, int depth) {
    // Names already given at this level, passed to TakeImportedName with each new one; a child
    // folder's ReadItems call keeps its own list.
    QStringList taken;
    for (const QJsonValue& value : items) {
      const QJsonObject item = value.toObject();
      const QString type = item.value(QStringLiteral("Type")).toString();
      QString reason;
      const QString rawName = item.value(QStringLiteral("Name")).toString();
      const bool folder = type == QLatin1String("Folder");
      const QString cleanName = CleanImportedName(
          rawName,
          folder ? QCoreApplication::translate("SiteBookTransfer", "Unnamed folder")
                 : QCoreApplication::translate("SiteBookTransfer", "Unnamed site"),
          &reason);
      TImportedNode node;
      if (folder) {
        // Top-level entries are depth 1; a folder deeper than the limit is dropped with everything
        // inside it, and its children are never read.
        if (depth > kMaxImportedFolderDepth) {
          m_result.Skipped << QCoreApplication::translate("SiteBookTransfer",
                                                          "%1: folders nested more than %2 deep")
                                  .arg(cleanName)
                                  .arg(kMaxImportedFolderDepth);
          continue;
        }
        node.NodeKind = TImportedNode::Kind::Folder;
        ReadItems(item.value(QStringLiteral("Items")).toArray(), node.Children, depth + 1);
      } else if (type == QLatin1String("Site")) {
        node.NodeKind = TImportedNode::Kind::Site;
        if (const QString why = ReadSite(item, node.Site, cleanName); !why.isEmpty()) {
          m_result.Skipped
              << QCoreApplication::translate("SiteBookTransfer", "%1: %2").arg(cleanName, why);
          continue;
        }
      } else {
        m_result.Skipped << QCoreApplication::translate("SiteBookTransfer",
                                                        "%1: an entry of an unknown kind")
                                .arg(cleanName);
        continue;
      }
      // Only entries that were kept claim a name, so a skipped entry never blocks the name for a
      // later one.
      node.Name = TakeImportedName(cleanName, reason, taken, m_result.Notes);
      nodes.push_back(std::move(node));
    }
  }

  // Fields that are missing or of the wrong type keep the defaults; numbers must fit.
  QString ReadSite(const QJsonObject& item, TSiteProperties& site, const QString& here) {
    const auto text = [&item](const char* key, QString& field) {
      const QJsonValue value = item.value(QLatin1String(key));
      if (value.isString()) field = value.toString();
    };
    const auto flag = [&item](const char* key, bool& field) {
      const QJsonValue value = item.value(QLatin1String(key));
      if (value.isBool()) field = value.toBool();
    };
    // A number the field cannot hold gives `bad`.
    const auto number = [&item](const char* key, qint32& field, qint32 low, qint32 high) {
      const QJsonValue value = item.value(QLatin1String(key));
      // A missing or non-number value reports success and leaves the field untouched, so only a
      // wrong number, never a wrong type, can reject a site.
      if (!value.isDouble()) return true;
      const double d = value.toDouble();
      // Fractions and values outside [low, high] are refused: 21.5 fails the whole-number test,
      // and 2 fails the protocol range 0 to 1.
      if (d != static_cast<double>(static_cast<qint64>(d)) || d < low || d > high) return false;
      field = static_cast<qint32>(d);
      return true;
    };
    // Files written before SFTP name no protocol: their sites are FTP sites.
    qint32 protocol = static_cast<qint32>(TRemoteProtocol::Ftp);
    if (!number("Protocol", protocol, 0, 1))
      return QCoreApplication::translate("SiteBookTransfer", "the protocol is not known");
    site.Protocol = static_cast<TRemoteProtocol>(protocol);
    if (site.Protocol == TRemoteProtocol::Sftp) site.Port = 22;  // unless the file gives one
    text("HostName", site.HostName);
    text("UserName", site.UserName);
    text("InitialFolder", site.InitialFolder);
    text("ListOption", site.ListOption);
    flag("RememberLastVisitFolder", site.RememberLastVisitFolder);
    flag("ResumeTransfer", site.ResumeTransfer);
    flag("PassiveMode", site.PassiveMode);
    // Read after the SFTP default, so an SFTP site with Port 2222 keeps 2222 and one without a
    // port keeps 22.
    if (!number("Port", site.Port, INT32_MIN, INT32_MAX))
      return QCoreApplication::translate("SiteBookTransfer", "the port is not between 1 and 65535");
    // Out-of-range values for these three are ignored without a note; the fields keep their
    // defaults, e.g. LoginRetry 10.
    number("LoginRetry", site.LoginRetry, 0, 1000000);
    number("ReloginDelay", site.ReloginDelay, 0, 1000000);
    number("ServerTimeOffset", site.ServerTimeOffset, -24 * 60, 24 * 60);
    qint32 transferType = site.TransferType;
    if (number("TransferType", transferType, 0, 2))
      site.TransferType = static_cast<TFTPTransferType>(transferType);
    // Unlike the numbers above, an unknown encryption rejects the whole site instead of falling
    // back to the default 0.
    if (!number("Encryption", site.Encryption, 0, 3))
      return QCoreApplication::translate("SiteBookTransfer", "the encryption setting is not known");
    // A list option holding a line break is replaced by "-a", the field's default, and a note
    // names the site.
    if (const QString why = LineBreakReason(site.ListOption); !why.isEmpty()) {
      m_result.Notes << QCoreApplication::translate("SiteBookTransfer",
                                                    "%1: the list option was left out: %2")
                            .arg(here, why);
      site.ListOption = QStringLiteral("-a");
    }
    // The last check's reason, empty or not, decides whether ReadItems keeps the site; it may also
    // add notes.
    return CheckImportedSite(site, here, m_result.Notes);
  }

  TSiteImport m_result;
};

}  // namespace

QByteArray TSiteBookTransfer::Export(RegistryStore& store, const QString& folderPath) {
  QJsonObject root;
  root[QStringLiteral("Format")] = kFormat;
  root[QStringLiteral("Version")] = kVersion;
  root[QStringLiteral("Items")] = ExportChildren(store, folderPath, 1);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool TSiteBookTransfer::ExportToFile(RegistryStore& store, const QString& folderPath,
                                     const QString& path, QString& error) {
  // QSaveFile writes beside the target and replaces it only at commit, so a failure below leaves
  // an existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = QCoreApplication::translate("SiteBookTransfer", "Cannot write %1: %2")
                .arg(path, file.errorString());
    return false;
  }
  const QByteArray bytes = Export(store, folderPath);
  // A short write counts like a failed commit; without commit the written data is discarded.
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    error = QCoreApplication::translate("SiteBookTransfer", "Cannot write %1: %2")
                .arg(path, file.errorString());
    return false;
  }
  return true;
}

TSiteImport TSiteBookTransfer::Parse(const QByteArray& json) {
  return TReader().Run(json);
}

TSiteImport TSiteBookTransfer::ReadFile(const QString& path) {
  return ReadSiteList(path, &Parse);
}
