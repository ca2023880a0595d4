#pragma once

#include <QString>

class QWidget;
class TPairedExplorer;
class TSiteProperties;
class TThreadedFTPClient;

// What the shared windows (main bar, site book) need of an open remote explorer window. The
// remote explorer implements it; the list below and the main bar's tabs refer to it.
class TRemoteExplorer {
 public:
  virtual ~TRemoteExplorer() = default;
  virtual QWidget* Window() = 0;
  // The part of the caption after "Remote Explorer ", read by the main bar.
  virtual QString ConnectionLabel() const = 0;
  // Clears the window's reference to `site` when it is that record.
  virtual void ForgetSite(const TSiteProperties* site) = 0;
  // Font and bar colours from the options.
  virtual void ApplyOptions() = 0;
  // The site's time offset of the server's clock in minutes (see TSiteProperties).
  virtual int ServerTimeOffsetMinutes() const { return 0; }
  // The window's background client, through which the local explorer uploads.
  virtual TThreadedFTPClient* FtpClient() = 0;
  // The remote folder selected in the folder tree, ending in "/"; empty before the first
  // listing.
  virtual QString DestinationFolder() const = 0;
  // Something landed in `folder` (ending in "/") of that server and login: a window showing
  // it lists it again, once it is idle.
  virtual void FolderChanged(const QString& host, const QString& port, const QString& user,
                             const QString& folder) = 0;
  // The window as a side of the pairing with the local explorer; none: it cannot pair.
  virtual TPairedExplorer* PairSide() { return nullptr; }
};
