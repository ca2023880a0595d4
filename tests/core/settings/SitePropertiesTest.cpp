/*
 * Tests how ReadSiteProperties and WriteSiteProperties move a TSiteProperties record to and from
 * one key of a RegistryStore. Each test uses a fresh store. A read applies only values that exist,
 * have the expected type and fall in range, so every other field keeps what the record held before
 * the call. A write stores a fixed list of values in a fixed order and leaves the key's other
 * values in place. It also creates a SiteId once and keeps it. The record's password place decides
 * whether the password text is written at all.
 */
#include <gtest/gtest.h>

#include "core/settings/SiteProperties.h"

namespace {

// The one key every test uses; the SiteId test makes a second key by appending "2" to it.
const QString kKey = "\\Software\\Vornalo Explorer\\SiteBook\\Tree\\Folder\\Site";

// Checks the values a freshly constructed record holds, which a read must also leave alone when
// the key lacks those values. With exceptHost set, HostName is skipped so a test can check a key
// that stores only a host.
void ExpectDefaults(const TSiteProperties& s, bool exceptHost = false) {
  if (!exceptHost) {
    EXPECT_EQ(s.HostName, "");
  }
  EXPECT_EQ(s.Protocol, TRemoteProtocol::Ftp);  // sites stored before SFTP
  EXPECT_EQ(s.Port, 21);
  EXPECT_EQ(s.UserName, "");
  EXPECT_EQ(s.Password, "");
  EXPECT_EQ(s.InitialFolder, "");
  EXPECT_EQ(s.LoginRetry, 10);
  EXPECT_EQ(s.ReloginDelay, 3);
  EXPECT_TRUE(s.RememberLastVisitFolder);
  EXPECT_FALSE(s.ResumeTransfer);
  // The transfer type defaults to automatic, unlike the binary and ASCII values that other tests
  // store.
  EXPECT_EQ(s.TransferType, ftpTypeAuto);
  EXPECT_TRUE(s.PassiveMode);
  EXPECT_EQ(s.ListOption, "-a");
  EXPECT_EQ(s.Encryption, 0);  // explicit TLS if the server offers it
  // SiteNode and QuickConnect are never read from the store, so after a read they keep these
  // constructor values.
  EXPECT_EQ(s.SiteNode, nullptr);
  EXPECT_FALSE(s.QuickConnect);
}

// The defaults are checked twice: once on a new record, and once after reading a key whose only
// value is HostName.
TEST(SiteProperties, DefaultsAndAHostOnlyKey) {
  ExpectDefaults(TSiteProperties());
  RegistryStore store;
  store.CreateKey(kKey);
  store.WriteString(kKey, "HostName", "ftp.example.com");
  TSiteProperties site;
  ReadSiteProperties(site, kKey, store);
  EXPECT_EQ(site.HostName, "ftp.example.com");
  ExpectDefaults(site, true);
}

// "Encryption" round-trips; an unknown stored number never turns into plain FTP.
TEST(SiteProperties, EncryptionValue) {
  RegistryStore store;
  TSiteProperties site;
  // 2 is a value inside the accepted range; the loop below uses -1, 4 and 99 as values outside it.
  site.Encryption = 2;
  WriteSiteProperties(site, kKey, store);
  EXPECT_EQ(store.ReadInteger(kKey, "Encryption"), 2);
  TSiteProperties back;
  ReadSiteProperties(back, kKey, store);
  EXPECT_EQ(back.Encryption, 2);
  // Each bad number is written over the good one, and the read leaves Encryption at 0, the fresh
  // record's default.
  for (const qint32 bad : {-1, 4, 99}) {
    store.WriteInteger(kKey, "Encryption", bad);
    TSiteProperties read;
    ReadSiteProperties(read, kKey, store);
    EXPECT_EQ(read.Encryption, 0) << bad;
  }
}

// "Protocol" round-trips; a number this version does not know keeps the record's protocol.
TEST(SiteProperties, ProtocolValue) {
  RegistryStore store;
  for (const TRemoteProtocol protocol : {TRemoteProtocol::Sftp, TRemoteProtocol::Ftp}) {
    TSiteProperties site;
    site.Protocol = protocol;
    WriteSiteProperties(site, kKey, store);
    EXPECT_EQ(store.ReadInteger(kKey, "Protocol"), qint32(protocol));
    TSiteProperties back;
    // The record starts with the other protocol, so a read that skipped the value would fail the
    // check.
    back.Protocol = protocol == TRemoteProtocol::Ftp ? TRemoteProtocol::Sftp : TRemoteProtocol::Ftp;
    ReadSiteProperties(back, kKey, store);
    EXPECT_EQ(back.Protocol, protocol);
  }
  // -1, 2 and 99 are not stored protocol numbers. The record starts as Sftp, not the Ftp default,
  // so the check shows the read neither resets nor changes the field.
  for (const qint32 bad : {-1, 2, 99}) {
    store.WriteInteger(kKey, "Protocol", bad);
    TSiteProperties read;
    read.Protocol = TRemoteProtocol::Sftp;
    ReadSiteProperties(read, kKey, store);
    EXPECT_EQ(read.Protocol, TRemoteProtocol::Sftp) << bad;
  }
  // The same number stored as text is a different value type; after the read the fresh record is
  // still Ftp.
  store.WriteString(kKey, "Protocol", "1");
  TSiteProperties text;
  ReadSiteProperties(text, kKey, store);
  EXPECT_EQ(text.Protocol, TRemoteProtocol::Ftp);
}

// "ServerTimeOffset" round-trips in minutes; more than a day either way is a damaged value.
TEST(SiteProperties, ServerTimeOffsetValue) {
  RegistryStore store;
  // Offsets are in minutes: 90 is one and a half hours, -330 is minus five and a half, and ±1440
  // is exactly one day, the largest accepted either way.
  for (const qint32 offset : {0, 90, -330, 1440, -1440}) {
    TSiteProperties site;
    site.ServerTimeOffset = offset;
    WriteSiteProperties(site, kKey, store);
    TSiteProperties back;
    ReadSiteProperties(back, kKey, store);
    EXPECT_EQ(back.ServerTimeOffset, offset);
  }
  // 1441 and -1441 are one minute past a day. The field starts at 5, so the check shows a rejected
  // value leaves the field unchanged rather than zeroed.
  for (const qint32 bad : {1441, -1441, 99999}) {
    store.WriteInteger(kKey, "ServerTimeOffset", bad);
    TSiteProperties read;
    read.ServerTimeOffset = 5;
    ReadSiteProperties(read, kKey, store);
    EXPECT_EQ(read.ServerTimeOffset, 5) << bad;
  }
}

// The key was never created. The read changes nothing, and does not even reset fields to defaults.
TEST(SiteProperties, MissingKeyLeavesTheRecordAlone) {
  RegistryStore store;
  TSiteProperties site;
  site.HostName = "kept";
  site.Port = 2121;
  ReadSiteProperties(site, kKey, store);
  EXPECT_EQ(site.HostName, "kept");
  EXPECT_EQ(site.Port, 2121);
}

// An empty HostName counts as absent, while an empty ListOption is taken as stored. Values of the
// wrong type are skipped. Integers are read leniently: 7 is true, and TransferType keeps only the
// low byte (0x101 & 0xFF = 1, which the check expects to be ftpTypeBinary).
TEST(SiteProperties, EmptyStoredStringsAndWrongTypes) {
  RegistryStore store;
  store.CreateKey(kKey);
  store.WriteString(kKey, "HostName", "");
  store.WriteString(kKey, "ListOption", "");
  store.WriteString(kKey, "Port", "2121");          // wrong type: ignored
  store.WriteString(kKey, "PassiveMode", "0");      // wrong type: ignored
  store.WriteInteger(kKey, "UserName", 5);          // wrong type: ignored
  store.WriteInteger(kKey, "ResumeTransfer", 7);    // any non-zero is true
  store.WriteInteger(kKey, "TransferType", 0x101);  // low byte only
  TSiteProperties site;
  site.HostName = "already.example.com";
  ReadSiteProperties(site, kKey, store);
  EXPECT_EQ(site.HostName, "already.example.com");
  EXPECT_EQ(site.ListOption, "");
  EXPECT_EQ(site.Port, 21);
  EXPECT_TRUE(site.PassiveMode);
  EXPECT_EQ(site.UserName, "");
  EXPECT_TRUE(site.ResumeTransfer);
  EXPECT_EQ(site.TransferType, ftpTypeBinary);
}

TEST(SiteProperties, WriteThenReadRoundTripsTheStoredFieldsOnly) {
  RegistryStore store;
  store.CreateKey(kKey);
  // A value the write does not own; it must survive and keep its place at the front of ValueNames.
  store.WriteInteger(kKey, "LogPanelHeight", 120);  // someone else's value stays
  TSiteProperties written;
  written.Protocol = TRemoteProtocol::Sftp;
  written.HostName = "h";
  written.Port = 990;
  written.UserName = "u";
  written.Password = "p w";
  written.PasswordPlace = TPasswordPlace::SettingsFile;
  written.InitialFolder = "/pub/ü";
  written.LoginRetry = 0;
  written.ReloginDelay = 30;
  written.RememberLastVisitFolder = false;
  written.ResumeTransfer = true;
  written.TransferType = ftpTypeASCII;
  written.PassiveMode = false;
  written.ListOption = "-la";
  written.QuickConnect = true;
  WriteSiteProperties(written, kKey, store);

  // The write appends its values in a fixed order after the existing one. SiteId is among them
  // even though the record never set one, and QuickConnect is not.
  EXPECT_EQ(store.ValueNames(kKey),
            QStringList({"LogPanelHeight", "Protocol", "HostName", "Port", "UserName", "Password",
                         "PasswordPlace", "SiteId", "RememberLastVisitFolder", "InitialFolder",
                         "LoginRetry", "ReloginDelay", "ResumeTransfer", "TransferType",
                         "PassiveMode", "Encryption", "ListOption", "ServerTimeOffset"}));
  // Booleans are stored as 0 or 1, and ftpTypeASCII as 0.
  EXPECT_EQ(store.ReadInteger(kKey, "RememberLastVisitFolder"), 0);
  EXPECT_EQ(store.ReadInteger(kKey, "ResumeTransfer"), 1);
  EXPECT_EQ(store.ReadInteger(kKey, "TransferType"), 0);
  EXPECT_EQ(store.ReadInteger(kKey, "LogPanelHeight"), 120);

  TSiteProperties read;
  ReadSiteProperties(read, kKey, store);
  EXPECT_EQ(read.Protocol, TRemoteProtocol::Sftp);
  EXPECT_EQ(read.HostName, "h");
  EXPECT_EQ(read.Port, 990);
  EXPECT_EQ(read.UserName, "u");
  EXPECT_EQ(read.Password, "p w");
  EXPECT_EQ(read.PasswordPlace, TPasswordPlace::SettingsFile);
  EXPECT_EQ(read.SiteId, written.SiteId);
  // The write fills SiteId in on the caller's record, and the read brings back the same id.
  EXPECT_FALSE(written.SiteId.isEmpty());
  EXPECT_EQ(read.InitialFolder, "/pub/ü");
  EXPECT_EQ(read.LoginRetry, 0);
  EXPECT_EQ(read.ReloginDelay, 30);
  EXPECT_FALSE(read.RememberLastVisitFolder);
  EXPECT_TRUE(read.ResumeTransfer);
  EXPECT_EQ(read.TransferType, ftpTypeASCII);
  EXPECT_FALSE(read.PassiveMode);
  EXPECT_EQ(read.ListOption, "-la");
  EXPECT_FALSE(read.QuickConnect);  // never stored
}

// Where the password goes: into the file only for the settings-file place; any other place
// removes a password an older version left there. A file of an older version (a password, no
// place) keeps it in the file until it is moved.
TEST(SiteProperties, ThePasswordStandsInTheFileOnlyWhereItsPlaceIsTheFile) {
  // Each case gives a password place, whether the password text must remain in the store, and the
  // word PasswordPlace is stored as.
  const struct {
    const char* name;
    TPasswordPlace place;
    bool inFile;
    const char* word;
  } cases[] = {
      {"keyring", TPasswordPlace::Keyring, false, "keyring"},
      {"settings file", TPasswordPlace::SettingsFile, true, "file"},
      {"nowhere", TPasswordPlace::Nowhere, false, "none"},
  };
  for (const auto& c : cases) {
    RegistryStore store;
    store.CreateKey(kKey);
    // A stale password is planted before each write, so the test shows that places other than the
    // file delete it.
    store.WriteString(kKey, "Password", "left by an older version");
    TSiteProperties site;
    site.Password = "S3cret-Pass!";
    site.PasswordPlace = c.place;
    WriteSiteProperties(site, kKey, store);
    EXPECT_EQ(store.ValueExists(kKey, "Password"), c.inFile) << c.name;
    // ToText searches the whole store dump, so the password must not appear under any value.
    EXPECT_EQ(store.ToText().contains("S3cret-Pass!"), c.inFile) << c.name;
    EXPECT_EQ(store.ToText().contains("older version"), false) << c.name;
    EXPECT_EQ(store.ReadString(kKey, "PasswordPlace"), QString(c.word)) << c.name;

    TSiteProperties read;
    ReadSiteProperties(read, kKey, store);
    EXPECT_EQ(read.PasswordPlace, c.place) << c.name;
    // For keyring and nowhere the read returns an empty password; the read itself fetches nothing
    // from a keyring.
    EXPECT_EQ(read.Password, c.inFile ? "S3cret-Pass!" : "") << c.name;
    EXPECT_EQ(read.SiteId, site.SiteId) << c.name;
  }

  // The older layout: a host and a password, with no PasswordPlace and no SiteId.
  RegistryStore older;
  older.CreateKey(kKey);
  older.WriteString(kKey, "HostName", "h");
  older.WriteString(kKey, "Password", "old");
  TSiteProperties read;
  ReadSiteProperties(read, kKey, older);
  // A missing place is taken to be SettingsFile when a password is stored.
  EXPECT_EQ(read.PasswordPlace, TPasswordPlace::SettingsFile);
  EXPECT_EQ(read.Password, "old");
  EXPECT_TRUE(read.SiteId.isEmpty());
  // Without a password an older site kept none: nothing to look up in the keyring.
  older.DeleteValue(kKey, "Password");
  TSiteProperties none;
  ReadSiteProperties(none, kKey, older);
  // With the password gone as well, the missing place is read as Nowhere.
  EXPECT_EQ(none.PasswordPlace, TPasswordPlace::Nowhere);
}

// The id is made once and then kept: it names the keyring entry.
TEST(SiteProperties, TheSiteIdIsMadeOnceAndKept) {
  RegistryStore store;
  TSiteProperties site;
  WriteSiteProperties(site, kKey, store);
  const QString id = site.SiteId;
  EXPECT_FALSE(id.isEmpty());
  site.HostName = "changed";
  WriteSiteProperties(site, kKey, store);
  EXPECT_EQ(site.SiteId, id);
  EXPECT_EQ(store.ReadString(kKey, "SiteId"), id);
  TSiteProperties other;
  // A second record written under another key gets its own id.
  WriteSiteProperties(other, kKey + "2", store);
  EXPECT_NE(other.SiteId, id);
}

}  // namespace
