/*
 * Holds the settings not tied to one site and moves them between the settings store and memory.
 * The constructor fills defaults, LoadGlobalOptions overwrites them with what the GlobalOptionsKey
 * folder holds and then clamps the numbers into range, and SaveGlobalOptions writes every field
 * back plus a FontOverride mark that tells later loads the font values came from this version.
 * GlobalOptions() builds the one instance and loads it on its first call.
 */
#include "core/settings/GlobalOptions.h"

#include <QDir>
#include <QFileInfo>

#include "core/common/PathHelpers.h"
#include "core/common/Platform.h"
#include "core/common/StringHelpers.h"
#include "core/settings/RegistryKey.h"
#include "core/settings/RegistryPaths.h"

namespace {

// What versions before the font override stored when nobody chose a font.
constexpr char kEarlierDefaultFontName[] = "Tahoma";
// The name is compared without regard to case and the size exactly, each on its own: a stored
// "Tahoma" at 10 pt keeps its 10.
constexpr qint32 kEarlierDefaultFontSize = 8;

}  // namespace

// Only fields whose default is not a plain literal in the header are set here; the extension list
// starts from DefaultASCIIFileExts in a fresh holder owned by this instance.
TGlobalOptions::TGlobalOptions()
    : Email(DefaultEmail()),
      TempDownloadFolder(Platform::TempFolder()),
      LoggedinWav(QStringLiteral("Loggedin.wav")),
      TransferDoneWav(QStringLiteral("TransferDone.wav")),
      ErrorWav(QStringLiteral("Error.wav")),
      PingApp(QStringLiteral("ping")),
      TelnetApp(QStringLiteral("telnet")),
      m_asciiExts(std::make_shared<AsciiExtensionList>(DefaultASCIIFileExts())) {}

QStringList TGlobalOptions::DefaultASCIIFileExts() {
  return {QStringLiteral(".txt"), QStringLiteral(".htm"), QStringLiteral(".html"),
          QStringLiteral(".c"),   QStringLiteral(".cpp"), QStringLiteral(".h"),
          QStringLiteral(".hpp")};
}

QString TGlobalOptions::DefaultEmail() {
  return QStringLiteral("guest@example.invalid");
}

// Each piece is trimmed and lower-cased, so " .TXT" becomes ".txt"; which pieces come back, empty
// ones included, is up to SplitString.
QStringList TGlobalOptions::ParseASCIIFileExts(const QString& text) {
  QStringList entries;
  for (const QString& piece : SplitString(text, QStringLiteral(";"))) {
    entries << piece.trimmed().toLower();
  }
  return entries;
}

QString TGlobalOptions::ASCIIFileExtsText() const {
  QString text;
  // Every entry, the last one too, gets a ";": {".txt", ".c"} gives ".txt;.c;", and an empty list
  // gives an empty string.
  for (const QString& entry : *m_asciiExts->Get()) text += entry + QLatin1Char(';');
  return text;
}

void TGlobalOptions::LoadGlobalOptions(RegistryStore& store) {
  RegistryKey key(store);
  // The key is opened without creating it; when it is missing nothing is read, the clamps below
  // are skipped too, and all defaults stay.
  if (!key.OpenKey(RegistryPaths::GlobalOptionsKey(), false)) return;
  // Strings whose empty stored value keeps the default.
  const auto readNonEmpty = [&key](const char* name, QString& field) {
    QString text;
    if (key.ReadString(QLatin1String(name), text) && !text.isEmpty()) field = text;
  };
  key.ReadString(QStringLiteral("FontName"), FontName);
  key.ReadInteger(QStringLiteral("FontSize"), FontSize);
  // Earlier versions wrote their own default, "Tahoma" at 8 pt, whether the user chose it or
  // not; taken as an override it would keep everybody at 8 pt. Without the mark this version
  // writes, those two values mean the desktop's; a face or size the user picked stays.
  bool overrideMarked = false;
  // Only whether the mark can be read counts here, not its value: after any save by this version
  // it is there, and the font stays as stored.
  if (!key.ReadBool(QStringLiteral("FontOverride"), overrideMarked)) {
    if (FontName.compare(QLatin1String(kEarlierDefaultFontName), Qt::CaseInsensitive) == 0)
      FontName.clear();
    if (FontSize == kEarlierDefaultFontSize) FontSize = 0;
  }
  key.ReadInteger(QStringLiteral("ActiveBarColor"), ActiveBarColor);
  key.ReadInteger(QStringLiteral("InactiveBarColor"), InactiveBarColor);
  readNonEmpty("Email", Email);
  QString text;
  // An empty stored list keeps the default extensions instead of replacing them with none.
  if (key.ReadString(QStringLiteral("ASCIIFileExts"), text) && !text.isEmpty()) {
    SetASCIIFileExts(ParseASCIIFileExts(text));
  }
  // A folder that no longer exists keeps the system temp folder; an accepted one gets the trailing
  // delimiter the field promises.
  if (key.ReadString(QStringLiteral("TempDownloadFolder"), text) && !text.isEmpty() &&
      QFileInfo(text).isDir()) {
    TempDownloadFolder = WithTrailingBackslash(text);
  }
  readNonEmpty("LoggedinWav", LoggedinWav);
  readNonEmpty("ErrorWav", ErrorWav);
  readNonEmpty("TransferDoneWav", TransferDoneWav);
  readNonEmpty("PingApp", PingApp);
  readNonEmpty("TelnetApp", TelnetApp);
  key.ReadInteger(QStringLiteral("FTPProxyType"), FTPProxyType);
  readNonEmpty("FTPProxyServer", FTPProxyServer);
  key.ReadInteger(QStringLiteral("FTPProxyPort"), FTPProxyPort);
  key.ReadInteger(QStringLiteral("Timeout"), Timeout);
  key.ReadBool(QStringLiteral("CheckForUpdates"), CheckForUpdates);
  key.ReadBool(QStringLiteral("VerifyHashes"), VerifyHashes);
  key.ReadString(QStringLiteral("UpdateURL"), UpdateURL);
  // A word this version does not know keeps the question.
  if (key.ReadString(QStringLiteral("TargetExists"), text)) {
    // A failed read leaves the field as it was; a word that is read but unknown resets it to Ask.
    TargetExists = TargetExistsChoiceFromWord(text).value_or(TTargetExistsChoice::Ask);
  }
  key.ReadInteger(QStringLiteral("MaxListingMiB"), MaxListingMiB);
  key.ReadInteger(QStringLiteral("QueueRetries"), QueueRetries);
  key.ReadInteger(QStringLiteral("QueueSpeedLimit"), QueueSpeedLimit);
  key.ReadInteger(QStringLiteral("KeepAliveSeconds"), KeepAliveSeconds);
  key.ReadBool(QStringLiteral("LogToFile"), LogToFile);
  key.CloseKey();
  // The clamps run after every read, so hand-edited values cannot reach the program: a FontSize of
  // 3 becomes 0 (no override), 200 becomes 96, a MaxListingMiB of 0 becomes 1, a negative Timeout
  // 0.
  FontName = FontName.trimmed();
  if (FontSize < kMinFontSize) FontSize = 0;
  FontSize = qMin(FontSize, kMaxFontSize);
  Timeout = qBound(0, Timeout, kMaxTimeout);
  MaxListingMiB = qBound(1, MaxListingMiB, kMaxListingMiBLimit);
  QueueRetries = qBound(0, QueueRetries, kMaxQueueRetries);
  QueueSpeedLimit = qBound(0, QueueSpeedLimit, kMaxQueueSpeedLimit);
  KeepAliveSeconds = qBound(0, KeepAliveSeconds, kMaxKeepAliveSeconds);
}

void TGlobalOptions::SaveGlobalOptions(RegistryStore& store) const {
  RegistryKey key(store);
  // Creates the key when missing; if it cannot be opened nothing is written.
  if (!key.OpenKey(RegistryPaths::GlobalOptionsKey(), true)) return;
  key.WriteString(QStringLiteral("FontName"), FontName);
  key.WriteInteger(QStringLiteral("FontSize"), FontSize);
  key.WriteInteger(QStringLiteral("ActiveBarColor"), ActiveBarColor);
  key.WriteInteger(QStringLiteral("InactiveBarColor"), InactiveBarColor);
  key.WriteString(QStringLiteral("Email"), Email);
  key.WriteString(QStringLiteral("ASCIIFileExts"), ASCIIFileExtsText());
  key.WriteString(QStringLiteral("TempDownloadFolder"), TempDownloadFolder);
  key.WriteString(QStringLiteral("LoggedinWav"), LoggedinWav);
  key.WriteString(QStringLiteral("ErrorWav"), ErrorWav);
  key.WriteString(QStringLiteral("TransferDoneWav"), TransferDoneWav);
  key.WriteString(QStringLiteral("PingApp"), PingApp);
  key.WriteString(QStringLiteral("TelnetApp"), TelnetApp);
  key.WriteInteger(QStringLiteral("FTPProxyType"), FTPProxyType);
  key.WriteString(QStringLiteral("FTPProxyServer"), FTPProxyServer);
  key.WriteInteger(QStringLiteral("FTPProxyPort"), FTPProxyPort);
  key.WriteInteger(QStringLiteral("Timeout"), Timeout);
  key.WriteBool(QStringLiteral("CheckForUpdates"), CheckForUpdates);
  key.WriteBool(QStringLiteral("VerifyHashes"), VerifyHashes);
  if (!UpdateURL.isEmpty()) key.WriteString(QStringLiteral("UpdateURL"), UpdateURL);
  key.WriteString(QStringLiteral("TargetExists"), TargetExistsChoiceWord(TargetExists));
  key.WriteInteger(QStringLiteral("MaxListingMiB"), MaxListingMiB);
  key.WriteInteger(QStringLiteral("QueueRetries"), QueueRetries);
  key.WriteInteger(QStringLiteral("QueueSpeedLimit"), QueueSpeedLimit);
  key.WriteInteger(QStringLiteral("KeepAliveSeconds"), KeepAliveSeconds);
  key.WriteBool(QStringLiteral("LogToFile"), LogToFile);
  // Written on every save, false as well as true, so the next load never takes these font values
  // for an earlier version's default.
  key.WriteBool(QStringLiteral("FontOverride"), HasFontOverride());
  key.CloseKey();
}

TGlobalOptions& GlobalOptions() {
  // The lambda runs once, on the first call, which the language makes thread-safe; the instance is
  // never deleted.
  static TGlobalOptions* instance = [] {
    auto* options = new TGlobalOptions();  // lives for the whole run
    options->LoadGlobalOptions();
    return options;
  }();
  return *instance;
}
