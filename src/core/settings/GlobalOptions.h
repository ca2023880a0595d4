#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "core/common/AsciiExtensionList.h"
#include "core/common/Color.h"
#include "core/common/TargetExists.h"
#include "core/settings/RegistryStore.h"

// The settings not tied to one site. One instance, GlobalOptions(), exists for the whole run.
class TGlobalOptions {
 public:
  // Bounds of a font size override, in points; a size below kMinFontSize means none.
  static constexpr int kMinFontSize = 4;
  static constexpr int kMaxFontSize = 96;
  static constexpr int kMaxTimeout = 86400;  // one day, in seconds
  static constexpr int kMaxListingMiBLimit = 64 * 1024;

  TGlobalOptions();

  QString Email;
  QString TempDownloadFolder;  // always ends with the path delimiter
  QString LoggedinWav;
  QString TransferDoneWav;
  QString ErrorWav;
  // The font of every window overrides the desktop's only where set: FontName empty keeps the
  // desktop's face, FontSize 0 its size.
  QString FontName;
  qint32 FontSize = 0;
  bool HasFontOverride() const { return !FontName.isEmpty() || FontSize > 0; }
  TColor ActiveBarColor = clActiveCaption;
  TColor InactiveBarColor = clInactiveCaption;
  QString PingApp;
  QString TelnetApp;
  qint32 FTPProxyType = 0;  // 0 none, 1 "User with no login"
  QString FTPProxyServer;
  qint32 FTPProxyPort = 21;
  // Seconds without a byte from a server before a request gives up; 0 waits without limit.
  qint32 Timeout = 30;
  // Ask the maker's server for a newer version once per run.
  bool CheckForUpdates = true;
  // Checks each binary transfer by checksum where the server offers one (HASH, XSHA256, XMD5).
  bool VerifyHashes = false;
  // Where the version document is; empty: the program's own address. Written only when set,
  // so the built-in address is never pinned in the settings.
  QString UpdateURL;
  // What the windows' transfers do when a target exists; stored as its word ("ask", ...).
  TTargetExistsChoice TargetExists = TTargetExistsChoice::Ask;
  // MiB one folder listing may have: a server that lists without end fails the listing
  // instead of taking the memory. 1 to kMaxListingMiBLimit.
  qint32 MaxListingMiB = 512;
  // How often the queue tries a failed item again when the failure may pass (a time-out, a
  // cut connection, 421, 425); 0 to kMaxQueueRetries.
  qint32 QueueRetries = 3;
  static constexpr int kMaxQueueRetries = 10;
  // KiB per second the whole queue may carry, all its carriers together; 0: no limit. The
  // windows' own transfers and the command line are not held back.
  qint32 QueueSpeedLimit = 0;
  static constexpr int kMaxQueueSpeedLimit = 16 * 1024 * 1024;  // 16 GiB/s
  // Seconds an explorer's connection may stay idle before it sends NOOP; 0: never. Below the
  // usual idle limits of servers (vsftpd 300 s, pure-ftpd 15 min, IIS 120 s).
  qint32 KeepAliveSeconds = 60;
  static constexpr int kMaxKeepAliveSeconds = 3600;
  // Each explorer's log also goes to a file of its own under the user's state folder.
  bool LogToFile = false;

  // Workers read the list while the options dialog may replace it; they share this holder,
  // not a copy, so a change takes effect on the next transfer.
  const std::shared_ptr<AsciiExtensionList>& ASCIIExts() const { return m_asciiExts; }
  QStringList ASCIIFileExts() const { return *m_asciiExts->Get(); }
  void SetASCIIFileExts(QStringList entries) { m_asciiExts->Replace(std::move(entries)); }
  // Every entry followed by ";", as stored and as shown in the dialog.
  QString ASCIIFileExtsText() const;

  void LoadGlobalOptions(RegistryStore& store = RegistryStore::Current());
  void SaveGlobalOptions(RegistryStore& store = RegistryStore::Current()) const;

  static QStringList DefaultASCIIFileExts();
  static QString DefaultEmail();
  // Split at ";", skip empty pieces, trim and lower-case each.
  static QStringList ParseASCIIFileExts(const QString& text);

 private:
  std::shared_ptr<AsciiExtensionList> m_asciiExts;
};

// The program-wide instance: created with defaults and loaded on first use.
TGlobalOptions& GlobalOptions();
