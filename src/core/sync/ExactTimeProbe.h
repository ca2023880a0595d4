#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "core/client/FTPClientProperties.h"
#include "core/ftp/FTPListItem.h"
#include "core/sync/ExactTimes.h"
#include "core/sync/SyncEntry.h"

class TRemoteTimeReader;

// Learns, for a comparison shown to the user, the exact times a server's listing leaves open,
// through a TRemoteTimeReader of its own: first, when the site sets no clock offset, one listed
// file's time to tell the server's clock, then the files of the folder shown whose listed time
// cannot tell which side is newer, at most kMaxPerFolder per folder. What it learned is kept
// for the comparisons that follow.
class TExactTimeProbe : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxPerFolder = 100;

  // `siteOffset`: the site's offset of the server's clock in minutes (0: none set).
  TExactTimeProbe(const TFTPClientProperties& login, int siteOffset, QObject* parent = nullptr);
  ~TExactTimeProbe() override;

  // The offset to read listed clock times with: the site's, else the one told, else 0.
  int ClockOffset() const;
  // The times told so far (a copy, for a comparison on another thread).
  TExactTimes Times() const { return m_times; }

  // A comparison of `folder` (a path ending in "/") found `wanted` (remote files as listed,
  // see ExactTimesWanted) open; `sample` is the folder's listed file whose time can tell the
  // server's clock. Asks for the clock first while it is still to be told, else for the wanted
  // files not asked yet, within the folder's bound. Questions about another folder are dropped.
  void Probe(const QString& folder, const std::optional<TFTPListItem>& sample,
             const std::vector<TSyncEntry>& wanted);
  // Drops the questions not answered yet.
  void Cancel();
  // Questions asked and not yet answered.
  int Waiting() const;
  // Why nothing more is asked; empty while it works.
  QString StopReason() const;

 Q_SIGNALS:
  // An answer came (the count of those waiting changed).
  void Answered();
  // The clock was told, or all questions of a batch are answered: compare again.
  void Learned();
  void Stopped(const QString& why);

 private:
  enum class TClock { ToTell, Asking, Done };

  void Told(const QString& path, qint64 utcSeconds);

  TRemoteTimeReader* m_reader;  // a child
  int m_siteOffset;
  std::optional<int> m_toldOffset;
  TClock m_clock;
  QString m_clockPath;
  TFTPListItem m_clockItem;
  TExactTimes m_times;
  QString m_folder;
  int m_askedInFolder = 0;
  QHash<QString, TSyncEntry> m_asking;  // by path, as listed when asked
};
