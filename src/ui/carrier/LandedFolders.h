#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <tuple>

class TCarrierQueue;
class TFTPCarryItem;

// Collects the folders queued items land in and tells whoever shows them, once per batch
// rather than once per file: a folder is announced when the queue holds nothing more for it,
// and every few seconds while a long batch into it goes on.
class TLandedFolders : public QObject {
 public:
  // A folder on a server (Host set) or on the local disk (Host empty). Path ends in "/".
  struct TFolder {
    QString Host, Port, User, Path;
    bool Local() const { return Host.isEmpty(); }
    bool operator<(const TFolder& other) const {
      return std::tie(Host, Port, User, Path) <
             std::tie(other.Host, other.Port, other.User, other.Path);
    }
  };

  explicit TLandedFolders(const TCarrierQueue& queue, QObject* parent = nullptr);

  // The item has been carried to its destination.
  void Landed(const TFTPCarryItem& item);

  std::function<void(const TFolder& folder)> OnFolderChanged;

  static TFolder DestinationOf(const TFTPCarryItem& item);

  static constexpr int kCheckMs = 300;
  static constexpr int kLongBatchMs = 3000;

 private:
  void Check();

  const TCarrierQueue& m_queue;
  std::map<TFolder, QElapsedTimer> m_pending;  // since the first unannounced landing
  QTimer m_timer;
};
