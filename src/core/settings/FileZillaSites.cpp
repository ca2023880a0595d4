#include "core/settings/FileZillaSites.h"

#include <QCoreApplication>
#include <QDir>
#include <QXmlStreamReader>

#include "core/common/ControlChars.h"

namespace {

// FileZilla's protocol numbers.
enum : int { kFtp = 0, kSftp = 1, kFtps = 3, kFtpes = 4, kInsecureFtp = 6 };
// Its logon types; ask (2), interactive (3) and the key file (5) keep no password here.
enum : int { kAnonymous = 0, kNormal = 1, kAccount = 4, kKeyFile = 5 };

// The fields of one <Server> as the file holds them.
struct TServerEntry {
  QString Host, Port, Protocol, User, Pass, PassEncoding, Logontype, Keyfile, RemoteDir, PasvMode,
      Name, Text;
  bool HasPass = false;
};

class TReader {
 public:
  explicit TReader(const QByteArray& xml) : m_xml(xml) {}

  TSiteImport Run() {
    if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("FileZilla3")) {
      if (m_xml.hasError()) return Failed();
      m_result.Error =
          QCoreApplication::translate("FileZillaSites", "The file is not a FileZilla site list.");
      return std::move(m_result);
    }
    while (m_xml.readNextStartElement()) {
      if (m_xml.name() == QLatin1String("Servers")) {
        ReadFolderContents(m_result.Nodes, 0);
      } else {
        m_xml.skipCurrentElement();
      }
    }
    // Trailing junk after the root counts as damage too.
    while (!m_xml.atEnd()) m_xml.readNext();
    if (m_xml.hasError()) return Failed();
    return std::move(m_result);
  }

 private:
  TSiteImport Failed() {
    TSiteImport failed;
    failed.Error = QCoreApplication::translate(
                       "FileZillaSites", "The file is not valid XML: %1 (line %2, column %3).")
                       .arg(m_xml.errorString())
                       .arg(m_xml.lineNumber())
                       .arg(m_xml.columnNumber());
    return failed;
  }

  // Reads the children of <Servers> or of a <Folder> whose start tag was just read; a folder's
  // own name is its text. Returns that text.
  QString ReadFolderContents(std::vector<TImportedNode>& nodes, int depth) {
    QString text;
    QStringList taken;
    while (!m_xml.atEnd()) {
      const QXmlStreamReader::TokenType token = m_xml.readNext();
      if (token == QXmlStreamReader::EndElement) break;
      if (token == QXmlStreamReader::Characters) {
        text += m_xml.text();
        continue;
      }
      if (token != QXmlStreamReader::StartElement) continue;
      if (m_xml.name() == QLatin1String("Folder")) {
        ReadFolder(nodes, taken, depth + 1);
      } else if (m_xml.name() == QLatin1String("Server")) {
        ReadServer(nodes, taken);
      } else {
        m_xml.skipCurrentElement();
      }
    }
    return text.trimmed();
  }

  void ReadFolder(std::vector<TImportedNode>& nodes, QStringList& taken, int depth) {
    if (depth > kMaxImportedFolderDepth) {
      m_xml.skipCurrentElement();
      m_result.Skipped << QCoreApplication::translate("FileZillaSites",
                                                      ": folders nested more than %1 deep")
                              .arg(kMaxImportedFolderDepth);
      return;
    }
    // The lines about the contents are written before the folder's name is known (its text
    // may come after them): they get the name in front afterwards.
    const qsizetype skippedMark = m_result.Skipped.size();
    const qsizetype notesMark = m_result.Notes.size();
    TImportedNode folder;
    const QString text = ReadFolderContents(folder.Children, depth);
    QString reason;
    const QString cleanName = CleanImportedName(
        text, QCoreApplication::translate("FileZillaSites", "Unnamed folder"), &reason);
    QStringList renamed;  // about the folder itself: not prefixed
    folder.Name = TakeImportedName(cleanName, reason, taken, renamed);
    Prefix(m_result.Skipped, skippedMark, folder.Name);
    Prefix(m_result.Notes, notesMark, folder.Name);
    m_result.Notes << renamed;
    nodes.push_back(std::move(folder));
  }

  static void Prefix(QStringList& lines, qsizetype from, const QString& folder) {
    for (qsizetype i = from; i < lines.size(); ++i) {
      lines[i] = lines[i].startsWith(QLatin1Char(':')) ? folder + lines[i]
                                                       : folder + QLatin1Char('/') + lines[i];
    }
  }

  void ReadServer(std::vector<TImportedNode>& nodes, QStringList& taken) {
    TServerEntry entry;
    while (!m_xml.atEnd()) {
      const QXmlStreamReader::TokenType token = m_xml.readNext();
      if (token == QXmlStreamReader::EndElement) break;
      if (token == QXmlStreamReader::Characters) {
        entry.Text += m_xml.text();
        continue;
      }
      if (token != QXmlStreamReader::StartElement) continue;
      const QStringView name = m_xml.name();
      if (name == QLatin1String("Pass")) {
        entry.HasPass = true;
        entry.PassEncoding = m_xml.attributes().value(QLatin1String("encoding")).toString();
      }
      QString* field = FieldOf(entry, name);
      if (field == nullptr) {
        m_xml.skipCurrentElement();
        continue;
      }
      *field = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    if (m_xml.hasError()) return;
    AddServer(entry, nodes, taken);
  }

  static QString* FieldOf(TServerEntry& entry, QStringView name) {
    if (name == QLatin1String("Host")) return &entry.Host;
    if (name == QLatin1String("Port")) return &entry.Port;
    if (name == QLatin1String("Protocol")) return &entry.Protocol;
    if (name == QLatin1String("User")) return &entry.User;
    if (name == QLatin1String("Pass")) return &entry.Pass;
    if (name == QLatin1String("Logontype")) return &entry.Logontype;
    if (name == QLatin1String("Keyfile")) return &entry.Keyfile;
    if (name == QLatin1String("RemoteDir")) return &entry.RemoteDir;
    if (name == QLatin1String("PasvMode")) return &entry.PasvMode;
    if (name == QLatin1String("Name")) return &entry.Name;
    return nullptr;
  }

  void AddServer(const TServerEntry& entry, std::vector<TImportedNode>& nodes, QStringList& taken) {
    TImportedNode node;
    node.NodeKind = TImportedNode::Kind::Site;
    TSiteProperties& site = node.Site;
    QString nameReason;
    const QString rawName = entry.Name.isEmpty() ? entry.Text.trimmed() : entry.Name;
    const QString cleanName = CleanImportedName(
        rawName,
        CleanImportedName(entry.Host, QCoreApplication::translate("FileZillaSites", "Unnamed site"),
                          nullptr),
        &nameReason);
    const QString& here = cleanName;

    bool numberOk = true;
    const int protocol =
        entry.Protocol.trimmed().isEmpty() ? kFtp : entry.Protocol.trimmed().toInt(&numberOk);
    if (!numberOk) {
      m_result.Skipped << QCoreApplication::translate("FileZillaSites",
                                                      "%1: the protocol %2 is not known")
                              .arg(here, entry.Protocol.trimmed().left(20));
      return;
    }
    switch (protocol) {
      case kFtp:
        site.Encryption = 0;
        break;
      case kFtpes:
        site.Encryption = 1;
        break;
      case kFtps:
        site.Encryption = 2;
        break;
      case kInsecureFtp:
        site.Encryption = 3;
        break;
      case kSftp:
        site.Protocol = TRemoteProtocol::Sftp;
        break;
      default:
        m_result.Skipped << QCoreApplication::translate("FileZillaSites",
                                                        "%1: the protocol %2 is not supported")
                                .arg(here)
                                .arg(protocol);
        return;
    }
    site.HostName = entry.Host;
    site.Port = protocol == kFtps ? 990 : protocol == kSftp ? 22 : 21;
    if (!entry.Port.trimmed().isEmpty()) {
      const qlonglong port = entry.Port.trimmed().toLongLong(&numberOk);
      if (!numberOk || port < 1 || port > 65535) {
        m_result.Skipped << QCoreApplication::translate(
                                "FileZillaSites", "%1: the port %2 is not between 1 and 65535")
                                .arg(here, entry.Port.trimmed().left(20));
        return;
      }
      site.Port = static_cast<qint32>(port);
    }

    int logon = kNormal;
    if (!entry.Logontype.trimmed().isEmpty()) logon = entry.Logontype.trimmed().toInt();
    if (logon == kAnonymous) {
      site.UserName = QStringLiteral("anonymous");
    } else {
      site.UserName = entry.User;
      if ((logon == kNormal || logon == kAccount) && entry.HasPass) ReadPassword(entry, site, here);
    }
    // A site keeps no key file of its own: the login offers the keys of ~/.ssh and the agent.
    if (protocol == kSftp && logon == kKeyFile && !entry.Keyfile.trimmed().isEmpty())
      m_result.Notes << QCoreApplication::translate(
                            "FileZillaSites",
                            "%1: the key file %2 was left out: the login offers the keys in "
                            "~/.ssh and those of the SSH agent")
                            .arg(here, EscapedControls(entry.Keyfile.trimmed()));

    site.InitialFolder = entry.RemoteDir.trimmed().isEmpty()
                             ? QString()
                             : TFileZillaSites::RemoteFolderPath(entry.RemoteDir);
    if (!entry.RemoteDir.trimmed().isEmpty() && site.InitialFolder.isEmpty())
      m_result.Notes << QCoreApplication::translate("FileZillaSites",
                                                    "%1: the remote folder could not be read")
                            .arg(here);
    site.PassiveMode = entry.PasvMode.trimmed() != QLatin1String("MODE_ACTIVE");

    if (const QString why = CheckImportedSite(site, here, m_result.Notes); !why.isEmpty()) {
      m_result.Skipped << QCoreApplication::translate("FileZillaSites", "%1: %2").arg(here, why);
      return;
    }
    node.Name = TakeImportedName(cleanName, nameReason, taken, m_result.Notes);
    nodes.push_back(std::move(node));
  }

  void ReadPassword(const TServerEntry& entry, TSiteProperties& site, const QString& here) {
    if (entry.PassEncoding.isEmpty()) {
      site.Password = entry.Pass;
    } else if (entry.PassEncoding == QLatin1String("base64")) {
      const auto decoded = QByteArray::fromBase64Encoding(entry.Pass.trimmed().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
      if (decoded) {
        site.Password = QString::fromUtf8(*decoded);
      } else {
        m_result.Notes << QCoreApplication::translate("FileZillaSites",
                                                      "%1: the stored password could not be read")
                              .arg(here);
      }
    } else if (entry.PassEncoding == QLatin1String("crypt")) {
      m_result.Notes
          << QCoreApplication::translate(
                 "FileZillaSites",
                 "%1: the password is protected by FileZilla's master password and was left out")
                 .arg(here);
    } else {
      m_result.Notes << QCoreApplication::translate("FileZillaSites",
                                                    "%1: the stored password could not be read")
                            .arg(here);
    }
  }

  QXmlStreamReader m_xml;
  TSiteImport m_result;
};

}  // namespace

TSiteImport TFileZillaSites::Parse(const QByteArray& xml) {
  return TReader(xml).Run();
}

TSiteImport TFileZillaSites::ReadFile(const QString& path) {
  return ReadSiteList(path, &Parse);
}

QString TFileZillaSites::DefaultFilePath() {
  return QDir::homePath() + QStringLiteral("/.config/filezilla/sitemanager.xml");
}

QString TFileZillaSites::RemoteFolderPath(const QString& encoded) {
  // Server types whose paths are Unix-like; the others (VMS, MVS, DOS drives...) need a
  // prefix or separators this program does not send.
  static const QList<int> kSlashTypes{0, 1, 8, 9, 10};
  int pos = 0;
  const auto readNumber = [&encoded, &pos](qint64& number) {
    const qsizetype space = encoded.indexOf(QLatin1Char(' '), pos);
    bool ok = false;
    number = encoded.mid(pos, space < 0 ? -1 : space - pos).toLongLong(&ok);
    if (!ok || number < 0) return false;
    pos = space < 0 ? encoded.size() : space + 1;
    return true;
  };
  const auto readSegment = [&encoded, &pos](qint64 length, QString& segment) {
    if (length == 0) return true;  // the blank after the length was read with it
    if (length > encoded.size() - pos) return false;
    segment = encoded.mid(pos, length);
    pos += static_cast<int>(length);
    if (pos < encoded.size()) {
      if (encoded.at(pos) != QLatin1Char(' ')) return false;
      ++pos;
    }
    return true;
  };
  qint64 type = 0;
  qint64 length = 0;
  QString prefix;
  if (!readNumber(type) || !kSlashTypes.contains(static_cast<int>(type))) return {};
  if (!readNumber(length) || !readSegment(length, prefix) || !prefix.isEmpty()) return {};
  QStringList segments;
  while (pos < encoded.size()) {
    QString segment;
    if (!readNumber(length) || length == 0 || !readSegment(length, segment)) return {};
    if (segment.contains(QLatin1Char('/'))) return {};
    segments << segment;
  }
  return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}
