/*
 * Tests TGlobalOptions against a RegistryStore under the single global options key. The tests
 * check the defaults from an empty store and the rules load applies to each stored value:
 * trimming, clamping, ignoring values of the wrong type, and keeping a default for empty text.
 * They also check that save writes every value name with its type, so that a save followed by a
 * load returns the same options. The font cases tell values written by earlier versions apart from
 * values chosen here by the FontOverride value. The last test shows that the extension list is
 * shared by pointer, so changes reach holders taken earlier.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <utility>

#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryPaths.h"
#include "support/TestPaths.h"

namespace {

// One key shared by all tests, computed once when the file's statics are initialised.
const QString kKey = RegistryPaths::GlobalOptionsKey();

// The store here has no key at all, and load must then leave every default untouched.
TEST(GlobalOptions, DefaultsWhenNothingIsStored) {
  RegistryStore store;
  TGlobalOptions options;
  options.LoadGlobalOptions(store);
  EXPECT_EQ(options.ASCIIFileExts(),
            QStringList({".txt", ".htm", ".html", ".c", ".cpp", ".h", ".hpp"}));
  EXPECT_FALSE(options.HasFontOverride());  // the desktop's font
  EXPECT_EQ(options.FontName, "");
  EXPECT_EQ(options.FontSize, 0);
  EXPECT_EQ(options.ActiveBarColor, -16777214);
  EXPECT_EQ(options.InactiveBarColor, -16777213);
  EXPECT_EQ(options.LoggedinWav, "Loggedin.wav");
  EXPECT_EQ(options.TransferDoneWav, "TransferDone.wav");
  EXPECT_EQ(options.ErrorWav, "Error.wav");
  EXPECT_EQ(options.FTPProxyType, 0);
  EXPECT_EQ(options.FTPProxyPort, 21);
  EXPECT_EQ(options.Timeout, 30);
  EXPECT_EQ(options.MaxListingMiB, 512);
  EXPECT_EQ(options.QueueRetries, 3);
  EXPECT_EQ(options.QueueSpeedLimit, 0);  // no limit
  EXPECT_EQ(options.KeepAliveSeconds, 60);
  EXPECT_FALSE(options.LogToFile);
  EXPECT_TRUE(options.CheckForUpdates);
  EXPECT_EQ(options.UpdateURL, "");
  // The default folder already ends with a separator, the same form load gives a stored folder
  // that exists.
  EXPECT_TRUE(options.TempDownloadFolder.endsWith(QDir::separator()));
  EXPECT_TRUE(options.Email.contains('@'));
}

TEST(GlobalOptions, LoadRules) {
  // Created once for all cases; the temp-folder lambdas capture it by reference, so it must
  // outlive the loop.
  auto dir = testsupport::MakeTempDir();
  // The store lambda writes values into the key, and check inspects what load made of them.
  struct Case {
    const char* what;
    std::function<void(RegistryStore&)> store;
    std::function<void(const TGlobalOptions&)> check;
  } cases[] = {
      {"extensions trimmed and lowered",
       [](RegistryStore& s) { s.WriteString(kKey, "ASCIIFileExts", " .TXT ;; .Log;.md ;"); },
       [](const TGlobalOptions& o) {
         // Pieces are split on ";", trimmed and lowercased. Truly empty pieces, between ";;" and
         // after the final ";", are dropped.
         EXPECT_EQ(o.ASCIIFileExts(), QStringList({".txt", ".log", ".md"}));
       }},
      {"blank piece gives an empty entry",
       [](RegistryStore& s) { s.WriteString(kKey, "ASCIIFileExts", ".a;  ;.b;"); },
       [](const TGlobalOptions& o) {
         // Unlike an empty piece, a piece of only spaces is kept, becoming "" after trimming.
         EXPECT_EQ(o.ASCIIFileExts(), QStringList({".a", "", ".b"}));
       }},
      {"empty extensions keep defaults",
       [](RegistryStore& s) { s.WriteString(kKey, "ASCIIFileExts", ""); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.ASCIIFileExts().size(), 7); }},
      {"empty e-mail keeps default", [](RegistryStore& s) { s.WriteString(kKey, "Email", ""); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.Email, TGlobalOptions::DefaultEmail()); }},
      {"empty proxy server ignored",
       [](RegistryStore& s) { s.WriteString(kKey, "FTPProxyServer", ""); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.FTPProxyServer, ""); }},
      {"missing temp folder ignored",
       [](RegistryStore& s) { s.WriteString(kKey, "TempDownloadFolder", "/no/such/folder"); },
       [](const TGlobalOptions& o) {
         // A folder that does not exist is ignored, so the value equals a fresh object's default.
         EXPECT_EQ(o.TempDownloadFolder, TGlobalOptions().TempDownloadFolder);
       }},
      {"existing temp folder gets a delimiter",
       [&dir](RegistryStore& s) { s.WriteString(kKey, "TempDownloadFolder", dir->path()); },
       [&dir](const TGlobalOptions& o) {
         // An existing folder is accepted, with a separator appended.
         EXPECT_EQ(o.TempDownloadFolder, dir->path() + QDir::separator());
       }},
      {"timeout taken as stored", [](RegistryStore& s) { s.WriteInteger(kKey, "Timeout", 0); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.Timeout, 0); }},
      {"negative timeout clamped to 0",
       [](RegistryStore& s) { s.WriteInteger(kKey, "Timeout", -5); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.Timeout, 0); }},
      {"huge timeout clamped to a day",
       [](RegistryStore& s) { s.WriteInteger(kKey, "Timeout", 2000000000); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.Timeout, 86400); }},
      {"listing limit taken as stored",
       [](RegistryStore& s) { s.WriteInteger(kKey, "MaxListingMiB", 8); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.MaxListingMiB, 8); }},
      {"listing limit at least 1 MiB, at most 64 GiB",
       [](RegistryStore& s) { s.WriteInteger(kKey, "MaxListingMiB", 0); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.MaxListingMiB, 1); }},
      {"listing limit capped",
       [](RegistryStore& s) { s.WriteInteger(kKey, "MaxListingMiB", 1 << 30); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.MaxListingMiB, 65536); }},
      {"queue retries taken as stored",
       [](RegistryStore& s) { s.WriteInteger(kKey, "QueueRetries", 0); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.QueueRetries, 0); }},
      {"queue retries at most 10",
       [](RegistryStore& s) { s.WriteInteger(kKey, "QueueRetries", 1000); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.QueueRetries, 10); }},
      {"negative queue retries are none",
       [](RegistryStore& s) { s.WriteInteger(kKey, "QueueRetries", -1); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.QueueRetries, 0); }},
      {"queue speed limit in KiB/s",
       [](RegistryStore& s) { s.WriteInteger(kKey, "QueueSpeedLimit", 128); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.QueueSpeedLimit, 128); }},
      {"queue speed limit at most 16 GiB/s",
       [](RegistryStore& s) { s.WriteInteger(kKey, "QueueSpeedLimit", 0x7fffffff); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.QueueSpeedLimit, 16 * 1024 * 1024); }},
      {"negative queue speed limit is none",
       [](RegistryStore& s) { s.WriteInteger(kKey, "QueueSpeedLimit", -5); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.QueueSpeedLimit, 0); }},
      {"keep-alive taken as stored, off, at most an hour",
       [](RegistryStore& s) {
         // 100000 seconds is above the limit and is clamped to 3600, one hour; LogToFile stored as
         // integer 1 reads as true.
         s.WriteInteger(kKey, "KeepAliveSeconds", 100000);
         s.WriteInteger(kKey, "LogToFile", 1);
       },
       [](const TGlobalOptions& o) {
         EXPECT_EQ(o.KeepAliveSeconds, 3600);
         EXPECT_TRUE(o.LogToFile);
       }},
      {"negative keep-alive is off",
       [](RegistryStore& s) { s.WriteInteger(kKey, "KeepAliveSeconds", -1); },
       [](const TGlobalOptions& o) { EXPECT_EQ(o.KeepAliveSeconds, 0); }},
      {"update check off and its address",
       [](RegistryStore& s) {
         // An integer 0 turns the check off, and the stored address is taken as written.
         s.WriteInteger(kKey, "CheckForUpdates", 0);
         s.WriteString(kKey, "UpdateURL", "http://127.0.0.1:8080/v.txt");
       },
       [](const TGlobalOptions& o) {
         EXPECT_FALSE(o.CheckForUpdates);
         EXPECT_EQ(o.UpdateURL, "http://127.0.0.1:8080/v.txt");
       }},
      {"wrong types keep defaults",
       [](RegistryStore& s) {
         // Each value is written with the other type: strings for integers, an integer for
         // FontName. Load ignores a value of the wrong type, so the string "0" does not turn the
         // update check off.
         s.WriteString(kKey, "CheckForUpdates", "0");
         s.WriteString(kKey, "FontSize", "9");
         s.WriteInteger(kKey, "FontName", 3);
         s.WriteString(kKey, "FTPProxyPort", "8021");
         s.WriteString(kKey, "Timeout", "5");
         s.WriteString(kKey, "QueueRetries", "5");
       },
       [](const TGlobalOptions& o) {
         EXPECT_TRUE(o.CheckForUpdates);
         EXPECT_EQ(o.Timeout, 30);
         EXPECT_EQ(o.QueueRetries, 3);
         EXPECT_EQ(o.FontSize, 0);
         EXPECT_EQ(o.FontName, "");
         EXPECT_EQ(o.FTPProxyPort, 21);
       }},
  };
  // Each case gets a new store, with the key created before the case writes into it, and new
  // options, so no case sees another's values.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegistryStore store;
    store.CreateKey(kKey);
    c.store(store);
    TGlobalOptions options;
    options.LoadGlobalOptions(store);
    c.check(options);
  }
}

// Only a few values are changed, to check that the changed ones survive a save followed by a load;
// the rest stay at their defaults.
TEST(GlobalOptions, SaveWritesEveryValueWithItsType) {
  RegistryStore store;
  TGlobalOptions options;
  options.FTPProxyType = 1;
  options.FTPProxyServer = "proxy.example.com";
  options.FTPProxyPort = 8021;
  options.Timeout = 120;
  options.QueueSpeedLimit = 512;
  options.SaveGlobalOptions(store);
  // The names are compared as a list, so save must write every value in exactly this order.
  // FontOverride is among them even when no font was chosen.
  EXPECT_EQ(
      store.ValueNames(kKey),
      QStringList({"FontName", "FontSize", "ActiveBarColor", "InactiveBarColor", "Email",
                   "ASCIIFileExts", "TempDownloadFolder", "LoggedinWav", "ErrorWav",
                   "TransferDoneWav", "PingApp", "TelnetApp", "FTPProxyType", "FTPProxyServer",
                   "FTPProxyPort", "Timeout", "CheckForUpdates", "VerifyHashes", "TargetExists"})
          << "MaxListingMiB"
          << "QueueRetries"
          << "QueueSpeedLimit"
          << "KeepAliveSeconds"
          << "LogToFile"
          << "FontOverride");
  // Every entry is followed by ";", the last one included.
  EXPECT_EQ(store.ReadString(kKey, "ASCIIFileExts"), QString(".txt;.htm;.html;.c;.cpp;.h;.hpp;"));
  EXPECT_EQ(store.ReadString(kKey, "TargetExists"), QString("ask"));
  EXPECT_EQ(store.ReadInteger(kKey, "ActiveBarColor"), -16777214);
  // Booleans such as CheckForUpdates and VerifyHashes are stored as integers too, as load needs
  // (see "wrong types keep defaults").
  for (const char* integer :
       {"FontSize", "ActiveBarColor", "InactiveBarColor", "FTPProxyType", "FTPProxyPort", "Timeout",
        "CheckForUpdates", "VerifyHashes", "MaxListingMiB", "QueueRetries", "QueueSpeedLimit"}) {
    EXPECT_EQ(store.TypeOf(kKey, integer), RegistryStore::ValueType::Integer) << integer;
  }
  TGlobalOptions loaded;
  loaded.LoadGlobalOptions(store);
  EXPECT_EQ(loaded.FTPProxyType, 1);
  EXPECT_EQ(loaded.FTPProxyServer, "proxy.example.com");
  EXPECT_EQ(loaded.FTPProxyPort, 8021);
  EXPECT_EQ(loaded.Timeout, 120);
  EXPECT_EQ(loaded.QueueSpeedLimit, 512);
  EXPECT_EQ(loaded.ASCIIFileExts(), options.ASCIIFileExts());

  // VerifyHashes was never set, and its default of off also survives the save and load.
  EXPECT_FALSE(loaded.VerifyHashes);  // off unless chosen

  // The update check's address is stored only once someone set it.
  options.CheckForUpdates = false;
  options.VerifyHashes = true;
  options.UpdateURL = "http://127.0.0.1:8080/v.txt";
  // The second save writes over the same store, so the load after it sees the new values.
  options.SaveGlobalOptions(store);
  EXPECT_EQ(store.ReadInteger(kKey, "CheckForUpdates"), 0);
  loaded.LoadGlobalOptions(store);
  EXPECT_FALSE(loaded.CheckForUpdates);
  EXPECT_TRUE(loaded.VerifyHashes);
  EXPECT_EQ(loaded.UpdateURL, "http://127.0.0.1:8080/v.txt");
}

// The font override: what earlier versions stored, what this one stores, and the bounds.
TEST(GlobalOptions, FontOverrideFromStoredValues) {
  // Without FontOverride, "Tahoma" and size 8 are taken as earlier defaults and each becomes the
  // desktop's ("" or 0) on its own, while other values are kept. With FontOverride = 1 they are
  // kept as chosen. A size above kMaxFontSize is capped, sizes too small (2) or negative become 0,
  // and a name of blanks becomes "".
  struct Case {
    const char* what;
    std::function<void(RegistryStore&)> store;
    QString name;
    qint32 size;
  } cases[] = {
      // Earlier versions wrote their default whether chosen or not: it means the desktop's.
      {"earlier default",
       [](RegistryStore& s) {
         s.WriteString(kKey, "FontName", "Tahoma");
         s.WriteInteger(kKey, "FontSize", 8);
       },
       "", 0},
      {"earlier default face with a size the user chose",
       [](RegistryStore& s) {
         s.WriteString(kKey, "FontName", "Tahoma");
         s.WriteInteger(kKey, "FontSize", 9);
       },
       "", 9},
      {"earlier face the user chose at the default size",
       [](RegistryStore& s) {
         s.WriteString(kKey, "FontName", "DejaVu Serif");
         s.WriteInteger(kKey, "FontSize", 8);
       },
       "DejaVu Serif", 0},
      // Once this version saved, the values are what the user chose, 8 pt and Tahoma too.
      {"chosen here",
       [](RegistryStore& s) {
         s.WriteString(kKey, "FontName", "Tahoma");
         s.WriteInteger(kKey, "FontSize", 8);
         s.WriteInteger(kKey, "FontOverride", 1);
       },
       "Tahoma", 8},
      {"large sizes are kept",
       [](RegistryStore& s) {
         s.WriteInteger(kKey, "FontSize", 24);
         s.WriteInteger(kKey, "FontOverride", 1);
       },
       "", 24},
      {"capped", [](RegistryStore& s) { s.WriteInteger(kKey, "FontSize", 100000); }, "",
       TGlobalOptions::kMaxFontSize},
      {"nonsense sizes mean the desktop's",
       [](RegistryStore& s) {
         s.WriteInteger(kKey, "FontSize", -12);
         s.WriteString(kKey, "FontName", "  ");
         s.WriteInteger(kKey, "FontOverride", 1);
       },
       "", 0},
      {"too small", [](RegistryStore& s) { s.WriteInteger(kKey, "FontSize", 2); }, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegistryStore store;
    store.CreateKey(kKey);
    c.store(store);
    TGlobalOptions options;
    options.LoadGlobalOptions(store);
    EXPECT_EQ(options.FontName, c.name);
    EXPECT_EQ(options.FontSize, c.size);
    // An override exists exactly when a name or a positive size remains after load.
    EXPECT_EQ(options.HasFontOverride(), !c.name.isEmpty() || c.size > 0);
  }

  // Saved and read back unchanged, with or without an override; the keys stay readable by
  // earlier versions (an empty face and size 0 leave them at their defaults' face and size).
  for (const auto& [name, size] : {std::pair<QString, qint32>{"", 0}, {"Tahoma", 8}, {"", 14}}) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(name).arg(size).toStdString());
    RegistryStore store;
    TGlobalOptions options;
    options.FontName = name;
    options.FontSize = size;
    options.SaveGlobalOptions(store);
    // "Tahoma" at 8 without FontOverride would load as the desktop's font (first case), so this
    // save and load relies on the FontOverride value that save writes.
    EXPECT_EQ(store.ReadString(kKey, "FontName"), name);
    EXPECT_EQ(store.ReadInteger(kKey, "FontSize"), size);
    TGlobalOptions loaded;
    loaded.LoadGlobalOptions(store);
    EXPECT_EQ(loaded.FontName, name);
    EXPECT_EQ(loaded.FontSize, size);
  }
}

// ASCIIExts hands out a shared AsciiExtensionList. SetASCIIFileExts changes the list held there
// rather than replacing it, so a pointer taken before the change sees ".md" through Get().
TEST(GlobalOptions, WorkersShareTheListNotACopy) {
  TGlobalOptions options;
  const std::shared_ptr<AsciiExtensionList> shared = options.ASCIIExts();
  options.SetASCIIFileExts({".md"});
  EXPECT_EQ(*shared->Get(), QStringList{".md"});
}

}  // namespace
