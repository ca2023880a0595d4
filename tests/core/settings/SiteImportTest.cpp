/*
 * Tests the importers that turn an XML site-manager file (TFileZillaSites) or this program's own
 * JSON export (TSiteBookTransfer) into a tree of TImportedNode folders and sites. Each import
 * returns a TSiteImport: a fatal Error with no nodes, or nodes plus per-entry Skipped reasons and
 * Notes about what was renamed or dropped. The tests flatten the tree with CollectSites into
 * "Folder/Site" paths, then check fields, counts and the exact reason texts. The last part writes
 * a registry site book, exports it, reads it back and adds it under another folder with
 * AddImportedNodes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "core/settings/FileZillaSites.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/SiteBookTransfer.h"

// gtest calls PrintTo for QString arguments in failure messages. Declaring it in Qt's namespace
// lets argument-dependent lookup find it next to QString, so values print as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// The macro is a string literal defined by the build, and adjacent literals join into the sample
// file's full path.
const QString kSample = QStringLiteral(VORNALO_SITE_IMPORT_DATA "/sitemanager.xml");

// Every site of an import as "Folder/Site", depth first.
void CollectSites(const std::vector<TImportedNode>& nodes, const QString& prefix,
                  std::map<QString, TSiteProperties>& sites, QStringList& folders) {
  for (const TImportedNode& node : nodes) {
    // Top-level nodes have no prefix. A folder "Deeper" under "Work" gives "Work/Deeper".
    const QString path = prefix.isEmpty() ? node.Name : prefix + QLatin1Char('/') + node.Name;
    if (node.NodeKind == TImportedNode::Kind::Site) {
      // A later site with the same path would overwrite an earlier one. The importers rename name
      // clashes, so the map's size can be compared with the site count.
      sites[path] = node.Site;
    } else {
      // A folder is listed before its children are visited, so the list comes out in pre-order:
      // "Work", "Work/Deeper", "Home".
      folders << path;
      CollectSites(node.Children, path, sites, folders);
    }
  }
}

// One expected site of the sample file. The protocol defaults to FTP, so only the SFTP rows name
// it.
struct TExpectedSite {
  const char* path;
  const char* host;
  int port;
  int encryption;
  const char* user;
  const char* password;
  const char* folder;
  bool passive;
  TRemoteProtocol protocol = TRemoteProtocol::Ftp;
};

}  // namespace

TEST(FileZillaSitesTest, SampleFileGivesEveryUsableSiteWithItsFields) {
  const TSiteImport result = TFileZillaSites::ReadFile(kSample);
  // An empty Error means the file as a whole was read. Problems with single entries go to Skipped
  // and Notes instead.
  ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
  std::map<QString, TSiteProperties> sites;
  QStringList folders;
  CollectSites(result.Nodes, QString(), sites, folders);
  EXPECT_EQ(folders, (QStringList{"Work", "Work/Deeper", "Home"}));

  // Every site the sample should yield, looked up by its flattened path.
  const TExpectedSite expected[] = {
      {"Top site", "top.example.com", 2121, 0, "alice", "Säcret pass", "/pub/incoming", false},
      {"Work/Plain", "plain.example.com", 21, 3, "bob", "plain pass", "/with spc", true},
      // Ask for the password: none stored; implicit TLS takes its own default port.
      {"Work/Implicit", "implicit.example.com", 990, 2, "carol", "", "", true},
      // SFTP takes SSH's port; a key file is not kept with the site.
      {"Work/Shell box", "ssh.example.com", 22, 0, "dave", "", "", true, TRemoteProtocol::Sftp},
      {"Work/Key box", "keys.example.com", 2222, 0, "dora", "", "", true, TRemoteProtocol::Sftp},
      {"Work/Deeper/Explicit", "explicit.example.com", 21, 1, "anonymous", "", "", true},
      {"Home/Twin", "dup1.example.com", 21, 0, "", "", "", true},
      {"Home/twin (2)", "dup2.example.com", 21, 0, "", "", "", true},
      // The name's line break and backslash cannot be a key name; the password cannot be sent.
      {"Home/Line break-name", "breaks.example.com", 21, 0, "eve", "", "", true},
      // A VMS folder this program cannot open is left blank.
      {"Home/Old style name", "old.example.com", 21, 0, "frank", "", "", true},
  };
  // Both counts must match the table: the map proves no two sites share a path, and SiteCount
  // counts the tree itself.
  EXPECT_EQ(sites.size(), std::size(expected));
  EXPECT_EQ(result.SiteCount(), static_cast<int>(std::size(expected)));
  EXPECT_EQ(result.FolderCount(), 3);
  for (const TExpectedSite& e : expected) {
    SCOPED_TRACE(e.path);
    const auto it = sites.find(QString::fromUtf8(e.path));
    ASSERT_NE(it, sites.end());
    const TSiteProperties& site = it->second;
    EXPECT_EQ(site.Protocol, e.protocol);
    EXPECT_EQ(site.HostName, QString::fromUtf8(e.host));
    EXPECT_EQ(site.Port, e.port);
    EXPECT_EQ(site.Encryption, e.encryption);
    EXPECT_EQ(site.UserName, QString::fromUtf8(e.user));
    EXPECT_EQ(site.Password, QString::fromUtf8(e.password));
    EXPECT_EQ(site.InitialFolder, QString::fromUtf8(e.folder));
    EXPECT_EQ(site.PassiveMode, e.passive);
    // Every imported site gets automatic transfer type, whatever the file holds.
    EXPECT_EQ(site.TransferType, ftpTypeAuto);
  }

  // Each skipped entry is "path: reason", and the two are expected in this order. Neither site
  // appears in the map.
  EXPECT_EQ(result.Skipped,
            (QStringList{"Work/Bucket: the protocol 7 is not supported",
                         "Work/Deeper/Bad port: the port 70000 is not between 1 and 65535"}));
  const QString notes = result.Notes.join(QLatin1Char('\n'));
  // "twin" differs from "Twin" only in case and still counts as taken, so the second one becomes
  // "twin (2)".
  EXPECT_TRUE(notes.contains("Home/twin: renamed to twin (2): the name was taken"))
      << notes.toStdString();
  EXPECT_TRUE(notes.contains("Home/Line break-name: renamed: the name contains a line break"))
      << notes.toStdString();
  // A site can lose its password for the same reason its name was renamed. That note stands apart
  // from the rename note.
  EXPECT_TRUE(notes.contains("the password was left out: the name contains a line break"))
      << notes.toStdString();
  EXPECT_TRUE(notes.contains("Home/Old style name: the remote folder could not be read"))
      << notes.toStdString();
  // A control character in a reported value is written as a \x escape: the line feed in the key
  // file path appears as \x0a, keeping each note on one line.
  EXPECT_TRUE(
      notes.contains("Work/Key box: the key file /home/dora/.ssh/id_box\\x0ax was left "
                     "out: the login offers the keys in ~/.ssh and those of the SSH agent"))
      << notes.toStdString();
}

TEST(FileZillaSitesTest, DamagedOrForeignFilesImportNothing) {
  struct {
    const char* xml;
    const char* error;
  } cases[] = {
      {"<FileZilla3><Servers><Server><Host>a</Host></Servers></FileZilla3>",
       "The file is not valid XML"},
      {"<FileZilla3><Servers><Server><Host>a</Host></Server></Servers></FileZilla3><x/>",
       "The file is not valid XML"},
      {"", "The file is not valid XML"},
      {"<?xml version=\"1.0\"?><Settings><Servers/></Settings>",
       "The file is not a FileZilla site list."},
      // An entity bomb stops at the reader's expansion limit instead of eating the memory.
      {"<!DOCTYPE z [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
       "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
       "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
       "<FileZilla3><Servers><Server><Host>&d;</Host></Server></Servers></FileZilla3>",
       "The file is not valid XML"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    // Parse works on bytes directly, so no file is needed.
    const TSiteImport result = TFileZillaSites::Parse(QByteArray(c.xml));
    // Only the start is compared because the error can carry more detail, such as the line checked
    // below.
    EXPECT_TRUE(result.Error.startsWith(QString::fromUtf8(c.error))) << result.Error.toStdString();
    // A fatal error yields no nodes at all, even when some servers came before the fault.
    EXPECT_TRUE(result.Nodes.empty());
  }
  const TSiteImport broken =
      TFileZillaSites::Parse("<FileZilla3>\n<Servers>\n<Server>\n</Folder>\n</FileZilla3>");
  EXPECT_TRUE(broken.Error.contains("line 4")) << broken.Error.toStdString();
}

TEST(FileZillaSitesTest, HostilePortsHostsAndNestingAreSkippedWithTheirReason) {
  QByteArray deep;
  // This builds 70 folders nested inside each other, f0 to f69, with one site in the innermost.
  for (int i = 0; i < 70; ++i) deep += "<Folder>f" + QByteArray::number(i);
  deep += "<Server><Host>deep.example.com</Host></Server>";
  for (int i = 0; i < 70; ++i) deep += "</Folder>";
  // Each server has one fault: ports out of range, negative, not numeric or overflowing 64 bits, a
  // host with CR LF, a blank host, protocol 7, an overlong host and an overlong name. "Kept" holds
  // a user with a line feed and a password marked as encrypted.
  const QByteArray xml =
      "<FileZilla3><Servers>"
      "<Server><Host>a.example.com</Host><Port>0</Port><Name>Zero</Name></Server>"
      "<Server><Host>a.example.com</Host><Port>-21</Port><Name>Neg</Name></Server>"
      "<Server><Host>a.example.com</Host><Port>21x</Port><Name>Text</Name></Server>"
      "<Server><Host>a.example.com</Host><Port>99999999999999999999</Port>"
      "<Name>Huge</Name></Server>"
      "<Server><Host>evil&#13;&#10;QUIT</Host><Name>Host break</Name></Server>"
      "<Server><Host>   </Host><Name>No host</Name></Server>"
      "<Server><Host>s3.example.com</Host><Protocol>7</Protocol><Name>S3</Name></Server>"
      "<Server><Host>ok.example.com</Host><User>u&#10;x</User>"
      "<Pass encoding=\"crypt\" pubkey=\"abc\">zzz</Pass><Logontype>1</Logontype>"
      "<Name>Kept</Name></Server>"
      "<Server><Host>" +
      QByteArray(300, 'h') +
      "</Host><Name>Long host</Name></Server>"
      "<Server><Host>n.example.com</Host><Name>" +
      QByteArray(500, 'n') + "</Name></Server>" + deep + "</Servers></FileZilla3>";
  const TSiteImport result = TFileZillaSites::Parse(xml);
  std::map<QString, TSiteProperties> sites;
  QStringList folders;
  CollectSites(result.Nodes, QString(), sites, folders);
  ASSERT_EQ(sites.count("Kept"), 1u) << result.Error.toStdString();
  // Only "Kept" and the long-named site survive. The deep site is lost with the folders past the
  // limit.
  EXPECT_EQ(result.SiteCount(), 2);
  // A name that is too long is cut to kMaxImportedNameLength and the site kept, whereas a host
  // that is too long skips the site.
  ASSERT_EQ(sites.count(QString(kMaxImportedNameLength, 'n')), 1u);
  EXPECT_EQ(sites[QString(kMaxImportedNameLength, 'n')].HostName, "n.example.com");
  EXPECT_TRUE(sites["Kept"].Password.isEmpty());
  const QString skipped = result.Skipped.join(QLatin1Char('\n'));
  // Several expected texts are only the start of a reason, matched with contains against all
  // reasons joined by line breaks.
  for (const char* line :
       {"Zero: the port 0 is not between 1 and 65535", "Neg: the port -21 is not between",
        "Text: the port 21x is not between", "Huge: the port 99999999999999999999 is not between",
        "Host break: the host name evil\\x0d\\x0aQUIT cannot be used",
        "No host: the site has no host name", "Long host: the host name is too long",
        "S3: the protocol 7 is not supported", "f63: folders nested more than 64 deep"}) {
    EXPECT_TRUE(skipped.contains(QString::fromUtf8(line))) << line << "\n" << skipped.toStdString();
  }
  // A user name with a line break is dropped rather than cut, and the site is still imported.
  EXPECT_TRUE(sites["Kept"].UserName.isEmpty());
  const QString notes = result.Notes.join('\n');
  EXPECT_TRUE(notes.contains("Kept: the user name was left out: the name contains a line break"))
      << notes.toStdString();
  EXPECT_TRUE(notes.contains("Kept: the password is protected by FileZilla's master password"))
      << notes.toStdString();
}

TEST(FileZillaSitesTest, RemoteFolderForms) {
  const struct {
    const char* encoded;
    const char* path;
  } cases[] = {
      {"1 0 3 pub 8 incoming", "/pub/incoming"},
      {"1 0", "/"},
      {"0 0 4 home 11 with spaces", "/home/with spaces"},
      {"1 0 3 pub 99 x", ""},  // a length beyond the text
      {"1 0 3 pubx 1 y", ""},  // a length that does not end at a blank
      {"1 0 3 a/b", ""},       // a segment cannot hold the separator
      {"2 0 4 DISK", ""},      // VMS
      {"1 3 abc 3 pub", ""},   // a prefix this program cannot send
      {"garbage", ""},
      {"", ""},
  };
  // The encoded form is a type number, a prefix given as a length and text, then length-prefixed
  // segments. For example, "3 pub 8 incoming" reads three characters, then eight, giving
  // "/pub/incoming". Any form that does not parse exactly gives an empty path, meaning no initial
  // folder.
  for (const auto& c : cases) {
    EXPECT_EQ(TFileZillaSites::RemoteFolderPath(QString::fromUtf8(c.encoded)),
              QString::fromUtf8(c.path))
        << c.encoded;
  }
}

TEST(SiteListFileTest, RefusesWhatIsNotASmallRegularFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString huge = dir.filePath("huge.xml");
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // resize makes the file one byte over kMaxSiteListBytes without writing its content. The size
    // is refused before any parsing, so the error is "too large" rather than an XML error.
    ASSERT_TRUE(file.resize(kMaxSiteListBytes + 1));
  }
  EXPECT_TRUE(TFileZillaSites::ReadFile(huge).Error.contains("too large"));
  // A directory exists but is not a regular file, and the error says so.
  EXPECT_TRUE(TFileZillaSites::ReadFile(dir.path()).Error.contains("is not a regular file"));
  // The JSON reader reports a missing file with its own error.
  EXPECT_TRUE(
      TSiteBookTransfer::ReadFile(dir.filePath("none.json")).Error.contains("does not exist"));
}

namespace {

const QString kTree = RegistryPaths::SiteBookTreeKey();

// The key's unnamed value "Site" marks the key as a site in the book, and the properties go beside
// it.
void AddSite(RegistryStore& store, const QString& relative, TSiteProperties site) {
  const QString path = kTree + QLatin1Char('\\') + relative;
  store.CreateKey(path);
  store.WriteString(path, QString(), QStringLiteral("Site"));
  WriteSiteProperties(site, path, store);
}

// The unnamed value "Folder" marks a folder, which holds no properties of its own.
void AddFolder(RegistryStore& store, const QString& relative) {
  const QString path = kTree + QLatin1Char('\\') + relative;
  store.CreateKey(path);
  store.WriteString(path, QString(), QStringLiteral("Folder"));
}

}  // namespace

TEST(SiteBookTransferTest, ExportThenImportGivesTheSameSitesWithoutPasswords) {
  RegistryStore source;
  TSiteProperties a;
  a.HostName = "a.example.com";
  a.Port = 2121;
  a.UserName = "alice";
  a.Password = "secret";
  a.InitialFolder = "/srv/ftp";
  a.RememberLastVisitFolder = false;
  a.LoginRetry = 4;
  a.ReloginDelay = 9;
  a.ResumeTransfer = true;
  a.TransferType = ftpTypeBinary;
  a.PassiveMode = false;
  a.ListOption = "-la";
  a.Encryption = 2;
  a.ServerTimeOffset = -90;
  TSiteProperties b;
  b.Protocol = TRemoteProtocol::Sftp;
  b.HostName = "b.example.com";
  b.Port = 2222;
  b.Password = "other";
  AddFolder(source, "Work");
  AddFolder(source, "Work\\Empty");
  AddSite(source, "Work\\Alpha", a);
  AddSite(source, "Beta", b);
  // "Left" is a value in the site's key but not a site property. The check at the end proves the
  // export leaves it out.
  source.WriteString(kTree + "\\Work\\Alpha", "Left", "12");  // window layout stays home

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("sites.json");
  QString error;
  // Only the subtree under kTree is exported. On failure the reason is put into error.
  ASSERT_TRUE(TSiteBookTransfer::ExportToFile(source, kTree, file, error)) << error.toStdString();
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  // Neither the password texts nor even a field named Password may reach the exported file.
  EXPECT_FALSE(bytes.contains("secret"));
  EXPECT_FALSE(bytes.contains("other"));
  EXPECT_FALSE(bytes.contains("Password"));

  const TSiteImport imported = TSiteBookTransfer::ReadFile(file);
  ASSERT_TRUE(imported.Error.isEmpty()) << imported.Error.toStdString();
  EXPECT_TRUE(imported.Skipped.isEmpty());
  RegistryStore target;
  AddFolder(target, "Into");
  // "beta" clashes with the imported "Beta" ignoring case, so the import gets "Beta (2)".
  AddSite(target, "Into\\beta", TSiteProperties());  // taken: the import's Beta gets " (2)"
  // AddImportedNodes returns the names it created directly under the target folder.
  EXPECT_EQ(AddImportedNodes(target, kTree + "\\Into", imported.Nodes),
            (QStringList{"Beta (2)", "Work"}));

  TSiteProperties readA;
  ReadSiteProperties(readA, kTree + "\\Into\\Work\\Alpha", target);
  // The round trip should keep every field of site a except the password, which the export never
  // writes.
  TSiteProperties expectedA = a;
  expectedA.Password.clear();
  for (auto [got, want] : {std::pair{readA.HostName, expectedA.HostName},
                           {readA.UserName, expectedA.UserName},
                           {readA.Password, expectedA.Password},
                           {readA.InitialFolder, expectedA.InitialFolder},
                           {readA.ListOption, expectedA.ListOption}})
    EXPECT_EQ(got, want);
  EXPECT_EQ(readA.Protocol, TRemoteProtocol::Ftp);
  EXPECT_EQ(readA.Port, 2121);
  EXPECT_FALSE(readA.RememberLastVisitFolder);
  EXPECT_EQ(readA.LoginRetry, 4);
  EXPECT_EQ(readA.ReloginDelay, 9);
  EXPECT_TRUE(readA.ResumeTransfer);
  EXPECT_EQ(readA.TransferType, ftpTypeBinary);
  EXPECT_FALSE(readA.PassiveMode);
  EXPECT_EQ(readA.Encryption, 2);
  EXPECT_EQ(readA.ServerTimeOffset, -90);
  // An empty folder survives the round trip with its "Folder" marker.
  EXPECT_EQ(target.ReadString(kTree + "\\Into\\Work\\Empty", QString()), "Folder");
  EXPECT_EQ(target.ReadString(kTree + "\\Into\\Beta (2)", "HostName"), "b.example.com");
  // The password value is absent, not written as an empty string.
  EXPECT_FALSE(target.ValueExists(kTree + "\\Into\\Beta (2)", "Password"));
  TSiteProperties readB;
  ReadSiteProperties(readB, kTree + "\\Into\\Beta (2)", target);
  EXPECT_EQ(readB.Protocol, TRemoteProtocol::Sftp);
  EXPECT_EQ(readB.Port, 2222);
  // The copy is a site of its own: its keyring entry is not the original's.
  EXPECT_FALSE(readA.SiteId.isEmpty());
  EXPECT_NE(readA.SiteId, source.ReadString(kTree + "\\Work\\Alpha", "SiteId"));
  // The layout value written at the source does not travel with the site.
  EXPECT_FALSE(target.ValueExists(kTree + "\\Into\\Work\\Alpha", "Left"));
}

TEST(SiteBookTransferTest, RefusesNewerOrForeignFilesAndCleansHostileEntries) {
  const struct {
    const char* json;
    const char* error;
  } refused[] = {
      {R"({"Format":"vornalo-explorer-sites","Version":2,"Items":[]})",
       "The file was written by a newer version of Vornalo Explorer (site list version 2)"},
      {R"({"Format":"other","Version":1})", "The file is not a site list of Vornalo Explorer."},
      {R"({"Format":"vornalo-explorer-sites"})", "The file does not say which version"},
      {R"({"Format":"vornalo-explorer-sites","Version":1,)", "The file is not valid JSON"},
      {R"([1,2])", "The file is not a site list of Vornalo Explorer."},
  };
  for (const auto& c : refused) {
    // Each refused file must give its error and no nodes, whether it is newer, foreign,
    // unversioned or malformed.
    const TSiteImport result = TSiteBookTransfer::Parse(c.json);
    EXPECT_TRUE(result.Error.startsWith(QString::fromUtf8(c.error))) << c.json << "\n"
                                                                     << result.Error.toStdString();
    EXPECT_TRUE(result.Nodes.empty());
  }

  // The first name is a, backslash, b, CR LF, c. Backslash and line break cannot stand in a key
  // name, and the result "a-b c" then clashes in case with "A-b c", which becomes "A-b c (2)". The
  // other entries each carry one bad port, encryption, protocol, host or kind.
  const TSiteImport result = TSiteBookTransfer::Parse(R"({
    "Format": "vornalo-explorer-sites", "Version": 1, "Items": [
      {"Type": "Site", "Name": "a\\b\r\nc", "HostName": "a.example.com",
       "UserName": "x\ny", "ListOption": "-a\r\nDELE x"},
      {"Type": "Site", "Name": "A-b c", "HostName": "b.example.com"},
      {"Type": "Site", "Name": "Bad port", "HostName": "c.example.com", "Port": 65536},
      {"Type": "Site", "Name": "Half port", "HostName": "c.example.com", "Port": 21.5},
      {"Type": "Site", "Name": "Bad tls", "HostName": "c.example.com", "Encryption": 7},
      {"Type": "Site", "Name": "Bad protocol", "HostName": "c.example.com", "Protocol": 2},
      {"Type": "Site", "Name": "Shell", "HostName": "d.example.com", "Protocol": 1},
      {"Type": "Site", "Name": "Shell port", "HostName": "d.example.com", "Protocol": 1,
       "Port": 2200},
      {"Type": "Site", "Name": "No host"},
      {"Type": "Link", "Name": "Odd"},
      {"Type": "Folder", "Name": "", "Items": "not a list"}
    ]})");
  // Bad entries are skipped one by one; they never make the whole file fail.
  ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
  std::map<QString, TSiteProperties> sites;
  QStringList folders;
  CollectSites(result.Nodes, QString(), sites, folders);
  // A folder with an empty name is named "Unnamed folder". Its non-list Items gives it no children
  // and no skipped entry.
  EXPECT_EQ(folders, QStringList{"Unnamed folder"});
  ASSERT_EQ(sites.count("a-b c"), 1u);
  ASSERT_EQ(sites.count("A-b c (2)"), 1u);
  // The user name with a line feed is dropped, while the list option is cut at its line break,
  // leaving "-a".
  EXPECT_EQ(sites["a-b c"].UserName, "");
  EXPECT_EQ(sites["a-b c"].ListOption, "-a");
  EXPECT_EQ(sites["a-b c"].Protocol, TRemoteProtocol::Ftp);  // files before SFTP name none
  // A site without a port takes 21 as an FTP site.
  EXPECT_EQ(sites["a-b c"].Port, 21);
  // An SFTP site without a port takes SSH's.
  EXPECT_EQ(sites["Shell"].Protocol, TRemoteProtocol::Sftp);
  EXPECT_EQ(sites["Shell"].Port, 22);
  EXPECT_EQ(sites["Shell port"].Port, 2200);
  // A fractional port is refused without echoing its value, unlike 65536.
  EXPECT_EQ(result.Skipped, (QStringList{"Bad port: the port 65536 is not between 1 and 65535",
                                         "Half port: the port is not between 1 and 65535",
                                         "Bad tls: the encryption setting is not known",
                                         "Bad protocol: the protocol is not known",
                                         "No host: the site has no host name",
                                         "Odd: an entry of an unknown kind"}));

  QByteArray deep = R"({"Format":"vornalo-explorer-sites","Version":1,"Items":)";
  // As in the XML test, 70 folders are nested, all named "f", with an empty list innermost.
  for (int i = 0; i < 70; ++i) deep += R"([{"Type":"Folder","Name":"f","Items":)";
  deep += "[]";
  for (int i = 0; i < 70; ++i) deep += "}]";
  deep += "}";
  const TSiteImport nested = TSiteBookTransfer::Parse(deep);
  ASSERT_TRUE(nested.Error.isEmpty()) << nested.Error.toStdString();
  // Only 64 levels are kept, and the cut is reported once, not once per lost folder.
  EXPECT_EQ(nested.FolderCount(), 64);
  EXPECT_EQ(nested.Skipped, QStringList{"f: folders nested more than 64 deep"});
}
