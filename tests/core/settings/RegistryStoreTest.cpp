/*
 * Tests a RegistryStore that keeps settings keys and typed values in a .reg-style text file:
 * case-insensitive lookup, typed reads, saving and loading back, subtree renames and moves, name
 * and depth limits, recovery from damaged files, file modes, and a RegistryKey handle that batches
 * writes. Each fixture test gets a fresh temporary folder and a "registry.reg" path inside it. A
 * store built on that path is changed through its methods, then either the file's text or a second
 * store loaded from the same path is checked. Tests that loop over cases call SetUp again, so
 * every case starts with its own folder and file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "RegistryRoundTrip.h"
#include "core/settings/RegistryFormat.h"

#include "core/settings/RegistryKey.h"
#include "core/settings/RegistryStore.h"
#include "support/MarkingTranslator.h"
#include "support/TestPaths.h"

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Prepended to hand-written file bodies, so those cases only spell out what follows the header
// line and the blank line after it.
constexpr char kHeader[] = "Windows Registry Editor Version 5.00\n\n";

class RegistryStoreTest : public ::testing::Test {
 protected:
  // The file itself is not created here; tests either write it by hand or let a store's first
  // change produce it.
  void SetUp() override {
    dir = testsupport::MakeTempDir("registry");
    ASSERT_TRUE(dir);
    path = dir->filePath("registry.reg");
  }
  // Reads the whole file as the last save left it, decoded as UTF-8.
  QString Text() { return QString::fromUtf8(ReadFile(path)); }
  // Only plain files, sorted by name, so leftover temporary files from a save would show up beside
  // "registry.reg".
  QStringList FilesInDir() { return QDir(dir->path()).entryList(QDir::Files, QDir::Name); }

  // Reassigned by each repeated SetUp, which releases the folder object of the previous case.
  std::unique_ptr<QTemporaryDir> dir;
  QString path;
};

// The lookup on the next line has no leading backslash, so a path is accepted with or without one.
// A key keeps the case it was created with. Writing "PORT" after "Port" replaces the same value,
// so one name "Port" remains and it reads back as 22.
TEST_F(RegistryStoreTest, KeysCompareWithoutCaseAndKeepTheirCase) {
  RegistryStore store(path);
  ASSERT_TRUE(store.CreateKey("\\Software\\Vornalo Explorer\\SiteBook\\Tree\\My Sites"));
  EXPECT_TRUE(store.KeyExists("software\\VORNALO EXPLORER\\sitebook\\tree\\my sites"));
  EXPECT_EQ(store.SubKeyNames("\\Software\\Vornalo Explorer\\SiteBook\\Tree"),
            QStringList{"My Sites"});
  ASSERT_TRUE(store.WriteInteger("\\software\\vornalo explorer", "Port", 21));
  ASSERT_TRUE(store.WriteInteger("\\Software\\Vornalo Explorer", "PORT", 22));
  EXPECT_EQ(store.ValueNames("\\Software\\Vornalo Explorer"), QStringList{"Port"});
  EXPECT_EQ(store.ReadInteger("\\Software\\Vornalo Explorer", "port"), 22);
}

// Reads never convert between types: a string "21" is not an integer, and an integer -5 is not a
// string. A missing value and a missing key both give an empty optional.
TEST_F(RegistryStoreTest, ReadsCheckTheStoredType) {
  RegistryStore store(path);
  store.CreateKey("\\K");
  store.WriteString("\\K", "Port", "21");
  store.WriteInteger("\\K", "Count", -5);
  EXPECT_FALSE(store.ReadInteger("\\K", "Port").has_value());  // not converted
  EXPECT_FALSE(store.ReadString("\\K", "Count").has_value());
  EXPECT_EQ(store.ReadString("\\K", "Port"), QString("21"));
  EXPECT_EQ(store.ReadInteger("\\K", "Count"), -5);
  EXPECT_FALSE(store.ReadString("\\K", "Missing").has_value());
  EXPECT_FALSE(store.ReadString("\\Nope", "Port").has_value());
  EXPECT_FALSE(store.WriteString("\\Nope", "Port", "x"));  // writes need an existing key
}

// The store and handle live in their own scope; CloseKey is what writes the file checked below.
TEST_F(RegistryStoreTest, SavesInRegFormatAndLoadsBack) {
  {
    RegistryStore store(path);
    RegistryKey key(store);
    ASSERT_TRUE(key.OpenKey("\\Software\\Vornalo Explorer\\SiteBook\\Tree\\Work [1]", true));
    key.WriteString("", "Site");
    key.WriteString("HostName", "ftp.example.com");
    key.WriteInteger("Port", 21);
    key.WriteBool("PassiveMode", true);
    key.WriteString("Tricky", "a \"quoted\" \\ back\nslash");
    key.WriteInteger("Negative", -16777214);
    key.CloseKey();
  }
  const QString text = Text();
  EXPECT_TRUE(text.startsWith("Windows Registry Editor Version 5.00\n")) << text.toStdString();
  // Port 21 is hex 15, hence dword:00000015, and the empty value name is written as @.
  EXPECT_TRUE(
      text.contains("[HKEY_CURRENT_USER\\Software\\Vornalo Explorer\\SiteBook\\Tree\\Work [1]]\n"
                    "@=\"Site\"\n\"HostName\"=\"ftp.example.com\"\n\"Port\"=dword:00000015\n"
                    "\"PassiveMode\"=dword:00000001\n"))
      << text.toStdString();
  // A negative integer is stored as its 32-bit two's complement: 2^32 - 16777214 = 4278190082 =
  // 0xff000002.
  EXPECT_TRUE(text.contains("\"Negative\"=dword:ff000002"));

  RegistryStore loaded(path);
  const auto result = loaded.Load();
  EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join('\n').toStdString();
  const QString key = "\\Software\\Vornalo Explorer\\SiteBook\\Tree\\Work [1]";
  EXPECT_EQ(loaded.ReadString(key, ""), QString("Site"));
  EXPECT_EQ(loaded.ReadString(key, "Tricky"), QString("a \"quoted\" \\ back\nslash"));
  EXPECT_EQ(loaded.ReadInteger(key, "Negative"), -16777214);
  // Loading and writing out again reproduces the saved text exactly, including the escaped quotes,
  // backslash and line break of "Tricky".
  EXPECT_EQ(loaded.ToText(), text);
  EXPECT_EQ(FilesInDir(), QStringList{"registry.reg"});  // atomic save leaves no temp files
}

// No explicit Save is called; the final load shows that every rename, failed move and delete was
// already on disk.
TEST_F(RegistryStoreTest, DeleteMoveAndRenameWholeSubtrees) {
  RegistryStore store(path);
  store.CreateKey("\\T\\Folder\\Site A");
  store.WriteString("\\T\\Folder\\Site A", "HostName", "a");
  store.CreateKey("\\T\\Folder\\Sub\\Site B");
  QString error;

  ASSERT_TRUE(store.RenameKey("\\T\\Folder", "Renamed", &error)) << error.toStdString();
  EXPECT_FALSE(store.KeyExists("\\T\\Folder"));
  EXPECT_EQ(store.ReadString("\\T\\Renamed\\Site A", "HostName"), QString("a"));
  EXPECT_TRUE(store.KeyExists("\\T\\Renamed\\Sub\\Site B"));

  // A rename that only changes case is allowed, even though the old and new names compare equal.
  EXPECT_TRUE(store.RenameKey("\\T\\Renamed", "RENAMED", &error));  // a change of case
  EXPECT_EQ(store.SubKeyNames("\\T"), QStringList{"RENAMED"});

  store.CreateKey("\\T\\Other");
  // The target "other" matches the existing "Other" without regard to case, so the move is
  // refused.
  EXPECT_FALSE(store.MoveKey("\\T\\Renamed", "\\T\\other", &error));  // target exists
  // A key cannot be moved into its own subtree.
  EXPECT_FALSE(store.MoveKey("\\T\\Renamed", "\\T\\Renamed\\Sub\\Inside", &error));
  EXPECT_FALSE(store.MoveKey("\\T\\Missing", "\\T\\Elsewhere", &error));

  EXPECT_TRUE(store.DeleteKey("\\T\\Renamed"));
  EXPECT_FALSE(store.KeyExists("\\T\\Renamed\\Sub\\Site B"));
  // A second delete of the same key reports failure.
  EXPECT_FALSE(store.DeleteKey("\\T\\Renamed"));

  RegistryStore loaded(path);
  loaded.Load();
  EXPECT_EQ(loaded.SubKeyNames("\\T"), QStringList{"Other"});  // every change was saved
}

// The site book shows why a name is refused; the message is in the user's language.
TEST(RegistryStoreNames, WhyANameIsRefusedGoesThroughTheTranslator) {
  // While this scope lives, refusal messages are expected to come back wrapped in brackets;
  // IsValidKeyName is static, so no store is needed.
  const testsupport::TMarkingScope marking;
  for (const char* name : {"", "a\\b", "line\nbreak"}) {
    SCOPED_TRACE(name);
    QString error;
    EXPECT_FALSE(RegistryStore::IsValidKeyName(QString::fromUtf8(name), &error));
    EXPECT_TRUE(error.startsWith(QLatin1Char('[')) && error.endsWith(QLatin1Char(']')))
        << error.toStdString();
  }
}

// A refused child name creates nothing, not even the part before the backslash, and a refused
// rename leaves the key where it was. Characters that matter in .reg syntax (] = " ;) are accepted
// and survive a save and load.
TEST_F(RegistryStoreTest, SingleKeyNamesRefuseBackslashes) {
  RegistryStore store(path);
  store.CreateKey("\\T\\Site");
  QString error;
  EXPECT_FALSE(store.CreateChildKey("\\T", "a\\b", &error));
  EXPECT_TRUE(error.contains("backslash")) << error.toStdString();
  EXPECT_FALSE(store.KeyExists("\\T\\a"));
  EXPECT_FALSE(store.RenameKey("\\T\\Site", "x\\y", &error));
  EXPECT_TRUE(store.KeyExists("\\T\\Site"));
  EXPECT_FALSE(store.CreateChildKey("\\T", "   ", &error));
  EXPECT_FALSE(store.CreateChildKey("\\T", "line\nbreak", &error));
  EXPECT_TRUE(store.CreateChildKey("\\T", "odd ]=\"; name", &error));
  RegistryStore loaded(path);
  EXPECT_TRUE(loaded.Load().problems.isEmpty());
  EXPECT_TRUE(loaded.KeyExists("\\T\\odd ]=\"; name"));
}

// Each case is a damaged file. Load must report at least one problem, copy the original bytes to
// keptAsidePath, and keep what it could read: hostReadable is false where no complete key and
// value can be recovered.
TEST_F(RegistryStoreTest, DamagedFilesLoadWhatTheyCanAndAreKeptAside) {
  struct Case {
    const char* name;
    QByteArray content;
    bool hostReadable;
  } cases[] = {
      {"truncated string",
       "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\S]\n"
       "\"HostName\"=\"ftp.example.com\"\n\"Password\"=\"sec",
       true},
      {"unknown lines",
       "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\S]\nrubbish here\n"
       "\"HostName\"=\"ftp.example.com\"\n\"Port\"=qword:1\n",
       true},
      {"no header", "[HKEY_CURRENT_USER\\S]\n\"HostName\"=\"ftp.example.com\"\n", true},
      {"other hive",
       "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\S]\n\"HostName\"=\"x\"\n"
       "[HKEY_CURRENT_USER\\S]\n\"HostName\"=\"ftp.example.com\"\n",
       true},
      {"binary garbage", QByteArray("\x01\x02\xff\xfe\x00garbage", 10), false},
      {"truncated key", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\S", false},
  };
  for (const Case& c : cases) {
    // A fresh folder per case keeps earlier kept-aside files and contents out of this case.
    SetUp();
    ASSERT_TRUE(WriteFile(path, c.content));
    RegistryStore store(path);
    const auto result = store.Load();
    EXPECT_FALSE(result.problems.isEmpty()) << c.name;
    ASSERT_FALSE(result.keptAsidePath.isEmpty()) << c.name;
    EXPECT_EQ(ReadFile(result.keptAsidePath), c.content) << c.name;
    EXPECT_EQ(store.ReadString("\\S", "HostName").has_value(), c.hostReadable) << c.name;
    if (c.hostReadable) {
      EXPECT_EQ(*store.ReadString("\\S", "HostName"), "ftp.example.com");
    }
    // A later save writes a clean file and the kept copy stays.
    store.CreateKey("\\After");
    // CreateKey saves the clean in-memory contents over the damaged file, while the kept copy
    // stays byte for byte.
    EXPECT_EQ(ReadFile(result.keptAsidePath), c.content) << c.name;
    RegistryStore reloaded(path);
    EXPECT_TRUE(reloaded.Load().problems.isEmpty()) << c.name;
    EXPECT_TRUE(reloaded.KeyExists("\\After")) << c.name;
  }
}

// A hex value split over two lines loads as neither string nor integer, and it is written back
// joined on one line when an unrelated write saves the file.
TEST_F(RegistryStoreTest, ValuesOfUnknownTypesSurviveUntouched) {
  const QByteArray content =
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\S]\n"
      "\"Blob\"=hex:01,02,\\\n  03,04\n\"Name\"=\"x\"\n";
  ASSERT_TRUE(WriteFile(path, content));
  RegistryStore store(path);
  EXPECT_TRUE(store.Load().problems.isEmpty());
  EXPECT_TRUE(store.ValueExists("\\S", "Blob"));
  EXPECT_FALSE(store.ReadString("\\S", "Blob").has_value());
  EXPECT_FALSE(store.ReadInteger("\\S", "Blob").has_value());
  store.WriteString("\\S", "Name", "y");
  EXPECT_TRUE(Text().contains("\"Blob\"=hex:01,02,03,04\n"));
}

// Every value a file loads with stays through save and load cycles, also when the one before
// it is a continued "hex:" value whose last line break is odd.
TEST_F(RegistryStoreTest, ContinuedValuesNeverSwallowTheNextValue) {
  // Every case ends a "hex:" value oddly: blanks or a tab and CR after the continuing backslash, a
  // file ending right after it, a doubled backslash, or a comment whose trailing backslash must
  // not continue onto the next value.
  struct Case {
    const char* name;
    QByteArray content;
    const char* blob;  // the raw text of "Blob" in \S after loading
  } cases[] = {
      {"backslash and blank", "[HKEY_CURRENT_USER\\S]\n\"Blob\"=hex:\\ \n", "hex:"},
      {"continued past a blank",
       "[HKEY_CURRENT_USER\\S]\n\"Blob\"=hex:01,\\\t\r\n  02\n\"Name\"=\"x\"\n", "hex:01,02"},
      {"last line, no newline", "[HKEY_CURRENT_USER\\S]\n\"Name\"=\"x\"\n\"Blob\"=hex:01,\\",
       "hex:01,"},
      {"backslash left over by the continuation",
       "[HKEY_CURRENT_USER\\S]\n\"Blob\"=hex:01\\\\\n\n\"Name\"=\"x\"\n", "hex:01"},
      {"comment ending in a backslash",
       "[HKEY_CURRENT_USER\\S]\n; note \\\n\"Name\"=\"x\"\n\"Blob\"=hex(2):41,00\n",
       "hex(2):41,00"},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_TRUE(WriteFile(path, QByteArray(kHeader) + c.content));
    RegistryStore store(path);
    store.Load();
    // Each blob, whatever its raw text, loads as ValueType::Other.
    EXPECT_EQ(store.TypeOf("\\S", "Blob"), RegistryStore::ValueType::Other) << c.name;
    EXPECT_TRUE(store.ToText().contains(QString("\"Blob\"=") + c.blob + "\n")) << c.name;
    // A value written after the blob lands on the line below it in the saved file.
    ASSERT_TRUE(store.WriteString("\\S", "After", "y")) << c.name;
    // The text after the first save is the reference. Three further load-and-save cycles must
    // reproduce it byte for byte, and "Name" must exist exactly when the case's content mentions
    // it.
    const QString saved = Text();
    for (int cycle = 0; cycle < 3; ++cycle) {
      RegistryStore loaded(path);
      const auto result = loaded.Load();
      EXPECT_TRUE(result.problems.isEmpty())
          << c.name << ": " << result.problems.join(' ').toStdString();
      EXPECT_EQ(loaded.ReadString("\\S", "After"), QString("y")) << c.name;
      EXPECT_EQ(loaded.ValueExists("\\S", "Name"), QByteArray(c.content).contains("Name"))
          << c.name;
      ASSERT_TRUE(loaded.Save());
      EXPECT_EQ(Text(), saved) << c.name;
    }
  }
}

// A single key nested deeper than the limit is refused whole, together with its "Hidden" value,
// and is reported as one problem. The file is kept aside, and the key "\S" after it still loads.
TEST_F(RegistryStoreTest, DeepKeysAreRefusedAndTheFileKeptAside) {
  // One key 100,000 levels deep: half a megabyte that used to overflow the stack.
  QByteArray content = QByteArray(kHeader) + "[HKEY_CURRENT_USER";
  for (int i = 0; i < 100000; ++i) content += "\\Deep";
  content += "]\n\"Hidden\"=\"x\"\n[HKEY_CURRENT_USER\\S]\n\"HostName\"=\"ftp.example.com\"\n";
  ASSERT_TRUE(WriteFile(path, content));
  RegistryStore store(path);
  const auto result = store.Load();
  ASSERT_EQ(result.problems.size(), 1) << result.problems.join('\n').toStdString();
  EXPECT_TRUE(result.problems.first().contains("deeper than 256"))
      << result.problems.first().toStdString();
  EXPECT_EQ(ReadFile(result.keptAsidePath), content);
  EXPECT_FALSE(store.KeyExists("\\Deep"));
  EXPECT_EQ(store.ReadString("\\S", "HostName"), QString("ftp.example.com"));

  // 256 levels are fine, one more is refused however it would come about.
  QString deepest;
  // With kMaxKeyDepth levels this path sits exactly at the limit, and Level records that depth.
  for (int i = 0; i < RegistryFormat::kMaxKeyDepth; ++i) deepest += "\\K";
  ASSERT_TRUE(store.CreateKey(deepest));
  ASSERT_TRUE(store.WriteInteger(deepest, "Level", 256));
  QString error;
  EXPECT_FALSE(store.CreateKey(deepest + "\\Below"));
  EXPECT_FALSE(store.CreateChildKey(deepest, "Below", &error));
  EXPECT_TRUE(error.contains("256")) << error.toStdString();
  // Moving \K under \S would give 1 + 256 = 257 levels, so the move is refused and the deep key
  // stays.
  EXPECT_FALSE(store.MoveKey("\\K", "\\S\\K", &error));
  EXPECT_TRUE(store.KeyExists(deepest));
  RegistryStore loaded(path);
  EXPECT_TRUE(loaded.Load().problems.isEmpty());
  EXPECT_EQ(loaded.ReadInteger(deepest, "Level"), 256);
}

// umask 0 removes any masking by the process, so the owner-only modes checked here must be set by
// the store itself. That covers the file, each folder it creates on the way, and the kept-aside
// copy. Looser modes found on load or before a later save are tightened again.
TEST_F(RegistryStoreTest, TheFileIsPrivateWhateverTheUmask) {
  const mode_t previous = umask(0);
  const auto privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadUser | QFileDevice::WriteUser;
  const auto privateFolder = privateFile | QFileDevice::ExeOwner | QFileDevice::ExeUser;
  const QString nested = dir->filePath("new/folder/registry.reg");
  {
    RegistryStore store(nested);
    EXPECT_TRUE(store.CreateKey("\\S"));
  }
  EXPECT_EQ(QFile::permissions(nested), privateFile);
  // Missing parent folders of the store's path are created, each with owner-only read, write and
  // execute.
  EXPECT_EQ(QFile::permissions(dir->filePath("new/folder")), privateFolder);
  EXPECT_EQ(QFile::permissions(dir->filePath("new")), privateFolder);

  // A file with looser modes is tightened on load and stays private through saves, and a
  // damaged one is kept aside privately.
  ASSERT_TRUE(WriteFile(path, QByteArray(kHeader) + "rubbish\n"));
  ASSERT_TRUE(QFile::setPermissions(path, privateFile | QFileDevice::ReadGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther));
  RegistryStore store(path);
  const auto result = store.Load();
  EXPECT_EQ(QFile::permissions(path), privateFile);
  ASSERT_FALSE(result.keptAsidePath.isEmpty());
  EXPECT_EQ(QFile::permissions(result.keptAsidePath), privateFile);
  ASSERT_TRUE(QFile::setPermissions(path, privateFile | QFileDevice::ReadOther));
  EXPECT_TRUE(store.CreateKey("\\Again"));
  EXPECT_EQ(QFile::permissions(path), privateFile);
  umask(previous);
}

// Every input the settings fuzzer ever flagged, replayed through its check.
TEST(RegistryFuzzRegressions, ReadSaveReadKeepsEverything) {
  // Every file in this folder is one input; RegistryRoundTripFault returns empty text for a
  // passing input, and any other text is the reason shown with the failing file.
  QDirIterator it(VORNALO_FUZZ_REGISTRY_CASES, QDir::Files);
  int replayed = 0;
  while (it.hasNext()) {
    const QString file = it.next();
    EXPECT_EQ(RegistryRoundTripFault(ReadFile(file)), QString()) << file.toStdString();
    ++replayed;
  }
  // Guards against a wrong or empty folder letting the test pass with nothing replayed.
  EXPECT_GT(replayed, 0) << "no cases in " VORNALO_FUZZ_REGISTRY_CASES;
}

// When the file cannot be read, Load reports a problem, and a later Save must fail with an error
// rather than replace the unread contents with the store's almost empty state.
TEST_F(RegistryStoreTest, AnUnreadableFileIsNeverOverwritten) {
  ASSERT_TRUE(WriteFile(path, "Windows Registry Editor Version 5.00\n"));
  QFile::setPermissions(path, QFileDevice::Permissions());
  QFile probe(path);
  if (probe.open(QIODevice::ReadOnly)) {
    // Running as root: permissions do not stop reads. Use a folder in the file's place.
    probe.close();
    QFile::remove(path);
    QDir().mkpath(path);
  }
  RegistryStore store(path);
  const auto result = store.Load();
  EXPECT_FALSE(result.problems.isEmpty());
  store.CreateKey("\\Any");
  QString error;
  EXPECT_FALSE(store.Save(&error));
  EXPECT_FALSE(error.isEmpty());
}

// The default path is the folder in VORNALO_CONFIG_HOME plus "registry.reg". After
// ReplaceCurrent(nullptr), Current() is expected to write there; the previous store and variable
// are put back afterwards.
TEST_F(RegistryStoreTest, ConfigFolderComesFromTheEnvironment) {
  const QByteArray before = qgetenv("VORNALO_CONFIG_HOME");
  qputenv("VORNALO_CONFIG_HOME", dir->path().toUtf8());
  EXPECT_EQ(RegistryStore::DefaultFilePath(), dir->filePath("registry.reg"));
  auto previous = RegistryStore::ReplaceCurrent(nullptr);
  RegistryStore::Current().CreateKey("\\FromCurrent");
  EXPECT_TRUE(Text().contains("[HKEY_CURRENT_USER\\FromCurrent]"));
  RegistryStore::ReplaceCurrent(std::move(previous));
  qputenv("VORNALO_CONFIG_HOME", before);
}

// Writes through an open handle are saved only by CloseKey. Reads through the handle see the
// store's current values, including a write made directly on the store, and ReadBool treats the
// integer 7 as true.
TEST_F(RegistryStoreTest, KeyHandleBatchesWritesIntoOneSave) {
  RegistryStore store(path);
  RegistryKey key(store);
  EXPECT_FALSE(key.OpenKey("\\Missing", false));
  ASSERT_TRUE(key.OpenKey("\\Batch", true));
  key.WriteInteger("A", 1);
  EXPECT_FALSE(Text().contains("\"A\"")) << "saved before the key was closed";
  key.CloseKey();
  EXPECT_TRUE(Text().contains("\"A\"=dword:00000001"));
  bool flag = false;
  ASSERT_TRUE(key.OpenKey("\\Batch", false));
  store.WriteInteger("\\Batch", "Seven", 7);
  EXPECT_TRUE(key.ReadBool("Seven", flag));
  EXPECT_TRUE(flag);  // any non-zero integer is true
}

}  // namespace
